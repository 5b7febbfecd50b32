#pragma once

// frmVisualizaInclusaoArquivo, "Visualiza Títulos do Arquivo Remessa": the
// titles a remittance file holds, before any is created from it (the
// screen frmReaproveitaRemessa fills it from the records it read and shows
// it modally). One row per title record, in file order: the nosso número
// with its check digits, the payer, the due date ("dd/mm/20yy", or the text
// the file holds, such as "AVISTA") and the value, then the count and the
// total. Nothing of it outlives its closing.

#include <QDialog>
#include <QStringList>

class QLabel;
class QPushButton;
class QTreeWidget;

namespace fx::titles::reaproveita {

class FrmVisualizaInclusaoArquivo : public QDialog {
    Q_OBJECT
public:
    static inline const QString Nome = QStringLiteral("frmVisualizaInclusaoArquivo");

    explicit FrmVisualizaInclusaoArquivo(QWidget *pai = nullptr);

    QTreeWidget *lvwTitulos;
    QLabel *LblTotal;
    QPushButton *CmdCancel;

    // The rows of the title records of `registros` (400 columns each) and
    // the total line; the list is emptied first.
    void preencher(const QStringList &registros);
};

// The total line of the preview for that count and total (in cents).
QString textoTotalVisualizacao(qint64 quantidade, qint64 centavos);

} // namespace fx::titles::reaproveita
