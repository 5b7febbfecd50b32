// The key filters of the data-entry fields: for each, the codes that pass,
// change or are dropped; the accented letters each turns into its base
// letter; and what reaches a box typed through one.

#include "tests/core/campos_apoio.h"

#include "core/arquivos/cp1252.h"
#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>

#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace fx;
using teclas::Backspace;
using teclas::Enter;

constexpr int CtrlC = 3;
constexpr int CtrlV = 22;
constexpr int CtrlX = 24;

// ANSI codes of a few letters outside A-Z.
constexpr int e_agudo = 0xE9;   // é
constexpr int c_cedilha = 0xE7; // ç
constexpr int C_cedilha = 0xC7; // Ç
constexpr int a_til = 0xE3;     // ã
constexpr int y_trema = 0xFF;   // ÿ
constexpr int Y_trema = 0x9F;   // Ÿ

struct TabelaFiltro {
    const char *nome;
    void (*filtro)(int &);
    std::vector<std::pair<int, int>> casos; // code in -> code out (0: dropped)
};

TEST(FiltrosTecla, CadaFiltroPassaTrocaOuDescartaOsCodigosDaSuaTabela)
{
    const TabelaFiltro tabelas[] = {
        {"FiltroTeclaTexto",
         FiltroTeclaTexto,
         {{'a', 'A'},
          {'z', 'Z'},
          {'Q', 'Q'},
          {'5', '5'},
          {' ', ' '},
          {Backspace, Backspace},
          {e_agudo, 'E'},
          {c_cedilha, 'C'},
          {'-', 0},
          {',', 0},
          {'.', 0},
          {'/', 0},
          {'\'', 0},
          {Enter, 0},
          {CtrlC, 0},
          {CtrlV, 0},
          {CtrlX, 0}}},
        {"FiltroTeclaEndereco",
         FiltroTeclaEndereco,
         {{'b', 'B'},
          {'7', '7'},
          {' ', ' '},
          {',', ','},
          {'-', '-'},
          {'.', '.'},
          {'/', '/'},
          {Backspace, Backspace},
          {'+', 0},
          {':', 0},
          {';', 0},
          {a_til, 'A'},
          {Enter, 0},
          {CtrlV, 0}}},
        {"FiltroTeclaUF",
         FiltroTeclaUF,
         {{'s', 'S'}, {'P', 'P'}, {'1', '1'}, {Backspace, Backspace}, {' ', 0}, {',', 0}, {c_cedilha, 'C'}, {CtrlV, 0}}},
        {"FiltroTeclaMaiuscula",
         FiltroTeclaMaiuscula,
         {{'a', 'A'},
          {c_cedilha, C_cedilha},
          {y_trema, Y_trema},
          {'1', '1'},
          {' ', ' '},
          {'-', '-'},
          {Backspace, Backspace},
          {CtrlV, CtrlV}}},
        {"FiltroTeclaDigitos",
         FiltroTeclaDigitos,
         {{'0', '0'}, {'7', '7'}, {'9', '9'}, {Backspace, Backspace}, {'a', 0}, {' ', 0}, {',', 0}, {CtrlV, 0}}},
        {"FiltroTeclaCidade",
         FiltroTeclaCidade,
         {{'a', 'A'}, {'S', 'S'}, {' ', ' '}, {Backspace, Backspace}, {'5', 0}, {'-', 0}, {'.', 0}, {e_agudo, 'E'}, {CtrlV, 0}}},
        {"FiltroTeclaValor",
         FiltroTeclaValor,
         {{'0', '0'},
          {'9', '9'},
          {',', ','},
          {Backspace, Backspace},
          {'.', 0},
          {'-', 0},
          {' ', 0},
          {'a', 0},
          {'A', 0},
          {Enter, 0},
          {CtrlC, 0},
          {CtrlV, 0},
          {CtrlX, 0}}},
        {"FiltroTeclaValorComPonto",
         FiltroTeclaValorComPonto,
         {{'5', '5'}, {',', ','}, {'.', '.'}, {Backspace, Backspace}, {'-', 0}, {' ', 0}, {'a', 0}, {CtrlV, 0}}},
        {"FiltroTeclaSeuNumero",
         FiltroTeclaSeuNumero,
         {{'a', 'A'},
          {'9', '9'},
          {' ', ' '},
          {'-', '-'},
          {'/', '/'},
          {Backspace, Backspace},
          {c_cedilha, 'C'},
          {'\'', 0},
          {'\\', 0},
          {'.', 0},
          {',', 0},
          {CtrlV, 0}}},
        {"FiltroTeclaSeuNumeroComBarraInvertida",
         FiltroTeclaSeuNumeroComBarraInvertida,
         {{'\\', '\\'}, {'a', 'A'}, {'/', '/'}, {'-', '-'}, {'\'', 0}, {c_cedilha, 'C'}, {CtrlV, 0}}},
    };
    for (const TabelaFiltro &t : tabelas) {
        for (const auto &[entrada, saida] : t.casos) {
            SCOPED_TRACE(std::string(t.nome) + " com o código " + std::to_string(entrada));
            int k = entrada;
            t.filtro(k);
            EXPECT_EQ(k, saida);
        }
    }
}

