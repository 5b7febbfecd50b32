// Columns of single records, case by case: the instruction variants of the
// carteiras, the placement of codes by row, the carriage control of message
// lines, and every changed field of an alteration request.

#include "tests/remittance/remessa_apoio.h"

#include "core/arquivos/cp1252.h"

#include <functional>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::CandidatoRemessa;
using remittance::OpcoesRemessa;

// The file's records (without the empty text after the last CR LF) after a
// run over the items; empty when the run failed.
QStringList registros(const Ambiente &amb, const QList<CandidatoRemessa> &itens)
{
    // Each call writes r.txt in the environment's remessas folder for the beneficiary Cedente. The
    // file is read from the requested path rather than from the result, so a failed run still
    // reaches the splitting below.
    OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
    o.codCedente = Cedente;
    o.itens = itens;
    const auto r = BprGeraRemessaCobranca(fx::gCnnBanco, o);
    EXPECT_TRUE(r.ok) << r.falha.toStdString();
    // An empty read splits into one empty string, which the next step removes, so a failed run
    // returns an empty list. A written file ends in CR LF and loses only the empty text after it.
    QStringList l = Cp1252::decodificar(lerArquivo(o.caminho)).split(QStringLiteral("\r\n"));
    if (!l.isEmpty() && l.last().isEmpty())
        l.removeLast();
    // A record of any length other than 400 fails here, before any column is checked.
    for (const QString &x : l)
        EXPECT_EQ(x.size(), 400);
    return l;
}

// Columns are counted from 1 and both ends are included, as in the column tables: col(r, 157, 160)
// is r.mid(156, 4).
QString col(const QString &r, int de, int ate) { return r.mid(de - 1, ate - de + 1); }

// One title's instructions on one carteira, together with the column ranges (first and last
// column) and the text its detail record must hold there.
struct CasoInstrucao {
    const char *nome;
    int carteira; // 1 "K", 3 "S", 4 "A"
    std::function<void()> instrucoes;
    QList<QPair<QPair<int, int>, QString>> esperado;
};

