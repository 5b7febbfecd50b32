// The screen that makes titles from a remittance file, driven as the user
// drives it: the file chosen in the dialog, the preview, the choices and
// "Gravar Títulos", with what reaches the database.

#include "tests/titles/reuse/tela_apoio.h"

#include "core/procedimentos/globais.h"
#include "messages/seletores_reaproveita.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "messages/telas.h"
#include "titles/reuse/frmvisualizainclusaoarquivo.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTreeWidget>

namespace fx::teste::reaproveita {
namespace {

// Bare fixture; the screen, registry, environment and helpers all come from TelaReaproveita.
class ArquivoReaproveitado : public TelaReaproveita { };

TEST_F(ArquivoReaproveitado, OArquivoEscolhidoNoDialogoMostraBeneficiarioTotalEOpcoes)
{
    // Two titles, 9 and 10, generated before the screen opens so the dialog can return this path.
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}, {10, QStringLiteral("00000010")}});
    ASSERT_NE(abrir(), nullptr);
    // Before any file is read, the preview and the instruction button are disabled and neither
    // modality is chosen.
    EXPECT_FALSE(tela->CmdVisualizar->isEnabled());
    EXPECT_FALSE(tela->instrucoes->cmdInstrucoes->isEnabled());
    EXPECT_FALSE(tela->OptCobranca->isChecked() || tela->optDesconto->isChecked());

    escolherArquivo(arquivo);

    // Choosing the file goes through exactly one scripted file dialog.
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    const plataforma::DialogoArquivo &d = amb.roteiro().dialogosMostrados().first().dialogo;
    EXPECT_EQ(d.titulo, QStringLiteral("Informe o caminho do Arquivo Remessa para Importação"));
    // Both paths are compared in canonical form, so a different spelling of the same folder does
    // not fail the check.
    EXPECT_EQ(QDir(d.pastaInicial).canonicalPath(), QDir(amb.raiz() + QStringLiteral("/remessas")).canonicalPath());
    // No box appears for a good file; the streamed join prints any texts if one did.
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    // The path is shown with the platform's native separators.
    EXPECT_EQ(tela->txtremessa->text(), QDir::toNativeSeparators(arquivo));
    EXPECT_EQ(tela->txtCedente->text(), cedente);
    // The total line counts the two titles of the file.
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("Foram encontrados 2 Títulos no arquivo remessa informado."));
    // Reading a file turns on cobrança and printing by the bank as defaults.
    EXPECT_TRUE(tela->OptCobranca->isChecked());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_TRUE(tela->CmdVisualizar->isEnabled());
    EXPECT_TRUE(tela->CmdConfirma->isEnabled());
    EXPECT_TRUE(tela->instrucoes->cmdInstrucoes->isEnabled());
    // The bank's bloquetos of cobrança: two, none chosen yet.
    EXPECT_EQ(tela->CmbBloqueto->count(), 2);
    EXPECT_TRUE(tela->CmbBloqueto->isEnabled());
}

