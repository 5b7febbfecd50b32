// The remittance file's temporary files and its failures on the disk: a run
// removes only the file its row proves the leftover of a run that never
// committed, never one that a run (of this or another workstation) is
// writing, nor any file by its name; it gives the files of recorded
// remittances their names, or tells where they stay; and every failure of
// writing the file names its cause in Portuguese, with nothing recorded and
// nothing left in the folder.

#include "tests/remittance/remessa_apoio.h"

#include "core/arquivos/descritores.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"
#include "core/erro.h"
#include "remittance/arquivoremessa.h"
#include "remittance/frases.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"
#include "remittance/recuperacoes.h"
#include "remittance/registros400.h"
#include "remittance/resumo.h"
#include "tests/support/arquivoremessa.h"
#include "tests/support/gravadas.h"
#include "tests/support/limitesarquivo.h"

#include <QProcess>
#include <QRegularExpression>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace fx::teste::remessa400 {
namespace {

// An item of the beneficiary's title of that number that a remittance a
// restore took back carried (its remittance and key of no matter here).
fx::respostas::ChaveItem levado(fx::respostas::TipoItem tipo, qint64 nosso)
{
    return {1, tipo, nosso * 10, QStringLiteral("0001123456730"), nosso};
}

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;
using remittance::resumoArquivoRemessa;

// The outcome as told when the undo still lists items of its remittance.
remittance::Recuperacao desfazivel(remittance::Recuperacao r)
{
    r.situacao = remittance::SituacaoDaRemessa::Desfazivel;
    return r;
}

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
    // Remittance `numero`'s file kept under its temporary name, holding
    // `conteudo`, and its row as its run of this database left it.
    void guardar(const QString &nome, qint64 numero, const QByteArray &conteudo) const
    {
        ASSERT_TRUE(criarArquivo(em(teste::temporarioDe(nome)), conteudo));
        teste::inserirGravadaDoBanco({.pasta = pasta(),
                                      .temporario = teste::temporarioDe(nome),
                                      .nome = nome,
                                      .numero = numero,
                                      .resumo = resumoArquivoRemessa(conteudo)});
    }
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

// The files under temporary names a run finds in its folder, by the rows
// that record them: only the file of a run of this database that never
// committed ('G'), recorded with this folder's id, that no run holds, that
// holds what the writer writes (nothing yet, or a beginning of its own, cut
// where a kill cut it) and that no other name leads to, is removed. Any
// other file of such a row that is seen here is kept and its user told once
// (no remittance, or not what a run writes), and the row goes; a file a run
// holds, or an entry that is no file, stays with its row, and nothing is
// told.
TEST_F(SobrasDeRemessa, SoSaiDaPastaOArquivoQueSeuRegistroProvaSerSobra)
{
    // Another file of this workstation being written as the run starts.
    remittance::ArquivoRemessa400 outro(em(QStringLiteral("outro.txt")));
    remittance::BprGravaTrailer(outro, Dinheiro());
    const QString temporarioDoOutro = QFileInfo(outro.temporario()).fileName();
    ASSERT_TRUE(temporarioDoOutro.startsWith(QStringLiteral("outro.txt.")));
    ASSERT_TRUE(QFileInfo::exists(outro.temporario()));

    // What a run writes first: the header record, cut where a kill cut it.
    const QByteArray cabecalho = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "0001123456701";
    const QByteArray agencia = QByteArrayLiteral("ISSO \xC9 UM TESTE ! ISSO");
    const teste::DonoDaGravada desta = teste::donoDoBanco(pasta());
    // A row that records another folder, at this path on another computer.
    teste::DonoDaGravada deOutraPasta = desta;
    deOutraPasta.idPasta = QStringLiteral("0123456789abcdef0123456789abcdef");
    ASSERT_NE(deOutraPasta.idPasta, desta.idPasta);
    enum Tipo { Arquivo, Travado, Pasta, Atalho, LinkDeFora };
    enum Fim { Removido, Mantido, Estranho, Sobra };
    const struct {
        const char *nome;
        Tipo tipo;
        QByteArray conteudo;
        const teste::DonoDaGravada *dono; // the row's; none: no row
        Fim fim;
    } casos[] = {
        {"COBR400_1_15032024093000.txt.k3J9aQ.gravando", Arquivo, cabecalho, &desta, Removido}, // killed before its commit
        {"sem extensao.Zz09aB.gravando", Arquivo, QByteArray(), &desta, Removido}, // a name typed without an extension
        {"COBR400_3_15032024093000.txt.b4C5d6.gravando", Arquivo, cabecalho.left(5), &desta, Removido},
        {"agencia.txt.e7F8g9.gravando", Arquivo, agencia, &desta, Removido},                    // the branch test text
        {"COBR400_2_15032024093500.txt.Q1w2E3.gravando", Travado, cabecalho, &desta, Mantido},  // a run writing it
        {"COBR400_4_15032024093000.txt.h1I2j3.gravando", Arquivo, "sobra", &desta, Estranho},   // not what a run writes
        {"COBR400_5_15032024093000.txt.m4N5o6.gravando", LinkDeFora, cabecalho, &desta, Sobra}, // another name leads to it
        {"COBR400_6_15032024093000.txt.p7Q8r9.gravando", Arquivo, cabecalho, &deOutraPasta, Sobra},
        {"x.txt.Pasta1.gravando", Pasta, QByteArray(), &desta, Mantido},
        {"x.txt.Link01.gravando", Atalho, QByteArray(), &desta, Mantido}, // to a file outside the folder
        // Named as every version named its temporary files, with no row: a
        // run never removes a file by its name.
        {"COBR400_7_15032024093000.txt.a1b2c3d4e5.k3J9aQ.gravando", Arquivo, cabecalho, nullptr, Mantido},
        {"COBR400_8_15032024093000.txt.k3J9aQ.gravando", Arquivo, QByteArray(), nullptr, Mantido},
        {"x.txt.abc123.novo", Arquivo, QByteArray(), nullptr, Mantido},
        {"x.txt.abc125.novo", Arquivo, cabecalho, nullptr, Mantido},
    };
    const QString alvo = amb.raiz() + QStringLiteral("/alvo.txt");
    ASSERT_TRUE(criarArquivo(alvo, QByteArrayLiteral("alvo")));
    std::vector<std::unique_ptr<TravaDeOutroProcesso>> travas;
    QStringList esperados{temporarioDoOutro, QStringLiteral("r.txt")};
    QStringList ficamNoBanco, contados;
    for (const auto &caso : casos) {
        const QString nome = QString::fromUtf8(caso.nome);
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
        case LinkDeFora: {
            const QString fora = amb.raiz() + QStringLiteral("/fora.txt");
            ASSERT_TRUE(criarArquivo(fora, caso.conteudo));
            ASSERT_EQ(::link(QFile::encodeName(fora).constData(), QFile::encodeName(em(nome)).constData()), 0);
            break;
        }
        }
        if (caso.tipo == Travado) {
            travas.push_back(std::make_unique<TravaDeOutroProcesso>(em(nome)));
            ASSERT_TRUE(travas.back()->travado());
        }
        if (caso.dono)
            teste::inserirGravada(
                {.pasta = pasta(), .temporario = nome, .nome = nome.section(u'.', 0, -3), .situacao = QStringLiteral("G")},
                *caso.dono);
        if (caso.fim != Removido && caso.tipo != Pasta)
            esperados << nome;
        if (caso.dono && caso.fim == Mantido)
            ficamNoBanco << nome;
        if (caso.fim == Estranho)
            contados << QStringLiteral("O arquivo '%1' tem o nome de um arquivo de remessa cuja geração foi interrompida antes"
                                       " de ser registrada, mas não tem o que ela gravava, e por isso não foi apagado. Não o"
                                       " transmita como remessa; apague-o se não precisar dele.")
                            .arg(em(nome));
        if (caso.fim == Sobra)
            contados << QStringLiteral("O arquivo '%1' foi deixado por uma geração de remessa interrompida antes de ser"
                                       " registrada: ele não é uma remessa. Não o transmita; apague-o.")
                            .arg(em(nome));
    }
    const auto gravadas = [] {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Nome_temporario FROM TBREMESSA_GRAVADA ORDER BY 1"));
             !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("Nome_temporario"));
        return r;
    };

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.recuperacao, contados.join(QStringLiteral("\r\n\r\n")));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())), ordenada(esperados));
    EXPECT_TRUE(QFileInfo(em(QStringLiteral("x.txt.Pasta1.gravando/dentro.txt"))).isFile());
    EXPECT_EQ(lerArquivo(alvo), QByteArrayLiteral("alvo"));
    EXPECT_EQ(lerArquivo(em(QString::fromUtf8(casos[5].nome))), QByteArrayLiteral("sobra"));
    EXPECT_EQ(lerArquivo(em(QString::fromUtf8(casos[10].nome))), cabecalho);
    // The rows of the files kept without a word stay; those told of go.
    EXPECT_EQ(gravadas(), ordenada(ficamNoBanco));

    // The file being written was left whole: it takes its name as usual.
    outro.gravarNoDisco();
    teste::concluirArquivoRemessa(outro);
    EXPECT_EQ(lerArquivo(em(QStringLiteral("outro.txt"))).size(), 402);

    // Once the run that held it is killed, its file is a leftover its row
    // proves, and the next run removes it; nothing is told again.
    travas.front()->encerrar();
    const ResultadoRemessa depois = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("s.txt"), {titulo(2)}));
    ASSERT_TRUE(depois.ok) << depois.falha.toStdString();
    EXPECT_EQ(depois.recuperacao, QString());
    EXPECT_FALSE(QFileInfo::exists(em(QString::fromUtf8(casos[4].nome))));
    EXPECT_TRUE(QFileInfo::exists(em(QStringLiteral("s.txt"))));
    ficamNoBanco.removeOne(QString::fromUtf8(casos[4].nome));
    EXPECT_EQ(gravadas(), ordenada(ficamNoBanco));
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
// its name where that is free, while it is what its run wrote by the digest
// its row keeps, and stays, with its row, where another file has it (the
// user told where, at every run until it is free); one a run holds is left
// to it; a row whose file already has its name is dropped and the file told
// of once (its run was killed before it told its user), as ready only when
// that file is its own by the digest; a row whose file is not in the folder
// its run wrote into, or whose name holds another file there, stays and is
// told at every recovery as not in this folder (another computer may have
// a folder at the same path, with the file in it), never as gone. A row of an earlier version records no folder: its file
// is named where it is seen whole, told where it cannot be known for the
// run's (no digest), and a file not seen here is never judged gone, nor
// one under the chosen name guessed to be its own: it may be another
// workstation's folder.
TEST_F(SobrasDeRemessa, ArquivosRegistradosRecebemSeuNomeOuFicamComAviso)
{
    enum Estado { Livre, Ocupado, Travado, JaNomeado, Sumido, NomeDeOutro };
    const struct {
        const char *temporario;
        Estado estado;
        bool semDono;   // a row of an earlier version
        bool comResumo; // the row keeps its file's digest
    } casos[] = {
        {"COBR400_1_14032024170000.txt.aB3dE9.gravando", Livre, false, true},
        {"COBR400_2_14032024171000.txt.Xy12Zw.gravando", Ocupado, false, true},
        {"COBR400_3_14032024172000.txt.Q1w2E3.gravando", Travado, false, true},
        {"COBR400_4_14032024173000.txt.k3J9aQ.gravando", JaNomeado, true, false},
        {"COBR400_5_14032024174000.txt.Zz09aB.gravando", Sumido, false, true},
        {"COBR400_6_14032024175000.txt.Mn45Op.gravando", JaNomeado, false, true},
        {"COBR400_7_14032024176000.txt.Qr67St.gravando", NomeDeOutro, false, true},
        {"COBR400_8_14032024177000.txt.Uv89Wx.gravando", Livre, true, true},
        {"COBR400_9_14032024178000.txt.Yz01Ab.gravando", Sumido, true, true},
        {"COBR400_10_14032024179000.txt.Cd23Ef.gravando", Livre, true, false},
    };
    const auto nome = [](const QString &temporario) { return temporario.left(temporario.size() - 16); };
    const auto conteudo = [](qint64 numero) { return QByteArrayLiteral("remessa ") + QByteArray::number(numero); };
    std::vector<std::unique_ptr<TravaDeOutroProcesso>> travas;
    qint64 numero = 0;
    for (const auto &caso : casos) {
        const QString temporario = QString::fromLatin1(caso.temporario);
        SCOPED_TRACE(caso.temporario);
        ++numero;
        const teste::Gravada g{.pasta = pasta(),
                               .temporario = temporario,
                               .nome = nome(temporario),
                               .numero = numero,
                               .resumo = caso.comResumo ? resumoArquivoRemessa(conteudo(numero)) : QString()};
        if (caso.semDono)
            teste::inserirGravada(g, {});
        else
            teste::inserirGravadaDoBanco(g);
        teste::pedidoEnviadoNaRemessa(numero);
        // The file under its temporary name, under the chosen one, or both.
        const bool temporarioFica = caso.estado == Livre || caso.estado == Ocupado || caso.estado == Travado;
        ASSERT_TRUE(!temporarioFica || criarArquivo(em(temporario), conteudo(numero)));
        ASSERT_TRUE(caso.estado != JaNomeado || criarArquivo(em(nome(temporario)), conteudo(numero)));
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
    const QString semResumo =
        QStringLiteral(
            "O arquivo da remessa 10 de 14/03/2024 ficou em '%1' e não recebeu o nome '%2': o registro da remessa não guarda o"
            " resumo do arquivo, e sem ele não se pode conferir que o arquivo é o que a remessa gravou. Confira-o: se for o da"
            " remessa, dê a ele o nome '%2' para transmiti-lo; senão, não o transmita: desfaça a remessa e gere-a novamente.")
            .arg(em(temporarioDe(9)), em(nome(temporarioDe(9))));
    const QString sumido = QStringLiteral("O arquivo da remessa 5 de 14/03/2024 não está nesta pasta: nem em '%1' nem em '%2'."
                                          " Se outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e"
                                          " receberá seu nome quando o programa iniciar naquele computador. Se ele não estiver em"
                                          " nenhum computador, e você não o moveu nem o transmitiu, desfaça a remessa e gere-a"
                                          " novamente.")
                               .arg(em(temporarioDe(4)), em(nome(temporarioDe(4))));
    const QString nomeDeOutro =
        QStringLiteral("O arquivo da remessa 7 de 14/03/2024 não está nesta pasta em '%1', e o arquivo '%2' não é o dela. Se"
                       " outro computador tiver uma pasta neste mesmo caminho, ele pode estar nela, e receberá seu nome quando o"
                       " programa iniciar naquele computador. Se ele não estiver em nenhum computador, e você não o moveu nem o"
                       " transmitiu, desfaça a remessa e gere-a novamente.")
            .arg(em(temporarioDe(6)), em(nome(temporarioDe(6))));
    const auto gravadas = [] {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT num_remessa FROM TBREMESSA_GRAVADA ORDER BY 1"));
             !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("num_remessa"));
        return r;
    };

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(r.recuperacao.split(QStringLiteral("\r\n\r\n")),
              (QStringList{nomeado(0),
                           QStringLiteral("O arquivo da remessa 2 de 14/03/2024 ficou em '%1', porque já existe outro arquivo com"
                                          " o nome '%2'. Dê a ele um nome livre para transmiti-lo, ou desfaça a remessa e gere-a"
                                          " novamente.")
                               .arg(em(temporarioDe(1)), em(nome(temporarioDe(1)))),
                           sumido,
                           QStringLiteral("A remessa 6 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%1'."
                                          " Acesse o Lorvex para transmiti-lo.")
                               .arg(em(nome(temporarioDe(5)))),
                           nomeDeOutro, nomeado(7), semResumo}));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())),
              ordenada({nome(temporarioDe(0)), temporarioDe(1), nome(temporarioDe(1)), temporarioDe(2), nome(temporarioDe(3)),
                        nome(temporarioDe(5)), nome(temporarioDe(6)), nome(temporarioDe(7)), temporarioDe(9),
                        QStringLiteral("r.txt")}));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(0)))), conteudo(1));
    EXPECT_EQ(lerArquivo(em(temporarioDe(1))), conteudo(2));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(1)))), QByteArrayLiteral("outro"));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(7)))), conteudo(8));
    EXPECT_EQ(lerArquivo(em(temporarioDe(9))), conteudo(10));
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5"),
                                       QStringLiteral("7"), QStringLiteral("9"), QStringLiteral("10")}));

    // The name set free, and the other run gone: both take their names at
    // the next run. The file that cannot be known for its run's is told
    // again, and so are those not in this folder; the rows of files not seen
    // here stay.
    ASSERT_TRUE(QFile::remove(em(nome(temporarioDe(1)))));
    travas.front()->encerrar();
    const ResultadoRemessa depois = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("s.txt"), {titulo(2)}));
    ASSERT_TRUE(depois.ok) << depois.falha.toStdString();
    // The ones told least lately first: the file that was in use, told of
    // nothing before, comes before those told at the first run.
    EXPECT_EQ(depois.recuperacao.split(QStringLiteral("\r\n\r\n")),
              (QStringList{nomeado(2), nomeado(1), sumido, nomeDeOutro, semResumo}));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(1)))), conteudo(2));
    EXPECT_EQ(lerArquivo(em(nome(temporarioDe(2)))), conteudo(3));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())),
              ordenada({nome(temporarioDe(0)), nome(temporarioDe(1)), nome(temporarioDe(2)), nome(temporarioDe(3)),
                        nome(temporarioDe(5)), nome(temporarioDe(6)), nome(temporarioDe(7)), temporarioDe(9),
                        QStringLiteral("r.txt"), QStringLiteral("s.txt")}));
    EXPECT_EQ(gravadas(), (QStringList{QStringLiteral("4"), QStringLiteral("5"), QStringLiteral("7"), QStringLiteral("9"),
                                       QStringLiteral("10")}));
}