TEST(ColunasDoTitulo, InstrucoesPorCarteiraELinha)
{
    // Amounts go in cents on 13 digits and dates as ddMMyy. For example, 50.0 becomes
    // 0000000005000 and 10/05/2007 becomes 100507. A missing date leaves six zeros, so 0.5 with no
    // date gives 000000 followed by 0000000000050.
    const QList<CasoInstrucao> casos{
        {"16 na linha 1 e 12 na linha 2, carteira comum",
         1,
         [] {
             inserirInstrucao(1, 16, QString(), 7, 0, 0);
             inserirInstrucao(1, 12, QString(), 4, 2.5, 0);
         },
         {{{157, 160}, QStringLiteral("1809")}, // 12 ('18') sorts before 16 ('09')
          {{322, 326}, QStringLiteral("02504")},
          {{370, 371}, QStringLiteral("07")},
          {{161, 173}, QString(13, QLatin1Char(' '))}}},
        {"o mesmo na carteira S",
         3,
         [] {
             // With the same two instructions, the S carteira leaves code 12 out of 157-160, ends
             // 322-326 in 00 rather than 04, and leaves 370-371 blank. A third instruction, 10,
             // writes nothing into 161-173 here.
             inserirInstrucao(1, 16, QString(), 7, 0, 0);
             inserirInstrucao(1, 12, QString(), 4, 2.5, 0);
             inserirInstrucao(1, 10, QString(), 0, 1.0, 0);
         },
         {{{157, 160}, QStringLiteral("  09")},
          {{322, 326}, QStringLiteral("02500")},
          {{370, 371}, QStringLiteral("  ")},
          {{161, 173}, QString(13, QLatin1Char(' '))}}},
        {"comissão de permanência na carteira A",
         4,
         [] { inserirInstrucao(1, 10, QString(), 0, 1.0, 0); },
         {{{161, 173}, QStringLiteral("0000000000100")}}},
        {"multa 14 com data e valor",
         1,
         [] { inserirInstrucao(1, 14, QStringLiteral("10/05/2007"), 0, 0, 50.0); },
         {{{372, 394}, QStringLiteral("1005070000000005000    ")}, {{270, 274}, QStringLiteral(" 78  ")}}},
        {"9 e 14 nas linhas 1 e 2: fica a da linha 2",
         1,
         [] {
             // Both instructions bring a date and a value. The date in 372-377 is instruction 9's,
             // and 270-274 hold 44 right-aligned, where instruction 14 alone gives 78 with blanks
             // around it.
             inserirInstrucao(1, 9, QStringLiteral("01/05/2024"), 0, 0, 1.0);
             inserirInstrucao(1, 14, QStringLiteral("10/05/2024"), 0, 0, 50.0);
         },
         {{{270, 274}, QStringLiteral("   44")}, {{372, 377}, QStringLiteral("010524")}}},
        {"desconto ao dia e abatimento",
         1,
         [] {
             // Instruction 4 fills 174-192 and instruction 1 fills 206-218, each with its value in
             // cents.
             inserirInstrucao(1, 4, QString(), 0, 0, 0.5);
             inserirInstrucao(1, 1, QString(), 0, 0, 12.34);
         },
         {{{174, 192}, QStringLiteral("0000000000000000050")}, {{206, 218}, QStringLiteral("0000000001234")}}},
        {"códigos de remessa iguais pela ordem do código, e um código que a tabela não tem fica de fora",
         1,
         [] {
             // Code 99 shows in no checked column, and instruction 2 fills 174-192 with its date
             // followed by 300 cents.
             inserirInstrucao(1, 99, QString(), 9, 0, 0);
             inserirInstrucao(1, 16, QString(), 7, 0, 0);
             inserirInstrucao(1, 15, QString(), 5, 0, 0);
             inserirInstrucao(1, 17, QString(), 0, 0, 0);
             inserirInstrucao(1, 2, QStringLiteral("01/05/2024"), 0, 0, 3.0);
             inserirInstrucao(1, 1, QString(), 0, 0, 12.34);
         },
         // 17 ('23'), 15 ('15'), 16 ('09'), then 1 and 2 ('00'): the
         // codes take the two rows, the last days are those of 16.
         {{{157, 160}, QStringLiteral("2315")},
          {{370, 371}, QStringLiteral("07")},
          {{174, 192}, QStringLiteral("0105240000000000300")},
          {{206, 218}, QStringLiteral("0000000001234")}}},
        {"sem instruções", 4, [] {}, {{{157, 218}, QString(62, QLatin1Char(' '))}, {{370, 394}, QString(25, QLatin1Char(' '))}}},
    };
    // Each case builds its own environment, beneficiary and title 1 with only the case's carteira
    // set, then adds its instructions.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
        inserirTitulo(1, {{QStringLiteral("Cod_Carteira"), caso.carteira}});
        caso.instrucoes();
        const QStringList l = registros(amb, {titulo(1)});
        ASSERT_EQ(l.size(), 3);
        for (const auto &[faixa, texto] : caso.esperado)
            EXPECT_EQ(col(l[1], faixa.first, faixa.second), texto) << faixa.first << "-" << faixa.second;
    }
}

// The beneficiary's receipt message, stored under "C" in either case, goes
// into the detail record (trimmed) and writes no message record.
TEST(ColunasDoTitulo, MensagemDoReciboEmQualquerCaixa)
{
    // The receipt message is stored under the upper-case and then the lower-case letter, and both
    // must give the same records.
    for (const char *local : {"C", "c"}) {
        SCOPED_TRACE(local);
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
        inserirTitulo(1, {});
        inserirMensagem(1, QString::fromLatin1(local), QStringLiteral("  Recibo do cedente  "));
        inserirMensagem(1, QStringLiteral("V"), QStringLiteral("Verso"));
        const QStringList l = registros(amb, {titulo(1)});
        // Header, detail, the back message, trailer.
        ASSERT_EQ(l.size(), 4);
        // Columns 73-104 hold the message with the blanks at both ends removed, padded to 32.
        EXPECT_EQ(col(l[1], 73, 104), QStringLiteral("Recibo do cedente").leftJustified(32));
        // The back message gets a record of its own, with its text beginning at column 112.
        EXPECT_EQ(col(l[2], 109, 117), QStringLiteral("98 Verso "));
    }
}

