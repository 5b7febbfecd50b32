// What the entry, edit and consultation screens do alike beyond the groups
// of controls: the picture the complete checks read and the showing of their
// answer, the title read off the screen for a save, the wiring of the
// options' and lists' Clicks, the issue date's check, the document's drawer
// rule, the payer emptied while its inscription is incomplete, the due date
// shown, the lists emptied by the modality and the bloqueto's message flags.

#include "titles/base/telatitulo.h"

#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/dadostitulo.h"
#include "titles/base/fototela.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {
namespace {

// A row of the list is chosen and the text shown is that row's.
bool listaComEscolha(const QComboBox *combo)
{
    // True only when a row is chosen and the shown text is still that row's text. An editable list
    // where a row was picked and the text then typed over gives false. Example: row "ABC" chosen,
    // text edited to "ABD" gives index 0 but false.
    const int i = combo->currentIndex();
    return i >= 0 && combo->itemText(i) == combo->currentText();
}

} // namespace

// Takes a picture of every named descendant control for the complete checks. Each entry records
// whether the control is enabled, plus its text, clip text, list choice or checked state by kind.
// Controls without an object name, and kinds not listed, are left out. Entries are keyed by object
// name. The branches are tried in order, so a MaskField is taken by the first branch, which also
// records its clip text.
FotoTela TelaTitulo::fotoTela() const
{
    FotoTela t;
    const QList<QWidget *> controles = findChildren<QWidget *>();
    for (QWidget *w : controles) {
        const QString nome = w->objectName();
        if (nome.isEmpty())
            continue;
        EstadoControle e;
        e.habilitado = w->isEnabled();
        if (auto *m = qobject_cast<MaskField *>(w)) {
            e.texto = m->Text();
            e.clip = m->ClipText();
        } else if (auto *l = qobject_cast<QLineEdit *>(w)) {
            e.texto = l->text();
        } else if (auto *c = qobject_cast<QComboBox *>(w)) {
            e.texto = c->currentText();
            e.escolhido = listaComEscolha(c);
            e.indice = c->currentIndex();
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            // Only a checkable button can count as checked; a plain push button is recorded as
            // unchecked.
            e.marcado = b->isCheckable() && b->isChecked();
        } else if (auto *p = qobject_cast<QPlainTextEdit *>(w)) {
            e.texto = p->toPlainText();
        } else {
            continue;
        }
        t.controles.insert(nome, e);
    }
    // The chosen carteira's registration term and the chosen document's drawer rule travel with
    // the picture; with nothing chosen they keep FotoTela's defaults.
    if (const RegistroCarteira *c = carteiraEscolhida()) {
        t.carteiraEscolhida = true;
        t.prazoRegistro = c->prazoRegistro;
    }
    if (const RegistroDocumento *d = documentoEscolhido())
        t.exigeSacador = d->indExigeSacador;
    return t;
}

// The message is shown only when there is one. Focus then goes to the control of that object name,
// found among this screen's children.
void TelaTitulo::mostrarFalhaCritica(const FalhaCritica &f)
{
    if (!f.mensagem.isEmpty())
        plataforma::mensagem(f.mensagem, plataforma::Botoes::Ok, f.icone, f.titulo);
    // A field that cannot take the focus (closed or hidden) leaves it where it is.
    if (!f.foco.isEmpty())
        TentaFoco(findChild<QWidget *>(f.foco));
}

// A date field with no digits typed reads as empty instead of its bare mask; otherwise its
// formatted text.
QString TelaTitulo::textoDataTela(const MaskField *campo) { return campo->ClipText().isEmpty() ? QString() : campo->Text(); }

// Fills `d` from the screen for a save. Bloqueto, carteira and document codes are written only
// when a row of each list is chosen; otherwise `d` keeps what it had.
void TelaTitulo::lerTituloDaTela(DadosTitulo &d) const
{
    d.codCedente = codigoCedente();
    if (const RegistroBloqueto *b = bloquetoEscolhido())
        d.codBloqueto = b->codBloqueto;
    if (const RegistroCarteira *c = carteiraEscolhida())
        d.codCarteira = c->codCarteira;
    if (const RegistroDocumento *doc = documentoEscolhido())
        d.numDocumento = doc->numeroDocumento;

    d.dataEmissao = textoDataTela(mskdataEmissao);
    d.seuNumero = txtseuNumero->text();
    d.valor = lerValor(txtValorTitulo->text());
    // The due-date kind is matched after trimming and uppercasing. "DATA" is stored as "D", "À
    // VISTA" as "1" and "APRESENTAÇÃO" as "9", each read from its own field. An unknown kind
    // clears tipoVencimento and leaves dataVencimento as it was.
    const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
    if (tipo == QLatin1String("DATA")) {
        d.tipoVencimento = QStringLiteral("D");
        d.dataVencimento = textoDataTela(mskVencimento);
    } else if (tipo == QStringLiteral("À VISTA")) {
        d.tipoVencimento = QStringLiteral("1");
        d.dataVencimento = textoDataTela(mskVencimento_AVISTA);
    } else if (tipo == QStringLiteral("APRESENTAÇÃO")) {
        d.tipoVencimento = QStringLiteral("9");
        d.dataVencimento = textoDataTela(mskVencimento_APRESENTACAO);
    } else {
        d.tipoVencimento.clear();
    }
    d.aceite = cmbAceite->currentText();
    d.identificacao = txtIdentificacao->text();

    d.sacado = pagador->ler();

    // The drawer is in use while its inscription is open (the chosen
    // document opened its frame).
    d.comSacador = sacador->inscricao->isEnabled();
    d.sacador = sacador->ler();
    // A drawer with an inscription is marked for inclusion in the register when new; an empty
    // inscription is not.
    d.sacador.incluirSeNovo = !d.sacador.inscricao.isEmpty();

    lerInstrucoesEMensagens(d.instrucoes, d.mensagens);
}

