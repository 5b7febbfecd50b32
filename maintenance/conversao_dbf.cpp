#include "maintenance/conversao_dbf.h"

#include "core/arquivos/cp1252.h"
#include "core/erro.h"
#include "maintenance/cep_importacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <shapefil.h>

#include <climits>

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

quint32 le32(const QByteArray &b, int i)
{
    return quint32(quint8(b[i])) | quint32(quint8(b[i + 1])) << 8 | quint32(quint8(b[i + 2])) << 16
           | quint32(quint8(b[i + 3])) << 24;
}

quint16 le16(const QByteArray &b, int i) { return quint16(quint8(b[i]) | quint8(b[i + 1]) << 8); }

// dBase III and IV version bytes (with or without memo or SQL table flags).
bool versaoDbase(unsigned char v) { return (v & 0x07) == 3 || (v & 0x07) == 4; }

// shapelib opens "<name>.dbf" or "<name>.DBF" by itself; these hooks make it
// open exactly the file we checked, whatever the case of its extension, and
// no code-page side file.
thread_local QByteArray tCaminhoAberto;
thread_local QByteArray tUltimoErro;
SAFile (*gAbrirPadrao)(const char *, const char *) = nullptr;

SAFile abrirExato(const char *nome, const char *modo)
{
    const QByteArray n(nome);
    if (n.endsWith(".cpg") || n.endsWith(".CPG"))
        return nullptr;
    return gAbrirPadrao(tCaminhoAberto.constData(), modo);
}

void registrarErro(const char *mensagem) { tUltimoErro = QByteArray(mensagem); }

} // namespace

struct TabelaDbase::Leitor {
    DBFHandle dbf = nullptr;
    ~Leitor()
    {
        if (dbf)
            DBFClose(dbf);
    }
};

QString TabelaDbase::localizar(const QString &pasta, const QString &tabela)
{
    const QDir dir(pasta);
    const QString procurado = tabela + QStringLiteral(".dbf");
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QFileInfo &f : arquivos)
        if (f.fileName().compare(procurado, Qt::CaseInsensitive) == 0)
            return f.absoluteFilePath();
    return QString();
}

TabelaDbase::TabelaDbase(const QString &caminho)
    : m_caminho(caminho)
    , m_leitor(std::make_unique<Leitor>())
{
    QFile arquivo(caminho);
    const QFileInfo info(caminho);
    if (!info.exists() || info.isDir())
        throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
    if (!arquivo.open(QIODevice::ReadOnly)) {
        if (!info.isReadable())
            throw Erro(Erro::PermissaoNegada, QStringLiteral("Permissão negada: %1").arg(caminho));
        throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
    }
    const qint64 tamanho = arquivo.size();
    if (tamanho > TamanhoMaximo)
        invalido(caminho, QStringLiteral("tem %1 bytes, mais do que os %2 aceitos.").arg(tamanho).arg(TamanhoMaximo));
    if (tamanho < TamanhoCabecalho + TamanhoDescritor + 1)
        invalido(caminho, QStringLiteral("tem só %1 bytes, menos do que um cabeçalho com um campo.").arg(tamanho));

    const QByteArray inicio = arquivo.read(TamanhoCabecalho);
    if (inicio.size() != TamanhoCabecalho)
        throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
    if (!versaoDbase(quint8(inicio[0])))
        invalido(caminho, QStringLiteral("o primeiro byte (%1) não é de uma tabela dBase III ou IV.")
                              .arg(quint8(inicio[0]), 2, 16, QLatin1Char('0')));
    const qint64 registros = le32(inicio, 4);
    const int cabecalho = le16(inicio, 8);
    const int registro = le16(inicio, 10);
    if (cabecalho < TamanhoCabecalho + TamanhoDescritor + 1 || cabecalho > tamanho)
        invalido(caminho, QStringLiteral("o cabeçalho anuncia %1 bytes, e o arquivo tem %2.").arg(cabecalho).arg(tamanho));

    // The field descriptors, up to their terminator, which must lie inside
    // the header.
    const QByteArray descritores = arquivo.read(cabecalho - TamanhoCabecalho);
    if (descritores.size() != cabecalho - TamanhoCabecalho)
        throw Erro(Erro::ErroCaminho, QStringLiteral("Erro de acesso a caminho/arquivo: %1").arg(caminho));
    qint64 soma = 1; // the deletion flag
    int posicao = 0;
    bool terminado = false;
    while (posicao < descritores.size()) {
        if (quint8(descritores[posicao]) == FimDescritores) {
            terminado = true;
            break;
        }
        if (posicao + TamanhoDescritor > descritores.size())
            break;
        const QByteArray d = descritores.mid(posicao, TamanhoDescritor);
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
    if (tamanho == esperado + 1) {
        arquivo.seek(esperado);
        const QByteArray ultimo = arquivo.read(1);
        sobraMarca = ultimo.size() == 1 && quint8(ultimo[0]) == FimDeArquivoDbf;
    }
    if (tamanho != esperado && !sobraMarca)
        invalido(caminho, QStringLiteral("o cabeçalho anuncia %1 registros de %2 bytes depois de %3 bytes de cabeçalho "
                                         "(%4 bytes), e o arquivo tem %5 bytes.")
                              .arg(registros)
                              .arg(registro)
                              .arg(cabecalho)
                              .arg(esperado)
                              .arg(tamanho));
    if (registros > INT_MAX)
        invalido(caminho, QStringLiteral("anuncia %1 registros.").arg(registros));
    arquivo.close();
    m_registros = registros;

    SAHooks ganchos;
    SASetupDefaultHooks(&ganchos);
    gAbrirPadrao = ganchos.FOpen;
    ganchos.FOpen = &abrirExato;
    ganchos.Error = &registrarErro;
    tCaminhoAberto = QFile::encodeName(caminho);
    tUltimoErro.clear();
    m_leitor->dbf = DBFOpenLL(tCaminhoAberto.constData(), "rb", &ganchos);
    if (!m_leitor->dbf)
        invalido(caminho, tUltimoErro.isEmpty() ? QStringLiteral("o leitor de tabelas dBase não a aceitou.")
                                                : QString::fromLocal8Bit(tUltimoErro));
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

char TabelaDbase::tipo(int campo) const { return campo >= 0 && campo < m_tipos.size() ? m_tipos.at(campo) : '\0'; }

namespace {

[[noreturn]] void falhaLeitura(const QString &caminho, qint64 registro)
{
    throw Erro(Erro::ErroCaminho,
               QStringLiteral("Não foi possível ler o registro %1 do arquivo %2.").arg(registro + 1).arg(caminho));
}

} // namespace

bool TabelaDbase::excluido(qint64 registro) const
{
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
    if (!valor)
        falhaLeitura(m_caminho, registro);
    return Cp1252::decodificar(QByteArrayView(valor)).trimmed();
}

} // namespace fx::maintenance
