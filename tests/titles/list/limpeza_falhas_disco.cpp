// A disk that fails under the database in the middle of a clean-up or of
// its undo: at a write, a full disk, a sync or a read of the database or its
// journal, the run raises the disk's sentence (the text the screens show in
// their box), every title table and the batches stay as they were, and once
// the disk is mended the same run moves the same rows under the same batch.

#include "tests/titles/list/apoio.h"

#include "core/erro.h"
#include "tests/support/falhadisco.h"
#include "titles/list/limpeza.h"

#include <functional>
#include <set>

namespace fx::teste::lista {
namespace {

namespace limpeza = fx::titles::limpeza;

QList<qint64> codigosDaLimpeza()
{
    QList<qint64> r;
    for (qint64 cod = 1; cod <= 600; ++cod)
        r << cod;
    return r;
}

// 600 titles with their instructions and messages: more than one group of
// the move, and pages spilled before the commit.
class FalhasDeDiscoLimpeza : public AmbienteLista {
protected:
    void SetUp() override
    {
        AmbienteLista::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        Transacao t;
        for (qint64 cod = 1; cod <= 600; ++cod)
            inserirTitulo({.cod = cod,
                           .nosso = QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0')),
                           .vencimento = QStringLiteral("10/01/2024"),
                           .instrucoes = cod % 5 != 0});
        t.confirmar();
    }

    QString original() const { return amb.raiz() + QStringLiteral("/original.mdb"); }

    void guardarOriginal()
    {
        gCnnBanco.fechar();
        QFile::remove(original());
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), original()));
    }

    void repor() { ASSERT_TRUE(reporBanco(amb.caminhoBanco(), original())); }

    // Runs the command against each failure of the table at several points,
    // each time on the database guardarOriginal() kept.
    void conferir(const std::function<void()> &executar)
    {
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
                antes = retrato();
                repor();
                FalhaDeDisco contagem(arquivo, c.operacao, 0);
                gCnnBanco.abrir();
                abertura = contagem.vistas();
                ASSERT_NO_THROW(executar());
                total = contagem.vistas() - abertura;
            }
            depois = retrato();
            ASSERT_GT(total, 0);
            ASSERT_NE(depois, antes);
            for (const long long k : pontosDeFalha(total)) {
                SCOPED_TRACE(k);
                repor();
                FalhaDeDisco falha(arquivo, c.operacao, abertura + k);
                gCnnBanco.abrir();
                try {
                    executar();
                    ADD_FAILURE() << "a falha do disco não chegou a quem chamou";
                } catch (const fx::Erro &e) {
                    EXPECT_EQ(e.descricao(), QString::fromUtf8(c.texto));
                }
                EXPECT_TRUE(falha.falhou());
                EXPECT_FALSE(gCnnBanco.transacaoAberta());

                falha.consertar();
                EXPECT_EQ(retrato(), antes);
                ASSERT_NO_THROW(executar());
                EXPECT_EQ(retrato(), depois);
            }
        }
        gCnnBanco.fechar();
        gCnnBanco.abrir();
    }
};

TEST_F(FalhasDeDiscoLimpeza, LimpezaQueEncontraODiscoEmFalhaNaoMoveNadaEARepeticaoLimpa)
{
    guardarOriginal();
    conferir([] {
        const limpeza::ResultadoLimpeza r = limpeza::limparTitulos(gCnnBanco, codigosDaLimpeza(), QStringLiteral("G"),
                                                                   QStringLiteral("O'BRIEN"));
        EXPECT_EQ(r.lote, 1);
        EXPECT_EQ(r.titulos, 600);
    });
}

TEST_F(FalhasDeDiscoLimpeza, DesfazerQueEncontraODiscoEmFalhaNaoDevolveNadaEARepeticaoDevolve)
{
    limpeza::limparTitulos(gCnnBanco, codigosDaLimpeza(), QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    guardarOriginal();
    conferir([] { EXPECT_EQ(limpeza::restaurarTitulos(gCnnBanco, codigosDaLimpeza()), 600); });
}

} // namespace
} // namespace fx::teste::lista
