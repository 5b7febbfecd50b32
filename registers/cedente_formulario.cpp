// The data controls of the beneficiary dialogs and the field rules they
// share: the code check, the inscription and CEP rules, the key filters.

#include "registers/cedente.h"

#include "core/bibliotecas/bancarias.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/cedente_dados.h"
#include "shell/atualizacao.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace fx::registers {

namespace {
const QString MsgInformeCodigo = QStringLiteral("Informe o Código do Beneficiário");
// Shown when the code field does not hold DigitosCodigoCedente characters.
const QString MsgCodigoIncompleto = QStringLiteral("O Número da inscrição do Beneficiário não foi informado corretamente");
const QString MsgCodigoInvalido = QStringLiteral("Código do Beneficiário inválido");
const QString MsgCodigoDuplicado = QStringLiteral("Código do Beneficiário já cadastrado.");
const QString MsgInformeNome = QStringLiteral("Informe o Nome do Beneficiário");
const QString MsgInformeInscricao = QStringLiteral("Informe o Número da inscrição do Beneficiário");
const QString MsgInformeEndereco = QStringLiteral("Informe o Endereço do Beneficiário");
const QString MsgInformeCep = QStringLiteral("Informe o CEP do Beneficiário");

// Works on its own copy of the font; the button's font changes only through the setFont call.
QFont negrito(QFont f)
{
    f.setBold(true);
    return f;
}
} // namespace

// Built once on first call. The order of the list is the order in which atualizarDepoisDaGravacao
// unloads the screens.
const QStringList &telasFechadasPorCedente()
{
    static const QStringList telas = {
        QStringLiteral("FrmTitulos_relaciona"),
        QStringLiteral("FrmTitulos_Limpeza"),
        QStringLiteral("FrmAlteracaoTitulos_relaciona"),
        QStringLiteral("FrmImpressao_rel"),
        QStringLiteral("FrmRemessa_REL"),
        QStringLiteral("FrmRemessa_DESFAZER"),
    };
    return telas;
}

QString formatarCodigoCedente(const QString &codigo)
{
    // rightJustified pads on the left and never cuts. For example, "12345678901" becomes
    // "0012345678901", shown as "0012.3456789-01". A code longer than 13 characters keeps
    // everything past position 11 after the dash.
    const QString c = codigo.trimmed().rightJustified(13, u'0');
    return c.left(4) + u'.' + c.mid(4, 7) + u'-' + c.mid(11);
}

