// The names the program gives its own files in a remittance folder, told
// from the names a user may choose, some of them close to those.

#include "core/arquivos/nomesdoprograma.h"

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

} // namespace
