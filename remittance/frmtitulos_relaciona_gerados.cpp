/*
 * Lists the titles already generated for one beneficiary, narrowed by occurrence,
 * rejected-occurrence motive, nosso número, remittance date and due date, and lets the user
 * consult or print them. The constructor lays out the filters in twips, fills the beneficiary and
 * both occurrence combos, wires their clicks and validations, and runs the first search. Each
 * combo click and the search button end in CmdPesquisa_Click, which rebuilds the rows from
 * lerTitulosGerados and the count and total in LblRegs. The pop-up commands are free functions
 * that find the open screen through RegistroTelas. When it is not found they warn as if nothing
 * were listed or ticked. Printing sets ChvImprimeTodosTitulos just before BprImprimeRelatorio
 * reads it.
 */
#include "remittance/frmtitulos_relaciona_gerados.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "remittance/telas_dados.h"
#include "remittance/telas_filtros.h"
#include "shell/lista_filtros.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"
#include "titles/list/lista_dados.h"
#include "titles/list/relatorio.h"
#include "titles/list/telas.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>

#include <optional>
#include <tuple>

namespace fx::remittance {

namespace {

// Messages CriticaDataFiltro shows for the remittance-date pair; the due-date pair is validated
// with MensagensVencimento instead.
const MensagensDataFiltro MensagensDataRemessa{QStringLiteral("Data de remessa inicial inválida"),
                                               QStringLiteral("Data de remessa final inválida"),
                                               QStringLiteral("A data final da remessa deve ser maior ou igual a data inicial")};

// Text of the leading "all" item of both occurrence combos. The search compares each combo's text
// with it, so choosing it, or leaving a combo empty, sets no occurrence or motive filter.
const QString Todas = QStringLiteral("<TODAS>");

} // namespace

FrmTitulos_relaciona_Gerados::FrmTitulos_relaciona_Gerados(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Relaciona Títulos Gerados"));

    // Every size and position is in twips; abaixoDaLista of 685 + 1450 is the same offset
    // Form_Resize uses to keep CmdImprimir below the list.
    GeometriaLista g;
    g.janela = QSize(11340, 8085);
    g.filtros = QRect(60, 0, 11220, 1770);
    g.mensagem = QPoint(2400, 1800);
    g.lista = QRect(60, 2025, 11040, 5100);
    g.contagem = QRect(120, 7485, 6000, 405);
    g.voltar = QRect(9840, 7530, 1170, 390);
    g.pesquisa = QRect(10560, 1260, 360, 360);
    g.margemLargura = 300;
    g.margemAltura = 2985;
    g.margemFiltros = 400;
    g.abaixoDaLista = 685 + 1450;
    g.voltarDaDireita = 1500;
    definirGeometria(g);
    // The minimum is the design size itself, so resizing can grow the window but never shrink it
    // below the layout above.
    setMinimumSize(twips::paraPixels(11340), twips::paraPixels(8085));

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 300, 1100, 255}}, {1380, 255, 5100, 315});
    std::tie(dtVencIni, dtVencFim) = filtros.datas({"Label2", "Vencimento:", {120, 720, 1100, 255}},
                                                   {"dtVencIni", {1380, 675, 1100, 315}}, {"Label3", " à", {2520, 720, 250, 255}},
                                                   {"dtVencFim", {2790, 675, 1100, 315}});
    std::tie(txtNNumIni, txtNNumFim) = filtros.nossoNumero(
        {"Label4", "Nosso número:", {4080, 720, 1200, 255}}, {"txtNNumIni", {5340, 675, 1000, 315}},
        {"Label5", " à", {6380, 720, 250, 255}}, {"txtNNumFim", {6650, 675, 1000, 315}});
    std::tie(dtRemessaIni, dtRemessaFim) = filtros.datas(
        {"Label6", "Data Remessa:", {120, 1140, 1200, 255}}, {"dtRemessaIni", {1380, 1095, 1100, 315}},
        {"Label7", "à", {2560, 1140, 200, 255}}, {"dtRemessaFim", {2790, 1095, 1100, 315}});
    // The occurrence label and combo are built, filled and given a click handler, but stay hidden
    // here; the rejected-motive pair is hidden too until cmbOcorrencia_Click shows it.
    QLabel *rotuloOcorrencia = filtros.rotulo({"Label8", "Ocorrência:", {6600, 300, 1000, 255}});
    rotuloOcorrencia->setVisible(false);
    cmbOcorrencia = new QComboBox(fraFiltros);
    cmbOcorrencia->setObjectName(QStringLiteral("cmbOcorrencia"));
    posicionar(cmbOcorrencia, QRect(7620, 255, 3400, 315));
    cmbOcorrencia->setVisible(false);
    LblRejeitado = filtros.rotulo({"LblRejeitado", "Ocorrência Rejeitada:", {4080, 1140, 1700, 255}});
    LblRejeitado->setVisible(false);
    cmbOcorrenciaRejeitada = new QComboBox(fraFiltros);
    cmbOcorrenciaRejeitada->setObjectName(QStringLiteral("cmbOcorrenciaRejeitada"));
    posicionar(cmbOcorrenciaRejeitada, QRect(5820, 1095, 4500, 315));
    cmbOcorrenciaRejeitada->setVisible(false);

    // A flat, bold, underlined button so it reads as a link; chkMarcar_Click replaces its caption
    // with what marcarTodos returns for the current one.
    chkMarcar = new QPushButton(TextoMarcarTodos, this);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    chkMarcar->setFlat(true);
    QFont link = chkMarcar->font();
    link.setBold(true);
    link.setUnderline(true);
    chkMarcar->setFont(link);
    posicionar(chkMarcar, QRect(120, 1770, 1800, 255));
    LblMsg->setText(QStringLiteral("Para consultar e imprimir, clique com o botão direito do mouse"));
    lvwRelaciona->setToolTip(LblMsg->text());

    CmdImprimir = new QPushButton(QStringLiteral("Relatório"), this);
    CmdImprimir->setObjectName(QStringLiteral("CmdImprimir"));
    CmdImprimir->setToolTip(QStringLiteral("Efetua a impressão do relatório"));
    posicionar(CmdImprimir, QRect(8540, 7530, 1170, 390));

    // Columns in the exact order adicionarCelulas fills them in CmdPesquisa_Click. The zero-width
    // ones are hidden and hold the two sort keys, the title's code (the row key), what the column
    // headed UA receives, and the remittance sort key; reordering here means reordering the cells
    // there.
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Pagador"), 3000);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1100);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 1500);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 2500);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cod_titulo"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UA"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nº Remessa"), 1000);
    lvwRelaciona->adicionarColuna(QStringLiteral("Data Remessa"), 1200);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena remessa"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Situação"), 2500);
    // A click on a visible date or value header sorts by its hidden key, since "AVISTA", a dd/mm
    // date or a formatted amount does not sort as text.
    redirecionarOrdenacao(Vencimento, OrdenaData);
    redirecionarOrdenacao(Valor, OrdenaValor);
    redirecionarOrdenacao(DataRemessa, OrdenaRemessa);
    // CodTitulo is the key that BprPosicionaLista matches and that the report uses to fetch each
    // title.
    definirColunaChave(CodTitulo);
    definirPopup(QStringLiteral("mnuPopupImprimeGerados"),
                 {{QStringLiteral("mnupopup_consultagerados"), regraPopup::sempre},
                  {QStringLiteral("mnuPopupImprimeGerados_IMprime"), regraPopup::sempre}},
                 true);

    connect(chkMarcar, &QPushButton::clicked, this, [this] { chkMarcar_Click(); });
    connect(CmdImprimir, &QPushButton::clicked, this, [this] {
        tratarEvento(QStringLiteral("Erro ao imprimir o relatório."), [] { mnuPopupImprimeGerados_IMprime_Click(); });
    });
    for (MaskField *c : {dtVencIni, dtVencFim, dtRemessaIni, dtRemessaFim})
        connect(eventos(c), &EventosCampo::GotFocus, this, [c] { SelecionaTextoAoEntrar(c); });
    // Each bound is checked against its own pair by CriticaDataFiltro, which sets Cancel when the
    // value is refused.
    connect(eventos(dtVencIni), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtVencIni, dtVencIni, dtVencFim, MensagensVencimento, Cancel); });
    connect(eventos(dtVencFim), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtVencFim, dtVencIni, dtVencFim, MensagensVencimento, Cancel); });
    connect(eventos(dtRemessaIni), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtRemessaIni, dtRemessaIni, dtRemessaFim, MensagensDataRemessa, Cancel); });
    connect(eventos(dtRemessaFim), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtRemessaFim, dtRemessaIni, dtRemessaFim, MensagensDataRemessa, Cancel); });
    connect(eventos(txtNNumIni), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaNossoNumeroFiltro(txtNNumIni, txtNNumIni, txtNNumFim, Cancel); });
    connect(eventos(txtNNumFim), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaNossoNumeroFiltro(txtNNumFim, txtNNumIni, txtNNumFim, Cancel); });

    // The load: the three lists filled and their first items chosen; the
    // search runs once they all are (and again at every activation).
    for (const titles::ItemCedente &c : titles::listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    // Index 0 is chosen only when the table had rows; an empty one leaves the combo blank and the
    // search without a beneficiary filter.
    if (CmbCedente->count() > 0)
        CmbCedente->setCurrentIndex(0);
    {
        const QList<ItemOcorrencia> ocorrencias = listarOcorrencias(gCnnBanco);
        // "<TODAS>" carries data 0 and is added only when occurrences exist, so an empty table
        // leaves the combo empty instead of offering a lone "all".
        if (!ocorrencias.isEmpty())
            cmbOcorrencia->addItem(Todas, 0);
        for (const ItemOcorrencia &o : ocorrencias)
            cmbOcorrencia->addItem(o.descricao, o.codigo);
        if (cmbOcorrencia->count() > 0)
            cmbOcorrencia->setCurrentIndex(0);
    }
    {
        const QList<ItemOcorrencia> motivos = listarOcorrenciasRejeitadas(gCnnBanco);
        if (!motivos.isEmpty())
            cmbOcorrenciaRejeitada->addItem(Todas, 0);
        // Descriptions of rejected occurrences may hold CR-LF; each is shown with " - " in its
        // place so it stays on one line of the combo.
        for (const ItemOcorrencia &o : motivos)
            cmbOcorrenciaRejeitada->addItem(QString(o.descricao).replace(QStringLiteral("\r\n"), QStringLiteral(" - ")),
                                            o.codigo);
        if (cmbOcorrenciaRejeitada->count() > 0)
            cmbOcorrenciaRejeitada->setCurrentIndex(0);
    }
    // The beneficiary and rejected-motive combos search directly; the occurrence combo goes
    // through cmbOcorrencia_Click so it can also show or hide the motive filter.
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(cmbOcorrencia, this, [this](int) { tratarEvento(MensagemErroPesquisa, [this] { cmbOcorrencia_Click(); }); });
    aoClicarCombo(cmbOcorrenciaRejeitada, this, [this](int) { pesquisarDoEvento(); });
    CmdPesquisa_Click();
}

