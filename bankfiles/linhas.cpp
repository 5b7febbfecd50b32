#include "bankfiles/linhas.h"

#include "core/arquivos/cp1252.h"

#include <algorithm>
#include <cstring>

namespace fx::bankfiles {

LinhasArquivo400::LinhasArquivo400(const QString &caminho, qint64 limiteBytes, FimDeLinha fim, arquivos::Atalho atalho)
    : m_arquivo(caminho, limiteBytes, atalho)
    , m_fimDeLinha(fim)
{
    m_bloco.resize(Bloco);
}

bool LinhasArquivo400::preencher()
{
    if (m_pos < m_fim)
        return true;
    if (m_decodificador) {
        for (;;) {
            const qint64 n = m_arquivo.ler(m_bruto.data(), Bloco);
            if (n == 0)
                return false;
            if (decodificar(QByteArrayView(m_bruto.constData(), n)))
                return true;
        }
    }
    m_fim = qsizetype(m_arquivo.ler(m_bloco.data(), Bloco));
    m_pos = 0;
    return m_fim > 0;
}

bool LinhasArquivo400::decodificar(QByteArrayView bruto)
{
    // The decoder keeps a unit cut between two readings for the next one.
    const QString texto = m_decodificador->decode(bruto);
    m_bloco.resize(texto.size());
    char *destino = m_bloco.data();
    qsizetype n = 0;
    for (const QChar c : texto) {
        const char16_t u = c.unicode();
        // A pair of units is one character, told by the "?" of its first.
        if (QChar::isLowSurrogate(u))
            continue;
        if (u < 0x80)
            destino[n++] = char(u);
        else if (QChar::isHighSurrogate(u))
            destino[n++] = '?';
        else
            destino[n++] = Cp1252::byteDe(u).value_or('?');
    }
    m_pos = 0;
    m_fim = n;
    return n > 0;
}

const char *LinhasArquivo400::fimDaLinha(const char *d, qsizetype n) const
{
    if (m_fimDeLinha == FimDeLinha::Cr)
        return static_cast<const char *>(std::memchr(d, '\r', size_t(n)));
    const char *fim = std::find_if(d, d + n, [](char c) { return c == '\r' || c == '\n'; });
    return fim == d + n ? nullptr : fim;
}

FormaDoTexto LinhasArquivo400::reconhecerTexto()
{
    if (m_comecou)
        return m_forma;
    m_comecou = true;
    // The first block holds the whole mark, and the first characters,
    // whenever the file does: a block is read whole up to the end of the
    // file.
    if (!preencher())
        return m_forma;
    const char *d = m_bloco.constData() + m_pos;
    const qsizetype n = m_fim - m_pos;
    const auto comeca = [d, n](QByteArrayView marca) {
        return n >= marca.size() && std::memcmp(d, marca.data(), size_t(marca.size())) == 0;
    };
    if (comeca("\xEF\xBB\xBF")) {
        m_pos += 3;
        return m_forma = FormaDoTexto::Utf8ComMarca;
    }
    qsizetype marca = 0;
    FormaDoTexto forma = FormaDoTexto::Bytes;
    if (comeca("\xFF\xFE")) {
        forma = FormaDoTexto::Utf16LE;
        marca = 2;
    } else if (comeca("\xFE\xFF")) {
        forma = FormaDoTexto::Utf16BE;
        marca = 2;
    } else {
        // Without a mark: most of the first characters are units with a NUL
        // high byte and another low byte, in one order of the two.
        constexpr qsizetype Unidades = 256;
        const qsizetype unidades = std::min(n / 2, Unidades);
        qsizetype baixoPrimeiro = 0;
        qsizetype altoPrimeiro = 0;
        for (qsizetype i = 0; i < unidades; ++i) {
            const char a = d[2 * i];
            const char b = d[2 * i + 1];
            baixoPrimeiro += a != 0 && b == 0;
            altoPrimeiro += a == 0 && b != 0;
        }
        if (2 * baixoPrimeiro > unidades)
            forma = FormaDoTexto::Utf16LE;
        else if (2 * altoPrimeiro > unidades)
            forma = FormaDoTexto::Utf16BE;
    }
    if (forma == FormaDoTexto::Bytes)
        return m_forma;
    m_forma = forma;
    m_decodificador.emplace(forma == FormaDoTexto::Utf16LE ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
    m_bruto.resize(Bloco);
    // What the first block holds after the mark is the first text.
    const QByteArray resto(d + marca, n - marca);
    decodificar(resto);
    return m_forma;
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
