#include "shell/principal.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/log.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/caminhorede.h"
#include "shell/encerramento.h"
#include "shell/expurgo.h"
#include "shell/frmusuarios.h"
#include "shell/fundo.h"
#include "shell/imagens.h"
#include "shell/lista.h"
#include "shell/modal.h"
#include "shell/principal_dados.h"
#include "shell/registrotelas.h"
#include "shell/sobre.h"
#include "shell/twips.h"
#include "shell/usuarios.h"
#include "shell/versao.h"

#include <QAction>
#include <QCloseEvent>
#include <QFileInfo>
#include <QLabel>
#include <QLayout>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

namespace fx {
namespace {

FrmPrincipal *&principalAtual()
{
    static FrmPrincipal *p = nullptr;
    return p;
}

QString chave(const QString &nome) { return nome.toUpper(); }

// The least the main window opens at, however small its screens.
constexpr QSize TamanhoMinimoPrincipal(1024, 720);

// The client area of the largest screen the MDI area holds: the title
// entry, designed for 11 250 x 7 845 twips, which grows to about 9 500 twips
// high once its groups are laid out in the screens' font.
QSize clienteMaiorTela() { return twips::tamanho(11250, 9600); }

// The frame of an MDI child around that client area (borders and title
// bar, as the style draws them).
QSize molduraMdi(const QSize &cliente)
{
    // A frame is drawn only inside an area: a scratch one, never shown.
    QMdiArea area;
    auto *conteudo = new QWidget;
    conteudo->setMinimumSize(cliente);
    QMdiSubWindow *moldura = area.addSubWindow(conteudo);
    conteudo->show(); // not on screen (the area is hidden), but laid out
    return moldura->minimumSizeHint().expandedTo(cliente);
}

// A toolbar picture: a rounded square with a short mark, in the bank's colours.
QIcon iconeBotao(const QString &marca, const QColor &cor)
{
    QPixmap pm(32, 32);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(cor.darker(140));
    p.setBrush(cor);
    p.drawRoundedRect(QRectF(1.5, 1.5, 29, 29), 6, 6);
    QFont f(QStringLiteral("Arial"));
    f.setBold(true);
    f.setPixelSize(13);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, marca);
    return QIcon(pm);
}

} // namespace

// --- status bar ----------------------------------------------------------------

BarraStatus::BarraStatus(QWidget *pai)
    : QStatusBar(pai)
{
    setObjectName(QStringLiteral("StbPrincipal"));
    setSizeGripEnabled(true);
    for (int i = 1; i <= Paineis; ++i) {
        auto *painel = new QLabel(this);
        painel->setObjectName(QStringLiteral("Painel%1").arg(i));
        painel->setFrameShape(QFrame::StyledPanel);
        painel->setFrameShadow(QFrame::Sunken);
        painel->setMinimumWidth(i == 1 ? 300 : 110);
        if (i == 1)
            addWidget(painel, 1);
        else
            addPermanentWidget(painel);
        m_paineis << painel;
    }
}

QLabel *BarraStatus::painel(int numero) const
{
    return numero >= 1 && numero <= m_paineis.size() ? m_paineis.at(numero - 1) : nullptr;
}

void BarraStatus::definirTexto(int numero, const QString &texto)
{
    if (QLabel *p = painel(numero)) {
        p->setText(texto);
        p->repaint(); // long loops show their progress without letting events run
    }
}

QString BarraStatus::texto(int numero) const
{
    const QLabel *p = painel(numero);
    return p ? p->text() : QString();
}

void definirTextoStatus(const QString &texto)
{
    if (FrmPrincipal *p = FrmPrincipal::atual())
        p->StbPrincipal()->definirTexto(1, texto);
}

QString textoStatus()
{
    const FrmPrincipal *p = FrmPrincipal::atual();
    return p ? p->StbPrincipal()->texto(1) : QString();
}

// --- construction -------------------------------------------------------------------

