// A remittance run killed (SIGKILL) at chosen moments, in a process of its
// own: before the commit nothing is marked and no file has the chosen name;
// after the commit the marks stand and the whole file is on the disk under
// its temporary name, recorded, so nothing is lost: the next run in the
// folder gives it its name, and removes what a run that never committed
// left; a remittance undone meanwhile is never named.

#include "tests/remittance/remessa_apoio.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/arquivos/temporarios.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "remittance/arquivoremessa.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/telas_dados.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/gravadas.h"
#include "titles/list/limpeza.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

// Three titles (messages, a drawer), an alteration and a write-off request.
void montarRemessa()
{
    inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    inserirTitulo(1, {{QStringLiteral("Valor_Titulo"), 1234.56}});
    inserirMensagem(1, QStringLiteral("F"), QStringLiteral("Linha um\r\nLinha dois\r\nLinha três\r\nLinha quatro"));
    inserirTitulo(2, {{QStringLiteral("Cod_Sacador"), QStringLiteral("12345678901")},
                      {QStringLiteral("Tipo_Sacador"), QStringLiteral("F")},
                      {QStringLiteral("Nome_Sacador"), QStringLiteral("SACADOR")}});
    inserirTitulo(3, {{QStringLiteral("Valor_Titulo"), 7.0}});
    inserirMensagem(3, QStringLiteral("V"), QStringLiteral("Verso"));
    // Requests of titles sent earlier.
    for (qint64 cod : {4, 5})
        inserirTitulo(cod,
                      {{QStringLiteral("numero_registro"), 1}, {QStringLiteral("data_registro"), QStringLiteral("01/03/2024")}});
    inserirPedido(10, QStringLiteral("A"), QStringLiteral("00000004"), QStringLiteral("00"),
                  {{6, QStringLiteral("30/06/2024")}, {92, QStringLiteral("Novo Sacador")}});
    inserirPedido(11, QStringLiteral("B"), QStringLiteral("00000005"), QStringLiteral("00"));
}

// The rows ticked, as the list shows them once montarRemessa has run.
QList<remittance::CandidatoRemessa> itens() { return {titulo(1), titulo(2), alteracao(10), titulo(3), baixa(11)}; }
const QStringList ItensDoProcesso{QStringLiteral("R:1"), QStringLiteral("R:2"), QStringLiteral("A:10"), QStringLiteral("R:3"),
                                  QStringLiteral("B:11")};

// Titles registered by remittance 1 of the day.
qint64 enviadosHoje()
{
    return gCnnBanco
        .valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE data_registro = '15/03/2024'"
                                   " AND numero_registro = 1"))
        .toLongLong();
}

// The file a run that nobody interrupts writes for the same items.
QByteArray arquivoInteiro()
{
    Ambiente amb;
    montarRemessa();
    OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/inteiro.txt");
    o.codCedente = Cedente;
    o.itens = itens();
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    EXPECT_TRUE(r.ok) << r.falha.toStdString();
    return lerArquivo(o.caminho);
}

// Starts the run in its own process, waits until it stops at `parada` and
// kills it. False (with the process's output) when it never stopped there.
// `extras` go with the items (the process's options).
::testing::AssertionResult matarEm(const Ambiente &amb, const QString &arquivo, const QString &parada,
                                   const QStringList &extras = {})
{
    QProcess p;
    p.start(QStringLiteral(FX_PROCESSO_REMESSA),
            QStringList{amb.caminhoBanco(), arquivo, Cedente, parada} + ItensDoProcesso + extras);
    if (!p.waitForStarted(30000))
        return ::testing::AssertionFailure() << "o processo não começou";
    QByteArray saida;
    QElapsedTimer limite;
    limite.start();
    while (!saida.contains("parado\n") && p.state() == QProcess::Running && limite.elapsed() < 60000) {
        p.waitForReadyRead(1000);
        saida += p.readAllStandardOutput();
    }
    if (!saida.contains("parado\n")) {
        p.kill();
        p.waitForFinished(30000);
        return ::testing::AssertionFailure() << "não parou em " << parada.toStdString() << ": " << saida.toStdString()
                                             << p.readAllStandardError().toStdString();
    }
    p.kill(); // SIGKILL
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::CrashExit)
        return ::testing::AssertionFailure() << "o processo não foi morto";
    return ::testing::AssertionSuccess();
}

TEST(RemessaInterrompida, ProcessoMortoAntesOuDepoisDaConfirmacaoNaoPerdeNada)
{
    const QByteArray inteiro = arquivoInteiro();
    ASSERT_EQ(inteiro.size(), 12 * 402); // header, 3 + 2 + 2 title records, 2 + 1 request records, trailer

    const struct {
        const char *parada;
        bool marcada;           // the commit was done
        bool temporarioInteiro; // the whole file is on the disk under its temporary name
    } casos[] = {
        {"item:3", false, false},
        {"disco", false, true},
        {"confirmada", true, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.parada);
        Ambiente amb;
        montarRemessa();
        const QStringList antes = marcas();
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString arquivo = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
        ASSERT_TRUE(matarEm(amb, arquivo, QString::fromLatin1(caso.parada)));

        // Never a file under the chosen name; the file killed with the run
        // is beside it under its temporary name.
        EXPECT_FALSE(QFileInfo::exists(arquivo));
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
        EXPECT_TRUE(deixados.first().startsWith(QStringLiteral("COBR400_1_15032024100000.txt.")));
        const QByteArray temporario = lerArquivo(pasta + QLatin1Char('/') + deixados.first());
        if (caso.temporarioInteiro) {
            EXPECT_EQ(temporario.size(), inteiro.size());
            EXPECT_TRUE(temporario == inteiro);
        }

        if (!caso.marcada) {
            EXPECT_EQ(marcas(), antes);
        } else {
            EXPECT_EQ(enviadosHoje(), 3);
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO"
                                                          " WHERE cod_alteracao = 11")),
                      QVariant(qint64(1)));
            // The remittance undone: its titles and requests are
            // candidates again, and its file is no longer to be named.
            const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
            const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                                remittance::itensDaRemessa(gCnnBanco, chave));
            EXPECT_EQ(d.titulosDesfeitos, 3);
            EXPECT_EQ(d.pedidosDesfeitos, 2);
        }

        // Sent again, under the same name: the whole file, the next number
        // of the day when the first one was used.
        OpcoesRemessa o;
        o.caminho = arquivo;
        o.codCedente = Cedente;
        o.itens = itens();
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.numeroRemessa, caso.marcada ? 2 : 1);
        EXPECT_TRUE(lerArquivo(arquivo) == inteiro);
        // The file the killed run left, locked by nobody, went with it.
        EXPECT_EQ(arquivosDaPasta(pasta), QStringList{QFileInfo(arquivo).fileName()});
    }
}

// What a run killed at each moment left, as the next remittance into the
// same folder (other titles, another name) finds it: the file of a run that
// committed takes its own name, whole, and the user is told; the file of a
// run that never committed goes, and so does the file of a remittance undone
// meanwhile; a run killed once its file had its name leaves only its user to
// tell. Every file left passes the column checker.
TEST(RemessaInterrompida, AProximaRemessaDaNomeAoArquivoRegistradoERemoveOsOutros)
{
    const QByteArray inteiro = arquivoInteiro();
    // What the next run tells the user of the killed run's file.
    enum Contado { Nada, Nomeado, JaNomeado };
    const struct {
        const char *parada;
        bool desfazer;   // the killed run's remittance undone before the next one
        bool fica;       // its file stays, under its name
        Contado contado; // and the next run tells the user so
    } casos[] = {
        {"item:3", false, false, Nada},    {"disco", false, false, Nada},       {"confirmada", false, true, Nomeado},
        {"confirmada", true, false, Nada}, {"nomeada", false, true, JaNomeado},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(std::string(caso.parada) + (caso.desfazer ? " e desfeita" : ""));
        Ambiente amb;
        montarRemessa();
        inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
        inserirTitulo(7, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString primeiro = QStringLiteral("COBR400_1_15032024100000.txt");
        const QString segundo = QStringLiteral("COBR400_2_15032024100500.txt");
        ASSERT_TRUE(matarEm(amb, pasta + QLatin1Char('/') + primeiro, QString::fromLatin1(caso.parada)));
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
        if (caso.desfazer) {
            const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
            const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                                remittance::itensDaRemessa(gCnnBanco, chave));
            EXPECT_EQ(d.titulosDesfeitos, 3);
        }

        OpcoesRemessa o;
        o.caminho = pasta + QLatin1Char('/') + segundo;
        o.codCedente = Cedente;
        o.itens = {titulo(6), titulo(7)};
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.titulos, 2);
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(o.caminho)));
        const QStringList esperados = caso.fica ? QStringList{primeiro, segundo} : QStringList{segundo};
        EXPECT_EQ(arquivosDaPasta(pasta), esperados);
        if (caso.fica) {
            EXPECT_TRUE(lerArquivo(pasta + QLatin1Char('/') + primeiro) == inteiro);
            EXPECT_TRUE(cabeNosLayouts(lerArquivo(pasta + QLatin1Char('/') + primeiro)));
        }
        const QString contado[] = {
            QString(),
            QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                           " nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                .arg(pasta + QLatin1Char('/') + deixados.first(), pasta + QLatin1Char('/') + primeiro),
            QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                           " Lorvex para transmiti-lo.")
                .arg(pasta + QLatin1Char('/') + primeiro),
        };
        EXPECT_EQ(r.recuperacao, contado[caso.contado]);
        // Nothing is left to recover.
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
    }
}

// A run in its own process, held after its commit (before its file takes
// its name), or at another moment, until the test lets it go on, or kills
// it.
class RemessaSegura {
public:
    RemessaSegura(const Ambiente &amb, const QString &arquivo, const QString &cedente, const QStringList &itens,
                  const QString &momento = QStringLiteral("confirmada"))
        : RemessaSegura(amb.caminhoBanco(), arquivo, cedente, itens, momento)
    { }
    // The run of the database `banco`.
    RemessaSegura(const QString &banco, const QString &arquivo, const QString &cedente, const QStringList &itens,
                  const QString &momento = QStringLiteral("confirmada"))
    {
        m_p.start(QStringLiteral(FX_PROCESSO_REMESSA),
                  QStringList{banco, arquivo, cedente, QStringLiteral("segurar:") + momento} + itens);
    }
    ~RemessaSegura()
    {
        m_p.kill();
        m_p.waitForFinished(30000);
    }
    RemessaSegura(const RemessaSegura &) = delete;
    RemessaSegura &operator=(const RemessaSegura &) = delete;

    // With `ouTermina`, a run that ends without reaching the moment (its
    // output kept for seguir) passes as well.
    ::testing::AssertionResult segura(bool ouTermina = false)
    {
        if (!m_p.waitForStarted(30000))
            return ::testing::AssertionFailure() << "o processo não começou";
        QElapsedTimer limite;
        limite.start();
        while (!m_saida.contains("parado\n") && m_p.state() == QProcess::Running && limite.elapsed() < 60000) {
            m_p.waitForReadyRead(1000);
            m_saida += m_p.readAllStandardOutput();
        }
        if (!m_saida.contains("parado\n")) {
            if (ouTermina && (m_p.state() == QProcess::NotRunning || m_p.waitForFinished(30000))
                && m_p.exitStatus() == QProcess::NormalExit)
                return ::testing::AssertionSuccess();
            return ::testing::AssertionFailure()
                   << "não parou: " << m_saida.toStdString() << m_p.readAllStandardError().toStdString();
        }
        m_saida.clear();
        return ::testing::AssertionSuccess();
    }
    // Lets the run go on, without waiting for it.
    void soltar()
    {
        m_p.write("\n");
        m_p.waitForBytesWritten(30000);
    }
    // Lets the run go on to its end: what it wrote.
    QString seguir()
    {
        if (m_p.state() == QProcess::Running) {
            m_p.write("\n");
            m_p.closeWriteChannel();
            m_p.waitForFinished(60000);
        }
        return QString::fromUtf8(m_saida + m_p.readAllStandardOutput());
    }
    void matar()
    {
        m_p.kill(); // SIGKILL
        m_p.waitForFinished(30000);
    }

private:
    QProcess m_p;
    QByteArray m_saida;
};

