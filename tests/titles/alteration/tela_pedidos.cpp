// The request screens driven as a user drives them: what reaches the
// database and the boxes, the list's refresh and selection, the commands of
// the list's pop-up, and the remittance that carries what they stored.

#include "tests/titles/alteration/tela_apoio.h"

#include "core/dados/conexao.h"
#include "maskfield/maskfield.h"
#include "platform/roteiro.h"
#include "remittance/desfazer_dados.h"
#include "remittance/remessa.h"
#include "remittance/telas_dados.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "tests/support/janelas.h"
#include "titles/alteration/frmalteracaotitulos.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"
#include "titles/alteration/pedidos.h"
#include "titles/alteration/telas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <functional>
#include <memory>

namespace fx::teste::alteracao {
namespace {

using namespace fx::titles::alteracao;
using plataforma::Resposta;

// Drives the request screens the way a user does and checks what lands in the database, in the
// message boxes and in the list. Screens are opened through the fixture's registry, either the
// inclusion screen or a stored request ticked in the list and opened by one of the list's
// commands. The tests then type with focus and keystrokes, click save, and read back what
// resulted. The results are the messages recorded by the fixture's script (textos), the rows on
// the shared connection gCnnBanco, and which screens stay loaded. The looped tests reset the
// screens, tables and script on each pass so that each case sees only its own rows and messages.
// The last tests pass a saved request through the remittance generator and its undo, then reopen
// it on the edit screen.
class TelaPedido : public TelaPedidoBase {
protected:
    // Gets the inclusion screen from the registry by its name and shows it, so that focus and
    // mouse clicks reach its widgets; callers use the pointer directly.
    FrmAlteracaoTitulos *abrirInclusao()
    {
        auto *t = registro->obter<FrmAlteracaoTitulos>(FrmAlteracaoTitulos::NomeInclusao);
        t->show();
        return t;
    }
    // Focus is set before typing so the keys travel the same path a user's typing does, through
    // any key filter and the field's own length limit. The refusal and truncation tests depend on
    // this, which setText would bypass.
    static void digitar(QWidget *campo, const QString &texto)
    {
        campo->setFocus();
        QTest::keyClicks(campo, texto);
    }
    // The stored request, ticked in the list and opened by "Alterar".
    FrmAlteracaoTitulos *abrirEdicao(qint64 cod)
    {
        // The refresh comes first so that the list picks up rows inserted straight into the tables
        // since it was last loaded. The pointer can be null when the command declines to open the
        // screen, so the screen is shown only if it exists, and callers assert on it.
        registro->atualizar(FrmAlteracaoTitulos_relaciona::Nome);
        marcar(cod);
        registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
        auto *e = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeEdicao));
        if (e)
            e->show();
        return e;
    }
    // A data change of the nosso número 00123456-78 with only the drawer's CNPJ.
    FrmAlteracaoTitulos *preencherSoCnpj()
    {
        // The ten digits are typed without a dash; the first test shows them stored as nosso
        // número 00123456 with check digits 78.
        FrmAlteracaoTitulos *t = abrirInclusao();
        digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
        t->OptDadostitulo->click();
        t->sacador->cnpj->click();
        // setClipText puts the inscription in without keystrokes, so only the CNPJ option and this
        // value are filled.
        t->sacador->inscricao->setClipText(CnpjSacador);
        return t;
    }
    // The drawer's inscription used across the tests; with the CNPJ option it is stored as field
    // 91, beside kind J in field 90.
    static inline const QString CnpjSacador = QStringLiteral("11222333000181");
};

// Runs the whole save path: one success message and a request row with the fixture's cedente,
// situation A and remittance number 0. Exactly the two drawer fields are stored, because empty
// boxes write nothing.
TEST_F(TelaPedido, OnlyTheDrawersCnpjSavesOneRequestAndTheListShowsItSelected)
{
    FrmAlteracaoTitulos *t = preencherSoCnpj();
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);

    EXPECT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
    // The script reports no request left inside a transaction once the save has finished.
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    const auto p = lerPedido(gCnnBanco, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->cedente, Cedente);
    EXPECT_EQ(p->nossoNumero, QStringLiteral("00123456"));
    EXPECT_EQ(p->nc, QStringLiteral("78"));
    EXPECT_EQ(p->situacao, QStringLiteral("A"));
    EXPECT_EQ(p->dataSituacao, QStringLiteral("15/03/2024"));
    EXPECT_EQ(p->numRemessa, 0);
    EXPECT_EQ(camposGravados(1), (QStringList{"90=J", "91=" + CnpjSacador}));
    // The screen closed; the list, closed before, opened with the request selected.
    EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
    // The inclusion screen has gone. In its place the list exists holding one row, which is
    // selected, has status text "Alterado" and shows the number as eight digits, a dash and the
    // two check digits.
    ASSERT_TRUE(lista());
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 1);
    EXPECT_EQ(lista()->lvwRelaciona->linhaSelecionada(), 0);
    EXPECT_EQ(lista()->lvwRelaciona->texto(0), QStringLiteral("Alterado"));
    EXPECT_EQ(lista()->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::NossoNumero), QStringLiteral("00123456-78"));
}

