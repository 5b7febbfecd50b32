// The main window: its menus and pop-up menus, the title commands, the
// remote stop, leaving with the backup offer, the commands reserved to
// administrators, the colour and the restore commands.

#include "shell/atualizacao.h"
#include "shell/encerramento.h"
#include "shell/lista.h"
#include "shell/principal.h"
#include "shell/usuarios.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/log.h"
#include "shell/versao.h"
#include "tests/shell/inicio_apoio.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/vigia.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTimer>
#include <QToolBar>

#include <chrono>
#include <functional>
#include <sys/stat.h>

namespace {

using fx::FrmPrincipal;
using fx::plataforma::Botoes;
using fx::plataforma::Icone;
using fx::plataforma::Resposta;

// A list screen that counts its searches.
class ListaContada : public fx::ListaPadrao {
public:
    // Each search counts itself and records the value fx::gbAtualizandoListas has at that moment,
    // after iniciarPesquisa has run. The restore tests use the count to tell whether the restore
    // refreshed an open list, and the recorded flag to tell whether the refresh happened while the
    // flag was raised.
    void CmdPesquisa_Click() override
    {
        iniciarPesquisa();
        ++pesquisas;
        // The flag is copied here because it is lowered again once the refresh ends, so reading it
        // afterwards could not show that it was raised during the search.
        atualizandoNaPesquisa = fx::gbAtualizandoListas;
    }
    // Starts at zero for each new list, so tests compare it with a value read earlier rather than
    // with a fixed number.
    int pesquisas = 0;
    bool atualizandoNaPesquisa = false;
};

// Every test here starts with GERENTE logged in under profile "A". A test that needs another user
// calls entrarComo again, and the session changes from that point on.
class Principal : public inicioapoio::Teste {
protected:
    // A real administrator logged in, as after a normal login.
    void SetUp() override { entrarComo(QStringLiteral("GERENTE"), QStringLiteral("A")); }

    // The user row is created only when buscar finds none, so calling this again for the same code
    // reuses the existing row and its password. The session is then started with the row that
    // buscar returns.
    void entrarComo(const QString &codigo, const QString &perfil)
    {
        if (!fx::Usuarios::buscar(codigo))
            inicioapoio::criarUsuario(codigo, QStringLiteral("senha-%1").arg(codigo), perfil);
        fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(codigo));
    }

    // The factory ignores its parent and returns a bare QWidget. That is enough for the main
    // window to open, load and unload the screen by name.
    void registrarTela(const QString &nome)
    {
        registro.registrarTela(nome, [](QWidget *) { return new QWidget; });
    }

    // A single beneficiary row is enough to change what Form_Load does: it enables the title
    // commands and does not open the beneficiary list by itself.
    static void incluirCedente()
    {
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"),
                               {QStringLiteral("0001234567801"), QStringLiteral("EMPRESA TESTE")});
    }

    // Creates an empty file in the program folder, named fx::ArquivoSair unless another name is
    // given. An ASSERT that fails here returns only from this helper, and the test that called it
    // goes on.
    void criarArquivoSair(const QString &nome = fx::ArquivoSair)
    {
        QFile f(amb.pastaPrograma() + QLatin1Char('/') + nome);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
};