TEST_F(ArquivoReaproveitado, SemAPastaDeRemessasODialogoAbreNosDados)
{
    ASSERT_TRUE(QDir(amb.raiz() + QStringLiteral("/remessas")).removeRecursively());
    ASSERT_NE(abrir(), nullptr);
    // The scripted dialog gets no file, the same answer the cancel test uses.
    amb.roteiro().arquivo(std::nullopt);
    clicar(tela->CmdPesquisa);
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    // With the remittance folder gone, the dialog starts in the data folder instead.
    EXPECT_EQ(QDir(amb.roteiro().dialogosMostrados().first().dialogo.pastaInicial).canonicalPath(),
              QDir(amb.pastaDados()).canonicalPath());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(ArquivoReaproveitado, CancelarODialogoDeixaOsComandosDesabilitadosEOTotalVazio)
{
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    ASSERT_TRUE(tela->CmdConfirma->isEnabled());

    // After a good file has enabled the commands, the dialog is cancelled on a second search.
    amb.roteiro().arquivo(std::nullopt);
    clicar(tela->CmdPesquisa);

    // Cancelling clears the total and disables the commands again, rather than keeping the earlier
    // file.
    EXPECT_TRUE(tela->LblTotal->text().isEmpty());
    EXPECT_FALSE(tela->CmdConfirma->isEnabled());
    EXPECT_FALSE(tela->CmdVisualizar->isEnabled());
    EXPECT_FALSE(tela->instrucoes->cmdInstrucoes->isEnabled());
}

TEST_F(ArquivoReaproveitado, SairDoBotaoSemArquivoMarcaOCampoEVoltarFecha)
{
    ASSERT_NE(abrir(), nullptr);
    ASSERT_TRUE(focar(tela->CmdPesquisa));
    // Tab leaves the search button while no file is chosen.
    QTest::keyClick(tela->CmdPesquisa, Qt::Key_Tab);
    EXPECT_NE(QApplication::focusWidget(), tela->CmdPesquisa);
    // Leaving without a file sets a hint on the path field and raises no box, as the next line
    // checks.
    EXPECT_EQ(tela->txtremessa->toolTip(), QStringLiteral("Informe o arquivo remessa clicando no botão ao lado"));
    EXPECT_TRUE(textos().isEmpty());

    clicar(tela->CmdCancel);
    // Cancel closes the screen, so it is no longer loaded in the registry.
    EXPECT_FALSE(registro->carregada(FrmReaproveitaRemessa::Nome));
}

TEST_F(ArquivoReaproveitado, APreviaListaOsTitulosComContagemETotal)
{
    // Values 1234.56 and 10.0; the second title also gets its own inscription and name, while the
    // first shows the generator's default name.
    const QString arquivo = gerar({{9, QStringLiteral("00000009"), 1234.56, QStringLiteral("A1")},
                                   {10, QStringLiteral("00000010"), 10.0, QStringLiteral("A2"), QStringLiteral("52998224725"),
                                    QStringLiteral("JOSE SOUZA")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);

    QStringList linhas;
    QString total;
    // The preview is opened twice; linhas is cleared each time so a repeated row would show as a
    // duplicate.
    for (int vez = 0; vez < 2; ++vez) {
        linhas.clear();
        // The temporary handler takes the modal preview in place of a real exec and returns 0 as
        // its result.
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *v = qobject_cast<titles::reaproveita::FrmVisualizaInclusaoArquivo *>(janela);
            EXPECT_NE(v, nullptr);
            // Returns before dereferencing a null when the window is not the preview.
            if (!v)
                return 0;
            EXPECT_EQ(v->windowTitle(), QStringLiteral("Visualiza Títulos do Arquivo Remessa"));
            for (int i = 0; i < v->lvwTitulos->topLevelItemCount(); ++i) {
                const QTreeWidgetItem *it = v->lvwTitulos->topLevelItem(i);
                // The first four columns of each row, joined with | for one comparison per row.
                linhas << QStringList{it->text(0), it->text(1), it->text(2), it->text(3)}.join(u'|');
            }
            total = v->LblTotal->text();
            return 0;
        });
        clicar(tela->CmdVisualizar);
        // Opened twice, the same rows once each.
        SCOPED_TRACE(vez);
        // Each first column is the eight-digit number followed by the digits that
        // digitosNossoNumero gives for it.
        EXPECT_EQ(linhas, (QStringList{QStringLiteral("00000009") + digitosNossoNumero(QStringLiteral("00000009"))
                                           + QStringLiteral("|MARIA DA SILVA|10/04/2024|1.234,56"),
                                       QStringLiteral("00000010") + digitosNossoNumero(QStringLiteral("00000010"))
                                           + QStringLiteral("|JOSE SOUZA|10/04/2024|10,00")}));
        // The total is 1.234,56 plus 10,00, which gives 1.244,56.
        EXPECT_EQ(total, QStringLiteral("Foram listado(s) 2 Título(s) para importação no total de 1.244,56"));
    }
}

TEST(PreviaDoArquivo, SoOsTitulosComOVencimentoComoOArquivoTraz)
{
    // A title due "AVISTA" shows the text as it stands; its message record
    // is no row; a list without titles totals zero.
    const auto registro = [](const QString &ocorrencia, const QString &vencimento) {
        // A 400-character record of blanks, with fields written at fixed zero-based offsets: type
        // at 0, number at 62, occurrence at 108, due date at 120, thirteen value digits at 126 and
        // the name at 234.
        QString r(400, u' ');
        r.replace(0, 1, QStringLiteral("1"));
        r.replace(62, 10, QStringLiteral("0000000912"));
        r.replace(108, 2, ocorrencia);
        r.replace(120, 6, vencimento);
        r.replace(126, 13, QStringLiteral("0000000123456"));
        r.replace(234, 12, QStringLiteral("MARIA SOUZA "));
        return r;
    };
    titles::reaproveita::FrmVisualizaInclusaoArquivo v;
    // The "94" record is the one that yields no row; "AVISTA" is kept as text, while 150325 shows
    // as 15/03/2025.
    v.preencher({registro(QStringLiteral("01"), QStringLiteral("AVISTA")),
                 registro(QStringLiteral("94"), QStringLiteral("150325")),
                 registro(QStringLiteral("01"), QStringLiteral("150325"))});
    QStringList linhas;
    for (int i = 0; i < v.lvwTitulos->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *it = v.lvwTitulos->topLevelItem(i);
        linhas << QStringList{it->text(0), it->text(1), it->text(2), it->text(3), it->text(4), it->text(5)}.join(u'|');
    }
    // Six columns per row: 0000000123456 in the record shows as 1.234,56, the name loses its
    // trailing blank, and the last two columns are empty.
    EXPECT_EQ(linhas, (QStringList{QStringLiteral("0000000912|MARIA SOUZA|AVISTA|1.234,56||"),
                                   QStringLiteral("0000000912|MARIA SOUZA|15/03/2025|1.234,56||")}));
    // Two rows of 1.234,56 each give 2.469,12; the "94" record adds nothing.
    EXPECT_EQ(v.LblTotal->text(), QStringLiteral("Foram listado(s) 2 Título(s) para importação no total de 2.469,12"));

    // A second fill replaces the rows, and a list with no titles shows 0 and 0,00.
    v.preencher({registro(QStringLiteral("94"), QStringLiteral("150325"))});
    EXPECT_EQ(v.lvwTitulos->topLevelItemCount(), 0);
    EXPECT_EQ(v.LblTotal->text(), QStringLiteral("Foram listado(s) 0 Título(s) para importação no total de 0,00"));
}

TEST_F(ArquivoReaproveitado, VoltarDaPreviaAFechaEATelaSegue)
{
    // "Voltar" closes the preview, which deletes itself; the screen goes on
    // (opening it again, choosing a bloqueto) without touching it.
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    for (int vez = 0; vez < 2; ++vez) {
        SCOPED_TRACE(vez);
        // The QPointer turns null once the preview is deleted, which is how the test sees that it
        // went away.
        QPointer<QWidget> previa;
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *v = qobject_cast<titles::reaproveita::FrmVisualizaInclusaoArquivo *>(janela);
            EXPECT_NE(v, nullptr);
            if (!v)
                return 0;
            previa = v;
            QTest::mouseClick(v->CmdCancel, Qt::LeftButton);
            // Deferred deletes are flushed inside the handler, so the preview's self-deletion
            // happens before control returns.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            return 0;
        });
        clicar(tela->CmdVisualizar);
        // Flushed once more after the click returns, so that a deletion posted late is also
        // carried out.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(previa.isNull());
    }
    // The screen must still work after the preview has been destroyed twice.
    escolherComuns();
    EXPECT_TRUE(tela->isVisible());
}

