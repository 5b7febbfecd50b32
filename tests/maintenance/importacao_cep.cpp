// The CEP-range import: the fields of a data line, the command of the main
// window with its transaction (a failure leaves the table as it was), the
// files it refuses, and the CEP check reading what was imported.

#include "maintenance/cep.h"

#include "core/arquivos/caminhos.h"
#include "core/erro.h"
#include "core/procedimentos/validacoes.h"
#include "tests/maintenance/importacao_apoio.h"

#include <QFile>

namespace {

using fx::maintenance::LinhaCep;
using namespace importacaoapoio;

// A data line of the usual 48 characters: bank 907, agency 0001, the
// agency's prefix before the city in the locality, the range, type B.
const QString LinhaPaulista = QStringLiteral("10019070001") + QStringLiteral("0001SAO PAULO     SP") + QStringLiteral("01000000")
                              + QStringLiteral("01999999") + QStringLiteral("B");
// A second whole data line of 48 characters: bank 907, agency 0002, the range 13000000 to 13139999
// and type A. With LinhaPaulista it makes the two-row files, and the last-line test cuts it short
// in several places.
const QString LinhaCampinas = QStringLiteral("10019070002") + QStringLiteral("0002CAMPINAS      SP") + QStringLiteral("13000000")
                              + QStringLiteral("13139999") + QStringLiteral("A");

// The boxes of the import, as the user reads them.
const QString CaixaCepSucesso = QStringLiteral("Tabela de CEP atualizada com sucesso.");
// Expected when no data line is read at all. This covers an empty file and a file whose lines all
// start with something other than 1001.
const QString CaixaCepSemDados = QStringLiteral(
    "Nenhum registro da tabela de CEP foi importado. Verifique se o arquivo informado é o correto.");
// The start of each failure box in these tests; the expected texts add the cause after the blank
// line.
const QString CaixaCepFalha = QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.\n\n");

// Ordering by rowid gives the order of insertion, so the comparisons also check that the rows keep
// the file's line order.
const QString SelecaoFaixas = QStringLiteral("SELECT Cod_Cep_Inicial, Cod_Cep_Final, Localidade, Cod_Banco, Cod_Agencia, "
                                             "Tipo_Portadora FROM TBCEP_PORTADORA ORDER BY rowid");

// The VALUES are positional and follow the column order that SelecaoFaixas reads. So
// inserirFaixa("70000000", "72799999", "BRASILIA DF") reads back as {"70000000", "72799999",
// "BRASILIA DF", "237", "1234", "B"}.
void inserirFaixa(const QString &inicial, const QString &final_, const QString &localidade)
{
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA VALUES (?, ?, ?, '237', '1234', 'B')"),
                           {inicial, final_, localidade});
}

