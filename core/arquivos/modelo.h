#pragma once

// The title model file modelo.fxt in the data folder: the defaults the
// defaults editor saves for new titles, in one section "[DADOSPADRAO]", one
// key a line. A message of several lines is kept on one line with "¨¨¨" in
// place of each line break.

#include <QString>

namespace fx {

// <data folder>/modelo.fxt
QString arquivoModelo();

inline const QString SecaoDadosPadrao = QStringLiteral("DADOSPADRAO");
// The marker that stands for a line break inside a stored message.
inline const QString MarcaQuebraLinhaModelo = QStringLiteral("¨¨¨");

// The value of a key of the section, as stored: key and section found
// without regard to case, the value trimmed and whole, however long;
// "" for a missing file, section or key. Writes nothing. A file that is
// there and cannot be read (a link, a FIFO or a device in its place, one
// past the bound of the program's files, one without permission) raises
// fx::Erro naming it, for the screen that loads the model to tell.
QString BprLeDadosPadrao(const QString &chave);

// A stored message with its line breaks back: every "¨¨¨" becomes CR LF.
QString decodificarQuebrasModelo(const QString &valor);
// A message made fit for one line of the file: every line break (CR LF, or
// a lone LF or CR as a text box gives them) becomes "¨¨¨".
QString codificarQuebrasModelo(const QString &mensagem);

// A message key read with its line breaks back.
QString BprLeMensagemPadrao(const QString &chave);

} // namespace fx