// For each item, the named action must exist, carry the given caption and belong to the given
// menu. A missing action or menu stops that case before it is dereferenced.
TEST_F(Principal, MenusComNomesELegendasDoSistema)
{
    FrmPrincipal p(registro);
    const struct {
        const char *item;
        const char *legenda;
        const char *menu;
    } casos[] = {
        {"MnuCedent", "Beneficiários", "MnuCadastros"},
        {"MnuSacad", "Pagadores e Sacadores", "MnuCadastros"},
        {"MnuMsgGen", "Mensagens", "MnuCadastros"},
        {"MnuTitulos", "Títulos", "MnuMenuTitulos"},
        {"MnuImpBloq", "Impressão de Bloquetos", "MnuMenuTitulos"},
        {"MnuImpressao_arquivo_ext", "Impressão de Bloqueto de Arquivo Externo", "MnuMenuTitulos"},
        {"MnuGerArqRem", "Geração Arquivo Remessa", "MnuMenuTitulos"},
        {"MnuRelacionaTitulosGerados", "Relaciona Títulos Gerados", "MnuMenuTitulos"},
        {"MnuAlteracao_titulos_registrados", "Alteração de Títulos Registrados", "MnuFerramentas"},
        {"MnuInclusao_via_arquivo", "Inclusão de Títulos Utilizando Remessa Gerada", "MnuFerramentas"},
        {"MnuDadosPadrao", "Dados Padrão", "MnuFerramentas"},
        {"mnuDesfazRemessa", "Desfaz Remessa", "MnuFerramentas"},
        {"MNUArquivoretorno", "Apropriação Arquivo Retorno", "MnuFerramentas"},
        {"MnuEfetuaLimepza", "Excluir Títulos", "MnuLimpeza"},
        {"MnuDesfazerLimpeza", "Recuperar Títulos", "MnuLimpeza"},
        {"MnuPrazoExpurgo", "Definir Prazo Expurgo", "MnuLimpeza"},
        {"MnuGruposacado_alt", "Listar Grupos de Sacados", "MnuGruposacado"},
        {"MnuGruposacado_inc", "Inclui Grupo de Sacados", "MnuGruposacado"},
        {"MnuGruposacado_vin", "Vincular Sacados a um Grupo", "MnuGruposacado"},
        {"MnuCargaCEP", "Atualização CEP", "MnuManutencao"},
        {"MnuApropCADBAN", "Atualização CADBAN", "MnuManutencao"},
        {"MnuApropSac", "Apropriação de Sacados", "MnuManutencao"},
        {"MnuBackup", "Backup", "MnuManutencao"},
        {"MnuRestore", "Recuperar Dados de Versão Anterior", "MnuManutencao"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.item);
        QAction *a = p.acao(QString::fromLatin1(c.item));
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(c.legenda));
        QMenu *m = p.menu(QString::fromLatin1(c.menu));
        ASSERT_NE(m, nullptr);
        EXPECT_TRUE(m->actions().contains(a));
    }
    // The "&" in the Ferramentas title is the accelerator marker, so the comparison includes it.
    // Limpeza has no accelerator.
    EXPECT_EQ(p.menu(QStringLiteral("MnuFerramentas"))->title(), QStringLiteral("&Ferramentas"));
    EXPECT_EQ(p.menu(QStringLiteral("MnuLimpeza"))->title(), QStringLiteral("Limpeza"));
    // Kept out of sight.
    EXPECT_FALSE(p.menu(QStringLiteral("MnuGruposacado"))->menuAction()->isVisible());
    // The separator that goes with the group-of-payers menu is hidden along with the menu itself.
    EXPECT_FALSE(p.acao(QStringLiteral("MnuSepGruposacado"))->isVisible());
}

// Pop-up menus are checked here as the window builds them, with items in their order and hidden
// entries marked.
TEST_F(Principal, PopupsOcultosComItensNaOrdem)
{
    FrmPrincipal p(registro);
    // Renders a pop-up as "name=caption" entries joined by "|". A separator is shown as "-", and a
    // hidden entry gets " (oculto)" appended. For example, the beneficiary pop-up gives
    // "MnuIncCed=Incluir|…|-|MnuRelCed=Relatório".
    const auto itens = [&p](const char *menu) {
        QStringList nomes;
        for (QAction *a : p.menu(QString::fromLatin1(menu))->actions())
            nomes << (a->isSeparator() ? QStringLiteral("-") : a->objectName() + QLatin1Char('=') + a->text())
                         + (a->isVisible() ? QString() : QStringLiteral(" (oculto)"));
        return nomes.join(QLatin1Char('|'));
    };
    EXPECT_EQ(itens("Mnupopup_Cedente"),
              QStringLiteral("MnuIncCed=Incluir|MnuAltCed=Alterar|MnuExcCed=Excluir|MnuConsCed=Consultar|-|MnuRelCed=Relatório"));
    EXPECT_EQ(itens("Mnupopup_Sacado"),
              QStringLiteral("MnuIncSac=Incluir|MnuAltSac=Alterar|MnuExcSac=Excluir|MnuConsSac=Consultar|-|MnuRelSac=Relatório"));
    EXPECT_EQ(itens("Mnupopup_mensagem"),
              QStringLiteral("MnuIncMsg=Incluir|MnuAltMsg=Alterar|MnuExcMsg=Excluir|MnuConMsg=Consultar|-|MnuRelMsg=Relatório"));
    EXPECT_EQ(itens("MnuPopup_grupo_sacado"),
              QStringLiteral("MnuPopup_grupo_sacado_inc=Inclui|MnuPopup_grupo_sacado_alt=Altera|"
                             "MnuPopup_grupo_sacado_exc=Exclui|MnuPopup_grupo_sacado_con=Consulta"));
    // The title pop-up keeps its hidden entries and their separators in place, so position-based
    // lookups in the design still line up.
    EXPECT_EQ(itens("Mnupopup_Titulos"),
              QStringLiteral("MnuIncTit=Incluir|MnuAltTit=Alterar|MnuExcTit=Excluir|MnuConsTit=Consultar|- (oculto)|"
                             "MnuBaixarTit=Baixar Título (oculto)|- (oculto)|MnuUsarComoModelo=Utilizar como modelo (oculto)|-|"
                             "MnuImpressaoTit=Relatório|MnuLimpezaTit=Limpeza (oculto)"));
    EXPECT_EQ(itens("mnuPopup_limpeza"), QStringLiteral("MnuLimparTitulos=Limpar Títulos"));
    EXPECT_EQ(itens("MnuPopup_Desfaz_limpeza"), QStringLiteral("MnuPopup_Desfaz_limpeza_action=Desfazer Limpeza"));
    EXPECT_EQ(itens("mnuPopupImprimeGerados"),
              QStringLiteral("mnupopup_consultagerados=Consultar|-|mnuPopupImprimeGerados_IMprime=Relatório"));
    EXPECT_EQ(itens("Mnupopup_AlteracaoTitulos"),
              QStringLiteral("MnuInclui_Alt_Tit=Incluir|MnuAlt_alt_TIT=Alterar|MnuExclui_alt_TIT=Excluir|"
                             "MnuCons_alt_tit=Consultar|-|MnuRelat_AlteracaoTIT=Relatório|"
                             "MnuConsulta_Titulo_alterado=Consulta Título (oculto)"));
    // None of them is in the menu bar.
    for (QAction *a : p.menuBar()->actions())
        EXPECT_FALSE(a->menu() && a->menu()->objectName().contains(QStringLiteral("popup"), Qt::CaseInsensitive));
    // Designed disabled, whatever is registered: the lists enable them.
    registro.registrarComando(QStringLiteral("MnuRelCed"), [] {});
    // Both commands are registered, yet only MnuConsCed becomes enabled. Registering a command is
    // needed for an item to be enabled but is not enough on its own: MnuRelCed stays disabled by
    // design until its list enables it.
    registro.registrarComando(QStringLiteral("MnuConsCed"), [] {});
    EXPECT_FALSE(p.acao(QStringLiteral("MnuRelCed"))->isEnabled());
    EXPECT_TRUE(p.acao(QStringLiteral("MnuConsCed"))->isEnabled());
}