// A recorded file that waits for the very name the user chose for the run:
// the name was free when the user chose it, but it is the file's, which the
// user is to transmit, so the run must not write there. The run is refused
// before it writes or marks anything, and the user is told whose name it is.
TEST_F(SobrasDeRemessa, ArquivoRegistradoQueRecebeONomeEscolhidoNaoESubstituido)
{
    const QString temporario = QStringLiteral("REMESSA.TXT.aB3dE9.gravando");
    teste::inserirGravadaDoBanco({.pasta = pasta(),
                                  .temporario = temporario,
                                  .nome = QStringLiteral("REMESSA.TXT"),
                                  .numero = 1,
                                  .resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa 1"))});
    ASSERT_TRUE(criarArquivo(em(temporario), QByteArrayLiteral("remessa 1")));
    const QStringList antes = marcas();

    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("REMESSA.TXT"), {titulo(1)}));
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.recuperacao, QString());
    EXPECT_EQ(r.falha, QStringLiteral("O nome '%1' é o que o arquivo da remessa 1 de 14/03/2024, guardado em '%2', vai receber:"
                                      " a remessa não foi gerada. Escolha outro nome.")
                           .arg(em(QStringLiteral("REMESSA.TXT")), em(temporario)));
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{temporario});
    EXPECT_EQ(lerArquivo(em(temporario)), QByteArrayLiteral("remessa 1"));
    EXPECT_EQ(marcas(), antes);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(1)));

    // Under another name the run goes ahead, and its recovery gives the
    // recorded file its name.
    const ResultadoRemessa outra = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("REMESSA2.TXT"), {titulo(1)}));
    ASSERT_TRUE(outra.ok) << outra.falha.toStdString();
    EXPECT_EQ(outra.recuperacao, QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório"
                                                " '%1', recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                     .arg(em(temporario), em(QStringLiteral("REMESSA.TXT"))));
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

// The file the user agreed to replace is replaced only in the folder's turn
// of namings: where the turn cannot be had (another workstation's naming
// holds it past the wait, the folder keeps no locks, its lock file cannot be
// opened), the run's file stays whole under its temporary name, the agreed
// file under its name, and the user is told why. Where another hand put a
// file under the name before the exchange and that file could not get its
// name back, the run's file keeps the name, and the user is told where the
// other file stayed.
TEST_F(SobrasDeRemessa, OArquivoConfirmadoSoESubstituidoNaVezDaPasta)
{
    const QString vez = em(QLatin1String(arquivos::ArquivoDaVez));
    enum Situacao { OutraSegura, SemTravas, TravaELink, TravaEFifo, OutroNoNomeSemVolta };
    const QString travaQueNaoEArquivo = QStringLiteral("o arquivo '%1', que ordena as gravações nesta pasta, não é um arquivo"
                                                       " comum. Ele pode ser apagado quando nenhum programa estiver em"
                                                       " execução.")
                                            .arg(vez);
    const struct {
        const char *caso;
        Situacao situacao;
        QString motivo;
    } casos[] = {
        {"outra estação segura a vez", OutraSegura, QStringLiteral("outra gravação nesta pasta não terminou a tempo.")},
        {"a pasta não trava", SemTravas,
         QStringLiteral("esta pasta não permite travar seus arquivos, e sem isso o arquivo confirmado não pode ser substituído"
                        " sem o risco de substituir o de outra remessa gerada ao mesmo tempo.")},
        {"a trava é um link", TravaELink, travaQueNaoEArquivo},
        {"a trava é um FIFO", TravaEFifo, travaQueNaoEArquivo},
        {"outro no nome, que não volta a ele", OutroNoNomeSemVolta, QString()},
    };
    inserirTitulo(4, {});
    inserirTitulo(5, {});
    qint64 numero = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        QFile::remove(vez);
        const QString nome = QStringLiteral("V%1.TXT").arg(numero + 1);
        OpcoesRemessa o = opcoes(nome, {titulo(numero + 1)});
        ASSERT_TRUE(criarArquivo(o.caminho, QByteArrayLiteral("confirmado")));
        o.substituivel = remittance::identidadeDoArquivo(o.caminho);
        ASSERT_TRUE(o.substituivel);

        std::optional<TravaDeOutroProcesso> outra;
        if (caso.situacao == OutraSegura) {
            ASSERT_TRUE(criarArquivo(vez));
            outra.emplace(vez);
            ASSERT_TRUE(outra->travado());
        }
        if (caso.situacao == TravaELink) {
            ASSERT_EQ(::symlink("alheio", QFile::encodeName(vez).constData()), 0);
        }
        if (caso.situacao == TravaEFifo) {
            ASSERT_EQ(::mkfifo(QFile::encodeName(vez).constData(), 0660), 0);
        }
        arquivos::ChamadasDeNomeacao c;
        c.esperaDaVez = std::chrono::milliseconds(0);
        if (caso.situacao == SemTravas)
            c.travarVez = [](int) { return ENOLCK; };
        QString temporario;
        int trocas = 0;
        if (caso.situacao == OutroNoNomeSemVolta) {
            c.antesDeNomear = [&] {
                const QStringList gravando =
                    arquivosDaPasta(pasta()).filter(nome + QLatin1Char('.')).filter(QStringLiteral(".gravando"));
                ASSERT_EQ(gravando.size(), 1);
                temporario = em(gravando.first());
                ASSERT_TRUE(criarArquivo(o.caminho + QStringLiteral(".outro"), QByteArrayLiteral("outro")));
                ASSERT_EQ(::rename(QFile::encodeName(o.caminho + QStringLiteral(".outro")).constData(),
                                   QFile::encodeName(o.caminho).constData()),
                          0);
            };
            c.renameat2 = [&](int de, const char *origem, int para, const char *destino, unsigned opcoes) {
                if ((opcoes & RENAME_EXCHANGE) && ++trocas > 1) {
                    errno = EIO;
                    return -1;
                }
                return ::renameat2(de, origem, para, destino, opcoes);
            };
        }
        arquivos::definirChamadasDeTeste(c);
        const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, o);
        arquivos::definirChamadasDeTeste({});
        outra.reset();
        ++numero;

        EXPECT_FALSE(r.ok);
        ASSERT_FALSE(r.arquivoMantido.isEmpty());
        EXPECT_TRUE(cabeNosLayouts(lerArquivo(r.arquivoMantido)));
        if (caso.situacao == OutroNoNomeSemVolta) {
            EXPECT_EQ(r.arquivoMantido, o.caminho);
            EXPECT_EQ(lerArquivo(temporario), QByteArrayLiteral("outro"));
            EXPECT_EQ(r.falha,
                      QStringLiteral("A remessa %1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo"
                                     " recebeu o nome '%2', mas outro arquivo, posto com esse nome enquanto a remessa era"
                                     " gerada, ficou com o nome provisório '%3': Erro de leitura ou gravação no disco.\r\nO"
                                     " arquivo gravado está com o nome '%2'; confira-o antes de transmiti-lo.")
                          .arg(numero)
                          .arg(o.caminho, temporario));
            // The run took its row as it told its user: the next start
            // tells that file to nobody again, and leaves the other hand's
            // file alone.
            EXPECT_EQ(
                gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE num_remessa = ?"), {numero}),
                QVariant(qint64(0)));
            EXPECT_FALSE(recuperarAoIniciar().contains(o.caminho));
            EXPECT_EQ(lerArquivo(temporario), QByteArrayLiteral("outro"));
            continue;
        }
        EXPECT_EQ(lerArquivo(o.caminho), QByteArrayLiteral("confirmado"));
        // Nothing was replaced: the name is the agreed file's still, which
        // only the user may take away.
        EXPECT_EQ(r.falha,
                  QStringLiteral("A remessa %1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. O arquivo não"
                                 " pôde receber o nome '%2': %3\r\nO arquivo gravado ficou em '%4'. Se o nome '%2' ainda for"
                                 " do arquivo que você confirmou substituir, mova-o ou apague-o: o arquivo gravado receberá"
                                 " esse nome na próxima remessa gerada nesta pasta, ou no próximo início do programa. Ou"
                                 " desfaça a remessa e gere-a novamente.")
                      .arg(numero)
                      .arg(o.caminho, caso.motivo, r.arquivoMantido));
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
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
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
    // Messages of many short lines make the file (a record for every three
    // lines: some 1.2 MB) far larger than the database they come from.
    const QString mensagem = QStringLiteral("linha\r\n").repeated(3000);
    for (qint64 cod : {1, 2, 3})
        inserirMensagem(cod, QStringLiteral("F"), mensagem);
    // The database's own text, which its first run commits before anything
    // else, made already.
    (void)remittance::bancoDasRemessas(gCnnBanco, true);
    const QStringList antes = marcas();
    // Less than the file, more than the database grows to with its journal:
    // the run records its file, and drops the row when the file fails.
    const rlim_t maximo = rlim_t(QFileInfo(amb.caminhoBanco()).size()) + 256 * 1024;
    ASSERT_LT(maximo, rlim_t(2 * 1000 * 402));
    QProcess p;
    p.setChildProcessModifier([maximo] {
        const struct rlimit limite {
            maximo, maximo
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
    // The file went, and its row with it.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
}

// A recorded file that took its name before its run was stopped, under a
// name the recovery cannot read (an ordinary user's start, a file only its
// owner reads), of a remittance that stands or of one undone: the user is
// told of the file where it is, under its chosen name, never of the
// temporary name it no longer has; that it may be the undone remittance's,
// not to be transmitted; and the row stays, for a recovery that can read it.
TEST_F(SobrasDeRemessa, ArquivoJaNomeadoQueNaoPodeSerLidoEDitoOndeEsta)
{
    ASSERT_EQ(::chmod(QFile::encodeName(amb.raiz()).constData(), 0755), 0);
    ASSERT_TRUE(QDir().mkpath(pasta()));
    ASSERT_EQ(::chmod(QFile::encodeName(pasta()).constData(), 0755), 0);
    const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
    const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
    ASSERT_TRUE(criarArquivo(em(nome), QByteArrayLiteral("remessa 1")));
    ASSERT_EQ(::chmod(QFile::encodeName(em(nome)).constData(), 0), 0);
    const teste::DonoDaGravada dono = teste::donoDoBanco(pasta());
    // The folder's id, which tells it for the one the run wrote into, is no
    // secret: the ordinary user reads it.
    ASSERT_EQ(::chmod(QFile::encodeName(em(QLatin1String(arquivos::ArquivoDaIdentidade))).constData(), 0644), 0);
    const struct {
        const char *caso;
        remittance::EstadoGravado estado;
        QString comeco, fim;
    } casos[] = {
        {"a remessa de pé", remittance::EstadoGravado::Registrada,
         QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa 1 de 14/03/2024: ").arg(em(nome)),
         QStringLiteral(" Confira-o antes de transmiti-lo.")},
        {"a remessa desfeita", remittance::EstadoGravado::Desfeita,
         QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa 1 de 14/03/2024, que foi desfeita: ")
             .arg(em(nome)),
         QStringLiteral(" Se for, não o transmita; apague-o.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        remittance::RemessaGravada g;
        g.pasta = pasta();
        g.temporario = temporario;
        g.nome = nome;
        g.data = QStringLiteral("14/03/2024");
        g.numero = 1;
        g.resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa 1"));
        g.estado = caso.estado;
        // An undone remittance's marks are gone.
        g.enviada = caso.estado == remittance::EstadoGravado::Registrada;
        g.idPasta = dono.idPasta;
        g.textoBanco = dono.textoBanco;
        g.caminhoBanco = dono.caminhoBanco;
        g.desteBanco = true;

        // The sentence comes back as the child's failure, with whether the
        // row goes.
        const auto r = noFilho({.usuarioComum = true}, [&] {
            const remittance::Recuperacao recuperada = remittance::recuperarArquivosGravados({g}).first();
            throw Erro(Erro::FalhaInterna,
                       remittance::textoRecuperacao(desfazivel(recuperada))
                           + (remittance::resolvida(recuperada) ? QStringLiteral("|vai") : QStringLiteral("|fica")));
        });
        ASSERT_TRUE(r.terminou) << r.falha.toStdString();
        ASSERT_TRUE(r.lancou);
        EXPECT_TRUE(r.texto.startsWith(caso.comeco)) << r.texto.toStdString();
        EXPECT_TRUE(r.texto.endsWith(caso.fim + QStringLiteral("|fica"))) << r.texto.toStdString();
        EXPECT_FALSE(r.texto.contains(temporario)) << r.texto.toStdString();
    }
    ::chmod(QFile::encodeName(em(nome)).constData(), 0660);
    EXPECT_EQ(lerArquivo(em(nome)), QByteArrayLiteral("remessa 1"));
}

// Rows written by hand, by an earlier version or by a hostile user, each
// naming a file of the folder that is not its own: the temporary and chosen
// name the same, a NUL or a ".." in a name or the folder, a name that is not
// of the writer's temporary form (a named remittance, an empty file, the
// folder's lock file), a state other than G, R or D beside a kept file's
// sound row (the folder spelled with a trailing slash). None of them
// removes, names or changes a file: each is told once as damaged, its row
// dropped, and the files stay as they were; a damaged row counts against no
// sound one, so the kept file its row names still takes its name. Damaged
// rows by the dozen are told in one sentence.
TEST_F(SobrasDeRemessa, RegistroForjadoNaoTocaEmArquivoAlgum)
{
    const QByteArray cabecalho = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "0001123456701";
    const teste::DonoDaGravada desta = teste::donoDoBanco(pasta());
    // A kept file of a remittance, under its temporary name, its row sound.
    const QString guardado = QStringLiteral("COBR400_1_14032024170000.txt");
    // The files the forged rows aim at.
    const QString nomeada = QStringLiteral("COBR400_9_13032024170000.txt");
    const QString outraNomeada = QStringLiteral("COBR400_8_13032024170000.txt");
    const QString notas = QStringLiteral("notas.txt");
    const QString vazio = QStringLiteral("vazio.txt");
    for (const auto &[nome, conteudo] : {std::pair{nomeada, cabecalho + "9"}, std::pair{outraNomeada, cabecalho + "8"},
                                         std::pair{notas, QByteArrayLiteral("notas")}, std::pair{vazio, QByteArray()}})
        ASSERT_TRUE(criarArquivo(em(nome), conteudo));
    ASSERT_TRUE(criarArquivo(em(QLatin1String(arquivos::ArquivoDaVez)), QByteArray()));
    // A NUL ends a path for the system: both names would lead to one file.
    const QString comNul = nomeada + QChar(0) + QStringLiteral("x");

    const struct {
        const char *caso;
        QString pasta, temporario, nome;
        QString situacao;
        QString resumo;
        bool semDono;
        const char *defeito;
    } casos[] = {
        {"o mesmo nome provisório e escolhido", pasta(), nomeada, nomeada, QStringLiteral("R"),
         resumoArquivoRemessa(cabecalho + "9"), false, "nome de arquivo inválido"},
        {"um NUL nos nomes", pasta(), teste::temporarioDe(comNul), comNul, QStringLiteral("R"),
         resumoArquivoRemessa(cabecalho + "9"), false, "nome de arquivo inválido"},
        {"um arquivo já nomeado, como sobra", pasta(), outraNomeada, QStringLiteral("x.txt"), QStringLiteral("G"), QString(),
         false, "nome de arquivo inválido"},
        {"um arquivo vazio, como sobra", pasta(), vazio, QStringLiteral("y.txt"), QStringLiteral("G"), QString(), false,
         "nome de arquivo inválido"},
        {"o arquivo de trava da pasta, como sobra", pasta(), QLatin1String(arquivos::ArquivoDaVez), QStringLiteral(".fxnomes"),
         QStringLiteral("G"), QString(), false, "nome de arquivo inválido"},
        {"um arquivo do usuário, sem dono, pelo seu resumo", pasta(), notas, QStringLiteral("z.txt"), QStringLiteral("R"),
         resumoArquivoRemessa(QByteArrayLiteral("notas")), true, "nome de arquivo inválido"},
        {"a pasta com ..", pasta() + QStringLiteral("/../remessas"), teste::temporarioDe(QStringLiteral("w.txt")),
         QStringLiteral("w.txt"), QStringLiteral("G"), QString(), false, "pasta inválida"},
        {"uma situação que não é G, R nem D, ao lado do registro do arquivo guardado", pasta() + QLatin1Char('/'),
         teste::temporarioDe(guardado), guardado, QStringLiteral("X"), QString(), false, "situação desconhecida"},
    };
    const auto conteudos = [this] {
        QStringList r;
        for (const QString &nome : QDir(pasta()).entryList(QDir::Files | QDir::Hidden, QDir::Name))
            r << nome + QLatin1Char('=') + QString::fromLatin1(lerArquivo(em(nome)).toHex());
        return r;
    };
    const auto inserir = [&](const auto &caso) {
        teste::inserirGravada({.pasta = caso.pasta,
                               .temporario = caso.temporario,
                               .nome = caso.nome,
                               .numero = 5,
                               .resumo = caso.resumo,
                               .situacao = caso.situacao},
                              caso.semDono ? teste::DonoDaGravada{} : desta);
    };
    const auto danificado = [](const auto &caso) {
        return QStringLiteral("Um registro de arquivo de remessa no banco de dados foi descartado por não ser válido (%1):"
                              " '%2', com o nome '%3'. Nenhum arquivo foi alterado por ele.")
            .arg(QString::fromUtf8(caso.defeito), QString(QDir(caso.pasta).filePath(caso.temporario)).replace(QChar(0), u'?'),
                 QString(caso.nome).replace(QChar(0), u'?'));
    };
    gCnnBanco.executar(QStringLiteral("PRAGMA ignore_check_constraints = ON"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        // The kept file, its row sound, beside every damaged one.
        ASSERT_TRUE(criarArquivo(em(teste::temporarioDe(guardado)), cabecalho + "1"));
        QFile::remove(em(guardado));
        teste::inserirGravada({.pasta = pasta(),
                               .temporario = teste::temporarioDe(guardado),
                               .nome = guardado,
                               .numero = 1,
                               .resumo = resumoArquivoRemessa(cabecalho + "1")},
                              desta);
        inserir(caso);
        QStringList antes = conteudos();
        antes.removeOne(teste::temporarioDe(guardado) + QLatin1Char('=') + QString::fromLatin1((cabecalho + "1").toHex()));
        antes << guardado + QLatin1Char('=') + QString::fromLatin1((cabecalho + "1").toHex());
        antes.sort();

        const QString nomeado = QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório"
                                               " '%1', recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                    .arg(em(teste::temporarioDe(guardado)), em(guardado));
        EXPECT_EQ(recuperarAoIniciar().split(QStringLiteral("\r\n\r\n")), (QStringList{nomeado, danificado(caso)}));
        // Only the sound row's file took its name; every other file as it was.
        EXPECT_EQ(conteudos(), antes);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
        EXPECT_EQ(recuperarAoIniciar(), QString());
    }

    // All of them at once: one sentence.
    for (const auto &caso : casos)
        inserir(caso);
    gCnnBanco.executar(QStringLiteral("PRAGMA ignore_check_constraints = OFF"));
    const QStringList antes = conteudos();
    const QString todos = recuperarAoIniciar();
    EXPECT_TRUE(todos.startsWith(QStringLiteral("8 registros de arquivo de remessa no banco de dados foram descartados por não"
                                                " serem válidos, entre eles '")))
        << todos.toStdString();
    EXPECT_TRUE(todos.endsWith(QStringLiteral(". Nenhum arquivo foi alterado por eles."))) << todos.toStdString();
    EXPECT_FALSE(todos.contains(QStringLiteral("\r\n"))) << todos.toStdString();
    EXPECT_EQ(conteudos(), antes);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
}

// A kept file of a remittance, under its temporary name, its row sound, and
// copies of that row written by hand with another state (G or D) and its
// folder spelled another way: through /proc/self/root, /proc/thread-self/root,
// a symbolic link to the folder, a trailing slash. The system says they are
// one folder, so they are rows of one file: the remittance's row acts, the
// file takes its name (or, with its name taken, stays under its temporary
// name) and is never removed nor called no remittance; the other rows are
// told with it, and go once it has its name.
TEST_F(SobrasDeRemessa, RegistrosDeUmMesmoArquivoNaoORemovem)
{
    const QByteArray cabecalho = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "0001123456701";
    const teste::DonoDaGravada desta = teste::donoDoBanco(pasta());
    const QString atalho = amb.raiz() + QStringLiteral("/atalho");
    ASSERT_TRUE(QFile::link(pasta(), atalho));
    const struct {
        const char *caso;
        QString pasta;
        QString situacao;
    } copias[] = {
        {"por /proc/self/root", QStringLiteral("/proc/self/root") + pasta(), QStringLiteral("G")},
        {"por /proc/thread-self/root", QStringLiteral("/proc/thread-self/root") + pasta(), QStringLiteral("D")},
        {"por um atalho para a pasta", atalho, QStringLiteral("G")},
        {"com uma barra no fim", pasta() + QLatin1Char('/'), QStringLiteral("D")},
    };
    for (const bool nomeOcupado : {false, true})
        for (const auto &copia : copias) {
            SCOPED_TRACE(std::string(copia.caso) + (nomeOcupado ? ", o nome escolhido ocupado" : ""));
            const QString nome = QStringLiteral("COBR400_1_14032024170000.txt");
            const QString temporario = teste::temporarioDe(nome);
            const QByteArray conteudo = cabecalho + "1";
            ASSERT_TRUE(criarArquivo(em(temporario), conteudo));
            if (nomeOcupado) {
                ASSERT_TRUE(criarArquivo(em(nome), QByteArrayLiteral("outro")));
            }
            teste::Gravada g{
                .pasta = pasta(), .temporario = temporario, .nome = nome, .numero = 1, .resumo = resumoArquivoRemessa(conteudo)};
            teste::inserirGravada(g, desta);
            g.pasta = copia.pasta;
            g.situacao = copia.situacao;
            g.numero = 2;
            // Not a remittance the database holds as sent: undone, or never
            // committed.
            g.enviada = false;
            teste::inserirGravada(g, desta);

            const QString outro = QStringLiteral(" Outro registro de arquivo de remessa no banco de dados aponta este mesmo"
                                                 " arquivo (%1): enquanto houver mais de um, ele não é apagado.")
                                      .arg(copia.situacao == QLatin1String("G") ? QStringLiteral("uma geração interrompida")
                                                                                : QStringLiteral("remessa 2 de 14/03/2024"));
            for (const bool inicio : {true, false}) {
                const QString texto =
                    inicio ? recuperarAoIniciar()
                           : remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadas(gCnnBanco)).texto;
                if (!nomeOcupado) {
                    if (inicio) {
                        EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome"
                                                        " provisório '%1', recebeu seu nome: '%2'. Acesse o Lorvex para"
                                                        " transmiti-lo.")
                                                 .arg(em(temporario), em(nome))
                                             + outro);
                    } else {
                        // Named, its rows gone: nothing more.
                        EXPECT_EQ(texto, QString());
                    }
                    EXPECT_EQ(lerArquivo(em(nome)), conteudo);
                    EXPECT_FALSE(QFileInfo::exists(em(temporario)));
                    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")),
                              QVariant(qint64(0)));
                } else {
                    EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa 1 de 14/03/2024 ficou em '%1', porque já existe outro"
                                                    " arquivo com o nome '%2'. Dê a ele um nome livre para transmiti-lo, ou"
                                                    " desfaça a remessa e gere-a novamente.")
                                             .arg(em(temporario), em(nome))
                                         + outro);
                    EXPECT_EQ(lerArquivo(em(temporario)), conteudo);
                    EXPECT_EQ(lerArquivo(em(nome)), QByteArrayLiteral("outro"));
                    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")),
                              QVariant(qint64(2)));
                }
            }
            // Both rows and the files go before the next case.
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
            QFile::remove(em(temporario));
            QFile::remove(em(nome));
        }

    // The remittance's row written through the link (as an earlier version
    // wrote the folder as the user gave it), and a copy of it as a leftover
    // of a run that never committed, in the folder as the system resolves
    // it: a run into the folder reads only the copy, and still removes
    // nothing, as another row records the same temporary name.
    const QString nome = QStringLiteral("COBR400_3_14032024170000.txt");
    const QString temporario = teste::temporarioDe(nome);
    const QByteArray conteudo = cabecalho + "3";
    ASSERT_TRUE(criarArquivo(em(temporario), conteudo));
    ASSERT_TRUE(criarArquivo(em(nome), QByteArrayLiteral("outro")));
    teste::Gravada g{
        .pasta = atalho, .temporario = temporario, .nome = nome, .numero = 3, .resumo = resumoArquivoRemessa(conteudo)};
    teste::inserirGravada(g, desta);
    g.pasta = pasta();
    g.situacao = QStringLiteral("G");
    g.resumo.clear();
    teste::inserirGravada(g, desta);
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(lerArquivo(em(temporario)), conteudo);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(2)));
}

