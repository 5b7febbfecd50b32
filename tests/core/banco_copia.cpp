// The page-by-page copy of an open database stopped half-way: the engine's
// copy is finished on that way out too, so that neither connection is held.

#include "core/dados/copiapaginas.h"
#include "tests/core/banco_apoio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <stdexcept>

using fx::gCnnBanco;
namespace dados = fx::dados;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::inserirTitulo;

namespace {

// How many of this process's descriptors lead to `caminho`.
int descritoresDe(const QString &caminho)
{
    const QString alvo = QFileInfo(caminho).canonicalFilePath();
    int n = 0;
    const QDir fds(QStringLiteral("/proc/self/fd"));
    for (const QString &fd : fds.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot))
        if (QFileInfo(fds.filePath(fd)).symLinkTarget() == alvo)
            ++n;
    return n;
}

// A copy whose half-way hook raises (a test's change of the source that
// fails, say): the failure reaches the caller, and the copy's file is
// closed, as after a copy that ended. Left unfinished, the engine's copy
// would hold the copy's connection open, its file too, and the source's,
// which could then never close.
TEST_F(BancoTest, CopiaParadaNoMeioTerminaACopiaDoBanco)
{
    for (qint64 i = 1; i <= 200; ++i)
        inserirTitulo(i, QStringLiteral("0001123456789"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    const QString copia = amb.raiz() + QStringLiteral("/copia.parcial-Abc123");
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        {
            QFile vazio(copia);
            ASSERT_TRUE(vazio.open(QIODevice::WriteOnly));
        }
        bool meio = false;
        EXPECT_THROW(dados::copiarPaginas(
                         gCnnBanco, QFile::encodeName(copia),
                         [&] {
                             meio = true;
                             throw std::runtime_error("parada no meio");
                         },
                         [](const dados::FalhaCopia &) { return fx::Erro(fx::Erro::FalhaInterna, QStringLiteral("falha")); }),
                     std::runtime_error);
        EXPECT_TRUE(meio);
        EXPECT_EQ(descritoresDe(copia), 0);
        // The source goes on as before.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo > 100"));
        EXPECT_EQ(contar("TBTITULO"), 100);
        ASSERT_TRUE(QFile::remove(copia));
        for (qint64 i = 101; i <= 200; ++i)
            inserirTitulo(i, QStringLiteral("0001123456789"), QStringLiteral("%1").arg(i, 8, 10, QLatin1Char('0')));
    }
}

} // namespace
