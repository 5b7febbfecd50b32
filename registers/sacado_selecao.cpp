/*
 * Implements the payer picker dialog. The constructor builds the list and its buttons, then loads
 * every payer through sacados::lerLista and switches the main window's payer commands on or off by
 * whether any row came back. Confirming takes the selected row's inscription and type and rereads
 * that payer from the database with sacados::carregar. It then copies the payer into the caller
 * window's controls, found by object name, using the payer or drawer names that the Tag selects.
 * escrever keeps the write order, escreverCampo skips controls it cannot find or fill, and closing
 * the dialog also clears the status text.
 */
#include "registers/sacado_selecao.h"

#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "platform/plataforma.h"
#include "registers/sacado_dados.h"
#include "registers/sacado_relaciona.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QAbstractButton>
#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::registers {
namespace {

// Enables or disables each command named in ItensComPagador through the list services' item
// lookup; a name the lookup does not resolve is skipped.
void habilitarItensPagador(bool habilitado)
{
    const ServicosLista &s = servicosLista();
    // Without an item lookup there are no commands to switch, so the call does nothing.
    if (!s.item)
        return;
    for (const QString &nome : FrmSacado_relaciona::ItensComPagador)
        if (QAction *a = s.item(nome))
            a->setEnabled(habilitado);
}

// Writes a value into a named control of the caller: a masked field through
// its ClipText, a text box, a drop-down list by its text.
void escreverCampo(QWidget *janela, const QString &nome, const QString &valor, bool clipText)
{
    // A caller without a control of this name is skipped, so a frame that lacks a field still
    // receives the others.
    QWidget *w = janela->findChild<QWidget *>(nome);
    if (!w)
        return;
    try {
        // ClipText is used only when the caller asks for it and the control declares that
        // property; a control that is neither a combo box nor a line edit is left untouched.
        if (clipText && w->metaObject()->indexOfProperty("ClipText") >= 0) {
            w->setProperty("ClipText", valor);
        } else if (auto *cmb = qobject_cast<QComboBox *>(w)) {
            if (cmb->isEditable()) {
                // An editable list takes the value as its text even when no item matches it.
                cmb->setEditText(valor);
            } else {
                // A state the list does not hold leaves it without a choice.
                cmb->setCurrentIndex(cmb->findText(valor));
            }
        } else if (auto *t = qobject_cast<QLineEdit *>(w)) {
            t->setText(valor);
        }
    } catch (const Erro &) {
        // A value the caller's mask refuses leaves that field as it was.
    }
}

} // namespace

// One shared instance, built on the first call; these are the object names of the payer frame's
// controls on the caller.
const FrmSacado_Selecao::CamposDestino &FrmSacado_Selecao::camposPagador()
{
    static const CamposDestino c{QStringLiteral("OptCNPJSAC"),        QStringLiteral("OptCPFSAC"),
                                 QStringLiteral("mskInscricao_sac"),  QStringLiteral("txtnomesacado"),
                                 QStringLiteral("txtEnderecoSacado"), QStringLiteral("txtCidade"),
                                 QStringLiteral("MskCEPSacado"),      QStringLiteral("cmbEstadoSacado")};
    return c;
}

// Same layout as camposPagador, with the names of the drawer frame's controls.
const FrmSacado_Selecao::CamposDestino &FrmSacado_Selecao::camposSacador()
{
    static const CamposDestino c{QStringLiteral("optCnpjSacador"),       QStringLiteral("optCPFSacador"),
                                 QStringLiteral("mskInscricao_sacador"), QStringLiteral("txtsacador"),
                                 QStringLiteral("txtEnderecoSacador"),   QStringLiteral("txtCidadeSacador"),
                                 QStringLiteral("MskCEPSacador"),        QStringLiteral("cmbEstadoSacador")};
    return c;
}

