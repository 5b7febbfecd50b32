// The action button of the consultation screen: "Excluir" deletes the title
// with its instructions and messages in one transaction, only while it is
// as it was shown and still unsent, and tells the outcome once the
// transaction is over; "Imprimir" hands the title to the print dialog,
// which prints it while its boleto prints what it printed when the screen
// loaded it, and a refused print loads the title on the screen again.

#include "tests/titles/consult/tela_apoio.h"

#include "core/valores/datas.h"
#include "remittance/frmtitulos_relaciona_gerados.h"

#include <QCoreApplication>
#include <QPointer>

namespace fx::teste::consulta {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

qint64 contarDoTitulo(const char *tabela, qint64 cod)
{
    return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM %1 WHERE cod_titulo = ?").arg(QLatin1String(tabela)), {cod})
        .toLongLong();
}

TEST_F(TelaConsulta, ExcluirComOCarimboDoCarregamentoApagaTudoEAtualizaALista)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124")});
    abrirPrincipal();
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 2);
    lista()->mbolPrimeiroActivate = false;

    excluirPelaLista(1);
    ASSERT_NE(tela(), nullptr);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela()->CmdImprimir_Excluir);
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Confirma exclusão do Título ?"), QStringLiteral("Título excluído com sucesso")}));
    EXPECT_EQ(amb.roteiro().mostradas().first().icone, Icone::Pergunta);
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    for (const char *tabela : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM"}) {
        EXPECT_EQ(contarDoTitulo(tabela, 1), 0) << tabela;
        EXPECT_GT(contarDoTitulo(tabela, 2), 0) << tabela << " of the other title";
    }
    EXPECT_EQ(tela(), nullptr);
    EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 1);
    EXPECT_FALSE(lista()->mbolPrimeiroActivate);

    // The last one: the list found empty is set to open the entry screen,
    // and does so as it gets the front back from the closing screen.
    amb.roteiro().limpar();
    excluirPelaLista(2);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela()->CmdImprimir_Excluir);
    EXPECT_EQ(textos().last(), QStringLiteral("Título excluído com sucesso"));
    EXPECT_EQ(tela(), nullptr);
    ASSERT_NE(lista(), nullptr);
    EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 0);
    QCoreApplication::processEvents();
    EXPECT_TRUE(registro.carregada(QStringLiteral("FrmTitulos_inclusao")));
    EXPECT_FALSE(lista()->mbolPrimeiroActivate);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), 0);
}

// Another workstation changed the title, or sent it, after it was shown:
// the deletion is refused and every row stays; "Não" changes nothing.
TEST_F(TelaConsulta, UmTituloMudadoOuEnviadoNaoEExcluido)
{
    const struct {
        const char *caso;
        const char *outra; // what the other workstation does
        const char *pergunta;
    } casos[] = {
        {"carimbo mudado", "UPDATE TBTITULO SET Ult_atualizacao = '02/03/2024 10:00:00' WHERE Cod_Titulo = 1", "Sim"},
        {"enviado", "UPDATE TBTITULO SET numero_registro = 7 WHERE Cod_Titulo = 1", "Sim"},
        {"não", "UPDATE TBTITULO SET Seu_Numero = Seu_Numero WHERE Cod_Titulo = 1", "Nao"},
    };
    inserirTitulo({});
    abrirPrincipal();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        excluirPelaLista(1);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        {
            Conexao outra(QStringLiteral("outra estacao"));
            outra.abrir(amb.caminhoBanco());
            outra.executar(QString::fromLatin1(c.outra));
        }
        const auto antes = retrato();
        const bool sim = qstrcmp(c.pergunta, "Sim") == 0;
        amb.roteiro().responder(sim ? Resposta::Sim : Resposta::Nao);
        if (sim)
            amb.roteiro().responder(Resposta::Ok);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(tela(), t) << "the screen stays open";
        if (sim) {
            EXPECT_EQ(textos(),
                      (QStringList{QStringLiteral("Confirma exclusão do Título ?"),
                                   QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida")}));
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        } else {
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma exclusão do Título ?")});
        }
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        // Back as it was for the next case.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ult_atualizacao = ?, numero_registro = 0 WHERE Cod_Titulo = 1"),
                           {CarimboCarregado});
    }
}

// The title shown was deleted by another workstation, which at once saved a
// new title: the numbering gave it the freed code and the clock, standing
// still, the stamp the screen holds. "Excluir" refuses as for a change by
// someone else, and the new title keeps its row, instruction and message.
TEST_F(TelaConsulta, UmNovoTituloSobOCodigoLiberadoNaoEExcluido)
{
    inserirTitulo({.ua = carimboAgora()}); // saved in this very second
    abrirPrincipal();
    excluirPelaLista(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);

    ASSERT_EQ(outraEstacaoRecriaOTitulo(amb.caminhoBanco(), 1), 1);
    ASSERT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + t->txt_ult_atualizacao->text() + u'\'');
    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(t->CmdImprimir_Excluir);

    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'NOVO'"));
    EXPECT_EQ(contarDoTitulo("TBTITULO_INSTRUCAO", 1), 1);
    EXPECT_EQ(contarDoTitulo("TBTITULO_MENSAGEM", 1), 1);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma exclusão do Título ?"),
                                     QStringLiteral("Registro alterado ou excluído por outro usuário. Exclusão não permitida")}));
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(tela(), t) << "the screen stays open";
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

