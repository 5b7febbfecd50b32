// The main program's mark on its database: the login takes the shared lock
// before it opens the database and keeps it; the upgrade tool, which takes
// it exclusively, keeps the program out while it works.

#include "core/dados/travauso.h"
#include "shell/frmlogin.h"
#include "shell/usobanco.h"
#include "tests/support/ambiente.h"

#include "core/dados/conexao.h"

#include <gtest/gtest.h>

namespace {

using fx::frmLogin;
using fx::TravaUso;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

TEST(UsoDoBanco, LoginMarcaOBancoEmUsoAteOFim)
{
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    {
        frmLogin login;
        ASSERT_NE(login.Form_Load(), frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
    }
    ASSERT_TRUE(fx::gCnnBanco.aberta());
    // The upgrade tool cannot take it; another main program can.
    TravaUso ferramenta(amb.caminhoBanco());
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);
    TravaUso outroPrograma(amb.caminhoBanco());
    EXPECT_EQ(outroPrograma.obter(TravaUso::Modo::Compartilhado), TravaUso::Resultado::Obtida);
    outroPrograma.liberar();
    // Closing the connection (backup, restore) keeps the mark.
    fx::gCnnBanco.fechar();
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::EmUso);

    fx::UsoDoBanco::liberar();
    EXPECT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);
}

TEST(UsoDoBanco, DuranteAAtualizacaoOProgramaNaoAbreOBanco)
{
    fx::teste::Ambiente amb;
    fx::gCnnBanco.fechar();
    TravaUso ferramenta(amb.caminhoBanco());
    ASSERT_EQ(ferramenta.obter(TravaUso::Modo::Exclusivo), TravaUso::Resultado::Obtida);

    amb.roteiro().responder(Resposta::Ok);
    frmLogin login;
    EXPECT_EQ(login.Form_Load(), frmLogin::Inicio::Encerrar);
    const auto caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\n"
                                          "A base de dados está sendo atualizada, para uma nova versão ou por um"
                                          " restore. Aguarde o fim da atualização e tente novamente."));
    EXPECT_EQ(caixa.icone, Icone::Critico);
    EXPECT_FALSE(fx::gCnnBanco.aberta());

    // Once the tool has ended, the program starts.
    ferramenta.liberar();
    amb.roteiro().limpar();
    frmLogin depois;
    EXPECT_NE(depois.Form_Load(), frmLogin::Inicio::Encerrar) << amb.roteiro().textos().join(u'|').toStdString();
    fx::UsoDoBanco::liberar();
}

} // namespace