// Form_Load fills the window title with the program version, and fills the globals and status-bar
// panel 2 from the logged-in user.
TEST_F(Principal, CarregaComVersaoNoTituloECaminhoDeRedeSoComMenosR)
{
    {
        FrmPrincipal p(registro);
        ASSERT_TRUE(p.Form_Load());
        EXPECT_EQ(p.windowTitle(), QStringLiteral("Faturix - Versão ") + fx::VersaoPrograma);
        EXPECT_FALSE(p.acao(QStringLiteral("mnuCaminhoRede"))->isVisible());
        EXPECT_EQ(fx::gsTiposPortadora, QStringLiteral("BAT"));
        EXPECT_EQ(fx::gsPerfil, QStringLiteral("A"));
        EXPECT_EQ(p.StbPrincipal()->texto(2), QStringLiteral("GERENTE"));
    }
    // "-R" and "/x-r" also show the network-path item, so the check ignores case and is not a
    // whole-argument match. An unrelated argument such as "--outro" placed before it does not stop
    // it.
    for (const char *argumento : {"-r", "-R", "/x-r"}) {
        FrmPrincipal p(registro, {QStringLiteral("--outro"), QString::fromLatin1(argumento)});
        ASSERT_TRUE(p.Form_Load());
        EXPECT_TRUE(p.acao(QStringLiteral("mnuCaminhoRede"))->isVisible()) << argumento;
    }
}

