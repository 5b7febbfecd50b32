// The message list: what a search lists, the tick rule, the pop-up items,
// and the printed list read back from its PDF.

#include "tests/messages/modelo_apoio.h"
#include "tests/support/combos.h"
#include "tests/support/janelas.h"
#include "tests/support/pdf.h"

#include "core/procedimentos/globais.h"
#include "messages/telas.h"
#include "platform/plataforma.h"
#include "shell/registrotelas.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace fx::teste {
namespace {

using messages::FrmMensagens_relaciona;
using plataforma::Icone;
using plataforma::ImpressaoRoteiro;
using plataforma::Resposta;

using fx::teste::paginasDoPdf;

// The four models go in with front code 2 before front code 1, so the expected listings check the
// list's own ordering rather than insertion order.
class ListaTeste : public ModeloTeste {
protected:
    void SetUp() override
    {
        ModeloTeste::SetUp();
        inserirModelo(QStringLiteral("TBMENS_VERSO"), 1, QStringLiteral("VERSO A"), QStringLiteral("verso"));
        inserirModelo(QStringLiteral("TBMENS_FRENTE"), 2, QStringLiteral("JUROS B"), QStringLiteral("juros b"));
        inserirModelo(QStringLiteral("TBMENS_FRENTE"), 1, QStringLiteral("AVISO"), QStringLiteral("aviso"));
        inserirModelo(QStringLiteral("TBMENS_CEDENTE"), 1, QStringLiteral("JUROS C"), QStringLiteral("cedente"));
        lista = std::make_unique<FrmMensagens_relaciona>();
    }

    // Each row becomes "title/place/code" from the first column and the Local and Codigo subitems,
    // so one list comparison checks both content and row order.
    QStringList linhas() const
    {
        QStringList l;
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            l << lista->lvwRelaciona->texto(i) + u'/' + lista->lvwRelaciona->subItem(i, FrmMensagens_relaciona::Local) + u'/'
                     + lista->lvwRelaciona->subItem(i, FrmMensagens_relaciona::Codigo);
        return l;
    }
};

// The title filter matches from the start of the title regardless of case, changing the place
// searches at once, a typed % is compared literally, and the count label has singular, plural and
// none wordings.
TEST_F(ListaTeste, TodosListaBeneficiarioFrenteEVersoEOFiltroPeloComecoDoTitulo)
{
    EXPECT_EQ(lista->CmbLocal->currentText(), QStringLiteral("Todos"));
    lista->Form_Activate();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("JUROS C/BENEFICIÁRIO/1"), QStringLiteral("AVISO/FRENTE/1"),
                                     QStringLiteral("JUROS B/FRENTE/2"), QStringLiteral("VERSO A/VERSO/1")}));
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontradas 4 Mensagens"));

    // Lower-case "jur" still finds the upper-case JUROS titles while AVISO and VERSO A drop out.
    lista->TxtTitulo->setText(QStringLiteral("jur"));
    lista->CmdPesquisa_Click();
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("JUROS C/BENEFICIÁRIO/1"), QStringLiteral("JUROS B/FRENTE/2")}));

    // The "jur" filter still applies, so only one front row is left and the label switches to the
    // singular form.
    lista->CmbLocal->setCurrentIndex(0); // "Frente" searches at once
    EXPECT_EQ(linhas(), QStringList{QStringLiteral("JUROS B/FRENTE/2")});
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrada 1 Mensagem"));

    lista->TxtTitulo->setText(QStringLiteral("J%"));
    lista->CmdPesquisa_Click();
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Nenhuma mensagem foi encontrada"))
        << "o % digitado é um caractere, não um curinga";

    lista->TxtTitulo->setText(QStringLiteral("   "));
    lista->CmbLocal->setCurrentIndex(3);
    EXPECT_EQ(linhas().size(), 4) << "filtro em branco lista todas";
}

// Qt emits no index change when the current index is set again, so the refresh at the second pick
// has to come from picking the same entry.
TEST_F(ListaTeste, EscolherNaListaOMesmoLocalDeNovoPesquisa)
{
    ASSERT_TRUE(ativar(*lista));
    ASSERT_TRUE(escolherNaLista(lista->CmbLocal, 0)); // "Frente"
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("AVISO/FRENTE/1"), QStringLiteral("JUROS B/FRENTE/2")}));

    // Another user saves a front model; choosing "Frente" again brings it.
    inserirModelo(QStringLiteral("TBMENS_FRENTE"), 3, QStringLiteral("NOVO"), QStringLiteral("novo"));
    ASSERT_TRUE(escolherNaLista(lista->CmbLocal, 0));
    EXPECT_EQ(linhas(), (QStringList{QStringLiteral("AVISO/FRENTE/1"), QStringLiteral("JUROS B/FRENTE/2"),
                                     QStringLiteral("NOVO/FRENTE/3")}));
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontradas 3 Mensagens"));
}

