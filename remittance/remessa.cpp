#include "remittance/remessa.h"

#include "core/dados/conexao.h"

namespace fx::remittance {

bool tipoCandidatoDeLetra(const QString &letra, TipoCandidato &tipo)
{
    const QString l = letra.trimmed().toUpper();
    if (l == QLatin1String("R"))
        tipo = TipoCandidato::Titulo;
    else if (l == QLatin1String("A"))
        tipo = TipoCandidato::Alteracao;
    else if (l == QLatin1String("B"))
        tipo = TipoCandidato::Baixa;
    else
        return false;
    return true;
}

ResultadoRemessa gerarRemessa(const OpcoesRemessa &opcoes)
{
    return gerarRemessa(gCnnBanco, opcoes);
}

ResultadoRemessa gerarRemessa(Conexao &, const OpcoesRemessa &)
{
    ResultadoRemessa r;
    r.falha = QStringLiteral("Geração de remessa ainda não disponível.");
    return r;
}

QString nomeArquivoProposto(Modalidade modalidade, qint64 numeroDoDia, const DataHora &momento)
{
    return (modalidade == Modalidade::Desconto ? QStringLiteral("DESC400_") : QStringLiteral("COBR400_"))
        + QString::number(numeroDoDia) + QLatin1Char('_') + momento.formatar(u"ddmmyyyyhhnnss")
        + QStringLiteral(".txt");
}

QString fraseTesteAgencia()
{
    const QString frase = QStringLiteral("ISSO É UM TESTE !");
    QStringList partes;
    for (int i = 0; i < 10; ++i)
        partes << frase;
    QString texto = partes.join(QLatin1Char(' '));
    for (int i = 0; i < 4; ++i)
        texto += frase;
    return texto;
}

} // namespace fx::remittance