TEST_F(Principal, ComandosDeTituloSoComBeneficiario)
{
    // The screens are registered so that Form_Load and the title commands have something to open
    // by name.
    for (const QString &nome :
         {QStringLiteral("FrmCedente_relaciona"), QStringLiteral("FrmTitulos_relaciona"), QStringLiteral("FrmImpressao_rel"),
          QStringLiteral("FrmImpressao_Arquivo_Externo"), QStringLiteral("FrmRemessa_REL"),
          QStringLiteral("FrmTitulos_relaciona_Gerados"), QStringLiteral("FrmAlteracaoTitulos_relaciona"),
          QStringLiteral("frmReaproveitaRemessa"), QStringLiteral("FrmTitulos_inclusao")})
        registrarTela(nome);
    // These are the toolbar positions of the title commands. Position 1 and PosicaoSair do not
    // depend on whether a beneficiary exists.
    const QList<int> botoesTitulo{7, 9, 11, 13, 15, 17, 19};

    {
        // With no beneficiary in the database, every title action and title button starts
        // disabled, and the beneficiary list is opened for the user.
        FrmPrincipal p(registro);
        ASSERT_TRUE(p.Form_Load());
        for (const QString &nome : FrmPrincipal::comandosTitulo())
            EXPECT_FALSE(p.acao(nome)->isEnabled()) << nome.toStdString();
        for (int b : botoesTitulo)
            EXPECT_FALSE(p.botaoModalidade(b)->isEnabled()) << b;
        EXPECT_TRUE(p.botaoModalidade(1)->isEnabled());
        EXPECT_TRUE(p.botaoModalidade(FrmPrincipal::PosicaoSair)->isEnabled());
        // Without a beneficiary the beneficiary list opens by itself.
        EXPECT_TRUE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));

        // The beneficiary inclusion switches them on.
        p.HabilitaComandosTitulo(true);
        for (int b : botoesTitulo)
            EXPECT_TRUE(p.botaoModalidade(b)->isEnabled()) << b;
    }
    // Unloads the screens the first window opened, so that the check at the end can see that the
    // second load did not open the beneficiary list.
    registro.descarregarTodas(true);

    // With a beneficiary present, the same load enables everything and leaves the list closed.
    incluirCedente();
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    for (const QString &nome : FrmPrincipal::comandosTitulo())
        EXPECT_TRUE(p.acao(nome)->isEnabled()) << nome.toStdString();
    for (int b : botoesTitulo)
        EXPECT_TRUE(p.botaoModalidade(b)->isEnabled()) << b;
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));

    // The deletion of the last beneficiary switches them off.
    p.HabilitaComandosTitulo(false);
    for (const QString &nome : FrmPrincipal::comandosTitulo())
        EXPECT_FALSE(p.acao(nome)->isEnabled()) << nome.toStdString();
    for (int b : botoesTitulo)
        EXPECT_FALSE(p.botaoModalidade(b)->isEnabled()) << b;
}

// The stop file is polled every 30 s. A tick that finds it stops the program only when no
// transaction and no OperacaoCritica is alive. The first free tick emits encerramentoRemoto,
// closes the connection and stops the timer.
TEST_F(Principal, ArquivoSairEncerraNoProximoTiqueMasEsperaTransacaoEOperacaoCritica)
{
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    QSignalSpy parada(&p, &FrmPrincipal::encerramentoRemoto);
    EXPECT_TRUE(p.tmrSair()->isActive());
    EXPECT_EQ(p.tmrSair()->interval(), 30000);

    // With no file present, a tick does nothing.
    p.tmrSair_Timer();
    EXPECT_EQ(parada.count(), 0);

    // The file is named in different case from fx::ArquivoSair, so the check ignores case.
    criarArquivoSair(QStringLiteral("Sair")); // any case
    {
        // The tick leaves the open transaction alone; it is neither closed nor rolled back by the
        // check.
        fx::Transacao t;
        p.tmrSair_Timer();
        EXPECT_EQ(parada.count(), 0);
        EXPECT_TRUE(fx::gCnnBanco.transacaoAberta());
    }
    {
        fx::OperacaoCritica copia;
        p.tmrSair_Timer();
        EXPECT_EQ(parada.count(), 0);
    }
    EXPECT_TRUE(fx::gCnnBanco.aberta());

    // Both guards have ended, so this tick carries out the stop.
    p.tmrSair_Timer();
    EXPECT_EQ(parada.count(), 1);
    EXPECT_FALSE(fx::gCnnBanco.aberta());
    EXPECT_FALSE(p.tmrSair()->isActive());

    // Ended without question and without backup.
    int backups = 0;
    // The backup procedure is registered only to prove that closing after a remote stop neither
    // asks nor backs up.
    registro.registrarProcedimento(FrmPrincipal::ProcBackup, [&backups](const QVariantList &) {
        ++backups;
        return QVariant(true);
    });
    p.show();
    EXPECT_TRUE(p.close());
    EXPECT_EQ(backups, 0);
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
}

TEST_F(Principal, ArquivoSairPresenteNaCargaEncerraLogo)
{
    // When the file already exists at load, Form_Load returns false and emits encerramentoRemoto
    // once, without waiting for a tick.
    criarArquivoSair();
    FrmPrincipal p(registro);
    QSignalSpy parada(&p, &FrmPrincipal::encerramentoRemoto);
    EXPECT_FALSE(p.Form_Load());
    EXPECT_EQ(parada.count(), 1);

    // A folder named SAIR is not the file.
    fx::teste::Ambiente outro;
    // A directory with that name does not count; only a file triggers the stop.
    ASSERT_TRUE(QDir(outro.pastaPrograma()).mkdir(QStringLiteral("SAIR")));
    EXPECT_FALSE(fx::existeArquivoSair(outro.pastaPrograma()));
}