// The handler is called by hand after each tick change, so the one-tick rule is exercised
// directly: ticking row 2 unticks row 0 and selects row 2, and unticking row 2 leaves no tick and
// no selection (-1).
TEST_F(ListaTeste, MarcarUmaLinhaDesmarcaAOutra)
{
    lista->CmdPesquisa_Click();
    ListView &l = *lista->lvwRelaciona;
    l.definirMarcado(0, true);
    lista->lvwRelaciona_ItemCheck(0);
    l.definirMarcado(2, true);
    lista->lvwRelaciona_ItemCheck(2);
    EXPECT_FALSE(l.marcado(0));
    EXPECT_TRUE(l.marcado(2));
    EXPECT_EQ(l.linhaSelecionada(), 2);
    l.definirMarcado(2, false);
    lista->lvwRelaciona_ItemCheck(2);
    EXPECT_EQ(l.quantidadeMarcada(), 0);
    EXPECT_EQ(l.linhaSelecionada(), -1);
}

// With all three tables emptied, activation opens the inclusion screen modally; the hook records
// the screen name in place of showing it.
TEST_F(ListaTeste, ListaVaziaAoSerAtivadaAbreAInclusao)
{
    QStringList modais;
    ServicosLista s;
    s.mostrarModal = [&](const QString &t) { modais << t; };
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_FRENTE"));
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_VERSO"));
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBMENS_CEDENTE"));
    // Built only after the deletes and with the services carrying the hook, so activation both
    // sees the empty tables and reports through the hook.
    FrmMensagens_relaciona vazia(nullptr, s);
    vazia.Form_Activate();
    EXPECT_EQ(modais, QStringList{QStringLiteral("FrmMensagens_inclusao")});
}

