#include "remittance/resumo.h"

#include "bankfiles/layout400.h"
#include "remittance/registros400.h"

#include <QCryptographicHash>

#include <algorithm>

namespace fx::remittance {

namespace {

// The form of the digest a run records. Earlier versions recorded 64
// hexadecimal digits alone (temResumoAnterior).
const QLatin1String FormaDoResumo("sha256:");

// Hands the `tamanho` bytes of a file read through `lerEm` (up to n bytes at
// a position, as pread reads them; 0 past the end) to `bloco`, block by
// block from the start. False when the file ends before its size: it changed
// while it was read.
bool percorrer(qint64 tamanho, const LeitorEm &lerEm, const std::function<void(qint64 posicao, QByteArrayView bytes)> &bloco)
{
    constexpr qint64 Trecho = 1 << 20;
    QByteArray buffer(std::min(tamanho, Trecho), Qt::Uninitialized);
    for (qint64 de = 0; de < tamanho;) {
        const qint64 n = lerEm(de, buffer.data(), std::min(tamanho - de, Trecho));
        if (n <= 0)
            return false;
        bloco(de, QByteArrayView(buffer.constData(), n));
        de += n;
    }
    return true;
}

// Whether a file of `tamanho` bytes read through `lerEm` has the digest an
// earlier version recorded: the SHA-256 of its size and of its first and last
// 64 KiB, or, before that, the SHA-256 of its whole content. None when the
// file ends before its size.
std::optional<bool> temResumoAnterior(qint64 tamanho, const LeitorEm &lerEm, const QString &resumo)
{
    constexpr qint64 Trecho = 1 << 16;
    const qint64 fimDoInicio = std::min(tamanho, Trecho);
    const qint64 inicioDoFim = std::max(fimDoInicio, tamanho - Trecho);
    QCryptographicHash pontas(QCryptographicHash::Sha256);
    pontas.addData(QByteArray::number(tamanho) + '\n');
    QCryptographicHash inteiro(QCryptographicHash::Sha256);
    const bool lido = percorrer(tamanho, lerEm, [&](qint64 posicao, QByteArrayView bytes) {
        const qint64 fim = posicao + bytes.size();
        if (posicao < fimDoInicio)
            pontas.addData(bytes.first(std::min(fim, fimDoInicio) - posicao));
        if (const qint64 de = std::max(posicao, inicioDoFim); de < fim)
            pontas.addData(bytes.sliced(de - posicao));
        inteiro.addData(bytes);
    });
    if (!lido)
        return std::nullopt;
    return QString::fromLatin1(pontas.result().toHex()) == resumo || QString::fromLatin1(inteiro.result().toHex()) == resumo;
}

} // namespace

SomaRemessa::SomaRemessa()
{
    // Once per process (the library asks it before any use).
    [[maybe_unused]] static const int iniciada = sodium_init();
    crypto_hash_sha256_init(&m_estado);
}

void SomaRemessa::somar(QByteArrayView bytes)
{
    crypto_hash_sha256_update(&m_estado, reinterpret_cast<const unsigned char *>(bytes.data()),
                              static_cast<unsigned long long>(bytes.size()));
    m_tamanho += bytes.size();
}

QString SomaRemessa::texto()
{
    unsigned char soma[crypto_hash_sha256_BYTES];
    crypto_hash_sha256_final(&m_estado, soma);
    return FormaDoResumo + QString::number(m_tamanho) + QLatin1Char(':')
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(soma), sizeof soma).toHex());
}

QString resumoArquivoRemessa(const QByteArray &conteudo)
{
    SomaRemessa soma;
    soma.somar(conteudo);
    return soma.texto();
}

qint64 tamanhoMaximoRemessa() { return (MaximoRegistros + 1) * (bankfiles::TamanhoRegistro + 2); }

std::optional<QString> resumoDoConteudo(qint64 tamanho, const LeitorEm &lerEm)
{
    SomaRemessa soma;
    if (!percorrer(tamanho, lerEm, [&soma](qint64, QByteArrayView bytes) { soma.somar(bytes); }))
        return std::nullopt;
    return soma.texto();
}

std::optional<qint64> tamanhoDoResumo(const QString &resumo)
{
    if (!resumo.startsWith(FormaDoResumo))
        return std::nullopt;
    const qsizetype doisPontos = resumo.indexOf(QLatin1Char(':'), FormaDoResumo.size());
    bool numero = false;
    const qint64 tamanho = QStringView(resumo)
                               .sliced(FormaDoResumo.size(), doisPontos < 0 ? 0 : doisPontos - FormaDoResumo.size())
                               .toLongLong(&numero);
    if (doisPontos < 0 || !numero || tamanho < 0)
        return std::nullopt;
    return tamanho;
}

bool conferirResumo(qint64 tamanho, const QString &resumo, const LeitorEm &lerEm)
{
    if (resumo.startsWith(FormaDoResumo))
        return tamanhoDoResumo(resumo) == tamanho && resumoDoConteudo(tamanho, lerEm) == resumo;
    return temResumoAnterior(tamanho, lerEm, resumo).value_or(false);
}

} // namespace fx::remittance
