#pragma once

// Keeping the list windows current: after a change, the screen that made it
// runs the search of each list that shows the changed data and, where the
// list has one, selects the changed row (BprPosicionaLista).
//
//   fx::AtualizaSeAberta(QStringLiteral("FrmSacado_relaciona"), inscricao); // only when open
//   fx::Atualiza(QStringLiteral("FrmCedente_relaciona"), codigo);           // opens a closed list
//
//   {
//       fx::AtualizandoListas guarda;   // the lists do not lay out meanwhile
//       fx::AtualizaSeAberta(...);
//       fx::AtualizaSeAberta(...);
//   }
//
// The lists are found through RegistroListas, which the main window installs
// over its screen registry (definirRegistroListas) and tests give their own.

#include <QString>

#include <functional>

namespace fx {

class ListaPadrao;

struct RegistroListas {
    // Whether the screen of that name is loaded; never loads it.
    std::function<bool(const QString &nome)> carregada;
    // The list of that name: the loaded one, or loaded now. nullptr when it
    // is not a list or could not be loaded.
    std::function<ListaPadrao *(const QString &nome)> obter;
};

const RegistroListas &registroListas();
void definirRegistroListas(RegistroListas registro);

// Refreshes the list when it is open (and selects the key's row when a key
// is given); true when it was open.
bool AtualizaSeAberta(const QString &nome, const QString &chave = QString());
bool AtualizaSeAberta(const RegistroListas &registro, const QString &nome, const QString &chave = QString());

// Refreshes the list, opening it when it is closed; false when it could not
// be had.
bool Atualiza(const QString &nome, const QString &chave = QString());
bool Atualiza(const RegistroListas &registro, const QString &nome, const QString &chave = QString());

// Sets gbAtualizandoListas for its life and gives the previous value back
// when it ends, on an error too; guards may nest.
class AtualizandoListas {
public:
    AtualizandoListas();
    ~AtualizandoListas();
    AtualizandoListas(const AtualizandoListas &) = delete;
    AtualizandoListas &operator=(const AtualizandoListas &) = delete;

private:
    bool m_anterior;
};

} // namespace fx
