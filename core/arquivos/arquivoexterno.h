#pragma once

// A file that comes from outside the program (a table of the bank, a return
// file, a remittance file read back, the previous version's dBase table) is
// opened here and nowhere else; so are the program's own files in the data
// folder, through the text files' readers (arquivotexto.h).
//
// The path is opened without waiting (a FIFO without a writer would hold
// the open for ever) and then judged by what was opened, not by the path:
// a link counts as the file it leads to (unless the caller refuses links),
// and nothing can take the path's place between the check and the reading.
// Only a regular file is read; a folder, a device (/dev/zero never ends), a
// FIFO or a socket is refused.
// The reading has a bound that the caller gives: a file larger than it, or
// one that grows past it while it is read, is refused.
//
// Every refusal is an fx::Erro whose text names the file and says why, in
// Portuguese ("Não foi possível abrir o arquivo <path>.\n\n<cause>"): a
// failed system call gives its number and sentence from errossistema.h, and
// is a FalhaDoSistema that keeps its errno; a path that is no regular file,
// or a file past its bound, ErroArquivoRecusado.
//
//   ArquivoExterno arquivo(caminho, LimiteBytes);
//   char bloco[65536];
//   while (const qint64 n = arquivo.ler(bloco, sizeof bloco)) ...

#include "core/arquivos/descritores.h"
#include "core/erro.h"

#include <QByteArray>
#include <QString>

#include <sys/types.h>

namespace fx::arquivos {

// The number of the fx::Erro that refuses a file for what it is (not a
// regular file, too large) rather than for a failed system call.
inline constexpr int ErroArquivoRecusado = 321;

// What a symbolic link in the path's place is: the file it leads to, or a
// refusal (ELOOP), for a file that must be the entry of its name, as the
// program's own files in the data folder.
enum class Atalho { Seguir, Recusar };

// The refusal of a failed system call (the opening or a reading): it keeps
// the errno, for a caller that tells the failure in its own words.
class FalhaDoSistema : public Erro {
public:
    FalhaDoSistema(int erroSistema, const QString &descricao);
    int erroSistema() const noexcept { return m_erroSistema; }

private:
    int m_erroSistema;
};

class ArquivoExterno {
public:
    // Opens and judges the file; `limiteBytes` is the most it may hold.
    ArquivoExterno(const QString &caminho, qint64 limiteBytes, Atalho atalho = Atalho::Seguir);
    ArquivoExterno(const ArquivoExterno &) = delete;
    ArquivoExterno &operator=(const ArquivoExterno &) = delete;

    const QString &caminho() const { return m_caminho; }
    // The file's size when it was opened.
    qint64 tamanho() const { return m_tamanho; }
    qint64 limite() const { return m_limite; }

    // Up to `maximo` bytes from where the last reading stopped; 0 at the end
    // of the file. Raises fx::Erro when the reading fails or the file passes
    // its bound.
    qint64 ler(char *destino, qint64 maximo);
    // Up to `maximo` bytes at `posicao`, without moving the reading.
    qint64 lerEm(qint64 posicao, char *destino, qint64 maximo);
    // The rest of the file.
    QByteArray lerTudo();

    // The open descriptor, for a reader that takes the file over (it must
    // make its own copy: this one is closed with the object).
    int descritor() const { return m_fd.fd(); }

private:
    [[noreturn]] void falhaLeitura(int erro) const;
    [[noreturn]] void grandeDemais() const;

    QString m_caminho;
    qint64 m_limite = 0;
    qint64 m_tamanho = 0;
    qint64 m_lidos = 0;
    Descritor m_fd;
};

// The whole file, read through ArquivoExterno.
QByteArray lerArquivoExterno(const QString &caminho, qint64 limiteBytes);

// Why a path whose type (st_mode) is not a regular file is refused, in
// Portuguese: a folder, a FIFO, a device, a socket.
QString causaNaoComum(mode_t modo);

// A count as the messages write it, the thousands marked by points
// ("67.108.864").
QString numeroAgrupado(qint64 numero);

} // namespace fx::arquivos
