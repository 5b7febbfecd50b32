// The field rules every data-entry screen shares.

#include "core/widgets/regrascampos.h"

#include "core/bibliotecas/bancarias.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

namespace fx {

const QStringList &listaUF()
{
    // Built once on the first call and returned by reference, so every caller shares the same 27
    // entries, kept in alphabetical order.
    static const QStringList ufs = {
        QStringLiteral("AC"), QStringLiteral("AL"), QStringLiteral("AM"), QStringLiteral("AP"), QStringLiteral("BA"),
        QStringLiteral("CE"), QStringLiteral("DF"), QStringLiteral("ES"), QStringLiteral("GO"), QStringLiteral("MA"),
        QStringLiteral("MG"), QStringLiteral("MS"), QStringLiteral("MT"), QStringLiteral("PA"), QStringLiteral("PB"),
        QStringLiteral("PE"), QStringLiteral("PI"), QStringLiteral("PR"), QStringLiteral("RJ"), QStringLiteral("RN"),
        QStringLiteral("RO"), QStringLiteral("RR"), QStringLiteral("RS"), QStringLiteral("SC"), QStringLiteral("SE"),
        QStringLiteral("SP"), QStringLiteral("TO"),
    };
    return ufs;
}

void preencherListaUF(QComboBox *cmb)
{
    cmb->clear();
    cmb->addItems(listaUF());
    // Index -1 leaves the box with no choice and an empty currentText, so valorCampo reads it as
    // empty and marcarSeVazio marks it until a UF is picked.
    cmb->setCurrentIndex(-1);
}

int digitosNecessarios(TipoInscricao tipo) { return tipo == TipoInscricao::Cnpj ? DigitosCnpj : DigitosCpf; }

const QString &mascaraInscricao(TipoInscricao tipo)
{
    return tipo == TipoInscricao::Cnpj ? MascarasPadrao::Cnpj : MascarasPadrao::Cpf;
}

int trocarMascaraInscricao(MaskField *campo, TipoInscricao tipo, bool manterDigitos)
{
    // The digits are read before the mask changes so they can be put back under the new mask.
    const QString digitos = campo->ClipText();
    campo->setMask(mascaraInscricao(tipo));
    if (manterDigitos) {
        // The new mask takes as many of the digits as it has places for.
        const QString cabem = digitos.left(digitosNecessarios(tipo));
        try {
            campo->setClipText(cabem);
        } catch (const fx::Erro &) {
            // a text the mask refuses leaves the field empty
        }
    }
    // The count is returned whether or not the digits were kept.
    return digitosNecessarios(tipo);
}

ResultadoInscricao validarInscricao(const QString &digitos, TipoInscricao tipo, QString *mensagemFalha)
{
    try {
        // The check functions get a copy, so the caller's string stays as given whatever they do
        // with their argument.
        QString copia = digitos;
        qint16 r = 0;
        if (tipo == TipoInscricao::Cnpj) {
            r = BprValidaCnpj(copia);
        } else {
            QString dv = QStringLiteral("  ");
            r = BprValidaCpf(copia, dv);
        }
        // Any non-zero answer from the library counts as invalid.
        return r == 0 ? ResultadoInscricao::Valida : ResultadoInscricao::Invalida;
    } catch (const fx::Erro &e) {
        if (mensagemFalha)
            *mensagemFalha = e.descricao();
        return ResultadoInscricao::FalhaBiblioteca;
    }
}

QString mensagemInscricaoInvalida(TipoInscricao tipo)
{
    return tipo == TipoInscricao::Cnpj ? QStringLiteral("CNPJ Inválido") : QStringLiteral("CPF Inválido");
}

bool RegraInscricao(MaskField *campo, TipoInscricao tipo, const QString &mensagemVazia, bool &Cancel)
{
    // An empty field is accepted here and only marked, so leaving it blank does not trap the
    // focus.
    const QString digitos = campo->ClipText().trimmed();
    if (digitos.isEmpty()) {
        MarcaCampoObrigatorio(campo, mensagemVazia);
        return true;
    }
    QString falha;
    switch (validarInscricao(digitos, tipo, &falha)) {
    case ResultadoInscricao::Valida:
        DesmarcaCampoObrigatorio(campo);
        return true;
    case ResultadoInscricao::Invalida:
        AvisoValidacao(campo, mensagemInscricaoInvalida(tipo), Cancel, TituloAviso);
        return false;
    case ResultadoInscricao::FalhaBiblioteca:
        // The library's own message is shown first, then the focus goes back and Cancel is set, so
        // the field cannot be left.
        caixaSimples(falha);
        tentarFoco(campo);
        Cancel = true;
        return false;
    }
    // Reached only by a value outside the three listed results.
    return false;
}

bool RegraCep(MaskField *campo, QComboBox *uf, QLineEdit *cidade, const QString &mensagemVazia, bool &Cancel)
{
    const QString cep = campo->ClipText().trimmed();
    if (cep.isEmpty()) {
        MarcaCampoObrigatorio(campo, mensagemVazia);
        return true;
    }
    // A true answer means refusal; BprValidaCep has already shown its message.
    if (BprValidaCep(cep, uf, cidade, false)) {
        tentarFoco(campo);
        Cancel = true;
        return false;
    }
    DesmarcaCampoObrigatorio(campo);
    return true;
}

QString valorCampo(const QWidget *campo)
{
    // The masked field is tested first, so such a field is always read through ClipText; a widget
    // of no listed kind reads as empty and is therefore marked by marcarSeVazio.
    if (const auto *m = qobject_cast<const MaskField *>(campo))
        return m->ClipText().trimmed();
    if (const auto *t = qobject_cast<const QLineEdit *>(campo))
        return t->text().trimmed();
    if (const auto *c = qobject_cast<const QComboBox *>(campo))
        return c->currentText().trimmed();
    return QString();
}

bool marcarSeVazio(QWidget *campo, const QString &mensagem)
{
    if (valorCampo(campo).isEmpty()) {
        MarcaCampoObrigatorio(campo, mensagem);
        return false;
    }
    DesmarcaCampoObrigatorio(campo);
    return true;
}

bool tentarFoco(QWidget *controle)
{
    // A null, disabled or hidden control is skipped without error, so callers may pass one before
    // its window is shown.
    if (!controle || !controle->isEnabled() || !controle->isVisible())
        return false;
    controle->setFocus(Qt::OtherFocusReason);
    return true;
}

void habilitarControles(std::initializer_list<QWidget *> controles, bool habilitado)
{
    // Every pointer in the list must be non-null; none is checked.
    for (QWidget *c : controles)
        c->setEnabled(habilitado);
}

bool ignorarEscape(QKeyEvent *evento)
{
    if (evento->key() != Qt::Key_Escape)
        return false;
    // Accepting the event stops it from reaching the dialog's own Escape handling.
    evento->accept();
    return true;
}

QLineEdit *caixaOculta(QWidget *pai, const QString &nome)
{
    auto *caixa = new QLineEdit(pai);
    caixa->setObjectName(nome);
    // The parent owns the box; hidden, it still holds a text that callers find by its name.
    caixa->setVisible(false);
    return caixa;
}

void avisoInformacao(const QString &mensagem)
{
    plataforma::mensagem(mensagem, plataforma::Botoes::Ok, plataforma::Icone::Informacao, TituloAviso);
}

void avisoCritico(const QString &mensagem)
{
    plataforma::mensagem(mensagem, plataforma::Botoes::Ok, plataforma::Icone::Critico, TituloAviso);
}

void avisoCampo(QWidget *campo, const QString &mensagem)
{
    avisoInformacao(mensagem);
    // The message box comes first and the focus is moved only after it closes; a field that cannot
    // take the focus is left alone.
    tentarFoco(campo);
}

// No title is passed, unlike the "Aviso" boxes.
void caixaSimples(const QString &mensagem) { plataforma::mensagem(mensagem, plataforma::Botoes::Ok, plataforma::Icone::Nenhum); }

} // namespace fx
