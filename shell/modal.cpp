#include "shell/modal.h"

#include "platform/plataforma.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <QPointer>

namespace fx {
namespace {

ExibidorModal &exibidor()
{
    static ExibidorModal e;
    return e;
}

// Ends a local loop when the window it waits for is hidden (closed) or
// destroyed.
class FimAoOcultar : public QObject {
public:
    FimAoOcultar(QWidget *janela, QEventLoop &loop)
        : m_loop(loop)
    {
        janela->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *obj, QEvent *ev) override
    {
        if (ev->type() == QEvent::Hide)
            m_loop.quit();
        return QObject::eventFilter(obj, ev);
    }

private:
    QEventLoop &m_loop;
};

int exibirReal(QWidget *janela)
{
    if (auto *dialogo = qobject_cast<QDialog *>(janela))
        return dialogo->exec();
    QPointer<QWidget> guarda(janela);
    QEventLoop loop;
    FimAoOcultar fim(janela, loop);
    QObject::connect(janela, &QObject::destroyed, &loop, &QEventLoop::quit);
    janela->setWindowModality(Qt::ApplicationModal);
    janela->show();
    loop.exec(QEventLoop::DialogExec);
    if (guarda)
        guarda->removeEventFilter(&fim);
    return 0;
}

} // namespace

int exibirModal(QWidget *janela)
{
    if (!janela)
        return 0;
    // A screen waits for the user like a box: never inside a transaction.
    plataforma::verificarSemTransacao(QStringLiteral("tela \"%1\"").arg(janela->objectName()));
    if (exibidor())
        return exibidor()(janela);
    return exibirReal(janela);
}

void definirExibidorModal(ExibidorModal e) { exibidor() = std::move(e); }

} // namespace fx
