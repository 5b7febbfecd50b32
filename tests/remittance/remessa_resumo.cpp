// The digest by which a recovery knows a recorded file again under its chosen
// name: a run stopped after its file took its name leaves its row, and the
// file there is told ready only when it is, to its last byte, the one the run
// wrote. The rows of earlier versions hold their own digest, and their files
// are compared the way those versions made it.

#include "tests/remittance/remessa_apoio.h"

#include "remittance/arquivoremessa.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"
#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "tests/support/gravadas.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <algorithm>
#include <exception>

namespace fx::teste::remessa400 {
namespace {

using remittance::BprGeraRemessaCobranca;
using remittance::OpcoesRemessa;
using remittance::ResultadoRemessa;

// The stop that stands for a process killed after its file took its name
// and before its row went.
struct ParadaAposNome : std::exception {
    const char *what() const noexcept override { return "parada de teste"; }
};

// The digests an earlier version recorded: the SHA-256 of the size and of
// the first and last 64 KiB, and before it that of the whole content.
QString resumoDasPontas(const QByteArray &conteudo)
{
    constexpr qsizetype Trecho = 1 << 16;
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(QByteArray::number(conteudo.size()) + '\n');
    const qsizetype inicio = std::min(conteudo.size(), Trecho);
    h.addData(conteudo.first(inicio));
    h.addData(conteudo.sliced(std::max(inicio, conteudo.size() - Trecho)));
    return QString::fromLatin1(h.result().toHex());
}
QString resumoInteiroAnterior(const QByteArray &conteudo)
{
    return QString::fromLatin1(QCryptographicHash::hash(conteudo, QCryptographicHash::Sha256).toHex());
}

TEST(ResumoDaRemessa, ArquivoNomeadoSoEDadoComoProntoQuandoEOQueARemessaGravou)
{
    Ambiente amb;
    inserirCedente(Cedente, QStringLiteral("EMPRESA UM"), QStringLiteral("11222333000181"));
    OpcoesRemessa o;
    {
        Transacao t;
        for (qint64 cod = 1; cod <= 400; ++cod) {
            inserirTitulo(cod, {{QStringLiteral("Nome_Sacado"), QStringLiteral("PAGADOR %1").arg(cod)}});
            o.itens << titulo(cod);
        }
        t.confirmar();
    }
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    o.caminho = pasta + QStringLiteral("/COBR400_1.txt");
    o.codCedente = Cedente;
    remittance::definirParadaDeTeste([](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Nomeada)
            throw ParadaAposNome();
    });
    const ResultadoRemessa r = BprGeraRemessaCobranca(gCnnBanco, o);
    remittance::definirParadaDeTeste({});
    ASSERT_FALSE(r.ok);
    const QByteArray gravado = lerArquivo(o.caminho);
    // Header, 400 titles, trailer: larger than the first and last 64 KiB
    // together, so that its middle lies outside both.
    ASSERT_EQ(gravado.size(), 402 * 402);
    ASSERT_GT(gravado.size(), 2 * (1 << 16));
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), QVariant(qint64(1)));
    const QString resumoDaRemessa =
        gCnnBanco.valorUnico(QStringLiteral("SELECT Resumo_arquivo FROM TBREMESSA_GRAVADA")).toString();
    // The digest the run recorded is the one of the bytes it wrote.
    EXPECT_EQ(resumoDaRemessa, remittance::resumoArquivoRemessa(gravado));
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TABLE guardada AS SELECT * FROM TBREMESSA_GRAVADA"));

    // A letter of a payer's name changed: in the 200th title (the middle of
    // the file) or in the first one.
    const auto mudado = [&gravado](qsizetype registro) {
        QByteArray c = gravado;
        const qsizetype nome = c.indexOf("PAGADOR", registro * 402);
        c[nome] = 'X';
        return c;
    };
    const QByteArray noMeio = mudado(200);
    const QByteArray noInicio = mudado(1);
    ASSERT_EQ(noMeio.size(), gravado.size());
    ASSERT_GT(gravado.indexOf("PAGADOR", 200 * 402), 1 << 16);
    ASSERT_LT(gravado.indexOf("PAGADOR", 200 * 402), gravado.size() - (1 << 16));

    struct Caso {
        const char *nome;
        QString resumo; // as the row holds it
        QByteArray arquivo;
        bool pronto;
    };
    const Caso casos[] = {
        {"o arquivo gravado", resumoDaRemessa, gravado, true},
        {"mudado no meio", resumoDaRemessa, noMeio, false},
        {"mudado no início", resumoDaRemessa, noInicio, false},
        {"linha anterior, pontas: o arquivo gravado", resumoDasPontas(gravado), gravado, true},
        {"linha anterior, pontas: mudado no início", resumoDasPontas(gravado), noInicio, false},
        {"linha anterior, inteiro: o arquivo gravado", resumoInteiroAnterior(gravado), gravado, true},
        {"linha anterior, inteiro: mudado no meio", resumoInteiroAnterior(gravado), noMeio, false},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA SELECT * FROM guardada"));
        // A row of an earlier version keeps its digest in that version's
        // form, and so does the record of its remittance the upgrade made.
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Resumo_arquivo = ?"), {c.resumo});
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA SET Resumo_arquivo = ?"), {c.resumo});
        {
            QFile f(o.caminho);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
            ASSERT_EQ(f.write(c.arquivo), c.arquivo.size());
        }
        const QString texto =
            remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadasDaPasta(gCnnBanco, pasta)).texto;
        EXPECT_EQ(texto.contains(QStringLiteral("está pronto com o nome")), c.pronto) << texto.toStdString();
        if (!c.pronto) {
            EXPECT_TRUE(texto.contains(QStringLiteral("não é o dela"))) << texto.toStdString();
        }
        // Whatever it was told, the file under the name is left as it is.
        EXPECT_TRUE(lerArquivo(o.caminho) == c.arquivo);
    }
}

