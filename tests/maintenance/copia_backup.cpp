// The backup: the main window's command and the offer when leaving, the
// dialog's proposals, the copy itself, its log line, and the failures the
// user is told of.

#include "tests/maintenance/copia_apoio.h"
#include "tests/maintenance/danos_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/log.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/opcoes.h"
#include "core/arquivos/temporarios.h"
#include "core/dados/travauso.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maintenance/telas_copias.h"
#include "shell/principal.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/modos.h"
#include "tests/support/vigia.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <fcntl.h>
#include <functional>
#include <optional>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <utility>

namespace {

using fx::plataforma::Botoes;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;
using fx::plataforma::TipoDialogo;

class Backup : public copiaapoio::Teste {
protected:
    void SetUp() override
    {
        copiaapoio::povoar(30);
        entrar(QStringLiteral("GERENTE"));
    }

    QString pastaBackup() const { return amb.raiz() + QStringLiteral("/backup"); }
    QString proposto() const { return pastaBackup() + QStringLiteral("/fxdata.mdb.20240315100000"); }

    // The answers up to the dialog: Yes to the question, OK to the advice.
    void aceitarAteODialogo(const QString &arquivo)
    {
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(arquivo);
    }

    QByteArray lerLog() const
    {
        QFile f(fx::arquivoLog());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // The database file holds the same rows as the open database.
    void esperarCopiaFiel(const QString &arquivo)
    {
        fx::Conexao copia(QStringLiteral("conferencia"));
        copia.abrir(arquivo);
        EXPECT_EQ(copiaapoio::despejoCompleto(copia), copiaapoio::despejoCompleto());
        copia.fechar();
    }
};

TEST_F(Backup, PeloMenuPropoeONomeCopiaOBancoAbertoERegistraNoLog)
{
    ASSERT_TRUE(QDir(pastaBackup()).removeRecursively()); // created when missing
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    ASSERT_TRUE(p.acao(QStringLiteral("MnuBackup"))->isEnabled());

    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuBackup"));

    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_EQ(caixas.size(), 3) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(caixas.at(0).texto, QStringLiteral("Gerar arquivo Back Up ?"));
    EXPECT_EQ(caixas.at(0).botoes, Botoes::SimNao);
    EXPECT_EQ(caixas.at(0).icone, Icone::Exclamacao);
    EXPECT_EQ(caixas.at(0).titulo, QStringLiteral("Faturix"));
    EXPECT_EQ(caixas.at(1).texto,
              QStringLiteral("É aconselhável manter uma cópia da base de dados em mídia removível ou outra máquina."));
    EXPECT_EQ(caixas.at(1).titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(caixas.at(1).icone, Icone::Informacao);
    EXPECT_EQ(caixas.at(2).texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    EXPECT_EQ(caixas.at(2).icone, Icone::Informacao);

    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    const auto &d = amb.roteiro().dialogosMostrados().first();
    EXPECT_EQ(d.tipo, TipoDialogo::Salvar);
    EXPECT_EQ(d.dialogo.titulo, QStringLiteral("Informe o caminho onde o arquivo de backup será salvo"));
    EXPECT_EQ(QDir(d.dialogo.pastaInicial).canonicalPath(), QDir(pastaBackup()).canonicalPath());
    EXPECT_EQ(d.dialogo.nomeArquivo, QStringLiteral("fxdata.mdb.20240315100000"));
    EXPECT_TRUE(d.dialogo.extensaoPadrao.isEmpty());
    EXPECT_EQ(d.dialogo.filtros, QStringList{QStringLiteral("Todos Arquivos (*)")});

    EXPECT_TRUE(fx::gCnnBanco.aberta());
    esperarCopiaFiel(proposto());
    // No temporary file is left beside it.
    EXPECT_EQ(QDir(pastaBackup()).entryList(QDir::Files), QStringList{QStringLiteral("fxdata.mdb.20240315100000")});

    const QString texto = QStringLiteral("GERENTE gerou o arquivo de BACKUP: '%1'  ").arg(proposto());
    ASSERT_LE(texto.size(), 120);
    const QByteArray esperado = texto.toLatin1() + QByteArray(120 - texto.size(), ' ')
                                + QByteArrayLiteral(" - 15/03/2024 10:00:00\r\n");
    EXPECT_EQ(lerLog(), esperado);
}

TEST_F(Backup, RespostasQueNaoCopiam)
{
    // No at the first question: done, with nothing else shown or written.
    amb.roteiro().responder(Resposta::Nao);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());

    // A cancelled dialog: not done, the connection still open.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(std::nullopt);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().mostradas().size(), 2);
    EXPECT_TRUE(fx::gCnnBanco.aberta());
    EXPECT_TRUE(QDir(pastaBackup()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(lerLog().isEmpty());
}

TEST_F(Backup, ArquivoExistenteSoESubstituidoDepoisDaPergunta)
{
    const QString alvo = pastaBackup() + QStringLiteral("/fxdata.mdb.copia");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("arquivo anterior");
    }
    // No: back to the dialog; the user cancels there and the file stays.
    aceitarAteODialogo(alvo);
    amb.roteiro().responder(Resposta::Nao).arquivo(std::nullopt);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    const auto pergunta = amb.roteiro().mostradas().at(2);
    EXPECT_EQ(pergunta.texto, QStringLiteral("fxdata.mdb.copia já existe.\nDeseja substituí-lo?"));
    EXPECT_EQ(pergunta.botoes, Botoes::SimNao);
    EXPECT_EQ(pergunta.padrao, Resposta::Nao);
    EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    QFile f(alvo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("arquivo anterior"));
    f.close();

    // Yes: replaced by the copy.
    amb.roteiro().limpar();
    aceitarAteODialogo(alvo);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    esperarCopiaFiel(alvo);
}

TEST_F(Backup, OProprioBancoNaoEDestino)
{
    aceitarAteODialogo(amb.caminhoBanco());
    amb.roteiro().responder(Resposta::Ok).arquivo(std::nullopt);
    const auto antes = copiaapoio::despejoCompleto();
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().mostradas().at(2).texto,
              QStringLiteral("O arquivo '%1' é o próprio banco de dados em uso. Informe outro arquivo.").arg(amb.caminhoBanco()));
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
    // The copy itself refuses it too.
    try {
        fx::backup::copiarBanco(fx::gCnnBanco, amb.caminhoBanco());
        ADD_FAILURE() << "copied over the open database";
    } catch (const fx::Erro &) { }
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
}

// A file the program keeps, the database's lock of use, named in the dialog
// through /proc/self/root while the program holds it, and a file in a
// folder of remittance files: the user is told what it is, the question
// about replacing a file that exists is never asked, and the dialog comes
// back; the next name is backed up. The files named are as they were.
TEST_F(Backup, UmArquivoGuardadoOuUmaPastaDeRemessasNaoEDestinoEODialogoVolta)
{
    fx::TravaUso uso(amb.caminhoBanco());
    ASSERT_EQ(uso.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
    const QString trava = fx::TravaUso::arquivoDe(amb.caminhoBanco());
    const QString pelaRaiz = QStringLiteral("/proc/self/root") + trava;
    const QString remessas = fx::Caminhos::pastaRemessas();
    ASSERT_TRUE(QDir().mkpath(remessas));
    (void)fx::arquivos::identidadeDaPasta(remessas);
    const QString remessa = remessas + QStringLiteral("/COBR400_1_15032024.txt");
    {
        QFile f(remessa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01REMESSA pronta\r\n");
    }
    const struct {
        const char *caso;
        QString arquivo;
        QString aviso;
    } casos[] = {
        {"trava de uso", pelaRaiz,
         QStringLiteral("O arquivo '%1' é a trava de uso do banco de dados (%2). Informe outro arquivo.").arg(pelaRaiz, trava)},
        {"pasta de remessas", remessa,
         QStringLiteral("A pasta '%1' guarda arquivos de remessa, lidos pelo programa de transmissão, e não recebe backups. "
                        "Informe outro arquivo.")
             .arg(remessas)},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(proposto());
        amb.roteiro().limpar();
        aceitarAteODialogo(c.arquivo);
        amb.roteiro().responder(Resposta::Ok).arquivo(proposto()).responder(Resposta::Ok);
        EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
        EXPECT_EQ(
            amb.roteiro().textos(),
            QStringList({QStringLiteral("Gerar arquivo Back Up ?"),
                         QStringLiteral("É aconselhável manter uma cópia da base de dados em mídia removível ou outra máquina."),
                         c.aviso, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto())}));
        EXPECT_EQ(amb.roteiro().mostradas().at(2).icone, Icone::Exclamacao);
        EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
        esperarCopiaFiel(proposto());
    }
    EXPECT_EQ(QFileInfo(trava).size(), 0);
    EXPECT_EQ(uso.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
    QFile f(remessa);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("01REMESSA pronta\r\n"));
}

TEST_F(Backup, EstacaoDeAgenciaNaoFazNada)
{
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, QStringLiteral("hostinfo"), {{0, "AGQ001"}}));
    fx::Ini::escrever(fx::Opcoes::arquivo(), u"estacao", u"prefixo_agencia_2", QStringLiteral("AGQ"));
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());
    EXPECT_TRUE(lerLog().isEmpty());
}

// Each kind of failure of the copy, as the file layer reports it, with the
// box the user sees and what follows.
TEST_F(Backup, FalhasDaCopiaPorTipo)
{
    const struct {
        const char *caso;
        int numero;
        const char *texto;
        Icone icone;
    } casos[] = {
        {"permissao", fx::Erro::PermissaoNegada,
         "Não foi possível efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde.", Icone::Critico},
        {"caminho", fx::Erro::ErroCaminho, "Você não tem permissão para salvar no diretório informado.", Icone::Critico},
        {"outra", fx::Erro::FalhaProvedor, "falha de teste", Icone::Critico},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        aceitarAteODialogo(proposto());
        amb.roteiro().responder(Resposta::Ok);
        int chamadas = 0;
        EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE"), [&](const QString &) {
            ++chamadas;
            throw fx::Erro(c.numero, QStringLiteral("falha de teste"));
        }));
        EXPECT_EQ(chamadas, 1);
        const auto ultima = amb.roteiro().ultima();
        EXPECT_EQ(ultima.texto, QString::fromUtf8(c.texto));
        EXPECT_EQ(ultima.icone, c.icone);
        EXPECT_EQ(ultima.botoes, Botoes::Ok);
        EXPECT_TRUE(fx::gCnnBanco.aberta());
        EXPECT_TRUE(lerLog().isEmpty());
    }
}

