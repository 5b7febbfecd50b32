/*
 * Returns the current time from a replaceable function kept in a function-local static, or the
 * system's local clock when that function is empty.
 */
#include "core/valores/relogio.h"

namespace fx::Relogio {
namespace {
std::function<QDateTime()> &fonte()
{
    static std::function<QDateTime()> f;
    return f;
}
} // namespace

QDateTime agora()
{
    if (fonte())
        return fonte()();
    return QDateTime::currentDateTime();
}

void definir(std::function<QDateTime()> f) { fonte() = std::move(f); }

} // namespace fx::Relogio