TEST_F(Principal, SairPerguntaENaoMantemAJanela)
{
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    QSignalSpy encerrado(&p, &FrmPrincipal::encerrado);
    p.show();

    // Answering Nao makes close() return false. The window stays visible, the connection stays
    // open and encerrado is not emitted.
    amb.roteiro().responder(Resposta::Nao);
    EXPECT_FALSE(p.close());
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(encerrado.count(), 0);
    EXPECT_TRUE(fx::gCnnBanco.aberta());
    const auto caixa = amb.roteiro().ultima();
    EXPECT_EQ(caixa.texto, QStringLiteral("Deseja sair do sistema ?"));
    EXPECT_EQ(caixa.botoes, Botoes::SimNao);
    EXPECT_EQ(caixa.icone, Icone::Pergunta);

    // The toolbar's last button asks the same.
    amb.roteiro().responder(Resposta::Nao);
    // The exit button on the toolbar shows the same yes/no question, which is why two boxes have
    // been shown in total.
    p.TlbModalidade_ButtonClick(FrmPrincipal::PosicaoSair);
    EXPECT_TRUE(p.isVisible());
    EXPECT_EQ(amb.roteiro().mostradas().size(), 2);
}

TEST_F(Principal, SairComSimOfereceOBackupAteDarCertoEFechaTudo)
{
    // With no beneficiary, Form_Load opens FrmCedente_relaciona. Closing the window must unload it
    // too.
    registrarTela(QStringLiteral("FrmCedente_relaciona"));
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load()); // no beneficiary: the list is open
    ASSERT_TRUE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));
    QSignalSpy encerrado(&p, &FrmPrincipal::encerrado);
    p.show();

    // The first attempt fails and leaves the connection closed; it is
    // opened again before the second, which succeeds.
    QList<bool> conexaoAbertaNaChamada;
    // The first backup attempt closes the connection and reports failure. The second sees the
    // connection open again, so the window reopens it before retrying. After success the
    // connection is closed once and encerrado is emitted once.
    registro.registrarProcedimento(FrmPrincipal::ProcBackup, [&](const QVariantList &) {
        conexaoAbertaNaChamada << fx::gCnnBanco.aberta();
        if (conexaoAbertaNaChamada.size() == 1) {
            fx::gCnnBanco.fechar();
            return QVariant(false);
        }
        return QVariant(true);
    });
    amb.roteiro().responder(Resposta::Sim);
    EXPECT_TRUE(p.close());
    EXPECT_EQ(conexaoAbertaNaChamada, (QList<bool>{true, true}));
    EXPECT_EQ(encerrado.count(), 1);
    EXPECT_FALSE(fx::gCnnBanco.aberta());
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmCedente_relaciona")));
}

TEST_F(Principal, EstacaoDeAgenciaSemBackupNemRestore)
{
    // hostinfo is made to print AGQ001 and exit with code 0, which gives the station name that is
    // compared with the prefixes in the options file.
    ASSERT_TRUE(fx::teste::instalarSubstituto(amb, QStringLiteral("hostinfo"), {{0, "AGQ001"}}));
    int backups = 0;
    registro.registrarProcedimento(FrmPrincipal::ProcBackup, [&backups](const QVariantList &) {
        ++backups;
        return QVariant(true);
    });
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [](const QVariantList &) { return QVariant(true); });
    {
        FrmPrincipal p(registro);
        ASSERT_TRUE(p.Form_Load());
        // With no prefix configured, the station is not an agency station, so backup and restore
        // stay enabled.
        EXPECT_FALSE(p.estacaoAgencia());
        EXPECT_TRUE(p.acao(QStringLiteral("MnuBackup"))->isEnabled());
        EXPECT_TRUE(p.acao(QStringLiteral("MnuRestore"))->isEnabled());
    }
    // The lowercase prefix "agq" matches AGQ001. The comparison therefore ignores case and looks
    // at the start of the name. On a match, both backup and restore are disabled.
    fx::Ini::escrever(fx::Opcoes::arquivo(), u"estacao", u"prefixo_agencia_1", QStringLiteral("agq"));
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    EXPECT_TRUE(p.estacaoAgencia());
    EXPECT_FALSE(p.acao(QStringLiteral("MnuBackup"))->isEnabled());
    EXPECT_FALSE(p.acao(QStringLiteral("MnuRestore"))->isEnabled());
    p.show();
    // Even after the exit is confirmed with Sim, an agency station never calls the backup
    // procedure.
    amb.roteiro().responder(Resposta::Sim);
    EXPECT_TRUE(p.close());
    EXPECT_EQ(backups, 0);
}

