#pragma once

// What the upgrade tests share: each test's own folders (fx::teste::Ambiente:
// <tmp>/data is the data folder, <tmp>/backup beside it), an old database
// filled with a little of everything, the new version's empty database put
// beside it, and whole tables and files read back for comparison.

#include "core/dados/conexao.h"
#include "tests/support/ambiente.h"

#include "tests/support/gerador.h"
#include "tests/support/modos.h"
#include "tests/support/qtgtest.h"
#include "upgrade/atualizacao.h"
#include <QFileInfo>

#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>

#include <csignal>
#include <unistd.h>

namespace atualizacaoapoio {

// The tables the upgrade brings over from the old database.
inline const QStringList kCopiadas = {QStringLiteral("TBTITULO"),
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
                                      QStringLiteral("TBTITULO_RESPOSTA")};
// The cleaned-up data, empty after an upgrade.
inline const QStringList kExcluidos = {QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
                                       QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"),
                                       QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
                                       QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO")};

// Every row of a table, each as the SQL literals of its values, sorted.
inline QStringList despejo(fx::Conexao &c, const QString &tabela)
{
    QStringList colunas;
    fx::Registros rc = c.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {tabela});
    for (; !rc.fim(); rc.proximo())
        colunas << QStringLiteral("quote(\"%1\")").arg(rc.texto(QStringLiteral("name")));
    QStringList linhas;
    if (colunas.isEmpty())
        return linhas;
    fx::Registros rs = c.consultar(
        QStringLiteral("SELECT %1 FROM \"%2\"").arg(colunas.join(QStringLiteral(" || '|' || ")), tabela));
    for (; !rs.fim(); rs.proximo())
        linhas << rs.valor(0).toString();
    std::sort(linhas.begin(), linhas.end());
    return linhas;
}

// Every table of a database file, by name.
inline QMap<QString, QStringList> despejoCompleto(const QString &arquivo)
{
    fx::Conexao c(QStringLiteral("despejo"));
    c.abrir(arquivo);
    QMap<QString, QStringList> tudo;
    fx::Registros rs = c.consultar(
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"));
    for (; !rs.fim(); rs.proximo()) {
        const QString t = rs.texto(QStringLiteral("name"));
        tudo.insert(t, despejo(c, t));
    }
    c.fechar();
    return tudo;
}

inline QByteArray resumo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(&f);
    return h.result();
}

using fx::teste::modoDe;
using fx::teste::UmaskDoTeste;

// The files of a folder, by name.
inline QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::NoDotAndDotDot, QDir::Name);
}

// A little of everything the upgrade copies, empties and keeps, in the
// database open on gCnnBanco.
inline void povoar(int titulos = 60)
{
    fx::teste::Gerador g(7);
    fx::teste::ParametrosGerador p;
    p.cedentes = 3;
    p.sacados = 30;
    p.titulos = titulos;
    p.limpezas = 2;
    g.gerar(p);
    fx::Conexao &c = fx::gCnnBanco;
    const QString ced = g.cedentes().first().codigo;
    c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, "
                              "situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa) VALUES "
                              "(1, ?, '00000001', '12', 'A', '10/03/2024', '10/03/2024 09:00:00', '', 0), "
                              "(2, ?, '00000002', '34', 'G', '11/03/2024', '11/03/2024 00:00:00', '11/03/2024', 3)"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo, ult_atualizacao) "
                              "VALUES (1, 6, '20/04/2024', '10/03/2024 09:00:00'), (1, 90, 'SACADOR D''AVILA', "
                              "'10/03/2024 09:00:00')"));
    for (const char *t : {"TBMENS_FRENTE", "TBMENS_VERSO", "TBMENS_CEDENTE"})
        c.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, ult_atualizacao) VALUES "
                                  "(1, 'AVISO', 'Pague em dia.\r\nObrigado.', '01/03/2024 08:00:00'), "
                                  "(2, 'JUROS', 'Após o vencimento, juros de 1%.', '02/03/2024 08:00:00')")
                       .arg(QLatin1String(t)));
    c.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
    // The remittances made and the bank's answers to instructions.
    c.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa, Resumo_arquivo)"
                              " VALUES (1, ?, '11/03/2024', 3, 'sha256:120:0a1b'), (2, ?, '12/03/2024', 1, 'sha256:240:2c3d')"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Incerta) VALUES (?, 2, 14, '12/03/2024', 2, 0), (?, 5, 10, '', 1, 1)"),
               {ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES "
                              "('GERENTE', 'hash-gerente', 'dica', 'A'), ('OPERADOR', 'hash-operador', '', 'U')"));
}

