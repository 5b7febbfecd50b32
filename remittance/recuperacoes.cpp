#include "remittance/recuperacoes.h"

#include "core/dados/conexao.h"
#include "remittance/frases.h"
#include "remittance/telas_dados.h"

namespace fx::remittance {

QList<Recuperacao> olharRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    QList<Recuperacao> recuperacoes = recuperarArquivosGravados(gravadas);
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
        if (!danificado)
            ++escritas;
    }
    return recuperacoes;
}

ConclusaoDaRecuperacao tomarRemessas(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    ConclusaoDaRecuperacao c = concluirRecuperacao(conexao, recuperacoes);
    for (Recuperacao &r : c.contadas)
        if (r.texto.isEmpty())
            r.texto = textoRecuperacao(r);
    return c;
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

RecuperacaoFeita recuperarRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    RecuperacaoFeita feita;
    if (gravadas.isEmpty())
        return feita;
    const QList<Recuperacao> recuperacoes = olharRemessas(conexao, gravadas);
    for (const Recuperacao &r : recuperacoes)
        if (r.destino == DestinoGravado::Nomeado)
            feita.nomeadas.append(r.gravada);
    const ConclusaoDaRecuperacao c = tomarRemessas(conexao, recuperacoes);
    const QList<Recuperacao> naoRemovidas = removerArquivosTomados(c.tomadas);
    (void)concluirRemocoes(conexao, c.tomadas);
    feita.texto = textoDaConclusao(c.contadas + naoRemovidas, c.mais);
    return feita;
}

} // namespace fx::remittance