FrmSacado_Selecao::FrmSacado_Selecao(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("FrmSacado_Selecao"));
    setWindowTitle(QStringLiteral("Selecione o Pagador/Sacador na lista abaixo"));
    // A fixed-size dialog with only a title and a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);

    lvwRelaciona = new ListView(this);
    lvwRelaciona->setObjectName(QStringLiteral("lvwRelaciona"));
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome Sacado"), 4440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Tipo Inscrição"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Inscrição"), 1840);
    // Address, city, CEP and state are added with width 0; the rows still carry their values.
    lvwRelaciona->adicionarColuna(QStringLiteral("Endereço"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cidade"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("CEP"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UF"), 0);

    QFont negrito(QStringLiteral("Tahoma"));
    negrito.setPointSizeF(8.25);
    negrito.setBold(true);
    cmdOkSelSacado = new QPushButton(QStringLiteral("&Ok"), this);
    cmdOkSelSacado->setObjectName(QStringLiteral("cmdOkSelSacado"));
    cmdOkSelSacado->setToolTip(QStringLiteral("Apropria o Sacado selecionado na lista"));
    cmdOkSelSacado->setFont(negrito);
    // Enter confirms because Ok is the default button; Voltar has auto-default off, so Enter never
    // lands on it.
    cmdOkSelSacado->setDefault(true);
    cmdCancelaSelSacado = new QPushButton(QStringLiteral("&Voltar"), this);
    cmdCancelaSelSacado->setObjectName(QStringLiteral("cmdCancelaSelSacado"));
    cmdCancelaSelSacado->setToolTip(QStringLiteral("Volta à tela anterior"));
    cmdCancelaSelSacado->setFont(negrito);
    cmdCancelaSelSacado->setAutoDefault(false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(cmdOkSelSacado);
    botoes->addWidget(cmdCancelaSelSacado);
    auto *v = new QVBoxLayout(this);
    v->addWidget(lvwRelaciona, 1);
    v->addLayout(botoes);
    resize(636, 349); // 9540 x 5235 twips

    connect(cmdOkSelSacado, &QPushButton::clicked, this, [this] { cmdOkSelSacado_Click(); });
    connect(cmdCancelaSelSacado, &QPushButton::clicked, this, &QWidget::close);
    // A double click on a row confirms exactly like Ok.
    connect(lvwRelaciona, &ListView::DblClick, this, [this] { cmdOkSelSacado_Click(); });
    connect(lvwRelaciona, &ListView::ColumnClick, this, [this](int c) { lvwRelaciona_ColumnClick(c); });

    // If the load throws, the error leaves the constructor; the registration in telas_sacado.cpp
    // wraps this construction so the error is shown.
    carregar();
}

void FrmSacado_Selecao::carregar()
{
    // Sorting is turned off before the refill, so rows keep the order lerLista yields until a
    // header is clicked.
    lvwRelaciona->definirOrdenado(false);
    lvwRelaciona->limpar();
    qint64 n = 0;
    {
        // The Carga covers only the bulk fill; it ends before the commands are switched.
        ListView::Carga carga(*lvwRelaciona);
        // An empty filter is passed. n is the count lerLista returns, so an empty register gives 0
        // and disables the payer commands.
        n = sacados::lerLista(gCnnBanco, QString(), [this](const Linha &l) {
            const sacados::CelulasLista c = sacados::celulasLista(l);
            lvwRelaciona->adicionarCelulas({c.nome, c.tipo, c.inscricao, c.endereco, c.cidade, c.cep, c.uf});
        });
    }
    habilitarItensPagador(n > 0);
}

// An explicitly set caller wins. QPointer turns null once that window is destroyed, and the lookup
// then falls back to the registry's FrmTitulos_inclusao. With no registry the result is null and
// nothing is written.
QWidget *FrmSacado_Selecao::chamador() const
{
    if (m_chamador)
        return m_chamador;
    if (RegistroTelas *r = RegistroTelas::atual())
        return r->tela(QStringLiteral("FrmTitulos_inclusao"));
    return nullptr;
}

