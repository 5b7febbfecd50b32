#pragma once

#include <QStringList>
#include <QStringView>

#include <functional>

namespace fx {

// The lines a multi-line box `largura` characters wide shows for a text, in
// the fixed-pitch font the message boxes use. The message screens, the
// printed message list and the remittance writer all count and read lines
// through this one function, so the line limits checked on screen, the
// printed lines and the message records of the remittance always agree.
//
// - Every line break of the text (CR LF, or a lone CR or LF) ends a line; an
//   empty line of the text stays an empty line, and a text that ends with a
//   line break has an empty last line.
// - A longer line is cut into lines of at most `largura` characters. A line
//   is broken after the last blank that still fits, the blank staying at the
//   end of the line. When the character just past the width is a blank, the
//   line is full as it is and the blanks that follow it hang at its end, as
//   in the box: they are dropped and the next line starts with the next word.
// - A word longer than the width is cut at the width.
// - The empty text is one empty line. A width of 0 or less wraps nothing:
//   only the text's own line breaks count.
// Tabs count as one character, like any other. Characters are counted as
// such, not as UTF-16 units: one outside the Basic Multilingual Plane (an
// emoji) counts as one and is never cut across two lines; a stray half of a
// surrogate pair counts as one on its own.
QStringList QuebraLinhas(QStringView texto, int largura);

// The same lines handed to `linha` one by one, in order, as views into
// `texto`: for counting or copying them out without a list of copies.
void PercorreLinhas(QStringView texto, int largura, const std::function<void(QStringView)> &linha);

} // namespace fx
