/*
 * Lists the candidates of the next remittance file (titles entered but not sent, and alteration
 * and write-off requests) for one beneficiary and collection mode, lets the user tick rows, and
 * either writes the remittance file for them or records "Atenção" rows as already held by the
 * bank. CmdPesquisa_Click rebuilds the list through pesquisarTitulos and pesquisarPedidos, which
 * fill the hidden sort, kind and response columns and, for each row with an "Atenção" text,
 * m_linhasAtencao and m_marcas keyed by kind and key. candidatoDaLinha turns a row back into a
 * CandidatoRemessa from its kind letter, its tag and m_marcas, so it holds only for the list the
 * last search built. CmdImp_Click and CmdBancoTem_Click both read ticked rows that way, ask the
 * user, act, and then search again and refresh the other lists.
 */
#include "remittance/frmremessa_rel.h"

#include "core/arquivos/caminhos.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/arquivosguardados.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "remittance/arquivoremessa.h"
#include "remittance/substituicao.h"
#include "remittance/telas_atualizacao.h"
#include "remittance/telas_dados.h"
#include "remittance/telas_filtros.h"
#include "shell/dialogo.h"
#include "shell/lista_filtros.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>

#include <algorithm>
#include <optional>
#include <tuple>

namespace fx::remittance {

namespace {

// Whether the row is one of `lista`: the same kind and key.
bool entre(const CandidatoRemessa &c, const QList<CandidatoRemessa> &lista)
{
    // Kind and key together identify a row, because a title and a request may share the same
    // numeric key; an empty `lista` gives false.
    return std::any_of(lista.cbegin(), lista.cend(),
                       [&c](const CandidatoRemessa &l) { return l.tipo == c.tipo && l.chave == c.chave; });
}

// The question before a run that sends rows "Atenção" marks, naming each
// with why: those the bank may have, which sent again may be done twice, and
// those it refused (`recusados`, marcaDeRecusa), which it did not do. "Não"
// leaves them out; it is preselected while a row may be done twice.
QString perguntaAtencao(const QList<CandidatoRemessa> &marcados, const QList<CandidatoRemessa> &recusados)
{
    // The rows that may be done twice are the marked ones minus the refused ones. For example, 3
    // marked with 1 refused leaves 2 here, which gives the plural paragraph "2 dos itens marcados
    // podem já estar com o banco".
    QList<CandidatoRemessa> talvez;
    for (const CandidatoRemessa &c : marcados)
        if (!entre(c, recusados))
            talvez << c;
    QStringList partes;
    // A paragraph is added only for a non-empty group, with singular wording for exactly one row,
    // so the message never names an empty group.
    if (talvez.size() == 1)
        partes << QStringLiteral(
                      "Um dos itens marcados pode já estar com o banco, embora o sistema o tenha como não enviado:\n%1\n\n"
                      "Enviado de novo, ele pode ser registrado ou cumprido duas vezes pelo banco: confira com o"
                      " banco antes de enviá-lo.")
                      .arg(linhasComAtencao(talvez, QStringLiteral("\n")));
    else if (!talvez.isEmpty())
        partes << QStringLiteral(
                      "%1 dos itens marcados podem já estar com o banco, embora o sistema os tenha como não enviados:\n%2\n\n"
                      "Enviados de novo, eles podem ser registrados ou cumpridos duas vezes pelo banco: confira com o"
                      " banco antes de enviá-los.")
                      .arg(talvez.size())
                      .arg(linhasComAtencao(talvez, QStringLiteral("\n")));
    if (recusados.size() == 1)
        partes << QStringLiteral("Um dos itens marcados foi recusado pelo banco, embora o sistema o tenha como não enviado:\n%1"
                                 "\n\nO banco o recebeu e não fez o que ele pedia: confira com o banco o motivo da recusa"
                                 " antes de enviá-lo de novo.")
                      .arg(linhasComAtencao(recusados, QStringLiteral("\n")));
    else if (!recusados.isEmpty())
        partes << QStringLiteral("%1 dos itens marcados foram recusados pelo banco, embora o sistema os tenha como não"
                                 " enviados:\n%2\n\nO banco os recebeu e não fez o que eles pediam: confira com o banco o"
                                 " motivo de cada recusa antes de enviá-los de novo.")
                      .arg(recusados.size())
                      .arg(linhasComAtencao(recusados, QStringLiteral("\n")));
    // The closing question counts every row passed in, refused or not, because "Não" leaves out
    // all of them together.
    partes << (marcados.size() == 1 ? QStringLiteral("Deseja incluí-lo na remessa mesmo assim ? Com \"Não\", ele fica fora"
                                                     " desta remessa.")
                                    : QStringLiteral("Deseja incluí-los na remessa mesmo assim ? Com \"Não\", eles ficam fora"
                                                     " desta remessa."));
    // Paragraphs are separated by a blank line, so there are one to three blocks before the
    // question.
    return partes.join(QStringLiteral("\n\n"));
}

// What the bank did not do of each row it refused, by the row's kind and
// key (as CmdBancoTem_Click reads it); empty for a row it did not refuse.
using Recusas = QHash<std::pair<int, qint64>, QString>;

// QHash::value gives an empty QString for an absent key, so a row never inserted in `recusas`
// reads the same as one the bank did not refuse.
QString recusaDe(const Recusas &recusas, const CandidatoRemessa &c) { return recusas.value({int(c.tipo), c.chave}); }

// The question before the rows "Atenção" marks are recorded as the bank's;
// of those the bank refused (`recusas`) it is said what the bank did not do
// of them: the bank has them, and did not do them (or did them in part).
QString perguntaBancoTem(const QList<CandidatoRemessa> &marcados, const Recusas &recusas)
{
    // Only entries with a non-empty refusal text count. CmdBancoTem_Click inserts every marked
    // row, including those with an empty text.
    QList<CandidatoRemessa> recusados;
    for (const CandidatoRemessa &c : marcados)
        if (!recusaDe(recusas, c).isEmpty())
            recusados << c;
    const bool um = marcados.size() == 1;
    // semRegistro is true when any row was collected without registration, and soSemRegistro when
    // all were. The caller passes only non-empty lists, so all_of never judges an empty list here.
    const bool semRegistro = std::any_of(marcados.cbegin(), marcados.cend(),
                                         [](const CandidatoRemessa &c) { return atencaoDeCobradoSemRegistro(c.atencao); });
    const bool soSemRegistro = std::all_of(marcados.cbegin(), marcados.cend(),
                                           [](const CandidatoRemessa &c) { return atencaoDeCobradoSemRegistro(c.atencao); });
    QString fim;
    // When every row was collected without registration, none is tied to a remittance: the bank
    // shows them as paid, and that is all the message says.
    if (soSemRegistro)
        fim = um ? QStringLiteral("Ele deixa a lista e fica como o banco o mostra: pago, sem remessa.")
                 : QStringLiteral("Eles deixam a lista e ficam como o banco os mostra: pagos, sem remessa.");
    else
        fim = QStringLiteral("%1 a lista e %2 como %3 pela remessa que %4 levou%5.")
                  .arg(um ? QStringLiteral("Ele deixa") : QStringLiteral("Eles deixam"),
                       um ? QStringLiteral("fica") : QStringLiteral("ficam"),
                       um ? QStringLiteral("enviado") : QStringLiteral("enviados"),
                       um ? QStringLiteral("o") : QStringLiteral("os"),
                       semRegistro ? QStringLiteral("; o título que o banco cobrou sem registro fica como o banco o mostra:"
                                                    " pago, sem remessa")
                                   : QString());
    // A single refused row replaces the whole closing text, including any without-registration
    // clause, with what the bank did not do of it.
    if (um && !recusados.isEmpty()) {
        fim = QStringLiteral("Ele deixa a lista e fica como enviado pela remessa que o levou, mas o banco o recusou: %1.")
                  .arg(recusaDe(recusas, marcados.first()));
    } else if (!recusados.isEmpty()) {
        QStringList linhas;
        for (const CandidatoRemessa &c : recusados)
            linhas << nomeDoCandidato(c) + QStringLiteral(": ") + recusaDe(recusas, c);
        fim += QStringLiteral("\n\nMas o banco recusou %1:\n%2.")
                   .arg(recusados.size() == marcados.size() ? QStringLiteral("todos eles")
                        : recusados.size() == 1             ? QStringLiteral("um deles")
                                                            : QStringLiteral("%1 deles").arg(recusados.size()),
                        primeirasLinhas(linhas).join(QStringLiteral(";\n")));
    }
    // The header counts the items ("estes 3 itens"), then lists each with its "Atenção" text, then
    // the closing text built above.
    return QStringLiteral("Confirma que o banco já tem %1 ? Confira com o banco antes de confirmar.\n%2\n\n%3")
        .arg(um ? QStringLiteral("este item") : QStringLiteral("estes %1 itens").arg(marcados.size()),
             linhasComAtencao(marcados, QStringLiteral("\n")), fim);
}

// What "Banco já tem" tells of what it recorded, with what the bank did not
// do of each it refused (`recusas`), and of what it could not record.
QString resultadoBancoTem(const ResultadoBancoJaTem &r, const Recusas &recusas)
{
    // A recorded row with a remittance number above zero was tied to that remittance and its date.
    // Otherwise it was recorded as the bank shows it, with the bank's response and no remittance.
    QStringList feitos;
    for (const RegistradoComoEnviado &g : r.registrados) {
        QString feito =
            g.numero > 0
                ? QStringLiteral("%1, na remessa %2 de %3").arg(nomeDoCandidato(g.candidato)).arg(g.numero).arg(g.data)
                : QStringLiteral("%1, como o banco o mostra: %2, sem remessa").arg(nomeDoCandidato(g.candidato), g.resposta);
        // The refusal text looked up by the row's kind and key is appended only when non-empty.
        if (const QString recusa = recusaDe(recusas, g.candidato); !recusa.isEmpty())
            feito += QStringLiteral(", que o banco recusou: ") + recusa;
        feitos << feito;
    }
    // These are the rows the call could not record, each with its reason.
    QStringList recusados;
    for (const NaoRegistrado &n : r.recusados)
        recusados << nomeDoCandidato(n.candidato) + QStringLiteral(": ") + n.motivo;
    // When nothing was recorded, only the reasons are shown, and the user is told to search again.
    // CmdBancoTem_Click then leaves the list unrefreshed.
    if (feitos.isEmpty())
        return QStringLiteral("Nada foi registrado:\n%1.\n\nPesquise a lista de novo.")
            .arg(primeirasLinhas(recusados).join(QStringLiteral(";\n")));
    QString texto = QStringLiteral("Registrado que o banco já tem:\n%1.").arg(primeirasLinhas(feitos).join(QStringLiteral(";\n")));
    // Partial success adds the unrecorded rows, with singular or plural agreement worked out from
    // their count.
    if (!recusados.isEmpty())
        texto += QStringLiteral("\n\nNão %1 registrado%2:\n%3.\n\nConfira %4 na lista, que é pesquisada de novo.")
                     .arg(recusados.size() == 1 ? QStringLiteral("foi") : QStringLiteral("foram"),
                          recusados.size() == 1 ? QString() : QStringLiteral("s"),
                          primeirasLinhas(recusados).join(QStringLiteral(";\n")),
                          recusados.size() == 1 ? QStringLiteral("esse item") : QStringLiteral("esses itens"));
    return texto;
}

} // namespace

// Builds the screen and loads the beneficiaries. m_chvpulaload is true throughout, so any search
// requested while controls are filled returns at once from CmdPesquisa_Click.
FrmRemessa_REL::FrmRemessa_REL(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    m_chvpulaload = true;
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Geração de Arquivo Remessa"));

    // All geometry is in twips. The window is 13710 wide, and the list begins at 1800, below the
    // filters and the "Modalidade de Cobrança" frame.
    GeometriaLista g;
    g.janela = QSize(13710, 8190);
    g.filtros = QRect(2700, 30, 10810, 1350);
    g.mensagem = QPoint(2400, 1500);
    g.lista = QRect(60, 1800, 13410, 4965);
    g.contagem = QRect(120, 7420, 6000, 405);
    g.voltar = QRect(12310, 7360, 1170, 390);
    g.pesquisa = QRect(10260, 810, 360, 360);
    g.margemLargura = 300;
    g.margemAltura = 3225;
    g.margemFiltros = 2900;
    g.abaixoDaLista = 2395;
    g.voltarDaDireita = 1400;
    definirGeometria(g);
    LblMsg->setVisible(false);
    lvwRelaciona->setToolTip(QString());

    Frame4 = new QGroupBox(QStringLiteral("Modalidade de Cobrança"), this);
    Frame4->setObjectName(QStringLiteral("Frame4"));
    QFont negrito = Frame4->font();
    negrito.setBold(true);
    Frame4->setFont(negrito);
    posicionar(Frame4, QRect(60, 30, 2580, 1350));
    OptCobranca = new QRadioButton(QStringLiteral("Cobrança"), Frame4);
    OptCobranca->setObjectName(QStringLiteral("OptCobranca"));
    OptCobranca->setFont(font());
    posicionar(OptCobranca, QRect(240, 420, 2000, 315));
    optDesconto = new QRadioButton(QStringLiteral("Desconto"), Frame4);
    optDesconto->setObjectName(QStringLiteral("optDesconto"));
    optDesconto->setFont(font());
    posicionar(optDesconto, QRect(240, 840, 2000, 315));
    // Cobrança is checked before the toggled connections further down exist, so checking it starts
    // no search.
    OptCobranca->setChecked(true);

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 300, 1000, 255}}, {1200, 255, 5000, 315});
    CmbSituacao = filtros.situacao(
        {"Label2", "Situação:", {6400, 300, 800, 255}}, {7250, 255, 1800, 315},
        {QStringLiteral("Digitado"), QStringLiteral("Alterado"), QStringLiteral("Baixado"), QStringLiteral("Todos")});
    std::tie(dtVencIni, dtVencFim) = filtros.datas({"Label3", "Vencimento:", {120, 860, 1000, 255}},
                                                   {"dtVencIni", {1200, 810, 1100, 315}}, {"Label4", " à", {2340, 860, 250, 255}},
                                                   {"dtVencFim", {2600, 810, 1100, 315}});
    std::tie(txtNNumIni, txtNNumFim) = filtros.nossoNumero(
        {"Label5", "Nosso número:", {3850, 860, 1200, 255}}, {"txtNNumIni", {5100, 810, 1000, 315}},
        {"Label6", " à", {6140, 860, 250, 255}}, {"txtNNumFim", {6400, 810, 1000, 315}});
    txtPagador = filtros.pagador({"Label7", "Pagador:", {7550, 860, 700, 255}}, {"txtPagador", {8300, 810, 1900, 315}});

    // The flat, bold, underlined button acts as a link whose caption switches between marking and
    // unmarking all rows.
    chkMarcar = new QPushButton(TextoMarcarTodos, this);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    chkMarcar->setFlat(true);
    QFont link = chkMarcar->font();
    link.setBold(true);
    link.setUnderline(true);
    chkMarcar->setFont(link);
    posicionar(chkMarcar, QRect(120, 1440, 1800, 300));

    CmdImp = new QPushButton(QStringLiteral("Gerar Remessa"), this);
    CmdImp->setObjectName(QStringLiteral("CmdImp"));
    CmdImp->setToolTip(QStringLiteral("Grava arquivo remessa"));
    CmdImp->setFont(negrito);
    CmdCancel->setFont(negrito);
    posicionar(CmdImp, QRect(10410, 7360, 1800, 390));
    CmdBancoTem = new QPushButton(QStringLiteral("Banco já tem"), this);
    CmdBancoTem->setObjectName(QStringLiteral("CmdBancoTem"));
    CmdBancoTem->setToolTip(QStringLiteral("Registra como enviados os itens marcados com \"Atenção\" que o banco já tem,"
                                           " conferidos com ele"));
    posicionar(CmdBancoTem, QRect(8510, 7360, 1800, 390));

    // Offered to whoever wraps message texts as the screen's box would; never shown.
    txtMsg = new QPlainTextEdit(this);
    txtMsg->setObjectName(QStringLiteral("txtMsg"));
    txtMsg->setFont(QFont(QStringLiteral("Courier New"), 8));
    txtMsg->setVisible(false);

    // The cells added in pesquisarTitulos and pesquisarPedidos follow this column order. The
    // zero-width columns hold data the user does not see: sort keys, the kind letter, the stamp
    // and the bank's last response.
    lvwRelaciona->adicionarColuna(QStringLiteral("Situação do Título"), 1640);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome do Pagador"), 3540);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1240);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 1640);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 2440);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Tipo"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Atenção"), LarguraAtencao);
    lvwRelaciona->adicionarColuna(QStringLiteral("carimbo"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("resposta"), 0);
    // Clicking "Vencimento" sorts by the yyyymmdd text, and clicking "Valor" sorts by the
    // zero-padded integer, so text order matches date and value order.
    redirecionarOrdenacao(Vencimento, OrdenaData);
    redirecionarOrdenacao(Valor, OrdenaValor);
    // "Atenção" is shown second, right after "Situação do Título": a row the
    // bank may have already is seen before it is ticked.
    lvwRelaciona->header()->moveSection(lvwRelaciona->header()->visualIndex(Atencao), 1);

    // Each button handler runs inside tratarEvento, which is given the message to show if the
    // handler fails.
    connect(chkMarcar, &QPushButton::clicked, this, [this] { chkMarcar_Click(); });
    connect(CmdImp, &QPushButton::clicked, this,
            [this] { tratarEvento(QStringLiteral("Erro ao gerar o arquivo remessa."), [this] { CmdImp_Click(); }); });
    connect(CmdBancoTem, &QPushButton::clicked, this,
            [this] { tratarEvento(QStringLiteral("Erro ao registrar o que o banco já tem."), [this] { CmdBancoTem_Click(); }); });
    // A search runs only for the button that becomes checked, so switching between the two modes
    // searches once, not twice.
    for (QRadioButton *o : {OptCobranca, optDesconto})
        connect(o, &QRadioButton::toggled, this, [this](bool marcado) {
            if (marcado)
                pesquisarDoEvento();
        });
    // The date and number filters are checked on leaving them. Each check is given both ends of
    // its range so it can compare them.
    for (MaskField *c : {dtVencIni, dtVencFim})
        connect(eventos(c), &EventosCampo::GotFocus, this, [c] { SelecionaTextoAoEntrar(c); });
    connect(eventos(dtVencIni), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtVencIni, dtVencIni, dtVencFim, MensagensVencimento, Cancel); });
    connect(eventos(dtVencFim), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaDataFiltro(dtVencFim, dtVencIni, dtVencFim, MensagensVencimento, Cancel); });
    connect(eventos(txtNNumIni), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaNossoNumeroFiltro(txtNNumIni, txtNNumIni, txtNNumFim, Cancel); });
    connect(eventos(txtNNumFim), &EventosCampo::Validate, this,
            [this](bool &Cancel) { CriticaNossoNumeroFiltro(txtNNumFim, txtNNumIni, txtNNumFim, Cancel); });
    // Choosing a beneficiary or a situation searches again.
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(CmbSituacao, this, [this](int) { pesquisarDoEvento(); });

    // The load; the first search comes with the first activation.
    CmbSituacao->setCurrentIndex(0);
    // Beneficiaries come from the database. With none, the combo stays empty and filtroCandidatos
    // leaves the beneficiary unset.
    for (const titles::ItemCedente &c : titles::listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    if (CmbCedente->count() > 0)
        CmbCedente->setCurrentIndex(0);
    // From here on, searches run. The constructor itself does not search.
    m_chvpulaload = false;
}

