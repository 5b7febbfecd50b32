// The names the program gives its own files in a remittance folder, told
// from the names a user may choose, some of them close to those.

#include "core/arquivos/nomesdoprograma.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/temporarios.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

TEST(NomesDoPrograma, OsDoProgramaEOsQueSoSeParecemComEles)
{
    const struct {
        const char *nome;
        bool doPrograma;
    } casos[] = {
        {".fxpasta.id", true},
        {".fxnomes.vez", true},
        {"COBR400_1_15032024093000.txt.k3J9aQ.gravando", true},
        {"COBR400_1_15032024093000.txt.a1b2c3d4e5.k3J9aQ.gravando", true}, // the version before
        {"remessa.txt.Zz0912.novo", true},
        {".fxpasta.id.Ab12Cd.novo", true},
        {"sem extensao.000000.gravando", true},
        {"x.aaaaaa.novo", true},
        {"COBR400_1_15032024093000.txt", false},
        {"remessa.txt", false},
        {".fxpasta.id.txt", false},
        {"fxpasta.id", false},
        {".fxpasta.idx", false},
        {".FXPASTA.ID", false},
        {".fxnomes.vez.txt", false},
        {"remessa.txt.gravando", false},
        {"remessa.txt.k3J9a.gravando", false},   // five characters
        {"remessa.txt.k3J9aQQ.gravando", false}, // seven
        {"remessa.txt.k3-9aQ.gravando", false},
        {"remessa.txtk3J9aQ.gravando", false},
        {".k3J9aQ.gravando", false}, // no name before them
        {"remessa.txt.k3J9aQ.gravandox", false},
        {"remessa.txt.k3J9aQ.GRAVANDO", false},
        {"remessa.txt.k3J9aQ.nova", false},
        {"remessa.txt.k3J9aQ", false},
        {"extrato.novo", false},
        {"", false},
    };
    for (const auto &caso : casos)
        EXPECT_EQ(fx::arquivos::nomeDoPrograma(QString::fromUtf8(caso.nome)), caso.doPrograma) << caso.nome;
}

// The name the writer gives a file it writes is the one the recovery and
// the folder's own names take for it, and the one the sweep of leftovers
// finds; the names close to it are none of these.
TEST(NomesDoPrograma, OTemporarioDoEscritorEOQueOsOutrosReconhecem)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    const QString nome = QStringLiteral("COBR400_1_15032024093000.txt");
    QByteArray feito;
    {
        const fx::arquivos::Descritor fd = fx::arquivos::criarTemporario(QFile::encodeName(pasta.filePath(nome)),
                                                                         fx::Caminhos::formaGravando(), feito);
        ASSERT_TRUE(fd.aberto());
    }
    const QString temporario = QFile::decodeName(feito.mid(feito.lastIndexOf('/') + 1));
    EXPECT_TRUE(fx::Caminhos::temporarioGravando(temporario, nome)) << temporario.toStdString();
    EXPECT_TRUE(fx::Caminhos::temporarioGravando(temporario)) << temporario.toStdString();
    EXPECT_TRUE(fx::arquivos::nomeDoPrograma(temporario)) << temporario.toStdString();
    EXPECT_FALSE(fx::Caminhos::temporarioGravando(temporario, QStringLiteral("COBR400_1_15032024093000.tx")));
    QList<QByteArray> varridos;
    fx::arquivos::varrerTemporarios(QFile::encodeName(pasta.path()), QFile::encodeName(nome), fx::Caminhos::formaGravando(),
                                    [&](const fx::arquivos::Sobra &s) {
                                        varridos << s.nome;
                                        return fx::arquivos::DestinoSobra::Deixar;
                                    });
    EXPECT_EQ(varridos, QList<QByteArray>{QFile::encodeName(temporario)});

    // The names a recovery's row may carry for the chosen name "r.txt".
    const struct {
        const char16_t *temporario;
        bool doEscritor;
    } casos[] = {
        {u"r.txt.k3J9aQ.gravando", true},
        {u"r.txt.000000.gravando", true},
        {u"r.txt.a1b2c3d4e5.k3J9aQ.gravando", true}, // the version before
        {u"r.txt.0123456789.zzzzzz.gravando", true},
        {u"r.txt.A1B2C3D4E5.k3J9aQ.gravando", false}, // its digits were lower case
        {u"r.txt.a1b2c3d4e.k3J9aQ.gravando", false},  // nine of them
        {u"r.txt.a1b2c3d4e5fk3J9aQ.gravando", false},
        {u"r.txt.a1b2c3d4g5.k3J9aQ.gravando", false},
        {u"r.txt.\u0661\u0662\u0663\u0664\u0665\u0666.gravando", false}, // digits of another script
        {u"r.txt.k3J9a.gravando", false},
        {u"r.txt.k3J9aQQ.gravando", false},
        {u"r.txtk3J9aQ.gravando", false},
        {u"r.txt.k3J9aQ.GRAVANDO", false},
        {u"r.txt.k3J9aQ.gravandox", false},
        {u"r.txt.k3J9aQ.novo", false},
        {u"s.txt.k3J9aQ.gravando", false},
        {u"xr.txt.k3J9aQ.gravando", false},
        {u"r.txt.gravando", false},
        {u"r.txt", false},
        {u"", false},
    };
    for (const auto &caso : casos) {
        const QString t = QString::fromUtf16(caso.temporario);
        EXPECT_EQ(fx::Caminhos::temporarioGravando(t, QStringLiteral("r.txt")), caso.doEscritor) << t.toStdString();
    }
}

} // namespace
