/*
 * The screen for one request to change or write off a registered title, in one of three modes:
 * inclusion, edition or consultation. The constructor builds the frames, with the beneficiary,
 * payer and drawer parts taken from the family's builders, and then wires the key filters, field
 * checks and change handlers. carregar fills the screen from a stored request, with
 * ChvPulaLostFocus raised so the handlers stay quiet, and keeps that request in m_pedido.
 * cmdSalvar_Click leads to salvarInclusao, salvarEdicao or excluir; each writes through gCnnBanco,
 * refreshes the request list and closes the screen. m_modo, which is fixed at construction,
 * decides which checks exist, which limits apply and what saving does.
 */
#include "titles/alteration/frmalteracaotitulos.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/concorrencia.h"
#include "core/erro.h"
#include "core/procedimentos/utilitarios.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/lista.h"
#include "shell/principal.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::titles::alteracao {
namespace {

// Builds a line edit under `pai`, passes it through nomeado with `nome`, and caps it at `tamanho`
// characters. QLineEdit::setMaxLength also cuts any longer text that is later set in the box.
QLineEdit *caixaPedido(QWidget *pai, const char *nome, int tamanho)
{
    auto *c = nomeado(new QLineEdit(pai), nome);
    c->setMaxLength(tamanho);
    return c;
}

// The caption for the warnings about the beneficiary and about the outcome of a write.
const QString TituloAvisoPedido = QStringLiteral("Aviso");

} // namespace

// The object name and caption depend on the mode. The order matters: every widget is built first,
// then wired, and only then loaded, because the wiring's lambdas and filters refer to the widgets
// and the loading fires their handlers.
FrmAlteracaoTitulos::FrmAlteracaoTitulos(Modo modo, QWidget *pai)
    : TelaTitulo(pai)
    , m_modo(modo)
{
    switch (modo) {
    case Modo::Inclusao:
        setObjectName(NomeInclusao);
        setWindowTitle(QStringLiteral("Inclusão de Alteração de Títulos Registrados"));
        break;
    case Modo::Edicao:
        setObjectName(NomeEdicao);
        setWindowTitle(QStringLiteral("ALTERA TÍTULO REGISTRADO"));
        break;
    case Modo::Consulta:
        setObjectName(NomeConsulta);
        setWindowTitle(QStringLiteral("Consulta/Exclui Alteração de Título Registrado"));
        break;
    }
    const bool inclusao = modo == Modo::Inclusao;
    // Set before montarCedenteENossoPedido builds the lists, and true only on inclusion.
    escolheLinhaUnica = inclusao;

    QGroupBox *listas = montarCedenteENossoPedido();
    montarTipoPedido();
    montarDadosPedido();
    montarPagadorPedido();
    montarInstrucoesPedido();
    montarSacadorPedido();
    // The interest frame is never added to the layout below and stays hidden. Its box still takes
    // code 11 in carregar and goes out through dados.
    FraJuros = nomeado(new QGroupBox(QStringLiteral("Juros"), this), "FraJuros");
    chkNaoJurosMora = nomeado(new QCheckBox(QStringLiteral("Não cobrar juros de mora"), FraJuros), "chkNaoJurosMora");
    FraJuros->setVisible(false);
    QHBoxLayout *botoes = montarBotoesPedido();

    auto *l = new QVBoxLayout(this);
    for (QWidget *w : {static_cast<QWidget *>(listas), static_cast<QWidget *>(fraTipo), static_cast<QWidget *>(fraTitulos),
                       static_cast<QWidget *>(pagador), static_cast<QWidget *>(Frame2), static_cast<QWidget *>(sacador)})
        l->addWidget(w);
    l->addLayout(botoes);

    // The beneficiary check is wired only on inclusion. In the other modes the box is disabled
    // just below and is filled by carregar.
    ligarDadosPedido();
    ligarPagadorESacadorPedido();
    if (inclusao)
        ligarCedentePedido();
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });

    // The load: the beneficiaries (a lone one chosen on the inclusion).
    if (BprMontaCedentes() && inclusao)
        CmbCedente->setCurrentIndex(0);
    // Edition and consultation keep the beneficiary and nosso número of the loaded request, so
    // neither can be changed.
    if (!inclusao) {
        CmbCedente->setEnabled(false);
        TxtNosso_numero->setEnabled(false);
    }
}

// Places the nosso número in row 1, columns 0 and 1, of the grid built by montarListas, so that
// layout is taken to be a QGridLayout. On inclusion the box takes up to 64 characters, because it
// holds what the user types, dash and check digits included, until lerNossoNumeroDigitado reads
// it. Otherwise it takes 12. The hidden txtNC_nossonumero holds the two check digits computed by
// TxtNosso_numero_Validate.
QGroupBox *FrmAlteracaoTitulos::montarCedenteENossoPedido()
{
    // The beneficiary, from the family's lists; the other three lists are
    // not part of a request.
    const bool inclusao = m_modo == Modo::Inclusao;
    QGroupBox *listas = montarListas();
    listas->setTitle(QString());
    for (QWidget *w :
         {static_cast<QWidget *>(lblBloqueto), static_cast<QWidget *>(CmbBloqueto), static_cast<QWidget *>(lblCarteira),
          static_cast<QWidget *>(cmbCarteira), static_cast<QWidget *>(lblDocumento), static_cast<QWidget *>(cmbDocumento)})
        w->setVisible(false);
    auto *lblNosso = new QLabel(QStringLiteral("Nosso Número:"), listas);
    TxtNosso_numero = nomeado(new MaskField(listas), inclusao ? "TxtNosso_numero" : "txtNosso_numero");
    TxtNosso_numero->setMaxLength(inclusao ? 64 : 12);
    txtNC_nossonumero = caixaOculta(listas, QStringLiteral("txtNC_nossonumero"));
    txtNC_nossonumero->setMaxLength(2);
    auto *gl = qobject_cast<QGridLayout *>(listas->layout());
    gl->addWidget(lblNosso, 1, 0);
    gl->addWidget(TxtNosso_numero, 1, 1);
    return listas;
}

