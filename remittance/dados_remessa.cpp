#include "remittance/dados_remessa.h"

#include "core/arquivos/cp1252.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/ocorrencias.h"
#include "remittance/telas_dados.h"

#include <QVarLengthArray>

#include <algorithm>
#include <array>
#include <optional>
#include <string>
#include <vector>

namespace fx::remittance {

// The columns of the title statement, in its order.
enum ColunaTitulo {
    TCodCedente,
    TChaveCliente,
    TNossoNumero,
    TNcNossoNumero,
    TCodCarteira,
    TSeuNumero,
    TTipoVencimento,
    TDataVencimento,
    TValorTitulo,
    TRespImpressao,
    TNumDocumento,
    TIndAceite,
    TDataEmissao,
    TTipoSacado,
    TCodSacado,
    TNomeSacado,
    TEnderecoSacado,
    TCepSacado,
    TCidadeSacado,
    TUfSacado,
    TTipoSacador,
    TCodSacador,
    TNomeSacador,
    TEnderecoSacador,
    TCepSacador,
    TCidadeSacador,
    TUfSacador,
};

// A column read title after title: the next title of a run mostly repeats
// the beneficiary, the dates, the kinds, the places and the messages of the
// one before, and then shares that text instead of decoding it again.
class TextoRepetido {
public:
    QString ler(const Linha &l, int coluna)
    {
        const QByteArrayView utf8 = l.utf8(coluna);
        if (utf8.isEmpty())
            return l.texto(coluna);
        if (QByteArrayView(m_utf8) != utf8) {
            m_utf8.assign(utf8.data(), std::size_t(utf8.size()));
            m_texto = QString::fromUtf8(utf8); // as Linha::texto reads it
        }
        return m_texto;
    }

private:
    std::string m_utf8; // as the database held it
    QString m_texto;
};

struct ConsultasRemessa {
    explicit ConsultasRemessa(Conexao &conexao)
        : titulo(conexao,
                 QStringLiteral("SELECT Cod_cedente, Chave_Cliente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                                " Seu_Numero, tipo_vencimento, Data_Vencimento, Valor_Titulo, resp_impressao, Num_Documento,"
                                " Ind_Aceite, Data_Emissao, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado,"
                                " Cidade_Sacado, UF_Sacado, Tipo_Sacador, Cod_Sacador, Nome_Sacador, Endereco_Sacador,"
                                " cep_sacador, Cidade_Sacador, UF_Sacador"
                                " FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?"
                                " AND coalesce(numero_registro, 0) = 0 AND NOT ")
                     + sqlCobradoSemRegistro(QStringLiteral("TBTITULO")))
        ,
        // Ordered and matched to the instruction table here, from the
        // codes read once per run: a sort per title costs the engine more
        // than the few rows it orders.
        instrucoes(conexao, "SELECT cod_texto_instrucao, Data, prazo, percentual, valor FROM TBTITULO_INSTRUCAO"
                            " WHERE Cod_Titulo = ?")
        , mensagens(conexao, "SELECT Local_Impressao, Descr_mensagem FROM TBTITULO_MENSAGEM"
                             " WHERE Cod_Titulo = ? ORDER BY Local_Impressao")
        ,
        // For the count: the drawer's code and the messages in one step.
        contagem(conexao, "SELECT t.Cod_Sacador, m.Local_Impressao, m.Descr_mensagem FROM TBTITULO t"
                          " LEFT JOIN TBTITULO_MENSAGEM m ON m.cod_titulo = t.Cod_Titulo"
                          " WHERE t.Cod_Titulo = ? AND t.Cod_cedente = ?")
        ,
        // The same for every title of a run in one statement, in the order
        // of the list (a code listed twice counts twice): stepping one
        // statement costs a fraction of binding and resetting one per title.
        contagemDaLista(conexao, "SELECT j.key, t.Cod_Sacador, m.Local_Impressao, m.Descr_mensagem"
                                 " FROM json_each(?) j CROSS JOIN TBTITULO t ON t.Cod_Titulo = j.value"
                                 " LEFT JOIN TBTITULO_MENSAGEM m ON m.cod_titulo = t.Cod_Titulo"
                                 " WHERE t.Cod_cedente = ?")
    { }
    ComandoSql titulo;
    ComandoSql instrucoes;
    ComandoSql mensagens;
    ComandoSql contagem;
    ComandoSql contagemDaLista;
    QHash<QString, QString> inscricoes;
    // The text columns of the title read before, and the place and text of
    // each of its messages in order.
    TextoRepetido colunas[TUfSacador + 1];
    std::vector<std::array<TextoRepetido, 2>> mensagensLidas;
    // cod_texto_instrucao -> cod_remessa as the database compares it (its
    // bytes): a title's instructions go in descending cod_remessa, then in
    // ascending code.
    QHash<qint64, QByteArray> ordemInstrucao;
};

TabelasRemessa TabelasRemessa::ler(Conexao &conexao)
{
    TabelasRemessa t;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT cod_carteira, Cod_Remessa FROM TBCARTEIRA")); !rs.fim();
         rs.proximo())
        t.carteira.insert(rs.inteiro(QStringLiteral("cod_carteira")), rs.texto(QStringLiteral("Cod_Remessa")));
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT Numero_Documento, Cod_Remessa FROM TBDOCUMENTO")); !rs.fim();
         rs.proximo())
        t.documento.insert(rs.inteiro(QStringLiteral("Numero_Documento")), rs.texto(QStringLiteral("Cod_Remessa")));
    t.consultas = std::make_shared<ConsultasRemessa>(conexao);
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT cod_texto_instrucao, cod_remessa FROM TBTEXTOS_INSTRUCAO"));
         !rs.fim(); rs.proximo()) {
        const QString codRemessa = rs.texto(QStringLiteral("cod_remessa"));
        t.instrucao.insert(rs.inteiro(QStringLiteral("cod_texto_instrucao")), codRemessa);
        t.consultas->ordemInstrucao.insert(rs.inteiro(QStringLiteral("cod_texto_instrucao")), codRemessa.toUtf8());
    }
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Tamanho_Linha FROM TBLOCAL_IMPRESSAO WHERE upper(Local_Impressao) = 'F'"));
    if (!rs.fim()) {
        t.larguraMensagem = int(rs.inteiro(QStringLiteral("Tamanho_Linha")));
        t.temLarguraMensagem = true;
    }
    return t;
}

