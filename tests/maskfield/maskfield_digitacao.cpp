// Typing into a masked field: for every mask the screens use, what the user
// types, pastes, deletes and types over, and what Text and ClipText give
// after it.

#include "maskfield/maskfield.h"
#include "platform/roteiro.h"
#include "tests/maskfield/maskfield_apoio.h"
#include "tests/support/colar.h"
#include "tests/support/janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>

#include <functional>
#include <vector>

namespace {

using fx::MaskField;
namespace M = fx::MascarasPadrao;

// One scripted edit. `tipo` picks which fields count: `texto` for Digitar and Colar, `tecla` and
// `vezes` for Tecla, `inicio` for Posicionar, and `inicio` with `tamanho` for Selecionar. The
// fields are filled by position in the helpers below, so their declaration order is part of how
// those helpers work.
struct Passo {
    enum Tipo { Digitar, Tecla, Posicionar, Selecionar, Colar } tipo;
    QString texto;
    int tecla = 0;
    int vezes = 1;
    int inicio = 0;
    int tamanho = 0;
};

// Builds a step that types the whole string as key clicks, character by character.
Passo digitar(const QString &t) { return {Passo::Digitar, t}; }
// `vezes` repeats the same key, so tecla(Qt::Key_Backspace, 3) is three separate presses, each
// able to raise its own Change.
Passo tecla(Qt::Key k, int vezes = 1) { return {Passo::Tecla, {}, k, vezes}; }
// Aggregate initialisation is positional, so `tecla` (0) and `vezes` (1) must be given before
// `inicio` can be reached. The unused `tamanho` keeps its default of 0.
Passo posicionar(int inicio) { return {Passo::Posicionar, {}, 0, 1, inicio}; }
Passo selecionar(int inicio, int tamanho) { return {Passo::Selecionar, {}, 0, 1, inicio, tamanho}; }
// The text goes through the system clipboard and Ctrl+V (see executar), not straight into the
// field.
Passo colar(const QString &t) { return {Passo::Colar, t}; }

// One row of the edit table. `text` and `clipText` are the expected Text and ClipText after all
// steps; `changes` is how many times Change must fire during the steps alone.
struct Caso {
    const char *nome;
    QString mascara;
    std::vector<Passo> passos;
    QString text;
    QString clipText;
    int changes; // Change raised by the steps
};

// Turns a step into real input on the field. Typing, keys and pastes go through key events, so
// they take the user's path. Posicionar and Selecionar use the field's own SelStart and SelLength
// setters.
void executar(MaskField &campo, const Passo &p)
{
    switch (p.tipo) {
    case Passo::Digitar:
        QTest::keyClicks(&campo, p.texto);
        break;
    case Passo::Tecla:
        // Each repetition is a separate press and release, never one auto-repeated key.
        for (int i = 0; i < p.vezes; ++i)
            QTest::keyClick(&campo, static_cast<Qt::Key>(p.tecla));
        break;
    case Passo::Posicionar:
        // setSelStart alone also drops any selection; SelecaoDoCampoInteiroComSelStartESelLength
        // shows SelLength going back to 0 after it.
        campo.setSelStart(p.inicio);
        break;
    case Passo::Selecionar:
        // SelStart has to come before SelLength. Setting the start clears the selection, so the
        // reverse order would leave nothing selected.
        campo.setSelStart(p.inicio);
        campo.setSelLength(p.tamanho);
        break;
    case Passo::Colar:
        // The clipboard is shared by the whole test process, and each Colar overwrites what the
        // last one left.
        QGuiApplication::clipboard()->setText(p.texto);
        QTest::keyClick(&campo, Qt::Key_V, Qt::ControlModifier);
        break;
    }
}

// Each row is a fresh field with no window. After the steps, Text, ClipText, the shown text and
// the count of Change must all match the row.
TEST(MaskFieldDigitacao, TextEClipTextDepoisDeCadaEdicao)
{
    // The `changes` column counts one Change per edit that alters Text, and nothing for a key that
    // is refused or that writes what was already there. Trace of "backspace pula a barra": 8
    // digits give 8; Posicionar(6) gives none; Backspace at 6 clears position 4 across the slash,
    // giving 9. In "digitação igual", typing "12" over "12" keeps the total at 8. A paste counts
    // once however many positions it fills.
    const Caso casos[] = {
        // --- dates ----------------------------------------------------------
        {"data completa", M::Data, {digitar("12032024")}, "12/03/2024", "12032024", 8},
        {"data parcial", M::Data, {digitar("1203")}, "12/03/____", "1203", 4},
        {"data com letras e barras digitadas", M::Data, {digitar("a1/b2x0")}, "12/0_/____", "120", 3},
        {"data colada com barras", M::Data, {colar("12/03/2024")}, "12/03/2024", "12032024", 1},
        {"data colada só com dígitos", M::Data, {colar("31122023")}, "31/12/2023", "31122023", 1},
        {"data colada com excesso", M::Data, {colar("01/02/20249999")}, "01/02/2024", "01022024", 1},
        {"backspace apaga as últimas posições",
         M::Data,
         {digitar("12032024"), tecla(Qt::Key_Backspace, 3)},
         "12/03/2___",
         "12032",
         11},
        {"backspace pula a barra",
         M::Data,
         {digitar("12032024"), posicionar(6), tecla(Qt::Key_Backspace)},
         "12/0_/2024",
         "1202024",
         9},
        {"delete na posição do cursor",
         M::Data,
         {digitar("12032024"), posicionar(3), tecla(Qt::Key_Delete)},
         "12/_3/2024",
         "1232024",
         9},
        {"delete sobre a barra apaga a posição seguinte",
         M::Data,
         {digitar("12032024"), posicionar(2), tecla(Qt::Key_Delete)},
         "12/_3/2024",
         "1232024",
         9},
        {"delete de uma seleção",
         M::Data,
         {digitar("12032024"), selecionar(1, 5), tecla(Qt::Key_Delete)},
         "1_/__/2024",
         "12024",
         9},
        {"digitação sobre o dia", M::Data, {digitar("12032024"), posicionar(0), digitar("31")}, "31/03/2024", "31032024", 10},
        {"digitação igual não muda nada",
         M::Data,
         {digitar("12032024"), posicionar(0), digitar("12")},
         "12/03/2024",
         "12032024",
         8},
        {"o mesmo dígito sobre o dígito selecionado não muda nada",
         M::Data,
         {digitar("12032024"), selecionar(3, 1), digitar("0")},
         "12/03/2024",
         "12032024",
         8},
        {"a mesma data colada sobre ela toda",
         M::Data,
         {digitar("12032024"), selecionar(0, 10), colar("12/03/2024")},
         "12/03/2024",
         "12032024",
         8},
        {"digitação sobre tudo selecionado", M::Data, {digitar("12032024"), selecionar(0, 10), digitar("9")}, "9_/__/____", "9", 9},
        {"digitação sobre o ano selecionado",
         M::Data,
         {digitar("12032024"), selecionar(6, 4), digitar("19")},
         "12/03/19__",
         "120319",
         10},
        {"a barra digitada sobre a barra avança", M::Data, {digitar("12"), posicionar(2), digitar("/5")}, "12/5_/____", "125", 3},
        {"nada além da última posição", M::Data, {digitar("120320245")}, "12/03/2024", "12032024", 8},
        {"backspace no início não faz nada", M::Data, {tecla(Qt::Key_Backspace)}, "__/__/____", "", 0},
        // --- CEP ------------------------------------------------------------
        {"CEP completo", M::Cep, {digitar("01310100")}, "01310-100", "01310100", 8},
        {"CEP parcial", M::Cep, {digitar("013")}, "013__-___", "013", 3},
        {"CEP colado com ponto e hífen", M::Cep, {colar("01.310-100")}, "01310-100", "01310100", 1},
        {"CEP apagado até o hífen", M::Cep, {digitar("01310100"), tecla(Qt::Key_Backspace, 4)}, "0131_-___", "0131", 12},
        {"CEP digitado por cima", M::Cep, {digitar("01310100"), posicionar(6), digitar("999")}, "01310-999", "01310999", 11},
        // --- CNPJ -----------------------------------------------------------
        {"CNPJ completo", M::Cnpj, {digitar("11222333000181")}, "11222333/0001-81", "11222333000181", 14},
        {"CNPJ parcial", M::Cnpj, {digitar("112223330")}, "11222333/0___-__", "112223330", 9},
        {"CNPJ colado como se escreve", M::Cnpj, {colar("11.222.333/0001-81")}, "11222333/0001-81", "11222333000181", 1},
        {"CNPJ com os dígitos apagados",
         M::Cnpj,
         {digitar("11222333000181"), tecla(Qt::Key_Backspace, 2)},
         "11222333/0001-__",
         "112223330001",
         16},
        {"CNPJ com a filial trocada",
         M::Cnpj,
         {digitar("11222333000181"), posicionar(9), digitar("0002")},
         "11222333/0002-81",
         "11222333000281",
         15},
        // --- CPF ------------------------------------------------------------
        {"CPF completo", M::Cpf, {digitar("12345678909")}, "123456789-09", "12345678909", 11},
        {"CPF parcial", M::Cpf, {digitar("1234")}, "1234_____-__", "1234", 4},
        {"CPF colado com pontos", M::Cpf, {colar("123.456.789-09")}, "123456789-09", "12345678909", 1},
        {"CPF colado sobre uma seleção",
         M::Cpf,
         {digitar("11111111111"), selecionar(0, 12), colar("98765")},
         "98765____-__",
         "98765",
         12},
        {"CPF com o dígito apagado",
         M::Cpf,
         {digitar("12345678909"), selecionar(10, 2), tecla(Qt::Key_Backspace)},
         "123456789-__",
         "123456789",
         12},
        // --- beneficiary code and nosso número --------------------------------
        {"código do beneficiário", M::CodigoCedente, {digitar("0001000012345")}, "0001.0000123-45", "0001000012345", 13},
        {"código do beneficiário colado", M::CodigoCedente, {colar("0001.0000123-45")}, "0001.0000123-45", "0001000012345", 1},
        {"nosso número parcial", M::NossoNumero, {digitar("1234")}, "1234____", "1234", 4},
        {"nosso número apagado",
         M::NossoNumero,
         {digitar("12345678"), posicionar(0), tecla(Qt::Key_Delete, 2)},
         "__345678",
         "345678",
         10},
        // --- no mask: free text up to MaxLength ----------------------------------
        {"sem máscara", QString(), {digitar("ABC-12.3")}, "ABC-12.3", "ABC-12.3", 8},
        {"sem máscara, apagado", QString(), {digitar("ABC"), tecla(Qt::Key_Backspace)}, "AB", "AB", 4},
    };
    // Each row builds its field from scratch, so no row depends on what another row typed, pasted
    // or selected.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        MaskField campo;
        campo.setMask(c.mascara);
        int changes = 0;
        // Connected only after setMask, so anything setMask itself may raise is left out of the
        // count.
        QObject::connect(&campo, &MaskField::Change, [&] { ++changes; });
        for (const Passo &p : c.passos)
            executar(campo, p);
        EXPECT_EQ(campo.Text(), c.text);
        EXPECT_EQ(campo.ClipText(), c.clipText);
        // The widget's own text() must equal Text. A gap would mean the value kept and the value
        // shown have drifted apart.
        EXPECT_EQ(campo.text(), c.text) << "o texto mostrado difere do Text";
        EXPECT_EQ(changes, c.changes);
    }
}

