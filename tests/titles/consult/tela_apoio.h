#pragma once

// What the tests of the consultation screen share: the real main window with
// every folder's screens, a user logged in, the beneficiary, the title list
// opened from the menu and its pop-up's commands run as the user runs them;
// the titles are those of the edit tests (tests/titles/edit/dados_apoio.h).

#include "tests/titles/edit/dados_apoio.h"

#include "app/todasastelas.h"
#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "titles/base/telas.h"
#include "titles/consult/frmtitulos_consulta_exclui.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>

#include <memory>

namespace fx::teste::consulta {

using namespace fx::teste::edicao;
using titles::FrmTitulos_CONSULTA_EXCLUI;
using titles::lista::FrmTitulos_relaciona;

// The print dialog as the screen fills it: the two hidden boxes, read when
// it is shown.
class ImpressaoSubstituta : public QWidget {
public:
    ImpressaoSubstituta()
    {
        setObjectName(titles::NomeImpressaoTitulo);
        for (const char *nome : {"txt_CCB_CSB", "txt_cod_titulo"}) {
            auto *c = new QLineEdit(this);
            c->setObjectName(QString::fromLatin1(nome));
            c->setVisible(false);
        }
    }
    QString campo(const char *nome) const { return findChild<QLineEdit *>(QString::fromLatin1(nome))->text(); }
};

class TelaConsulta : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The print dialog reads the bank's libraries.
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("chkdigit"), QStringLiteral("nnumcalc"),
                                                   QStringLiteral("barcodegen"), QStringLiteral("datecheck")}));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), Senhas::gerarHash(QStringLiteral("senha"))});
        Usuarios::iniciarSessao(*Usuarios::buscar(QStringLiteral("GERENTE")));
        inserirCedente();
    }
    void TearDown() override
    {
        definirExibidorModal({});
        registro.destruirTodas();
        principal.reset();
    }

    void abrirPrincipal()
    {
        registrarTodasAsTelas(registro);
        principal = std::make_unique<FrmPrincipal>(registro);
        ASSERT_TRUE(principal->Form_Load());
        principal->show();
        ASSERT_TRUE(ativar(*principal));
        principal->acao(QStringLiteral("MnuTitulos"))->trigger();
        ASSERT_NE(lista(), nullptr);
    }

    FrmTitulos_relaciona *lista() { return qobject_cast<FrmTitulos_relaciona *>(registro.tela(FrmTitulos_relaciona::Nome)); }
    FrmTitulos_CONSULTA_EXCLUI *tela()
    {
        return qobject_cast<FrmTitulos_CONSULTA_EXCLUI *>(registro.tela(FrmTitulos_CONSULTA_EXCLUI::Nome));
    }

    // Ticks the list's rows of those titles only.
    void marcar(const QList<qint64> &codigos)
    {
        FrmTitulos_relaciona *l = lista();
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, codigos.contains(l->codTituloDaLinha(i)));
    }
    // A right click on the list (its pop-up closed at once), which sets the
    // items by the ticked rows.
    void cliqueDireito()
    {
        QMenu *menu = nullptr;
        for (QMenu *m : principal->findChildren<QMenu *>())
            if (m->objectName() == QLatin1String("Mnupopup_Titulos"))
                menu = m;
        ASSERT_NE(menu, nullptr);
        QTimer::singleShot(0, menu, [menu] { menu->close(); });
        lista()->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
    }
    // The title ticked alone, then the pop-up's item ("MnuConsTit", "MnuExcTit").
    void doPopup(qint64 cod, const char *item)
    {
        marcar({cod});
        cliqueDireito();
        QAction *a = principal->acao(QString::fromLatin1(item));
        ASSERT_TRUE(a->isEnabled()) << item;
        a->trigger();
    }
    void consultar(qint64 cod) { doPopup(cod, "MnuConsTit"); }
    void excluirPelaLista(qint64 cod) { doPopup(cod, "MnuExcTit"); }

    static void clicar(QAbstractButton *b)
    {
        ASSERT_TRUE(b->isVisible() && b->isEnabled()) << b->objectName().toStdString();
        QTest::mouseClick(b, Qt::LeftButton);
    }

    QStringList textos() { return amb.roteiro().textos(); }

    Ambiente amb; // 15/03/2024 10:00:00
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
};

} // namespace fx::teste::consulta
