// Saving one title: the rows written, column by column; the numbers given
// inside the save; the refusals; and a failure at any step leaving nothing.

#include "tests/titles/entry/dados_apoio.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/numeracao.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/bloqueio.h"
#include "tests/support/gerador.h"
#include "titles/base/dadostitulo.h"

#include <set>
#include <thread>

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

// Every test here starts from a fresh Ambiente with a substitute nnumcalc that answers code 0 and
// the digits "78", and with the beneficiary Cedente holding 00000041 as its stored last nosso
// número. A first automatic save therefore takes 00000042 with check digits 78.
class GravacaoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The substitute has to be in place before any save. Without nnumcalc in the program
        // folder a save is refused with the library-missing message, as GravacaoSemBiblioteca
        // checks below.
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        inserirCedente(Cedente, QStringLiteral("00000041"));
    }

    // The environment's clock is what every save stamps into its update columns. Carimbo holds the
    // same moment as text.
    Ambiente amb; // 15/03/2024 10:00:00
};

// The text every Ult_atualizacao / ult_atualizacao column must hold after a save in these
// fixtures. It has to match the Ambiente clock, or each conferirLinha that names it fails.
const QString Carimbo = QStringLiteral("15/03/2024 10:00:00");
// A beneficiary whose stored last nosso número is not made of digits.
const QString CedenteNaoNumerico = QStringLiteral("0003111111105");