// The edicao flag changes three behaviours: name and address are also checked on LostFocus, a
// change of inscription type empties the field, and a complete CEP is looked up as soon as it is
// typed.
FormularioCedente::FormularioCedente(QWidget *pai, bool edicao)
    : QDialog(pai)
    , m_edicao(edicao)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    fraDados = new QFrame(this);
    fraDados->setObjectName(QStringLiteral("fraDados"));
    fraDados->setFrameShape(QFrame::StyledPanel);

    LblCodCed = new QLabel(QStringLiteral("Código Beneficiário:"), fraDados);
    mskCod_cedente = new MaskField(fraDados);
    mskCod_cedente->setObjectName(QStringLiteral("mskCod_cedente"));
    mskCod_cedente->setMask(MascarasPadrao::CodigoCedente);

    LblNomCed = new QLabel(QStringLiteral("Nome Beneficiário:"), fraDados);
    txtNome_cedente = new QLineEdit(fraDados);
    txtNome_cedente->setObjectName(QStringLiteral("txtNome_cedente"));
    txtNome_cedente->setMaxLength(40);
    txtNome_cedente->setToolTip(QStringLiteral("Nome do Cedente"));

    FraInscr = new QGroupBox(QStringLiteral("Inscrição"), fraDados);
    FraInscr->setObjectName(QStringLiteral("FraInscr"));
    OptCNPJ = new QRadioButton(QStringLiteral("CNPJ"), FraInscr);
    OptCNPJ->setObjectName(QStringLiteral("OptCNPJ"));
    // The CNPJ default agrees with the Cnpj mask set below and with m_digitosInscricao's initial
    // DigitosCnpj. Changing one of them means changing all three.
    OptCNPJ->setChecked(true);
    OptCPF = new QRadioButton(QStringLiteral("CPF"), FraInscr);
    OptCPF->setObjectName(QStringLiteral("OptCPF"));
    mskcod_inscricao = new MaskField(FraInscr);
    mskcod_inscricao->setObjectName(QStringLiteral("mskcod_inscricao"));
    mskcod_inscricao->setMask(MascarasPadrao::Cnpj);
    auto *li = new QHBoxLayout(FraInscr);
    li->addWidget(OptCNPJ);
    li->addWidget(OptCPF);
    li->addWidget(mskcod_inscricao, 1);

    lblEndereco = new QLabel(QStringLiteral("Endereço:"), fraDados);
    Txtendereco = new QLineEdit(fraDados);
    Txtendereco->setObjectName(QStringLiteral("Txtendereco"));
    Txtendereco->setMaxLength(40);
    Txtendereco->setToolTip(QStringLiteral("Endereço: rua, avenida etc..."));

    lblCep = new QLabel(QStringLiteral("Cep:"), fraDados);
    mskCEP = new MaskField(fraDados);
    mskCEP->setObjectName(QStringLiteral("mskCEP"));
    mskCEP->setMask(MascarasPadrao::Cep);

    lblEstado = new QLabel(QStringLiteral("UF:"), fraDados);
    cmbUF = new QComboBox(fraDados);
    cmbUF->setObjectName(QStringLiteral("cmbUF"));
    preencherListaUF(cmbUF);
    // UF and city start disabled and are filled by the CEP look-up, which RegraCep and
    // BprValidaCep are given. BprHabilita leaves them in that state.
    cmbUF->setEnabled(false);
    cmbUF->setToolTip(QStringLiteral("Seleciona a Unidade da Federação"));

    lblCidade = new QLabel(QStringLiteral("Cidade:"), fraDados);
    txtCidade = new QLineEdit(fraDados);
    txtCidade->setObjectName(QStringLiteral("txtCidade"));
    txtCidade->setMaxLength(20);
    txtCidade->setEnabled(false);
    txtCidade->setToolTip(QStringLiteral("Nome da cidade"));

    auto *g = new QGridLayout(fraDados);
    g->addWidget(LblCodCed, 0, 0);
    g->addWidget(mskCod_cedente, 0, 1);
    g->addWidget(LblNomCed, 1, 0);
    g->addWidget(txtNome_cedente, 1, 1, 1, 3);
    g->addWidget(FraInscr, 2, 0, 1, 4);
    g->addWidget(lblEndereco, 3, 0);
    g->addWidget(Txtendereco, 3, 1, 1, 3);
    g->addWidget(lblCep, 4, 0);
    g->addWidget(mskCEP, 4, 1);
    g->addWidget(lblEstado, 4, 2);
    g->addWidget(cmbUF, 4, 3);
    g->addWidget(lblCidade, 5, 0);
    g->addWidget(txtCidade, 5, 1, 1, 3);

    CmdConf = new QPushButton(QStringLiteral("Salvar"), this);
    CmdConf->setObjectName(QStringLiteral("CmdConf"));
    CmdConf->setFont(negrito(CmdConf->font()));
    CmdConf->setDefault(true);
    CMDSAIR = new QPushButton(QStringLiteral("Voltar"), this);
    CMDSAIR->setObjectName(QStringLiteral("CMDSAIR"));
    CMDSAIR->setFont(negrito(CMDSAIR->font()));
    CMDSAIR->setAutoDefault(false);
    // Clicking "Voltar" does not run the Validate of the focused field, so a refused code or
    // inscription never keeps the user inside the dialog.
    definirCausaValidacao(CMDSAIR, false);

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(CmdConf);
    botoes->addWidget(CMDSAIR);
    auto *v = new QVBoxLayout(this);
    v->addWidget(fraDados);
    v->addLayout(botoes);
    v->setSizeConstraint(QLayout::SetFixedSize);

    // The tab order follows the grid from top to bottom, then the buttons, so the Change handlers'
    // jumps and Tab take the same path.
    setTabOrder(mskCod_cedente, txtNome_cedente);
    setTabOrder(txtNome_cedente, OptCNPJ);
    setTabOrder(OptCNPJ, OptCPF);
    setTabOrder(OptCPF, mskcod_inscricao);
    setTabOrder(mskcod_inscricao, Txtendereco);
    setTabOrder(Txtendereco, mskCEP);
    setTabOrder(mskCEP, cmbUF);
    setTabOrder(cmbUF, txtCidade);
    setTabOrder(txtCidade, CmdConf);
    setTabOrder(CmdConf, CMDSAIR);

    ligarEventos();
}

