#pragma once

// The list view in report view that every list screen uses: rows of text and
// sub-items, a check box on every row, the selected row, a tag per row,
// columns of width 0 that carry data without showing it, and sorting by a
// column's text with one direction for the whole list.
//
// Rows are addressed by their position in the list as shown (0 = first);
// column 0 is the row's text and columns 1, 2, ... its sub-items, so a
// column index is also a sort key.
//
// Filling many rows: open a ListView::Carga around the loop. The view is
// told once at the end, so 100 000 rows load without one signal per row:
//
//   lvw->limpar();
//   {
//       fx::ListView::Carga carga(*lvw);
//       while (!rs.fim()) { lvw->adicionar({nome, codigo, ...}); rs.proximo(); }
//   }
//
// Events, as the screens handle them:
//   ItemCheck(linha)   the user ticked or cleared a row's box (never when
//                      code sets it);
//   ItemClick(linha)   a left click on a row outside its box;
//   ColumnClick(col)   a click on a column header;
//   MouseDown(...)     any mouse button pressed over the rows;
//   DblClick()         a double click over the rows.

#include <QAbstractTableModel>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QTreeView>
#include <QVariant>

#include <initializer_list>
#include <memory>
#include <vector>

namespace fx {

enum class OrdemLista { Crescente, Decrescente };

// Text comparison of the sort: letters compare without regard to case or
// accents first ("ação" next to "acao"), then on a tie the unaccented text
// first and the lower case first ("ze", "zé", "ZE"), so the order is total
// and repeatable.
// Negative, zero or positive like QString::compare.
int compararTextoLista(const QString &a, const QString &b);

class ModeloListView : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit ModeloListView(QObject *parent = nullptr);

    // A row keeps its cells and its tick in one text: the count n of cells
    // (its top bit the tick), the n ends of the cells, then the cells one
    // after another. One allocation per row, so a list of a million rows
    // costs little beyond its text. A row holds at most 65 535 characters; a
    // longer one is cut.
    struct Linha {
        QString texto;
        std::unique_ptr<QVariant> tag; // most lists set none

        int colunas() const { return texto.at(0).unicode() & 0x7FFF; }
        bool marcado() const { return (texto.at(0).unicode() & 0x8000) != 0; }
        void marcar(bool marcado);
        // Cell n ([0] the row's text, [n] sub-item n); empty past the last.
        QStringView celula(int coluna) const;
        static QString montar(const QStringView *celulas, qsizetype n);
    };

    int rowCount(const QModelIndex &pai = QModelIndex()) const override;
    int columnCount(const QModelIndex &pai = QModelIndex()) const override;
    QVariant data(const QModelIndex &indice, int papel = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &indice, const QVariant &valor, int papel = Qt::EditRole) override;
    QVariant headerData(int secao, Qt::Orientation orientacao, int papel = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &indice) const override;

    // --- used by ListView ---------------------------------------------------
    int adicionarColuna(const QString &titulo);
    const QStringList &titulos() const { return m_titulos; }
    std::vector<Linha> &linhas() { return m_linhas; }
    const std::vector<Linha> &linhas() const { return m_linhas; }
    void iniciarCarga();
    void concluirCarga();
    bool emCarga() const { return m_carga > 0; }
    void limpar();
    int adicionar(const QStringList &celulas);
    int adicionar(const QStringView *celulas, qsizetype n);
    void remover(int linha);
    void definirCelula(int linha, int coluna, const QString &texto);
    void definirMarcado(int linha, bool marcado);
    // Reorders the rows by the column's text; selection and other persistent
    // indexes follow their rows.
    void ordenar(int coluna, OrdemLista ordem);

signals:
    // The view changed a row's box (the user's click or key).
    void marcacaoAlterada(int linha);

private:
    QStringList m_titulos;
    std::vector<Linha> m_linhas;
    int m_carga = 0;
};

class ListView : public QTreeView {
    Q_OBJECT
public:
    explicit ListView(QWidget *parent = nullptr);

    ModeloListView *modelo() const { return m_modelo; }

