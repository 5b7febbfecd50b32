// The upgrade that cannot be done: each refusal and failure leaves the old
// database in place and unchanged and tells why in a box; what was moved is
// put back.

#include "tests/upgrade/atualizacao_apoio.h"

#include "tests/maintenance/danos_apoio.h"

#include "core/dados/conexao.h"
#include "core/dados/travauso.h"
#include "maintenance/backup.h"
#include "tests/support/bloqueio.h"
#include "tests/support/falhadisco.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QProcess>
#include <QProcessEnvironment>
#include <QThread>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace atualizacaoapoio;
using fx::plataforma::Botoes;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

// The title of the tool's boxes.
const QString kTitulo = QStringLiteral("Faturix - Atualização da Base de Dados");
// The tool's box when a main program holds the database.
const QString kEmUso = QStringLiteral(
    "Não foi possível atualizar a base de dados pois existem usuários utilizando o programa. Feche o "
    "programa em todas as estações e tente novamente. A base de dados não foi alterada.");
// The backup's box for a copy refused as in use.
const QString kBackupEmUso = QStringLiteral(
    "Não foi possível efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde.");

class Falhas : public Teste {
protected:
    void SetUp() override
    {
        povoar(30);
        fx::gCnnBanco.fechar();
        colocarBancoNovo();
        antigo = resumo(banco());
        novo = resumo(bancoNovo());
        ASSERT_FALSE(antigo.isEmpty());
    }

    // The old database in place and unchanged; the new one beside it.
    void esperarNadaMudado() const
    {
        EXPECT_EQ(resumo(banco()), antigo);
        EXPECT_TRUE(QFileInfo(bancoNovo()).isFile());
        EXPECT_FALSE(QFileInfo::exists(anterior()));
    }

    // One box, critical, under the tool's title, that begins with `inicio`.
    void esperarUmaCaixa(const QString &inicio) const
    {
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << caixas().toStdString();
        const auto c = amb.roteiro().ultima();
        EXPECT_TRUE(c.texto.startsWith(inicio)) << c.texto.toStdString();
        EXPECT_EQ(c.icone, Icone::Critico);
        EXPECT_EQ(c.titulo, kTitulo);
    }

    QByteArray antigo;
    QByteArray novo;
};