// The cases fix the layout. Eleven leading characters hold "1001", the bank and the agency, and
// the last 17 hold the two CEPs of 8 digits and the type. The locality is what lies between them,
// with leading blanks dropped and padded to 20. In the apostrophe case the blank before the CEPs
// belongs to the locality: 19 + 1 = 20 characters.
TEST(LinhaCep, CamposTiradosDaLinhaSemBrancosFinais)
{
    // Each case names itself through SCOPED_TRACE, so a failure shows which line broke.
    const struct {
        const char *caso;
        QString linha;
        LinhaCep esperado;
    } casos[] = {
        {"linha de 48 caracteres", LinhaPaulista, {"01000000", "01999999", "0001SAO PAULO     SP", "907", "0001", "B"}},
        {"a mesma com brancos no fim",
         LinhaPaulista + QStringLiteral("      "),
         {"01000000", "01999999", "0001SAO PAULO     SP", "907", "0001", "B"}},
        {"apóstrofo vira branco",
         QStringLiteral("10012371234") + QStringLiteral("D'OESTE          PR") + QStringLiteral(" 8590000085999999T"),
         {"85900000", "85999999", QStringLiteral("D OESTE          PR").leftJustified(20), "237", "1234", "T"}},
        {"localidade curta completada até 20",
         QStringLiteral("10013560456") + QStringLiteral("SANTOS7") + QStringLiteral("1100000011999999C"),
         {"11000000", "11999999", QStringLiteral("SANTOS7") + QString(13, u' '), "356", "0456", "C"}},
        {"linha de 28 caracteres: localidade vazia",
         QStringLiteral("10010330789") + QStringLiteral("8000000082999999A"),
         {"80000000", "82999999", QString(20, u' '), "033", "0789", "A"}},
        {"brancos à esquerda da localidade",
         QStringLiteral("10019070003") + QStringLiteral("   RIO RJ") + QStringLiteral("2000000023799999B"),
         {"20000000", "23799999", QStringLiteral("RIO RJ").leftJustified(20), "907", "0003", "B"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // The ASSERT stops a case the recognizer rejects before lerLinhaCep reads it. The
        // 28-character case shows that a data line needs no locality.
        ASSERT_TRUE(fx::maintenance::linhaDadosCep(c.linha));
        EXPECT_EQ(fx::maintenance::lerLinhaCep(c.linha), c.esperado);
    }
}

// A refused line makes lerLinhaCep throw fx::Erro. Each case checks only a fragment of the
// description, the part that names the cause.
TEST(LinhaCep, LinhaMalFormadaRecusada)
{
    const struct {
        const char *caso;
        QString linha;
        const char *causa;
    } casos[] = {
        {"menos de 28 caracteres", QStringLiteral("1001907000101000000019999B   "), "pelo menos 28"},
        {"localidade de 21 caracteres", QStringLiteral("10019070001") + QString(21, u'X') + QStringLiteral("0100000001999999B"),
         "mais de 20"},
        {"CEP inicial com letras",
         QStringLiteral("10019070001") + QStringLiteral("0001SAO PAULO     SP") + QStringLiteral("0100A000")
             + QStringLiteral("01999999B"),
         "CEP inicial"},
        {"linha cortada no meio do CEP final",
         QStringLiteral("10019070001") + QStringLiteral("0001SAO PAULO     SP") + QStringLiteral("0100000001999"), "CEP"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        try {
            (void)fx::maintenance::lerLinhaCep(c.linha);
            // Reached only when lerLinhaCep returned without throwing, which means it accepted a
            // line it should refuse.
            ADD_FAILURE() << "aceita";
        } catch (const fx::Erro &e) {
            EXPECT_TRUE(e.descricao().contains(QString::fromUtf8(c.causa))) << e.descricao().toStdString();
        }
    }
    // This line starts "1000", not "1001", so it isn't a data line even though it is long enough.
    EXPECT_FALSE(fx::maintenance::linhaDadosCep(u"1000907000101000000019999990001SAO PAULO     SPB"));
    EXPECT_FALSE(fx::maintenance::linhaDadosCep(u""));
}

// Every apostrophe is replaced, and a string with none comes back unchanged.
TEST(LinhaCep, SubstituiTextoCaracterACaracter)
{
    EXPECT_EQ(fx::maintenance::BprSubstituiTexto(QStringLiteral("D'AVILA D'OESTE'"), u"'", u" "),
              QStringLiteral("D AVILA D OESTE "));
    EXPECT_EQ(fx::maintenance::BprSubstituiTexto(QStringLiteral("SEM"), u"'", u" "), QStringLiteral("SEM"));
    // A replacement holding the searched character is not searched again.
    EXPECT_EQ(fx::maintenance::BprSubstituiTexto(QStringLiteral("a'b"), u"'", u"''"), QStringLiteral("a''b"));
}

// The fixture brings in the helpers of Teste: amb, registro, arquivo, arquivoBytes, importar and
// linhas.
class ImportacaoCep : public Teste { };

// The header line and the "9999 FIM" control line are skipped, and only the 1001 line becomes a
// row.
TEST_F(ImportacaoCep, LinhaDeDadosDaSuaFaixaEOCepAchaUfECidade)
{
    // The same range whether or not blanks follow the carrier type.
    for (const QString &linha : {LinhaPaulista, LinhaPaulista + QStringLiteral("    ")}) {
        // The trace shows 48 or 52, so a failure tells which of the two lines caused it.
        SCOPED_TRACE(linha.size());
        // Clears the boxes recorded by the previous pass, so that the single-box check below holds
        // for each pass.
        amb.roteiro().limpar();
        const QString caminho = arquivo(QStringLiteral("cepporta.txt"),
                                        {QStringLiteral("CABECALHO DO ARQUIVO"), linha, QStringLiteral("9999 FIM")});
        importar(QStringLiteral("MnuCargaCEP"), caminho);

        EXPECT_EQ(linhas(SelecaoFaixas),
                  (QList<QStringList>{{"01000000", "01999999", "0001SAO PAULO     SP", "907", "0001", "B"}}));
        // 01310100 lies between 01000000 and 01999999. The expected UF and city show the lookup
        // taking SP from the locality's end and SAO PAULO without the agency's "0001" prefix or
        // the trailing blanks.
        const auto local = fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("01310100"));
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->uf, QStringLiteral("SP"));
        EXPECT_EQ(local->cidade, QStringLiteral("SAO PAULO"));
        // The range's type B is among the letters passed, so the one imported range is expected to
        // be counted.
        EXPECT_EQ(fx::contaFaixasCepAtendidas(fx::gCnnBanco, QStringLiteral("01310100"), u"BAT"), 1);

        // Exactly one box: the success box, with no warning before it.
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto, CaixaCepSucesso);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
        // The end: the flag set, the wait window closed, its panel emptied,
        // the connection open and no transaction left.
        EXPECT_TRUE(fx::gbImportacaoConcluida);
        EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
        EXPECT_EQ(fx::textoStatus(), QString());
        EXPECT_TRUE(fx::gCnnBanco.aberta());
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        // Zero means every wait cursor the command pushed was popped again.
        EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
    }
}