// After typing, the caret stands past any literal that follows the last typed character. In Data,
// "12" leaves it at 3, past the slash at 2, and "1" leaves it at 1. A full date ends at 10, its
// length.
TEST(MaskFieldDigitacao, OCursorPulaOsLiteraisAoDigitar)
{
    const struct {
        QString mascara;
        QString digitado;
        int cursor;
    } casos[] = {
        {M::Data, "", 0},         {M::Data, "1", 1},         {M::Data, "12", 3},
        {M::Data, "1203", 6},     {M::Data, "12032024", 10}, {M::Cep, "12345", 6},
        {M::Cnpj, "12345678", 9}, {M::Cpf, "123456789", 10}, {M::CodigoCedente, "0001", 5},
    };
    // Each row gets a new field, so `cursor` comes only from the digits in that row.
    for (const auto &c : casos) {
        SCOPED_TRACE((c.mascara + " " + c.digitado).toStdString());
        MaskField campo;
        campo.setMask(c.mascara);
        QTest::keyClicks(&campo, c.digitado);
        EXPECT_EQ(campo.SelStart(), c.cursor);
    }
}

// SelStart and SelLength count positions in the shown text, literals and prompt characters
// included.
TEST(MaskFieldDigitacao, SelecaoDoCampoInteiroComSelStartESelLength)
{
    // The screens select the whole shown text, literals and prompts included.
    MaskField campo;
    campo.setMask(M::Data);
    QTest::keyClicks(&campo, "1203");
    campo.setSelStart(0);
    // Text().size() is 10 for Data ("12/03/____"). That is the whole shown text, not the 4 digits
    // typed.
    campo.setSelLength(static_cast<int>(campo.Text().size()));
    EXPECT_EQ(campo.SelStart(), 0);
    EXPECT_EQ(campo.SelLength(), 10);
    EXPECT_EQ(campo.SelText(), "12/03/____");

    // The agency digits of the beneficiary code.
    campo.setMask(M::CodigoCedente);
    // setClipText fills only the input positions and the mask adds the literals: "0001000012345"
    // becomes "0001.0000123-45". Selecting positions 0–3 therefore gives the four digits before
    // the point.
    campo.setClipText("0001000012345");
    campo.setSelStart(0);
    campo.setSelLength(4);
    EXPECT_EQ(campo.SelText(), "0001");

    // Lengths past the end are cut; SelStart clears the selection.
    campo.setSelStart(12);
    // The text is 15 long, so a length of 99 from 12 is cut to 15 − 12 = 3.
    campo.setSelLength(99);
    EXPECT_EQ(campo.SelLength(), 3);
    // Moving the start drops the 3-character selection just made, even though SelLength is never
    // set again.
    campo.setSelStart(2);
    EXPECT_EQ(campo.SelLength(), 0);
    EXPECT_EQ(campo.SelStart(), 2);
}

