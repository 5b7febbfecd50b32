// The key filters' hook: every character typed into a box passes through the
// screen's filter first, as its ANSI code, which the filter may replace or
// drop.

#include "core/widgets/campos.h"

#include <QCoreApplication>
#include <QEvent>
#include <QKeyEvent>

#include <memory>

namespace fx {
namespace {

class FiltroTeclaCaixa : public QObject {
public:
    FiltroTeclaCaixa(QWidget *caixa, FiltroTecla filtro)
        : QObject(caixa)
        , m_filtro(std::move(filtro))
    {
        setObjectName(QStringLiteral("fx_filtroTecla"));
        caixa->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress || m_reenviando || !m_filtro)
            return false;
        const auto *tecla = static_cast<QKeyEvent *>(e);
        const std::optional<int> ansi = teclas::codigoAnsi(tecla);
        if (!ansi)
            return false;
        if (*ansi == teclas::CaractereRecusado)
            return true;
        int codigo = *ansi;
        m_filtro(codigo);
        if (codigo == 0)
            return true;
        if (codigo == *ansi)
            return false;
        // Replaced: the box types the new character instead.
        const std::unique_ptr<QKeyEvent> substituta = teclaDe(codigo);
        if (!substituta)
            return true; // a control code types nothing
        m_reenviando = true;
        QCoreApplication::sendEvent(o, substituta.get());
        m_reenviando = false;
        return true;
    }

private:
    static std::unique_ptr<QKeyEvent> teclaDe(int codigo)
    {
        switch (codigo) {
        case teclas::Backspace:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Backspace, Qt::NoModifier);
        case teclas::Enter:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        case teclas::Escape:
            return std::make_unique<QKeyEvent>(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        default:
            break;
        }
        if (codigo < 32)
            return nullptr;
        const QChar c = teclas::caractereAnsi(codigo);
        // Qt names the keys of Latin-1 characters by their capital's code.
        const char16_t maiuscula = c.toUpper().unicode();
        const int chave = maiuscula <= 0xFF ? maiuscula : int(Qt::Key_unknown);
        return std::make_unique<QKeyEvent>(QEvent::KeyPress, chave, Qt::NoModifier, QString(c));
    }

    FiltroTecla m_filtro;
    bool m_reenviando = false;
};

QObject *filtroDe(QWidget *caixa)
{
    return caixa->findChild<QObject *>(QStringLiteral("fx_filtroTecla"), Qt::FindDirectChildrenOnly);
}

} // namespace

void instalarFiltroTecla(QWidget *caixa, FiltroTecla filtro)
{
    removerFiltroTecla(caixa);
    new FiltroTeclaCaixa(caixa, std::move(filtro));
}

void removerFiltroTecla(QWidget *caixa)
{
    delete filtroDe(caixa);
}

} // namespace fx
