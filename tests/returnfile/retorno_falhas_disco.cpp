// A disk that fails under the database while a return file is applied: at a
// write, a full disk, a sync or a read of the database or its journal, the
// user is told of the disk's failure after the roll-back, no title keeps an
// occurrence of the file, and once the disk is mended the same apply writes
// what it writes on a sound disk.

#include "tests/returnfile/retorno_apoio.h"

#include "tests/support/falhadisco.h"

#include <set>

namespace fx::teste::retorno400 {
namespace {

using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

const QString SucessoApropriar = QStringLiteral("Arquivo apropriado com sucesso. Verifique a situação de cada título na"
                                                " tela de Relaciona Títulos Gerados.");

// Many titles of the beneficiary in both tables, every one named by the
// file, so that the apply spills pages before its commit.
class FalhasDeDiscoRetorno : public RetornoBase {
protected:
    void SetUp() override
    {
        RetornoBase::SetUp();
        QStringList linhas{cabecalho(codigo)};
        Transacao t;
        for (int i = 0; i < 400; ++i) {
            const qint64 nosso = 20000 + i;
            inserirTitulo(i % 4 ? QStringLiteral("TBTITULO") : QStringLiteral("TBTITULO_EXCLUIDO"), 100 + i, codigo,
                          QStringLiteral("%1").arg(nosso, 8, 10, QLatin1Char('0')));
            Detalhe d;
            d.nosso = QStringLiteral("%1").arg(nosso, 8, 10, QLatin1Char('0')) + QStringLiteral("00");
            d.ocorrencia = i % 3 ? QStringLiteral("06") : QStringLiteral("03");
            d.motivos = i % 3 ? QString(10, u' ') : QStringLiteral("0102      ");
            if (i % 50 == 0)
                d.especie = QStringLiteral("805900");
            linhas << detalhe(d, i + 2);
        }
        t.confirmar();
        linhas << trailer(402);
        leitura = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, QStringLiteral("grande.ret"), linhas));
        ASSERT_EQ(leitura.fim, FimLeitura::Concluida);
        ASSERT_EQ(leitura.itens.size(), 400);
        gCnnBanco.fechar();
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), original()));
    }

    QString original() const { return amb.raiz() + QStringLiteral("/original.mdb"); }

    void repor() { ASSERT_TRUE(reporBanco(amb.caminhoBanco(), original())); }

    // The message one apply leaves for its screen.
    QStringList apropriar(bool esperado)
    {
        const auto a = apropriarArquivo(gCnnBanco, leitura);
        EXPECT_EQ(a.apropriado, esperado);
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        return QStringList{a.mensagem.texto};
    }

    fx::retorno::LeituraRetorno leitura;
};

TEST_F(FalhasDeDiscoRetorno, FalhaEmCadaPontoDesfazTudoDizOMotivoEARepeticaoApropria)
{
    for (const CasoDeDisco &c : CasosDeDisco) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        repor();
        long long abertura = 0;
        long long total = 0;
        QStringList antes;
        QStringList depois;
        {
            gCnnBanco.abrir();
            antes = fotografiaTitulos();
            repor();
            FalhaDeDisco contagem(arquivo, c.operacao, 0);
            gCnnBanco.abrir();
            abertura = contagem.vistas();
            EXPECT_EQ(apropriar(true), (QStringList{SucessoApropriar}));
            total = contagem.vistas() - abertura;
        }
        depois = fotografiaTitulos();
        ASSERT_GT(total, 0);
        ASSERT_NE(depois, antes);
        for (const long long k : pontosDeFalha(total)) {
            SCOPED_TRACE(k);
            repor();
            FalhaDeDisco falha(arquivo, c.operacao, abertura + k);
            gCnnBanco.abrir();
            EXPECT_EQ(apropriar(false), (QStringList{QString::fromUtf8(c.texto)}));
            EXPECT_TRUE(falha.falhou());
            EXPECT_FALSE(gCnnBanco.transacaoAberta());

            falha.consertar();
            EXPECT_EQ(fotografiaTitulos(), antes);
            EXPECT_EQ(apropriar(true), (QStringList{SucessoApropriar}));
            EXPECT_EQ(fotografiaTitulos(), depois);
        }
    }
    gCnnBanco.fechar();
    gCnnBanco.abrir();
}

} // namespace
} // namespace fx::teste::retorno400
