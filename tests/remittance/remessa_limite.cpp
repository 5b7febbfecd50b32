// The records a file can number (999999): the run counts what it would
// write, exactly as it writes it, and refuses a run that would pass the limit
// before it writes or marks anything.

#include "tests/remittance/remessa_apoio.h"

#include "core/dados/conexao.h"
#include "remittance/registros400.h"

#include <functional>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::CandidatoRemessa;
using remittance::MaximoRegistros;
using remittance::OpcoesRemessa;
using remittance::registrosDaRemessa;
using remittance::ResultadoRemessa;

// The generator's failure must match this text character for character when a run would pass the
// limit.
const QString MensagemLimite = QStringLiteral(
    "Os itens marcados dariam mais de 999999 registros, o máximo de um arquivo de remessa. Marque menos"
    " Títulos e gere a remessa em partes.");

// Builds options that write to remessas/r.txt under the environment's root for the fixed
// beneficiary, with the items in the order given.
OpcoesRemessa opcoesDe(const Ambiente &amb, const QList<CandidatoRemessa> &itens)
{
    OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
    o.codCedente = Cedente;
    o.itens = itens;
    return o;
}

// For each case, the count from registrosDaRemessa must match the records the run reports and also
// the file's size at 402 bytes a record: 400 columns plus CR LF.
TEST(LimiteDeRegistros, ContaOsRegistrosComoOArquivoOsGrava)
{
    const struct {
        const char *nome;
        std::function<void()> preparar;
        // The rows ticked, listed once the titles are there.
        std::function<QList<CandidatoRemessa>()> itens;
        qint64 registros;
    } casos[] = {
        {"título sem mensagem nem sacador", [] { inserirTitulo(1, {}); }, [] { return QList{titulo(1)}; }, 3},
        {"frente de duas linhas, verso de cinco e sacador",
         [] {
             // The drawer's code is padded with blanks yet still yields a drawer record, so
             // header, detail, drawer and trailer leave three of the seven records to the
             // messages.
             inserirTitulo(1, {{QStringLiteral("Cod_Sacador"), QStringLiteral(" 12345678901 ")}});
             // On the front, the empty line between um and dois is dropped, so two lines remain.
             inserirMensagem(1, QStringLiteral("F"), QStringLiteral("um\r\n\r\ndois\r\n"));
             // On the back, the line holding only a tab counts as blank, so five lines remain.
             inserirMensagem(1, QStringLiteral("V"), QStringLiteral("1\r\n2\r\n3\r\n\t\r\n4\r\n5"));
         },
         [] { return QList{titulo(1)}; }, 7},
        {"só o recibo do cedente, uma mensagem em branco e um sacador em branco",
         [] {
             // A drawer code of blanks only, a receipt message and a blank front message all add
             // nothing, so header, detail and trailer make 3.
             inserirTitulo(1, {{QStringLiteral("Cod_Sacador"), QStringLiteral("   ")}});
             inserirMensagem(1, QStringLiteral("C"), QStringLiteral("recibo\r\ncom\r\nquatro\r\nlinhas"));
             inserirMensagem(1, QStringLiteral("F"), QStringLiteral("\r\n  \r\n"));
         },
         [] { return QList{titulo(1)}; }, 3},
        {"linhas quebradas na largura da frente",
         [] {
             // Two four-letter words and a space fill 9 of the 10 columns, and a third word would
             // not fit, so the thirteen words wrap into six pairs and one single word: seven
             // lines, giving 2 + 1 + 3 = 6 records.
             gCnnBanco.executar(QStringLiteral("UPDATE TBLOCAL_IMPRESSAO SET Tamanho_Linha = 10"
                                               " WHERE upper(Local_Impressao) = 'F'"));
             inserirTitulo(1, {});
             // Seven lines of at most 10 characters: three records.
             inserirMensagem(1, QStringLiteral("V"),
                             QStringLiteral("aaaa bbbb cccc dddd eeee ffff gggg hhhh iiii jjjj kkkk"
                                            " llll mmmm"));
         },
         [] { return QList{titulo(1)}; }, 6},
        {"mensagens de uma linha, em branco e quebradas, na largura da frente",
         [] {
             gCnnBanco.executar(QStringLiteral("UPDATE TBLOCAL_IMPRESSAO SET Tamanho_Linha = 10"
                                               " WHERE upper(Local_Impressao) = 'F'"));
             // The ten titles give one detail each, and their messages give 1 + 1 + 2 + 1 + 2 + 2
             // = 9 message records, hence 2 + 10 + 9.
             const QString mensagens[] = {
                 QStringLiteral("abcdefghij"),              // the width exactly: one record
                 QStringLiteral("          "),              // blanks: none
                 QStringLiteral(" \t \t "),                 // blanks and tabs: none
                 QStringLiteral("\u00a0\u00a0"),            // blanks beyond ASCII: none
                 QStringLiteral("\r\n"),                    // a line break alone: none
                 QStringLiteral("ãéíóúãéíóú"),              // the width in characters, twice it in bytes: one
                 QStringLiteral("ããããã ããããã ããããã ããããã"), // four lines: two records
                 QStringLiteral("a"),                       // one
                 QStringLiteral("a\rb\rc\rd"),              // four short lines: two
                 QStringLiteral("a\nb\nc\nd"),              // the same
             };
             // Title k gets the k-th message, so each title's count follows its own line above.
             for (qint64 k = 1; k <= 10; ++k) {
                 inserirTitulo(k, {});
                 inserirMensagem(k, QStringLiteral("F"), mensagens[k - 1]);
             }
         },
         [] {
             QList<CandidatoRemessa> itens;
             for (qint64 k = 1; k <= 10; ++k)
                 itens.append(titulo(k));
             return itens;
         },
         2 + 10 + 9},
        {"pedidos: sacador e campos, só campos, baixa",
         [] {
             // Request 1 is a change with four fields, request 2 a change with one empty field and
             // request 3 a write-off; with header and trailer they make 7.
             inserirPedido(1, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"),
                           {{6, QStringLiteral("30/06/2024")},
                            {8, QStringLiteral("1")},
                            {92, QStringLiteral("X")},
                            {96, QStringLiteral("RJ")}});
             inserirPedido(2, QStringLiteral("A"), QStringLiteral("00000778"), QStringLiteral("11"), {{9, QString()}});
             inserirPedido(3, QStringLiteral("B"), QStringLiteral("00000779"), QStringLiteral("11"));
         },
         [] {
             return QList{alteracao(1), alteracao(2), baixa(3)};
         },
         7},
        {"títulos e pedidos juntos",
         [] {
             // Title 1's four front lines make a detail and two message records (3), title 2 makes
             // its detail and drawer (2) and the change makes one more: 2 + 3 + 2 + 1 = 8.
             inserirTitulo(1, {});
             inserirMensagem(1, QStringLiteral("F"), QStringLiteral("a\r\nb\r\nc\r\nd"));
             inserirTitulo(2, {{QStringLiteral("Cod_Sacador"), QStringLiteral("12345678901")}});
             inserirPedido(3, QStringLiteral("A"), QStringLiteral("00000779"), QStringLiteral("11"),
                           {{94, QStringLiteral("Niterói")}});
         },
         [] {
             // The list mixes titles and requests out of order, and the count must still agree
             // with what the run writes.
             return QList{titulo(2), alteracao(3), titulo(1)};
         },
         8},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
        caso.preparar();
        const OpcoesRemessa o = opcoesDe(amb, caso.itens());
        // The count is taken before the run writes anything, with MaximoRegistros passed as the
        // limit.
        EXPECT_EQ(registrosDaRemessa(gCnnBanco, o, MaximoRegistros), caso.registros);
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.registros, caso.registros);
        EXPECT_EQ(lerArquivo(r.arquivo).size(), caso.registros * 402);
    }
}

