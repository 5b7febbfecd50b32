// Alteration, consultation and deletion of a beneficiary.

#include "registers/cedente.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::registers {

namespace {
const QString SqlExiste = QStringLiteral("select 1 from TBCEDENTE where trim(Cod_cedente) = ?");
} // namespace

FrmCedente_Edicao::FrmCedente_Edicao(QWidget *pai)
    : FormularioCedente(pai, true)
{
    setObjectName(TelaCedenteEdicao);
    setWindowTitle(QStringLiteral("Edição de Beneficiários (A,E,C)"));
    mskCod_cedente->setEnabled(false);
    txt_operacao = caixaOculta(this, QStringLiteral("txt_operacao"));
    UA = caixaOculta(this, QStringLiteral("UA"));
    connect(CmdConf, &QPushButton::clicked, this, [this] { CmdConf_Click(); });
}

QString FrmCedente_Edicao::operacao() const
{
    return txt_operacao->text().trimmed().toUpper();
}

void FrmCedente_Edicao::BprHabilita(bool habilitado)
{
    habilitarControles({mskCod_cedente, txtNome_cedente, OptCNPJ, OptCPF, mskcod_inscricao, Txtendereco, mskCEP},
                       habilitado);
}

bool FrmCedente_Edicao::BprBuscaDados(const QString &codigo)
{
    // A failed load (the row gone, or the database failing) leaves nothing
    // behind: the dialog is closed unshown, and the next command builds it
    // afresh.
    bool achou = false;
    if (!protegido(QStringLiteral("Erro ao ler o Beneficiário."), [&] { achou = carregar(codigo); }) || !achou) {
        close();
        return false;
    }
    exibirModal(this);
    return true;
}

bool FrmCedente_Edicao::carregar(const QString &codigo)
{
    Registros rs = gCnnBanco.consultar(QStringLiteral("Select * from TBCedente where trim(cod_cedente) = ?"),
                                       {codigo.trimmed()});
    if (rs.vazio()) {
        avisoCritico(MensagemRegistroExcluido);
        return false;
    }

    const auto colocar = [](MaskField *campo, const QString &valor) {
        try {
            campo->setClipText(valor.trimmed());
        } catch (const Erro &) {
            // a stored value the mask cannot take leaves the field empty
        }
    };
    colocar(mskCod_cedente, rs.texto(QStringLiteral("Cod_cedente")));
    txtNome_cedente->setText(rs.texto(QStringLiteral("Nome_cedente")));
    const QString tipo = rs.texto(QStringLiteral("Tipo_inscricao_cedente")).trimmed().toUpper();
    if (tipo == QStringLiteral("J")) {
        OptCNPJ->setChecked(true);
        m_digitosInscricao = DigitosCnpj;
    } else if (tipo == QStringLiteral("F")) {
        OptCPF->setChecked(true);
        m_digitosInscricao = DigitosCpf;
    }
    colocar(mskcod_inscricao, rs.texto(QStringLiteral("cod_inscricao")));
    Txtendereco->setText(rs.texto(QStringLiteral("endereco")));
    txtCidade->setText(rs.texto(QStringLiteral("Cidade")));
    // The CEP runs its look-up, which may replace the stored city with the
    // one of the CEP table; the UF placed after it keeps the stored value.
    colocar(mskCEP, rs.texto(QStringLiteral("Cep")));
    cmbUF->setCurrentIndex(cmbUF->findText(rs.texto(QStringLiteral("UF")).trimmed().toUpper()));
    // Kept exactly as stored: the write compares it as stored.
    UA->setText(rs.texto(QStringLiteral("ult_atualizacao")));
    return true;
}

void FrmCedente_Edicao::CmdConf_Click()
{
    if (operacao() == QStringLiteral("C")) {
        close();
        return;
    }
    if (operacao() == QStringLiteral("E")) {
        // A deletion needs no valid data: only the titles and the stamp count.
        excluir();
        return;
    }

    if (!validarControles(this))
        return;
    if (!checarInscricaoNaSalva())
        return;
    if (txtNome_cedente->text().trimmed().isEmpty()) {
        avisoCampo(txtNome_cedente, QStringLiteral("Informe o nome do Beneficiário"));
        return;
    }
    if (Txtendereco->text().trimmed().isEmpty()) {
        avisoCampo(Txtendereco, QStringLiteral("Informe o endereço do Beneficiário"));
        return;
    }
    if (!checarCepNaSalva())
        return;
    if (txtCidade->text().trimmed().isEmpty()) {
        avisoCampo(txtCidade, QStringLiteral("Informe a cidade do Beneficiário"));
        return;
    }
    if (operacao() == QStringLiteral("A"))
        alterar();
}

