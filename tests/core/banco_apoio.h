#pragma once

// Small helpers shared by the database tests.

#include "core/dados/conexao.h"
#include "tests/support/ambiente.h"

#include <QStringList>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <functional>
#include <ostream>

namespace fx::teste {

// Two beneficiary codes of the title tests.
inline const QString CedenteA = QStringLiteral("0001123456701");
inline const QString CedenteB = QStringLiteral("0002765432109");

class BancoTest : public ::testing::Test {
protected:
    Ambiente amb;
};

// The column names of a table, in declared order.
inline QStringList colunasDe(const QString &tabela, Conexao &c = gCnnBanco)
{
    Registros rs = c.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
    QStringList nomes;
    for (; !rs.fim(); rs.proximo())
        nomes << rs.texto(QStringLiteral("name"));
    return nomes;
}

// One column of every row, as text.
inline QStringList textos(Registros rs, const QString &campo)
{
    QStringList r;
    for (rs.primeiro(); !rs.fim(); rs.proximo())
        r << rs.texto(campo);
    return r;
}

// A title with only the columns that have no default.
inline void inserirTitulo(qint64 codTitulo, const QString &cedente, const QString &nossoNumero,
                          const QString &tabela = QStringLiteral("TBTITULO"))
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (?, ?, ?)").arg(tabela),
                       {codTitulo, cedente, nossoNumero});
}

inline qint64 contar(const QString &tabela, Conexao &c = gCnnBanco)
{
    return c.valorUnico(QStringLiteral("SELECT count(*) FROM %1").arg(tabela)).toLongLong();
}

// Runs f and returns the number of the fx::Erro it raised (0 when none).
inline int numeroDoErro(const std::function<void()> &f)
{
    try {
        f();
    } catch (const Erro &e) {
        return e.numero();
    }
    return 0;
}

} // namespace fx::teste
