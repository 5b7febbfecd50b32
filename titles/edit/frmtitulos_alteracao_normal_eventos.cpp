// What the options, the lists, the instruction boxes and the payer's fields
// of the edit screen do to the screen when they change, and the fields as
// the user types and leaves them: the key filters, the whole text selected
// on entry and the check each field runs when it is left (the rules without
// a window in camposalteracao.h).

#include "titles/edit/frmtitulos_alteracao_normal.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"
#include "titles/base/numerostitulo.h"
#include "titles/edit/camposalteracao.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::titles {

void FrmTitulos_alteracao_normal::ligarHandlers()
{
    ligarOpcao(OptCobranca, &FrmTitulos_alteracao_normal::OptCobranca_Click);
    ligarOpcao(optDesconto, &FrmTitulos_alteracao_normal::optDesconto_Click);
    ligarOpcao(optImprimeBanco, &FrmTitulos_alteracao_normal::optImprimeBanco_Click);
    ligarOpcao(OptImprimeCliente, &FrmTitulos_alteracao_normal::OptImprimeCliente_Click);
    ligarOpcao(pagador->cnpj, &FrmTitulos_alteracao_normal::OptCNPJSAC_Click);
    ligarOpcao(pagador->cpf, &FrmTitulos_alteracao_normal::OptCPFSAC_Click);
    ligarOpcao(pagador->outros, &FrmTitulos_alteracao_normal::OptOutros_Click);
    ligarOpcao(sacador->cnpj, &FrmTitulos_alteracao_normal::optCnpjSacador_Click);
    ligarOpcao(sacador->cpf, &FrmTitulos_alteracao_normal::optCPFSacador_Click);

    // A list's Click runs on a choice, by the user or by code.
    ligarLista(CmbBloqueto, &FrmTitulos_alteracao_normal::CmbBloqueto_Click);
    ligarLista(cmbCarteira, &FrmTitulos_alteracao_normal::cmbCarteira_Click);
    ligarLista(cmbDocumento, &FrmTitulos_alteracao_normal::cmbDocumento_Click);
    ligarLista(CmbVCTO, &FrmTitulos_alteracao_normal::CmbVCTO_Click);

    connect(pagador->inscricao, &MaskField::Change, this, [this] { mskInscricao_sac_Change(); });
    connect(eventos(pagador->inscricao), &EventosCampo::LostFocus, this, [this] { mskInscricao_sac_LostFocus(); });
    connect(eventos(sacador->inscricao), &EventosCampo::LostFocus, this, [this] { mskInscricao_sacador_LostFocus(); });
    connect(pagador->pesquisar, &QPushButton::clicked, this, [this] { CmdPesquisa_Click(); });
    connect(CmdIncluiSacado, &QPushButton::clicked, this, [this] { CmdIncluiSacado_Click(); });
    connect(cmdSalvar, &QPushButton::clicked, this, [this] { cmdSalvar_Click(); });
    connect(CmdSalvarImprimir, &QPushButton::clicked, this, [this] { CmdSalvarImprimir_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { CmdCancel_Click(); });

    ligarCampos();
}

// --- modality and printing party ------------------------------------------------------------------

void FrmTitulos_alteracao_normal::OptCobranca_Click()
{
    gsTipoCobranca = QStringLiteral("C");
    pagador->outros->setEnabled(true);
    esvaziarCascata();
    habilitarSacador(false);
    OptCobParcelada->setEnabled(true);
    OptImprimeCliente->setEnabled(true);
    BprLimpaInstrucoes();
}

void FrmTitulos_alteracao_normal::optDesconto_Click()
{
    gsTipoCobranca = QStringLiteral("D");
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        c->setEditText(QString());
        c->setEnabled(false);
    }
    pagador->outros->setEnabled(false);
    desmarcar(pagador->outros);
    esvaziarCascata();
    habilitarSacador(false);
    OptCobParcelada->setEnabled(false);
    OptCobUn->setChecked(true);
    // A desconto title is printed by the bank.
    optImprimeBanco->setChecked(true);
    OptImprimeCliente->setEnabled(false);
    BprLimpaInstrucoes();
}

