#include "printing/bloqueto.h"

namespace fx::impressao {

ResultadoImpressao BprImprimeBloquetos(const QList<DicImpressao> &, const OpcoesBloquetos &) { return {}; }
ResultadoImpressao BprImprimeTitulos(const QList<qint64> &, const OpcoesBloquetos &) { return {}; }
void mostrarFalhas(const ResultadoImpressao &) {}

} // namespace fx::impressao