// The two radio buttons share fraTipo, so Qt keeps only one of them checked. Toggling either one
// runs BprBaixa_Alteracao. txtSituacao shows the state that carregar reads and is hidden on
// inclusion, where nothing is stored yet.
void FrmAlteracaoTitulos::montarTipoPedido()
{
    fraTipo = nomeado(new QGroupBox(QStringLiteral("Tipo de Alteração"), this), "fraTipo");
    OptDadostitulo = nomeado(new QRadioButton(QStringLiteral("Dados do Título"), fraTipo), "OptDadostitulo");
    OptBaixa = nomeado(new QRadioButton(QStringLiteral("Baixa do Título"), fraTipo), "OptBaixa");
    txtSituacao = caixaPedido(fraTipo, "txtSituacao", 8);
    txtSituacao->setEnabled(false);
    txtSituacao->setVisible(m_modo != Modo::Inclusao);
    auto *lt = new QHBoxLayout(fraTipo);
    lt->addWidget(OptDadostitulo);
    lt->addWidget(OptBaixa);
    lt->addWidget(txtSituacao);
}

// The due-date kind is editable but blank at first, with "Data" as its only item. The date box
// stays disabled until that kind is chosen or loaded.
void FrmAlteracaoTitulos::montarDadosPedido()
{
    fraTitulos = nomeado(new QGroupBox(QStringLiteral("Dados do Título"), this), "fraTitulos");
    txtSeuNumero = caixaPedido(fraTitulos, "txtSeuNumero", 10);
    txtSeuNumero->setFont(QFont(QStringLiteral("Courier New")));
    CmbVCTO = nomeado(new QComboBox(fraTitulos), "CmbVCTO");
    CmbVCTO->setEditable(true);
    CmbVCTO->addItem(QStringLiteral("Data"));
    CmbVCTO->setCurrentIndex(-1);
    mskVencimento = nomeado(new MaskField(fraTitulos), "mskVencimento");
    mskVencimento->setMask(QStringLiteral("##/##/####"));
    mskVencimento->setEnabled(false);
    txtIdentificacao = caixaPedido(fraTitulos, "txtIdentificacao", 25);
    auto *ld = new QGridLayout(fraTitulos);
    ld->addWidget(new QLabel(QStringLiteral("Seu Número:"), fraTitulos), 0, 0);
    ld->addWidget(txtSeuNumero, 0, 1);
    ld->addWidget(new QLabel(QStringLiteral("Vencimento:"), fraTitulos), 0, 2);
    ld->addWidget(CmbVCTO, 0, 3);
    ld->addWidget(mskVencimento, 0, 4);
    ld->addWidget(new QLabel(QStringLiteral("Ident.Título na empresa:"), fraTitulos), 0, 5);
    ld->addWidget(txtIdentificacao, 0, 6);
}

// Edition only limits typing to 30 and 35 characters. Inclusion caps the boxes at 35 and 40 with
// setMaxLength, which also cuts any longer text that is set in them.
QGroupBox *FrmAlteracaoTitulos::montarPagadorPedido()
{
    // The payer, from the family's frame without its inscription.
    montarPagador();
    pagador->setTitle(QStringLiteral("Dados do Pagador"));
    for (QWidget *w : {static_cast<QWidget *>(pagador->cnpj), static_cast<QWidget *>(pagador->cpf),
                       static_cast<QWidget *>(pagador->outros), static_cast<QWidget *>(pagador->inscricao),
                       static_cast<QWidget *>(pagador->selecionar), static_cast<QWidget *>(pagador->pesquisar),
                       static_cast<QWidget *>(pagador->lblUF), static_cast<QWidget *>(pagador->uf)})
        w->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(pagador->nome), static_cast<QWidget *>(pagador->endereco),
                       static_cast<QWidget *>(pagador->cep), static_cast<QWidget *>(pagador->cidade)})
        w->setEnabled(true);
    if (m_modo == Modo::Edicao) {
        // Shorter than what the inclusion stores: the limits stop typing
        // only, a stored name or address is shown and saved whole.
        limitarDigitacao(pagador->nome, 30);
        limitarDigitacao(pagador->endereco, 35);
    } else {
        pagador->nome->setMaxLength(35);
        pagador->endereco->setMaxLength(40);
    }
    return pagador;
}

// Amounts are limited to 17 characters here, enough for a formatted value with points and a comma.
// valor_GotFocus lowers the limit to 14 while the user types. The three protest boxes are plain
// check boxes: protesto_Click, not a button group, keeps at most one of them checked. The days box
// opens only with "Alterar número de dias".
void FrmAlteracaoTitulos::montarInstrucoesPedido()
{
    Frame2 = nomeado(new QGroupBox(QStringLiteral("Instruções"), this), "Frame2");
    auto *abatimento = nomeado(new QGroupBox(QStringLiteral("Abatimento"), Frame2), "FraAbatimento");
    TxtValorConceder = caixaPedido(abatimento, "TxtValorConceder", 17);
    txtValorCancelar = caixaPedido(abatimento, "txtValorCancelar", 17);
    auto *la = new QGridLayout(abatimento);
    la->addWidget(new QLabel(QStringLiteral("Conceder:"), abatimento), 0, 0);
    la->addWidget(TxtValorConceder, 0, 1);
    la->addWidget(new QLabel(QStringLiteral("(Se já existir abatimento, este valor será somado)"), abatimento), 0, 2);
    la->addWidget(new QLabel(QStringLiteral("Cancelar:"), abatimento), 1, 0);
    la->addWidget(txtValorCancelar, 1, 1);
    la->addWidget(new QLabel(QStringLiteral("(Este valor será abatido do já existente)"), abatimento), 1, 2);
    auto *protesto = nomeado(new QGroupBox(QStringLiteral("Protesto"), Frame2), "FraProtesto");
    OptProtestarImediato = nomeado(new QCheckBox(QStringLiteral("Protestar imediatamente"), protesto), "OptProtestarImediato");
    OptAlterarDias = nomeado(new QCheckBox(QStringLiteral("Alterar número de dias:"), protesto), "OptAlterarDias");
    txtNumDias = caixaPedido(protesto, "txtNumDias", 2);
    txtNumDias->setEnabled(false);
    OptCancelamento = nomeado(new QCheckBox(QStringLiteral("Sustação de Protesto"), protesto), "OptCancelamento");
    auto *lp = new QGridLayout(protesto);
    lp->addWidget(OptProtestarImediato, 0, 0);
    lp->addWidget(OptAlterarDias, 1, 0);
    lp->addWidget(txtNumDias, 1, 1);
    lp->addWidget(OptCancelamento, 2, 0);
    auto *li = new QHBoxLayout(Frame2);
    li->addWidget(abatimento, 2);
    li->addWidget(protesto, 1);
}