// The header's beneficiary code of a remittance file.
QString cedenteDoArquivo(const QString &caminho)
{
    return bankfiles::campo(Cp1252::decodificar(lerArquivo(caminho)).left(bankfiles::TamanhoRegistro),
                            bankfiles::remessa::header::CodigoCedente)
        .trimmed();
}

// Two workstations of two beneficiaries generate into the same folder under
// the same name, which was free when both users chose it; both runs are held
// after their commits, or, on a folder that refuses hard links and the flags
// of renameat2, at the instant before the step that takes the name (the
// second run, which takes no turn for a free name, never gets there: it is
// told that the name is taken, the first one's claim holding it). The first
// file takes the name: its run goes on, or it is killed and a recovery names
// its file. The second run then never replaces it: its own file stays whole
// under its temporary name, recorded, and each user is told the file that
// holds their remittance.
// The second beneficiary of the tests where two runs name their files at
// once, and one title of each beneficiary (codes 1 and 2).
const QString OutroCedente = QStringLiteral("0002765432109");
void inserirDuasEmpresas()
{
    inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    inserirCedente(OutroCedente, QStringLiteral("EMPRESA DOIS"), QStringLiteral("11222333000181"));
    inserirTitulo(1, {});
    inserirTitulo(2, {{QStringLiteral("Cod_cedente"), OutroCedente}});
}

TEST(RemessaInterrompida, DuasRemessasNoMesmoNomeNuncaSubstituemUmaAOutra)
{
    const struct {
        const char *caso;
        bool recuperada; // the first run killed, its file named by a recovery
        const char *momento;
        QStringList pasta; // what the folder refuses
    } casos[] = {
        {"a primeira segue", false, "confirmada", {}},
        {"a primeira morta e recuperada", true, "confirmada", {}},
        {"sem link nem renameat2 com opções, as duas antes de nomear",
         false,
         "nomeando",
         {QStringLiteral("sem-link"), QStringLiteral("sem-renameat2")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        inserirDuasEmpresas();
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");

        // Both runs past their looks at the name before either commits (a
        // run that starts once the other's file waits for that name is
        // refused at once).
        const QString momento = QString::fromLatin1(caso.momento);
        const QStringList antesDoCommit{QStringLiteral("segurar-anunciada")};
        RemessaSegura primeira(amb, nome, Cedente, QStringList{QStringLiteral("R:1")} + antesDoCommit + caso.pasta, momento);
        ASSERT_TRUE(primeira.segura());
        RemessaSegura segunda(amb, nome, OutroCedente, QStringList{QStringLiteral("R:2")} + antesDoCommit + caso.pasta, momento);
        ASSERT_TRUE(segunda.segura());
        primeira.soltar();
        ASSERT_TRUE(primeira.segura());
        segunda.soltar();
        ASSERT_TRUE(segunda.segura(true));

        if (!caso.recuperada) {
            EXPECT_EQ(primeira.seguir(), QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para"
                                                        " transmitir o arquivo.\n")
                                             .arg(nome));
        } else {
            const QStringList temporarios = arquivosDaPasta(pasta);
            primeira.matar();
            const QString texto = recuperarAoIniciar();
            // The second run's file is held by its run: left alone.
            const QStringList agora = arquivosDaPasta(pasta);
            QString temporarioDaPrimeira;
            for (const QString &t : temporarios)
                if (!agora.contains(t))
                    temporarioDaPrimeira = t;
            EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1',"
                                            " recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                 .arg(pasta + QLatin1Char('/') + temporarioDaPrimeira, nome));
        }
        ASSERT_TRUE(QFileInfo::exists(nome));

        const QString saida = segunda.seguir();
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 2) << deixados.join(u' ').toStdString();
        const QString mantido = pasta + QLatin1Char('/') + deixados.at(deixados.at(0) == QLatin1String("R.txt") ? 1 : 0);
        EXPECT_EQ(saida, QStringLiteral("A remessa 2 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo não"
                                        " pôde receber o nome '%1': outro arquivo recebeu esse nome enquanto a remessa era"
                                        " gerada.\r\nO arquivo gravado ficou em '%2'. Ele receberá o nome '%1' na próxima"
                                        " remessa gerada nesta pasta, ou no próximo início do programa, quando esse nome"
                                        " estiver livre; ou desfaça a remessa e gere-a novamente.\n")
                             .arg(nome, mantido));

        // Both files whole, each under the name its user was told.
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(nome)));
        EXPECT_EQ(cedenteDoArquivo(nome), Cedente);
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(mantido)));
        EXPECT_EQ(cedenteDoArquivo(mantido), OutroCedente);
        // The second file keeps its row, to take its name once it is free.
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa || ' ' || Nome_temporario FROM TBREMESSA_GRAVADA")),
                  QVariant(QStringLiteral("2 ") + QFileInfo(mantido).fileName()));
    }
}

// The folder of `nome` with yesterday's file under that name, the one the
// runs agree to replace.
bool arquivoDeOntem(const QString &nome)
{
    QFile ontem(nome);
    return QDir().mkpath(QFileInfo(nome).absolutePath()) && ontem.open(QIODevice::WriteOnly) && ontem.write("ONTEM") == 5;
}

// Yesterday's file under a fixed name, which both users agreed to replace in
// the save dialog; the first run is held at the instant before the step that
// replaces it, past its look at it and holding the folder's turn, and the
// second, after its commit, is let go to wait for the turn. The first run
// replaces it; the second never replaces the first one's file: its own
// stays under its temporary name, and its user is told so. On a folder
// whose renameat2 takes no flags no run can replace a file without that
// risk: each file stays under its temporary name, and yesterday's file under
// its name.
TEST(RemessaInterrompida, DuasRemessasQueSubstituemOMesmoArquivoNuncaSubstituemUmaAOutra)
{
    const struct {
        const char *caso;
        QStringList pasta; // what the folder refuses
    } casos[] = {
        {"as duas concordaram", {}},
        {"sem renameat2 com opções", {QStringLiteral("sem-renameat2")}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        inserirDuasEmpresas();
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");
        ASSERT_TRUE(arquivoDeOntem(nome));
        const bool semTroca = !caso.pasta.isEmpty();

        // Both runs past their looks at the name before either commits.
        const QStringList opcoes = QStringList{QStringLiteral("substituir"), QStringLiteral("segurar-anunciada")} + caso.pasta;
        RemessaSegura primeira(amb, nome, Cedente, QStringList{QStringLiteral("R:1")} + opcoes, QStringLiteral("nomeando"));
        ASSERT_TRUE(primeira.segura());
        RemessaSegura segunda(amb, nome, OutroCedente, QStringList{QStringLiteral("R:2")} + opcoes);
        ASSERT_TRUE(segunda.segura());
        primeira.soltar();
        ASSERT_TRUE(primeira.segura());
        segunda.soltar();
        ASSERT_TRUE(segunda.segura());
        const QStringList temporarios = arquivosDaPasta(pasta);
        ASSERT_EQ(temporarios.size(), 3) << temporarios.join(u' ').toStdString();

        segunda.soltar();
        const QString saidaPrimeira = primeira.seguir();
        const QString saidaSegunda = segunda.seguir();
        const QStringList deixados = arquivosDaPasta(pasta);
        const QString mantido = [&] {
            for (const QString &t : temporarios)
                if (t != QLatin1String("R.txt") && deixados.contains(t)
                    && cedenteDoArquivo(pasta + QLatin1Char('/') + t) == OutroCedente)
                    return pasta + QLatin1Char('/') + t;
            return QString();
        }();
        if (mantido.isEmpty()) {
            ADD_FAILURE() << "o arquivo da segunda remessa sumiu: " << deixados.join(u' ').toStdString();
            continue;
        }
        const QString causa = semTroca ? QStringLiteral("esta pasta não permite trocar um arquivo por outro de uma só vez,"
                                                        " sem o risco de substituir o arquivo de outra remessa gerada ao"
                                                        " mesmo tempo.")
                                       : QStringLiteral("o arquivo com esse nome não é mais o que foi confirmado para ser"
                                                        " substituído.");
        // Where nothing was replaced, the name may still be the agreed
        // file's, which only the user may take away.
        const QString mantidoNaPasta =
            semTroca ? QStringLiteral("\r\nO arquivo gravado ficou em '%1'. Se o nome '%2' ainda for do arquivo que você"
                                      " confirmou substituir, mova-o ou apague-o: o arquivo gravado receberá esse nome na"
                                      " próxima remessa gerada nesta pasta, ou no próximo início do programa. Ou desfaça a"
                                      " remessa e gere-a novamente.\n")
                     : QStringLiteral("\r\nO arquivo gravado ficou em '%1'. Ele receberá o nome '%2' na próxima remessa gerada"
                                      " nesta pasta, ou no próximo início do programa, quando esse nome estiver livre; ou"
                                      " desfaça a remessa e gere-a novamente.\n");
        EXPECT_EQ(saidaSegunda, QStringLiteral("A remessa 2 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O"
                                               " arquivo não pôde receber o nome '%1': %2")
                                        .arg(nome, causa)
                                    + mantidoNaPasta.arg(mantido, nome));
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(mantido)));
        if (semTroca) {
            ASSERT_EQ(deixados.size(), 3) << deixados.join(u' ').toStdString();
            EXPECT_EQ(lerArquivo(nome), QByteArray("ONTEM"));
            EXPECT_TRUE(saidaPrimeira.startsWith(QStringLiteral("A remessa 1 de 15/03/2024 foi registrada, mas o arquivo não"
                                                                " ficou pronto. O arquivo não pôde receber o nome '%1': %2")
                                                     .arg(nome, causa)))
                << saidaPrimeira.toStdString();
        } else {
            ASSERT_EQ(deixados.size(), 2) << deixados.join(u' ').toStdString();
            EXPECT_EQ(saidaPrimeira, QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para"
                                                    " transmitir o arquivo.\n")
                                         .arg(nome));
            EXPECT_TRUE(cabeNosLayouts(lerArquivo(nome)));
            EXPECT_EQ(cedenteDoArquivo(nome), Cedente);
        }
    }
}

// The nosso número (without its check digits) of the first title a
// remittance file carries; 0 when the file holds none.
int tituloDoArquivo(const QString &caminho)
{
    const QString texto = Cp1252::decodificar(lerArquivo(caminho));
    if (texto.size() < 2 * (bankfiles::TamanhoRegistro + 2))
        return 0;
    const QString detalhe = texto.mid(bankfiles::TamanhoRegistro + 2, bankfiles::TamanhoRegistro);
    return bankfiles::campo(detalhe, bankfiles::remessa::detalhe::NossoNumero).left(8).toInt();
}

