#pragma once

// The remittance file on the disk: written under a locked temporary name
// beside the chosen one and given that name after the run's commit. The
// records it carries are registros400.h's; what the database records of it,
// and the recovery of a file a killed run left, are gravadas.h's.

#include "core/arquivos/descritores.h"
#include "core/arquivos/nomeacao.h"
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

// The regular file under `caminho` now; nullopt when the name holds none.
std::optional<IdentidadeArquivo> identidadeDoArquivo(const QString &caminho);

// The remittance file being written: the records go to a temporary file
// beside the chosen one (its name, a dot, six random letters or digits and
// ".gravando"), locked for as long as the file is being written, which is
// written whole and synced to the disk by `gravarNoDisco`, before the
// database commits what it carries, and takes the chosen name only on
// `nomear`, after the commit. A run that fails before its commit removes
// it (abandonar, or this object's end) once its record is gone, unless it
// leaves it to the recovery that took that record (manter). The file gets
// mode 0660 whatever the umask, like the database. Every failure names its
// cause in Portuguese.
//
// It is the sink of the record writers (registros400.h): the records are
// encoded into a buffer, and each full block of about 1 MiB goes to the disk,
// and into the file's digest (resumo), at once, on the thread that writes the
// record that fills it (in a run, the worker of the run's queue, fila.h).
// A block that cannot be written fails that record's write. One thread at a
// time writes into the file.
class ArquivoRemessa400 : public SaidaRegistros {
public:
    explicit ArquivoRemessa400(const QString &caminho);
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
    // The file is still under its temporary name, and the run may commit
    // what it carries: fx::Erro, telling that the remittance was not
    // generated, when that name no longer leads to it (removed, or another
    // file put there).
    void conferirNoLugar() const;
    // Moves the synced temporary file onto the chosen name
    // (core/arquivos/nomeacao.h) and says what came of it; fx::Erro only
    // when the file could not be synced. The name is taken only while no
    // file holds it, or while it holds `substituivel`, the file the user
    // agreed to replace (that one is replaced): another run's file, or one a
    // recovery named meanwhile, is never replaced, nor is a file where the
    // folder has no step that replaces without that risk, or where the
    // folder's turn of namings cannot be had. A file another naming (a
    // recovery) gave its name already is named. Whatever the outcome, the
    // file is no longer this object's to remove: named, and locked until this
    // object goes; kept whole under its temporary name, unlocked
    // (NaoDevolvido: under the chosen name, another hand's file under the
    // temporary one); or, when neither name leads to it (Trocado), left where
    // it is, nothing named or removed.
    arquivos::ResultadoNome nomear(const std::optional<IdentidadeArquivo> &substituivel = std::nullopt);
    // Brings the new name to the disk (a sync of the folder): the errno of
    // the failure, or 0. The file has its name either way.
    [[nodiscard]] int confirmarNome() const;
    // The database has committed what the file carries, or a recovery took
    // its record: from now on the file is never removed by this object,
    // whatever fails before it takes its name (it stays whole under its
    // temporary name, recorded, for the next recovery to name, or for the
    // one that took it to remove).
    void manter() noexcept { m_mantido = true; }
    // The run failed before its commit, and its record is gone: the file is
    // removed, only while its temporary name still leads to it. Nothing when
    // it was kept or has been named.
    void abandonar() noexcept;
    // The temporary file's path while the file is being written (and until
    // nomear).
    QString temporario() const;
    // Where the file is now, as far as its writer knows: its temporary
    // path until it took its name, then the chosen one; empty when no name
    // is known to lead to it (Trocado), or once it went with this object.
    QString ondeEsta() const { return m_ondeEsta; }
    // Whether the file had no name left anywhere when its naming found
    // neither name leading to it: removed, not moved.
    bool apagado() const { return m_apagado; }
    // The file's resumoArquivoRemessa, once gravarNoDisco has run.
    QString resumo() const;

private:
    void escrever(const QString &linha);
    void esvaziarBuffer();
    [[noreturn]] void falhaGravacao(int erro) const;

    QString m_caminho;
    QByteArray m_temporario;
    arquivos::Descritor m_fd;
    QByteArray m_buffer;
    // The digest of the blocks written.
    std::unique_ptr<SomaRemessa> m_soma;
    QString m_resumo;
    qint64 m_sequencia = 1;
    bool m_noDisco = false;
    bool m_mantido = false;
    QString m_ondeEsta;
    bool m_apagado = false;
};

} // namespace fx::remittance
