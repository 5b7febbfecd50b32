#pragma once

// FrmGrupoSacado_relaciona: the list of payer groups (no printed list). Its
// pop-up MnuPopup_grupo_sacado is shown unchanged on a right click.

#include "shell/lista.h"

class QLabel;
class QLineEdit;

namespace fx::registers {

class FrmGrupoSacado_relaciona : public fx::ListaPadrao {
    Q_OBJECT
public:
    enum Coluna { Nome, Codigo };

    explicit FrmGrupoSacado_relaciona(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QLabel *LblNomeGrupo;
    QLineEdit *TxtNomeGrupo;

    void CmdPesquisa_Click() override;
    // The first row whose code cell is exactly `codigo` becomes the selected one.
    void BprPosicionaLista(const QString &codigo) override;
    void lvwRelaciona_DblClick() override;

protected:
    QWidget *campoFocoAtivacao() const override;
    bool filtroEmBranco() const override;
};

} // namespace fx::registers
