#include "tests/support/planos.h"

#include "core/dados/erros.h"
#include "core/erro.h"

#include <QDate>
#include <QHash>
#include <QSet>
#include <QStringList>

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace fx::teste {

namespace {

// The tables of the office's history, upper case: those of the titles and
// requests with their cleaned-up copies, and the others that grow with it.
// The record of the remittance files not yet under their names
// (TBREMESSA_GRAVADA) is not among them: its rows go as their files take
// their names or are removed, and a recovery reads it whole anyway.
const QSet<QString> &tabelasDoHistorico()
{
    static const QSet<QString> tabelas = [] {
        QSet<QString> t;
        for (const char *nome :
             {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO", "TBCAMPOS_ALTERADOS"}) {
            t.insert(QLatin1String(nome));
            t.insert(QLatin1String(nome) + QStringLiteral("_EXCLUIDO"));
        }
        for (const char *nome :
             {"TBSACADO", "TBREMESSA", "TBREMESSA_ITEM", "TBREMESSA_RETOMADA", "TBTITULO_RESPOSTA", "TBLIMPEZA"})
            t.insert(QLatin1String(nome));
        return t;
    }();
    return tabelas;
}

// Columns that many rows of the history share: a search by these alone
// goes over a beneficiary's history, every remittance of a day's number,
// every row of a kind or a state.
const QSet<QString> &colunasLargas()
{
    static const QSet<QString> colunas{
        QStringLiteral("COD_CEDENTE"),     QStringLiteral("NUMERO_REGISTRO"), QStringLiteral("NUM_REMESSA"),
        QStringLiteral("SITUACAO_TITULO"), QStringLiteral("SITUACAO"),        QStringLiteral("TIPO"),
        QStringLiteral("TIPO_PAR"),        QStringLiteral("INCERTA"),         QStringLiteral("COD_OCORRENCIA"),
        QStringLiteral("OUTRO_ARQUIVO"),   QStringLiteral("DO_BACKUP")};
    return colunas;
}

// The name without its schema ("main.TBTITULO", "copia.TBTITULO").
QString semEsquema(const QString &nome)
{
    const qsizetype ponto = nome.lastIndexOf(u'.');
    return ponto >= 0 ? nome.mid(ponto + 1) : nome;
}

// --- the statement's names --------------------------------------------------

struct Simbolo {
    enum Tipo { Nome, Outro };
    Tipo tipo = Outro;
    QString valor;
    bool citado = false; // a quoted name, never a keyword
};

QList<Simbolo> simbolos(const QString &sql)
{
    QList<Simbolo> r;
    const qsizetype n = sql.size();
    qsizetype i = 0;
    const auto fecharEm = [&](QChar fim) {
        const qsizetype inicio = ++i;
        while (i < n && sql[i] != fim)
            ++i;
        const QString dentro = sql.mid(inicio, i - inicio);
        ++i;
        return dentro;
    };
    while (i < n) {
        const QChar c = sql[i];
        if (c.isSpace()) {
            ++i;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            while (i < n && sql[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            i = fim < 0 ? n : fim + 2;
        } else if (c == u'\'') {
            // A literal, its quotes doubled inside.
            ++i;
            while (i < n) {
                if (sql[i] == u'\'' && i + 1 < n && sql[i + 1] == u'\'')
                    i += 2;
                else if (sql[i++] == u'\'')
                    break;
            }
            r.append({Simbolo::Outro, QStringLiteral("'")});
        } else if (c == u'"' || c == u'`') {
            r.append({Simbolo::Nome, fecharEm(c), true});
        } else if (c == u'[') {
            r.append({Simbolo::Nome, fecharEm(u']'), true});
        } else if (c.isLetter() || c == u'_') {
            const qsizetype inicio = i;
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'_' || sql[i] == u'$'))
                ++i;
            r.append({Simbolo::Nome, sql.mid(inicio, i - inicio)});
        } else if (c.isDigit()) {
            while (i < n && (sql[i].isLetterOrNumber() || sql[i] == u'.'))
                ++i;
            r.append({Simbolo::Outro, QStringLiteral("0")});
        } else {
            r.append({Simbolo::Outro, QString(c)});
            ++i;
        }
    }
    return r;
}

bool palavra(const QList<Simbolo> &s, qsizetype i, const char *p)
{
    return i < s.size() && s[i].tipo == Simbolo::Nome && !s[i].citado
           && s[i].valor.compare(QLatin1String(p), Qt::CaseInsensitive) == 0;
}

bool sinal(const QList<Simbolo> &s, qsizetype i, char16_t c)
{
    return i < s.size() && s[i].tipo == Simbolo::Outro && s[i].valor == QChar(c);
}

// Past the parenthesis that opens at `i`.
qsizetype depoisDosParenteses(const QList<Simbolo> &s, qsizetype i)
{
    int nivel = 0;
    for (; i < s.size(); ++i) {
        if (sinal(s, i, u'('))
            ++nivel;
        else if (sinal(s, i, u')') && --nivel == 0)
            return i + 1;
    }
    return i;
}

// Words that end a table's reference instead of naming it again.
bool fimDaReferencia(const Simbolo &s)
{
    static const QSet<QString> palavras{
        QStringLiteral("WHERE"),     QStringLiteral("ON"),        QStringLiteral("USING"),  QStringLiteral("JOIN"),
        QStringLiteral("LEFT"),      QStringLiteral("RIGHT"),     QStringLiteral("FULL"),   QStringLiteral("INNER"),
        QStringLiteral("CROSS"),     QStringLiteral("NATURAL"),   QStringLiteral("OUTER"),  QStringLiteral("GROUP"),
        QStringLiteral("ORDER"),     QStringLiteral("LIMIT"),     QStringLiteral("SET"),    QStringLiteral("VALUES"),
        QStringLiteral("SELECT"),    QStringLiteral("DEFAULT"),   QStringLiteral("UNION"),  QStringLiteral("EXCEPT"),
        QStringLiteral("INTERSECT"), QStringLiteral("WINDOW"),    QStringLiteral("HAVING"), QStringLiteral("INDEXED"),
        QStringLiteral("NOT"),       QStringLiteral("RETURNING"), QStringLiteral("DO"),     QStringLiteral("OFFSET"),
        QStringLiteral("WITH"),      QStringLiteral("AS")};
    return s.tipo != Simbolo::Nome || (!s.citado && palavras.contains(s.valor.toUpper()));
}

// What each name a plan may show stands for in the statement: a table's
// name for itself, an alias for its table (or a subquery's, or a
// function's), upper case.
QHash<QString, QSet<QString>> nomesDoComando(const QString &sql)
{
    const QList<Simbolo> s = simbolos(sql);
    QHash<QString, QSet<QString>> nomes;
    // One reference from `j`: a table (with its schema), a table-valued
    // function or a subquery, and its alias; past it.
    const auto referencia = [&](qsizetype j) {
        QString tabela;
        if (sinal(s, j, u'(')) {
            j = depoisDosParenteses(s, j);
            tabela = QStringLiteral("(SUBQUERY)");
        } else if (j < s.size() && s[j].tipo == Simbolo::Nome) {
            tabela = s[j++].valor.toUpper();
            while (sinal(s, j, u'.') && j + 1 < s.size() && s[j + 1].tipo == Simbolo::Nome) {
                tabela = s[j + 1].valor.toUpper();
                j += 2;
            }
            nomes[tabela].insert(tabela);
            // A function's arguments or an insert's columns.
            if (sinal(s, j, u'('))
                j = depoisDosParenteses(s, j);
        } else {
            return j;
        }
        if (palavra(s, j, "AS"))
            ++j;
        if (j < s.size() && !fimDaReferencia(s[j]))
            nomes[s[j++].valor.toUpper()].insert(tabela);
        return j;
    };
    for (qsizetype i = 0; i < s.size(); ++i) {
        const bool lista = palavra(s, i, "FROM");
        if (!lista && !palavra(s, i, "JOIN") && !palavra(s, i, "UPDATE") && !palavra(s, i, "INTO"))
            continue;
        qsizetype j = i + 1;
        if (palavra(s, i, "UPDATE") && palavra(s, j, "OR"))
            j += 2;
        j = referencia(j);
        while (lista && sinal(s, j, u','))
            j = referencia(j + 1);
    }
    return nomes;
}

// Whether the statement reads the table (or alias) `nomeNoPlano` whole,
// with no condition of its own: a reference to it in a FROM list that
// nothing but the end of its query follows (the end, a closing
// parenthesis, a compound operator). SQLite shows the one-row look-up of
// min() or max() over such a table as a SEARCH with no constraint.
bool lidaInteira(const QString &sql, const QString &nomeNoPlano)
{
    const QList<Simbolo> s = simbolos(sql);
    const QString nome = semEsquema(nomeNoPlano).toUpper();
    bool alguma = false;
    for (qsizetype i = 0; i < s.size(); ++i) {
        if (!palavra(s, i, "FROM"))
            continue;
        qsizetype j = i + 1;
        if (j >= s.size() || s[j].tipo != Simbolo::Nome)
            continue;
        QString tabela = s[j++].valor.toUpper();
        while (sinal(s, j, u'.') && j + 1 < s.size() && s[j + 1].tipo == Simbolo::Nome) {
            tabela = s[j + 1].valor.toUpper();
            j += 2;
        }
        if (palavra(s, j, "AS"))
            ++j;
        QString alias;
        if (j < s.size() && !fimDaReferencia(s[j]))
            alias = s[j++].valor.toUpper();
        if (tabela != nome && alias != nome)
            continue;
        const bool fim = j >= s.size() || sinal(s, j, u')') || sinal(s, j, u';') || palavra(s, j, "UNION")
                         || palavra(s, j, "EXCEPT") || palavra(s, j, "INTERSECT");
        if (!fim)
            return false;
        alguma = true;
    }
    return alguma;
}

// The table of the history a plan's name stands for: itself, or the table
// its alias names; empty when it stands for none.
QString tabelaDoNome(const QString &nomeNoPlano, const QHash<QString, QSet<QString>> &nomes)
{
    const QString nome = semEsquema(nomeNoPlano).toUpper();
    if (tabelasDoHistorico().contains(nome))
        return nome;
    QStringList tabelas;
    for (const QString &t : nomes.value(nome))
        if (tabelasDoHistorico().contains(t))
            tabelas << t;
    tabelas.sort();
    return tabelas.isEmpty() ? QString() : tabelas.join(QStringLiteral(" ou "));
}

// The constraints of a SEARCH line ("(Cod_cedente=? AND Nosso_Numero>?)"),
// each as written; none when the line has no list.
QStringList restricoes(QString linha)
{
    // The outer join it is part of, after the list.
    for (const QLatin1String juncao : {QLatin1String(" LEFT-JOIN"), QLatin1String(" RIGHT-JOIN")})
        if (linha.endsWith(juncao))
            linha.chop(juncao.size());
    if (!linha.endsWith(u')'))
        return {};
    const qsizetype abre = linha.lastIndexOf(QStringLiteral(" ("));
    if (abre < 0)
        return {};
    return linha.mid(abre + 2, linha.size() - abre - 3).split(QStringLiteral(" AND "));
}

// Every constraint an equality on a column that many rows of the history
// share.
bool soColunasLargas(const QStringList &restricoes)
{
    if (restricoes.isEmpty())
        return false;
    for (const QString &r : restricoes) {
        if (!r.endsWith(QStringLiteral("=?")) || r.contains(u'<') || r.contains(u'>'))
            return false;
        if (!colunasLargas().contains(r.chopped(2).trimmed().toUpper()))
            return false;
    }
    return true;
}

QString primeiraPalavra(const QString &texto)
{
    const qsizetype espaco = texto.indexOf(u' ');
    return espaco < 0 ? texto : texto.left(espaco);
}

// --- the recording ----------------------------------------------------------

// Only statements that read or write rows have a plan worth reading; the
// others (a transaction's, a pragma, an attachment, the schema's) are
// counted only: preparing some of them again does their work again.
bool temPlano(const QString &sql)
{
    const QString inicio = primeiraPalavra(sql.trimmed()).toUpper();
    return inicio == QLatin1String("SELECT") || inicio == QLatin1String("INSERT") || inicio == QLatin1String("UPDATE")
           || inicio == QLatin1String("DELETE") || inicio == QLatin1String("WITH") || inicio == QLatin1String("REPLACE")
           || inicio == QLatin1String("VALUES");
}

bool laco(const LinhaDoPlano &l)
{
    return l.texto.startsWith(QLatin1String("SCAN ")) || l.texto.startsWith(QLatin1String("SEARCH "));
}

// A loop that reads one row at most: the constant row, a row by its key.
bool umaLinha(const LinhaDoPlano &l)
{
    return l.texto == QLatin1String("SCAN CONSTANT ROW") || l.texto.endsWith(QLatin1String("(rowid=?)"));
}

// The lines run once for each row of a query around them: under a
// correlated subquery, and the inner loops of a join (a loop after another
// of the same query that may read more than one row). A common table
// expression materialized is read once, wherever the plan shows it.
void marcarPorLinha(QList<LinhaDoPlano> &linhas)
{
    QHash<int, qsizetype> porId;
    QList<bool> interno(linhas.size(), false);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        porId.insert(linhas[i].id, i);
        if (!laco(linhas[i]))
            continue;
        for (qsizetype j = 0; j < i && !interno[i]; ++j)
            interno[i] = linhas[j].pai == linhas[i].pai && laco(linhas[j]) && !umaLinha(linhas[j]);
    }
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        LinhaDoPlano &l = linhas[i];
        l.porLinha = interno[i];
        for (int pai = l.pai; pai != 0 && !l.porLinha;) {
            const auto it = porId.constFind(pai);
            if (it == porId.cend())
                break;
            if (linhas[*it].texto.startsWith(QLatin1String("MATERIALIZE ")))
                break;
            l.porLinha = linhas[*it].texto.startsWith(QLatin1String("CORRELATED ")) || interno[*it];
            pai = linhas[*it].pai;
        }
    }
}

// Set while this thread reads a plan: its own statements are not counted.
thread_local bool tLendoPlano = false;

// The plan of `sql` on `db`, or why it could not be read.
QList<LinhaDoPlano> lerPlano(sqlite3 *db, const QByteArray &sql, QString &erro)
{
    QList<LinhaDoPlano> linhas;
    const QByteArray texto = QByteArrayLiteral("EXPLAIN QUERY PLAN ") + sql;
    tLendoPlano = true;
    sqlite3_stmt *st = nullptr;
    int rc = sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr);
    if (rc == SQLITE_OK) {
        while ((rc = sqlite3_step(st)) == SQLITE_ROW)
            linhas.append({sqlite3_column_int(st, 0), sqlite3_column_int(st, 1),
                           QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 3)))});
    }
    if (rc != SQLITE_DONE)
        erro = QString::fromUtf8(sqlite3_errmsg(db));
    sqlite3_finalize(st);
    tLendoPlano = false;
    marcarPorLinha(linhas);
    return linhas;
}

