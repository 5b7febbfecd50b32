#include "titles/list/exclusao.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"

namespace fx::titles::exclusao {

ResultadoExclusao excluirTitulos(Conexao &conexao, const QList<TituloListado> &titulos)
{
    ResultadoExclusao r;
    Transacao t(conexao);
    for (const TituloListado &titulo : titulos) {
        // The stamp compared as stored, and only while the bank has not had it.
        const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
            conexao, QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = ? AND numero_registro = 0 AND Ult_atualizacao = ?"),
            {titulo.codTitulo, titulo.ultAtualizacao}, QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = ?"),
            {titulo.codTitulo});
        if (e.resultado != ResultadoConcorrencia::Gravado) {
            r.recusados << titulo.texto;
            continue;
        }
        conexao.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?"), {titulo.codTitulo});
        conexao.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM WHERE Cod_Titulo = ?"), {titulo.codTitulo});
        ++r.excluidos;
    }
    t.confirmar();
    return r;
}

} // namespace fx::titles::exclusao
