/*
 * Checks that a system error number maps to a Portuguese sentence that never contains the system's
 * own text, and to the program's error number; an unknown number is told by itself and counts as
 * an internal failure.
 */
#include "core/arquivos/errossistema.h"

#include "core/erro.h"

#include <cerrno>
#include <cstring>

#include <gtest/gtest.h>

using fx::arquivos::numeroDoErroSistema;
using fx::arquivos::textoDoErroSistema;

namespace {

TEST(ErroDoSistema, CadaCausaComumTemFrasePropriaEmPortuguesENumeroDoPrograma)
{
    // Each case gives a system error, a piece its sentence must contain, and the program number it
    // maps to. Causes share numbers: both ENOSPC and EFBIG give DiscoCheio.
    const struct {
        int erro;
        const char *trecho;
        int numero;
    } casos[] = {
        {ENOSPC, "espaço livre no disco", fx::Erro::DiscoCheio}, {EFBIG, "maior do que o limite", fx::Erro::DiscoCheio},
        {EACCES, "permissão", fx::Erro::PermissaoNegada},        {EROFS, "somente para leitura", fx::Erro::PermissaoNegada},
        {ENOENT, "não existe", fx::Erro::ErroCaminho},           {EISDIR, "é uma pasta", fx::Erro::ErroCaminho},
        {ELOOP, "link simbólico", fx::Erro::ErroCaminho},        {EIO, "leitura ou gravação", fx::Erro::FalhaInterna},
    };
    for (const auto &c : casos) {
        const QString texto = textoDoErroSistema(c.erro);
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.trecho))) << c.erro << ": " << texto.toStdString();
        // Never the system's own English text.
        EXPECT_FALSE(texto.contains(QString::fromLocal8Bit(std::strerror(c.erro)))) << c.erro;
        EXPECT_EQ(numeroDoErroSistema(c.erro), c.numero) << c.erro;
    }
}

TEST(ErroDoSistema, NumeroDesconhecidoEDitoPeloProprioNumero)
{
    // 98765 matches no known cause, so the sentence carries only the number.
    EXPECT_EQ(textoDoErroSistema(98765), QStringLiteral("Erro do sistema número 98765."));
    EXPECT_EQ(numeroDoErroSistema(98765), fx::Erro::FalhaInterna);
}

} // namespace