// The instructions of the program of `sql` on `db` (0 when it cannot be
// prepared).
qint64 tamanhoDoPrograma(sqlite3 *db, const QByteArray &sql)
{
    const QByteArray texto = QByteArrayLiteral("EXPLAIN ") + sql;
    tLendoPlano = true;
    sqlite3_stmt *st = nullptr;
    qint64 n = 0;
    if (sqlite3_prepare_v2(db, texto.constData(), int(texto.size()), &st, nullptr) == SQLITE_OK)
        while (sqlite3_step(st) == SQLITE_ROW)
            ++n;
    sqlite3_finalize(st);
    tLendoPlano = false;
    return n;
}

struct Gravado {
    qint64 vezes = 0;
    QList<QList<LinhaDoPlano>> planos;
    QString erro;
    QSet<quintptr> lidoEm; // the connections its plan was read on
    qint64 passosMax = 0;  // the engine's steps of its costliest run
    qint64 programa = 0;   // the instructions of its program, the longest
};

// What the recorder keeps. Never destroyed: a statement a closed
// connection's owner still steps finds it.
struct Estado {
    std::mutex trava;
    bool ativo = false;
    QHash<QString, Gravado> comandos;
    QSet<quintptr> rastreadas;
};
Estado &estado()
{
    static Estado *e = new Estado;
    return *e;
}

