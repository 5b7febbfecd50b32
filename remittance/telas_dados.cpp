/*
 * Reads and writes the database for the remittance screens: the candidate titles and requests of
 * the next remittance, the sent-titles list, and the "Atenção" marks that warn the bank may
 * already hold a row. Statements are built as text, with optional filter clauses appended next to
 * a parallel list of bound values, so every "?" added must get exactly one value, in the same
 * order. The restore subqueries return packed text that retomadasDoTexto unpacks.
 * registrarQueOBancoTem rereads and checks every marked row before it writes any of them, all in
 * one transaction.
 */
#include "remittance/telas_dados.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"

#include <QStringList>

#include <algorithm>
#include <optional>

namespace fx::remittance {

// A Baixa, and any value outside the enum, falls through to " (baixa)". Example: a Titulo whose
// nosso número is "00000080-37" gives "00000080-37 (título)".
QString nomeDoCandidato(const CandidatoRemessa &candidato)
{
    switch (candidato.tipo) {
    case TipoCandidato::Titulo:
        return candidato.nossoNumero + QStringLiteral(" (título)");
    case TipoCandidato::Alteracao:
        return candidato.nossoNumero + QStringLiteral(" (alteração)");
    case TipoCandidato::Baixa:
        break;
    }
    return candidato.nossoNumero + QStringLiteral(" (baixa)");
}

namespace {

// The remittances a restore took back that carried an item, each as
// "Cod_remessa US num_remessa US data_remessa US Nome_arquivo", joined by
// RS. The items are found by the index of the beneficiary and the nosso
// número's value, each remittance by its key: "CROSS JOIN" keeps the items
// the outer loop.
QString sqlRetomadas(const QString &cedente, const QString &nosso, const QString &condicao)
{
    // group_concat yields NULL when no item matches. A remittance repeats once for each of its
    // items that matches, and retomadasDoTexto drops the repeats.
    return QStringLiteral("(SELECT group_concat(R.Cod_remessa || char(31) || R.num_remessa || char(31) || R.data_remessa"
                          " || char(31) || R.Nome_arquivo, char(30)) FROM TBREMESSA_ITEM I CROSS JOIN TBREMESSA_RETOMADA R"
                          " ON R.Cod_remessa = I.Cod_remessa WHERE I.Cod_cedente = %1 AND I.Nosso_Numero = %2 AND %3)")
        .arg(cedente, nosso, condicao);
}

} // namespace

// `t` is the alias of TBTITULO in the outer statement. Only entry items (Tipo 'G') count, and the
// nosso número is compared as an integer. Example: "T" gives "T.Cod_cedente" and
// "CAST(T.Nosso_Numero AS INTEGER)".
QString sqlRetomadasDoTitulo(const QString &t)
{
    return sqlRetomadas(t + QStringLiteral(".Cod_cedente"), QStringLiteral("CAST(%1.Nosso_Numero AS INTEGER)").arg(t),
                        QStringLiteral("I.Tipo = 'G'"));
}

// The item must be of the request's own kind (its upper-cased situacao_titulo) and carry this very
// request (Cod_item = cod_alteracao), so other requests of the same title do not count.
QString sqlRetomadasDoPedido(const QString &a)
{
    return sqlRetomadas(a + QStringLiteral(".cod_cedente"), QStringLiteral("CAST(%1.nosso_numero AS INTEGER)").arg(a),
                        QStringLiteral("I.Tipo = upper(%1.situacao_titulo) AND I.Cod_item = %1.cod_alteracao").arg(a));
}

// Fields come in the order code, number, date, name, while RemessaRetomada takes code, date,
// number, name. Parts with fewer than four fields are skipped. The fields from the fourth onward
// are joined back with char(31), so a name that contains that byte survives. A repeated code keeps
// only its first occurrence, and the result is sorted by ascending code. Example:
// "7␟12␟d␟a␞3␟5␟d␟b␞7␟12␟d␟a" gives the remittances 3 and 7.
QList<RemessaRetomada> retomadasDoTexto(const QString &texto)
{
    QList<RemessaRetomada> r;
    if (texto.isEmpty())
        return r;
    for (const QString &parte : texto.split(QChar(30), Qt::SkipEmptyParts)) {
        const QStringList campos = parte.split(QChar(31));
        if (campos.size() < 4)
            continue;
        const RemessaRetomada remessa{campos.at(0).toLongLong(), campos.at(2), campos.at(1).toLongLong(),
                                      campos.mid(3).join(QChar(31))};
        if (std::none_of(r.cbegin(), r.cend(),
                         [&](const RemessaRetomada &outra) { return outra.codRemessa == remessa.codRemessa; }))
            r << remessa;
    }
    std::sort(r.begin(), r.end(), [](const RemessaRetomada &a, const RemessaRetomada &b) { return a.codRemessa < b.codRemessa; });
    return r;
}

bool carteiraSemRegistro(qint64 codCarteira)
{
    return codCarteira == CarteiraSemRegistroCcb || codCarteira == CarteiraSemRegistroCsb;
}

// The first space-separated word of the trimmed answer is read as an integer. "2 …" and "02 …"
// give true. An empty or non-numeric word reads as 0 and gives false.
bool respostaDeRegistro(const QString &resposta) { return resposta.trimmed().section(u' ', 0, 0).toLongLong() == 2; }

// Takes the same first word and looks it up among the payment occurrence codes. A non-numeric word
// reads as 0.
bool respostaDePagamento(const QString &resposta)
{
    return codigosOcorrenciaPagamento().contains(int(resposta.trimmed().section(u' ', 0, 0).toLongLong()));
}

// Like nomeDoCandidato, Baixa and any out-of-range value end in the baixa wording.
QString naoFeito(TipoCandidato tipo)
{
    switch (tipo) {
    case TipoCandidato::Titulo:
        return QStringLiteral("o título não foi registrado");
    case TipoCandidato::Alteracao:
        return QStringLiteral("a alteração não foi feita");
    case TipoCandidato::Baixa:
        break;
    }
    return QStringLiteral("a baixa não foi feita");
}

bool atencaoDeCobradoSemRegistro(const QString &atencao) { return textoDeCobradoSemRegistro(atencao); }

namespace {

// A request's mark in words (textoAtencao).
QStringList partesDoPedido(TipoCandidato tipo, const MarcaPedido &m, const QList<ItemOcorrencia> &descricoes)
{
    // Partly done takes precedence over done, and done over refused, so only one of these three
    // parts is written. An uncertain answer always adds a part of its own.
    const auto texto = [&descricoes](const RespostaMarcada &r) { return respostas::textoResposta(r.texto(), descricoes); };
    QStringList partes;
    if (m.emParte(tipo))
        partes << QStringLiteral("O banco fez em parte e recusou em parte este pedido: %1 (feito); %2 (recusado)")
                      .arg(texto(*m.feita), texto(*m.recusa));
    else if (m.feito(tipo))
        partes << QStringLiteral("O banco pode já ter este pedido: ") + texto(*m.feita);
    else if (m.recusado(tipo))
        partes << QStringLiteral("O banco recusou este pedido: %1; %2").arg(texto(*m.recusa), naoFeito(tipo));
    if (m.incerta)
        partes
            << QStringLiteral("O banco respondeu com %1, que pode ser a este pedido ou a outro do título").arg(texto(*m.incerta));
    return partes;
}

} // namespace

// Requests are worded through MarcaPedido. Titles are worded through the answer's first word:
// registration first, then payment (with the collected-without-registration wording when the
// carteira has no registration), else a generic sentence. Restores add one more sentence, and the
// parts are joined with ". ". Example: one restore, number 12, with no file, gives "Levado na
// remessa 12 de <data>, desfeita por um restore: o banco pode já tê-lo".
QString textoAtencao(TipoCandidato tipo, const MarcaAtencao &marca, const QList<ItemOcorrencia> &descricoes)
{
    QStringList partes;
    if (tipo != TipoCandidato::Titulo) {
        partes << partesDoPedido(tipo, MarcaPedido::doTexto(tipo, marca.resposta), descricoes);
    } else if (const QString resposta = marca.resposta.trimmed(); !resposta.isEmpty()) {
        const QString texto = respostas::textoResposta(resposta, descricoes);
        if (respostaDeRegistro(resposta))
            partes << QStringLiteral("O banco já registrou este título: ") + texto;
        else if (respostaDePagamento(resposta))
            partes << (marca.semRegistro ? textoCobradoSemRegistro(texto)
                                         : QStringLiteral("O banco já recebeu o pagamento deste título: ") + texto);
        else
            partes << QStringLiteral("O banco já respondeu por este título: ") + texto;
    }
    if (!marca.retomadas.isEmpty()) {
        QStringList remessas;
        for (const RemessaRetomada &r : marca.retomadas)
            remessas << QStringLiteral("%1 de %2").arg(r.numero).arg(r.data)
                            + (r.arquivo.isEmpty() ? QString() : QStringLiteral(" (arquivo %1)").arg(r.arquivo));
        // The same `%1` puts the plural "s" into "na", "remessa" and "desfeita" together.
        const QString plural = marca.retomadas.size() == 1 ? QString() : QStringLiteral("s");
        partes << QStringLiteral("Levado na%1 remessa%1 %2, desfeita%1 por um restore: o banco pode já tê-lo")
                      .arg(plural, enumerarNomes(remessas));
    }
    return partes.join(QStringLiteral(". "));
}

// True only for a request the bank refused, with no uncertain answer, and only when every restored
// remittance's day is readable and no later than the refusal's day. A restored remittance dated
// after the refusal makes it false. With no restores, all_of gives true.
bool marcaDeRecusa(TipoCandidato tipo, const MarcaAtencao &marca)
{
    if (tipo == TipoCandidato::Titulo)
        return false;
    const MarcaPedido m = MarcaPedido::doTexto(tipo, marca.resposta);
    if (!m.recusado(tipo) || m.incerta)
        return false;
    const QString diaDaRecusa = respostas::diaDe(m.recusa->data);
    return std::all_of(marca.retomadas.cbegin(), marca.retomadas.cend(), [&diaDaRecusa](const RemessaRetomada &r) {
        const QString dia = respostas::diaDe(r.data);
        return !diaDaRecusa.isEmpty() && !dia.isEmpty() && dia <= diaDaRecusa;
    });
}

// A partial refusal takes precedence over a full one. Titles and requests without a refusal give
// an empty text.
QString recusaDaMarca(TipoCandidato tipo, const MarcaAtencao &marca)
{
    if (tipo == TipoCandidato::Titulo)
        return QString();
    const MarcaPedido m = MarcaPedido::doTexto(tipo, marca.resposta);
    if (m.emParte(tipo))
        return QStringLiteral("parte da alteração não foi feita");
    return m.recusado(tipo) ? naoFeito(tipo) : QString();
}

// Each candidate becomes "name: warning". Only the lines primeirasLinhas keeps are joined with
// `quebra`.
QString linhasComAtencao(const QList<CandidatoRemessa> &candidatos, const QString &quebra)
{
    QStringList linhas;
    for (const CandidatoRemessa &c : candidatos)
        linhas << nomeDoCandidato(c) + QStringLiteral(": ") + c.atencao;
    return primeirasLinhas(linhas).join(quebra);
}

// Streams the unsent titles (numero_registro null or 0) of one collection kind to `porLinha`,
// leaving out those collected without registration, and returns what conexao.ler returns. Callers
// read the columns by position, so their order is fixed.
qint64 lerTitulosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QString sql =
        QStringLiteral(
            "SELECT T.Cod_Titulo, T.Nosso_Numero, T.NC_Nosso_Numero, T.Seu_Numero, T.tipo_vencimento, T.Data_Vencimento,"
            " T.Valor_Titulo, T.Nome_sacado, C.Descricao_especie, %1, %2, T.Ult_atualizacao, T.Cod_Carteira,"
            " T.cod_ocorrencia FROM TBTITULO T INNER JOIN TBCARTEIRA C ON C.cod_carteira = T.Cod_Carteira WHERE NOT %3")
            .arg(sqlRespostaDoNaoEnviado(QStringLiteral("T")), sqlRetomadasDoTitulo(QStringLiteral("T")),
                 sqlCobradoSemRegistro(QStringLiteral("T")));
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND T.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    sql += QStringLiteral(" AND COALESCE(T.numero_registro, 0) = 0 AND ucase(T.Tipo_Cobranca) = ?");
    // "D" when the filter asks for discount titles, otherwise "C", compared with the upper-cased
    // Tipo_Cobranca.
    valores << (filtro.desconto ? QStringLiteral("D") : QStringLiteral("C"));
    // Each optional bound appends its clause and its value together, which keeps the placeholders
    // and the values in the same order. An absent bound adds neither.
    const auto data = [&](const std::optional<QString> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND %1 %2 ?").arg(sql::anoMesDia(QStringLiteral("T.Data_Vencimento")), QLatin1String(op));
        valores << *valor;
    };
    data(filtro.vencimentoInicio, ">=");
    data(filtro.vencimentoFim, "<=");
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(T.Nosso_Numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    if (!filtro.inicioNomeSacado.isEmpty()) {
        // The ESCAPE clause lets the pattern from likeComecaCom match a literal backslash-escaped
        // character. The name is compared upper-cased on both sides.
        sql += QStringLiteral(" AND ucase(T.Nome_sacado) LIKE ? ESCAPE '\\'");
        valores << sql::likeComecaCom(sql::ucase(filtro.inicioNomeSacado));
    }
    // Sorted by the nosso número as stored text, then by key, so rows with the same number keep a
    // stable order.
    sql += QStringLiteral(" ORDER BY T.Nosso_Numero, T.Cod_Titulo");
    return conexao.ler(sql, valores, porLinha);
}

// Only requests not yet in a remittance (num_remessa = 0) and of kind A or B are read. Any
// `situacao` other than "A" or "B", the empty text included, keeps both kinds.
Registros pedidosCandidatos(Conexao &conexao, const FiltroCandidatos &filtro, const QString &situacao)
{
    // `ordem` rebuilds a "dd/mm/aaaa hh:mm:ss" stamp as "aaaammdd", so requests of one nosso
    // número sort by day, then by key.
    QString sql = QStringLiteral(
                      "SELECT DISTINCT cod_alteracao, nosso_numero, upper(situacao_titulo) AS situacao, nc_nosso_numero,"
                      " data_remessa, Resposta_sem_envio AS resposta, %1 AS retomadas, ult_atualizacao AS carimbo,"
                      " substr(ult_atualizacao,7,4)||substr(ult_atualizacao,4,2)||substr(ult_atualizacao,1,2) AS ordem"
                      " FROM TBALTERACAO_TITULO A WHERE num_remessa = 0 AND upper(situacao_titulo) IN ('A', 'B')")
                      .arg(sqlRetomadasDoPedido(QStringLiteral("A")));
    QVariantList valores;
    if (filtro.cedente) {
        sql += QStringLiteral(" AND cod_cedente = ?");
        valores << *filtro.cedente;
    }
    if (situacao == QLatin1String("A") || situacao == QLatin1String("B")) {
        sql += QStringLiteral(" AND upper(situacao_titulo) = ?");
        valores << situacao;
    }
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(nosso_numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    sql += QStringLiteral(" ORDER BY CAST(nosso_numero AS INTEGER), ordem, cod_alteracao");
    return conexao.consultar(sql, valores);
}

namespace {

// The statement of the sent-titles list and its values.
QString sqlTitulosGerados(const FiltroGerados &filtro, QVariantList &valores)
{
    // numero_registro > 0 picks the titles a remittance has carried. The occurrence is read with
    // COALESCE, so a missing code shows as 0, and an `ocorrencia` filter of 0 matches those
    // titles.
    QString sql = QStringLiteral(
        "SELECT T.Nosso_numero, T.NC_Nosso_Numero, T.Seu_Numero, T.Data_Vencimento, T.Valor_Titulo,"
        " C.Descricao_especie, T.Nome_sacado, T.Cod_Titulo, T.tipo_vencimento, T.Ult_atualizacao, T.numero_registro,"
        " T.data_registro, COALESCE(T.cod_ocorrencia, 0) AS ocorrencia, T.cod_ocorrencia_rejeitada"
        " FROM TBCARTEIRA C INNER JOIN TBTITULO T ON C.cod_carteira = T.Cod_Carteira"
        " INNER JOIN TBCEDENTE CE ON T.Cod_cedente = CE.Cod_cedente"
        " WHERE T.numero_registro > 0");
    if (filtro.cedente) {
        sql += QStringLiteral(" AND CE.Cod_cedente = ?");
        valores << *filtro.cedente;
    }
    if (filtro.ocorrencia) {
        sql += QStringLiteral(" AND COALESCE(T.cod_ocorrencia, 0) = ?");
        valores << *filtro.ocorrencia;
    }
    const auto numero = [&](const std::optional<qint64> &valor, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND CAST(T.Nosso_numero AS INTEGER) %1 ?").arg(QLatin1String(op));
        valores << *valor;
    };
    numero(filtro.nossoInicio, ">=");
    numero(filtro.nossoFim, "<=");
    const auto data = [&](const std::optional<QString> &valor, const QString &coluna, const char *op) {
        if (!valor)
            return;
        sql += QStringLiteral(" AND %1 %2 ?").arg(sql::anoMesDia(coluna), QLatin1String(op));
        valores << *valor;
    };
    // The remittance bounds apply to data_registro, the vencimento bounds to Data_Vencimento. Both
    // are compared through sql::anoMesDia.
    data(filtro.remessaInicio, QStringLiteral("T.data_registro"), ">=");
    data(filtro.remessaFim, QStringLiteral("T.data_registro"), "<=");
    data(filtro.vencimentoInicio, QStringLiteral("T.Data_Vencimento"), ">=");
    data(filtro.vencimentoFim, QStringLiteral("T.Data_Vencimento"), "<=");
    // Newest nosso números come first. The number is compared as text here, unlike the integer
    // bounds.
    sql += QStringLiteral(" ORDER BY T.Nosso_numero DESC, T.Seu_Numero DESC");
    return sql;
}

} // namespace

// Same statement and values as lerTitulosGerados, returned as a result set instead of streamed.
Registros titulosGerados(Conexao &conexao, const FiltroGerados &filtro)
{
    QVariantList valores;
    const QString sql = sqlTitulosGerados(filtro, valores);
    return conexao.consultar(sql, valores);
}

qint64 lerTitulosGerados(Conexao &conexao, const FiltroGerados &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QVariantList valores;
    const QString sql = sqlTitulosGerados(filtro, valores);
    return conexao.ler(sql, valores, porLinha);
}

namespace {

// The value of the nosso número a row lists ("00000080-37": its digits
// before the "-"); none when it holds no number.
std::optional<qint64> valorListado(const QString &nossoNumero)
{
    // Example: "00000080-37" gives 80. A text without "-" is read whole, and a text that is not a
    // number gives none.
    bool ok = false;
    const qint64 v = nossoNumero.section(u'-', 0, 0).trimmed().toLongLong(&ok);
    return ok ? std::optional<qint64>(v) : std::nullopt;
}

// A row marked in "Atenção" as the database holds it now, read by its key
// while it is still the one listed (the beneficiary, the nosso número's
// value and, a request, its kind) and not sent.
struct MarcadoAgora {
    // Kept untrimmed; the log row written later strips it itself.
    QString nossoNumero; // as stored
    QString ncNossoNumero;
    // The row's Ult_atualizacao, compared with the stamp the list showed.
    QString carimbo;
    MarcaAtencao marca;
};

// The WHERE repeats the listing's conditions (same key, beneficiary and numeric nosso número,
// still unsent, and for a request the same kind), so a row that was sent, renumbered or changed in
// between reads as none. Columns 3 to 5 fill the mark in the same order for both kinds; requests
// select a constant 0 in the carteira's place.
std::optional<MarcadoAgora> lerMarcado(Conexao &conexao, const QString &codCedente, const CandidatoRemessa &c, qint64 nosso)
{
    std::optional<MarcadoAgora> r;
    const auto ler = [&r](const Linha &l) {
        r = MarcadoAgora{
            l.texto(0), l.texto(1), l.texto(2), {l.texto(3), retomadasDoTexto(l.texto(4)), carteiraSemRegistro(l.inteiro(5))}};
    };
    if (c.tipo == TipoCandidato::Titulo)
        conexao.ler(QStringLiteral("SELECT T.Nosso_Numero, T.NC_Nosso_Numero, T.Ult_atualizacao, %1, %2, T.Cod_Carteira"
                                   " FROM TBTITULO T WHERE T.Cod_Titulo = ? AND +T.Cod_cedente = ?"
                                   " AND COALESCE(T.numero_registro, 0) = 0 AND CAST(T.Nosso_Numero AS INTEGER) = ? AND NOT %3")
                        .arg(sqlRespostaDoNaoEnviado(QStringLiteral("T")), sqlRetomadasDoTitulo(QStringLiteral("T")),
                             sqlCobradoSemRegistro(QStringLiteral("T"))),
                    {c.chave, codCedente, nosso}, ler);
    else
        conexao.ler(QStringLiteral("SELECT A.nosso_numero, A.nc_nosso_numero, A.ult_atualizacao, A.Resposta_sem_envio, %1, 0"
                                   " FROM TBALTERACAO_TITULO A WHERE A.cod_alteracao = ? AND A.cod_cedente = ?"
                                   " AND upper(A.situacao_titulo) = ? AND CAST(A.nosso_numero AS INTEGER) = ?"
                                   " AND coalesce(A.num_remessa, 0) = 0")
                        .arg(sqlRetomadasDoPedido(QStringLiteral("A"))),
                    {c.chave, codCedente, c.tipo == TipoCandidato::Baixa ? QStringLiteral("B") : QStringLiteral("A"), nosso},
                    ler);
    return r;
}

// The remittance that carried an item: its key (TBREMESSA or
// TBREMESSA_RETOMADA; 0 for one an earlier version made without a record),
// date and number.
struct RemessaQueLevou {
    qint64 codRemessa = 0;
    QString data;
    qint64 numero = 0;
};

// Which of the items that carried the row count.
enum class ItensQueContam {
    Pareados,  // an answer of the bank is paired with it
    Retomados, // of a remittance a restore took back
    Todos
};

// The latest remittance that carried the row (of those `contam`), by the
// index of the beneficiary and the nosso número's value.
std::optional<RemessaQueLevou> ultimaQueLevou(Conexao &conexao, const QString &codCedente, const CandidatoRemessa &c,
                                              qint64 nosso, ItensQueContam contam)
{
    // Items with no remittance number or with an empty date never count. The latest is the one
    // with the highest Cod_remessa, not the latest date.
    QString sql = QStringLiteral("SELECT I.Cod_remessa, I.data_remessa, I.num_remessa FROM TBREMESSA_ITEM I"
                                 " WHERE I.Cod_cedente = ? AND I.Nosso_Numero = ? AND I.Tipo = ? AND I.num_remessa > 0"
                                 " AND I.data_remessa <> ''");
    QVariantList valores{codCedente, nosso};
    switch (c.tipo) {
    case TipoCandidato::Titulo:
        valores << QStringLiteral("G");
        break;
    case TipoCandidato::Alteracao:
    case TipoCandidato::Baixa:
        // A request's item must also carry this very request (Cod_item = its key). A title matches
        // any entry item of its number.
        valores << (c.tipo == TipoCandidato::Baixa ? QStringLiteral("B") : QStringLiteral("A"));
        sql += QStringLiteral(" AND I.Cod_item = ?");
        valores << c.chave;
        break;
    }
    // Pareados keeps only items that some answer of the bank is paired with. Retomados keeps only
    // items whose remittance a restore took back.
    if (contam == ItensQueContam::Pareados)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TBTITULO_RESPOSTA P WHERE P.Remessa_par = I.Cod_remessa"
                              " AND P.Tipo_par = I.Tipo AND P.Item_par = I.Cod_item)");
    else if (contam == ItensQueContam::Retomados)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM TBREMESSA_RETOMADA R WHERE R.Cod_remessa = I.Cod_remessa)");
    sql += QStringLiteral(" ORDER BY I.Cod_remessa DESC LIMIT 1");
    std::optional<RemessaQueLevou> r;
    conexao.ler(sql, valores, [&r](const Linha &l) { r = RemessaQueLevou{l.inteiro(0), l.texto(1), l.inteiro(2)}; });
    return r;
}

// The remittance whose marks the row takes: the one that carried the item
// the answer that marks it is paired with (a title's, the entry its 02 is
// paired with), else the latest that carried it (when a restore alone marks
// it, the latest the restore took back).
std::optional<RemessaQueLevou> remessaDoMarcado(Conexao &conexao, const QString &codCedente, const CandidatoRemessa &c,
                                                qint64 nosso, const MarcaAtencao &marca)
{
    // With no answer, only a restore can have marked the row, so the latest restored remittance is
    // taken.
    const bool respondido = !marca.resposta.trimmed().isEmpty();
    if (!respondido)
        return ultimaQueLevou(conexao, codCedente, c, nosso, ItensQueContam::Retomados);
    if (c.tipo == TipoCandidato::Titulo) {
        std::optional<RemessaQueLevou> r;
        // For a title, the remittance comes from the most recent answer with occurrence 2 that is
        // paired with an entry item. When there is none, the latest item of any kind is taken
        // below.
        conexao.ler(QStringLiteral("SELECT I.Cod_remessa, I.data_remessa, I.num_remessa FROM TBTITULO_RESPOSTA P"
                                   " CROSS JOIN TBREMESSA_ITEM I ON I.Cod_remessa = P.Remessa_par AND I.Tipo = P.Tipo_par"
                                   " AND I.Cod_item = P.Item_par WHERE P.Cod_cedente = ? AND P.Nosso_Numero = ?"
                                   " AND P.cod_ocorrencia = 2 AND P.Tipo_par = 'G' AND I.num_remessa > 0"
                                   " AND I.data_remessa <> '' ORDER BY P.Cod_resposta DESC LIMIT 1"),
                    {codCedente, nosso}, [&r](const Linha &l) {
                        r = RemessaQueLevou{l.inteiro(0), l.texto(1), l.inteiro(2)};
                    });
        if (r)
            return r;
    } else if (std::optional<RemessaQueLevou> r = ultimaQueLevou(conexao, codCedente, c, nosso, ItensQueContam::Pareados)) {
        return r;
    }
    // Reached for a title without such a paired answer, and for a request with no paired item.
    return ultimaQueLevou(conexao, codCedente, c, nosso, ItensQueContam::Todos);
}

} // namespace

