/*
 * Shows in a fixed-size dialog the title records of a remittance, one row each, with a count and
 * total line below and a "Voltar" button that closes it. The list has six columns, but only the
 * first four are visible and filled; sorting and header clicks are off. preencher empties the
 * list, skips records that reuso::registroTitulo rejects, and formats each due date and value.
 * Only the values that parse are added to the total, while every shown row is counted.
 */
#include "titles/reuse/frmvisualizainclusaoarquivo.h"

#include "bankfiles/layout_remessa.h"
#include "core/valores/dinheiro.h"
#include "shell/twips.h"
#include "titles/reuse/titulosremessa.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace fx::titles::reaproveita {
namespace {

namespace D = bankfiles::remessa::detalhe;

// The due date: six digits "ddmmyy" shown "dd/mm/20yy", anything else as it
// stands.
QString vencimentoVisualizado(const QString &seis)
{
    // Only a text of exactly six digits goes to bankfiles::dataMostrada. An empty field, a shorter
    // text or a text with any non-digit, such as "AVISTA", is returned unchanged.
    bool digitos = seis.size() == 6;
    for (QChar c : seis)
        digitos = digitos && c.isDigit();
    if (!digitos)
        return seis;
    return bankfiles::dataMostrada(seis);
}

} // namespace

QString textoTotalVisualizacao(qint64 quantidade, qint64 centavos)
{
    return QStringLiteral("Foram listado(s) ") + QString::number(quantidade)
           + QStringLiteral(" Título(s) para importação no total de ") + Dinheiro::deUnidades(centavos).formatar(u"#,##0.00");
}

FrmVisualizaInclusaoArquivo::FrmVisualizaInclusaoArquivo(QWidget *pai)
    : QDialog(pai)
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Visualiza Títulos do Arquivo Remessa"));
    // The flags give a fixed-size dialog with a title bar and only a close button.
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    lvwTitulos = new QTreeWidget(this);
    lvwTitulos->setObjectName(QStringLiteral("lvwTitulos"));
    lvwTitulos->setRootIsDecorated(false);
    lvwTitulos->setSortingEnabled(false);
    lvwTitulos->setHeaderLabels({QStringLiteral("Nosso Número"), QStringLiteral("Nome Pagador"), QStringLiteral("Vencimento"),
                                 QStringLiteral("Valor"), QStringLiteral("ordena data"), QStringLiteral("ordena valor")});
    lvwTitulos->header()->setSectionsClickable(false);
    // The widths of the four visible columns are given in twips and converted to pixels. The two
    // sort columns are hidden and get no text in preencher.
    const int larguras[] = {1440, 4440, 1440, 2440};
    for (int i = 0; i < 4; ++i)
        lvwTitulos->setColumnWidth(i, twips::paraPixels(larguras[i]));
    lvwTitulos->setColumnHidden(4, true);
    lvwTitulos->setColumnHidden(5, true);
    // Right-aligning the Valor header matches the alignment each row's value is given.
    lvwTitulos->headerItem()->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    CmdCancel = new QPushButton(QStringLiteral("Voltar"), this);
    CmdCancel->setObjectName(QStringLiteral("CmdCancel"));
    // With autoDefault off, the button does not become the default button when it takes the focus.
    CmdCancel->setAutoDefault(false);
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });

    auto *baixo = new QHBoxLayout;
    baixo->addWidget(LblTotal, 1);
    baixo->addWidget(CmdCancel);
    auto *v = new QVBoxLayout(this);
    v->setContentsMargins(2, 6, 2, 4);
    v->addWidget(lvwTitulos, 1);
    v->addLayout(baixo);
    // The size given in twips is grown to minimumSizeHint, so the layout's contents always fit the
    // fixed size.
    setFixedSize(twips::tamanho(10485, 7980).expandedTo(minimumSizeHint()));
}

void FrmVisualizaInclusaoArquivo::preencher(const QStringList &registros)
{
    lvwTitulos->clear();
    qint64 total = 0;
    qint64 linhas = 0;
    for (const QString &r : registros) {
        // A skipped record adds neither to the count nor to the total.
        if (!reuso::registroTitulo(r))
            continue;
        const std::optional<Dinheiro> valor = reuso::valorRegistro(r);
        auto *item = new QTreeWidgetItem(lvwTitulos);
        item->setText(0, bankfiles::campo(r, D::NossoNumero).trimmed());
        item->setText(1, bankfiles::campo(r, D::Nome).trimmed());
        item->setText(2, vencimentoVisualizado(bankfiles::campo(r, D::Vencimento)));
        // A value that cannot be read is shown as the raw field text and left out of the total.
        // For example, rows of 1000 cents and of an unreadable value give a count of 2 and a total
        // of 10.00.
        item->setText(3, valor ? valor->formatar(u"#,##0.00") : bankfiles::campo(r, D::Valor));
        item->setTextAlignment(3, Qt::AlignRight | Qt::AlignVCenter);
        // Every row is shown checked; nothing in this file reads the check state back.
        item->setCheckState(0, Qt::Checked);
        if (valor)
            total += valor->unidades();
        ++linhas;
    }
    LblTotal->setText(textoTotalVisualizacao(linhas, total));
}

} // namespace fx::titles::reaproveita
