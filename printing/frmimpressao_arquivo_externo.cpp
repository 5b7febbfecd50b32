/*
 * Lists and prints the boletos of the titles in a chosen remittance file, building each one from
 * the file's records and never writing to the database. The constructor adds the file picker, the
 * read-only header boxes and the filters on top of the ListaImpressao pattern, with every position
 * given in twips. CmdEscolhe_Click and CmdPesquisa_Click both go through lerArquivo to
 * BprMontaEstruturas, which runs the remittance reader with the current filters and keeps the
 * records and header it returns. CmdImp_Click then looks up each ticked nosso número in those kept
 * records, so printing always uses the last successful read.
 */
#include "printing/frmimpressao_arquivo_externo.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "core/widgets/filtros.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "printing/frmimpressao_imp.h"
#include "printing/telas.h"
#include "shell/lista_filtros.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"

#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

#include <tuple>

namespace fx::impressao {

FrmImpressao_Arquivo_Externo::FrmImpressao_Arquivo_Externo(QWidget *pai, ServicosLista servicos)
    : ListaImpressao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(Titulo);
    // lvwTitulos and LblTotal are the pattern's own lvwRelaciona and LblRegs under this screen's
    // names; no new widgets are created for them.
    lvwTitulos = lvwRelaciona;
    lvwTitulos->setObjectName(QStringLiteral("lvwTitulos"));
    LblTotal = LblRegs;
    LblTotal->setObjectName(QStringLiteral("LblTotal"));

    GeometriaLista g;
    g.janela = QSize(11610, 8400);
    g.filtros = QRect(45, 1050, 11430, 1900);
    g.mensagem = QPoint(105, 3000);
    g.lista = QRect(60, 3300, 11400, 4130);
    g.contagem = QRect(195, 7800, 6500, 405);
    g.voltar = QRect(10210, 7800, 1170, 390);
    g.pesquisa = QRect(10900, 1440, 360, 360);
    // The list starts below the options, 3300 down: it keeps its designed
    // 4130 of the window's 8400 and the buttons and the count stay 370 below
    // it whatever the window's height.
    g.margemAltura = 4270;
    g.margemFiltros = 400;
    g.abaixoDaLista = 3670;
    g.voltarDaDireita = 1400;
    definirGeometria(g);
    LblMsg->setVisible(false);
    lvwTitulos->setToolTip(QString());

    QFont negrito = font();
    negrito.setBold(true);
    CmdEscolhe = new QPushButton(QStringLiteral("&Informar Arquivo"), this);
    CmdEscolhe->setObjectName(QStringLiteral("CmdEscolhe"));
    CmdEscolhe->setToolTip(QStringLiteral("Informa o arquivo para impressão"));
    CmdEscolhe->setFont(negrito);
    posicionar(CmdEscolhe, QRect(120, 120, 1900, 390));
    txtremessa = new QLineEdit(this);
    txtremessa->setObjectName(QStringLiteral("txtremessa"));
    txtremessa->setReadOnly(true);
    // The path box is grey, read-only and skipped by focus, because only CmdEscolhe_Click sets it.
    QPalette cinza = txtremessa->palette();
    cinza.setColor(QPalette::Text, QColor(0x80, 0x80, 0x80));
    txtremessa->setPalette(cinza);
    txtremessa->setFocusPolicy(Qt::NoFocus);
    posicionar(txtremessa, QRect(2100, 150, 9300, 315));

    // Each call makes a label at x and a disabled, unfocusable box 1000 twips to its right on the
    // same row. The box holds at most `maximo` characters and is filled only from the file's
    // header.
    const auto caixa = [this](const char *nome, const char *legenda, int x, int largura, int maximo) {
        auto *l = new QLabel(QString::fromUtf8(legenda), this);
        l->setObjectName(QStringLiteral("lbl_") + QString::fromLatin1(nome));
        posicionar(l, QRect(x, 630, 985, 255));
        auto *t = new QLineEdit(this);
        t->setObjectName(QString::fromLatin1(nome));
        t->setMaxLength(maximo);
        t->setEnabled(false);
        t->setFocusPolicy(Qt::NoFocus);
        posicionar(t, QRect(x + 1000, 585, largura, 315));
        return t;
    };
    TxtBanco = caixa("TxtBanco", "Banco:", 120, 1700, 11);
    txtCedente = caixa("txtCedente", "Beneficiário:", 3000, 1900, 13);
    txtDataArquivo = caixa("txtDataArquivo", "Data:", 6100, 1300, 13);

    montarBloqueto(QRect(120, 1080, 5200, 760), 495, QRect(1950, 360, 3100, 255));
    chkCSB3->setVisible(false);

