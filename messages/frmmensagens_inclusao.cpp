#include "messages/frmmensagens_inclusao.h"

#include "core/erro.h"
#include "core/widgets/falhas.h"
#include "messages/mensagens_dados.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/twips.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace fx::messages {

FrmMensagens_inclusao::FrmMensagens_inclusao(QWidget *pai)
    : JanelaMensagem(pai)
{
    setObjectName(QStringLiteral("FrmMensagens_inclusao"));
    setWindowTitle(QStringLiteral("Inclusão de Mensagens"));
    resize(twips::tamanho(11100, 8115));
    definirDuploCliqueSeleciona(true);
    txtMsg->setEnabled(false);

    CmdConf = new QPushButton(QStringLiteral("Salvar"), this);
    CmdConf->setObjectName(QStringLiteral("CmdConf"));
    QFont negrito = CmdConf->font();
    negrito.setBold(true);
    CmdConf->setFont(negrito);
    CmdConf->setAutoDefault(false);
    linhaBotoes()->insertWidget(1, CmdConf);

    setTabOrder(TxtTitulo, CmbLocal);
    setTabOrder(CmbLocal, txtMsg);
    setTabOrder(txtMsg, CmdConf);
    setTabOrder(CmdConf, CmdCancel);

    connect(CmbLocal, &QComboBox::currentIndexChanged, this, [this] { CmbLocal_Click(); });
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

void FrmMensagens_inclusao::CmbLocal_Click()
{
    if (CmbLocal->currentText().trimmed().isEmpty())
        return;
    txtMsg->setEnabled(true);
    // Limits that could not be read leave those in force, as for a place
    // without a row.
    protegido(MensagemErroLimites, [this] { aplicarLocal(); });
    // A text typed for another place may no longer fit this one: the label
    // says so and the text stays for the user to shorten.
    regra().reavaliar();
    focar(TxtTitulo->text().trimmed().isEmpty() ? static_cast<QWidget *>(TxtTitulo) : txtMsg);
}

void FrmMensagens_inclusao::CmdConf_Click()
{
    const QString titulo = semBrancosNasPontas(TxtTitulo->text());
    if (titulo.isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o Título da mensagem"), QStringLiteral("Aviso"));
        focar(TxtTitulo);
        return;
    }
    if (CmbLocal->currentText().trimmed().isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o Local de impressão"), QStringLiteral("Aviso"));
        focar(CmbLocal);
        return;
    }
    const QString texto = semBrancosNasPontas(txtMsg->texto());
    if (texto.isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o texto da mensagem"), QStringLiteral("Aviso"));
        focar(txtMsg);
        return;
    }
    if (regra().excede()) {
        regra().avisarExcesso();
        focar(txtMsg);
        return;
    }
    const LocalImpressao *local = localImpressao(letraEscolhida());
    if (!local)
        return;

    qint64 codigo = 0;
    bool gravou = false;
    QString falha = QStringLiteral("Nenhuma linha foi incluída.");
    TextoDoMotor motor;
    try {
        // The new code is read inside the transaction that uses it, so two
        // users saving at once cannot take the same one.
        const std::optional<qint64> incluido = mensagens::incluir(gCnnBanco, *local, titulo, texto);
        gravou = incluido.has_value();
        if (gravou)
            codigo = *incluido;
    } catch (const Erro &e) {
        gravou = false;
        falha = e.descricao();
        motor = e.textoDoMotor();
    }
    if (!gravou) {
        // Nothing was saved: the window stays with what the user typed.
        mostrarFalha(QStringLiteral("Erro ao incluir a mensagem."), falha, motor);
        return;
    }

    plataforma::aviso(QStringLiteral("Mensagem cadastrada com sucesso."), QStringLiteral("Aviso"));
    // The model is saved; only the list could fail to follow.
    protegido(QStringLiteral("Erro ao atualizar a lista de mensagens."),
              [codigo] { Atualiza(QStringLiteral("FrmMensagens_relaciona"), QString::number(codigo)); });
    done(QDialog::Accepted);
}

} // namespace fx::messages