// A row naming two large sparse files of equal size, under the temporary
// and the chosen name: larger than any remittance, neither is read, and the
// start and a run into the folder go on at once; the file is told as not
// what the run wrote, and both stay.
TEST_F(SobrasDeRemessa, DoisArquivosGrandesNaoSaoComparados)
{
    constexpr qint64 Tamanho = qint64(3) << 30;
    ASSERT_GT(Tamanho, remittance::tamanhoMaximoRemessa());
    const QString nome = QStringLiteral("X.REM");
    const QString temporario = QStringLiteral("X.REM.abcdef.gravando");
    for (const QString &arquivo : {nome, temporario}) {
        QFile f(em(arquivo));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Tamanho));
    }
    teste::inserirGravadaDoBanco({.pasta = pasta(),
                                  .temporario = temporario,
                                  .nome = nome,
                                  .numero = 1,
                                  .resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa 1"))});
    teste::pedidoEnviadoNaRemessa(1);
    const QString alterado = QStringLiteral("O arquivo '%1', da remessa 1 de 14/03/2024, não é mais o que a remessa gravou: ele"
                                            " foi alterado ou trocado por outro, e por isso não recebeu o nome '%2'. Não o"
                                            " transmita: desfaça a remessa e gere-a novamente.")
                                 .arg(em(temporario), em(nome));
    for (const bool inicio : {true, false}) {
        SCOPED_TRACE(inicio ? "no início" : "numa remessa");
        const qint64 antes = bytesLidos();
        ASSERT_GE(antes, 0);
        QString texto;
        if (inicio) {
            texto = recuperarAoIniciar();
        } else {
            const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
            ASSERT_TRUE(r.ok) << r.falha.toStdString();
            texto = r.recuperacao;
        }
        EXPECT_LT(bytesLidos() - antes, qint64(64) << 20);
        EXPECT_EQ(texto, alterado);
        EXPECT_EQ(QFileInfo(em(nome)).size(), Tamanho);
        EXPECT_EQ(QFileInfo(em(temporario)).size(), Tamanho);
    }
}

// A removal taken, whose process ended before its file went (a power cut,
// a log-out while the start's box waits), or after its file went and before
// its rows did: the take marked the rows, a run whose row it is can no
// longer commit, and the next recovery removes the file while it is still
// what its row says, then drops the rows; nothing is told, nothing is left.
TEST_F(SobrasDeRemessa, UmaRemocaoTomadaEInterrompidaTerminaNaProximaRecuperacao)
{
    for (const bool arquivoJaSaiu : {false, true}) {
        SCOPED_TRACE(arquivoJaSaiu ? "depois de apagar o arquivo" : "antes de apagar o arquivo");
        const QString sobra = teste::temporarioDe(QStringLiteral("L.txt"));
        QFile f(em(sobra));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write("01REMESSA"), 9);
        f.close();
        teste::inserirGravadaDoBanco(
            {.pasta = pasta(), .temporario = sobra, .nome = QStringLiteral("L.txt"), .situacao = QStringLiteral("G")});
        const remittance::RemessaGravada registrada = remittance::remessasGravadas(gCnnBanco).value(0);
        {
            const remittance::ConclusaoDaRecuperacao c = remittance::tomarRemessas(
                gCnnBanco, remittance::olharRemessas(gCnnBanco, remittance::remessasGravadas(gCnnBanco)));
            ASSERT_EQ(c.tomadas.size(), 1);
            EXPECT_TRUE(c.contadas.isEmpty());
        }
        EXPECT_TRUE(QFileInfo::exists(em(sobra)));
        // The row is the take's now: its run cannot commit.
        const QList<remittance::RemessaGravada> marcadas = remittance::remessasGravadas(gCnnBanco);
        ASSERT_EQ(marcadas.size(), 1);
        EXPECT_TRUE(remittance::tomadaParaRemover(marcadas.first()));
        remittance::RemessaGravada commit = registrada;
        commit.data = QStringLiteral("14/03/2024");
        commit.numero = 1;
        EXPECT_THROW(remittance::registrarRemessaGravada(gCnnBanco, commit, QString(), 1), Erro);
        if (arquivoJaSaiu) {
            ASSERT_TRUE(QFile::remove(em(sobra)));
        }

        EXPECT_EQ(recuperarAoIniciar(), QString());
        EXPECT_FALSE(QFileInfo::exists(em(sobra)));
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
    }
}

