#pragma once

// The remittance file on the disk: written under a locked temporary name
// beside the chosen one and given that name after the run's commit, and the
// recovery of the files a killed run left under their temporary names
// (gravadas.h records which). The records it carries are registros400.h's.

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

namespace fx::remittance {

class Registro400;

// The file a name leads to (never through a link): its device and inode.
struct IdentidadeArquivo {
    quint64 dispositivo = 0;
    quint64 inode = 0;
    friend bool operator==(const IdentidadeArquivo &, const IdentidadeArquivo &) = default;
};

// What the database keeps of a remittance file to know it again under its
// name: "sha256:", its size, ":" and the SHA-256 of its whole content in
// hexadecimal. The writer computes it from the bytes as it writes them, so
// that a run of a hundred thousand titles never reads its file back; only a
// recovery, which runs rarely, reads a file whole to compare. A row of an
// earlier version holds 64 hexadecimal digits alone (the SHA-256 of the
// size and of the first and last 64 KiB, or of the whole content), and its
// file is compared the way that version made it.
QString resumoArquivoRemessa(const QByteArray &conteudo);

// The regular file under `caminho` now; nullopt when the name holds none.
std::optional<IdentidadeArquivo> identidadeDoArquivo(const QString &caminho);

// The remittance file being written: the records go to a temporary file
// beside the chosen one (its name, a dot, the mark of the run's workstation
// and database (gravadas.h marcaDasRemessas), a dot, six random letters or digits and
// ".gravando"; without a mark, its name, a dot and the rest), locked for as long as the file is being written, which is
// written whole and synced to the disk by `gravarNoDisco`, before the
// database commits what it carries, and takes the chosen name only on
// `nomear`, after the commit. A run that fails leaves nothing behind. A
// process killed after the commit leaves the whole file under its temporary
// name; the run records that name in its transaction (gravadas.h), so that
// the next run in the folder, or the program's start, gives the file its
// name instead of removing it (tratarSobras). The file gets mode 0660
// whatever the umask, like the database. Every failure names its cause in
// Portuguese.
//
// Each full block of about 1 MiB goes to the disk, and into the file's digest
// (resumo), on a thread of its own while the next block is filled; a failure
// there is raised by the next write or by `gravarNoDisco`.
class ArquivoRemessa400 {
public:
    explicit ArquivoRemessa400(const QString &caminho, const QByteArray &marca = QByteArray());
    ~ArquivoRemessa400();
    ArquivoRemessa400(const ArquivoRemessa400 &) = delete;
    ArquivoRemessa400 &operator=(const ArquivoRemessa400 &) = delete;

    // The next record's sequence number (1 for the first).
    qint64 sequencia() const { return m_sequencia; }
    // Puts the sequence number into the record, writes it and advances the
    // number. A record that is not 400 columns long, or a character the
    // bank's code page cannot carry, is refused with fx::Erro.
    void gravar(Registro400 &registro);
    // Writes a line as it stands (the branch workstation's test text).
    void gravarLinhaLivre(const QString &linha);
    // Runs `tarefa`, which writes records into this file, on a thread of the
    // file's own, after every task handed over before it, while the run goes
    // on reading the next rows. Until aguardarFila has returned nothing else
    // writes into the file, nor reads its sequence. A task's failure is
    // raised by a later emFila or by aguardarFila, and no task after it
    // runs.
    void emFila(std::function<void(ArquivoRemessa400 &)> tarefa);
    // Waits until every task handed over has run; raises the first failure
    // among them.
    void aguardarFila();
    // Waits for the tasks (aguardarFila), writes what is still buffered and
    // syncs the whole temporary file, and its entry in the folder, to the
    // disk; fx::Erro on failure. Nothing more can be written after it.
    void gravarNoDisco();
    // Moves the synced temporary file onto the chosen name
    // (core/arquivos/nomeacao.h); fx::Erro on failure. The name is taken
    // only while no file holds it, or while it holds `substituivel`, the
    // file the user agreed to replace (that one is replaced): another run's
    // file, or one a recovery named meanwhile, is never replaced, nor is a
    // file where the folder has no step that replaces without that risk. A
    // file that cannot take its name is kept whole under its temporary name
    // (mantido), no longer locked. When that name no longer leads to the
    // file written (something was put in its place), nothing takes the
    // chosen name, nothing is removed and nothing is told kept. Runs
    // replacing the same agreed file at once may move one another's files:
    // success is told only while the chosen name leads to the file written,
    // and mantido is then the name that does (the chosen name itself, when
    // another file could not get it back; another run's temporary name), or
    // empty when none does.
    void nomear(const std::optional<IdentidadeArquivo> &substituivel = std::nullopt);
    // Brings the new name to the disk (a sync of the folder): the errno of
    // the failure, or 0. The file has its name either way.
    [[nodiscard]] int confirmarNome() const;
    // Both: fx::Erro when the file could not take its name or the folder
    // could not be synced.
    void concluir(const std::optional<IdentidadeArquivo> &substituivel = std::nullopt);
    // The temporary file's path while the file is being written.
    QString temporario() const;
    // The file's resumoArquivoRemessa, once gravarNoDisco has run.
    QString resumo() const;
    // Where the file stayed when it could not take its name, a name that
    // led to it when nomear looked; empty otherwise.
    QString mantido() const;

private:
    struct Escrita;

