/*
 * Reads and writes TBSACADO rows for the payer screens, and formats inscriptions and CEPs for
 * their lists. Every statement finds a row through condicaoChave(), filled with the two values
 * chave() builds. alterar() and excluir() both go through escreverConcorrente(), which adds the
 * key and every loaded column to the WHERE clause and hands the statement to
 * ConcorrenciaUltAtualizacao inside a transaction. excluirVarios() deletes many rows in one
 * transaction, comparing each row's formatted list cells before deleting it. The formatting
 * helpers feed celulasLista(), whose cells fill the list and also drive that comparison in
 * excluirVarios().
 */
#include "registers/sacado_dados.h"

#include "core/dados/concorrencia.h"
#include "core/dados/funcoessql.h"
#include "core/procedimentos/utilitarios.h"

namespace fx::registers::sacados {
namespace {

// Digits zero-filled to `n` and cut into groups by the mask's literals.
QString comMascara(const QString &digitos, int n, const QString &mascara)
{
    // The digits as if zero-filled to n, without building that text: every
    // list row formats one or two of these.
    const qsizetype zeros = std::max<qsizetype>(0, n - digitos.size());
    // Digit positions run from 0 to total-1, and the first `zeros` of them are the padding.
    const qsizetype total = zeros + digitos.size();
    // Each mask character yields exactly one output character, so the result has the mask's length
    // and every slot is written in the loop.
    QString r(mascara.size(), Qt::Uninitialized);
    QChar *saida = r.data();
    qsizetype i = 0;
    for (QChar m : mascara) {
        if (m == u'#') {
            *saida++ = i >= total ? QChar(u'0') : i < zeros ? QChar(u'0') : digitos.at(i - zeros);
            ++i;
        } else {
            *saida++ = m;
        }
    }
    return r;
}

// The order must match ColunaLista, because celulasLista(const Linha &) reads the rows of
// lerLista() by position: Nome is 0, Cod_inscricao is 1, Tipo is 2, and so on up to
// cod_grupo_sacado at 8.
const QString Colunas = QStringLiteral(
    "Nome_sacado, Cod_inscricao_sacado, Tipo_inscricao_sacado, Endereco_sacado, Cidade_sacado, "
    "CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado");

// These are the two values condicaoChave() expects, in its order: the inscription padded by
// chave15 and the type letter upper-cased.
QVariantList chave(const QString &inscricao, const QString &letra) { return {chave15(inscricao), letra.toUpper()}; }

} // namespace

QString chaveSql() { return sql::chavePagador(); }

// The stored type is upper-cased inside the SQL and the typed letter in chave(), so a lowercase
// letter in either place still matches.
QString condicaoChave() { return chaveSql() + QStringLiteral(" = ? AND upper(Tipo_inscricao_sacado) = ?"); }

QString chave15(const QString &inscricao) { return fx::sql::fmt15(inscricao); }

QString nomeTipo(const QString &letra)
{
    // Trimming and upper-casing first lets " f" give "CPF".
    const QString l = letra.trimmed().toUpper();
    if (l == LetraCpf)
        return QStringLiteral("CPF");
    if (l == LetraCnpj)
        return QStringLiteral("CNPJ");
    return QStringLiteral("OUTROS");
}

QString letraTipo(const QString &nome)
{
    const QString n = nome.trimmed().toUpper();
    if (n == u"CPF")
        return LetraCpf;
    if (n == u"CNPJ")
        return LetraCnpj;
    if (n == u"OUTROS")
        return LetraOutros;
    return {};
}

// Both the letter and the inscription are trimmed before the tests. Any text that fails a test is
// returned untouched, spaces included.
QString inscricaoFormatada(const QString &inscricao, const QString &letra)
{
    const QString l = letra.trimmed().toUpper();
    const QString t = inscricao.trimmed();
    // Text that is not digits only, such as an inscription already masked, is returned as it was
    // stored.
    if (!soDigitos(t))
        return inscricao;
    // The length limit keeps a longer digit string out of the mask. For example, CNPJ "123" gives
    // 11 zeros plus its three digits, which the mask shows as "00000000/0001-23".
    if (l == LetraCnpj && t.size() <= 14)
        return comMascara(t, 14, QStringLiteral("########/####-##"));
    // For example, CPF "12345678901" gives "123456789-01".
    if (l == LetraCpf && t.size() <= 11)
        return comMascara(t, 11, QStringLiteral("#########-##"));
    return inscricao;
}

// Unlike inscricaoFormatada(), this has no length limit. rightJustified only pads, so a digit
// string longer than 14 or 11 digits is returned whole.
QString inscricaoDigitos(const QString &inscricao, const QString &letra)
{
    const QString l = letra.trimmed().toUpper();
    const QString t = inscricao.trimmed();
    if (!soDigitos(t))
        return inscricao;
    if (l == LetraCnpj)
        return t.rightJustified(14, u'0');
    if (l == LetraCpf)
        return t.rightJustified(11, u'0');
    return inscricao;
}

QString cepFormatado(const QString &cep)
{
    const QString t = cep.trimmed();
    // A CEP longer than 8 digits is returned as stored. For example, "1310100" is padded to
    // "01310-100".
    if (!soDigitos(t) || t.size() > 8)
        return cep;
    return comMascara(t, 8, QStringLiteral("#####-###"));
}

// This removes only the two literals the masks of inscricaoFormatada() add. Any other character,
// such as a dot or a space, stays.
QString semMascara(const QString &inscricaoMostrada)
{
    QString r = inscricaoMostrada;
    r.remove(u'/');
    r.remove(u'-');
    return r;
}

bool existe(Conexao &conexao, const QString &inscricao, const QString &letra)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE ") + condicaoChave(), chave(inscricao, letra));
}

