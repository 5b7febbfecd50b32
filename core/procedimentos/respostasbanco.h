#pragma once

// The bank's answers and what the remittances carried: which item an answer
// can answer, and what a title's answers say of its items. One table of
// codes and one judgement, which the return's apply (returnfile/
// apropriacao.h), the undo of a remittance (remittance/desfazer_dados.h) and
// the lists share.
//
// The bank can have received only what a remittance carried (TBREMESSA_ITEM:
// a title's entry, an alteration or a write-off request, kept when the
// remittance is undone), one record or more of each. An answer of the bank
// answers only an item of a kind its code answers, carried by a remittance
// made before the answer was applied, and not dated after the answer; and
// the bank answers each record it received once, so that an alteration of
// two fields and two answers are answered, and another request of the title
// is not for certain.
//
//   fx::respostas::Pareamento p(conexao, cedente);      // inside the apply's transaction
//   if (p.guardada(registro)) ... that record was applied before: write nothing ...
//   const qint64 cod = p.manter(registro).codResposta;  // each record of the file, then
//   const DoTitulo t = p.julgar(nosso);                 // each title once, after all of its records
//   for (const ChaveItem &i : t.respostas.at(...).possiveis) ... what the bank may have ...

#include "core/procedimentos/ocorrencias.h"

#include <QHash>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QVariantList>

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

// A title's entry, or one request: what the bank receives once, whichever
// remittances carried it (a request sent, undone and sent again is one
// request, and so is a title's entry). Known by its title (the beneficiary
// and the value of the nosso número), its kind and, for a request, its key
// (cod_alteracao; 0 for the entry). A request's row is input like any
// other: a key of another title or kind is another request.
struct Pedido {
    QString codCedente;
    qint64 nossoNumero = 0;
    TipoItem tipo = TipoItem::Entrada;
    qint64 codAlteracao = 0;
    friend bool operator==(const Pedido &, const Pedido &) = default;
};
size_t qHash(const Pedido &pedido, size_t semente = 0) noexcept;

// One item a remittance carried (TBREMESSA_ITEM): its key, the remittance
// (Cod_remessa; 0 where it is known by the marks of its date and number
// alone), its kind and its code (a title's Cod_Titulo, a request's
// cod_alteracao); and its title, by beneficiary and the value of its nosso
// número. Equality and the hash are the key's alone (the row's primary key),
// so that an item read with its title and the same item named by an
// answer's pair are one; pedido() is the request it carries.
struct ChaveItem {
    qint64 codRemessa = 0;
    TipoItem tipo = TipoItem::Entrada;
    qint64 codItem = 0;
    QString codCedente;
    qint64 nossoNumero = 0;

    Pedido pedido() const;
    friend bool operator==(const ChaveItem &a, const ChaveItem &b)
    {
        return a.codRemessa == b.codRemessa && a.tipo == b.tipo && a.codItem == b.codItem;
    }
};
size_t qHash(const ChaveItem &chave, size_t semente = 0) noexcept;

// One item a remittance carried, as the judgement of a title's answers
// takes it (julgarRespostas).
struct ItemLevado {
    ChaveItem chave;
    QString diaRemessa; // the remittance's day, yyyymmdd; empty when not known
    // The item's marks are its remittance's now (the title registered by
    // it, or the request sent in it): the database holds it as sent there.
    bool enviado = false;
    // Of a remittance a restore took back (TBREMESSA_RETOMADA).
    bool retomado = false;
    // Carried by its remittance only as the upgrade guessed
    // (TBREMESSA_ITEM.Incerto): an answer paired with it is never certain.
    bool incerto = false;
    // How many records the remittance wrote for it, each of which the bank
    // answers once (TBREMESSA_ITEM.Registros); -1 when not known: it may
    // have taken any number of answers.
    qint64 registros = 1;

    // What the judgement says of it:
    // an answer is paired with it in the judgement's pairing;
    bool ocupado = false;
    // the bank answered its request (or entry) for certain: every way of
    // pairing the answers with what the bank received answers it;
    bool respondido = false;
    // an answer may be to its request (or entry): one a pairing gives it,
    // or one an earlier version kept (Incerta) of a kind it answers.
    bool talvez = false;
};

// One answer of the bank a title received, as kept (TBTITULO_RESPOSTA).
struct RespostaGuardada {
    qint64 codResposta = 0;
    qint64 codigo = 0;
    QString data; // dd/mm/yyyy; empty when the bank gave none (or it was not kept)
    QString dia;  // the same as yyyymmdd; empty when none
    qint64 ultimaRemessa = 0;
    bool incerta = false; // kept by a version that did not pair answers
    // The item it is paired with: as kept when read, as the judgement pairs
    // it once judged; none when it pairs with nothing.
    std::optional<ChaveItem> par;

    // What the judgement says of it: every item it may be to, one of each
    // request (or entry), the one it is paired with first; of the others,
    // the one held as sent when one is, else the latest remittance's.
    QList<ChaveItem> possiveis;
};

// Whether `resposta` can be the answer to `item`: of a kind its code
// answers, the item's remittance made before the answer was applied
// (item.codRemessa <= resposta.ultimaRemessa), and the answer not dated
// before the remittance's day (an undated answer, or a remittance of no
// known day, is not).
bool podeResponder(const RespostaGuardada &resposta, const ItemLevado &item);