// Refusals before anything is touched: no backup copy, nothing moved.
TEST_F(Falhas, RecusasAntesDeTudoNaoMudamNada)
{
    const struct {
        const char *caso;
        std::function<void(Falhas &)> preparar;
        std::function<QString(const Falhas &)> mensagem;
        std::function<void(const Falhas &)> desfazer;
    } casos[] = {
        {"pasta do programa",
         [](Falhas &f) {
             QFile programa(f.dados() + QStringLiteral("/fxmain"));
             ASSERT_TRUE(programa.open(QIODevice::WriteOnly));
         },
         [](const Falhas &f) {
             return QStringLiteral("O fxupgrade deve ser executado na pasta de dados, não na pasta do programa (%1).\n"
                                   "Copie o fxupgrade e o novo fxdata_NEW.mdb para a pasta de dados e execute-o lá.")
                 .arg(f.dados());
         },
         [](const Falhas &f) { QFile::remove(f.dados() + QStringLiteral("/fxmain")); }},
        {"sem o banco novo", [](Falhas &f) { ASSERT_TRUE(QFile::remove(f.bancoNovo())); },
         [](const Falhas &f) {
             return QStringLiteral("O arquivo %1 não foi encontrado. A base de dados não foi alterada.").arg(f.bancoNovo());
         },
         [](const Falhas &f) { f.colocarBancoNovo(); }},
        {"banco novo que não é banco de dados",
         [](Falhas &f) {
             QFile arquivo(f.bancoNovo());
             ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate));
             arquivo.write("isto não é um banco de dados");
         },
         [](const Falhas &f) {
             return QStringLiteral("O arquivo %1 não é uma base de dados válida. A base de dados não foi alterada.\n\n")
                 .arg(f.bancoNovo());
         },
         [](const Falhas &f) { f.colocarBancoNovo(); }},
        // The empty database of an earlier version put beside the old one:
        // it lacks a column the program works on.
        {"banco novo de uma versão anterior",
         [](Falhas &f) { alterar(f.bancoNovo(), {QStringLiteral("ALTER TABLE TBREMESSA_GRAVADA DROP COLUMN Resumo_arquivo")}); },
         [](const Falhas &f) {
             return QStringLiteral("O arquivo %1 não é uma base de dados válida. A base de dados não foi alterada.\n\nColunas "
                                   "não encontradas: TBREMESSA_GRAVADA.Resumo_arquivo")
                 .arg(f.bancoNovo());
         },
         [](const Falhas &f) { f.colocarBancoNovo(); }},
        // The new version's database with the pages of the record of the
        // remittance files written over: a damaged database, whatever
        // tables and columns its catalogue names, and never told in the
        // engine's English.
        {"banco novo com páginas estragadas",
         [](Falhas &f) {
             qint64 tamanho = 0;
             QList<qint64> paginas;
             {
                 fx::Conexao c(QStringLiteral("estrago"));
                 c.abrir(f.bancoNovo());
                 tamanho = c.valorUnico(QStringLiteral("PRAGMA page_size")).toLongLong();
                 fx::Registros rs = c.consultar(
                     QStringLiteral("SELECT pageno FROM dbstat WHERE name = 'TBREMESSA_GRAVADA' ORDER BY pageno"));
                 for (; !rs.fim(); rs.proximo())
                     paginas << rs.valor(0).toLongLong();
                 c.fechar();
             }
             ASSERT_FALSE(paginas.isEmpty());
             QFile arquivo(f.bancoNovo());
             ASSERT_TRUE(arquivo.open(QIODevice::ReadWrite));
             for (const qint64 pagina : paginas) {
                 ASSERT_TRUE(arquivo.seek((pagina - 1) * tamanho));
                 ASSERT_EQ(arquivo.write(QByteArray(int(tamanho), '\xff')), tamanho);
             }
         },
         [](const Falhas &f) {
             return QStringLiteral("O arquivo %1 não é uma base de dados válida. A base de dados não foi alterada.\n\nO arquivo "
                                   "não é um banco de dados válido ou está danificado.")
                 .arg(f.bancoNovo());
         },
         [](const Falhas &f) { f.colocarBancoNovo(); }},
        // The old database aside and another one under the live name: which
        // holds the user's data is not for the tool to guess.
        {"atualização anterior interrompida, outra base no lugar",
         [](Falhas &f) { ASSERT_TRUE(QFile::copy(f.banco(), f.anterior())); },
         [](const Falhas &f) {
             return QStringLiteral("Uma atualização anterior não terminou: a base de dados anterior está guardada em %1 e há "
                                   "outra base de dados em %2.\nPara refazer a atualização, mova %2 para fora da pasta de dados, "
                                   "renomeie %1 para fxdata.mdb, coloque na pasta de dados o fxdata_NEW.mdb da nova versão (se "
                                   "ele não estiver lá) e execute o fxupgrade novamente. Nenhum arquivo foi alterado.")
                 .arg(f.anterior(), f.banco());
         },
         [](const Falhas &f) { QFile::remove(f.anterior()); }},
        // Killed between the renames, and the new database taken away since:
        // the old one goes back under its name before the refusal.
        {"atualização anterior interrompida, sem o banco novo",
         [](Falhas &f) {
             ASSERT_TRUE(QFile::rename(f.banco(), f.anterior()));
             ASSERT_TRUE(QFile::remove(f.bancoNovo()));
         },
         [](const Falhas &f) {
             return QStringLiteral("O arquivo %1 não foi encontrado. A base de dados não foi alterada.").arg(f.bancoNovo());
         },
         [](const Falhas &f) {
             EXPECT_FALSE(QFileInfo::exists(f.anterior()));
             f.colocarBancoNovo();
         }},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        c.preparar(*this);
        const QByteArray novoAntes = resumo(bancoNovo());
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(fx::atualizacao::Main(dados()));
        esperarUmaCaixa(c.mensagem(*this));
        EXPECT_EQ(resumo(banco()), antigo);
        EXPECT_EQ(resumo(bancoNovo()), novoAntes);
        EXPECT_TRUE(arquivos(pastaBackup()).isEmpty());
        EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
        c.desfazer(*this);
    }
    // With the causes gone, the same folder is upgraded.
    amb.roteiro().limpar();
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
}

