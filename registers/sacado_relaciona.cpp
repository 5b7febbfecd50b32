/*
 * Lists payers filtered by name. The constructor lays out the shared list frame and adds the name
 * filter, a hidden group combo, nine columns and the pop-up rules, then runs a first search
 * through BprMontaComboGrupo. CmdPesquisa_Click refills the list from sacados::lerLista. It keeps
 * a row's stored stamp in the row's tag when the shown text differs, and enables the payer
 * commands only when rows came back. ultAtualizacaoDaLinha hands that stored stamp to the
 * deletions, BprPosicionaLista selects a payer after a save, and BprImprimeRelatorio prints the
 * ticked rows or all rows on the shared list report.
 */
#include "registers/sacado_relaciona.h"

#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/filtros.h"
#include "registers/sacado_dados.h"
#include "registers/sacado_formulario.h"
#include "shell/impressora.h"
#include "shell/principal.h"
#include "shell/relatorio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>

namespace fx::registers {

// Passed to ParametrosRelatorio as the report title.
const QString FrmSacado_relaciona::Titulo = QStringLiteral("QMXRM51 - RELACIONA CADASTRO DE PAGADORES/SACADORES");
// Pop-up items that need at least one listed payer; CmdPesquisa_Click enables or disables them
// together.
const QStringList FrmSacado_relaciona::ItensComPagador{QStringLiteral("MnuAltSac"), QStringLiteral("MnuExcSac"),
                                                       QStringLiteral("MnuConsSac"), QStringLiteral("MnuRelSac")};

FrmSacado_relaciona::FrmSacado_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(QStringLiteral("FrmSacado_relaciona"));
    setWindowTitle(QStringLiteral("Relaciona Pagadores/Sacadores"));

    GeometriaLista g;
    g.filtros = QRect(75, 30, 11430, 660);
    g.mensagem = QPoint(135, 720);
    g.lista = QRect(75, 945, 11400, 5655);
    g.contagem = QRect(120, 6675, 4830, 405);
    g.voltar = QRect(10320, 6885, 1170, 390);
    g.pesquisa = QRect(5745, 210, 375, 345);
    g.abaixoDaLista = 1020;
    g.voltarDaDireita = 1380;
    definirGeometria(g);

    LblNomSac = new QLabel(QStringLiteral("Pagador/Sacador:"), fraFiltros);
    LblNomSac->setObjectName(QStringLiteral("LblNomSac"));
    posicionar(LblNomSac, QRect(150, 300, 1400, 255));
    TxtNomSacado = new QLineEdit(fraFiltros);
    TxtNomSacado->setObjectName(QStringLiteral("TxtNomSacado"));
    TxtNomSacado->setMaxLength(50);
    TxtNomSacado->setToolTip(QStringLiteral("Nome do Pagador/Sacador"));
    posicionar(TxtNomSacado, QRect(1605, 210, 4125, 330));
    instalarFiltroTecla(TxtNomSacado, filtroComEnter(FiltroTeclaTexto));
    Label3 = new QLabel(QStringLiteral("Grupo:"), fraFiltros);
    Label3->setObjectName(QStringLiteral("Label3"));
    posicionar(Label3, QRect(6285, 315, 500, 255));
    // The group filter is built but kept hidden. BprMontaComboGrupo fills it, and its changes
    // still reach the search.
    Label3->setVisible(false);
    cmbGrupo = new QComboBox(fraFiltros);
    cmbGrupo->setObjectName(QStringLiteral("cmbGrupo"));
    posicionar(cmbGrupo, QRect(6810, 240, 4035, 315));
    cmbGrupo->setVisible(false);
    // A change of the filter searches, under the list's own error handling.
    connect(cmbGrupo, &QComboBox::currentIndexChanged, this, [this] { pesquisarDoEvento(); });

    // Only name, type and inscription get a width. The six zero-width columns still hold the cells
    // that the report, the deletion keys and the stamp lookup read, so this order must match the
    // column constants used with subItem.
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome Pagador/Sacador"), 4440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Tipo Inscrição"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Inscrição"), 1840);
    lvwRelaciona->adicionarColuna(QStringLiteral("Endereço"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cidade"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("CEP"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UF"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UA"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Grupo"), 0);

