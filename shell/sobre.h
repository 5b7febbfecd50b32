#pragma once

// The about window: the product, its version and the bank.

#include <QDialog>

class QPushButton;

namespace fx {

class FrmSobre : public QDialog {
    Q_OBJECT
public:
    explicit FrmSobre(QWidget *pai = nullptr);

    QPushButton *cmdOk = nullptr;
};

} // namespace fx
