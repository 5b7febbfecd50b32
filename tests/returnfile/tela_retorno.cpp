// The return screen driven as a user would: the file chosen in the open
// dialog, its rows listed, sorted by a heading, and applied once.

#include "tests/returnfile/retorno_apoio.h"

#include "returnfile/frmarquivoretorno.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "tests/support/pdf.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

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

TEST_F(TelaRetorno, ArquivoRecusadoNaoListaEHabilitaOsRelatorios)
{
    auto tela = std::make_unique<FrmArquivoRetorno>();
    QStringList linhas = linhasBoas();
    por(linhas[0], 1, QStringLiteral("X"));
    amb.roteiro().arquivo(gravarArquivo(amb, QStringLiteral("ruim.ret"), linhas)).responder(Resposta::Ok);
    tela->CmdEscolhe->click();
    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Arquivo inválido. Tipo de registro do HEADER inválido.")});
    EXPECT_EQ(tela->lvwTitulos->quantidade(), 0);
    EXPECT_TRUE(tela->LblTotal->text().isEmpty());
    EXPECT_FALSE(tela->CmdApropria->isEnabled());
    EXPECT_TRUE(tela->CmdImp->isEnabled());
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