// "Imprimir" prints the title shown and no other. The title shown was
// deleted by another workstation, which may at once have saved a new title:
// it got the freed code and, the clock standing still, the stamp the screen
// holds. The print dialog refuses as the deletion does, prints and marks
// nothing, and closes, every time; the screen stays open, showing the title
// it showed, never the new one.
TEST_F(TelaConsulta, ImprimirNaoImprimeUmNovoTituloSobOCodigoLiberado)
{
    for (const bool recriado : {true, false}) {
        SCOPED_TRACE(recriado ? "recriado" : "excluído");
        for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        TituloTeste titulo = tituloImpresso();
        titulo.ua = carimboAgora(); // saved in this very second
        inserirTitulo(titulo);
        if (!principal)
            abrirPrincipal();
        consultar(1);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));

        if (recriado) {
            ASSERT_EQ(outraEstacaoRecriaOTitulo(amb.caminhoBanco(), 1), 1);
            ASSERT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + t->txt_ult_atualizacao->text() + u'\'');
        } else {
            outraEstacao({QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 1")}, amb.caminhoBanco());
        }
        const auto antes = retrato();
        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            amb.roteiro().limpar();
            DialogoImpressao dialogo;
            amb.roteiro().responder(Resposta::Ok);
            clicar(t->CmdImprimir_Excluir);

            EXPECT_EQ(dialogo.mostrado, 1);
            EXPECT_EQ(dialogo.resultado, QDialog::Rejected);
            EXPECT_EQ(textos(), QStringList{RecusaImpressao});
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
            EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
            EXPECT_EQ(retrato(), antes);
            ASSERT_EQ(tela(), t) << "the screen stays open";
            EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("NF-1"));
            EXPECT_EQ(t->txtNosso_numero->text(), QStringLiteral("00000123"));
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
        }
        if (recriado)
            EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'NOVO'"));
    }
}