// The count goes by the list as it stands: a title listed twice counts
// twice, one that is not the beneficiary's or is gone counts nothing, in any
// place among the requests.
TEST(LimiteDeRegistros, CadaItemDaListaContaOQueOTituloTem)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
    // Detail, two front, two back records and the drawer's: 5.
    inserirTitulo(1, {{QStringLiteral("Cod_Sacador"), QStringLiteral("12345678901")}});
    inserirMensagem(1, QStringLiteral("F"), QStringLiteral("um\r\n\r\ndois\r\n"));
    inserirMensagem(1, QStringLiteral("V"), QStringLiteral("1\r\n2\r\n3\r\n\t\r\n4\r\n5"));
    inserirTitulo(2, {});
    // Title 3 is moved to another beneficiary, so listing it counts nothing even though it has a
    // message.
    inserirTitulo(3, {{QStringLiteral("Cod_cedente"), QStringLiteral("0009999999901")}});
    inserirMensagem(3, QStringLiteral("F"), QStringLiteral("de outro cedente"));
    // Request 4 is a write-off, which counts one record each time it is listed.
    inserirPedido(4, QStringLiteral("B"), QStringLiteral("00000779"), QStringLiteral("11"));
    const struct {
        const char *nome;
        QList<CandidatoRemessa> itens;
        qint64 registros;
    } casos[] = {
        {"um título", {titulo(1)}, 2 + 5},
        {"o mesmo título duas vezes", {titulo(1), titulo(2), titulo(1)}, 2 + 5 + 1 + 5},
        {"título de outro cedente e título que não existe", {titulo(3), titulo(99), titulo(2)}, 2 + 1},
        {"títulos entre pedidos", {baixa(4), titulo(2), baixa(4), titulo(1)}, 2 + 1 + 1 + 1 + 5},
        {"só pedidos", {baixa(4)}, 2 + 1},
    };
    // Only the count is checked: header and trailer count 2, title 1 counts five every time it is
    // listed, title 2 counts one, titles 3 and 99 count nothing and each write-off counts one.
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        EXPECT_EQ(registrosDaRemessa(gCnnBanco, opcoesDe(amb, caso.itens), MaximoRegistros), caso.registros);
    }
}

