// The real dialogs, driven headless: a timer finds the modal dialog once it
// is up, checks it and closes it, so no test ever waits on a user.
#include "tests/platform/plataforma_teste.h"

#include "platform/impressao.h"

#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QDialogButtonBox>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QInputDialog>
#include <QLabel>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPrintDialog>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCursor>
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
    // The timer lives on the heap and is freed with deleteLater, because this function returns
    // before the dialog opens. It polls the active modal widget every 10 ms. The QElapsedTimer is
    // shared so that the lambda's copy keeps it alive. After 10000 ms with no matching dialog, the
    // timer gives up.
    auto *timer = new QTimer;
    auto relogio = std::make_shared<QElapsedTimer>();
    relogio->start();
    timer->setInterval(10);
    // Captures by value, because the lambda outlives this call.
    QObject::connect(timer, &QTimer::timeout, [timer, acao, relogio] {
        QWidget *modal = QApplication::activeModalWidget();
        // qobject_cast gives null for a modal of another type, so a different dialog falls through
        // to the timeout branch.
        if (T *d = qobject_cast<T *>(modal); d && d->isVisible()) {
            timer->stop();
            timer->deleteLater();
            // The timer is stopped before acao runs, because acao may open nested dialogs, or call
            // quandoAbrir again, inside its own event loop.
            acao(d);
        } else if (relogio->elapsed() > 10000) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "o diálogo esperado não apareceu";
            // Closing the wrong modal ends its exec, so the test goes on instead of waiting.
            if (modal)
                modal->close();
        }
    });
    timer->start();
}

// QFileDialog hides accept(); through QDialog it still runs its own checks.
void aceitar(QDialog *d) { d->accept(); }

// Returns the first button whose visible text matches. It gives null when none matches or when the
// match is not a QPushButton.
QPushButton *botao(QMessageBox *box, const QString &texto)
{
    for (QAbstractButton *b : box->buttons())
        if (b->text() == texto)
            return qobject_cast<QPushButton *>(b);
    return nullptr;
}

// Sorted so that comparisons do not depend on the order in which the box lays out its buttons.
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
    // Text of the default button, or empty when there is none.
    QString padrao;
    // Starts at AutoText, so a box that never sets PlainText fails the format check.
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
    // With no padrao, the first button of the set is the default (OK or Sim). A given padrao
    // overrides it (Não or Cancelar).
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
        // The text carries HTML tags, so the PlainText check proves they are shown literally.
        c.texto = QStringLiteral("Informe o <b>CEP</b> do sacado.");
        c.titulo = QStringLiteral("Aviso");
        c.icone = caso.icone;
        c.botoes = caso.botoes;
        c.padrao = caso.padrao;

        Vista vista;
        bool clicado = false;
        // Registered before mensagem, whose modal loop then runs the timer.
        quandoAbrir<QMessageBox>([&](QMessageBox *box) {
            vista = {box->text(),
                     box->windowTitle(),
                     box->icon(),
                     textosDosBotoes(box),
                     box->defaultButton() ? box->defaultButton()->text() : QString(),
                     box->textFormat()};
            // If the expected button is missing, the box is closed and clicado stays false, so the
            // ASSERT_TRUE reports the failure.
            if (QPushButton *b = botao(box, caso.clicar)) {
                b->click();
                clicado = true;
            } else {
                box->close();
            }
        });
        // Blocks in the box's event loop until the handler above clicks a button or closes the
        // box.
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