// Keeps the two action buttons anchored to the right edge and under the list. At the designed
// width of 13710, "Gerar Remessa" lands at 13710 − 3300 = 10410 and "Banco já tem" at 13710 − 5200
// = 8510, with a list height of 4965 giving 4965 + 2395 = 7360. These match the constructor's
// positions.
void FrmRemessa_REL::Form_Resize()
{
    ListaPadrao::Form_Resize();
    // While the lists are being refreshed, only the base layout runs.
    if (gbAtualizandoListas)
        return;
    const int largura = int(twips::dePixels(width()));
    const int alturaLista = int(twips::dePixels(lvwRelaciona->height()));
    // A window too narrow for a button leaves that button where it was, rather than at a negative
    // x.
    if (const int x = largura - 3300; x >= 0)
        CmdImp->move(twips::paraPixels(x), twips::paraPixels(alturaLista + 2395));
    if (const int x = largura - 5200; x >= 0)
        CmdBancoTem->move(twips::paraPixels(x), twips::paraPixels(alturaLista + 2395));
    LblRegs->move(LblRegs->x(), twips::paraPixels(alturaLista + 2455));
}

// marcarTodos gets the current caption and returns the next one, so the caption tracks whether the
// next click marks or unmarks.
void FrmRemessa_REL::chkMarcar_Click() { chkMarcar->setText(marcarTodos(chkMarcar->text())); }

