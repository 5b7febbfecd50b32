/*
 * Lets the user choose a message model for one print place, edit its text within the place's line
 * limits, and on confirmation write the text into a hidden box and check box on a target screen.
 * The constructor builds the editor and gives it a RegraLinhasMensagem. preparar then selects the
 * place in the hidden CmbLocal. That selection fires CmbLocal_Click at once, which loads the
 * place's models and limits, and preparar then copies in the target's current text. Choosing in
 * CmbModelo loads that model's text. CmdConf checks the text and hands it to escreverNoAlvo. The
 * four subclasses differ only in target screen name and variant, and the consultation one writes
 * nothing back.
 */
#include "messages/seletormensagens.h"

#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "messages/mensagens_dados.h"
#include "platform/plataforma.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace fx::messages {
namespace {

// Turns every kind of line break into CR LF. CR LF pairs are first folded to LF, or the last step
// would double them ("\r\n" would become "\r\r\n"). Then lone CRs become LF, and finally every LF
// becomes CR LF. Example: "a\r\nb\rc\nd" becomes "a\r\nb\r\nc\r\nd".
QString comCrLf(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    t.replace(QStringLiteral("\n"), QStringLiteral("\r\n"));
    return t;
}

// Uses the same first two steps as comCrLf, leaving LF-only text for the Qt editors' setPlainText.
QString semCr(QString t)
{
    t.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    t.replace(u'\r', u'\n');
    return t;
}

} // namespace

// The letter is matched case-insensitively, so "f" and "F" give the same name; any letter other
// than F, V or B gives an empty string.
QString nomeCaixaMensagem(const QString &letra)
{
    const QString l = letra.toUpper();
    if (l == QLatin1String("F"))
        return QStringLiteral("txtmensagem_Frente");
    if (l == QLatin1String("V"))
        return QStringLiteral("txtmensagem_Verso");
    if (l == QLatin1String("B"))
        return QStringLiteral("txtmensagem_Cedente");
    return QString();
}

QString nomeMarcaMensagem(const QString &letra)
{
    const QString l = letra.toUpper();
    if (l == QLatin1String("F"))
        return QStringLiteral("ChkMsgfrente");
    if (l == QLatin1String("V"))
        return QStringLiteral("ChkMsgverso");
    if (l == QLatin1String("B"))
        return QStringLiteral("chkMsgCedente");
    return QString();
}

// TextoMultilinha is tried first and returned as it gives it; the two Qt editors are converted to
// CR LF; a line edit is returned as is. A null or other widget gives an empty string.
QString textoDaCaixa(const QWidget *caixa)
{
    if (const auto *m = qobject_cast<const TextoMultilinha *>(caixa))
        return m->texto();
    if (const auto *t = qobject_cast<const QTextEdit *>(caixa))
        return comCrLf(t->toPlainText());
    if (const auto *p = qobject_cast<const QPlainTextEdit *>(caixa))
        return comCrLf(p->toPlainText());
    if (const auto *l = qobject_cast<const QLineEdit *>(caixa))
        return l->text();
    return QString();
}

// Mirrors textoDaCaixa: the Qt editors get LF-only text, and a widget of any other kind is left
// untouched.
void escreverTextoNaCaixa(QWidget *caixa, const QString &texto)
{
    if (auto *m = qobject_cast<TextoMultilinha *>(caixa))
        m->definirTexto(texto);
    else if (auto *t = qobject_cast<QTextEdit *>(caixa))
        t->setPlainText(semCr(texto));
    else if (auto *p = qobject_cast<QPlainTextEdit *>(caixa))
        p->setPlainText(semCr(texto));
    else if (auto *l = qobject_cast<QLineEdit *>(caixa))
        l->setText(texto);
}