// With no file returned the dialog counts as cancelled. The test checks what the dialog proposed
// and that the command stopped there.
TEST_F(ImportacaoCep, DialogoPropoeOArquivoDaPastaDeDados)
{
    amb.roteiro().arquivo(std::nullopt);
    escolherItem(QStringLiteral("MnuCargaCEP"));
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    const auto &d = amb.roteiro().dialogosMostrados().first();
    EXPECT_EQ(d.tipo, fx::plataforma::TipoDialogo::Abrir);
    EXPECT_EQ(d.dialogo.nomeArquivo, QStringLiteral("cepporta.txt"));
    EXPECT_EQ(d.dialogo.pastaInicial, fx::Caminhos::pastaDados());
    // Cancelled: nothing shown, nothing begun.
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
}

// The same file imported twice must give the same rows. The import deletes the old ranges instead
// of adding to them.
TEST_F(ImportacaoCep, TabelaCheiaSubstituidaEImportarDuasVezesDaOMesmo)
{
    // A full table: its deletion leaves free pages that only the compaction
    // after the commit gives back.
    {
        fx::Transacao t;
        // Each of the 3000 ranges spans ten CEPs. i = 0 gives 70000000–70000009 and i = 2999 gives
        // 70029990–70029999.
        for (int i = 0; i < 3000; ++i)
            inserirFaixa(QStringLiteral("%1").arg(70000000 + i * 10), QStringLiteral("%1").arg(70000000 + i * 10 + 9),
                         QStringLiteral("BRASILIA DF"));
        t.confirmar();
    }
    // With no free pages before the import, any free page found after it comes from the import's
    // own deletion.
    ASSERT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    const QString caminho = arquivo(QStringLiteral("cepporta.txt"), {LinhaPaulista, LinhaCampinas});
    importar(QStringLiteral("MnuCargaCEP"), caminho);
    // Still zero, so the import's deletion of the 3000 rows left no free pages after the commit.
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("PRAGMA freelist_count")).toInt(), 0);
    const QList<QStringList> primeira = linhas(SelecaoFaixas);
    EXPECT_EQ(primeira, (QList<QStringList>{{"01000000", "01999999", "0001SAO PAULO     SP", "907", "0001", "B"},
                                            {"13000000", "13139999", "0002CAMPINAS      SP", "907", "0002", "A"}}));
    // The second run replaces the two rows with the same two, in the same order.
    importar(QStringLiteral("MnuCargaCEP"), caminho);
    EXPECT_EQ(linhas(SelecaoFaixas), primeira);
}

