/*
 * Provides the fractional progress bar and the wait dialog. BarraProgresso keeps min, max and
 * value as doubles, holds the value inside the range, and shows the share done on an inner
 * QProgressBar that counts from 0 to 10000. FrmEspera lays out the description, the bar and the
 * second label in a fixed-size tool window and centres itself on every show. It turns away every
 * close, by frame or by Escape, while gbImportacaoConcluida is false, after first passing an empty
 * text to its callback.
 */
#include "shell/espera.h"

#include "core/procedimentos/globais.h"
#include "platform/plataforma.h"
#include "shell/twips.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QProgressBar>
#include <QScreen>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace fx {
namespace {

// The bar counts in steps this fine, whatever the maximum.
constexpr int PassosBarra = 10000;

} // namespace

BarraProgresso::BarraProgresso(QWidget *parent)
    : QWidget(parent)
    , m_barra(new QProgressBar(this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_barra);
    m_barra->setRange(0, PassosBarra);
    m_barra->setTextVisible(false);
    atualizar();
}

void BarraProgresso::definirMin(double min)
{
    m_min = min;
    // Pulling max up to min keeps the range ordered, so std::clamp never gets a low bound above
    // its high bound.
    if (m_max < m_min)
        m_max = m_min;
    m_valor = std::clamp(m_valor, m_min, m_max);
    atualizar();
}

void BarraProgresso::definirMax(double max)
{
    m_max = max;
    if (m_min > m_max)
        m_min = m_max;
    m_valor = std::clamp(m_valor, m_min, m_max);
    atualizar();
}

void BarraProgresso::definirValue(double valor)
{
    // The total is often an estimate (a file's size over an average line):
    // going past it is no failure of the operation.
    m_valor = std::isnan(valor) ? m_min : std::clamp(valor, m_min, m_max);
    atualizar();
}

double BarraProgresso::percentual() const
{
    // An empty range reads as 0% instead of dividing by zero.
    if (m_max <= m_min)
        return 0;
    return (m_valor - m_min) * 100.0 / (m_max - m_min);
}

// The percentage is scaled to steps and rounded: a value of 3 in 0..8 is 37.5%, which gives 3750
// steps.
void BarraProgresso::atualizar() { m_barra->setValue(int(std::lround(percentual() * PassosBarra / 100.0))); }

FrmEspera::FrmEspera(QWidget *parent, std::function<void(const QString &)> definirPainel1)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , m_definirPainel1(std::move(definirPainel1))
{
    setObjectName(QStringLiteral("FrmEspera"));
    setWindowTitle(plataforma::TituloAplicacao);
    setModal(false);

    ProgressBar1 = new BarraProgresso(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    Lbldescricao = new QLabel(this);
    Lbldescricao->setObjectName(QStringLiteral("Lbldescricao"));
    Lbldescricao->setAlignment(Qt::AlignCenter);
    Lbldescricao->setWordWrap(true);
    LblPerc = new QLabel(this);
    LblPerc->setObjectName(QStringLiteral("LblPerc"));
    LblPerc->setAlignment(Qt::AlignCenter);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Lbldescricao);
    layout->addWidget(ProgressBar1);
    layout->addWidget(LblPerc);
    setFixedSize(twips::tamanho(5400, 1500));
}

void FrmEspera::centralizar()
{
    // A window not yet placed on a screen falls back to the primary screen; with no screen at all
    // it stays where it is.
    QScreen *tela = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!tela)
        return;
    const QRect area = tela->availableGeometry();
    move(area.center() - rect().center());
}

void FrmEspera::mostrar()
{
    show();
    raise();
    activateWindow();
    // Pending events run here so the window paints before the caller goes back to its work.
    plataforma::processarEventos();
}

void FrmEspera::showEvent(QShowEvent *evento)
{
    centralizar();
    QDialog::showEvent(evento);
}

void FrmEspera::closeEvent(QCloseEvent *evento)
{
    if (m_definirPainel1)
        m_definirPainel1(QString());
    if (!gbImportacaoConcluida) {
        evento->ignore();
        return;
    }
    // The dialog's own close goes through reject(), which must not ask again.
    m_fechando = true;
    QDialog::closeEvent(evento);
    m_fechando = false;
}

void FrmEspera::reject()
{
    // Escape is a request to close, with the same refusal.
    if (m_definirPainel1 && !m_fechando)
        m_definirPainel1(QString());
    if (!gbImportacaoConcluida)
        return;
    QDialog::reject();
}

} // namespace fx
