#pragma once

// Why the remittance list marks a row in "Atenção", as data: the bank's
// answers to a title or request while the database holds it as not sent,
// and the remittances a restore took back that carried it. The apply of a
// return file writes a request's mark (MarcaPedido), and the list, the
// run's question, the run itself and "Banco já tem" read it from here,
// never from the sentences that tell it (telas_dados.h textoAtencao).

#include <QList>
#include <QString>

#include <optional>

namespace fx::remittance {

// The kind of a candidate row: a title, an alteration request or a
// write-off request.
enum class TipoCandidato { Titulo, Alteracao, Baixa };

// A remittance a restore took back (TBREMESSA_RETOMADA) that carried a
// candidate: the bank may have it from that remittance's file.
struct RemessaRetomada {
    qint64 codRemessa = 0;
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    QString arquivo; // the name the file was given; empty when not known
    friend bool operator==(const RemessaRetomada &, const RemessaRetomada &) = default;
};

// Why the list marks a candidate in "Atenção": the bank's answer to it
// while it is held as not sent (a title's, "cc dd/mm/yyyy", as
// fx::sqlRespostaDoNaoEnviado gives it; a request's mark, its
// Resposta_sem_envio, read by MarcaPedido), and the remittances a restore
// took back that carried it. A row so marked may be the bank's already: a
// run sends it only on the user's word, and only while the mark is still
// the one the list showed.
struct MarcaAtencao {
    QString resposta;
    QList<RemessaRetomada> retomadas;
    // A title of carteira 12 or 13: one the bank collects without
    // registration.
    bool semRegistro = false;
    bool vazia() const { return resposta.trimmed().isEmpty() && retomadas.isEmpty(); }
    friend bool operator==(const MarcaAtencao &, const MarcaAtencao &) = default;
};

// Whether the bank's answer ("cc dd/mm/yyyy", or its code alone) refuses
// what the row sent: a title's entry (03), an alteration (16, 18) or a
// write-off (16). The bank has it, and did not do it.
bool respostaDeRecusa(TipoCandidato tipo, const QString &resposta);

// One answer of the bank a request's mark keeps: its code as the return
// file gave it (two digits) and its date (dd/mm/yyyy; empty when the bank
// gave none).
struct RespostaMarcada {
    QString codigo;
    QString data;
    // "cc dd/mm/yyyy", "cc" without a date.
    QString texto() const;
    friend bool operator==(const RespostaMarcada &, const RespostaMarcada &) = default;
};

// What the bank said of a request (alteration or write-off) the database
// holds as not sent, from all of its answers, whatever the files and days
// they came in: the latest answer that did (some of) what it asked, the
// latest that refused it, and the latest that may be to it or to another
// request of its title (such an answer is never a refusal of it: the bank
// may have done it, and its own answer may still come). Kept in
// TBALTERACAO_TITULO.Resposta_sem_envio as those answers joined by ";",
// each "cc dd/mm/yyyy", an unsure one behind a "?" (the done one first, then
// the refusal, then the unsure one): a mark of one sure answer is that
// answer alone, as databases of earlier versions hold it, and reads so.
struct MarcaPedido {
    std::optional<RespostaMarcada> feita;
    std::optional<RespostaMarcada> recusa;
    std::optional<RespostaMarcada> incerta;

    // The mark a stored text holds; a part that is no answer is passed
    // over, and of two parts of one kind the later stays.
    static MarcaPedido doTexto(TipoCandidato tipo, const QString &texto);
    QString texto() const;
    bool vazia() const { return !feita && !recusa && !incerta; }

    // The mark after another answer (`codigo`, `data`), sure or not
    // (`incerta`): it takes the answer's place of its kind (done, refused,
    // unsure) when it is the latest of that kind. An answer without a date
    // (or a mark's without one) comes after every date; on one date the
    // later answer (the later record, or the later apply) stays.
    MarcaPedido com(TipoCandidato tipo, const QString &codigo, const QString &data, bool incerta) const;

    // The bank did it: a write-off done (whatever refusals came before or
    // after it: a write-off has no parts), or an alteration done without
    // any refusal of it.
    bool feito(TipoCandidato tipo) const;
    // The bank did part of it and refused the rest: an alteration (of two
    // fields, say) with a done answer and a refusal.
    bool emParte(TipoCandidato tipo) const;
    // The bank refused it and did none of it.
    bool recusado(TipoCandidato tipo) const;

    friend bool operator==(const MarcaPedido &, const MarcaPedido &) = default;
};

} // namespace fx::remittance
