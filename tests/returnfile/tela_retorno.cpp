// The return screen driven as a user would: the file chosen in the open
// dialog, its rows listed, sorted by a heading, and applied once.

#include "tests/returnfile/retorno_apoio.h"

#include "returnfile/frmarquivoretorno.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "tests/support/pdf.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <memory>
#include <optional>
#include <string>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Resposta;
using fx::retorno::FrmArquivoRetorno;

class TelaRetorno : public RetornoBase { };

TEST_F(TelaRetorno, EscolheListaOrdenaEApropriaUmaVez)
{
    auto tela = std::make_unique<FrmArquivoRetorno>();
    EXPECT_FALSE(tela->CmdApropria->isEnabled());
    EXPECT_FALSE(tela->CmdImp->isEnabled());

    // Cancelling the dialog changes nothing but the list and the name.
    amb.roteiro().arquivo(std::nullopt);
    tela->CmdEscolhe->click();
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
    EXPECT_FALSE(tela->CmdImp->isEnabled());

    const QString caminho = gravarArquivo(amb, QStringLiteral("tela.ret"), linhasBoas());
    amb.roteiro().arquivo(caminho);
    tela->CmdEscolhe->click();
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    EXPECT_EQ(amb.roteiro().dialogosMostrados().last().dialogo.titulo, QStringLiteral("Informe o caminho do arquivo"));
    EXPECT_EQ(tela->txtremessa->text(), caminho);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Apropriação de Arquivo Retorno - ") + caminho);
    EXPECT_TRUE(tela->TxtNomeCedente->text().endsWith(QStringLiteral(" - EMPRESA MODELO")));
    ASSERT_EQ(tela->lvwTitulos->quantidade(), 5);
    EXPECT_EQ(tela->lvwTitulos->texto(0), QStringLiteral("00012345-00"));
    EXPECT_EQ(tela->LblTotal->text(), QStringLiteral("Foram listado(s) 5 Título(s) para impressão no total de 2.469,13"));
    EXPECT_TRUE(tela->CmdApropria->isEnabled());
    EXPECT_TRUE(tela->CmdImp->isEnabled());
    EXPECT_TRUE(tela->cmdImpDetalhes->isEnabled());

    // "Valor" sorts by amount, through its hidden column; a second click inverts.
    tela->lvwTitulos_ColumnClick(FrmArquivoRetorno::Valor);
    tela->lvwTitulos_ColumnClick(FrmArquivoRetorno::Valor);
    QStringList valores;
    for (int i = 0; i < tela->lvwTitulos->quantidade(); ++i)
        valores << tela->lvwTitulos->subItem(i, FrmArquivoRetorno::Valor);
    EXPECT_EQ(valores, (QStringList{QString(), QString(), QStringLiteral("0,01"), QStringLiteral("1.234,56"),
                                    QStringLiteral("1.234,56")}));
    tela->lvwTitulos_ColumnClick(FrmArquivoRetorno::Valor);
    EXPECT_EQ(tela->lvwTitulos->subItem(0, FrmArquivoRetorno::Valor), QStringLiteral("1.234,56"));

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela->CmdApropria->click();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT cod_ocorrencia FROM TBTITULO WHERE Cod_Titulo = 1")).toInt(), 6);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT cod_ocorrencia FROM TBTITULO_EXCLUIDO WHERE Cod_Titulo = 5")).toInt(),
              9);
    // Applied once: choosing the file again is needed to apply it again.
    EXPECT_FALSE(tela->CmdApropria->isEnabled());
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// A file of a weekend holds two records of one title: its entry confirmed
// (02), then its payment (06); and for another title its entry, then its
// write-off (09). Sorted by any heading, either way, the list is only a view:
// the apply takes the records in the file's order, and the later one stays.
TEST_F(TelaRetorno, ORegistroPosteriorDoArquivoFicaQualquerQueSejaAOrdemDaLista)
{
    Detalhe entrada;
    entrada.ocorrencia = QStringLiteral("02");
    Detalhe pago = entrada;
    pago.ocorrencia = QStringLiteral("06");
    pago.credito = QStringLiteral("040324");
    pago.valor = QStringLiteral("0000000123500");
    pago.motivos = QStringLiteral("00        ");
    Detalhe entradaB = entrada;
    entradaB.nosso = QStringLiteral("0001234601");
    Detalhe baixa = entradaB;
    baixa.ocorrencia = QStringLiteral("09");
    baixa.credito = QStringLiteral("040324");
    baixa.motivos = QStringLiteral("10        ");
    const QString caminho = gravarArquivo(
        amb, QStringLiteral("fimdesemana.ret"),
        {cabecalho(codigo), detalhe(entrada, 2), detalhe(entradaB, 3), detalhe(pago, 4), detalhe(baixa, 5), trailer(6)});

    auto tela = std::make_unique<FrmArquivoRetorno>();
    tela->resize(1800, 600);
    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    QHeaderView *h = tela->lvwTitulos->header();
    const auto clicarCabecalho = [&](int c) {
        const QPoint p(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2);
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {}, p);
    };
    const auto ocorrencia = [](qint64 cod) {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT cod_ocorrencia FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}).toInt();
    };
    using C = FrmArquivoRetorno;
    bool algumaOrdemInvertida = false;
    for (const int coluna : {0, int(C::Historico), int(C::Vencimento), int(C::Valor), int(C::DataCredito), int(C::Ocorrencia),
                             int(C::Rejeitada), int(C::Cedente)}) {
        // Each click inverts the order in force: twice, both ways.
        for (const int vez : {1, 2}) {
            SCOPED_TRACE(h->model()->headerData(coluna, Qt::Horizontal).toString().toStdString() + ", vez "
                         + std::to_string(vez));
            // The titles as before the file, and no answer of it kept.
            gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0 WHERE Cod_Titulo IN (1, 2)"));
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
            amb.roteiro().limpar();
            amb.roteiro().arquivo(caminho);
            tela->CmdEscolhe->click();
            ASSERT_EQ(tela->lvwTitulos->quantidade(), 4);
            ASSERT_TRUE(tela->CmdApropria->isEnabled());
            clicarCabecalho(coluna);
            QStringList ordem;
            for (int l = 0; l < tela->lvwTitulos->quantidade(); ++l)
                ordem << tela->lvwTitulos->texto(l) + u' ' + tela->lvwTitulos->subItem(l, C::Ocorrencia);
            if (ordem.indexOf(QStringLiteral("00012345-00 06")) < ordem.indexOf(QStringLiteral("00012345-00 02"))
                || ordem.indexOf(QStringLiteral("00012346-01 09")) < ordem.indexOf(QStringLiteral("00012346-01 02")))
                algumaOrdemInvertida = true;

            amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
            tela->CmdApropria->click();
            EXPECT_EQ(amb.roteiro().textos().last(),
                      QStringLiteral("Arquivo apropriado com sucesso. Verifique a situação de cada título na tela de"
                                     " Relaciona Títulos Gerados."));
            EXPECT_EQ(ocorrencia(1), 6) << ordem.join(u' ').toStdString();
            EXPECT_EQ(ocorrencia(2), 9) << ordem.join(u' ').toStdString();
        }
    }
    // The clicks did show the later records first.
    EXPECT_TRUE(algumaOrdemInvertida);
}

