// A disk that fails under the database in the middle of a write: whatever
// operation fails, the command reports a failure, the file keeps what it
// held before (the engine's journal puts it back), and the same command
// succeeds once the disk is mended.

#include "core/dados/erros.h"
#include "tests/core/banco_apoio.h"
#include "tests/support/falhadisco.h"

#include <QDir>

using fx::Conexao;
using fx::gCnnBanco;
using fx::Transacao;
using fx::teste::BancoTest;
using fx::teste::contar;
using fx::teste::FalhaDeDisco;
using fx::teste::inserirTitulo;

namespace {

// A save large enough to spill pages before its commit: 300 titles in one
// transaction.
void salvarLote(qint64 primeiro)
{
    Transacao t;
    for (qint64 i = 0; i < 300; ++i)
        gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Nome_Sacado) "
                           "VALUES (?, '0001123456730', ?, ?)"),
            {primeiro + i, QStringLiteral("%1").arg(primeiro + i, 8, 10, QLatin1Char('0')), QString(40, QLatin1Char('N'))});
    t.confirmar();
}

class FalhaDeDiscoTest : public BancoTest {
protected:
    // The titles as another program sees them, outside the failing layer.
    qint64 titulosVistosDeFora()
    {
        Conexao outra("outra");
        outra.abrir(amb.caminhoBanco());
        return contar("TBTITULO", outra);
    }
};

struct Caso {
    const char *nome;
    const char *sufixo; // "" the database file, "-journal" its journal
    FalhaDeDisco::Operacao operacao;
};

TEST_F(FalhaDeDiscoTest, CadaEscritaOuSincroniaQueFalhaDeixaOBancoComoEstava)
{
    const Caso casos[] = {
        {"escrita no banco", "", FalhaDeDisco::Operacao::Escrita},
        {"disco cheio no banco", "", FalhaDeDisco::Operacao::DiscoCheio},
        {"sincronia do banco", "", FalhaDeDisco::Operacao::Sincronia},
        {"escrita no diario", "-journal", FalhaDeDisco::Operacao::Escrita},
        {"disco cheio no diario", "-journal", FalhaDeDisco::Operacao::DiscoCheio},
        {"sincronia do diario", "-journal", FalhaDeDisco::Operacao::Sincronia},
    };
    salvarLote(1);
    ASSERT_EQ(titulosVistosDeFora(), 300);
    qint64 proximo = 301;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString arquivo = amb.caminhoBanco() + QLatin1String(c.sufixo);
        // How many such operations the save makes on that file.
        long long total = 0;
        {
            FalhaDeDisco contagem(arquivo, c.operacao, 0);
            gCnnBanco.abrir();
            salvarLote(proximo);
            proximo += 300;
            total = contagem.vistas();
        }
        ASSERT_GT(total, 0);
        const qint64 antes = titulosVistosDeFora();
        for (long long k = 1; k <= total; ++k) {
            SCOPED_TRACE(k);
            FalhaDeDisco falha(arquivo, c.operacao, k);
            gCnnBanco.abrir();
            bool recusado = false;
            try {
                salvarLote(proximo);
            } catch (const fx::Erro &) {
                recusado = true;
            }
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            if (k == 1) {
                EXPECT_TRUE(falha.falhou());
            }
            falha.consertar();
            if (falha.falhou()) {
                EXPECT_TRUE(recusado);
                EXPECT_EQ(titulosVistosDeFora(), antes);
                // The disk mended, the same save goes through.
                ASSERT_NO_THROW(salvarLote(proximo));
            } else {
                // Pages freed by the last round are reused, so a save may
                // need fewer writes than the count found: it must then
                // simply have succeeded.
                EXPECT_FALSE(recusado);
            }
            EXPECT_EQ(titulosVistosDeFora(), antes + 300);
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo >= ?"), {proximo});
        }
    }
}

// The journal a write needs cannot be made beside the database, on a full
// disk or on one that fails: the engine's own record of it is the error of
// its read-only second try ("no such file"); the user is told the real
// cause, and the same save goes through once the disk is mended.
TEST_F(FalhaDeDiscoTest, DiarioQueODiscoNaoDeixaCriarDizACausaReal)
{
    const struct {
        const char *nome;
        FalhaDeDisco::Operacao operacao;
        int numero;
        QString causa;
    } casos[] = {
        {"disco cheio", FalhaDeDisco::Operacao::AberturaDiscoCheio, fx::Erro::DiscoCheio,
         QStringLiteral("Não há espaço livre no disco para gravar o arquivo.")},
        {"disco com defeito", FalhaDeDisco::Operacao::Abertura, fx::dados::ErroDisco,
         QStringLiteral("Erro de leitura ou gravação no disco.")},
    };
    const QString diario = amb.caminhoBanco() + QStringLiteral("-journal");
    qint64 proximo = 1;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto arquivosDaPasta = [&] {
            return QDir(amb.pastaDados()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        };
        const QStringList antes = arquivosDaPasta();
        {
            // Every file of the database's folder: the disk refuses them all.
            FalhaDeDisco falha(amb.pastaDados() + QStringLiteral("/*"), c.operacao, 1);
            try {
                salvarLote(proximo);
                ADD_FAILURE() << "a gravação passou sem o diário";
            } catch (const fx::Erro &e) {
                EXPECT_EQ(e.numero(), c.numero) << e.descricao().toStdString();
                EXPECT_EQ(e.descricao(),
                          QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um "
                                         "arquivo temporário, de que ele precisa para gravar.\n\n%2")
                              .arg(diario, c.causa));
            }
            EXPECT_TRUE(falha.falhou());
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
        }
        EXPECT_EQ(titulosVistosDeFora(), proximo - 1);
        // Nothing of the look at the folder stays in it.
        EXPECT_EQ(arquivosDaPasta(), antes);
        salvarLote(proximo);
        proximo += 300;
        EXPECT_EQ(titulosVistosDeFora(), proximo - 1);
    }
}

TEST_F(FalhaDeDiscoTest, LeituraQueFalhaEDitaENadaMuda)
{
    salvarLote(1);
    const QString arquivo = amb.caminhoBanco();
    FalhaDeDisco falha(arquivo, FalhaDeDisco::Operacao::Leitura, 1);
    // A fresh connection must read the file's first pages: the first read
    // fails the opening itself, or the first query.
    bool falhou = false;
    try {
        gCnnBanco.abrir();
        (void)contar("TBTITULO");
    } catch (const fx::Erro &) {
        falhou = true;
    }
    EXPECT_TRUE(falhou);
    EXPECT_TRUE(falha.falhou());
    falha.consertar();
    gCnnBanco.abrir();
    EXPECT_EQ(contar("TBTITULO"), 300);
    EXPECT_EQ(titulosVistosDeFora(), 300);
}

} // namespace
