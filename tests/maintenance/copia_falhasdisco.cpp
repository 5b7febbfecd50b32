// Backup and restore on a disk that fails under them: at each point where a
// read, a write or a sync fails (or the disk is full), the user's database
// keeps what it held, no half backup takes the backup's name, the user is
// told in Portuguese, and the same command succeeds once the disk is mended.

#include "tests/maintenance/copia_apoio.h"

#include "core/arquivos/nomeacao.h"
#include "core/erro.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/telas_copias.h"
#include "tests/support/falhadisco.h"
#include "tests/support/limitesarquivo.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

using fx::plataforma::Resposta;
using fx::restauracao::Desfecho;
using fx::teste::FalhaDeDisco;
using fx::teste::LimiteDeTamanho;

// The bytes of a file, summed up.
QByteArray resumoDoArquivo(const QString &arquivo)
{
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// The points of a command's `total` operations where a failure is tried:
// the first, one in the middle and the last.
QList<long long> pontos(long long total)
{
    QList<long long> p{1};
    if (total / 2 > 1)
        p << total / 2;
    if (total > 1 && total != total / 2)
        p << total;
    return p;
}

struct Caso {
    const char *nome;
    QString arquivo; // the file that fails
    FalhaDeDisco::Operacao operacao;
};

// The box text of a disk that fails, the mapping's sentence (the engine's
// own text goes to the log).
const QString kErroDeDisco = QStringLiteral("Erro de leitura ou gravação no disco.");

class FalhasDeDisco : public copiaapoio::Teste {
protected:
    void SetUp() override
    {
        copiaapoio::povoar(200);
        entrar(QStringLiteral("GERENTE"));
        QDir().mkpath(pastaBackup());
    }

    QString pastaBackup() const { return amb.raiz() + QStringLiteral("/backup"); }
    QString proposto() const { return pastaBackup() + QStringLiteral("/fxdata.mdb.20240315100000"); }
    // The backup folder's files, but the lock file of its turn of namings.
    QStringList arquivosDoBackup() const
    {
        QStringList nomes = QDir(pastaBackup()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        nomes.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
        return nomes;
    }

    // The backup command as the menu runs it, up to its end; whether it
    // succeeded. `resposta` answers the box of a failure.
    bool fazerBackup(Resposta resposta)
    {
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(proposto()).responder(resposta);
        const bool ok = fx::BprBackup(QStringLiteral("GERENTE"));
        amb.roteiro().descartarRespostas();
        return ok;
    }
};

// ---------------------------------------------------------------------------
// Backup

TEST_F(FalhasDeDisco, BackupQueFalhaNaoDeixaCopiaEDizPorQue)
{
    // The copy's temporary file is named at random beside the backup's name.
    const QString temporario = proposto() + QStringLiteral(".parcial-??????");
    const QString falhaDeGravacao =
        QStringLiteral("Não foi possível gravar o backup em %1. Erro de leitura ou gravação no disco.").arg(proposto());
    const QString discoCheio = QStringLiteral(
        "Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e tente novamente "
        "mais tarde.\nDeseja tentar novamente ?");
    // A file of the copy (the temporary file, then its journal) that the
    // disk does not let open for writing: the engine would open the copy
    // read-only and refuse it as a database nobody may change, which is not
    // a workstation using the program.
    const QString naoAbre =
        QStringLiteral("Não foi possível gravar o backup em %1.\n\nErro de leitura ou gravação no disco.").arg(proposto());
    const QString naPasta = pastaBackup() + QStringLiteral("/*");
    const struct {
        Caso caso;
        const QString &caixa;
        Resposta resposta; // No to trying again on the disk still full
    } casos[] = {
        {{"abertura na pasta do backup", naPasta, FalhaDeDisco::Operacao::Abertura}, naoAbre, Resposta::Ok},
        {{"disco cheio ao abrir na pasta do backup", naPasta, FalhaDeDisco::Operacao::AberturaDiscoCheio},
         discoCheio,
         Resposta::Nao},
        {{"leitura do banco", amb.caminhoBanco(), FalhaDeDisco::Operacao::Leitura}, falhaDeGravacao, Resposta::Ok},
        {{"escrita da copia", temporario, FalhaDeDisco::Operacao::Escrita}, falhaDeGravacao, Resposta::Ok},
        // The copy read back by the engine's check: a disk that fails it is
        // told as such, never as a damaged database.
        {{"leitura da copia", temporario, FalhaDeDisco::Operacao::Leitura}, falhaDeGravacao, Resposta::Ok},
        {{"disco cheio na copia", temporario, FalhaDeDisco::Operacao::DiscoCheio}, discoCheio, Resposta::Nao},
        {{"sincronia da copia", temporario, FalhaDeDisco::Operacao::Sincronia}, falhaDeGravacao, Resposta::Ok},
        {{"escrita do diario da copia", temporario + QStringLiteral("-journal"), FalhaDeDisco::Operacao::Escrita},
         falhaDeGravacao,
         Resposta::Ok},
        {{"sincronia do diario da copia", temporario + QStringLiteral("-journal"), FalhaDeDisco::Operacao::Sincronia},
         falhaDeGravacao,
         Resposta::Ok},
    };
    const auto dados = copiaapoio::despejoCompleto();
    const QByteArray bytes = resumoDoArquivo(amb.caminhoBanco());
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso.nome);
        // Reads of the database's opening come first: the backup's own
        // operations follow them.
        long long naAbertura = 0;
        long long total = 0;
        {
            FalhaDeDisco contagem(c.caso.arquivo, c.caso.operacao, 0);
            fx::gCnnBanco.abrir();
            naAbertura = contagem.vistas();
            ASSERT_TRUE(fazerBackup(Resposta::Ok)) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
            total = contagem.vistas() - naAbertura;
        }
        ASSERT_TRUE(QFile::remove(proposto()));
        ASSERT_GT(total, 0);
        for (long long k : pontos(total)) {
            SCOPED_TRACE(k);
            FalhaDeDisco falha(c.caso.arquivo, c.caso.operacao, naAbertura + k);
            fx::gCnnBanco.abrir();
            EXPECT_FALSE(fazerBackup(c.resposta));
            EXPECT_TRUE(falha.falhou());
            // The box after the dialog tells the failure.
            ASSERT_EQ(amb.roteiro().mostradas().size(), 3) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(amb.roteiro().ultima().texto, c.caixa);
            // Nothing under the backup's name nor beside it; the database as it was.
            EXPECT_EQ(arquivosDoBackup(), QStringList());
            EXPECT_EQ(resumoDoArquivo(amb.caminhoBanco()), bytes);
            falha.consertar();
            EXPECT_TRUE(copiaapoio::despejoCompleto() == dados);
            // The disk mended, the same backup goes through.
            ASSERT_TRUE(fazerBackup(Resposta::Ok)) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
            EXPECT_EQ(arquivosDoBackup(), QStringList{QFileInfo(proposto()).fileName()});
            {
                fx::Conexao copia(QStringLiteral("conferencia"));
                copia.abrir(proposto());
                EXPECT_TRUE(copiaapoio::despejoCompleto(copia) == dados);
                copia.fechar();
            }
            ASSERT_TRUE(QFile::remove(proposto()));
        }
    }
    fx::gCnnBanco.abrir();
}

