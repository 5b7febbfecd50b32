// The layouts of the remittance file's records: each table covers the 400
// columns once, and the coverage check finds a table that does not.

#include "bankfiles/layout_remessa.h"

#include <QList>

#include <gtest/gtest.h>

namespace fx::teste::layouts {
namespace {

using bankfiles::Campo400;
using bankfiles::falhasDeCobertura;
using bankfiles::Layout400;
using bankfiles::TipoCampo;

TEST(LayoutsDaRemessa, CadaTabelaCobreAs400ColunasUmaVez)
{
    for (const Layout400 &layout : bankfiles::remessa::LayoutsRemessa) {
        SCOPED_TRACE(layout.nome);
        EXPECT_EQ(falhasDeCobertura(layout.campos), QStringList());
        EXPECT_EQ(layout.campos.front().coluna, 1);
        EXPECT_EQ(layout.campos.back().ultima(), 400);
        // In column order, each field right after the one before.
        for (size_t i = 1; i < layout.campos.size(); ++i)
            EXPECT_EQ(layout.campos[i].coluna, layout.campos[i - 1].ultima() + 1) << layout.campos[i].nome;
    }
}

TEST(LayoutsDaRemessa, ACoberturaApontaBuracosSobreposicoesEColunasDeFora)
{
    struct Caso {
        const char *nome;
        QList<Campo400> campos;
        QStringList falhas;
    };
    const QList<Caso> casos{
        {"inteira", {{"a", 1, 200, TipoCampo::Texto}, {"b", 201, 200, TipoCampo::Texto}}, {}},
        {"buraco", {{"a", 1, 100, TipoCampo::Texto}, {"b", 103, 298, TipoCampo::Texto}}, {"101-102"}},
        {"sobreposta", {{"a", 1, 101, TipoCampo::Texto}, {"b", 101, 300, TipoCampo::Texto}}, {"101"}},
        // The wrong width that once made a record of 404 columns.
        {"além da 400", {{"a", 1, 394, TipoCampo::Texto}, {"seq", 395, 10, TipoCampo::Numero}}, {"depois de 400"}},
        {"sem largura", {{"a", 1, 400, TipoCampo::Texto}, {"b", 50, 0, TipoCampo::Texto}}, {"50 (b)"}},
        {"faltando o fim", {{"a", 1, 398, TipoCampo::Texto}}, {"399-400"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(falhasDeCobertura(c.campos), c.falhas) << c.nome;
}

} // namespace
} // namespace fx::teste::layouts
