// Eight workstations saving titles back to back on one database file, each
// a process of its own: every save gets its turn within the lock wait, no
// number is given twice and no title is left without its rows.

#include "tests/titles/entry/dados_apoio.h"

#include "core/dados/conexao.h"
#include "tests/support/bancosubstituto.h"

#include <QProcess>

#include <memory>
#include <set>
#include <vector>

namespace fx::teste::titulos {
namespace {

TEST(GravacaoEmProcessos, OitoEstacoesGravandoSemPausaTodasTemSuaVez)
{
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    inserirCedente(Cedente, QStringLiteral("00000041"));
    constexpr int Processos = 8;
    constexpr int Vezes = 300;

    std::vector<std::unique_ptr<QProcess>> processos;
    for (int i = 0; i < Processos; ++i) {
        processos.push_back(std::make_unique<QProcess>());
        processos.back()->start(QStringLiteral(FX_PROCESSO_GRAVACAO),
                                {amb.caminhoBanco(), amb.pastaPrograma(), QString::number(Vezes)});
    }
    std::set<qint64> codigos;
    std::set<QString> nossos;
    for (int i = 0; i < Processos; ++i) {
        SCOPED_TRACE(i);
        QProcess &p = *processos[size_t(i)];
        ASSERT_TRUE(p.waitForFinished(300000)) << "o processo não terminou";
        const QString saida = QString::fromUtf8(p.readAllStandardOutput());
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(p.exitCode(), 0) << saida.section(QLatin1Char('\n'), -2).toStdString()
                                   << p.readAllStandardError().toStdString();
        // Each line the code and nosso número of one save.
        const QStringList linhasSaida = saida.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        EXPECT_EQ(linhasSaida.size(), Vezes);
        for (const QString &linha : linhasSaida) {
            const QStringList partes = linha.split(QLatin1Char(' '));
            if (partes.size() != 2)
                continue; // the failure, reported above
            EXPECT_TRUE(codigos.insert(partes[0].toLongLong()).second) << "Cod_Titulo repetido: " << linha.toStdString();
            EXPECT_TRUE(nossos.insert(partes[1]).second) << "nosso número repetido: " << linha.toStdString();
        }
    }
    constexpr qint64 Total = qint64(Processos) * Vezes;
    EXPECT_EQ(qint64(codigos.size()), Total);

    // What the file holds: one row per save, no key twice, every title with
    // its three instructions and its two messages, and the beneficiary's
    // last number the last one given.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), Total);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(DISTINCT Cod_Titulo) FROM TBTITULO")).toLongLong(), Total);
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT count(*) FROM (SELECT DISTINCT Cod_cedente, Nosso_Numero"
                                             " FROM TBTITULO)"))
                  .toLongLong(),
              Total);
    EXPECT_EQ(
        gCnnBanco
            .valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO t"
                                       " WHERE (SELECT count(*) FROM TBTITULO_INSTRUCAO i WHERE i.Cod_Titulo = t.Cod_Titulo) <> 3"
                                       " OR (SELECT count(*) FROM TBTITULO_MENSAGEM m WHERE m.Cod_Titulo = t.Cod_Titulo) <> 2"))
            .toLongLong(),
        0);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO")), 3 * Total);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_MENSAGEM")), 2 * Total);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO ORDER BY Cod_Titulo DESC LIMIT 1")),
              QStringList{QString::number(Total)});
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("%1").arg(41 + Total, 8, 10, QLatin1Char('0'))));
}

} // namespace
} // namespace fx::teste::titulos
