/*
 * Keeps the rows of a list window in a flat table model and shows them in a tree view with no
 * branches, with a check box in the first column of each row. Each row packs all its cells into
 * one QString with a header of 16-bit offsets, and a row's tag is allocated only when one is set.
 * ListView wraps the model: it checks row indexes by throwing Erro, sets column widths in twips,
 * keeps an optional sort on one column, and turns mouse and header events into its ColumnClick,
 * ItemCheck, ItemClick, MouseDown and DblClick signals. A load wrapped in a Carga object reaches
 * the view as a single model reset and is sorted once at its end.
 */
#include "shell/listview.h"

#include "core/erro.h"
#include "shell/twips.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QMouseEvent>
#include <QVarLengthArray>

#include <algorithm>
#include <numeric>

namespace fx {
namespace {

// The error of a row index outside the list.
constexpr int ErroIndiceForaDosLimites = 35600;

// What the first comparison looks at: the letters without accents and
// without case. Most texts are plain ASCII and skip the normalisation.
QString chavePrimaria(QStringView texto)
{
    bool ascii = true;
    for (QChar c : texto) {
        if (c.unicode() >= 0x80) {
            ascii = false;
            break;
        }
    }
    if (ascii)
        return texto.toString().toCaseFolded();
    // Form D splits an accented letter into its base letter and a combining mark, for example "é"
    // into "e" plus U+0301. Dropping the non-spacing marks leaves "e", so "José" and "JOSE" get
    // the same key.
    const QString decomposto = texto.toString().normalized(QString::NormalizationForm_D);
    QString r;
    r.reserve(decomposto.size());
    for (QChar c : decomposto) {
        if (c.category() != QChar::Mark_NonSpacing)
            r += c;
    }
    return r.toCaseFolded();
}

// Texts equal but for accents and case: the unaccented first, then the
// lower-case first, as dictionaries have them.
int desempate(QStringView a, QStringView b)
{
    if (const int c = a.compare(b, Qt::CaseInsensitive); c != 0)
        return c;
    // The arguments are reversed on purpose: "a" (U+0061) is greater than "A" (U+0041), so
    // comparing b to a puts "a" first.
    return b.compare(a, Qt::CaseSensitive);
}

// The most characters a row holds (its ends are 16-bit).
constexpr qsizetype MaximoLinha = 0xFFFF;

} // namespace

int compararTextoLista(const QString &a, const QString &b)
{
    // The tie-break runs only when the keys match, so two different texts never compare equal.
    if (const int c = QString::compare(chavePrimaria(a), chavePrimaria(b)); c != 0)
        return c;
    return desempate(a, b);
}

// --- ModeloListView ------------------------------------------------------------

QStringView ModeloListView::Linha::celula(int coluna) const
{
    const int n = colunas();
    // A column past the row's own count gives an empty view, because rows may hold fewer cells
    // than the list has columns.
    if (coluna < 0 || coluna >= n)
        return {};
    const QChar *d = texto.constData();
    // The layout comes from montar: char 0 holds the cell count, and the tick in bit 15. Chars
    // 1..n hold each cell's end offset, and the cells' text follows back to back. A cell starts
    // where the previous one ends. For example, cells "ab" and "c" give [2, 2, 3, 'a', 'b', 'c'],
    // so column 1 spans 2..3 and reads "c".
    const qsizetype inicio = coluna == 0 ? 0 : d[coluna].unicode();
    const qsizetype fim = d[coluna + 1].unicode();
    return QStringView(d + 1 + n + inicio, fim - inicio);
}

void ModeloListView::Linha::marcar(bool marcado)
{
    QChar &cabeca = texto.data()[0];
    // Bit 15 of the head is the tick, and the low 15 bits keep the cell count untouched.
    cabeca = QChar(char16_t((cabeca.unicode() & 0x7FFF) | (marcado ? 0x8000 : 0)));
}

QString ModeloListView::Linha::montar(const QStringView *celulas, qsizetype n)
{
    // The count is capped at 0x7FFF so it never reaches bit 15, where the tick lives.
    n = std::min<qsizetype>(n, 0x7FFF);
    qsizetype tamanho = 0;
    for (qsizetype i = 0; i < n; ++i)
        tamanho += celulas[i].size();
    const qsizetype cabeca = 1 + n;
    // The total text is capped so every end offset fits in a 16-bit char. The cell that crosses
    // the cap is cut short, and the cells after it come out empty.
    tamanho = std::min(tamanho, MaximoLinha - cabeca);
    QString r(cabeca + tamanho, Qt::Uninitialized);
    QChar *d = r.data();
    // montar always returns an unticked row; a caller that rebuilds a row must put the tick back.
    d[0] = QChar(char16_t(n));
    qsizetype fim = 0;
    for (qsizetype i = 0; i < n; ++i) {
        const qsizetype k = std::min(celulas[i].size(), tamanho - fim);
        std::copy_n(celulas[i].data(), k, d + cabeca + fim);
        fim += k;
        d[1 + i] = QChar(char16_t(fim));
    }
    return r;
}

ModeloListView::ModeloListView(QObject *parent)
    : QAbstractTableModel(parent)
{ }

// The model is flat, so any valid parent has no children.
int ModeloListView::rowCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_linhas.size()); }

