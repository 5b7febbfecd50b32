#include "core/procedimentos/titulos.h"

#include "core/dados/conexao.h"
#include "core/dados/sqltexto.h"
#include "core/valores/datas.h"

#include <vector>

namespace fx {

namespace {

// A key the old statements wrote unquoted: a whole number or a refusal, as
// the database would have refused the statement.
qint64 chave(const QString &texto, const QString &nome)
{
    const std::optional<qint64> n = inteiroSql(texto);
    if (!n)
        throw Erro(dados::ErroComando, QStringLiteral("Código inválido para %1: \"%2\".").arg(nome, texto));
    return *n;
}

std::vector<qint64> chaves(Registros rs)
{
    std::vector<qint64> r;
    for (; !rs.fim(); rs.proximo())
        r.push_back(rs.inteiro(QStringLiteral("chave")));
    return r;
}

} // namespace

EscritaConcorrente escreverTituloCarregado(Conexao &conexao, const QString &comando, const QVariantList &valores,
                                           const TituloCarregado &titulo)
{
    // The stamp last, as the check wants it; the existence asks for the key
    // alone, so that another title under it is a refusal, not a title gone.
    return ConcorrenciaUltAtualizacao(
        conexao,
        comando
            + QStringLiteral(" WHERE Cod_Titulo = ? AND Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = CAST(? AS INTEGER)"
                             " AND numero_registro = 0 AND ult_atualizacao = ?"),
        valores + QVariantList{titulo.codTitulo, titulo.codCedente, titulo.nossoNumero, titulo.ultAtualizacao},
        QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = ?"), {titulo.codTitulo});
}

bool tituloComoCarregado(Conexao &conexao, const TituloCarregado &titulo, const QString &tabela)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM %1 WHERE Cod_Titulo = ? AND Cod_cedente = ?"
                                         " AND CAST(Nosso_Numero AS INTEGER) = CAST(? AS INTEGER) AND ult_atualizacao = ?")
                              .arg(tabela),
                          {titulo.codTitulo, titulo.codCedente, titulo.nossoNumero, titulo.ultAtualizacao});
}

bool BprAtualizaUltimoNossoNumero(Conexao &conexao, const QString &codCedente, const QString &nossoNumero)
{
    // The row is counted whether the number moves or stays, so 0 rows means
    // only that the beneficiary does not exist. Both sides compare by value
    // ('0' after the inclusion, NULL or '' before the first title), each
    // CASE with the stored number as it was before the statement. A number
    // that moves changes the row, which then gets the stamp that follows its
    // own; one that stays leaves the row, its stamp included, as it was.
    const QString avanca = QStringLiteral("CAST(? AS INTEGER) > CAST(coalesce(Guarda_ultimo_nosso_numero, '') AS INTEGER)");
    return conexao.executarUm(
        QStringLiteral(
            "UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = CASE WHEN %1 THEN ? ELSE Guarda_ultimo_nosso_numero END,"
            " ult_atualizacao = CASE WHEN %1 THEN carimbo_seguinte(ult_atualizacao, ?) ELSE ult_atualizacao END"
            " WHERE Cod_cedente = ?")
            .arg(avanca),
        {nossoNumero, nossoNumero, nossoNumero, carimboAgora(), codCedente});
}

bool BprIncluiCampoAlterado(Conexao &conexao, const QString &codAlteracao, const QString &codCampo, const QString &conteudo)
{
    return conexao.executarUm(
        QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo, ult_atualizacao)"
                       " VALUES (?, ?, ?, ?)"),
        {valorNumeroSql(codAlteracao), valorNumeroSql(codCampo), conteudo, carimboAgora()});
}

QString mensagemErroIncluirCampo(const QString &codCampo) { return QStringLiteral("Erro ao incluir campo ") + codCampo; }

qint64 BprExcluiCamposAlterados(Conexao &conexao, const QString &codAlteracao)
{
    return conexao.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS WHERE cod_alteracao = ?"),
                            {chave(codAlteracao, QStringLiteral("a alteração"))});
}

qint64 BprExcluiInstrucoesTitulo(Conexao &conexao, const QString &codTitulo)
{
    return conexao.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE cod_titulo = ?"),
                            {chave(codTitulo, QStringLiteral("o título"))});
}

qint64 BprExcluiMensagensTitulo(Conexao &conexao, const QString &codTitulo)
{
    return conexao.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM WHERE cod_titulo = ?"),
                            {chave(codTitulo, QStringLiteral("o título"))});
}

bool BprExcluiTituloCompleto(Conexao &conexao, const QString &codCedente, const QString &nossoNumero)
{
    const std::optional<qint64> numero = inteiroSql(nossoNumero);
    if (!numero)
        return false;
    // Any failure below leaves the guard unconfirmed: everything is undone
    // (or the caller's transaction condemned) and the error goes on up.
    Transacao t(conexao);
    const std::vector<qint64> titulos = chaves(
        conexao.consultar(QStringLiteral("SELECT Cod_Titulo AS chave FROM TBTITULO"
                                         " WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ? ORDER BY Cod_Titulo"),
                          {codCedente, *numero}));
    if (titulos.empty()) {
        t.confirmar(); // nothing was changed; a caller's transaction goes on unharmed
        return false;
    }
    for (const qint64 cod : titulos) {
        BprExcluiInstrucoesTitulo(conexao, QString::number(cod));
        BprExcluiMensagensTitulo(conexao, QString::number(cod));
        if (!conexao.executarUm(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}))
            throw Erro(dados::NadaGravado, QStringLiteral("O título %1 não foi excluído.").arg(cod));
    }
    // Requests name their title by beneficiary and nosso número only;
    // the log rows of sent titles carry the number without leading zeros.
    const std::vector<qint64> pedidos = chaves(
        conexao.consultar(QStringLiteral("SELECT cod_alteracao AS chave FROM TBALTERACAO_TITULO"
                                         " WHERE cod_cedente = ? AND CAST(nosso_numero AS INTEGER) = ? ORDER BY cod_alteracao"),
                          {codCedente, *numero}));
    for (const qint64 cod : pedidos) {
        BprExcluiCamposAlterados(conexao, QString::number(cod));
        if (!conexao.executarUm(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {cod}))
            throw Erro(dados::NadaGravado, QStringLiteral("O pedido de alteração %1 não foi excluído.").arg(cod));
    }
    t.confirmar();
    return true;
}

} // namespace fx
