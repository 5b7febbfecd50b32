/*
 * Builds the user-administration dialog and passes each button's request to Usuarios. Each call
 * ends one of three ways: Erro is thrown and shown through mostrarFalha, a non-empty refusal text
 * is returned and shown as a warning with the fields kept for correction, or an empty text marks
 * success. The constructor lays out the widgets for both modes. The first-administrator mode hides
 * the list and the Novo, Alterar and Excluir buttons and locks the profile on the administrator,
 * so only inclusion is possible. In administration mode the list is loaded at once, then reloaded
 * and the fields cleared after every successful change.
 */
#include "shell/frmusuarios.h"

#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/usuarios.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fx {
namespace {

// With autoDefault off, a button does not become the dialog's default just by taking focus. Enter
// then presses only a button made default explicitly, which the constructor does for cmdIncluir in
// first-administrator mode alone.
QPushButton *botao(QWidget *pai, const char *nome, const QString &legenda)
{
    auto *b = new QPushButton(legenda, pai);
    b->setObjectName(QString::fromLatin1(nome));
    b->setAutoDefault(false);
    return b;
}

// The length limit caps what can be typed: 20 for the code, 64 for password and confirmation, and
// 60 for the reminder, as the constructor passes them. senha hides the typed characters.
QLineEdit *caixa(QWidget *pai, const char *nome, int tamanho, bool senha = false)
{
    auto *c = new QLineEdit(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->setMaxLength(tamanho);
    if (senha)
        c->setEchoMode(QLineEdit::Password);
    return c;
}

} // namespace

FrmUsuarios::FrmUsuarios(Modo modo, QWidget *pai)
    : QDialog(pai)
    , m_modo(modo)
{
    setObjectName(QStringLiteral("FrmUsuarios"));
    const bool primeiro = modo == Modo::PrimeiroAdministrador;
    setWindowTitle(primeiro ? QStringLiteral("Cadastro do Administrador") : QStringLiteral("Usuários"));

    lblInstrucao = new QLabel(this);
    lblInstrucao->setObjectName(QStringLiteral("lblInstrucao"));
    lblInstrucao->setWordWrap(true);
    lblInstrucao->setText(primeiro ? QStringLiteral("Este é o primeiro uso do sistema. Cadastre o administrador, que "
                                                    "cuidará dos usuários; o sistema só pode ser usado depois disso.")
                                   : QStringLiteral("Escolha um usuário na lista para alterá-lo ou excluí-lo. "
                                                    "Deixe a senha em branco para manter a atual."));

    lvwUsuarios = new QTreeWidget(this);
    lvwUsuarios->setObjectName(QStringLiteral("lvwUsuarios"));
    lvwUsuarios->setHeaderLabels({QStringLiteral("Usuário"), QStringLiteral("Perfil")});
    lvwUsuarios->setRootIsDecorated(false);
    lvwUsuarios->header()->setSectionResizeMode(0, QHeaderView::Stretch);

    txtUsuario = caixa(this, "txtUsuario", 20);
    txtSenha = caixa(this, "txtSenha", 64, true);
    txtConfirmacao = caixa(this, "txtConfirmacao", 64, true);
    txtLembrete = caixa(this, "txtLembrete", 60);
    CmbPerfil = new QComboBox(this);
    CmbPerfil->setObjectName(QStringLiteral("CmbPerfil"));
    // Each item carries the profile code as its data, and definirPerfil and perfilEscolhido find
    // profiles by that data, not by the visible text.
    CmbPerfil->addItem(QStringLiteral("A - Administrador"), Usuarios::PerfilAdministrador);
    CmbPerfil->addItem(QStringLiteral("U - Usuário"), Usuarios::PerfilUsuario);

    auto *campos = new QFormLayout;
    campos->addRow(QStringLiteral("&Usuário:"), txtUsuario);
    campos->addRow(QStringLiteral("Sen&ha:"), txtSenha);
    campos->addRow(QStringLiteral("&Confirmação da senha:"), txtConfirmacao);
    campos->addRow(QStringLiteral("&Lembrete (dica, não a senha):"), txtLembrete);
    campos->addRow(QStringLiteral("&Perfil:"), CmbPerfil);

    cmdNovo = botao(this, "cmdNovo", QStringLiteral("&Novo"));
    cmdIncluir = botao(this, "cmdIncluir", primeiro ? QStringLiteral("&Salvar") : QStringLiteral("&Incluir"));
    cmdAlterar = botao(this, "cmdAlterar", QStringLiteral("&Alterar"));
    cmdExcluir = botao(this, "cmdExcluir", QStringLiteral("&Excluir"));
    cmdVoltar = botao(this, "cmdVoltar", primeiro ? QStringLiteral("Sai&r") : QStringLiteral("&Voltar"));
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(cmdNovo);
    botoes->addWidget(cmdIncluir);
    botoes->addWidget(cmdAlterar);
    botoes->addWidget(cmdExcluir);
    botoes->addStretch();
    botoes->addWidget(cmdVoltar);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(lblInstrucao);
    layout->addWidget(lvwUsuarios);
    layout->addLayout(campos);
    layout->addLayout(botoes);

    connect(cmdNovo, &QPushButton::clicked, this, &FrmUsuarios::cmdNovo_Click);
    connect(cmdIncluir, &QPushButton::clicked, this, &FrmUsuarios::cmdIncluir_Click);
    connect(cmdAlterar, &QPushButton::clicked, this, &FrmUsuarios::cmdAlterar_Click);
    connect(cmdExcluir, &QPushButton::clicked, this, &FrmUsuarios::cmdExcluir_Click);
    connect(cmdVoltar, &QPushButton::clicked, this, &FrmUsuarios::cmdVoltar_Click);
    // Any change of the current row refills the fields from that row. A change to no row, as
    // limparCampos makes, reaches preencherDaLista with no item and leaves the fields alone.
    connect(lvwUsuarios, &QTreeWidget::currentItemChanged, this, &FrmUsuarios::preencherDaLista);

    // In first-administrator mode only the inclusion path is visible and the profile is fixed. The
    // constructor never loads the list in this mode.
    if (primeiro) {
        lvwUsuarios->hide();
        cmdNovo->hide();
        cmdAlterar->hide();
        cmdExcluir->hide();
        definirPerfil(Usuarios::PerfilAdministrador);
        CmbPerfil->setEnabled(false);
        cmdIncluir->setDefault(true);
    } else {
        resize(520, 460);
        BprCarregaLista();
    }
}

void FrmUsuarios::BprCarregaLista()
{
    // Clearing first keeps reloads from duplicating rows. listar is read before any row is added,
    // so if it throws, the list stays empty and the dialog stays open.
    lvwUsuarios->clear();
    try {
        for (const Usuarios::Usuario &u : Usuarios::listar()) {
            auto *item = new QTreeWidgetItem(lvwUsuarios, {u.codigo, u.perfil});
            // The reminder is kept in column 0's UserRole so that preencherDaLista can show it
            // without another query. No password is kept in the list.
            item->setData(0, Qt::UserRole, u.lembrete);
        }
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao ler os usuários."), e);
    }
}

void FrmUsuarios::definirPerfil(const QString &perfil)
{
    // The code is trimmed and uppercased before the lookup, so a lowercase or padded code still
    // matches the item data. Any code not found selects index 1, the PerfilUsuario item added
    // second.
    const int i = CmbPerfil->findData(perfil.trimmed().toUpper());
    CmbPerfil->setCurrentIndex(i < 0 ? 1 : i);
}

QString FrmUsuarios::perfilEscolhido() const { return CmbPerfil->currentData().toString(); }

void FrmUsuarios::preencherDaLista()
{
    // This slot also runs when the current item becomes null, as limparCampos makes it, so the
    // null check returns without clearing anything.
    const QTreeWidgetItem *item = lvwUsuarios->currentItem();
    if (!item)
        return;
    txtUsuario->setText(item->text(0));
    // The list holds no password to show, and in administration mode the instruction label tells
    // the user that a blank password keeps the current one.
    txtSenha->clear();
    txtConfirmacao->clear();
    txtLembrete->setText(item->data(0, Qt::UserRole).toString());
    definirPerfil(item->text(1));
}

void FrmUsuarios::limparCampos()
{
    txtUsuario->clear();
    txtSenha->clear();
    txtConfirmacao->clear();
    txtLembrete->clear();
    // In first-administrator mode the profile stays locked on the administrator and the hidden
    // list has nothing to deselect.
    if (m_modo == Modo::Administracao) {
        definirPerfil(Usuarios::PerfilUsuario);
        lvwUsuarios->setCurrentItem(nullptr);
    }
    txtUsuario->setFocus();
}

void FrmUsuarios::cmdNovo_Click() { limparCampos(); }

void FrmUsuarios::cmdIncluir_Click()
{
    // In first-administrator mode the profile is forced to PerfilAdministrador here rather than
    // read from the combo.
    const Usuarios::Dados d{txtUsuario->text(), txtSenha->text(), txtConfirmacao->text(), txtLembrete->text(),
                            m_modo == Modo::PrimeiroAdministrador ? Usuarios::PerfilAdministrador : perfilEscolhido()};
    QString recusa;
    try {
        // The wait cursor lives only inside this try block, so it is gone before any message box
        // appears, even when incluir throws.
        plataforma::CursorEspera espera;
        recusa = Usuarios::incluir(d);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao incluir usuário."), e);
        return;
    }
    // A non-empty return is a refusal, not an error. Focus goes to txtUsuario when the refusal is
    // InformeUsuario, CodigoReservado or UsuarioExiste, and to txtSenha for any other.
    if (!recusa.isEmpty()) {
        plataforma::aviso(recusa);
        (recusa == Usuarios::Mensagens::InformeUsuario || recusa == Usuarios::Mensagens::CodigoReservado
                 || recusa == Usuarios::Mensagens::UsuarioExiste
             ? txtUsuario
             : txtSenha)
            ->setFocus();
        return;
    }
    // In first-administrator mode a success closes the dialog with accept(). There is then no list
    // to reload or fields to clear.
    if (m_modo == Modo::PrimeiroAdministrador) {
        plataforma::aviso(QStringLiteral("Administrador incluído com sucesso."));
        accept();
        return;
    }
    plataforma::aviso(QStringLiteral("Usuário incluído com sucesso."));
    BprCarregaLista();
    limparCampos();
}

void FrmUsuarios::cmdAlterar_Click()
{
    // The code in txtUsuario chooses which user is altered. Unlike inclusion, the profile always
    // comes from the combo, and a refusal leaves the focus where it is.
    const Usuarios::Dados d{txtUsuario->text(), txtSenha->text(), txtConfirmacao->text(), txtLembrete->text(), perfilEscolhido()};
    QString recusa;
    try {
        plataforma::CursorEspera espera;
        recusa = Usuarios::alterar(d);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao alterar usuário."), e);
        return;
    }
    if (!recusa.isEmpty()) {
        plataforma::aviso(recusa);
        return;
    }
    plataforma::aviso(QStringLiteral("Usuário alterado com sucesso."));
    BprCarregaLista();
    limparCampos();
}

void FrmUsuarios::cmdExcluir_Click()
{
    // The code is trimmed before the empty check, so a field holding only spaces counts as no
    // choice.
    const QString codigo = txtUsuario->text().trimmed();
    if (codigo.isEmpty()) {
        plataforma::aviso(QStringLiteral("Escolha na lista o usuário a excluir."));
        return;
    }
    // Declining the question returns without calling excluir.
    if (!plataforma::pergunta(QStringLiteral("Confirma exclusão do usuário %1 ?").arg(codigo), false))
        return;
    QString recusa;
    try {
        // Unlike inclusion and alteration, no wait cursor is shown here.
        recusa = Usuarios::excluir(codigo);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao excluir usuário."), e);
        return;
    }
    if (!recusa.isEmpty()) {
        plataforma::aviso(recusa);
        return;
    }
    plataforma::aviso(QStringLiteral("Usuário excluído com sucesso."));
    BprCarregaLista();
    limparCampos();
}

// reject() closes the dialog with the Rejected result, the same result that Escape gives.
void FrmUsuarios::cmdVoltar_Click() { reject(); }

} // namespace fx
