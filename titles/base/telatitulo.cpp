#include "titles/base/telatitulo.h"

#include "core/widgets/campos.h"
#include "core/widgets/combodigitacao.h"
#include "core/widgets/nomeado.h"
#include "core/widgets/regrascampos.h"
#include "maskfield/maskfield.h"
#include "shell/twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QResizeEvent>
#include <QStyle>
#include <QVBoxLayout>

namespace fx::titles {

// --- the instruction frames ---------------------------------------------------------------

namespace {

using P = ParteInstrucao;

const QList<ParteInstrucao> Partes[TelaTitulo::NumeroInstrucoes + 1] = {
    {},
    {{P::Rotulo, "lblMsg1", "No pagamento, abater R$ "}, {P::Valor, "txtValor_instr01", nullptr, 17}},
    {{P::Rotulo, "LblMsg021", "Pagto até"},
     {P::Data, "mskData_instr02"},
     {P::Rotulo, "LblMsg022", ", desconto R$"},
     {P::Valor, "txtValor_instr02", nullptr, 17}},
    {{P::Rotulo, "lblMsg031", "Se pago até"},
     {P::Data, "MSKDATA_INSTR_03"},
     {P::Rotulo, "lblMsg032", "desconto de"},
     {P::Percentual, "txtPerc_Instr03", nullptr, 6},
     {P::Rotulo, "lblMsg033", "%  sobre  R$"},
     {P::Valor, "txtValor_instr03", nullptr, 17}},
    {{P::Rotulo, "lblMsg041", "Para pagamento antecipado, desconto ao dia de R$"}, {P::Valor, "txtValor_instr04", nullptr, 17}},
    {{P::Rotulo, "lblMsg051", "Se pago à vista, conceder desconto de R$"}, {P::Valor, "txtValor_instr05", nullptr, 17}},
    {{P::Rotulo, "lblMsg061", "Se pago na apresentação, conceder desconto de R$"}, {P::Valor, "txtValor_instr06", nullptr, 17}},
    {{P::Rotulo, "LblMsg071", "Se pago na apresentação, conceder desconto de"},
     {P::Percentual, "txtPerc_instr07", nullptr, 6},
     {P::Rotulo, "LblMsg072", "% sobre  R$"},
     {P::Valor, "txtValor_instr07", nullptr, 17}},
    {{P::Rotulo, "LblMsg081", "Após vencimento, cobrar R$"},
     {P::Valor, "txtValor_instr08", nullptr, 17},
     {P::Rotulo, "LblMsg082", "ao dia"}},
    {{P::Rotulo, "LblMsg091", "Após"},
     {P::Data, "mskData_instr09"},
     {P::Rotulo, "LblMsg092", "cobrar juros ao dia de R$"},
     {P::Valor, "txtValor_instr09", nullptr, 17}},
    {{P::Rotulo, "LblMsg101", "Após o vencimento, cobrar comissão de permanência de"},
     {P::Percentual, "txtperc_instr10", nullptr, 6},
     {P::Rotulo, "LblMsg102", "% ao mês"}},
    {{P::Rotulo, "LblMsg111", "Cobrar juros após"},
     {P::Prazo, "txtPrazo_instr11", nullptr, 2},
     {P::Rotulo, "LblMsg112", "dias do vencimento"}},
    {{P::Rotulo, "LblMsg121", "Após"},
     {P::Prazo, "txtPrazo_instr12", nullptr, 2},
     {P::Rotulo, "LblMsg122", "dias do vencimento, cobrar multa de "},
     {P::Percentual, "txtPerc_instr12", nullptr, 4},
     {P::Rotulo, "LblMsg123", "%"}},
    {{P::Rotulo, "LblMsg131", "Após"},
     {P::Prazo, "txtPrazo_instr13", nullptr, 2},
     {P::Rotulo, "LblMsg132", "dias do vencimento, cobrar multa de "},
     {P::Percentual, "txtPerc_instr13", nullptr, 4},
     {P::Rotulo, "LblMsg133", "%  ao mês"}},
    {{P::Rotulo, "lblMsg141", "Após"},
     {P::Data, "mskdata_instr14"},
     {P::Rotulo, "lblMsg142", "cobrar multa de R$"},
     {P::Valor, "txtValor_instr_14", nullptr, 17}},
    {{P::Rotulo, "lblMsg151", "Devolver após"},
     {P::Prazo, "txtPrazo_instr15", nullptr, 2},
     {P::Rotulo, "lblMsg152", "dias após o vencimento"}},
    {{P::Rotulo, "LblMsg161", "Protestar caso impago"},
     {P::Prazo, "txtPrazo_instr16", nullptr, 2},
     {P::Rotulo, "LblMsg162", "dias do vencimento"}},
    {{P::Rotulo, "lblMsg17", "Não protestar"}},
    {{P::Rotulo, "LblMsg18", "Taxa de desconto:"}, {P::Percentual, "txtperc_instr_18", nullptr, 6}, {P::Rotulo, "Label3", "%"}},
};

// The trailing "%" of frame 18 is never switched by its box.
constexpr const char *RotuloFixo = "Label3";

// The box captions the screen is designed with: the type of each code in
// the shipped tables; the pickers and the model layout write them again.
constexpr const char *LegendaInicial[TelaTitulo::NumeroInstrucoes + 1] = {
    "",      "Abatimento", "Desconto", "Desconto", "Desconto", "Desconto", "Desconto", "Desconto", "Juros",         "Juros",
    "Juros", "Juros",      "Multa",    "Multa",    "Multa",    "Baixa",    "Protesto", "Protesto", "Taxa Desconto",
};

// Widths of the fields, in twips.
int larguraCampo(ParteInstrucao::Tipo tipo)
{
    switch (tipo) {
    case P::Valor:
        return 1500;
    case P::Percentual:
        return 720;
    case P::Prazo:
        return 420;
    case P::Data:
        return 1080;
    default:
        return 0;
    }
}

// The area of the frames: they are placed by coordinates and take the
// area's width from their left edge on.
class AreaInstrucoes : public QWidget {
public:
    explicit AreaInstrucoes(QWidget *pai)
        : QWidget(pai)
    { }

protected:
    void resizeEvent(QResizeEvent *e) override
    {
        QWidget::resizeEvent(e);
        for (QObject *o : children())
            if (auto *f = qobject_cast<QFrame *>(o))
                f->resize(qMax(10, width() - f->x() - 4), f->height());
    }
};

QLabel *rotulo(const QString &texto, QWidget *pai, const char *nome)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(QString::fromLatin1(nome));
    return l;
}

QLineEdit *caixaTexto(QWidget *pai, const char *nome, int tamanho)
{
    auto *t = nomeado(new QLineEdit(pai), nome);
    t->setMaxLength(tamanho);
    return t;
}

fx::MaskField *campoMascara(QWidget *pai, const char *nome, const QString &mascara)
{
    auto *m = nomeado(new fx::MaskField(pai), nome);
    if (!mascara.isEmpty())
        m->setMask(mascara);
    return m;
}

QComboBox *comboDigitavel(QWidget *pai, const char *nome)
{
    auto *c = nomeado(new QComboBox(pai), nome);
    configurarComboDigitavel(c);
    return c;
}

QComboBox *listaUF(QWidget *pai, const char *nome)
{
    auto *c = nomeado(new QComboBox(pai), nome);
    preencherListaUF(c);
    c->setCurrentIndex(-1);
    c->setEnabled(false);
    return c;
}

QPushButton *botaoFigura(QWidget *pai, const char *nome, const QString &dica)
{
    auto *b = nomeado(new QPushButton(pai), nome);
    b->setToolTip(dica);
    b->setIcon(QIcon::fromTheme(QStringLiteral("edit-find"), pai->style()->standardIcon(QStyle::SP_FileDialogContentsView)));
    b->setAutoDefault(false);
    b->setFixedWidth(28);
    return b;
}

QHBoxLayout *linha(QGroupBox *g)
{
    auto *l = new QHBoxLayout(g);
    l->setContentsMargins(6, 2, 6, 4);
    l->setSpacing(10);
    return l;
}

} // namespace

