// The request records: the changed fields a screen's data gives, the checks
// of a save, the writes with their key, their guards and their failures,
// and the list's query.

#include "tests/titles/alteration/dados_apoio.h"
#include "titles/alteration/pedidos.h"

#include "bankfiles/layout_remessa.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "remittance/arquivoremessa.h"
#include "remittance/registros400.h"
#include "tests/support/arquivoremessa.h"

#include <QFile>

#include <functional>

namespace fx::teste::alteracao {
namespace {

using namespace fx::titles::alteracao;

// Keeps the list's order, so comparisons check the field order as well as each "code=content".
QStringList comoTexto(const QList<CampoAlterado> &campos)
{
    QStringList r;
    for (const CampoAlterado &c : campos)
        r << QString::number(c.codigo) + u'=' + c.conteudo;
    return r;
}

// Every text field has valid content and days are switched on, while protestarImediato and
// sustarProtesto stay unset, so codes 9 and 10 do not appear. criticarDados must accept the whole
// set on an inclusion (see the end of the save-order test).
DadosPedido tudoPreenchido()
{
    DadosPedido d;
    d.seuNumero = QStringLiteral("NF 10");
    d.escolhaVencimento = QStringLiteral("Data");
    d.vencimento = QStringLiteral("30/04/2024");
    d.vencimentoDigitos = QStringLiteral("30042024");
    d.identificacao = QStringLiteral("PEDIDO 7");
    d.nomePagador = QStringLiteral("JOSE DA SILVA");
    d.enderecoPagador = QStringLiteral("RUA B, 20");
    d.cidadePagador = QStringLiteral("CAMPINAS");
    d.cepPagador = QStringLiteral("13010000");
    d.valorConceder = QStringLiteral("1.234,56");
    d.valorCancelar = QStringLiteral("10,00");
    d.alterarDias = true;
    d.numDias = QStringLiteral("30");
    d.tipoSacador = QStringLiteral("F");
    d.inscricaoSacador = QStringLiteral("52998224725");
    d.nomeSacador = QStringLiteral("SACADOR");
    d.enderecoSacador = QStringLiteral("AV C, 1");
    d.cidadeSacador = QStringLiteral("SAO PAULO");
    d.cepSacador = QStringLiteral("01310100");
    d.ufSacador = QStringLiteral("SP");
    return d;
}

// The expected order is the one camposAlterados fixes: 8, 6, 7, 18–21, 4, 5, 16, then 90–96. The
// date kind "Data" yields code 6 with the formatted date, not the digits, and the leading blank of
// " NF 10" is kept.
TEST(CamposAlterados, EveryFieldInTheFixedOrderWithItsContentAsTyped)
{
    DadosPedido d = tudoPreenchido();
    d.seuNumero = QStringLiteral(" NF 10");
    EXPECT_EQ(comoTexto(camposAlterados(d)),
              (QStringList{"8= NF 10", "6=30/04/2024", "7=PEDIDO 7", "18=JOSE DA SILVA", "19=RUA B, 20", "20=CAMPINAS",
                           "21=13010000", "4=1.234,56", "5=10,00", "16=30", "90=F", "91=52998224725", "92=SACADOR", "93=AV C, 1",
                           "94=SAO PAULO", "95=01310100", "96=SP"}));
}

// Each case starts from an empty DadosPedido and sets one thing. A protest flag gives its code
// with empty content, a seu número of blanks gives nothing, and the kind "À Vista" gives 6=AVISTA
// with no date.
TEST(CamposAlterados, OneFieldAlone)
{
    struct Caso {
        std::function<void(DadosPedido &)> preencher;
        QStringList esperado;
    };
    const Caso casos[] = {
        {[](DadosPedido &d) { d.tipoSacador = QStringLiteral("J"); }, {"90=J"}},
        {[](DadosPedido &d) { d.protestarImediato = true; }, {"9="}},
        {[](DadosPedido &d) { d.sustarProtesto = true; }, {"10="}},
        {[](DadosPedido &d) { d.seuNumero = QStringLiteral("   "); }, {}},
        // A date typed is the kind "Data", whatever the kind's box shows.
        {[](DadosPedido &d) {
             d.vencimento = QStringLiteral("30/04/2024");
             d.vencimentoDigitos = QStringLiteral("30042024");
         },
         {"6=30/04/2024"}},
        {[](DadosPedido &d) {
             // A kind text that is not exactly "Data" still yields the typed date.
             d.escolhaVencimento = QStringLiteral("Dat");
             d.vencimento = QStringLiteral("30/04/2024");
             d.vencimentoDigitos = QStringLiteral("30042024");
         },
         {"6=30/04/2024"}},
        {[](DadosPedido &d) { d.escolhaVencimento = QStringLiteral("À Vista"); }, {"6=AVISTA"}},
        {[](DadosPedido &d) { d.cepSacador = QStringLiteral("01310100"); }, {"95=01310100"}},
    };
    // A fresh DadosPedido per case, so nothing set by one lambda reaches the next.
    for (const Caso &c : casos) {
        DadosPedido d;
        c.preencher(d);
        EXPECT_EQ(comoTexto(camposAlterados(d)), c.esperado);
    }
}

class Critica : public AmbienteAlteracao { };

// Each case fills a DadosPedido, says whether it is an inclusion, and gives the expected message
// and refused field; an empty message means no refusal. The same input can differ by screen: a
// pagador CEP "13010" is refused on an inclusion and passes on an edit.
TEST_F(Critica, RefusesInTheSaveOrder)
{
    struct Caso {
        std::function<void(DadosPedido &)> preencher;
        bool inclusao;
        QString mensagem; // empty: passes
        CampoRecusado campo;
    };
    const Caso casos[] = {
        {[](DadosPedido &) {}, true, "Informe pelo menos um campo para efetuar a alteração", CampoRecusado::Nenhum},
        // The drawer's kind and its inscription go together, on both screens.
        {[](DadosPedido &d) { d.tipoSacador = "J"; }, true, "Informe a inscrição do sacador", CampoRecusado::InscricaoSacador},
        {[](DadosPedido &d) {
             // A single blank counts as no inscription, and an edit refuses it too.
             d.tipoSacador = "F";
             d.inscricaoSacador = " ";
             d.nomeSacador = "SACADOR";
         },
         false, "Informe a inscrição do sacador", CampoRecusado::InscricaoSacador},
        {[](DadosPedido &d) {
             d.tipoSacador = "J";
             d.inscricaoSacador = "11222333000181";
         },
         true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.inscricaoSacador = "11222333000181"; }, false, "Escolha CPF ou CNPJ para a inscrição do sacador",
         CampoRecusado::InscricaoSacador},
        // A short drawer CEP would reach the bank filled with zeros.
        {[](DadosPedido &d) { d.cepSacador = "0131000"; }, true, "O CEP do sacador deve ter 8 dígitos",
         CampoRecusado::CepSacador},
        // A date typed alone is a change, its kind shown or not.
        {[](DadosPedido &d) {
             // A date with no kind passes on an inclusion, and in the next case on an edit.
             d.vencimento = "30/04/2024";
             d.vencimentoDigitos = "30042024";
         },
         true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) {
             d.vencimento = "30/04/2024";
             d.vencimentoDigitos = "30042024";
         },
         false, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.seuNumero = "000"; }, true, "Seu número não pode ser somente zeros", CampoRecusado::SeuNumero},
        {[](DadosPedido &d) { d.seuNumero = "0A0"; }, true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.escolhaVencimento = "Data"; }, true, "Informe a data de vencimento", CampoRecusado::Vencimento},
        {[](DadosPedido &d) {
             // The kind "Data" without digits is a missing date, not an invalid one.
             d.escolhaVencimento = "Data";
             // 31/02/2025 does not exist, so the date check refuses it.
             d.vencimentoDigitos = "31022025";
         },
         true, "Data de vencimento inválida", CampoRecusado::Vencimento},
        // Checked with or without its kind.
        {[](DadosPedido &d) {
             // Alone, the drawer kind J would give "Informe a inscrição do sacador". Here the
             // invalid date is reported instead, so the due date is checked before the drawer.
             d.tipoSacador = "J";
             d.vencimentoDigitos = "31022025";
         },
         true, "Data de vencimento inválida", CampoRecusado::Vencimento},
        {[](DadosPedido &d) { d.cepPagador = "13010"; }, true, "CEP inválido", CampoRecusado::CepPagador},
        {[](DadosPedido &d) { d.cepPagador = "13010"; }, false, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.valorConceder = "1,2,3"; }, true, "Valor a conceder inválido", CampoRecusado::ValorConceder},
        {[](DadosPedido &d) { d.valorCancelar = "abc"; }, true, "Valor a cancelar inválido", CampoRecusado::ValorCancelar},
        {[](DadosPedido &d) { d.valorConceder = "1.234,56"; }, true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.valorConceder = "1234,567"; }, true, "Valor a conceder inválido", CampoRecusado::ValorConceder},
        {[](DadosPedido &d) { d.valorCancelar = "0,001"; }, false, "Valor a cancelar inválido", CampoRecusado::ValorCancelar},
        {[](DadosPedido &d) { d.valorConceder = "-5,00"; }, false, "Valor a conceder inválido", CampoRecusado::ValorConceder},
        // Refused by the save as by its box: a fraction of a cent, a zero.
        {[](DadosPedido &d) { d.valorConceder = "12,345"; }, true, "Valor a conceder inválido", CampoRecusado::ValorConceder},
        {[](DadosPedido &d) { d.valorCancelar = "0,00"; }, false, "Valor a cancelar inválido", CampoRecusado::ValorCancelar},
        {[](DadosPedido &d) { d.valorCancelar = ",5"; }, true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.valorConceder = "5,"; }, true, "", CampoRecusado::Nenhum},
        {[](DadosPedido &d) { d.alterarDias = true; }, true, "Informe o número de dias a ser alterado", CampoRecusado::NumDias},
        {[](DadosPedido &d) {
             // Days that are not a number get the same message as no days.
             d.alterarDias = true;
             d.numDias = "ab";
         },
         false, "Informe o número de dias a ser alterado", CampoRecusado::NumDias},
        {[](DadosPedido &d) {
             d.alterarDias = true;
             d.numDias = "15";
         },
         true, "", CampoRecusado::Nenhum},
        // Days are a whole number: the keypad's comma makes none.
        {[](DadosPedido &d) {
             d.alterarDias = true;
             d.numDias = "5,";
         },
         false, "Informe o número de dias a ser alterado", CampoRecusado::NumDias},
        {[](DadosPedido &d) {
             d.alterarDias = true;
             d.numDias = ",5";
         },
         false, "Informe o número de dias a ser alterado", CampoRecusado::NumDias},
    };
    for (const Caso &c : casos) {
        DadosPedido d;
        c.preencher(d);
        // r is empty when the data passes; otherwise it carries the message and the field to
        // focus.
        const auto r = criticarDados(d, c.inclusao);
        // An empty expected message requires that nothing was refused.
        EXPECT_EQ(r ? r->mensagem : QString(), c.mensagem);
        if (r) {
            // The field is compared only for a refusal; the message names the failing case.
            EXPECT_EQ(r->campo, c.campo) << r->mensagem.toStdString();
        }
    }
    EXPECT_FALSE(criticarDados(tudoPreenchido(), true));
}

