// The defaults editor's window: its groups laid out, its handlers connected,
// the pickers it opens and how it closes.

#include "titles/defaults/frmdadospadrao.h"

#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/nomeado.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/telas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::titles {
namespace {

// The heading: its text drawn twice on a transparent background, in black
// 15 twips lower and in dark blue over it, which gives it a shadow.
class TituloSombreado : public QWidget {
public:
    TituloSombreado(const QString &texto, QWidget *pai)
        : QWidget(pai)
        , m_texto(texto)
    {
        setObjectName(QStringLiteral("lblTitulo"));
        setAttribute(Qt::WA_TranslucentBackground);
        QFont f(QStringLiteral("MS Sans Serif"));
        f.setPointSizeF(13.5);
        f.setBold(true);
        setFont(f);
        const QFontMetrics m(f);
        // The text is drawn from x = 2, hence the 4 extra pixels of width. The height also leaves
        // room for the shadow's 15-twip drop plus 2 pixels; if paraPixels(15) gives 1, a font 20
        // pixels high asks for 23.
        setMinimumSize(m.horizontalAdvance(m_texto) + 4, m.height() + twips::paraPixels(15) + 2);
    }
    QString texto() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        // The baseline sits one pixel below the ascent, so the glyphs' tops stay inside the
        // widget.
        const int base = QFontMetrics(font()).ascent() + 1;
        p.setPen(Qt::black);
        // The black copy is drawn first, so the blue one drawn after covers it and only its lower
        // edge shows as the shadow.
        p.drawText(QPoint(2, base + twips::paraPixels(15)), m_texto);
        p.setPen(Qt::darkBlue);
        p.drawText(QPoint(2, base), m_texto);
    }

private:
    QString m_texto;
};

} // namespace

FrmDadosPadrao::FrmDadosPadrao(QWidget *pai)
    : TelaTitulo(pai)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Manter Dados Padrão"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    montarTela();
    ligarHandlers();
    // Nothing is saved while the editor is open: a close without "Aplicar"
    // never makes the entry screen reload the model.
    gbModeloSalvo = false;
    // Form_Load runs after the handlers are connected, so the options and boxes it sets also
    // enable, fill and clear their fields through those handlers.
    Form_Load();
}

FrmDadosPadrao::~FrmDadosPadrao() = default;

QString FrmDadosPadrao::textoMensagem(QString texto)
{
    // Pairs are first reduced to LF so that the second step does not double them. For example,
    // "a\r\nb\nc" becomes "a\nb\nc", then "a\r\nb\r\nc".
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\n', QStringLiteral("\r\n"));
    return texto;
}

TelaTitulo *FrmDadosPadrao::telaDeEntrada()
{
    RegistroTelas *r = RegistroTelas::atual();
    // nullptr also when the registered screen is not a TelaTitulo.
    return r ? qobject_cast<TelaTitulo *>(r->tela(NomeInclusaoTitulos)) : nullptr;
}

// --- the window ----------------------------------------------------------------------------------

