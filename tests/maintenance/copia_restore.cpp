// The restore: the main window's command over a real backup, the copy plan
// with its captions and bar, the checks of a file that is not a backup of
// this system, a table that cannot be copied whole, and what the restore
// does to users, beneficiaries, codes and the cleaned-up data.

#include "tests/maintenance/copia_apoio.h"
#include "tests/maintenance/copia_remessas_apoio.h"

#include "core/arquivos/log.h"
#include "core/dados/erros.h"
#include "core/dados/funcoessql.h"
#include "core/dados/travauso.h"
#include "core/widgets/falhas.h"
#include "maintenance/restore.h"
#include "maintenance/telas_copias.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/remessa.h"
#include "remittance/telas_dados.h"
#include "shell/espera.h"
#include "shell/principal.h"
#include "shell/usobanco.h"
#include "tests/shell/inicio_apoio.h"
#include "tests/support/gravadas.h"
#include "tests/support/vigia.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QMenuBar>
#include <QProcess>

#include <sqlite3.h>

#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>

#include <fcntl.h>
#include <unistd.h>

#include <functional>
#include <optional>

namespace {

using fx::plataforma::Botoes;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;
using fx::restauracao::Desfecho;
using namespace copiaremessas;

// The tables the restore replaces or writes over, and those it empties.
const QStringList kCopiadas = {QStringLiteral("TBTITULO"),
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
const QStringList kExcluidos = {QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
                                QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"), QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"),
                                QStringLiteral("TBCAMPOS_ALTERADOS_EXCLUIDO")};

// Records what the wait window would show.
class Gravador : public fx::restauracao::Acompanhamento {
public:
    void iniciar() override { ++inicios; }
    void etapa(const QString &legenda, double posicao) override
    {
        legendas << legenda;
        posicoes << posicao;
        transacaoAberta << fx::gCnnBanco.transacaoAberta();
    }
    void encerrar() override { ++encerramentos; }

    int inicios = 0;
    int encerramentos = 0;
    QStringList legendas;
    QList<double> posicoes;
    QList<bool> transacaoAberta;
};

// Another workstation's program on the database: a child process that
// holds the use lock shared (core/dados/travauso.h), as every running
// program does, until the object goes or encerrar().
class OutroPrograma {
public:
    explicit OutroPrograma(const QString &caminhoBanco)
    {
        const QByteArray trava = QFile::encodeName(fx::TravaUso::arquivoDe(caminhoBanco));
        int pronto[2];
        if (::pipe(pronto) != 0 || ::pipe(m_fim) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls of the system in the child.
            ::close(pronto[0]);
            ::close(m_fim[1]);
            const int fd = ::open(trava.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0660);
            const char sinal = fd >= 0 && ::flock(fd, LOCK_SH) == 0 ? '1' : '0';
            (void)::write(pronto[1], &sinal, 1);
            char c;
            (void)::read(m_fim[0], &c, 1);
            ::_exit(0);
        }
        ::close(pronto[1]);
        ::close(m_fim[0]);
        char sinal = '0';
        m_usando = m_pid > 0 && ::read(pronto[0], &sinal, 1) == 1 && sinal == '1';
        ::close(pronto[0]);
    }
    ~OutroPrograma() { encerrar(); }
    OutroPrograma(const OutroPrograma &) = delete;
    OutroPrograma &operator=(const OutroPrograma &) = delete;

    bool usando() const { return m_usando; }
    void encerrar()
    {
        if (m_pid <= 0)
            return;
        ::close(m_fim[1]);
        int estado = 0;
        ::waitpid(m_pid, &estado, 0);
        m_pid = -1;
        m_usando = false;
    }

private:
    pid_t m_pid = -1;
    int m_fim[2] = {-1, -1};
    bool m_usando = false;
};

// Whether a program that starts while the restore writes could use the
// database: at every step, another program asks for the use lock.
class VigiaDoUso : public fx::restauracao::Acompanhamento {
public:
    explicit VigiaDoUso(const QString &caminhoBanco)
        : m_banco(caminhoBanco)
    { }
    void etapa(const QString &, double) override
    {
        fx::TravaUso novo(m_banco);
        respostas << novo.obter(fx::TravaUso::Modo::Compartilhado);
    }
    QList<fx::TravaUso::Resultado> respostas;

private:
    QString m_banco;
};

// The run's own hold on the use of its database, as the login takes it,
// given up at the end of the test.
struct UsoDoProgramaNoTeste {
    explicit UsoDoProgramaNoTeste(const QString &caminhoBanco) { fx::UsoDoBanco::marcar(caminhoBanco); }
    ~UsoDoProgramaNoTeste() { fx::UsoDoBanco::liberar(); }
};

class Restore : public copiaapoio::Teste {
protected:
    void SetUp() override
    {
        copiaapoio::povoar();
        entrar(QStringLiteral("GERENTE"));
    }

    // Changes every table the restore copies, so that the restore has
    // something to bring back.
    static void mudarTudo()
    {
        fx::Conexao &c = fx::gCnnBanco;
        c.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo % 3 = 0"));
        c.executar(QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'MUDADO', Valor_Titulo = 1.5 WHERE Cod_Titulo % 3 = 1"));
        c.executar(QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo % 2 = 0"));
        c.executar(QStringLiteral("UPDATE TBTITULO_MENSAGEM SET Descr_mensagem = 'outra'"));
        c.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = 2"));
        c.executar(QStringLiteral("UPDATE TBCAMPOS_ALTERADOS SET conteudo_campo = 'X'"));
        c.executar(QStringLiteral("DELETE FROM TBSACADO WHERE rowid % 4 = 0"));
        c.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) "
                                  "VALUES ('99999999999', 'F', 'NOVO')"));
        c.executar(QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = 'OUTRO NOME', Guarda_ultimo_nosso_numero = '00000001'"));
        for (const char *t : {"TBMENS_CEDENTE", "TBMENS_FRENTE", "TBMENS_VERSO"})
            c.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_mensagem = 1").arg(QLatin1String(t)));
        c.executar(QStringLiteral("UPDATE TBEXPURGO SET QTDE_DIAS = 5"));
        c.executar(QStringLiteral("DELETE FROM TBLOGIN WHERE Cod_Usuario = 'OPERADOR'"));
        c.executar(QStringLiteral("DELETE FROM TBREMESSA WHERE Cod_remessa = 2"));
        c.executar(QStringLiteral("UPDATE TBTITULO_RESPOSTA SET Ultima_remessa = 1"));
    }

    fx::restauracao::Resultado restaurar(const QString &arquivo, Gravador *gravador = nullptr,
                                         fx::restauracao::ChaveSacado chave = fx::restauracao::ChaveSacado::InscricaoPreenchida)
    {
        fx::restauracao::Opcoes o;
        o.acompanhamento = gravador;
        o.chaveSacado = chave;
        o.continuar = [this](const fx::plataforma::Caixa &relatorio, const QString &pergunta) {
            EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
            relatos << relatorio.texto << pergunta;
            for (const fx::TextoDoMotor &t : relatorio.textosDoMotor)
                textosDoMotor << t.texto;
            return continuar;
        };
        return fx::restauracao::restaurar(fx::gCnnBanco, arquivo, o);
    }

    // What the engine handed to its caller's questions (each report, then
    // its question), the engine's texts the reports carry for the log, and
    // the answer it gets.
    QStringList relatos;
    QStringList textosDoMotor;
    bool continuar = false;

    // The user's answers to the main window's restore command, up to the call.
    void escolher(const QString &arquivo) { amb.roteiro().arquivo(arquivo).responder(Resposta::Sim); }
};

TEST_F(Restore, PeloMenuDevolveCadaTabelaDoPlanoLinhaALinha)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const auto antes = copiaapoio::despejoCompleto();
    const QString backup = copiaapoio::criarBackup(amb);
    mudarTudo();
    const auto mudado = copiaapoio::despejoCompleto();
    for (const QString &t : kCopiadas)
        ASSERT_NE(mudado.value(t), antes.value(t)) << t.toStdString();
    ASSERT_GT(copiaapoio::contar(QStringLiteral("TBTITULO_EXCLUIDO")), 0);

    escolher(backup);
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                           QStringLiteral("Restore efetuado com sucesso.")}));

    // Row for row, each value as it was; a text left without a value comes
    // back empty (the request not yet sent keeps no remittance date either
    // way: readers take both alike).
    auto esperado = antes;
    esperado[QStringLiteral("TBALTERACAO_TITULO")].replaceInStrings(QStringLiteral("'|NULL|"), QStringLiteral("'|''|"));
    ASSERT_NE(esperado.value(QStringLiteral("TBALTERACAO_TITULO")), antes.value(QStringLiteral("TBALTERACAO_TITULO")));
    const auto depois = copiaapoio::despejoCompleto();
    for (const QString &t : kCopiadas)
        EXPECT_EQ(depois.value(t), esperado.value(t)) << t.toStdString();
    for (const QString &t : kExcluidos)
        EXPECT_TRUE(depois.value(t).isEmpty()) << t.toStdString();
    // What the plan does not name keeps its rows.
    for (const char *t : {"TBLIMPEZA", "TBGRUPO_SACADO", "TBCEP_PORTADORA", "TBAgencia", "TBCARTEIRA"}) {
        EXPECT_EQ(depois.value(QLatin1String(t)), mudado.value(QLatin1String(t))) << t;
        EXPECT_FALSE(depois.value(QLatin1String(t)).isEmpty()) << t;
    }
    // The log line, the wait window closed, the connection open, no transaction.
    QFile log(fx::arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString texto = QStringLiteral("GERENTE efetuou RESTORE do arquivo: '%1'").arg(backup);
    EXPECT_EQ(log.readAll(), texto.toLatin1() + QByteArray(120 - texto.size(), ' ') + " - 15/03/2024 10:00:00\r\n");
    EXPECT_TRUE(fx::gbImportacaoConcluida);
    auto *espera = registro.tela(QStringLiteral("FrmEspera"));
    EXPECT_TRUE(espera == nullptr || !espera->isVisible());
    EXPECT_TRUE(fx::gCnnBanco.aberta());
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    EXPECT_FALSE(fx::gCnnBackup.aberta());
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// A backup; then a remittance run killed right after its commit, its file
// whole under its temporary name, recorded; then that backup restored,
// which holds none of that remittance as sent. Its file is no remittance of
// this database: no start tells it ready to transmit, it goes, and the next
// run sends the same titles in a file of its own.
TEST_F(Restore, UmaRemessaQueOBackupNaoTemNuncaEDitaProntaParaTransmitir)
{
    const QString backup = copiaapoio::criarBackup(amb);
    const TitulosParaRemessa titulos = titulosNaoEnviados();
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    QString temporario;
    ASSERT_NO_FATAL_FAILURE(
        remessaMortaDepoisDoCommit(amb.caminhoBanco(), pasta + QStringLiteral("/K.txt"), titulos, temporario));

    ASSERT_EQ(restaurar(backup).desfecho, fx::restauracao::Desfecho::Restaurado);
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Cod_cedente = ?"
                                                      " AND coalesce(numero_registro, 0) <> 0 AND Cod_Titulo IN (?, ?)"),
                                       {titulos.cedente, titulos.candidatos.at(0).chave, titulos.candidatos.at(1).chave}),
              QVariant(qint64(0)));
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT Situacao FROM TBREMESSA_GRAVADA")), QVariant(QStringLiteral("D")));

    // The start: nothing to transmit, and the file is gone.
    const QString contado =
        fx::remittance::recuperarRemessas(fx::gCnnBanco, fx::remittance::remessasGravadas(fx::gCnnBanco)).texto;
    EXPECT_EQ(contado, QString());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList());
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));

    fx::remittance::OpcoesRemessa o;
    o.caminho = pasta + QStringLiteral("/N.txt");
    o.codCedente = titulos.cedente;
    // Listed again after the restore, which marks them: the user agrees.
    for (const fx::remittance::CandidatoRemessa &c : titulos.candidatos)
        o.itens << fx::teste::aceitoComoListado(fx::gCnnBanco, c);
    const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_TRUE(r.pronto);
    EXPECT_EQ(r.recuperacao, QString());
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("N.txt")});
}

