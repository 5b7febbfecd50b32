#include "core/arquivos/arquivotexto.h"

#include "core/arquivos/cp1252.h"
#include "core/erro.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace fx::ArquivoTexto {
namespace {

const QByteArray fimDeLinha = QByteArrayLiteral("\r\n");

[[noreturn]] void falhaCaminho(const QString &caminho)
{
    throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
}

[[noreturn]] void falhaPermissao(const QString &caminho)
{
    throw Erro(Erro::PermissaoNegada, QStringLiteral("Permissão negada: %1").arg(caminho));
}

// A file that could not be opened: tell a missing path from a refused one.
[[noreturn]] void falhaAbertura(const QString &caminho, bool escrita)
{
    const QFileInfo arquivo(caminho);
    if (arquivo.exists()) {
        if (arquivo.isDir())
            falhaCaminho(caminho);
        if (escrita ? !arquivo.isWritable() : !arquivo.isReadable())
            falhaPermissao(caminho);
        falhaCaminho(caminho);
    }
    const QFileInfo pasta(arquivo.absolutePath());
    if (escrita && pasta.isDir() && !pasta.isWritable())
        falhaPermissao(caminho);
    falhaCaminho(caminho);
}

[[noreturn]] void falhaGravacao(const QString &caminho, QFileDevice::FileError erro)
{
    switch (erro) {
    case QFileDevice::ResourceError: // no space left on the device
        throw Erro(Erro::DiscoCheio, QStringLiteral("Disco cheio: %1").arg(caminho));
    case QFileDevice::PermissionsError:
        falhaPermissao(caminho);
    default:
        falhaCaminho(caminho);
    }
}

[[noreturn]] void falhaCaractere(const QString &caminho, QStringView linha, qsizetype posicao)
{
    const char32_t c = QStringView(linha).mid(posicao).toUcs4().value(0);
    throw Erro(Cp1252::CaractereRecusado, QStringLiteral("O caractere \"%1\" (U+%2) não pode ser gravado no arquivo %3.")
                                              .arg(QString::fromUcs4(&c, 1))
                                              .arg(uint(c), 4, 16, QLatin1Char('0'))
                                              .arg(caminho));
}

QByteArray bytesDaLinha(const QString &caminho, QStringView linha, Caracteres caracteres)
{
    if (caracteres == Caracteres::Interrogacao) {
        QByteArray bytes = Cp1252::codificarComInterrogacao(linha);
        bytes.replace('\r', ' ').replace('\n', ' ');
        return bytes;
    }
    for (qsizetype i = 0; i < linha.size(); ++i)
        if (linha[i] == u'\r' || linha[i] == u'\n') // would break the line in two
            falhaCaractere(caminho, linha, i);
    qsizetype recusada = -1;
    auto bytes = Cp1252::codificar(linha, &recusada);
    if (!bytes)
        falhaCaractere(caminho, linha, recusada);
    return *bytes;
}

QByteArray semFimDeLinha(QByteArray bytes)
{
    if (bytes.endsWith('\n')) {
        bytes.chop(1);
        if (bytes.endsWith('\r'))
            bytes.chop(1);
    }
    return bytes;
}

// True when the file has bytes and its last one does not end a line.
bool terminaSemFimDeLinha(const QString &caminho)
{
    QFile arquivo(caminho);
    const qint64 tamanho = arquivo.size();
    if (tamanho <= 0 || !arquivo.open(QIODevice::ReadOnly) || !arquivo.seek(tamanho - 1))
        return false;
    char ultimo = 0;
    return arquivo.getChar(&ultimo) && ultimo != '\n';
}

} // namespace

// ---- Leitor

Leitor::Leitor(const QString &caminho)
    : m_caminho(caminho)
    , m_arquivo(std::make_unique<QFile>(caminho))
{
    if (QFileInfo(caminho).isDir() || !m_arquivo->open(QIODevice::ReadOnly))
        falhaAbertura(caminho, false);
}

Leitor::~Leitor() = default;

bool Leitor::lerLinha(QString &linha)
{
    if (m_arquivo->atEnd())
        return false;
    const QByteArray bytes = m_arquivo->readLine();
    if (bytes.isEmpty()) {
        if (m_arquivo->error() != QFileDevice::NoError)
            falhaCaminho(m_caminho);
        return false;
    }
    linha = Cp1252::decodificar(semFimDeLinha(bytes));
    return true;
}

