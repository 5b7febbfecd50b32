#pragma once

// FrmGrupoSacado_Vincula: chooses which payers belong to one group. Left,
// the payers of no group; right, the payers of the chosen group; rows move
// one at a time or all at once, and "Salvar" writes the moves in one
// transaction.

#include "registers/grupo_dados.h"

#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QPushButton;

namespace fx {
class ListView;
}

namespace fx::registers {

class FrmGrupoSacado_Vincula : public QWidget {
    Q_OBJECT
public:
    // Columns of both lists.
    enum Coluna { Nome, Tipo, Inscricao, CodSacado, TipoArmazenado };

    explicit FrmGrupoSacado_Vincula(QWidget *pai = nullptr);

    QComboBox *cmbGrupoOrigem;
    fx::ListView *lvwDisponiveis;
    fx::ListView *lvwSelecionados;
    QLabel *lblContDisponiveis;
    QLabel *lblContSelecionados;
    QPushButton *cmdAdiciona1;
    QPushButton *cmdAdionatodos;
    QPushButton *cmdRemove1;
    QPushButton *cmdRemoveTodos;
    QPushButton *cmdSalvar;
    QPushButton *CmdCancel;

    void BprMontaListaDisponiveis();
    void BprMontaListaSelecionados();
    void BprAtualizaContadores();

    void cmdAdiciona1_Click();
    void cmdAdionatodos_Click();
    void cmdRemove1_Click();
    void cmdRemoveTodos_Click();
    void cmdSalvar_Click();

protected:
    void keyPressEvent(QKeyEvent *evento) override;
    void closeEvent(QCloseEvent *evento) override;

private:
    void carregarGrupos();
    void escolherGrupo();
    bool moverUm(fx::ListView *origem, fx::ListView *destino, const QString &vazia);
    bool moverTodos(fx::ListView *origem, fx::ListView *destino, const QString &vazia);
    void aoMover(fx::ListView *destino);
    qint64 grupoEscolhido() const;
    // The chosen group as the choice read it: code, name and stamp.
    grupos::Grupo grupoCarregado() const;
};

} // namespace fx::registers