// Many rows, each naming one large file of the folder as its chosen name
// (its file gone from its temporary name): a row whose digest records
// another size than the file's reads nothing of it, and rows whose digests
// record its size read it once in all, at the start as in a run into the
// folder. Nothing is named, and the file stays as it was.
TEST_F(SobrasDeRemessa, MuitosRegistrosDeUmArquivoGrandeOLeemNoMaximoUmaVez)
{
    constexpr qint64 Tamanho = qint64(48) << 20;
    constexpr int Registros = 40;
    const QString nome = QStringLiteral("GRANDE.REM");
    {
        QFile f(em(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_TRUE(f.resize(Tamanho));
    }
    const struct {
        const char *caso;
        qint64 tamanhoRegistrado;
        const char *situacao;
        qint64 lidosNoMaximo;
    } casos[] = {
        {"o tamanho do arquivo, remessas registradas", Tamanho, "R", Tamanho + (qint64(8) << 20)},
        {"o tamanho do arquivo, remessas desfeitas", Tamanho, "D", Tamanho + (qint64(8) << 20)},
        {"outro tamanho", Tamanho + 1, "R", qint64(8) << 20},
    };
    int remessas = 0;
    for (const auto &caso : casos)
        for (const bool inicio : {true, false}) {
            SCOPED_TRACE(std::string(caso.caso) + (inicio ? ", no início" : ", numa remessa"));
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
            for (int i = 0; i < Registros; ++i)
                teste::inserirGravadaDoBanco(
                    {.pasta = pasta(),
                     .temporario = teste::temporarioDe(nome, QStringLiteral("ab%1").arg(i, 4, 10, QLatin1Char('0'))),
                     .nome = nome,
                     .numero = i + 1,
                     .resumo = QStringLiteral("sha256:%1:%2").arg(caso.tamanhoRegistrado).arg(QString(64, u'0')),
                     .situacao = QString::fromLatin1(caso.situacao)});
            const qint64 antes = bytesLidos();
            ASSERT_GE(antes, 0);
            if (inicio) {
                (void)recuperarAoIniciar();
            } else {
                const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco,
                                                                  opcoes(QStringLiteral("r%1.txt").arg(++remessas), {titulo(1)}));
                ASSERT_TRUE(r.ok) << r.falha.toStdString();
                gCnnBanco.executar(
                    QStringLiteral("UPDATE TBTITULO SET numero_registro = 0, data_registro = '' WHERE Cod_Titulo = 1"));
            }
            EXPECT_LE(bytesLidos() - antes, caso.lidosNoMaximo);
            EXPECT_EQ(QFileInfo(em(nome)).size(), Tamanho);
        }
}

// Two rows of remittances no longer held as sent, naming two files as large
// as a remittance can be, before the row of a kept file: the look reads the
// kept file first, which takes its name and is told ready, at the start and
// in a run alike, whatever the large ones cost.
TEST_F(SobrasDeRemessa, OsArquivosGrandesNaoDeixamOArquivoDeUmaRemessaEnviadaSemLeitura)
{
    const qint64 tamanho = remittance::tamanhoMaximoRemessa();
    for (const bool inicio : {true, false}) {
        SCOPED_TRACE(inicio ? "no início" : "numa remessa");
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
        for (int i = 1; i <= 2; ++i) {
            const QString nome = QStringLiteral("GRANDE%1.REM").arg(i);
            const QString temporario = teste::temporarioDe(nome);
            {
                QFile f(em(temporario));
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                ASSERT_TRUE(f.resize(tamanho));
            }
            teste::inserirGravadaDoBanco({.pasta = pasta(),
                                          .temporario = temporario,
                                          .nome = nome,
                                          .numero = 90 + i,
                                          .resumo = QStringLiteral("sha256:%1:%2").arg(tamanho).arg(QString(64, u'0')),
                                          .situacao = QStringLiteral("D"),
                                          .enviada = false});
        }
        const QString nome = QStringLiteral("COBR400_%1_14032024170000.txt").arg(inicio ? 1 : 2);
        guardar(nome, inicio ? 1 : 2, QByteArrayLiteral("remessa guardada"));
        QString texto;
        if (inicio) {
            texto = recuperarAoIniciar();
        } else {
            const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
            ASSERT_TRUE(r.ok) << r.falha.toStdString();
            texto = r.recuperacao;
        }
        EXPECT_TRUE(texto.contains(QStringLiteral("recebeu seu nome: '%1'. Acesse o Lorvex para transmiti-lo.").arg(em(nome))))
            << texto.toStdString();
        EXPECT_EQ(lerArquivo(em(nome)), QByteArrayLiteral("remessa guardada"));
        for (int i = 1; i <= 2; ++i)
            EXPECT_EQ(QFileInfo(em(teste::temporarioDe(QStringLiteral("GRANDE%1.REM").arg(i)))).size(), tamanho);
    }
}

// A run stopped by a failure between its commit and the step that names its
// file (anything that throws there: an allocation that fails, a later step):
// the remittance stands, so its file is kept whole under its temporary name,
// recorded, and the user is told where; the next start names it.
TEST_F(SobrasDeRemessa, FalhaDepoisDoCommitGuardaOArquivoParaORecuperar)
{
    remittance::definirParadaDeTeste([](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Confirmada)
            throw Erro(Erro::FalhaInterna, QStringLiteral("Memória insuficiente."));
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1), titulo(2)}));
    remittance::definirParadaDeTeste({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.numeroRemessa, 1);
    ASSERT_TRUE(r.arquivoMantido.startsWith(em(QStringLiteral("r.txt."))) && r.arquivoMantido.endsWith(u".gravando"))
        << r.arquivoMantido.toStdString();
    EXPECT_EQ(r.falha, QStringLiteral("A remessa 1 de 15/03/2024 foi registrada, mas o arquivo não ficou pronto. Memória"
                                      " insuficiente.\r\nO arquivo gravado ficou em '%1'. Ele receberá o nome '%2' na próxima"
                                      " remessa gerada nesta pasta, ou no próximo início do programa, quando esse nome estiver"
                                      " livre; ou desfaça a remessa e gere-a novamente.")
                           .arg(r.arquivoMantido, em(QStringLiteral("r.txt"))));
    const QByteArray gravado = lerArquivo(r.arquivoMantido);
    EXPECT_TRUE(cabeNosLayouts(gravado));
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QFileInfo(r.arquivoMantido).fileName()});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Situacao || ' ' || num_remessa FROM TBREMESSA_GRAVADA")),
              QVariant(QStringLiteral("R 1")));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE numero_registro = 1")),
              QVariant(qint64(2)));

    EXPECT_EQ(recuperarAoIniciar(), QStringLiteral("O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório"
                                                   " '%1', recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                        .arg(r.arquivoMantido, em(QStringLiteral("r.txt"))));
    EXPECT_TRUE(lerArquivo(em(QStringLiteral("r.txt"))) == gravado);
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("r.txt")});
}