// The code page's letters with a mark, each with its base letter, written
// as the characters themselves.
const struct {
    const char *letras; // UTF-8
    char base;
} LetrasComSinal[] = {
    {"ÀÁÂÃÄÅ", 'A'}, {"àáâãäå", 'a'}, {"Ç", 'C'}, {"ç", 'c'},      {"ÈÉÊË", 'E'},   {"èéêë", 'e'}, {"ÌÍÎÏ", 'I'},
    {"ìíîï", 'i'},   {"Ñ", 'N'},      {"ñ", 'n'}, {"ÒÓÔÕÖØ", 'O'}, {"òóôõöø", 'o'}, {"ÙÚÛÜ", 'U'}, {"ùúûü", 'u'},
    {"ÝŸ", 'Y'},     {"ýÿ", 'y'},     {"Š", 'S'}, {"š", 's'},      {"Ž", 'Z'},      {"ž", 'z'},
};

int ansiDe(QChar c)
{
    const std::optional<char> b = Cp1252::byteDe(c.unicode());
    return b ? static_cast<unsigned char>(*b) : -1;
}

TEST(FiltrosTecla, LetraComAcentoViraSuaLetraBase)
{
    QString comSinal;
    for (const auto &l : LetrasComSinal) {
        for (const QChar c : QString::fromUtf8(l.letras)) {
            SCOPED_TRACE(QString(c).toStdString());
            comSinal += c;
            const int codigo = ansiDe(c);
            ASSERT_GT(codigo, 127);
            EXPECT_EQ(letraBaseAnsi(codigo), l.base);
            // Each letter-keeping rule keeps the capital of the base letter.
            for (void (*filtro)(int &) : {FiltroTeclaTexto, FiltroTeclaEndereco, FiltroTeclaUF, FiltroTeclaCidade,
                                          FiltroTeclaSeuNumero, FiltroTeclaSeuNumeroComBarraInvertida}) {
                int k = codigo;
                filtro(k);
                EXPECT_EQ(k, l.base & ~0x20);
            }
        }
    }
    // Letters that are no base letter with a mark, and the other signs,
    // stay as they are for the rule to drop.
    for (const QChar c : QStringLiteral("ÆæŒœßÐðÞþµªº×÷¿¡°")) {
        SCOPED_TRACE(QString(c).toStdString());
        const int codigo = ansiDe(c);
        ASSERT_GT(codigo, 127);
        EXPECT_EQ(letraBaseAnsi(codigo), codigo);
        int k = codigo;
        FiltroTeclaTexto(k);
        EXPECT_EQ(k, 0);
    }
    // Every other code of the page is left alone, and no rule keeps anything
    // it did not keep before: plain letters, digits, its signs.
    for (int codigo = 1; codigo < 256; ++codigo) {
        SCOPED_TRACE(codigo);
        const QChar c = teclas::caractereAnsi(codigo);
        if (!comSinal.contains(c)) {
            EXPECT_EQ(letraBaseAnsi(codigo), codigo);
        }
        const struct {
            void (*filtro)(int &);
            const char *mantidos;
        } regras[] = {
            {FiltroTeclaTexto, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 "},
            {FiltroTeclaEndereco, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 ,-./"},
            {FiltroTeclaUF, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789"},
            {FiltroTeclaCidade, "ABCDEFGHIJKLMNOPQRSTUVWXYZ "},
            {FiltroTeclaSeuNumero, "ABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789 -/"},
        };
        for (const auto &r : regras) {
            int k = codigo;
            r.filtro(k);
            EXPECT_TRUE(k == 0 || k == Backspace || std::string(r.mantidos).find(char(k)) != std::string::npos) << k;
        }
    }
    // The upper-casing rule that drops nothing keeps the accent.
    int k = e_agudo;
    FiltroTeclaMaiuscula(k);
    EXPECT_EQ(k, 0xC9);
}

TEST(FiltrosTecla, PercentualUmDigitoAntesDaVirgulaTomaUmDepoisDela)
{
    struct Caso {
        const char *texto;
        qsizetype selecionados;
        int entrada;
        int saida;
    };
    const Caso casos[] = {
        {"5,0", 0, '1', 0},   // one digit, the comma, one decimal: full
        {"5,05", 0, '1', 0},  // pasted longer all the same: still full
        {"5,0", 3, '1', '1'}, // the whole text selected: the digit replaces it
        {"5,0", 1, '2', '2'}, // a part selected
        {"5,0", 0, ',', ','}, // the comma always passes
        {"5,0", 0, Backspace, Backspace},
        {"15,0", 0, '1', '1'}, // two digits before the comma
        {"5,", 0, '1', '1'},   // not yet three characters
        {"5", 0, '1', '1'},
        {"", 0, '1', '1'},
        {"5,0,", 0, '1', '1'}, // the last comma is not the second character
        {",5,0", 0, '1', '1'},
        {"5,0", 0, '.', 0}, // the value filter first
        {"", 0, 'a', 0},
        {"", 0, CtrlV, 0},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(std::string(c.texto) + " / " + std::to_string(c.selecionados) + " / " + std::to_string(c.entrada));
        int k = c.entrada;
        FiltroTeclaPercentual(k, QString::fromLatin1(c.texto), c.selecionados);
        EXPECT_EQ(k, c.saida);
    }
}

TEST(FiltrosTecla, EnterPassaPeloFiltroEmbrulhadoParaOBotaoPadrao)
{
    const FiltroTecla f = filtroComEnter(FiltroTeclaTexto);
    const std::pair<int, int> casos[] = {{Enter, Enter}, {'a', 'A'}, {'-', 0}, {CtrlV, 0}};
    for (const auto &[entrada, saida] : casos) {
        int k = entrada;
        f(k);
        EXPECT_EQ(k, saida) << entrada;
    }
    int k = Enter;
    FiltroTeclaTexto(k);
    EXPECT_EQ(k, 0);
}

TEST(FiltrosTecla, NumaCaixaDigitadaSoFicaOQueOFiltroAceita)
{
    QLineEdit nome;
    instalarFiltroTecla(&nome, FiltroTeclaTexto);
    QTest::keyClicks(&nome, QStringLiteral("ab-c,d"));
    camposapoio::digitar(&nome, QStringLiteral("é 1"));
    EXPECT_EQ(nome.text(), QStringLiteral("ABCDE 1"));

    // Typed or pasted, an accented name keeps its letters.
    QLineEdit acentos;
    instalarFiltroTecla(&acentos, FiltroTeclaTexto);
    camposapoio::digitar(&acentos, QStringLiteral("José Antônio "));
    QGuiApplication::clipboard()->setText(QStringLiteral("Conceição Müller Ñuñez"));
    QTest::keyClick(&acentos, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(acentos.text(), QStringLiteral("JOSE ANTONIO CONCEICAO MULLER NUNEZ"));

    QLineEdit endereco;
    instalarFiltroTecla(&endereco, FiltroTeclaEndereco);
    QTest::keyClicks(&endereco, QStringLiteral("rua a, 10-b"));
    EXPECT_EQ(endereco.text(), QStringLiteral("RUA A, 10-B"));

    QLineEdit cidade;
    instalarFiltroTecla(&cidade, FiltroTeclaCidade);
    QTest::keyClicks(&cidade, QStringLiteral("sao paulo 2"));
    EXPECT_EQ(cidade.text(), QStringLiteral("SAO PAULO "));

    QLineEdit valor;
    instalarFiltroTecla(&valor, FiltroTeclaValor);
    QTest::keyClicks(&valor, QStringLiteral("1.234,5,6 -x"));
    EXPECT_EQ(valor.text(), QStringLiteral("1234,5,6"));

    // The paste shortcut is one of the dropped control codes.
    QLineEdit colado;
    instalarFiltroTecla(&colado, FiltroTeclaTexto);
    endereco.selectAll();
    endereco.copy();
    QTest::keyClick(&colado, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(colado.text().isEmpty());
}

TEST(FiltrosTecla, PercentualLigadoACaixaLeSeuTextoESuaSelecao)
{
    QLineEdit multa;
    instalarFiltroTecla(&multa, filtroPercentual(&multa));
    QTest::keyClicks(&multa, QStringLiteral("5,05"));
    EXPECT_EQ(multa.text(), QStringLiteral("5,0"));

    // With the whole text selected the first digit replaces it.
    multa.selectAll();
    QTest::keyClicks(&multa, QStringLiteral("12,55"));
    EXPECT_EQ(multa.text(), QStringLiteral("12,55"));

    // Each box applies the rule to its own text.
    QLineEdit outra;
    instalarFiltroTecla(&outra, filtroPercentual(&outra));
    QTest::keyClicks(&outra, QStringLiteral("7,25"));
    EXPECT_EQ(outra.text(), QStringLiteral("7,2"));
    EXPECT_EQ(multa.text(), QStringLiteral("12,55"));
}

} // namespace
