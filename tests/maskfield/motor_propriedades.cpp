// The mask engine under long runs of random edits, the same for the same
// seed: typing, Backspace, Delete, paste, writes of Text and ClipText, prompt
// and mask changes, with carets and selections anywhere (also far outside the
// text). After every step the engine must still hold the rules the masked
// field is built on.

#include "maskfield/motormascara.h"
#include "tests/maskfield/maskfield_apoio.h"

#include <QList>

#include <climits>
#include <iterator>
#include <random>

namespace {

using fx::MotorMascara;
using maskfieldapoio::erroDe;

const QString Mascaras[] = {
    QStringLiteral("##/##/####"),
    QStringLiteral("#####-###"),
    QStringLiteral("########/####-##"),
    QStringLiteral("#########-##"),
    QStringLiteral("####.#######-##"),
    QStringLiteral("########"),
    QStringLiteral("-#."),
    QStringLiteral("#"),
};

// What the user may put in: digits, the masks' literals, letters, blanks,
// prompt-looking characters and a character beyond the code page.
const QString Teclas = QStringLiteral("0123456789/-._*# aZç€") + QChar(0x263A);

bool digito(QChar c) { return c >= u'0' && c <= u'9'; }

class Rodada {
public:
    explicit Rodada(unsigned semente)
        : m_gerador(semente)
    { }

    int entre(int de, int ate) { return std::uniform_int_distribution<int>(de, ate)(m_gerador); }

    // A caret or selection value: mostly inside the text, often at its ends,
    // sometimes far outside it.
    int posicao(int tamanho)
    {
        switch (entre(0, 9)) {
        case 0: {
            static const int extremos[] = {INT_MIN, INT_MIN + 1, -1000000, -1, INT_MAX - 1, INT_MAX};
            return extremos[entre(0, int(std::size(extremos)) - 1)];
        }
        case 1:
            return tamanho + entre(1, 3);
        case 2:
            return entre(0, 1) == 0 ? 0 : tamanho;
        default:
            return entre(0, tamanho);
        }
    }

    QChar tecla() { return Teclas.at(entre(0, int(Teclas.size()) - 1)); }