qint64 Leitor::posicao() const { return m_arquivo->pos(); }
qint64 Leitor::tamanho() const { return m_arquivo->size(); }

// ---- Gravador

Gravador::Gravador(const QString &caminho, Modo modo, Caracteres caracteres)
    : m_caminho(caminho)
    , m_caracteres(caracteres)
{
    if (QFileInfo(caminho).isDir())
        falhaCaminho(caminho);
    if (modo == Modo::Acrescentar) {
        const bool completarLinha = terminaSemFimDeLinha(caminho);
        m_anexo = std::make_unique<QFile>(caminho);
        if (!m_anexo->open(QIODevice::WriteOnly | QIODevice::Append))
            falhaAbertura(caminho, true);
        // A last line left without its end would swallow the first new one.
        if (completarLinha)
            escreverBytes(fimDeLinha);
    } else {
        m_novo = std::make_unique<QSaveFile>(caminho);
        // A file that may be written in a folder that may not still gets written.
        m_novo->setDirectWriteFallback(true);
        if (!m_novo->open(QIODevice::WriteOnly))
            falhaAbertura(caminho, true);
    }
}

Gravador::~Gravador()
{
    if (m_anexo && !m_concluido)
        m_anexo->close();
    // An unfinished QSaveFile throws its temporary file away by itself.
}

void Gravador::escreverBytes(QByteArrayView bytes)
{
    QFileDevice *dispositivo = m_anexo ? static_cast<QFileDevice *>(m_anexo.get()) : static_cast<QFileDevice *>(m_novo.get());
    if (m_concluido)
        falhaCaminho(m_caminho);
    if (dispositivo->write(bytes.data(), bytes.size()) != bytes.size())
        falhaGravacao(m_caminho, dispositivo->error());
}

void Gravador::escreverLinha(QStringView linha)
{
    QByteArray bytes = bytesDaLinha(m_caminho, linha, m_caracteres);
    bytes.append(fimDeLinha);
    escreverBytes(bytes);
}

void Gravador::concluir()
{
    if (m_concluido)
        return;
    m_concluido = true;
    if (m_anexo) {
        if (!m_anexo->flush())
            falhaGravacao(m_caminho, m_anexo->error());
        m_anexo->close();
        if (m_anexo->error() != QFileDevice::NoError)
            falhaGravacao(m_caminho, m_anexo->error());
    } else if (!m_novo->commit()) {
        falhaGravacao(m_caminho, m_novo->error());
    }
}

// ---- whole files

QStringList separarLinhas(QByteArrayView bytes)
{
    QStringList linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        qsizetype fim = bytes.indexOf('\n', inicio);
        const qsizetype proximo = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        else if (fim > inicio && bytes[fim - 1] == '\r')
            --fim;
        linhas.append(Cp1252::decodificar(bytes.sliced(inicio, fim - inicio)));
        inicio = proximo;
    }
    return linhas;
}

QByteArray lerBytes(const QString &caminho)
{
    QFile arquivo(caminho);
    if (QFileInfo(caminho).isDir() || !arquivo.open(QIODevice::ReadOnly))
        falhaAbertura(caminho, false);
    QByteArray bytes = arquivo.readAll();
    if (arquivo.error() != QFileDevice::NoError)
        falhaCaminho(caminho);
    return bytes;
}

void gravarBytes(const QString &caminho, QByteArrayView bytes)
{
    Gravador gravador(caminho, Modo::Substituir);
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

QStringList lerLinhas(const QString &caminho) { return separarLinhas(lerBytes(caminho)); }

void escreverLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres)
{
    Gravador gravador(caminho, Modo::Substituir, caracteres);
    for (const QString &linha : linhas)
        gravador.escreverLinha(linha);
    gravador.concluir();
}

void acrescentarLinhas(const QString &caminho, const QStringList &linhas, Caracteres caracteres)
{
    // Every line is checked before the first is added, so a refused
    // character leaves the file as it was.
    QByteArray bytes;
    for (const QString &linha : linhas)
        bytes.append(bytesDaLinha(caminho, linha, caracteres)).append(fimDeLinha);
    Gravador gravador(caminho, Modo::Acrescentar, caracteres);
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

} // namespace fx::ArquivoTexto
