// The remittance screen's save dialog before a file the user agreed to
// replace: one that carries a remittance the database holds as sent is
// refused with the remittance it carries, and so is a name that holds no
// regular file, with what it holds; the dialog comes back. Any other is
// replaced.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/remessa.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <functional>

#include <sys/stat.h>
#include <unistd.h>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;

class TelaSubstituicao : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        for (const qint64 cod : {1, 2, 3})
            inserirTitulo({.cod = cod,
                           .nosso = QStringLiteral("%1").arg(cod * 10, 8, 10, QLatin1Char('0')),
                           .vencimento = QStringLiteral("25/04/2024")});
        ASSERT_TRUE(QDir().mkpath(Caminhos::pastaRemessas()));
    }

    FrmRemessa_REL *abrir()
    {
        auto *t = registro->obter<FrmRemessa_REL>(FrmRemessa_REL::Nome);
        EXPECT_TRUE(t);
        if (t)
            t->Form_Activate();
        return t;
    }

    // The first title listed ticked, and the command given; the dialog
    // answers each name of `nomes` in turn, and each box is answered OK.
    void gerar(FrmRemessa_REL &t, const QStringList &nomes)
    {
        amb.roteiro().limpar();
        t.CmdPesquisa_Click();
        ASSERT_GT(t.lvwRelaciona->quantidade(), 0);
        t.lvwRelaciona->definirMarcado(0, true);
        for (const QString &nome : nomes)
            amb.roteiro().arquivo(em(nome)).responder(Resposta::Ok);
        t.CmdImp->click();
    }

    static QString em(const QString &nome) { return QDir(Caminhos::pastaRemessas()).filePath(nome); }
    static QByteArray ler(const QString &nome)
    {
        QFile f(em(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static QString gerado(const QString &nome)
    {
        return QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(em(nome));
    }
};

// Monday's remittance file, chosen on Tuesday and agreed to be replaced:
// the user is told it is Monday's remittance 1, held as sent, and the
// dialog comes back in the same folder; the remittance goes under the next
// name, Monday's file as it was. A file that carries no remittance held as
// sent is replaced at once.
TEST_F(TelaSubstituicao, OArquivoDeUmaRemessaEnviadaNaoESubstituidoEODialogoVolta)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    amb.definirAgora(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("segunda.txt")}));
    ASSERT_EQ(textos(), QStringList{gerado(QStringLiteral("segunda.txt"))});
    const QByteArray deSegunda = ler(QStringLiteral("segunda.txt"));
    ASSERT_TRUE(deSegunda.startsWith("01REMESSA"));

    amb.definirAgora(QDateTime(QDate(2024, 3, 19), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("segunda.txt"), QStringLiteral("terca.txt")}));
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("O arquivo '%1' é o da remessa 1 de 18/03/2024, que consta como enviada, e"
                                                    " não pode ser substituído. Escolha outro nome.")
                                         .arg(em(QStringLiteral("segunda.txt"))),
                                     gerado(QStringLiteral("terca.txt"))}));
    EXPECT_EQ(amb.roteiro().mostradas().first().icone, plataforma::Icone::Exclamacao);
    const QList<plataforma::DialogoMostrado> &dialogos = amb.roteiro().dialogosMostrados();
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(QFileInfo(dialogos.at(1).dialogo.pastaInicial).canonicalFilePath(),
              QFileInfo(Caminhos::pastaRemessas()).canonicalFilePath());
    EXPECT_EQ(ler(QStringLiteral("segunda.txt")), deSegunda);
    EXPECT_TRUE(ler(QStringLiteral("terca.txt")).startsWith("01REMESSA"));

    // A file that is no remittance held as sent: replaced after "Sim".
    QFile outro(em(QStringLiteral("outro.txt")));
    ASSERT_TRUE(outro.open(QIODevice::WriteOnly));
    outro.write(deSegunda.left(400) + "\r\n");
    outro.close();
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("outro.txt")}));
    EXPECT_EQ(textos(), QStringList{gerado(QStringLiteral("outro.txt"))});
    EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    EXPECT_TRUE(ler(QStringLiteral("outro.txt")).contains(QByteArrayLiteral("00000030")));
    EXPECT_TRUE(t->CmdImp->isEnabled());
}