// Yesterday's file under a fixed name, which every user agreed to replace;
// the runs, one title each, are held after their commits (one of them, in
// the last case, at the instant before its exchange, already holding the
// folder's turn) and then let go at once. Each names its file in the
// folder's turn, so one at a time looks at yesterday's file: the first
// replaces it, held once more right after its exchange, with the turn,
// until the test lets it go, at once or only once every other run has ended
// (they give up waiting for the turn). The others find the name taken, or
// give up: their files stay under their temporary names. Where an exchange
// back would be refused (EIO), none is needed. Each user is told success
// only when the name holds their remittance, every place a sentence names
// holds that run's remittance, and no remittance is lost.
TEST(RemessaInterrompida, RemessasQueSubstituemOMesmoArquivoAoMesmoTempoSoDizemOndeEstaCadaArquivo)
{
    const QString depoisDoCommit = QStringLiteral("segurar:confirmada");
    const QString antesDaTroca = QStringLiteral("segurar:nomeando");
    const QString naoEMais = QStringLiteral("o arquivo com esse nome não é mais o que foi confirmado para ser substituído.");
    const struct {
        const char *caso;
        QStringList paradas; // where each run (of title 1, 2, ...) is held first
        bool trocaDeVoltaRecusada;
        bool seguraAteAsOutrasAcabarem; // the run held after its exchange
        QString causa;                  // told by every run but the one that replaces
    } casos[] = {
        {"três ao mesmo tempo", {depoisDoCommit, depoisDoCommit, depoisDoCommit}, false, false, naoEMais},
        {"duas, a troca de volta recusada", {depoisDoCommit, depoisDoCommit}, true, false, naoEMais},
        {"três, a troca de volta recusada", {depoisDoCommit, depoisDoCommit, depoisDoCommit}, true, false, naoEMais},
        {"a que trocou segura a vez até as outras desistirem",
         {depoisDoCommit, depoisDoCommit, depoisDoCommit},
         false,
         true,
         QStringLiteral("outra gravação nesta pasta não terminou a tempo.")},
        // Where nothing held the other one off, its exchange would come
        // after the first had removed yesterday's file.
        {"a outra só olha depois que a primeira removeu o arquivo de ontem",
         {depoisDoCommit, antesDaTroca},
         false,
         false,
         naoEMais},
    };
    const QRegularExpression lugar(QStringLiteral("(?:ficou em|está com o nome) '([^']*)'"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const int remessas = int(caso.paradas.size());
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        for (int t = 1; t <= remessas; ++t)
            inserirTitulo(t, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");
        ASSERT_TRUE(arquivoDeOntem(nome));

        std::vector<std::unique_ptr<QProcess>> runs;
        QList<QByteArray> saidas(remessas);
        for (int t = 1; t <= remessas; ++t) {
            QStringList args{amb.caminhoBanco(),
                             nome,
                             Cedente,
                             caso.paradas.at(t - 1),
                             QStringLiteral("R:%1").arg(t),
                             QStringLiteral("substituir"),
                             QStringLiteral("segurar-troca"),
                             QStringLiteral("segurar-anunciada")};
            if (caso.trocaDeVoltaRecusada)
                args.append(QStringLiteral("troca-de-volta-eio"));
            runs.push_back(std::make_unique<QProcess>());
            runs.back()->start(QStringLiteral(FX_PROCESSO_REMESSA), args);
            ASSERT_TRUE(runs.back()->waitForStarted(30000));
        }
        // Every run at a stop.
        const auto esperarTodas = [&] {
            for (int i = 0; i < remessas; ++i) {
                QElapsedTimer limite;
                limite.start();
                while (!saidas[i].contains("parado\n") && runs[i]->state() == QProcess::Running && limite.elapsed() < 60000) {
                    runs[i]->waitForReadyRead(1000);
                    saidas[i] += runs[i]->readAllStandardOutput();
                }
                if (!saidas[i].contains("parado\n"))
                    return ::testing::AssertionFailure()
                           << "a remessa do título " << i + 1 << " não parou: " << saidas[i].toStdString()
                           << runs[i]->readAllStandardError().toStdString();
                saidas[i].clear();
            }
            return ::testing::AssertionSuccess();
        };
        // All let go at once: each line reaches its run now, not when the
        // test next waits for that run.
        const auto soltar = [&](int i) {
            runs[i]->write("\n");
            runs[i]->waitForBytesWritten(30000);
        };
        // Every run past its look at the name before any commits, then at
        // its first stop.
        ASSERT_TRUE(esperarTodas());
        for (int i = 0; i < remessas; ++i)
            soltar(i);
        ASSERT_TRUE(esperarTodas());
        for (int i = 0; i < remessas; ++i)
            soltar(i);
        // A run that stops again has exchanged its file: let go at once, or
        // once no other run is left.
        QElapsedTimer limite;
        limite.start();
        std::vector<bool> parado(std::size_t(remessas), false);
        for (bool rodando = true; rodando && limite.elapsed() < 120000;) {
            rodando = false;
            for (int i = 0; i < remessas; ++i) {
                if (runs[i]->state() != QProcess::NotRunning) {
                    rodando = true;
                    runs[i]->waitForReadyRead(20);
                }
                saidas[i] += runs[i]->readAllStandardOutput();
                if (saidas[i].contains("parado\n")) {
                    saidas[i].replace("parado\n", "");
                    parado[std::size_t(i)] = true;
                }
            }
            for (int i = 0; i < remessas; ++i) {
                const bool sozinha = std::all_of(runs.begin(), runs.end(), [&](const std::unique_ptr<QProcess> &p) {
                    return p == runs[i] || p->state() == QProcess::NotRunning;
                });
                if (parado[std::size_t(i)] && (!caso.seguraAteAsOutrasAcabarem || sozinha)) {
                    parado[std::size_t(i)] = false;
                    soltar(i);
                }
            }
        }
        for (int i = 0; i < remessas; ++i) {
            EXPECT_TRUE(runs[i]->waitForFinished(60000) || runs[i]->state() == QProcess::NotRunning);
            saidas[i] += runs[i]->readAllStandardOutput();
        }

        const QStringList deixados = arquivosDaPasta(pasta);
        int prontos = 0;
        for (int i = 0; i < remessas; ++i) {
            const int titulo = i + 1;
            const QString saida = QString::fromUtf8(saidas[i]);
            SCOPED_TRACE(saida.toStdString());
            if (saida.startsWith(QStringLiteral("ok\n"))) {
                ++prontos;
                EXPECT_EQ(tituloDoArquivo(nome), titulo);
                continue;
            }
            EXPECT_TRUE(saida.startsWith(QStringLiteral("A remessa ")));
            EXPECT_TRUE(saida.contains(caso.causa));
            const QRegularExpressionMatch m = lugar.match(saida);
            ASSERT_TRUE(m.hasMatch());
            EXPECT_EQ(tituloDoArquivo(m.captured(1)), titulo) << m.captured(1).toStdString();
        }
        EXPECT_EQ(prontos, 1);
        // Every remittance is in the folder, whole, and yesterday's file is
        // gone.
        QList<int> titulos;
        for (const QString &d : deixados)
            if (const int t = tituloDoArquivo(pasta + QLatin1Char('/') + d); t != 0) {
                titulos.append(t);
                EXPECT_TRUE(cabeNosLayouts(lerArquivo(pasta + QLatin1Char('/') + d))) << d.toStdString();
            }
        std::sort(titulos.begin(), titulos.end());
        QList<int> esperados;
        for (int t = 1; t <= remessas; ++t)
            esperados.append(t);
        EXPECT_EQ(titulos, esperados) << deixados.join(u' ').toStdString();
        EXPECT_EQ(deixados.size(), remessas) << deixados.join(u' ').toStdString();
    }
}

// The run's temporary entry replaced, while the run is held after its
// commit, by a symbolic link, a FIFO or a folder: none of them takes the
// chosen name, none is removed, and the run tells no success.
TEST(RemessaInterrompida, EntradaTrocadaAntesDoNomeNaoRecebeONome)
{
    const struct {
        const char *caso;
        std::function<bool(const QByteArray &caminho, const QByteArray &alvo)> plantar;
        bool (*ficou)(const struct stat &);
    } casos[] = {
        {"link", [](const QByteArray &c, const QByteArray &alvo) { return ::symlink(alvo.constData(), c.constData()) == 0; },
         [](const struct stat &st) { return S_ISLNK(st.st_mode); }},
        {"FIFO", [](const QByteArray &c, const QByteArray &) { return ::mkfifo(c.constData(), 0660) == 0; },
         [](const struct stat &st) { return S_ISFIFO(st.st_mode); }},
        {"pasta", [](const QByteArray &c, const QByteArray &) { return ::mkdir(c.constData(), 0770) == 0; },
         [](const struct stat &st) { return S_ISDIR(st.st_mode); }},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        inserirTitulo(1, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");
        const QString alvo = amb.raiz() + QStringLiteral("/alheio.txt");
        {
            QFile f(alvo);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write("ALHEIO"), 6);
        }

        RemessaSegura remessa(amb, nome, Cedente, {QStringLiteral("R:1")});
        ASSERT_TRUE(remessa.segura());
        const QStringList temporarios = arquivosDaPasta(pasta);
        ASSERT_EQ(temporarios.size(), 1);
        const QByteArray temporario = QFile::encodeName(pasta + QLatin1Char('/') + temporarios.first());
        ASSERT_EQ(::unlink(temporario.constData()), 0);
        ASSERT_TRUE(caso.plantar(temporario, QFile::encodeName(alvo)));

        const QString saida = remessa.seguir();
        // The entry taken away was the file's only name: the file is gone.
        EXPECT_EQ(saida, QStringLiteral("A remessa 1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo"
                                        " gravado em '%1' foi apagado antes de receber o nome '%2'.\r\nDesfaça a remessa e"
                                        " gere-a novamente.\n")
                             .arg(QFile::decodeName(temporario), nome));
        struct stat st { };
        EXPECT_NE(::lstat(QFile::encodeName(nome).constData(), &st), 0) << "o nome escolhido foi tomado";
        EXPECT_TRUE(::lstat(temporario.constData(), &st) == 0 && caso.ficou(st)) << "a entrada posta não ficou";
        EXPECT_EQ(lerArquivo(alvo), QByteArray("ALHEIO"));
    }
}

// Two databases write into one remittance folder: B, a copy of A's database
// kept in a data folder of its own (made after A's first run, so that it
// holds whatever A keeps of its own), and A. B's run is held after its
// commit; its file, recorded only in B, is never removed by A's runs, and
// B's next start tells its user the truth about it: named, kept where it is
// while A's file has the name, or, once the user renamed it by hand, that
// the file under the chosen name is not B's (told once).
TEST(RemessaInterrompida, ARemessaDeOutroBancoNaPastaNuncaRemoveOArquivoRegistrado)
{
    enum Caso { Parada, MesmoNome, RenomeadoAMao };
    const struct {
        const char *nome;
        Caso caso;
    } casos[] = {{"B parada depois da confirmação", Parada},
                 {"A e B no mesmo nome", MesmoNome},
                 {"o arquivo de B renomeado à mão", RenomeadoAMao}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Ambiente amb;
        montarRemessa();
        inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
        inserirTitulo(7, {});
        inserirTitulo(8, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const auto em = [&](const QString &nome) { return pasta + QLatin1Char('/') + nome; };
        const auto gerarEmA = [&](const QString &nome, qint64 cod) {
            OpcoesRemessa o;
            o.caminho = em(nome);
            o.codCedente = Cedente;
            o.itens = {titulo(cod)};
            const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
            EXPECT_TRUE(r.ok) << r.falha.toStdString();
            EXPECT_EQ(r.recuperacao, QString());
        };
        gerarEmA(QStringLiteral("a1.txt"), 6);
        const QString bancoB = amb.raiz() + QStringLiteral("/dadosB/fxdata.mdb");
        ASSERT_TRUE(QDir().mkpath(amb.raiz() + QStringLiteral("/dadosB")));
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), bancoB));

        const QString nomeB = caso.caso == Parada ? QStringLiteral("b.txt") : QStringLiteral("R.txt");
        RemessaSegura b(bancoB, em(nomeB), Cedente, ItensDoProcesso);
        ASSERT_TRUE(b.segura());
        const QStringList antes = arquivosDaPasta(pasta);
        ASSERT_EQ(antes.size(), 2) << antes.join(u' ').toStdString();
        const QString temporarioB = antes.at(antes.at(0) == QLatin1String("a1.txt") ? 1 : 0);
        const QByteArray arquivoB = lerArquivo(em(temporarioB));
        if (caso.caso == Parada) {
            b.matar();
        } else {
            // A takes the name first; B's file stays under its temporary name.
            gerarEmA(QStringLiteral("R.txt"), 7);
            EXPECT_TRUE(b.seguir().contains(em(temporarioB)));
        }
        ASSERT_TRUE(lerArquivo(em(temporarioB)) == arquivoB);
        if (caso.caso == RenomeadoAMao) {
            ASSERT_TRUE(QFile::rename(em(temporarioB), em(QStringLiteral("b_renomeado.txt"))));
        }

        // A's next run in the folder.
        gerarEmA(QStringLiteral("a2.txt"), 8);
        const QString guardado = caso.caso == RenomeadoAMao ? QStringLiteral("b_renomeado.txt") : temporarioB;
        EXPECT_TRUE(QFileInfo::exists(em(guardado)));
        EXPECT_TRUE(lerArquivo(em(guardado)) == arquivoB);

        // B's next start.
        Conexao conexaoB(QStringLiteral("b"));
        conexaoB.abrir(bancoB);
        const QList<remittance::RemessaGravada> linhas = remittance::remessasGravadas(conexaoB);
        ASSERT_EQ(linhas.size(), 1);
        const QString remessaB = QStringLiteral("%1 de 15/03/2024").arg(linhas.first().numero);
        const auto recuperarB = [&] { return recuperarAoIniciar(conexaoB); };
        const QString texto = recuperarB();
        switch (caso.caso) {
        case Parada:
            EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa %1, que tinha ficado com o nome provisório '%2', recebeu seu"
                                            " nome: '%3'. Acesse o Lorvex para transmiti-lo.")
                                 .arg(remessaB, em(temporarioB), em(nomeB)));
            EXPECT_TRUE(lerArquivo(em(nomeB)) == arquivoB);
            break;
        case MesmoNome:
            EXPECT_FALSE(lerArquivo(em(nomeB)) == arquivoB);
            EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe outro arquivo com o nome"
                                            " '%3'. Dê a ele um nome livre para transmiti-lo, ou desfaça a remessa e gere-a"
                                            " novamente.")
                                 .arg(remessaB, em(temporarioB), em(nomeB)));
            break;
        case RenomeadoAMao:
            EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa %1 não está nesta pasta em '%2', e o arquivo '%3' não é o dela."
                                            " Se outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e"
                                            " receberá seu nome quando o programa iniciar naquele computador. Se ele não estiver"
                                            " em nenhum computador, e você não o moveu nem o transmitiu, desfaça a remessa e"
                                            " gere-a novamente.")
                                 .arg(remessaB, em(temporarioB), em(nomeB)));
            // Told again: the row stays while the file is not seen.
            EXPECT_EQ(recuperarB(), texto);
            break;
        }
        conexaoB.fechar();
    }
}

