// The message viewer of the title consultation screen: it shows the
// screen's stored text of a place in that place's line width and limits
// (the title's beneficiary "C" as the models' "B"), marks a text that no
// longer fits without any box, lets nothing be typed, chosen or confirmed,
// writes nothing back to the screen whatever the user does, and does not
// open on a place whose line size is unknown.

#include "tests/messages/seletor_chamador.h"

#include "core/dados/conexao.h"
#include "messages/seletormensagens.h"
#include "messages/telas.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/janelas.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>
#include <gtest/gtest.h>

#include <array>

namespace fx::teste {
namespace {

using messages::FrmMensagem_Selecao_CONSULTA;
using plataforma::Icone;
using plataforma::Resposta;
using namespace Qt::StringLiterals;

// The consultation screen as the viewer sees it: the entry screen's
// stand-in under the consultation screen's name, its message check boxes
// as a loaded title leaves them (ticked where the title has a message, and
// disabled with every other field).
class TelaConsultaFalsa : public TelaTituloFalsa {
public:
    TelaConsultaFalsa() { setObjectName(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI")); }

    void guardar(const char *caixa, const char *marca, const QString &texto)
    {
        this->caixa(caixa)->setPlainText(texto);
        this->marca(marca)->setChecked(true);
        this->marca(marca)->setEnabled(false);
    }

    // What the viewer could have written: the three boxes and check boxes.
    struct Estado {
        std::array<QString, 3> textos;
        std::array<bool, 3> marcadas;
        std::array<bool, 3> habilitadas;
        bool operator==(const Estado &) const = default;
    };
    Estado estado() const
    {
        Estado e;
        const char *caixas[] = {"Frente", "Verso", "Cedente"};
        const char *marcas[] = {"ChkMsgfrente", "ChkMsgverso", "chkMsgCedente"};
        for (int i = 0; i < 3; ++i) {
            e.textos[i] = caixa(caixas[i])->toPlainText();
            e.marcadas[i] = marca(marcas[i])->isChecked();
            e.habilitadas[i] = marca(marcas[i])->isEnabled();
        }
        return e;
    }
};

class ConsultaMensagem : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The title's "C" row differs from the beneficiary's "B" here, so
        // that the limits shown tell which row they came from.
        gCnnBanco.executar(
            QStringLiteral("UPDATE TBLOCAL_IMPRESSAO SET Tamanho_Linha = 50, Maximo_Linhas = 3 WHERE Local_Impressao = 'C'"));
        const char *modelos[][3] = {
            {"TBMENS_FRENTE", "PRAZO", "Pague até o vencimento."},
            {"TBMENS_FRENTE", "AVISO", "Aviso ao pagador."},
            {"TBMENS_CEDENTE", "RECIBO", "Recibo do beneficiário"},
        };
        inserirModelosMensagem(modelos);
    }

    void TearDown() override { esperarRespostasUsadas(amb); }

    static QStringList entradasConsulta(const FrmMensagem_Selecao_CONSULTA &s) { return itensDaLista(s.CmbModelo); }

    static bool marcadoEmVermelho(const QLabel *l)
    {
        return l->font().bold() && l->palette().color(QPalette::WindowText) == QColor(255, 0, 0);
    }
    static bool emPreto(const QLabel *l)
    {
        return !l->font().bold() && l->palette().color(QPalette::WindowText) == QColor(0, 0, 0);
    }

    Ambiente amb;
    TelaConsultaFalsa tela;
};

TEST_F(ConsultaMensagem, CadaLocalMostraOTextoGuardadoNaSuaLarguraSemNadaParaMudar)
{
    const QString frente = QStringLiteral("Não receber após o vencimento.\r\n") + QString(90, u'x');
    tela.guardar("Frente", "ChkMsgfrente", frente);
    tela.guardar("Verso", "ChkMsgverso", QStringLiteral("   "));
    tela.guardar("Cedente", "chkMsgCedente", QStringLiteral("Recibo do beneficiário"));
    const TelaConsultaFalsa::Estado antes = tela.estado();

    struct Caso {
        const char *pedida;
        const char *legenda;
        const char *local; // the entry of CmbLocal selected
        int tamanho, maximo;
        QStringList modelos;
        int escolhido; // CmbModelo's current index
        QString mostrado;
        int linhas; // displayed lines
    };
    const QString recibo = QStringLiteral("Recibo do beneficiário");
    const Caso casos[] = {
        // The 90 characters wrap at the front's 80.
        {"F", "Seleção de Mensagem - Frente", "F - FRENTE", 80, 15, {u"AVISO"_s, u"PRAZO"_s}, -1, frente, 3},
        // Only blanks: nothing copied.
        {"V", "Seleção de Mensagem - Verso", "V - VERSO", 80, 22, {u"Não existe modelo cadastrado para VERSO"_s}, 0, {}, 1},
        {"B", "Seleção de Mensagem - Cedente", "B - BENEFICIÁRIO", 32, 1, {QStringLiteral("RECIBO")}, -1, recibo, 1},
        {"C", "Seleção de Mensagem - Cedente", "B - BENEFICIÁRIO", 32, 1, {QStringLiteral("RECIBO")}, -1, recibo, 1},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.pedida);
        FrmMensagem_Selecao_CONSULTA s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(c.pedida)));
        EXPECT_EQ(s.windowTitle(), QString::fromUtf8(c.legenda));
        EXPECT_EQ(s.CmbLocal->currentText(), QString::fromUtf8(c.local));
        EXPECT_FALSE(s.CmbLocal->isEnabled());