// One save of a title with every kind of field filled. Each written column is compared with its
// value and its storage kind, so a number stored as text or an empty text stored as NULL fails
// here.
TEST_F(GravacaoTest, TituloComTodosOsCamposGravaCadaColunaComoDigitado)
{
    // tituloCompleto ticks no instruction, so the instructions below are the only ones the save
    // can write.
    DadosTitulo t = tituloCompleto();
    // Every kind of instruction field: amounts, dates, percentages, days,
    // one left empty where the instruction has it, and values typed in
    // fields the instruction does not have (never written).
    t.instrucao(1) = {true, QStringLiteral("01/01/2024"), 9, lerPercentual(u"1"), lerValor(u"10,00")};
    // Instruction 1 above keeps only its value: its typed date, days and percentage are written as
    // '', 0 and 0.0 (first expected row), the date being the '' a new title gets. Instruction 2
    // keeps its date and value and drops nothing typed.
    t.instrucao(2) = {true, QStringLiteral("05/04/2024"), {}, {}, lerValor(u"5,5")};
    t.instrucao(3) = {true, QStringLiteral("10/04/2024"), {}, lerPercentual(u"2,5"), lerValor(u"7")};
    // An empty text in a field the instruction has is carried as NULL. A field the instruction
    // lacks is written as 0 or 0.0 instead, so the two cases differ in the stored kind.
    t.instrucao(9) = {true, QStringLiteral("20/04/2024"), {}, {}, lerValor(u"")};
    // The percentage keeps three decimals (2.125 comes back as 2.125), and the days field is
    // stored as a whole number.
    t.instrucao(12) = {true, {}, lerPrazo(u"5"), lerPercentual(u"2,125"), {}};
    // An empty days text is the NULL case again, this time in the integer column prazo.
    t.instrucao(16) = {true, {}, lerPrazo(u""), {}, {}};
    // Ticked with nothing typed: the row is still written, all zeros and an empty date.
    t.instrucao(17) = {true, {}, {}, {}, {}};
    t.instrucao(18) = {true, {}, {}, lerPercentual(u"1,5"), {}};
    t.instrucao(10) = {false, {}, {}, lerPercentual(u"3"), {}}; // shown but unticked: not saved

    // ResultadoGravacao tests true only for a save that went through. mensagem and causa are
    // printed so a failure shows the step and the database's text.
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
    ASSERT_EQ(r.titulos.size(), 1);
    EXPECT_EQ(r.primeiroCodigo(), 1);
    EXPECT_EQ(r.ultimoCodigo(), 1);
    // The stored last 00000041 plus one, padded to eight digits.
    EXPECT_EQ(r.titulos[0].nossoNumero, QStringLiteral("00000042"));
    EXPECT_EQ(r.titulos[0].ncNossoNumero, QStringLiteral("78"));
    // The substitute records each call it receives. A single recorded call means the check digits
    // were asked for once, for the number the title took.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")), QStringList{QStringLiteral("00000042|8|  ")});

    // SELECT * hands conferirLinha every column by name. Only the columns listed in the expected
    // map are compared.
    const QList<QVariantMap> titulos = linhas(QStringLiteral("SELECT * FROM TBTITULO"));
    ASSERT_EQ(titulos.size(), 1);
    // An empty text value, as opposed to the QVariant() used where NULL is expected. conferirLinha
    // compares the storage kind, so a column expected as vazio must hold text.
    const QString vazio;
    // Within the title row the payer's fields are kept exactly as typed (trailing space, leading
    // space, "rs"), while the drawer's name is trimmed. Forma_Cobranca is "U" for a title with no
    // parcel series. Ind_Msg_verso is "N" because the back message is blank even though ticked.
    conferirLinha(titulos[0],
                  {
                      {QStringLiteral("tipo_vencimento"), QStringLiteral("D")},
                      {QStringLiteral("Cod_Titulo"), qint64(1)},
                      {QStringLiteral("Tipo_cobranca"), QStringLiteral("C")},
                      {QStringLiteral("resp_impressao"), QStringLiteral("B")},
                      {QStringLiteral("Cod_cedente"), Cedente},
                      {QStringLiteral("Nosso_Numero"), QStringLiteral("00000042")},
                      {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("78")},
                      {QStringLiteral("Cod_Bloqueto"), qint64(1)},
                      {QStringLiteral("Cod_Carteira"), qint64(1)},
                      {QStringLiteral("Num_Documento"), qint64(51)},
                      {QStringLiteral("Data_Emissao"), QStringLiteral("15/03/2024")},
                      {QStringLiteral("Seu_Numero"), QStringLiteral("NF-123")},
                      {QStringLiteral("Valor_Titulo"), 1234.56},
                      {QStringLiteral("Data_Vencimento"), QStringLiteral("15/04/2024")},
                      {QStringLiteral("Ind_Aceite"), QStringLiteral("S")},
                      {QStringLiteral("Chave_Cliente"), QStringLiteral("PEDIDO 77")},
                      {QStringLiteral("Forma_Cobranca"), QStringLiteral("U")},
                      {QStringLiteral("Tipo_Sacado"), QStringLiteral("J")},
                      {QStringLiteral("Cod_Sacado"), QStringLiteral("12345678000195")},
                      {QStringLiteral("Nome_Sacado"), QStringLiteral("D'Ávila Comércio ")},
                      {QStringLiteral("Endereco_Sacado"), QStringLiteral(" Rua das Flores, 10")},
                      {QStringLiteral("cep_sacado"), QStringLiteral("90010000")},
                      {QStringLiteral("Cidade_Sacado"), QStringLiteral("PORTO ALEGRE")},
                      {QStringLiteral("UF_Sacado"), QStringLiteral("rs")},
                      {QStringLiteral("Tipo_Sacador"), QStringLiteral("F")},
                      {QStringLiteral("Cod_Sacador"), QStringLiteral("52998224725")},
                      {QStringLiteral("Nome_Sacador"), QStringLiteral("Maria Souza")},
                      {QStringLiteral("Endereco_Sacador"), QStringLiteral("Av. Brasil, 200")},
                      {QStringLiteral("cep_sacador"), QStringLiteral("01310000")},
                      {QStringLiteral("Cidade_Sacador"), QStringLiteral("SAO PAULO")},
                      {QStringLiteral("UF_Sacador"), QStringLiteral("SP")},
                      {QStringLiteral("Ind_Msg_Cedente"), QStringLiteral("S")},
                      {QStringLiteral("Ind_Msg_frente"), QStringLiteral("S")},
                      {QStringLiteral("Ind_Msg_verso"), QStringLiteral("N")},
                      {QStringLiteral("Ind_Impressao"), QStringLiteral("N")},
                      {QStringLiteral("Ind_Instrucao"), QStringLiteral("S")},
                      {QStringLiteral("Ult_atualizacao"), Carimbo},
                      // Left to the table's defaults: a title not yet sent.
                      {QStringLiteral("numero_registro"), qint64(0)},
                      {QStringLiteral("data_registro"), vazio},
                      {QStringLiteral("cod_ocorrencia"), qint64(0)},
                      {QStringLiteral("cod_ocorrencia_rejeitada"), vazio},
                      {QStringLiteral("COD_LIMPEZA"), qint64(0)},
                  },
                  "TBTITULO");

    // rowid order is insertion order, so this also checks the order in which the instructions are
    // written.
    const QList<QVariantMap> instrucoes = linhas(QStringLiteral("SELECT * FROM TBTITULO_INSTRUCAO ORDER BY rowid"));
    // Three different stored kinds are expected below: NULL (nulo), whole-number 0 (zero) and real
    // 0.0 (zeroReal). Absent days are written as 0, absent percentages and values as 0.0.
    const QVariant nulo;
    const QVariant zero = qint64(0);
    const QVariant zeroReal = 0.0;
    const struct {
        qint64 codigo;
        QVariant data, prazo, percentual, valor;
    } esperadas[] = {
        // Rows in code order, whatever order the frames were chosen in.
        {1, vazio, zero, zeroReal, 10.0},
        {2, QStringLiteral("05/04/2024"), zero, zeroReal, 5.5},
        {3, QStringLiteral("10/04/2024"), zero, 2.5, 7.0},
        {9, QStringLiteral("20/04/2024"), zero, zeroReal, nulo},
        {12, vazio, qint64(5), 2.125, zeroReal},
        {16, vazio, nulo, zeroReal, zeroReal},
        {17, vazio, zero, zeroReal, zeroReal},
        {18, vazio, zero, 1.5, zeroReal},
    };
    // An exact count: the unticked instruction 10 must not add a row, and no ticked one may be
    // lost.
    ASSERT_EQ(instrucoes.size(), qsizetype(std::size(esperadas)));
    for (size_t i = 0; i < std::size(esperadas); ++i) {
        const auto &e = esperadas[i];
        // Each row also carries Cod_Titulo 1 and COD_LIMPEZA 0, the values a live title's
        // instructions get.
        conferirLinha(instrucoes[qsizetype(i)],
                      {{QStringLiteral("Cod_Titulo"), qint64(1)},
                       {QStringLiteral("cod_texto_instrucao"), e.codigo},
                       {QStringLiteral("Data"), e.data},
                       {QStringLiteral("prazo"), e.prazo},
                       {QStringLiteral("percentual"), e.percentual},
                       {QStringLiteral("valor"), e.valor},
                       {QStringLiteral("COD_LIMPEZA"), zero}},
                      qPrintable(QStringLiteral("TBTITULO_INSTRUCAO %1").arg(e.codigo)));
    }

    // The blank back message gets neither a row nor its flag; the others
    // are stored as the picker left them, and the beneficiary's place is "C".
    const QList<QVariantMap> mensagens = linhas(QStringLiteral("SELECT * FROM TBTITULO_MENSAGEM ORDER BY rowid"));
    // Two rows: the front message and the beneficiary's. The back one, ticked but holding only
    // spaces, writes nothing.
    ASSERT_EQ(mensagens.size(), 2);
    // The message text is stored untouched, CR LF and trailing space included. Unlike the register
    // below, messages are not trimmed.
    conferirLinha(mensagens[0],
                  {{QStringLiteral("cod_titulo"), qint64(1)},
                   {QStringLiteral("Local_Impressao"), QStringLiteral("F")},
                   {QStringLiteral("Descr_mensagem"), QStringLiteral("Linha 1\r\nLinha 2 ")},
                   {QStringLiteral("ult_atualizacao"), Carimbo},
                   {QStringLiteral("COD_LIMPEZA"), zero}},
                  "TBTITULO_MENSAGEM F");
    // The beneficiary's message is the second row, so messages are inserted front first, then the
    // beneficiary's.
    conferirLinha(mensagens[1],
                  {{QStringLiteral("cod_titulo"), qint64(1)},
                   {QStringLiteral("Local_Impressao"), QStringLiteral("C")},
                   {QStringLiteral("Descr_mensagem"), QStringLiteral("Não receber após o vencimento")},
                   {QStringLiteral("ult_atualizacao"), Carimbo}},
                  "TBTITULO_MENSAGEM C");

    // The payer and the drawer were new: both join the register, trimmed,
    // the state upper-cased; the drawer's type is the register's.
    const QList<QVariantMap> sacados = linhas(QStringLiteral("SELECT * FROM TBSACADO ORDER BY Tipo_inscricao_sacado DESC"));
    // Ordering by type descending puts the payer ("J") before the drawer ("F").
    ASSERT_EQ(sacados.size(), 2);
    // In the register the payer is trimmed and its state upper-cased ("rs" becomes "RS"). The
    // title row above kept both as typed, so the two writes normalise differently.
    conferirLinha(sacados[0],
                  {{QStringLiteral("Cod_inscricao_sacado"), QStringLiteral("12345678000195")},
                   {QStringLiteral("Tipo_inscricao_sacado"), QStringLiteral("J")},
                   {QStringLiteral("Nome_sacado"), QStringLiteral("D'Ávila Comércio")},
                   {QStringLiteral("Endereco_sacado"), QStringLiteral("Rua das Flores, 10")},
                   {QStringLiteral("Cidade_sacado"), QStringLiteral("PORTO ALEGRE")},
                   {QStringLiteral("CEP_sacado"), QStringLiteral("90010000")},
                   {QStringLiteral("UF_sacado"), QStringLiteral("RS")},
                   {QStringLiteral("Ult_atualizacao"), Carimbo},
                   {QStringLiteral("cod_grupo_sacado"), zero}},
                  "TBSACADO pagador");
    // The drawer's register row takes type "F" from the drawer's own type, not the payer's.
    conferirLinha(sacados[1],
                  {{QStringLiteral("Cod_inscricao_sacado"), QStringLiteral("52998224725")},
                   {QStringLiteral("Tipo_inscricao_sacado"), QStringLiteral("F")},
                   {QStringLiteral("Nome_sacado"), QStringLiteral("Maria Souza")},
                   {QStringLiteral("Endereco_sacado"), QStringLiteral("Av. Brasil, 200")},
                   {QStringLiteral("Cidade_sacado"), QStringLiteral("SAO PAULO")},
                   {QStringLiteral("CEP_sacado"), QStringLiteral("01310000")},
                   {QStringLiteral("UF_sacado"), QStringLiteral("SP")},
                   {QStringLiteral("Ult_atualizacao"), Carimbo}},
                  "TBSACADO sacador");

    // Taking 00000042 moves the beneficiary's stored last number to it within the same save.
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000042")));
}

