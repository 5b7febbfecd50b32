// The list view of the list screens: hidden columns, check boxes and the
// row click, the selected row, sorting by text with one direction, bulk
// loading.

#include "core/erro.h"
#include "shell/listview.h"
#include "shell/twips.h"

#include <QHeaderView>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace {

using fx::ListView;
using fx::OrdemLista;

// Reaches the view's item options, to find where a row's check box is drawn.
class ListViewTeste : public ListView {
public:
    // Builds the same item option the view paints with for column 0 of the row, then asks the
    // style where the check indicator sits inside that cell, so the click lands on the box in any
    // style.
    QPoint centroDaCaixa(int linha) const
    {
        const QModelIndex i = modelo()->index(linha, 0);
        QStyleOptionViewItem opt;
        // Filling the option from the view first gives it the view's font, palette and state, so
        // the indicator rectangle matches the painted one.
        initViewItemOption(&opt);
        opt.rect = visualRect(i);
        // Forces the indicator on, because the style places a check indicator only when the option
        // says the item has one.
        opt.features |= QStyleOptionViewItem::HasCheckIndicator;
        return style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator, &opt, this).center();
    }
    // Uses column 1 so the click hits the row's text and stays clear of the check box, which only
    // column 0 draws.
    QPoint centroDoTexto(int linha) const { return visualRect(modelo()->index(linha, 1)).center(); }
};

// Gathers one column top to bottom through celula, so a whole order can be compared with a single
// list.
QStringList colunaDe(const ListView &l, int coluna)
{
    QStringList r;
    for (int i = 0; i < l.quantidade(); ++i)
        r << l.celula(i, coluna);
    return r;
}

// adicionarColuna returns the new column's index; a width of 0 twips makes the column hidden while
// it still stores each row's value for that column.
TEST(ListView, ColunaDeLarguraZeroGuardaDadosEFicaOculta)
{
    ListView l;
    EXPECT_EQ(l.adicionarColuna(QStringLiteral("Nome"), 4440), 0);
    EXPECT_EQ(l.adicionarColuna(QStringLiteral("ordena data"), 0), 1);
    EXPECT_EQ(l.adicionarColuna(QStringLiteral("Código"), 1440), 2);
    const int r = l.adicionar({QStringLiteral("ANA"), QStringLiteral("20240301"), QStringLiteral("0001")});

    EXPECT_TRUE(l.colunaOculta(1));
    EXPECT_EQ(l.larguraColuna(1), 0);
    EXPECT_EQ(l.subItem(r, 1), QStringLiteral("20240301")) << "a coluna oculta guarda o dado";
    EXPECT_EQ(l.larguraColuna(0), 4440);
    // The view keeps the width in twips and sizes the section in pixels, so both readings are
    // checked.
    EXPECT_EQ(l.columnWidth(0), 296) << "4440 twips a 15 twips por pixel";

    // Resizing the neighbours or the header never brings it back.
    l.header()->resizeSection(0, 50);
    // Resizing the visible neighbours must not give the hidden section a width back.
    l.header()->resizeSection(2, 500);
    // Showing the view lays the header out; the hidden column is checked again after that.
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    EXPECT_TRUE(l.colunaOculta(1));
    // indiceColuna finds a column by its header text and gives -1 when no header matches.
    EXPECT_EQ(l.indiceColuna(QStringLiteral("ordena data")), 1);
    EXPECT_EQ(l.indiceColuna(QStringLiteral("inexistente")), -1);
}

// A cell never written reads as an empty string, but a row past the end or a negative row raises
// fx::Erro instead of returning a default.
TEST(ListView, SubItemNaoEscritoEVazioELinhaForaDosLimitesEErro)
{
    ListView l;
    l.adicionarColuna(QStringLiteral("A"), 1000);
    l.adicionarColuna(QStringLiteral("B"), 1000);
    const int r = l.adicionar(QStringLiteral("x"));
    EXPECT_EQ(l.subItem(r, 1), QString());
    l.definirSubItem(r, 1, QStringLiteral("y"));
    EXPECT_EQ(l.subItem(r, 1), QStringLiteral("y"));
    // Only row 0 exists, so row 1 is out of range.
    EXPECT_THROW(l.texto(1), fx::Erro);
    EXPECT_THROW(l.definirMarcado(-1, true), fx::Erro);
}

