#pragma once

// The text shown for the bank's last occurrence on a title, with the
// rejection motives the bank gave.

#include <QList>
#include <QString>

namespace fx {

class Conexao;

// The description of the occurrence code in TBOCORRENCIA; "" when the code
// is blank or has no row (then no motive is added either). For the codes
// that carry rejection motives (3, 16 and 18) and a numeric motive text,
// " - Motivo:" (" - Motivos:" when the trimmed motives are longer than 2
// characters) follows, then " - " and the description of each non-blank
// 2-character motive at positions 1, 3, 5, 7 and 9 that TBOCORRENCIA_REJEITADA
// describes:
//   ("3", "0102") -> "ENTRADA REJEITADA - Motivos: - <motive 1> - <motive 2>"
// On a failure (the database, or a code or motive that is not a number) the
// text built so far is returned and *falha, when given, gets the error's
// text for the caller to show once its own work allows a box; without a
// failure *falha is emptied.
QString BprDescricaoOcorrencia(Conexao &conexao, const QString &codigo, const QString &motivos, QString *falha = nullptr);

// The bank occurrences after which a sent title is not registered at the
// bank: none (0) and the rejection of its entry (3); an undo can still take
// it back. Every other one holds it registered (ocorrenciaProtegida).
const QList<int> &codigosOcorrenciaDesfaziveis();
bool ocorrenciaProtegida(qint64 codigo);

// The carteiras the return's apply gives a title the bank collected without
// registration (species 8059, CCB, and 8058, CSB). Which answer of the bank
// answers which item a remittance carried is respostasbanco.h.
constexpr int CarteiraSemRegistroCcb = 12;
constexpr int CarteiraSemRegistroCsb = 13;

// The bank's answers that tell a title paid: a settlement, whole, partial,
// at the notary's or after a write-off (06, 07, 15, 17).
const QList<int> &codigosOcorrenciaPagamento();

// The SQL condition of a title (the table's name in the statement: `t`)
// the bank collected without registration (carteira 12 or 13) and was paid
// for, that "Banco já tem" recorded as the bank's answer shows it: held as
// not sent (numero_registro 0, no remittance carried it) with the date of
// that answer as its registration date. It is no candidate of a remittance
// any more, and a run never sends it.
QString sqlCobradoSemRegistro(const QString &t);
// The same title as the lists show it paid: held as not sent, from the
// apply of the bank's answer of payment on, whatever answer the bank gave
// after it (a tariff debit, 28, say): one of codigosOcorrenciaPagamento
// among the answers the title keeps (TBTITULO_RESPOSTA, found by the index
// of the beneficiary and the value of the nosso número, or its last
// occurrence), and once "Banco já tem" recorded it (sqlCobradoSemRegistro).
// The title list shows it as paid (textoCobradoSemRegistro), with no edit
// offered; the remittance list marks it by its payment
// (sqlRespostaDoNaoEnviado), and a run sends it only on the user's word to
// the question that names it so.
QString sqlPagoSemRegistro(const QString &t);
// The SQL expression of the answer of the bank the lists and the run name
// for a title held as not sent, "cc dd/mm/yyyy" (as
// respostas::sqlRespostaDoTitulo gives it): of a title of carteira 12 or 13
// that holds an answer of payment, that payment (the latest by its date,
// then the last kept), whatever answer came after it; of any other, its
// last answer (respostas::sqlRespostaDoTitulo: empty when none, or when it
// is one an undo can still take back).
QString sqlRespostaDoNaoEnviado(const QString &t);
// How the lists name such a title, with the text of its payment
// ("LIQUIDAÇÃO em 14/03/2024", respostas::textoResposta): "O banco já cobrou
// este título: LIQUIDAÇÃO em 14/03/2024"; the sentence alone when there is
// no answer's text.
QString textoCobradoSemRegistro(const QString &textoResposta);
// Whether a text so begins (a list's mark of such a title).
bool textoDeCobradoSemRegistro(const QString &texto);

// The most days after today that an answer of the bank may be dated: the
// bank dates its answers on its own clock, which may run ahead of the
// workstation's, but an answer dated further on is a bad date (31/12/99 is
// 2099): a title that kept it would refuse every later answer for years.
// The return's reading refuses such a record, and the upgrade keeps such a
// stored date as none.
inline constexpr int DiasDepoisDeHoje = 5;

// One bank occurrence, as the lists that filter by occurrence offer it.
struct ItemOcorrencia {
    qint64 codigo = 0;
    QString descricao;
};

// The bank occurrences of TBOCORRENCIA, by description.
QList<ItemOcorrencia> listarOcorrencias(Conexao &conexao);

} // namespace fx
