// The program's start as fxmain makes it (login, splash, main window), with
// what the features do once it is done: the remittance files that runs
// recorded and that never took their names take them now, the user is told
// in a box once the main window is open, and a folder that cannot be
// reached fails neither the start nor the others; a file a killed run had
// already named is told of once; a remittance undone while the folders are
// looked at is told nothing of.

#include "app/inicioprograma.h"
#include "core/dados/conexao.h"
#include "core/dados/travauso.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "remittance/arquivoremessa.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"
#include "remittance/resumo.h"
#include "remittance/telas_dados.h"
#include "remittance/telas_recuperacao.h"
#include "shell/frmlogin.h"
#include "shell/inicio.h"
#include "shell/instancia.h"
#include "shell/principal.h"
#include "shell/splash.h"
#include "shell/usobanco.h"
#include "tests/remittance/remessa_apoio.h"
#include "tests/shell/inicio_apoio.h"
#include "tests/support/falhadisco.h"
#include "tests/support/gravadas.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <thread>

#include <sys/stat.h>
#include <unistd.h>

namespace {

using fx::plataforma::Resposta;

// A step of the recovery's thread held where its hook is called, for as
// long as this lives or until soltar: as a folder that stops answering holds
// it. The look's hook runs once it has read the rows; the removal's, before
// the files taken go.
template <void (*Definir)(std::function<void()>)>
class PassoSeguro {
public:
    PassoSeguro()
    {
        Definir([this] {
            m_chegou = true;
            while (!m_solto)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        });
    }
    ~PassoSeguro()
    {
        soltar();
        Definir({});
    }
    PassoSeguro(const PassoSeguro &) = delete;
    PassoSeguro &operator=(const PassoSeguro &) = delete;

    // The thread reached the step and is held there.
    bool chegou() const { return m_chegou; }
    void soltar() { m_solto = true; }

private:
    std::atomic<bool> m_chegou{false};
    std::atomic<bool> m_solto{false};
};
using OlharSeguro = PassoSeguro<fx::remittance::definirOlharDeTeste>;
using RemocaoSegura = PassoSeguro<fx::remittance::definirRemocaoDeTeste>;

// A folder and a file whose modes forbid writing while this lives, as a
// share mounted read-only shows them; their modes given back at its end.
class ModosSemGravacao {
public:
    ModosSemGravacao(const QString &pasta, const QString &arquivo)
        : m_pasta(QFile::encodeName(pasta))
        , m_arquivo(QFile::encodeName(arquivo))
    {
        struct stat st { };
        if (::stat(m_pasta.constData(), &st) == 0)
            m_modoPasta = st.st_mode & 07777;
        if (::stat(m_arquivo.constData(), &st) == 0)
            m_modoArquivo = st.st_mode & 07777;
        EXPECT_EQ(::chmod(m_arquivo.constData(), 0444), 0);
        EXPECT_EQ(::chmod(m_pasta.constData(), 0555), 0);
    }
    ~ModosSemGravacao()
    {
        ::chmod(m_pasta.constData(), m_modoPasta);
        ::chmod(m_arquivo.constData(), m_modoArquivo);
    }
    ModosSemGravacao(const ModosSemGravacao &) = delete;
    ModosSemGravacao &operator=(const ModosSemGravacao &) = delete;

private:
    QByteArray m_pasta;
    QByteArray m_arquivo;
    mode_t m_modoPasta = 0755;
    mode_t m_modoArquivo = 0644;
};

class InicioComRemessas : public inicioapoio::Teste {
protected:
    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }
    QString em(const QString &nome) const { return pasta() + QLatin1Char('/') + nome; }

    static bool criar(const QString &caminho, const QByteArray &conteudo)
    {
        QFile f(caminho);
        return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
    }

    // The row a run of this version leaves: its file's digest (of
    // `conteudo`) and its owner, this database writing into the row's
    // folder unless another is given (an empty one: a row of an earlier
    // version, which records none). The remittance carried a request, which the undo lists.
    static void registrar(const QString &temporario, const QString &pasta, const QString &nome, qint64 numero,
                          const QByteArray &conteudo, const std::optional<fx::teste::DonoDaGravada> &dono = std::nullopt)
    {
        const fx::teste::Gravada g{.pasta = pasta,
                                   .temporario = temporario,
                                   .nome = nome,
                                   .numero = numero,
                                   .resumo = fx::remittance::resumoArquivoRemessa(conteudo)};
        if (dono)
            fx::teste::inserirGravada(g, *dono);
        else
            fx::teste::inserirGravadaDoBanco(g);
        fx::teste::pedidoEnviadoNaRemessa(numero);
    }

    // In the folder, the kept file of remittance 1, ready to be named and
    // told (its row R), and the leftover of a run that never committed (its
    // row G).
    static inline const QString NomePronta = QStringLiteral("COBR400_1_14032024170000.txt");
    static inline const QString TemporarioPronta = NomePronta + QStringLiteral(".aB3dE9.gravando");
    static inline const QString Sobra = QStringLiteral("COBR400_2_14032024171000.txt.Xy12Zw.gravando");
    void criarProntaESobra()
    {
        ASSERT_TRUE(QDir().mkpath(pasta()));
        ASSERT_TRUE(criar(em(TemporarioPronta), QByteArrayLiteral("remessa 1")));
        registrar(TemporarioPronta, pasta(), NomePronta, 1, QByteArrayLiteral("remessa 1"));
        ASSERT_TRUE(criar(em(Sobra), QByteArrayLiteral("01REMESSA")));
        fx::teste::inserirGravadaDoBanco({.pasta = pasta(),
                                          .temporario = Sobra,
                                          .nome = QStringLiteral("COBR400_2_14032024171000.txt"),
                                          .situacao = QStringLiteral("G")});
    }

    // The rows left, by their remittance numbers; an undone one's marked.
    static QStringList gravadas()
    {
        QStringList r;
        for (fx::Registros rs = fx::gCnnBanco.consultar(
                 QStringLiteral("SELECT num_remessa || CASE Situacao WHEN 'D' THEN ' desfeita' ELSE '' END AS linha"
                                " FROM TBREMESSA_GRAVADA ORDER BY num_remessa"));
             !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("linha"));
        return r;
    }

    // Logs in and runs the splash to its end, as the event loop would.
    static void iniciar(fx::Inicio &inicio)
    {
        inicio.comecar();
        ASSERT_NE(inicio.login(), nullptr);
        inicio.login()->txtUsuario->setText(QStringLiteral("JOAO"));
        inicio.login()->txtSenha->setText(QStringLiteral("certa"));
        inicio.login()->cmdOk_Click();
        ASSERT_NE(inicio.splash(), nullptr);
        for (int i = 0; i < 1000 && inicio.splash()->Timer1->isActive(); ++i)
            inicio.splash()->Timer1_Timer();
    }