int rastrear(unsigned tipo, void *, void *p, void *x)
{
    if (tLendoPlano)
        return 0;
    Estado &e = estado();
    if (tipo == SQLITE_TRACE_CLOSE) {
        // Another connection may come at the same address.
        const std::lock_guard<std::mutex> l(e.trava);
        e.rastreadas.remove(quintptr(p));
        for (Gravado &g : e.comandos)
            g.lidoEm.remove(quintptr(p));
        return 0;
    }
    if (tipo == SQLITE_TRACE_PROFILE) {
        // A run ended (done, reset or finalized): its steps, counted from
        // its start.
        auto *st = static_cast<sqlite3_stmt *>(p);
        const char *sql = sqlite3_sql(st);
        const qint64 passos = sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
        if (!sql)
            return 0;
        const std::lock_guard<std::mutex> l(e.trava);
        if (!e.ativo)
            return 0;
        const auto it = e.comandos.find(QString::fromUtf8(sql));
        if (it != e.comandos.end())
            it->passosMax = std::max(it->passosMax, passos);
        return 0;
    }
    if (tipo != SQLITE_TRACE_STMT)
        return 0;
    // A trigger's statement comes as a comment.
    const char *texto = static_cast<const char *>(x);
    if (texto && texto[0] == '-' && texto[1] == '-')
        return 0;
    auto *st = static_cast<sqlite3_stmt *>(p);
    const char *sql = sqlite3_sql(st);
    if (!sql)
        return 0;
    // Its steps from this run's start only: the count goes on across runs.
    (void)sqlite3_stmt_status(st, SQLITE_STMTSTATUS_VM_STEP, 1);
    sqlite3 *db = sqlite3_db_handle(st);
    const QString chave = QString::fromUtf8(sql);
    bool ler = false;
    {
        const std::lock_guard<std::mutex> l(e.trava);
        if (!e.ativo)
            return 0;
        Gravado &g = e.comandos[chave];
        ++g.vezes;
        if (!g.lidoEm.contains(quintptr(db))) {
            g.lidoEm.insert(quintptr(db));
            ler = temPlano(chave);
        }
    }
    if (!ler)
        return 0;
    // Read on the connection as the statement starts, before it takes any
    // lock: what it sees now (an attached backup, a temporary table) may
    // be gone at the end.
    QString erro;
    const QList<LinhaDoPlano> plano = lerPlano(db, QByteArray(sql), erro);
    const qint64 programa = tamanhoDoPrograma(db, QByteArray(sql));
    const std::lock_guard<std::mutex> l(e.trava);
    Gravado &g = e.comandos[chave];
    g.programa = std::max(g.programa, programa);
    if (!erro.isEmpty()) {
        if (g.erro.isEmpty())
            g.erro = erro;
    } else if (!g.planos.contains(plano)) {
        g.planos.append(plano);
    }
    return 0;
}