TEST_F(ArquivoReaproveitado, UmArquivoRecusadoMostraSuaMensagemENadaGrava)
{
    const QString bom = gerar({{9, QStringLiteral("00000009")}});
    QFile f(bom);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray bytes = f.readAll();
    f.close();
    // The first nine bytes of the generated file's header are overwritten, so the file no longer
    // has the header a good file starts with.
    bytes.replace(0, 9, "01COBRANC");
    const QString ruim = amb.raiz() + QStringLiteral("/remessas/RUIM.txt");
    QFile g(ruim);
    ASSERT_TRUE(g.open(QIODevice::WriteOnly));
    g.write(bytes);
    g.close();
    const qint64 titulosAntes = gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong();

    ASSERT_NE(abrir(), nullptr);
    // Ok is queued for the error box that reading the file should raise.
    amb.roteiro().responder(plataforma::Resposta::Ok);
    escolherArquivo(ruim);

    ASSERT_EQ(textos(), QStringList{QStringLiteral("Arquivo inválido. Importação não permitida.")});
    // The rejection is shown with the critical icon.
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    EXPECT_FALSE(tela->CmdConfirma->isEnabled());
    EXPECT_FALSE(tela->CmdVisualizar->isEnabled());
    EXPECT_TRUE(tela->LblTotal->text().isEmpty());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), titulosAntes);
    // No database requests were made inside a transaction, since nothing reached writing.
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