const QList<ParteInstrucao> &partesInstrucao(int nn)
{
    static const QList<ParteInstrucao> vazio;
    return nn >= 1 && nn <= TelaTitulo::NumeroInstrucoes ? Partes[nn] : vazio;
}

QList<ParteInstrucao> TelaTitulo::partesQuadro(int nn) const { return partesInstrucao(nn); }

const QStringList &camposInstrucoes()
{
    static const QStringList campos = [] {
        QStringList l;
        for (int nn = 1; nn <= TelaTitulo::NumeroInstrucoes; ++nn)
            for (const ParteInstrucao &p : Partes[nn])
                if (p.tipo != P::Rotulo)
                    l << QString::fromLatin1(p.nome);
        return l;
    }();
    return campos;
}

QString numeroInstrucao(int nn) { return QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0')); }

// --- the screen ------------------------------------------------------------------------------

const QStringList TelaTitulo::EspeciesSemJuros{QStringLiteral("8057"), QStringLiteral("8153"), QStringLiteral("8257"),
                                               QStringLiteral("8450")};

TelaTitulo::TelaTitulo(QWidget *pai)
    : QWidget(pai)
{ }

TelaTitulo::~TelaTitulo() = default;

TelaTitulo::GrupoOpcoes TelaTitulo::grupoModalidade()
{
    return {QStringLiteral("Modalidade de Cobrança"), QStringLiteral("Cobrança"), QStringLiteral("Desconto"), 0};
}

TelaTitulo::GrupoOpcoes TelaTitulo::grupoImpressao()
{
    return {QStringLiteral("Impressão Bloqueto"), QStringLiteral("Banco"), QStringLiteral("Beneficiário"), 0};
}

TelaTitulo::GrupoOpcoes TelaTitulo::grupoNossoNumero()
{
    return {QStringLiteral("Nosso Número"), QStringLiteral("Gerado Automaticamente"), QStringLiteral("Informado p/ Beneficiário"),
            0};
}

QGroupBox *TelaTitulo::montarGrupoOpcoes(const GrupoOpcoes &g, const char *nomeGrupo, QRadioButton *&primeira,
                                         const char *nomePrimeira, QRadioButton *&segunda, const char *nomeSegunda)
{
    auto *grupo = nomeado(new QGroupBox(g.legenda, this), nomeGrupo);
    primeira = nomeado(new QRadioButton(g.primeira, grupo), nomePrimeira);
    segunda = nomeado(new QRadioButton(g.segunda, grupo), nomeSegunda);
    if (g.escolhida == 0)
        primeira->setChecked(true);
    else if (g.escolhida == 1)
        segunda->setChecked(true);
    auto *l = linha(grupo);
    l->addWidget(primeira);
    l->addWidget(segunda);
    l->addStretch(1);
    return grupo;
}

QGroupBox *TelaTitulo::montarModalidade(const GrupoOpcoes &g)
{
    Frame4 = montarGrupoOpcoes(g, "Frame4", OptCobranca, "OptCobranca", optDesconto, "optDesconto");
    return Frame4;
}

QGroupBox *TelaTitulo::montarImpressao(const GrupoOpcoes &g)
{
    Frame5 = montarGrupoOpcoes(g, "Frame5", optImprimeBanco, "optImprimeBanco", OptImprimeCliente, "OptImprimeCliente");
    return Frame5;
}

QGroupBox *TelaTitulo::montarNossoNumero(const GrupoOpcoes &g)
{
    Frame1 = montarGrupoOpcoes(g, "Frame1", OptAutomatico, "OptAutomatico", OptManual, "OptManual");
    OptManual->setEnabled(false);
    return Frame1;
}

QGroupBox *TelaTitulo::montarListas()
{
    Frame3 = nomeado(new QGroupBox(QStringLiteral("Título"), this), "Frame3");
    lblCedente = rotulo(QStringLiteral("Beneficiário:"), Frame3, "lblCedente");
    CmbCedente = comboDigitavel(Frame3, "CmbCedente");
    lblBloqueto = rotulo(QStringLiteral("Bloqueto:"), Frame3, "lblBloqueto");
    CmbBloqueto = comboDigitavel(Frame3, "CmbBloqueto");
    lblCarteira = rotulo(QStringLiteral("Carteira:"), Frame3, "lblCarteira");
    cmbCarteira = comboDigitavel(Frame3, "cmbCarteira");
    lblDocumento = rotulo(QStringLiteral("Documento:"), Frame3, "lblDocumento");
    cmbDocumento = comboDigitavel(Frame3, "cmbDocumento");
    cmbCarteira->setEnabled(false);
    cmbDocumento->setEnabled(false);
    auto *g = gradeGrupo(Frame3);
    g->addWidget(lblCedente, 0, 0);
    g->addWidget(CmbCedente, 0, 1);
    g->addWidget(lblBloqueto, 0, 2);
    g->addWidget(CmbBloqueto, 0, 3);
    g->addWidget(lblCarteira, 1, 0);
    g->addWidget(cmbCarteira, 1, 1);
    g->addWidget(lblDocumento, 1, 2);
    g->addWidget(cmbDocumento, 1, 3);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(3, 2);
    return Frame3;
}

QGroupBox *TelaTitulo::montarDadosTitulo()
{
    Frame9 = nomeado(new QGroupBox(QStringLiteral("Dados Título"), this), "Frame9");
    lblDataEmissao = rotulo(QStringLiteral("Dt. Emissão:"), Frame9, "lblDataEmissao");
    mskdataEmissao = campoMascara(Frame9, "mskdataEmissao", MascarasPadrao::Data);
    lblSeuNumero = rotulo(QStringLiteral("Seu Número:"), Frame9, "lblSeuNumero");
    txtseuNumero = caixaTexto(Frame9, "txtseuNumero", 10);
    QFont fixa(QStringLiteral("Courier New"));
    fixa.setPointSizeF(9.75);
    txtseuNumero->setFont(fixa);
    lblValorTitulo = rotulo(QStringLiteral("Valor do Título:"), Frame9, "lblValorTitulo");
    txtValorTitulo = caixaTexto(Frame9, "txtValorTitulo", 13);
    lblVencimento = rotulo(QStringLiteral("Vencimento:"), Frame9, "lblVencimento");
    CmbVCTO = comboDigitavel(Frame9, "CmbVCTO");
    CmbVCTO->addItem(QStringLiteral("Data"));
    CmbVCTO->setCurrentIndex(-1);
    CmbVCTO->setVisible(false);
    mskVencimento = campoMascara(Frame9, "mskVencimento", MascarasPadrao::Data);
    mskVencimento->setEnabled(false);
    lblAceite = rotulo(QStringLiteral("Aceite:"), Frame9, "lblAceite");
    cmbAceite = comboDigitavel(Frame9, "cmbAceite");
    cmbAceite->addItems({QStringLiteral("S"), QStringLiteral("N")});
    cmbAceite->setCurrentIndex(-1);
    lblIdentificacao = rotulo(QStringLiteral("Identificação do Título na empresa:"), Frame9, "lblIdentificacao");
    txtIdentificacao = caixaTexto(Frame9, "txtIdentificacao", 25);
    txtIdentificacao->setToolTip(QStringLiteral("Este campo não será impresso no bloqueto"));
    lblNossoNumero = rotulo(QStringLiteral("Nosso Número:"), Frame9, "lblNossoNumero");
    txtNosso_numero = caixaTexto(Frame9, "txtNosso_numero", 8);
    txtNC_nossonumero = caixaTexto(Frame9, "txtNC_nossonumero", 2);
    txtNosso_numero->setEnabled(false);
    txtNC_nossonumero->setEnabled(false);
    mskVencimento_AVISTA = campoMascara(Frame9, "mskVencimento_AVISTA", MascarasPadrao::Data);
    mskVencimento_APRESENTACAO = campoMascara(Frame9, "mskVencimento_APRESENTACAO", MascarasPadrao::Data);
    for (fx::MaskField *oculto : {mskVencimento_AVISTA, mskVencimento_APRESENTACAO}) {
        oculto->setVisible(false);
        oculto->setEnabled(false);
    }

    const int larguraData = twips::paraPixels(1200);
    mskdataEmissao->setFixedWidth(larguraData);
    mskVencimento->setFixedWidth(larguraData);
    CmbVCTO->setFixedWidth(larguraData);
    cmbAceite->setFixedWidth(twips::paraPixels(600));
    txtNosso_numero->setFixedWidth(twips::paraPixels(1100));
    txtNC_nossonumero->setFixedWidth(twips::paraPixels(420));
    // The due-date kind lies under the due date.
    auto *vencimento = new QWidget(Frame9);
    vencimento->setObjectName(QStringLiteral("vencimentoTitulo"));
    auto *pilha = new QGridLayout(vencimento);
    pilha->setContentsMargins(0, 0, 0, 0);
    pilha->addWidget(CmbVCTO, 0, 0);
    pilha->addWidget(mskVencimento, 0, 0);
    auto *nosso = new QHBoxLayout;
    nosso->setSpacing(2);
    nosso->addWidget(txtNosso_numero);
    nosso->addWidget(txtNC_nossonumero);

    auto *g = gradeGrupo(Frame9);
    g->addWidget(lblDataEmissao, 0, 0);
    g->addWidget(mskdataEmissao, 0, 1);
    g->addWidget(lblSeuNumero, 0, 2);
    g->addWidget(txtseuNumero, 0, 3);
    g->addWidget(lblValorTitulo, 0, 4);
    g->addWidget(txtValorTitulo, 0, 5);
    g->addWidget(lblVencimento, 0, 6);
    g->addWidget(vencimento, 0, 7);
    g->addWidget(lblAceite, 1, 0);
    g->addWidget(cmbAceite, 1, 1);
    g->addWidget(lblIdentificacao, 1, 2, 1, 2);
    g->addWidget(txtIdentificacao, 1, 4, 1, 2);
    g->addWidget(lblNossoNumero, 1, 6);
    g->addLayout(nosso, 1, 7);
    return Frame9;
}

QGroupBox *TelaTitulo::montarPagador()
{
    fraSacado = nomeado(new QGroupBox(QStringLiteral("Pagador"), this), "fraSacado");
    OptCNPJSAC = nomeado(new QRadioButton(QStringLiteral("CNPJ"), fraSacado), "OptCNPJSAC");
    OptCPFSAC = nomeado(new QRadioButton(QStringLiteral("CPF"), fraSacado), "OptCPFSAC");
    OptOutros = nomeado(new QRadioButton(QStringLiteral("Outros"), fraSacado), "OptOutros");
    OptCNPJSAC->setChecked(true);
    OptOutros->setVisible(false);
    mskInscricao_sac = campoMascara(fraSacado, "mskInscricao_sac", QString());
    mskInscricao_sac->setMaxLength(14);
    CmdPesquisa_Sacado = botaoFigura(fraSacado, "CmdPesquisa_Sacado",
                                     QStringLiteral("Seleciona Sacado já cadastrado no sistema"));
    definirCausaValidacao(CmdPesquisa_Sacado, false);
    CmdPesquisa = botaoFigura(fraSacado, "CmdPesquisa", QStringLiteral("Incluir Novo Sacado"));
    CmdPesquisa->setVisible(false);
    lblNomeSacado = rotulo(QStringLiteral("Nome:"), fraSacado, "lblNomeSacado");
    txtnomesacado = caixaTexto(fraSacado, "txtnomesacado", 35);
    lblEnderecoSacado = rotulo(QStringLiteral("Endereço:"), fraSacado, "lblEnderecoSacado");
    txtEnderecoSacado = caixaTexto(fraSacado, "txtEnderecoSacado", 40);
    lblCepSacado = rotulo(QStringLiteral("CEP:"), fraSacado, "lblCepSacado");
    MskCEPSacado = campoMascara(fraSacado, "MskCEPSacado", MascarasPadrao::Cep);
    lblCidadeSacado = rotulo(QStringLiteral("Cidade:"), fraSacado, "lblCidadeSacado");
    txtCidade = caixaTexto(fraSacado, "txtCidade", 15);
    lblUFSacado = rotulo(QStringLiteral("UF:"), fraSacado, "lblUFSacado");
    cmbEstadoSacado = listaUF(fraSacado, "cmbEstadoSacado");
    for (QWidget *w : {static_cast<QWidget *>(txtnomesacado), static_cast<QWidget *>(txtEnderecoSacado),
                       static_cast<QWidget *>(MskCEPSacado), static_cast<QWidget *>(txtCidade)})
        w->setEnabled(false);
    mskInscricao_sac->setFixedWidth(twips::paraPixels(1900));
    MskCEPSacado->setFixedWidth(twips::paraPixels(1000));
    cmbEstadoSacado->setFixedWidth(twips::paraPixels(800));

    auto *tipos = new QHBoxLayout;
    tipos->setSpacing(8);
    tipos->addWidget(OptCNPJSAC);
    tipos->addWidget(OptCPFSAC);
    tipos->addWidget(OptOutros);
    tipos->addWidget(mskInscricao_sac);
    tipos->addWidget(CmdPesquisa_Sacado);
    tipos->addWidget(CmdPesquisa);
    auto *g = gradeGrupo(fraSacado);
    g->addLayout(tipos, 0, 0, 1, 4);
    g->addWidget(lblNomeSacado, 0, 4);
    g->addWidget(txtnomesacado, 0, 5, 1, 5);
    g->addWidget(lblEnderecoSacado, 1, 0);
    g->addWidget(txtEnderecoSacado, 1, 1, 1, 3);
    g->addWidget(lblCepSacado, 1, 4);
    g->addWidget(MskCEPSacado, 1, 5);
    g->addWidget(lblCidadeSacado, 1, 6);
    g->addWidget(txtCidade, 1, 7);
    g->addWidget(lblUFSacado, 1, 8);
    g->addWidget(cmbEstadoSacado, 1, 9);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(7, 2);
    return fraSacado;
}

QGroupBox *TelaTitulo::montarSacador()
{
    frasacador = nomeado(new QGroupBox(QStringLiteral("Sacador"), this), "frasacador");
    optCnpjSacador = nomeado(new QRadioButton(QStringLiteral("CNPJ"), frasacador), "optCnpjSacador");
    optCPFSacador = nomeado(new QRadioButton(QStringLiteral("CPF"), frasacador), "optCPFSacador");
    optCnpjSacador->setChecked(true);
    mskInscricao_sacador = campoMascara(frasacador, "mskInscricao_sacador", MascarasPadrao::Cnpj);
    CmdPesquisa_Sacador = botaoFigura(frasacador, "CmdPesquisa_Sacador",
                                      QStringLiteral("Seleciona Sacado já cadastrado no sistema"));
    definirCausaValidacao(CmdPesquisa_Sacador, false);
    Label1 = rotulo(QStringLiteral("Nome:"), frasacador, "Label1");
    txtsacador = caixaTexto(frasacador, "txtsacador", 17);
    lblEnderecoSacador = rotulo(QStringLiteral("Endereço:"), frasacador, "lblEnderecoSacador");
    txtEnderecoSacador = caixaTexto(frasacador, "txtEnderecoSacador", 40);
    lblCepSacador = rotulo(QStringLiteral("CEP:"), frasacador, "lblCepSacador");
    MskCEPSacador = campoMascara(frasacador, "MskCEPSacador", MascarasPadrao::Cep);
    lblCidadeSacador = rotulo(QStringLiteral("Cidade:"), frasacador, "lblCidadeSacador");
    txtCidadeSacador = caixaTexto(frasacador, "txtCidadeSacador", 15);
    lblUFSacador = rotulo(QStringLiteral("UF:"), frasacador, "lblUFSacador");
    cmbEstadoSacador = listaUF(frasacador, "cmbEstadoSacador");
    for (QWidget *w : {static_cast<QWidget *>(txtsacador), static_cast<QWidget *>(txtEnderecoSacador),
                       static_cast<QWidget *>(MskCEPSacador), static_cast<QWidget *>(txtCidadeSacador)})
        w->setEnabled(false);
    mskInscricao_sacador->setFixedWidth(twips::paraPixels(1900));
    MskCEPSacador->setFixedWidth(twips::paraPixels(1000));
    cmbEstadoSacador->setFixedWidth(twips::paraPixels(800));

    auto *tipos = new QHBoxLayout;
    tipos->setSpacing(8);
    tipos->addWidget(optCnpjSacador);
    tipos->addWidget(optCPFSacador);
    tipos->addWidget(mskInscricao_sacador);
    tipos->addWidget(CmdPesquisa_Sacador);
    auto *g = gradeGrupo(frasacador);
    g->addLayout(tipos, 0, 0, 1, 4);
    g->addWidget(Label1, 0, 4);
    g->addWidget(txtsacador, 0, 5, 1, 5);
    g->addWidget(lblEnderecoSacador, 1, 0);
    g->addWidget(txtEnderecoSacador, 1, 1, 1, 3);
    g->addWidget(lblCepSacador, 1, 4);
    g->addWidget(MskCEPSacador, 1, 5);
    g->addWidget(lblCidadeSacador, 1, 6);
    g->addWidget(txtCidadeSacador, 1, 7);
    g->addWidget(lblUFSacador, 1, 8);
    g->addWidget(cmbEstadoSacador, 1, 9);
    g->setColumnStretch(1, 3);
    g->setColumnStretch(7, 2);
    return frasacador;
}

QGroupBox *TelaTitulo::montarInstrucoes()
{
    frainstrucoes_cobranca = nomeado(new QGroupBox(QStringLiteral("Instruções"), this), "frainstrucoes_cobranca");
    areaInstrucoes = new AreaInstrucoes(frainstrucoes_cobranca);
    areaInstrucoes->setObjectName(QStringLiteral("areaInstrucoes"));
    // Room for five stacked frames.
    areaInstrucoes->setMinimumHeight(twips::paraPixels(120 + 360 * 5 + 60));

    cmdInstrucoes = nomeado(new QPushButton(QStringLiteral("Selecionar"), areaInstrucoes), "cmdInstrucoes");
    cmdInstrucoes->setAutoDefault(false);
    cmdInstrucoes->setGeometry(twips::retangulo(60, 120, 1140, 345));

    picespacoInstrucao = nomeado(new QFrame(areaInstrucoes), "picespacoInstrucao");
    picespacoInstrucao->setFrameShape(QFrame::StyledPanel);
    picespacoInstrucao->setGeometry(twips::retangulo(1305, 120, 9400, 1560));
    Label60 = rotulo(QStringLiteral("Espaço reservado para visualização das instruções"), picespacoInstrucao, "Label60");
    Label60->setAlignment(Qt::AlignCenter);
    auto *centro = new QVBoxLayout(picespacoInstrucao);
    centro->addWidget(Label60);

    for (int nn = 1; nn <= NumeroInstrucoes; ++nn)
        montarQuadroInstrucao(nn, areaInstrucoes);

    auto *v = new QVBoxLayout(frainstrucoes_cobranca);
    v->setContentsMargins(2, 0, 2, 2);
    v->addWidget(areaInstrucoes);

    connect(cmdInstrucoes, &QPushButton::clicked, this, [this] { cmdInstrucoes_Click(); });
    return frainstrucoes_cobranca;
}

void TelaTitulo::montarQuadroInstrucao(int nn, QWidget *area)
{
    const QString dd = numeroInstrucao(nn);
    auto *fra = new QFrame(area);
    fra->setObjectName(QStringLiteral("Fra_instrucao_") + dd);
    fra->setFrameShape(QFrame::NoFrame);
    fra->setGeometry(twips::paraPixels(1305), twips::paraPixels(600), twips::paraPixels(9600), twips::paraPixels(360));
    auto *chk = new QCheckBox(QString::fromUtf8(LegendaInicial[nn]), fra);
    chk->setObjectName(QStringLiteral("chkInstrucao_") + dd);
    chk->setFocusPolicy(Qt::ClickFocus); // not a tab stop
    chk->setGeometry(twips::paraPixels(75), twips::paraPixels(nn == 17 ? 35 : 45), twips::paraPixels(nn == 18 ? 1800 : 1500),
                     twips::paraPixels(255));
    chk->setVisible(false);

    int x = 2280;
    for (const ParteInstrucao &p : partesQuadro(nn)) {
        QWidget *w = nullptr;
        int largura = 0;
        if (p.tipo == P::Rotulo) {
            auto *l = new QLabel(QString::fromUtf8(p.texto), fra);
            largura = int(twips::dePixels(l->fontMetrics().horizontalAdvance(l->text()) + 4)) + 1;
            l->setGeometry(twips::paraPixels(x), twips::paraPixels(75), twips::paraPixels(largura), twips::paraPixels(240));
            w = l;
        } else if (p.tipo == P::Data) {
            auto *m = new fx::MaskField(fra);
            m->setMask(MascarasPadrao::Data);
            largura = larguraCampo(p.tipo);
            m->setGeometry(twips::paraPixels(x), twips::paraPixels(15), twips::paraPixels(largura), twips::paraPixels(315));
            w = m;
        } else {
            auto *t = new QLineEdit(fra);
            t->setMaxLength(p.tamanho);
            largura = larguraCampo(p.tipo);
            t->setGeometry(twips::paraPixels(x), twips::paraPixels(15), twips::paraPixels(largura), twips::paraPixels(315));
            w = t;
        }
        w->setObjectName(QString::fromLatin1(p.nome));
        // Labels and fields follow the box.
        if (qstrcmp(p.nome, RotuloFixo) != 0)
            w->setEnabled(false);
        x += largura + 60;
    }
    fra->setVisible(false);
    m_fra[nn] = fra;
    m_chk[nn] = chk;
    connect(chk, &QCheckBox::toggled, this, [this, nn] { chkInstrucao_Click(nn); });

    const auto texto = [fra](const char *nome) { return fra->findChild<QLineEdit *>(QString::fromLatin1(nome)); };
    const auto data = [fra](const char *nome) { return fra->findChild<fx::MaskField *>(QString::fromLatin1(nome)); };
    switch (nn) {
    case 1:
        txtValor_instr01 = texto("txtValor_instr01");
        break;
    case 2:
        mskData_instr02 = data("mskData_instr02");
        txtValor_instr02 = texto("txtValor_instr02");
        break;
    case 3:
        MSKDATA_INSTR_03 = data("MSKDATA_INSTR_03");
        txtPerc_Instr03 = texto("txtPerc_Instr03");
        txtValor_instr03 = texto("txtValor_instr03");
        break;
    case 4:
        txtValor_instr04 = texto("txtValor_instr04");
        break;
    case 5:
        txtValor_instr05 = texto("txtValor_instr05");
        break;
    case 6:
        txtValor_instr06 = texto("txtValor_instr06");
        break;
    case 7:
        txtPerc_instr07 = texto("txtPerc_instr07");
        txtValor_instr07 = texto("txtValor_instr07");
        break;
    case 8:
        txtValor_instr08 = texto("txtValor_instr08");
        break;
    case 9:
        mskData_instr09 = data("mskData_instr09");
        txtValor_instr09 = texto("txtValor_instr09");
        break;
    case 10:
        txtperc_instr10 = texto("txtperc_instr10");
        break;
    case 11:
        txtPrazo_instr11 = texto("txtPrazo_instr11");
        break;
    case 12:
        txtPrazo_instr12 = texto("txtPrazo_instr12");
        txtPerc_instr12 = texto("txtPerc_instr12");
        break;
    case 13:
        txtPrazo_instr13 = texto("txtPrazo_instr13");
        txtPerc_instr13 = texto("txtPerc_instr13");
        break;
    case 14:
        mskdata_instr14 = data("mskdata_instr14");
        txtValor_instr_14 = texto("txtValor_instr_14");
        break;
    case 15:
        txtPrazo_instr15 = texto("txtPrazo_instr15");
        break;
    case 16:
        txtPrazo_instr16 = texto("txtPrazo_instr16");
        break;
    case 18:
        txtperc_instr_18 = texto("txtperc_instr_18");
        break;
    default:
        break;
    }
}

QGroupBox *TelaTitulo::montarMensagens()
{
    framsgfrente = nomeado(new QGroupBox(QStringLiteral("Mensagens"), this), "framsgfrente");
    cmdSelMensagemFrente = nomeado(new QPushButton(QStringLiteral("Frente Bloqueto"), framsgfrente), "cmdSelMensagemFrente");
    CmdMsgVerso = nomeado(new QPushButton(QStringLiteral("Verso Bloqueto"), framsgfrente), "CmdMsgVerso");
    cmdmsgcedente = nomeado(new QPushButton(QStringLiteral("Mensagem do Bloqueto"), framsgfrente), "cmdmsgcedente");
    cmdmsgcedente->setToolTip(QStringLiteral("Não incluir Instrução de Cobrança neste campo, sob pena de não ser considerada"));
    ChkMsgfrente = nomeado(new QCheckBox(framsgfrente), "ChkMsgfrente");
    ChkMsgverso = nomeado(new QCheckBox(framsgfrente), "ChkMsgverso");
    chkMsgCedente = nomeado(new QCheckBox(framsgfrente), "chkMsgCedente");
    txtmensagem_Frente = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Frente");
    txtmensagem_Verso = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Verso");
    txtmensagem_Cedente = nomeado(new QPlainTextEdit(framsgfrente), "txtmensagem_Cedente");
    auto *l = linha(framsgfrente);
    for (auto [chk, botao] : {std::pair{ChkMsgfrente, cmdSelMensagemFrente}, std::pair{ChkMsgverso, CmdMsgVerso},
                              std::pair{chkMsgCedente, cmdmsgcedente}}) {
        chk->setEnabled(false);
        botao->setAutoDefault(false);
        l->addWidget(chk);
        l->addWidget(botao);
        l->addSpacing(12);
    }
    l->addStretch(1);
    for (QPlainTextEdit *t : {txtmensagem_Frente, txtmensagem_Verso, txtmensagem_Cedente})
        t->setVisible(false);
    connect(cmdSelMensagemFrente, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("F")); });
    connect(CmdMsgVerso, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("V")); });
    connect(cmdmsgcedente, &QPushButton::clicked, this, [this] { abrirSeletorMensagem(QStringLiteral("B")); });
    return framsgfrente;
}