void FrmTitulos_alteracao_normal::optImprimeBanco_Click()
{
    CmdSalvarImprimir->setVisible(false);
    gsRespImpressao = QStringLiteral("B");
    esvaziarCascata();
}

void FrmTitulos_alteracao_normal::OptImprimeCliente_Click()
{
    CmdSalvarImprimir->setVisible(true);
    gsRespImpressao = QStringLiteral("C");
    esvaziarCascata();
    habilitarSacador(false);
}

// --- the lists -------------------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::CmbBloqueto_Click()
{
    const RegistroBloqueto *escolhido = bloquetoEscolhido();
    if (!escolhido)
        return;
    aplicarMensagensDoBloqueto(*escolhido);
    BprMontaCarteiras();
    BprMontaDocumentos();
}

void FrmTitulos_alteracao_normal::cmbCarteira_Click() { aplicarTravaJuros(); }

void FrmTitulos_alteracao_normal::cmbDocumento_Click()
{
    if (cmbDocumento->currentText().trimmed().isEmpty())
        return;
    aplicarRegraDocumento();
}

void FrmTitulos_alteracao_normal::CmbVCTO_Click()
{
    const QString tipo = CmbVCTO->currentText().trimmed().toUpper();
    if (tipo.isEmpty())
        return;
    if (tipo == QLatin1String("DATA")) {
        mskVencimento_APRESENTACAO->setClipText(QString());
        mskVencimento_AVISTA->setClipText(QString());
        mskVencimento->setEnabled(true);
        OptCobParcelada->setEnabled(true);
        return;
    }
    const bool apresentacao = tipo == QStringLiteral("APRESENTAÇÃO");
    if (!apresentacao && tipo != QStringLiteral("À VISTA"))
        return;
    mskVencimento->setEnabled(false);
    mskVencimento->setClipText(QString());
    OptCobParcelada->setEnabled(false);
    OptCobUn->setChecked(true);
    (apresentacao ? mskVencimento_AVISTA : mskVencimento_APRESENTACAO)->setClipText(QString());
    if (!mskdataEmissao->ClipText().isEmpty())
        (apresentacao ? mskVencimento_APRESENTACAO : mskVencimento_AVISTA)->setText(Data::hoje().somarDias(15).ddMmAaaa());
}

// --- payer and drawer --------------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::trocarMascaraPagador(const QString &mascara, int tamanho)
{
    pagador->inscricao->setMask(mascara);
    if (mascara.isEmpty())
        pagador->inscricao->setMaxLength(tamanho);
    pagador->inscricao->setClipText(QString());
}

void FrmTitulos_alteracao_normal::OptCNPJSAC_Click()
{
    trocarMascaraPagador(MascarasPadrao::Cnpj, 0);
    if (!gbAlteracaoTituloNormal)
        TentaFoco(pagador->inscricao);
}

void FrmTitulos_alteracao_normal::OptCPFSAC_Click()
{
    trocarMascaraPagador(MascarasPadrao::Cpf, 0);
    if (!gbAlteracaoTituloNormal)
        TentaFoco(pagador->inscricao);
}

void FrmTitulos_alteracao_normal::OptOutros_Click()
{
    trocarMascaraPagador(QString(), 14);
    if (gbAlteracaoTituloNormal)
        return;
    TentaFoco(pagador->inscricao);
    // No protest for such a payer.
    instrucoes->Fra_instrucao(16)->setVisible(false);
    instrucoes->chkInstrucao(16)->setChecked(false);
    instrucoes->txtPrazo_instr16->clear();
}

void FrmTitulos_alteracao_normal::optCnpjSacador_Click()
{
    sacador->inscricao->setMask(MascarasPadrao::Cnpj);
    limitarDigitacao(sacador->nome, 17);
}

void FrmTitulos_alteracao_normal::optCPFSacador_Click()
{
    sacador->inscricao->setMask(MascarasPadrao::Cpf);
    limitarDigitacao(sacador->nome, 20);
}

void FrmTitulos_alteracao_normal::mskInscricao_sac_LostFocus() { CmdPesquisa_Click(); }