// The title as shown prints, and prints again from the same screen: the
// mark of the first print restamped it, and the screen holds that stamp. A
// title another workstation changed after it was shown, before "Imprimir"
// or while the question is up, is refused and nothing is printed.
TEST_F(TelaConsulta, ImprimirImprimeOTituloMostradoERecusaUmTituloMudado)
{
    inserirTitulo({.respImpressao = QStringLiteral("C"),
                   .bloqueto = 5,
                   .carteira = 12,
                   .documento = 1,
                   .tipoSacador = QString(),
                   .codSacador = QString()});
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    const auto mudarEmOutraEstacao = [this] {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("UPDATE TBTITULO SET Seu_Numero = 'MUDADO', Ult_atualizacao = '15/03/2024 10:00:07'"
                                      " WHERE Cod_Titulo = 1"));
    };

    for (int vez = 1; vez <= 2; ++vez) {
        SCOPED_TRACE(vez);
        amb.roteiro().limpar();
        DialogoImpressao dialogo;
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(dialogo.resultado, QDialog::Accepted);
        EXPECT_EQ(textos(),
                  (QStringList{QStringLiteral("Confirma impressão do Título?"), QStringLiteral("Título impresso com sucesso")}));
        EXPECT_EQ(amb.roteiro().impressoes().size(), 1);
        EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));
        EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + t->txt_ult_atualizacao->text() + u'\'');
    }

    // Changed while the question is up: refused in the job's own read.
    amb.roteiro().limpar();
    amb.roteiro().aoMostrar([&](const plataforma::Caixa &c) {
        if (c.texto == QStringLiteral("Confirma impressão do Título?"))
            mudarEmOutraEstacao();
    });
    {
        DialogoImpressao dialogo;
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(dialogo.resultado, QDialog::Rejected);
    }
    amb.roteiro().aoMostrar({});
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do Título?"), RecusaImpressao}));
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), QStringLiteral("'15/03/2024 10:00:07'"));

    // Refused, the screen shows the title as it is now, and the next print
    // prints it.
    EXPECT_EQ(tela(), t);
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("MUDADO"));
    amb.roteiro().limpar();
    {
        DialogoImpressao dialogo;
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        clicar(t->CmdImprimir_Excluir);
        EXPECT_EQ(dialogo.resultado, QDialog::Accepted);
    }
    EXPECT_EQ(textos(), (QStringList{PerguntaImpressao, SucessoImpressao}));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    if (temPdftotext())
        EXPECT_TRUE(paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f').contains(QStringLiteral("MUDADO")));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + t->txt_ult_atualizacao->text() + u'\'');
    EXPECT_EQ(tela(), t);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