void FrmAlteracaoTitulos::montarSacadorPedido()
{
    // The drawer, from the family's frame: no kind chosen at first; UF and
    // city come from the CEP.
    montarSacador();
    desmarcar(sacador->cnpj);
    sacador->selecionar->setVisible(false);
    for (QWidget *w :
         {static_cast<QWidget *>(sacador->nome), static_cast<QWidget *>(sacador->endereco), static_cast<QWidget *>(sacador->cep)})
        w->setEnabled(true);
    sacador->uf->setEnabled(false);
    sacador->cidade->setEnabled(false);
}

// The layout has no widget of its own until the constructor adds it to the screen's layout with
// addLayout.
QHBoxLayout *FrmAlteracaoTitulos::montarBotoesPedido()
{
    cmdSalvar = nomeado(new QPushButton(QStringLiteral("Salvar"), this), "cmdSalvar");
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), "CmdCancel");
    definirCausaValidacao(CmdCancel, false);
    cmdSalvar->setDefault(true);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(CmdCancel);
    return botoes;
}

// The key filters and checks for the title data, the amounts, the due date, the protest choices
// and, on inclusion, the nosso número and seu número. A filter that sets the key to 0 drops it.
// For example, every key but Enter (13) is dropped on the due-date kind, so its text cannot be
// typed.
void FrmAlteracaoTitulos::ligarDadosPedido()
{
    const bool inclusao = m_modo == Modo::Inclusao;
    // Texts for the bank: what Windows-1252 cannot hold is refused.
    instalarFiltroTecla(txtIdentificacao, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(txtSeuNumero, filtroComEnter(FiltroTeclaSeuNumeroComBarraInvertida));
    if (inclusao)
        instalarFiltroTecla(txtNumDias, filtroComEnter(FiltroTeclaDigitos));
    instalarFiltroTecla(TxtValorConceder, filtroComEnter(FiltroTeclaValorComPonto));
    instalarFiltroTecla(txtValorCancelar, filtroComEnter(FiltroTeclaValorComPonto));
    instalarFiltroTecla(CmbVCTO, [](int &k) {
        if (k != 13)
            k = 0;
    });
    // The nosso número: its digits, and the dash before its check digits
    // as the lists show them (lerNossoNumeroDigitado).
    instalarFiltroTecla(TxtNosso_numero, filtroComEnter([](int &k) {
                            if (k != '-')
                                FiltroTeclaDigitos(k);
                        }));
    // Choosing an item clears the typed-date flag, so later emptying the date leaves the kind
    // alone. Any kind other than "Data" (case ignored) disables the date and empties it.
    connect(CmbVCTO, &QComboBox::activated, this, [this] {
        m_dataPelaDigitacao = false;
        const bool data = CmbVCTO->currentText().toUpper() == QLatin1String("DATA");
        mskVencimento->setEnabled(data);
        if (!data)
            mskVencimento->setClipText(QString());
    });
    // A date typed is the kind "Data", the list's only item: the kind shows
    // it from the first digit, and takes it back when the date it came with
    // is emptied. A kind chosen, or loaded, stays.
    connect(mskVencimento, &MaskField::Change, this, [this] {
        // Skipped during carregar, so a loaded date never counts as typed. For example, a first
        // digit typed into an empty date while the kind is blank selects "Data" and raises the
        // flag. Emptying the date afterwards blanks the kind again. If the user chose "Data" from
        // the list instead, the flag stays false and the kind remains.
        if (ChvPulaLostFocus)
            return;
        const bool comData = !mskVencimento->ClipText().isEmpty();
        if (comData && CmbVCTO->currentText().trimmed().isEmpty()) {
            CmbVCTO->setCurrentIndex(0);
            m_dataPelaDigitacao = true;
        } else if (!comData && m_dataPelaDigitacao) {
            m_dataPelaDigitacao = false;
            CmbVCTO->setCurrentIndex(-1);
            CmbVCTO->setEditText(QString());
        }
    });
    // On leaving an amount box, valor_Validate formats the amount and may refuse it.
    for (QLineEdit *c : {TxtValorConceder, txtValorCancelar})
        ligarCheck(
            c, [this, c](bool &Cancel) { valor_Validate(c, Cancel); }, false);
    for (QCheckBox *c : {OptProtestarImediato, OptAlterarDias, OptCancelamento})
        connect(c, &QCheckBox::toggled, this, [this, c] { protesto_Click(c); });
    // The radio buttons also fire when carregar checks them, so a loaded write-off clears the
    // boxes before the stored fields are written into them.
    connect(OptDadostitulo, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BprBaixa_Alteracao(QStringLiteral("A"));
    });
    connect(OptBaixa, &QRadioButton::toggled, this, [this](bool on) {
        if (on)
            BprBaixa_Alteracao(QStringLiteral("B"));
    });
    // Only inclusion checks the nosso número as the user leaves it. In the other modes the box is
    // disabled.
    if (inclusao)
        ligarCheck(
            TxtNosso_numero, [this](bool &Cancel) { TxtNosso_numero_Validate(Cancel); }, false);
    for (QLineEdit *c : {TxtValorConceder, txtValorCancelar}) {
        connect(eventos(c), &EventosCampo::GotFocus, this, [this, c] { valor_GotFocus(c); });
        connect(eventos(c), &EventosCampo::LostFocus, this, [this, c] { valor_LostFocus(c); });
        connect(c, &QLineEdit::textChanged, this, [this, c] { valor_Change(c); });
    }
    // Only inclusion refuses a seu número made only of zeros when the user leaves the box. The
    // cursor returns to the box with all of its text selected.
    if (inclusao)
        ligarCheck(
            txtSeuNumero,
            [this](bool &Cancel) {
                QString texto = txtSeuNumero->text();
                if (!BprSomenteZeros(texto))
                    return;
                plataforma::aviso(QStringLiteral("Seu número não pode ser somente zeros"));
                tentarFoco(txtSeuNumero);
                txtSeuNumero->selectAll();
                Cancel = true;
            },
            false);
    // Keys never reach the due-date kind, but Delete or a cut can still
    // leave a text that is not "Data" in it.
    ligarCheck(
        CmbVCTO, [this](bool &Cancel) { (void)checarLista(CmbVCTO, QString(), Cancel); }, false);
}

