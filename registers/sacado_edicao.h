#pragma once

// FrmSacado_Edicao: one stored payer for alteration ("A"), deletion ("E") or
// consultation ("C"). The caller writes the operation into txt_operacao,
// sets the caption and the buttons, calls BprHabilita and then
// BprBuscaDados, which loads the payer and shows the dialog modally. The
// inscription and its type are the payer's key and never change here.

#include "registers/sacado_formulario.h"

namespace fx::registers {

class FrmSacado_Edicao : public FormularioSacado {
    Q_OBJECT
public:
    explicit FrmSacado_Edicao(QWidget *pai = nullptr);

    // Hidden state: the operation letter and the stamp as loaded.
    QLineEdit *txt_operacao;
    QLineEdit *UA;

    // Enables or disables name, the three options, address, CEP and the
    // group list (not the inscription, UF or city).
    void BprHabilita(bool habilitado);

    // Loads the payer of that inscription (without "/" and "-") and type
    // letter and shows the dialog modally; returns when it closed. A payer
    // that no longer exists: "Registro excluído por outro usuário" and the
    // dialog is closed without being shown; false then.
    bool BprBuscaDados(const QString &inscricao, const QString &tipo);

    // Only loads (BprBuscaDados without showing).
    bool carregar(const QString &inscricao, const QString &tipo);

    void cmdSalvar_Click();

private:
    bool validarCampos();

    sacados::Sacado m_carregado; // the payer as loaded, which the save and the deletion must still find
};

} // namespace fx::registers
