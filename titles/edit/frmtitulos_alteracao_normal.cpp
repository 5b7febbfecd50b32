#include "titles/edit/frmtitulos_alteracao_normal.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/nomeado.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/modal.h"
#include "shell/posicionainstrucoes.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/respostatitulo.h"
#include "titles/base/telas.h"
#include "titles/base/titulolido.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace fx::titles {
namespace {

QLineEdit *oculta(QWidget *pai, const char *nome)
{
    auto *t = nomeado(new QLineEdit(pai), nome);
    t->setVisible(false);
    return t;
}

} // namespace

FrmTitulos_alteracao_normal::FrmTitulos_alteracao_normal(QWidget *pai)
    : TelaTitulo(pai)
{
    setObjectName(Nome);
    setWindowTitle(Legenda);
    montarTela();
    ligarHandlers();
    ordenarTabulacao();
    Form_Load();
}

FrmTitulos_alteracao_normal::~FrmTitulos_alteracao_normal() = default;

QList<ParteInstrucao> FrmTitulos_alteracao_normal::partesQuadro(int nn) const
{
    QList<ParteInstrucao> partes = TelaTitulo::partesQuadro(nn);
    if (nn == 4 && !partes.isEmpty())
        partes[0].texto = "Pagamento antecipado, desconto ao dia de R$";
    return partes;
}