    // Starts the program as iniciar does and waits for the one box the
    // recovery shows once the main window is open, answered with OK.
    void iniciarAteOAviso(fx::Inicio &inicio)
    {
        amb.roteiro().responder(Resposta::Ok);
        fx::prepararInicio(inicio);
        iniciar(inicio);
        ASSERT_NE(inicio.principal(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    }

    // Files of remittances 1 and 2 of 14/03/2024 whole under their
    // temporary names, as runs killed after their commit left them.
    void deixarArquivosRegistrados(const QString &nome1, const QString &nome2)
    {
        ASSERT_TRUE(QDir().mkpath(pasta()));
        for (const auto &[nome, numero] : {std::pair{nome1, 1}, std::pair{nome2, 2}}) {
            const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
            const QByteArray conteudo = QStringLiteral("remessa %1").arg(numero).toLatin1();
            ASSERT_TRUE(criar(em(temporario), conteudo));
            registrar(temporario, pasta(), nome, numero, conteudo);
        }
    }

    // The next start, once what kept the take from recording was mended,
    // tells each of the two files ready, once, and their rows go.
    void oProximoInicioContaOsDois(const QString &nome1, const QString &nome2)
    {
        amb.roteiro().limpar();
        fx::Inicio outro(registro, {});
        ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(outro));
        EXPECT_EQ(amb.roteiro().ultima().texto,
                  QStringLiteral("A remessa 1 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                                 " Lorvex para transmiti-lo.\r\n\r\nA remessa 2 de 14/03/2024 foi registrada e seu arquivo"
                                 " está pronto com o nome '%2'. Acesse o Lorvex para transmiti-lo.")
                      .arg(em(nome1), em(nome2)));
        EXPECT_EQ(gravadas(), QStringList());
    }
};

TEST_F(InicioComRemessas, ArquivosRegistradosRecebemSeuNomeEOUsuarioSabeOQueFicou)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    // Remittance 1: left under its temporary name, its name free.
    const QString livre = QStringLiteral("COBR400_1_14032024170000.txt.aB3dE9.gravando");
    ASSERT_TRUE(criar(em(livre), QByteArrayLiteral("remessa 1")));
    registrar(livre, pasta(), QStringLiteral("COBR400_1_14032024170000.txt"), 1, QByteArrayLiteral("remessa 1"));
    // Remittance 2: another file has its name.
    const QString ocupado = QStringLiteral("COBR400_2_14032024171000.txt.Xy12Zw.gravando");
    ASSERT_TRUE(criar(em(ocupado), QByteArrayLiteral("remessa 2")));
    ASSERT_TRUE(criar(em(QStringLiteral("COBR400_2_14032024171000.txt")), QByteArrayLiteral("outro")));
    registrar(ocupado, pasta(), QStringLiteral("COBR400_2_14032024171000.txt"), 2, QByteArrayLiteral("remessa 2"));
    // Remittance 3: written into a network folder that is not there now.
    const QString rede = amb.raiz() + QStringLiteral("/rede/remessas");
    ASSERT_TRUE(QDir().mkpath(rede));
    registrar(QStringLiteral("r3.txt.Q1w2E3.gravando"), rede, QStringLiteral("r3.txt"), 3, QByteArrayLiteral("remessa 3"));
    ASSERT_TRUE(QDir(amb.raiz() + QStringLiteral("/rede")).removeRecursively());

    amb.roteiro().responder(Resposta::Ok);
    fx::Inicio inicio(registro, {});
    fx::prepararInicio(inicio);
    QSignalSpy encerrar(&inicio, &fx::Inicio::encerrar);
    iniciar(inicio);
    ASSERT_NE(inicio.principal(), nullptr);
    EXPECT_TRUE(inicio.principal()->isVisible());
    EXPECT_EQ(encerrar.count(), 0);

    // The folders are looked at apart from the start; the box comes after.
    ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Exclamacao);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                             " nome: '%2'. Acesse o Lorvex para transmiti-lo.\r\n\r\n"
                             "O arquivo da remessa 2 de 14/03/2024 ficou em '%3', porque já existe outro arquivo com o nome"
                             " '%4'. Dê a ele um nome livre para transmiti-lo, ou desfaça a remessa e gere-a novamente.")
                  .arg(em(livre), em(QStringLiteral("COBR400_1_14032024170000.txt")), em(ocupado),
                       em(QStringLiteral("COBR400_2_14032024171000.txt"))));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());

    QFile nomeado(em(QStringLiteral("COBR400_1_14032024170000.txt")));
    ASSERT_TRUE(nomeado.open(QIODevice::ReadOnly));
    EXPECT_EQ(nomeado.readAll(), QByteArrayLiteral("remessa 1"));
    EXPECT_EQ(
        QDir(pasta()).entryList(QDir::Files, QDir::Name),
        (QStringList{QStringLiteral("COBR400_1_14032024170000.txt"), QStringLiteral("COBR400_2_14032024171000.txt"), ocupado}));
    // What still waits for its name keeps its row; the folder that cannot be
    // reached says nothing of its file, which waits there for it.
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("2"), QStringLiteral("3")}));
}

// A run killed once its file had its name, before it dropped its row and
// told its user, leaves the file under the chosen name and the row: the start
// tells the user once that the remittance was recorded and its file is
// ready, and the row goes.
TEST_F(InicioComRemessas, ArquivoJaNomeadoDeUmaExecucaoInterrompidaEContadoUmaVez)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    ASSERT_TRUE(criar(em(nome), QByteArrayLiteral("remessa 1")));
    registrar(nome + QStringLiteral(".aB3dE9.gravando"), pasta(), nome, 1, QByteArrayLiteral("remessa 1"));

    fx::Inicio inicio(registro, {});
    ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(inicio));
    EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Exclamacao);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("A remessa 1 de 14/03/2024 foi registrada e seu arquivo está pronto com"
                             " o nome '%1'. Acesse o Lorvex para transmiti-lo.")
                  .arg(em(nome)));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    // Told once: its row is gone, so no later start tells it again.
    EXPECT_EQ(gravadas(), QStringList());
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{nome});
}

// The files of recorded remittances that are no longer where their runs left
// them: one gone, one whose chosen name holds another file (the user renamed
// the kept file by hand while another remittance took the name), one under
// its chosen name that is its own. The start tells each, and "pronto" only of
// the one that is its remittance's file, which is told once; the others are
// told as not in this folder, their rows kept.
TEST_F(InicioComRemessas, ArquivoQueSumiuOuCujoNomeTemOutroArquivoEContadoComoForaDaPasta)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    QStringList nomes;
    for (const qint64 numero : {1, 2, 3}) {
        nomes << QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        registrar(nomes.last() + QStringLiteral(".aB3dE%1.gravando").arg(numero), pasta(), nomes.last(), numero,
                  QByteArrayLiteral("remessa ") + QByteArray::number(numero));
    }
    ASSERT_TRUE(criar(em(nomes.at(1)), QByteArrayLiteral("outra remessa")));
    ASSERT_TRUE(criar(em(QStringLiteral("renomeado.txt")), QByteArrayLiteral("remessa 2")));
    ASSERT_TRUE(criar(em(nomes.at(2)), QByteArrayLiteral("remessa 3")));

    fx::Inicio inicio(registro, {});
    ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(inicio));
    const auto temporario = [&](int i) { return em(nomes.at(i) + QStringLiteral(".aB3dE%1.gravando").arg(i + 1)); };
    const QString talvezEmOutro = QStringLiteral(
        " Se outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e"
        " receberá seu nome quando o programa iniciar naquele computador. Se ele não"
        " estiver em nenhum computador, e você não o moveu nem o transmitiu, desfaça a"
        " remessa e gere-a novamente.");
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("O arquivo da remessa 1 de 14/03/2024 não está nesta pasta: nem em '%1' nem em '%2'.")
                      .arg(temporario(0), em(nomes.at(0)))
                  + talvezEmOutro + QStringLiteral("\r\n\r\n")
                  + QStringLiteral("O arquivo da remessa 2 de 14/03/2024 não está nesta pasta em '%1', e o arquivo '%2' não é o"
                                   " dela.")
                        .arg(temporario(1), em(nomes.at(1)))
                  + talvezEmOutro + QStringLiteral("\r\n\r\n")
                  + QStringLiteral("A remessa 3 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                                   " Lorvex para transmiti-lo.")
                        .arg(em(nomes.at(2))));
    // The file ready is told once, its row gone; those not seen here keep
    // their rows, the files as they were.
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name),
              (QStringList{nomes.at(1), nomes.at(2), QStringLiteral("renomeado.txt")}));
}

