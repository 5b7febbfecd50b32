// A disk that fails under the database in the middle of a remittance run:
// at a write, a full disk, a sync or a read of the database or its journal,
// the run is refused with the disk's sentence, the database keeps every mark
// and the day's number it had, no file is left under the chosen name (nor a
// temporary one beside it), and once the disk is mended the same run writes
// the same file and the same marks. The remittance file itself is written
// with plain file calls, outside the failing layer; a file that cannot take
// its name after the commit is kept whole, recorded, and the message says
// where it is and what becomes of it; a file named whose folder the disk
// does not confirm is a good remittance, and the message says so.

#include "tests/remittance/remessa_apoio.h"

#include "core/procedimentos/numeracao.h"
#include "core/valores/datas.h"
#include "tests/support/falhadisco.h"
#include "tests/support/modos.h"

#include <set>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

class FalhasDeDiscoRemessa : public ::testing::Test {
protected:
    void SetUp() override
    {
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        // Enough titles for the run to spill pages before its commit.
        Transacao t;
        for (qint64 cod = 1; cod <= 300; ++cod)
            inserirTitulo(cod, {{QStringLiteral("Valor_Titulo"), 10.0 + cod},
                                {QStringLiteral("Nome_Sacado"), QStringLiteral("PAGADOR %1").arg(cod)}});
        inserirPedido(1000, QStringLiteral("A"), QStringLiteral("00000777"), QStringLiteral("11"), {{9, QString()}});
        inserirPedido(1001, QStringLiteral("B"), QStringLiteral("00000888"), QStringLiteral("22"));
        t.confirmar();
        // Listed once, before any disk operation is counted: every run
        // starts from this database again.
        for (qint64 cod = 1; cod <= 300; ++cod)
            listados << titulo(cod);
        listados << alteracao(1000) << baixa(1001);
        gCnnBanco.fechar();
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), original()));
    }

    QString original() const { return amb.raiz() + QStringLiteral("/original.mdb"); }
    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }

    // The database as the fixture left it, and an empty folder.
    void repor()
    {
        ASSERT_TRUE(reporBanco(amb.caminhoBanco(), original()));
        QDir(pasta()).removeRecursively();
        ASSERT_TRUE(QDir().mkpath(pasta()));
    }

    OpcoesRemessa opcoes() const
    {
        OpcoesRemessa o;
        o.caminho = pasta() + QStringLiteral("/COBR400_1.txt");
        o.codCedente = Cedente;
        o.itens = listados;
        return o;
    }

    static qint64 numeroDoDia() { return numeracao::espiarNumeroRemessa(gCnnBanco, Data::hoje()); }

    Ambiente amb;
    QList<remittance::CandidatoRemessa> listados;
};

