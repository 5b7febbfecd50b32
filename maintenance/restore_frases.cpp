/*
 * Turns what the restore found into the text its user reads: table captions, the report of refused
 * rows, the reason a file is refused, and the notice of the remittances a restore takes back. The
 * notice is built from the outside in. textoDoAviso writes the opening and caps the list,
 * linhasDaRemessa writes each remittance, oQueFica words each group of items, and fimDoAviso picks
 * the closing. The choice of wording rests on the remittance count and on the algumVolta and
 * algumFica flags of FatosDoAviso.
 */
#include "maintenance/restore_frases.h"

namespace fx::restauracao {

namespace {

// What one group of a remittance's items becomes, as its line says it.
QString oQueFica(const DestinoDosItens &destino)
{
    // Singular or plural follows the group's item count, so a single item reads "fica" and two
    // read "ficam".
    const bool um = destino.itens.size() == 1;
    switch (destino.tipo) {
    case DestinoDosItens::Tipo::Volta:
        return um ? QStringLiteral("voltará a constar como não enviado") : QStringLiteral("voltarão a constar como não enviados");
    case DestinoDosItens::Tipo::Limpo:
        return um ? QStringLiteral("fica excluído pela limpeza") : QStringLiteral("ficam excluídos pela limpeza");
    case DestinoDosItens::Tipo::Ausente:
        return um ? QStringLiteral("não está no arquivo selecionado e deixará de constar")
                  : QStringLiteral("não estão no arquivo selecionado e deixarão de constar");
    case DestinoDosItens::Tipo::Enviado:
        break;
    }
    // Only Enviado reaches this return, and it names the backup's remittance; numero 3 gives
    // "ficam como enviados pela remessa 3 de " followed by the group's date.
    return (um ? QStringLiteral("fica como enviado pela remessa %1 de %2")
               : QStringLiteral("ficam como enviados pela remessa %1 de %2"))
        .arg(destino.numero)
        .arg(destino.data);
}

// One remittance's lines: its date, number and files, then what it carried,
// on the same line when every item comes back, else a line for each destiny.
QString linhasDaRemessa(const RemessaDoAviso &remessa, bool algumFica)
{
    QString linha = QStringLiteral("Remessa %1 de %2").arg(remessa.numero).arg(remessa.data);
    // A remittance with no file gets no file part; one file reads " - arquivo 'x'", and two or
    // more are joined as " - arquivos 'x', 'y'".
    if (!remessa.arquivos.isEmpty())
        linha += (remessa.arquivos.size() == 1 ? QStringLiteral(" - arquivo '%1'") : QStringLiteral(" - arquivos '%1'"))
                     .arg(remessa.arquivos.join(QStringLiteral("', '")));
    // When no item stays, every item comes back, so `destinos` is not read and the whole item list
    // follows on the same line; a remittance with no items ends at its header.
    if (!algumFica) {
        if (!remessa.itens.isEmpty())
            linha += QStringLiteral(": ") + respostas::itensEmPalavras(remessa.itens, respostas::FormaDosItens::Lista);
        return linha;
    }
    linha += u':';
    // Groups keep the order held in `destinos`, each on a new line starting with "- "; a group
    // with no items writes nothing.
    for (const DestinoDosItens &destino : remessa.destinos)
        if (!destino.itens.isEmpty())
            linha += QStringLiteral("\n- %1: %2")
                         .arg(oQueFica(destino), respostas::itensEmPalavras(destino.itens, respostas::FormaDosItens::Lista));
    return linha;
}

// What the notice ends with: what comes back, what the user must not
// transmit twice.
QString fimDoAviso(const FatosDoAviso &fatos)
{
    // The wording follows the number of remittances, not the number of items.
    const bool uma = fatos.remessas.size() == 1;
    // algumFica is tested first, so algumVolta is read only when some item stays: none stays means
    // all come back, mixed means some come back, and otherwise nothing comes back.
    if (!fatos.algumFica)
        return uma ? QStringLiteral(
                   "Depois do restore, os títulos e pedidos dessa remessa voltarão a constar como não enviados: a"
                   " próxima remessa os mostrará na coluna \"Atenção\", com o nome do arquivo, e perguntará antes de"
                   " enviá-los. Eles não devem ser transmitidos ao banco duas vezes: se o arquivo dessa remessa já foi"
                   " transmitido, deixe-os fora da próxima remessa; se não foi, não o transmita.")
                   : QStringLiteral(
                       "Depois do restore, os títulos e pedidos dessas remessas voltarão a constar como não enviados: a"
                       " próxima remessa os mostrará na coluna \"Atenção\", com o nome do arquivo de cada um, e"
                       " perguntará antes de enviá-los. Eles não devem ser transmitidos ao banco duas vezes: se o"
                       " arquivo de uma dessas remessas já foi transmitido, deixe os títulos e pedidos dela fora da"
                       " próxima remessa; se não foi, não o transmita.");
    if (fatos.algumVolta)
        return QStringLiteral("Depois do restore, os títulos e pedidos que voltarão a constar como não enviados serão mostrados"
                              " pela próxima remessa na coluna \"Atenção\", com o nome do arquivo%1, e ela perguntará antes"
                              " de enviá-los; os demais ficam como dito acima. Eles não devem ser transmitidos ao banco duas"
                              " vezes: %2")
            .arg(uma ? QString() : QStringLiteral(" de cada um"),
                 uma ? QStringLiteral("se o arquivo dessa remessa já foi transmitido, deixe-os fora da próxima remessa;"
                                      " se não foi, não o transmita.")
                     : QStringLiteral("se o arquivo de uma dessas remessas já foi transmitido, deixe os títulos e"
                                      " pedidos dela fora da próxima remessa; se não foi, não o transmita."));
    return uma ? QStringLiteral("Depois do restore, nenhum título ou pedido dessa remessa volta a constar como não enviado:"
                                " eles ficam como dito acima. Se o arquivo dessa remessa ainda não foi transmitido, não o"
                                " transmita.")
               : QStringLiteral("Depois do restore, nenhum título ou pedido dessas remessas volta a constar como não"
                                " enviado: eles ficam como dito acima. Se o arquivo de uma dessas remessas ainda não foi"
                                " transmitido, não o transmita.");
}

} // namespace

QString legendaDaTabela(const QString &tabela) { return QStringLiteral("Importando a Tabela %1...").arg(tabela); }

QString textoDoRelatorio(const QString &tabela, const QList<LinhaDoRelatorio> &mostradas, qsizetype mais)
{
    // The first line names the table; each shown row follows as "key: reason".
    QStringList linhas{QStringLiteral("Erro ao incluir registro Nome_tabela: %1").arg(tabela)};
    for (const LinhaDoRelatorio &l : mostradas)
        linhas << QStringLiteral("%1: %2").arg(l.chave, l.motivo);
    // The count of rows not shown is added only when positive; mais 3 gives "... e mais 3
    // registro(s).".
    if (mais > 0)
        linhas << QStringLiteral("... e mais %1 registro(s).").arg(mais);
    return linhas.join(QLatin1Char('\n'));
}

QString textoDaRecusa(Recusa recusa, const QString &arquivo, const QString &causa)
{
    switch (recusa) {
    case Recusa::ProprioBanco:
        return QStringLiteral("O arquivo %1 é o próprio banco de dados em uso e não pode ser restaurado sobre ele.").arg(arquivo);
    case Recusa::ConexaoFechada:
        return QStringLiteral("A conexão com o banco de dados não está aberta.");
    case Recusa::TransacaoAberta:
        return QStringLiteral("O restore não pode começar com uma transação aberta.");
    case Recusa::NaoLido:
        // NaoLido and NaoEBanco append `causa` after a blank line; an empty cause leaves that
        // blank line ending the text.
        return QStringLiteral("O arquivo %1 não pôde ser lido.\n\n%2").arg(arquivo, causa);
    case Recusa::NaoEBanco:
        return QStringLiteral("O arquivo %1 não é um banco de dados do sistema.\n\n%2").arg(arquivo, causa);
    case Recusa::Danificado:
        return QStringLiteral("O arquivo %1 está danificado e não pode ser restaurado.").arg(arquivo);
    case Recusa::NaoEBackup:
        break;
    }
    // NaoEBackup leaves the switch and is worded here, with its cause after a blank line like the
    // two above.
    return QStringLiteral("O arquivo %1 não é um backup do banco de dados do sistema.\n\n%2").arg(arquivo, causa);
}

QString textoDaTabelaQueDeixouDeSerCopiada(const QString &tabela)
{
    return QStringLiteral("A tabela %1 deixou de poder ser copiada durante o restore; nada foi alterado.").arg(tabela);
}

QString textoDoAviso(const FatosDoAviso &fatos)
{
    // With no remittance there is nothing to notice, so the result is an empty string.
    if (fatos.remessas.isEmpty())
        return QString();
    // A box lists so many; the rest is counted.
    constexpr qsizetype Listadas = 10;
    QStringList linhas;
    // At most the first ten remittances are written out; mid gives fewer when fewer exist.
    for (const RemessaDoAviso &remessa : fatos.remessas.mid(0, Listadas))
        linhas << linhasDaRemessa(remessa, fatos.algumFica);
    // With 12 remittances, 10 are listed and "... e mais 2 remessas." follows.
    if (fatos.remessas.size() > Listadas)
        linhas << QStringLiteral("... e mais %1 remessas.").arg(fatos.remessas.size() - Listadas);
    const QString inicio = fatos.remessas.size() == 1
                               ? QStringLiteral("O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram"
                                                " como enviada:")
                               : QStringLiteral("O arquivo selecionado não tem as remessas abaixo, que os dados atuais"
                                                " registram como enviadas:");
    // The layout is the opening sentence, a blank line, the remittance lines, a blank line, then
    // the closing chosen by fimDoAviso.
    return inicio + QStringLiteral("\n\n") + linhas.join(QLatin1Char('\n')) + QStringLiteral("\n\n") + fimDoAviso(fatos);
}

} // namespace fx::restauracao
