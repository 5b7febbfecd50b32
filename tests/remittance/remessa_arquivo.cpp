// The remittance file byte for byte against a file worked out by hand from
// the column tables: accents and apostrophes in Windows-1252, over-long texts
// cut, short ones padded, tabs and line breaks as blanks, the instruction
// columns of an ordinary and of an "S" carteira, front and back messages, a
// drawer, an alteration request with drawer and field changes, a write-off
// request, and the trailer's count and total.

#include "tests/remittance/remessa_apoio.h"

#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

// Fixture whose SetUp stores one beneficiary with two titles, an alteration request and a
// write-off request, so that gerar can send all four in one run and the result can be held against
// the hand-worked file.
class ArquivoGolden : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The name carries accented letters and an apostrophe, which the header carries through
        // Windows-1252.
        inserirCedente(Cedente, QStringLiteral("Indústria D'Ávila Comércio de Peças Ltda"), QStringLiteral("12345000100"));
        // Title 1 holds values entered as a user might type them: a lower-case aceite and UFs, a
        // tab inside the payer's address, a seven-digit CEP, and a long customer key, number and
        // payer name. It also has a drawer of type F.
        inserirTitulo(1, {{QStringLiteral("Nosso_Numero"), QStringLiteral("00000123")},
                          {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("45")},
                          {QStringLiteral("Chave_Cliente"), QStringLiteral("CHAVE-CLIENTE-MUITO-LONGA-DEMAIS")},
                          {QStringLiteral("Seu_Numero"), QStringLiteral("NF-0001/2024-XYZ")},
                          {QStringLiteral("Valor_Titulo"), 1234.56},
                          {QStringLiteral("Ind_Aceite"), QStringLiteral("s")},
                          {QStringLiteral("Tipo_Sacado"), QStringLiteral("J")},
                          {QStringLiteral("Cod_Sacado"), QStringLiteral("12345678000199")},
                          {QStringLiteral("Nome_Sacado"), QStringLiteral("JOSÉ D'ÁGUA COMÉRCIO DE ALIMENTOS E BEBIDAS LTDA")},
                          {QStringLiteral("Endereco_Sacado"), QStringLiteral("Rua do Ouvidor 1\tSala 2")},
                          {QStringLiteral("cep_sacado"), QStringLiteral("1310100")},
                          {QStringLiteral("Cidade_Sacado"), QStringLiteral("São Paulo")},
                          {QStringLiteral("UF_Sacado"), QStringLiteral("sp")},
                          {QStringLiteral("Tipo_Sacador"), QStringLiteral("F")},
                          {QStringLiteral("Cod_Sacador"), QStringLiteral("12345678901")},
                          {QStringLiteral("Nome_Sacador"), QStringLiteral("Maria Sacadora")},
                          {QStringLiteral("Endereco_Sacador"), QStringLiteral("Av. Brasil 100")},
                          {QStringLiteral("cep_sacador"), QStringLiteral("20040002")},
                          {QStringLiteral("Cidade_Sacador"), QStringLiteral("Rio de Janeiro")},
                          {QStringLiteral("UF_Sacador"), QStringLiteral("rj")}});
        // No carteira is set on title 1, so instructions 9, 12 and 16 go through the ordinary
        // carteira's columns. Instruction 9 brings a date and a value, 12 brings days and a value,
        // and 16 brings days only.
        inserirInstrucao(1, 9, QStringLiteral("20/04/2024"), 0, 0, 1.5);
        inserirInstrucao(1, 12, QString(), 3, 2.0, 0);
        inserirInstrucao(1, 16, QString(), 5, 0, 0);
        // The front message has blank lines between its lines and after the last one, which the
        // message records must space out.
        inserirMensagem(1, QStringLiteral("F"), QStringLiteral("Linha um\r\n\r\nLinha dois com acentuação\r\n\r\n"));
        QStringList palavras;
        for (int i = 1; i <= 20; ++i)
            palavras << QStringLiteral("palavra%1").arg(i, 2, 10, QLatin1Char('0'));
        // Twenty words, palavra01 to palavra20, each nine characters long and joined by single
        // blanks, make a back message of 20 × 9 + 19 = 199 characters.
        inserirMensagem(1, QStringLiteral("V"), palavras.join(QLatin1Char(' ')));

        // Title 2 is on carteira 3, the S carteira. It has a lower-case printing responsibility,
        // due-date kind 1 with no due date, a one-character seu número and no drawer.
        inserirTitulo(2, {{QStringLiteral("Nosso_Numero"), QStringLiteral("00000124")},
                          {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("46")},
                          {QStringLiteral("Cod_Carteira"), 3},
                          {QStringLiteral("resp_impressao"), QStringLiteral("c")},
                          {QStringLiteral("tipo_vencimento"), QStringLiteral("1")},
                          {QStringLiteral("Data_Vencimento"), QString()},
                          {QStringLiteral("Seu_Numero"), QStringLiteral("2")},
                          {QStringLiteral("Valor_Titulo"), 10.0},
                          {QStringLiteral("Ind_Aceite"), QStringLiteral("n")},
                          {QStringLiteral("Cod_Sacado"), QStringLiteral("123456789")},
                          {QStringLiteral("Nome_Sacado"), QStringLiteral("Ana")},
                          {QStringLiteral("Endereco_Sacado"), QStringLiteral("Rua A")},
                          {QStringLiteral("cep_sacado"), QStringLiteral("12345000")},
                          {QStringLiteral("Cidade_Sacado"), QStringLiteral("Campinas")},
                          {QStringLiteral("UF_Sacado"), QStringLiteral("SP")}});
        // Instructions 12 and 10 on the S carteira, whose instruction columns differ from the
        // ordinary carteira's.
        inserirInstrucao(2, 12, QString(), 4, 2.5, 0);
        inserirInstrucao(2, 10, QString(), 0, 1.0, 0);
        // A receipt message with leading blanks and a line break, stored under C, goes into the
        // detail record and writes no message record of its own.
        inserirMensagem(2, QStringLiteral("C"), QStringLiteral("  Recibo do cedente\r\nsegunda linha e mais texto"));

        // The alteration request lists its fields out of code order. Fields 90, 91 and 92 are
        // drawer fields, and field 4 is given as a formatted amount.
        inserirPedido(1, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"),
                      {{8, QStringLiteral("123")},
                       {92, QStringLiteral("Novo Sacador")},
                       {6, QStringLiteral("30/06/2024")},
                       {90, QStringLiteral("j")},
                       {4, QStringLiteral("1.234,56")},
                       {91, QStringLiteral("12345678000199")}});
        inserirPedido(2, QStringLiteral("B"), QStringLiteral("00000888"), QStringLiteral("22"));
    }

    // Runs the remittance over the four items in the order title 1, title 2, alteration 1,
    // write-off 2. Each progress call is recorded as "k de n" for the test to check.
    ResultadoRemessa gerar(const QString &nome)
    {
        OpcoesRemessa o;
        o.caminho = amb.raiz() + QStringLiteral("/remessas/") + nome;
        o.codCedente = Cedente;
        o.itens = {titulo(1), titulo(2), alteracao(1), baixa(2)};
        o.progresso = [this](int k, int n) { progresso << QStringLiteral("%1 de %2").arg(k).arg(n); };
        return BprGeraRemessaCobranca(fx::gCnnBanco, o);
    }

    Ambiente amb;
    QStringList progresso;
};