constexpr unsigned kRastro = SQLITE_TRACE_STMT | SQLITE_TRACE_PROFILE | SQLITE_TRACE_CLOSE;

void rastrearConexao(sqlite3 *db)
{
    Estado &e = estado();
    {
        const std::lock_guard<std::mutex> l(e.trava);
        e.rastreadas.insert(quintptr(db));
    }
    sqlite3_trace_v2(db, kRastro, &rastrear, nullptr);
}

// Every connection opened while a recorder lives.
int aoAbrir(sqlite3 *db, const char **, const void *)
{
    Estado &e = estado();
    bool ativo;
    {
        const std::lock_guard<std::mutex> l(e.trava);
        ativo = e.ativo;
    }
    if (ativo)
        rastrearConexao(db);
    return SQLITE_OK;
}

using Extensao = void (*)();
Extensao extensao() { return reinterpret_cast<Extensao>(reinterpret_cast<void *>(&aoAbrir)); }

QString textoDoPlano(const QList<LinhaDoPlano> &plano)
{
    QStringList linhas;
    QHash<int, int> nivel;
    for (const LinhaDoPlano &l : plano) {
        const int n = nivel.value(l.pai, -1) + 1;
        nivel.insert(l.id, n);
        linhas << QString(4 + 2 * n, u' ') + l.texto;
    }
    return linhas.join(u'\n');
}

// The engine's steps a visited row costs at least: its column read, the
// comparison, the step to the next one.
constexpr qint64 kPassosPorLinha = 4;

// The tables of the history the loops of `plano` read, however they reach
// them (a search by the key too).
QStringList tabelasLidas(const QString &sql, const QList<LinhaDoPlano> &plano)
{
    const QHash<QString, QSet<QString>> nomes = nomesDoComando(sql);
    QStringList r;
    for (const LinhaDoPlano &l : plano) {
        if (!laco(l))
            continue;
        const QString tabela = tabelaDoNome(primeiraPalavra(l.texto.mid(l.texto.indexOf(u' ') + 1)), nomes);
        if (!tabela.isEmpty() && !r.contains(tabela))
            r << tabela;
    }
    return r;
}