// Searches first with the filters as they stand, then shows the rejected-motive filter only when
// the chosen occurrence's data is 3. Choosing any other occurrence clears the motive combo to
// index -1, so later searches see empty text and ignore the motive; the search that just ran still
// used the old one.
void FrmTitulos_relaciona_Gerados::cmbOcorrencia_Click()
{
    CmdPesquisa_Click();
    // A blank occurrence leaves the motive filter's visibility as it was.
    if (cmbOcorrencia->currentText().trimmed().isEmpty())
        return;
    const bool rejeitada = cmbOcorrencia->currentData().toLongLong() == 3;
    if (!rejeitada)
        cmbOcorrenciaRejeitada->setCurrentIndex(-1);
    cmbOcorrenciaRejeitada->setVisible(rejeitada);
    LblRejeitado->setVisible(rejeitada);
}

void FrmTitulos_relaciona_Gerados::chkMarcar_Click() { chkMarcar->setText(marcarTodos(chkMarcar->text())); }

void FrmTitulos_relaciona_Gerados::Form_Resize()
{
    ListaPadrao::Form_Resize();
    // While gbAtualizandoListas is set only the base layout runs; the print button and count label
    // are not moved.
    if (gbAtualizandoListas)
        return;
    const int largura = int(twips::dePixels(width()));
    const int alturaLista = int(twips::dePixels(lvwRelaciona->height()));
    // The print button goes 2800 twips left of the window's right edge, at the list's height plus
    // 2135 twips; a window narrower than 2800 twips leaves the button where it was. LblRegs goes
    // 50 twips above the button's line.
    if (const int x = largura - 2800; x >= 0)
        CmdImprimir->move(twips::paraPixels(x), twips::paraPixels(alturaLista + 685 + 1450));
    LblRegs->move(LblRegs->x(), twips::paraPixels(alturaLista + 685 + 1400));
}

