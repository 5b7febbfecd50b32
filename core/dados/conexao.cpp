#include "core/dados/conexao.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/errossistema.h"
#include "core/dados/camadaarquivos.h"
#include "core/dados/funcoessql.h"

#include "core/dados/preparado.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QUrl>

#include <sqlite3.h>

#include <optional>

#include <sys/stat.h>

namespace fx {

Conexao gCnnBanco(QStringLiteral("gCnnBanco"));
Conexao gCnnBackup(QStringLiteral("gCnnBackup"));

namespace {

// Statements kept prepared per connection; the least recently used one goes
// when a new one would pass this.
constexpr std::size_t kMaximoPreparados = 256;

// Transactions are begun and ended by fx::Transacao only, which keeps track
// of them; a statement of its own would leave the guards out of step.
void recusarControleDeTransacao(const QString &sql)
{
    static const QRegularExpression controle(QStringLiteral("^\\s*(BEGIN|COMMIT|END|ROLLBACK|SAVEPOINT|RELEASE)\\b"),
                                             QRegularExpression::CaseInsensitiveOption);
    if (controle.match(sql).hasMatch())
        throw Erro(dados::ErroComando,
                   QStringLiteral("Transações são abertas e encerradas somente pela guarda de transação: %1").arg(sql.trimmed()));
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

int Registros::indiceColuna(const QString &nome) const { return m_indices.value(nome.toLower(), -1); }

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
{ }

Conexao::~Conexao()
{
    // The global connection outlives the application object; by then the
    // process is ending and the engine rolls back whatever was left open.
    if (m_handle && QCoreApplication::instance()) {
        try {
            fechar();
        } catch (...) { }
    }
}

void Conexao::abrir(const QString &caminho) { abrirArquivo(caminho, Modo::Escrita); }

void Conexao::abrirSomenteLeitura(const QString &caminho) { abrirArquivo(caminho, Modo::Imutavel); }

void Conexao::abrirParaLer(const QString &caminho) { abrirArquivo(caminho, Modo::Leitura); }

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

void Conexao::abrirArquivo(const QString &caminho, Modo modo)
{
    fechar();
    const QFileInfo info(caminho);
    m_caminho = caminho.isEmpty() ? QString() : info.absoluteFilePath();
    m_modo = modo;
    const bool somenteLeitura = modo != Modo::Escrita;
    if (caminho.isEmpty() || !info.exists())
        throw Erro(Erro::ErroCaminho, QStringLiteral("Banco de dados não encontrado: %1").arg(m_caminho));
    // What is there is told when it is no file (a link counts as what it
    // leads to): a FIFO would hold the opening for ever, a device never
    // ends, a folder is no database.
    const auto recusado = [this](const QString &causa) {
        return Erro(arquivos::ErroArquivoRecusado,
                    QStringLiteral("Não foi possível abrir o banco de dados %1.\n\n%2").arg(m_caminho, causa));
    };
    if (struct stat estado{}; ::stat(QFile::encodeName(m_caminho).constData(), &estado) == 0 && !S_ISREG(estado.st_mode))
        throw recusado(arquivos::causaNaoComum(estado.st_mode));
    dados::registrarCamadaDeArquivos();

    // mode=rw: the engine opens the file only if it exists, so no path can
    // ever leave an empty database behind.
    // mode=ro: the same, and nothing can be written.
    const QString local = QUrl::fromLocalFile(m_caminho).toString(QUrl::FullyEncoded);
    const QByteArray uri = (modo == Modo::Imutavel  ? uriSomenteLeitura(m_caminho)
                            : modo == Modo::Leitura ? local + QStringLiteral("?mode=ro")
                                                    : local + QStringLiteral("?mode=rw"))
                               .toUtf8();
    // A connection is used by one thread at a time (each thread that needs
    // the database opens its own), so the engine's own lock per call is
    // left out.
    const int bandeiras = SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX | (somenteLeitura ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE);
    sqlite3 *h = nullptr;
    if (const int rc = sqlite3_open_v2(uri.constData(), &h, bandeiras, nullptr); rc != SQLITE_OK) {
        // What the file layer met comes first: a file that took the
        // database's place since the look above is told for what it is.
        const std::optional<dados::FalhaDeAbertura> falha = dados::tomarFalhaDeAbertura();
        if (falha && falha->modo != 0) {
            sqlite3_close_v2(h);
            throw recusado(dados::causaDaRecusa(*falha));
        }
        const Erro e = dados::erroDoSqlite(h, rc);
        // A file that could not be opened is told by the system's cause;
        // any other failure by its sentence.
        const int sistema = falha ? falha->erroSistema : h ? sqlite3_system_errno(h) : 0;
        const QString causa = (e.codigoBanco() & 0xff) == SQLITE_CANTOPEN && sistema != 0 ? arquivos::textoDoErroSistema(sistema)
                                                                                          : e.descricao();
        sqlite3_close_v2(h);
        throw dados::erroDoMotor(e.numero(),
                                 QStringLiteral("Não foi possível abrir o banco de dados %1.\n\n%2").arg(m_caminho, causa),
                                 e.codigoBanco(), e.causa());
    }
    m_handle = h;

    try {
        sqlite3_extended_result_codes(m_handle, 1);
        sqlite3_busy_timeout(m_handle, m_tempoEspera);
        // A rollback journal, not WAL: WAL needs shared memory that a network
        // folder does not give. Reading the mode also proves the file is a
        // database. A file opened read-only keeps its mode; reading its
        // header is the proof then.
        sqlite3_stmt *st = nullptr;
        int rc = sqlite3_prepare_v2(m_handle, somenteLeitura ? "PRAGMA schema_version" : "PRAGMA journal_mode = DELETE", -1, &st,
                                    nullptr);
        QString diario;
        if (rc == SQLITE_OK && (rc = sqlite3_step(st)) == SQLITE_ROW)
            diario = QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)));
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW)
            throw dados::erroDoSqlite(m_handle, rc);
        if (!somenteLeitura && diario.compare(QStringLiteral("delete"), Qt::CaseInsensitive) != 0)
            throw Erro(dados::BancoOcupado,
                       QStringLiteral("O banco de dados está em uso no modo %1 e não pode ser aberto.").arg(diario));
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
    abrirArquivo(caminho, m_modo);
}

