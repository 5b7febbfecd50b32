#pragma once

// A run of many reads (every title of a print job) inside one read
// transaction: the database's shared lock is taken once instead of once for
// every statement, and the reads see one state of the database.
//
//   {
//       fx::LeituraEmTransacao leitura;   // BEGIN (deferred: nothing locked until the first read)
//       for (...) { ... reads ... }
//   }                                     // COMMIT (nothing was written)
//
// Inside a transaction already open on the connection (a write guard's or
// another read guard's) it joins and does nothing. A write guard cannot
// begin while a read guard holds the transaction: its BEGIN IMMEDIATE is
// refused with fx::Erro. Nothing is locked when the connection is closed;
// the reads then fail on their own.

namespace fx {

class Conexao;

class LeituraEmTransacao {
public:
    explicit LeituraEmTransacao(Conexao &conexao);
    LeituraEmTransacao(); // on gCnnBanco
    ~LeituraEmTransacao();
    LeituraEmTransacao(const LeituraEmTransacao &) = delete;
    LeituraEmTransacao &operator=(const LeituraEmTransacao &) = delete;

    // True when this guard began the transaction (false when it joined one).
    bool propria() const { return m_propria; }

private:
    Conexao &m_conexao;
    bool m_propria = false;
};

} // namespace fx
