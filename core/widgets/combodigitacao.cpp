#include "core/widgets/combodigitacao.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/campos_colagem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QtDebug>

#include <algorithm>
#include <exception>

namespace fx {
namespace {

const char *const PropriedadeDigitavel = "fx_comboDigitavel";

template <typename Fn>
void ignorandoErros(const char *passo, Fn &&fn) noexcept
{
    try {
        fn();
    } catch (const std::exception &x) {
        qWarning("BprAutoCompletaCombo, %s: %s", passo, x.what());
    } catch (...) {
        qWarning("BprAutoCompletaCombo, %s: erro desconhecido", passo);
    }
}

} // namespace

void configurarComboDigitavel(QComboBox *combo)
{
    combo->setEditable(true);
    combo->setCompleter(nullptr);
    combo->setInsertPolicy(QComboBox::NoInsert);
    combo->setProperty(PropriedadeDigitavel, true);
}

bool ehComboDigitavel(const QWidget *controle)
{
    return qobject_cast<const QComboBox *>(controle) && controle->property(PropriedadeDigitavel).toBool();
}

void digitarNaCombo(QComboBox *combo, QStringView texto)
{
    if (!combo || !combo->lineEdit() || combo->lineEdit()->isReadOnly())
        return;
    const QPointer<QComboBox> guarda = combo;
    colagem::paraCadaTecla(texto, [&](int codigo) {
        // A choice runs the combo's handlers, which may close the screen.
        if (!guarda || !guarda->lineEdit() || codigo < 32)
            return;
        // The screen may run the type-ahead on the change itself; it must
        // not run twice (the second run would take the completed text for
        // a typed one).
        const unsigned antes = gComboDigitacao.execucoes;
        guarda->lineEdit()->insert(QString(teclas::caractereAnsi(codigo)));
        if (guarda && gComboDigitacao.execucoes == antes)
            BprAutoCompletaCombo(guarda);
    });
}

void BprAutoCompletaCombo(QComboBox *combo)
{
    // Choosing the item changes the edit text again; that change is ours
    // and must not complete anything.
    if (!combo || gComboDigitacao.emCurso)
        return;
    ++gComboDigitacao.execucoes;
    gComboDigitacao.emCurso = true;
    struct Fim {
        ~Fim() { gComboDigitacao.emCurso = false; }
    } fim;

    const QString texto = combo->currentText();
    const int n = static_cast<int>(texto.size());
    QWidget *tela = janelaDe(combo);
    const QString nome = (tela ? tela->objectName() : QString()) + combo->objectName();

    if (gComboDigitacao.controle != nome)
        gComboDigitacao.tamanho = 0;
    if (gComboDigitacao.tamanho >= 2 && n == 1) {
        gComboDigitacao.tamanho = 0; // typing over the whole text starts again
    } else if (n == 0 || n <= gComboDigitacao.tamanho) {
        gComboDigitacao.tamanho = n; // a deletion, or nothing added
        return;
    }
    gComboDigitacao.controle = nome;
    gComboDigitacao.tamanho = n;

    ignorandoErros("escolha do item", [&] {
        for (int i = 0; i < combo->count(); ++i) {
            const QString item = combo->itemText(i);
            if (item.size() >= n && QStringView(item).left(n).compare(texto, Qt::CaseInsensitive) == 0) {
                combo->setCurrentIndex(i);
                // Choosing the item already chosen leaves the typed text.
                if (combo->isEditable() && combo->currentText() != item)
                    combo->setEditText(item);
                break;
            }
        }
    });
    ignorandoErros("seleção do complemento", [&] {
        if (QLineEdit *linha = combo->lineEdit()) {
            const int tamanho = static_cast<int>(linha->text().size());
            const int inicio = std::min(n, tamanho);
            if (tamanho > inicio)
                linha->setSelection(inicio, tamanho - inicio);
            else
                linha->setCursorPosition(inicio);
        }
    });
    // The chosen index is not assigned to itself again: Qt would put the
    // item's text back over a typed text that matched nothing.
}

} // namespace fx
