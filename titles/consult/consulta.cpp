#include "titles/consult/consulta.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/titulos.h"
#include "titles/base/tabelastitulo.h"

#include <limits>

namespace fx::titles::consulta {

qint64 valorNossoNumero(const QString &texto)
{
    qsizetype i = 0;
    while (i < texto.size() && (texto.at(i) == u' ' || texto.at(i) == u'\t'))
        ++i;
    qint64 valor = 0;
    for (; i < texto.size() && texto.at(i) >= u'0' && texto.at(i) <= u'9'; ++i) {
        if (valor > (std::numeric_limits<qint64>::max() - 9) / 10)
            break;
        valor = valor * 10 + (texto.at(i).unicode() - u'0');
    }
    return valor;
}

std::optional<qint64> tituloPorNossoNumero(Conexao &conexao, const QString &nossoNumero, const QString &textoCedente)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO"
                                                    " WHERE CAST(Nosso_Numero AS INTEGER) = ? AND Cod_cedente = ?"
                                                    " ORDER BY Cod_Titulo LIMIT 1"),
                                     {valorNossoNumero(nossoNumero), codigoDoItemCedente(textoCedente)});
    if (rs.fim())
        return std::nullopt;
    return rs.inteiro(QStringLiteral("Cod_Titulo"));
}

ResultadoExclusao excluirTitulo(Conexao &conexao, const TituloCarregado &titulo)
{
    ResultadoExclusao r;
    try {
        Transacao transacao(conexao);
        // A title under the code that is not the one shown (made since under
        // the freed code) counts as a change by someone else: it keeps its
        // instructions and messages.
        const EscritaConcorrente e = escreverTituloCarregado(conexao, QStringLiteral("DELETE FROM TBTITULO"), {}, titulo);
        if (e.resultado == ResultadoConcorrencia::AlteradoPorOutro) {
            r.resultado = ResultadoExclusaoTitulo::AlteradoPorOutro;
            return r; // rolled back as the guard goes
        }
        // A title deleted elsewhere, no other under its code: what is left
        // under the code goes all the same.
        r.resultado = e.resultado == ResultadoConcorrencia::Excluido ? ResultadoExclusaoTitulo::Ausente
                                                                     : ResultadoExclusaoTitulo::Excluido;
        const QString chave = QString::number(titulo.codTitulo);
        BprExcluiInstrucoesTitulo(conexao, chave);
        BprExcluiMensagensTitulo(conexao, chave);
        transacao.confirmar();
    } catch (const std::exception &e) {
        r.resultado = ResultadoExclusaoTitulo::Falha;
        r.causa = dados::textoParaCaixa(e);
    }
    return r;
}

} // namespace fx::titles::consulta