void FrmDadosPadrao::montarTela()
{
    QGroupBox *modalidade = montarModalidade();
    QGroupBox *impressao = montarImpressao();
    montarListas();
    montarDadosTitulo();
    montarInstrucoes();
    QGroupBox *mensagens = montarMensagens();
    cmdmsgcedente->setText(QStringLiteral("Mensagem Bloqueto"));
    // The family's groups hold more than the editor shows.
    Frame3->setVisible(false);
    Frame9->setVisible(false);

    auto *titulo = new TituloSombreado(QStringLiteral("Manter os dados como padrão na presente sessão deste aplicativo"), this);

    auto *dados = new QGroupBox(this);
    dados->setObjectName(QStringLiteral("fraDadosPadrao"));
    chkBloqueto = nomeado(new QCheckBox(QStringLiteral("Bloqueto"), dados), "chkBloqueto");
    chkCarteira = nomeado(new QCheckBox(QStringLiteral("Carteira"), dados), "chkCarteira");
    chkDocumento = nomeado(new QCheckBox(QStringLiteral("Documento"), dados), "chkDocumento");
    chkDataEmissao = nomeado(new QCheckBox(QStringLiteral("Data de Emissão"), dados), "chkDataEmissao");
    ChkValorTitulo = nomeado(new QCheckBox(QStringLiteral("Valor do Título"), dados), "ChkValorTitulo");
    ChkTipoVencimento = nomeado(new QCheckBox(QStringLiteral("Tipo Vencimento"), dados), "ChkTipoVencimento");
    ChkDataVencimento = nomeado(new QCheckBox(QStringLiteral("Data Vencimento"), dados), "ChkDataVencimento");
    ChkAceite = nomeado(new QCheckBox(QStringLiteral("Aceite"), dados), "ChkAceite");
    CmbVCTO->setVisible(true);
    auto *g = new QGridLayout(dados);
    const std::pair<QCheckBox *, QWidget *> pares[] = {{chkBloqueto, CmbBloqueto},         {chkCarteira, cmbCarteira},
                                                       {chkDocumento, cmbDocumento},       {chkDataEmissao, mskdataEmissao},
                                                       {ChkValorTitulo, txtValorTitulo},   {ChkTipoVencimento, CmbVCTO},
                                                       {ChkDataVencimento, mskVencimento}, {ChkAceite, cmbAceite}};
    int linha = 0;
    for (auto [chk, campo] : pares) {
        // Pairs go two to a grid row: pair linha takes row linha / 2, its box column (linha % 2) *
        // 2 and its field the next column. So "Valor do Título" (linha 4) lands on row 2, columns
        // 0 and 1.
        g->addWidget(chk, linha / 2, (linha % 2) * 2);
        g->addWidget(campo, linha / 2, (linha % 2) * 2 + 1);
        // Each field starts disabled; only its box's handler enables it.
        campo->setEnabled(false);
        ++linha;
    }
    // Only the field columns stretch, so the boxes keep their width.
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);

    OKButton = new QPushButton(QStringLiteral("Aplicar"), this);
    OKButton->setObjectName(QStringLiteral("OKButton"));
    OKButton->setToolTip(QStringLiteral("Aplica dados padrão para a sessão atual"));
    OKButton->setDefault(true);
    CancelButton = new QPushButton(QStringLiteral("Voltar"), this);
    CancelButton->setObjectName(QStringLiteral("CancelButton"));
    CancelButton->setToolTip(QStringLiteral("Retorna a tela anterior"));
    CancelButton->setAutoDefault(false);
    definirCausaValidacao(CancelButton, false);

    auto *opcoes = new QHBoxLayout;
    opcoes->addWidget(modalidade);
    opcoes->addWidget(impressao);
    opcoes->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(OKButton);
    botoes->addWidget(CancelButton);
    auto *v = new QVBoxLayout(this);
    v->addWidget(titulo);
    v->addLayout(opcoes);
    v->addWidget(dados);
    // The instruction group gets stretch 1 and takes any extra height.
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addLayout(botoes);
    // The size is given in twips and converted to pixels.
    resize(twips::tamanho(11235, 7350));
}

