#pragma once

// The bounds the reading holds a return file to, which its refusals name.

#include "core/procedimentos/ocorrencias.h"

#include <QtGlobal>

namespace fx::retorno {

// A first line longer than this is no return header.
inline constexpr int LimiteCabecalho = 500;
// No line after the header is longer than this in a return file.
inline constexpr int LimiteLinha = 500;
// The most lines a return file may hold after its header.
inline constexpr int LimiteRegistros = 200000;
// The most days after the day the file is read that a record may be dated
// (core/procedimentos/ocorrencias.h, which the upgrade shares).
using fx::DiasDepoisDeHoje;

// The most bytes a file read with `limiteLinhas` lines after its header may
// hold: its header and its lines, each at its longest, with CR LF. A larger
// file is refused when it is opened, before a line is read.
constexpr qint64 limiteBytesRetorno(qint64 limiteLinhas)
{
    return qint64(LimiteCabecalho + 2) + limiteLinhas * qint64(LimiteLinha + 2);
}

} // namespace fx::retorno