// Anything other than CPF counts as CNPJ, so the state where neither radio is checked reads as
// CNPJ.
TipoInscricao FormularioCedente::tipoInscricao() const { return OptCPF->isChecked() ? TipoInscricao::Cpf : TipoInscricao::Cnpj; }

void FormularioCedente::ligarEventos()
{
    instalarFiltroTecla(txtNome_cedente, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(txtCidade, filtroComEnter(FiltroTeclaTexto));
    instalarFiltroTecla(Txtendereco, filtroComEnter(FiltroTeclaEndereco));
    // Each editable text field selects its whole content on entry, so typing replaces the old
    // value.
    for (QWidget *c : {static_cast<QWidget *>(mskCod_cedente), static_cast<QWidget *>(txtNome_cedente),
                       static_cast<QWidget *>(mskcod_inscricao), static_cast<QWidget *>(Txtendereco),
                       static_cast<QWidget *>(mskCEP), static_cast<QWidget *>(txtCidade)})
        selecionarAoEntrar(c);

    connect(mskCod_cedente, &MaskField::Change, this, [this] { mskCod_cedente_Change(); });
    // On Validate, Cancel can keep the focus in the field. The LostFocus run below passes a flag
    // nobody reads, so the same check shows its messages without holding the focus.
    connect(eventos(mskCod_cedente), &EventosCampo::Validate, this, [this](bool &Cancel) { checarCodigo(Cancel, false); });
    connect(eventos(mskCod_cedente), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        checarCodigo(ignorado, false);
    });

    connect(OptCNPJ, &QRadioButton::toggled, this, [this](bool marcada) { opcaoInscricao(TipoInscricao::Cnpj, marcada); });
    connect(OptCPF, &QRadioButton::toggled, this, [this](bool marcada) { opcaoInscricao(TipoInscricao::Cpf, marcada); });

    connect(mskcod_inscricao, &MaskField::Change, this, [this] { mskcod_inscricao_Change(); });
    connect(eventos(mskcod_inscricao), &EventosCampo::Validate, this,
            [this](bool &Cancel) { RegraInscricao(mskcod_inscricao, tipoInscricao(), MsgInformeInscricao, Cancel); });
    connect(eventos(mskcod_inscricao), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        RegraInscricao(mskcod_inscricao, tipoInscricao(), MsgInformeInscricao, ignorado);
    });

    connect(mskCEP, &MaskField::Change, this, [this] { mskCEP_Change(); });
    connect(eventos(mskCEP), &EventosCampo::Validate, this,
            [this](bool &Cancel) { RegraCep(mskCEP, cmbUF, txtCidade, MsgInformeCep, Cancel); });
    connect(eventos(mskCEP), &EventosCampo::LostFocus, this, [this] {
        bool ignorado = false;
        RegraCep(mskCEP, cmbUF, txtCidade, MsgInformeCep, ignorado);
    });

    connect(eventos(txtNome_cedente), &EventosCampo::Validate, this,
            [this](bool &) { marcarSeVazio(txtNome_cedente, MsgInformeNome); });
    connect(eventos(Txtendereco), &EventosCampo::Validate, this,
            [this](bool &) { marcarSeVazio(Txtendereco, MsgInformeEndereco); });
    // Only the edition checks name and address again on LostFocus. The inclusion marks them only
    // through Validate.
    if (m_edicao) {
        connect(eventos(txtNome_cedente), &EventosCampo::LostFocus, this,
                [this] { marcarSeVazio(txtNome_cedente, MsgInformeNome); });
        connect(eventos(Txtendereco), &EventosCampo::LostFocus, this, [this] { marcarSeVazio(Txtendereco, MsgInformeEndereco); });
    }

    connect(CMDSAIR, &QPushButton::clicked, this, [this] { CMDSAIR_Click(); });
}

