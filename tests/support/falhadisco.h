#pragma once

// The disk made to fail under the database, as a worn disk, a full one or a
// network folder that goes away fails it: while a FalhaDeDisco lives, every
// connection opened afterwards reaches its files through a layer that
// passes each read, write and sync to the real file and fails the chosen
// one with the engine's own error codes.
//
//   fx::teste::FalhaDeDisco falha(amb.caminhoBanco(), FalhaDeDisco::Operacao::Escrita, 3);
//   fx::gCnnBanco.abrir();            // connections opened before do not see it
//   ... the command meets the failure at the database file's third write ...
//
// Counting without failing (a position of 0) tells how many operations a
// command makes, so that a test can then fail it at each of them. Files are
// named by their full path; a journal or temporary file beside the database
// has its own path ("…-journal"). A name with '*' or '?' is a pattern, for a
// file whose name is made at random ("…/copia.parcial-??????"), or for every
// file of a folder ("…/data/*").
//
// An opening fails where the engine's file layer opens its files, its
// "open" system call, which the layer replaces for every connection, open
// or not. As on a real disk, the engine then tries the file again
// read-only: a file that exists opens so (and cannot be written), one being
// made fails as a file that does not exist. The program's own look at a
// folder through that system call (core/dados/erros.h) meets the same
// failure.

#include <QString>

#include <atomic>
#include <set>

namespace fx::teste {

class FalhaDeDisco {
public:
    enum class Operacao {
        Leitura,    // a read comes back as an I/O error
        Escrita,    // a write comes back as an I/O error
        DiscoCheio, // a write comes back as a full disk
        Sincronia,  // a sync comes back as an I/O error
        // Opening the file for writing (or making it) fails as a disk that
        // fails (EIO), as a full one (ENOSPC), as a folder whose modes
        // forbid writing (EACCES: a superuser's test cannot meet it by the
        // modes themselves), or as a disk mounted read-only (EROFS).
        Abertura,
        AberturaDiscoCheio,
        AberturaSemPermissao,
        AberturaSomenteLeitura,
    };

    // Fails the `posicao`-th operation of that kind on the file `arquivo`
    // (1 the first) and, when `persistente`, every one after it too, as a
    // disk that stays broken; 0 fails nothing and only counts.
    FalhaDeDisco(const QString &arquivo, Operacao operacao, long long posicao, bool persistente = true);
    ~FalhaDeDisco();
    FalhaDeDisco(const FalhaDeDisco &) = delete;
    FalhaDeDisco &operator=(const FalhaDeDisco &) = delete;

    // Operations of the chosen kind seen on the file so far, failed or not.
    long long vistas() const;
    // Whether the failure has come.
    bool falhou() const;
    // The disk mended: later operations pass (a retry after the fault).
    void consertar();

    struct Estado; // what the file layer reads

private:
    Estado *m_estado;
};

// The failures every command that writes the database meets in the tests: a
// write, a full disk, a sync and a read of the database, and a write, a full
// disk and a sync of its journal, each with the text the user reads (in
// Portuguese only: the engine's own text goes to the log).
struct CasoDeDisco {
    const char *nome;
    const char *sufixo; // "" the database, "-journal" its journal
    FalhaDeDisco::Operacao operacao;
    const char *texto;
};

inline const CasoDeDisco CasosDeDisco[] = {
    {"escrita no banco", "", FalhaDeDisco::Operacao::Escrita, "Erro de leitura ou gravação no disco."},
    {"disco cheio no banco", "", FalhaDeDisco::Operacao::DiscoCheio,
     "Não há espaço livre no disco para gravar o banco de dados."},
    {"sincronia do banco", "", FalhaDeDisco::Operacao::Sincronia, "Erro de leitura ou gravação no disco."},
    {"leitura do banco", "", FalhaDeDisco::Operacao::Leitura, "Erro de leitura ou gravação no disco."},
    {"escrita no diario", "-journal", FalhaDeDisco::Operacao::Escrita, "Erro de leitura ou gravação no disco."},
    {"disco cheio no diario", "-journal", FalhaDeDisco::Operacao::DiscoCheio,
     "Não há espaço livre no disco para gravar o banco de dados."},
    {"sincronia do diario", "-journal", FalhaDeDisco::Operacao::Sincronia, "Erro de leitura ou gravação no disco."},
};

// Where a command of `total` operations is failed: the first, a middle and
// the last.
inline std::set<long long> pontosDeFalha(long long total) { return {1, (total + 1) / 2, total}; }

// Puts the database file `banco` back as the copy `copia` holds it, after
// closing gCnnBanco and removing a journal a failed command left beside it,
// so that each failure of a command is met on the same file. False when the
// copy could not be made.
bool reporBanco(const QString &banco, const QString &copia);

} // namespace fx::teste