    // Each filter helper returns its pair of fields, which std::tie stores in this screen's
    // members.
    PainelFiltroTitulos filtros(fraFiltros);
    std::tie(MskDtVencIni, MskDtVencFim) = filtros.datas(
        {"Label2", "Dt.Vencimento:", {120, 300, 1150, 255}}, {"MskDtVencIni", {1300, 255, 1035, 315}},
        {"Label3", "a", {2420, 300, 200, 255}}, {"MskDtVencFim", {2650, 255, 1035, 315}});
    std::tie(TxtNN_ini, TxtNN_Fim) = filtros.nossoNumeroDigitos(
        {"Label4", "Nosso Número (sem NC):", {3900, 300, 1800, 255}}, {"TxtNN_ini", {5700, 255, 1000, 315}},
        {"Label5", "a", {6780, 300, 200, 255}}, {"TxtNN_Fim", {7000, 255, 1000, 315}});
    txtNomePagador = filtros.pagador({"Label6", "Nome Pagador:", {120, 720, 1150, 255}},
                                     {"txtNomePagador", {1300, 675, 4500, 315}}, 35);
    // Searching needs a file, so the button stays disabled until CmdEscolhe_Click enables it.
    CmdPesquisa->setEnabled(false);

    montarFolha(QRect(5500, 1150, 4200, 255), QRect(5500, 1450, 5100, 400));
    montarMarcarTodos(QRect(9900, 3030, 1500, 255));
    montarBotaoImprimir(QRect(7910, 7800, 2200, 390));

    // The last two columns are hidden (width 0) sort keys; the rows added in BprMontaEstruturas
    // give text only to the four visible ones.
    lvwTitulos->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
    lvwTitulos->adicionarColuna(QStringLiteral("Nome Pagador"), 4440);
    lvwTitulos->adicionarColuna(QStringLiteral("Vencimento"), 1140);
    lvwTitulos->adicionarColuna(QStringLiteral("Valor"), 2040);
    lvwTitulos->adicionarColuna(QStringLiteral("ordena data"), 0);
    lvwTitulos->adicionarColuna(QStringLiteral("ordena valor"), 0);

    connect(CmdEscolhe, &QPushButton::clicked, this, [this] { CmdEscolhe_Click(); });
    connect(OptCCB, &QRadioButton::clicked, this, [this] { envelopeEscolhido(); });
    connect(OptCSB, &QRadioButton::clicked, this, [this] { carneEscolhido(); });
}

void FrmImpressao_Arquivo_Externo::Form_Resize()
{
    ListaPadrao::Form_Resize();
    if (gbAtualizandoListas)
        return;
    // For example, at the designed width of 11610 twips the print button sits at 7910 and the
    // count would get 11610 - 3700 - 120 - 195 = 7595, which is clamped to its designed 6500. At
    // the minimum width of 8950 it gets 4935.
    const int largura = qRound(twips::dePixels(width()));
    CmdImp->move(twips::paraPixels(largura - 3700), CmdCancel->y());
    // The count ends before the print button, however narrow the window.
    const int contagem = largura - 3700 - 120 - geometria().contagem.x();
    LblTotal->resize(twips::paraPixels(qBound(0, contagem, geometria().contagem.width())), LblTotal->height());
    // Narrower than 8950 twips the window is widened back, so the buttons cannot overlap.
    if (largura < 8950)
        resize(twips::paraPixels(8950), height());
}

void FrmImpressao_Arquivo_Externo::BprMontaEstruturas(const QString &caminho)
{
    // The dates are taken with ClipText and the other filters as typed; the reader receives them
    // unchanged.
    FiltrosRemessa f;
    f.dataInicial = MskDtVencIni->ClipText();
    f.dataFinal = MskDtVencFim->ClipText();
    f.nossoNumeroInicial = TxtNN_ini->text();
    f.nossoNumeroFinal = TxtNN_Fim->text();
    f.nomePagador = txtNomePagador->text();
    const LeituraRemessa l = impressao::BprMontaEstruturas(gCnnBanco, caminho, f);
    for (const plataforma::Caixa &c : l.mensagens)
        plataforma::mensagem(c);
    // A refused filter leaves the list, the records and the header exactly as they were, with
    // focus on the date that was refused.
    if (l.fim == FimLeitura::FiltroRecusado) {
        if (l.foco == FocoFiltro::DataInicial)
            TentaFoco(MskDtVencIni);
        else if (l.foco == FocoFiltro::DataFinal)
            TentaFoco(MskDtVencFim);
        return;
    }
    // The previous records and header are replaced only here, after a read that was not refused.
    lvwTitulos->limpar();
    m_registros = l.registros;
    m_cabecalho = l.cabecalho;
    // The print button changes state only when the reader decides it; otherwise it keeps its
    // current state.
    if (l.imprimir)
        CmdImp->setEnabled(*l.imprimir);
    // Without a header read, the header boxes keep their text. After CmdEscolhe_Click that text is
    // empty, but after a new search it is the previous file's.
    if (l.cabecalhoLido) {
        TxtBanco->setText(l.banco);
        txtCedente->setText(l.cedente);
        txtDataArquivo->setText(l.dataArquivo);
    }
    {
        // Rows are added inside the scope of a ListView::Carga, and every row is ticked.
        ListView::Carga carga(*lvwTitulos);
        for (const TituloRemessa &t : l.titulos) {
            const int linha = lvwTitulos->adicionar(
                QStringList{t.nossoNumero, t.pagador, t.vencimento, titles::formatos::valorLista(t.valor.unidades())});
            lvwTitulos->definirMarcado(linha, true);
        }
    }
    // This is reset here; lerArquivo then switches it to the untick text, because every listed
    // title starts ticked.
    chkMarcar->setText(TextoMarcarTodos);
    if (l.textoTotal)
        LblTotal->setText(*l.textoTotal);
}