void FrmTitulos_alteracao_normal::CmdPesquisa_Click()
{
    if (gbAlteracaoTituloNormal || preenchendo())
        return;
    if (!pagador->cnpj->isChecked() && !pagador->cpf->isChecked() && !pagador->outros->isChecked()) {
        plataforma::aviso(MensagemTipoInscricao);
        return;
    }
    TelaTitulo::CmdPesquisa_Click();
}

QString FrmTitulos_alteracao_normal::chaveSacador() const
{
    return sacador->tipo() + u'|' + sacador->inscricao->ClipText().trimmed();
}

void FrmTitulos_alteracao_normal::mskInscricao_sacador_LostFocus()
{
    if (gbAlteracaoTituloNormal || preenchendo())
        return;
    // The drawer left as it was is not asked about again.
    const QString chave = chaveSacador();
    if (chave == m_sacadorTomado)
        return;
    m_sacadorTomado = chave;
    const std::optional<SacadoCadastrado> s = BprPesquisaSacador();
    if (!s)
        return;
    // The registered drawer's own UF, none when it is none of the list's
    // (the shared look-up leaves the list alone then).
    sacador->uf->setCurrentIndex(sacador->uf->findText(s->uf.trimmed().toUpper()));
    m_cepSacadorTomado = sacador->cep->ClipText();
}

void FrmTitulos_alteracao_normal::MskCEPSacador_Validate(bool &)
{
    const QString digitos = sacador->cep->ClipText();
    if (digitos == m_cepSacadorTomado)
        return;
    // The city and UF were the CEP's before: emptied, then the new one's.
    sacador->cidade->clear();
    sacador->uf->setCurrentIndex(-1);
    checarCep(sacador->cep, sacador->uf, sacador->cidade, QStringLiteral("Informe o CEP do sacador"));
    m_cepSacadorTomado = digitos;
}

void FrmTitulos_alteracao_normal::CmdIncluiSacado_Click()
{
    if (RegistroTelas *r = RegistroTelas::atual())
        protegido(QStringLiteral("Erro ao abrir a Inclusão de Pagador/Sacador."),
                  [r] { r->mostrarModal(QStringLiteral("FrmSacado_inclusao")); });
}

// --- the fields as typed and left ----------------------------------------------------------------

namespace {

// The bloqueto, carteira and document lists take no typed key, Backspace
// neither: a value is chosen from the list.
void descartarTeclaEdicao(int &KeyAscii) { KeyAscii = 0; }

// A box with no rule of its own: every key reaches it (the framework still
// drops a character the code page cannot carry).
void deixarTeclaEdicao(int &) { }

// Whether the list's shown text is its chosen item.
bool itemDaListaEdicao(const QComboBox *lista)
{
    const int i = lista->currentIndex();
    return i >= 0 && lista->itemText(i) == lista->currentText();
}

} // namespace

void FrmTitulos_alteracao_normal::ligarChecagem(QWidget *campo, const QString &nome, std::function<void(bool &)> check)
{
    const QString falha = QStringLiteral("Erro ao verificar o campo %1.").arg(nome);
    ligarCheck(
        campo,
        [this, falha, check](bool &Cancel) {
            // The loader's writes are no typing.
            if (gbAlteracaoTituloNormal || preenchendo())
                return;
            // A value whose check could not end is not accepted.
            if (!protegido(falha, [&] { check(Cancel); }))
                Cancel = true;
        },
        false);
}

void FrmTitulos_alteracao_normal::ligarCampos()
{
    ligarTeclasCampos();
    ligarCamposListas();
    ligarCamposDados();
    ligarCamposInstrucoes();
    ligarCamposPessoas();
}