// The payer's texts pass through the same kinds of filters as the title data. For the drawer, the
// inscription mask and the name limit follow the chosen kind: 17 characters for a CNPJ, 20 for a
// CPF. The wording of the CEP warning depends on the mode.
void FrmAlteracaoTitulos::ligarPagadorESacadorPedido()
{
    instalarFiltroTecla(pagador->nome, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(pagador->endereco, filtroComEnter(FiltroTeclaEndereco));
    instalarFiltroTecla(pagador->cidade, filtroComEnter(FiltroTeclaCidade));
    connect(sacador->cnpj, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        trocarMascaraInscricao(sacador->inscricao, TipoInscricao::Cnpj, true);
        limitarDigitacao(sacador->nome, 17);
    });
    connect(sacador->cpf, &QRadioButton::toggled, this, [this](bool on) {
        if (!on)
            return;
        trocarMascaraInscricao(sacador->inscricao, TipoInscricao::Cpf, true);
        limitarDigitacao(sacador->nome, 20);
    });
    ligarCheck(
        sacador->cep,
        [this](bool &) {
            checarCep(sacador->cep, sacador->uf, sacador->cidade,
                      m_modo == Modo::Edicao ? QStringLiteral("Informe o CEP do sacado")
                                             : QStringLiteral("Informe o CEP do pagador"));
        },
        false);
    // The drawer's name and address take any character the bank's files can hold.
    instalarFiltroTecla(sacador->nome, filtroComEnter([](int &) {}));
    instalarFiltroTecla(sacador->endereco, filtroComEnter([](int &) {}));
    ligarCheck(
        sacador->inscricao, [this](bool &Cancel) { mskInscricao_sacador_Validate(Cancel); }, false);
    connect(eventos(sacador->inscricao), &EventosCampo::GotFocus, this, [this] { selecionarTudo(sacador->inscricao); });
    connect(eventos(sacador->cep), &EventosCampo::GotFocus, this, [this] { selecionarTudo(sacador->cep); });
    // Typing the eighth CEP digit moves the cursor to the city, but only while that box is
    // enabled, which montarSacadorPedido leaves off, and never while the screen is being filled or
    // loaded.
    connect(sacador->cep, &MaskField::Change, this, [this] {
        if (sacador->cep->ClipText().size() == 8 && sacador->cidade->isEnabled() && !preenchendo() && !ChvPulaLostFocus)
            tentarFoco(sacador->cidade);
    });
}

// Wired only on inclusion. Typing into the beneficiary box autocompletes it, and every key passes
// its filter.
void FrmAlteracaoTitulos::ligarCedentePedido()
{
    // The beneficiary: typed with type-ahead or chosen; what is left in it
    // must be one of its items.
    const auto cedente_Validate = [this](bool &Cancel) {
        // A text, valid or not, takes the mark of an empty box away.
        if (checarLista(CmbCedente, QStringLiteral("Informe o beneficiário"), Cancel) || Cancel)
            DesmarcaCampoObrigatorio(CmbCedente);
    };
    ligarCheck(CmbCedente, cedente_Validate, false);
    instalarFiltroTecla(CmbCedente, filtroComEnter([](int &) {}));
    connect(CmbCedente, &QComboBox::editTextChanged, this, [this] { BprAutoCompletaCombo(CmbCedente); });
    // Clicking without choosing an item (a negative index) does nothing. A click on an item runs
    // the same check as leaving the box, inside protegido, and its refusal is dropped.
    aoClicarCombo(CmbCedente, this, [cedente_Validate](int indice) {
        if (indice < 0)
            return;
        bool recusa = false;
        protegido(QStringLiteral("Erro ao escolher na lista."), [&] { cedente_Validate(recusa); });
    });
}

// Clears panel 1 when the list services provide a setter for it. On inclusion it also refreshes
// the request list with m_chaveIncluida, which is still empty if nothing was saved.
void FrmAlteracaoTitulos::closeEvent(QCloseEvent *evento)
{
    if (const auto &painel = servicosLista().definirPainel1)
        painel(QString());
    if (m_modo == Modo::Inclusao)
        protegido(QStringLiteral("Erro ao atualizar a lista de alterações."),
                  [this] { Atualiza(FrmAlteracaoTitulos_relaciona::Nome, m_chaveIncluida); });
    TelaTitulo::closeEvent(evento);
}

// m_posta makes this run only on the first show. Later shows, such as restoring the window,
// neither move it nor set the focus.
void FrmAlteracaoTitulos::showEvent(QShowEvent *evento)
{
    TelaTitulo::showEvent(evento);
    if (m_posta)
        return;
    m_posta = true;
    // A maximised list would pass its state on to a new child window.
    if (auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget())) {
        moldura->showNormal();
        moldura->move(0, 0);
    }
    if (m_modo == Modo::Inclusao)
        TentaFoco(TxtNosso_numero);
}

