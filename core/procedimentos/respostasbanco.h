#pragma once

// The bank's answers and what the remittances carried: which item an answer
// can answer, and the one it pairs with. One table of codes and one rule,
// which the return's apply (returnfile/apropriacao.h), the undo of a
// remittance (remittance/desfazer_dados.h) and the lists share.
//
// The bank can have received only what a remittance carried (TBREMESSA_ITEM:
// a title's entry, an alteration or a write-off request, kept when the
// remittance is undone). An answer of the bank answers only an item of a
// kind its code answers, carried by a remittance made before the answer was
// applied, and not dated after the answer; and answers pair with items one
// to one (TBTITULO_RESPOSTA: Remessa_par, Tipo_par, Item_par), so that two
// requests sent and two answers are both answered, and a third request,
// typed and never sent, is not.
//
//   fx::respostas::Pareamento p(conexao, cedente);      // inside the apply's transaction
//   if (p.guardada(registro)) ... that record was applied before: write nothing ...
//   const auto r = p.guardar(registro);
//   if (r.par && !r.item.enviado) ... the bank has an item the database holds as not sent ...

#include "core/procedimentos/ocorrencias.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace fx {
class Conexao;
class ComandoSql;
} // namespace fx

namespace fx::respostas {

// The day of a date dd/mm/yyyy as the pairing compares days, yyyymmdd;
// empty for any other text, which counts as no date.
QString diaDe(const QString &data);

// The kinds of item a remittance carries, as TBREMESSA_ITEM.Tipo spells them.
enum class TipoItem : char {
    Entrada = 'G',   // a title sent: its entry at the bank
    Alteracao = 'A', // an alteration request
    Baixa = 'B',     // a write-off request
};
QString letraDoTipo(TipoItem tipo);
// "G", "A" or "B", in any case; nothing for any other text.
std::optional<TipoItem> tipoDeLetra(QStringView letra);

// The kinds of item an answer of the bank answers, by its code (the
// request each code answers):
//   02, 03                               a title's entry (confirmed, refused);
//   10                                   a write-off;
//   12-14, 19-22, 30-33, 42              an alteration;
//   18                                   an alteration (refused);
//   16                                   an alteration or a write-off (refused);
//   any other (a payment, 06, 09, 23,    none: the bank sends it of its own
//   28, 68, ...)                         accord (23: sent to the notary, as a
//                                        protest instruction runs; 68: a
//                                        credit split the bank adjusted).
struct TiposRespondidos {
    bool entrada = false;
    bool alteracao = false;
    bool baixa = false;
    bool algum() const { return entrada || alteracao || baixa; }
    bool contem(TipoItem tipo) const;
};
TiposRespondidos tiposRespondidos(qint64 codigo);
inline bool responde(qint64 codigo, TipoItem tipo) { return tiposRespondidos(codigo).contem(tipo); }

// One item a remittance carried (TBREMESSA_ITEM): its key, the remittance
// (Cod_remessa; 0 where it is known by the marks of its date and number
// alone), its kind and its code (a title's Cod_Titulo, a request's
// cod_alteracao); and its title, by beneficiary and the value of its nosso
// número, where the reader needs them (the pairing's items carry the key
// alone). Equality and the hash are the key's alone: the answers' pairs
// (TBTITULO_RESPOSTA) hold the key without the title, and the same item
// read both ways is one item. Who tells items apart by their title too
// compares those fields itself.
struct ChaveItem {
    qint64 codRemessa = 0;
    TipoItem tipo = TipoItem::Entrada;
    qint64 codItem = 0;
    QString codCedente;
    qint64 nossoNumero = 0;
    friend bool operator==(const ChaveItem &a, const ChaveItem &b)
    {
        return a.codRemessa == b.codRemessa && a.tipo == b.tipo && a.codItem == b.codItem;
    }
};
size_t qHash(const ChaveItem &chave, size_t semente = 0) noexcept;

// One item a remittance carried, as the pairing judges it.
struct ItemLevado {
    ChaveItem chave;
    QString diaRemessa; // the remittance's day, yyyymmdd; empty when not known
    // The item's marks are its remittance's now (the title registered by
    // it, or the request sent in it): the database holds it as sent there.
    bool enviado = false;
    // Of a remittance a restore took back (TBREMESSA_RETOMADA).
    bool retomado = false;
    // An answer is paired with it already, for certain or not.
    bool ocupado = false;
    // An answer is paired with it for certain: the bank answered it. An item
    // held only by uncertain pairs stays open to the next answer.
    bool respondido = false;
    // Carried by its remittance only as the upgrade guessed (TBREMESSA_ITEM.Incerto):
    // an answer paired with it is uncertain.
    bool incerto = false;
};
// One answer of the bank a title received, as kept (TBTITULO_RESPOSTA).
struct RespostaGuardada {
    qint64 codResposta = 0;
    qint64 codigo = 0;
    QString data; // dd/mm/yyyy; empty when the bank gave none (or it was not kept)
    QString dia;  // the same as yyyymmdd; empty when none
    qint64 ultimaRemessa = 0;
    bool incerta = false; // kept by a version that did not pair answers
    std::optional<ChaveItem> par;
    bool parIncerto = false;
};

// Whether `resposta` can be the answer to `item`: of a kind its code
// answers, the item's remittance made before the answer was applied
// (item.codRemessa <= resposta.ultimaRemessa), and the answer not dated
// before the remittance's day (an undated answer, or a remittance of no
// known day, is not).
bool podeResponder(const RespostaGuardada &resposta, const ItemLevado &item);

// The item an answer pairs with, and whether that choice is uncertain.
struct Par {
    ChaveItem item;
    // The answer could be to more than one request (or to a request and a
    // title), or to an item another answer may hold: the database cannot
    // tell which of them the bank received.
    bool incerto = false;
    // Every item the answer could be to, the chosen one first, one carrying
    // of each request (the one held as sent, when one is): of an uncertain
    // pair, each of them may be the one the bank answered.
    QList<ItemLevado> possiveis;
};

// Among `candidatos` (the items the remittances carried of the answer's
// title), those the answer can answer (podeResponder) that no answer holds
// for certain (respondido); one no answer holds first (pairs are one to
// one), then the one held as sent (the bank answers what it was sent), then
// the oldest remittance's, then the smallest key. The pair is uncertain when
// the answer could be to more than one request, or when the item chosen is
// held by another answer already (uncertainly: it stays open, and so this
// pair is uncertain too), or when the item was carried only by the upgrade's
// guess (ItemLevado::incerto). Nothing when there is none: the answer is to an
// instruction no remittance carried (given at the branch) and marks nothing.
std::optional<Par> escolherPar(const RespostaGuardada &resposta, const QList<ItemLevado> &candidatos);

// Whether the pair of `resposta` holds for certain: it was certain when the
// apply made it, or every other item the answer could have answered
// (podeResponder) is answered for certain (`itensDoTitulo`: the items the
// remittances carried of its title, itensLevados), and the item it is
// paired with is no guess of the upgrade (ItemLevado::incerto). False for an
// answer paired with nothing.
bool parCerto(const RespostaGuardada &resposta, const QList<ItemLevado> &itensDoTitulo);

// The pairs of one title's answers as they hold together: the answers that
// answer an item (other than those kept by an earlier version, Incerta) and
// the items the remittances carried, each answer to one item it can answer
// and each item (a request carried twice is one) to one answer, as many as
// can be (the pairs the apply made kept where they fit). An item answered in
// every such pairing is answered for certain (respondido), whichever answer
// is its: two requests sent and two answers that could be to either are both
// answered; an alteration, a write-off, a 16 and a 14 answer both (the 14
// can only be the alteration's). Every other pair is uncertain, and an
// answer left over pairs with nothing. Two alterations and a write-off with
// a 14 and a 16 answer none of them for certain, in whatever order they
// came.
void resolverPares(QList<RespostaGuardada> &respostasDoTitulo, QList<ItemLevado> &itensDoTitulo);

// The items the remittances carried of the title of beneficiary `cedente`
// and nosso número `nosso` (its value), found by the index of both; with
// whether each is held as sent, taken back by a restore, or paired (for
// certain when the apply made the pair certain).
QList<ItemLevado> itensLevados(Conexao &conexao, const QString &cedente, qint64 nosso);
// The same for the titles of those values, read at once, by value, with
// their pairs as they hold together (resolverPares).
QHash<qint64, QList<ItemLevado>> itensLevados(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos);

// The answers the titles of those values received, by the same index, read
// at once, by value, each title's in the order they were kept, with their
// pairs as they hold together with the items its remittances carried
// (resolverPares).
QHash<qint64, QList<RespostaGuardada>> respostasDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos);

