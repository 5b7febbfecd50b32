#include "maintenance/restore_colunas.h"

#include "core/dados/conexao.h"

#include <algorithm>

namespace fx::restauracao {

QList<Coluna> colunasDe(Conexao &destino, const QString &esquema, const QString &tabela)
{
    QList<Coluna> r;
    for (Registros rs = destino.consultar(QStringLiteral("SELECT name, \"notnull\" AS nao_nula, dflt_value IS NULL AS"
                                                         " sem_padrao FROM pragma_table_info(?, ?) ORDER BY cid"),
                                          {tabela, esquema});
         !rs.fim(); rs.proximo())
        r.append({rs.texto(QStringLiteral("name")),
                  rs.inteiro(QStringLiteral("nao_nula")) != 0 && rs.inteiro(QStringLiteral("sem_padrao")) != 0});
    return r;
}

bool temColuna(const QList<Coluna> &colunas, const QString &nome)
{
    return std::any_of(colunas.cbegin(), colunas.cend(),
                       [&nome](const Coluna &c) { return c.nome.compare(nome, Qt::CaseInsensitive) == 0; });
}

bool temColunas(const QList<Coluna> &colunas, const QStringList &nomes)
{
    // An empty list of names gives true.
    return std::all_of(nomes.cbegin(), nomes.cend(), [&colunas](const QString &n) { return temColuna(colunas, n); });
}

} // namespace fx::restauracao
