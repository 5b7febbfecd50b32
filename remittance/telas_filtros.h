#pragma once

// The checks of the filter ranges that the remittance screen and the
// sent-titles list share, run when a field of the range is left; and the
// width of a column whose texts say why a row is as it is, which the
// remittance screen and the undo share.

#include <QList>
#include <QString>

#include <optional>

namespace fx {
class ListView;
class MaskField;
} // namespace fx

namespace fx::remittance {

// The texts of a date range's check, in the words of its screen.
struct MensagensDataFiltro {
    QString inicialInvalida;
    QString finalInvalida;
    QString intervaloInvertido;
};

inline const MensagensDataFiltro MensagensVencimento{QStringLiteral("Data de vencimento inicial inválida"),
                                                     QStringLiteral("Data de vencimento final inválida"),
                                                     QStringLiteral("A data final deve ser maior ou igual a data inicial")};

inline const QString MensagemNossoNumeroInvertido = QStringLiteral(
    "O nosso número final deve ser maior ou igual ao nosso número inicial");

// A date field of the range being left: a typed date the date library
// refuses is told and the focus held; a final date before the initial one is
// told, the focus asked back but not held; otherwise the field's mark is
// cleared.
void CriticaDataFiltro(MaskField *campo, MaskField *inicial, MaskField *final, const MensagensDataFiltro &mensagens,
                       bool &Cancel);

// A nosso-número field of the range being left: blank or zero is cleared,
// any other number rewritten with eight digits; a final number below the
// initial one is told and the focus held.
void CriticaNossoNumeroFiltro(MaskField *campo, MaskField *inicial, MaskField *final, bool &Cancel);

// The column as wide as its longest text, and never narrower than
// `larguraTwips` (the width it was drawn with): such a text is read whole.
// Each text is measured once, however many rows repeat it. Only the rows
// `linhas` hold a text, when given.
void ajustarColunaAoTexto(ListView &lista, int coluna, int larguraTwips, const std::optional<QList<int>> &linhas = std::nullopt);

} // namespace fx::remittance
