#pragma once

// The database layer: the one connection of the run (gCnnBanco), record sets
// read whole when they open, statements with bound values only, and the
// transaction guard. Every statement comes from the connection's cache of
// prepared statements, one per SQL text (core/dados/comando.h for the ones a
// caller runs many times and for rows read as they come).
//
//   fx::Registros rs = fx::gCnnBanco.consultar(
//       "SELECT Nome_cedente FROM TBCEDENTE WHERE Cod_cedente = ?", {codigo});
//   while (!rs.fim()) { ... rs.texto("nome_cedente") ...; rs.proximo(); }
//
//   fx::Transacao t;                       // BEGIN IMMEDIATE
//   if (!fx::gCnnBanco.executarUm("UPDATE ... WHERE Cod_Titulo = ? AND Ult_atualizacao = ?", {...}))
//       return false;                      // rolled back by t's destructor
//   t.confirmar();                         // COMMIT
//
// Every failure raises fx::Erro with one of the numbers of
// core/dados/erros.h, a sentence for the user and the database's own text. Values always travel as bound parameters ("?"); no
// statement is ever built from a value. BEGIN, COMMIT and ROLLBACK are the
// guard's alone: the statement calls refuse them.

#include "core/dados/comando.h"
#include "core/dados/erros.h"
#include "core/dados/vezescrita.h"
#include "core/erro.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace fx {

namespace dados {
inline constexpr int TempoEsperaPadrao = 5000; // milliseconds a statement waits for a lock
} // namespace dados

// A record set: every row of one query, read when it opens, so its count is
// known at once and no statement stays open behind it. Reading is forward,
// with a way back to the first row. Fields are found by name without regard
// to case; a NULL stays distinct from ''.
class Registros {
public:
    Registros() = default;

    qint64 quantidade() const { return qint64(m_linhas.size()); } // the row count
    bool vazio() const { return m_linhas.empty(); }
    bool fim() const { return m_posicao >= qsizetype(m_linhas.size()); } // past the last row
    void proximo();
    void primeiro() { m_posicao = 0; }
    qint64 posicao() const { return m_posicao; }

    int colunas() const { return int(m_colunas.size()); }
    QString nomeColuna(int indice) const { return m_colunas.value(indice); }
    int indiceColuna(const QString &nome) const; // -1 when there is none
    bool temColuna(const QString &nome) const { return indiceColuna(nome) >= 0; }

    // The value of the current row as the database holds it: qint64 for an
    // integer, double for a real, QString for text, and a null QVariant for
    // NULL. Raises SemRegistroAtual at the end and CampoInexistente for an
    // unknown name or position.
    QVariant valor(const QString &nome) const;
    QVariant valor(int indice) const;
    bool nulo(const QString &nome) const { return valor(nome).isNull(); }

    // Conversions for the readers that treat NULL like '' or 0.
    QString texto(const QString &nome) const;  // NULL gives ''
    qint64 inteiro(const QString &nome) const; // NULL or a non-number gives 0
    double real(const QString &nome) const;    // NULL or a non-number gives 0

private:
    friend class Conexao;
    int indiceOuErro(const QString &nome) const;
    const QVariantList &linhaAtual() const;

    QStringList m_colunas;
    QHash<QString, int> m_indices; // lower-cased name -> first column of that name
    std::vector<QVariantList> m_linhas;
    qsizetype m_posicao = 0;
};

class Transacao;
class TransacaoLeitura;

// A connection to one database file. The program keeps one, gCnnBanco, for
// the whole run; a short second connection (a backup being read, a test) is
// another object of this type. A connection belongs to one thread at a time.
class Conexao {
public:
    explicit Conexao(const QString &nome);
    ~Conexao();
    Conexao(const Conexao &) = delete;
    Conexao &operator=(const Conexao &) = delete;

    // Opens an existing database file; a missing file is refused, never
    // created, and a path that is no file (a FIFO, a device, a folder, or a
    // link to one) is refused with what it is (arquivos::ErroArquivoRecusado),
    // as is a journal beside it that is no file (core/dados/camadaarquivos.h). Settings: rollback journal (so a network folder works), the
    // lock wait of definirTempoEspera(), no foreign keys (the restore copies
    // tables in an order the keys would refuse), and the program's SQL
    // functions. An open connection is closed first.
    void abrir(const QString &caminho);
    // Opens an existing database file that must never change, a backup the
    // restore reads: read-only and immutable, so the engine writes nothing
    // into it and makes, rolls back or deletes nothing beside it (a journal
    // or a write-ahead log beside it stays as it is and is not read), and
    // takes no lock. Its journal mode is left as the file has it. Every
    // statement that would write is refused, and a write guard (Transacao)
    // at once, with OperacaoInvalida.
    void abrirSomenteLeitura(const QString &caminho);
    // The URI that opens (or attaches) a file as abrirSomenteLeitura() does.
    static QString uriSomenteLeitura(const QString &caminho);
    // Opens an existing database file that others write, to read it only:
    // every statement that would write is refused, a write guard
    // (Transacao) at once, with OperacaoInvalida, before it could ask for
    // the writers' lock, and the file is read as any reader reads it, under
    // the engine's shared lock, as its writers committed it.
    void abrirParaLer(const QString &caminho);
    // Opens again the file of the last abrir() or abrirSomenteLeitura(), the
    // same way.
    void abrir();
    // Closes; a transaction still open is rolled back. Nothing happens when
    // the connection is already closed.
    void fechar();
    bool aberta() const { return m_handle != nullptr; }