// Workstations that share the database each have their own remittance
// folder at the same path. A file that is not seen here is judged gone only
// in the folder its run wrote into: the row another workstation's run left,
// whose file is in that workstation's folder and not in this one, is neither
// told of here nor dropped; an earlier version's row, which records no
// folder, is named where its file is here whole, and otherwise left alone
// too, never told gone.
TEST_F(InicioComRemessas, ArquivoDeOutraEstacaoNaoEContadoNemEsquecido)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    // A row of another workstation's folder, at the same path there.
    fx::teste::DonoDaGravada outra = fx::teste::donoDoBanco(pasta());
    outra.idPasta = QStringLiteral("0123456789abcdef0123456789abcdef");
    ASSERT_NE(outra.idPasta, fx::teste::donoDoBanco(pasta()).idPasta);
    // Remittance 1, of this workstation, and 3, of an earlier version, under
    // their temporary names here; 2, of another workstation, and 4, of an
    // earlier version, nowhere here.
    const std::optional<fx::teste::DonoDaGravada> donos[] = {std::nullopt, outra, fx::teste::DonoDaGravada{},
                                                             fx::teste::DonoDaGravada{}};
    QStringList nomes, temporarios;
    for (const qint64 numero : {1, 2, 3, 4}) {
        nomes << QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        temporarios << nomes.last() + QStringLiteral(".aB3dE%1.gravando").arg(numero);
        const QByteArray conteudo = QByteArrayLiteral("remessa ") + QByteArray::number(numero);
        if (numero == 1 || numero == 3) {
            ASSERT_TRUE(criar(em(temporarios.last()), conteudo));
        }
        registrar(temporarios.last(), pasta(), nomes.last(), numero, conteudo, donos[numero - 1]);
    }

    fx::Inicio inicio(registro, {});
    ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(inicio));
    const QString nomeado = QStringLiteral("O arquivo da remessa %1 de 14/03/2024, que tinha ficado com o nome provisório '%2',"
                                           " recebeu seu nome: '%3'. Acesse o Lorvex para transmiti-lo.");
    EXPECT_EQ(amb.roteiro().ultima().texto, nomeado.arg(1).arg(em(temporarios.at(0)), em(nomes.at(0)))
                                                + QStringLiteral("\r\n\r\n")
                                                + nomeado.arg(3).arg(em(temporarios.at(2)), em(nomes.at(2))));
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("2"), QStringLiteral("4")}));
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name), (QStringList{nomes.at(0), nomes.at(2)}));
}

// The folders are looked at apart, for as long as they take; meanwhile the
// user may undo a remittance whose file waited for its name. Such a file is
// no longer one to transmit: the box tells only of the remittances that still
// stand, and never to transmit an undone one's file.
TEST_F(InicioComRemessas, RemessaDesfeitaEnquantoAsPastasSaoVistasNaoEContada)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    // Remittances 1 and 2 are undone before the outcome is back: 1 with its
    // name free, 2 with its name taken; 3, its name taken too, stands.
    QStringList temporarios;
    for (const qint64 numero : {1, 2, 3}) {
        const QString nome = QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        temporarios << nome + QStringLiteral(".aB3dE%1.gravando").arg(numero);
        ASSERT_TRUE(criar(em(temporarios.last()), QByteArrayLiteral("remessa ") + QByteArray::number(numero)));
        if (numero != 1) {
            ASSERT_TRUE(criar(em(nome), QByteArrayLiteral("outro")));
        }
        registrar(temporarios.last(), pasta(), nome, numero, QByteArrayLiteral("remessa ") + QByteArray::number(numero));
    }

    // The look holds once it has read the rows, until the undo is done.
    OlharSeguro olhar;
    fx::Inicio inicio(registro, {});
    fx::prepararInicio(inicio);
    iniciar(inicio);
    ASSERT_NE(inicio.principal(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));
    for (const qint64 numero : {1, 2}) {
        const fx::remittance::ChaveRemessa chave{QStringLiteral("0001123456730"), QStringLiteral("14/03/2024"), numero};
        fx::remittance::desfazerRemessa(fx::gCnnBanco, chave, fx::remittance::itensDaRemessa(fx::gCnnBanco, chave));
    }
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1 desfeita"), QStringLiteral("2 desfeita"), QStringLiteral("3")}));
    olhar.soltar();

    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("O arquivo da remessa 3 de 14/03/2024 ficou em '%1', porque já existe outro arquivo com o nome"
                             " '%2'. Dê a ele um nome livre para transmiti-lo, ou desfaça a remessa e gere-a novamente.")
                  .arg(em(temporarios.at(2)), em(QStringLiteral("COBR400_3_14032024170000.txt"))));
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1 desfeita"), QStringLiteral("2 desfeita"), QStringLiteral("3")}));
}

// Recorded files changed under their temporary names since their runs wrote
// them: in the middle, in the trailer, cut, swapped for another remittance of
// the same size, or replaced by a hard link to a file outside the folder
// holding the very bytes the run wrote. The start names none of them and
// tells none ready: each stays under its temporary name, with its row, and
// the user is told to undo its remittance.
TEST_F(InicioComRemessas, ArquivoAlteradoComONomeProvisorioNaoRecebeONome)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    // Five records of 400 columns, each ended by CR LF.
    const auto remessa = [](char letra) {
        QByteArray r;
        for (int i = 1; i <= 5; ++i)
            r += QByteArray(394, letra) + QByteArray::number(i).rightJustified(6, '0') + "\r\n";
        return r;
    };
    const QByteArray gravado = remessa('A');
    const QString fora = amb.raiz() + QStringLiteral("/fora.txt");
    const struct {
        const char *caso;
        std::function<bool(const QString &temporario)> plantar;
    } casos[] = {
        {"alterado no meio", [&](const QString &t) { return criar(t, QByteArray(gravado).replace(1000, 1, "B")); }},
        {"alterado no trailer",
         [&](const QString &t) { return criar(t, QByteArray(gravado).replace(gravado.size() - 3, 1, "9")); }},
        {"cortado", [&](const QString &t) { return criar(t, gravado.left(gravado.size() - 402)); }},
        {"trocado por outra remessa do mesmo tamanho", [&](const QString &t) { return criar(t, remessa('B')); }},
        {"um link para um arquivo de fora",
         [&](const QString &t) {
             return criar(fora, gravado) && ::link(QFile::encodeName(fora).constData(), QFile::encodeName(t).constData()) == 0;
         }},
    };
    QStringList temporarios, nomes, esperado;
    qint64 numero = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        ++numero;
        nomes << QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        temporarios << nomes.last() + QStringLiteral(".aB3dE%1.gravando").arg(numero);
        ASSERT_TRUE(caso.plantar(em(temporarios.last())));
        registrar(temporarios.last(), pasta(), nomes.last(), numero, gravado);
        esperado << QStringLiteral("O arquivo '%1', da remessa %2 de 14/03/2024, não é mais o que a remessa gravou: ele foi"
                                   " alterado ou trocado por outro, e por isso não recebeu o nome '%3'. Não o transmita:"
                                   " desfaça a remessa e gere-a novamente.")
                        .arg(em(temporarios.last()))
                        .arg(numero)
                        .arg(em(nomes.last()));
    }
    QStringList conteudos;
    for (const QString &t : temporarios) {
        QFile f(em(t));
        conteudos << (f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString());
    }

    fx::Inicio inicio(registro, {});
    ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(inicio));
    EXPECT_EQ(amb.roteiro().ultima().texto, esperado.join(QStringLiteral("\r\n\r\n")));
    // Nothing named, nothing removed, every row kept.
    QStringList ficaram = temporarios;
    ficaram.sort();
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name), ficaram);
    for (qsizetype i = 0; i < temporarios.size(); ++i) {
        QFile f(em(temporarios.at(i)));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly) && QString::fromLatin1(f.readAll()) == conteudos.at(i))
            << temporarios.at(i).toStdString();
    }
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                       QStringLiteral("5")}));
}

