/*
 * Builds the title screens' lists from the code tables and looks payers up in TBSACADO. The
 * carteira and document rule texts a bloqueto stores are parsed by lerRegra into a RegraLista;
 * condicaoRegra turns that into SQL text with placeholders and appends the matching values.
 * listarCarteiras and listarDocumentos splice that text into their query and bind the values in
 * placeholder order. The beneficiary item text is formatted and parsed back by a matching pair of
 * functions, and the payer look-up builds its condition from registers::sacados::condicaoChave and
 * binds the inscription through chave15.
 */
#include "titles/base/tabelastitulo.h"

#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "registers/sacado_dados.h"

namespace fx::titles {

namespace {

// A two-character code of a rule: its whole number, or nothing when the
// characters are blank or not digits (such a code names nothing).
std::optional<qint64> codigoDaRegra(const QString &regra, int inicio)
{
    // Takes two characters from inicio. With inicio 1, "S07" gives "07", which reads as 7. " 7"
    // trims to "7". A rule shorter than that gives fewer characters or none.
    const QString parte = regra.mid(inicio, 2).trimmed();
    if (parte.isEmpty())
        return std::nullopt;
    // The character check turns away a sign or letter, such as "-1" or "7A", which then names no
    // row.
    for (const QChar c : parte)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return parte.toLongLong();
}

RegraLista lerRegra(const QString &regra, bool aceitaDois)
{
    RegraLista r;
    // Upper-cased, so "s07" acts like "S07". An empty rule or an unknown letter falls through to
    // Livre.
    const QString letra = regra.left(1).toUpper();
    if (letra == u"S" || letra == u"N") {
        // A rule without a code restricts nothing. A code that is not a
        // number (the old statement broke on it) names no row: an "S" rule
        // then admits nothing, an "N" rule excludes nothing.
        if (regra.mid(1, 2).trimmed().isEmpty())
            return r;
        const std::optional<qint64> codigo = codigoDaRegra(regra, 1);
        // An "S" whose code is not a number stays Somente with no code, which condicaoRegra turns
        // into "0" (no rows). An "N" in the same case stays Livre.
        if (letra == u"S") {
            r.tipo = RegraLista::Tipo::Somente;
            if (codigo)
                r.codigos << *codigo;
        } else if (codigo) {
            r.tipo = RegraLista::Tipo::Exceto;
            r.codigos << *codigo;
        }
    } else if (letra == u"X" && aceitaDois) {
        r.tipo = RegraLista::Tipo::Dois;
        for (const int inicio : {1, 3})
            if (const std::optional<qint64> codigo = codigoDaRegra(regra, inicio))
                r.codigos << *codigo;
    }
    return r;
}

// The condition of a rule on the key column, with its values.
QString condicaoRegra(const RegraLista &regra, const QString &coluna, QVariantList &valores)
{
    // Returns the condition text and appends its values to `valores` in placeholder order. The
    // caller must append its own values after these. Livre returns an empty text, which tells the
    // caller to leave the condition out.
    switch (regra.tipo) {
    case RegraLista::Tipo::Livre:
        return {};
    case RegraLista::Tipo::Somente:
        if (regra.codigos.isEmpty())
            return QStringLiteral("0"); // a code that is no number: no row
        valores << regra.codigos.first();
        return coluna + QStringLiteral(" = ?");
    case RegraLista::Tipo::Exceto:
        // An Exceto rule always carries one code, because lerRegra sets that type only when the
        // code was read.
        valores << regra.codigos.first();
        return coluna + QStringLiteral(" <> ?");
    // For example, codes [1, 4] give "Numero_Documento IN (?, ?)" and append 1, then 4.
    case RegraLista::Tipo::Dois: {
        if (regra.codigos.isEmpty())
            return QStringLiteral("0");
        QString marcas;
        for (const qint64 c : regra.codigos) {
            valores << c;
            marcas += marcas.isEmpty() ? QStringLiteral("?") : QStringLiteral(", ?");
        }
        return coluna + QStringLiteral(" IN (") + marcas + QStringLiteral(")");
    }
    }
    return {};
}

// Pads to at least two digits: 5 gives "05", while 123 stays "123".
QString doisDigitos(qint64 n) { return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')); }

} // namespace

// --- beneficiaries ---------------------------------------------------------------------

QString textoItemCedente(const QString &codigo, const QString &nome)
{
    // For example, code "0001123456701" with name "NOME" gives "0001-1234567-01 - NOME". A shorter
    // code yields shorter or empty pieces.
    return codigo.mid(0, 4) + u'-' + codigo.mid(4, 7) + u'-' + codigo.mid(11, 2) + QStringLiteral(" - ") + nome;
}

QString codigoDoItemCedente(const QString &texto)
{
    // The reverse of textoItemCedente: "0001-1234567-01 - NOME" keeps "0001-1234567-01" and drops
    // the dashes to give the 13-digit code.
    QString r = texto.left(15);
    return r.remove(u'-');
}

QList<ItemCedente> listarCedentes(Conexao &conexao)
{
    QList<ItemCedente> r;
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT Cod_cedente, Nome_cedente FROM TBCEDENTE ORDER BY Cod_cedente, Nome_cedente"));
         !rs.fim(); rs.proximo()) {
        ItemCedente i;
        i.codigo = rs.texto(QStringLiteral("Cod_cedente"));
        i.nome = rs.texto(QStringLiteral("Nome_cedente"));
        i.texto = textoItemCedente(i.codigo, i.nome);
        r << i;
    }
    return r;
}

// --- code tables ------------------------------------------------------------------------

RegraLista regraCarteira(const QString &regra) { return lerRegra(regra, false); }

RegraLista regraDocumento(const QString &regra) { return lerRegra(regra, true); }

QString RegistroCarteira::especie() const { return QStringLiteral("%1").arg(codEspecie, 4, 10, QLatin1Char('0')); }

bool RegistroDocumento::comSacador() const { return QString::number(numeroDocumento).startsWith(u'5'); }

QList<RegistroBloqueto> listarBloquetos(Conexao &conexao, const QString &tipoCobranca, const QString &respImpressao)
{
    // The codes are stored upper case; the letters handed in are compared
    // upper-cased as well, as the old database compared text.
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT DISTINCT Cod_bloqueto, descricao_bloqueto, Cod_carteira, cod_documento,"
                       " ind_msg_frente, ind_msg_verso, ind_msg_cedente, complemento FROM TBBLOQUETO"
                       " WHERE (ucase(Tipo_cobranca) = ? OR ucase(Tipo_cobranca) = 'T')"
                       " AND ucase(responsavel_impressao) = ?"
                       " ORDER BY Cod_bloqueto"),
        {sql::ucase(tipoCobranca), sql::ucase(respImpressao)});
    QList<RegistroBloqueto> r;
    for (; !rs.fim(); rs.proximo()) {
        RegistroBloqueto b;
        // The item text pairs the description with its complemento: "DESCRICAO (01)" for
        // complemento 1.
        b.codBloqueto = rs.inteiro(QStringLiteral("Cod_bloqueto"));
        b.codCarteira = rs.texto(QStringLiteral("Cod_carteira"));
        b.codDocumento = rs.texto(QStringLiteral("cod_documento"));
        b.indMsgFrente = rs.texto(QStringLiteral("ind_msg_frente"));
        b.indMsgVerso = rs.texto(QStringLiteral("ind_msg_verso"));
        b.indMsgCedente = rs.texto(QStringLiteral("ind_msg_cedente"));
        b.texto = rs.texto(QStringLiteral("descricao_bloqueto")) + QStringLiteral(" (")
                  + doisDigitos(rs.inteiro(QStringLiteral("complemento"))) + u')';
        r << b;
    }
    return r;
}

