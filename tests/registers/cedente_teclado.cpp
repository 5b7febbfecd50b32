// Typing into the beneficiary screen as a user does: an accented name keeps
// its letters, and Alt+S in the address types nothing, the key left to the
// screen and its shortcuts; what reaches TBCEDENTE.

#include "tests/registers/cedente_apoio.h"

#include "shell/principal.h"

#include <QAction>
#include <QSignalSpy>

namespace fx::registers::teste {
namespace {

// Records the key presses that reach the screen, but for the modifier keys
// themselves.
class Espiao : public QObject {
public:
    QList<QKeyCombination> teclas;

protected:
    bool eventFilter(QObject *, QEvent *e) override
    {
        if (e->type() != QEvent::KeyPress)
            return false;
        const auto *k = static_cast<QKeyEvent *>(e);
        if (k->key() != Qt::Key_Alt)
            teclas << k->keyCombination();
        return false;
    }
};

class TecladoTeste : public CedenteTeste {
protected:
    FrmCedente_inclusao *abrir()
    {
        auto *f = registro.obter<FrmCedente_inclusao>(TelaCedenteInclusao);
        ativar(f);
        return f;
    }

    // Keys typed one by one into the field that has the focus; a letter
    // outside ASCII goes with its key and its text, as a keyboard sends it.
    static void teclar(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        for (const QChar c : texto) {
            const char16_t maiuscula = c.toUpper().unicode();
            const int tecla = maiuscula <= 0xFF ? maiuscula : int(Qt::Key_unknown);
            QTest::sendKeyEvent(QTest::Click, campo, Qt::Key(tecla), QString(c), Qt::NoModifier);
        }
    }

    static void altS(QWidget *campo)
    {
        QTest::sendKeyEvent(QTest::Click, campo, Qt::Key_S, QStringLiteral("s"), Qt::AltModifier);
    }
};

TEST_F(TecladoTeste, NomeAcentuadoEAltSNoEnderecoGravamOQueFoiDigitado)
{
    registro.registrarComando(QStringLiteral("MnuIncTit"), [] {});
    FrmPrincipal principal(registro);
    const QString codigo = codigoValido(QStringLiteral("00010000123"));

    FrmCedente_inclusao *f = abrir();
    digitar(f->mskCod_cedente, codigo);
    teclar(f->txtNome_cedente, QStringLiteral("José Antônio Conceição"));
    EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("JOSE ANTONIO CONCEICAO"));
    digitar(f->mskcod_inscricao, CnpjValido);

    // Alt+S, no shortcut of the screen answering it: nothing typed, the key
    // goes on to the screen.
    digitar(f->Txtendereco, QStringLiteral("teste"));
    Espiao espiao;
    f->installEventFilter(&espiao);
    altS(f->Txtendereco);
    f->removeEventFilter(&espiao);
    EXPECT_EQ(f->Txtendereco->text(), QStringLiteral("TESTE"));
    EXPECT_EQ(espiao.teclas, QList<QKeyCombination>{QKeyCombination(Qt::AltModifier, Qt::Key_S)});

    // A shortcut on Alt+S (a button's access key, a menu's) gets it; the
    // address still takes nothing.
    auto *atalho = new QAction(f);
    atalho->setShortcut(QKeySequence(Qt::ALT | Qt::Key_S));
    f->addAction(atalho);
    QSignalSpy disparos(atalho, &QAction::triggered);
    altS(f->Txtendereco);
    EXPECT_EQ(disparos.count(), 1);
    EXPECT_EQ(f->Txtendereco->text(), QStringLiteral("TESTE"));

    digitar(f->mskCEP, QStringLiteral("01310100"));
    QTest::mouseClick(f->CmdConf, Qt::LeftButton);
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário cadastrado com sucesso.")});
    Registros rs = gCnnBanco.consultar(QStringLiteral("select Nome_cedente, endereco from TBCEDENTE"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto(QStringLiteral("Nome_cedente")), QStringLiteral("JOSE ANTONIO CONCEICAO"));
    EXPECT_EQ(rs.texto(QStringLiteral("endereco")), QStringLiteral("TESTE"));
}

} // namespace
} // namespace fx::registers::teste