// The new version's database on a disk that fails a read, at each read the
// tool's check of it makes (on a first installation, where nothing else
// reads that file): the tool stops with the file's refusal and the
// failure's sentence, never taking what the disk did not give for tables or
// columns the file lacks, nor going on with a file it could not read.
TEST_F(Falhas, BancoNovoQueODiscoNaoLeEhRecusadoPelaFalha)
{
    using fx::teste::FalhaDeDisco;
    ASSERT_TRUE(QFile::remove(banco()));
    long long total = 0;
    {
        FalhaDeDisco contagem(bancoNovo(), FalhaDeDisco::Operacao::Leitura, 0);
        ASSERT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        total = contagem.vistas();
    }
    ASSERT_GT(total, 0);
    const QString recusa =
        QStringLiteral("O arquivo %1 não é uma base de dados válida. A base de dados não foi alterada.\n\n").arg(bancoNovo());
    for (long long k = 1; k <= total; ++k) {
        SCOPED_TRACE(k);
        QFile::remove(banco()); // what the last round made of the new one
        colocarBancoNovo();
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        FalhaDeDisco falha(bancoNovo(), FalhaDeDisco::Operacao::Leitura, k);
        const bool atualizado = fx::atualizacao::Main(dados());
        if (!falha.falhou()) {
            EXPECT_TRUE(atualizado) << caixas().toStdString();
            continue; // a read the engine did not make this time
        }
        EXPECT_FALSE(atualizado);
        esperarUmaCaixa(recusa);
        const QString texto = amb.roteiro().ultima().texto;
        EXPECT_TRUE(texto.endsWith(QStringLiteral("Erro de leitura ou gravação no disco."))
                    || texto.endsWith(QStringLiteral("O arquivo não é um banco de dados válido ou está danificado.")))
            << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("não encontradas"))) << texto.toStdString();
        EXPECT_FALSE(QFileInfo::exists(banco()));
        EXPECT_TRUE(QFileInfo(bancoNovo()).isFile());
    }
}