TEST_F(ArquivoReaproveitado, UmArquivoVazioNaoDizNadaENaoAbreOsComandos)
{
    const QString bom = gerar({{9, QStringLiteral("00000009")}});
    const QString vazio = amb.raiz() + QStringLiteral("/remessas/VAZIO.txt");
    {
        QFile f(vazio);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    ASSERT_NE(abrir(), nullptr);
    // A good file is read first, so the empty one has enabled commands to reset.
    escolherArquivo(bom);
    ASSERT_TRUE(tela->CmdConfirma->isEnabled());

    // The empty file raises no box but clears the total, the commands and the loaded records.
    escolherArquivo(vazio);

    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_TRUE(tela->LblTotal->text().isEmpty());
    EXPECT_FALSE(tela->CmdConfirma->isEnabled());
    EXPECT_FALSE(tela->CmdVisualizar->isEnabled());
    EXPECT_FALSE(tela->instrucoes->cmdInstrucoes->isEnabled());
    EXPECT_TRUE(tela->RegistrosRemessa.isEmpty());
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// --- "Gravar Títulos" ----------------------------------------------------------------------

class GravarTitulos : public TelaReaproveita { };

TEST_F(GravarTitulos, OArquivoDaRemessaViraDoisTitulosNovos)
{
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}, {10, QStringLiteral("00000010")}});
    // With the last number at 41, the two new titles should take 42 and 43.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041' WHERE Cod_cedente = ?"),
                       {cedente});
    // A deleted title with code 15: the expected new codes, 16 and 17, continue past it, whereas
    // the instruction test, without this row, gets 11 and 12.
    inserirLinha(QStringLiteral("TBTITULO_EXCLUIDO"),
                 {{QStringLiteral("Cod_Titulo"), 15},
                  {QStringLiteral("Cod_cedente"), cedente},
                  {QStringLiteral("Nosso_Numero"), QStringLiteral("00000001")},
                  {QStringLiteral("NC_Nosso_Numero"), QStringLiteral("00")},
                  {QStringLiteral("Cod_Carteira"), 1},
                  {QStringLiteral("Num_Documento"), 1},
                  {QStringLiteral("Tipo_cobranca"), QStringLiteral("C")},
                  {QStringLiteral("resp_impressao"), QStringLiteral("B")},
                  {QStringLiteral("tipo_vencimento"), QStringLiteral("D")},
                  {QStringLiteral("Data_Emissao"), QStringLiteral("01/03/2024")},
                  {QStringLiteral("Data_Vencimento"), QStringLiteral("10/03/2024")},
                  {QStringLiteral("Valor_Titulo"), 1.0},
                  {QStringLiteral("Ind_Aceite"), QStringLiteral("N")},
                  {QStringLiteral("Ult_atualizacao"), QStringLiteral("01/03/2024 09:00:00")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();

    // Sim to the confirmation, then Ok to the success box.
    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok);
    clicar(tela->CmdConfirma);

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma a importação do arquivo remessa informado ?"),
                                     QStringLiteral("Foram importados 2 Títulos com sucesso.")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    const QList<QVariantMap> novos = linhasSql(
        QStringLiteral("SELECT Cod_Titulo, Nosso_Numero, Forma_Cobranca, Ind_Impressao, Cod_Bloqueto, Cod_Carteira,"
                       " Num_Documento, Data_Emissao, Data_Vencimento, Valor_Titulo FROM TBTITULO WHERE Cod_Titulo > 10"
                       " ORDER BY Cod_Titulo"));
    ASSERT_EQ(novos.size(), 2);
    // Codes 16 and 17 continue after the deleted title's 15.
    EXPECT_EQ(novos.at(0).value(QStringLiteral("Cod_Titulo")).toLongLong(), 16);
    EXPECT_EQ(novos.at(1).value(QStringLiteral("Cod_Titulo")).toLongLong(), 17);
    EXPECT_EQ(novos.at(0).value(QStringLiteral("Nosso_Numero")).toString(), QStringLiteral("00000042"));
    EXPECT_EQ(novos.at(1).value(QStringLiteral("Nosso_Numero")).toString(), QStringLiteral("00000043"));
    for (const QVariantMap &t : novos) {
        // Every title gets the same screen choices and the same dates, and the record's 100,00
        // value because the value field was left empty.
        EXPECT_EQ(t.value(QStringLiteral("Forma_Cobranca")).toString(), QStringLiteral("U"));
        EXPECT_EQ(t.value(QStringLiteral("Ind_Impressao")).toString(), QStringLiteral("N"));
        EXPECT_EQ(t.value(QStringLiteral("Cod_Bloqueto")).toLongLong(), 1);
        EXPECT_EQ(t.value(QStringLiteral("Cod_Carteira")).toLongLong(), 1);
        EXPECT_EQ(t.value(QStringLiteral("Num_Documento")).toLongLong(), 1);
        EXPECT_EQ(t.value(QStringLiteral("Data_Emissao")).toString(), QStringLiteral("15/03/2024"));
        EXPECT_EQ(t.value(QStringLiteral("Data_Vencimento")).toString(), QStringLiteral("10/04/2024"));
        EXPECT_DOUBLE_EQ(t.value(QStringLiteral("Valor_Titulo")).toDouble(), 100.0);
    }
    // The beneficiary's counter now holds the last number used, 43.
    EXPECT_EQ(
        gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"), {cedente})
            .toString(),
        QStringLiteral("00000043"));
    // The screen closed after the success.
    EXPECT_FALSE(registro->carregada(FrmReaproveitaRemessa::Nome));
}

// The value field is left empty, so the record's own value must be stored, while two ticked
// positions rewrite the Seu Número.
TEST_F(GravarTitulos, ValorVazioGuardaOValorDoRegistroEPosicoesTrocamOSeuNumero)
{
    const QString arquivo = gerar({{9, QStringLiteral("00000009"), 12.34, QStringLiteral("1234")}});
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().split('\n').at(1).mid(126, 13), QByteArray("0000000001234"));
    }
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();
    // Clicking a position's box moves the focus to that position's text field, ready for typing.
    clicar(tela->chkNN[1]);
    ASSERT_EQ(QApplication::focusWidget(), tela->TxtNN[1]);
    teclar(tela->TxtNN[1], QStringLiteral("X"));
    clicar(tela->chkNN[10]);
    ASSERT_EQ(QApplication::focusWidget(), tela->TxtNN[10]);
    teclar(tela->TxtNN[10], QStringLiteral("Y"));

    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok);
    clicar(tela->CmdConfirma);

    EXPECT_EQ(textos().value(1), QStringLiteral("Foi importado 1 Título com sucesso."));
    const QList<QVariantMap> novos = linhasSql(
        QStringLiteral("SELECT Seu_Numero, Valor_Titulo FROM TBTITULO WHERE Cod_Titulo > 9"));
    ASSERT_EQ(novos.size(), 1);
    // "1234" padded with blanks to ten places, with position 1 replaced by X and position 10 by Y.
    EXPECT_EQ(novos.at(0).value(QStringLiteral("Seu_Numero")).toString(), QStringLiteral("X234     Y"));
    // The empty value field keeps the record's 12.34.
    EXPECT_DOUBLE_EQ(novos.at(0).value(QStringLiteral("Valor_Titulo")).toDouble(), 12.34);
}

