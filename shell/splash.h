#pragma once

// The splash window, between the login and the main window. It refuses a
// second copy of the program; otherwise its progress timer runs, and at the
// end it tells the start-up to show the main window.

#include <QWidget>

class QProgressBar;
class QTimer;

namespace fx {

class InstanciaUnica;

class FrmSplash : public QWidget {
    Q_OBJECT
public:
    static inline const QString MensagemJaExecutando = QStringLiteral("O aplicativo já está sendo executado.");
    // The program folder does not take the file that keeps a second copy out.
    static inline const QString MensagemSemTrava = QStringLiteral(
        "Não foi possível verificar se o aplicativo já está sendo executado: a pasta do programa não aceita o "
        "arquivo de controle.");

    explicit FrmSplash(InstanciaUnica &instancia, QWidget *pai = nullptr);

    // False when another copy runs (the message was shown, that copy was
    // asked to come to the front) or when the check cannot be made (its own
    // message): this one must end. Otherwise the timer starts.
    bool Form_Load();

    QProgressBar *ProgressBar1 = nullptr;
    QTimer *Timer1 = nullptr;

public slots:
    // One step of the progress bar; the last one stops the timer and emits
    // concluido().
    void Timer1_Timer();

signals:
    void concluido();

private:
    InstanciaUnica &m_instancia;
};

} // namespace fx