// The drawer's kind asks the bank to change it: without its inscription
// (or an inscription without its kind) the save is refused on both screens,
// naming the inscription, and nothing is written; once the number is typed
// both are stored.
TEST_F(TelaPedido, TheDrawersKindAndInscriptionAreSavedTogetherOrRefused)
{
    // The first message is the refusal when a kind is chosen without a number; the second is the
    // refusal when a number is given without a kind.
    const QString kindSemNumero = QStringLiteral("Informe a inscrição do sacador");
    const QString numeroSemKind = QStringLiteral("Escolha CPF ou CNPJ para a inscrição do sacador");
    const struct {
        const char *caso;
        bool edicao;
        bool cpf; // the option clicked; neither when `inscricao` is typed alone
        bool soInscricao;
        // A reference into one of the two strings above; both outlive the array, which lives only
        // within this test.
        const QString &recusa;
        QString inscricao; // typed after the refusal
        QStringList campos;
    } casos[] = {
        {"inclusão, CPF", false, true, false, kindSemNumero, QStringLiteral("52998224725"), {"90=F", "91=52998224725"}},
        {"inclusão, CNPJ", false, false, false, kindSemNumero, CnpjSacador, {"90=J", "91=" + CnpjSacador}},
        {"edição, CPF", true, true, false, kindSemNumero, QStringLiteral("52998224725"), {"8=NF 1", "90=F", "91=52998224725"}},
        {"edição, CNPJ", true, false, false, kindSemNumero, CnpjSacador, {"8=NF 1", "90=J", "91=" + CnpjSacador}},
        {"inclusão, inscrição sem CPF nem CNPJ", false, false, true, numeroSemKind, QString(), {"90=J", "91=" + CnpjSacador}},
    };
    // Installs the two check libraries named here through the fixture, so that the typed CPF and
    // CNPJ go through those checks during the save.
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts with no screens loaded, empty request tables and a cleared script, so
        // the counts, messages and focus it checks come from that case alone.
        registro->destruirTodas();
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS"));
        amb.roteiro().limpar();
        FrmAlteracaoTitulos *t = nullptr;
        if (c.edicao) {
            // Edit cases store request 5 with field 8 and open it from the list; after the
            // refusal, that field and the request's update stamp must be unchanged.
            inserirPedido(5, QStringLiteral("A"), QStringLiteral("00123456"));
            inserirCampos(5, {{8, QStringLiteral("NF 1")}});
            t = abrirEdicao(5);
        } else {
            t = abrirInclusao();
            digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
            t->OptDadostitulo->click();
        }
        ASSERT_TRUE(t);
        // The screen is made the active window, so the focus assertion below reflects where the
        // refusal put the caret.
        ASSERT_TRUE(ativar(*t));
        if (c.soInscricao)
            t->sacador->inscricao->setClipText(CnpjSacador);
        else
            (c.cpf ? t->sacador->cpf : t->sacador->cnpj)->click();
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
        // Exactly one refusal appears, under the application's title, and the focus moves to the
        // inscription field so the clerk can complete it.
        EXPECT_EQ(textos(), QStringList{c.recusa});
        EXPECT_EQ(amb.roteiro().ultima().titulo, plataforma::TituloAplicacao);
        EXPECT_EQ(QApplication::focusWidget(), t->sacador->inscricao);
        // A refusal writes nothing: the edit keeps only field 8 and its old stamp, and the
        // inclusion leaves both tables empty.
        if (c.edicao) {
            EXPECT_EQ(camposGravados(5), QStringList{"8=NF 1"});
            EXPECT_EQ(lerPedido(gCnnBanco, 5)->ultAtualizacao, QStringLiteral("01/03/2024 09:00:00"));
        } else {
            EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
            EXPECT_EQ(contar(QStringLiteral("TBCAMPOS_ALTERADOS")), 0);
        }
        // The screen stays loaded after the refusal, which is why the same pointer t can be used
        // for the second save.
        ASSERT_TRUE(registro->carregada(c.edicao ? FrmAlteracaoTitulos::NomeEdicao : FrmAlteracaoTitulos::NomeInclusao));

        // Completed, the request is saved with both.
        amb.roteiro().limpar();
        // This supplies the missing half: the CNPJ option for the inscription-only case, or the
        // case's number for a kind already chosen.
        if (c.soInscricao)
            t->sacador->cnpj->click();
        else
            t->sacador->inscricao->setClipText(c.inscricao);
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{c.edicao ? "Alteração concluída com sucesso" : "Alteração incluída com sucesso"});
        // After the tables are emptied, the test expects the new inclusion to receive code 1,
        // while the edit keeps code 5.
        const qint64 cod = c.edicao ? 5 : 1;
        // camposGravados lists the fields in ascending code, so the edit cases show field 8 first,
        // followed by 90 and 91.
        EXPECT_EQ(camposGravados(cod), c.campos);
    }
}

// A date typed into the due-date field is the kind "Data", the list's only
// item: the kind shows it from the first digit, and the save stores it as
// field 6, beside a rebate or alone, on the inclusion and on the edit screen.
TEST_F(TelaPedido, ADateTypedIsTheKindDataAndIsStoredOnBothScreens)
{
    // An empty abatimento means no rebate is typed; campos holds the fields expected after the
    // save on either screen.
    struct Caso {
        const char *nome;
        QString abatimento;
        QStringList campos;
    };
    const Caso casos[] = {
        {"com abatimento", QStringLiteral("10,00"), {"4=10,00", "6=30/04/2024"}},
        {"sozinha", QString(), {"6=30/04/2024"}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // The kind box is empty until the first digit, "3", turns it to "Data"; the seven digits
        // that follow complete the eight-digit date. The lambda captures the current case by
        // reference, so it is rebuilt on each pass.
        const auto digitarData = [&c](FrmAlteracaoTitulos *tela) {
            ASSERT_TRUE(tela->mskVencimento->isEnabled());
            EXPECT_EQ(tela->CmbVCTO->currentText(), QString());
            digitar(tela->mskVencimento, QStringLiteral("3"));
            EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("Data"));
            QTest::keyClicks(tela->mskVencimento, QStringLiteral("0042024"));
            if (!c.abatimento.isEmpty())
                digitar(tela->TxtValorConceder, c.abatimento);
        };

        amb.roteiro().limpar();
        FrmAlteracaoTitulos *t = abrirInclusao();
        digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
        t->OptDadostitulo->click();
        digitarData(t);
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
        // The inclusion's code is read as the highest one stored, because rows from earlier passes
        // remain in the table.
        const qint64 incluido =
            gCnnBanco.valorUnico(QStringLiteral("SELECT max(cod_alteracao) FROM TBALTERACAO_TITULO")).toLongLong();
        EXPECT_EQ(camposGravados(incluido), c.campos);
        EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));

        // A request of a seu número, which the clerk empties.
        amb.roteiro().limpar();
        // The edited request takes a code 10 above the inclusion, so it cannot collide with the
        // row just saved.
        const qint64 editado = incluido + 10;
        inserirPedido(editado, QStringLiteral("A"), QStringLiteral("00123456"));
        inserirCampos(editado, {{8, QStringLiteral("NF 1")}});
        FrmAlteracaoTitulos *e = abrirEdicao(editado);
        ASSERT_TRUE(e);
        // Clearing the seu número drops field 8 from the save. The edited request's fields then
        // match what the inclusion stored.
        e->txtSeuNumero->clear();
        digitarData(e);
        QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{"Alteração concluída com sucesso"});
        EXPECT_EQ(camposGravados(editado), c.campos);
        EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeEdicao));
    }
}