FrmPrincipal::FrmPrincipal(RegistroTelas &registro, const QStringList &argumentos, QWidget *pai)
    : QMainWindow(pai)
    , m_registro(registro)
    , m_argumentos(argumentos)
{
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(plataforma::TituloAplicacao);
    principalAtual() = this;

    m_mdi = new QMdiArea(this);
    m_mdi->setObjectName(QStringLiteral("mdiPrincipal"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // A window that closes hands the front to the one the user was in
    // before it (the list a title or request screen was opened from), not to
    // the oldest window of the area.
    m_mdi->setActivationOrder(QMdiArea::ActivationHistoryOrder);
    setCentralWidget(m_mdi);

    m_status = new BarraStatus(this);
    setStatusBar(m_status);

    m_imagensLogo << Imagens::logoRelatorio();
    m_auxPic = Imagens::logoBanco();
    m_verso1 = Imagens::versoSuperior();
    m_verso2 = Imagens::versoInferior();

    m_tmrSair = new QTimer(this);
    m_tmrSair->setObjectName(QStringLiteral("tmrSair"));
    m_tmrSair->setInterval(IntervaloVerificacaoSair);
    connect(m_tmrSair, &QTimer::timeout, this, &FrmPrincipal::tmrSair_Timer);

    montarMenus();
    montarPopups();
    montarToolbar();
    for (const QString &nome : comandosTitulo())
        m_itens[chave(nome)].titulo = true;

    m_registro.definirPrincipal(this, m_mdi);
    connect(&m_registro, &RegistroTelas::registroAlterado, this, &FrmPrincipal::atualizarComandos);
    definirServicosDasListas();
    atualizarComandos();
    definirTamanhoInicial();
}

void FrmPrincipal::definirTamanhoInicial()
{
    // Room in the MDI area for the largest screen whole, with the menus,
    // the toolbar and the status bar around it.
    resize(TamanhoMinimoPrincipal);
    layout()->activate();
    const QSize emVolta = size() - m_mdi->size() + QSize(2, 2) * m_mdi->frameWidth();
    const QSize necessario = (molduraMdi(clienteMaiorTela()) + emVolta).expandedTo(TamanhoMinimoPrincipal);

    // Within what the display offers; a display too small for it gets the
    // window maximised, which shows as much of it as the display can.
    const QScreen *tela = screen();
    const QRect disponivel = tela ? tela->availableGeometry() : QRect(QPoint(0, 0), necessario);
    resize(necessario.boundedTo(disponivel.size()));
    if (necessario.width() > disponivel.width() || necessario.height() > disponivel.height())
        setWindowState(windowState() | Qt::WindowMaximized);
}

FrmPrincipal::~FrmPrincipal()
{
    m_tmrSair->stop();
    // The screens go before the frame they live in, while the status bar and
    // menus they may still touch exist.
    m_registro.destruirTodas();
    qDeleteAll(m_mdi->subWindowList());
    if (m_registro.principal() == this)
        m_registro.definirPrincipal(nullptr, nullptr);
    definirServicosLista({});
    if (principalAtual() == this)
        principalAtual() = nullptr;
}

FrmPrincipal *FrmPrincipal::atual() { return principalAtual(); }

void FrmPrincipal::definirServicosDasListas()
{
    ServicosLista s;
    s.definirPainel1 = [this](const QString &texto) { m_status->definirTexto(1, texto); };
    s.item = [this](const QString &nome) { return acao(nome); };
    s.menu = [this](const QString &nome) { return menu(nome); };
    s.executar = [this](const QString &nome) { executar(nome); };
    s.mostrarModal = [this](const QString &tela) { m_registro.mostrarModal(tela); };
    definirServicosLista(std::move(s));
}

QMenu *FrmPrincipal::novoMenu(QWidget *pai, const QString &nome, const QString &legenda)
{
    auto *m = new QMenu(legenda, pai);
    m->setObjectName(nome);
    return m;
}

QAction *FrmPrincipal::novoItem(QMenu *menu, const QString &nome, const QString &legenda, const QString &tela, Abre abre)
{
    auto *a = new QAction(legenda, menu);
    a->setObjectName(nome);
    menu->addAction(a);
    Item item;
    item.acao = a;
    item.tela = tela;
    item.abre = abre;
    m_itens.insert(chave(nome), item);
    connect(a, &QAction::triggered, this, [this, nome] { executar(nome); });
    connect(a, &QAction::changed, this, [this, nome] { conterHabilitacao(nome); });
    return a;
}

void FrmPrincipal::separador(QMenu *menu, const QString &nome, bool visivel)
{
    QAction *s = menu->addSeparator();
    if (!nome.isEmpty())
        s->setObjectName(nome);
    s->setVisible(visivel);
}

void FrmPrincipal::proprio(const QString &nome, std::function<void()> handler, std::function<bool()> disponivel)
{
    Item &item = m_itens[chave(nome)];
    item.proprio = std::move(handler);
    item.disponivel = std::move(disponivel);
}

void FrmPrincipal::montarMenus()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("mnuPrincipal"));
    const auto oculto = [this](const QString &nome) {
        Item &i = m_itens[chave(nome)];
        i.acao->setVisible(false);
        i.bloqueado = true;
    };

    QMenu *cadastros = novoMenu(this, QStringLiteral("MnuCadastros"), QStringLiteral("&Cadastros"));
    novoItem(cadastros, QStringLiteral("MnuCedent"), QStringLiteral("Beneficiários"), QStringLiteral("FrmCedente_relaciona"));
    novoItem(cadastros, QStringLiteral("MnuSacad"), QStringLiteral("Pagadores e Sacadores"),
             QStringLiteral("FrmSacado_relaciona"));
    novoItem(cadastros, QStringLiteral("MnuMsgGen"), QStringLiteral("Mensagens"), QStringLiteral("FrmMensagens_relaciona"));
    separador(cadastros);
    novoItem(cadastros, QStringLiteral("mnuSair"), QStringLiteral("Sai&r"));
    proprio(QStringLiteral("mnuSair"), [this] { close(); });
    barra->addMenu(cadastros);

    QMenu *titulos = novoMenu(this, QStringLiteral("MnuMenuTitulos"), QStringLiteral("&Títulos"));
    novoItem(titulos, QStringLiteral("MnuTitulos"), QStringLiteral("Títulos"), QStringLiteral("FrmTitulos_relaciona"));
    novoItem(titulos, QStringLiteral("MnuImpBloq"), QStringLiteral("Impressão de Bloquetos"), QStringLiteral("FrmImpressao_rel"));
    novoItem(titulos, QStringLiteral("MnuImpressao_arquivo_ext"), QStringLiteral("Impressão de Bloqueto de Arquivo Externo"),
             QStringLiteral("FrmImpressao_Arquivo_Externo"));
    separador(titulos);
    novoItem(titulos, QStringLiteral("MnuGerArqRem"), QStringLiteral("Geração Arquivo Remessa"),
             QStringLiteral("FrmRemessa_REL"));
    novoItem(titulos, QStringLiteral("MnuRelacionaTitulosGerados"), QStringLiteral("Relaciona Títulos Gerados"),
             QStringLiteral("FrmTitulos_relaciona_Gerados"));
    barra->addMenu(titulos);

    QMenu *ferramentas = novoMenu(this, QStringLiteral("MnuFerramentas"), QStringLiteral("&Ferramentas"));
    novoItem(ferramentas, QStringLiteral("MnuAlteracao_titulos_registrados"), QStringLiteral("Alteração de Títulos Registrados"),
             QStringLiteral("FrmAlteracaoTitulos_relaciona"));
    novoItem(ferramentas, QStringLiteral("MnuInclusao_via_arquivo"),
             QStringLiteral("Inclusão de Títulos Utilizando Remessa Gerada"), QStringLiteral("frmReaproveitaRemessa"));
    novoItem(ferramentas, QStringLiteral("MnuDadosPadrao"), QStringLiteral("Dados Padrão"), QStringLiteral("FrmDadosPadrao"),
             Abre::Modal);
    novoItem(ferramentas, QStringLiteral("mnuDesfazRemessa"), QStringLiteral("Desfaz Remessa"),
             QStringLiteral("FrmRemessa_DESFAZER"));
    novoItem(ferramentas, QStringLiteral("MNUArquivoretorno"), QStringLiteral("Apropriação Arquivo Retorno"),
             QStringLiteral("FrmArquivoRetorno"), Abre::Maximizada);
    oculto(QStringLiteral("MNUArquivoretorno"));
    QMenu *limpeza = novoMenu(ferramentas, QStringLiteral("MnuLimpeza"), QStringLiteral("Limpeza"));
    novoItem(limpeza, QStringLiteral("MnuEfetuaLimepza"), QStringLiteral("Excluir Títulos"),
             QStringLiteral("FrmTitulos_Limpeza"));
    novoItem(limpeza, QStringLiteral("MnuDesfazerLimpeza"), QStringLiteral("Recuperar Títulos"),
             QStringLiteral("FrmTitulos_Limpeza_desfazer"));
    novoItem(limpeza, QStringLiteral("MnuPrazoExpurgo"), QStringLiteral("Definir Prazo Expurgo"),
             QStringLiteral("frmPrazoExpurgo"), Abre::Modal);
    ferramentas->addMenu(limpeza);
    // The payer groups are complete but kept out of sight.
    separador(ferramentas, QStringLiteral("MnuSepGruposacado"), false);
    QMenu *grupos = novoMenu(ferramentas, QStringLiteral("MnuGruposacado"), QStringLiteral("Grupo de Sacados"));
    novoItem(grupos, QStringLiteral("MnuGruposacado_alt"), QStringLiteral("Listar Grupos de Sacados"),
             QStringLiteral("FrmGrupoSacado_relaciona"));
    novoItem(grupos, QStringLiteral("MnuGruposacado_inc"), QStringLiteral("Inclui Grupo de Sacados"),
             QStringLiteral("FrmGrupoSacado_inclusao"), Abre::Modal);
    novoItem(grupos, QStringLiteral("MnuGruposacado_vin"), QStringLiteral("Vincular Sacados a um Grupo"),
             QStringLiteral("FrmGrupoSacado_Vincula"));
    ferramentas->addMenu(grupos)->setVisible(false);
    barra->addMenu(ferramentas);

    QMenu *manutencao = novoMenu(this, QStringLiteral("MnuManutencao"), QStringLiteral("&Manutenção"));
    novoItem(manutencao, QStringLiteral("MnuCargaCEP"), QStringLiteral("Atualização CEP"));
    novoItem(manutencao, QStringLiteral("MnuApropCADBAN"), QStringLiteral("Atualização CADBAN"));
    novoItem(manutencao, QStringLiteral("MnuApropSac"), QStringLiteral("Apropriação de Sacados"));
    oculto(QStringLiteral("MnuApropSac"));
    separador(manutencao);
    novoItem(manutencao, QStringLiteral("MnuBackup"), QStringLiteral("Backup"));
    proprio(
        QStringLiteral("MnuBackup"), [this] { MnuBackup_Click(); },
        [this] { return !m_agencia && m_registro.procedimentoRegistrado(ProcBackup); });
    novoItem(manutencao, QStringLiteral("MnuRestore"), QStringLiteral("Recuperar Dados de Versão Anterior"));
    proprio(
        QStringLiteral("MnuRestore"), [this] { MnuRestore_Click(); },
        [this] { return !m_agencia && m_registro.procedimentoRegistrado(ProcRestore); });
    separador(manutencao);
    novoItem(manutencao, QStringLiteral("mnuUsuarios"), QStringLiteral("Usuários"));
    proprio(QStringLiteral("mnuUsuarios"), [this] { MnuUsuarios_Click(); });
    novoItem(manutencao, QStringLiteral("mnuCorAlerta"), QStringLiteral("Cor de Alerta dos Campos"));
    proprio(QStringLiteral("mnuCorAlerta"), [this] { MnuCorAlerta_Click(); });
    novoItem(manutencao, QStringLiteral("mnuImpressora"), QStringLiteral("Configurar Impressora"));
    proprio(QStringLiteral("mnuImpressora"), [this] { MnuImpressora_Click(); });
    novoItem(manutencao, QStringLiteral("mnuCaminhoRede"), QStringLiteral("Caminho do Banco de Dados na Rede"));
    proprio(QStringLiteral("mnuCaminhoRede"), [this] { MnuCaminhoRede_Click(); });
    acao(QStringLiteral("mnuCaminhoRede"))->setVisible(false);
    barra->addMenu(manutencao);

    QMenu *ajuda = novoMenu(this, QStringLiteral("MnuAjuda"), QStringLiteral("&Ajuda"));
    novoItem(ajuda, QStringLiteral("mnuSobre"), QStringLiteral("Sobre o Faturix"));
    proprio(QStringLiteral("mnuSobre"), [this] { MnuSobre_Click(); });
    barra->addMenu(ajuda);
}

