/*
 * Reads the bank's answer of a title straight from TBTITULO by the key the screen loaded and turns
 * it into an occurrence code with a described text, for one title or a batch, and builds the
 * questions asked before such a title is deleted or saved. lerResposta is the only query on the
 * title; descrever splits off the leading code and has respostas::textoResposta describe the
 * answer with the occurrence list that listarOcorrencias reads. The batch reads every title first
 * and lists the occurrences once, and only when at least one title answered.
 */
#include "titles/base/respostatitulo.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"

#include <QStringList>

namespace fx::titles::resposta {
namespace {

// The answer "cc dd/mm/yyyy" of the title loaded, by its key: '' when it
// holds none, nothing when it is gone or another title is under the key.
QString lerResposta(Conexao &conexao, const TituloCarregado &titulo)
{
    // The nosso número is cast to an integer on both sides, so a stored "00012" matches a loaded
    // "12". The answer's column expression comes from respostas::sqlRespostaDoTitulo on the alias
    // T. After trimming, an all-blank answer becomes the empty string, which the callers read as
    // no answer.
    return conexao
        .valorUnico(QStringLiteral("SELECT %1 FROM TBTITULO T WHERE T.Cod_Titulo = ? AND T.Cod_cedente = ?"
                                   " AND CAST(T.Nosso_Numero AS INTEGER) = CAST(? AS INTEGER)")
                        .arg(respostas::sqlRespostaDoTitulo(QStringLiteral("T"))),
                    {titulo.codTitulo, titulo.codCedente, titulo.nossoNumero})
        .toString()
        .trimmed();
}

RespostaDoBanco descrever(const QString &resposta, const QList<ItemOcorrencia> &descricoes)
{
    // The code is the text before the first space: "02 14/03/2024" gives 2. A first part that is
    // not a number gives 0, so registrado() is then false.
    return {resposta.section(u' ', 0, 0).toLongLong(), respostas::textoResposta(resposta, descricoes)};
}

} // namespace

std::optional<RespostaDoBanco> respostaDoTitulo(Conexao &conexao, const TituloCarregado &titulo)
{
    // An empty answer returns nothing before the occurrence list is queried.
    const QString r = lerResposta(conexao, titulo);
    if (r.isEmpty())
        return std::nullopt;
    return descrever(r, listarOcorrencias(conexao));
}

QList<TituloRespondido> titulosRespondidos(Conexao &conexao, const QList<TituloCarregado> &titulos)
{
    // The first pass keeps each answering title's position in `titulos` with its raw answer, so
    // the results map back to the caller's list even when some titles are skipped.
    QList<std::pair<qsizetype, QString>> lidas;
    for (qsizetype i = 0; i < titulos.size(); ++i)
        if (QString r = lerResposta(conexao, titulos.at(i)); !r.isEmpty())
            lidas.append({i, std::move(r)});
    QList<TituloRespondido> resultado;
    // With no title answered, the occurrence descriptions are never read.
    if (lidas.isEmpty())
        return resultado;
    // Read once and shared by every descrever call below.
    const QList<ItemOcorrencia> descricoes = listarOcorrencias(conexao);
    for (const auto &[indice, r] : lidas)
        resultado.append({indice, descrever(r, descricoes)});
    return resultado;
}

QString perguntaExclusao(const RespostaDoBanco &resposta)
{
    // Code 2 (entry confirmed) picks the "registered" wording, and any other code picks the
    // "answered" one. %1 is the described text.
    return (resposta.registrado() ? QStringLiteral("O banco já registrou este título (%1): excluído aqui, ele continua no"
                                                   " banco, e a próxima resposta do banco sobre ele não encontrará o título."
                                                   " Deseja excluí-lo mesmo assim ?")
                                  : QStringLiteral("O banco já respondeu por este título (%1): excluído aqui, ele continua nos"
                                                   " registros do banco, e a próxima resposta do banco sobre ele não encontrará"
                                                   " o título. Deseja excluí-lo mesmo assim ?"))
        .arg(resposta.texto);
}

QString perguntaAlteracao(const RespostaDoBanco &resposta)
{
    // The same choice between the two wordings as perguntaExclusao, for a save instead of a
    // deletion.
    return (resposta.registrado() ? QStringLiteral("O banco já registrou este título (%1): a alteração feita aqui não chega ao"
                                                   " banco, que continua com os dados que recebeu. Deseja salvar a alteração"
                                                   " mesmo assim ?")
                                  : QStringLiteral("O banco já respondeu por este título (%1): a alteração feita aqui não chega"
                                                   " ao banco, que continua com os dados que tem dele. Deseja salvar a"
                                                   " alteração mesmo assim ?"))
        .arg(resposta.texto);
}

QString perguntaExclusaoDeVarios(const QList<NomeRespondido> &respondidos, qsizetype marcados)
{
    const qsizetype n = respondidos.size();
    QStringList nomes;
    for (const NomeRespondido &r : respondidos)
        nomes << QStringLiteral("%1 (%2)").arg(r.nome, r.resposta.texto);
    // Each entry reads "name (answer)". enumerarNomes joins them, with MaisNomeados as its limit
    // on names.
    const QString lista = enumerarNomes(nomes, MaisNomeados);
    QString quais;
    // For example, 1 answered of 1 marked gives "pelo título marcado", 1 of 5 gives "por um dos 5
    // títulos marcados", 3 of 3 gives "pelos 3 títulos marcados", and 2 of 7 gives "por 2 dos 7
    // títulos marcados". When n is above marcados, the sentence counts n.
    if (n == 1 && marcados <= 1)
        quais = QStringLiteral("pelo título marcado");
    else if (n == 1)
        quais = QStringLiteral("por um dos %1 títulos marcados").arg(marcados);
    else if (n >= marcados)
        quais = QStringLiteral("pelos %1 títulos marcados").arg(n);
    else
        quais = QStringLiteral("por %1 dos %2 títulos marcados").arg(n).arg(marcados);
    // The singular or plural wording follows the number of answered titles, not the number marked.
    const QString efeito = n == 1 ? QStringLiteral(
                               "Excluído aqui, ele continua nos registros do banco, e a próxima resposta do banco sobre ele"
                               " não encontrará o título.")
                                  : QStringLiteral(
                                      "Excluídos aqui, eles continuam nos registros do banco, e a próxima resposta do banco sobre"
                                      " cada um deles não encontrará o título.");
    return QStringLiteral("O banco já respondeu %1: %2. %3 Deseja excluir os títulos marcados mesmo assim ? Respondendo Não,"
                          " nenhum título é excluído.")
        .arg(quais, lista, efeito);
}

} // namespace fx::titles::resposta
