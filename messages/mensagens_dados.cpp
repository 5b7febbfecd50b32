/*
 * Runs the SQL behind the message models. The table name comes from the print place, and every
 * value is bound as a parameter. Reads give std::nullopt or an empty list when nothing matches,
 * and incluir numbers and inserts a model in one transaction. alterar and excluir add the loaded
 * code, title, text and stamp to their WHERE clause. They then pass the write to
 * ConcorrenciaUltAtualizacao together with a probe query on the code alone.
 */
#include "messages/mensagens_dados.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/procedimentos/numeracao.h"
#include "core/valores/datas.h"

namespace fx::messages::mensagens {

std::optional<Modelo> carregar(Conexao &conexao, const LocalImpressao &local, qint64 codigo)
{
    // Only the current, first row is read; if several rows shared the code, the first one returned
    // would be used.
    Registros rs = conexao.consultar(QStringLiteral("SELECT Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao "
                                                    "FROM %1 WHERE Cod_mensagem = ?")
                                         .arg(local.tabela),
                                     {codigo});
    if (rs.vazio())
        return std::nullopt;
    return Modelo{rs.inteiro(QStringLiteral("Cod_mensagem")), rs.texto(QStringLiteral("Titulo_mensagem")),
                  rs.texto(QStringLiteral("Descr_mensagem")), rs.texto(QStringLiteral("ult_atualizacao"))};
}

std::optional<QString> descricao(Conexao &conexao, const LocalImpressao &local, qint64 codigo)
{
    Registros rs = conexao.consultar(QStringLiteral("SELECT Descr_mensagem FROM %1 WHERE Cod_mensagem = ?").arg(local.tabela),
                                     {codigo});
    if (rs.vazio())
        return std::nullopt;
    return rs.texto(QStringLiteral("Descr_mensagem"));
}

std::optional<qint64> incluir(Conexao &conexao, const LocalImpressao &local, const QString &titulo, const QString &texto)
{
    // The transaction is confirmed only after one row has been inserted. The early return leaves
    // it unconfirmed, so the code that was read is not used.
    Transacao t(conexao);
    const qint64 codigo = numeracao::proximoCodMensagem(conexao, local.letra);
    if (!conexao.executarUm(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                           "ult_atualizacao) VALUES (?, ?, ?, ?)")
                                .arg(local.tabela),
                            {codigo, titulo, texto, carimboRegistro()}))
        return std::nullopt;
    t.confirmar();
    return codigo;
}

namespace {

// The model as loaded, the stamp last; a row under the code that is not it
// (another model made since under the freed code) counts as changed.
const QString CondicaoCarregado = QStringLiteral(
    " WHERE Cod_mensagem = ? AND Titulo_mensagem = ? AND Descr_mensagem = ? AND ult_atualizacao = ?");

// The order matches the four placeholders of CondicaoCarregado: code, title, text, stamp.
QVariantList valoresCarregado(const Modelo &m) { return {m.codigo, m.titulo, m.descricao, m.ultAtualizacao}; }

ResultadoConcorrencia escreverModelo(Conexao &conexao, const LocalImpressao &local, qint64 codigo, const QString &comando,
                                     const QVariantList &valores)
{
    // The write runs with all its values. The second query, on the code alone, lets the result
    // tell a row that is gone from one that has changed.
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
        conexao, comando, valores, QStringLiteral("SELECT 1 FROM %1 WHERE Cod_mensagem = ?").arg(local.tabela), {codigo});
    return e.resultado;
}

} // namespace

