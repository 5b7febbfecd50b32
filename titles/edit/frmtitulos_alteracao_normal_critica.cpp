// The complete check of the edit screen before a save: the screen's picture
// handed to the check (titles/edit/critica_alteracao.h), its answer shown.

#include "titles/edit/frmtitulos_alteracao_normal.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/camposcomuns.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/edit/critica_alteracao.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace fx::titles {
namespace {

// A row of the list is chosen and the text shown is that row's.
bool comboEscolhidoAlteracao(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    return i >= 0 && combo->itemText(i) == combo->currentText();
}

// What the check reads of the screen, by control name.
FotoTela fotoAlteracao(const FrmTitulos_alteracao_normal &tela)
{
    FotoTela t;
    const QList<QWidget *> controles = tela.findChildren<QWidget *>();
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
            e.escolhido = comboEscolhidoAlteracao(c);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            e.marcado = b->isCheckable() && b->isChecked();
        } else {
            continue;
        }
        t.controles.insert(nome, e);
    }
    if (const RegistroCarteira *c = tela.carteiraEscolhida()) {
        t.carteiraEscolhida = true;
        t.prazoRegistro = c->prazoRegistro;
    }
    if (const RegistroDocumento *d = tela.documentoEscolhido())
        t.exigeSacador = d->indExigeSacador;
    return t;
}

} // namespace

bool FrmTitulos_alteracao_normal::BprCritica()
{
    try {
        AcoesCriticaAlteracao acoes;
        acoes.perguntar = [](const QString &texto) {
            return plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, TituloAviso)
                   == plataforma::Resposta::Sim;
        };
        acoes.validarCepSacado = [this](bool recusarNaoAtendido) {
            CepSacadoConferido c;
            c.recusado = BprValidaCep(MskCEPSacado->ClipText(), cmbEstadoSacado, txtCidade, recusarNaoAtendido);
            c.uf = cmbEstadoSacado->currentText();
            return c;
        };
        const std::optional<FalhaCritica> f = criticarAlteracao(fotoAlteracao(*this), gCnnBanco, acoes);
        if (!f)
            return false;
        if (!f->mensagem.isEmpty())
            plataforma::mensagem(f->mensagem, plataforma::Botoes::Ok, f->icone, f->titulo);
        // A field that cannot take the focus (closed or hidden) leaves it where it is.
        if (!f->foco.isEmpty())
            TentaFoco(findChild<QWidget *>(f->foco));
        return true;
    } catch (const Erro &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    }
    return true;
}

} // namespace fx::titles
