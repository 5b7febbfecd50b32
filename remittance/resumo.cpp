#include "remittance/resumo.h"

#include "bankfiles/layout400.h"
#include "remittance/registros400.h"

#include "core/erro.h"

#include <QCryptographicHash>

#include <openssl/evp.h>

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

[[noreturn]] void falhaDoResumo()
{
    throw Erro(Erro::FalhaInterna, QStringLiteral("Não foi possível calcular o resumo do arquivo de remessa."));
}

} // namespace

void SomaRemessa::Liberar::operator()(EVP_MD_CTX *contexto) const { EVP_MD_CTX_free(contexto); }

SomaRemessa::SomaRemessa()
    : m_estado(EVP_MD_CTX_new())
{
    if (!m_estado || EVP_DigestInit_ex(m_estado.get(), EVP_sha256(), nullptr) != 1)
        falhaDoResumo();
}

void SomaRemessa::somar(QByteArrayView bytes)
{
    if (!m_estado || EVP_DigestUpdate(m_estado.get(), bytes.data(), std::size_t(bytes.size())) != 1)
        falhaDoResumo();
    m_tamanho += bytes.size();
}

QString SomaRemessa::texto()
{
    unsigned char soma[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (!m_estado || EVP_DigestFinal_ex(m_estado.get(), soma, &n) != 1 || n != 32)
        falhaDoResumo();
    m_estado.reset();
    return FormaDoResumo + QString::number(m_tamanho) + QLatin1Char(':')
           + QString::fromLatin1(QByteArray(reinterpret_cast<const char *>(soma), int(n)).toHex());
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