void FrmPrincipal::montarPopups()
{
    const auto desabilitado = [this](const QString &nome) { m_itens[chave(nome)].desabilitado = true; };
    const auto oculto = [this](const QString &nome) {
        Item &i = m_itens[chave(nome)];
        i.acao->setVisible(false);
        i.desabilitado = true;
    };

    const auto popup = [this](const QString &nome) {
        QMenu *m = novoMenu(this, nome, nome);
        m_popups << m;
        return m;
    };
    const auto nomes = [](std::initializer_list<const char *> itens) {
        QStringList l;
        for (const char *n : itens)
            l << QString::fromLatin1(n);
        return l;
    };

    // The registers' pop-ups.
    QMenu *m = popup(QStringLiteral("Mnupopup_Cedente"));
    novoItem(m, QStringLiteral("MnuIncCed"), QStringLiteral("Incluir"), QStringLiteral("FrmCedente_inclusao"), Abre::Modal);
    novoItem(m, QStringLiteral("MnuAltCed"), QStringLiteral("Alterar"));
    novoItem(m, QStringLiteral("MnuExcCed"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConsCed"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("MnuRelCed"), QStringLiteral("Relatório"));
    desabilitado(QStringLiteral("MnuRelCed"));
    aCargoDe(nomes({"MnuAltCed", "MnuExcCed", "MnuConsCed"}), QStringLiteral("FrmCedente_relaciona"),
             QStringLiteral("FrmCedente_Edicao"));
    aCargoDe(nomes({"MnuRelCed"}), QStringLiteral("FrmCedente_relaciona"), QStringLiteral("FrmCedente_relaciona"));

    m = popup(QStringLiteral("Mnupopup_Sacado"));
    novoItem(m, QStringLiteral("MnuIncSac"), QStringLiteral("Incluir"), QStringLiteral("FrmSacado_inclusao"), Abre::Modal);
    novoItem(m, QStringLiteral("MnuAltSac"), QStringLiteral("Alterar"));
    novoItem(m, QStringLiteral("MnuExcSac"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConsSac"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("MnuRelSac"), QStringLiteral("Relatório"));
    for (const char *n : {"MnuAltSac", "MnuExcSac", "MnuConsSac", "MnuRelSac"})
        desabilitado(QString::fromLatin1(n));
    aCargoDe(nomes({"MnuAltSac", "MnuExcSac", "MnuConsSac"}), QStringLiteral("FrmSacado_relaciona"),
             QStringLiteral("FrmSacado_Edicao"));
    aCargoDe(nomes({"MnuRelSac"}), QStringLiteral("FrmSacado_relaciona"), QStringLiteral("FrmSacado_relaciona"));

    m = popup(QStringLiteral("Mnupopup_mensagem"));
    novoItem(m, QStringLiteral("MnuIncMsg"), QStringLiteral("Incluir"), QStringLiteral("FrmMensagens_inclusao"), Abre::Modal);
    novoItem(m, QStringLiteral("MnuAltMsg"), QStringLiteral("Alterar"));
    novoItem(m, QStringLiteral("MnuExcMsg"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConMsg"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("MnuRelMsg"), QStringLiteral("Relatório"));
    for (const char *n : {"MnuAltMsg", "MnuExcMsg", "MnuConMsg", "MnuRelMsg"})
        desabilitado(QString::fromLatin1(n));
    aCargoDe(nomes({"MnuAltMsg", "MnuExcMsg", "MnuConMsg"}), QStringLiteral("FrmMensagens_relaciona"),
             QStringLiteral("FrmMensagens_edicao"));
    aCargoDe(nomes({"MnuRelMsg"}), QStringLiteral("FrmMensagens_relaciona"), QStringLiteral("FrmMensagens_relaciona"));

    m = popup(QStringLiteral("MnuPopup_grupo_sacado"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_inc"), QStringLiteral("Inclui"), QStringLiteral("FrmGrupoSacado_inclusao"),
             Abre::Modal);
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_alt"), QStringLiteral("Altera"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_exc"), QStringLiteral("Exclui"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_con"), QStringLiteral("Consulta"));
    aCargoDe(nomes({"MnuPopup_grupo_sacado_alt", "MnuPopup_grupo_sacado_exc", "MnuPopup_grupo_sacado_con"}),
             QStringLiteral("FrmGrupoSacado_relaciona"), QStringLiteral("FrmGrupoSacado_Edicao"));

    // The title side's pop-ups: every item is here, named and captioned, and
    // stays disabled until the folder of the screen it drives registers its
    // command. The hidden items have no action.

    m = popup(QStringLiteral("Mnupopup_Titulos"));
    novoItem(m, QStringLiteral("MnuIncTit"), QStringLiteral("Incluir"), QStringLiteral("FrmTitulos_inclusao"));
    novoItem(m, QStringLiteral("MnuAltTit"), QStringLiteral("Alterar"));
    proprio(
        QStringLiteral("MnuAltTit"), [this] { MnuAltTit_Click(); },
        [this] { return m_registro.procedimentoRegistrado(ProcAlteracaoNormal); });
    novoItem(m, QStringLiteral("MnuExcTit"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConsTit"), QStringLiteral("Consultar"));
    for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit"})
        desabilitado(QString::fromLatin1(n));
    separador(m, QStringLiteral("MnuSepBaixarTit"), false);
    novoItem(m, QStringLiteral("MnuBaixarTit"), QStringLiteral("Baixar Título"));
    oculto(QStringLiteral("MnuBaixarTit"));
    separador(m, QStringLiteral("MnuSepUsarComoModelo"), false);
    novoItem(m, QStringLiteral("MnuUsarComoModelo"), QStringLiteral("Utilizar como modelo"));
    oculto(QStringLiteral("MnuUsarComoModelo"));
    separador(m);
    novoItem(m, QStringLiteral("MnuImpressaoTit"), QStringLiteral("Relatório"));
    desabilitado(QStringLiteral("MnuImpressaoTit"));
    novoItem(m, QStringLiteral("MnuLimpezaTit"), QStringLiteral("Limpeza"));
    oculto(QStringLiteral("MnuLimpezaTit"));
    // Consulting and deleting one title load the consultation screen; the
    // report is the title list's.
    aCargoDe(nomes({"MnuExcTit", "MnuConsTit"}), QStringLiteral("FrmTitulos_relaciona"),
             QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"));
    aCargoDe(nomes({"MnuImpressaoTit"}), QStringLiteral("FrmTitulos_relaciona"), QStringLiteral("FrmTitulos_relaciona"));

    m = popup(QStringLiteral("mnuPopup_limpeza"));
    novoItem(m, QStringLiteral("MnuLimparTitulos"), QStringLiteral("Limpar Títulos"));
    aCargoDe(nomes({"MnuLimparTitulos"}), QStringLiteral("FrmTitulos_Limpeza"), QStringLiteral("FrmTitulos_Limpeza"));

    m = popup(QStringLiteral("MnuPopup_Desfaz_limpeza"));
    novoItem(m, QStringLiteral("MnuPopup_Desfaz_limpeza_action"), QStringLiteral("Desfazer Limpeza"));
    aCargoDe(nomes({"MnuPopup_Desfaz_limpeza_action"}), QStringLiteral("FrmTitulos_Limpeza_desfazer"),
             QStringLiteral("FrmTitulos_Limpeza_desfazer"));

    m = popup(QStringLiteral("mnuPopupImprimeGerados"));
    novoItem(m, QStringLiteral("mnupopup_consultagerados"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("mnuPopupImprimeGerados_IMprime"), QStringLiteral("Relatório"));
    aCargoDe(nomes({"mnupopup_consultagerados"}), QStringLiteral("FrmTitulos_relaciona_Gerados"),
             QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"));
    aCargoDe(nomes({"mnuPopupImprimeGerados_IMprime"}), QStringLiteral("FrmTitulos_relaciona_Gerados"),
             QStringLiteral("FrmTitulos_relaciona_Gerados"));

    m = popup(QStringLiteral("Mnupopup_AlteracaoTitulos"));
    novoItem(m, QStringLiteral("MnuInclui_Alt_Tit"), QStringLiteral("Incluir"), QStringLiteral("FrmAlteracaoTitulos_INCLUI"));
    novoItem(m, QStringLiteral("MnuAlt_alt_TIT"), QStringLiteral("Alterar"));
    novoItem(m, QStringLiteral("MnuExclui_alt_TIT"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuCons_alt_tit"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("MnuRelat_AlteracaoTIT"), QStringLiteral("Relatório"));
    novoItem(m, QStringLiteral("MnuConsulta_Titulo_alterado"), QStringLiteral("Consulta Título"));
    acao(QStringLiteral("MnuConsulta_Titulo_alterado"))->setVisible(false);
    aCargoDe(nomes({"MnuAlt_alt_TIT"}), QStringLiteral("FrmAlteracaoTitulos_relaciona"),
             QStringLiteral("FrmAlteracaoTitulos_ALTERA"));
    aCargoDe(nomes({"MnuExclui_alt_TIT", "MnuCons_alt_tit"}), QStringLiteral("FrmAlteracaoTitulos_relaciona"),
             QStringLiteral("FrmAlteracaoTitulos_Consulta_exclui"));
    aCargoDe(nomes({"MnuRelat_AlteracaoTIT"}), QStringLiteral("FrmAlteracaoTitulos_relaciona"),
             QStringLiteral("FrmAlteracaoTitulos_relaciona"));
    aCargoDe(nomes({"MnuConsulta_Titulo_alterado"}), QStringLiteral("FrmAlteracaoTitulos_relaciona"),
             QStringLiteral("FrmTitulos_CONSULTA_EXCLUI"));
}

void FrmPrincipal::aCargoDe(const QStringList &itens, const QString &lista, const QString &tela)
{
    for (const QString &nome : itens) {
        Item &item = m_itens[chave(nome)];
        Q_ASSERT(item.acao);
        item.lista = lista;
        item.dirige = tela;
    }
}

QList<FrmPrincipal::ItemPopup> FrmPrincipal::itensPopup() const
{
    QList<ItemPopup> itens;
    for (const QPointer<QMenu> &m : m_popups) {
        if (!m)
            continue;
        for (QAction *a : m->actions()) {
            const auto it = m_itens.constFind(chave(a->objectName()));
            if (a->objectName().isEmpty() || it == m_itens.cend() || it->lista.isEmpty())
                continue;
            itens.append({m->objectName(), a->objectName(), it->lista, it->dirige});
        }
    }
    return itens;
}

void FrmPrincipal::montarToolbar()
{
    m_toolbar = new QToolBar(this);
    m_toolbar->setObjectName(QStringLiteral("TlbModalidade"));
    m_toolbar->setWindowTitle(QStringLiteral("Barra de ferramentas"));
    m_toolbar->setIconSize(QSize(32, 32));
    m_toolbar->setMovable(false);
    addToolBar(Qt::TopToolBarArea, m_toolbar);

    struct Botao {
        int posicao;
        const char *item;
        const char *dica;
        const char *marca;
    };
    static const Botao botoes[] = {
        {1, "MnuCedent", "Beneficiários", "BE"},
        {3, "MnuSacad", "Pagadores e Sacadores", "PS"},
        {5, "MnuMsgGen", "Mensagens", "MS"},
        {7, "MnuTitulos", "Títulos", "TI"},
        {9, "MnuAlteracao_titulos_registrados", "Alteração de Títulos Registrados", "AT"},
        {11, "MnuImpBloq", "Impressão de Bloquetos", "IB"},
        {13, "MnuGerArqRem", "Geração de Arquivo Remessa", "RE"},
        {15, "MnuRelacionaTitulosGerados", "Relaciona Títulos Gerados", "TG"},
        {17, "MnuImpressao_arquivo_ext", "Impressão de Bloqueto de Arquivo Externo", "AE"},
        {19, "MnuInclusao_via_arquivo", "Inclusão de Títulos Utilizando Remessa Gerada", "IR"},
        {PosicaoSair, "mnuSair", "Sair", "X"},
    };
    const QColor azul(0x0B, 0x3D, 0x6E);
    for (const Botao &b : botoes) {
        if (b.posicao > 1)
            m_toolbar->addSeparator()->setObjectName(QStringLiteral("TlbModalidade_Separador%1").arg(b.posicao - 1));
        QAction *a = m_toolbar->addAction(
            iconeBotao(QString::fromLatin1(b.marca), b.posicao == PosicaoSair ? QColor(0x8A, 0x1C, 0x1C) : azul),
            QString::fromUtf8(b.dica));
        a->setObjectName(QStringLiteral("TlbModalidade_Botao%1").arg(b.posicao));
        a->setToolTip(QString::fromUtf8(b.dica));
        const int posicao = b.posicao;
        connect(a, &QAction::triggered, this, [this, posicao] { TlbModalidade_ButtonClick(posicao); });
        m_botoes.insert(b.posicao, a);
        m_acaoDoBotao.insert(b.posicao, QString::fromLatin1(b.item));
    }
}

QStringList FrmPrincipal::comandosTitulo()
{
    return {QStringLiteral("MnuIncTit"),
            QStringLiteral("MnuTitulos"),
            QStringLiteral("MnuImpressao_arquivo_ext"),
            QStringLiteral("MnuInclusao_via_arquivo"),
            QStringLiteral("MnuAlteracao_titulos_registrados"),
            QStringLiteral("MnuImpBloq"),
            QStringLiteral("MnuGerArqRem"),
            QStringLiteral("MnuRelacionaTitulosGerados")};
}

// --- finding things ---------------------------------------------------------------------

QAction *FrmPrincipal::botaoModalidade(int posicao) const { return m_botoes.value(posicao).data(); }

QMenu *FrmPrincipal::menu(const QString &nome) const
{
    const QList<QMenu *> menus = findChildren<QMenu *>();
    for (QMenu *m : menus)
        if (m->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return m;
    return nullptr;
}

QAction *FrmPrincipal::acao(const QString &nome) const
{
    const auto it = m_itens.constFind(chave(nome));
    if (it != m_itens.cend() && it->acao)
        return it->acao.data();
    const QList<QAction *> acoes = findChildren<QAction *>();
    for (QAction *a : acoes)
        if (a->objectName().compare(nome, Qt::CaseInsensitive) == 0)
            return a;
    return nullptr;
}

// --- enabling ---------------------------------------------------------------------------

bool FrmPrincipal::comandoDisponivel(const QString &nomeAcao) const
{
    if (m_registro.comandoRegistrado(nomeAcao))
        return true;
    const auto it = m_itens.constFind(chave(nomeAcao));
    if (it == m_itens.cend())
        return false;
    if (it->proprio)
        return !it->disponivel || it->disponivel();
    return !it->tela.isEmpty() && m_registro.telaRegistrada(it->tela);
}

bool FrmPrincipal::itemPodeHabilitar(const Item &item) const
{
    if (!item.acao || item.bloqueado)
        return false;
    if (item.titulo && !m_titulos)
        return false;
    return comandoDisponivel(item.acao->objectName());
}

bool FrmPrincipal::itemHabilitado(const Item &item) const { return !item.desabilitado && itemPodeHabilitar(item); }

void FrmPrincipal::conterHabilitacao(const QString &nome)
{
    const auto it = m_itens.constFind(chave(nome));
    if (it == m_itens.cend() || !it->acao || !it->acao->isEnabled())
        return;
    if (!itemPodeHabilitar(*it))
        it->acao->setEnabled(false);
}

void FrmPrincipal::atualizarComandos()
{
    for (const Item &item : std::as_const(m_itens))
        if (item.acao)
            item.acao->setEnabled(itemHabilitado(item));
    for (auto it = m_botoes.cbegin(); it != m_botoes.cend(); ++it) {
        if (!it.value())
            continue;
        const QString nome = m_acaoDoBotao.value(it.key());
        const Item item = m_itens.value(chave(nome));
        bool habilitado = comandoDisponivel(nome) && (!item.titulo || m_titulos);
        it.value()->setEnabled(habilitado);
    }
}

void FrmPrincipal::HabilitaComandosTitulo(bool habilitado)
{
    m_titulos = habilitado;
    for (const QString &nome : comandosTitulo()) {
        const Item item = m_itens.value(chave(nome));
        if (item.acao)
            item.acao->setEnabled(itemHabilitado(item));
    }
    for (auto it = m_acaoDoBotao.cbegin(); it != m_acaoDoBotao.cend(); ++it) {
        const Item item = m_itens.value(chave(it.value()));
        if (item.titulo && m_botoes.value(it.key()))
            m_botoes.value(it.key())->setEnabled(habilitado && comandoDisponivel(it.value()));
    }
}

// --- running commands ------------------------------------------------------------------------

void FrmPrincipal::executar(const QString &nomeAcao)
{
    // A menu command has no caller to hand a failure to: it is told here.
    protegido(QStringLiteral("Erro ao executar o comando."), [&] {
        if (m_registro.executarComando(nomeAcao))
            return;
        const auto it = m_itens.constFind(chave(nomeAcao));
        if (it == m_itens.cend())
            return;
        const Item item = *it;
        if (item.proprio) {
            if (!item.disponivel || item.disponivel())
                item.proprio();
            return;
        }
        if (!item.tela.isEmpty())
            abrirTela(item.tela, item.abre);
    });
}

void FrmPrincipal::abrirTela(const QString &tela, Abre abre)
{
    if (!m_registro.telaRegistrada(tela))
        return;
    switch (abre) {
    case Abre::Modal:
        m_registro.mostrarModal(tela);
        break;
    case Abre::Maximizada:
        m_registro.mostrarMaximizada(tela);
        break;
    case Abre::Mostrar:
        m_registro.mostrar(tela);
        break;
    }
}

void FrmPrincipal::TlbModalidade_ButtonClick(int posicao)
{
    const QString nome = m_acaoDoBotao.value(posicao);
    if (nome.isEmpty())
        return;
    executar(nome);
}

// --- load ---------------------------------------------------------------------------------------

bool FrmPrincipal::Form_Load()
{
    // The network-path menu only when asked for on the command line.
    if (pedeCaminhoRede(m_argumentos))
        acao(QStringLiteral("mnuCaminhoRede"))->setVisible(true);

    m_pintor = new PintorFundo(m_mdi);

    m_agencia = BprEstacaoAgencia();

    setWindowTitle(QStringLiteral("%1 - Versão %2").arg(plataforma::TituloAplicacao, VersaoPrograma));

    BprLeCorAlerta();

    lerPerfil();

    if (gbAdminObrigatorio && !forcarAdministrador())
        return false;
    m_status->definirTexto(2, gsUsuario);
    m_status->definirTexto(3, hojeDdMmAaaa());

    gsTiposPortadora = QStringLiteral("BAT");

    // Nothing can be done with titles before the first beneficiary exists:
    // the beneficiary list opens instead.
    const bool haCedente = existeCedente();
    HabilitaComandosTitulo(haCedente);
    if (!haCedente && m_registro.telaRegistrada(QStringLiteral("FrmCedente_relaciona")))
        protegido(QStringLiteral("Erro ao abrir a lista de Beneficiários."),
                  [this] { m_registro.mostrar(QStringLiteral("FrmCedente_relaciona")); });

    m_tmrSair->start();
    tmrSair_Timer();
    if (m_encerrado)
        return false;

    BprExpurgoInicial();

    m_carregada = true;
    // On a branch workstation backup and restore stay disabled.
    atualizarComandos();
    return true;
}

void FrmPrincipal::lerPerfil()
{
    if (gbAdminObrigatorio)
        return; // the built-in administrator, until a real one exists
    try {
        if (const auto u = Usuarios::buscar(gsUsuario))
            gsPerfil = u->perfil;
    } catch (const Erro &) {
        // The profile the login read stays.
    }
}

bool FrmPrincipal::forcarAdministrador()
{
    FrmUsuarios tela(FrmUsuarios::Modo::PrimeiroAdministrador, this);
    exibirModal(&tela);
    if (!gbAdminObrigatorio)
        return true;
    plataforma::mensagem(QStringLiteral("É necessário cadastrar um administrador para usar o sistema. O sistema será encerrado."),
                         plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    return false;
}

bool FrmPrincipal::existeCedente() const
{
    try {
        return principal::existeCedente();
    } catch (const Erro &e) {
        // The title commands stay closed; the beneficiary list opens and
        // tells what fails.
        plataforma::erroPadrao(QStringLiteral("Erro ao consultar os Beneficiários: ") + e.descricao());
        return false;
    }
}

void FrmPrincipal::BprExpurgoInicial()
{
    BprExpurgoAutomatico([this](const QString &texto) { m_status->definirTexto(1, texto); });
}

// --- remote stop ----------------------------------------------------------------------------------

void FrmPrincipal::tmrSair_Timer()
{
    if (m_encerrado || !existeArquivoSair(Caminhos::pastaPrograma()))
        return;
    // An open transaction or a file being copied or replaced finishes first;
    // the next tick ends the program.
    if (gCnnBanco.transacaoAberta() || OperacaoCritica::ativa())
        return;
    encerrarRemotamente();
}

void FrmPrincipal::encerrarRemotamente()
{
    m_encerrado = true;
    m_tmrSair->stop();
    try {
        gCnnBanco.fechar();
    } catch (...) { }
    emit encerramentoRemoto();
}

// --- leaving ---------------------------------------------------------------------------------------

void FrmPrincipal::closeEvent(QCloseEvent *evento)
{
    if (m_encerrado) {
        evento->accept();
        return;
    }
    if (!plataforma::pergunta(PerguntaSair)) {
        evento->ignore();
        return;
    }
    // The backup is offered until it is made or declined (never on a branch
    // workstation). A failed attempt may leave the connection closed: it is
    // opened again before the next one.
    if (!m_agencia && m_registro.procedimentoRegistrado(ProcBackup)) {
        for (;;) {
            bool feito = false;
            protegido(QStringLiteral("Erro ao efetuar o backup."), [&] { feito = m_registro.chamar(ProcBackup).toBool(); });
            if (feito)
                break;
            try {
                if (!gCnnBanco.aberta())
                    gCnnBanco.abrir();
            } catch (...) { }
        }
    }
    m_encerrado = true;
    m_tmrSair->stop();
    m_registro.descarregarTodas(true);
    m_mdi->closeAllSubWindows();
    try {
        gCnnBanco.fechar();
    } catch (...) { }
    evento->accept();
    emit encerrado();
}

// --- commands of the shell ------------------------------------------------------------------------

void FrmPrincipal::MnuBackup_Click()
{
    if (m_registro.chamar(ProcBackup).toBool())
        return;
    // The backup closes the connection around the copy; a failure may leave
    // it closed.
    try {
        if (!gCnnBanco.aberta())
            gCnnBanco.abrir();
    } catch (...) { }
}

void FrmPrincipal::desabilitarJanelas(bool desabilitar)
{
    m_mdi->setEnabled(!desabilitar);
    menuBar()->setEnabled(!desabilitar);
    m_toolbar->setEnabled(!desabilitar);
}

void FrmPrincipal::atualizarListasAbertas()
{
    // Every open screen that shows rows shows the restored data, each by its
    // own refresh; the closed ones stay closed.
    AtualizandoListas guarda;
    for (const QString &nome : m_registro.abertasComAtualizacao())
        protegido(QStringLiteral("Erro ao atualizar a lista %1.").arg(nome), [&] { m_registro.atualizarSeAberta(nome); });
}

void FrmPrincipal::MnuRestore_Click()
{
    if (gsPerfil != Usuarios::PerfilAdministrador) {
        plataforma::permissaoNegada();
        return;
    }
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Recuperar Dados de Versão Anterior");
    d.pastaInicial = Caminhos::pastaBackup();
    d.filtros = {QStringLiteral("Todos Arquivos (*)")};
    d.confirmaSobrescrever = false;
    const auto arquivo = plataforma::abrirArquivo(d);
    if (!arquivo || arquivo->isEmpty())
        return;
    if (!plataforma::pergunta(QStringLiteral("Confirma a substituição dos dados atuais pelos dados do arquivo selecionado ?"),
                              false))
        return;
    // The live database is never restored over itself: it is recognised by
    // its canonical path, whatever its name ends in.
    const QString bancoEmUso = QFileInfo(gCnnBanco.caminho()).canonicalFilePath();
    if (!bancoEmUso.isEmpty() && QFileInfo(*arquivo).canonicalFilePath() == bancoEmUso) {
        plataforma::aviso(QStringLiteral("Arquivo Improprio para Restore!"));
        return;
    }

    desabilitarJanelas(true);
    // The logged-in user's own row comes back as it is now, whatever the
    // backup holds.
    std::optional<principal::LinhaLogin> linhaUsuario;
    try {
        linhaUsuario = principal::lerLinhaLogin(gsUsuario);
    } catch (const Erro &e) {
        plataforma::erroPadrao(QStringLiteral("Erro ao ler o usuário em uso antes do restore: ") + e.descricao());
    }
    bool restaurado = false;
    protegido(QStringLiteral("Erro ao recuperar os dados."),
              [&] { restaurado = m_registro.chamar(ProcRestore, {*arquivo}).toBool(); });
    if (restaurado) {
        // The restore is committed and has succeeded: what fails after it
        // is told apart, after the success.
        struct Falha {
            QString mensagem;
            QString causa;
        };
        QList<Falha> depois;
        if (linhaUsuario) {
            try {
                principal::regravarLinhaLogin(*linhaUsuario);
            } catch (const Erro &e) {
                depois.append({QStringLiteral("Erro ao gravar novamente o usuário em uso (%1) depois do restore.")
                                   .arg(linhaUsuario->codigo.toString()),
                               e.descricao()});
            }
        }
        try {
            BprGravaLog(arquivoLog(),
                        gsUsuario + QStringLiteral(" efetuou RESTORE do arquivo: '") + *arquivo + QStringLiteral("'"));
        } catch (const Erro &e) {
            depois.append({QStringLiteral("Erro ao gravar o restore no arquivo fxmain.log."), e.descricao()});
        }
        plataforma::aviso(QStringLiteral("Restore efetuado com sucesso."));
        for (const Falha &f : std::as_const(depois))
            mostrarFalha(f.mensagem, f.causa);
    }
    desabilitarJanelas(false);
    if (QWidget *espera = m_registro.tela(QStringLiteral("FrmEspera")))
        espera->close();
    atualizarListasAbertas();
}

void FrmPrincipal::MnuUsuarios_Click()
{
    if (gsPerfil != Usuarios::PerfilAdministrador) {
        plataforma::permissaoNegada();
        return;
    }
    if (m_registro.telaRegistrada(QStringLiteral("FrmUsuarios"))) {
        m_registro.mostrarModal(QStringLiteral("FrmUsuarios"));
        return;
    }
    FrmUsuarios tela(FrmUsuarios::Modo::Administracao, this);
    exibirModal(&tela);
}

void FrmPrincipal::MnuCorAlerta_Click()
{
    const auto cor = plataforma::escolherCor(corDeColorref(gvCorAlerta));
    if (!cor)
        return;
    gravarCorAlerta(corDeRgb(cor->red(), cor->green(), cor->blue()));
    BprLeCorAlerta();
}

void FrmPrincipal::MnuImpressora_Click() { plataforma::configurarImpressora(); }

void FrmPrincipal::MnuCaminhoRede_Click() { BprDefineCaminhoRede(); }

void FrmPrincipal::MnuSobre_Click()
{
    if (m_registro.telaRegistrada(QStringLiteral("FrmSobre"))) {
        m_registro.mostrarModal(QStringLiteral("FrmSobre"));
        return;
    }
    FrmSobre tela(this);
    exibirModal(&tela);
}

void FrmPrincipal::MnuAltTit_Click()
{
    gbAlteracaoTituloNormal = true;
    try {
        BprExplodeTitulo_Alteracao_NORMAL();
    } catch (...) {
        gbAlteracaoTituloNormal = false;
        throw;
    }
    gbAlteracaoTituloNormal = false;
}

// --- hosted procedures ---------------------------------------------------------------------------------

void FrmPrincipal::BprExplodeTitulo_Alteracao_NORMAL() { m_registro.chamar(ProcAlteracaoNormal); }

void FrmPrincipal::BprExplodeTitulo_Consulta_exclui() { m_registro.chamar(ProcConsultaExclui); }

void FrmPrincipal::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(const QString &nossoNumero, const QString &cedente)
{
    m_registro.chamar(ProcConsultaTituloOriginal, {nossoNumero, cedente});
}

void FrmPrincipal::BprExplodeAlteracaoTitulo(const QString &nomeTela) { m_registro.chamar(ProcAlteracaoTitulo, {nomeTela}); }

} // namespace fx