// An amount is read exactly or not at all: a decimal beyond the cent is
// never rounded into one.
TEST(Valores, BrazilianAmountsReadExactlyAndFormatted)
{
    // lerValor gives cents, or nothing. Dots group thousands, a comma starts the cents, and blanks
    // around are dropped: "1.234,56" gives 123456, "123" gives 12300 and ",5" gives 50. A third
    // decimal is refused even when it is zero or would round away, as in "0,005". A lone comma and
    // an empty text are refused.
    const struct {
        const char *texto;
        std::optional<qint64> centavos;
    } casos[] = {
        {"1.234,56", 123456},
        {"123", 12300},
        {"5,", 500},
        {",5", 50},
        {"1,", 100},
        {" 10,00 ", 1000},
        {"1234,567", std::nullopt},
        {"12,345", std::nullopt},
        {"0,001", std::nullopt},
        {"0,005", std::nullopt},
        {"1,2,3", std::nullopt},
        {",", std::nullopt},
        {"", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lerValor(QString::fromUtf8(c.texto)), c.centavos) << c.texto;
    // Cents back to text: 123457 is grouped as "1.234" with ",57" after it.
    EXPECT_EQ(formatarValor(123457), QStringLiteral("1.234,57"));
}

TEST(Valores, DaysAreAWholeNumber)
{
    // Only digits after trimming: a leading zero is fine ("05" is 5), while a sign, comma, dot or
    // letter makes no number.
    const struct {
        const char *texto;
        std::optional<int> dias;
    } casos[] = {
        {"30", 30},           {" 5 ", 5},           {"05", 5},
        {"5,", std::nullopt}, {",5", std::nullopt}, {"1.5", std::nullopt},
        {"", std::nullopt},   {"-5", std::nullopt}, {"5a", std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(lerNumDias(QString::fromUtf8(c.texto)), c.dias) << c.texto;
}

// Fixture for the test that writes a remittance file in the environment's directory.
class LeituraValor : public AmbienteAlteracao { };

// A rebate the save lets through is one the remittance writes, and what the
// remittance would refuse never gets stored.
// The nosso número as the inclusion reads it: its 8 digits and the 2 check
// digits typed, together or as the lists show them; zeros on the left may
// be left out; any other text is no nosso número.
TEST(NossoNumeroDigitado, TogetherOrAsTheListsShowIt)
{
    // The last two digits are the check digits and the rest is padded to 8 on the left: "264"
    // becomes 00000002 and 64. Extra digits are allowed only as zeros on the left, so
    // "000000000264" passes and "12345678901" fails. texto keeps the dash when one was typed and
    // otherwise gives the 10 digits together.
    const struct {
        const char *digitado;
        const char *numero; // nothing: refused
        const char *digitos;
        const char *texto;
    } casos[] = {
        {"0000000264", "00000002", "64", "0000000264"},
        {"00000002-64", "00000002", "64", "00000002-64"},
        {" 00000002-64 ", "00000002", "64", "00000002-64"},
        {"2-64", "00000002", "64", "00000002-64"},
        {"264", "00000002", "64", "0000000264"},
        {"000000000264", "00000002", "64", "0000000264"},
        {"12345678-90", "12345678", "90", "12345678-90"},
        {"1234567890", "12345678", "90", "1234567890"},
        {"0000000000", "00000000", "00", "0000000000"},
        {"12345678901", nullptr, nullptr, nullptr},
        {"123456789-01", nullptr, nullptr, nullptr},
        {"00000002-6", nullptr, nullptr, nullptr},
        {"00000002-645", nullptr, nullptr, nullptr},
        {"0000-0002-64", nullptr, nullptr, nullptr},
        {"-64", nullptr, nullptr, nullptr},
        {"2-", nullptr, nullptr, nullptr},
        {"00000002 64", nullptr, nullptr, nullptr},
        {"0000000A64", nullptr, nullptr, nullptr},
        {"+264", nullptr, nullptr, nullptr},
        {"", nullptr, nullptr, nullptr},
    };
    // Names the typed text in every failure of this case.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        const std::optional<NossoNumeroDigitado> lido = lerNossoNumeroDigitado(QString::fromLatin1(c.digitado));
        // A null number marks a text that must be refused.
        if (!c.numero) {
            EXPECT_FALSE(lido.has_value());
            continue;
        }
        ASSERT_TRUE(lido.has_value());
        EXPECT_EQ(lido->numero, QString::fromLatin1(c.numero));
        EXPECT_EQ(lido->digitos, QString::fromLatin1(c.digitos));
        EXPECT_EQ(lido->texto, QString::fromLatin1(c.texto));
    }
}

// The save refuses what the remittance could not carry, and a zero, which
// the record could carry but which its box refuses.
TEST_F(LeituraValor, TheSaveStoresOnlyWhatTheRemittanceCarries)
{
    struct Caso {
        const char *conteudo;
        const char *colunas;   // what the record carries; nullptr: refused
        bool recusado = false; // by the save, though the record carries it
    };
    const Caso casos[] = {
        {"1.234,56", "0000000123456"},
        {"1234,5", "0000000123450"},
        {" 10 ", "0000000001000"},
        {"5,", "0000000000500"},
        {",5", "0000000000050"},
        {"0,00", "0000000000000", true},
        {"99.999.999.999,99", "9999999999999"},
        {"1234,567", nullptr},
        {"12,345", nullptr},
        {"0,001", nullptr},
        {"-5,00", nullptr},
        {"-0,01", nullptr},
        {"100.000.000.000,00", nullptr},
        {"1,2,3", nullptr},
        {"12.34,00", nullptr},
        {"abc", nullptr},
    };
    for (const Caso &c : casos) {
        const QString conteudo = QString::fromUtf8(c.conteudo);
        SCOPED_TRACE(c.conteudo);
        DadosPedido d;
        d.valorCancelar = conteudo;
        // The save must pass exactly the cases the record carries and that are not marked refused.
        const auto recusa = criticarDados(d, true);
        EXPECT_EQ(recusa ? recusa->mensagem : QString(),
                  c.colunas && !c.recusado ? QString() : QStringLiteral("Valor a cancelar inválido"));

        const QString caminho = amb.raiz() + QStringLiteral("/remessa.txt");
        // Each case writes the file anew.
        QFile::remove(caminho);
        std::optional<QString> colunas;
        // The rebate is field 5, which the save checks as the amount to cancel. When writing
        // throws Erro, colunas stays empty, which is what the refused cases expect. An ASSERT
        // failing inside the try leaves the whole test.
        try {
            remittance::ArquivoRemessa400 arquivo(caminho);
            remittance::BprGravaDetalheAlteracao(arquivo, {1, Cedente, "00001234", "05", {{5, conteudo}}});
            arquivo.gravarNoDisco();
            teste::concluirArquivoRemessa(arquivo);
            QFile f(caminho);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // Reads the rebate column out of the file's text, so the check holds the record layout
            // as written.
            colunas = bankfiles::campo(QString::fromLatin1(f.readAll()), bankfiles::remessa::detalhe::Abatimento);
        } catch (const Erro &) { }
        EXPECT_EQ(colunas, c.colunas ? std::optional<QString>(QString::fromLatin1(c.colunas)) : std::nullopt);
    }
}

class Registro : public AmbienteAlteracao { };

TEST_F(Registro, AnInclusionNumbersInsideItsWriteAndStoresTheWaitingRequest)
{
    // On an empty table the first key is 1. The stamps expected below come from the environment's
    // clock, which definirAgora changes later.
    const qint64 primeiro = incluirPedido(gCnnBanco, {Cedente, "00001234", "05", "A"}, {{90, "J"}});
    EXPECT_EQ(primeiro, 1);
    const Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT cod_cedente, nosso_numero, nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                       " num_remessa, data_remessa FROM TBALTERACAO_TITULO"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto(QStringLiteral("cod_cedente")), Cedente);
    EXPECT_EQ(rs.texto(QStringLiteral("nosso_numero")), QStringLiteral("00001234"));
    EXPECT_EQ(rs.texto(QStringLiteral("nc_nosso_numero")), QStringLiteral("05"));
    EXPECT_EQ(rs.texto(QStringLiteral("situacao_titulo")), QStringLiteral("A"));
    EXPECT_EQ(rs.texto(QStringLiteral("data_situacao")), QStringLiteral("15/03/2024"));
    EXPECT_EQ(rs.texto(QStringLiteral("ult_atualizacao")), QStringLiteral("15/03/2024 10:00:00"));
    EXPECT_EQ(rs.inteiro(QStringLiteral("num_remessa")), 0);
    EXPECT_TRUE(rs.nulo(QStringLiteral("data_remessa")));
    EXPECT_EQ(camposGravados(1), QStringList{"90=J"});

    // The log rows of sent titles share the key.
    inserirPedido(40, QStringLiteral("G"), QStringLiteral("1234"));
    // The key follows the highest cod_alteracao in the table, G rows included: after row 40 the
    // next request is 41. An empty content is stored as given.
    EXPECT_EQ(incluirPedido(gCnnBanco, {Cedente, "00001235", "11", "B"}, {{4, ""}}), 41);
    EXPECT_EQ(camposGravados(41), QStringList{"4="});
}

TEST_F(Registro, AChangedFieldThatFailsLeavesNoRequest)
{
    // RAISE(IGNORE) drops the insert of field 92 without an SQL error. The test expects
    // incluirPedido to report that field anyway, undo the request row and field 90, and leave no
    // transaction open.
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_campo BEFORE INSERT ON TBCAMPOS_ALTERADOS"
                                      " WHEN NEW.cod_campo = 92 BEGIN SELECT RAISE(IGNORE); END"));
    try {
        (void)incluirPedido(gCnnBanco, {Cedente, "00001234", "05", "A"}, {{90, "J"}, {92, "NOME"}, {93, "RUA"}});
        FAIL() << "no error";
    } catch (const Erro &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Erro ao incluir campo 92"));
    }
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBCAMPOS_ALTERADOS")), 0);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(Registro, AnEditReplacesTheFieldsUnderTheStampItLoaded)
{
    const qint64 cod = incluirPedido(gCnnBanco, {Cedente, "00001234", "05", "A"}, {{8, "NF"}, {90, "J"}});
    const PedidoGravado antes = *lerPedido(gCnnBanco, cod);
    // Moving the clock makes the edit's new stamp differ from the one loaded.
    amb.definirAgora(QDateTime(QDate(2024, 3, 16), QTime(8, 30, 0)));
    // An edit with no fields removes the stored ones, as the check further down shows.
    EXPECT_EQ(alterarPedido(gCnnBanco, antes, "B", {}), ResultadoEscrita::Gravado);
    const PedidoGravado depois = *lerPedido(gCnnBanco, cod);
    EXPECT_EQ(depois.situacao, QStringLiteral("B"));
    EXPECT_EQ(depois.dataSituacao, QStringLiteral("16/03/2024"));
    EXPECT_EQ(depois.ultAtualizacao, QStringLiteral("16/03/2024 08:30:00"));
    EXPECT_TRUE(depois.campos.isEmpty());

    // The stamp loaded before is no longer the stored one.
    EXPECT_EQ(alterarPedido(gCnnBanco, antes, "A", {{8, "X"}}), ResultadoEscrita::AlteradoPorOutro);
    EXPECT_EQ(lerPedido(gCnnBanco, cod)->situacao, QStringLiteral("B"));
    // An edit of a key that is not stored reports Excluido.
    PedidoGravado outro = antes;
    outro.cod = 999;
    EXPECT_EQ(alterarPedido(gCnnBanco, outro, "A", {{8, "X"}}), ResultadoEscrita::Excluido);
}