// A disk that fails once as a file of the copy is opened for writing: the
// copy itself, which the engine then opens read-only (and could not write),
// or its journal, which the engine's read-only second try then finds
// missing. The user is told the disk's error, not that other users are
// using the program nor a failure without its cause, nothing is left
// behind, and the next backup goes through.
TEST_F(FalhasDeDisco, AberturaQueFalhaUmaVezDizOErroDoDisco)
{
    const QString temporario = proposto() + QStringLiteral(".parcial-??????");
    const QString naoAbre =
        QStringLiteral("Não foi possível gravar o backup em %1.\n\nErro de leitura ou gravação no disco.").arg(proposto());
    const struct {
        const char *nome;
        QString arquivo;
    } casos[] = {
        {"a copia", temporario},
        {"o diario da copia", temporario + QStringLiteral("-journal")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        {
            FalhaDeDisco falha(c.arquivo, FalhaDeDisco::Operacao::Abertura, 1, false);
            EXPECT_FALSE(fazerBackup(Resposta::Ok));
            EXPECT_TRUE(falha.falhou());
            ASSERT_EQ(amb.roteiro().mostradas().size(), 3) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
            EXPECT_EQ(amb.roteiro().ultima().texto, naoAbre);
            EXPECT_EQ(arquivosDoBackup(), QStringList());
        }
        ASSERT_TRUE(fazerBackup(Resposta::Ok)) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(arquivosDoBackup(), QStringList{QFileInfo(proposto()).fileName()});
        ASSERT_TRUE(QFile::remove(proposto()));
    }
}

// The disk still full when the user answers Yes (a limit on the size of the
// files the process writes stands for it, for the copy and its journal
// alike): the same question again, each time, never another box; No ends
// the backup with nothing left behind, and the same backup goes through once
// there is room.
TEST_F(FalhasDeDisco, DiscoAindaCheioDepoisDoSimPerguntaDeNovo)
{
    const QString discoCheio = QStringLiteral(
        "Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e tente novamente "
        "mais tarde.\nDeseja tentar novamente ?");
    const qint64 tamanho = QFileInfo(amb.caminhoBanco()).size();
    ASSERT_GT(tamanho, 8192);
    // Room for nothing, for the journal's first page, for half the copy.
    for (const rlim_t limite : {rlim_t(0), rlim_t(4096), rlim_t(tamanho / 2)}) {
        SCOPED_TRACE(limite);
        amb.roteiro().limpar();
        amb.roteiro()
            .responder(Resposta::Sim)
            .responder(Resposta::Ok)
            .arquivo(proposto())
            .responder(Resposta::Sim)
            .responder(Resposta::Sim)
            .responder(Resposta::Nao);
        bool feito = true;
        {
            const LimiteDeTamanho cheio(limite);
            ASSERT_TRUE(cheio.posto());
            feito = fx::BprBackup(QStringLiteral("GERENTE"));
        }
        amb.roteiro().descartarRespostas();
        EXPECT_FALSE(feito);
        const auto caixas = amb.roteiro().mostradas();
        ASSERT_EQ(caixas.size(), 5) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
        for (int i : {2, 3, 4}) {
            EXPECT_EQ(caixas.at(i).texto, discoCheio);
            EXPECT_EQ(caixas.at(i).botoes, fx::plataforma::Botoes::SimNao);
        }
        EXPECT_EQ(arquivosDoBackup(), QStringList());
        EXPECT_TRUE(fx::gCnnBanco.aberta());

        ASSERT_TRUE(fazerBackup(Resposta::Ok)) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
        EXPECT_EQ(arquivosDoBackup(), QStringList{QFileInfo(proposto()).fileName()});
        ASSERT_TRUE(QFile::remove(proposto()));
    }
}

// ---------------------------------------------------------------------------
// Restore

class RestoreFalhasDeDisco : public FalhasDeDisco {
protected:
    void SetUp() override
    {
        FalhasDeDisco::SetUp();
        backup = copiaapoio::criarBackup(amb);
        // The open database moves away from the backup.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo % 3 = 0"));
        fx::gCnnBanco.executar(QStringLiteral("UPDATE TBSACADO SET Nome_sacado = 'MUDADO'"));
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    }

    fx::restauracao::Resultado restaurar(fx::restauracao::Acompanhamento *acompanhamento = nullptr)
    {
        avisos.clear();
        fx::restauracao::Opcoes o;
        o.acompanhamento = acompanhamento;
        o.avisoCompactacao = [this](const QString &mensagem, const QString &) { avisos << mensagem; };
        const auto r = fx::restauracao::restaurar(fx::gCnnBanco, backup, o);
        // What the caller shows: a failure it is told to show, after the
        // compaction's messages.
        if (r.avisar)
            avisos << r.mensagem;
        return r;
    }

    QString backup;
    // The compaction's messages and the failure to show, of the last restore.
    QStringList avisos;
    // The open database after a restore of the backup whole.
    QMap<QString, QStringList> restaurado;
};

TEST_F(RestoreFalhasDeDisco, BackupQueODiscoNaoLeNaoMudaNadaEDizQueNaoPodeSerLido)
{
    const QByteArray bytes = resumoDoArquivo(backup);
    // What the restore reads of the backup depends on what the open
    // database holds (the remittances it would take back are judged by
    // both): every restore below starts from the restored data.
    ASSERT_EQ(restaurar().desfecho, Desfecho::Restaurado);
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    long long total = 0;
    {
        FalhaDeDisco contagem(backup, FalhaDeDisco::Operacao::Leitura, 0);
        ASSERT_EQ(restaurar().desfecho, Desfecho::Restaurado);
        total = contagem.vistas();
        restaurado = copiaapoio::despejoCompleto();
        // Back to where the test begins.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    }
    ASSERT_GT(total, 2);
    // The backup is read by the opening, by the check of every page, and by
    // the copy into the open database.
    const QString naoLido = QStringLiteral("O arquivo %1 não pôde ser lido.\n\n").arg(backup);
    const struct {
        long long posicao;
        QString caixa;
    } casos[] = {
        {1, naoLido + QStringLiteral("Não foi possível abrir o banco de dados %1.\n\n").arg(backup) + kErroDeDisco},
        {total / 2, naoLido + kErroDeDisco},
        {total, kErroDeDisco},
    };
    for (const auto &c : casos) {
        const long long k = c.posicao;
        SCOPED_TRACE(k);
        const auto antes = copiaapoio::despejoCompleto();
        FalhaDeDisco falha(backup, FalhaDeDisco::Operacao::Leitura, k);
        const auto r = restaurar();
        EXPECT_TRUE(falha.falhou());
        EXPECT_NE(r.desfecho, Desfecho::Restaurado);
        // The last read may fall in the copy or, when the engine reads a page
        // more during the check, in the check, which names the file.
        QStringList aceitas{c.caixa};
        if (k == total)
            aceitas << naoLido + c.caixa;
        EXPECT_TRUE(aceitas.contains(r.mensagem)) << r.mensagem.toStdString();
        EXPECT_EQ(avisos, QStringList{r.mensagem});
        EXPECT_TRUE(r.recusadas.isEmpty());
        EXPECT_TRUE(copiaapoio::despejoCompleto() == antes);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        EXPECT_EQ(resumoDoArquivo(backup), bytes);
        falha.consertar();
        const auto depois = restaurar();
        EXPECT_EQ(depois.desfecho, Desfecho::Restaurado) << depois.mensagem.toStdString();
        EXPECT_TRUE(copiaapoio::despejoCompleto() == restaurado);
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    }
}

// The journal the restore's transaction needs cannot be made beside the
// database (a link that leads nowhere is where it goes): nothing changes,
// and the user is told it was the journal, with the system's cause, not that
// the database could not be opened.
TEST_F(RestoreFalhasDeDisco, DiarioQueNaoPodeSerCriadoEDitoComoTal)
{
    const QString diario = amb.caminhoBanco() + QStringLiteral("-journal");
    ASSERT_TRUE(QFile::link(amb.raiz() + QStringLiteral("/nao-existe/diario"), diario));
    const auto antes = copiaapoio::despejoCompleto();
    const auto r = restaurar();
    EXPECT_EQ(r.desfecho, Desfecho::Falhou);
    EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um arquivo "
                                         "temporário, de que ele precisa para gravar.\n\nO caminho passa por um atalho "
                                         "(link simbólico) não aceito.")
                              .arg(diario));
    EXPECT_FALSE(r.mensagem.contains(QStringLiteral("Não foi possível abrir o arquivo do banco de dados")));
    EXPECT_EQ(avisos, QStringList{r.mensagem});
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    EXPECT_TRUE(copiaapoio::despejoCompleto() == antes);

    ASSERT_TRUE(QFile::remove(diario));
    const auto depois = restaurar();
    EXPECT_EQ(depois.desfecho, Desfecho::Restaurado) << depois.mensagem.toStdString();
    EXPECT_TRUE(depois.mensagem.isEmpty()) << depois.mensagem.toStdString();
}

