/*
 * Window for one return file of the bank. CmdEscolhe_Click takes a path, and BprMontaEstruturas
 * reads it through lerArquivoRetorno into m_leitura and fills lvwTitulos, tagging each row with
 * its item's index. CmdApropria_Click, after a Yes, hands the whole m_leitura to apropriarArquivo;
 * it can be used only after a reading whose apropriar flag is set, and choosing a new file clears
 * that flag first. The list report prints the rows of lvwTitulos; the detailed report prints the
 * kept lines of m_leitura.registros, so it does not depend on the list.
 */
#include "returnfile/frmarquivoretorno.h"

#include "bankfiles/layout_retorno.h"
#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/impressora.h"
#include "shell/lista.h"
#include "shell/listview.h"
#include "shell/principal.h"
#include "shell/relatorio.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::retorno {

namespace {

// Every button of the window is bold and carries its object name; a tooltip is set only when one
// is given.
QPushButton *botao(QWidget *pai, const char *nome, const QString &texto, const QString &dica = {})
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(QLatin1String(nome));
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    if (!dica.isEmpty())
        b->setToolTip(dica);
    return b;
}

using R = RelatorioPadraoLista;

// The logo is the first image of the main window's list, and only when a main window exists and
// that list is not empty; otherwise the report has none.
ParametrosRelatorio parametrosRetorno(const QString &titulo, const QString &fimPagina, const QStringList &cabecalho)
{
    ParametrosRelatorio p;
    p.titulo = titulo;
    p.fimPagina = fimPagina;
    p.cabecalho = cabecalho;
    if (FrmPrincipal *principal = FrmPrincipal::atual(); principal && !principal->ImageList_logo().isEmpty())
        p.logo = principal->ImageList_logo().first();
    return p;
}

// The end of either report: a new page when the closing lines would not fit
// (that page closed with the report's end id), then the foot and "FIM".
void terminarRelatorio(Impressora &imp, R &r, const QString &fim)
{
    // The foot goes on before NewPage so that the closed page ends with the given id, and the
    // header is printed again on the new page before concluir writes the closing lines.
    if (r.passaDoFimDaPagina(3)) {
        r.imprimirRodape(fim);
        imp.NewPage();
        r.BprImprimeCabecalho();
    }
    r.concluir();
}

// Needs at least six entries, since c[0] to c[5] are indexed; widths 12, 50, 10, 28, 15 and 30
// with two blanks between give a 155-character line, the same layout for the heading and for every
// row.
QString linhaLista(const QStringList &c)
{
    return R::campo(c[0], 12) + QStringLiteral("  ") + R::campo(c[1], 50) + QStringLiteral("  ") + R::campo(c[2], 10)
           + QStringLiteral("  ") + R::campo(c[3], 28) + QStringLiteral("  ") + R::campo(c[4], 15) + QStringLiteral("  ")
           + R::campo(c[5], 30);
}

} // namespace