// The database moved here from another path, where its rows say it was: at
// that old path now a FIFO, a folder, a text file, a database whose own text
// is read by a query that never ends, or nothing at all (a mount of a
// retired server). The start never looks there: it returns at once, and each
// kept file, seen whole in its folder, takes its name, the user told where
// the remittance's database was (a copy would leave the file to that one).
TEST_F(InicioComRemessas, BancoMovidoCujoCaminhoAntigoNaoRespondeNaoSeguraOInicio)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString antigos = amb.raiz() + QStringLiteral("/antigos");
    ASSERT_TRUE(QDir().mkpath(antigos));
    const QString fifo = antigos + QStringLiteral("/fifo.mdb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pastaAntiga = antigos + QStringLiteral("/pasta.mdb");
    ASSERT_TRUE(QDir().mkpath(pastaAntiga));
    const QString texto = antigos + QStringLiteral("/texto.mdb");
    ASSERT_TRUE(criar(texto, QByteArrayLiteral("não é um banco")));
    const QString semFim = antigos + QStringLiteral("/sem_fim.mdb");
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), semFim));
    {
        fx::Conexao c(QStringLiteral("semfim"));
        c.abrir(semFim);
        c.executar(QStringLiteral("DROP TABLE TBREMESSA_MARCA"));
        c.executar(QStringLiteral("CREATE VIEW TBREMESSA_MARCA AS WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n)"
                                  " SELECT 1 AS Chave, 'x' AS Marca FROM n WHERE x < 0"));
        c.fechar();
    }
    const QString semServidor = amb.raiz() + QStringLiteral("/servidor_aposentado/data/fxdata.mdb");
    const fx::teste::DonoDaGravada daqui = fx::teste::donoDoBanco(pasta());
    QStringList esperado;
    qint64 numero = 0;
    for (const QString &antigo : {fifo, pastaAntiga, texto, semFim, semServidor}) {
        ++numero;
        const QString nome = QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        const QString temporario = nome + QStringLiteral(".aB3dE%1.gravando").arg(numero);
        const QByteArray conteudo = QByteArrayLiteral("remessa ") + QByteArray::number(numero);
        ASSERT_TRUE(criar(em(temporario), conteudo));
        registrar(temporario, pasta(), nome, numero, conteudo, fx::teste::DonoDaGravada{daqui.idPasta, daqui.textoBanco, antigo});
        esperado << QStringLiteral("Este aviso é de um arquivo gravado com o banco de dados em '%1'. O arquivo da remessa %2"
                                   " de 14/03/2024, que tinha ficado com o nome provisório '%3', recebeu seu nome: '%4'. Se"
                                   " este banco de dados foi movido de lá, acesse o Lorvex para transmiti-lo. Se foi copiado de"
                                   " lá, e aquele ainda está em uso, o arquivo é daquele: não o transmita nem o apague daqui.")
                        .arg(antigo)
                        .arg(numero)
                        .arg(em(temporario), em(nome));
    }

    fx::Inicio inicio(registro, {});
    ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(inicio));
    EXPECT_EQ(amb.roteiro().ultima().texto, esperado.join(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(gravadas(), QStringList());
}

// Rows by the thousand: twenty thousand naming one kept file through as
// many spellings of its folder, and twenty thousand of folders no computer
// here has. The rows are read and judged on the recovery's own thread: the
// main window works meanwhile. The box tells the kept file once, in one
// sentence of a bounded length, with how many other rows record it; its
// rows go as it takes its name, and those of the other folders stay,
// untold.
TEST_F(InicioComRemessas, MilharesDeRegistrosNaoSeguramOInicioNemEnchemACaixa)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
    const QByteArray conteudo = QByteArrayLiteral("remessa 1");
    ASSERT_TRUE(criar(em(temporario), conteudo));
    registrar(temporario, pasta(), nome, 1, conteudo);
    constexpr int Grafias = 20000;
    {
        const fx::teste::DonoDaGravada desta = fx::teste::donoDoBanco(pasta());
        fx::Transacao t(fx::gCnnBanco);
        for (int i = 1; i < Grafias; ++i) {
            // The same folder: "/./" and "//" as many times as it takes.
            const QString grafia = pasta() + QStringLiteral("/.").repeated(i % 200) + QStringLiteral("/").repeated(i / 200 + 1);
            fx::teste::inserirGravada({.pasta = grafia,
                                       .temporario = temporario,
                                       .nome = nome,
                                       .numero = 1,
                                       .resumo = fx::remittance::resumoArquivoRemessa(conteudo)},
                                      desta);
            fx::teste::inserirGravada(
                {.pasta = QStringLiteral("/nenhum/computador/tem/%1").arg(i), .temporario = temporario, .nome = nome, .numero = 2},
                desta);
        }
        t.confirmar();
    }

    // The look holds once it has read the rows: meanwhile the main window
    // is up and its events run.
    OlharSeguro olhar;
    amb.roteiro().responder(Resposta::Ok);
    fx::Inicio inicio(registro, {});
    fx::prepararInicio(inicio);
    iniciar(inicio);
    ASSERT_NE(inicio.principal(), nullptr);
    EXPECT_TRUE(inicio.principal()->isVisible());
    bool eventos = false;
    QTimer::singleShot(0, inicio.principal(), [&eventos] { eventos = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return eventos && olhar.chegou(); }, 30000));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    olhar.soltar();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 60000));

    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    const QString texto = amb.roteiro().ultima().texto;
    EXPECT_EQ(texto,
              QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                             " nome: '%2'. Acesse o Lorvex para transmiti-lo. Outros %3 registros de arquivo de remessa no banco"
                             " de dados apontam este mesmo arquivo (remessa 1 de 14/03/2024, remessa 1 de 14/03/2024, remessa 1"
                             " de 14/03/2024, e mais %4): enquanto houver mais de um, ele não é apagado.")
                  .arg(em(temporario), em(nome))
                  .arg(Grafias - 1)
                  .arg(Grafias - 4));
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{nome});
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE num_remessa = 1")),
              QVariant(qint64(0)));
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE num_remessa = 2")),
              QVariant(qint64(Grafias - 1)));
}

// Another program writes into the database for a while (a long import, a
// restore, a large run on a slow share) as the start takes its rows: the
// take waits no more than a moment, the window's events run, nothing is told
// of what the take did not do, and it is taken again later. Once taken, the
// leftover of a run that never committed goes before the box, which then
// tells the file named, once.
TEST_F(InicioComRemessas, UmaEscritaDeOutroProgramaNaoSeguraAJanelaNemFazContarOQueNaoFoiFeito)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_NO_FATAL_FAILURE(criarProntaESobra());

    OlharSeguro olhar;
    amb.roteiro().responder(Resposta::Ok);
    bool sobraNaCaixa = true;
    amb.roteiro().aoMostrar([&](const fx::plataforma::Caixa &) { sobraNaCaixa = QFileInfo::exists(em(Sobra)); });
    fx::Inicio inicio(registro, {});
    fx::prepararInicio(inicio);
    iniciar(inicio);
    ASSERT_NE(inicio.principal(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));

    // The other program's write, held while the look goes on and the take
    // tries; the longest the window's events wait meanwhile.
    auto outra = std::make_unique<fx::Conexao>(QStringLiteral("outra"));
    outra->abrir(amb.caminhoBanco());
    auto escrita = std::make_unique<fx::Transacao>(*outra);
    QElapsedTimer relogio;
    qint64 ultimo = 0;
    qint64 maiorEspera = 0;
    QTimer pulso;
    pulso.setInterval(10);
    QObject::connect(&pulso, &QTimer::timeout, [&] {
        const qint64 agora = relogio.elapsed();
        maiorEspera = std::max(maiorEspera, agora - ultimo);
        ultimo = agora;
    });
    relogio.start();
    pulso.start();
    olhar.soltar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QFileInfo::exists(em(NomePronta)); }, 30000));
    QTest::qWait(3000);
    pulso.stop();
    EXPECT_LT(maiorEspera, 2500);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("0"), QStringLiteral("1")}));
    EXPECT_TRUE(QFileInfo::exists(em(Sobra)));

    escrita.reset();
    outra.reset();
    ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                             " nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                  .arg(em(TemporarioPronta), em(NomePronta)));
    EXPECT_FALSE(sobraNaCaixa);
    EXPECT_EQ(gravadas(), QStringList());
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{NomePronta});
}

