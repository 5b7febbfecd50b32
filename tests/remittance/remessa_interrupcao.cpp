// A remittance run killed (SIGKILL) at chosen moments, in a process of its
// own: before the commit nothing is marked and no file has the chosen name;
// after the commit the marks stand and the whole file is on the disk under
// its temporary name, recorded, so nothing is lost: the next run in the
// folder gives it its name, and removes what a run that never committed
// left; a remittance undone meanwhile is never named.

#include "tests/remittance/remessa_apoio.h"

#include "bankfiles/layout_remessa.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "remittance/gravadas.h"
#include "remittance/telas_dados.h"

#include <QElapsedTimer>
#include <QProcess>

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
::testing::AssertionResult matarEm(const Ambiente &amb, const QString &arquivo, const QString &parada)
{
    QProcess p;
    p.start(QStringLiteral(FX_PROCESSO_REMESSA), QStringList{amb.caminhoBanco(), arquivo, Cedente, parada} + ItensDoProcesso);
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
// its name) until the test lets it go on, or kills it.
class RemessaSegura {
public:
    RemessaSegura(const Ambiente &amb, const QString &arquivo, const QString &cedente, const QStringList &itens)
    {
        m_p.start(QStringLiteral(FX_PROCESSO_REMESSA),
                  QStringList{amb.caminhoBanco(), arquivo, cedente, QStringLiteral("segurar:confirmada")} + itens);
    }
    ~RemessaSegura()
    {
        m_p.kill();
        m_p.waitForFinished(30000);
    }
    RemessaSegura(const RemessaSegura &) = delete;
    RemessaSegura &operator=(const RemessaSegura &) = delete;

    ::testing::AssertionResult segura()
    {
        if (!m_p.waitForStarted(30000))
            return ::testing::AssertionFailure() << "o processo não começou";
        QElapsedTimer limite;
        limite.start();
        while (!m_saida.contains("parado\n") && m_p.state() == QProcess::Running && limite.elapsed() < 60000) {
            m_p.waitForReadyRead(1000);
            m_saida += m_p.readAllStandardOutput();
        }
        if (!m_saida.contains("parado\n"))
            return ::testing::AssertionFailure()
                   << "não parou: " << m_saida.toStdString() << m_p.readAllStandardError().toStdString();
        m_saida.clear();
        return ::testing::AssertionSuccess();
    }
    // Lets the run go on to its end: what it wrote.
    QString seguir()
    {
        m_p.write("\n");
        m_p.closeWriteChannel();
        m_p.waitForFinished(60000);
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
// after their commits. The first file takes the name: its run goes on, or it
// is killed and a recovery names its file. The second run then never
// replaces it: its own file stays whole under its temporary name, recorded,
// and each user is told the file that holds their remittance.
TEST(RemessaInterrompida, DuasRemessasNoMesmoNomeNuncaSubstituemUmaAOutra)
{
    const QString outroCedente = QStringLiteral("0002765432109");
    const struct {
        const char *caso;
        bool recuperada; // the first run killed, its file named by a recovery
    } casos[] = {{"a primeira segue", false}, {"a primeira morta e recuperada", true}};
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Ambiente amb;
        inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
        inserirCedente(outroCedente, QStringLiteral("EMPRESA DOIS"), QStringLiteral("11222333000181"));
        inserirTitulo(1, {});
        inserirTitulo(2, {{QStringLiteral("Cod_cedente"), outroCedente}});
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        const QString nome = pasta + QStringLiteral("/R.txt");

        RemessaSegura primeira(amb, nome, Cedente, {QStringLiteral("R:1")});
        ASSERT_TRUE(primeira.segura());
        RemessaSegura segunda(amb, nome, outroCedente, {QStringLiteral("R:2")});
        ASSERT_TRUE(segunda.segura());

        if (!caso.recuperada) {
            EXPECT_EQ(primeira.seguir(), QStringLiteral("ok\nArquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para"
                                                        " transmitir o arquivo.\n")
                                             .arg(nome));
        } else {
            const QStringList temporarios = arquivosDaPasta(pasta);
            primeira.matar();
            const QString texto = remittance::concluirRecuperacao(
                gCnnBanco, remittance::nomearRemessasGravadas(remittance::remessasGravadas(gCnnBanco)));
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
        EXPECT_EQ(cedenteDoArquivo(mantido), outroCedente);
        // The second file keeps its row, to take its name once it is free.
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa || ' ' || Nome_temporario FROM TBREMESSA_GRAVADA")),
                  QVariant(QStringLiteral("2 ") + QFileInfo(mantido).fileName()));
    }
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

} // namespace
} // namespace fx::teste::remessa400
