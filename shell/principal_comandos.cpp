#include "shell/principal.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/log.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/caminhorede.h"
#include "shell/frmusuarios.h"
#include "shell/modal.h"
#include "shell/principal_dados.h"
#include "shell/registrotelas.h"
#include "shell/sobre.h"
#include "shell/usuarios.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMenuBar>
#include <QToolBar>

#include <optional>

namespace fx {

// --- commands of the shell ------------------------------------------------------------------------

void FrmPrincipal::MnuBackup_Click()
{
    if (m_registro.chamar(ProcBackup).toBool())
        return;
    // The backup closes the connection around the copy; a failure may leave
    // it closed.
    try {
        if (!gCnnBanco.aberta())
            gCnnBanco.abrir();
    } catch (...) { }
}

void FrmPrincipal::desabilitarJanelas(bool desabilitar)
{
    m_mdi->setEnabled(!desabilitar);
    menuBar()->setEnabled(!desabilitar);
    m_toolbar->setEnabled(!desabilitar);
}

void FrmPrincipal::atualizarListasAbertas()
{
    // Every open screen that shows rows shows the restored data, each by its
    // own refresh; the closed ones stay closed.
    AtualizandoListas guarda;
    for (const QString &nome : m_registro.abertasComAtualizacao())
        protegido(QStringLiteral("Erro ao atualizar a lista %1.").arg(nome), [&] { m_registro.atualizarSeAberta(nome); });
}

void FrmPrincipal::MnuRestore_Click()
{
    if (gsPerfil != Usuarios::PerfilAdministrador) {
        plataforma::permissaoNegada();
        return;
    }
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Recuperar Dados de Versão Anterior");
    d.pastaInicial = Caminhos::pastaBackup();
    d.filtros = {QStringLiteral("Todos Arquivos (*)")};
    d.confirmaSobrescrever = false;
    const auto arquivo = plataforma::abrirArquivo(d);
    if (!arquivo || arquivo->isEmpty())
        return;
    // What the restore would take back is told in its question, read before
    // it with nothing open. The look never raises: a file it cannot read
    // gives no notice, and the restore then tells why.
    const QString aviso = m_registro.procedimentoRegistrado(ProcAvisoRestore)
                              ? m_registro.chamar(ProcAvisoRestore, {*arquivo}).toString()
                              : QString();
    const QString pergunta = QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?");
    if (!plataforma::pergunta(aviso.isEmpty() ? pergunta : aviso + QStringLiteral("\n\n") + pergunta, false))
        return;
    // The live database is never restored over itself: it is recognised by
    // its canonical path, whatever its name ends in.
    const QString bancoEmUso = QFileInfo(gCnnBanco.caminho()).canonicalFilePath();
    if (!bancoEmUso.isEmpty() && QFileInfo(*arquivo).canonicalFilePath() == bancoEmUso) {
        plataforma::aviso(QStringLiteral("Arquivo Improprio para Restore!"));
        return;
    }

    desabilitarJanelas(true);
    // The logged-in user's own row comes back as it is now, whatever the
    // backup holds.
    std::optional<principal::LinhaLogin> linhaUsuario;
    try {
        linhaUsuario = principal::lerLinhaLogin(gsUsuario);
    } catch (const Erro &e) {
        plataforma::erroPadrao(QStringLiteral("Erro ao ler o usuário em uso antes do restore: ") + e.descricao());
    }
    bool restaurado = false;
    protegido(QStringLiteral("Erro ao recuperar os dados."),
              [&] { restaurado = m_registro.chamar(ProcRestore, {*arquivo}).toBool(); });
    if (restaurado) {
        // The restore is committed and has succeeded: what fails after it
        // is told apart, after the success.
        struct Falha {
            QString mensagem;
            QString causa;
            TextoDoMotor motor;
        };
        QList<Falha> depois;
        if (linhaUsuario) {
            try {
                principal::regravarLinhaLogin(*linhaUsuario);
            } catch (const Erro &e) {
                depois.append({QStringLiteral("Erro ao gravar novamente o usuário em uso (%1) depois do restore.")
                                   .arg(linhaUsuario->codigo.toString()),
                               e.descricao(), e.textoDoMotor()});
            }
        }
        try {
            BprGravaLog(arquivoLog(),
                        gsUsuario + QStringLiteral(" efetuou RESTORE do arquivo: '") + *arquivo + QStringLiteral("'"));
        } catch (const Erro &e) {
            depois.append({QStringLiteral("Erro ao gravar o restore no arquivo fxmain.log."), e.descricao(), e.textoDoMotor()});
        }
        plataforma::aviso(QStringLiteral("Restore efetuado com sucesso."));
        for (const Falha &f : std::as_const(depois))
            mostrarFalha(f.mensagem, f.causa, f.motor);
    }
    desabilitarJanelas(false);
    if (QWidget *espera = m_registro.tela(QStringLiteral("FrmEspera")))
        espera->close();
    atualizarListasAbertas();
}

void FrmPrincipal::MnuUsuarios_Click()
{
    if (gsPerfil != Usuarios::PerfilAdministrador) {
        plataforma::permissaoNegada();
        return;
    }
    if (m_registro.telaRegistrada(QStringLiteral("FrmUsuarios"))) {
        m_registro.mostrarModal(QStringLiteral("FrmUsuarios"));
        return;
    }
    FrmUsuarios tela(FrmUsuarios::Modo::Administracao, this);
    exibirModal(&tela);
}

void FrmPrincipal::MnuCorAlerta_Click()
{
    const auto cor = plataforma::escolherCor(corDeColorref(gvCorAlerta));
    if (!cor)
        return;
    gravarCorAlerta(corDeRgb(cor->red(), cor->green(), cor->blue()));
    BprLeCorAlerta();
}

void FrmPrincipal::MnuImpressora_Click() { plataforma::configurarImpressora(); }

void FrmPrincipal::MnuCaminhoRede_Click() { BprDefineCaminhoRede(); }

void FrmPrincipal::MnuSobre_Click()
{
    if (m_registro.telaRegistrada(QStringLiteral("FrmSobre"))) {
        m_registro.mostrarModal(QStringLiteral("FrmSobre"));
        return;
    }
    FrmSobre tela(this);
    exibirModal(&tela);
}

void FrmPrincipal::MnuAltTit_Click()
{
    gbAlteracaoTituloNormal = true;
    try {
        BprExplodeTitulo_Alteracao_NORMAL();
    } catch (...) {
        gbAlteracaoTituloNormal = false;
        throw;
    }
    gbAlteracaoTituloNormal = false;
}

// --- hosted procedures ---------------------------------------------------------------------------------

void FrmPrincipal::BprExplodeTitulo_Alteracao_NORMAL() { m_registro.chamar(ProcAlteracaoNormal); }

void FrmPrincipal::BprExplodeTitulo_Consulta_exclui() { m_registro.chamar(ProcConsultaExclui); }

void FrmPrincipal::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(const QString &nossoNumero, const QString &cedente)
{
    m_registro.chamar(ProcConsultaTituloOriginal, {nossoNumero, cedente});
}

void FrmPrincipal::BprExplodeAlteracaoTitulo(const QString &nomeTela) { m_registro.chamar(ProcAlteracaoTitulo, {nomeTela}); }
} // namespace fx
