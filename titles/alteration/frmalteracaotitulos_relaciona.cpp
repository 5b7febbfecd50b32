/*
 * Lists the alteration and write-off requests for the chosen beneficiary and situation, and prints
 * them as a report. The constructor lays out the screen, builds the two filter combos and the list
 * columns, and wires each combo choice to a new search. CmdPesquisa_Click turns the combo texts
 * into a FiltroLista and hands each row returned by listarPedidos to the list. Each row gets
 * visible text, hidden sort keys and the request key. BprImprimeRelatorio reads back the ten
 * printed columns of each chosen row and formats them through linhaRelatorio.
 */
#include "titles/alteration/frmalteracaotitulos_relaciona.h"

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/cliquecombo.h"
#include "shell/impressora.h"
#include "shell/lista_filtros.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/relatorio.h"
#include "titles/alteration/pedidos.h"
#include "titles/base/tabelastitulo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace fx::titles::alteracao {

FrmAlteracaoTitulos_relaciona::FrmAlteracaoTitulos_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Relaciona Alteração de Títulos"));

    GeometriaLista g;
    g.janela = QSize(11235, 7635);
    g.filtros = QRect(60, 0, 11100, 675);
    g.mensagem = QPoint(120, 705);
    g.lista = QRect(60, 930, 11040, 5610);
    g.contagem = QRect(75, 7050, 6000, 255);
    g.voltar = QRect(9750, 6855, 1170, 390);
    g.pesquisa = QRect(10380, 180, 360, 360);
    g.abaixoDaLista = 1020;
    g.voltarDaDireita = 1380;
    definirGeometria(g);

    // The situations are filled by the load.
    PainelFiltroTitulos filtros(fraFiltros);
    // Both combos are placed inside fraFiltros. The situation combo starts with no items; they are
    // added below with its signals blocked.
    CmbCedente = filtros.cedente({nullptr, "Beneficiário:", {195, 270, 900, 270}}, {1110, 195, 6270, 315});
    CmbSituacao = filtros.situacao({nullptr, "Situação:", {7410, 270, 660, 255}}, {8100, 195, 2265, 315}, {});

    lvwRelaciona->adicionarColuna(QStringLiteral("Situação"), 1740);
    lvwRelaciona->adicionarColuna(QStringLiteral("Data Situação"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
    // Every column from here on is added with width 0, which keeps it out of view while its text
    // stays readable by the report and the pop-up commands.
    lvwRelaciona->adicionarColuna(QStringLiteral("Data Remessa"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nº Remessa"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome do Pagador"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 0);
    // The three "ordena" columns hold text that sorts in the same order as the value it stands
    // for: aaaammdd dates, and the value in cents zero-padded to 20 digits.
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data1"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data2"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("cod_alteracao"), 0);
    // The hidden dates and the value sort by their keys, should they be shown.
    redirecionarOrdenacao(DataRemessa, OrdenaData1);
    redirecionarOrdenacao(Vencimento, OrdenaData2);
    redirecionarOrdenacao(Valor, OrdenaValor);
    // codAlteracaoDaLinha reads this key column, so the pop-up commands can find the request
    // behind a ticked row.
    definirColunaChave(CodAlteracao);

    // Include and report are always offered. Alter, delete and consult need exactly one ticked
    // row, because they act on a single request key.
    definirPopup(QStringLiteral("Mnupopup_AlteracaoTitulos"), {{QStringLiteral("MnuInclui_Alt_Tit"), regraPopup::sempre},
                                                               {QStringLiteral("MnuAlt_alt_TIT"), regraPopup::exatamenteUma},
                                                               {QStringLiteral("MnuExclui_alt_TIT"), regraPopup::exatamenteUma},
                                                               {QStringLiteral("MnuCons_alt_tit"), regraPopup::exatamenteUma},
                                                               {QStringLiteral("MnuRelat_AlteracaoTIT"), regraPopup::sempre}});
    definirComandoConsulta(QStringLiteral("MnuCons_alt_tit"));

    // The load: the beneficiaries, then the situation; each choice searches.
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(CmbSituacao, this, [this](int) { pesquisarDoEvento(); });
    for (const ItemCedente &c : listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    // With signals blocked, adding the three situations and clearing the selection cannot start a
    // search before a beneficiary is chosen.
    CmbSituacao->blockSignals(true);
    CmbSituacao->addItems({QStringLiteral("Alterado"), QStringLiteral("Baixado"), QStringLiteral("Alterado e Baixado")});
    CmbSituacao->setCurrentIndex(-1);
    CmbSituacao->blockSignals(false);
    // The first beneficiary is selected only when one exists and is not already current, so no
    // change is made when nothing would change.
    if (CmbCedente->count() > 0 && CmbCedente->currentIndex() != 0)
        CmbCedente->setCurrentIndex(0);
    // Index 2 is "Alterado e Baixado", so the list starts with both situations.
    CmbSituacao->setCurrentIndex(2);
    // Set last, so that only the first activation after construction can open the inclusion
    // screen.
    mbolPrimeiroActivate = true;
}

void FrmAlteracaoTitulos_relaciona::Form_Activate()
{
    if (mbolPrimeiroActivate) {
        mbolPrimeiroActivate = false;
        // If the list is still empty on first activation, the inclusion screen is opened. The
        // search below still runs.
        if (lvwRelaciona->quantidade() == 0)
            if (RegistroTelas *r = RegistroTelas::atual())
                r->mostrar(QStringLiteral("FrmAlteracaoTitulos_INCLUI"));
    }
    pesquisarDoEvento();
}

void FrmAlteracaoTitulos_relaciona::CmdPesquisa_Click()
{
    iniciarPesquisa();
    FiltroLista filtro;
    // A blank beneficiary leaves filtro.cedente empty, and listarPedidos then adds no beneficiary
    // condition.
    if (!CmbCedente->currentText().trimmed().isEmpty())
        filtro.cedente = codigoDoItemCedente(CmbCedente->currentText());
    const QString situacao = CmbSituacao->currentText();
    // "Alterado e Baixado" becomes "AB" and the others become their upper-cased first letter:
    // "Alterado" gives "A" and "Baixado" gives "B". With no situation chosen, the text is empty
    // and so is the code.
    filtro.situacao = situacao.toUpper() == QStringLiteral("ALTERADO E BAIXADO") ? QStringLiteral("AB")
                                                                                 : situacao.left(1).toUpper();
    qint64 n = 0;
    {
        // The Carga object is scoped to the loading of rows, so it ends before the count label is
        // set.
        ListView::Carga carga(*lvwRelaciona);
        n = listarPedidos(gCnnBanco, filtro, [this](const LinhaLista &l) {
            const bool comValor = !l.valor.isNull();
            // A null title value, from a request with no matching title, gives empty Valor and
            // sort cells instead of 0,00.
            const qint64 centavos = comValor ? Dinheiro::deReal(l.valor.toDouble()).unidades() : 0;
            // Vencimento type "1" shows AVISTA and type "9" shows APREST, otherwise the due date
            // itself. The sort key below still uses the raw date, which is empty when it does not
            // parse.
            const QString vencimento = l.tipoVencimento == QLatin1String("1")   ? QStringLiteral("AVISTA")
                                       : l.tipoVencimento == QLatin1String("9") ? QStringLiteral("APREST")
                                                                                : l.vencimento;
            // Turns a dd/mm/aaaa text into aaaammdd so text order matches date order. Anything
            // Data::lerDdMmAaaa rejects gives an empty key.
            const auto aaaammdd = [](const QString &data) {
                const auto d = Data::lerDdMmAaaa(data);
                return d ? d->aaaaMmDd() : QString();
            };
            // The strings must stay in the order of the Coluna enum, since columns are read back
            // by those indexes.
            lvwRelaciona->adicionar(QStringList{
                textoSituacao(l.situacao),
                l.dataSituacao,
                nossoNumeroComNc(l.nossoNumero, l.nc),
                l.dataRemessa,
                l.numRemessa > 0 ? QString::number(l.numRemessa) : QString(),
                l.seuNumero,
                l.nomePagador.left(30),
                vencimento,
                comValor ? formatarValor(centavos).left(25) : QString(),
                l.carteira,
                aaaammdd(l.dataRemessa),
                aaaammdd(l.vencimento),
                comValor ? QString::number(centavos).rightJustified(20, u'0') : QString(),
                QString::number(l.cod),
            });
        });
    }
    if (n == 0)
        LblRegs->setText(QStringLiteral("Nenhuma Alteração de Título foi encontrada"));
    else if (n == 1)
        LblRegs->setText(QStringLiteral("Foi encontrado 1 Alteração de Título"));
    else
        LblRegs->setText(QStringLiteral("Foram encontradas ") + QString::number(n) + QStringLiteral(" Alterações de Títulos"));
}

// Fixed-width fields, padded by R::campo, keep the columns aligned. The value at index 8 is
// right-justified to 25 characters so that amounts line up on their last digit. Carteira is last
// and is not padded.
QString FrmAlteracaoTitulos_relaciona::linhaRelatorio(const QStringList &v)
{
    using R = RelatorioPadraoLista;
    const QString valor = v.value(8);
    return R::campo(v.value(0), 10) + QStringLiteral("  ") + R::campo(v.value(1), 13) + QStringLiteral("  ")
           + R::campo(v.value(2), 12) + QStringLiteral("  ") + R::campo(v.value(3), 12) + QStringLiteral("  ")
           + R::campo(v.value(4), 10) + u' ' + R::campo(v.value(5), 12) + u' ' + R::campo(v.value(6), 30) + u' '
           + R::campo(v.value(7), 12) + u' ' + R::campo(valor.rightJustified(25), 25) + u' ' + v.value(9);
}

bool FrmAlteracaoTitulos_relaciona::BprImprimeRelatorio()
{
    return executarRelatorio(QStringLiteral("Relaciona Alteração de Títulos"), [this](Impressora &imp) {
        ParametrosRelatorio p;
        p.titulo = Titulo;
        p.fimPagina = FimPagina;
        p.cabecalho = {
            linhaRelatorio({QStringLiteral("Situação"), QStringLiteral("Data Situação"), QStringLiteral("Nosso Número"),
                            QStringLiteral("Data Remessa"), QStringLiteral("Nº Remessa"), QStringLiteral("Seu Número"),
                            QStringLiteral("Nome do Pagador"), QStringLiteral("Vencimento"),
                            QStringLiteral("Valor") + QString(20, u' '), QStringLiteral("Carteira")})};
        p.linhasReserva = 7;
        // The logo is the first image of the main window's list, and only when a main window
        // exists and the list has an image.
        if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
            p.logo = principal->ImageList_logo().first();
        RelatorioPadraoLista r(imp, p);
        r.iniciar();
        for (int linha : linhasParaImprimir(gbImprimeTodasAlteracoes)) {
            // The page is closed before a line that would pass its end, so each line starts on a
            // page with room.
            if (r.passaDoFimDaPagina())
                r.fecharPagina();
            QStringList v;
            // Only Situacao through Carteira are printed. The hidden sort and key columns are left
            // out.
            for (int c = Situacao; c <= Carteira; ++c)
                v << lvwRelaciona->subItem(linha, c);
            r.imprimirLinha(linhaRelatorio(v));
        }
        r.concluir();
    });
}

QList<int> FrmAlteracaoTitulos_relaciona::linhasMarcadas() const
{
    QList<int> r;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->marcado(i))
            r << i;
    return r;
}

qint64 FrmAlteracaoTitulos_relaciona::codAlteracaoDaLinha(int linha) const
{
    // The key cell is stored as text. A cell that is not a number gives 0.
    return lvwRelaciona->subItem(linha, CodAlteracao).toLongLong();
}

} // namespace fx::titles::alteracao
