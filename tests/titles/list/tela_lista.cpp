// The title list: what it lists and how, its filters typed as a user types
// them, sorting, the pop-up rules, its first activation, the title entry's
// refresh, and the offer to clean up long-overdue titles.

#include "tests/titles/list/apoio.h"

#include "maskfield/maskfield.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/telas.h"
#include "returnfile/apropriacao.h"
#include "returnfile/leitura.h"
#include "shell/lista.h"
#include "tests/returnfile/retorno_apoio.h"
#include "tests/support/janelas.h"
#include "titles/list/frmtitulos_relaciona.h"

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QTimer>

#include <functional>

namespace fx::teste::lista {
namespace {

using fx::plataforma::Resposta;
using fx::titles::lista::FrmTitulos_relaciona;
using C = FrmTitulos_relaciona;

// The main window's side: the title pop-up and its items.
struct PrincipalFalsa {
    std::unique_ptr<QMenu> menu = std::make_unique<QMenu>();

    PrincipalFalsa()
    {
        menu->setObjectName(QStringLiteral("Mnupopup_Titulos"));
        for (const char *n :
             {"MnuIncTit", "MnuAltTit", "MnuExcTit", "MnuConsTit", "MnuUsarComoModelo", "MnuImpressaoTit", "MnuLimpezaTit"})
            menu->addAction(QString::fromLatin1(n))->setObjectName(QString::fromLatin1(n));
    }
    QAction *item(const QString &n) const { return acaoDoMenu(menu.get(), n); }
    bool habilitado(const char *n) const { return item(QString::fromLatin1(n))->isEnabled(); }
    ServicosLista servicos()
    {
        ServicosLista s;
        s.item = [this](const QString &n) { return item(n); };
        s.menu = [this](const QString &n) { return n == menu->objectName() ? menu.get() : nullptr; };
        return s;
    }
};

class ListaTitulos : public AmbienteLista {
protected:
    // The first beneficiary's code with the check digits the bank's library
    // gives it, as a return file names it, on the beneficiary and its titles.
    void cedenteDosRetornos(QString &cedente)
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
        cedente = retorno400::comDigitos(retorno400::Base);
        ASSERT_EQ(cedente.left(11), Cedente.left(11));
        for (const char *tabela : {"TBCEDENTE", "TBTITULO"})
            gCnnBanco.executar(QStringLiteral("UPDATE %1 SET Cod_cedente = ? WHERE Cod_cedente = ?").arg(QLatin1String(tabela)),
                               {cedente, Cedente});
    }

    void SetUp() override
    {
        AmbienteLista::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
        inserirTitulo({.cod = 1,
                       .nosso = QStringLiteral("00000010"),
                       .vencimento = QStringLiteral("05/04/2024"),
                       .valor = 1000.0,
                       .seu = QStringLiteral("A1")});
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000011"),
                       .vencimento = QStringLiteral("25/04/2024"),
                       .valor = 999.0,
                       .seu = QStringLiteral("A2"),
                       .sacado = QStringLiteral("OUTRO PAGADOR")});
        inserirTitulo({.cod = 3,
                       .nosso = QStringLiteral("00000012"),
                       .vencimento = QStringLiteral("30/03/2024"),
                       .valor = 0.5,
                       .tipoVencimento = QStringLiteral("1")});
        // Not listed: sent, or of the other beneficiary.
        inserirTitulo(
            {.cod = 4, .nosso = QStringLiteral("00000013"), .vencimento = QStringLiteral("05/04/2024"), .numeroRegistro = 3});
        inserirTitulo(
            {.cod = 5, .nosso = QStringLiteral("00000010"), .vencimento = QStringLiteral("05/04/2024"), .cedente = OutroCedente});
    }

    std::unique_ptr<FrmTitulos_relaciona> abrirDireto()
    {
        return std::make_unique<FrmTitulos_relaciona>(nullptr, principal.servicos());
    }

    static QStringList coluna(const FrmTitulos_relaciona &l, int c)
    {
        QStringList r;
        for (int i = 0; i < l.lvwRelaciona->quantidade(); ++i)
            r << l.lvwRelaciona->celula(i, c);
        return r;
    }

    PrincipalFalsa principal;
};

