// A disk that fails under the database in the middle of a remittance run:
// at a write, a full disk, a sync or a read of the database or its journal,
// the run is refused with the disk's sentence, the database keeps every mark
// and the day's number it had, no file is left under the chosen name (nor a
// temporary one beside it), and once the disk is mended the same run writes
// the same file and the same marks. The remittance file itself is written
// with plain file calls, outside the failing layer; a file that cannot take
// its name after the commit is kept whole, and the message says where it is
// and which remittance to undo.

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
        for (qint64 cod = 1; cod <= 300; ++cod)
            o.itens << titulo(cod);
        o.itens << alteracao(1000) << baixa(1001);
        return o;
    }

    static qint64 numeroDoDia() { return numeracao::espiarNumeroRemessa(gCnnBanco, Data::hoje()); }

    Ambiente amb;
};

TEST_F(FalhasDeDiscoRemessa, FalhaEmCadaPontoNaoDeixaMarcaNemArquivoEARepeticaoGeraAMesmaRemessa)
{
    for (const CasoDeDisco &c : CasosDeDisco) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        // A run on a sound disk: how many such operations it makes after the
        // opening, and what it leaves.
        repor();
        long long abertura = 0;
        long long total = 0;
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
            const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, opcoes());
            ASSERT_TRUE(r.ok) << r.falha.toStdString();
            total = contagem.vistas() - abertura;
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
                                      "O arquivo gravado ficou em '%2'. Renomeie-o para '%1' antes de gerar outra remessa,"
                                      " ou desfaça a remessa e gere-a novamente.")
                           .arg(o.caminho, r.arquivoMantido));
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

} // namespace
} // namespace fx::teste::remessa400
