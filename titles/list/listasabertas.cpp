/*
 * Names the screens that list titles and refreshes each one by name through AtualizaSeAberta. It
 * also reads the open FrmTitulos_relaciona, found through the current RegistroTelas, either for
 * its ticked title codes or to flag it to reopen the entry.
 */
#include "titles/list/listasabertas.h"

#include "shell/atualizacao.h"
#include "shell/listview.h"
#include "shell/registrotelas.h"
#include "titles/list/frmtitulos_relaciona.h"

namespace fx::titles::lista {

QStringList listasDeTitulos()
{
    return {QStringLiteral("FrmTitulos_Limpeza_desfazer"),
            QStringLiteral("FrmTitulos_relaciona"),
            QStringLiteral("FrmAlteracaoTitulos_relaciona"),
            QStringLiteral("FrmImpressao_rel"),
            QStringLiteral("FrmRemessa_REL"),
            QStringLiteral("FrmRemessa_DESFAZER"),
            QStringLiteral("FrmTitulos_Limpeza")};
}

void BprAtualizaListasDeTitulos()
{
    for (const QString &nome : listasDeTitulos())
        AtualizaSeAberta(nome);
}

namespace {

FrmTitulos_relaciona *listaAberta()
{
    RegistroTelas *registro = RegistroTelas::atual();
    // Returns null when there is no registry, when the screen is not open, or when the widget
    // registered under that name is not a FrmTitulos_relaciona.
    return registro ? qobject_cast<FrmTitulos_relaciona *>(registro->tela(FrmTitulos_relaciona::Nome)) : nullptr;
}

} // namespace

QList<qint64> titulosMarcados()
{
    QList<qint64> codigos;
    if (FrmTitulos_relaciona *lista = listaAberta())
        for (int linha = 0; linha < lista->lvwRelaciona->quantidade(); ++linha)
            if (lista->lvwRelaciona->marcado(linha))
                codigos << lista->codTituloDaLinha(linha);
    return codigos;
}

void reabrirEntradaSeVazia()
{
    // The flag is set only when the list has no rows; a list still showing titles is left alone.
    if (FrmTitulos_relaciona *lista = listaAberta())
        if (lista->lvwRelaciona->quantidade() == 0)
            lista->mbolPrimeiroActivate = true;
}

} // namespace fx::titles::lista