// Copies the screen into a DadosPedido, which criticarDados checks and camposAlterados turns into
// coded fields. The CEPs and the drawer's inscription are taken from the masks' ClipText and
// trimmed. The due date is taken both as shown (Text) and as ClipText.
DadosPedido FrmAlteracaoTitulos::dados() const
{
    DadosPedido d;
    d.seuNumero = txtSeuNumero->text();
    d.escolhaVencimento = CmbVCTO->currentText();
    d.vencimento = mskVencimento->Text();
    d.vencimentoDigitos = mskVencimento->ClipText();
    d.identificacao = txtIdentificacao->text();
    d.nomePagador = pagador->nome->text();
    d.enderecoPagador = pagador->endereco->text();
    d.cidadePagador = pagador->cidade->text();
    d.cepPagador = pagador->cep->ClipText().trimmed();
    d.valorConceder = TxtValorConceder->text();
    d.valorCancelar = txtValorCancelar->text();
    d.naoCobrarJuros = chkNaoJurosMora->isChecked();
    d.protestarImediato = OptProtestarImediato->isChecked();
    d.alterarDias = OptAlterarDias->isChecked();
    d.sustarProtesto = OptCancelamento->isChecked();
    d.numDias = txtNumDias->text();
    d.tipoSacador = sacador->tipo();
    d.inscricaoSacador = sacador->inscricao->ClipText().trimmed();
    d.nomeSacador = sacador->nome->text();
    d.enderecoSacador = sacador->endereco->text();
    d.cidadeSacador = sacador->cidade->text();
    d.cepSacador = sacador->cep->ClipText().trimmed();
    d.ufSacador = sacador->uf->currentText();
    return d;
}

// Turns the title, payer, instruction and interest frames on or off, along with the drawer's
// inputs. The drawer's UF and city are left as montarSacadorPedido set them, so only a CEP lookup
// fills them.
void FrmAlteracaoTitulos::habilitarDados(bool h)
{
    for (QWidget *w : {static_cast<QWidget *>(fraTitulos), static_cast<QWidget *>(pagador), static_cast<QWidget *>(Frame2),
                       static_cast<QWidget *>(FraJuros)})
        w->setEnabled(h);
    for (QWidget *w :
         {static_cast<QWidget *>(sacador->cpf), static_cast<QWidget *>(sacador->cnpj), static_cast<QWidget *>(sacador->inscricao),
          static_cast<QWidget *>(sacador->nome), static_cast<QWidget *>(sacador->endereco), static_cast<QWidget *>(sacador->cep)})
        w->setEnabled(h);
}

// Letter case is ignored, and any value other than A or B changes nothing. "B" disables the data
// and empties every box and check, so a write-off carries none of the data. "A" opens the data
// again, including the date box even when the kind is blank, and reopens the beneficiary on
// inclusion.
void FrmAlteracaoTitulos::BprBaixa_Alteracao(const QString &tipo)
{
    const QString t = tipo.toUpper();
    if (t == QLatin1String("B")) {
        habilitarDados(false);
        txtNumDias->setEnabled(false);
        for (QLineEdit *c : {txtSeuNumero, txtIdentificacao, pagador->nome, pagador->endereco, pagador->cidade, TxtValorConceder,
                             txtValorCancelar, txtNumDias})
            c->clear();
        CmbVCTO->setCurrentIndex(-1);
        CmbVCTO->setEditText(QString());
        mskVencimento->setClipText(QString());
        pagador->cep->setClipText(QString());
        for (QCheckBox *c : {chkNaoJurosMora, OptProtestarImediato, OptAlterarDias, OptCancelamento})
            c->setChecked(false);
    } else if (t == QLatin1String("A")) {
        habilitarDados(true);
        mskVencimento->setEnabled(true);
        if (m_modo == Modo::Inclusao)
            CmbCedente->setEnabled(true);
    }
}

// Only checking a box does anything; unchecking leaves the others as they are. Unchecking the
// other two fires their handlers, which return at once. Only "Alterar número de dias" keeps the
// days box open, and it takes the cursor unless the screen is being filled. Any other choice
// empties the days and locks the box.
void FrmAlteracaoTitulos::protesto_Click(QCheckBox *caixa)
{
    if (!caixa->isChecked())
        return;
    for (QCheckBox *outra : {OptProtestarImediato, OptAlterarDias, OptCancelamento})
        if (outra != caixa)
            outra->setChecked(false);
    if (caixa == OptAlterarDias) {
        txtNumDias->setEnabled(true);
        if (!preenchendo())
            tentarFoco(txtNumDias);
    } else {
        txtNumDias->clear();
        txtNumDias->setEnabled(false);
    }
}

void FrmAlteracaoTitulos::selecionarTudo(MaskField *campo)
{
    campo->setSelStart(0);
    campo->setSelLength(int(campo->Text().size()));
}

// For example, "1.234,56" becomes "1234,56" while typed. The limit of 14 fits 11 whole digits, the
// comma and 2 decimals. Entering a box also lowers ChvPulaLostFocus, so the change and leave
// handlers work again.
void FrmAlteracaoTitulos::valor_GotFocus(QLineEdit *caixa)
{
    // The points go while the amount is typed; the limit follows.
    escreverCampo(caixa, caixa->text().remove(u'.'));
    ChvPulaLostFocus = false;
    caixa->setMaxLength(14);
    caixa->selectAll();
}

// A text that already has a comma is left as typed. The comma in the rewritten text also stops the
// change event that the write sends back. For example, "1234567890123" becomes "12345678901,23",
// and the cursor moves on: from Conceder to Cancelar, and from Cancelar to the first protest box.
void FrmAlteracaoTitulos::valor_Change(QLineEdit *caixa)
{
    if (ChvPulaLostFocus || ChvFormatandoValor || preenchendo())
        return;
    const QString texto = caixa->text();
    if (texto.contains(u','))
        return;
    const QString digitos = QString(texto).remove(u'.');
    if (digitos.size() != 13)
        return;
    // Thirteen digits without a comma: eleven whole and two decimals, and on.
    escreverCampo(caixa, digitos.left(11) + u',' + digitos.right(2));
    tentarFoco(caixa == TxtValorConceder ? static_cast<QWidget *>(txtValorCancelar)
                                         : static_cast<QWidget *>(OptProtestarImediato));
}

// An empty box keeps the 14-character limit. Otherwise the limit returns to 17 before the
// formatted amount, with its points, is written. A text that lerValor cannot read stays as typed.
void FrmAlteracaoTitulos::valor_LostFocus(QLineEdit *caixa)
{
    if (caixa->text().trimmed().isEmpty())
        return;
    caixa->setMaxLength(17);
    if (const auto v = lerValor(caixa->text()))
        escreverCampo(caixa, formatarValor(*v));
}

