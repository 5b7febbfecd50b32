// The print dictionary of a title listed from a remittance file: the keys
// read from the title's record, the beneficiary's register, the carteira and
// the document kind, the instruction sentences in their fixed order, and the
// message lines of the records that follow the title's.

#include "tests/printing/remessa_apoio.h"

#include "core/erro.h"
#include "printing/remessa.h"

namespace fx::teste::remessa {
namespace {

using fx::impressao::BprMontaDadosArquivo;
using fx::impressao::DicImpressao;
namespace chave = fx::impressao::chave;

// Builds the print dictionary of a remittance title with BprMontaDadosArquivo and checks what it
// holds. Each test writes detail and message records with the remittance helpers for the fixture's
// registered beneficiary. montar() then hands those records, followed by a blank one, to the
// builder, together with the nosso número to look up. instrucoes() collects the numbered
// instruction keys up to the first missing one, so a gap in the numbering would hide every later
// sentence. Invalid amounts and absent data come back as an Erro whose description names the
// title.
class DicionarioArquivo : public RemessaTeste {
protected:
    // The records as the reading keeps them (the header left out), and the
    // dictionary of the first title.
    DicImpressao montar(const QStringList &linhas, const QString &nosso = QStringLiteral("0000012305"))
    {
        QStringList registros = linhas;
        // A blank 400-column record follows the given ones, matching the records the reading
        // keeps.
        registros << QString(400, u' ');
        return BprMontaDadosArquivo(fx::gCnnBanco, nosso, registros);
    }
    QStringList instrucoes(const DicImpressao &d)
    {
        QStringList r;
        // Stops at the first n that has no key, so a title with no instruction yields an empty
        // list.
        for (int n = 1; d.contem(chave::instrucao(n)); ++n)
            r << d.texto(chave::instrucao(n));
        return r;
    }
};

TEST_F(DicionarioArquivo, ChavesDoRegistroEDoCadastro)
{
    // This is the default detail, except that aceite is A, which the dictionary shows as S.
    DetalheArquivo t{cedente};
    t.aceite = QStringLiteral("A");
    const DicImpressao d = montar({detalhe(t)});
    // NcCedente is the last two characters of the full beneficiary code; CedenteCod rebuilds
    // agency and account around it.
    const QString nc = cedente.right(2);
    const QString ncAgencia = digitosNossoNumero(QStringLiteral("0001")); // the same double digit rule
    // Worked values: emission 010324 becomes 01/03/2024. Nosso 0000012305 gives NossoNum 00000123
    // and NossoNumero 00000123.05. 0000000123456 becomes R$ 1.234,56, CEP 01310100 becomes
    // 01310-100, and the type 01 inscription 00052998224725 becomes 529.982.247-25.
    const QMap<QString, QString> esperado{
        {chave::DtEmissao, QStringLiteral("01/03/2024")},
        {chave::IndAceite, QStringLiteral("S")},
        {chave::NossoNum, QStringLiteral("00000123")},
        {chave::NossoNumero, QStringLiteral("00000123.05")},
        {chave::SeuNumero, QStringLiteral("NF-77")},
        {chave::ValorTitulo, QStringLiteral("R$ 1.234,56")},
        {chave::DtVencto, QStringLiteral("15/04/2024")},
        {chave::SacadoCep, QStringLiteral("01310-100")},
        {chave::SacadoCidade, QStringLiteral("SAO PAULO")},
        {chave::SacadoDoc, QStringLiteral("529.982.247-25")},
        {chave::SacadoLograd, QStringLiteral("RUA DAS FLORES, 10")},
        {chave::SacadoNome, QStringLiteral("MARIA DA SILVA")},
        {chave::SacadoUf, QStringLiteral("SP")},
        {chave::CodAgencia, QStringLiteral("0001")},
        {chave::CodCedente, QStringLiteral("1234567")},
        {chave::NcCedente, nc},
        {chave::CedenteCep, QStringLiteral("01310-100")},
        {chave::CedenteCidade, QStringLiteral("SAO PAULO")},
        {chave::CedenteCod, QStringLiteral("0001-") + ncAgencia + QStringLiteral(" 123456.7-") + nc},
        {chave::CedenteDoc, QStringLiteral("11.222.333/0001-81")},
        {chave::CedenteLograd, QStringLiteral("AV PAULISTA, 1000")},
        {chave::CedenteNome, QStringLiteral("EMPRESA EXEMPLO LTDA")},
        {chave::CedenteUf, QStringLiteral("SP")},
        {chave::EspecieDoc, QStringLiteral("8050/DM")},
        {chave::LocalPagto, QStringLiteral("PAGUE PREFERENCIALMENTE NA REDE INTEGRADA QUORVELA")},
    };
    for (auto it = esperado.begin(); it != esperado.end(); ++it)
        EXPECT_EQ(d.texto(it.key()), it.value()) << it.key().toStdString();
    // The amount is also kept as a Dinheiro of 123456 units.
    EXPECT_EQ(d.valor, Dinheiro::deUnidades(123456));
    // A blank beneficiary message and the absence of any drawer record leave those keys out, and
    // the default detail has no instructions.
    EXPECT_FALSE(d.contem(chave::CedenteMsg));
    EXPECT_FALSE(d.contem(chave::SacadorNome));
    EXPECT_TRUE(instrucoes(d).isEmpty());
}

TEST_F(DicionarioArquivo, VencimentoValorEInscricao)
{
    const struct {
        const char *vencimento, *valor, *tipo, *inscricao;
        const char *dtVencto, *valorTitulo, *sacadoDoc;
    } casos[] = {
        {"AVISTA", "0000016777217", "01", "00052998224725", "V", "R$ 167.772,17", "529.982.247-25"},
        {"APREST", "9999999999999", "02", "11222333000181", "A", "R$ 99.999.999.999,99", "11.222.333/0001-81"},
        {"150324", "0000000000001", "99", "ABC 123", "15/03/2024", "R$ 0,01", "ABC 123"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.vencimento);
        DetalheArquivo t{cedente};
        t.vencimento = QString::fromLatin1(c.vencimento);
        t.valor = QString::fromLatin1(c.valor);
        t.tipoPagador = QString::fromLatin1(c.tipo);
        t.inscricao = QString::fromLatin1(c.inscricao);
        const DicImpressao d = montar({detalhe(t)});
        EXPECT_EQ(d.texto(chave::DtVencto), QString::fromLatin1(c.dtVencto));
        EXPECT_EQ(d.texto(chave::ValorTitulo), QString::fromLatin1(c.valorTitulo));
        EXPECT_EQ(d.texto(chave::SacadoDoc), QString::fromLatin1(c.sacadoDoc));
    }
}

TEST_F(DicionarioArquivo, InstrucoesNaOrdemFixaSemLacunas)
{
    // Each call builds one detail with the given extra columns and a default amount of 3.000,00,
    // and returns its sentences in order.
    const auto comExtras = [this](const QList<QPair<int, QString>> &extras,
                                  const QString &valor = QStringLiteral("0000000300000")) {
        DetalheArquivo t{cedente};
        t.valor = valor;
        t.extras = extras;
        return instrucoes(montar({detalhe(t)}));
    };
    // Rebate, dated discount, dated interest.
    EXPECT_EQ(
        comExtras({{206, QStringLiteral("0000000001000")},
                   {174, QStringLiteral("100424")},
                   {180, QStringLiteral("0000000000500")},
                   {162, QStringLiteral("000000000150")},
                   {372, QStringLiteral("200424")}}),
        (QStringList{QStringLiteral("No pagamento, abater R$ 10,00"), QStringLiteral("Pagto até 10/04/2024 desconto de R$ 5,00"),
                     QStringLiteral("Após 20/04/2024 juros ao dia de R$ 1,50")}));
    // A monthly rate of 2,00 on 3.000,00: 2,00 a day; an undated discount.
    EXPECT_EQ(
        comExtras({{161, QStringLiteral("1")}, {162, QStringLiteral("000000000200")}, {180, QStringLiteral("0000000000700")}}),
        (QStringList{QStringLiteral("Pagamento antecipado, desconto ao dia de R$ 7,00"),
                     QStringLiteral("Após vencimento, cobrar juro de R$ 2,00 ao dia")}));
    // The fine goes with code 18 (or 20) only; then write-off, protest and
    // "não protestar".
    EXPECT_EQ(comExtras({{157, QStringLiteral("18")},
                         {159, QStringLiteral("23")},
                         {322, QStringLiteral("020")},
                         {325, QStringLiteral("05")}}),
              (QStringList{QStringLiteral("Após 5 dias do vencimento, cobrar multa de 2,00%"), QStringLiteral("Não protestar")}));
    // Code 20 with 025 at column 322 gives a monthly fine of 2,50% with no day count.
    EXPECT_EQ(comExtras({{157, QStringLiteral("20")}, {322, QStringLiteral("025")}}),
              QStringList{QStringLiteral("Após vencimento, cobrar multa de 2,50% ao mês")});
    // Here the 020 at column 322 yields no fine sentence, since neither code 15 nor code 09 is 18
    // or 20. The 10 at column 370 becomes the day count of both the return and the protest
    // sentences.
    EXPECT_EQ(comExtras({{157, QStringLiteral("15")},
                         {159, QStringLiteral("09")},
                         {322, QStringLiteral("020")},
                         {370, QStringLiteral("10")}}),
              (QStringList{QStringLiteral("Devolver após 10 dias do vencimento"),
                           QStringLiteral("Protestar caso impago 10 dias do vencimento")}));
    // Instruction 14: its amount right after its date, above a billion too.
    EXPECT_EQ(comExtras({{270, QStringLiteral("   78")}, {372, QStringLiteral("3004241234567890123")}}),
              QStringList{QStringLiteral("Após 30/04/2024 cobrar multa de R$ 12.345.678.901,23")});
}

TEST_F(DicionarioArquivo, CamposDeValorEmBrancoSaoInstrucaoAusente)
{
    // The remittance writer leaves an amount blank when the title has no
    // such instruction, and carteiras R and S always blank the interest.
    const auto comExtras = [this](const QList<QPair<int, QString>> &extras) {
        DetalheArquivo t{cedente};
        t.extras = extras;
        return instrucoes(montar({detalhe(t)}));
    };
    // These are the blank widths the writer leaves: 12 columns for interest, and 13 for the
    // discount and rebate amounts.
    const QString juros(12, u' ');
    const QString treze(13, u' ');
    // A blank amount drops its sentence. A zero-filled discount date at column 174 still lets the
    // undated daily discount through. In the last case, the dated area holds 300424 and then
    // 0000000005000 followed by blanks, which reads as R$ 50,00.
    const struct {
        const char *caso;
        QList<QPair<int, QString>> extras;
        QStringList esperadas;
    } casos[] = {
        {"nenhuma instrução",
         {{161, QStringLiteral(" ")}, {162, juros}, {174, QStringLiteral("      ")}, {180, treze}, {206, treze}},
         {}},
        {"só o abatimento",
         {{162, juros}, {174, QStringLiteral("      ")}, {180, treze}, {206, QStringLiteral("0000000001000")}},
         {QStringLiteral("No pagamento, abater R$ 10,00")}},
        {"juros em branco, desconto do dia",
         {{161, QStringLiteral(" ")},
          {162, juros},
          {174, QStringLiteral("000000")},
          {180, QStringLiteral("0000000000700")},
          {206, treze}},
         {QStringLiteral("Pagamento antecipado, desconto ao dia de R$ 7,00")}},
        {"só os juros",
         {{161, QStringLiteral("0")}, {162, QStringLiteral("000000000150")}, {180, treze}, {206, treze}},
         {QStringLiteral("Após vencimento, cobrar juro de R$ 1,50 ao dia")}},
        {"multa por valor com a área datada",
         {{162, juros},
          {180, treze},
          {206, treze},
          {270, QStringLiteral("   78")},
          {372, QStringLiteral("3004240000000005000    ")}},
         {QStringLiteral("Após 30/04/2024 cobrar multa de R$ 50,00")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        EXPECT_EQ(comExtras(c.extras), c.esperadas);
    }
}

// An amount that mixes in a letter O, a minus sign, a comma, or blanks in front of digits refuses
// the title. The message names the field and the nosso número as written in the file.
TEST_F(DicionarioArquivo, ValorQueNaoEDigitoNemBrancoRecusaOTitulo)
{
    const struct {
        QList<QPair<int, QString>> extras;
        const char *mensagem;
    } casos[] = {
        {{{206, QStringLiteral("00000000010O0")}},
         "O Título de nosso número 0000012305 do arquivo tem abatimento inválido. Impressão não permitida."},
        {{{206, QStringLiteral("         1000")}},
         "O Título de nosso número 0000012305 do arquivo tem abatimento inválido. Impressão não permitida."},
        {{{180, QStringLiteral("0000000000-50")}},
         "O Título de nosso número 0000012305 do arquivo tem desconto inválido. Impressão não permitida."},
        {{{162, QStringLiteral("1,50        ")}},
         "O Título de nosso número 0000012305 do arquivo tem juros inválido. Impressão não permitida."},
        {{{270, QStringLiteral("   78")}, {372, QStringLiteral("300424   5000")}},
         "O Título de nosso número 0000012305 do arquivo tem valor da instrução datada inválido. Impressão não"
         " permitida."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem);
        DetalheArquivo t{cedente};
        t.extras = c.extras;
        try {
            // montar must throw; reaching the next line means the title was accepted.
            montar({detalhe(t)});
            ADD_FAILURE() << "não recusou";
        } catch (const Erro &e) {
            // The whole description is compared, so a change of wording fails here.
            EXPECT_EQ(e.descricao(), QString::fromUtf8(c.mensagem));
        }
    }
}

TEST_F(DicionarioArquivo, MensagensDosRegistrosQueSeguemOTitulo)
{
    DetalheArquivo t{cedente};
    t.mensagemCedente = QStringLiteral("  NAO RECEBER APOS O VENCIMENTO  ");
    const QString n = t.nosso;
    DetalheArquivo outro{cedente};
    outro.nosso = QStringLiteral("0000012412");
    // Records after the title, up to the next detail, belong to it. The two 94 records fill the
    // front lines in order, the 98 record fills the back lines, and the drawer record with
    // occurrence 14 is passed over. The OUTRO message after the second title's detail is not
    // collected.
    const DicImpressao d = montar({
        detalhe(t),
        mensagem(n, QStringLiteral("94"), {QStringLiteral("F1"), QString(), QStringLiteral("F3")}),
        linha({{1, QStringLiteral("1")}, {63, n}, {109, QStringLiteral("14")}}), // drawer: passed over
        mensagem(n, QStringLiteral("98"), {QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3")}),
        mensagem(n, QStringLiteral("94"), {QStringLiteral("F4"), QStringLiteral("F5"), QString(90, u'x')}),
        detalhe(outro),
        mensagem(outro.nosso, QStringLiteral("94"), {QStringLiteral("OUTRO")}),
    });
    // The beneficiary message is trimmed of its surrounding blanks.
    EXPECT_EQ(d.texto(chave::CedenteMsg), QStringLiteral("NAO RECEBER APOS O VENCIMENTO"));
    // Only the first seven front slots and four back slots are compared. The blank second line
    // stays in its slot, and the blank that mensagem() writes before each line does not appear in
    // the result. The 90 x's fill the whole 91-column slot with that blank and come through whole.
    const QStringList frente(d.mensagens.frente.begin(), d.mensagens.frente.begin() + 7);
    const QStringList verso(d.mensagens.verso.begin(), d.mensagens.verso.begin() + 4);
    EXPECT_EQ(frente, (QStringList{QStringLiteral("F1"), QString(), QStringLiteral("F3"), QStringLiteral("F4"),
                                   QStringLiteral("F5"), QString(90, u'x'), QString()}));
    EXPECT_EQ(verso, (QStringList{QStringLiteral("V1"), QStringLiteral("V2"), QStringLiteral("V3"), QString()}));
}

TEST_F(DicionarioArquivo, OQueFaltaRecusaNomeandoOTitulo)
{
    // This beneficiary code, for agency 0002, was never inserted by SetUp, so its detail names an
    // unregistered beneficiary.
    const QString outroCedente = codigoCedenteCompleto(QStringLiteral("0002"), QStringLiteral("1111111"));
    DetalheArquivo naoCadastrado{outroCedente};
    DetalheArquivo carteira{cedente};
    carteira.carteira = QStringLiteral("Z");
    DetalheArquivo emissao{cedente};
    emissao.emissao = QStringLiteral("999999");
    const struct {
        const char *caso;
        QString registro;
        QString nosso;
    } casos[] = {
        {"nosso número ausente", detalhe({cedente}), QStringLiteral("0000099999")},
        {"beneficiário não cadastrado", detalhe(naoCadastrado), QStringLiteral("0000012305")},
        {"carteira inexistente", detalhe(carteira), QStringLiteral("0000012305")},
        {"emissão impossível", detalhe(emissao), QStringLiteral("0000012305")},
    };
    // Each case must fail, and its message must name the nosso número that was looked up: one
    // absent from the records, an unregistered beneficiary, carteira Z, and emission 999999, which
    // is no date.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            montar({c.registro}, c.nosso);
            ADD_FAILURE() << "não recusou";
        } catch (const Erro &e) {
            // Only the presence of the nosso número in the description is checked, not the rest of
            // the wording.
            EXPECT_TRUE(e.descricao().contains(c.nosso)) << e.descricao().toStdString();
        }
    }
}

} // namespace
} // namespace fx::teste::remessa