int ModeloListView::columnCount(const QModelIndex &pai) const { return pai.isValid() ? 0 : int(m_titulos.size()); }

QVariant ModeloListView::data(const QModelIndex &indice, int papel) const
{
    if (!indice.isValid() || indice.row() >= int(m_linhas.size()))
        return {};
    const Linha &l = m_linhas[std::size_t(indice.row())];
    switch (papel) {
    case Qt::DisplayRole:
        return l.celula(indice.column()).toString();
    case Qt::CheckStateRole:
        if (indice.column() == 0)
            return l.marcado() ? Qt::Checked : Qt::Unchecked;
        return {};
    default:
        return {};
    }
}

bool ModeloListView::setData(const QModelIndex &indice, const QVariant &valor, int papel)
{
    if (papel != Qt::CheckStateRole || !indice.isValid() || indice.column() != 0 || indice.row() >= int(m_linhas.size()))
        return false;
    // Any value other than Qt::Checked unticks the row, Qt::PartiallyChecked included.
    const bool marcado = valor.toInt() == Qt::Checked;
    Linha &l = m_linhas[std::size_t(indice.row())];
    // Asking for the state the row already has returns true with no signal, so ItemCheck fires
    // only on a real change.
    if (l.marcado() == marcado)
        return true;
    l.marcar(marcado);
    emit dataChanged(indice, indice, {Qt::CheckStateRole});
    // Only ticks made through the view emit marcacaoAlterada; definirMarcado changes the tick
    // without it.
    emit marcacaoAlterada(indice.row());
    return true;
}

QVariant ModeloListView::headerData(int secao, Qt::Orientation orientacao, int papel) const
{
    if (orientacao == Qt::Horizontal && papel == Qt::DisplayRole)
        return m_titulos.value(secao);
    return {};
}

Qt::ItemFlags ModeloListView::flags(const QModelIndex &indice) const
{
    if (!indice.isValid())
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemNeverHasChildren;
    // Only column 0 is checkable, which matches data and setData.
    if (indice.column() == 0)
        f |= Qt::ItemIsUserCheckable;
    return f;
}

int ModeloListView::adicionarColuna(const QString &titulo)
{
    const int coluna = int(m_titulos.size());
    beginInsertColumns(QModelIndex(), coluna, coluna);
    m_titulos << titulo;
    endInsertColumns();
    return coluna;
}

void ModeloListView::iniciarCarga()
{
    // The counter lets loads nest: only the outermost start opens the reset, and only the
    // outermost end closes it.
    if (m_carga++ == 0)
        beginResetModel();
}

void ModeloListView::concluirCarga()
{
    // A call with no load open is ignored, and an inner end leaves the reset open.
    if (m_carga > 0 && --m_carga == 0) {
        // A long load leaves the vector up to twice the rows' size.
        m_linhas.shrink_to_fit();
        endResetModel();
    }
}

void ModeloListView::limpar()
{
    // Inside a load the open reset already covers the change, so no per-change notification is
    // sent.
    if (emCarga()) {
        m_linhas.clear();
        return;
    }
    beginResetModel();
    m_linhas.clear();
    endResetModel();
}

int ModeloListView::adicionar(const QStringList &celulas)
{
    QVarLengthArray<QStringView, 16> vistas;
    for (const QString &c : celulas)
        vistas.append(c);
    return adicionar(vistas.constData(), vistas.size());
}