    // Pop-up rules by ticked count: inclusion and report always, alteration and consultation
    // exactly one, deletion one or more, the same counts the pop-up commands check.
    definirPopup(QStringLiteral("Mnupopup_Sacado"), {{QStringLiteral("MnuIncSac"), regraPopup::sempre},
                                                     {QStringLiteral("MnuAltSac"), regraPopup::exatamenteUma},
                                                     {QStringLiteral("MnuExcSac"), regraPopup::umaOuMais},
                                                     {QStringLiteral("MnuConsSac"), regraPopup::exatamenteUma},
                                                     {QStringLiteral("MnuRelSac"), regraPopup::sempre}});
    definirComandoConsulta(QStringLiteral("MnuConsSac"));
    definirTelaInclusao(QStringLiteral("FrmSacado_inclusao"));

    // Runs last, so the first search finds the filter, columns and pop-up already in place.
    BprMontaComboGrupo();
}

// A name made only of spaces counts as a blank filter.
bool FrmSacado_relaciona::filtroEmBranco() const { return TxtNomSacado->text().trimmed().isEmpty(); }

void FrmSacado_relaciona::BprMontaComboGrupo()
{
    {
        // The blocker keeps clear and setCurrentIndex from starting searches through the
        // currentIndexChanged connection, so the combo's refill leads to one search only.
        const QSignalBlocker bloqueio(cmbGrupo);
        cmbGrupo->clear();
        cmbGrupo->addItem(QString());
        cmbGrupo->addItem(QStringLiteral("<Listar Pagadores/Sacadores sem Grupo>"));
        cmbGrupo->setCurrentIndex(0);
    }
    // Choosing the first entry is a change of the filter: it searches.
    CmdPesquisa_Click();
}

namespace {

// The stamp as the list shows it: a stamp read back in its own shape, any
// other text as stored. A text already in the shape "dd/mm/yyyy hh:nn:ss"
// reads back as itself when it is a moment and is shown as stored when it
// is not, so only other texts are read.
QString carimboMostrado(const QString &ua)
{
    // Shape test position by position: slashes at 2 and 5, a space at 10, colons at 13 and 16,
    // digits everywhere else. A text such as "99/99/9999 99:99:99" passes and is returned as
    // stored.
    bool forma = ua.size() == 19;
    for (qsizetype i = 0; forma && i < 19; ++i) {
        const QChar c = ua.at(i);
        switch (i) {
        case 2:
        case 5:
            forma = c == u'/';
            break;
        case 10:
            forma = c == u' ';
            break;
        case 13:
        case 16:
            forma = c == u':';
            break;
        default:
            forma = c >= u'0' && c <= u'9';
        }
    }
    if (forma)
        return ua;
    // Any other text goes to DataHora::lerCarimbo and is shown in its carimbo form; a text it
    // cannot read is shown unchanged.
    const std::optional<DataHora> carimbo = DataHora::lerCarimbo(ua);
    return carimbo ? carimbo->carimbo() : ua;
}

} // namespace

void FrmSacado_relaciona::CmdPesquisa_Click()
{
    // iniciarPesquisa runs before the load. The Carga object lives only in the inner block, so it
    // has ended before the count label is set.
    iniciarPesquisa();
    qint64 n = 0;
    {
        ListView::Carga carga(*lvwRelaciona);
        n = sacados::lerLista(gCnnBanco, TxtNomSacado->text(), [this](const Linha &l) {
            const QString ua = l.texto(sacados::ListaUltAtualizacao);
            const QString mostrado = carimboMostrado(ua);
            const sacados::CelulasLista c = sacados::celulasLista(l);
            // Nine cells in column order, the same order the constants read back; the group cell
            // is left empty here.
            const int linha = lvwRelaciona->adicionarCelulas({c.nome, c.tipo, c.inscricao, c.endereco, c.cidade, c.cep, c.uf,
                                                              mostrado, QStringView()}); // UltAtualizacao, Grupo
            // The stamp as stored, which the deletions compare with the
            // row's, when it is not the text shown.
            if (mostrado != ua)
                lvwRelaciona->definirTag(linha, ua);
        });
    }
    // n is the count lerLista returns. Below 1, the payer commands are disabled and the label says
    // none was found.
    if (n < 1) {
        LblRegs->setText(QStringLiteral("Nenhum Pagador/Sacador foi encontrado"));
        habilitarItens(ItensComPagador, false);
        return;
    }
    habilitarItens(ItensComPagador, true);
    // E.g. n = 1 gives the singular text, while n = 7 gives "Foram encontrados 7
    // Pagadores/Sacadores".
    LblRegs->setText(n == 1 ? QStringLiteral("Foi encontrado 1 Pagador/Sacador")
                            : QStringLiteral("Foram encontrados ") + QString::number(n) + QStringLiteral(" Pagadores/Sacadores"));
}

