#pragma once

// The remittance file on the disk: written under a locked temporary name
// beside the chosen one and given that name after the run's commit, and the
// recovery of the files a killed run left under their temporary names
// (gravadas.h records which). The records it carries are registros400.h's.

#include "core/arquivos/temporarios.h"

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

// The temporary file's name: the chosen name, a dot, the mark of the run's
// workstation and database and a dot, six random letters or digits and
// ".gravando". A file of that form that nobody holds locked is a leftover of
// a run of that workstation and database that was killed, or whose file
// could not take its name: the database tells which of them committed
// (gravadas.h). The mark keeps every other file, a user's, another
// database's or another workstation's, out of the sweep.
arquivos::FormaTemporario formaDoTemporario(const QByteArray &marca);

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
    // file where the folder has no step that replaces without that risk, or
    // where the folder's turn of namings cannot be had. A file that cannot
    // take its name is kept whole under its temporary name (mantido), no
    // longer locked. When that name no longer leads to the file written
    // (something was put in its place), nothing takes the chosen name,
    // nothing is removed and nothing is told kept. When another hand put a
    // file under the chosen name while it was being replaced and that file
    // could not get its name back, the file written keeps the name, which is
    // then mantido, and the failure tells where the other file stayed.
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
    // Where the file stayed when nomear failed, a name that leads to it;
    // empty otherwise.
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

} // namespace fx::remittance