TEST(ListView, CelulasVoltamComoEscritasMesmoVaziasOuMudadasNoMeio)
{
    // Each row keeps its cells in one text: every cell must come back
    // exactly, whatever its neighbours hold.
    const QList<QStringList> linhas{
        {QStringLiteral("JOÃO"), QString(), QStringLiteral("ç/ã-é"), QString()},
        {QString(), QString(), QString(), QStringLiteral("último")},
        {QStringLiteral("só o texto")},
        {QStringLiteral("a"), QStringLiteral("bb"), QStringLiteral("ccc"), QStringLiteral("dddd")},
    };
    // Four columns are declared, yet the check below reads six, so cells past the last column must
    // also read empty.
    ListView l;
    for (int c = 0; c < 4; ++c)
        l.adicionarColuna(QString::number(c), 1000);
    for (const QStringList &celulas : linhas)
        l.adicionar(celulas);
    // This row repeats the last entry of linhas, through the overload that takes char16_t text.
    l.adicionarCelulas({u"a", u"bb", u"ccc", u"dddd"});
    for (int i = 0; i < l.quantidade(); ++i) {
        // value falls back to the last entry, which is what row 4, added by adicionarCelulas,
        // holds.
        const QStringList esperadas = linhas.value(i, linhas.last());
        // QStringList::value gives an empty string past the end, so columns never written, such as
        // 4 and 5, or all but 0 in row 2, are expected empty.
        for (int c = 0; c < 6; ++c)
            EXPECT_EQ(l.celula(i, c), esperadas.value(c)) << "linha " << i << ", coluna " << c;
    }

    // Changing one cell keeps the others; writing past the last adds cells.
    l.definirSubItem(3, 1, QStringLiteral("um texto bem mais longo"));
    // Row 2 held one cell; writing column 3 adds columns 1 and 2 as empty cells.
    l.definirSubItem(2, 3, QStringLiteral("d"));
    // Only row 3 changed in column 1; row 4 still holds "bb" from adicionarCelulas.
    EXPECT_EQ(colunaDe(l, 1),
              (QStringList{QString(), QString(), QString(), QStringLiteral("um texto bem mais longo"), QStringLiteral("bb")}));
    EXPECT_EQ(l.celula(3, 0), QStringLiteral("a"));
    EXPECT_EQ(l.celula(3, 2), QStringLiteral("ccc"));
    EXPECT_EQ(l.celula(3, 3), QStringLiteral("dddd"));
    EXPECT_EQ(l.celula(2, 0), QStringLiteral("só o texto"));
    EXPECT_EQ(l.celula(2, 3), QStringLiteral("d"));
    // The model itself returns the first cell as the row's display text, not the joined cells.
    EXPECT_EQ(l.modelo()->data(l.modelo()->index(2, 0)).toString(), QStringLiteral("só o texto"));

    // A row longer than a row holds is cut at its end; the cells before
    // the cut stay whole.
    const int longa = l.adicionar({QStringLiteral("x"), QString(70000, u'y'), QStringLiteral("z")});
    // The cell before the cut comes back whole.
    EXPECT_EQ(l.celula(longa, 0), QStringLiteral("x"));
    // The test does not pin the limit, only that the over-long cell is shortened.
    EXPECT_LT(l.celula(longa, 1).size(), 70000);
    // The start of the cut cell survives, at least its first 1000 characters.
    EXPECT_TRUE(l.celula(longa, 1).startsWith(QString(1000, u'y')));
}

