#include "core/dados/conexao.h"

#include "core/dados/funcoessql.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMetaType>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QUrl>

#include <sqlite3.h>

#include <limits>

namespace fx {

Conexao gCnnBanco(QStringLiteral("gCnnBanco"));
Conexao gCnnBackup(QStringLiteral("gCnnBackup"));

namespace {

Erro erroDoDriver(const QSqlError &e)
{
    bool ok = false;
    const int codigo = e.nativeErrorCode().toInt(&ok);
    QString texto = e.databaseText().trimmed();
    if (texto.isEmpty() || !ok || (codigo & 0xff) == SQLITE_MISUSE)
        texto = e.driverText().trimmed();
    if (texto.isEmpty())
        texto = QStringLiteral("Erro no banco de dados.");
    // Without a code the driver refused the statement before the engine saw
    // it (for example, more or fewer values than placeholders).
    if (!ok || codigo == SQLITE_OK)
        return Erro(dados::ErroComando, dados::fraseDoCodigo(SQLITE_ERROR), 0, texto);
    return dados::erroDoBanco(codigo, texto);
}

using dados::erroDoSqlite;

// The value as it is bound: NULL only for a null QVariant, never for an
// empty text; integers of every width as 64-bit integers (Qt would bind
// some of them as text). Dates never go to the database as QDate: they are
// 'dd/mm/yyyy' text made by the program.
QVariant paraVincular(const QVariant &v)
{
    if (v.isNull())
        return QVariant();
    switch (v.typeId()) {
    case QMetaType::QString: {
        const QString *s = static_cast<const QString *>(v.constData());
        return s->isNull() ? QVariant(QStringLiteral("")) : v;
    }
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double:
    case QMetaType::QByteArray:
        return v;
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
        return QVariant(v.toLongLong());
    case QMetaType::ULongLong: {
        const qulonglong u = v.toULongLong();
        if (u > qulonglong(std::numeric_limits<qint64>::max()))
            throw Erro(dados::ErroComando, QStringLiteral("Valor numérico fora do limite."));
        return QVariant(qint64(u));
    }
    case QMetaType::Float:
        return QVariant(v.toDouble());
    case QMetaType::QChar:
        return QVariant(QString(v.toChar()));
    default:
        throw Erro(dados::ErroComando,
                   QStringLiteral("Tipo de valor não aceito pelo banco de dados: %1.").arg(QString::fromLatin1(v.typeName())));
    }
}

// Transactions are begun and ended by fx::Transacao only, which keeps track
// of them; a statement of its own would leave the guards out of step.
void recusarControleDeTransacao(const QString &sql)
{
    static const QRegularExpression controle(
        QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
        QRegularExpression::CaseInsensitiveOption);
    if (controle.match(sql).hasMatch())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Transações são abertas e encerradas somente pela guarda de transação: %1").arg(sql.trimmed()));
}

QSqlQuery preparar(const QString &nomeConexao, const QString &sql, const QVariantList &valores)
{
    recusarControleDeTransacao(sql);
    QSqlQuery q(QSqlDatabase::database(nomeConexao, false));
    q.setForwardOnly(true);
    if (!q.prepare(sql))
        throw erroDoDriver(q.lastError());
    for (const QVariant &v : valores)
        q.addBindValue(paraVincular(v));
    return q;
}

quint64 &contadorConexoes()
{
    static quint64 n = 0;
    return n;
}

} // namespace

// --- Registros -------------------------------------------------------------

void Registros::proximo()
{
    if (fim())
        throw Erro(dados::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    ++m_posicao;
}

int Registros::indiceColuna(const QString &nome) const
{
    return m_indices.value(nome.toLower(), -1);
}

int Registros::indiceOuErro(const QString &nome) const
{
    const int i = indiceColuna(nome);
    if (i < 0)
        throw Erro(dados::CampoInexistente, QStringLiteral("O campo %1 não existe no resultado da consulta.").arg(nome));
    return i;
}

const QVariantList &Registros::linhaAtual() const
{
    if (fim())
        throw Erro(dados::SemRegistroAtual, QStringLiteral("Não há registro atual."));
    return m_linhas[size_t(m_posicao)];
}

QVariant Registros::valor(const QString &nome) const
{
    const int i = indiceOuErro(nome);
    return linhaAtual().at(i);
}

QVariant Registros::valor(int indice) const
{
    if (indice < 0 || indice >= colunas())
        throw Erro(dados::CampoInexistente, QStringLiteral("O campo %1 não existe no resultado da consulta.").arg(indice));
    return linhaAtual().at(indice);
}

QString Registros::texto(const QString &nome) const
{
    const QVariant v = valor(nome);
    return v.isNull() ? QString() : v.toString();
}

qint64 Registros::inteiro(const QString &nome) const
{
    const QVariant v = valor(nome);
    if (v.isNull())
        return 0;
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    return ok ? n : 0;
}

double Registros::real(const QString &nome) const
{
    const QVariant v = valor(nome);
    if (v.isNull())
        return 0;
    bool ok = false;
    const double d = v.toDouble(&ok);
    return ok ? d : 0;
}

// --- Conexao ---------------------------------------------------------------

Conexao::Conexao(const QString &nome)
    : m_nome(QStringLiteral("%1#%2").arg(nome).arg(++contadorConexoes()))
{
}

Conexao::~Conexao()
{
    // The global connection outlives the application object; by then the
    // process is ending and the engine rolls back whatever was left open.
    if (m_handle && QCoreApplication::instance()) {
        try {
            fechar();
        } catch (...) {
        }
    }
}

void Conexao::abrir(const QString &caminho) { abrirArquivo(caminho, false); }

void Conexao::abrirSomenteLeitura(const QString &caminho) { abrirArquivo(caminho, true); }

QString Conexao::uriSomenteLeitura(const QString &caminho)
{
    // immutable: the engine takes the file as one nobody changes, so it
    // neither locks it nor looks for a journal or log beside it. A backup is
    // never written in place (a new one takes its name by a rename), so the
    // file does not change under an open connection; a copy taken halfway
    // through a write is left to the integrity check of its reader.
    return QUrl::fromLocalFile(QFileInfo(caminho).absoluteFilePath()).toString(QUrl::FullyEncoded)
           + QStringLiteral("?mode=ro&immutable=1");
}

void Conexao::abrirArquivo(const QString &caminho, bool somenteLeitura)
{
    fechar();
    const QFileInfo info(caminho);
    m_caminho = caminho.isEmpty() ? QString() : info.absoluteFilePath();
    m_somenteLeitura = somenteLeitura;
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        throw Erro(Erro::ErroCaminho, QStringLiteral("Banco de dados não encontrado: %1").arg(m_caminho));

    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_nome);
        // mode=rw: the engine opens the file only if it exists, so no path
        // can ever leave an empty database behind.
        db.setDatabaseName(somenteLeitura ? uriSomenteLeitura(m_caminho)
                                          : QUrl::fromLocalFile(m_caminho).toString(QUrl::FullyEncoded)
                                                + QStringLiteral("?mode=rw"));
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_URI;QSQLITE_BUSY_TIMEOUT=%1").arg(m_tempoEspera));
        if (!db.open()) {
            const Erro e = erroDoDriver(db.lastError());
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nome);
            throw Erro(e.codigoBanco() ? e.numero() : Erro::ErroCaminho,
                       QStringLiteral("Não foi possível abrir o banco de dados %1.").arg(m_caminho), e.codigoBanco(),
                       e.causa());
        }
        const QVariant h = db.driver()->handle();
        if (h.isValid() && qstrcmp(h.typeName(), "sqlite3*") == 0)
            m_handle = *static_cast<sqlite3 *const *>(h.constData());
        if (!m_handle) {
            db.close();
            db = QSqlDatabase();
            QSqlDatabase::removeDatabase(m_nome);
            throw Erro(Erro::FalhaInterna, QStringLiteral("O driver do banco de dados não é o SQLite."));
        }
    }

    try {
        sqlite3_extended_result_codes(m_handle, 1);
        sqlite3_busy_timeout(m_handle, m_tempoEspera);
        // A rollback journal, not WAL: WAL needs shared memory that a network
        // folder does not give. Reading the mode also proves the file is a
        // database. A file opened read-only keeps its mode; reading its
        // header is the proof then.
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_handle, somenteLeitura ? "PRAGMA schema_version" : "PRAGMA journal_mode = DELETE",
                                    -1, &st, nullptr);
        QString modo;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            modo = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW)
            throw erroDoSqlite(m_handle, rc);
        if (!somenteLeitura && modo.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
            throw Erro(dados::BancoOcupado,
                       QStringLiteral("O banco de dados está em uso no modo %1 e não pode ser aberto.").arg(modo));
        executarDireto("PRAGMA foreign_keys = OFF");
        sql::registrarFuncoes(m_handle);
    } catch (...) {
        fechar();
        throw;
    }
}