// The table as a version without the column had it: made again from its
// own statement less the column (and the comment lines before it), with
// its rows and its indexes.
inline void semColuna(const QString &arquivo, const QString &tabela, const QString &coluna)
{
    fx::Conexao c(QStringLiteral("versao anterior"));
    c.abrir(arquivo);
    QString criacao =
        c.valorUnico(QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?"), {tabela}).toString();
    const QString antes = criacao;
    criacao.remove(QRegularExpression(QStringLiteral(",\\s*(--[^\\n]*\\n\\s*)*%1\\b[^\\n,]*").arg(coluna)));
    ASSERT_NE(criacao, antes);
    QStringList indices;
    fx::Registros ri = c.consultar(
        QStringLiteral("SELECT sql FROM sqlite_master WHERE type = 'index' AND tbl_name = ? AND sql IS NOT NULL"), {tabela});
    for (; !ri.fim(); ri.proximo())
        indices << ri.valor(0).toString();
    QStringList colunas;
    fx::Registros rc = c.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) WHERE name <> ?"), {tabela, coluna});
    for (; !rc.fim(); rc.proximo())
        colunas << rc.valor(0).toString();
    fx::Transacao t(c);
    c.executar(QStringLiteral("ALTER TABLE %1 RENAME TO %1_VELHA").arg(tabela));
    c.executar(criacao);
    c.executar(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1_VELHA").arg(tabela, colunas.join(u',')));
    c.executar(QStringLiteral("DROP TABLE %1_VELHA").arg(tabela));
    for (const QString &indice : std::as_const(indices))
        c.executar(indice);
    t.confirmar();
    c.fechar();
}

// The database file as the last version had it: an answer of the bank known
// by its file's identity and its place in it, not by its own record (one row
// per title, code, date, file and place), with whether its pair was certain
// (Par_incerto); what a remittance carried without the records each item
// took.
inline void comoAUltimaVersao(const QString &arquivo)
{
    {
        fx::Conexao c(QStringLiteral("ultima versao"));
        c.abrir(arquivo);
        for (const char *indice : {"ux_tbtitulo_resposta_registro", "ux_tbtitulo_resposta", "ix_tbtitulo_resposta_titulo"})
            c.executar(QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice)));
        c.executar(QStringLiteral("CREATE UNIQUE INDEX ux_tbtitulo_resposta ON TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero,"
                                  " cod_ocorrencia, data_ocorrencia, Arquivo, Linha)"));
        c.fechar();
    }
    semColuna(arquivo, QStringLiteral("TBTITULO_RESPOSTA"), QStringLiteral("Registro"));
    semColuna(arquivo, QStringLiteral("TBTITULO_RESPOSTA"), QStringLiteral("Repeticao"));
    semColuna(arquivo, QStringLiteral("TBREMESSA_ITEM"), QStringLiteral("Registros"));
    fx::Conexao c(QStringLiteral("ultima versao"));
    c.abrir(arquivo);
    c.executar(QStringLiteral("ALTER TABLE TBTITULO_RESPOSTA ADD COLUMN Par_incerto INTEGER NOT NULL DEFAULT 0"));
    c.fechar();
}

// The one before it: neither the mark of an item the upgrade could only
// guess a remittance carried.
inline void comoAPenultimaVersao(const QString &arquivo)
{
    comoAUltimaVersao(arquivo);
    semColuna(arquivo, QStringLiteral("TBREMESSA_ITEM"), QStringLiteral("Incerto"));
}

// The indexes of the versions before this one: the titles by their
// remittance's number alone, and neither the cleaned-up titles nor the
// requests by their remittance.
inline void indicesDaVersaoAnterior(fx::Conexao &c)
{
    for (const char *indice : {"ix_tbtitulo_excluido_remessa", "ix_tbalteracao_titulo_remessa",
                               "ix_tbalteracao_titulo_excluido_remessa", "ix_tbtitulo_numero_registro"})
        c.executar(QStringLiteral("DROP INDEX %1").arg(QLatin1String(indice)));
    c.executar(QStringLiteral("CREATE INDEX ix_tbtitulo_numero_registro ON TBTITULO (numero_registro)"));
}