TEST_F(ListaTitulos, ListaOsNaoEnviadosDoPrimeiroBeneficiarioComContagemETotal)
{
    auto lista = abrirDireto();
    EXPECT_EQ(lista->CmbCedente->count(), 2);
    EXPECT_EQ(lista->CmbCedente->currentText(), QStringLiteral("0001-1234567-01 - BENEFICIARIO UM"));
    EXPECT_EQ(coluna(*lista, C::NossoNumero), (QStringList{"00000012-37", "00000011-37", "00000010-37"}));
    EXPECT_EQ(coluna(*lista, C::Vencimento), (QStringList{"AVISTA", "25/04/2024", "05/04/2024"}));
    EXPECT_EQ(coluna(*lista, C::Valor), (QStringList{"0,50", "999,00", "1.000,00"}));
    EXPECT_EQ(coluna(*lista, C::Pagador), (QStringList{"PAGADOR UM", "OUTRO PAGADOR", "PAGADOR UM"}));
    EXPECT_EQ(coluna(*lista, C::Carteira).first(), QStringLiteral("COBRANÇA SIMPLES"));
    EXPECT_EQ(coluna(*lista, C::OrdenaData), (QStringList{"20240330", "20240425", "20240405"}));
    EXPECT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(coluna(*lista, C::UA).first(), QStringLiteral("01/03/2024 09:00:00"));
    for (int c : {C::OrdenaValor, C::OrdenaData, C::CodTitulo, C::UA})
        EXPECT_EQ(lista->lvwRelaciona->larguraColuna(c), 0) << c;
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 3 Títulos no valor total de 1.999,50"));
    // After the load these stay off although titles were found.
    for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit", "MnuImpressaoTit"})
        EXPECT_FALSE(principal.habilitado(n)) << n;
    EXPECT_TRUE(principal.habilitado("MnuIncTit"));

    // The other beneficiary: one title, the singular text; a search enables the items.
    lista->CmbCedente->setCurrentIndex(1);
    EXPECT_EQ(coluna(*lista, C::CodTitulo), QStringList{"5"});
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título no valor de 100,00"));
    for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit", "MnuImpressaoTit", "MnuLimpezaTit"})
        EXPECT_TRUE(principal.habilitado(n)) << n;

    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    lista->CmdPesquisa->click();
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado"));
    for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit", "MnuImpressaoTit", "MnuUsarComoModelo", "MnuLimpezaTit"})
        EXPECT_FALSE(principal.habilitado(n)) << n;
    EXPECT_TRUE(principal.habilitado("MnuIncTit"));
}

TEST_F(ListaTitulos, OrdenaValorEVencimentoPelasChavesOcultasInvertendoACadaClique)
{
    auto lista = abrirDireto();
    lista->lvwRelaciona_ColumnClick(C::Valor);
    EXPECT_EQ(coluna(*lista, C::Valor), (QStringList{"0,50", "999,00", "1.000,00"}));
    lista->lvwRelaciona_ColumnClick(C::Valor);
    EXPECT_EQ(coluna(*lista, C::Valor), (QStringList{"1.000,00", "999,00", "0,50"}));
    lista->lvwRelaciona_ColumnClick(C::Vencimento);
    EXPECT_EQ(coluna(*lista, C::Vencimento), (QStringList{"AVISTA", "05/04/2024", "25/04/2024"}));
    // A search comes back in the statement's order.
    lista->CmdPesquisa_Click();
    EXPECT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"3", "2", "1"}));
}