// In the default clip mode a copy carries the literals; with ModoClip::ExcluiLiterais only the
// input characters go to the clipboard.
TEST(MaskFieldDigitacao, CopiarERecortarSeguemOClipMode)
{
    MaskField campo;
    campo.setMask(M::Data);
    campo.setText("12/03/2024");
    QClipboard *cb = QGuiApplication::clipboard();

    // selectAll is the line edit's own call. The copy then takes whatever selection exists,
    // however it was made.
    campo.selectAll();
    QTest::keyClick(&campo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), "12/03/2024");

    campo.setClipMode(fx::ModoClip::ExcluiLiterais);
    campo.selectAll();
    QTest::keyClick(&campo, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), "12032024");

    // Cut takes the selected digits away and leaves the literals.
    campo.setSelStart(3);
    campo.setSelLength(7);
    QTest::keyClick(&campo, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(cb->text(), "032024");
    EXPECT_EQ(campo.Text(), "12/__/____");
}

// A plain line edit entered by Tab selects all of its text. The masked field must instead leave
// the caret at 0 with nothing selected.
TEST(MaskFieldDigitacao, EntrarNoCampoNaoSelecionaOTexto)
{
    QWidget janela;
    auto *antes = new QLineEdit(&janela);
    auto *campo = new MaskField(&janela);
    campo->setMask(M::Data);
    campo->setText("12/03/2024");
    janela.show();
    // The window has to be active before key focus and Tab move between its children.
    QApplication::setActiveWindow(&janela);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&janela));
    antes->setFocus();
    // Tab goes from `antes` to `campo` because both take the default focus chain, which follows
    // the order they were created in.
    QTest::keyClick(antes, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), campo);
    EXPECT_EQ(campo->SelLength(), 0);
    EXPECT_EQ(campo->SelStart(), 0);
}

