// The fields of the title entry screen as the user types and leaves them:
// the key filter of each field, the whole text selected on entry, the
// automatic advance of the focus, and the check each field runs when it is
// left (the rules themselves, without a window, in campostitulo.h; those of
// the lists, the payer and the drawer here, over the list and CEP checks
// every title screen shares, TelaTitulo::checarLista and checarCep).

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/base/campostitulo.h"
#include "titles/base/numerostitulo.h"
#include "titles/entry/critica.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {
namespace {

// Message handed to protegido when the leave handlers of the nosso número, the title value and the
// two inscriptions throw; the failure is shown with it instead of escaping the signal.
const QString ErroVerificarCampo = QStringLiteral("Erro ao verificar o campo.");

// Every typed key dropped, Backspace too: the value is chosen from the list.
void FiltroTeclaNenhuma(int &KeyAscii) { KeyAscii = 0; }

// The aceite: upper-cased; "S", "N" and Backspace.
void FiltroTeclaAceite(int &KeyAscii)
{
    // Upper-cased before the test, so a typed 's' passes as 'S', while 'x' becomes 0 and is
    // dropped; Backspace is let through so a wrong letter can be erased.
    KeyAscii = maiusculaAnsi(KeyAscii);
    if (KeyAscii != 'S' && KeyAscii != 'N' && KeyAscii != teclas::Backspace)
        KeyAscii = 0;
}

// A field with no rule of its own still takes no character the code page
// cannot carry (the framework drops those before any filter runs).
void FiltroTeclaLivre(int &) { }

} // namespace

// --- wiring -------------------------------------------------------------------------------------------

void FrmTitulos_inclusao::ligarCampos()
{
    ligarTeclasCampos();
    ligarCamposListas();
    ligarCamposDados();
    ligarCamposPessoas();
    ligarCamposInstrucoes();
}

// The key filters of the fields (Enter always reaches the window's default
// button) and the whole text selected on entry.
void FrmTitulos_inclusao::ligarTeclasCampos()
{
    // Key filters; Enter always reaches the window's default button.
    const auto filtro = [](QWidget *campo, FiltroTecla f) { instalarFiltroTecla(campo, filtroComEnter(std::move(f))); };
    // The list fields get no characters at all, so their value can only come from picking a row;
    // the filtroComEnter wrapper still passes Enter.
    for (QComboBox *c : {CmbCedente, CmbBloqueto, cmbCarteira, cmbDocumento, CmbVCTO})
        filtro(c, FiltroTeclaNenhuma);
    filtro(cmbAceite, FiltroTeclaAceite);
    filtro(txtNosso_numero, FiltroTeclaDigitos);
    filtro(txtseuNumero, FiltroTeclaSeuNumero);
    filtro(txtIdentificacao, FiltroTeclaTexto);
    for (QLineEdit *t : {txtValorTitulo, TxtQtdParc, TxtPrazo})
        filtro(t, FiltroTeclaValor);
    // Only plain line edits take a filter here: a control that is no QLineEdit, or is a MaskField,
    // is skipped and keeps whatever its mask allows.
    for (const QString &nome : camposInstrucoes()) {
        auto *caixa = qobject_cast<QLineEdit *>(instrucoes->controleInstrucao(nome));
        if (!caixa || qobject_cast<MaskField *>(caixa))
            continue;
        // The two fine percentages get a filter built for their own box; every other instruction
        // box takes value keys.
        if (caixa == instrucoes->txtPerc_instr12 || caixa == instrucoes->txtPerc_instr13)
            filtro(caixa, filtroPercentual(caixa));
        else
            filtro(caixa, FiltroTeclaValor);
    }
    filtro(pagador->nome, FiltroTeclaTexto);
    filtro(pagador->endereco, FiltroTeclaEndereco);
    filtro(pagador->cidade, FiltroTeclaCidade);
    filtro(pagador->uf, FiltroTeclaUF);
    filtro(sacador->nome, FiltroTeclaTexto);
    filtro(sacador->endereco, FiltroTeclaEndereco);
    // The drawer's city takes the free filter while the payer's takes FiltroTeclaCidade, so the
    // drawer's city accepts any character the framework lets through.
    filtro(sacador->cidade, FiltroTeclaLivre);
    filtro(sacador->uf, FiltroTeclaUF);
    // The payer's inscription is filtered through its own KeyPress signal, upper-casing keys, and
    // not through filtroComEnter like the boxes above.
    connect(pagador->inscricao, &MaskField::KeyPress, this, [](int &KeyAscii) { FiltroTeclaMaiuscula(KeyAscii); });

    // The whole text selected on entry.
    for (QWidget *w : std::initializer_list<QWidget *>{
             CmbCedente,         CmbBloqueto,        cmbCarteira,    cmbDocumento,     cmbAceite,     mskdataEmissao,
             mskVencimento,      txtNosso_numero,    txtseuNumero,   txtIdentificacao, TxtQtdParc,    TxtPrazo,
             pagador->inscricao, sacador->inscricao, pagador->cep,   sacador->cep,     pagador->nome, pagador->endereco,
             sacador->nome,      sacador->endereco,  pagador->cidade})
        selecionarAoEntrar(w);
    // Instruction controls are selected on entry too, except the term of 16 and the abatement
    // (01); the abatement does its own selection in its GotFocus handler, after removing its
    // points.
    for (const QString &nome : camposInstrucoes()) {
        QWidget *w = instrucoes->controleInstrucao(nome);
        if (w && w != instrucoes->txtPrazo_instr16 && w != instrucoes->txtValor_instr01)
            selecionarAoEntrar(w);
    }
}