TEST_F(Principal, PerfilUsuarioRecusadoNosComandosDoAdministrador)
{
    // Profile "U" is refused for the administrator commands. Each command shows a single
    // permission box and does nothing else: no restore call, no modal screen and no dialog.
    entrarComo(QStringLiteral("OPERADOR"), QStringLiteral("U"));
    int restauracoes = 0;
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [&restauracoes](const QVariantList &) {
        ++restauracoes;
        return QVariant(true);
    });
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("U"));
    int modais = 0;
    // Every modal screen is counted instead of being shown, so the test can prove that the users
    // screen opens only for an administrator.
    fx::ExibidorModalTemporario exibidor([&modais](QWidget *) {
        ++modais;
        return 0;
    });
    for (const char *comando : {"mnuUsuarios", "MnuRestore"}) {
        SCOPED_TRACE(comando);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        p.acao(QString::fromLatin1(comando))->trigger();
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const auto caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.texto, QStringLiteral("Você não tem permissão para efetuar essa operação."));
        EXPECT_EQ(caixa.titulo, QStringLiteral("Permissão negada"));
    }
    EXPECT_EQ(restauracoes, 0);
    EXPECT_EQ(modais, 0);
    EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());

    // An administrator gets the user screen.
    entrarComo(QStringLiteral("GERENTE"), QStringLiteral("A"));
    // The same window, after an administrator logs in, opens the users screen. The profile is
    // therefore checked each time a command runs, not fixed at load.
    p.executar(QStringLiteral("mnuUsuarios"));
    EXPECT_EQ(modais, 1);
}

TEST_F(Principal, RestauraGuardaOProprioUsuarioERegistraNoLog)
{
    const QString backup = amb.raiz() + QStringLiteral("/backup/fxdata.mdb.20240301120000");
    // The restore brings back a database where the logged-in user does not exist.
    int restauracoes = 0;
    // The restore procedure receives the chosen backup path as its first argument. It deletes
    // every login row except ADMIN, so the logged-in GERENTE no longer exists in the restored
    // data.
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [&](const QVariantList &a) {
        ++restauracoes;
        EXPECT_EQ(a.value(0).toString(), backup);
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBLOGIN WHERE Cod_Usuario <> 'ADMIN'"));
        return QVariant(true);
    });
    // The password hash is read before the restore so the test can check that the window saves the
    // user's own row again afterwards.
    const QString hashAntes = fx::gCnnBanco
                                  .valorUnico(QStringLiteral("SELECT Senha FROM TBLOGIN WHERE Cod_Usuario = ?"),
                                              {QStringLiteral("GERENTE")})
                                  .toString();
    // Both lists get the list-refresh updater. Only the titles list is obtained and searched here;
    // the clean-up list must stay closed after the restore.
    for (const char *lista : {"FrmTitulos_relaciona", "FrmTitulos_Limpeza"}) {
        registro.registrarTela(QString::fromLatin1(lista), [](QWidget *) { return new ListaContada; });
        registro.registrarAtualizacao(QString::fromLatin1(lista), fx::atualizacaoDeLista());
    }
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    auto *titulos = static_cast<ListaContada *>(registro.obter(QStringLiteral("FrmTitulos_relaciona")));
    ASSERT_NE(titulos, nullptr);

    // The open database itself is refused after the confirmation, before anything is done.
    amb.roteiro().arquivo(amb.caminhoBanco()).responder(Resposta::Sim).responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Arquivo Improprio para Restore!"));
    EXPECT_EQ(restauracoes, 0);

    amb.roteiro().limpar();
    const int pesquisasAntes = titulos->pesquisas;
    // For a real backup, the confirmation box and then the success box are shown. The confirmation
    // defaults to Nao.
    amb.roteiro().arquivo(backup).responder(Resposta::Sim).responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    EXPECT_EQ(amb.roteiro().textos(),
              (QStringList{QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                           QStringLiteral("Restore efetuado com sucesso.")}));
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, Resposta::Nao);
    EXPECT_EQ(restauracoes, 1);
    // The open lists show the restored data; the closed ones stay closed.
    EXPECT_EQ(titulos->pesquisas, pesquisasAntes + 1);
    EXPECT_TRUE(titulos->atualizandoNaPesquisa);
    EXPECT_FALSE(fx::gbAtualizandoListas);
    EXPECT_FALSE(fx::BprFormCarregado(QStringLiteral("FrmTitulos_Limpeza")));
    // GERENTE's row is back with its previous hash, even though the restored data had dropped it.
    EXPECT_EQ(
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT Senha FROM TBLOGIN WHERE Cod_Usuario = ?"), {QStringLiteral("GERENTE")})
            .toString(),
        hashAntes);
    // One log line is written, naming the user and the file. It ends with the timestamp and CR LF.
    QFile log(fx::arquivoLog());
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QByteArray linha = log.readAll();
    EXPECT_TRUE(linha.startsWith("GERENTE efetuou RESTORE do arquivo: '" + backup.toLatin1() + "'")) << linha.toStdString();
    EXPECT_TRUE(linha.endsWith(" - 15/03/2024 10:00:00\r\n")) << linha.toStdString();
    // The MDI area is enabled again once the restore ends.
    EXPECT_TRUE(p.areaMdi()->isEnabled());
}