// The kind a typed date brought goes with the date, emptied; a kind chosen
// stays, and without a date it is refused.
TEST_F(TelaPedido, TheKindADateBroughtGoesWithItAndAKindChosenNeedsADate)
{
    FrmAlteracaoTitulos *t = abrirInclusao();
    digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
    t->OptDadostitulo->click();
    // The caret is placed after the tenth character, the length of the masked date shown as
    // dd/mm/yyyy, and ten backspaces then remove it key by key.
    const auto esvaziarData = [t] {
        t->mskVencimento->setFocus();
        t->mskVencimento->setSelStart(10);
        for (int i = 0; i < 10; ++i)
            QTest::keyClick(t->mskVencimento, Qt::Key_Backspace);
        ASSERT_EQ(t->mskVencimento->ClipText(), QString());
    };
    // Here the kind came from typing, so emptying the date empties the kind as well. The save then
    // finds no field at all.
    digitar(t->mskVencimento, QStringLiteral("30042024"));
    ASSERT_EQ(t->CmbVCTO->currentText(), QStringLiteral("Data"));
    esvaziarData();
    EXPECT_EQ(t->CmbVCTO->currentText(), QString());
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Informe pelo menos um campo para efetuar a alteração"});

    amb.roteiro().limpar();
    // setCurrentIndex does not emit activated, which Qt emits only for a user's pick, so the
    // signal is emitted by hand. A kind chosen this way stays after the date is emptied, and the
    // save asks for the date instead.
    t->CmbVCTO->setCurrentIndex(0);
    emit t->CmbVCTO->activated(0);
    digitar(t->mskVencimento, QStringLiteral("30042024"));
    esvaziarData();
    EXPECT_EQ(t->CmbVCTO->currentText(), QStringLiteral("Data"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Informe a data de vencimento"});
    // After this refusal nothing is stored and the inclusion screen is still loaded.
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    EXPECT_TRUE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
}

// What the remittance could not carry is refused by the save, whatever way
// it reached the box: stored before, or put in without the box being left.
TEST_F(TelaPedido, AnAmountTheRemittanceCannotCarryIsRefusedBySave)
{
    // These are amounts with three decimals (twice), a negative amount, and one with a
    // twelve-digit grouped integer part.
    const QStringList recusados{"1234,567", "0,001", "-5,00", "100.000.000.000,00"};
    for (qsizetype i = 0; i < recusados.size(); ++i) {
        SCOPED_TRACE(recusados[i].toStdString());
        amb.roteiro().limpar();
        // Each pass uses its own code, 10 + i, so rows left by earlier passes do not clash.
        const qint64 cod = 10 + i;
        inserirPedido(cod, QStringLiteral("A"), QStringLiteral("00123456"));
        // Stored directly as field 4, the amount loads unchanged into the rebate box. The save
        // must refuse it without touching the field or the stamp.
        inserirCampos(cod, {{4, recusados[i]}});
        FrmAlteracaoTitulos *e = abrirEdicao(cod);
        ASSERT_TRUE(e);
        EXPECT_EQ(e->TxtValorConceder->text(), recusados[i]);
        QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{"Valor a conceder inválido"});
        EXPECT_EQ(camposGravados(cod), QStringList{"4=" + recusados[i]});
        EXPECT_EQ(lerPedido(gCnnBanco, cod)->ultAtualizacao, QStringLiteral("01/03/2024 09:00:00"));
        e->close();

        amb.roteiro().limpar();
        FrmAlteracaoTitulos *t = preencherSoCnpj();
        // insert() places the text without keystrokes and without the box ever losing focus, so
        // any formatting done on leaving the box never runs. The count of i + 1 matches the edit
        // rows inserted so far, which shows the inclusion wrote nothing.
        t->txtValorCancelar->insert(recusados[i]);
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{"Valor a cancelar inválido"});
        EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), i + 1);
        t->close();
    }
}

