#include "titles/defaults/frmdadospadrao.h"

#include "core/arquivos/modelo.h"
#include "core/bibliotecas/bancarias.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/posicionainstrucoes.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/campostitulo.h"
#include "titles/base/fototela.h"
#include "titles/base/modelotitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/base/telas.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::titles {
namespace {

QCheckBox *caixaMarcar(const QString &texto, QWidget *pai, const char *nome)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(QString::fromLatin1(nome));
    return c;
}

// Chooses the first row whose text equals the value without regard to case;
// none when no row does.
void escolherIgual(QComboBox *combo, const QString &valor)
{
    const QString v = valor.trimmed();
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemText(i).compare(v, Qt::CaseInsensitive) == 0) {
            combo->setCurrentIndex(i);
            return;
        }
    combo->setCurrentIndex(-1);
}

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
        setMinimumSize(m.horizontalAdvance(m_texto) + 4, m.height() + twips::paraPixels(15) + 2);
    }
    QString texto() const { return m_texto; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setFont(font());
        const int base = QFontMetrics(font()).ascent() + 1;
        p.setPen(Qt::black);
        p.drawText(QPoint(2, base + twips::paraPixels(15)), m_texto);
        p.setPen(Qt::darkBlue);
        p.drawText(QPoint(2, base), m_texto);
    }

private:
    QString m_texto;
};

// The first row whose row number (item data) is n.
void escolherLinha(QComboBox *combo, int n)
{
    for (int i = 0; i < combo->count(); ++i)
        if (combo->itemData(i).toInt() == n) {
            combo->setCurrentIndex(i);
            return;
        }
}

// The bank's date check; a library that cannot be loaded refuses the date
// with its own message.
bool dataAceita(const QString &digitos, QString &falha)
{
    try {
        return Bancos::dataValida(digitos);
    } catch (const Erro &e) {
        falha = e.descricao();
        return false;
    }
}

// The leave check of an instruction date. The discount date of 02 later
// than the due date is refused in this editor's own words, without the
// date; everything else as the title screens check it.
ResultadoCampo checarDataInstrucaoPadrao(int nn, const QString &clip, const QString &texto, const QString &vencimento, Data hoje)
{
    if (nn == 2 && !vazio(clip) && !vazio(vencimento) && aaaammdd(texto) > aaaammdd(vencimento) && Bancos::dataValida(clip))
        return campoRecusado(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento "));
    return checarDataInstrucao(nn, clip, texto, vencimento, hoje);
}

// Every typed key dropped: the value is chosen from the list.
void teclaDaListaPadrao(int &KeyAscii) { KeyAscii = 0; }

// The aceite: "s" or "S" chooses "S", "n" or "N" chooses "N" (the key
// itself typing nothing); Backspace and the copy key pass, nothing else.
FiltroTecla teclaAceitePadrao(QComboBox *aceite)
{
    return [aceite](int &KeyAscii) {
        const int k = maiusculaAnsi(KeyAscii);
        if (k == 'S' || k == 'N') {
            aceite->setCurrentIndex(aceite->findText(QString(QChar(k))));
            KeyAscii = 0;
        } else if (KeyAscii != teclas::Backspace && KeyAscii != 3) {
            KeyAscii = 0;
        }
    };
}

// Whether the list's text is its chosen row's.
bool textoDaLinha(const QComboBox *c) { return c->currentIndex() >= 0 && c->itemText(c->currentIndex()) == c->currentText(); }

// A message box's text with its line breaks as CR LF.
QString textoMensagem(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\n', QStringLiteral("\r\n"));
    return t;
}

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
    Form_Load();
}

FrmDadosPadrao::~FrmDadosPadrao() = default;

TelaTitulo *FrmDadosPadrao::telaDeEntrada()
{
    RegistroTelas *r = RegistroTelas::atual();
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
    chkBloqueto = caixaMarcar(QStringLiteral("Bloqueto"), dados, "chkBloqueto");
    chkCarteira = caixaMarcar(QStringLiteral("Carteira"), dados, "chkCarteira");
    chkDocumento = caixaMarcar(QStringLiteral("Documento"), dados, "chkDocumento");
    chkDataEmissao = caixaMarcar(QStringLiteral("Data de Emissão"), dados, "chkDataEmissao");
    ChkValorTitulo = caixaMarcar(QStringLiteral("Valor do Título"), dados, "ChkValorTitulo");
    ChkTipoVencimento = caixaMarcar(QStringLiteral("Tipo Vencimento"), dados, "ChkTipoVencimento");
    ChkDataVencimento = caixaMarcar(QStringLiteral("Data Vencimento"), dados, "ChkDataVencimento");
    ChkAceite = caixaMarcar(QStringLiteral("Aceite"), dados, "ChkAceite");
    CmbVCTO->setVisible(true);
    auto *g = new QGridLayout(dados);
    const std::pair<QCheckBox *, QWidget *> pares[] = {{chkBloqueto, CmbBloqueto},         {chkCarteira, cmbCarteira},
                                                       {chkDocumento, cmbDocumento},       {chkDataEmissao, mskdataEmissao},
                                                       {ChkValorTitulo, txtValorTitulo},   {ChkTipoVencimento, CmbVCTO},
                                                       {ChkDataVencimento, mskVencimento}, {ChkAceite, cmbAceite}};
    int linha = 0;
    for (auto [chk, campo] : pares) {
        g->addWidget(chk, linha / 2, (linha % 2) * 2);
        g->addWidget(campo, linha / 2, (linha % 2) * 2 + 1);
        campo->setEnabled(false);
        ++linha;
    }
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
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addLayout(botoes);
    resize(twips::tamanho(11235, 7350));
}

void FrmDadosPadrao::ligarHandlers()
{
    const auto protegida = [this](auto f) { return [this, f](bool marcado) { protegido(QString(), [&] { f(marcado); }); }; };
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
        connect(chk, &QCheckBox::toggled, this, [chk, lista] { seguirCaixa(chk, lista); });
    const auto ligarCampo = [this](QCheckBox *chk, QWidget *campo) {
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
    connect(ChkTipoVencimento, &QCheckBox::toggled, this, [this](bool on) {
        CmbVCTO->setEnabled(on);
        if (!on) {
            CmbVCTO->setCurrentIndex(-1);
            CmbVCTO->setEditText(QString());
            // The colour goes back, the tool tip stays.
            definirCorFundo(CmbVCTO, corFundoJanela());
        }
        ChkDataVencimento->setChecked(on);
    });
    connect(ChkAceite, &QCheckBox::toggled, cmbAceite, &QWidget::setEnabled);
    connect(CmbBloqueto, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0)
            protegido(QString(), [this] { CmbBloqueto_Click(); });
    });
    connect(cmbCarteira, &QComboBox::currentIndexChanged, this, [this] { cmbCarteira_Click(); });
    connect(cmbDocumento, &QComboBox::currentIndexChanged, this, [this] { cmbDocumento_Click(); });
    connect(CmbVCTO, &QComboBox::currentIndexChanged, this, [this] { CmbVCTO_Click(); });
    connect(cmbAceite, &QComboBox::currentIndexChanged, this, [this] { cmbAceite_Click(); });
    connect(OKButton, &QPushButton::clicked, this, [this] { protegido(QString(), [this] { OKButton_Click(); }); });
    ligarCampos();
    connect(CancelButton, &QPushButton::clicked, this, [this] { CancelButton_Click(); });
}

