// The use-lock file beside the database: whoever may use the database may
// lock it, so the file has the database's mode whatever the umask, and the
// lock still does its work.

#include "core/dados/travauso.h"
#include "tests/support/modos.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

using fx::TravaUso;
using fx::teste::modoDe;
using fx::teste::UmaskDoTeste;

TEST(TravaUsoModo, ArquivoDaTravaTemOModoDoBancoQualquerQueSejaAUmask)
{
    const UmaskDoTeste umask(022);
    struct Caso {
        const char *nome;
        TravaUso::Modo modo;
        unsigned existente; // 0: no lock file yet
    };
    const Caso casos[] = {
        {"nova, compartilhada", TravaUso::Modo::Compartilhado, 0},
        {"nova, exclusiva", TravaUso::Modo::Exclusivo, 0},
        {"feita mais estreita por uma execucao anterior", TravaUso::Modo::Compartilhado, 0640},
        {"so do dono", TravaUso::Modo::Exclusivo, 0600},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        QTemporaryDir pasta;
        ASSERT_TRUE(pasta.isValid());
        const QString banco = pasta.filePath(QStringLiteral("fxdata.mdb"));
        const QString arquivo = banco + QStringLiteral(".uso");
        if (c.existente != 0) {
            QFile f(arquivo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.close();
            ASSERT_EQ(::chmod(QFile::encodeName(arquivo).constData(), c.existente), 0);
        }

        TravaUso trava(banco);
        ASSERT_EQ(trava.obter(c.modo), TravaUso::Resultado::Obtida) << trava.erro().toStdString();
        EXPECT_EQ(trava.arquivo(), arquivo);
        EXPECT_EQ(modoDe(arquivo), 0660u);

        // The lock still keeps the upgrade tool out.
        TravaUso ferramenta(banco);
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);
        trava.liberar();
        EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);
        EXPECT_EQ(modoDe(arquivo), 0660u);
    }
}

} // namespace
