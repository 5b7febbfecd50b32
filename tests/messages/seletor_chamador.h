#pragma once

// A stand-in for the title entry screen: the controls the pickers read and
// write, under the names they use. Each instruction's box enables its entry
// field, as the real screen's handler does.

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QWidget>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace fx::teste {

class TelaTituloFalsa : public QWidget {
public:
    TelaTituloFalsa()
    {
        setObjectName(QStringLiteral("FrmTitulos_inclusao"));
        for (int nn = 1; nn <= 18; ++nn) {
            const QString dd = QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
            auto *fra = new QFrame(this);
            fra->setObjectName(QStringLiteral("Fra_instrucao_") + dd);
            fra->setGeometry(87, 40, 600, 24); // 1305, 600 twips
            auto *chk = new QCheckBox(fra);
            chk->setObjectName(QStringLiteral("chkInstrucao_") + dd);
            auto *campo = new QLineEdit(fra);
            campo->setObjectName(QStringLiteral("txtinstr") + dd);
            campo->setEnabled(false);
            QObject::connect(chk, &QCheckBox::toggled, campo, &QWidget::setEnabled);
            fra->setVisible(false);
            chk_[nn] = chk;
            fra_[nn] = fra;
            campo_[nn] = campo;
        }
        picespacoInstrucao = new QLabel(QStringLiteral("Espaço reservado para visualização das instruções"), this);
        picespacoInstrucao->setObjectName(QStringLiteral("picespacoInstrucao"));
        cmdInstrucoes = new QPushButton(QStringLiteral("Selecionar"), this);
        cmdInstrucoes->setObjectName(QStringLiteral("cmdInstrucoes"));
        OptCNPJSAC = new QRadioButton(QStringLiteral("CNPJ"), this);
        OptCNPJSAC->setObjectName(QStringLiteral("OptCNPJSAC"));
        OptOutros = new QRadioButton(QStringLiteral("Outros"), this);
        OptOutros->setObjectName(QStringLiteral("OptOutros"));
        OptCNPJSAC->setChecked(true);
        cmbCarteira = new QComboBox(this);
        cmbCarteira->setObjectName(QStringLiteral("cmbCarteira"));
        cmbCarteira->addItems({QStringLiteral("8001 - CARTEIRA SIMPLES"), QStringLiteral("8057 - CARTEIRA SEM JUROS")});

        for (const char *nome : {"Frente", "Verso", "Cedente"}) {
            auto *caixa = new QPlainTextEdit(this);
            caixa->setObjectName(QStringLiteral("txtmensagem_") + QString::fromLatin1(nome));
            caixa->setVisible(false);
        }
        for (const char *nome : {"ChkMsgfrente", "ChkMsgverso", "chkMsgCedente"}) {
            auto *chk = new QCheckBox(this);
            chk->setObjectName(QString::fromLatin1(nome));
            chk->setEnabled(false);
        }
    }

    QCheckBox *chk(int nn) const { return chk_[nn]; }
    QFrame *fra(int nn) const { return fra_[nn]; }
    QLineEdit *campo(int nn) const { return campo_[nn]; }
    QPlainTextEdit *caixa(const char *nome) const
    {
        return findChild<QPlainTextEdit *>(QStringLiteral("txtmensagem_") + QString::fromLatin1(nome));
    }
    QCheckBox *marca(const char *nome) const { return findChild<QCheckBox *>(QString::fromLatin1(nome)); }

    QLabel *picespacoInstrucao;
    QPushButton *cmdInstrucoes;
    QRadioButton *OptCNPJSAC;
    QRadioButton *OptOutros;
    QComboBox *cmbCarteira;

private:
    QCheckBox *chk_[19] = {};
    QFrame *fra_[19] = {};
    QLineEdit *campo_[19] = {};
};

} // namespace fx::teste