    void escrever(const QString &linha);
    void esvaziarBuffer();
    void aguardarBloco();
    void entregarLote();
    void executarFila();
    [[noreturn]] void falhaGravacao(int erro) const;

    QString m_caminho;
    QByteArray m_temporario;
    QByteArray m_mantido;
    int m_fd = -1;
    QByteArray m_buffer;
    std::unique_ptr<Escrita> m_escrita;
    QString m_resumo;
    qint64 m_sequencia = 1;
    bool m_noDisco = false;
};

// What became of a file left whole under its temporary name by a run that
// recorded it.
enum class DestinoGravado {
    Nomeado,      // it took its chosen name now
    JaNomeado,    // no longer there, and it is the file under the chosen name
    NomeOcupado,  // another file has the chosen name: it stays where it is
    EmUso,        // a run holds it: left alone
    Perdido,      // neither it nor a file under the chosen name is there
    Falha,        // it could not be looked at or named (erro says why)
    NomeDeOutro,  // no longer there, and the file under the chosen name is another
    Alterado,     // the file under the temporary name is no longer what its
                  // run wrote (changed, cut, swapped, or another name leads to
                  // it): it stays where it is, without its name
    NomeVazio,    // an empty file has the chosen name (the claim of a naming
                  // killed midway, most likely): it stays where it is
    NaoConferido, // no longer there, and the file under the chosen name could
                  // not be read to know whether it is that file (erro says why)
};

struct Nomeacao {
    DestinoGravado destino = DestinoGravado::Falha;
    // The errno of a failure; with Nomeado, of the folder's sync that did
    // not confirm the new name (0 when it did).
    int erro = 0;
};

// Gives the recorded file `temporario` of the folder its chosen name `nome`,
// never replacing a file already there (by the writer's own steps,
// core/arquivos/nomeacao.h), and syncs the folder. A file a run holds locked is
// left alone. The file under the temporary name takes the name only while it
// is what its run wrote: its resumoArquivoRemessa is `resumo`
// (ArquivoRemessa400::resumo), read through the descriptor that holds it, and
// no name but those two leads to it (a hard link to a file elsewhere would
// let that file change what the bank receives); otherwise Alterado. Where the
// temporary name is gone, the file under the chosen name is that file
// (JaNomeado) only when it has that digest. An empty `resumo` (a row of an
// earlier version) takes any regular file for it. Never fails: the outcome
// says what happened.
Nomeacao nomearArquivoGravado(const QString &pasta, const QString &temporario, const QString &nome,
                              const QString &resumo = QString());

// What the database recorded of a temporary file: the name chosen for it and
// its digest (empty in earlier versions' rows).
struct RegistroGravado {
    QString nome;
    QString resumo;
};

// A temporary file of the folder that the database recorded, as tratarSobras
// found it.
struct SobraGravada {
    QString temporario;
    QString nome;
    Nomeacao nomeacao;
};

// The leftovers of the writer in the folder: only regular files of the
// writer's name form with the database's `marca` (another database's files,
// and a user's, are never looked at), never through a link, and only those
// no run holds (each is held locked while it is looked at; a file whose lock
// cannot be asked for is left alone). A temporary file for which `gravado`
// (asked while the file is held) gives the row of its run is named as
// nomearArquivoGravado does (only while it is what that run wrote) and
// listed; one it gives nothing for was left by a run killed before its
// commit, and is removed when it holds what the writer writes (nothing yet,
// or the beginning of a remittance file or of the branch workstation's test
// text). A file an earlier version left before it was locked
// ("<name>.XXXXXX.novo", with no mark) is removed only with that content
// too. An empty `marca` (a database that has made none yet) sweeps only
// those. Only `gravado` may raise.
QList<SobraGravada> tratarSobras(const QString &pasta, const QByteArray &marca,
                                 const std::function<std::optional<RegistroGravado>(const QString &temporario)> &gravado);

} // namespace fx::remittance
