/*
 * Reads a dBase III/IV table from outside, checking its header against the file itself before
 * shapelib's DBF reader ever sees it. The constructor opens the file through ArquivoExterno, reads
 * the 32-byte header and the field descriptors, collects field names and types, and matches the
 * record length and record count against the file size. Only then does it install hooks so that
 * DBFOpenLL receives a duplicate of that descriptor instead of opening the path again. Each
 * accessor bounds-checks the record and field before calling shapelib, and raises fx::Erro on a
 * bad index or a failed read.
 */
#include "maintenance/conversao_dbf.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/cp1252.h"
#include "core/erro.h"
#include "maintenance/cep_importacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <climits>
#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace fx::maintenance {
namespace {

constexpr int TamanhoCabecalho = 32;
constexpr int TamanhoDescritor = 32;
constexpr unsigned char FimDescritores = 0x0D;
constexpr unsigned char FimDeArquivoDbf = 0x1A;

[[noreturn]] void invalido(const QString &caminho, const QString &motivo)
{
    throw Erro(ErroArquivoInvalido,
               QStringLiteral("O arquivo %1 não é uma tabela dBase válida: %2").arg(QDir::toNativeSeparators(caminho), motivo));
}

// Little-endian 32-bit value from the four bytes at i; the caller guarantees i + 3 lies inside b.
// For example, bytes 10 27 00 00 (hex) give 10000.
quint32 le32(const QByteArray &b, int i)
{
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16
           | quint32(quint8(b[i + 3])) << 24;
}

// Little-endian 16-bit value from the two bytes at i.
quint16 le16(const QByteArray &b, int i) { return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8); }

// Exactly `n` bytes of the file from where its reading stands; fewer only
// at its end.
QByteArray lerExato(arquivos::ArquivoExterno &arquivo, qint64 n)
{
    // Reads in a loop because ler may return fewer bytes than asked; a return of 0 ends the file,
    // and the buffer is truncated so callers can compare its size with n.
    QByteArray b(qsizetype(n), Qt::Uninitialized);
    qint64 lidos = 0;
    while (lidos < n) {
        const qint64 k = arquivo.ler(b.data() + lidos, n - lidos);
        if (k == 0)
            break;
        lidos += k;
    }
    b.truncate(qsizetype(lidos));
    return b;
}

// dBase III and IV version bytes (with or without memo or SQL table flags).
bool versaoDbase(unsigned char v) { return (v & 0x07) == 3 || (v & 0x07) == 4; }

// shapelib opens "<name>.dbf" or "<name>.DBF" by itself, by name; these
// hooks hand it a copy of the descriptor of the file we opened and checked
// instead, whatever its name, and no code-page side file.
thread_local int tDescritorAberto = -1;
// The last message shapelib reported through the Error hook, read only when DBFOpenLL fails;
// thread_local, like the descriptor, so opens on different threads do not see each other's state.
thread_local QByteArray tUltimoErro;

// Returns null for the .cpg side file and for any open made while no descriptor is published.
// Otherwise it hands shapelib a close-on-exec duplicate, so shapelib's fclose closes only the copy
// and ArquivoExterno keeps its own descriptor.
SAFile abrirExato(const char *nome, const char *)
{
    const QByteArray n(nome);
    if (n.endsWith(".cpg") || n.endsWith(".CPG") || tDescritorAberto < 0)
        return nullptr;
    const int copia = ::fcntl(tDescritorAberto, F_DUPFD_CLOEXEC, 0);
    if (copia < 0)
        return nullptr;
    FILE *f = ::fdopen(copia, "rb");
    if (!f) {
        ::close(copia);
        return nullptr;
    }
    // A duplicate shares the file offset, which the header checks left past the descriptors, so it
    // is moved back to the start.
    std::rewind(f);
    return reinterpret_cast<SAFile>(f);
}

void registrarErro(const char *mensagem) { tUltimoErro = QByteArray(mensagem); }

} // namespace

// Owns the shapelib handle; because m_leitor is already built when the constructor's checks run, a
// throw after DBFOpenLL still closes the handle.
struct TabelaDbase::Leitor {
    DBFHandle dbf = nullptr;
    ~Leitor()
    {
        if (dbf)
            DBFClose(dbf);
    }
};

