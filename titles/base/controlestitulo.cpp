/*
 * Builds the title screens' single controls, each named through nomeado and given its length, mask
 * or look, and keeps a typing limit that a text already longer than the limit survives.
 * LimiteDigitacao, which limitarDigitacao installs as the box's validator, records the text's
 * length after every change and refuses only an edit that grows past both the limit and that
 * length. escreverTextoInteiro lifts the box's maximum for a single write and then hands the limit
 * over to that validator.
 */
#include "titles/base/controlestitulo.h"

#include "core/widgets/combodigitacao.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QValidator>

namespace fx::titles {
namespace {

// QLineEdit's own maximum would cut a longer text: the limit is kept here,
// with the length the box had before each change (the box already holds the
// new text while it is checked).
class LimiteDigitacao : public QValidator {
public:
    // The length starts from the text already in the box, and the textChanged connection updates
    // it after every accepted change, so validate always compares the edited text with the length
    // it had before the edit.
    explicit LimiteDigitacao(QLineEdit *caixa)
        : QValidator(caixa)
        , m_comprimento(caixa->text().size())
    {
        connect(caixa, &QLineEdit::textChanged, this, [this](const QString &t) { m_comprimento = t.size(); });
    }
    int limite = 0;

    State validate(QString &texto, int &) const override
    {
        // Worked: limit 10 and a 14-character text already in the box. Deleting down to 13 passes
        // (13 <= 14) and typing a 15th character is refused. Once the text is cut to 9, it can
        // grow back only to 10.
        if (texto.size() <= limite || texto.size() <= m_comprimento)
            return Acceptable;
        return Invalid;
    }

private:
    qsizetype m_comprimento;
};

} // namespace

QLabel *novoRotulo(const QString &texto, QWidget *pai, const char *nome) { return nomeado(new QLabel(texto, pai), nome); }

QLineEdit *novaCaixaTexto(QWidget *pai, const char *nome, int tamanho)
{
    auto *t = nomeado(new QLineEdit(pai), nome);
    t->setMaxLength(tamanho);
    return t;
}

fx::MaskField *novoCampoMascara(QWidget *pai, const char *nome, const QString &mascara)
{
    auto *m = nomeado(new fx::MaskField(pai), nome);
    if (!mascara.isEmpty())
        m->setMask(mascara);
    return m;
}

QComboBox *novaListaDigitavel(QWidget *pai, const char *nome)
{
    auto *c = nomeado(new QComboBox(pai), nome);
    configurarComboDigitavel(c);
    return c;
}

QComboBox *novaListaUF(QWidget *pai, const char *nome)
{
    auto *c = nomeado(new QComboBox(pai), nome);
    preencherListaUF(c);
    c->setCurrentIndex(-1);
    c->setEnabled(false);
    return c;
}

QPushButton *novoBotaoFigura(QWidget *pai, const char *nome, const QString &dica)
{
    auto *b = nomeado(new QPushButton(pai), nome);
    b->setToolTip(dica);
    b->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), pai->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

QGridLayout *novaGradeGrupo(QGroupBox *grupo)
{
    auto *l = new QGridLayout(grupo);
    l->setContentsMargins(6, 2, 6, 4);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(3);
    return l;
}

void limitarDigitacao(QLineEdit *caixa, int limite)
{
    // A box gets at most one LimiteDigitacao: a repeated call finds the validator already set and
    // changes only its limit.
    auto *limitador = dynamic_cast<LimiteDigitacao *>(const_cast<QValidator *>(caixa->validator()));
    if (!limitador) {
        limitador = new LimiteDigitacao(caixa);
        caixa->setValidator(limitador);
    }
    limitador->limite = limite;
    // The box's own maximum would cut a longer text.
    caixa->setMaxLength(qMax(limite, int(caixa->text().size())));
}

void escreverTextoInteiro(QLineEdit *caixa, const QString &texto)
{
    const int limite = caixa->maxLength();
    // QLineEdit would cut a text longer than its maximum, so the maximum is raised before setText.
    // Afterwards the old maximum becomes the validator's limit, which keeps the whole text but
    // stops typing from lengthening it.
    if (texto.size() > limite)
        caixa->setMaxLength(int(texto.size()));
    caixa->setText(texto);
    if (texto.size() > limite)
        limitarDigitacao(caixa, limite);
}

void desmarcar(QRadioButton *opcao)
{
    if (!opcao || !opcao->isChecked())
        return;
    // An auto-exclusive group does not let its checked button be unticked, so exclusivity is
    // switched off for this one setChecked(false) and then restored.
    opcao->setAutoExclusive(false);
    opcao->setChecked(false);
    opcao->setAutoExclusive(true);
}

QString numeroComZeros(const QString &texto, int casas)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok);
    // Worked with casas 5: "  42 " becomes "00042", "4a" comes back trimmed as "4a", and a blank
    // text becomes "".
    return ok ? QStringLiteral("%1").arg(v, casas, 10, QLatin1Char('0')) : texto.trimmed();
}

} // namespace fx::titles