TEST(ColunasDoTitulo, ControleDeCarroDasLinhasDaMensagem)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
    inserirTitulo(1, {});
    // Traced from the expected columns: A and B each follow one blank line and get the carriage
    // character 0. C follows a line of blanks and a tab and then an empty line, and gets -. D
    // follows three empty lines and also gets -.
    inserirMensagem(1, QStringLiteral("F"), QStringLiteral("\r\nA\r\n\r\nB\r\n \t \r\n\r\nC\r\n\r\n\r\n\r\nD\tE\r\n\r\n"));
    inserirMensagem(1, QStringLiteral("V"), QStringLiteral("\r\n  \r\n"));
    const QStringList l = registros(amb, {titulo(1)});
    // Header, detail, two front records (the blank back message writes none), trailer.
    ASSERT_EQ(l.size(), 5);
    // Each message record holds up to three lines, with their carriage characters at columns 111,
    // 202 and 293 and the text right after each.
    EXPECT_EQ(col(l[2], 109, 112), QStringLiteral("940A"));
    EXPECT_EQ(col(l[2], 202, 204), QStringLiteral("0B "));
    EXPECT_EQ(col(l[2], 293, 295), QStringLiteral("-C "));
    // D opens the second record after A, B and C have filled the first, and the tab between D and
    // E comes out as a blank.
    EXPECT_EQ(col(l[3], 109, 114), QStringLiteral("94-D E"));
    EXPECT_EQ(col(l[3], 202, 394), QString(193, QLatin1Char(' ')));
    // Header, detail and the first front record are records 1 to 3, so this record's sequence
    // number is 4.
    EXPECT_EQ(col(l[3], 395, 400), QStringLiteral("000004"));
}

TEST(ColunasDoPedido, CadaCampoAlterado)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
    // Ten of the fields get a record each, while 90, 91, 94, 95 and 96 go together into a single
    // drawer record. The file therefore holds a header, the drawer record, ten field records and a
    // trailer, 13 records in all.
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"),
                  {{5, QStringLiteral("10,5")},
                   {6, QStringLiteral("AVISTA")},
                   {7, QStringLiteral("IDENTIFICAÇÃO NOVA MUITO COMPRIDA")},
                   {8, QStringLiteral("AB-12")},
                   {9, QString()},
                   {16, QStringLiteral("5")},
                   {18, QStringLiteral("Pagador Novo")},
                   {19, QStringLiteral("Rua Nova 1")},
                   {20, QStringLiteral("Santos")},
                   {21, QStringLiteral("11010000")},
                   {94, QStringLiteral("Niterói")},
                   {90, QStringLiteral("F")},
                   {91, QStringLiteral("12345678901")},
                   {95, QStringLiteral("2400000")},
                   {96, QStringLiteral("RJ")}});
    const QStringList l = registros(amb, {alteracao(1)});
    ASSERT_EQ(l.size(), 13);
    const QString sacador = l[1];
    EXPECT_EQ(col(sacador, 109, 110), QStringLiteral("24"));
    // Type F gives 01, followed by the eleven-digit code zero-padded to 14 digits.
    EXPECT_EQ(col(sacador, 219, 234), QStringLiteral("0100012345678901"));
    // No field 92 was sent, so the drawer's name columns stay blank.
    EXPECT_EQ(col(sacador, 235, 269), QString(35, QLatin1Char(' ')));
    // The seven-digit CEP 2400000 is zero-padded to 02400000, the city goes upper case and is
    // padded to 15 columns, and the UF follows: 8 + 15 + 2 = 25 columns.
    EXPECT_EQ(col(sacador, 327, 351), QStringLiteral("02400000NITERÓI        RJ"));
    // Each entry gives a field record's code expected at 109-110, then the first column and the
    // text expected from there. 10,5 becomes 1050 cents on 13 digits, and field 7 is cut to its
    // first 24 characters. An empty field 9 blanks the same ten columns that field 8 uses.
    const QList<QPair<QString, QPair<int, QString>>> campos{
        {QStringLiteral("05"), {206, QStringLiteral("0000000001050")}},
        {QStringLiteral("06"), {121, QStringLiteral("AVISTA")}},
        {QStringLiteral("07"), {38, QStringLiteral("IDENTIFICAÇÃO NOVA MUITO")}},
        {QStringLiteral("08"), {111, QStringLiteral("AB-12     ")}},
        {QStringLiteral("09"), {111, QString(10, QLatin1Char(' '))}},
        {QStringLiteral("16"), {370, QStringLiteral("05")}},
        {QStringLiteral("18"), {235, QStringLiteral("Pagador Novo")}},
        {QStringLiteral("19"), {275, QStringLiteral("Rua Nova 1")}},
        {QStringLiteral("20"), {335, QStringLiteral("Santos")}},
        {QStringLiteral("21"), {327, QStringLiteral("11010000")}},
    };
    // The field records come in the order listed here, starting at l[2] right after the drawer
    // record.
    for (int i = 0; i < campos.size(); ++i) {
        const QString &r = l[i + 2];
        SCOPED_TRACE(campos[i].first.toStdString());
        EXPECT_EQ(col(r, 109, 110), campos[i].first);
        EXPECT_EQ(r.mid(campos[i].second.first - 1, campos[i].second.second.size()), campos[i].second.second);
        // Each field record carries the request's nosso número and its check digits.
        EXPECT_EQ(col(r, 63, 72), QStringLiteral("0000077711"));
        EXPECT_EQ(col(r, 395, 400), QStringLiteral("%1").arg(i + 3, 6, 10, QLatin1Char('0')));
    }
}