        EXPECT_EQ(entradasConsulta(s), c.modelos) << "sem \"<Nenhum>\"";
        EXPECT_EQ(s.CmbModelo->currentIndex(), c.escolhido);
        EXPECT_FALSE(s.CmbModelo->isEnabled());
        EXPECT_TRUE(s.CmbModelo->toolTip().isEmpty());
        EXPECT_FALSE(s.lblAux->isVisibleTo(&s));
        EXPECT_FALSE(s.LblInstrucaoCedente->isVisibleTo(&s));

        EXPECT_TRUE(s.controles.Lbl1->isVisibleTo(&s));
        EXPECT_TRUE(s.controles.Lbl2->isVisibleTo(&s));
        EXPECT_EQ(s.controles.LbltamanhoLinha->text(), QString::number(c.tamanho));
        EXPECT_EQ(s.controles.LblQtdeLinhas->text(), QString::number(c.maximo));
        EXPECT_EQ(s.txtMsg->larguraCaracteres(), c.tamanho);
        EXPECT_EQ(s.txtMsg->maxLength(), c.tamanho * c.maximo);

        EXPECT_EQ(s.txtMsg->texto(), c.mostrado);
        EXPECT_EQ(BprContaLinhasTexto(s.txtMsg), c.linhas);
        EXPECT_TRUE(s.txtMsg->isEnabled());
        EXPECT_TRUE(s.txtMsg->isReadOnly());
        EXPECT_TRUE(emPreto(s.Lbldesc));
        EXPECT_FALSE(s.CmdConf->isVisibleTo(&s));
        EXPECT_TRUE(s.CmdCancel->isVisibleTo(&s));
        EXPECT_EQ(s.CmdCancel->text(), QStringLiteral("Voltar"));
    }
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(tela.estado(), antes);
}