// A text that would make a message box taller or wider than its screen
// (the program runs on an offscreen screen of 1024x768,
// tela_1024x768.json) is shown in a box that
// fits the screen, its text whole in a read-only area that scrolls and
// whose text can be selected and copied, with the title, icon, buttons,
// preselected button and Escape answer the message box had. A text that
// fits, short or of a few lines, is the message box with its label as
// before.
TEST(Producao, TextoMaiorQueATelaRolaNumaCaixaQueCabe)
{
    // The offscreen screen's available area must be exactly 1024x768 for the size expectations to
    // hold.
    QScreen *tela = QGuiApplication::primaryScreen();
    ASSERT_TRUE(tela);
    const QRect disponivel = tela->availableGeometry();
    ASSERT_EQ(disponivel, QRect(0, 0, 1024, 768)) << "o programa roda com -platform offscreen:configfile=tela_1024x768.json";
    // One warning of the start, four lines in a message box.
    const QString aviso = QStringLiteral(
        "O arquivo da remessa 1 de 15/03/2024, que tinha ficado com o nome provisório"
        " '/home/usuario/faturix/remessas/CB150301.txt.aB3dE9.gravando', recebeu seu nome:"
        " '/home/usuario/faturix/remessas/CB150301.txt'. Se este banco de dados foi movido de lá,"
        " acesse o Lorvex para transmiti-lo; se foi copiado, não o transmita.");
    // Joins n copies with blank lines using \r\n line endings. The scrolling area must show them
    // with plain \n.
    const auto avisos = [&](int n) {
        QStringList t;
        for (int i = 0; i < n; ++i)
            t << aviso;
        return t.join(QStringLiteral("\r\n\r\n"));
    };
    // A path of 300 characters with no blank in it is wider than the screen as one word. The area
    // must still wrap it so that no horizontal scrolling is needed.
    const QString caminhoLargo = QStringLiteral("/home/usuario/") + QString(300, u'x') + QStringLiteral("/CB150301.txt");
    const QString ok = QStringLiteral("OK"), cancelar = QStringLiteral("Cancelar"), sim = QStringLiteral("Sim"),
                  nao = QStringLiteral("Não");

    enum Acao { Clicar, Escape };
    const struct {
        const char *caso;
        QString texto;
        Icone icone;
        Botoes botoes;
        std::optional<Resposta> padrao;
        bool rola;
        QMessageBox::Icon iconeQt;
        QStringList textos; // sorted
        QString textoPadrao;
        Acao acao;
        QString clicar;
        Resposta resposta;
    } casos[] = {
        {"quinze avisos de quatro linhas",
         avisos(15),
         Icone::Exclamacao,
         Botoes::Ok,
         std::nullopt,
         true,
         QMessageBox::Warning,
         {ok},
         ok,
         Clicar,
         ok,
         Resposta::Ok},
        {"um caminho mais largo que a tela",
         QStringLiteral("Deseja gravar o arquivo '%1'?").arg(caminhoLargo),
         Icone::Pergunta,
         Botoes::SimNao,
         Resposta::Nao,
         true,
         QMessageBox::Question,
         {nao, sim},
         nao,
         Escape,
         {},
         Resposta::Nao},
        {"três botões, sem ícone",
         avisos(20),
         Icone::Nenhum,
         Botoes::SimNaoCancelar,
         std::nullopt,
         true,
         QMessageBox::NoIcon,
         {cancelar, nao, sim},
         sim,
         Clicar,
         nao,
         Resposta::Nao},
        {"três avisos",
         avisos(3),
         Icone::Exclamacao,
         Botoes::Ok,
         std::nullopt,
         false,
         QMessageBox::Warning,
         {ok},
         ok,
         Clicar,
         ok,
         Resposta::Ok},
        {"um texto curto",
         QStringLiteral("Título gravado com sucesso."),
         Icone::Informacao,
         Botoes::OkCancelar,
         Resposta::Cancelar,
         false,
         QMessageBox::Information,
         {cancelar, ok},
         cancelar,
         Escape,
         {},
         Resposta::Cancelar},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.caso);
        Caixa c;
        c.texto = caso.texto;
        c.titulo = QStringLiteral("Remessas");
        c.icone = caso.icone;
        c.botoes = caso.botoes;
        c.padrao = caso.padrao;

        struct {
            bool caixaDeMensagem = false;
            QRect moldura;
            QString titulo;
            QStringList botoes;
            QString padrao;
            QString rotulo;
            bool temArea = false;
            QString area;
            bool soLeitura = false;
            Qt::TextInteractionFlags interacao;
            bool rolaNaVertical = false;
            // Starts true, so the no-horizontal-scroll check passes only on a value actually read
            // from an area.
            bool rolaNaHorizontal = true;
            bool inicioVisivel = false;
            bool fimVisivel = false;
            QString copiado;
            QImage icone;
        } vista;
        bool agiu = false;
        // QDialog matches both QMessageBox and the scrolling dialog, so one handler serves every
        // case.
        quandoAbrir<QDialog>([&](QDialog *d) {
            vista.moldura = d->frameGeometry();
            vista.titulo = d->windowTitle();
            // Buttons are gathered from all children, so the scrolling dialog's buttons and
            // default are compared the same way as the message box's.
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>()) {
                vista.botoes << b->text();
                if (auto *p = qobject_cast<QPushButton *>(b); p && p->isDefault())
                    vista.padrao = p->text();
            }
            std::sort(vista.botoes.begin(), vista.botoes.end());
            if (auto *box = qobject_cast<QMessageBox *>(d)) {
                vista.caixaDeMensagem = true;
                vista.rotulo = box->text();
                vista.icone = box->iconPixmap().toImage();
            } else if (auto *icone = d->findChild<QLabel *>(QStringLiteral("icone"))) {
                vista.icone = icone->pixmap().toImage();
            }
            if (auto *area = d->findChild<QPlainTextEdit *>()) {
                vista.temArea = true;
                vista.area = area->toPlainText();
                vista.soLeitura = area->isReadOnly();
                vista.interacao = area->textInteractionFlags();
                QScrollBar *vertical = area->verticalScrollBar();
                // A maximum above zero means the content is taller, or for the horizontal bar
                // wider, than the viewport.
                vista.rolaNaVertical = vertical->maximum() > 0;
                vista.rolaNaHorizontal = area->horizontalScrollBar()->maximum() > 0;
                const QRect janela = area->viewport()->rect();
                QTextCursor inicio(area->document());
                // Scrolling to the top and then to the bottom, and checking that each end's cursor
                // rectangle lies in the viewport, proves both ends of the text can be reached.
                vertical->setValue(vertical->minimum());
                vista.inicioVisivel = janela.contains(area->cursorRect(inicio));
                QTextCursor fim(area->document());
                fim.movePosition(QTextCursor::End);
                vertical->setValue(vertical->maximum());
                vista.fimVisivel = janela.contains(area->cursorRect(fim));
                // Copies the whole text through the clipboard to check that selecting and copying
                // work on a read-only area.
                area->selectAll();
                area->copy();
                vista.copiado = QGuiApplication::clipboard()->text();
            }
            if (caso.acao == Escape) {
                // Escape must give the box's escape answer, which is checked against
                // caso.resposta.
                QTest::keyClick(d, Qt::Key_Escape);
                agiu = true;
                return;
            }
            for (QAbstractButton *b : d->findChildren<QAbstractButton *>())
                if (b->text() == caso.clicar) {
                    b->click();
                    agiu = true;
                    return;
                }
            // When no button matches, the dialog is closed and agiu stays false.
            d->close();
        });
        const Resposta r = backendProducao().mensagem(c);

        ASSERT_TRUE(agiu);
        EXPECT_EQ(r, caso.resposta);
        // The whole frame, title bar included, must lie inside the screen's available area.
        EXPECT_TRUE(disponivel.contains(vista.moldura))
            << "caixa em " << vista.moldura.x() << "," << vista.moldura.y() << " " << vista.moldura.width() << "x"
            << vista.moldura.height() << " numa tela de " << disponivel.width() << "x" << disponivel.height();
        EXPECT_EQ(vista.titulo, c.titulo);
        EXPECT_EQ(vista.botoes, caso.textos);
        EXPECT_EQ(vista.padrao, caso.textoPadrao);
        if (caso.iconeQt == QMessageBox::NoIcon) {
            EXPECT_TRUE(vista.icone.isNull());
        } else {
            // The expected icon is the pixmap a QMessageBox shows for the same Qt icon, so the
            // scrolling dialog must show that same pixmap.
            QMessageBox comparada;
            comparada.setIcon(caso.iconeQt);
            EXPECT_EQ(vista.icone, comparada.iconPixmap().toImage());
        }
        if (!caso.rola) {
            EXPECT_TRUE(vista.caixaDeMensagem);
            EXPECT_EQ(vista.rotulo, c.texto);
            EXPECT_FALSE(vista.temArea);
            continue;
        }
        EXPECT_FALSE(vista.caixaDeMensagem);
        ASSERT_TRUE(vista.temArea);
        // The area holds the text with each \r\n turned into \n.
        QString linhas = c.texto;
        linhas.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        EXPECT_EQ(vista.area, linhas);
        EXPECT_EQ(vista.copiado, linhas);
        EXPECT_TRUE(vista.soLeitura);
        EXPECT_TRUE(vista.interacao.testFlag(Qt::TextSelectableByMouse));
        EXPECT_TRUE(vista.interacao.testFlag(Qt::TextSelectableByKeyboard));
        EXPECT_FALSE(vista.rolaNaHorizontal) << "o texto quebra as linhas na largura da caixa";
        EXPECT_TRUE(vista.inicioVisivel);
        EXPECT_TRUE(vista.fimVisivel);
        // Only texts over 1000 characters must overflow vertically. The wide path fits in height
        // once it is wrapped.
        if (caso.texto.size() > 1000) {
            EXPECT_TRUE(vista.rolaNaVertical);
        }
    }
}

