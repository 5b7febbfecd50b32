#pragma once

// The alert colour of the fields, kept in cor.ini in the data folder:
//   [alertacampos]
//   cor=255
// as a decimal Windows colour number 0x00BBGGRR (255 is red).

#include <QString>

#include <cstdint>

namespace fx {

// <data folder>/cor.ini
QString arquivoCor();

// Reads the colour into gvCorAlerta and returns it. A missing file or key,
// a blank value, or one that is not a whole number from 0 to 16777215 (the
// largest 0x00BBGGRR) gives 255. Never fails: a file that is there and
// cannot be read (a link, a FIFO or a device in its place, one past the
// bound of the program's files, one without permission) gives 255 too, and
// `recusa`, when given, gets the reason in Portuguese, naming the file, for
// the caller to tell (empty when the file was read or is missing).
std::uint32_t BprLeCorAlerta(QString *recusa = nullptr);

// Stores a colour for the next start (the colour menu, which then reads it
// back with BprLeCorAlerta); the byte above blue, which a Windows colour
// leaves 0, is dropped. Only this key of the file changes. A file that
// cannot be written raises fx::Erro.
void gravarCorAlerta(std::uint32_t cor);

// The Windows colour number of red, green and blue parts (0-255 each), and
// back.
constexpr std::uint32_t corDeRgb(int vermelho, int verde, int azul)
{
    return std::uint32_t(vermelho & 0xFF) | (std::uint32_t(verde & 0xFF) << 8) | (std::uint32_t(azul & 0xFF) << 16);
}
constexpr int vermelhoDe(std::uint32_t cor) { return int(cor & 0xFF); }
constexpr int verdeDe(std::uint32_t cor) { return int((cor >> 8) & 0xFF); }
constexpr int azulDe(std::uint32_t cor) { return int((cor >> 16) & 0xFF); }

} // namespace fx
