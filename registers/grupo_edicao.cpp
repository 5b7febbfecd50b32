/*
 * Two dialogs for payer groups. One includes a group; the other changes, deletes or views one,
 * depending on the letter in its hidden txt_operacao box. Both get the same name field and buttons
 * from montar. The edition dialog must first go through BprBuscaDados, which keeps the group as
 * read in m_carregado. alterar and excluir compare that copy with the stored row. After a save,
 * atualizarListasGrupo refreshes the group list window and the payer list's group combo, when they
 * are open.
 */
#include "registers/grupo_edicao.h"

#include "core/dados/concorrencia.h"
#include "core/dados/sqltexto.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "platform/plataforma.h"
#include "registers/grupo_dados.h"
#include "registers/grupo_relaciona.h"
#include "registers/sacado_relaciona.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QCloseEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::registers {
namespace {

const QString MsgNomeVazio = QStringLiteral("Informe o nome do grupo de sacado");

// Gives nullptr when the form is not loaded, there is no screen registry, or the registered screen
// is not of type T.
template <class T>
T *telaAberta(const char *nome)
{
    const QString n = QString::fromLatin1(nome);
    if (!BprFormCarregado(n))
        return nullptr;
    RegistroTelas *r = RegistroTelas::atual();
    return r ? qobject_cast<T *>(r->tela(n)) : nullptr;
}

// The controls both dialogs share.
void montar(QDialog *d, QGroupBox *&fraDados, QLabel *&lblNome, QLineEdit *&txtNome, QPushButton *&conf, QPushButton *&sair)
{
    // A fixed-size dialog with a title and a close button only.
    d->setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    fraDados = new QGroupBox(d);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    lblNome = new QLabel(QStringLiteral("Nome do Grupo:"), fraDados);
    txtNome = new QLineEdit(fraDados);
    txtNome->setObjectName(QStringLiteral("txtNome_Grupo"));
    txtNome->setMaxLength(40);
    txtNome->setToolTip(QStringLiteral("Nome do Grupo"));
    QFont negrito = d->font();
    negrito.setBold(true);
    conf = new QPushButton(QStringLiteral("Salvar"), d);
    conf->setObjectName(QStringLiteral("CmdConf"));
    conf->setFont(negrito);
    conf->setDefault(true);
    sair = new QPushButton(QStringLiteral("Voltar"), d);
    sair->setObjectName(QStringLiteral("CMDSAIR"));
    sair->setFont(negrito);
    sair->setAutoDefault(false);
    definirCausaValidacao(sair, false);
    auto *h = new QHBoxLayout(fraDados);
    h->addWidget(lblNome);
    h->addWidget(txtNome, 1);
    auto *b = new QHBoxLayout;
    b->addStretch(1);
    b->addWidget(conf);
    b->addWidget(sair);
    auto *v = new QVBoxLayout(d);
    v->addWidget(fraDados);
    v->addLayout(b);
    d->resize(528, 207); // 7920 x 3105 twips
    QObject::connect(sair, &QPushButton::clicked, d, &QWidget::close);
}

} // namespace

// Repeats the search in the group list so that it shows the change. When posicionar is set, it
// also moves the list to the row with the code. Any error here goes to a message, because the data
// is already saved.
void atualizarListasGrupo(qint64 codigo, bool posicionar)
{
    // The change is saved; only a list could fail to show it.
    protegido(QStringLiteral("Erro ao atualizar as listas."), [&] {
        if (auto *grupos = telaAberta<FrmGrupoSacado_relaciona>("FrmGrupoSacado_relaciona")) {
            grupos->CmdPesquisa_Click();
            if (posicionar)
                grupos->BprPosicionaLista(QString::number(codigo));
        }
        if (auto *sacados = telaAberta<FrmSacado_relaciona>("FrmSacado_relaciona"))
            sacados->BprMontaComboGrupo();
    });
}

// --- inclusion ---------------------------------------------------------------------------

FrmGrupoSacado_inclusao::FrmGrupoSacado_inclusao(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("FrmGrupoSacado_inclusao"));
    setWindowTitle(QStringLiteral("Inclusão de Grupo de Sacado"));
    montar(this, fraDados, lblNome, txtNome_Grupo, CmdConf, CMDSAIR);
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

void FrmGrupoSacado_inclusao::CmdConf_Click()
{
    // The name is trimmed before the blank test and before saving, so a name of only spaces is
    // refused.
    const QString nome = txtNome_Grupo->text().trimmed();
    if (nome.isEmpty()) {
        avisoCampo(txtNome_Grupo, MsgNomeVazio);
        return;
    }
    qint64 codigo = 0;
    try {
        codigo = grupos::incluir(gCnnBanco, nome);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao incluir o Grupo."), e);
        return;
    }
    // A code of 0 means the insert wrote nothing. In that case no success message is shown and the
    // lists are refreshed without positioning, but the dialog still closes.
    if (codigo > 0)
        avisoInformacao(QStringLiteral("Grupo cadastrado com sucesso."));
    atualizarListasGrupo(codigo, codigo > 0);
    close();
}