namespace {

// Without the front place's row the lines are wrapped at the width of a
// line slot.
int larguraDasMensagens(const TabelasRemessa &tabelas) { return tabelas.temLarguraMensagem ? tabelas.larguraMensagem : 90; }

// The beneficiary's inscription as 14 digits, read once per beneficiary in
// a run; empty when the beneficiary is not found.
QString inscricaoDoCedente(Conexao &conexao, const TabelasRemessa &tabelas, const QString &codCedente)
{
    auto &cache = tabelas.consultas->inscricoes;
    auto it = cache.find(codCedente);
    if (it == cache.end()) {
        Registros c = conexao.consultar(QStringLiteral("SELECT cod_inscricao FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                        {codCedente});
        it = cache.insert(codCedente, c.fim() ? QString() : zeros(c.texto(QStringLiteral("cod_inscricao")).trimmed(), 14));
    }
    return *it;
}

} // namespace

namespace {

// A row as the refusals name it: its kind and key, and its nosso número as
// the list showed it, followed by a comma ("Título de código 3, Nosso
// Número 00000003-00,").
QString nomeDoItem(const CandidatoRemessa &item)
{
    QString oQue;
    switch (item.tipo) {
    case TipoCandidato::Titulo:
        oQue = QStringLiteral("Título de código %1");
        break;
    case TipoCandidato::Alteracao:
        oQue = QStringLiteral("Pedido de alteração %1");
        break;
    case TipoCandidato::Baixa:
        oQue = QStringLiteral("Pedido de baixa %1");
        break;
    }
    oQue = oQue.arg(item.chave);
    if (!item.nossoNumero.trimmed().isEmpty())
        oQue += QStringLiteral(", Nosso Número ") + item.nossoNumero.trimmed() + QLatin1Char(',');
    return oQue;
}

} // namespace

void recusarNaoListado(const CandidatoRemessa &item)
{
    throw Erro(dados::ErroComando,
               QStringLiteral("%1 alterado ou excluído por outro usuário: a remessa não foi gerada.").arg(nomeDoItem(item)));
}

void recusarCaractere(const CandidatoRemessa &item, const QString &caractere)
{
    throw Erro(Cp1252::CaractereRecusado,
               QStringLiteral("%1 tem um caractere que o banco não aceita ('%2'): a remessa não foi gerada.")
                   .arg(nomeDoItem(item), caractere));
}

namespace {

// The nosso número of the row's text as a number (its digits before the
// "-"); none when the text holds no number.
std::optional<qint64> nossoNumeroListado(const CandidatoRemessa &item)
{
    QStringView texto(item.nossoNumero);
    if (const qsizetype traco = texto.indexOf(u'-'); traco >= 0)
        texto = texto.first(traco);
    bool ok = false;
    const qint64 n = texto.trimmed().toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

// The row's nosso número, or the row refused when its text holds none.
qint64 nossoNumeroDoItem(const CandidatoRemessa &item)
{
    const std::optional<qint64> n = nossoNumeroListado(item);
    if (!n)
        recusarNaoListado(item);
    return *n;
}

// The request as listed: its key, beneficiary, kind and nosso número, and
// still unsent (another workstation may have sent it since it was listed).
const char *const PedidoListado = "a.cod_alteracao = ? AND a.cod_cedente = ? AND upper(a.situacao_titulo) = ?"
                                  " AND CAST(a.nosso_numero AS INTEGER) = ? AND coalesce(a.num_remessa, 0) = 0";
QVariantList valoresDoPedido(const CandidatoRemessa &item, const QString &codCedente, qint64 nossoNumero)
{
    return {item.chave, codCedente, item.tipo == TipoCandidato::Baixa ? QStringLiteral("B") : QStringLiteral("A"), nossoNumero};
}

// The changed fields of an alteration request as listed, in ascending
// field code; a field code above 89 is one of the drawer's.
Registros camposAlterados(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente, qint64 nossoNumero)
{
    return conexao.consultar(
        QStringLiteral("SELECT DISTINCT c.cod_campo, c.conteudo_campo, a.nosso_numero, a.nc_nosso_numero"
                       " FROM TBALTERACAO_TITULO a JOIN TBCAMPOS_ALTERADOS c ON c.cod_Alteracao = a.cod_alteracao"
                       " WHERE %1 ORDER BY c.cod_campo")
            .arg(QLatin1String(PedidoListado)),
        valoresDoPedido(item, codCedente, nossoNumero));
}

} // namespace

HeaderRemessa lerHeader(Conexao &conexao, const QString &codCedente, const Data &dia, bool desconto)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT Nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?"), {codCedente});
    if (rs.fim())
        throw Erro(dados::ErroComando, QStringLiteral("Cedente %1 não cadastrado: a remessa não foi gerada.").arg(codCedente));
    return {codCedente, rs.texto(QStringLiteral("Nome_cedente")), dia, desconto};
}

TituloRemessa lerTitulo(Conexao &conexao, const TabelasRemessa &tabelas, const CandidatoRemessa &item, const QString &codCedente)
{
    const qint64 codTitulo = item.chave;
    ConsultasRemessa &c = *tabelas.consultas;
    ComandoSql &t = c.titulo;
    t.vincular({codTitulo, codCedente, nossoNumeroDoItem(item)});
    if (!t.proxima())
        recusarNaoListado(item);
    const Linha &l = t.linha();
    auto tx = [&l, &c](ColunaTitulo coluna) { return c.colunas[coluna].ler(l, coluna); };
    TituloRemessa r;
    r.codCedente = tx(TCodCedente);
    r.chaveCliente = tx(TChaveCliente);
    r.nossoNumero = tx(TNossoNumero);
    r.ncNossoNumero = tx(TNcNossoNumero);
    r.letraCarteira = tabelas.BprCodRemessaCarteira(l.inteiro(TCodCarteira));
    r.seuNumero = tx(TSeuNumero);
    r.tipoVencimento = tx(TTipoVencimento);
    r.dataVencimento = tx(TDataVencimento);
    r.valor = Dinheiro::deReal(l.real(TValorTitulo));
    r.respImpressao = tx(TRespImpressao);
    r.codDocumento = tabelas.BprCodRemessaDocumento(l.inteiro(TNumDocumento));
    r.aceite = tx(TIndAceite);
    r.dataEmissao = tx(TDataEmissao);
    r.sacado = {tx(TTipoSacado), tx(TCodSacado),    tx(TNomeSacado), tx(TEnderecoSacado),
                tx(TCepSacado),  tx(TCidadeSacado), tx(TUfSacado)};
    r.sacador = {tx(TTipoSacador), tx(TCodSacador),    tx(TNomeSacador), tx(TEnderecoSacador),
                 tx(TCepSacador),  tx(TCidadeSacador), tx(TUfSacador)};
    t.encerrar();

    // Only the instructions the instruction table knows, in descending
    // cod_remessa, then in ascending code (a title has each code once).
    ComandoSql &ins = c.instrucoes;
    ins.vincular({codTitulo});
    const Linha &li = ins.linha();
    while (ins.proxima()) {
        InstrucaoRemessa i;
        i.codigo = li.inteiro(0);
        const auto codRemessa = tabelas.instrucao.constFind(i.codigo);
        if (codRemessa == tabelas.instrucao.cend())
            continue;
        i.codRemessa = *codRemessa;
        i.data = li.texto(1);
        i.prazo = li.inteiro(2);
        i.percentual = Percentual::deReal(li.real(3));
        i.valor = Dinheiro::deReal(li.real(4));
        r.instrucoes << i;
    }
    const auto &ordem = c.ordemInstrucao;
    std::sort(r.instrucoes.begin(), r.instrucoes.end(), [&ordem](const InstrucaoRemessa &a, const InstrucaoRemessa &b) {
        const int x = ordem.value(a.codigo).compare(ordem.value(b.codigo));
        return x != 0 ? x > 0 : a.codigo < b.codigo;
    });

    // The beneficiary-receipt message is the one of place "C" (in either
    // case); the writers leave it out of the message records.
    ComandoSql &ms = c.mensagens;
    ms.vincular({codTitulo});
    const Linha &lm = ms.linha();
    for (std::size_t i = 0; ms.proxima(); ++i) {
        if (i == c.mensagensLidas.size())
            c.mensagensLidas.emplace_back();
        std::array<TextoRepetido, 2> &lida = c.mensagensLidas[i];
        MensagemRemessa m{lida[0].ler(lm, 0), lida[1].ler(lm, 1)};
        if (m.local == QLatin1String("C") || m.local == QLatin1String("c"))
            r.mensagemCedente = m.texto;
        r.mensagens << std::move(m);
    }
    if (!r.mensagens.isEmpty())
        r.inscricaoCedente = inscricaoDoCedente(conexao, tabelas, r.codCedente);
    r.larguraMensagem = larguraDasMensagens(tabelas);
    return r;
}

AlteracaoRemessa lerAlteracao(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente)
{
    const qint64 codAlteracao = item.chave;
    const qint64 nossoNumero = nossoNumeroDoItem(item);
    Registros rs = camposAlterados(conexao, item, codCedente, nossoNumero);
    if (rs.fim()) {
        // A request deleted since it was listed (or another one now under
        // its key) is told apart from one left without fields.
        if (!conexao.existe(QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO a WHERE %1").arg(QLatin1String(PedidoListado)),
                            valoresDoPedido(item, codCedente, nossoNumero)))
            recusarNaoListado(item);
        throw Erro(dados::ErroComando,
                   QStringLiteral("Pedido de alteração %1 sem campos alterados para o cedente %2: a remessa não foi"
                                  " gerada.")
                       .arg(codAlteracao)
                       .arg(codCedente));
    }
    AlteracaoRemessa a;
    a.codAlteracao = codAlteracao;
    a.codCedente = codCedente;
    a.nossoNumero = rs.texto(QStringLiteral("nosso_numero"));
    a.ncNossoNumero = rs.texto(QStringLiteral("nc_nosso_numero"));
    for (; !rs.fim(); rs.proximo())
        a.campos << CampoAlterado{rs.inteiro(QStringLiteral("cod_campo")), rs.texto(QStringLiteral("conteudo_campo"))};
    return a;
}

BaixaRemessa lerBaixa(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente)
{
    const NossoNumeroLido lido = lerListado(conexao, item, codCedente);
    return {codCedente, lido.nossoNumero, lido.ncNossoNumero};
}

NossoNumeroLido lerListado(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente)
{
    const qint64 nossoNumero = nossoNumeroDoItem(item);
    Registros rs =
        item.tipo == TipoCandidato::Titulo
            ? conexao.consultar(QStringLiteral("SELECT Nosso_Numero AS nosso_numero, NC_Nosso_Numero AS nc_nosso_numero"
                                               " FROM TBTITULO WHERE Cod_Titulo = ? AND Cod_cedente = ?"
                                               " AND CAST(Nosso_Numero AS INTEGER) = ? AND coalesce(numero_registro, 0) = 0"
                                               " AND NOT %1")
                                    .arg(sqlCobradoSemRegistro(QStringLiteral("TBTITULO"))),
                                {item.chave, codCedente, nossoNumero})
            : conexao.consultar(QStringLiteral("SELECT a.nosso_numero, a.nc_nosso_numero FROM TBALTERACAO_TITULO a WHERE %1")
                                    .arg(QLatin1String(PedidoListado)),
                                valoresDoPedido(item, codCedente, nossoNumero));
    if (rs.fim())
        recusarNaoListado(item);
    return {rs.texto(QStringLiteral("nosso_numero")), rs.texto(QStringLiteral("nc_nosso_numero"))};
}

namespace {

// A column's text to be looked at once and let go, as the count reads each
// title's drawer and each message's place. Text in ASCII, as most of it is,
// is its own UTF-16 and is only widened, into a buffer of the count's own;
// other text is decoded. The view lasts until the next call.
class TextoDeRelance {
public:
    QStringView operator()(const Linha &l, int coluna)
    {
        const QByteArrayView utf8 = l.utf8(coluna);
        m_ascii.resize(utf8.size());
        for (qsizetype i = 0; i < utf8.size(); ++i) {
            const uchar c = uchar(utf8[i]);
            if (c >= 0x80) {
                m_decodificado = QString::fromUtf8(utf8);
                return m_decodificado;
            }
            m_ascii[i] = c;
        }
        return QStringView(m_ascii.constData(), m_ascii.size());
    }

private:
    QVarLengthArray<char16_t, 64> m_ascii;
    QString m_decodificado;
};

// A message as the count last met it in its place among a title's messages,
// with its records: the titles of a run mostly carry the same messages.
struct MensagemContada {
    std::string utf8;
    qint64 registros = -1;
};

// The records of the title on the statement's current row and of the
// message rows that follow for the same title (a title without a message
// has one row, its message columns NULL). Leaves the statement past them;
// `fim` tells whether it ran out of rows.
template <typename MesmoTitulo>
qint64 registrosDasLinhas(ComandoSql &rs, int colunaSacador, int largura, std::vector<MensagemContada> &contadas,
                          MesmoTitulo &&mesmoTitulo, bool &fim)
{
    const Linha &l = rs.linha();
    TextoDeRelance texto;
    qint64 n = texto(l, colunaSacador).trimmed().isEmpty() ? 1 : 2;
    std::size_t i = 0;
    do {
        if (l.nula(colunaSacador + 1))
            continue; // no message
        if (localDoRecibo(texto(l, colunaSacador + 1)))
            continue;
        const QByteArrayView mensagem = l.utf8(colunaSacador + 2);
        if (i == contadas.size())
            contadas.emplace_back();
        MensagemContada &contada = contadas[i++];
        if (contada.registros < 0 || QByteArrayView(contada.utf8) != mensagem) {
            contada.utf8.assign(mensagem.data(), std::size_t(mensagem.size()));
            contada.registros = registrosDaMensagem(mensagem, largura);
        }
        n += contada.registros;
    } while ((fim = !rs.proxima()) == false && mesmoTitulo());
    return n;
}

} // namespace

qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente)
{
    ComandoSql &rs = tabelas.consultas->contagem;
    rs.vincular({codTitulo, codCedente});
    if (!rs.proxima())
        return 0;
    bool fim = false;
    std::vector<MensagemContada> contadas;
    const qint64 n = registrosDasLinhas(
        rs, 0, larguraDasMensagens(tabelas), contadas, [] { return true; }, fim);
    rs.encerrar();
    return n;
}

qint64 registrosDosTitulos(const TabelasRemessa &tabelas, const QList<qint64> &codTitulos, const QString &codCedente,
                           qint64 limite)
{
    if (codTitulos.isEmpty())
        return 0;
    QByteArray lista;
    lista.reserve(codTitulos.size() * 8 + 2);
    lista += '[';
    for (qsizetype i = 0; i < codTitulos.size(); ++i) {
        if (i > 0)
            lista += ',';
        lista += QByteArray::number(codTitulos.at(i));
    }
    lista += ']';
    ComandoSql &rs = tabelas.consultas->contagemDaLista;
    rs.vincular({QString::fromLatin1(lista), codCedente});
    const Linha &l = rs.linha();
    const int largura = larguraDasMensagens(tabelas);
    qint64 n = 0;
    std::vector<MensagemContada> contadas;
    bool fim = !rs.proxima();
    while (!fim && n <= limite) {
        const qint64 posicao = l.inteiro(0);
        n += registrosDasLinhas(
            rs, 1, largura, contadas, [&] { return l.inteiro(0) == posicao; }, fim);
    }
    rs.encerrar();
    return n;
}

qint64 registrosDaAlteracao(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente)
{
    const std::optional<qint64> nossoNumero = nossoNumeroListado(item);
    if (!nossoNumero)
        return 0;
    QList<qint64> codigos;
    for (Registros rs = camposAlterados(conexao, item, codCedente, *nossoNumero); !rs.fim(); rs.proximo())
        codigos << rs.inteiro(QStringLiteral("cod_campo"));
    return registrosDaAlteracao(codigos);
}

} // namespace fx::remittance
