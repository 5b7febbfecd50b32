/*
 * Registers the consultation screen with the screen registry: a factory that builds it, a loader
 * that picks the way to load by the key's shape, and two main-window procedures. Each procedure
 * opens a fresh screen through abrir, which asks the registry to build and load it under a failure
 * guard. It then sets the action button's caption for the operation and brings the window forward.
 * A key that is a list names a registered title by nosso número and beneficiary text; any other
 * key is read as the title's code.
 */
#include "titles/consult/telas.h"

#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "titles/consult/frmtitulos_consulta_exclui.h"
#include "titles/list/listasabertas.h"

#include <QPushButton>

namespace fx::titles::consulta {
namespace {

using Tela = FrmTitulos_CONSULTA_EXCLUI;

// The fresh screen loaded from the key; nullptr when the title is not there
// or its load failed (told).
Tela *abrir(const QVariant &chave)
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro)
        return nullptr;
    plataforma::processarEventos();
    QWidget *tela = nullptr;
    // protegido reports a failure under this text and tela stays nullptr, so a failed load and a
    // title that is gone both end in nullptr.
    protegido(QStringLiteral("Erro ao carregar o Título para consulta."),
              [&] { tela = registro->abrirFresco(Tela::Nome, chave); });
    // qobject_cast also gives nullptr if the registry hands back a widget of another type.
    return qobject_cast<Tela *>(tela);
}

// The code of the first ticked row of the title list; 0 when none.
qint64 tituloMarcado()
{
    const QList<qint64> marcados = lista::titulosMarcados();
    return marcados.isEmpty() ? 0 : marcados.first();
}

} // namespace

bool BprExplodeTitulo_Consulta_exclui(qint64 codTitulo, const QString &operacao)
{
    Tela *t = abrir(codTitulo);
    if (!t)
        return false;
    // The operation is trimmed and upper-cased, so " e" deletes. Any other text, the empty one the
    // no-argument procedure passes included, leaves the button's caption as the screen set it up.
    const QString op = operacao.trimmed().toUpper();
    if (op == QLatin1String("E")) {
        t->setWindowTitle(Tela::LegendaExclusao);
        t->CmdImprimir_Excluir->setText(Tela::LegendaExcluir);
        t->CmdImprimir_Excluir->setVisible(true);
    } else if (op == QLatin1String("C")) {
        t->CmdImprimir_Excluir->setText(Tela::LegendaImprimir);
        // When consulting, the payer-inclusion button is both hidden and disabled.
        t->CmdIncluiSacado->setVisible(false);
        t->CmdIncluiSacado->setEnabled(false);
    }
    if (RegistroTelas *registro = RegistroTelas::atual())
        registro->trazerParaFrente(Tela::Nome);
    return true;
}

bool BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(const QString &nossoNumero, const QString &textoCedente)
{
    // A two-element list as key makes the registered loader take carregarRegistrado instead of
    // carregar.
    Tela *t = abrir(QVariantList{nossoNumero, textoCedente});
    if (!t)
        return false;
    t->CmdImprimir_Excluir->setText(Tela::LegendaImprimir);
    if (RegistroTelas *registro = RegistroTelas::atual())
        registro->trazerParaFrente(Tela::Nome);
    return true;
}

void registrarTelas(RegistroTelas &registro)
{
    registro.registrarTela(Tela::Nome, [](QWidget *) -> QWidget * {
        QWidget *tela = nullptr;
        protegido(QStringLiteral("Erro ao abrir a Consulta de Títulos."), [&] { tela = new Tela; });
        return tela;
    });
    registro.registrarCarga(Tela::Nome, [](QWidget *tela, const QVariant &chave) {
        auto *t = qobject_cast<Tela *>(tela);
        if (!t)
            return false;
        if (chave.typeId() == QMetaType::QVariantList) {
            const QVariantList l = chave.toList();
            // value() gives an empty QVariant, hence an empty string, for a missing element.
            return t->carregarRegistrado(l.value(0).toString(), l.value(1).toString());
        }
        // A key that is no number gives 0 from toLongLong, which is passed to carregar as it
        // stands.
        return t->carregar(chave.toLongLong());
    });
    // Called with the title's code and the operation; without them, the
    // title list's first ticked row is consulted.
    registro.registrarProcedimento(FrmPrincipal::ProcConsultaExclui, [](const QVariantList &a) {
        if (a.isEmpty()) {
            const qint64 cod = tituloMarcado();
            // tituloMarcado gives 0 when no row is ticked.
            if (cod <= 0) {
                plataforma::aviso(QStringLiteral("Marque um Título na lista."));
                return QVariant(false);
            }
            return QVariant(BprExplodeTitulo_Consulta_exclui(cod, QString()));
        }
        // A missing second argument gives an empty operation, so no caption is set.
        return QVariant(BprExplodeTitulo_Consulta_exclui(a.value(0).toLongLong(), a.value(1).toString()));
    });
    registro.registrarProcedimento(FrmPrincipal::ProcConsultaTituloOriginal, [](const QVariantList &a) {
        return QVariant(BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(a.value(0).toString(), a.value(1).toString()));
    });
}

} // namespace fx::titles::consulta