// A database whose title tables' pages (2 to 6) were zeroed: it opens, as
// the login opened it, and the engine copies its pages as they are. The copy
// fails the engine's check before it takes the name: no backup file and no
// temporary file are left, the user is told that the database is damaged
// and that no backup was made, never its success, and no log line is
// written. The same file mended is backed up again.
TEST_F(Backup, BancoDanificadoNaoGeraBackupEEDitoDanificado)
{
    const QString banco = amb.caminhoBanco();
    QByteArray original;
    {
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    fx::gCnnBanco.fechar();
    {
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(4096));
        ASSERT_EQ(f.write(QByteArray(5 * 4096, '\0')), 5 * 4096);
    }
    fx::gCnnBanco.abrir(banco);
    ASSERT_NE(fx::gCnnBanco.valorUnico(QStringLiteral("PRAGMA quick_check(1)")).toString(), QStringLiteral("ok"));

    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuBackup"));

    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_EQ(caixas.size(), 3) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(caixas.at(2).texto, QStringLiteral("O backup da base de dados %1 não foi feito.\n\nO arquivo não é um banco de "
                                                 "dados válido ou está danificado.")
                                      .arg(banco));
    EXPECT_EQ(caixas.at(2).icone, Icone::Critico);
    // The engine's report of the damage goes to the log with the box.
    ASSERT_EQ(caixas.at(2).textosDoMotor.size(), 1);
    EXPECT_FALSE(caixas.at(2).textosDoMotor.first().vazio());
    EXPECT_FALSE(lerLog().contains("gerou o arquivo de BACKUP"));
    // Nothing in the backup folder: no backup, no temporary file, no journal.
    QStringList deixados = QDir(pastaBackup()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    deixados.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
    EXPECT_EQ(deixados, QStringList());
    EXPECT_TRUE(fx::gCnnBanco.aberta());

    // The database mended: the same backup is made.
    fx::gCnnBanco.fechar();
    {
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(original), original.size());
    }
    fx::gCnnBanco.abrir(banco);
    amb.roteiro().limpar();
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuBackup"));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    esperarCopiaFiel(proposto());
}

// A database damaged where the engine's quick check does not look (a value
// of another kind than its column's, a column under another name), as one
// bit changed in a page leaves it: its copy is no backup the restore would
// take, so none is made. The database is told as damaged, by its name, the
// check's reason goes to the log with the box, and nothing is left in the
// backup folder. The database mended, the backup is made, and the restore
// takes it.
TEST_F(Backup, BancoQueORestoreRecusariaNaoGeraBackupEEDitoDanificado)
{
    const QString banco = amb.caminhoBanco();
    QByteArray original;
    {
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    const auto recolocarOriginal = [&] {
        fx::gCnnBanco.fechar();
        QFile f(banco);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(original), original.size());
    };
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    for (const auto &dano : danosapoio::danosQueOExameRapidoNaoVe()) {
        SCOPED_TRACE(dano.caso);
        recolocarOriginal();
        dano.estragar(banco);
        ASSERT_EQ(danosapoio::exameRapido(banco), QStringLiteral("ok"));
        fx::gCnnBanco.abrir(banco);

        amb.roteiro().limpar();
        aceitarAteODialogo(proposto());
        amb.roteiro().responder(Resposta::Ok);
        p.executar(QStringLiteral("MnuBackup"));

        const auto &caixas = amb.roteiro().mostradas();
        ASSERT_EQ(caixas.size(), 3) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_EQ(caixas.at(2).texto, QStringLiteral("O backup da base de dados %1 não foi feito.\n\nO arquivo não é um banco "
                                                     "de dados válido ou está danificado.")
                                          .arg(banco));
        EXPECT_EQ(caixas.at(2).icone, Icone::Critico);
        EXPECT_EQ(caixas.at(2).textosDoMotor.size(), 1);
        EXPECT_FALSE(caixas.at(2).textosDoMotor.value(0).vazio());
        EXPECT_FALSE(lerLog().contains("gerou o arquivo de BACKUP"));
        QStringList deixados = QDir(pastaBackup()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
        deixados.removeAll(QLatin1String(fx::arquivos::ArquivoDaVez));
        EXPECT_EQ(deixados, QStringList());
        EXPECT_TRUE(fx::gCnnBanco.aberta());
    }

    recolocarOriginal();
    fx::gCnnBanco.abrir(banco);
    amb.roteiro().limpar();
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuBackup"));
    ASSERT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    const auto antes = copiaapoio::despejoCompleto();
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    const auto r = fx::restauracao::restaurar(fx::gCnnBanco, proposto());
    EXPECT_EQ(r.desfecho, fx::restauracao::Desfecho::Restaurado) << r.mensagem.toStdString();
    EXPECT_EQ(copiaapoio::despejoCompleto().value(QStringLiteral("TBTITULO")), antes.value(QStringLiteral("TBTITULO")));
}

// The program folder's fxdata_NEW.mdb, which every copy is checked against,
// damaged: empty, another program's file or database, or without TBTITULO.
// No backup is made and the box names that file, never the user's
// database, which it is not about; nothing is written into the backup
// folder, and the database is as it was. The file mended, the backup is
// made.
TEST_F(Backup, BancoDoSistemaDanificadoEDitoPeloSeuNome)
{
    const QString sistema = amb.pastaPrograma() + QStringLiteral("/fxdata_NEW.mdb");
    QByteArray original;
    {
        QFile f(sistema);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        original = f.readAll();
    }
    const auto escrever = [&sistema](const QByteArray &bytes) {
        QFile f(sistema);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const QString semTitulos = QStringLiteral("Tabelas não encontradas: TBTITULO");
    const struct {
        const char *caso;
        std::function<void()> estragar;
        QString causa;
    } casos[] = {
        {"vazio", [&] { escrever(QByteArray()); }, semTitulos},
        {"arquivo de outro programa", [&] { escrever(QByteArray("%PDF-1.4\n").repeated(600)); },
         QStringLiteral("O arquivo não é um banco de dados válido ou está danificado.")},
        {"banco de dados de outro programa",
         [&] {
             escrever(QByteArray());
             copiaapoio::alterar(sistema, {QStringLiteral("CREATE TABLE notas (texto TEXT)"),
                                           QStringLiteral("INSERT INTO notas VALUES ('lembrete')")});
         },
         semTitulos},
        {"sem TBTITULO", [&] { copiaapoio::alterar(sistema, {QStringLiteral("DROP TABLE TBTITULO")}); },
         QStringLiteral("Tabelas não encontradas: TBTITULO.")},
    };
    const auto antes = copiaapoio::despejoCompleto();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        escrever(original);
        c.estragar();
        amb.roteiro().limpar();
        aceitarAteODialogo(proposto());
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));

        const auto &caixas = amb.roteiro().mostradas();
        ASSERT_EQ(caixas.size(), 3) << amb.roteiro().textos().join(u'|').toStdString();
        const QString texto = caixas.at(2).texto;
        EXPECT_TRUE(texto.startsWith(QStringLiteral("O backup não foi feito: o arquivo %1, o banco de dados do sistema com que a "
                                                    "cópia é conferida, não é uma base de dados válida.\n\n")
                                         .arg(sistema)))
            << texto.toStdString();
        EXPECT_TRUE(texto.contains(c.causa)) << texto.toStdString();
        EXPECT_FALSE(texto.contains(amb.caminhoBanco())) << texto.toStdString();
        EXPECT_EQ(caixas.at(2).icone, Icone::Critico);
        EXPECT_FALSE(lerLog().contains("gerou o arquivo de BACKUP"));
        EXPECT_EQ(QDir(pastaBackup()).entryList(QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot), QStringList());
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_TRUE(fx::gCnnBanco.aberta());
    }

    escrever(original);
    amb.roteiro().limpar();
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    esperarCopiaFiel(proposto());
}

