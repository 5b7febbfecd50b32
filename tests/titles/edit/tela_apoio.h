#pragma once

// What the tests of the edit screen share: the real main window with every
// folder's screens (or only those a test picks), a user logged in, the
// beneficiary, the title list opened from the menu and "Alterar" of its
// pop-up run as the user runs it; a stand-in for the print dialog where a
// test needs it. The libraries and the CEP ranges a save's complete check
// reaches are in place.

#include "tests/titles/base/tela_apoio.h"
#include "tests/titles/edit/dados_apoio.h"

#include "app/todasastelas.h"
#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "titles/base/telas.h"
#include "titles/edit/frmtitulos_alteracao_normal.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidgetItem>

#include <memory>

namespace fx::teste::edicao {

using titles::FrmTitulos_alteracao_normal;
using titles::lista::FrmTitulos_relaciona;

class TelaEdicao : public TesteTelaTitulo {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(
            amb, {QStringLiteral("datecheck"), QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        // The payer's and the drawer's CEPs served (the save's check looks
        // the payer's up): 01000000-01999999 by bank 237, 90000000-90999999
        // by the bank's own agencies.
        gsTiposPortadora = QStringLiteral("BAT");
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES"
                                          " ('01000000', '01999999', 'SAO PAULO         SP', '237', '0001', 'B'),"
                                          " ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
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

    // Every folder's screens, with a stand-in of the print dialog.
    void registrarTudo()
    {
        registrarTodasAsTelas(registro);
        registro.registrarTela(
            titles::NomeImpressaoTitulo, [](QWidget *) { return new ImpressaoSubstituta; }, ModoTela::Modal);
    }

    void abrirPrincipal()
    {
        principal = std::make_unique<FrmPrincipal>(registro);
        ASSERT_TRUE(principal->Form_Load());
        principal->show();
        ASSERT_TRUE(ativar(*principal));
        principal->acao(QStringLiteral("MnuTitulos"))->trigger();
        ASSERT_NE(lista(), nullptr);
    }

    FrmTitulos_relaciona *lista() { return qobject_cast<FrmTitulos_relaciona *>(registro.tela(FrmTitulos_relaciona::Nome)); }
    FrmTitulos_alteracao_normal *tela()
    {
        return qobject_cast<FrmTitulos_alteracao_normal *>(registro.tela(FrmTitulos_alteracao_normal::Nome));
    }

    // Ticks the list's rows of those titles only.
    void marcar(const QList<qint64> &codigos) { marcarTitulos(lista(), codigos); }
    // A right click on the list, which sets the pop-up's items by the ticked rows.
    void cliqueDireito() { TesteTelaTitulo::cliqueDireito(*principal, lista()); }
    bool alterarHabilitado() { return principal->acao(QStringLiteral("MnuAltTit"))->isEnabled(); }
    // The title ticked alone, then "Alterar" of the pop-up.
    void alterar(qint64 cod)
    {
        marcar({cod});
        cliqueDireito();
        ASSERT_TRUE(alterarHabilitado());
        principal->acao(QStringLiteral("MnuAltTit"))->trigger();
    }

    // Keys typed one by one into the field, the focus on it, its text
    // selected first.
    static void redigitar(QLineEdit *campo, const QString &texto)
    {
        ASSERT_TRUE(focar(campo));
        campo->selectAll();
        for (QChar c : texto)
            QTest::keyClick(campo, c.toLatin1());
    }
    // "Selecionar" with the instructions switched in the picker, then "&Ok".
    void trocarInstrucoes(const QList<int> &codigos) { selecionarInstrucoes(tela()->instrucoes->cmdInstrucoes, codigos); }

    QStringList textos() { return amb.roteiro().textos(); }

    Ambiente amb; // 15/03/2024 10:00:00
    RegistroTelas registro;
    std::unique_ptr<FrmPrincipal> principal;
};

} // namespace fx::teste::edicao