// The leave checks of the fields, the entry screen's rules and wording.
void FrmDadosPadrao::ligarCampos()
{
    // Key filters; Enter always reaches "Aplicar".
    const auto filtro = [](QWidget *campo, FiltroTecla f) { instalarFiltroTecla(campo, filtroComEnter(std::move(f))); };
    // The instruction fields take any character up to their length.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento, CmbVCTO})
        filtro(c, teclaDaListaPadrao);
    filtro(cmbAceite, teclaAceitePadrao(cmbAceite));
    filtro(txtValorTitulo, FiltroTeclaValor);

    // The code-table lists: type-ahead on what reaches them (a paste), the
    // whole text chosen on entry, a text that is no row told on leaving.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento}) {
        connect(c, &QComboBox::editTextChanged, this, [c] { BprAutoCompletaCombo(c); });
        selecionarAoEntrar(c);
        avisarForaDaListaAoSair(c);
    }
    ligarCheck(
        CmbBloqueto, [this](bool &c) { CmbBloqueto_Validate(c); }, false);
    ligarCheck(
        cmbCarteira, [this](bool &c) { cmbCarteira_Validate(c); }, false);
    ligarCheck(
        cmbDocumento, [this](bool &c) { cmbDocumento_Validate(c); }, false);
    ligarCheck(
        CmbVCTO, [this](bool &c) { CmbVCTO_Validate(c); }, false);
    ligarCheck(
        cmbAceite, [this](bool &c) { cmbAceite_Validate(c); }, false);

    // Eight digits of a date move on.
    selecionarAoEntrar(mskdataEmissao);
    connect(mskdataEmissao, &MaskField::Change, this, [this] {
        if (mskdataEmissao->ClipText().size() == 8)
            TentaFoco(ChkValorTitulo);
    });
    connect(mskVencimento, &MaskField::Change, this, [this] {
        if (mskVencimento->ClipText().size() == 8)
            TentaFoco(ChkAceite);
    });
    // The value: typed without points, shown with them once left; 13 digits
    // typed without a comma are read as 11 and 2 decimals.
    ligarDigitacaoValorTitulo();
    connect(eventos(txtValorTitulo), &EventosCampo::LostFocus, this, [this] { formatarValorTituloAoSair(); });

    ligarCheckDataEmissao();
    // Checked again once left; the missing kind is told only once.
    ligarCheck(
        mskVencimento, [this](bool &c) { mskVencimento_Validate(c, true); }, false);
    connect(eventos(mskVencimento), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        protegido(QString(), [&] { mskVencimento_Validate(ignorado, false); });
    });
    ligarCheck(
        txtValorTitulo,
        [this](bool &c) {
            // A zero value is refused here whatever the bloqueto.
            ResultadoCampo r = checarValorTitulo(txtValorTitulo->text(), true, QStringLiteral("S01"));
            if (r.aceito() && r.texto) {
                const std::optional<NumeroTexto> v = lerNumero(*r.texto);
                if (v && v->zero()) {
                    r.mensagem = QStringLiteral("O valor do título deve ser maior do que zero");
                    r.recusa = true;
                    r.foco = true;
                    r.seleciona = true;
                }
            }
            txtValorTitulo->setMaxLength(17);
            aplicarResultado(txtValorTitulo, r, c);
        },
        false);

    const std::pair<int, MaskField *> datas[] = {{2, instrucoes->mskData_instr02},
                                                 {3, instrucoes->MSKDATA_INSTR_03},
                                                 {9, instrucoes->mskData_instr09},
                                                 {14, instrucoes->mskdata_instr14}};
    for (auto [nn, campo] : datas)
        ligarCheck(
            campo,
            [this, nn, campo](bool &c) {
                // A blank date is for "Aplicar" to refuse.
                if (vazio(campo->ClipText()))
                    return;
                const QString venc = CmbVCTO->currentText().trimmed().toUpper() == u"DATA" && !mskVencimento->ClipText().isEmpty()
                                         ? mskVencimento->Text()
                                         : QString();
                aplicarResultado(campo, checarDataInstrucaoPadrao(nn, campo->ClipText(), campo->Text(), venc, Data::hoje()), c);
            },
            false);
    const std::pair<int, QLineEdit *> valores[] = {
        {2, instrucoes->txtValor_instr02}, {3, instrucoes->txtValor_instr03}, {4, instrucoes->txtValor_instr04},
        {5, instrucoes->txtValor_instr05}, {6, instrucoes->txtValor_instr06}, {7, instrucoes->txtValor_instr07},
        {8, instrucoes->txtValor_instr08}, {9, instrucoes->txtValor_instr09}, {14, instrucoes->txtValor_instr_14}};
    for (auto [nn, campo] : valores)
        ligarCheck(
            campo,
            [this, nn, campo](bool &c) {
                aplicarResultado(
                    campo,
                    checarValorInstrucao(nn, campo->text(), ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString()), c);
            },
            false);
    ligarCheck(
        instrucoes->txtValor_instr01,
        [this](bool &c) {
            aplicarResultado(instrucoes->txtValor_instr01,
                             checarAbatimento(instrucoes->txtValor_instr01->text(),
                                              ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString()),
                             c);
        },
        false);
    const std::pair<int, QLineEdit *> percentuais[] = {{3, instrucoes->txtPerc_Instr03},  {7, instrucoes->txtPerc_instr07},
                                                       {10, instrucoes->txtperc_instr10}, {12, instrucoes->txtPerc_instr12},
                                                       {13, instrucoes->txtPerc_instr13}, {18, instrucoes->txtperc_instr_18}};
    for (auto [nn, campo] : percentuais)
        ligarCheck(
            campo, [this, nn, campo](bool &c) { aplicarResultado(campo, checarPercentualInstrucao(nn, campo->text()), c); },
            false);
    const std::pair<int, QLineEdit *> prazos[] = {{11, instrucoes->txtPrazo_instr11},
                                                  {12, instrucoes->txtPrazo_instr12},
                                                  {13, instrucoes->txtPrazo_instr13},
                                                  {15, instrucoes->txtPrazo_instr15},
                                                  {16, instrucoes->txtPrazo_instr16}};
    for (auto [nn, campo] : prazos)
        ligarCheck(
            campo, [this, nn, campo](bool &c) { aplicarResultado(campo, checarPrazoInstrucao(nn, campo->text()), c); }, false);
}