int ModeloListView::adicionar(const QStringView *celulas, qsizetype n)
{
    // A new row always goes at the end; ListView moves it afterwards if the list is sorted.
    const int linha = int(m_linhas.size());
    if (emCarga()) {
        m_linhas.push_back(Linha{Linha::montar(celulas, n), {}});
        return linha;
    }
    beginInsertRows(QModelIndex(), linha, linha);
    m_linhas.push_back(Linha{Linha::montar(celulas, n), {}});
    endInsertRows();
    return linha;
}

void ModeloListView::remover(int linha)
{
    if (emCarga()) {
        // No bounds check is made here; ListView::remover checks the row first.
        m_linhas.erase(m_linhas.begin() + linha);
        return;
    }
    beginRemoveRows(QModelIndex(), linha, linha);
    m_linhas.erase(m_linhas.begin() + linha);
    endRemoveRows();
}

void ModeloListView::definirCelula(int linha, int coluna, const QString &texto)
{
    Linha &l = m_linhas[std::size_t(linha)];
    QVarLengthArray<QStringView, 16> vistas;
    // A column past the row's count widens the row with empty cells in between. For example, a
    // 2-cell row set at column 4 gets cells 2 and 3 empty.
    for (int i = 0, n = std::max(l.colunas(), coluna + 1); i < n; ++i)
        vistas.append(i == coluna ? QStringView(texto) : l.celula(i));
    // The tick is saved here because montar rebuilds the row unticked.
    const bool marcado = l.marcado();
    l.texto = Linha::montar(vistas.constData(), vistas.size());
    l.marcar(marcado);
    if (!emCarga())
        emit dataChanged(index(linha, coluna), index(linha, coluna), {Qt::DisplayRole});
}

void ModeloListView::definirMarcado(int linha, bool marcado)
{
    Linha &l = m_linhas[std::size_t(linha)];
    if (l.marcado() == marcado)
        return;
    l.marcar(marcado);
    if (!emCarga())
        emit dataChanged(index(linha, 0), index(linha, 0), {Qt::CheckStateRole});
}

void ModeloListView::ordenar(int coluna, OrdemLista ordem)
{
    const std::size_t n = m_linhas.size();
    if (n < 2)
        return;
    // The primary keys are computed once per row instead of once per comparison.
    std::vector<QString> chaves(n);
    for (std::size_t i = 0; i < n; ++i)
        chaves[i] = chavePrimaria(m_linhas[i].celula(coluna));
    std::vector<int> ordemNova(n);
    std::iota(ordemNova.begin(), ordemNova.end(), 0);
    auto compara = [&](int a, int b) {
        int c = QString::compare(chaves[std::size_t(a)], chaves[std::size_t(b)]);
        if (c == 0)
            c = desempate(m_linhas[std::size_t(a)].celula(coluna), m_linhas[std::size_t(b)].celula(coluna));
        // Descending order inverts the test rather than the result. With stable_sort, equal rows
        // therefore keep their present order in both directions.
        return ordem == OrdemLista::Crescente ? c < 0 : c > 0;
    };
    std::stable_sort(ordemNova.begin(), ordemNova.end(), compara);
    // If the rows are already in order, nothing moves and no layout signal is sent.
    bool identidade = true;
    for (std::size_t i = 0; i < n && identidade; ++i)
        identidade = ordemNova[i] == int(i);
    if (identidade)
        return;

    const bool avisar = !emCarga();
    if (avisar)
        emit layoutAboutToBeChanged({}, QAbstractItemModel::VerticalSortHint);
    std::vector<Linha> reordenadas;
    reordenadas.reserve(n);
    for (int antiga : ordemNova)
        reordenadas.push_back(std::move(m_linhas[std::size_t(antiga)]));
    m_linhas.swap(reordenadas);
    if (avisar) {
        // posicaoNova inverts the permutation. With ordemNova = [2, 0, 1], old row 2 goes to row
        // 0, old row 0 to row 1 and old row 1 to row 2. So a persistent index at old row 0, such
        // as the selection, the current row or the row tracked by ListView::adicionar, moves to
        // row 1.
        std::vector<int> posicaoNova(n);
        for (std::size_t i = 0; i < n; ++i)
            posicaoNova[std::size_t(ordemNova[i])] = int(i);
        const QModelIndexList antigos = persistentIndexList();
        QModelIndexList novos;
        novos.reserve(antigos.size());
        for (const QModelIndex &i : antigos)
            novos << index(posicaoNova[std::size_t(i.row())], i.column());
        changePersistentIndexList(antigos, novos);
        emit layoutChanged({}, QAbstractItemModel::VerticalSortHint);
    }
}