void FrmGrupoSacado_inclusao::keyPressEvent(QKeyEvent *evento)
{
    // Keys that ignorarEscape reports as handled never reach QDialog, whose own handler would
    // reject the dialog on Escape.
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

void FrmGrupoSacado_inclusao::closeEvent(QCloseEvent *evento)
{
    // Clears the status text on every close, whichever button or key caused it.
    definirTextoStatus(QString());
    QDialog::closeEvent(evento);
}

// --- edition -----------------------------------------------------------------------------

FrmGrupoSacado_Edicao::FrmGrupoSacado_Edicao(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(QStringLiteral("FrmGrupoSacado_Edicao"));
    setWindowTitle(QStringLiteral("Edição de Grupo (A,E,C)"));
    montar(this, fraDados, lblNome, txtNome_Grupo, CmdConf, CMDSAIR);
    txt_cod_grupo_sacado = caixaOculta(fraDados, QStringLiteral("txt_cod_grupo_sacado"));
    // Until carregar runs, the code box reads "Text1", which toLongLong turns into 0.
    txt_cod_grupo_sacado->setText(QStringLiteral("Text1"));
    UA = caixaOculta(fraDados, QStringLiteral("UA"));
    txt_operacao = caixaOculta(fraDados, QStringLiteral("txt_operacao"));
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

void FrmGrupoSacado_Edicao::BprHabilita(bool habilitado)
{
    txtNome_Grupo->setEnabled(habilitado);
    txt_cod_grupo_sacado->setEnabled(habilitado);
}

bool FrmGrupoSacado_Edicao::carregar(const QString &codigo)
{
    // A code that inteiroSql cannot read makes no query and gets the same message as a deleted
    // group.
    const std::optional<qint64> cod = inteiroSql(codigo);
    std::optional<grupos::Grupo> g;
    if (cod)
        g = grupos::carregar(gCnnBanco, *cod);
    if (!g) {
        avisoCritico(MensagemRegistroExcluido);
        return false;
    }
    txt_cod_grupo_sacado->setText(QString::number(g->codigo));
    txtNome_Grupo->setText(g->nome);
    UA->setText(g->ultAtualizacao);
    // This copy, not the boxes, is what alterar and excluir match against the stored row.
    m_carregado = *g;
    return true;
}

bool FrmGrupoSacado_Edicao::BprBuscaDados(const QString &codigo)
{
    bool achou = false;
    // A read error is shown and treated as not found. In both cases the dialog closes and false is
    // returned; only a loaded group is shown modally.
    try {
        achou = carregar(codigo);
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao ler o Grupo."), e);
    }
    if (!achou) {
        close();
        return false;
    }
    exibirModal(this);
    return true;
}

void FrmGrupoSacado_Edicao::atualizarEFechar()
{
    // The code comes from the hidden box, which carregar filled.
    atualizarListasGrupo(txt_cod_grupo_sacado->text().toLongLong(), true);
    close();
}

void FrmGrupoSacado_Edicao::CmdConf_Click()
{
    const QString operacao = txt_operacao->text().trimmed().toUpper();
    const qint64 codigo = txt_cod_grupo_sacado->text().toLongLong();
    // "C" only views, so it closes without writing or refreshing the lists.
    if (operacao == u"C") {
        close();
        return;
    }
    if (operacao == u"A") {
        const QString nome = txtNome_Grupo->text().trimmed();
        // A group without a name could not be told apart in the lists.
        if (nome.isEmpty()) {
            avisoCampo(txtNome_Grupo, MsgNomeVazio);
            return;
        }
        grupos::Resultado r;
        try {
            r = grupos::alterar(gCnnBanco, m_carregado, nome);
        } catch (const Erro &e) {
            mostrarFalha(QStringLiteral("Erro ao alterar o Grupo."), e);
            return;
        }
        // When another workstation changed the group, the dialog stays open with the typed name.
        if (r == grupos::Resultado::AlteradoPorOutro) {
            avisoInformacao(MensagemAlteracaoNaoPermitida);
            return;
        }
        // Excluido gives no message, but the lists are still refreshed and the dialog closes.
        if (r == grupos::Resultado::Gravado)
            avisoInformacao(QStringLiteral("Grupo de Sacado Alterado com sucesso."));
        atualizarEFechar();
        return;
    }
    if (operacao == u"E") {
        const QString MsgTemSacados = QStringLiteral("Existem sacados vinculados a esse Grupo. Exclusão não permitida");
        try {
            // This first test, outside any transaction, spares the user the confirmation when the
            // group already has payers. excluir tests again inside its own transaction.
            if (grupos::temSacados(gCnnBanco, codigo)) {
                avisoCritico(MsgTemSacados);
                return;
            }
        } catch (const Erro &e) {
            mostrarFalha(QStringLiteral("Erro ao excluir o Grupo."), e);
            return;
        }
        // Declining leaves the dialog open.
        if (!plataforma::pergunta(QStringLiteral("Deseja excluir o Grupo selecionado ?")))
            return;
        grupos::Resultado r;
        try {
            r = grupos::excluir(gCnnBanco, m_carregado);
        } catch (const Erro &e) {
            mostrarFalha(QStringLiteral("Erro ao excluir o Grupo."), e);
            return;
        }
        switch (r) {
        // The group was linked by another workstation after the first test.
        case grupos::Resultado::TemSacados:
            // Linked by another workstation after the first test.
            avisoCritico(MsgTemSacados);
            return;
        case grupos::Resultado::AlteradoPorOutro:
            avisoInformacao(MensagemExclusaoNaoPermitida);
            return;
        case grupos::Resultado::Gravado:
            avisoInformacao(QStringLiteral("Grupo de sacados Excluído com sucesso."));
            break;
        // The group is already gone. There is no message, but the lists are refreshed so it
        // disappears from them.
        case grupos::Resultado::Excluido:
            break;
        }
        atualizarEFechar();
        return;
    }
    // Any other letter writes nothing, but still refreshes the lists and closes.
    atualizarEFechar();
}

void FrmGrupoSacado_Edicao::keyPressEvent(QKeyEvent *evento)
{
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

// Clears the status text on every close.
void FrmGrupoSacado_Edicao::closeEvent(QCloseEvent *evento)
{
    definirTextoStatus(QString());
    QDialog::closeEvent(evento);
}

} // namespace fx::registers
