/*
 * Carries out the payer and payer-group pop-up commands on whichever list is open. Each command
 * finds its list through RegistroTelas and reads the ticked rows. It then either warns about their
 * count or opens an edition dialog, loaded fresh and set up for the operation. Alteration and
 * consultation need exactly one ticked payer. Deleting one payer goes through the edition dialog;
 * deleting several goes through one confirmation, one batch call and a new search of the list. The
 * report command only asks whether to print the ticked rows or all of them, and leaves the answer
 * in gbImprimeTodosSacados for the list's printing.
 */
#include "registers/sacado_popup.h"

#include "core/dados/concorrencia.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/grupo_edicao.h"
#include "registers/grupo_relaciona.h"
#include "registers/sacado_dados.h"
#include "registers/sacado_edicao.h"
#include "registers/sacado_relaciona.h"
#include "shell/registrotelas.h"

#include <QLineEdit>
#include <QList>
#include <QPushButton>
#include <QRadioButton>

namespace fx::registers {
namespace {

// Finds an open screen by name and casts it. A missing registry, an unknown name or a screen of
// another class all give nullptr, which the commands treat as a list with nothing ticked.
template <class T>
T *telaAberta(const QString &nome)
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? qobject_cast<T *>(r->tela(nome)) : nullptr;
}

// An edition dialog loaded fresh for the command: nothing another command
// left in it (a hidden button, a caption) carries over.
template <class T>
T *obterTelaNova(const QString &nome)
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? r->obterNova<T>(nome) : nullptr;
}

// Indices of the ticked rows in ascending order, e.g. ticks on rows 0 and 3 of five rows give {0,
// 3}.
QList<int> marcadas(const ListView *lista)
{
    QList<int> r;
    for (int i = 0; i < lista->quantidade(); ++i)
        if (lista->marcado(i))
            r << i;
    return r;
}

// The single ticked payer, or the message for none or several.
int umaMarcada(FrmSacado_relaciona *lista, const QString &nenhuma, const QString &varias)
{
    // A null list counts as none ticked. After either warning the result is -1, which is why
    // callers go on only when linha >= 0.
    const QList<int> m = lista ? marcadas(lista->lvwRelaciona) : QList<int>{};
    if (m.isEmpty()) {
        plataforma::aviso(nenhuma);
        return -1;
    }
    if (m.size() > 1) {
        plataforma::aviso(varias);
        return -1;
    }
    return m.first();
}

enum class Operacao { Alterar, Excluir, Consultar };

// Sets the operation letter, title, enabled state and "Salvar" caption for the chosen operation.
// The inscription and the three type options are disabled in every case, so the payer keeps the
// key read from the row. The row's inscription is unmasked and its type text turned into a letter
// before BprBuscaDados loads the payer.
void abrirEdicao(FrmSacado_relaciona *lista, int linha, Operacao op)
{
    auto *ed = obterTelaNova<FrmSacado_Edicao>(QStringLiteral("FrmSacado_Edicao"));
    if (!ed)
        return;
    switch (op) {
    case Operacao::Alterar:
        ed->txt_operacao->setText(QStringLiteral("A"));
        ed->setWindowTitle(QStringLiteral("Alteração de Pagador/Sacador"));
        ed->BprHabilita(true);
        break;
    case Operacao::Excluir:
        ed->txt_operacao->setText(QStringLiteral("E"));
        ed->setWindowTitle(QStringLiteral("Exclusão de Pagador/Sacador"));
        ed->BprHabilita(false);
        ed->cmdSalvar->setText(QStringLiteral("&Excluir"));
        break;
    case Operacao::Consultar:
        ed->txt_operacao->setText(QStringLiteral("C"));
        ed->setWindowTitle(QStringLiteral("Consulta Pagador/Sacador"));
        ed->cmdSalvar->setText(QStringLiteral("&OK"));
        // Consultation renames "Salvar" and also hides it, so the dialog only shows data.
        ed->cmdSalvar->setVisible(false);
        ed->BprHabilita(false);
        break;
    }
    for (QWidget *w : {static_cast<QWidget *>(ed->mskInscricao), static_cast<QWidget *>(ed->OptCNPJ),
                       static_cast<QWidget *>(ed->OptCPF), static_cast<QWidget *>(ed->OptOutros)})
        w->setEnabled(false);
    const ListView *l = lista->lvwRelaciona;
    ed->BprBuscaDados(sacados::semMascara(l->subItem(linha, FrmSacado_relaciona::Inscricao)),
                      sacados::letraTipo(l->subItem(linha, FrmSacado_relaciona::Tipo)));
}

