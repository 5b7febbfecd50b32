// The print dictionary of a title read from the database, the sentences of
// the bank instructions and the message lines.

#include "tests/printing/apoio.h"

#include "core/erro.h"

namespace fx::teste::impressao {
namespace {

using namespace fx::impressao;

// Every test here needs the beneficiary row, so SetUp inserts it before any title.
class Dicionario : public ::testing::Test {
protected:
    void SetUp() override { inserirCedente(); }
    Ambiente amb;
};

TEST_F(Dicionario, TitleAndBeneficiaryFieldsAreFormattedForPrinting)
{
    // A title with default fields gets code 1, the one read back below.
    inserirTitulo({});
    const DicImpressao d = BprMontaDadosTitulo(fx::gCnnBanco, 1);
    // Keys are compared as printed text: dates as dd/mm/yyyy, money with thousands dots and a
    // decimal comma, CEP with a hyphen, CPF and CNPJ punctuated, and the beneficiary code as
    // agency.code-digits.
    const QList<std::pair<QString, QString>> esperado = {
        {chave::DtEmissao, "01/03/2024"},
        {chave::IndAceite, "N"},
        {chave::NossoNum, "00000123"},
        {chave::NossoNumero, "00000123.05"},
        {chave::SeuNumero, "NF-77"},
        {chave::ValorTitulo, "R$ 1.234,56"},
        {chave::DtVencto, "15/03/2024"},
        {chave::SacadoCep, "13015-000"},
        {chave::SacadoCidade, "CAMPINAS"},
        {chave::SacadoDoc, "529.982.247-25"},
        {chave::SacadoLograd, "RUA DAS FLORES, 10"},
        {chave::SacadoNome, "MARIA DA SILVA"},
        {chave::SacadoUf, "SP"},
        {chave::SacadorDoc, "11.222.333/0001-81"},
        {chave::SacadorNome, "SACADOR LTDA"},
        {chave::CodAgencia, "0123"},
        {chave::CodCedente, "4567890"},
        {chave::NcCedente, "12"},
        {chave::CedenteCep, "01310-100"},
        {chave::CedenteCidade, "SAO PAULO"},
        {chave::CedenteCod, "0123.4567890-12"},
        {chave::CedenteDoc, "11.222.333/0001-81"},
        {chave::CedenteLograd, "AV PAULISTA, 1000"},
        {chave::CedenteNome, "COMERCIO EXEMPLO LTDA"},
        {chave::CedenteUf, "SP"},
        {chave::EspecieDoc, "8050/DM"},
        {chave::LocalPagto, "PAGUE PREFERENCIALMENTE NA REDE INTEGRADA QUORVELA"},
    };
    for (const auto &[k, v] : esperado)
        EXPECT_EQ(d.texto(k), v) << k.toStdString();
    EXPECT_EQ(d.valor, Dinheiro::deUnidades(123456));
    EXPECT_EQ(d.codTitulo, 1);
    // With no "C" message and no instruction rows these keys are absent, not empty, and every
    // message line on both sides stays empty.
    EXPECT_FALSE(d.contem(chave::CedenteMsg));
    EXPECT_FALSE(d.contem(chave::instrucao(1)));
    for (int i = 0; i < LinhasMensagem; ++i) {
        EXPECT_TRUE(d.mensagens.frente[size_t(i)].isEmpty());
        EXPECT_TRUE(d.mensagens.verso[size_t(i)].isEmpty());
    }
    // identificacao joins the nosso número with its digits and the seu número; the refusals in the
    // code tests embed this text.
    EXPECT_EQ(d.identificacao(), QStringLiteral("nosso número 00000123.05 (seu número NF-77)"));
}

TEST_F(Dicionario, DueDateByKindAndPayerDocumentByKind)
{
    struct Caso {
        QString tipoVencimento, tipoSacado, codSacado;
        bool temVencimento;
        QString vencimento, documento;
    };
    // Due kind 1 prints "V", 9 prints "A", D prints the date, and any other kind leaves the key
    // out. Payer kind J formats a CNPJ; F formats a CPF left-padded to 11 digits, so "1234567890"
    // becomes 012.345.678-90; O keeps the code as stored.
    const QList<Caso> casos = {
        {"1", "J", "11222333000181", true, "V", "11.222.333/0001-81"},
        {"9", "F", "1234567890", true, "A", "012.345.678-90"},
        {"D", "O", "ABC 123", true, "15/03/2024", "ABC 123"},
        {"X", "F", "52998224725", false, "", "529.982.247-25"},
    };
    // Each case inserts its own title with a new code and nosso número, so the reads do not
    // collide.
    qint64 cod = 0;
    for (const Caso &c : casos) {
        Titulo t;
        t.cod = ++cod;
        t.nosso = QString::number(cod);
        t.tipoVencimento = c.tipoVencimento;
        t.tipoSacado = c.tipoSacado;
        t.codSacado = c.codSacado;
        inserirTitulo(t);
        const DicImpressao d = BprMontaDadosTitulo(fx::gCnnBanco, cod);
        EXPECT_EQ(d.contem(chave::DtVencto), c.temVencimento) << c.tipoVencimento.toStdString();
        EXPECT_EQ(d.texto(chave::DtVencto), c.vencimento);
        EXPECT_EQ(d.texto(chave::SacadoDoc), c.documento);
    }
}

TEST_F(Dicionario, InstructionsKeepTheirStoredOrderAndDailyInterestIsCutToCents)
{
    Titulo t;
    t.valor = 1000;
    inserirTitulo(t);
    // After the title come the instruction code, date, days, percentage and value. Rows are read
    // back in insertion order, not sorted by code.
    inserirInstrucao(1, 3, "", 0, 0, 0);
    inserirInstrucao(1, 1, "", 0, 0, 10);
    inserirInstrucao(1, 17, "", 0, 0, 0);
    inserirInstrucao(1, 8, "", 0, 1, 999);
    inserirInstrucao(1, 12, "", 5, 2, 0);
    const DicImpressao d = BprMontaDadosTitulo(fx::gCnnBanco, 1);
    // Code 3 gives an empty sentence yet still takes slot 1, so the later instructions keep their
    // numbers.
    EXPECT_EQ(d.texto(chave::instrucao(1)), QString());
    EXPECT_TRUE(d.contem(chave::instrucao(1)));
    EXPECT_EQ(d.texto(chave::instrucao(2)), QStringLiteral("No pagamento, abater R$ 10,00"));
    EXPECT_EQ(d.texto(chave::instrucao(3)), QStringLiteral("Não protestar"));
    // Code 8 was stored with value 999 and 1% on a title worth 1000, yet it prints R$ 0,33. The
    // printed amount is therefore not the stored value, and it is cut, not rounded, to cents.
    EXPECT_EQ(d.texto(chave::instrucao(4)), QStringLiteral("Após vencimento, cobrar juro de R$ 0,33 ao dia"));
    EXPECT_EQ(d.texto(chave::instrucao(5)), QStringLiteral("Após 5 dias do vencimento, cobrar multa de 2,00%"));
    // Five rows give keys 1 to 5 only.
    EXPECT_FALSE(d.contem(chave::instrucao(6)));
}

TEST_F(Dicionario, InstructionWithoutAValueIsReportedNotPrintedEmpty)
{
    inserirTitulo({});
    // A null value for a code that prints an amount throws instead of printing an empty amount.
    inserirInstrucao(1, 1, "", 0, 0, QVariant());
    EXPECT_THROW(BprMontaDadosTitulo(fx::gCnnBanco, 1), Erro);
}

TEST_F(Dicionario, MessagesFillTheirSidesAndTheBeneficiaryMessageIsKeptWhole)
{
    inserirTitulo({});
    // Front text splits on CRLF, and an empty line between two others stays an empty line. The
    // 200-character back text has no breaks and wraps into 83 + 83 + 34 characters. The "C" text
    // goes whole, breaks included, into CedenteMsg.
    inserirMensagem(1, "F", "Primeira\r\n\r\nTerceira");
    inserirMensagem(1, "V", QString(200, u'x'));
    inserirMensagem(1, "C", "Linha A\r\nLinha B");
    const DicImpressao d = BprMontaDadosTitulo(fx::gCnnBanco, 1);
    EXPECT_EQ(d.mensagens.frente[0], QStringLiteral("Primeira"));
    EXPECT_EQ(d.mensagens.frente[1], QString());
    EXPECT_EQ(d.mensagens.frente[2], QStringLiteral("Terceira"));
    EXPECT_EQ(d.mensagens.verso[0], QString(83, u'x'));
    EXPECT_EQ(d.mensagens.verso[1], QString(83, u'x'));
    EXPECT_EQ(d.mensagens.verso[2], QString(34, u'x'));
    EXPECT_EQ(d.mensagens.verso[3], QString());
    EXPECT_EQ(d.texto(chave::CedenteMsg), QStringLiteral("Linha A\r\nLinha B"));
}

TEST_F(Dicionario, MessageLongerThanTheSideStopsAtTheLastLine)
{
    QStringList linhas;
    for (int i = 1; i <= 35; ++i)
        linhas << QStringLiteral("linha %1").arg(i);
    MensagensBloqueto m;
    EXPECT_FALSE(MensagensBloqueto::preencher(m.frente, linhas.join("\r\n")));
    EXPECT_EQ(m.frente[28], QStringLiteral("linha 29"));

    inserirTitulo({});
    // Read from the database, the same overflow is not an error: the title still builds, with the
    // same 29th line.
    inserirMensagem(1, "F", linhas.join("\r\n"));
    const DicImpressao d = BprMontaDadosTitulo(fx::gCnnBanco, 1);
    EXPECT_EQ(d.mensagens.frente[28], QStringLiteral("linha 29"));
}

TEST_F(Dicionario, MissingRowsAreReportedNamingTheTitle)
{
    // A title code with no row throws.
    EXPECT_THROW(BprMontaDadosTitulo(fx::gCnnBanco, 42), Erro);
    // A beneficiary code with no beneficiary row throws, and the text names the beneficiary and
    // title code 7.
    Titulo semCedente;
    semCedente.cod = 7;
    semCedente.cedente = QStringLiteral("9999999999999");
    inserirTitulo(semCedente);
    try {
        BprMontaDadosTitulo(fx::gCnnBanco, 7);
        ADD_FAILURE() << "no error";
    } catch (const Erro &e) {
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("beneficiário"))) << e.descricao().toStdString();
        EXPECT_TRUE(e.descricao().contains(QStringLiteral("7")));
    }
}

