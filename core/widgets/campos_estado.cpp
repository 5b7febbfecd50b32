// Field states: the alert marking of an empty required field, selecting the
// text on entry, and the message boxes of a refused or doubtful value.

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"

#include <QAbstractScrollArea>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPalette>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace fx {

QColor corDeColorref(std::uint32_t colorref)
{
    return QColor(static_cast<int>(colorref & 0xFF), static_cast<int>((colorref >> 8) & 0xFF),
                  static_cast<int>((colorref >> 16) & 0xFF));
}

QColor corFundoJanela() { return QApplication::palette().color(QPalette::Active, QPalette::Base); }

namespace {

// The palette role a control's back is painted with: the edit area of a
// text box or list (Base), the face of a drop-down list without an edit
// field (Button), and for any other control that fills its own background,
// such as the sheet a message box lies on, its background role.
QPalette::ColorRole papelDoFundo(const QWidget *campo)
{
    if (qobject_cast<const QLineEdit *>(campo) || qobject_cast<const QAbstractScrollArea *>(campo)
        || qobject_cast<const QAbstractSpinBox *>(campo))
        return QPalette::Base;
    if (const auto *combo = qobject_cast<const QComboBox *>(campo))
        return combo->isEditable() ? QPalette::Base : QPalette::Button;
    if (campo->autoFillBackground())
        return campo->backgroundRole();
    return QPalette::Base;
}

} // namespace

void definirCorFundo(QWidget *campo, const QColor &cor)
{
    QPalette p = campo->palette();
    p.setColor(QPalette::Active, QPalette::Base, cor);
    p.setColor(QPalette::Inactive, QPalette::Base, cor);
    const QPalette::ColorRole papel = papelDoFundo(campo);
    if (papel != QPalette::Base) {
        p.setColor(QPalette::Active, papel, cor);
        p.setColor(QPalette::Inactive, papel, cor);
    }
    campo->setPalette(p);
}

QColor corFundo(const QWidget *campo) { return campo->palette().color(QPalette::Active, papelDoFundo(campo)); }

void pintarRotulo(QLabel *rotulo, const QColor &cor, bool negrito)
{
    QPalette p = rotulo->palette();
    p.setColor(QPalette::WindowText, cor);
    rotulo->setPalette(p);
    QFont f = rotulo->font();
    f.setBold(negrito);
    rotulo->setFont(f);
}

void MarcaCampoObrigatorio(QWidget *campo, const QString &mensagem)
{
    definirCorFundo(campo, corDeColorref(gvCorAlerta));
    campo->setToolTip(mensagem);
}

void DesmarcaCampoObrigatorio(QWidget *campo)
{
    definirCorFundo(campo, corFundoJanela());
    campo->setToolTip(QString());
}

void SelecionaTextoAoEntrar(QWidget *campo)
{
    QLineEdit *linha = qobject_cast<QLineEdit *>(campo);
    if (auto *combo = qobject_cast<QComboBox *>(campo))
        linha = combo->lineEdit();
    if (linha) {
        // Anchored at 0, the caret at the end: the shown text as a whole, a
        // masked field's literals and prompts included.
        linha->setSelection(0, static_cast<int>(linha->text().size()));
    } else if (auto *texto = qobject_cast<QTextEdit *>(campo)) {
        texto->selectAll();
    } else if (auto *plano = qobject_cast<QPlainTextEdit *>(campo)) {
        plano->selectAll();
    } else if (auto *giro = qobject_cast<QAbstractSpinBox *>(campo)) {
        giro->selectAll();
    }
}

void selecionarAoEntrar(QWidget *campo)
{
    QObject::connect(eventos(campo), &EventosCampo::GotFocus, campo, [campo] { SelecionaTextoAoEntrar(campo); });
}

void AvisoValidacao(QWidget *campo, const QString &mensagem, bool &Cancel, const QString &titulo, plataforma::Icone icone)
{
    AvisoValidacao(campo, mensagem, titulo, icone);
    Cancel = true;
}

void AvisoValidacao(QWidget *campo, const QString &mensagem, const QString &titulo, plataforma::Icone icone)
{
    plataforma::mensagem(mensagem, plataforma::Botoes::Ok, icone, titulo);
    TentaFoco(campo);
}

void AlertaValidacao(QWidget *campo, const QString &mensagem, const QString &titulo, plataforma::Icone icone)
{
    plataforma::mensagem(mensagem, plataforma::Botoes::Ok, icone, titulo);
    TentaFoco(campo);
}

} // namespace fx
