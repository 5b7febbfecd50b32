// The mouse in a masked field: where a click, a double-click or a drag
// leaves the caret, and what is typed after it; a drag or a double-click that
// selects; the middle button's paste.

#include "maskfield/maskfield.h"
#include "platform/roteiro.h"
#include "tests/support/colar.h"
#include "tests/support/janelas.h"

#include <QApplication>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <memory>
#include <optional>

namespace {

using fx::MaskField;
namespace M = fx::MascarasPadrao;

// A masked field in a window of its own, wide enough to leave room past its
// text, shown and active as the user has it.
struct Janela {
    QWidget janela;
    MaskField *campo = new MaskField(&janela);

    explicit Janela(const QString &mascara)
    {
        auto *layout = new QVBoxLayout(&janela);
        layout->addWidget(campo);
        campo->setFixedWidth(320);
        campo->setMask(mascara);
    }
};

// Where a click falls: on the shown text's character boundary `posicao`, or
// (PassadoOFim) in the empty space right of the text.
constexpr int PassadoOFim = -1;

QPoint ponto(MaskField &campo, int posicao)
{
    const int y = campo.height() / 2;
    if (posicao == PassadoOFim)
        return {campo.width() - 4, y};
    // The first pixel the line edit maps to that caret position, and one
    // more so that the click is not on the border between two.
    for (int x = 0; x < campo.width(); ++x) {
        if (campo.cursorPositionAt(QPoint(x, y)) == posicao)
            return {x + 1, y};
    }
    ADD_FAILURE() << "nenhum ponto do campo leva o cursor a " << posicao;
    return {0, y};
}

void clicar(MaskField &campo, int posicao) { QTest::mouseClick(&campo, Qt::LeftButton, Qt::NoModifier, ponto(campo, posicao)); }

// A double-click as the window system delivers it: press, release, press,
// double-click, release.
void clicarDuasVezes(MaskField &campo, int posicao)
{
    const QPoint p = ponto(campo, posicao);
    QTest::mousePress(&campo, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(&campo, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mousePress(&campo, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseDClick(&campo, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(&campo, Qt::LeftButton, Qt::NoModifier, p);
}

// A triple-click as the window system delivers it: the double-click, then
// one more press and release at the same place within the double-click
// interval.
void clicarTresVezes(MaskField &campo, int posicao)
{
    clicarDuasVezes(campo, posicao);
    const QPoint p = ponto(campo, posicao);
    QTest::mousePress(&campo, Qt::LeftButton, Qt::NoModifier, p);
    QTest::mouseRelease(&campo, Qt::LeftButton, Qt::NoModifier, p);
}

void arrastar(MaskField &campo, int de, int ate)
{
    QTest::mousePress(&campo, Qt::LeftButton, Qt::NoModifier, ponto(campo, de));
    QTest::mouseMove(&campo, ponto(campo, ate));
    QTest::mouseRelease(&campo, Qt::LeftButton, Qt::NoModifier, ponto(campo, ate));
}

enum class Gesto { Clique, DuploClique, Arrasto };
const struct {
    const char *nome;
    Gesto gesto;
} Gestos[] = {{"clique", Gesto::Clique}, {"duplo clique", Gesto::DuploClique}, {"arrasto", Gesto::Arrasto}};

// The gesture at `posicao`; a drag goes from there to past the end, or from
// past the end to `volta`.
void fazer(MaskField &campo, Gesto gesto, int posicao, int volta)
{
    switch (gesto) {
    case Gesto::Clique:
        clicar(campo, posicao);
        break;
    case Gesto::DuploClique:
        clicarDuasVezes(campo, posicao);
        break;
    case Gesto::Arrasto:
        arrastar(campo, posicao, posicao == PassadoOFim ? volta : PassadoOFim);
        break;
    }
}

// For every mask the screens use, an empty field and a half-typed one
// clicked, double-clicked or dragged over at several places, then the rest of
// the digits typed: the digits typed are the digits kept. A click right of the
// last typed character (on the literal after it, in the middle, in the right
// half, past the end) leaves the caret at the first empty position, and so do
// a double-click there and a drag over empty positions alone; a click among
// the typed characters leaves it where it fell.
TEST(MaskFieldClique, DigitosDepoisDeUmCliqueSaoOsDigitosGuardados)
{
    const struct {
        QString mascara;
        QString digitos;    // the whole value, typed in one go or in two halves
        int metade;         // how many of them the half-typed field holds
        int depoisDaMetade; // the first empty position of the half-typed field
        QString text;
    } mascaras[] = {
        {M::Data, "25012027", 2, 3, "25/01/2027"},
        {M::Cep, "01310100", 3, 3, "01310-100"},
        {M::Cnpj, "11222333000181", 4, 4, "11222333/0001-81"},
        {M::Cpf, "12345678909", 3, 3, "123456789-09"},
        {M::CodigoCedente, "0001000012345", 4, 5, "0001.0000123-45"},
    };
    for (const auto &m : mascaras) {
        const int tamanho = static_cast<int>(m.text.size());
        const struct {
            const char *onde;
            int posicao;
        } vazios[] = {
            {"no primeiro caractere", 0},           {"no segundo caractere", 1},          {"no meio", tamanho / 2},
            {"na metade direita", tamanho * 3 / 4}, {"no último caractere", tamanho - 1}, {"passado o fim", PassadoOFim},
        };
        for (const auto &g : Gestos) {
            for (const auto &v : vazios) {
                SCOPED_TRACE((m.mascara + QStringLiteral(" vazio, ") + g.nome + QStringLiteral(" ") + v.onde).toStdString());
                Janela j(m.mascara);
                ASSERT_TRUE(fx::teste::ativar(j.janela));
                fazer(*j.campo, g.gesto, v.posicao, tamanho / 2);
                EXPECT_TRUE(j.campo->hasFocus());
                EXPECT_EQ(j.campo->SelStart(), 0);
                EXPECT_EQ(j.campo->SelLength(), 0);
                QTest::keyClicks(j.campo, m.digitos);
                EXPECT_EQ(j.campo->Text(), m.text);
                EXPECT_EQ(j.campo->ClipText(), m.digitos);
            }
        }
        const struct {
            const char *onde;
            int posicao;
        } aDireita[] = {
            {"logo depois do último digitado", m.depoisDaMetade - (m.depoisDaMetade > m.metade ? 1 : 0)},
            {"no meio", tamanho / 2},
            {"na metade direita", tamanho * 3 / 4},
            {"passado o fim", PassadoOFim},
        };
        for (const auto &g : Gestos) {
            for (const auto &d : aDireita) {
                SCOPED_TRACE(
                    (m.mascara + QStringLiteral(" pela metade, ") + g.nome + QStringLiteral(" ") + d.onde).toStdString());
                Janela j(m.mascara);
                ASSERT_TRUE(fx::teste::ativar(j.janela));
                ASSERT_TRUE(fx::teste::focar(j.campo));
                QTest::keyClicks(j.campo, m.digitos.left(m.metade));
                j.campo->setSelStart(0);
                fazer(*j.campo, g.gesto, d.posicao, tamanho * 3 / 4);
                EXPECT_EQ(j.campo->SelStart(), m.depoisDaMetade);
                EXPECT_EQ(j.campo->SelLength(), 0);
                QTest::keyClicks(j.campo, m.digitos.mid(m.metade));
                EXPECT_EQ(j.campo->Text(), m.text);
                EXPECT_EQ(j.campo->ClipText(), m.digitos);
            }
        }
    }
}

// A click among the typed characters keeps its place: typing goes on from
// there, over what is typed. "Last typed character" is the last input
// position that holds one, whatever empty positions and literals come
// before it.
TEST(MaskFieldClique, CliqueEntreOsDigitadosFicaOndeCaiu)
{
    const struct {
        const char *nome;
        QString mascara;
        QString antes; // Text before the click
        int posicao;
        int cursor; // where the click leaves the caret
        QString digitado;
        QString depois;
    } casos[] = {
        {"data, no primeiro caractere", M::Data, "25/0_/____", 0, 0, "3", "35/0_/____"},
        {"data, entre dia e mês", M::Data, "25/01/____", 1, 1, "9", "29/01/____"},
        {"data, antes da barra do último digitado", M::Data, "25/01/____", 4, 4, "2", "25/02/____"},
        {"CNPJ, na filial", M::Cnpj, "11222333/0001-__", 10, 10, "02", "11222333/0021-__"},
        {"CPF, no meio dos digitados", M::Cpf, "123456789-0_", 5, 5, "9", "123459789-0_"},
        {"código, na agência", M::CodigoCedente, "0001.000012_-__", 2, 2, "5", "0051.000012_-__"},
        // An empty stretch before typed characters is among them.
        {"data com o mês vazio, no mês", M::Data, "25/__/2027", 4, 4, "1", "25/_1/2027"},
        // Right of the last typed character with only a hole before it: the
        // hole.
        {"data com o mês vazio, passado o fim", M::Data, "25/__/2027", PassadoOFim, 3, "01", "25/01/2027"},
        {"CEP com um vazio, passado o fim", M::Cep, "01_10-100", PassadoOFim, 2, "3", "01310-100"},
        // Right of the last typed one, holes before it: the position after it.
        {"CPF com vazios, passado o fim", M::Cpf, "1_3______-__", PassadoOFim, 3, "456", "1_3456___-__"},
        // A full field keeps the click where it fell.
        {"data cheia, passado o fim", M::Data, "25/01/2027", PassadoOFim, 10, "", "25/01/2027"},
        {"data cheia, no meio", M::Data, "25/01/2027", 6, 6, "19", "25/01/1927"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Janela j(c.mascara);
        j.campo->setText(c.antes);
        ASSERT_TRUE(fx::teste::ativar(j.janela));
        clicar(*j.campo, c.posicao);
        EXPECT_EQ(j.campo->SelStart(), c.cursor);
        QTest::keyClicks(j.campo, c.digitado);
        EXPECT_EQ(j.campo->Text(), c.depois);
    }
}

// A triple-click selects the whole text wherever it falls, in an empty, a
// half-typed and a full field of every mask the screens use, on typed
// characters or on the empty positions right of them: the value typed next
// replaces the whole text. A third click that comes late, or away from the
// double-click, is a click.
TEST(MaskFieldClique, CliqueTriploSelecionaTudoEODigitadoSubstituiOTexto)
{
    const struct {
        QString mascara;
        QString metade; // Text of the half-typed field
        QString cheio;  // Text of the full field
        QString digitos;
        QString text; // the digits typed over the whole text
    } mascaras[] = {
        {M::Data, "25/0_/____", "25/01/2027", "31122030", "31/12/2030"},
        {M::Cep, "0131_-___", "01310-100", "20040020", "20040-020"},
        {M::Cnpj, "1122____/____-__", "11222333/0001-81", "44555666000172", "44555666/0001-72"},
        {M::Cpf, "123______-__", "123456789-09", "98765432100", "987654321-00"},
        {M::CodigoCedente, "0001.00_____-__", "0001.0000123-45", "0002765432110", "0002.7654321-10"},
    };
    for (const auto &m : mascaras) {
        const int tamanho = static_cast<int>(m.cheio.size());
        const struct {
            const char *estado;
            QString antes;
        } estados[] = {{"vazio", QString()}, {"pela metade", m.metade}, {"cheio", m.cheio}};
        const struct {
            const char *onde;
            int posicao;
        } lugares[] = {
            {"no primeiro caractere", 0},
            {"no segundo caractere", 1},
            {"na metade direita", tamanho * 3 / 4},
            {"passado o fim", PassadoOFim},
        };
        for (const auto &e : estados) {
            for (const auto &l : lugares) {
                SCOPED_TRACE((m.mascara + QStringLiteral(" ") + e.estado + QStringLiteral(", ") + l.onde).toStdString());
                Janela j(m.mascara);
                j.campo->setText(e.antes);
                ASSERT_TRUE(fx::teste::ativar(j.janela));
                clicarTresVezes(*j.campo, l.posicao);
                EXPECT_EQ(j.campo->SelStart(), 0);
                EXPECT_EQ(j.campo->SelLength(), tamanho);
                QTest::keyClicks(j.campo, m.digitos);
                EXPECT_EQ(j.campo->Text(), m.text);
                EXPECT_EQ(j.campo->ClipText(), m.digitos);
            }
        }
    }

    // Not a triple-click: the third press is a click, which leaves the caret
    // at the first empty position of a half-typed CEP.
    const struct {
        const char *nome;
        int espera;       // milliseconds between the double-click and the third click
        int deslocamento; // pixels from the double-click's place, to the left
    } cliques[] = {
        {"depois do intervalo do duplo clique", QApplication::doubleClickInterval() + 100, 0},
        {"longe do duplo clique", 0, QApplication::startDragDistance() + 2},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.nome);
        Janela j(M::Cep);
        j.campo->setText(QStringLiteral("0131_-___"));
        ASSERT_TRUE(fx::teste::ativar(j.janela));
        clicarDuasVezes(*j.campo, PassadoOFim);
        if (c.espera > 0)
            QTest::qWait(c.espera);
        const QPoint p = ponto(*j.campo, PassadoOFim) - QPoint(c.deslocamento, 0);
        QTest::mousePress(j.campo, Qt::LeftButton, Qt::NoModifier, p);
        QTest::mouseRelease(j.campo, Qt::LeftButton, Qt::NoModifier, p);
        EXPECT_EQ(j.campo->SelStart(), 4);
        EXPECT_EQ(j.campo->SelLength(), 0);
        QTest::keyClicks(j.campo, QStringLiteral("0100"));
        EXPECT_EQ(j.campo->Text(), QStringLiteral("01310-100"));
    }
}

// A drag, or a double-click, over typed characters selects them, in a full
// field and in a half-typed one (with the empty positions the line edit takes
// into the same word, or a hole among them); typing replaces the selection.
// Over empty positions alone right of them it selects nothing: typing starts
// at the first empty position.
TEST(MaskFieldClique, ArrastarOuClicarDuasVezesSeleciona)
{
    const struct {
        const char *nome;
        QString mascara;
        QString antes;
        Gesto gesto; // a drag or a double-click
        int de;
        int ate; // a drag's end
        QString selecionado;
        QString digitado;
        QString depois;
    } casos[] = {
        {"arrasto, o ano, da direita para a esquerda", M::Data, "25/01/2027", Gesto::Arrasto, 10, 6, "2027", "19", "25/01/19__"},
        {"arrasto, o dia, da esquerda para a direita", M::Data, "25/01/2027", Gesto::Arrasto, 0, 2, "25", "3", "3_/01/2027"},
        {"arrasto, do digitado ao vazio", M::Data, "25/0_/____", Gesto::Arrasto, 1, 8, "5/0_/__", "7", "27/__/____"},
        {"arrasto, o mês vazio entre digitados", M::Data, "25/__/2027", Gesto::Arrasto, 3, 5, "__", "1", "25/1_/2027"},
        {"arrasto, parte de um campo vazio", M::Data, "__/__/____", Gesto::Arrasto, 8, 3, "", "7", "7_/__/____"},
        {"arrasto, o vazio depois do digitado", M::Cep, "013__-___", Gesto::Arrasto, 4, 8, "", "10100", "01310-100"},
        {"duplo clique, o ano", M::Data, "25/01/2027", Gesto::DuploClique, 7, 0, "2027", "19", "25/01/19__"},
        {"duplo clique, o dia de uma data pela metade", M::Data, "25/01/____", Gesto::DuploClique, 1, 0, "25", "3", "3_/01/____"},
        {"duplo clique, o mês vazio entre digitados", M::Data, "25/__/2027", Gesto::DuploClique, 3, 0, "__", "0", "25/0_/2027"},
        {"duplo clique, os digitados e os vazios da mesma palavra", M::Cnpj, "1122____/____-__", Gesto::DuploClique, 1, 0,
         "1122____", "9", "9_______/____-__"},
        {"duplo clique, os vazios da mesma palavra", M::Cnpj, "1122____/____-__", Gesto::DuploClique, 6, 0, "", "3",
         "11223___/____-__"},
        {"duplo clique, a filial vazia", M::Cnpj, "1122____/____-__", Gesto::DuploClique, 11, 0, "", "3", "11223___/____-__"},
        {"duplo clique, o ano vazio", M::Data, "__/__/____", Gesto::DuploClique, 8, 0, "", "25012027", "25/01/2027"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        Janela j(c.mascara);
        j.campo->setText(c.antes);
        ASSERT_TRUE(fx::teste::ativar(j.janela));
        if (c.gesto == Gesto::Arrasto)
            arrastar(*j.campo, c.de, c.ate);
        else
            clicarDuasVezes(*j.campo, c.de);
        EXPECT_EQ(j.campo->SelText(), c.selecionado);
        QTest::keyClicks(j.campo, c.digitado);
        EXPECT_EQ(j.campo->Text(), c.depois);
    }
}

// The middle button pastes the text selected anywhere on the screen as the
// paste key pastes: through the mask, from where a click there leaves the
// caret, with the beep when any of it is lost; typing goes on after it.
// Where the platform has no selection it only puts the caret, as a click.
TEST(MaskFieldClique, BotaoDoMeioColaDeOndeUmCliqueDeixaOCursor)
{
    const struct {
        const char *nome;
        QString mascara;
        QString antes;
        int posicao;
        std::optional<QString> selecao; // nullopt: the platform has none
        QString colado;                 // Text after the paste
        int bipes;
        QString digitado;
        QString depois;
    } casos[] = {
        {"data vazia, passado o fim", M::Data, "", PassadoOFim, "25012027", "25/01/2027", 0, "", "25/01/2027"},
        {"data vazia, no ano", M::Data, "", 8, "2501", "25/01/____", 0, "2027", "25/01/2027"},
        {"data vazia, letras", M::Data, "", PassadoOFim, "abc", "__/__/____", 1, "25012027", "25/01/2027"},
        {"data pela metade, no ano", M::Data, "25/__/____", 8, "01", "25/01/____", 0, "2027", "25/01/2027"},
        {"CNPJ como se escreve", M::Cnpj, "", 3, "11.222.333/0001-81", "11222333/0001-81", 1, "", "11222333/0001-81"},
        {"CEP com uma letra no meio", M::Cep, "", PassadoOFim, "0131O200", "01312-00_", 1, "", "01312-00_"},
        {"CEP, entre os digitados", M::Cep, "01310-100", 2, "99", "01990-100", 0, "", "01990-100"},
        {"CEP cheio, passado o fim", M::Cep, "01310-100", PassadoOFim, "22", "01310-100", 1, "", "01310-100"},
        {"CPF pela metade, sem seleção na plataforma", M::Cpf, "123______-__", PassadoOFim, std::nullopt, "123______-__", 0,
         "45678909", "123456789-09"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        if (!c.selecao && QGuiApplication::clipboard()->supportsSelection())
            continue;
        fx::plataforma::Roteiro roteiro;
        fx::plataforma::instalar(&roteiro);
        Janela j(c.mascara);
        j.campo->setText(c.antes);
        ASSERT_TRUE(fx::teste::ativar(j.janela));
        if (c.selecao)
            fx::teste::colarComBotaoDoMeio(j.campo, *c.selecao, ponto(*j.campo, c.posicao));
        else
            QTest::mouseClick(j.campo, Qt::MiddleButton, Qt::NoModifier, ponto(*j.campo, c.posicao));
        EXPECT_EQ(j.campo->Text(), c.colado);
        EXPECT_EQ(roteiro.bipes(), c.bipes);
        QTest::keyClicks(j.campo, c.digitado);
        EXPECT_EQ(j.campo->Text(), c.depois);
    }
}

} // namespace
