/*
 * The library's beep calls the host's hook when one is installed; otherwise it beeps only under a
 * running QApplication.
 */
#include "maskfield/bipe.h"
#include "maskfield/maskfield.h"

#include <QApplication>
#include <QCoreApplication>

#include <utility>

namespace {

FxmaskBipe &bipeDoHospedeiro()
{
    static FxmaskBipe b = nullptr;
    return b;
}

} // namespace

namespace fx::mascara {

void bipe()
{
    if (bipeDoHospedeiro())
        bipeDoHospedeiro()();
    else if (qobject_cast<QApplication *>(QCoreApplication::instance()))
        QApplication::beep();
}

} // namespace fx::mascara

// Returns the previous hook so a host can restore it; passing nullptr brings back the default.
FxmaskBipe fxmask_definir_bipe(FxmaskBipe bipe) { return std::exchange(bipeDoHospedeiro(), bipe); }
