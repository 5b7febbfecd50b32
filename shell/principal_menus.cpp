/*
 * Builds the window's menu bar, the list screens' pop-up menus and the toolbar TlbModalidade. Each
 * item made by novoItem gets an Item entry in m_itens under chave(name). Its triggered signal goes
 * to executar(name), and its changed signal goes to conterHabilitacao(name). proprio, oculto,
 * desabilitarItem, ocultarItem and aCargoDe then add a handler, flags, or the list and screen to
 * that entry, so each of them must follow the novoItem of the same name. itensPopup reads the
 * tagged entries back in pop-up order. Toolbar buttons call TlbModalidade_ButtonClick with their
 * position, and m_acaoDoBotao maps that position to a menu item name.
 */
#include "shell/principal.h"

#include "shell/registrotelas.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QToolBar>

namespace fx {
namespace {

// Turns a brace list of Latin-1 literals into a QStringList, so aCargoDe calls can name several
// items inline.
QStringList nomes(std::initializer_list<const char *> itens)
{
    QStringList l;
    for (const char *n : itens)
        l << QString::fromLatin1(n);
    return l;
}

// A toolbar picture: a rounded square with a short mark, in the bank's colours.
QIcon iconeBotao(const QString &marca, const QColor &cor)
{
    // 32 x 32 matches the icon size montarToolbar sets. The rectangle runs from 1.5 to 30.5, so
    // the pen's stroke stays inside the pixmap, and the transparent fill leaves the corners clear.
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
    // The mark is centred in the whole pixmap, not in the rounded rectangle; the two share a
    // centre.
    p.drawText(pm.rect(), Qt::AlignCenter, marca);
    return QIcon(pm);
}

} // namespace

// --- menus and pop-ups ----------------------------------------------------------------------

QMenu *FrmPrincipal::novoMenu(QWidget *pai, const QString &nome, const QString &legenda)
{
    // The menu is owned by pai and is not added to any bar; each caller adds it itself.
    auto *m = new QMenu(legenda, pai);
    m->setObjectName(nome);
    return m;
}

QAction *FrmPrincipal::novoItem(QMenu *menu, const QString &nome, const QString &legenda, const QString &tela, Abre abre)
{
    // The action is owned by the menu it is added to.
    auto *a = new QAction(legenda, menu);
    a->setObjectName(nome);
    menu->addAction(a);
    Item item;
    item.acao = a;
    item.tela = tela;
    item.abre = abre;
    // insert replaces any earlier entry with the same key, so a second novoItem for a name drops
    // the handler, flags and tags set on the first.
    m_itens.insert(chave(nome), item);
    // The name is captured by value and resolved at click time, so a command registered after the
    // menus are built still runs.
    connect(a, &QAction::triggered, this, [this, nome] { executar(nome); });
    // Every change to the action, including a list's setEnabled, passes through conterHabilitacao,
    // so an item that may not be enabled is disabled again right after.
    connect(a, &QAction::changed, this, [this, nome] { conterHabilitacao(nome); });
    return a;
}

void FrmPrincipal::separador(QMenu *menu, const QString &nome, bool visivel)
{
    // Separators get no Item entry, so they have no command and itensPopup skips them; a name is
    // set only when one is given.
    QAction *s = menu->addSeparator();
    if (!nome.isEmpty())
        s->setObjectName(nome);
    s->setVisible(visivel);
}

void FrmPrincipal::proprio(const QString &nome, std::function<void()> handler, std::function<bool()> disponivel)
{
    // operator[] creates an empty entry with no action when the name was never passed to novoItem,
    // so this must follow the item's novoItem.
    Item &item = m_itens[chave(nome)];
    item.proprio = std::move(handler);
    item.disponivel = std::move(disponivel);
}

void FrmPrincipal::montarMenus()
{
    QMenuBar *barra = menuBar();
    barra->setObjectName(QStringLiteral("mnuPrincipal"));
    // Unlike ocultarItem, this sets bloqueado, so these items can never be enabled. It
    // dereferences the action, so it must follow novoItem.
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
    // No screen is set; the own handler calls close(), which goes through closeEvent and its
    // question.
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
    // The return-file item exists and is named but is hidden and blocked.
    oculto(QStringLiteral("MNUArquivoretorno"));
    QMenu *limpeza = novoMenu(ferramentas, QStringLiteral("MnuLimpeza"), QStringLiteral("Limpeza"));
    novoItem(limpeza, QStringLiteral("MnuEfetuaLimepza"), QStringLiteral("Excluir Títulos"),
             QStringLiteral("FrmTitulos_Limpeza"));
    novoItem(limpeza, QStringLiteral("MnuDesfazerLimpeza"), QStringLiteral("Recuperar Títulos"),
             QStringLiteral("FrmTitulos_Limpeza_desfazer"));
    novoItem(limpeza, QStringLiteral("MnuPrazoExpurgo"), QStringLiteral("Definir Prazo Expurgo"),
             QStringLiteral("frmPrazoExpurgo"), Abre::Modal);
    // The Limpeza submenu is owned by ferramentas and shows only once it is added here.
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
    // addMenu returns the submenu's own action; hiding that action hides the whole group.
    ferramentas->addMenu(grupos)->setVisible(false);
    barra->addMenu(ferramentas);

    QMenu *manutencao = novoMenu(this, QStringLiteral("MnuManutencao"), QStringLiteral("&Manutenção"));
    // These items have no screen and no own handler, so they can run only through a command
    // registered under their names.
    novoItem(manutencao, QStringLiteral("MnuCargaCEP"), QStringLiteral("Atualização CEP"));
    novoItem(manutencao, QStringLiteral("MnuApropCADBAN"), QStringLiteral("Atualização CADBAN"));
    novoItem(manutencao, QStringLiteral("MnuApropSac"), QStringLiteral("Apropriação de Sacados"));
    oculto(QStringLiteral("MnuApropSac"));
    separador(manutencao);
    novoItem(manutencao, QStringLiteral("MnuBackup"), QStringLiteral("Backup"));
    // Backup is available only off a branch workstation and while the backup procedure is
    // registered; m_agencia is known only after Form_Load.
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
    // Hidden from the start; Form_Load shows it only when the command line asks for it.
    acao(QStringLiteral("mnuCaminhoRede"))->setVisible(false);
    barra->addMenu(manutencao);

    QMenu *ajuda = novoMenu(this, QStringLiteral("MnuAjuda"), QStringLiteral("&Ajuda"));
    novoItem(ajuda, QStringLiteral("mnuSobre"), QStringLiteral("Sobre o Faturix"));
    proprio(QStringLiteral("mnuSobre"), [this] { MnuSobre_Click(); });
    barra->addMenu(ajuda);
}

// Sets the design flag only; the item stays visible.
void FrmPrincipal::desabilitarItem(const QString &nome) { m_itens[chave(nome)].desabilitado = true; }

void FrmPrincipal::ocultarItem(const QString &nome)
{
    // Hidden and flagged disabled in the design, without bloqueado.
    Item &i = m_itens[chave(nome)];
    i.acao->setVisible(false);
    i.desabilitado = true;
}

QMenu *FrmPrincipal::popup(const QString &nome)
{
    // The caption is the objectName, and the menu is not on the menu bar. Appending to m_popups
    // fixes the order itensPopup reports in.
    QMenu *m = novoMenu(this, nome, nome);
    m_popups << m;
    return m;
}

void FrmPrincipal::montarPopups()
{
    montarPopupsCadastros();
    montarPopupsTitulos();
}

void FrmPrincipal::montarPopupsCadastros()
{
    QMenu *m = popup(QStringLiteral("Mnupopup_Cedente"));
    // Incluir opens its inclusion screen modally by itself and needs no list or command.
    novoItem(m, QStringLiteral("MnuIncCed"), QStringLiteral("Incluir"), QStringLiteral("FrmCedente_inclusao"), Abre::Modal);
    novoItem(m, QStringLiteral("MnuAltCed"), QStringLiteral("Alterar"));
    novoItem(m, QStringLiteral("MnuExcCed"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConsCed"), QStringLiteral("Consultar"));
    separador(m);
    novoItem(m, QStringLiteral("MnuRelCed"), QStringLiteral("Relatório"));
    desabilitarItem(QStringLiteral("MnuRelCed"));
    // Editing, deleting and consulting are tagged with the edit screen they drive, and the report
    // with the list itself. With nomes, each of these calls can tag several items at once.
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
    // Unlike the beneficiary pop-up, every row-based item here starts disabled in the design.
    for (const char *n : {"MnuAltSac", "MnuExcSac", "MnuConsSac", "MnuRelSac"})
        desabilitarItem(QString::fromLatin1(n));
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
        desabilitarItem(QString::fromLatin1(n));
    aCargoDe(nomes({"MnuAltMsg", "MnuExcMsg", "MnuConMsg"}), QStringLiteral("FrmMensagens_relaciona"),
             QStringLiteral("FrmMensagens_edicao"));
    aCargoDe(nomes({"MnuRelMsg"}), QStringLiteral("FrmMensagens_relaciona"), QStringLiteral("FrmMensagens_relaciona"));

    // The payer-group pop-up has no separator and no report item.
    m = popup(QStringLiteral("MnuPopup_grupo_sacado"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_inc"), QStringLiteral("Inclui"), QStringLiteral("FrmGrupoSacado_inclusao"),
             Abre::Modal);
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_alt"), QStringLiteral("Altera"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_exc"), QStringLiteral("Exclui"));
    novoItem(m, QStringLiteral("MnuPopup_grupo_sacado_con"), QStringLiteral("Consulta"));
    aCargoDe(nomes({"MnuPopup_grupo_sacado_alt", "MnuPopup_grupo_sacado_exc", "MnuPopup_grupo_sacado_con"}),
             QStringLiteral("FrmGrupoSacado_relaciona"), QStringLiteral("FrmGrupoSacado_Edicao"));
}

void FrmPrincipal::montarPopupsTitulos()
{
    // Every item is here, named and captioned, and stays disabled until the
    // folder of the screen it drives registers its command. The hidden items
    // have no action.
    QMenu *m = popup(QStringLiteral("Mnupopup_Titulos"));
    // Not disabled in the design, but it is a title command, so HabilitaComandosTitulo governs it.
    novoItem(m, QStringLiteral("MnuIncTit"), QStringLiteral("Incluir"), QStringLiteral("FrmTitulos_inclusao"));
    novoItem(m, QStringLiteral("MnuAltTit"), QStringLiteral("Alterar"));
    // The own handler is available only while the normal-alteration procedure is registered. The
    // item is not tagged by aCargoDe, so itensPopup leaves it out.
    proprio(
        QStringLiteral("MnuAltTit"), [this] { MnuAltTit_Click(); },
        [this] { return m_registro.procedimentoRegistrado(ProcAlteracaoNormal); });
    novoItem(m, QStringLiteral("MnuExcTit"), QStringLiteral("Excluir"));
    novoItem(m, QStringLiteral("MnuConsTit"), QStringLiteral("Consultar"));
    for (const char *n : {"MnuAltTit", "MnuExcTit", "MnuConsTit"})
        desabilitarItem(QString::fromLatin1(n));
    // Named hidden separators keep their slots in the menu for the hidden items that follow them.
    separador(m, QStringLiteral("MnuSepBaixarTit"), false);
    novoItem(m, QStringLiteral("MnuBaixarTit"), QStringLiteral("Baixar Título"));
    ocultarItem(QStringLiteral("MnuBaixarTit"));
    separador(m, QStringLiteral("MnuSepUsarComoModelo"), false);
    novoItem(m, QStringLiteral("MnuUsarComoModelo"), QStringLiteral("Utilizar como modelo"));
    ocultarItem(QStringLiteral("MnuUsarComoModelo"));
    separador(m);
    novoItem(m, QStringLiteral("MnuImpressaoTit"), QStringLiteral("Relatório"));
    desabilitarItem(QStringLiteral("MnuImpressaoTit"));
    novoItem(m, QStringLiteral("MnuLimpezaTit"), QStringLiteral("Limpeza"));
    ocultarItem(QStringLiteral("MnuLimpezaTit"));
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

    // Neither item of this pop-up is disabled in the design.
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
    // Hidden with setVisible only, so it is not flagged disabled, yet it is still tagged below.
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

// Tags items so itensPopup can report which list pops each up and which screen its command drives.
// A later call for the same item overwrites its tags.
void FrmPrincipal::aCargoDe(const QStringList &itens, const QString &lista, const QString &tela)
{
    for (const QString &nome : itens) {
        Item &item = m_itens[chave(nome)];
        // Catches, in debug builds, a name that novoItem never made; without the check, operator[]
        // would leave an empty entry behind.
        Q_ASSERT(item.acao);
        item.lista = lista;
        item.dirige = tela;
    }
}

QList<FrmPrincipal::ItemPopup> FrmPrincipal::itensPopup() const
{
    QList<ItemPopup> itens;
    // Menus already deleted show as null through QPointer and are skipped.
    for (const QPointer<QMenu> &m : m_popups) {
        if (!m)
            continue;
        for (QAction *a : m->actions()) {
            const auto it = m_itens.constFind(chave(a->objectName()));
            // Separators and items with no list tag are skipped, for example MnuIncCed and
            // MnuAltTit. For Mnupopup_Cedente the result is MnuAltCed, MnuExcCed, MnuConsCed and
            // MnuRelCed, in that order.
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
    // Buttons sit at odd positions. The separator before each button after the first takes the
    // even position just below it; for example, button 7 is preceded by TlbModalidade_Separador6.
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
        // The Sair button is painted red, and every other button uses the blue above.
        QAction *a = m_toolbar->addAction(
            iconeBotao(QString::fromLatin1(b.marca), b.posicao == PosicaoSair ? QColor(0x8A, 0x1C, 0x1C) : azul),
            QString::fromUtf8(b.dica));
        a->setObjectName(QStringLiteral("TlbModalidade_Botao%1").arg(b.posicao));
        a->setToolTip(QString::fromUtf8(b.dica));
        const int posicao = b.posicao;
        // The click passes the position, not the item name; m_acaoDoBotao keeps the name for that
        // position.
        connect(a, &QAction::triggered, this, [this, posicao] { TlbModalidade_ButtonClick(posicao); });
        m_botoes.insert(b.posicao, a);
        m_acaoDoBotao.insert(b.posicao, QString::fromLatin1(b.item));
    }
}

// Eight names: the title pop-up's MnuIncTit, plus the seven menu items behind toolbar buttons 7,
// 9, 11, 13, 15, 17 and 19.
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
} // namespace fx