// Rebuilds the list for the filters as they stand. The total, the occurrence table, the attention
// rows and the marks are reset first, because both fill functions only add to them.
void FrmRemessa_REL::CmdPesquisa_Click()
{
    if (m_chvpulaload)
        return;
    iniciarPesquisa();
    m_total = Dinheiro();
    m_ocorrencias = listarOcorrencias(gCnnBanco);
    m_linhasAtencao.clear();
    m_marcas.clear();
    // Only the first letter of the situation counts: "D" lists titles only, "A" and "B" list
    // requests of that kind only, and "T" lists both.
    const QString situacao = CmbSituacao->currentText().left(1).toUpper();
    if (situacao == QLatin1String("T") || situacao == QLatin1String("D"))
        pesquisarTitulos(situacao == QLatin1String("D"));
    if (situacao != QLatin1String("D"))
        pesquisarPedidos(situacao);

    // Only "Digitado" shows the summed value. For the other situations, rows mix titles and
    // requests that have no value.
    const int n = lvwRelaciona->quantidade();
    const QString total = m_total.formatar(u"#,##0.00");
    QString texto;
    if (situacao == QLatin1String("T"))
        texto = n == 0   ? QStringLiteral("Nenhum Título foi encontrado para remessa")
                : n == 1 ? QStringLiteral("Foi encontrado 1 Título para remessa")
                         : QStringLiteral("Foram encontrados %1 Títulos para remessa").arg(n);
    else if (situacao == QLatin1String("D"))
        texto = n == 0   ? QStringLiteral("Nenhum Título foi encontrado")
                : n == 1 ? QStringLiteral("Foi encontrado 1 Título para remessa no valor de ") + total
                         : QStringLiteral("Foram encontrados %1 Títulos no valor total de ").arg(n) + total;
    else
        texto = n == 0   ? QStringLiteral("Nenhum Título foi encontrado para geração da remessa")
                : n == 1 ? QStringLiteral("Foi encontrado 1 Título para geração da remessa")
                         : QStringLiteral("Foram encontrados %1 Títulos para geração da remessa").arg(n);
    LblRegs->setText(texto);
    chkMarcar->setText(TextoMarcarTodos);
    // The "Atenção" column starts from LarguraAtencao and is widened to the longest text among the
    // rows recorded in m_linhasAtencao.
    ajustarColunaAoTexto(*lvwRelaciona, Atencao, LarguraAtencao, m_linhasAtencao);
}

