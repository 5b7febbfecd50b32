#pragma once

// The title model file modelo.fxt in the data folder: the defaults the
// defaults editor saves for new titles, in one section "[DADOSPADRAO]", one
// key a line. A message of several lines is kept on one line with "¨¨¨" in
// place of each line break.

#include "core/arquivos/ini.h"

#include <QString>

namespace fx {

// <data folder>/modelo.fxt
QString arquivoModelo();

inline const QString SecaoDadosPadrao = QStringLiteral("DADOSPADRAO");
// The marker that stands for a line break inside a stored message.
inline const QString MarcaQuebraLinhaModelo = QStringLiteral("¨¨¨");

// The section read once, for a screen that loads many of its keys (the
// entry screen and the defaults editor ask for some eighty): each key's
// value is the one BprLeDadosPadrao gives.
class ModeloLido {
public:
    QString valor(const QString &chave) const { return m_secao.valor(chave); }
    // The value with its line breaks back, as BprLeMensagemPadrao gives it.
    QString mensagem(const QString &chave) const;

private:
    friend ModeloLido lerModelo();
    Ini::Secao m_secao;
};

// Reads modelo.fxt once. A missing file, or one without the section, reads
// as every key empty; one that is there and cannot be read raises fx::Erro,
// as BprLeDadosPadrao does.
ModeloLido lerModelo();

// The value of a key of the section, as stored: key and section found
// without regard to case, the value trimmed and whole, however long;
// "" for a missing file, section or key. Writes nothing. A file that is
// there and cannot be read (a link, a FIFO or a device in its place, one
// past the bound of the program's files, one without permission) raises
// fx::Erro naming it, for the screen that loads the model to tell. Reads
// the file whole for one key: a loader of many keys takes lerModelo().
QString BprLeDadosPadrao(const QString &chave);

// A stored message with its line breaks back: every "¨¨¨" becomes CR LF.
QString decodificarQuebrasModelo(const QString &valor);
// A message made fit for one line of the file: every line break (CR LF, or
// a lone LF or CR as a text box gives them) becomes "¨¨¨".
QString codificarQuebrasModelo(const QString &mensagem);

// A message key read with its line breaks back.
QString BprLeMensagemPadrao(const QString &chave);

} // namespace fx