// The edit screen types shorter payer names and addresses than the inclusion
// stores; a stored one is shown, saved and sent whole.
TEST_F(TelaPedido, TheEditKeepsALongerStoredPayerNameAndAddressWhole)
{
    const QString nome = QStringLiteral("PAGADOR COM UM NOME DE TRINTA E CIN");          // 35
    const QString endereco = QStringLiteral("RUA DAS FLORES DO CAMPO VERDE 1234 SALA9"); // 40
    ASSERT_EQ(nome.size(), 35);
    ASSERT_EQ(endereco.size(), 40);
    FrmAlteracaoTitulos *t = abrirInclusao();
    digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
    t->OptDadostitulo->click();
    digitar(t->pagador->nome, nome + QStringLiteral("XYZ"));
    digitar(t->pagador->endereco, endereco + QStringLiteral("XYZ"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    ASSERT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
    ASSERT_EQ(camposGravados(1), (QStringList{"18=" + nome, "19=" + endereco}));
    amb.roteiro().limpar();

    // The edit loads the longer stored values whole, even though its own boxes take fewer
    // characters.
    FrmAlteracaoTitulos *e = abrirEdicao(1);
    ASSERT_TRUE(e);
    EXPECT_EQ(e->pagador->nome->text(), nome);
    EXPECT_EQ(e->pagador->endereco->text(), endereco);
    // Nothing more is typed past its length; what is stored stays.
    digitar(e->pagador->nome, QStringLiteral("W"));
    // A box already past its limit refuses further typing, so the stored name is sent unchanged on
    // save.
    EXPECT_EQ(e->pagador->nome->text(), nome);
    QTest::mouseClick(e->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Alteração concluída com sucesso"});
    EXPECT_EQ(camposGravados(1), (QStringList{"18=" + nome, "19=" + endereco}));

    // Typed anew, the edit screen's own limits hold.
    e = abrirEdicao(1);
    ASSERT_TRUE(e);
    e->pagador->nome->clear();
    e->pagador->endereco->clear();
    digitar(e->pagador->nome, nome);
    digitar(e->pagador->endereco, endereco);
    // Once the boxes are emptied and retyped, the edit screen's limits apply: 30 characters for
    // the name and 35 for the address.
    EXPECT_EQ(e->pagador->nome->text(), nome.left(30));
    EXPECT_EQ(e->pagador->endereco->text(), endereco.left(35));
}

TEST_F(TelaPedido, AWriteOffAsksThenStoresBWithAnEmptyRebate)
{
    FrmAlteracaoTitulos *t = abrirInclusao();
    digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
    digitar(t->txtSeuNumero, QStringLiteral("nf 1"));
    // Choosing the write-off clears the seu número already typed and disables the title-data
    // frame.
    t->OptBaixa->click();
    EXPECT_TRUE(t->txtSeuNumero->text().isEmpty());
    EXPECT_FALSE(t->fraTitulos->isEnabled());

    // The script answers No to the first save, which writes nothing, and Yes to the second. The
    // question therefore appears twice before the success message.
    amb.roteiro().responder(Resposta::Nao);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    amb.roteiro().responder(Resposta::Sim);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{"Deseja baixar o título informado ?", "Deseja baixar o título informado ?",
                                     "Baixa incluída com sucesso"}));
    EXPECT_EQ(lerPedido(gCnnBanco, 1)->situacao, QStringLiteral("B"));
    // A write-off stores situation B with a single field, 4, left empty.
    EXPECT_EQ(camposGravados(1), QStringList{"4="});
}

// The nosso número typed as the lists show it, its dash let through by the
// key filter (a letter is not), is taken once its check digits are the
// number's; a wrong pair, or a text of another form, is refused saying which
// forms the field takes, the focus kept in it and nothing stored.
TEST_F(TelaPedido, TheNossoNumeroIsTakenAsTheListsShowItAndARefusalNamesTheForms)
{
    // Installs a substitute for the check-digit library, configured as shown; under it, 00000002
    // with check digits 64 is accepted further down.
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "64"}}));
    const QString forma = QStringLiteral("Informe o nosso número com os seus 2 dígitos de controle, como as listas o mostram"
                                         " (00000002-64) ou sem o hífen (0000000264).");
    const QString digitos = QStringLiteral("Nosso número inválido: os 2 dígitos de controle não conferem com os 8 dígitos do"
                                           " número. Confira o número e os dígitos de controle como as listas os mostram"
                                           " (00000002-64).");
    FrmAlteracaoTitulos *t = abrirInclusao();
    ASSERT_TRUE(ativar(*t));
    t->OptBaixa->click();
    // digitado is what is typed and fica is what the box holds afterwards. Each pair is equal,
    // showing the filter lets digits and dashes through. The first two reverse the check digits,
    // so their form is valid but the digits do not match. The rest differ in length or in where
    // the dash falls.
    const struct {
        const char *digitado;
        const char *fica;
        const QString &recusa;
    } recusados[] = {
        {"00000002-46", "00000002-46", digitos}, {"0000000246", "0000000246", digitos},   {"00000002-6", "00000002-6", forma},
        {"00000002-645", "00000002-645", forma}, {"0000-0002-64", "0000-0002-64", forma}, {"123456789-64", "123456789-64", forma},
        {"12345678901", "12345678901", forma},
    };
    for (const auto &c : recusados) {
        SCOPED_TRACE(c.digitado);
        amb.roteiro().limpar();
        // The box is emptied before each pass, so earlier text cannot combine with the new
        // keystrokes.
        t->TxtNosso_numero->setText(QString());
        digitar(t->TxtNosso_numero, QString::fromLatin1(c.digitado));
        EXPECT_EQ(t->TxtNosso_numero->Text(), QString::fromLatin1(c.fica));
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{c.recusa});
        EXPECT_EQ(QApplication::focusWidget(), t->TxtNosso_numero);
        EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    }

    amb.roteiro().limpar();
    t->TxtNosso_numero->setText(QString());
    // The filter drops the letter and the space, which leaves the list form. That form is
    // accepted, confirmed as a write-off and stored split into eight digits and check digits 64.
    digitar(t->TxtNosso_numero, QStringLiteral("0a0 000002-64"));
    EXPECT_EQ(t->TxtNosso_numero->Text(), QStringLiteral("00000002-64"));
    amb.roteiro().responder(Resposta::Sim);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{"Deseja baixar o título informado ?", "Baixa incluída com sucesso"}));
    const auto p = lerPedido(gCnnBanco, 1);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->nossoNumero, QStringLiteral("00000002"));
    EXPECT_EQ(p->nc, QStringLiteral("64"));
    EXPECT_EQ(p->situacao, QStringLiteral("B"));
}

