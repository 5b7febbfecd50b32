/*
 * Registers the title list folder's screens, refresh hooks and menu commands with a RegistroTelas,
 * and implements those commands. Screen factories are wrapped by carregando and commands by
 * comando, so a failure in either is reported through protegido with a fixed message. Each command
 * finds its open screen by name through telaAberta and reads the ticked rows of its list. It then
 * warns the user, opens the consultation procedure, deletes several titles after confirmations, or
 * calls the screen's own handler.
 */
#include "titles/list/telas.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "titles/base/respostatitulo.h"
#include "titles/list/exclusao.h"
#include "titles/list/frmprazoexpurgo.h"
#include "titles/list/frmtitulos_limpeza.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <functional>

namespace fx::titles::lista {
namespace {

template <class T>
T *telaAberta(const QString &nome)
{
    RegistroTelas *r = RegistroTelas::atual();
    // qobject_cast yields null for a screen registered under that name but of another type, so
    // callers treat it as not open.
    return r ? qobject_cast<T *>(r->tela(nome)) : nullptr;
}

// Collects the row indexes of the ticked lines, in ascending order.
QList<int> marcadas(const ListView *lista)
{
    QList<int> r;
    for (int i = 0, n = lista->quantidade(); i < n; ++i)
        if (lista->marcado(i))
            r << i;
    return r;
}

// A screen whose load reads the database: a failure is shown and nothing
// stays loaded.
FabricaTela carregando(const QString &mensagem, std::function<QWidget *(QWidget *)> criar)
{
    // The factory is moved into the returned callable once, and each call builds a new screen.
    return [mensagem, criar = std::move(criar)](QWidget *principal) -> QWidget * {
        QWidget *tela = nullptr;
        // tela is assigned only when criar returns, so a failure caught by protegido leaves the
        // factory returning null.
        protegido(mensagem, [&] { tela = criar(principal); });
        return tela;
    };
}

Comando comando(void (*f)())
{
    // Every command shares the same failure message.
    return [f] { protegido(QStringLiteral("Erro ao executar o comando."), f); };
}

// The consultation screen for one title, in consult ("C") or delete ("E") mode.
void abrirConsulta(FrmTitulos_relaciona *lista, int linha, const QString &operacao)
{
    RegistroTelas *r = RegistroTelas::atual();
    // When no folder has registered the procedure, the user is told the consultation is
    // unavailable and no call is made.
    if (!r || !r->procedimentoRegistrado(FrmPrincipal::ProcConsultaExclui)) {
        plataforma::aviso(MensagemConsultaIndisponivel);
        return;
    }
    // The title's code is taken as the text of that row's CodTitulo column, followed by the mode
    // letter.
    r->chamar(FrmPrincipal::ProcConsultaExclui, {lista->lvwRelaciona->subItem(linha, FrmTitulos_relaciona::CodTitulo), operacao});
}

void excluirVarios(FrmTitulos_relaciona *lista, const QList<int> &linhas)
{
    // The second question is asked only after a yes to the first; a no to either leaves everything
    // unchanged.
    if (!plataforma::pergunta(exclusao::PerguntaConfirma) || !plataforma::pergunta(exclusao::PerguntaIrrecuperavel))
        return;
    QList<exclusao::TituloListado> titulos;
    // listados.at(i) is paired with linhas.at(i), so titulosDasLinhas is relied on to return one
    // entry per line, in the same order.
    const QList<TituloCarregado> listados = lista->titulosDasLinhas(linhas);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        titulos.append({listados.at(i), lista->lvwRelaciona->texto(linhas.at(i))});
    // The titles the bank answered though no remittance holds them as sent,
    // as the database holds them now, named in one question: "Não" (first)
    // deletes none of the ticked titles.
    QList<resposta::TituloRespondido> respondidos;
    // A failure while reading the answered titles stops before anything is deleted.
    if (!protegido(QStringLiteral("Erro ao excluir os Títulos."),
                   [&] { respondidos = resposta::titulosRespondidos(gCnnBanco, listados); }))
        return;
    if (!respondidos.isEmpty()) {
        QList<resposta::NomeRespondido> nomes;
        // t.indice points into titulos, which shares the order of listados.
        for (const resposta::TituloRespondido &t : respondidos)
            nomes.append({titulos.at(t.indice).texto, t.resposta});
        if (!plataforma::pergunta(resposta::perguntaExclusaoDeVarios(nomes, titulos.size()), false))
            return;
    }
    exclusao::ResultadoExclusao r;
    // A failure during deletion is shown by protegido, and neither the success notice nor the
    // refusal notice follows.
    if (!protegido(QStringLiteral("Erro ao excluir os Títulos."), [&] { r = exclusao::excluirTitulos(gCnnBanco, titulos); }))
        return;
    // After the commit: the titles left alone, all in one message.
    if (!r.recusados.isEmpty())
        plataforma::aviso(exclusao::MensagemRecusa + QStringLiteral("\n\n") + r.recusados.join(u'\n'));
    else
        plataforma::aviso(QStringLiteral("Títulos excluídos com sucesso"));
    // The list may be closed while the notices are shown; the QPointer then turns null and the
    // refresh is skipped.
    QPointer<FrmTitulos_relaciona> eu(lista);
    protegido(QStringLiteral("Erro ao atualizar a lista de Títulos."), [eu] {
        if (eu)
            eu->CmdPesquisa_Click();
    });
}

} // namespace

// No open list counts as nothing ticked. One ticked row goes to the consultation screen in "E"
// mode, and two or more are deleted here.
void MnuExcTit_Click()
{
    auto *lista = telaAberta<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
    const QList<int> m = lista ? marcadas(lista->lvwRelaciona) : QList<int>{};
    if (m.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque ao menos um Título na lista para efetuar a exclusão."));
        return;
    }
    if (m.size() == 1)
        abrirConsulta(lista, m.first(), QStringLiteral("E"));
    else
        excluirVarios(lista, m);
}

void MnuConsTit_Click()
{
    auto *lista = telaAberta<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
    const QList<int> m = lista ? marcadas(lista->lvwRelaciona) : QList<int>{};
    if (m.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque um Título na lista para efetuar a consulta"));
        return;
    }
    // Consultation needs exactly one ticked row.
    if (m.size() > 1) {
        plataforma::aviso(QStringLiteral("Marque apenas 1 Título na lista para efetuar a consulta"));
        return;
    }
    abrirConsulta(lista, m.first(), QStringLiteral("C"));
}

void MnuImpressaoTit_Click()
{
    auto *lista = telaAberta<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
    if (!lista)
        return;
    // The flag is cleared before the question, so a "no" leaves it false. It becomes true only
    // when nothing is ticked, which means every title is printed.
    gbImprimeTodosTitulos = false;
    const bool algumaMarcada = lista->lvwRelaciona->quantidadeMarcada() > 0;
    const QString texto = algumaMarcada ? QStringLiteral("Deseja imprimir o relatório com os títulos selecionados ?")
                                        : QStringLiteral("Deseja imprimir o relatório com todos os títulos ?");
    if (plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Impressão"))
        != plataforma::Resposta::Sim)
        return;
    gbImprimeTodosTitulos = !algumaMarcada;
    lista->BprImprimeRelatorio();
}

void MnuLimparTitulos_Click()
{
    auto *limpeza = telaAberta<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    // A closed clean-up screen gets the same notice as one with nothing ticked.
    if (!limpeza || limpeza->lvwRelaciona->quantidadeMarcada() == 0) {
        plataforma::aviso(QStringLiteral("Marque ao menos um Título para efetuar a limpeza."));
        return;
    }
    limpeza->CmdLimpar_Click();
}

void MnuPopup_Desfaz_limpeza_action_Click()
{
    // Nothing happens when the undo screen is not open.
    if (auto *desfazer = telaAberta<FrmTitulos_Limpeza_desfazer>(FrmTitulos_Limpeza_desfazer::Nome))
        desfazer->CmdLimpar_Click();
}

void registrarTelas(RegistroTelas &r)
{
    // Only FrmPrazoExpurgo gets the main window as parent and opens modal; the three lists are
    // created without a parent.
    r.registrarTela(FrmTitulos_relaciona::Nome, carregando(QStringLiteral("Erro ao abrir a lista de Títulos."),
                                                           [](QWidget *) { return new FrmTitulos_relaciona; }));
    r.registrarTela(FrmTitulos_Limpeza::Nome, carregando(QStringLiteral("Erro ao abrir a Limpeza de Títulos."),
                                                         [](QWidget *) { return new FrmTitulos_Limpeza; }));
    r.registrarTela(FrmTitulos_Limpeza_desfazer::Nome, carregando(QStringLiteral("Erro ao abrir o Desfazer Limpeza de Títulos."),
                                                                  [](QWidget *) { return new FrmTitulos_Limpeza_desfazer; }));
    r.registrarTela(
        FrmPrazoExpurgo::Nome,
        carregando(QStringLiteral("Erro ao ler o prazo para expurgo."), [](QWidget *p) { return new FrmPrazoExpurgo(p); }),
        ModoTela::Modal);
    // Only the three lists get refresh hooks; the modal expurgo screen is not refreshed by name.
    r.registrarAtualizacao(FrmTitulos_relaciona::Nome, atualizacaoDeLista());
    r.registrarAtualizacao(FrmTitulos_Limpeza::Nome, atualizacaoDeLista());
    r.registrarAtualizacao(FrmTitulos_Limpeza_desfazer::Nome, atualizacaoDeLista());

    r.registrarComando(QStringLiteral("MnuExcTit"), comando(&MnuExcTit_Click));
    r.registrarComando(QStringLiteral("MnuConsTit"), comando(&MnuConsTit_Click));
    r.registrarComando(QStringLiteral("MnuImpressaoTit"), comando(&MnuImpressaoTit_Click));
    r.registrarComando(QStringLiteral("MnuLimparTitulos"), comando(&MnuLimparTitulos_Click));
    r.registrarComando(QStringLiteral("MnuPopup_Desfaz_limpeza_action"), comando(&MnuPopup_Desfaz_limpeza_action_Click));
}

} // namespace fx::titles::lista