// Selects the first row whose inscription equals the given text exactly (as the list shows it) and
// whose type matches ignoring case; with no match the selection stays as it was.
void FrmSacado_relaciona::BprPosicionaLista(const QString &inscricao, const QString &tipo)
{
    const QString t = tipo.toUpper();
    for (int i = 0; i < lvwRelaciona->quantidade(); ++i) {
        if (lvwRelaciona->subItem(i, Inscricao) == inscricao && lvwRelaciona->subItem(i, Tipo).toUpper() == t) {
            lvwRelaciona->selecionar(i);
            return;
        }
    }
}

// A tag is set only when the shown stamp differs from the stored one. A row without a tag
// therefore already shows the stored text, and its cell is returned.
QString FrmSacado_relaciona::ultAtualizacaoDaLinha(int linha) const
{
    const QVariant armazenado = lvwRelaciona->tag(linha);
    return armazenado.isValid() ? armazenado.toString() : lvwRelaciona->subItem(linha, UltAtualizacao);
}

// These widths equal those used for each printed row in BprImprimeRelatorio, so headers and cells
// line up.
QStringList FrmSacado_relaciona::cabecalhoRelatorio()
{
    return {RelatorioPadraoLista::campos({{QStringLiteral("Nome do Pagador/Sacador"), 35},
                                          {QStringLiteral("Tipo Inscrição"), 15},
                                          {QStringLiteral("Inscrição"), 17},
                                          {QStringLiteral("Endereço"), 40},
                                          {QStringLiteral("Cidade"), 15},
                                          {QStringLiteral("CEP"), 9},
                                          {QStringLiteral("UF"), 2},
                                          {QStringLiteral("GRUPO"), 30}})};
}

// Title, page end, header and logo are set once before the first row. The logo is the first image
// of the main window's list, and only when that list is not empty.
bool FrmSacado_relaciona::BprImprimeRelatorio()
{
    return executarRelatorio(QStringLiteral("Relação de Pagadores/Sacadores"), [this](Impressora &imp) {
        ParametrosRelatorio p;
        p.titulo = Titulo;
        p.fimPagina = QStringLiteral("QMXRM51 - FIM");
        p.cabecalho = cabecalhoRelatorio();
        if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
            p.logo = principal->ImageList_logo().first();
        RelatorioPadraoLista r(imp, p);
        r.iniciar();
        // gbImprimeTodosSacados, set by the report command, chooses between every listed row and
        // the ticked ones.
        for (int i : linhasParaImprimir(gbImprimeTodosSacados)) {
            // A page holds 51 rows below its header.
            if (r.contadorLinhas() > 57)
                r.fecharPagina();
            r.imprimirLinha(RelatorioPadraoLista::campos({{lvwRelaciona->texto(i), 35},
                                                          {lvwRelaciona->subItem(i, Tipo), 15},
                                                          {lvwRelaciona->subItem(i, Inscricao), 17},
                                                          {lvwRelaciona->subItem(i, Endereco), 40},
                                                          {lvwRelaciona->subItem(i, Cidade), 15},
                                                          {lvwRelaciona->subItem(i, Cep), 9},
                                                          {lvwRelaciona->subItem(i, UF), 2},
                                                          {lvwRelaciona->subItem(i, Grupo), 30}}));
        }
        r.concluir();
    });
}

} // namespace fx::registers