// A run killed after its commit (its row R, its file under its temporary
// name); backup A before it, backup B after it. What comes then makes its
// row D (the undo, or the restore of A) and the restore of B brings its
// remittance back as sent: the next start names its file and tells it
// ready, once, and never removes it. Back to A, or a restore that brings
// another run's remittance of the same day and number, and the file is
// never told ready.
TEST_F(Restore, UmaRemessaQueOBackupTrazDeVoltaEDitaProntaUmaVez)
{
    enum class Passo {
        Desfazer,      // the undo of the killed run's remittance
        RestaurarA,    // the backup made before the run
        RestaurarB,    // the backup made after its commit
        OutraMesmoDia, // a second run of the same titles, killed after its commit, into another folder
        RemocaoTomada, // the row D taken for the removal of its file, the program ended before the file went
        RemocaoFeita,  // the same, the program ended after the file went
    };
    // What the next start does with the killed run's file.
    enum class Fim {
        Pronta,     // named, told ready once
        NuncaDita,  // removed in silence: no remittance of these data
        SemArquivo, // told at every start that its file is not there, its row kept
    };
    struct Caso {
        const char *nome;
        QList<Passo> passos;
        Fim fim;
    };
    const QList<Caso> casos = {
        {"desfeita, depois o backup que a tem", {Passo::Desfazer, Passo::RestaurarB}, Fim::Pronta},
        {"o backup anterior, depois o que a tem", {Passo::RestaurarA, Passo::RestaurarB}, Fim::Pronta},
        {"o backup anterior, o que a tem e o anterior de novo",
         {Passo::RestaurarA, Passo::RestaurarB, Passo::RestaurarA},
         Fim::NuncaDita},
        {"desfeita, depois o backup anterior", {Passo::Desfazer, Passo::RestaurarA}, Fim::NuncaDita},
        // The restore of A takes the day's numbering back: the second run,
        // numbered as a version did that gave the day's numbers again after a
        // restore, gets the same number; B's record says which file is its
        // remittance.
        {"o mesmo número dado a outra remessa, depois o backup que a tem",
         {Passo::RestaurarA, Passo::OutraMesmoDia, Passo::RestaurarB},
         Fim::Pronta},
        {"o backup anterior, uma remoção interrompida, depois o backup que a tem",
         {Passo::RestaurarA, Passo::RemocaoTomada, Passo::RestaurarB},
         Fim::Pronta},
        // The titles are held as sent and their file is gone: the user
        // hears of it, never nothing.
        {"o backup anterior, uma remoção feita e não concluída, depois o backup que a tem",
         {Passo::RestaurarA, Passo::RemocaoFeita, Passo::RestaurarB},
         Fim::SemArquivo},
    };
    int n = 0;
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString raiz = amb.raiz() + QStringLiteral("/caso%1").arg(++n);
        const QString pasta = raiz + QStringLiteral("/remessas");
        const QString outraPasta = raiz + QStringLiteral("/outras");
        ASSERT_TRUE(QDir().mkpath(pasta));
        ASSERT_TRUE(QDir().mkpath(outraPasta));
        const QString backupA = copiaapoio::criarBackup(amb, QStringLiteral("a%1.mdb").arg(n));
        const TitulosParaRemessa titulos = titulosNaoEnviados();
        QString temporario;
        ASSERT_NO_FATAL_FAILURE(
            remessaMortaDepoisDoCommit(amb.caminhoBanco(), pasta + QStringLiteral("/K.txt"), titulos, temporario));
        const QByteArray doArquivo = conteudo(temporario);
        ASSERT_FALSE(doArquivo.isEmpty());
        const QString data = fx::gCnnBanco
                                 .valorUnico(
                                     QStringLiteral("SELECT data_remessa FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ?"),
                                     {QFileInfo(temporario).fileName()})
                                 .toString();
        const qint64 numero = fx::gCnnBanco
                                  .valorUnico(
                                      QStringLiteral("SELECT num_remessa FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ?"),
                                      {QFileInfo(temporario).fileName()})
                                  .toLongLong();
        const QString backupB = copiaapoio::criarBackup(amb, QStringLiteral("b%1.mdb").arg(n));

        for (const Passo passo : caso.passos) {
            switch (passo) {
            case Passo::Desfazer: {
                const fx::remittance::ChaveRemessa chave{titulos.cedente, data, numero};
                (void)fx::remittance::desfazerRemessa(fx::gCnnBanco, chave, fx::remittance::itensDaRemessa(fx::gCnnBanco, chave));
                break;
            }
            case Passo::RestaurarA:
                ASSERT_EQ(restaurar(backupA).desfecho, Desfecho::Restaurado);
                break;
            case Passo::RestaurarB:
                ASSERT_EQ(restaurar(backupB).desfecho, Desfecho::Restaurado);
                break;
            case Passo::RemocaoTomada:
            case Passo::RemocaoFeita: {
                const QList<fx::remittance::RemessaGravada> gravadas = fx::remittance::remessasGravadas(fx::gCnnBanco);
                ASSERT_EQ(gravadas.size(), 1);
                ASSERT_EQ(gravadas.first().estado, fx::remittance::EstadoGravado::Desfeita);
                ASSERT_EQ(fx::gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Marca_remocao = 't1'")), 1);
                if (passo == Passo::RemocaoFeita) {
                    ASSERT_TRUE(QFile::remove(temporario));
                }
                break;
            }
            case Passo::OutraMesmoDia: {
                QString outro;
                fx::teste::comoNumeracaoAnterior([&] {
                    ASSERT_NO_FATAL_FAILURE(remessaMortaDepoisDoCommit(amb.caminhoBanco(), outraPasta + QStringLiteral("/Y.txt"),
                                                                       titulosNaoEnviados(), outro));
                });
                ASSERT_EQ(fx::gCnnBanco.valorUnico(
                              QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE data_remessa = ? AND num_remessa = ?"),
                              {data, numero}),
                          QVariant(qint64(2)));
                break;
            }
            }
        }

        // The start, then another.
        const fx::remittance::RecuperacaoFeita inicio = fx::remittance::recuperarRemessas(
            fx::gCnnBanco, fx::remittance::remessasGravadas(fx::gCnnBanco));
        const QString segundo =
            fx::remittance::recuperarRemessas(fx::gCnnBanco, fx::remittance::remessasGravadas(fx::gCnnBanco)).texto;
        // Another run's file of the same number is never named nor told
        // ready.
        EXPECT_FALSE(QFileInfo::exists(outraPasta + QStringLiteral("/Y.txt")));
        for (const fx::remittance::RemessaGravada &g : inicio.nomeadas)
            EXPECT_EQ(g.temporario, QFileInfo(temporario).fileName());
        const qint64 linhas = fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")).toLongLong();
        switch (caso.fim) {
        case Fim::Pronta:
            // The other run of the same titles, which the restore of B took
            // back, may have reached the bank: told, and what to do either
            // way.
            if (caso.passos.contains(Passo::OutraMesmoDia)) {
                EXPECT_TRUE(inicio.texto.contains(QStringLiteral("K.txt")) && inicio.texto.contains(QStringLiteral("Y.txt"))
                            && inicio.texto.contains(QStringLiteral("acesse o Lorvex para transmitir este."))
                            && !inicio.texto.contains(QStringLiteral("Acesse o Lorvex para transmiti-lo.")))
                    << inicio.texto.toStdString();
            } else {
                EXPECT_TRUE(inicio.texto.contains(QStringLiteral("K.txt"))
                            && inicio.texto.contains(QStringLiteral("Acesse o Lorvex para transmiti-lo.")))
                    << inicio.texto.toStdString();
            }
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList{QStringLiteral("K.txt")});
            EXPECT_EQ(conteudo(pasta + QStringLiteral("/K.txt")), doArquivo);
            EXPECT_EQ(inicio.nomeadas.size(), 1);
            if (!inicio.nomeadas.isEmpty()) {
                EXPECT_EQ(inicio.nomeadas.first().temporario, QFileInfo(temporario).fileName());
            }
            // Another run's file of the same number stays, told as undone
            // until it is deleted; nothing more of the remittance's own.
            if (caso.passos.contains(Passo::OutraMesmoDia)) {
                EXPECT_TRUE(segundo.contains(QStringLiteral("Não o transmita; apague-o."))
                            && !segundo.contains(QStringLiteral("K.txt")) && !segundo.contains(QStringLiteral("transmiti-lo")))
                    << segundo.toStdString();
                EXPECT_EQ(linhas, 1);
            } else {
                EXPECT_EQ(segundo, QString());
                EXPECT_EQ(linhas, 0);
            }
            break;
        case Fim::NuncaDita:
            EXPECT_EQ(inicio.texto, QString());
            EXPECT_EQ(QDir(pasta).entryList(QDir::Files), QStringList());
            EXPECT_EQ(segundo, QString());
            EXPECT_EQ(linhas, 0);
            break;
        case Fim::SemArquivo:
            EXPECT_TRUE(inicio.texto.contains(QStringLiteral("K.txt"))) << inicio.texto.toStdString();
            EXPECT_FALSE(inicio.texto.contains(QStringLiteral("Acesse o Lorvex para transmiti-lo.")));
            EXPECT_EQ(segundo, inicio.texto);
            EXPECT_EQ(linhas, 1);
            break;
        }

        // Each case begins where the database was before it.
        ASSERT_EQ(restaurar(backupA).desfecho, Desfecho::Restaurado);
        esquecerRegistros();
    }
}