// A refused or failed reading after a good one leaves nothing to apply: the
// list is empty and "Apropriar" disabled, so the good file's records cannot
// be applied under the refused file's name, nor an empty list told applied.
// A read that lists no title record is no file to apply either.
TEST_F(TelaRetorno, UmaLeituraSemRegistrosDepoisDeUmArquivoBomNaoDeixaApropriar)
{
    QStringList invalido = linhasBoas();
    por(invalido[1], 109, QStringLiteral("X6"));
    const struct {
        const char *nome;
        std::optional<QString> arquivo; // nothing: the dialog cancelled
        QStringList textos;
    } casos[] = {
        {"linhas terminadas só por LF",
         gravarArquivo(amb, QStringLiteral("lf.ret"), linhasBoas(), "\n"),
         {QStringLiteral("Arquivo inválido. HEADER tem tamanho maior que 1000 bytes.")}},
        {"registro de título inválido",
         gravarArquivo(amb, QStringLiteral("invalido.ret"), invalido),
         {QStringLiteral("Arquivo inválido. O registro de título da linha 2 tem o código de ocorrência inválido.")}},
        {"arquivo que não existe", amb.pastaDados() + QStringLiteral("/nao-existe.ret"), {}},
        {"só o cabeçalho", gravarArquivo(amb, QStringLiteral("cabecalho.ret"), {cabecalho(codigo), trailer(2)}), {}},
        {"escolha cancelada", std::nullopt, {}},
    };
    auto tela = std::make_unique<FrmArquivoRetorno>();
    const QString bom = gravarArquivo(amb, QStringLiteral("bom.ret"), linhasBoas());
    const QStringList antes = fotografiaTitulos();
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        amb.roteiro().arquivo(bom);
        tela->CmdEscolhe->click();
        ASSERT_EQ(tela->lvwTitulos->quantidade(), 5);
        ASSERT_TRUE(tela->CmdApropria->isEnabled());

        amb.roteiro().limpar();
        amb.roteiro().aceitarAvisos(false);
        amb.roteiro().arquivo(caso.arquivo);
        const bool caixa = caso.arquivo && !caso.textos.isEmpty();
        const bool falha = caso.arquivo && caso.arquivo->endsWith(QStringLiteral("nao-existe.ret"));
        if (caixa || falha)
            amb.roteiro().responder(Resposta::Ok);
        tela->CmdEscolhe->click();
        if (caixa) {
            EXPECT_EQ(amb.roteiro().textos(), caso.textos);
        } else if (falha) {
            ASSERT_EQ(amb.roteiro().textos().size(), 1);
        } else {
            EXPECT_TRUE(amb.roteiro().textos().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
        }
        EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
        EXPECT_FALSE(tela->CmdApropria->isEnabled());

        // Even run by hand, the command writes nothing and tells no success.
        amb.roteiro().limpar();
        tela->CmdApropria_Click();
        EXPECT_TRUE(amb.roteiro().textos().isEmpty()) << amb.roteiro().textos().join(u'|').toStdString();
        EXPECT_EQ(fotografiaTitulos(), antes);
    }
}