// Names, cities and UFs go upper case the way the bank's code page has it: a
// letter without an upper-case form there ("µ", "ß") is sent as typed, and
// the run does not fail on a letter the user never typed.
TEST(MaiusculasDoArquivo, LetrasSemMaiusculaNoCodigoDePaginaFicamComoDigitadas)
{
    Ambiente amb;
    // Windows-1252 has Ÿ for ÿ but no upper case for µ or ß, so the header shows AÇOUGUE µ STRAßE
    // Ÿ.
    inserirCedente(Cedente, QStringLiteral("Açougue µ Straße ÿ"), QStringLiteral("11222333000181"));
    inserirTitulo(1, {{QStringLiteral("Cidade_Sacado"), QStringLiteral("são paulo µ")},
                      {QStringLiteral("UF_Sacado"), QStringLiteral("sp")},
                      {QStringLiteral("Tipo_Sacador"), QStringLiteral("f")},
                      {QStringLiteral("Cod_Sacador"), QStringLiteral("12345678901")},
                      {QStringLiteral("Nome_Sacador"), QStringLiteral("Sacador")},
                      {QStringLiteral("Cidade_Sacador"), QStringLiteral("niterói µß")},
                      {QStringLiteral("UF_Sacador"), QStringLiteral("rj")}});
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"), {{94, QStringLiteral("ribeirão µ")}});
    // The records are the header, title 1's detail, its drawer record, the request's record and
    // the trailer.
    const QStringList l = registros(amb, {titulo(1), alteracao(1)});
    ASSERT_EQ(l.size(), 5);
    EXPECT_EQ(col(l[0], 47, 76), QStringLiteral("AÇOUGUE µ STRAßE Ÿ            "));
    EXPECT_EQ(col(l[1], 335, 351), QStringLiteral("SÃO PAULO µ    SP"));
    // The lower-case drawer type f gives 01, as F does.
    EXPECT_EQ(col(l[2], 219, 220), QStringLiteral("01"));
    EXPECT_EQ(col(l[2], 335, 351), QStringLiteral("NITERÓI µß     RJ"));
    EXPECT_EQ(col(l[3], 335, 349), QStringLiteral("RIBEIRÃO µ     "));
}

} // namespace
} // namespace fx::teste::remessa400
