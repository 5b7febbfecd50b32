// The bank/agency import: the kept banks, the bank row written once per
// bank, the files that leave both tables as they were, and the agency check
// of the beneficiary codes reading what was imported.

#include "maintenance/cadban.h"

#include "core/procedimentos/validacoes.h"
#include "tests/maintenance/importacao_apoio.h"

namespace {

using namespace importacaoapoio;

// Banks are sorted by code so that the expectations do not depend on insertion order; agencies are
// sorted by rowid so that they keep the file's order.
const QString SelecaoBancos = QStringLiteral("SELECT Cod_banco, Nome_banco, Situacao_reg FROM TBBanco ORDER BY Cod_banco");
const QString SelecaoAgencias = QStringLiteral(
    "SELECT Cod_Banco, Cod_Agencia, Nome_Agencia, Municipio_Agencia, Situacao_reg FROM TBAgencia ORDER BY rowid");

class ImportacaoCadban : public Teste {
protected:
    // What a previous import left.
    static void tabelasAnteriores()
    {
        // Each pass rebuilds the same state: one old bank, 907, and one old agency, 0042, which a
        // successful import must replace and a refused one must keep.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBAgencia"));
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBBanco"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBBanco VALUES ('907', 'BANCO ANTIGO', 'A')"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBAgencia VALUES ('907', '0042', 'AGENCIA ANTIGA', 'SANTOS', 'A')"));
    }
};

// The line parser is tested on its own, with no database and no window.
TEST(LinhaAgencia, CamposDasColunas)
{
    // The bank name ends in spaces, and the expected value does not, so the parsed fields are
    // trimmed.
    const QString linha = linhaCadban(QStringLiteral("907"), QStringLiteral("0001"), QStringLiteral("AGENCIA D'OESTE"),
                                      QStringLiteral("SAO JOAO D'ALIANCA"), QStringLiteral("BANCO QUORVELA S.A.  "));
    // linhaAgencia decides whether a line is an agency record; lerLinhaAgencia splits it into its
    // columns.
    ASSERT_TRUE(fx::maintenance::linhaAgencia(linha));
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(linha),
              (fx::maintenance::LinhaAgencia{"907", "0001", "AGENCIA D'OESTE", "SAO JOAO D'ALIANCA", "BANCO QUORVELA S.A."}));
    // A line that ends before the bank's name.
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(linha.left(100)).nomeBanco, QString());
    // A line that holds only the record type and the bank gives an empty agency instead of
    // failing.
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(u"BWLN10907").agencia, QString());
    // A line with another record type, BWLN20, is not an agency line.
    EXPECT_FALSE(fx::maintenance::linhaAgencia(u"BWLN20907000"));
}

TEST_F(ImportacaoCadban, ArquivoDeAmostraCarregaOsQuatroBancos)
{
    tabelasAnteriores();
    // The sample file lists other banks as well; only the four kept banks reach the tables, and
    // 999 is checked to be absent below.
    importar(QStringLiteral("MnuApropCADBAN"), QStringLiteral(FX_PASTA_FONTES "/samples/cadban.txt"));

    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela CADBAN atualizada com sucesso"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"033", "BANCO CORRESPONDENTE TRES S.A.", "A"},
                                                         {"237", "BANCO CORRESPONDENTE UM S.A.", "A"},
                                                         {"356", "BANCO CORRESPONDENTE DOIS S.A.", "A"},
                                                         {"907", "BANCO QUORVELA S.A.", "A"}}));
    const QList<QStringList> agencias = linhas(SelecaoAgencias);
    // Eight agencies of the kept banks; the one at index 3 shows the columns and the file's order.
    ASSERT_EQ(agencias.size(), 8);
    EXPECT_EQ(agencias.at(3), (QStringList{"907", "0001", "AGENCIA CENTRO SAO PAULO", "SAO PAULO", "A"}));
    for (const QStringList &a : agencias)
        EXPECT_NE(a.at(0), QStringLiteral("999"));
    // The old agency went with the old table; the beneficiary codes of the
    // file's agencies are accepted.
    EXPECT_FALSE(fx::agenciaCedenteCadastrada(fx::gCnnBanco, QStringLiteral("0042")));
    EXPECT_TRUE(fx::agenciaCedenteCadastrada(fx::gCnnBanco, QStringLiteral("0001")));
    EXPECT_TRUE(fx::agenciaCedenteCadastrada(fx::gCnnBanco, QStringLiteral("0005")));
    EXPECT_TRUE(fx::gbImportacaoConcluida);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());

    // The file dialog offered cadban.txt as its file name.
    const auto &d = amb.roteiro().dialogosMostrados().first();
    EXPECT_EQ(d.dialogo.nomeArquivo, QStringLiteral("cadban.txt"));
}