    QString textoAleatorio(int maximo)
    {
        QString t;
        const int n = entre(0, maximo);
        for (int i = 0; i < n; ++i)
            t.append(tecla());
        return t;
    }

private:
    std::mt19937 m_gerador;
};

// The rules that hold whatever was done before.
::testing::AssertionResult estrutura(const MotorMascara &m)
{
    const QString texto = m.texto();
    if (!m.temMascara()) {
        if (texto != m.clipText())
            return ::testing::AssertionFailure() << "sem máscara, Text e ClipText diferem";
        return ::testing::AssertionSuccess();
    }
    const QString &mascara = m.mascara();
    if (texto.size() != mascara.size() || m.tamanho() != mascara.size())
        return ::testing::AssertionFailure() << "Text " << texto.toStdString() << " fora do tamanho do modelo";
    QString esperado;
    for (int i = 0; i < mascara.size(); ++i) {
        if (mascara.at(i) != u'#') {
            if (texto.at(i) != mascara.at(i))
                return ::testing::AssertionFailure() << "literal mudou em " << i << ": " << texto.toStdString();
        } else if (digito(texto.at(i))) {
            esperado.append(texto.at(i));
        } else if (texto.at(i) != m.prompt()) {
            return ::testing::AssertionFailure() << "posição " << i << " com " << texto.toStdString();
        }
    }
    if (m.clipText() != esperado)
        return ::testing::AssertionFailure()
               << "ClipText " << m.clipText().toStdString() << " para o Text " << texto.toStdString();
    return ::testing::AssertionSuccess();
}

// The input positions of the shown text as they are (a null QChar is empty).
QList<QChar> posicoes(const MotorMascara &m)
{
    QList<QChar> v;
    const QString texto = m.texto();
    for (int i = 0; i < m.mascara().size(); ++i)
        v.append(m.entrada(i) && digito(texto.at(i)) ? texto.at(i) : QChar());
    return v;
}

// The selection an edit works on, as the engine reads its arguments: inside
// the text.
struct Selecao {
    int inicio;
    int fim;
};
Selecao selecaoDentro(const MotorMascara &m, int selInicio, int selTamanho)
{
    const int n = m.tamanho();
    const int inicio = std::clamp(selInicio, 0, n);
    return {inicio, inicio + std::clamp(selTamanho, 0, n - inicio)};
}

void passo(MotorMascara &m, Rodada &r, long &edicoes)
{
    const QString antes = m.texto();
    const QList<QChar> valoresAntes = posicoes(m);
    const int n = m.tamanho();
    const int cursor = r.posicao(n);
    const int selInicio = r.posicao(n);
    const int selTamanho = r.entre(0, 2) == 0 ? r.posicao(n) : 0;
    const Selecao sel = selecaoDentro(m, selInicio, selTamanho);
    const bool comSelecao = sel.fim > sel.inicio;
    const int caret = std::clamp(cursor, 0, n);

    MotorMascara::Edicao e;
    bool edicao = true;
    const int op = r.entre(0, 99);
    if (op < 45) {
        const QChar c = r.tecla();
        e = m.digitar(c, cursor, selInicio, selTamanho);
        // The character lands in the first input position at or after the
        // caret (the selection's start), the selection's other input
        // positions are emptied, and nothing else changes.
        if (m.temMascara()) {
            const int desde = comSelecao ? sel.inicio : caret;
            int alvo = -1;
            for (int i = desde; i < n && alvo < 0; ++i)
                if (m.entrada(i))
                    alvo = i;
            const QList<QChar> depois = posicoes(m);
            const bool aceito = alvo >= 0 && m.aceita(alvo, c);
            for (int i = 0; i < n; ++i) {
                QChar esperado = valoresAntes.at(i);
                if (aceito && comSelecao && i >= sel.inicio && i < sel.fim)
                    esperado = QChar();
                if (aceito && i == alvo)
                    esperado = c;
                EXPECT_EQ(depois.at(i), esperado)
                    << "digitar '" << QString(c).toStdString() << "' em " << antes.toStdString() << " posição " << i;
            }
        }
    } else if (op < 60) {
        e = m.apagarAnterior(cursor, selInicio, selTamanho);
        if (m.temMascara() && !comSelecao) {
            int alvo = -1;
            for (int i = caret - 1; i >= 0 && alvo < 0; --i)
                if (m.entrada(i))
                    alvo = i;
            const QList<QChar> depois = posicoes(m);
            for (int i = 0; i < n; ++i)
                EXPECT_EQ(depois.at(i), i == alvo ? QChar() : valoresAntes.at(i)) << "backspace em " << antes.toStdString();
        }
    } else if (op < 72) {
        e = m.apagar(cursor, selInicio, selTamanho);
    } else if (op < 82) {
        e = m.colar(r.textoAleatorio(20), cursor, selInicio, selTamanho);
    } else {
        edicao = false;
        if (op < 86) {
            // Text written back as read keeps every typed character.
            const QString clip = m.clipText();
            m.escreverTexto(m.texto());
            EXPECT_EQ(m.clipText(), clip) << "Text = Text";
            EXPECT_EQ(m.texto(), antes) << "Text = Text";
        } else if (op < 90) {
            QString digitos;
            const int k = r.entre(0, 18);
            for (int i = 0; i < k; ++i)
                digitos.append(QChar(u'0' + r.entre(0, 9)));
            m.escreverClipText(digitos);
            if (m.temMascara()) {
                EXPECT_EQ(m.clipText(), digitos.left(m.quantidadeEntradas()));
            }
        } else if (op < 96) {
            const QChar prompt = r.tecla();
            const QChar anterior = m.prompt();
            if (digito(prompt)) {
                const fx::Erro erro = erroDe([&] { m.definirPrompt(prompt); });
                EXPECT_EQ(erro.numero(), MotorMascara::ErroValorInvalido);
                EXPECT_EQ(erro.descricao(), QStringLiteral("Valor inválido para a propriedade PromptChar."));
                EXPECT_EQ(m.prompt(), anterior);
            } else {
                const QString clip = m.clipText();
                m.definirPrompt(prompt);
                EXPECT_EQ(m.clipText(), clip) << "o prompt muda só o que se vê";
            }
        } else if (op < 99) {
            m.definirMascara(Mascaras[r.entre(0, int(std::size(Mascaras)) - 1)]);
            EXPECT_TRUE(m.clipText().isEmpty());
        } else {
            m.definirMascara(QString());
            // The free text as the box holds it: never beyond MaxLength.
            m.definirLivre(r.textoAleatorio(10).left(m.maxLength()));
        }
    }
    if (edicao) {
        ++edicoes;
        EXPECT_EQ(e.alterou, m.texto() != antes)
            << "Change sem mudança (ou mudança sem Change) a partir de " << antes.toStdString() << " op " << op;
        EXPECT_GE(e.cursor, 0);
        EXPECT_LE(e.cursor, m.tamanho());
    }
    ASSERT_TRUE(estrutura(m));
}

TEST(MotorMascaraPropriedades, EdicoesAleatoriasMantemAsRegras)
{
    long edicoes = 0;
    for (unsigned semente = 1; semente <= 40; ++semente) {
        SCOPED_TRACE(semente);
        Rodada r(semente);
        MotorMascara m;
        m.definirMascara(Mascaras[semente % std::size(Mascaras)]);
        for (int i = 0; i < 5000; ++i) {
            passo(m, r, edicoes);
            if (::testing::Test::HasFailure())
                return;
        }
    }
    EXPECT_GT(edicoes, 100000);
}

// The cases the random runs found, kept as they are.
TEST(MotorMascaraPropriedades, CasosEncontrados)
{
    MotorMascara m;
    m.definirMascara(QStringLiteral("##/##/####"));
    m.escreverClipText(QStringLiteral("12032024"));

    // The same digit over the same selected digit: nothing changed.
    const MotorMascara::Edicao igual = m.digitar(u'1', 0, 0, 1);
    EXPECT_FALSE(igual.alterou);
    EXPECT_EQ(igual.cursor, 1);
    EXPECT_FALSE(m.colar(QStringLiteral("12"), 0, 0, 2).alterou);
    EXPECT_TRUE(m.digitar(u'2', 0, 0, 1).alterou);
    m.escreverClipText(QStringLiteral("12032024"));

    // A digit as prompt is refused; Text = Text keeps every digit.
    EXPECT_EQ(erroDe([&] { m.definirPrompt(u'0'); }).numero(), MotorMascara::ErroValorInvalido);
    m.definirMascara(QStringLiteral("########"));
    m.escreverClipText(QStringLiteral("10000000"));
    m.escreverTexto(m.texto());
    EXPECT_EQ(m.clipText(), QStringLiteral("10000000"));

    // Carets and selections at the ends of int: inside the text at once.
    for (int v : {INT_MIN, INT_MAX}) {
        SCOPED_TRACE(v);
        MotorMascara e;
        e.definirMascara(QStringLiteral("#####-###"));
        e.escreverClipText(QStringLiteral("01310100"));
        EXPECT_EQ(e.apagarAnterior(v, v, 0).cursor, v < 0 ? 0 : 8);
        EXPECT_EQ(e.apagar(v, v, v).cursor, v < 0 ? 1 : 9);
        EXPECT_EQ(e.digitar(u'5', v, v, v).cursor, v < 0 ? 1 : 9);
        EXPECT_EQ(e.colar(QStringLiteral("9"), v, INT_MAX, INT_MAX).cursor, v < 0 ? 1 : 9);
        EXPECT_TRUE(estrutura(e));
    }
    MotorMascara e;
    e.definirMascara(QStringLiteral("#####-###"));
    e.escreverClipText(QStringLiteral("01310100"));
    // A selection from before the text to far beyond it is the whole text.
    const MotorMascara::Edicao tudo = e.apagar(0, INT_MIN, INT_MAX);
    EXPECT_TRUE(tudo.alterou);
    EXPECT_EQ(e.texto(), QStringLiteral("_____-___"));
    e.escreverClipText(QStringLiteral("01310100"));
    e.apagar(0, 2, INT_MAX);
    EXPECT_EQ(e.texto(), QStringLiteral("01___-___"));
}

} // namespace
