#include "core/widgets/campos.h"

#include "core/widgets/falhas.h"

#include <QAbstractButton>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QHash>
#include <QMdiSubWindow>
#include <QMetaMethod>
#include <QTimer>
#include <QVariant>

namespace fx {
namespace {

// A dynamic property, so that a form designed in Qt Designer can set it too.
const char *const PropriedadeCausaValidacao = "causesValidation";

EventosCampo *eventosProprios(const QWidget *w) { return w->findChild<EventosCampo *>(QString(), Qt::FindDirectChildrenOnly); }

// The events of the field a control belongs to: its own, or those of the
// nearest enclosing widget that has them (the edit field inside a combo box
// is part of the combo), within its window.
EventosCampo *eventosDoCampo(QWidget *w)
{
    if (!w)
        return nullptr;
    QWidget *janela = janelaDe(w);
    for (QWidget *p = w; p; p = p->parentWidget()) {
        if (EventosCampo *ev = eventosProprios(p))
            return ev;
        if (p == janela)
            break;
    }
    return nullptr;
}

bool temValidate(EventosCampo *ev) { return ev && ev->temValidate(); }

// Runs a field's check; true when it refused the leave. A check that fails
// (its look-up in the database, say) and did not say so itself is told to
// the user; it is no refusal: the user must never be trapped in a field. A
// check whose field must refuse a value it could not verify handles its own
// failure and sets Cancel.
bool recusou(EventosCampo *ev)
{
    bool cancelar = false;
    if (!protegido(QStringLiteral("Erro ao verificar o campo."), [&] { emit ev->Validate(cancelar); }))
        return false;
    return cancelar;
}

// The check on leaving, for the whole program: QApplication::focusChanged
// tells it that the focus moved; it runs the Validate of the field left,
// puts the focus back on refusal, and gives the fields their LostFocus and
// GotFocus.
class PortaoValidacao : public QObject {
public:
    static PortaoValidacao *instancia()
    {
        static QPointer<PortaoValidacao> portao;
        if (!portao && qApp)
            portao = new PortaoValidacao;
        return portao;
    }

    // While true, focus moves are the check's own (putting the focus back, a
    // message box of a check) and are not leaves.
    bool ocupado() const { return m_ocupado; }
    void definirOcupado(bool ocupado) { m_ocupado = ocupado; }

protected:
    bool eventFilter(QObject *o, QEvent *e) override
    {
        switch (e->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseMove:
            return filtrarMouse(o, e);
        case QEvent::Shortcut:
            return filtrarAtalho(o);
        default:
            return false;
        }
    }

private:
    PortaoValidacao()
        : QObject(qApp)
    {
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget *antigo, QWidget *novo) { aoMudarFoco(antigo, novo); });
        qApp->installEventFilter(this);
    }

    void lembrar(QWidget *janela, QWidget *foco)
    {
        for (auto it = m_ultimoFoco.begin(); it != m_ultimoFoco.end();) {
            if (it.value().isNull())
                it = m_ultimoFoco.erase(it);
            else
                ++it;
        }
        m_ultimoFoco.insert(janela, foco);
    }

    void aoMudarFoco(QWidget *antigoBruto, QWidget *novoBruto)
    {
        if (m_ocupado)
            return;
        if (antigoBruto && novoBruto && antigoBruto->property(PropriedadeRetemFoco).toBool()
            && janelaDe(antigoBruto) == janelaDe(novoBruto)) {
            // The field holds the focus while it is being edited: no leave.
            m_ocupado = true;
            antigoBruto->setFocus(Qt::OtherFocusReason);
            m_ocupado = false;
            return;
        }
        const QPointer<QWidget> antigo(antigoBruto);
        const QPointer<QWidget> novo(novoBruto);
        QWidget *const janelaNova = novo ? janelaDe(novo) : nullptr;
        const bool mesmaJanela = antigo && novo && janelaDe(antigo) == janelaNova;
        const QPointer<EventosCampo> evAntigo = mesmaJanela ? eventosDoCampo(antigo) : nullptr;
        const QPointer<EventosCampo> evNovo = eventosDoCampo(novo);
        const bool saida = evAntigo && evAntigo != evNovo;

        const bool jaValidado = m_validadoDe == antigo && m_validadoPara == novo;
        m_validadoDe = nullptr;
        m_validadoPara = nullptr;
        const bool peloMouse = QGuiApplication::mouseButtons() != Qt::NoButton;

        if (saida && !jaValidado && causaValidacao(novo) && temValidate(evAntigo)) {
            m_ocupado = true;
            const bool recusa = recusou(evAntigo);
            if (recusa) {
                // The click that tried to leave must not reach the control.
                if (peloMouse)
                    m_bloqueioMouse = novo;
                if (antigo)
                    antigo->setFocus(Qt::OtherFocusReason);
                if (antigo)
                    lembrar(janelaDe(antigo), antigo);
                m_ocupado = false;
                return;
            }
            // A check that only warns asks for the focus back without
            // refusing: the focus still goes where it was going.
            QWidget *agora = QApplication::focusWidget();
            if (novo && agora != novo && (!agora || agora == antigo || janelaDe(agora) != janelaNova) && podeReceberFoco(novo))
                novo->setFocus(Qt::OtherFocusReason);
            m_ocupado = false;
            if (QApplication::focusWidget() != novo) {
                if (QWidget *f = QApplication::focusWidget())
                    lembrar(janelaDe(f), f);
                return; // the check sent the focus elsewhere
            }
        }

        const QPointer<QWidget> ultimo = novo ? m_ultimoFoco.value(janelaNova) : nullptr;
        if (novo)
            lembrar(janelaNova, novo);
        if (saida && evAntigo) {
            protegido(QStringLiteral("Erro ao verificar o campo."), [&] { emit evAntigo->LostFocus(); });
            // The field's own check, run as it lost the focus to a control
            // that causes no validation ("Voltar"), put the focus back into
            // the field after its message: the click that took it away does
            // not reach that control, as it does not after a refusal.
            QWidget *agora = QApplication::focusWidget();
            if (peloMouse && novo && agora && agora != novo && eventosDoCampo(agora) == evAntigo)
                m_bloqueioMouse = novo;
        }
        if (evNovo && novo && QApplication::focusWidget() == novo) {
            const bool entrou = mesmaJanela ? evNovo != evAntigo : ultimo != novo;
            if (entrou)
                protegido(QStringLiteral("Erro ao verificar o campo."), [&] { emit evNovo->GotFocus(); });
        }
    }