// The greatest Cod_remessa of the remittances made and taken back: an answer
// applied now came after all of them.
qint64 ultimaRemessa(Conexao &conexao);

// The apply's keeping and pairing of the answers of one beneficiary, inside
// its transaction (the remittances made are read once, when it is made).
class Pareamento {
public:
    Pareamento(Conexao &conexao, const QString &codCedente);
    ~Pareamento();
    Pareamento(const Pareamento &) = delete;
    Pareamento &operator=(const Pareamento &) = delete;

    struct Resultado {
        bool nova = false; // first kept now (false: that record was applied before)
        // The item the answer is paired with (now, or when it was first
        // kept), and that item as it stands now.
        std::optional<Par> par;
        ItemLevado item;
    };

    // The record of a file, as the answer it keeps: code `codigo`, dated
    // `data` (dd/mm/yyyy, or empty), of the title of value `nosso`, the
    // `registro`-th detail record of the file of identity `arquivo`
    // (LeituraRetorno::resumo); `linha`, its line in the file, finds it
    // among the answers the last version kept by the file's bytes.
    struct Registro {
        qint64 nosso = 0;
        qint64 codigo = 0;
        QString data;
        QString arquivo;
        qint64 registro = 0;
        qint64 linha = 0;
    };

    // The answer the record is, when it was kept already: by the same
    // file's record; kept by the last version, which knew a file by its
    // bytes ("sha256:..."), of the same title, code, date and line; or kept
    // by an earlier version without a file (Incerta), of the same title,
    // code and date. Found by the index of the title's answers. Nothing for
    // a record of no file (`arquivo` empty).
    std::optional<RespostaGuardada> guardada(const Registro &registro);

