/*
 * Builds and runs the screen that lists titles for batch printing. The constructor lays out the
 * window and filters in twips, fills the beneficiary combo and searches once. CmdPesquisa_Click
 * checks the date and nosso número filters and turns them into a FiltroImpressao. It then fills
 * lvwRelaciona from titulosParaImpressao and tags each row with its Cod_Titulo. CmdImp_Click takes
 * the tags of the ticked rows and prints them with imprimirTitulos in the layout ListaImpressao's
 * options choose. It then marks as printed the titles the job reports and searches again.
 */
#include "printing/frmimpressao_rel.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "maskfield/maskfield.h"
#include "platform/impressao.h"
#include "platform/plataforma.h"
#include "printing/frmimpressao_imp.h"
#include "printing/impressao_dados.h"
#include "printing/telas.h"
#include "remittance/impresso.h"
#include "shell/lista_filtros.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <tuple>

namespace fx::impressao {
namespace {

// A date filter that the date library refuses (or cannot answer for).
bool dataRecusada(const MaskField *campo)
{
    // An empty field is no filter, so only digits that Bancos::dataValida rejects count as
    // refused.
    const QString digitos = campo->ClipText();
    return !digitos.isEmpty() && !Bancos::dataValida(digitos);
}

QString aaaaMmDdDoFiltro(const MaskField *campo)
{
    // Digits the date library cannot read give an empty string, which the query takes as no bound.
    const auto d = Data::lerDigitosDdMmAaaa(campo->ClipText());
    return d ? d->aaaaMmDd() : QString();
}

// The typed nosso número, when it is made of digits.
std::optional<qint64> nossoNumeroDoFiltro(const MaskField *campo)
{
    // An empty field, or any character outside 0-9 such as in "12a", gives no bound rather than an
    // error.
    const QString t = campo->ClipText().trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return std::nullopt;
    return t.toLongLong();
}

} // namespace

FrmImpressao_rel::FrmImpressao_rel(QWidget *pai, ServicosLista servicos)
    : ListaImpressao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Relaciona Títulos para Impressão"));