// The apply asks first: No writes nothing and leaves the command on; Yes
// applies and tells the success after the commit.
TEST_F(TelaRetorno, ApropriarPerguntaAntesEMostraOSucessoDepois)
{
    auto tela = std::make_unique<FrmArquivoRetorno>();
    amb.roteiro().arquivo(gravarArquivo(amb, QStringLiteral("pergunta.ret"), linhasBoas()));
    tela->CmdEscolhe->click();
    ASSERT_TRUE(tela->CmdApropria->isEnabled());
    const QStringList antes = fotografiaTitulos();

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao);
    tela->CmdApropria->click();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Deseja apropriar o arquivo retorno ?")});
    EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Pergunta);
    EXPECT_EQ(fotografiaTitulos(), antes);
    EXPECT_TRUE(tela->CmdApropria->isEnabled());

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela->CmdApropria->click();
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Deseja apropriar o arquivo retorno ?"),
                           QStringLiteral("Arquivo apropriado com sucesso. Verifique a situação de cada título na tela"
                                          " de Relaciona Títulos Gerados.")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Informacao);
    EXPECT_NE(fotografiaTitulos(), antes);
    EXPECT_FALSE(tela->CmdApropria->isEnabled());
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// The footer and "Relatório" belong to the list: whenever the list is
// emptied (a refused file, one that cannot be read, a cancelled choice, a
// file without title records) the count and total go and the list report
// cannot be asked for; the detailed report stays, for the lines kept.
TEST_F(TelaRetorno, ListaEsvaziadaLevaORodapeEORelatorio)
{
    QStringList cabecalhoRuim = linhasBoas();
    por(cabecalhoRuim[0], 1, QStringLiteral("X"));
    QStringList registroRuim = linhasBoas();
    por(registroRuim[2], 111, QStringLiteral("320324"));
    const struct {
        const char *nome;
        std::optional<QString> arquivo; // nothing: the dialog cancelled
        bool caixa;                     // the reading tells why it listed nothing
        QString rodape;
    } casos[] = {
        {"cabeçalho recusado", gravarArquivo(amb, QStringLiteral("ruim.ret"), cabecalhoRuim), true, QString()},
        {"registro recusado", gravarArquivo(amb, QStringLiteral("registro.ret"), registroRuim), true, QString()},
        {"arquivo que não existe", amb.pastaDados() + QStringLiteral("/nao-existe.ret"), true, QString()},
        {"escolha cancelada", std::nullopt, false, QString()},
        {"só o cabeçalho", gravarArquivo(amb, QStringLiteral("cabecalho.ret"), {cabecalho(codigo), trailer(2)}), false,
         QStringLiteral("Foram listado(s) 0 Título(s) para impressão no total de 0,00")},
    };
    auto tela = std::make_unique<FrmArquivoRetorno>();
    const QString bom = gravarArquivo(amb, QStringLiteral("bom.ret"), linhasBoas());
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        amb.roteiro().arquivo(bom);
        tela->CmdEscolhe->click();
        ASSERT_EQ(tela->lvwTitulos->quantidade(), 5);
        ASSERT_EQ(tela->LblTotal->text(), QStringLiteral("Foram listado(s) 5 Título(s) para impressão no total de 2.469,13"));
        ASSERT_TRUE(tela->CmdImp->isEnabled());

        amb.roteiro().limpar();
        amb.roteiro().aceitarAvisos(false);
        amb.roteiro().arquivo(caso.arquivo);
        if (caso.caixa)
            amb.roteiro().responder(Resposta::Ok);
        tela->CmdEscolhe->click();
        EXPECT_EQ(amb.roteiro().textos().size(), caso.caixa ? 1 : 0);
        EXPECT_TRUE(amb.roteiro().pendentes().isEmpty());
        EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
        EXPECT_EQ(tela->LblTotal->text(), caso.rodape);
        EXPECT_FALSE(tela->CmdImp->isEnabled());
        EXPECT_FALSE(tela->CmdApropria->isEnabled());
        EXPECT_TRUE(tela->cmdImpDetalhes->isEnabled());
    }
}

