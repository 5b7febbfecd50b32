/*
 * Builds the frame both message model windows share, plus the space-trimming helper they use
 * before saving. The constructor lays out the title and place fields and the sheet from
 * montarControlesMensagem with its line rule. It also adds the limit labels and a button row
 * holding Voltar, into which a subclass inserts its own button. It then wires the sheet's clicks
 * and the required-field marks. aplicarLocal loads the chosen place's limits into the rule and the
 * labels; the subclasses call it when the place changes.
 */
#include "messages/janelamensagem.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "shell/principal.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace fx::messages {

// Only the space character is removed; tabs and line breaks at the ends stay, unlike
// QString::trimmed. For example, "  ab \n " gives "ab \n".
QString semBrancosNasPontas(const QString &texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && texto.at(inicio) == u' ')
        ++inicio;
    while (fim > inicio && texto.at(fim - 1) == u' ')
        --fim;
    return texto.mid(inicio, fim - inicio);
}

JanelaMensagem::JanelaMensagem(QWidget *pai)
    : DialogoMensagem(pai)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    auto *lblTitulo = new QLabel(QStringLiteral("Título da Mensagem:"), this);
    TxtTitulo = new QLineEdit(this);
    TxtTitulo->setObjectName(QStringLiteral("TxtTitulo"));
    TxtTitulo->setMaxLength(30);
    instalarFiltroTecla(TxtTitulo, FiltroTeclaTexto);

    auto *lblLocal = new QLabel(QStringLiteral("Local da Impressão:"), this);
    CmbLocal = new QComboBox(this);
    CmbLocal->setObjectName(QStringLiteral("CmbLocal"));
    // The places are listed in the order locaisImpressao gives. Index -1 leaves nothing chosen, so
    // currentText is empty until the user picks a place.
    for (const LocalImpressao &l : locaisImpressao())
        CmbLocal->addItem(l.item);
    CmbLocal->setCurrentIndex(-1);

    controles = montarControlesMensagem(this);
    txtMsg = controles.txtMsg;
    Lbldesc = controles.Lbldesc;
    PicFundo = controles.PicFundo;
    // Created only after the sheet and its label exist, since the rule holds both. The window owns
    // it for its whole lifetime.
    m_regra = std::make_unique<RegraLinhasMensagem>(txtMsg, Lbldesc, RegraLinhasMensagem::Guarda::AvisaERestaura,
                                                    RegraLinhasMensagem::Teclas::Modelos);

    CmdCancel = new QPushButton(QStringLiteral("Voltar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    QFont negrito = CmdCancel->font();
    negrito.setBold(true);
    CmdCancel->setFont(negrito);
    CmdCancel->setAutoDefault(false);
    // Voltar is marked as not causing validation, so the window can be left with required fields
    // still blank.
    definirCausaValidacao(CmdCancel, false);

    auto *campos = new QGridLayout;
    campos->addWidget(lblTitulo, 0, 0);
    campos->addWidget(TxtTitulo, 0, 1);
    campos->addWidget(lblLocal, 1, 0);
    campos->addWidget(CmbLocal, 1, 1);
    // The empty third column takes the spare width, so the two fields keep their own size.
    campos->setColumnStretch(2, 1);

    QHBoxLayout *limites = linhaLimites(controles);

    m_botoes = new QHBoxLayout;
    m_botoes->addStretch(1);
    m_botoes->addWidget(CmdCancel);
    m_botoes->addStretch(1);

    auto *principal = new QVBoxLayout(this);
    principal->addLayout(campos);
    principal->addWidget(controles.Frame1, 1);
    principal->addLayout(limites);
    principal->addLayout(m_botoes);

    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });
    connect(PicFundo, &FundoMensagem::Click, this, [this] { PicFundo_Click(); });
    connect(PicFundo, &FundoMensagem::DblClick, this, [this] { PicFundo_DblClick(); });
    // Runs last, once all three watched controls exist.
    marcarCampos();
}

void JanelaMensagem::marcarCampos()
{
    // Each check runs when its control loses focus: a blank value marks the control as required,
    // and a filled one clears the mark.
    connect(eventos(TxtTitulo), &EventosCampo::LostFocus, this, [this] {
        if (TxtTitulo->text().trimmed().isEmpty())
            MarcaCampoObrigatorio(TxtTitulo, QStringLiteral("Informe o Título da mensagem"));
        else
            DesmarcaCampoObrigatorio(TxtTitulo);
    });
    connect(eventos(CmbLocal), &EventosCampo::LostFocus, this, [this] {
        if (CmbLocal->currentText().trimmed().isEmpty())
            MarcaCampoObrigatorio(CmbLocal, QStringLiteral("Informe o Local onde a mensagem será impressa"));
        else
            DesmarcaCampoObrigatorio(CmbLocal);
    });
    connect(eventos(txtMsg), &EventosCampo::LostFocus, this, [this] {
        if (txtMsg->texto().trimmed().isEmpty()) {
            MarcaCampoObrigatorio(txtMsg, QStringLiteral("Informe a mensagem"));
            // A blank message also tints the sheet with the alert colour; filling it restores the
            // window colour.
            definirCorFundo(PicFundo, corDeColorref(gvCorAlerta));
        } else {
            DesmarcaCampoObrigatorio(txtMsg);
            definirCorFundo(PicFundo, corFundoJanela());
        }
    });
}

QString JanelaMensagem::letraEscolhida() const { return letraLocal(CmbLocal->currentText().trimmed()); }

bool JanelaMensagem::aplicarLocal()
{
    if (CmbLocal->currentText().trimmed().isEmpty())
        return false;
    m_regra->pintarRotulo(false);
    // True is returned whether or not the limits could be read; only a place that was never chosen
    // gives false.
    if (const std::optional<LimitesLocal> limites = lerLimitesLocal(gCnnBanco, letraEscolhida())) {
        m_regra->aplicarLimites(*limites);
        mostrarLimites(controles, &*limites);
    } else {
        // The limits in force stay; only the labels say nothing.
        mostrarLimites(controles, nullptr);
    }
    return true;
}

void JanelaMensagem::focar(QWidget *w) { TentaFoco(w); }

void JanelaMensagem::PicFundo_Click()
{
    // A disabled sheet ignores clicks. The inclusion window keeps it disabled until a place is
    // chosen.
    if (!txtMsg->isEnabled())
        return;
    focar(txtMsg);
    // With double-click selection on, a single click clears any selection and keeps the cursor
    // where it was.
    if (m_duploSeleciona) {
        QTextCursor c = txtMsg->textCursor();
        c.clearSelection();
        txtMsg->setTextCursor(c);
    }
}

void JanelaMensagem::PicFundo_DblClick()
{
    if (!m_duploSeleciona || !txtMsg->isEnabled())
        return;
    focar(txtMsg);
    txtMsg->selectAll();
}

void JanelaMensagem::CmdCancel_Click() { done(QDialog::Rejected); }

} // namespace fx::messages