// The lists: their leave checks, the text that is no row told on leaving,
// the aceite moving on once typed.
void FrmTitulos_inclusao::ligarCamposListas()
{
    ligarCheck(
        CmbCedente, [this](bool &c) { CmbCedente_Validate(c); }, false);
    ligarCheck(
        CmbBloqueto, [this](bool &c) { CmbBloqueto_Validate(c); }, false);
    ligarCheck(
        cmbCarteira, [this](bool &c) { cmbCarteira_Validate(c); }, false);
    ligarCheck(
        cmbDocumento, [this](bool &c) { cmbDocumento_Validate(c); }, false);
    // The four lists tell the user on leaving when the typed text matches no row.
    for (QComboBox *c : {CmbCedente, CmbBloqueto, cmbCarteira, cmbDocumento})
        avisarForaDaListaAoSair(c);
    ligarCheck(
        cmbAceite, [this](bool &c) { cmbAceite_Validate(c); }, true);
    // The aceite filter lets in only S, N and Backspace, so one character means the aceite is
    // complete and focus moves on; erasing it to empty leaves the focus where it is.
    connect(cmbAceite, &QComboBox::editTextChanged, this, [this](const QString &texto) {
        if (texto.size() == 1)
            TentaFoco(txtIdentificacao);
    });
    // cmbDia_Validate never sets its flag, so this check only marks or unmarks the day and never
    // keeps the focus.
    ligarCheck(
        cmbDia, [this](bool &c) { cmbDia_Validate(c); }, false);
}

// The title's data, the numbering and the parcels: leave checks and the
// focus moving on once a date or the value is complete.
void FrmTitulos_inclusao::ligarCamposDados()
{
    ligarCheck(
        mskdataEmissao, [this](bool &c) { mskdataEmissao_Validate(c); }, true);
    connect(mskdataEmissao, &MaskField::Change, this, [this] {
        // Eight raw characters in the mask mean the date is complete; a partly typed date keeps
        // the focus.
        if (mskdataEmissao->ClipText().size() == 8)
            TentaFoco(txtseuNumero);
    });
    ligarCheck(
        mskVencimento, [this](bool &c) { mskVencimento_Validate(c); }, true);
    connect(mskVencimento, &MaskField::Change, this, [this] {
        if (mskVencimento->ClipText().size() == 8)
            TentaFoco(cmbAceite);
    });
    ligarCheck(
        txtNosso_numero, [this](bool &c) { txtNosso_numero_Validate(c); }, false);
    // Besides the leave check, losing focus recomputes the check digits, so they follow the typed
    // number even when the check is not run.
    connect(eventos(txtNosso_numero), &EventosCampo::LostFocus, this,
            [this] { protegido(ErroVerificarCampo, [this] { txtNosso_numero_LostFocus(); }); });
    ligarCheck(
        txtseuNumero, [this](bool &c) { aplicarResultado(txtseuNumero, checarSeuNumero(txtseuNumero->text()), c); }, false);
    ligarCheck(
        TxtQtdParc, [this](bool &c) { TxtQtdParc_Validate(c); }, true);
    ligarCheck(
        TxtPrazo, [this](bool &c) { TxtPrazo_Validate(c); }, true);

    ligarCheck(
        txtValorTitulo, [this](bool &c) { txtValorTitulo_Validate(c); }, false);
    // Wires the typing behaviour of the title value.
    ligarDigitacaoValorTitulo();
    // On losing focus the value is formatted first and then checked again with a discarded flag,
    // so a refusal here is shown but cannot hold the focus.
    connect(eventos(txtValorTitulo), &EventosCampo::LostFocus, this, [this] {
        protegido(ErroVerificarCampo, [this] {
            formatarValorTituloAoSair();
            bool ignorado = false;
            txtValorTitulo_Validate(ignorado);
        });
    });
}

