// A series of parcels: the due dates by day of the month or by term, the
// seu número suffixes, consecutive numbers, dated instructions that follow
// each parcel's due date, and all or nothing of the series.

#include "tests/titles/entry/dados_apoio.h"

#include "tests/support/bancosubstituto.h"
#include "titles/base/dadostitulo.h"

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

// Turns each date into its dd/mm/aaaa text, in list order, so a mismatch prints as readable
// strings instead of Data values.
QStringList datas(const QList<Data> &l)
{
    QStringList r;
    for (const Data &d : l)
        r << d.ddMmAaaa();
    return r;
}

// The first parcel is always the given first date. By day, 31 from 31/01/2024 gives 29/02 in the
// leap February, then 31/03 again, so a short month does not shift the later dates. By term, 30
// from 15/01/2024 gives 14/02, because January has 31 days, then 15/03, because February 2024 has
// 29 days.
TEST(VencimentosParcelas, PorDiaDoMesOuPorPrazo)
{
    // Each case gives a first due date, the rule, the day or term for that rule, the number of
    // parcels and the dates expected.
    const struct {
        const char *primeiro;
        RegraVencimento regra;
        int diaOuPrazo;
        int quantidade;
        QStringList esperado;
    } casos[] = {
        // The chosen day, or the month's last day when the month is shorter.
        {"31/01/2024", RegraVencimento::Dia, 31, 4, {"31/01/2024", "29/02/2024", "31/03/2024", "30/04/2024"}},
        {"31/01/2023", RegraVencimento::Dia, 29, 3, {"31/01/2023", "28/02/2023", "29/03/2023"}},
        // A first due date on the 1st: the chosen day of the same month.
        {"01/03/2024", RegraVencimento::Dia, 15, 3, {"01/03/2024", "15/03/2024", "15/04/2024"}},
        {"20/05/2024", RegraVencimento::Dia, 1, 3, {"20/05/2024", "01/06/2024", "01/07/2024"}},
        {"01/05/2024", RegraVencimento::Dia, 1, 2, {"01/05/2024", "01/06/2024"}},
        {"15/12/2024", RegraVencimento::Dia, 10, 3, {"15/12/2024", "10/01/2025", "10/02/2025"}},
        {"15/01/2024", RegraVencimento::Prazo, 30, 3, {"15/01/2024", "14/02/2024", "15/03/2024"}},
        {"10/12/2024", RegraVencimento::Prazo, 45, 2, {"10/12/2024", "24/01/2025"}},
        {"10/03/2024", RegraVencimento::Prazo, 30, 1, {"10/03/2024"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.primeiro);
        SerieParcelas s;
        s.quantidade = c.quantidade;
        s.regra = c.regra;
        (c.regra == RegraVencimento::Dia ? s.dia : s.prazo) = c.diaOuPrazo;
        // Every first date in this table is a real date, so the parsed optional is dereferenced
        // without a check.
        EXPECT_EQ(datas(vencimentosParcelas(*Data::lerDdMmAaaa(QString::fromLatin1(c.primeiro)), s)), c.esperado);
    }
}

// The base text comes first, then the parcel number in two digits, then the parcel count in two
// digits. Parcel 2 of 5 under "ABC" gives "ABC0205", and an empty base leaves only the four
// digits.
TEST(VencimentosParcelas, SeuNumeroDeCadaParcela)
{
    EXPECT_EQ(seuNumeroParcela(QStringLiteral("ABC"), 2, 5), QStringLiteral("ABC0205"));
    EXPECT_EQ(seuNumeroParcela(QStringLiteral("NF12"), 3, 3), QStringLiteral("NF120303"));
    EXPECT_EQ(seuNumeroParcela(QString(), 10, 12), QStringLiteral("1012"));
}

class ParcelasTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "11"}, {0, "22"}, {0, "33"}}));
        // The beneficiary's last nosso número is 00000041, so a series of three is expected to use
        // 00000042 to 00000044.
        inserirCedente(Cedente, QStringLiteral("00000041"));
    }

    // Builds the shared complete title with seu número "NF12" and first due date 10/03/2024, and
    // attaches a series whose day or term is set the same way as in the table test.
    static DadosTitulo serie(RegraVencimento regra, int diaOuPrazo, int quantidade)
    {
        DadosTitulo t = tituloCompleto();
        t.seuNumero = QStringLiteral("NF12");
        t.dataVencimento = QStringLiteral("10/03/2024");
        SerieParcelas s;
        s.quantidade = quantidade;
        s.regra = regra;
        (regra == RegraVencimento::Dia ? s.dia : s.prazo) = diaOuPrazo;
        t.parcelas = s;
        return t;
    }

    Ambiente amb;
};

