#include "titles/list/exclusao.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"

namespace fx::titles::exclusao {

ResultadoExclusao excluirTitulos(Conexao &conexao, const QList<TituloListado> &titulos)
{
    ResultadoExclusao r;
    Transacao t(conexao);
    for (const TituloListado &listado : titulos) {
        // The title listed and no other under its code, the stamp compared
        // as stored, and only while the bank has not had it.
        const qint64 cod = listado.titulo.codTitulo;
        const EscritaConcorrente e = escreverTituloCarregado(conexao, QStringLiteral("DELETE FROM TBTITULO"), {}, listado.titulo);
        if (e.resultado != ResultadoConcorrencia::Gravado) {
            r.recusados << listado.texto;
            continue;
        }
        conexao.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?"), {cod});
        conexao.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM WHERE Cod_Titulo = ?"), {cod});
        ++r.excluidos;
    }
    t.confirmar();
    return r;
}

} // namespace fx::titles::exclusao
