/*
 * Registers the message screens, the instruction and message pickers and the message pop-up
 * commands with a RegistroTelas. It also implements the commands that act on rows marked in the
 * message list. The list is looked up by name each time a command runs. Alteration, consultation
 * and exclusion open a fresh FrmMensagens_edicao for each row they handle, set it up for the
 * operation and load the row's model by code and place letter. Pickers are registered as modal; an
 * instruction picker is handed over only when it reports itself loaded.
 */
#include "messages/telas.h"

#include "messages/frmmensagens_edicao.h"
#include "messages/frmmensagens_inclusao.h"
#include "messages/frmmensagens_relaciona.h"
#include "messages/seletores_reaproveita.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace fx::messages {
namespace {

// Used both to register the screens and to look them up, so both uses share one spelling.
const QString NomeLista = QStringLiteral("FrmMensagens_relaciona");
const QString NomeEdicao = QStringLiteral("FrmMensagens_edicao");

// Null when the registry gives no screen of type FrmMensagens_relaciona under this name.
FrmMensagens_relaciona *lista(RegistroTelas &registro)
{
    return qobject_cast<FrmMensagens_relaciona *>(registro.tela(NomeLista));
}

// A null list yields no rows, so the commands warn or ask instead of touching a missing list.
QList<int> linhasMarcadas(FrmMensagens_relaciona *l) { return l ? l->linhasParaImprimir(false) : QList<int>{}; }

enum class Operacao { Alterar, Consultar, Excluir };

void abrirEdicao(RegistroTelas &registro, Operacao op)
{
    FrmMensagens_relaciona *l = lista(registro);
    QList<int> marcadas = linhasMarcadas(l);
    // A non-empty result means the list exists, so l is used below without a check. With none
    // marked, the warning names the action, for example "…efetuar a exclusão".
    if (marcadas.isEmpty()) {
        const QString acao = op == Operacao::Alterar   ? QStringLiteral("alteração")
                             : op == Operacao::Excluir ? QStringLiteral("exclusão")
                                                       : QStringLiteral("consulta");
        plataforma::aviso(QStringLiteral("Marque uma mensagem na lista para efetuar a ") + acao);
        return;
    }
    // Exclusion acts on the first marked row only; alteration and consultation open one window per
    // marked row.
    if (op == Operacao::Excluir)
        marcadas = marcadas.mid(0, 1);
    for (int linha : marcadas) {
        const QString codigo = l->lvwRelaciona->subItem(linha, FrmMensagens_relaciona::Codigo);
        const QString letra = letraLocal(l->lvwRelaciona->subItem(linha, FrmMensagens_relaciona::Local));
        // Every model opens on a window loaded fresh for it.
        auto *ed = registro.obterNova<FrmMensagens_edicao>(NomeEdicao);
        // If no window can be obtained, this row and all remaining rows are skipped.
        if (!ed)
            return;
        // Each operation sets its letter in txt_operacao, its caption and its button; only Alterar
        // passes true to BprHabilita.
        switch (op) {
        case Operacao::Alterar:
            ed->txt_operacao->setText(QStringLiteral("A"));
            ed->setWindowTitle(QStringLiteral("Alteração de Mensagem"));
            ed->cmdOk->setText(QStringLiteral("Salvar"));
            ed->BprHabilita(true);
            break;
        case Operacao::Consultar:
            ed->txt_operacao->setText(QStringLiteral("C"));
            ed->setWindowTitle(QStringLiteral("Consulta Mensagem"));
            ed->cmdOk->setVisible(false);
            ed->BprHabilita(false);
            break;
        case Operacao::Excluir:
            ed->txt_operacao->setText(QStringLiteral("E"));
            ed->setWindowTitle(QStringLiteral("Exclusão de Mensagem"));
            ed->cmdOk->setText(QStringLiteral("Excluir"));
            ed->BprHabilita(false);
            break;
        }
        // The place is locked in all three operations before the row's data is loaded.
        ed->CmbLocal->setEnabled(false);
        ed->BprBuscaDados(codigo, letra);
    }
}

// An instruction picker, modal; one whose tree could not be read is not
// loaded (its error was shown).
template <class Seletor>
void registrarSeletorInstrucoes(RegistroTelas &registro, const QString &nome)
{
    registro.registrarTela(
        nome,
        [](QWidget *pai) -> QWidget * {
            // Built with no target, so the picker works out its own. One that was not loaded is
            // deleted and the registry receives null.
            auto *s = new Seletor(nullptr, pai);
            if (s->carregado())
                return s;
            delete s;
            return nullptr;
        },
        ModoTela::Modal);
}

// A message picker, modal.
template <class Seletor>
void registrarSeletorMensagens(RegistroTelas &registro, const QString &nome)
{
    // A null target makes each constructor fall back, through alvoOuTela, to the loaded screen it
    // serves.
    registro.registrarTela(
        nome, [](QWidget *pai) { return new Seletor(nullptr, pai); }, ModoTela::Modal);
}

} // namespace