QWidget *TelaTitulo::controleInstrucao(const QString &nome) const
{
    return areaInstrucoes ? areaInstrucoes->findChild<QWidget *>(nome) : nullptr;
}

// --- enabling --------------------------------------------------------------------------------

void TelaTitulo::BprHabilitaCampos(bool habilitar)
{
    const QList<QWidget *> controles{
        OptCobranca,           optDesconto,        OptImprimeCliente, optImprimeBanco, CmbCedente,
        OptAutomatico,         OptManual,          CmbBloqueto,       cmbCarteira,     cmbDocumento,
        mskdataEmissao,        txtseuNumero,       txtValorTitulo,    CmbVCTO,         txtNosso_numero,
        txtIdentificacao,      cmbAceite,          OptCNPJSAC,        OptCPFSAC,       OptOutros,
        mskInscricao_sac,      CmdPesquisa_Sacado, CmdPesquisa,       optCnpjSacador,  optCPFSacador,
        mskInscricao_sacador,  txtsacador,         cmdInstrucoes,     ChkMsgfrente,    cmdSelMensagemFrente,
        ChkMsgverso,           CmdMsgVerso,        chkMsgCedente,     cmdmsgcedente,   mskVencimento,
        frainstrucoes_cobranca};
    for (QWidget *w : controles)
        if (w)
            w->setEnabled(habilitar);
    habilitarCamposProprios(habilitar);
}