// Every instruction writes only the values its frame has, whatever the
// other fields of the record hold.
TEST_F(GravacaoTest, CadaInstrucaoGravaSoOsSeusCampos)
{
    // Every instruction code is ticked with all five fields filled, so the written row shows which
    // fields each code keeps.
    DadosTitulo t = tituloCompleto();
    // The same values go into every code: date 01/04/2024, 7 days, 1.5 percent, value 9. Any 0,
    // 0.0 or '' in the result is a field that code drops.
    for (int codigo = 1; codigo <= QuantidadeInstrucoes; ++codigo)
        t.instrucao(codigo) = {true, QStringLiteral("01/04/2024"), 7, lerPercentual(u"1,5"), lerValor(u"9")};
    // Only success is checked here; the rows are read back below.
    ASSERT_TRUE(gravarTitulo(gCnnBanco, t));
    //            code: data prazo percentual valor
    const QStringList esperado{
        "1::0:0.0:9.0",           "2:01/04/2024:0:0.0:9.0",
        "3:01/04/2024:0:1.5:9.0", "4::0:0.0:9.0",
        "5::0:0.0:9.0",           "6::0:0.0:9.0",
        "7::0:1.5:9.0",           "8::0:0.0:9.0",
        "9:01/04/2024:0:0.0:9.0", "10::0:1.5:0.0",
        "11::7:0.0:0.0",          "12::7:1.5:0.0",
        "13::7:1.5:0.0",          "14:01/04/2024:0:0.0:9.0",
        "15::7:0.0:0.0",          "16::7:0.0:0.0",
        "17::0:0.0:0.0",          "18::0:1.5:0.0",
    };
    // SQL || turns an empty Data into nothing between the colons, as in "1::0:0.0:9.0". The list
    // names codes 1 to 18 in order, so equality also requires exactly one row per code. For
    // example, code 3 keeps date, percentage and value; code 12 keeps days and percentage.
    EXPECT_EQ(coluna(QStringLiteral("SELECT cod_texto_instrucao || ':' || Data || ':' || prazo || ':'"
                                    " || printf('%.1f', percentual) || ':' || printf('%.1f', valor)"
                                    " FROM TBTITULO_INSTRUCAO ORDER BY cod_texto_instrucao")),
              esperado);
}

// A title without instructions, messages or drawer: the flags say so and
// no row hangs from it; the drawer's columns are empty whatever the drawer
// fields held, and the drawer does not join the register.
TEST_F(GravacaoTest, TituloSemSacadorInstrucoesNemMensagens)
{
    // The complete title pared down: no drawer, no messages, no instructions, plus a few odd
    // values in the title's own fields.
    DadosTitulo t = tituloCompleto();
    t.comSacador = false; // the document takes no drawer: its frame is closed
    // Clears all three messages, so the beneficiary message from tituloCompleto is not ticked
    // either.
    t.mensagens = {};
    // Text left in an unticked message must neither write a row nor set Ind_Msg_frente.
    t.mensagens.frente = {false, QStringLiteral("texto deixado sem a marca")};
    t.valor = lerValor(u"abc"); // not a number: NULL
    // A due type other than "D" with its date: both are stored as given (tipo_vencimento "1").
    t.tipoVencimento = QStringLiteral("1");
    t.dataVencimento = QStringLiteral("30/03/2024");

    // On failure only mensagem is shown, since a refusal here would be a step name.
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    const QList<QVariantMap> titulo = linhas(QStringLiteral("SELECT * FROM TBTITULO"));
    ASSERT_EQ(titulo.size(), 1);
    const QString vazio;
    // The drawer columns are empty text even though tituloCompleto filled every drawer field,
    // because comSacador is false.
    conferirLinha(titulo[0],
                  {{QStringLiteral("tipo_vencimento"), QStringLiteral("1")},
                   {QStringLiteral("Data_Vencimento"), QStringLiteral("30/03/2024")},
                   {QStringLiteral("Valor_Titulo"), QVariant()},
                   {QStringLiteral("Tipo_Sacador"), vazio},
                   {QStringLiteral("Cod_Sacador"), vazio},
                   {QStringLiteral("Nome_Sacador"), vazio},
                   {QStringLiteral("Endereco_Sacador"), vazio},
                   {QStringLiteral("cep_sacador"), vazio},
                   {QStringLiteral("Cidade_Sacador"), vazio},
                   {QStringLiteral("UF_Sacador"), vazio},
                   {QStringLiteral("Ind_Msg_Cedente"), QStringLiteral("N")},
                   {QStringLiteral("Ind_Msg_frente"), QStringLiteral("N")},
                   {QStringLiteral("Ind_Msg_verso"), QStringLiteral("N")},
                   {QStringLiteral("Ind_Instrucao"), QStringLiteral("N")}},
                  "TBTITULO");
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 0);
    // Only the payer joins the register; the drawer's filled fields are ignored with its frame
    // closed.
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 1);
}