// What the recovery tells its user: at the program's start, or, without
// `noInicio`, at the next run in `pasta` (one of title 6, into "S.txt").
QString recuperarNoInicioOuNaRemessa(bool noInicio, const QString &pasta)
{
    if (noInicio)
        return recuperarAoIniciar(gCnnBanco);
    OpcoesRemessa o;
    o.caminho = pasta + QStringLiteral("/S.txt");
    o.codCedente = Cedente;
    o.itens = {titulo(6)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    EXPECT_TRUE(r.ok) << r.falha.toStdString();
    return r.recuperacao;
}

QStringList remessasGravadasNoBanco(Conexao &conexao = gCnnBanco)
{
    QStringList r;
    for (Registros rs = conexao.consultar(QStringLiteral("SELECT num_remessa FROM TBREMESSA_GRAVADA ORDER BY 1")); !rs.fim();
         rs.proximo())
        r << rs.texto(QStringLiteral("num_remessa"));
    return r;
}

// Two workstations share one database, and each has its own remittance
// folder at the same path (the folder beside the program, installed at the
// same place on every computer, whatever the computers' names or machine
// ids: two computers cloned from one system image share a machine id). This
// process is the workstation in turn, and the path leads to its folder; the
// folder of the one not in turn is kept aside, under another name, as on its
// own disk.
class DuasPastas {
public:
    explicit DuasPastas(Ambiente &amb)
        : pasta(amb.raiz() + QStringLiteral("/remessas"))
    { }

    // The path leads to the folder of workstation `i` (1 or 2).
    ::testing::AssertionResult vez(int i)
    {
        if (i == m_naPasta)
            return ::testing::AssertionSuccess();
        const auto deLado = [this](int j) { return pasta + QStringLiteral(".estacao%1").arg(j); };
        if (!QDir().rename(pasta, deLado(m_naPasta)))
            return ::testing::AssertionFailure() << "a pasta não foi posta de lado";
        if (!(QFileInfo::exists(deLado(i)) ? QDir().rename(deLado(i), pasta) : QDir().mkpath(pasta)))
            return ::testing::AssertionFailure() << "a pasta da estação " << i << " não foi posta no caminho";
        m_naPasta = i;
        return ::testing::AssertionSuccess();
    }

    const QString pasta;

private:
    int m_naPasta = 1;
};

// A run of one workstation of the database is killed after its commit (or
// before it), and leaves its file under its temporary name, recorded. Then
// another party starts, or runs a remittance into the folder at that path:
// - the same computer, renamed or with its machine id changed (the folder
//   the run wrote into, whose id the row recorded);
// - the database moved to another data folder, or a copy of it at another
//   path, on that computer;
// - another computer, its own folder at the same path (another machine id,
//   or the same one, cloned), while the row records its owner, or has lost
//   it as an earlier version's row;
// - another computer whose folder at the same path is a copy of the owner's,
//   its id file and all (a system image made after a run, deployed to the
//   office's computers).
// Whoever sees the file whole names it and tells its user (a database at
// another path than the row's, with where the row's database was: it may
// be a copy). What is not seen is never judged: no other workstation tells
// of the file, nor drops its row, nor removes it; the owner's next start or
// run names it where nobody did, or, for a run that never committed,
// removes it.
TEST(RemessaInterrompida, SoQuemVeOArquivoODaNomeEAAusenciaSoContaNaPastaDaExecucao)
{
    enum Outro { MesmaPasta, BancoMovido, Copia, PastaPropria, PastaCopiada };
    enum Contado { Nada, Nomeado, NomeadoDeOutroBanco, JaNomeado };
    const struct {
        const char *caso;
        Outro outro;
        bool confirmada; // killed after its commit; otherwise before it
        bool semDono;    // the row's owner emptied, as in an earlier version's row
        Contado aoOutro, aoDono;
    } casos[] = {
        {"computador renomeado, ou com outra identidade de máquina", MesmaPasta, true, false, Nomeado, Nada},
        {"pasta de dados movida", BancoMovido, true, false, NomeadoDeOutroBanco, Nada},
        {"cópia do banco em outro caminho", Copia, true, false, NomeadoDeOutroBanco, JaNomeado},
        {"outra estação, ou a mesma identidade de máquina, com a sua pasta no mesmo caminho", PastaPropria, true, false, Nada,
         Nomeado},
        {"registro sem dono, outra estação com a sua pasta", PastaPropria, true, true, Nada, Nomeado},
        {"morta antes do commit, outra estação com a sua pasta", PastaPropria, false, false, Nada, Nada},
        {"outra estação com a sua pasta copiada desta, identificação e tudo", PastaCopiada, true, false, Nada, Nomeado},
        {"morta antes do commit, outra estação com a pasta copiada desta", PastaCopiada, false, false, Nada, Nada},
        {"morta antes do commit, a mesma pasta", MesmaPasta, false, false, Nada, Nada},
    };
    for (const auto &caso : casos)
        for (const bool inicio : {true, false}) {
            SCOPED_TRACE(std::string(caso.caso) + (inicio ? ", o outro inicia" : ", o outro gera uma remessa"));
            Ambiente amb;
            montarRemessa();
            inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
            inserirTitulo(7, {});
            DuasPastas pastas(amb);
            const auto em = [&](const QString &nome) { return pastas.pasta + QLatin1Char('/') + nome; };
            const QString primeiro = QStringLiteral("COBR400_1_15032024100000.txt");
            ASSERT_TRUE(matarEm(amb, em(primeiro), QString::fromLatin1(caso.confirmada ? "confirmada" : "disco")));
            const QStringList deixados = arquivosDaPasta(pastas.pasta);
            ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
            const QByteArray arquivo = lerArquivo(em(deixados.first()));
            if (caso.semDono)
                gCnnBanco.executar(
                    QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Id_pasta = '', Texto_banco = '', Caminho_banco = ''"));
            const QString registrada = caso.confirmada ? QStringLiteral("1") : QStringLiteral("0");
            const QString bancoOriginal = QFileInfo(amb.caminhoBanco()).canonicalFilePath();
            const auto contado = [&](Contado c) {
                switch (c) {
                case Nada:
                    break;
                case Nomeado:
                    return QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1',"
                                          " recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                        .arg(em(deixados.first()), em(primeiro));
                case NomeadoDeOutroBanco:
                    // Each case after its condition: the database moved here
                    // transmits it, a copy of one in use there never does.
                    return QStringLiteral("Este aviso é de um arquivo gravado com o banco de dados em '%1'. O arquivo da"
                                          " remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%2', recebeu seu"
                                          " nome: '%3'. Se este banco de dados foi movido de lá, acesse o Lorvex para"
                                          " transmiti-lo. Se foi copiado de lá, e aquele ainda está em uso, o arquivo é"
                                          " daquele: não o transmita nem o apague daqui.")
                        .arg(bancoOriginal, em(deixados.first()), em(primeiro));
                case JaNomeado:
                    return QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'."
                                          " Acesse o Lorvex para transmiti-lo.")
                        .arg(em(primeiro));
                }
                return QString();
            };

            // The other party, on its own connection to the database.
            const bool outraPasta = caso.outro == PastaPropria || caso.outro == PastaCopiada;
            if (outraPasta) {
                const QString id = pastas.pasta + QLatin1Char('/') + QLatin1String(arquivos::ArquivoDaIdentidade);
                const QString idDoDono = amb.raiz() + QStringLiteral("/id-do-dono");
                ASSERT_TRUE(caso.outro != PastaCopiada || QFile::copy(id, idDoDono));
                ASSERT_TRUE(pastas.vez(2));
                ASSERT_TRUE(caso.outro != PastaCopiada || QFile::copy(idDoDono, id));
            }
            Conexao copia(QStringLiteral("copia"));
            Conexao *outro = &gCnnBanco;
            if (caso.outro == BancoMovido) {
                const QString movido = amb.raiz() + QStringLiteral("/movido/fxdata.mdb");
                gCnnBanco.fechar();
                ASSERT_TRUE(QDir().mkpath(QFileInfo(movido).absolutePath()));
                ASSERT_TRUE(QFile::rename(amb.caminhoBanco(), movido));
                gCnnBanco.abrir(movido);
            }
            if (caso.outro == Copia) {
                const QString bancoCopia = amb.raiz() + QStringLiteral("/copia/fxdata.mdb");
                ASSERT_TRUE(QDir().mkpath(QFileInfo(bancoCopia).absolutePath()));
                ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), bancoCopia));
                copia.abrir(bancoCopia);
                outro = &copia;
            }
            QStringList daRemessa;
            if (inicio) {
                EXPECT_EQ(recuperarAoIniciar(*outro), contado(caso.aoOutro));
            } else {
                OpcoesRemessa o;
                o.caminho = em(QStringLiteral("COBR400_2_15032024100500.txt"));
                o.codCedente = Cedente;
                o.itens = {titulo(6)};
                const ResultadoRemessa r = BprGeraRemessaCobranca(*outro, o);
                ASSERT_TRUE(r.ok) << r.falha.toStdString();
                EXPECT_EQ(r.recuperacao, contado(caso.aoOutro));
                daRemessa << QFileInfo(o.caminho).fileName();
            }
            const bool outroNomeou = caso.aoOutro != Nada;
            const bool outroRemoveu = caso.outro == MesmaPasta && !caso.confirmada;
            EXPECT_EQ(remessasGravadasNoBanco(*outro), outroNomeou || outroRemoveu ? QStringList() : QStringList{registrada});
            if (outroNomeou) {
                EXPECT_TRUE(lerArquivo(em(primeiro)) == arquivo);
            } else if (!outroRemoveu && !outraPasta) {
                EXPECT_TRUE(lerArquivo(em(deixados.first())) == arquivo);
            }
            if (copia.aberta())
                copia.fechar();

            // The owner again, its folder as its run left it (or as the
            // other party, in the same folder, left it).
            ASSERT_TRUE(pastas.vez(1));
            QStringList esperados;
            if (caso.confirmada)
                esperados << primeiro;
            if (!outraPasta)
                esperados << daRemessa;
            if (inicio) {
                OpcoesRemessa o;
                o.caminho = em(QStringLiteral("COBR400_3_15032024101000.txt"));
                o.codCedente = Cedente;
                o.itens = {titulo(7)};
                const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
                ASSERT_TRUE(r.ok) << r.falha.toStdString();
                EXPECT_EQ(r.recuperacao, contado(caso.aoDono));
                esperados << QFileInfo(o.caminho).fileName();
            } else {
                EXPECT_EQ(recuperarAoIniciar(gCnnBanco), contado(caso.aoDono));
            }
            esperados.sort();
            EXPECT_EQ(arquivosDaPasta(pastas.pasta), esperados);
            if (caso.confirmada) {
                EXPECT_TRUE(lerArquivo(em(primeiro)) == arquivo);
            }
            EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
        }
}

