#include "returnfile/frmarquivoretorno.h"

#include "core/arquivos/caminhos.h"
#include "core/widgets/falhas.h"
#include "platform/plataforma.h"
#include "shell/lista.h"
#include "shell/listview.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace fx::retorno {

namespace {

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

} // namespace

FrmArquivoRetorno::FrmArquivoRetorno(QWidget *pai) : QWidget(pai)
{
    setObjectName(Nome);
    setWindowTitle(Titulo);

    fraFiltros = new QGroupBox(this);
    fraFiltros->setObjectName(QStringLiteral("fraFiltros"));
    CmdEscolhe = botao(fraFiltros, "CmdEscolhe", QStringLiteral("&Informar Arquivo Retorno"),
                       QStringLiteral("Informa o arquivo para impressão"));
    txtremessa = new QLineEdit(fraFiltros);
    txtremessa->setObjectName(QStringLiteral("txtremessa"));
    txtremessa->setReadOnly(true);
    QPalette p = txtremessa->palette();
    p.setColor(QPalette::Text, p.color(QPalette::Disabled, QPalette::Text));
    txtremessa->setPalette(p);
    LblNomCed = new QLabel(QStringLiteral("Cedente:"), fraFiltros);
    LblNomCed->setObjectName(QStringLiteral("LblNomCed"));
    TxtNomeCedente = new QLineEdit(fraFiltros);
    TxtNomeCedente->setObjectName(QStringLiteral("TxtNomeCedente"));
    TxtNomeCedente->setMaxLength(50);
    TxtNomeCedente->setEnabled(false);
    TxtNomeCedente->setToolTip(QStringLiteral("Nome do Cedente"));
    auto *filtros = new QHBoxLayout(fraFiltros);
    filtros->addWidget(CmdEscolhe);
    filtros->addWidget(txtremessa, 1);
    filtros->addWidget(LblNomCed);
    filtros->addWidget(TxtNomeCedente, 1);

    lvwTitulos = new ListView(this);
    lvwTitulos->setObjectName(QStringLiteral("lvwTitulos"));
    const QList<QPair<QString, int>> colunas{
        {QStringLiteral("Nosso Número"), 2440},  {QStringLiteral("Histórico"), 4440},
        {QStringLiteral("Vencimento"), 1440},    {QStringLiteral("Valor"), 2440},
        {QStringLiteral("Data do Crédito"), 2440}, {QStringLiteral("ordena data 1"), 0},
        {QStringLiteral("ordena data 2"), 0},    {QStringLiteral("ordena valor 1"), 0},
        {QStringLiteral("Cód. Ocorrência"), 1440}, {QStringLiteral("Cód. Ocorrência Rejeitada"), 1900},
        {QStringLiteral("Cedente"), 2040},       {QStringLiteral("CCB - sem registro"), 0}};
    // "Cód. Ocorrência Rejeitada" gets the width its whole heading needs.
    for (const auto &[titulo, largura] : colunas)
        lvwTitulos->adicionarColuna(titulo, largura);

    LblTotal = new QLabel(this);
    LblTotal->setObjectName(QStringLiteral("LblTotal"));
    CmdApropria = botao(this, "CmdApropria", QStringLiteral("Apropriar Arquivo Retorno"),
                        QStringLiteral("Salva imagem do Título em arquivo"));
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

    connect(CmdEscolhe, &QPushButton::clicked, this, [this] { CmdEscolhe_Click(); });
    connect(CmdApropria, &QPushButton::clicked, this, [this] { CmdApropria_Click(); });
    connect(CmdCancel, &QPushButton::clicked, this, [this] { close(); });
    connect(lvwTitulos, &ListView::ColumnClick, this, [this](int c) { lvwTitulos_ColumnClick(c); });
    connect(lvwTitulos, &ListView::ItemCheck, this, [this](int l) { lvwTitulos_ItemCheck(l); });
    connect(lvwTitulos, &ListView::ItemClick, this, [this](int) { lvwTitulos->limparSelecao(); });
}

FrmArquivoRetorno::~FrmArquivoRetorno()
{
    if (const auto &painel = servicosLista().definirPainel1)
        painel(QString());
}

void FrmArquivoRetorno::CmdEscolhe_Click()
{
    TxtNomeCedente->clear();
    lvwTitulos->limpar();
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Informe o caminho do arquivo");
    d.pastaInicial = Caminhos::pastaDados();
    const auto caminho = plataforma::abrirArquivo(d);
    if (!caminho)
        return;
    txtremessa->setText(*caminho);
    setWindowTitle(QStringLiteral("Apropriação de Arquivo Retorno - ") + *caminho);
    BprMontaEstruturas(*caminho);
    CmdImp->setEnabled(true);
    cmdImpDetalhes->setEnabled(true);
}

void FrmArquivoRetorno::BprMontaEstruturas(const QString &caminho)
{
    lvwTitulos->limpar();
    m_leitura = lerArquivoRetorno(caminho);
    {
        ListView::Carga carga(*lvwTitulos);
        lvwTitulos->reservar(int(m_leitura.itens.size()));
        for (qsizetype i = 0; i < m_leitura.itens.size(); ++i) {
            const ItemRetorno &it = m_leitura.itens[i];
            const int linha = lvwTitulos->adicionar(
                QStringList{it.nossoNumero, it.historico, it.vencimento, it.valor, it.dataCredito, it.ordenaData1,
                            it.ordenaData2, it.ordenaValor1, it.ocorrencia, it.motivos, it.cedente, it.especie});
            lvwTitulos->definirTag(linha, qlonglong(i));
        }
    }
    TxtNomeCedente->setText(m_leitura.nomeCedente);
    if (!m_leitura.textoTotal.isEmpty())
        LblTotal->setText(m_leitura.textoTotal);
    if (m_leitura.apropriar)
        CmdApropria->setEnabled(*m_leitura.apropriar);
}

void FrmArquivoRetorno::CmdApropria_Click()
{
    // The rows in the list's current order: a later row of the same title
    // is the one that stays.
    LeituraRetorno ordem = m_leitura;
    ordem.itens.clear();
    for (int linha = 0; linha < lvwTitulos->quantidade(); ++linha)
        ordem.itens << m_leitura.itens.at(lvwTitulos->tag(linha).toLongLong());
    // Applying the same file twice, or an older one after it, would put old
    // occurrences back: once applied, the file must be chosen again.
    if (apropriarArquivo(ordem))
        CmdApropria->setEnabled(false);
}

void FrmArquivoRetorno::lvwTitulos_ColumnClick(int coluna)
{
    int chave = coluna;
    if (coluna == Vencimento)
        chave = OrdenaData1;
    else if (coluna == DataCredito)
        chave = OrdenaData2;
    else if (coluna == Valor)
        chave = OrdenaValor1;
    const OrdemLista ordem =
        lvwTitulos->ordem() == OrdemLista::Crescente ? OrdemLista::Decrescente : OrdemLista::Crescente;
    lvwTitulos->definirOrdenacao(true, chave, ordem);
}

void FrmArquivoRetorno::lvwTitulos_ItemCheck(int linha)
{
    lvwTitulos->selecionar(linha);
    if (!lvwTitulos->marcado(linha))
        lvwTitulos->limparSelecao();
}

} // namespace fx::retorno
