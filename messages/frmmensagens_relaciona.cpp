/*
 * Builds the list of message models on the shared list frame. The title filter and the place combo
 * feed CmdPesquisa_Click, which reads the table of each chosen place through mensagens::lerLista
 * and then updates the count label and the pop-up items. The two hidden columns keep each row's
 * text and code. The code column is the row key, and printing parses it back to fetch the text
 * again. BprImprimeRelatorio prints the chosen rows, one model per page, through
 * RelatorioPadraoLista.
 */
#include "messages/frmmensagens_relaciona.h"

#include "core/dados/sqltexto.h"
#include "core/procedimentos/localimpressao.h"
#include "core/procedimentos/quebralinhas.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/filtros.h"
#include "messages/editormensagem.h"
#include "messages/mensagens_dados.h"
#include "shell/impressora.h"
#include "shell/principal.h"
#include "shell/relatorio.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fx::messages {
namespace {

// The report's width in print columns (Courier New 8 pt, portrait).
constexpr int LarguraRelatorio = 115;

// Gives the window size and two layout offsets, which the list frame applies through
// definirGeometria.
GeometriaLista geometriaMensagens()
{
    GeometriaLista g;
    g.janela = QSize(11610, 7950);
    g.abaixoDaLista = 900 + 120;
    g.voltarDaDireita = 1500 - 120;
    return g;
}

} // namespace

const QString FrmMensagens_relaciona::TituloRelatorio = QStringLiteral("QMXRM61 - RELACIONA CADASTRO DE MENSAGENS");