TEST_F(FalhasDeDiscoRemessa, FalhaEmCadaPontoNaoDeixaMarcaNemArquivoEARepeticaoGeraAMesmaRemessa)
{
    for (const CasoDeDisco &c : CasosDeDisco) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        // A run on a sound disk: how many such operations it makes after the
        // opening up to its commit, how many after it (the record of its
        // file dropped), and what it leaves.
        repor();
        long long abertura = 0;
        long long total = 0;
        long long aposConfirmar = 0;
        QStringList marcasAntes;
        QStringList marcasDepois;
        QByteArray conteudo;
        {
            gCnnBanco.abrir();
            marcasAntes = marcas();
            ASSERT_EQ(numeroDoDia(), 1);
            repor();
            FalhaDeDisco contagem(arquivo, c.operacao, 0);
            gCnnBanco.abrir();
            abertura = contagem.vistas();
            long long confirmada = 0;
            remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
                if (m == remittance::MomentoRemessa::Confirmada)
                    confirmada = contagem.vistas();
            });
            const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes());
            remittance::definirParadaDeTeste({});
            ASSERT_TRUE(r.ok) << r.falha.toStdString();
            total = confirmada - abertura;
            aposConfirmar = contagem.vistas() - confirmada;
            conteudo = lerArquivo(r.arquivo);
        }
        marcasDepois = marcas();
        ASSERT_GT(total, 0);
        ASSERT_FALSE(conteudo.isEmpty());
        for (const long long k : pontosDeFalha(total)) {
            SCOPED_TRACE(k);
            repor();
            FalhaDeDisco falha(arquivo, c.operacao, abertura + k);
            gCnnBanco.abrir();
            const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes());
            EXPECT_TRUE(falha.falhou());
            EXPECT_FALSE(r.ok);
            EXPECT_EQ(r.falha, QString::fromUtf8(c.texto));
            EXPECT_TRUE(r.arquivo.isEmpty());
            EXPECT_EQ(r.numeroRemessa, 0);
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            // Neither the chosen name nor a temporary file beside it.
            EXPECT_EQ(arquivosDaPasta(pasta()), QStringList());

            falha.consertar();
            EXPECT_EQ(marcas(), marcasAntes);
            EXPECT_EQ(numeroDoDia(), 1);
            const ResultadoRemessa deNovo = BprGeraRemessaCobranca(gCnnBanco, opcoes());
            ASSERT_TRUE(deNovo.ok) << deNovo.falha.toStdString();
            EXPECT_EQ(deNovo.numeroRemessa, 1);
            EXPECT_EQ(deNovo.titulos, 300);
            EXPECT_EQ(deNovo.alteracoes, 1);
            EXPECT_EQ(deNovo.baixas, 1);
            EXPECT_EQ(marcas(), marcasDepois);
            EXPECT_EQ(lerArquivo(deNovo.arquivo), conteudo);
            EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("COBR400_1.txt")});
            // The row of the failed run's file went with it, unless the
            // database failed its drop too: a row being written whose file
            // is gone, which nothing acts on (no row goes because its file
            // is not seen).
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE Situacao <> 'G'")),
                      QVariant(qint64(0)));
            for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Pasta, Nome_temporario FROM TBREMESSA_GRAVADA"));
                 !rs.fim(); rs.proximo())
                EXPECT_FALSE(QFileInfo::exists(
                    QDir(rs.texto(QStringLiteral("Pasta"))).filePath(rs.texto(QStringLiteral("Nome_temporario")))));
        }
        if (aposConfirmar > 0) {
            // After the commit only the record of the file is dropped: a
            // failure there loses nothing. The remittance stands with its
            // file named, and the record stays for a later recovery.
            SCOPED_TRACE("depois da confirmação");
            repor();
            FalhaDeDisco falha(arquivo, c.operacao, abertura + total + 1);
            gCnnBanco.abrir();
            const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes());
            EXPECT_TRUE(falha.falhou());
            EXPECT_TRUE(r.ok) << r.falha.toStdString();
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            falha.consertar();
            EXPECT_EQ(marcas(), marcasDepois);
            EXPECT_EQ(lerArquivo(r.arquivo), conteudo);
            EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("COBR400_1.txt")});
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(1)));
        }
    }
    gCnnBanco.fechar();
    gCnnBanco.abrir();
}

TEST_F(FalhasDeDiscoRemessa, ArquivoQueNaoTomaSeuNomeDepoisDaConfirmacaoFicaInteiroEDizOnde)
{
    repor();
    gCnnBanco.abrir();
    const QStringList antes = marcas();
    // A folder with something in it takes the chosen name once the
    // database has committed: the move fails.
    const OpcoesRemessa o = opcoes();
    remittance::definirParadaDeTeste([&o](remittance::MomentoRemessa m) {
        if (m != remittance::MomentoRemessa::Confirmada)
            return;
        QDir().mkpath(o.caminho);
        QFile ocupante(o.caminho + QStringLiteral("/x"));
        if (ocupante.open(QIODevice::WriteOnly))
            ocupante.close();
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    remittance::definirParadaDeTeste({});

    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.numeroRemessa, 1);
    EXPECT_EQ(r.dataRemessa, QStringLiteral("15/03/2024"));
    // The whole file stays beside the chosen name, and the message says where.
    ASSERT_TRUE(r.arquivoMantido.startsWith(o.caminho + QLatin1Char('.'))) << r.arquivoMantido.toStdString();
    EXPECT_TRUE(r.arquivoMantido.endsWith(QStringLiteral(".gravando")));
    EXPECT_EQ(r.falha, QStringLiteral("A remessa 1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo"
                                      " não pôde receber o nome '%1': O caminho indicado é uma pasta, não um arquivo.\r\n"
                                      "O arquivo gravado ficou em '%2'. Ele receberá o nome '%1' na próxima remessa gerada"
                                      " nesta pasta, ou no próximo início do programa, quando esse nome estiver livre; ou"
                                      " desfaça a remessa e gere-a novamente.")
                           .arg(o.caminho, r.arquivoMantido));
    // It stays recorded, so that no run takes it for a leftover.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Nome_temporario || '|' || Nome_arquivo || '|' || num_remessa"
                                                  " FROM TBREMESSA_GRAVADA WHERE Pasta = ?"),
                                   {pasta()}),
              QVariant(QFileInfo(r.arquivoMantido).fileName() + QStringLiteral("|COBR400_1.txt|1")));
    EXPECT_TRUE(r.mensagemSucesso.isEmpty());
    const QByteArray mantido = lerArquivo(r.arquivoMantido);
    EXPECT_EQ(mantido.size(), 304 * 402); // header, 300 titles, two requests, trailer
    EXPECT_TRUE(mantido.startsWith("01REMESSA"));
    EXPECT_TRUE(mantido.mid(303 * 402).startsWith('9'));
    EXPECT_EQ(modoDe(r.arquivoMantido), 0660u);
    // The commit stands: the marks are there and the day's next number moved on.
    EXPECT_NE(marcas(), antes);
    EXPECT_EQ(numeroDoDia(), 2);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

