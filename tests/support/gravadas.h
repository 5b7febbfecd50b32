#pragma once

// The rows of TBREMESSA_GRAVADA a test puts where a remittance run would
// have left them, recorded as a run of this version records them.
//
//   fx::teste::inserirGravadaDoBanco({.pasta = pasta, .temporario = t, .nome = n, .numero = 1,
//                                     .resumo = fx::remittance::resumoArquivoRemessa(conteudo)});
//   ... the next recovery in `pasta` names `t` while it holds `conteudo` ...

#include "core/dados/conexao.h"

#include <QString>

#include <functional>

namespace fx::teste {

// What a row records of its run: the folder it wrote into (its id and
// inode number), the database's own text (TBREMESSA_MARCA) and the database
// file's path as that workstation saw it. All empty: a row of an earlier version, which
// records none.
struct DonoDaGravada {
    QString idPasta;
    QString textoBanco;
    QString caminhoBanco;
};

// The database open on `conexao` (its own text, made as a first run makes
// it when it has none, and its file's canonical path) writing into `pasta`
// (its id, made as a first run there makes it).
DonoDaGravada donoDoBanco(const QString &pasta, Conexao &conexao = gCnnBanco);

// A row as a run leaves it. A run of this version records its file's digest
// (remittance/resumo.h resumoArquivoRemessa) with the remittance; a row
// being written ('G') has no date, number nor digest yet.
struct Gravada {
    QString pasta;
    QString temporario;
    QString nome;
    qint64 numero = 0;
    QString resumo = QString();
    QString situacao = QStringLiteral("R"); // 'G', 'R' or 'D'
    QString data = QStringLiteral("14/03/2024");
    // The database holds the row's remittance as sent, as it does after a
    // run: its run's record of it with the row's digest (TBREMESSA), and a
    // request cleaned up since carries its date and number (which neither
    // the undo nor any list sees), unless marks of it are there already.
    // False: a remittance the database no longer holds (a restore of an
    // earlier backup), which the row alone records.
    bool enviada = true;
};

// Inserts `gravada` recorded as `dono`'s, on `conexao`, with the marks of
// its remittance (Gravada::enviada).
void inserirGravada(const Gravada &gravada, const DonoDaGravada &dono, Conexao &conexao = gCnnBanco);
// The same, recorded as the run of the database open on `conexao` into the
// row's folder records it (donoDoBanco).
void inserirGravadaDoBanco(const Gravada &gravada, Conexao &conexao = gCnnBanco);

// A temporary name of the writer's form for `nome`: "<nome>.<seis>.gravando"
// (`seis`: six letters or digits).
QString temporarioDe(const QString &nome, const QString &seis = QStringLiteral("a1B2c3"));

// Remittance `numero` of `data` as the undo lists it: a write-off request
// it carried (cod_alteracao the greatest + 1) of a title the bank has not
// answered (nosso número 00000999, made once: a request without its title
// is no item of the undo), so that what the user is told of its file points
// to the undo, as for a remittance a run made.
void pedidoEnviadoNaRemessa(qint64 numero, const QString &data = QStringLiteral("14/03/2024"), Conexao &conexao = gCnnBanco);

// `corrida` (a run of the day) numbered as a version whose day's number
// did not count past the remittances a restore took back
// (TBREMESSA_RETOMADA) numbered it: it may be given the date and number of
// one of them again, as a database of such a version holds it. The record of
// what the restore took back is the same before and after.
void comoNumeracaoAnterior(const std::function<void()> &corrida, Conexao &conexao = gCnnBanco);

} // namespace fx::teste