// More items than records: refused at once, the titles never read.
TEST(LimiteDeRegistros, MaisItensQueRegistrosRecusadoAntesDeTudo)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
    // The marks are recorded before the run, so the test can show that the refusal changed none of
    // them.
    const QStringList antes = marcas();
    QList<CandidatoRemessa> itens;
    // 999998 items plus header and trailer already make 1 000 000 records, one past 999999,
    // whatever the titles hold; none of these titles exists in the database.
    itens.reserve(999998);
    for (qint64 k = 1; k <= 999998; ++k)
        itens.append(titulo(k));
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoesDe(amb, itens));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falha, MensagemLimite);
    EXPECT_EQ(r.numeroRemessa, 0);
    EXPECT_EQ(marcas(), antes);
    // The remittance folder is left empty, holding neither the file nor a temporary one.
    EXPECT_EQ(arquivosDaPasta(amb.raiz() + QStringLiteral("/remessas")), QStringList());
}

// Fewer items than records, but their messages pass the limit: 999 titles
// of 1001 records each (the detail and 1000 message records of 3000 lines)
// with the header and the trailer make 1 000 001 records; 998 make 999 000.
TEST(LimiteDeRegistros, MensagensQuePassamDoLimiteRecusadasAntesDeGravar)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA"), QStringLiteral("11222333000181"));
    // The 999 inserts and the bulk message insert run in one transaction, confirmed before
    // anything is counted.
    Transacao t(gCnnBanco);
    for (qint64 k = 1; k <= 999; ++k)
        inserirTitulo(k, {});
    // hex(zeroblob(3000)) is 6000 zeros, that is 3000 pairs of 00, each replaced by x and CR LF:
    // 3000 one-letter lines per title, which make 1000 message records at three lines each.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (Cod_Titulo, Local_Impressao, Descr_mensagem)"
                                      " SELECT Cod_Titulo, 'F', replace(hex(zeroblob(3000)), '00', 'x' || char(13, 10))"
                                      " FROM TBTITULO"));
    t.confirmar();
    QList<CandidatoRemessa> itens;
    for (qint64 k = 1; k <= 998; ++k)
        itens.append(titulo(k));
    // 998 × 1001 + 2 = 999000, which is within the limit.
    EXPECT_EQ(registrosDaRemessa(gCnnBanco, opcoesDe(amb, itens), MaximoRegistros), 999000);
    itens.append(titulo(999));
    // 999 × 1001 + 2 = 1000001, which is past the limit.
    EXPECT_GT(registrosDaRemessa(gCnnBanco, opcoesDe(amb, itens), MaximoRegistros), MaximoRegistros);

    const QStringList antes = marcas();
    // The refusal must come before any record is written or any title is marked.
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoesDe(amb, itens));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.falha, MensagemLimite);
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(arquivosDaPasta(amb.raiz() + QStringLiteral("/remessas")), QStringList());
    // The day's number was not used up.
    const ResultadoRemessa menor = BprGeraRemessaCobranca(gCnnBanco, opcoesDe(amb, {titulo(1)}));
    ASSERT_TRUE(menor.ok) << menor.falha.toStdString();
    // This smaller run gets number 1.
    EXPECT_EQ(menor.numeroRemessa, 1);
    // Header, title 1's detail, its 1000 message records and the trailer make 1003.
    EXPECT_EQ(menor.registros, 1003);
}

} // namespace
} // namespace fx::teste::remessa400