TEST_F(ListaTitulos, RegrasDoMenuPeloNumeroDeMarcadas)
{
    auto lista = abrirDireto();
    struct Caso {
        int marcadas;
        bool alterar, excluir, consultar;
    };
    for (const Caso &c : {Caso{0, false, false, false}, Caso{1, true, true, true}, Caso{2, false, true, false}}) {
        SCOPED_TRACE(c.marcadas);
        for (int i = 0; i < 3; ++i)
            lista->lvwRelaciona->definirMarcado(i, i < c.marcadas);
        QMenu *m = principal.menu.get();
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        EXPECT_TRUE(principal.habilitado("MnuIncTit"));
        EXPECT_TRUE(principal.habilitado("MnuImpressaoTit"));
        EXPECT_EQ(principal.habilitado("MnuAltTit"), c.alterar);
        EXPECT_EQ(principal.habilitado("MnuExcTit"), c.excluir);
        EXPECT_EQ(principal.habilitado("MnuConsTit"), c.consultar);
    }
}

// A title of carteira 12 or 13 that the bank collected without registration
// and was paid for is listed as paid, and the pop-up offers no "Alterar" for
// it; it is consulted and deleted as any other: once "Banco já tem" recorded
// it as the bank's answer shows it (the answer's date as its registration
// date, no remittance), and before, from the apply of the answer of payment
// on (06, 07, 15, 17). A carteira 12 title whose answer is no payment is
// listed as before.
TEST_F(ListaTitulos, PagoSemRegistroApareceComoPagoESemAlterar)
{
    struct Titulo {
        qint64 cod;
        const char *nosso;
        qint64 carteira;
        const char *dataRegistro;
        qint64 ocorrencia;
        const char *dataOcorrencia;
    };
    for (const Titulo &t : {Titulo{6, "00000020", 12, "14/03/2024", 6, "14/03/2024"},
                            Titulo{7, "00000021", 13, "13/03/2024", 0, ""}, Titulo{8, "00000022", 12, "", 6, "14/03/2024"},
                            Titulo{9, "00000023", 13, "", 17, "13/03/2024"}, Titulo{10, "00000024", 12, "", 2, "14/03/2024"}}) {
        inserirTitulo({.cod = t.cod, .nosso = QString::fromLatin1(t.nosso), .vencimento = QStringLiteral("05/04/2024")});
        gCnnBanco.executar(
            QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = ?, data_registro = ?, cod_ocorrencia = ?,"
                           " data_ocorrencia = ? WHERE Cod_Titulo = ?"),
            {t.carteira, QString::fromLatin1(t.dataRegistro), t.ocorrencia, QString::fromLatin1(t.dataOcorrencia), t.cod});
    }
    auto lista = abrirDireto();
    const QString pago = QStringLiteral("O banco já cobrou este título");
    ASSERT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"10", "9", "8", "7", "6", "3", "2", "1"}));
    const QString liquidacao = pago + QStringLiteral(": LIQUIDAÇÃO em 14/03/2024");
    EXPECT_EQ(coluna(*lista, C::Situacao), (QStringList{QString(), pago + QStringLiteral(": LIQUIDAÇÃO APÓS BAIXA em 13/03/2024"),
                                                        liquidacao, pago, liquidacao, QString(), QString(), QString()}));
    EXPECT_EQ(lista->lvwRelaciona->tituloColuna(C::Situacao), QStringLiteral("Situação"));
    EXPECT_GT(lista->lvwRelaciona->larguraColuna(C::Situacao), 0);
    EXPECT_EQ(coluna(*lista, C::Carteira).at(4), QStringLiteral("CCB - SEM REGISTRO"));

    // Ticked by the title's code; the rows of the paid titles are sorted
    // together by a click on "Situação" first, and the marks follow them.
    lista->lvwRelaciona_ColumnClick(C::Situacao);
    struct Caso {
        QList<qint64> marcados;
        bool alterar, excluir, consultar;
    };
    for (const Caso &c :
         {Caso{{6}, false, true, true}, Caso{{7}, false, true, true}, Caso{{8}, false, true, true}, Caso{{9}, false, true, true},
          Caso{{10}, true, true, true}, Caso{{1}, true, true, true}, Caso{{6, 1}, false, true, false}}) {
        SCOPED_TRACE(::testing::PrintToString(c.marcados));
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            lista->lvwRelaciona->definirMarcado(i, c.marcados.contains(lista->codTituloDaLinha(i)));
        QMenu *m = principal.menu.get();
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        EXPECT_EQ(principal.habilitado("MnuAltTit"), c.alterar);
        EXPECT_EQ(principal.habilitado("MnuExcTit"), c.excluir);
        EXPECT_EQ(principal.habilitado("MnuConsTit"), c.consultar);
    }
}

