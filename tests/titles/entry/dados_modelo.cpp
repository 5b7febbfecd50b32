// The title model file read into the defaults record: a file written by
// hand, keys in other cases, line-break markers, row numbers that are not
// numbers, and a missing file.

#include "tests/titles/entry/dados_apoio.h"

#include "core/arquivos/modelo.h"
#include "titles/base/modelotitulo.h"

#include <QFile>

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

void gravarModelo(const QByteArray &bytes)
{
    QFile f(fx::arquivoModelo());
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// As a user would write it with a Windows editor: Windows-1252 bytes (0xA8
// is the diaeresis of the marker, 0xE7 a "ç"), CR LF, keys in the editor's
// spellings and others, blanks around values.
const QByteArray ModeloManual = "[dadospadrao]\r\n"
                                "DATAEMISSAO=15/03/2024\r\n"
                                "ValorTitulo=1234,5\r\n"
                                "TipoVencimento=DATA\r\n"
                                "datavencimento=\r\n"
                                "Aceite=N\r\n"
                                "TIPO_COBRANCA= c \r\n"
                                "Tipo_impressao=C\r\n"
                                "instrucoes=S\r\n"
                                "msgfrente=Primeira linha\xA8\xA8\xA8Segunda linha com a\xE7\xE3o\r\n"
                                "MSGVERSO=\r\n"
                                "msgcedente=Pagar no banco\xA8\xA8\xA8"
                                "at\xE9 o vencimento\r\n"
                                "instrucao1_data=\r\n"
                                "instrucao1_valor=10,00\r\n"
                                "instrucao2_data=05/04/2024\r\n"
                                "instrucao2_valor=2,5\r\n"
                                "instrucao12_prazo=5\r\n"
                                "instrucao12_percentual=2,000\r\n"
                                "INSTRUCAO17_DATA=S\r\n"
                                "instrucao18_percentual=   \r\n"
                                "Bloqueto=2\r\n"
                                "CARTEIRA= 1 \r\n"
                                "documento=x\r\n";

class ModeloTest : public ::testing::Test {
protected:
    Ambiente amb;
};

TEST_F(ModeloTest, ArquivoEscritoAMaoEmOutrasCaixas)
{
    EXPECT_FALSE(modeloExiste());
    gravarModelo(ModeloManual);
    EXPECT_TRUE(modeloExiste());

    const DadosPadrao p = lerDadosPadrao();
    EXPECT_EQ(p.tipoCobranca, QStringLiteral("C"));
    EXPECT_EQ(p.tipoImpressao, QStringLiteral("C"));
    EXPECT_EQ(p.dataEmissao, QStringLiteral("15/03/2024"));
    EXPECT_EQ(p.valorTitulo, QStringLiteral("1234,5")); // as stored, unformatted
    EXPECT_EQ(p.tipoVencimento, QStringLiteral("DATA"));
    EXPECT_EQ(p.dataVencimento, QString());
    EXPECT_EQ(p.aceite, QStringLiteral("N"));
    EXPECT_EQ(p.mensagemFrente, QStringLiteral("Primeira linha\r\nSegunda linha com ação"));
    EXPECT_EQ(p.mensagemVerso, QString());
    EXPECT_EQ(p.mensagemCedente, QStringLiteral("Pagar no banco\r\naté o vencimento"));

    EXPECT_EQ(p.bloqueto.numero(), 2);
    EXPECT_EQ(p.carteira.numero(), 1);
    EXPECT_FALSE(p.carteira.invalida());
    // A row number that is not a number: the screen reports it when the
    // list it points into has rows.
    EXPECT_EQ(p.documento.numero(), std::nullopt);
    EXPECT_TRUE(p.documento.invalida());
    EXPECT_EQ(mensagemErroModelo(descricaoLinhaInvalida(QStringLiteral("Documento"), p.documento)),
              QStringLiteral("O valor de Documento (\"x\") não é um número de linha da lista.\r"
                             "Verifique os parâmetros do arquivo modelo.fxt"));

    EXPECT_TRUE(p.instrucao(1).preenchida());
    EXPECT_EQ(p.instrucao(1).valor, QStringLiteral("10,00"));
    EXPECT_EQ(p.instrucao(2).data, QStringLiteral("05/04/2024"));
    EXPECT_EQ(p.instrucao(2).valor, QStringLiteral("2,5"));
    EXPECT_EQ(p.instrucao(12).prazo, QStringLiteral("5"));
    EXPECT_EQ(p.instrucao(12).percentual, QStringLiteral("2,000"));
    // Ticked by a key its frame does not show.
    EXPECT_TRUE(p.instrucao(17).preenchida());
    EXPECT_FALSE(p.instrucao(18).preenchida()); // blanks only
    EXPECT_FALSE(p.instrucao(4).preenchida());  // no line at all
}

TEST_F(ModeloTest, ModalidadeELinhasDasListas)
{
    const struct {
        QByteArray linhas;
        QString cobranca, impressao;
        std::optional<int> bloqueto;
        bool bloquetoVazio, bloquetoInvalido;
    } casos[] = {
        // Without a modality line, or with any other letter: Desconto.
        {"", "D", "", std::nullopt, true, false},
        {"Tipo_Cobranca=D\r\ntipo_impressao=b\r\nBloqueto=0\r\n", "D", "B", 0, false, false},
        {"Tipo_Cobranca=X\r\ntipo_impressao=Z\r\nBloqueto=-1\r\n", "D", "", -1, false, false},
        {"Tipo_Cobranca=c\r\nBloqueto=1a\r\n", "C", "", std::nullopt, false, true},
        {"Tipo_Cobranca=C\r\nBloqueto=2,5\r\n", "C", "", std::nullopt, false, true},
        {"Tipo_Cobranca=C\r\nBloqueto=  \r\n", "C", "", std::nullopt, true, false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.linhas.toStdString());
        gravarModelo("[DADOSPADRAO]\r\n" + c.linhas);
        const DadosPadrao p = lerDadosPadrao();
        EXPECT_EQ(p.tipoCobranca, c.cobranca);
        EXPECT_EQ(p.tipoImpressao, c.impressao);
        EXPECT_EQ(p.bloqueto.numero(), c.bloqueto);
        EXPECT_EQ(p.bloqueto.vazia(), c.bloquetoVazio);
        EXPECT_EQ(p.bloqueto.invalida(), c.bloquetoInvalido);
    }
}

// No file: every value empty, and so the Desconto modality.
TEST_F(ModeloTest, SemArquivo)
{
    const DadosPadrao p = lerDadosPadrao();
    EXPECT_EQ(p.tipoCobranca, QStringLiteral("D"));
    EXPECT_EQ(p.tipoImpressao, QString());
    EXPECT_TRUE(p.bloqueto.vazia());
    EXPECT_EQ(p.mensagemFrente, QString());
    for (int n = 1; n <= 18; ++n)
        EXPECT_FALSE(p.instrucao(n).preenchida()) << n;
}

TEST(ModeloInstrucoes, RestauradasPorModalidadeComSuasLegendas)
{
    EXPECT_EQ(instrucoesDoModelo(QStringLiteral("C")), (QList<int>{1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17}));
    EXPECT_EQ(instrucoesDoModelo(QStringLiteral("D")), (QList<int>{1, 2, 4, 18}));
    EXPECT_EQ(instrucoesDoModelo(QString()), (QList<int>{1, 2, 4, 18}));
    EXPECT_EQ(legendaInstrucaoModelo(1), QStringLiteral("Abatimento"));
    EXPECT_EQ(legendaInstrucaoModelo(3), QStringLiteral("Desconto"));
    EXPECT_EQ(legendaInstrucaoModelo(10), QStringLiteral("Juros"));
    EXPECT_EQ(legendaInstrucaoModelo(13), QStringLiteral("Multa"));
    EXPECT_EQ(legendaInstrucaoModelo(15), QStringLiteral("Baixa"));
    EXPECT_EQ(legendaInstrucaoModelo(17), QStringLiteral("Protesto"));
    EXPECT_EQ(legendaInstrucaoModelo(18), QStringLiteral("Taxa Desconto"));
    EXPECT_EQ(legendaInstrucaoModelo(11), QString());
}

} // namespace
} // namespace fx::teste::titulos