// The database file as the version before this one had it: the remittances
// made without where their files went, neither what they carried nor what a
// restore took back, its indexes, and the bank's answers to instructions
// kept by title, code and date (with the remittances made before them), not
// by file and line nor paired with what a remittance carried. The answers
// it holds stay, as that version kept them.
inline void comoAVersaoAnterior(const QString &arquivo)
{
    for (const char *coluna : {"Pasta", "Nome_arquivo", "Id_pasta"})
        semColuna(arquivo, QStringLiteral("TBREMESSA"), QLatin1String(coluna));
    fx::Conexao c(QStringLiteral("versao anterior"));
    c.abrir(arquivo);
    fx::Transacao t(c);
    c.executar(QStringLiteral("DROP TABLE TBREMESSA_ITEM"));
    c.executar(QStringLiteral("DROP TABLE TBREMESSA_RETOMADA"));
    c.executar(QStringLiteral("ALTER TABLE TBTITULO_RESPOSTA RENAME TO TBTITULO_RESPOSTA_NOVA"));
    c.executar(QStringLiteral("CREATE TABLE TBTITULO_RESPOSTA (Cod_cedente TEXT NOT NULL, Nosso_Numero INTEGER NOT NULL,"
                              " cod_ocorrencia INTEGER NOT NULL, data_ocorrencia TEXT NOT NULL DEFAULT '', Ultima_remessa"
                              " INTEGER NOT NULL DEFAULT 0, Incerta INTEGER NOT NULL DEFAULT 0, PRIMARY KEY (Cod_cedente,"
                              " Nosso_Numero, cod_ocorrencia, data_ocorrencia))"));
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA SELECT Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                              " data_ocorrencia, Ultima_remessa, Incerta FROM TBTITULO_RESPOSTA_NOVA ORDER BY Cod_resposta"));
    c.executar(QStringLiteral("DROP TABLE TBTITULO_RESPOSTA_NOVA"));
    indicesDaVersaoAnterior(c);
    t.confirmar();
    c.fechar();
}

// The database file as a version that kept neither the remittances made nor
// the bank's answers had it: without those tables and the indexes above,
// the answer a request not sent may have, and the tellings and removal mark
// of a recorded file (kept in Id_pasta then).
inline void comoAVersaoSemRemessas(const QString &arquivo)
{
    {
        fx::Conexao c(QStringLiteral("versao sem remessas"));
        c.abrir(arquivo);
        for (const char *tabela : {"TBREMESSA", "TBREMESSA_ITEM", "TBREMESSA_RETOMADA", "TBTITULO_RESPOSTA"})
            c.executar(QStringLiteral("DROP TABLE %1").arg(QLatin1String(tabela)));
        indicesDaVersaoAnterior(c);
        c.fechar();
    }
    for (const char *tabela : {"TBALTERACAO_TITULO", "TBALTERACAO_TITULO_EXCLUIDO"})
        semColuna(arquivo, QLatin1String(tabela), QStringLiteral("Resposta_sem_envio"));
    for (const char *coluna : {"Avisos", "Marca_remocao", "Do_backup"})
        semColuna(arquivo, QStringLiteral("TBREMESSA_GRAVADA"), QLatin1String(coluna));
}

// What this process writes to standard error while it lives (the upgrade
// writes every box there too).
class CapturaErroPadrao {
public:
    CapturaErroPadrao()
    {
        std::fflush(stderr);
        m_original = ::dup(2);
        m_arquivo = std::tmpfile();
        if (m_arquivo)
            ::dup2(::fileno(m_arquivo), 2);
    }
    ~CapturaErroPadrao()
    {
        std::fflush(stderr);
        if (m_original >= 0) {
            ::dup2(m_original, 2);
            ::close(m_original);
        }
        if (m_arquivo)
            std::fclose(m_arquivo);
    }
    CapturaErroPadrao(const CapturaErroPadrao &) = delete;
    CapturaErroPadrao &operator=(const CapturaErroPadrao &) = delete;

    QString texto() const
    {
        std::fflush(stderr);
        if (!m_arquivo)
            return QString();
        QByteArray tudo;
        char bloco[4096];
        std::rewind(m_arquivo);
        for (size_t n; (n = std::fread(bloco, 1, sizeof bloco, m_arquivo)) > 0;)
            tudo.append(bloco, qsizetype(n));
        std::fseek(m_arquivo, 0, SEEK_END);
        return QString::fromUtf8(tudo);
    }

private:
    int m_original = -1;
    std::FILE *m_arquivo = nullptr;
};