TEST(Producao, EscapeRespondeNaoOuCancelar)
{
    // Escape gives Cancelar when the set has it, otherwise Não, and OK when OK is the only button.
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
        // padrao is set to the first answer of respostasDe, so the Escape answer is checked apart
        // from the default button.
        c.padrao = respostasDe(botoes).first();
        EXPECT_EQ(backendProducao().mensagem(c), esperada);
    }
}

TEST(Producao, EntradaMostraPerguntaEPadraoECancelarDaNada)
{
    QString pergunta, titulo, padrao;
    // Reads what the dialog shows, types a new value and accepts. entrada returns the typed value,
    // not the default.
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

    // Rejecting gives nullopt rather than an empty string.
    quandoAbrir<QInputDialog>([](QInputDialog *d) { d->reject(); });
    EXPECT_EQ(backendProducao().entrada(QStringLiteral("Número do título:"), QStringLiteral("Consulta"), QString()),
              std::nullopt);
}

// In the program itself a box asked for inside a transaction is still shown
// (the user must learn what happened), and the breach goes to standard error.
TEST(Producao, CaixaNumaTransacaoEhMostradaEOErroPadraoRegistra)
{
    // Opens gCnnBanco on an empty file so that a Transacao can be opened on it.
    BancoVazio banco;
    QString vista;
    quandoAbrir<QMessageBox>([&](QMessageBox *box) {
        vista = box->text();
        box->close();
    });
    ::testing::internal::CaptureStderr();
    {
        // An aviso raised inside an open Transacao must still show its box. It must also write a
        // report to standard error naming the open transaction and the text.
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
    // The title, folder, extension and filters must reach the QFileDialog unchanged.
    a.filtros = QStringList{QStringLiteral("Arquivos Texto (*.txt)"), QStringLiteral("Todos Arquivos (*)")};

    QString titulo, pasta, sufixo;
    QStringList filtros;
    quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        titulo = d->windowTitle();
        pasta = d->directory().absolutePath();
        sufixo = d->defaultSuffix();
        filtros = d->nameFilters();
        // Goes through QDialog::accept, so the file dialog still applies its own handling of the
        // selected name.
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

// The first accept hits an existing file, so an overwrite question is asked. Answering Não reopens
// the file dialog, which counts as the second dialog and is rejected, so salvarArquivo gives
// nullopt.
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
            // Armed before aceitar, because the question opens while aceitar runs.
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

    // Two file dialogs: the first one and the one reopened after Não.
    EXPECT_EQ(dialogos, 2);
    EXPECT_EQ(pasta, QDir(m_pasta.path()).absolutePath());
    // The question names only the file, not its folder, and its default button is Não.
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
    // Answering Sim returns the existing path.
    EXPECT_EQ(backendProducao().salvarArquivo(a), existente.fileName());

    // With confirmaSobrescrever off, accepting the existing name returns it with no question
    // asked, so no box handler is registered.
    a.confirmaSobrescrever = false;
    quandoAbrir<QFileDialog>([](QFileDialog *d) { aceitar(d); });
    EXPECT_EQ(backendProducao().salvarArquivo(a), existente.fileName());
}

TEST_F(ProducaoArquivos, PastaECorCanceladasDaoNada)
{
    QString pasta;
    // The folder chooser is a QFileDialog too. It opens on the given folder, and cancelling gives
    // nullopt.
    quandoAbrir<QFileDialog>([&](QFileDialog *d) {
        pasta = d->directory().absolutePath();
        d->reject();
    });
    EXPECT_EQ(backendProducao().escolherPasta(QStringLiteral("Pasta do backup"), m_pasta.path()), std::nullopt);
    EXPECT_EQ(pasta, QDir(m_pasta.path()).absolutePath());

    // Cancelling the colour dialog gives nullopt, not the starting colour.
    quandoAbrir<QColorDialog>([](QColorDialog *d) { d->reject(); });
    EXPECT_EQ(backendProducao().escolherCor(Qt::yellow), std::nullopt);

    // Accepting returns the colour set in the dialog, not the one passed in.
    quandoAbrir<QColorDialog>([](QColorDialog *d) {
        d->setCurrentColor(QColor(255, 255, 192));
        d->accept();
    });
    EXPECT_EQ(backendProducao().escolherCor(Qt::yellow), QColor(255, 255, 192));
}

TEST(Producao, ConfiguracaoDeImpressoraCanceladaNaoMudaAImpressora)
{
    // Starts with no chosen printer, so the check after cancelling has something to compare
    // against.
    definirImpressoraEscolhida(QString());
    quandoAbrir<QPrintDialog>([](QPrintDialog *d) { d->reject(); });
    // On cancel, configurarImpressora returns false and leaves the stored choice empty.
    EXPECT_FALSE(backendProducao().configurarImpressora());
    EXPECT_TRUE(impressoraEscolhida().isEmpty());
}

TEST(Producao, CursorDeEsperaContadoERestauradoNaExcecao)
{
    // Checked with the production backend in place, since it is the one that sets Qt's override
    // cursor.
    ASSERT_EQ(&backend(), &backendProducao());
    ASSERT_EQ(QGuiApplication::overrideCursor(), nullptr);
    try {
        // Nested CursorEspera objects are counted. The inner one's end leaves the outer wait
        // cursor in place, and unwinding the outer one through the exception removes it.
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