// --- the window ----------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::montarTela()
{
    QGroupBox *modalidade = montarModalidade();
    QGroupBox *impressao = montarImpressao(
        {QStringLiteral("Responsável pela Impressão"), QStringLiteral("Banco"), QStringLiteral("Beneficiário"), 1});
    QGroupBox *listas = montarListas();
    QGroupBox *dados = montarDadosTitulo();
    montarPagador();
    montarSacador();
    montarInstrucoes();
    QGroupBox *mensagens = montarMensagens();

    // Single title or parcel: never shown on this screen.
    OptCobUn = nomeado(new QRadioButton(QStringLiteral("Única"), this), "OptCobUn");
    OptCobParcelada = nomeado(new QRadioButton(QStringLiteral("Parcelada"), this), "OptCobParcelada");
    OptCobUn->setChecked(true);
    OptCobParcelada->setEnabled(false);
    OptCobUn->setVisible(false);
    OptCobParcelada->setVisible(false);

    // The beneficiary is shown, not changed; so are the nosso número and its digits.
    CmbCedente->setEnabled(false);
    txtNosso_numero->setEnabled(false);
    txtNC_nossonumero->setEnabled(false);
    txtValorTitulo->setMaxLength(17);
    {
        const QSignalBlocker bloqueio(CmbVCTO);
        CmbVCTO->clear();
        CmbVCTO->addItems({QStringLiteral("Data"), QStringLiteral("À Vista"), QStringLiteral("Apresentação")});
        CmbVCTO->setCurrentIndex(-1);
    }

    // The payer: no type chosen, no mask; typed, not picked.
    desmarcar(pagador->cnpj);
    pagador->outros->setVisible(true);
    pagador->inscricao->setMask(QString());
    pagador->inscricao->setMaxLength(14);
    // A stored "Outros" code is shown in as many characters.
    pagador->tamanhoOutros = 14;
    pagador->selecionar->setVisible(false);
    pagador->pesquisar->setVisible(false);
    pagador->pesquisar->setToolTip(QStringLiteral("Buscar Sacado já cadastrado"));
    CmdIncluiSacado = nomeado(new QPushButton(pagador), "CmdIncluiSacado");
    CmdIncluiSacado->setToolTip(QStringLiteral("Incluir Novo Sacado"));
    CmdIncluiSacado->setAutoDefault(false);
    CmdIncluiSacado->setVisible(false);
    for (QWidget *w : {static_cast<QWidget *>(pagador->endereco), static_cast<QWidget *>(pagador->cep),
                       static_cast<QWidget *>(pagador->cidade)})
        w->setEnabled(true);
    sacador->selecionar->setVisible(false);

    Txt_Cod_Titulo = oculta(this, "Txt_Cod_Titulo");
    ult_atualizacao = oculta(this, "ult_atualizacao");
    txt_seu_numero_original = oculta(this, "txt_seu_numero_original");
    txt_seu_numero_original->setMaxLength(10);

    CmdSalvarImprimir = nomeado(new QPushButton(QStringLiteral("Salvar e Imprimir"), this), "CmdSalvarImprimir");
    cmdSalvar = nomeado(new QPushButton(QStringLiteral("Salvar"), this), "cmdSalvar");
    cmdSalvar->setDefault(true);
    CmdCancel = nomeado(new QPushButton(QStringLiteral("Voltar"), this), "CmdCancel");
    definirCausaValidacao(CmdCancel, false);
    for (QPushButton *b : {CmdSalvarImprimir, cmdSalvar, CmdCancel})
        b->setAutoDefault(false);

    auto *linha1 = new QHBoxLayout;
    linha1->setSpacing(6);
    linha1->addWidget(modalidade);
    linha1->addWidget(impressao);
    linha1->addStretch(1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch(1);
    botoes->addWidget(CmdSalvarImprimir);
    botoes->addWidget(cmdSalvar);
    botoes->addWidget(CmdCancel);

    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(6, 4, 6, 4);
    v->setSpacing(2);
    v->addLayout(linha1);
    v->addWidget(listas);
    v->addWidget(dados);
    v->addWidget(pagador);
    v->addWidget(sacador);
    v->addWidget(instrucoes, 1);
    v->addWidget(mensagens);
    v->addLayout(botoes);

    setFixedSize(twips::tamanho(11595, 7755).expandedTo(minimumSizeHint()));
}

void FrmTitulos_alteracao_normal::ordenarTabulacao()
{
    QList<QWidget *> ordem{OptCobranca,     optDesconto,       optImprimeBanco,    OptImprimeCliente, CmbCedente,
                           CmbBloqueto,     cmbCarteira,       cmbDocumento,       mskdataEmissao,    txtseuNumero,
                           txtValorTitulo,  CmbVCTO,           mskVencimento,      cmbAceite,         txtIdentificacao,
                           txtNosso_numero, pagador->cnpj,     pagador->cpf,       pagador->outros,   pagador->inscricao,
                           pagador->nome,   pagador->endereco, pagador->cep,       pagador->cidade,   pagador->uf,
                           sacador->cnpj,   sacador->cpf,      sacador->inscricao, sacador->nome,     sacador->endereco};
    // The instruction fields come right after the drawer's address.
    for (const QString &nome : camposInstrucoes())
        ordem << instrucoes->controleInstrucao(nome);
    ordem << sacador->cep << sacador->uf << sacador->cidade << instrucoes->cmdInstrucoes << cmdSelMensagemFrente << CmdMsgVerso
          << cmdmsgcedente << CmdSalvarImprimir << cmdSalvar << CmdCancel << ChkMsgfrente << ChkMsgverso << chkMsgCedente;
    for (qsizetype i = 1; i < ordem.size(); ++i)
        setTabOrder(ordem.at(i - 1), ordem.at(i));
}

// --- opening and closing --------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::Form_Load()
{
    // A failure here goes to the loader, which reports it and closes the screen.
    BprPosicionaInstrucoes(this);
    gsTipoCobranca = QStringLiteral("C");
    gsRespImpressao = QStringLiteral("B");
    BprMontaBloquetos(QStringLiteral("C"), QStringLiteral("B"));
    BprMontaCedentes();
}

void FrmTitulos_alteracao_normal::showEvent(QShowEvent *evento)
{
    TelaTitulo::showEvent(evento);
    auto *moldura = qobject_cast<QMdiSubWindow *>(parentWidget());
    if (!moldura || moldura->property("fx_alteracaoPosta").toBool())
        return;
    moldura->setProperty("fx_alteracaoPosta", true);
    // At the top left corner of the main window, in its normal state.
    moldura->showNormal();
    moldura->move(0, 0);
}

void FrmTitulos_alteracao_normal::closeEvent(QCloseEvent *evento)
{
    definirTextoStatus(QString());
    evento->accept();
}

void FrmTitulos_alteracao_normal::CmdCancel_Click() { close(); }

// --- the pickers ------------------------------------------------------------------------------------

namespace {

template <class Seletor>
Seletor *seletorRegistrado(const QString &nome)
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro || !registro->telaRegistrada(nome))
        throw Erro(0, QStringLiteral("A tela %1 não está disponível.").arg(nome));
    // A picker whose load failed is not made (it has told the user).
    return registro->obterNova<Seletor>(nome);
}

} // namespace