// A run stopped by a failure once its file has its name (a step after the
// naming that throws): the user is told the remittance was recorded and
// its file has its name, never that it stayed under its temporary name;
// the next start finds it named and tells it ready once.
TEST_F(SobrasDeRemessa, FalhaDepoisDoNomeDizQueOArquivoTemSeuNome)
{
    remittance::definirParadaDeTeste([](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Nomeada)
            throw Erro(Erro::FalhaInterna, QStringLiteral("Memória insuficiente."));
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1), titulo(2)}));
    remittance::definirParadaDeTeste({});
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.numeroRemessa, 1);
    EXPECT_EQ(r.arquivoMantido, em(QStringLiteral("r.txt")));
    EXPECT_EQ(r.falha, QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo recebeu o nome '%1', mas a geração"
                                      " não terminou: Memória insuficiente.\r\nConfira o arquivo antes de transmiti-lo.")
                           .arg(em(QStringLiteral("r.txt"))));
    EXPECT_TRUE(cabeNosLayouts(lerArquivo(em(QStringLiteral("r.txt")))));
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("r.txt")});
    EXPECT_EQ(recuperarAoIniciar(), QStringLiteral("A remessa 1 de 15/03/2024 foi registrada e seu arquivo está pronto com o nome"
                                                   " '%1'. Acesse o Lorvex para transmiti-lo.")
                                        .arg(em(QStringLiteral("r.txt"))));
    EXPECT_EQ(recuperarAoIniciar(), QString());
}

