// The clean-up screen, the undo screen and the purge period dialog, driven
// as a user drives them.

#include "tests/titles/list/apoio.h"

#include "maskfield/maskfield.h"
#include "shell/modal.h"
#include "tests/support/janelas.h"
#include "titles/list/frmprazoexpurgo.h"
#include "titles/list/frmtitulos_limpeza.h"
#include "titles/list/frmtitulos_relaciona.h"
#include "titles/list/limpeza.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmPrazoExpurgo;
using fx::titles::lista::FrmTitulos_Limpeza;
using fx::titles::lista::FrmTitulos_Limpeza_desfazer;
using fx::titles::lista::FrmTitulos_relaciona;
using fx::titles::lista::ListaLimpezaBase;

// Warnings are accepted by the script; three titles due in April: title 1 plain, title 2 with no
// value and due type "1", title 3 valued 1500 with register number 4.
class TelasLimpeza : public AmbienteLista {
protected:
    void SetUp() override
    {
        AmbienteLista::SetUp();
        amb.roteiro().aceitarAvisos(true);
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("10/04/2024")});
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000002"),
                       .vencimento = QStringLiteral("11/04/2024"),
                       .valor = QVariant(),
                       .tipoVencimento = QStringLiteral("1")});
        inserirTitulo({.cod = 3,
                       .nosso = QStringLiteral("00000003"),
                       .vencimento = QStringLiteral("12/04/2024"),
                       .valor = 1500.0,
                       .numeroRegistro = 4});
    }
    // Reads column c of every row in the order the list shows them.
    static QStringList coluna(const ListaLimpezaBase &l, int c)
    {
        QStringList r;
        for (int i = 0; i < l.lvwRelaciona->quantidade(); ++i)
            r << l.lvwRelaciona->celula(i, c);
        return r;
    }
};

TEST_F(TelasLimpeza, ListaPorSituacaoComAsColunasDaLimpeza)
{
    // Getting the screen from the registry loads it, so it lists at once with its default
    // situation.
    auto *tela = registro->obter<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    ASSERT_TRUE(tela);
    // Opens on "Gerado": the sent title.
    EXPECT_EQ(tela->CmbSituacao->currentText(), QStringLiteral("Gerado"));
    // Only title 3 has a register number, so it alone appears under "Gerado", with remessa 4 and
    // its date.
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), QStringList{"00000003-37"});
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NumRemessa), QStringList{"4"});
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::DataRemessa), QStringList{"02/03/2024"});
    EXPECT_EQ(tela->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título para limpeza"));
    // The occurrence column is moved to the second visual position, whatever its logical index.
    EXPECT_EQ(tela->lvwRelaciona->header()->visualIndex(ListaLimpezaBase::Ocorrencia), 1);

    // Index 0 lists the two titles without a register number. Title 2, with due type "1", shows "À
    // avista", a blank value and the hidden due key 99999998; title 1 shows its date and the key
    // 20240410.
    tela->CmbSituacao->setCurrentIndex(0);
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), (QStringList{"00000002-37", "00000001-37"}));
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::Vencimento), (QStringList{"À avista", "10/04/2024"}));
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::Valor), (QStringList{" ", "100,00"}));
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NomePagador), (QStringList{"", ""})); // no payer in the register
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::OrdenaVencimento), (QStringList{"99999998", "20240410"}));
    EXPECT_EQ(tela->LblRegs->text(), QStringLiteral("Foram encontrados 2 Títulos"));
    // Sorted by the hidden keys: due on sight after every dated title.
    tela->lvwRelaciona_ColumnClick(ListaLimpezaBase::Vencimento);
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::Vencimento), (QStringList{"10/04/2024", "À avista"}));
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::OrdenaValor),
              (QStringList{"0000000000000000000000100", "0000000000000000000000000"}));
    tela->lvwRelaciona_ColumnClick(ListaLimpezaBase::Vencimento);
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::Vencimento), (QStringList{"À avista", "10/04/2024"}));

    // Dates typed with an error: the list stays empty, the message names the field.
    tela->MskDtVencIni->setText(QStringLiteral("31/02/2024"));
    tela->CmdPesquisa_Click();
    EXPECT_EQ(textos().last(), QStringLiteral("Data inicial inválida"));
    EXPECT_EQ(tela->lvwRelaciona->quantidade(), 0);
    tela->MskDtVencIni->setText(QStringLiteral("12/04/2024"));
    // A final date before the initial one is refused with its own message.
    tela->MskDtVencFim->setText(QStringLiteral("11/04/2024"));
    tela->CmdPesquisa_Click();
    EXPECT_EQ(textos().last(), QStringLiteral("Data final não pode ser inferior à data inicial"));
    // With only the final date 11/04 left, the search runs again and both titles come back.
    tela->MskDtVencIni->setText(QString());
    tela->CmdPesquisa_Click();
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), (QStringList{"00000002-37", "00000001-37"}));
}

