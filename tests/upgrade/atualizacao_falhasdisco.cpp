// The upgrade on a disk that fails under it: a read of the old database or
// of its backup copy, a write or a sync of the new database or its journal,
// a full disk. The old database stays in place, unchanged and usable, the
// user is told in Portuguese, and the upgrade succeeds once the disk is
// mended.

#include "tests/upgrade/atualizacao_apoio.h"

#include "tests/support/falhadisco.h"

#include <QDir>
#include <QFileInfo>

namespace {

using namespace atualizacaoapoio;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;
using fx::teste::FalhaDeDisco;

const QString kTituloDaFerramenta = QStringLiteral("Faturix - Atualização da Base de Dados");

class FalhasDeDisco : public Teste {
protected:
    void SetUp() override
    {
        povoar(200);
        fx::gCnnBanco.fechar();
        colocarBancoNovo();
        antigo = resumo(banco());
        dadosAntigos = despejoCompleto(banco());
    }

    // The tool run once; whether it upgraded. Every box is answered OK.
    bool atualizar()
    {
        amb.roteiro().limpar();
        for (int i = 0; i < 4; ++i)
            amb.roteiro().responder(Resposta::Ok);
        const bool ok = fx::atualizacao::Main(dados());
        amb.roteiro().descartarRespostas();
        return ok;
    }

    // The old database where it was, with its bytes and rows, and usable.
    void esperarBancoAntigo()
    {
        EXPECT_EQ(resumo(banco()), antigo);
        EXPECT_FALSE(QFileInfo::exists(anterior()));
        EXPECT_TRUE(QFileInfo(bancoNovo()).isFile());
        EXPECT_TRUE(despejoCompleto(banco()) == dadosAntigos);
    }

    // The upgrade done: the old rows in the database under the old name.
    void esperarAtualizado()
    {
        EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
        EXPECT_FALSE(QFileInfo::exists(anterior()));
        const auto agora = despejoCompleto(banco());
        for (const QString &t : {QStringLiteral("TBTITULO"), QStringLiteral("TBSACADO"), QStringLiteral("TBLOGIN")})
            EXPECT_TRUE(agora.value(t) == dadosAntigos.value(t)) << t.toStdString();
    }

