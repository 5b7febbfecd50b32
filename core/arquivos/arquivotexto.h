#pragma once

#include "core/arquivos/descritores.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>

namespace fx::arquivos {
class ArquivoExterno;
}

namespace fx::ArquivoTexto {

// Text files of the program: Windows-1252, lines ending in CR LF, no byte
// order mark. Reading also takes lines ending in a lone LF and a last line
// without an end. Failures are fx::Erro with the number that suits the
// system's cause (fx::arquivos::numeroDoErroSistema: 75 path or file cannot
// be reached, 70 permission denied, 61 disk full or file past its size
// limit) and that cause told in Portuguese.
//
// The files are the program's own, in a folder that the group shares: each
// is the entry of its name there, and a symbolic link in its place is never
// followed, to read or to write (ELOOP, "O caminho passa por um atalho (link
// simbólico) não aceito."), so that nobody can have another file read into
// ours or written over. They are read as a file from outside is
// (arquivoexterno.h): opened without waiting, regular files only (a FIFO or
// a device in the place of one is refused at once, naming it), within a
// bound.
//
// A file the program makes gets mode 0660 (owner and group read and write),
// whatever the umask, and so does every file it replaces, which is a new
// one each time; a log it adds lines to keeps the mode it had.

// The bound of the program's settings files (fxconfig.INI, fxopcoes.ini,
// cor.ini, modelo.fxt): they hold a few kilobytes (the model, the largest,
// under ten with all its messages and instructions); a mebibyte leaves room
// for comments and hand edits and still refuses a runaway file at once.
inline constexpr qint64 LimiteArquivoPrograma = 1024 * 1024;

// What to do with a character the code page cannot carry, and with a CR or
// LF inside a line.
enum class Caracteres {
    Recusar,      // fx::Erro(Cp1252::CaractereRecusado) before the line is written
    Interrogacao, // "?" in its place, CR and LF as blanks (for the log)
};

enum class Modo {
    // A new file written beside the old one under a temporary name
    // ("<name>.XXXXXX.gravando"), every write, the flush and the sync checked, and
    // renamed over it only when concluir() succeeds: any failure keeps the
    // old file whole (or no file) and leaves no temporary file. A folder
    // that may not be written is refused, naming it; the file is never
    // rewritten in place. A link, FIFO or device in the file's place is
    // refused, and stays as it was. The temporary file is locked while it
    // is written (temporarios.h); one that a writer killed before its
    // rename left behind, which nobody holds locked, is removed by the next
    // write of the same file.
    Substituir,
    // Lines added at the end, the file created when missing. A failed write
    // cuts the file back to what it held before, so no broken line stays.
    // Only a regular file takes lines (a FIFO or a device is refused
    // without waiting), and only one whose one name is this one: a file
    // with other names (a hard link to a file elsewhere) is left as it is,
    // and a new file takes the entry of that name, as Substituir makes it.
    Acrescentar,
};

// Reads a file line by line, without the line ends; a file larger than
// `limite` is refused.
class Leitor {
public:
    explicit Leitor(const QString &caminho, qint64 limite = LimiteArquivoPrograma);
    ~Leitor();
    Leitor(const Leitor &) = delete;
    Leitor &operator=(const Leitor &) = delete;

    // False at the end of the file.
    bool lerLinha(QString &linha);

    // Bytes read so far and the file's size, for progress bars.
    qint64 posicao() const;
    qint64 tamanho() const;

private:
    std::unique_ptr<arquivos::ArquivoExterno> m_arquivo;
    QByteArray m_bloco;     // bytes read and not yet given as lines
    qsizetype m_inicio = 0; // where the next line starts in m_bloco
    qint64 m_posicao = 0;
    bool m_fim = false;
};

// Writes a file line by line, each followed by CR LF.
class Gravador {
public:
    Gravador(const QString &caminho, Modo modo, Caracteres caracteres = Caracteres::Recusar);
    // Without concluir(), a replacing writer leaves the old file (or none) in
    // place and removes its temporary file; an appending one keeps what it
    // already wrote.
    ~Gravador();
    Gravador(const Gravador &) = delete;
    Gravador &operator=(const Gravador &) = delete;

    void escreverLinha(QStringView linha);
    // Bytes as they are, no line end added.
    void escreverBytes(QByteArrayView bytes);
    void concluir();

private:
    void gravarPendente();
    [[noreturn]] void falhar(int erro);
    void descartar() noexcept;

    QString m_caminho;
    Modo m_modo;
    Caracteres m_caracteres;
    arquivos::Descritor m_fd;
    QByteArray m_destino;       // the file replaced, as an absolute path
    QByteArray m_temporario;    // the new file until it is renamed
    QByteArray m_pendente;      // bytes not yet handed to the system
    qint64 m_tamanhoAntes = -1; // an appended regular file's size before the first write
    bool m_concluido = false;
};

QStringList lerLinhas(const QString &caminho, qint64 limite = LimiteArquivoPrograma);
void escreverLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres = Caracteres::Recusar);
void acrescentarLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres = Caracteres::Recusar);

// The whole file as bytes, and a file replaced by bytes (for the INI writer,
// which keeps every byte it does not change).
QByteArray lerBytes(const QString &caminho, qint64 limite = LimiteArquivoPrograma);
// The same, where a missing file is no failure: nothing when there is no
// entry of that name, or a folder (which the readers of the settings have
// always taken for no file). One that is there and cannot be read (a link,
// a FIFO, a device, past the bound, without permission) still raises
// fx::Erro.
std::optional<QByteArray> lerBytesSeExistir(const QString &caminho, qint64 limite = LimiteArquivoPrograma);
void gravarBytes(const QString &caminho, QByteArrayView bytes);

// Splits bytes into decoded lines by the reading rules above.
QStringList separarLinhas(QByteArrayView bytes);

} // namespace fx::ArquivoTexto