// --- ListView --------------------------------------------------------------------

ListView::ListView(QWidget *parent)
    : QTreeView(parent)
    , m_modelo(new ModeloListView(this))
{
    setModel(m_modelo);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setUniformRowHeights(true);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setAllColumnsShowFocus(true);
    // The view never sorts: the model sorts with its own comparison, and a header click only emits
    // ColumnClick for the window to handle.
    setSortingEnabled(false);
    setTextElideMode(Qt::ElideRight);
    header()->setSectionsClickable(true);
    header()->setSectionsMovable(false);
    header()->setStretchLastSection(false);
    header()->setSectionResizeMode(QHeaderView::Interactive);
    header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    connect(header(), &QHeaderView::sectionClicked, this, [this](int coluna) { emit ColumnClick(coluna); });
    connect(m_modelo, &ModeloListView::marcacaoAlterada, this, [this](int linha) {
        // This flag tells mouseReleaseEvent that the current click ticked a box, so it must not
        // count as a row click.
        m_marcouNoClique = true;
        emit ItemCheck(linha);
    });
}

void ListView::exigirLinha(int linha) const
{
    if (linha < 0 || linha >= quantidade())
        throw Erro(ErroIndiceForaDosLimites, QStringLiteral("Índice fora dos limites."));
}

int ListView::adicionarColuna(const QString &titulo, int larguraTwips)
{
    const int coluna = m_modelo->adicionarColuna(titulo);
    definirLarguraColuna(coluna, larguraTwips);
    return coluna;
}

int ListView::colunas() const { return int(m_modelo->titulos().size()); }

QString ListView::tituloColuna(int coluna) const { return m_modelo->titulos().value(coluna); }

int ListView::indiceColuna(const QString &titulo) const { return int(m_modelo->titulos().indexOf(titulo)); }

void ListView::definirLarguraColuna(int coluna, int larguraTwips)
{
    // A width of zero or less hides the column, and larguraColuna then reports 0, so the value
    // round-trips.
    if (larguraTwips <= 0) {
        setColumnHidden(coluna, true);
        return;
    }
    setColumnHidden(coluna, false);
    setColumnWidth(coluna, twips::paraPixels(larguraTwips));
}

int ListView::larguraColuna(int coluna) const
{
    if (isColumnHidden(coluna))
        return 0;
    return int(twips::dePixels(columnWidth(coluna)));
}

void ListView::limpar() { m_modelo->limpar(); }

int ListView::adicionar(const QString &texto) { return adicionar(QStringList{texto}); }

int ListView::adicionar(const QStringList &celulas)
{
    QVarLengthArray<QStringView, 16> vistas;
    for (const QString &c : celulas)
        vistas.append(c);
    return adicionar(vistas.constData(), vistas.size());
}

int ListView::adicionarCelulas(std::initializer_list<QStringView> celulas)
{
    return adicionar(celulas.begin(), qsizetype(celulas.size()));
}

int ListView::adicionar(const QStringView *celulas, qsizetype n)
{
    const int linha = m_modelo->adicionar(celulas, n);
    // During a load the Carga destructor does the sorting, so the index returned then is the row's
    // place before that sort.
    if (!m_ordenado || m_modelo->emCarga())
        return linha;
    // The persistent index follows the new row through the sort and gives its final place.
    const QPersistentModelIndex nova(m_modelo->index(linha, 0));
    reordenarSePreciso();
    return nova.row();
}

void ListView::remover(int linha)
{
    exigirLinha(linha);
    m_modelo->remover(linha);
}

QString ListView::celula(int linha, int coluna) const
{
    exigirLinha(linha);
    return m_modelo->linhas()[std::size_t(linha)].celula(coluna).toString();
}

void ListView::definirCelula(int linha, int coluna, const QString &texto)
{
    exigirLinha(linha);
    m_modelo->definirCelula(linha, coluna, texto);
    // Only an edit of the sort key column can change the order.
    if (coluna == m_chave)
        reordenarSePreciso();
}

bool ListView::marcado(int linha) const
{
    exigirLinha(linha);
    return m_modelo->linhas()[std::size_t(linha)].marcado();
}

void ListView::definirMarcado(int linha, bool marcado)
{
    exigirLinha(linha);
    m_modelo->definirMarcado(linha, marcado);
}

int ListView::quantidadeMarcada() const
{
    const auto &linhas = m_modelo->linhas();
    // Every row is scanned on each call.
    return int(std::count_if(linhas.begin(), linhas.end(), [](const ModeloListView::Linha &l) { return l.marcado(); }));
}

