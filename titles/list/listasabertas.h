#pragma once

// The screens that list titles, refreshed by name after a change of titles
// (a clean-up, its undo, a deletion), each only while it is open; a screen
// nobody has opened (or that is not built yet) is skipped. And what the
// title list tells the screens it opens, without showing them its controls.

#include <QList>
#include <QStringList>
#include <QtGlobal>

namespace fx::titles::lista {

QStringList listasDeTitulos();
void BprAtualizaListasDeTitulos();

// The title codes of the ticked rows of the open title list, in the list's
// order; empty when the list is not open or nothing is ticked.
QList<qint64> titulosMarcados();

// After a deletion: the open title list, refreshed, that lists nothing
// brings the title entry forward at its next activation.
void reabrirEntradaSeVazia();

} // namespace fx::titles::lista