// The options that run no field's check, the key filters (Enter always
// reaches "Salvar") and the whole text selected on entry.
void FrmTitulos_alteracao_normal::ligarTeclasCampos()
{
    // The options run no field's check when they take the focus.
    for (QRadioButton *o : {OptCobUn, OptCobParcelada, OptCobranca, optDesconto, OptImprimeCliente, optImprimeBanco})
        definirCausaValidacao(o, false);

    // --- key filters; Enter always reaches "Salvar" ---
    const auto filtro = [](QWidget *campo, FiltroTecla f) { instalarFiltroTecla(campo, filtroComEnter(std::move(f))); };
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento})
        filtro(c, descartarTeclaEdicao);
    filtro(cmbAceite, FiltroTeclaMaiuscula);
    filtro(txtIdentificacao, FiltroTeclaTexto);
    filtro(txtseuNumero, FiltroTeclaSeuNumero);
    // A minus sign is no key of an amount, but a negative amount pasted
    // keeps it, so that the value's check refuses it instead of the amount
    // silently becoming positive.
    filtro(txtValorTitulo, [](int &KeyAscii) {
        if (KeyAscii != '-' || !filtrandoColagem())
            FiltroTeclaValor(KeyAscii);
    });
    for (const QString &nome : camposInstrucoes()) {
        auto *caixa = qobject_cast<QLineEdit *>(instrucoes->controleInstrucao(nome));
        if (!caixa || qobject_cast<MaskField *>(caixa))
            continue;
        // No length limit here: the checks judge what is typed.
        caixa->setMaxLength(32767);
        if (caixa == instrucoes->txtValor_instr01)
            filtro(caixa, deixarTeclaEdicao);
        else if (caixa == instrucoes->txtPerc_instr12 || caixa == instrucoes->txtPerc_instr13)
            filtro(caixa, filtroPercentual(caixa));
        else
            filtro(caixa, FiltroTeclaValor);
    }
    connect(pagador->inscricao, &MaskField::KeyPress, this, [](int &KeyAscii) { FiltroTeclaMaiuscula(KeyAscii); });
    filtro(pagador->nome, FiltroTeclaTexto);
    filtro(sacador->nome, FiltroTeclaTexto);
    filtro(pagador->endereco, FiltroTeclaEndereco);
    filtro(pagador->cidade, FiltroTeclaCidade);
    filtro(pagador->uf, FiltroTeclaUF);
    filtro(sacador->endereco, deixarTeclaEdicao);
    // Typed only for a drawer's CEP the CEP table does not serve, as on the
    // entry screen.
    filtro(sacador->cidade, deixarTeclaEdicao);
    filtro(sacador->uf, FiltroTeclaUF);

    // --- the whole text selected on entry ---
    for (QWidget *w : std::initializer_list<QWidget *>{cmbAceite, mskdataEmissao, mskVencimento, txtIdentificacao, txtseuNumero,
                                                       pagador->inscricao, pagador->nome, pagador->endereco, pagador->cidade,
                                                       pagador->cep, sacador->inscricao, sacador->nome})
        selecionarAoEntrar(w);
    for (const QString &nome : camposInstrucoes()) {
        QWidget *w = instrucoes->controleInstrucao(nome);
        if (w && w != instrucoes->txtValor_instr01)
            selecionarAoEntrar(w);
    }
}

// The lists and the aceite: their leave checks, and a text that is no row
// told when left for an option or "Voltar".
void FrmTitulos_alteracao_normal::ligarCamposListas()
{
    ligarChecagem(CmbBloqueto, QStringLiteral("Bloqueto"), [this](bool &Cancel) {
        if (vazio(CmbBloqueto->currentText())) {
            AvisoValidacao(CmbBloqueto, QStringLiteral("Informe o Bloqueto"), Cancel);
            return;
        }
        if (!itemDaListaEdicao(CmbBloqueto)) {
            AvisoValidacao(CmbBloqueto, MensagemOpcaoValida, Cancel, TituloAviso);
            return;
        }
        const RegistroBloqueto *b = bloquetoEscolhido();
        CmdSalvarImprimir->setVisible(b && (b->codBloqueto == 5 || b->codBloqueto == 6));
    });
    ligarChecagem(cmbCarteira, QStringLiteral("Carteira"), [this](bool &Cancel) {
        const bool semTexto = vazio(cmbCarteira->currentText());
        if (semTexto && cmbCarteira->isEnabled()) {
            AvisoValidacao(cmbCarteira, QStringLiteral("Informe a carteira"), Cancel);
            return;
        }
        if (!semTexto && !itemDaListaEdicao(cmbCarteira)) {
            AvisoValidacao(cmbCarteira, MensagemOpcaoValida, Cancel, TituloAviso);
            return;
        }
        if (!semTexto) {
            // The fine percentages take the carteira's decimals.
            const QString remessa = carteiraEscolhida() ? carteiraEscolhida()->codRemessa : QString();
            for (QLineEdit *p : {instrucoes->txtPerc_instr12, instrucoes->txtPerc_instr13})
                if (!vazio(p->text()))
                    escreverCampo(p, percentualMultaDaCarteira(p->text(), remessa));
        }
        aplicarTravaJuros();
    });
    ligarChecagem(cmbDocumento, QStringLiteral("Documento"), [this](bool &Cancel) {
        if (vazio(cmbDocumento->currentText()))
            AvisoValidacao(cmbDocumento, QStringLiteral("Informe o documento"), Cancel);
        else if (!itemDaListaEdicao(cmbDocumento))
            AvisoValidacao(cmbDocumento, MensagemOpcaoValida, Cancel, TituloAviso);
    });
    // Left for an option or "Voltar", which run no check.
    for (QComboBox *c : {CmbBloqueto, cmbCarteira, cmbDocumento})
        avisarForaDaListaAoSair(c);
    ligarChecagem(cmbAceite, QStringLiteral("Aceite"), [this](bool &Cancel) {
        const QString texto = cmbAceite->currentText().trimmed().toUpper();
        if (texto.isEmpty())
            MarcaCampoObrigatorio(cmbAceite, QStringLiteral("Informe o aceite"));
        else if (texto != QLatin1String("S") && texto != QLatin1String("N"))
            AvisoValidacao(cmbAceite, QStringLiteral("Aceite deve ser 'S' ou 'N'"), Cancel);
        else
            DesmarcaCampoObrigatorio(cmbAceite);
    });
}