// A payer already registered is found by its inscription read as a 15-digit
// number and its type in any case, and is left as it is; the same number
// under another type is another person.
TEST_F(GravacaoTest, PagadorJaCadastradoNaoEIncluidoDeNovo)
{
    // The stored inscription has 15 characters with a leading zero, and its type is lower-case
    // 'j'. The title's payer "12345678000195" / "J" still finds this row, matching the number as a
    // number and the type in any case.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado)"
                                      " VALUES ('012345678000195', 'j', 'NOME ANTIGO')"));
    DadosTitulo t = tituloCompleto();
    t.sacador.tipo = QStringLiteral("J");
    t.sacador.inscricao = QStringLiteral("12345678000195"); // the payer's number, as a CNPJ drawer
    // Payer and drawer both match the registered row, so nothing is added and the old name stays.
    // A found person is never rewritten.
    ASSERT_TRUE(gravarTitulo(gCnnBanco, t));
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 1);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Nome_sacado FROM TBSACADO")), QVariant(QStringLiteral("NOME ANTIGO")));

    // The same number as a CPF drawer: a new person.
    t.sacador.tipo = QStringLiteral("F");
    // Same digits, type "F": the lookup includes the type, so this drawer is a new person.
    t.sacador.inscricao = QStringLiteral("12345678000195");
    // The payer (still "J") is found again; only the drawer is added, which makes two rows.
    ASSERT_TRUE(gravarTitulo(gCnnBanco, t));
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 2);

    // Told not to register: nobody is added.
    t.sacado.inscricao = QStringLiteral("11222333000181");
    // incluirSeNovo false on both sides: a new payer number and a new drawer number are saved on
    // the title but not registered.
    t.sacado.incluirSeNovo = false;
    t.sacador.incluirSeNovo = false;
    t.sacador.inscricao = QStringLiteral("11144477735");
    ASSERT_TRUE(gravarTitulo(gCnnBanco, t));
    // The count stays at two; the title itself still saves.
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 2);
}

// --- numbers ------------------------------------------------------------------------

TEST_F(GravacaoTest, CodTituloContaOsTitulosLimposENossoNumeroOUltimoDoBeneficiario)
{
    // A cleaned-up title holding Cod_Titulo 57 exists only in TBTITULO_EXCLUIDO, and TBTITULO is
    // empty. The new title still gets 58, so cleaned-up codes are counted and never given again.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, COD_LIMPEZA)"
                                      " VALUES (57, ?, '00000010', 1)"),
                       {Cedente});
    // A beneficiary with a NULL stored last number: its first automatic number is 00000001, and
    // that is stored as its last.
    inserirCedente(OutroCedente, QVariant());
    DadosTitulo t = tituloCompleto();
    t.codCedente = OutroCedente;
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r);
    // 58 is the excluded 57 plus one, even though the save is for another beneficiary.
    EXPECT_EQ(r.primeiroCodigo(), 58);
    EXPECT_EQ(r.titulos[0].nossoNumero, QStringLiteral("00000001")); // no last number yet
    EXPECT_EQ(ultimoNossoNumero(OutroCedente), QVariant(QStringLiteral("00000001")));
}

// A typed number is saved with check digits computed again (whatever the
// screen showed), and moves the beneficiary's last number only forward.
TEST_F(GravacaoTest, NossoNumeroDigitado)
{
    // Three answers, used one per save in order. The NC_Nosso_Numero column read back at the end
    // shows them as 05, 61, 33.
    definirRespostas(amb, QStringLiteral("nnumcalc"), {{0, "05"}, {0, "61"}, {0, "33"}});
    DadosTitulo t = tituloCompleto();
    t.nossoNumeroAutomatico = false;
    // A typed "7" is padded to eight digits before it is stored and passed to nnumcalc.
    t.nossoNumero = QStringLiteral("7");
    ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r) << r.mensagem.toStdString();
    EXPECT_EQ(r.titulos[0].nossoNumero, QStringLiteral("00000007"));
    EXPECT_EQ(r.titulos[0].ncNossoNumero, QStringLiteral("05"));
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041"))); // 7 is below the last one
    t.nossoNumero = QStringLiteral("00000120");
    r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r);
    // 120 is above the stored 41, so the typed number becomes the stored last.
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000120")));
    // The next automatic number counts on from the typed one.
    t.nossoNumeroAutomatico = true;
    r = gravarTitulo(gCnnBanco, t);
    ASSERT_TRUE(r);
    // The automatic count goes on from the stored last: 120 + 1 = 121.
    EXPECT_EQ(r.titulos[0].nossoNumero, QStringLiteral("00000121"));
    EXPECT_EQ(coluna(QStringLiteral("SELECT NC_Nosso_Numero FROM TBTITULO ORDER BY Cod_Titulo")),
              (QStringList{"05", "61", "33"}));
    // Each save calls nnumcalc once, always with the padded eight-digit number, typed or
    // automatic.
    EXPECT_EQ(chamadasSubstituto(amb, QStringLiteral("nnumcalc")),
              (QStringList{"00000007|8|  ", "00000120|8|  ", "00000121|8|  "}));
}