// Title 2, which the bank collected without registration and was paid for
// (a return file's record of species 8059, occurrence 06): from that file's
// apply on, the list shows it paid, in the words the
// remittance list marks it with, and the pop-up offers what it offers a
// paid title, no "Alterar". "Banco já tem" on the remittance list then
// records it as the bank's answer shows it, and the list shows it the same.
TEST_F(ListaTitulos, OPagoSemRegistroDeUmRetornoEPagoDesdeAApropriacao)
{
    QString cedente;
    ASSERT_NO_FATAL_FAILURE(cedenteDosRetornos(cedente));
    remittance::registrarTelas(*registro);
    auto lista = abrirDireto();
    // "Alterar|Excluir|Consultar" as the pop-up offers them for the title ticked alone.
    const auto oferecidos = [&](qint64 cod) {
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i)
            lista->lvwRelaciona->definirMarcado(i, lista->codTituloDaLinha(i) == cod);
        QMenu *m = principal.menu.get();
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        QStringList r;
        for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit"})
            r << (principal.habilitado(n) ? QString::fromLatin1(n) : QStringLiteral("-"));
        return r.join(u'|');
    };
    ASSERT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"3", "2", "1"}));
    EXPECT_EQ(coluna(*lista, C::Situacao), (QStringList{QString(), QString(), QString()}));
    EXPECT_EQ(oferecidos(2), QStringLiteral("MnuAltTit|MnuExcTit|MnuConsTit"));

    retorno400::Detalhe pago;
    pago.nosso = QStringLiteral("0000001137");
    pago.especie = QStringLiteral("805900");
    const auto leitura = retorno::lerArquivoRetorno(
        gCnnBanco,
        retorno400::gravarArquivo(amb, QStringLiteral("pago.ret"),
                                  {retorno400::cabecalho(cedente), retorno400::detalhe(pago, 2), retorno400::trailer(3)}));
    ASSERT_EQ(leitura.fim, retorno::FimLeitura::Concluida);
    ASSERT_TRUE(retorno::apropriarArquivo(gCnnBanco, leitura).apropriado);
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_Carteira || '|' || numero_registro || '|' || data_registro"
                                                  " FROM TBTITULO WHERE Cod_Titulo = 2")),
              QVariant(QStringLiteral("12|0|")));

    const QString situacao = QStringLiteral("O banco já cobrou este título: LIQUIDAÇÃO em 14/03/2024");
    const auto conferir = [&] {
        lista->CmdPesquisa->click();
        ASSERT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"3", "2", "1"}));
        EXPECT_EQ(coluna(*lista, C::Situacao), (QStringList{QString(), situacao, QString()}));
        EXPECT_EQ(oferecidos(2), QStringLiteral("-|MnuExcTit|MnuConsTit"));
        EXPECT_EQ(oferecidos(1), QStringLiteral("MnuAltTit|MnuExcTit|MnuConsTit"));
    };
    {
        SCOPED_TRACE("apropriado");
        conferir();
    }

    // The remittance list marks it so; "Banco já tem" records it.
    using R = remittance::FrmRemessa_REL;
    auto *remessas = registro->obter<R>(R::Nome);
    ASSERT_TRUE(remessas);
    remessas->Form_Activate();
    remessas->CmbSituacao->setCurrentIndex(3); // "Todos"
    int linha = -1;
    for (int i = 0; i < remessas->lvwRelaciona->quantidade(); ++i) {
        const bool dele = remessas->lvwRelaciona->celula(i, R::NossoNumero) == QLatin1String("00000011-37");
        remessas->lvwRelaciona->definirMarcado(i, dele);
        if (dele)
            linha = i;
    }
    ASSERT_GE(linha, 0);
    EXPECT_EQ(remessas->lvwRelaciona->celula(linha, R::Atencao), situacao);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    remessas->CmdBancoTem->click();
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_Carteira || '|' || numero_registro || '|' || data_registro"
                                                  " FROM TBTITULO WHERE Cod_Titulo = 2")),
              QVariant(QStringLiteral("12|0|14/03/2024")))
        << textos().join(u'|').toStdString();
    {
        SCOPED_TRACE("registrado pelo Banco já tem");
        conferir();
    }
}