// The list shows the bank's date of every record beside its occurrence, and
// a click on its heading sorts by the date, not by its text.
TEST_F(TelaRetorno, AListaMostraADataDeCadaOcorrenciaEOrdenaPorEla)
{
    QStringList linhas{cabecalho(codigo)};
    for (const char *data : {"010124", "311223", "150224"}) {
        Detalhe d;
        d.data = QString::fromLatin1(data);
        linhas << detalhe(d, int(linhas.size()) + 1);
    }
    auto tela = std::make_unique<FrmArquivoRetorno>();
    tela->resize(1366, 600);
    tela->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(tela.get()));
    amb.roteiro().arquivo(gravarArquivo(amb, QStringLiteral("datas.ret"), linhas));
    tela->CmdEscolhe->click();
    ASSERT_EQ(tela->lvwTitulos->quantidade(), 3);
    QHeaderView *h = tela->lvwTitulos->header();
    EXPECT_EQ(h->model()->headerData(FrmArquivoRetorno::DataOcorrencia, Qt::Horizontal).toString(),
              QStringLiteral("Data da Ocorrência"));
    EXPECT_EQ(h->visualIndex(FrmArquivoRetorno::DataOcorrencia), h->visualIndex(FrmArquivoRetorno::Ocorrencia) + 1);
    const auto clicarCabecalho = [&] {
        const int c = FrmArquivoRetorno::DataOcorrencia;
        QTest::mouseClick(h->viewport(), Qt::LeftButton, {},
                          QPoint(h->sectionViewportPosition(c) + h->sectionSize(c) / 2, h->height() / 2));
    };
    const auto datas = [&] {
        QStringList d;
        for (int l = 0; l < tela->lvwTitulos->quantidade(); ++l)
            d << tela->lvwTitulos->subItem(l, FrmArquivoRetorno::DataOcorrencia);
        return d;
    };
    EXPECT_EQ(datas(), (QStringList{QStringLiteral("01/01/2024"), QStringLiteral("31/12/2023"), QStringLiteral("15/02/2024")}));
    // Each click inverts the order in force.
    clicarCabecalho();
    EXPECT_EQ(datas(), (QStringList{QStringLiteral("15/02/2024"), QStringLiteral("01/01/2024"), QStringLiteral("31/12/2023")}));
    clicarCabecalho();
    EXPECT_EQ(datas(), (QStringList{QStringLiteral("31/12/2023"), QStringLiteral("01/01/2024"), QStringLiteral("15/02/2024")}));
}

