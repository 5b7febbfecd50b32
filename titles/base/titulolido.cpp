/*
 * Reads one stored title back by its code in up to three queries on the same connection. The first
 * returns its TBTITULO row, whose columns are copied by name into a TituloLido. The second returns
 * its message rows, of which the first per place is kept. The third returns its instruction rows
 * joined with their types. lerTitulo stops and returns nothing when the first query finds no row,
 * so the other two run only for a title that exists. pagador() and sacador() then regroup the
 * stored payer and drawer columns into PessoaTitulo values.
 */
#include "titles/base/titulolido.h"

#include "core/dados/conexao.h"

namespace fx::titles {
namespace {

// SELECT * so that lerTitulo can read every column by its name, whatever order the table keeps
// them in.
const QString ConsultaTitulo = QStringLiteral("SELECT * FROM TBTITULO WHERE Cod_Titulo = ?");
// Ordered by rowid, so that the first row met for a place is the one of the lowest rowid, and that
// is the one lerTitulo keeps.
const QString ConsultaMensagens = QStringLiteral(
    "SELECT Local_Impressao, Descr_mensagem FROM TBTITULO_MENSAGEM WHERE cod_titulo = ? ORDER BY rowid");
// The instruction rows with their type; the joins flattened, so that every
// column comes back under its bare name.
const QString ConsultaInstrucoes = QStringLiteral(
    "SELECT i.cod_texto_instrucao, i.Data, i.prazo, i.percentual, i.valor, p.tipo_instrucao"
    " FROM TBTITULO_INSTRUCAO i"
    " INNER JOIN TBTEXTOS_INSTRUCAO x ON i.cod_texto_instrucao = x.cod_texto_instrucao"
    " INNER JOIN TBTIPOS_INSTRUCAO p ON p.cod_tipo_instrucao = x.cod_tipo_instrucao"
    " WHERE i.Cod_Titulo = ? ORDER BY i.rowid");

// Reads a numeric column as an optional fixed-point value. NULL gives nothing, and so does a value
// QVariant cannot turn into a double. Any other value goes through a double into Decimal::deReal,
// so its precision is that of a double.
template <class Decimal>
std::optional<Decimal> decimal(const Registros &rs, const QString &coluna)
{
    const QVariant v = rs.valor(coluna);
    if (v.isNull())
        return std::nullopt;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? std::optional<Decimal>(Decimal::deReal(d)) : std::nullopt;
}

} // namespace

std::optional<TituloLido> lerTitulo(Conexao &conexao, qint64 codTitulo)
{
    Registros rs = conexao.consultar(ConsultaTitulo, {codTitulo});
    // No TBTITULO row under the code: nothing is returned and neither the message nor the
    // instruction query runs.
    if (rs.fim())
        return std::nullopt;
    // Short readers of the current title row by column name, text and integer, so that each field
    // below is one call.
    const auto t = [&rs](const char *coluna) { return rs.texto(QString::fromLatin1(coluna)); };
    const auto n = [&rs](const char *coluna) { return rs.inteiro(QString::fromLatin1(coluna)); };

    TituloLido r;
    r.codTitulo = n("Cod_Titulo");
    r.tipoVencimento = t("tipo_vencimento");
    r.tipoCobranca = t("Tipo_cobranca");
    r.respImpressao = t("resp_impressao");
    r.codCedente = t("Cod_cedente");
    r.nossoNumero = t("Nosso_Numero");
    r.ncNossoNumero = t("NC_Nosso_Numero");
    r.codBloqueto = n("Cod_Bloqueto");
    r.codCarteira = n("Cod_Carteira");
    r.numDocumento = n("Num_Documento");
    r.dataEmissao = t("Data_Emissao");
    r.seuNumero = t("Seu_Numero");
    r.valor = decimal<Dinheiro>(rs, QStringLiteral("Valor_Titulo"));
    r.dataVencimento = t("Data_Vencimento");
    r.aceite = t("Ind_Aceite");
    r.chaveCliente = t("Chave_Cliente");
    r.formaCobranca = t("Forma_Cobranca");
    r.tipoSacado = t("Tipo_Sacado");
    r.codSacado = t("Cod_Sacado");
    r.nomeSacado = t("Nome_Sacado");
    r.enderecoSacado = t("Endereco_Sacado");
    r.cepSacado = t("cep_sacado");
    r.cidadeSacado = t("Cidade_Sacado");
    r.ufSacado = t("UF_Sacado");
    r.tipoSacador = t("Tipo_Sacador");
    r.codSacador = t("Cod_Sacador");
    r.nomeSacador = t("Nome_Sacador");
    r.enderecoSacador = t("Endereco_Sacador");
    r.cepSacador = t("cep_sacador");
    r.cidadeSacador = t("Cidade_Sacador");
    r.ufSacador = t("UF_Sacador");
    r.indMsgFrente = t("Ind_Msg_frente");
    r.indMsgVerso = t("Ind_Msg_verso");
    r.indMsgCedente = t("Ind_Msg_Cedente");
    r.indImpressao = t("Ind_Impressao");
    r.indInstrucao = t("Ind_Instrucao");
    r.ultAtualizacao = t("Ult_atualizacao");
    r.numeroRegistro = n("numero_registro");

    // Each message row is sorted by its place, trimmed and uppercased. "F" goes to the front, "V"
    // to the back and "C" to the beneficiary; any other place is skipped. Once a place holds a
    // text, later rows of it are ignored. Example: two "f" rows keep only the one of the lower
    // rowid.
    for (Registros m = conexao.consultar(ConsultaMensagens, {codTitulo}); !m.fim(); m.proximo()) {
        const QString local = m.texto(QStringLiteral("Local_Impressao")).trimmed().toUpper();
        std::optional<QString> *destino = local == QLatin1String("F")   ? &r.mensagemFrente
                                          : local == QLatin1String("V") ? &r.mensagemVerso
                                          : local == QLatin1String("C") ? &r.mensagemCedente
                                                                        : nullptr;
        if (destino && !*destino)
            *destino = m.texto(QStringLiteral("Descr_mensagem"));
    }

    for (Registros i = conexao.consultar(ConsultaInstrucoes, {codTitulo}); !i.fim(); i.proximo()) {
        InstrucaoLida l;
        l.codigo = int(i.inteiro(QStringLiteral("cod_texto_instrucao")));
        l.data = i.texto(QStringLiteral("Data"));
        // A NULL term stays an empty text; any other is written as a whole number, e.g. a stored
        // 30 gives "30".
        const QVariant prazo = i.valor(QStringLiteral("prazo"));
        l.prazo = prazo.isNull() ? QString() : QString::number(prazo.toLongLong());
        // Rates and amounts go through decimal(), so a NULL stays nothing rather than zero.
        l.percentual = decimal<Percentual>(i, QStringLiteral("percentual"));
        l.valor = decimal<Dinheiro>(i, QStringLiteral("valor"));
        l.tipo = i.texto(QStringLiteral("tipo_instrucao"));
        r.instrucoes << l;
    }
    return r;
}

// The payer part of the row, copied field by field into the shape the screen's payer frame fills
// from; texts are passed on as read, untrimmed.
PessoaTitulo TituloLido::pagador() const
{
    PessoaTitulo p;
    p.tipo = tipoSacado;
    p.inscricao = codSacado;
    p.nome = nomeSacado;
    p.endereco = enderecoSacado;
    p.cep = cepSacado;
    p.cidade = cidadeSacado;
    p.uf = ufSacado;
    return p;
}

// The drawer part, copied the same way from the Sacador columns; it is built even when the title
// has no drawer, with every field empty.
PessoaTitulo TituloLido::sacador() const
{
    PessoaTitulo p;
    p.tipo = tipoSacador;
    p.inscricao = codSacador;
    p.nome = nomeSacador;
    p.endereco = enderecoSacador;
    p.cep = cepSacador;
    p.cidade = cidadeSacador;
    p.uf = ufSacador;
    return p;
}

} // namespace fx::titles