// Selects the first row whose hidden code equals codTitulo as text; when none does, the selection
// is left unchanged.
void FrmTitulos_relaciona_Gerados::BprPosicionaLista(const QString &codTitulo)
{
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->subItem(i, CodTitulo) == codTitulo) {
            lvwRelaciona->selecionar(i);
            return;
        }
}

// Rebuilds the list from the filters. Each row's occurrence code chooses its "Situação" text, rows
// whose motives lack the chosen motive are skipped before they are counted, and the count and
// money total shown in LblRegs cover only the rows that were added.
void FrmTitulos_relaciona_Gerados::CmdPesquisa_Click()
{
    iniciarPesquisa();

    FiltroGerados filtro;
    if (!CmbCedente->currentText().trimmed().isEmpty())
        filtro.cedente = titles::codigoDoItemCedente(CmbCedente->currentText());
    const QString ocorrencia = cmbOcorrencia->currentText().trimmed();
    if (!ocorrencia.isEmpty() && ocorrencia != Todas)
        filtro.ocorrencia = cmbOcorrencia->currentData().toLongLong();
    // An empty or non-numeric nosso número yields no bound, so text such as "abc" leaves that end
    // of the range open instead of failing.
    const auto numero = [](const MaskField *c) -> std::optional<qint64> {
        bool ok = false;
        const qint64 v = c->ClipText().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return v;
    };
    filtro.nossoInicio = numero(txtNNumIni);
    filtro.nossoFim = numero(txtNNumFim);
    // A date bounds the search only when the field's ClipText is not blank; the masked Text is
    // what paraAaaaMmDd converts.
    const auto data = [](const MaskField *c) -> std::optional<QString> {
        if (c->ClipText().trimmed().isEmpty())
            return std::nullopt;
        return paraAaaaMmDd(c->Text().trimmed());
    };
    filtro.remessaInicio = data(dtRemessaIni);
    filtro.remessaFim = data(dtRemessaFim);
    filtro.vencimentoInicio = data(dtVencIni);
    filtro.vencimentoFim = data(dtVencFim);

    // The rejected-occurrence filter, when one is chosen.
    std::optional<QString> motivoEscolhido;
    // The chosen motive code as two digits, e.g. 3 becomes "03", the form the pairs below are
    // compared in.
    if (const QString r = cmbOcorrenciaRejeitada->currentText().trimmed(); !r.isEmpty() && r != Todas)
        motivoEscolhido = QString::number(cmbOcorrenciaRejeitada->currentData().toLongLong()).rightJustified(2, u'0');

    Dinheiro total;
    qint64 n = 0;
    // Keyed by "code|motives", so BprDescricaoOcorrencia runs once per distinct pair, not once per
    // row.
    QHash<QString, QString> situacoes; // one look-up per code and motives
    QString falhaOcorrencia;
    {
        // The Carga lasts only for the fill; the count, the column move and the failure box all
        // come after this block ends.
        ListView::Carga carga(*lvwRelaciona);
        lerTitulosGerados(gCnnBanco, filtro, [&](const Linha &rs) {
            const qint64 codigo = rs.inteiro(GerOcorrencia);
            const QString motivos = rs.texto(GerMotivos);
            // The motives field is read as a number, padded to ten digits and split into five
            // two-digit codes. E.g. "0312" becomes 312, then "0000000312", giving 00, 00, 00, 03,
            // 12, so motive "03" keeps the row. A value that does not parse becomes 0 and matches
            // only "00".
            if (motivoEscolhido) {
                const QString dez = QString::number(motivos.trimmed().toLongLong()).rightJustified(10, u'0').right(10);
                bool achou = false;
                for (int p = 0; p < 10; p += 2)
                    achou = achou || dez.mid(p, 2) == *motivoEscolhido;
                if (!achou)
                    return;
            }
            // A null value still counts as a row, adds zero to the total and leaves the value cell
            // blank.
            const bool comValor = !rs.nula(GerValor);
            const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(GerValor)).unidades() : 0;
            total += Dinheiro::deUnidades(centavos);
            ++n;

            QString situacao;
            // Codes 0 and 2 get fixed texts; any other code is described from its code and
            // motives, where blank motives are passed as an empty string.
            if (codigo == 0) {
                situacao = QStringLiteral("Gerado");
            } else if (codigo == 2) {
                situacao = QStringLiteral("Registro");
            } else {
                const QString m = motivos.trimmed().isEmpty() ? QString() : motivos;
                const QString chave = QString::number(codigo) + u'|' + m;
                auto it = situacoes.constFind(chave);
                if (it == situacoes.cend()) {
                    QString falha;
                    it = situacoes.insert(chave, BprDescricaoOcorrencia(gCnnBanco, QString::number(codigo), m, &falha));
                    // Only the first failure is kept and shown once after the load, rather than
                    // one box per row.
                    if (!falha.isEmpty() && falhaOcorrencia.isEmpty())
                        falhaOcorrencia = falha;
                }
                situacao = *it;
            }
            // Type 1 and 9 show "AVISTA" and "APREST" in the due-date column instead of the date.
            const QString tipo = rs.texto(GerTipo).toUpper();
            const QString vencimento = rs.texto(GerVencimento);
            const QString dataRemessa = rs.texto(GerDataRegistro);
            // Date sort key: a due date of "111" or "999" gives "0000000000", which sorts before
            // every date, even for type 1 or 9; type 1 gives "99999998" and type 9 "99999999",
            // after any yyyymmdd, with à vista just before apresentação; otherwise the converted
            // due date.
            lvwRelaciona->adicionarCelulas({
                titles::formatos::nossoNumeroComDigitos(rs.texto(GerNosso), rs.texto(GerNc), u"-"),
                rs.texto(GerSeu),
                rs.texto(GerNome),
                tipo == QLatin1String("1")   ? QStringView(u"AVISTA")
                : tipo == QLatin1String("9") ? QStringView(u"APREST")
                                             : QStringView(vencimento),
                comValor ? titles::formatos::valorLista(centavos) : QString(),
                rs.texto(GerCarteira),
                titles::formatos::chaveValor(centavos, 20),
                (vencimento == QLatin1String("111") || vencimento == QLatin1String("999")) ? QStringLiteral("0000000000")
                : tipo == QLatin1String("1")                                               ? QStringLiteral("99999998")
                : tipo == QLatin1String("9")                                               ? QStringLiteral("99999999")
                                                                                           : paraAaaaMmDd(vencimento),
                rs.texto(GerCodigo),
                rs.texto(GerUltAtualizacao),
                rs.texto(GerNumeroRegistro),
                dataRemessa,
                paraAaaaMmDd(dataRemessa),
                situacao,
            });
        });
    }
    // E.g. three rows of 10,00 each read "Foram encontrados 3 Títulos gerados no valor total de
    // 30,00".
    LblRegs->setText(n == 0   ? QStringLiteral("Nenhum Título gerado foi encontrado")
                     : n == 1 ? QStringLiteral("Foi encontrado 1 Título gerado no valor de ") + total.formatar(u"#,##0.00")
                              : QStringLiteral("Foram encontrados %1 Títulos gerados no valor total de ").arg(n)
                                    + total.formatar(u"#,##0.00"));
    // "Situação" is moved on screen to the second position after every load; only its visual place
    // changes, so subItem still reads it by its column index.
    lvwRelaciona->header()->moveSection(lvwRelaciona->header()->visualIndex(Situacao), 1);
    if (!falhaOcorrencia.isEmpty())
        plataforma::mensagem(falhaOcorrencia, plataforma::Botoes::Ok, plataforma::Icone::Nenhum);
}