TEST_F(GravarTitulos, InstrucoesEMensagensEscolhidasNosSeletoresVaoParaCadaTitulo)
{
    // The pickers of the messages folder stand in under the names the screen
    // opens, the entry screen's pickers aimed at this screen.
    registro->registrarTela(
        QStringLiteral("FrmInstrucao_REAPROVEITA"),
        [](QWidget *pai) -> QWidget * {
            // The instruction picker is built over the reaproveita screen that is open at that
            // moment, with "C" as its last argument.
            return new messages::FrmInstrucao(RegistroTelas::atual()->tela(FrmReaproveitaRemessa::Nome), pai,
                                              QStringLiteral("C"));
        },
        ModoTela::Modal);
    registro->registrarTela(
        QStringLiteral("FrmMensagem_REAPROV"),
        [](QWidget *pai) -> QWidget * {
            return new messages::FrmMensagem_Selecao(RegistroTelas::atual()->tela(FrmReaproveitaRemessa::Nome), pai);
        },
        ModoTela::Modal);
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}, {10, QStringLiteral("00000010")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();

    {
        // The handler ticks instructions 1 and 16 in the picker, confirms, and returns 1 as the
        // dialog's result.
        ExibidorModalTemporario exibidor([](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            for (int c : {1, 16})
                s->alternar(s->noInstrucao(c));
            QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(tela->instrucoes->cmdInstrucoes);
    }
    ASSERT_TRUE(tela->instrucoes->chkInstrucao(1)->isChecked());
    ASSERT_TRUE(tela->instrucoes->chkInstrucao(16)->isChecked());
    // Abatimento of 10,00 and a protest term of 5, typed into the fields the two ticks made
    // available.
    digitar(tela->instrucoes->txtValor_instr01, QStringLiteral("10,00"));
    digitar(tela->instrucoes->txtPrazo_instr16, QStringLiteral("5"));
    {
        ExibidorModalTemporario exibidor([](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorMensagens *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            // The editor is focused before typing so the keystrokes reach it.
            s->txtMsg->setFocus();
            teclar(s->txtMsg, QStringLiteral("PAGAR ATE O VENCIMENTO"));
            QTest::mouseClick(s->CmdConf, Qt::LeftButton);
            return 1;
        });
        // The front-message button opens the message picker, whose text is typed and confirmed.
        clicar(tela->cmdSelMensagemFrente);
    }
    ASSERT_TRUE(tela->ChkMsgfrente->isChecked());

    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok);
    clicar(tela->CmdConfirma);

    ASSERT_EQ(textos().value(1), QStringLiteral("Foram importados 2 Títulos com sucesso.")) << textos().join(u'|').toStdString();
    // With no deleted title in the database here, the two new titles are 11 and 12.
    for (qint64 cod : {11, 12}) {
        SCOPED_TRACE(cod);
        const QList<QVariantMap> instrucoes = linhasSql(
            QStringLiteral("SELECT cod_texto_instrucao, Data, prazo, valor FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = ?"
                           " ORDER BY cod_texto_instrucao"),
            {cod});
        ASSERT_EQ(instrucoes.size(), 2);
        // Ordered by instruction code, the abatimento row comes first; its Data holds "0" and its
        // value 10.
        EXPECT_EQ(instrucoes.at(0).value(QStringLiteral("Data")).toString(), QStringLiteral("0"));
        EXPECT_DOUBLE_EQ(instrucoes.at(0).value(QStringLiteral("valor")).toDouble(), 10.0);
        EXPECT_EQ(instrucoes.at(1).value(QStringLiteral("cod_texto_instrucao")).toLongLong(), 16);
        EXPECT_EQ(instrucoes.at(1).value(QStringLiteral("prazo")).toLongLong(), 5);
        const QList<QVariantMap> mensagens = linhasSql(
            QStringLiteral("SELECT Local_Impressao, Descr_mensagem FROM TBTITULO_MENSAGEM WHERE Cod_Titulo = ?"), {cod});
        ASSERT_EQ(mensagens.size(), 1);
        // "F" marks the message as printed on the front.
        EXPECT_EQ(mensagens.at(0).value(QStringLiteral("Local_Impressao")).toString(), QStringLiteral("F"));
        EXPECT_EQ(mensagens.at(0).value(QStringLiteral("Descr_mensagem")).toString(), QStringLiteral("PAGAR ATE O VENCIMENTO"));
        const QList<QVariantMap> titulo = linhasSql(
            QStringLiteral("SELECT Ind_Instrucao, Ind_Msg_frente FROM TBTITULO WHERE Cod_Titulo = ?"), {cod});
        ASSERT_EQ(titulo.size(), 1);
        // The title rows carry the flags for having instructions and a front message.
        EXPECT_EQ(titulo.at(0).value(QStringLiteral("Ind_Instrucao")).toString(), QStringLiteral("S"));
        EXPECT_EQ(titulo.at(0).value(QStringLiteral("Ind_Msg_frente")).toString(), QStringLiteral("S"));
    }
}

TEST_F(GravarTitulos, OSeletorDeInstrucoesRegistradoOfereceOsTiposDaModalidadeDoArquivo)
{
    // The real picker, opened by name, follows the modality of the file just
    // read, not the title screens' own: "Baixa" is a cobrança type here.
    messages::registrarTelas(*registro);
    // Baixa is made a cobrança type for this test only.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTIPOS_INSTRUCAO SET tipo_cobranca = 'C' WHERE tipo_instrucao = 'Baixa'"));
    // The global modality is set to "D", so a picker that followed it instead of the file would
    // leave Baixa out.
    gsTipoCobranca = QStringLiteral("D");
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();

    QList<int> oferecidos;
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            // Every node is walked; only nodes whose number is above 0 count as offered
            // instructions.
            for (QTreeWidgetItemIterator it(s->TreeView); *it; ++it)
                if (messages::SeletorInstrucoes::numeroDoNo(*it) > 0)
                    oferecidos << messages::SeletorInstrucoes::numeroDoNo(*it);
            // The picker is cancelled, so the screen's choices stay untouched.
            QTest::mouseClick(s->cmdCancelaSelSacado, Qt::LeftButton);
            return 0;
        });
        clicar(tela->instrucoes->cmdInstrucoes);
    }
    EXPECT_TRUE(oferecidos.contains(15)) << "Baixa, de cobrança, como o arquivo";
}

