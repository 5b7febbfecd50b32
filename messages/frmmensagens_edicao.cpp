/*
 * The model edition window: it extends JanelaMensagem with hidden boxes for the operation, the
 * model code and the last update stamp, and an OK button. BprBuscaDados checks the place letter,
 * reads the model, fills the fields through the line rule and shows the window modally.
 * cmdOk_Click uses the operation letter to close, or to validate and then alter or delete through
 * gravar, warning on a concurrent change, and finally refreshes the list window and closes.
 */
#include "messages/frmmensagens_edicao.h"

#include "core/dados/sqltexto.h"
#include "core/valores/datas.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "messages/mensagens_dados.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/modal.h"
#include "shell/twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace fx::messages {

FrmMensagens_edicao::FrmMensagens_edicao(QWidget *pai)
    : JanelaMensagem(pai)
{
    setObjectName(QStringLiteral("FrmMensagens_edicao"));
    setWindowTitle(QStringLiteral("Edição de Mensagens"));
    resize(twips::tamanho(11700, 8025));

    // Hidden boxes carry the operation letter, the model's code and the shown update stamp between
    // the caller and cmdOk_Click.
    txt_operacao = caixaOculta(this, QStringLiteral("txt_operacao"));
    txt_cod_mensagem = caixaOculta(this, QStringLiteral("txt_cod_mensagem"));
    UA = caixaOculta(this, QStringLiteral("UA"));

    cmdOk = new QPushButton(QStringLiteral("OK"), this);
    cmdOk->setObjectName(QStringLiteral("cmdOk"));
    QFont negrito = cmdOk->font();
    negrito.setBold(true);
    cmdOk->setFont(negrito);
    cmdOk->setAutoDefault(false);
    // OK goes in at index 1 of the inherited button row.
    linhaBotoes()->insertWidget(1, cmdOk);

    connect(CmbLocal, &QComboBox::currentIndexChanged, this, [this] { CmbLocal_Click(); });
    connect(cmdOk, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
}

void FrmMensagens_edicao::BprHabilita(bool habilitar)
{
    txtMsg->setEnabled(habilitar);
    txt_operacao->setEnabled(habilitar);
    TxtTitulo->setEnabled(habilitar);
}

void FrmMensagens_edicao::CmbLocal_Click()
{
    // A failure to read the new place's limits shows MensagemErroLimites instead of propagating.
    protegido(MensagemErroLimites, [this] { aplicarLocal(); });
}

void FrmMensagens_edicao::BprBuscaDados(const QString &codigo, const QString &letra)
{
    const LocalImpressao *local = localImpressao(letra);
    // An unknown letter, or one that is not the model spelling of itself, closes the window with
    // no message.
    if (!local || LocalImpressaoPara(GrafiaLocal::Modelo, letra) != letra.trimmed().toUpper()) {
        done(QDialog::Rejected);
        return;
    }
    // A code that is no integer leaves the model empty, so it ends in the "deleted by another
    // user" warning below.
    const std::optional<qint64> chave = inteiroSql(codigo);
    std::optional<mensagens::Modelo> modelo;
    // A model that could not be read is not shown: the window closes, and
    // the next command loads it afresh.
    if (chave && !protegido(QStringLiteral("Erro ao ler a mensagem."), [&] {
            modelo = mensagens::carregar(gCnnBanco, *local, *chave);
        })) {
        done(QDialog::Rejected);
        return;
    }
    if (!modelo) {
        plataforma::mensagem(QStringLiteral("Excluído por outro usuário"), plataforma::Botoes::Ok, plataforma::Icone::Critico,
                             QStringLiteral("Aviso"));
        // Nothing to show: the window is not left loaded behind.
        done(QDialog::Rejected);
        return;
    }
    // Selecting the place, when the index changes, applies its limits before the text is loaded
    // and counted.
    for (int i = 0; i < CmbLocal->count(); ++i) {
        if (letraLocal(CmbLocal->itemText(i)) == local->letra) {
            CmbLocal->setCurrentIndex(i);
            break;
        }
    }
    TxtTitulo->setText(modelo->titulo);
    // A model written when its place allowed more lines is shown whole: it
    // can still be read and deleted, and shortened before it is saved.
    regra().carregar(modelo->descricao);
    // The model as read is what gravar passes to mensagens::excluir and mensagens::alterar.
    m_carregado = *modelo;
    const std::optional<DataHora> carimbo = DataHora::lerCarimbo(modelo->ultAtualizacao);
    // A stamp that cannot be parsed is shown as stored.
    UA->setText(carimbo ? carimbo->carimbo() : modelo->ultAtualizacao);
    txt_cod_mensagem->setText(QString::number(modelo->codigo));
    exibirModal(this);
}

ResultadoConcorrencia FrmMensagens_edicao::gravar(const LocalImpressao &local, bool excluir)
{
    if (excluir)
        return mensagens::excluir(gCnnBanco, local, m_carregado);
    return mensagens::alterar(gCnnBanco, local, m_carregado, semBrancosNasPontas(TxtTitulo->text()), txtMsg->texto());
}

void FrmMensagens_edicao::atualizarLista()
{
    protegido(QStringLiteral("Erro ao atualizar a lista de mensagens."),
              [] { Atualiza(QStringLiteral("FrmMensagens_relaciona")); });
}

void FrmMensagens_edicao::cmdOk_Click()
{
    const QString operacao = txt_operacao->text().toUpper();
    // Operation "C" closes as accepted without checks, writes or a list refresh.
    if (operacao == QLatin1String("C")) {
        done(QDialog::Accepted);
        return;
    }
    const bool alterar = operacao == QLatin1String("A");
    const bool excluir = operacao == QLatin1String("E");
    // What the model says is checked only when it is written: a model with
    // a blank title or text (stored so by another program or an older
    // version) can still be deleted.
    if (!excluir && semBrancosNasPontas(TxtTitulo->text()).isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o Título da Mensagem"), QStringLiteral("Aviso"));
        focar(TxtTitulo);
        return;
    }
    if (!excluir && semBrancosNasPontas(txtMsg->texto()).isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o texto da mensagem"), QStringLiteral("Aviso"));
        focar(txtMsg);
        return;
    }
    // The line limit is checked only for an alteration; a deletion may remove an oversized model.
    if (alterar && regra().excede()) {
        regra().avisarExcesso();
        focar(txtMsg);
        return;
    }
    // Any other letter, or a missing place or code, writes nothing but still refreshes the list
    // and closes.
    if (alterar || excluir) {
        const LocalImpressao *local = localImpressao(letraEscolhida());
        const std::optional<qint64> codigo = inteiroSql(txt_cod_mensagem->text());
        if (local && codigo) {
            // r is read only after gravar returns; a result of Excluido shows no message and the
            // window closes.
            ResultadoConcorrencia r = ResultadoConcorrencia::Excluido;
            try {
                r = gravar(*local, excluir);
            } catch (const Erro &e) {
                mostrarFalha(
                    excluir ? QStringLiteral("Erro ao excluir a mensagem.") : QStringLiteral("Erro ao alterar a mensagem."), e);
                return;
            }
            // A model changed by someone else leaves the window open after the warning, so nothing
            // is refreshed.
            if (r == ResultadoConcorrencia::AlteradoPorOutro) {
                plataforma::aviso(mensagemConcorrencia(excluir), QStringLiteral("Aviso"));
                return;
            }
            if (r == ResultadoConcorrencia::Gravado)
                plataforma::aviso(excluir ? QStringLiteral("Mensagem Excluída com sucesso.")
                                          : QStringLiteral("Mensagem Alterada com sucesso."),
                                  QStringLiteral("Aviso"));
        }
    }
    // A failed refresh is reported by protegido, and the window closes anyway.
    atualizarLista();
    done(QDialog::Accepted);
}

} // namespace fx::messages
