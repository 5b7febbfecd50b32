// The complete check of the title entry screen before a save: the screen's
// picture handed to the check (titles/entry/critica.h), its answer shown.

#include "titles/entry/frmtitulos_inclusao.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/regrascampos.h"
#include "core/widgets/validacep.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "titles/entry/critica.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLineEdit>

namespace fx::titles {
namespace {

// A row of the list is chosen and the text shown is that row's.
bool comboComEscolha(const QComboBox *combo)
{
    const int i = combo->currentIndex();
    return i >= 0 && combo->itemText(i) == combo->currentText();
}

} // namespace

FotoTela FrmTitulos_inclusao::fotoTela() const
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
            e.escolhido = comboComEscolha(c);
        } else if (auto *b = qobject_cast<QAbstractButton *>(w)) {
            e.marcado = b->isCheckable() && b->isChecked();
        } else {
            continue;
        }
        t.controles.insert(nome, e);
    }
    if (const RegistroCarteira *c = carteiraEscolhida()) {
        t.carteiraEscolhida = true;
        t.prazoRegistro = c->prazoRegistro;
    }
    if (const RegistroDocumento *d = documentoEscolhido())
        t.exigeSacador = d->indExigeSacador;
    return t;
}

bool FrmTitulos_inclusao::BprCritica()
{
    try {
        AcoesCritica acoes;
        acoes.perguntar = [](const QString &texto) {
            return plataforma::mensagem(texto, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, TituloAviso)
                   == plataforma::Resposta::Sim;
        };
        acoes.validarCepSacado = [this] {
            (void)BprValidaCep(MskCEPSacado->ClipText(), cmbEstadoSacado, txtCidade, false);
            return cmbEstadoSacado->currentText();
        };
        const std::optional<FalhaCritica> f = criticarTitulo(fotoTela(), gCnnBanco, acoes);
        if (!f)
            return false;
        if (!f->mensagem.isEmpty())
            plataforma::mensagem(f->mensagem, plataforma::Botoes::Ok, f->icone, f->titulo);
        if (!f->foco.isEmpty())
            TentaFoco(findChild<QWidget *>(f->foco));
        return true;
    } catch (const Erro &e) {
        if (e.numero() == Erro::Estouro)
            plataforma::mensagem(MensagemEstouro, plataforma::Botoes::Ok, plataforma::Icone::Critico);
        else
            mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    } catch (const std::exception &e) {
        mostrarFalha(QStringLiteral("Erro ao verificar o título."), e);
    }
    return true;
}

} // namespace fx::titles
