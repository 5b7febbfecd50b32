/*
 * Implements the scripted backend. Each Backend request first records what was shown. It then
 * takes the next answer from that kind's own queue, or reports to the handler and returns a
 * fallback when the queue is empty. Print jobs are wrapped in TrabalhoRoteiro, which forwards to
 * the PDF job from iniciarPdf and keeps a shared ImpressaoRoteiro record up to date; the Roteiro
 * holds the same record in m_impressoes, so a test can read it after the job is destroyed. The
 * recordings and the answer queues are cleared separately, by limpar and descartarRespostas.
 */
#include "platform/roteiro.h"

#include "platform/impressao.h"

#include <QDebug>

namespace fx::plataforma {
namespace {

// Joins the labels of the answers the box's buttons allow with '/', in the order respostasDe
// gives, so reports show which answers would have fitted.
QString nomeBotoes(Botoes b)
{
    QStringList nomes;
    for (Resposta r : respostasDe(b))
        nomes << textoResposta(r);
    return nomes.join(u'/');
}

QString descreverCaixa(const Caixa &c)
{
    return QStringLiteral("\"%1\" (título \"%2\", botões %3)").arg(c.texto, c.titulo, nomeBotoes(c.botoes));
}

QString nomeDialogo(TipoDialogo t)
{
    switch (t) {
    case TipoDialogo::Abrir:
        return QStringLiteral("abrir arquivo");
    case TipoDialogo::Salvar:
        return QStringLiteral("salvar arquivo");
    case TipoDialogo::Pasta:
        return QStringLiteral("escolher pasta");
    }
    // Reached only for a value outside the three listed kinds, which gets an empty name.
    return QString();
}

QString descreverTexto(const std::optional<QString> &t)
{
    // An empty optional is described as "cancelar", which is how a cancelled prompt or dialog is
    // queued.
    return t ? QStringLiteral("\"%1\"").arg(*t) : QStringLiteral("cancelar");
}

// The next queued answer, taken off its queue.
template <typename T>
T tirar(std::deque<T> &fila)
{
    // Callers check that the queue is not empty first, because front() on an empty deque is
    // undefined behaviour.
    T r = fila.front();
    fila.pop_front();
    return r;
}

// Reported as the destination when a job stands for the printer, in place of the PDF path.
const QString ImpressoraDeTeste = QStringLiteral("Impressora de teste");

// A job of the script: the pages go to a PDF, and what happens to the job is
// written down for the test.
class TrabalhoRoteiro final : public TrabalhoImpressao {
public:
    TrabalhoRoteiro(std::unique_ptr<TrabalhoImpressao> pdf, std::shared_ptr<ImpressaoRoteiro> registro, bool comoImpressora)
        : m_pdf(std::move(pdf))
        , m_registro(std::move(registro))
        , m_comoImpressora(comoImpressora)
    { }

    ~TrabalhoRoteiro() override
    {
        // A job destroyed while still open is recorded as aborted, so a record never stays Aberta
        // once its job is gone.
        if (m_registro->estado == ImpressaoRoteiro::Estado::Aberta)
            abortar();
    }

    QPagedPaintDevice *dispositivo() override { return m_pdf->dispositivo(); }

    bool novaPagina() override
    {
        const bool ok = m_pdf->novaPagina();
        // Only successful calls are counted. The record starts at 1 for the first page, so two
        // successful calls give 3.
        if (ok)
            ++m_registro->paginas;
        return ok;
    }

    bool terminar() override
    {
        // A second terminar(), or one after abortar(), returns false without touching the PDF or
        // the state.
        if (m_registro->estado != ImpressaoRoteiro::Estado::Aberta)
            return false;
        const bool ok = m_pdf->terminar();
        // A PDF that fails to finish marks the record Abortada, never Terminada.
        m_registro->estado = ok ? ImpressaoRoteiro::Estado::Terminada : ImpressaoRoteiro::Estado::Abortada;
        return ok;
    }

    void abortar() override
    {
        // After terminar() this returns at once, so the destructor's call cannot turn Terminada
        // into Abortada.
        if (m_registro->estado != ImpressaoRoteiro::Estado::Aberta)
            return;
        m_pdf->abortar();
        m_registro->estado = ImpressaoRoteiro::Estado::Abortada;
    }

