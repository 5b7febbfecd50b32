// The remittance file's temporary files and its failures on the disk: a run
// removes the temporary files that runs killed before their commit left in
// its folder, never one that a run (of this or another workstation) is
// writing, nor anything else; it gives the files of recorded remittances
// their names, or tells where they stay; and every failure of writing the
// file names its cause in Portuguese, with nothing recorded and nothing left
// in the folder.

#include "tests/remittance/remessa_apoio.h"

#include "core/erro.h"
#include "remittance/arquivoremessa.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"
#include "remittance/registros400.h"
#include "remittance/resumo.h"
#include "tests/support/limitesarquivo.h"

#include <QProcess>

#include <algorithm>
#include <csignal>
#include <cstdio>

#include <fcntl.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;
using remittance::resumoArquivoRemessa;

// A process of its own holding the lock a run holds on its temporary file,
// as a run of another workstation does, until it is ended.
class TravaDeOutroProcesso {
public:
    explicit TravaDeOutroProcesso(const QString &caminho)
    {
        const QByteArray nome = QFile::encodeName(caminho);
        int canal[2];
        if (::pipe(canal) != 0)
            return;
        m_pid = ::fork();
        if (m_pid == 0) {
            // Only calls that are safe after a fork: the child never
            // returns into the test.
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            ::close(canal[0]);
            const int fd = ::open(nome.constData(), O_RDWR | O_CLOEXEC);
            struct flock trava { };
            trava.l_type = F_WRLCK;
            trava.l_whence = SEEK_SET;
            const char ok = fd >= 0 && ::fcntl(fd, F_OFD_SETLK, &trava) == 0 ? '1' : '0';
            if (::write(canal[1], &ok, 1) != 1)
                ::_exit(1);
            for (;;)
                ::pause();
        }
        ::close(canal[1]);
        char ok = 0;
        if (m_pid > 0 && ::read(canal[0], &ok, 1) == 1)
            m_travado = ok == '1';
        ::close(canal[0]);
    }
    ~TravaDeOutroProcesso() { encerrar(); }
    TravaDeOutroProcesso(const TravaDeOutroProcesso &) = delete;
    TravaDeOutroProcesso &operator=(const TravaDeOutroProcesso &) = delete;

    bool travado() const { return m_travado; }
    // The process dies (SIGKILL), as a run killed midway: its lock goes.
    void encerrar()
    {
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL);
            ::waitpid(m_pid, nullptr, 0);
            m_pid = -1;
        }
    }

private:
    pid_t m_pid = -1;
    bool m_travado = false;
};

void montarRemessa()
{
    inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    for (qint64 cod : {1, 2, 3})
        inserirTitulo(cod, {{QStringLiteral("Valor_Titulo"), 10.0 * double(cod)}});
    inserirPedido(10, QStringLiteral("B"), QStringLiteral("00000888"), QStringLiteral("22"));
}

bool criarArquivo(const QString &caminho, const QByteArray &conteudo = QByteArrayLiteral("sobra"))
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

QStringList ordenada(QStringList l)
{
    std::sort(l.begin(), l.end());
    return l;
}

class SobrasDeRemessa : public ::testing::Test {
protected:
    void SetUp() override { montarRemessa(); }

    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }
    QString em(const QString &nome) const { return pasta() + QLatin1Char('/') + nome; }
    OpcoesRemessa opcoes(const QString &nome, const QList<remittance::CandidatoRemessa> &itens) const
    {
        OpcoesRemessa o;
        o.caminho = em(nome);
        o.codCedente = Cedente;
        o.itens = itens;
        return o;
    }

    Ambiente amb;
};