TEST_F(TelasLimpeza, NomeDoPagadorPelaInscricaoSemZerosEPeloTipoEmQualquerCaixa)
{
    // The register holds the titles' payer (52998224725) with zeros ahead and
    // the same number as a company under another name; one title spells the
    // type in lower case.
    const QString insere = QStringLiteral(
        "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado,"
        " Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado)"
        " VALUES (?, ?, ?, 'RUA B, 1', 'SAO PAULO', '01310100', 'SP', '01/03/2024 09:00:00', 0)");
    // Two register rows with the same digits: one with leading zeros and type F, one without zeros
    // and type J under another name.
    gCnnBanco.executar(insere, {QStringLiteral("00052998224725"), QStringLiteral("F"), QStringLiteral("PAGADOR DO CADASTRO")});
    gCnnBanco.executar(insere, {QStringLiteral("52998224725"), QStringLiteral("J"), QStringLiteral("EMPRESA DO CADASTRO")});
    // Title 2 spells its payer type in lower case; title 3 points at payer 123, which is not in
    // the register.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Tipo_Sacado = 'f' WHERE Cod_Titulo = 2"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_Sacado = '123', Tipo_Sacado = 'F' WHERE Cod_Titulo = 3"));

    auto *tela = registro->obter<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    ASSERT_TRUE(tela);
    // Under "Gerado" only title 3 shows, and with no register row its name is empty.
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NomePagador), QStringList{""}); // 123: not in the register
    tela->CmbSituacao->setCurrentIndex(0);
    // Both typed titles take the F row's name, so the lookup ignores leading zeros and the letter
    // case of the type, and does not take the J row even though its digits match exactly.
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NomePagador), (QStringList{"PAGADOR DO CADASTRO", "PAGADOR DO CADASTRO"}));
}