void FrmDadosPadrao::seguirCaixa(QCheckBox *chk, QComboBox *lista)
{
    lista->setEnabled(chk->isChecked() && lista->count() > 0);
    if (!chk->isChecked() && lista->currentIndex() >= 0) {
        lista->setCurrentIndex(-1);
        lista->setEditText(QString());
    }
}

void FrmDadosPadrao::depoisDeMontar(QCheckBox *chk, QComboBox *lista)
{
    if (m_listasMarcam && lista->count() > 0) {
        chk->setChecked(true);
        lista->setEnabled(true);
        return;
    }
    seguirCaixa(chk, lista);
}

void FrmDadosPadrao::mskVencimento_Validate(bool &Cancel, bool avisarTipoVazio)
{
    if (vazio(CmbVCTO->currentText())) {
        if (avisarTipoVazio)
            plataforma::aviso(QStringLiteral("Informe tipo de vencimento"));
        MarcaCampoObrigatorio(CmbVCTO, QStringLiteral("Informe tipo de vencimento"));
        return;
    }
    if (CmbVCTO->currentText().trimmed().toUpper() != u"DATA")
        return;
    aplicarResultado(mskVencimento,
                     checarVencimento(mskVencimento->ClipText(), mskVencimento->Text(), mskdataEmissao->ClipText(),
                                      mskdataEmissao->Text(), Data::hoje()),
                     Cancel);
}

void FrmDadosPadrao::CmbBloqueto_Validate(bool &Cancel)
{
    if (checarLista(CmbBloqueto, QStringLiteral("Informe o Bloqueto"), Cancel))
        DesmarcaCampoObrigatorio(CmbBloqueto);
}

void FrmDadosPadrao::cmbCarteira_Validate(bool &Cancel)
{
    // An empty list is marked only while it can be chosen from.
    const bool vaziaHabilitada = vazio(cmbCarteira->currentText()) && cmbCarteira->isEnabled();
    if (vaziaHabilitada) {
        MarcaCampoObrigatorio(cmbCarteira, QStringLiteral("Informe a carteira"));
        return;
    }
    if (!vazio(cmbCarteira->currentText()) && !textoDaLinha(cmbCarteira)) {
        checarLista(cmbCarteira, QString(), Cancel);
        return;
    }
    // The fine percentages in the carteira's format; the interest
    // instructions locked for the species without interest.
    if (const RegistroCarteira *c = carteiraEscolhida(); c && !vazio(cmbCarteira->currentText()))
        for (QLineEdit *perc : {instrucoes->txtPerc_instr12, instrucoes->txtPerc_instr13})
            escreverCampo(perc, percentualMultaDaCarteira(perc->text(), c->codRemessa));
    aplicarTravaJuros();
    DesmarcaCampoObrigatorio(cmbCarteira);
}

void FrmDadosPadrao::CmbVCTO_Validate(bool &Cancel)
{
    if (vazio(CmbVCTO->currentText())) {
        MarcaCampoObrigatorio(CmbVCTO, QStringLiteral("Informe o tipo de vencimento"));
        ChkDataVencimento->setChecked(false);
        ChkDataVencimento->setEnabled(false);
        return;
    }
    if (!textoDaLinha(CmbVCTO)) {
        plataforma::aviso(MensagemOpcaoValida);
        Cancel = true;
        return;
    }
    if (CmbVCTO->currentText().trimmed().toUpper() == u"DATA") {
        mskVencimento->setEnabled(true);
        ChkDataVencimento->setEnabled(true);
    }
    DesmarcaCampoObrigatorio(CmbVCTO);
}

void FrmDadosPadrao::cmbAceite_Validate(bool &Cancel)
{
    if (vazio(cmbAceite->currentText())) {
        MarcaCampoObrigatorio(cmbAceite, QStringLiteral("Informe o aceite"));
        return;
    }
    if (!textoDaLinha(cmbAceite)) {
        plataforma::aviso(QStringLiteral("Informe uma opção da lista"));
        Cancel = true;
        return;
    }
    DesmarcaCampoObrigatorio(cmbAceite);
}

void FrmDadosPadrao::cmbAceite_Click()
{
    bool ignorado = false;
    cmbAceite_Validate(ignorado);
}

void FrmDadosPadrao::CmbBloqueto_Click()
{
    const RegistroBloqueto *b = bloquetoEscolhido();
    if (!b)
        return;
    for (auto [indicador, chk, botao] :
         {std::tuple{b->indMsgFrente, ChkMsgfrente, cmdSelMensagemFrente}, std::tuple{b->indMsgVerso, ChkMsgverso, CmdMsgVerso},
          std::tuple{b->indMsgCedente, chkMsgCedente, cmdmsgcedente}}) {
        const bool aceita = indicador.trimmed().toUpper() == u"S";
        botao->setEnabled(aceita);
        if (!aceita)
            chk->setChecked(false);
    }
    BprMontaCarteiras();
    depoisDeMontar(chkCarteira, cmbCarteira);
    BprMontaDocumentos();
    depoisDeMontar(chkDocumento, cmbDocumento);
    bool ignorado = false;
    CmbBloqueto_Validate(ignorado);
}

void FrmDadosPadrao::cmbCarteira_Click()
{
    bool ignorado = false;
    cmbCarteira_Validate(ignorado);
}

void FrmDadosPadrao::cmbDocumento_Click()
{
    if (vazio(cmbDocumento->currentText()))
        return;
    bool ignorado = false;
    cmbDocumento_Validate(ignorado);
    const RegistroDocumento *d = documentoEscolhido();
    if (!d)
        return;
    // A document that takes a drawer has no beneficiary message.
    if (QString::number(d->numeroDocumento).startsWith(u'5')) {
        cmdmsgcedente->setEnabled(false);
        definirMensagem(QStringLiteral("B"), QString());
    } else {
        cmdmsgcedente->setEnabled(true);
    }
}