    // Keeps the answer of the record, unless it was kept already
    // (guardada); a new one is paired with the item it answers. Raises
    // fx::Erro.
    Resultado guardar(const Registro &registro);
    // The same, for a record at line `registro` of a file.
    Resultado guardar(qint64 nosso, qint64 codigo, const QString &data, const QString &arquivo, qint64 registro)
    {
        return guardar(Registro{nosso, codigo, data, arquivo, registro, 0});
    }

    qint64 ultimaRemessa() const { return m_ultimaRemessa; }

private:
    std::optional<RespostaGuardada> lerGuardada(const Registro &registro);

    Conexao &m_conexao;
    QString m_cedente;
    qint64 m_ultimaRemessa = 0;
    std::unique_ptr<ComandoSql> m_inserir;
    std::unique_ptr<ComandoSql> m_ler;
    std::unique_ptr<ComandoSql> m_parear;
};

QString sqlRespostaDoTitulo(const QString &t);

// An answer so kept, for the lists and the questions: "ENTRADA CONFIRMADA em
// 03/03/2024" (the code's description, "OCORRÊNCIA nn" when it has none, and
// its date when given); empty for an empty text. `descricoes` is the
// occurrence table (listarOcorrencias).
QString textoResposta(const QString &resposta, const QList<ItemOcorrencia> &descricoes);

// How a text names what a remittance carried (itensEmPalavras).
enum class FormaDosItens {
    // On a line of its own: "títulos 00000001 e 00000002; pedido de baixa do
    // título 00000003; e mais 1 título e 2 pedidos".
    Lista,
    // Inside a sentence: "os títulos 00000001 e 00000002, o pedido de baixa
    // do título 00000003 e mais 3 títulos ou pedidos".
    Frase,
};
// Items a remittance carried, in words: the titles by their nossos números,
// then each request with its kind and title, in the order given; ten named,
// the rest counted.
QString itensEmPalavras(const QList<ChaveItem> &itens, FormaDosItens forma);

} // namespace fx::respostas