// The restore's question names the remittances the current data hold as
// sent and the backup's do not, each with its file and what it carried (its
// titles by their nossos números, its requests with their kind), and says
// that their titles go again with the next remittance and must not be
// transmitted twice; read before the question, with nothing open. A backup
// that takes nothing back is asked of as always.
TEST_F(Restore, APerguntaNomeiaAsRemessasQueORestoreDesfaz)
{
    const QString confirma = QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?");
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    const QString antes = copiaapoio::criarBackup(amb, QStringLiteral("antes.mdb"));
    // Remittance 1: a run killed after its commit, its file not yet told;
    // remittance 2: a run that ended and told its file.
    QString temporario;
    ASSERT_NO_FATAL_FAILURE(
        remessaMortaDepoisDoCommit(amb.caminhoBanco(), pasta + QStringLiteral("/K.txt"), titulosNaoEnviados(), temporario));
    const TitulosParaRemessa outros = titulosNaoEnviados();
    fx::remittance::OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/N.txt");
    o.codCedente = outros.cedente;
    o.itens = outros.candidatos;
    // With an alteration of a title of its beneficiary.
    fx::gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET cod_cedente = ?, nosso_numero = '00000007',"
                                          " nc_nosso_numero = '12' WHERE cod_alteracao = 1"),
                           {outros.cedente});
    o.itens.append({fx::remittance::TipoCandidato::Alteracao, 1, QStringLiteral("00000007-12")});
    const fx::remittance::ResultadoRemessa feita = fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, o);
    ASSERT_TRUE(feita.ok) << feita.falha.toStdString();
    ASSERT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(num_remessa) FROM TBREMESSA_GRAVADA")),
              QVariant(QStringLiteral("1")));
    const QString depois = copiaapoio::criarBackup(amb, QStringLiteral("depois.mdb"));
    const QString apenasAUm = copiaapoio::criarBackup(amb, QStringLiteral("so1.mdb"));
    copiaapoio::alterar(apenasAUm, {QStringLiteral("UPDATE TBTITULO SET numero_registro = 0, data_registro = ''"
                                                   " WHERE data_registro = '15/03/2024' AND numero_registro = 2"),
                                    QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE data_remessa = '15/03/2024'"
                                                   " AND num_remessa = 2")});

    // Another remittance 2 of that day in the backup, another file, that
    // carried title 4 and the alteration; title 5 it holds as not sent.
    const QString outraDois = copiaapoio::criarBackup(amb, QStringLiteral("outra2.mdb"));
    copiaapoio::alterar(outraDois, {QStringLiteral("UPDATE TBREMESSA SET Resumo_arquivo = 'outro arquivo'"
                                                   " WHERE data_remessa = '15/03/2024' AND num_remessa = 2"),
                                    QStringLiteral("UPDATE TBTITULO SET numero_registro = 0, data_registro = ''"
                                                   " WHERE Nosso_Numero = '00000005'")});
    // The same, with title 5 cleaned up and title 4 made after the backup.
    const QString outraDoisSemVolta = copiaapoio::criarBackup(amb, QStringLiteral("outra2b.mdb"));
    copiaapoio::alterar(outraDoisSemVolta,
                        {QStringLiteral("UPDATE TBREMESSA SET Resumo_arquivo = 'outro arquivo'"
                                        " WHERE data_remessa = '15/03/2024' AND num_remessa = 2"),
                         QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO SELECT * FROM TBTITULO WHERE Nosso_Numero = '00000005'"),
                         QStringLiteral("DELETE FROM TBTITULO WHERE Nosso_Numero IN ('00000004', '00000005')")});
    const QString doArquivo = QDir::toNativeSeparators(pasta + QStringLiteral("/K.txt"));
    // The alteration is not in the backups (deleted from one, another
    // request under its key in the other): it does not come back.
    const QString umaRemessa =
        QStringLiteral(
            "O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram como enviada:\n\n"
            "Remessa 2 de 15/03/2024 - arquivo '%1':\n"
            "- voltarão a constar como não enviados: títulos 00000004 e 00000005\n"
            "- não está no arquivo selecionado e deixará de constar: pedido de alteração do título 00000007\n\n"
            "Depois do restore, os títulos e pedidos que voltarão a constar como não enviados serão mostrados pela próxima"
            " remessa na coluna \"Atenção\", com o nome do arquivo, e ela perguntará antes de enviá-los; os demais ficam"
            " como dito acima. Eles não devem ser transmitidos ao banco duas vezes: se o arquivo dessa remessa já foi"
            " transmitido, deixe-os fora da próxima remessa; se não foi, não o transmita.\n\n")
            .arg(QDir::toNativeSeparators(o.caminho));
    const QString duasRemessas =
        QStringLiteral("O arquivo selecionado não tem as remessas abaixo, que os dados atuais registram como enviadas:\n\n"
                       "Remessa 1 de 15/03/2024 - arquivo '%1':\n"
                       "- voltarão a constar como não enviados: títulos 00000002 e 00000003\n"
                       "Remessa 2 de 15/03/2024 - arquivo '%2':\n"
                       "- voltarão a constar como não enviados: títulos 00000004 e 00000005\n"
                       "- não está no arquivo selecionado e deixará de constar: pedido de alteração do título 00000007\n\n"
                       "Depois do restore, os títulos e pedidos que voltarão a constar como não enviados serão mostrados"
                       " pela próxima remessa na coluna \"Atenção\", com o nome do arquivo de cada um, e ela perguntará"
                       " antes de enviá-los; os demais ficam como dito acima. Eles não devem ser transmitidos ao banco duas"
                       " vezes: se o arquivo de uma dessas remessas já foi transmitido, deixe os títulos e pedidos dela fora"
                       " da próxima remessa; se não foi, não o transmita.\n\n")
            .arg(doArquivo, QDir::toNativeSeparators(o.caminho));
    const QString umaEmParte =
        QStringLiteral(
            "O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram como enviada:\n\n"
            "Remessa 2 de 15/03/2024 - arquivo '%1':\n"
            "- voltará a constar como não enviado: título 00000005\n"
            "- ficam como enviados pela remessa 2 de 15/03/2024: título 00000004; pedido de alteração do título 00000007\n\n"
            "Depois do restore, os títulos e pedidos que voltarão a constar como não enviados serão mostrados pela próxima"
            " remessa na coluna \"Atenção\", com o nome do arquivo, e ela perguntará antes de enviá-los; os demais ficam"
            " como dito acima. Eles não devem ser transmitidos ao banco duas vezes: se o arquivo dessa remessa já foi"
            " transmitido, deixe-os fora da próxima remessa; se não foi, não o transmita.\n\n")
            .arg(QDir::toNativeSeparators(o.caminho));
    const QString umaSemVolta =
        QStringLiteral("O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram como enviada:\n\n"
                       "Remessa 2 de 15/03/2024 - arquivo '%1':\n"
                       "- não está no arquivo selecionado e deixará de constar: título 00000004\n"
                       "- fica excluído pela limpeza: título 00000005\n"
                       "- fica como enviado pela remessa 2 de 15/03/2024: pedido de alteração do título 00000007\n\n"
                       "Depois do restore, nenhum título ou pedido dessa remessa volta a constar como não enviado: eles"
                       " ficam como dito acima. Se o arquivo dessa remessa ainda não foi transmitido, não o transmita.\n\n")
            .arg(QDir::toNativeSeparators(o.caminho));
    struct Caso {
        const char *nome;
        QString backup;
        QString pergunta;
    };
    const QList<Caso> casos = {
        {"um backup com outra remessa 2, que levou parte dela", outraDois, umaEmParte + confirma},
        {"um backup com outra remessa 2, sem nada que volte", outraDoisSemVolta, umaSemVolta + confirma},
        {"um backup com as duas", depois, confirma},
        {"um backup sem a remessa que terminou", apenasAUm, umaRemessa + confirma},
        {"um backup anterior às duas", antes, duasRemessas + confirma},
    };
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const auto dados = copiaapoio::despejoCompleto();
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Answered No: asked, and nothing changes.
        amb.roteiro().arquivo(caso.backup).responder(Resposta::Nao);
        p.executar(QStringLiteral("MnuRestore"));
        EXPECT_EQ(amb.roteiro().textos(), QStringList{caso.pergunta});
        EXPECT_EQ(copiaapoio::despejoCompleto(), dados);
        EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        amb.roteiro().limpar();
    }
}

TEST_F(Restore, LegendasEBarraDoPlano)
{
    const QString backup = copiaapoio::criarBackup(amb);
    Gravador g;
    const auto r = restaurar(backup, &g);
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    EXPECT_EQ(g.inicios, 1);
    EXPECT_EQ(g.encerramentos, 1);
    EXPECT_EQ(g.posicoes, (QList<double>{5, 10, 20, 30, 40, 50, 99, 70, 80, 90, 90, 100}));
    QStringList esperadas;
    for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO", "TBCAMPOS_ALTERADOS",
                          "TBSACADO", "TBCEDENTE", "TBMENS_CEDENTE", "TBMENS_FRENTE", "TBMENS_VERSO", "TBLOGIN"})
        esperadas << QStringLiteral("Importando a Tabela %1...").arg(QLatin1String(t));
    esperadas << QStringLiteral("Importando a Tabela compactando base de dados...");
    EXPECT_EQ(g.legendas, esperadas);
    // The copies run in the transaction; the compaction after it.
    EXPECT_EQ(g.transacaoAberta.count(true), 11);
    EXPECT_FALSE(g.transacaoAberta.last());
}

TEST_F(Restore, JanelaDeEsperaDoProgramaAcompanhaESeFecha)
{
    const QString backup = copiaapoio::criarBackup(amb);
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    QList<bool> visivel;
    amb.roteiro().aoProcessarEventos([&] {
        if (auto *e = registro.tela(QStringLiteral("FrmEspera")))
            visivel << e->isVisible();
    });
    EXPECT_TRUE(registro.chamar(fx::FrmPrincipal::ProcRestore, {backup}).toBool());
    amb.roteiro().aoProcessarEventos({});
    EXPECT_TRUE(visivel.contains(true));
    // Closed (a window closed is also let go).
    auto *e = registro.tela(QStringLiteral("FrmEspera"));
    EXPECT_TRUE(e == nullptr || !e->isVisible());
    EXPECT_TRUE(fx::gbImportacaoConcluida);
    EXPECT_GT(copiaapoio::contar(QStringLiteral("TBTITULO")), 0);
}

