/*
 * Keeps a masked field's value apart from what is shown. With a mask, m_valores holds one slot per
 * template character, null where an input position is still empty; without one, the value is the
 * free string m_livre, cut to m_maxLength. Writes from code build a new slot list and assign it
 * only after every character checks, so an Erro leaves the value as it was. Each edit first clamps
 * caret and selection through normalizar, then returns an Edicao: whether the value changed, the
 * new caret, and whether a character was refused.
 */
#include "maskfield/motormascara.h"

#include "core/erro.h"

#include <algorithm>

namespace fx {

QString MotorMascara::textoErroText() { return QStringLiteral("Valor digitado no campo Text inválido para a Máscara."); }

QString MotorMascara::textoErroClipText() { return QStringLiteral("Valor digitado no campo ClipText inválido para a Máscara."); }

QString MotorMascara::textoErroPromptChar() { return QStringLiteral("Valor inválido para a propriedade PromptChar."); }

void MotorMascara::definirPrompt(QChar prompt)
{
    // A digit is what an input position takes, and escreverTexto reads the prompt at an input
    // position as empty, so a digit prompt would make a typed digit look like an empty slot.
    if (prompt >= u'0' && prompt <= u'9')
        throw Erro(ErroValorInvalido, textoErroPromptChar());
    m_prompt = prompt;
}

void MotorMascara::definirMascara(const QString &mascara)
{
    m_mascara = mascara;
    // A new template empties every slot and keeps the list the template's length; with "" the
    // earlier limit stays as the free-text MaxLength.
    m_valores = QList<QChar>(mascara.size(), QChar());
    m_livre.clear();
    if (!mascara.isEmpty())
        m_maxLength = static_cast<int>(mascara.size());
}

bool MotorMascara::definirMaxLength(int n)
{
    // The result tells the caller whether the text was cut, so that it can raise Change; with a
    // mask the write is ignored.
    if (temMascara())
        return false;
    m_maxLength = std::max(0, n);
    if (m_livre.size() > m_maxLength) {
        m_livre.truncate(m_maxLength);
        return true;
    }
    return false;
}

QString MotorMascara::texto() const
{
    if (!temMascara())
        return m_livre;
    // For example, with Cep, '_' as prompt and 1, 2, 3 typed, this gives "123__-___".
    QString t = m_mascara;
    for (int i = 0; i < t.size(); ++i) {
        if (entrada(i))
            t[i] = m_valores.at(i).isNull() ? m_prompt : m_valores.at(i);
    }
    return t;
}

QString MotorMascara::clipText() const
{
    if (!temMascara())
        return m_livre;
    // Only typed digits, in template order: "12/05/____" gives "1205".
    QString t;
    for (int i = 0; i < m_mascara.size(); ++i) {
        if (entrada(i) && !m_valores.at(i).isNull())
            t.append(m_valores.at(i));
    }
    return t;
}

int MotorMascara::tamanho() const { return static_cast<int>(temMascara() ? m_mascara.size() : m_livre.size()); }

int MotorMascara::quantidadeEntradas() const { return static_cast<int>(std::count(m_mascara.cbegin(), m_mascara.cend(), u'#')); }

bool MotorMascara::aceita(int i, QChar c) const { return entrada(i) && c >= u'0' && c <= u'9'; }

void MotorMascara::escreverTexto(const QString &texto)
{
    if (!temMascara()) {
        m_livre = texto.left(m_maxLength);
        return;
    }
    // Characters are matched by index: a literal must equal the template's, and the prompt at an
    // input position leaves it empty. A shorter text leaves the rest empty, so "12/0" in Data
    // fills positions 0, 1 and 3.
    if (texto.size() > m_mascara.size())
        throw Erro(ErroValorInvalido, textoErroText());
    QList<QChar> novos(m_mascara.size(), QChar());
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto.at(i);
        if (entrada(i)) {
            if (c == m_prompt)
                continue;
            if (!aceita(i, c))
                throw Erro(ErroValorInvalido, textoErroText());
            novos[i] = c;
        } else if (c != m_mascara.at(i)) {
            throw Erro(ErroValorInvalido, textoErroText());
        }
    }
    m_valores = novos;
}

