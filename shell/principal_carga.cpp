#include "shell/principal.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/caminhorede.h"
#include "shell/encerramento.h"
#include "shell/expurgo.h"
#include "shell/frmusuarios.h"
#include "shell/fundo.h"
#include "shell/modal.h"
#include "shell/principal_dados.h"
#include "shell/registrotelas.h"
#include "shell/usuarios.h"
#include "shell/versao.h"

#include <QAction>
#include <QCloseEvent>
#include <QMdiArea>
#include <QTimer>

namespace fx {

// --- load ---------------------------------------------------------------------------------------

bool FrmPrincipal::Form_Load()
{
    // The network-path menu only when asked for on the command line.
    if (pedeCaminhoRede(m_argumentos))
        acao(QStringLiteral("mnuCaminhoRede"))->setVisible(true);

    m_pintor = new PintorFundo(m_mdi);

    m_agencia = BprEstacaoAgencia();

    setWindowTitle(QStringLiteral("%1 - Versão %2").arg(plataforma::TituloAplicacao, VersaoPrograma));

    // A cor.ini that cannot be read does not stop the start: the fields
    // take the usual red, and the user learns why.
    QString recusaCor;
    BprLeCorAlerta(&recusaCor);
    if (!recusaCor.isEmpty()) {
        const QString texto = recusaCor + QStringLiteral("\n\nOs campos serão destacados na cor de alerta padrão (vermelho).");
        plataforma::erroPadrao(texto);
        plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    }

    lerPerfil();

    if (gbAdminObrigatorio && !forcarAdministrador())
        return false;
    m_status->definirTexto(2, gsUsuario);
    m_status->definirTexto(3, hojeDdMmAaaa());

    gsTiposPortadora = QStringLiteral("BAT");

    // Nothing can be done with titles before the first beneficiary exists:
    // the beneficiary list opens instead.
    const bool haCedente = existeCedente();
    HabilitaComandosTitulo(haCedente);
    if (!haCedente && m_registro.telaRegistrada(QStringLiteral("FrmCedente_relaciona")))
        protegido(QStringLiteral("Erro ao abrir a lista de Beneficiários."),
                  [this] { m_registro.mostrar(QStringLiteral("FrmCedente_relaciona")); });

    m_tmrSair->start();
    tmrSair_Timer();
    if (m_encerrado)
        return false;

    BprExpurgoInicial();

    m_carregada = true;
    // On a branch workstation backup and restore stay disabled.
    atualizarComandos();
    return true;
}

void FrmPrincipal::lerPerfil()
{
    if (gbAdminObrigatorio)
        return; // the built-in administrator, until a real one exists
    try {
        if (const auto u = Usuarios::buscar(gsUsuario))
            gsPerfil = u->perfil;
    } catch (const Erro &) {
        // The profile the login read stays.
    }
}

bool FrmPrincipal::forcarAdministrador()
{
    FrmUsuarios tela(FrmUsuarios::Modo::PrimeiroAdministrador, this);
    exibirModal(&tela);
    if (!gbAdminObrigatorio)
        return true;
    plataforma::mensagem(QStringLiteral("É necessário cadastrar um administrador para usar o sistema. O sistema será encerrado."),
                         plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    return false;
}

bool FrmPrincipal::existeCedente() const
{
    try {
        return principal::existeCedente();
    } catch (const Erro &e) {
        // The title commands stay closed; the beneficiary list opens and
        // tells what fails.
        plataforma::erroPadrao(QStringLiteral("Erro ao consultar os Beneficiários: ") + e.descricao());
        return false;
    }
}

void FrmPrincipal::BprExpurgoInicial()
{
    BprExpurgoAutomatico([this](const QString &texto) { m_status->definirTexto(1, texto); });
}

// --- remote stop ----------------------------------------------------------------------------------

void FrmPrincipal::tmrSair_Timer()
{
    if (m_encerrado || !existeArquivoSair(Caminhos::pastaPrograma()))
        return;
    // An open transaction or a file being copied or replaced finishes first;
    // the next tick ends the program.
    if (gCnnBanco.transacaoAberta() || OperacaoCritica::ativa())
        return;
    encerrarRemotamente();
}

void FrmPrincipal::encerrarRemotamente()
{
    m_encerrado = true;
    m_tmrSair->stop();
    try {
        gCnnBanco.fechar();
    } catch (...) { }
    emit encerramentoRemoto();
}

// --- leaving ---------------------------------------------------------------------------------------

void FrmPrincipal::closeEvent(QCloseEvent *evento)
{
    if (m_encerrado) {
        evento->accept();
        return;
    }
    if (!plataforma::pergunta(PerguntaSair)) {
        evento->ignore();
        return;
    }
    // The backup is offered until it is made or declined (never on a branch
    // workstation). A failed attempt may leave the connection closed: it is
    // opened again before the next one.
    if (!m_agencia && m_registro.procedimentoRegistrado(ProcBackup)) {
        for (;;) {
            bool feito = false;
            protegido(QStringLiteral("Erro ao efetuar o backup."), [&] { feito = m_registro.chamar(ProcBackup).toBool(); });
            if (feito)
                break;
            try {
                if (!gCnnBanco.aberta())
                    gCnnBanco.abrir();
            } catch (...) { }
        }
    }
    m_encerrado = true;
    m_tmrSair->stop();
    m_registro.descarregarTodas(true);
    m_mdi->closeAllSubWindows();
    try {
        gCnnBanco.fechar();
    } catch (...) { }
    evento->accept();
    emit encerrado();
}
} // namespace fx
