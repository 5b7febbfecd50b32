// The action button of the consultation screen: "Excluir" deletes the title
// with its instructions and messages in one transaction, only while it is
// as it was shown and still unsent, and tells the outcome once the
// transaction is over; "Imprimir" hands the title to the print dialog.

#include "tests/titles/consult/tela_apoio.h"

#include "core/valores/datas.h"
#include "printing/frmimpressao_imp.h"
#include "remittance/frmtitulos_relaciona_gerados.h"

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
// envelope (bloqueto 5), "CSB" for the carnê; the screen stays open.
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
            vistos << d->campo("txt_cod_titulo") + u' ' + d->campo("txt_CCB_CSB");
        return 1;
    });
    for (qint64 cod : {1, 2}) {
        consultar(cod);
        ASSERT_NE(tela(), nullptr);
        clicar(tela()->CmdImprimir_Excluir);
        EXPECT_NE(tela(), nullptr);
    }
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("1 CCB"), QStringLiteral("2 CSB")}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

} // namespace
} // namespace fx::teste::consulta