void MotorMascara::escreverClipText(const QString &texto)
{
    if (!temMascara()) {
        m_livre = texto.left(m_maxLength);
        return;
    }
    QList<QChar> novos(m_mascara.size(), QChar());
    int k = 0;
    // Digits fill the input positions in order, skipping literals. For Cpf, "123" fills the first
    // three. Characters beyond the last input position are dropped, since the loop ends with the
    // template.
    for (int i = 0; i < m_mascara.size() && k < texto.size(); ++i) {
        if (!entrada(i))
            continue;
        const QChar c = texto.at(k++);
        if (!aceita(i, c))
            throw Erro(ErroValorInvalido, textoErroClipText());
        novos[i] = c;
    }
    m_valores = novos;
}

int MotorMascara::proximaEntrada(int desde) const
{
    for (int i = std::max(0, desde); i < m_mascara.size(); ++i) {
        if (entrada(i))
            return i;
    }
    return -1;
}

int MotorMascara::entradaAnterior(int antes) const
{
    // Searches strictly before `antes`, so Backspace just after a literal reaches the digit before
    // it.
    for (int i = std::clamp(antes, 0, static_cast<int>(m_mascara.size())) - 1; i >= 0; --i) {
        if (entrada(i))
            return i;
    }
    return -1;
}

int MotorMascara::pularLiterais(int desde) const
{
    int i = desde;
    // Gives the template's length when only literals remain.
    while (i < m_mascara.size() && !entrada(i))
        ++i;
    return i;
}

MotorMascara::Posicao MotorMascara::normalizar(int cursor, int selInicio, int selTamanho) const
{
    const int n = tamanho();
    Posicao p;
    p.cursor = std::clamp(cursor, 0, n);
    p.selInicio = std::clamp(selInicio, 0, n);
    // The length is cut so that the selection never runs past the end.
    p.selTamanho = std::clamp(selTamanho, 0, n - p.selInicio);
    return p;
}

bool MotorMascara::limparFaixa(int inicio, int tamanho)
{
    // Called with a selection already inside the text.
    bool alterou = false;
    for (int i = inicio; i < inicio + tamanho; ++i) {
        if (entrada(i) && !m_valores.at(i).isNull()) {
            m_valores[i] = QChar();
            alterou = true;
        }
    }
    return alterou;
}

MotorMascara::Edicao MotorMascara::digitarEm(QChar c, const Posicao &p)
{
    const int inicio = p.selTamanho > 0 ? p.selInicio : p.cursor;
    const int alvo = proximaEntrada(inicio);
    if (alvo < 0 || !aceita(alvo, c)) {
        // A refused character that equals the literal under the caret steps over it unrefused: "/"
        // typed before a date's slash moves past it.
        if (p.selTamanho <= 0 && inicio < m_mascara.size() && !entrada(inicio) && m_mascara.at(inicio) == c)
            return {false, inicio + 1};
        return {false, p.cursor, true};
    }
    // A digit typed over the same digit, alone or in a selection of its
    // own, changes nothing: no Change for it.
    const QList<QChar> antes = m_valores;
    // The selection is emptied first, and the digit goes into the first input position at or after
    // its start.
    if (p.selTamanho > 0)
        limparFaixa(p.selInicio, p.selTamanho);
    m_valores[alvo] = c;
    // The caret skips the literals after the digit: '5' typed at position 1 of Data leaves it at
    // 3.
    return {m_valores != antes, pularLiterais(alvo + 1)};
}

MotorMascara::Edicao MotorMascara::digitar(QChar c, int cursor, int selInicio, int selTamanho)
{
    return digitarEm(c, normalizar(cursor, selInicio, selTamanho));
}

MotorMascara::Edicao MotorMascara::apagarAnterior(int cursor, int selInicio, int selTamanho)
{
    const Posicao p = normalizar(cursor, selInicio, selTamanho);
    // A selection clears its input positions and leaves the caret at its start.
    if (p.selTamanho > 0)
        return {limparFaixa(p.selInicio, p.selTamanho), p.selInicio};
    const int alvo = entradaAnterior(p.cursor);
    if (alvo < 0)
        return {false, p.cursor};
    // Clearing an already empty slot reports no change but still moves the caret there.
    const bool alterou = !m_valores.at(alvo).isNull();
    m_valores[alvo] = QChar();
    return {alterou, alvo};
}