// Two clerks' files on the screen: Tuesday's applied, then Monday's, which
// another clerk had chosen before. Monday's apply writes nothing and says
// which records it left, never a success.
TEST_F(TelaRetorno, UmArquivoMaisAntigoApropriadoDepoisDizOQueDeixou)
{
    Detalhe pago;
    pago.ocorrencia = QStringLiteral("06");
    pago.data = QStringLiteral("120324");
    Detalhe entrada = pago;
    entrada.ocorrencia = QStringLiteral("02");
    entrada.data = QStringLiteral("110324");
    const QString terca = gravarArquivo(amb, QStringLiteral("terca.ret"), {cabecalho(codigo), detalhe(pago, 2), trailer(3)});
    const QString segunda = gravarArquivo(amb, QStringLiteral("segunda.ret"),
                                          {cabecalho(codigo), detalhe(entrada, 2), trailer(3)});
    auto clerkSegunda = std::make_unique<FrmArquivoRetorno>();
    amb.roteiro().arquivo(segunda);
    clerkSegunda->CmdEscolhe->click();
    ASSERT_EQ(clerkSegunda->lvwTitulos->quantidade(), 1);
    EXPECT_EQ(clerkSegunda->lvwTitulos->subItem(0, FrmArquivoRetorno::DataOcorrencia), QStringLiteral("11/03/2024"));

    auto clerkTerca = std::make_unique<FrmArquivoRetorno>();
    amb.roteiro().arquivo(terca);
    clerkTerca->CmdEscolhe->click();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clerkTerca->CmdApropria->click();

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clerkSegunda->CmdApropria->click();
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Deseja apropriar o arquivo retorno ?"),
                           QStringLiteral("Nada foi apropriado. 1 registro(s) do arquivo não foram apropriados: o título já"
                                          " tem uma resposta do banco que vem depois deles, que foi mantida (uma resposta de"
                                          " data posterior, ou do mesmo dia que vem depois na ordem do dia: primeiro a"
                                          " rejeição da entrada, depois a confirmação da entrada, depois as outras"
                                          " respostas).\n00012345-00: ocorrência 02 de 11/03/2024; o título tem a"
                                          " ocorrência 06 de 12/03/2024.")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, fx::plataforma::Icone::Exclamacao);
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia FROM TBTITULO"
                                             " WHERE Cod_Titulo = 1"))
                  .toString(),
              QStringLiteral("6|12/03/2024"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
}