FrmArquivoRetorno::FrmArquivoRetorno(QWidget *pai)
    : QWidget(pai)
{
    setObjectName(Nome);
    setWindowTitle(Titulo);

    fraFiltros = new QGroupBox(this);
    fraFiltros->setObjectName(QStringLiteral("fraFiltros"));
    CmdEscolhe = botao(fraFiltros, "CmdEscolhe", QStringLiteral("&Informar Arquivo Retorno"),
                       QStringLiteral("Informa o arquivo para impressão"));
    txtremessa = new QLineEdit(fraFiltros);
    txtremessa->setObjectName(QStringLiteral("txtremessa"));
    // Read-only rather than disabled, so the path can still be selected and copied; the palette
    // gives it the disabled text colour so it looks inactive.
    txtremessa->setReadOnly(true);
    QPalette p = txtremessa->palette();
    p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
    txtremessa->setPalette(p);
    LblNomCed = new QLabel(QStringLiteral("Cedente:"), fraFiltros);
    LblNomCed->setObjectName(QStringLiteral("LblNomCed"));
    TxtNomeCedente = new QLineEdit(fraFiltros);
    TxtNomeCedente->setObjectName(QStringLiteral("TxtNomeCedente"));
    TxtNomeCedente->setMaxLength(50);
    // Filled only from the reading (nomeCedente), never typed.
    TxtNomeCedente->setEnabled(false);
    TxtNomeCedente->setToolTip(QStringLiteral("Nome do Cedente"));
    auto *filtros = new QHBoxLayout(fraFiltros);
    filtros->addWidget(CmdEscolhe);
    filtros->addWidget(txtremessa, 1);
    filtros->addWidget(LblNomCed);
    filtros->addWidget(TxtNomeCedente, 1);

    lvwTitulos = new ListView(this);
    lvwTitulos->setObjectName(QStringLiteral("lvwTitulos"));
    // The order must match enum Coluna and the field order of the rows in BprMontaEstruturas,
    // because columns are addressed by index: Historico is 1, OrdenaDataOcorrencia is 13. The
    // zero-width columns hold the keys that lvwTitulos_ColumnClick sorts by.
    const QList<QPair<QString, int>> colunas{{QStringLiteral("Nosso Número"), 2440},
                                             {QStringLiteral("Histórico"), 4440},
                                             {QStringLiteral("Vencimento"), 1440},
                                             {QStringLiteral("Valor"), 2440},
                                             {QStringLiteral("Data do Crédito"), 2440},
                                             {QStringLiteral("ordena data 1"), 0},
                                             {QStringLiteral("ordena data 2"), 0},
                                             {QStringLiteral("ordena valor 1"), 0},
                                             {QStringLiteral("Cód. Ocorrência"), 1440},
                                             {QStringLiteral("Cód. Ocorrência Rejeitada"), 1900},
                                             {QStringLiteral("Cedente"), 2040},
                                             {QStringLiteral("CCB - sem registro"), 0},
                                             {QStringLiteral("Data da Ocorrência"), 1700},
                                             {QStringLiteral("ordena data da ocorrência"), 0}};
    // "Cód. Ocorrência Rejeitada" gets the width its whole heading needs.
    for (const auto &[titulo, largura] : colunas)
        lvwTitulos->adicionarColuna(titulo, largura);
    // The bank's date stands beside its occurrence.
    QHeaderView *cabecalhos = lvwTitulos->header();
    // moveSection changes only the visual order, so the logical indexes in Coluna that subItem
    // uses stay valid; column 12 is shown right after column 8.
    cabecalhos->moveSection(cabecalhos->visualIndex(DataOcorrencia), cabecalhos->visualIndex(Ocorrencia) + 1);

    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    CmdApropria = botao(this, "CmdApropria", QStringLiteral("Apropriar Arquivo Retorno"),
                        QStringLiteral("Salva imagem do Título em arquivo"));
    // Applying and the list report wait for a file that has been read; the detailed report is
    // enabled once a path is chosen.
    CmdApropria->setEnabled(false);
    CmdImp = botao(this, "CmdImp", QStringLiteral("Relatório"),
                   QStringLiteral("Efetua a impressão dos Títulos marcados na lista"));
    CmdImp->setEnabled(false);
    cmdImpDetalhes = botao(this, "cmdImpDetalhes", QStringLiteral("Relatório Detalhado"),
                           QStringLiteral("Efetua a impressão dos Títulos marcados na lista"));
    cmdImpDetalhes->setEnabled(false);
    CmdCancel = botao(this, "CmdCancel", QStringLiteral("Voltar"));

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblTotal, 1);
    rodape->addWidget(CmdApropria);
    rodape->addWidget(CmdImp);
    rodape->addWidget(cmdImpDetalhes);
    rodape->addWidget(CmdCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(fraFiltros);
    layout->addWidget(lvwTitulos, 1);
    layout->addLayout(rodape);
    setMinimumWidth(596); // 8950 twips

    // With this as the context object, each connection ends when the window is destroyed.
    connect(CmdEscolhe, &QPushButton::clicked, this, [this] { CmdEscolhe_Click(); });
    connect(CmdApropria, &QPushButton::clicked, this, [this] { CmdApropria_Click(); });
    connect(CmdImp, &QPushButton::clicked, this, [this] { CmdImp_Click(); });
    connect(cmdImpDetalhes, &QPushButton::clicked, this, [this] { cmdImpDetalhes_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(lvwTitulos, &ListView::ColumnClick, this, [this](int c) { lvwTitulos_ColumnClick(c); });
    connect(lvwTitulos, &ListView::ItemCheck, this, [this](int l) { lvwTitulos_ItemCheck(l); });
    // A plain click drops the selection, so only checking a row (lvwTitulos_ItemCheck) selects it.
    connect(lvwTitulos, &ListView::ItemClick, this, [this](int) { lvwTitulos->limparSelecao(); });
}

// Panel 1 of the list services is cleared when the window goes, and only when that function is
// set.
FrmArquivoRetorno::~FrmArquivoRetorno()
{
    if (const auto &painel = servicosLista().definirPainel1)
        painel(QString());
}

void FrmArquivoRetorno::limparLista()
{
    lvwTitulos->limpar();
    // The footer and the list report are the list's: an empty list has
    // neither count nor report.
    LblTotal->clear();
    CmdImp->setEnabled(false);
}

void FrmArquivoRetorno::CmdEscolhe_Click()
{
    TxtNomeCedente->clear();
    limparLista();
    // What the list showed is no longer there to be applied; the kept
    // lines stay for the detailed report.
    m_leitura.itens.clear();
    m_leitura.apropriar = false;
    CmdApropria->setEnabled(false);
    // If the dialog is cancelled, the list and the apply stay cleared, while the path box, the
    // window title and the detailed report keep the previous file.
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Informe o caminho do arquivo");
    d.pastaInicial = Caminhos::pastaDados();
    const auto caminho = plataforma::abrirArquivo(d);
    if (!caminho)
        return;
    txtremessa->setText(*caminho);
    setWindowTitle(QStringLiteral("Apropriação de Arquivo Retorno - ") + *caminho);
    BprMontaEstruturas(*caminho);
    cmdImpDetalhes->setEnabled(true);
}

void FrmArquivoRetorno::BprMontaEstruturas(const QString &caminho)
{
    limparLista();
    // The reading replaces m_leitura whole; its messages are shown one by one before the list is
    // filled.
    m_leitura = lerArquivoRetorno(gCnnBanco, caminho);
    for (const plataforma::Caixa &c : m_leitura.mensagens)
        plataforma::mensagem(c);
    {
        // The block ends the Carga after the additions and before the name, total and buttons are
        // set.
        ListView::Carga carga(*lvwTitulos);
        lvwTitulos->reservar(int(m_leitura.itens.size()));
        for (qsizetype i = 0; i < m_leitura.itens.size(); ++i) {
            const ItemRetorno &it = m_leitura.itens[i];
            const int linha = lvwTitulos->adicionar(QStringList{
                it.nossoNumero, it.historico, it.vencimento, it.valor, it.dataCredito, it.ordenaData1, it.ordenaData2,
                it.ordenaValor1, it.ocorrencia, it.motivos, it.cedente, it.especie, it.dataOcorrencia, it.ordenaDataOcorrencia});
            // The tag is the row's index in m_leitura.itens, so a row keeps pointing at its item
            // whatever order a sort gives the list.
            lvwTitulos->definirTag(linha, qlonglong(i));
        }
    }
    TxtNomeCedente->setText(m_leitura.nomeCedente);
    // limparLista already emptied the footer, so a reading without a total leaves it blank.
    if (!m_leitura.textoTotal.isEmpty())
        LblTotal->setText(m_leitura.textoTotal);
    CmdImp->setEnabled(lvwTitulos->quantidade() > 0);
    // Only a file read whole, with a title record, can be applied.
    CmdApropria->setEnabled(m_leitura.apropriar);
}

void FrmArquivoRetorno::CmdApropria_Click()
{
    // A stale click on a reading that cannot be applied only disables the button again and asks
    // nothing.
    if (!m_leitura.apropriar) {
        CmdApropria->setEnabled(false);
        return;
    }
    // Applying the same file twice, or an older one after it, would put old
    // occurrences back: once applied, the file must be chosen again.
    if (plataforma::mensagem(PerguntaApropriar, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;
    // The records in the file's order, whatever order the list shows: of
    // two records of one title, the bank's later one stays.
    const ApropriacaoRetorno a = apropriarArquivo(gCnnBanco, m_leitura);
    // The box is shown on success and on failure; when nothing was applied (a.apropriado false),
    // the button stays enabled so the apply can be tried again.
    plataforma::mensagem(a.mensagem);
    if (a.apropriado)
        CmdApropria->setEnabled(false);
}

void FrmArquivoRetorno::lvwTitulos_ColumnClick(int coluna)
{
    // A displayed date or value column sorts by its hidden key: clicking Vencimento (2) sorts by
    // OrdenaData1 (5), and DataOcorrencia (12) by OrdenaDataOcorrencia (13), a yyyymmdd text. Any
    // other column sorts by itself.
    int chave = coluna;
    if (coluna == Vencimento)
        chave = OrdenaData1;
    else if (coluna == DataCredito)
        chave = OrdenaData2;
    else if (coluna == Valor)
        chave = OrdenaValor1;
    else if (coluna == DataOcorrencia)
        chave = OrdenaDataOcorrencia;
    // The direction flips on every click, even when the column changes, so a newly clicked column
    // may start in descending order.
    const OrdemLista ordem = lvwTitulos->ordem() == OrdemLista::Crescente ? OrdemLista::Decrescente : OrdemLista::Crescente;
    lvwTitulos->definirOrdenacao(true, chave, ordem);
}

void FrmArquivoRetorno::lvwTitulos_ItemCheck(int linha)
{
    // Checking a row selects it; unchecking any row clears the whole selection.
    lvwTitulos->selecionar(linha);
    if (!lvwTitulos->marcado(linha))
        lvwTitulos->limparSelecao();
}

void FrmArquivoRetorno::CmdImp_Click()
{
    // Only an explicit No stops the print.
    if (plataforma::mensagem(QStringLiteral("Confirma impressão da lista ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta)
        == plataforma::Resposta::Nao)
        return;
    BprImprimeRelatorio();
}

void FrmArquivoRetorno::cmdImpDetalhes_Click()
{
    if (plataforma::mensagem(QStringLiteral("Confirma impressão detalhada do arquivo ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta)
        == plataforma::Resposta::Nao)
        return;
    BprImprimeRelatorio_DETALHADO();
}

bool FrmArquivoRetorno::BprImprimeRelatorio()
{
    return executarRelatorio(TituloRelatorio, [this](Impressora &imp) {
        // The page header is the column line, the occurrence heading at width 170, and a blank
        // line.
        const QStringList cabecalho{
            linhaLista({QStringLiteral("Nosso Número"), QStringLiteral("Histórico"), QStringLiteral("Vencimento"),
                        QStringLiteral("Valor"), QStringLiteral("Data Crédito"), QStringLiteral("Cedente")}),
            R::campo(QStringLiteral("Ocorrência"), 170), QString()};
        // Pages closed during the run end with "QMXRM01 - FIM"; the last page ends with the id
        // passed to terminarRelatorio.
        R r(imp, parametrosRetorno(TituloRelatorio, QStringLiteral("QMXRM01 - FIM"), cabecalho));
        r.iniciar();
        const int linhas = lvwTitulos->quantidade();
        // Every row is printed, checked or not, taking three lines: the fields, the occurrence
        // text and a blank.
        for (int l = 0; l < linhas; ++l) {
            if (r.passaDoFimDaPagina(11))
                r.fecharPagina();
            r.imprimirLinha(linhaLista({lvwTitulos->texto(l), lvwTitulos->subItem(l, Historico),
                                        lvwTitulos->subItem(l, Vencimento), lvwTitulos->subItem(l, Valor),
                                        lvwTitulos->subItem(l, DataCredito), lvwTitulos->subItem(l, Cedente)}));
            // BprDescricaoOcorrencia turns the occurrence code and the rejected-occurrence text
            // into a description, querying gCnnBanco once for each row.
            r.imprimirLinha(R::campo(
                BprDescricaoOcorrencia(gCnnBanco, lvwTitulos->subItem(l, Ocorrencia), lvwTitulos->subItem(l, Rejeitada)), 170));
            r.imprimirLinha(QString());
        }
        terminarRelatorio(imp, r, QStringLiteral("QMXRM91S - FIM"));
    });
}

bool FrmArquivoRetorno::BprImprimeRelatorio_DETALHADO()
{
    return executarRelatorio(TituloDetalhado, [this](Impressora &imp) {
        R r(imp, parametrosRetorno(TituloDetalhado, QStringLiteral("QMXRM91D - FIM"), {}));
        r.iniciar();
        namespace D = bankfiles::retorno::detalhe;
        // A label and its field in the 400-byte layout; a null pair leaves that half of the line
        // empty.
        struct Campo {
            const char16_t *rotulo;
            const bankfiles::Campo400 *campo;
        };
        // Built once. Its 16 lines hold two fields each, except the first and the last, which hold
        // one, giving 30 fields for each record.
        static const QList<std::pair<Campo, Campo>> linhas{
            {{u"NÚMERO SEQUENCIAL DO REGISTRO: ", &D::Sequencia}, {nullptr, nullptr}},
            {{u"TIPO DE REGISTRO: ", &D::TipoRegistro}, {u"TIPO INSCRIÇÃO: ", &D::TipoInscricao}},
            {{u"INSCRIÇÃO: ", &D::Inscricao}, {u"CEDENTE: ", &D::Cedente}},
            {{u"ESPÉCIE: ", &D::Especie}, {u"IDENTIF. TIT. CEDENTE: ", &D::IdentificacaoTitulo}},
            {{u"NOSSO NÚMERO: ", &D::NossoNumero}, {u"NOSSO NÚMERO OPCIONAL: ", &D::NossoNumeroOpcional}},
            {{u"NUM. BLU: ", &D::NumeroBlu}, {u"TIPO CARTEIRA: ", &D::Carteira}},
            {{u"OCORRÊNCIA: ", &D::Ocorrencia}, {u"DATA OCORRÊNCIA BANCO: ", &D::DataOcorrencia}},
            {{u"SEU NÚMERO: ", &D::SeuNumero}, {u"NOSSO NÚMERO: ", &D::NossoNumeroBanco}},
            {{u"DATA VENCIMENTO: ", &D::Vencimento}, {u"VALOR TÍTULO: ", &D::Valor}},
            {{u"BANCO COBRADOR: ", &D::BancoCobrador}, {u"AGÊNCIA COBRADORA: ", &D::AgenciaCobradora}},
            {{u"TIPO DOCUMENTO: ", &D::TipoDocumento}, {u"VALOR DESPESAS: ", &D::Despesas}},
            {{u"OUTRAS DESPESAS: ", &D::OutrasDespesas}, {u"VALOR ABATIMENTO: ", &D::Abatimento}},
            {{u"VALOR DESCONTO: ", &D::Desconto}, {u"VALOR PAGO: ", &D::ValorPago}},
            {{u"VALOR JUROS: ", &D::Juros}, {u"OUTROS RECEBIMENTOS: ", &D::OutrosRecebimentos}},
            {{u"DATA CRÉDITO NA CONTA: ", &D::DataCredito}, {u"FORMA PAGAMENTO: ", &D::FormaPagamento}},
            {{u"MOTIVO DAS OCORRÊNCIAS: ", &D::Motivos}, {nullptr, nullptr}},
        };
        for (const QString &registro : m_leitura.registros) {
            // The trailer is recognised by a "9" at the trailer layout's record-type position and
            // is left out; every other kept line is printed.
            if (bankfiles::campo(registro, bankfiles::retorno::trailer::TipoRegistro) == QLatin1String("9"))
                continue;
            // A record takes 17 lines (16 field lines and a blank), so a new page starts when the
            // 30-line mark would be passed.
            if (r.passaDoFimDaPagina(30))
                r.fecharPagina();
            for (qsizetype i = 0; i < linhas.size(); ++i) {
                const auto &[esq, dir] = linhas[i];
                // Each half, label and value together, goes through R::campo at width 80.
                QString linha = R::campo(QString::fromUtf16(esq.rotulo) + bankfiles::campo(registro, *esq.campo), 80);
                if (dir.rotulo)
                    linha += QStringLiteral("  ")
                             + R::campo(QString::fromUtf16(dir.rotulo) + bankfiles::campo(registro, *dir.campo), 80);
                else if (i + 1 == linhas.size())
                    linha += QStringLiteral("  ");
                r.imprimirLinha(linha);
            }
            r.imprimirLinha(QString());
        }
        terminarRelatorio(imp, r, QStringLiteral("QMXRM91D - FIM"));
    });
}

} // namespace fx::retorno
