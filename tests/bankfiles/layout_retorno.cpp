// The layouts of the return file's records cover the 400 columns once.

#include "bankfiles/layout_retorno.h"

#include <gtest/gtest.h>

namespace fx::teste::layouts {
namespace {

using bankfiles::Layout400;

TEST(LayoutsDoRetorno, CadaTabelaCobreAs400ColunasUmaVez)
{
    for (const Layout400 &layout : bankfiles::retorno::LayoutsRetorno) {
        SCOPED_TRACE(layout.nome);
        EXPECT_EQ(bankfiles::falhasDeCobertura(layout.campos), QStringList());
        for (size_t i = 1; i < layout.campos.size(); ++i)
            EXPECT_EQ(layout.campos[i].coluna, layout.campos[i - 1].ultima() + 1) << layout.campos[i].nome;
    }
}

} // namespace
} // namespace fx::teste::layouts