TEST_F(SobrasDeRemessa, SoSaemDaPastaOsTemporariosQueNenhumaExecucaoTrava)
{
    // Another file of this workstation being written as the run starts.
    remittance::ArquivoRemessa400 outro(em(QStringLiteral("outro.txt")));
    remittance::BprGravaTrailer(outro, Dinheiro());
    const QString temporarioDoOutro = QFileInfo(outro.temporario()).fileName();
    ASSERT_TRUE(temporarioDoOutro.startsWith(QStringLiteral("outro.txt.")));
    ASSERT_TRUE(QFileInfo::exists(outro.temporario()));

    // This database's mark ("<m>" in the names below), which its first run
    // makes.
    const QString marca = QString::fromLatin1(remittance::marcaDasRemessas(gCnnBanco, true));
    ASSERT_EQ(marca.size(), 10);
    ASSERT_EQ(QString::fromLatin1(remittance::marcaDasRemessas(gCnnBanco, false)), marca);
    // What a run writes first: the header record, cut where a kill cut it.
    const QByteArray cabecalho = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "0001123456701";
    const QByteArray agencia = QByteArrayLiteral("ISSO \xC9 UM TESTE ! ISSO");
    enum Tipo { Arquivo, Travado, Pasta, Atalho };
    const struct {
        const char *nome;
        Tipo tipo;
        QByteArray conteudo;
        bool removido;
    } casos[] = {
        {"COBR400_1_15032024093000.txt.<m>.k3J9aQ.gravando", Arquivo, cabecalho, true}, // a run killed before its commit
        {"sem extensao.<m>.Zz09aB.gravando", Arquivo, QByteArray(), true},              // a name typed without an extension
        {"COBR400_3_15032024093000.txt.<m>.b4C5d6.gravando", Arquivo, cabecalho.left(5), true},
        {"agencia.txt.<m>.e7F8g9.gravando", Arquivo, agencia, true},                     // the branch workstation's test text
        {"COBR400_2_15032024093500.txt.<m>.Q1w2E3.gravando", Travado, cabecalho, false}, // another workstation writing it
        {"COBR400_4_15032024093000.txt.<m>.h1I2j3.gravando", Arquivo, "sobra", false},   // not what a run writes
        // Another database's, or an earlier version's: never this one's.
        {"COBR400_1_15032024093000.txt.k3J9aQ.gravando", Arquivo, cabecalho, false},
        {"COBR400_1_15032024093000.txt.a1b2c3d4e5.k3J9aQ.gravando", Arquivo, cabecalho, false},
        {"COBR400_1_15032024090000.txt", Arquivo, cabecalho, false}, // a remittance file
        {"notas.backup", Arquivo, "sobra", false},
        {"x.txt.<m>.abc12.gravando", Arquivo, QByteArray(), false},
        {"x.txt.<m>.abc-12.gravando", Arquivo, QByteArray(), false},
        {"x.txt.<m>.abc123.gravando.txt", Arquivo, QByteArray(), false},
        {"x.txt.abc123.novo", Arquivo, QByteArray(), true}, // an earlier version's run killed before its file was locked
        {"x.txt.abc125.novo", Arquivo, cabecalho, true},
        {"x.txt.abc126.novo", Arquivo, "sobra", false},
        {"x.txt.abc124.novo", Travado, QByteArray(), false}, // a run that has just locked it
        {"x.txt.abc-12.novo", Arquivo, QByteArray(), false},
        {"x.txt.<m>.Pasta1.gravando", Pasta, QByteArray(), false},
        {"x.txt.<m>.Link01.gravando", Atalho, QByteArray(), false}, // to a file outside the folder
    };
    const QString alvo = amb.raiz() + QStringLiteral("/alvo.txt");
    ASSERT_TRUE(criarArquivo(alvo, QByteArrayLiteral("alvo")));
    std::vector<std::unique_ptr<TravaDeOutroProcesso>> travas;
    QStringList esperados{temporarioDoOutro, QStringLiteral("r.txt")};
    QStringList nomes;
    for (const auto &caso : casos) {
        const QString nome = QString::fromUtf8(caso.nome).replace(QStringLiteral("<m>"), marca);
        nomes << nome;
        SCOPED_TRACE(caso.nome);
        switch (caso.tipo) {
        case Arquivo:
        case Travado:
            ASSERT_TRUE(criarArquivo(em(nome), caso.conteudo));
            break;
        case Pasta:
            ASSERT_TRUE(QDir().mkpath(em(nome)));
            ASSERT_TRUE(criarArquivo(em(nome) + QStringLiteral("/dentro.txt")));
            break;
        case Atalho:
            ASSERT_TRUE(QFile::link(alvo, em(nome)));
            break;
        }
        if (caso.tipo == Travado) {
            travas.push_back(std::make_unique<TravaDeOutroProcesso>(em(nome)));
            ASSERT_TRUE(travas.back()->travado());
        }
        if (!caso.removido && caso.tipo != Pasta)
            esperados << nome;
    }

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())), ordenada(esperados));
    EXPECT_TRUE(QFileInfo(em(nomes.at(18) + QStringLiteral("/dentro.txt"))).isFile());
    EXPECT_EQ(lerArquivo(alvo), QByteArrayLiteral("alvo"));

    // The file being written was left whole: it takes its name as usual.
    outro.gravarNoDisco();
    outro.concluir();
    EXPECT_EQ(lerArquivo(em(QStringLiteral("outro.txt"))).size(), 402);

    // Once the other workstation's run is killed, its file is a leftover
    // like any other, and the next run removes it.
    travas.front()->encerrar();
    const ResultadoRemessa depois = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("s.txt"), {titulo(2)}));
    ASSERT_TRUE(depois.ok) << depois.falha.toStdString();
    EXPECT_FALSE(QFileInfo::exists(em(nomes.at(4))));
    EXPECT_TRUE(QFileInfo::exists(em(QStringLiteral("s.txt"))));
}

