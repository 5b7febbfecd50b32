/*
 * Turns the settings kept in a CommonDialog into the platform's file-dialog description, shows the
 * platform dialog, and writes a confirmed choice back into FileName or Color. Every Show method
 * handles a cancel through cancelado(), so the CancelError rule lives in one place.
 */
#include "shell/dialogo.h"

#include "core/erro.h"
#include "platform/plataforma.h"

namespace fx {

QString CommonDialog::textoCancelado() { return QStringLiteral("Cancelado pelo usuário."); }

QStringList CommonDialog::filtrosDe(const QString &filter)
{
    // Pieces pair up as description, then patterns. A trailing description with no patterns is
    // dropped. Example: "Texto|*.txt;*.log|" splits into "Texto", "*.txt;*.log" and an empty
    // piece, which is removed, and gives "Texto (*.txt *.log)".
    QStringList partes = filter.split(u'|');
    // "a|b|" leaves an empty last piece.
    while (!partes.isEmpty() && partes.last().isEmpty())
        partes.removeLast();
    QStringList filtros;
    for (qsizetype i = 0; i + 1 < partes.size(); i += 2) {
        const QString descricao = partes[i].trimmed();
        QStringList padroes = partes[i + 1].split(u';', Qt::SkipEmptyParts);
        for (QString &p : padroes)
            p = p.trimmed();
        const QString juntos = padroes.join(u' ');
        // A description that already shows its patterns is kept as it is.
        if (descricao.endsWith(u')') && descricao.contains(u'('))
            filtros << descricao;
        else
            filtros << QStringLiteral("%1 (%2)").arg(descricao, juntos);
    }
    return filtros;
}

bool CommonDialog::cancelado()
{
    // Because of this throw, the Show methods never return false while CancelError is set.
    if (CancelError)
        throw Erro(ErroCancelado, textoCancelado());
    return false;
}

namespace {

plataforma::DialogoArquivo montar(const CommonDialog &c)
{
    plataforma::DialogoArquivo d;
    d.titulo = c.DialogTitle;
    d.pastaInicial = c.InitDir;
    d.nomeArquivo = c.FileName;
    // A leading dot is stripped, so ".mdb" and "mdb" give the same default extension.
    d.extensaoPadrao = c.DefaultExt.startsWith(u'.') ? c.DefaultExt.mid(1) : c.DefaultExt;
    d.filtros = CommonDialog::filtrosDe(c.Filter);
    d.confirmaSobrescrever = (c.Flags & CommonDialog::OverwritePrompt) != 0;
    return d;
}

} // namespace

bool CommonDialog::ShowOpen()
{
    const std::optional<QString> escolhido = plataforma::abrirArquivo(montar(*this));
    if (!escolhido)
        return cancelado();
    FileName = *escolhido;
    return true;
}

bool CommonDialog::ShowSave()
{
    const std::optional<QString> escolhido = plataforma::salvarArquivo(montar(*this));
    if (!escolhido)
        return cancelado();
    FileName = *escolhido;
    return true;
}

bool CommonDialog::ShowColor()
{
    // An invalid Color starts the picker at black.
    const std::optional<QColor> cor = plataforma::escolherCor(Color.isValid() ? Color : QColor(0, 0, 0));
    if (!cor)
        return cancelado();
    Color = *cor;
    return true;
}

bool CommonDialog::ShowPrinter()
{
    if (!plataforma::configurarImpressora())
        return cancelado();
    return true;
}

} // namespace fx