// Builds the query filter. An empty beneficiary, date or number becomes an absent bound rather
// than a value.
FiltroCandidatos FrmRemessa_REL::filtroCandidatos() const
{
    FiltroCandidatos f;
    if (!CmbCedente->currentText().trimmed().isEmpty())
        f.cedente = titles::codigoDoItemCedente(CmbCedente->currentText());
    f.desconto = optDesconto->isChecked();
    // An empty mask (ClipText without literals) means no date. Otherwise the shown text is
    // converted to yyyymmdd.
    const auto data = [](const MaskField *c) -> std::optional<QString> {
        if (c->ClipText().trimmed().isEmpty())
            return std::nullopt;
        return paraAaaaMmDd(c->Text().trimmed());
    };
    f.vencimentoInicio = data(dtVencIni);
    f.vencimentoFim = data(dtVencFim);
    // Text that does not parse as a whole number, including empty text, gives no bound.
    const auto numero = [](const MaskField *c) -> std::optional<qint64> {
        bool ok = false;
        const qint64 v = c->ClipText().trimmed().toLongLong(&ok);
        if (!ok)
            return std::nullopt;
        return v;
    };
    f.nossoInicio = numero(txtNNumIni);
    f.nossoFim = numero(txtNNumFim);
    f.inicioNomeSacado = txtPagador->text().trimmed();
    return f;
}