    // --- columns ------------------------------------------------------------
    // Adds a column with its header text and width in twips; a width of 0
    // hides it for good (it keeps its data). The index of the new column.
    int adicionarColuna(const QString &titulo, int larguraTwips);
    int colunas() const;
    QString tituloColuna(int coluna) const;
    // The first column whose header is exactly this text; -1 when none.
    int indiceColuna(const QString &titulo) const;
    void definirLarguraColuna(int coluna, int larguraTwips);
    int larguraColuna(int coluna) const; // twips; 0 for a hidden column
    bool colunaOculta(int coluna) const { return isColumnHidden(coluna); }

    // --- rows ---------------------------------------------------------------
    int quantidade() const { return int(m_modelo->linhas().size()); }
    void limpar();
    // Appends a row (the text, then sub-items 1, 2, ...); its index. While
    // sorting is on (and no Carga is open) the rows are sorted again, so the
    // index is where the row landed.
    int adicionar(const QString &texto);
    int adicionar(const QStringList &celulas);
    // The same from views of the cells, for loops over many rows: the row's
    // text is built once, with no list in between.
    int adicionarCelulas(std::initializer_list<QStringView> celulas);
    void remover(int linha);

    QString texto(int linha) const { return celula(linha, 0); }
    void definirTexto(int linha, const QString &texto) { definirCelula(linha, 0, texto); }
    // Sub-item n (1 = the second column); an unset sub-item is empty.
    QString subItem(int linha, int n) const { return celula(linha, n); }
    void definirSubItem(int linha, int n, const QString &texto) { definirCelula(linha, n, texto); }
    QString celula(int linha, int coluna) const;
    void definirCelula(int linha, int coluna, const QString &texto);

    bool marcado(int linha) const;
    // Ticks or clears from code; ItemCheck is not raised.
    void definirMarcado(int linha, bool marcado);
    int quantidadeMarcada() const;

    QVariant tag(int linha) const;
    void definirTag(int linha, const QVariant &tag);

    // Many rows at once: the view hears of them once, when the last Carga
    // ends; sorting (when on) is applied then too.
    class Carga {
    public:
        explicit Carga(ListView &lista);
        ~Carga();
        Carga(const Carga &) = delete;
        Carga &operator=(const Carga &) = delete;

    private:
        ListView &m_lista;
    };
    void reservar(int linhas);

    // --- the selected row -----------------------------------------------------
    // -1 when the list has no current row.
    int linhaSelecionada() const;
    // Highlights the row (makes it the current one) without ticking it and
    // without scrolling to it.
    void selecionar(int linha);
    // Leaves the list with no current row and nothing highlighted.
    void limparSelecao();

    // --- sorting ------------------------------------------------------------
    // While on, the rows are kept ordered by the key column's text in the
    // given direction; switching it off keeps the rows where they are.
    bool ordenado() const { return m_ordenado; }
    void definirOrdenado(bool ordenado);
    int chaveOrdenacao() const { return m_chave; }
    void definirChaveOrdenacao(int coluna);
    OrdemLista ordem() const { return m_ordem; }
    void definirOrdem(OrdemLista ordem);
    // All three at once, sorting at most once.
    void definirOrdenacao(bool ordenado, int coluna, OrdemLista ordem);

    // The row under a point of the rows' area (viewport coordinates); -1 when
    // none.
    int linhaEm(const QPoint &posicao) const;

signals:
    void ItemCheck(int linha);
    void ItemClick(int linha);
    void ColumnClick(int coluna);
    void MouseDown(Qt::MouseButton botao, Qt::KeyboardModifiers modificadores, const QPoint &posicao);
    void DblClick();

protected:
    void mousePressEvent(QMouseEvent *evento) override;
    void mouseReleaseEvent(QMouseEvent *evento) override;
    void mouseDoubleClickEvent(QMouseEvent *evento) override;

private:
    void reordenarSePreciso();
    void exigirLinha(int linha) const;
    int adicionar(const QStringView *celulas, qsizetype n);

    ModeloListView *m_modelo;
    bool m_ordenado = false;
    int m_chave = 0;
    OrdemLista m_ordem = OrdemLista::Crescente;
    QPersistentModelIndex m_pressionado;
    bool m_marcouNoClique = false;
};

} // namespace fx