void MnuAltMsg_Click(RegistroTelas &registro) { abrirEdicao(registro, Operacao::Alterar); }

void MnuConMsg_Click(RegistroTelas &registro) { abrirEdicao(registro, Operacao::Consultar); }

void MnuExcMsg_Click(RegistroTelas &registro) { abrirEdicao(registro, Operacao::Excluir); }

void MnuRelMsg_Click(RegistroTelas &registro)
{
    FrmMensagens_relaciona *l = lista(registro);
    // Even with no list loaded the question is asked; the report is printed only when the answer
    // is yes and the list exists.
    const bool marcada = !linhasMarcadas(l).isEmpty();
    const QString pergunta = marcada ? QStringLiteral("Deseja imprimir o relatório da mensagem selecionada?")
                                     : QStringLiteral("Deseja imprimir o relatório de todas as mensagens?");
    if (!plataforma::pergunta(pergunta, true, QStringLiteral("Impressão")))
        return;
    if (l)
        l->BprImprimeRelatorio();
}

void registrarTelas(RegistroTelas &registro)
{
    // The list ignores the parent and is not registered as modal. Its refresh comes from
    // atualizacaoDeLista.
    registro.registrarTela(NomeLista, [](QWidget *) { return new FrmMensagens_relaciona; });
    registro.registrarAtualizacao(NomeLista, atualizacaoDeLista());
    registro.registrarTela(
        QStringLiteral("FrmMensagens_inclusao"), [](QWidget *pai) { return new FrmMensagens_inclusao(pai); }, ModoTela::Modal);
    registro.registrarTela(
        NomeEdicao, [](QWidget *pai) { return new FrmMensagens_edicao(pai); }, ModoTela::Modal);
    registrarSeletorInstrucoes<FrmInstrucao>(registro, QStringLiteral("FrmInstrucao"));
    registrarSeletorMensagens<FrmMensagem_Selecao>(registro, QStringLiteral("FrmMensagem_Selecao"));
    registrarSeletorMensagens<FrmMensagem_Selecao_CONSULTA>(registro, QStringLiteral("FrmMensagem_Selecao_CONSULTA"));
    registrarSeletorInstrucoes<FrmInstrucao_REAPROVEITA>(registro, QStringLiteral("FrmInstrucao_REAPROVEITA"));
    registrarSeletorMensagens<FrmMensagem_REAPROV>(registro, QStringLiteral("FrmMensagem_REAPROV"));
    registrarSeletorInstrucoes<FrmInstrucao_padrao>(registro, QStringLiteral("FrmInstrucao_padrao"));
    registrarSeletorMensagens<FrmMensagem_Selecao_padrao>(registro, QStringLiteral("FrmMensagem_Selecao_padrao"));
    registrarSeletorInstrucoes<FrmInstrucao_ALT>(registro, QStringLiteral("FrmInstrucao_ALT"));
    registrarSeletorMensagens<FrmMensagem_Selecao_ALTERACAO>(registro, QStringLiteral("FrmMensagem_Selecao_ALTERACAO"));

    // The commands keep a pointer to the registry, so it must outlive them.
    RegistroTelas *r = &registro;
    registro.registrarComando(QStringLiteral("MnuAltMsg"), [r] { MnuAltMsg_Click(*r); });
    registro.registrarComando(QStringLiteral("MnuConMsg"), [r] { MnuConMsg_Click(*r); });
    registro.registrarComando(QStringLiteral("MnuExcMsg"), [r] { MnuExcMsg_Click(*r); });
    registro.registrarComando(QStringLiteral("MnuRelMsg"), [r] { MnuRelMsg_Click(*r); });
}

} // namespace fx::messages