// Read-only and disabled are each checked on their own; in both, typed digits leave ClipText
// empty.
TEST(MaskFieldDigitacao, CampoDesabilitadoOuSomenteLeituraNaoAceitaDigitacao)
{
    MaskField campo;
    campo.setMask(M::Cep);
    campo.setReadOnly(true);
    QTest::keyClicks(&campo, "123");
    EXPECT_EQ(campo.ClipText(), "");
    campo.setReadOnly(false);
    campo.setEnabled(false);
    QTest::keyClicks(&campo, "123");
    EXPECT_EQ(campo.ClipText(), "");
}

// A change handler that moves on when the field is full (the screens'
// auto-advance) moves the focus only for the edit that fills the field's last
// empty position, or a write from code; while the user types over a full
// field, deletes or pastes over it, the field keeps the focus, even with no
// field framework around it.
TEST(MaskFieldDigitacao, FocoSoSegueQuandoUmaEdicaoCompletaOCampo)
{
    // `cheio` is the ClipText length at which the auto-advance handler moves focus: 8 digits for
    // CEP, 3 characters for free text. `antes` builds the state, and only `edicao` runs with the
    // handler connected.
    const struct {
        const char *nome;
        QString mascara;
        int cheio; // the length at which the handler moves on
        std::function<void(MaskField &)> antes;
        std::function<void(MaskField &)> edicao;
        bool segue;
    } casos[] = {
        {"último dígito digitado", M::Cep, 8, [](MaskField &c) { QTest::keyClicks(&c, "0131010"); },
         [](MaskField &c) { QTest::keyClicks(&c, "0"); }, true},
        {"digitado sobre o cheio", M::Cep, 8,
         [](MaskField &c) {
             // A full CEP with the caret at 0, so typing "9" writes over the first digit. ClipText
             // stays 8 long, so the handler does see a full value, yet focus must stay.
             c.setClipText("01310100");
             c.setSelStart(0);
         },
         [](MaskField &c) { QTest::keyClicks(&c, "9"); }, false},
        {"colado sobre o cheio todo selecionado", M::Cep, 8,
         [](MaskField &c) {
             c.setClipText("01310100");
             c.setSelStart(0);
             // 9 is the length of the shown CEP ("01310-100"), so the whole text, hyphen included,
             // is selected before the paste.
             c.setSelLength(9);
         },
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("20040030");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         false},
        {"colado completando", M::Cep, 8, [](MaskField &c) { c.setSelStart(0); },
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("20040030");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         true},
        {"escrito pelo código", M::Cep, 8, [](MaskField &) {}, [](MaskField &c) { c.setClipText("01310100"); }, true},
        {"texto livre aumentado", QString(), 3, [](MaskField &c) { QTest::keyClicks(&c, "AB"); },
         [](MaskField &c) { QTest::keyClicks(&c, "C"); }, true},
        {"texto livre diminuído", QString(), 3, [](MaskField &c) { QTest::keyClicks(&c, "ABCD"); },
         [](MaskField &c) { QTest::keyClick(&c, Qt::Key_Backspace); }, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QWidget janela;
        auto *layout = new QVBoxLayout(&janela);
        auto *campo = new MaskField(&janela);
        auto *seguinte = new QLineEdit(&janela);
        layout->addWidget(campo);
        layout->addWidget(seguinte);
        campo->setMask(c.mascara);
        // Focus only moves, and hasFocus only answers, in an active window; so activation and
        // focus are required, not assumed.
        ASSERT_TRUE(fx::teste::ativar(janela));
        ASSERT_TRUE(fx::teste::focar(campo));
        c.antes(*campo);
        // The handler is connected only after this, so filling the field during setup can never
        // move focus by itself.
        ASSERT_TRUE(campo->hasFocus());
        const int cheio = c.cheio;
        // `seguinte` is the connection's context object, so the handler runs with it and is
        // dropped when it is destroyed. `cheio` is copied into the lambda.
        QObject::connect(campo, &MaskField::Change, seguinte, [campo, seguinte, cheio] {
            if (campo->ClipText().size() == cheio)
                seguinte->setFocus(Qt::OtherFocusReason);
        });
        c.edicao(*campo);
        // Exactly one of the two widgets must hold focus after the edit.
        EXPECT_EQ(seguinte->hasFocus(), c.segue);
        EXPECT_EQ(campo->hasFocus(), !c.segue);
    }
}

// A key the mask cannot take sounds the warning beep through the platform
// layer, one for each key, and leaves the field as it was; a key the mask
// takes or steps over, or one a handler dropped, does not. A paste beeps only
// when nothing of it was taken.
TEST(MaskFieldDigitacao, TeclaRecusadaDaUmBipe)
{
    // Each mask with a full value, used to check a digit typed past the last position.
    const struct {
        QString mascara;
        QString cheio;
    } mascaras[] = {
        {M::Data, "25/01/2027"},
        {M::Cep, "01310-100"},
        {M::Cnpj, "11222333/0001-81"},
        {M::Cpf, "123456789-09"},
        {M::CodigoCedente, "0001.0000123-45"},
    };
    for (const auto &m : mascaras) {
        SCOPED_TRACE(m.mascara.toStdString());
        // A fresh Roteiro is installed as the platform layer for each mask, and it records the
        // beeps. Its count starts at zero, so the checks that follow can be exact.
        fx::plataforma::Roteiro roteiro;
        fx::plataforma::instalar(&roteiro);
        MaskField campo;
        campo.setMask(m.mascara);
        // The empty field's Text, with prompts and literals, kept to show that a refused key
        // changes nothing.
        const QString vazio = campo.Text();
        QTest::keyClicks(&campo, "x");
        EXPECT_EQ(roteiro.bipes(), 1) << "uma letra";
        EXPECT_EQ(campo.Text(), vazio);
        campo.setText(m.cheio);
        // The caret goes past the last character of a full value, so the next digit has no place
        // to go.
        campo.setSelStart(static_cast<int>(m.cheio.size()));
        QTest::keyClicks(&campo, "7");
        EXPECT_EQ(roteiro.bipes(), 2) << "um dígito depois da última posição";
        EXPECT_EQ(campo.Text(), m.cheio);
    }

    // Each row sets up Text and the caret, runs one action, then checks the total beeps and the
    // resulting Text. A paste counts at most one beep, however many characters it loses.
    const struct {
        const char *nome;
        QString mascara;
        QString antes;
        int cursor;
        std::function<void(MaskField &)> acao;
        int bipes;
        QString depois;
    } casos[] = {
        {"dígitos", M::Data, "", 0, [](MaskField &c) { QTest::keyClicks(&c, "25012027"); }, 0, "25/01/2027"},
        {"uma letra entre os dígitos", M::Data, "", 0, [](MaskField &c) { QTest::keyClicks(&c, "2a5"); }, 1, "25/__/____"},
        {"a barra sobre a barra", M::Data, "25/__/____", 2, [](MaskField &c) { QTest::keyClicks(&c, "/0"); }, 0, "25/0_/____"},
        {"a barra fora do lugar", M::Data, "2_/__/____", 1, [](MaskField &c) { QTest::keyClicks(&c, "/"); }, 1, "2_/__/____"},
        {"o mesmo dígito sobre ele", M::Data, "25/01/2027", 0, [](MaskField &c) { QTest::keyClicks(&c, "25"); }, 0, "25/01/2027"},
        {"um caractere fora da página de código", M::Cep, "", 0, [](MaskField &c) { fx::teste::teclar(&c, "ł"); }, 1,
         "_____-___"},
        {"um caractere fora da página de código, sem máscara", QString(), "", 0,
         [](MaskField &c) { fx::teste::teclar(&c, "ałb"); }, 1, "ab"},
        {"texto livre", QString(), "", 0, [](MaskField &c) { QTest::keyClicks(&c, "AB-1"); }, 0, "AB-1"},
        {"tecla descartada pelo KeyPress", M::Data, "", 0,
         [](MaskField &c) {
             // KeyPress hands the key code by reference. Setting it to 0 drops the key before the
             // mask sees it, so neither the letter nor the digit goes in and no beep sounds.
             QObject::connect(&c, &MaskField::KeyPress, [](int &k) { k = 0; });
             QTest::keyClicks(&c, "x1");
         },
         0, "__/__/____"},
        {"letras coladas", M::Data, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("abc");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "__/__/____"},
        // The CNPJ's points have no place in the mask: lost, as each would be
        // typed; its slash and hyphen fall on the mask's own.
        {"CNPJ colado como se escreve", M::Cnpj, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("11.222.333/0001-81");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "11222333/0001-81"},
        {"CNPJ colado só com a barra e o hífen", M::Cnpj, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("11222333/0001-81");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         0, "11222333/0001-81"},
        {"data colada com as barras", M::Data, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("25/01/2027");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         0, "25/01/2027"},
        {"data colada com hífens", M::Data, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("25-01-2027");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "25/01/2027"},
        {"colado no fim de um campo cheio", M::Cep, "01310-100", 9,
         [](MaskField &c) {
             // 9 is the end of a full CEP ("01310-100"), so the pasted "22" has no position to
             // land on.
             QGuiApplication::clipboard()->setText("22");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "01310-100"},
        // A paste the field takes in part beeps once, however many of its
        // characters are lost: the value came in short or shifted.
        {"CEP colado com uma letra no meio", M::Cep, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("0131O200");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "01312-00_"},
        {"CEP colado com letras entre os dígitos", M::Cep, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("0a1b3c1d");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "0131_-___"},
        {"CEP colado com dígitos de sobra", M::Cep, "", 0,
         [](MaskField &c) {
             QGuiApplication::clipboard()->setText("013101009");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "01310-100"},
        {"CEP colado pelo menu com uma letra", M::Cep, "", 0,
         [](MaskField &c) { ASSERT_TRUE(fx::teste::colarPeloMenu(&c, "0131O200")); }, 1, "01312-00_"},
        // A paste of which nothing goes in keeps what was selected.
        {"letras coladas sobre os dígitos selecionados", M::Cep, "01310-100", 0,
         [](MaskField &c) {
             // With the caret already at 0 (set before the action), this selects the whole
             // 9-character text. A paste with no usable character must leave the digits under it
             // in place.
             c.setSelLength(9);
             QGuiApplication::clipboard()->setText("abc");
             QTest::keyClick(&c, Qt::Key_V, Qt::ControlModifier);
         },
         1, "01310-100"},
        {"letras coladas sobre parte dos dígitos", M::Data, "25/01/2027", 3,
         [](MaskField &c) {
             // From caret 3 this selects "01". Pasting "xy" through the context menu gives no
             // digit, so the month stays.
             c.setSelLength(2);
             ASSERT_TRUE(fx::teste::colarPeloMenu(&c, "xy"));
         },
         1, "25/01/2027"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        fx::plataforma::Roteiro roteiro;
        fx::plataforma::instalar(&roteiro);
        MaskField campo;
        campo.setMask(c.mascara);
        // Skipped for an empty `antes`, which leaves the field as setMask made it.
        if (!c.antes.isEmpty())
            campo.setText(c.antes);
        // The caret is set before the action, because several actions extend a selection from it
        // with setSelLength. Setting SelStart afterwards would clear that selection.
        campo.setSelStart(c.cursor);
        c.acao(campo);
        // Only beeps raised during setup and the action are seen, since this case's Roteiro was
        // installed just before the field was built.
        EXPECT_EQ(roteiro.bipes(), c.bipes);
        EXPECT_EQ(campo.Text(), c.depois);
    }
}

} // namespace