FrmMensagens_relaciona::FrmMensagens_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(QStringLiteral("FrmMensagens_relaciona"));
    setWindowTitle(QStringLiteral("Relaciona Mensagens"));

    auto *label8 = new QLabel(QStringLiteral("Título da Mensagem:"), fraFiltros);
    label8->setObjectName(QStringLiteral("Label8"));
    posicionar(label8, QRect(120, 270, 1500, 255));
    TxtTitulo = new QLineEdit(fraFiltros);
    TxtTitulo->setObjectName(QStringLiteral("TxtTitulo"));
    // Thirty characters, the same width the report pads titles to.
    TxtTitulo->setMaxLength(30);
    instalarFiltroTecla(TxtTitulo, FiltroTeclaTexto);
    posicionar(TxtTitulo, QRect(1650, 210, 3500, 330));

    auto *label47 = new QLabel(QStringLiteral("Local da Impressão:"), fraFiltros);
    label47->setObjectName(QStringLiteral("Label47"));
    posicionar(label47, QRect(5900, 270, 1500, 255));
    CmbLocal = new QComboBox(fraFiltros);
    CmbLocal->setObjectName(QStringLiteral("CmbLocal"));
    QFont fonte(QStringLiteral("MS Sans Serif"));
    fonte.setPointSizeF(9.75);
    CmbLocal->setFont(fonte);
    CmbLocal->addItems(
        {QStringLiteral("Frente"), QStringLiteral("Verso"), QStringLiteral("Beneficiário"), QStringLiteral("Todos")});
    posicionar(CmbLocal, QRect(7450, 210, 2000, 330));
    posicionar(CmdPesquisa, QRect(9600, 195, 360, 360));

    // The last two columns have zero width: the text and the code stay out of sight, but printing
    // and the row key still read them.
    lvwRelaciona->adicionarColuna(QStringLiteral("Título Mensagem"), 5440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Local Impressão"), 1640);
    lvwRelaciona->adicionarColuna(QStringLiteral("Descrição"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("CÓDIGO"), 0);

    definirGeometria(geometriaMensagens());
    definirPesquisaPadrao(false);
    // Rows are identified by model code, the value the inclusion window hands to Atualiza so the
    // new model can be selected.
    definirColunaChave(Codigo);
    // Inclusion is always offered and printing with no more than one row. Consulting, deleting and
    // altering each need exactly one row.
    definirPopup(QStringLiteral("Mnupopup_mensagem"), {{QStringLiteral("MnuIncMsg"), regraPopup::sempre},
                                                       {QStringLiteral("MnuRelMsg"), regraPopup::noMaximoUma},
                                                       {QStringLiteral("MnuConMsg"), regraPopup::exatamenteUma},
                                                       {QStringLiteral("MnuExcMsg"), regraPopup::exatamenteUma},
                                                       {QStringLiteral("MnuAltMsg"), regraPopup::exatamenteUma}});
    definirComandoConsulta(QStringLiteral("MnuConMsg"));
    definirTelaInclusao(QStringLiteral("FrmMensagens_inclusao"));

    // The window opens on every place; the search runs when it is activated.
    {
        const QSignalBlocker bloqueio(CmbLocal);
        CmbLocal->setCurrentIndex(3);
    }
    aoClicarCombo(CmbLocal, this, [this](int) { CmbLocal_Click(); });
}

void FrmMensagens_relaciona::CmbLocal_Click()
{
    // A change of place searches, under the list's own error handling.
    if (!CmbLocal->currentText().trimmed().isEmpty())
        pesquisarDoEvento();
}

void FrmMensagens_relaciona::BprMontaLista(const LocalImpressao &local)
{
    // Each row is added as it is read: title, the place's display name (the row itself holds no
    // place), text, and the code as a decimal string.
    mensagens::lerLista(gCnnBanco, local, TxtTitulo->text(), [&](const Linha &l) {
        lvwRelaciona->adicionarCelulas({l.texto(mensagens::ListaTitulo), local.nome, l.texto(mensagens::ListaDescricao),
                                        QString::number(l.inteiro(mensagens::ListaCodigo))});
    });
}

void FrmMensagens_relaciona::CmdPesquisa_Click()
{
    iniciarPesquisa();
    // An empty letter is handled like "T", so an unrecognised name lists every place.
    const QString letra = letraLocal(CmbLocal->currentText());
    // "Todos" lists the beneficiary's models first, then the front and the back.
    const QStringList ordem = (letra.isEmpty() || letra == QLatin1String("T"))
                                  ? QStringList{QStringLiteral("B"), QStringLiteral("F"), QStringLiteral("V")}
                                  : QStringList{letra};
    {
        // One load for every place: the view hears of the rows once.
        ListView::Carga carga(*lvwRelaciona);
        // A place is read only when localImpressao finds it under exactly the letter asked for;
        // any other place adds no rows.
        for (const QString &l : ordem)
            if (const LocalImpressao *local = localImpressao(l); local && local->letra == l)
                BprMontaLista(*local);
    }

    // Consulting, altering, deleting and printing are enabled only when at least one row was
    // found; zero rows disables all four.
    const int n = lvwRelaciona->quantidade();
    habilitarItens(
        {QStringLiteral("MnuAltMsg"), QStringLiteral("MnuExcMsg"), QStringLiteral("MnuConMsg"), QStringLiteral("MnuRelMsg")},
        n > 0);
    if (n == 1)
        LblRegs->setText(QStringLiteral("Foi encontrada 1 Mensagem"));
    else if (n > 1)
        LblRegs->setText(QStringLiteral("Foram encontradas %1 Mensagens").arg(n));
    else
        LblRegs->setText(QStringLiteral("Nenhuma mensagem foi encontrada"));
}

bool FrmMensagens_relaciona::BprImprimeRelatorio()
{
    // The argument is true when no row is ticked, which by the header's rule means every listed
    // row; otherwise the ticked one is printed.
    const QList<int> linhas = linhasParaImprimir(lvwRelaciona->quantidadeMarcada() == 0);
    ParametrosRelatorio p;
    p.titulo = TituloRelatorio;
    p.fimPagina = RelatorioPadraoLista::TextoFim;
    p.largura = LarguraRelatorio;
    p.paisagem = false;
    p.tamanhoFonte = 8;
    p.posicaoLogo = QPointF(550, 100);
    // The logo is the first image of the main window's list, and only when a main window exists
    // and that list is not empty.
    if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
        p.logo = principal->ImageList_logo().first();
    // Uses the same 30 + 3 + 30 layout as the first line printed for each model, so the values sit
    // under their headings.
    p.cabecalho = {RelatorioPadraoLista::campo(QStringLiteral("Título da Mensagem"), 30) + QStringLiteral("   ")
                       + RelatorioPadraoLista::campo(QStringLiteral("Local de Impressão"), 30),
                   QStringLiteral(" "), QStringLiteral("Descrição da Mensagem")};

    return executarRelatorio(QStringLiteral("Relação de Mensagens"), [&](Impressora &imp) {
        RelatorioPadraoLista r(imp, p);
        r.prepararImpressora();
        bool primeira = true;
        for (int linha : linhas) {
            // Every model after the first starts a new page, so each model gets a page of its own.
            if (!primeira)
                imp.NewPage();
            primeira = false;
            r.BprImprimeCabecalho();
            const QString titulo = RelatorioPadraoLista::campo(lvwRelaciona->texto(linha), 30);
            const QString nomeLocal = lvwRelaciona->subItem(linha, Local);
            // The place is looked up again from its displayed name, because the row keeps no
            // letter.
            const LocalImpressao *local = localImpressao(letraLocal(nomeLocal));
            // Each model is read and wrapped afresh: a model deleted since the
            // list was built says so instead of showing another one's text.
            QString texto;
            bool existe = false;
            int largura = 0;
            // A code that does not parse leaves existe false, so the row prints as deleted.
            const std::optional<qint64> codigo = inteiroSql(lvwRelaciona->subItem(linha, Codigo));
            if (local && codigo) {
                const std::optional<QString> descricao = mensagens::descricao(gCnnBanco, *local, *codigo);
                existe = descricao.has_value();
                if (existe)
                    texto = *descricao;
                // The report asks the beneficiary's line size under the
                // title's spelling of its place.
                if (const auto limites = lerLimitesLocal(gCnnBanco, LocalImpressaoPara(GrafiaLocal::Titulo, local->letra)))
                    largura = limites->tamanhoLinha;
            }
            // With no limits row, or a line size of zero or less, the text wraps at 114 columns:
            // one less than the report width of 115.
            if (largura <= 0)
                largura = LarguraRelatorio - 1;
            imp.Print(titulo + QStringLiteral("   ") + RelatorioPadraoLista::campo(nomeLocal, 30));
            imp.Print(QStringLiteral(" "));
            // A missing model prints one marker line instead of its wrapped text.
            const QStringList partes = existe ? QuebraLinhas(texto, largura) : QStringList{QStringLiteral("(mensagem excluída)")};
            for (const QString &parte : partes)
                imp.Print(parte);
            imp.Print();
            // Each page is padded down to the footer and closed with the standard end text before
            // the next model begins.
            r.preencherAteORodape(7);
            r.imprimirRodape(RelatorioPadraoLista::TextoFim);
        }
        // EndDoc runs once, after the last page, so all the pages form one document.
        imp.EndDoc();
    });
}

} // namespace fx::messages
