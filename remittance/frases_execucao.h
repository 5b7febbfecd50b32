#pragma once

// What the remittance run (remessa.h) tells its user of its own work: its
// refusals before anything is written or marked, a mark it could not write,
// its progress and its result. The run decides and hands over the facts;
// the sentences are made here. What it tells of the files of earlier runs,
// and of its own file when it could not take its name, is in frases.h.

#include "remittance/candidato.h"
#include "remittance/telas_dados.h"

#include <QList>
#include <QString>

namespace fx::remittance {

// A row sent on the user's word that a remittance a restore took back
// carried too, with those remittances: the bank may get it twice, from
// that remittance's file and from the run's.
struct LevadoAntes {
    CandidatoRemessa candidato;
    QList<RemessaRetomada> retomadas;
};

// The run's refusals before anything is written or marked: no row ticked;
// rows that would make more records than a file can number (`maximo`); a
// chosen file the run may not write over, `porque` saying whose it is; the
// remittance folder that could not be made or read (`causa`: the system's
// sentence); the chosen name, free when the user chose it, that the file of
// remittance `numero` of `data`, recorded before, has just taken; the
// beneficiary not registered, or with a character the bank does not take.
QString textoSemItens();
QString textoLimiteDeRegistros(qint64 maximo);
QString textoNomeRecusado(const QString &porque);
QString textoPastaNaoCriada(const QString &pasta, const QString &causa);
QString textoPastaIlegivel(const QString &pasta, const QString &causa);
QString textoNomeDeOutraRemessa(const QString &caminho, qint64 numero, const QString &data);
QString textoCedenteNaoCadastrado(const QString &codCedente);
QString textoCaractereDoCedente(const QString &codCedente, const QString &caractere);

// The refusal of ticked rows that the list did not mark in "Atenção" and
// that are so marked now (an answer of the bank or a restore came after the
// list was searched), each with its mark in `atencao`. `retomado`: one of
// them is marked for a remittance a restore took back, and each is listed
// with its mark; otherwise they are named only.
QString textoMarcadosDepoisDaPesquisa(const QList<CandidatoRemessa> &recusados, bool retomado);

// The marks of the run, each of which must find its rows: the log rows of
// the titles, their registration, what the run carried of them, a request's
// sending, what the run carried of it, and the beneficiary's last
// remittance. `chave`: the first title of the batch, the request's key or
// the beneficiary's code.
enum class MarcaDaRemessa { EnvioDosTitulos, Titulos, TitulosLevados, EnvioDoPedido, PedidoLevado, Cedente };
QString textoMarcaNaoGravada(MarcaDaRemessa marca, const QString &chave);

// The status bar's progress text for the row at `posicao` of `total`.
QString textoProgresso(int posicao, int total);

// What the status bar says of the file written at `caminho`: written,
// written while the disk did not confirm its name, or ready to transmit.
enum class EstadoDoArquivo { Gerado, SemConfirmacaoDoDisco, Pronto };
QString textoStatus(const QString &caminho, EstadoDoArquivo estado);

// The success of a run whose file is ready to transmit (a branch
// workstation's test file is only said to be written). `levadosAntes`: the
// run carried rows that a remittance a restore took back carried too, and
// whether to transmit the file at all is what its result tells first
// (textoDoResultado): the file is only said to be written, never sent to be
// transmitted against that.
QString textoDaRemessaPronta(const QString &caminho, bool agencia, bool levadosAntes);

// The message of a run's success: `principal` (the file ready, or why it
// may not be told so), the rows the user left out for their mark
// (`deixados`), and the rows sent on the user's word that a remittance a
// restore took back carried too (`levados`, of the run's `itens` rows).
// With such rows the message begins with what to do: transmit only one of
// the two files; where every row of the run is such a row, not to transmit
// it at all once the earlier file was transmitted, and to undo it, with
// nothing to generate again.
QString textoDoResultado(const QString &principal, const QList<CandidatoRemessa> &deixados, const QList<LevadoAntes> &levados,
                         qsizetype itens);

} // namespace fx::remittance