// The journal of the restore's transaction cannot be made beside the
// database, on a full disk or on one that fails: nothing changes, and the
// user is told the real cause, not the "no such file" of the engine's
// read-only second try.
TEST_F(RestoreFalhasDeDisco, DiarioQueODiscoNaoDeixaCriarDizACausaReal)
{
    const struct {
        const char *nome;
        FalhaDeDisco::Operacao operacao;
        QString causa;
    } casos[] = {
        {"disco cheio", FalhaDeDisco::Operacao::AberturaDiscoCheio,
         QStringLiteral("Não há espaço livre no disco para gravar o arquivo.")},
        {"disco com defeito", FalhaDeDisco::Operacao::Abertura, QStringLiteral("Erro de leitura ou gravação no disco.")},
    };
    const QString diario = amb.caminhoBanco() + QStringLiteral("-journal");
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const auto antes = copiaapoio::despejoCompleto();
        {
            FalhaDeDisco falha(amb.pastaDados() + QStringLiteral("/*"), c.operacao, 1);
            const auto r = restaurar();
            EXPECT_TRUE(falha.falhou());
            EXPECT_EQ(r.desfecho, Desfecho::Falhou);
            EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível criar o arquivo de diário do banco de dados (%1), ou um "
                                                 "arquivo temporário, de que ele precisa para gravar.\n\n%2")
                                      .arg(diario, c.causa));
            EXPECT_EQ(avisos, QStringList{r.mensagem});
            EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        }
        EXPECT_TRUE(copiaapoio::despejoCompleto() == antes);
        EXPECT_FALSE(QFileInfo::exists(diario));
    }
    const auto depois = restaurar();
    EXPECT_EQ(depois.desfecho, Desfecho::Restaurado) << depois.mensagem.toStdString();
}