// A consultation left open while another workstation applies the bank's
// return, or registers the title: the stamp changes, and the occurrence or
// registration with it, but nothing the boleto prints. "Imprimir" prints
// the title as shown, as often as asked; the print's mark takes nothing of
// what the other workstation wrote, and the screen keeps the stamp it
// loaded, which the other write, not its own, replaced.
TEST_F(TelaConsulta, ImprimirNaoRecusaUmaMudancaQueOBoletoNaoMostra)
{
    const struct {
        const char *caso;
        QStringList outra;
        const char *coluna; // what the other workstation wrote, and keeps
        const char *valor;
    } casos[] = {
        {"só o carimbo",
         {QStringLiteral("UPDATE TBTITULO SET Ult_atualizacao = '15/03/2024 10:00:07' WHERE Cod_Titulo = 1")},
         "Ult_atualizacao",
         "'15/03/2024 10:00:07'"},
        // As the return writes a title's occurrence.
        {"ocorrência de um retorno",
         {QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, cod_ocorrencia_rejeitada = '0', data_ocorrencia = '140324',"
                         " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, '15/03/2024 10:00:00') WHERE Cod_Titulo = 1")},
         "cod_ocorrencia || '/' || data_ocorrencia",
         "'6/140324'"},
        {"registro",
         {QStringLiteral("UPDATE TBTITULO SET numero_registro = 7, data_registro = '14/03/2024',"
                         " Ult_atualizacao = '15/03/2024 10:00:07' WHERE Cod_Titulo = 1")},
         "numero_registro",
         "7"},
    };
    inserirTitulo(tituloImpresso());
    abrirPrincipal();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        inserirTitulo(tituloImpresso());
        consultar(1);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        outraEstacao(c.outra, amb.caminhoBanco());

        for (int vez = 1; vez <= 2; ++vez) {
            SCOPED_TRACE(vez);
            amb.roteiro().limpar();
            {
                DialogoImpressao dialogo;
                amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
                clicar(t->CmdImprimir_Excluir);
                EXPECT_EQ(dialogo.resultado, QDialog::Accepted);
            }
            EXPECT_EQ(textos(), (QStringList{PerguntaImpressao, SucessoImpressao}));
            ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
            EXPECT_EQ(amb.roteiro().impressoes().first()->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
            if (temPdftotext())
                EXPECT_TRUE(paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f').contains(QStringLiteral("NF-1")));
            EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));
            if (qstrcmp(c.coluna, "Ult_atualizacao") != 0)
                EXPECT_EQ(colunaTitulo(QString::fromLatin1(c.coluna)), QString::fromLatin1(c.valor));
            EXPECT_EQ(t->txt_ult_atualizacao->text(), CarimboCarregado);
            EXPECT_EQ(tela(), t);
        }
        EXPECT_NE(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + CarimboCarregado + u'\'');
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// Another workstation changed what the boleto prints, of the title or of
// its beneficiary, after the consultation showed it: "Imprimir" is refused
// before the question and prints nothing; the screen then shows the title
// as a consultation opened now shows it, and the next "Imprimir" prints it
// as it is now.
TEST_F(TelaConsulta, UmaMudancaDoQueOBoletoMostraRecusaERecarregaATela)
{
    const QString carimbo = QStringLiteral(" Ult_atualizacao = '15/03/2024 10:00:07' WHERE Cod_Titulo = 1");
    const struct {
        const char *caso;
        QStringList outra;
        const char *impresso;     // printed now
        const char *semImpressao; // printed no more
    } casos[] = {
        {"seu número", {QStringLiteral("UPDATE TBTITULO SET Seu_Numero = 'MUDADO',") + carimbo}, "MUDADO", "NF-1"},
        {"valor", {QStringLiteral("UPDATE TBTITULO SET Valor_Titulo = 250.5,") + carimbo}, "250,50", "100,00"},
        {"pagador",
         {QStringLiteral("UPDATE TBTITULO SET Nome_Sacado = 'OUTRO PAGADOR',") + carimbo},
         "OUTRO PAGADOR",
         "PAGADOR UM"},
        {"mensagem da frente tirada",
         {QStringLiteral("DELETE FROM TBTITULO_MENSAGEM WHERE cod_titulo = 1 AND Local_Impressao = 'F'"),
          QStringLiteral("UPDATE TBTITULO SET Ind_Msg_frente = 'N',") + carimbo},
         "NF-1",
         "Linha 2"},
        {"instrução tirada",
         {QStringLiteral("DELETE FROM TBTITULO_INSTRUCAO WHERE cod_titulo = 1 AND cod_texto_instrucao = 9"),
          QStringLiteral("UPDATE TBTITULO SET") + carimbo},
         "NF-1",
         "juros ao dia"},
        {"nome do beneficiário",
         {QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = 'BENEFICIARIO NOVO'")},
         "BENEFICIARIO NOVO",
         "BENEFICIARIO UM"},
    };
    inserirTitulo(tituloImpresso());
    abrirPrincipal();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Nome_cedente = 'BENEFICIARIO UM'"));
        inserirTitulo(tituloImpresso());
        consultar(1);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        outraEstacao(c.outra, amb.caminhoBanco());
        const auto antes = retrato();

        amb.roteiro().limpar();
        {
            DialogoImpressao dialogo;
            amb.roteiro().responder(Resposta::Ok);
            clicar(t->CmdImprimir_Excluir);
            EXPECT_EQ(dialogo.resultado, QDialog::Rejected);
        }
        EXPECT_EQ(textos(), QStringList{RecusaImpressao});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
        EXPECT_EQ(retrato(), antes);
        ASSERT_EQ(tela(), t) << "the screen stays open";
        EXPECT_EQ(t->txt_ult_atualizacao->text(), colunaTitulo(QStringLiteral("Ult_atualizacao")).mid(1).chopped(1));

        amb.roteiro().limpar();
        {
            DialogoImpressao dialogo;
            amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
            clicar(t->CmdImprimir_Excluir);
            EXPECT_EQ(dialogo.resultado, QDialog::Accepted);
        }
        EXPECT_EQ(textos(), (QStringList{PerguntaImpressao, SucessoImpressao}));
        ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
        if (temPdftotext()) {
            const QString texto = paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f');
            EXPECT_TRUE(texto.contains(QString::fromUtf8(c.impresso))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QString::fromUtf8(c.semImpressao))) << texto.toStdString();
        }
        EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));

        // The screen loaded again is the one a consultation opened now shows.
        const QStringList recarregada = quadroDaTela(*t);
        consultar(1);
        ASSERT_NE(tela(), nullptr);
        EXPECT_EQ(recarregada, quadroDaTela(*tela()));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// A title deleted elsewhere after it was shown: told as an error, what was