// The automatic count at its end (a stored last of 99999999, typed once)
// leaves millions of lower numbers free: the automatic save is refused,
// but a typed one saves, below or among the beneficiary's numbers, and the
// stored last stays where it was.
TEST_F(GravacaoTest, ComOsAutomaticosEsgotadosUmNumeroDigitadoGrava)
{
    // With 99999999 as the stored last, no eight-digit number is left above it.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '99999999'"));
    DadosTitulo t = tituloCompleto();
    ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    // The automatic save is refused before writing anything: no title row exists afterwards.
    EXPECT_EQ(r.falha, FalhaGravacao::NossoNumeroEsgotado);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // "42" lies below the stored last, and so does "12345678"; both are free, so both must save.
    for (const char *digitado : {"42", "12345678"}) {
        SCOPED_TRACE(digitado);
        t.nossoNumeroAutomatico = false;
        t.nossoNumero = QString::fromLatin1(digitado);
        r = gravarTitulo(gCnnBanco, t);
        ASSERT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
        // The row holds the typed number in the form numeracao::textoNossoNumero gives it. The
        // query uses the code this save returned.
        EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?"), {r.primeiroCodigo()}),
                  QStringList{numeracao::textoNossoNumero(t.nossoNumero.toLongLong())});
        // Typed numbers below the stored last never move it, so the automatic count stays
        // exhausted.
        EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("99999999")));
    }
    t.nossoNumeroAutomatico = true;
    // Two typed saves later, automatic numbering is still refused.
    EXPECT_EQ(gravarTitulo(gCnnBanco, t).falha, FalhaGravacao::NossoNumeroEsgotado);
    // Only the two typed titles are in the table.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 2);
}