TEST_F(TelasLimpeza, LimparOsMarcadosEDesfazerPelasTelasAtualizaAsListasAbertas)
{
    // Loading all three screens makes them open lists, which the clean-up and undo must search
    // again.
    auto *titulos = registro->obter<FrmTitulos_relaciona>(FrmTitulos_relaciona::Nome);
    auto *tela = registro->obter<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    auto *desfazer = registro->obter<FrmTitulos_Limpeza_desfazer>(FrmTitulos_Limpeza_desfazer::Nome);
    ASSERT_TRUE(titulos && tela && desfazer);
    // The general list shows the two titles without a register number.
    ASSERT_EQ(titulos->lvwRelaciona->quantidade(), 2);
    const auto antes = retrato();
    tela->CmbSituacao->setCurrentIndex(0);

    // Nothing ticked: the message, no batch.
    registro->executarComando(QStringLiteral("MnuLimparTitulos"));
    EXPECT_EQ(textos().last(), QStringLiteral("Marque ao menos um Título para efetuar a limpeza."));
    EXPECT_EQ(contar(QStringLiteral("TBLIMPEZA")), 0);

    // "Marcar Todos", then "Limpar".
    tela->chkMarcar->click();
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Desmarcar Todos"));
    EXPECT_EQ(tela->lvwRelaciona->quantidadeMarcada(), 2);
    // The scripted Sim answers the confirmation asked before the move.
    amb.roteiro().responder(Resposta::Sim);
    tela->CmdLimpar->click();
    EXPECT_EQ(textos().mid(textos().size() - 2), (QStringList{QStringLiteral("Confirma limpeza dos Títulos selecionados ?"),
                                                              QStringLiteral("Títulos excluídos com sucesso")}));
    // No dialog was asked while a transaction was open, so the success message came after the
    // commit.
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 1")), 2);
    // Every open list searched again.
    EXPECT_EQ(tela->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(tela->chkMarcar->text(), QStringLiteral("Marcar Todos"));
    EXPECT_EQ(titulos->lvwRelaciona->quantidade(), 0);
    // The undo screen now lists both cleaned-up titles, title 2 first.
    desfazer->CmbSituacao->setCurrentIndex(0);
    EXPECT_EQ(coluna(*desfazer, ListaLimpezaBase::NossoNumero), (QStringList{"00000002-37", "00000001-37"}));

    // The undo from the main window's pop-up item, one title at a time.
    desfazer->lvwRelaciona->definirMarcado(1, true);
    amb.roteiro().responder(Resposta::Sim);
    registro->executarComando(QStringLiteral("MnuPopup_Desfaz_limpeza_action"));
    EXPECT_EQ(textos().last(), QStringLiteral("Título restaurado com sucesso"));
    EXPECT_EQ(coluna(*desfazer, ListaLimpezaBase::NossoNumero), QStringList{"00000002-37"});
    EXPECT_EQ(titulos->lvwRelaciona->quantidade(), 1);
    // The remaining title is ticked and restored through the button, after which both lists again
    // show two titles.
    desfazer->chkMarcar->click();
    amb.roteiro().responder(Resposta::Sim);
    desfazer->CmdLimpar->click();
    EXPECT_EQ(textos().last(), QStringLiteral("Título restaurado com sucesso"));
    EXPECT_EQ(titulos->lvwRelaciona->quantidade(), 2);
    EXPECT_EQ(tela->lvwRelaciona->quantidade(), 2);

    // Apart from the batch row, which stays, every table is back to how it was before.
    auto depois = retrato();
    depois.remove(QStringLiteral("TBLIMPEZA"));
    auto esperado = antes;
    esperado.remove(QStringLiteral("TBLIMPEZA"));
    EXPECT_EQ(depois, esperado);
}

TEST_F(TelasLimpeza, LimparEDesfazerDizemNoStatusOTituloDeCadaGrupo)
{
    // 501 typed titles: the run moves them in a group of 500 and a group of
    // one, the list showing them from the greatest nosso número down.
    for (qint64 c = 4; c <= 502; ++c)
        inserirTitulo({.cod = c,
                       .nosso = QStringLiteral("%1").arg(c, 8, 10, QLatin1Char('0')),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .instrucoes = false});
    QStringList painel;
    ServicosLista servicos;
    // The status panel's text is collected through the list services.
    servicos.definirPainel1 = [&painel](const QString &texto) { painel << texto; };
    definirServicosLista(servicos);
    // The destructor puts back empty services when the test leaves, even when an ASSERT returns
    // early.
    struct Restaura {
        ~Restaura() { definirServicosLista({}); }
    } restaura;

    auto *tela = registro->obter<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    auto *desfazer = registro->obter<FrmTitulos_Limpeza_desfazer>(FrmTitulos_Limpeza_desfazer::Nome);
    ASSERT_TRUE(tela && desfazer);
    tela->CmbSituacao->setCurrentIndex(0);
    ASSERT_EQ(tela->lvwRelaciona->quantidade(), 501);
    tela->chkMarcar->click();
    painel.clear();
    amb.roteiro().responder(Resposta::Sim);
    tela->CmdLimpar->click();
    // The panel names the first title of each group: 00000502 opens the group of 500 and 00000001
    // is the group of one, then the closing text as shown.
    EXPECT_EQ(painel, (QStringList{QStringLiteral("Limpando Título de Nosso Número 00000502-37"),
                                   QStringLiteral("Limpando Título de Nosso Número 00000001-37"),
                                   QStringLiteral("Título excluídos com sucesso")}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 501);

    desfazer->CmbSituacao->setCurrentIndex(0);
    ASSERT_EQ(desfazer->lvwRelaciona->quantidade(), 501);
    desfazer->chkMarcar->click();
    painel.clear();
    amb.roteiro().responder(Resposta::Sim);
    desfazer->CmdLimpar->click();
    // The undo moves in the same groups and reports the same way.
    EXPECT_EQ(painel, (QStringList{QStringLiteral("Restaurando Título de Nosso Número 00000502-37"),
                                   QStringLiteral("Restaurando Título de Nosso Número 00000001-37"),
                                   QStringLiteral("Títulos restaurados com sucesso")}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 0);
    EXPECT_EQ(textos().last(), QStringLiteral("Títulos restaurados com sucesso"));
}

TEST_F(TelasLimpeza, DesfazerQueFalhaDeixaTudoLimpoESemSucesso)
{
    // Titles 1 and 2 are cleaned up directly, without the screen.
    fx::titles::limpeza::limparTitulos(gCnnBanco, {1, 2}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    auto *desfazer = registro->obter<FrmTitulos_Limpeza_desfazer>(FrmTitulos_Limpeza_desfazer::Nome);
    ASSERT_TRUE(desfazer);
    desfazer->CmbSituacao->setCurrentIndex(0);
    // A temporary trigger fails when title 1's instructions are put back.
    falharAoInserir(QStringLiteral("TBTITULO_INSTRUCAO"), 1);
    const auto antes = retrato();
    desfazer->chkMarcar->click();
    // Sim answers the confirmation and Ok closes the error box.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    desfazer->CmdLimpar->click();
    // The box ends with the database's sentence for a broken rule, while the trigger's own text
    // goes only to the log.
    EXPECT_TRUE(textos().last().endsWith(
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << textos().last().toStdString();
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": falha proposital"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    // Nothing moved, and the ticks stay, so the same undo can be tried again.
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(desfazer->lvwRelaciona->quantidadeMarcada(), 2);
}

// The title rows as code|nosso número|seu número, by code.
QStringList titulosVivos()
{
    // Each row becomes one text of code, nosso número and seu número joined by bars.
    QStringList r;
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo || '|' || Nosso_Numero || '|' || Seu_Numero"
                                                           " FROM TBTITULO ORDER BY Cod_Titulo"));
         !rs.fim(); rs.proximo())
        r << rs.valor(0).toString();
    return r;
}

// Another workstation deletes title 3, the newest, and at once saves a new
// title, to which the numbering gives the freed code 3 and the clock the
// deleted one's stamp.
void novoTituloSobOCodigo3()
{
    // The instructions and messages are deleted before the title row itself.
    for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
        gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo = 3").arg(QLatin1String(tabela)));
    // The new title takes code 3 with another nosso número and the seu número NOVO.
    inserirTitulo({.cod = 3,
                   .nosso = QStringLiteral("00000004"),
                   .vencimento = QStringLiteral("20/04/2024"),
                   .seu = QStringLiteral("NOVO")});
}

// The clean-up moves the titles as it listed them, sent ones too: a title
// deleted since, whose code went to a new title, or a title changed since,
// stays where it is and is named after the commit; the others move.
TEST_F(TelasLimpeza, LimparMoveSoOsTitulosComoListadosENomeiaOsOutros)
{
    auto *tela = registro->obter<FrmTitulos_Limpeza>(FrmTitulos_Limpeza::Nome);
    ASSERT_TRUE(tela);
    // The listed row is the old title 3, the only one under "Gerado".
    ASSERT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), QStringList{"00000003-37"}); // "Gerado"
    // Title 3 is replaced behind the screen, so the ticked row no longer matches what the database
    // holds.
    novoTituloSobOCodigo3();
    tela->lvwRelaciona->definirMarcado(0, true);
    amb.roteiro().responder(Resposta::Sim);
    // The old title is named after the commit; the new title 3 stays with its two instructions,
    // and since nothing moved no batch is written.
    tela->CmdLimpar->click();
    EXPECT_EQ(
        textos().mid(textos().size() - 2),
        (QStringList{QStringLiteral("Confirma limpeza dos Títulos selecionados ?"),
                     QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida\n\n00000003-37")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(titulosVivos(), (QStringList{"1|00000001|NF-1", "2|00000002|NF-1", "3|00000004|NOVO"}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo = 3")), 2);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 0);
    EXPECT_EQ(contar(QStringLiteral("TBLIMPEZA")), 0); // no batch for nothing
    EXPECT_EQ(tela->lvwRelaciona->quantidade(), 0);    // searched again: nothing sent now

    // The typed titles, the new one among them; title 2 changed meanwhile.
    tela->CmbSituacao->setCurrentIndex(0);
    ASSERT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), (QStringList{"00000004-37", "00000002-37", "00000001-37"}));
    // Title 2's timestamp changes, so it no longer matches its listed row.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ult_atualizacao = '14/03/2024 18:00:00' WHERE Cod_Titulo = 2"));
    tela->chkMarcar->click();
    amb.roteiro().responder(Resposta::Sim);
    // Titles 1 and 3 move under batch 1 with two instruction copies each; title 2 stays and is
    // named.
    tela->CmdLimpar->click();
    EXPECT_EQ(textos().last(),
              QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida\n\n00000002-37"));
    EXPECT_EQ(titulosVivos(), QStringList{"2|00000002|NF-1"});
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("COD_LIMPEZA = 1 AND Cod_Titulo IN (1, 3)")), 2);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"), QStringLiteral("Cod_Titulo IN (1, 3)")), 4);
    // Searched again, the list shows only title 2.
    EXPECT_EQ(coluna(*tela, ListaLimpezaBase::NossoNumero), QStringList{"00000002-37"});
}