TEST_F(Registro, AStampChangedOnASecondConnectionRefusesTheEdit)
{
    const qint64 cod = incluirPedido(gCnnBanco, {Cedente, "00001234", "05", "A"}, {{8, "NF"}});
    const PedidoGravado carregado = *lerPedido(gCnnBanco, cod);
    {
        // A second connection to the same file changes the stamp behind gCnnBanco's back. The edit
        // is then refused and the old fields stay.
        Conexao outra(QStringLiteral("outra"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET ult_atualizacao = '15/03/2024 10:05:00'"));
        outra.fechar();
    }
    EXPECT_EQ(alterarPedido(gCnnBanco, carregado, "A", {{8, "OUTRO"}}), ResultadoEscrita::AlteradoPorOutro);
    EXPECT_EQ(camposGravados(cod), QStringList{"8=NF"});
}

TEST_F(Registro, ARequestASentRemittanceCarriedIsNeitherEditedNorDeleted)
{
    // A nonzero num_remessa marks the request as carried. Both edit and deletion report JaEnviado
    // and write nothing.
    inserirPedido(3, QStringLiteral("A"), QStringLiteral("00001234"), Cedente, 2);
    inserirCampos(3, {{8, "NF"}});
    const PedidoGravado enviado = *lerPedido(gCnnBanco, 3);
    EXPECT_EQ(alterarPedido(gCnnBanco, enviado, "B", {}), ResultadoEscrita::JaEnviado);
    EXPECT_EQ(excluirPedido(gCnnBanco, enviado), ResultadoEscrita::JaEnviado);
    EXPECT_EQ(camposGravados(3), QStringList{"8=NF"});
    EXPECT_TRUE(lerPedido(gCnnBanco, 3)->enviado());

    // With num_remessa 0 the request is still waiting, so it can be deleted.
    inserirPedido(4, QStringLiteral("B"), QStringLiteral("00001235"));
    const PedidoGravado espera = *lerPedido(gCnnBanco, 4);
    EXPECT_EQ(excluirPedido(gCnnBanco, espera), ResultadoEscrita::Gravado);
    EXPECT_FALSE(lerPedido(gCnnBanco, 4));
    inserirCampos(4, {{8, "NF"}});
    // A second deletion of the same request reports Excluido, yet it clears the fields inserted
    // for that key in between.
    EXPECT_EQ(excluirPedido(gCnnBanco, espera), ResultadoEscrita::Excluido);
    EXPECT_TRUE(camposGravados(4).isEmpty());
}

// A screen loaded the request; another workstation then wrote, all within
// the second the clock stands at. The edit and the deletion of what the
// screen loaded write nothing over the other's work.
TEST_F(Registro, WhatAnotherWorkstationDidWithinTheSameSecondIsNeverOverwritten)
{
    const QString cedente = Cedente;
    const struct {
        const char *caso;
        std::function<void(const PedidoGravado &)> outraEstacao;
        ResultadoEscrita esperado;
        // camposDepois is what the key holds after the screen's write is refused.
        QStringList camposDepois; // of the key, after the refusal
    } casos[] = {
        {"edited",
         [](const PedidoGravado &p) {
             ASSERT_EQ(alterarPedido(gCnnBanco, p, "A", {{8, "DE B"}}), ResultadoEscrita::Gravado);
         },
         ResultadoEscrita::AlteradoPorOutro,
         {"8=DE B"}},
        {"edited into a write-off",
         [](const PedidoGravado &p) { ASSERT_EQ(alterarPedido(gCnnBanco, p, "B", {}), ResultadoEscrita::Gravado); },
         ResultadoEscrita::AlteradoPorOutro,
         {}},
        {"deleted",
         [](const PedidoGravado &p) { ASSERT_EQ(excluirPedido(gCnnBanco, p), ResultadoEscrita::Gravado); },
         ResultadoEscrita::Excluido,
         {}},
        {"deleted, its key taken by a new request of another title",
         [cedente](const PedidoGravado &p) {
             ASSERT_EQ(excluirPedido(gCnnBanco, p), ResultadoEscrita::Gravado);
             // With the old row gone, the new request gets the same key back. The screen's copy
             // then matches a key that now holds something else, and the screen's write must still
             // be refused.
             ASSERT_EQ(incluirPedido(gCnnBanco, {cedente, "00009999", "11", "A"}, {{8, "NOVO"}}), p.cod);
         },
         ResultadoEscrita::AlteradoPorOutro,
         {"8=NOVO"}},
        {"deleted, its key taken by a new request of the same title and kind",
         [cedente](const PedidoGravado &p) {
             ASSERT_EQ(excluirPedido(gCnnBanco, p), ResultadoEscrita::Gravado);
             ASSERT_EQ(incluirPedido(gCnnBanco, {cedente, "00001234", "05", "A"}, {{8, "NF"}, {18, "OUTRO PAGADOR"}}), p.cod);
         },
         ResultadoEscrita::AlteradoPorOutro,
         {"8=NF", "18=OUTRO PAGADOR"}},
        {"carried by a remittance",
         [](const PedidoGravado &p) {
             // The screen loaded the request unsent. Once a remittance carries it, the screen's
             // write reports AlteradoPorOutro, not JaEnviado.
             gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET num_remessa = 3, data_remessa = '15/03/2024'"
                                               " WHERE cod_alteracao = ?"),
                                {p.cod});
         },
         ResultadoEscrita::AlteradoPorOutro,
         {"8=NF"}},
    };
    // Each case runs twice on emptied tables, once for the screen's edit and once for its
    // deletion.
    for (const auto &c : casos) {
        for (const bool exclusao : {false, true}) {
            SCOPED_TRACE(std::string(c.caso) + (exclusao ? ", then the deletion" : ", then the edit"));
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS"));
            const qint64 cod = incluirPedido(gCnnBanco, {Cedente, "00001234", "05", "A"}, {{8, "NF"}});
            const PedidoGravado carregado = *lerPedido(gCnnBanco, cod);
            // The other workstation reads its own fresh copy, so its write passes the stamp check.
            // The clock is not moved, so both writes fall in the same second.
            c.outraEstacao(*lerPedido(gCnnBanco, cod));
            // This state must be left untouched by the refused write.
            const std::optional<PedidoGravado> depois = lerPedido(gCnnBanco, cod);
            EXPECT_EQ(exclusao ? excluirPedido(gCnnBanco, carregado) : alterarPedido(gCnnBanco, carregado, "A", {{8, "DA TELA"}}),
                      c.esperado);
            EXPECT_EQ(lerPedido(gCnnBanco, cod), depois);
            EXPECT_EQ(camposGravados(cod), c.camposDepois);
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
        }
    }
}