QVariant ListView::tag(int linha) const
{
    exigirLinha(linha);
    const auto &t = m_modelo->linhas()[std::size_t(linha)].tag;
    // A row whose tag was never set holds no QVariant and returns an invalid one.
    return t ? *t : QVariant();
}

void ListView::definirTag(int linha, const QVariant &tag)
{
    exigirLinha(linha);
    m_modelo->linhas()[std::size_t(linha)].tag = std::make_unique<QVariant>(tag);
}

ListView::Carga::Carga(ListView &lista)
    : m_lista(lista)
{
    m_lista.m_modelo->iniciarCarga();
}

ListView::Carga::~Carga()
{
    ModeloListView &m = *m_lista.m_modelo;
    // The rows loaded while sorting is on take their places before the view
    // sees them.
    if (m.emCarga() && m_lista.m_ordenado)
        m.ordenar(m_lista.m_chave, m_lista.m_ordem);
    m.concluirCarga();
}

// A negative count reserves nothing.
void ListView::reservar(int linhas) { m_modelo->linhas().reserve(std::size_t(std::max(0, linhas))); }

int ListView::linhaSelecionada() const
{
    const QModelIndexList linhas = selectionModel()->selectedRows();
    // With single selection there is at most one row; -1 means none is selected.
    return linhas.isEmpty() ? -1 : linhas.first().row();
}

void ListView::selecionar(int linha)
{
    exigirLinha(linha);
    const bool rolava = hasAutoScroll();
    // With auto-scroll on, changing the current index would scroll to the row. It is off for this
    // call, so the row is highlighted where it stands.
    setAutoScroll(false);
    selectionModel()->setCurrentIndex(m_modelo->index(linha, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    setAutoScroll(rolava);
}

void ListView::limparSelecao() { selectionModel()->clear(); }

void ListView::definirOrdenado(bool ordenado)
{
    // Each setter sorts again at once when sorting is on; definirOrdenacao sets all three values
    // before a single sort.
    m_ordenado = ordenado;
    reordenarSePreciso();
}

void ListView::definirChaveOrdenacao(int coluna)
{
    m_chave = coluna;
    reordenarSePreciso();
}

void ListView::definirOrdem(OrdemLista ordem)
{
    m_ordem = ordem;
    reordenarSePreciso();
}

void ListView::definirOrdenacao(bool ordenado, int coluna, OrdemLista ordem)
{
    m_ordenado = ordenado;
    m_chave = coluna;
    m_ordem = ordem;
    reordenarSePreciso();
}

void ListView::reordenarSePreciso()
{
    // During a load the sort waits for the Carga's end.
    if (m_ordenado && !m_modelo->emCarga())
        m_modelo->ordenar(m_chave, m_ordem);
}

int ListView::linhaEm(const QPoint &posicao) const
{
    const QModelIndex i = indexAt(posicao);
    return i.isValid() ? i.row() : -1;
}

void ListView::mousePressEvent(QMouseEvent *evento)
{
    // The pressed index is taken before the base handler runs. MouseDown is emitted after it, so
    // listeners see the selection the press made.
    m_pressionado = indexAt(evento->position().toPoint());
    QTreeView::mousePressEvent(evento);
    emit MouseDown(evento->button(), evento->modifiers(), evento->position().toPoint());
}

void ListView::mouseReleaseEvent(QMouseEvent *evento)
{
    const QModelIndex solto = indexAt(evento->position().toPoint());
    // The flag is cleared before the base handler, which ticks a clicked box on release and
    // thereby sets the flag again through marcacaoAlterada.
    m_marcouNoClique = false;
    QTreeView::mouseReleaseEvent(evento);
    // A click on the box ticks the row; only a click elsewhere on the row is
    // the row's click.
    if (evento->button() == Qt::LeftButton && solto.isValid() && m_pressionado.isValid() && solto.row() == m_pressionado.row()
        && !m_marcouNoClique)
        emit ItemClick(solto.row());
    // The flag is cleared again so it stays clear between clicks.
    m_marcouNoClique = false;
}

void ListView::mouseDoubleClickEvent(QMouseEvent *evento)
{
    QTreeView::mouseDoubleClickEvent(evento);
    // A double click with any other button only gets the base handling.
    if (evento->button() == Qt::LeftButton)
        emit DblClick();
}

} // namespace fx