// Bank 907 appears in two runs separated by bank 999, yet only one bank row is written, carrying
// the name from the first run.
TEST_F(ImportacaoCadban, BancoEmDuasSequenciasUmaLinhaComONomeDaPrimeira)
{
    // The header line is skipped; the last line, cut at 100 characters, ends before the bank name
    // but still has its CR LF, so bank 237 is written with an empty name.
    const QString caminho = arquivo(QStringLiteral("cadban.txt"),
                                    {QStringLiteral("CABECALHO"),
                                     linhaCadban("907", "0001", "AGENCIA D'OESTE", "SAO PAULO", "PRIMEIRO NOME"),
                                     linhaCadban("999", "0001", "OUTRO BANCO", "GOIANIA", "NAO IMPORTADO"),
                                     linhaCadban("907", "0002", "AGENCIA NORTE", "SAO JOAO D'ALIANCA", "SEGUNDO NOME"),
                                     linhaCadban("237", "1234", "AGENCIA SUL", "SANTA MARIA", "").left(100)});
    importar(QStringLiteral("MnuApropCADBAN"), caminho);

    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela CADBAN atualizada com sucesso"));
    // 999 is not a kept bank, so none of its rows appear.
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"237", "", "A"}, {"907", "PRIMEIRO NOME", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0001", "AGENCIA D'OESTE", "SAO PAULO", "A"},
                                                           {"907", "0002", "AGENCIA NORTE", "SAO JOAO D'ALIANCA", "A"},
                                                           {"237", "1234", "AGENCIA SUL", "SANTA MARIA", "A"}}));
}

