/*
 * Checks run when a field of a filter range is left, and a column widened to its texts. Each check
 * reads the field being left and both ends of its range, and warns through the shared validation
 * helpers. The date check's warning uses `Cancel`, while a reversed range gets an alert that does
 * not. Only input that passes clears the field's mark.
 */
#include "remittance/telas_filtros.h"

#include "core/bibliotecas/bancarias.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "shell/listview.h"
#include "shell/twips.h"

#include <QHeaderView>
#include <QSet>

#include <algorithm>

namespace fx::remittance {

void CriticaDataFiltro(MaskField *campo, MaskField *inicial, MaskField *final, const MensagensDataFiltro &mensagens, bool &Cancel)
{
    const QString digitos = campo->ClipText().trimmed();
    if (!digitos.isEmpty()) {
        bool valida = false;
        // A date library that cannot answer refuses the date too.
        protegido(QStringLiteral("Erro ao verificar a data."), [&] { valida = Bancos::dataValida(digitos); });
        if (!valida) {
            AvisoValidacao(campo, campo == inicial ? mensagens.inicialInvalida : mensagens.finalInvalida, Cancel);
            campo->selectAll();
            return;
        }
    }
    // Both ends must hold digits before they are compared, each turned by paraAaaaMmDd so that
    // text order is date order.
    if (!inicial->ClipText().trimmed().isEmpty() && !final->ClipText().trimmed().isEmpty()
        && paraAaaaMmDd(final->Text()) < paraAaaaMmDd(inicial->Text())) {
        AlertaValidacao(campo, mensagens.intervaloInvertido);
        return;
    }
    DesmarcaCampoObrigatorio(campo);
}

void CriticaNossoNumeroFiltro(MaskField *campo, MaskField *inicial, MaskField *final, bool &Cancel)
{
    const QString digitos = campo->ClipText().trimmed();
    bool ok = false;
    const qint64 valor = digitos.toLongLong(&ok);
    // A field that does not parse, or holds zero, is emptied; otherwise "80" becomes "00000080".
    if (!ok || valor == 0)
        campo->setClipText(QString());
    else
        campo->setClipText(QString::number(valor).rightJustified(8, u'0'));
    const QString ini = inicial->ClipText().trimmed();
    const QString fim = final->ClipText().trimmed();
    // The comparison is numeric, so "00000090" is below "00000100", and a blank end skips it.
    if (!ini.isEmpty() && !fim.isEmpty() && fim.toLongLong() < ini.toLongLong()) {
        AvisoValidacao(campo, MensagemNossoNumeroInvertido, Cancel);
        campo->selectAll();
        return;
    }
    DesmarcaCampoObrigatorio(campo);
}

void ajustarColunaAoTexto(ListView &lista, int coluna, int larguraTwips, const std::optional<QList<int>> &linhas)
{
    int largura = twips::paraPixels(larguraTwips);
    QSet<QString> medidos;
    const auto medir = [&](int l) {
        const QString texto = lista.celula(l, coluna);
        // Empty cells and texts already measured are skipped, so a repeated text costs one
        // size-hint call.
        if (texto.isEmpty() || medidos.contains(texto))
            return;
        medidos.insert(texto);
        largura = std::max(largura, lista.sizeHintForIndex(lista.model()->index(l, coluna)).width());
    };
    if (linhas) {
        for (const int l : *linhas)
            medir(l);
    } else {
        for (int l = 0; l < lista.quantidade(); ++l)
            medir(l);
    }
    lista.header()->resizeSection(coluna, largura);
}

} // namespace fx::remittance