// Deletes several payers after one Yes/No question whose default is No, so Enter alone does not
// delete. Each key carries the unmasked inscription, the type letter, the stamp as stored (from
// ultAtualizacaoDaLinha rather than the shown cell) and the row's visible cells.
void excluirVarios(FrmSacado_relaciona *lista, const QList<int> &linhas)
{
    plataforma::Caixa pergunta;
    pergunta.texto = PerguntaExcluirVarios;
    pergunta.icone = plataforma::Icone::Pergunta;
    pergunta.botoes = plataforma::Botoes::SimNao;
    pergunta.padrao = plataforma::Resposta::Nao;
    if (plataforma::mensagem(pergunta) != plataforma::Resposta::Sim)
        return;
    const ListView *l = lista->lvwRelaciona;
    QList<sacados::ChaveListada> chaves;
    using C = FrmSacado_relaciona;
    for (int i : linhas)
        chaves.append({sacados::semMascara(l->subItem(i, C::Inscricao)),
                       sacados::letraTipo(l->subItem(i, C::Tipo)),
                       lista->ultAtualizacaoDaLinha(i),
                       {l->texto(i), l->subItem(i, C::Tipo), l->subItem(i, C::Inscricao), l->subItem(i, C::Endereco),
                        l->subItem(i, C::Cidade), l->subItem(i, C::Cep), l->subItem(i, C::UF)}});
    sacados::ResultadoVarios r;
    // A false result from protegido ends here, with no report and no new search.
    if (!protegido(QStringLiteral("Erro ao excluir os Pagadores/Sacadores."),
                   [&] { r = sacados::excluirVarios(gCnnBanco, chaves); }))
        return;
    // When any payer was refused, only the refusal text is shown, not the count deleted.
    if (!r.recusado.isEmpty()) {
        avisoInformacao(MensagemExclusaoNaoPermitida + QStringLiteral("\n\n") + r.recusado);
    } else {
        avisoInformacao(mensagemExcluidos(r.excluidos));
    }
    // The list is searched again in both cases, so deleted rows leave it and the other rows'
    // stamps are read anew.
    protegido(QStringLiteral("Erro ao atualizar a lista de Pagadores/Sacadores."), [lista] { lista->CmdPesquisa_Click(); });
}

} // namespace

// Only exactly 1 takes the singular; every other count, 0 included, takes the plural, e.g. 3 gives
// "3 Pagadores/Sacadores excluídos com sucesso.".
QString mensagemExcluidos(qint64 quantidade)
{
    if (quantidade == 1)
        return QStringLiteral("1 Pagador/Sacador excluído com sucesso.");
    return QString::number(quantidade) + QStringLiteral(" Pagadores/Sacadores excluídos com sucesso.");
}

void MnuAltSac_Click()
{
    auto *lista = telaAberta<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    const int linha = umaMarcada(lista, QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a alteração."),
                                 QStringLiteral("Marque somente um Pagador/Sacador na lista para efetuar a alteração."));
    if (linha >= 0)
        abrirEdicao(lista, linha, Operacao::Alterar);
}

void MnuConsSac_Click()
{
    auto *lista = telaAberta<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    const int linha = umaMarcada(lista, QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a consulta."),
                                 QStringLiteral("Marque somente um Pagador/Sacador na lista para efetuar a consulta."));
    if (linha >= 0)
        abrirEdicao(lista, linha, Operacao::Consultar);
}

