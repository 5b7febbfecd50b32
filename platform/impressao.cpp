#include "platform/impressao.h"

#include "core/arquivos/caminhos.h"
#include "core/valores/relogio.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPageSize>
#include <QPaintEngine>
#include <QPainter>
#include <QPrinter>

namespace fx::plataforma {
namespace {

// The printer chosen in the printer set-up for this run.
QString &escolhida()
{
    static QString nome;
    return nome;
}

// One job on one QPrinter. The caller paints on dispositivo() with its own
// QPainter; a painter still open at the end is closed here, so that the
// document is always finished (or dropped) by this object.
class TrabalhoQPrinter final : public TrabalhoImpressao {
public:
    TrabalhoQPrinter(std::unique_ptr<QPrinter> impressora, const QString &pdf, AvisoPdf aviso)
        : m_impressora(std::move(impressora))
        , m_pdf(pdf)
        , m_aviso(aviso)
    { }

    ~TrabalhoQPrinter() override
    {
        // A job left behind by an error is dropped, never half-sent as if whole.
        if (m_estado == Estado::Aberto)
            abortar();
    }

    QPagedPaintDevice *dispositivo() override { return m_impressora.get(); }

    bool novaPagina() override
    {
        if (m_estado != Estado::Aberto)
            return false;
        return m_impressora->newPage();
    }

    bool terminar() override
    {
        if (m_estado != Estado::Aberto)
            return false;
        encerrarPintura();
        if (paraPdf() && tamanhoPdf() == 0) {
            // Nothing was painted: the file still has to be a readable document.
            QPainter vazio;
            if (vazio.begin(m_impressora.get()))
                vazio.end();
        }
        m_estado = Estado::Terminado;
        bool ok = m_impressora->printerState() != QPrinter::Error;
        if (paraPdf())
            ok = ok && tamanhoPdf() > 0;
        if (!ok) {
            if (paraPdf())
                QFile::remove(m_pdf);
            return false;
        }
        if (paraPdf() && m_aviso != AvisoPdf::Nenhum) {
            Caixa c;
            c.texto = textoPdfGravado(m_pdf, m_aviso);
            c.titulo = TituloImpressao;
            c.icone = Icone::Informacao;
            c.botoes = Botoes::Ok;
            mensagem(c);
        }
        return true;
    }

    void abortar() override
    {
        if (m_estado != Estado::Aberto)
            return;
        m_estado = Estado::Abortado;
        if (m_impressora->paintingActive())
            m_impressora->abort();
        // Spoolers that cannot withdraw a job still get it closed here; a PDF
        // is simply deleted.
        encerrarPintura();
        if (paraPdf())
            QFile::remove(m_pdf);
    }

    QString destino() const override { return paraPdf() ? m_pdf : m_impressora->printerName(); }
    bool paraPdf() const override { return !m_pdf.isEmpty(); }

private:
    enum class Estado { Aberto, Terminado, Abortado };

    void encerrarPintura()
    {
        if (!m_impressora->paintingActive())
            return;
        QPaintEngine *motor = m_impressora->paintEngine();
        if (motor && motor->painter())
            motor->painter()->end();
    }

    qint64 tamanhoPdf() const { return QFileInfo(m_pdf).size(); }