// The undo brings back the cleaned-up titles as it listed them: one another
// workstation brought back meanwhile is named, the others come back.
TEST_F(TelasLimpeza, DesfazerTrazSoOsTitulosComoListadosENomeiaOsOutros)
{
    // Titles 1 and 2 are cleaned up and the undo screen lists both.
    fx::titles::limpeza::limparTitulos(gCnnBanco, {1, 2}, QStringLiteral("D"), QStringLiteral("O'BRIEN"));
    auto *desfazer = registro->obter<FrmTitulos_Limpeza_desfazer>(FrmTitulos_Limpeza_desfazer::Nome);
    ASSERT_TRUE(desfazer);
    desfazer->CmbSituacao->setCurrentIndex(0);
    ASSERT_EQ(coluna(*desfazer, ListaLimpezaBase::NossoNumero), (QStringList{"00000002-37", "00000001-37"}));
    // Title 1 is brought back behind the screen, so its listed row is out of date when the undo
    // runs.
    fx::titles::limpeza::restaurarTitulos(gCnnBanco, {1});
    desfazer->chkMarcar->click();
    amb.roteiro().responder(Resposta::Sim);
    // Title 1 is named with the undo's own wording; title 2 comes back, all three titles are
    // alive, the copy table is empty and the re-searched list too.
    desfazer->CmdLimpar->click();
    EXPECT_EQ(textos().last(),
              QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida\n\n00000001-37"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(titulosVivos(), (QStringList{"1|00000001|NF-1", "2|00000002|NF-1", "3|00000003|NF-1"}));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO")), 0);
    EXPECT_EQ(desfazer->lvwRelaciona->quantidade(), 0);
}