QList<RegistroCarteira> listarCarteiras(Conexao &conexao, const QString &regra, const QString &tipoCobranca)
{
    QVariantList valores;
    QString sql = QStringLiteral("SELECT DISTINCT cod_carteira, cod_especie, NC_especie, Descricao_especie,"
                                 " Prazo_Registro, cod_remessa FROM TBCARTEIRA WHERE ");
    // The fixed WHERE always ends with the modality test, so a rule condition goes in front joined
    // by " AND ". The rule's values come first and the modality follows, matching the order of the
    // placeholders.
    const QString condicao = condicaoRegra(regraCarteira(regra), QStringLiteral("cod_carteira"), valores);
    if (!condicao.isEmpty())
        sql += condicao + QStringLiteral(" AND ");
    sql += QStringLiteral("ucase(Tipo_cobranca) = ? ORDER BY cod_carteira");
    valores << sql::ucase(tipoCobranca);
    QList<RegistroCarteira> r;
    for (Registros rs = conexao.consultar(sql, valores); !rs.fim(); rs.proximo()) {
        RegistroCarteira c;
        c.codCarteira = rs.inteiro(QStringLiteral("cod_carteira"));
        c.codEspecie = rs.inteiro(QStringLiteral("cod_especie"));
        c.ncEspecie = rs.inteiro(QStringLiteral("NC_especie"));
        // A NULL deadline leaves prazoRegistro empty, so no due date is held against it.
        if (!rs.nulo(QStringLiteral("Prazo_Registro")))
            c.prazoRegistro = rs.inteiro(QStringLiteral("Prazo_Registro"));
        c.codRemessa = rs.texto(QStringLiteral("cod_remessa"));
        // For example, species 8050 and NC 11 give "8050.11 - " and then the description.
        c.texto = c.especie() + u'.' + doisDigitos(c.ncEspecie) + QStringLiteral(" - ")
                  + rs.texto(QStringLiteral("Descricao_especie"));
        r << c;
    }
    return r;
}