// A file the user chose that is not a backup of this system's database is
// refused before anything changes, with the reason.
TEST_F(Restore, ArquivoQueNaoEBackupDoSistemaNaoMudaNada)
{
    const struct {
        const char *caso;
        std::function<QString(const QString &)> preparar; // the file to restore
        const char *motivo;
    } casos[] = {
        {"coluna a mais",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("ALTER TABLE TBSACADO ADD COLUMN Apelido TEXT")});
             return b;
         },
         "A tabela TBSACADO do arquivo tem a coluna \"Apelido\", que o banco de dados do sistema não tem."},
        {"coluna com nome de SQL",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("ALTER TABLE TBTITULO ADD COLUMN \"Nome_Sacado) SELECT 1; DELETE FROM "
                                                    "TBLOGIN; --\" TEXT")});
             return b;
         },
         "A tabela TBTITULO do arquivo tem a coluna \"Nome_Sacado) SELECT 1; DELETE FROM TBLOGIN; --\", que o banco de "
         "dados do sistema não tem."},
        {"sem a chave",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("ALTER TABLE TBMENS_VERSO RENAME TO velha"),
                                     QStringLiteral("CREATE TABLE TBMENS_VERSO (Titulo_mensagem TEXT, Descr_mensagem TEXT)")});
             return b;
         },
         "A tabela TBMENS_VERSO do arquivo não tem a coluna Cod_mensagem."},
        {"sem uma tabela",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("DROP TABLE TBLOGIN")});
             return b;
         },
         "O arquivo não tem a tabela TBLOGIN."},
        {"visão no lugar da tabela",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("DROP TABLE TBMENS_FRENTE"),
                                     QStringLiteral("CREATE VIEW TBMENS_FRENTE AS SELECT * FROM TBMENS_VERSO")});
             return b;
         },
         "No arquivo, TBMENS_FRENTE não é uma tabela."},
        {"coluna calculada",
         [](const QString &b) {
             copiaapoio::alterar(b, {QStringLiteral("DROP TABLE TBEXPURGO"),
                                     QStringLiteral("CREATE TABLE TBEXPURGO (QTDE_DIAS INTEGER AS (x + 1), x INTEGER)")});
             return b;
         },
         "A coluna \"QTDE_DIAS\" da tabela TBEXPURGO do arquivo é calculada."},
        {"banco de outro sistema",
         [](const QString &b) {
             QFile::remove(b);
             QFile vazio(b);
             vazio.open(QIODevice::WriteOnly);
             vazio.close();
             copiaapoio::alterar(b, {QStringLiteral("CREATE TABLE clientes (id INTEGER PRIMARY KEY, nome TEXT)")});
             return b;
         },
         "O arquivo não tem a tabela TBTITULO."},
        {"não é banco de dados",
         [](const QString &b) {
             QFile f(b);
             f.open(QIODevice::WriteOnly | QIODevice::Truncate);
             f.write(QByteArray(4096, 'x'));
             return b;
         },
         "não é um banco de dados do sistema."},
        {"cortado ao meio",
         [](const QString &b) {
             QFile f(b);
             f.resize(f.size() / 2);
             return b;
         },
         "não é um banco de dados do sistema."},
        {"páginas de dados estragadas",
         [](const QString &b) {
             QFile f(b);
             f.open(QIODevice::ReadWrite);
             f.seek((f.size() / 2) / 4096 * 4096);
             f.write(QByteArray(3 * 4096, '\xff'));
             return b;
         },
         "está danificado e não pode ser restaurado."},
        {"o próprio banco em uso", [this](const QString &) { return amb.caminhoBanco(); },
         "é o próprio banco de dados em uso e não pode ser restaurado sobre ele."},
    };
    const QString original = copiaapoio::criarBackup(amb);
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo < 10"));
    const auto antes = copiaapoio::despejoCompleto();
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString copia = amb.raiz() + QStringLiteral("/backup/caso%1").arg(++n);
        ASSERT_TRUE(QFile::copy(original, copia));
        const QString arquivo = c.preparar(copia);
        Gravador g;
        const auto r = restaurar(arquivo, &g);
        EXPECT_EQ(r.desfecho, Desfecho::Recusado);
        EXPECT_TRUE(r.mensagem.contains(QString::fromUtf8(c.motivo))) << r.mensagem.toStdString();
        EXPECT_TRUE(r.avisar);
        EXPECT_EQ(g.inicios, 0);
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_FALSE(fx::gCnnBackup.aberta());
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        EXPECT_FALSE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'copia'")));
    }
}

// WS1 makes a backup; WS2, another workstation's program on the same
// database, saves a title after it; WS1 restores the backup. While WS2 uses
// the database the restore writes nothing and says so, whether this program
// holds its own shared lock (as the login takes it) or none: WS2's title
// stays, and the beneficiary's last nosso número with it. This program
// keeps its own hold, shared. Once WS2 has ended, the restore goes through,
// no program can start using the database while it writes, and afterwards
// this program holds its lock shared again (or none, when it held none).
TEST_F(Restore, OutroProgramaUsandoOBancoRecusaORestoreENadaMuda)
{
    const QString banco = amb.caminhoBanco();
    const QString backup = copiaapoio::criarBackup(amb);
    const QString cedente = fx::gCnnBanco.valorUnico(QStringLiteral("SELECT min(Cod_cedente) FROM TBCEDENTE")).toString();
    for (const bool comTravaPropria : {true, false}) {
        SCOPED_TRACE(comTravaPropria ? "com a trava do programa" : "sem trava do programa");
        std::optional<fx::TravaUso> propria;
        if (comTravaPropria) {
            propria.emplace(banco);
            ASSERT_EQ(propria->obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
        }
        fx::restauracao::Opcoes o;
        o.uso = propria ? &*propria : nullptr;

        OutroPrograma ws2(banco);
        ASSERT_TRUE(ws2.usando());
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Nome_Sacado) "
                                              "VALUES ((SELECT max(Cod_Titulo) + 1 FROM TBTITULO), ?, '99999907', 'DE WS2')"),
                               {cedente});
        fx::gCnnBanco.executar(
            QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '99999907' WHERE Cod_cedente = ?"), {cedente});
        const auto antes = copiaapoio::despejoCompleto();
        Gravador g;
        o.acompanhamento = &g;
        const auto r = fx::restauracao::restaurar(fx::gCnnBanco, backup, o);
        EXPECT_EQ(r.desfecho, Desfecho::Recusado);
        EXPECT_EQ(r.mensagem, fx::restauracao::MensagemEmUso);
        EXPECT_EQ(r.mensagem, QStringLiteral("Não foi possível efetuar o restore pois a base de dados está sendo usada por "
                                             "outro programa ou estação. Feche o programa nas outras estações e tente "
                                             "novamente. A base de dados não foi alterada."));
        EXPECT_TRUE(r.avisar);
        EXPECT_EQ(g.inicios, 0);
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        EXPECT_FALSE(fx::gCnnBackup.aberta());
        EXPECT_FALSE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM pragma_database_list WHERE name = 'copia'")));
        ws2.encerrar();

        // This program's hold is still there, shared: the upgrade tool is
        // kept out, another program may start.
        fx::TravaUso ferramenta(banco);
        fx::TravaUso outro(banco);
        if (propria) {
            EXPECT_EQ(propria->modo(), fx::TravaUso::Modo::Compartilhado);
            EXPECT_EQ(ferramenta.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::EmUso);
            EXPECT_EQ(outro.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
            outro.liberar();
        }

        VigiaDoUso vigia(banco);
        o.acompanhamento = &vigia;
        const auto feito = fx::restauracao::restaurar(fx::gCnnBanco, backup, o);
        ASSERT_EQ(feito.desfecho, Desfecho::Restaurado) << feito.mensagem.toStdString();
        EXPECT_FALSE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Nome_Sacado = 'DE WS2'")));
        ASSERT_FALSE(vigia.respostas.isEmpty());
        EXPECT_EQ(vigia.respostas.count(fx::TravaUso::Resultado::EmUso), vigia.respostas.size());
        if (propria) {
            EXPECT_EQ(propria->modo(), fx::TravaUso::Modo::Compartilhado);
            EXPECT_EQ(ferramenta.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::EmUso);
            EXPECT_EQ(outro.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
        } else {
            EXPECT_EQ(ferramenta.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::Obtida);
        }
    }
}

// The main window's restore while another workstation's program uses the
// database, this program holding its own lock as the login takes it: the
// refusal in a box, nothing changed, and the window usable: once the other
// program has ended, the same command restores, and this program's lock is
// shared again.
TEST_F(Restore, PeloMenuComOutroProgramaNoBancoMostraARecusa)
{
    const UsoDoProgramaNoTeste uso(amb.caminhoBanco());
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const QString backup = copiaapoio::criarBackup(amb);
    mudarTudo();
    const auto antes = copiaapoio::despejoCompleto();
    {
        OutroPrograma ws2(amb.caminhoBanco());
        ASSERT_TRUE(ws2.usando());
        escolher(backup);
        amb.roteiro().responder(Resposta::Ok);
        p.executar(QStringLiteral("MnuRestore"));
        EXPECT_EQ(amb.roteiro().textos(),
                  (QStringList{QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                               fx::restauracao::MensagemEmUso}));
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_TRUE(p.menuBar()->isEnabled());
        EXPECT_TRUE(p.acao(QStringLiteral("MnuRestore"))->isEnabled());
        auto *espera = registro.tela(QStringLiteral("FrmEspera"));
        EXPECT_TRUE(espera == nullptr || !espera->isVisible());
    }
    // This program still holds its lock: the upgrade tool is kept out.
    {
        fx::TravaUso ferramenta(amb.caminhoBanco());
        EXPECT_EQ(ferramenta.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::EmUso);
    }
    amb.roteiro().limpar();
    escolher(backup);
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                           QStringLiteral("Restore efetuado com sucesso.")}));
    EXPECT_NE(copiaapoio::despejoCompleto(), antes);
    fx::TravaUso ferramenta(amb.caminhoBanco());
    EXPECT_EQ(ferramenta.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::EmUso);
    fx::TravaUso outro(amb.caminhoBanco());
    EXPECT_EQ(outro.obter(fx::TravaUso::Modo::Compartilhado), fx::TravaUso::Resultado::Obtida);
}

// A path chosen in the dialog that is no regular file (a FIFO nobody writes
// to, a device that never ends or gives nothing) is refused at once with the
// reason the opener of outside files gives, not as a file not found; no
// open waits on the FIFO.
TEST_F(Restore, CaminhoQueNaoEArquivoComumEDitoPeloQueE)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const QString fifo = amb.raiz() + QStringLiteral("/backup/fxdata.mdb.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString dispositivo = QStringLiteral("O caminho indicado é um dispositivo, não um arquivo.");
    const struct {
        const char *caso;
        QString caminho;
        QString causa;
    } casos[] = {
        {"FIFO sem quem escreva", fifo, QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"/dev/zero", QStringLiteral("/dev/zero"), dispositivo},
        {"/dev/null", QStringLiteral("/dev/null"), dispositivo},
    };
    const auto antes = copiaapoio::despejoCompleto();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        escolher(c.caminho);
        amb.roteiro().responder(Resposta::Ok);
        {
            fx::teste::Vigia vigia(c.caso);
            p.executar(QStringLiteral("MnuRestore"));
        }
        EXPECT_EQ(amb.roteiro().textos(),
                  (QStringList{QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                               QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(c.caminho, c.causa)}));
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Nenhum);
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_FALSE(fx::gCnnBackup.aberta());
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    }
}