void FormularioCedente::opcaoInscricao(TipoInscricao tipo, bool marcada)
{
    // toggled fires for the radio being unchecked as well as for the one being checked. Ignoring
    // the unchecked one makes each change of type run once.
    if (!marcada)
        return;
    m_digitosInscricao = digitosNecessarios(tipo);
    // The inclusion keeps the digits typed so far; the edition leaves the
    // field empty under the new mask.
    trocarMascaraInscricao(mskcod_inscricao, tipo, !m_edicao);
    tentarFoco(mskcod_inscricao);
}

void FormularioCedente::mskCod_cedente_Change()
{
    // Moves on to the name once the code is complete. ClipText holds no mask literals, so its size
    // is the count of digits typed.
    if (mskCod_cedente->ClipText().size() == DigitosCodigoCedente)
        tentarFoco(txtNome_cedente);
}

void FormularioCedente::mskcod_inscricao_Change()
{
    if (mskcod_inscricao->ClipText().size() == m_digitosInscricao)
        tentarFoco(Txtendereco);
}

void FormularioCedente::mskCEP_Change()
{
    // The CEP acts only once all DigitosCep digits have been typed.
    if (mskCEP->ClipText().size() != DigitosCep)
        return;
    if (!m_edicao) {
        // The look-up runs as the focus leaves the field.
        tentarFoco(CmdConf);
        return;
    }
    // In the edition the look-up runs right away, and only an answer of false moves the focus to
    // "Salvar". checarCepNaSalva treats true as a refusal in the same way.
    if (!BprValidaCep(mskCEP->ClipText(), cmbUF, txtCidade, false))
        tentarFoco(CmdConf);
}

bool FormularioCedente::checarCodigo(bool &Cancel, bool salvando)
{
    const QString codigo = mskCod_cedente->ClipText().trimmed();
    // Outside a save, an empty code is only marked as required and returns true; in a save it is a
    // refusal with its message.
    if (codigo.isEmpty()) {
        if (salvando) {
            avisoCampo(mskCod_cedente, MsgInformeCodigo);
            return false;
        }
        MarcaCampoObrigatorio(mskCod_cedente, MsgInformeCodigo);
        return true;
    }
    // Compares the untrimmed ClipText, while the checks below work on the trimmed code.
    if (mskCod_cedente->ClipText().size() != DigitosCodigoCedente) {
        AvisoValidacao(mskCod_cedente, MsgCodigoIncompleto, Cancel, TituloAviso);
        return false;
    }

    // Check digits of agency and account. A library that cannot answer is
    // a refusal: a code whose digits nobody checked is never stored.
    QString falha;
    try {
        // For example, with the code 1234567890123 the library gets "12345678901" (agency and
        // account), and its digits must parse to 23, the last two typed.
        const Bancos::Digitos d = Bancos::nnumcalc(codigo.left(11), 11);
        if (!d.calculados()) {
            // Built from the library's return code, with a blank before a non-negative value.
            falha = QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ") + (d.codigo >= 0 ? QStringLiteral(" ") : QString())
                    + QString::number(d.codigo);
        } else {
            bool ok1 = false;
            bool ok2 = false;
            const int calculado = d.digitos.trimmed().toInt(&ok1);
            const int digitado = codigo.mid(11, 2).toInt(&ok2);
            // A computed or typed part that does not parse as a number is refused like a mismatch.
            if (!ok1 || !ok2 || calculado != digitado) {
                AvisoValidacao(mskCod_cedente, MsgCodigoInvalido, Cancel, TituloAviso);
                return false;
            }
        }
    } catch (const Erro &e) {
        falha = e.descricao();
    }
    // Both a library error and an exception end here: a plain message, the focus back on the code,
    // and Cancel set.
    if (!falha.isEmpty()) {
        caixaSimples(falha);
        tentarFoco(mskCod_cedente);
        Cancel = true;
        return false;
    }

    // Agency and duplicate are looked up in the database. A look-up that
    // fails is told and refuses the code, as a check library that cannot
    // answer does: a code nobody checked is never stored. "Voltar" still
    // leaves the dialog.
    bool agenciaValida = false;
    bool duplicado = false;
    // protegido returns false after showing its own message when the body raises, which is why the
    // refusal below has no message of its own.
    if (!protegido(QStringLiteral("Erro ao consultar o Código do Beneficiário."), [&] {
            // The duplicate look-up runs only after the agency has been accepted.
            agenciaValida = BprValidaAgenciaCedente(codigo.left(4));
            if (agenciaValida)
                duplicado = codigoCedenteCadastrado(codigo);
        })) {
        tentarFoco(mskCod_cedente);
        Cancel = true;
        return false;
    }
    if (!agenciaValida) {
        // The agency's four characters are selected both before and after tentarFoco, because
        // entering the field triggers the select-on-entry installed in ligarEventos.
        mskCod_cedente->setSelStart(0);
        mskCod_cedente->setSelLength(4);
        tentarFoco(mskCod_cedente);
        mskCod_cedente->setSelStart(0);
        mskCod_cedente->setSelLength(4);
        Cancel = true;
        return false;
    }
    if (duplicado) {
        AvisoValidacao(mskCod_cedente, MsgCodigoDuplicado, Cancel, TituloAviso);
        return false;
    }
    // Reached only when every check passed, and it removes the mark that an earlier empty code may
    // have left.
    DesmarcaCampoObrigatorio(mskCod_cedente);
    return true;
}