void FrmDadosPadrao::CmbVCTO_Click()
{
    // An emptied kind takes the due date with it.
    if (vazio(CmbVCTO->currentText())) {
        mskVencimento->setClipText(QString());
        mskVencimento->setEnabled(false);
        ChkDataVencimento->setChecked(false);
        ChkDataVencimento->setEnabled(false);
        return;
    }
    bool recusou = false;
    CmbVCTO_Validate(recusou);
    if (!textoDaLinha(CmbVCTO))
        return;
    if (CmbVCTO->currentText().trimmed().toUpper() == u"DATA") {
        mskVencimento->setEnabled(true);
        ChkDataVencimento->setChecked(true);
        ChkDataVencimento->setEnabled(true);
    }
}

void FrmDadosPadrao::opcaoModalidade(const QString &letra)
{
    gsTipoCobranca = letra;
    for (QComboBox *c : {cmbCarteira, cmbDocumento}) {
        c->clear();
        c->setEnabled(false);
    }
    colCmbCarteira.clear();
    colCmbDocumento.clear();
    if (letra == u"D") {
        optImprimeBanco->setChecked(true);
        OptImprimeCliente->setEnabled(false);
    } else {
        OptImprimeCliente->setEnabled(true);
    }
    BprMontaBloquetos(gsTipoCobranca, impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida());
    depoisDeMontar(chkBloqueto, CmbBloqueto);
    BprLimpaInstrucoes();
    // Back to "Cobrança", the front message can be chosen again whatever
    // the bloqueto refilled said.
    if (letra == u"C")
        cmdSelMensagemFrente->setEnabled(true);
}

void FrmDadosPadrao::opcaoImpressao(const QString &letra)
{
    gsRespImpressao = letra;
    for (QComboBox *c : {cmbCarteira, cmbDocumento}) {
        c->clear();
        c->setEnabled(false);
    }
    colCmbCarteira.clear();
    colCmbDocumento.clear();
    BprMontaBloquetos(modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida(), letra);
    depoisDeMontar(chkBloqueto, CmbBloqueto);
    // The beneficiary prints: the bloqueto is the next thing to choose.
    if (letra == u"C" && vazio(CmbBloqueto->currentText()))
        TentaFoco(CmbBloqueto);
}

messages::SeletorInstrucoes *FrmDadosPadrao::criarSeletorInstrucoes() { return new messages::FrmInstrucao_padrao(this, this); }

messages::SeletorMensagens *FrmDadosPadrao::criarSeletorMensagens()
{
    return new messages::FrmMensagem_Selecao_padrao(this, this);
}

// --- opening -------------------------------------------------------------------------------------

void FrmDadosPadrao::Form_Load()
{
    if (TelaTitulo *e = telaDeEntrada()) {
        // The lists' boxes and rows come from the entry screen: a list with
        // one row chooses nothing by itself while they are copied.
        escolheLinhaUnica = false;
        m_listasMarcam = false;
        // The entry screen's options, the shared modality and printing
        // party after them, and the bloqueto list for both.
        const FotoTela entrada = e->fotoTela();
        OptCobranca->setChecked(entrada.marcado(QStringLiteral("OptCobranca")));
        optDesconto->setChecked(entrada.marcado(QStringLiteral("optDesconto")));
        optImprimeBanco->setChecked(entrada.marcado(QStringLiteral("optImprimeBanco")));
        OptImprimeCliente->setChecked(entrada.marcado(QStringLiteral("OptImprimeCliente")));
        if (optImprimeBanco->isChecked())
            gsRespImpressao = QStringLiteral("B");
        else if (OptImprimeCliente->isChecked())
            gsRespImpressao = QStringLiteral("C");
        if (optDesconto->isChecked())
            gsTipoCobranca = QStringLiteral("D");
        else if (OptCobranca->isChecked())
            gsTipoCobranca = QStringLiteral("C");
        protegido(QString(), [this] {
            BprMontaBloquetos(gsTipoCobranca, gsRespImpressao);
            depoisDeMontar(chkBloqueto, CmbBloqueto);
        });
        protegido(QString(), [this] { AUXcmdDadosPadrao_Click(); });
        if (TelaTitulo *e = telaDeEntrada()) {
            const FotoTela entrada = e->fotoTela();
            cmdSelMensagemFrente->setEnabled(entrada.habilitado(QStringLiteral("cmdSelMensagemFrente")));
            cmdmsgcedente->setEnabled(entrada.habilitado(QStringLiteral("cmdmsgcedente")));
            CmdMsgVerso->setEnabled(entrada.habilitado(QStringLiteral("CmdMsgVerso")));
        }
    } else {
        escolheLinhaUnica = true;
        m_listasMarcam = true;
        BprBuscaDadosPadrao();
    }
    // Once open, a filled list chooses its lone row and ticks its box.
    escolheLinhaUnica = true;
    m_listasMarcam = true;
    disporInstrucoesAoAbrir();
}

void FrmDadosPadrao::disporInstrucoesAoAbrir()
{
    protegido(QStringLiteral("Erro ao abrir os Dados Padrão."), [this] { BprPosicionaInstrucoes(this); });
    dispoeInstrucoesDoModelo(190);
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = instrucoes->chkInstrucao(nn);
        chk->move(twips::paraPixels(75), twips::paraPixels(nn == 17 ? 35 : 45));
        chk->setFocusPolicy(Qt::ClickFocus);
    }
    // The fields one after the other in the order of the frames, right
    // after "Selecionar"; their lengths are the family's.
    QWidget *anterior = instrucoes->cmdInstrucoes;
    for (const QString &nome : camposInstrucoes()) {
        QWidget *campo = instrucoes->controleInstrucao(nome);
        setTabOrder(anterior, campo);
        anterior = campo;
    }
    instrucoes->chkInstrucao(18)->resize(twips::paraPixels(1900), instrucoes->chkInstrucao(18)->height());
}

void FrmDadosPadrao::dispoeInstrucoesDoModelo(int topo)
{
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        QCheckBox *chk = instrucoes->chkInstrucao(nn);
        if (!chk->isChecked())
            continue;
        instrucoes->mostrarMarcada(nn, topo, nn == 18 ? 1900 : 1500);
        instrucoes->picespacoInstrucao->setVisible(false);
        topo += 360;
    }
}

