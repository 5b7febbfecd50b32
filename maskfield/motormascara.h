#pragma once

// The mask engine of the masked-edit control, apart from the widget so that
// its rules are plain functions of the mask and the content.
//
// A mask is a template: "#" is an input position that takes one digit 0-9;
// every other character is a literal shown as it is ("##/##/####" shows
// "__/__/____" when empty). The shown text (Text) is the template with the
// typed characters at their input positions and the prompt character at the
// empty ones; ClipText is the typed characters alone, in input order. Without
// a mask the field is free text limited by MaxLength, and Text and ClipText
// are the same.
//
// Positions (caret, selection) are counted in the shown text.

#include <QChar>
#include <QList>
#include <QString>

namespace fx {

// Whether copy and cut carry the mask's literals.
enum class ModoClip { IncluiLiterais = 0, ExcluiLiterais = 1 };

class MotorMascara {
public:
    static constexpr int MaxLengthPadrao = 64;
    static constexpr QChar PromptPadrao = u'_';

    // Number and texts of the errors of a write the mask does not take (the
    // number the old runtime gave an invalid property value).
    static constexpr int ErroValorInvalido = 380;
    static QString textoErroText();
    static QString textoErroClipText();
    static QString textoErroPromptChar();

    MotorMascara() = default;

    // Replaces the mask and empties the field to its template; MaxLength
    // becomes the template's length. The empty mask removes the mask and
    // empties the text, MaxLength staying as it was.
    void definirMascara(const QString &mascara);
    const QString &mascara() const { return m_mascara; }
    bool temMascara() const { return !m_mascara.isEmpty(); }

    QChar prompt() const { return m_prompt; }
    // A character an input position takes (a digit) cannot be the prompt:
    // an empty position would read as typed. fx::Erro(ErroValorInvalido)
    // then, and the prompt stays as it was.
    void definirPrompt(QChar prompt);

    // With a mask the limit is the template's length and a write is ignored.
    // Without one a shorter limit cuts the text; true when it did.
    int maxLength() const { return m_maxLength; }
    bool definirMaxLength(int n);

    QString texto() const;    // Text
    QString clipText() const; // ClipText
    int tamanho() const;      // length of texto()

    // Input positions of the template.
    bool entrada(int i) const { return i >= 0 && i < m_mascara.size() && m_mascara.at(i) == u'#'; }
    int quantidadeEntradas() const;
    // Whether the input position i takes c.
    bool aceita(int i, QChar c) const;

    // --- writes from code; fx::Erro(ErroValorInvalido) when refused, and then
    // nothing changes ------------------------------------------------------
    // "" clears every input position. Otherwise the text must fit the template
    // position by position: the literals as they are, a digit or the prompt
    // at each input position; a shorter text leaves the positions after it
    // empty. Without a mask: the text, cut to MaxLength.
    void escreverTexto(const QString &texto);
    // Places the characters into the input positions in order, cut to their
    // number; the positions after them are emptied. "" clears every input
    // position. Without a mask: the text, cut to MaxLength.
    void escreverClipText(const QString &texto);

    // --- editing, as the keyboard and the clipboard do it -----------------
    // `cursor` is the caret; a selection is [selInicio, selInicio + selTamanho).
    // Positions outside the shown text are brought inside it first (a
    // selection is cut to the text), so any value is safe.
    struct Edicao {
        bool alterou = false;  // the content changed: not raised when the
                               // edit put back what was there
        int cursor = 0;        // where the caret goes
        bool recusado = false; // a typed character no position took (nor
                               // a literal it stepped over), or a paste of
                               // which any character was dropped so
    };
    // One typed character: the selected input positions are cleared, the
    // character goes to the first input position at or after the caret (or
    // the selection's start) and the caret moves past it and past the literals
    // that follow. A character that position does not take is dropped (typing
    // the literal under the caret steps over it).
    Edicao digitar(QChar c, int cursor, int selInicio, int selTamanho);
    // Backspace: clears the selected input positions, or else the input
    // position before the caret.
    Edicao apagarAnterior(int cursor, int selInicio, int selTamanho);
    // Delete: clears the selected input positions, or else the input position
    // at the caret (the first one after it when the caret is on a literal),
    // the caret moving past it.
    Edicao apagar(int cursor, int selInicio, int selTamanho);
    // Paste: the selection is cleared, then each character is typed in turn;
    // the characters no position takes are dropped, and then `recusado` is
    // raised (a literal of the mask, where the value's text has it, is no
    // character lost, whether the caret had passed it already or stepped
    // over it). A text of which
    // no character goes into an input position changes nothing, the selected
    // positions included; the empty text clears the selection.
    Edicao colar(const QString &texto, int cursor, int selInicio, int selTamanho);

    // Where a click leaves the caret, `posicao` being where it fell. Among the
    // typed characters (left of the last input position that holds one, with
    // literals and empty positions before it) it stays; in an empty field, or
    // right of the last typed character, it goes to the first input position
    // after that character, or to the field's first empty position when none
    // follows it. A full field, or no mask, keeps it where it fell.
    int cursorDoClique(int posicao) const;
    // Whether `posicao` lies right of the last typed character of a field with
    // an empty input position (on an empty position, a literal among them, or
    // past the end): where a click leaves the caret at the first empty
    // position. A double-click there, or a drag that selects from there on,
    // takes nothing to type over and does the same. False without a mask.
    bool depoisDoDigitado(int posicao) const;

    // The text copy and cut put on the clipboard for a selection of the shown
    // text: as shown, or only the typed characters.
    QString trecho(int inicio, int tamanho, ModoClip modo) const;

    // Without a mask: takes the text as the free-text box holds it.
    void definirLivre(const QString &texto) { m_livre = texto; }

private:
    // The caret and the selection brought inside the shown text.
    struct Posicao {
        int cursor;
        int selInicio;
        int selTamanho;
    };
    Posicao normalizar(int cursor, int selInicio, int selTamanho) const;
    Edicao digitarEm(QChar c, const Posicao &p);
    bool limparFaixa(int inicio, int tamanho);
    int proximaEntrada(int desde) const;
    int entradaAnterior(int antes) const;
    int pularLiterais(int desde) const;
    // The last input position that holds a typed character; -1 when none does.
    int ultimaDigitada() const;

    QString m_mascara;
    QChar m_prompt = PromptPadrao;
    int m_maxLength = MaxLengthPadrao;
    QList<QChar> m_valores; // per template position; a null QChar is empty
    QString m_livre;        // the text when there is no mask
};

} // namespace fx