TEST_F(TelaPedido, RefusalsOfTheSaveKeepTheScreen)
{
    FrmAlteracaoTitulos *t = abrirInclusao();
    // An empty save asks for the nosso número first.
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    // Wrong check digits with no option chosen still draw the option message rather than the
    // digits message: the option is checked before the digits.
    digitar(t->TxtNosso_numero, QStringLiteral("0012345699"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    t->TxtNosso_numero->setText(QStringLiteral("0012345678"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    t->OptDadostitulo->click();
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    digitar(t->txtSeuNumero, QStringLiteral("000"));
    // A seu número made only of zeros is refused once a field is present.
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    // Wrong check digits are refused before the fields are looked at.
    t->TxtNosso_numero->setText(QStringLiteral("0012345699"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    // The messages are listed in the order of the saves above; on failure the join prints them all
    // on one line.
    EXPECT_EQ(textos(),
              (QStringList{"Informe o Nosso Número", "Informe a opção de alteração 'Dados do Título' ou 'Baixa do Título'",
                           "Informe a opção de alteração 'Dados do Título' ou 'Baixa do Título'",
                           "Informe pelo menos um campo para efetuar a alteração", "Seu número não pode ser somente zeros",
                           MensagemDigitosNossoNumero}))
        << textos().join(u'|').toStdString();
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    EXPECT_TRUE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
}

TEST_F(TelaPedido, EveryFieldTypedIsStoredInTheFixedOrder)
{
    FrmAlteracaoTitulos *t = abrirInclusao();
    digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
    t->OptDadostitulo->click();
    digitar(t->txtSeuNumero, QStringLiteral("nf 10"));
    // The kind is chosen explicitly here, and activated is emitted as a user's pick would emit it,
    // before the date is typed.
    t->CmbVCTO->setCurrentIndex(0);
    emit t->CmbVCTO->activated(0);
    digitar(t->mskVencimento, QStringLiteral("30042024"));
    digitar(t->txtIdentificacao, QStringLiteral("ped 7"));
    digitar(t->pagador->nome, QStringLiteral("jose"));
    digitar(t->TxtValorConceder, QStringLiteral("1234,5"));
    digitar(t->txtValorCancelar, QStringLiteral("10"));
    t->OptAlterarDias->click();
    digitar(t->txtNumDias, QStringLiteral("30"));
    t->sacador->cpf->click();
    digitar(t->sacador->inscricao, QStringLiteral("52998224725"));
    digitar(t->sacador->nome, QStringLiteral("SACADOR"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
    // The amounts as typed: their formatting runs when the focus leaves them.
    EXPECT_EQ(camposGravados(1), (QStringList{"4=1234,5", "5=10", "6=30/04/2024", "7=PED 7", "8=NF 10", "16=30", "18=JOSE",
                                              "90=F", "91=52998224725", "92=SACADOR"}))
        << camposGravados(1).join(u'|').toStdString() << textos().join(u'|').toStdString();
    // Stored in the fixed order.
    QStringList ordem;
    // Reading by rowid gives the insertion order, which is not the ascending code order checked
    // above.
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT cod_campo FROM TBCAMPOS_ALTERADOS ORDER BY rowid")); !rs.fim();
         rs.proximo())
        ordem << rs.texto(QStringLiteral("cod_campo"));
    EXPECT_EQ(ordem, (QStringList{"8", "6", "7", "18", "4", "5", "16", "90", "91", "92"}));
}

TEST_F(TelaPedido, AFailingFieldLeavesNoRequestAndNoSuccess)
{
    // The temporary trigger makes SQLite silently skip every insert into the fields table.
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_campo BEFORE INSERT ON TBCAMPOS_ALTERADOS"
                                      " BEGIN SELECT RAISE(IGNORE); END"));
    FrmAlteracaoTitulos *t = preencherSoCnpj();
    // The script answers Ok to the error box. The failure names field 90, the first drawer field,
    // and leaves no request row behind, while the screen stays open.
    amb.roteiro().responder(Resposta::Ok);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{"Erro ao incluir campo 90"});
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    EXPECT_TRUE(registro->carregada(FrmAlteracaoTitulos::NomeInclusao));
}

TEST_F(TelaPedido, TheEditScreenRefusesAChangedStampAndASentRequestOpensReadOnly)
{
    // Request 1 carries the drawer and day-count fields. Request 2 has situation B, remittance 4
    // and a later stamp.
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"));
    inserirCampos(1, {{90, QStringLiteral("F")}, {91, QStringLiteral("52998224725")}, {16, QStringLiteral("30")}});
    inserirPedido(2, QStringLiteral("B"), QStringLiteral("00123457"), Cedente, 4, QStringLiteral("02/03/2024 09:00:00"));
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 2);

    // With nothing ticked, the edit command refuses and opens no screen.
    registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    EXPECT_EQ(textos(), QStringList{"Marque um registro na lista para efetuar a alteração"});
    amb.roteiro().limpar();

    marcar(1);
    registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeEdicao));
    ASSERT_TRUE(t);
    // Loading sets the options from the stored fields: data change, CPF and altered days, with
    // their values placed in the boxes.
    EXPECT_TRUE(t->OptDadostitulo->isChecked());
    EXPECT_TRUE(t->sacador->cpf->isChecked());
    EXPECT_EQ(t->sacador->inscricao->ClipText(), QStringLiteral("52998224725"));
    EXPECT_TRUE(t->OptAlterarDias->isChecked());
    EXPECT_EQ(t->txtNumDias->text(), QStringLiteral("30"));
    EXPECT_FALSE(t->ChvPulaLostFocus);
    {
        // A second connection on the same database file changes request 1's stamp after the screen
        // has loaded. It is closed again before the save.
        Conexao outra(QStringLiteral("outra"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET ult_atualizacao = '15/03/2024 09:59:00'"
                                      " WHERE cod_alteracao = 1"));
        outra.fechar();
    }
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    // The save refuses under the "Aviso" title and leaves the stored fields as they were.
    EXPECT_EQ(textos(), QStringList{"Registro alterado ou excluído por outro usuário. Alteração não permitida."});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(camposGravados(1), (QStringList{"16=30", "90=F", "91=52998224725"}));
    amb.roteiro().limpar();

    // Request 2 carries a remittance number, so it opens for reading only: write-off checked,
    // options disabled, save hidden.
    marcar(2);
    registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeEdicao));
    ASSERT_TRUE(t);
    EXPECT_TRUE(t->OptBaixa->isChecked());
    EXPECT_FALSE(t->OptDadostitulo->isEnabled());
    EXPECT_FALSE(t->cmdSalvar->isVisible());
}