    // The full path of the database file of the last abrir(), also after
    // fechar(); empty before the first.
    QString caminho() const { return m_caminho; }

    // How long a statement waits for another program's lock before failing
    // with BancoOcupado. Applies at once when open, and to later openings.
    void definirTempoEspera(int milissegundos);
    int tempoEspera() const { return m_tempoEspera; }

    // Runs a query and reads all its rows.
    Registros consultar(const QString &sql, const QVariantList &valores = {});
    // The first column of the first row; a null QVariant when there is no row.
    QVariant valorUnico(const QString &sql, const QVariantList &valores = {});
    // True when the query returns at least one row.
    bool existe(const QString &sql, const QVariantList &valores = {});

    // Runs a query and hands each row to porLinha as it is stepped, without
    // copying the result first; the row count. porLinha may run other
    // statements on the connection.
    qint64 ler(const QString &sql, const QVariantList &valores, const std::function<void(const Linha &)> &porLinha);

    // Runs a statement; the number of rows it inserted, changed or deleted.
    qint64 executar(const QString &sql, const QVariantList &valores = {});
    // Runs a statement and tells whether exactly that many rows changed.
    [[nodiscard]] bool executarEsperando(const QString &sql, const QVariantList &valores, qint64 esperado);
    // Runs a statement and tells whether exactly one row changed.
    [[nodiscard]] bool executarUm(const QString &sql, const QVariantList &valores = {})
    {
        return executarEsperando(sql, valores, 1);
    }

    // True while a transaction is open on this connection, as the engine
    // tells it: false once the engine rolled back one that a guard still
    // holds (see Transacao).
    bool transacaoAberta() const;

    // True when no other connection, of this program or another, is reading
    // or writing the database at this moment: an exclusive lock could be
    // taken (and was let go at once). Other failures raise fx::Erro.
    bool semOutroUso();

    // Calls aCada every `passos` steps of the engine while a statement runs
    // (a long compaction, say); an empty function removes it.
    void definirAcompanhamento(int passos, std::function<void()> aCada);

    // The connection's sqlite3 handle, for the database layer's own units
    // and the tests. nullptr when closed.
    sqlite3 *handle() const { return m_handle; }

private:
    friend class Transacao;
    friend class TransacaoLeitura;
    friend class PontoDeSalvamento;
    friend class ComandoSql;

    // A statement of the cache for `sql`, marked in use; one of its own,
    // outside the cache, when the cached one is in use already.
    std::shared_ptr<dados::Preparado> tomarPreparado(const QString &sql);
    void finalizarPreparados() noexcept;
    // How a file is opened: for writing, to read only, or as a file
    // that never changes (abrirSomenteLeitura).
    enum class Modo { Escrita, Leitura, Imutavel };
    void abrirArquivo(const QString &caminho, Modo modo);
    void exigirAberta() const;
    // Raises TransacaoDesfeita when a write guard is alive but the engine
    // has no transaction open: it rolled it back by itself.
    void exigirTransacaoDoMotor() const;
    void executarDireto(const char *sql); // BEGIN, COMMIT, ROLLBACK, PRAGMA
    void comecarEscrita();                // BEGIN IMMEDIATE in the writers' turn
    void comecarImediata(int espera);     // BEGIN IMMEDIATE waiting at most `espera` ms
    void desfazerTransacao() noexcept;

    QString m_nome; // the connection's name, for messages
    QString m_caminho;
    Modo m_modo = Modo::Escrita; // how the last file was opened
    int m_tempoEspera = dados::TempoEsperaPadrao;
    sqlite3 *m_handle = nullptr;
    dados::VezEscrita m_vez;
    std::unordered_map<QString, std::shared_ptr<dados::Preparado>> m_preparados;
    quint64 m_usos = 0;                     // statements taken, for the cache's least recently used
    std::function<void()> m_acompanhamento; // the writers' turn, held while a transaction is open