bool FormularioCedente::codigoCedenteCadastrado(const QString &codigo) { return cedentes::existe(gCnnBanco, codigo); }

void FormularioCedente::avisarCodigoDuplicado() { avisoCampo(mskCod_cedente, MsgCodigoDuplicado); }

bool FormularioCedente::checarInscricaoNaSalva()
{
    const QString inscricao = mskcod_inscricao->ClipText().trimmed();
    if (inscricao.isEmpty()) {
        avisoCampo(mskcod_inscricao, MsgInformeInscricao);
        return false;
    }
    QString falha;
    // validarInscricao reports a library failure apart from an invalid number, and its text is
    // shown as it stands.
    switch (validarInscricao(inscricao, tipoInscricao(), &falha)) {
    case ResultadoInscricao::Valida:
        return true;
    case ResultadoInscricao::Invalida:
        avisoCampo(mskcod_inscricao, mensagemInscricaoInvalida(tipoInscricao()));
        return false;
    case ResultadoInscricao::FalhaBiblioteca:
        caixaSimples(falha);
        tentarFoco(mskcod_inscricao);
        return false;
    }
    // Reached only by a value outside the three listed, which is refused.
    return false;
}

bool FormularioCedente::checarCepNaSalva()
{
    const QString cep = mskCEP->ClipText().trimmed();
    if (cep.isEmpty()) {
        avisoCampo(mskCEP, MsgInformeCep);
        return false;
    }
    // True from BprValidaCep means refused. The focus goes back to the CEP, while UF and city hold
    // whatever the look-up wrote there.
    if (BprValidaCep(cep, cmbUF, txtCidade, false)) {
        tentarFoco(mskCEP);
        return false;
    }
    return true;
}

void FormularioCedente::atualizarDepoisDaGravacao()
{
    // The code is passed with its mask (Text), so the refreshed list can select the written row. A
    // failure is reported on its own and does not stop the screens below from closing.
    protegido(QStringLiteral("Erro ao atualizar a lista de Beneficiários."),
              [this] { Atualiza(TelaCedenteLista, mskCod_cedente->Text()); });
    if (RegistroTelas *r = RegistroTelas::atual()) {
        // Only screens that are currently loaded are unloaded, so screens the user never opened
        // are left alone.
        for (const QString &tela : telasFechadasPorCedente()) {
            if (r->carregada(tela))
                r->descarregar(tela);
        }
    }
}

void FormularioCedente::CMDSAIR_Click()
{
    close();
    // The inclusion flag is cleared after every exit through "Voltar", from either dialog.
    gbCedenteIncluido = false;
}

void FormularioCedente::keyPressEvent(QKeyEvent *evento)
{
    // "Voltar" is not the cancel button: Escape must not close the dialog
    // and lose what was typed.
    if (!ignorarEscape(evento))
        QDialog::keyPressEvent(evento);
}

void FormularioCedente::closeEvent(QCloseEvent *evento)
{
    // Clears the status text that field messages may have left, on every way the dialog closes.
    definirTextoStatus(QString());
    QDialog::closeEvent(evento);
}

} // namespace fx::registers