TEST_F(GravarTitulos, OSeletorDeMensagensRegistradoAbreNoLugarDoBotaoEEscreveNaTela)
{
    // The real picker, opened by name from each button: its caption, the
    // place fixed, the text picked earlier back in the editor, the warning
    // for the beneficiary's place; "Ok" writes the text and ticks the box.
    messages::registrarTelas(*registro);
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();
    // Each place is described by its button, caption, place letter, text box, check box, and
    // whether the beneficiary warning shows.
    const struct {
        QPushButton *botao;
        QString legenda;
        QString local;
        QPlainTextEdit *caixa;
        QCheckBox *marca;
        bool aviso;
    } lugares[] = {
        {tela->CmdMsgVerso, QStringLiteral("Seleção de Mensagem - Verso"), QStringLiteral("V"), tela->txtmensagem_Verso,
         tela->ChkMsgverso, false},
        {tela->cmdmsgcedente, QStringLiteral("Instrução de Beneficiário"), QStringLiteral("B"), tela->txtmensagem_Cedente,
         tela->chkMsgCedente, true},
    };
    for (const auto &l : lugares) {
        SCOPED_TRACE(l.local.toStdString());
        // The earlier text placed in the box must come back in the picker's editor.
        l.caixa->setPlainText(QStringLiteral("ANTERIOR"));
        QString legenda;
        QString local;
        QString editor;
        bool localTravado = false;
        bool aviso = false;
        {
            ExibidorModalTemporario exibidor([&](QWidget *janela) {
                auto *s = qobject_cast<messages::FrmMensagem_REAPROV *>(janela);
                EXPECT_NE(s, nullptr);
                if (!s)
                    return 0;
                legenda = s->windowTitle();
                // Only the first letter of the place combo is compared with the place letter.
                local = s->CmbLocal->currentText().left(1);
                localTravado = !s->CmbLocal->isEnabled();
                editor = s->txtMsg->texto();
                // isVisibleTo tests the label relative to the picker, so it does not depend on
                // whether the picker itself is shown on screen.
                aviso = s->LblInstrucaoCedente->isVisibleTo(s);
                s->txtMsg->definirTexto(QStringLiteral("NOVO TEXTO"));
                QTest::mouseClick(s->CmdConf, Qt::LeftButton);
                return 1;
            });
            clicar(l.botao);
        }
        EXPECT_EQ(legenda, l.legenda);
        EXPECT_EQ(local, l.local);
        EXPECT_TRUE(localTravado);
        EXPECT_EQ(editor, QStringLiteral("ANTERIOR"));
        EXPECT_EQ(aviso, l.aviso);
        // After Ok, the box holds the picker's text, and its check box is both enabled and ticked.
        EXPECT_EQ(messages::textoDaCaixa(l.caixa), QStringLiteral("NOVO TEXTO"));
        EXPECT_TRUE(l.marca->isEnabled());
        EXPECT_TRUE(l.marca->isChecked());
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(GravarTitulos, UmaTerceiraPosicaoERecusada)
{
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    // Two positions are taken with A and B, the most the rule allows.
    clicar(tela->chkNN[2]);
    teclar(tela->TxtNN[2], QStringLiteral("A"));
    clicar(tela->chkNN[5]);
    teclar(tela->TxtNN[5], QStringLiteral("B"));
    // Ok is queued for the box that a third position should raise.
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(tela->chkNN[9]);

    EXPECT_EQ(textos(), QStringList{QStringLiteral("O Seu Número pode ser alterado até 2 posições.")});
    // The third box is unticked again and its field stays disabled, while the first two keep their
    // letters.
    EXPECT_FALSE(tela->chkNN[9]->isChecked());
    EXPECT_FALSE(tela->TxtNN[9]->isEnabled());
    EXPECT_EQ(tela->TxtNN[2]->text(), QStringLiteral("A"));
    EXPECT_EQ(tela->TxtNN[5]->text(), QStringLiteral("B"));
}

TEST_F(GravarTitulos, UmaFalhaNoSegundoTituloMostraSuasMensagensDepoisDoDesfazerENadaFica)
{
    // The beneficiary's numbers run out at the second title.
    const QString arquivo = gerar({{9, QStringLiteral("00000009")}, {10, QStringLiteral("00000010")}});
    // At 99999998, the first title takes 99999999 and the second finds the numbers exhausted.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '99999998' WHERE Cod_cedente = ?"),
                       {cedente});
    ASSERT_NE(abrir(), nullptr);
    escolherArquivo(arquivo);
    escolherComuns();
    // Titles and sacados are counted in one string, so the rollback of either table is checked at
    // once.
    const QString contagens = QStringLiteral("SELECT (SELECT count(*) FROM TBTITULO) || ':' || (SELECT count(*) FROM TBSACADO)");
    const QString antes = gCnnBanco.valorUnico(contagens).toString();

    // Sim to the confirmation, then Ok to each of the two error boxes.
    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok).responder(plataforma::Resposta::Ok);
    clicar(tela->CmdConfirma);

    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma a importação do arquivo remessa informado ?"),
                                     QStringLiteral("Nosso número esgotado para este beneficiário. Os títulos incluídos a"
                                                    " partir de um arquivo de remessa só recebem nosso número automático."),
                                     QStringLiteral("Arquivo não pode ser processado.")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    // Both counts are as before, so the first title's rows were undone along with the rest.
    EXPECT_EQ(gCnnBanco.valorUnico(contagens).toString(), antes);
    EXPECT_EQ(
        gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"), {cedente})
            .toString(),
        QStringLiteral("99999998"));
    // The screen stays open with what the user chose.
    EXPECT_TRUE(registro->carregada(FrmReaproveitaRemessa::Nome));
    // The screen stays open with the user's due date, so the import can be tried again.
    EXPECT_EQ(tela->mskVencimento->Text(), QStringLiteral("10/04/2024"));
}

} // namespace
} // namespace fx::teste::reaproveita
