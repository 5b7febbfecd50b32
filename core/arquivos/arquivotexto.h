#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>

class QFile;
class QSaveFile;

namespace fx::ArquivoTexto {

// Text files of the program: Windows-1252, lines ending in CR LF, no byte
// order mark. Reading also takes lines ending in a lone LF and a last line
// without an end. Failures are fx::Erro: 75 (path or file cannot be reached),
// 70 (permission denied) and 61 (disk full).

// What to do with a character the code page cannot carry, and with a CR or
// LF inside a line.
enum class Caracteres {
    Recusar,      // fx::Erro(Cp1252::CaractereRecusado) before the line is written
    Interrogacao, // "?" in its place, CR and LF as blanks (for the log)
};

enum class Modo {
    Substituir,  // a new file; an old one is replaced only when concluir() succeeds
    Acrescentar, // lines added at the end, the file created when missing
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
    // place; an appending one keeps what it already wrote.
    ~Gravador();
    Gravador(const Gravador &) = delete;
    Gravador &operator=(const Gravador &) = delete;

    void escreverLinha(QStringView linha);
    // Bytes as they are, no line end added.
    void escreverBytes(QByteArrayView bytes);
    void concluir();

private:
    QString m_caminho;
    Caracteres m_caracteres;
    std::unique_ptr<QFile> m_anexo;
    std::unique_ptr<QSaveFile> m_novo;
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