// A process's state letter in /proc ('T' when stopped); 0 when it is gone.
inline char estadoDoProcesso(qint64 pid)
{
    QFile f(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!f.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray linha = f.readAll();
    const qsizetype fim = linha.lastIndexOf(')');
    return fim >= 0 && fim + 2 < linha.size() ? linha.at(fim + 2) : 0;
}

// One test's world: the old database at <tmp>/data/fxdata.mdb (closed when
// the tool runs, as no main program runs then) and the new version's empty
// database beside it.
class Teste : public ::testing::Test {
public:
    QString dados() const { return amb.pastaDados(); }
    QString banco() const { return amb.caminhoBanco(); }
    QString bancoNovo() const { return dados() + QStringLiteral("/fxdata_NEW.mdb"); }
    // Where the tool keeps the old database while the new one takes its name.
    QString anterior() const { return banco() + QStringLiteral(".anterior"); }
    QString pastaBackup() const { return amb.raiz() + QStringLiteral("/backup"); }
    // The backup copy's name at the test's clock (15/03/2024 10:00:00).
    QString copiaEsperada() const { return pastaBackup() + QStringLiteral("/fxdata.mdb.20240315100000"); }

    void colocarBancoNovo() const
    {
        QFile::remove(bancoNovo());
        ASSERT_TRUE(QFile::copy(fx::teste::Ambiente::bancoConstruido(), bancoNovo()));
        QFile::setPermissions(bancoNovo(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // Statements on a database file of the test, its connection closed after.
    static void alterar(const QString &arquivo, const QStringList &comandos)
    {
        fx::Conexao c(QStringLiteral("alteracao"));
        c.abrir(arquivo);
        for (const QString &s : comandos)
            c.executar(s);
        c.fechar();
    }

    // The boxes shown, for a failure message.
    QString caixas() const { return amb.roteiro().textos().join(QStringLiteral(" | ")); }

    // The built fxupgrade, copied into the data folder as the user puts it
    // there.
    QString instalarPrograma() const
    {
        const QString programa = dados() + QStringLiteral("/fxupgrade");
        if (!QFileInfo::exists(programa)) {
            EXPECT_TRUE(QFile::copy(QStringLiteral(FX_PASTA_PROGRAMA_BUILD) + QStringLiteral("/fxupgrade"), programa));
        }
        return programa;
    }

    // Starts the data folder's fxupgrade from another folder, without a
    // display, in the C language (the system's causes in English), with
    // `extra` in its environment; `noFilho` runs in the child before the
    // program (another user's identity).
    void iniciar(QProcess &p, const QMap<QString, QString> &extra = {}, const std::function<void()> &noFilho = {}) const
    {
        const QString programa = instalarPrograma();
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("LC_ALL"), QStringLiteral("C"));
        env.remove(QStringLiteral("FXUPGRADE_PARADA"));
        for (auto i = extra.cbegin(); i != extra.cend(); ++i)
            env.insert(i.key(), i.value());
        p.setProcessEnvironment(env);
        p.setWorkingDirectory(amb.raiz());
        if (noFilho)
            p.setChildProcessModifier(noFilho);
        p.start(programa, {});
        ASSERT_TRUE(p.waitForStarted(10000));
    }

    // Runs fxupgrade to its end; its standard error. A box would wait for
    // a click for ever: then the run is killed and the test fails.
    QString executarPrograma(int *codigo = nullptr) const
    {
        QProcess p;
        iniciar(p);
        const bool terminou = p.waitForFinished(120000);
        if (!terminou) {
            p.kill();
            p.waitForFinished(10000);
        }
        const QString erros = QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(terminou) << "o fxupgrade esperava por uma caixa: " << erros.toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
        if (codigo)
            *codigo = p.exitCode();
        return erros;
    }

    // Runs fxupgrade with a stop asked for at `momento`, waits until it
    // stops there and kills it (SIGKILL), as a power cut would.
    void matarEm(const QString &momento) const
    {
        QProcess p;
        iniciar(p, {{QStringLiteral("FXUPGRADE_PARADA"), momento}});
        QElapsedTimer espera;
        espera.start();
        char estado = estadoDoProcesso(p.processId());
        while (estado != 'T' && estado != 'Z' && estado != 0 && espera.elapsed() < 120000) {
            QThread::msleep(20);
            estado = estadoDoProcesso(p.processId());
        }
        const bool parou = estado == 'T';
        if (p.state() == QProcess::Running)
            ::kill(pid_t(p.processId()), SIGKILL);
        p.waitForFinished(10000);
        ASSERT_TRUE(parou) << "o fxupgrade não parou em " << momento.toStdString() << ": "
                           << QString::fromUtf8(p.readAllStandardError()).toStdString();
        EXPECT_EQ(p.exitStatus(), QProcess::CrashExit);
    }

    mutable fx::teste::Ambiente amb; // its script is read from const helpers
};

} // namespace atualizacaoapoio
