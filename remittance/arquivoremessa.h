#pragma once

// The remittance file on the disk: written under a locked temporary name
// beside the chosen one and given that name after the run's commit, and the
// recovery of the files a killed run left under their temporary names
// (gravadas.h records which). The records it carries are registros400.h's.

#include "core/arquivos/temporarios.h"
#include "remittance/registros400.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <memory>
#include <optional>

namespace fx::remittance {

class SomaRemessa;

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
// It is the sink of the record writers (registros400.h): the records are
// encoded into a buffer, and each full block of about 1 MiB goes to the disk,
// and into the file's digest (resumo), at once, on the thread that writes the
// record that fills it (in a run, the worker of the run's queue, fila.h).
// A block that cannot be written fails that record's write. One thread at a
// time writes into the file.
class ArquivoRemessa400 : public SaidaRegistros {
public:
    explicit ArquivoRemessa400(const QString &caminho, const QByteArray &marca = QByteArray());
    ~ArquivoRemessa400() override;
    ArquivoRemessa400(const ArquivoRemessa400 &) = delete;
    ArquivoRemessa400 &operator=(const ArquivoRemessa400 &) = delete;

    qint64 sequencia() const override { return m_sequencia; }
    void gravar(Registro400 &registro) override;
    // Writes a line as it stands (the branch workstation's test text).
    void gravarLinhaLivre(const QString &linha);
    // Writes what is still buffered and syncs the whole temporary file, and
    // its entry in the folder, to the disk; fx::Erro on failure. Nothing more
    // can be written after it. A write that fails, here or at a block, is
    // told with the folder and as a remittance not generated: it comes
    // before the commit.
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
    void escrever(const QString &linha);
    void esvaziarBuffer();
    [[noreturn]] void falhaGravacao(int erro) const;

    QString m_caminho;
    QByteArray m_temporario;
    QByteArray m_mantido;
    int m_fd = -1;
    QByteArray m_buffer;
    // The digest of the blocks written.
    std::unique_ptr<SomaRemessa> m_soma;
    QString m_resumo;
    qint64 m_sequencia = 1;
    bool m_noDisco = false;
};

} // namespace fx::remittance