// A kept file in a folder that stops answering while the recovery looks at
// it: the window closes at once, and the program's lock and the database's
// lock of use go with it, while the look still hangs; no box comes after.
TEST_F(InicioComRemessas, PastaQueNaoRespondeNaoSeguraOFimDoPrograma)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString temporario = QStringLiteral("COBR400_1_14032024170000.txt.aB3dE9.gravando");
    ASSERT_TRUE(criar(em(temporario), QByteArrayLiteral("remessa 1")));
    registrar(temporario, pasta(), QStringLiteral("COBR400_1_14032024170000.txt"), 1, QByteArrayLiteral("remessa 1"));
    OlharSeguro olhar;
    fx::Inicio inicio(registro, {});
    fx::prepararInicio(inicio);
    QSignalSpy encerrar(&inicio, &fx::Inicio::encerrar);
    iniciar(inicio);
    ASSERT_NE(inicio.principal(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));
    EXPECT_TRUE(fx::remittance::recuperacaoEmCurso());

    amb.roteiro().responder(Resposta::Sim);
    EXPECT_TRUE(inicio.principal()->close());
    EXPECT_EQ(encerrar.count(), 1);
    EXPECT_TRUE(fx::remittance::recuperacaoEmCurso());
    // Another copy of the program may start, and an upgrade have the
    // database, while the look still hangs.
    fx::InstanciaUnica outraCopia(amb.pastaPrograma());
    EXPECT_EQ(outraCopia.tentarAdquirir(), fx::InstanciaUnica::Resultado::Adquirida);
    outraCopia.liberar();
    fx::TravaUso atualizacao(amb.caminhoBanco());
    EXPECT_EQ(atualizacao.obter(fx::TravaUso::Modo::Exclusivo), fx::TravaUso::Resultado::Obtida);
    atualizacao.liberar();

    const int caixas = amb.roteiro().mostradas().size();
    olhar.soltar();
    ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
    QTest::qWait(50);
    EXPECT_EQ(amb.roteiro().mostradas().size(), caixas);
}

// The program ends while the start removes a leftover (a folder that stops
// answering, a power cut): the kept file it named, and had not yet told
// ready, is left to the next start, which tells it, once.
TEST_F(InicioComRemessas, OFimDoProgramaDuranteUmaRemocaoDeixaOArquivoProntoParaOProximoInicio)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_NO_FATAL_FAILURE(criarProntaESobra());
    {
        RemocaoSegura remocao;
        fx::Inicio inicio(registro, {});
        fx::prepararInicio(inicio);
        iniciar(inicio);
        ASSERT_NE(inicio.principal(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return remocao.chegou(); }, 30000));
        EXPECT_TRUE(QFileInfo::exists(em(NomePronta)));
        amb.roteiro().responder(Resposta::Sim);
        EXPECT_TRUE(inicio.principal()->close());
        remocao.soltar();
        ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
        QTest::qWait(50);
    }
    // Nothing was told ready by the program that ended.
    const int caixas = amb.roteiro().mostradas().size();
    for (int i = 0; i < caixas; ++i)
        EXPECT_FALSE(amb.roteiro().mostradas().at(i).texto.contains(QStringLiteral("Lorvex")));

    fx::Inicio outro(registro, {});
    amb.roteiro().responder(Resposta::Ok);
    fx::prepararInicio(outro);
    iniciar(outro);
    ASSERT_NE(outro.principal(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return amb.roteiro().mostradas().size() > caixas; }, 30000));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("A remessa 1 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                             " Lorvex para transmiti-lo.")
                  .arg(em(NomePronta)));
    EXPECT_EQ(gravadas(), QStringList());
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files), QStringList{NomePronta});
}

// A take the database refuses for another reason than another program's
// write (here, a connection that may not write) is not tried again while
// the program runs: the user is told first what to do with the file that
// waits, then that it could not be recorded and why, the rows stay, and the next start
// takes them and tells the file, once.
TEST_F(InicioComRemessas, UmaTomadaRecusadaSemOutroProgramaFicaParaOProximoInicio)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
    ASSERT_TRUE(criar(em(temporario), QByteArrayLiteral("remessa 1")));
    registrar(temporario, pasta(), nome, 1, QByteArrayLiteral("remessa 1"));
    {
        OlharSeguro olhar;
        fx::Inicio inicio(registro, {});
        fx::prepararInicio(inicio);
        iniciar(inicio);
        ASSERT_NE(inicio.principal(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));
        fx::gCnnBanco.executar(QStringLiteral("PRAGMA query_only = 1"));
        amb.roteiro().responder(Resposta::Ok);
        olhar.soltar();
        ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
        // Longer than the while after which a take another program kept
        // from the database is tried again.
        QTest::qWait(2500);
        fx::gCnnBanco.executar(QStringLiteral("PRAGMA query_only = 0"));
        QTest::qWait(2500);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(
            QStringLiteral("Não transmita ainda o arquivo de remessa '%1': permita a gravação no banco de dados e na sua"
                           " pasta, ou peça isso a quem cuida da rede, e inicie o programa de novo, que vai conferi-lo e dizer"
                           " se ele pode ser transmitido. O banco de dados não pôde registrar o que foi feito com ele: ")
                .arg(em(nome))))
            << amb.roteiro().ultima().texto.toStdString();
        EXPECT_EQ(gravadas(), QStringList{QStringLiteral("1")});
        amb.roteiro().responder(Resposta::Sim);
        EXPECT_TRUE(inicio.principal()->close());
    }
    const int caixas = amb.roteiro().mostradas().size();
    fx::Inicio outro(registro, {});
    amb.roteiro().responder(Resposta::Ok);
    fx::prepararInicio(outro);
    iniciar(outro);
    ASSERT_NE(outro.principal(), nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return amb.roteiro().mostradas().size() > caixas; }, 30000));
    EXPECT_EQ(amb.roteiro().ultima().texto,
              QStringLiteral("A remessa 1 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                             " Lorvex para transmiti-lo.")
                  .arg(em(nome)));
    EXPECT_EQ(gravadas(), QStringList());
}

// A start whose take meets a full disk, the database's or its journal's,
// tells first what to do with the files that wait, then that they could
// not be recorded and why. Their rows stay: once there is room, the next
// start tells each file once.
TEST_F(InicioComRemessas, UmaTomadaNoDiscoCheioDizQuaisArquivosEsperamEOQueFazer)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    const QString nome1 = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString nome2 = QStringLiteral("COBR400_2_14032024171000.txt");
    ASSERT_NO_FATAL_FAILURE(deixarArquivosRegistrados(nome1, nome2));
    for (const char *sufixo : {"", "-journal"}) {
        SCOPED_TRACE(sufixo);
        {
            OlharSeguro olhar;
            fx::Inicio inicio(registro, {});
            fx::prepararInicio(inicio);
            iniciar(inicio);
            ASSERT_NE(inicio.principal(), nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));
            fx::teste::FalhaDeDisco cheio(amb.caminhoBanco() + QLatin1String(sufixo),
                                          fx::teste::FalhaDeDisco::Operacao::DiscoCheio, 1);
            fx::gCnnBanco.abrir();
            amb.roteiro().limpar();
            amb.roteiro().responder(Resposta::Ok);
            olhar.soltar();
            ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
            EXPECT_TRUE(cheio.falhou());
            ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
            EXPECT_EQ(amb.roteiro().ultima().texto,
                      QStringLiteral("Não transmita ainda os arquivos de remessa '%1' e '%2': libere espaço no disco do banco"
                                     " de dados, ou peça isso a quem cuida da rede, e inicie o programa de novo, que vai"
                                     " conferi-los e dizer se eles podem ser transmitidos. O banco de dados não pôde registrar o"
                                     " que foi feito com eles: não há espaço livre no disco para gravar o banco de dados.")
                          .arg(em(nome1), em(nome2)));
            EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
            cheio.consertar();
            fx::gCnnBanco.abrir();
            EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
            ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
            amb.roteiro().responder(Resposta::Sim);
            EXPECT_TRUE(inicio.principal()->close());
        }
    }
    oProximoInicioContaOsDois(nome1, nome2);
}

