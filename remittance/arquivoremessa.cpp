#include "remittance/arquivoremessa.h"

#include "bankfiles/layout400.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"
#include "remittance/registros400.h"
#include "remittance/resumo.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cerrno>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::remittance {

namespace {

// The records are written in blocks of about this size.
constexpr qsizetype TamanhoBloco = 1 << 20;

[[noreturn]] void falhaCriacao(const QString &caminho, int erro)
{
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Não foi possível criar o arquivo '%1': %2")
                   .arg(QDir::toNativeSeparators(caminho), arquivos::textoDoErroSistema(erro)));
}

} // namespace

std::optional<IdentidadeArquivo> identidadeDoArquivo(const QString &caminho)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return std::nullopt;
    return IdentidadeArquivo{quint64(st.st_dev), quint64(st.st_ino)};
}

ArquivoRemessa400::ArquivoRemessa400(const QString &caminho)
    : m_caminho(caminho)
    , m_soma(std::make_unique<SomaRemessa>())
{
    const QByteArray destino = QFile::encodeName(caminho);
    // A folder under the chosen name could never take the file: refused
    // before anything is written (or recorded).
    struct stat st { };
    if (::stat(destino.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        falhaCriacao(caminho, EISDIR);
    // Locked as soon as it is made, for as long as it is written: a
    // recovery leaves a file a run holds alone (gravadas.h).
    m_fd = arquivos::criarTemporario(destino, Caminhos::formaGravando(), m_temporario);
    if (!m_fd.aberto())
        falhaCriacao(caminho, errno);
    m_ondeEsta = QFile::decodeName(m_temporario);
    m_buffer.reserve(TamanhoBloco + 4096);
}

// Neither named nor kept: the temporary file goes, while its name still
// leads to it.
ArquivoRemessa400::~ArquivoRemessa400() { abandonar(); }

void ArquivoRemessa400::abandonar() noexcept
{
    if (m_temporario.isEmpty() || m_mantido || !m_fd.aberto())
        return;
    // Only while the name still leads to this file, and while it is still
    // locked: what another hand put there stays.
    struct stat aberto { };
    if (::fstat(m_fd.fd(), &aberto) == 0 && arquivos::levaAoAberto(m_temporario, m_fd.fd(), aberto, tamanhoMaximoRemessa()))
        ::unlink(m_temporario.constData());
    m_temporario.clear();
    m_ondeEsta.clear();
}

QString ArquivoRemessa400::temporario() const { return QFile::decodeName(m_temporario); }

QString ArquivoRemessa400::resumo() const { return m_resumo; }

void ArquivoRemessa400::falhaGravacao(int erro) const
{
    // Before the commit: nothing of the run stays, in the folder or in the
    // database.
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Erro ao gravar o arquivo de remessa na pasta '%1': %2 A remessa não foi gerada.")
                   .arg(QDir::toNativeSeparators(QFileInfo(m_caminho).absolutePath()), arquivos::textoDoErroSistema(erro)));
}

void ArquivoRemessa400::esvaziarBuffer()
{
    if (m_buffer.isEmpty())
        return;
    if (const int erro = arquivos::escreverTudo(m_fd.fd(), m_buffer))
        falhaGravacao(erro);
    m_soma->somar(m_buffer);
    m_buffer.resize(0);
}

void ArquivoRemessa400::escrever(const QString &linha)
{
    if (!m_fd.aberto() || m_noDisco)
        throw Erro(Erro::ErroCaminho, QStringLiteral("O arquivo de remessa já foi fechado."));
    qsizetype recusado = -1;
    if (!Cp1252::acrescentarCodificado(linha, m_buffer, &recusado)) {
        // The whole character, both halves of a pair.
        const bool par = linha.at(recusado).isHighSurrogate() && recusado + 1 < linha.size()
                         && linha.at(recusado + 1).isLowSurrogate();
        throw RecusaDeCaractere(m_sequencia, linha.mid(recusado, par ? 2 : 1));
    }
    m_buffer += "\r\n";
    if (m_buffer.size() >= TamanhoBloco)
        esvaziarBuffer();
}

void ArquivoRemessa400::gravar(Registro400 &registro)
{
    if (m_sequencia > MaximoRegistros)
        throw Erro(Erro::Estouro, QStringLiteral("O arquivo de remessa passaria de %1 registros.").arg(MaximoRegistros));
    registro.porSequencia(m_sequencia);
    // A field past the end of the record would make it longer: the bank
    // would read every field after it in the wrong place.
    if (registro.texto().size() != bankfiles::TamanhoRegistro)
        throw Erro(Erro::Estouro, QStringLiteral("O registro %1 do arquivo de remessa tem %2 colunas em vez de %3.")
                                      .arg(m_sequencia)
                                      .arg(registro.texto().size())
                                      .arg(bankfiles::TamanhoRegistro));
    escrever(registro.texto());
    ++m_sequencia;
}

void ArquivoRemessa400::gravarLinhaLivre(const QString &linha) { escrever(linha); }

void ArquivoRemessa400::gravarNoDisco()
{
    if (m_noDisco)
        return;
    esvaziarBuffer();
    if (::fdatasync(m_fd.fd()) != 0)
        falhaGravacao(errno);
    // The descriptor stays open, and the file locked, until the file has
    // its name; a copy of it is closed to hear what a closing has to say
    // (a network file system tells its write errors there).
    arquivos::Descritor copia(::fcntl(m_fd.fd(), F_DUPFD_CLOEXEC, 0));
    if (!copia.aberto())
        falhaGravacao(errno);
    if (const int erro = copia.fechar())
        falhaGravacao(erro);
    // The temporary name in its folder reaches the disk too: the commit that
    // follows records the file by that name, and a power cut must not take
    // away the file of a remittance the database holds as sent.
    if (const int erro = arquivos::sincronizarPasta(QFileInfo(m_caminho).absolutePath()))
        falhaGravacao(erro);
    // The digest of every byte written, taken as they went to the disk.
    m_resumo = m_soma->texto();
    m_noDisco = true;
}

void ArquivoRemessa400::conferirNoLugar() const
{
    struct stat aberto { };
    if (::fstat(m_fd.fd(), &aberto) != 0 || aberto.st_nlink == 0
        || !arquivos::levaAoAberto(m_temporario, m_fd.fd(), aberto, tamanhoMaximoRemessa()))
        throw Erro(arquivos::numeroDoErroSistema(ENOENT),
                   QStringLiteral("O arquivo de remessa '%1' foi apagado ou trocado por outro enquanto a remessa era gerada: a"
                                  " remessa não foi gerada. Gere-a novamente.")
                       .arg(QDir::toNativeSeparators(temporario())));
}

arquivos::ResultadoNome ArquivoRemessa400::nomear(const std::optional<IdentidadeArquivo> &substituivel)
{
    gravarNoDisco();
    const QByteArray destino = QFile::encodeName(m_caminho);
    // Another workstation's run into the same folder under the same name,
    // or a recovery naming a recorded file, may have taken the name since
    // the user chose it: that file is another remittance's, and stays.
    arquivos::ResultadoNome n;
    if (substituivel)
        // The file the user agreed to replace, while it is still the one
        // under the name, is replaced; any other (another run's, or one a
        // recovery named meanwhile) never is.
        n = arquivos::substituirAcordado(m_temporario, destino, m_fd.fd(), tamanhoMaximoRemessa(),
                                         dev_t(substituivel->dispositivo), ino_t(substituivel->inode));
    else
        n = arquivos::nomearSemSubstituir(m_temporario, destino, m_fd.fd(), tamanhoMaximoRemessa());
    struct stat st { };
    if (n.destino == arquivos::DestinoNome::Ocupado && ::lstat(destino.constData(), &st) == 0 && S_ISDIR(st.st_mode))
        n = {arquivos::DestinoNome::Falha, EISDIR};
    // Where the file is now: what the user is told, whatever comes after.
    switch (n.destino) {
    case arquivos::DestinoNome::Nomeado:
    case arquivos::DestinoNome::NaoDevolvido:
        m_ondeEsta = m_caminho;
        break;
    case arquivos::DestinoNome::Trocado:
        m_ondeEsta.clear();
        m_apagado = ::fstat(m_fd.fd(), &st) == 0 && st.st_nlink == 0;
        break;
    default:
        break;
    }
    // Named, or kept whole where it is, for the user to find: the database
    // has recorded what it carries. What was put in its place is neither
    // named nor removed. A file kept is unlocked, for the next recovery; a
    // named one stays locked until this object goes, so that another
    // workstation's recovery that sees the lock leaves it to its run.
    m_temporario.clear();
    if (n.destino != arquivos::DestinoNome::Nomeado)
        (void)m_fd.fechar();
    return n;
}

int ArquivoRemessa400::confirmarNome() const { return arquivos::sincronizarPasta(QFileInfo(m_caminho).absolutePath()); }

} // namespace fx::remittance
