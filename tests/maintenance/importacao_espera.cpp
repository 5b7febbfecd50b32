// The wait window of the table imports as the user sees it: once the file
// dialog has closed, pending events run (what the dialog covered is
// repainted, the window appears) before the transaction stops them; the
// window is painted with the import's text while the import runs, and is
// closed at the end.

#include "shell/espera.h"
#include "tests/maintenance/importacao_apoio.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QLabel>

namespace {

using namespace importacaoapoio;

// Notes, in order, each run of pending events and each paint of the wait
// window, with whether a transaction was open then.
class DiarioEspera : public QObject {
public:
    explicit DiarioEspera(fx::teste::Ambiente &amb)
        : m_amb(amb)
    {
        QCoreApplication::instance()->installEventFilter(this);
        // The scripted layer runs no event by itself; here it runs them as
        // the program's own layer does.
        m_amb.roteiro().aoProcessarEventos([this] {
            entradas << QStringLiteral("eventos, %1, %2, %3 diálogo(s)")
                            .arg(janelaVisivel() ? QStringLiteral("janela visível") : QStringLiteral("sem janela"), transacao(),
                                 QString::number(m_amb.roteiro().dialogosMostrados().size()));
            QCoreApplication::processEvents();
        });
    }
    ~DiarioEspera() override
    {
        m_amb.roteiro().aoProcessarEventos({});
        QCoreApplication::instance()->removeEventFilter(this);
    }

    QStringList entradas;

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        if (evento->type() == QEvent::Paint)
            if (auto *espera = qobject_cast<fx::FrmEspera *>(objeto))
                entradas << QStringLiteral("pintura \"%1\", %2").arg(espera->Lbldescricao->text(), transacao());
        return false;
    }

private:
    static QString transacao()
    {
        return fx::gCnnBanco.transacaoAberta() ? QStringLiteral("com transação") : QStringLiteral("sem transação");
    }
    static bool janelaVisivel()
    {
        for (QWidget *w : QApplication::topLevelWidgets())
            if (qobject_cast<fx::FrmEspera *>(w) && w->isVisible())
                return true;
        return false;
    }

    fx::teste::Ambiente &m_amb;
};

class JanelaDeEspera : public Teste { };

TEST_F(JanelaDeEspera, MostradaAntesDaTransacaoPintadaDuranteEFechadaNoFim)
{
    const struct {
        const char *caso;
        const char *comando;
        QString arquivo;
        QString descricao;
        QString caixa;
    } casos[] = {
        {"CEP", "MnuCargaCEP", QStringLiteral(FX_PASTA_FONTES "/samples/cepporta.txt"),
         QStringLiteral("Importando a Tabela de CEP, aguarde..."), QStringLiteral("Tabela de CEP atualizada com sucesso.")},
        {"CADBAN", "MnuApropCADBAN", QStringLiteral(FX_PASTA_FONTES "/samples/cadban.txt"),
         QStringLiteral("Importando a Tabela CADBAN, favor aguardar..."), QStringLiteral("Tabela CADBAN atualizada com sucesso")},
        {"CEP sem faixas", "MnuCargaCEP", arquivo(QStringLiteral("vazio.txt"), {QStringLiteral("CABECALHO")}),
         QStringLiteral("Importando a Tabela de CEP, aguarde..."),
         QStringLiteral("Nenhum registro da tabela de CEP foi importado. Verifique se o arquivo informado é o correto.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        DiarioEspera diario(amb);

        importar(QString::fromLatin1(c.comando), c.arquivo);

        EXPECT_EQ(amb.roteiro().textos(), QStringList{c.caixa});
        ASSERT_FALSE(diario.entradas.isEmpty());
        // The first events after the dialog, the window up and no
        // transaction yet; then painted while the import runs.
        EXPECT_EQ(diario.entradas.first(), QStringLiteral("eventos, janela visível, sem transação, 1 diálogo(s)"));
        EXPECT_TRUE(diario.entradas.contains(QStringLiteral("pintura \"%1\", com transação").arg(c.descricao)))
            << diario.entradas.join(u'\n').toStdString();
        // Never an event inside the transaction.
        for (const QString &e : diario.entradas)
            EXPECT_FALSE(e.startsWith(QStringLiteral("eventos")) && e.contains(QStringLiteral("com transação")))
                << e.toStdString();
        // Closed at the end.
        QWidget *espera = registro.tela(QStringLiteral("FrmEspera"));
        EXPECT_TRUE(espera == nullptr || !espera->isVisible());
        EXPECT_TRUE(fx::gbImportacaoConcluida);
    }
}

} // namespace