// A main program holds its shared lock: the tool does nothing, and two main
// programs side by side are both seen.
TEST_F(Falhas, ProgramaPrincipalEmUsoNaoDeixaAtualizar)
{
    fx::TravaUso primeiro(banco());
    fx::TravaUso segundo(banco());
    ASSERT_EQ(primeiro.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
    ASSERT_EQ(segundo.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
    for (fx::TravaUso *t : {&primeiro, &segundo}) {
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(fx::atualizacao::Main(dados()));
        esperarUmaCaixa(kEmUso);
        esperarNadaMudado();
        EXPECT_TRUE(arquivos(pastaBackup()).isEmpty());
        t->liberar();
    }
    amb.roteiro().limpar();
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
}

// Another program in the middle of a read or a write of the database (the
// lock file aside): the backup copy fails as in use, or the exclusive test
// does after it.
TEST_F(Falhas, BancoPresoPorOutraConexao)
{
    {
        SCOPED_TRACE("escrevendo");
        fx::teste::BancoBloqueado bloqueio(banco(), fx::teste::BancoBloqueado::Bloqueio::Escrita);
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(fx::atualizacao::Main(dados()));
        esperarUmaCaixa(kEmUso);
        esperarNadaMudado();
        // The copy was made before the test; it stays.
        EXPECT_EQ(arquivos(pastaBackup()), QStringList{QFileInfo(copiaEsperada()).fileName()});
    }
    ASSERT_TRUE(QFile::remove(copiaEsperada()));
    {
        SCOPED_TRACE("tudo preso");
        amb.roteiro().limpar();
        fx::teste::BancoBloqueado bloqueio(banco(), fx::teste::BancoBloqueado::Bloqueio::Tudo);
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(fx::atualizacao::Main(dados()));
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << caixas().toStdString();
        EXPECT_EQ(amb.roteiro().ultima().texto.toStdString(), kBackupEmUso.toStdString());
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        esperarNadaMudado();
        EXPECT_TRUE(arquivos(pastaBackup()).isEmpty());
    }
}

// The main program itself, started as a second process on the data folder:
// while it runs the tool refuses; once it has ended, the upgrade is done.
TEST_F(Falhas, ProgramaPrincipalEmOutroProcesso)
{
    const QString programa = amb.pastaPrograma() + QStringLiteral("/fxmain");
    ASSERT_TRUE(QFile::copy(QStringLiteral(FX_PASTA_PROGRAMA_BUILD) + QStringLiteral("/fxmain"), programa));
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    p.setProcessEnvironment(env);
    p.start(programa, {});
    ASSERT_TRUE(p.waitForStarted(10000));

    // Until it holds the lock file open (asking for the lock here could make
    // it take this test for the upgrade tool).
    const QString trava = fx::TravaUso::arquivoDe(banco());
    const QString descritores = QStringLiteral("/proc/%1/fd").arg(p.processId());
    QElapsedTimer espera;
    espera.start();
    bool aberta = false;
    while (!aberta && espera.elapsed() < 30000 && p.state() == QProcess::Running) {
        for (const QFileInfo &fd : QDir(descritores).entryInfoList(QDir::Files | QDir::System | QDir::NoDotAndDotDot))
            aberta = aberta || fd.symLinkTarget() == trava;
        if (!aberta)
            QThread::msleep(50);
    }
    ASSERT_TRUE(aberta) << QString::fromUtf8(p.readAllStandardError()).toStdString();

    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(fx::atualizacao::Main(dados()));
    esperarUmaCaixa(kEmUso);
    esperarNadaMudado();

    p.kill();
    ASSERT_TRUE(p.waitForFinished(10000));
    amb.roteiro().limpar();
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
}

// An old database the restore would refuse (it lacks a table): its backup
// copy gets the restore's check, so it is refused there, by its name; the old
// database stays unchanged under its name, the new one as fxdata_NEW.mdb,
// and no copy is kept.
TEST_F(Falhas, RestoreRecusadoRecolocaOsBancos)
{
    alterar(banco(), {QStringLiteral("DROP TABLE TBLOGIN")});
    antigo = resumo(banco());
    const auto novoAntes = despejoCompleto(bancoNovo());
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(fx::atualizacao::Main(dados()));
    esperarUmaCaixa(QStringLiteral("O arquivo %1 não é uma base de dados válida ou está danificado e não pôde ser "
                                   "atualizado. A base de dados foi mantida como estava.")
                        .arg(banco()));
    // Why goes to the log with the box.
    ASSERT_EQ(amb.roteiro().ultima().textosDoMotor.size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().textosDoMotor.first().texto.contains(QStringLiteral("TBLOGIN")));
    esperarNadaMudado();
    EXPECT_EQ(despejoCompleto(bancoNovo()), novoAntes);
    EXPECT_EQ(arquivos(pastaBackup()), QStringList());
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
}

// A title that the new database refuses (two titles of one beneficiary with
// the same nosso número, which an older database let in): its rows are
// shown and the user asked. No stops the upgrade and puts everything back;
// Yes upgrades without that title.
TEST_F(Falhas, TituloRecusadoPerguntaSeContinua)
{
    alterar(banco(), {QStringLiteral("DROP INDEX ux_tbtitulo_nosso_numero"),
                      QStringLiteral("CREATE TEMP TABLE copia_titulo AS SELECT * FROM TBTITULO WHERE Cod_Titulo = "
                                     "(SELECT min(Cod_Titulo) FROM TBTITULO)"),
                      QStringLiteral("UPDATE copia_titulo SET Cod_Titulo = 900000"),
                      QStringLiteral("INSERT INTO TBTITULO SELECT * FROM copia_titulo")});
    antigo = resumo(banco());
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Nao).responder(Resposta::Ok);
    EXPECT_FALSE(fx::atualizacao::Main(dados()));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 3) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().at(0).texto.contains(QStringLiteral("900000"))) << caixas().toStdString();
    EXPECT_EQ(amb.roteiro().mostradas().at(1).botoes, Botoes::SimNao);
    EXPECT_EQ(amb.roteiro().mostradas().at(1).titulo, kTitulo);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("A cópia dos dados para a nova base foi interrompida. A base de dados anterior foi mantida "
                             "e a cópia de segurança está em %1.")
                  .arg(copiaEsperada()));
    esperarNadaMudado();

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Sim);
    // A second run in the same second writes the same backup copy again.
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    EXPECT_EQ(amb.roteiro().mostradas().size(), 2);
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    EXPECT_FALSE(n.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 900000")));
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO")).toLongLong(), 30);
    n.fechar();
}

