#include "core/procedimentos/respostasbanco.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/valores/datas.h"

#include <QSet>
#include <QStringList>

#include <algorithm>
#include <tuple>

namespace fx::respostas {

namespace {

// Made once: the apply reads the items of a title for every answer. `%2`:
// the condition on the nosso número's value.
const QString LeituraDosItensDe =
    QStringLiteral("SELECT I.Cod_remessa, I.Tipo, I.Cod_item, I.data_remessa,"
                   " EXISTS (SELECT 1 FROM TBREMESSA_RETOMADA R WHERE R.Cod_remessa = I.Cod_remessa) AS retomado,"
                   " %1 AS enviado,"
                   " EXISTS (SELECT 1 FROM TBTITULO_RESPOSTA P WHERE P.Remessa_par = I.Cod_remessa"
                   "  AND P.Tipo_par = I.Tipo AND P.Item_par = I.Cod_item) AS ocupado, I.Nosso_Numero"
                   " FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ? AND I.Nosso_Numero %2"
                   " ORDER BY I.Nosso_Numero, I.Cod_remessa, I.Tipo, I.Cod_item")
        .arg(condicaoItemEnviado(QStringLiteral("I")));
const QString LeituraDosItens = LeituraDosItensDe.arg(QStringLiteral("= ?"));
const QString LeituraDosItensDosTitulos = LeituraDosItensDe.arg(QStringLiteral("IN (SELECT value FROM json_each(?))"));

const QString LeituraDasRespostasDosTitulos = QStringLiteral(
    "SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par, Item_par,"
    " Par_incerto, Nosso_Numero FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero IN"
    " (SELECT value FROM json_each(?)) ORDER BY Nosso_Numero, Cod_resposta");

// The values as a JSON array, for json_each.
QString arrayJson(const QList<qint64> &valores)
{
    QStringList partes;
    partes.reserve(valores.size());
    for (const qint64 n : valores)
        partes << QString::number(n);
    return u'[' + partes.join(u',') + u']';
}

ItemLevado itemDaLinha(const Linha &l)
{
    ItemLevado i;
    i.chave.codRemessa = l.inteiro(0);
    i.chave.tipo = tipoDeLetra(l.texto(1)).value_or(TipoItem::Entrada);
    i.chave.codItem = l.inteiro(2);
    i.diaRemessa = diaDe(l.texto(3));
    i.retomado = l.inteiro(4) != 0;
    // What a restore took back is no remittance of this database.
    i.enviado = !i.retomado && l.inteiro(5) != 0;
    i.ocupado = l.inteiro(6) != 0;
    return i;
}

RespostaGuardada respostaDaLinha(const Linha &l)
{
    RespostaGuardada r;
    r.codResposta = l.inteiro(0);
    r.codigo = l.inteiro(1);
    r.data = l.texto(2);
    r.dia = diaDe(r.data);
    r.ultimaRemessa = l.inteiro(3);
    r.incerta = l.inteiro(4) != 0;
    if (const std::optional<TipoItem> tipo = tipoDeLetra(l.texto(6)))
        r.par = ChaveItem{l.inteiro(5), *tipo, l.inteiro(7)};
    r.parIncerto = l.inteiro(8) != 0;
    return r;
}

} // namespace

QString diaDe(const QString &data)
{
    const std::optional<Data> d = Data::lerDdMmAaaa(data.trimmed());
    return d ? d->aaaaMmDd() : QString();
}

QString letraDoTipo(TipoItem tipo) { return QString(QChar::fromLatin1(char(tipo))); }

std::optional<TipoItem> tipoDeLetra(QStringView letra)
{
    const QString l = letra.trimmed().toString().toUpper();
    if (l == QLatin1String("G"))
        return TipoItem::Entrada;
    if (l == QLatin1String("A"))
        return TipoItem::Alteracao;
    if (l == QLatin1String("B"))
        return TipoItem::Baixa;
    return std::nullopt;
}

bool TiposRespondidos::contem(TipoItem tipo) const
{
    switch (tipo) {
    case TipoItem::Entrada:
        return entrada;
    case TipoItem::Alteracao:
        return alteracao;
    case TipoItem::Baixa:
        return baixa;
    }
    return false;
}

TiposRespondidos tiposRespondidos(qint64 codigo)
{
    TiposRespondidos t;
    switch (codigo) {
    case 2:
    case 3:
        t.entrada = true;
        break;
    case 10:
        t.baixa = true;
        break;
    case 12:
    case 13:
    case 14:
    case 18:
    case 19:
    case 20:
    case 21:
    case 22:
    case 23:
    case 30:
    case 31:
    case 32:
    case 33:
    case 42:
    case 68:
        t.alteracao = true;
        break;
    case 16:
        t.alteracao = true;
        t.baixa = true;
        break;
    default:
        break;
    }
    return t;
}

size_t qHash(const ChaveItem &chave, size_t semente) noexcept
{
    return qHashMulti(semente, chave.codRemessa, int(chave.tipo), chave.codItem);
}

bool podeResponder(const RespostaGuardada &resposta, const ItemLevado &item)
{
    if (!responde(resposta.codigo, item.chave.tipo))
        return false;
    if (item.chave.codRemessa > resposta.ultimaRemessa)
        return false;
    return resposta.dia.isEmpty() || item.diaRemessa.isEmpty() || item.diaRemessa <= resposta.dia;
}

std::optional<Par> escolherPar(const RespostaGuardada &resposta, const QList<ItemLevado> &candidatos)
{
    QList<const ItemLevado *> possiveis;
    for (const ItemLevado &i : candidatos)
        if (!i.ocupado && podeResponder(resposta, i))
            possiveis << &i;
    if (possiveis.isEmpty())
        return std::nullopt;
    const auto ordem = [](const ItemLevado *i) {
        return std::make_tuple(!i->enviado, i->chave.codRemessa, char(i->chave.tipo), i->chave.codItem);
    };
    const ItemLevado *escolhido = *std::min_element(possiveis.cbegin(), possiveis.cend(),
                                                    [&](auto *a, auto *b) { return ordem(a) < ordem(b); });
    // The title's entry is one thing the bank has, whichever remittance
    // carried it; each request is another.
    QSet<std::pair<int, qint64>> pedidos;
    for (const ItemLevado *i : std::as_const(possiveis))
        pedidos.insert({int(i->chave.tipo), i->chave.tipo == TipoItem::Entrada ? 0 : i->chave.codItem});
    return Par{escolhido->chave, pedidos.size() > 1};
}

QList<ItemLevado> itensLevados(Conexao &conexao, const QString &cedente, qint64 nosso)
{
    QList<ItemLevado> r;
    conexao.ler(LeituraDosItens, {cedente, nosso}, [&r](const Linha &l) { r << itemDaLinha(l); });
    return r;
}

QHash<qint64, QList<ItemLevado>> itensLevados(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    QHash<qint64, QList<ItemLevado>> r;
    if (nossos.isEmpty())
        return r;
    conexao.ler(LeituraDosItensDosTitulos, {cedente, arrayJson(nossos)},
                [&r](const Linha &l) { r[l.inteiro(7)] << itemDaLinha(l); });
    return r;
}

QHash<qint64, QList<RespostaGuardada>> respostasDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos)
{
    QHash<qint64, QList<RespostaGuardada>> r;
    if (nossos.isEmpty())
        return r;
    conexao.ler(LeituraDasRespostasDosTitulos, {cedente, arrayJson(nossos)},
                [&r](const Linha &l) { r[l.inteiro(9)] << respostaDaLinha(l); });
    return r;
}

