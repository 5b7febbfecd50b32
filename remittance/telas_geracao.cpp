#include "remittance/telas_geracao.h"

#include "core/dados/conexao.h"
#include "platform/plataforma.h"
#include "remittance/frases_execucao.h"

namespace fx::remittance {

ResultadoRemessa executarRemessa(OpcoesRemessa opcoes, const std::function<void(const QString &)> &painel1)
{
    if (painel1)
        opcoes.progresso = [painel1](int posicao, int total) { painel1(textoProgresso(posicao, total)); };
    ResultadoRemessa r;
    {
        plataforma::CursorEspera espera;
        r = BprGeraRemessaCobranca(gCnnBanco, opcoes);
    }
    // The panel still shows the last row the run took: no record is being
    // written any more, and after a failure none was.
    if (!r.ok && painel1)
        painel1(QString());
    // Committed or rolled back by now: the boxes may wait for the user.
    // First what the run did with files earlier runs left, which stands
    // whatever became of the run itself. The run's own file told ready goes
    // into the same box: its row is taken already, and a program ended
    // while a first box waited would leave it told to nobody.
    if (!r.recuperacao.isEmpty() && r.ok && r.pronto) {
        plataforma::mensagem(r.recuperacao + QStringLiteral("\r\n\r\n") + r.mensagemSucesso, plataforma::Botoes::Ok,
                             plataforma::Icone::Exclamacao);
        if (painel1)
            painel1(r.textoStatus);
        return r;
    }
    if (!r.recuperacao.isEmpty())
        plataforma::mensagem(r.recuperacao, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    if (!r.ok) {
        // A remittance committed whose file is not ready asks the user to
        // act; a run that failed before its commit changed nothing.
        plataforma::mensagem(r.falha, plataforma::Botoes::Ok,
                             r.numeroRemessa > 0 ? plataforma::Icone::Exclamacao : plataforma::Icone::Nenhum);
        return r;
    }
    plataforma::mensagem(r.mensagemSucesso, plataforma::Botoes::Ok,
                         r.pronto ? plataforma::Icone::Informacao : plataforma::Icone::Exclamacao);
    if (painel1)
        painel1(r.textoStatus);
    return r;
}

} // namespace fx::remittance