// Two payers of the old database with the same inscription, once padded
// and once not: the upgrade finds the open database's payer by the
// inscription as stored, so the second is refused and the first stays.
TEST_F(Falhas, PagadorDuplicadoComparaAInscricaoComoGravada)
{
    alterar(banco(), {QStringLiteral("DROP INDEX ux_tbsacado_chave"),
                      QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES "
                                     "('123', 'F', 'CURTO'), ('00000000123', 'f', 'PREENCHIDO')")});
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Sim);
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    ASSERT_EQ(amb.roteiro().mostradas().size(), 2) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().at(0).texto.contains(
        QStringLiteral("Cod_inscricao_sacado = 00000000123, Tipo_inscricao_sacado = f")))
        << caixas().toStdString();
    EXPECT_EQ(amb.roteiro().mostradas().at(1).texto,
              QStringLiteral("Alguns Dados não puderam ser copiados. Deseja continuar com o restore ?"));
    fx::Conexao n(QStringLiteral("novo"));
    n.abrir(banco());
    EXPECT_EQ(n.valorUnico(QStringLiteral("SELECT group_concat(Nome_sacado) FROM TBSACADO WHERE Cod_inscricao_sacado IN "
                                          "('123', '00000000123')"))
                  .toString(),
              QStringLiteral("CURTO"));
    n.fechar();
}

// The backup copy's failures, as the backup of the main program shows
// them, and on standard error too: after each, the tool does nothing more; a
// full disk asks whether to try again.
TEST_F(Falhas, FalhasDoBackupAutomatico)
{
    const QString kDiscoCheio = QStringLiteral(
        "Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e tente "
        "novamente mais tarde.\nDeseja tentar novamente ?");
    const struct {
        const char *caso;
        int numero;
        QList<Resposta> respostas;
        QString texto;
        Icone icone;
        Botoes botoes;
        bool atualizado;
    } casos[] = {
        {"em uso", fx::Erro::PermissaoNegada, {Resposta::Ok}, kBackupEmUso, Icone::Critico, Botoes::Ok, false},
        {"disco cheio, Não", fx::Erro::DiscoCheio, {Resposta::Nao}, kDiscoCheio, Icone::Exclamacao, Botoes::SimNao, false},
        {"caminho",
         fx::Erro::ErroCaminho,
         {Resposta::Ok},
         QStringLiteral("Você não tem permissão para salvar no diretório informado."),
         Icone::Critico,
         Botoes::Ok,
         false},
        {"outra", 12345, {Resposta::Ok}, QStringLiteral("falha qualquer da cópia"), Icone::Critico, Botoes::Ok, false},
        // Last: this one upgrades the folder.
        {"disco cheio, Sim", fx::Erro::DiscoCheio, {Resposta::Sim}, kDiscoCheio, Icone::Exclamacao, Botoes::SimNao, true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        for (Resposta r : c.respostas)
            amb.roteiro().responder(r);
        int tentativas = 0;
        fx::atualizacao::Opcoes o;
        o.copia = [&](const QString &de, const QString &para) {
            if (++tentativas == 1)
                throw fx::Erro(c.numero, QStringLiteral("falha qualquer da cópia"));
            fx::backup::copiarArquivo(de, para);
        };
        CapturaErroPadrao erros;
        EXPECT_EQ(fx::atualizacao::Main(dados(), o), c.atualizado) << caixas().toStdString();
        // The box also reached standard error, on one line.
        QString linha = c.texto;
        linha.replace(u'\n', u' ');
        EXPECT_TRUE(erros.texto().contains(QStringLiteral("Faturix: fxupgrade: ") + linha + u'\n'))
            << erros.texto().toStdString();
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << caixas().toStdString();
        const auto caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.texto.toStdString(), c.texto.toStdString());
        EXPECT_EQ(caixa.icone, c.icone);
        EXPECT_EQ(caixa.botoes, c.botoes);
        EXPECT_EQ(caixa.titulo, kTitulo);
        if (c.botoes == Botoes::SimNao) {
            EXPECT_EQ(caixa.padrao, Resposta::Nao);
        }
        if (c.atualizado) {
            EXPECT_EQ(tentativas, 2);
            EXPECT_TRUE(QFileInfo(copiaEsperada()).isFile());
            EXPECT_FALSE(QFileInfo::exists(bancoNovo()));
        } else {
            EXPECT_EQ(tentativas, 1);
            esperarNadaMudado();
            EXPECT_TRUE(arquivos(pastaBackup()).isEmpty());
        }
    }
}