TEST_F(ImportacaoCadban, ArquivoSemAgenciasAtendidasDeixaAsTabelasComoEstavam)
{
    const QString falha = QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - ");
    const QString caminho = amb.raiz() + QStringLiteral("/cadban.txt");
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem;
        // When true, the expected message is only the start of the box text and is compared as a
        // prefix.
        bool inicio;
    } casos[] = {
        {"só outros bancos",
         (linhaCadban("999", "0001", "OUTRO", "GOIANIA", "OUTRO BANCO") + QStringLiteral("\r\n")
          + linhaCadban("001", "0002", "MAIS UM", "RECIFE", "MAIS UM BANCO") + QStringLiteral("\r\n"))
             .toLatin1(),
         QStringLiteral("Nenhuma agência dos bancos atendidos foi encontrada no arquivo."), false},
        {"nenhuma linha BWLN10", "CABECALHO\r\nBWLN20907000\r\n",
         QStringLiteral("Nenhum registro foi importado para a tabela CADBAN. Verifique se o arquivo informado é o correto."),
         false},
        {"arquivo cortado na última linha",
         (linhaCadban("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")).toLatin1() + "BWLN1090700",
         falha + QStringLiteral("O arquivo ") + caminho
             + QStringLiteral(" está incompleto: a linha 2, a última, termina no meio do registro, sem o fim de linha."),
         false},
        {"arquivo binário",
         (linhaCadban("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")).toLatin1()
             + QByteArray("\x00\xff\x10\r\n", 5),
         falha + QStringLiteral("O arquivo ") + caminho
             + QStringLiteral(" não é um arquivo texto: tem o byte de controle 00 na posição 120."),
         false},
        {"agência sem 4 dígitos",
         (linhaCadban("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")
          + linhaCadban("907", "12A4", "OUTRA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n"))
             .toLatin1(),
         falha + QStringLiteral("Linha 2 do arquivo: o código de agência \"12A4\""), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        tabelasAnteriores();
        // Snapshots taken after the reset, so that each refused file is compared against exactly
        // the rows it found.
        const QList<QStringList> bancos = linhas(SelecaoBancos);
        const QList<QStringList> agencias = linhas(SelecaoAgencias);

        // arquivoBytes returns the path it wrote, which must match the path already placed in the
        // expected messages.
        ASSERT_EQ(arquivoBytes(QStringLiteral("cadban.txt"), c.conteudo), caminho);
        importar(QStringLiteral("MnuApropCADBAN"), caminho);

        // A file that imports nothing, or that fails partway through, leaves both tables exactly
        // as they were.
        EXPECT_EQ(linhas(SelecaoBancos), bancos);
        EXPECT_EQ(linhas(SelecaoAgencias), agencias);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        if (c.inicio)
            EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(c.mensagem)) << amb.roteiro().ultima().texto.toStdString();
        else
            EXPECT_EQ(amb.roteiro().ultima().texto, c.mensagem);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_TRUE(fx::gbImportacaoConcluida);
        EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// A file saved without the line end after its last line is taken when that
// agency line is whole; one cut short is refused and both tables keep their
// rows.
TEST_F(ImportacaoCadban, UltimaLinhaSemFimDeLinhaAceitaQuandoORegistroEstaInteiro)
{
    const QString caminho = amb.raiz() + QStringLiteral("/cadban.txt");
    // A complete agency line of 117 characters, with its CR LF.
    const QByteArray primeira =
        (linhaCadban("907", "0001", "UM", "SAO PAULO", "BANCO QUORVELA S.A.") + QStringLiteral("\r\n")).toLatin1();
    // The second line has no line end; each case below adds to it, cuts it, or leaves it as it is.
    const QByteArray segunda = linhaCadban("907", "0002", "DOIS", "CAMPINAS", "BANCO QUORVELA S.A.").toLatin1();
    const QString cortada = QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - O arquivo ") + caminho
                            + QStringLiteral(" está incompleto: a linha 2, a última, termina no meio do registro, sem o "
                                             "fim de linha.");
    const QString sucesso = QStringLiteral("Tabela CADBAN atualizada com sucesso");
    const QList<QStringList> duas = {{"907", "0001", "UM", "SAO PAULO", "A"}, {"907", "0002", "DOIS", "CAMPINAS", "A"}};
    const QList<QStringList> uma = {{"907", "0001", "UM", "SAO PAULO", "A"}};
    const QList<QStringList> anteriores = {{"907", "0042", "AGENCIA ANTIGA", "SANTOS", "A"}};
    // The last case keeps the CR LF after 11 bytes, "BWLN1090700", so the line counts as complete
    // and is refused for its agency code "00" (the first two digits of "0002"), not for being cut
    // short; a trailing 0x1A end-of-file mark is accepted.
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem;
        QList<QStringList> agencias;
    } casos[] = {
        {"inteira, com CR LF", primeira + segunda + "\r\n", sucesso, duas},
        {"inteira, sem CR LF", primeira + segunda, sucesso, duas},
        {"inteira, sem CR LF, com a marca de fim de arquivo", primeira + segunda + "\x1a", sucesso, duas},
        {"de um banco não importado, inteira, sem CR LF",
         primeira + linhaCadban("999", "0003", "TRES", "RECIFE", "OUTRO BANCO").toLatin1(), sucesso, uma},
        {"cortada no nome do banco, sem CR LF", primeira + segunda.chopped(4), cortada, anteriores},
        {"cortada antes do nome do banco, sem CR LF", primeira + segunda.left(100), cortada, anteriores},
        {"cortada no código da agência, sem CR LF", primeira + segunda.left(11), cortada, anteriores},
        {"cortada no código da agência, com CR LF", primeira + segunda.left(11) + "\r\n",
         QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - Linha 2 do arquivo: o código de "
                        "agência \"00\" do banco 907 não tem 4 dígitos."),
         anteriores},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        tabelasAnteriores();
        // The file is rewritten for each case, always at the same path as in the expected message.
        ASSERT_EQ(arquivoBytes(QStringLiteral("cadban.txt"), c.conteudo), caminho);

        importar(QStringLiteral("MnuApropCADBAN"), caminho);

        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
        EXPECT_EQ(linhas(SelecaoAgencias), c.agencias);
        // A refusal must not leave a transaction open for the next case.
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

TEST_F(ImportacaoCadban, FalhaDoBancoNomeiaOMetodoComACausa)
{
    tabelasAnteriores();
    // The trigger aborts only the second agency insert, after the first has succeeded; both tables
    // still return to their old rows, so the whole import is undone together.
    fx::gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa_agencia BEFORE INSERT ON TBAgencia "
                                          "WHEN NEW.Cod_Agencia = '0002' BEGIN SELECT RAISE(ABORT, 'agencia recusada'); END"));
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"), {linhaCadban("907", "0001", "UM", "SAO PAULO", "BANCO"),
                                                    linhaCadban("907", "0002", "DOIS", "SAO PAULO", "BANCO")}));
    // The box gives a general cause; the engine's own text, "agencia recusada", goes only to the
    // log, which is checked below.
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - O banco de dados recusou a "
                             "gravação porque ela viola uma de suas regras, como um código repetido."));
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": agencia recusada"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"907", "BANCO ANTIGO", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0042", "AGENCIA ANTIGA", "SANTOS", "A"}}));
}