// A place without models still shows the title's stored text.
TEST_F(ConsultaMensagem, LocalSemModelosMostraOTextoGuardado)
{
    tela.guardar("Verso", "ChkMsgverso", QStringLiteral("Texto do verso"));
    FrmMensagem_Selecao_CONSULTA s(&tela);
    ASSERT_TRUE(s.preparar(QStringLiteral("V")));
    EXPECT_EQ(entradasConsulta(s), QStringList{QStringLiteral("Não existe modelo cadastrado para VERSO")});
    EXPECT_FALSE(s.CmbModelo->isEnabled());
    EXPECT_EQ(s.txtMsg->texto(), QStringLiteral("Texto do verso"));
    EXPECT_TRUE(s.txtMsg->isReadOnly());
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

TEST_F(ConsultaMensagem, TextoComLinhasAMaisFicaInteiroComADescricaoEmVermelho)
{
    QStringList quinze;
    for (int i = 1; i <= 15; ++i)
        quinze << QStringLiteral("linha %1").arg(i);
    struct Caso {
        const char *pedida;
        const char *caixa;
        QString texto;
        bool marcado;
    };
    const Caso casos[] = {
        {"F", "Frente", quinze.join(QStringLiteral("\r\n")), false},
        {"F", "Frente", quinze.join(QStringLiteral("\r\n")) + QStringLiteral("\r\nlinha 16"), true},
        {"B", "Cedente", QString(32, u'b'), false},
        {"B", "Cedente", QString(33, u'b'), true}, // wraps to a second line
        {"C", "Cedente", QStringLiteral("linha 1\r\nlinha 2"), true},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(testing::Message() << c.pedida << " " << c.texto.size());
        tela.caixa(c.caixa)->setPlainText(c.texto);
        const TelaConsultaFalsa::Estado antes = tela.estado();
        FrmMensagem_Selecao_CONSULTA s(&tela);
        ASSERT_TRUE(s.preparar(QString::fromLatin1(c.pedida)));
        EXPECT_EQ(s.txtMsg->texto(), c.texto) << "o texto guardado fica inteiro";
        EXPECT_EQ(marcadoEmVermelho(s.Lbldesc), c.marcado);
        EXPECT_EQ(emPreto(s.Lbldesc), !c.marcado);
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << "nenhuma caixa de mensagem";
        EXPECT_EQ(tela.estado(), antes);
    }
}

TEST_F(ConsultaMensagem, NadaDoQueOUsuarioFazVoltaParaATela)
{
    tela.guardar("Frente", "ChkMsgfrente", QStringLiteral("Não receber após o vencimento."));
    tela.guardar("Cedente", "chkMsgCedente", QStringLiteral("linha 1\r\nlinha 2")); // beyond the limit
    const TelaConsultaFalsa::Estado antes = tela.estado();

    for (const char *pedida : {"F", "C"}) {
        SCOPED_TRACE(pedida);
        const QString letra = QString::fromLatin1(pedida);
        {
            FrmMensagem_Selecao_CONSULTA s(&tela);
            ASSERT_TRUE(s.preparar(letra));
            const QString mostrado = s.txtMsg->texto();
            ASSERT_TRUE(ativar(s));

            // A click on the sheet puts the focus into the editor, which
            // takes no typing, deleting, pasting or cutting.
            QTest::mouseClick(s.controles.PicFundo, Qt::LeftButton, {}, QPoint(2, 2));
            EXPECT_EQ(QApplication::focusWidget(), s.txtMsg);
            QApplication::clipboard()->setText(QStringLiteral("colado"));
            QTest::keyClicks(s.txtMsg, QStringLiteral("abc"));
            for (Qt::Key k : {Qt::Key_Return, Qt::Key_Backspace, Qt::Key_Delete, Qt::Key_7})
                QTest::keyClick(s.txtMsg, k);
            QTest::keyClick(s.txtMsg, Qt::Key_V, Qt::ControlModifier);
            QTest::keyClick(s.txtMsg, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(s.txtMsg, Qt::Key_X, Qt::ControlModifier);
            EXPECT_EQ(s.txtMsg->texto(), mostrado);

            // The model list takes no choice; Escape does not close.
            const int escolhido = s.CmbModelo->currentIndex();
            QTest::mouseClick(s.CmbModelo, Qt::LeftButton);
            QTest::keyClick(s.CmbModelo, Qt::Key_Down);
            EXPECT_EQ(s.CmbModelo->currentIndex(), escolhido);
            EXPECT_EQ(s.txtMsg->texto(), mostrado);
            QTest::keyClick(&s, Qt::Key_Escape);
            EXPECT_FALSE(s.fechada());

            // "Voltar" closes at once, with the text in the editor.
            QTest::mouseClick(s.CmdCancel, Qt::LeftButton);
            EXPECT_TRUE(s.fechada());
        }
        {
            // The close box.
            FrmMensagem_Selecao_CONSULTA s(&tela);
            ASSERT_TRUE(s.preparar(letra));
            s.show();
            s.close();
            EXPECT_TRUE(s.fechada());
        }
        {
            // The hidden confirm, run all the same, writes nothing either.
            FrmMensagem_Selecao_CONSULTA s(&tela);
            ASSERT_TRUE(s.preparar(letra));
            if (s.regra().excede())
                amb.roteiro().responder(Resposta::Ok);
            s.CmdConf_Click();
        }
        EXPECT_EQ(tela.estado(), antes);
    }
    // Only the hidden confirm on the over-long beneficiary text told anything.
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é 1")});
}

TEST_F(ConsultaMensagem, LocalSemTamanhoDeLinhaNaoAbre)
{
    // Only the models' "B" row is gone; the title's "C" row is no stand-in.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOCAL_IMPRESSAO WHERE Local_Impressao = 'B'"));
    tela.guardar("Cedente", "chkMsgCedente", QStringLiteral("Recibo do beneficiário"));
    const TelaConsultaFalsa::Estado antes = tela.estado();
    for (const char *pedida : {"B", "C"}) {
        SCOPED_TRACE(pedida);
        FrmMensagem_Selecao_CONSULTA s(&tela);
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_FALSE(s.preparar(QString::fromLatin1(pedida)));
        EXPECT_EQ(amb.roteiro().textos(),
                  QStringList{QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão B.")});
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
        EXPECT_FALSE(s.txtMsg->isEnabled());
        EXPECT_FALSE(s.controles.Lbl1->isVisibleTo(&s));
        EXPECT_TRUE(s.controles.LbltamanhoLinha->text().isEmpty());
        amb.roteiro().limpar();
    }
    EXPECT_EQ(tela.estado(), antes);

    // The other places still open.
    FrmMensagem_Selecao_CONSULTA f(&tela);
    EXPECT_TRUE(f.preparar(QStringLiteral("F")));
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

TEST_F(ConsultaMensagem, AbrePeloNomeSobreATelaDeConsulta)
{
    RegistroTelas registro;
    messages::registrarTelas(registro);
    auto *consulta = new TelaConsultaFalsa;
    consulta->guardar("Cedente", "chkMsgCedente", QStringLiteral("Recibo do beneficiário"));
    registro.registrarTela(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"), [consulta](QWidget *) { return consulta; });
    ASSERT_EQ(registro.obter(QStringLiteral("FrmTitulos_CONSULTA_EXCLUI")), consulta);
    auto *s = registro.obterNova<messages::SeletorMensagens>(QStringLiteral("FrmMensagem_Selecao_CONSULTA"));
    ASSERT_NE(qobject_cast<FrmMensagem_Selecao_CONSULTA *>(s), nullptr);
    EXPECT_EQ(s->alvo(), consulta);
    ASSERT_TRUE(s->preparar(QStringLiteral("C")));
    EXPECT_EQ(s->txtMsg->texto(), QStringLiteral("Recibo do beneficiário"));
    EXPECT_TRUE(s->txtMsg->isReadOnly());
}

} // namespace
} // namespace fx::teste