// When a kind is chosen, RegraInscricao checks the inscription as a CPF or a CNPJ, and a refusal
// selects the whole text. With no kind chosen, an empty inscription is only marked as required,
// and Cancel is never set.
void FrmAlteracaoTitulos::mskInscricao_sacador_Validate(bool &Cancel)
{
    if (sacador->cpf->isChecked() || sacador->cnpj->isChecked()) {
        RegraInscricao(sacador->inscricao, sacador->cpf->isChecked() ? TipoInscricao::Cpf : TipoInscricao::Cnpj,
                       QStringLiteral("Informe a inscrição do sacador"), Cancel);
        if (Cancel)
            selecionarTudo(sacador->inscricao);
        return;
    }
    if (sacador->inscricao->ClipText().trimmed().isEmpty())
        MarcaCampoObrigatorio(sacador->inscricao, QStringLiteral("Informe a inscrição do sacador"));
    else
        DesmarcaCampoObrigatorio(sacador->inscricao);
}

void FrmAlteracaoTitulos::valor_Validate(QLineEdit *caixa, bool &Cancel)
{
    if (caixa->text().trimmed().isEmpty() || ChvPulaLostFocus)
        return;
    // An amount is shown formatted first, so the check judges what the box
    // will hold and the save stores; a text that is no amount stays as
    // typed under its refusal.
    caixa->setMaxLength(17);
    if (const auto v = lerValor(caixa->text()))
        escreverCampo(caixa, formatarValor(*v));
    // The second argument is true only for the amount to grant, so the two boxes can be refused
    // for different reasons.
    if (const auto r = recusaValor(caixa->text(), caixa == TxtValorConceder)) {
        AvisoValidacao(caixa, r->mensagem, Cancel);
        if (r->selecionar)
            caixa->selectAll();
    }
}

// Runs on leaving the box and again from salvarInclusao. An empty box is only marked as required;
// Cancel stays as it was. Otherwise the box is rewritten in the form lerNossoNumeroDigitado read,
// and a text it cannot read is refused. The check digits are then computed for the number with the
// argument 8. The computed digits stay in the hidden box even when they differ from the typed ones
// and the number is refused.
void FrmAlteracaoTitulos::TxtNosso_numero_Validate(bool &Cancel)
{
    const QString texto = TxtNosso_numero->Text().trimmed();
    if (texto.isEmpty()) {
        MarcaCampoObrigatorio(TxtNosso_numero, QStringLiteral("Informe o Nosso número"));
        return;
    }
    const std::optional<NossoNumeroDigitado> lido = lerNossoNumeroDigitado(texto);
    TxtNosso_numero->setText(lido ? lido->texto : texto);
    const auto recusar = [&] {
        tentarFoco(TxtNosso_numero);
        TxtNosso_numero->setSelStart(0);
        TxtNosso_numero->setSelLength(int(TxtNosso_numero->Text().size()));
        Cancel = true;
    };
    if (!lido) {
        plataforma::aviso(MensagemFormaNossoNumero);
        recusar();
        return;
    }
    const Bancos::Digitos d = Bancos::nnumcalc(lido->numero, 8);
    if (!d.calculados()) {
        // A failing library refuses the number: its check digits are gone.
        txtNC_nossonumero->clear();
        // A code of zero or more gets an extra space after "codigo = ". For example, 3 gives
        // "codigo =  3", while -1 gives "codigo = -1".
        plataforma::erro(QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ")
                         + (d.codigo >= 0 ? QStringLiteral(" ") : QString()) + QString::number(d.codigo));
        recusar();
        return;
    }
    txtNC_nossonumero->setText(d.digitos);
    DesmarcaCampoObrigatorio(TxtNosso_numero);
    if (lido->digitos != d.digitos) {
        plataforma::aviso(MensagemDigitosNossoNumero);
        recusar();
    }
}

// Nenhum leaves the focus where it is. Otherwise the refused field takes the focus and, if asked,
// has its whole text selected, whether it is a line edit or a mask field.
void FrmAlteracaoTitulos::focar(CampoRecusado campo, bool selecionar)
{
    QWidget *w = nullptr;
    switch (campo) {
    case CampoRecusado::Nenhum:
        return;
    case CampoRecusado::SeuNumero:
        w = txtSeuNumero;
        break;
    case CampoRecusado::Vencimento:
        w = mskVencimento;
        break;
    case CampoRecusado::CepPagador:
        w = pagador->cep;
        break;
    case CampoRecusado::ValorConceder:
        w = TxtValorConceder;
        break;
    case CampoRecusado::ValorCancelar:
        w = txtValorCancelar;
        break;
    case CampoRecusado::NumDias:
        w = txtNumDias;
        break;
    case CampoRecusado::InscricaoSacador:
        w = sacador->inscricao;
        break;
    case CampoRecusado::CepSacador:
        w = sacador->cep;
        break;
    }
    tentarFoco(w);
    if (selecionar) {
        if (auto *l = qobject_cast<QLineEdit *>(w))
            l->selectAll();
        else if (auto *m = qobject_cast<MaskField *>(w)) {
            m->setSelStart(0);
            m->setSelLength(int(m->Text().size()));
        }
    }
}

// Runs inside protegido, so an error is reported with the given message. A consultation only
// deletes, and only when definirExclusao allowed it; otherwise the click does nothing. In the
// other modes, validarControles must accept the screen before the save runs.
void FrmAlteracaoTitulos::cmdSalvar_Click()
{
    protegido(QStringLiteral("Erro ao gravar a alteração."), [this] {
        if (m_modo == Modo::Consulta) {
            if (m_exclusao)
                excluir();
            return;
        }
        if (!validarControles(this))
            return;
        if (m_modo == Modo::Inclusao)
            salvarInclusao();
        else
            salvarEdicao();
    });
}