// Refusals leave nothing written and come back with the text the user reads.
TEST_F(GravacaoTest, RecusasNaoGravamNada)
{
    // OutroCedente is exhausted at 99999999. CedenteNaoNumerico's stored last is not a number,
    // which the last-stored case below needs.
    inserirCedente(OutroCedente, QStringLiteral("99999999"));
    inserirCedente(CedenteNaoNumerico, QStringLiteral("12A"));
    // A live title already holds 00000300. This row is the one title every case expects to remain.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (1, ?, '00000300')"),
                       {Cedente});
    // A cleaned-up title holds 00000200. A typed number must not reuse it either.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, COD_LIMPEZA)"
                                      " VALUES (2, ?, '00000200', 1)"),
                       {Cedente});
    // Each case edits a fresh complete title, sets the substitute's answers, and names the failure
    // kind and the exact message the user reads.
    const struct {
        const char *caso;
        std::function<void(DadosTitulo &)> preparar;
        QList<RespostaSubstituta> nnumcalc;
        FalhaGravacao falha;
        QString mensagem;
    } casos[] = {
        {"número de um título vivo",
         [](DadosTitulo &t) {
             t.nossoNumeroAutomatico = false;
             // Typed without zeros, "300" still collides with the stored "00000300": the
             // comparison is by number.
             t.nossoNumero = "300";
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroExistente,
         QStringLiteral("Nosso número já existe")},
        {"número de um título limpo",
         [](DadosTitulo &t) {
             t.nossoNumeroAutomatico = false;
             // Padded exactly as stored, but found in TBTITULO_EXCLUIDO rather than the live
             // table.
             t.nossoNumero = "00000200";
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroExistente,
         QStringLiteral("Nosso número já existe")},
        {"número com letras",
         [](DadosTitulo &t) {
             t.nossoNumeroAutomatico = false;
             t.nossoNumero = "12A";
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroInvalido,
         QStringLiteral("Nosso número inválido.")},
        {"número zero",
         [](DadosTitulo &t) {
             t.nossoNumeroAutomatico = false;
             // Zero is not a valid number even in eight-digit form.
             t.nossoNumero = "00000000";
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroInvalido,
         QStringLiteral("Nosso número inválido.")},
        {"número de nove dígitos",
         [](DadosTitulo &t) {
             t.nossoNumeroAutomatico = false;
             // Nine digits exceed the eight-digit width and are refused, not truncated.
             t.nossoNumero = "123456789";
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroInvalido,
         QStringLiteral("Nosso número inválido.")},
        {"números esgotados",
         [](DadosTitulo &t) { t.codCedente = OutroCedente; },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroEsgotado,
         QStringLiteral("Nosso número esgotado para este beneficiário. Informe o nosso número.")},
        // A series never takes a typed number: its parcels go one by one.
        {"série com números esgotados",
         [](DadosTitulo &t) {
             t.codCedente = OutroCedente;
             // A three-parcel series for the exhausted beneficiary. Its message differs from the
             // single title's because a series cannot be given a typed number.
             t.parcelas = SerieParcelas{3, RegraVencimento::Prazo, 0, 30};
             t.seuNumero = QStringLiteral("NF-1");
         },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroEsgotado,
         QStringLiteral("Nosso número esgotado para este beneficiário. Um título parcelado só recebe nosso número automático:"
                        " inclua cada parcela como título único, informando o nosso número.")},
        {"último guardado não numérico",
         [](DadosTitulo &t) { t.codCedente = CedenteNaoNumerico; },
         {{0, "11"}},
         FalhaGravacao::NossoNumeroInvalido,
         QStringLiteral("O último nosso número guardado para este beneficiário (12A) não é numérico. Informe o nosso número.")},
        {"nnumcalc recusa",
         [](DadosTitulo &) {},
         {{3, ""}},
         FalhaGravacao::DigitoVerificador,
         QStringLiteral("Execucao Invalida da NNUMCALC, codigo = 3")},
        {"nnumcalc sem dígitos",
         [](DadosTitulo &) {},
         {{0, "x"}},
         FalhaGravacao::DigitoVerificador,
         QStringLiteral("Execucao Invalida da NNUMCALC, codigo = 0")},
    };
    // Every case must leave the database exactly as set up: one title, no messages, nobody
    // registered, last number 00000041. Otherwise later cases would run against a changed state.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Replaces the substitute's answers, so each case sees only its own nnumcalc reply.
        definirRespostas(amb, QStringLiteral("nnumcalc"), c.nnumcalc);
        DadosTitulo t = tituloCompleto();
        // preparar changes only the fields its case is about; everything else stays as in
        // tituloCompleto.
        c.preparar(t);
        const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
        EXPECT_FALSE(r);
        EXPECT_EQ(r.falha, c.falha);
        EXPECT_EQ(r.mensagem, c.mensagem);
        EXPECT_TRUE(r.titulos.isEmpty());
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
        EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 0);
        EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 0);
        EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));
        // No refusal may leave a transaction open, or the next case's save could not begin its
        // own.
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// The beneficiary's stored last number behind numbers its titles already
// hold: the automatic save is not refused but takes, at the first press, the
// first number after the last that no title holds, live or cleaned up, and
// stores it as the last; a series passes over the held numbers parcel by
// parcel. When none is left up to 99999999 the numbers are exhausted.
TEST_F(GravacaoTest, NumeroAutomaticoAtrasDosTitulosTomaOPrimeiroLivre)
{
    // One title already holding a nosso número, and the table it is put in.
    struct Titulo {
        const char *tabela;
        const char *nossoNumero;
    };
    // In each case the stored last number and the numbers already held set where the automatic
    // count must land.
    const struct {
        const char *caso;
        QString ultimo;              // the beneficiary's stored last number
        std::vector<Titulo> titulos; // already held
        const char *digitado;        // saved first with this typed number, or null
        int parcelas;                // 0: one title
        QStringList esperados;       // the numbers the automatic save takes, or empty
        QString ultimoDepois;        // the stored last number after it
    } casos[] = {
        {"atrás de títulos vivos",
         QStringLiteral("00000041"),
         {{"TBTITULO", "00000042"}, {"TBTITULO", "00000043"}},
         nullptr,
         0,
         {QStringLiteral("00000044")},
         QStringLiteral("00000044")},
        {"beneficiário incluído de novo, títulos limpos",
         QStringLiteral("0"),
         {{"TBTITULO_EXCLUIDO", "00000001"}, {"TBTITULO_EXCLUIDO", "00000002"}, {"TBTITULO", "00000003"}},
         nullptr,
         0,
         {QStringLiteral("00000004")},
         QStringLiteral("00000004")},
        {"número guardado sem zeros à esquerda",
         QStringLiteral("00000041"),
         {{"TBTITULO", "42"}},
         nullptr,
         0,
         {QStringLiteral("00000043")},
         QStringLiteral("00000043")},
        {"depois de um número digitado menor que os dos títulos",
         QStringLiteral("0"),
         {{"TBTITULO_EXCLUIDO", "00000001"}, {"TBTITULO_EXCLUIDO", "00000002"}, {"TBTITULO", "00000006"}},
         "5",
         0,
         {QStringLiteral("00000007")},
         QStringLiteral("00000007")},
        {"série entre números tomados",
         QStringLiteral("00000041"),
         {{"TBTITULO", "00000042"}, {"TBTITULO_EXCLUIDO", "00000044"}},
         nullptr,
         3,
         {QStringLiteral("00000043"), QStringLiteral("00000045"), QStringLiteral("00000046")},
         QStringLiteral("00000046")},
        {"nenhum livre até o último",
         QStringLiteral("99999997"),
         {{"TBTITULO", "99999998"}, {"TBTITULO_EXCLUIDO", "99999999"}},
         nullptr,
         0,
         {},
         QStringLiteral("99999997")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case sets its own stored last. The tables cleared at the end of the loop hold the
        // rest.
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ?"), {c.ultimo});
        // The held titles get codes 900, 901, … one each, in the order listed.
        qint64 cod = 900;
        for (const Titulo &h : c.titulos)
            gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero, COD_LIMPEZA)"
                                              " VALUES (?, ?, ?, ?)")
                                   .arg(QLatin1String(h.tabela)),
                               {cod++, Cedente, QString::fromLatin1(h.nossoNumero),
                                qint64(QLatin1String(h.tabela) == QLatin1String("TBTITULO") ? 0 : 1)});
        // The typed save runs before the automatic one. In the case with "5", the stored last goes
        // from 0 to 5; the automatic save then finds 6 held and takes 7.
        if (c.digitado) {
            DadosTitulo digitado = tituloCompleto();
            digitado.nossoNumeroAutomatico = false;
            digitado.nossoNumero = QString::fromLatin1(c.digitado);
            const ResultadoGravacao g = gravarTitulo(gCnnBanco, digitado);
            ASSERT_TRUE(g) << g.mensagem.toStdString() << " " << g.causa.toStdString();
        }
        // The numbers held before the automatic save, from both tables, as text. They are compared
        // by value below, so "42" and "00000042" count as the same number.
        const QStringList antes = coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO UNION ALL"
                                                        " SELECT Nosso_Numero FROM TBTITULO_EXCLUIDO"));

        DadosTitulo t = tituloCompleto();
        if (c.parcelas) {
            // Example: with last 41 and 42 live, 44 cleaned up, the three parcels take 43, 45 and
            // 46, and 46 is stored as the last.
            t.parcelas = SerieParcelas{c.parcelas, RegraVencimento::Prazo, 0, 30};
            t.seuNumero = QStringLiteral("NF-1");
        }
        const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
        QStringList tomados;
        for (const TituloGravado &g : r.titulos)
            tomados << g.nossoNumero;
        EXPECT_EQ(tomados, c.esperados);
        // An empty expectation means no number is free up to 99999999. With last 99999997 and both
        // 99999998 and 99999999 held, the save is refused and the last stays 99999997.
        if (c.esperados.isEmpty()) {
            EXPECT_EQ(r.falha, FalhaGravacao::NossoNumeroEsgotado);
            EXPECT_EQ(r.mensagem, QStringLiteral("Nosso número esgotado para este beneficiário. Informe o nosso número."));
        } else {
            EXPECT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
            // Stored as taken, none of them a number a title held before.
            for (const TituloGravado &g : r.titulos) {
                EXPECT_EQ(coluna(QStringLiteral("SELECT Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = ?"), {g.codTitulo}),
                          QStringList{g.nossoNumero});
                // Checks that no number taken equals, by value, one held before the save in either
                // table.
                for (const QString &a : antes)
                    EXPECT_NE(g.nossoNumero.toLongLong(), a.toLongLong()) << g.nossoNumero.toStdString();
            }
        }
        // After success the stored last is the highest number taken; after exhaustion it is
        // unchanged.
        EXPECT_EQ(ultimoNossoNumero(), QVariant(c.ultimoDepois));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        // Clears titles and their rows so the next case starts with no held numbers. TBCEDENTE is
        // reset at the top of the loop instead.
        for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
    }
}