// While another holds the folder's turn of namings for long, the recovery of
// several kept files, at the start and in a run, waits for it not once: a
// naming that replaces nothing takes no turn.
TEST_F(SobrasDeRemessa, ARecuperacaoNaoEsperaAVezDaPasta)
{
    QStringList nomes;
    const auto guardarRemessa = [&](qint64 numero) {
        nomes << QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        guardar(nomes.last(), numero, QByteArrayLiteral("remessa ") + QByteArray::number(numero));
    };
    int esperas = 0;
    arquivos::ChamadasDeNomeacao c;
    c.vezOcupada = [&esperas] { ++esperas; };
    // Short, so that a wait that comes back is counted, not sat through.
    c.esperaDaVez = std::chrono::milliseconds(200);
    const arquivos::VezDaPasta outra(QFile::encodeName(pasta()));
    ASSERT_TRUE(outra.tida());
    arquivos::definirChamadasDeTeste(c);
    // Four at the start, two in a run into the folder.
    for (const qint64 numero : {1, 2, 3, 4})
        guardarRemessa(numero);
    const QString inicio = recuperarAoIniciar();
    for (const qint64 numero : {5, 6})
        guardarRemessa(numero);
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    arquivos::definirChamadasDeTeste({});
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_EQ(esperas, 0);
    EXPECT_EQ(inicio.count(QStringLiteral("recebeu seu nome")), 4) << inicio.toStdString();
    EXPECT_EQ(r.recuperacao.count(QStringLiteral("recebeu seu nome")), 2) << r.recuperacao.toStdString();
    EXPECT_EQ(arquivosDaPasta(pasta()), ordenada(nomes + QStringList{QStringLiteral("r.txt")}));
}

// A folder whose file system keeps no locks, or keeps them on each
// computer (sshfs, NFS mounted nolock, CIFS mounted nobrl): a lock granted
// proves nothing, and the database decides. A run killed before its commit
// leaves there a file of titles never sent: the next recovery takes its row
// and then removes it, telling nothing. A live run whose row a recovery took
// meanwhile (the recovery removing its file) is refused before its commit,
// with its sentence, and leaves nothing marked; generated again, it goes
// through.
TEST_F(SobrasDeRemessa, NumaPastaSemTravasOBancoDecideOQueSai)
{
    const QByteArray cabecalho = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "0001123456701";
    const QString temporario = teste::temporarioDe(QStringLiteral("COBR400_1_15032024093000.txt"));
    ASSERT_TRUE(criarArquivo(em(temporario), cabecalho));
    teste::inserirGravadaDoBanco({.pasta = pasta(),
                                  .temporario = temporario,
                                  .nome = QStringLiteral("COBR400_1_15032024093000.txt"),
                                  .situacao = QStringLiteral("G")});
    arquivos::definirTravaDeTeste([](int, short) { return ENOLCK; });
    const QString primeira = recuperarAoIniciar();
    EXPECT_EQ(primeira, QString());
    EXPECT_FALSE(QFileInfo::exists(em(temporario)));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));

    // A run that has just recorded its file, when another workstation's
    // recovery, granted every lock, takes its row and removes its file.
    Conexao outra(QStringLiteral("outra"));
    outra.abrir(amb.caminhoBanco());
    QString recuperacaoDaOutra;
    remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Anunciada)
            recuperacaoDaOutra = recuperarAoIniciar(outra);
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    remittance::definirParadaDeTeste({});
    arquivos::definirTravaDeTeste({});
    EXPECT_EQ(recuperacaoDaOutra, QString());
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.falha.startsWith(QStringLiteral("O registro do arquivo '%1/r.txt.").arg(pasta()))) << r.falha.toStdString();
    EXPECT_TRUE(r.falha.endsWith(QStringLiteral("foi descartado enquanto a remessa era gerada, como o de uma geração"
                                                " interrompida: a remessa não foi gerada. Gere-a novamente.")))
        << r.falha.toStdString();
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE numero_registro <> 0")),
              QVariant(qint64(0)));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));

    const ResultadoRemessa deNovo = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(deNovo.ok) << deNovo.falha.toStdString();
    EXPECT_EQ(arquivosDaPasta(pasta()), QStringList{QStringLiteral("r.txt")});
}

// A folder whose file system numbers each name of a file on its own (sshfs,
// a FUSE mount without use_ino): a new link of the file shows another inode
// number than the file open under its temporary name. The run's file takes
// its name all the same, and so does a kept file at the next start, known
// by what was written; neither is told as another's, and nothing stays under
// a temporary name.
TEST_F(SobrasDeRemessa, NumaPastaQueNumeraCadaNomeOArquivoRecebeONome)
{
    // Every chosen name (".txt") shows an inode number of its own.
    arquivos::definirEstadoDeTeste([](const char *caminho, struct stat *estado) {
        if (::lstat(caminho, estado) != 0)
            return -1;
        if (QByteArrayView(caminho).endsWith(".txt"))
            estado->st_ino ^= 0x5a5a5a;
        return 0;
    });
    const struct Restaurar {
        ~Restaurar() { arquivos::definirEstadoDeTeste({}); }
    } restaurar;

    // A kept file at the start, and one whose naming stopped between its
    // link and the removal of its temporary name.
    QStringList nomes;
    for (const qint64 numero : {1, 2}) {
        nomes << QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
        guardar(nomes.last(), numero, QByteArrayLiteral("remessa ") + QByteArray::number(numero));
    }
    ASSERT_EQ(::link(QFile::encodeName(em(teste::temporarioDe(nomes.at(1)))).constData(),
                     QFile::encodeName(em(nomes.at(1))).constData()),
              0);
    EXPECT_EQ(
        recuperarAoIniciar(),
        QStringLiteral("O arquivo da remessa 1 de 14/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                       " nome: '%2'. Acesse o Lorvex para transmiti-lo.\r\n\r\n"
                       "O arquivo da remessa 2 de 14/03/2024, que tinha ficado com o nome provisório '%3', recebeu seu"
                       " nome: '%4'. Acesse o Lorvex para transmiti-lo.")
            .arg(em(teste::temporarioDe(nomes.at(0))), em(nomes.at(0)), em(teste::temporarioDe(nomes.at(1))), em(nomes.at(1))));
    EXPECT_EQ(lerArquivo(em(nomes.at(0))), QByteArrayLiteral("remessa 1"));
    EXPECT_EQ(lerArquivo(em(nomes.at(1))), QByteArrayLiteral("remessa 2"));

    // The run's own file.
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_TRUE(cabeNosLayouts(lerArquivo(em(QStringLiteral("r.txt")))));
    EXPECT_EQ(arquivosDaPasta(pasta()), ordenada(nomes + QStringList{QStringLiteral("r.txt")}));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));

    // Where every look at a name, the temporary one too, shows another
    // number than the file opened by it: the file under its temporary name
    // is never told gone, and takes its name.
    arquivos::definirEstadoDeTeste([](const char *caminho, struct stat *estado) {
        if (::lstat(caminho, estado) != 0)
            return -1;
        estado->st_ino ^= 0x5a5a5a;
        return 0;
    });
    const QString terceiro = QStringLiteral("COBR400_3_14032024170000.txt");
    guardar(terceiro, 3, QByteArrayLiteral("remessa 3"));
    EXPECT_EQ(recuperarAoIniciar(), QStringLiteral("O arquivo da remessa 3 de 14/03/2024, que tinha ficado com o nome provisório"
                                                   " '%1', recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                        .arg(em(teste::temporarioDe(terceiro)), em(terceiro)));
    EXPECT_EQ(lerArquivo(em(terceiro)), QByteArrayLiteral("remessa 3"));
}

} // namespace
// More kept files than one box tells: every file takes its name at once,
// but the box tells AvisosPorRecuperacao of them and how many more there
// are; the rows of those not told stay, and the next recoveries tell them,
// the same bounded way, until none is left. Nothing is told twice.
TEST_F(SobrasDeRemessa, AvisosDemaisFicamParaAsProximasRecuperacoes)
{
    constexpr int Arquivos = 2 * remittance::AvisosPorRecuperacao + 5;
    for (int numero = 1; numero <= Arquivos; ++numero)
        guardar(QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero, 2, 10, QLatin1Char('0')), numero,
                QByteArrayLiteral("remessa ") + QByteArray::number(numero));
    QStringList contados;
    for (const int mais : {Arquivos - remittance::AvisosPorRecuperacao, Arquivos - 2 * remittance::AvisosPorRecuperacao, 0}) {
        QStringList linhas = recuperarAoIniciar().split(QStringLiteral("\r\n\r\n"));
        // Those left out come first next time: the promise is kept.
        const QString ultima = mais == 0 ? QString()
                               : mais <= remittance::AvisosPorRecuperacao
                                   ? QStringLiteral("Há mais %1 avisos sobre arquivos de remessa, que serão dados no próximo"
                                                    " início do programa.")
                                         .arg(mais)
                                   : QStringLiteral("Há mais %1 avisos sobre arquivos de remessa, que serão dados, %2 de cada"
                                                    " vez, nos próximos inícios do programa.")
                                         .arg(mais)
                                         .arg(remittance::AvisosPorRecuperacao);
        if (mais > 0) {
            EXPECT_EQ(linhas.takeLast(), ultima);
        }
        EXPECT_EQ(linhas.size(), std::min(remittance::AvisosPorRecuperacao, Arquivos - int(contados.size())));
        contados << linhas;
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")),
                  QVariant(qint64(Arquivos - contados.size())));
        // Every file has its name already.
        EXPECT_EQ(arquivosDaPasta(pasta()).filter(QStringLiteral(".gravando")), QStringList());
    }
    EXPECT_EQ(contados.size(), Arquivos);
    EXPECT_EQ(QSet<QString>(contados.cbegin(), contados.cend()).size(), Arquivos);
    EXPECT_EQ(recuperarAoIniciar(), QString());
}