// The payer and the drawer: the inscriptions checked when left, the focus
// moving on from a complete CEP, the name, address, city and UF marked when
// empty.
void FrmTitulos_inclusao::ligarCamposPessoas()
{
    ligarCheck(
        pagador->inscricao, [this](bool &c) { mskInscricao_sac_Validate(c); }, false);
    // The payer's inscription is checked again on losing focus with a discarded flag: the refusal
    // is told, but the focus is free to go.
    connect(eventos(pagador->inscricao), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        protegido(ErroVerificarCampo, [&] { mskInscricao_sac_Validate(ignorado); });
    });
    ligarCheck(
        sacador->inscricao, [this](bool &c) { mskInscricao_sacador_Validate(c); }, false);
    connect(eventos(sacador->inscricao), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        protegido(ErroVerificarCampo, [&] { mskInscricao_sacador_Validate(ignorado); });
    });
    connect(pagador->cep, &MaskField::Change, this, [this] {
        // A complete CEP (DigitosCep raw characters) sends the focus to the city.
        if (pagador->cep->ClipText().size() == DigitosCep)
            TentaFoco(pagador->cidade);
    });
    connect(sacador->cep, &MaskField::Change, this, [this] {
        if (sacador->cep->ClipText().size() == DigitosCep)
            TentaFoco(sacador->cidade);
    });
    const struct {
        QLineEdit *caixa;
        QString dica;
    } marcados[] = {{pagador->nome, QStringLiteral("Informe o nome do sacado")},
                    {pagador->endereco, QStringLiteral("Informe o endereço do sacado")},
                    {sacador->nome, QStringLiteral("Informe o nome do sacador")},
                    {sacador->endereco, QStringLiteral("Informe o endereço do sacador")}};
    // The box and hint are copied into locals and captured by value, because the local array dies
    // when this function returns and the check runs later.
    for (const auto &m : marcados) {
        QLineEdit *caixa = m.caixa;
        const QString dica = m.dica;
        // The check ignores its flag, so an empty name or address is marked with its hint but
        // never keeps the focus.
        ligarCheck(
            caixa, [caixa, dica](bool &) { marcarSeVazio(caixa, dica); }, false);
    }
    ligarCheck(
        pagador->cidade,
        [this](bool &c) {
            // Unlike the name and address, an empty payer city goes through AvisoValidacao with
            // the flag, which can refuse the leave; the drawer's city and UF get no check here.
            if (vazio(pagador->cidade->text())) {
                AvisoValidacao(pagador->cidade, QStringLiteral("Informe a cidade do sacado"), c);
            }
        },
        false);
    ligarCheck(
        pagador->uf,
        [this](bool &c) {
            if (vazio(pagador->uf->currentText()))
                AvisoValidacao(pagador->uf, QStringLiteral("Informe o estado (UF) do pagador"), c);
        },
        false);
}