// One folder reached by two computers whose locks stay on each (sshfs, a
// desktop's network place, NFS mounted nolock, CIFS mounted nobrl): the
// other workstation is granted every lock, whatever the run holds. A run
// held at a moment of its own while the other starts, or runs a remittance
// into the folder, then goes on:
// - its file just made and recorded, before its transaction: the other
//   takes its row and removes its file, and the run is refused before its
//   commit, nothing marked;
// - its file whole, its transaction open: the other cannot take its row (the
//   run holds the database) and removes nothing; the run commits and names
//   its file;
// - committed, before its file takes its name: the other names the file
//   and tells its user it is ready; the run finds it under its name and
//   tells the same.
// No committed remittance is ever left without its file, and every sentence
// is true.
TEST(RemessaInterrompida, PastaComTravasEmCadaComputadorNuncaDeixaRemessaSemArquivo)
{
    enum Fim { Recusada, Gerada };
    const struct {
        const char *caso;
        const char *momento;
        bool inicio; // the other starts; otherwise it runs a remittance into the folder
        Fim fim;
    } casos[] = {
        {"registrado o arquivo, o outro inicia", "anunciada", true, Recusada},
        {"registrado o arquivo, o outro gera uma remessa", "anunciada", false, Recusada},
        {"arquivo inteiro antes do commit, o outro inicia", "disco", true, Gerada},
        {"depois do commit, o outro inicia", "confirmada", true, Gerada},
        {"depois do commit, o outro gera uma remessa", "confirmada", false, Gerada},
    };
    const QByteArray inteiro = arquivoInteiro();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        montarRemessa();
        inserirTitulo(6, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
        RemessaSegura primeira(amb, nome, Cedente, ItensDoProcesso, QString::fromLatin1(caso.momento));
        ASSERT_TRUE(primeira.segura());
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
        const QString temporario = pasta + QLatin1Char('/') + deixados.first();

        // The other computer: every lock granted; a run holding the
        // database keeps it waiting a short while only.
        arquivos::definirTravaDeTeste([](int, short) { return 0; });
        gCnnBanco.definirTempoEspera(300);
        const QString contado = recuperarNoInicioOuNaRemessa(caso.inicio, pasta);
        arquivos::definirTravaDeTeste({});
        gCnnBanco.definirTempoEspera(dados::TempoEsperaPadrao);
        const bool confirmada = QLatin1String(caso.momento) == QLatin1String("confirmada");
        EXPECT_EQ(contado, confirmada ? QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome"
                                                       " provisório '%1', recebeu seu nome: '%2'. Acesse o Lorvex para"
                                                       " transmiti-lo.")
                                            .arg(temporario, nome)
                                      : QString());

        const QString saida = primeira.seguir();
        if (caso.fim == Recusada) {
            EXPECT_EQ(saida, QStringLiteral("O registro do arquivo '%1' foi descartado enquanto a remessa era gerada, como o de"
                                            " uma geração interrompida: a remessa não foi gerada. Gere-a novamente.\n")
                                 .arg(temporario));
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Cod_Titulo IN (1, 2, 3)"
                                                          " AND numero_registro <> 0")),
                      QVariant(qint64(0)));
            EXPECT_FALSE(QFileInfo::exists(nome));
            EXPECT_FALSE(QFileInfo::exists(temporario));
        } else {
            // The one who took the row told its user: the run says so.
            EXPECT_EQ(saida, confirmada
                                 ? QStringLiteral("ok\nArquivo '%1' gerado. Outra estação de trabalho deu a ele o seu nome e"
                                                  " já avisou o usuário dela para transmiti-lo: não o transmita outra vez"
                                                  " daqui.\n")
                                       .arg(nome)
                                 : QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para"
                                                  " transmitir o arquivo.\n")
                                       .arg(nome));
            EXPECT_EQ(enviadosHoje(), 3);
            EXPECT_TRUE(lerArquivo(nome) == inteiro);
            EXPECT_FALSE(QFileInfo::exists(temporario));
        }
        EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
    }
}

// The other workstation meets a live run's row R: the run held after its
// commit, or once its file has its name, or with its take of the row
// refused by another program that holds the database. Its user is the one
// told to transmit wherever its lock is seen; where it is not (every
// workstation keeps its locks), the other one's recovery names the file,
// takes the row and tells its own user, and the run tells its user that. A
// take refused tells nothing ready: the next start tells it. Exactly one
// user is told to transmit the file, and what the run says is true.
TEST(RemessaInterrompida, UmSoUsuarioOuveQueOArquivoDeUmaRemessaVivaEstaPronto)
{
    enum Pronto { PelaExecucao, PeloOutro, PeloProximoInicio };
    const struct {
        const char *caso;
        const char *momento;
        bool travasVistas;
        bool escritaSegura; // another program holds the database while the run takes its row
        Pronto pronto;
    } casos[] = {
        {"depois do commit, travas vistas", "confirmada", true, false, PelaExecucao},
        {"com o nome, travas vistas", "nomeada", true, false, PelaExecucao},
        {"com o nome e a retirada do registro recusada, travas vistas", "nomeada", true, true, PeloProximoInicio},
        {"depois do commit, travas em cada computador", "confirmada", false, false, PeloOutro},
        {"com o nome, travas em cada computador", "nomeada", false, false, PeloOutro},
        {"com o nome e a retirada do registro recusada, travas em cada computador", "nomeada", false, true, PeloProximoInicio},
    };
    const QByteArray inteiro = arquivoInteiro();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        montarRemessa();
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
        RemessaSegura primeira(amb, nome, Cedente, ItensDoProcesso + QStringList{QStringLiteral("espera:300")},
                               QString::fromLatin1(caso.momento));
        ASSERT_TRUE(primeira.segura());
        const QString temporario = pasta + QLatin1Char('/') + arquivosDaPasta(pasta).filter(QStringLiteral(".gravando")).value(0);

        // The other workstation starts; where locks stay on each computer,
        // it is granted every lock.
        const auto iniciarOOutro = [&] {
            if (!caso.travasVistas)
                arquivos::definirTravaDeTeste([](int, short) { return 0; });
            gCnnBanco.definirTempoEspera(300);
            const QString contado = recuperarAoIniciar(gCnnBanco);
            arquivos::definirTravaDeTeste({});
            gCnnBanco.definirTempoEspera(dados::TempoEsperaPadrao);
            return contado;
        };
        QString doOutro;
        QString saida;
        if (caso.escritaSegura) {
            // The run takes its row while another program writes.
            Conexao outra(QStringLiteral("outra"));
            outra.abrir(amb.caminhoBanco());
            Transacao escrita(outra);
            saida = primeira.seguir();
        } else {
            doOutro = iniciarOOutro();
            saida = primeira.seguir();
        }
        const QString depois = iniciarOOutro();
        const QString proximo = recuperarAoIniciar(gCnnBanco);

        const QString prontoNoInicio =
            QLatin1String(caso.momento) == QLatin1String("confirmada")
                ? QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                                 " nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                      .arg(temporario, nome)
                : QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                                 " Lorvex para transmiti-lo.")
                      .arg(nome);
        const QString prontoNaExecucao =
            QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.\n").arg(nome);
        switch (caso.pronto) {
        case PelaExecucao:
            EXPECT_EQ(doOutro, QString());
            EXPECT_EQ(saida, prontoNaExecucao);
            EXPECT_EQ(depois, QString());
            break;
        case PeloOutro:
            EXPECT_EQ(doOutro, prontoNoInicio);
            EXPECT_EQ(saida,
                      QStringLiteral("ok\nArquivo '%1' gerado. Outra estação de trabalho deu a ele o seu nome e já avisou o"
                                     " usuário dela para transmiti-lo: não o transmita outra vez daqui.\n")
                          .arg(nome));
            EXPECT_EQ(depois, QString());
            break;
        case PeloProximoInicio:
            EXPECT_EQ(saida, QStringLiteral("ok\nArquivo '%1' gerado, mas o banco de dados, ocupado por outro programa ou com uma"
                                            " falha, não pôde registrar que ele está pronto. Não o transmita ainda: o próximo"
                                            " início do programa, ou a próxima remessa gerada nesta pasta, vai conferi-lo e"
                                            " dizer se ele pode ser transmitido.\n")
                                 .arg(nome));
            EXPECT_EQ(depois, prontoNoInicio);
            break;
        }
        EXPECT_EQ(proximo, QString());
        // One user told, once; the file whole under its name, and nothing
        // left to tell of.
        const QRegularExpression transmitir(QStringLiteral("Acess[ae]r? o Lorvex"));
        EXPECT_EQ(int(doOutro.count(transmitir) + saida.count(transmitir) + depois.count(transmitir)), 1);
        EXPECT_TRUE(lerArquivo(nome) == inteiro);
        EXPECT_EQ(arquivosDaPasta(pasta), QStringList{QFileInfo(nome).fileName()});
        EXPECT_EQ(enviadosHoje(), 3);
        EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
    }
}

