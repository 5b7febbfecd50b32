#pragma once

// What the tests of the consultation screen share: the real main window with
// every folder's screens, a user logged in, the beneficiary, the title list
// opened from the menu and its pop-up's commands run as the user runs them;
// the titles are those of the edit tests (tests/titles/edit/dados_apoio.h);
// the print dialog as the user answers it, another workstation's writes and
// a picture of what the screen shows.

#include "tests/titles/base/tela_apoio.h"
#include "tests/titles/edit/dados_apoio.h"

#include "app/todasastelas.h"
#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "messages/seletormensagens.h"
#include "printing/frmimpressao_imp.h"
#include "shell/modal.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"
#include "titles/base/fototela.h"
#include "titles/base/telas.h"
#include "titles/consult/frmtitulos_consulta_exclui.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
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

// The print dialog as the user answers it: "Imprimir" pressed once the
// options are shown. What it ended with (Accepted, or Rejected when it
// closed by itself) and how often it was shown.
struct DialogoImpressao {
    int mostrado = 0;
    int resultado = -1;
    ExibidorModalTemporario exibidor{[this](QWidget *janela) {
        ++mostrado;
        auto *d = qobject_cast<impressao::FrmImpressao_IMP *>(janela);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_TRUE(ativar(*d));
        QTest::mouseClick(d->btnImprimir, Qt::LeftButton);
        resultado = d->result();
        return resultado;
    }};
    // Gone as the real modal loop leaves it, so that the next print opens a
    // fresh one.
    ~DialogoImpressao() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }
};

inline const QString RecusaImpressao = QStringLiteral("Registro alterado ou excluído por outro usuário. Impressão não permitida");
inline const QString PerguntaImpressao = QStringLiteral("Confirma impressão do Título?");
inline const QString SucessoImpressao = QStringLiteral("Título impresso com sucesso");

// The title of the print tests: an envelope the beneficiary prints, with
// two instructions and two messages, its seu número "NF-1".
inline TituloTeste tituloImpresso()
{
    return {.respImpressao = QStringLiteral("C"),
            .bloqueto = 5,
            .carteira = 12,
            .documento = 1,
            .tipoSacador = QString(),
            .codSacador = QString()};
}

// Another workstation runs the statements, each on its own.
inline void outraEstacao(const QStringList &comandos, const QString &caminhoBanco)
{
    Conexao outra(QStringLiteral("outra estacao"));
    outra.abrir(caminhoBanco);
    for (const QString &c : comandos)
        outra.executar(c);
}

// What the screen shows: every named control's text, typed digits, states
// and whether it is shown, by name.
inline QStringList quadroDaTela(const FrmTitulos_CONSULTA_EXCLUI &t)
{
    const titles::FotoTela foto = t.fotoTela();
    QStringList r;
    for (auto it = foto.controles.cbegin(); it != foto.controles.cend(); ++it) {
        const auto *w = t.findChild<QWidget *>(it.key());
        r << QStringList{it.key(),
                         it->texto,
                         it->clip,
                         QString::number(it->habilitado),
                         QString::number(it->escolhido),
                         QString::number(it->indice),
                         QString::number(it->marcado),
                         QString::number(int(w && w->isVisibleTo(&t)))}
                 .join(u'|');
    }
    r.sort();
    return r;
}

} // namespace fx::teste::consulta
