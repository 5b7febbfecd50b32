// The wiring of the title screens' fields: a field's leave check connected
// and run inside fx::protegido, its answer applied to the field, the list
// and CEP checks the screens share, and the length limit that keeps a longer
// text already typed.

#include "titles/base/telatitulo.h"

#include "core/dados/conexao.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/controlestitulo.h"
#include "titles/base/numerostitulo.h"

#include <QComboBox>
#include <QLineEdit>

namespace fx::titles {
namespace {

const QString ErroVerificarCampo = QStringLiteral("Erro ao verificar o campo.");

} // namespace

// The text shown when a field's check throws, used by both connections that ligarCheck makes.
void TelaTitulo::escreverCampo(QWidget *campo, const QString &texto)
{
    // escreverCampo raises ChvFormatandoValor while it writes, so the textChanged handler of
    // txtValorTitulo returns at once instead of rewriting the text and moving the focus again. The
    // earlier value is restored rather than cleared, so a write made inside another one leaves the
    // flag raised for the outer write.
    const bool antes = ChvFormatandoValor;
    ChvFormatandoValor = true;
    // A widget that is neither a MaskField nor a QLineEdit keeps its text; the flag is still
    // raised and restored around it.
    if (auto *m = qobject_cast<MaskField *>(campo))
        m->setText(texto);
    else if (auto *l = qobject_cast<QLineEdit *>(campo))
        escreverTextoInteiro(l, texto);
    ChvFormatandoValor = antes;
}

void TelaTitulo::aplicarResultado(QWidget *campo, const ResultadoCampo &r, bool &Cancel)
{
    // aplicarResultado applies the parts of a check's answer in a fixed order: the text, then the
    // required mark, then the message box, then selection and focus, then the refusal.
    if (r.texto)
        escreverCampo(campo, *r.texto);
    if (r.marca == ResultadoCampo::Marca::Marcar)
        MarcaCampoObrigatorio(campo, r.dica);
    else if (r.marca == ResultadoCampo::Marca::Limpar)
        DesmarcaCampoObrigatorio(campo);
    if (!r.mensagem.isEmpty())
        plataforma::mensagem(r.mensagem, plataforma::Botoes::Ok, r.icone, r.titulo);
    // selecionaAntes selects the text before TentaFoco, and seleciona selects it after, so a check
    // can choose either order.
    if (r.selecionaAntes)
        SelecionaTextoAoEntrar(campo);
    if (r.foco)
        TentaFoco(campo);
    // Cancel is only ever set here, never cleared, so a refusal the caller already made still
    // stands.
    if (r.recusa)
        Cancel = true;
    if (r.seleciona)
        SelecionaTextoAoEntrar(campo);
}

void TelaTitulo::ligarCheck(QWidget *campo, std::function<void(bool &)> check, bool repetirAoSair)
{
    // Each lambda holds its own copy of check. protegido shows a thrown failure under
    // ErroVerificarCampo instead of letting it leave the signal. Cancel is passed through, so the
    // check can refuse the leave.
    connect(eventos(campo), &EventosCampo::Validate, this,
            [check](bool &Cancel) { protegido(ErroVerificarCampo, [&] { check(Cancel); }); });
    if (repetirAoSair)
        connect(eventos(campo), &EventosCampo::LostFocus, this, [check] {
            // When the check runs again on LostFocus, a refusal has nothing to stop, so its flag
            // is thrown away.
            bool ignorado = false;
            protegido(ErroVerificarCampo, [&] { check(ignorado); });
        });
}

bool TelaTitulo::checarLista(QComboBox *lista, const QString &dicaVazia, bool &Cancel)
{
    // An empty list is not valid: it is marked only when a hint is given, and Cancel is left
    // untouched. This lets the caller tell an empty list from a refused one.
    if (vazio(lista->currentText())) {
        if (!dicaVazia.isEmpty())
            MarcaCampoObrigatorio(lista, dicaVazia);
        return false;
    }
    const int i = lista->currentIndex();
    // Typed text must equal the text of the item at the current index. For example, if the chosen
    // item reads "DM" and the text was edited to "DMX", the index is still valid but the texts
    // differ, so the leave is refused.
    if (!(i >= 0 && lista->itemText(i) == lista->currentText())) {
        plataforma::mensagem(MensagemOpcaoValida, plataforma::Botoes::Ok, plataforma::Icone::Informacao, TituloAviso);
        Cancel = true;
        return false;
    }
    return true;
}

void TelaTitulo::checarCep(MaskField *cep, QComboBox *uf, QLineEdit *cidade, const QString &dicaVazia)
{
    const QString digitos = cep->ClipText();
    // An empty CEP also clears the city and leaves the UF with no choice, so they never describe
    // an earlier CEP.
    if (digitos.isEmpty()) {
        MarcaCampoObrigatorio(cep, dicaVazia);
        cidade->clear();
        uf->setCurrentIndex(-1);
        return;
    }
    // A CEP of the wrong length keeps the UF and city it already had.
    if (digitos.size() != DigitosCep) {
        MarcaCampoObrigatorio(cep, QStringLiteral("CEP deve ter 8 dígitos"));
        return;
    }
    (void)BprValidaCep(digitos, uf, cidade, false);
    DesmarcaCampoObrigatorio(cep);
    // The species rule needs a chosen carteira; it is looked up by the first four characters of
    // the carteira's text.
    if (vazio(cmbCarteira->currentText()))
        return;
    const QString regra = regraEspecieCep(gCnnBanco, cmbCarteira->currentText().left(4), digitos);
    if (!regra.isEmpty())
        MarcaCampoObrigatorio(cep, regra);
}

void TelaTitulo::avisarForaDaListaAoSair(QComboBox *lista)
{
    // An empty list passes silently. The warning never stops the focus from leaving, since
    // LostFocus carries no Cancel.
    connect(eventos(lista), &EventosCampo::LostFocus, this, [lista] {
        if (!vazio(lista->currentText())
            && !(lista->currentIndex() >= 0 && lista->itemText(lista->currentIndex()) == lista->currentText()))
            AvisoValidacao(lista, MensagemOpcaoValida, TituloAviso);
    });
}

void TelaTitulo::cmbDocumento_Validate(bool &Cancel)
{
    bool recusou = false;
    // The mark is removed both when the list is valid and when it was refused, so it stays only
    // when the list is empty. The local flag keeps the caller's Cancel from being cleared.
    if (checarLista(cmbDocumento, QStringLiteral("Informe o documento"), recusou) || recusou)
        DesmarcaCampoObrigatorio(cmbDocumento);
    if (recusou)
        Cancel = true;
}

void TelaTitulo::ligarDigitacaoValorTitulo()
{
    connect(eventos(txtValorTitulo), &EventosCampo::GotFocus, this, [this] {
        // The dots are removed before the limit of 14 is set. For example, "12.345.678,90" becomes
        // "12345678,90", so the limit applies to the text without separators.
        escreverCampo(txtValorTitulo, txtValorTitulo->text().remove(u'.'));
        txtValorTitulo->setMaxLength(14);
        SelecionaTextoAoEntrar(txtValorTitulo);
    });
    connect(txtValorTitulo, &QLineEdit::textChanged, this, [this] {
        if (ChvFormatandoValor)
            return;
        // valorTituloAoDigitar may return a replacement text, which is written and sends focus to
        // the due date. A value that is already complete moves the focus without being rewritten.
        if (const std::optional<QString> novo = valorTituloAoDigitar(txtValorTitulo->text())) {
            escreverCampo(txtValorTitulo, *novo);
            TentaFoco(CmbVCTO);
        } else if (valorTituloCompleto(txtValorTitulo->text())) {
            TentaFoco(CmbVCTO);
        }
    });
}

void TelaTitulo::formatarValorTituloAoSair()
{
    if (!vazio(txtValorTitulo->text())) {
        // The limit is raised to 17 before the formatted text is written, so the limit of 14 set
        // on entry does not cut off the separators.
        txtValorTitulo->setMaxLength(17);
        escreverCampo(txtValorTitulo, formatarTexto(txtValorTitulo->text(), u"##,###,##0.00"));
    }
}

// --- for the members' own fields --------------------------------------------------------------

void TelaTitulo::ligarCheckDataEmissao()
{
    ligarCheck(
        mskdataEmissao,
        [this](bool &c) {
            // The check gets the raw digits, the masked text and today's date, and it runs again
            // on LostFocus.
            aplicarResultado(mskdataEmissao, checarDataEmissao(mskdataEmissao->ClipText(), mskdataEmissao->Text(), Data::hoje()),
                             c);
        },
        true);
}

} // namespace fx::titles