TEST_F(TelaPedido, ADrawerKindStoredInLowerCaseLoadsAsItsCapital)
{
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"));
    inserirPedido(2, QStringLiteral("A"), QStringLiteral("00123457"));
    // The drawer kinds are stored in lower case; the loop checks that j loads as the CNPJ option
    // and f as CPF.
    inserirCampos(1, {{90, QStringLiteral("j")}});
    inserirCampos(2, {{90, QStringLiteral("f")}});
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    for (const qint64 cod : {1, 2}) {
        marcar(cod);
        registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
        auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeEdicao));
        ASSERT_TRUE(t);
        EXPECT_EQ(t->sacador->cnpj->isChecked(), cod == 1) << cod;
        EXPECT_EQ(t->sacador->cpf->isChecked(), cod == 2) << cod;
        t->close();
    }
}

TEST_F(TelaPedido, ConsultationAndDeletionFromTheList)
{
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"));
    inserirCampos(1, {{8, QStringLiteral("NF 1")}, {16, QStringLiteral("30")}});
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    marcar(1);
    // The consultation screen shows the stored values with its title. The seu número and the days
    // option are disabled and the save button is hidden.
    registro->executarComando(QStringLiteral("MnuCons_alt_tit"));
    auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeConsulta));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("CONSULTA ALTERAÇÃO DE TÍTULO REGISTRADO"));
    EXPECT_EQ(t->txtSeuNumero->text(), QStringLiteral("NF 1"));
    EXPECT_FALSE(t->txtSeuNumero->isEnabled());
    EXPECT_FALSE(t->OptAlterarDias->isEnabled());
    EXPECT_EQ(t->txtNumDias->text(), QStringLiteral("30"));
    EXPECT_TRUE(t->txtNumDias->isEnabled());
    EXPECT_TRUE(t->cmdSalvar->isHidden());

    marcar(1);
    // Deletion reuses the consultation screen with the button reading "Excluir". After a Yes it
    // removes the request and its fields, and the list then reports that none are found.
    registro->executarComando(QStringLiteral("MnuExclui_alt_TIT"));
    t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeConsulta));
    ASSERT_TRUE(t);
    t->show();
    EXPECT_EQ(t->cmdSalvar->text(), QStringLiteral("Excluir"));
    amb.roteiro().responder(Resposta::Sim);
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{"Deseja excluir a alteração do Título ?", "Alteração foi excluída com sucesso"}));
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBCAMPOS_ALTERADOS")), 0);
    EXPECT_EQ(lista()->LblRegs->text(), QStringLiteral("Nenhuma Alteração de Título foi encontrada"));
}

// The edit or deletion screen loaded the request; another workstation then
// wrote within the same second. The screen's save refuses with its message
// and stays open, or, the request being gone, takes its missing-row path.
TEST_F(TelaPedido, WhatAnotherWorkstationDidSinceTheLoadIsNeverOverwritten)
{
    // Writes field 8 through alterarPedido, as another workstation would, using the request it was
    // given.
    const auto editar = [](const PedidoGravado &p) {
        ASSERT_EQ(alterarPedido(gCnnBanco, p, QStringLiteral("A"), {{8, QStringLiteral("DE B")}}), ResultadoEscrita::Gravado);
    };
    // Deletes the request and inserts a new one with a different nosso número. The assertion
    // requires the new one to reuse the same code, so the key matches but the request is another.
    const auto recriar = [](const PedidoGravado &p) {
        ASSERT_EQ(excluirPedido(gCnnBanco, p), ResultadoEscrita::Gravado);
        ASSERT_EQ(incluirPedido(gCnnBanco, {p.cedente, QStringLiteral("00123499"), QStringLiteral("11"), QStringLiteral("A")},
                                {{8, QStringLiteral("NOVO")}}),
                  p.cod);
    };
    const struct {
        const char *caso;
        bool exclusao;
        std::function<void(const PedidoGravado &)> outraEstacao;
        QString aviso;
        bool fecha;
        QStringList campos; // of the key, afterwards
    } casos[] = {
        {"deletion after an edit",
         true,
         editar,
         QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida"),
         false,
         {"8=DE B"}},
        {"deletion after the key went to a new request",
         true,
         recriar,
         QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida"),
         false,
         {"8=NOVO"}},
        {"deletion of a request already deleted",
         true,
         [](const PedidoGravado &) { gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO")); },
         QStringLiteral("Erro ao excluir Alteracao."),
         true,
         {}},
        {"edit after an edit",
         false,
         editar,
         QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida."),
         false,
         {"8=DE B"}},
        {"edit after the key went to a new request",
         false,
         recriar,
         QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida."),
         false,
         {"8=NOVO"}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        // Each case starts from empty tables, no screens and a cleared script.
        registro->destruirTodas();
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBCAMPOS_ALTERADOS"));
        amb.roteiro().limpar();
        const qint64 cod = incluirPedido(gCnnBanco,
                                         {Cedente, QStringLiteral("00123456"), QStringLiteral("78"), QStringLiteral("A")},
                                         {{8, QStringLiteral("NF 1")}});
        registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
        marcar(cod);
        registro->executarComando(c.exclusao ? QStringLiteral("MnuExclui_alt_TIT") : QStringLiteral("MnuAlt_alt_TIT"));
        QPointer<FrmAlteracaoTitulos> t = qobject_cast<FrmAlteracaoTitulos *>(
            registro->tela(c.exclusao ? FrmAlteracaoTitulos::NomeConsulta : FrmAlteracaoTitulos::NomeEdicao));
        ASSERT_TRUE(t);
        t->show();

        // The other workstation acts after the screen has loaded. daOutra keeps what it left, so
        // the check below can prove the save changed nothing.
        c.outraEstacao(*lerPedido(gCnnBanco, cod));
        const std::optional<PedidoGravado> daOutra = lerPedido(gCnnBanco, cod);
        // Only the deletion asks a question before writing, so only that path needs a Yes answer.
        if (c.exclusao)
            amb.roteiro().responder(Resposta::Sim);
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);

        EXPECT_EQ(amb.roteiro().textos().last(), c.aviso);
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(lerPedido(gCnnBanco, cod), daOutra);
        EXPECT_EQ(camposGravados(cod), c.campos);
        // The QPointer goes null if the screen is destroyed, so either null or hidden counts as
        // closed. Only the already-deleted case closes, and the list then has no rows.
        EXPECT_EQ(!t || !t->isVisible(), c.fecha);
        if (c.fecha) {
            EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 0);
        }
    }
}

