// The payer and the drawer taken from the payer register: the look-up that
// runs when an inscription is left complete, and the picker buttons.

#include "titles/base/telatitulo.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "registers/sacado_selecao.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>

namespace fx::titles {

struct TelaTitulo::QuadroPessoa {
    QRadioButton *cnpj = nullptr;
    QRadioButton *cpf = nullptr;
    QRadioButton *outros = nullptr; // the payer only
    fx::MaskField *inscricao = nullptr;
    QLineEdit *nome = nullptr;
    QLineEdit *endereco = nullptr;
    fx::MaskField *cep = nullptr;
    QLineEdit *cidade = nullptr;
    QComboBox *uf = nullptr;

    QString tipo() const
    {
        if (cnpj && cnpj->isChecked())
            return QStringLiteral("J");
        if (cpf && cpf->isChecked())
            return QStringLiteral("F");
        if (outros && outros->isChecked())
            return QStringLiteral("O");
        return QString();
    }
};

TelaTitulo::QuadroPessoa TelaTitulo::quadroPagador() const
{
    return {OptCNPJSAC,        OptCPFSAC,    OptOutros, mskInscricao_sac, txtnomesacado,
            txtEnderecoSacado, MskCEPSacado, txtCidade, cmbEstadoSacado};
}

TelaTitulo::QuadroPessoa TelaTitulo::quadroSacador() const
{
    return {optCnpjSacador,     optCPFSacador, nullptr,          mskInscricao_sacador, txtsacador,
            txtEnderecoSacador, MskCEPSacador, txtCidadeSacador, cmbEstadoSacador};
}

void TelaTitulo::CmdPesquisa_Click()
{
    protegido(QStringLiteral("Erro ao pesquisar o Pagador."), [this] { pesquisarPessoa(quadroPagador()); });
}

std::optional<SacadoCadastrado> TelaTitulo::BprPesquisaSacador()
{
    std::optional<SacadoCadastrado> copiado;
    protegido(QStringLiteral("Erro ao pesquisar o Sacador."), [this, &copiado] { copiado = pesquisarPessoa(quadroSacador()); });
    return copiado;
}

std::optional<SacadoCadastrado> TelaTitulo::pesquisarPessoa(const QuadroPessoa &q)
{
    if (!q.inscricao || !q.nome)
        return std::nullopt;
    const QString tipo = q.tipo();
    const QString inscricao = q.inscricao->ClipText().trimmed();
    if (!inscricaoCompleta(inscricao, tipo))
        return std::nullopt;
    const std::optional<SacadoCadastrado> s = pesquisarSacado(gCnnBanco, inscricao, tipo);
    if (!s) {
        // Someone new: typed here, added to the register by the save.
        q.nome->setEnabled(true);
        q.endereco->setEnabled(true);
        q.cep->setEnabled(true);
        TentaFoco(q.nome);
        return std::nullopt;
    }
    if (!q.endereco->text().trimmed().isEmpty()
        && !plataforma::pergunta(QStringLiteral("Deseja utilizar os dados do Pagador que constam no cadastro de Pagadores?")))
        return std::nullopt;
    q.nome->setEnabled(false);
    q.nome->setText(s->nome);
    q.endereco->setText(s->endereco);
    // Each of the rest by itself: a value a field refuses leaves it as it was.
    TentaFoco(q.endereco);
    try {
        q.cep->setClipText(s->cep);
    } catch (const Erro &) { }
    q.cidade->setText(s->cidade);
    if (const int i = q.uf->findText(s->uf.trimmed().toUpper()); i >= 0)
        q.uf->setCurrentIndex(i);
    q.endereco->setEnabled(true);
    q.cep->setEnabled(true);
    for (QWidget *w : {static_cast<QWidget *>(q.nome), static_cast<QWidget *>(q.endereco), static_cast<QWidget *>(q.cep),
                       static_cast<QWidget *>(q.cidade), static_cast<QWidget *>(q.uf)})
        definirCorFundo(w, corFundoJanela());
    return s;
}

void TelaTitulo::CmdPesquisa_Sacado_Click()
{
    abrirSeletorSacado(QStringLiteral("PAGADOR"), txtnomesacado, txtEnderecoSacado, mskInscricao_sac);
}

void TelaTitulo::CmdPesquisa_Sacador_Click()
{
    abrirSeletorSacado(QStringLiteral("SACADOR"), txtsacador, txtEnderecoSacador, mskInscricao_sacador);
}

void TelaTitulo::abrirSeletorSacado(const QString &tag, QLineEdit *nome, QWidget *endereco, QWidget *inscricao)
{
    protegido(QStringLiteral("Erro ao abrir a seleção de Pagadores/Sacadores."), [&] {
        if (!existeSacadoCadastrado(gCnnBanco)) {
            plataforma::aviso(QStringLiteral("Não existe Pagador/Sacador cadastrado no sistema, informe os dados."));
            return;
        }
        // The picker through the registry when the program has one (its load
        // reports its own failure), else made here.
        const QString nomeTela = QStringLiteral("FrmSacado_Selecao");
        RegistroTelas *registro = RegistroTelas::atual();
        QPointer<registers::FrmSacado_Selecao> seletor;
        bool proprio = false;
        if (registro && registro->telaRegistrada(nomeTela)) {
            seletor = registro->obterNova<registers::FrmSacado_Selecao>(nomeTela);
        } else {
            seletor = new registers::FrmSacado_Selecao(this);
            proprio = true;
        }
        if (!seletor)
            return;
        seletor->setTag(tag);
        seletor->definirChamador(this);
        exibirModal(seletor);
        if (proprio && seletor)
            seletor->deleteLater();
    });
    if (!nome || nome->text().trimmed().isEmpty())
        return;
    TentaFoco(endereco);
    definirCorFundo(inscricao, corFundoJanela());
    definirCorFundo(nome, corFundoJanela());
}

} // namespace fx::titles