// Works in two passes inside one transaction. The first rereads every row and sends to `recusados`
// those that changed, have no number or warning, or that no remittance explains. Those rows do not
// stop the others. The second pass writes each remaining row. A failed write throws before
// t.confirmar(), so the error's text says nothing was registered.
ResultadoBancoJaTem registrarQueOBancoTem(Conexao &conexao, const QString &codCedente, const QList<ListadoComAtencao> &linhas,
                                          const QList<ItemOcorrencia> &descricoes)
{
    struct Registro {
        const ListadoComAtencao *linha;
        MarcadoAgora agora;
        // None for a title the bank collected without registration that no
        // remittance carried: recorded as its answer shows it.
        std::optional<RemessaQueLevou> remessa;
    };
    ResultadoBancoJaTem r;
    // One stamp serves every write of this call.
    const QString carimbo = carimboAgora();
    Transacao t(conexao);
    QList<Registro> registros;
    for (const ListadoComAtencao &l : linhas) {
        const CandidatoRemessa &c = l.candidato;
        const std::optional<qint64> nosso = valorListado(c.nossoNumero);
        std::optional<MarcadoAgora> agora;
        // A row without a readable number or without a warning is never read, so it is refused
        // below.
        if (nosso && !c.atencao.isEmpty())
            agora = lerMarcado(conexao, codCedente, c, *nosso);
        // Both the stamp and the whole mark must match what the list showed; any difference
        // refuses the row.
        if (!agora || agora->carimbo != l.carimbo || agora->marca != c.marca) {
            r.recusados << NaoRegistrado{c, QStringLiteral("não está mais como a lista o mostra (foi enviado, alterado ou"
                                                           " excluído, ou o aviso de \"Atenção\" mudou)")};
            continue;
        }
        const std::optional<RemessaQueLevou> remessa = remessaDoMarcado(conexao, codCedente, c, *nosso, agora->marca);
        // A title collected without registration may have no carrying remittance and still be
        // recorded, from its answer alone.
        const bool cobradoSemRegistro = c.tipo == TipoCandidato::Titulo && agora->marca.semRegistro
                                        && respostaDePagamento(agora->marca.resposta);
        if (!remessa && !cobradoSemRegistro) {
            r.recusados << NaoRegistrado{c, QStringLiteral("nenhuma remessa o levou, e por nenhuma o banco pode tê-lo recebido")};
            continue;
        }
        registros << Registro{&l, *agora, remessa};
    }
    for (const Registro &g : std::as_const(registros)) {
        const CandidatoRemessa &c = g.linha->candidato;
        const auto falhou = [&c] {
            return Erro(dados::ErroComando,
                        QStringLiteral("%1 não pôde ser registrado como enviado: nada foi registrado.").arg(nomeDoCandidato(c)));
        };
        if (!g.remessa) {
            // As the bank's answer shows it: paid on its date (today's when
            // the answer came without one), by no remittance.
            const QString data = g.agora.marca.resposta.trimmed().section(u' ', 1, 1);
            const QString registro = data.isEmpty() ? Data::hoje().ddMmAaaa() : data;
            // Sets only data_registro and leaves numero_registro at 0. The row must still be
            // unsent and carry the listed stamp, or executarUm gives false and the whole call
            // throws.
            if (!conexao.executarUm(QStringLiteral("UPDATE TBTITULO SET data_registro = ?,"
                                                   " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                   " WHERE Cod_Titulo = ? AND +Cod_cedente = ?"
                                                   " AND COALESCE(numero_registro, 0) = 0 AND Ult_atualizacao = ?"),
                                    {registro, carimbo, c.chave, codCedente, g.linha->carimbo}))
                throw falhou();
            r.registrados << RegistradoComoEnviado{c, registro, 0, respostas::textoResposta(g.agora.marca.resposta, descricoes)};
            continue;
        }
        const RemessaQueLevou &remessa = *g.remessa;
        if (c.tipo == TipoCandidato::Titulo) {
            // The title takes the carrying remittance's date and number, under the same conditions
            // of unsent and unchanged stamp.
            if (!conexao.executarUm(QStringLiteral("UPDATE TBTITULO SET data_registro = ?, numero_registro = ?,"
                                                   " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                   " WHERE Cod_Titulo = ? AND +Cod_cedente = ?"
                                                   " AND COALESCE(numero_registro, 0) = 0 AND Ult_atualizacao = ?"),
                                    {remessa.data, remessa.numero, carimbo, c.chave, codCedente, g.linha->carimbo}))
                throw falhou();
            // The log row of a title sent, as the run writes it: the nosso
            // número without its leading zeros, stamped with its
            // remittance's day.
            bool numero = false;
            // Example: "00000080" is logged as "80". A value that is not a number is logged
            // trimmed as it stands.
            const qint64 valor = g.agora.nossoNumero.trimmed().toLongLong(&numero);
            // The log row takes a new key from proximoCodAlteracao. Its situation and remittance
            // dates are the remittance's day, and its stamp is that day at midnight.
            if (!conexao.executarUm(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                                   " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                                                   " data_remessa, num_remessa) VALUES (?, ?, ?, ?, 'G', ?, ?, ?, ?)"),
                                    {numeracao::proximoCodAlteracao(conexao), codCedente,
                                     numero ? QString::number(valor) : g.agora.nossoNumero.trimmed(),
                                     g.agora.ncNossoNumero.trimmed(), remessa.data, remessa.data + QStringLiteral(" 00:00:00"),
                                     remessa.data, remessa.numero}))
                throw falhou();
        } else if (!conexao.executarUm(
                       QStringLiteral("UPDATE TBALTERACAO_TITULO SET data_situacao = ?, data_remessa = ?,"
                                      " num_remessa = ?, ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?)"
                                      " WHERE cod_alteracao = ? AND cod_cedente = ?"
                                      " AND coalesce(num_remessa, 0) = 0 AND ult_atualizacao = ?"),
                       {remessa.data, remessa.data, remessa.numero, carimbo, c.chave, codCedente, g.linha->carimbo})) {
            throw falhou();
        }
        // Recorded with the remittance's date and number. A title recorded from its answer alone
        // was added above with number 0 and the answer's text.
        r.registrados << RegistradoComoEnviado{c, remessa.data, remessa.numero};
    }
    t.confirmar();
    return r;
}

// Pairs each rejected-occurrence code with its description, ordered by description (column 1).
QList<ItemOcorrencia> listarOcorrenciasRejeitadas(Conexao &conexao)
{
    QList<ItemOcorrencia> r;
    for (Registros rs = conexao.consultar(QStringLiteral(
             "SELECT descricao_ocorrencia_REJEITADA, cod_ocorrencia_rejeitada FROM TBOCORRENCIA_REJEITADA ORDER BY 1"));
         !rs.fim(); rs.proximo())
        r.append(
            {rs.inteiro(QStringLiteral("cod_ocorrencia_rejeitada")), rs.texto(QStringLiteral("descricao_ocorrencia_REJEITADA"))});
    return r;
}

} // namespace fx::remittance
