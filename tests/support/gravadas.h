#pragma once

// The rows of TBREMESSA_GRAVADA a test puts where a remittance run would
// have left them, owned as a run of this version owns them, and the files a
// test gives a workstation its identity from.
//
//   fx::teste::inserirGravadaDestaEstacao({.pasta = pasta, .temporario = t, .nome = n, .numero = 1,
//                                          .resumo = fx::remittance::resumoArquivoRemessa(conteudo)});
//   ... the next recovery in `pasta` names `t` while it holds `conteudo` ...
//
//   const QString outra = fx::teste::arquivoDeMaquina(amb.raiz() + "/outra.id", 2);
//   fx::Estacao::definirArquivosDaMaquina(QStringList{outra}); // this process is another workstation
//   ... or "maquina:" + outra among the options of a run in its own process ...

#include "core/dados/conexao.h"

#include <QString>

namespace fx::teste {

// The owner of a row: the workstation's identity, the database's own text
// (TBREMESSA_MARCA) and the database file's path as that workstation sees
// it. All empty: a row of an earlier version, which records none.
struct DonoDaGravada {
    QString estacao;
    QString textoBanco;
    QString caminhoBanco;
};

// This workstation (fx::Estacao::identidade) of the database open on
// `conexao`: its own text, made as a first run makes it when it has none,
// and its file's canonical path.
DonoDaGravada donoDestaEstacao(Conexao &conexao = gCnnBanco);

// A row as a run leaves it. A run of this version records its file's digest
// (remittance/resumo.h resumoArquivoRemessa) with the remittance; a row
// being written ('G') has no date, number nor digest yet.
struct Gravada {
    QString pasta;
    QString temporario;
    QString nome;
    qint64 numero = 0;
    QString resumo;
    QString situacao = QStringLiteral("R"); // 'G', 'R' or 'D'
    QString data = QStringLiteral("14/03/2024");
};

// Inserts `gravada` owned by `dono`, on `conexao`.
void inserirGravada(const Gravada &gravada, const DonoDaGravada &dono, Conexao &conexao = gCnnBanco);
// The same, owned by this workstation of the database open on `conexao`.
void inserirGravadaDestaEstacao(const Gravada &gravada, Conexao &conexao = gCnnBanco);

// Remittance `numero` of `data` as the undo lists it: a write-off request
// it carried (cod_alteracao the greatest + 1), so that what the user is told
// of its file points to the undo, as for a remittance a run made.
void pedidoEnviadoNaRemessa(qint64 numero, const QString &data = QStringLiteral("14/03/2024"), Conexao &conexao = gCnnBanco);

// A machine id of 32 hexadecimal digits, one for each `n`.
QString identidadeDeMaquina(int n);
// Writes that id at `caminho`, as the system keeps it (the digits and a line
// end), for fx::Estacao::definirArquivosDaMaquina or the run's option
// "maquina:<caminho>"; the path, or an empty text (and a test failure) when
// it could not be written.
QString arquivoDeMaquina(const QString &caminho, int n);

} // namespace fx::teste