// Once the restore committed, it has succeeded: re-saving the user's own row
// or writing the log line can still fail, and each is told apart after the
// success, never as a failed restore.
TEST_F(Principal, RestauracaoFeitaComFalhasDepoisMostraOSucessoEAsFalhasAParte)
{
    const QString backup = amb.raiz() + QStringLiteral("/backup/fxdata.mdb.20240301120000");
    // A temporary trigger makes every insert into TBLOGIN fail. Because of it, saving the user's
    // row again after a successful restore fails with a constraint error.
    registro.registrarProcedimento(FrmPrincipal::ProcRestore, [](const QVariantList &) {
        // The restored database takes no new login row.
        fx::gCnnBanco.executar(QStringLiteral(
            "CREATE TEMP TRIGGER sem_login BEFORE INSERT ON TBLOGIN BEGIN SELECT RAISE(ABORT, 'falha de teste'); END"));
        return QVariant(true);
    });
    // A folder where the log file should be: the line cannot be written.
    ASSERT_TRUE(QDir().mkpath(fx::arquivoLog()));
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());

    amb.roteiro().limpar();
    amb.roteiro().arquivo(backup).responder(Resposta::Sim);
    // The answers are Sim for the confirmation and then three Oks: one for the success box and one
    // for each of the two error boxes that follow it.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok).responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuRestore"));
    const QStringList t = amb.roteiro().textos();
    // The boxes are the confirmation, the success box with the information icon, the error saving
    // the user and the error writing the log. The two errors come after the success and use the
    // critical icon.
    ASSERT_EQ(t.size(), 4) << t.join(QStringLiteral(" | ")).toStdString();
    EXPECT_EQ(t.at(1), QStringLiteral("Restore efetuado com sucesso."));
    EXPECT_EQ(amb.roteiro().mostradas().at(1).icone, Icone::Informacao);
    EXPECT_EQ(t.at(2), QStringLiteral("Erro ao gravar novamente o usuário em uso (GERENTE) depois do restore.\n\n"
                                      "O banco de dados recusou a gravação porque ela viola uma de suas regras, como um "
                                      "código repetido."));
    EXPECT_TRUE(t.at(3).startsWith(QStringLiteral("Erro ao gravar o restore no arquivo fxmain.log.\n\n")))
        << t.at(3).toStdString();
    for (int i : {2, 3})
        EXPECT_EQ(amb.roteiro().mostradas().at(i).icone, Icone::Critico);
    // The failed re-save leaves no transaction open, and the MDI area is enabled again.
    EXPECT_FALSE(fx::gCnnBanco.transacaoAberta());
    EXPECT_TRUE(p.areaMdi()->isEnabled());
}

// MnuAltTit becomes available only once ProcAlteracaoNormal is registered. gbAlteracaoTituloNormal
// is true during each call and false afterwards, including when the procedure throws.
TEST_F(Principal, AlterarTituloLevantaABandeiraSoDuranteOCarregador)
{
    FrmPrincipal p(registro);
    EXPECT_FALSE(p.comandoDisponivel(QStringLiteral("MnuAltTit")));
    QList<bool> durante;
    bool falhar = false;
    registro.registrarProcedimento(FrmPrincipal::ProcAlteracaoNormal, [&](const QVariantList &) {
        durante << fx::gbAlteracaoTituloNormal;
        if (falhar)
            throw fx::Erro(fx::Erro::FalhaProvedor, QStringLiteral("título sumiu"));
        return QVariant();
    });
    EXPECT_TRUE(p.comandoDisponivel(QStringLiteral("MnuAltTit")));
    // Designed disabled: the title list enables it when one row is ticked.
    EXPECT_FALSE(p.acao(QStringLiteral("MnuAltTit"))->isEnabled());

    p.executar(QStringLiteral("MnuAltTit"));
    EXPECT_FALSE(fx::gbAlteracaoTituloNormal);
    falhar = true;
    // A thrown fx::Erro becomes a critical box: "Erro ao executar o comando." followed by a blank
    // line and the error's message.
    amb.roteiro().responder(Resposta::Ok);
    p.executar(QStringLiteral("MnuAltTit"));
    EXPECT_FALSE(fx::gbAlteracaoTituloNormal);
    EXPECT_EQ(durante, (QList<bool>{true, true}));
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Erro ao executar o comando.\n\ntítulo sumiu"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
}