SeletorMensagens::SeletorMensagens(QWidget *alvo, VarianteSeletorMensagens variante, QWidget *pai)
    : DialogoMensagem(pai)
    , m_alvo(alvo)
    , m_variante(std::move(variante))
{
    setWindowTitle(QStringLiteral("Seleção de Mensagem"));
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    controles = montarControlesMensagem(this);
    txtMsg = controles.txtMsg;
    Lbldesc = controles.Lbldesc;
    // txtMsg and Lbldesc are taken from controles before this line because the rule is built on
    // them.
    m_regra = std::make_unique<RegraLinhasMensagem>(txtMsg, Lbldesc, m_variante.guarda, m_variante.teclas);

    auto *lblModelo = new QLabel(QStringLiteral("Modelo:"), controles.Frame1);
    CmbModelo = new QComboBox(controles.Frame1);
    CmbModelo->setObjectName(QStringLiteral("CmbModelo"));
    if (m_variante.dicaModelo)
        CmbModelo->setToolTip(QStringLiteral("Escolha neste campo o modelo de mensagem a ser utilizado"));
    lblAux = new QLabel(controles.Frame1);
    lblAux->setObjectName(QStringLiteral("lblAux"));
    pintarRotulo(lblAux, QColor(255, 0, 0), true);
    lblAux->setVisible(false);
    auto *modelo = new QHBoxLayout;
    modelo->addWidget(lblModelo);
    modelo->addWidget(CmbModelo, 1);
    modelo->addWidget(lblAux);
    // The model row is inserted at index 0 of Frame1's layout, which is cast to QVBoxLayout
    // without a check.
    static_cast<QVBoxLayout *>(controles.Frame1->layout())->insertLayout(0, modelo);

    CmbLocal = new QComboBox(this);
    CmbLocal->setObjectName(QStringLiteral("CmbLocal"));
    for (const LocalImpressao &l : locaisImpressao())
        CmbLocal->addItem(l.item);
    // With no place selected, the index set in preparar is always a change, so currentIndexChanged
    // fires and loads the place.
    CmbLocal->setCurrentIndex(-1);
    CmbLocal->setVisible(false);
    CmbLocal->setEnabled(false);
    // Holds the place letter preparar resolved; it is never shown.
    txt_operacao = new QLineEdit(this);
    txt_operacao->setObjectName(QStringLiteral("txt_operacao"));
    txt_operacao->setMaxLength(10);
    txt_operacao->setVisible(false);

    LblInstrucaoCedente = new QLabel(
        QStringLiteral("Não incluir Instrução de Cobrança neste campo, sob pena de não ser considerada"), this);
    LblInstrucaoCedente->setObjectName(QStringLiteral("LblInstrucaoCedente"));
    pintarRotulo(LblInstrucaoCedente, QColor(0, 0, 255), true);
    LblInstrucaoCedente->setVisible(false);

    QFont negrito = font();
    negrito.setBold(true);
    CmdConf = new QPushButton(m_variante.legendaConfirmar, this);
    CmdConf->setObjectName(QStringLiteral("CmdConf"));
    CmdConf->setFont(negrito);
    CmdConf->setAutoDefault(false);
    CmdCancel = new QPushButton(QStringLiteral("Voltar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    CmdCancel->setFont(negrito);
    CmdCancel->setAutoDefault(false);
    definirCausaValidacao(CmdCancel, false);

    QHBoxLayout *limites = linhaLimites(controles);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CmdConf);
    botoes->addWidget(CmdCancel);
    botoes->addStretch(1);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(controles.Frame1, 1);
    layout->addLayout(limites);
    layout->addWidget(LblInstrucaoCedente);
    layout->addLayout(botoes);

    // Runs synchronously inside preparar's setCurrentIndex, before preparar reads m_semGeometria.
    connect(CmbLocal, &QComboBox::currentIndexChanged, this, [this] { CmbLocal_Click(); });
    aoClicarCombo(CmbModelo, this, [this](int i) {
        // An index of -1 means nothing is chosen and loads no model.
        if (i >= 0)
            CmbModelo_Click();
    });
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(controles.PicFundo, &FundoMensagem::Click, this, [this] { PicFundo_Click(); });
}

SeletorMensagens::~SeletorMensagens() = default;

QString SeletorMensagens::letra() const { return letraLocal(CmbLocal->currentText()); }

bool SeletorMensagens::preparar(const QString &letraPedida)
{
    // The requested letter is turned into the models' spelling first, so every later lookup uses
    // it. Only F, V and B change the caption; legendas.value gives an empty title if the list is
    // shorter.
    const QString l = LocalImpressaoPara(GrafiaLocal::Modelo, letraPedida);
    txt_operacao->setText(l);
    if (l == QLatin1String("F"))
        setWindowTitle(m_variante.legendas.value(0));
    else if (l == QLatin1String("V"))
        setWindowTitle(m_variante.legendas.value(1));
    else if (l == QLatin1String("B"))
        setWindowTitle(m_variante.legendas.value(2));
    // The first item whose letter matches is selected. If none matches, the index stays -1,
    // nothing is loaded and preparar returns false.
    for (int i = 0; i < CmbLocal->count(); ++i) {
        if (letraLocal(CmbLocal->itemText(i)) == l) {
            CmbLocal->setCurrentIndex(i);
            break;
        }
    }
    CmbLocal->setEnabled(false);
    // m_semGeometria was set by CmbLocal_Click during the selection above, when the models or the
    // line size could not be read.
    if (m_semGeometria || CmbLocal->currentIndex() < 0)
        return false;
    // The target's own nonblank text replaces the empty editor; blank text leaves it empty. A
    // missing target or box skips this.
    if (QWidget *caixa = m_alvo ? m_alvo->findChild<QWidget *>(nomeCaixaMensagem(l)) : nullptr) {
        const QString atual = textoDaCaixa(caixa);
        if (!atual.trimmed().isEmpty())
            txtMsg->definirTexto(atual);
    }
    if (l == QLatin1String("B") && m_variante.instrucaoCedente)
        LblInstrucaoCedente->setVisible(true);
    // A viewer disables choosing and typing and hides confirmation, after the place and text are
    // already loaded.
    if (m_variante.somenteLeitura) {
        CmbModelo->setEnabled(false);
        txtMsg->setReadOnly(true);
        CmdConf->setVisible(false);
    }
    return true;
}

void SeletorMensagens::CmbLocal_Click()
{
    const QString l = letra();
    const LocalImpressao *local = localImpressao(l);
    // A letter with no known print place leaves the dialog unchanged.
    if (!local)
        return;
    // The place's models and limits could not be read: as without a line
    // size, the editor stays closed and the dialog does not open.
    if (!protegido(QStringLiteral("Erro ao ler os modelos de mensagem."), [&] { carregarLocal(*local, l); })) {
        m_semGeometria = true;
        txtMsg->setEnabled(false);
        CmdConf->setEnabled(false);
    }
}

void SeletorMensagens::carregarLocal(const LocalImpressao &escolhido, const QString &l)
{
    const LocalImpressao *local = &escolhido;
    {
        // Signals are blocked so filling the list loads no model. The first entry carries code 0,
        // which CmbModelo_Click treats as no model.
        const QSignalBlocker bloqueio(CmbModelo);
        if (!m_variante.primeiraEntrada.isEmpty())
            CmbModelo->addItem(m_variante.primeiraEntrada, 0);
    }
    const QList<mensagens::Modelo> modelos = mensagens::titulos(gCnnBanco, *local);
    if (modelos.isEmpty()) {
        lblAux->setVisible(false);
        CmbModelo->setEnabled(false);
        {
            const QSignalBlocker bloqueio(CmbModelo);
            CmbModelo->addItem(QStringLiteral("Não existe modelo cadastrado para ") + local->nome, 0);
        }
        // This selection is made outside the blocker. If it reaches CmbModelo_Click, code 0 only
        // clears the editor.
        CmbModelo->setCurrentIndex(CmbModelo->count() - 1);
    } else {
        if (m_variante.contagem) {
            lblAux->setText(QStringLiteral("Total de mensagens disponíveis: ") + QString::number(modelos.size()));
            lblAux->setVisible(true);
        }
        const QSignalBlocker bloqueio(CmbModelo);
        for (const mensagens::Modelo &m : modelos)
            CmbModelo->addItem(m.titulo, m.codigo);
        // Still under the blocker: nothing is preselected, not even the first entry, so the user's
        // first choice is a real change.
        CmbModelo->setCurrentIndex(-1);
    }

    // The limits are read whether or not models were found; mostrarLimites receives null when they
    // are missing.
    const std::optional<LimitesLocal> limites = lerLimitesLocal(gCnnBanco, l);
    mostrarLimites(controles, limites ? &*limites : nullptr);
    if (!limites) {
        // Without the place's line size no text can be held to it: the
        // editor stays closed and the dialog does not open.
        m_semGeometria = true;
        txtMsg->setEnabled(false);
        CmdConf->setEnabled(false);
        plataforma::erro(QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão ") + l + u'.');
        return;
    }
    m_regra->aplicarLimites(*limites);
}

void SeletorMensagens::CmbModelo_Click()
{
    // Every choice starts from an empty editor. So code 0, a model that fails to read, or one with
    // no description all leave it empty, and any typed text is lost.
    if (!txtMsg->texto().isEmpty())
        txtMsg->definirTexto(QString());
    const LocalImpressao *local = localImpressao(letra());
    // Data that is not a number converts to 0 and is treated as no model.
    const qint64 codigo = CmbModelo->currentData().toLongLong();
    if (!local || codigo == 0)
        return;
    // A model that could not be read leaves the editor empty, for another
    // choice or the user's own text.
    protegido(QStringLiteral("Erro ao ler o modelo de mensagem."), [&] {
        if (const std::optional<QString> texto = mensagens::descricao(gCnnBanco, *local, codigo))
            txtMsg->definirTexto(*texto);
    });
}

// The blank-text check comes before the line check. A text that is too long is refused, with the
// cursor moved to its end only under AvisaERestaura, and the dialog stays open.
void SeletorMensagens::CmdConf_Click()
{
    if (txtMsg->texto().trimmed().isEmpty()) {
        plataforma::aviso(QStringLiteral("Digite a mensagem"));
        TentaFoco(txtMsg);
        return;
    }
    if (m_regra->excede()) {
        m_regra->avisarExcesso();
        if (m_variante.guarda == RegraLinhasMensagem::Guarda::AvisaERestaura)
            txtMsg->moveCursor(QTextCursor::End);
        TentaFoco(txtMsg);
        return;
    }
    escreverNoAlvo(txtMsg->texto());
    done(QDialog::Accepted);
}

void SeletorMensagens::escreverNoAlvo(const QString &texto)
{
    // Without a target the text is dropped, but the dialog is still accepted by CmdConf_Click.
    if (!m_alvo)
        return;
    const QString l = letra();
    if (QWidget *caixa = m_alvo->findChild<QWidget *>(nomeCaixaMensagem(l)))
        escreverTextoNaCaixa(caixa, texto);
    // The check box is enabled and ticked even when the text box was not found.
    if (auto *marca = m_alvo->findChild<QCheckBox *>(nomeMarcaMensagem(l))) {
        marca->setEnabled(true);
        marca->setChecked(true);
    }
}

void SeletorMensagens::CmdCancel_Click()
{
    // Asks only when the variant wants it, the editor holds nonblank text and it is writable, so a
    // read-only viewer never asks. Answering no keeps the dialog open.
    if (m_variante.perguntaAoVoltar && !txtMsg->texto().trimmed().isEmpty() && !txtMsg->isReadOnly()) {
        if (!plataforma::pergunta(QStringLiteral("O texto não foi salvo. Deseja descartar o texto digitado ?"), false))
            return;
    }
    done(QDialog::Rejected);
}

void SeletorMensagens::PicFundo_Click() { TentaFoco(txtMsg); }

FrmMensagem_Selecao::FrmMensagem_Selecao(QWidget *alvo, QWidget *pai)
    : SeletorMensagens(alvoOuTela(alvo, QStringLiteral("FrmTitulos_inclusao")), VarianteSeletorMensagens{}, pai)
{
    setObjectName(QStringLiteral("FrmMensagem_Selecao"));
}

namespace {

VarianteSeletorMensagens varianteDadosPadrao()
{
    // Left as in the default: the legendas, legendaConfirmar and somenteLeitura false.
    VarianteSeletorMensagens v;
    v.primeiraEntrada.clear();
    v.contagem = false;
    v.dicaModelo = false;
    v.perguntaAoVoltar = false;
    v.instrucaoCedente = false;
    v.guarda = RegraLinhasMensagem::Guarda::SomenteCor;
    v.teclas = RegraLinhasMensagem::Teclas::Nenhuma;
    return v;
}

} // namespace

FrmMensagem_Selecao_padrao::FrmMensagem_Selecao_padrao(QWidget *alvo, QWidget *pai)
    : SeletorMensagens(alvoOuTela(alvo, QStringLiteral("FrmDadosPadrao")), varianteDadosPadrao(), pai)
{
    setObjectName(QStringLiteral("FrmMensagem_Selecao_padrao"));
}

namespace {

VarianteSeletorMensagens varianteAlteracao()
{
    // Left as in the default: contagem, instrucaoCedente, somenteLeitura false and the
    // AvisaERestaura guard.
    VarianteSeletorMensagens v;
    v.legendas = QStringList{QStringLiteral("Seleção de Mensagem - Frente"), QStringLiteral("Seleção de Mensagem - Verso"),
                             QStringLiteral("Seleção de Mensagem - Beneficiário")};
    v.primeiraEntrada = QStringLiteral("<Nenhuma>");
    v.dicaModelo = false;
    v.perguntaAoVoltar = false;
    v.teclas = RegraLinhasMensagem::Teclas::Modelos;
    return v;
}

} // namespace

FrmMensagem_Selecao_ALTERACAO::FrmMensagem_Selecao_ALTERACAO(QWidget *alvo, QWidget *pai)
    : SeletorMensagens(alvoOuTela(alvo, QStringLiteral("FrmTitulos_alteracao_normal")), varianteAlteracao(), pai)
{
    setObjectName(QStringLiteral("FrmMensagem_Selecao_ALTERACAO"));
}

namespace {

VarianteSeletorMensagens varianteConsulta()
{
    // With somenteLeitura set, preparar disables the model list and the editor and hides CmdConf.
    VarianteSeletorMensagens v;
    v.legendas = QStringList{QStringLiteral("Seleção de Mensagem - Frente"), QStringLiteral("Seleção de Mensagem - Verso"),
                             QStringLiteral("Seleção de Mensagem - Cedente")};
    v.primeiraEntrada.clear();
    v.contagem = false;
    v.dicaModelo = false;
    v.perguntaAoVoltar = false;
    v.instrucaoCedente = false;
    v.somenteLeitura = true;
    v.guarda = RegraLinhasMensagem::Guarda::SomenteCor;
    v.teclas = RegraLinhasMensagem::Teclas::Nenhuma;
    return v;
}

} // namespace

FrmMensagem_Selecao_CONSULTA::FrmMensagem_Selecao_CONSULTA(QWidget *alvo, QWidget *pai)
    : SeletorMensagens(alvoOuTela(alvo, QStringLiteral("FrmTitulos_CONSULTA_EXCLUI")), varianteConsulta(), pai)
{
    setObjectName(QStringLiteral("FrmMensagem_Selecao_CONSULTA"));
}

// A viewer: the screen's message stays as the title stored it.
void FrmMensagem_Selecao_CONSULTA::escreverNoAlvo(const QString &) { }

} // namespace fx::messages