QList<RegistroDocumento> listarDocumentos(Conexao &conexao, const QString &regra)
{
    QVariantList valores;
    QString sql = QStringLiteral("SELECT DISTINCT Numero_Documento, descricao_documento, abreviatura_documento,"
                                 " Ind_exige_sacador FROM TBDOCUMENTO");
    const QString condicao = condicaoRegra(regraDocumento(regra), QStringLiteral("Numero_Documento"), valores);
    // WHERE is added only when the rule restricts; otherwise every document is listed.
    if (!condicao.isEmpty())
        sql += QStringLiteral(" WHERE ") + condicao;
    sql += QStringLiteral(" ORDER BY Numero_Documento");
    QList<RegistroDocumento> r;
    for (Registros rs = conexao.consultar(sql, valores); !rs.fim(); rs.proximo()) {
        RegistroDocumento d;
        d.numeroDocumento = rs.inteiro(QStringLiteral("Numero_Documento"));
        d.indExigeSacador = rs.texto(QStringLiteral("Ind_exige_sacador"));
        d.texto = rs.texto(QStringLiteral("abreviatura_documento")) + QStringLiteral(" - ")
                  + rs.texto(QStringLiteral("descricao_documento"));
        r << d;
    }
    return r;
}

// --- payer register ----------------------------------------------------------------------

bool inscricaoCompleta(const QString &inscricao, const QString &tipo)
{
    // A blank inscription is never complete, even for type "O".
    if (inscricao.trimmed().isEmpty())
        return false;
    const QString t = tipo.trimmed().toUpper();
    // Counts characters, not digits, so any 14-character text counts for "J". An unknown type
    // gives false.
    if (t == registers::sacados::LetraCnpj)
        return inscricao.size() == 14;
    if (t == registers::sacados::LetraCpf)
        return inscricao.size() == 11;
    return t == registers::sacados::LetraOutros;
}

std::optional<SacadoCadastrado> pesquisarSacado(Conexao &conexao, const QString &inscricao, const QString &tipo)
{
    // Both sides of the key are the inscription read as a 15-digit number
    // (a text of digits padded with zeros, anything else as it is): the
    // same expression as the register's unique index.
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Nome_sacado, Endereco_sacado, Cep_sacado, Cidade_sacado, UF_sacado FROM TBSACADO"
                       " WHERE ")
            + registers::sacados::condicaoChave() + QStringLiteral(" LIMIT 1"),
        {registers::sacados::chave15(inscricao), tipo.trimmed().toUpper()});
    // No row means no such payer. LIMIT 1 means that only the first match is read.
    if (rs.vazio())
        return std::nullopt;
    SacadoCadastrado s;
    s.nome = rs.texto(QStringLiteral("Nome_sacado"));
    s.endereco = rs.texto(QStringLiteral("Endereco_sacado"));
    s.cep = rs.texto(QStringLiteral("Cep_sacado"));
    s.cidade = rs.texto(QStringLiteral("Cidade_sacado"));
    s.uf = rs.texto(QStringLiteral("UF_sacado"));
    return s;
}

// True as soon as one row exists; the query reads nothing else.
bool existeSacadoCadastrado(Conexao &conexao) { return conexao.existe(QStringLiteral("SELECT 1 FROM TBSACADO LIMIT 1")); }

QString tipoCadastroSacador(const QString &tipoSacador)
{
    // Anything but "J" maps to "F", including "O", a blank type or an unknown one.
    return tipoSacador.trimmed().toUpper() == registers::sacados::LetraCnpj ? registers::sacados::LetraCnpj
                                                                            : registers::sacados::LetraCpf;
}

} // namespace fx::titles