// Adds one row per candidate title. The ListView::Carga guard is held for the whole read.
void FrmRemessa_REL::pesquisarTitulos(bool)
{
    ListView::Carga carga(*lvwRelaciona);
    lerTitulosCandidatos(gCnnBanco, filtroCandidatos(), [this](const Linha &rs) {
        const bool comValor = !rs.nula(CanValor);
        // A null value counts as 0 toward the total and is shown as a single space.
        const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(CanValor)).unidades() : 0;
        m_total += Dinheiro::deUnidades(centavos);
        // Whole units are rounded half away from zero, because integer division truncates. For
        // example, 12345 cents gives (12345 + 50) / 100 = 123, and −150 gives (−150 − 50) / 100 =
        // −2.
        const qint64 inteiro = (centavos >= 0 ? centavos + 50 : centavos - 50) / 100;
        // The maturity kind picks the shown text and the sort key. "D" shows its date, "1" shows
        // AVISTA and sorts as 99999998, and "9" shows APREST. Any other kind shows nothing. Both
        // of those last two sort as 99999999, so such rows come after every dated row.
        const QString tipo = rs.texto(CanTipo).toUpper();
        const QString vencimento = rs.texto(CanVencimento);
        const MarcaAtencao marca{rs.texto(CanResposta), retomadasDoTexto(rs.texto(CanRetomadas)),
                                 carteiraSemRegistro(rs.inteiro(CanCodCarteira))};
        const QString atencao = textoAtencao(TipoCandidato::Titulo, marca, m_ocorrencias);
        // The cells follow the column order set in the constructor. The value sort key is padded
        // to 25 digits, and "R" is the kind letter that candidatoDaLinha reads back as a title.
        const int linha = lvwRelaciona->adicionarCelulas({
            u"Digitado",
            titles::formatos::nossoNumeroComDigitos(rs.texto(CanNosso), rs.texto(CanNc), u"-"),
            rs.texto(CanSeu),
            rs.texto(CanNome),
            tipo == QLatin1String("D")   ? QStringView(vencimento)
            : tipo == QLatin1String("1") ? QStringView(u"AVISTA")
            : tipo == QLatin1String("9") ? QStringView(u"APREST")
                                         : QStringView(),
            comValor ? titles::formatos::valorLista(centavos) : QStringLiteral(" "),
            rs.texto(CanCarteira),
            tipo == QLatin1String("D")   ? paraAaaaMmDd(vencimento)
            : tipo == QLatin1String("1") ? QStringLiteral("99999998")
                                         : QStringLiteral("99999999"),
            QString::number(inteiro).rightJustified(25, u'0'),
            u"R",
            atencao,
            rs.texto(CanCarimbo),
            rs.texto(CanOcorrencia),
        });
        // The tag holds the title's code. Together with the kind, it is the key into m_marcas and
        // the key the actions receive.
        lvwRelaciona->definirTag(linha, rs.inteiro(CanCodigo));
        // Only rows with an "Atenção" text keep their mark, so m_marcas stays limited to the rows
        // those actions ask about.
        if (!atencao.isEmpty()) {
            m_linhasAtencao.append(linha);
            m_marcas.insert({int(TipoCandidato::Titulo), rs.inteiro(CanCodigo)}, marca);
        }
    });
}

