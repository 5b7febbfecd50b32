#include "bankfiles/linhas.h"

#include <algorithm>
#include <cstring>

namespace fx::bankfiles {

LinhasArquivo400::LinhasArquivo400(const QString &caminho, qint64 limiteBytes, FimDeLinha fim)
    : m_arquivo(caminho, limiteBytes)
    , m_fimDeLinha(fim)
{
    m_bloco.resize(Bloco);
}

bool LinhasArquivo400::preencher()
{
    if (m_pos < m_fim)
        return true;
    m_fim = qsizetype(m_arquivo.ler(m_bloco.data(), Bloco));
    m_pos = 0;
    return m_fim > 0;
}

const char *LinhasArquivo400::fimDaLinha(const char *d, qsizetype n) const
{
    if (m_fimDeLinha == FimDeLinha::Cr)
        return static_cast<const char *>(std::memchr(d, '\r', size_t(n)));
    const char *fim = std::find_if(d, d + n, [](char c) { return c == '\r' || c == '\n'; });
    return fim == d + n ? nullptr : fim;
}

bool LinhasArquivo400::pularMarcaDeOrdem()
{
    if (m_comecou)
        return false;
    m_comecou = true;
    static constexpr char Marca[] = "\xEF\xBB\xBF";
    constexpr qsizetype Tamanho = sizeof Marca - 1;
    // The first block holds the whole mark whenever the file does: a block
    // is read whole up to the end of the file.
    if (!preencher() || m_fim - m_pos < Tamanho || std::memcmp(m_bloco.constData() + m_pos, Marca, Tamanho) != 0)
        return false;
    m_pos += Tamanho;
    return true;
}

bool LinhasArquivo400::lerLinha(QByteArrayView &linha, qsizetype guardar, qsizetype &tamanho)
{
    m_comecou = true;
    tamanho = 0;
    guardar = std::max<qsizetype>(guardar, 0);
    if (m_pularLF) {
        m_pularLF = false;
        if (preencher() && m_bloco.at(m_pos) == '\n')
            ++m_pos;
    }
    if (!preencher())
        return false;
    m_copia.resize(0);
    bool copiando = false;
    for (;;) {
        if (m_pos >= m_fim && !preencher())
            break;
        const char *d = m_bloco.constData() + m_pos;
        const qsizetype n = m_fim - m_pos;
        const char *fim = fimDaLinha(d, n);
        const qsizetype k = fim ? fim - d : n;
        tamanho += k;
        if (fim && !copiando) {
            // The whole line is in the block.
            linha = QByteArrayView(d, std::min(k, guardar));
            m_pos += k + 1;
            m_pularLF = *fim == '\r';
            return true;
        }
        copiando = true;
        const qsizetype cabe = std::max<qsizetype>(0, guardar - m_copia.size());
        m_copia.append(d, std::min(cabe, k));
        m_pos += k;
        if (fim) {
            ++m_pos;
            m_pularLF = *fim == '\r';
            break;
        }
    }
    linha = QByteArrayView(m_copia);
    return true;
}

} // namespace fx::bankfiles