// Monday's told file, opened and saved by an editor that writes LF line
// ends (a blank first line added), then overwritten with other content:
// chosen on Tuesday and agreed to be replaced, it is refused each time as
// Monday's remittance's file, and the dialog comes back; a copy the editor
// saved under another name carries that remittance too, and is refused as
// well. The remittance goes under the next name, and each file stays as it
// was.
TEST_F(TelaSubstituicao, OArquivoDeUmaRemessaEnviadaMudadoPorUmEditorNaoESubstituido)
{
    inserirTitulo({.cod = 4, .nosso = QStringLiteral("00000040"), .vencimento = QStringLiteral("25/04/2024")});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    amb.definirAgora(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("segunda.txt")}));
    ASSERT_EQ(textos(), QStringList{gerado(QStringLiteral("segunda.txt"))});
    const QByteArray deSegunda = ler(QStringLiteral("segunda.txt"));
    const QByteArray comLF = "\n" + QByteArray(deSegunda).replace("\r\n", "\n");
    const auto escrever = [](const QString &nome, const QByteArray &bytes) {
        QFile f(em(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        ASSERT_EQ(f.write(bytes), bytes.size());
    };
    amb.definirAgora(QDateTime(QDate(2024, 3, 19), QTime(10, 0)));
    const struct {
        const char *nome;
        QString arquivo;
        QByteArray bytes;
    } casos[] = {
        {"salvo com LF", QStringLiteral("segunda.txt"), comLF},
        {"com outro conteúdo", QStringLiteral("segunda.txt"), QByteArrayLiteral("nada de remessa\r\n")},
        {"uma cópia salva com LF", QStringLiteral("copia.txt"), comLF},
    };
    int proximo = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        ASSERT_NO_FATAL_FAILURE(escrever(caso.arquivo, caso.bytes));
        const QString outro = QStringLiteral("terca%1.txt").arg(++proximo);
        ASSERT_NO_FATAL_FAILURE(gerar(*t, {caso.arquivo, outro}));
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("O arquivo '%1' é o da remessa 1 de 18/03/2024, que consta como enviada,"
                                                        " e não pode ser substituído. Escolha outro nome.")
                                             .arg(em(caso.arquivo)),
                                         gerado(outro)}));
        EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
        EXPECT_EQ(ler(caso.arquivo), caso.bytes);
        EXPECT_TRUE(ler(outro).startsWith("01REMESSA"));
    }
}

// Monday's told file, saved by an editor with a byte-order mark before its
// header and LF ends, and renamed: chosen on Tuesday and agreed to be
// replaced, it is refused as Monday's remittance 1, held as sent; the user
// gives up at the dialog that comes back, and nothing is written: the file
// stays as the editor left it, no other file is made, and Tuesday's title
// stays unsent.
TEST_F(TelaSubstituicao, OArquivoDeUmaRemessaEnviadaSalvoComMarcaDeOrdemERenomeadoNaoESubstituido)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    amb.definirAgora(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("segunda.txt")}));
    ASSERT_EQ(textos(), QStringList{gerado(QStringLiteral("segunda.txt"))});
    const QByteArray revisada = "\xEF\xBB\xBF" + ler(QStringLiteral("segunda.txt")).replace("\r\n", "\n");
    {
        QFile f(em(QStringLiteral("revisada.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(revisada), revisada.size());
    }
    ASSERT_TRUE(QFile::remove(em(QStringLiteral("segunda.txt"))));
    const auto pasta = [] {
        return QDir(Caminhos::pastaRemessas()).entryList({QStringLiteral("*.txt*")}, QDir::Files | QDir::Hidden);
    };
    ASSERT_EQ(pasta(), QStringList{QStringLiteral("revisada.txt")});
    const auto enviados = [] {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE numero_registro > 0"));
    };
    const QVariant antes = enviados();

    amb.definirAgora(QDateTime(QDate(2024, 3, 19), QTime(10, 0)));
    amb.roteiro().limpar();
    t->CmdPesquisa_Click();
    ASSERT_GT(t->lvwRelaciona->quantidade(), 0);
    t->lvwRelaciona->definirMarcado(0, true);
    amb.roteiro().arquivo(em(QStringLiteral("revisada.txt"))).responder(Resposta::Ok).arquivo(std::nullopt);
    t->CmdImp->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O arquivo '%1' é o da remessa 1 de 18/03/2024, que consta como enviada, e"
                                                   " não pode ser substituído. Escolha outro nome.")
                                        .arg(em(QStringLiteral("revisada.txt")))});
    EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    EXPECT_EQ(ler(QStringLiteral("revisada.txt")), revisada);
    EXPECT_EQ(pasta(), QStringList{QStringLiteral("revisada.txt")});
    EXPECT_EQ(enviados(), antes);
    EXPECT_TRUE(t->CmdImp->isEnabled());
}

