// The lines a reading kept, in a temporary file.

#include "returnfile/guardados.h"

#include "bankfiles/layout400.h"
#include "core/arquivos/cp1252.h"
#include "core/erro.h"

#include <QDir>
#include <QTemporaryFile>

#include <algorithm>

namespace fx::retorno {

using bankfiles::TamanhoRegistro;

// The temporary file of the kept records.
class ArquivoDeRegistros {
public:
    // Records read back at a time by the iterator.
    static constexpr qsizetype PorBloco = 256;

    // QTemporaryFile replaces the XXXXXX in the template with a unique part, and the file is
    // opened here, so a failure raises Erro before any record is written.
    ArquivoDeRegistros()
        : m_arquivo(QDir::tempPath() + QStringLiteral("/retorno-XXXXXX.tmp"))
    {
        if (!m_arquivo.open())
            throw Erro(Erro::ErroCaminho, QStringLiteral("Não foi possível criar o arquivo temporário %1: %2")
                                              .arg(m_arquivo.fileTemplate(), m_arquivo.errorString()));
    }

    qsizetype quantidade() const { return m_quantidade; }

    void gravar(const char *dados, qsizetype registros)
    {
        // Records are fixed-size, so the byte count is the record count times TamanhoRegistro: 256
        // records of 400 bytes are 102400 bytes.
        const qint64 bytes = qint64(registros) * TamanhoRegistro;
        if (m_arquivo.write(dados, bytes) != bytes)
            throw Erro(
                Erro::ErroCaminho,
                QStringLiteral("Erro ao gravar o arquivo temporário %1: %2").arg(m_arquivo.fileName(), m_arquivo.errorString()));
        // The count grows only after a complete write, so quantidade never includes records that
        // did not reach the file.
        m_quantidade += registros;
    }

    // The records from `primeiro` on, at most `quantos`, as bytes.
    QByteArray ler(qsizetype primeiro, qsizetype quantos) const
    {
        // With nothing kept, every index is out of range and raises Estouro.
        if (primeiro < 0 || primeiro >= m_quantidade)
            throw Erro(Erro::Estouro, QStringLiteral("Registro %1 fora dos %2 guardados.").arg(primeiro).arg(m_quantidade));
        // Asking past the end is clamped to the tail: with 300 records kept, ler(256, 256) returns
        // 44 records.
        quantos = std::min(quantos, m_quantidade - primeiro);
        QByteArray b(quantos * TamanhoRegistro, Qt::Uninitialized);
        // The seek is needed on every read because writes and reads share the file's position;
        // record n starts at byte n × 400.
        if (!m_arquivo.seek(qint64(primeiro) * TamanhoRegistro) || m_arquivo.read(b.data(), b.size()) != b.size())
            throw Erro(
                Erro::ErroCaminho,
                QStringLiteral("Erro ao ler o arquivo temporário %1: %2").arg(m_arquivo.fileName(), m_arquivo.errorString()));
        return b;
    }

private:
    // This is mutable because the const ler still moves the file's position.
    mutable QTemporaryFile m_arquivo;
    qsizetype m_quantidade = 0;
};

namespace {
// Records written to the temporary file at a time.
constexpr qsizetype PorGravacao = 256;
} // namespace

void GravadorDeRegistros::acrescentar(const char *registro)
{
    if (m_buffer.isEmpty())
        m_buffer.reserve(PorGravacao * TamanhoRegistro);
    m_buffer.append(registro, TamanhoRegistro);
    // A full batch of 256 records goes to the file, so at most one batch waits in memory.
    if (++m_pendentes == PorGravacao)
        descarregar();
}

// Buffered records count too, so the line limit in lerCorpo also sees records not yet written.
qsizetype GravadorDeRegistros::quantidade() const { return (m_arquivo ? m_arquivo->quantidade() : 0) + m_pendentes; }

void GravadorDeRegistros::concluir(RegistrosGuardados &destino)
{
    descarregar();
    // The writer keeps its pointer as well. A second call with nothing pending only repeats this
    // hand-over.
    destino.m_arquivo = m_arquivo;
}

void GravadorDeRegistros::descarregar()
{
    if (m_pendentes == 0)
        return;
    // The file is made only on the first flush, so a reading with no lines after the header leaves
    // destino without a file, and its size is 0.
    if (!m_arquivo)
        m_arquivo = std::make_shared<ArquivoDeRegistros>();
    m_arquivo->gravar(m_buffer.constData(), m_pendentes);
    m_buffer.resize(0);
    m_pendentes = 0;
}

qsizetype RegistrosGuardados::size() const { return m_arquivo ? m_arquivo->quantidade() : 0; }

QString RegistrosGuardados::at(qsizetype indice) const
{
    if (!m_arquivo)
        throw Erro(Erro::Estouro, QStringLiteral("Nenhum registro guardado."));
    return Cp1252::decodificar(m_arquivo->ler(indice, 1));
}

QString RegistrosGuardados::const_iterator::operator*() const
{
    // The block is reloaded from the current index when that index lies outside it. With a block
    // that starts at 256 and holds 256 records, index 600 reads a new block starting at 600.
    if (m_bloco.isEmpty() || m_indice < m_inicioBloco || m_indice >= m_inicioBloco + m_bloco.size() / TamanhoRegistro) {
        if (!m_arquivo)
            throw Erro(Erro::Estouro, QStringLiteral("Nenhum registro guardado."));
        m_bloco = m_arquivo->ler(m_indice, ArquivoDeRegistros::PorBloco);
        m_inicioBloco = m_indice;
    }
    // The record's bytes lie at its offset within the cached block.
    return Cp1252::decodificar(
        QByteArrayView(m_bloco.constData() + (m_indice - m_inicioBloco) * TamanhoRegistro, TamanhoRegistro));
}

} // namespace fx::retorno