messages::SeletorInstrucoes *FrmTitulos_alteracao_normal::criarSeletorInstrucoes()
{
    return seletorRegistrado<messages::SeletorInstrucoes>(NomeSeletorInstrucoes);
}

messages::SeletorMensagens *FrmTitulos_alteracao_normal::criarSeletorMensagens()
{
    return seletorRegistrado<messages::SeletorMensagens>(NomeSeletorMensagens);
}

// --- loading ---------------------------------------------------------------------------------------------

bool FrmTitulos_alteracao_normal::carregar(qint64 codTitulo)
{
    const std::optional<TituloLido> t = lerTitulo(gCnnBanco, codTitulo);
    if (!t)
        return false;
    plataforma::CursorEspera espera;
    preencher(*t);
    TentaFoco(mskdataEmissao);
    return true;
}

namespace {

// The payer's handlers take what the loader writes as loaded, not typed,
// while it fills the screen; the flag is given back as it was when it ends
// (the "Alterar" command clears it itself once the loader has returned).
class CarregandoTitulo {
public:
    CarregandoTitulo()
        : m_anterior(gbAlteracaoTituloNormal)
    {
        gbAlteracaoTituloNormal = true;
    }
    ~CarregandoTitulo() { gbAlteracaoTituloNormal = m_anterior; }
    CarregandoTitulo(const CarregandoTitulo &) = delete;
    CarregandoTitulo &operator=(const CarregandoTitulo &) = delete;

private:
    bool m_anterior;
};

} // namespace

