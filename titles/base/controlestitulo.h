#pragma once

// The single controls of the title screens as the family makes them, shared
// by TelaTitulo, its members and the parts it is composed of (the
// instruction area, the payer and drawer frames): each made under its name,
// with the family's lengths, masks and looks; the length limit that keeps a
// longer text already typed; an option group left with none chosen; and the
// zeros a stored number is shown with. telatitulo.h brings them to the
// members.

#include <QString>

class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QWidget;

namespace fx {
class MaskField;
}

namespace fx::titles {

QLabel *novoRotulo(const QString &texto, QWidget *pai, const char *nome);
// A text box of that maximum length.
QLineEdit *novaCaixaTexto(QWidget *pai, const char *nome, int tamanho);
// A masked field; an empty mask leaves it free.
fx::MaskField *novoCampoMascara(QWidget *pai, const char *nome, const QString &mascara);
// A list that takes typed text with type-ahead.
QComboBox *novaListaDigitavel(QWidget *pai, const char *nome);
// The UF list, nothing chosen, disabled.
QComboBox *novaListaUF(QWidget *pai, const char *nome);
// A small button with the look-up picture and its tool tip.
QPushButton *novoBotaoFigura(QWidget *pai, const char *nome, const QString &dica);
// A grid in a group, with the family's margins and spacing.
QGridLayout *novaGradeGrupo(QGroupBox *grupo);

// A length limit that keeps a longer text already typed (the seu número of
// a series, the drawer's name of a CNPJ): typing cannot lengthen a text past
// the limit, but a text already longer stays until the user shortens it.
void limitarDigitacao(QLineEdit *caixa, int limite);
// A text the screen writes into a box, kept whole even when it is longer
// than what the user may type there (the fine percentages with three
// decimals); typing still stops at the box's limit.
void escreverTextoInteiro(QLineEdit *caixa, const QString &texto);
// Leaves a group of options with none chosen: the option unticked (its
// toggled runs, as for any untick).
void desmarcar(QRadioButton *opcao);

// A number stored without its leading zeros, padded to `casas` digits; any
// other text trimmed ("" for a blank one).
QString numeroComZeros(const QString &texto, int casas);

} // namespace fx::titles