TEST_F(Backup, DiscoCheioRepeteACadaSimEParaNoNao)
{
    const QString mensagem = QStringLiteral("Não há espaço para salvar a base no diretório informado. Exclua alguns "
                                            "arquivos e tente novamente mais tarde.\nDeseja tentar novamente ?");
    // Two full disks, two Yes: the third attempt copies.
    int chamadas = 0;
    const auto copiaQueEnche = [&](int falhas) {
        return [&chamadas, falhas](const QString &destino) {
            if (++chamadas <= falhas)
                throw fx::Erro(fx::Erro::DiscoCheio, QStringLiteral("Disco cheio"));
            fx::backup::copiarBanco(fx::gCnnBanco, destino);
        };
    };
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Sim).responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE"), copiaQueEnche(2)));
    EXPECT_EQ(chamadas, 3);
    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_EQ(caixas.size(), 5);
    for (int i : {2, 3}) {
        EXPECT_EQ(caixas.at(i).texto, mensagem);
        EXPECT_EQ(caixas.at(i).botoes, Botoes::SimNao);
        EXPECT_EQ(caixas.at(i).icone, Icone::Exclamacao);
        EXPECT_EQ(caixas.at(i).padrao, Resposta::Nao);
    }
    esperarCopiaFiel(proposto());

    // No: not done, nothing logged for it.
    const QByteArray log = lerLog();
    amb.roteiro().limpar();
    chamadas = 0;
    const QString outro = pastaBackup() + QStringLiteral("/outro");
    aceitarAteODialogo(outro);
    amb.roteiro().responder(Resposta::Nao);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE"), copiaQueEnche(5)));
    EXPECT_EQ(chamadas, 1);
    EXPECT_FALSE(QFileInfo::exists(outro));
    EXPECT_EQ(lerLog(), log);
}

// The engine alone, its answers given by the test and no box scripted: it
// asks through its callbacks, in order, and returns the boxes to show.
class BackupSemCaixas : public Backup {
protected:
    // What the engine asked and told, one line each: "?" a question, "!" a
    // notice, "D" the dialog.
    QStringList conversa;
    QList<bool> respostas;                  // the answers to the questions, in order
    QList<std::optional<QString>> arquivos; // the files chosen, in order

    fx::backup::Respostas respostasDoTeste()
    {
        fx::backup::Respostas r;
        r.perguntar = [this](const fx::plataforma::Caixa &c) {
            conversa << QStringLiteral("? ") + c.texto;
            return !respostas.isEmpty() && respostas.takeFirst();
        };
        r.avisar = [this](const fx::plataforma::Caixa &c) { conversa << QStringLiteral("! ") + c.texto; };
        r.escolherArquivo = [this](const fx::plataforma::DialogoArquivo &d) {
            conversa << QStringLiteral("D ") + d.nomeArquivo;
            return arquivos.isEmpty() ? std::nullopt : arquivos.takeFirst();
        };
        return r;
    }

    void TearDown() override
    {
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());
        Backup::TearDown();
    }
};