// Whether `plano` scans a table (of the history or not; not a table-valued
// function's rows nor the constant row).
bool percorreOutraTabela(const QList<LinhaDoPlano> &plano)
{
    for (const LinhaDoPlano &l : plano)
        if (l.texto.startsWith(QLatin1String("SCAN ")) && !umaLinha(l) && !l.texto.contains(QLatin1String(" VIRTUAL TABLE ")))
            return true;
    return false;
}

} // namespace

bool tabelaDoHistorico(const QString &nome) { return tabelasDoHistorico().contains(semEsquema(nome).toUpper()); }

QList<LinhaDoPlano> planoDe(Conexao &conexao, const QString &sql)
{
    QString erro;
    const QList<LinhaDoPlano> plano = lerPlano(conexao.handle(), sql.toUtf8(), erro);
    if (!erro.isEmpty())
        throw Erro(dados::ErroComando, QStringLiteral("O plano de '%1' não pôde ser lido: %2").arg(sql, erro));
    return plano;
}

QList<Varredura> varredurasDoPlano(const QString &sql, const QList<LinhaDoPlano> &plano, bool porItem)
{
    const QHash<QString, QSet<QString>> nomes = nomesDoComando(sql);
    QList<Varredura> r;
    for (const LinhaDoPlano &l : plano) {
        if (!porItem && !l.porLinha)
            continue;
        const QString &t = l.texto;
        QString nome;
        bool percorre = false;
        if (t.startsWith(QLatin1String("SCAN "))) {
            nome = primeiraPalavra(t.mid(5));
            percorre = true;
        } else if (t.startsWith(QLatin1String("SEARCH "))) {
            nome = primeiraPalavra(t.mid(7));
            // An automatic index is built over the whole table each time the
            // statement runs. A search with no constraint walks the table (or
            // an index of it) until a row matches: a scan, but for min() or
            // max() of a table read whole, which takes its first or last row.
            const QStringList r = restricoes(t);
            percorre = (porItem && t.contains(QLatin1String(" AUTOMATIC "))) || soColunasLargas(r)
                       || (r.isEmpty() && !lidaInteira(sql, nome));
        } else if (porItem && t.startsWith(QLatin1String("BLOOM FILTER ON "))) {
            nome = primeiraPalavra(t.mid(16));
            percorre = true;
        }
        if (!percorre)
            continue;
        const QString tabela = tabelaDoNome(nome, nomes);
        if (!tabela.isEmpty())
            r.append({sql, 0, t, tabela});
    }
    return r;
}

GravadorDePlanos::GravadorDePlanos(const QList<Conexao *> &conexoes)
{
    Estado &e = estado();
    {
        const std::lock_guard<std::mutex> l(e.trava);
        if (e.ativo)
            throw Erro(dados::OperacaoInvalida, QStringLiteral("Já há um gravador de planos."));
        e.ativo = true;
        e.comandos.clear();
    }
    m_gravando = true;
    sqlite3_auto_extension(extensao());
    for (Conexao *c : conexoes)
        if (c && c->handle())
            rastrearConexao(c->handle());
}

GravadorDePlanos::~GravadorDePlanos() { parar(); }

void GravadorDePlanos::parar()
{
    if (!m_gravando)
        return;
    m_gravando = false;
    sqlite3_cancel_auto_extension(extensao());
    Estado &e = estado();
    QSet<quintptr> rastreadas;
    {
        const std::lock_guard<std::mutex> l(e.trava);
        e.ativo = false;
        rastreadas.swap(e.rastreadas);
    }
    for (const quintptr db : std::as_const(rastreadas))
        sqlite3_trace_v2(reinterpret_cast<sqlite3 *>(db), 0, nullptr, nullptr);
}

QList<ComandoGravado> GravadorDePlanos::comandos() const
{
    Estado &e = estado();
    QList<ComandoGravado> r;
    {
        const std::lock_guard<std::mutex> l(e.trava);
        for (auto it = e.comandos.cbegin(); it != e.comandos.cend(); ++it)
            r.append({it.key(), it->vezes, it->planos, it->erro, it->passosMax, it->programa});
    }
    std::sort(r.begin(), r.end(), [](const ComandoGravado &a, const ComandoGravado &b) {
        return a.vezes != b.vezes ? a.vezes > b.vezes : a.sql < b.sql;
    });
    return r;
}

QList<ComandoGravado> GravadorDePlanos::porItem(qint64 itens) const
{
    QList<ComandoGravado> r;
    for (const ComandoGravado &c : comandos())
        if (c.vezes >= itens)
            r.append(c);
    return r;
}