// The user's backup is only read: a file in another journal mode keeps its
// header, a journal left beside a copy taken halfway through a write is
// neither played back nor deleted, nothing new appears beside the file, and
// the data still come back as the file holds them.
TEST_F(Restore, BackupENadaAoSeuLadoFicamComoEstavam)
{
    const QString original = copiaapoio::criarBackup(amb);
    const auto doBackup = copiaapoio::despejoCompleto();
    const auto executar = [](sqlite3 *h, const char *sql) {
        char *erro = nullptr;
        const int rc = sqlite3_exec(h, sql, nullptr, nullptr, &erro);
        EXPECT_EQ(rc, SQLITE_OK) << sql << ": " << (erro ? erro : "");
        sqlite3_free(erro);
    };
    const struct {
        const char *caso;
        std::function<void(const QString &)> preparar; // makes the file at the path given
    } casos[] = {
        {"modo WAL",
         [&](const QString &arquivo) {
             ASSERT_TRUE(QFile::copy(original, arquivo));
             sqlite3 *h = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(arquivo).constData(), &h), SQLITE_OK);
             executar(h, "PRAGMA journal_mode = WAL");
             sqlite3_close(h);
         }},
        {"diario de uma gravacao interrompida ao lado",
         [&](const QString &arquivo) {
             // A copy of the file and its journal taken while a transaction
             // was open on it: the journal is what a rollback would play.
             // Without syncs the journal is marked whole from its first
             // write, and the file itself is not written before the commit.
             const QString rascunho = arquivo + QStringLiteral(".rascunho");
             ASSERT_TRUE(QFile::copy(original, rascunho));
             sqlite3 *h = nullptr;
             ASSERT_EQ(sqlite3_open(QFile::encodeName(rascunho).constData(), &h), SQLITE_OK);
             executar(h, "PRAGMA synchronous = OFF");
             executar(h, "BEGIN");
             executar(h, "UPDATE TBTITULO SET Nome_Sacado = 'NAO GRAVADO'");
             EXPECT_TRUE(QFile::copy(rascunho, arquivo));
             EXPECT_TRUE(QFile::copy(rascunho + QStringLiteral("-journal"), arquivo + QStringLiteral("-journal")));
             executar(h, "ROLLBACK");
             sqlite3_close(h);
             QFile::remove(rascunho);
         }},
    };
    // Every file of the folder with its bytes.
    const auto fotografia = [](const QString &pasta) {
        QMap<QString, QByteArray> arquivos;
        for (const QFileInfo &i : QDir(pasta).entryInfoList(QDir::Files | QDir::Hidden)) {
            QFile f(i.filePath());
            EXPECT_TRUE(f.open(QIODevice::ReadOnly));
            arquivos.insert(i.fileName(), f.readAll());
        }
        return arquivos;
    };
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString pasta = amb.raiz() + QStringLiteral("/copia%1").arg(++n);
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString arquivo = pasta + QStringLiteral("/fxdata.mdb.20240301120000");
        c.preparar(arquivo);
        const auto antes = fotografia(pasta);
        ASSERT_TRUE(antes.contains(QFileInfo(arquivo).fileName()));
        if (n == 1) {
            ASSERT_EQ(antes.size(), 1);
            ASSERT_EQ(antes.first().at(18), 2) << "o arquivo está no modo WAL";
        } else {
            ASSERT_EQ(antes.size(), 2);
            ASSERT_NE(antes.last().at(0), 0) << "o diário está quente";
        }

        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
        fx::gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = 'OUTRO NOME'"));
        const auto r = restaurar(arquivo);
        ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_EQ(fotografia(pasta), antes);
        const auto depois = copiaapoio::despejoCompleto();
        for (const char *t : {"TBTITULO", "TBCEDENTE", "TBSACADO"})
            EXPECT_EQ(depois.value(QLatin1String(t)), doBackup.value(QLatin1String(t))) << t;
        EXPECT_FALSE(fx::gCnnBackup.aberta());
    }
}

// The engine as a program without windows uses it: its own connections, no
// wait window, its own title on the boxes; the database the program has
// open is not touched.
TEST_F(Restore, SemJanelaComConexoesProprias)
{
    const QString backup = copiaapoio::criarBackup(amb);
    const QString pasta = amb.raiz() + QStringLiteral("/outra");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString novo = pasta + QStringLiteral("/fxdata.mdb");
    ASSERT_TRUE(QFile::copy(fx::teste::Ambiente::bancoConstruido(), novo));
    QFile::setPermissions(novo, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    const auto programa = copiaapoio::despejoCompleto();

    fx::Conexao destino(QStringLiteral("destino"));
    destino.abrir(novo);
    fx::Conexao origem(QStringLiteral("origem"));
    fx::restauracao::Opcoes o;
    o.origem = &origem;
    o.chaveSacado = fx::restauracao::ChaveSacado::InscricaoComoGravada;
    int eventos = 0;
    amb.roteiro().aoProcessarEventos([&] { ++eventos; });
    const auto r = fx::restauracao::restaurar(destino, backup, o);
    amb.roteiro().aoProcessarEventos({});
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    EXPECT_EQ(eventos, 0);
    EXPECT_EQ(registro.tela(QStringLiteral("FrmEspera")), nullptr);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_TRUE(destino.aberta());
    EXPECT_FALSE(destino.transacaoAberta());
    EXPECT_FALSE(origem.aberta());
    EXPECT_EQ(copiaapoio::despejoCompleto(), programa);

    // The new database holds the old data; its cleaned-up tables are empty.
    fx::Conexao leitura(QStringLiteral("leitura"));
    leitura.abrir(backup);
    for (const QString &t : kCopiadas)
        EXPECT_EQ(copiaapoio::despejo(destino, t),
                  copiaapoio::despejo(leitura, t).replaceInStrings(QStringLiteral("'|NULL|"), QStringLiteral("'|''|")))
            << t.toStdString();
    for (const QString &t : kExcluidos)
        EXPECT_EQ(copiaapoio::contar(t, destino), 0) << t.toStdString();
    leitura.fechar();

    // A refusal is told to the caller, to be shown.
    copiaapoio::alterar(backup, {QStringLiteral("DROP TABLE TBLOGIN")});
    const auto recusado = fx::restauracao::restaurar(destino, backup, o);
    EXPECT_EQ(recusado.desfecho, Desfecho::Recusado);
    EXPECT_TRUE(recusado.avisar);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    destino.fechar();
}

// A value that does not fit its column refuses the file before anything
// changes; a number written as text is taken as the number.
TEST_F(Restore, ValorQueNaoCabeNaColunaNaoMudaNada)
{
    const struct {
        const char *caso;
        const char *comando;
        const char *motivo;
    } casos[] = {
        {"palavra no valor do título", "UPDATE TBTITULO SET Valor_Titulo = 'muito' WHERE Cod_Titulo = 12",
         "A tabela TBTITULO do arquivo tem, na coluna Valor_Titulo, um valor que não é um número."},
        {"blob no nome do pagador", "UPDATE TBSACADO SET Nome_sacado = x'00ff' WHERE rowid = 3",
         "A tabela TBSACADO do arquivo tem, na coluna Nome_sacado, um valor que não é um texto."},
        {"palavra na remessa do beneficiário", "UPDATE TBCEDENTE SET num_ult_remessa = '7a'",
         "A tabela TBCEDENTE do arquivo tem, na coluna num_ult_remessa, um valor que não é um número."},
        {"palavra no prazo de expurgo", "UPDATE TBEXPURGO SET QTDE_DIAS = 'trinta'",
         "A tabela TBEXPURGO do arquivo tem, na coluna QTDE_DIAS, um valor que não é um número."},
    };
    const QString original = copiaapoio::criarBackup(amb);
    mudarTudo();
    const auto antes = copiaapoio::despejoCompleto();
    int n = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString copia = amb.raiz() + QStringLiteral("/backup/tipo%1").arg(++n);
        ASSERT_TRUE(QFile::copy(original, copia));
        copiaapoio::alterar(copia, {QString::fromUtf8(c.comando)});
        Gravador g;
        const auto r = restaurar(copia, &g);
        EXPECT_EQ(r.desfecho, Desfecho::Recusado);
        EXPECT_EQ(r.mensagem, QStringLiteral("O arquivo %1 não é um backup do banco de dados do sistema.\n\n%2")
                                  .arg(copia, QString::fromUtf8(c.motivo)));
        EXPECT_TRUE(r.avisar);
        EXPECT_EQ(g.inicios, 0);
        EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
        EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
        EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    }

    // A value written as text that reads as a number is taken as one; an
    // empty text stays as it is.
    copiaapoio::alterar(original, {QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = '12.5' WHERE Cod_Titulo = 12"),
                                   QStringLiteral("UPDATE TBTITULO SET Cod_Bloqueto = '' WHERE Cod_Titulo = 13")});
    amb.roteiro().limpar();
    ASSERT_EQ(restaurar(original).desfecho, Desfecho::Restaurado);
    EXPECT_EQ(
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT quote(Valor_Titulo) FROM TBTITULO WHERE Cod_Titulo = 12")).toString(),
        QStringLiteral("12.5"));
    EXPECT_EQ(
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT quote(Cod_Bloqueto) FROM TBTITULO WHERE Cod_Titulo = 13")).toString(),
        QStringLiteral("''"));
}

// A backup whose titles hold the same nosso número twice under different
// keys: the second cannot be copied. The user is told which row and asked,
// with no transaction open; No leaves everything as it was.
class RestoreComLinhaRecusada : public Restore {
protected:
    void SetUp() override
    {
        Restore::SetUp();
        backup = copiaapoio::criarBackup(amb);
        copiaapoio::alterar(backup, {QStringLiteral("DROP INDEX ux_tbtitulo_nosso_numero"),
                                     QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) SELECT "
                                                    "9001, Cod_cedente, Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = 5")});
        chave = fx::gCnnBanco.consultar(QStringLiteral("SELECT Cod_cedente, Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = 5"))
                    .valor(0)
                    .toString();
        mudarTudo();
    }

    QString backup;
    QString chave;
};