void FrmDadosPadrao::BprBuscaDadosPadrao()
{
    try {
        // The modality as stored; blank is "Cobrança", another letter changes
        // nothing.
        const QString tipo = BprLeDadosPadrao(chave::TipoCobranca).trimmed().toUpper();
        if (tipo.isEmpty() || tipo == u"C") {
            gsTipoCobranca = QStringLiteral("C");
            if (OptCobranca->isChecked())
                opcaoModalidade(QStringLiteral("C"));
            OptCobranca->setChecked(true);
        } else if (tipo == u"D") {
            optDesconto->setChecked(true);
        }
        // Another letter leaves the option chosen at creation; the shared
        // modality mirrors what the screen shows.
        if (const QString mostrada = modalidadeEscolhida(); !mostrada.isEmpty())
            gsTipoCobranca = mostrada;
        // The printing party upper-cased, so that a stored "c" still finds
        // the beneficiary's bloquetos.
        const QString impressao = BprLeDadosPadrao(chave::TipoImpressao).trimmed().toUpper();
        if (impressao.isEmpty() || impressao == u"B") {
            if (optImprimeBanco->isChecked())
                opcaoImpressao(QStringLiteral("B"));
            optImprimeBanco->setChecked(true);
        } else if (impressao == u"C" && OptImprimeCliente->isEnabled()) {
            OptImprimeCliente->setChecked(true);
        }

        const DadosPadrao p = lerDadosPadrao();
        chkDataEmissao->setChecked(!p.dataEmissao.isEmpty());
        ChkValorTitulo->setChecked(!p.valorTitulo.isEmpty());
        ChkTipoVencimento->setChecked(!p.tipoVencimento.isEmpty());
        ChkDataVencimento->setChecked(!p.dataVencimento.isEmpty());
        ChkAceite->setChecked(!p.aceite.isEmpty());

        const auto lista = [this](const QString &nome, const LinhaModelo &l, QCheckBox *chk, QComboBox *combo) {
            if (l.vazia()) {
                chk->setChecked(false);
                seguirCaixa(chk, combo);
                return;
            }
            chk->setChecked(true);
            if (combo->count() > 0) {
                const std::optional<int> n = l.numero();
                if (!n)
                    throw Erro(13, descricaoLinhaInvalida(nome, l));
                // A number that is no row keeps the row the list had.
                escolherLinha(combo, *n);
            }
            seguirCaixa(chk, combo);
        };
        lista(chave::Bloqueto, p.bloqueto, chkBloqueto, CmbBloqueto);
        lista(chave::Carteira, p.carteira, chkCarteira, cmbCarteira);
        lista(chave::Documento, p.documento, chkDocumento, cmbDocumento);

        if (!p.dataEmissao.isEmpty())
            mskdataEmissao->setText(p.dataEmissao);
        if (!p.valorTitulo.isEmpty()) {
            txtValorTitulo->setMaxLength(32767);
            txtValorTitulo->setText(formatarTexto(p.valorTitulo, u"#,##0.00"));
        }
        if (!p.tipoVencimento.isEmpty())
            escolherIgual(CmbVCTO, p.tipoVencimento);
        if (!p.dataVencimento.isEmpty())
            mskVencimento->setText(p.dataVencimento);
        if (!p.aceite.isEmpty())
            escolherIgual(cmbAceite, p.aceite);

        definirMensagem(QStringLiteral("F"), p.mensagemFrente);
        definirMensagem(QStringLiteral("B"), p.mensagemCedente);
        definirMensagem(QStringLiteral("V"), p.mensagemVerso);

        const QString modalidade = OptCobranca->isChecked() ? QStringLiteral("C") : QStringLiteral("D");
        for (int nn : instrucoesDoModelo(modalidade)) {
            const InstrucaoPadrao &i = p.instrucao(nn);
            if (!i.preenchida())
                continue;
            if (nn != 1)
                instrucoes->picespacoInstrucao->setVisible(false);
            instrucoes->Fra_instrucao(nn)->setVisible(true);
            instrucoes->chkInstrucao(nn)->setChecked(true);
            instrucoes->definirInstrucao(nn, InstrucaoNaTela{true, i.data, i.prazo, i.percentual, i.valor});
        }
    } catch (const std::exception &e) {
        plataforma::mensagem(QString::fromStdString(e.what()), plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    }
}

void FrmDadosPadrao::AUXcmdDadosPadrao_Click()
{
    TelaTitulo *tela = telaDeEntrada();
    if (!tela)
        return;
    const FotoTela e = tela->fotoTela();
    try {
        if (e.marcado(QStringLiteral("OptCobranca")))
            OptCobranca->setChecked(true);
        else if (e.marcado(QStringLiteral("optDesconto")))
            optDesconto->setChecked(true);
        if (e.marcado(QStringLiteral("optImprimeBanco")))
            optImprimeBanco->setChecked(true);
        else if (e.marcado(QStringLiteral("OptImprimeCliente")))
            OptImprimeCliente->setChecked(true);

        copiarCampos(e);

        // The lists by position; their boxes follow what was copied.
        const auto lista = [this, &e](const char *daEntrada, QComboBox *combo, QCheckBox *chk) {
            const int i = e.ler(QString::fromLatin1(daEntrada)).indice;
            if (i >= combo->count())
                throw Erro(381, QStringLiteral("Índice de lista inválido: ") + QString::number(i));
            if (i >= 0)
                chk->setChecked(true);
            combo->setCurrentIndex(i);
            if (vazio(combo->currentText()))
                chk->setChecked(false);
            seguirCaixa(chk, combo);
        };
        lista("CmbBloqueto", CmbBloqueto, chkBloqueto);
        lista("cmbCarteira", cmbCarteira, chkCarteira);
        lista("cmbDocumento", cmbDocumento, chkDocumento);
    } catch (const std::exception &ex) {
        plataforma::mensagem(QString::fromStdString(ex.what()), plataforma::Botoes::Ok, plataforma::Icone::Informacao);
    }
}

void FrmDadosPadrao::copiarCampos(const FotoTela &e)
{
    BprLimpaInstrucoes();
    for (const QString &l : {QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("V")})
        definirMensagem(l, QString());

    const QString emissao = e.clip(QStringLiteral("mskdataEmissao"));
    QString valor = e.texto(QStringLiteral("txtValorTitulo"));
    const QString tipo = e.texto(QStringLiteral("CmbVCTO"));
    const QString vencimento = e.clip(QStringLiteral("mskVencimento"));
    const QString aceite = e.texto(QStringLiteral("cmbAceite"));

    chkDataEmissao->setChecked(!vazio(emissao));
    ChkValorTitulo->setChecked(!vazio(valor));
    if (!vazio(valor))
        valor = formatarTexto(valor, u"#,##0.00");
    const bool semTipo = vazio(tipo) || (vencimento.isEmpty() && tipo.trimmed().toUpper() == u"DATA");
    ChkTipoVencimento->setChecked(!semTipo);
    ChkDataVencimento->setChecked(!vazio(vencimento));
    ChkAceite->setChecked(!vazio(aceite));

    // Only the instructions the model keeps; 03 hands over its value.
    for (int nn : {1, 2, 3, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17}) {
        InstrucaoNaTela v = instrucaoNaFoto(e, nn);
        if (!v.marcada)
            continue;
        if (nn == 3) {
            v.data.clear();
            v.percentual.clear();
        }
        instrucoes->Fra_instrucao(nn)->setVisible(true);
        instrucoes->chkInstrucao(nn)->setChecked(true);
        instrucoes->definirInstrucao(nn, v);
    }
    dispoeInstrucoesDoModelo(190);

    // The model's line breaks of the front and back messages come back;
    // the beneficiary's message is copied as it stands.
    if (e.marcado(QStringLiteral("ChkMsgfrente")))
        definirMensagem(QStringLiteral("F"),
                        decodificarQuebrasModelo(textoMensagem(e.texto(QStringLiteral("txtmensagem_Frente")))));
    if (e.marcado(QStringLiteral("ChkMsgverso")))
        definirMensagem(QStringLiteral("V"),
                        decodificarQuebrasModelo(textoMensagem(e.texto(QStringLiteral("txtmensagem_Verso")))));
    if (e.marcado(QStringLiteral("chkMsgCedente")))
        definirMensagem(QStringLiteral("B"), textoMensagem(e.texto(QStringLiteral("txtmensagem_Cedente"))));

    if (!vazio(emissao))
        mskdataEmissao->setClipText(emissao);
    if (!vazio(valor)) {
        txtValorTitulo->setMaxLength(32767);
        txtValorTitulo->setText(valor);
    }
    if (!semTipo)
        escolherIgual(CmbVCTO, tipo);
    if (!vazio(vencimento))
        mskVencimento->setClipText(vencimento);
    if (!vazio(aceite))
        escolherIgual(cmbAceite, aceite);
}

// --- leaving -------------------------------------------------------------------------------------

void FrmDadosPadrao::CancelButton_Click()
{
    m_fechadoPorComando = true;
    close();
    gbModeloSalvo = false;
}

void FrmDadosPadrao::closeEvent(QCloseEvent *e)
{
    // The close box counts as "Voltar".
    if (!m_fechadoPorComando)
        gbModeloSalvo = false;
    // The shared modality and printing party go back to the entry screen's.
    if (TelaTitulo *entrada = telaDeEntrada()) {
        const QString m = entrada->modalidadeEscolhida();
        const QString i = entrada->impressaoEscolhida();
        if (!m.isEmpty())
            gsTipoCobranca = m;
        if (!i.isEmpty())
            gsRespImpressao = i;
    }
    TelaTitulo::closeEvent(e);
}

// --- "Aplicar" -----------------------------------------------------------------------------------

bool FrmDadosPadrao::recusar(const QString &mensagem, QWidget *foco, bool selecionar)
{
    plataforma::aviso(mensagem);
    TentaFoco(foco);
    if (selecionar)
        if (auto *m = qobject_cast<MaskField *>(foco))
            m->selectAll();
    return false;
}

bool FrmDadosPadrao::checarCampos()
{
    if (chkBloqueto->isChecked() && vazio(CmbBloqueto->currentText()))
        return recusar(QStringLiteral("Informe o bloqueto."), CmbBloqueto);
    if (chkCarteira->isChecked() && vazio(cmbCarteira->currentText()))
        return recusar(QStringLiteral("Informe a Carteira."), cmbCarteira);
    if (chkDocumento->isChecked() && vazio(cmbDocumento->currentText()))
        return recusar(QStringLiteral("Informe o documento."), cmbDocumento);
    if (chkDataEmissao->isChecked() && vazio(mskdataEmissao->ClipText()))
        return recusar(QStringLiteral("Informe a data de emissão."), mskdataEmissao);
    if (ChkValorTitulo->isChecked() && vazio(txtValorTitulo->text()))
        return recusar(QStringLiteral("Informe o valor do título."), txtValorTitulo);
    if (ChkValorTitulo->isChecked() && !numerico(txtValorTitulo->text().trimmed()))
        return recusar(QStringLiteral("O valor do título deve ser numérico"), txtValorTitulo);
    if (ChkTipoVencimento->isChecked() && vazio(CmbVCTO->currentText()))
        return recusar(QStringLiteral("Informe o tipo de vencimento."), CmbVCTO);
    if (ChkDataVencimento->isChecked()) {
        const QString clip = mskVencimento->ClipText();
        if (vazio(clip))
            return recusar(QStringLiteral("Informe a data de vencimento."), mskVencimento);
        const QString texto = mskVencimento->Text();
        const bool tipoData = CmbVCTO->currentText().trimmed().toUpper() == u"DATA";
        if (tipoData) {
            QString falha;
            if (!dataAceita(clip, falha))
                return recusar(falha.isEmpty() ? QStringLiteral("Data de vencimento inválida") : falha, mskVencimento, true);
        }
        if (!vazio(mskdataEmissao->ClipText()) && aaaammdd(mskdataEmissao->Text()) > aaaammdd(texto))
            return recusar(QStringLiteral("Data de vencimento deve ser igual ou maior do que a data de emissão"), mskVencimento,
                           true);
        const std::optional<Data> d = Data::lerDdMmAaaa(texto);
        if (!d)
            return recusar(QStringLiteral("Data de vencimento inválida"), mskVencimento, true);
        if (d->diasAte(Data::hoje()) > 59)
            return recusar(QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), mskVencimento);
    }
    return true;
}