TEST_F(ImportacaoCadban, InclusaoSemLinhaAfetadaDesfazTudo)
{
    tabelasAnteriores();
    // RAISE(IGNORE) skips the insert without any error, so the import sees zero rows affected and
    // must undo everything on its own.
    fx::gCnnBanco.executar(QStringLiteral("CREATE TRIGGER ignora BEFORE INSERT ON TBAgencia "
                                          "WHEN NEW.Cod_Agencia = '0002' BEGIN SELECT RAISE(IGNORE); END"));
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"), {linhaCadban("907", "0001", "UM", "SAO PAULO", "BANCO"),
                                                    linhaCadban("907", "0002", "DOIS", "SAO PAULO", "BANCO")}));
    // The message for this case has no method prefix, unlike the messages for engine errors.
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Não foi possível atualizar a TBAgencia.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"907", "BANCO ANTIGO", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0042", "AGENCIA ANTIGA", "SANTOS", "A"}}));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

TEST_F(ImportacaoCadban, NomesLidosEmWindows1252)
{
    // arquivo writes in Windows-1252, so the accented letters reach the tables only if the import
    // decodes with the same code page.
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"),
                     {linhaCadban("907", "0001", QStringLiteral("AGÊNCIA GOIÂNIA"), QStringLiteral("SÃO JOÃO D'ALIANÇA"),
                                  QStringLiteral("BANCO QUORVELA S.A."))}));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela CADBAN atualizada com sucesso"));
    EXPECT_EQ(linhas(SelecaoAgencias),
              (QList<QStringList>{{QStringLiteral("907"), QStringLiteral("0001"), QStringLiteral("AGÊNCIA GOIÂNIA"),
                                   QStringLiteral("SÃO JOÃO D'ALIANÇA"), QStringLiteral("A")}}));
}

TEST_F(ImportacaoCadban, ProgressoComOMaximoEstimado)
{
    QStringList conteudo;
    // Each line is "BWLN10999" plus four digits plus " OUTRO BANCO": 25 characters, 27 bytes with
    // CR LF, and none of them is imported.
    for (int i = 0; i < 300; ++i)
        conteudo << QStringLiteral("BWLN10999%1 OUTRO BANCO").arg(i, 4, 10, QLatin1Char('0'));
    conteudo << linhaCadban("907", "0001", "UM", "SAO PAULO", "BANCO");
    ProgressoGravado progresso;
    fx::maintenance::Desfecho d;
    {
        // The import is called directly, with no menu, inside a transaction that lives only for
        // this block.
        fx::Transacao t;
        d = fx::maintenance::BprCarrega_Agencia(fx::gCnnBanco, arquivo(QStringLiteral("cadban.txt"), conteudo), progresso);
    }
    EXPECT_FALSE(d.falhou);
    EXPECT_EQ(progresso.descricao, QStringLiteral("Importando a Tabela CADBAN, favor aguardar..."));
    // 300 × 27 bytes for the skipped lines, plus 117 + 2 for the agency line, gives 8219 bytes.
    const qint64 tamanho = 300 * 27 + 117 + 2;
    // Integer division: 8219 / 138 = 59, plus 100, gives a maximum of 159.
    EXPECT_DOUBLE_EQ(progresso.maximo, double(tamanho / 138 + 100));
    // No reported value was negative or above the announced maximum.
    EXPECT_EQ(progresso.foraDoLimite, 0);
    // The display was refreshed at least twice while the lines were read.
    EXPECT_GE(progresso.atualizacoes, 2);
}

} // namespace