// Both reports read back from their PDF hold every listed row and every kept
// record but the trailer; answering No prints nothing.
TEST_F(TelaRetorno, RelatoriosImprimemCadaRegistro)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext missing";
    auto tela = std::make_unique<FrmArquivoRetorno>();
    amb.roteiro().arquivo(gravarArquivo(amb, QStringLiteral("rel.ret"), linhasBoas()));
    tela->CmdEscolhe->click();
    ASSERT_EQ(tela->lvwTitulos->quantidade(), 5);

    amb.roteiro().responder(Resposta::Nao);
    tela->CmdImp->click();
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela->CmdImp->click();
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const QString lista = paginasDoPdf(amb.roteiro().impressoes().last()->pdf).join(u'\n');
    EXPECT_TRUE(lista.contains(QStringLiteral("QMXRM91S - RELACIONA ARQUIVO RETORNO")));
    for (const QString &nosso : {QStringLiteral("00012345-00"), QStringLiteral("00012346-01"), QStringLiteral("00012347-02"),
                                 QStringLiteral("00012348-03"), QStringLiteral("00012349-04")})
        EXPECT_TRUE(lista.contains(nosso)) << nosso.toStdString();
    EXPECT_TRUE(lista.contains(QStringLiteral("Nosso número não cadastrado no sistema.")));
    EXPECT_TRUE(lista.contains(QStringLiteral("CCB - Sem Registro")));
    EXPECT_TRUE(lista.contains(QStringLiteral("G=T1 60 DIAS")));
    EXPECT_EQ(amb.roteiro().textos().last(), QStringLiteral("Relatório impresso com sucesso."));

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela->cmdImpDetalhes->click();
    ASSERT_EQ(amb.roteiro().impressoes().size(), 2);
    const QString detalhado = paginasDoPdf(amb.roteiro().impressoes().last()->pdf).join(u'\n');
    EXPECT_TRUE(detalhado.contains(QStringLiteral("QMXRM91D - RELACIONA ARQUIVO RETORNO DETALHADO")));
    for (const QString &nosso : {QStringLiteral("0001234500"), QStringLiteral("0001234601"), QStringLiteral("0001234702"),
                                 QStringLiteral("0001234803"), QStringLiteral("0001234904")})
        EXPECT_TRUE(detalhado.contains(QStringLiteral("NOSSO NÚMERO: ") + nosso)) << nosso.toStdString();
    EXPECT_EQ(detalhado.count(QStringLiteral("NÚMERO SEQUENCIAL DO REGISTRO: ")), 5); // the trailer left out
    EXPECT_TRUE(detalhado.contains(QStringLiteral("MOTIVO DAS OCORRÊNCIAS: 0102")));
}

// Many rows take several pages: a page that a row does not fit is closed
// with the body's end id, and the page numbers run on.
TEST_F(TelaRetorno, RelatorioDeVariasPaginas)
{
    if (!temPdftotext())
        GTEST_SKIP() << "pdftotext missing";
    QStringList linhas{cabecalho(codigo)};
    for (int i = 0; i < 60; ++i)
        linhas << detalhe(Detalhe{}, i + 2);
    auto tela = std::make_unique<FrmArquivoRetorno>();
    amb.roteiro().arquivo(gravarArquivo(amb, QStringLiteral("longo.ret"), linhas));
    tela->CmdEscolhe->click();
    ASSERT_EQ(tela->lvwTitulos->quantidade(), 60);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela->CmdImp->click();
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    const QStringList paginas = paginasDoPdf(amb.roteiro().impressoes().last()->pdf);
    ASSERT_GE(paginas.size(), 2);
    EXPECT_TRUE(paginas.first().contains(QStringLiteral("QMXRM01 - FIM")));
    EXPECT_TRUE(paginas.at(1).contains(QStringLiteral("002")));
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("FIM")));
    EXPECT_EQ(paginas.join(u'\n').count(QStringLiteral("00012345-00")), 60);
}

TEST_F(TelaRetorno, FecharLimpaOPainelDaBarraDeStatus)
{
    QStringList painel;
    ServicosLista servicos;
    servicos.definirPainel1 = [&painel](const QString &t) { painel << t; };
    definirServicosLista(servicos);
    {
        auto tela = std::make_unique<FrmArquivoRetorno>();
    }
    definirServicosLista({});
    EXPECT_EQ(painel, QStringList{QString()});
}

} // namespace
} // namespace fx::teste::retorno400
