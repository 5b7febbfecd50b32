#include "core/widgets/cliquecombo.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>

namespace fx {
namespace {

// Remembers the entry shown when the list drops down: a choice from the
// list that lands on it again changes no index, so nothing else says it
// was made.
class EscolhaNaLista : public QObject {
public:
    EscolhaNaLista(QComboBox *combo)
        : QObject(combo)
        , m_combo(combo)
    { }

    static constexpr int Nenhum = -2;
    int indiceAoAbrir = Nenhum;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() == QEvent::Show)
            indiceAoAbrir = m_combo->currentIndex();
        return false;
    }

private:
    QComboBox *m_combo;
};

} // namespace

void aoClicarCombo(QComboBox *combo, QObject *contexto, std::function<void(int)> clique)
{
    auto *escolha = new EscolhaNaLista(combo);
    // The list drops down in a window of its own that holds the view.
    combo->view()->window()->installEventFilter(escolha);
    QObject::connect(combo, &QComboBox::currentIndexChanged, contexto, clique);
    QObject::connect(combo, &QComboBox::activated, contexto, [escolha, clique](int indice) {
        const bool mesma = indice == escolha->indiceAoAbrir;
        escolha->indiceAoAbrir = EscolhaNaLista::Nenhum;
        if (mesma)
            clique(indice);
    });
}

} // namespace fx