    bool filtrarMouse(QObject *o, QEvent *e)
    {
        if (!m_bloqueioMouse)
            return false;
        auto *w = qobject_cast<QWidget *>(o);
        if (!w)
            return false;
        if (janelaDe(w) != janelaDe(m_bloqueioMouse)) {
            if (e->type() == QEvent::MouseButtonPress)
                m_bloqueioMouse = nullptr; // a new click elsewhere
            return false;
        }
        // The refused click, up to its release (which a message box may
        // already have taken).
        if (e->type() == QEvent::MouseButtonRelease
            || (e->type() != QEvent::MouseMove && QGuiApplication::mouseButtons() == Qt::NoButton))
            m_bloqueioMouse = nullptr;
        return true;
    }

    // A button's access key moves the focus and clicks at once: check first,
    // and drop the key when the field refuses to be left.
    bool filtrarAtalho(QObject *o)
    {
        auto *botao = qobject_cast<QAbstractButton *>(o);
        if (m_ocupado || !botao || botao->focusPolicy() == Qt::NoFocus)
            return false;
        QWidget *foco = QApplication::focusWidget();
        if (!foco || foco == botao || janelaDe(foco) != janelaDe(botao))
            return false;
        if (!causaValidacao(botao)) {
            // No check runs, but the field's LostFocus does; when it keeps
            // the focus in the field (a message about its value), the key
            // is dropped as a click would be.
            if (!eventosDoCampo(foco) || eventosDoCampo(foco) == eventosDoCampo(botao))
                return false;
            botao->setFocus(Qt::ShortcutFocusReason);
            QWidget *agora = QApplication::focusWidget();
            return agora != botao && agora && eventosDoCampo(agora) == eventosDoCampo(foco);
        }
        EventosCampo *ev = eventosDoCampo(foco);
        if (!temValidate(ev) || ev == eventosDoCampo(botao))
            return false;
        m_ocupado = true;
        const bool recusa = recusou(ev);
        if (recusa)
            foco->setFocus(Qt::OtherFocusReason);
        m_ocupado = false;
        if (recusa)
            return true;
        m_validadoDe = foco;
        m_validadoPara = botao;
        QTimer::singleShot(0, this, [this] {
            m_validadoDe = nullptr;
            m_validadoPara = nullptr;
        });
        return false;
    }

    bool m_ocupado = false;
    QPointer<QWidget> m_bloqueioMouse;
    QPointer<QWidget> m_validadoDe;
    QPointer<QWidget> m_validadoPara;
    QHash<QWidget *, QPointer<QWidget>> m_ultimoFoco; // per window
};

} // namespace

EventosCampo::EventosCampo(QWidget *campo)
    : QObject(campo)
    , m_campo(campo)
{ }

bool EventosCampo::temValidate() const { return isSignalConnected(QMetaMethod::fromSignal(&EventosCampo::Validate)); }

EventosCampo *eventos(QWidget *campo)
{
    PortaoValidacao::instancia();
    if (EventosCampo *ev = eventosProprios(campo))
        return ev;
    return new EventosCampo(campo);
}

QWidget *janelaDe(QWidget *controle)
{
    for (QWidget *p = controle; p; p = p->parentWidget()) {
        if (p->isWindow())
            return p;
        if (qobject_cast<QMdiSubWindow *>(p->parentWidget()))
            return p;
    }
    return nullptr;
}

void definirCausaValidacao(QWidget *controle, bool causa) { controle->setProperty(PropriedadeCausaValidacao, causa); }

bool causaValidacao(const QWidget *controle)
{
    for (const QWidget *p = controle; p; p = p->parentWidget()) {
        const QVariant v = p->property(PropriedadeCausaValidacao);
        if (v.isValid())
            return v.toBool();
        if (p->isWindow())
            break;
    }
    return true;
}

void desligarValidacaoBotoesVoltar(QWidget *janela)
{
    const QList<QAbstractButton *> botoes = janela->findChildren<QAbstractButton *>();
    for (QAbstractButton *b : botoes) {
        if (b->text().remove(u'&') == QStringLiteral("Voltar"))
            definirCausaValidacao(b, false);
    }
}

bool validarControles(QWidget *janela)
{
    QWidget *j = janelaDe(janela);
    if (!j)
        return true;
    QWidget *foco = QApplication::focusWidget();
    if (!foco || janelaDe(foco) != j)
        foco = j->focusWidget();
    EventosCampo *ev = eventosDoCampo(foco);
    if (!temValidate(ev))
        return true;
    PortaoValidacao *portao = PortaoValidacao::instancia();
    const bool estava = portao && portao->ocupado();
    if (portao)
        portao->definirOcupado(true);
    const bool recusa = recusou(ev);
    if (recusa)
        TentaFoco(foco);
    if (portao)
        portao->definirOcupado(estava);
    return !recusa;
}

} // namespace fx