// The database's folder takes no writes for a while as the start takes its
// rows: a folder whose modes forbid writing, a share mounted read-only, a
// disk that cannot hold the journal. No journal can be made beside the
// database, so each row's take fails on its own and the transaction stays:
// the start says first what to do with the files that wait (not transmit
// them yet, let the folder be written or ask who looks after the network,
// start again), then that they could not be recorded and the real cause;
// every row stays. Once the
// folder takes writes again, the next start tells each file once. Modes
// bind no superuser: for one, the system's refusal of the journal is made
// where the engine opens its files.
TEST_F(InicioComRemessas, UmaPastaDoBancoSemGravacaoDizQuaisArquivosEsperamEOQueFazer)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    const QString nome1 = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString nome2 = QStringLiteral("COBR400_2_14032024171000.txt");
    ASSERT_NO_FATAL_FAILURE(deixarArquivosRegistrados(nome1, nome2));
    using Op = fx::teste::FalhaDeDisco::Operacao;
    const QString aceitarGravacao = QStringLiteral("permita a gravação no banco de dados e na sua pasta");
    const struct {
        const char *nome;
        bool modos;   // the folder's and the database's modes forbid writing
        QString alvo; // where openings for writing fail, when they are made to
        Op operacao;
        QString causa;
        QString oQueFazer;
    } casos[] = {
        {"pasta sem permissão de gravação", true, amb.caminhoBanco() + QStringLiteral("-journal"), Op::AberturaSemPermissao,
         QStringLiteral("a pasta do banco de dados não aceita gravação, e por isso o banco de dados não pode ser alterado"),
         aceitarGravacao},
        {"compartilhamento somente para leitura", false, amb.pastaDados() + QStringLiteral("/*"), Op::AberturaSomenteLeitura,
         QStringLiteral("o disco ou a pasta está somente para leitura"), aceitarGravacao},
        {"disco cheio para o diário", false, amb.pastaDados() + QStringLiteral("/*"), Op::AberturaDiscoCheio,
         QStringLiteral("não há espaço livre no disco para gravar o arquivo"),
         QStringLiteral("libere espaço no disco do banco de dados")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        {
            OlharSeguro olhar;
            fx::Inicio inicio(registro, {});
            fx::prepararInicio(inicio);
            iniciar(inicio);
            ASSERT_NE(inicio.principal(), nullptr);
            ASSERT_TRUE(QTest::qWaitFor([&] { return olhar.chegou(); }, 30000));
            {
                // The program's connection stays as the login opened it.
                std::optional<ModosSemGravacao> modos;
                if (c.modos)
                    modos.emplace(amb.pastaDados(), amb.caminhoBanco());
                std::optional<fx::teste::FalhaDeDisco> recusa;
                if (!c.modos || ::geteuid() == 0)
                    recusa.emplace(c.alvo, c.operacao, 1);
                amb.roteiro().limpar();
                amb.roteiro().responder(Resposta::Ok);
                olhar.soltar();
                ASSERT_TRUE(QTest::qWaitFor([this] { return !amb.roteiro().mostradas().isEmpty(); }, 30000));
                ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
                // Longer than the while after which a take another program
                // kept from the database is tried again.
                QTest::qWait(2500);
                ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
                EXPECT_EQ(amb.roteiro().ultima().texto,
                          QStringLiteral("Não transmita ainda os arquivos de remessa '%1' e '%2': %3, ou peça isso a quem cuida"
                                         " da rede, e inicie o programa de novo, que vai conferi-los e dizer se eles podem ser"
                                         " transmitidos. O banco de dados não pôde registrar o que foi feito com eles: %4.")
                              .arg(em(nome1), em(nome2), c.oQueFazer, c.causa));
                EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
                EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
                if (recusa) {
                    EXPECT_TRUE(recusa->falhou());
                }
            }
            EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
            amb.roteiro().responder(Resposta::Sim);
            EXPECT_TRUE(inicio.principal()->close());
        }
    }
    oProximoInicioContaOsDois(nome1, nome2);
}

// The start removes the file of an undone remittance on a folder that
// answers slowly, and meanwhile a restore brings back a backup that holds
// that remittance as sent, its file recorded: whatever the restore
// answers, the file of a remittance the database holds as sent is never
// removed.
TEST_F(InicioComRemessas, UmRestoreDuranteARemocaoNuncaLevaOArquivoDeUmaRemessaEnviada)
{
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    ASSERT_TRUE(QDir().mkpath(pasta()));
    ASSERT_TRUE(QDir().mkpath(amb.raiz() + QStringLiteral("/backup")));
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
    const QByteArray remessa = QByteArrayLiteral("remessa 1");
    ASSERT_TRUE(criar(em(temporario), remessa));
    // The remittance undone: its row D, nothing of it held as sent.
    fx::teste::inserirGravadaDoBanco({.pasta = pasta(),
                                      .temporario = temporario,
                                      .nome = nome,
                                      .numero = 1,
                                      .resumo = fx::remittance::resumoArquivoRemessa(remessa),
                                      .situacao = QStringLiteral("D"),
                                      .enviada = false});
    // A backup from before the undo: the remittance held as sent, its row R.
    const QString backup = amb.raiz() + QStringLiteral("/backup/antes.mdb");
    fx::backup::copiarBanco(fx::gCnnBanco, backup);
    {
        fx::Conexao doBackup(QStringLiteral("backup"));
        doBackup.abrir(backup);
        doBackup.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'R'"));
        fx::teste::pedidoEnviadoNaRemessa(1, QStringLiteral("14/03/2024"), doBackup);
    }

    fx::restauracao::Desfecho desfecho = fx::restauracao::Desfecho::Falhou;
    {
        RemocaoSegura remocao;
        fx::Inicio inicio(registro, {});
        fx::prepararInicio(inicio);
        iniciar(inicio);
        ASSERT_NE(inicio.principal(), nullptr);
        ASSERT_TRUE(QTest::qWaitFor([&] { return remocao.chegou(); }, 30000));
        EXPECT_TRUE(QFileInfo::exists(em(temporario)));

        // The restore, as the menu makes it.
        fx::restauracao::Opcoes o;
        o.uso = fx::UsoDoBanco::travaDoPrograma();
        o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return true; };
        desfecho = fx::restauracao::restaurar(fx::gCnnBanco, backup, o).desfecho;

        remocao.soltar();
        ASSERT_TRUE(QTest::qWaitFor([] { return !fx::remittance::recuperacaoEmCurso(); }, 30000));
        QTest::qWait(300);
        const QList<fx::remittance::RemessaGravada> linhas = fx::remittance::remessasGravadas(fx::gCnnBanco);
        if (desfecho == fx::restauracao::Desfecho::Restaurado) {
            ASSERT_EQ(linhas.size(), 1);
            ASSERT_TRUE(linhas.first().enviada);
            EXPECT_TRUE(QFileInfo::exists(em(temporario)) || QFileInfo::exists(em(nome)));
        } else {
            // Refused while the removal went on: the undone remittance's
            // file went, and its row after it.
            EXPECT_FALSE(QFileInfo::exists(em(temporario)));
            EXPECT_TRUE(linhas.isEmpty());
        }
        amb.roteiro().responder(Resposta::Sim);
        EXPECT_TRUE(inicio.principal()->close());
    }
}

