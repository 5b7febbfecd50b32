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
// hexadecimal digits alone (ResumosAnteriores).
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

// The digests of an earlier version's form of a file, taken while its blocks
// go by, from the start: the SHA-256 of its size and of its first and last
// 64 KiB, and, as a version before that took it, the SHA-256 of its whole
// content.
class ResumosAnteriores {
public:
    explicit ResumosAnteriores(qint64 tamanho)
        : m_fimDoInicio(std::min(tamanho, Trecho))
        , m_inicioDoFim(std::max(m_fimDoInicio, tamanho - Trecho))
    {
        m_pontas.addData(QByteArray::number(tamanho) + '\n');
    }

    void somar(qint64 posicao, QByteArrayView bytes)
    {
        const qint64 fim = posicao + bytes.size();
        if (posicao < m_fimDoInicio)
            m_pontas.addData(bytes.first(std::min(fim, m_fimDoInicio) - posicao));
        if (const qint64 de = std::max(posicao, m_inicioDoFim); de < fim)
            m_pontas.addData(bytes.sliced(de - posicao));
        m_inteiro.addData(bytes);
    }

    // Whether `resumo` is one of them; once the whole file went by.
    bool tem(const QString &resumo)
    {
        if (m_textos.isEmpty())
            m_textos = {QString::fromLatin1(m_pontas.result().toHex()), QString::fromLatin1(m_inteiro.result().toHex())};
        return m_textos.contains(resumo);
    }

private:
    static constexpr qint64 Trecho = 1 << 16;
    qint64 m_fimDoInicio;
    qint64 m_inicioDoFim;
    QCryptographicHash m_pontas{QCryptographicHash::Sha256};
    QCryptographicHash m_inteiro{QCryptographicHash::Sha256};
    QStringList m_textos;
};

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
    return resumoQueOArquivoTem(tamanho, {resumo}, lerEm).has_value();
}

std::optional<qsizetype> resumoQueOArquivoTem(qint64 tamanho, const QStringList &resumos, const LeitorEm &lerEm)
{
    // Which forms need the file read.
    bool desta = false;
    bool anterior = false;
    for (const QString &resumo : resumos) {
        if (!resumo.startsWith(FormaDoResumo))
            anterior = true;
        else if (tamanhoDoResumo(resumo) == tamanho)
            desta = true;
    }
    if (!desta && !anterior)
        return std::nullopt;
    // Both earlier forms, and this version's, in the one reading.
    SomaRemessa soma;
    ResumosAnteriores anteriores(tamanho);
    const bool lido = percorrer(tamanho, lerEm, [&](qint64 posicao, QByteArrayView bytes) {
        if (desta)
            soma.somar(bytes);
        if (anterior)
            anteriores.somar(posicao, bytes);
    });
    if (!lido)
        return std::nullopt;
    const QString dele = desta ? soma.texto() : QString();
    for (qsizetype i = 0; i < resumos.size(); ++i) {
        const QString &resumo = resumos.at(i);
        if (resumo.startsWith(FormaDoResumo) ? desta && resumo == dele : anteriores.tem(resumo))
            return i;
    }
    return std::nullopt;
}

} // namespace fx::remittance