// --- the report -----------------------------------------------------------------------------

bool FrmTitulos_relaciona_Gerados::BprImprimeRelatorio()
{
    // Prints the rows linhasParaImprimir returns for the flag the pop-up command set, fetching
    // each title by its hidden code; a code that is not a number gives an empty Registros for that
    // row.
    return titles::lista::imprimirRelatorioTitulos({QStringLiteral("Relaciona Títulos Gerados"), Titulo, FimPagina, true},
                                                   linhasParaImprimir(ChvImprimeTodosTitulos), [this](int linha) {
                                                       bool ok = false;
                                                       const qint64 cod = lvwRelaciona->subItem(linha, CodTitulo).toLongLong(&ok);
                                                       return ok ? titles::consultas::tituloDoRelatorio(gCnnBanco, cod)
                                                                 : Registros();
                                                   });
}

// --- the pop-up's commands ---------------------------------------------------------------------

namespace {

// The open screen, looked up by its object name in the current registry; null when there is no
// registry, no such screen, or one of another type.
FrmTitulos_relaciona_Gerados *listaGerados()
{
    RegistroTelas *r = RegistroTelas::atual();
    return r ? qobject_cast<FrmTitulos_relaciona_Gerados *>(r->tela(FrmTitulos_relaciona_Gerados::Nome)) : nullptr;
}

} // namespace