void TelaTitulo::HabilitaSacador(bool habilitar)
{
    for (QWidget *w :
         {static_cast<QWidget *>(optCnpjSacador), static_cast<QWidget *>(optCPFSacador),
          static_cast<QWidget *>(mskInscricao_sacador), static_cast<QWidget *>(Label1), static_cast<QWidget *>(frasacador)})
        if (w)
            w->setEnabled(habilitar);
    if (habilitar || !esvaziaSacadorAoFechar())
        return;
    if (mskInscricao_sacador)
        mskInscricao_sacador->setClipText(QString());
    for (QLineEdit *t : {txtsacador, txtEnderecoSacador, txtCidadeSacador})
        if (t)
            t->clear();
    if (MskCEPSacador)
        MskCEPSacador->setClipText(QString());
    if (cmbEstadoSacador)
        cmbEstadoSacador->setCurrentIndex(-1);
}

void TelaTitulo::escolherSeHabilitada(QRadioButton *opcao)
{
    if (opcao && opcao->isEnabled())
        opcao->setChecked(true);
}

void TelaTitulo::desmarcar(QRadioButton *opcao)
{
    if (!opcao || !opcao->isChecked())
        return;
    opcao->setAutoExclusive(false);
    opcao->setChecked(false);
    opcao->setAutoExclusive(true);
}