TEST_F(ParcelasTest, TresParcelasComNumerosConsecutivos)
{
    DadosTitulo t = serie(RegraVencimento::Prazo, 30, 3);
    t.tipoVencimento = QStringLiteral("1"); // a series is always dated
    // A discount 5 days before, and interest 10 days after, the first due
    // date; a fine dated on it; a dated instruction left unticked.
    t.instrucao(2) = {true, QStringLiteral("05/03/2024"), {}, {}, lerValor(u"5")};
    t.instrucao(9) = {true, QStringLiteral("20/03/2024"), {}, {}, lerValor(u"0,50")};
    t.instrucao(14) = {true, QStringLiteral("10/03/2024"), {}, {}, lerValor(u"2")};
    // Instruction 3 is unticked, so it gets no TBTITULO_INSTRUCAO row below. Its filled date still
    // produces a day difference.
    t.instrucao(3) = {false, QStringLiteral("01/03/2024"), {}, lerPercentual(u"1"), lerValor(u"1")};
    t.instrucao(16) = {true, {}, lerPrazo(u"5"), {}, {}};

    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
    ASSERT_EQ(r.titulos.size(), 3);
    // The first title code is 1 and the last is 3, so the three parcels take consecutive title
    // codes.
    EXPECT_EQ(r.primeiroCodigo(), 1);
    EXPECT_EQ(r.ultimoCodigo(), 3);

    const QList<QVariantMap> titulos = linhas(QStringLiteral("SELECT * FROM TBTITULO ORDER BY Cod_Titulo"));
    ASSERT_EQ(titulos.size(), 3);
    // The seu número of a parcel is "NF12", then the parcel number in two digits, then "03" for
    // the count: parcel 2 is "NF120203".
    const auto seuNumero = [](int parcela) { return QStringLiteral("NF12%1").arg(parcela, 2, 10, QLatin1Char('0')) + "03"; };
    // Each date is 30 days after the one before it: 10/03 plus 30 is 09/04, and 09/04 plus 30 is
    // 09/05.
    const char *vencimentos[] = {"10/03/2024", "09/04/2024", "09/05/2024"};
    for (int i = 0; i < 3; ++i) {
        conferirLinha(titulos[i],
                      {{QStringLiteral("Cod_Titulo"), qint64(i + 1)},
                       {QStringLiteral("tipo_vencimento"), QStringLiteral("D")},
                       {QStringLiteral("Forma_Cobranca"), QStringLiteral("P")},
                       {QStringLiteral("Nosso_Numero"), QStringLiteral("0000004%1").arg(2 + i)},
                       {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("%1%1").arg(i + 1)},
                       {QStringLiteral("Seu_Numero"), seuNumero(i + 1)},
                       {QStringLiteral("Data_Vencimento"), QString::fromLatin1(vencimentos[i])},
                       // Everything else is the same on every parcel.
                       {QStringLiteral("Valor_Titulo"), 1234.56},
                       {QStringLiteral("Data_Emissao"), QStringLiteral("15/03/2024")},
                       {QStringLiteral("Cod_Sacado"), QStringLiteral("12345678000195")},
                       {QStringLiteral("Nome_Sacador"), QStringLiteral("Maria Souza")},
                       {QStringLiteral("Ind_Msg_frente"), QStringLiteral("S")},
                       {QStringLiteral("Ind_Instrucao"), QStringLiteral("S")}},
                      qPrintable(QStringLiteral("parcela %1").arg(i + 1)));
        EXPECT_EQ(r.titulos[i].dataVencimento, QString::fromLatin1(vencimentos[i]));
        EXPECT_EQ(r.titulos[i].seuNumero, seuNumero(i + 1));
    }
    // The beneficiary's last nosso número is left at the number of the final parcel.
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000044")));
    // One nnumcalc call per parcel, in parcel order, each with the next consecutive nosso número.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")),
              (QStringList{"00000042|8|  ", "00000043|8|  ", "00000044|8|  "}));

    // Each dated instruction keeps its distance to its parcel's due date.
    EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_Titulo || ':' || cod_texto_instrucao || ':' || Data"
                                    " FROM TBTITULO_INSTRUCAO ORDER BY Cod_Titulo, cod_texto_instrucao")),
              (QStringList{"1:2:05/03/2024", "1:9:20/03/2024", "1:14:10/03/2024", "1:16:", "2:2:04/04/2024", "2:9:19/04/2024",
                           "2:14:09/04/2024", "2:16:", "3:2:04/05/2024", "3:9:19/05/2024", "3:14:09/05/2024", "3:16:"}));
    // "0,50" is stored as 0.5. DISTINCT returning one row means every parcel carries the same
    // value for instruction 9.
    EXPECT_EQ(coluna(QStringLiteral("SELECT DISTINCT valor FROM TBTITULO_INSTRUCAO WHERE cod_texto_instrucao = 9")),
              QStringList{QStringLiteral("0.5")});
    // The differences the screen keeps in its hidden boxes: the unticked
    // dated instruction counts too when its date is filled.
    EXPECT_EQ(r.diferencaDias[1], -5);
    // Each index is the instruction code minus one. Instruction 3 has date 01/03/2024 against the
    // first due date 10/03/2024, which gives -9. Instruction 9 has 20/03, which gives +10.
    // Instruction 14, dated on the due date itself, gives 0.
    EXPECT_EQ(r.diferencaDias[2], -9);
    EXPECT_EQ(r.diferencaDias[8], 10);
    EXPECT_EQ(r.diferencaDias[13], 0);
    // Instruction 1 was never set, so it has no difference at all, which is different from 0.
    EXPECT_EQ(r.diferencaDias[0], std::nullopt);

    // Each parcel gets its own pair of message rows, one for C and one for F.
    EXPECT_EQ(coluna(QStringLiteral("SELECT cod_titulo || Local_Impressao FROM TBTITULO_MENSAGEM"
                                    " ORDER BY cod_titulo, Local_Impressao")),
              (QStringList{"1C", "1F", "2C", "2F", "3C", "3F"}));
    // The payer and the drawer join the register once for the series.
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 2);
}