// Files told of at every recovery (not in this folder), more than one box
// tells: each recovery tells the ones told least lately first, so the ones
// a box left out are told by the next one, as it promises.
TEST_F(SobrasDeRemessa, AvisosRepetidosDemaisSaoDadosPorVez)
{
    constexpr int Arquivos = remittance::AvisosPorRecuperacao + 2;
    for (int numero = 1; numero <= Arquivos; ++numero) {
        const QString nome = QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero, 2, 10, QLatin1Char('0'));
        teste::inserirGravadaDoBanco({.pasta = pasta(),
                                      .temporario = teste::temporarioDe(nome),
                                      .nome = nome,
                                      .numero = numero,
                                      .resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa"))});
        teste::pedidoEnviadoNaRemessa(numero);
    }
    const auto remessas = [](const QStringList &avisos) {
        QStringList r;
        const QRegularExpression remessa(QStringLiteral("^O arquivo da remessa (\\d+) de "));
        for (const QString &aviso : avisos)
            if (const QRegularExpressionMatch m = remessa.match(aviso); m.hasMatch())
                r << m.captured(1);
        return r;
    };
    QStringList primeira = recuperarAoIniciar().split(QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(primeira.takeLast(),
              QStringLiteral("Há mais 2 avisos sobre arquivos de remessa, que serão dados no próximo início do programa."));
    QStringList esperadas;
    for (int numero = 1; numero <= remittance::AvisosPorRecuperacao; ++numero)
        esperadas << QString::number(numero);
    EXPECT_EQ(remessas(primeira), esperadas);
    // The two left out first, then those told before, in the order told.
    QStringList segunda = recuperarAoIniciar().split(QStringLiteral("\r\n\r\n"));
    EXPECT_EQ(segunda.takeLast(),
              QStringLiteral("Há mais 2 avisos sobre arquivos de remessa, que serão dados no próximo início do programa."));
    EXPECT_EQ(remessas(segunda), QStringList({QStringLiteral("11"), QStringLiteral("12")}) + esperadas.mid(0, 8));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(Arquivos)));
}

// A row of a remittance the database holds as sent, whatever its state
// says (D, left by an undo a restore took back; G or D, written by hand or
// by another program; either, taken for a removal that never finished): its
// file is that remittance's only one. It is never removed; it takes its
// name, and the user is told once to transmit it, at the start and in a
// run into its folder alike.
TEST_F(SobrasDeRemessa, OArquivoDeUmaRemessaEnviadaNuncaSaiQualquerQueSejaOEstadoDoRegistro)
{
    const struct {
        const char *caso;
        const char *situacao;
        bool marcada; // taken for a removal that never finished
    } casos[] = {
        {"D", "D", false},
        {"G", "G", false},
        {"D tomada para remover", "D", true},
        {"G tomada para remover", "G", true},
    };
    qint64 numero = 0;
    for (const bool inicio : {true, false})
        for (const auto &caso : casos) {
            SCOPED_TRACE(std::string(caso.caso) + (inicio ? ", no início" : ", numa remessa"));
            ++numero;
            const QString nome = QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero);
            const QString temporario = teste::temporarioDe(nome);
            // What the writer writes, as a leftover's file would begin.
            const QByteArray conteudo = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + QByteArray::number(numero);
            guardar(nome, numero, conteudo);
            // Items the undo can take back: not undone, in whole or in part.
            teste::pedidoEnviadoNaRemessa(numero);
            gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = ?,"
                                              " Marca_remocao = CASE WHEN ? THEN 'x1y2z3' ELSE '' END WHERE num_remessa = ?"),
                               {QString::fromLatin1(caso.situacao), caso.marcada, numero});
            const QString texto =
                inicio ? recuperarAoIniciar()
                       : remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadasDaPasta(gCnnBanco, pasta())).texto;
            EXPECT_EQ(texto, QStringLiteral("O arquivo da remessa %1 de 14/03/2024, que tinha ficado com o nome provisório"
                                            " '%2', recebeu seu nome: '%3'. Acesse o Lorvex para transmiti-lo.")
                                 .arg(numero)
                                 .arg(em(temporario), em(nome)));
            EXPECT_EQ(lerArquivo(em(nome)), conteudo);
            EXPECT_FALSE(QFileInfo::exists(em(temporario)));
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
            EXPECT_EQ(recuperarAoIniciar(), QString());
        }
    // A remittance undone in part: the bank had answered what the undo left
    // (here, a request cleaned up since), whose marks stay. Its file is
    // never told ready, nor removed: it is told as undone, with its row.
    {
        const QString nome = QStringLiteral("COBR400_98_14032024170000.txt");
        const QString temporario = teste::temporarioDe(nome);
        const QByteArray conteudo = QByteArrayLiteral("01REMESSA") + QByteArray(17, ' ') + "98";
        guardar(nome, 98, conteudo);
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D'"));
        for (int vez = 0; vez < 2; ++vez) {
            EXPECT_EQ(recuperarAoIniciar(), QStringLiteral("O arquivo '%1' ficou na pasta: a remessa 98 de 14/03/2024, que o"
                                                           " gravou, foi desfeita. Não o transmita; apague-o.")
                                                .arg(em(temporario)));
            EXPECT_EQ(lerArquivo(em(temporario)), conteudo);
            EXPECT_FALSE(QFileInfo::exists(em(nome)));
        }
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
    }
    // Such a row taken for a removal whose file is gone: the remittance's
    // file is not there, which is told, and its row stays.
    const QString nome = QStringLiteral("COBR400_99_14032024170000.txt");
    teste::inserirGravadaDoBanco({.pasta = pasta(),
                                  .temporario = teste::temporarioDe(nome),
                                  .nome = nome,
                                  .numero = 99,
                                  .resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa 99"))});
    teste::pedidoEnviadoNaRemessa(99);
    gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D', Marca_remocao = 'x1y2z3'"));
    for (int vez = 0; vez < 2; ++vez) {
        EXPECT_TRUE(
            recuperarAoIniciar().startsWith(QStringLiteral("O arquivo da remessa 99 de 14/03/2024 não está nesta pasta")));
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(1)));
    }
}

// Rows that stop a take: one the database refuses to take (a trigger
// another program left on it), one at the largest rowid. Neither holds the
// others: every other row is taken and told, the refused one is left as it
// was, for the next recovery, and the rows told at every recovery still
// come in turn.
TEST_F(SobrasDeRemessa, UmRegistroQueNaoPodeSerTomadoNaoSeguraOsOutros)
{
    const auto nome = [](int numero) { return QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero); };
    guardar(nome(1), 1, QByteArrayLiteral("remessa 1"));
    guardar(nome(2), 2, QByteArrayLiteral("remessa 2"));
    // Told at every recovery: not in this folder.
    for (int numero : {3, 4}) {
        teste::inserirGravadaDoBanco({.pasta = pasta(),
                                      .temporario = teste::temporarioDe(nome(numero)),
                                      .nome = nome(numero),
                                      .numero = numero,
                                      .resumo = resumoArquivoRemessa(QByteArrayLiteral("remessa"))});
        teste::pedidoEnviadoNaRemessa(numero);
    }
    gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET rowid = 9223372036854775807 WHERE num_remessa = 3"));
    gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON TBREMESSA_GRAVADA WHEN old.num_remessa = 2"
                                      " BEGIN SELECT RAISE(ABORT, 'recusado'); END"));
    const auto remessas = [](const QString &texto) {
        QStringList r;
        const QRegularExpression remessa(QStringLiteral("(?:^|\\r\\n\\r\\n)(?:O arquivo da remessa|A remessa) (\\d+) de "));
        for (QRegularExpressionMatchIterator i = remessa.globalMatch(texto); i.hasNext();)
            r << i.next().captured(1);
        return r;
    };
    const auto linhas = [] {
        QStringList r;
        gCnnBanco.ler(QStringLiteral("SELECT num_remessa FROM TBREMESSA_GRAVADA ORDER BY num_remessa"), {},
                      [&r](const Linha &l) { r << l.texto(0); });
        return r;
    };
    EXPECT_EQ(remessas(recuperarAoIniciar()), (QStringList{QStringLiteral("1"), QStringLiteral("4"), QStringLiteral("3")}));
    // Both files took their names; the refused one's row waits.
    EXPECT_TRUE(QFileInfo::exists(em(nome(1))));
    EXPECT_TRUE(QFileInfo::exists(em(nome(2))));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4")}));

    gCnnBanco.executar(QStringLiteral("DROP TRIGGER recusa"));
    const QString segunda = recuperarAoIniciar();
    EXPECT_TRUE(segunda.startsWith(QStringLiteral("A remessa 2 de 14/03/2024 foi registrada e seu arquivo está pronto com o"
                                                  " nome '%1'. Acesse o Lorvex para transmiti-lo.")
                                       .arg(em(nome(2)))))
        << segunda.toStdString();
    EXPECT_EQ(remessas(segunda), (QStringList{QStringLiteral("2"), QStringLiteral("4"), QStringLiteral("3")}));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("3"), QStringLiteral("4")}));
}