// Adds one row per alteration or write-off request matching the situation letter. "A" is an
// alteration, and anything else is taken as a write-off.
void FrmRemessa_REL::pesquisarPedidos(const QString &situacao)
{
    ListView::Carga carga(*lvwRelaciona);
    for (Registros rs = pedidosCandidatos(gCnnBanco, filtroCandidatos(), situacao); !rs.fim(); rs.proximo()) {
        const QString tipo = rs.texto(QStringLiteral("situacao"));
        const TipoCandidato tipoCandidato = tipo == QLatin1String("A") ? TipoCandidato::Alteracao : TipoCandidato::Baixa;
        // Unlike a title's mark, a request's mark carries no without-registration flag.
        const MarcaAtencao marca{rs.texto(QStringLiteral("resposta")), retomadasDoTexto(rs.texto(QStringLiteral("retomadas")))};
        const QString atencao = textoAtencao(tipoCandidato, marca, m_ocorrencias);
        // Requests have no seu número, payer, maturity, value or portfolio. Their date key is the
        // remittance date, and their value key is all zeros, so they sort as zero. The kind column
        // holds the request's own letter.
        const int linha = lvwRelaciona->adicionar(QStringList{
            tipo == QLatin1String("A") ? QStringLiteral("Alterado") : QStringLiteral("Baixado"),
            titles::formatos::nossoNumeroComDigitos(rs.texto(QStringLiteral("nosso_numero")),
                                                    rs.texto(QStringLiteral("nc_nosso_numero")), u"-"),
            QString(),
            QString(),
            QString(),
            QString(),
            QString(),
            paraAaaaMmDd(rs.texto(QStringLiteral("data_remessa"))),
            QString(25, u'0'),
            tipo,
            atencao,
            rs.texto(QStringLiteral("carimbo")),
            rs.texto(QStringLiteral("resposta")),
        });
        // The request's code is both the tag and, with the kind, the m_marcas key.
        lvwRelaciona->definirTag(linha, rs.inteiro(QStringLiteral("cod_alteracao")));
        if (!atencao.isEmpty()) {
            m_linhasAtencao.append(linha);
            m_marcas.insert({int(tipoCandidato), rs.inteiro(QStringLiteral("cod_alteracao"))}, marca);
        }
    }
}

// Rows whose kind letter candidatoDaLinha does not recognise are left out.
QList<CandidatoRemessa> FrmRemessa_REL::candidatosMarcados() const
{
    QList<CandidatoRemessa> r;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->marcado(i))
            if (std::optional<CandidatoRemessa> c = candidatoDaLinha(i))
                r.append(*c);
    return r;
}