// The checks run in this order: beneficiary, nosso número, type of change, then the data. Each
// refusal warns and leaves the screen open. Only a successful write stores the new code in
// m_chaveIncluida, refreshes the list with it and closes the screen. An Erro from the write is
// shown, and nothing else changes.
void FrmAlteracaoTitulos::salvarInclusao()
{
    if (CmbCedente->currentText().trimmed().isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o código do Beneficiário"), TituloAvisoPedido);
        tentarFoco(CmbCedente);
        return;
    }
    if (TxtNosso_numero->Text().trimmed().isEmpty()) {
        plataforma::aviso(QStringLiteral("Informe o Nosso Número"));
        tentarFoco(TxtNosso_numero);
        return;
    }
    if (!OptDadostitulo->isChecked() && !OptBaixa->isChecked()) {
        plataforma::aviso(QStringLiteral("Informe a opção de alteração 'Dados do Título' ou 'Baixa do Título'"));
        return;
    }
    // The check digits stored are computed again from the number saved.
    bool cancelar = false;
    TxtNosso_numero_Validate(cancelar);
    if (cancelar)
        return;
    // The number as the check read it; its check digits as computed.
    const std::optional<NossoNumeroDigitado> nosso = lerNossoNumeroDigitado(TxtNosso_numero->Text());
    if (!nosso)
        return;
    NovoPedido p{codigoCedente(), nosso->numero, txtNC_nossonumero->text().trimmed(), QString()};
    QList<CampoAlterado> campos;
    QString sucesso;
    if (OptDadostitulo->isChecked()) {
        const DadosPedido d = dados();
        if (const auto r = criticarDados(d, true)) {
            plataforma::aviso(r->mensagem, r->titulo.isEmpty() ? plataforma::TituloAplicacao : r->titulo);
            focar(r->campo, r->selecionar);
            return;
        }
        // On inclusion the CEP lookup's result is dropped. salvarEdicao refuses the save when that
        // lookup returns true.
        if (!d.cepPagador.isEmpty())
            (void)BprValidaCep(d.cepPagador, nullptr, nullptr, false);
        p.situacao = QStringLiteral("A");
        campos = camposAlterados(d);
        sucesso = QStringLiteral("Alteração incluída com sucesso");
    } else {
        if (!plataforma::pergunta(QStringLiteral("Deseja baixar o título informado ?")))
            return;
        p.situacao = QStringLiteral("B");
        // A write-off stores only code 4, with the text of TxtValorConceder, which choosing
        // "Baixa" emptied and whose frame it disabled.
        campos = {{4, TxtValorConceder->text()}};
        sucesso = QStringLiteral("Baixa incluída com sucesso");
    }
    qint64 cod = 0;
    try {
        cod = incluirPedido(gCnnBanco, p, campos);
    } catch (const Erro &e) {
        plataforma::erro(QString::fromUtf8(e.what()));
        return;
    }
    plataforma::aviso(sucesso);
    const QString chave = QString::number(cod);
    m_chaveIncluida = chave;
    protegido(QStringLiteral("Erro ao atualizar a lista de alterações."),
              [&] { Atualiza(FrmAlteracaoTitulos_relaciona::Nome, chave); });
    close();
}

// The situation starts as "B", so a write-off sends no changed fields. Only "Dados do Título"
// sends fields, after criticarDados and the CEP lookup accept them. alterarPedido writes against
// the request that carregar kept in m_pedido. Every result other than Gravado warns and leaves the
// screen open.
void FrmAlteracaoTitulos::salvarEdicao()
{
    if (!OptDadostitulo->isChecked() && !OptBaixa->isChecked()) {
        plataforma::aviso(QStringLiteral("Informe a opção de alteração 'Dados do Título' ou 'Baixa do Título'"));
        return;
    }
    QList<CampoAlterado> campos;
    QString situacao = QStringLiteral("B");
    if (OptDadostitulo->isChecked()) {
        const DadosPedido d = dados();
        if (const auto r = criticarDados(d, false)) {
            plataforma::aviso(r->mensagem, r->titulo.isEmpty() ? plataforma::TituloAplicacao : r->titulo);
            focar(r->campo, r->selecionar);
            return;
        }
        if (!d.cepPagador.isEmpty() && BprValidaCep(d.cepPagador, nullptr, nullptr, false)) {
            focar(CampoRecusado::CepPagador, true);
            return;
        }
        situacao = QStringLiteral("A");
        campos = camposAlterados(d);
    }
    ResultadoEscrita r;
    try {
        r = alterarPedido(gCnnBanco, m_pedido, situacao, campos);
    } catch (const Erro &e) {
        plataforma::erro(QString::fromUtf8(e.what()));
        return;
    }
    switch (r) {
    case ResultadoEscrita::AlteradoPorOutro:
        plataforma::aviso(QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida."),
                          TituloAvisoPedido);
        return;
    case ResultadoEscrita::Excluido:
        plataforma::aviso(QStringLiteral("Erro ao alterar Titulo."), TituloAvisoPedido);
        return;
    case ResultadoEscrita::JaEnviado:
        plataforma::aviso(QStringLiteral("Alteração já enviada ao banco: somente consulta."), TituloAvisoPedido);
        return;
    case ResultadoEscrita::Gravado:
        break;
    }
    plataforma::aviso(QStringLiteral("Alteração concluída com sucesso"));
    const QString chave = QString::number(m_pedido.cod);
    protegido(QStringLiteral("Erro ao atualizar a lista de alterações."),
              [&] { Atualiza(FrmAlteracaoTitulos_relaciona::Nome, chave); });
    close();
}

// JaEnviado and AlteradoPorOutro warn and keep the screen open. Excluido warns of an error, but
// like Gravado it still refreshes the list, with no key, and closes the screen.
void FrmAlteracaoTitulos::excluir()
{
    if (!plataforma::pergunta(QStringLiteral("Deseja excluir a alteração do Título ?")))
        return;
    ResultadoEscrita r;
    try {
        r = excluirPedido(gCnnBanco, m_pedido);
    } catch (const Erro &e) {
        plataforma::erro(QString::fromUtf8(e.what()));
        return;
    }
    if (r == ResultadoEscrita::JaEnviado) {
        plataforma::aviso(QStringLiteral("Alteração já enviada ao banco: somente consulta."), TituloAvisoPedido);
        return;
    }
    if (r == ResultadoEscrita::AlteradoPorOutro) {
        plataforma::aviso(MensagemExclusaoNaoPermitida, TituloAvisoPedido);
        return;
    }
    if (r == ResultadoEscrita::Excluido)
        plataforma::aviso(QStringLiteral("Erro ao excluir Alteracao."), TituloAvisoPedido);
    else
        plataforma::aviso(QStringLiteral("Alteração foi excluída com sucesso"));
    protegido(QStringLiteral("Erro ao atualizar a lista de alterações."), [&] { Atualiza(FrmAlteracaoTitulos_relaciona::Nome); });
    close();
}

