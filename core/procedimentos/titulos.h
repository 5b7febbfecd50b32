#pragma once

// Writes on a title's satellite rows, shared by the title and request
// screens, and the stamp-checked write over a loaded title. Each runs on
// the connection it is given, inside the caller's transaction when one is
// open. None shows anything: a failure goes back to the caller, which rolls
// its command back and then tells the user (a box inside an open
// transaction would hold the database locked while the user reads it).
// Database failures raise fx::Erro.

#include "core/dados/concorrencia.h"

#include <QString>
#include <QVariantList>

namespace fx {

// A title as a screen loaded it, for a write that must reach that title and
// no other: its key, the beneficiary and nosso número it was made with, and
// its stamp. The key and stamp alone do not name it for good: deleting the
// newest title frees its code for the next new one (the greatest + 1),
// whose stamp, written within the same second, is the deleted one's. The
// beneficiary's numbering never hands the same nosso número out again, so
// that new title differs there (or in its beneficiary); only a title whose
// number was typed by hand as the deleted one's, made in the second the
// deleted one was last written, is taken for it.
struct TituloCarregado {
    qint64 codTitulo = 0;
    QString codCedente;     // as stored
    QString nossoNumero;    // its digits; compared by value, as every search compares it
    QString ultAtualizacao; // as stored
};

// Runs `comando`, an "UPDATE TBTITULO SET ..." or a "DELETE FROM TBTITULO"
// without a WHERE of its own, with `valores` for its own parameters, over
// the title loaded and no other, and only while it is unsent
// (numero_registro = 0) and still has the stamp loaded
// (fx::ConcorrenciaUltAtualizacao, inside the caller's transaction). A title
// under the key that is not the one loaded (made since under the freed key)
// or not as loaded is AlteradoPorOutro; no title under the key, Excluido.
EscritaConcorrente escreverTituloCarregado(Conexao &conexao, const QString &comando, const QVariantList &valores,
                                           const TituloCarregado &titulo);

// True when `tabela` (TBTITULO, or TBTITULO_EXCLUIDO for a cleaned-up title)
// still holds the title loaded under its key: the same beneficiary, nosso
// número (by value) and stamp (as stored), sent or not. A caller that moves
// the title afterwards asks inside its own transaction, so the answer holds
// until its commit.
[[nodiscard]] bool tituloComoCarregado(Conexao &conexao, const TituloCarregado &titulo,
                                       const QString &tabela = QStringLiteral("TBTITULO"));

// Moves the beneficiary's last nosso número forward to the given one. It
// never moves back: when the stored number is already as high, it stays
// (a number the user typed below it must not make the next titles reuse
// numbers already issued). A number that moves restamps the beneficiary
// with the stamp that follows its own (core/dados/concorrencia.h). False when
// no beneficiary has that code.
[[nodiscard]] bool BprAtualizaUltimoNossoNumero(Conexao &conexao, const QString &codCedente, const QString &nossoNumero);

// One changed field of a request: the request key, the field code and its
// content (stored as given, untrimmed), stamped with the current moment.
// False when the row was not written; a refused row (the field already
// recorded for the request, a key that is not a number) raises fx::Erro.
[[nodiscard]] bool BprIncluiCampoAlterado(Conexao &conexao, const QString &codAlteracao, const QString &codCampo,
                                          const QString &conteudo);
// What the request screens show when a changed field could not be written.
QString mensagemErroIncluirCampo(const QString &codCampo);

// Every changed field of a request; how many were deleted (none is no
// error). A key that is not a whole number raises fx::Erro.
qint64 BprExcluiCamposAlterados(Conexao &conexao, const QString &codAlteracao);

// Every instruction, and every message, of a title; how many were deleted.
// A key that is not a whole number raises fx::Erro.
qint64 BprExcluiInstrucoesTitulo(Conexao &conexao, const QString &codTitulo);
qint64 BprExcluiMensagensTitulo(Conexao &conexao, const QString &codTitulo);

// Deletes a title with everything hanging from it: the beneficiary's titles
// of that nosso número (compared by value, so "123" finds "00000123") with
// their instructions and messages, and the requests of that beneficiary and
// nosso número with their changed fields. All or nothing, in its own
// transaction or joined to the caller's. True when deleted; false when the
// beneficiary has no title of that nosso número (nothing changed, a caller's
// transaction goes on unharmed). A failure of the database, or a step that
// deleted nothing, undoes it all (and condemns the caller's transaction) and
// raises fx::Erro: the caller tells the user, which "no such title" is not.
[[nodiscard]] bool BprExcluiTituloCompleto(Conexao &conexao, const QString &codCedente, const QString &nossoNumero);

} // namespace fx