TEST_F(TelaPedido, ASentRequestIsNotDeleted)
{
    // The request carries remittance 2, which marks it as already sent to the bank.
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"), Cedente, 2);
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    marcar(1);
    registro->executarComando(QStringLiteral("MnuExclui_alt_TIT"));
    auto *t = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeConsulta));
    ASSERT_TRUE(t);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("EXCLUI ALTERAÇÃO DE TÍTULO REGISTRADO"));
    amb.roteiro().responder(Resposta::Sim);
    // The save handler is called directly; it asks first, and after the Yes it refuses for a
    // request already sent, leaving the row in place.
    t->cmdSalvar_Click();
    EXPECT_EQ(textos(),
              (QStringList{"Deseja excluir a alteração do Título ?", "Alteração já enviada ao banco: somente consulta."}));
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO")), 1);
}

TEST_F(TelaPedido, ASentTitlesRowGoesToTheTitleConsultationByName)
{
    QVariantList recebidos;
    // The main window's title-consultation procedure is replaced by one that records its arguments
    // and returns nothing.
    registro->registrarProcedimento(FrmPrincipal::ProcConsultaTituloOriginal, [&](const QVariantList &a) {
        recebidos = a;
        return QVariant();
    });
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    // The list never shows such rows: one put there as the remittance's log row.
    FrmAlteracaoTitulos_relaciona *l = lista();
    // The row has status G and holds code 9 in its last column; marcar ticks it by that code.
    l->lvwRelaciona->adicionar(QStringList{"G", "15/03/2024", "00001234-05", "", "", "", "", "", "", "", "", "", "", "9"});
    marcar(9);
    registro->executarComando(QStringLiteral("MnuCons_alt_tit"));
    // The consultation command passes the eight digits without the check digits, together with the
    // cedente shown in the list's box.
    EXPECT_EQ(recebidos, (QVariantList{QStringLiteral("00001234"), l->CmbCedente->currentText()}));
    recebidos.clear();
    registro->executarComando(QStringLiteral("MnuConsulta_Titulo_alterado"));
    EXPECT_EQ(recebidos.value(0).toString(), QStringLiteral("00001234"));
    // Neither command shows any message.
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(TelaPedido, DeletingASentTitlesRowDeletesTheTitleAfterItsQuestion)
{
    inserirTitulo(7, QStringLiteral("00001234"));
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    FrmAlteracaoTitulos_relaciona *l = lista();
    l->lvwRelaciona->adicionar(QStringList{"G", "15/03/2024", "00001234-05", "", "", "", "", "", "", "", "", "", "", "9"});
    marcar(9);
    // The first deletion is answered No and the title stays. The second is answered Yes, after the
    // row is ticked again, and deletes it.
    amb.roteiro().responder(Resposta::Nao);
    registro->executarComando(QStringLiteral("MnuExclui_alt_TIT"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
    marcar(9);
    amb.roteiro().responder(Resposta::Sim);
    registro->executarComando(QStringLiteral("MnuExclui_alt_TIT"));
    EXPECT_EQ(textos(), (QStringList{"Confirma exclusão do Título com a situação gerado ?",
                                     "Confirma exclusão do Título com a situação gerado ?", "Título excluído com sucesso."}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    // The list was searched again: the row put there is gone.
    EXPECT_EQ(l->lvwRelaciona->quantidade(), 0);
}

TEST_F(TelaPedido, ARequestGoneBeforeItsLoadClosesTheFreshScreen)
{
    inserirPedido(1, QStringLiteral("A"), QStringLiteral("00123456"));
    registro->obter(FrmAlteracaoTitulos_relaciona::Nome);
    marcar(1);
    // The request vanishes after being ticked; both commands then leave their screen unloaded, and
    // so does the main window's procedure.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
    registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeEdicao));
    registro->executarComando(QStringLiteral("MnuCons_alt_tit"));
    EXPECT_FALSE(registro->carregada(FrmAlteracaoTitulos::NomeConsulta));
    // Through the main window's procedure, by the screen's name.
    EXPECT_FALSE(registro->chamar(FrmPrincipal::ProcAlteracaoTitulo, {FrmAlteracaoTitulos::NomeEdicao}).toBool());
}

TEST_F(TelaPedido, ARequestSavedOnTheScreenIsCarriedByTheNextRemittanceAndItsUndo)
{
    inserirTitulo(1, QStringLiteral("00123456"));
    FrmAlteracaoTitulos *t = preencherSoCnpj();
    digitar(t->sacador->nome, QStringLiteral("SACADOR LTDA"));
    digitar(t->txtSeuNumero, QStringLiteral("nf 10"));
    digitar(t->pagador->cidade, QStringLiteral("campinas"));
    QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);
    ASSERT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});

    remittance::OpcoesRemessa o;
    o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
    // The directory is created before generating, so the remittance file can be written at
    // o.caminho.
    QDir().mkpath(amb.raiz() + QStringLiteral("/remessas"));
    o.codCedente = Cedente;
    // The request ticked as the remittance screen lists it.
    o.itens = {{remittance::TipoCandidato::Alteracao, 1,
                gCnnBanco
                    .valorUnico(QStringLiteral("SELECT nosso_numero || '-' || nc_nosso_numero FROM TBALTERACAO_TITULO"
                                               " WHERE cod_alteracao = 1"))
                    .toString()}};
    const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(r.ok) << r.falha.toStdString();
    QFile f(o.caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The detail records: the drawer's (occurrence 24) first, then one per
    // changed field in ascending code, each naming the nosso número.
    QStringList ocorrencias;
    // Detail records are the lines starting with '1'. Each must be 400 characters and contain the
    // ten digits, and the occurrence is taken from offset 108, two characters long.
    for (const QByteArray &linha : f.readAll().split('\n')) {
        if (!linha.startsWith('1'))
            continue;
        EXPECT_EQ(linha.trimmed().size(), 400);
        EXPECT_TRUE(linha.contains("0012345678")) << linha.constData();
        ocorrencias << QString::fromLatin1(linha.mid(108, 2));
    }
    // Three records come out: the drawer's first, then one per changed field. The drawer's
    // inscription and kind share the single record with occurrence 24.
    EXPECT_EQ(ocorrencias, (QStringList{"24", "08", "20"}));

    const auto p = lerPedido(gCnnBanco, 1);
    // Generation stamps the request with remittance number 1 and its date, and the refreshed list
    // shows both columns.
    EXPECT_EQ(p->numRemessa, 1);
    EXPECT_EQ(p->dataRemessa, QStringLiteral("15/03/2024"));
    registro->atualizar(FrmAlteracaoTitulos_relaciona::Nome);
    EXPECT_EQ(lista()->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::NumRemessa), QStringLiteral("1"));
    EXPECT_EQ(lista()->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::DataRemessa), QStringLiteral("15/03/2024"));

    // The undo's key combines the cedente, the remittance date and number 1. It must undo one
    // request and return its number to 0, and the failure message prints the items found.
    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
    const remittance::ResultadoDesfazer d = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                        remittance::itensDaRemessa(gCnnBanco, chave));
    EXPECT_EQ(d.pedidosDesfeitos, 1) << remittance::itensDaRemessa(gCnnBanco, chave).size() << " " << r.numeroRemessa
                                     << r.dataRemessa.toStdString();
    EXPECT_EQ(lerPedido(gCnnBanco, 1)->numRemessa, 0);
    // Waiting again: the edit screen takes it.
    registro->atualizar(FrmAlteracaoTitulos_relaciona::Nome);
    EXPECT_TRUE(lista()->lvwRelaciona->subItem(0, FrmAlteracaoTitulos_relaciona::NumRemessa).isEmpty());
    marcar(1);
    registro->executarComando(QStringLiteral("MnuAlt_alt_TIT"));
    auto *edicao = qobject_cast<FrmAlteracaoTitulos *>(registro->tela(FrmAlteracaoTitulos::NomeEdicao));
    ASSERT_TRUE(edicao);
    // Once the request is waiting again, the edit screen offers save. Switching to a write-off
    // then stores situation B and drops every field.
    EXPECT_FALSE(edicao->cmdSalvar->isHidden());
    edicao->OptBaixa->click();
    QTest::mouseClick(edicao->cmdSalvar, Qt::LeftButton);
    EXPECT_EQ(textos().last(), QStringLiteral("Alteração concluída com sucesso"));
    EXPECT_EQ(lerPedido(gCnnBanco, 1)->situacao, QStringLiteral("B"));
    EXPECT_TRUE(camposGravados(1).isEmpty());
}

