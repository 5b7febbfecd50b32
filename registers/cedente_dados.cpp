/*
 * Builds and runs the SQL behind the beneficiary screens. Each statement binds the code through
 * chave(), so typed blanks never reach the key. Alteration and deletion go through
 * ConcorrenciaUltAtualizacao with a WHERE clause that repeats every loaded column, and nothing is
 * written unless the row still matches what the screen read. Each write runs inside a Transacao
 * and reaches confirmar only on its normal path. The comandos functions expose the statement texts
 * used by the loading, title check and writes.
 */
#include "registers/cedente_dados.h"

#include "core/dados/concorrencia.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"

namespace fx::registers::cedentes {

namespace comandos {

QString carregar()
{
    return QStringLiteral("SELECT Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao, endereco, "
                          "Cidade, Cep, UF, ult_atualizacao FROM TBCEDENTE WHERE Cod_cedente = ?");
}

// Bound to the trimmed code. It is used both by temTitulos() and by the check inside excluir().
QString temTitulos() { return QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_cedente = ?"); }

namespace {

// The beneficiary as loaded: the code finds the row; the columns loaded, as
// stored, tell it from another entered since under the same code; the
// stamp last.
const QString CondicaoCarregado = QStringLiteral(
    "WHERE Cod_cedente = ? AND Nome_cedente = ? AND Tipo_inscricao_cedente = ? AND cod_inscricao = ? AND endereco = ?"
    " AND Cidade = ? AND Cep = ? AND UF = ? AND ult_atualizacao = ?");

} // namespace

// The placeholders run in order: 8 SET values, then the 9 of CondicaoCarregado, 17 in all.
// alterar() builds its value list in that same order, the new values first and valoresCarregado()
// after them.
QString alterar()
{
    return QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = ?, Tipo_inscricao_cedente = ?, cod_inscricao = ?, "
                          "endereco = ?, Cidade = ?, Cep = ?, UF = ?, ult_atualizacao = ? ")
           + CondicaoCarregado;
}

QString excluir() { return QStringLiteral("DELETE FROM TBCEDENTE ") + CondicaoCarregado; }

} // namespace comandos

namespace {

// Also handed to ConcorrenciaUltAtualizacao alongside each guarded write, with the trimmed code
// bound.
const QString SqlExiste = QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = ?");

// Matches CondicaoCarregado column for column. Only the code is trimmed; the other columns go back
// exactly as carregar() read them, because they are compared with the stored values.
QVariantList valoresCarregado(const Cedente &c)
{
    return {chave(c.codigo), c.nome, c.tipo, c.inscricao, c.endereco, c.cidade, c.cep, c.uf, c.ultAtualizacao};
}

} // namespace

QString chave(const QString &codigo) { return codigo.trimmed(); }

bool existe(Conexao &conexao, const QString &codigo) { return conexao.existe(SqlExiste, {chave(codigo)}); }

bool algumCadastrado(Conexao &conexao) { return conexao.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE")); }

bool temTitulos(Conexao &conexao, const QString &codigo) { return conexao.existe(comandos::temTitulos(), {chave(codigo)}); }

// Columns are returned as stored, without trimming. The edition screen trims them when placing
// them in the masked fields, while m_carregado keeps them raw for the write conditions.
std::optional<Cedente> carregar(Conexao &conexao, const QString &codigo)
{
    Registros rs = conexao.consultar(comandos::carregar(), {chave(codigo)});
    if (rs.vazio())
        return std::nullopt;
    Cedente c;
    c.codigo = rs.texto(QStringLiteral("Cod_cedente"));
    c.nome = rs.texto(QStringLiteral("Nome_cedente"));
    c.tipo = rs.texto(QStringLiteral("Tipo_inscricao_cedente"));
    c.inscricao = rs.texto(QStringLiteral("cod_inscricao"));
    c.endereco = rs.texto(QStringLiteral("endereco"));
    c.cidade = rs.texto(QStringLiteral("Cidade"));
    c.cep = rs.texto(QStringLiteral("Cep"));
    c.uf = rs.texto(QStringLiteral("UF"));
    c.ultAtualizacao = rs.texto(QStringLiteral("ult_atualizacao"));
    return c;
}

// Guarda_ultimo_nosso_numero starts at 0 and the stamp comes from carimboRegistro(), not from the
// caller's Cedente. The code is stored trimmed.
void incluir(Conexao &conexao, const Cedente &c)
{
    Transacao t(conexao);
    if (!conexao.executarUm(
            QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao, "
                           "endereco, Cidade, Cep, UF, Guarda_ultimo_nosso_numero, ult_atualizacao) "
                           "VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, ?)"),
            {chave(c.codigo), c.nome, c.tipo, c.inscricao, c.endereco, c.cidade, c.cep, c.uf, carimboRegistro()}))
        throw Erro(dados::NadaGravado, QStringLiteral("Nenhuma linha foi incluída."));
    // Reached only after the insert reported a written row; the throw above leaves before the
    // commit.
    t.confirmar();
}

// The new stamp is derived from the loaded one by carimboSeguinte. A row that is gone or changed
// is reported through e.resultado and is not raised.
Resultado alterar(Conexao &conexao, const Cedente &carregado, const Cedente &novo)
{
    Transacao t(conexao);
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(conexao, comandos::alterar(),
                                                            QVariantList{novo.nome, novo.tipo, novo.inscricao, novo.endereco,
                                                                         novo.cidade, novo.cep, novo.uf,
                                                                         carimboSeguinte(carregado.ultAtualizacao)}
                                                                + valoresCarregado(carregado),
                                                            SqlExiste, {chave(carregado.codigo)});
    // The commit runs on every normal return, including when the guarded UPDATE matched no row and
    // nothing was written.
    t.confirmar();
    return resultadoConcorrencia<Resultado>(e.resultado);
}

Resultado excluir(Conexao &conexao, const Cedente &carregado)
{
    // The key is trimmed once and bound to both the title check and the probe.
    const QString k = chave(carregado.codigo);
    Transacao t(conexao);
    // Checked inside the deletion's transaction: no title can be added
    // between the check and the deletion.
    if (conexao.existe(comandos::temTitulos(), {k}))
        return Resultado::TemTitulos;
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(conexao, comandos::excluir(), valoresCarregado(carregado), SqlExiste,
                                                            {k});
    t.confirmar();
    // Mapped through resultadoConcorrencia. TemTitulos can come only from the early return above,
    // which skips the commit.
    return resultadoConcorrencia<Resultado>(e.resultado);
}

// The filter is upper-cased but not trimmed: "ab " is matched as "AB " followed by anything, while
// a filter of blanks only adds no WHERE and lists every row. The ESCAPE clause pairs with the
// escaping done in sql::likeComecaCom.
Registros listar(Conexao &conexao, const QString &inicioNome)
{
    QString sql = QStringLiteral("SELECT Cod_cedente, Nome_cedente, Tipo_inscricao_cedente, cod_inscricao, endereco, "
                                 "Cidade, Cep, UF, Guarda_ultimo_nosso_numero FROM TBCEDENTE ");
    QVariantList valores;
    if (!inicioNome.trimmed().isEmpty()) {
        sql += QStringLiteral("WHERE ucase(Nome_cedente) LIKE ? ESCAPE '\\' ");
        valores << sql::likeComecaCom(sql::ucase(inicioNome));
    }
    // Orders by the first three selected columns: code, then name, then inscription type.
    sql += QStringLiteral("ORDER BY 1, 2, 3");
    return conexao.consultar(sql, valores);
}

} // namespace fx::registers::cedentes