    QString destino() const override { return m_comoImpressora ? ImpressoraDeTeste : m_pdf->destino(); }
    bool paraPdf() const override { return !m_comoImpressora; }

private:
    std::unique_ptr<TrabalhoImpressao> m_pdf;
    // Shared with Roteiro::m_impressoes, so the state and page count survive the job.
    std::shared_ptr<ImpressaoRoteiro> m_registro;
    bool m_comoImpressora;
};

} // namespace

Roteiro::Roteiro() = default;

Roteiro::~Roteiro()
{
    // Uninstalls only while this object is still the current backend; a backend installed later is
    // left alone.
    if (&backend() == this)
        instalar(nullptr);
}

Roteiro &Roteiro::responder(Resposta r)
{
    // Each builder returns *this, so answers chain, as in r.responder(a).entrada(t).arquivo(p).
    m_respostas.push_back(r);
    return *this;
}

Roteiro &Roteiro::entrada(std::optional<QString> texto)
{
    m_textos.push_back(std::move(texto));
    return *this;
}

Roteiro &Roteiro::arquivo(std::optional<QString> caminho)
{
    m_arquivos.push_back(std::move(caminho));
    return *this;
}

Roteiro &Roteiro::cor(std::optional<QColor> c)
{
    m_coresRespostas.push_back(std::move(c));
    return *this;
}

Roteiro &Roteiro::configuracao(bool aceita)
{
    m_configuracoesRespostas.push_back(aceita);
    return *this;
}

void Roteiro::aoNaoRoteirizado(std::function<void(const QString &)> tratador) { m_tratador = std::move(tratador); }

// Lists queue by queue in a fixed kind order, not in the order the answers were queued across
// kinds.
QStringList Roteiro::pendentes() const
{
    QStringList r;
    for (Resposta x : m_respostas)
        r << QStringLiteral("resposta %1").arg(textoResposta(x));
    for (const auto &t : m_textos)
        r << QStringLiteral("entrada %1").arg(descreverTexto(t));
    for (const auto &a : m_arquivos)
        r << QStringLiteral("arquivo %1").arg(descreverTexto(a));
    for (const auto &c : m_coresRespostas)
        r << QStringLiteral("cor %1").arg(c ? c->name() : QStringLiteral("cancelar"));
    for (bool b : m_configuracoesRespostas)
        r << QStringLiteral("configuração de impressora %1").arg(b ? QStringLiteral("aceita") : QStringLiteral("cancelada"));
    return r;
}

void Roteiro::descartarRespostas()
{
    m_respostas.clear();
    m_textos.clear();
    m_arquivos.clear();
    m_coresRespostas.clear();
    m_configuracoesRespostas.clear();
}

QStringList Roteiro::textos() const
{
    QStringList r;
    for (const Caixa &c : m_caixas)
        r << c.texto;
    return r;
}

Caixa Roteiro::ultima() const { return m_caixas.isEmpty() ? Caixa{} : m_caixas.last(); }

// Queues, the handler, the hooks and the settings are kept; only recordings and counters are
// reset.
void Roteiro::limpar()
{
    m_caixas.clear();
    m_entradas.clear();
    m_dialogos.clear();
    m_cores.clear();
    m_configuracoes = 0;
    m_naoRoteirizados.clear();
    m_emTransacao.clear();
    m_impressoes.clear();
    m_progressos.clear();
    m_cursorLigado = 0;
    m_cursorDesligado = 0;
    m_nivelCursor = 0;
    m_eventos = 0;
    m_bipes = 0;
}

QString Roteiro::ultimoPdf() const { return m_impressoes.isEmpty() ? QString() : m_impressoes.last()->pdf; }

void Roteiro::naoRoteirizado(const QString &descricao)
{
    m_naoRoteirizados << descricao;
    avisarTratador(descricao);
}

void Roteiro::avisarTratador(const QString &descricao)
{
    // Without a handler the description becomes a Qt warning and the run goes on.
    if (m_tratador)
        m_tratador(descricao);
    else
        qWarning().noquote() << descricao;
}

Resposta Roteiro::mensagem(const Caixa &caixa)
{
    // The hook runs before the box is recorded or answered.
    if (m_aoMostrar)
        m_aoMostrar(caixa);
    m_caixas << caixa;
    // The escape answer for these buttons, returned whenever no usable queued answer exists.
    const Resposta segura = respostaDeEscape(caixa.botoes);
    // Auto-accepted boxes are still recorded but take nothing from the queue.
    if (m_aceitarAvisos && caixa.botoes == Botoes::Ok && caixa.icone == Icone::Informacao)
        return Resposta::Ok;
    if (m_respostas.empty()) {
        naoRoteirizado(QStringLiteral("Caixa não roteirizada: ") + descreverCaixa(caixa));
        return segura;
    }
    const Resposta r = tirar(m_respostas);
    // A misfitting answer is consumed, not put back. With Sim then Ok queued, an OK box reports
    // Sim and gets the escape answer, and the next box receives Ok.
    if (!respostasDe(caixa.botoes).contains(r)) {
        naoRoteirizado(QStringLiteral("A resposta %1 não cabe na caixa ").arg(textoResposta(r)) + descreverCaixa(caixa));
        return segura;
    }
    return r;
}

std::optional<QString> Roteiro::entrada(const QString &pergunta, const QString &titulo, const QString &padrao)
{
    m_entradas << EntradaMostrada{pergunta, titulo, padrao};
    if (m_textos.empty()) {
        naoRoteirizado(QStringLiteral("Entrada não roteirizada: \"%1\" (título \"%2\")").arg(pergunta, titulo));
        return std::nullopt;
    }
    return tirar(m_textos);
}

std::optional<QString> Roteiro::proximoArquivo(const DialogoMostrado &d)
{
    m_dialogos << d;
    if (m_arquivos.empty()) {
        naoRoteirizado(QStringLiteral("Diálogo de %1 não roteirizado: \"%2\"").arg(nomeDialogo(d.tipo), d.dialogo.titulo));
        return std::nullopt;
    }
    return tirar(m_arquivos);
}

std::optional<QString> Roteiro::abrirArquivo(const DialogoArquivo &d)
{
    return proximoArquivo(DialogoMostrado{TipoDialogo::Abrir, d});
}

std::optional<QString> Roteiro::salvarArquivo(const DialogoArquivo &d)
{
    return proximoArquivo(DialogoMostrado{TipoDialogo::Salvar, d});
}

std::optional<QString> Roteiro::escolherPasta(const QString &titulo, const QString &pastaInicial)
{
    // A folder dialog fills only the title and starting folder of the DialogoArquivo.
    DialogoMostrado d;
    d.tipo = TipoDialogo::Pasta;
    d.dialogo.titulo = titulo;
    d.dialogo.pastaInicial = pastaInicial;
    return proximoArquivo(d);
}

std::optional<QColor> Roteiro::escolherCor(const QColor &inicial)
{
    m_cores << inicial;
    if (m_coresRespostas.empty()) {
        naoRoteirizado(QStringLiteral("Diálogo de cor não roteirizado (cor inicial %1)").arg(inicial.name()));
        return std::nullopt;
    }
    return tirar(m_coresRespostas);
}

bool Roteiro::configurarImpressora()
{
    // Counted even when unscripted, and an unscripted set-up answers false, as if cancelled.
    ++m_configuracoes;
    if (m_configuracoesRespostas.empty()) {
        naoRoteirizado(QStringLiteral("Configuração de impressora não roteirizada"));
        return false;
    }
    return tirar(m_configuracoesRespostas);
}

std::unique_ptr<TrabalhoImpressao> Roteiro::iniciarImpressao(const OpcoesImpressao &o)
{
    // Fails before any record is added, so impressoes() does not grow.
    if (m_falharImpressao)
        return nullptr;
    const bool comoImpressora = m_impressora && !o.forcarPdf;
    // forcarPdf gives ArquivoPedido and a file job. Otherwise, with a simulated printer the job
    // acts as the printer with no notice; without one it gets SemImpressora.
    const AvisoPdf aviso = o.forcarPdf ? AvisoPdf::ArquivoPedido : m_impressora ? AvisoPdf::Nenhum : AvisoPdf::SemImpressora;
    std::unique_ptr<TrabalhoImpressao> pdf = iniciarPdf(o, aviso);
    // When the PDF job cannot start, nothing is recorded.
    if (!pdf)
        return nullptr;
    auto registro = std::make_shared<ImpressaoRoteiro>();
    registro->opcoes = o;
    // Keeps the real PDF path even when destino() will report the test printer's name.
    registro->pdf = pdf->destino();
    m_impressoes << registro;
    return std::make_unique<TrabalhoRoteiro>(std::move(pdf), registro, comoImpressora);
}

void Roteiro::cursorEspera(bool ligado)
{
    if (ligado) {
        ++m_cursorLigado;
        ++m_nivelCursor;
    } else {
        ++m_cursorDesligado;
        // The level never drops below zero: on, off, off leaves it at 0 while cursorDesligado() is
        // 2.
        if (m_nivelCursor > 0)
            --m_nivelCursor;
    }
}

void Roteiro::abrirProgresso(const QString &titulo) { m_progressos.append({titulo, {}, true}); }

// A step or a close with no window open (the record forgotten meanwhile)
// is recorded under a window of no title.
void Roteiro::etapaProgresso(const QString &legenda, double posicao)
{
    // A step after a close, or with nothing opened, starts a new untitled window rather than
    // touching the closed one.
    if (m_progressos.isEmpty() || !m_progressos.last().aberto)
        m_progressos.append({QString(), {}, true});
    m_progressos.last().etapas.append({legenda, posicao});
}

void Roteiro::fecharProgresso()
{
    // A close with no open window is recorded as an untitled window, opened and closed at once.
    if (m_progressos.isEmpty() || !m_progressos.last().aberto)
        m_progressos.append({QString(), {}, true});
    m_progressos.last().aberto = false;
}

void Roteiro::pedidoEmTransacao(const QString &descricao)
{
    m_emTransacao << descricao;
    // Goes to the handler but not into naoRoteirizados(); the caller still answers the request as
    // usual.
    avisarTratador(QStringLiteral("Pedido ao usuário com uma transação aberta: ") + descricao);
}

void Roteiro::processarEventos()
{
    // The count rises before the hook runs, so the hook sees a total that includes the current
    // call.
    ++m_eventos;
    if (m_aoProcessar)
        m_aoProcessar();
}

void Roteiro::bipe() { ++m_bipes; }

} // namespace fx::plataforma