// Where the compaction begins, in operations of the failing file.
class InicioDaCompactacao : public fx::restauracao::Acompanhamento {
public:
    explicit InicioDaCompactacao(const FalhaDeDisco &falha)
        : m_falha(falha)
    { }
    void etapa(const QString &legenda, double) override
    {
        if (legenda == fx::restauracao::LegendaCompactacao && posicao < 0)
            posicao = m_falha.vistas();
    }
    long long posicao = -1;

private:
    const FalhaDeDisco &m_falha;
};

TEST_F(RestoreFalhasDeDisco, GravacaoQueFalhaNoBancoNaoMudaNadaEDizPorQue)
{
    const QString erroDeDisco = kErroDeDisco;
    const QString discoCheio = QStringLiteral("Não há espaço livre no disco para gravar o banco de dados.");
    // The compaction, once the data is committed, tells a full disk (and
    // tries once more), and any other failure at the end; it leaves the
    // restored data as it is.
    const QString compactacao = QStringLiteral("Não há mais espaço em disco para salvar os dados. Verifique.");
    const QStringList semEspaco{compactacao, compactacao};
    const QStringList naoCompactado{fx::restauracao::MensagemSemCompactar + QStringLiteral("\n\n") + erroDeDisco};
    const struct {
        Caso caso;
        const QString &caixa;
        QStringList naCompactacao;
    } casos[] = {
        {{"escrita do banco", amb.caminhoBanco(), FalhaDeDisco::Operacao::Escrita}, erroDeDisco, naoCompactado},
        {{"disco cheio no banco", amb.caminhoBanco(), FalhaDeDisco::Operacao::DiscoCheio}, discoCheio, semEspaco},
        {{"sincronia do banco", amb.caminhoBanco(), FalhaDeDisco::Operacao::Sincronia}, erroDeDisco, naoCompactado},
        {{"escrita do diario", amb.caminhoBanco() + QStringLiteral("-journal"), FalhaDeDisco::Operacao::Escrita},
         erroDeDisco,
         naoCompactado},
        {{"disco cheio no diario", amb.caminhoBanco() + QStringLiteral("-journal"), FalhaDeDisco::Operacao::DiscoCheio},
         discoCheio,
         semEspaco},
        {{"sincronia do diario", amb.caminhoBanco() + QStringLiteral("-journal"), FalhaDeDisco::Operacao::Sincronia},
         erroDeDisco,
         naoCompactado},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso.nome);
        // The operations of the restore's own transaction: those before the
        // compaction, which runs once the data is committed.
        long long total = 0;
        {
            FalhaDeDisco contagem(c.caso.arquivo, c.caso.operacao, 0);
            fx::gCnnBanco.abrir();
            InicioDaCompactacao inicio(contagem);
            ASSERT_EQ(restaurar(&inicio).desfecho, Desfecho::Restaurado);
            total = inicio.posicao;
            restaurado = copiaapoio::despejoCompleto();
        }
        ASSERT_GT(total, 0);
        for (long long k : pontos(total)) {
            SCOPED_TRACE(k);
            // The open database away from the backup again.
            fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
            const auto antes = copiaapoio::despejoCompleto();
            FalhaDeDisco falha(c.caso.arquivo, c.caso.operacao, k);
            fx::gCnnBanco.abrir();
            const auto r = restaurar();
            EXPECT_TRUE(falha.falhou());
            EXPECT_EQ(r.desfecho, Desfecho::Falhou);
            EXPECT_EQ(r.mensagem, c.caixa);
            EXPECT_EQ(avisos, QStringList{c.caixa});
            EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
            falha.consertar();
            EXPECT_TRUE(copiaapoio::despejoCompleto() == antes);
            const auto depois = restaurar();
            EXPECT_EQ(depois.desfecho, Desfecho::Restaurado) << depois.mensagem.toStdString();
            EXPECT_TRUE(copiaapoio::despejoCompleto() == restaurado);
        }
        // A failure in the compaction, after the commit: the data is
        // restored and the user told the compaction failed.
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
        FalhaDeDisco falha(c.caso.arquivo, c.caso.operacao, total + 1);
        fx::gCnnBanco.abrir();
        const auto r = restaurar();
        EXPECT_EQ(r.desfecho, Desfecho::Restaurado);
        EXPECT_EQ(avisos, c.naCompactacao) << r.mensagem.toStdString();
        falha.consertar();
        EXPECT_TRUE(copiaapoio::despejoCompleto() == restaurado);
    }
    fx::gCnnBanco.abrir();
}

} // namespace
