#pragma once

// The sections of a boleto page, each drawn at the cursor of the page state
// (pagina.h) from the title's dictionary.

#include "printing/bloqueto.h"
#include "printing/codigobarras.h"
#include "printing/dicionario.h"
#include "printing/pagina.h"

#include <functional>

namespace fx::impressao {

// The bank's service phones printed on the payer's receipt.
inline const QString TextoSac = QStringLiteral("SAC QUORVELA: 0800 907 9070");
inline const QString TextoOuvidoria = QStringLiteral("OUVIDORIA QUORVELA: 0800 907 9075");

void BprImprimeReciboPagador(Pagina &p, const DicImpressao &d, Layout layout);
void BprImprimeReciboEntrega(Pagina &p, const DicImpressao &d);
// `codigos` were composed and checked before the job began.
void BprImprimeFichaCompensacao(Pagina &p, const DicImpressao &d, const CodigosBoleto &codigos, bool compacto);
// Starts a new page through `novaPagina` and draws the back side on it.
void BprImprimeVersoCorreio(Pagina &p, const DicImpressao &d, bool imagens, const std::function<void()> &novaPagina);

} // namespace fx::impressao
