// The bank/agency import: the kept banks, the bank row written once per
// bank, the files that leave both tables as they were, and the agency check
// of the beneficiary codes reading what was imported.

#include "maintenance/cadban.h"

#include "core/procedimentos/validacoes.h"
#include "tests/maintenance/importacao_apoio.h"

namespace {

using namespace importacaoapoio;

// An agency line of the bank's layout.
QString linhaAgencia(const QString &banco, const QString &agencia, const QString &nome, const QString &municipio,
                     const QString &nomeBanco)
{
    return QStringLiteral("BWLN10") + banco + agencia + QString(14, u' ') + nome.leftJustified(30, u' ', true) +
           municipio.leftJustified(38, u' ', true) + QString(17, u' ') + nomeBanco;
}

const QString SelecaoBancos = QStringLiteral("SELECT Cod_banco, Nome_banco, Situacao_reg FROM TBBanco ORDER BY Cod_banco");
const QString SelecaoAgencias = QStringLiteral(
    "SELECT Cod_Banco, Cod_Agencia, Nome_Agencia, Municipio_Agencia, Situacao_reg FROM TBAgencia ORDER BY rowid");

class ImportacaoCadban : public Teste {
protected:
    // What a previous import left.
    static void tabelasAnteriores()
    {
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBAgencia"));
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBBanco"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBBanco VALUES ('907', 'BANCO ANTIGO', 'A')"));
        fx::gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBAgencia VALUES ('907', '0042', 'AGENCIA ANTIGA', 'SANTOS', 'A')"));
    }
};

TEST(LinhaAgencia, CamposDasColunas)
{
    const QString linha = linhaAgencia(QStringLiteral("907"), QStringLiteral("0001"), QStringLiteral("AGENCIA D'OESTE"),
                                       QStringLiteral("SAO JOAO D'ALIANCA"), QStringLiteral("BANCO QUORVELA S.A.  "));
    ASSERT_TRUE(fx::maintenance::linhaAgencia(linha));
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(linha),
              (fx::maintenance::LinhaAgencia{"907", "0001", "AGENCIA D'OESTE", "SAO JOAO D'ALIANCA", "BANCO QUORVELA S.A."}));
    // A line that ends before the bank's name.
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(linha.left(100)).nomeBanco, QString());
    EXPECT_EQ(fx::maintenance::lerLinhaAgencia(u"BWLN10907").agencia, QString());
    EXPECT_FALSE(fx::maintenance::linhaAgencia(u"BWLN20907000"));
}

TEST_F(ImportacaoCadban, ArquivoDeAmostraCarregaOsQuatroBancos)
{
    tabelasAnteriores();
    importar(QStringLiteral("MnuApropCADBAN"), QStringLiteral(FX_PASTA_FONTES "/samples/cadban.txt"));

    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela CADBAN atualizada com sucesso"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"033", "BANCO CORRESPONDENTE TRES S.A.", "A"},
                                                         {"237", "BANCO CORRESPONDENTE UM S.A.", "A"},
                                                         {"356", "BANCO CORRESPONDENTE DOIS S.A.", "A"},
                                                         {"907", "BANCO QUORVELA S.A.", "A"}}));
    const QList<QStringList> agencias = linhas(SelecaoAgencias);
    ASSERT_EQ(agencias.size(), 8);
    EXPECT_EQ(agencias.at(3), (QStringList{"907", "0001", "AGENCIA CENTRO SAO PAULO", "SAO PAULO", "A"}));
    for (const QStringList &a : agencias)
        EXPECT_NE(a.at(0), QStringLiteral("999"));
    // The old agency went with the old table; the beneficiary codes of the
    // file's agencies are accepted.
    EXPECT_FALSE(fx::agenciaCedenteCadastrada(QStringLiteral("0042")));
    EXPECT_TRUE(fx::agenciaCedenteCadastrada(QStringLiteral("0001")));
    EXPECT_TRUE(fx::agenciaCedenteCadastrada(QStringLiteral("0005")));
    EXPECT_TRUE(fx::gbImportacaoConcluida);
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmEspera")));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());

    const auto &d = amb.roteiro().dialogosMostrados().first();
    EXPECT_EQ(d.dialogo.nomeArquivo, QStringLiteral("cadban.txt"));
}