// An old backup the user agreed to replace, in a folder with no exchange of
// two names or whose turn cannot be had: the copy refuses it and keeps it,
// the user is told why, and the dialog comes back for another file.
TEST_F(BackupSemCaixas, UmAlvoQueACopiaRecusaTrazODialogoDeVolta)
{
    const QString velho = pastaBackup() + QStringLiteral("/velho");
    const QString onde = QStringLiteral("! Não foi possível gravar o backup em %1.\n\n").arg(velho);
    const struct {
        const char *caso;
        bool semTroca;
        QString aviso;
    } casos[] = {
        {"pasta sem troca de nomes", true,
         onde
             + QStringLiteral("A pasta não permite substituir um arquivo sem o risco de substituir outro: o arquivo existente "
                              "foi mantido. Informe outro arquivo.")},
        {"pasta sem travas", false,
         onde + QStringLiteral("O arquivo existente foi mantido: não foi possível ter a vez da pasta para substituí-lo.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        {
            QFile f(velho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            f.write("backup anterior");
        }
        QFile::remove(proposto());
        fx::arquivos::ChamadasDeNomeacao chamadas;
        if (c.semTroca)
            chamadas.renameat2 = [](int de, const char *origem, int para, const char *nome, unsigned opcoes) {
                if (opcoes & RENAME_EXCHANGE) {
                    errno = EINVAL;
                    return -1;
                }
                return ::renameat2(de, origem, para, nome, opcoes);
            };
        else
            fx::arquivos::definirTravaDeTeste([](int, short) { return ENOLCK; });
        fx::arquivos::definirChamadasDeTeste(chamadas);
        conversa.clear();
        // Yes to the backup, Yes to replacing the old backup.
        respostas = {true, true};
        arquivos = {velho, proposto()};
        const fx::backup::Resultado r = fx::backup::gerarBackup(fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste());
        fx::arquivos::definirChamadasDeTeste({});
        fx::arquivos::definirTravaDeTeste({});
        EXPECT_TRUE(r.feito);
        EXPECT_EQ(r.destino, proposto());
        ASSERT_EQ(conversa.size(), 6) << conversa.join(u'|').toStdString();
        EXPECT_EQ(conversa.at(3), QStringLiteral("? velho já existe.\nDeseja substituí-lo?"));
        EXPECT_TRUE(conversa.at(4).startsWith(c.aviso)) << conversa.at(4).toStdString();
        EXPECT_EQ(conversa.at(5), QStringLiteral("D fxdata.mdb.20240315100000"));
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_EQ(r.mensagens.at(0).texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
        QFile f(velho);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("backup anterior"));
        esperarCopiaFiel(proposto());
    }
}

TEST_F(BackupSemCaixas, PerguntaPorRetornoEDevolveAsCaixasDoFim)
{
    const QString existente = pastaBackup() + QStringLiteral("/velho");
    {
        QFile f(existente);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    // Yes to the backup; the open database is refused, the existing file
    // not replaced (No), then a new name; the disk full once, Yes to trying
    // again.
    respostas = {true, false, true};
    arquivos = {amb.caminhoBanco(), existente, proposto()};
    int chamadas = 0;
    const fx::backup::Resultado r = fx::backup::gerarBackup(
        fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste(), [&](const QString &destino) {
            if (++chamadas == 1)
                throw fx::Erro(fx::Erro::DiscoCheio, QStringLiteral("Disco cheio"));
            fx::backup::copiarBanco(fx::gCnnBanco, destino);
        });
    EXPECT_TRUE(r.feito);
    EXPECT_EQ(r.destino, proposto());
    EXPECT_EQ(chamadas, 2);
    EXPECT_EQ(
        conversa,
        QStringList({
            QStringLiteral("? Gerar arquivo Back Up ?"),
            QStringLiteral("! É aconselhável manter uma cópia da base de dados em mídia removível ou outra máquina."),
            QStringLiteral("D fxdata.mdb.20240315100000"),
            QStringLiteral("! O arquivo '%1' é o próprio banco de dados em uso. Informe outro arquivo.").arg(amb.caminhoBanco()),
            QStringLiteral("D fxdata.mdb.20240315100000"),
            QStringLiteral("? velho já existe.\nDeseja substituí-lo?"),
            QStringLiteral("D fxdata.mdb.20240315100000"),
            QStringLiteral("? Não há espaço para salvar a base no diretório informado. Exclua alguns arquivos e "
                           "tente novamente mais tarde.\nDeseja tentar novamente ?"),
        }));
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.at(0).texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    EXPECT_EQ(r.mensagens.at(0).icone, Icone::Informacao);
    EXPECT_EQ(r.mensagens.at(0).botoes, Botoes::Ok);
    esperarCopiaFiel(proposto());
    EXPECT_TRUE(lerLog().startsWith("GERENTE gerou o arquivo de BACKUP: '"));
}

TEST_F(BackupSemCaixas, FalhaERespostasQueFaltamNaoCopiam)
{
    // No answer at all: as No to the first question, nothing done.
    {
        const fx::backup::Resultado r = fx::backup::gerarBackup(fx::gCnnBanco, QStringLiteral("GERENTE"), {});
        EXPECT_TRUE(r.feito);
        EXPECT_TRUE(r.mensagens.isEmpty());
    }
    // Yes, then no dialog answer: cancelled.
    {
        respostas = {true};
        const fx::backup::Resultado r = fx::backup::gerarBackup(fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste());
        EXPECT_FALSE(r.feito);
        EXPECT_TRUE(r.mensagens.isEmpty());
    }
    // A copy that fails: its box, critical, in the result.
    respostas = {true};
    arquivos = {proposto()};
    const fx::backup::Resultado r = fx::backup::gerarBackup(
        fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste(),
        [](const QString &) { throw fx::Erro(fx::Erro::ErroCaminho, QStringLiteral("falha de teste")); });
    EXPECT_FALSE(r.feito);
    EXPECT_TRUE(r.destino.isEmpty());
    ASSERT_EQ(r.mensagens.size(), 1);
    EXPECT_EQ(r.mensagens.at(0).texto, QStringLiteral("Você não tem permissão para salvar no diretório informado."));
    EXPECT_EQ(r.mensagens.at(0).icone, Icone::Critico);
    EXPECT_EQ(r.mensagens.at(0).titulo, QStringLiteral("Faturix"));
    EXPECT_FALSE(QFileInfo::exists(proposto()));
    EXPECT_TRUE(lerLog().isEmpty());
}

// The copy's temporary entry replaced, while the copy runs, by a symbolic
// link or a FIFO: neither takes the backup's name, neither is removed, and
// no success is told.
TEST_F(BackupSemCaixas, EntradaTrocadaDuranteACopiaNaoRecebeONome)
{
    const QString alvo = amb.raiz() + QStringLiteral("/alheio");
    {
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("ALHEIO"), 6);
    }
    const struct {
        const char *caso;
        int (*plantar)(const char *caminho, const char *alvo);
        mode_t tipo;
    } casos[] = {
        {"link", [](const char *c, const char *a) { return ::symlink(a, c); }, S_IFLNK},
        {"FIFO", [](const char *c, const char *) { return ::mkfifo(c, 0660); }, S_IFIFO},
    };
    const QString b1 = pastaBackup() + QStringLiteral("/b1.mdb");
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        conversa.clear();
        respostas = {true};
        arquivos = {b1};
        QByteArray plantado;
        const fx::backup::Resultado r = fx::backup::gerarBackup(
            fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste(), [&](const QString &destino) {
                fx::backup::copiarBanco(fx::gCnnBanco, destino, [&] {
                    const QStringList parciais =
                        QDir(pastaBackup()).entryList({QStringLiteral("b1.mdb.parcial-??????")}, QDir::Files | QDir::Hidden);
                    ASSERT_EQ(parciais.size(), 1);
                    plantado = QFile::encodeName(pastaBackup() + QLatin1Char('/') + parciais.first());
                    ASSERT_EQ(::unlink(plantado.constData()), 0);
                    ASSERT_EQ(caso.plantar(plantado.constData(), QFile::encodeName(alvo).constData()), 0);
                });
            });
        ASSERT_FALSE(plantado.isEmpty());
        EXPECT_FALSE(r.feito);
        for (const fx::plataforma::Caixa &c : r.mensagens)
            EXPECT_FALSE(c.texto.contains(QStringLiteral("efetuado com sucesso"))) << c.texto.toStdString();
        ASSERT_EQ(r.mensagens.size(), 1);
        EXPECT_EQ(r.mensagens.at(0).icone, Icone::Critico);
        struct stat st { };
        EXPECT_NE(::lstat(QFile::encodeName(b1).constData(), &st), 0) << "b1.mdb foi criado";
        EXPECT_TRUE(::lstat(plantado.constData(), &st) == 0 && (st.st_mode & S_IFMT) == caso.tipo) << "a entrada posta não ficou";
        ::unlink(plantado.constData());
        ::unlink(QFile::encodeName(b1).constData());
        EXPECT_EQ(QFile(alvo).size(), 6);
        EXPECT_TRUE(lerLog().isEmpty());
    }
}

// The real file errors of the system: those of the three kinds get their
// boxes, any other is told by its cause, in Portuguese.
TEST_F(Backup, ErrosDoSistemaNosTresTiposOuPelaCausa)
{
    const struct {
        int erro;
        int numero;
    } casos[] = {
        {EACCES, fx::Erro::PermissaoNegada}, {EPERM, fx::Erro::PermissaoNegada}, {ETXTBSY, fx::Erro::PermissaoNegada},
        {ENOSPC, fx::Erro::DiscoCheio},      {EDQUOT, fx::Erro::DiscoCheio},     {EFBIG, fx::Erro::DiscoCheio},
        {EROFS, fx::Erro::ErroCaminho},      {EISDIR, fx::Erro::ErroCaminho},    {ENOENT, fx::Erro::FalhaInterna},
        {ENOTDIR, fx::Erro::FalhaInterna},   {EIO, fx::Erro::FalhaInterna},      {ELOOP, fx::Erro::FalhaInterna},
        {EMFILE, fx::Erro::FalhaInterna},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fx::backup::numeroDoErroDeSistema(c.erro), c.numero) << c.erro;

    // A folder that does not exist: its cause, and nothing left behind.
    const QString semPasta = amb.raiz() + QStringLiteral("/nao-existe/fxdata.mdb.x");
    aceitarAteODialogo(semPasta);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Não foi possível gravar o backup em %1.\n\nO arquivo ou a pasta não existe.").arg(semPasta));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_FALSE(QDir(amb.raiz() + QStringLiteral("/nao-existe")).exists());

    // A folder as the target: the path error's box.
    amb.roteiro().limpar();
    aceitarAteODialogo(pastaBackup());
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Você não tem permissão para salvar no diretório informado."));
    EXPECT_TRUE(fx::gCnnBanco.aberta());
}

TEST_F(Backup, PastaSemPermissaoDeEscrita)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "the superuser writes into any folder";
    const QString travada = amb.raiz() + QStringLiteral("/travada");
    ASSERT_TRUE(QDir().mkdir(travada));
    QFile::setPermissions(travada, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    aceitarAteODialogo(travada + QStringLiteral("/fxdata.mdb.x"));
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(fx::BprBackup(QStringLiteral("GERENTE")));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Não foi possível efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde."));
    QFile::setPermissions(travada, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

// A folder the user may write into but not read (a drop box on a shared
// disk): the copy takes its name there, but the folder refuses to bring the
// name to the disk, so a power cut could still take the backup away. The
// backup is not told done: the failure's box, no success, no log line. The
// copy runs in a child process as an ordinary user, since the superuser
// reads every folder.
TEST_F(Backup, PastaQueRecusaSincronizarNaoDaOBackupPorFeito)
{
    ASSERT_EQ(::chmod(QFile::encodeName(amb.raiz()).constData(), 0755), 0);
    // The program folder's database of the system's shape, that the copy is
    // checked against, is every user's to read, as installed.
    ASSERT_EQ(::chmod(QFile::encodeName(amb.pastaPrograma() + QStringLiteral("/fxdata_NEW.mdb")).constData(), 0644), 0);
    const QString pasta = amb.raiz() + QStringLiteral("/so-escrita");
    ASSERT_TRUE(QDir().mkdir(pasta));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta).constData(), 0333), 0);
    const QString destino = pasta + QStringLiteral("/fxdata.mdb.x");
    aceitarAteODialogo(destino);
    amb.roteiro().responder(Resposta::Ok);
    QString falhaDoFilho;
    const bool feito = fx::BprBackup(QStringLiteral("GERENTE"), [&](const QString &d) {
        const auto r = fx::teste::noFilho({.usuarioComum = true}, [&] { fx::backup::copiarBanco(fx::gCnnBanco, d); });
        falhaDoFilho = r.falha;
        if (r.lancou)
            throw fx::Erro(r.numero.value_or(fx::Erro::FalhaInterna), r.texto);
    });
    ::chmod(QFile::encodeName(pasta).constData(), 0770);
    ASSERT_TRUE(falhaDoFilho.isEmpty()) << falhaDoFilho.toStdString();
    EXPECT_FALSE(feito);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 3) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("Não foi possível efetuar o backup pois existem usuários utilizando o programa. Tente mais tarde."));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(lerLog().isEmpty());
    // The copy is whole under its name, for the next backup to replace.
    esperarCopiaFiel(destino);
}