// --- the purge period dialog -------------------------------------------------------------

class PrazoExpurgo : public AmbienteLista {
protected:
    // Opens the dialog through the registry, as the menu does; `usuario`
    // plays the user while it is shown.
    void abrir(const std::function<void(FrmPrazoExpurgo &)> &usuario)
    {
        // The shown dialog is handed to this callback instead of a real modal loop; the value
        // returned stands in as the dialog's result.
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *d = qobject_cast<FrmPrazoExpurgo *>(janela);
            EXPECT_TRUE(d);
            if (!d)
                return 0;
            EXPECT_TRUE(ativar(*d));
            usuario(*d);
            // A dialog still visible when the user step ends counts as rejected; otherwise its own
            // result is used.
            const int r = d->isVisible() ? int(QDialog::Rejected) : d->result();
            // Closed for good, so that the next opening loads it afresh.
            d->close();
            return r;
        });
        // The dialog is opened by name through the registry, the way the menu opens it.
        registro->mostrarModal(FrmPrazoExpurgo::Nome);
        // Pending deleteLater deletions run now, so the closed dialog is gone before the next
        // opening.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(PrazoExpurgo, SemPrazoOCampoVemVazioEVazioNaoGrava)
{
    abrir([&](FrmPrazoExpurgo &d) {
        // With no period stored the field starts empty, and Save only warns; nothing is written.
        EXPECT_EQ(d.txtdias->text(), QString());
        amb.roteiro().responder(Resposta::Ok);
        QTest::mouseClick(d.cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe a quantidade de dias para ")});
    });
    EXPECT_EQ(contar(QStringLiteral("TBEXPURGO")), 0);
}

TEST_F(PrazoExpurgo, ZeroSoComConfirmacao)
{
    abrir([&](FrmPrazoExpurgo &d) {
        ASSERT_TRUE(focar(d.txtdias));
        // Typing "0a" keeps only the digit.
        QTest::keyClicks(d.txtdias, QStringLiteral("0a"));
        EXPECT_EQ(d.txtdias->text(), QStringLiteral("0")); // letters do not get in
        // Não refuses the zero-day warning, whose default button is Não; the dialog stays open and
        // nothing is written.
        amb.roteiro().responder(Resposta::Nao);
        QTest::mouseClick(d.cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Com o prazo de 0 dias, todos os Títulos limpos serão apagados "
                                                       "definitivamente na próxima inicialização do sistema. Confirma ?")});
        EXPECT_EQ(amb.roteiro().ultima().padrao, std::optional<Resposta>(Resposta::Nao));
        EXPECT_TRUE(d.isVisible());
    });
    EXPECT_EQ(contar(QStringLiteral("TBEXPURGO")), 0);

    // The script is cleared so the second opening starts with no messages.
    amb.roteiro().limpar();
    abrir([&](FrmPrazoExpurgo &d) {
        d.txtdias->setText(QStringLiteral("0"));
        // Sim confirms zero days and Ok closes the success message; the period read back is 0.
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        QTest::mouseClick(d.cmdSalvar, Qt::LeftButton);
        EXPECT_EQ(textos().last(), QStringLiteral("Prazo para expurgo definido com sucesso."));
    });
    EXPECT_EQ(fx::titles::limpeza::lerPrazoExpurgo(gCnnBanco), std::optional<qint64>(0));
}