bool FrmDadosPadrao::checarInstrucoes(const QString &vencimentoEfetivo)
{
    const bool comValor = ChkValorTitulo->isChecked() && !vazio(txtValorTitulo->text());
    const NumeroTexto titulo = comValor ? lerNumero(txtValorTitulo->text().trimmed()).value_or(NumeroTexto{}) : NumeroTexto{};
    const auto ticked = [this](int nn) { return instrucoes->chkInstrucao(nn)->isChecked(); };
    const auto txt = [](const QLineEdit *c) { return c->text(); };
    // A blank field, a field that is not a number, an amount above the
    // title value's share: the first that fails is refused.
    const auto valorAte = [&](QLineEdit *c, const QString &informe, const QString &numerico_, long long mult, long long div,
                              const QString &acima) -> bool {
        if (vazio(txt(c)))
            return recusar(informe, c);
        if (!numerico(txt(c).trimmed()))
            return recusar(numerico_, c);
        if (comValor && acimaDoLimite(*lerNumero(txt(c).trimmed()), titulo, mult, div))
            return recusar(acima + textoLimite(titulo, mult, div), c);
        return true;
    };
    const auto data = [&](MaskField *m, const QString &informe, const QString &invalida) -> bool {
        if (vazio(m->ClipText()))
            return recusar(informe, m);
        QString falha;
        if (!dataAceita(m->ClipText(), falha))
            return recusar(falha.isEmpty() ? invalida : falha, m);
        return true;
    };
    const auto numeroAte = [&](QLineEdit *c, const QString &informe, const QString &numerico_, int limite,
                               const QString &acima) -> bool {
        if (vazio(txt(c)))
            return recusar(informe, c);
        if (!numerico_.isEmpty() && !numerico(txt(c).trimmed()))
            return recusar(numerico_, c);
        const std::optional<NumeroTexto> n = lerNumero(txt(c).trimmed());
        if (!n)
            return recusar(numerico_.isEmpty() ? informe : numerico_, c);
        if (limite > 0 && NumeroTexto::comparar(*n, NumeroTexto::inteiro(limite)) > 0)
            return recusar(acima, c);
        return true;
    };
    const QString maxDesconto = QStringLiteral("Valor do desconto não pode ser maior do que R$ ");
    const QString maxJuro = QStringLiteral("Valor do Juro não pode ser maior do que R$ ");

    if (ticked(1)) {
        if (vazio(txt(instrucoes->txtValor_instr01)))
            return recusar(QStringLiteral("Informe o valor do Abatimento"), instrucoes->txtValor_instr01);
        if (!numerico(txt(instrucoes->txtValor_instr01).trimmed()))
            return recusar(QStringLiteral("O valor do abatimento deve ser numérico"), instrucoes->txtValor_instr01);
        if (comValor && NumeroTexto::comparar(*lerNumero(txt(instrucoes->txtValor_instr01).trimmed()), titulo) >= 0)
            return recusar(QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"),
                           instrucoes->txtValor_instr01);
    }
    if (ticked(2)) {
        if (!data(instrucoes->mskData_instr02, QStringLiteral("Informe a data do desconto"),
                  QStringLiteral("Data do desconto inválida")))
            return false;
        if (!vazio(vencimentoEfetivo) && aaaammdd(instrucoes->mskData_instr02->Text()) > aaaammdd(vencimentoEfetivo))
            return recusar(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"),
                           instrucoes->mskData_instr02);
        if (!valorAte(instrucoes->txtValor_instr02, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O valor do desconto deve ser numérico"), 99, 100, maxDesconto))
            return false;
    }
    if (ticked(3)) {
        if (!data(instrucoes->MSKDATA_INSTR_03, QStringLiteral("Informe a data do desconto"),
                  QStringLiteral("Data do desconto inválida")))
            return false;
        if (aaaammdd(instrucoes->MSKDATA_INSTR_03->Text()) > aaaammdd(vencimentoEfetivo))
            return recusar(QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"),
                           instrucoes->MSKDATA_INSTR_03);
        if (!numeroAte(instrucoes->txtPerc_Instr03, QStringLiteral("Informe o percentual de desconto"),
                       QStringLiteral("O percentual do desconto deve ser numérico"), 99,
                       QStringLiteral("O percentual do desconto deve ser de até 99%")))
            return false;
        if (!valorAte(instrucoes->txtValor_instr03, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O Valor do desconto deve ser numérico"), 99, 100, maxDesconto))
            return false;
    }
    for (auto [nn, campo] : {std::pair{4, instrucoes->txtValor_instr04}, std::pair{5, instrucoes->txtValor_instr05},
                             std::pair{6, instrucoes->txtValor_instr06}})
        if (ticked(nn)
            && !valorAte(campo, QStringLiteral("Informe o valor do desconto"),
                         QStringLiteral("O Valor do desconto deve ser numérico"), 99, 100, maxDesconto))
            return false;
    if (ticked(7)) {
        if (!numeroAte(instrucoes->txtPerc_instr07, QStringLiteral("Informe o percentual do desconto"),
                       QStringLiteral("O percentual do desconto deve ser numérico"), 99,
                       QStringLiteral("O percentual do desconto deve ser de até 99%")))
            return false;
        if (!valorAte(instrucoes->txtValor_instr07, QStringLiteral("Informe o valor do desconto"),
                      QStringLiteral("O valor do desconto deve ser numérico"), 99, 100, maxDesconto))
            return false;
    }
    if (ticked(8)
        && !valorAte(instrucoes->txtValor_instr08, QStringLiteral("Informe o valor do Juro"),
                     QStringLiteral("O valor do juro deve ser numérico"), 17, 3000, maxJuro))
        return false;
    if (ticked(9)) {
        if (!data(instrucoes->mskData_instr09, QStringLiteral("Informe a data do Juro"), QStringLiteral("Data do juro inválida")))
            return false;
        if (aaaammdd(instrucoes->mskData_instr09->Text()) < aaaammdd(vencimentoEfetivo))
            return recusar(QStringLiteral("Data do Juro deve ser maior ou igual a data de vencimento (") + vencimentoEfetivo
                               + u')',
                           instrucoes->mskData_instr09);
        if (!valorAte(instrucoes->txtValor_instr09, QStringLiteral("Informe o valor do juro"),
                      QStringLiteral("O valor do juro deve ser numérico"), 17, 3000, maxJuro))
            return false;
    }
    if (ticked(10)
        && !numeroAte(instrucoes->txtperc_instr10, QStringLiteral("Informe o percentual do juro"),
                      QStringLiteral("O percentual do juro deve ser numérico"), 17,
                      QStringLiteral("O percentual do juro deve ser de até 17%")))
        return false;
    if (ticked(11)
        && !numeroAte(instrucoes->txtPrazo_instr11, QStringLiteral("Informe o prazo do juro"),
                      QStringLiteral("O prazo do juro deve ser numérico"), 0, QString()))
        return false;
    if (ticked(12)) {
        if (!numeroAte(instrucoes->txtPrazo_instr12, QStringLiteral("Informe o prazo da Multa"),
                       QStringLiteral("O prazo da multa deve ser numérico"), 0, QString()))
            return false;
        if (!numeroAte(instrucoes->txtPerc_instr12, QStringLiteral("Informe o percentual da multa"),
                       QStringLiteral("O percentual da multa deve ser numérico"), 20,
                       QStringLiteral("O percentual da multa deve ser de até 20%")))
            return false;
    }
    if (ticked(13)) {
        if (!numeroAte(instrucoes->txtPrazo_instr13, QStringLiteral("Informe o prazo da multa"),
                       QStringLiteral("O prazo da multa deve ser numérico"), 0, QString()))
            return false;
        // No numeric check of its own: the field's text refused with its
        // own message when it is no number.
        if (!numeroAte(instrucoes->txtPerc_instr13, QStringLiteral("Informe o percentual da multa"),
                       QStringLiteral("O percentual da multa deve ser numérico"), 20,
                       QStringLiteral("O percentual da multa deve ser de até 20%")))
            return false;
    }
    if (ticked(14)) {
        if (!data(instrucoes->mskdata_instr14, QStringLiteral("Informe a data da multa"),
                  QStringLiteral("Data da multa inválida")))
            return false;
        if (aaaammdd(instrucoes->mskdata_instr14->Text()) < aaaammdd(vencimentoEfetivo))
            return recusar(QStringLiteral("Data da multa deve ser maior ou igual a data de vencimento (") + vencimentoEfetivo
                               + u')',
                           instrucoes->mskdata_instr14);
        if (!valorAte(instrucoes->txtValor_instr_14, QStringLiteral("Informe o valor da multa"),
                      QStringLiteral("Valor da Multa deve ser numérico "), 20, 100,
                      QStringLiteral("Valor da Multa não pode ser maior do que R$ ")))
            return false;
    }
    if (ticked(15)
        && !numeroAte(instrucoes->txtPrazo_instr15, QStringLiteral("Informe o prazo da baixa"),
                      QStringLiteral("O prazo da baixa deve ser numérico"), 60,
                      QStringLiteral("O prazo para baixa deve ser até 60 dias")))
        return false;
    if (ticked(16)) {
        if (vazio(txt(instrucoes->txtPrazo_instr16)))
            return recusar(QStringLiteral("Informe o prazo de protesto"), instrucoes->txtPrazo_instr16);
        if (!numerico(txt(instrucoes->txtPrazo_instr16).trimmed()))
            return recusar(QStringLiteral("O prazo de protesto deve ser numérico"), instrucoes->txtPrazo_instr16);
        const NumeroTexto n = valorInicial(txt(instrucoes->txtPrazo_instr16));
        if (NumeroTexto::comparar(n, NumeroTexto::inteiro(3)) < 0 || NumeroTexto::comparar(n, NumeroTexto::inteiro(99)) > 0)
            return recusar(QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"),
                           instrucoes->txtPrazo_instr16);
    }
    if (ticked(18)
        && !numeroAte(instrucoes->txtperc_instr_18, QStringLiteral("Informe a taxa de desconto"),
                      QStringLiteral("A taxa de desconto deve ser numérica"), 99,
                      QStringLiteral("A taxa de desconto deve ser de até 99%")))
        return false;
    return true;
}

ModeloParaGravar FrmDadosPadrao::modeloDaTela() const
{
    ModeloParaGravar m;
    m.dataEmissao = chkDataEmissao->isChecked() ? mskdataEmissao->Text() : QString();
    m.valorTitulo = ChkValorTitulo->isChecked() ? txtValorTitulo->text() : QString();
    m.tipoVencimento = ChkTipoVencimento->isChecked() ? CmbVCTO->currentText() : QString();
    m.dataVencimento = ChkDataVencimento->isChecked() ? mskVencimento->Text() : QString();
    m.aceite = ChkAceite->isChecked() ? cmbAceite->currentText() : QString();
    m.tipoCobranca = modalidadeEscolhida();
    m.tipoImpressao = impressaoEscolhida();
    for (int nn = 1; nn <= NumeroInstrucoes; ++nn) {
        if (!instrucoes->chkInstrucao(nn)->isChecked())
            continue;
        m.instrucoes = true;
        const InstrucaoNaTela i = instrucoes->instrucao(nn);
        m.instrucao[size_t(nn - 1)] = InstrucaoPadrao{i.data, i.prazo, i.percentual, i.valor};
    }
    if (ChkMsgfrente->isChecked())
        m.mensagemFrente = textoMensagem(txtmensagem_Frente->toPlainText());
    if (ChkMsgverso->isChecked())
        m.mensagemVerso = textoMensagem(txtmensagem_Verso->toPlainText());
    if (chkMsgCedente->isChecked())
        m.mensagemCedente = textoMensagem(txtmensagem_Cedente->toPlainText());
    const auto linha = [](const QComboBox *c) -> std::optional<int> {
        if (c->currentIndex() < 0 || vazio(c->currentText()))
            return std::nullopt;
        return c->itemData(c->currentIndex()).toInt();
    };
    m.bloqueto = linha(CmbBloqueto);
    m.carteira = linha(cmbCarteira);
    m.documento = linha(cmbDocumento);
    return m;
}

void FrmDadosPadrao::OKButton_Click()
{
    gbModeloSalvo = false;
    if (!checarCampos())
        return;
    // The due date the instruction dates are compared with: none unless a
    // date of the kind "Data" is typed.
    const QString vencimentoEfetivo = CmbVCTO->currentText().trimmed().toUpper() == u"DATA" && !vazio(mskVencimento->ClipText())
                                          ? mskVencimento->Text()
                                          : QString();
    if (!checarInstrucoes(vencimentoEfetivo))
        return;
    DesmarcaCampoObrigatorio(mskVencimento);
    if (ChkAceite->isChecked() && vazio(cmbAceite->currentText())) {
        recusar(QStringLiteral("Informe o Aceite."), cmbAceite);
        return;
    }
    const ModeloParaGravar m = modeloDaTela();
    const bool mensagens = ChkMsgfrente->isChecked() || ChkMsgverso->isChecked() || chkMsgCedente->isChecked();
    const bool nada = !chkBloqueto->isChecked() && !chkDocumento->isChecked() && !chkCarteira->isChecked()
                      && !chkDataEmissao->isChecked() && !ChkValorTitulo->isChecked() && !ChkTipoVencimento->isChecked()
                      && !ChkDataVencimento->isChecked() && !ChkAceite->isChecked() && !m.instrucoes && !mensagens;
    TelaTitulo *entrada = telaDeEntrada();
    if (nada) {
        if (plataforma::mensagem(QStringLiteral("Os Dados Padrão serão limpos, confirma ?"), plataforma::Botoes::SimNao,
                                 plataforma::Icone::Pergunta)
            != plataforma::Resposta::Sim)
            return;
        try {
            apagarModelo();
        } catch (const Erro &e) {
            plataforma::erro(e.descricao());
            return;
        }
        plataforma::aviso(QStringLiteral("Dados padrão foram limpos com sucesso."));
        m_fechadoPorComando = true;
        close();
        if (entrada)
            entrada->modeloAlterado(true);
        return;
    }
    try {
        gravarModelo(m);
    } catch (const Erro &e) {
        plataforma::erro(QStringLiteral("Erro ao gravar o arquivo modelo.fxt.\n\n") + e.descricao());
        return;
    }
    plataforma::aviso(QStringLiteral("Dados apropriados com sucesso."));
    gbModeloSalvo = true;
    m_fechadoPorComando = true;
    close();
    if (entrada)
        entrada->modeloAlterado(false);
}

} // namespace fx::titles