TEST_F(RestoreComLinhaRecusada, NaoDeixaOBancoComoEstava)
{
    const auto antes = copiaapoio::despejoCompleto();
    continuar = false;
    Gravador g;
    const auto r = restaurar(backup, &g);
    EXPECT_EQ(r.desfecho, Desfecho::Interrompido) << r.mensagem.toStdString();
    EXPECT_FALSE(r.avisar);
    EXPECT_EQ(r.tabelasIncompletas, QStringList{QStringLiteral("TBTITULO")});
    ASSERT_EQ(relatos.size(), 2);
    EXPECT_TRUE(relatos.at(0).startsWith(QStringLiteral("Erro ao incluir registro Nome_tabela: TBTITULO\n"
                                                        "Cod_Titulo = 9001, Cod_cedente = %1, Nosso_Numero = ")
                                             .arg(chave)))
        << relatos.at(0).toStdString();
    // The reason in Portuguese; the engine's own text is for the log.
    EXPECT_TRUE(relatos.at(0).endsWith(
        QStringLiteral(": O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << relatos.at(0).toStdString();
    EXPECT_FALSE(relatos.at(0).contains(QStringLiteral("UNIQUE")));
    ASSERT_EQ(textosDoMotor.size(), 1);
    EXPECT_TRUE(textosDoMotor.first().startsWith(QStringLiteral("UNIQUE constraint failed: TBTITULO.")))
        << textosDoMotor.first().toStdString();
    EXPECT_EQ(relatos.at(1), QStringLiteral("Alguns Títulos não puderam ser copiados. Deseja continuar com o restore ?"));
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
    EXPECT_EQ(g.encerramentos, 1);
    EXPECT_FALSE(fx::gCnnBackup.aberta());
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

// Through the menu the report is a critical box and the question a Yes/No
// box with Yes preselected, both asked with nothing locked.
TEST_F(RestoreComLinhaRecusada, PeloMenuMostraARecusaEPergunta)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const auto antes = copiaapoio::despejoCompleto();
    escolher(backup);
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Nao);
    p.executar(QStringLiteral("MnuRestore"));
    const auto &caixas = amb.roteiro().mostradas();
    ASSERT_GE(caixas.size(), 3) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_TRUE(caixas.at(1).texto.startsWith(QStringLiteral("Erro ao incluir registro Nome_tabela: TBTITULO\n")))
        << caixas.at(1).texto.toStdString();
    EXPECT_EQ(caixas.at(1).icone, Icone::Critico);
    EXPECT_EQ(caixas.at(1).botoes, Botoes::Ok);
    EXPECT_EQ(caixas.at(2).texto, QStringLiteral("Alguns Títulos não puderam ser copiados. Deseja continuar com o restore ?"));
    EXPECT_EQ(caixas.at(2).botoes, Botoes::SimNao);
    EXPECT_EQ(caixas.at(2).icone, Icone::Pergunta);
    EXPECT_EQ(caixas.at(2).padrao, Resposta::Sim);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
    // The report shown, the engine's text of the refused row is in the log.
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": UNIQUE constraint failed: TBTITULO.")))
        << amb.textoDoLog().toStdString();
}

TEST_F(RestoreComLinhaRecusada, SimCopiaORestoSemALinha)
{
    const qint64 titulosNoBackup = [&] {
        fx::Conexao c(QStringLiteral("leitura"));
        c.abrir(backup);
        return copiaapoio::contar(QStringLiteral("TBTITULO"), c);
    }();
    continuar = true;
    const auto r = restaurar(backup);
    EXPECT_EQ(r.desfecho, Desfecho::Restaurado);
    EXPECT_EQ(relatos.size(), 2);
    ASSERT_EQ(r.recusadas.size(), 1);
    EXPECT_EQ(r.recusadas.first().tabela, QStringLiteral("TBTITULO"));
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBTITULO")), titulosNoBackup - 1);
    EXPECT_FALSE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 9001")));
    EXPECT_TRUE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 5")));
    // The tables after it were copied.
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBMENS_FRENTE")), 2);
    EXPECT_TRUE(fx::gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBLOGIN WHERE Cod_Usuario = 'OPERADOR'")));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// A backup whose rows lack what identifies them (a damaged file, or one
// another tool wrote without the keys' constraints): each such row is
// refused and listed with its table's refused rows, as a row the database
// refuses for a rule is; none is stored under a 0 or an empty key that the
// others would share and replace, and the rows that have their key are all
// restored. A key of blanks is no key, in a code, a number or another text
// column alike. An empty payer inscription (or one of blanks, stored empty)
// is a payer of its own and is kept.
TEST_F(Restore, LinhasSemChaveSaoRecusadasEListadas)
{
    const QString backup = copiaapoio::criarBackup(amb);
    const QString ced =
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_cedente FROM TBTITULO WHERE Cod_Titulo = 5")).toString();
    const auto comCedente = [&ced](const char *texto) { return QString::fromUtf8(texto).replace(QStringLiteral("%1"), ced); };
    const struct {
        const char *tabela;
        const char *insercao; // %1: a beneficiary of the backup
        int recusadas;
        const char *primeiraLinha; // the first refused row's line in the report
    } casos[] = {
        {"TBTITULO",
         "INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (NULL, '%1', '90000001'), "
         "(NULL, '%1', '90000002'), (NULL, '%1', '90000003'), (9101, NULL, '90000004'), (9102, '%1', '   '), "
         "(9103, '%1', NULL), (9104, '  ', ''), ('   ', '%1', '90000005')",
         8,
         ", Cod_Titulo = (sem valor), Cod_cedente = %1, Nosso_Numero = 90000001: O registro não tem valor em Cod_Titulo, "
         "a coluna que o identifica."},
        {"TBTITULO_INSTRUCAO",
         "INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao) VALUES (NULL, 1), (5, NULL), (5, '  ')", 3,
         ", Cod_Titulo = (sem valor), cod_texto_instrucao = 1: O registro não tem valor em Cod_Titulo, a coluna que o "
         "identifica."},
        {"TBTITULO_MENSAGEM",
         "INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem) VALUES (NULL, 'F', 'a'), (5, '', 'b'), "
         "(5, '  ', 'SO BRANCOS')",
         3,
         ", cod_titulo = (sem valor), Local_Impressao = F: O registro não tem valor em cod_titulo, a coluna que o identifica."},
        {"TBALTERACAO_TITULO",
         "INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo) VALUES "
         "(NULL, '%1', '1', 'A'), (NULL, '%1', '2', 'B'), ('  ', '%1', '3', 'Z')",
         3, ", cod_alteracao = (sem valor): O registro não tem valor em cod_alteracao, a coluna que o identifica."},
        {"TBCAMPOS_ALTERADOS", "INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo) VALUES (NULL, NULL), (1, ' ')", 2,
         ", cod_Alteracao = (sem valor), cod_campo = (sem valor): O registro não tem valor em cod_Alteracao, cod_campo, colunas "
         "que o identificam."},
        {"TBSACADO",
         "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES (NULL, 'F', 'SEM INSCRICAO'), "
         "('', 'O', 'INSCRICAO VAZIA'), ('   ', 'J', 'INSCRICAO EM BRANCO')",
         1,
         ", Cod_inscricao_sacado = (sem valor), Tipo_inscricao_sacado = F: O registro não tem valor em Cod_inscricao_sacado, a "
         "coluna que o identifica."},
        {"TBCEDENTE", "INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (NULL, 'SEM CODIGO'), ('   ', 'SO BRANCOS')", 2,
         ", Cod_cedente = (sem valor): O registro não tem valor em Cod_cedente, a coluna que o identifica."},
        {"TBMENS_FRENTE",
         "INSERT INTO TBMENS_FRENTE (Cod_mensagem, Titulo_mensagem) VALUES (NULL, 'SEM CODIGO'), ('', 'VAZIO'), "
         "('  ', 'BRANCOS')",
         3, ", Cod_mensagem = (sem valor): O registro não tem valor em Cod_mensagem, a coluna que o identifica."},
        {"TBLOGIN", "INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (NULL, '', '', 'U'), (' ', '', '', 'U')",
         2, ", Cod_Usuario = (sem valor): O registro não tem valor em Cod_Usuario, a coluna que o identifica."},
    };
    // Each table rebuilt without its constraints, as another tool may have
    // left it, with the rows without their key added.
    QStringList comandos;
    for (const auto &c : casos) {
        const QString t = QString::fromLatin1(c.tabela);
        comandos << QStringLiteral("CREATE TABLE fx_sem_chave AS SELECT * FROM %1").arg(t)
                 << QStringLiteral("DROP TABLE %1").arg(t) << QStringLiteral("ALTER TABLE fx_sem_chave RENAME TO %1").arg(t)
                 << comCedente(c.insercao);
    }
    copiaapoio::alterar(backup, comandos);

    // What the restore must bring back: every row of the backup that has
    // its key (the built-in users are re-created as ever).
    QMap<QString, qint64> esperadas;
    for (const auto &c : casos)
        esperadas.insert(QString::fromLatin1(c.tabela), copiaapoio::contar(QString::fromLatin1(c.tabela)));
    esperadas[QStringLiteral("TBSACADO")] += 2;
    mudarTudo();

    continuar = true;
    const auto r = restaurar(backup);
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    QStringList incompletas;
    for (const auto &c : casos)
        incompletas << QString::fromLatin1(c.tabela);
    EXPECT_EQ(r.tabelasIncompletas, incompletas);
    for (const auto &c : casos) {
        const QString t = QString::fromLatin1(c.tabela);
        SCOPED_TRACE(c.tabela);
        int recusadas = 0;
        for (const fx::restauracao::LinhaRecusada &l : r.recusadas)
            if (l.tabela == t) {
                ++recusadas;
                EXPECT_TRUE(l.motor.vazio());
            }
        EXPECT_EQ(recusadas, c.recusadas);
        // The report before the question names each row by its line in the
        // file and says which value it lacks.
        const QString relato = relatos.value(int(incompletas.indexOf(t)) * 2);
        const QStringList linhas = relato.split(u'\n');
        ASSERT_EQ(linhas.size(), c.recusadas + 1) << relato.toStdString();
        EXPECT_EQ(linhas.first(), QStringLiteral("Erro ao incluir registro Nome_tabela: %1").arg(t));
        EXPECT_TRUE(linhas.at(1).endsWith(comCedente(c.primeiraLinha))) << linhas.at(1).toStdString();
        for (const QString &linha : linhas.sliced(1)) {
            EXPECT_TRUE(linha.startsWith(QStringLiteral("linha "))) << linha.toStdString();
            EXPECT_TRUE(linha.contains(QStringLiteral(": O registro não tem valor em "))) << linha.toStdString();
        }
        EXPECT_EQ(copiaapoio::contar(t), esperadas.value(t));
    }

    // Nothing stored without its key, nor under the 0 or the empty text a
    // missing one would have become.
    fx::Conexao &c = fx::gCnnBanco;
    for (const char *sql :
         {"SELECT COUNT(*) FROM TBTITULO WHERE Cod_Titulo IN (0, '') OR Cod_cedente = '' OR Nosso_Numero = '' "
          "OR Nosso_Numero LIKE '9000000_'",
          "SELECT COUNT(*) FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo IN (0, '') OR trim(cod_texto_instrucao) IN ('0', '')",
          "SELECT COUNT(*) FROM TBTITULO_MENSAGEM WHERE cod_titulo IN (0, '') OR trim(Local_Impressao) = '' OR Descr_mensagem = "
          "'SO BRANCOS'",
          "SELECT COUNT(*) FROM TBALTERACAO_TITULO WHERE cod_alteracao IN (0, '') OR situacao_titulo = 'Z'",
          "SELECT COUNT(*) FROM TBCAMPOS_ALTERADOS WHERE cod_Alteracao IN (0, '') OR trim(cod_campo) IN ('0', '')",
          "SELECT COUNT(*) FROM TBSACADO WHERE Nome_sacado = 'SEM INSCRICAO'",
          "SELECT COUNT(*) FROM TBCEDENTE WHERE Cod_cedente = '' OR Nome_cedente IN ('SEM CODIGO', 'SO BRANCOS')",
          "SELECT COUNT(*) FROM TBMENS_FRENTE WHERE Cod_mensagem IN (0, '') OR Titulo_mensagem = 'BRANCOS'",
          "SELECT COUNT(*) FROM TBLOGIN WHERE Cod_Usuario = ''"})
        EXPECT_EQ(c.valorUnico(QString::fromLatin1(sql)).toLongLong(), 0) << sql;
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE Cod_inscricao_sacado = '' AND Nome_sacado = "
                                        "'INSCRICAO VAZIA'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE Cod_inscricao_sacado = '' AND Nome_sacado = "
                                        "'INSCRICAO EM BRANCO'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBLOGIN WHERE Cod_Usuario = 'OPERADOR'")));
}