TEST_F(Principal, CorDeAlertaGravaCorIniEAVariavel)
{
    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    EXPECT_EQ(fx::gvCorAlerta, fx::CorAlertaPadrao);
    // The colour dialog opens on pure red, the default. The chosen colour is stored in cor.ini as
    // a decimal with blue in the high byte: red 0x10, green 0x80 and blue 0xF0 give 0xF08010,
    // which is 15761424.
    amb.roteiro().cor(QColor(0x10, 0x80, 0xF0));
    p.executar(QStringLiteral("mnuCorAlerta"));
    EXPECT_EQ(amb.roteiro().coresIniciais().value(0), QColor(255, 0, 0));
    EXPECT_EQ(fx::gvCorAlerta, fx::corDeRgb(0x10, 0x80, 0xF0));
    EXPECT_EQ(fx::Ini::ler(fx::arquivoCor(), u"alertacampos", u"cor"), QString::number(0xF08010));

    // Cancelled: nothing changes.
    amb.roteiro().cor(std::nullopt);
    // A cancelled dialog leaves both the variable and the file unchanged.
    p.executar(QStringLiteral("mnuCorAlerta"));
    EXPECT_EQ(fx::gvCorAlerta, fx::corDeRgb(0x10, 0x80, 0xF0));

    // The printer set-up is the platform's dialog.
    amb.roteiro().configuracao(true);
    // The printer set-up item opens the platform's set-up dialog exactly once.
    p.executar(QStringLiteral("mnuImpressora"));
    EXPECT_EQ(amb.roteiro().configuracoesMostradas(), 1);
}

// A FIFO, or a link, in the place of cor.ini (anyone of the data folder's
// group can put one there) neither holds the start nor stops it: the fields
// take the usual red and the user is told why. Choosing a colour then is
// refused, naming the file, and what is there stays.
TEST_F(Principal, CorIniQueNaoSeLeNaoPrendeACargaEAvisa)
{
    const QString cor = fx::arquivoCor();
    // The user's own file must read the same at the end, which shows that nothing was written
    // through the link.
    const QString doUsuario = amb.raiz() + QStringLiteral("/cor-do-usuario.ini");
    {
        QFile f(doUsuario);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("[alertacampos]\r\ncor=65280\r\n");
    }
    // Each case places a different non-regular entry where cor.ini goes, and gives the cause the
    // warning must name.
    const struct {
        const char *caso;
        std::function<void()> criar;
        const char *causa;
    } casos[] = {
        {"FIFO", [&] { ASSERT_EQ(::mkfifo(QFile::encodeName(cor).constData(), 0660), 0); }, "pipe nomeado (FIFO)"},
        {"atalho", [&] { ASSERT_TRUE(QFile::link(doUsuario, cor)); }, "atalho (link simbólico)"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        QFile::remove(cor);
        c.criar();
        // A non-default value is set first, so the test can see that the load put the default
        // back.
        fx::gvCorAlerta = 0x123456;
        amb.roteiro().responder(Resposta::Ok);
        FrmPrincipal p(registro);
        {
            // The load runs under a ten-second Vigia, because opening a FIFO for reading blocks
            // while no writer has it open.
            fx::teste::Vigia vigia(std::string("carga com cor.ini como ") + c.caso, std::chrono::seconds(10));
            ASSERT_TRUE(p.Form_Load());
        }
        // The default colour is in effect after the warning, which names both the file and its
        // cause and uses the exclamation icon.
        EXPECT_EQ(fx::gvCorAlerta, fx::CorAlertaPadrao);
        const auto aviso = amb.roteiro().ultima();
        EXPECT_TRUE(aviso.texto.contains(cor)) << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.contains(QString::fromUtf8(c.causa))) << aviso.texto.toStdString();
        EXPECT_TRUE(aviso.texto.endsWith(QStringLiteral("Os campos serão destacados na cor de alerta padrão (vermelho).")))
            << aviso.texto.toStdString();
        EXPECT_EQ(aviso.icone, Icone::Exclamacao);

        // Records whether cor.ini is a link before the refused write, so the test can check that
        // the refusal did not replace the entry.
        const QFileInfo antes(cor);
        // Choosing a colour over such an entry fails with an error naming the file, and the colour
        // stays at the default.
        amb.roteiro().cor(QColor(0x10, 0x80, 0xF0)).responder(Resposta::Ok);
        p.executar(QStringLiteral("mnuCorAlerta"));
        const auto recusa = amb.roteiro().ultima();
        EXPECT_TRUE(recusa.texto.startsWith(
            QStringLiteral("Erro ao executar o comando.\n\nNão foi possível gravar o arquivo %1.").arg(cor)))
            << recusa.texto.toStdString();
        EXPECT_EQ(fx::gvCorAlerta, fx::CorAlertaPadrao);
        EXPECT_EQ(QFileInfo(cor).isSymLink(), antes.isSymLink());
    }
    // The file the link pointed to still holds exactly what was written at the start.
    QFile f(doUsuario);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("[alertacampos]\r\ncor=65280\r\n"));
}

} // namespace