// The title's data: the dates, the seu número and the value.
void FrmTitulos_alteracao_normal::ligarCamposDados()
{
    ligarChecagem(mskdataEmissao, QStringLiteral("Dt. Emissão"), [this](bool &Cancel) { mskdataEmissao_Validate(Cancel); });
    ligarChecagem(mskVencimento, QStringLiteral("Vencimento"), [this](bool &Cancel) {
        aplicarResultado(mskVencimento,
                         checarVencimentoAlteracao(mskVencimento->ClipText(), mskVencimento->Text(), mskdataEmissao->ClipText(),
                                                   mskdataEmissao->Text(), Data::hoje()),
                         Cancel);
    });
    ligarChecagem(txtseuNumero, QStringLiteral("Seu Número"), [this](bool &Cancel) {
        aplicarResultado(txtseuNumero, checarSeuNumeroAlteracao(txtseuNumero->text()), Cancel);
    });
    ligarDigitacaoValorTitulo();
    ligarChecagem(txtValorTitulo, QStringLiteral("Valor do Título"), [this](bool &Cancel) {
        const RegistroBloqueto *b = bloquetoEscolhido();
        aplicarResultado(txtValorTitulo,
                         checarValorTituloAlteracao(txtValorTitulo->text(), b != nullptr, b ? b->codDocumento : QString()),
                         Cancel);
    });
    connect(eventos(txtValorTitulo), &EventosCampo::LostFocus, this, [this] {
        protegido(QStringLiteral("Erro ao verificar o campo Valor do Título."), [this] { formatarValorTituloAoSair(); });
    });
}