QList<Varredura> GravadorDePlanos::varreduras(qint64 itens) const
{
    QList<Varredura> r;
    for (const ComandoGravado &c : comandos()) {
        QStringList vistas;
        for (const QList<LinhaDoPlano> &plano : c.planos)
            for (Varredura v : varredurasDoPlano(c.sql, plano, c.vezes >= itens)) {
                if (vistas.contains(v.linha))
                    continue;
                vistas << v.linha;
                v.vezes = c.vezes;
                r.append(v);
            }
        // A statement run per item whose plan finds its rows by an index
        // that narrows them to many (the remittance's number and date, not
        // the item): one of its runs visited about as many rows as it ran
        // times, every item for each item.
        // Its steps are the history's rows only where it walks no other
        // table (a code table, the record of the remittance files), whose
        // rows cost steps too.
        if (!vistas.isEmpty() || c.vezes < itens || c.programa == 0 || c.passosMax - c.programa < kPassosPorLinha * c.vezes)
            continue;
        QStringList tabelas;
        bool outras = false;
        for (const QList<LinhaDoPlano> &plano : c.planos) {
            for (const QString &t : tabelasLidas(c.sql, plano))
                if (!tabelas.contains(t))
                    tabelas << t;
            outras = outras || percorreOutraTabela(plano);
        }
        if (tabelas.isEmpty() || outras)
            continue;
        r.append({c.sql, c.vezes,
                  QStringLiteral("uma execução deu %1 passos, além das %2 instruções do programa: mais de %3 por vez que rodou")
                      .arg(c.passosMax)
                      .arg(c.programa)
                      .arg(kPassosPorLinha),
                  tabelas.join(QStringLiteral(" ou "))});
    }
    return r;
}

::testing::AssertionResult GravadorDePlanos::semVarreduras(qint64 itens) const
{
    QStringList falhas;
    QString ultimo;
    for (const Varredura &v : varreduras(itens)) {
        if (v.sql != ultimo)
            falhas << QStringLiteral("%1 vez(es): %2").arg(v.vezes).arg(v.sql);
        ultimo = v.sql;
        falhas << QStringLiteral("    %1   <- %2").arg(v.linha, v.tabela);
    }
    for (const ComandoGravado &c : porItem(itens))
        if (c.planos.isEmpty() && !c.erro.isEmpty())
            falhas << QStringLiteral("%1 vez(es), plano não lido (%2): %3").arg(c.vezes).arg(c.erro, c.sql);
    if (falhas.isEmpty())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "comandos que percorrem tabelas do histórico (por item: " << itens
                                         << " vezes ou mais; os outros, pelo que roda a cada linha):\n"
                                         << falhas.join(u'\n').toStdString();
}

QString GravadorDePlanos::relatorio(qint64 itens) const
{
    QStringList r;
    for (const ComandoGravado &c : porItem(itens)) {
        r << QStringLiteral("%1 vez(es), %3 passos na execução mais cara, programa de %4 instruções: %2")
                 .arg(c.vezes)
                 .arg(c.sql)
                 .arg(c.passosMax)
                 .arg(c.programa);
        for (const QList<LinhaDoPlano> &plano : c.planos)
            r << textoDoPlano(plano);
        if (!c.erro.isEmpty())
            r << QStringLiteral("    (%1)").arg(c.erro);
    }
    return r.join(u'\n');
}

// --- the history --------------------------------------------------------------