// Another workstation, its own folder at the same path, starts in the
// instant between the first one's commit and the step that names its file:
// nothing is told there of a remittance that is sound, and the first run
// ends as if nobody had started.
TEST(RemessaInterrompida, OutraEstacaoQueIniciaAntesDoNomeNaoEContadaDoArquivo)
{
    Ambiente amb;
    montarRemessa();
    DuasPastas pastas(amb);
    const QString nome = pastas.pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
    RemessaSegura primeira(amb, nome, Cedente, ItensDoProcesso);
    ASSERT_TRUE(primeira.segura());

    ASSERT_TRUE(pastas.vez(2));
    EXPECT_EQ(recuperarAoIniciar(gCnnBanco), QString());
    EXPECT_EQ(remessasGravadasNoBanco(), QStringList{QStringLiteral("1")});
    ASSERT_TRUE(pastas.vez(1));

    EXPECT_EQ(primeira.seguir(),
              QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.\n").arg(nome));
    EXPECT_EQ(arquivosDaPasta(pastas.pasta), QStringList{QFileInfo(nome).fileName()});
    EXPECT_EQ(enviadosHoje(), 3);
    EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
}

// The data folder copied to another computer at the same path: the copy
// keeps the database's own text and the path. Its run is stopped after its
// commit, leaving its file in the remittance folder both share; the
// original, which never recorded that file, does not take it for a file of
// its own, and leaves it where it is.
TEST(RemessaInterrompida, CopiaDoBancoNoMesmoCaminhoEmOutroComputadorGuardaSeuArquivo)
{
    Ambiente amb;
    montarRemessa();
    inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
    ASSERT_FALSE(remittance::bancoDasRemessas(gCnnBanco, true).texto.isEmpty());

    // The copy takes the original's place at the path while its run goes.
    gCnnBanco.fechar();
    const QString original = amb.caminhoBanco() + QStringLiteral(".original");
    ASSERT_TRUE(QFile::rename(amb.caminhoBanco(), original));
    ASSERT_TRUE(QFile::copy(original, amb.caminhoBanco()));
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(matarEm(amb, pasta + QStringLiteral("/b.txt"), QStringLiteral("confirmada")));
    const QStringList daCopia = arquivosDaPasta(pasta);
    ASSERT_EQ(daCopia.size(), 1) << daCopia.join(u' ').toStdString();
    const QByteArray arquivoCopia = lerArquivo(pasta + QLatin1Char('/') + daCopia.first());
    ASSERT_TRUE(QFile::rename(amb.caminhoBanco(), amb.caminhoBanco() + QStringLiteral(".copia")));
    ASSERT_TRUE(QFile::rename(original, amb.caminhoBanco()));
    gCnnBanco.abrir(amb.caminhoBanco());

    OpcoesRemessa o;
    o.caminho = pasta + QStringLiteral("/a.txt");
    o.codCedente = Cedente;
    o.itens = {titulo(6)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.recuperacao, QString());
    EXPECT_EQ(arquivosDaPasta(pasta), (QStringList{QStringLiteral("a.txt"), daCopia.first()}));
    EXPECT_TRUE(lerArquivo(pasta + QLatin1Char('/') + daCopia.first()) == arquivoCopia);
}

// The database's own text emptied by hand counts as none: the next run
// makes a new one, records its file with it, and the leftover of a run that
// never committed is known by its row and removed.
TEST(RemessaInterrompida, TextoDoBancoApagadoAMaoEFeitoDeNovo)
{
    Ambiente amb;
    montarRemessa();
    inserirTitulo(6, {});
    ASSERT_FALSE(remittance::bancoDasRemessas(gCnnBanco, true).texto.isEmpty());
    gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_MARCA SET Marca = ''"));
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(matarEm(amb, pasta + QStringLiteral("/r1.txt"), QStringLiteral("disco")));
    ASSERT_EQ(arquivosDaPasta(pasta).size(), 1);
    const QString texto = gCnnBanco.valorUnico(QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA")).toString();
    EXPECT_EQ(texto.size(), 20);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Situacao || ' ' || Texto_banco FROM TBREMESSA_GRAVADA")),
              QVariant(QStringLiteral("G ") + texto));

    OpcoesRemessa o;
    o.caminho = pasta + QStringLiteral("/r2.txt");
    o.codCedente = Cedente;
    o.itens = {titulo(6)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(arquivosDaPasta(pasta), QStringList{QStringLiteral("r2.txt")});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA")).toString(), texto);
    EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
}

// The run that nobody stops, in its own process as above.
TEST(RemessaInterrompida, ProcessoQueTerminaDeixaOArquivoComSeuNome)
{
    const QByteArray inteiro = arquivoInteiro();
    Ambiente amb;
    montarRemessa();
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    QProcess p;
    p.start(QStringLiteral(FX_PROCESSO_REMESSA),
            QStringList{amb.caminhoBanco(), pasta + QStringLiteral("/r.txt"), Cedente, QStringLiteral("nenhuma")}
                + ItensDoProcesso);
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardOutput().toStdString();
    EXPECT_EQ(arquivosDaPasta(pasta), QStringList{QStringLiteral("r.txt")});
    EXPECT_TRUE(lerArquivo(pasta + QStringLiteral("/r.txt")) == inteiro);
    EXPECT_EQ(enviadosHoje(), 3);
}

// The file of a run killed after its commit, changed under its temporary
// name before any recovery: in its middle, in its trailer, cut, swapped for
// another remittance of the same size, or replaced by a hard link to a file
// outside the folder that holds the very bytes the run wrote. Neither the
// program's start nor the next run in the folder gives it its name or tells
// it ready: it stays under its temporary name, with its row (so that no
// sweep takes it for a leftover), and the user is told to undo the
// remittance. A naming stopped between its link and the removal of the
// temporary name (both names on the run's file) is still completed.
TEST(RemessaInterrompida, ArquivoAlteradoComONomeProvisorioNaoRecebeONome)
{
    enum Recuperacao { Inicio, ProximaRemessa };
    const auto alterarEm = [](qint64 posicao) {
        return [posicao](const QString &temporario, const QString &) {
            QFile f(temporario);
            if (!f.open(QIODevice::ReadWrite) || !f.seek(posicao < 0 ? f.size() + posicao : posicao))
                return false;
            char c = 0;
            if (!f.getChar(&c) || !f.seek(f.pos() - 1))
                return false;
            return f.putChar(c == '0' ? '1' : '0');
        };
    };
    const struct {
        const char *caso;
        std::function<bool(const QString &temporario, const QString &raiz)> mudar;
        bool alterado;
    } casos[] = {
        // The first title's amount, in the middle of the file.
        {"alterado no meio", alterarEm(402 + 130), true},
        // The trailer's sequence number.
        {"alterado no trailer", alterarEm(-3), true},
        {"cortado", [](const QString &t, const QString &) { return QFile::resize(t, QFileInfo(t).size() - 402); }, true},
        {"trocado por outra remessa do mesmo tamanho",
         [](const QString &t, const QString &raiz) {
             const QString outra = raiz + QStringLiteral("/outra/O.txt");
             return QFileInfo(outra).size() == QFileInfo(t).size()
                    && ::rename(QFile::encodeName(outra).constData(), QFile::encodeName(t).constData()) == 0;
         },
         true},
        {"trocado por um link para um arquivo de fora com o mesmo conteúdo",
         [](const QString &t, const QString &raiz) {
             const QString fora = raiz + QStringLiteral("/fora.txt");
             return QFile::copy(t, fora) && QFile::remove(t)
                    && ::link(QFile::encodeName(fora).constData(), QFile::encodeName(t).constData()) == 0;
         },
         true},
        {"nomeação parada entre o link e a remoção do nome provisório",
         [](const QString &t, const QString &) {
             return ::link(QFile::encodeName(t).constData(),
                           QFile::encodeName(QFileInfo(t).absolutePath() + QStringLiteral("/R.txt")).constData())
                    == 0;
         },
         false},
    };
    for (const auto &caso : casos)
        for (const Recuperacao recuperacao : {Inicio, ProximaRemessa}) {
            SCOPED_TRACE(std::string(caso.caso) + (recuperacao == Inicio ? ", no início" : ", na próxima remessa"));
            Ambiente amb;
            inserirDuasEmpresas();
            inserirTitulo(6, {});
            const QString pasta = amb.raiz() + QStringLiteral("/remessas");
            const QString nome = pasta + QStringLiteral("/R.txt");
            RemessaSegura remessa(amb, nome, Cedente, {QStringLiteral("R:1")});
            ASSERT_TRUE(remessa.segura());
            remessa.matar();
            // The other beneficiary's remittance of one title, as large as
            // the killed run's, generated elsewhere.
            OpcoesRemessa outra;
            outra.caminho = amb.raiz() + QStringLiteral("/outra/O.txt");
            ASSERT_TRUE(QDir().mkpath(amb.raiz() + QStringLiteral("/outra")));
            outra.codCedente = OutroCedente;
            outra.itens = {titulo(2)};
            const ResultadoRemessa gerada = BprGeraRemessaCobranca(gCnnBanco, outra);
            ASSERT_TRUE(gerada.ok) << gerada.falha.toStdString();
            const QStringList deixados = arquivosDaPasta(pasta);
            ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
            const QString temporario = pasta + QLatin1Char('/') + deixados.first();
            const QByteArray gravado = lerArquivo(temporario);
            ASSERT_TRUE(cabeNosLayouts(gravado));
            ASSERT_TRUE(caso.mudar(temporario, amb.raiz()));
            const QByteArray mudado = lerArquivo(temporario);

            const QString texto = recuperarNoInicioOuNaRemessa(recuperacao == Inicio, pasta);
            const QStringList outros = recuperacao == Inicio ? QStringList() : QStringList{QStringLiteral("S.txt")};
            const qint64 linhas = gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")).toLongLong();
            if (!caso.alterado) {
                EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório"
                                                " '%1', recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                     .arg(temporario, nome));
                EXPECT_TRUE(lerArquivo(nome) == gravado);
                EXPECT_EQ(arquivosDaPasta(pasta), QStringList{QStringLiteral("R.txt")} + outros);
                EXPECT_EQ(linhas, 0);
                continue;
            }
            EXPECT_EQ(texto, QStringLiteral("O arquivo '%1', da remessa 1 de 15/03/2024, não é mais o que a remessa gravou: ele"
                                            " foi alterado ou trocado por outro, e por isso não recebeu o nome '%2'. Não o"
                                            " transmita: desfaça a remessa e gere-a novamente.")
                                 .arg(temporario, nome));
            EXPECT_FALSE(texto.contains(QStringLiteral("recebeu seu nome")) || texto.contains(QStringLiteral("pronto")));
            // Nothing named, nothing removed, the changed file as it was.
            EXPECT_FALSE(QFileInfo::exists(nome));
            EXPECT_EQ(arquivosDaPasta(pasta), QStringList{deixados.first()} + outros);
            EXPECT_TRUE(lerArquivo(temporario) == mudado);
            // Its row stays: told again, never swept as a leftover.
            EXPECT_EQ(linhas, 1);
            EXPECT_EQ(recuperarAoIniciar(), texto);
            EXPECT_FALSE(QFileInfo::exists(nome));
        }
}

// A run killed on a folder without links nor the flags of renameat2 (a FUSE
// folder), at the instant its empty claim holds the chosen name and before
// its file moved onto it. The recovery, at the start or at the next run in
// the folder, does not take the claim for another file: it tells the user
// that the name is held by an empty file, left by the interrupted run, that
// may be removed; once it is, the file takes its name.
TEST(RemessaInterrompida, ReservaVaziaDeUmaNomeacaoInterrompidaEDitaComoTal)
{
    for (const bool inicio : {true, false}) {
        SCOPED_TRACE(inicio ? "no início" : "na próxima remessa");
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        inserirTitulo(1, {});
        inserirTitulo(6, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");
        RemessaSegura remessa(amb, nome, Cedente,
                              {QStringLiteral("R:1"), QStringLiteral("sem-link"), QStringLiteral("sem-renameat2")},
                              QStringLiteral("nomeando"));
        ASSERT_TRUE(remessa.segura());
        remessa.matar();
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 2) << deixados.join(u' ').toStdString();
        ASSERT_EQ(QFileInfo(nome).size(), 0);
        const QString temporario = pasta + QLatin1Char('/') + deixados.at(deixados.at(0) == QLatin1String("R.txt") ? 1 : 0);
        const QByteArray gravado = lerArquivo(temporario);
        ASSERT_TRUE(cabeNosLayouts(gravado));

        EXPECT_EQ(recuperarNoInicioOuNaRemessa(inicio, pasta),
                  QStringLiteral("O arquivo da remessa 1 de 15/03/2024 ficou em '%1', porque já existe um arquivo vazio com"
                                 " o nome '%2', provavelmente deixado por uma geração de remessa interrompida. Esse"
                                 " arquivo vazio pode ser apagado; depois disso, o arquivo da remessa receberá seu nome"
                                 " no próximo início do programa ou na próxima remessa gerada nesta pasta.")
                      .arg(temporario, nome));
        EXPECT_TRUE(lerArquivo(temporario) == gravado);
        EXPECT_EQ(QFileInfo(nome).size(), 0);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(1)));

        // The user removes the empty file: the next start names the
        // remittance's file.
        ASSERT_TRUE(QFile::remove(nome));
        EXPECT_EQ(recuperarAoIniciar(gCnnBanco),
                  QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome"
                                 " provisório '%1', recebeu seu nome: '%2'. Acesse o Lorvex para"
                                 " transmiti-lo.")
                      .arg(temporario, nome));
        EXPECT_TRUE(lerArquivo(nome) == gravado);
    }
}

