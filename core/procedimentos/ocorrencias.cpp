#include "core/procedimentos/ocorrencias.h"

#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/dados/sqltexto.h"
#include "core/procedimentos/respostasbanco.h"

#include <QStringList>

namespace fx {

namespace {

// The occurrences whose motives are listed after the description.
bool temMotivos(qint64 codigo) { return codigo == 3 || codigo == 16 || codigo == 18; }

// A code the old statements wrote unquoted.
qint64 codigoOuErro(const QString &texto, const QString &tabela)
{
    const std::optional<qint64> n = inteiroSql(texto);
    if (!n)
        throw Erro(dados::ErroComando, QStringLiteral("Código \"%1\" inválido para a consulta de %2.").arg(texto, tabela));
    return *n;
}

// How the lists begin the words of a title the bank collected without
// registration and was paid for.
const QString CobradoSemRegistro = QStringLiteral("O banco já cobrou este título");

// The codes of codigosOcorrenciaPagamento, as a statement lists them.
QString listaDePagamentos()
{
    QStringList pagamentos;
    for (const int c : codigosOcorrenciaPagamento())
        pagamentos << QString::number(c);
    return pagamentos.join(QStringLiteral(", "));
}

// The condition of a title of carteira 12 or 13 held as not sent.
QString sqlSemRegistroNaoEnviado(const QString &t)
{
    return QStringLiteral("%1.Cod_Carteira IN (%2, %3) AND COALESCE(%1.numero_registro, 0) = 0")
        .arg(t)
        .arg(CarteiraSemRegistroCcb)
        .arg(CarteiraSemRegistroCsb);
}

// The title's answers of payment, by the index of the beneficiary and the
// value of the nosso número (the answers keep no other key of the title).
QString sqlPagamentosDoTitulo(const QString &t)
{
    return QStringLiteral("FROM TBTITULO_RESPOSTA P WHERE P.Cod_cedente = %1.Cod_cedente"
                          " AND P.Nosso_Numero = CAST(%1.Nosso_Numero AS INTEGER) AND P.cod_ocorrencia IN (%2)")
        .arg(t, listaDePagamentos());
}

} // namespace

QString sqlCobradoSemRegistro(const QString &t)
{
    return QStringLiteral("(%1.Cod_Carteira IN (%2, %3) AND COALESCE(%1.numero_registro, 0) = 0"
                          " AND COALESCE(%1.data_registro, '') <> '')")
        .arg(t)
        .arg(CarteiraSemRegistroCcb)
        .arg(CarteiraSemRegistroCsb);
}

const QList<int> &codigosOcorrenciaPagamento()
{
    static const QList<int> codigos{6, 7, 15, 17};
    return codigos;
}

QString sqlPagoSemRegistro(const QString &t)
{
    return QStringLiteral("(%1 AND (COALESCE(%2.data_registro, '') <> '' OR %2.cod_ocorrencia IN (%3)"
                          " OR EXISTS (SELECT 1 %4)))")
        .arg(sqlSemRegistroNaoEnviado(t), t, listaDePagamentos(), sqlPagamentosDoTitulo(t));
}

QString sqlRespostaDoNaoEnviado(const QString &t)
{
    // The payment's date compares as yyyymmdd; an undated one comes last.
    const QString resposta = respostas::sqlRespostaDoTitulo(t);
    return QStringLiteral("CASE WHEN %1 THEN COALESCE((SELECT CASE WHEN P.cod_ocorrencia BETWEEN 0 AND 9 THEN '0' ELSE '' END"
                          " || P.cod_ocorrencia || ' ' || P.data_ocorrencia %2 ORDER BY %4 DESC, P.Cod_resposta DESC"
                          " LIMIT 1), %3) ELSE %3 END")
        .arg(sqlSemRegistroNaoEnviado(t), sqlPagamentosDoTitulo(t), resposta,
             sql::anoMesDia(QStringLiteral("P.data_ocorrencia")));
}

QString textoCobradoSemRegistro(const QString &textoResposta)
{
    return textoResposta.trimmed().isEmpty() ? CobradoSemRegistro : CobradoSemRegistro + QStringLiteral(": ") + textoResposta;
}

bool textoDeCobradoSemRegistro(const QString &texto) { return texto.startsWith(CobradoSemRegistro); }

QString BprDescricaoOcorrencia(Conexao &conexao, const QString &codigo, const QString &motivos, QString *falha)
{
    if (falha)
        falha->clear();
    QString texto;
    if (codigo.trimmed().isEmpty())
        return texto;
    try {
        const qint64 cod = codigoOuErro(codigo, QStringLiteral("ocorrências"));
        Registros rs = conexao.consultar(QStringLiteral("SELECT descricao_ocorrencia FROM TBOCORRENCIA WHERE cod_ocorrencia = ?"),
                                         {cod});
        if (rs.vazio())
            return texto;
        texto = rs.texto(QStringLiteral("descricao_ocorrencia"));

        const QString motivosAparados = motivos.trimmed();
        if (!temMotivos(cod) || motivosAparados.isEmpty() || !ehNumeroSql(motivosAparados))
            return texto;
        texto += motivosAparados.size() > 2 ? QStringLiteral(" - Motivos:") : QStringLiteral(" - Motivo:");
        // Up to five motives of 2 characters each, read where the return
        // file put them (a blank slot is one the bank left empty).
        for (qsizetype posicao = 0; posicao < 10; posicao += 2) {
            const QString peca = motivos.mid(posicao, 2);
            if (peca.trimmed().isEmpty())
                continue;
            Registros motivo = conexao.consultar(
                QStringLiteral("SELECT descricao_ocorrencia_REJEITADA FROM TBOCORRENCIA_REJEITADA"
                               " WHERE cod_ocorrencia_rejeitada = ?"),
                {codigoOuErro(peca, QStringLiteral("motivos de rejeição"))});
            if (!motivo.vazio())
                texto += QStringLiteral(" - ") + motivo.texto(QStringLiteral("descricao_ocorrencia_REJEITADA"));
        }
    } catch (const Erro &e) {
        // The callers that ask for it tell it in a box.
        if (falha)
            *falha = dados::textoParaCaixa(e);
    }
    return texto;
}

const QList<int> &codigosOcorrenciaDesfaziveis()
{
    static const QList<int> codigos{0, 3};
    return codigos;
}

bool ocorrenciaProtegida(qint64 codigo)
{
    return !(codigo >= 0 && codigo <= 99 && codigosOcorrenciaDesfaziveis().contains(int(codigo)));
}

QList<ItemOcorrencia> listarOcorrencias(Conexao &conexao)
{
    QList<ItemOcorrencia> r;
    for (Registros rs =
             conexao.consultar(QStringLiteral("SELECT descricao_ocorrencia, cod_ocorrencia FROM TBOCORRENCIA ORDER BY 1"));
         !rs.fim(); rs.proximo())
        r.append({rs.inteiro(QStringLiteral("cod_ocorrencia")), rs.texto(QStringLiteral("descricao_ocorrencia"))});
    return r;
}

} // namespace fx