TEST_F(PrazoExpurgo, ZerosAEsquerdaCaemEOValorVoltaNaProximaAbertura)
{
    // A stored 90 is what the field shows on opening.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO VALUES (90)"));
    abrir([&](FrmPrazoExpurgo &d) {
        EXPECT_EQ(d.txtdias->text(), QStringLiteral("90"));
        ASSERT_TRUE(focar(d.txtdias));
        d.txtdias->selectAll();
        // Replacing it with "0030" and pressing Return saves 30, the leading zeros dropped.
        QTest::keyClicks(d.txtdias, QStringLiteral("0030"));
        amb.roteiro().responder(Resposta::Ok);
        QTest::keyClick(d.txtdias, Qt::Key_Return);
    });
    EXPECT_EQ(despejo(QStringLiteral("TBEXPURGO")), QStringList{"30"});
    // Reopening shows 30, and Cancel leaves the stored value as it was.
    abrir([&](FrmPrazoExpurgo &d) {
        EXPECT_EQ(d.txtdias->text(), QStringLiteral("30"));
        QTest::mouseClick(d.CmdCancel, Qt::LeftButton);
    });
    EXPECT_EQ(despejo(QStringLiteral("TBEXPURGO")), QStringList{"30"});
}

} // namespace
} // namespace fx::teste::lista
