#include "remittance/recuperacoes.h"

#include "core/dados/conexao.h"
#include "platform/plataforma.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frases.h"
#include "remittance/telas_dados.h"

namespace fx::remittance {

QList<Recuperacao> olharRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    // A row D whose file carries a remittance the database still holds as
    // sent is one an undo turned D and a restore took back (the undo can
    // take its items back again), or one an undo took back in part, the bank
    // having answered the rest: that file is never told ready, nor removed.
    // Where what the undo can do cannot be looked up, the file is kept untold
    // ready too.
    QList<RemessaGravada> julgadas = gravadas;
    for (RemessaGravada &g : julgadas) {
        if (g.estado != EstadoGravado::Desfeita || !g.enviada)
            continue;
        try {
            g.mantidaComoDesfeita = situacaoDaRemessa(conexao, g.data, g.numero) != SituacaoDaRemessa::Desfazivel;
        } catch (const std::exception &) {
            g.mantidaComoDesfeita = true;
        }
    }
    QList<Recuperacao> recuperacoes = recuperarArquivosGravados(julgadas);
    int escritas = 0;
    for (Recuperacao &r : recuperacoes) {
        const bool danificado = r.destino == DestinoGravado::Danificado;
        if (!contada(r) || (!danificado && escritas == AvisosPorRecuperacao))
            continue;
        if (dependeDaSituacao(r)) {
            try {
                r.situacao = situacaoDaRemessa(conexao, r.gravada.data, r.gravada.numero);
            } catch (const std::exception &) { }
            // Told of no more when the undo lists nothing of it.
            if (!contada(r))
                continue;
        }
        r.texto = textoRecuperacao(r);
        r.aContar = true;
        if (!danificado)
            ++escritas;
    }
    return recuperacoes;
}

namespace {

void registrarFalhas(const QStringList &falhas)
{
    for (const QString &falha : falhas)
        plataforma::erroPadrao(falha);
}

} // namespace

ConclusaoDaRecuperacao tomarRemessas(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    ConclusaoDaRecuperacao c = concluirRecuperacao(conexao, recuperacoes);
    registrarFalhas(c.falhas);
    return c;
}

ProntasTomadas contarProntas(Conexao &conexao, const QList<Recuperacao> &contadas, const RemessaGravada *daExecucao)
{
    ProntasTomadas p = tomarProntas(conexao, contadas, daExecucao);
    registrarFalhas(p.falhas);
    for (Recuperacao &r : p.contadas)
        if (r.mudouNaTomada)
            r.texto = textoRecuperacao(r);
    return p;
}

QString textoComAsQueEsperam(const ProntasTomadas &agora, const QList<Recuperacao> &dadas, int mais)
{
    QString texto = textoDaConclusao(agora.contadas, mais);
    if (!agora.falhou)
        return texto;
    QList<Recuperacao> esperam;
    for (const Recuperacao &r : dadas)
        if (pronta(r))
            esperam << r;
    // The files that must not go yet come first: the box begins with what
    // to do.
    const QString esperando = textoDaTomadaFalha(esperam, agora);
    if (!esperando.isEmpty())
        texto = esperando + (texto.isEmpty() ? QString() : QStringLiteral("\r\n\r\n")) + texto;
    return texto;
}

QList<Recuperacao> removerArquivosTomados(QList<Recuperacao> tomadas)
{
    QList<Recuperacao> contadas;
    for (Recuperacao &r : tomadas) {
        removerArquivoTomado(r);
        if (contada(r)) {
            r.texto = textoRecuperacao(r);
            contadas.append(r);
        }
    }
    return contadas;
}

RecuperacaoPendente recuperarAteContar(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    RecuperacaoPendente pendente;
    if (gravadas.isEmpty())
        return pendente;
    const QList<Recuperacao> recuperacoes = olharRemessas(conexao, gravadas);
    for (const Recuperacao &r : recuperacoes)
        if (r.destino == DestinoGravado::Nomeado)
            pendente.nomeadas.append(r.gravada);
    const ConclusaoDaRecuperacao c = tomarRemessas(conexao, recuperacoes);
    const QList<Recuperacao> naoRemovidas = removerArquivosTomados(c.tomadas);
    (void)concluirRemocoes(conexao, c.tomadas);
    pendente.contadas = c.contadas + naoRemovidas;
    pendente.mais = c.mais;
    return pendente;
}

QString contarRecuperacao(Conexao &conexao, const RecuperacaoPendente &pendente)
{
    return textoComAsQueEsperam(contarProntas(conexao, pendente.contadas), pendente.contadas, pendente.mais);
}

RecuperacaoFeita recuperarRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    const RecuperacaoPendente pendente = recuperarAteContar(conexao, gravadas);
    return {contarRecuperacao(conexao, pendente), pendente.nomeadas};
}

} // namespace fx::remittance
