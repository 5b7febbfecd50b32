#pragma once

// Showing a screen modally. Every modal screen of the program (edit dialogs,
// user administration, the forced creation of the first administrator) is
// shown through exibirModal, so that tests can replace the modal loop by a
// function that fills the screen and closes it, and never block.

#include <QWidget>

#include <functional>

namespace fx {

// Shows the window modally and returns when it is closed or hidden: a
// QDialog's result (QDialog::Accepted / Rejected), 0 for another window.
int exibirModal(QWidget *janela);

// What exibirModal does instead of the real modal loop (tests: the function
// drives the window and returns its result); an empty function brings the
// real loop back.
using ExibidorModal = std::function<int(QWidget *janela)>;
void definirExibidorModal(ExibidorModal exibidor);

// Installs an ExibidorModal for the life of the object and restores the real
// loop afterwards.
class ExibidorModalTemporario {
public:
    explicit ExibidorModalTemporario(ExibidorModal exibidor) { definirExibidorModal(std::move(exibidor)); }
    ~ExibidorModalTemporario() { definirExibidorModal({}); }
    ExibidorModalTemporario(const ExibidorModalTemporario &) = delete;
    ExibidorModalTemporario &operator=(const ExibidorModalTemporario &) = delete;
};

} // namespace fx
