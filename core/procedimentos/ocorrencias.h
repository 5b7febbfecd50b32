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
// registration (species 8059, CCB, and 8058, CSB): no remittance carries
// such a title, so its answers never say it was sent.
constexpr int CarteiraSemRegistroCcb = 12;
constexpr int CarteiraSemRegistroCsb = 13;

// The occurrences of a title that answer an instruction (an abatement, a
// due date, a "seu número", the payer's data changed, a protest, the
// write-off by instruction...): the bank's answers to alteration and
// write-off requests. The return's apply keeps each one a title receives
// (TBTITULO_RESPOSTA), and a request of a remittance stays sent while the
// bank can have answered it so.
const QList<int> &codigosOcorrenciaRetemPedido();
bool ocorrenciaRetemPedido(qint64 codigo);

// The most days after today that an answer of the bank may be dated: the
// bank dates its answers on its own clock, which may run ahead of the
// workstation's, but an answer dated further on is a bad date (31/12/99 is
// 2099): a title that kept it would refuse every later answer for years.
// The return's reading refuses such a record, and the upgrade keeps such a
// stored date as none.
inline constexpr int DiasDepoisDeHoje = 5;

// The bank's answers to a title's entry: confirmed (2) or refused (3). Of
// the answers of one day, these come first in a title's life.
bool ocorrenciaDeEntrada(qint64 codigo);

// One bank occurrence, as the lists that filter by occurrence offer it.
struct ItemOcorrencia {
    qint64 codigo = 0;
    QString descricao;
};

// The bank occurrences of TBOCORRENCIA, by description.
QList<ItemOcorrencia> listarOcorrencias(Conexao &conexao);

} // namespace fx