void FrmTitulos_alteracao_normal::preencher(const TituloLido &t)
{
    const CarregandoTitulo carregando;
    Preenchimento preenchimento(*this);

    txt_seu_numero_original->setText(t.seuNumero);
    ult_atualizacao->setText(t.ultAtualizacao);
    Txt_Cod_Titulo->setText(QString::number(t.codTitulo));
    m_carregado = t.carregado();

    // The options, with what their handlers do to the screen.
    escolherModalidade(t.tipoCobranca);
    escolherImpressao(t.respImpressao);
    const bool desconto = optDesconto->isChecked();
    pagador->outros->setEnabled(!desconto);
    OptImprimeCliente->setEnabled(!desconto);
    gsTipoCobranca = modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida();
    gsRespImpressao = impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida();
    // The parcel rule of the seu número holds for a parcel of a series.
    {
        const QSignalBlocker b1(OptCobUn);
        const QSignalBlocker b2(OptCobParcelada);
        (t.parcela() ? OptCobParcelada : OptCobUn)->setChecked(true);
    }
    for (QComboBox *c : {cmbDocumento, cmbCarteira}) {
        const QSignalBlocker bloqueio(c);
        c->setEditText(QString());
        c->setEnabled(false);
    }
    {
        const QSignalBlocker bloqueio(CmbBloqueto);
        escolheLinhaUnica = false;
        BprMontaBloquetos(gsTipoCobranca, gsRespImpressao);
        escolheLinhaUnica = true;
    }
    habilitarSacador(false);

    escolherCedentePorCodigo(t.codCedente);
    definirNossoNumero(t.nossoNumero, t.ncNossoNumero);

    // The bloqueto and, from it, the message buttons and the other two lists.
    if (!escolherBloquetoPorCodigo(t.codBloqueto))
        throw Erro(0, QStringLiteral("O bloqueto %1 do título não está entre os bloquetos da modalidade e do responsável"
                                     " pela impressão.")
                          .arg(t.codBloqueto));
    const RegistroBloqueto b = *bloquetoEscolhido();
    aplicarMensagensDoBloqueto(b);
    {
        escolheLinhaUnica = false;
        const QSignalBlocker b1(cmbCarteira);
        const QSignalBlocker b2(cmbDocumento);
        BprMontaCarteiras();
        BprMontaDocumentos();
        escolheLinhaUnica = true;
    }
    CmdSalvarImprimir->setVisible(b.codBloqueto == 5 || b.codBloqueto == 6);
    if (escolherCarteiraPorCodigo(t.codCarteira))
        aplicarTravaJuros();
    if (escolherDocumentoPorCodigo(t.numDocumento))
        aplicarRegraDocumento();

    definirDataEmissao(t.dataEmissao);
    txtseuNumero->setText(t.seuNumero);
    escreverCampo(txtValorTitulo, t.valor ? t.valor->formatar(u"#,##0.00") : QString());

    const QString tipoVencimento = t.tipoVencimento.trimmed().toUpper();
    if (tipoVencimento == QLatin1String("1") || tipoVencimento == QLatin1String("9") || tipoVencimento == QLatin1String("D"))
        definirVencimento(tipoVencimento, t.dataVencimento);

    txtIdentificacao->setText(t.chaveCliente);
    definirAceite(t.aceite);

    // The payer and the drawer as the title keeps them; the payer's name
    // shown, not typed, and the drawer's limited by its type before it is
    // written.
    pagador->preencher(t.pagador());
    pagador->nome->setEnabled(false);
    const QString tipoSacador = t.tipoSacador.trimmed().toUpper();
    if (tipoSacador == QLatin1String("J"))
        limitarDigitacao(sacador->nome, 17);
    else if (tipoSacador == QLatin1String("F"))
        limitarDigitacao(sacador->nome, 20);
    sacador->preencher(t.sacador());
    m_sacadorTomado = chaveSacador();
    m_cepSacadorTomado = sacador->cep->ClipText();

    // The messages: a place the title carries gets its button, its box and
    // its stored text; any other place's box is unticked and its text emptied.
    const struct {
        const QString &indicador;
        const std::optional<QString> &texto;
        QString letra;
        QPushButton *botao;
        QCheckBox *marca;
        QPlainTextEdit *caixa;
    } locais[] = {{t.indMsgFrente, t.mensagemFrente, QStringLiteral("F"), cmdSelMensagemFrente, ChkMsgfrente, txtmensagem_Frente},
                  {t.indMsgVerso, t.mensagemVerso, QStringLiteral("V"), CmdMsgVerso, ChkMsgverso, txtmensagem_Verso},
                  {t.indMsgCedente, t.mensagemCedente, QStringLiteral("C"), cmdmsgcedente, chkMsgCedente, txtmensagem_Cedente}};
    for (const auto &l : locais) {
        if (l.indicador.trimmed().toUpper() == QLatin1String("S")) {
            l.botao->setEnabled(true);
            definirMensagem(l.letra, l.texto.value_or(QString()));
            const QSignalBlocker bloqueio(l.marca);
            l.marca->setEnabled(true);
            l.marca->setChecked(true);
        } else {
            definirMensagem(l.letra, QString());
        }
    }

    // A fresh screen shows none; a title shows its own and no other.
    BprLimpaInstrucoes();
    instrucoes->preencher(t.instrucoes, QuadroInstrucoes::CodigoSemQuadro::Ignorado);
}

// --- the drawer ------------------------------------------------------------------------------------------

void FrmTitulos_alteracao_normal::habilitarSacador(bool habilitar)
{
    HabilitaSacador(habilitar);
    for (QWidget *w :
         {static_cast<QWidget *>(sacador->endereco), static_cast<QWidget *>(sacador->cep), static_cast<QWidget *>(sacador->nome)})
        w->setEnabled(habilitar);
    if (habilitar)
        return;
    sacador->inscricao->setClipText(QString());
    sacador->nome->clear();
}

// --- saving ---------------------------------------------------------------------------------------------------