// A run into a folder where a kept file took its name tells both files
// ready: its own row and the kept file's are taken in one commit, right
// before the user is told. Taken one after the other, the second take could
// wait for another program's write, and a program ended meanwhile would
// leave the first file told to nobody.
TEST_F(SobrasDeRemessa, AExecucaoTomaSeuRegistroEODoArquivoGuardadoNumSoCommit)
{
    const QString guardado = QStringLiteral("COBR400_7_14032024170000.txt");
    guardar(guardado, 7, QByteArrayLiteral("remessa 7"));
    const qint64 doGuardado = gCnnBanco.valorUnico(QStringLiteral("SELECT rowid FROM TBREMESSA_GRAVADA")).toLongLong();
    // The rows of TBREMESSA_GRAVADA each commit wrote (inserted or
    // deleted), as the engine reports them.
    struct Commits {
        QList<QList<qint64>> feitos;
        QList<qint64> atual;
    } commits;
    sqlite3 *h = gCnnBanco.handle();
    sqlite3_update_hook(
        h,
        [](void *p, int, const char *, const char *tabela, sqlite3_int64 rowid) {
            if (std::strcmp(tabela, "TBREMESSA_GRAVADA") == 0)
                static_cast<Commits *>(p)->atual << rowid;
        },
        &commits);
    sqlite3_commit_hook(
        h,
        [](void *p) {
            auto *c = static_cast<Commits *>(p);
            if (!c->atual.isEmpty())
                c->feitos << c->atual;
            c->atual.clear();
            return 0;
        },
        &commits);
    sqlite3_rollback_hook(
        h, [](void *p) { static_cast<Commits *>(p)->atual.clear(); }, &commits);
    const ResultadoRemessa r = BprGeraRemessaCobranca(fx::gCnnBanco, opcoes(QStringLiteral("r.txt"), {titulo(1)}));
    sqlite3_update_hook(h, nullptr, nullptr);
    sqlite3_commit_hook(h, nullptr, nullptr);
    sqlite3_rollback_hook(h, nullptr, nullptr);

    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    EXPECT_TRUE(r.pronto);
    EXPECT_EQ(r.recuperacao, QStringLiteral("O arquivo da remessa 7 de 14/03/2024, que tinha ficado com o nome provisório '%1',"
                                            " recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                                 .arg(em(teste::temporarioDe(guardado)), em(guardado)));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(0)));
    // The run's row: the first one written after the kept file's. The last
    // commit that touched the table took both.
    ASSERT_FALSE(commits.feitos.isEmpty());
    ASSERT_FALSE(commits.feitos.first().isEmpty());
    const qint64 daExecucao = commits.feitos.first().first();
    ASSERT_NE(daExecucao, doGuardado);
    EXPECT_TRUE(commits.feitos.last().contains(doGuardado) && commits.feitos.last().contains(daExecucao))
        << commits.feitos.size() << " commits";
}

// What a database at another path than its rows' (a copy, or one moved)
// is told of their files, whatever became of them: where the rows'
// database was, first, and what became of the file; then what to do, only
// after its condition (this database moved from there), and last that a
// copy of one still in use there neither transmits the file nor removes it.
// A user who stops before a condition sends nothing twice, and the one user
// whose database was moved still hears what to do. The same outcomes of this
// database's rows say what to do at once; so too when a remittance a restore
// took back carried titles of the file.
TEST(FrasesDaRecuperacao, ArquivoDeOutroBancoSoDizOQueFazerDepoisDaCondicao)
{
    using remittance::DestinoGravado;
    using remittance::EstadoGravado;
    const struct {
        EstadoGravado estado;
        DestinoGravado destino;
    } casos[] = {
        {EstadoGravado::Registrada, DestinoGravado::Nomeado},
        {EstadoGravado::Registrada, DestinoGravado::JaNomeado},
        {EstadoGravado::Registrada, DestinoGravado::NomeOcupado},
        {EstadoGravado::Registrada, DestinoGravado::NomeVazio},
        {EstadoGravado::Registrada, DestinoGravado::NomeadoComOutro},
        {EstadoGravado::Registrada, DestinoGravado::Alterado},
        {EstadoGravado::Registrada, DestinoGravado::SemResumo},
        {EstadoGravado::Registrada, DestinoGravado::NaoConferido},
        {EstadoGravado::Registrada, DestinoGravado::ForaDaPasta},
        {EstadoGravado::Registrada, DestinoGravado::NomeDeOutro},
        {EstadoGravado::Gravando, DestinoGravado::Sobra},
        {EstadoGravado::Gravando, DestinoGravado::Estranho},
        {EstadoGravado::Desfeita, DestinoGravado::Mantido},
        {EstadoGravado::Desfeita, DestinoGravado::Alterado},
        {EstadoGravado::Desfeita, DestinoGravado::JaNomeado},
        {EstadoGravado::Desfeita, DestinoGravado::NaoConferido},
    };
    const QRegularExpression fazer(QStringLiteral("Acesse o Lorvex|para transmiti-lo|antes de transmiti-lo|apague-o|desfaça|Dê a"
                                                  " ele|pode ser apagado"));
    for (const auto &caso : casos)
        for (const bool desteBanco : {false, true})
            for (const bool comRetomada : {false, true}) {
                remittance::Recuperacao r;
                r.gravada.pasta = QStringLiteral("/remessas");
                r.gravada.temporario = QStringLiteral("R.txt.aB3dE9.gravando");
                r.gravada.nome = QStringLiteral("R.txt");
                r.gravada.data = QStringLiteral("14/03/2024");
                r.gravada.numero = 1;
                r.gravada.resumo = QStringLiteral("sha256:1:00");
                r.gravada.estado = caso.estado;
                r.gravada.enviada = caso.estado == EstadoGravado::Registrada;
                r.gravada.caminhoBanco = QStringLiteral("/dados/fxdata.mdb");
                r.gravada.desteBanco = desteBanco;
                r.destino = caso.destino;
                r.erro = caso.destino == DestinoGravado::NaoConferido ? EACCES : 0;
                // A remittance a restore took back carried a title of it.
                if (comRetomada)
                    r.gravada.retomadas = {{QStringLiteral("14/03/2024"),
                                            2,
                                            QStringLiteral("/outra"),
                                            QStringLiteral("L.txt"),
                                            {levado(respostas::TipoItem::Entrada, 2)}}};
                const QString texto = remittance::textoRecuperacao(desfazivel(r));
                SCOPED_TRACE(texto.toStdString());
                ASSERT_FALSE(texto.isEmpty());
                EXPECT_EQ(texto.startsWith(QStringLiteral("Este aviso é de um arquivo gravado com o banco de dados em"
                                                          " '/dados/fxdata.mdb'. ")),
                          !desteBanco);
                if (!desteBanco) {
                    const qsizetype movido = texto.indexOf(QStringLiteral(" Se este banco de dados foi movido de lá, "));
                    EXPECT_FALSE(texto.first(movido < 0 ? texto.size() : movido).contains(fazer));
                    EXPECT_TRUE(texto.endsWith(QStringLiteral(" Se foi copiado de lá, e aquele ainda está em uso, o arquivo é"
                                                              " daquele: não o transmita nem o apague daqui.")));
                    // What this database's own row is told to do, it is told
                    // when it was moved.
                    remittance::Recuperacao deste = r;
                    deste.gravada.desteBanco = true;
                    const QRegularExpressionMatch oQue = fazer.match(remittance::textoRecuperacao(desfazivel(deste)));
                    if (oQue.hasMatch()) {
                        EXPECT_GE(movido, 0);
                        EXPECT_TRUE(texto.sliced(movido).contains(oQue.captured(), Qt::CaseInsensitive));
                    }
                } else {
                    EXPECT_FALSE(texto.contains(QStringLiteral("Se este banco de dados foi movido")));
                }
            }
}

// A file of a remittance held as sent whose titles or requests a
// remittance a restore took back carried too: whatever became of the file,
// it is told naming that remittance's file and what both carried, and what
// to do comes only after whether that file was transmitted, for both cases:
// never to transmit it, nor to undo and generate it again, alone. Every title
// carried there: when that file was transmitted, nothing of this one is sent
// again; some of them: generated again without those. Where the undo lists
// nothing of the remittance (the bank has answered all of it), it is told as
// it was.
TEST(FrasesDaRecuperacao, ArquivoCujosTitulosUmaRemessaDesfeitaPeloRestoreLevouDizOsDoisCasos)
{
    using remittance::DestinoGravado;
    using remittance::SituacaoDaRemessa;
    const DestinoGravado destinos[] = {
        DestinoGravado::Nomeado,      DestinoGravado::JaNomeado,   DestinoGravado::NomeadoComOutro,
        DestinoGravado::NomeOcupado,  DestinoGravado::Alterado,    DestinoGravado::SemResumo,
        DestinoGravado::NaoConferido, DestinoGravado::ForaDaPasta, DestinoGravado::NomeDeOutro,
    };
    const remittance::RetomadaComum l{QStringLiteral("14/03/2024"),
                                      2,
                                      QStringLiteral("/outra"),
                                      QStringLiteral("L.txt"),
                                      {levado(respostas::TipoItem::Entrada, 2), levado(respostas::TipoItem::Baixa, 3)}};
    const remittance::RetomadaComum m{QStringLiteral("14/03/2024"),
                                      3,
                                      QStringLiteral("/outra"),
                                      QStringLiteral("M.txt"),
                                      {levado(respostas::TipoItem::Entrada, 2)}};
    const QRegularExpression fazer(QStringLiteral("Acesse o Lorvex|acesse o Lorvex|desfaça|Dê a ele|dê a este|apague-o"));
    for (const DestinoGravado destino : destinos)
        for (const bool todos : {false, true})
            for (const bool duas : {false, true}) {
                remittance::Recuperacao r;
                r.gravada.pasta = QStringLiteral("/remessas");
                r.gravada.temporario = QStringLiteral("R.txt.aB3dE9.gravando");
                r.gravada.nome = QStringLiteral("R.txt");
                r.gravada.data = QStringLiteral("14/03/2024");
                r.gravada.numero = 1;
                r.gravada.resumo = destino == DestinoGravado::SemResumo ? QString() : QStringLiteral("sha256:1:00");
                r.destino = destino;
                r.erro = destino == DestinoGravado::NaoConferido ? EACCES : 0;
                const QString antes = remittance::textoRecuperacao(desfazivel(r));
                r.gravada.retomadas = duas ? QList<remittance::RetomadaComum>{l, m} : QList<remittance::RetomadaComum>{l};
                r.gravada.todosRetomados = todos;
                const QString texto = remittance::textoRecuperacao(desfazivel(r));
                SCOPED_TRACE(texto.toStdString());
                EXPECT_TRUE(texto.contains(duas ? QStringLiteral("a remessa 2 de 14/03/2024 (arquivo '/outra/L.txt') e a"
                                                                 " remessa 3 de 14/03/2024 (arquivo '/outra/M.txt'), que o"
                                                                 " restore do banco de dados desfez, também levaram")
                                                : QStringLiteral("a remessa 2 de 14/03/2024 (arquivo '/outra/L.txt'), que o"
                                                                 " restore do banco de dados desfez, também levou"),
                                           Qt::CaseInsensitive));
                EXPECT_TRUE(
                    texto.contains(QStringLiteral("o título 00000002 e o pedido de baixa do título 00000003 desta remessa")));
                // What to do, for both cases, only after them.
                const QString seFoi = duas ? QStringLiteral("e algum desses arquivos foi transmitido ao banco, ")
                                           : QStringLiteral("e o arquivo dela foi transmitido ao banco, ");
                const qsizetype foi = texto.indexOf(seFoi, 0, Qt::CaseInsensitive);
                ASSERT_GE(foi, 0);
                const qsizetype naoFoi = texto.indexOf(QStringLiteral("e não foi, "), foi, Qt::CaseInsensitive);
                ASSERT_GT(naoFoi, foi);
                EXPECT_FALSE(texto.first(foi).contains(fazer)) << texto.first(foi).toStdString();
                EXPECT_TRUE(texto.sliced(naoFoi).contains(duas ? QStringLiteral("não transmita os arquivos delas")
                                                               : QStringLiteral("não transmita o arquivo dela")));
                const QString quandoFoi = texto.sliced(foi, naoFoi - foi);
                EXPECT_EQ(quandoFoi.contains(QStringLiteral("gere-a novamente sem o que")), !todos) << quandoFoi.toStdString();
                EXPECT_FALSE(quandoFoi.contains(QStringLiteral("Lorvex")));
                EXPECT_NE(texto, antes);
                if (remittance::dependeDaSituacao(r)) {
                    r.situacao = SituacaoDaRemessa::SemItens;
                    remittance::Recuperacao semRetomada = r;
                    semRetomada.gravada.retomadas.clear();
                    EXPECT_EQ(remittance::textoRecuperacao(r), remittance::textoRecuperacao(semRetomada));
                }
            }
}

} // namespace fx::teste::remessa400