// An old database that is no database, or is damaged: the box names the
// file and says that the database was kept as it was, and nothing changes.
// Damage the copy itself cannot see (in the pages of a table, the header
// sound) is met by the engine's check of the backup copy, and told with the
// same sentence, naming the old database. No copy is left in the backup
// folder, and a second try says the same and leaves nothing either.
TEST_F(Falhas, BancoAntigoDanificadoENomeadoEFicaComoEstava)
{
    const QString mantido = QStringLiteral("O arquivo %1 não é uma base de dados válida ou está danificado e não pôde ser "
                                           "atualizado. A base de dados foi mantida como estava.")
                                .arg(banco());
    const auto sobrescrever = [](const QString &arquivo, qint64 posicao, const QByteArray &bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(posicao));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const struct {
        const char *caso;
        std::function<void(const QString &)> estragar;
    } casos[] = {
        {"texto no lugar do banco",
         [](const QString &b) {
             QFile f(b);
             ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
             f.write(QByteArray("isto não é um banco de dados\r\n").repeated(200));
         }},
        {"cabeçalho sobrescrito", [&](const QString &b) { sobrescrever(b, 0, QByteArray(100, '\x01')); }},
        {"cortado ao meio",
         [](const QString &b) {
             QFile f(b);
             ASSERT_TRUE(f.resize(f.size() / 2));
         }},
        {"página de uma tabela zerada",
         [&](const QString &b) {
             qint64 tamanho = 0;
             qint64 pagina = 0;
             {
                 fx::Conexao c(QStringLiteral("estrago"));
                 c.abrir(b);
                 tamanho = c.valorUnico(QStringLiteral("PRAGMA page_size")).toLongLong();
                 pagina = c.valorUnico(QStringLiteral("SELECT max(pageno) FROM dbstat WHERE name = 'TBTITULO' AND pagetype = "
                                                      "'leaf'"))
                              .toLongLong();
                 c.fechar();
             }
             ASSERT_GT(pagina, 1);
             sobrescrever(b, (pagina - 1) * tamanho, QByteArray(int(tamanho), '\0'));
         }},
    };
    QByteArray original;
    {
        QFile f(banco());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    QString linha = mantido;
    linha.replace(QStringLiteral("\n\n"), QStringLiteral("  "));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        {
            QFile f(banco());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(original), original.size());
        }
        c.estragar(banco());
        antigo = resumo(banco());
        ASSERT_TRUE(QDir(pastaBackup()).removeRecursively());
        for (const int tentativa : {1, 2}) {
            SCOPED_TRACE(tentativa);
            amb.roteiro().limpar();
            amb.roteiro().responder(Resposta::Ok);
            CapturaErroPadrao erros;
            EXPECT_FALSE(fx::atualizacao::Main(dados()));
            esperarUmaCaixa(mantido);
            EXPECT_EQ(amb.roteiro().ultima().texto, mantido);
            EXPECT_TRUE(erros.texto().contains(QStringLiteral("fxupgrade: ") + linha)) << erros.texto().toStdString();
            esperarNadaMudado();
            EXPECT_EQ(resumo(bancoNovo()), novo);
            EXPECT_EQ(arquivos(pastaBackup()), QStringList());
            EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
        }
    }
}