    // Every size and place here is in twips and is handed whole to definirGeometria.
    GeometriaLista g;
    g.janela = QSize(13710, 8700);
    g.filtros = QRect(45, 30, 13305, 1950);
    g.mensagem = QPoint(105, 2010);
    g.lista = QRect(60, 2310, 13530, 5145);
    g.contagem = QRect(195, 7890, 7000, 405);
    g.voltar = QRect(12330, 7800, 1170, 390);
    g.pesquisa = QRect(12780, 1440, 360, 360);
    g.margemAltura = 3555;
    g.margemFiltros = 200;
    g.abaixoDaLista = 2650;
    g.voltarDaDireita = 1400;
    definirGeometria(g);
    // No pop-up menu here: no hint about the right button.
    LblMsg->setVisible(false);
    lvwRelaciona->setToolTip(QString());

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 300, 1000, 255}}, {1155, 255, 5200, 315});
    std::tie(MskDtVencIni, MskDtVencFim) = filtros.datas(
        {"Label2", "Dt.Vencimento:", {6500, 300, 1150, 255}}, {"MskDtVencIni", {7680, 255, 1035, 315}},
        {"Label3", "a", {8800, 300, 200, 255}}, {"MskDtVencFim", {9050, 255, 1035, 315}});
    std::tie(txtNNumIni, txtNNumFim) = filtros.nossoNumero(
        {"Label4", "Nosso Número (sem NC):", {120, 720, 1800, 255}}, {"txtNNumIni", {1950, 675, 1000, 315}},
        {"Label5", "a", {3030, 720, 200, 255}}, {"txtNNumFim", {3270, 675, 1000, 315}});
    CmbSituacao = filtros.situacao({"Label6", "Situação:", {4500, 720, 800, 255}}, {5300, 675, 1600, 315},
                                   {QStringLiteral("Não Impressos"), QStringLiteral("Impressos"), QStringLiteral("Todos")});
    txtNomePagador = filtros.pagador({"Label7", "Nome Pagador:", {7100, 720, 1150, 255}},
                                     {"txtNomePagador", {8280, 675, 3500, 315}}, 40);
    instalarFiltroTecla(txtNomePagador, filtroComEnter(FiltroTeclaTexto));

    // The carnê option sits 500 twips below the group's top, and chkCSB3 and ChkImagens share the
    // last rectangle.
    montarBloqueto(QRect(120, 1080, 5400, 800), 500, QRect(2000, 360, 3300, 255));
    montarFolha(QRect(5700, 1150, 4200, 255), QRect(5700, 1450, 6900, 400));
    montarMarcarTodos(QRect(12000, 2040, 1500, 255));
    montarBotaoImprimir(QRect(10010, 7800, 2200, 390));

    // The two zero-width columns carry sort keys. Clicking Vencimento sorts by DataOrdena and
    // clicking Valor sorts by ValorOrdena, so dates and amounts sort by value rather than by their
    // shown text.
    lvwRelaciona->adicionarColuna(QStringLiteral("Situação da Impressão"), 1840);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1240);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1840);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome do Pagador"), 2440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 2040);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 2440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Data ordena"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("valor ordena"), 0);
    redirecionarOrdenacao(Vencimento, DataOrdena);
    redirecionarOrdenacao(Valor, ValorOrdena);

    // Eight digits make a complete ddmmyyyy date, so the cursor moves on to the end date.
    connect(MskDtVencIni, &MaskField::Change, this, [this] {
        if (MskDtVencIni->ClipText().size() == 8)
            TentaFoco(MskDtVencFim);
    });
    // An end date left empty takes the start date, which limits the search to that one day.
    connect(eventos(MskDtVencFim), &EventosCampo::LostFocus, this, [this] {
        if (MskDtVencFim->ClipText().isEmpty())
            MskDtVencFim->setClipText(MskDtVencIni->ClipText());
    });
    const QString comando = QStringLiteral("Erro ao executar o comando.");
    connect(OptCCB, &QRadioButton::clicked, this, [this] { tratarEvento(MensagemErroPesquisa, [this] { OptCCB_Click(); }); });
    connect(OptCSB, &QRadioButton::clicked, this, [this] { tratarEvento(MensagemErroPesquisa, [this] { OptCSB_Click(); }); });

    // The load: "Não Impressos" and the first beneficiary, each choice
    // searching as its click does.
    aoClicarCombo(CmbSituacao, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    // Index 0 is "Não Impressos". With no beneficiaries at all the combo stays empty, and the
    // search then takes every beneficiary.
    CmbSituacao->setCurrentIndex(0);
    for (const titles::ItemCedente &c : titles::listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    if (CmbCedente->count() > 0)
        CmbCedente->setCurrentIndex(0);
    CmdPesquisa_Click();
}

void FrmImpressao_rel::Form_Activate()
{
    // With no current printer the back-images option stays hidden.
    if (plataforma::impressoraAtual().isNull())
        ChkImagens->setVisible(false);
    // Three carnês a page applies only to the carnê, so it shows whenever the envelope is not
    // chosen.
    chkCSB3->setVisible(!OptCCB->isChecked());
    // Searching on each activation brings back the current printed state of the titles.
    CmdPesquisa_Click();
}

void FrmImpressao_rel::Form_Resize()
{
    ListaPadrao::Form_Resize();
    // While gbAtualizandoListas is set, the print button is left where it is.
    if (gbAtualizandoListas)
        return;
    // Keeps the print button 3700 twips from the right edge, at CmdCancel's height. At the
    // designed width of 13710 twips it stands at 10010, the place the constructor gave it.
    CmdImp->move(twips::paraPixels(qRound(twips::dePixels(width())) - 3700), CmdCancel->y());
}

void FrmImpressao_rel::CmdPesquisa_Click()
{
    // A search that leaves the list empty (a refused filter, nothing found,
    // the titles just printed gone from "Não Impressos") has nothing to
    // untick: the link offers to tick again.
    const auto aoTerminar = qScopeGuard([this] {
        if (lvwRelaciona->quantidade() == 0)
            chkMarcar->setText(TextoMarcarTodos);
    });
    iniciarPesquisa();

    // Each refused filter warns, moves the cursor where it can and returns before any query, and
    // the guard above still runs.
    if (dataRecusada(MskDtVencIni)) {
        plataforma::aviso(QStringLiteral("Data inicial inválida"));
        TentaFoco(MskDtVencIni);
        return;
    }
    if (dataRecusada(MskDtVencFim)) {
        plataforma::aviso(QStringLiteral("Data final inválida"));
        TentaFoco(MskDtVencFim);
        return;
    }
    const QString inicio = aaaaMmDdDoFiltro(MskDtVencIni);
    const QString fim = aaaaMmDdDoFiltro(MskDtVencFim);
    // yyyymmdd strings of equal length compare as text in date order, so a plain string comparison
    // finds an end before the start.
    if (!inicio.isEmpty() && !fim.isEmpty() && fim < inicio) {
        plataforma::aviso(QStringLiteral("A data final deve ser maior ou igual a data inicial"));
        TentaFoco(MskDtVencFim);
        return;
    }
    const auto nossoInicio = nossoNumeroDoFiltro(txtNNumIni);
    const auto nossoFim = nossoNumeroDoFiltro(txtNNumFim);
    // Only two numeric bounds are compared; a bound that is not digits was already dropped and
    // limits nothing.
    if (nossoInicio && nossoFim && *nossoFim < *nossoInicio) {
        plataforma::aviso(QStringLiteral("O nosso número final deve ser maior ou igual ao nosso número final"));
        return;
    }

    FiltroImpressao filtro;
    // Cod_Bloqueto 5 is the envelope (CCB) and 6 is the carnê (CSB).
    filtro.bloqueto = OptCCB->isChecked() ? 5 : 6;
    if (!CmbCedente->currentText().trimmed().isEmpty())
        filtro.cedente = titles::codigoDoItemCedente(CmbCedente->currentText());
    filtro.vencimentoInicio = inicio;
    filtro.vencimentoFim = fim;
    filtro.nossoInicio = nossoInicio;
    filtro.nossoFim = nossoFim;
    filtro.situacao = CmbSituacao->currentText().left(1).toUpper();
    filtro.inicioNomeSacado = txtNomePagador->text().trimmed();

    Registros rs = titulosParaImpressao(gCnnBanco, filtro);
    // When nothing is found the count label shows this message, and the guard resets the link
    // text.
    if (rs.vazio()) {
        LblRegs->setText(QStringLiteral("Nenhum Título foi encontrado para impressão"));
        return;
    }
    Dinheiro total;
    {
        // The load ends with this block, before the rows are counted below.
        ListView::Carga carga(*lvwRelaciona);
        for (; !rs.fim(); rs.proximo()) {
            const bool comValor = !rs.nulo(QStringLiteral("Valor_Titulo"));
            // The amount is held in cents. A null Valor_Titulo counts as zero in the total and
            // shows a blank cell.
            const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(QStringLiteral("Valor_Titulo"))).unidades() : 0;
            total += Dinheiro::deUnidades(centavos);
            const QString impresso = rs.texto(QStringLiteral("Ind_Impressao")).toUpper();
            const QString tipo = rs.texto(QStringLiteral("tipo_vencimento")).toUpper();
            const QString data = rs.texto(QStringLiteral("Data_Vencimento"));
            // Whole units, zero-padded to 25 digits for ValorOrdena, so text order follows amount
            // order; a negative amount sorts as 0. For instance, 12 becomes twenty-three zeros
            // followed by 12.
            const qint64 inteiros = Dinheiro::deUnidades(centavos).convertido<0>().unidades();
            // Vencimento shows the date only for tipo "D". Types "1" and "9" show AVISTA and
            // APREST, and any other type shows a blank. DataOrdena always carries the stored date
            // through paraAaaaMmDd.
            const int linha = lvwRelaciona->adicionar(QStringList{
                impresso == QLatin1String("S") ? QStringLiteral("Impresso") : QStringLiteral("Não Impresso"),
                titles::formatos::nossoNumeroComDigitos(rs.texto(QStringLiteral("Nosso_numero")),
                                                        rs.texto(QStringLiteral("NC_Nosso_Numero")), u"-"),
                rs.texto(QStringLiteral("Seu_Numero")),
                rs.texto(QStringLiteral("nome_sacado")),
                tipo == QLatin1String("D")   ? data
                : tipo == QLatin1String("1") ? QStringLiteral("AVISTA")
                : tipo == QLatin1String("9") ? QStringLiteral("APREST")
                                             : QString(),
                comValor ? titles::formatos::valorLista(centavos) : QStringLiteral(" "),
                rs.texto(QStringLiteral("Descricao_especie")),
                paraAaaaMmDd(data),
                QString::number(inteiros < 0 ? 0 : inteiros).rightJustified(25, u'0'),
            });
            // The row's tag is Cod_Titulo, which CmdImp_Click reads back for the ticked rows.
            lvwRelaciona->definirTag(linha, rs.valor(QStringLiteral("Cod_Titulo")));
        }
    }
    const int n = lvwRelaciona->quantidade();
    // One row gets the singular sentence. Zero rows cannot reach here, since an empty result
    // returned above.
    LblRegs->setText(n == 1 ? QStringLiteral("Foi listado 1 Título para impressão no valor de ") + total.formatar(u"#,##0.00")
                            : QStringLiteral("Foram listados ") + QString::number(n)
                                  + QStringLiteral(" Títulos para impressão no valor de ") + total.formatar(u"#,##0.00"));
}