// Files of the user's in the folder the transmission program reads, named
// like the program's temporary files of every version: a run never touches
// them.
TEST_F(SobrasDeRemessa, ArquivosDoUsuarioNaPastaFicamComoEstao)
{
    const QByteArray conteudo = QByteArrayLiteral("extrato de dezembro\r\nsaldo 100,00\r\n");
    const QStringList doUsuario{QStringLiteral("extrato.122026.novo"), QStringLiteral("COBR400_1.backup.novo"),
                                QStringLiteral("notas.marco1.gravando")};
    for (const QString &nome : doUsuario)
        ASSERT_TRUE(criarArquivo(em(nome), conteudo));

    for (const QString &nome : {QStringLiteral("r.txt"), QStringLiteral("s.txt")}) {
        const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco,
                                                          opcoes(nome, {titulo(nome == QLatin1String("r.txt") ? 1 : 2)}));
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.recuperacao, QString());
    }
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())),
              ordenada(doUsuario + QStringList{QStringLiteral("r.txt"), QStringLiteral("s.txt")}));
    for (const QString &nome : doUsuario)
        EXPECT_EQ(lerArquivo(em(nome)), conteudo) << nome.toStdString();
}

// The files of recorded remittances a run finds in its folder: each takes
// its name where that is free and stays, with its row, where another file
// has it (the user told where, at every run until it is free); one a run
// holds is left to it; a row whose file already has its name is dropped and
// the file told of once (its run was killed before it told its user), but
// only when that file is its own (the SHA-256 the row keeps; a row of an
// earlier version keeps none); a row whose file is gone, or whose name holds
// another file, is dropped and told of once.
TEST_F(SobrasDeRemessa, ArquivosRegistradosRecebemSeuNomeOuFicamComAviso)
{
    enum Estado { Livre, Ocupado, Travado, JaNomeado, Sumido, JaNomeadoConferido, NomeDeOutro };
    const struct {
        const char *temporario;
        Estado estado;
    } casos[] = {
        {"COBR400_1_14032024170000.txt.aB3dE9.gravando", Livre},
        {"COBR400_2_14032024171000.txt.Xy12Zw.gravando", Ocupado},
        {"COBR400_3_14032024172000.txt.Q1w2E3.gravando", Travado},
        {"COBR400_4_14032024173000.txt.k3J9aQ.gravando", JaNomeado},
        {"COBR400_5_14032024174000.txt.Zz09aB.gravando", Sumido},
        {"COBR400_6_14032024175000.txt.Mn45Op.gravando", JaNomeadoConferido},
        {"COBR400_7_14032024176000.txt.Qr67St.gravando", NomeDeOutro},
    };
    const auto nome = [](const QString &temporario) { return temporario.left(temporario.size() - 16); };
    const auto conteudo = [](qint64 numero) { return QByteArrayLiteral("remessa ") + QByteArray::number(numero); };
    std::vector<std::unique_ptr<TravaDeOutroProcesso>> travas;
    qint64 numero = 0;
    for (const auto &caso : casos) {
        const QString temporario = QString::fromLatin1(caso.temporario);
        SCOPED_TRACE(caso.temporario);
        ++numero;
        const bool conferido = caso.estado == JaNomeadoConferido || caso.estado == NomeDeOutro;
        gCnnBanco.executar(
            QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                           " num_remessa, Resumo_arquivo) VALUES (?, ?, ?, '14/03/2024', ?, ?)"),
            {temporario, pasta(), nome(temporario), numero, conferido ? resumoArquivoRemessa(conteudo(numero)) : QString()});
        // The file under its temporary name, under the chosen one, or both.
        const bool temporarioFica = caso.estado == Livre || caso.estado == Ocupado || caso.estado == Travado;
        const bool nomeado = caso.estado == JaNomeado || caso.estado == JaNomeadoConferido;
        ASSERT_TRUE(!temporarioFica || criarArquivo(em(temporario), conteudo(numero)));
        ASSERT_TRUE(!nomeado || criarArquivo(em(nome(temporario)), conteudo(numero)));
        ASSERT_TRUE((caso.estado != Ocupado && caso.estado != NomeDeOutro)
                    || criarArquivo(em(nome(temporario)), QByteArrayLiteral("outro")));
        if (caso.estado == Travado) {
            travas.push_back(std::make_unique<TravaDeOutroProcesso>(em(temporario)));
            ASSERT_TRUE(travas.back()->travado());
        }
    }
    const auto temporarioDe = [&](int i) { return QString::fromLatin1(casos[i].temporario); };
    const auto nomeado = [&](int i) {
        return QStringLiteral("O arquivo da remessa %1 de 14/03/2024, que tinha ficado com o nome provisório '%2', recebeu seu"
                              " nome: '%3'. Acesse o Lorvex para transmiti-lo.")
            .arg(i + 1)
            .arg(em(temporarioDe(i)), em(nome(temporarioDe(i))));
    };
    const auto gravadas = [] {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Nome_temporario FROM TBREMESSA_GRAVADA ORDER BY 1"));
             !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("Nome_temporario"));
        return r;
    };

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.recuperacao, nomeado(0) + QStringLiteral("\r\n")
                                 + QStringLiteral("O arquivo da remessa 2 de 14/03/2024 ficou em '%1', porque já existe outro"
                                                  " arquivo com o nome '%2'. Dê a ele um nome livre para transmiti-lo, ou"
                                                  " desfaça a remessa e gere-a novamente.")
                                       .arg(em(temporarioDe(1)), em(nome(temporarioDe(1))))
                                 + QStringLiteral("\r\nA remessa 4 de 14/03/2024 foi registrada e seu arquivo está pronto com o"
                                                  " nome '%1'. Acesse o Lorvex para transmiti-lo.")
                                       .arg(em(nome(temporarioDe(3))))
                                 + QStringLiteral("\r\nO arquivo da remessa 5 de 14/03/2024 não está mais em '%1' nem em '%2'. Se"
                                                  " você não o moveu nem o transmitiu, desfaça a remessa e gere-a novamente.")
                                       .arg(em(temporarioDe(4)), em(nome(temporarioDe(4))))
                                 + QStringLiteral("\r\nA remessa 6 de 14/03/2024 foi registrada e seu arquivo está pronto com o"
                                                  " nome '%1'. Acesse o Lorvex para transmiti-lo.")
                                       .arg(em(nome(temporarioDe(5))))
                                 + QStringLiteral("\r\nO arquivo da remessa 7 de 14/03/2024 não está mais em '%1', e o arquivo"
                                                  " '%2' não é o dela. Se você não o moveu nem o transmitiu, desfaça a remessa e"
                                                  " gere-a novamente.")
                                       .arg(em(temporarioDe(6)), em(nome(temporarioDe(6)))));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())),
              ordenada({nome(temporarioDe(0)), temporarioDe(1), nome(temporarioDe(1)), temporarioDe(2), nome(temporarioDe(3)),
                        nome(temporarioDe(5)), nome(temporarioDe(6)), QStringLiteral("r.txt")}));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(0)))), conteudo(1));
    EXPECT_EQ(lerArquivo(em(temporarioDe(1))), conteudo(2));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(1)))), QByteArrayLiteral("outro"));
    EXPECT_EQ(gravadas(), (QStringList{temporarioDe(1), temporarioDe(2)}));

    // The name set free, and the other run gone: both take their names at
    // the next run.
    ASSERT_TRUE(QFile::remove(em(nome(temporarioDe(1)))));
    travas.front()->encerrar();
    const ResultadoRemessa depois = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("s.txt"), {titulo(2)}));
    ASSERT_TRUE(depois.ok) << depois.falha.toStdString();
    EXPECT_EQ(depois.recuperacao, nomeado(1) + QStringLiteral("\r\n") + nomeado(2));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(1)))), conteudo(2));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(2)))), conteudo(3));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())),
              ordenada({nome(temporarioDe(0)), nome(temporarioDe(1)), nome(temporarioDe(2)), nome(temporarioDe(3)),
                        nome(temporarioDe(5)), nome(temporarioDe(6)), QStringLiteral("r.txt"), QStringLiteral("s.txt")}));
    EXPECT_EQ(gravadas(), QStringList());
}