    QByteArray antigo;
    QMap<QString, QStringList> dadosAntigos;
};

// Where, among the operations of one kind a whole upgrade makes on the file,
// the failure comes.
enum class Ponto { Primeiro, Terceiro, Meio, Ultimo };

long long posicao(Ponto p, long long total)
{
    switch (p) {
    case Ponto::Primeiro:
        return 1;
    case Ponto::Terceiro:
        return 3;
    case Ponto::Meio:
        return total / 2;
    case Ponto::Ultimo:
        return total;
    }
    return 1;
}

TEST_F(FalhasDeDisco, CadaFalhaDeixaABaseAnteriorEDizPorQue)
{
    const QString copia = copiaEsperada();
    const QString naoCopiados =
        QStringLiteral("Os dados da base anterior não puderam ser copiados para a nova base. A base de dados anterior foi "
                       "mantida e a cópia de segurança está em %1.\n\n")
            .arg(copia);
    const QString erroDeDisco = QStringLiteral("Erro de leitura ou gravação no disco.");
    const QString discoCheio = QStringLiteral("Não há espaço livre no disco para gravar o banco de dados.");
    const QString diario = bancoNovo() + QStringLiteral("-journal");
    using Op = FalhaDeDisco::Operacao;
    // Writes and syncs of the new database only early in the run: the later
    // ones compact the copy once it is committed, which fails nothing.
    const struct {
        const char *nome;
        QString arquivo;
        Op operacao;
        Ponto ponto;
        QString caixa;
    } casos[] = {
        // The old database, read by the backup copy and by the last check
        // that no one uses it.
        {"abertura da base anterior", banco(), Op::Leitura, Ponto::Primeiro,
         QStringLiteral("Não foi possível abrir o banco de dados %1.\n\n").arg(banco()) + erroDeDisco},
        {"leitura da base anterior pelo backup", banco(), Op::Leitura, Ponto::Meio,
         QStringLiteral("Não foi possível gravar o backup em %1. ").arg(copia) + erroDeDisco},
        {"leitura da base anterior antes da troca", banco(), Op::Leitura, Ponto::Ultimo,
         QStringLiteral("Não foi possível colocar a nova base de dados no lugar da anterior. A base de dados anterior foi "
                        "mantida.\n\n")
             + erroDeDisco},
        // The backup copy, read by the restore.
        {"abertura da copia", copia, Op::Leitura, Ponto::Primeiro,
         naoCopiados
             + QStringLiteral("O arquivo %1 não pôde ser lido.\n\nNão foi possível abrir o banco de dados %1.\n\n").arg(copia)
             + erroDeDisco},
        {"leitura da copia na verificacao", copia, Op::Leitura, Ponto::Meio,
         naoCopiados + QStringLiteral("O arquivo %1 não pôde ser lido.\n\n").arg(copia) + erroDeDisco},
        {"leitura da copia nos dados", copia, Op::Leitura, Ponto::Ultimo, naoCopiados + erroDeDisco},
        // The new database and its journal.
        {"escrita da nova base", bancoNovo(), Op::Escrita, Ponto::Primeiro, naoCopiados + erroDeDisco},
        {"escrita da nova base adiante", bancoNovo(), Op::Escrita, Ponto::Terceiro, naoCopiados + erroDeDisco},
        {"disco cheio na nova base", bancoNovo(), Op::DiscoCheio, Ponto::Primeiro, naoCopiados + discoCheio},
        {"disco cheio na nova base adiante", bancoNovo(), Op::DiscoCheio, Ponto::Terceiro, naoCopiados + discoCheio},
        {"sincronia da nova base", bancoNovo(), Op::Sincronia, Ponto::Primeiro, naoCopiados + erroDeDisco},
        {"escrita do diario", diario, Op::Escrita, Ponto::Primeiro, naoCopiados + erroDeDisco},
        {"escrita do diario adiante", diario, Op::Escrita, Ponto::Terceiro, naoCopiados + erroDeDisco},
        {"disco cheio no diario", diario, Op::DiscoCheio, Ponto::Primeiro, naoCopiados + discoCheio},
        {"disco cheio no diario adiante", diario, Op::DiscoCheio, Ponto::Terceiro, naoCopiados + discoCheio},
        {"sincronia do diario", diario, Op::Sincronia, Ponto::Primeiro, naoCopiados + erroDeDisco},
    };
    const QString novoOriginal = bancoNovo() + QStringLiteral(".original");
    ASSERT_TRUE(QFile::copy(bancoNovo(), novoOriginal));
    const QString bancoOriginal = banco() + QStringLiteral(".original");
    ASSERT_TRUE(QFile::copy(banco(), bancoOriginal));
    const auto recomecar = [&] {
        QFile::remove(banco());
        QFile::remove(bancoNovo());
        QDir(pastaBackup()).removeRecursively();
        ASSERT_TRUE(QFile::copy(bancoOriginal, banco()));
        ASSERT_TRUE(QFile::copy(novoOriginal, bancoNovo()));
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        long long total = 0;
        recomecar();
        {
            FalhaDeDisco contagem(c.arquivo, c.operacao, 0);
            ASSERT_TRUE(atualizar()) << caixas().toStdString();
            total = contagem.vistas();
        }
        ASSERT_GT(total, 0);
        ASSERT_GE(total, posicao(c.ponto, total));
        recomecar();
        FalhaDeDisco falha(c.arquivo, c.operacao, posicao(c.ponto, total));
        EXPECT_FALSE(atualizar());
        EXPECT_TRUE(falha.falhou());
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << caixas().toStdString();
        EXPECT_EQ(amb.roteiro().ultima().titulo, kTituloDaFerramenta);
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_EQ(amb.roteiro().ultima().texto, c.caixa);
        falha.consertar();
        esperarBancoAntigo();
        // The disk mended, the upgrade runs again to its end.
        EXPECT_TRUE(atualizar()) << caixas().toStdString();
        esperarAtualizado();
    }
}

} // namespace