// A title the bank collected without registration holds its payment
// whatever answer of the bank comes after it: in every order of its
// answers (ordensDasRespostas), each file read and applied as the return
// screen applies it (the payment applied after a later answer without the
// species moves the title to its carteira), the list names its payment in
// "Situação" and the pop-up offers what it offers a paid title, no
// "Alterar". The tariff debit alone is no payment: that title is listed as
// any other.
TEST_F(ListaTitulos, OPagamentoFicaQualquerQueSejaARespostaDepoisDele)
{
    QString cedente;
    ASSERT_NO_FATAL_FAILURE(cedenteDosRetornos(cedente));
    auto lista = abrirDireto();
    qint64 cod = 20;
    for (const OrdemDasRespostas &ordem : ordensDasRespostas()) {
        SCOPED_TRACE(ordem.nome);
        ++cod;
        const QString nosso = QStringLiteral("%1").arg(cod, 8, 10, QLatin1Char('0'));
        inserirTitulo({.cod = cod, .nosso = nosso, .vencimento = QStringLiteral("05/04/2024"), .cedente = cedente});
        int n = 0;
        qsizetype registros = 0;
        for (const QList<RespostaDoArquivo> &arquivo : ordem.arquivos) {
            QStringList linhas{retorno400::cabecalho(cedente)};
            for (const RespostaDoArquivo &r : arquivo) {
                retorno400::Detalhe d;
                d.nosso = nosso + QStringLiteral("37");
                d.ocorrencia = QStringLiteral("%1").arg(r.ocorrencia, 2, 10, QLatin1Char('0'));
                d.data = r.data.left(2) + r.data.mid(3, 2) + r.data.right(2);
                d.especie = r.especie.isEmpty() ? QString(6, u' ') : r.especie;
                linhas << retorno400::detalhe(d, int(linhas.size()) + 1);
            }
            linhas << retorno400::trailer(int(linhas.size()) + 1);
            const auto leitura = retorno::lerArquivoRetorno(
                gCnnBanco, retorno400::gravarArquivo(amb, QStringLiteral("t%1_%2.ret").arg(cod).arg(++n), linhas));
            ASSERT_EQ(leitura.fim, retorno::FimLeitura::Concluida);
            retorno::apropriarArquivo(gCnnBanco, leitura);
            // Each record kept as the title's answer, the earlier day's
            // payment after the later debit too (the title keeps the debit
            // as its last answer then).
            registros += arquivo.size();
            ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ?"
                                                          " AND Nosso_Numero = ?"),
                                           {cedente, cod}),
                      QVariant(qint64(registros)));
        }
        ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_Carteira || '|' || numero_registro FROM TBTITULO"
                                                      " WHERE Cod_Titulo = ?"),
                                       {cod}),
                  QVariant(QStringLiteral("12|0")));

        lista->CmdPesquisa->click();
        int linha = -1;
        for (int i = 0; i < lista->lvwRelaciona->quantidade(); ++i) {
            const bool dele = lista->codTituloDaLinha(i) == cod;
            lista->lvwRelaciona->definirMarcado(i, dele);
            if (dele)
                linha = i;
        }
        ASSERT_GE(linha, 0);
        QMenu *m = principal.menu.get();
        QTimer::singleShot(0, m, [m] { m->close(); });
        lista->lvwRelaciona_MouseDown(Qt::RightButton, QPoint(5, 5));
        const bool pago = !ordem.pagamento.isEmpty();
        EXPECT_EQ(lista->lvwRelaciona->celula(linha, C::Situacao),
                  pago ? QStringLiteral("O banco já cobrou este título: ") + ordem.pagamento : QString());
        EXPECT_EQ(principal.habilitado("MnuAltTit"), !pago);
        EXPECT_TRUE(principal.habilitado("MnuExcTit"));
        EXPECT_TRUE(principal.habilitado("MnuConsTit"));
    }
}

