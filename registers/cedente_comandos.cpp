// The commands of the beneficiary pop-up menu and the registration of the
// beneficiary screens.

#include "registers/cedente.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/registrotelas.h"

#include <QPushButton>

namespace fx::registers {

namespace {

// Null when there is no screen registry or when what it holds under the list's name is not a
// FrmCedente_relaciona. Each command below goes through this, so a closed list reads as a list
// with nothing ticked.
FrmCedente_relaciona *listaAberta()
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? qobject_cast<FrmCedente_relaciona *>(r->tela(TelaCedenteLista)) : nullptr;
}

// The code of the one ticked row, without "." and "-"; empty (after the
// message) when none or several are ticked.
QString codigoMarcado(const QString &acao)
{
    // With no list open the count stays 0, which gives the "Marque um Beneficiário" message rather
    // than a failure.
    FrmCedente_relaciona *lista = listaAberta();
    int marcada = -1;
    int marcadas = 0;
    if (lista) {
        // Counts every ticked row and keeps the last one. Only an exact count of one is used, so
        // which of several ticked rows is kept never matters.
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i) {
            if (lista->lvwRelaciona->marcado(i)) {
                ++marcadas;
                marcada = i;
            }
        }
    }
    if (marcadas == 0) {
        plataforma::aviso(QStringLiteral("Marque um Beneficiário na lista para efetuar a ") + acao);
        return QString();
    }
    if (marcadas > 1) {
        plataforma::aviso(QStringLiteral("Marque somente um Beneficiário na lista para efetuar a ") + acao);
        return QString();
    }
    // Reached only with exactly one row ticked, which implies the list exists. The column shows
    // the formatted code, so "0012.3456789-01" becomes "0012345678901", the form BprBuscaDados
    // loads.
    QString codigo = lista->lvwRelaciona->subItem(marcada, FrmCedente_relaciona::Codigo);
    codigo.remove(u'.');
    codigo.remove(u'-');
    return codigo;
}

// The edition dialog, loaded fresh for this command: nothing another
// command left in it (a hidden button, a caption, a failed load) carries over.
FrmCedente_Edicao *edicao()
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? r->obterNova<FrmCedente_Edicao>(TelaCedenteEdicao) : nullptr;
}

} // namespace

void MnuAltCed_Click()
{
    const QString codigo = codigoMarcado(QStringLiteral("alteração"));
    if (codigo.isEmpty())
        return;
    FrmCedente_Edicao *f = edicao();
    if (!f)
        return;
    f->txt_operacao->setText(QStringLiteral("A"));
    f->setWindowTitle(QStringLiteral("Alteração de Beneficiário"));
    f->BprHabilita(true);
    // BprHabilita(true) enables the code field along with the others. It is disabled again because
    // an alteration writes under the loaded code and never changes the key.
    f->mskCod_cedente->setEnabled(false);
    f->BprBuscaDados(codigo);
}

void MnuConsCed_Click()
{
    const QString codigo = codigoMarcado(QStringLiteral("consulta"));
    if (codigo.isEmpty())
        return;
    FrmCedente_Edicao *f = edicao();
    if (!f)
        return;
    // A consultation only closes the dialog. Its confirmation button is renamed and hidden, and
    // BprHabilita(false) leaves every field read-only.
    f->CmdConf->setText(QStringLiteral("&Ok"));
    f->CmdConf->setVisible(false);
    f->txt_operacao->setText(QStringLiteral("C"));
    f->setWindowTitle(QStringLiteral("Consulta de Beneficiário"));
    f->BprHabilita(false);
    f->BprBuscaDados(codigo);
}

void MnuExcCed_Click()
{
    const QString codigo = codigoMarcado(QStringLiteral("exclusão"));
    if (codigo.isEmpty())
        return;
    FrmCedente_Edicao *f = edicao();
    if (!f)
        return;
    f->txt_operacao->setText(QStringLiteral("E"));
    f->setWindowTitle(QStringLiteral("Exclusão de Beneficiário"));
    f->CmdConf->setText(QStringLiteral("Excluir"));
    f->BprHabilita(false);
    f->BprBuscaDados(codigo);
    // BprBuscaDados returns only once the modal dialog has closed. The list is refreshed here
    // whatever the outcome, including a refused or failed deletion, which skips
    // atualizarDepoisDaGravacao. A refresh error gets its own message.
    if (FrmCedente_relaciona *lista = listaAberta())
        protegido(QStringLiteral("Erro ao atualizar a lista de Beneficiários."), [lista] { lista->CmdPesquisa_Click(); });
}

void MnuRelCed_Click()
{
    FrmCedente_relaciona *lista = listaAberta();
    const int marcadas = lista ? lista->lvwRelaciona->quantidadeMarcada() : 0;
    const QString pergunta = marcadas > 0 ? QStringLiteral("Deseja imprimir o relatório com os beneficiários selecionados ?")
                                          : QStringLiteral("Deseja imprimir o relatório com todos beneficiários ?");
    if (plataforma::mensagem(pergunta, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Impressão"))
        != plataforma::Resposta::Sim)
        return;
    // Ticked rows select a partial print and no ticked row selects all rows. The flag must be set
    // before BprImprimeRelatorio reads it.
    gbImprimeTodosCedentes = marcadas == 0;
    if (lista)
        lista->BprImprimeRelatorio();
}

void registrarTelasCedente(RegistroTelas &registro)
{
    // The list opens in the default mode, and the inclusion and edition dialogs open modally. The
    // refresh is registered under the list's name, which is the name atualizarDepoisDaGravacao
    // passes to Atualiza.
    registro.registrarTela(TelaCedenteLista, [](QWidget *) { return new FrmCedente_relaciona; });
    registro.registrarAtualizacao(TelaCedenteLista, atualizacaoDeLista());
    registro.registrarTela(
        TelaCedenteInclusao, [](QWidget *pai) { return new FrmCedente_inclusao(pai); }, ModoTela::Modal);
    registro.registrarTela(
        TelaCedenteEdicao, [](QWidget *pai) { return new FrmCedente_Edicao(pai); }, ModoTela::Modal);
    registro.registrarComando(QStringLiteral("MnuAltCed"), [] { MnuAltCed_Click(); });
    registro.registrarComando(QStringLiteral("MnuExcCed"), [] { MnuExcCed_Click(); });
    registro.registrarComando(QStringLiteral("MnuConsCed"), [] { MnuConsCed_Click(); });
    registro.registrarComando(QStringLiteral("MnuRelCed"), [] { MnuRelCed_Click(); });
}

} // namespace fx::registers