// Each case restores a table of one Brasília row, runs the import and expects the same row back.
// The failure is rolled back, including the deletion that the import does first.
TEST_F(ImportacaoCep, FalhaDesfazTudoEATabelaFicaComoEstava)
{
    // Built by hand so that the ASSERT on arquivoBytes below checks that the helper writes to this
    // very path.
    const QString caminho = amb.raiz() + QStringLiteral("/cepporta.txt");
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem; // the whole text, or its start when `inicio`
        bool inicio;
    } casos[] = {
        {"nenhuma linha 1001", "CABECALHO\r\n2001907000100000000B\r\n9999 FIM\r\n", CaixaCepSemDados, false},
        {"arquivo vazio", "", CaixaCepSemDados, false},
        {"arquivo cortado no meio da última linha", (LinhaPaulista + QStringLiteral("\r\n")).toLatin1() + "10019070002000",
         CaixaCepFalha + QStringLiteral("O arquivo ") + caminho
             + QStringLiteral(" está incompleto: a linha 2, a última, termina no meio do registro, sem o fim de linha."),
         false},
        {"arquivo binário", (LinhaPaulista + QStringLiteral("\r\n")).toLatin1() + QByteArray("\x00\x01\x02\r\n", 5),
         CaixaCepFalha + QStringLiteral("O arquivo ") + caminho
             + QStringLiteral(" não é um arquivo texto: tem o byte de controle 00 na posição 51."),
         false},
        {"linha de dados curta depois de uma boa",
         (LinhaPaulista + QStringLiteral("\r\n")).toLatin1() + "1001907000101000000019999B\r\n",
         CaixaCepFalha + QStringLiteral("Linha 2 do arquivo: a linha de dados tem 26 caracteres"), true},
        {"localidade longa",
         (QStringLiteral("10019070001") + QString(22, u'X') + QStringLiteral("0100000001999999B\r\n")).toLatin1(),
         CaixaCepFalha + QStringLiteral("Linha 1 do arquivo: a localidade"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        // The table is reset before each case, so `antes` is the same known row every time.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEP_PORTADORA"));
        inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
        const QList<QStringList> antes = linhas(SelecaoFaixas);

        ASSERT_EQ(arquivoBytes(QStringLiteral("cepporta.txt"), c.conteudo), caminho);
        importar(QStringLiteral("MnuCargaCEP"), caminho);

        EXPECT_EQ(linhas(SelecaoFaixas), antes);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const auto caixa = amb.roteiro().ultima();
        // When `inicio` is set, only the start of the box is fixed; the rest of the text varies
        // with the case.
        if (c.inicio)
            EXPECT_TRUE(caixa.texto.startsWith(c.mensagem)) << caixa.texto.toStdString();
        else
            EXPECT_EQ(caixa.texto, c.mensagem);
        EXPECT_EQ(caixa.icone, Icone::Critico);
        // The end flag is set on failure as well, and the wait window is closed.
        EXPECT_TRUE(fx::gbImportacaoConcluida);
        EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// A file saved without the line end after its last line is taken when that
// line's record is whole; a record cut short is refused, and the table keeps
// its rows.
TEST_F(ImportacaoCep, UltimaLinhaSemFimDeLinhaAceitaQuandoORegistroEstaInteiro)
{
    // Each case starts from the one Brasília row. A whole last record is taken with or without its
    // line end. A cut one, without a line end, gives the "incompleto" box and leaves the row in
    // place.
    const QString caminho = amb.raiz() + QStringLiteral("/cepporta.txt");
    const QByteArray primeira = (LinhaPaulista + QStringLiteral("\r\n")).toLatin1();
    // LinhaCampinas is 48 characters long. chopped(1) leaves 47 and loses the type, chopped(5)
    // ends inside the final CEP, and left(25) ends inside the locality.
    const QByteArray campinas = LinhaCampinas.toLatin1();
    const QString cortada = CaixaCepFalha + QStringLiteral("O arquivo ") + caminho
                            + QStringLiteral(" está incompleto: a linha 2, a última, termina no meio do registro, sem o "
                                             "fim de linha.");
    const QList<QStringList> importadas = {{"01000000", "01999999", "0001SAO PAULO     SP", "907", "0001", "B"},
                                           {"13000000", "13139999", "0002CAMPINAS      SP", "907", "0002", "A"}};
    const QList<QStringList> anteriores = {{"70000000", "72799999", "BRASILIA DF", "237", "1234", "B"}};
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem;
        QList<QStringList> faixas;
    } casos[] = {
        {"inteira, com CR LF", primeira + campinas + "\r\n", CaixaCepSucesso, importadas},
        {"inteira, sem CR LF", primeira + campinas, CaixaCepSucesso, importadas},
        {"inteira, sem CR LF, com a marca de fim de arquivo", primeira + campinas + "\x1a", CaixaCepSucesso, importadas},
        {"inteira, com brancos e sem CR LF", primeira + campinas + "   ", CaixaCepSucesso, importadas},
        {"inteira, só com o CR", primeira + campinas + "\r", CaixaCepSucesso, importadas},
        {"linha de controle sem CR LF depois dela", primeira + campinas + "\r\n9999 FIM", CaixaCepSucesso, importadas},
        {"cortada antes do tipo, sem CR LF", primeira + campinas.chopped(1), cortada, anteriores},
        {"cortada no CEP final, sem CR LF", primeira + campinas.chopped(5), cortada, anteriores},
        {"cortada na localidade, sem CR LF", primeira + campinas.left(25), cortada, anteriores},
        // The digits before the cut read as two CEPs of 8 digits: only the
        // missing carrier type tells the cut.
        {"localidade curta cortada antes do tipo, sem CR LF", primeira + "10013560456SANTOS71100000011999999", cortada,
         anteriores},
        {"cortada na localidade, com CR LF", primeira + campinas.left(25) + "\r\n",
         CaixaCepFalha
             + QStringLiteral("Linha 2 do arquivo: a linha de dados tem 23 caracteres; uma linha de dados tem "
                              "pelo menos 28."),
         anteriores},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEP_PORTADORA"));
        inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
        ASSERT_EQ(arquivoBytes(QStringLiteral("cepporta.txt"), c.conteudo), caminho);

        importar(QStringLiteral("MnuCargaCEP"), caminho);

        // The comparison with a one-item list proves exactly one box was shown.
        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
        EXPECT_EQ(linhas(SelecaoFaixas), c.faixas);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// 64 × 1024 × 1024 = 67,108,864 is the limit, and the file is one byte over it. The box writes the
// sizes with dots as thousands separators.
TEST_F(ImportacaoCep, ArquivoGrandeDemaisRecusadoSemSerLido)
{
    inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
    const QString caminho = amb.raiz() + QStringLiteral("/cepporta.txt");
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_TRUE(f.resize(qint64(64) * 1024 * 1024 + 1)); // sparse: nothing written to disk
    f.close();

    importar(QStringLiteral("MnuCargaCEP"), caminho);

    // The Brasília row is still the only one: a file refused at opening deletes nothing.
    EXPECT_EQ(linhas(SelecaoFaixas).size(), 1);
    const QString texto = amb.roteiro().ultima().texto;
    EXPECT_EQ(texto, QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.\n\nNão foi possível "
                                    "abrir o arquivo %1.\n\nO arquivo é grande demais: tem 67.108.865 bytes, e o limite "
                                    "é de 67.108.864 bytes.")
                         .arg(caminho));
}

// The trigger aborts the insert of the second line (CEP 13000000). At that point the old row has
// been deleted and São Paulo inserted, and the rollback undoes both.
TEST_F(ImportacaoCep, InclusaoRecusadaNoMeioDesfazAExclusaoEAsInclusoes)
{
    inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
    fx::gCnnBanco.executar(
        QStringLiteral("CREATE TRIGGER recusa_faixa BEFORE INSERT ON TBCEP_PORTADORA "
                       "WHEN NEW.Cod_Cep_Inicial = '13000000' BEGIN SELECT RAISE(ABORT, 'faixa recusada'); END"));
    importar(QStringLiteral("MnuCargaCEP"), arquivo(QStringLiteral("cepporta.txt"), {LinhaPaulista, LinhaCampinas}));

    EXPECT_EQ(linhas(SelecaoFaixas), (QList<QStringList>{{"70000000", "72799999", "BRASILIA DF", "237", "1234", "B"}}));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.\n\n"
                             "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código "
                             "repetido."));
    // The database's own message goes only to the log; the box shows the generic text about the
    // violated rule.
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": faixa recusada"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

// RAISE(IGNORE) lets the statement succeed while changing no row. The import reads that as a
// failure and rolls back.
TEST_F(ImportacaoCep, ExclusaoOuInclusaoSemLinhaAfetadaDesfazTudo)
{
    // A statement that reports no row, told by the Part's own texts.
    const struct {
        const char *caso;
        const char *gatilho;
        QString mensagem;
    } casos[] = {
        {"exclusão das faixas anteriores",
         "CREATE TRIGGER ignora BEFORE DELETE ON TBCEP_PORTADORA BEGIN SELECT RAISE(IGNORE); END",
         QStringLiteral("Não foi possível excluir os registros anteriores da TBCep_Portadora.")},
        {"inclusão da segunda faixa",
         "CREATE TRIGGER ignora BEFORE INSERT ON TBCEP_PORTADORA WHEN NEW.Cod_Cep_Inicial = '13000000' "
         "BEGIN SELECT RAISE(IGNORE); END",
         QStringLiteral("Não foi possível atualizar a TBCep_Portadora.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        // The trigger from the previous pass must go first: the DELETE-ignoring trigger would
        // otherwise also swallow the test's own cleanup on the next line.
        fx::gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS ignora"));
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEP_PORTADORA"));
        inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
        // Created only after the table is reset, for the same reason.
        fx::gCnnBanco.executar(QString::fromUtf8(c.gatilho));

        importar(QStringLiteral("MnuCargaCEP"), arquivo(QStringLiteral("cepporta.txt"), {LinhaPaulista, LinhaCampinas}));

        EXPECT_EQ(linhas(SelecaoFaixas), (QList<QStringList>{{"70000000", "72799999", "BRASILIA DF", "237", "1234", "B"}}));
        // Only the Part's own text is shown, without the generic failure prefix.
        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_TRUE(fx::gbImportacaoConcluida);
        EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// Before the file is opened nothing is deleted, so the table keeps its row. The box names the
// method and the full path.
TEST_F(ImportacaoCep, ArquivoInexistenteNomeiaOMetodoEOArquivo)
{
    inserirFaixa(QStringLiteral("70000000"), QStringLiteral("72799999"), QStringLiteral("BRASILIA DF"));
    const QString caminho = amb.raiz() + QStringLiteral("/nao_existe.txt");
    importar(QStringLiteral("MnuCargaCEP"), caminho);
    EXPECT_EQ(linhas(SelecaoFaixas).size(), 1);
    const QString texto = amb.roteiro().ultima().texto;
    EXPECT_EQ(texto, QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.\n\n"
                                    "Não foi possível abrir o arquivo %1.\n\nO arquivo ou a pasta não existe.")
                         .arg(caminho));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

TEST_F(ImportacaoCep, LocalidadeLidaEmWindows1252)
{
    // "SÃO JOÃO" is 0xC3 in the bank's code page, one byte per letter.
    importar(QStringLiteral("MnuCargaCEP"),
             arquivoBytes(QStringLiteral("cepporta.txt"),
                          QByteArray("10019070001") + QByteArray("0001S\xc3O JO\xc3O      SP") + "0100000001999999B\r\n"));
    // The expected row shows each byte read as one character of the code page.
    EXPECT_EQ(amb.roteiro().ultima().texto, CaixaCepSucesso);
    EXPECT_EQ(linhas(QStringLiteral("SELECT Localidade FROM TBCEP_PORTADORA")),
              (QList<QStringList>{{QStringLiteral("0001SÃO JOÃO      SP")}}));
}

// The sample shipped with the sources must import its 8 ranges. Six CEPs must then resolve to
// their UF and city.
TEST_F(ImportacaoCep, ArquivoDeAmostraCarrega)
{
    importar(QStringLiteral("MnuCargaCEP"), QStringLiteral(FX_PASTA_FONTES "/samples/cepporta.txt"));
    EXPECT_EQ(amb.roteiro().ultima().texto, CaixaCepSucesso);
    EXPECT_EQ(linhas(SelecaoFaixas).size(), 8);
    const struct {
        const char *cep;
        const char *uf;
        const char *cidade;
    } casos[] = {{"01310100", "SP", "SAO PAULO"},   {"13010000", "SP", "CAMPINAS"},  {"20040000", "RJ", "RIO DE JANEIRO"},
                 {"97105000", "RS", "SANTA MARIA"}, {"89201000", "SC", "JOINVILLE"}, {"80010000", "PR", "CURITIBA"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cep);
        const auto local = fx::localidadeDoCep(fx::gCnnBanco, QString::fromLatin1(c.cep));
        ASSERT_TRUE(local.has_value());
        EXPECT_EQ(local->uf, QString::fromLatin1(c.uf));
        EXPECT_EQ(local->cidade, QString::fromLatin1(c.cidade));
    }
}

// The bar's maximum is the file's size over 50. That is 451 lines "X" of 3 bytes with CR LF, plus
// the data line's 48 + 2 bytes: 1403 / 50 = 28.06.
TEST_F(ImportacaoCep, ProgressoLimitadoAoMaximoEstimado)
{
    // Lines much shorter than the 50 bytes of the estimate: far more lines
    // than the bar's maximum.
    QStringList conteudo;
    for (int i = 0; i < 451; ++i)
        conteudo << QStringLiteral("X");
    conteudo << LinhaPaulista;
    const QString caminho = arquivo(QStringLiteral("cepporta.txt"), conteudo);
    ProgressoGravado progresso;
    fx::maintenance::Desfecho d;
    {
        // The import is called directly inside a Transacao. The scope ends without confirmar, so
        // only the Desfecho and the recorded progress are checked.
        fx::Transacao t;
        d = fx::maintenance::BprCarrega_CepPortadora(fx::gCnnBanco, caminho, progresso);
    }
    EXPECT_FALSE(d.falhou);
    EXPECT_EQ(progresso.descricao, QStringLiteral("Importando a Tabela de CEP, aguarde..."));
    EXPECT_DOUBLE_EQ(progresso.maximo, (451 * 3 + 50) / 50.0);
    // 452 lines far outnumber the 28.06 maximum, yet no value passed it, and the highest value set
    // equals the maximum.
    EXPECT_EQ(progresso.foraDoLimite, 0);
    EXPECT_DOUBLE_EQ(progresso.maiorValor, progresso.maximo);
    ASSERT_FALSE(progresso.paineis.isEmpty());
    // The estimate as a Brazilian workstation writes a decimal number.
    EXPECT_EQ(progresso.paineis.first(), QStringLiteral("Importando CEP Portadora 200 de 28,06"));
    EXPECT_GE(progresso.atualizacoes, 2);
}

} // namespace
