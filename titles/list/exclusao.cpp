#include "titles/list/exclusao.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"

namespace fx::titles::exclusao {

ResultadoExclusao excluirTitulos(Conexao &conexao, const QList<TituloListado> &titulos)
{
    ResultadoExclusao r;
    Transacao t(conexao);
    // The title listed and no other under its code, the stamp compared as
    // stored, and only while the bank has not had it.
    const QString comando = QStringLiteral("DELETE FROM TBTITULO") + condicaoTituloCarregado();
    for (const TituloListado &listado : titulos) {
        const qint64 cod = listado.titulo.codTitulo;
        const EscritaConcorrente e = ConcorrenciaUltAtualizacao(conexao, comando, valoresTituloCarregado(listado.titulo),
                                                                existeCodigoTitulo(), {cod});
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