// --- the title being shown ------------------------------------------------------------------

QString TelaTitulo::modalidadeEscolhida() const
{
    if (OptCobranca && OptCobranca->isChecked())
        return QStringLiteral("C");
    if (optDesconto && optDesconto->isChecked())
        return QStringLiteral("D");
    return QString();
}

QString TelaTitulo::impressaoEscolhida() const
{
    if (optImprimeBanco && optImprimeBanco->isChecked())
        return QStringLiteral("B");
    if (OptImprimeCliente && OptImprimeCliente->isChecked())
        return QStringLiteral("C");
    return QString();
}

QString TelaTitulo::codigoCedente() const { return CmbCedente ? codigoDoItemCedente(CmbCedente->currentText()) : QString(); }

InstrucaoNaTela TelaTitulo::instrucao(int nn) const
{
    InstrucaoNaTela i;
    if (nn < 1 || nn > NumeroInstrucoes || !m_chk[nn])
        return i;
    i.marcada = m_chk[nn]->isChecked();
    for (const ParteInstrucao &p : partesQuadro(nn)) {
        QWidget *w = m_fra[nn]->findChild<QWidget *>(QString::fromLatin1(p.nome));
        if (!w)
            continue;
        switch (p.tipo) {
        case P::Data: {
            auto *m = static_cast<fx::MaskField *>(w);
            i.data = m->ClipText().isEmpty() ? QString() : m->Text();
            break;
        }
        case P::Prazo:
            i.prazo = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Percentual:
            i.percentual = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Valor:
            i.valor = static_cast<QLineEdit *>(w)->text();
            break;
        case P::Rotulo:
            break;
        }
    }
    return i;
}

// --- for the members' own groups ---------------------------------------------------------

QGridLayout *TelaTitulo::gradeGrupo(QGroupBox *grupo)
{
    auto *l = new QGridLayout(grupo);
    l->setContentsMargins(6, 2, 6, 4);
    l->setHorizontalSpacing(6);
    l->setVerticalSpacing(3);
    return l;
}

} // namespace fx::titles
