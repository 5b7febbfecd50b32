#pragma once

// The payer groups (TBGRUPO_SACADO) and the link of payers to a group
// (TBSACADO.cod_grupo_sacado, 0 for none).

#include "core/dados/comando.h"
#include "core/dados/conexao.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>

namespace fx::registers::grupos {

struct Grupo {
    qint64 codigo = 0;
    QString nome;
    QString ultAtualizacao; // as stored
};

// Every group, by name then code.
QList<Grupo> listar(Conexao &conexao);
// The columns of a row of lerLista(), by position.
enum ColunaLista { ListaCodigo, ListaNome };
// Hands every group to porLinha as it is read, by name then code (the
// group list); the row count.
qint64 lerLista(Conexao &conexao, const std::function<void(const Linha &)> &porLinha);
std::optional<Grupo> carregar(Conexao &conexao, qint64 codigo);

// A new group numbered greatest code + 1 (1 for the first), inside one
// transaction so two workstations never take the same number. Its code.
qint64 incluir(Conexao &conexao, const QString &nome);

enum class Resultado { Gravado, AlteradoPorOutro, Excluido, TemSacados };
// The writes over a group as a screen loaded it (carregar): they reach the
// row only while it still has the code, name and stamp loaded. Deleting the
// newest group frees its code for the next new one, stamped within the same
// second with the deleted one's stamp; that new group, unless it has the
// very same name, is AlteradoPorOutro (nothing written).
//
// Renames the group loaded.
Resultado alterar(Conexao &conexao, const Grupo &carregado, const QString &nome);
// Deletes the group loaded, unless a payer points to its code; the member
// test and the deletion are one transaction.
Resultado excluir(Conexao &conexao, const Grupo &carregado);

bool temSacados(Conexao &conexao, qint64 codigo);

// A payer as the linking screen lists it.
struct SacadoGrupo {
    QString nome;
    QString inscricao; // as stored
    QString tipo;      // as stored
};
// The payers of no group (0 or NULL), by name.
QList<SacadoGrupo> sacadosSemGrupo(Conexao &conexao);
// The payers of the group, by name.
QList<SacadoGrupo> sacadosDoGrupo(Conexao &conexao, qint64 codigo);

// One payer moved by the linking screen: into the group or out of it.
struct Movimento {
    QString inscricao;
    QString tipo;
    bool entra = true; // true: into the group; false: out of it (to none)
    QString nome;
};
struct ResultadoVinculo {
    bool gravado = false;
    bool grupoAlterado = false; // the group is no longer the one loaded; nothing written then
    QString falhou;             // name of the payer whose move found it elsewhere; nothing written then
};
// Writes the moves into the group as the screen loaded it (listar), in one
// transaction, each payer with a new stamp. A group no longer there with the
// code, name and stamp loaded (changed, deleted, or another group made since
// under its freed code) fails the whole save, as does a payer that another
// workstation already put elsewhere (no longer free when it enters, no
// longer in the group when it leaves).
ResultadoVinculo vincular(Conexao &conexao, const Grupo &carregado, const QList<Movimento> &movimentos);

} // namespace fx::registers::grupos