// A file kept under its temporary name is named only while it is what its run
// wrote, by the digest its row holds, whichever version's form that is.
TEST(ResumoDaRemessa, ArquivoGuardadoComNomeProvisorioENomeadoPeloResumoDeQualquerVersao)
{
    Ambiente amb;
    const QString pasta = amb.raiz() + QStringLiteral("/remessas");
    ASSERT_TRUE(QDir().mkpath(pasta));
    QByteArray gravado;
    for (int i = 0; i < 402; ++i)
        gravado += QByteArray(400, char('A' + i % 26)) + "\r\n";
    QByteArray noMeio = gravado;
    noMeio[201 * 402] = '#';

    struct Caso {
        const char *nome;
        QString resumo;
        QByteArray arquivo;
        bool nomeado;
    };
    const Caso casos[] = {
        {"desta versão", remittance::resumoArquivoRemessa(gravado), gravado, true},
        {"desta versão, mudado no meio", remittance::resumoArquivoRemessa(gravado), noMeio, false},
        {"anterior, pontas", resumoDasPontas(gravado), gravado, true},
        {"anterior, inteiro", resumoInteiroAnterior(gravado), gravado, true},
        {"anterior, inteiro, mudado no meio", resumoInteiroAnterior(gravado), noMeio, false},
    };
    int i = 0;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString nome = QStringLiteral("COBR400_%1.txt").arg(++i);
        const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
        {
            QFile f(pasta + QLatin1Char('/') + temporario);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(c.arquivo), c.arquivo.size());
        }
        remittance::RemessaGravada g;
        g.pasta = pasta;
        g.temporario = temporario;
        g.nome = nome;
        g.resumo = c.resumo;
        const remittance::Recuperacao n = remittance::recuperarArquivosGravados({g}).first();
        EXPECT_EQ(n.destino, c.nomeado ? remittance::DestinoGravado::Nomeado : remittance::DestinoGravado::Alterado);
        EXPECT_EQ(QFileInfo::exists(pasta + QLatin1Char('/') + nome), c.nomeado);
        EXPECT_EQ(QFileInfo::exists(pasta + QLatin1Char('/') + temporario), !c.nomeado);
    }
}

// A row whose digest was emptied by hand: its file cannot be known for what
// the run wrote, changed or not, so it is never named nor told ready. Under
// its temporary name it stays, with its row, and the user is told to check
// it (at every recovery); under its chosen name the user is told once that
// it may be the remittance's file, and to check it.
TEST(ResumoDaRemessa, RegistroSemResumoNaoDaNomeNemDizProntoOArquivo)
{
    const QByteArray gravado = QByteArray(400, 'A') + "\r\n";
    const QByteArray mudado = QByteArray(400, 'B') + "\r\n";
    const struct {
        const char *caso;
        bool nomeado; // the file is under the chosen name already
        QByteArray arquivo;
    } casos[] = {
        {"alterado, com o nome provisório", false, mudado},
        {"inteiro, com o nome provisório", false, gravado},
        {"inteiro, já com o nome escolhido", true, gravado},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        Ambiente amb;
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString nome = pasta + QStringLiteral("/COBR400_1.txt");
        const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
        {
            QFile f(c.nomeado ? nome : temporario);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            ASSERT_EQ(f.write(c.arquivo), c.arquivo.size());
        }
        teste::inserirGravadaDoBanco({.pasta = pasta,
                                      .temporario = QFileInfo(temporario).fileName(),
                                      .nome = QFileInfo(nome).fileName(),
                                      .numero = 1,
                                      .resumo = remittance::resumoArquivoRemessa(gravado)});
        teste::pedidoEnviadoNaRemessa(1);
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Resumo_arquivo = ''"));

        const QString esperado =
            c.nomeado ? QStringLiteral("O arquivo da remessa 1 de 14/03/2024 não está mais em '%1'. O arquivo '%2' pode ser o"
                                       " dela, mas isso não pode ser conferido, porque o registro da remessa não guarda o"
                                       " resumo do arquivo: confira-o antes de transmiti-lo.")
                            .arg(temporario, nome)
                      : QStringLiteral("O arquivo da remessa 1 de 14/03/2024 ficou em '%1' e não recebeu o nome '%2': o registro"
                                       " da remessa não guarda o resumo do arquivo, e sem ele não se pode conferir que o"
                                       " arquivo é o que a remessa gravou. Confira-o: se for o da remessa, dê a ele o nome"
                                       " '%2' para transmiti-lo; senão, não o transmita: desfaça a remessa e gere-a"
                                       " novamente.")
                            .arg(temporario, nome);
        // At the next run in the folder, and at the next start.
        const QString naRemessa =
            remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadasDaPasta(gCnnBanco, pasta)).texto;
        const QString noInicio = recuperarAoIniciar();
        EXPECT_EQ(naRemessa, esperado);
        EXPECT_FALSE(naRemessa.contains(QStringLiteral("pronto")) || naRemessa.contains(QStringLiteral("recebeu seu nome")));
        EXPECT_EQ(noInicio, c.nomeado ? QString() : esperado);
        EXPECT_EQ(QFileInfo::exists(nome), c.nomeado);
        EXPECT_TRUE(lerArquivo(c.nomeado ? nome : temporario) == c.arquivo);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")),
                  QVariant(qint64(c.nomeado ? 0 : 1)));
    }
}

} // namespace
} // namespace fx::teste::remessa400
