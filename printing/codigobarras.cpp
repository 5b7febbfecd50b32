#include "printing/codigobarras.h"

#include "core/erro.h"

namespace fx::impressao {

CodigosBoleto BprMontaCodigoBarras(const DicImpressao &) { throw Erro(0, QStringLiteral("Ainda não disponível.")); }
int fatorVencimento(const QString &) { return 0; }
QString BprCalculaDvModulo10(const QString &) { return QString(); }
QString BprCalculaDvCodigoBarras(const QString &) { return QString(); }
QString BprCalculaNcCampoLivre(const QString &) { return QString(); }
QString BprCalculaNcNossoNumero(const QString &) { return QString(); }
QString formatarLinhaDigitavel(const QString &l) { return l; }

} // namespace fx::impressao