// The button always reads "Excluir", and the flag decides whether it is shown. cmdSalvar_Click
// honours m_exclusao only in consultation.
void FrmAlteracaoTitulos::definirExclusao(bool exclusao)
{
    m_exclusao = exclusao;
    cmdSalvar->setText(QStringLiteral("Excluir"));
    cmdSalvar->setVisible(exclusao);
}

// ChvPulaLostFocus stays raised for the whole load, so the change and leave handlers keep quiet.
// The Baixar guard lowers it on every way out, including the false return and an exception. The
// method returns false when lerPedido finds no request, and the screen is then left as it was.
bool FrmAlteracaoTitulos::carregar(qint64 cod)
{
    ChvPulaLostFocus = true;
    m_dataPelaDigitacao = false;
    struct Baixar {
        bool &f;
        ~Baixar() { f = false; }
    } baixar{ChvPulaLostFocus};
    const auto p = lerPedido(gCnnBanco, cod);
    if (!p)
        return false;
    m_pedido = *p;
    // Checking a radio button runs BprBaixa_Alteracao before the fields are written, so its
    // clearing does not undo the loaded data.
    if (p->situacao == QLatin1String("A")) {
        OptDadostitulo->setChecked(true);
        txtSituacao->setText(QStringLiteral("Alterado"));
    } else if (p->situacao == QLatin1String("B")) {
        OptBaixa->setChecked(true);
        txtSituacao->setText(QStringLiteral("Baixado"));
    }
    (void)escolherCedentePorCodigo(p->cedente);
    TxtNosso_numero->setText(nossoNumeroComNc(p->nossoNumero, p->nc));
    // A stored text is shown whole, even past what may be typed in its box.
    for (const CampoAlterado &c : p->campos) {
        switch (c.codigo) {
        case 4:
            if (p->situacao == QLatin1String("A"))
                escreverCampo(TxtValorConceder, c.conteudo);
            break;
        case 5:
            escreverCampo(txtValorCancelar, c.conteudo);
            break;
        case 6:
            CmbVCTO->setCurrentIndex(0);
            mskVencimento->setEnabled(m_modo == Modo::Edicao);
            mskVencimento->setText(c.conteudo);
            break;
        case 7:
            escreverCampo(txtIdentificacao, c.conteudo);
            break;
        case 8:
            escreverCampo(txtSeuNumero, c.conteudo);
            break;
        case 9:
            OptProtestarImediato->setChecked(true);
            break;
        case 10:
            OptCancelamento->setChecked(true);
            break;
        case 11:
            chkNaoJurosMora->setChecked(true);
            break;
        case 16:
            OptAlterarDias->setChecked(true);
            txtNumDias->setEnabled(true);
            escreverCampo(txtNumDias, c.conteudo);
            break;
        case 18:
            escreverCampo(pagador->nome, c.conteudo);
            break;
        case 19:
            escreverCampo(pagador->endereco, c.conteudo);
            break;
        case 20:
            escreverCampo(pagador->cidade, c.conteudo);
            break;
        case 21:
            pagador->cep->setClipText(c.conteudo);
            break;
        // Code 90 picks the drawer's kind from "F" or "J", with letter case ignored. Any other
        // value leaves no kind chosen.
        case 90:
            if (c.conteudo.toUpper() == QLatin1String("F"))
                sacador->cpf->setChecked(true);
            else if (c.conteudo.toUpper() == QLatin1String("J"))
                sacador->cnpj->setChecked(true);
            break;
        case 91:
            sacador->inscricao->setClipText(c.conteudo);
            break;
        case 92:
            escreverCampo(sacador->nome, c.conteudo);
            break;
        case 93:
            escreverCampo(sacador->endereco, c.conteudo);
            break;
        case 94:
            escreverCampo(sacador->cidade, c.conteudo);
            break;
        case 95:
            // Looked up and marked as a typed one: UF and city from the CEP table.
            sacador->cep->setClipText(QString(c.conteudo).remove(u'-'));
            checarCep(sacador->cep, sacador->uf, sacador->cidade,
                      m_modo == Modo::Edicao ? QStringLiteral("Informe o CEP do sacado")
                                             : QStringLiteral("Informe o CEP do pagador"));
            break;
        case 96:
            // A UF that is not in the list gives findText -1, which leaves the box blank.
            sacador->uf->setCurrentIndex(sacador->uf->findText(c.conteudo));
            break;
        default:
            break;
        }
    }
    // A request a remittance carried, and the consultation, take no input.
    if (m_modo == Modo::Consulta || p->enviado()) {
        BprHabilitaCampos(false);
        for (QWidget *w :
             {static_cast<QWidget *>(OptDadostitulo), static_cast<QWidget *>(OptBaixa), static_cast<QWidget *>(txtSeuNumero),
              static_cast<QWidget *>(CmbVCTO), static_cast<QWidget *>(mskVencimento), static_cast<QWidget *>(txtIdentificacao),
              static_cast<QWidget *>(TxtValorConceder), static_cast<QWidget *>(txtValorCancelar),
              static_cast<QWidget *>(OptProtestarImediato), static_cast<QWidget *>(OptAlterarDias),
              static_cast<QWidget *>(OptCancelamento), static_cast<QWidget *>(pagador), static_cast<QWidget *>(sacador)})
            w->setEnabled(false);
        // The consultation shows the protest days of a request that changes them.
        txtNumDias->setEnabled(m_modo == Modo::Consulta && OptAlterarDias->isChecked());
        if (m_modo == Modo::Edicao)
            cmdSalvar->setVisible(false);
    }
    return true;
}

} // namespace fx::titles::alteracao
