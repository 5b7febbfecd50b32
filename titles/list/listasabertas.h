#pragma once

// The screens that list titles, refreshed by name after a change of titles
// (a clean-up, its undo, a deletion), each only while it is open; a screen
// nobody has opened (or that is not built yet) is skipped.

#include <QStringList>

namespace fx::titles::lista {

QStringList listasDeTitulos();
void BprAtualizaListasDeTitulos();

} // namespace fx::titles::lista