// left of it deleted, the screen closed.
TEST_F(TelaConsulta, UmTituloJaExcluidoDizErroEApagaOQueSobrou)
{
    inserirTitulo({});
    abrirPrincipal();
    excluirPelaLista(1);
    ASSERT_NE(tela(), nullptr);
    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 1"));
    }
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela()->CmdImprimir_Excluir);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma exclusão do Título ?"), QStringLiteral("Erro ao excluir Titulo")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(contarDoTitulo("TBTITULO_INSTRUCAO", 1), 0);
    EXPECT_EQ(contarDoTitulo("TBTITULO_MENSAGEM", 1), 0);
    EXPECT_EQ(tela(), nullptr);
}

// A failing step leaves the title and all its rows.
TEST_F(TelaConsulta, UmaFalhaNaExclusaoDesfazTudo)
{
    inserirTitulo({});
    abrirPrincipal();
    excluirPelaLista(1);
    ASSERT_NE(tela(), nullptr);
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_msg BEFORE DELETE ON TBTITULO_MENSAGEM"
                                      " BEGIN SELECT RAISE(ABORT, 'falha proposital'); END"));
    const auto antes = retrato();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela()->CmdImprimir_Excluir);
    EXPECT_EQ(retrato(), antes);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().last().startsWith(QStringLiteral("Erro ao excluir Titulo"))) << textos().last().toStdString();
    EXPECT_TRUE(textos().last().endsWith(
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << textos().last().toStdString();
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": falha proposital"))) << amb.textoDoLog().toStdString();
    EXPECT_NE(tela(), nullptr);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

// "Imprimir" hands the print dialog the title and its kind: "CCB" for the
// envelope (bloqueto 5), "CSB" for the carnê, with what names the title as
// it was shown (beneficiary, nosso número, stamp); the screen stays open.
TEST_F(TelaConsulta, ImprimirPassaOTituloEOTipoAoDialogo)
{
    inserirTitulo({.respImpressao = QStringLiteral("C"), .bloqueto = 5, .completo = false});
    inserirTitulo({.cod = 2,
                   .nosso = QStringLiteral("00000124"),
                   .respImpressao = QStringLiteral("C"),
                   .bloqueto = 6,
                   .carteira = 2,
                   .completo = false});
    abrirPrincipal();
    registro.registrarTela(
        titles::NomeImpressaoTitulo, [](QWidget *) { return new ImpressaoSubstituta; }, ModoTela::Modal);
    QStringList vistos;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        auto *d = dynamic_cast<ImpressaoSubstituta *>(janela);
        EXPECT_NE(d, nullptr);
        if (d)
            vistos << QStringList{d->campo("txt_cod_titulo"), d->campo("txt_CCB_CSB"), d->campo("txt_cod_cedente"),
                                  d->campo("txt_nosso_numero"), d->campo("txt_ult_atualizacao")}
                          .join(u' ');
        return 1;
    });
    for (qint64 cod : {1, 2}) {
        consultar(cod);
        ASSERT_NE(tela(), nullptr);
        clicar(tela()->CmdImprimir_Excluir);
        EXPECT_NE(tela(), nullptr);
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 CCB ") + Cedente + QStringLiteral(" 00000123 ") + CarimboCarregado,
                                   QStringLiteral("2 CSB ") + Cedente + QStringLiteral(" 00000124 ") + CarimboCarregado}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

} // namespace
} // namespace fx::teste::consulta