TEST_F(ArquivoGolden, ArquivoIgualAoConferidoAMao)
{
    // The name follows the proposed pattern COBR400_number_ddMMyyyyhhmmss, and the test later
    // asserts that it is the only file left in the folder.
    const ResultadoRemessa r = gerar(QStringLiteral("COBR400_1_15032024100000.txt"));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    const QByteArray escrito = lerArquivo(r.arquivo);
    const QByteArray esperado = lerArquivo(QStringLiteral(FX_GOLDEN_REMESSA "/remessa_cobranca.txt"));
    ASSERT_FALSE(esperado.isEmpty());
    // Decoding both files and splitting them at CR LF lets a mismatch be reported by line and
    // column, with both lines printed, before the byte comparison.
    const QStringList a = Cp1252::decodificar(escrito).split(QStringLiteral("\r\n"));
    const QStringList b = Cp1252::decodificar(esperado).split(QStringLiteral("\r\n"));
    ASSERT_EQ(a.size(), b.size());
    // Columns run to the longer of the two lines. Calling mid past a line's end gives an empty
    // string, so a length difference fails at the first extra column.
    for (int i = 0; i < a.size(); ++i)
        for (int c = 0; c < qMax(a[i].size(), b[i].size()); ++c)
            ASSERT_EQ(a[i].mid(c, 1), b[i].mid(c, 1)) << "linha " << i + 1 << " coluna " << c + 1 << "\n"
                                                      << a[i].toStdString() << "\n"
                                                      << b[i].toStdString();
    // The bytes must match too, which the decoded comparison alone does not require.
    EXPECT_EQ(escrito, esperado);

    // Header, 5 title records, 4 alteration, 1 write-off, trailer.
    EXPECT_EQ(r.registros, 12);
    EXPECT_EQ(r.titulos, 2);
    EXPECT_EQ(r.alteracoes, 1);
    EXPECT_EQ(r.baixas, 1);
    // Title 1's 1234.56 plus title 2's 10.00 is 1244.56, that is 124456 units.
    EXPECT_EQ(r.total, Dinheiro::deUnidades(124456));
    EXPECT_EQ(r.numeroRemessa, 1);
    EXPECT_EQ(progresso, (QStringList{QStringLiteral("1 de 4"), QStringLiteral("2 de 4"), QStringLiteral("3 de 4"),
                                      QStringLiteral("4 de 4")}));
    // Nothing but the chosen file is left in the folder.
    EXPECT_EQ(arquivosDaPasta(amb.raiz() + QStringLiteral("/remessas")),
              QStringList{QStringLiteral("COBR400_1_15032024100000.txt")});
}

TEST_F(ArquivoGolden, DescontoMarcaOCabecalho)
{
    OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/d.txt");
    o.codCedente = Cedente;
    o.modalidade = remittance::Modalidade::Desconto;
    o.itens = {baixa(2)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    const QStringList linhas = Cp1252::decodificar(lerArquivo(r.arquivo)).split(QStringLiteral("\r\n"));
    ASSERT_EQ(linhas.size(), 4); // header, write-off, trailer, and the empty text after the last CR LF
    // Columns 110 to 116 of the header show the Desconto mark.
    EXPECT_EQ(linhas[0].mid(109, 7), QStringLiteral("8808 X "));
    // No title: the trailer's total stays blank.
    EXPECT_EQ(linhas[2], QStringLiteral("9") + QString(393, QLatin1Char(' ')) + QStringLiteral("000003"));
}

} // namespace
} // namespace fx::teste::remessa400