// A backup copy of a damaged old database that the copy's own check did not
// refuse (here a plain copy of the file) is refused by the restore's check:
// the old database is named as the damaged one, never its copy, and the copy
// this run made is removed, at every try. A copy of another run's, under
// another name, stays.
TEST_F(Falhas, CopiaDanificadaRecusadaPeloRestoreNomeiaOBancoENaoFica)
{
    {
        fx::Conexao c(QStringLiteral("estrago"));
        c.abrir(banco());
        const qint64 tamanho = c.valorUnico(QStringLiteral("PRAGMA page_size")).toLongLong();
        const qint64 pagina = c.valorUnico(
                                   QStringLiteral("SELECT max(pageno) FROM dbstat WHERE name = 'TBSACADO' AND pagetype = 'leaf'"))
                                  .toLongLong();
        c.fechar();
        ASSERT_GT(pagina, 1);
        QFile f(banco());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek((pagina - 1) * tamanho));
        ASSERT_EQ(f.write(QByteArray(int(tamanho), '\0')), tamanho);
    }
    antigo = resumo(banco());
    const QString deOutraVez = pastaBackup() + QStringLiteral("/fxdata.mdb.20240101080000");
    ASSERT_TRUE(QDir().mkpath(pastaBackup()));
    ASSERT_TRUE(QFile::copy(banco(), deOutraVez));
    const QString esperado = QStringLiteral("O arquivo %1 não é uma base de dados válida ou está danificado e não pôde ser "
                                            "atualizado. A base de dados foi mantida como estava.")
                                 .arg(banco());
    fx::atualizacao::Opcoes o;
    int copias = 0;
    o.copia = [&](const QString &de, const QString &para) {
        ++copias;
        QFile::remove(para);
        if (!QFile::copy(de, para))
            throw fx::Erro(fx::Erro::FalhaInterna, QStringLiteral("cópia de teste"));
    };
    for (const int tentativa : {1, 2}) {
        SCOPED_TRACE(tentativa);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        CapturaErroPadrao erros;
        EXPECT_FALSE(fx::atualizacao::Main(dados(), o));
        EXPECT_EQ(copias, tentativa);
        esperarUmaCaixa(esperado);
        EXPECT_EQ(amb.roteiro().ultima().texto, esperado);
        EXPECT_FALSE(amb.roteiro().ultima().textosDoMotor.isEmpty());
        EXPECT_TRUE(erros.texto().contains(QStringLiteral("fxupgrade: ") + esperado)) << erros.texto().toStdString();
        EXPECT_FALSE(erros.texto().contains(copiaEsperada())) << erros.texto().toStdString();
        esperarNadaMudado();
        EXPECT_EQ(resumo(bancoNovo()), novo);
        EXPECT_EQ(arquivos(pastaBackup()), QStringList{QFileInfo(deOutraVez).fileName()});
    }
}

// An old database damaged where the engine's quick check does not look (a
// value of another kind than its column's, a column under another name), as
// one bit changed in a page leaves it. The backup copy gets the check the
// restore makes of a backup, so the old database is refused by its name,
// never its copy, nothing changes, and no copy stays in the backup folder, at
// every try; a copy made without that check (a plain copy of the file) is
// refused the same way by the restore's own check, and removed.
TEST_F(Falhas, BancoQueORestoreRecusariaENomeadoENaoDeixaCopia)
{
    const QString mantido = QStringLiteral("O arquivo %1 não é uma base de dados válida ou está danificado e não pôde ser "
                                           "atualizado. A base de dados foi mantida como estava.")
                                .arg(banco());
    QByteArray original;
    {
        QFile f(banco());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    fx::atualizacao::Opcoes copiaSimples;
    copiaSimples.copia = [](const QString &de, const QString &para) {
        QFile::remove(para);
        if (!QFile::copy(de, para))
            throw fx::Erro(fx::Erro::FalhaInterna, QStringLiteral("cópia de teste"));
    };
    for (const auto &dano : danosapoio::danosQueOExameRapidoNaoVe()) {
        SCOPED_TRACE(dano.caso);
        {
            QFile f(banco());
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(original), original.size());
        }
        dano.estragar(banco());
        ASSERT_EQ(danosapoio::exameRapido(banco()), QStringLiteral("ok"));
        antigo = resumo(banco());
        ASSERT_TRUE(QDir(pastaBackup()).removeRecursively());
        for (const auto &[copia, opcoes] :
             {std::pair{"cópia do backup", fx::atualizacao::Opcoes{}}, std::pair{"cópia simples", copiaSimples}}) {
            for (const int tentativa : {1, 2}) {
                SCOPED_TRACE(copia);
                SCOPED_TRACE(tentativa);
                amb.roteiro().limpar();
                amb.roteiro().responder(Resposta::Ok);
                CapturaErroPadrao erros;
                EXPECT_FALSE(fx::atualizacao::Main(dados(), opcoes));
                esperarUmaCaixa(mantido);
                EXPECT_EQ(amb.roteiro().ultima().texto, mantido);
                EXPECT_FALSE(amb.roteiro().ultima().textosDoMotor.isEmpty());
                EXPECT_FALSE(erros.texto().contains(copiaEsperada())) << erros.texto().toStdString();
                esperarNadaMudado();
                EXPECT_EQ(resumo(bancoNovo()), novo);
                EXPECT_EQ(arquivos(pastaBackup()), QStringList());
            }
        }
    }
}