void FrmImpressao_rel::OptCCB_Click()
{
    // The search runs first with OptCCB already checked, so it lists envelope titles (Cod_Bloqueto
    // 5); the print options then follow the choice.
    CmdPesquisa_Click();
    envelopeEscolhido();
}

void FrmImpressao_rel::OptCSB_Click()
{
    CmdPesquisa_Click();
    carneEscolhido();
}

void FrmImpressao_rel::CmdImp_Click()
{
    // The ticked titles as they stand now, in the list's order.
    QList<qint64> codigos;
    // Rows are read top to bottom, so the print follows the order the list shows, whatever its
    // sort.
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->marcado(i))
            codigos << lvwRelaciona->tag(i).toLongLong();
    if (codigos.isEmpty()) {
        plataforma::aviso(MensagemNenhumMarcado);
        return;
    }
    OpcoesBloquetos opcoes;
    opcoes.imagensVerso = imagensEscolhidas();
    opcoes.layout = layoutEscolhido();
    opcoes.nomeDocumento = QStringLiteral("Bloquetos");
    // Any answer but Sim stops before anything is printed.
    if (plataforma::mensagem(PerguntaConfirma, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Aviso"))
        != plataforma::Resposta::Sim)
        return;

    ResultadoImpressao r;
    {
        // The wait cursor lasts only while imprimirTitulos runs and is restored before any
        // message.
        plataforma::CursorEspera espera;
        r = imprimirTitulos(gCnnBanco, codigos, opcoes);
    }
    if (!r.terminado) {
        // The job was dropped whole: nothing marked, the list as it was.
        mostrarFalhas(r);
        return;
    }
    // Only the codes the job reports in r.impressos are marked, turned into text for
    // marcarTitulosImpressos.
    QList<QString> impressos;
    for (qint64 c : std::as_const(r.impressos))
        impressos << QString::number(c);
    // If marking fails, protegido shows its message, and the method stops without the success
    // message or a new search.
    if (!protegido(QStringLiteral("Erro ao marcar os Títulos como impressos."),
                   [&] { remittance::marcarTitulosImpressos(gCnnBanco, impressos); }))
        return;
    plataforma::aviso(MensagemSucesso);
    // The new search shows the printed titles as "Impresso", or leaves them out under "Não
    // Impressos".
    pesquisarDoEvento();
}

} // namespace fx::impressao
