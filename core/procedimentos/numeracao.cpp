#include "core/procedimentos/numeracao.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/localimpressao.h"
#include "core/valores/datas.h"

#include <limits>
#include <optional>

namespace fx::numeracao {

namespace {

// A number handed out outside the transaction that writes it could be taken
// by another workstation before the insert.
void exigirTransacao(const Conexao &conexao, const QString &chave)
{
    if (!conexao.transacaoAberta())
        throw Erro(dados::ErroComando,
                   QStringLiteral("O número de %1 só pode ser obtido dentro da transação que o grava.").arg(chave));
}

// 1 + the greatest key the query answers (one value: NULL for an empty
// table). A table without keys, or with none above 0, starts at 1.
qint64 maiorMaisUm(Conexao &conexao, const QString &sql, const QVariantList &valores, const QString &chave)
{
    const QVariant maior = conexao.valorUnico(sql, valores);
    if (maior.isNull())
        return 1;
    bool ok = false;
    const qint64 n = maior.toLongLong(&ok);
    if (!ok || (maior.typeId() != QMetaType::LongLong && maior.typeId() != QMetaType::Int))
        throw Erro(dados::TipoIncompativel,
                   QStringLiteral("O maior número de %1 guardado não é um número inteiro: %2.").arg(chave, maior.toString()));
    if (n == std::numeric_limits<qint64>::max())
        throw Erro(Erro::Estouro, QStringLiteral("Não há número de %1 depois de %2.").arg(chave).arg(n));
    return n < 0 ? 1 : n + 1;
}

const QString ChaveTitulo = QStringLiteral("título");
const QString ChaveNossoNumero = QStringLiteral("nosso número");
const QString ChaveAlteracao = QStringLiteral("alteração");
const QString ChaveLimpeza = QStringLiteral("limpeza");
const QString ChaveRemessa = QStringLiteral("remessa");
const QString ChaveMensagem = QStringLiteral("mensagem");
const QString ChaveGrupo = QStringLiteral("grupo de sacados");

// The value of a stored last nosso número: 0 for none yet (NULL, blanks),
// nothing when it is not made of digits. A run of digits too long for 64
// bits is past every nosso número all the same.
std::optional<qint64> valorGuardado(const QVariant &guardado)
{
    if (guardado.isNull())
        return 0;
    const QString texto = guardado.toString().trimmed();
    qint64 n = 0;
    for (const QChar c : texto) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        if (n <= MaiorNossoNumero)
            n = n * 10 + (c.unicode() - u'0');
    }
    return n;
}

// The first number from `inicio` on that no title of the beneficiary holds,
// live or cleaned up; MaiorNossoNumero + 1 when every one up to the last is
// held. The stored last number is normally the greatest held, and the first
// number tried is free; it falls behind when the beneficiary was deleted and
// entered again while its cleaned-up titles stayed, or when titles came in
// by another way, and the walk then passes over the held run in one
// statement. Each step looks the number up in each table's (Cod_cedente,
// Nosso_Numero) index in its two written forms, the eight digits every
// save stores and the bare number, so a title batch pays a few index probes
// per number.
qint64 primeiroLivre(Conexao &conexao, const QString &codCedente, qint64 inicio)
{
    const auto tomado = [](const QString &tabela) {
        return QStringLiteral("EXISTS (SELECT 1 FROM ") + tabela
               + QStringLiteral(" WHERE Cod_cedente = ? AND Nosso_Numero IN (printf('%08d', n), CAST(n AS TEXT)))");
    };
    const QVariant livre = conexao.valorUnico(
        QStringLiteral("WITH RECURSIVE candidato(n) AS (SELECT ? UNION ALL SELECT n + 1 FROM candidato WHERE n <= ? AND (")
            + tomado(QStringLiteral("TBTITULO")) + QStringLiteral(" OR ") + tomado(QStringLiteral("TBTITULO_EXCLUIDO"))
            + QStringLiteral(")) SELECT max(n) FROM candidato"),
        {inicio, MaiorNossoNumero, codCedente, codCedente});
    return livre.toLongLong();
}

// Only the count is at its end: a number the user types is checked on its
// own and still saves, however high the stored last.
NumeroOuRecusa recusaEsgotado()
{
    return NumeroOuRecusa::recusa(TipoRecusa::Esgotado, MensagemNossoNumeroEsgotado + QStringLiteral(" Informe o nosso número."));
}

NumeroOuRecusa calcularNossoNumero(Conexao &conexao, const QString &codCedente)
{
    // max() gives NULL both for a beneficiary without a number and for a
    // code no beneficiary has: either way the count starts at 1.
    const QVariant guardado = conexao.valorUnico(
        QStringLiteral("SELECT max(Guarda_ultimo_nosso_numero) FROM TBCEDENTE WHERE Cod_cedente = ?"), {codCedente});
    const std::optional<qint64> ultimo = valorGuardado(guardado);
    if (!ultimo)
        return NumeroOuRecusa::recusa(TipoRecusa::UltimoNaoNumerico,
                                      QStringLiteral("O último nosso número guardado para este beneficiário (%1) não é numérico. "
                                                     "Informe o nosso número.")
                                          .arg(guardado.toString().trimmed()));
    if (*ultimo >= MaiorNossoNumero)
        return recusaEsgotado();
    const qint64 livre = primeiroLivre(conexao, codCedente, *ultimo + 1);
    if (livre > MaiorNossoNumero)
        return recusaEsgotado();
    return NumeroOuRecusa::numero(livre);
}

qint64 calcularNumeroRemessa(Conexao &conexao, const Data &dia)
{
    // The columns are numbers; a value that is not is read as the database
    // reads a number out of a text (its leading digits), so it never stops
    // the day's remittances. A remittance a restore took back may have
    // reached the bank: its number of the day is never given to another
    // file, though the restored counter went back before it.
    return maiorMaisUm(conexao,
                       QStringLiteral("SELECT max(n) FROM (SELECT max(CAST(num_ult_remessa AS INTEGER)) AS n FROM TBCEDENTE"
                                      " WHERE data_ult_remessa = ? UNION ALL SELECT max(CAST(num_remessa AS INTEGER))"
                                      " FROM TBREMESSA_RETOMADA WHERE data_remessa = ?)"),
                       {dia.ddMmAaaa(), dia.ddMmAaaa()}, ChaveRemessa);
}

} // namespace

