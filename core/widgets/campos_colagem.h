#pragma once

// Pasted and dropped text is typed, not inserted: each character reaches the
// box's key rule as the key that types it would, so that a paste can bring in
// nothing the keyboard could not (a lower-case letter into an upper-case
// field, an accent, a quote). A middle-button click pastes the window
// system's selection the same way as the paste key pastes the clipboard.
//
// Header only, so that the masked-edit library can share it without linking
// the widget library.

#include "core/arquivos/cp1252.h"
#include "core/widgets/campos_teclas.h"

#include <QAction>
#include <QClipboard>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QList>
#include <QMenu>
#include <QString>
#include <QStringView>

#include <optional>
#include <utility>

namespace fx::colagem {

// Calls `tecla(codigo)` for each character of `texto`, in order, with the key
// code typing it gives (core/widgets/campos_teclas.h): its ANSI code; a line
// break (CR LF, a lone CR or a lone LF) is one Enter (13); a tab is Tab (9).
// Characters no key of the code page types are skipped, as a key press of
// them is dropped: the other control characters, among them the five the code
// page leaves undefined (U+0081, U+008D, U+008F, U+0090, U+009D, which would
// reach the bank's files as those bytes), silently; a character outside the
// code page after a call of `foraDaPagina()`, since its key is refused aloud
// where a box beeps.
template <class F, class G>
void paraCadaTecla(QStringView texto, F &&tecla, G &&foraDaPagina)
{
    for (qsizetype i = 0; i < texto.size(); ++i) {
        char32_t c = texto[i].unicode();
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate()) {
            c = QChar::surrogateToUcs4(texto[i], texto[i + 1]);
            ++i;
        }
        if (c == u'\r' || c == u'\n') {
            if (c == u'\r' && i + 1 < texto.size() && texto[i + 1] == u'\n')
                ++i;
            tecla(teclas::Enter);
            continue;
        }
        if (c == u'\t') {
            tecla(teclas::Tab);
            continue;
        }
        if (c < 32 || (c >= 127 && c < 0xA0))
            continue;
        const std::optional<char> byte = Cp1252::byteDe(c);
        if (byte)
            tecla(static_cast<int>(static_cast<unsigned char>(*byte)));
        else
            foraDaPagina();
    }
}

template <class F>
void paraCadaTecla(QStringView texto, F &&tecla)
{
    paraCadaTecla(texto, std::forward<F>(tecla), [] {});
}

// The text of a key event that carries more than one character (an input
// method or a compose sequence may send a whole word as one key), which is
// typed as that many keys; nullopt for a key of one character or none, and
// for a shortcut, which types nothing.
inline std::optional<QString> textoDeVariasTeclas(const QKeyEvent *e)
{
    const QString texto = e->text();
    if (texto.size() < 2 || teclas::teclaDeAtalho(e))
        return std::nullopt;
    if (texto.size() == 2 && texto.at(0).isHighSurrogate() && texto.at(1).isLowSurrogate())
        return std::nullopt; // one character beyond the basic plane
    return texto;
}

// On a platform without a selection (the offscreen one the tests run on), the
// text set here stands for it while it is set: the tests' way to drive a
// middle-button paste.
inline std::optional<QString> &selecaoDeTeste()
{
    static std::optional<QString> texto;
    return texto;
}

// The text a paste takes: the clipboard's (QClipboard::Clipboard) or the
// window system's selection (QClipboard::Selection, the text last selected
// anywhere on the screen, which a middle-button click pastes). nullopt when
// there is none to take: no clipboard, or a platform without a selection
// (Windows), where a middle-button click pastes nothing.
inline std::optional<QString> textoParaColar(QClipboard::Mode modo)
{
    const QClipboard *cb = QGuiApplication::clipboard();
    if (modo == QClipboard::Selection && !(cb && cb->supportsSelection()))
        return selecaoDeTeste();
    if (!cb)
        return std::nullopt;
    return cb->text(modo);
}

// The paste action of a box's standard context menu (a line edit's, a text
// edit's), found by its name or, where Qt gives it none, by its caption in
// the language in force; nullptr when the menu has none.
inline QAction *acaoColar(QMenu *menu)
{
    if (!menu)
        return nullptr;
    const QList<QAction *> acoes = menu->actions();
    for (QAction *a : acoes) {
        if (a->objectName() == QLatin1String("edit-paste"))
            return a;
    }
    const QString legendas[] = {QCoreApplication::translate("QLineEdit", "&Paste"),
                                QCoreApplication::translate("QWidgetTextControl", "&Paste")};
    for (QAction *a : acoes) {
        const QString legenda = a->text().section(u'\t', 0, 0);
        for (const QString &l : legendas) {
            if (!l.isEmpty() && legenda == l)
                return a;
        }
    }
    return nullptr;
}

// Points the menu's paste action at `colar` (called in `contexto`, the box)
// instead of the box's own paste. False when the menu has no paste action.
template <class F>
bool desviarColar(QMenu *menu, const QObject *contexto, F &&colar)
{
    QAction *acao = acaoColar(menu);
    if (!acao)
        return false;
    QObject::disconnect(acao, &QAction::triggered, nullptr, nullptr);
    QObject::connect(acao, &QAction::triggered, contexto, std::forward<F>(colar));
    return true;
}

} // namespace fx::colagem
