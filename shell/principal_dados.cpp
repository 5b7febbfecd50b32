/*
 * Reads and writes the main window's own tables through gCnnBanco: whether TBCEDENTE has any row,
 * and reading and rewriting one TBLOGIN row. Each function builds its SQL with ? placeholders
 * bound from its arguments.
 */
#include "shell/principal_dados.h"

#include "core/dados/conexao.h"
#include "core/erro.h"

namespace fx::principal {

bool existeCedente() { return gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE")); }

std::optional<LinhaLogin> lerLinhaLogin(const QString &codigo)
{
    const Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT Cod_Usuario, Senha, lembrete, perfil FROM TBLOGIN WHERE Cod_Usuario = ?"), {codigo});
    if (rs.vazio())
        return std::nullopt;
    // The values are taken by index, in the SELECT's column order.
    return LinhaLogin{rs.valor(0), rs.valor(1), rs.valor(2), rs.valor(3)};
}

void regravarLinhaLogin(const LinhaLogin &linha)
{
    // confirmar is reached only after the DELETE ran and the INSERT reported a row; an exception
    // raised before that leaves t unconfirmed.
    Transacao t;
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOGIN WHERE Cod_Usuario = ?"), {linha.codigo});
    if (!gCnnBanco.executarUm(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, ?, ?)"),
                              {linha.codigo, linha.senha, linha.lembrete, linha.perfil}))
        throw Erro(dados::NadaGravado, QStringLiteral("Nenhuma linha foi incluída."));
    t.confirmar();
}

} // namespace fx::principal