// No fixture here: the bare Ambiente has no substitute and no library, so the check-digit step
// refuses the save with that message.
TEST(GravacaoSemBiblioteca, BibliotecaAusenteERecusa)
{
    Ambiente amb; // a program folder without nnumcalc
    inserirCedente(Cedente, QStringLiteral("00000041"));
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, tituloCompleto());
    EXPECT_EQ(r.falha, FalhaGravacao::DigitoVerificador);
    EXPECT_EQ(r.mensagem, QStringLiteral("Biblioteca nnumcalc não encontrada."));
    // The refusal comes before any row is written.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
}

// --- a step that fails ---------------------------------------------------------------

// Whatever step fails, by an error of the database or by writing no row,
// the whole save is undone and one "Erro ao ..." names the step.
TEST_F(GravacaoTest, FalhaEmQualquerPassoDesfazTudo)
{
    // A trigger's refusal is told by the sentence of a refused write; its
    // own text is the engine's, for the log.
    const QString regra = QStringLiteral(
        "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.");
    // Each trigger fails one step. RAISE(ABORT) makes the engine refuse the write, and the cause
    // must contain the rule sentence. RAISE(IGNORE) silently writes no row; the save still detects
    // it and names the step. The cause is then expected empty, and an empty text is contained in
    // any cause.
    const struct {
        const char *gatilho;
        QString mensagem;
        QString causa;
    } casos[] = {
        {"BEFORE INSERT ON TBTITULO BEGIN SELECT RAISE(ABORT, 'título recusado'); END", QStringLiteral("Erro ao incluir Título"),
         regra},
        {"BEFORE INSERT ON TBTITULO BEGIN SELECT RAISE(IGNORE); END", QStringLiteral("Erro ao incluir Título"), {}},
        {"BEFORE INSERT ON TBTITULO_INSTRUCAO WHEN NEW.cod_texto_instrucao = 9 BEGIN SELECT RAISE(ABORT, 'instrução recusada'); "
         "END",
         QStringLiteral("Erro ao incluir instruções."), regra},
        {"BEFORE INSERT ON TBTITULO_INSTRUCAO BEGIN SELECT RAISE(IGNORE); END", QStringLiteral("Erro ao incluir instruções."), {}},
        {"BEFORE INSERT ON TBTITULO_MENSAGEM WHEN NEW.Local_Impressao = 'C' BEGIN SELECT RAISE(IGNORE); END",
         QStringLiteral("Erro ao incluir mensagens."),
         {}},
        {"BEFORE UPDATE ON TBCEDENTE BEGIN SELECT RAISE(ABORT, 'beneficiário bloqueado'); END",
         QStringLiteral("Erro ao atualizar o último nosso número do beneficiário."), regra},
        {"BEFORE INSERT ON TBSACADO WHEN NEW.Tipo_inscricao_sacado = 'F' BEGIN SELECT RAISE(IGNORE); END",
         QStringLiteral("Erro ao incluir o Pagador/Sacador."),
         {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.gatilho);
        // Created on the live connection just before the save, so it fires inside the save's own
        // transaction.
        gCnnBanco.executar(QStringLiteral("CREATE TRIGGER falha ") + QString::fromUtf8(c.gatilho));
        DadosTitulo t = tituloCompleto();
        // Instructions 2 and 9 give the instruction step more than one row, so the trigger tied to
        // code 9 refuses a row of a step that has already written others.
        t.instrucao(2) = {true, QStringLiteral("05/04/2024"), {}, {}, lerValor(u"5")};
        t.instrucao(9) = {true, QStringLiteral("20/04/2024"), {}, {}, lerValor(u"1")};
        const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
        // Dropped right after the save and before any check, so a failed expectation cannot leave
        // it behind for the next case or for the final save.
        gCnnBanco.executar(QStringLiteral("DROP TRIGGER falha"));
        EXPECT_FALSE(r);
        EXPECT_EQ(r.falha, FalhaGravacao::Banco);
        EXPECT_EQ(r.mensagem, c.mensagem);
        // The cause may carry more than the rule sentence, such as the engine's own trigger text,
        // so only containment is checked.
        EXPECT_TRUE(r.causa.contains(c.causa)) << r.causa.toStdString();
        EXPECT_TRUE(r.titulos.isEmpty());
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        // Every table, the register included, must be empty whatever step failed. Rows from
        // earlier steps are undone with the rest.
        for (const char *tabela : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO"})
            EXPECT_EQ(contar(QString::fromLatin1(tabela)), 0) << tabela;
        // The last-number update, done inside the save, is rolled back too.
        EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("00000041")));
    }
    // And the next save goes through.
    EXPECT_TRUE(gravarTitulo(gCnnBanco, tituloCompleto()));
}

// A beneficiary that is no longer there: the last number has no row to go to.
TEST_F(GravacaoTest, BeneficiarioInexistente)
{
    DadosTitulo t = tituloCompleto();
    // A code with no TBCEDENTE row. The update of the last number touches no row, and the save
    // treats that as a failure of that step.
    t.codCedente = QStringLiteral("0009000000001");
    const ResultadoGravacao r = gravarTitulo(gCnnBanco, t);
    EXPECT_EQ(r.falha, FalhaGravacao::Banco);
    EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao atualizar o último nosso número do beneficiário."));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
}

