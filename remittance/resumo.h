#pragma once

// The digest by which a remittance file is known again: "sha256:", its size,
// ":" and the SHA-256 of its whole content in hexadecimal. The writer takes
// it from the bytes as it writes them (SomaRemessa), so that a run of a
// hundred thousand titles never reads its file back; only a recovery, which
// runs rarely, reads a file whole to compare. A row of an earlier version
// holds 64 hexadecimal digits alone (the SHA-256 of the size and of the
// first and last 64 KiB, or of the whole content), and its file is compared
// the way that version made it.

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

#include <openssl/types.h>

namespace fx::remittance {

// The digest of what is handed to it, block by block, by OpenSSL's SHA-256,
// which takes the processor's SHA instructions where it has them: the
// writer's thread hashes every byte of a file of a hundred thousand titles
// (160 MB), several times over with a portable implementation. A failure of
// the library is an fx::Erro.
class SomaRemessa {
public:
    SomaRemessa();
    void somar(QByteArrayView bytes);
    // The digest's text; nothing more can be added after it.
    QString texto();

private:
    struct Liberar {
        void operator()(EVP_MD_CTX *contexto) const;
    };
    std::unique_ptr<EVP_MD_CTX, Liberar> m_estado;
    qint64 m_tamanho = 0;
};

// The digest of a whole content.
QString resumoArquivoRemessa(const QByteArray &conteudo);

// Reads up to n bytes of a file at a position, as pread reads them (0 past
// the end).
using LeitorEm = std::function<qint64(qint64 posicao, char *destino, qint64 n)>;

// Whether a file of `tamanho` bytes read through `lerEm` has the digest
// `resumo`, of this version's form or of an earlier one's. A digest of this
// version's form that records another size is no match, and nothing is
// read. A file that ends before its size changed while it was read: not the
// file recorded.
bool conferirResumo(qint64 tamanho, const QString &resumo, const LeitorEm &lerEm);

// The size a digest of this version's form records; nullopt for another
// form.
std::optional<qint64> tamanhoDoResumo(const QString &resumo);

// The digest of this version's form of a file of `tamanho` bytes read
// through `lerEm`, read whole; nullopt when the file ends before its size.
std::optional<QString> resumoDoConteudo(qint64 tamanho, const LeitorEm &lerEm);

// Which of `resumos`, of this version's form or of an earlier one's, a file
// of `tamanho` bytes read through `lerEm` has: the place of the first that
// matches; nullopt when none does, or when the file ends before its size.
// The file is read once at most, whatever the number of digests, and not at
// all when none of this version's form records its size and none is of an
// earlier form.
std::optional<qsizetype> resumoQueOArquivoTem(qint64 tamanho, const QStringList &resumos, const LeitorEm &lerEm);

// The largest a remittance file can be: its most records.
qint64 tamanhoMaximoRemessa();

} // namespace fx::remittance