void Conexao::fechar()
{
    if (!m_handle)
        return;
    desfazerTransacao();
    m_vez.fechar();
    finalizarPreparados();
    sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
    m_acompanhamento = nullptr;
    // A statement a caller still holds is finalized by now; the engine lets
    // go of the file when the last of anything else goes.
    sqlite3_close_v2(m_handle);
    m_handle = nullptr;
}

void Conexao::finalizarPreparados() noexcept
{
    for (auto &[sql, p] : m_preparados) {
        sqlite3_finalize(p->comando);
        p->comando = nullptr;
    }
    m_preparados.clear();
}

std::shared_ptr<dados::Preparado> Conexao::tomarPreparado(const QString &sql)
{
    exigirAberta();
    const auto it = m_preparados.find(sql);
    if (it != m_preparados.end() && !it->second->emUso) {
        it->second->emUso = true;
        it->second->ultimoUso = ++m_usos;
        return it->second;
    }

    recusarControleDeTransacao(sql);
    auto p = std::make_shared<dados::Preparado>();
    const void *resto = nullptr;
    const int rc = sqlite3_prepare16_v3(m_handle, sql.utf16(), int(sql.size() * sizeof(char16_t)), SQLITE_PREPARE_PERSISTENT,
                                        &p->comando, &resto);
    if (rc != SQLITE_OK)
        throw dados::erroDoSqlite(m_handle, rc);
    if (!p->comando)
        throw Erro(dados::ErroComando, QStringLiteral("O comando está vazio."));
    const qsizetype lido = static_cast<const char16_t *>(resto) - reinterpret_cast<const char16_t *>(sql.utf16());
    if (!QStringView(sql).mid(lido).trimmed().isEmpty())
        throw Erro(dados::ErroComando, QStringLiteral("Somente um comando por vez pode ser executado: %1").arg(sql.trimmed()));
    p->emUso = true;
    p->ultimoUso = ++m_usos;
    if (it != m_preparados.end())
        return p; // the cached one is in use: this one is the caller's alone

    if (m_preparados.size() >= kMaximoPreparados) {
        auto velho = m_preparados.end();
        for (auto i = m_preparados.begin(); i != m_preparados.end(); ++i)
            if (!i->second->emUso && (velho == m_preparados.end() || i->second->ultimoUso < velho->second->ultimoUso))
                velho = i;
        if (velho != m_preparados.end())
            m_preparados.erase(velho);
    }
    m_preparados.emplace(sql, p);
    return p;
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
        throw dados::erroDoSqlite(m_handle, rc);
}