// A workstation's run ended right after its commit (a kill, a power cut)
// leaves its file whole under its temporary name in that workstation's
// folder. Another workstation restores the backup made that morning, which
// gives the day's numbers again (as a version did that did not count past
// the remittances a restore took back), and runs the same day: remittance 2 again,
// with one title more, or with the same titles (a file of the same bytes:
// a file names neither the number nor the hour), generated and told ready
// there. What the first
// workstation's next start tells of its kept file then depends on the data
// alone: by what the file carries, never by that number.
class NumeroDadoDeNovo : public InicioComRemessas {
protected:
    // The story up to the first workstation's next start, whose box is
    // shown; `depois` runs on the other workstation's connection once its
    // remittance 2 is told ready. `backupDaTarde`: a backup made right after
    // the first workstation's run. `titulosDeNovo`: the titles of the other
    // workstation's remittance 2.
    void contar(const std::function<void(fx::Conexao &outra, const QString &backupDaTarde)> &depois = {},
                const QList<qint64> &titulosDeNovo = {43, 44, 45, 46})
    {
        namespace r4 = fx::teste::remessa400;
        inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
        r4::inserirCedente(r4::Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        for (qint64 cod = 41; cod <= 46; ++cod)
            r4::inserirTitulo(cod, {});
        const QString outraPasta = amb.raiz() + QStringLiteral("/estacao2/remessas");
        const QString backup = amb.raiz() + QStringLiteral("/backup/manha.mdb");
        const QString backupDaTarde = amb.raiz() + QStringLiteral("/backup/tarde.mdb");
        for (const QString &p : {pasta(), outraPasta, amb.raiz() + QStringLiteral("/backup")}) {
            ASSERT_TRUE(QDir().mkpath(p));
        }
        const auto gerar = [](fx::Conexao &conexao, const QString &caminho, const QList<qint64> &titulos) {
            fx::remittance::OpcoesRemessa o;
            o.caminho = caminho;
            o.codCedente = r4::Cedente;
            for (const qint64 cod : titulos)
                o.itens << r4::aceito(r4::titulo(cod));
            return fx::remittance::BprGeraRemessaCobranca(conexao, o);
        };

        // The morning: remittance 1, then the backup.
        ASSERT_TRUE(gerar(fx::gCnnBanco, em(QStringLiteral("COBR400_1_15032024090000.txt")), {41, 42}).ok);
        fx::backup::copiarBanco(fx::gCnnBanco, backup);
        // Remittance 2 on this workstation, its run ended right after its
        // commit.
        fx::remittance::definirParadaDeTeste([](fx::remittance::MomentoRemessa m) {
            if (m == fx::remittance::MomentoRemessa::Confirmada)
                throw std::runtime_error("fim do processo");
        });
        const fx::remittance::ResultadoRemessa morta = gerar(fx::gCnnBanco, em(QStringLiteral("COBR400_2_15032024100000.txt")),
                                                             {43, 44, 45});
        fx::remittance::definirParadaDeTeste({});
        ASSERT_EQ(morta.numeroRemessa, 2);
        const QStringList guardados = QDir(pasta()).entryList({QStringLiteral("*.gravando")}, QDir::Files);
        ASSERT_EQ(guardados.size(), 1);
        guardado = guardados.first();
        doGuardado = ler(em(guardado));
        fx::backup::copiarBanco(fx::gCnnBanco, backupDaTarde);

        // The other workstation, on a connection of its own: the restore of
        // the morning's backup, then remittance 2 again.
        {
            fx::Conexao outra(QStringLiteral("estacao2"));
            outra.abrir(amb.caminhoBanco());
            ASSERT_EQ(restaurar(outra, backup), fx::restauracao::Desfecho::Restaurado);
            // As a version that gave the day's numbers again after a restore.
            fx::remittance::ResultadoRemessa deNovo;
            fx::teste::comoNumeracaoAnterior(
                [&] { deNovo = gerar(outra, outraPasta + QStringLiteral("/COBR400_2_15032024110000.txt"), titulosDeNovo); },
                outra);
            ASSERT_TRUE(deNovo.ok) << deNovo.falha.toStdString();
            EXPECT_EQ(deNovo.numeroRemessa, 2);
            EXPECT_TRUE(deNovo.pronto);
            if (depois) {
                ASSERT_NO_FATAL_FAILURE(depois(outra, backupDaTarde));
            }
            outra.fechar();
        }

        inicio.emplace(registro, QStringList{});
        ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(*inicio));
    }

    static fx::restauracao::Desfecho restaurar(fx::Conexao &conexao, const QString &backup)
    {
        fx::restauracao::Opcoes o;
        o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return true; };
        return fx::restauracao::restaurar(conexao, backup, o).desfecho;
    }
    static QByteArray ler(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // What the start tells of the kept file of the earlier remittance 2.
    QString outroArquivo() const
    {
        return QStringLiteral("O arquivo '%1' ficou na pasta: a remessa 2 de 15/03/2024, que o gravou, não consta como enviada"
                              " neste banco de dados: a remessa 2 de 15/03/2024 que consta como enviada é outra, de outro"
                              " arquivo (o banco de dados foi restaurado de um backup feito antes desta, e o número dela foi"
                              " dado de novo). Não o transmita; apague-o.")
            .arg(em(guardado));
    }

    std::optional<fx::Inicio> inicio;
    QString guardado;
    QByteArray doGuardado;
};

// The kept file is never told ready to transmit, nor named or removed: the
// start tells that the remittance 2 held as sent is another file, and not
// to transmit this one.
TEST_F(NumeroDadoDeNovo, OArquivoAnteriorNuncaEDitoPronto)
{
    ASSERT_NO_FATAL_FAILURE(contar());
    EXPECT_EQ(amb.roteiro().ultima().texto, outroArquivo());
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("COBR400_1_15032024090000.txt"), guardado}));
    EXPECT_EQ(ler(em(guardado)), doGuardado);
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("2 desfeita")});
}

// So too when the other workstation sent the same titles again, its file
// the same bytes as the kept one: that remittance was told ready there, and
// the kept file, another file of it, is never told ready here (the same
// titles would reach the bank twice).
TEST_F(NumeroDadoDeNovo, OArquivoAnteriorDosMesmosTitulosNuncaEDitoPronto)
{
    ASSERT_NO_FATAL_FAILURE(contar({}, {43, 44, 45}));
    EXPECT_EQ(ler(amb.raiz() + QStringLiteral("/estacao2/remessas/COBR400_2_15032024110000.txt")), doGuardado);
    EXPECT_EQ(amb.roteiro().ultima().texto, outroArquivo());
    EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name),
              (QStringList{QStringLiteral("COBR400_1_15032024090000.txt"), guardado}));
    EXPECT_EQ(ler(em(guardado)), doGuardado);
    EXPECT_EQ(gravadas(), QStringList{QStringLiteral("2 desfeita")});
}

// The other workstation then restores the backup made right after the
// first one's run, which holds its remittance 2 as sent, its file recorded
// (the restore brings that backup's remittances, with each file's digest):
// the kept file is that remittance's again, and the start names it, once.
// The restore took back the other workstation's remittance 2, whose file was
// told ready there with the same titles and one more, or the same bytes: the
// kept file is told naming that file and the titles both carried, never
// plainly ready.
class NumeroDadoDeNovoEOBackupQueOTem : public NumeroDadoDeNovo {
protected:
    void contarComOBackupDaTarde(const QList<qint64> &titulosDeNovo)
    {
        ASSERT_NO_FATAL_FAILURE(contar(
            [](fx::Conexao &outra, const QString &backupDaTarde) {
                ASSERT_EQ(restaurar(outra, backupDaTarde), fx::restauracao::Desfecho::Restaurado);
            },
            titulosDeNovo));
        const QString nome = QStringLiteral("COBR400_2_15032024100000.txt");
        EXPECT_EQ(
            amb.roteiro().ultima().texto,
            QStringLiteral("O arquivo da remessa 2 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu"
                           " seu nome: '%2'. A remessa 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de"
                           " dados desfez, também levou os títulos 00000043, 00000044 e 00000045 desta remessa. Se o"
                           " arquivo dela foi transmitido ao banco, não transmita este: apague-o. Se não foi, não"
                           " transmita o arquivo dela, e acesse o Lorvex para transmitir este.")
                .arg(em(guardado), em(nome), amb.raiz() + QStringLiteral("/estacao2/remessas/COBR400_2_15032024110000.txt")));
        EXPECT_EQ(QDir(pasta()).entryList(QDir::Files, QDir::Name),
                  (QStringList{QStringLiteral("COBR400_1_15032024090000.txt"), nome}));
        EXPECT_EQ(ler(em(nome)), doGuardado);
        EXPECT_EQ(gravadas(), QStringList());
    }
};

TEST_F(NumeroDadoDeNovoEOBackupQueOTem, OArquivoAnteriorENomeadoDizendoOOutroComUmTituloAMais)
{
    contarComOBackupDaTarde({43, 44, 45, 46});
}

TEST_F(NumeroDadoDeNovoEOBackupQueOTem, OArquivoAnteriorENomeadoDizendoOOutroDosMesmosTitulos)
{
    contarComOBackupDaTarde({43, 44, 45});
}

// A run killed after its commit keeps its file K under its temporary name
// (titles 1 and 2); then a backup, the remittance undone, and titles sent
// again in L, told ready; then the backup restored. The restore took L's
// remittance back and holds K's as sent again, its record of K's file too:
// the next start tells K naming L (its remittance, its file) and the titles
// both carried, with what to do whether L was transmitted or not, never
// "transmita" alone nor "desfaça a remessa e gere-a novamente" alone. L in
// another folder, or in K's, whose run removed K's file as an undone
// remittance's: under another name, or under K's own.
struct ArquivoDeOutraRemessa {
    const char *nome;
    bool mesmaPasta;   // L into K's folder
    bool mesmoNome;    // L under K's chosen name
    QList<qint64> deL; // L's titles; K's are 1 and 2
    // What the start tells of K: its fact, then what to do, by the names
    // below (%1 K's temporary name, %2 K's chosen name, %3 L's file).
    const char *texto;
    // Told by the next run in K's folder (of title 3) instead of the start.
    bool pelaRemessa = false;
};