// Rebuilds a row's candidate from the kind column, the tag and the "Atenção" cell. The mark is
// looked up only for a row with attention text; other rows get an empty MarcaAtencao.
std::optional<CandidatoRemessa> FrmRemessa_REL::candidatoDaLinha(int i) const
{
    TipoCandidato tipo;
    if (!tipoCandidatoDeLetra(lvwRelaciona->subItem(i, Tipo), tipo))
        return std::nullopt;
    const qint64 chave = lvwRelaciona->tag(i).toLongLong();
    const QString atencao = lvwRelaciona->subItem(i, Atencao);
    return CandidatoRemessa{tipo,  chave,   lvwRelaciona->subItem(i, NossoNumero),
                            false, atencao, atencao.isEmpty() ? MarcaAtencao() : m_marcas.value({int(tipo), chave})};
}

void FrmRemessa_REL::CmdImp_Click()
{
    // Taken once: the run never looks at the list again.
    QList<CandidatoRemessa> marcados = candidatosMarcados();
    // The count of ticked rows is checked, not `marcados`, so ticked rows with an unrecognised
    // kind still pass this test.
    if (lvwRelaciona->quantidadeMarcada() == 0) {
        plataforma::aviso(MensagemNenhumaMarcada);
        return;
    }
    // Rows the bank may have already go only on the user's word; without
    // it, they are left out.
    QList<CandidatoRemessa> comAtencao;
    // Rows with an "Atenção" text need the user's answer before they go into the run.
    for (const CandidatoRemessa &c : std::as_const(marcados))
        if (!c.atencao.isEmpty())
            comAtencao << c;
    // Of them, the requests the bank refused, which it did not do.
    QList<CandidatoRemessa> recusados;
    // marcaDeRecusa judges from the row's kind and mark.
    for (const CandidatoRemessa &c : std::as_const(comAtencao))
        if (marcaDeRecusa(c.tipo, c.marca))
            recusados << c;
    QList<CandidatoRemessa> deixados;
    if (!comAtencao.isEmpty()) {
        // The second argument is true only when every attention row is a refusal, that is, when
        // none may be done twice.
        if (plataforma::pergunta(perguntaAtencao(comAtencao, recusados), recusados.size() == comAtencao.size())) {
            // On "Sim", every row with attention is marked as accepted, and the run takes all the
            // marked rows.
            for (CandidatoRemessa &c : marcados)
                c.atencaoAceita = !c.atencao.isEmpty();
        } else {
            // On "Não", those rows are left out of the run and passed to it as `deixados`. If that
            // leaves nothing, no file is written, and the user is told why.
            deixados = comAtencao;
            marcados.removeIf([](const CandidatoRemessa &c) { return !c.atencao.isEmpty(); });
            if (marcados.isEmpty()) {
                plataforma::aviso(QStringLiteral("Nenhuma remessa foi gerada: todos os itens marcados ficaram fora dela, como"
                                                 " pedido (veja a coluna \"Atenção\")."));
                return;
            }
        }
    }
    // The number is used here only in the proposed file name, with today's date.
    const qint64 numero = numeracao::espiarNumeroRemessa(gCnnBanco, Data::hoje());
    // An agency station saves to the desktop rather than the remittance folder. The chosen folder
    // is created before the dialog opens.
    const bool agencia = BprEstacaoAgencia();
    QString pasta = Caminhos::pastaRemessas();
    if (agencia)
        pasta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    criarPastaRemessas(pasta);

    const Modalidade modalidade = optDesconto->isChecked() ? Modalidade::Desconto : Modalidade::Cobranca;
    const QString proposto = nomeArquivoProposto(modalidade, numero, DataHora::agora());
    CommonDialog dialogo;
    dialogo.InitDir = pasta;
    dialogo.CancelError = false;
    dialogo.FileName = proposto;
    dialogo.Flags = CommonDialog::OverwritePrompt | CommonDialog::HideReadOnly | CommonDialog::PathMustExist;
    dialogo.DialogTitle = TituloDialogo;
    // The dialog asked the user before it gave back a name that holds a
    // file: the file there now is the one the user agreed to replace.
    std::optional<IdentidadeArquivo> substituivel;
    // Cancelling the dialog ends the click with nothing done.
    for (;;) {
        if (!dialogo.ShowSave())
            return;
        // A file the program keeps (the database, the folder's id, ...)
        // would be replaced, or taken for one, the name holds no regular
        // file (a link, a FIFO), or the file agreed to be replaced carries a
        // remittance held as sent: the dialog comes back in the remittance
        // folder, never where the refused name is (the database's folder,
        // say), so that a tired Enter does not write the file there.
        substituivel = identidadeDoArquivo(dialogo.FileName);
        std::optional<QString> recusa;
        if (const std::optional<guardados::ArquivoGuardado> guardado = guardados::arquivoGuardado(gCnnBanco, dialogo.FileName))
            recusa = guardado->frase;
        else
            recusa = recusaDeSubstituicao(gCnnBanco, dialogo.FileName, substituivel);
        // An accepted name ends the loop. After a refusal the user is told why, and the dialog
        // reopens with the original folder and proposed name.
        if (!recusa)
            break;
        plataforma::mensagem(*recusa + QStringLiteral(". Escolha outro nome."), plataforma::Botoes::Ok,
                             plataforma::Icone::Exclamacao);
        dialogo.InitDir = pasta;
        dialogo.FileName = proposto;
    }

    // The button stays off until the lists are refreshed, whatever happens.
    QPointer<QPushButton> botao(CmdImp);
    // Reabilita is declared before `eu` and the refresh, so its destructor re-enables the button
    // only after the refresh, or on any early exit from an exception. Through the QPointer, it
    // skips the button once the button is gone.
    CmdImp->setEnabled(false);
    struct Reabilita {
        QPointer<QPushButton> &b;
        ~Reabilita()
        {
            if (b)
                b->setEnabled(true);
        }
    } reabilita{botao};
    // `eu` becomes null if the form is destroyed while the run or the event processing is under
    // way, and the refresh then skips the search.
    QPointer<FrmRemessa_REL> eu(this);

    // The run receives everything it needs in `opcoes`, including the identity of the file the
    // user agreed to replace, so it does not read the screen again.
    OpcoesRemessa opcoes;
    opcoes.caminho = dialogo.FileName;
    opcoes.substituivel = substituivel;
    opcoes.codCedente = titles::codigoDoItemCedente(CmbCedente->currentText());
    opcoes.modalidade = modalidade;
    opcoes.estacao = agencia ? TipoEstacao::Agencia : TipoEstacao::Cliente;
    opcoes.itens = marcados;
    opcoes.deixados = deixados;
    // The run is given the shell's panel setter, which it uses to show progress.
    executarRemessa(opcoes, servicos().definirPainel1);

    // Done or undone, the run has told the user; the lists show what is now.
    protegido(QStringLiteral("Erro ao atualizar as listas."), [&eu] {
        if (eu)
            eu->CmdPesquisa_Click();
        plataforma::processarEventos();
        atualizarListasAposRemessa(false);
    });
}

