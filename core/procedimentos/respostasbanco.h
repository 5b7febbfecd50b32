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
//   const auto r = p.guardar(nosso, 14, "03/03/2024", resumo, linha);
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

// The kinds of item an answer of the bank answers, by its code:
//   02, 03                               a title's entry (confirmed, refused);
//   10                                   a write-off;
//   12-14, 19-23, 30-33, 42, 68          an alteration;
//   18                                   an alteration (refused);
//   16                                   an alteration or a write-off (refused);
//   any other (a payment, 28, 09, ...)   none.
struct TiposRespondidos {
    bool entrada = false;
    bool alteracao = false;
    bool baixa = false;
    bool algum() const { return entrada || alteracao || baixa; }
    bool contem(TipoItem tipo) const;
};
TiposRespondidos tiposRespondidos(qint64 codigo);
inline bool responde(qint64 codigo, TipoItem tipo) { return tiposRespondidos(codigo).contem(tipo); }

// The key of one item a remittance carried (TBREMESSA_ITEM).
struct ChaveItem {
    qint64 codRemessa = 0;
    TipoItem tipo = TipoItem::Entrada;
    qint64 codItem = 0;
    friend bool operator==(const ChaveItem &, const ChaveItem &) = default;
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
    // An answer is paired with it already.
    bool ocupado = false;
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
    // title): the database cannot tell which of them the bank received.
    bool incerto = false;
};

// Among `candidatos` (the items the remittances carried of the answer's
// title), those the answer can answer (podeResponder) that no other answer
// holds; the one held as sent first (the bank answers what it was sent),
// then the oldest remittance's, then the smallest key. Nothing when there is
// none: the answer is to an instruction no remittance carried (given at the
// branch) and marks nothing.
std::optional<Par> escolherPar(const RespostaGuardada &resposta, const QList<ItemLevado> &candidatos);

// Whether the pair of `resposta` holds for certain: it was certain when the
// apply made it, or every other item the answer could have answered
// (podeResponder) has an answer of its own since (`itensDoTitulo`: the
// items the remittances carried of its title, itensLevados). Two requests
// sent and two answers: both are answered, whichever came first. False for
// an answer paired with nothing.
bool parCerto(const RespostaGuardada &resposta, const QList<ItemLevado> &itensDoTitulo);

// The items the remittances carried of the title of beneficiary `cedente`
// and nosso número `nosso` (its value), found by the index of both; with
// whether each is held as sent, taken back by a restore, or paired.
QList<ItemLevado> itensLevados(Conexao &conexao, const QString &cedente, qint64 nosso);
// The same for the titles of those values, read at once, by value.
QHash<qint64, QList<ItemLevado>> itensLevados(Conexao &conexao, const QString &cedente, const QList<qint64> &nossos);

// The answers the titles of those values received, by the same index, read
// at once, by value, each title's in the order they were kept.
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
        bool nova = false; // first kept now (false: that file's record was applied before)
        // The item the answer is paired with (now, or when it was first
        // kept), and that item as it stands now.
        std::optional<Par> par;
        ItemLevado item;
    };

    // Keeps the answer of code `codigo`, dated `data` (dd/mm/yyyy, or empty),
    // of the file of digest `arquivo` at line `linha`, to the title of value
    // `nosso`; a new one is paired with the item it answers. Raises fx::Erro.
    Resultado guardar(qint64 nosso, qint64 codigo, const QString &data, const QString &arquivo, qint64 linha);

    qint64 ultimaRemessa() const { return m_ultimaRemessa; }

private:
    Conexao &m_conexao;
    QString m_cedente;
    qint64 m_ultimaRemessa = 0;
    std::unique_ptr<ComandoSql> m_inserir;
    std::unique_ptr<ComandoSql> m_ler;
    std::unique_ptr<ComandoSql> m_parear;
};

// The SQL expression of the bank's answer a live title held as not sent
// holds (no registration number, an occurrence other than none or the
// refusal of its entry), as "cc dd/mm/yyyy" (the date empty when the bank
// gave none); '' for any other title. `t` names the title's table in the
// statement. What the remittance list marks, the run asks about, and the
// deletion and the edit of a title ask about: the bank has the title, or has
// answered for it (a title collected without registration, paid).
QString sqlRespostaDoTitulo(const QString &t);

// An answer so kept, for the lists and the questions: "ENTRADA CONFIRMADA em
// 03/03/2024" (the code's description, "OCORRÊNCIA nn" when it has none, and
// its date when given); empty for an empty text. `descricoes` is the
// occurrence table (listarOcorrencias).
QString textoResposta(const QString &resposta, const QList<ItemOcorrencia> &descricoes);

} // namespace fx::respostas