// One byte of the file changed by hand, in its middle: the file still begins
// as a remittance file does.
bool alterarNoMeio(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadWrite) || !f.seek(402 + 130))
        return false;
    char c = 0;
    if (!f.getChar(&c) || !f.seek(f.pos() - 1))
        return false;
    return f.putChar(c == '0' ? '1' : '0');
}

// The sentence for a file kept of a remittance undone: changed, or not to be
// checked (its row keeps no digest).
QString arquivoDeRemessaDesfeita(const QString &temporario, qint64 numero, bool semResumo = false)
{
    if (semResumo)
        return QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2 de 15/03/2024, que o gravou, foi desfeita, e o"
                              " registro dela não guarda o resumo do arquivo, por isso não se pode conferir que ele é o que"
                              " ela gravou, e ele não foi apagado. Não o transmita; apague-o se não precisar dele.")
            .arg(temporario)
            .arg(numero);
    return QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2 de 15/03/2024, que o gravou, foi desfeita, e ele não é"
                          " mais o que ela gravou (foi alterado ou trocado por outro), por isso não foi apagado. Não o"
                          " transmita; apague-o se não precisar dele.")
        .arg(temporario)
        .arg(numero);
}

// The file of a run killed after its commit, kept under its temporary name,
// and then its remittance undone. The next run in the folder and the next
// start remove it only while it is what the run wrote and no other name
// leads to it; a file changed by hand, or one another name leads to, is not
// provably that file: it stays where it is, and its user is told where at
// every recovery, until it is gone.
TEST(RemessaInterrompida, ArquivoDeRemessaDesfeitaSoSaiSeAindaEOQueARemessaGravou)
{
    enum Mudanca { Nenhuma, NoMeio, OutroNome, SemResumo };
    const struct {
        const char *caso;
        Mudanca mudanca;
    } casos[] = {
        {"o arquivo que a remessa gravou", Nenhuma},
        {"alterado à mão", NoMeio},
        {"outro nome leva a ele", OutroNome},
        {"o resumo apagado do registro", SemResumo},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        montarRemessa();
        inserirTitulo(6, {});
        inserirTitulo(7, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const auto em = [&](const QString &nome) { return pasta + QLatin1Char('/') + nome; };
        ASSERT_TRUE(matarEm(amb, em(QStringLiteral("COBR400_1_15032024100000.txt")), QStringLiteral("confirmada")));
        const QStringList deixados = arquivosDaPasta(pasta);
        ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
        const QString temporario = em(deixados.first());
        const QString outroNome = amb.raiz() + QStringLiteral("/copia.txt");
        if (caso.mudanca == NoMeio) {
            ASSERT_TRUE(alterarNoMeio(temporario));
        }
        if (caso.mudanca == OutroNome) {
            ASSERT_EQ(::link(QFile::encodeName(temporario).constData(), QFile::encodeName(outroNome).constData()), 0);
        }
        if (caso.mudanca == SemResumo)
            gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Resumo_arquivo = ''"));
        const QByteArray guardado = lerArquivo(temporario);
        ASSERT_TRUE(guardado.startsWith("01REMESSA"));

        const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
        const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                            remittance::itensDaRemessa(gCnnBanco, chave));
        EXPECT_EQ(d.titulosDesfeitos, 3);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Situacao FROM TBREMESSA_GRAVADA")), QVariant(QStringLiteral("D")));
        const bool fica = caso.mudanca != Nenhuma;
        const QString contado = fica ? arquivoDeRemessaDesfeita(temporario, 1, caso.mudanca == SemResumo) : QString();

        // The next run in the folder, then the next start.
        OpcoesRemessa o;
        o.caminho = em(QStringLiteral("COBR400_2_15032024100500.txt"));
        o.codCedente = Cedente;
        o.itens = {titulo(6)};
        const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.recuperacao, contado);
        EXPECT_EQ(QFileInfo::exists(temporario), fica);
        EXPECT_EQ(recuperarAoIniciar(gCnnBanco), contado);
        EXPECT_EQ(QFileInfo::exists(temporario), fica);
        EXPECT_EQ(remessasGravadasNoBanco(), fica ? QStringList{QStringLiteral("1")} : QStringList());
        if (!fica)
            continue;
        EXPECT_TRUE(lerArquivo(temporario) == guardado);
        // The user removes it: nothing more is told; its row stays, as no
        // row goes because its file is not seen.
        ASSERT_TRUE(QFile::remove(temporario));
        EXPECT_EQ(recuperarAoIniciar(gCnnBanco), QString());
        EXPECT_EQ(remessasGravadasNoBanco(), QStringList{QStringLiteral("1")});
        if (caso.mudanca == OutroNome) {
            EXPECT_TRUE(lerArquivo(outroNome) == guardado);
        }
    }
}

// The file of a run killed once it had its name, before it told its user,
// and then its remittance undone: the file under the chosen name is the
// user's, never removed, and the user is told once that it is the undone
// remittance's and must not be transmitted.
TEST(RemessaInterrompida, ArquivoJaNomeadoDeRemessaDesfeitaEContadoUmaVez)
{
    Ambiente amb;
    montarRemessa();
    inserirTitulo(6, {});
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    const QString nome = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
    ASSERT_TRUE(matarEm(amb, nome, QStringLiteral("nomeada")));
    const QByteArray guardado = lerArquivo(nome);
    ASSERT_TRUE(guardado.startsWith("01REMESSA"));
    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
    EXPECT_EQ(remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave)).titulosDesfeitos, 3);

    OpcoesRemessa o;
    o.caminho = pasta + QStringLiteral("/COBR400_2_15032024100500.txt");
    o.codCedente = Cedente;
    o.itens = {titulo(6)};
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.recuperacao, QStringLiteral("O arquivo '%1' é o da remessa 1 de 15/03/2024, que foi desfeita: não o transmita;"
                                            " apague-o se não precisar dele.")
                                 .arg(nome));
    EXPECT_TRUE(lerArquivo(nome) == guardado);
    EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
    EXPECT_EQ(recuperarAoIniciar(gCnnBanco), QString());
}

// Two databases' runs replace one agreed file (yesterday's) in one folder.
// The first one's run was told success; then the second one's run, which
// had agreed to replace yesterday's file too, exchanged its file with what
// held the name and was killed right after, leaving the first database's
// remittance under its own temporary name and its row "R" (laid out here as
// it leaves them). The name holds the second one's file, or (the user having
// put it back) yesterday's. The second database is told, its user undoes
// its remittance and runs it again, and starts again: the first database's
// remittance is never removed from the folder, nor taken for the second's.
TEST(RemessaInterrompida, RemessaDeOutroBancoNoNomeProvisorioSobreviveAoDesfazer)
{
    const struct {
        const char *caso;
        bool nomeComASegunda; // the name holds the second run's file
    } casos[] = {
        {"o nome com o arquivo da segunda", true},
        {"o nome com o arquivo de ontem", false},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        inserirDuasEmpresas();
        inserirTitulo(3, {{QStringLiteral("Cod_cedente"), OutroCedente}});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const auto em = [&](const QString &nome) { return pasta + QLatin1Char('/') + nome; };
        const QString nome = em(QStringLiteral("R.txt"));
        ASSERT_TRUE(arquivoDeOntem(nome));
        const QString bancoB = amb.raiz() + QStringLiteral("/dadosB/fxdata.mdb");
        ASSERT_TRUE(QDir().mkpath(QFileInfo(bancoB).absolutePath()));
        ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), bancoB));

        // The first database's run replaces yesterday's file: success.
        OpcoesRemessa a;
        a.caminho = nome;
        a.codCedente = Cedente;
        a.itens = {titulo(1)};
        a.substituivel = remittance::identidadeDoArquivo(nome);
        const ResultadoRemessa ra = BprGeraRemessaCobranca(gCnnBanco, a);
        ASSERT_TRUE(ra.ok) << ra.falha.toStdString();
        const QByteArray arquivoA = lerArquivo(nome);
        ASSERT_EQ(cedenteDoArquivo(nome), Cedente);

        // The second database's run, killed after its commit.
        {
            RemessaSegura b(bancoB, nome, OutroCedente, {QStringLiteral("R:2")});
            ASSERT_TRUE(b.segura());
            b.matar();
        }
        QStringList temporarios = arquivosDaPasta(pasta);
        temporarios.removeOne(QStringLiteral("R.txt"));
        ASSERT_EQ(temporarios.size(), 1);
        const QString temporarioB = em(temporarios.first());
        const QByteArray arquivoB = lerArquivo(temporarioB);
        ASSERT_EQ(cedenteDoArquivo(temporarioB), OutroCedente);
        // As its exchange left the folder.
        ASSERT_EQ(::renameat2(AT_FDCWD, QFile::encodeName(temporarioB).constData(), AT_FDCWD, QFile::encodeName(nome).constData(),
                              RENAME_EXCHANGE),
                  0);
        if (!caso.nomeComASegunda) {
            ASSERT_TRUE(QFile::remove(nome));
            ASSERT_TRUE(arquivoDeOntem(nome));
        }
        ASSERT_TRUE(lerArquivo(temporarioB) == arquivoA);

        Conexao conexaoB(QStringLiteral("b"));
        conexaoB.abrir(bancoB);
        const QString contado =
            caso.nomeComASegunda
                ? QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'. Acesse o"
                                 " Lorvex para transmiti-lo. O arquivo '%2', que ficou com o nome provisório dela, não é o que"
                                 " ela gravou e foi mantido; confira-o antes de apagá-lo.")
                      .arg(nome, temporarioB)
                : QStringLiteral("O arquivo '%1', da remessa 1 de 15/03/2024, não é mais o que a remessa gravou: ele foi alterado"
                                 " ou trocado por outro, e por isso não recebeu o nome '%2'. Não o transmita: desfaça a remessa"
                                 " e gere-a novamente.")
                      .arg(temporarioB, nome);
        EXPECT_EQ(recuperarAoIniciar(conexaoB), contado);
        EXPECT_TRUE(lerArquivo(temporarioB) == arquivoA);

        // Its user undoes it, and generates it again into the same folder.
        const remittance::ChaveRemessa chave{OutroCedente, QStringLiteral("15/03/2024"), 1};
        const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(conexaoB, chave,
                                                                            remittance::itensDaRemessa(conexaoB, chave));
        EXPECT_EQ(d.titulosDesfeitos, 1);
        const QString depois = caso.nomeComASegunda ? QString() : arquivoDeRemessaDesfeita(temporarioB, 1);
        OpcoesRemessa b;
        b.caminho = em(QStringLiteral("R2.txt"));
        b.codCedente = OutroCedente;
        b.itens = {titulo(2), titulo(3)};
        const ResultadoRemessa rb = BprGeraRemessaCobranca(conexaoB, b);
        ASSERT_TRUE(rb.ok) << rb.falha.toStdString();
        EXPECT_EQ(rb.recuperacao, depois);
        EXPECT_EQ(recuperarAoIniciar(conexaoB), depois);
        conexaoB.fechar();
        // And the first database's own start.
        EXPECT_EQ(recuperarAoIniciar(gCnnBanco), QString());

        // The first database's remittance is still in the folder, whole.
        EXPECT_TRUE(lerArquivo(temporarioB) == arquivoA);
        EXPECT_EQ(lerArquivo(nome), caso.nomeComASegunda ? arquivoB : QByteArray("ONTEM"));
    }
}