// A backup whose title pages went bad part-way (a disk that failed under
// it): the copy meets the damage in the middle of the table and ends with
// its own message, without taking the damage for refused rows to copy one
// by one; the transaction leaves the database as it was. The file's own
// check is passed by, so that the copy itself meets the damage.
TEST_F(Restore, BackupDanificadoNoMeioDaCopiaNaoVaiLinhaALinha)
{
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(
        backup, {QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 2000) "
                                "INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Nome_Sacado) "
                                "SELECT 100000 + i, (SELECT Cod_cedente FROM TBTITULO LIMIT 1), printf('%08d', 70000000 + i), "
                                "printf('%.150c', 'N') FROM n")});
    // The middle leaf pages of the title table, overwritten with garbage.
    QList<qint64> paginas;
    qint64 tamanhoPagina = 0;
    {
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(backup).constData(), &db, SQLITE_OPEN_READONLY, nullptr), SQLITE_OK);
        sqlite3_stmt *st = nullptr;
        ASSERT_EQ(sqlite3_prepare_v2(db,
                                     "SELECT pageno, (SELECT page_size FROM pragma_page_size) FROM dbstat "
                                     "WHERE name = 'TBTITULO' AND pagetype = 'leaf' ORDER BY pageno",
                                     -1, &st, nullptr),
                  SQLITE_OK);
        while (sqlite3_step(st) == SQLITE_ROW) {
            paginas << sqlite3_column_int64(st, 0);
            tamanhoPagina = sqlite3_column_int64(st, 1);
        }
        sqlite3_finalize(st);
        sqlite3_close(db);
    }
    ASSERT_GT(paginas.size(), 10);
    {
        QFile f(backup);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        for (int i = int(paginas.size() / 2); i < paginas.size() / 2 + 2; ++i) {
            f.seek((paginas.at(i) - 1) * tamanhoPagina);
            f.write(QByteArray(int(tamanhoPagina), '\xff'));
        }
    }

    fx::restauracao::EsquemaBackup esquema;
    {
        fx::Conexao origem(QStringLiteral("origem"));
        origem.abrirSomenteLeitura(backup);
        ASSERT_EQ(esquema.ler(origem, fx::gCnnBanco), QString());
    }
    mudarTudo();
    const auto antes = copiaapoio::despejoCompleto();
    {
        fx::restauracao::CopiaBackup::Anexo anexo(fx::gCnnBanco, backup);
        fx::Transacao t;
        fx::restauracao::CopiaBackup copia(fx::gCnnBanco, esquema);
        try {
            (void)copia.BprCopiaTabela(QStringLiteral("TBTITULO"));
            ADD_FAILURE() << "a tabela danificada foi copiada";
        } catch (const fx::Erro &e) {
            EXPECT_EQ(e.numero(), fx::dados::BancoDanificado);
            EXPECT_EQ(e.descricao(), QStringLiteral("O arquivo não é um banco de dados válido ou está danificado."));
        }
        EXPECT_TRUE(copia.recusadas().isEmpty());
    }
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());

    // The whole restore refuses the file, in Portuguese, and changes nothing.
    const auto r = restaurar(backup);
    EXPECT_EQ(r.desfecho, Desfecho::Recusado);
    EXPECT_TRUE(r.mensagem.contains(QStringLiteral("está danificado e não pode ser restaurado."))) << r.mensagem.toStdString();
    EXPECT_TRUE(r.recusadas.isEmpty());
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);
}

// Duplicates the backup itself holds: the later row takes the place of the
// earlier, and the copy is whole. Payers compare their inscription padded to
// 15 digits; the upgrade tool compares it as stored, so for it the second
// payer is refused.
TEST_F(Restore, DuplicadosDoBackupFicamComOUltimo)
{
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(
        backup,
        {QStringLiteral("CREATE TABLE m AS SELECT * FROM TBTITULO_MENSAGEM"), QStringLiteral("DROP TABLE TBTITULO_MENSAGEM"),
         QStringLiteral("ALTER TABLE m RENAME TO TBTITULO_MENSAGEM"),
         QStringLiteral("INSERT INTO TBTITULO_MENSAGEM VALUES (4242, 'f', 'primeira', '', 0), (4242, 'F', 'segunda', '', 0)"),
         QStringLiteral("DROP INDEX ux_tbsacado_chave"),
         QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES "
                        "('123', 'F', 'CURTO'), ('00000000123', 'f', 'PREENCHIDO')")});
    Gravador g;
    const auto r = restaurar(backup, &g);
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    EXPECT_TRUE(r.recusadas.isEmpty());
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT Descr_mensagem FROM TBTITULO_MENSAGEM WHERE cod_titulo = 4242"))
                  .toString(),
              QStringLiteral("segunda"));
    EXPECT_EQ(fx::gCnnBanco
                  .valorUnico(QStringLiteral("SELECT group_concat(Nome_sacado) FROM TBSACADO WHERE fmt15(Cod_inscricao_sacado) = "
                                             "'000000000000123'"))
                  .toString(),
              QStringLiteral("PREENCHIDO"));

    continuar = true;
    const auto u = restaurar(backup, nullptr, fx::restauracao::ChaveSacado::InscricaoComoGravada);
    ASSERT_EQ(u.desfecho, Desfecho::Restaurado);
    ASSERT_EQ(u.recusadas.size(), 1);
    EXPECT_EQ(u.recusadas.first().tabela, QStringLiteral("TBSACADO"));
    EXPECT_EQ(u.recusadas.first().chave, QStringLiteral("Cod_inscricao_sacado = 00000000123, Tipo_inscricao_sacado = f"));
    EXPECT_EQ(relatos.value(1), QStringLiteral("Alguns Dados não puderam ser copiados. Deseja continuar com o restore ?"));
    EXPECT_EQ(fx::gCnnBanco
                  .valorUnico(QStringLiteral("SELECT group_concat(Nome_sacado) FROM TBSACADO WHERE fmt15(Cod_inscricao_sacado) = "
                                             "'000000000000123'"))
                  .toString(),
              QStringLiteral("CURTO"));
}

// The rows the copy refused and then wrote on a second try were never told:
// their engine texts reach no box, and a later box of the same sentence,
// about something else, has only its own text in the log.
TEST_F(Restore, LinhaCopiadaNaSegundaTentativaNaoVaiParaOLogDeOutraCaixa)
{
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(backup, {QStringLiteral("DROP INDEX ux_tbsacado_chave"),
                                 QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) "
                                                "VALUES ('123', 'F', 'CURTO'), ('00000000123', 'f', 'PREENCHIDO')")});
    const auto r = restaurar(backup);
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    ASSERT_TRUE(r.recusadas.isEmpty());
    EXPECT_TRUE(relatos.isEmpty());
    EXPECT_TRUE(r.textosDoMotor.isEmpty());

    // Another screen's failure told with the same sentence.
    const fx::Erro outra = fx::dados::erroDoBanco(SQLITE_CONSTRAINT_CHECK, QStringLiteral("CHECK constraint failed: Valor"));
    amb.roteiro().responder(Resposta::Ok);
    fx::mostrarFalha(QStringLiteral("Erro ao incluir o Título."), outra);
    ASSERT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Erro ao incluir o Título.\n\n") + outra.descricao()});
    const QString log = amb.textoDoLog();
    EXPECT_TRUE(log.contains(QStringLiteral(": CHECK constraint failed: Valor"))) << log.toStdString();
    EXPECT_FALSE(log.contains(QStringLiteral("UNIQUE"))) << log.toStdString();
}

TEST_F(Restore, CodigosComBrancosSaoGravadosAparados)
{
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(
        backup,
        {QStringLiteral("DELETE FROM TBCEDENTE"), QStringLiteral("DELETE FROM TBTITULO"), QStringLiteral("DELETE FROM TBLOGIN"),
         QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, cod_inscricao, Guarda_ultimo_nosso_numero) VALUES "
                        "(' 0001234567801  ', 'COM BRANCOS', ' 11222333000181 ', '00000004'), "
                        "('12345678901', 'ONZE DIGITOS', '', '0')"),
         QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero, Cod_Sacado) VALUES "
                        "(1, '0001234567801 ', ' 00000004', '12 ', ' 12345678909'), (2, '12345678901', '00000001', '', '')"),
         QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado) VALUES (' 12345678909 ', 'F')"),
         QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES ('  CAIXA ', '', '', 'U')")});
    ASSERT_EQ(restaurar(backup).desfecho, Desfecho::Restaurado);
    fx::Conexao &c = fx::gCnnBanco;
    EXPECT_EQ(copiaapoio::despejo(c, QStringLiteral("TBCEDENTE")).filter(QStringLiteral("BRANCOS")),
              QStringList{QStringLiteral("'0001234567801'|'COM BRANCOS'|''|'11222333000181'|''|''|''|''|'00000004'|''|''|0")});
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = '0012345678901'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 1 AND Cod_cedente = '0001234567801' AND "
                                        "Nosso_Numero = '00000004' AND NC_Nosso_Numero = '12' AND Cod_Sacado = '12345678909'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 2 AND Cod_cedente = '0012345678901'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBSACADO WHERE Cod_inscricao_sacado = '12345678909'")));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBLOGIN WHERE Cod_Usuario = 'CAIXA'")));
}

TEST_F(Restore, NulosViramVazioOuZeroEColunasNovasTomamOPadrao)
{
    const QString backup = copiaapoio::criarBackup(amb);
    // An older layout: the request table without the remittance columns,
    // and values left without one.
    copiaapoio::alterar(
        backup, {QStringLiteral("CREATE TABLE a AS SELECT cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero, "
                                "situacao_titulo, data_situacao, ult_atualizacao, data_remessa FROM TBALTERACAO_TITULO"),
                 QStringLiteral("DROP TABLE TBALTERACAO_TITULO"), QStringLiteral("ALTER TABLE a RENAME TO TBALTERACAO_TITULO"),
                 QStringLiteral("UPDATE TBTITULO_INSTRUCAO SET prazo = NULL, Data = NULL"),
                 QStringLiteral("UPDATE TBEXPURGO SET QTDE_DIAS = NULL")});
    ASSERT_EQ(restaurar(backup).desfecho, Desfecho::Restaurado);
    fx::Conexao &c = fx::gCnnBanco;
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_INSTRUCAO WHERE prazo IS NULL OR Data IS NULL")).toInt(),
              0);
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT DISTINCT quote(prazo) || quote(Data) FROM TBTITULO_INSTRUCAO")).toString(),
              QStringLiteral("0''"));
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT quote(QTDE_DIAS) FROM TBEXPURGO")).toString(), QStringLiteral("0"));
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT quote(data_remessa) || quote(num_remessa) || quote(COD_LIMPEZA) FROM "
                                          "TBALTERACAO_TITULO WHERE cod_alteracao = 1"))
                  .toString(),
              QStringLiteral("''00"));
}

