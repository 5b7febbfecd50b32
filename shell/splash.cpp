#include "shell/splash.h"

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
    : QWidget(pai, Qt::SplashScreen | Qt::FramelessWindowHint), m_instancia(instancia)
{
    setObjectName(QStringLiteral("FrmSplash"));
    setWindowTitle(plataforma::TituloAplicacao);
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
    setFixedSize(sizeHint().expandedTo(QSize(420, 220)));
}

bool FrmSplash::Form_Load()
{
    if (!m_instancia.adquirir()) {
        plataforma::aviso(MensagemJaExecutando);
        return false;
    }
    Timer1->start();
    return true;
}

void FrmSplash::Timer1_Timer()
{
    ProgressBar1->setValue(qMin(ProgressBar1->maximum(), ProgressBar1->value() + 5));
    if (ProgressBar1->value() >= ProgressBar1->maximum()) {
        Timer1->stop();
        emit concluido();
    }
}

} // namespace fx
