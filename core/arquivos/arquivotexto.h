#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class QFile;

namespace fx::ArquivoTexto {

// Text files of the program: Windows-1252, lines ending in CR LF, no byte
// order mark. Reading also takes lines ending in a lone LF and a last line
// without an end. Failures are fx::Erro with the number that suits the
// system's cause (fx::arquivos::numeroDoErroSistema: 75 path or file cannot
// be reached, 70 permission denied, 61 disk full or file past its size
// limit) and that cause told in Portuguese.
//
// A file the program writes gets mode 0660 (owner and group read and write),
// whatever the umask.

// What to do with a character the code page cannot carry, and with a CR or
// LF inside a line.
enum class Caracteres {
    Recusar,      // fx::Erro(Cp1252::CaractereRecusado) before the line is written
    Interrogacao, // "?" in its place, CR and LF as blanks (for the log)
};

enum class Modo {
    // A new file written beside the old one under a temporary name, every
    // write, the flush and the sync checked, and renamed over it only when
    // concluir() succeeds: any failure keeps the old file whole (or no file)
    // and leaves no temporary file. A folder that may not be written is
    // refused, naming it; the file is never rewritten in place.
    Substituir,
    // Lines added at the end, the file created when missing. A failed write
    // cuts the file back to what it held before, so no broken line stays.
    Acrescentar,
};

// Reads a file line by line, without the line ends.
class Leitor {
public:
    explicit Leitor(const QString &caminho);
    ~Leitor();
    Leitor(const Leitor &) = delete;
    Leitor &operator=(const Leitor &) = delete;

    // False at the end of the file.
    bool lerLinha(QString &linha);

    // Bytes read so far and the file's size, for progress bars.
    qint64 posicao() const;
    qint64 tamanho() const;

private:
    QString m_caminho;
    std::unique_ptr<QFile> m_arquivo;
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
    int m_fd = -1;
    QByteArray m_destino;       // the file replaced, its links followed
    QByteArray m_temporario;    // the new file until it is renamed
    QByteArray m_pendente;      // bytes not yet handed to the system
    qint64 m_tamanhoAntes = -1; // an appended regular file's size before the first write
    bool m_concluido = false;
};

QStringList lerLinhas(const QString &caminho);
void escreverLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres = Caracteres::Recusar);
void acrescentarLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres = Caracteres::Recusar);

// The whole file as bytes, and a file replaced by bytes (for the INI writer,
// which keeps every byte it does not change).
QByteArray lerBytes(const QString &caminho);
void gravarBytes(const QString &caminho, QByteArrayView bytes);

// Splits bytes into decoded lines by the reading rules above.
QStringList separarLinhas(QByteArrayView bytes);

} // namespace fx::ArquivoTexto