TEST_F(Restore, BackupSemPrazoDeExpurgoMantemODoBanco)
{
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(backup, {QStringLiteral("DROP TABLE TBEXPURGO"), QStringLiteral("DELETE FROM TBMENS_VERSO")});
    fx::gCnnBanco.executar(QStringLiteral("UPDATE TBEXPURGO SET QTDE_DIAS = 77"));
    Gravador g;
    ASSERT_EQ(restaurar(backup, &g).desfecho, Desfecho::Restaurado);
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT QTDE_DIAS FROM TBEXPURGO")).toInt(), 77);
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBMENS_VERSO")), 0);
    EXPECT_EQ(g.posicoes.size(), 12);
}

// The beneficiaries: written over their namesakes one by one, the greater
// last nosso número kept as a number, the older address layout folded.
TEST_F(Restore, CedentesGuardamOMaiorNossoNumero)
{
    const struct {
        const char *atual;
        const char *backup;
        const char *fica;
    } casos[] = {
        {"00000500", "00000300", "00000500"},
        {"00000300", "00000500", "00000500"},
        {"00000500", "00000500", "00000500"},
        {"", "00000007", "00000007"},
        {"00000007", "", "00000007"},
        {"0", "00000001", "00000001"},
        {"9", "00000010", "00000010"},
        {"00000010", "9", "00000010"},
        {"ABC", "00000002", "00000002"},
        {"00000002", "ABC", "00000002"},
        {"", "ABC", "ABC"},
    };
    for (const auto &c : casos)
        EXPECT_EQ(fx::restauracao::CopiaBackup::maiorNossoNumero(QString::fromLatin1(c.atual), QString::fromLatin1(c.backup)),
                  QString::fromLatin1(c.fica))
            << c.atual << " x " << c.backup;

    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(
        backup,
        {QStringLiteral("DELETE FROM TBCEDENTE"), QStringLiteral("ALTER TABLE TBCEDENTE RENAME TO velha"),
         QStringLiteral("CREATE TABLE TBCEDENTE (Cod_cedente TEXT PRIMARY KEY, Nome_cedente TEXT, ENDERECO TEXT, NUMERO TEXT, "
                        "COMPLEMENTO TEXT, BAIRRO TEXT, Guarda_ultimo_nosso_numero TEXT, num_ult_remessa INTEGER)"),
         QStringLiteral("INSERT INTO TBCEDENTE VALUES ('0001111111101', 'D''AVILA COMERCIO', '  RUA DAS FLORES  ', '1234', "
                        "'SALA 5 BLOCO B TORRE NORTE', 'CENTRO', '00000300', NULL), "
                        "('0002222222202', 'SO NO BACKUP', 'AV B', NULL, NULL, 'X', '00000009', 2)")});
    fx::gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero) "
                       "VALUES ('0001111111101', 'ANTIGO', '00000500'), ('0003333333303', 'SO NO BANCO', '1')"));
    const qint64 antes = copiaapoio::contar(QStringLiteral("TBCEDENTE"));
    ASSERT_EQ(restaurar(backup).desfecho, Desfecho::Restaurado);
    fx::Conexao &c = fx::gCnnBanco;
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBCEDENTE")), antes + 1);
    const fx::Registros a = c.consultar(QStringLiteral(
        "SELECT Nome_cedente, endereco, Guarda_ultimo_nosso_numero, num_ult_remessa FROM TBCEDENTE WHERE Cod_cedente = "
        "'0001111111101'"));
    EXPECT_EQ(a.texto(QStringLiteral("Nome_cedente")), QStringLiteral("D'AVILA COMERCIO"));
    EXPECT_EQ(a.texto(QStringLiteral("endereco")), QStringLiteral("RUA DAS FLORES 1234 SALA 5 BLOCO B TORRE"));
    EXPECT_EQ(a.texto(QStringLiteral("Guarda_ultimo_nosso_numero")), QStringLiteral("00000500"));
    EXPECT_EQ(a.valor(QStringLiteral("num_ult_remessa")).toLongLong(), 0);
    const fx::Registros b = c.consultar(
        QStringLiteral("SELECT endereco, Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = '0002222222202'"));
    EXPECT_EQ(b.texto(QStringLiteral("endereco")), QStringLiteral("AV B  "));
    EXPECT_EQ(b.texto(QStringLiteral("Guarda_ultimo_nosso_numero")), QStringLiteral("00000009"));
    EXPECT_TRUE(c.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = '0003333333303' AND Nome_cedente = "
                                        "'SO NO BANCO'")));
}

// The users: the backup's, plus the three built-in ones as the program
// ships them, whatever the backup held for them; their passwords are the
// site's. A backup without users leaves the users as they are.
TEST_F(Restore, UsuariosInternosRecriados)
{
    inicioapoio::definirSenhaInterna(QStringLiteral("SUPERV"), QStringLiteral("senha-do-site"));
    const QString backup = copiaapoio::criarBackup(amb);
    copiaapoio::alterar(backup, {QStringLiteral("DELETE FROM TBLOGIN WHERE Cod_Usuario IN ('TREINA', 'ADMIN')"),
                                 QStringLiteral("UPDATE TBLOGIN SET Senha = 'hash-do-backup', lembrete = 'x', perfil = 'U' WHERE "
                                                "Cod_Usuario = 'SUPERV'"),
                                 QStringLiteral("UPDATE TBLOGIN SET Cod_Usuario = 'superv' WHERE Cod_Usuario = 'SUPERV'"),
                                 QStringLiteral("INSERT INTO TBLOGIN VALUES ('NOVO', 'h', '', 'U')")});
    ASSERT_EQ(restaurar(backup).desfecho, Desfecho::Restaurado);
    const QStringList usuarios = copiaapoio::despejo(fx::gCnnBanco, QStringLiteral("TBLOGIN"));
    EXPECT_EQ(usuarios.filter(QStringLiteral("|''|''|'A'")),
              (QStringList{QStringLiteral("'ADMIN'|''|''|'A'"), QStringLiteral("'SUPERV'|''|''|'A'"),
                           QStringLiteral("'TREINA'|''|''|'A'")}));
    EXPECT_EQ(usuarios.size(), 6); // GERENTE, OPERADOR, NOVO and the three
    EXPECT_TRUE(fx::Usuarios::autenticar(QStringLiteral("superv"), QStringLiteral("senha-do-site")).has_value());
    EXPECT_TRUE(fx::Usuarios::autenticar(QStringLiteral("GERENTE"), QStringLiteral("senha-gerente")).has_value());

    copiaapoio::alterar(backup, {QStringLiteral("DELETE FROM TBLOGIN")});
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN VALUES ('SO_NO_BANCO', '', '', 'U')"));
    const QStringList antes = copiaapoio::despejo(fx::gCnnBanco, QStringLiteral("TBLOGIN"));
    ASSERT_EQ(restaurar(backup).desfecho, Desfecho::Restaurado);
    EXPECT_EQ(copiaapoio::despejo(fx::gCnnBanco, QStringLiteral("TBLOGIN")), antes);
}

// The main window's command: the open database is recognised by its path,
// whatever its name; a backup named like a database is accepted. The
// logged-in user's own row is the one of before the restore.
TEST_F(Restore, ComandoReconheceOBancoEmUsoPeloCaminho)
{
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    const QString atalho = amb.raiz() + QStringLiteral("/backup/atalho");
    ASSERT_TRUE(QFile::link(amb.caminhoBanco(), atalho));
    const auto antes = copiaapoio::despejoCompleto();
    escolher(atalho);
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Arquivo Improprio para Restore!"));
    EXPECT_EQ(copiaapoio::despejoCompleto(), antes);

    const QString backup = copiaapoio::criarBackup(amb, QStringLiteral("copia.MDB"));
    copiaapoio::alterar(backup, {QStringLiteral("UPDATE TBLOGIN SET perfil = 'U', lembrete = 'do backup' WHERE Cod_Usuario = "
                                                "'GERENTE'"),
                                 QStringLiteral("DELETE FROM TBTITULO")});
    amb.roteiro().limpar();
    escolher(backup);
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Restore efetuado com sucesso."));
    EXPECT_EQ(copiaapoio::contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(fx::gCnnBanco
                  .valorUnico(QStringLiteral("SELECT perfil || '/' || lembrete FROM TBLOGIN WHERE Cod_Usuario = "
                                             "'GERENTE'"))
                  .toString(),
              QStringLiteral("A/dica"));
}

// Another program reads the database while the restore compacts it, once
// the data is committed: the restore has succeeded, and the user is told
// that the database was not compacted, and why.
TEST_F(Restore, CompactacaoQueFalhaDepoisDoCommitEDitaEORestoreValeMesmoAssim)
{
    class LeituraNaCompactacao : public fx::restauracao::Acompanhamento {
    public:
        explicit LeituraNaCompactacao(fx::Conexao &leitor)
            : m_leitor(leitor)
        { }
        void etapa(const QString &legenda, double) override
        {
            if (legenda != fx::restauracao::LegendaCompactacao || leitura)
                return;
            EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
            leitura.emplace(m_leitor);
            (void)m_leitor.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO"));
        }
        std::optional<fx::TransacaoLeitura> leitura;

    private:
        fx::Conexao &m_leitor;
    };

    const auto antes = copiaapoio::despejoCompleto();
    const QString backup = copiaapoio::criarBackup(amb);
    mudarTudo();
    fx::gCnnBanco.definirTempoEspera(100);
    fx::Conexao leitor(QStringLiteral("leitor"));
    leitor.abrir(amb.caminhoBanco());
    LeituraNaCompactacao leitura(leitor);

    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprRestore(backup, &leitura));
    ASSERT_TRUE(leitura.leitura.has_value());
    leitura.leitura.reset();
    leitor.fechar();

    ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(amb.roteiro().ultima().texto,
              fx::restauracao::MensagemSemCompactar
                  + QStringLiteral("\n\nO banco de dados está bloqueado por outro usuário ou programa. Tente novamente em "
                                   "instantes."));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Nenhum);
    const auto depois = copiaapoio::despejoCompleto();
    for (const QString &t : {QStringLiteral("TBTITULO"), QStringLiteral("TBSACADO"), QStringLiteral("TBMENS_FRENTE")})
        EXPECT_EQ(depois.value(t), antes.value(t)) << t.toStdString();
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
}

} // namespace
