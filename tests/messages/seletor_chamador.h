/*
 * Builds a widget whose children carry the object names the instruction and message pickers look
 * up, so a test can tick instructions, read frame positions and inspect message boxes without the
 * real title screen. TelaTituloFalsa makes eighteen instruction frames, each holding a tick box
 * wired to enable its entry field, plus the message boxes, message ticks, carteira list and
 * inscription options. TelaComModalidadeFalsa renames that widget and adds two modality options.
 * The free helpers seed message models, check that every scripted answer was used, and read back a
 * combo's entries or a picker tree's codes.
 */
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

#include "core/dados/conexao.h"
#include "messages/seletorinstrucoes.h"
#include "tests/support/ambiente.h"
#include "tests/support/qtgtest.h"

#include <QTreeWidgetItemIterator>

#include <gtest/gtest.h>

#include <cstddef>
#include <ostream>

namespace fx::teste {

class TelaTituloFalsa : public QWidget {
public:
    TelaTituloFalsa()
    {
        setObjectName(QStringLiteral("FrmTitulos_inclusao"));
        // dd pads the index to two digits (8 gives "08"), matching names such as
        // "chkInstrucao_08"; slot 0 of each array stays unused.
        for (int nn = 1; nn <= 18; ++nn) {
            const QString dd = QStringLiteral("%1").arg(nn, 2, 10, QLatin1Char('0'));
            auto *fra = new QFrame(this);
            fra->setObjectName(QStringLiteral("Fra_instrucao_") + dd);
            // Every frame starts at the same place; the pickers restack the ticked ones, which the
            // tests read back through y().
            fra->setGeometry(87, 40, 600, 24); // 1305, 600 twips
            auto *chk = new QCheckBox(fra);
            chk->setObjectName(QStringLiteral("chkInstrucao_") + dd);
            auto *campo = new QLineEdit(fra);
            campo->setObjectName(QStringLiteral("txtinstr") + dd);
            campo->setEnabled(false);
            // The field follows its box: ticking enables it, unticking disables it but keeps its
            // text.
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
        // Radio buttons sharing a parent are auto-exclusive in Qt, so ticking OptOutros unticks
        // OptCNPJSAC.
        OptCNPJSAC->setChecked(true);
        cmbCarteira = new QComboBox(this);
        cmbCarteira->setObjectName(QStringLiteral("cmbCarteira"));
        cmbCarteira->addItems({QStringLiteral("8001 - CARTEIRA SIMPLES"), QStringLiteral("8057 - CARTEIRA SEM JUROS")});

        // These boxes are kept in no member; caixa() finds them by object name.
        for (const char *nome : {"Frente", "Verso", "Cedente"}) {
            auto *caixa = new QPlainTextEdit(this);
            caixa->setObjectName(QStringLiteral("txtmensagem_") + QString::fromLatin1(nome));
            caixa->setVisible(false);
        }
        // Names differ in case ("ChkMsgfrente" against "chkMsgCedente"), and marca() must be given
        // them exactly.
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
    // Sized 19 so the index equals the instruction number 1-18; the accessors do not check the
    // range.
    QCheckBox *chk_[19] = {};
    QFrame *fra_[19] = {};
    QLineEdit *campo_[19] = {};
};

// The stand-in under another screen's name, with that screen's two
// modality options (neither chosen, each unticked on its own).
class TelaComModalidadeFalsa : public TelaTituloFalsa {
public:
    // The base constructor runs first, so its "FrmTitulos_inclusao" name is overwritten here.
    explicit TelaComModalidadeFalsa(const QString &nome)
    {
        setObjectName(nome);
        OptCobranca = new QRadioButton(QStringLiteral("Cobrança"), this);
        OptCobranca->setObjectName(QStringLiteral("OptCobranca"));
        optDesconto = new QRadioButton(QStringLiteral("Desconto"), this);
        optDesconto->setObjectName(QStringLiteral("optDesconto"));
        // Without this the two options would join the parent's exclusive group, and ticking one
        // would untick OptCNPJSAC or the other modality.
        OptCobranca->setAutoExclusive(false);
        optDesconto->setAutoExclusive(false);
    }
    QRadioButton *OptCobranca;
    QRadioButton *optDesconto;
};

// The message models {table, title, text}, coded 1, 2, ... in their order.
template <std::size_t N>
void inserirModelosMensagem(const char *const (&modelos)[N][3])
{
    // The code counts across every table in the array, not per table: the first model gets 1
    // through the pre-increment.
    qint64 codigo = 0;
    for (const auto &m : modelos)
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem, "
                                          "ult_atualizacao) VALUES (?, ?, ?, '')")
                               .arg(QString::fromLatin1(m[0])),
                           {++codigo, QString::fromUtf8(m[1]), QString::fromUtf8(m[2])});
}

// Every scripted answer was used (a test's TearDown).
inline void esperarRespostasUsadas(Ambiente &amb)
{
    EXPECT_TRUE(amb.roteiro().pendentes().isEmpty())
        << "respostas não usadas: " << amb.roteiro().pendentes().join(QStringLiteral("; ")).toStdString();
}

// The entries of a list, top to bottom.
inline QStringList itensDaLista(const QComboBox *lista)
{
    QStringList l;
    for (int i = 0; i < lista->count(); ++i)
        l << lista->itemText(i);
    return l;
}

// The instruction codes the picker's tree offers, top to bottom.
inline QList<int> codigosArvore(const messages::SeletorInstrucoes &s)
{
    QList<int> l;
    // The iteration visits every item of the tree; items numbered zero or below are skipped.
    for (QTreeWidgetItemIterator it(s.TreeView); *it; ++it)
        if (messages::SeletorInstrucoes::numeroDoNo(*it) > 0)
            l << messages::SeletorInstrucoes::numeroDoNo(*it);
    return l;
}

} // namespace fx::teste