void FrmSacado_Selecao::cmdOkSelSacado_Click()
{
    const int linha = lvwRelaciona->linhaSelecionada();
    if (linha < 0)
        return; // nothing chosen: the dialog stays open
    // The payer is looked up by the row's inscription with the mask removed and by the one-letter
    // code of its type text.
    const QString digitos = sacados::semMascara(lvwRelaciona->subItem(linha, Inscricao));
    const QString letra = sacados::letraTipo(lvwRelaciona->subItem(linha, Tipo));
    // Rows typed OUTROS are refused with a notice, and the dialog stays open.
    if (letra == sacados::LetraOutros) {
        avisoInformacao(QStringLiteral("Sacador/Pagador não podem ter documento Outros."));
        return;
    }
    std::optional<sacados::Sacado> s;
    try {
        s = sacados::carregar(gCnnBanco, digitos, letra);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao ler o Pagador/Sacador."), e);
        return;
    }
    // When no payer matches the row, nothing is written, but the dialog still closes.
    if (s) {
        const QString tipo = s->tipo.trimmed().toUpper();
        // A Tag other than PAGADOR or SACADOR leaves campos null, so the dialog closes without
        // writing anything.
        const CamposDestino *campos = m_tag == u"PAGADOR" ? &camposPagador() : m_tag == u"SACADOR" ? &camposSacador() : nullptr;
        QWidget *destino = chamador();
        // Only a stored type that is CNPJ or CPF after trimming and uppercasing is written; any
        // other type writes nothing.
        if (campos && destino && (tipo == sacados::LetraCnpj || tipo == sacados::LetraCpf))
            escrever(destino, *campos, tipo, s->inscricao, s->nome, s->endereco, s->cidade, s->cep, s->uf);
    }
    close();
}

void FrmSacado_Selecao::escrever(QWidget *destino, const CamposDestino &campos, const QString &tipo, const QString &inscricao,
                                 const QString &nome, const QString &endereco, const QString &cidade, const QString &cep,
                                 const QString &uf)
{
    // 1. The type: the caller switches its inscription mask (and, for the
    //    payer, empties the inscription) when the option changes.
    const QString opcao = tipo == sacados::LetraCnpj ? campos.optCnpj : campos.optCpf;
    // A missing option button is skipped; the inscription and the other fields are still written.
    if (auto *b = destino->findChild<QAbstractButton *>(opcao))
        b->setChecked(true);
    // 2. The inscription: its change handler empties name and address, so
    //    they come after it.
    escreverCampo(destino, campos.inscricao, sacados::inscricaoDigitos(inscricao, tipo), true);
    // 3-7.
    escreverCampo(destino, campos.nome, nome, false);
    escreverCampo(destino, campos.endereco, endereco, false);
    escreverCampo(destino, campos.cidade, cidade, false);
    // The CEP goes through ClipText like the inscription, so a masked field receives it.
    escreverCampo(destino, campos.cep, cep, true);
    // Uppercased because findText compares case-sensitively by default.
    escreverCampo(destino, campos.uf, uf.toUpper(), false);
}

void FrmSacado_Selecao::lvwRelaciona_ColumnClick(int coluna)
{
    // Every header click flips the direction, even on another column: for example, column 0 sorts
    // ascending, then a click on column 2 sorts it descending.
    m_descendente = !m_descendente;
    lvwRelaciona->definirOrdenacao(true, coluna, m_descendente ? OrdemLista::Decrescente : OrdemLista::Crescente);
}

void FrmSacado_Selecao::keyPressEvent(QKeyEvent *evento)
{
    // "Voltar" is not the cancel button: Escape does nothing.
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

void FrmSacado_Selecao::closeEvent(QCloseEvent *evento)
{
    // The status text is cleared on every close, whether by Voltar, Ok or the title bar.
    definirTextoStatus(QString());
    QDialog::closeEvent(evento);
}

} // namespace fx::registers
