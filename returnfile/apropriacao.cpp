// Applying the occurrences of a return file to the titles.

#include "returnfile/apropriacao.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "remittance/telas_dados.h"
#include "returnfile/campos.h"
#include "returnfile/textos.h"

#include <QHash>
#include <QMap>

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace fx::retorno {
namespace {

// The answers to a title's entry.
constexpr qint64 EntradaConfirmada = 2;
constexpr qint64 EntradaRejeitada = 3;

// The place of an answer among the answers of one day in a title's life:
// the refusal of its entry first, then its confirmation, then any other
// answer; a row that holds no answer (0) comes before them all.
int posicaoNoDia(qint64 codigo) { return codigo == EntradaRejeitada ? 1 : codigo == EntradaConfirmada ? 2 : 3; }
int posicaoDaLinha(qint64 codigo) { return codigo == 0 ? 0 : posicaoNoDia(codigo); }

// The same of a row's answer, in SQL.
QString sqlPosicaoDaLinha()
{
    return QStringLiteral("CASE cod_ocorrencia WHEN 0 THEN 0 WHEN %1 THEN 1 WHEN %2 THEN 2 ELSE 3 END")
        .arg(EntradaRejeitada)
        .arg(EntradaConfirmada);
}

// What the apply compares a row's answer with: the item's date as yyyymmdd,
// read once for each run of items of one date. An item without a date is
// later than any date.
class ChaveDaData {
public:
    const QString &de(const ItemRetorno &item)
    {
        if (item.dataOcorrencia != m_data || m_chave.isEmpty()) {
            if (item.dataOcorrencia.isEmpty()) {
                m_chave = QStringLiteral("99999999");
            } else {
                const std::optional<Data> d = Data::lerDdMmAaaa(item.dataOcorrencia);
                if (!d)
                    throw Erro(dados::ErroComando,
                               QStringLiteral("O título %1 tem a data da ocorrência inválida.").arg(item.nossoNumero));
                m_chave = d->aaaaMmDd();
            }
            m_data = item.dataOcorrencia;
        }
        return m_chave;
    }

private:
    QString m_data;
    QString m_chave;
};

// An answer a row of a title holds; of two, the later in the title's life:
// the later date, and on one date the later place in the day.
struct RespostaDoTitulo {
    qint64 codigo = 0;
    QString data; // dd/mm/yyyy, or empty

    std::pair<Data, int> ordem() const { return {Data::lerDdMmAaaa(data).value_or(Data()), posicaoDaLinha(codigo)}; }
};

// One item of the list, checked, with the values the statements bind.
struct RegistroConferido {
    const ItemRetorno *item = nullptr;
    QString nosso;     // the nosso número's eight digits
    qint64 valor = 0;  // and their value
    qint64 codigo = 0; // the occurrence
    QVariant vCodigo;
    QVariant vData;
    QVariant vRejeitada;
    QVariant vChave;   // the date as yyyymmdd
    QVariant vPosicao; // posicaoNoDia
    int carteira = 0;  // 12 or 13 for the species without registration
    int formas = 0;    // how many forms of the number the apply holds for it
};

// A request of a title as one judgement of its answers tells it.
struct PedidoJulgado {
    bool respondido = false; // the bank answered it for certain
    bool adivinhado = true;  // every item of it is a guess of the upgrade
    bool feita = false;      // an answer that may be to it did what it asked
    bool recusa = false;     // an answer that may be to it refused it
};

remittance::TipoCandidato tipoDoPedido(respostas::TipoItem tipo)
{
    return tipo == respostas::TipoItem::Baixa ? remittance::TipoCandidato::Baixa : remittance::TipoCandidato::Alteracao;
}

// The requests of the title (by kind and key) as its judgement tells them,
// read once per title.
QHash<std::pair<char, qint64>, PedidoJulgado> pedidosJulgados(const respostas::DoTitulo &titulo)
{
    QHash<std::pair<char, qint64>, PedidoJulgado> r;
    for (const respostas::ItemLevado &i : titulo.itens) {
        if (i.chave.tipo == respostas::TipoItem::Entrada)
            continue;
        PedidoJulgado &p = r[{char(i.chave.tipo), i.chave.codItem}];
        p.respondido = p.respondido || i.respondido;
        p.adivinhado = p.adivinhado && i.incerto;
    }
    for (const respostas::RespostaGuardada &resposta : titulo.respostas)
        for (const respostas::ChaveItem &c : resposta.possiveis) {
            if (c.tipo == respostas::TipoItem::Entrada)
                continue;
            PedidoJulgado &p = r[{char(c.tipo), c.codItem}];
            (remittance::respostaDeRecusa(tipoDoPedido(c.tipo), QString::number(resposta.codigo)) ? p.recusa : p.feita) = true;
        }
    return r;
}

// Whether the title's judgement tells for certain what the answer
// `resposta` says of the request `c` (`pedidos`, pedidosJulgados): the bank
// answered the request for certain (not only as the upgrade guessed), and
// either the answer can be to no other request, or every answer that may be
// to the request says the same (all done, or all refused). An answer that
// may be two requests' is otherwise unsure: it may be the other request's (a
// 16 for a title with an alteration and a write-off held).
bool respostaCerta(const respostas::RespostaGuardada &resposta, const respostas::ChaveItem &c,
                   const QHash<std::pair<char, qint64>, PedidoJulgado> &pedidos)
{
    const PedidoJulgado p = pedidos.value({char(c.tipo), c.codItem});
    if (!p.respondido || p.adivinhado)
        return false;
    const bool soDele = std::all_of(resposta.possiveis.cbegin(), resposta.possiveis.cend(),
                                    [&c](const respostas::ChaveItem &o) { return o.tipo == c.tipo && o.codItem == c.codItem; });
    return soDele || p.feita != p.recusa;
}

// The apply of one beneficiary's items, inside the transaction, a step a
// method: each step's statements are prepared once.
class Apropriacao {
public:
    Apropriacao(Conexao &conexao, const QString &codigoCedente, const QString &arquivo);

    void apropriar(const ItemRetorno &item)
    {
        const RegistroConferido r = conferir(item);
        const respostas::Pareamento::Registro registro{
            r.valor, r.codigo, item.dataOcorrencia, m_arquivo, item.registro, textoDoResumo(item), item.repeticao};
        // A record kept already (brought by this file or another, here or
        // on another workstation since the list was read) writes nothing
        // again: not the title, not a mark. It is named, with what its
        // answer says of the items the database holds as not sent; and so is
        // one taken as the answer an earlier version kept of its title, code
        // and date, which may have been another record.
        if (const std::optional<respostas::Pareamento::Guardada> g = m_pareamento.guardada(registro)) {
            (g->daVersaoAnterior ? m_resultado.daVersaoAnterior : m_resultado.jaApropriados)
                << RegistroApropriado{item.nossoNumero, item.ocorrencia, item.dataOcorrencia};
            aJulgar(r, g->resposta.codResposta, false);
            return;
        }
        const Escrita e = escrever(r);
        m_resultado.alterados += e.resposta + e.soCarteira;
        // A title received the answer even where it keeps a later one.
        if (e.resposta > 0 || registrarDeixado(r, e.soCarteira > 0 ? r.carteira : 0)) {
            const respostas::Pareamento::Mantida m = m_pareamento.manter(registro);
            aJulgar(r, m.codResposta, m.nova);
        }
    }

    ResultadoApropriacao concluir()
    {
        julgarTitulos();
        nomearTitulosNaoEnviados();
        return std::move(m_resultado);
    }

private:
    // The title rows one record changed: those that took its answer, and
    // those it only moved to the carteira of its species (their answer
    // comes after it).
    struct Escrita {
        qint64 resposta = 0;
        qint64 soCarteira = 0;
    };
    RegistroConferido conferir(const ItemRetorno &item);
    Escrita escrever(const RegistroConferido &r);
    bool registrarDeixado(const RegistroConferido &r, int carteira);
    void aJulgar(const RegistroConferido &r, qint64 codResposta, bool nova);
    void julgarTitulos();
    struct RegistroAJulgar;
    void parear(const RegistroAJulgar &a, const respostas::DoTitulo &titulo, qsizetype resposta,
                const QHash<std::pair<char, qint64>, PedidoJulgado> &pedidos);
    void marcarPedido(const ItemRetorno &item, const respostas::ItemLevado &pedido, bool marcar, bool incerta);
    void renomear(const respostas::DoTitulo &titulo);
    void nomearTitulosNaoEnviados();

    const QString m_codigoCedente;
    const QVariant m_cedente;
    const QString m_arquivo;
    // Every row written gets the stamp that follows its own, so that a
    // screen loaded before the apply cannot save its old carteira and payer
    // over the bank's answer, nor its old request. A cleaned-up title is
    // restamped too: it comes back with its stamp when the clean-up is
    // undone.
    const QVariant m_agora;
    ChaveDaData m_chaves;
    std::array<QString, 8> m_formas;
    // The beneficiary's cleaned-up titles, read once, inside the
    // transaction, from their index alone, by the nosso número as stored;
    // and those of the item in hand.
    QMultiHash<QString, qint64> m_excluidos;
    QList<qint64> m_codigosExcluidos;

    ComandoSql m_ocorrencia;
    ComandoSql m_ocorrenciaExcluido;
    ComandoSql m_semRegistro;
    ComandoSql m_semRegistroExcluido;
    ComandoSql m_respostaVivo;
    ComandoSql m_respostaExcluido;
    respostas::Pareamento m_pareamento;
    ComandoSql m_pedido;
    ComandoSql m_marcaPedido;
    ComandoSql m_naoEnviado;

    // The records kept of a code that answers an item, in the order of the
    // list, judged once every item is in: each title once, after all of its
    // records.
    struct RegistroAJulgar {
        const ItemRetorno *item = nullptr;
        QString nosso;    // the nosso número's eight digits
        qint64 valor = 0; // their value
        qint64 codigo = 0;
        qint64 codResposta = 0;
        bool nova = false; // kept now: its answer marks
    };
    QList<RegistroAJulgar> m_aJulgar;

    ResultadoApropriacao m_resultado;
    // The requests named (pedidosNaoEnviados), by their key: their place
    // in the list.
    QHash<qint64, qsizetype> m_pedidosNomeados;
    // The numbers whose entry the bank confirmed in answer to a remittance
    // the database holds as not sent, by their eight digits: their item text.
    QMap<QString, QString> m_entradasNaoEnviadas;
};

// A row takes the item unless the answer of the bank it holds comes after
// the item in the title's life: an answer dated after the item, or one of
// the item's own date of a later place in the day. Judged by each statement
// against the row as it stands in this transaction, whatever another
// workstation applied before. An empty date, or one that is no calendar
// date (dia_da_data: undated), is before every date. Its values: the item's
// date twice, then its place in the day.
QString naoPosterior()
{
    return QStringLiteral("(dia_da_data(data_ocorrencia) < ? OR (dia_da_data(data_ocorrencia) = ? AND %1 <= ?))")
        .arg(sqlPosicaoDaLinha());
}

// A row not yet in the carteira of a title collected without registration
// (its value: that carteira) or without the payer name it takes there.
QString foraDaCarteira() { return QStringLiteral("(Cod_Carteira IS NOT ? OR Nome_sacado IS NOT 'Sem Registro')"); }

Apropriacao::Apropriacao(Conexao &conexao, const QString &codigoCedente, const QString &arquivo)
    : m_codigoCedente(codigoCedente)
    , m_cedente(codigoCedente)
    , m_arquivo(arquivo)
    , m_agora(carimboAgora())
    // Live titles: by the index of the beneficiary and nosso número, once
    // for each form the number may be stored as.
    , m_ocorrencia(conexao, QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                           " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                           " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1")
                                .arg(naoPosterior()))
    // Cleaned-up titles: by their key.
    , m_ocorrenciaExcluido(conexao,
                           QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                          " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                          " WHERE Cod_Titulo = ? AND %1")
                               .arg(naoPosterior()))
    // A title the bank collected without registration goes to the carteira
    // of the species whatever the answer it keeps; a row already there, with
    // the payer name, is not restamped.
    , m_semRegistro(conexao, QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro',"
                                            " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                            " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1")
                                 .arg(foraDaCarteira()))
    , m_semRegistroExcluido(conexao, QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET Cod_Carteira = ?,"
                                                    " Nome_sacado = 'Sem Registro',"
                                                    " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                    " WHERE Cod_Titulo = ? AND %1")
                                         .arg(foraDaCarteira()))
    // The answer a title keeps, read only for an item that no row took.
    , m_respostaVivo(conexao, "SELECT cod_ocorrencia, data_ocorrencia FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?")
    , m_respostaExcluido(conexao, "SELECT cod_ocorrencia, data_ocorrencia FROM TBTITULO_EXCLUIDO WHERE Cod_Titulo = ?")
    , m_pareamento(conexao, codigoCedente)
    // The request an answer pairs with, by its key.
    , m_pedido(conexao, "SELECT cod_cedente, nosso_numero, situacao_titulo, num_remessa, Resposta_sem_envio"
                        " FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?")
    // The mark replaced only as it was read, inside the transaction.
    , m_marcaPedido(conexao, "UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = ?,"
                             " ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?)"
                             " WHERE cod_alteracao = ? AND Resposta_sem_envio = ?")
    , m_naoEnviado(conexao, "SELECT coalesce(Cod_Carteira, 0) FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?"
                            " AND numero_registro = 0")
{
    conexao.ler(QStringLiteral("SELECT Cod_Titulo, Nosso_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?"), {m_cedente},
                [this](const Linha &l) { m_excluidos.insert(l.texto(1), l.inteiro(0)); });
}

// The item's fields checked to their kind, and the forms of its number.
RegistroConferido Apropriacao::conferir(const ItemRetorno &item)
{
    RegistroConferido r;
    r.item = &item;
    r.nosso = item.nossoNumero.left(8);
    if (!soDigitos(r.nosso) || r.nosso.size() != 8 || !soDigitos(item.ocorrencia) || item.ocorrencia.size() != 2
        || !motivosValidos(item.motivos))
        throw Erro(dados::ErroComando,
                   QStringLiteral("O título %1 tem o código de ocorrência ou os motivos inválidos.").arg(item.nossoNumero));
    r.vChave = m_chaves.de(item);
    r.vData = item.dataOcorrencia;
    r.vRejeitada = item.motivos.trimmed().isEmpty() ? QStringLiteral("0") : item.motivos;
    r.codigo = qint64(item.ocorrencia.at(0).unicode() - u'0') * 10 + (item.ocorrencia.at(1).unicode() - u'0');
    r.vCodigo = r.codigo;
    r.vPosicao = posicaoNoDia(r.codigo);
    r.valor = r.nosso.toLongLong();
    r.formas = numeracao::formasNossoNumero(r.valor, m_formas);
    const QString especie = item.especie.left(4);
    r.carteira = especie == QLatin1String("8059")   ? CarteiraSemRegistroCcb
                 : especie == QLatin1String("8058") ? CarteiraSemRegistroCsb
                                                    : 0;
    m_codigosExcluidos.clear();
    if (!m_excluidos.isEmpty())
        for (int i = 0; i < r.formas; ++i)
            for (auto [it, fim] = m_excluidos.equal_range(m_formas[size_t(i)]); it != fim; ++it)
                m_codigosExcluidos << *it;
    return r;
}

// The occurrence written to the rows of the number that take it, live and
// cleaned up; and, for a species without registration, every row of the
// number moved to its carteira, whatever answer it keeps.
Apropriacao::Escrita Apropriacao::escrever(const RegistroConferido &r)
{
    Escrita e;
    const auto contar = [&e](qint64 resposta, qint64 carteira) {
        e.resposta += resposta;
        if (resposta == 0)
            e.soCarteira += carteira;
    };
    for (int i = 0; i < r.formas; ++i) {
        const QString &nosso = m_formas[size_t(i)];
        const qint64 resposta = m_ocorrencia.executar(
            {r.vCodigo, r.vRejeitada, r.vData, m_agora, m_cedente, nosso, r.vChave, r.vChave, r.vPosicao});
        contar(resposta, r.carteira == 0 ? 0 : m_semRegistro.executar({r.carteira, m_agora, m_cedente, nosso, r.carteira}));
    }
    for (const qint64 c : std::as_const(m_codigosExcluidos)) {
        const qint64 resposta = m_ocorrenciaExcluido.executar(
            {r.vCodigo, r.vRejeitada, r.vData, m_agora, c, r.vChave, r.vChave, r.vPosicao});
        contar(resposta, r.carteira == 0 ? 0 : m_semRegistroExcluido.executar({r.carteira, m_agora, c, r.carteira}));
    }
    return e;
}

// No row took the item: either its number is no title of the beneficiary,
// or every row of it holds a later answer, which is the record left, with
// the carteira it moved its title to (0: none). Whether the number is a
// title's.
bool Apropriacao::registrarDeixado(const RegistroConferido &r, int carteira)
{
    std::optional<RespostaDoTitulo> posterior;
    const auto considerar = [&posterior](const Linha &l) {
        const RespostaDoTitulo resposta{l.inteiro(0), l.texto(1)};
        if (!posterior || resposta.ordem() > posterior->ordem())
            posterior = resposta;
    };
    for (const qint64 c : std::as_const(m_codigosExcluidos)) {
        m_respostaExcluido.vincular({c});
        if (m_respostaExcluido.proxima())
            considerar(m_respostaExcluido.linha());
        m_respostaExcluido.encerrar();
    }
    for (int i = 0; i < r.formas; ++i) {
        m_respostaVivo.vincular({m_cedente, m_formas[size_t(i)]});
        while (m_respostaVivo.proxima())
            considerar(m_respostaVivo.linha());
        m_respostaVivo.encerrar();
    }
    if (!posterior)
        return false;
    RegistroDeixado d{r.item->nossoNumero, r.item->ocorrencia, r.item->dataOcorrencia,
                      QStringLiteral("%1").arg(posterior->codigo, 2, 10, QLatin1Char('0')), posterior->data};
    d.carteira = carteira;
    m_resultado.deixados << d;
    return true;
}

// A record whose answer was kept, to be judged with its title's others.
void Apropriacao::aJulgar(const RegistroConferido &r, qint64 codResposta, bool nova)
{
    if (respostas::tiposRespondidos(r.codigo).algum())
        m_aJulgar << RegistroAJulgar{r.item, r.nosso, r.valor, r.codigo, codResposta, nova};
}

// Each title the records kept answer judged once, with every answer it
// holds now (respostasbanco.h julgarRespostas); its records then named and
// marked in the order of the list, as that judgement says. A title's
// judgement is let go after its last record.
void Apropriacao::julgarTitulos()
{
    QHash<qint64, qsizetype> ultimo; // the place of each title's last record
    for (qsizetype k = 0; k < m_aJulgar.size(); ++k)
        ultimo.insert(m_aJulgar.at(k).valor, k);
    struct Julgado {
        respostas::DoTitulo titulo;
        QHash<qint64, qsizetype> porResposta; // each answer's place, by Cod_resposta
        QHash<std::pair<char, qint64>, PedidoJulgado> pedidos;
    };
    QHash<qint64, Julgado> julgados;
    for (qsizetype k = 0; k < m_aJulgar.size(); ++k) {
        const RegistroAJulgar &a = m_aJulgar.at(k);
        auto it = julgados.find(a.valor);
        if (it == julgados.end()) {
            Julgado j;
            j.titulo = m_pareamento.julgar(a.valor);
            j.pedidos = pedidosJulgados(j.titulo);
            for (qsizetype i = 0; i < j.titulo.respostas.size(); ++i)
                j.porResposta.insert(j.titulo.respostas.at(i).codResposta, i);
            it = julgados.insert(a.valor, std::move(j));
        }
        parear(a, it->titulo, it->porResposta.value(a.codResposta, -1), it->pedidos);
        if (ultimo.value(a.valor) == k) {
            renomear(it->titulo);
            julgados.erase(it);
        }
    }
    m_aJulgar.clear();
}

// What the title's judgement says of the answer of one record. An item the
// database holds as sent needs nothing more; one it holds as not sent that
// the answer may be to is what the bank may have though the database says
// otherwise: a request is marked with the answer (by a new one), as sure or
// not (respostaCerta), and named, as answered for certain or not as the
// judgement says; a title's entry confirmed (02) is named. A record kept
// before marks nothing, and names what it names.
void Apropriacao::parear(const RegistroAJulgar &a, const respostas::DoTitulo &titulo, qsizetype resposta,
                         const QHash<std::pair<char, qint64>, PedidoJulgado> &pedidos)
{
    if (resposta < 0)
        return;
    for (const respostas::ChaveItem &c : titulo.respostas.at(resposta).possiveis) {
        const auto i = std::find_if(titulo.itens.cbegin(), titulo.itens.cend(),
                                    [&c](const respostas::ItemLevado &x) { return x.chave == c; });
        if (i == titulo.itens.cend() || i->enviado)
            continue;
        switch (c.tipo) {
        case respostas::TipoItem::Entrada:
            if (a.codigo == EntradaConfirmada)
                m_entradasNaoEnviadas.insert(a.nosso, a.item->nossoNumero);
            break;
        case respostas::TipoItem::Alteracao:
        case respostas::TipoItem::Baixa:
            marcarPedido(*a.item, *i, a.nova, !respostaCerta(titulo.respostas.at(resposta), c, pedidos));
            break;
        }
    }
}

// The request the answer may be to, when it is still that item (its
// beneficiary, its title and its kind), takes the answer into its mark (when
// `marcar`; remittance/marca.h MarcaPedido: what the bank did, what it
// refused and what may be another request's, each the latest of its kind,
// `incerta` for an answer that may be to another request): should it be
// sent and taken back again, it stays marked, and a run asks before sending
// it. It is named while the database holds it as not sent, as the bank's
// for certain or not, with every answer of the file to it, each told done
// or refused (a refusal of its kind) and sure or not, and its mark as the
// apply leaves it.
void Apropriacao::marcarPedido(const ItemRetorno &item, const respostas::ItemLevado &pedido, bool marcar, bool incerta)
{
    m_pedido.vincular({pedido.chave.codItem});
    if (!m_pedido.proxima()) {
        m_pedido.encerrar();
        return;
    }
    const Linha &l = m_pedido.linha();
    bool numero = false;
    const qint64 nosso = l.texto(1).trimmed().toLongLong(&numero);
    const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(2));
    const bool oMesmo = numero && tipo
                        && respostas::Pedido{l.texto(0), nosso, *tipo, pedido.chave.codItem} == pedido.chave.pedido();
    const bool semEnvio = l.inteiro(3) == 0;
    const QString marca = l.texto(4);
    m_pedido.encerrar();
    if (!oMesmo)
        return;
    const remittance::TipoCandidato candidato = pedido.chave.tipo == respostas::TipoItem::Baixa
                                                    ? remittance::TipoCandidato::Baixa
                                                    : remittance::TipoCandidato::Alteracao;
    const remittance::MarcaPedido antes = remittance::MarcaPedido::doTexto(candidato, marca);
    const remittance::MarcaPedido depois = marcar ? antes.com(candidato, item.ocorrencia, item.dataOcorrencia, incerta) : antes;
    if (depois != antes)
        m_marcaPedido.executar({depois.texto(), m_agora, pedido.chave.codItem, marca});
    if (!semEnvio)
        return;
    auto nomeado = m_pedidosNomeados.constFind(pedido.chave.codItem);
    if (nomeado == m_pedidosNomeados.cend()) {
        nomeado = m_pedidosNomeados.insert(pedido.chave.codItem, m_resultado.pedidosNaoEnviados.size());
        m_resultado.pedidosNaoEnviados << PedidoRespondido{
            pedido.chave.codItem, item.nossoNumero, respostas::letraDoTipo(pedido.chave.tipo), {},
            !pedido.respondido,   pedido.incerto};
    }
    PedidoRespondido &p = m_resultado.pedidosNaoEnviados[*nomeado];
    p.marca = depois;
    const RespostaAoPedido r{item.ocorrencia, item.dataOcorrencia, remittance::respostaDeRecusa(candidato, item.ocorrencia),
                             incerta};
    if (!p.respostas.contains(r))
        p.respostas << r;
}

// The requests of the title named, as its one judgement says: a request is
// answered for certain when one of its items is, and carried only as the
// upgrade guessed when every item of it is a guess.
void Apropriacao::renomear(const respostas::DoTitulo &titulo)
{
    QHash<qsizetype, std::pair<bool, bool>> agora; // by place in the list: answered, guessed
    for (const respostas::ItemLevado &i : titulo.itens) {
        if (i.chave.tipo == respostas::TipoItem::Entrada)
            continue;
        const auto n = m_pedidosNomeados.constFind(i.chave.codItem);
        if (n == m_pedidosNomeados.cend())
            continue;
        auto it = agora.find(*n);
        if (it == agora.end())
            it = agora.insert(*n, {false, true});
        it->first = it->first || i.respondido;
        it->second = it->second && i.incerto;
    }
    for (auto it = agora.cbegin(); it != agora.cend(); ++it) {
        PedidoRespondido &p = m_resultado.pedidosNaoEnviados[it.key()];
        p.incerto = !it->first;
        p.adivinhado = it->second;
    }
}

// Named as registered while held as not sent, once every item is in: the
// numbers whose entry the bank confirmed in answer to a remittance the
// database holds as not sent, of which a live title is held as not sent
// that a remittance would carry (not collected without registration).
void Apropriacao::nomearTitulosNaoEnviados()
{
    for (auto it = m_entradasNaoEnviadas.cbegin(); it != m_entradasNaoEnviadas.cend(); ++it) {
        const int n = numeracao::formasNossoNumero(it.key().toLongLong(), m_formas);
        bool registrado = false;
        for (int i = 0; i < n && !registrado; ++i) {
            m_naoEnviado.vincular({m_cedente, m_formas[size_t(i)]});
            while (m_naoEnviado.proxima()) {
                const qint64 carteira = m_naoEnviado.linha().inteiro(0);
                registrado = registrado || (carteira != CarteiraSemRegistroCcb && carteira != CarteiraSemRegistroCsb);
            }
            m_naoEnviado.encerrar();
        }
        if (registrado)
            m_resultado.naoEnviados << it.value();
    }
}

} // namespace