TEST_F(ListaTitulos, DatasDigitadasFiltramOVencimento)
{
    auto lista = abrirDireto();
    ASSERT_TRUE(ativar(*lista));
    ASSERT_TRUE(focar(lista->mskdata1));
    QTest::keyClicks(lista->mskdata1, QStringLiteral("01042024"));
    // Eight digits move on to the end date, which checks and searches.
    EXPECT_EQ(QApplication::focusWidget(), lista->mskdata2);
    EXPECT_EQ(coluna(*lista, C::CodTitulo), (QStringList{"2", "1"}));
    QTest::keyClicks(lista->mskdata2, QStringLiteral("10042024"));
    EXPECT_EQ(QApplication::focusWidget(), lista->CmdPesquisa);
    EXPECT_EQ(coluna(*lista, C::CodTitulo), QStringList{"1"});
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // An end before the start: refused, the focus stays, no search.
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(focar(lista->mskdata2));
    lista->mskdata2->selectAll();
    QTest::keyClicks(lista->mskdata2, QStringLiteral("31032024"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data final deve ser maior do que a data inicial.")});
    EXPECT_EQ(QApplication::focusWidget(), lista->mskdata2);
    EXPECT_EQ(coluna(*lista, C::CodTitulo), QStringList{"1"});

    // A date that does not exist.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    lista->mskdata2->selectAll();
    QTest::keyClicks(lista->mskdata2, QStringLiteral("31022024"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data inválida")});
    EXPECT_EQ(QApplication::focusWidget(), lista->mskdata2);

    // Only an end date: bounded above only, no order message.
    amb.roteiro().limpar();
    lista->mskdata2->selectAll();
    QTest::keyClicks(lista->mskdata2, QStringLiteral("01042024"));
    lista->mskdata1->setText(QString());
    lista->CmdPesquisa_Click();
    EXPECT_EQ(coluna(*lista, C::CodTitulo), QStringList{"3"});
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(ListaTitulos, PrimeiraAtivacaoAbreAInclusaoSoSemTitulosParaListar)
{
    // Several beneficiaries: the first one chosen has titles, nothing opens.
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    ASSERT_TRUE(lista);
    lista->Form_Activate();
    EXPECT_FALSE(registro->carregada(QStringLiteral("FrmTitulos_inclusao")));
    EXPECT_TRUE(lista->mbolPrimeiroActivate);

    // A chosen beneficiary without titles while the other has some: nothing either.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_cedente = ?"), {Cedente});
    lista->CmdPesquisa_Click();
    lista->Form_Activate();
    EXPECT_FALSE(registro->carregada(QStringLiteral("FrmTitulos_inclusao")));

    // No unsent title at all: the entry screen opens once.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    lista->Form_Activate();
    EXPECT_TRUE(registro->carregada(QStringLiteral("FrmTitulos_inclusao")));
    EXPECT_FALSE(lista->mbolPrimeiroActivate);
    registro->descarregar(QStringLiteral("FrmTitulos_inclusao"));
    lista->Form_Activate();
    EXPECT_FALSE(registro->carregada(QStringLiteral("FrmTitulos_inclusao")));
}

TEST_F(ListaTitulos, OSalvarDaInclusaoAbreAListaESelecionaOTitulo)
{
    ASSERT_FALSE(registro->carregada(C::Nome));
    fx::titles::atualizarListaTitulos(QStringLiteral("2"));
    auto *lista = qobject_cast<FrmTitulos_relaciona *>(registro->tela(C::Nome));
    ASSERT_TRUE(lista);
    EXPECT_EQ(lista->lvwRelaciona->linhaSelecionada(), 1);
    EXPECT_FALSE(lista->lvwRelaciona->marcado(1));
    // A code not listed selects nothing new; closing the entry selects the first row.
    lista->lvwRelaciona->limparSelecao();
    lista->BprPosicionaLista(QStringLiteral("99"));
    EXPECT_EQ(lista->lvwRelaciona->linhaSelecionada(), -1);
    fx::titles::atualizarListaTitulosAoFechar();
    EXPECT_EQ(lista->lvwRelaciona->linhaSelecionada(), 0);
}

// --- the offer to clean up overdue titles --------------------------------------------------

class OfertaLimpeza : public AmbienteLista {
protected:
    void SetUp() override
    {
        AmbienteLista::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
    }
    static QString oferta(int dias)
    {
        return QStringLiteral("Existem títulos vencidos há pelo menos %1 dias em relação a data de hoje (15/03/2024)."
                              " Deseja excluir estes títulos?")
            .arg(dias);
    }
    static QStringList limpos()
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO_EXCLUIDO ORDER BY 1")); !rs.fim();
             rs.proximo())
            r << rs.texto(QStringLiteral("Cod_Titulo"));
        return r;
    }
};

TEST_F(OfertaLimpeza, FaixaPeloVencimentoMaisAntigo)
{
    struct Caso {
        qint64 dias;
        int faixa;
    };
    for (const Caso &c :
         {Caso{0, 0}, Caso{59, 0}, Caso{60, 60}, Caso{119, 60}, Caso{120, 120}, Caso{179, 120}, Caso{180, 180}, Caso{5000, 180}})
        EXPECT_EQ(FrmTitulos_relaciona::faixaVencidos(c.dias), c.faixa) << c.dias;
}

TEST_F(OfertaLimpeza, CinquentaENoveDiasNaoOferecemSessentaSim)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("16/01/2024")}); // 59 days
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    ASSERT_TRUE(lista);
    EXPECT_TRUE(textos().isEmpty());

    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000002"), .vencimento = QStringLiteral("15/01/2024")}); // 60 days
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    lista->CmdPesquisa_Click();
    EXPECT_EQ(textos(), (QStringList{oferta(60), QStringLiteral("Foram limpos 1 títulos vencidos há pelo menos 60 dias.")}));
    EXPECT_EQ(amb.roteiro().mostradas().at(1).icone, plataforma::Icone::Exclamacao);
    EXPECT_EQ(limpos(), QStringList{"2"});
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    // Searched again: only the 59-day title, and no new offer.
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título no valor de 100,00"));
}