// A recorded file that takes, in the run's own recovery, the very name the
// user chose for the run: the name was free when the user chose it, so the
// run must not write over the file just named there (the user is told to
// transmit it). The run is refused before it marks anything, and the user is
// told both.
TEST_F(SobrasDeRemessa, ArquivoRegistradoQueRecebeONomeEscolhidoNaoESubstituido)
{
    const QString temporario = QStringLiteral("REMESSA.TXT.aB3dE9.gravando");
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (Nome_temporario, Pasta, Nome_arquivo, data_remessa,"
                                      " num_remessa) VALUES (?, ?, 'REMESSA.TXT', '14/03/2024', 1)"),
                       {temporario, pasta()});
    ASSERT_TRUE(criarArquivo(em(temporario), QByteArrayLiteral("remessa 1")));
    const QStringList antes = marcas();

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("REMESSA.TXT"), {titulo(1)}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.recuperacao, QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório '%1',"
                                            " recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                 .arg(em(temporario), em(QStringLiteral("REMESSA.TXT"))));
    EXPECT_EQ(r.falha, QStringLiteral("O arquivo '%1' é agora o da remessa 1 de 14/03/2024, gravada antes e que acaba de"
                                      " receber esse nome: a remessa não foi gerada. Gere-a com outro nome de arquivo.")
                           .arg(em(QStringLiteral("REMESSA.TXT"))));
    EXPECT_EQ(lerArquivo(em(QStringLiteral("REMESSA.TXT"))), QByteArrayLiteral("remessa 1"));
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("REMESSA.TXT")});
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));

    // Under another name the run goes ahead, and the recovered file stays.
    const ResultadoRemessa outra = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("REMESSA2.TXT"), {titulo(1)}));
    ASSERT_TRUE(outra.ok) << outra.falha.toStdString();
    EXPECT_EQ(outra.recuperacao, QString());
    EXPECT_EQ(lerArquivo(em(QStringLiteral("REMESSA.TXT"))), QByteArrayLiteral("remessa 1"));
}

