/*
 * Wires the main window's import commands: the CEP and CADBAN loads pick a text file and run
 * executarImportacao, and the payer conversion picks a folder and runs BprConverteSacados.
 * EsperaPrincipal is the Progresso each command reports to. It fetches the FrmEspera window from
 * the current registry on first use and holds it in a QPointer, so a window that is gone is
 * skipped rather than touched. registrarTelasImportacao binds each menu name to a lambda that
 * builds a fresh EsperaPrincipal for every run.
 */
#include "maintenance/telas_importacao.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/falhas.h"
#include "maintenance/cadban.h"
#include "maintenance/cep.h"
#include "maintenance/conversao.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/espera.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QLabel>
#include <QPointer>

namespace fx::maintenance {
namespace {

// The progress of an import in the wait window and the main window's status
// bar. While a transaction is open the window is only painted: no pending
// event runs, so nothing else can touch the database meanwhile.
class EsperaPrincipal : public Progresso {
public:
    void mostrar(double maximo, const QString &descricao) override
    {
        FrmEspera *espera = tela();
        // With no window available (no current registry, or it gives none), this call does
        // nothing, and valor, atualizar and fechar also do nothing because they check the same
        // pointer.
        if (!espera)
            return;
        espera->ProgressBar1->definirValue(0);
        espera->ProgressBar1->definirMax(maximo);
        espera->Lbldescricao->setText(descricao);
        if (gCnnBanco.transacaoAberta()) {
            espera->show();
            espera->raise();
            espera->repaint();
        } else {
            espera->mostrar();
        }
    }

    void valor(double valor) override
    {
        if (m_espera)
            m_espera->ProgressBar1->definirValue(valor);
    }

    void painel(const QString &texto) override { definirTextoStatus(texto); }

    void atualizar() override
    {
        if (m_espera)
            m_espera->repaint();
    }

    void fechar() override
    {
        if (m_espera)
            m_espera->close();
    }

private:
    FrmEspera *tela()
    {
        // The window is looked up only while the pointer is null. If the window is destroyed, the
        // QPointer clears, and the next mostrar asks the registry again.
        if (!m_espera)
            if (RegistroTelas *registro = RegistroTelas::atual())
                m_espera = registro->obter<FrmEspera>(QStringLiteral("FrmEspera"));
        return m_espera;
    }

    QPointer<FrmEspera> m_espera;
};

// A table import from its menu command: the file chosen in an open dialog,
// the import, then the box of its outcome.
void importarTabela(ComandoImportacao c, const plataforma::DialogoArquivo &dialogo, Progresso &progresso)
{
    const std::optional<QString> arquivo = plataforma::abrirArquivo(dialogo);
    // A cancelled dialog (no value) and an empty path both end the command with no import and no
    // box.
    if (!arquivo || arquivo->isEmpty())
        return;
    // The warning is set on the copy `c`, so the caller's command is left as built; here a
    // compaction failure shows as an error box.
    c.avisoCompactacao = [](const QString &mensagem, const QString &titulo) { plataforma::erro(mensagem, titulo); };
    const Desfecho desfecho = executarImportacao(gCnnBanco, c, *arquivo, progresso);
    // An empty message means the import has nothing to report; otherwise the box carries the
    // outcome's icon and engine texts.
    if (!desfecho.mensagem.isEmpty()) {
        plataforma::Caixa caixa;
        caixa.texto = desfecho.mensagem;
        caixa.icone = desfecho.icone;
        caixa.textosDoMotor = desfecho.textosDoMotor;
        plataforma::mensagem(caixa);
    }
}

plataforma::DialogoArquivo dialogoTabela(const QString &titulo, const QString &nomeArquivo)
{
    plataforma::DialogoArquivo d;
    d.titulo = titulo;
    d.pastaInicial = Caminhos::pastaDados();
    d.nomeArquivo = nomeArquivo;
    d.filtros = {QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Todos Arquivos (*)")};
    d.confirmaSobrescrever = false;
    return d;
}

} // namespace

void MnuCargaCEP_Click(Progresso &progresso)
{
    importarTabela(comandoImportacaoCep(), dialogoTabela(QStringLiteral("Atualização CEP"), QStringLiteral("cepporta.txt")),
                   progresso);
}

void MnuApropCADBAN_Click(Progresso &progresso)
{
    importarTabela(comandoImportacaoCadban(), dialogoTabela(QStringLiteral("Atualização CADBAN"), QStringLiteral("cadban.txt")),
                   progresso);
}

void MnuApropSac_Click(Progresso &progresso, const std::function<void()> &aposConversao)
{
    const std::optional<QString> pasta = plataforma::escolherPasta(QStringLiteral("Apropriação de Sacados"),
                                                                   Caminhos::pastaDados());
    // A cancelled or empty folder choice returns here, before `aposConversao`, so the refresh runs
    // only once a conversion was attempted.
    if (!pasta || pasta->isEmpty())
        return;
    bool convertido = false;
    QList<plataforma::Caixa> mensagens;
    QString falha;
    TextoDoMotor motor;
    // The results are copied out of the try block, so the wait cursor is gone before any box
    // appears.
    try {
        plataforma::CursorEspera cursor;
        // The callback answers whether to try a failed folder again: OK retries, Cancel gives up.
        const ConversaoSacados r = BprConverteSacados(gCnnBanco, *pasta, progresso, [](const QString &causa) {
            return plataforma::mensagem(causa, plataforma::Botoes::OkCancelar, plataforma::Icone::Nenhum)
                   == plataforma::Resposta::Ok;
        });
        convertido = r.convertido;
        mensagens = r.mensagens;
    } catch (const std::exception &e) {
        falha = causaDaFalha(e);
        motor = textoDoMotorDa(e);
    }
    // The conversion's own transaction is always over by now: nothing is
    // left to roll back. Its boxes come before the wait window closes.
    for (const plataforma::Caixa &c : std::as_const(mensagens))
        plataforma::mensagem(c);
    if (convertido)
        progresso.painel(MensagemSacadosSucesso);
    // The failure box comes only after the wait window has closed, whereas the conversion's own
    // boxes above come while it is still shown.
    gbImportacaoConcluida = true;
    progresso.fechar();
    if (!falha.isEmpty()) {
        plataforma::Caixa caixa;
        caixa.texto = MensagemSacadosFalha + QStringLiteral("\n\n") + falha;
        caixa.icone = plataforma::Icone::Critico;
        if (!motor.vazio())
            caixa.textosDoMotor << motor;
        plataforma::mensagem(caixa);
    }
    // This runs on success and on failure alike, once a folder was chosen.
    if (aposConversao)
        aposConversao();
}

void registrarTelasImportacao(RegistroTelas &registro)
{
    registro.registrarComando(QStringLiteral("MnuCargaCEP"), [] {
        // Each command run gets its own EsperaPrincipal, so the wait window is looked up again
        // every time.
        EsperaPrincipal espera;
        MnuCargaCEP_Click(espera);
    });
    registro.registrarComando(QStringLiteral("MnuApropCADBAN"), [] {
        EsperaPrincipal espera;
        MnuApropCADBAN_Click(espera);
    });
    // Hidden in the menu, as in the previous version; it runs when called.
    registro.registrarComando(QStringLiteral("MnuApropSac"), [] {
        EsperaPrincipal espera;
        MnuApropSac_Click(espera, [] {
            protegido(QStringLiteral("Erro ao atualizar a lista de Pagadores/Sacadores."),
                      [] { AtualizaSeAberta(QStringLiteral("FrmSacado_relaciona")); });
        });
    });
}

} // namespace fx::maintenance