QString NumeroOuRecusa::texto() const { return ok() ? textoNossoNumero(m_valor) : QString(); }

QString textoNossoNumero(qint64 numero) { return QStringLiteral("%1").arg(numero, 8, 10, QLatin1Char('0')); }

qint64 proximoCodTitulo(Conexao &conexao)
{
    exigirTransacao(conexao, ChaveTitulo);
    // Each max() on the key alone is read from the end of its table.
    return maiorMaisUm(conexao,
                       QStringLiteral("SELECT max(coalesce((SELECT max(Cod_Titulo) FROM TBTITULO), 0),"
                                      " coalesce((SELECT max(Cod_Titulo) FROM TBTITULO_EXCLUIDO), 0))"),
                       {}, ChaveTitulo);
}

int formasNossoNumero(qint64 numero, std::array<QString, 8> &formas)
{
    const QString s = QString::number(numero);
    int n = 0;
    for (qsizetype largura = std::max<qsizetype>(8, s.size()); largura >= s.size(); --largura)
        formas[size_t(n++)] = QString(largura - s.size(), u'0') + s;
    return n;
}

NumeroOuRecusa proximoNossoNumero(Conexao &conexao, const QString &codCedente)
{
    exigirTransacao(conexao, ChaveNossoNumero);
    return calcularNossoNumero(conexao, codCedente);
}

NumeroOuRecusa espiarProximoNossoNumero(Conexao &conexao, const QString &codCedente)
{
    return calcularNossoNumero(conexao, codCedente);
}

bool nossoNumeroExiste(Conexao &conexao, const QString &codCedente, qint64 nossoNumero)
{
    return conexao.existe(QStringLiteral("SELECT 1 WHERE EXISTS (SELECT 1 FROM TBTITULO"
                                         "   WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?)"
                                         " OR EXISTS (SELECT 1 FROM TBTITULO_EXCLUIDO"
                                         "   WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?)"),
                          {codCedente, nossoNumero, codCedente, nossoNumero});
}

bool nossoNumeroEmTituloVivo(Conexao &conexao, const QString &codCedente, qint64 nossoNumero)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?"),
                          {codCedente, nossoNumero});
}

qint64 proximoCodAlteracao(Conexao &conexao)
{
    exigirTransacao(conexao, ChaveAlteracao);
    return maiorMaisUm(conexao, QStringLiteral("SELECT max(cod_alteracao) FROM TBALTERACAO_TITULO"), {}, ChaveAlteracao);
}

qint64 proximoCodLimpeza(Conexao &conexao)
{
    exigirTransacao(conexao, ChaveLimpeza);
    return maiorMaisUm(conexao, QStringLiteral("SELECT max(COD_LIMPEZA) FROM TBLIMPEZA"), {}, ChaveLimpeza);
}

qint64 proximoNumeroRemessa(Conexao &conexao, const Data &dia)
{
    exigirTransacao(conexao, ChaveRemessa);
    return calcularNumeroRemessa(conexao, dia);
}

qint64 espiarNumeroRemessa(Conexao &conexao, const Data &dia) { return calcularNumeroRemessa(conexao, dia); }

qint64 proximoCodRemessa(Conexao &conexao)
{
    exigirTransacao(conexao, ChaveRemessa);
    // One numbering for the remittances made and those a restore took back
    // (TBREMESSA_RETOMADA): their items share TBREMESSA_ITEM.
    return maiorMaisUm(conexao,
                       QStringLiteral("SELECT max(c) FROM (SELECT max(Cod_remessa) AS c FROM TBREMESSA"
                                      " UNION ALL SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA)"),
                       {}, ChaveRemessa);
}

qint64 proximoCodMensagem(Conexao &conexao, QStringView letraLocal)
{
    // The table name comes from the fixed list of places, never from the caller.
    const LocalImpressao *local = localImpressao(letraLocal);
    if (!local)
        throw Erro(dados::ErroComando, QStringLiteral("Local de impressão desconhecido: \"%1\".").arg(letraLocal.toString()));
    exigirTransacao(conexao, ChaveMensagem);
    return maiorMaisUm(conexao, QStringLiteral("SELECT max(Cod_mensagem) FROM %1").arg(local->tabela), {}, ChaveMensagem);
}

qint64 proximoCodGrupoSacado(Conexao &conexao)
{
    exigirTransacao(conexao, ChaveGrupo);
    return maiorMaisUm(conexao, QStringLiteral("SELECT max(cod_grupo_sacado) FROM TBGRUPO_SACADO"), {}, ChaveGrupo);
}

} // namespace fx::numeracao
