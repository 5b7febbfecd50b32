#pragma once

// The picture of a title screen that the complete checks read, without a
// window: each control's text, typed digits, enabled and chosen state, by
// the control's name, and what the chosen carteira and document demand. A
// title screen takes it (TelaTitulo::fotoTela) and a check answers from it,
// with the failed rule it found (FalhaCritica).

#include "platform/plataforma.h"

#include <QHash>
#include <QString>

#include <optional>

namespace fx::titles {

// What the check reads of one control.
struct EstadoControle {
    QString texto; // Text of a text box, a masked field (with its literals), a combo or a multi-line box
    QString clip;  // ClipText of a masked field (the typed digits)
    bool habilitado = true;
    bool escolhido = false; // a combo: one of its rows is chosen (the text is that row's)
    int indice = -1;        // a combo: the position of its current item (-1 none)
    bool marcado = false;   // a check box or an option
};

// The screen as the check reads it, by control name; a name not in it reads
// as an empty, enabled, unchosen, unticked control.
struct FotoTela {
    QHash<QString, EstadoControle> controles;
    // Whether a carteira row is chosen, and its registration term in days:
    // nothing when the carteira has none, and then no question is asked.
    bool carteiraEscolhida = false;
    std::optional<qint64> prazoRegistro;
    // The chosen document's drawer demand (Ind_exige_sacador).
    QString exigeSacador;

    EstadoControle &operator[](const QString &nome) { return controles[nome]; }
    EstadoControle ler(const QString &nome) const { return controles.value(nome); }
    QString texto(const QString &nome) const { return controles.value(nome).texto; }
    QString clip(const QString &nome) const { return controles.value(nome).clip; }
    bool habilitado(const QString &nome) const { return controles.value(nome, EstadoControle{}).habilitado; }
    bool escolhido(const QString &nome) const { return controles.value(nome).escolhido; }
    bool marcado(const QString &nome) const { return controles.value(nome).marcado; }
};

// A failed rule of a complete check: the box to show and where the focus goes.
struct FalhaCritica {
    QString mensagem; // empty: nothing is shown (the user answered No)
    QString titulo = plataforma::TituloAplicacao;
    plataforma::Icone icone = plataforma::Icone::Informacao;
    QString foco; // the control that gets the focus; empty: it stays where it is
};

} // namespace fx::titles
