#include "core/procedimentos/validacoes.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"

namespace fx {

QStringList tiposPortadoraAceitos(QStringView tipos)
{
    QStringList aceitos;
    const qsizetype n = std::min<qsizetype>(tipos.size(), 3);
    for (qsizetype i = 0; i < n; ++i)
        if (tipos[i] != u' ')
            aceitos << QString(tipos[i]);
    // Any third type also opens the correspondent banks' ranges.
    if (n == 3 && tipos[2] != u' ')
        aceitos << QStringLiteral("C") << QStringLiteral("R");
    return aceitos;
}

qint64 contaFaixasCepAtendidas(Conexao &conexao, const QString &cep, QStringView tipos)
{
    const QStringList aceitos = tiposPortadoraAceitos(tipos);
    if (aceitos.isEmpty())
        return 0;
    QStringList marcas;
    QVariantList valores{cep};
    for (const QString &t : aceitos) {
        marcas << QStringLiteral("?");
        valores << t;
    }
    // The CEP is bound as text and the range columns are text, so BETWEEN
    // compares digit by digit, as the ranges are written.
    const QString sql = QStringLiteral("SELECT count(*) AS Qtde FROM TBCEP_PORTADORA"
                                       " WHERE ? BETWEEN Cod_Cep_Inicial AND Cod_Cep_Final"
                                       " AND Tipo_Portadora IN (%1)")
                            .arg(marcas.join(QStringLiteral(", ")));
    return conexao.valorUnico(sql, valores).toLongLong();
}

qint64 contaFaixasCepAtendidas(Conexao &conexao, const QString &cep)
{
    return contaFaixasCepAtendidas(conexao, cep, gsTiposPortadora);
}

LocalidadeCep separarLocalidade(const QString &localidade, const QString &codBanco)
{
    LocalidadeCep r;
    r.codBanco = codBanco;
    r.uf = localidade.mid(18, 2).trimmed().toUpper();
    // The bank's own ranges carry a 4-character prefix before the city.
    const bool proprio = codBanco.trimmed() == CodigoBancoProprio;
    r.cidade = (proprio ? localidade.mid(4, 14) : localidade.left(18)).trimmed().toUpper();
    return r;
}

std::optional<LocalidadeCep> localidadeDoCep(Conexao &conexao, const QString &cep)
{
    // "The first range" is the first imported: rowid keeps the file's order.
    Registros rs = conexao.consultar(QStringLiteral("SELECT Localidade, Cod_Banco FROM TBCEP_PORTADORA"
                                                    " WHERE ? BETWEEN Cod_Cep_Inicial AND Cod_Cep_Final"
                                                    " ORDER BY rowid LIMIT 1"),
                                     {cep});
    if (rs.vazio())
        return std::nullopt;
    return separarLocalidade(rs.texto(QStringLiteral("Localidade")), rs.texto(QStringLiteral("Cod_Banco")));
}

bool agenciaCedenteCadastrada(Conexao &conexao, const QString &agencia)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBAgencia WHERE Cod_Banco = ? AND Cod_Agencia = ? LIMIT 1"),
                          {CodigoBancoProprio, agencia});
}

} // namespace fx
