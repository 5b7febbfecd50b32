// The code-table lists of the title screens and the rows kept beside them.

#include "titles/base/telatitulo.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"

#include <QComboBox>
#include <QSignalBlocker>

namespace fx::titles {
namespace {

// Replaces the list's rows and the combo's items: each item carries, as its
// data, its row's position counted from 1. The combo ends with nothing
// chosen and enabled when there are rows, disabled when there are none; with
// exactly one row it is chosen when `escolherUnica`, which runs the list's
// Click.
template <class Registro>
void preencher(QComboBox *combo, QList<Registro> &destino, QList<Registro> novos, bool escolherUnica)
{
    destino = std::move(novos);
    {
        // Adding to an empty combo would choose the first item by itself.
        const QSignalBlocker bloqueio(combo);
        combo->clear();
        for (qsizetype i = 0; i < destino.size(); ++i)
            combo->addItem(destino.at(i).texto, int(i + 1));
        combo->setCurrentIndex(-1);
        if (combo->isEditable())
            combo->setEditText(QString());
    }
    combo->setEnabled(!destino.isEmpty());
    if (escolherUnica && destino.size() == 1)
        combo->setCurrentIndex(0);
}

} // namespace

int TelaTitulo::linhaEscolhida(const QComboBox *combo, qsizetype linhas)
{
    if (!combo)
        return -1;
    const int indice = combo->currentIndex();
    if (indice < 0)
        return -1;
    // A text typed over the chosen item is no choice.
    if (combo->isEditable() && combo->currentText() != combo->itemText(indice))
        return -1;
    bool ok = false;
    const int posicao = combo->itemData(indice).toInt(&ok);
    if (!ok || posicao < 1 || posicao > linhas)
        return -1;
    return posicao - 1;
}

const RegistroBloqueto *TelaTitulo::bloquetoEscolhido() const
{
    const int i = linhaEscolhida(CmbBloqueto, colCmbBloqueto.size());
    return i < 0 ? nullptr : &colCmbBloqueto.at(i);
}

const RegistroCarteira *TelaTitulo::carteiraEscolhida() const
{
    const int i = linhaEscolhida(cmbCarteira, colCmbCarteira.size());
    return i < 0 ? nullptr : &colCmbCarteira.at(i);
}

const RegistroDocumento *TelaTitulo::documentoEscolhido() const
{
    const int i = linhaEscolhida(cmbDocumento, colCmbDocumento.size());
    return i < 0 ? nullptr : &colCmbDocumento.at(i);
}

void TelaTitulo::BprMontaBloquetos(const QString &Tipo_cobranca, const QString &responsavel_impressao)
{
    preencher(CmbBloqueto, colCmbBloqueto, listarBloquetos(gCnnBanco, Tipo_cobranca, responsavel_impressao), escolheLinhaUnica);
}

void TelaTitulo::BprMontaCarteiras()
{
    // The list follows the chosen bloqueto's rule and the screen's modality.
    const RegistroBloqueto *bloqueto = bloquetoEscolhido();
    QString modalidade = modalidadeEscolhida();
    if (modalidade.isEmpty())
        modalidade = gsTipoCobranca;
    QList<RegistroCarteira> linhas;
    if (bloqueto)
        linhas = listarCarteiras(gCnnBanco, bloqueto->codCarteira, modalidade);
    preencher(cmbCarteira, colCmbCarteira, std::move(linhas), escolheLinhaUnica);
}

void TelaTitulo::BprMontaDocumentos()
{
    const RegistroBloqueto *bloqueto = bloquetoEscolhido();
    QList<RegistroDocumento> linhas;
    if (bloqueto)
        linhas = listarDocumentos(gCnnBanco, bloqueto->codDocumento);
    preencher(cmbDocumento, colCmbDocumento, std::move(linhas), escolheLinhaUnica);
}

bool TelaTitulo::BprMontaCedentes()
{
    const QList<ItemCedente> cedentes = listarCedentes(gCnnBanco);
    const QSignalBlocker bloqueio(CmbCedente);
    CmbCedente->clear();
    for (const ItemCedente &c : cedentes)
        CmbCedente->addItem(c.texto);
    CmbCedente->setCurrentIndex(-1);
    CmbCedente->setEditText(QString());
    return cedentes.size() == 1;
}

} // namespace fx::titles