// The name the run's file takes after its commit: only a file the user
// agreed in the save dialog to replace, and still the same file, is
// replaced; a file that took the name meanwhile (another workstation's, put
// there at the test stop after the commit) stays as it is, and the run's
// file stays whole under its temporary name, recorded, the user told where.
TEST_F(SobrasDeRemessa, OArquivoSoSubstituiOQueOUsuarioConcordouEmSubstituir)
{
    enum Antes { Livre, Existente };
    enum NaParada { Nada, OutroNoLugar, Removido };
    const struct {
        const char *caso;
        Antes antes;        // the name when the user chose it
        NaParada naParada;  // what became of it after the commit
        bool substitui;     // the run's file takes the name
        const char *motivo; // why not
    } casos[] = {
        {"o confirmado ainda lá", Existente, Nada, true, nullptr},
        {"o confirmado removido", Existente, Removido, true, nullptr},
        {"outro no lugar do confirmado", Existente, OutroNoLugar, false,
         "o arquivo com esse nome não é mais o que foi confirmado para ser substituído."},
        {"outro no nome que estava livre", Livre, OutroNoLugar, false,
         "outro arquivo recebeu esse nome enquanto a remessa era gerada."},
    };
    inserirTitulo(4, {});
    qint64 numero = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        const QString nome = QStringLiteral("R%1.TXT").arg(numero + 1);
        OpcoesRemessa o = opcoes(nome, {titulo(numero + 1)});
        if (caso.antes == Existente) {
            ASSERT_TRUE(criarArquivo(o.caminho, QByteArrayLiteral("confirmado")));
            o.substituivel = remittance::identidadeDoArquivo(o.caminho);
            ASSERT_TRUE(o.substituivel);
        }
        remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
            if (m != remittance::MomentoRemessa::Confirmada)
                return;
            if (caso.naParada == Removido)
                QFile::remove(o.caminho);
            if (caso.naParada == OutroNoLugar) {
                // Put there whole, in one step, over whatever was there.
                const QString outro = o.caminho + QStringLiteral(".outro");
                ASSERT_TRUE(criarArquivo(outro, QByteArrayLiteral("outro")));
                ASSERT_EQ(::rename(QFile::encodeName(outro).constData(), QFile::encodeName(o.caminho).constData()), 0);
            }
        });
        const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, o);
        remittance::definirParadaDeTeste({});
        ++numero;
        if (caso.substitui) {
            ASSERT_TRUE(r.ok) << r.falha.toStdString();
            EXPECT_TRUE(cabeNosLayouts(lerArquivo(o.caminho)));
            EXPECT_EQ(arquivosDaPasta(pasta()).filter(QStringLiteral(".gravando")), QStringList());
            continue;
        }
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(lerArquivo(o.caminho), QByteArrayLiteral("outro"));
        ASSERT_FALSE(r.arquivoMantido.isEmpty());
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(r.arquivoMantido)));
        EXPECT_EQ(r.falha,
                  QStringLiteral("A remessa %1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo não"
                                 " pôde receber o nome '%2': %3\r\nO arquivo gravado ficou em '%4'. Ele receberá o"
                                 " nome '%2' na próxima remessa gerada nesta pasta, ou no próximo início do programa,"
                                 " quando esse nome estiver livre; ou desfaça a remessa e gere-a novamente.")
                      .arg(numero)
                      .arg(o.caminho, QString::fromUtf8(caso.motivo), r.arquivoMantido));
        // Its row stays: the file takes its name once the name is free.
        EXPECT_EQ(
            gCnnBanco.valorUnico(QStringLiteral("SELECT Nome_temporario FROM TBREMESSA_GRAVADA WHERE num_remessa = ?"), {numero}),
            QVariant(QFileInfo(r.arquivoMantido).fileName()));
    }
}