// Consults exactly one ticked row; none or several get a warning and nothing is called.
void mnupopup_consultagerados_Click()
{
    FrmTitulos_relaciona_Gerados *lista = listaGerados();
    QList<int> marcadas;
    // When the screen is not found nothing is collected, so the user gets the "mark a record"
    // warning.
    if (lista)
        for (int i = 0, n = lista->lvwRelaciona->quantidade(); i < n; ++i)
            if (lista->lvwRelaciona->marcado(i))
                marcadas << i;
    if (marcadas.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque um registro na lista para efetuar a consulta"));
        return;
    }
    if (marcadas.size() > 1) {
        plataforma::aviso(QStringLiteral("Marque somente um registro na lista para efetuar a consulta"));
        return;
    }
    // The registered title on the consultation screen, through the main
    // window's hosted procedure: the row's nosso número (the first 8
    // characters of its text) and the list's beneficiary; until its folder
    // registers it, the command says it is not available.
    RegistroTelas *r = RegistroTelas::atual();
    if (!r || !r->procedimentoRegistrado(FrmPrincipal::ProcConsultaTituloOriginal)) {
        plataforma::aviso(titles::lista::MensagemConsultaIndisponivel);
        return;
    }
    // The first 8 characters of the row's text and the beneficiary combo's current text are passed
    // as the procedure's arguments.
    r->chamar(FrmPrincipal::ProcConsultaTituloOriginal,
              {lista->lvwRelaciona->texto(marcadas.first()).left(8), lista->CmbCedente->currentText()});
}

// Prints after a yes/no confirmation; with no screen or an empty list only a warning is shown.
void mnuPopupImprimeGerados_IMprime_Click()
{
    FrmTitulos_relaciona_Gerados *lista = listaGerados();
    if (!lista || lista->lvwRelaciona->quantidade() == 0) {
        plataforma::aviso(QStringLiteral("Não existem Títulos gerados para efetuar a impressão do relatório."));
        return;
    }
    if (plataforma::mensagem(QStringLiteral("Confirma impressão do(s) Título(s) gerado(s) ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;
    // True only when no row is ticked; it is set just before the print, so BprImprimeRelatorio
    // always reads this run's choice.
    lista->ChvImprimeTodosTitulos = lista->lvwRelaciona->quantidadeMarcada() == 0;
    lista->BprImprimeRelatorio();
}

} // namespace fx::remittance
