#pragma once

// FrmSacado_inclusao: registers one new payer. Shown modally, without
// preparation, from the payer pop-up's "Incluir", the empty payer list and
// the title screens' include-payer buttons; it writes the new TBSACADO row
// and refreshes the payer list when that list is open.

#include "registers/sacado_formulario.h"

namespace fx::registers {

class FrmSacado_inclusao : public FormularioSacado {
    Q_OBJECT
public:
    explicit FrmSacado_inclusao(QWidget *pai = nullptr);

    // The inscription check of the field's validate and focus-lost: empty
    // marks the field; an invalid CNPJ/CPF or a payer already registered
    // refuses (Cancel) with its message. True when accepted.
    bool verificarInscricao(bool &Cancel);

    void cmdSalvar_Click();

private:
    void mskInscricao_Change();
};

} // namespace fx::registers