void MnuExcSac_Click()
{
    auto *lista = telaAberta<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    // Deletion accepts any number of ticks. One ticked row goes to the edition dialog; two or more
    // go to excluirVarios.
    const QList<int> m = lista ? marcadas(lista->lvwRelaciona) : QList<int>{};
    if (m.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque um Pagador/Sacador na lista para efetuar a exclusão."));
        return;
    }
    if (m.size() == 1)
        abrirEdicao(lista, m.first(), Operacao::Excluir);
    else
        excluirVarios(lista, m);
}

// With any row ticked the question offers the ticked rows, otherwise all rows; a "No" leaves
// gbImprimeTodosSacados as it was. The global is set just before BprImprimeRelatorio, which hands
// it to linhasParaImprimir.
void MnuRelSac_Click()
{
    auto *lista = telaAberta<FrmSacado_relaciona>(QStringLiteral("FrmSacado_relaciona"));
    if (!lista)
        return;
    const bool algumaMarcada = lista->lvwRelaciona->quantidadeMarcada() > 0;
    const QString texto = algumaMarcada ? QStringLiteral("Deseja imprimir o relatório com os Pagadores/Sacadores selecionados ?")
                                        : QStringLiteral("Deseja imprimir o relatório com todos os Pagadores/Sacadores?");
    if (plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Impressão"))
        != plataforma::Resposta::Sim)
        return;
    gbImprimeTodosSacados = !algumaMarcada;
    lista->BprImprimeRelatorio();
}

// --- payer groups ---------------------------------------------------------------------

namespace {

enum class OperacaoGrupo { Alterar, Consultar, Excluir };

// Shared by the three group commands and needs exactly one ticked group. The code field is
// disabled in every operation. Consultation disables the confirm button, while alteration and
// deletion rename it. The group is loaded from the text of the row's Codigo column.
void comandoGrupo(OperacaoGrupo op)
{
    auto *lista = telaAberta<FrmGrupoSacado_relaciona>(QStringLiteral("FrmGrupoSacado_relaciona"));
    const QList<int> m = lista ? marcadas(lista->lvwRelaciona) : QList<int>{};
    if (m.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque um Grupo na lista para efetuar a alteração"));
        return;
    }
    if (m.size() > 1) {
        plataforma::aviso(QStringLiteral("Marque somente um Grupo na lista para efetuar a alteração"));
        return;
    }
    auto *ed = obterTelaNova<FrmGrupoSacado_Edicao>(QStringLiteral("FrmGrupoSacado_Edicao"));
    if (!ed)
        return;
    switch (op) {
    case OperacaoGrupo::Alterar:
        ed->txt_operacao->setText(QStringLiteral("A"));
        ed->setWindowTitle(QStringLiteral("Alteração de Grupo de Pagador"));
        ed->BprHabilita(true);
        ed->txt_cod_grupo_sacado->setEnabled(false);
        ed->CmdConf->setText(QStringLiteral("&Alterar"));
        break;
    case OperacaoGrupo::Consultar:
        ed->txt_operacao->setText(QStringLiteral("C"));
        ed->setWindowTitle(QStringLiteral("Consulta de Grupo de Pagador"));
        ed->BprHabilita(false);
        ed->txt_cod_grupo_sacado->setEnabled(false);
        ed->CmdConf->setEnabled(false);
        break;
    case OperacaoGrupo::Excluir:
        ed->txt_operacao->setText(QStringLiteral("E"));
        ed->setWindowTitle(QStringLiteral("Exclusão de Grupo de Pagador"));
        ed->BprHabilita(false);
        ed->txt_cod_grupo_sacado->setEnabled(false);
        ed->CmdConf->setText(QStringLiteral("&Excluir"));
        break;
    }
    ed->BprBuscaDados(lista->lvwRelaciona->subItem(m.first(), FrmGrupoSacado_relaciona::Codigo));
}

} // namespace

void MnuPopup_grupo_sacado_alt_Click() { comandoGrupo(OperacaoGrupo::Alterar); }

void MnuPopup_grupo_sacado_con_Click() { comandoGrupo(OperacaoGrupo::Consultar); }

void MnuPopup_grupo_sacado_exc_Click() { comandoGrupo(OperacaoGrupo::Excluir); }

} // namespace fx::registers