// Another workstation writing: the save cannot begin, says so with the
// database's text, and works once the lock is gone.
TEST_F(GravacaoTest, BancoBloqueadoPorOutraEstacao)
{
    {
        // The lock is held from outside the program's connection until the end of this block. The
        // save meanwhile fails at the title insert, with the lock's own text as the cause.
        BancoBloqueado bloqueio(amb.caminhoBanco(), BancoBloqueado::Bloqueio::Escrita);
        const ResultadoGravacao r = gravarTitulo(gCnnBanco, tituloCompleto());
        EXPECT_EQ(r.falha, FalhaGravacao::Banco);
        EXPECT_EQ(r.mensagem, QStringLiteral("Erro ao incluir Título"));
        EXPECT_EQ(r.causa, BancoBloqueado::TextoBloqueio);
    }
    // The lock is gone here: nothing was written, and the same save now goes through.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_TRUE(gravarTitulo(gCnnBanco, tituloCompleto()));
}

// --- two workstations at once ------------------------------------------------------------

// Two saves truly at the same time, each on its own thread and connection,
// many times over: no Cod_Titulo and no nosso número is given twice, and
// none is skipped.
TEST(GravacaoConcorrente, DuasEstacoesNuncaRecebemOMesmoNumero)
{
    // The real nnumcalc library, not the substitute, so the digits of every save can be checked
    // against digitosNossoNumero.
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    inserirCedente(Cedente, QStringLiteral("00000041"));
    constexpr int Vezes = 30;
    struct Estacao {
        // Each station has its own Conexao to the same file rather than sharing gCnnBanco, so the
        // two saves truly compete for the database.
        Conexao conexao;
        QList<TituloGravado> gravados;
        QString falha;
        explicit Estacao(const QString &nome)
            : conexao(nome)
        { }
    };
    Estacao a(QStringLiteral("estacaoA")), b(QStringLiteral("estacaoB"));
    const QString caminho = amb.caminhoBanco();
    const DadosTitulo titulo = tituloCompleto();
    const auto trabalhar = [&](Estacao &e) {
        try {
            // A 30-second wait lets one station wait out the other's write lock instead of failing
            // at once.
            e.conexao.definirTempoEspera(30000);
            e.conexao.abrir(caminho);
            // The loop stops at the first failure, whose text is then checked empty after the
            // join.
            for (int i = 0; i < Vezes && e.falha.isEmpty(); ++i) {
                const ResultadoGravacao r = gravarTitulo(e.conexao, titulo);
                if (!r)
                    e.falha = r.mensagem + QStringLiteral(" ") + r.causa;
                // Appended even after a failure; other tests show a refused save returns no
                // titles.
                e.gravados << r.titulos;
            }
        } catch (const Erro &erro) {
            // Caught inside the thread, because an exception escaping a std::thread's function
            // ends the program.
            e.falha = erro.descricao();
        }
        e.conexao.fechar();
    };
    // std::ref is needed because std::thread copies its arguments; without it each thread would
    // fill a copy of its Estacao.
    std::thread ta(trabalhar, std::ref(a)), tb(trabalhar, std::ref(b));
    ta.join();
    tb.join();
    ASSERT_EQ(a.falha, QString());
    ASSERT_EQ(b.falha, QString());

    // Nosso números are kept as numbers, so a repeat would be caught even if written with
    // different padding.
    std::set<qint64> codigos, nossos;
    for (const Estacao *e : {&a, &b})
        for (const TituloGravado &g : e->gravados) {
            EXPECT_TRUE(codigos.insert(g.codTitulo).second) << "Cod_Titulo repetido: " << g.codTitulo;
            EXPECT_TRUE(nossos.insert(g.nossoNumero.toLongLong()).second)
                << "nosso número repetido: " << g.nossoNumero.toStdString();
            // Every saved pair of check digits must match the digits computed again for its
            // number.
            EXPECT_EQ(g.ncNossoNumero, digitosNossoNumero(g.nossoNumero));
        }
    // Worked numbers: 2 × 30 = 60 titles with codes 1..60 and nosso números 42..101 (41 + 60),
    // none skipped.
    ASSERT_EQ(codigos.size(), size_t(2 * Vezes));
    EXPECT_EQ(*codigos.rbegin(), 2 * Vezes);
    EXPECT_EQ(*nossos.begin(), 42);
    EXPECT_EQ(*nossos.rbegin(), 41 + 2 * Vezes);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 2 * Vezes);
    // Two message rows per title, front and beneficiary; the blank back message writes none.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 2 * 2 * Vezes);
    // Each person is registered once, even with both stations saving them.
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 2); // each registered once
    // The arg formats 101 to eight digits with zeros, "00000101", the last number given.
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("%1").arg(41 + 2 * Vezes, 8, 10, QLatin1Char('0'))));
}

// --- values as the screen reads them -------------------------------------------------------

TEST(LeituraDeValores, NotacaoBrasileira)
{
    // Each text as typed on screen, with the amount expected in hundredths, or no value at all
    // when the text cannot be read.
    const struct {
        const char16_t *texto;
        std::optional<qint64> centavos;
    } valores[] = {
        {u"1.234,56", 123456}, {u"12,5", 1250},     {u"0,01", 1},           {u"1234", 123400},
        {u" 7 ", 700},         {u"", std::nullopt}, {u"abc", std::nullopt}, {u"1,234", std::nullopt},
    };
    for (const auto &v : valores) {
        // "1.234,56" gives 123456 units: the dot groups thousands and the comma marks the
        // decimals. "1234" with no comma counts as whole units, giving 123400.
        const std::optional<Dinheiro> d = lerValor(v.texto);
        // An empty text, letters, or three decimals after the comma ("1,234") give no value at all
        // rather than zero.
        ASSERT_EQ(d.has_value(), v.centavos.has_value()) << QString::fromUtf16(v.texto).toStdString();
        if (d) {
            EXPECT_EQ(d->unidades(), *v.centavos);
        }
    }
    // A percentage keeps three decimals exactly.
    EXPECT_EQ(lerPercentual(u"2,125")->paraReal(), 2.125);
    // Days are read after trimming the spaces around them.
    EXPECT_EQ(lerPrazo(u" 30 "), 30);
    EXPECT_EQ(lerPrazo(u""), std::nullopt);
    // Any character that is not a digit makes the days unreadable, the same as an empty text.
    EXPECT_EQ(lerPrazo(u"3d"), std::nullopt);
}

} // namespace
} // namespace fx::teste::titulos
