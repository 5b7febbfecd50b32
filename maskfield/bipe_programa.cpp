/*
 * The program's beep, forwarded to the platform layer.
 */
#include "maskfield/bipe.h"

#include "platform/plataforma.h"

namespace fx::mascara {

void bipe() { plataforma::bipe(); }

} // namespace fx::mascara
