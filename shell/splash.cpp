/*
 * Shows a frameless splash window with the logo, the name, the version and a progress bar.
 * Form_Load() must be called to begin: it asks InstanciaUnica for the single-copy lock, and it
 * starts the timer only when the lock is acquired. Each 40 ms tick adds 5 to the bar, so it fills
 * in 20 ticks, about 0.8 s. When full, the timer stops and concluido() is emitted. When the lock
 * is refused or missing, the user is told, the timer never starts and concluido() never comes.
 */
#include "shell/splash.h"

#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/imagens.h"
#include "shell/instancia.h"
#include "shell/versao.h"

#include <QLabel>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>

namespace fx {

FrmSplash::FrmSplash(InstanciaUnica &instancia, QWidget *pai)
    : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint)
    , m_instancia(instancia)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(plataforma::TituloAplicacao);
    // The owner decides the window's lifetime; closing it does not delete it.
    setAttribute(Qt::WA_DeleteOnClose, false);

    auto *logo = new QLabel(this);
    logo->setPixmap(Imagens::logoBancoPixmap());
    logo->setAlignment(Qt::AlignCenter);
    auto *nome = new QLabel(QStringLiteral("<h1>%1</h1>").arg(plataforma::TituloAplicacao), this);
    nome->setAlignment(Qt::AlignCenter);
    auto *subtitulo = new QLabel(QStringLiteral("Cobrança por boletos Quorvela - Versão %1").arg(VersaoPrograma), this);
    subtitulo->setAlignment(Qt::AlignCenter);

    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);

    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(40);
    connect(Timer1, &QTimer::timeout, this, &FrmSplash::Timer1_Timer);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 24);
    layout->addWidget(logo);
    layout->addWidget(nome);
    layout->addWidget(subtitulo);
    layout->addSpacing(12);
    layout->addWidget(ProgressBar1);
    // The window is at least 420 by 220, even when its content asks for less.
    setFixedSize(sizeHint().expandedTo(QSize(420, 220)));
}

bool FrmSplash::Form_Load()
{
    switch (m_instancia.tentarAdquirir()) {
    case InstanciaUnica::Resultado::Adquirida:
        break;
    case InstanciaUnica::Resultado::OutraCopia:
        // Another copy holds the lock, so this one warns and reports failure without starting the
        // timer.
        plataforma::aviso(MensagemJaExecutando);
        return false;
    case InstanciaUnica::Resultado::SemTrava:
        // Without the lock a second copy could not be kept out; nor is one
        // running, so the user is told what is wrong instead.
        mostrarFalha(MensagemSemTrava, m_instancia.erroTrava());
        return false;
    }
    // The timer starts only after the lock is held, so concluido() implies that this copy is the
    // only one running.
    Timer1->start();
    return true;
}

void FrmSplash::Timer1_Timer()
{
    // qMin keeps the value at the maximum, so a maximum that is not a multiple of 5 still ends at
    // exactly full.
    ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + 5));
    if (ProgressBar1->value() >= ProgressBar1->maximum()) {
        // The timer stops before the signal, so no later tick can emit concluido() a second time.
        Timer1->stop();
        emit concluido();
    }
}

} // namespace fx
