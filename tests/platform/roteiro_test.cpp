/*
 * Tests the scripted fake of the platform layer that PlataformaTeste installs. With it, message
 * boxes, input prompts, file, folder, color and printer dialogs, the wait cursor, event processing
 * and beeps are recorded and answered from queues instead of being shown. Each test queues answers
 * through the chained responder, entrada, arquivo, cor and configuracao calls, runs the program's
 * convenience functions, then reads back what m_roteiro recorded. RoteiroTeste keeps the base
 * fixture's handling of unscripted requests, while RoteiroSemRespostas collects those reports in
 * m_relatos so they can be asserted. The last test checks that destroying an installed Roteiro
 * restores the production backend.
 */
#include "tests/platform/plataforma_teste.h"

#include <functional>
#include <stdexcept>
#include <vector>

namespace fx::plataforma::teste {
namespace {

// Adds nothing to the base fixture; it only gives these tests their own suite name.
class RoteiroTeste : public PlataformaTeste { };

// What the program's message conventions put on the screen.
TEST_F(RoteiroTeste, ConvencoesDasMensagensChegamComoForamMostradas)
{
    // One scenario: the call under test, the single answer queued before it, and the box it is
    // expected to show.
    struct Caso {
        const char *nome;
        std::function<void()> chamada;
        Resposta resposta;
        Caixa esperada;
    };
    // Builds the expected Caixa field by field; a padrao of nullopt means no button is
    // preselected.
    auto caixa = [](const QString &texto, const QString &titulo, Icone icone, Botoes botoes, std::optional<Resposta> padrao) {
        Caixa c;
        c.texto = texto;
        c.titulo = titulo;
        c.icone = icone;
        c.botoes = botoes;
        c.padrao = padrao;
        return c;
    };
    const QString aviso = QStringLiteral("Aviso");
    // The cases without a title expect one shared default title, and pergunta with false as second
    // argument expects Nao preselected instead of Sim.
    const std::vector<Caso> casos = {
        {"aviso", [] { fx::plataforma::aviso(QStringLiteral("Informe o CNPJ do beneficiário."), QStringLiteral("Aviso")); },
         Resposta::Ok,
         caixa(QStringLiteral("Informe o CNPJ do beneficiário."), aviso, Icone::Informacao, Botoes::Ok, std::nullopt)},
        {"erro", [] { erro(QStringLiteral("Erro ao gravar o título.")); }, Resposta::Ok,
         caixa(QStringLiteral("Erro ao gravar o título."), QStringLiteral("Faturix"), Icone::Critico, Botoes::Ok, std::nullopt)},
        {"pergunta com Sim preselecionado", [] { pergunta(QStringLiteral("Deseja sair do sistema ?")); }, Resposta::Sim,
         caixa(QStringLiteral("Deseja sair do sistema ?"), QStringLiteral("Faturix"), Icone::Pergunta, Botoes::SimNao,
               Resposta::Sim)},
        {"pergunta com Não preselecionado",
         [] { pergunta(QStringLiteral("Confirma a exclusão?"), false, QStringLiteral("Aviso")); }, Resposta::Nao,
         caixa(QStringLiteral("Confirma a exclusão?"), aviso, Icone::Pergunta, Botoes::SimNao, Resposta::Nao)},
        {"permissão negada", [] { permissaoNegada(); }, Resposta::Ok,
         caixa(QStringLiteral("Você não tem permissão para efetuar essa operação."), QStringLiteral("Permissão negada"),
               Icone::Exclamacao, Botoes::Ok, std::nullopt)},
    };

    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // limpar empties the record before each case, so the size check below sees only this
        // case's box.
        m_roteiro.limpar();
        // Exactly one answer of the kind the box accepts is queued, so the box is scripted and
        // nothing is left over for the next case.
        m_roteiro.responder(caso.resposta);
        caso.chamada();
        // ASSERT instead of EXPECT stops the case before ultima() is read when zero or several
        // boxes were shown.
        ASSERT_EQ(m_roteiro.mostradas().size(), 1);
        const Caixa c = m_roteiro.ultima();
        EXPECT_EQ(c.texto, caso.esperada.texto);
        EXPECT_EQ(c.titulo, caso.esperada.titulo);
        EXPECT_EQ(c.icone, caso.esperada.icone);
        EXPECT_EQ(c.botoes, caso.esperada.botoes);
        EXPECT_EQ(c.padrao, caso.esperada.padrao);
    }
}

// Each kind of answer has its own FIFO queue: the first pergunta takes Sim, the entrada in between
// takes "00123" from the text queue, and the second pergunta still gets Nao.
TEST_F(RoteiroTeste, RespostasVoltamNaOrdemCadaTipoEmSuaFila)
{
    m_roteiro.responder(Resposta::Sim).responder(Resposta::Nao).responder(Resposta::Cancelar);
    m_roteiro.entrada(QStringLiteral("00123")).entrada(std::nullopt);
    m_roteiro.arquivo(QStringLiteral("/tmp/remessa.txt")).arquivo(std::nullopt).arquivo(QStringLiteral("/tmp"));
    m_roteiro.cor(QColor(Qt::red)).cor(std::nullopt);
    m_roteiro.configuracao(true).configuracao(false);

    // Interleaved on purpose: an input box must not take a box's answer.
    EXPECT_TRUE(pergunta(QStringLiteral("Deseja continuar?")));
    EXPECT_EQ(fx::plataforma::entrada(QStringLiteral("Número:")), QStringLiteral("00123"));
    EXPECT_FALSE(pergunta(QStringLiteral("Deseja continuar?")));
    EXPECT_EQ(fx::plataforma::entrada(QStringLiteral("Número:")), std::nullopt);
    // The third box answer, Cancelar, goes to a box whose buttons include Cancelar, so it fits.
    EXPECT_EQ(mensagem(QStringLiteral("Gravar?"), Botoes::SimNaoCancelar, Icone::Pergunta), Resposta::Cancelar);

    // Open, save and folder dialogs draw from the same arquivo queue in call order:
    // "/tmp/remessa.txt", then nullopt (a cancelled save), then "/tmp".
    EXPECT_EQ(abrirArquivo({}), QStringLiteral("/tmp/remessa.txt"));
    EXPECT_EQ(salvarArquivo({}), std::nullopt);
    EXPECT_EQ(escolherPasta(QStringLiteral("Pasta"), QString()), QStringLiteral("/tmp"));
    EXPECT_EQ(escolherCor(Qt::white), QColor(Qt::red));
    EXPECT_EQ(escolherCor(Qt::white), std::nullopt);
    EXPECT_TRUE(configurarImpressora());
    EXPECT_FALSE(configurarImpressora());

    // Every queued answer was consumed and every request was scripted.
    EXPECT_TRUE(m_roteiro.pendentes().isEmpty());
    EXPECT_TRUE(m_roteiro.naoRoteirizados().isEmpty());
    // textos holds only message box texts; the two "Número:" prompts are absent.
    EXPECT_EQ(m_roteiro.textos(),
              QStringList({QStringLiteral("Deseja continuar?"), QStringLiteral("Deseja continuar?"), QStringLiteral("Gravar?")}));
}

// A fixture of its own: here the unexpected boxes are what is tested, so they
// are collected instead of failing the test.
class RoteiroSemRespostas : public PlataformaTeste {
protected:
    // The report callback is installed after the base SetUp has run, so every report during the
    // test ends up in m_relatos.
    void SetUp() override
    {
        PlataformaTeste::SetUp();
        m_roteiro.aoNaoRoteirizado([this](const QString &t) { m_relatos << t; });
    }
    // One text per report, in the order the reports were made; tests clear it between cases.
    QStringList m_relatos;
};

TEST_F(RoteiroSemRespostas, CaixaNaoRoteirizadaRelataOTextoEDaARespostaSegura)
{
    struct Caso {
        Botoes botoes;
        Resposta segura;
    };
    // The answer an unanswered box falls back to: Cancelar or Nao where the buttons offer one, Ok
    // when Ok is the only button.
    const Caso casos[] = {
        {Botoes::Ok, Resposta::Ok},
        {Botoes::OkCancelar, Resposta::Cancelar},
        {Botoes::SimNao, Resposta::Nao},
        {Botoes::SimNaoCancelar, Resposta::Cancelar},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(textoResposta(caso.segura).toStdString());
        m_relatos.clear();
        const QString texto = QStringLiteral("Deseja excluir o sacado 12?");
        // The report carries both the box text and its title.
        EXPECT_EQ(mensagem(texto, caso.botoes, Icone::Pergunta, QStringLiteral("Aviso")), caso.segura);
        ASSERT_EQ(m_relatos.size(), 1);
        EXPECT_TRUE(m_relatos.first().contains(texto)) << m_relatos.first().toStdString();
        EXPECT_TRUE(m_relatos.first().contains(QStringLiteral("Aviso")));
    }
    // A question nobody answered is a "no": nothing is deleted behind the test's back.
    EXPECT_FALSE(pergunta(QStringLiteral("Confirma a exclusão?")));
    // Five: four boxes from the loop plus the final pergunta; clearing m_relatos does not reset
    // the script's own list.
    EXPECT_EQ(m_roteiro.naoRoteirizados().size(), 5);
}

TEST_F(RoteiroSemRespostas, DialogosNaoRoteirizadosRelatamECancelam)
{
    DialogoArquivo d;
    d.titulo = QStringLiteral("Arquivo de remessa");
    // With nothing queued, every prompt and dialog comes back cancelled: nullopt, or false for the
    // printer setup.
    EXPECT_EQ(fx::plataforma::entrada(QStringLiteral("Informe a senha:")), std::nullopt);
    EXPECT_EQ(abrirArquivo(d), std::nullopt);
    EXPECT_EQ(salvarArquivo(d), std::nullopt);
    EXPECT_EQ(escolherPasta(QStringLiteral("Pasta do backup"), QString()), std::nullopt);
    EXPECT_EQ(escolherCor(Qt::yellow), std::nullopt);
    EXPECT_FALSE(configurarImpressora());

    // One report per call, in call order; only the first four are checked for a caller text, since
    // the color and printer calls pass none.
    ASSERT_EQ(m_relatos.size(), 6);
    EXPECT_TRUE(m_relatos[0].contains(QStringLiteral("Informe a senha:")));
    EXPECT_TRUE(m_relatos[1].contains(QStringLiteral("Arquivo de remessa")));
    EXPECT_TRUE(m_relatos[2].contains(QStringLiteral("Arquivo de remessa")));
    EXPECT_TRUE(m_relatos[3].contains(QStringLiteral("Pasta do backup")));
}

// A queued answer that the shown box cannot give is reported with both the box text and the
// rejected answer.
TEST_F(RoteiroSemRespostas, RespostaQueNaoCabeNaCaixaERelatada)
{
    // The script expected a question, the program showed an OK box: the order
    // of the boxes is wrong and the test must say so.
    m_roteiro.responder(Resposta::Sim);
    aviso(QStringLiteral("Título gravado com sucesso."));
    ASSERT_EQ(m_relatos.size(), 1);
    EXPECT_TRUE(m_relatos.first().contains(QStringLiteral("Título gravado com sucesso.")));
    EXPECT_TRUE(m_relatos.first().contains(QStringLiteral("Sim")));
}

// aceitarAvisos(true) answers information boxes with only an Ok button by itself, leaving the
// queued answer for the next box.
TEST_F(RoteiroSemRespostas, AceitarAvisosSoCobreInformacaoComOk)
{
    m_roteiro.aceitarAvisos(true);
    m_roteiro.responder(Resposta::Sim);

    aviso(QStringLiteral("Registro gravado com sucesso."));
    // The OK box did not take the queued answer: the question still gets it.
    EXPECT_TRUE(pergunta(QStringLiteral("Deseja imprimir?")));
    EXPECT_TRUE(m_relatos.isEmpty());

    // Errors and warnings still have to be expected.
    erro(QStringLiteral("Erro ao gravar."));
    permissaoNegada();
    EXPECT_EQ(m_relatos.size(), 2);
    // Four boxes recorded: the accepted aviso, the pergunta, and the two reported ones, so
    // unscripted boxes are still recorded.
    EXPECT_EQ(m_roteiro.mostradas().size(), 4);
}

// Whoever waits for the user must not hold the database: every box, prompt
// and dialog asked for inside a transaction fails the test with its text,
// and is still answered as scripted.
TEST_F(RoteiroSemRespostas, PedidoComTransacaoAbertaERelatadoComOTexto)
{
    BancoVazio banco;
    DialogoArquivo d;
    d.titulo = QStringLiteral("Arquivo de retorno");
    // texto is what the report must contain: the caller's text, the dialog title, or a fixed word
    // for the color and printer dialogs.
    struct Caso {
        const char *nome;
        std::function<void()> chamada;
        QString texto;
    };
    const std::vector<Caso> casos = {
        {"caixa", [] { aviso(QStringLiteral("Título gravado com sucesso.")); }, QStringLiteral("Título gravado com sucesso.")},
        {"entrada", [] { fx::plataforma::entrada(QStringLiteral("Quantidade de vias:")); },
         QStringLiteral("Quantidade de vias:")},
        {"abrir", [&d] { abrirArquivo(d); }, d.titulo},
        {"salvar", [&d] { salvarArquivo(d); }, d.titulo},
        {"pasta", [] { escolherPasta(QStringLiteral("Destino do backup"), QString()); }, QStringLiteral("Destino do backup")},
        {"cor", [] { escolherCor(Qt::red); }, QStringLiteral("cor")},
        {"impressora", [] { configurarImpressora(); }, QStringLiteral("impressora")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        m_relatos.clear();
        // Every queue gets one answer, so each call is scripted and the open transaction is the
        // only reason for a report.
        m_roteiro.responder(Resposta::Ok).entrada(QStringLiteral("2")).arquivo(QStringLiteral("/r.txt"));
        m_roteiro.cor(QColor(Qt::blue)).configuracao(true);
        {
            // The inner scope ends the transaction before the same call is repeated outside it.
            fx::Transacao t;
            caso.chamada();
        }
        ASSERT_EQ(m_relatos.size(), 1);
        EXPECT_TRUE(m_relatos.first().contains(QStringLiteral("transação aberta")));
        EXPECT_TRUE(m_relatos.first().contains(caso.texto)) << m_relatos.first().toStdString();
        EXPECT_EQ(m_roteiro.pedidosEmTransacao().size(), 1);
        // The script still answered it: only the transaction was wrong.
        EXPECT_TRUE(m_roteiro.naoRoteirizados().isEmpty());
        // Drops the answers other kinds left unused; together with limpar this resets the record,
        // so pedidosEmTransacao counts one in each case.
        m_roteiro.descartarRespostas();
        m_roteiro.limpar();
        m_relatos.clear();

        // After the commit or the rollback the same thing is no breach.
        m_roteiro.responder(Resposta::Ok).entrada(QStringLiteral("2")).arquivo(QStringLiteral("/r.txt"));
        m_roteiro.cor(QColor(Qt::blue)).configuracao(true);
        // The same call, now with no transaction open.
        caso.chamada();
        EXPECT_TRUE(m_relatos.isEmpty());
        m_roteiro.descartarRespostas();
    }
}

// The layer itself knows nothing of the database: whether a write
// transaction is open is asked of the check the program installed. The one
// installed here (by fx::Aplicacao, as in fxmain) is gCnnBanco's; with none,
// nothing is checked.
TEST_F(RoteiroSemRespostas, TransacaoAbertaEhAConsultaQueOProgramaInstalou)
{
    bool aberta = false;
    // definirTransacaoAberta installs a check and returns the one it replaced; that one is kept to
    // be restored and tested at the end.
    const TransacaoAberta doPrograma = definirTransacaoAberta([&aberta] { return aberta; });
    // The fixture's environment must already have installed a check.
    ASSERT_TRUE(doPrograma);
    const struct {
        const char *nome;
        bool aberta;
        int relatos;
    } casos[] = {{"aberta", true, 1}, {"fechada", false, 0}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        aberta = c.aberta;
        m_relatos.clear();
        m_roteiro.responder(Resposta::Ok);
        aviso(QStringLiteral("Título gravado com sucesso."));
        EXPECT_EQ(m_relatos.size(), c.relatos);
    }
    // With an empty check, nothing is checked, whatever the database state.
    definirTransacaoAberta({});
    m_relatos.clear();
    m_roteiro.responder(Resposta::Ok);
    aviso(QStringLiteral("Título gravado com sucesso."));
    EXPECT_TRUE(m_relatos.isEmpty());
    // Restores the program's check so later tests see it in place.
    definirTransacaoAberta(doPrograma);

    BancoVazio banco;
    // The restored check itself: false before the transaction, true inside it, false again after
    // it ends.
    EXPECT_FALSE(doPrograma());
    {
        fx::Transacao t;
        EXPECT_TRUE(doPrograma());
    }
    EXPECT_FALSE(doPrograma());
}

TEST_F(RoteiroTeste, RespostasNaoUsadasFicamPendentes)
{
    m_roteiro.responder(Resposta::Sim).entrada(QStringLiteral("x")).arquivo(std::nullopt);
    // One entry per unused answer, across all queues; the box answer was queued first and comes
    // first.
    EXPECT_EQ(m_roteiro.pendentes().size(), 3);
    EXPECT_TRUE(m_roteiro.pendentes().first().contains(QStringLiteral("Sim")));
    m_roteiro.descartarRespostas();
    EXPECT_TRUE(m_roteiro.pendentes().isEmpty());
}

TEST_F(RoteiroTeste, RegistraAsPerguntasEOsAjustesDosDialogos)
{
    // The second arquivo answer is the one escolherPasta receives.
    m_roteiro.entrada(QStringLiteral("42")).arquivo(QStringLiteral("/dados/r.txt")).arquivo(QStringLiteral("/b"));
    m_roteiro.cor(QColor(Qt::blue));

    fx::plataforma::entrada(QStringLiteral("Quantidade de vias:"), QStringLiteral("Impressão"), QStringLiteral("1"));
    DialogoArquivo d;
    d.titulo = QStringLiteral("Salvar remessa");
    d.pastaInicial = QStringLiteral("/dados/remessas");
    d.nomeArquivo = QStringLiteral("CB050301.REM");
    d.extensaoPadrao = QStringLiteral("REM");
    d.filtros = QStringList{QStringLiteral("Arquivos de Remessa (*.REM)"), QStringLiteral("Todos Arquivos (*.*)")};
    d.confirmaSobrescrever = false;
    salvarArquivo(d);
    escolherPasta(QStringLiteral("Destino do backup"), QStringLiteral("/backup"));
    // For the color dialog only the initial color is recorded, in coresIniciais.
    escolherCor(QColor(255, 255, 192));

    // Each prompt records its question, title and default text.
    ASSERT_EQ(m_roteiro.entradasMostradas().size(), 1);
    EXPECT_EQ(m_roteiro.entradasMostradas()[0].pergunta, QStringLiteral("Quantidade de vias:"));
    EXPECT_EQ(m_roteiro.entradasMostradas()[0].titulo, QStringLiteral("Impressão"));
    EXPECT_EQ(m_roteiro.entradasMostradas()[0].padrao, QStringLiteral("1"));

    // The save and folder dialogs in call order; the color dialog is not in this list.
    ASSERT_EQ(m_roteiro.dialogosMostrados().size(), 2);
    const DialogoMostrado &s = m_roteiro.dialogosMostrados()[0];
    EXPECT_EQ(s.tipo, TipoDialogo::Salvar);
    EXPECT_EQ(s.dialogo.titulo, d.titulo);
    EXPECT_EQ(s.dialogo.pastaInicial, d.pastaInicial);
    EXPECT_EQ(s.dialogo.nomeArquivo, d.nomeArquivo);
    EXPECT_EQ(s.dialogo.extensaoPadrao, d.extensaoPadrao);
    EXPECT_EQ(s.dialogo.filtros, d.filtros);
    EXPECT_FALSE(s.dialogo.confirmaSobrescrever);
    const DialogoMostrado &p = m_roteiro.dialogosMostrados()[1];
    EXPECT_EQ(p.tipo, TipoDialogo::Pasta);
    EXPECT_EQ(p.dialogo.titulo, QStringLiteral("Destino do backup"));
    EXPECT_EQ(p.dialogo.pastaInicial, QStringLiteral("/backup"));

    EXPECT_EQ(m_roteiro.coresIniciais(), QList<QColor>{QColor(255, 255, 192)});
}

// Nested CursorEspera objects must each turn the cursor off again, including when an exception
// unwinds them.
TEST_F(RoteiroTeste, CursorDeEsperaVoltaMesmoComExcecao)
{
    auto comando = [] {
        CursorEspera externo;
        {
            CursorEspera interno; // a command that calls another
        }
        throw std::runtime_error("falha no meio do comando");
    };
    EXPECT_THROW(comando(), std::runtime_error);
    // Two on and two off: the inner one ended normally, the outer one during unwinding, leaving
    // the level at zero.
    EXPECT_EQ(m_roteiro.cursorLigado(), 2);
    EXPECT_EQ(m_roteiro.cursorDesligado(), 2);
    EXPECT_EQ(m_roteiro.nivelCursor(), 0);
}

TEST_F(RoteiroTeste, ProcessarEventosContaERodaAAcaoDoTeste)
{
    int disparos = 0;
    // The action runs inside each processarEventos call, letting a test make something happen
    // while the program yields.
    m_roteiro.aoProcessarEventos([&] { ++disparos; });
    for (int i = 0; i < 3; ++i)
        processarEventos();
    EXPECT_EQ(m_roteiro.eventosProcessados(), 3);
    EXPECT_EQ(disparos, 3);
}

// A beep waits for nobody: each one is recorded, none of them is something
// the script should have answered, and limpar() forgets them.
TEST_F(RoteiroSemRespostas, BipesSaoContadosSemRelato)
{
    bipe();
    bipe();
    EXPECT_EQ(m_roteiro.bipes(), 2);
    EXPECT_TRUE(m_relatos.isEmpty()) << m_relatos.join(QStringLiteral("; ")).toStdString();
    EXPECT_TRUE(m_roteiro.naoRoteirizados().isEmpty());
    m_roteiro.limpar();
    EXPECT_EQ(m_roteiro.bipes(), 0);
    bipe();
    EXPECT_EQ(m_roteiro.bipes(), 1);
}

TEST(RoteiroInstalado, DestruidoDevolveOBackendDeProducao)
{
    {
        // r is local; leaving the scope destroys it and puts the production backend back.
        Roteiro r;
        instalar(&r);
        EXPECT_EQ(&backend(), &r);
    }
    EXPECT_EQ(&backend(), &backendProducao());
}

} // namespace
} // namespace fx::plataforma::teste
