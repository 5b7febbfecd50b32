// The real dialogs, driven headless: a timer finds the modal dialog once it
// is up, checks it and closes it, so no test ever waits on a user.
#include "tests/platform/plataforma_teste.h"

#include "platform/impressao.h"

#include <QApplication>
#include <QColorDialog>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>
#include <QPrintDialog>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>
#include <stdexcept>

namespace fx::plataforma::teste {
namespace {

// Hands the modal dialog of type T to `acao` once it is shown. Should another
// dialog be up instead, it is closed after a while and the test fails, so a
// wrong guess never leaves the test hanging.
template <typename T>
void quandoAbrir(std::function<void(T *)> acao)
{
    auto *timer = new QTimer;
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, acao, relogio] {
        QWidget *modal = QApplication::activeModalWidget();
        if (T *d = qobject_cast<T *>(modal); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            acao(d);
        } else if (relogio->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "o diálogo esperado não apareceu";
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

// QFileDialog hides accept(); through QDialog it still runs its own checks.
void aceitar(QDialog *d) { d->accept(); }

QPushButton *botao(QMessageBox *box, const QString &texto)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == texto)
            return qobject_cast<QPushButton *>(b);
    return nullptr;
}

QStringList textosDosBotoes(QMessageBox *box)
{
    QStringList r;
    for (QAbstractButton *b : box->buttons())
        r << b->text();
    std::sort(r.begin(), r.end());
    return r;
}

// A box as the user saw it.
struct Vista {
    QString texto;
    QString titulo;
    QMessageBox::Icon icone = QMessageBox::NoIcon;
    QStringList botoes;
    QString padrao;
    Qt::TextFormat formato = Qt::AutoText;
};

TEST(Producao, CaixaTemIconeBotoesEPadraoPedidos)
{
    struct Caso {
        const char *nome;
        Icone icone;
        Botoes botoes;
        std::optional<Resposta> padrao;
        QMessageBox::Icon iconeQt;
        QStringList textos; // sorted
        QString textoPadrao;
        QString clicar;
        Resposta resposta;
    };
    const QString ok = QStringLiteral("OK"), cancelar = QStringLiteral("Cancelar"), sim = QStringLiteral("Sim"),
                  nao = QStringLiteral("Não");
    const Caso casos[] = {
        {"aviso", Icone::Informacao, Botoes::Ok, std::nullopt, QMessageBox::Information, {ok}, ok, ok, Resposta::Ok},
        {"erro", Icone::Critico, Botoes::Ok, std::nullopt, QMessageBox::Critical, {ok}, ok, ok, Resposta::Ok},
        {"pergunta com Não preselecionado",
         Icone::Pergunta,
         Botoes::SimNao,
         Resposta::Nao,
         QMessageBox::Question,
         {nao, sim},
         nao,
         sim,
         Resposta::Sim},
        {"três botões, o primeiro preselecionado",
         Icone::Exclamacao,
         Botoes::SimNaoCancelar,
         std::nullopt,
         QMessageBox::Warning,
         {cancelar, nao, sim},
         sim,
         cancelar,
         Resposta::Cancelar},
        {"sem ícone",
         Icone::Nenhum,
         Botoes::OkCancelar,
         Resposta::Cancelar,
         QMessageBox::NoIcon,
         {cancelar, ok},
         cancelar,
         ok,
         Resposta::Ok},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        Caixa c;
        c.texto = QStringLiteral("Informe o <b>CEP</b> do sacado.");
        c.titulo = QStringLiteral("Aviso");
        c.icone = caso.icone;
        c.botoes = caso.botoes;
        c.padrao = caso.padrao;

        Vista vista;
        bool clicado = false;
        quandoAbrir<QMessageBox>([&](QMessageBox *box) {
            vista = {box->text(),
                     box->windowTitle(),
                     box->icon(),
                     textosDosBotoes(box),
                     box->defaultButton() ? box->defaultButton()->text() : QString(),
                     box->textFormat()};
            if (QPushButton *b = botao(box, caso.clicar)) {
                b->click();
                clicado = true;
            } else {
                box->close();
            }
        });
        const Resposta r = backendProducao().mensagem(c);

        ASSERT_TRUE(clicado);
        EXPECT_EQ(r, caso.resposta);
        EXPECT_EQ(vista.texto, c.texto);
        EXPECT_EQ(vista.formato, Qt::PlainText) << "o texto é mostrado como está, sem marcação";
        EXPECT_EQ(vista.titulo, c.titulo);
        EXPECT_EQ(vista.icone, caso.iconeQt);
        EXPECT_EQ(vista.botoes, caso.textos);
        EXPECT_EQ(vista.padrao, caso.textoPadrao);
    }
}

TEST(Producao, EscapeRespondeNaoOuCancelar)
{
    const std::pair<Botoes, Resposta> casos[] = {
        {Botoes::Ok, Resposta::Ok},
        {Botoes::OkCancelar, Resposta::Cancelar},
        {Botoes::SimNao, Resposta::Nao},
        {Botoes::SimNaoCancelar, Resposta::Cancelar},
    };
    for (const auto &[botoes, esperada] : casos) {
        SCOPED_TRACE(textoResposta(esperada).toStdString());
        quandoAbrir<QMessageBox>([](QMessageBox *box) { QTest::keyClick(box, Qt::Key_Escape); });
        Caixa c;
        c.texto = QStringLiteral("Deseja sair do sistema ?");
        c.botoes = botoes;
        c.padrao = respostasDe(botoes).first();
        EXPECT_EQ(backendProducao().mensagem(c), esperada);
    }
}

TEST(Producao, EntradaMostraPerguntaEPadraoECancelarDaNada)
{
    QString pergunta, titulo, padrao;
    quandoAbrir<QInputDialog>([&](QInputDialog *d) {
        pergunta = d->labelText();
        titulo = d->windowTitle();
        padrao = d->textValue();
        d->setTextValue(QStringLiteral("0042"));
        d->accept();
    });
    EXPECT_EQ(backendProducao().entrada(QStringLiteral("Número do título:"), QStringLiteral("Consulta"), QStringLiteral("1")),
              QStringLiteral("0042"));
    EXPECT_EQ(pergunta, QStringLiteral("Número do título:"));
    EXPECT_EQ(titulo, QStringLiteral("Consulta"));
    EXPECT_EQ(padrao, QStringLiteral("1"));

    quandoAbrir<QInputDialog>([](QInputDialog *d) { d->reject(); });
    EXPECT_EQ(backendProducao().entrada(QStringLiteral("Número do título:"), QStringLiteral("Consulta"), QString()),
              std::nullopt);
}

// In the program itself a box asked for inside a transaction is still shown
// (the user must learn what happened), and the breach goes to standard error.
TEST(Producao, CaixaNumaTransacaoEhMostradaEOErroPadraoRegistra)
{
    BancoVazio banco;
    QString vista;
    quandoAbrir<QMessageBox>([&](QMessageBox *box) {
        vista = box->text();
        box->close();
    });
    ::testing::internal::CaptureStderr();
    {
        fx::Transacao t;
        aviso(QStringLiteral("Título gravado com sucesso."));
    }
    const QString erroPadrao = QString::fromStdString(::testing::internal::GetCapturedStderr());
    EXPECT_EQ(vista, QStringLiteral("Título gravado com sucesso."));
    EXPECT_TRUE(erroPadrao.contains(QStringLiteral("transação aberta"))) << erroPadrao.toStdString();
    EXPECT_TRUE(erroPadrao.contains(QStringLiteral("Título gravado com sucesso.")));
}

class ProducaoArquivos : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(m_pasta.isValid()); }
    QString caminho(const QString &nome) const { return QDir(m_pasta.path()).filePath(nome); }
    QTemporaryDir m_pasta;
};