TEST_F(Registro, FieldsReadBackByCode)
{
    // The situation is stored in lower case and fields are inserted out of order. lerPedido gives
    // "A" and the fields by code.
    inserirPedido(5, QStringLiteral("a"), QStringLiteral("00001234"));
    inserirCampos(5, {{96, "SP"}, {91, "52998224725"}, {90, "F"}});
    const PedidoGravado p = *lerPedido(gCnnBanco, 5);
    EXPECT_EQ(p.situacao, QStringLiteral("A"));
    EXPECT_EQ(comoTexto(p.campos), (QStringList{"90=F", "91=52998224725", "96=SP"}));
}

class Lista : public AmbienteAlteracao { };

// Request 1 stores nosso número '1234' and still finds the title '00001234' of its beneficiary,
// not the other beneficiary's title of the same number. Request 2 has no title, so its title
// columns come back empty. The G row and the other beneficiary's request are left out of the list
// for Cedente.
TEST_F(Lista, ListsTheBeneficiarysRequestsWithTheirTitles)
{
    inserirTitulo(1, QStringLiteral("00001234"));
    inserirTitulo(2, QStringLiteral("00001234"), OutroCedente, QStringLiteral("OUTRO"));
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("1234"), Cedente, 0, QStringLiteral("01/03/2024 09:00:00"));
    inserirPedido(2, QStringLiteral("B"), QStringLiteral("00009999"), Cedente, 3, QStringLiteral("02/03/2024 09:00:00"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET data_remessa = '05/03/2024' WHERE cod_alteracao = 2"));
    inserirPedido(3, QStringLiteral("G"), QStringLiteral("1234"));
    inserirPedido(4, QStringLiteral("A"), QStringLiteral("00001234"), OutroCedente);

    QList<LinhaLista> linhas;
    // The filter gives the beneficiary and the situations to include; the call returns the number
    // of rows handed to the callback.
    EXPECT_EQ(listarPedidos(gCnnBanco, {Cedente, "AB"}, [&](const LinhaLista &l) { linhas << l; }), 2);
    ASSERT_EQ(linhas.size(), 2);
    // The latest day first.
    EXPECT_EQ(linhas[0].cod, 2);
    EXPECT_EQ(linhas[0].numRemessa, 3);
    EXPECT_EQ(linhas[0].dataRemessa, QStringLiteral("05/03/2024"));
    EXPECT_TRUE(linhas[0].seuNumero.isEmpty());
    EXPECT_EQ(linhas[1].cod, 1);
    EXPECT_EQ(linhas[1].seuNumero, QStringLiteral("NF-1"));
    EXPECT_EQ(linhas[1].nomePagador, QStringLiteral("PAGADOR UM"));
    EXPECT_EQ(linhas[1].vencimento, QStringLiteral("20/04/2024"));
    EXPECT_DOUBLE_EQ(linhas[1].valor.toDouble(), 1234.5);
    EXPECT_FALSE(linhas[1].carteira.isEmpty());
    // The dash joins the 8 digits and the request's '05'.
    EXPECT_EQ(nossoNumeroComNc(linhas[1].nossoNumero, linhas[1].nc), QStringLiteral("00001234-05"));

    // Keys in the order the list gives them, for one filter.
    const auto codigos = [](const FiltroLista &f) {
        QList<qint64> r;
        listarPedidos(gCnnBanco, f, [&](const LinhaLista &l) { r << l.cod; });
        return r;
    };
    EXPECT_EQ(codigos({Cedente, "A"}), QList<qint64>{1});
    EXPECT_EQ(codigos({Cedente, "B"}), QList<qint64>{2});
    // No situations selects nothing.
    EXPECT_EQ(codigos({Cedente, ""}), QList<qint64>{});
    // A null beneficiary lists every beneficiary's requests in those situations.
    EXPECT_EQ(codigos({QString(), "A"}), (QList<qint64>{1, 4}));
    // The situation letter is matched regardless of case.
    EXPECT_EQ(textoSituacao("b"), QStringLiteral("Baixado"));
}

} // namespace
} // namespace fx::teste::alteracao
