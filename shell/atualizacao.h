#pragma once

// Keeping the list windows current: after a change, the screen that made it
// refreshes each list that shows the changed data, by the list's name, and,
// where the list has one, selects the changed row (BprPosicionaLista). What
// "refresh" means is the list's own, registered with the screen registry
// (RegistroTelas::registrarAtualizacao); most lists register
// atualizacaoDeLista().
//
//   fx::AtualizaSeAberta(QStringLiteral("FrmSacado_relaciona"), inscricao); // only when open
//   fx::Atualiza(QStringLiteral("FrmCedente_relaciona"), codigo);           // opens a closed list
//
//   {
//       fx::AtualizandoListas guarda;   // the lists do not lay out meanwhile
//       fx::AtualizaSeAberta(...);
//       fx::AtualizaSeAberta(...);
//   }

#include "shell/registrotelas.h"

#include <QString>

namespace fx {

// The refresh of a list window (ListaPadrao): its search again
// (CmdPesquisa_Click) and, given a key, BprPosicionaLista(key).
AtualizacaoTela atualizacaoDeLista();

// Refreshes the screen through the registry of the run when it is open (and
// selects the key's row when a key is given); true when it was refreshed.
bool AtualizaSeAberta(const QString &nome, const QString &chave = QString());

// Refreshes the screen, opening it when it is closed; false when it could
// not be had or has no refresh.
bool Atualiza(const QString &nome, const QString &chave = QString());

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