// The file's failures on the disk: each refused run says why in Portuguese
// (never the system's English text), records nothing and leaves nothing.
TEST_F(SobrasDeRemessa, FalhaAoGravarOArquivoDizACausaEmPortugues)
{
    const QString arquivoComoPasta = amb.raiz() + QStringLiteral("/arquivo");
    ASSERT_TRUE(criarArquivo(arquivoComoPasta));
    ASSERT_TRUE(QDir().mkpath(em(QStringLiteral("pasta.txt"))));
    const struct {
        const char *nome;
        QString caminho;
        QString causa;
    } casos[] = {
        {"pasta que é um arquivo", arquivoComoPasta + QStringLiteral("/r.txt"),
         QStringLiteral("Uma parte do caminho não é uma pasta.")},
        {"pasta que não existe", amb.raiz() + QStringLiteral("/nao_existe/r.txt"),
         QStringLiteral("O arquivo ou a pasta não existe.")},
        {"nome que é uma pasta", em(QStringLiteral("pasta.txt")),
         QStringLiteral("O caminho indicado é uma pasta, não um arquivo.")},
    };
    const QStringList antes = marcas();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        OpcoesRemessa o = opcoes(QString(), {titulo(1), baixa(10)});
        o.caminho = caso.caminho;
        const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, o);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.falha, QStringLiteral("Não foi possível criar o arquivo '%1': %2").arg(caso.caminho, caso.causa));
        EXPECT_EQ(marcas(), antes);
        EXPECT_EQ(arquivosDaPasta(pasta()), QStringList());
    }

    // The remittance folder that the screen creates, where a file stands.
    const QString pastaComoArquivo = amb.raiz() + QStringLiteral("/remessas2");
    ASSERT_TRUE(criarArquivo(pastaComoArquivo));
    try {
        remittance::criarPastaRemessas(pastaComoArquivo);
        ADD_FAILURE() << "a pasta foi dada por criada";
    } catch (const Erro &e) {
        EXPECT_EQ(e.descricao(),
                  QStringLiteral("Não foi possível criar a pasta %1: Já existe um arquivo com esse nome.").arg(pastaComoArquivo));
    }
}

// The temporary file's name must be on the disk before the commit that
// records it: a folder that cannot be synced (here, gone from under the open
// file) refuses the file before anything is committed.
TEST_F(SobrasDeRemessa, PastaQueNaoConfirmaONomeProvisorioRecusaOArquivo)
{
    ASSERT_TRUE(QDir().mkpath(pasta()));
    const QString longe = amb.raiz() + QStringLiteral("/longe");
    remittance::ArquivoRemessa400 arquivo(em(QStringLiteral("r.txt")));
    arquivo.gravarLinhaLivre(QStringLiteral("linha"));
    ASSERT_TRUE(QDir().rename(pasta(), longe));
    try {
        arquivo.gravarNoDisco();
        ADD_FAILURE() << "o arquivo foi dado por gravado";
    } catch (const Erro &e) {
        EXPECT_EQ(e.descricao(), QStringLiteral("Erro ao gravar o arquivo de remessa na pasta '%1': O arquivo ou a pasta não"
                                                " existe. A remessa não foi gerada.")
                                     .arg(pasta()));
    }
}

