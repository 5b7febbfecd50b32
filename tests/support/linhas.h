#pragma once

// A row put straight into a table of the database open on gCnnBanco, from a
// map of column names to values, every value a bound parameter.

#include "core/dados/conexao.h"

#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QVariantMap>

namespace fx::teste {

inline void inserirLinha(const QString &tabela, const QVariantMap &colunas)
{
    QStringList nomes, marcas;
    QVariantList valores;
    for (auto it = colunas.begin(); it != colunas.end(); ++it) {
        nomes << it.key();
        marcas << QStringLiteral("?");
        valores << it.value();
    }
    gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)").arg(tabela, nomes.join(u','), marcas.join(u',')),
                       valores);
}

} // namespace fx::teste