// The instruction fields: dates, values (the abatement typed without its
// points), percentages and terms.
void FrmTitulos_inclusao::ligarCamposInstrucoes()
{
    // Each date instruction is checked by its number, against the vencimento on the screen and
    // today's date.
    ligarChecksInstrucao(instrucoes->campos<MaskField>(ParteInstrucao::Data), [this](int nn, MaskField *campo) {
        return checarDataInstrucao(nn, campo->ClipText(), campo->Text(), vencimentoDaTela(), Data::hoje());
    });

    // --- instruction values, percentages and terms ---
    // The abatement (01) has its own check, below.
    QList<std::pair<int, QLineEdit *>> valores = instrucoes->campos(ParteInstrucao::Valor);
    // Instruction 01 is taken out of the generic value checks so that it is not checked twice.
    valores.removeIf([](const std::pair<int, QLineEdit *> &v) { return v.first == 1; });
    ligarChecksInstrucao(
        valores, [this](int nn, QLineEdit *campo) { return checarValorInstrucao(nn, campo->text(), txtValorTitulo->text()); });
    ligarCheck(
        instrucoes->txtValor_instr01, [this](bool &c) { txtValor_instr01_Validate(c); }, false);
    connect(eventos(instrucoes->txtValor_instr01), &EventosCampo::GotFocus, this, [this] {
        // While being edited the abatement holds at most 14 characters and no points, for example
        // "1.234,56" becomes "1234,56".
        instrucoes->txtValor_instr01->setMaxLength(14);
        escreverCampo(instrucoes->txtValor_instr01, instrucoes->txtValor_instr01->text().remove(u'.'));
        SelecionaTextoAoEntrar(instrucoes->txtValor_instr01);
    });
    connect(instrucoes->txtValor_instr01, &QLineEdit::textChanged, this, [this] {
        // Skipped while the value is being formatted, so text written by the formatting does not
        // set off checks.
        if (ChvFormatandoValor)
            return;
        const QString texto = instrucoes->txtValor_instr01->text();
        const QString simples = QString(texto).remove(u'.');
        // Run from here, a check's refusal is of no use and its failure is ignored.
        const auto checar = [this] {
            bool ignorado = false;
            try {
                txtValor_instr01_Validate(ignorado);
            } catch (...) { }
        };
        // With a comma, 14 characters without points (11 digits, comma, 2 decimals) count as
        // complete and are checked.
        if (texto.contains(u',')) {
            if (simples.size() == 14)
                checar();
        } else if (simples.size() == 13) {
            checar();
            escreverCampo(instrucoes->txtValor_instr01, simples.left(11) + u',' + simples.mid(11, 2));
            checar();
        }
    });
    ligarChecksInstrucao(instrucoes->campos(ParteInstrucao::Percentual), [this](int nn, QLineEdit *campo) {
        // The remessa is left unset when no carteira is typed, an empty string when the text
        // matches no carteira row, and the carteira's codRemessa otherwise.
        std::optional<QString> remessa;
        if (!vazio(cmbCarteira->currentText()))
            remessa = carteiraEscolhida() ? carteiraEscolhida()->codRemessa : QString();
        return checarPercentualInstrucao(nn, campo->text(), remessa);
    });
    ligarChecksInstrucao(instrucoes->campos(ParteInstrucao::Prazo),
                         [](int nn, QLineEdit *campo) { return checarPrazoInstrucao(nn, campo->text()); });
}

// --- the checks ---------------------------------------------------------------------------------------

void FrmTitulos_inclusao::mskVencimento_Validate(bool &Cancel)
{
    // The vencimento is checked against the emission date, each in raw and masked form, and today.
    aplicarResultado(mskVencimento,
                     checarVencimento(mskVencimento->ClipText(), mskVencimento->Text(), mskdataEmissao->ClipText(),
                                      mskdataEmissao->Text(), Data::hoje()),
                     Cancel);
}

void FrmTitulos_inclusao::TxtQtdParc_Validate(bool &Cancel)
{
    aplicarResultado(TxtQtdParc, checarQtdParcelas(TxtQtdParc->text()), Cancel);
}

void FrmTitulos_inclusao::TxtPrazo_Validate(bool &Cancel)
{
    // The term is checked together with whether the term rule (optPrazo) is chosen.
    aplicarResultado(TxtPrazo, checarPrazoParcelas(optPrazo->isChecked(), TxtPrazo->text()), Cancel);
}

void FrmTitulos_inclusao::txtValorTitulo_Validate(bool &Cancel)
{
    // Once the value is not empty, the box allows 17 characters.
    if (!vazio(txtValorTitulo->text()))
        txtValorTitulo->setMaxLength(17);
    const RegistroBloqueto *b = bloquetoEscolhido();
    // With no bloqueto chosen, the check is told so and gets an empty document code.
    aplicarResultado(txtValorTitulo, checarValorTitulo(txtValorTitulo->text(), b != nullptr, b ? b->codDocumento : QString()),
                     Cancel);
}

