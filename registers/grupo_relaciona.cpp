/*
 * Builds the payer-group list screen on the shared ListaPadrao frame. The constructor adds a name
 * filter box, a visible name column and a zero-width code column used as the key, the pop-up menu
 * and FrmGrupoSacado_inclusao as its inclusion screen. A search reads every group through
 * grupos::lerLista and keeps those whose name holds the filter, ignoring case. It then writes the
 * count of rows kept to LblRegs. Positioning defers to the base class, and activation focuses the
 * name box.
 */
#include "registers/grupo_relaciona.h"

#include "registers/grupo_dados.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fx::registers {

FrmGrupoSacado_relaciona::FrmGrupoSacado_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(QStringLiteral("FrmGrupoSacado_relaciona"));
    setWindowTitle(QStringLiteral("Relaciona Grupo de Sacados"));

    LblNomeGrupo = new QLabel(QStringLiteral("Grupo Sacado:"), fraFiltros);
    LblNomeGrupo->setObjectName(QStringLiteral("LblNomeGrupo"));
    posicionar(LblNomeGrupo, QRect(100, 300, 1100, 255));
    TxtNomeGrupo = new QLineEdit(fraFiltros);
    TxtNomeGrupo->setObjectName(QStringLiteral("TxtNomeGrupo"));
    TxtNomeGrupo->setMaxLength(50);
    TxtNomeGrupo->setToolTip(QStringLiteral("Nome do Grupo"));
    posicionar(TxtNomeGrupo, QRect(1200, 195, 4110, 360));

    lvwRelaciona->adicionarColuna(QStringLiteral("Nome Grupo"), 6440);
    // The code column has width 0, so only the name shows. definirColunaChave makes it the column
    // that positioning by code matches.
    lvwRelaciona->adicionarColuna(QStringLiteral("Código"), 0);
    definirColunaChave(Codigo);
    // The pop-up comes up unchanged: no item follows the ticked rows.
    definirPopup(QStringLiteral("MnuPopup_grupo_sacado"), {});
    definirTelaInclusao(QStringLiteral("FrmGrupoSacado_inclusao"));
}

QWidget *FrmGrupoSacado_relaciona::campoFocoAtivacao() const { return TxtNomeGrupo; }

bool FrmGrupoSacado_relaciona::filtroEmBranco() const { return TxtNomeGrupo->text().trimmed().isEmpty(); }

void FrmGrupoSacado_relaciona::CmdPesquisa_Click()
{
    iniciarPesquisa();
    // The name box narrows the list to the groups whose name holds it.
    const QString filtro = TxtNomeGrupo->text().trimmed().toUpper();
    // n counts only the rows kept, so the label gives the filtered count, not the number of groups
    // read.
    qint64 n = 0;
    {
        // The Carga guard lives only in this block, so the list's load ends before the label is
        // written.
        ListView::Carga carga(*lvwRelaciona);
        grupos::lerLista(gCnnBanco, [&](const Linha &l) {
            const QString nome = l.texto(grupos::ListaNome);
            // An empty filter keeps every group. Both sides are upper-cased, so the filter "sul"
            // becomes "SUL" and keeps "Grupo Sul".
            if (!filtro.isEmpty() && !nome.toUpper().contains(filtro))
                return;
            lvwRelaciona->adicionarCelulas({nome, QString::number(l.inteiro(grupos::ListaCodigo))});
            ++n;
        });
    }
    if (n == 0) {
        LblRegs->setText(QStringLiteral("Nenhum Grupo Sacado foi encontrado"));
        return;
    }
    // One row gets the singular wording; 3 rows give "Foram encontrados 3 Grupo Sacado".
    LblRegs->setText(n == 1 ? QStringLiteral("Foi encontrado 1 Grupo Sacado")
                            : QStringLiteral("Foram encontrados ") + QString::number(n) + QStringLiteral(" Grupo Sacado"));
}

void FrmGrupoSacado_relaciona::BprPosicionaLista(const QString &codigo) { ListaPadrao::BprPosicionaLista(codigo); }

void FrmGrupoSacado_relaciona::lvwRelaciona_DblClick()
{
    // A double click does nothing on this list.
}

} // namespace fx::registers
