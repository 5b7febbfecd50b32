/*
 * Reads and writes the payer groups in TBGRUPO_SACADO and the link of each payer in TBSACADO to a
 * group. Every write runs inside a Transacao that commits only at t.confirmar(). Returning earlier
 * leaves the guard to roll back, as the comment in vincular states. Renames, deletions and link
 * saves match the group by its code, name and stamp as loaded, so a row changed elsewhere is left
 * alone. For renames and deletions, ConcorrenciaUltAtualizacao also gets ExisteGrupo with the
 * code, and its outcome is mapped to Resultado.
 */
#include "registers/grupo_dados.h"

#include "core/dados/concorrencia.h"
#include "core/procedimentos/numeracao.h"
#include "registers/sacado_dados.h"

namespace fx::registers::grupos {
namespace {

// The condition is spliced into the SQL text, while its values are bound separately. Both callers
// pass constant conditions. Payers come ordered by name.
QList<SacadoGrupo> lerSacados(Conexao &conexao, const QString &condicao, const QVariantList &valores)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Nome_sacado, Cod_inscricao_sacado, Tipo_inscricao_sacado FROM TBSACADO WHERE ") + condicao
            + QStringLiteral(" ORDER BY Nome_sacado"),
        valores);
    QList<SacadoGrupo> r;
    r.reserve(int(rs.quantidade()));
    for (; !rs.fim(); rs.proximo())
        r.append({rs.texto(QStringLiteral("Nome_sacado")), rs.texto(QStringLiteral("Cod_inscricao_sacado")),
                  rs.texto(QStringLiteral("Tipo_inscricao_sacado"))});
    return r;
}

} // namespace

// Ties on the name are ordered by code, so the order is stable.
QList<Grupo> listar(Conexao &conexao)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT cod_grupo_sacado, nome_grupo_sacado, ult_atualizacao FROM TBGRUPO_SACADO "
                       "ORDER BY nome_grupo_sacado, cod_grupo_sacado"));
    QList<Grupo> r;
    for (; !rs.fim(); rs.proximo())
        r.append({rs.inteiro(QStringLiteral("cod_grupo_sacado")), rs.texto(QStringLiteral("nome_grupo_sacado")),
                  rs.texto(QStringLiteral("ult_atualizacao"))});
    return r;
}

// The select lists the code first and the name second, matching ColunaLista; rows are read by
// position.
qint64 lerLista(Conexao &conexao, const std::function<void(const Linha &)> &porLinha)
{
    return conexao.ler(QStringLiteral("SELECT cod_grupo_sacado, nome_grupo_sacado FROM TBGRUPO_SACADO "
                                      "ORDER BY nome_grupo_sacado, cod_grupo_sacado"),
                       {}, porLinha);
}

// An empty result gives nullopt, and only the first row is read.
std::optional<Grupo> carregar(Conexao &conexao, qint64 codigo)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT cod_grupo_sacado, nome_grupo_sacado, ult_atualizacao FROM TBGRUPO_SACADO "
                       "WHERE cod_grupo_sacado = ?"),
        {codigo});
    if (rs.vazio())
        return std::nullopt;
    return Grupo{rs.inteiro(QStringLiteral("cod_grupo_sacado")), rs.texto(QStringLiteral("nome_grupo_sacado")),
                 rs.texto(QStringLiteral("ult_atualizacao"))};
}

// The code is taken inside the same transaction as the insert. When executarUm returns false,
// nothing is committed and 0 is returned, which callers take as no group made.
qint64 incluir(Conexao &conexao, const QString &nome)
{
    Transacao t(conexao);
    const qint64 codigo = numeracao::proximoCodGrupoSacado(conexao);
    if (!conexao.executarUm(QStringLiteral("INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado, nome_grupo_sacado, "
                                           "ult_atualizacao) VALUES (?, ?, ?)"),
                            {codigo, nome, carimboRegistro()}))
        return 0;
    t.confirmar();
    return codigo;
}

namespace {

// True when any row has the code, whatever its name or stamp.
const QString ExisteGrupo = QStringLiteral("SELECT 1 FROM TBGRUPO_SACADO WHERE cod_grupo_sacado = ?");

// The group as loaded, the stamp last; a row under the code that is not it
// (another group made since under the freed code) counts as changed.
const QString CondicaoCarregado = QStringLiteral(" WHERE cod_grupo_sacado = ? AND nome_grupo_sacado = ? AND ult_atualizacao = ?");

// The order matches the placeholders of CondicaoCarregado: code, name, stamp.
QVariantList valoresCarregado(const Grupo &g) { return {g.codigo, g.nome, g.ultAtualizacao}; }

} // namespace