// A click on the box ticks and raises ItemCheck and MouseDown but not ItemClick; a click on the
// text raises ItemClick without ticking.
TEST(ListView, CliqueNaCaixaMarcaSemClicarNaLinhaEClicarNoTextoNaoMarca)
{
    ListViewTeste l;
    l.adicionarColuna(QStringLiteral("Nome"), 3000);
    l.adicionarColuna(QStringLiteral("Código"), 3000);
    l.adicionar({QStringLiteral("ANA"), QStringLiteral("1")});
    l.adicionar({QStringLiteral("BIA"), QStringLiteral("2")});
    // Large enough that both rows and their boxes are on screen.
    l.resize(500, 300);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));

    QSignalSpy marcou(&l, &ListView::ItemCheck);
    QSignalSpy clicou(&l, &ListView::ItemClick);
    QSignalSpy apertou(&l, &ListView::MouseDown);

    // The click uses viewport coordinates, as visualRect and the style rectangle do.
    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.centroDaCaixa(1));
    ASSERT_EQ(marcou.count(), 1);
    // The first signal argument is the ticked row.
    EXPECT_EQ(marcou.at(0).at(0).toInt(), 1);
    EXPECT_TRUE(l.marcado(1));
    EXPECT_EQ(clicou.count(), 0) << "a caixa não é o clique da linha";
    EXPECT_EQ(apertou.count(), 1);

    QTest::mouseClick(l.viewport(), Qt::LeftButton, {}, l.centroDoTexto(0));
    EXPECT_EQ(marcou.count(), 1);
    ASSERT_EQ(clicou.count(), 1);
    EXPECT_EQ(clicou.at(0).at(0).toInt(), 0);
    EXPECT_FALSE(l.marcado(0));

    // Ticking from code raises nothing.
    l.definirMarcado(0, true);
    EXPECT_EQ(marcou.count(), 1);
    // One tick from the click on row 1, one from code on row 0.
    EXPECT_EQ(l.quantidadeMarcada(), 2);

    // The right button is a mouse-down, with its button.
    QTest::mouseClick(l.viewport(), Qt::RightButton, {}, l.centroDoTexto(0));
    // One mouse-down per click so far: the box, the text and the right button.
    ASSERT_EQ(apertou.count(), 3);
    // The first argument of MouseDown carries the button pressed.
    EXPECT_EQ(apertou.at(2).at(0).value<Qt::MouseButton>(), Qt::RightButton);
    EXPECT_EQ(l.linhaEm(l.centroDoTexto(1)), 1);
    // The two rows fill only the top of the 300-pixel viewport, so a point near its bottom falls
    // on no row.
    EXPECT_EQ(l.linhaEm(QPoint(5, 290)), -1) << "abaixo da última linha";
}

// selecionar highlights a row without moving the scroll bar or ticking the row; limparSelecao also
// drops the current index.
TEST(ListView, SelecionarDestacaSemMarcarNemRolar)
{
    ListView l;
    l.adicionarColuna(QStringLiteral("N"), 2000);
    {
        // Inside this scope the 500 rows are held back from the view and announced when the Carga
        // ends.
        ListView::Carga carga(l);
        for (int i = 0; i < 500; ++i)
            l.adicionar(QString::number(i));
    }
    l.resize(300, 150);
    l.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&l));
    ASSERT_EQ(l.verticalScrollBar()->value(), 0);

    // Row 499 lies far below the 150-pixel viewport, so a scroll would show in the bar's value.
    l.selecionar(499);
    EXPECT_EQ(l.linhaSelecionada(), 499);
    EXPECT_EQ(l.verticalScrollBar()->value(), 0) << "não rola até a linha";
    EXPECT_FALSE(l.marcado(499));

    l.limparSelecao();
    EXPECT_EQ(l.linhaSelecionada(), -1);
    EXPECT_FALSE(l.currentIndex().isValid()) << "sem linha corrente";
}

// While a Carga lives no row is announced; when it ends the view gets exactly one model reset, and
// later rows are inserted one at a time again.
TEST(ListView, CargaAvisaAVisaoUmaVezSo)
{
    ListView l;
    l.adicionarColuna(QStringLiteral("N"), 2000);
    QSignalSpy inseridas(l.modelo(), &QAbstractItemModel::rowsInserted);
    QSignalSpy reinicios(l.modelo(), &QAbstractItemModel::modelReset);
    {
        ListView::Carga carga(l);
        // Room for the 1000 rows is asked for before the loop.
        l.reservar(1000);
        for (int i = 0; i < 1000; ++i) {
            const int r = l.adicionar(QString::number(i));
            l.definirTag(r, i);
        }
        // Nothing reaches the view before the Carga ends.
        EXPECT_EQ(reinicios.count(), 0);
    }
    EXPECT_EQ(inseridas.count(), 0);
    // The whole load arrives as one reset rather than 1000 insertions.
    EXPECT_EQ(reinicios.count(), 1);
    EXPECT_EQ(l.model()->rowCount(), 1000);
    // Tags set during the load stay with their rows.
    EXPECT_EQ(l.tag(999).toInt(), 999);

    // Outside a Carga each row is announced.
    l.adicionar(QStringLiteral("x"));
    EXPECT_EQ(inseridas.count(), 1);
}