// A file that grows past what the system lets the process write (a full
// disk behaves alike): the run is refused with the cause, in a process of
// its own that runs under that limit.
TEST_F(SobrasDeRemessa, ArquivoAlemDoLimiteDoSistemaDizACausaEmPortugues)
{
    // Long messages make the file (some 130 KB) much larger than what the
    // database's journal takes before the commit.
    const QString mensagem = QStringLiteral("palavra ").repeated(3750);
    for (qint64 cod : {1, 2, 3})
        inserirMensagem(cod, QStringLiteral("F"), mensagem);
    // The database's mark, which its first run commits before anything
    // else, made already.
    (void)remittance::marcaDasRemessas(gCnnBanco, true);
    const QStringList antes = marcas();
    QProcess p;
    p.setChildProcessModifier([] {
        // Less than the file, more than the journal: the database file
        // itself is not written before the file is whole.
        const struct rlimit limite {
            64 * 1024, 64 * 1024
        };
        ::setrlimit(RLIMIT_FSIZE, &limite);
        ::signal(SIGXFSZ, SIG_IGN);
    });
    p.start(QStringLiteral(FX_PROCESSO_REMESSA),
            {amb.caminhoBanco(), em(QStringLiteral("r.txt")), Cedente, QStringLiteral("nenhuma"), QStringLiteral("R:1"),
             QStringLiteral("R:2"), QStringLiteral("R:3"), QStringLiteral("B:10")});
    ASSERT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 1);
    const QString saida = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
    EXPECT_EQ(saida, QStringLiteral("Erro ao gravar o arquivo de remessa na pasta '%1': O arquivo ficou maior do que o limite"
                                    " permitido para ele. A remessa não foi gerada.")
                         .arg(pasta()))
        << saida.toStdString() << p.readAllStandardError().toStdString();
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList());
}

// A recorded file that took its name before its run was stopped, under a
// name the recovery cannot read (an ordinary user's start, a file only its
// owner reads): the user is told of the file where it is, under its chosen
// name, never of the temporary name it no longer has.
TEST_F(SobrasDeRemessa, ArquivoJaNomeadoQueNaoPodeSerLidoEDitoOndeEsta)
{
    ASSERT_EQ(::chmod(QFile::encodeName(amb.raiz()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(pasta()));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta()).constData(), 0755), 0);
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
    ASSERT_TRUE(criarArquivo(em(nome), QByteArrayLiteral("remessa 1")));
    ASSERT_EQ(::chmod(QFile::encodeName(em(nome)).constData(), 0), 0);
    const remittance::RemessaGravada g{
        pasta(), temporario, nome, QStringLiteral("14/03/2024"), 1, resumoArquivoRemessa(QByteArrayLiteral("remessa 1")), {}};

    // The sentence comes back as the child's failure.
    const auto r = noFilho({.usuarioComum = true}, [&] {
        const remittance::Recuperacao recuperada{g, remittance::nomearArquivoGravado(g.pasta, g.temporario, g.nome, g.resumo)};
        throw Erro(Erro::FalhaInterna, remittance::textoRecuperacao(recuperada));
    });
    ASSERT_TRUE(r.terminou) << r.falha.toStdString();
    ASSERT_TRUE(r.lancou);
    EXPECT_TRUE(r.texto.startsWith(
        QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa 1 de 14/03/2024: ").arg(em(nome))))
        << r.texto.toStdString();
    EXPECT_TRUE(r.texto.endsWith(QStringLiteral(" Confira-o antes de transmiti-lo."))) << r.texto.toStdString();
    EXPECT_FALSE(r.texto.contains(temporario)) << r.texto.toStdString();
    ::chmod(QFile::encodeName(em(nome)).constData(), 0660);
    EXPECT_EQ(lerArquivo(em(nome)), QByteArrayLiteral("remessa 1"));
}

} // namespace
} // namespace fx::teste::remessa400