void gerarHistorico(const Historico &h, Conexao &conexao)
{
    // Built by joining, not by QString::arg: printf's "%08d" reads as one of
    // its markers.
    const QString contagem = QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i + 1 < ?1) ");
    const qint64 p = h.primeiroCodigo;
    const QString ced = h.cedente;
    Transacao t(conexao);
    // Titles i (0 up to `quantos`): Cod_Titulo `cod` + i, nosso número
    // `nosso` + i, sent in remittance 1 + i % 2 of the day `inicio` + i / 10;
    // every fourth one paid since, the others registered.
    const auto titulos = [&](const QString &tabela, qint64 cod, qint64 nosso, int quantos, const QString &inicio,
                             qint64 limpeza) {
        conexao.executar(
            contagem + QStringLiteral("INSERT INTO ") + tabela
                + QStringLiteral(" (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira, Num_Documento,"
                                 " Tipo_cobranca, resp_impressao, tipo_vencimento, Data_Emissao, Data_Vencimento, Valor_Titulo,"
                                 " Ind_Aceite, Seu_Numero, Tipo_Sacado, Cod_Sacado, Nome_Sacado, numero_registro, data_registro,"
                                 " cod_ocorrencia, cod_ocorrencia_rejeitada, data_ocorrencia, Ult_atualizacao, COD_LIMPEZA)"
                                 " SELECT ?2 + i, ?3, printf('%08d', ?4 + i), '00', 1, 1, 'C', 'B', 'D', d, d, 10 + i % 90, 'N',"
                                 " 'H-' || i, 'F', printf('%011d', 5000000000 + ?4 + i), 'PAGADOR ' || i, 1 + i % 2, d,"
                                 " CASE WHEN i % 4 = 0 THEN 6 ELSE 2 END, '0', d, d || ' 09:00:00', ?6"
                                 " FROM (SELECT i, strftime('%d/%m/%Y', ?5, '+' || (i / 10) || ' days') AS d FROM n)"),
            {quantos, cod, ced, nosso, inicio, limpeza});
    };
    titulos(QStringLiteral("TBTITULO"), p, h.primeiroNossoNumero, h.titulos, QStringLiteral("2023-01-02"), 0);
    // The cleaned-up titles, in batches of ten of 2022.
    const qint64 pLimpos = p + h.titulos;
    const int lotes = (h.limpos + 9) / 10;
    conexao.executar(contagem
                         + QStringLiteral("INSERT INTO TBLIMPEZA (COD_LIMPEZA, Data_hora_limpeza, Usuario_limpeza, Tipo_limpeza)"
                                          " SELECT ?2 + i, strftime('%d/%m/%Y 18:00:00', '2022-12-01', '+' || i || ' days'),"
                                          " 'ADMIN', 'T' FROM n"),
                     {lotes, p});
    for (int lote = 0; lote < lotes; ++lote)
        titulos(QStringLiteral("TBTITULO_EXCLUIDO"), pLimpos + lote * 10, h.primeiroNossoNumero + h.titulos + lote * 10,
                std::min(10, h.limpos - lote * 10), QDate(2022, 6, 1).addDays(lote).toString(QStringLiteral("yyyy-MM-dd")),
                p + lote);
    // Their instructions and messages, and the log row of each one sent
    // (its nosso número without its leading zeros, its code the title's).
    const QVariantList faixa{ced, p, pLimpos + h.limpos};
    for (const QString &sufixo : {QString(), QStringLiteral("_EXCLUIDO")}) {
        const QString deles = QStringLiteral(" FROM TBTITULO") + sufixo
                              + QStringLiteral(" WHERE Cod_cedente = ? AND Cod_Titulo >= ? AND Cod_Titulo < ?");
        conexao.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO") + sufixo
                             + QStringLiteral(" (Cod_Titulo, cod_texto_instrucao, Data, prazo, percentual, valor, COD_LIMPEZA)"
                                              " SELECT Cod_Titulo, 16, '', 5, 0, 0, COD_LIMPEZA")
                             + deles + QStringLiteral(" UNION ALL SELECT Cod_Titulo, 12, '', 3, 2.0, 0, COD_LIMPEZA") + deles,
                         faixa + faixa);
        conexao.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM") + sufixo
                             + QStringLiteral(" (cod_titulo, Local_Impressao, Descr_mensagem, ult_atualizacao, COD_LIMPEZA)"
                                              " SELECT Cod_Titulo, 'F', 'Não receber após o vencimento.', Ult_atualizacao,"
                                              " COD_LIMPEZA")
                             + deles,
                         faixa);
        conexao.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO") + sufixo
                             + QStringLiteral(" (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, situacao_titulo,"
                                              " data_situacao, ult_atualizacao, data_remessa, num_remessa, COD_LIMPEZA)"
                                              " SELECT Cod_Titulo, Cod_cedente, CAST(CAST(Nosso_Numero AS INTEGER) AS TEXT),"
                                              " NC_Nosso_Numero, 'G', data_registro, data_registro || ' 00:00:00', data_registro,"
                                              " numero_registro, COD_LIMPEZA")
                             + deles,
                         faixa);
    }
    // The requests (a write-off every third one, alterations with a changed
    // field otherwise) of the live titles and of half the cleaned-up ones,
    // sent in remittance 3 of days of 2023; their codes after the log rows'.
    const qint64 pPedidos = pLimpos + h.limpos;
    for (const QString &sufixo : {QString(), QStringLiteral("_EXCLUIDO")}) {
        const bool limpos = !sufixo.isEmpty();
        conexao.executar(
            contagem + QStringLiteral("INSERT INTO TBALTERACAO_TITULO") + sufixo
                + QStringLiteral(" (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, situacao_titulo, data_situacao,"
                                 " ult_atualizacao, data_remessa, num_remessa, COD_LIMPEZA)"
                                 " SELECT ?2 + i, T.Cod_cedente, T.Nosso_Numero, T.NC_Nosso_Numero,"
                                 " CASE WHEN i % 3 = 0 THEN 'B' ELSE 'A' END, d, d || ' 00:00:00', d, 3, T.COD_LIMPEZA"
                                 " FROM (SELECT i, strftime('%d/%m/%Y', '2023-03-01', '+' || (i / 10) || ' days') AS d FROM n)"
                                 " JOIN TBTITULO")
                + sufixo + QStringLiteral(" T ON T.Cod_Titulo = ?3 + i % ?4"),
            {limpos ? h.limpos / 2 : h.pedidos, pPedidos + (limpos ? h.pedidos : 0), limpos ? pLimpos : p,
             std::max(1, limpos ? h.limpos : h.titulos)});
        conexao.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS") + sufixo
                             + QStringLiteral(" (cod_Alteracao, cod_campo, conteudo_campo, ult_atualizacao, COD_LIMPEZA)"
                                              " SELECT cod_alteracao, 6, '30/12/2023', ult_atualizacao, COD_LIMPEZA"
                                              " FROM TBALTERACAO_TITULO")
                             + sufixo
                             + QStringLiteral(" WHERE cod_cedente = ? AND cod_alteracao >= ? AND upper(situacao_titulo) = 'A'"),
                         {ced, pPedidos});
    }
    // The remittances made, one for each day and number the marks hold, in
    // the order of their days, and what each carried.
    const QString marcas = QStringLiteral(
        "SELECT data_remessa AS d, num_remessa AS m FROM TBALTERACAO_TITULO WHERE cod_cedente = ?1"
        " AND cod_alteracao >= ?2 AND num_remessa > 0 UNION ALL"
        " SELECT data_remessa, num_remessa FROM TBALTERACAO_TITULO_EXCLUIDO WHERE cod_cedente = ?1"
        " AND cod_alteracao >= ?2 AND num_remessa > 0");
    const QString ordem = QStringLiteral("row_number() OVER (ORDER BY substr(d, 7, 4) || substr(d, 4, 2) || substr(d, 1, 2), m)");
    conexao.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                                    " SELECT ?2 + ")
                         + ordem + QStringLiteral(", ?1, d, m, printf('sha256:4000:%064d', ?2 + ") + ordem
                         + QStringLiteral(") FROM (SELECT DISTINCT d, m FROM (") + marcas + QStringLiteral("))"),
                     {ced, p});
    for (const QString &sufixo : {QString(), QStringLiteral("_EXCLUIDO")})
        conexao.executar(
            QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                           " data_remessa, num_remessa) SELECT R.Cod_remessa, upper(A.situacao_titulo), A.cod_alteracao,"
                           " A.cod_cedente, CAST(A.nosso_numero AS INTEGER), A.data_remessa, A.num_remessa"
                           " FROM TBALTERACAO_TITULO")
                + sufixo
                + QStringLiteral(" A JOIN TBREMESSA R ON R.Cod_cedente = A.cod_cedente AND R.data_remessa ="
                                 " A.data_remessa AND R.num_remessa = A.num_remessa"
                                 " WHERE A.cod_cedente = ? AND A.cod_alteracao >= ?"),
            {ced, p});
    // The bank's answers, each from a file of its day: the entry of every
    // title, paired with the item that carried it; the answer to each
    // request; a payment of every fourth title.
    conexao.executar(
        QStringLiteral(
            "INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia, Ultima_remessa,"
            " Incerta, Arquivo, Linha, Remessa_par, Tipo_par, Item_par)"
            " SELECT I.Cod_cedente, I.Nosso_Numero, CASE I.Tipo WHEN 'G' THEN 2 WHEN 'A' THEN 14 ELSE 10 END,"
            " I.data_remessa, I.Cod_remessa, 0, printf('sha256:8000:%064d', I.Cod_remessa), I.Cod_item % 1000 + 2,"
            " I.Cod_remessa, I.Tipo, I.Cod_item FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ?1 AND I.Cod_remessa > ?2"
            " UNION ALL"
            " SELECT I.Cod_cedente, I.Nosso_Numero, 6, I.data_remessa, I.Cod_remessa, 0,"
            " printf('sha256:9000:%064d', I.Cod_remessa), I.Cod_item % 1000 + 2, 0, '', 0 FROM TBREMESSA_ITEM I"
            " WHERE I.Cod_cedente = ?1 AND I.Cod_remessa > ?2 AND I.Tipo = 'G' AND I.Cod_item % 4 = 0"),
        {ced, p});
    // The payers of those titles.
    conexao.executar(QStringLiteral("INSERT OR IGNORE INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                    " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao)"
                                    " SELECT Cod_Sacado, 'F', Nome_Sacado, 'RUA ' || Cod_Titulo, 'SAO PAULO', '01310100', 'SP',"
                                    " Ult_atualizacao FROM TBTITULO WHERE Cod_cedente = ? AND Cod_Titulo >= ?"),
                     {ced, p});
    t.confirmar();
}