void FrmDadosPadrao::ligarHandlers()
{
    // Wraps a bool handler so that any exception it raises is caught and reported by protegido
    // instead of leaving the signal.
    const auto protegida = [this](auto f) { return [this, f](bool marcado) { protegido(QString(), [&] { f(marcado); }); }; };
    // Only the option turning on acts; the one turning off also emits toggled(false), which is
    // ignored.
    connect(OptCobranca, &QRadioButton::toggled, this, protegida([this](bool on) {
                if (on)
                    opcaoModalidade(QStringLiteral("C"));
            }));
    connect(optDesconto, &QRadioButton::toggled, this, protegida([this](bool on) {
                if (on)
                    opcaoModalidade(QStringLiteral("D"));
            }));
    connect(optImprimeBanco, &QRadioButton::toggled, this, protegida([this](bool on) {
                if (on)
                    opcaoImpressao(QStringLiteral("B"));
            }));
    connect(OptImprimeCliente, &QRadioButton::toggled, this, protegida([this](bool on) {
                if (on)
                    opcaoImpressao(QStringLiteral("C"));
            }));
    for (auto [chk, lista] :
         {std::pair{chkBloqueto, CmbBloqueto}, std::pair{chkCarteira, cmbCarteira}, std::pair{chkDocumento, cmbDocumento}})
        connect(chk, &QCheckBox::toggled, this, [chk = chk, lista = lista] { seguirCaixa(chk, lista); });
    const auto ligarCampo = [this](QCheckBox *chk, QWidget *campo) {
        // Unticking a field's box disables it and empties it: a MaskField through its clip text
        // (tried first), a line edit by clear(). Other widget kinds are only disabled.
        connect(chk, &QCheckBox::toggled, this, [campo](bool on) {
            campo->setEnabled(on);
            if (on)
                return;
            if (auto *m = qobject_cast<MaskField *>(campo))
                m->setClipText(QString());
            else if (auto *t = qobject_cast<QLineEdit *>(campo))
                t->clear();
        });
    };
    ligarCampo(chkDataEmissao, mskdataEmissao);
    ligarCampo(ChkValorTitulo, txtValorTitulo);
    ligarCampo(ChkDataVencimento, mskVencimento);
    // The due-date kind's box also ticks or unticks the due-date box, which then enables or
    // empties mskVencimento through its own handler.
    connect(ChkTipoVencimento, &QCheckBox::toggled, this, [this](bool on) {
        CmbVCTO->setEnabled(on);
        if (!on) {
            // Unticked, the list loses both its chosen row and its typed text.
            CmbVCTO->setCurrentIndex(-1);
            CmbVCTO->setEditText(QString());
            // The colour goes back, the tool tip stays.
            definirCorFundo(CmbVCTO, corFundoJanela());
        }
        ChkDataVencimento->setChecked(on);
    });
    // The aceite list is only enabled or disabled; its choice stays when the box is unticked.
    connect(ChkAceite, &QCheckBox::toggled, cmbAceite, &QWidget::setEnabled);
    connect(CmbBloqueto, &QComboBox::currentIndexChanged, this, [this](int i) {
        // Index -1, sent when the list is emptied or loses its choice, runs nothing.
        if (i >= 0)
            protegido(QString(), [this] { CmbBloqueto_Click(); });
    });
    connect(cmbCarteira, &QComboBox::currentIndexChanged, this, [this] { cmbCarteira_Click(); });
    connect(cmbDocumento, &QComboBox::currentIndexChanged, this, [this] { cmbDocumento_Click(); });
    connect(CmbVCTO, &QComboBox::currentIndexChanged, this, [this] { CmbVCTO_Click(); });
    connect(cmbAceite, &QComboBox::currentIndexChanged, this, [this] { cmbAceite_Click(); });
    // "Aplicar" runs under protegido, so an exception from its checks or writing is reported, not
    // thrown out of the click.
    connect(OKButton, &QPushButton::clicked, this, [this] { protegido(QString(), [this] { OKButton_Click(); }); });
    ligarCampos();
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

messages::SeletorInstrucoes *FrmDadosPadrao::criarSeletorInstrucoes() { return new messages::FrmInstrucao_padrao(this, this); }

messages::SeletorMensagens *FrmDadosPadrao::criarSeletorMensagens()
{
    return new messages::FrmMensagem_Selecao_padrao(this, this);
}

// --- leaving -------------------------------------------------------------------------------------

void FrmDadosPadrao::CancelButton_Click()
{
    // The flag is set before close() so that closeEvent, run from it, knows the close came from
    // "Voltar" and not the close box.
    m_fechadoPorComando = true;
    close();
    // Set after close(): a close by command skips the reset inside closeEvent, so it is done here.
    gbModeloSalvo = false;
}

void FrmDadosPadrao::closeEvent(QCloseEvent *e)
{
    // The close box counts as "Voltar".
    if (!m_fechadoPorComando)
        gbModeloSalvo = false;
    // The shared modality and printing party go back to the entry screen's.
    if (TelaTitulo *entrada = telaDeEntrada()) {
        // The editor's option handlers and Form_Load change the shared modality and printing
        // party. Closing hands them back from the entry screen. An empty choice there leaves the
        // shared value as the editor left it.
        const QString m = entrada->modalidadeEscolhida();
        const QString i = entrada->impressaoEscolhida();
        if (!m.isEmpty())
            gsTipoCobranca = m;
        if (!i.isEmpty())
            gsRespImpressao = i;
    }
    // The family's own close handling runs after the shared values are restored.
    TelaTitulo::closeEvent(e);
}

} // namespace fx::titles