// compararTextoLista first compares letters without case or accent, then prefers the unaccented
// form, and only then lower case.
TEST(ListView, ComparacaoDeTextoSemCasoNemAcentoPrimeiro)
{
    struct Caso {
        const char16_t *a;
        const char16_t *b;
        int sinal; // -1: a before b
    };
    const Caso casos[] = {
        {u"abc", u"ABD", -1},   // case does not decide before the letters
        {u"ação", u"acaz", -1}, // ç and ã compare as c and a
        {u"Élio", u"Emilia", -1},
        {u"ze", u"Zé", -1}, // a tie on the letters: the plain one first
        {u"ZE", u"ze", 1},  // then case: lower case first
        {u"20240101", u"20231231", 1},
        {u"", u"A", -1},
        {u"A B", u"AB", -1}, // a blank sorts before letters
        {u"igual", u"igual", 0},
    };
    // Each pair is checked both ways, so a result that is not antisymmetric also fails.
    for (const Caso &c : casos) {
        const QString a = QString::fromUtf16(c.a);
        const QString b = QString::fromUtf16(c.b);
        // Names the pair in any failure message.
        SCOPED_TRACE(a.toStdString() + " x " + b.toStdString());
        const int r = fx::compararTextoLista(a, b);
        // Only the sign is compared, since the magnitude of the result is free.
        EXPECT_EQ((r > 0) - (r < 0), c.sinal);
        const int inverso = fx::compararTextoLista(b, a);
        EXPECT_EQ((inverso > 0) - (inverso < 0), -c.sinal);
    }
}

// Sorting moves the tick, the tag and the selection along with their rows.
TEST(ListView, OrdenacaoLevaMarcasTagsESelecaoComAsLinhas)
{
    ListView l;
    l.adicionarColuna(QStringLiteral("Nome"), 2000);
    l.adicionarColuna(QStringLiteral("Código"), 2000);
    for (const char *nome : {"carla", "Bruno", "ana", "Álvaro"}) {
        // The second column is the upper-case copy of the name.
        const int r = l.adicionar({QString::fromUtf8(nome), QString::fromUtf8(nome).toUpper()});
        l.definirTag(r, QString::fromUtf8(nome));
    }
    l.definirMarcado(0, true); // carla
    l.selecionar(1);           // Bruno

    // Ascending on column 0: "Álvaro" ranks as "alvaro", before "ana", and case does not put
    // "Bruno" ahead of "ana".
    l.definirOrdenacao(true, 0, OrdemLista::Crescente);
    EXPECT_EQ(colunaDe(l, 0),
              (QStringList{QStringLiteral("Álvaro"), QStringLiteral("ana"), QStringLiteral("Bruno"), QStringLiteral("carla")}));
    // carla's tick moved with her from row 0 to row 3.
    EXPECT_TRUE(l.marcado(3));
    EXPECT_EQ(l.tag(3).toString(), QStringLiteral("carla"));
    EXPECT_EQ(l.linhaSelecionada(), 2) << "a seleção acompanha Bruno";

    // Changing only the direction sorts the rows again.
    l.definirOrdem(OrdemLista::Decrescente);
    EXPECT_EQ(colunaDe(l, 0).first(), QStringLiteral("carla"));

    // Switching off keeps the rows where they are; a row added while on
    // lands in its place.
    l.definirOrdenacao(true, 0, OrdemLista::Crescente);
    // With sorting on, "beto" goes between "ana" and "Bruno", so adicionar returns index 2.
    EXPECT_EQ(l.adicionar({QStringLiteral("beto"), QString()}), 2);
    // Switching off leaves the five rows where they are.
    l.definirOrdenado(false);
    // With sorting off, a new row is appended: five rows already, so it lands at index 5.
    EXPECT_EQ(l.adicionar({QStringLiteral("aaa"), QString()}), 5);
    EXPECT_EQ(l.texto(5), QStringLiteral("aaa"));
}

TEST(ListView, CargaComOrdenacaoLigadaOrdenaNoFim)
{
    ListView l;
    l.adicionarColuna(QStringLiteral("N"), 2000);
    // Sorting is switched on before the load begins.
    l.definirOrdenacao(true, 0, OrdemLista::Decrescente);
    {
        ListView::Carga carga(l);
        for (const char *s : {"b", "c", "a"})
            l.adicionar(QString::fromLatin1(s));
        // The first row added is still first while the Carga lives.
        EXPECT_EQ(l.texto(0), QStringLiteral("b")) << "durante a carga nada se move";
    }
    // When the Carga ends the rows are sorted once, descending.
    EXPECT_EQ(colunaDe(l, 0), (QStringList{QStringLiteral("c"), QStringLiteral("b"), QStringLiteral("a")}));
}

} // namespace