TEST_F(ImportacaoCadban, BancoEmDuasSequenciasUmaLinhaComONomeDaPrimeira)
{
    const QString caminho = arquivo(
        QStringLiteral("cadban.txt"),
        {QStringLiteral("CABECALHO"),
         linhaAgencia("907", "0001", "AGENCIA D'OESTE", "SAO PAULO", "PRIMEIRO NOME"),
         linhaAgencia("999", "0001", "OUTRO BANCO", "GOIANIA", "NAO IMPORTADO"),
         linhaAgencia("907", "0002", "AGENCIA NORTE", "SAO JOAO D'ALIANCA", "SEGUNDO NOME"),
         linhaAgencia("237", "1234", "AGENCIA SUL", "SANTA MARIA", "").left(100)});
    importar(QStringLiteral("MnuApropCADBAN"), caminho);

    EXPECT_EQ(amb.roteiro().ultima().texto, fx::maintenance::MensagemCadbanSucesso);
    EXPECT_EQ(linhas(SelecaoBancos),
              (QList<QStringList>{{"237", "", "A"}, {"907", "PRIMEIRO NOME", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0001", "AGENCIA D'OESTE", "SAO PAULO", "A"},
                                                           {"907", "0002", "AGENCIA NORTE", "SAO JOAO D'ALIANCA", "A"},
                                                           {"237", "1234", "AGENCIA SUL", "SANTA MARIA", "A"}}));
}

TEST_F(ImportacaoCadban, ArquivoSemAgenciasAtendidasDeixaAsTabelasComoEstavam)
{
    const QString falha = fx::maintenance::MensagemCadbanFalha;
    const struct {
        const char *caso;
        QByteArray conteudo;
        QString mensagem;
        bool inicio;
    } casos[] = {
        {"só outros bancos",
         (linhaAgencia("999", "0001", "OUTRO", "GOIANIA", "OUTRO BANCO") + QStringLiteral("\r\n") +
          linhaAgencia("001", "0002", "MAIS UM", "RECIFE", "MAIS UM BANCO") + QStringLiteral("\r\n"))
             .toLatin1(),
         QStringLiteral("Nenhuma agência dos bancos atendidos foi encontrada no arquivo."), false},
        {"nenhuma linha BWLN10", "CABECALHO\r\nBWLN20907000\r\n",
         QStringLiteral("Nenhum registro foi importado para a tabela CADBAN. Verifique se o arquivo informado é o correto."),
         false},
        {"arquivo cortado na última linha",
         (linhaAgencia("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")).toLatin1() + "BWLN1090700",
         falha + QStringLiteral("O arquivo "), true},
        {"arquivo binário",
         (linhaAgencia("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n")).toLatin1() +
             QByteArray("\x00\xff\x10\r\n", 5),
         falha + QStringLiteral("O arquivo "), true},
        {"agência sem 4 dígitos",
         (linhaAgencia("907", "0001", "AGENCIA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n") +
          linhaAgencia("907", "12A4", "OUTRA", "SAO PAULO", "BANCO") + QStringLiteral("\r\n"))
             .toLatin1(),
         falha + QStringLiteral("Linha 2 do arquivo: o código de agência \"12A4\""), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        tabelasAnteriores();
        const QList<QStringList> bancos = linhas(SelecaoBancos);
        const QList<QStringList> agencias = linhas(SelecaoAgencias);

        importar(QStringLiteral("MnuApropCADBAN"), arquivoBytes(QStringLiteral("cadban.txt"), c.conteudo));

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

TEST_F(ImportacaoCadban, FalhaDoBancoNomeiaOMetodoComACausa)
{
    tabelasAnteriores();
    fx::gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa_agencia BEFORE INSERT ON TBAgencia "
                                          "WHEN NEW.Cod_Agencia = '0002' BEGIN SELECT RAISE(ABORT, 'agencia recusada'); END"));
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"), {linhaAgencia("907", "0001", "UM", "SAO PAULO", "BANCO"),
                                                    linhaAgencia("907", "0002", "DOIS", "SAO PAULO", "BANCO")}));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Ocorreu erro no Projeto fxlegacy.\nMétodo: BprCarrega_Agencia - agencia recusada"));
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"907", "BANCO ANTIGO", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0042", "AGENCIA ANTIGA", "SANTOS", "A"}}));
}

TEST_F(ImportacaoCadban, InclusaoSemLinhaAfetadaDesfazTudo)
{
    tabelasAnteriores();
    fx::gCnnBanco.executar(QStringLiteral("CREATE TRIGGER ignora BEFORE INSERT ON TBAgencia "
                                          "WHEN NEW.Cod_Agencia = '0002' BEGIN SELECT RAISE(IGNORE); END"));
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"), {linhaAgencia("907", "0001", "UM", "SAO PAULO", "BANCO"),
                                                    linhaAgencia("907", "0002", "DOIS", "SAO PAULO", "BANCO")}));
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Não foi possível atualizar a TBAgencia.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(linhas(SelecaoBancos), (QList<QStringList>{{"907", "BANCO ANTIGO", "A"}}));
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{"907", "0042", "AGENCIA ANTIGA", "SANTOS", "A"}}));
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

TEST_F(ImportacaoCadban, NomesLidosEmWindows1252)
{
    importar(QStringLiteral("MnuApropCADBAN"),
             arquivo(QStringLiteral("cadban.txt"),
                     {linhaAgencia("907", "0001", QStringLiteral("AGÊNCIA GOIÂNIA"), QStringLiteral("SÃO JOÃO D'ALIANÇA"),
                                   QStringLiteral("BANCO QUORVELA S.A."))}));
    EXPECT_EQ(amb.roteiro().ultima().texto, fx::maintenance::MensagemCadbanSucesso);
    EXPECT_EQ(linhas(SelecaoAgencias), (QList<QStringList>{{QStringLiteral("907"), QStringLiteral("0001"),
                                                            QStringLiteral("AGÊNCIA GOIÂNIA"),
                                                            QStringLiteral("SÃO JOÃO D'ALIANÇA"), QStringLiteral("A")}}));
}

TEST_F(ImportacaoCadban, ProgressoComOMaximoEstimado)
{
    QStringList conteudo;
    for (int i = 0; i < 300; ++i)
        conteudo << QStringLiteral("BWLN10999%1 OUTRO BANCO").arg(i, 4, 10, QLatin1Char('0'));
    conteudo << linhaAgencia("907", "0001", "UM", "SAO PAULO", "BANCO");
    ProgressoGravado progresso;
    fx::maintenance::Desfecho d;
    {
        fx::Transacao t;
        d = fx::maintenance::BprCarrega_Agencia(arquivo(QStringLiteral("cadban.txt"), conteudo), progresso);
    }
    EXPECT_FALSE(d.falhou);
    EXPECT_EQ(progresso.descricao, fx::maintenance::DescricaoEsperaCadban);
    const qint64 tamanho = 300 * 27 + 117 + 2;
    EXPECT_DOUBLE_EQ(progresso.maximo, double(tamanho / 138 + 100));
    EXPECT_EQ(progresso.foraDoLimite, 0);
    EXPECT_GE(progresso.atualizacoes, 2);
}

} // namespace