bool parCerto(const RespostaGuardada &resposta, const QList<ItemLevado> &itensDoTitulo)
{
    if (!resposta.par)
        return false;
    if (!resposta.parIncerto)
        return true;
    // The title's entry is one thing whichever remittance carried it, and so
    // is each request.
    const auto mesmo = [&resposta](const ChaveItem &c) {
        return c.tipo == resposta.par->tipo && (c.tipo == TipoItem::Entrada || c.codItem == resposta.par->codItem);
    };
    for (const ItemLevado &i : itensDoTitulo)
        if (!mesmo(i.chave) && !i.ocupado && podeResponder(resposta, i))
            return false;
    return true;
}

qint64 ultimaRemessa(Conexao &conexao)
{
    return conexao
        .valorUnico(QStringLiteral("SELECT max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
                                   " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))"))
        .toLongLong();
}

Pareamento::Pareamento(Conexao &conexao, const QString &codCedente)
    : m_conexao(conexao)
    , m_cedente(codCedente)
    , m_ultimaRemessa(respostas::ultimaRemessa(conexao))
    , m_inserir(std::make_unique<ComandoSql>(
          conexao, "INSERT OR IGNORE INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                   " Ultima_remessa, Incerta, Arquivo, Linha) VALUES (?, ?, ?, ?, ?, 0, ?, ?)"))
    , m_ler(std::make_unique<ComandoSql>(
          conexao, "SELECT Cod_resposta, cod_ocorrencia, data_ocorrencia, Ultima_remessa, Incerta, Remessa_par, Tipo_par,"
                   " Item_par, Par_incerto FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                   " AND cod_ocorrencia = ? AND data_ocorrencia = ? AND Arquivo = ? AND Linha = ?"))
    , m_parear(std::make_unique<ComandoSql>(conexao, "UPDATE TBTITULO_RESPOSTA SET Remessa_par = ?, Tipo_par = ?,"
                                                     " Item_par = ?, Par_incerto = ? WHERE Cod_resposta = ?"))
{ }

Pareamento::~Pareamento() = default;

Pareamento::Resultado Pareamento::guardar(qint64 nosso, qint64 codigo, const QString &data, const QString &arquivo, qint64 linha)
{
    Resultado r;
    r.nova = m_inserir->executar({m_cedente, nosso, codigo, data, m_ultimaRemessa, arquivo, linha}) > 0;
    m_ler->vincular({m_cedente, nosso, codigo, data, arquivo, linha});
    if (!m_ler->proxima()) {
        m_ler->encerrar();
        throw Erro(dados::ErroComando, QStringLiteral("A resposta do banco ao título %1 não pôde ser guardada.").arg(nosso));
    }
    const RespostaGuardada resposta = respostaDaLinha(m_ler->linha());
    m_ler->encerrar();
    if (!tiposRespondidos(codigo).algum())
        return r;
    const QList<ItemLevado> itens = itensLevados(m_conexao, m_cedente, nosso);
    if (r.nova) {
        r.par = escolherPar(resposta, itens);
        if (r.par)
            m_parear->executar({r.par->item.codRemessa, letraDoTipo(r.par->item.tipo), r.par->item.codItem, int(r.par->incerto),
                                resposta.codResposta});
    } else if (resposta.par) {
        r.par = Par{*resposta.par, resposta.parIncerto};
    }
    if (r.par)
        for (const ItemLevado &i : itens)
            if (i.chave == r.par->item)
                r.item = i;
    return r;
}

QString sqlRespostaDoTitulo(const QString &t)
{
    QStringList desfaziveis;
    for (const int c : codigosOcorrenciaDesfaziveis())
        desfaziveis << QString::number(c);
    return QStringLiteral("CASE WHEN COALESCE(%1.numero_registro, 0) = 0 AND COALESCE(%1.cod_ocorrencia, 0) NOT IN (%2)"
                          " THEN CASE WHEN %1.cod_ocorrencia BETWEEN 0 AND 9 THEN '0' ELSE '' END || %1.cod_ocorrencia || ' '"
                          "  || COALESCE(%1.data_ocorrencia, '') ELSE '' END")
        .arg(t, desfaziveis.join(QStringLiteral(", ")));
}

QString textoResposta(const QString &resposta, const QList<ItemOcorrencia> &descricoes)
{
    const QString r = resposta.trimmed();
    if (r.isEmpty())
        return QString();
    const qsizetype espaco = r.indexOf(u' ');
    const QString codigo = espaco < 0 ? r : r.left(espaco);
    const QString data = espaco < 0 ? QString() : r.mid(espaco + 1).trimmed();
    const qint64 n = codigo.toLongLong();
    QString texto = QStringLiteral("OCORRÊNCIA %1").arg(codigo);
    for (const ItemOcorrencia &o : descricoes)
        if (o.codigo == n) {
            texto = o.descricao;
            break;
        }
    return data.isEmpty() ? texto : texto + QStringLiteral(" em ") + data;
}

} // namespace fx::respostas
