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
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

namespace fx::impressao {
namespace {

// A date filter that the date library refuses (or cannot answer for).
bool dataRecusada(const MaskField *campo)
{
    const QString digitos = campo->ClipText();
    return !digitos.isEmpty() && !Bancos::dataValida(digitos);
}

QString aaaaMmDdDoFiltro(const MaskField *campo)
{
    const auto d = Data::lerDigitosDdMmAaaa(campo->ClipText());
    return d ? d->aaaaMmDd() : QString();
}

// The typed nosso número, when it is made of digits.
std::optional<qint64> nossoNumeroDoFiltro(const MaskField *campo)
{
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
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Relaciona Títulos para Impressão"));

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

    const auto rotulo = [this](const char *nome, const QString &texto, const QRect &t) {
        auto *l = new QLabel(texto, fraFiltros);
        l->setObjectName(QString::fromLatin1(nome));
        posicionar(l, t);
        return l;
    };
    rotulo("Label1", QStringLiteral("Beneficiário:"), QRect(120, 300, 1000, 255));
    CmbCedente = new QComboBox(fraFiltros);
    CmbCedente->setObjectName(QStringLiteral("CmbCedente"));
    posicionar(CmbCedente, QRect(1155, 255, 5200, 315));

    rotulo("Label2", QStringLiteral("Dt.Vencimento:"), QRect(6500, 300, 1150, 255));
    MskDtVencIni = new MaskField(fraFiltros);
    MskDtVencIni->setObjectName(QStringLiteral("MskDtVencIni"));
    MskDtVencIni->setMask(MascarasPadrao::Data);
    MskDtVencIni->setMaxLength(10);
    posicionar(MskDtVencIni, QRect(7680, 255, 1035, 315));
    rotulo("Label3", QStringLiteral("a"), QRect(8800, 300, 200, 255));
    MskDtVencFim = new MaskField(fraFiltros);
    MskDtVencFim->setObjectName(QStringLiteral("MskDtVencFim"));
    MskDtVencFim->setMask(MascarasPadrao::Data);
    MskDtVencFim->setMaxLength(10);
    posicionar(MskDtVencFim, QRect(9050, 255, 1035, 315));

    rotulo("Label4", QStringLiteral("Nosso Número (sem NC):"), QRect(120, 720, 1800, 255));
    txtNNumIni = new MaskField(fraFiltros);
    txtNNumIni->setObjectName(QStringLiteral("txtNNumIni"));
    txtNNumIni->setMask(MascarasPadrao::NossoNumero);
    txtNNumIni->setMaxLength(8);
    posicionar(txtNNumIni, QRect(1950, 675, 1000, 315));
    rotulo("Label5", QStringLiteral("a"), QRect(3030, 720, 200, 255));
    txtNNumFim = new MaskField(fraFiltros);
    txtNNumFim->setObjectName(QStringLiteral("txtNNumFim"));
    txtNNumFim->setMask(MascarasPadrao::NossoNumero);
    txtNNumFim->setMaxLength(8);
    posicionar(txtNNumFim, QRect(3270, 675, 1000, 315));

    rotulo("Label6", QStringLiteral("Situação:"), QRect(4500, 720, 800, 255));
    CmbSituacao = new QComboBox(fraFiltros);
    CmbSituacao->setObjectName(QStringLiteral("CmbSituacao"));
    CmbSituacao->addItems({QStringLiteral("Não Impressos"), QStringLiteral("Impressos"), QStringLiteral("Todos")});
    posicionar(CmbSituacao, QRect(5300, 675, 1600, 315));

    rotulo("Label7", QStringLiteral("Nome Pagador:"), QRect(7100, 720, 1150, 255));
    txtNomePagador = new QLineEdit(fraFiltros);
    txtNomePagador->setObjectName(QStringLiteral("txtNomePagador"));
    txtNomePagador->setMaxLength(40);
    posicionar(txtNomePagador, QRect(8280, 675, 3500, 315));
    instalarFiltroTecla(txtNomePagador, filtroComEnter(FiltroTeclaTexto));

    auto *bloqueto = new QGroupBox(QStringLiteral("Bloqueto"), fraFiltros);
    bloqueto->setObjectName(QStringLiteral("fraBloqueto"));
    posicionar(bloqueto, QRect(120, 1080, 5400, 800));
    OptCCB = new QRadioButton(QStringLiteral("Envelope - CCB"), bloqueto);
    OptCCB->setObjectName(QStringLiteral("OptCCB"));
    posicionar(OptCCB, QRect(120, 240, 1700, 255));
    OptCCB->setChecked(true);
    OptCSB = new QRadioButton(QStringLiteral("Carnê - CSB"), bloqueto);
    OptCSB->setObjectName(QStringLiteral("OptCSB"));
    posicionar(OptCSB, QRect(120, 500, 1700, 255));
    chkCSB3 = new QCheckBox(QStringLiteral("3 carnês por página"), bloqueto);
    chkCSB3->setObjectName(QStringLiteral("chkCSB3"));
    chkCSB3->setChecked(true);
    posicionar(chkCSB3, QRect(2000, 360, 3300, 255));
    ChkImagens = new QCheckBox(QStringLiteral("Inserir Imagens de Verso"), bloqueto);
    ChkImagens->setObjectName(QStringLiteral("ChkImagens"));
    ChkImagens->setVisible(false);
    posicionar(ChkImagens, QRect(2000, 360, 3300, 255));

    chkSemMensagem = new QCheckBox(QStringLiteral("Sem Mensagem de Frente - 2 bloquetos por folha"), fraFiltros);
    chkSemMensagem->setObjectName(QStringLiteral("chkSemMensagem"));
    chkSemMensagem->setToolTip(QStringLiteral("Dois bloquetos por folha"));
    chkSemMensagem->setChecked(true);
    posicionar(chkSemMensagem, QRect(5700, 1150, 4200, 255));
    auto *lado = new QWidget(fraFiltros);
    lado->setObjectName(QStringLiteral("fraLado"));
    posicionar(lado, QRect(5700, 1450, 6900, 400));
    OptDuplexFALSE = new QRadioButton(QStringLiteral("Imprimir Frente"), lado);
    OptDuplexFALSE->setObjectName(QStringLiteral("OptDuplexFALSE"));
    OptDuplexFALSE->setToolTip(QStringLiteral("Imprime somente a frente do bloqueto"));
    OptDuplexFALSE->setChecked(true);
    posicionar(OptDuplexFALSE, QRect(0, 60, 2000, 255));
    OptDuplexTRUE = new QRadioButton(QStringLiteral("Imprimir Frente e Verso"), lado);
    OptDuplexTRUE->setObjectName(QStringLiteral("OptDuplexTRUE"));
    OptDuplexTRUE->setToolTip(QStringLiteral("Imprime frente e verso sem pausas (indicado para impressoras que permitam a"
                                             " impressão no verso)"));
    posicionar(OptDuplexTRUE, QRect(2200, 60, 2800, 255));

    chkMarcar = new QLabel(QStringLiteral("Marcar Todos"), this);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    QFont link = chkMarcar->font();
    link.setBold(true);
    link.setUnderline(true);
    chkMarcar->setFont(link);
    chkMarcar->setCursor(Qt::PointingHandCursor);
    posicionar(chkMarcar, QRect(12000, 2040, 1500, 255));
    chkMarcar->installEventFilter(this);

    CmdImp = new QPushButton(QStringLiteral("Enviar para Impressora"), this);
    CmdImp->setObjectName(QStringLiteral("CmdImp"));
    CmdImp->setToolTip(QStringLiteral("Efetua a impressão dos Títulos marcados na lista"));
    QFont negrito = CmdImp->font();
    negrito.setBold(true);
    CmdImp->setFont(negrito);
    posicionar(CmdImp, QRect(10010, 7800, 2200, 390));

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

    connect(MskDtVencIni, &MaskField::Change, this, [this] {
        if (MskDtVencIni->ClipText().size() == 8)
            TentaFoco(MskDtVencFim);
    });
    connect(eventos(MskDtVencFim), &EventosCampo::LostFocus, this, [this] {
        if (MskDtVencFim->ClipText().isEmpty())
            MskDtVencFim->setClipText(MskDtVencIni->ClipText());
    });
    const QString comando = QStringLiteral("Erro ao executar o comando.");
    connect(OptCCB, &QRadioButton::clicked, this, [this] { tratarEvento(MensagemErroPesquisa, [this] { OptCCB_Click(); }); });
    connect(OptCSB, &QRadioButton::clicked, this, [this] { tratarEvento(MensagemErroPesquisa, [this] { OptCSB_Click(); }); });
    connect(OptDuplexFALSE, &QRadioButton::clicked, this, [this] { BprAjustaOpcoes(); });
    connect(OptDuplexTRUE, &QRadioButton::clicked, this, [this] { BprAjustaOpcoes(); });
    connect(CmdImp, &QPushButton::clicked, this, [this] { comandoDeImpressao([this] { CmdImp_Click(); }); });

    // The load: "Não Impressos" and the first beneficiary, each choice
    // searching as its click does.
    aoClicarCombo(CmbSituacao, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    CmbSituacao->setCurrentIndex(0);
    for (const titles::ItemCedente &c : titles::listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    if (CmbCedente->count() > 0)
        CmbCedente->setCurrentIndex(0);
    CmdPesquisa_Click();
}

bool FrmImpressao_rel::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == chkMarcar && evento->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(evento)->button() == Qt::LeftButton) {
        chkMarcar_Click();
        return true;
    }
    return ListaPadrao::eventFilter(objeto, evento);
}

void FrmImpressao_rel::Form_Activate()
{
    if (plataforma::impressoraAtual().isNull())
        ChkImagens->setVisible(false);
    chkCSB3->setVisible(!OptCCB->isChecked());
    CmdPesquisa_Click();
}

void FrmImpressao_rel::Form_Resize()
{
    ListaPadrao::Form_Resize();
    if (gbAtualizandoListas)
        return;
    CmdImp->move(twips::paraPixels(qRound(twips::dePixels(width())) - 3700), CmdCancel->y());
}

void FrmImpressao_rel::CmdPesquisa_Click()
{
    // A search that leaves the list empty (a refused filter, nothing found,
    // the titles just printed gone from "Não Impressos") has nothing to
    // untick: the link offers to tick again.
    const auto aoTerminar = qScopeGuard([this] {
        if (lvwRelaciona->quantidade() == 0)
            chkMarcar->setText(QStringLiteral("Marcar Todos"));
    });
    iniciarPesquisa();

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
    if (!inicio.isEmpty() && !fim.isEmpty() && fim < inicio) {
        plataforma::aviso(QStringLiteral("A data final deve ser maior ou igual a data inicial"));
        TentaFoco(MskDtVencFim);
        return;
    }
    const auto nossoInicio = nossoNumeroDoFiltro(txtNNumIni);
    const auto nossoFim = nossoNumeroDoFiltro(txtNNumFim);
    if (nossoInicio && nossoFim && *nossoFim < *nossoInicio) {
        plataforma::aviso(QStringLiteral("O nosso número final deve ser maior ou igual ao nosso número final"));
        return;
    }

    FiltroImpressao filtro;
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
    if (rs.vazio()) {
        LblRegs->setText(QStringLiteral("Nenhum Título foi encontrado para impressão"));
        return;
    }
    Dinheiro total;
    {
        ListView::Carga carga(*lvwRelaciona);
        for (; !rs.fim(); rs.proximo()) {
            const bool comValor = !rs.nulo(QStringLiteral("Valor_Titulo"));
            const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(QStringLiteral("Valor_Titulo"))).unidades() : 0;
            total += Dinheiro::deUnidades(centavos);
            const QString impresso = rs.texto(QStringLiteral("Ind_Impressao")).toUpper();
            const QString tipo = rs.texto(QStringLiteral("tipo_vencimento")).toUpper();
            const QString data = rs.texto(QStringLiteral("Data_Vencimento"));
            const qint64 inteiros = Dinheiro::deUnidades(centavos).convertido<0>().unidades();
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
            lvwRelaciona->definirTag(linha, rs.valor(QStringLiteral("Cod_Titulo")));
        }
    }
    const int n = lvwRelaciona->quantidade();
    LblRegs->setText(n == 1 ? QStringLiteral("Foi listado 1 Título para impressão no valor de ") + total.formatar(u"#,##0.00")
                            : QStringLiteral("Foram listados ") + QString::number(n)
                                  + QStringLiteral(" Títulos para impressão no valor de ") + total.formatar(u"#,##0.00"));
}

void FrmImpressao_rel::chkMarcar_Click()
{
    const bool marcar = chkMarcar->text().toUpper() == QStringLiteral("MARCAR TODOS");
    chkMarcar->setText(marcar ? QStringLiteral("Desmarcar Todos") : QStringLiteral("Marcar Todos"));
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        lvwRelaciona->definirMarcado(i, marcar);
}

void FrmImpressao_rel::BprAjustaOpcoes()
{
    const bool envelope = OptCCB->isChecked();
    ChkImagens->setVisible(envelope && OptDuplexTRUE->isChecked());
    chkSemMensagem->setVisible(envelope && OptDuplexFALSE->isChecked());
    chkCSB3->setVisible(OptCSB->isChecked());
}

void FrmImpressao_rel::OptCCB_Click()
{
    CmdPesquisa_Click();
    if (OptCCB->isChecked())
        OptDuplexTRUE->setEnabled(true);
    BprAjustaOpcoes();
}

void FrmImpressao_rel::OptCSB_Click()
{
    CmdPesquisa_Click();
    if (OptCSB->isChecked()) {
        OptDuplexTRUE->setEnabled(false);
        OptDuplexFALSE->setChecked(true);
    }
    BprAjustaOpcoes();
}

Layout FrmImpressao_rel::layoutEscolhido() const
{
    if (OptCSB->isChecked())
        return chkCSB3->isChecked() ? Layout::Carne3 : Layout::Carne2;
    if (OptDuplexTRUE->isChecked())
        return Layout::EnvelopeFrenteVerso;
    return chkSemMensagem->isChecked() ? Layout::EnvelopeSemMensagem : Layout::EnvelopeComMensagem;
}

bool FrmImpressao_rel::imagensEscolhidas() const { return ChkImagens->isChecked(); }

void FrmImpressao_rel::CmdImp_Click()
{
    // The ticked titles as they stand now, in the list's order.
    QList<qint64> codigos;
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
    if (plataforma::mensagem(PerguntaConfirma, plataforma::Botoes::SimNao, plataforma::Icone::Pergunta, QStringLiteral("Aviso"))
        != plataforma::Resposta::Sim)
        return;

    ResultadoImpressao r;
    {
        plataforma::CursorEspera espera;
        r = imprimirTitulos(gCnnBanco, codigos, opcoes);
    }
    if (!r.terminado) {
        // The job was dropped whole: nothing marked, the list as it was.
        mostrarFalhas(r);
        return;
    }
    QList<QString> impressos;
    for (qint64 c : std::as_const(r.impressos))
        impressos << QString::number(c);
    if (!protegido(QStringLiteral("Erro ao marcar os Títulos como impressos."),
                   [&] { remittance::marcarTitulosImpressos(gCnnBanco, impressos); }))
        return;
    plataforma::aviso(MensagemSucesso);
    pesquisarDoEvento();
}

} // namespace fx::impressao