// The clerk clicks into the due date, anywhere but its first character,
// types it, clicks into the rebate and types it, and clicks "Salvar": the
// date typed is the date stored, beside the rebate.
TEST_F(TelaPedido, ADueDateTypedAfterAMouseClickIsStoredBesideTheRebate)
{
    const struct {
        const char *onde;
        // The caret position the click must produce, searched for pixel by pixel below.
        int posicao; // the caret position the click falls on
    } cliques[] = {
        {"no segundo caractere", 1},
        {"no meio", 5},
        {"na metade direita", 8},
    };
    for (const auto &c : cliques) {
        SCOPED_TRACE(c.onde);
        amb.roteiro().limpar();
        FrmAlteracaoTitulos *t = abrirInclusao();
        ASSERT_TRUE(ativar(*t));
        digitar(t->TxtNosso_numero, QStringLiteral("0012345678"));
        // The option is clicked with the mouse, 6 pixels from its left edge at mid-height, instead
        // of through click().
        QTest::mouseClick(t->OptDadostitulo, Qt::LeftButton, Qt::NoModifier, QPoint(6, t->OptDadostitulo->height() / 2));
        ASSERT_TRUE(t->OptDadostitulo->isChecked()) << textos().join(QStringLiteral("; ")).toStdString();
        MaskField *data = t->mskVencimento;
        ASSERT_TRUE(data->isEnabled());
        // Walks x from the left edge until cursorPositionAt returns the wanted caret position; the
        // assertion fails the case if no pixel gives it. The click then lands one pixel further
        // right.
        QPoint ponto(0, data->height() / 2);
        while (ponto.x() < data->width() && data->cursorPositionAt(ponto) != c.posicao)
            ponto.rx()++;
        ASSERT_LT(ponto.x(), data->width());
        QTest::mouseClick(data, Qt::LeftButton, Qt::NoModifier, ponto + QPoint(1, 0));
        ASSERT_TRUE(data->hasFocus());
        QTest::keyClicks(data, QStringLiteral("25012027"));
        // Whatever position the click left the caret at, the eight digits fill the mask from its
        // start, with the separators in place.
        EXPECT_EQ(data->Text(), QStringLiteral("25/01/2027"));
        QTest::mouseClick(t->TxtValorConceder, Qt::LeftButton);
        ASSERT_TRUE(t->TxtValorConceder->hasFocus());
        QTest::keyClicks(t->TxtValorConceder, QStringLiteral("10,00"));
        QTest::mouseClick(t->cmdSalvar, Qt::LeftButton);

        EXPECT_EQ(textos(), QStringList{"Alteração incluída com sucesso"});
        const qint64 cod = gCnnBanco.valorUnico(QStringLiteral("SELECT max(cod_alteracao) FROM TBALTERACAO_TITULO")).toLongLong();
        EXPECT_EQ(camposGravados(cod), (QStringList{"4=10,00", "6=25/01/2027"}));
        // The script counts no beeps during the typing or the save.
        EXPECT_EQ(amb.roteiro().bipes(), 0);
    }
}

} // namespace
} // namespace fx::teste::alteracao