void Conexao::abrir()
{
    if (m_caminho.isEmpty())
        throw Erro(Erro::ErroCaminho, QStringLiteral("Nenhum banco de dados foi aberto antes."));
    const QString caminho = m_caminho;
    abrirArquivo(caminho, m_somenteLeitura);
}

void Conexao::fechar()
{
    if (!m_handle)
        return;
    desfazerTransacao();
    m_vez.fechar();
    m_handle = nullptr;
    {
        QSqlDatabase db = QSqlDatabase::database(m_nome, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_nome);
}

void Conexao::definirTempoEspera(int milissegundos)
{
    m_tempoEspera = milissegundos < 0 ? 0 : milissegundos;
    if (m_handle)
        sqlite3_busy_timeout(m_handle, m_tempoEspera);
}

void Conexao::exigirAberta() const
{
    if (!m_handle)
        throw Erro(dados::ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
}

void Conexao::executarDireto(const char *sql)
{
    exigirAberta();
    const int rc = sqlite3_exec(m_handle, sql, nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK)
        throw erroDoSqlite(m_handle, rc);
}

void Conexao::desfazerTransacao() noexcept
{
    if (m_handle && sqlite3_get_autocommit(m_handle) == 0)
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    m_vez.liberar();
    m_nivel = 0;
    m_condenada = false;
    ++m_geracao;
}

void Conexao::comecarImediata(int espera)
{
    sqlite3_busy_timeout(m_handle, espera);
    try {
        executarDireto("BEGIN IMMEDIATE");
    } catch (...) {
        sqlite3_busy_timeout(m_handle, m_tempoEspera);
        throw;
    }
    sqlite3_busy_timeout(m_handle, m_tempoEspera);
}

// Writers take turns (VezEscrita) once two of them have met on this
// database: before that, a writer that finds the database free begins at
// once, and one that finds it busy makes the turn file. The wait for the
// turn and SQLite's own wait share the connection's one wait; when it runs
// out, BEGIN IMMEDIATE is tried once more and its refusal is the error.
void Conexao::comecarEscrita()
{
    if (m_somenteLeitura) {
        executarDireto("BEGIN IMMEDIATE");
        return;
    }
    if (!m_vez.abrir(m_caminho, false)) {
        try {
            comecarImediata(0);
            return;
        } catch (const Erro &e) {
            if (e.numero() != dados::BancoOcupado)
                throw;
        }
        if (!m_vez.abrir(m_caminho, true)) {
            comecarImediata(m_tempoEspera);
            return;
        }
    }
    const QDeadlineTimer limite(m_tempoEspera);
    m_vez.esperar(limite);
    try {
        comecarImediata(int(qMax<qint64>(0, limite.remainingTime())));
    } catch (...) {
        m_vez.liberar();
        throw;
    }
}

Registros Conexao::consultar(const QString &sql, const QVariantList &valores)
{
    exigirAberta();
    QSqlQuery q = preparar(m_nome, sql, valores);
    if (!q.exec())
        throw erroDoDriver(q.lastError());

    Registros r;
    const QSqlRecord rec = q.record();
    const int n = rec.count();
    for (int i = 0; i < n; ++i) {
        const QString nome = rec.fieldName(i);
        r.m_colunas << nome;
        const QString chave = nome.toLower();
        if (!r.m_indices.contains(chave))
            r.m_indices.insert(chave, i);
    }
    while (q.next()) {
        QVariantList linha;
        linha.reserve(n);
        for (int i = 0; i < n; ++i) {
            const QVariant v = q.value(i);
            linha << (v.isNull() ? QVariant() : v);
        }
        r.m_linhas.push_back(std::move(linha));
    }
    if (q.lastError().isValid())
        throw erroDoDriver(q.lastError());
    return r;
}

QVariant Conexao::valorUnico(const QString &sql, const QVariantList &valores)
{
    const Registros r = consultar(sql, valores);
    if (r.vazio() || r.colunas() == 0)
        return QVariant();
    return r.valor(0);
}

bool Conexao::existe(const QString &sql, const QVariantList &valores)
{
    return !consultar(sql, valores).vazio();
}

qint64 Conexao::executar(const QString &sql, const QVariantList &valores)
{
    exigirAberta();
    QSqlQuery q = preparar(m_nome, sql, valores);
    // The statement's own rows: the engine's count of the last INSERT,
    // UPDATE or DELETE leaves out what its triggers changed, but it is left
    // over from an earlier statement when this one changed nothing (or is
    // not such a statement), which the running total tells.
    const qint64 antes = sqlite3_total_changes64(m_handle);
    if (!q.exec())
        throw erroDoDriver(q.lastError());
    const qint64 depois = sqlite3_total_changes64(m_handle);
    q.finish();
    return depois == antes ? 0 : sqlite3_changes64(m_handle);
}

bool Conexao::executarEsperando(const QString &sql, const QVariantList &valores, qint64 esperado)
{
    return executar(sql, valores) == esperado;
}

bool Conexao::transacaoAberta() const
{
    return m_handle && sqlite3_get_autocommit(m_handle) == 0;
}

// --- Transacao -------------------------------------------------------------

Transacao::Transacao()
    : Transacao(gCnnBanco)
{
}

Transacao::Transacao(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.exigirAberta();
    if (m_conexao.m_nivel == 0) {
        m_conexao.comecarEscrita();
        m_conexao.m_condenada = false;
        m_externa = true;
    }
    ++m_conexao.m_nivel;
    m_geracao = m_conexao.m_geracao;
}

Transacao::~Transacao()
{
    if (!m_encerrada)
        encerrar(false);
}

void Transacao::encerrar(bool confirmada)
{
    m_encerrada = true;
    if (m_geracao != m_conexao.m_geracao)
        return; // the transaction already ended (the connection was closed)
    if (m_externa) {
        m_conexao.desfazerTransacao();
        return;
    }
    --m_conexao.m_nivel;
    if (!confirmada)
        m_conexao.m_condenada = true;
}

void Transacao::confirmar()
{
    if (m_encerrada || m_geracao != m_conexao.m_geracao || !m_conexao.aberta()) {
        m_encerrada = true;
        throw Erro(dados::TransacaoDesfeita, QStringLiteral("A transação já havia sido encerrada."));
    }
    if (!m_externa) {
        encerrar(true);
        return;
    }
    if (m_conexao.m_condenada) {
        encerrar(false);
        throw Erro(dados::TransacaoDesfeita,
                   QStringLiteral("A operação foi desfeita porque uma de suas etapas não foi concluída."));
    }
    // A failed COMMIT (another program reading beyond the wait) leaves the
    // transaction open; the destructor then rolls it back.
    m_conexao.executarDireto("COMMIT");
    m_conexao.m_vez.liberar();
    m_encerrada = true;
    m_conexao.m_nivel = 0;
    m_conexao.m_condenada = false;
    ++m_conexao.m_geracao;
}

void Transacao::desfazer()
{
    if (!m_encerrada)
        encerrar(false);
}

} // namespace fx