// The file of a run killed after its commit, changed under its temporary
// name, of a remittance the undo no longer lists: its titles cleaned up, or
// all of them taken by the bank. The user is told the way out: recover the
// titles, then undo the remittance, or remove the file; or only remove the
// file. Once the user removed it, every recovery tells it as not in this
// folder, by what can still be done, and keeps the row.
TEST(RemessaInterrompida, ArquivoAlteradoDeRemessaQueNaoSeDesfazMaisDizASaida)
{
    enum Situacao { Desfazivel, Limpa, SemItens };
    const struct {
        const char *caso;
        Situacao situacao;
    } casos[] = {
        {"a remessa se desfaz", Desfazivel},
        {"os títulos foram limpos", Limpa},
        {"o banco tomou os títulos", SemItens},
    };
    for (const auto &caso : casos)
        for (const bool inicio : {true, false}) {
            SCOPED_TRACE(std::string(caso.caso) + (inicio ? ", no início" : ", na próxima remessa"));
            Ambiente amb;
            inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
            for (qint64 cod : {1, 2, 3, 6})
                inserirTitulo(cod, {});
            const QString pasta = amb.raiz() + QStringLiteral("/remessas");
            const QString nome = pasta + QStringLiteral("/R.txt");
            {
                RemessaSegura remessa(amb, nome, Cedente, {QStringLiteral("R:1"), QStringLiteral("R:2"), QStringLiteral("R:3")});
                ASSERT_TRUE(remessa.segura());
                remessa.matar();
            }
            const QStringList deixados = arquivosDaPasta(pasta);
            ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
            const QString temporario = pasta + QLatin1Char('/') + deixados.first();
            ASSERT_TRUE(alterarNoMeio(temporario));
            const QByteArray mudado = lerArquivo(temporario);
            if (caso.situacao == Limpa) {
                const titles::limpeza::ResultadoLimpeza l = titles::limpeza::limparTitulos(
                    gCnnBanco, {1, 2, 3}, QStringLiteral("G"), QStringLiteral("TESTE"));
                ASSERT_EQ(l.titulos, 3);
            }
            if (caso.situacao == SemItens)
                gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 2 WHERE Cod_Titulo IN (1, 2, 3)"));

            const QString alterado = QStringLiteral("O arquivo '%1', da remessa 1 de 15/03/2024, não é mais o que a remessa"
                                                    " gravou: ele foi alterado ou trocado por outro, e por isso não recebeu o"
                                                    " nome '%2'. Não o transmita")
                                         .arg(temporario, nome);
            const QString saidas[] = {
                QStringLiteral(": desfaça a remessa e gere-a novamente."),
                QStringLiteral(". Os títulos dessa remessa foram excluídos pela limpeza, e por isso ela não aparece para ser"
                               " desfeita: para gerá-la novamente, recupere-os em \"Ferramentas\" > \"Limpeza\" > \"Recuperar"
                               " Títulos\" e desfaça a remessa; se não for gerá-la novamente, apague o arquivo '%1'.")
                    .arg(temporario),
                QStringLiteral(". A remessa não tem mais itens que possam ser desfeitos: apague o arquivo '%1'.").arg(temporario),
            };
            EXPECT_EQ(recuperarNoInicioOuNaRemessa(inicio, pasta), alterado + saidas[caso.situacao]);
            EXPECT_TRUE(lerArquivo(temporario) == mudado);
            EXPECT_FALSE(QFileInfo::exists(nome));
            EXPECT_EQ(remessasGravadasNoBanco(), QStringList{QStringLiteral("1")});

            // The user removes the file: it is told as not in this folder
            // (another computer may have a folder at this path), by what can
            // still be done, at every recovery until the remittance is
            // undone; where nothing can be done, nothing is told. The row
            // stays either way.
            ASSERT_TRUE(QFile::remove(temporario));
            const QString sumidas[] = {
                QStringLiteral(" Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, desfaça a remessa"
                               " e gere-a novamente."),
                QStringLiteral(" Se ele não estiver em nenhum computador, e você não o moveu nem o transmitiu, recupere os"
                               " títulos dessa remessa em \"Ferramentas\" > \"Limpeza\" > \"Recuperar Títulos\", desfaça a"
                               " remessa e gere-a novamente."),
                QString(),
            };
            const QString foraDaPasta =
                caso.situacao == SemItens
                    ? QString()
                    : QStringLiteral("O arquivo da remessa 1 de 15/03/2024 não está nesta pasta: nem em '%1' nem em '%2'. Se"
                                     " outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e receberá seu"
                                     " nome quando o programa iniciar naquele computador.")
                              .arg(temporario, nome)
                          + sumidas[caso.situacao];
            for (int vez = 0; vez < 2; ++vez) {
                EXPECT_EQ(recuperarAoIniciar(gCnnBanco), foraDaPasta);
                EXPECT_EQ(remessasGravadasNoBanco(), QStringList{QStringLiteral("1")});
            }
        }
}

// A kept file another run left ready (killed after its commit). A run into
// the same folder gives it its name, and is killed before it tells its
// user: its own file made, or whole on the disk, or named. The kept file's
// row is left for the next start, which tells the file ready, once.
TEST(RemessaInterrompida, OArquivoQueUmaRemessaNomeiaEContadoMesmoQueElaMorraAntesDeContar)
{
    for (const char *parada : {"anunciada", "disco", "nomeada"}) {
        SCOPED_TRACE(parada);
        Ambiente amb;
        montarRemessa();
        inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
        inserirTitulo(7, {});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString primeiro = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
        const QString segundo = pasta + QStringLiteral("/COBR400_2_15032024100500.txt");
        ASSERT_TRUE(matarEm(amb, primeiro, QStringLiteral("confirmada")));
        {
            RemessaSegura segunda(amb, segundo, Cedente, {QStringLiteral("R:6"), QStringLiteral("R:7")},
                                  QString::fromLatin1(parada));
            ASSERT_TRUE(segunda.segura());
            // Its recovery has named the kept file already.
            EXPECT_TRUE(QFileInfo::exists(primeiro));
        } // killed there
        const QString pronto = QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome"
                                              " '%1'. Acesse o Lorvex para transmiti-lo.")
                                   .arg(primeiro);
        const QStringList avisos = recuperarAoIniciar().split(QStringLiteral("\r\n\r\n"));
        EXPECT_EQ(avisos.count(pronto), 1) << avisos.join(u'|').toStdString();
        EXPECT_EQ(recuperarAoIniciar(), QString());
    }
}

// The same run held there instead, while another workstation starts: that
// start tells the kept file ready, and the run, let go, tells it to nobody
// again: one user is told. Let go without such a start, the run tells it.
TEST(RemessaInterrompida, OArquivoQueUmaRemessaNomeiaEContadoAUmSoUsuario)
{
    for (const bool outroInicio : {true, false})
        for (const char *parada : {"anunciada", "confirmada", "nomeada"}) {
            SCOPED_TRACE(std::string(parada) + (outroInicio ? ", outro início" : ""));
            Ambiente amb;
            montarRemessa();
            inserirTitulo(6, {{QStringLiteral("Valor_Titulo"), 55.5}});
            inserirTitulo(7, {});
            const QString pasta = amb.raiz() + QStringLiteral("/remessas");
            const QString primeiro = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
            const QString segundo = pasta + QStringLiteral("/COBR400_2_15032024100500.txt");
            ASSERT_TRUE(matarEm(amb, primeiro, QStringLiteral("confirmada")));
            // The file told ready (named by the run, or found named by the
            // start), in the avisos of a recovery.
            const auto prontos = [&primeiro](const QString &texto) {
                int n = 0;
                for (const QString &aviso : texto.trimmed().split(QStringLiteral("\r\n\r\n")))
                    n += aviso.contains(QStringLiteral("remessa 1 de 15/03/2024")) && aviso.contains(primeiro)
                         && aviso.endsWith(QStringLiteral("Acesse o Lorvex para transmiti-lo."));
                return n;
            };
            RemessaSegura segunda(amb, segundo, Cedente,
                                  {QStringLiteral("R:6"), QStringLiteral("R:7"), QStringLiteral("contar-recuperacao")},
                                  QString::fromLatin1(parada));
            ASSERT_TRUE(segunda.segura());
            int contados = 0;
            if (outroInicio)
                contados += prontos(recuperarAoIniciar());
            const QString saida = segunda.seguir();
            EXPECT_TRUE(saida.startsWith(QStringLiteral("ok\n"))) << saida.toStdString();
            const qsizetype recuperacao = saida.indexOf(QStringLiteral("recuperacao:\n"));
            ASSERT_GE(recuperacao, 0) << saida.toStdString();
            contados += prontos(saida.mid(recuperacao + 13));
            EXPECT_EQ(contados, 1) << saida.toStdString();
            EXPECT_EQ(recuperarAoIniciar(), QString());
        }
}

// A live run held after its commit, in a folder whose locks another
// workstation does not see: that workstation's start finds the chosen name
// taken for a moment, keeps the run's file where it is and counts one
// telling in its row. The name freed, the run names its file and, its row
// as it left it but for that count, tells its user that the file is ready:
// once, and never that its remittance was undone.
TEST(RemessaInterrompida, UmAvisoContadoNoRegistroDeUmaRemessaVivaNaoATiraDoSeuUsuario)
{
    Ambiente amb;
    montarRemessa();
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    const QString nome = pasta + QStringLiteral("/COBR400_1_15032024100000.txt");
    RemessaSegura primeira(amb, nome, Cedente, ItensDoProcesso, QStringLiteral("confirmada"));
    ASSERT_TRUE(primeira.segura());
    const QStringList deixados = arquivosDaPasta(pasta);
    ASSERT_EQ(deixados.size(), 1) << deixados.join(u' ').toStdString();
    const QString temporario = pasta + QLatin1Char('/') + deixados.first();
    {
        QFile ocupante(nome);
        ASSERT_TRUE(ocupante.open(QIODevice::WriteOnly));
        ASSERT_EQ(ocupante.write("de outro"), 8);
    }
    arquivos::definirTravaDeTeste([](int, short) { return 0; });
    const QString contado = recuperarAoIniciar();
    arquivos::definirTravaDeTeste({});
    EXPECT_TRUE(contado.startsWith(QStringLiteral("O arquivo da remessa 1 de 15/03/2024 ficou em '%1'").arg(temporario)))
        << contado.toStdString();
    ASSERT_TRUE(QFile::remove(nome));

    EXPECT_EQ(primeira.seguir(),
              QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.\n").arg(nome));
    EXPECT_EQ(remessasGravadasNoBanco(), QStringList());
    EXPECT_EQ(recuperarAoIniciar(), QString());
}

} // namespace
} // namespace fx::teste::remessa400
