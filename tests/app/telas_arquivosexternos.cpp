// Every command and screen that reads a file from outside, given what is no
// file: a device, a FIFO nobody writes to, a folder, a link to a device, a
// file that does not exist. Each comes back at once (nothing waits on the
// FIFO, nothing reads /dev/zero for ever) with one box that names the file
// and says why in Portuguese, never the system's English text, and the
// screen stays usable with no transaction left open.

#include "app/todasastelas.h"
#include "core/dados/conexao.h"
#include "printing/frmimpressao_arquivo_externo.h"
#include "returnfile/frmarquivoretorno.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/vigia.h"
#include "titles/reuse/frmreaproveitaremessa.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace fx::teste {
namespace {

using plataforma::Resposta;

class ArquivosExternos : public ::testing::Test {
public:
    void SetUp() override
    {
        registrarTodasAsTelas(registro);
        principal = std::make_unique<FrmPrincipal>(registro);
    }
    void TearDown() override
    {
        registro.destruirTodas();
        principal.reset();
    }

    // The main window's menu item, as a user chooses it.
    void escolherItem(const QString &comando)
    {
        principal->atualizarComandos();
        QAction *item = principal->acao(comando);
        ASSERT_NE(item, nullptr) << comando.toStdString();
        ASSERT_TRUE(item->isEnabled()) << comando.toStdString();
        item->trigger();
    }

    template <typename Tela>
    Tela *tela()
    {
        Tela *t = registro.obter<Tela>(Tela::Nome);
        EXPECT_NE(t, nullptr) << Tela::Nome.toStdString();
        return t;
    }

    Ambiente amb;
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
};

// One reader: how the user gives it the path, once the dialog is scripted.
struct Leitor {
    const char *nome;
    std::function<void(ArquivosExternos &)> abrir;
    // The payer conversion is given a folder and looks its table up there
    // by name: the path reaches it as a link named fxpayers.dbf.
    bool pelaPasta = false;
};

TEST_F(ArquivosExternos, OQueNaoEArquivoERecusadoNaHoraComOArquivoEACausa)
{
    const QString raiz = amb.raiz();
    const QString fifo = raiz + QStringLiteral("/sem-escritor.fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString pasta = raiz + QStringLiteral("/uma-pasta");
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString paraZero = raiz + QStringLiteral("/zeros.txt");
    ASSERT_EQ(::symlink("/dev/zero", QFile::encodeName(paraZero).constData()), 0);
    const QString ausente = raiz + QStringLiteral("/nao-existe.txt");

    const QString dispositivo = QStringLiteral("O caminho indicado é um dispositivo, não um arquivo.");
    // What a folder lookup finds for a name that leads to no file.
    const QString semTabela = QStringLiteral("não tem a tabela fxpayers (fxpayers.dbf).");
    const struct {
        const char *caso;
        QString caminho;
        QString causa;
        QString causaNaPasta;
    } arquivos[] = {
        {"/dev/null", QStringLiteral("/dev/null"), dispositivo, dispositivo},
        {"FIFO sem quem escreva", fifo, QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo."),
         QStringLiteral("O caminho indicado é um pipe nomeado (FIFO), não um arquivo.")},
        {"pasta", pasta, QStringLiteral("O caminho indicado é uma pasta, não um arquivo."), semTabela},
        {"ligação para /dev/zero", paraZero, dispositivo, dispositivo},
        {"arquivo que não existe", ausente, QStringLiteral("O arquivo ou a pasta não existe."), semTabela},
    };

    const auto item = [](const char *comando) {
        return [comando](ArquivosExternos &t) { t.escolherItem(QString::fromLatin1(comando)); };
    };
    const Leitor leitores[] = {
        {"Atualização CEP", item("MnuCargaCEP")},
        {"Atualização CADBAN", item("MnuApropCADBAN")},
        {"Apropriação de Sacados", [](ArquivosExternos &t) { t.principal->executar(QStringLiteral("MnuApropSac")); }, true},
        {"Apropriação de Arquivo Retorno",
         [](ArquivosExternos &t) {
             if (auto *s = t.tela<retorno::FrmArquivoRetorno>())
                 s->CmdEscolhe->click();
         }},
        {"Impressão de Arquivo Externo",
         [](ArquivosExternos &t) {
             if (auto *s = t.tela<impressao::FrmImpressao_Arquivo_Externo>())
                 s->CmdEscolhe->click();
         }},
        {"Inclusão de Títulos Utilizando Remessa Gerada",
         [](ArquivosExternos &t) {
             if (auto *s = t.tela<titles::reaproveita::FrmReaproveitaRemessa>())
                 s->CmdPesquisa->click();
         }},
    };

    const QStringList ingles{QString::fromLocal8Bit(std::strerror(ENOENT)), QString::fromLocal8Bit(std::strerror(EISDIR)),
                             QString::fromLocal8Bit(std::strerror(ENXIO))};
    int n = 0;
    for (const Leitor &l : leitores) {
        for (const auto &a : arquivos) {
            const std::string caso = std::string(l.nome) + ", " + a.caso;
            SCOPED_TRACE(caso);
            // The conversion's folder holds the case as its table.
            QString escolhido = a.caminho;
            QString nomeado = a.caminho;
            QString causa = a.causa;
            if (l.pelaPasta) {
                escolhido = raiz + QStringLiteral("/antigo%1").arg(++n);
                ASSERT_TRUE(QDir().mkpath(escolhido));
                const QString tabela = escolhido + QStringLiteral("/fxpayers.dbf");
                ASSERT_EQ(::symlink(QFile::encodeName(a.caminho).constData(), QFile::encodeName(tabela).constData()), 0);
                causa = a.causaNaPasta;
                nomeado = causa == semTabela ? escolhido : tabela;
            }
            amb.roteiro().limpar();
            amb.roteiro().arquivo(escolhido).responder(Resposta::Ok);

            QElapsedTimer relogio;
            relogio.start();
            {
                Vigia vigia(caso);
                l.abrir(*this);
            }
            EXPECT_LT(relogio.elapsed(), 5000);

            ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << amb.roteiro().textos().join(u'|').toStdString();
            const QString texto = amb.roteiro().ultima().texto;
            EXPECT_TRUE(texto.contains(nomeado)) << texto.toStdString();
            EXPECT_TRUE(texto.contains(causa)) << texto.toStdString();
            for (const QString &e : ingles)
                EXPECT_FALSE(texto.contains(e)) << texto.toStdString();
            EXPECT_TRUE(amb.roteiro().pendentes().isEmpty()) << amb.roteiro().pendentes().join(u'|').toStdString();
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
        }
    }
}

} // namespace
} // namespace fx::teste