void TelaTitulo::ligarOpcao(QRadioButton *opcao, std::function<void()> clique)
{
    // Runs the handler only when the option becomes checked, so the option unchecked in the same
    // group does not run it too. A throw inside is caught and reported by protegido.
    connect(opcao, &QRadioButton::toggled, this, [clique = std::move(clique)](bool marcada) {
        if (marcada)
            protegido(QStringLiteral("Erro ao mudar a opção."), [&clique] { clique(); });
    });
}

void TelaTitulo::ligarLista(QComboBox *lista, std::function<void()> clique)
{
    // An index below 0 (the list emptied or unselected) runs nothing.
    aoClicarCombo(lista, this, [clique = std::move(clique)](int indice) {
        if (indice >= 0)
            protegido(QStringLiteral("Erro ao escolher na lista."), [&clique] { clique(); });
    });
}

void TelaTitulo::mskdataEmissao_Validate(bool &Cancel)
{
    // The emission date is checked against today. When it is accepted with the Limpar mark, the
    // due date of the "À Vista" or "Apresentação" kind is reset and the other two due fields are
    // emptied. With the "Data" kind, or any other, the due fields stay as they are.
    const ResultadoCampo r = checarDataEmissao(mskdataEmissao->ClipText(), mskdataEmissao->Text(), Data::hoje());
    if (r.aceito() && r.marca == ResultadoCampo::Marca::Limpar) {
        // The due date of "À Vista" and "Apresentação": 15 days from today.
        const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
        const QString daqui15 = Data::hoje().somarDias(15).ddMmAaaa();
        if (tipo == QStringLiteral("À VISTA")) {
            mskVencimento->setClipText(QString());
            mskVencimento_APRESENTACAO->setClipText(QString());
            mskVencimento_AVISTA->setText(daqui15);
        } else if (tipo == QStringLiteral("APRESENTAÇÃO")) {
            mskVencimento->setClipText(QString());
            mskVencimento_AVISTA->setClipText(QString());
            mskVencimento_APRESENTACAO->setText(daqui15);
        }
    }
    // The check's answer is applied last, after the due fields, so the emission field's colour,
    // focus and Cancel follow it.
    aplicarResultado(mskdataEmissao, r, Cancel);
}

void TelaTitulo::mskInscricao_sac_Change()
{
    // Filling a title writes the inscription too; without this guard that would wipe the payer
    // just loaded.
    if (preenchendo())
        return;
    pagador->nome->clear();
    // The name goes on every change. Address, CEP, city and state go only while fewer digits are
    // typed than the chosen type needs: DigitosCnpj for CNPJ, DigitosCpf for CPF, 15 for any
    // other. Once the count is reached they are kept.
    const int necessarios = pagador->cnpj->isChecked() ? DigitosCnpj : pagador->cpf->isChecked() ? DigitosCpf : 15;
    if (pagador->inscricao->ClipText().size() >= necessarios)
        return;
    pagador->endereco->clear();
    pagador->cep->setClipText(QString());
    pagador->cidade->clear();
    pagador->uf->setCurrentIndex(-1);
}

void TelaTitulo::aplicarRegraDocumento()
{
    // No document chosen: nothing changes. A document with a drawer opens the drawer and closes
    // the beneficiary message, unticking it and emptying its text. Any other document reopens the
    // message button and closes the drawer.
    const RegistroDocumento *d = documentoEscolhido();
    if (!d)
        return;
    if (d->comSacador()) {
        // A drawer, and no beneficiary message.
        cmdmsgcedente->setEnabled(false);
        chkMsgCedente->setChecked(false);
        txtmensagem_Cedente->clear();
        habilitarSacador(true);
    } else {
        cmdmsgcedente->setEnabled(true);
        habilitarSacador(false);
    }
}

QString TelaTitulo::vencimentoDaTela() const
{
    const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
    // Picks the due field of the shown kind. An unknown kind, or a field with no digits typed,
    // gives an empty text.
    const MaskField *campo = tipo == QLatin1String("DATA")            ? mskVencimento
                             : tipo == QStringLiteral("APRESENTAÇÃO") ? mskVencimento_APRESENTACAO
                             : tipo == QStringLiteral("À VISTA")      ? mskVencimento_AVISTA
                                                                      : nullptr;
    if (!campo || campo->ClipText().isEmpty())
        return QString();
    return campo->Text();
}

void TelaTitulo::esvaziarCascata()
{
    // Document and carteira are blanked and disabled before the bloquetos are rebuilt, since both
    // lists hang on the bloqueto. The chosen modality and print responsibility are used, or the
    // program-wide defaults when none is chosen.
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        c->setEditText(QString());
        c->setEnabled(false);
    }
    BprMontaBloquetos(modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida(),
                      impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida());
}

void TelaTitulo::aplicarMensagensDoBloqueto(const RegistroBloqueto &b)
{
    // Per message place (front, back, beneficiary): an indicator of exactly "S" opens its button.
    // Any other value, including "s" or " S", unticks the place's box and closes the button.
    const struct {
        const QString &indicador;
        QPushButton *botao;
        QCheckBox *marca;
    } locais[] = {{b.indMsgFrente, cmdSelMensagemFrente, ChkMsgfrente},
                  {b.indMsgVerso, CmdMsgVerso, ChkMsgverso},
                  {b.indMsgCedente, cmdmsgcedente, chkMsgCedente}};
    for (const auto &l : locais) {
        if (l.indicador == QLatin1String("S")) {
            l.botao->setEnabled(true);
        } else {
            l.marca->setChecked(false);
            l.botao->setEnabled(false);
        }
    }
}

} // namespace fx::titles
