#include "remittance/marca.h"

#include "core/procedimentos/respostasbanco.h"

#include <QStringList>

namespace fx::remittance {

bool respostaDeRecusa(TipoCandidato tipo, const QString &resposta)
{
    const qint64 codigo = resposta.trimmed().section(u' ', 0, 0).toLongLong();
    // The codes of a refusal are those the bank gives its motives with.
    if (codigo != 3 && codigo != 16 && codigo != 18)
        return false;
    const respostas::TipoItem item = tipo == TipoCandidato::Titulo      ? respostas::TipoItem::Entrada
                                     : tipo == TipoCandidato::Alteracao ? respostas::TipoItem::Alteracao
                                                                        : respostas::TipoItem::Baixa;
    return respostas::responde(codigo, item);
}

QString RespostaMarcada::texto() const { return data.isEmpty() ? codigo : codigo + u' ' + data; }

namespace {

// The unsure answer's sign in the stored text, and what joins the answers.
constexpr QChar Incerta = u'?';
constexpr QChar Juncao = u';';

// Whether `nova` comes after `marcada` in the request's life: by the bank's
// dates, an answer without one (or with a text that is no date) after every
// date, so that the files may come in any order; on one day the new one
// stays.
bool posterior(const RespostaMarcada &nova, const RespostaMarcada &marcada)
{
    const QString diaMarcado = respostas::diaDe(marcada.data);
    const QString diaNovo = respostas::diaDe(nova.data);
    if (diaNovo.isEmpty())
        return true;
    return !diaMarcado.isEmpty() && diaMarcado <= diaNovo;
}

} // namespace

MarcaPedido MarcaPedido::doTexto(TipoCandidato tipo, const QString &texto)
{
    MarcaPedido m;
    for (const QString &parte : texto.split(Juncao, Qt::SkipEmptyParts)) {
        QString p = parte.trimmed();
        const bool incerta = p.startsWith(Incerta);
        if (incerta)
            p = p.mid(1).trimmed();
        const QString codigo = p.section(u' ', 0, 0);
        bool numero = false;
        codigo.toLongLong(&numero);
        if (!numero || codigo.startsWith(u'-') || codigo.startsWith(u'+'))
            continue;
        m = m.com(tipo, codigo, p.section(u' ', 1).trimmed(), incerta);
    }
    return m;
}

QString MarcaPedido::texto() const
{
    QStringList partes;
    if (feita)
        partes << feita->texto();
    if (recusa)
        partes << recusa->texto();
    if (incerta)
        partes << Incerta + incerta->texto();
    return partes.join(Juncao);
}

MarcaPedido MarcaPedido::com(TipoCandidato tipo, const QString &codigo, const QString &data, bool eIncerta) const
{
    MarcaPedido m = *this;
    const RespostaMarcada nova{codigo.trimmed(), data.trimmed()};
    std::optional<RespostaMarcada> &lugar = eIncerta ? m.incerta : respostaDeRecusa(tipo, nova.codigo) ? m.recusa : m.feita;
    if (!lugar || posterior(nova, *lugar))
        lugar = nova;
    return m;
}

bool MarcaPedido::feito(TipoCandidato tipo) const { return feita && (tipo == TipoCandidato::Baixa || !recusa); }

bool MarcaPedido::emParte(TipoCandidato tipo) const { return feita && recusa && tipo != TipoCandidato::Baixa; }

bool MarcaPedido::recusado(TipoCandidato) const { return recusa && !feita; }

} // namespace fx::remittance