    std::unique_ptr<QPrinter> m_impressora;
    QString m_pdf;
    AvisoPdf m_aviso;
    Estado m_estado = Estado::Aberto;
};

void aplicarOpcoes(QPrinter &p, const OpcoesImpressao &o)
{
    p.setPageOrientation(o.paisagem ? QPageLayout::Landscape : QPageLayout::Portrait);
    p.setDocName(o.nomeDocumento.isEmpty() ? TituloAplicacao : o.nomeDocumento);
    p.setCreator(TituloAplicacao);
}

QString nomeSeguro(const QString &nome)
{
    QString r;
    for (QChar c : nome.trimmed()) {
        // Blanks, slashes and the like become '_'.
        r += (c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u'.') ? c : QChar(u'_');
    }
    while (r.startsWith(u'.'))
        r.remove(0, 1);
    return r.isEmpty() ? TituloAplicacao : r;
}

// A document may hold payers' names and amounts: like the database, it is
// for its owner and the group that uses the program, whatever the umask.
constexpr QFileDevice::Permissions ModoPdf = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup
                                             | QFileDevice::WriteGroup;
constexpr QFileDevice::Permissions ModoPasta = ModoPdf | QFileDevice::ExeOwner | QFileDevice::ExeGroup;

// The data folder, made with the database folder's mode when missing.
bool prepararPastaDados()
{
    const QString pasta = fx::Caminhos::pastaDados();
    if (QFileInfo(pasta).isDir())
        return true;
    return QDir().mkpath(pasta) && QFile::setPermissions(pasta, ModoPasta);
}

} // namespace

QString textoPdfGravado(const QString &caminho, AvisoPdf aviso)
{
    const QString arquivo = QDir::toNativeSeparators(caminho);
    if (aviso == AvisoPdf::SemImpressora)
        return QStringLiteral("Não foi encontrada impressora. O documento foi gravado no arquivo:\n") + arquivo;
    return QStringLiteral("O documento foi gravado no arquivo:\n") + arquivo;
}

QString impressoraEscolhida() { return escolhida(); }
void definirImpressoraEscolhida(const QString &nome) { escolhida() = nome; }

QPrinterInfo impressoraAtual()
{
    if (!escolhida().isEmpty()) {
        QPrinterInfo info = QPrinterInfo::printerInfo(escolhida());
        if (!info.isNull())
            return info;
    }
    return QPrinterInfo::defaultPrinter();
}

QString proximoArquivoPdf(const QString &nomeDocumento)
{
    const QDateTime agora = fx::Relogio::agora();
    const QDate d = agora.date();
    const QTime t = agora.time();
    const QString base = nomeSeguro(nomeDocumento)
                         + QString::asprintf("_%04d%02d%02d_%02d%02d%02d", d.year(), d.month(), d.day(), t.hour(), t.minute(),
                                             t.second());
    const QDir pasta(fx::Caminhos::pastaDados());
    QString caminho = pasta.filePath(base + QStringLiteral(".pdf"));
    for (int n = 2; QFileInfo::exists(caminho); ++n)
        caminho = pasta.filePath(base + QStringLiteral("_%1.pdf").arg(n));
    return caminho;
}

std::unique_ptr<TrabalhoImpressao> iniciarPdf(const OpcoesImpressao &o, AvisoPdf aviso)
{
    if (!prepararPastaDados())
        return nullptr;
    // Reserving the name now means two jobs in the same second never share a
    // file, and a folder we cannot write to is known before anything is painted.
    QString caminho;
    for (int tentativa = 0; tentativa < 100; ++tentativa) {
        caminho = proximoArquivoPdf(o.nomeDocumento);
        QFile reserva(caminho);
        if (reserva.open(QIODevice::WriteOnly | QIODevice::NewOnly)) {
            // The printer writes into this file and keeps its mode.
            if (reserva.setPermissions(ModoPdf))
                break;
            reserva.remove();
            return nullptr;
        }
        if (!QFileInfo::exists(caminho))
            return nullptr;
        caminho.clear();
    }
    if (caminho.isEmpty())
        return nullptr;

    auto impressora = std::make_unique<QPrinter>(QPrinter::HighResolution);
    impressora->setOutputFormat(QPrinter::PdfFormat);
    impressora->setOutputFileName(caminho);
    impressora->setPageSize(QPageSize(QPageSize::A4));
    aplicarOpcoes(*impressora, o);
    return std::make_unique<TrabalhoQPrinter>(std::move(impressora), caminho, aviso);
}

std::unique_ptr<TrabalhoImpressao> iniciarImpressora(const QPrinterInfo &info, const OpcoesImpressao &o)
{
    if (info.isNull())
        return nullptr;
    auto impressora = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    if (!impressora->isValid())
        return nullptr;
    aplicarOpcoes(*impressora, o);
    return std::make_unique<TrabalhoQPrinter>(std::move(impressora), QString(), AvisoPdf::Nenhum);
}

std::unique_ptr<TrabalhoImpressao> iniciarTrabalho(const OpcoesImpressao &o)
{
    if (o.forcarPdf)
        return iniciarPdf(o, AvisoPdf::ArquivoPedido);
    const QPrinterInfo info = impressoraAtual();
    if (info.isNull())
        return iniciarPdf(o, AvisoPdf::SemImpressora);
    return iniciarImpressora(info, o);
}

} // namespace fx::plataforma