std::optional<Sacado> carregar(Conexao &conexao, const QString &inscricao, const QString &letra)
{
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM TBSACADO WHERE ") + condicaoChave(), chave(inscricao, letra));
    if (rs.vazio())
        return std::nullopt;
    Sacado s;
    s.nome = rs.texto(QStringLiteral("Nome_sacado"));
    s.inscricao = rs.texto(QStringLiteral("Cod_inscricao_sacado"));
    s.tipo = rs.texto(QStringLiteral("Tipo_inscricao_sacado"));
    s.endereco = rs.texto(QStringLiteral("Endereco_sacado"));
    s.cidade = rs.texto(QStringLiteral("Cidade_sacado"));
    s.cep = rs.texto(QStringLiteral("CEP_sacado"));
    s.uf = rs.texto(QStringLiteral("UF_sacado"));
    s.ultAtualizacao = rs.texto(QStringLiteral("Ult_atualizacao"));
    s.grupo = rs.inteiro(QStringLiteral("cod_grupo_sacado"));
    return s;
}

// The inscription and type are stored as given, not padded. A later look-up still finds the row,
// because the key expression pads both sides.
qint64 incluir(Conexao &conexao, const Sacado &s, bool comGrupo)
{
    QString sql = QStringLiteral(
        "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, "
        "Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao");
    // The values follow the column list in order. The stamp comes from carimboRegistro(), not from
    // s.ultAtualizacao.
    QVariantList v{s.inscricao, s.tipo, s.nome, s.endereco, s.cidade, s.cep, s.uf, carimboRegistro()};
    // Without comGrupo, cod_grupo_sacado is left out of the INSERT, so the database fills that
    // column itself.
    if (comGrupo) {
        sql += QStringLiteral(", cod_grupo_sacado) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)");
        v << s.grupo;
    } else {
        sql += QStringLiteral(") VALUES (?, ?, ?, ?, ?, ?, ?, ?)");
    }
    // The result is the row count that executar() returns.
    return conexao.executar(sql, v);
}

namespace {

// The payer as loaded, every column of it, the stamp last. The key finds
// the row; the columns as stored tell the row loaded from another entered
// since under the same key.
const QString CondicaoCarregado = QStringLiteral(
    " AND Cod_inscricao_sacado = ? AND Tipo_inscricao_sacado = ? AND Nome_sacado = ? AND Endereco_sacado = ?"
    " AND Cidade_sacado = ? AND CEP_sacado = ? AND UF_sacado = ? AND cod_grupo_sacado = ? AND Ult_atualizacao = ?");

// The first two values fill condicaoChave(). The rest follow CondicaoCarregado column by column,
// grupo before the stamp. The inscription is compared as it was stored, so "123" and
// "000000000000123" count as different rows here.
QVariantList valoresCarregado(const Sacado &s)
{
    return {chave15(s.inscricao), s.tipo.toUpper(), s.inscricao, s.tipo, s.nome, s.endereco, s.cidade, s.cep, s.uf, s.grupo,
            s.ultAtualizacao};
}

// The command must end in "WHERE ", so that the key and the loaded columns complete it. Its own
// placeholders come before the WHERE, which is why `valores` is placed ahead of the key and the
// loaded values.
Resultado escreverConcorrente(Conexao &conexao, const QString &comando, const QVariantList &valores, const Sacado &carregado)
{
    Transacao t(conexao);
    // Along with the write, ConcorrenciaUltAtualizacao receives an existence query on the same
    // key, used to tell a changed row from a gone one.
    const EscritaConcorrente e = ConcorrenciaUltAtualizacao(
        conexao, comando + condicaoChave() + CondicaoCarregado, valores + valoresCarregado(carregado),
        QStringLiteral("SELECT 1 FROM TBSACADO WHERE ") + condicaoChave(), chave(carregado.inscricao, carregado.tipo));
    // An exception thrown above leaves this function before confirmar() is reached.
    t.confirmar();
    return resultadoConcorrencia<Resultado>(e.resultado);
}

} // namespace