// Records ticked "Atenção" rows as already held by the bank, after the user confirms. Each row's
// stamp goes to registrarQueOBancoTem with it.
void FrmRemessa_REL::CmdBancoTem_Click()
{
    QList<ListadoComAtencao> linhas;
    QList<CandidatoRemessa> comAtencao;
    // What the bank did not do of each: a title's entry it refused (its
    // last occurrence) and did not confirm before, a request as its mark
    // holds it (recusaDaMarca).
    Recusas recusas;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i) {
        // Rows that are unticked, or ticked but without "Atenção", are ignored here.
        if (!lvwRelaciona->marcado(i) || lvwRelaciona->subItem(i, Atencao).isEmpty())
            continue;
        const std::optional<CandidatoRemessa> c = candidatoDaLinha(i);
        if (!c)
            continue;
        linhas << ListadoComAtencao{*c, lvwRelaciona->subItem(i, Carimbo)};
        comAtencao << *c;
        QString recusa;
        // A request's refusal comes from its mark. A title counts as refused only when its last
        // response is a refusal and the response kept in its mark is not a registration.
        if (c->tipo != TipoCandidato::Titulo)
            recusa = recusaDaMarca(c->tipo, c->marca);
        else if (respostaDeRecusa(c->tipo, lvwRelaciona->subItem(i, Resposta)) && !respostaDeRegistro(c->marca.resposta))
            recusa = naoFeito(c->tipo);
        // An empty text is inserted too. perguntaBancoTem and resultadoBancoTem treat it as not
        // refused.
        recusas.insert({int(c->tipo), c->chave}, recusa);
    }
    // With no ticked attention row, nothing is asked.
    if (linhas.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque na lista os itens com \"Atenção\" que o banco já tem, conferidos com ele."));
        return;
    }
    // Nothing is recorded unless the user answers yes. The second argument is false here.
    if (!plataforma::pergunta(perguntaBancoTem(comAtencao, recusas), false))
        return;
    // The call receives the beneficiary's code from the combo and the occurrence table from the
    // last search. What it recorded and what it refused come back in `r`.
    const ResultadoBancoJaTem r = registrarQueOBancoTem(gCnnBanco, titles::codigoDoItemCedente(CmbCedente->currentText()), linhas,
                                                        m_ocorrencias);
    // Nothing recorded: the list stays as the user ticked it.
    if (r.registrados.isEmpty()) {
        plataforma::mensagem(resultadoBancoTem(r, recusas), plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
        return;
    }
    // The icon is informational only when every row was recorded. Otherwise it is an exclamation.
    plataforma::mensagem(resultadoBancoTem(r, recusas), plataforma::Botoes::Ok,
                         r.recusados.isEmpty() ? plataforma::Icone::Informacao : plataforma::Icone::Exclamacao);
    // The lists show what is now, as after a run.
    QPointer<FrmRemessa_REL> eu(this);
    // The refresh matches the one after a run: search again if the form still exists, process
    // events, then update the other lists.
    protegido(QStringLiteral("Erro ao atualizar as listas."), [&eu] {
        if (eu)
            eu->CmdPesquisa_Click();
        plataforma::processarEventos();
        atualizarListasAposRemessa(false);
    });
}

} // namespace fx::remittance
