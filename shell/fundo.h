#pragma once

// The background of the main window's client area: a soft gradient of the
// system's colours with the bank's mark and the program's name, drawn again
// whenever the area changes size.

#include <QObject>

class QMdiArea;

namespace fx {

class PintorFundo : public QObject {
    Q_OBJECT
public:
    // Starts painting the area; the painter belongs to the area.
    explicit PintorFundo(QMdiArea *area);

    void pintar();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    QMdiArea *m_area;
};

} // namespace fx