// The one judgement of what a title's answers say of what its remittances
// carried, which the return's apply (its words and marks), the undo and the
// lists share. The bank answers each record it received once, so the
// answers (but those an earlier version kept, Incerta, and those that answer
// nothing) are paired with the items' records: each answer with one record
// of an item it can answer (podeResponder), each record (ItemLevado::
// registros of them; as many as there are answers when not known) with one
// answer, as many answers as can be: a maximum matching of a bipartite graph
// with capacities (a b-matching), found once by augmenting paths, the pairs
// kept as read where they fit; what every maximum matching or some does is read
// from that one (the paths to the records it leaves free, the cycles of its
// residual graph), never by pairing anew. A request (or the entry, Pedido) is
// answered for certain when every maximum matching answers one of its records,
// that is when without its records fewer answers can be paired (an alteration
// of two fields answered 21 and 30, beside another alteration of the title sent
// in a remittance refused at upload: only the first), unless the item is a
// guess of the upgrade. An answer may be to a request when some maximum
// matching pairs them. Sets par and possiveis of each answer, and ocupado,
// respondido and talvez of each item.
void julgarRespostas(QList<RespostaGuardada> &respostasDoTitulo, QList<ItemLevado> &itensDoTitulo);

// What the remittances carried of one title and the answers it received,
// judged together.
struct DoTitulo {
    QList<ItemLevado> itens;
    QList<RespostaGuardada> respostas; // in the order they were kept
};

// The same for the titles of beneficiary `cedente` and nossos números of
// those values, read at once by the index of both, by value.
QHash<qint64, DoTitulo> julgadosDosTitulos(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos);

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

    // A record of a file, as the answer it keeps: code `codigo`, dated
    // `data` (dd/mm/yyyy, or empty), of the title of value `nosso`; the
    // record's own identity (`resumoRegistro`, the digest of its columns
    // 1-394 in hexadecimal, and `repeticao`, its place among the equal
    // records of its file: returnfile/leitura.h ItemRetorno), and where it
    // comes from (`arquivo`, LeituraRetorno::resumo, and `registro`, its
    // place among the file's title records). A record of no file has no
    // identity: empty `resumoRegistro`, `repeticao` 0.
    struct Registro {
        qint64 nosso = 0;
        qint64 codigo = 0;
        QString data;
        QString arquivo;
        qint64 registro = 0;
        QString resumoRegistro;
        qint64 repeticao = 0;
    };

    // The answer a record is, as kept.
    struct Guardada {
        RespostaGuardada resposta;
        // Taken now as an answer an earlier version kept of the same title,
        // code and date, which it kept from another file or place (or from
        // no file): it may have been another record of that title, code and
        // date. False for the record's own answer: kept by its identity, or
        // by the earlier version from this file and place.
        bool daVersaoAnterior = false;
    };

    // The answer the record is, when it was kept already: the answer of its
    // own identity; else an answer an earlier version kept of the same
    // title, code and date that no record took yet (one row stands for one
    // record), the one it kept from this file and place first, which this
    // record takes (it gets the record's identity). Nothing for a record of
    // no identity.
    std::optional<Guardada> guardada(const Registro &registro);

    // The row a record keeps.
    struct Mantida {
        qint64 codResposta = 0;
        bool nova = false; // kept now (false: that record was applied before)
    };

    // Keeps the answer of the record: for a record of an identity that
    // guardada() did not find, a new row; for one of no identity, the row of
    // its title, code, date, file and place, new unless it is kept already.
    // A row the database does not write raises fx::Erro: it is never taken
    // as kept.
    Mantida manter(const Registro &registro);

    // The title's items and answers, as its answers kept now judge them
    // (julgarRespostas); the pairs that changed are written. Raises fx::Erro.
    DoTitulo julgar(qint64 nosso);

    struct Resultado {
        bool nova = false; // first kept now (false: that record was applied before)
        // The title's items and answers as judged with this one
        // (julgarRespostas); read only for an answer whose code answers an
        // item.
        DoTitulo titulo;
        // This answer among titulo.respostas; -1 when not judged.
        qsizetype resposta = -1;
    };

    // One record alone: kept (guardada, else manter) and, for a code that
    // answers an item, its title judged with it. Raises fx::Erro.
    Resultado guardar(const Registro &registro);

    qint64 ultimaRemessa() const { return m_ultimaRemessa; }

private:
    std::optional<RespostaGuardada> lerUma(ComandoSql &comando, const QVariantList &valores);

    Conexao &m_conexao;
    QString m_cedente;
    qint64 m_ultimaRemessa = 0;
    std::unique_ptr<ComandoSql> m_inserir;
    std::unique_ptr<ComandoSql> m_lerPorIdentidade;
    std::unique_ptr<ComandoSql> m_lerNoLugar;
    std::unique_ptr<ComandoSql> m_lerAnterior;
    std::unique_ptr<ComandoSql> m_tomarAnterior;
    std::unique_ptr<ComandoSql> m_lerItens;
    std::unique_ptr<ComandoSql> m_lerRespostas;
    std::unique_ptr<ComandoSql> m_parear;
};

// The SQL expression of the answer a title held as not sent holds, "cc
// dd/mm/yyyy": its last occurrence, but none an undo can still take back
// (codigosOcorrenciaDesfaziveis), and of a title whose entry the bank
// refused (03) after it confirmed it (02), that confirmation: the bank
// holds the title registered. Empty when none.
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