TEST(TextoInstrucao, SentencesOfEveryCode)
{
    struct Caso {
        int codigo;
        QString data, prazo;
        qint64 centavos;
        double percentual;
        QString esperado;
    };
    // Prazo "0" picks the plain after-due-date wording; any other count picks the "after N days"
    // wording. Codes 3, 0 and 19 give an empty sentence, and code 14 formats an amount of a
    // billion with thousands dots.
    const QList<Caso> casos = {
        {1, "", "0", 123456, 0, "No pagamento, abater R$ 1.234,56"},
        {2, "10/04/2024", "0", 500, 0, "Pagto até 10/04/2024 desconto de R$ 5,00"},
        {3, "", "0", 500, 0, ""},
        {4, "", "0", 25, 0, "Pagamento antecipado, desconto ao dia de R$ 0,25"},
        {8, "", "0", 33, 1, "Após vencimento, cobrar juro de R$ 0,33 ao dia"},
        {9, "20/04/2024", "0", 150, 0, "Após 20/04/2024 juros ao dia de R$ 1,50"},
        {10, "", "0", 7, 0, "Após o vencimento, cobrar juro de R$ 0,07 ao dia"},
        {12, "", "0", 0, 2, "Após vencimento, cobrar multa de 2,00%"},
        {12, "", "5", 0, 2, "Após 5 dias do vencimento, cobrar multa de 2,00%"},
        {13, "", "0", 0, 2.5, "Após vencimento, cobrar multa de 2,50% ao mês"},
        {13, "", "10", 0, 2.5, "Após 10 dias do vencimento, cobrar multa de 2,50% ao mês"},
        {14, "01/05/2024", "0", 100000000000, 0, "Após 01/05/2024 cobrar multa de R$ 1.000.000.000,00"},
        {15, "", "0", 0, 0, "Não receber após o vencimento"},
        {15, "", "30", 0, 0, "Devolver após 30 dias do vencimento"},
        {16, "", "0", 0, 0, "Protestar caso impago após vencimento"},
        {16, "", "5", 0, 0, "Protestar caso impago 5 dias do vencimento"},
        {17, "", "0", 0, 0, "Não protestar"},
        {18, "", "0", 0, 1.75, "Taxa de desconto: 1,75%"},
        {0, "", "0", 0, 0, ""},
        {19, "", "0", 0, 0, ""},
    };
    for (const Caso &c : casos) {
        EXPECT_EQ(
            BprTextoInstrucao(c.codigo, c.data, c.prazo, Dinheiro::deUnidades(c.centavos), Percentual::deReal(c.percentual)),
            c.esperado)
            << c.codigo;
    }
}

TEST(TextoInstrucao, DaysThatAreNotANumberAreAnErrorOnlyWhereDaysArePrinted)
{
    // Codes 12, 13, 15 and 16 print a day count, so "abc" throws there; code 17 prints none and
    // ignores it.
    for (int codigo : {12, 13, 15, 16})
        EXPECT_THROW(BprTextoInstrucao(codigo, "", "abc", Dinheiro(), Percentual()), Erro) << codigo;
    EXPECT_EQ(BprTextoInstrucao(17, "", "abc", Dinheiro(), Percentual()), QStringLiteral("Não protestar"));
}

} // namespace
} // namespace fx::teste::impressao
