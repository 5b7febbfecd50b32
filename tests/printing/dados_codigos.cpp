// The bar code and the linha digitável: their layout, the due-date factor,
// the check digits from the libraries and the refusals.

#include "tests/printing/apoio.h"

#include "core/erro.h"

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

// Builds a title dictionary with only the keys the bar code reads. The defaults give the reference
// code checked below: due date 15/03/2024 gives factor 9656, and 123456 cents fill indexes 9 to 18
// as 0000123456. The amount is set twice, once as money and once as formatted text.
DicImpressao dicionario(const QString &vencimento = QStringLiteral("15/03/2024"), qint64 centavos = 123456,
                        const QString &nossoNum = QStringLiteral("00000123"))
{
    DicImpressao d;
    d.codTitulo = 9;
    d.definir(chave::CodAgencia, QStringLiteral("0123"));
    d.definir(chave::CodCedente, QStringLiteral("4567890"));
    d.definir(chave::NossoNum, nossoNum);
    d.definir(chave::NossoNumero, nossoNum + QStringLiteral(".05"));
    d.definir(chave::DtVencto, vencimento);
    d.valor = Dinheiro::deUnidades(centavos);
    d.definir(chave::ValorTitulo, formatarValorBoleto(d.valor));
    return d;
}

// Each test gets a fresh environment and installs into it the libraries it needs.
class Codigos : public ::testing::Test {
protected:
    Ambiente amb;
};

TEST(FatorVencimento, DaysFromTheBaseDateRunFrom1000To9999AndAgain)
{
    // Each pair is a due date and its factor. 03/07/2000 starts at 1000 and 21/02/2025 reaches
    // 9999; the next day wraps back to 1000, as 14/10/2049 does after 13/10/2049. "V" and "A" map
    // to 0.
    const QList<std::pair<QString, int>> casos = {
        {"15/03/2024", 9656},
        {"21/02/2025", 9999},
        {"22/02/2025", 1000},
        {"15/03/2026", 1386},
        {"03/07/2000", 1000},
        {"13/10/2049", 9999},
        {"14/10/2049", 1000},
        {"01/01/2087", 5593},
        {"V", 0},
        {"A", 0},
    };
    for (const auto &[data, fator] : casos)
        EXPECT_EQ(fatorVencimento(data), fator) << data.toStdString();
    // A date before 03/07/2000, an impossible day and an empty string all throw Erro instead of
    // giving a factor.
    for (const QString &ruim :
         {QStringLiteral("02/07/2000"), QStringLiteral("01/01/1990"), QStringLiteral("31/02/2024"), QString()})
        EXPECT_THROW(fatorVencimento(ruim), Erro) << ruim.toStdString();
}