TEST_F(ProducaoArquivos, SalvarSegueOsAjustesDoDialogo)
{
    DialogoArquivo a;
    a.titulo = QStringLiteral("Salvar remessa");
    a.pastaInicial = m_pasta.path();
    a.nomeArquivo = QStringLiteral("CB050301");
    a.extensaoPadrao = QStringLiteral("txt");
    a.filtros = QStringList{QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Todos Arquivos (*)")};

    QString titulo, pasta, sufixo;
    QStringList filtros;
    quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        titulo = d->windowTitle();
        pasta = d->directory().absolutePath();
        sufixo = d->defaultSuffix();
        filtros = d->nameFilters();
        aceitar(d);
    });
    const std::optional<QString> r = backendProducao().salvarArquivo(a);

    EXPECT_EQ(titulo, a.titulo);
    EXPECT_EQ(pasta, QDir(m_pasta.path()).absolutePath());
    EXPECT_EQ(sufixo, QStringLiteral("txt"));
    EXPECT_EQ(filtros, a.filtros);
    // The proposed name, accepted as it stood, gets the default extension.
    EXPECT_EQ(r, caminho(QStringLiteral("CB050301.txt")));
}

TEST_F(ProducaoArquivos, SobrescreverPerguntaEmPortuguesComNaoPreselecionado)
{
    QFile existente(caminho(QStringLiteral("remessa.txt")));
    ASSERT_TRUE(existente.open(QIODevice::WriteOnly));
    existente.close();

    DialogoArquivo a;
    a.titulo = QStringLiteral("Salvar remessa");
    a.pastaInicial = QDir::rootPath(); // a name with its folder opens that folder
    a.nomeArquivo = existente.fileName();

    QString pasta;
    Vista pergunta;
    int dialogos = 0;
    std::function<void(QFileDialog *)> primeiro;
    primeiro = [&](QFileDialog *d) {
        ++dialogos;
        pasta = d->directory().absolutePath();
        if (dialogos == 1) {
            quandoAbrir<QMessageBox>([&](QMessageBox *box) {
                pergunta = {box->text(),
                            box->windowTitle(),
                            box->icon(),
                            textosDosBotoes(box),
                            box->defaultButton() ? box->defaultButton()->text() : QString(),
                            box->textFormat()};
                // "Não" goes back to the dialog, which is then cancelled.
                quandoAbrir<QFileDialog>([&](QFileDialog *d2) {
                    ++dialogos;
                    d2->reject();
                });
                if (QPushButton *b = botao(box, QStringLiteral("Não")))
                    b->click();
                else
                    box->close();
            });
        }
        aceitar(d);
    };
    quandoAbrir<QFileDialog>(primeiro);
    EXPECT_EQ(backendProducao().salvarArquivo(a), std::nullopt);

    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(pasta, QDir(m_pasta.path()).absolutePath());
    EXPECT_EQ(pergunta.texto, QStringLiteral("remessa.txt já existe.\nDeseja substituí-lo?"));
    EXPECT_EQ(pergunta.titulo, a.titulo);
    EXPECT_EQ(pergunta.icone, QMessageBox::Warning);
    EXPECT_EQ(pergunta.botoes, QStringList({QStringLiteral("Não"), QStringLiteral("Sim")}));
    EXPECT_EQ(pergunta.padrao, QStringLiteral("Não"));

    // "Sim" keeps the name; without the prompt nothing is asked.
    quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        quandoAbrir<QMessageBox>([](QMessageBox *box) {
            if (QPushButton *b = botao(box, QStringLiteral("Sim")))
                b->click();
            else
                box->close();
        });
        aceitar(d);
    });
    EXPECT_EQ(backendProducao().salvarArquivo(a), existente.fileName());

    a.confirmaSobrescrever = false;
    quandoAbrir<QFileDialog>([](QFileDialog *d) { aceitar(d); });
    EXPECT_EQ(backendProducao().salvarArquivo(a), existente.fileName());
}