void inserirTituloNaoEnviado(qint64 codTitulo, const QString &cedente, qint64 nossoNumero, Conexao &conexao)
{
    conexao.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Carteira,"
                       " Num_Documento, Tipo_cobranca, resp_impressao, tipo_vencimento, Data_Emissao, Data_Vencimento,"
                       " Valor_Titulo, Ind_Aceite, Seu_Numero, Tipo_Sacado, Cod_Sacado, Nome_Sacado, Ind_Instrucao,"
                       " Ind_Msg_frente, Ult_atualizacao) VALUES (?, ?, ?, '00', 1, 1, 'C', 'B', 'D', '14/03/2024',"
                       " '10/04/2024', 100.0, 'N', ?, 'F', '52998224725', 'PAGADOR', 'S', 'S', '14/03/2024 09:00:00')"),
        {codTitulo, cedente, QStringLiteral("%1").arg(nossoNumero, 8, 10, QLatin1Char('0')),
         QStringLiteral("NF-%1").arg(codTitulo)});
    conexao.executar(
        QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo, percentual, valor)"
                       " VALUES (?, 16, '', 5, 0, 0)"),
        {codTitulo});
    conexao.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem, ult_atualizacao)"
                                    " VALUES (?, 'F', 'Não receber após o vencimento.', '14/03/2024 09:00:00')"),
                     {codTitulo});
}

void gerarBaseParaCopia(const QString &cedente, const QString &outroCedente, int linhas, Conexao &conexao)
{
    for (const QString &c : {cedente, outroCedente})
        conexao.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                        " cod_inscricao) VALUES (?, 'EMPRESA', 'J', '11222333000181')"),
                         {c});
    gerarHistorico({.cedente = cedente}, conexao);
    gerarHistorico({.cedente = outroCedente, .primeiroCodigo = 200001}, conexao);
    for (int i = 1; i <= linhas; ++i) {
        for (const char *t : {"TBMENS_FRENTE", "TBMENS_VERSO", "TBMENS_CEDENTE"})
            conexao.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao)"
                                            " VALUES (?, 'AVISO', 'Pague em dia.', '01/03/2024 08:00:00')")
                                 .arg(QLatin1String(t)),
                             {i});
        conexao.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, 'x', '', 'U')"),
                         {QStringLiteral("USUARIO%1").arg(i)});
    }
    conexao.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
}

} // namespace fx::teste
