#include "maintenance/copia.h"

#include "core/dados/funcoessql.h"
#include "core/procedimentos/usuariosinternos.h"
#include "core/procedimentos/utilitarios.h"

#include <QUrl>

#include <algorithm>

namespace fx::restauracao {

namespace {

// --- what the copies know of the tables ---------------------------------------------------------

// Columns that hold codes, in whatever table: stored trimmed. The
// beneficiary code is also padded to 13 digits.
const QStringList kColunasCodigo = {
    QStringLiteral("cod_cedente"),   QStringLiteral("nosso_numero"), QStringLiteral("nc_nosso_numero"),
    QStringLiteral("cod_sacado"),    QStringLiteral("cod_sacador"),  QStringLiteral("cod_inscricao_sacado"),
    QStringLiteral("cod_inscricao"), QStringLiteral("cod_usuario"),
};
const QString kCodCedente = QStringLiteral("cod_cedente");

// How one key column of a table is compared when the open database's row
// that holds the same key is deleted.
enum class Comparacao { Igual, Maiusculas, Inscricao15 };
struct ColunaChave {
    const char *coluna;
    Comparacao comparacao;
};
struct ChaveTabela {
    const char *tabela;
    QList<ColunaChave> colunas;
};

// The keys the recovery from a duplicate deletes by. TBLOGIN and TBEXPURGO
// have none: nothing is deleted, and a refused row stays refused.
const QList<ChaveTabela> &chaves()
{
    static const QList<ChaveTabela> c = {
        {"TBTITULO", {{"Cod_Titulo", Comparacao::Igual}}},
        {"TBTITULO_INSTRUCAO", {{"Cod_Titulo", Comparacao::Igual}, {"cod_texto_instrucao", Comparacao::Igual}}},
        {"TBTITULO_MENSAGEM", {{"cod_titulo", Comparacao::Igual}, {"Local_Impressao", Comparacao::Maiusculas}}},
        {"TBALTERACAO_TITULO", {{"cod_alteracao", Comparacao::Igual}}},
        {"TBCAMPOS_ALTERADOS", {{"cod_Alteracao", Comparacao::Igual}, {"cod_campo", Comparacao::Igual}}},
        {"TBSACADO", {{"Cod_inscricao_sacado", Comparacao::Inscricao15}, {"Tipo_inscricao_sacado", Comparacao::Maiusculas}}},
        {"TBCEDENTE", {{"Cod_cedente", Comparacao::Igual}}},
        {"TBMENS_CEDENTE", {{"Cod_mensagem", Comparacao::Igual}}},
        {"TBMENS_FRENTE", {{"Cod_mensagem", Comparacao::Igual}}},
        {"TBMENS_VERSO", {{"Cod_mensagem", Comparacao::Igual}}},
        {"TBREMESSA", {{"Cod_remessa", Comparacao::Igual}}},
        {"TBREMESSA_ITEM", {{"Cod_remessa", Comparacao::Igual}, {"Tipo", Comparacao::Igual}, {"Cod_item", Comparacao::Igual}}},
        {"TBREMESSA_RETOMADA", {{"Cod_remessa", Comparacao::Igual}}},
        {"TBTITULO_RESPOSTA",
         {{"Cod_cedente", Comparacao::Igual},
          {"Nosso_Numero", Comparacao::Igual},
          {"cod_ocorrencia", Comparacao::Igual},
          {"data_ocorrencia", Comparacao::Igual},
          {"Arquivo", Comparacao::Igual},
          {"Linha", Comparacao::Igual}}},
    };
    return c;
}

const ChaveTabela *chaveDe(const QString &tabela)
{
    for (const ChaveTabela &c : chaves())
        if (tabela.compare(QLatin1String(c.tabela), Qt::CaseInsensitive) == 0)
            return &c;
    return nullptr;
}

// The columns without which a backup row is no row of its table: each
// table's key, and for the titles the beneficiary and nosso número too,
// which tell a title apart wherever the program looks one up. A row whose
// key column is NULL (a damaged file, or one another tool wrote) would be
// stored with a 0 or an empty text in its place, every such row under the
// same key, each replacing the one before: it is refused and listed
// instead. An empty payer inscription is a row of its own (the conversion
// stores one), so there only NULL refuses. TBEXPURGO has no key.
struct ColunaIdentifica {
    const char *coluna;
    bool vazioAceito;
};
struct IdentificacaoTabela {
    const char *tabela;
    QList<ColunaIdentifica> colunas;
};

const QList<ColunaIdentifica> &colunasQueIdentificam(const QString &tabela)
{
    static const QList<IdentificacaoTabela> c = {
        {"TBTITULO", {{"Cod_Titulo", false}, {"Cod_cedente", false}, {"Nosso_Numero", false}}},
        {"TBTITULO_INSTRUCAO", {{"Cod_Titulo", false}, {"cod_texto_instrucao", false}}},
        {"TBTITULO_MENSAGEM", {{"cod_titulo", false}, {"Local_Impressao", false}}},
        {"TBALTERACAO_TITULO", {{"cod_alteracao", false}}},
        {"TBCAMPOS_ALTERADOS", {{"cod_Alteracao", false}, {"cod_campo", false}}},
        {"TBSACADO", {{"Cod_inscricao_sacado", true}, {"Tipo_inscricao_sacado", true}}},
        {"TBCEDENTE", {{"Cod_cedente", false}}},
        {"TBMENS_CEDENTE", {{"Cod_mensagem", false}}},
        {"TBMENS_FRENTE", {{"Cod_mensagem", false}}},
        {"TBMENS_VERSO", {{"Cod_mensagem", false}}},
        {"TBLOGIN", {{"Cod_Usuario", false}}},
        {"TBREMESSA", {{"Cod_remessa", false}}},
        {"TBREMESSA_ITEM", {{"Cod_remessa", false}, {"Tipo", false}, {"Cod_item", false}}},
        {"TBREMESSA_RETOMADA", {{"Cod_remessa", false}}},
        {"TBTITULO_RESPOSTA", {{"Cod_cedente", false}, {"Nosso_Numero", false}, {"cod_ocorrencia", false}}},
    };
    static const QList<ColunaIdentifica> nenhuma;
    for (const IdentificacaoTabela &i : c)
        if (tabela.compare(QLatin1String(i.tabela), Qt::CaseInsensitive) == 0)
            return i.colunas;
    return nenhuma;
}

// Whether `coluna` is one of the columns that identify a row of `tabela`.
bool identificaLinha(const QString &tabela, const QString &coluna)
{
    const QList<ColunaIdentifica> &colunas = colunasQueIdentificam(tabela);
    return std::any_of(colunas.cbegin(), colunas.cend(), [&coluna](const ColunaIdentifica &c) {
        return coluna.compare(QLatin1String(c.coluna), Qt::CaseInsensitive) == 0;
    });
}

// The sentence of a row refused for the key columns it has no value in.
QString motivoSemChave(const QStringList &vazias)
{
    if (vazias.size() == 1)
        return QStringLiteral("O registro não tem valor em %1, a coluna que o identifica.").arg(vazias.first());
    return QStringLiteral("O registro não tem valor em %1, colunas que o identificam.").arg(vazias.join(QStringLiteral(", ")));
}

// How a value the file does not hold is named in the report.
const QString kSemValor = QStringLiteral("(sem valor)");

// The columns that name a refused row in the report: the key, and what else
// tells the row apart to the user.
QStringList identificacao(const QString &tabela)
{
    const QString t = tabela.toUpper();
    if (t == QLatin1String("TBTITULO"))
        return {QStringLiteral("Cod_Titulo"), QStringLiteral("Cod_cedente"), QStringLiteral("Nosso_Numero")};
    if (t == QLatin1String("TBLOGIN"))
        return {QStringLiteral("Cod_Usuario")};
    if (t == QLatin1String("TBEXPURGO"))
        return {QStringLiteral("QTDE_DIAS")};
    QStringList r;
    if (const ChaveTabela *c = chaveDe(tabela))
        for (const ColunaChave &k : c->colunas)
            r << QString::fromLatin1(k.coluna);
    return r;
}

QString aspas(const QString &identificador)
{
    QString s = identificador;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString qualificada(const QString &esquema, const QString &tabela) { return esquema + QLatin1Char('.') + aspas(tabela); }

// SQLite's affinity rules for a declared type.
enum class Afinidade { Texto, Numero, Nenhuma };
Afinidade afinidadeDe(const QString &declarado)
{
    const QString t = declarado.toUpper();
    if (t.contains(QLatin1String("INT")))
        return Afinidade::Numero;
    if (t.contains(QLatin1String("CHAR")) || t.contains(QLatin1String("CLOB")) || t.contains(QLatin1String("TEXT")))
        return Afinidade::Texto;
    if (t.isEmpty() || t.contains(QLatin1String("BLOB")))
        return Afinidade::Nenhuma;
    return Afinidade::Numero; // REAL, FLOA, DOUB and any other: numeric
}

// The blanks a code loses at both ends (the same set in SQL and in C++).
const QString kBrancosSql = QStringLiteral("char(32, 9, 10, 11, 12, 13)");

// The open database's spelling of a column the backup spells its own way.
QString nomeVivo(const TabelaBackup &t, const QString &coluna)
{
    for (const QString &c : t.colunas)
        if (c.compare(coluna, Qt::CaseInsensitive) == 0)
            return c;
    return coluna;
}

// One SQL condition per key column of the table that the backup has, true
// for a backup row that has no value there: a row the copy refuses (and
// lists) instead of copying it.
QStringList condicoesSemChave(const TabelaBackup &t)
{
    // A value of blanks is no value, whatever the column: a code of blanks
    // would be stored empty, and blanks in a number column or in another
    // text column would be stored as they are, a key no screen types and
    // every such row would share.
    QStringList r;
    for (const ColunaIdentifica &k : colunasQueIdentificam(t.nome)) {
        const QString coluna = nomeVivo(t, QString::fromLatin1(k.coluna));
        if (!t.colunas.contains(coluna))
            continue; // the file's check already refused a file without its key
        r << (k.vazioAceito ? QStringLiteral("%1 IS NULL").arg(aspas(coluna))
                            : QStringLiteral("(%1 IS NULL OR trim(%1, %2) = '')").arg(aspas(coluna), kBrancosSql));
    }
    return r;
}

QString textoDe(const QVariant &v) { return v.isNull() ? QString() : v.toString(); }

} // namespace

// --- EsquemaBackup ------------------------------------------------------------------------------

QStringList EsquemaBackup::tabelasDoRestore()
{
    return {QStringLiteral("TBTITULO"),
            QStringLiteral("TBTITULO_INSTRUCAO"),
            QStringLiteral("TBTITULO_MENSAGEM"),
            QStringLiteral("TBALTERACAO_TITULO"),
            QStringLiteral("TBCAMPOS_ALTERADOS"),
            QStringLiteral("TBSACADO"),
            QStringLiteral("TBCEDENTE"),
            QStringLiteral("TBMENS_CEDENTE"),
            QStringLiteral("TBMENS_FRENTE"),
            QStringLiteral("TBMENS_VERSO"),
            QStringLiteral("TBLOGIN"),
            QStringLiteral("TBEXPURGO"),
            QStringLiteral("TBREMESSA"),
            QStringLiteral("TBREMESSA_ITEM"),
            QStringLiteral("TBREMESSA_RETOMADA"),
            QStringLiteral("TBTITULO_RESPOSTA")};
}

QStringList EsquemaBackup::tabelasOpcionais()
{
    return {QStringLiteral("TBEXPURGO"), QStringLiteral("TBREMESSA"), QStringLiteral("TBREMESSA_ITEM"),
            QStringLiteral("TBREMESSA_RETOMADA"), QStringLiteral("TBTITULO_RESPOSTA")};
}

QStringList EsquemaBackup::partesEnderecoAntigo()
{
    return {QStringLiteral("NUMERO"), QStringLiteral("COMPLEMENTO"), QStringLiteral("BAIRRO")};
}

QStringList EsquemaBackup::colunasRetiradas()
{
    // Whether an answer's pair was certain: judged by whoever reads the
    // answers now.
    return {QStringLiteral("TBTITULO_RESPOSTA.Par_incerto")};
}

const TabelaBackup &EsquemaBackup::tabela(const QString &tabela) const
{
    const auto it = m_tabelas.constFind(tabela.toUpper());
    if (it == m_tabelas.constEnd())
        throw Erro(dados::TabelaInexistente, QStringLiteral("A tabela %1 não foi verificada no arquivo de backup.").arg(tabela));
    return *it;
}

QString EsquemaBackup::ler(Conexao &backup, Conexao &viva)
{
    m_tabelas.clear();
    for (const QString &nome : tabelasDoRestore()) {
        const bool opcional = tabelasOpcionais().contains(nome);
        const QString tipo =
            backup.valorUnico(QStringLiteral("SELECT type FROM sqlite_master WHERE name = ? COLLATE NOCASE"), {nome}).toString();
        if (tipo.isEmpty()) {
            if (opcional)
                continue;
            return QStringLiteral("O arquivo não tem a tabela %1.").arg(nome);
        }
        if (tipo.compare(QLatin1String("table"), Qt::CaseInsensitive) != 0)
            return QStringLiteral("No arquivo, %1 não é uma tabela.").arg(nome);

        // The open database's columns.
        struct Viva {
            QString nome;
            Afinidade afinidade;
            bool obrigatoria;
        };
        QList<Viva> vivas;
        QHash<QString, int> indiceViva;
        Registros rv = viva.consultar(
            QStringLiteral("SELECT name, type, \"notnull\", dflt_value, pk FROM pragma_table_info(?, 'main')"), {nome});
        for (; !rv.fim(); rv.proximo()) {
            const QString coluna = rv.texto(QStringLiteral("name"));
            // A key the engine numbers itself that identifies no row for the
            // copy (the bank's answers, numbered as they are kept) may be
            // missing from a backup of a version without it: its rows are
            // numbered anew.
            const bool inteira = rv.texto(QStringLiteral("type")).toUpper() == QLatin1String("INTEGER");
            const bool numeradaPeloMotor = inteira && !identificaLinha(nome, coluna);
            const bool obrigatoria = (rv.inteiro(QStringLiteral("pk")) > 0 && !numeradaPeloMotor)
                                     || (rv.inteiro(QStringLiteral("notnull")) != 0 && rv.nulo(QStringLiteral("dflt_value")));
            indiceViva.insert(coluna.toLower(), int(vivas.size()));
            vivas.append({coluna, afinidadeDe(rv.texto(QStringLiteral("type"))), obrigatoria});
        }
        if (vivas.isEmpty())
            throw Erro(dados::TabelaInexistente, QStringLiteral("O banco de dados não tem a tabela %1.").arg(nome));

        // The backup's columns: every one must be a column of the open
        // database (or an address part of the older beneficiary layout), and
        // none may be computed.
        TabelaBackup t;
        t.nome = nome;
        QSet<QString> noBackup;
        Registros rb = backup.consultar(QStringLiteral("SELECT name, hidden FROM pragma_table_xinfo(?, 'main')"), {nome});
        for (; !rb.fim(); rb.proximo()) {
            const QString coluna = rb.texto(QStringLiteral("name"));
            if (rb.inteiro(QStringLiteral("hidden")) != 0)
                return QStringLiteral("A coluna \"%1\" da tabela %2 do arquivo é calculada.").arg(coluna, nome);
            if (colunasRetiradas().contains(nome + u'.' + coluna, Qt::CaseInsensitive))
                continue;
            const bool parteEndereco = nome == QLatin1String("TBCEDENTE") && partesEnderecoAntigo().contains(coluna.toUpper());
            if (!indiceViva.contains(coluna.toLower()) && !parteEndereco)
                return QStringLiteral("A tabela %1 do arquivo tem a coluna \"%2\", que o banco de dados do sistema não tem.")
                    .arg(nome, coluna);
            t.colunasBackup << coluna;
            noBackup.insert(coluna.toLower());
        }
        for (const Viva &v : std::as_const(vivas)) {
            if (!noBackup.contains(v.nome.toLower())) {
                if (v.obrigatoria)
                    return QStringLiteral("A tabela %1 do arquivo não tem a coluna %2.").arg(nome, v.nome);
                continue;
            }
            t.colunas << v.nome;
            if (v.afinidade == Afinidade::Texto)
                t.textos << v.nome.toLower();
            else if (v.afinidade == Afinidade::Numero)
                t.numeros << v.nome.toLower();
        }
        if (t.colunas.isEmpty())
            return QStringLiteral("A tabela %1 do arquivo não tem nenhuma coluna do banco de dados do sistema.").arg(nome);
        // Rows are read back by their row number when one is refused.
        try {
            backup.consultar(QStringLiteral("SELECT rowid FROM %1 LIMIT 1").arg(aspas(nome)));
        } catch (const Erro &) {
            return QStringLiteral("A tabela %1 do arquivo não tem números de linha.").arg(nome);
        }
        m_tabelas.insert(nome.toUpper(), t);
    }
    return {};
}

QString EsquemaBackup::verificarValores(Conexao &backup) const
{
    // The open database converts a text that reads as a number into a number
    // of its column; what it cannot convert would stay as it came (a word in
    // a number column, a blob anywhere), and no screen could read it. The
    // file's values are judged as the copy would store them, by the open
    // database's columns. A text compared with its own cast to a number is
    // converted as a number column converts it, so the two match only when
    // the whole text reads as a number. An empty text in a number column is
    // let through as it is: a screen reads it as 0, and the open database
    // may hold one itself. NULL becomes '' or 0. A row without its key is
    // not copied (the copy lists it as refused), and is not judged here.
    for (const QString &nome : tabelasDoRestore()) {
        if (!tem(nome))
            continue;
        const TabelaBackup &t = tabela(nome);
        QStringList condicoes;
        QStringList nomes;
        for (const QString &coluna : t.colunas) {
            const QString k = coluna.toLower();
            const QString c = aspas(coluna);
            if (t.numeros.contains(k))
                condicoes << QStringLiteral("(typeof(%1) = 'blob' OR (typeof(%1) = 'text' AND +%1 <> '' "
                                            "AND NOT CAST(+%1 AS NUMERIC) = +%1))")
                                 .arg(c);
            else if (t.textos.contains(k))
                condicoes << QStringLiteral("typeof(%1) = 'blob'").arg(c);
            else
                continue;
            nomes << coluna;
        }
        if (condicoes.isEmpty())
            continue;
        QString filtro = QLatin1Char('(') + condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
        if (const QStringList semChave = condicoesSemChave(t); !semChave.isEmpty())
            filtro += QStringLiteral(" AND NOT (%1)").arg(semChave.join(QStringLiteral(" OR ")));
        const Registros rs = backup.consultar(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 LIMIT 1").arg(condicoes.join(QStringLiteral(", ")), aspas(t.nome), filtro));
        if (rs.vazio())
            continue;
        for (int i = 0; i < nomes.size(); ++i)
            if (rs.valor(i).toLongLong() != 0)
                return QStringLiteral("A tabela %1 do arquivo tem, na coluna %2, um valor que não é %3.")
                    .arg(t.nome, nomes.at(i),
                         t.numeros.contains(nomes.at(i).toLower()) ? QStringLiteral("um número") : QStringLiteral("um texto"));
    }
    return {};
}

// --- CopiaBackup --------------------------------------------------------------------------------

CopiaBackup::Anexo::Anexo(Conexao &conexao, const QString &arquivo)
    : m_conexao(conexao)
{
    // Read-only: the restore never writes into the user's backup.
    m_conexao.executar(QStringLiteral("ATTACH DATABASE ? AS %1").arg(EsquemaCopia), {Conexao::uriSomenteLeitura(arquivo)});
    m_anexado = true;
}

CopiaBackup::Anexo::~Anexo()
{
    try {
        desanexar();
    } catch (...) { }
}

void CopiaBackup::Anexo::desanexar()
{
    if (!m_anexado || !m_conexao.aberta())
        return;
    m_anexado = false;
    m_conexao.executar(QStringLiteral("DETACH DATABASE %1").arg(EsquemaCopia));
}

CopiaBackup::CopiaBackup(Conexao &destino, const EsquemaBackup &esquema, const OpcoesCopia &opcoes)
    : m_destino(destino)
    , m_esquema(esquema)
    , m_opcoes(opcoes)
{ }

QString CopiaBackup::codigoGravado(const QString &codigo, bool codigoCedente)
{
    const QString c = codigo.trimmed();
    if (codigoCedente && soDigitos(c) && c.size() < 13)
        return c.rightJustified(13, u'0');
    return c;
}

QString CopiaBackup::maiorNossoNumero(const QString &atual, const QString &doBackup)
{
    // -2: empty; -1: not a number; otherwise the number.
    const auto posto = [](const QString &v) -> qint64 {
        const QString t = v.trimmed();
        if (t.isEmpty())
            return -2;
        if (!soDigitos(t) || t.size() > 18)
            return -1;
        return t.toLongLong();
    };
    return posto(doBackup) > posto(atual) ? doBackup : atual;
}

QString CopiaBackup::expressao(const TabelaBackup &t, const QString &coluna) const
{
    const QString c = aspas(coluna);
    const QString k = coluna.toLower();
    if (t.numeros.contains(k))
        return QStringLiteral("coalesce(%1, 0)").arg(c);
    if (!t.textos.contains(k))
        return c; // a column of no declared type: as it is
    if (!kColunasCodigo.contains(k))
        return QStringLiteral("coalesce(%1, '')").arg(c);
    if (k == kCodCedente)
        return codigoCedenteGravadoSql(c);
    return QStringLiteral("trim(coalesce(%1, ''), %2)").arg(c, kBrancosSql);
}

QString CopiaBackup::codigoCedenteGravadoSql(const QString &valor)
{
    const QString aparado = QStringLiteral("trim(coalesce(%1, ''), %2)").arg(valor, kBrancosSql);
    return QStringLiteral("CASE WHEN %1 <> '' AND %1 NOT GLOB '*[^0-9]*' AND length(%1) < 13 "
                          "THEN substr('0000000000000' || %1, -13) ELSE %1 END")
        .arg(aparado);
}

void CopiaBackup::recusar(const QString &tabela, const QString &chave, const Erro &e)
{
    m_recusadas.append({tabela, chave, e.descricao(), e.textoDoMotor()});
}

void CopiaBackup::recusarSemChave(const TabelaBackup &t, qint64 rowid)
{
    QStringList colunas;
    for (const ColunaIdentifica &k : colunasQueIdentificam(t.nome))
        if (const QString coluna = nomeVivo(t, QString::fromLatin1(k.coluna)); t.colunas.contains(coluna))
            colunas << coluna;
    const QStringList condicoes = condicoesSemChave(t);
    const Registros rs = m_destino.consultar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                 .arg(condicoes.join(QStringLiteral(", ")), qualificada(EsquemaCopia, t.nome)),
                                             {rowid});
    QStringList vazias;
    for (int i = 0; i < colunas.size() && !rs.vazio(); ++i)
        if (rs.valor(i).toLongLong() != 0)
            vazias << colunas.at(i);
    if (vazias.isEmpty())
        vazias = colunas;
    m_recusadas.append({t.nome, chaveDaLinha(t, rowid, true), motivoSemChave(vazias), {}});
}

QString CopiaBackup::chaveDaLinha(const TabelaBackup &t, qint64 rowid, bool semChave) const
{
    QStringList partes;
    QStringList exprs;
    QStringList nomes;
    for (const QString &c : identificacao(t.nome)) {
        for (const QString &coluna : t.colunas)
            if (coluna.compare(c, Qt::CaseInsensitive) == 0) {
                // A row without its key shows what the file holds: a value
                // it lacks is said to be missing, not shown as the 0 or the
                // empty text it would have been stored as.
                exprs << (semChave ? QStringLiteral("CASE WHEN %1 IS NULL THEN NULL ELSE %2 END")
                                         .arg(aspas(coluna), expressao(t, coluna))
                                   : expressao(t, coluna));
                nomes << coluna;
            }
    }
    const QString linha = QStringLiteral("linha %1 do arquivo").arg(rowid);
    if (exprs.isEmpty())
        return linha;
    const Registros rs = m_destino.consultar(QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                 .arg(exprs.join(QStringLiteral(", ")), qualificada(EsquemaCopia, t.nome)),
                                             {rowid});
    if (rs.vazio())
        return linha;
    // Rows without their key may all look alike: the file's line tells
    // them apart.
    if (semChave)
        partes << linha;
    for (int i = 0; i < nomes.size(); ++i) {
        const QVariant v = rs.valor(i);
        partes << QStringLiteral("%1 = %2").arg(nomes.at(i), semChave && v.isNull() ? kSemValor : textoDe(v));
    }
    return partes.join(QStringLiteral(", "));
}

bool CopiaBackup::copiarLinhaALinha(const TabelaBackup &t, const QString &insercao, const QString &semChave)
{
    const ChaveTabela *chave = chaveDe(t.nome);
    // The key columns the backup has, with the value expressions the insert
    // uses, so the delete finds the row as it would be stored.
    QStringList exprs;
    QStringList clausulas;
    QList<Comparacao> comparacoes;
    if (chave) {
        for (const ColunaChave &k : chave->colunas) {
            const QString nome = QString::fromLatin1(k.coluna);
            if (!t.colunas.contains(nome, Qt::CaseInsensitive)) {
                exprs.clear();
                break;
            }
            exprs << expressao(t, nome);
            comparacoes << k.comparacao;
            switch (k.comparacao) {
            case Comparacao::Igual:
                clausulas << QStringLiteral("%1 = ?").arg(aspas(nome));
                break;
            case Comparacao::Maiusculas:
                clausulas << QStringLiteral("upper(%1) = upper(?)").arg(aspas(nome));
                break;
            case Comparacao::Inscricao15:
                clausulas << (m_opcoes.chaveSacado == ChaveSacado::InscricaoPreenchida
                                  ? QStringLiteral("fmt15(%1) = ?").arg(aspas(nome))
                                  : QStringLiteral("%1 = ?").arg(aspas(nome)));
                break;
            }
        }
    }
    const QString leituraChave = exprs.isEmpty() ? QString()
                                                 : QStringLiteral("SELECT %1 FROM %2 WHERE rowid = ?")
                                                       .arg(exprs.join(QStringLiteral(", ")), qualificada(EsquemaCopia, t.nome));
    const QString exclusao = exprs.isEmpty()
                                 ? QString()
                                 : QStringLiteral("DELETE FROM %1 WHERE %2")
                                       .arg(qualificada(QStringLiteral("main"), t.nome), clausulas.join(QStringLiteral(" AND ")));
    const QString umaLinha = insercao + QStringLiteral(" WHERE rowid = ?");

    bool completa = true;
    Registros linhas = m_destino.consultar(
        QStringLiteral("SELECT rowid AS fx_linha, %1 AS fx_sem_chave FROM %2 ORDER BY rowid")
            .arg(semChave.isEmpty() ? QStringLiteral("0") : semChave, qualificada(EsquemaCopia, t.nome)));
    for (; !linhas.fim(); linhas.proximo()) {
        const qint64 rowid = linhas.inteiro(QStringLiteral("fx_linha"));
        if (linhas.inteiro(QStringLiteral("fx_sem_chave")) != 0) {
            recusarSemChave(t, rowid);
            completa = false;
            continue;
        }
        try {
            m_destino.executar(umaLinha, {rowid});
            continue;
        } catch (const Erro &e) {
            if (!dados::violacaoDeRegra(e))
                throw;
            if (exclusao.isEmpty()) {
                recusar(t.nome, chaveDaLinha(t, rowid), e);
                completa = false;
                continue;
            }
        }
        // The row with the same key goes, and the insert is tried once more.
        const Registros k = m_destino.consultar(leituraChave, {rowid});
        QVariantList valores;
        for (int i = 0; i < comparacoes.size(); ++i) {
            const QVariant v = k.valor(i);
            valores << (comparacoes.at(i) == Comparacao::Inscricao15 && m_opcoes.chaveSacado == ChaveSacado::InscricaoPreenchida
                            ? QVariant(sql::fmt15(textoDe(v)))
                            : v);
        }
        m_destino.executar(exclusao, valores);
        try {
            m_destino.executar(umaLinha, {rowid});
        } catch (const Erro &e) {
            if (!dados::violacaoDeRegra(e))
                throw;
            recusar(t.nome, chaveDaLinha(t, rowid), e);
            completa = false;
        }
    }
    return completa;
}

bool CopiaBackup::BprCopiaTabela(const QString &tabela)
{
    const TabelaBackup &t = m_esquema.tabela(tabela);
    m_destino.executar(QStringLiteral("DELETE FROM %1").arg(qualificada(QStringLiteral("main"), t.nome)));

    QStringList colunas;
    QStringList valores;
    for (const QString &c : t.colunas) {
        colunas << aspas(c);
        valores << expressao(t, c);
    }
    const QString insercao = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %4")
                                 .arg(qualificada(QStringLiteral("main"), t.nome), colunas.join(QStringLiteral(", ")),
                                      valores.join(QStringLiteral(", ")), qualificada(EsquemaCopia, t.nome));
    const qint64 noBackup =
        m_destino.valorUnico(QStringLiteral("SELECT COUNT(*) FROM %1").arg(qualificada(EsquemaCopia, t.nome))).toLongLong();
    if (noBackup == 0)
        return true;
    // Rows without their key are left out of the statement; when there were
    // any, fewer rows than the file holds are copied, and the row-by-row copy
    // lists them as refused.
    const QStringList condicoes = condicoesSemChave(t);
    const QString semChave = condicoes.isEmpty() ? QString()
                                                 : QLatin1Char('(') + condicoes.join(QStringLiteral(" OR ")) + QLatin1Char(')');
    const QString filtro = semChave.isEmpty() ? QString() : QStringLiteral(" WHERE NOT ") + semChave;
    // All rows in one statement; when the open database refuses one for a
    // rule of its own (a duplicate key, a value a column does not take), the
    // statement leaves nothing behind and the copy goes row by row, telling
    // which rows were refused. Any other failure (the disk, a damaged file,
    // the lock) ends the copy: the row-by-row copy would only meet it again,
    // and its rows are not at fault.
    try {
        if (m_destino.executar(insercao + filtro + QStringLiteral(" ORDER BY rowid")) == noBackup)
            return true;
        // Fewer rows than the file holds: the row-by-row copy tells which.
    } catch (const Erro &e) {
        if (!dados::violacaoDeRegra(e))
            throw;
    }
    m_destino.executar(QStringLiteral("DELETE FROM %1").arg(qualificada(QStringLiteral("main"), t.nome)));
    return copiarLinhaALinha(t, insercao, semChave);
}

bool CopiaBackup::BprCopiaCedentes()
{
    const TabelaBackup &t = m_esquema.tabela(QStringLiteral("TBCEDENTE"));
    Registros rs = m_destino.consultar(
        QStringLiteral("SELECT rowid AS fx_linha, * FROM %1 ORDER BY rowid").arg(qualificada(EsquemaCopia, t.nome)));
    if (rs.vazio())
        return true;

    bool completa = true;
    for (; !rs.fim(); rs.proximo()) {
        QStringList colunas;
        QVariantList valores;
        QString codigo;
        QString endereco;
        bool temEndereco = false;
        QString guardaBackup;
        // Every column in the backup's order: the address parts of the older
        // layout are folded in as they come after the address.
        for (const QString &coluna : t.colunasBackup) {
            const QString k = coluna.toLower();
            const QVariant v = rs.valor(coluna);
            if (k == QLatin1String("numero") || k == QLatin1String("complemento")) {
                endereco += QLatin1Char(' ') + textoDe(v);
                continue;
            }
            if (k == QLatin1String("bairro"))
                continue;
            if (k == QLatin1String("endereco")) {
                temEndereco = true;
                endereco = textoDe(v).trimmed();
                continue;
            }
            if (k == QLatin1String("guarda_ultimo_nosso_numero")) {
                guardaBackup = textoDe(v);
                continue;
            }
            QVariant valor = v;
            if (t.textos.contains(k)) {
                const QString texto = textoDe(v);
                valor = kColunasCodigo.contains(k) ? codigoGravado(texto, k == kCodCedente) : texto;
            } else if (v.isNull() && t.numeros.contains(k)) {
                valor = qint64(0);
            }
            if (k == kCodCedente)
                codigo = valor.toString();
            colunas << aspas(nomeVivo(t, coluna));
            valores << valor;
        }
        if (temEndereco) {
            colunas << aspas(QStringLiteral("endereco"));
            valores << endereco.left(40);
        }
        // A beneficiary without its code would be written as one with an
        // empty code, over any other such row.
        if (codigo.isEmpty()) {
            recusarSemChave(t, rs.inteiro(QStringLiteral("fx_linha")));
            completa = false;
            continue;
        }
        try {
            const QString atual = textoDe(m_destino.valorUnico(
                QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM main.TBCEDENTE WHERE Cod_cedente = ?"), {codigo}));
            colunas << aspas(QStringLiteral("Guarda_ultimo_nosso_numero"));
            valores << maiorNossoNumero(atual, guardaBackup);
            m_destino.executar(QStringLiteral("DELETE FROM main.TBCEDENTE WHERE Cod_cedente = ?"), {codigo});
            QStringList marcas;
            for (int i = 0; i < valores.size(); ++i)
                marcas << QStringLiteral("?");
            m_destino.executar(QStringLiteral("INSERT INTO main.TBCEDENTE (%1) VALUES (%2)")
                                   .arg(colunas.join(QStringLiteral(", ")), marcas.join(QStringLiteral(", "))),
                               valores);
        } catch (const Erro &e) {
            if (!dados::violacaoDeRegra(e))
                throw;
            recusar(t.nome, QStringLiteral("Cod_cedente = %1").arg(codigo), e);
            completa = false;
        }
    }
    return completa;
}

bool CopiaBackup::BprCopiaLogins()
{
    if (!m_destino.existe(QStringLiteral("SELECT 1 FROM %1 LIMIT 1").arg(qualificada(EsquemaCopia, QStringLiteral("TBLOGIN")))))
        return true;
    const bool completa = BprCopiaTabela(QStringLiteral("TBLOGIN"));
    // Whatever the backup held for them, the built-in users come back as
    // the program ships them: administrators whose passwords are the site's
    // (fxopcoes.ini), never one the backup carries. The code compares
    // without regard to case.
    const QStringList internos = UsuariosInternos::todos();
    m_destino.executar(QStringLiteral("DELETE FROM main.TBLOGIN WHERE Cod_Usuario IN (?, ?, ?)"),
                       {internos.value(2), internos.value(1), internos.value(0)});
    for (const QString &codigo : internos)
        if (!m_destino.executarUm(
                QStringLiteral("INSERT INTO main.TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, '', '', ?)"),
                {codigo, UsuariosInternos::PerfilAdministrador}))
            throw Erro(dados::NadaGravado, QStringLiteral("O usuário interno %1 não foi incluído.").arg(codigo));
    return completa;
}

} // namespace fx::restauracao