TEST_F(ListaTeste, RelatorioImprimeUmModeloPorPaginaComOTextoQuebradoNaLarguraDoLocal)
{
    // Pages are read back from the PDF as text with pdftotext, so the test is skipped where that
    // tool is absent.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) não está instalado";
    // A front model with one long paragraph: it must come out in lines of at
    // most the front's 80 characters, words whole.
    QStringList palavras;
    // Words palavra1-9 have 8 characters and palavra10-40 have 9: 72 + 279 letters plus 39 spaces
    // make 390 characters, which need at least five lines of 80, as asserted below.
    for (int i = 1; i <= 40; ++i)
        palavras << QStringLiteral("palavra%1").arg(i);
    const QString longo = palavras.join(u' ');
    gCnnBanco.executar(QStringLiteral("UPDATE TBMENS_FRENTE SET Descr_mensagem = ? WHERE Cod_mensagem = 1"), {longo});
    // The beneficiary's part is measured under the title's letter "C".
    gCnnBanco.executar(QStringLiteral("UPDATE TBLOCAL_IMPRESSAO SET Tamanho_Linha = 10 WHERE Local_Impressao = 'C'"));
    // No WHERE clause: every beneficiary row gets the short text, and the fixture seeded only one.
    gCnnBanco.executar(QStringLiteral("UPDATE TBMENS_CEDENTE SET Descr_mensagem = 'abcde fghij klmno' "));
    // A fixed clock makes the reference date and processing time on each page predictable.
    amb.definirAgora(QDateTime(QDate(2024, 3, 15), QTime(14, 5, 9)));

    // The search runs on the screen instance held by the registry, the one the MnuRelMsg command
    // prints from.
    auto *tela = registro.obter<FrmMensagens_relaciona>(QStringLiteral("FrmMensagens_relaciona"));
    ASSERT_NE(tela, nullptr);
    tela->CmdPesquisa_Click();
    // Answers are consumed in order: Sim to the print question, then Ok to the success message,
    // hence exactly two messages shown.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro.executarComando(QStringLiteral("MnuRelMsg")));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 2);
    // With no row ticked, the question offers the report of every message; compare the wording
    // when a row is ticked.
    EXPECT_EQ(amb.roteiro().mostradas().at(0).texto, QStringLiteral("Deseja imprimir o relatório de todas as mensagens?"));
    EXPECT_EQ(amb.roteiro().mostradas().at(0).titulo, QStringLiteral("Impressão"));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Relatório impresso com sucesso."));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Exclamacao);

    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const ImpressaoRoteiro &job = *amb.roteiro().impressoes().first();
    EXPECT_EQ(job.estado, ImpressaoRoteiro::Estado::Terminada);
    EXPECT_FALSE(job.opcoes.paisagem);
    const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
    ASSERT_EQ(paginas.size(), 4) << "um modelo por página";

    const QString ordem[] = {QStringLiteral("JUROS C"), QStringLiteral("AVISO"), QStringLiteral("JUROS B"),
                             QStringLiteral("VERSO A")};
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const QString &pg = paginas.at(i);
        EXPECT_TRUE(pg.contains(QStringLiteral("QMXRM61 - RELACIONA CADASTRO DE MENSAGENS")));
        EXPECT_TRUE(pg.contains(QStringLiteral("QMX - FATURIX QUORVELA")));
        // i + 1 is padded to three digits, so page one must read "PÁGINA - 001"; simplified()
        // collapses the runs of spaces the PDF text puts between words.
        EXPECT_TRUE(pg.simplified().contains(QStringLiteral("PÁGINA - %1").arg(i + 1, 3, 10, QLatin1Char('0'))));
        EXPECT_TRUE(pg.simplified().contains(QStringLiteral("DATA REF. - 15/03/2024")));
        EXPECT_TRUE(pg.simplified().contains(QStringLiteral("HORA PROC. - 14:05:09")));
        EXPECT_TRUE(pg.simplified().contains(QStringLiteral("Título da Mensagem Local de Impressão")));
        EXPECT_TRUE(pg.contains(QStringLiteral("Descrição da Mensagem")));
        EXPECT_TRUE(pg.contains(ordem[i]));
        EXPECT_TRUE(pg.simplified().contains(QStringLiteral("FIM G=T1 60 DIAS")));
    }

    // The front model: every line of its text within 80 characters, all
    // words there in order.
    QStringList linhasTexto;
    // Page 1 is AVISO, front code 1, whose text was replaced by the long paragraph above.
    for (const QString &linha : paginas.at(1).split(u'\n'))
        if (linha.trimmed().startsWith(QStringLiteral("palavra")))
            linhasTexto << linha.trimmed();
    ASSERT_GE(linhasTexto.size(), 5);
    for (const QString &l : linhasTexto)
        EXPECT_LE(l.size(), 80) << l.toStdString();
    // Joining the wrapped lines with spaces must rebuild the paragraph exactly, so no word is
    // split, lost or moved.
    EXPECT_EQ(linhasTexto.join(u' ').simplified(), longo);

    // The beneficiary's model, wrapped at the 10 characters of "C".
    const QString cedente = paginas.at(0);
    // The pattern tolerates spacing around each line break but demands the three words on separate
    // lines in order.
    EXPECT_TRUE(cedente.contains(QRegularExpression(QStringLiteral("abcde\\s*\\n\\s*fghij\\s*\\n\\s*klmno"))))
        << cedente.toStdString();
}

TEST_F(ListaTeste, RelatorioDaLinhaMarcadaImprimeSoEla)
{
    auto *tela = registro.obter<FrmMensagens_relaciona>(QStringLiteral("FrmMensagens_relaciona"));
    tela->CmdPesquisa_Click();
    // Row 3 is VERSO A in the list's order; ticking it is enough for the report to print that
    // model alone on one page.
    tela->lvwRelaciona->definirMarcado(3, true);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    ASSERT_TRUE(registro.executarComando(QStringLiteral("MnuRelMsg")));
    EXPECT_EQ(amb.roteiro().mostradas().at(0).texto, QStringLiteral("Deseja imprimir o relatório da mensagem selecionada?"));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_EQ(amb.roteiro().impressoes().first()->paginas, 1);
    // Unlike the full report, only the PDF reading depends on pdftotext here; the question and
    // page count are checked regardless.
    if (!QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) {
        const QStringList paginas = paginasDoPdf(amb.roteiro().ultimoPdf());
        ASSERT_EQ(paginas.size(), 1);
        EXPECT_TRUE(paginas.first().contains(QStringLiteral("VERSO A")));
    }
}

// With the print failing, the only message shown is the printer error, so no print question is
// asked first, and BprImprimeRelatorio returns false.
TEST_F(ListaTeste, SemImpressoraOErroEhMostradoENadaSeImprime)
{
    lista->CmdPesquisa_Click();
    amb.roteiro().falharImpressao(true);
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(lista->BprImprimeRelatorio());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não foi encontrada impressora para efetuar a impressão.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

} // namespace
} // namespace fx::teste