// The file took its name but the disk did not confirm the folder (here the
// folder is moved away before its sync): a good remittance, named, whose
// message says the disk did not confirm it and never asks for an undo. Its
// record stays until a later run finds the file under its name.
TEST_F(FalhasDeDiscoRemessa, PastaNaoConfirmadaDepoisDoNomeNaoPedeParaDesfazer)
{
    repor();
    gCnnBanco.abrir();
    const OpcoesRemessa o = opcoes();
    const QString longe = amb.raiz() + QStringLiteral("/longe");
    remittance::definirParadaDeTeste([this, &longe](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Nomeada)
            QDir().rename(pasta(), longe);
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    remittance::definirParadaDeTeste({});

    EXPECT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_FALSE(r.pronto);
    EXPECT_EQ(r.arquivo, o.caminho);
    EXPECT_EQ(r.numeroRemessa, 1);
    // Not told ready: the next recovery, which finds it under its name,
    // tells it once.
    EXPECT_EQ(r.mensagemSucesso, QStringLiteral("Arquivo '%1' gerado, mas o disco não confirmou que o gravou: O arquivo ou a"
                                                " pasta não existe. Não o transmita ainda: o próximo início do programa, ou a"
                                                " próxima remessa gerada nesta pasta, vai conferi-lo e dizer se ele pode ser"
                                                " transmitido.")
                                     .arg(o.caminho));
    EXPECT_FALSE(r.mensagemSucesso.contains(QStringLiteral("Desfaça")));
    EXPECT_EQ(r.textoStatus, QStringLiteral("Arquivo '%1' gerado sem a confirmação do disco").arg(o.caminho));
    EXPECT_TRUE(r.falha.isEmpty());
    EXPECT_EQ(arquivosDaPasta(longe), QStringList{QStringLiteral("COBR400_1.txt")});
    EXPECT_EQ(lerArquivo(longe + QStringLiteral("/COBR400_1.txt")).size(), 304 * 402);
    const auto gravadas = [] { return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")); };
    EXPECT_EQ(gravadas(), QVariant(qint64(1)));

    // The folder back: the next run finds the file under its name, drops the
    // record and says that the file is there now.
    ASSERT_TRUE(QDir().rename(longe, pasta()));
    inserirTitulo(301, {});
    OpcoesRemessa outra = opcoes();
    outra.caminho = pasta() + QStringLiteral("/COBR400_2.txt");
    outra.itens = {titulo(301)};
    const ResultadoRemessa depois = BprGeraRemessaCobranca(gCnnBanco, outra);
    ASSERT_TRUE(depois.ok) << depois.falha.toStdString();
    EXPECT_TRUE(depois.pronto);
    EXPECT_EQ(depois.recuperacao, QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o"
                                                 " nome '%1'. Acesse o Lorvex para transmiti-lo.")
                                      .arg(o.caminho));
    EXPECT_EQ(gravadas(), QVariant(qint64(0)));
    EXPECT_EQ(arquivosDaPasta(pasta()), (QStringList{QStringLiteral("COBR400_1.txt"), QStringLiteral("COBR400_2.txt")}));
}

} // namespace
} // namespace fx::teste::remessa400