void FrmTitulos_inclusao::txtValor_instr01_Validate(bool &Cancel)
{
    ResultadoCampo r = checarAbatimento(instrucoes->txtValor_instr01->text(), txtValorTitulo->text());
    // The limit goes to 17 only when the check accepts and returns a text, and before the result
    // is applied; while focused the box allows 14.
    if (r.aceito() && r.texto)
        instrucoes->txtValor_instr01->setMaxLength(17);
    aplicarResultado(instrucoes->txtValor_instr01, r, Cancel);
}

// The check digits of the typed nosso número, padded to 8 digits; false when
// the library refused (told, digits cleared).
bool FrmTitulos_inclusao::calcularDigitosDigitados()
{
    const QString texto = txtNosso_numero->text().trimmed();
    // An empty number clears the digits and counts as success, so there is nothing to refuse.
    if (texto.isEmpty()) {
        txtNC_nossonumero->clear();
        return true;
    }
    // Only the integer part is kept and padded to 8, for example "123" becomes "00000123", and the
    // padded text replaces the typed one.
    const QString oito = QString::number(valorInicial(texto).parteInteira()).rightJustified(8, u'0');
    txtNosso_numero->setText(oito);
    const DigitosNossoNumero dv = calcularDigitosNossoNumero(oito);
    if (!dv.ok()) {
        // A number whose check digits nobody computed is not accepted.
        txtNC_nossonumero->clear();
        plataforma::mensagem(dv.recusa, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        return false;
    }
    txtNC_nossonumero->setText(dv.digitos);
    return true;
}

// Only the digits are refreshed; a refusal has already been told inside, so the result is dropped.
void FrmTitulos_inclusao::txtNosso_numero_LostFocus() { (void)calcularDigitosDigitados(); }

void FrmTitulos_inclusao::txtNosso_numero_Validate(bool &Cancel)
{
    const QString texto = txtNosso_numero->text();
    // An empty number is marked as required but is not refused, so the focus may leave.
    if (vazio(texto)) {
        MarcaCampoObrigatorio(txtNosso_numero, QStringLiteral("Informe o Nosso Número"));
        return;
    }
    if (!numerico(texto.trimmed())) {
        plataforma::aviso(QStringLiteral("Nosso número deve ser numérico"));
        Cancel = true;
        return;
    }
    // Failed digits keep the focus on the number; the digits have already been cleared and the
    // reason told.
    if (!calcularDigitosDigitados()) {
        TentaFoco(txtNosso_numero);
        Cancel = true;
        return;
    }
    // Any beneficiary's title counts here; the save looks at this
    // beneficiary's cleaned-up titles as well.
    if (nossoNumeroEmQualquerCedente(gCnnBanco, valorInicial(txtNosso_numero->text()).parteInteira())) {
        plataforma::mensagem(QStringLiteral("Nosso número já existe"), plataforma::Botoes::Ok, plataforma::Icone::Critico);
        Cancel = true;
        return;
    }
    DesmarcaCampoObrigatorio(txtNosso_numero);
}

// --- the lists ------------------------------------------------------------------------------------------

void FrmTitulos_inclusao::CmbCedente_Validate(bool &Cancel)
{
    bool recusou = false;
    // checarLista returns true on acceptance and sets recusou on refusal; the required mark is
    // cleared in both cases, and only a refusal holds the focus.
    if (checarLista(CmbCedente, QStringLiteral("Informe o beneficiário"), recusou) || recusou)
        DesmarcaCampoObrigatorio(CmbCedente);
    if (recusou) {
        TentaFoco(CmbCedente);
        Cancel = true;
    }
}

void FrmTitulos_inclusao::CmbBloqueto_Validate(bool &Cancel)
{
    if (!checarLista(CmbBloqueto, QStringLiteral("Informe o Bloqueto"), Cancel))
        return;
    const RegistroBloqueto *b = bloquetoEscolhido();
    // The beneficiary prints the bloquetos 5 and 6, one title at a time.
    if (b && (b->codBloqueto == 5 || b->codBloqueto == 6)) {
        if (!OptCobParcelada->isChecked())
            CmdSalvarImprimir->setVisible(true);
    } else {
        CmdSalvarImprimir->setVisible(false);
    }
    DesmarcaCampoObrigatorio(CmbBloqueto);
}

void FrmTitulos_inclusao::cmbCarteira_Validate(bool &Cancel)
{
    // An empty carteira that cannot be edited skips the list check; only the interest lock is
    // applied.
    const bool vaziaDesabilitada = vazio(cmbCarteira->currentText()) && !cmbCarteira->isEnabled();
    if (vaziaDesabilitada) {
        aplicarTravaJuros();
        return;
    }
    if (!checarLista(cmbCarteira, QStringLiteral("Informe a carteira"), Cancel))
        return;
    // The fine percentages take the carteira's decimals.
    const QString remessa = carteiraEscolhida() ? carteiraEscolhida()->codRemessa : QString();
    // Percentages already typed are rewritten with the chosen carteira's decimals; empty ones stay
    // empty.
    for (QLineEdit *p : {instrucoes->txtPerc_instr12, instrucoes->txtPerc_instr13})
        if (!vazio(p->text()))
            escreverCampo(p, percentualMultaDaCarteira(p->text(), remessa));
    aplicarTravaJuros();
    DesmarcaCampoObrigatorio(cmbCarteira);
}

void FrmTitulos_inclusao::cmbDia_Validate(bool &)
{
    // The day is required only under the day rule, and only while no row is picked (index -1).
    if (optDia->isChecked() && cmbDia->currentIndex() < 0)
        MarcaCampoObrigatorio(cmbDia, QStringLiteral("Informe o dia"));
    else
        DesmarcaCampoObrigatorio(cmbDia);
}

void FrmTitulos_inclusao::cmbAceite_Validate(bool &Cancel)
{
    // Trimmed and upper-cased, so " s " is accepted as "S".
    const QString texto = cmbAceite->currentText().trimmed().toUpper();
    if (texto.isEmpty()) {
        MarcaCampoObrigatorio(cmbAceite, QStringLiteral("Informe o aceite"));
        return;
    }
    if (texto != QLatin1String("S") && texto != QLatin1String("N")) {
        AvisoValidacao(cmbAceite, QStringLiteral("Aceite deve ser 'S' ou 'N'"), Cancel);
        return;
    }
    DesmarcaCampoObrigatorio(cmbAceite);
}

// --- payer and drawer ---------------------------------------------------------------------------------

void FrmTitulos_inclusao::mskInscricao_sac_Validate(bool &Cancel)
{
    const QString clip = pagador->inscricao->ClipText();
    if (vazio(clip)) {
        MarcaCampoObrigatorio(pagador->inscricao, QStringLiteral("Informe a inscrição do sacado"));
        return;
    }
    const bool cpf = pagador->cpf->isChecked();
    // A CNPJ must have DigitosCnpj raw digits and a CPF DigitosCpf; a wrong length is refused
    // before the inscription rule runs, and the text is selected for retyping.
    if (!cpf && clip.size() != DigitosCnpj) {
        plataforma::aviso(QStringLiteral("CNPJ deve ter 14 dígitos"));
        Cancel = true;
        SelecionaTextoAoEntrar(pagador->inscricao);
        return;
    }
    if (cpf && clip.size() != DigitosCpf) {
        AvisoValidacao(pagador->inscricao, QStringLiteral("CPF deve ter 11 dígitos"), Cancel);
        SelecionaTextoAoEntrar(pagador->inscricao);
        return;
    }
    if (!RegraInscricao(pagador->inscricao, cpf ? TipoInscricao::Cpf : TipoInscricao::Cnpj,
                        QStringLiteral("Informe a inscrição do sacado"), Cancel))
        SelecionaTextoAoEntrar(pagador->inscricao);
}

void FrmTitulos_inclusao::mskInscricao_sacador_Validate(bool &Cancel)
{
    // The drawer's inscription goes straight to the rule, with no length check of its own.
    if (!RegraInscricao(sacador->inscricao, sacador->cpf->isChecked() ? TipoInscricao::Cpf : TipoInscricao::Cnpj,
                        QStringLiteral("Informe a inscrição do sacador"), Cancel))
        SelecionaTextoAoEntrar(sacador->inscricao);
}

void FrmTitulos_inclusao::MskCEPSacado_Validate(bool &)
{
    // The flag is unused: checarCep marks and fills, but does not refuse the leave.
    checarCep(pagador->cep, pagador->uf, pagador->cidade, QStringLiteral("Informe o CEP do sacado"));
}

void FrmTitulos_inclusao::MskCEPSacador_Validate(bool &)
{
    checarCep(sacador->cep, sacador->uf, sacador->cidade, QStringLiteral("Informe o CEP do sacador"));
}

} // namespace fx::titles
