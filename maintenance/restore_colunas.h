#pragma once

// The restore's look at the columns of a table, in the open database (main)
// or in the backup attached beside it (EsquemaCopia, copia.h): a backup of an
// earlier version may lack tables and columns the program has now.

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::restauracao {

// The columns of `tabela` in `esquema` (main or the backup), each with
// whether it must be given (not null, no default).
struct Coluna {
    QString nome;
    bool obrigatoria = false;
};
QList<Coluna> colunasDe(Conexao &destino, const QString &esquema, const QString &tabela);

bool temColuna(const QList<Coluna> &colunas, const QString &nome);
bool temColunas(const QList<Coluna> &colunas, const QStringList &nomes);

} // namespace fx::restauracao