ResultadoConcorrencia alterar(Conexao &conexao, const LocalImpressao &local, const Modelo &carregado, const QString &titulo,
                              const QString &texto)
{
    Transacao t(conexao);
    const QString comando =
        QStringLiteral("UPDATE %1 SET Titulo_mensagem = ?, Descr_mensagem = ?, ult_atualizacao = ?").arg(local.tabela)
        + CondicaoCarregado;
    // Seven placeholders in all: the three SET values first, then the four WHERE values. A model
    // loaded with stamp S is written with carimboSeguinte(S) and matched on S.
    const ResultadoConcorrencia r = escreverModelo(conexao, local, carregado.codigo, comando,
                                                   QVariantList{titulo, texto, carimboSeguinte(carregado.ultAtualizacao)}
                                                       + valoresCarregado(carregado));
    // The transaction is confirmed whatever the result; when the write was refused it holds no
    // change.
    t.confirmar();
    return r;
}

ResultadoConcorrencia excluir(Conexao &conexao, const LocalImpressao &local, const Modelo &carregado)
{
    Transacao t(conexao);
    // The same guard as alterar, with only the four WHERE values bound.
    const QString comando = QStringLiteral("DELETE FROM %1").arg(local.tabela) + CondicaoCarregado;
    const ResultadoConcorrencia r = escreverModelo(conexao, local, carregado.codigo, comando, valoresCarregado(carregado));
    t.confirmar();
    return r;
}

qint64 lerLista(Conexao &conexao, const LocalImpressao &local, const QString &inicioTitulo,
                const std::function<void(const Linha &)> &porLinha)
{
    QString sql = QStringLiteral("SELECT Titulo_mensagem, Descr_mensagem, Cod_mensagem FROM %1").arg(local.tabela);
    QVariantList valores;
    // A blank filter adds no WHERE clause. Otherwise the upper-cased text becomes a begins-with
    // pattern under ESCAPE '\\'; "Ab" finds titles starting with "AB" in any case.
    if (!inicioTitulo.trimmed().isEmpty()) {
        sql += QStringLiteral(" WHERE ucase(Titulo_mensagem) LIKE ? ESCAPE '\\'");
        valores << sql::likeComecaCom(sql::ucase(inicioTitulo));
    }
    // Sorted by title, then text, then code.
    sql += QStringLiteral(" ORDER BY 1, 2, 3");
    // Rows go to porLinha as they are read; the count ler reports is returned.
    return conexao.ler(sql, valores, porLinha);
}

QList<Modelo> titulos(Conexao &conexao, const LocalImpressao &local)
{
    QList<Modelo> r;
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT Cod_mensagem, Titulo_mensagem FROM %1 ORDER BY Titulo_mensagem").arg(local.tabela));
         !rs.fim(); rs.proximo())
        r.append({rs.inteiro(QStringLiteral("Cod_mensagem")), rs.texto(QStringLiteral("Titulo_mensagem")), QString(), QString()});
    return r;
}

QList<Instrucao> instrucoes(Conexao &conexao, const QString &modalidade, bool semModalidadeTodas)
{
    // Without a modality every type of every modality is offered.
    const bool todas = semModalidadeTodas && modalidade.trimmed().isEmpty();
    const QString sql =
        QStringLiteral("SELECT t.cod_texto_instrucao, g.tipo_instrucao, t.Descr_texto_instrucao "
                       "FROM TBTEXTOS_INSTRUCAO t INNER JOIN TBTIPOS_INSTRUCAO g ON t.cod_tipo_instrucao = g.cod_tipo_instrucao ")
        + (todas ? QString() : QStringLiteral("WHERE ucase(g.tipo_cobranca) = ? OR ucase(g.tipo_cobranca) = 'T' "))
        + QStringLiteral("ORDER BY t.cod_texto_instrucao, g.tipo_instrucao");
    QList<Instrucao> r;
    // The modality is bound only when the WHERE clause with its placeholder is present.
    for (Registros rs = todas ? conexao.consultar(sql) : conexao.consultar(sql, {modalidade}); !rs.fim(); rs.proximo())
        r.append({rs.inteiro(QStringLiteral("cod_texto_instrucao")), rs.texto(QStringLiteral("tipo_instrucao")),
                  rs.texto(QStringLiteral("Descr_texto_instrucao"))});
    return r;
}

} // namespace fx::messages::mensagens