// The instruction fields: dates, values (the abatement typed without its
// points), percentages and terms.
void FrmTitulos_alteracao_normal::ligarCamposInstrucoes()
{
    for (const auto &[nn, campo] : instrucoes->campos<MaskField>(ParteInstrucao::Data))
        ligarChecagem(
            campo, QStringLiteral("Data da instrução %1").arg(numeroInstrucao(nn)), [this, nn = nn, campo = campo](bool &Cancel) {
                aplicarResultado(
                    campo, checarDataInstrucaoAlteracao(nn, campo->ClipText(), campo->Text(), vencimentoDaTela(), Data::hoje()),
                    Cancel);
            });
    // The abatement (01) has its own check, below.
    for (const auto &[nn, campo] : instrucoes->campos(ParteInstrucao::Valor))
        if (nn != 1)
            ligarChecagem(campo, QStringLiteral("Valor da instrução %1").arg(numeroInstrucao(nn)),
                          [this, nn = nn, campo = campo](bool &Cancel) {
                              aplicarResultado(campo, checarValorInstrucaoAlteracao(nn, campo->text(), txtValorTitulo->text()),
                                               Cancel);
                          });
    ligarChecagem(instrucoes->txtValor_instr01, QStringLiteral("Valor da instrução 01"),
                  [this](bool &Cancel) { txtValor_instr01_Validate(Cancel); });
    connect(eventos(instrucoes->txtValor_instr01), &EventosCampo::GotFocus, this, [this] {
        // The points first: a shorter limit would cut the text it holds.
        escreverCampo(instrucoes->txtValor_instr01, instrucoes->txtValor_instr01->text().remove(u'.'));
        instrucoes->txtValor_instr01->setMaxLength(14);
        SelecionaTextoAoEntrar(instrucoes->txtValor_instr01);
    });
    connect(instrucoes->txtValor_instr01, &QLineEdit::textChanged, this, [this] { txtValor_instr01_Change(); });
    for (const auto &[nn, campo] : instrucoes->campos(ParteInstrucao::Percentual))
        ligarChecagem(campo, QStringLiteral("Percentual da instrução %1").arg(numeroInstrucao(nn)),
                      [this, nn = nn, campo = campo](bool &Cancel) {
                          aplicarResultado(campo, checarPercentualInstrucaoAlteracao(nn, campo->text()), Cancel);
                      });
    for (const auto &[nn, campo] : instrucoes->campos(ParteInstrucao::Prazo))
        ligarChecagem(campo, QStringLiteral("Prazo da instrução %1").arg(numeroInstrucao(nn)),
                      [this, nn = nn, campo = campo](bool &Cancel) {
                          aplicarResultado(campo, checarPrazoInstrucaoAlteracao(nn, campo->text()), Cancel);
                      });
}

// The payer and the drawer: inscriptions and CEPs checked when left, the
// names, the address and the city marked when empty.
void FrmTitulos_alteracao_normal::ligarCamposPessoas()
{
    ligarChecagem(pagador->inscricao, QStringLiteral("Inscrição do Pagador"),
                  [this](bool &Cancel) { mskInscricao_sac_Validate(Cancel); });
    ligarChecagem(pagador->cep, QStringLiteral("CEP do Pagador"), [this](bool &Cancel) { MskCEPSacado_Validate(Cancel); });
    ligarChecagem(sacador->cep, QStringLiteral("CEP do Sacador"), [this](bool &Cancel) { MskCEPSacador_Validate(Cancel); });
    const struct {
        QLineEdit *caixa;
        const char *nome;
        QString dica;
    } marcados[] = {{pagador->nome, "Nome do Pagador", QStringLiteral("Informe o nome do pagador")},
                    {pagador->endereco, "Endereço do Pagador", QStringLiteral("Informe o endereço do pagador")},
                    {pagador->cidade, "Cidade do Pagador", QStringLiteral("Informe a cidade do pagador")},
                    {sacador->nome, "Nome do Sacador", QStringLiteral("Informe o nome do sacador")}};
    for (const auto &m : marcados) {
        QLineEdit *caixa = m.caixa;
        const QString dica = m.dica;
        ligarChecagem(caixa, QString::fromUtf8(m.nome), [caixa, dica](bool &) { marcarSeVazio(caixa, dica); });
    }
    ligarChecagem(pagador->uf, QStringLiteral("UF do Pagador"), [this](bool &Cancel) {
        if (vazio(pagador->uf->currentText()))
            AvisoValidacao(pagador->uf, QStringLiteral("Informe o estado (UF) do pagador"), Cancel);
    });
    ligarChecagem(sacador->inscricao, QStringLiteral("Inscrição do Sacador"), [this](bool &Cancel) {
        if (!sacador->cnpj->isChecked() && !sacador->cpf->isChecked()) {
            if (vazio(sacador->inscricao->ClipText()))
                MarcaCampoObrigatorio(sacador->inscricao, QStringLiteral("Informe a inscrição do sacador"));
            else
                DesmarcaCampoObrigatorio(sacador->inscricao);
            return;
        }
        // The length is the library's to judge.
        if (!RegraInscricao(sacador->inscricao, sacador->cpf->isChecked() ? TipoInscricao::Cpf : TipoInscricao::Cnpj,
                            QStringLiteral("Informe a inscrição do sacador"), Cancel))
            SelecionaTextoAoEntrar(sacador->inscricao);
    });
}