void Conexao::desfazerTransacao() noexcept
{
    if (m_handle && sqlite3_get_autocommit(m_handle) == 0)
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    m_vez.liberar();
    m_nivel = 0;
    m_condenada = false;
    m_leitura = false;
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
// out, BEGIN IMMEDIATE is tried once more and its refusal is the error. A
// connection opened to read only never asks for the writers' lock.
void Conexao::comecarEscrita()
{
    if (m_modo != Modo::Escrita)
        throw Erro(dados::OperacaoInvalida,
                   QStringLiteral("O banco de dados foi aberto somente para leitura: uma gravação não pode começar nele."));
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
    ComandoSql c(*this, sql);
    c.vincular(valores);

    // The columns are read after the first step: a statement of the cache
    // is prepared again there when the schema changed since (a SELECT * then
    // has the new columns).
    bool haLinha = c.proxima();
    Registros r;
    const Linha &linha = c.linha();
    const int n = linha.colunas();
    for (int i = 0; i < n; ++i) {
        const QString nome = linha.nomeColuna(i);
        r.m_colunas << nome;
        const QString chave = nome.toLower();
        if (!r.m_indices.contains(chave))
            r.m_indices.insert(chave, i);
    }
    for (; haLinha; haLinha = c.proxima()) {
        QVariantList valoresLinha;
        valoresLinha.reserve(n);
        for (int i = 0; i < n; ++i)
            valoresLinha << linha.valor(i);
        r.m_linhas.push_back(std::move(valoresLinha));
    }
    return r;
}

qint64 Conexao::ler(const QString &sql, const QVariantList &valores, const std::function<void(const Linha &)> &porLinha)
{
    ComandoSql c(*this, sql);
    c.vincular(valores);
    qint64 n = 0;
    while (c.proxima()) {
        porLinha(c.linha());
        ++n;
    }
    return n;
}

QVariant Conexao::valorUnico(const QString &sql, const QVariantList &valores)
{
    const Registros r = consultar(sql, valores);
    if (r.vazio() || r.colunas() == 0)
        return QVariant();
    return r.valor(0);
}

bool Conexao::existe(const QString &sql, const QVariantList &valores) { return !consultar(sql, valores).vazio(); }

qint64 Conexao::executar(const QString &sql, const QVariantList &valores)
{
    ComandoSql c(*this, sql);
    return c.executar(valores);
}

bool Conexao::executarEsperando(const QString &sql, const QVariantList &valores, qint64 esperado)
{
    return executar(sql, valores) == esperado;
}

bool Conexao::transacaoAberta() const { return m_handle && sqlite3_get_autocommit(m_handle) == 0; }

void Conexao::exigirTransacaoDoMotor() const
{
    // The engine rolls the whole transaction back by itself on some
    // failures of a statement (a full disk or an I/O error mid-write, a
    // trigger's RAISE(ROLLBACK)), the guards still alive: a statement run
    // then would commit on its own, a savepoint would begin a transaction
    // of its own. The engine, not the guards' count, tells whether the
    // transaction is still there.
    if (m_nivel > 0 && m_handle && sqlite3_get_autocommit(m_handle) != 0)
        throw Erro(dados::TransacaoDesfeita,
                   QStringLiteral("A operação foi desfeita pelo banco de dados: nada do que ela gravou foi mantido."));
}

bool Conexao::semOutroUso()
{
    exigirAberta();
    if (transacaoAberta())
        throw Erro(dados::OperacaoInvalida, QStringLiteral("A conexão já tem uma transação aberta."));
    const int rc = sqlite3_exec(m_handle, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK) {
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
        return true;
    }
    const Erro erro = dados::erroDoSqlite(m_handle, rc);
    if (sqlite3_get_autocommit(m_handle) == 0)
        sqlite3_exec(m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    if ((rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED)
        return false;
    throw erro;
}

void Conexao::definirAcompanhamento(int passos, std::function<void()> aCada)
{
    exigirAberta();
    m_acompanhamento = std::move(aCada);
    if (!m_acompanhamento || passos <= 0) {
        m_acompanhamento = nullptr;
        sqlite3_progress_handler(m_handle, 0, nullptr, nullptr);
        return;
    }
    sqlite3_progress_handler(
        m_handle, passos,
        [](void *dados) {
            (*static_cast<std::function<void()> *>(dados))();
            return 0;
        },
        &m_acompanhamento);
}

// --- Transacao -------------------------------------------------------------

Transacao::Transacao()
    : Transacao(gCnnBanco)
{ }

Transacao::Transacao(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.exigirAberta();
    if (m_conexao.m_leitura)
        throw Erro(dados::OperacaoInvalida,
                   QStringLiteral("Uma transação de escrita não pode começar dentro de uma transação de leitura."));
    if (m_conexao.m_nivel == 0) {
        m_conexao.comecarEscrita();
        m_conexao.m_condenada = false;
        m_externa = true;
    } else {
        m_conexao.exigirTransacaoDoMotor(); // nothing to join once the engine undid it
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
    try {
        m_conexao.exigirTransacaoDoMotor();
    } catch (...) {
        encerrar(false);
        throw;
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

// --- PontoDeSalvamento -------------------------------------------------------

PontoDeSalvamento::PontoDeSalvamento(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.exigirAberta();
    if (m_conexao.m_nivel == 0 || m_conexao.m_leitura)
        throw Erro(dados::OperacaoInvalida,
                   QStringLiteral("Um ponto de salvamento só existe dentro de uma transação de escrita."));
    // Outside a transaction the engine would begin one for the savepoint,
    // and its RELEASE would commit it.
    m_conexao.exigirTransacaoDoMotor();
    m_conexao.executarDireto("SAVEPOINT fx_ponto");
    m_geracao = m_conexao.m_geracao;
}

PontoDeSalvamento::~PontoDeSalvamento()
{
    if (m_encerrado || m_geracao != m_conexao.m_geracao || !m_conexao.aberta())
        return;
    // A failure here leaves the transaction as the engine left it: its
    // guard's end rolls it back.
    sqlite3_exec(m_conexao.m_handle, "ROLLBACK TO fx_ponto", nullptr, nullptr, nullptr);
    sqlite3_exec(m_conexao.m_handle, "RELEASE fx_ponto", nullptr, nullptr, nullptr);
}

void PontoDeSalvamento::confirmar()
{
    if (m_encerrado || m_geracao != m_conexao.m_geracao)
        throw Erro(dados::TransacaoDesfeita, QStringLiteral("A transação já havia sido encerrada."));
    m_conexao.exigirTransacaoDoMotor();
    m_conexao.executarDireto("RELEASE fx_ponto");
    m_encerrado = true;
}

// --- TransacaoLeitura --------------------------------------------------------

TransacaoLeitura::TransacaoLeitura()
    : TransacaoLeitura(gCnnBanco)
{ }

TransacaoLeitura::TransacaoLeitura(Conexao &conexao)
    : m_conexao(conexao)
{
    m_conexao.exigirAberta();
    // Inside a write guard's transaction it joins, even one the engine
    // undid: its own BEGIN would then hold that guard's later writes.
    if (m_conexao.m_nivel > 0 || m_conexao.transacaoAberta())
        return;
    m_conexao.executarDireto("BEGIN");
    m_conexao.m_leitura = true;
    m_externa = true;
    m_geracao = m_conexao.m_geracao;
}

TransacaoLeitura::~TransacaoLeitura() { terminar(); }

void TransacaoLeitura::terminar() noexcept
{
    if (!m_externa || m_geracao != m_conexao.m_geracao)
        return; // joined, or the transaction already ended (the connection was closed)
    m_externa = false;
    // Nothing was written: the COMMIT only lets the lock go. Should it fail,
    // the roll-back does the same.
    if (m_conexao.m_handle && sqlite3_get_autocommit(m_conexao.m_handle) == 0
        && sqlite3_exec(m_conexao.m_handle, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(m_conexao.m_handle, "ROLLBACK", nullptr, nullptr, nullptr);
    m_conexao.m_leitura = false;
    ++m_conexao.m_geracao;
}

void TransacaoLeitura::ceder(int passos)
{
    if (!m_externa || ++m_passos < passos)
        return;
    m_passos = 0;
    if (m_geracao != m_conexao.m_geracao) {
        m_externa = false; // the connection was closed under the guard
        return;
    }
    terminar();
    m_conexao.exigirAberta();
    m_conexao.executarDireto("BEGIN");
    m_conexao.m_leitura = true;
    m_externa = true;
    m_geracao = m_conexao.m_geracao;
}

} // namespace fx