TEST_F(OfertaLimpeza, DuzentosDiasOferecemCentoEOitentaEDepoisSessentaParaOResto)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("27/08/2023")}); // 201 days
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000002"), .vencimento = QStringLiteral("05/01/2024")}); // 70 days
    inserirTitulo({.cod = 3, .nosso = QStringLiteral("00000003"), .vencimento = QStringLiteral("10/04/2024")});
    // Due on sight, holding an old placeholder date: swept with the others.
    inserirTitulo({.cod = 4,
                   .nosso = QStringLiteral("00000004"),
                   .vencimento = QStringLiteral("01/08/2023"),
                   .tipoVencimento = QStringLiteral("1")});
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).responder(Resposta::Nao);
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    ASSERT_TRUE(lista);
    EXPECT_EQ(textos(),
              (QStringList{oferta(180), QStringLiteral("Foram limpos 2 títulos vencidos há pelo menos 180 dias."), oferta(60)}));
    EXPECT_EQ(limpos(), (QStringList{"1", "4"}));
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foram encontrados 2 Títulos no valor total de 200,00"));
}

TEST_F(OfertaLimpeza, SoAVistaEApresentacaoNaoOferecem)
{
    inserirTitulo({.cod = 1,
                   .nosso = QStringLiteral("00000001"),
                   .vencimento = QStringLiteral("01/01/2023"),
                   .tipoVencimento = QStringLiteral("1")});
    inserirTitulo({.cod = 2,
                   .nosso = QStringLiteral("00000002"),
                   .vencimento = QStringLiteral("01/01/2023"),
                   .tipoVencimento = QStringLiteral("9")});
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    ASSERT_TRUE(lista);
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 2);
}

