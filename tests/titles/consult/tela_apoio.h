#pragma once

// What the tests of the consultation screen share: the real main window with
// every folder's screens, a user logged in, the beneficiary, the title list
// opened from the menu and its pop-up's commands run as the user runs them;
// the titles are those of the edit tests (tests/titles/edit/dados_apoio.h).

#include "tests/titles/base/tela_apoio.h"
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

class TelaConsulta : public TesteTelaTitulo {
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
    void marcar(const QList<qint64> &codigos) { marcarTitulos(lista(), codigos); }
    // A right click on the list, which sets the pop-up's items by the ticked rows.
    void cliqueDireito() { TesteTelaTitulo::cliqueDireito(*principal, lista()); }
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

    QStringList textos() { return amb.roteiro().textos(); }

    Ambiente amb; // 15/03/2024 10:00:00
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
};

} // namespace fx::teste::consulta
