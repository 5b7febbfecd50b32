#pragma once

// What the start-up and main-window tests share: each test's own world
// (fx::teste::Ambiente), a screen registry, users made straight into
// TBLOGIN, and the modal screens driven by a function instead of a modal
// loop.

#include "core/arquivos/ini.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "tests/support/ambiente.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace inicioapoio {

// A user written straight into TBLOGIN, with its password hashed as the
// program hashes it.
inline void criarUsuario(const QString &codigo, const QString &senha, const QString &perfil, const QString &lembrete = QString())
{
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, ?, ?)"),
                           {codigo, senha.isEmpty() ? QString() : fx::Senhas::gerarHash(senha), lembrete, perfil});
}

// The password hash of a built-in user, as the site's fxopcoes.ini gives it.
inline void definirSenhaInterna(const QString &codigo, const QString &senha)
{
    fx::Ini::escrever(fx::Opcoes::arquivo(), u"usuarios", codigo, fx::Senhas::gerarHash(senha));
}

inline QStringList textos(const fx::plataforma::Roteiro &r) { return r.textos(); }

class Teste : public ::testing::Test {
protected:
    fx::teste::Ambiente amb;
    fx::RegistroTelas registro;
};

} // namespace inicioapoio