// Day 31 from 31/01/2024 falls back to 29/02 in February. The seu número suffix still counts
// parcels out of 3.
TEST_F(ParcelasTest, PorDiaDoMes)
{
    DadosTitulo t = serie(RegraVencimento::Dia, 31, 3);
    t.dataVencimento = QStringLiteral("31/01/2024");
    t.seuNumero = QStringLiteral("ABC");
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || ' ' || Data_Vencimento FROM TBTITULO ORDER BY Cod_Titulo")),
              (QStringList{"ABC0103 31/01/2024", "ABC0203 29/02/2024", "ABC0303 31/03/2024"}));
}

// A series always takes automatic numbers, whatever the record says.
TEST_F(ParcelasTest, SerieSempreNumeraAutomaticamente)
{
    // Turning automatic numbering off and typing "500" has no effect on a series. The numbers
    // still continue from 00000041.
    DadosTitulo t = serie(RegraVencimento::Prazo, 30, 2);
    t.nossoNumeroAutomatico = false;
    t.nossoNumero = QStringLiteral("500");
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO ORDER BY Cod_Titulo")),
              (QStringList{"00000042", "00000043"}));
}

// nnumcalc failing on parcel 2 of 3, or the insert of parcel 2 failing:
// not even parcel 1 remains.
TEST_F(ParcelasTest, FalhaNaSegundaParcelaDesfazASerie)
{
    // The first call succeeds and the second returns code 7. The failure is reported with that
    // code, and nothing of parcel 1 is left behind.
    definirRespostas(amb, QStringLiteral("nnumcalc"), {{0, "11"}, {7, ""}});
    ResultadoGravacao r = gravarTitulo(gCnnBanco, serie(RegraVencimento::Prazo, 30, 3));
    EXPECT_EQ(r.falha, FalhaGravacao::DigitoVerificador);
    EXPECT_EQ(r.mensagem, QStringLiteral("Execucao Invalida da NNUMCALC, codigo = 7"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 0);
    // The last nosso número is back at 00000041, so the number taken for parcel 1 was undone with
    // the rest of the series.
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));

    definirRespostas(amb, QStringLiteral("nnumcalc"), {{0, "11"}});
    // The trigger refuses only the insert whose seu número is "NF120203", that is, parcel 2 of 3.
    // Parcel 1 has already been inserted by then, inside the same save.
    gCnnBanco.executar(QStringLiteral("CREATE TRIGGER falha BEFORE INSERT ON TBTITULO WHEN NEW.Seu_Numero = 'NF120203'"
                                      " BEGIN SELECT RAISE(ABORT, 'parcela recusada'); END"));
    r = gravarTitulo(gCnnBanco, serie(RegraVencimento::Prazo, 30, 3));
    EXPECT_EQ(r.falha, FalhaGravacao::Banco);
    // The message names the parcel whose insert failed, and the database's refusal is given
    // separately in causa.
    EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao incluir Parcela 2"));
    EXPECT_EQ(r.causa, QStringLiteral(
                           "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido."));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 0);
    // The payer and drawer added for parcel 1 are removed too, so the register changes only when
    // the whole series is saved.
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 0);
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));
}