// While the offer is up, another workstation deletes title 2, the newest,
// and at once saves a new title, to which the numbering gives the freed code
// 2 and the clock the deleted one's stamp. The offer moves the titles as
// listed: title 1 goes, the new title stays, and the message names the title
// left alone.
TEST_F(OfertaLimpeza, SoOsTitulosComoListadosSaemEOsOutrosSaoNomeados)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("01/01/2024")});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000002"), .vencimento = QStringLiteral("02/01/2024")});
    plataforma::Roteiro roteiro;
    roteiro.aoNaoRoteirizado([](const QString &t) { ADD_FAILURE() << t.toStdString(); });
    roteiro.aoMostrar([](const plataforma::Caixa &c) {
        if (c.texto != oferta(60))
            return;
        for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo = 2").arg(QLatin1String(tabela)));
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000003"),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .seu = QStringLiteral("NOVO")});
    });
    roteiro.responder(Resposta::Sim).responder(Resposta::Ok);
    plataforma::instalar(&roteiro);
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    plataforma::instalar(&amb.roteiro());
    ASSERT_TRUE(lista);
    EXPECT_EQ(roteiro.textos(),
              (QStringList{oferta(60), QStringLiteral("Foram limpos 1 títulos vencidos há pelo menos 60 dias.\n\n"
                                                      "Registro alterado ou excluído por outro usuário. Exclusão não permitida"
                                                      "\n\n00000002-37")}));
    EXPECT_TRUE(roteiro.pedidosEmTransacao().isEmpty());
    EXPECT_EQ(limpos(), QStringList{"1"});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Nosso_Numero || '|' || Seu_Numero FROM TBTITULO WHERE Cod_Titulo = 2"))
                  .toString(),
              QStringLiteral("00000003|NOVO"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO_INSTRUCAO"), QStringLiteral("Cod_Titulo = 2")), 2);
    EXPECT_EQ(lista->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título no valor de 100,00"));
}

TEST_F(OfertaLimpeza, UmTituloQueNaoSeMoveNaoMudaNadaENaoAnunciaLimpeza)
{
    inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000001"), .vencimento = QStringLiteral("01/01/2024")});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000002"), .vencimento = QStringLiteral("02/01/2024")});
    falharAoInserir(QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"), 2);
    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    auto *lista = registro->obter<FrmTitulos_relaciona>(C::Nome);
    ASSERT_TRUE(lista);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().at(0), oferta(60));
    EXPECT_TRUE(textos().at(1).endsWith(
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << textos().at(1).toStdString();
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": falha proposital"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(lista->lvwRelaciona->quantidade(), 2);
}

} // namespace
} // namespace fx::teste::lista
