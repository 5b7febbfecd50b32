#pragma once

// The query plans of what an operation runs once per item or per row.
//
// While a recorder lives, every statement stepped on the connections given
// to it, and on every connection opened meanwhile (the upgrade's, the
// restore's reopening), is counted by its text (unexpanded), and its plan
// (EXPLAIN QUERY PLAN, bound to nothing) is read on its connection when it
// first runs there: with the schema it sees then, a backup attached or a
// temporary table included. A statement that ran at least as many times as
// the operation had items runs per item, and every line of its plan is judged;
// of the others, the lines that run once for each row of a query around
// them: under a correlated subquery, and the inner loops of a join.
//
//   fx::teste::GravadorDePlanos gravador;        // on gCnnBanco and the connections opened
//   ... the operation over 30 items ...
//   gravador.parar();
//   EXPECT_TRUE(gravador.semVarreduras(30));
//
// A line goes over a table that grows with the office's history (titles,
// instructions, messages, requests and their changed fields, live and
// cleaned up, payers, remittances made, what they carried and what a
// restore took back, the record of the remittance files, the bank's
// answers, the clean-up batches) when it scans it, through an index or not,
// builds an automatic index or a Bloom filter over it, or searches it only
// by columns that many rows of that history share (the beneficiary, the
// day's remittance number without its date, a kind or a state). A search
// with no constraint walks its table until a row matches, and counts as a
// scan, but for min() or max() of a table read whole (its first or last
// row). Code tables, the beneficiaries, the users, table-valued functions,
// common table expressions and subquery results are no history.
//
// A plan does not say how many rows a search visits: one by the remittance's
// number and date, run for each item of that remittance, reads every item of
// it each time. So the engine's steps of each run are counted too
// (SQLITE_STMTSTATUS_VM_STEP, from its start to its end, reset or
// finalization): a statement run per item whose plan reads a table of the
// history, one of whose runs took, beyond the instructions of its program,
// four steps (the least a visited row costs) for each time it ran, fails.

#include "core/dados/conexao.h"

#include <QList>
#include <QString>

#include <gtest/gtest.h>

namespace fx::teste {

// Whether a table grows with the office's history (its name, with or
// without a schema, in any case).
bool tabelaDoHistorico(const QString &nome);

// One line of a statement's plan, as EXPLAIN QUERY PLAN gives it.
struct LinhaDoPlano {
    int id = 0;
    int pai = 0;
    QString texto;
    // Run once for each row of a query around it: under a correlated
    // subquery, or an inner loop of a join.
    bool porLinha = false;

    bool operator==(const LinhaDoPlano &) const = default;
};

// A statement an operation ran: its text, how many times it was run
// (stepped from its start), and each plan it had on the connections it ran
// on (the same plan once); `erro`: why a plan could not be read.
struct ComandoGravado {
    QString sql;
    qint64 vezes = 0;
    QList<QList<LinhaDoPlano>> planos;
    QString erro;
    qint64 passosMax = 0; // the engine's steps (SQLITE_STMTSTATUS_VM_STEP) of its costliest run
    qint64 programa = 0;  // the instructions of its program (EXPLAIN), the longest of its plans
};

// A plan line that goes over a table of the history.
struct Varredura {
    QString sql;
    qint64 vezes = 0;
    QString linha;
    QString tabela; // the table, as the statement names it
};

// The plan of `sql` on `conexao`, bound to nothing. Raises fx::Erro when
// the statement cannot be prepared.
QList<LinhaDoPlano> planoDe(Conexao &conexao, const QString &sql);

// The lines of `plano` that go over a table of the history: every line when
// the statement runs per item, the lines run per row (LinhaDoPlano::porLinha)
// otherwise. Names in the plan are resolved through the statement's own
// text (an alias to its table).
QList<Varredura> varredurasDoPlano(const QString &sql, const QList<LinhaDoPlano> &plano, bool porItem);

class GravadorDePlanos {
public:
    // Records on `conexoes` (open) and on every connection opened while it
    // lives. One recorder at a time.
    explicit GravadorDePlanos(const QList<Conexao *> &conexoes = {&gCnnBanco});
    ~GravadorDePlanos();
    GravadorDePlanos(const GravadorDePlanos &) = delete;
    GravadorDePlanos &operator=(const GravadorDePlanos &) = delete;

    // Stops recording; what was recorded stays.
    void parar();

    // Every statement recorded, the most run first.
    QList<ComandoGravado> comandos() const;
    // The statements run at least `itens` times.
    QList<ComandoGravado> porItem(qint64 itens) const;
    // The lines that go over a table of the history: of the statements run
    // at least `itens` times, and the parts run per row of the others; and,
    // for a statement run per item one of whose runs visited about as many
    // rows as it ran times, a line that names that run's steps.
    QList<Varredura> varreduras(qint64 itens) const;

    // Success when no line goes over a table of the history and every
    // statement run per item had its plan read; otherwise each statement
    // with its count and the lines, for the failure's message.
    ::testing::AssertionResult semVarreduras(qint64 itens) const;
    // The statements run per item with their plans, for a message.
    QString relatorio(qint64 itens) const;

private:
    bool m_gravando = false;
};

// An office's history under one beneficiary, put straight into the tables
// as years of runs, answers and clean-ups leave it: titles sent in older
// remittances (their log rows, instructions and messages), answered by the
// bank; requests sent, with their changed fields; the remittances made and
// what they carried; the answers kept; cleaned-up titles with theirs, and
// their batches; the payers. Dated in 2023, numbered from the codes given,
// so that a test's own rows (smaller codes, later dates) never meet them.
struct Historico {
    QString cedente;
    qint64 primeiroCodigo = 100001;        // the first Cod_Titulo, cod_alteracao and Cod_remessa of the history
    qint64 primeiroNossoNumero = 70000001; // the first nosso número
    int titulos = 400;                     // live titles sent
    int pedidos = 200;                     // requests sent, of those titles
    int limpos = 200;                      // cleaned-up titles
};
void gerarHistorico(const Historico &historico, Conexao &conexao = gCnnBanco);

// What a restore and an upgrade copy, for their plans: the beneficiaries
// `cedente` and `outroCedente`, each with its history (gerarHistorico; the
// other's numbered from 200001), and `linhas` rows of each table of
// messages and of the users, with the clean-up setting.
void gerarBaseParaCopia(const QString &cedente, const QString &outroCedente, int linhas, Conexao &conexao = gCnnBanco);

// A title not yet sent, as the entry screen stores it, of nosso número
// `nossoNumero` (8 digits, check digits "00"), with an instruction and a
// front message.
void inserirTituloNaoEnviado(qint64 codTitulo, const QString &cedente, qint64 nossoNumero, Conexao &conexao = gCnnBanco);

} // namespace fx::teste