// A series the record cannot describe is refused before anything is written.
TEST_F(ParcelasTest, SerieInvalidaERecusada)
{
    // Each case breaks one condition of the series and expects its own message.
    const struct {
        const char *caso;
        int quantidade;
        RegraVencimento regra;
        int diaOuPrazo;
        const char *primeiro;
        QString mensagem;
    } casos[] = {
        {"sem parcelas", 0, RegraVencimento::Prazo, 30, "10/03/2024", QStringLiteral("Quantidade de parcelas inválida")},
        {"cem parcelas", 100, RegraVencimento::Prazo, 30, "10/03/2024", QStringLiteral("Quantidade de parcelas inválida")},
        {"dia 32", 2, RegraVencimento::Dia, 32, "10/03/2024", QStringLiteral("Dia inválido")},
        {"prazo negativo", 2, RegraVencimento::Prazo, -1, "10/03/2024", QStringLiteral("Prazo inválido")},
        {"sem vencimento", 2, RegraVencimento::Prazo, 30, "", QStringLiteral("Data de vencimento inválida")},
        {"vencimento impossível", 2, RegraVencimento::Dia, 5, "30/02/2024", QStringLiteral("Data de vencimento inválida")},
    };
    // The same fixture database is reused across cases. This works only because each refusal must
    // leave TBTITULO empty.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        DadosTitulo t = serie(c.regra, c.diaOuPrazo, c.quantidade);
        // This replaces the 10/03/2024 set by serie. An empty string and the impossible 30/02/2024
        // are both refused as an invalid due date.
        t.dataVencimento = QString::fromLatin1(c.primeiro);
        const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
        EXPECT_EQ(r.falha, FalhaGravacao::DadosInvalidos);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    }
}

} // namespace
} // namespace fx::teste::titulos
