/*
 * Keeps the fixed table of the three print places and finds a place by letter, first passing the
 * letter through LocalImpressaoPara so the title's "C" lands on the models' "B"; lerLimitesLocal
 * reads a place's line limits from TBLOCAL_IMPRESSAO.
 */
#include "core/procedimentos/localimpressao.h"

#include "core/dados/conexao.h"

namespace fx {

const QList<LocalImpressao> &locaisImpressao()
{
    // Built once on the first call; the pointers localImpressao hands out point into it and stay
    // valid for the rest of the run.
    static const QList<LocalImpressao> locais{
        {QStringLiteral("F"), QStringLiteral("F - FRENTE"), QStringLiteral("TBMENS_FRENTE"), QStringLiteral("FRENTE")},
        {QStringLiteral("V"), QStringLiteral("V - VERSO"), QStringLiteral("TBMENS_VERSO"), QStringLiteral("VERSO")},
        {QStringLiteral("B"), QStringLiteral("B - BENEFICIÁRIO"), QStringLiteral("TBMENS_CEDENTE"),
         QStringLiteral("BENEFICIÁRIO")},
    };
    return locais;
}

const LocalImpressao *localImpressao(QStringView letra)
{
    // Normalising first lets " c", "C" and "b" all match the "B" entry; "v" becomes "V" and finds
    // VERSO.
    const QString modelo = LocalImpressaoPara(GrafiaLocal::Modelo, letra);
    for (const LocalImpressao &l : locaisImpressao())
        if (l.letra == modelo)
            return &l;
    return nullptr;
}

QString letraLocal(QStringView texto) { return texto.isEmpty() ? QString() : texto.left(1).toString().toUpper(); }

QString LocalImpressaoPara(GrafiaLocal grafia, QStringView letra)
{
    const QString l = letra.trimmed().toString().toUpper();
    if (grafia == GrafiaLocal::Modelo && l == QLatin1String("C"))
        return QStringLiteral("B");
    if (grafia == GrafiaLocal::Titulo && l == QLatin1String("B"))
        return QStringLiteral("C");
    return l;
}

std::optional<LimitesLocal> lerLimitesLocal(Conexao &conexao, const QString &letra)
{
    // The letter is only upper-cased, never turned between "B" and "C", so the caller's spelling
    // chooses the row.
    Registros rs = conexao.consultar(
        QStringLiteral("SELECT Tamanho_Linha, Maximo_Linhas FROM TBLOCAL_IMPRESSAO WHERE ucase(Local_Impressao) = ?"),
        {letra.toUpper()});
    if (rs.vazio())
        return std::nullopt;
    return LimitesLocal{int(rs.inteiro(QStringLiteral("Tamanho_Linha"))), int(rs.inteiro(QStringLiteral("Maximo_Linhas")))};
}

} // namespace fx
