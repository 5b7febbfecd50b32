// The upgrade killed part-way: the built fxupgrade, run as a process, is
// killed (SIGKILL) in the middle of each of its steps. The main program,
// started on the folder then, opens the user's data or nothing, never the
// new empty database; a new run of fxupgrade then finishes the upgrade.

#include "tests/upgrade/atualizacao_apoio.h"

#include "core/dados/conexao.h"
#include "shell/frmlogin.h"
#include "shell/usobanco.h"

#include <QFileInfo>
#include <QRegularExpression>

namespace {

using namespace atualizacaoapoio;
using fx::frmLogin;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

// The tables compared before and after: the old data the new database must
// hold.
const QStringList kComparadas = {QStringLiteral("TBTITULO"),           QStringLiteral("TBTITULO_INSTRUCAO"),
                                 QStringLiteral("TBSACADO"),           QStringLiteral("TBMENS_FRENTE"),
                                 QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("TBEXPURGO")};

QMap<QString, QStringList> tabelas(fx::Conexao &c)
{
    QMap<QString, QStringList> t;
    for (const QString &nome : kComparadas)
        t.insert(nome, despejo(c, nome));
    return t;
}

// A folder whose upgrade is killed, then opened by the main program and
// upgraded again.
class Interrompida : public Teste {
protected:
    void SetUp() override
    {
        povoar(40);
        antigos = tabelas(fx::gCnnBanco);
        ASSERT_FALSE(antigos.value(QStringLiteral("TBTITULO")).isEmpty());
        fx::gCnnBanco.fechar();
        colocarBancoNovo();
        antigo = resumo(banco());
        novo = resumo(bancoNovo());
    }

    void TearDown() override
    {
        fx::gCnnBanco.fechar();
        fx::UsoDoBanco::liberar();
    }

    // The main program's start on the data folder (its login's load): the
    // database it opened, or the box that refused the folder.
    struct Abertura {
        bool abriu = false;
        QString caixa;
    };
    Abertura abrirComoOPrograma(bool esperaRecusa)
    {
        amb.roteiro().limpar();
        if (esperaRecusa)
            amb.roteiro().responder(Resposta::Ok);
        Abertura a;
        {
            frmLogin login;
            a.abriu = login.Form_Load() != frmLogin::Inicio::Encerrar;
        }
        if (!amb.roteiro().mostradas().isEmpty())
            a.caixa = amb.roteiro().ultima().texto;
        if (a.abriu) {
            // Only ever the user's data, under the live name.
            EXPECT_TRUE(fx::gCnnBanco.aberta());
            EXPECT_EQ(QFileInfo(fx::gCnnBanco.caminho()).absoluteFilePath(), QFileInfo(banco()).absoluteFilePath());
            EXPECT_EQ(tabelas(fx::gCnnBanco), antigos);
        } else {
            EXPECT_FALSE(fx::gCnnBanco.aberta());
        }
        fx::gCnnBanco.fechar();
        fx::UsoDoBanco::liberar();
        return a;
    }

    // The backup folder's files that are not finished backup copies.
    QStringList sobrasNoBackup() const
    {
        static const QRegularExpression copia(QStringLiteral("^fxdata\\.mdb\\.\\d{14}$"));
        QStringList sobras;
        for (const QString &nome : arquivos(pastaBackup()))
            if (!copia.match(nome).hasMatch())
                sobras << nome;
        return sobras;
    }