TEST_F(Codigos, BarCodeLayoutAndItsCheckDigits)
{
    ASSERT_TRUE(instalarBibliotecasCodigo(amb));
    // The layout is checked slice by slice: four fixed digits, the general digit at index 4, the
    // factor at 5 to 8, ten digits of cents at 9 to 18, the 23-digit free field at 19 to 41 and
    // its modulus-10 digit at 42.
    const CodigosBoleto c = BprMontaCodigoBarras(dicionario());
    const QString &b = c.codigoBarras;
    ASSERT_EQ(b.size(), 44);
    EXPECT_EQ(b.left(4), QStringLiteral("9079"));
    EXPECT_EQ(b.mid(5, 4), QStringLiteral("9656"));
    EXPECT_EQ(b.mid(9, 10), QStringLiteral("0000123456"));
    EXPECT_EQ(b.mid(19, 23), QStringLiteral("21012345678900000012340"));
    // The general digit over the other 43, and the free field's first
    // control digit (its modulus 10).
    EXPECT_EQ(b[4].unicode() - u'0', modulo11Barras(b.left(4) + b.mid(5)));
    EXPECT_EQ(b[42].unicode() - u'0', modulo10(b.mid(19, 23)));

    const QString &l = c.linhaDigitavel;
    ASSERT_EQ(l.size(), 47);
    // The line reorders the code. The base is the four fixed digits plus the 25 digits from index
    // 19, cut into fields of 9, 10 and 10, each followed by its modulus-10 digit. Then come the
    // general digit and the 14 digits of factor and amount: 9+1+10+1+10+1+1+14 = 47.
    const QString base = QStringLiteral("9079") + b.mid(19);
    EXPECT_EQ(l.left(9), base.left(9));
    EXPECT_EQ(l[9].unicode() - u'0', modulo10(base.left(9)));
    EXPECT_EQ(l.mid(10, 10), base.mid(9, 10));
    EXPECT_EQ(l[20].unicode() - u'0', modulo10(base.mid(9, 10)));
    EXPECT_EQ(l.mid(21, 10), base.mid(19, 10));
    EXPECT_EQ(l[31].unicode() - u'0', modulo10(base.mid(19, 10)));
    EXPECT_EQ(l[32], b[4]);
    EXPECT_EQ(l.mid(33), b.mid(5, 14));

    // The formatted line adds four dots and four spaces to the 47 digits, giving 54 characters.
    ASSERT_EQ(c.linhaFormatada.size(), 54);
    EXPECT_EQ(c.linhaFormatada, l.left(5) + "." + l.mid(5, 5) + " " + l.mid(10, 5) + "." + l.mid(15, 6) + " " + l.mid(21, 5) + "."
                                    + l.mid(26, 6) + " " + l[32] + " " + l.mid(33));
}

TEST_F(Codigos, AmountsAndDueKinds)
{
    ASSERT_TRUE(instalarBibliotecasCodigo(amb));
    struct Caso {
        QString vencimento;
        qint64 centavos;
        QString posicoes6a19;
    };
    // Each case gives the 14 characters after the general digit, factor then amount. "V" and "A"
    // put 0000 as the factor, and 22/02/2025 with 9999999999 cents gives 1000 followed by ten
    // nines. With an amount over 10 digits, even 01/01/1990, which fatorVencimento refuses, is
    // accepted.
    const QList<Caso> casos = {
        {"15/03/2024", 123456, "96560000123456"},
        {"15/03/2024", 1, "96560000000001"},
        {"V", 5000, "00000000005000"},
        {"A", 5000, "00000000005000"},
        {"22/02/2025", 9999999999, "10009999999999"},
        // Above 10 digits the amount fills the field alone, whatever the due date.
        {"15/03/2024", 10000000000, "00010000000000"},
        {"01/01/1990", 10000000000, "00010000000000"},
    };
    for (const Caso &c : casos) {
        const CodigosBoleto r = BprMontaCodigoBarras(dicionario(c.vencimento, c.centavos));
        EXPECT_EQ(r.codigoBarras.mid(5, 14), c.posicoes6a19) << c.vencimento.toStdString() << " " << c.centavos;
        EXPECT_EQ(r.linhaDigitavel.mid(33), c.posicoes6a19);
    }
}

TEST_F(Codigos, RefusalsNameTheTitle)
{
    ASSERT_TRUE(instalarBibliotecasCodigo(amb));
    struct Caso {
        DicImpressao d;
        QString trecho;
    };
    DicImpressao semAgencia = dicionario();
    semAgencia.definir(chave::CodAgencia, QStringLiteral("01A3"));
    // Each case breaks one input: a date one day before the base, an empty due date, a three-digit
    // nosso número, a letter in the agency and a 15-digit amount. The error text must contain the
    // fragment and the title's identification.
    const QList<Caso> casos = {
        {dicionario(QStringLiteral("02/07/2000")), "03/07/2000"},
        {dicionario(QStringLiteral("")), "vencimento"},
        {dicionario(QStringLiteral("15/03/2024"), 123, QStringLiteral("123")), "nosso número"},
        {semAgencia, "beneficiário"},
        {dicionario(QStringLiteral("15/03/2024"), 123456789012345), "valor"},
    };
    for (const Caso &c : casos) {
        try {
            BprMontaCodigoBarras(c.d);
            // Reached only when nothing was thrown, which fails the case as accepted.
            ADD_FAILURE() << "accepted: " << c.trecho.toStdString();
        } catch (const Erro &e) {
            EXPECT_TRUE(e.descricao().contains(c.trecho)) << e.descricao().toStdString();
            EXPECT_TRUE(e.descricao().contains(c.d.identificacao())) << e.descricao().toStdString();
        }
    }
}