void FrmImpressao_Arquivo_Externo::lerArquivo(const QString &caminho)
{
    // Every failure of the read ends in a message box here, so neither the file button nor the
    // search button lets an exception escape.
    try {
        BprMontaEstruturas(caminho);
        // Every title is listed ticked.
        chkMarcar->setText(TextoDesmarcarTodos);
    } catch (const std::exception &e) {
        mostrarCaixaDaFalha(causaDaFalha(e), plataforma::Icone::Nenhum, e);
    } catch (...) {
        plataforma::mensagem(QStringLiteral("Erro ao ler o arquivo."), plataforma::Botoes::Ok, plataforma::Icone::Nenhum);
    }
    // An empty list has nothing to untick.
    if (lvwTitulos->quantidade() == 0)
        chkMarcar->setText(TextoMarcarTodos);
}

void FrmImpressao_Arquivo_Externo::CmdEscolhe_Click()
{
    // The dialog opens in the remittance folder when it exists and in the data folder otherwise,
    // with the last chosen file filled in.
    const QString remessas = Caminhos::pastaRemessas();
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Informe o caminho do arquivo");
    d.pastaInicial = QDir(remessas).exists() ? remessas : Caminhos::pastaDados();
    d.nomeArquivo = m_arquivo;
    d.confirmaSobrescrever = false;
    std::optional<QString> escolhido;
    try {
        escolhido = plataforma::abrirArquivo(d);
    } catch (const std::exception &e) {
        mostrarCaixaDaFalha(causaDaFalha(e), plataforma::Icone::Nenhum, e);
        return;
    }
    // Cancelled: the last file chosen stays the one the search reads.
    if (!escolhido)
        return;
    m_arquivo = *escolhido;
    // The list and header boxes are emptied before the read, so nothing from the previous file
    // stays on screen if the new one shows nothing.
    txtremessa->clear();
    lvwTitulos->limpar();
    TxtBanco->clear();
    txtCedente->clear();
    txtDataArquivo->clear();
    txtremessa->setText(m_arquivo);
    setWindowTitle(QStringLiteral("Impressão de Arquivo Externo - ") + m_arquivo);
    CmdPesquisa->setEnabled(true);
    lerArquivo(m_arquivo);
}

void FrmImpressao_Arquivo_Externo::CmdPesquisa_Click()
{
    // The pattern's search step runs even when no file has been chosen; in that case nothing is
    // read.
    iniciarPesquisa();
    if (m_arquivo.isEmpty())
        return;
    lerArquivo(m_arquivo);
}

void FrmImpressao_Arquivo_Externo::CmdImp_Click()
{
    // An empty list means no file has been read, or the filters left nothing, so the user is told
    // to choose a file.
    if (lvwTitulos->quantidade() == 0) {
        plataforma::aviso(MensagemSemArquivo);
        return;
    }
    QStringList marcados;
    for (int i = 0, n = lvwTitulos->quantidade(); i < n; ++i)
        if (lvwTitulos->marcado(i))
            marcados << lvwTitulos->texto(i);
    if (marcados.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque ao menos um Título na lista para efetuar a impressão."));
        return;
    }
    OpcoesBloquetos opcoes;
    opcoes.imagensVerso = imagensEscolhidas();
    opcoes.layout = layoutEscolhido();
    opcoes.nomeDocumento = QStringLiteral("Bloquetos_Arquivo");
    if (plataforma::mensagem(QStringLiteral("Confirma impressão do(s) Título(s) selecionados ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta, QStringLiteral("Aviso"))
        != plataforma::Resposta::Sim)
        return;

    ResultadoImpressao r;
    {
        // The wait cursor is restored when this block ends, before any result message is shown.
        plataforma::CursorEspera espera;
        // Every dictionary is built before anything is drawn: a title that
        // cannot be printed stops the command with nothing printed.
        QList<DicImpressao> dicionarios;
        for (const QString &nosso : std::as_const(marcados))
            dicionarios << BprMontaDadosArquivo(gCnnBanco, nosso, m_registros);
        r = BprImprimeBloqueto(dicionarios, opcoes);
    }
    // If the job did not finish, the failures are listed and no success message is shown.
    if (!r.terminado) {
        mostrarFalhas(r);
        return;
    }
    plataforma::aviso(QStringLiteral("Título(s) impresso(s) com sucesso"));
}

} // namespace fx::impressao