void FrmCedente_Edicao::alterar()
{
    const QString codigo = mskCod_cedente->ClipText().trimmed();
    EscritaConcorrente r;
    try {
        Transacao t;
        r = ConcorrenciaUltAtualizacao(
            gCnnBanco,
            QStringLiteral("Update TBCEDENTE SET Nome_cedente = ?, Tipo_inscricao_cedente = ?, cod_inscricao = ?, "
                           "endereco = ?, Cidade = ?, Cep = ?, UF = ?, ult_atualizacao = ? "
                           "WHERE trim(Cod_cedente) = ? AND ult_atualizacao = ?"),
            {txtNome_cedente->text().trimmed(),
             tipoInscricao() == TipoInscricao::Cnpj ? QStringLiteral("J") : QStringLiteral("F"),
             mskcod_inscricao->ClipText(), Txtendereco->text().trimmed(), txtCidade->text().trimmed(),
             mskCEP->ClipText(), cmbUF->currentText().trimmed().toUpper(), carimboRegistro(), codigo, UA->text()},
            SqlExiste, {codigo});
        if (r.resultado == ResultadoConcorrencia::Gravado)
            t.confirmar();
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao alterar o Beneficiário."), e);
        return;
    }

    switch (r.resultado) {
    case ResultadoConcorrencia::AlteradoPorOutro:
        // Nothing written; the user's changes stay on the screen.
        avisoInformacao(MensagemAlteracaoNaoPermitida);
        return;
    case ResultadoConcorrencia::Excluido:
        avisoCritico(MensagemRegistroExcluido);
        break;
    case ResultadoConcorrencia::Gravado:
        avisoInformacao(QStringLiteral("Beneficiário Alterado com sucesso."));
        break;
    }
    atualizarDepoisDaGravacao();
    close();
}

void FrmCedente_Edicao::excluir()
{
    const QString codigo = mskCod_cedente->ClipText().trimmed();
    bool temTitulos = false;
    EscritaConcorrente r;
    bool restamCedentes = true;
    try {
        Transacao t;
        temTitulos = gCnnBanco.existe(QStringLiteral("select 1 from TBTitulo where trim(Cod_cedente) = ?"), {codigo});
        if (!temTitulos) {
            r = ConcorrenciaUltAtualizacao(
                gCnnBanco,
                QStringLiteral("Delete from TBCEDENTE WHERE trim(Cod_cedente) = ? AND ult_atualizacao = ?"),
                {codigo, UA->text()}, SqlExiste, {codigo});
            if (r.resultado == ResultadoConcorrencia::Gravado)
                t.confirmar();
        }
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao excluir o Beneficiário."), e);
        return;
    }

    if (temTitulos) {
        avisoCritico(QStringLiteral("Existem títulos cadastrados com esse Beneficiário. Exclusão não permitida"));
        return;
    }
    switch (r.resultado) {
    case ResultadoConcorrencia::AlteradoPorOutro:
        avisoInformacao(MensagemExclusaoNaoPermitida);
        return;
    case ResultadoConcorrencia::Excluido:
        avisoCritico(MensagemRegistroExcluido);
        break;
    case ResultadoConcorrencia::Gravado:
        avisoInformacao(QStringLiteral("Beneficiário Excluído com sucesso."));
        break;
    }

    // The deletion is committed: a failure from here on is told apart.
    protegido(QStringLiteral("Erro ao verificar os Beneficiários restantes."), [&] {
        restamCedentes = gCnnBanco.existe(QStringLiteral("select 1 from tbcedente"));
        // Without a beneficiary no title can be entered.
        if (FrmPrincipal *p = FrmPrincipal::atual())
            p->HabilitaComandosTitulo(restamCedentes);
    });
    atualizarDepoisDaGravacao();
    close();
}

} // namespace fx::registers