    // Transaction state kept for the guards.
    int m_nivel = 0;          // guards alive: 1 the outer one, more when inner ones joined
    bool m_leitura = false;   // the open transaction is a read guard's
    bool m_condenada = false; // an inner guard ended without confirming
    quint64 m_geracao = 0;    // changes whenever a transaction ends
};

// The transaction guard. The outermost guard begins the transaction with
// BEGIN IMMEDIATE (so a max + 1 read inside it cannot race another writer),
// confirmar() commits it, and the destructor rolls it back on any other exit
// (an exception or an early return). A guard made while another is alive on
// the same connection joins it: its confirmar() commits nothing, and ending
// it without confirmar() condemns the whole transaction, so the outer
// confirmar() rolls back and raises TransacaoDesfeita. When the engine rolls
// the transaction back by itself (a full disk or an I/O error in the middle
// of a statement, a trigger's RAISE(ROLLBACK)), the statement that met it
// raises its own failure, and from then on, until the outer guard ends,
// every statement, savepoint, inner guard and confirmar() raises
// TransacaoDesfeita: nothing after it runs on its own, outside the
// transaction, nor commits. Writers of one database that have met take
// turns (VezEscrita), so a waiting one begins within the wait even while
// others write back to back.
class Transacao {
public:
    explicit Transacao(Conexao &conexao);
    Transacao(); // on gCnnBanco
    ~Transacao();
    Transacao(const Transacao &) = delete;
    Transacao &operator=(const Transacao &) = delete;

    void confirmar();
    // Rolls back now (the outer guard) or condemns the transaction (an inner one).
    void desfazer();
    bool externa() const { return m_externa; }

private:
    void encerrar(bool confirmada);

    Conexao &m_conexao;
    bool m_externa = false;
    bool m_encerrada = false;
    quint64 m_geracao = 0;
};

// A part of the open write transaction that can be undone alone: what its
// statements did goes when it ends without confirmar() (an exception or an
// early return), the transaction going on; confirmar() keeps it in the
// transaction. Made only inside a write guard's transaction
// (OperacaoInvalida otherwise). A failure inside it may have cost the whole
// transaction (the engine undid it: see Transacao): a caller that goes on
// after a failed part asks transacaoAberta() first, and, when it is gone,
// fails whole, as every later part, and the guard's confirmar(), would.
//
//   fx::Transacao t;
//   for (...) { try { fx::PontoDeSalvamento p(conexao); ...; p.confirmar(); } catch (...) { ... } }
//   t.confirmar();
class PontoDeSalvamento {
public:
    explicit PontoDeSalvamento(Conexao &conexao);
    ~PontoDeSalvamento();
    PontoDeSalvamento(const PontoDeSalvamento &) = delete;
    PontoDeSalvamento &operator=(const PontoDeSalvamento &) = delete;

    void confirmar();

private:
    Conexao &m_conexao;
    bool m_encerrado = false;
    quint64 m_geracao = 0;
};

// The read guard: a run of many reads (a file checked title by title)
// inside one read transaction, so the database's shared lock is taken once
// instead of once for every statement, and the reads see one state of the
// database. The outermost guard begins with BEGIN (deferred: nothing is
// locked until the first read) and its end lets the lock go; inside any
// open transaction (a write guard's or another read guard's) it joins and
// does nothing. A write guard cannot begin while a read guard holds the
// transaction (its lock would have to be raised, and two such readers wait
// on each other): it raises OperacaoInvalida.
//
//   fx::TransacaoLeitura leitura;          // BEGIN
//   for (...) { existe.vincular({...}); ... existe.encerrar(); leitura.ceder(); }
//                                          // COMMIT when it ends (nothing was written)
class TransacaoLeitura {
public:
    explicit TransacaoLeitura(Conexao &conexao);
    TransacaoLeitura(); // on gCnnBanco
    ~TransacaoLeitura();
    TransacaoLeitura(const TransacaoLeitura &) = delete;
    TransacaoLeitura &operator=(const TransacaoLeitura &) = delete;

    // For long runs: every `passos` calls, lets the lock go and takes it
    // again, so that other programs' writers are not kept waiting past
    // their lock wait. Every statement of the run must be reset (encerrar)
    // before. Nothing when the guard joined another transaction.
    void ceder(int passos = 2048);
    // True when this guard began the transaction (false when it joined one).
    bool externa() const { return m_externa; }

private:
    void terminar() noexcept;

    Conexao &m_conexao;
    bool m_externa = false;
    quint64 m_geracao = 0;
    int m_passos = 0;
};

// The one connection of the run: opened at login, closed and reopened around
// backup, restore and compaction, closed at exit.
extern Conexao gCnnBanco;
// The second connection, open only while a backup is being restored: it reads
// the backup file while gCnnBanco writes the live database.
extern Conexao gCnnBackup;

} // namespace fx