// A name that holds no regular file, chosen on Tuesday with "Sim": a link
// to a copy of Monday's told file, a link that leads nowhere, a FIFO. The user is told
// what the name holds, and the dialog comes back; the remittance goes under
// the next name, and what was there stays as it was.
TEST_F(TelaSubstituicao, UmNomeQueNaoLevaAUmArquivoComumNaoESubstituidoEODialogoVolta)
{
    inserirTitulo({.cod = 4, .nosso = QStringLiteral("00000040"), .vencimento = QStringLiteral("25/04/2024")});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    amb.definirAgora(QDateTime(QDate(2024, 3, 18), QTime(10, 0)));
    ASSERT_NO_FATAL_FAILURE(gerar(*t, {QStringLiteral("segunda.txt")}));
    ASSERT_EQ(textos(), QStringList{gerado(QStringLiteral("segunda.txt"))});
    const QByteArray deSegunda = ler(QStringLiteral("segunda.txt"));
    // A copy, which the database does not record as that remittance's file.
    {
        QFile f(em(QStringLiteral("copia.txt")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(deSegunda), deSegunda.size());
    }
    const auto link = [](const QString &para) {
        return
            [para](const QByteArray &alvo) { return ::symlink(QFile::encodeName(em(para)).constData(), alvo.constData()) == 0; };
    };
    const struct {
        const char *nome;
        std::function<bool(const QByteArray &)> criar;
        mode_t tipo;
        const char *oQueE;
    } casos[] = {
        {"link para uma cópia do arquivo de uma remessa enviada", link(QStringLiteral("copia.txt")), S_IFLNK,
         "um link simbólico"},
        {"link que não leva a nada", link(QStringLiteral("nada.txt")), S_IFLNK,
         "um link simbólico que não leva a nenhum arquivo"},
        {"FIFO", [](const QByteArray &alvo) { return ::mkfifo(alvo.constData(), 0660) == 0; }, S_IFIFO, "um pipe nomeado (FIFO)"},
    };
    amb.definirAgora(QDateTime(QDate(2024, 3, 19), QTime(10, 0)));
    int proximo = 0;
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const QString nome = QStringLiteral("alvo%1.txt").arg(++proximo);
        const QString outro = QStringLiteral("terca%1.txt").arg(proximo);
        ASSERT_TRUE(caso.criar(QFile::encodeName(em(nome))));
        ASSERT_NO_FATAL_FAILURE(gerar(*t, {nome, outro}));
        EXPECT_EQ(textos(), (QStringList{QStringLiteral("O caminho '%1' não é um arquivo comum, mas %2, e não pode ser"
                                                        " substituído. Escolha outro nome.")
                                             .arg(em(nome), QString::fromUtf8(caso.oQueE)),
                                         gerado(outro)}));
        EXPECT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
        struct stat estado { };
        ASSERT_EQ(::lstat(QFile::encodeName(em(nome)).constData(), &estado), 0);
        EXPECT_EQ(estado.st_mode & S_IFMT, caso.tipo);
        EXPECT_EQ(ler(QStringLiteral("segunda.txt")), deSegunda);
        EXPECT_EQ(ler(QStringLiteral("copia.txt")), deSegunda);
        EXPECT_TRUE(ler(outro).startsWith("01REMESSA"));
    }
}

} // namespace
} // namespace fx::teste::remessa