ResultadoApropriacao apropriarRegistros(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens,
                                        const QString &arquivo)
{
    Transacao t(conexao);
    if (itens.isEmpty()) {
        t.confirmar();
        return {};
    }
    if (!soDigitos(codigoCedente) || codigoCedente.size() != 13)
        throw Erro(dados::ErroComando, QStringLiteral("Código do cedente inválido: ") + codigoCedente);
    Apropriacao apropriacao(conexao, codigoCedente, arquivo);
    for (const ItemRetorno &item : itens)
        apropriacao.apropriar(item);
    ResultadoApropriacao r = apropriacao.concluir();
    t.confirmar();
    return r;
}

qint64 apropriarItens(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens, const QString &arquivo)
{
    return apropriarRegistros(conexao, codigoCedente, itens, arquivo).alterados;
}

ApropriacaoRetorno apropriarArquivo(Conexao &conexao, const LeituraRetorno &leitura)
{
    ApropriacaoRetorno a;
    if (!leitura.apropriar || leitura.itens.isEmpty()) {
        a.mensagem = caixaRetorno(NadaParaApropriar, plataforma::Icone::Exclamacao);
        return a;
    }
    try {
        a.resultado = apropriarRegistros(conexao, leitura.codigoCedente, leitura.itens, leitura.resumo);
    } catch (const std::exception &e) {
        a.mensagem = caixaFalha(e);
        return a;
    }
    a.apropriado = a.resultado.alterados > 0;
    a.mensagem = caixaApropriacao(a.resultado);
    return a;
}

} // namespace fx::retorno