// Binds the new name and the stamp after the loaded one for SET, followed by the three loaded
// values for WHERE. The transaction is confirmed whatever the outcome; an update that matched
// nothing wrote nothing.
Resultado alterar(Conexao &conexao, const Grupo &carregado, const QString &nome)
{
    Transacao t(conexao);
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
        conexao, QStringLiteral("UPDATE TBGRUPO_SACADO SET nome_grupo_sacado = ?, ult_atualizacao = ?") + CondicaoCarregado,
        QVariantList{nome, carimboSeguinte(carregado.ultAtualizacao)} + valoresCarregado(carregado), ExisteGrupo,
        {carregado.codigo});
    t.confirmar();
    return resultadoConcorrencia<Resultado>(e.resultado);
}

bool temSacados(Conexao &conexao, qint64 codigo)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE cod_grupo_sacado = ?"), {codigo});
}

Resultado excluir(Conexao &conexao, const Grupo &carregado)
{
    // The early return for TemSacados leaves without confirm, so nothing is committed.
    Transacao t(conexao);
    // Inside the transaction (BEGIN IMMEDIATE), no other workstation can
    // link a payer between this test and the deletion.
    if (temSacados(conexao, carregado.codigo))
        return Resultado::TemSacados;
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(conexao,
                                                            QStringLiteral("DELETE FROM TBGRUPO_SACADO") + CondicaoCarregado,
                                                            valoresCarregado(carregado), ExisteGrupo, {carregado.codigo});
    t.confirmar();
    return resultadoConcorrencia<Resultado>(e.resultado);
}

QList<SacadoGrupo> sacadosSemGrupo(Conexao &conexao)
{
    // Both 0 and NULL count as no group.
    return lerSacados(conexao, QStringLiteral("cod_grupo_sacado IS NULL OR cod_grupo_sacado = 0"), {});
}

QList<SacadoGrupo> sacadosDoGrupo(Conexao &conexao, qint64 codigo)
{
    return lerSacados(conexao, QStringLiteral("cod_grupo_sacado = ?"), {codigo});
}

ResultadoVinculo vincular(Conexao &conexao, const Grupo &carregado, const QList<Movimento> &movimentos)
{
    ResultadoVinculo r;
    Transacao t(conexao);
    // Inside the transaction (BEGIN IMMEDIATE) the group stays as found here
    // until the moves are written.
    if (!conexao.existe(QStringLiteral("SELECT 1 FROM TBGRUPO_SACADO") + CondicaoCarregado, valoresCarregado(carregado))) {
        r.grupoAlterado = true;
        return r;
    }
    const qint64 grupo = carregado.codigo;
    // Each payer moved gets the stamp that follows its own: an edition screen
    // that loaded it before is refused.
    const QString carimbo = carimboRegistro();
    // A payer enters only while it has no group and leaves only while it is still in this group.
    // The bind orders below follow each statement's placeholders: group, stamp, key, type for
    // entering; stamp, key, type, group for leaving.
    const QString entra = QStringLiteral("UPDATE TBSACADO SET cod_grupo_sacado = ?, "
                                         "Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?) WHERE ")
                          + sacados::condicaoChave() + QStringLiteral(" AND (cod_grupo_sacado IS NULL OR cod_grupo_sacado = 0)");
    const QString sai = QStringLiteral("UPDATE TBSACADO SET cod_grupo_sacado = 0, "
                                       "Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?) WHERE ")
                        + sacados::condicaoChave() + QStringLiteral(" AND cod_grupo_sacado = ?");
    for (const Movimento &m : movimentos) {
        const QString k = sacados::chave15(m.inscricao);
        // Only the first letter of the type, uppercased, is used in the key condition.
        const QString tipo = m.tipo.trimmed().left(1).toUpper();
        const bool ok = m.entra ? conexao.executarUm(entra, {grupo, carimbo, k, tipo})
                                : conexao.executarUm(sai, {carimbo, k, tipo, grupo});
        // One failed move stops the loop and returns without confirm, so moves already made in
        // this loop are not kept either.
        if (!ok) {
            r.falhou = m.nome;
            return r; // rolled back by the guard
        }
    }
    // An empty move list still confirms and reports gravado, once the group check has passed.
    t.confirmar();
    r.gravado = true;
    return r;
}

} // namespace fx::registers::grupos