void FrmTitulos_alteracao_normal::txtValor_instr01_Validate(bool &Cancel)
{
    const ResultadoCampo r = checarAbatimento(instrucoes->txtValor_instr01->text(), txtValorTitulo->text());
    // Accepted after its last test (a title value to compare with): room for the points.
    if (r.aceito() && r.texto && !vazio(txtValorTitulo->text()))
        instrucoes->txtValor_instr01->setMaxLength(17);
    aplicarResultado(instrucoes->txtValor_instr01, r, Cancel);
}

void FrmTitulos_alteracao_normal::txtValor_instr01_Change()
{
    if (ChvFormatandoValor || gbAlteracaoTituloNormal || preenchendo())
        return;
    const QString texto = instrucoes->txtValor_instr01->text();
    const QString simples = QString(texto).remove(u'.');
    // Run while typing: the refusal keeps nothing; a failure is told.
    const auto checar = [this] {
        bool ignorado = false;
        protegido(QStringLiteral("Erro ao verificar o campo Valor da instrução 01."),
                  [&] { txtValor_instr01_Validate(ignorado); });
    };
    if (texto.contains(u',')) {
        if (simples.size() == 14)
            checar();
    } else if (simples.size() == 13) {
        checar();
        // Eleven whole digits and two decimals; writing it is a change too,
        // which checks the value once more.
        instrucoes->txtValor_instr01->setText(simples.left(11) + u',' + simples.mid(11, 2));
        checar();
    }
}

void FrmTitulos_alteracao_normal::mskInscricao_sac_Validate(bool &Cancel)
{
    const TipoPagador tipo = pagador->cnpj->isChecked()     ? TipoPagador::Cnpj
                             : pagador->cpf->isChecked()    ? TipoPagador::Cpf
                             : pagador->outros->isChecked() ? TipoPagador::Outros
                                                            : TipoPagador::Nenhum;
    const ResultadoCampo r = checarInscricaoPagador(tipo, pagador->inscricao->ClipText());
    if (tipo == TipoPagador::Nenhum) {
        // Told, and sent to the types; the leave goes on.
        plataforma::aviso(r.mensagem);
        TentaFoco(pagador->cnpj);
        return;
    }
    if (!r.aceito() || r.marca != ResultadoCampo::Marca::Manter || tipo == TipoPagador::Outros) {
        aplicarResultado(pagador->inscricao, r, Cancel);
        return;
    }
    if (!RegraInscricao(pagador->inscricao, tipo == TipoPagador::Cpf ? TipoInscricao::Cpf : TipoInscricao::Cnpj,
                        QStringLiteral("Informe a inscrição do pagador"), Cancel))
        SelecionaTextoAoEntrar(pagador->inscricao);
}

void FrmTitulos_alteracao_normal::MskCEPSacado_Validate(bool &Cancel)
{
    const QString digitos = pagador->cep->ClipText();
    if (vazio(digitos)) {
        // The city and the UF stay as they are.
        MarcaCampoObrigatorio(pagador->cep, QStringLiteral("Informe o CEP do pagador"));
        return;
    }
    if (digitos.size() != DigitosCep) {
        AvisoValidacao(pagador->cep, QStringLiteral("CEP deve ter 8 dígitos"), Cancel);
        SelecionaTextoAoEntrar(pagador->cep);
        return;
    }
    // A place not served is told by the look-up and accepted.
    if (BprValidaCep(digitos, pagador->uf, pagador->cidade, false)) {
        TentaFoco(pagador->cep);
        Cancel = true;
        SelecionaTextoAoEntrar(pagador->cep);
        return;
    }
    DesmarcaCampoObrigatorio(pagador->cep);
    if (vazio(cmbCarteira->currentText()))
        return;
    // The carteira's species rule: told, the CEP kept; the save refuses it.
    const QString regra = regraEspecieCep(gCnnBanco, cmbCarteira->currentText().left(4), digitos);
    if (!regra.isEmpty())
        AlertaValidacao(pagador->cep, regra);
}

} // namespace fx::titles