// The built program where it cannot go on, as an unattended run meets it:
// its box waits for a click, and the same text is on standard error, so the
// run says what it waits on. Nothing is changed. A data folder it may not
// write is told as such; the superuser writes anywhere, so there the program
// runs under another user's identity.
TEST_F(Falhas, ProgramaConstruidoDizNoErroPadraoPorQueParou)
{
    const bool superusuario = ::geteuid() == 0;
    const struct {
        const char *caso;
        std::function<void(Falhas &)> preparar;
        std::function<QString(const Falhas &)> linha;
        std::function<void(Falhas &)> desfazer;
        bool outroUsuario;
    } casos[] = {
        {"pasta de dados sem gravação",
         [](Falhas &f) {
             // Others may reach the folder and read it, not write it.
             ASSERT_EQ(::chmod(QFile::encodeName(f.amb.raiz()).constData(), 0755), 0);
             ASSERT_EQ(::chmod(QFile::encodeName(f.dados()).constData(), 0555), 0);
             for (const QString &nome : arquivos(f.dados()))
                 ::chmod(QFile::encodeName(f.dados() + u'/' + nome).constData(),
                         nome == QLatin1String("fxupgrade") ? 0755 : 0644);
         },
         [](const Falhas &f) {
             return QStringLiteral("Faturix: fxupgrade: Não é possível gravar na pasta de dados %1 (Não há permissão "
                                   "de acesso ao arquivo ou à pasta). O fxupgrade cria, renomeia e apaga arquivos nessa "
                                   "pasta: permita a gravação nela e execute-o novamente. A base de dados não foi "
                                   "alterada.\n")
                 .arg(f.dados());
         },
         [](Falhas &f) {
             ::chmod(QFile::encodeName(f.dados()).constData(), 0770);
             ::chmod(QFile::encodeName(f.amb.raiz()).constData(), 0700);
         },
         superusuario},
        {"pasta de backup impedida por um arquivo",
         [](Falhas &f) {
             ASSERT_TRUE(QDir(f.pastaBackup()).removeRecursively());
             QFile arquivo(f.pastaBackup());
             ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
         },
         [](const Falhas &) {
             return QStringLiteral("Faturix: fxupgrade: Você não tem permissão para salvar no diretório informado.\n");
         },
         [](Falhas &f) {
             QFile::remove(f.pastaBackup());
             QDir().mkpath(f.pastaBackup());
         },
         false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        instalarPrograma();
        c.preparar(*this);
        QProcess p;
        iniciar(p, {},
                c.outroUsuario ? std::function<void()>([] {
                    // nobody
                    if (::setgid(65534) != 0 || ::setuid(65534) != 0)
                        ::_exit(97);
                })
                               : std::function<void()>());
        const QString esperada = c.linha(*this);
        QString erros;
        QElapsedTimer espera;
        espera.start();
        while (!erros.contains(esperada) && p.state() == QProcess::Running && espera.elapsed() < 60000) {
            p.waitForReadyRead(200);
            erros += QString::fromUtf8(p.readAllStandardError());
        }
        const bool esperava = p.state() == QProcess::Running;
        p.kill();
        p.waitForFinished(10000);
        erros += QString::fromUtf8(p.readAllStandardError());
        EXPECT_TRUE(esperava) << "o programa terminou em vez de mostrar a caixa: " << erros.toStdString();
        EXPECT_TRUE(erros.contains(esperada)) << erros.toStdString();
        EXPECT_FALSE(erros.contains(QStringLiteral("fxdata.mdb.uso"))) << erros.toStdString();
        c.desfazer(*this);
        esperarNadaMudado();
    }
}

} // namespace