AlteracaoTitulo FrmTitulos_alteracao_normal::alteracaoDaTela() const
{
    AlteracaoTitulo a;
    a.titulo = m_carregado;
    DadosTitulo &d = a.dados;
    d.tipoCobranca = modalidadeEscolhida().isEmpty() ? gsTipoCobranca : modalidadeEscolhida();
    d.respImpressao = impressaoEscolhida().isEmpty() ? gsRespImpressao : impressaoEscolhida();
    lerTituloDaTela(d);
    return a;
}

bool FrmTitulos_alteracao_normal::salvar()
{
    // The field being left first; it has told the user when it refuses.
    if (!validarControles(this))
        return false;
    // A drawer's CEP changed but never left for a field that checks it (an
    // option took the focus): its city and UF are the new CEP's all the same.
    if (sacador->inscricao->isEnabled() && sacador->cep->ClipText() != m_cepSacadorTomado) {
        bool ignorado = false;
        if (!protegido(QStringLiteral("Erro ao verificar o campo CEP do Sacador."),
                       [this, &ignorado] { MskCEPSacador_Validate(ignorado); }))
            return false;
    }
    mbolTituloSalvo = false;
    if (BprCritica())
        return false;

    // A title the bank answered though no remittance holds it as sent is
    // saved only when the user says so, asked by its answer as the database
    // holds it now; "Não" first.
    std::optional<resposta::RespostaDoBanco> respondido;
    if (!protegido(MensagemErroAlterarTitulo,
                   [this, &respondido] { respondido = resposta::respostaDoTitulo(gCnnBanco, m_carregado); }))
        return false;
    if (respondido && !plataforma::pergunta(resposta::perguntaAlteracao(*respondido), false))
        return false;

    const AlteracaoTitulo a = alteracaoDaTela();
    gsTipoCobranca = a.dados.tipoCobranca;
    gsRespImpressao = a.dados.respImpressao;
    ResultadoAlteracao r;
    {
        plataforma::CursorEspera espera;
        r = alterarTitulo(gCnnBanco, a);
    }
    // Told only now that the transaction is over.
    switch (r.resultado) {
    case ResultadoAlteracaoTitulo::Gravado:
        break;
    case ResultadoAlteracaoTitulo::AlteradoPorOutro:
        plataforma::aviso(MensagemAlteracaoNaoPermitida, TituloAviso);
        return false;
    case ResultadoAlteracaoTitulo::Excluido:
        plataforma::aviso(MensagemErroAlterarTitulo, TituloAviso);
        return false;
    case ResultadoAlteracaoTitulo::Falha:
        mostrarFalha(r.mensagem, r.causa);
        return false;
    }
    mbolTituloSalvo = true;
    // The screen shows the title as saved.
    m_carregado.ultAtualizacao = r.ultAtualizacao;
    plataforma::aviso(MensagemTituloAlterado, TituloAviso);
    // The title list shows the title changed, selected; a failure there is
    // no failure of the save.
    const QString chave = Txt_Cod_Titulo->text().trimmed();
    protegido(QStringLiteral("Erro ao atualizar a lista de Títulos."), [&chave] { AtualizaSeAberta(NomeListaTitulos, chave); });
    return true;
}

void FrmTitulos_alteracao_normal::cmdSalvar_Click()
{
    if (salvar() && !mbolManterTelaAberta)
        close();
}

void FrmTitulos_alteracao_normal::CmdSalvarImprimir_Click()
{
    mbolManterTelaAberta = true;
    cmdSalvar_Click();
    mbolManterTelaAberta = false;
    if (!mbolTituloSalvo)
        return;
    // The envelope (bloqueto 5) prints as "CCB", every other one as "CSB".
    const RegistroBloqueto *b = bloquetoEscolhido();
    const QString tipo = b && b->codBloqueto == 5 ? QStringLiteral("CCB") : QStringLiteral("CSB");
    try {
        // The title as saved, and no other under its code.
        imprimirTitulo(m_carregado, tipo);
    } catch (const Erro &e) {
        // Once: the title is saved, the dialog is not opened again.
        mostrarFalhaDeImpressao(e);
    } catch (const std::exception &e) {
        mostrarFalha(QString(), e);
    }
    close();
}

} // namespace fx::titles