TEST_F(ProducaoArquivos, PastaECorCanceladasDaoNada)
{
    QString pasta;
    quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        pasta = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_EQ(backendProducao().escolherPasta(QStringLiteral("Pasta do backup"), m_pasta.path()), std::nullopt);
    EXPECT_EQ(pasta, QDir(m_pasta.path()).absolutePath());

    quandoAbrir<QColorDialog>([](QColorDialog *d) { d->reject(); });
    EXPECT_EQ(backendProducao().escolherCor(Qt::yellow), std::nullopt);

    quandoAbrir<QColorDialog>([](QColorDialog *d) {
        d->setCurrentColor(QColor(255, 255, 192));
        d->accept();
    });
    EXPECT_EQ(backendProducao().escolherCor(Qt::yellow), QColor(255, 255, 192));
}

TEST(Producao, ConfiguracaoDeImpressoraCanceladaNaoMudaAImpressora)
{
    definirImpressoraEscolhida(QString());
    quandoAbrir<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    EXPECT_FALSE(backendProducao().configurarImpressora());
    EXPECT_TRUE(impressoraEscolhida().isEmpty());
}

TEST(Producao, CursorDeEsperaContadoERestauradoNaExcecao)
{
    ASSERT_EQ(&backend(), &backendProducao());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        CursorEspera externo;
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        {
            CursorEspera interno;
        }
        // The inner command ended; the outer one still runs.
        ASSERT_NE(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QGuiApplication::overrideCursor()->shape(), Qt::WaitCursor);
        throw std::runtime_error("falha no meio do comando");
    } catch (const std::runtime_error &) { }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);

    // An extra "off" (a handler resetting the pointer) leaves nothing unbalanced.
    backend().cursorEspera(false);
    {
        CursorEspera c;
        EXPECT_NE(QGuiApplication::overrideCursor(), nullptr);
    }
    EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
}

} // namespace
} // namespace fx::plataforma::teste