TEST_F(Backup, LogQueNaoGravaEAvisoDepoisDoSucesso)
{
    // A folder where the log file should be: the line cannot be written.
    ASSERT_TRUE(QDir().mkpath(fx::arquivoLog()));
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_EQ(caixas.size(), 4);
    EXPECT_EQ(caixas.at(2).texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    EXPECT_TRUE(caixas.at(3).texto.startsWith(
        QStringLiteral("O backup foi gravado, mas não foi possível registrá-lo no arquivo fxmain.log.\n\n")));
    EXPECT_EQ(caixas.at(3).icone, Icone::Exclamacao);
    esperarCopiaFiel(proposto());
}

// A FIFO where the log should be (which the backup once waited on for ever
// after its copy) and a link to a file of the user's elsewhere (which got
// the line and the program's mode): the backup ends at once, tells why its
// line was not written, and neither changes.
TEST_F(Backup, LogQueEhFifoOuAtalhoNaoPrendeOBackupNemEGravado)
{
    const QString doUsuario = amb.raiz() + QStringLiteral("/anotacoes.txt");
    {
        QFile f(doUsuario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("particular\r\n");
    }
    ASSERT_TRUE(QFile::setPermissions(doUsuario, QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    const struct {
        const char *caso;
        std::function<void()> criar;
        const char *causa;
    } casos[] = {
        {"FIFO", [] { ASSERT_EQ(::mkfifo(QFile::encodeName(fx::arquivoLog()).constData(), 0660), 0); },
         "O caminho indicado é um pipe nomeado (FIFO), não um arquivo."},
        {"atalho", [&] { ASSERT_TRUE(QFile::link(doUsuario, fx::arquivoLog())); },
         "O caminho passa por um atalho (link simbólico) não aceito."},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(fx::arquivoLog());
        QFile::remove(proposto());
        c.criar();
        amb.roteiro().limpar();
        aceitarAteODialogo(proposto());
        amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
        {
            fx::teste::Vigia vigia(std::string("backup com fxmain.log como ") + c.caso, std::chrono::seconds(30));
            EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
        }
        const auto &caixas = amb.roteiro().mostradas();
        ASSERT_EQ(caixas.size(), 4);
        EXPECT_EQ(caixas.at(2).texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
        EXPECT_EQ(caixas.at(3).texto,
                  QStringLiteral("O backup foi gravado, mas não foi possível registrá-lo no arquivo fxmain.log.\n\n"
                                 "Não foi possível gravar o arquivo %1.\n\n%2")
                      .arg(fx::arquivoLog(), QString::fromUtf8(c.causa)));
        esperarCopiaFiel(proposto());
    }
    EXPECT_TRUE(QFileInfo(fx::arquivoLog()).isSymLink());
    QFile f(doUsuario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("particular\r\n"));
    EXPECT_EQ(fx::teste::modoDe(doUsuario), 0600u);
}

TEST_F(Backup, CaminhoLongoCortaALinhaDoLog)
{
    const QString pasta = pastaBackup() + QLatin1Char('/') + QString(90, u'p');
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString alvo = pasta + QStringLiteral("/fxdata.mdb.20240315100000");
    aceitarAteODialogo(alvo);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    const QString texto = QStringLiteral("GERENTE gerou o arquivo de BACKUP: '%1'  ").arg(alvo);
    ASSERT_GT(texto.size(), 120);
    EXPECT_EQ(lerLog(), texto.left(120).toLatin1() + QByteArrayLiteral(" - 15/03/2024 10:00:00\r\n"));
    esperarCopiaFiel(alvo);
}

TEST_F(Backup, ALinhaDoLogLevaOUsuarioDadoNaoOQueEntrou)
{
    // The log names the user the backup was given, whoever the login
    // variable names (another user, or nobody).
    const struct {
        const char *logado;
        const char *dado;
        const char *arquivo;
    } casos[] = {{"OUTRO", "MARIA", "/um"}, {"", "JOSE", "/dois"}};
    QByteArray esperado;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.dado);
        fx::gsUsuario = QString::fromLatin1(c.logado);
        const QString alvo = pastaBackup() + QLatin1String(c.arquivo);
        amb.roteiro().limpar();
        aceitarAteODialogo(alvo);
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_TRUE(fx::BprBackup(QString::fromLatin1(c.dado)));
        const QString texto = QString::fromLatin1(c.dado) + QStringLiteral(" gerou o arquivo de BACKUP: '%1'  ").arg(alvo);
        ASSERT_LE(texto.size(), 120);
        esperado += texto.toLatin1() + QByteArray(120 - texto.size(), ' ') + " - 15/03/2024 10:00:00\r\n";
    }
    EXPECT_EQ(lerLog(), esperado);
}

// The log line in the code page of the log: one byte per character, "?"
// for one the code page lacks, the field counted in characters.
TEST_F(Backup, LinhaDoLogEmWindows1252)
{
    const QString pasta = pastaBackup() + QStringLiteral("/cópias € \u2713");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString alvo = pasta + QStringLiteral("/fxdata.mdb.20240315100000");
    aceitarAteODialogo(alvo);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE")));
    const QByteArray raiz = QFile::encodeName(amb.raiz());
    ASSERT_FALSE(raiz.contains('\x80') || raiz.contains('\xf3'));
    QByteArray texto = "GERENTE gerou o arquivo de BACKUP: '" + raiz + "/backup/c\xf3pias \x80 ?/fxdata.mdb.20240315100000'  ";
    ASSERT_LE(texto.size(), 120);
    texto += QByteArray(120 - texto.size(), ' ');
    EXPECT_EQ(lerLog(), texto + " - 15/03/2024 10:00:00\r\n");
    esperarCopiaFiel(alvo);
}

TEST_F(Backup, SairOfereceOBackupAteSerFeito)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    p.show();
    // Leave: Yes; the backup: Yes, OK, the dialog cancelled (not done, so it
    // is offered again), then Yes, OK, a file, OK.
    amb.roteiro().responder(Resposta::Sim);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(std::nullopt);
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(p.close());
    EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Backup '%1' efetuado com sucesso.").arg(proposto()));
    EXPECT_TRUE(QFileInfo::exists(proposto()));
    EXPECT_FALSE(fx::gCnnBanco.aberta());
}

// A backup removes only what it made itself: its own temporary file, known
// by its inode, when its copy fails and once its copy has its name. Files
// of the same form that it did not make stay, byte for byte, through a
// backup that succeeds and one that fails half-way into the same folder: a
// killed copy's file and journal, a journal whose copy is gone, a
// remittance file the user named so (told "gerado com sucesso"), the files
// of a copy another workstation is still making, a folder and a link.
TEST_F(Backup, UmBackupSoApagaOQueEleMesmoFez)
{
    const char *arquivos[] = {
        "fxdata.mdb.20240301120000.parcial-Ab12Cd",         // a killed copy
        "fxdata.mdb.20240301120000.parcial-Ab12Cd-journal", // and its journal
        "meu backup.parcial-ZZ99zz-journal",                // a journal whose copy is gone
        "remessa.parcial-R3m3ss",                           // a remittance file named so
        "fxdata.mdb.20240301120000",                        // the user's backups
        "fxdata.mdb.parcial-abc12",
        "outra.parcial-Em0Uso", // a copy still running
        "outra.parcial-Em0Uso-journal",
    };
    QMap<QString, QByteArray> plantados;
    for (const char *nome : arquivos) {
        const QString caminho = pastaBackup() + u'/' + QString::fromUtf8(nome);
        const QByteArray bytes = QByteArray("01REMESSA ") + nome;
        QFile f(caminho);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
        plantados.insert(caminho, bytes);
    }
    // A folder and a link that only look like leftovers.
    ASSERT_TRUE(QDir().mkdir(pastaBackup() + QStringLiteral("/pasta.parcial-Dir123")));
    const QString alvoDoLink = amb.raiz() + QStringLiteral("/fora.txt");
    {
        QFile f(alvoDoLink);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_TRUE(QFile::link(alvoDoLink, pastaBackup() + QStringLiteral("/link.parcial-Lnk123")));
    // The running copy holds its temporary file locked, as every write of a
    // temporary file holds it.
    const int emUso = ::open(QFile::encodeName(pastaBackup() + QStringLiteral("/outra.parcial-Em0Uso")).constData(), O_RDWR);
    ASSERT_GE(emUso, 0);
    ASSERT_EQ(fx::arquivos::travarTemporario(emUso, F_WRLCK), 0);

    const auto ficaram = [&] {
        for (auto it = plantados.cbegin(); it != plantados.cend(); ++it) {
            QFile f(it.key());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.readAll() == it.value()) << it.key().toStdString();
        }
        EXPECT_TRUE(QFileInfo(pastaBackup() + QStringLiteral("/pasta.parcial-Dir123")).isDir());
        EXPECT_TRUE(QFileInfo(pastaBackup() + QStringLiteral("/link.parcial-Lnk123")).isSymLink());
        EXPECT_TRUE(QFileInfo::exists(alvoDoLink));
        // Of the files of that form, only those planted are there.
        QStringList parciais =
            QDir(pastaBackup()).entryList({QStringLiteral("*.parcial-*")}, QDir::AllEntries | QDir::Hidden | QDir::System);
        for (const QString &caminho : plantados.keys())
            parciais.removeAll(QFileInfo(caminho).fileName());
        parciais.removeAll(QStringLiteral("pasta.parcial-Dir123"));
        parciais.removeAll(QStringLiteral("link.parcial-Lnk123"));
        EXPECT_EQ(parciais, QStringList());
    };

    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprBackup(QStringLiteral("GERENTE"))) << amb.roteiro().textos().join(u'|').toStdString();
    ficaram();
    esperarCopiaFiel(proposto());

    // A copy that fails half-way removes its own temporary file.
    const QString falha = pastaBackup() + QStringLiteral("/fxdata.mdb.falha");
    EXPECT_THROW(fx::backup::copiarBanco(fx::gCnnBanco, falha,
                                         [] { throw fx::Erro(fx::Erro::FalhaInterna, QStringLiteral("parada de teste")); }),
                 fx::Erro);
    EXPECT_FALSE(QFileInfo::exists(falha));
    ficaram();
    ::close(emUso);
}

// A copy half-way holds its temporary file while the engine writes it
// through its own descriptor, with the engine's own locks: a second copy
// into the same folder, made meanwhile, leaves that file and its journal
// alone, and both copies end whole, with no temporary file left.
TEST_F(Backup, CopiaEmCursoNaoESobraParaOutraNaMesmaPasta)
{
    const QString primeira = pastaBackup() + QStringLiteral("/fxdata.mdb.primeira");
    const QString segunda = pastaBackup() + QStringLiteral("/fxdata.mdb.segunda");
    const auto parciais = [this] {
        return QDir(pastaBackup()).entryList({QStringLiteral("*.parcial-*")}, QDir::Files | QDir::Hidden, QDir::Name);
    };
    QStringList antes;
    QStringList depois;
    EXPECT_NO_THROW(fx::backup::copiarBanco(fx::gCnnBanco, primeira, [&] {
        antes = parciais();
        fx::backup::copiarBanco(fx::gCnnBanco, segunda);
        depois = parciais();
    }));
    ASSERT_FALSE(antes.isEmpty());
    EXPECT_EQ(depois, antes);
    EXPECT_EQ(parciais(), QStringList());
    esperarCopiaFiel(primeira);
    esperarCopiaFiel(segunda);
}

// The copy is named the run's way (core/arquivos/nomeacao.h): while
// another naming holds the backup folder's turn, a free name is taken at
// once, without waiting for it, and the file the user agreed to replace is
// replaced only once the turn is given up.
TEST_F(Backup, ACopiaSoSubstituiOArquivoAcordadoNaVezDaPasta)
{
    ASSERT_TRUE(QDir().mkpath(pastaBackup()));
    const struct {
        const char *caso;
        bool acordado; // a file the user agreed to replace under the name
        bool esperaAVez;
    } casos[] = {{"nome livre", false, false}, {"arquivo acordado", true, true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString destino = pastaBackup() + QStringLiteral("/fxdata.mdb.navez");
        QFile::remove(destino);
        std::optional<fx::backup::Substituivel> substituivel;
        if (caso.acordado) {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write("backup anterior");
            f.close();
            struct stat st { };
            ASSERT_EQ(::lstat(QFile::encodeName(destino).constData(), &st), 0);
            substituivel = fx::backup::Substituivel{quint64(st.st_dev), quint64(st.st_ino)};
        }
        std::optional<fx::arquivos::VezDaPasta> outra(std::in_place, QFile::encodeName(pastaBackup()));
        ASSERT_TRUE(outra->tida()) << outra->erro();
        bool esperou = false;
        std::optional<QByteArray> noNomeAoEsperar;
        fx::arquivos::ChamadasDeNomeacao c;
        c.vezOcupada = [&] {
            if (esperou)
                return;
            esperou = true;
            QFile f(destino);
            noNomeAoEsperar = f.open(QIODevice::ReadOnly) ? f.read(15) : QByteArray();
            outra.reset();
        };
        fx::arquivos::definirChamadasDeTeste(c);
        EXPECT_NO_THROW(fx::backup::copiarBanco(fx::gCnnBanco, destino, {}, {}, substituivel));
        fx::arquivos::definirChamadasDeTeste({});
        EXPECT_EQ(esperou, caso.esperaAVez);
        if (caso.esperaAVez)
            EXPECT_EQ(noNomeAoEsperar, QByteArray("backup anterior"));
        esperarCopiaFiel(destino);
    }
}

// The copy takes the place of the very file the user agreed to replace,
// and of no other: a file put under the name since, or a file there that
// nobody agreed to replace, stays as it was, and so does the agreed file
// where the folder keeps no locks (the folder's turn cannot be had) or has
// no exchange of two names; the user is told why the backup was not made.
// No temporary file is left.
TEST_F(Backup, SoOArquivoAcordadoESubstituido)
{
    const QString destino = pastaBackup() + QStringLiteral("/fxdata.mdb.copia");
    const auto escrever = [&destino](const QByteArray &bytes) {
        QFile f(destino);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    const QString onde = QStringLiteral("Não foi possível gravar o backup em %1.\n\n").arg(destino);
    const QString outro = onde + QStringLiteral("Outro arquivo está com esse nome agora, e foi mantido. Informe outro arquivo.");
    enum Caso { OAcordado, OutroNoLugar, SemAcordo, SemTravas, SemTroca };
    const struct {
        Caso caso;
        const char *nome;
        QString mensagem; // its start; empty: the copy is made
    } casos[] = {
        {OAcordado, "o arquivo acordado", QString()},
        {OutroNoLugar, "outro arquivo no lugar do acordado", outro},
        {SemAcordo, "um arquivo que ninguém acordou substituir", outro},
        {SemTravas, "pasta sem travas",
         onde + QStringLiteral("O arquivo existente foi mantido: não foi possível ter a vez da pasta para substituí-lo.")},
        {SemTroca, "pasta sem troca de nomes",
         onde + QStringLiteral("A pasta não permite substituir um arquivo sem o risco de substituir outro")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QFile::remove(destino);
        escrever("backup anterior");
        std::optional<fx::backup::Substituivel> substituivel;
        if (c.caso != SemAcordo) {
            struct stat st { };
            ASSERT_EQ(::lstat(QFile::encodeName(destino).constData(), &st), 0);
            substituivel = fx::backup::Substituivel{quint64(st.st_dev), quint64(st.st_ino)};
        }
        // The agreed file kept aside, so that the other file cannot take its
        // inode number.
        if (c.caso == OutroNoLugar) {
            ASSERT_TRUE(QFile::rename(destino, destino + QStringLiteral(".antigo")));
            escrever("outro arquivo");
        }
        if (c.caso == SemTravas)
            fx::arquivos::definirTravaDeTeste([](int, short) { return ENOLCK; });
        fx::arquivos::ChamadasDeNomeacao chamadas;
        if (c.caso == SemTroca)
            chamadas.renameat2 = [](int de, const char *origem, int para, const char *nome, unsigned opcoes) {
                if (opcoes & RENAME_EXCHANGE) {
                    errno = EINVAL;
                    return -1;
                }
                return ::renameat2(de, origem, para, nome, opcoes);
            };
        fx::arquivos::definirChamadasDeTeste(chamadas);
        try {
            fx::backup::copiarBanco(fx::gCnnBanco, destino, {}, {}, substituivel);
            EXPECT_TRUE(c.mensagem.isEmpty());
        } catch (const fx::Erro &e) {
            EXPECT_TRUE(!c.mensagem.isEmpty() && e.descricao().startsWith(c.mensagem)) << e.descricao().toStdString();
        }
        fx::arquivos::definirChamadasDeTeste({});
        fx::arquivos::definirTravaDeTeste({});
        if (c.mensagem.isEmpty()) {
            esperarCopiaFiel(destino);
        } else {
            QFile f(destino);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), c.caso == OutroNoLugar ? QByteArray("outro arquivo") : QByteArray("backup anterior"));
        }
        EXPECT_EQ(QDir(pastaBackup()).entryList({QStringLiteral("*.parcial-*")}, QDir::AllEntries | QDir::Hidden), QStringList());
        QFile::remove(destino + QStringLiteral(".antigo"));
    }
}

// A link to the backup folder, named in the target, flipped to the data
// folder once the target was checked, at each moment of the copy up to its
// naming: as a temporary file is locked (a killed copy's file in the folder,
// the copy's own), half-way through the copy, as the folder's turn is taken,
// at the instant before the naming; onto a free name and onto an old backup
// the user agreed to replace. The database and fxconfig.INI are never
// replaced, nothing is written into the data folder, and a copy that is made
// is in the folder the link led to when the backup began.
TEST_F(Backup, UmAtalhoDePastaViradoNuncaSubstituiOBancoNemAConfiguracao)
{
    enum Momento { AoTravar, AMeio, NaVez, AntesDeNomear };
    const struct {
        const char *caso;
        Momento momento;
    } momentos[] = {
        {"ao travar um arquivo provisório", AoTravar},
        {"a meio da cópia", AMeio},
        {"ao tomar a vez da pasta", NaVez},
        {"antes de nomear", AntesDeNomear},
    };
    const auto ler = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<não abriu>");
    };
    const auto arquivosDosDados = [this] {
        return QDir(amb.pastaDados()).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    const QByteArray banco = ler(amb.caminhoBanco());
    const QByteArray configuracao = ler(amb.arquivoConfig());
    const QStringList dados = arquivosDosDados();
    // A killed copy's file, which a sweep of the folder would lock.
    {
        QFile f(pastaBackup() + QStringLiteral("/fxdata.mdb.parcial-Ab12Cd"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    const QString atalho = amb.raiz() + QStringLiteral("/virada");
    const auto apontar = [&](const QString &pasta) {
        ::unlink(QFile::encodeName(atalho).constData());
        ASSERT_EQ(::symlink(QFile::encodeName(pasta).constData(), QFile::encodeName(atalho).constData()), 0);
    };
    const auto travar = [](int fd, short tipo) {
        struct flock trava { };
        trava.l_type = tipo;
        trava.l_whence = SEEK_SET;
        trava.l_len = 1;
        return ::fcntl(fd, F_OFD_SETLK, &trava) == 0 ? 0 : errno;
    };
    for (const QString nome : {QStringLiteral("fxdata.mdb"), QStringLiteral("fxconfig.INI")})
        for (const bool acordado : {false, true})
            for (const auto &m : momentos) {
                SCOPED_TRACE(nome.toStdString() + (acordado ? ", acordado, " : ", livre, ") + m.caso);
                const QString noBackup = pastaBackup() + QLatin1Char('/') + nome;
                QFile::remove(noBackup);
                std::optional<fx::backup::Substituivel> substituivel;
                if (acordado) {
                    QFile f(noBackup);
                    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                    f.write("backup anterior");
                    f.close();
                    struct stat st { };
                    ASSERT_EQ(::lstat(QFile::encodeName(noBackup).constData(), &st), 0);
                    substituivel = fx::backup::Substituivel{quint64(st.st_dev), quint64(st.st_ino)};
                }
                apontar(pastaBackup());
                bool virada = false;
                const auto virar = [&] {
                    if (!std::exchange(virada, true))
                        apontar(amb.pastaDados());
                };
                fx::arquivos::ChamadasDeNomeacao c;
                if (m.momento == AoTravar)
                    fx::arquivos::definirTravaDeTeste([&](int fd, short tipo) {
                        virar();
                        return travar(fd, tipo);
                    });
                if (m.momento == NaVez)
                    c.travarVez = [&](int fd) {
                        virar();
                        return travar(fd, F_WRLCK);
                    };
                if (m.momento == AntesDeNomear)
                    c.antesDeNomear = virar;
                fx::arquivos::definirChamadasDeTeste(c);
                bool copiado = false;
                try {
                    fx::backup::copiarBanco(fx::gCnnBanco, atalho + QLatin1Char('/') + nome,
                                            m.momento == AMeio ? std::function<void()>(virar) : std::function<void()>(), {},
                                            substituivel);
                    copiado = true;
                } catch (const fx::Erro &e) {
                    ADD_FAILURE() << e.descricao().toStdString();
                }
                fx::arquivos::definirChamadasDeTeste({});
                fx::arquivos::definirTravaDeTeste({});

                EXPECT_EQ(ler(amb.caminhoBanco()), banco);
                EXPECT_EQ(ler(amb.arquivoConfig()), configuracao);
                EXPECT_EQ(arquivosDosDados(), dados);
                if (copiado)
                    esperarCopiaFiel(noBackup);
            }

    // A thread flipping the link back and forth all the while, over a
    // number of backups: each is refused, fails or is made, and neither file
    // is ever replaced.
    std::atomic<bool> parar{false};
    std::thread virador([&] {
        const QByteArray novo = QFile::encodeName(atalho + QStringLiteral(".novo"));
        for (bool paraOsDados = true; !parar; paraOsDados = !paraOsDados) {
            ::unlink(novo.constData());
            const QString pasta = paraOsDados ? amb.pastaDados() : pastaBackup();
            if (::symlink(QFile::encodeName(pasta).constData(), novo.constData()) == 0)
                ::rename(novo.constData(), QFile::encodeName(atalho).constData());
        }
    });
    for (int i = 0; i < 12; ++i)
        for (const QString nome : {QStringLiteral("fxdata.mdb"), QStringLiteral("fxconfig.INI")}) {
            SCOPED_TRACE(nome.toStdString() + " com o atalho virando, " + std::to_string(i));
            QFile::remove(pastaBackup() + QLatin1Char('/') + nome);
            try {
                fx::backup::copiarBanco(fx::gCnnBanco, atalho + QLatin1Char('/') + nome);
            } catch (const fx::Erro &) {
                // Refused, or failed: the link led elsewhere at some step.
            }
            EXPECT_EQ(ler(amb.caminhoBanco()), banco);
            EXPECT_EQ(ler(amb.arquivoConfig()), configuracao);
        }
    parar = true;
    virador.join();
    EXPECT_EQ(arquivosDosDados(), dados);
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
}

// A folder of remittance files, which holds the folder's id
// (core/arquivos/identidadepasta.h) and is read by the transmission
// program, never gets a backup, under a new name or over a remittance file
// the user agreed to replace, through a link to it or not: the user is told
// why and the dialog comes back, and the copy itself refuses it. Every file
// there stays as it was.
TEST_F(BackupSemCaixas, UmaPastaDeRemessasNaoRecebeBackup)
{
    const QString remessas = fx::Caminhos::pastaRemessas();
    ASSERT_TRUE(QDir().mkpath(remessas));
    (void)fx::arquivos::identidadeDaPasta(remessas);
    const QString remessa = remessas + QStringLiteral("/COBR400_1_15032024.txt");
    {
        QFile f(remessa);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("01REMESSA pronta para transmitir\r\n");
    }
    const QString atalho = amb.raiz() + QStringLiteral("/para-remessas");
    ASSERT_TRUE(QFile::link(remessas, atalho));
    const auto pasta = [&remessas] {
        QMap<QString, QByteArray> r;
        for (const QString &nome : QDir(remessas).entryList(QDir::Files | QDir::Hidden | QDir::System)) {
            QFile f(remessas + u'/' + nome);
            r.insert(nome, f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray());
        }
        return r;
    };
    const auto antes = pasta();
    const struct {
        const char *caso;
        QString destino;
    } casos[] = {
        {"nome novo", remessas + QStringLiteral("/fxdata.mdb.20240315100000")},
        {"a remessa", remessa},
        {"atalho para a pasta", atalho + QStringLiteral("/COBR400_1_15032024.txt")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString aviso = QStringLiteral("! A pasta '%1' guarda arquivos de remessa, lidos pelo programa de transmissão, e "
                                             "não recebe backups. Informe outro arquivo.")
                                  .arg(QFileInfo(caso.destino).absolutePath());
        conversa.clear();
        respostas = {true};
        arquivos = {caso.destino, proposto()};
        QFile::remove(proposto());
        const fx::backup::Resultado r = fx::backup::gerarBackup(fx::gCnnBanco, QStringLiteral("GERENTE"), respostasDoTeste());
        EXPECT_TRUE(r.feito);
        EXPECT_EQ(r.destino, proposto());
        ASSERT_EQ(conversa.size(), 5) << conversa.join(u'|').toStdString();
        EXPECT_EQ(conversa.at(3), aviso);
        EXPECT_EQ(conversa.at(4), QStringLiteral("D fxdata.mdb.20240315100000"));
        esperarCopiaFiel(proposto());

        // The copy itself, even over the file the user agreed to replace.
        struct stat st { };
        std::optional<fx::backup::Substituivel> substituivel;
        if (::lstat(QFile::encodeName(caso.destino).constData(), &st) == 0)
            substituivel = fx::backup::Substituivel{quint64(st.st_dev), quint64(st.st_ino)};
        try {
            fx::backup::copiarBanco(fx::gCnnBanco, caso.destino, {}, {}, substituivel);
            ADD_FAILURE() << "backup copiado";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.descricao(),
                      QStringLiteral("A pasta '%1' guarda arquivos de remessa, lidos pelo programa de transmissão, "
                                     "e não recebe backups: o backup não foi feito. Informe outro arquivo.")
                          .arg(QFileInfo(caso.destino).absolutePath()));
        }
        EXPECT_EQ(pasta(), antes);
    }
}

// The backup folder the program makes and the backup files it writes get
// the database's modes, whatever the umask.
TEST_F(Backup, ModosDaPastaEDoArquivoApesarDaUmask)
{
    ASSERT_TRUE(QDir(pastaBackup()).removeRecursively());
    for (const mode_t umask : {mode_t(0077), mode_t(0027), mode_t(0)}) {
        SCOPED_TRACE(umask);
        ASSERT_TRUE(QDir(pastaBackup()).removeRecursively());
        amb.roteiro().limpar();
        aceitarAteODialogo(proposto());
        amb.roteiro().responder(Resposta::Ok);
        const bool feito = [umask] {
            const fx::teste::UmaskDoTeste mascara(umask);
            return fx::BprBackup(QStringLiteral("GERENTE"));
        }();
        ASSERT_TRUE(feito) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_EQ(fx::teste::modoDe(pastaBackup()), 0770u);
        EXPECT_EQ(fx::teste::modoDe(proposto()), 0660u);
    }
}

// A failed backup through the main window with the connection closed by an
// earlier failure: it is opened again, or, when it cannot be, the user is
// told so (the connection stays closed).
TEST_F(Backup, FalhaAoReabrirOBancoDepoisDoBackupEDita)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const QString fora = amb.caminhoBanco() + QStringLiteral(".fora");

    // The dialog cancelled: not done, and the database open again.
    fx::gCnnBanco.fechar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(std::nullopt);
    p.executar(QStringLiteral("MnuBackup"));
    EXPECT_EQ(amb.roteiro().mostradas().size(), 2) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_TRUE(fx::gCnnBanco.aberta());

    // The database file gone: the copy fails, and so does the reopening.
    amb.roteiro().limpar();
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QFile::rename(amb.caminhoBanco(), fora));
    aceitarAteODialogo(proposto());
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuBackup"));
    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_EQ(caixas.size(), 4) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(caixas.at(2).texto, QStringLiteral("Você não tem permissão para salvar no diretório informado."));
    EXPECT_EQ(caixas.at(3).texto,
              QStringLiteral("O backup não foi feito e não foi possível abrir a base de dados novamente. Feche o "
                             "programa e abra-o de novo.\n\nBanco de dados não encontrado: %1")
                  .arg(amb.caminhoBanco()));
    EXPECT_EQ(caixas.at(3).icone, Icone::Critico);
    EXPECT_FALSE(fx::gCnnBanco.aberta());
    EXPECT_FALSE(QFileInfo::exists(proposto()));
    ASSERT_TRUE(QFile::rename(fora, amb.caminhoBanco()));
}

} // namespace
