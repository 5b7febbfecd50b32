// The program speaks Brazilian Portuguese whatever the machine's locale:
// what Qt writes by the default locale, and the file dialogs' details of
// the files, written in full.

#include "platform/plataforma.h"

#include <QApplication>
#include <QDateTime>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QSettings>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>

#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"

namespace fx::teste {
namespace {

TEST(Idioma, OLocalePadraoEhOPortuguesDoBrasil)
{
    const QLocale padrao;
    EXPECT_EQ(padrao.language(), QLocale::Portuguese);
    EXPECT_EQ(padrao.territory(), QLocale::Brazil);
    EXPECT_EQ(padrao.monthName(3), QStringLiteral("março"));
}

TEST(Idioma, ODialogoDeArquivosMostraADataEmPortuguesEOsDetalhesInteiros)
{
    QTemporaryDir pasta;
    ASSERT_TRUE(pasta.isValid());
    // Qt's dialog keeps its column widths among the user's settings: this
    // test starts from none and leaves the user's alone.
    QTemporaryDir configuracao;
    ASSERT_TRUE(configuracao.isValid());
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, configuracao.path());
    QFile arquivo(pasta.filePath(QStringLiteral("cepporta.txt")));
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly));
    arquivo.write("01000000");
    ASSERT_TRUE(arquivo.flush());
    ASSERT_TRUE(arquivo.setFileTime(QDateTime(QDate(2024, 3, 14), QTime(9, 30)), QFileDevice::FileModificationTime));
    arquivo.close();

    // The user looks at the details of the folder's file, then cancels.
    QStringList linha;
    QStringList cortados;
    const auto olhar = [&](QFileDialog *dialogo) {
        ASSERT_TRUE(dialogo);
        auto *detalhes = dialogo->findChild<QTreeView *>(QStringLiteral("treeView"));
        ASSERT_TRUE(detalhes);
        // The details, as the dialog's "Detalhes" button shows them.
        dialogo->setViewMode(QFileDialog::Detail);
        // The folder is read in the background: the file's row comes when it is read.
        const QAbstractItemModel *modelo = detalhes->model();
        const QModelIndex raiz = detalhes->rootIndex();
        ASSERT_TRUE(QTest::qWaitFor([&] { return modelo->rowCount(raiz) > 0; }));
        ASSERT_EQ(modelo->rowCount(raiz), 1);
        QApplication::processEvents();
        for (int coluna = 0; coluna < modelo->columnCount(raiz); ++coluna) {
            const QString texto = modelo->index(0, coluna, raiz).data().toString();
            linha << texto;
            // A cell draws its text inside a margin on either side.
            const int margem = detalhes->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, detalhes) + 1;
            const int precisa = detalhes->fontMetrics().horizontalAdvance(texto) + 2 * margem;
            if (coluna > 0 && detalhes->header()->sectionSize(coluna) < precisa)
                cortados << texto;
        }
    };
    QTimer::singleShot(0, [&] {
        QWidget *janela = QApplication::activeModalWidget();
        olhar(qobject_cast<QFileDialog *>(janela));
        if (janela)
            janela->close();
    });
    plataforma::DialogoArquivo dialogo;
    dialogo.pastaInicial = pasta.path();
    dialogo.filtros = QStringList{QStringLiteral("Arquivos Texto (*.txt)")};
    EXPECT_EQ(plataforma::backendProducao().abrirArquivo(dialogo), std::nullopt);

    ASSERT_EQ(linha.size(), 4);
    EXPECT_EQ(linha.at(0), QStringLiteral("cepporta.txt"));
    EXPECT_EQ(linha.at(1), QStringLiteral("8 bytes"));
    EXPECT_EQ(linha.at(3), QStringLiteral("14/03/2024 09:30"));
    EXPECT_TRUE(cortados.isEmpty()) << cortados.join(QStringLiteral(", ")).toStdString();
}

} // namespace
} // namespace fx::teste