// Returns the first file, in name order, whose name equals tabela plus ".dbf" without regard to
// case.
QString TabelaDbase::localizar(const QString &pasta, const QString &tabela)
{
    const QDir dir(pasta);
    const QString procurado = tabela + QStringLiteral(".dbf");
    // Files only: no FIFO, device or socket is listed (what a link leads to
    // is judged when it is opened).
    const QFileInfoList lista = dir.entryInfoList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QFileInfo &f : lista)
        if (f.fileName().compare(procurado, Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    return QString();
}

TabelaDbase::TabelaDbase(const QString &caminho)
    : m_caminho(caminho)
    , m_leitor(std::make_unique<Leitor>())
{
    // The bound refuses a larger file before its header is looked at.
    arquivos::ArquivoExterno arquivo(caminho, TamanhoMaximo);
    const qint64 tamanho = arquivo.tamanho();
    // The smallest sound table is 32 + 32 + 1 = 65 bytes: the header, one field descriptor and the
    // terminator.
    if (tamanho < TamanhoCabecalho + TamanhoDescritor + 1)
        invalido(caminho, QStringLiteral("tem só %1 bytes, menos do que um cabeçalho com um campo.").arg(tamanho));

    const QByteArray inicio = lerExato(arquivo, TamanhoCabecalho);
    if (inicio.size() != TamanhoCabecalho)
        invalido(caminho, QStringLiteral("o arquivo terminou dentro do cabeçalho."));
    if (!versaoDbase(quint8(inicio[0])))
        invalido(caminho, QStringLiteral("o primeiro byte (%1) não é de uma tabela dBase III ou IV.")
                              .arg(quint8(inicio[0]), 2, 16, QLatin1Char('0')));
    // The record count is at offset 4, the header length at 8 and the record length at 10.
    const qint64 registros = le32(inicio, 4);
    const int cabecalho = le16(inicio, 8);
    const int registro = le16(inicio, 10);
    if (cabecalho < TamanhoCabecalho + TamanhoDescritor + 1 || cabecalho > tamanho)
        invalido(caminho, QStringLiteral("o cabeçalho anuncia %1 bytes, e o arquivo tem %2.").arg(cabecalho).arg(tamanho));

    // The field descriptors, up to their terminator, which must lie inside
    // the header.
    const QByteArray descritores = lerExato(arquivo, cabecalho - TamanhoCabecalho);
    if (descritores.size() != cabecalho - TamanhoCabecalho)
        invalido(caminho, QStringLiteral("o arquivo terminou dentro do cabeçalho."));
    // Each descriptor adds its length from byte 16. For example, fields of 14 and 40 bytes give 1
    // + 14 + 40 = 55, which must equal the header's record length.
    qint64 soma = 1; // the deletion flag
    int posicao = 0;
    bool terminado = false;
    while (posicao < descritores.size()) {
        if (quint8(descritores[posicao]) == FimDescritores) {
            terminado = true;
            break;
        }
        // A partial descriptor at the end of the header leaves terminado false, so the file is
        // refused below.
        if (posicao + TamanhoDescritor > descritores.size())
            break;
        const QByteArray d = descritores.mid(posicao, TamanhoDescritor);
        // The name is the first 11 bytes up to the first NUL; byte 11 holds the type letter,
        // stored in upper case.
        QByteArray nome = d.left(11);
        const int fimNome = nome.indexOf('\0');
        if (fimNome >= 0)
            nome.truncate(fimNome);
        if (nome.isEmpty())
            invalido(caminho, QStringLiteral("o campo %1 não tem nome.").arg(m_nomes.size() + 1));
        m_nomes << QString::fromLatin1(nome).trimmed();
        m_tipos.append(char(QChar::fromLatin1(d[11]).toUpper().toLatin1()));
        soma += quint8(d[16]);
        posicao += TamanhoDescritor;
    }
    if (!terminado)
        invalido(caminho, QStringLiteral("a lista de campos não termina dentro do cabeçalho."));
    if (m_nomes.isEmpty())
        invalido(caminho, QStringLiteral("a tabela não tem campos."));
    if (soma != registro)
        invalido(caminho,
                 QStringLiteral("o cabeçalho anuncia registros de %1 bytes, e os campos somam %2.").arg(registro).arg(soma));

    // Exactly the announced records after the header, then at most the
    // end-of-file mark: fewer bytes mean a cut file or a count that lies,
    // more mean a count that lies the other way.
    const qint64 esperado = qint64(cabecalho) + registros * registro;
    bool sobraMarca = false;
    // For example, a 129-byte header with 100 records of 55 bytes gives 5629 bytes; a 5630-byte
    // file passes only if its last byte is 0x1A.
    if (tamanho == esperado + 1) {
        char ultimo = 0;
        sobraMarca = arquivo.lerEm(esperado, &ultimo, 1) == 1 && quint8(ultimo) == FimDeArquivoDbf;
    }
    if (tamanho != esperado && !sobraMarca)
        invalido(caminho, QStringLiteral("o cabeçalho anuncia %1 registros de %2 bytes depois de %3 bytes de cabeçalho "
                                         "(%4 bytes), e o arquivo tem %5 bytes.")
                              .arg(registros)
                              .arg(registro)
                              .arg(cabecalho)
                              .arg(esperado)
                              .arg(tamanho));
    // shapelib indexes records with int, and excluido, nulo and texto cast the index to int, so a
    // larger count is refused here.
    if (registros > INT_MAX)
        invalido(caminho, QStringLiteral("anuncia %1 registros.").arg(registros));
    m_registros = registros;

    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    ganchos.FOpen = &abrirExato;
    ganchos.Error = &registrarErro;
    // The descriptor is published to abrirExato only for the length of this one DBFOpenLL call,
    // then reset to -1.
    tDescritorAberto = arquivo.descritor();
    tUltimoErro.clear();
    const QByteArray nome = QFile::encodeName(caminho);
    m_leitor->dbf = DBFOpenLL(nome.constData(), "rb", &ganchos);
    tDescritorAberto = -1;
    if (!m_leitor->dbf)
        invalido(caminho, tUltimoErro.isEmpty() ? QStringLiteral("o leitor de tabelas dBase não a aceitou.")
                                                : QString::fromLocal8Bit(tUltimoErro));
    // A cross-check that shapelib parsed the same record count and field count as the checks
    // above.
    if (DBFGetRecordCount(m_leitor->dbf) != registros || DBFGetFieldCount(m_leitor->dbf) != m_nomes.size())
        invalido(caminho, QStringLiteral("o leitor de tabelas dBase leu outro cabeçalho."));
}

TabelaDbase::~TabelaDbase() = default;

int TabelaDbase::campo(const QString &nome) const
{
    for (int i = 0; i < m_nomes.size(); ++i)
        if (m_nomes.at(i).compare(nome, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

// Out-of-range positions, including -1 from campo, give '\0', so numerico is false for them.
char TabelaDbase::tipo(int campo) const { return campo >= 0 && campo < m_tipos.size() ? m_tipos.at(campo) : '\0'; }

namespace {

[[noreturn]] void falhaLeitura(const QString &caminho, qint64 registro)
{
    // The record is reported 1-based, so index 0 appears as "registro 1".
    throw Erro(Erro::ErroCaminho,
               QStringLiteral("Não foi possível ler o registro %1 do arquivo %2.").arg(registro + 1).arg(caminho));
}

} // namespace

bool TabelaDbase::excluido(qint64 registro) const
{
    // Checked before the int cast, so an index beyond the table never reaches shapelib.
    if (registro < 0 || registro >= m_registros)
        falhaLeitura(m_caminho, registro);
    return DBFIsRecordDeleted(m_leitor->dbf, int(registro)) != 0;
}

bool TabelaDbase::nulo(qint64 registro, int campo) const
{
    if (registro < 0 || registro >= m_registros || campo < 0 || campo >= m_nomes.size())
        falhaLeitura(m_caminho, registro);
    return DBFIsAttributeNULL(m_leitor->dbf, int(registro), campo) != 0;
}

QString TabelaDbase::texto(qint64 registro, int campo) const
{
    if (registro < 0 || registro >= m_registros || campo < 0 || campo >= m_nomes.size())
        falhaLeitura(m_caminho, registro);
    const char *valor = DBFReadStringAttribute(m_leitor->dbf, int(registro), campo);
    // A null value from shapelib counts as a failed read. Otherwise the bytes are decoded as
    // Windows-1252 and trimmed, so a blank character field yields an empty text.
    if (!valor)
        falhaLeitura(m_caminho, registro);
    return Cp1252::decodificar(QByteArrayView(valor)).trimmed();
}

} // namespace fx::maintenance
