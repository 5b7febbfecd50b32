#include "titles/list/exclusao.h"

#include "core/dados/conexao.h"

namespace fx::titles::exclusao {

ResultadoExclusao excluirTitulos(const QList<TituloListado> &titulos)
{
    ResultadoExclusao r;
    Transacao t;
    for (const TituloListado &titulo : titulos) {
        // The stamp compared as stored, and only while the bank has not had it.
        if (!gCnnBanco.executarUm(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = ? AND Ult_atualizacao = ?"
                                                 " AND numero_registro = 0"),
                                  {titulo.codTitulo, titulo.ultAtualizacao})) {
            r.recusados << titulo.texto;
            continue;
        }
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?"), {titulo.codTitulo});
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM WHERE Cod_Titulo = ?"), {titulo.codTitulo});
        ++r.excluidos;
    }
    t.confirmar();
    return r;
}

} // namespace fx::titles::exclusao
