// The mouse wheel over the title entry screen: a notch over a list the clerk
// is not in changes no field and takes no focus; the list the clerk is in
// moves by a notch as by an arrow key, and the saved title carries what the
// clerk chose.

#include "tests/support/roda.h"
#include "tests/titles/entry/tela_apoio.h"

#include <QAbstractSpinBox>

namespace fx::teste::titulos {
namespace {

using plataforma::Resposta;

// What every control of the screen holds and whether it takes input, one
// line per control, by name.
QStringList campos(const QWidget &tela)
{
    QStringList f;
    for (const QWidget *w : tela.findChildren<QWidget *>()) {
        const QWidget *pai = w->parentWidget();
        QString valor;
        if (const auto *c = qobject_cast<const QComboBox *>(w))
            valor = QStringLiteral("[%1] %2").arg(c->currentIndex()).arg(c->currentText());
        else if (const auto *s = qobject_cast<const QAbstractSpinBox *>(w))
            valor = s->text();
        else if (const auto *e = qobject_cast<const QLineEdit *>(w);
                 e && !qobject_cast<const QComboBox *>(pai) && !qobject_cast<const QAbstractSpinBox *>(pai))
            valor = e->text();
        else if (const auto *b = qobject_cast<const QAbstractButton *>(w); b && b->isCheckable())
            valor = b->isChecked() ? QStringLiteral("marcado") : QStringLiteral("desmarcado");
        else if (const auto *t = qobject_cast<const QTextEdit *>(w))
            valor = t->toPlainText();
        else if (const auto *p = qobject_cast<const QPlainTextEdit *>(w))
            valor = p->toPlainText();
        else
            continue;
        f << w->objectName() + u'=' + valor + (w->isEnabled() ? QString() : QStringLiteral(" (desabilitado)"));
    }
    return f;
}

// The lines of `depois` that `antes` lacks: the controls a step changed.
QStringList mudancas(const QStringList &antes, const QStringList &depois)
{
    QStringList m;
    for (const QString &linha : depois)
        if (!antes.contains(linha))
            m << linha;
    return m;
}

QString nomeDoFoco()
{
    const QWidget *w = QApplication::focusWidget();
    return w ? w->objectName() : QString();
}

class RodaTela : public TelaTituloTeste { };

TEST_F(RodaTela, SoAListaComOFocoMudaPelaRodaEOTituloGravaOQueFoiEscolhido)
{
    ASSERT_TRUE(abrir());
    digitar(tela->txtseuNumero, QStringLiteral("RODA1"));
    ASSERT_NE(tela->bloquetoEscolhido(), nullptr);
    const qint64 bloqueto = tela->bloquetoEscolhido()->codBloqueto;
    const QStringList antes = campos(*tela);

    // The pointer resting over each list, the focus in "Seu Número".
    QList<QComboBox *> listas;
    for (QComboBox *c : tela->findChildren<QComboBox *>())
        if (c->isVisible() && c->isEnabled())
            listas << c;
    for (QComboBox *c : {tela->CmbCedente, tela->CmbBloqueto, tela->cmbCarteira, tela->cmbDocumento, tela->cmbAceite})
        ASSERT_TRUE(listas.contains(c)) << c->objectName().toStdString();
    for (QComboBox *c : listas) {
        for (int entalhes : {-1, 1, -1}) {
            SCOPED_TRACE(c->objectName().toStdString() + " " + std::to_string(entalhes));
            ASSERT_TRUE(girarRoda(c, entalhes));
            EXPECT_EQ(mudancas(antes, campos(*tela)), QStringList());
            EXPECT_EQ(nomeDoFoco(), QStringLiteral("txtseuNumero"));
        }
    }

    // In the carteira list, a notch towards the user is the next carteira.
    ASSERT_TRUE(focar(tela->cmbCarteira));
    ASSERT_TRUE(girarRoda(tela->cmbCarteira, -1));
    EXPECT_EQ(nomeDoFoco(), QStringLiteral("cmbCarteira"));
    const QStringList pelaRoda = campos(*tela);
    EXPECT_TRUE(mudancas(antes, pelaRoda).contains(QStringLiteral("cmbCarteira=[1] 8057.23 - COBRANÇA REGIONAL")))
        << mudancas(antes, pelaRoda).join(u'\n').toStdString();
    ASSERT_NE(tela->carteiraEscolhida(), nullptr);
    const qint64 carteira = tela->carteiraEscolhida()->codCarteira;

    // Saved, the title carries the bloqueto of the opening and the carteira
    // the clerk moved to (a regional one, for a payer of its region).
    completarObrigatorios(QStringLiteral("RODA1"), QStringLiteral("90010000"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || ' ' || Cod_Bloqueto || ' ' || Cod_Carteira FROM TBTITULO")),
              QStringList{QStringLiteral("RODA1 %1 %2").arg(bloqueto).arg(carteira)});

    // The same screen, opened afresh (the next nosso número on it), and
    // the Down key in the carteira list: the notch changed what it changes.
    registro->destruirTodas();
    ASSERT_TRUE(abrir());
    digitar(tela->txtseuNumero, QStringLiteral("RODA1"));
    ASSERT_TRUE(focar(tela->cmbCarteira));
    const QStringList antesDaSeta = campos(*tela);
    QTest::keyClick(tela->cmbCarteira, Qt::Key_Down);
    EXPECT_EQ(mudancas(antesDaSeta, campos(*tela)), mudancas(antes, pelaRoda));
}

} // namespace
} // namespace fx::teste::titulos