// The free field's first 23 digits for a nosso número, and its modulus 10.
QString campo23(const QString &nossoNum) { return QStringLiteral("2101234567890") + nossoNum + QStringLiteral("40"); }

TEST_F(Codigos, AnswerThreeRaisesTheModulus10DigitAndAsksAgain)
{
    // A nosso número whose free field has modulus-10 digit 9.
    QString nosso;
    // Scans nosso números 00000001 to 00000099 for one whose 23-digit field has modulus-10 digit
    // 9, so that raising it must wrap to 0.
    for (int n = 1; n < 100 && nosso.isEmpty(); ++n) {
        const QString candidato = QString::number(n).rightJustified(8, u'0');
        if (modulo10(campo23(candidato)) == 9)
            nosso = candidato;
    }
    ASSERT_FALSE(nosso.isEmpty());
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("chkdigit"), QStringLiteral("nnumcalc")}));
    // The substitute answers code 3 with "4" on the first call and code 0 with "6" on the second,
    // so the code must end in 0 and 6.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("barcodegen"), {{3, "4"}, {0, "6"}}));
    const CodigosBoleto c = BprMontaCodigoBarras(dicionario(QStringLiteral("15/03/2024"), 100, nosso));
    EXPECT_EQ(c.codigoBarras.mid(42), QStringLiteral("06"));
    // The recorded calls show the field with digit 9 and a blank answer first, then the same field
    // with the digit raised to 0 and the earlier answer 4.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("barcodegen")),
              (QStringList{campo23(nosso) + QStringLiteral("9| "), campo23(nosso) + QStringLiteral("0|4")}));
}

TEST_F(Codigos, ALibraryThatFailsOrIsMissingIsARefusal)
{
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("chkdigit")}));
    // barcodegen answers 3 twice, then an error code: no digit either way.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("barcodegen"), {{3, "1"}, {3, "1"}}));
    // Two answers of 3 in a row leave no digit, so the build throws.
    EXPECT_THROW(BprMontaCodigoBarras(dicionario()), Erro);
    // The next queued answers are an error code 1, then a zero code with a non-digit text; each is
    // also a refusal.
    definirRespostas(amb, QStringLiteral("barcodegen"), {{1, "7"}});
    EXPECT_THROW(BprMontaCodigoBarras(dicionario()), Erro);
    definirRespostas(amb, QStringLiteral("barcodegen"), {{0, "X"}});
    EXPECT_THROW(BprMontaCodigoBarras(dicionario()), Erro);
}

TEST_F(Codigos, MissingCheckDigitLibraryIsARefusalNamingTheTitle)
{
    // Only chkdigit is left out. The refusal must name that library and the title by its nosso
    // número with digits.
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc"), QStringLiteral("barcodegen")}));
    try {
        BprMontaCodigoBarras(dicionario());
        ADD_FAILURE() << "accepted without chkdigit";
    } catch (const Erro &e) {
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("chkdigit"))) << e.descricao().toStdString();
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("00000123.05")));
    }
}

TEST_F(Codigos, NossoNumeroCheckDigitsComeFromNnumcalc)
{
    // A zero code returns the answer text, and code 2 returns an empty string. The first recorded
    // call fixes the argument format sent to nnumcalc.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "47"}, {2, "99"}}));
    EXPECT_EQ(BprCalculaNcNossoNumero(QStringLiteral("00000123")), QStringLiteral("47"));
    EXPECT_EQ(BprCalculaNcNossoNumero(QStringLiteral("00000123")), QString());
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")).first(), QStringLiteral("00000123|8|  "));
}

} // namespace
} // namespace fx::teste::impressao