// A case named as the table names it.
void PrintTo(const ArquivoDeOutraRemessa &caso, std::ostream *saida) { *saida << caso.nome; }

class TitulosEmOutroArquivo : public InicioComRemessas, public ::testing::WithParamInterface<ArquivoDeOutraRemessa> { };

TEST_P(TitulosEmOutroArquivo, OInicioNomeiaOOutroArquivoEDizOQueFazerNosDoisCasos)
{
    namespace r4 = fx::teste::remessa400;
    const ArquivoDeOutraRemessa &caso = GetParam();
    SCOPED_TRACE(caso.nome);
    inicioapoio::criarUsuario(QStringLiteral("JOAO"), QStringLiteral("certa"), QStringLiteral("U"));
    r4::inserirCedente(r4::Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    for (qint64 cod = 1; cod <= 3; ++cod)
        r4::inserirTitulo(cod, {});
    const QString outraPasta = amb.raiz() + QStringLiteral("/outra");
    const QString backup = amb.raiz() + QStringLiteral("/backup/antes.mdb");
    for (const QString &p : {pasta(), outraPasta, amb.raiz() + QStringLiteral("/backup")}) {
        ASSERT_TRUE(QDir().mkpath(p));
    }
    const auto gerar = [](const QString &caminho, const QList<qint64> &titulos) {
        fx::remittance::OpcoesRemessa o;
        o.caminho = caminho;
        o.codCedente = r4::Cedente;
        for (const qint64 cod : titulos)
            o.itens << r4::aceito(r4::titulo(cod));
        return fx::remittance::BprGeraRemessaCobranca(fx::gCnnBanco, o);
    };

    // K: killed right after its commit.
    fx::remittance::definirParadaDeTeste([](fx::remittance::MomentoRemessa m) {
        if (m == fx::remittance::MomentoRemessa::Confirmada)
            throw std::runtime_error("fim do processo");
    });
    const fx::remittance::ResultadoRemessa k = gerar(em(QStringLiteral("K.txt")), {1, 2});
    fx::remittance::definirParadaDeTeste({});
    const QStringList guardados = QDir(pasta()).entryList({QStringLiteral("*.gravando")}, QDir::Files);
    ASSERT_EQ(guardados.size(), 1);
    fx::backup::copiarBanco(fx::gCnnBanco, backup);
    const fx::remittance::ChaveRemessa chave{r4::Cedente, k.dataRemessa, k.numeroRemessa};
    (void)fx::remittance::desfazerRemessa(fx::gCnnBanco, chave, fx::remittance::itensDaRemessa(fx::gCnnBanco, chave));
    const QString deL = caso.mesmoNome ? em(QStringLiteral("K.txt"))
                                       : (caso.mesmaPasta ? pasta() : outraPasta) + QStringLiteral("/L.txt");
    const fx::remittance::ResultadoRemessa l = gerar(deL, caso.deL);
    ASSERT_TRUE(l.ok && l.pronto) << l.falha.toStdString();
    EXPECT_EQ(QFileInfo::exists(em(guardados.first())), !caso.mesmaPasta);

    fx::restauracao::Opcoes o;
    o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return true; };
    ASSERT_EQ(fx::restauracao::restaurar(fx::gCnnBanco, backup, o).desfecho, fx::restauracao::Desfecho::Restaurado);
    QString texto;
    std::optional<fx::Inicio> inicio;
    if (caso.pelaRemessa) {
        const fx::remittance::ResultadoRemessa m = gerar(em(QStringLiteral("M.txt")), {3});
        ASSERT_TRUE(m.ok) << m.falha.toStdString();
        texto = m.recuperacao;
    } else {
        inicio.emplace(registro, QStringList{});
        ASSERT_NO_FATAL_FAILURE(iniciarAteOAviso(*inicio));
        texto = amb.roteiro().ultima().texto;
    }
    const QString esperado = QString::fromUtf8(caso.texto)
                                 .replace(QStringLiteral("%1"), em(guardados.first()))
                                 .replace(QStringLiteral("%2"), em(QStringLiteral("K.txt")))
                                 .replace(QStringLiteral("%3"), deL);
    EXPECT_EQ(texto, esperado);
    EXPECT_FALSE(texto.contains(QStringLiteral("Acesse o Lorvex para transmiti-lo.")));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, TitulosEmOutroArquivo,
    ::testing::Values(
        ArquivoDeOutraRemessa{
            "outra pasta, os mesmos títulos",
            false,
            false,
            {1, 2},
            "O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu nome: '%2'. A"
            " remessa 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou os títulos"
            " 00000001 e 00000002 desta remessa. Se o arquivo dela foi transmitido ao banco, não transmita este: apague-o."
            " Se não foi, não transmita o arquivo dela, e acesse o Lorvex para transmitir este."},
        ArquivoDeOutraRemessa{
            "outra pasta, os mesmos títulos, a próxima remessa na pasta",
            false,
            false,
            {1, 2},
            "O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu nome: '%2'. A"
            " remessa 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou os títulos"
            " 00000001 e 00000002 desta remessa. Se o arquivo dela foi transmitido ao banco, não transmita este: apague-o."
            " Se não foi, não transmita o arquivo dela, e acesse o Lorvex para transmitir este.",
            true},
        ArquivoDeOutraRemessa{
            "outra pasta, um título dos dois",
            false,
            false,
            {2, 3},
            "O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu nome: '%2'. A"
            " remessa 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou o título"
            " 00000002 desta remessa. Se o arquivo dela foi transmitido ao banco, não transmita este: desfaça a remessa e"
            " gere-a novamente sem o que a remessa 2 de 15/03/2024 levou. Se não foi, não transmita o arquivo dela, e"
            " acesse o Lorvex para transmitir este."},
        // L's run removed K's file: what the backup's record says of it is
        // all the start has.
        ArquivoDeOutraRemessa{
            "a mesma pasta, outro nome",
            true,
            false,
            {1, 2},
            "O arquivo da remessa 1 de 15/03/2024 não está nesta pasta: nem em '%1' nem em '%2'. Se outro computador tiver"
            " uma pasta neste mesmo caminho, ele pode estar nela, e receberá seu nome quando o programa iniciar naquele"
            " computador. Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, veja que a remessa"
            " 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou os títulos 00000001 e"
            " 00000002 desta remessa: se o arquivo dela foi transmitido ao banco, não há mais nada a fazer por esta"
            " remessa; se não foi, não transmita o arquivo dela, e desfaça a remessa e gere-a novamente."},
        ArquivoDeOutraRemessa{
            "a mesma pasta, o mesmo nome, os mesmos títulos",
            true,
            true,
            {1, 2},
            "A remessa 1 de 15/03/2024 voltou a constar como enviada com o restore do banco de dados, e seu arquivo está com"
            " o nome '%2'. Ele pode ter sido transmitido antes do restore: se foi, não o transmita de novo. A remessa 2"
            " de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou os títulos 00000001 e"
            " 00000002 desta remessa, e esse é também o nome do arquivo dela: se ele foi transmitido ao banco, não o"
            " transmita de novo; se não foi, acesse o Lorvex para transmiti-lo."},
        ArquivoDeOutraRemessa{
            "a mesma pasta, o mesmo nome, um título dos dois",
            true,
            true,
            {2, 3},
            "O arquivo da remessa 1 de 15/03/2024 não está nesta pasta em '%1', e o arquivo '%2' não é o dela. Se outro"
            " computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e receberá seu nome quando o programa"
            " iniciar naquele computador. Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, veja"
            " que a remessa 2 de 15/03/2024 (arquivo '%3'), que o restore do banco de dados desfez, também levou o título"
            " 00000002 desta remessa: se o arquivo dela foi transmitido ao banco, desfaça a remessa e gere-a novamente sem o"
            " que a remessa 2 de 15/03/2024 levou; se não foi, não transmita o arquivo dela, e desfaça a remessa e gere-a"
            " novamente."}),
    [](const ::testing::TestParamInfo<ArquivoDeOutraRemessa> &info) { return "caso" + std::to_string(info.index + 1); });

} // namespace