// The key columns are never in the SET, so the inscription and type of a payer never change here.
Resultado alterar(Conexao &conexao, const Sacado &carregado, const Sacado &novo, bool comGrupo)
{
    QString sql = QStringLiteral("UPDATE TBSACADO SET Nome_sacado = ?, Endereco_sacado = ?, Cidade_sacado = ?, "
                                 "CEP_sacado = ?, UF_sacado = ?, Ult_atualizacao = ?");
    // The new stamp is derived from the loaded one by carimboSeguinte().
    QVariantList v{novo.nome, novo.endereco, novo.cidade, novo.cep, novo.uf, carimboSeguinte(carregado.ultAtualizacao)};
    if (comGrupo) {
        sql += QStringLiteral(", cod_grupo_sacado = ?");
        v << novo.grupo;
    }
    // For example, with comGrupo the statement has seven SET placeholders, then 2 key placeholders
    // and 9 loaded-column placeholders.
    return escreverConcorrente(conexao, sql + QStringLiteral(" WHERE "), v, carregado);
}

Resultado excluir(Conexao &conexao, const Sacado &carregado)
{
    // With no SET clause, the only placeholders are the key and the loaded columns.
    return escreverConcorrente(conexao, QStringLiteral("DELETE FROM TBSACADO WHERE "), {}, carregado);
}

ResultadoVarios excluirVarios(Conexao &conexao, const QList<ChaveListada> &chaves)
{
    ResultadoVarios r;
    // All deletions share this one transaction, so a refusal part way through undoes the ones
    // already made.
    Transacao t(conexao);
    // The statement itself checks only the key and the stamp. The cells are compared separately,
    // just below.
    const QString comando = QStringLiteral("DELETE FROM TBSACADO WHERE ") + condicaoChave()
                            + QStringLiteral(" AND Ult_atualizacao = ?");
    const QString consulta = QStringLiteral("SELECT 1 FROM TBSACADO WHERE ") + condicaoChave();
    for (const ChaveListada &c : chaves) {
        // The row under the key read again inside the transaction (nothing
        // changes it before the deletion): one that shows other cells than
        // the row listed is another payer entered since under the key, even
        // with the listed stamp.
        const std::optional<Sacado> atual = carregar(conexao, c.inscricao, c.tipo);
        // A row that is already gone skips the cell comparison and still goes to
        // ConcorrenciaUltAtualizacao, whose outcome decides how it is counted.
        const bool comoListado = !atual || celulasLista(*atual) == c.celulas;
        const EscritaConcorrente e = comoListado
                                         ? ConcorrenciaUltAtualizacao(conexao, comando,
                                                                      {chave15(c.inscricao), c.tipo.toUpper(), c.ultAtualizacao},
                                                                      consulta, chave(c.inscricao, c.tipo))
                                         : EscritaConcorrente{ResultadoConcorrencia::AlteradoPorOutro, 0};
        switch (e.resultado) {
        case ResultadoConcorrencia::Gravado:
            // Each Gravado outcome adds the number of rows its statement deleted.
            r.excluidos += e.linhas;
            break;
        case ResultadoConcorrencia::Excluido:
            ++r.jaExcluidos;
            break;
        case ResultadoConcorrencia::AlteradoPorOutro:
            // One payer changed since it was listed stops the whole
            // deletion: the user decides again on what the list shows now.
            r.recusado = c.celulas.nome;
            // The deleted count is reset because the rollback undoes those deletions. jaExcluidos
            // keeps its count.
            r.excluidos = 0;
            t.desfazer();
            return r;
        }
    }
    // An empty list of keys commits with all counts at zero.
    t.confirmar();
    return r;
}

qint64 lerLista(Conexao &conexao, const QString &filtro, const std::function<void(const Linha &)> &porLinha)
{
    QString sql = QStringLiteral("SELECT ") + Colunas + QStringLiteral(" FROM TBSACADO");
    QVariantList v;
    // A filter made only of blanks reads every payer. Any other filter is used as given, spaces
    // included.
    if (!filtro.trimmed().isEmpty()) {
        // In SQL this reads ESCAPE '\', the escape character that likeContem() is expected to use.
        sql += QStringLiteral(" WHERE ucase(Nome_sacado) LIKE ? ESCAPE '\\'");
        v << fx::sql::likeContem(fx::sql::ucase(filtro));
    }
    sql += QStringLiteral(" ORDER BY Nome_sacado");
    // The result is the row count returned by ler(), after porLinha has been called for each row
    // in name order.
    return conexao.ler(sql, v, porLinha);
}

CelulasLista celulasLista(const Linha &linha)
{
    // The type letter is read once and used for both the type word and the inscription mask.
    const QString tipo = linha.texto(ListaTipo);
    return {linha.texto(ListaNome),     nomeTipo(tipo),           inscricaoFormatada(linha.texto(ListaInscricao), tipo),
            linha.texto(ListaEndereco), linha.texto(ListaCidade), cepFormatado(linha.texto(ListaCep)),
            linha.texto(ListaUf)};
}

// This gives the same cells from a loaded payer, so excluirVarios() can compare a row read again
// against the row as it was listed.
CelulasLista celulasLista(const Sacado &s)
{
    return {s.nome, nomeTipo(s.tipo), inscricaoFormatada(s.inscricao, s.tipo), s.endereco, s.cidade, cepFormatado(s.cep), s.uf};
}

} // namespace fx::registers::sacados
