#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

#include <optional>

namespace fx::Cp1252 {

// Every text file the program exchanges (with the bank, the old version and
// its own configuration) is in the Windows "ANSI" code page 1252. Qt 6 has no
// codec for it, so this is ours.
//
// The five bytes the code page leaves undefined (0x81, 0x8D, 0x8F, 0x90,
// 0x9D) read as the control characters with the same number, so any file
// read and written back keeps its bytes.

// Number of the fx::Erro raised when a text holds a character the code page
// cannot carry (the number the old runtime gave an invalid argument).
inline constexpr int CaractereRecusado = 5;

// Bytes to text; never fails, every byte has its character.
QString decodificar(QByteArrayView bytes);

// The byte of one character, or nothing when the code page has no byte for it.
std::optional<char> byteDe(char32_t caractere) noexcept;

// Position (in UTF-16 units) of the first character that has no byte, or -1.
qsizetype primeiroNaoRepresentavel(QStringView texto) noexcept;
bool representavel(QStringView texto) noexcept;

// Text to bytes, refusing: nothing when some character has no byte (then
// *posicaoRecusada, when given, holds its position).
std::optional<QByteArray> codificar(QStringView texto, qsizetype *posicaoRecusada = nullptr);
// The same, appending to `bytes` (a file's buffer): false, with `bytes` as it
// was, when some character has no byte.
bool acrescentarCodificado(QStringView texto, QByteArray &bytes, qsizetype *posicaoRecusada = nullptr);

// Text to bytes, writing "?" for each character that has no byte (one "?"
// per character, also for those outside the basic plane). For the log,
// where a line must go out whatever it holds.
QByteArray codificarComInterrogacao(QStringView texto);

// The text in upper case as the code page has it: a character turns into
// its upper-case form only when both are characters of the code page ("é"
// into "É", "ÿ" into "Ÿ", "š" into "Š"); one whose upper-case form the code
// page lacks ("µ", "ß", "ƒ") stays as it is, and so does every character
// outside the code page. The text keeps its length, so a field cut at its
// width cuts the same characters before and after.
QString maiusculas(QStringView texto);

} // namespace fx::Cp1252