MotorMascara::Edicao MotorMascara::apagar(int cursor, int selInicio, int selTamanho)
{
    const Posicao p = normalizar(cursor, selInicio, selTamanho);
    if (p.selTamanho > 0)
        return {limparFaixa(p.selInicio, p.selTamanho), p.selInicio};
    const int alvo = proximaEntrada(p.cursor);
    if (alvo < 0)
        return {false, p.cursor};
    const bool alterou = !m_valores.at(alvo).isNull();
    m_valores[alvo] = QChar();
    // Past the cleared position, so that Delete held down clears forward.
    return {alterou, alvo + 1};
}

MotorMascara::Edicao MotorMascara::colar(const QString &texto, int cursor, int selInicio, int selTamanho)
{
    const Posicao p = normalizar(cursor, selInicio, selTamanho);
    const QList<QChar> antes = m_valores;
    Edicao r;
    r.cursor = p.cursor;
    if (p.selTamanho > 0) {
        limparFaixa(p.selInicio, p.selTamanho);
        r.cursor = p.selInicio;
    }
    // The literals the caret went past by itself, after the last digit (or
    // just before the paste's start), not yet met in the text: pasted there,
    // they are the value's own punctuation ("25/01/2027" into a date), which
    // the field shows already, and no character lost.
    int literal = r.cursor;
    const int n = static_cast<int>(m_mascara.size());
    // Walks back over the literals just before the caret, so that they count as expected
    // punctuation.
    while (literal > 0 && literal <= n && !entrada(literal - 1))
        --literal;
    int fimLiterais = r.cursor;
    bool colocado = false;
    for (const QChar c : texto) {
        const int alvo = proximaEntrada(r.cursor);
        const Edicao e = digitarEm(c, {r.cursor, r.cursor, 0});
        // Placed: literal..fimLiterais now spans the literals the caret skipped after that digit.
        if (alvo >= 0 && e.cursor > alvo) {
            colocado = true;
            literal = alvo + 1;
            fimLiterais = e.cursor;
        } else if (!e.recusado) {
            literal = fimLiterais = e.cursor; // it stepped over the literal under the caret
        } else if (literal < fimLiterais && m_mascara.at(literal) == c) {
            ++literal;
        } else {
            r.recusado = true;
        }
        r.cursor = e.cursor;
    }
    if (!texto.isEmpty() && !colocado) {
        // Nothing of it went into the field: the digits that were selected
        // stay, as after a key the field cannot take.
        m_valores = antes;
        return {false, p.cursor, r.recusado};
    }
    // A paste that rewrites the same digits counts as no change.
    r.alterou = m_valores != antes;
    return r;
}

int MotorMascara::cursorDoClique(int posicao) const
{
    posicao = std::clamp(posicao, 0, tamanho());
    if (!temMascara())
        return posicao;
    const int ultimo = ultimaDigitada();
    // When no digit is typed, ultimaDigitada gives -1 and no position passes this test.
    if (posicao <= ultimo)
        return posicao;
    // Every input position after the last typed character is empty.
    int alvo = proximaEntrada(ultimo + 1);
    for (int i = 0; alvo < 0 && i < ultimo; ++i) {
        if (entrada(i) && m_valores.at(i).isNull())
            alvo = i;
    }
    return alvo < 0 ? posicao : alvo;
}

bool MotorMascara::depoisDoDigitado(int posicao) const
{
    // True only with a mask, past the last typed digit, and while some input position is empty.
    return temMascara() && posicao > ultimaDigitada() && clipText().size() < quantidadeEntradas();
}

int MotorMascara::ultimaDigitada() const
{
    for (int i = static_cast<int>(m_mascara.size()) - 1; i >= 0; --i) {
        if (entrada(i) && !m_valores.at(i).isNull())
            return i;
    }
    return -1;
}

QString MotorMascara::trecho(int inicio, int tamanho, ModoClip modo) const
{
    const QString mostrado = texto();
    inicio = std::clamp(inicio, 0, static_cast<int>(mostrado.size()));
    tamanho = std::clamp(tamanho, 0, static_cast<int>(mostrado.size()) - inicio);
    // IncluiLiterais returns the shown text, prompts included; ExcluiLiterais keeps only the typed
    // digits in the range.
    if (!temMascara() || modo == ModoClip::IncluiLiterais)
        return mostrado.mid(inicio, tamanho);
    QString t;
    for (int i = inicio; i < inicio + tamanho; ++i) {
        if (entrada(i) && !m_valores.at(i).isNull())
            t.append(m_valores.at(i));
    }
    return t;
}

} // namespace fx
