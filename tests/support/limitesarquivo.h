#pragma once

// A disk that refuses what a test writes, by a file-size limit
// (RLIMIT_FSIZE, with SIGXFSZ ignored, so that a write past it fails with
// EFBIG as a write to a full disk fails, instead of ending the process).
//
// noFilho runs the work in a child process, under the limit and, when the
// tests run as the superuser (who writes into any folder), under an
// ordinary account; what the work raised comes back:
//
//   const auto r = fx::teste::noFilho({.tamanhoMaximo = 1024}, [] { gravarAlgo(); });
//   ASSERT_TRUE(r.terminou) << r.falha.toStdString();
//   EXPECT_EQ(r.numero, fx::Erro::DiscoCheio);
//
// LimiteDeTamanho puts the limit on the test process itself for a scope,
// for a screen driven there: keep the scope to the one command.

#include "core/erro.h"

#include <QByteArray>
#include <QString>

#include <csignal>
#include <exception>
#include <optional>
#include <sys/resource.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fx::teste {

struct LimitesDoFilho {
    // Bytes a file may reach; none by default.
    rlim_t tamanhoMaximo = RLIM_INFINITY;
    // The superuser's child runs as "nobody" (uid and gid 65534).
    bool usuarioComum = false;
};

struct ResultadoDoFilho {
    bool terminou = false;     // the child ran the work and reported
    bool lancou = false;       // the work raised something
    std::optional<int> numero; // the number, when it was an fx::Erro
    QString texto;             // the text of what it raised
    QString falha;             // why the child did not report, for the test's message
};

class LimiteDeTamanho {
public:
    explicit LimiteDeTamanho(rlim_t bytes)
    {
        ::getrlimit(RLIMIT_FSIZE, &m_anterior);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        // Only the soft limit: the hard one stays, so the old one can come back.
        rlimit novo = m_anterior;
        novo.rlim_cur = bytes;
        m_posto = ::setrlimit(RLIMIT_FSIZE, &novo) == 0;
    }
    ~LimiteDeTamanho()
    {
        ::setrlimit(RLIMIT_FSIZE, &m_anterior);
        std::signal(SIGXFSZ, m_sinal);
    }
    LimiteDeTamanho(const LimiteDeTamanho &) = delete;
    LimiteDeTamanho &operator=(const LimiteDeTamanho &) = delete;
    // Whether the system took the limit.
    bool posto() const { return m_posto; }

private:
    rlimit m_anterior{};
    void (*m_sinal)(int) = SIG_DFL;
    bool m_posto = false;
};

template <class Trabalho>
ResultadoDoFilho noFilho(const LimitesDoFilho &limites, Trabalho &&trabalho)
{
    ResultadoDoFilho r;
    int canal[2];
    if (::pipe(canal) != 0) {
        r.falha = QStringLiteral("pipe");
        return r;
    }
    const pid_t filho = ::fork();
    if (filho < 0) {
        ::close(canal[0]);
        ::close(canal[1]);
        r.falha = QStringLiteral("fork");
        return r;
    }
    if (filho == 0) {
        ::close(canal[0]);
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit limite{limites.tamanhoMaximo, limites.tamanhoMaximo};
        if (limites.tamanhoMaximo != RLIM_INFINITY && ::setrlimit(RLIMIT_FSIZE, &limite) != 0)
            ::_exit(3);
        if (limites.usuarioComum && ::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0))
            ::_exit(4);
        // "N<number>\n<text>" for an fx::Erro, "X\n<text>" for another
        // failure, "OK" when the work ended well.
        QByteArray relato;
        try {
            trabalho();
            relato = "OK";
        } catch (const Erro &e) {
            relato = "N" + QByteArray::number(e.numero()) + "\n" + e.descricao().toUtf8();
        } catch (const std::exception &e) {
            relato = QByteArray("X\n") + e.what();
        }
        const char *dados = relato.constData();
        qsizetype falta = relato.size();
        while (falta > 0) {
            const ssize_t n = ::write(canal[1], dados, size_t(falta));
            if (n <= 0)
                ::_exit(5);
            dados += n;
            falta -= n;
        }
        ::_exit(0);
    }
    ::close(canal[1]);
    QByteArray lido;
    char bloco[512];
    for (ssize_t n; (n = ::read(canal[0], bloco, sizeof bloco)) > 0;)
        lido.append(bloco, qsizetype(n));
    ::close(canal[0]);
    int estado = 0;
    if (::waitpid(filho, &estado, 0) != filho || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        r.falha = QStringLiteral("o processo filho não terminou bem (estado %1)").arg(estado);
        return r;
    }
    r.terminou = true;
    if (lido == "OK")
        return r;
    r.lancou = true;
    const qsizetype fim = lido.indexOf('\n');
    if (lido.startsWith('N') && fim > 1)
        r.numero = lido.mid(1, fim - 1).toInt();
    else if (!lido.startsWith('X'))
        r.falha = QStringLiteral("relato ilegível: ") + QString::fromUtf8(lido);
    r.texto = QString::fromUtf8(lido.mid(fim + 1));
    return r;
}

} // namespace fx::teste