    QMap<QString, QStringList> antigos;
    QByteArray antigo;
    QByteArray novo;
};

struct Momento {
    const char *nome;
    // Where the files stand after the kill: the live database in place and
    // unchanged (false: aside, as fxdata.mdb.anterior, with nothing under
    // the live name).
    bool bancoNoLugar;
    // The backup folder holds the killed copy's leftovers.
    bool sobrasDaCopia;
    // The new database has the journal of a transaction cut short.
    bool diarioNoNovo;
};

void PrintTo(const Momento &m, std::ostream *os) { *os << m.nome; }

class MortaEm : public Interrompida, public ::testing::WithParamInterface<Momento> { };

TEST_P(MortaEm, ProgramaSoAbreOsDadosDoUsuarioENovaExecucaoTermina)
{
    const Momento m = GetParam();
    ASSERT_NO_FATAL_FAILURE(matarEm(QLatin1String(m.nome)));

    // Where the kill left the files.
    if (m.bancoNoLugar) {
        EXPECT_EQ(resumo(banco()), antigo);
        EXPECT_FALSE(QFileInfo::exists(anterior()));
    } else {
        EXPECT_FALSE(QFileInfo::exists(banco()));
        EXPECT_EQ(resumo(anterior()), antigo);
    }
    EXPECT_TRUE(QFileInfo(bancoNovo()).isFile());
    EXPECT_EQ(!sobrasNoBackup().isEmpty(), m.sobrasDaCopia) << sobrasNoBackup().join(u' ').toStdString();
    EXPECT_EQ(QFileInfo::exists(bancoNovo() + QStringLiteral("-journal")), m.diarioNoNovo);

    // The main program on the folder as the kill left it.
    const Abertura depoisDaMorte = abrirComoOPrograma(!m.bancoNoLugar);
    EXPECT_EQ(depoisDaMorte.abriu, m.bancoNoLugar) << depoisDaMorte.caixa.toStdString();
    if (!m.bancoNoLugar) {
        EXPECT_EQ(depoisDaMorte.caixa,
                  QStringLiteral("Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\nUma atualização "
                                 "da base de dados para uma nova versão não terminou: a base de dados anterior está "
                                 "guardada em %1.\nExecute o fxupgrade novamente na pasta de dados para concluir a "
                                 "atualização.")
                      .arg(anterior()));
        EXPECT_FALSE(QFileInfo::exists(banco())); // nothing made under the live name
    }

    // fxupgrade again, as the main program said: it finishes, with no box.
    int codigo = -1;
    const QString erros = executarPrograma(&codigo);
    EXPECT_EQ(codigo, 0) << erros.toStdString();
    const QString aviso = QStringLiteral(
                              "Faturix: fxupgrade: uma atualização anterior não terminou; a base de dados anterior voltou para "
                              "%1 e a atualização recomeça.\n")
                              .arg(banco());
    EXPECT_EQ(erros.contains(QStringLiteral("fxupgrade:")), !m.bancoNoLugar) << erros.toStdString();
    if (!m.bancoNoLugar) {
        EXPECT_TRUE(erros.contains(aviso)) << erros.toStdString();
    }
    EXPECT_FALSE(QFileInfo::exists(anterior()));
    EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
    // A backup removes only what it made itself: the killed copy's files stay.
    EXPECT_EQ(!sobrasNoBackup().isEmpty(), m.sobrasDaCopia) << sobrasNoBackup().join(u' ').toStdString();
    EXPECT_EQ(arquivos(dados()).filter(QStringLiteral("journal")), QStringList());
    EXPECT_EQ(modoDe(banco()), 0660u);
    EXPECT_EQ(modoDe(dados()), 0770u);

    // The upgraded database holds the old data, and the program opens it.
    fx::Conexao n(QStringLiteral("conferencia"));
    n.abrir(banco());
    EXPECT_EQ(tabelas(n), antigos);
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_EXCLUIDO")).toLongLong(), 0);
    EXPECT_EQ(n.valorUnico(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    n.fechar();
    const Abertura depois = abrirComoOPrograma(false);
    EXPECT_TRUE(depois.abriu) << depois.caixa.toStdString();
}

INSTANTIATE_TEST_SUITE_P(Momentos, MortaEm,
                         ::testing::Values(Momento{"backup", true, true, false}, Momento{"restauracao", true, false, true},
                                           Momento{"compactacao", true, false, false}, Momento{"troca", false, false, false}),
                         [](const ::testing::TestParamInfo<Momento> &i) { return std::string(i.param.nome); });

// Folders an interrupted upgrade left, made by hand: the main program
// refuses each, saying what to do, and opens nothing; without the old
// database aside it starts again.
TEST_F(Interrompida, ProgramaRecusaPastaComABaseAnteriorGuardada)
{
    const QString recusa = QStringLiteral(
                               "Não foi possível abrir a base de dados indicada em fxconfig.INI.\n\nUma atualização da base "
                               "de dados para uma nova versão não terminou: a base de dados anterior está guardada em %1.\n"
                               "Execute o fxupgrade novamente na pasta de dados para concluir a atualização.")
                               .arg(anterior());
    const struct {
        const char *caso;
        bool bancoNoLugar;
    } casos[] = {{"sem base com o nome em uso", false}, {"ao lado de outra base", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        if (c.bancoNoLugar)
            ASSERT_TRUE(QFile::copy(banco(), anterior()));
        else
            ASSERT_TRUE(QFile::rename(banco(), anterior()));
        const Abertura a = abrirComoOPrograma(true);
        EXPECT_FALSE(a.abriu);
        EXPECT_EQ(a.caixa, recusa);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_EQ(QFileInfo::exists(banco()), c.bancoNoLugar);
        EXPECT_EQ(resumo(anterior()), antigo);

        if (c.bancoNoLugar)
            ASSERT_TRUE(QFile::remove(anterior()));
        else
            ASSERT_TRUE(QFile::rename(anterior(), banco()));
        const Abertura semAnterior = abrirComoOPrograma(false);
        EXPECT_TRUE(semAnterior.abriu) << semAnterior.caixa.toStdString();
    }
}

} // namespace
