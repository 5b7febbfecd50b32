#pragma once

// The wait window of the long operations (table imports, payer conversion,
// restore): a small fixed window centred on the screen, out of the task
// bar, shown without being modal, with a progress bar, a centred
// description and a second label. The operation sets the maximum, moves the
// value, writes the description, brings the window to the front and lets
// pending events run now and then.
//
// It will not close while gbImportacaoConcluida is false: each operation
// sets the flag true before it closes the window. Every attempt to close it
// first empties the first panel of the main window's status bar.

#include <QDialog>

#include <functional>

class QLabel;
class QProgressBar;

namespace fx {

// A progress bar with fractional maximum and value. A value above the
// maximum (or below the minimum) is held at the limit: an operation whose
// estimate of the total fell short keeps running with a full bar.
class BarraProgresso : public QWidget {
    Q_OBJECT
public:
    explicit BarraProgresso(QWidget *parent = nullptr);

    double Min() const { return m_min; }
    double Max() const { return m_max; }
    double Value() const { return m_valor; }
    void definirMin(double min);
    void definirMax(double max);
    void definirValue(double valor);

    // The share done, 0 to 100.
    double percentual() const;
    QProgressBar *barra() const { return m_barra; }

private:
    void atualizar();

    QProgressBar *m_barra;
    double m_min = 0;
    double m_max = 100;
    double m_valor = 0;
};

class FrmEspera : public QDialog {
    Q_OBJECT
public:
    // `definirPainel1` writes the status bar's first panel (may be empty).
    explicit FrmEspera(QWidget *parent = nullptr, std::function<void(const QString &)> definirPainel1 = {});

    BarraProgresso *ProgressBar1;
    QLabel *Lbldescricao;
    QLabel *LblPerc;

    // Shows it (not modal), centred, in front, and lets it paint.
    void mostrar();

protected:
    void closeEvent(QCloseEvent *evento) override;
    void reject() override; // Escape asks to close like the window's button
    void showEvent(QShowEvent *evento) override;

private:
    void centralizar();

    std::function<void(const QString &)> m_definirPainel1;
    bool m_fechando = false;
};

} // namespace fx
