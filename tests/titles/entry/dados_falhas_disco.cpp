// A disk that fails under the database in the middle of a title save: at a
// write, a full disk, a sync or a read of the database or its journal, the
// save comes back refused with the step that failed and the disk's sentence
// beneath it (the box the entry screen shows), no table keeps a row or a
// number of it, and once the disk is mended the same save writes exactly
// what it writes on a sound disk.

#include "tests/titles/entry/dados_apoio.h"

#include "core/dados/conexao.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/falhadisco.h"
#include "titles/base/dadostitulo.h"

#include <QFile>
#include <QMap>

#include <set>

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

// The steps a save names when the database fails it.
const QStringList PassosDaGravacao{
    QStringLiteral("Erro ao obter a numeração do título."),
    QStringLiteral("Erro ao incluir Título"),
    QStringLiteral("Erro ao incluir Parcela 1"),
    QStringLiteral("Erro ao incluir instruções."),
    QStringLiteral("Erro ao incluir mensagens."),
    QStringLiteral("Erro ao atualizar o último nosso número do beneficiário."),
    QStringLiteral("Erro ao incluir o Pagador/Sacador."),
    QStringLiteral("Erro ao confirmar a gravação do título."),
};

// Every row of every table, each value as the engine quotes it.
QMap<QString, QStringList> bancoInteiro()
{
    QMap<QString, QStringList> r;
    const QStringList tabelas = coluna(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY name"));
    for (const QString &tabela : tabelas) {
        const QStringList colunas = coluna(
            QStringLiteral("SELECT 'quote(\"' || name || '\")' FROM pragma_table_info(?) ORDER BY cid"), {tabela});
        QStringList linhasTabela = coluna(
            QStringLiteral("SELECT %1 FROM \"%2\"").arg(colunas.join(QStringLiteral("||'|'||")), tabela));
        linhasTabela.sort();
        r.insert(tabela, linhasTabela);
    }
    return r;
}

// A series of parcels, each with its instructions and messages, and a new
// payer and drawer: every step of the save writes.
DadosTitulo serieGrande()
{
    DadosTitulo t = tituloCompleto();
    t.seuNumero = QStringLiteral("NF12");
    t.dataVencimento = QStringLiteral("10/04/2024");
    t.instrucao(2) = {true, QStringLiteral("05/04/2024"), {}, {}, lerValor(u"5")};
    t.instrucao(16) = {true, {}, lerPrazo(u"5"), {}, {}};
    SerieParcelas s;
    s.quantidade = 60;
    s.regra = RegraVencimento::Prazo;
    s.prazo = 30;
    t.parcelas = s;
    return t;
}

class FalhasDeDiscoGravacao : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        inserirCedente(Cedente, QStringLiteral("00000041"));
        gCnnBanco.fechar();
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), original()));
    }

    QString original() const { return amb.raiz() + QStringLiteral("/original.mdb"); }

    void repor() { ASSERT_TRUE(reporBanco(amb.caminhoBanco(), original())); }

    Ambiente amb;
};

TEST_F(FalhasDeDiscoGravacao, FalhaEmCadaPontoNaoDeixaNadaDoTituloEARepeticaoGrava)
{
    const DadosTitulo titulo = serieGrande();
    for (const CasoDeDisco &c : CasosDeDisco) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        repor();
        long long abertura = 0;
        long long total = 0;
        QMap<QString, QStringList> antes;
        QMap<QString, QStringList> depois;
        {
            gCnnBanco.abrir();
            antes = bancoInteiro();
            repor();
            FalhaDeDisco contagem(arquivo, c.operacao, 0);
            gCnnBanco.abrir();
            abertura = contagem.vistas();
            const ResultadoGravacao r = gravarTitulo(gCnnBanco, titulo);
            ASSERT_TRUE(r) << r.mensagem.toStdString() << " " << r.causa.toStdString();
            ASSERT_EQ(r.titulos.size(), 60);
            total = contagem.vistas() - abertura;
        }
        depois = bancoInteiro();
        ASSERT_GT(total, 0);
        ASSERT_NE(depois, antes);
        for (const long long k : pontosDeFalha(total)) {
            SCOPED_TRACE(k);
            repor();
            FalhaDeDisco falha(arquivo, c.operacao, abertura + k);
            gCnnBanco.abrir();
            const ResultadoGravacao r = gravarTitulo(gCnnBanco, titulo);
            EXPECT_TRUE(falha.falhou());
            EXPECT_FALSE(r.gravado());
            EXPECT_EQ(r.falha, FalhaGravacao::Banco);
            EXPECT_TRUE(PassosDaGravacao.contains(r.mensagem)) << r.mensagem.toStdString();
            EXPECT_EQ(r.causa, QString::fromUtf8(c.texto));
            EXPECT_TRUE(r.titulos.isEmpty());
            EXPECT_FALSE(gCnnBanco.transacaoAberta());

            falha.consertar();
            EXPECT_EQ(bancoInteiro(), antes);
            const ResultadoGravacao deNovo = gravarTitulo(gCnnBanco, titulo);
            ASSERT_TRUE(deNovo) << deNovo.mensagem.toStdString() << " " << deNovo.causa.toStdString();
            EXPECT_EQ(deNovo.primeiroCodigo(), 1);
            EXPECT_EQ(deNovo.ultimoCodigo(), 60);
            EXPECT_EQ(bancoInteiro(), depois);
        }
    }
    gCnnBanco.fechar();
    gCnnBanco.abrir();
}

} // namespace
} // namespace fx::teste::titulos
