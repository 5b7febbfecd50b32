/*
 * Builds the two clean-up screens on one base. ListaLimpezaBase lays out the filters (beneficiary,
 * situation, due-date range), a mark-all box, the command button and the columns, which include
 * hidden sort keys. CmdPesquisa_Click validates the dates, reads the rows of m_tabela into the
 * list and keeps a compact record beside each row: its code, its beneficiary and its stamp.
 * titulosMarcados joins the ticked rows to those records by code, producing what
 * limpeza::limparListados or limpeza::restaurarListados take. Each subclass's CmdLimpar_Click asks
 * for confirmation, runs its move, compacts the base after a successful run, reports the refused
 * titles and refreshes the other open lists before searching again.
 */
#include "titles/list/frmtitulos_limpeza.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/comando.h"
#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/atualizacao.h"
#include "shell/lista_filtros.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"
#include "titles/list/exclusao.h"
#include "titles/list/limpeza.h"
#include "titles/list/lista_dados.h"
#include "titles/list/listasabertas.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QPointer>
#include <QPushButton>

#include <algorithm>
#include <tuple>

namespace fx::titles::lista {

// The table name decides which rows CmdPesquisa_Click reads, since it is passed unchanged to
// consultas::lerTitulosLimpeza. Each subclass passes its own.
ListaLimpezaBase::ListaLimpezaBase(const QString &nome, const QString &tabela, QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
    , m_tabela(tabela)
{
    setObjectName(nome);

    // Sizes and positions here are in twips. Form_Resize converts with twips::dePixels and
    // twips::paraPixels, so any new value must use the same unit.
    GeometriaLista g;
    g.janela = QSize(11145, 7350);
    g.filtros = QRect(60, 0, 11055, 975);
    g.lista = QRect(45, 1020, 11040, 5610);
    g.contagem = QRect(75, 7050, 4830, 405);
    g.voltar = QRect(9750, 6855, 1170, 390);
    g.pesquisa = QRect(9060, 165, 360, 360);
    g.margemAltura = 2100;
    g.abaixoDaLista = 1100;
    definirGeometria(g);
    LblMsg->setVisible(false);

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 210, 1000, 255}}, {1155, 165, 5025, 315});
    CmbSituacao = filtros.situacao({"Label2", "Situação:", {6270, 210, 750, 255}}, {7035, 165, 1995, 315},
                                   {QStringLiteral("Digitado"), QStringLiteral("Gerado")});
    std::tie(MskDtVencIni, MskDtVencFim) = filtros.datas(
        {"Label3", "Vencimento:", {120, 585, 1000, 255}}, {"MskDtVencIni", {1155, 540, 1035, 315}},
        {"Label4", "a", {2265, 585, 150, 255}}, {"MskDtVencFim", {2475, 540, 1035, 315}});
    chkMarcar = new QCheckBox(TextoMarcarTodos, fraFiltros);
    chkMarcar->setObjectName(QStringLiteral("chkMarcar"));
    posicionar(chkMarcar, QRect(3750, 540, 1935, 330));

    // The command button is made bold, together with the inherited CmdCancel. Each subclass gives
    // it its caption.
    CmdLimpar = new QPushButton(this);
    CmdLimpar->setObjectName(QStringLiteral("CmdLimpar"));
    QFont negrito = CmdLimpar->font();
    negrito.setBold(true);
    CmdLimpar->setFont(negrito);
    CmdCancel->setFont(negrito);
    posicionar(CmdLimpar, QRect(8520, 6855, 1170, 390));

    // The order of these columns must match enum Coluna, because cells are later read and written
    // by those positions. The columns of width 0 carry the hidden sort keys and the title code.
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1740);
    lvwRelaciona->adicionarColuna(QStringLiteral("Data Remessa"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nº Remessa"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1500);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome do Pagador"), 1500);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1600);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 1500);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 2440);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data remessa"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data vencimento"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Ocorrência"), 3440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cod_titulo"), 0);
    // A click on the date or value header sorts by the hidden key filled in CmdPesquisa_Click
    // (yyyymmdd text or a zero-padded number), not by the shown text.
    redirecionarOrdenacao(DataRemessa, OrdenaDataRemessa);
    redirecionarOrdenacao(Vencimento, OrdenaVencimento);
    redirecionarOrdenacao(Valor, OrdenaValor);
    // The occurrence is shown right after the nosso número.
    lvwRelaciona->header()->moveSection(Ocorrencia, 1);

    connect(CmdLimpar, &QPushButton::clicked, this,
            [this] { tratarEvento(QStringLiteral("Erro ao executar o comando."), [this] { CmdLimpar_Click(); }); });
    connect(chkMarcar, &QCheckBox::clicked, this, [this] { chkMarcar_Click(); });

    // The load: the beneficiaries, the first one chosen, then "Gerado",
    // whose choice searches (once, with both filters set).
    {
        // The blocker and the later connection of aoClicarCombo keep the beneficiary's filling
        // from starting a search before a situation is chosen.
        const QSignalBlocker bloqueio(CmbCedente);
        for (const ItemCedente &c : listarCedentes(gCnnBanco))
            CmbCedente->addItem(c.texto);
        if (CmbCedente->count() > 0)
            CmbCedente->setCurrentIndex(0);
    }
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    aoClicarCombo(CmbSituacao, this, [this](int) { pesquisarDoEvento(); });
    CmbSituacao->setCurrentIndex(1);
}

// Works in two passes. The first takes each ticked row in list order and maps its code to its
// place in the result. The second walks m_listados and fills in the beneficiary and the stamp. A
// ticked row whose code has no record keeps both empty.
QList<exclusao::TituloListado> ListaLimpezaBase::titulosMarcados() const
{
    QList<exclusao::TituloListado> r;
    QHash<qint64, qsizetype> porCodigo;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i) {
        if (!lvwRelaciona->marcado(i))
            continue;
        // The row's text is the nosso número as stored, then a dash and its
        // check digits (formatos::nossoNumeroComDigitos); the move compares
        // the nosso número by its value.
        const QString texto = lvwRelaciona->texto(i);
        const qsizetype traco = texto.lastIndexOf(u'-');
        const qint64 cod = lvwRelaciona->subItem(i, CodTitulo).toLongLong();
        // The nosso número is the text before the last dash, so "123456-7" gives "123456". A text
        // with no dash is kept whole.
        r.append({{cod, QString(), traco < 0 ? texto : texto.left(traco), QString()}, texto});
        porCodigo.insert(cod, r.size() - 1);
    }
    for (const Listado &l : m_listados) {
        const auto it = porCodigo.constFind(l.codTitulo);
        if (it == porCodigo.cend())
            continue;
        TituloCarregado &t = r[*it].titulo;
        t.codCedente = m_cedentes.value(l.cedente);
        // A first char of zero means the stamp was not packed, because the array starts zeroed and
        // a packed stamp has no NUL. In that case the stamp comes from m_carimbosForaDoPadrao, and
        // value() gives an empty string for a code missing there.
        t.ultAtualizacao = l.carimbo[0] ? QString::fromLatin1(l.carimbo.data(), qsizetype(l.carimbo.size()))
                                        : m_carimbosForaDoPadrao.value(l.codTitulo);
    }
    return r;
}

// marcarTodos receives the current caption and returns the one to show next.
void ListaLimpezaBase::chkMarcar_Click() { chkMarcar->setText(marcarTodos(chkMarcar->text())); }

// The side records are cleared before the date checks, so an early return leaves none from the
// previous search for titulosMarcados to join.
void ListaLimpezaBase::CmdPesquisa_Click()
{
    iniciarPesquisa();
    m_listados.clear();
    m_cedentes.clear();
    m_carimbosForaDoPadrao.clear();
    const QString ini = MskDtVencIni->ClipText();
    const QString fim = MskDtVencFim->ClipText();
    // An empty date field sets no bound, and only a typed date is checked.
    if (!ini.isEmpty() && !Bancos::dataValida(ini)) {
        AvisoValidacao(MskDtVencIni, QStringLiteral("Data inicial inválida"));
        return;
    }
    if (!fim.isEmpty() && !Bancos::dataValida(fim)) {
        AvisoValidacao(MskDtVencFim, QStringLiteral("Data final inválida"));
        return;
    }
    // The dates are compared as yyyymmdd text, where string order is the same as date order.
    if (!ini.isEmpty() && !fim.isEmpty() && paraAaaaMmDd(MskDtVencIni->Text()) > paraAaaaMmDd(MskDtVencFim->Text())) {
        AvisoValidacao(MskDtVencFim, QStringLiteral("Data final não pode ser inferior à data inicial"));
        return;
    }

    consultas::FiltroLimpeza filtro;
    if (!CmbCedente->currentText().trimmed().isEmpty())
        filtro.cedente = codigoDoItemCedente(CmbCedente->currentText());
    // The situation is chosen by its first letter: D gives Digitados and G gives Gerados. Any
    // other text leaves filtro.situacao unset.
    const QString situacao = CmbSituacao->currentText().left(1).toUpper();
    if (situacao == QLatin1String("D"))
        filtro.situacao = consultas::SituacaoLimpeza::Digitados;
    else if (situacao == QLatin1String("G"))
        filtro.situacao = consultas::SituacaoLimpeza::Gerados;
    if (!ini.isEmpty())
        filtro.vencimentoInicio = paraAaaaMmDd(MskDtVencIni->Text());
    if (!fim.isEmpty())
        filtro.vencimentoFim = paraAaaaMmDd(MskDtVencFim->Text());

    // Columns of the rows, by position.
    using enum consultas::ColunaLimpeza;
    // The key joins the code and the motives with the 0x1f separator, so code "1" with motives
    // "23" does not collide with code "12" with motives "3". Rows sharing a pair call
    // BprDescricaoOcorrencia only once.
    QHash<QString, QString> ocorrencias; // one look-up per code and motives
    qint64 n = 0;
    {
        ListView::Carga carga(*lvwRelaciona);
        n = consultas::lerTitulosLimpeza(gCnnBanco, m_tabela, filtro, [&](const Linha &rs) {
            const QString tipo = rs.texto(LimTipo).toUpper();
            const QString vencimento = rs.texto(LimVencimento);
            const QString dataRemessa = rs.texto(LimDataRemessa);
            const qint64 numRemessa = rs.inteiro(LimNumRemessa);
            const bool comValor = !rs.nula(LimValor);
            // A null value counts as 0 cents; its cell shows a single space and its sort key holds
            // zero.
            const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(LimValor)).unidades() : 0;
            const QString codigo = rs.texto(LimOcorrencia);
            // Motives made only of spaces become empty, so they share a cache entry with empty
            // motives.
            const QString motivos = rs.texto(LimMotivos).trimmed().isEmpty() ? QString() : rs.texto(LimMotivos);
            const QString chave = codigo + u'\x1f' + motivos;
            auto it = ocorrencias.constFind(chave);
            if (it == ocorrencias.constEnd())
                it = ocorrencias.insert(chave, BprDescricaoOcorrencia(gCnnBanco, codigo, motivos));
            // The 25-digit key holds the amount to the nearest whole number.
            const qint64 inteiro = (centavos + (centavos < 0 ? -50 : 50)) / 100;
            const qint64 cod = rs.inteiro(LimCodigo);
            // Cells follow enum Coluna. Types 1 and 9 sort after every dated title through the
            // keys 99999998 and 99999999. For the value key, 12345 cents gives (12345+50)/100 =
            // 123, stored as 25 digits. −12350 gives (−12350−50)/100 = −124, stored as "-"
            // followed by 25 digits.
            lvwRelaciona->adicionarCelulas({
                formatos::nossoNumeroComDigitos(rs.texto(LimNosso), rs.texto(LimNc), u"-"),
                dataRemessa,
                numRemessa > 0 ? QString::number(numRemessa) : QString(),
                rs.texto(LimSeu),
                rs.texto(LimNome),
                tipo == QLatin1String("D")   ? vencimento
                : tipo == QLatin1String("1") ? QStringLiteral("À avista")
                : tipo == QLatin1String("9") ? QStringLiteral("Apresentação")
                                             : QString(),
                comValor ? formatos::valorLista(centavos) : QStringLiteral(" "),
                rs.texto(LimCarteira),
                dataRemessa.isEmpty() ? QString() : paraAaaaMmDd(dataRemessa),
                tipo == QLatin1String("D")   ? paraAaaaMmDd(vencimento)
                : tipo == QLatin1String("1") ? QStringLiteral("99999998")
                                             : QStringLiteral("99999999"),
                QString((inteiro < 0 ? QStringLiteral("-") : QString()) + QString::number(qAbs(inteiro)).rightJustified(25, u'0')),
                *it,
                QString::number(cod),
            });
            // Each distinct beneficiary is stored once, and a row stores only its index. indexOf
            // is a linear search over the distinct beneficiaries.
            const QString cedente = rs.texto(LimCedente);
            qsizetype indiceCedente = m_cedentes.indexOf(cedente);
            if (indiceCedente < 0) {
                indiceCedente = m_cedentes.size();
                m_cedentes.append(cedente);
            }
            // The stamp array starts zeroed, and titulosMarcados reads that zero as "not packed".
            Listado listado{cod, qint32(indiceCedente), {}};
            const QString carimbo = rs.texto(LimUltAtualizacao);
            // A stamp is packed only when it has exactly 19 characters, each with a code from 1 to
            // 127. The unsigned subtraction wraps 0 to a huge value, so NUL fails and a packed
            // stamp always starts non-zero.
            const bool padrao = carimbo.size() == qsizetype(listado.carimbo.size())
                                && std::all_of(carimbo.cbegin(), carimbo.cend(), [](QChar c) { return c.unicode() - 1u < 127u; });
            if (padrao)
                std::transform(carimbo.cbegin(), carimbo.cend(), listado.carimbo.begin(),
                               [](QChar c) { return char(c.unicode()); });
            else
                m_carimbosForaDoPadrao.insert(cod, carimbo);
            m_listados.push_back(listado);
        });
    }
    // Frees the spare capacity left by the push_back growth, since the vector lives until the next
    // search.
    m_listados.shrink_to_fit();
    LblRegs->setText(n == 0   ? QStringLiteral("Nenhum Título foi encontrado")
                     : n == 1 ? QStringLiteral("Foi encontrado 1 Título para limpeza")
                              : QStringLiteral("Foram encontrados ") + QString::number(n) + QStringLiteral(" Títulos"));
    // The mark-all box goes back to its first caption and to unchecked for the new rows.
    chkMarcar->setText(TextoMarcarTodos);
    chkMarcar->setChecked(false);
}

// Keeps the command button m_limparDaDireita twips from the right edge, for example 11145 − 2700 =
// 8445, and abaixoDaLista below the list's bottom. Nothing moves during a list refresh, or when
// the window is narrower than the offset.
void ListaLimpezaBase::Form_Resize()
{
    ListaPadrao::Form_Resize();
    if (gbAtualizandoListas)
        return;
    const int largura = int(twips::dePixels(width()));
    const int alturaLista = int(twips::dePixels(lvwRelaciona->height()));
    if (const int x = largura - m_limparDaDireita; x >= 0)
        CmdLimpar->move(twips::paraPixels(x), twips::paraPixels(alturaLista + geometria().abaixoDaLista));
}

// The ticked texts are captured now, in the same order titulosMarcados uses. The returned callable
// then never reads the list during the run. An index outside the captured range, or no panel
// service, does nothing.
limpeza::AvisoGrupo ListaLimpezaBase::avisoNoStatus(const QString &texto) const
{
    // The ticked rows in the order of titulosMarcados().
    QStringList nossos;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->marcado(i))
            nossos << lvwRelaciona->texto(i);
    return [painel = servicos().definirPainel1, texto, nossos](qsizetype primeiro) {
        if (painel && primeiro >= 0 && primeiro < nossos.size())
            painel(texto + nossos.at(primeiro));
    };
}

// When the registry holds this very window under its name, the refresh has already searched it, so
// no second search runs.
void ListaLimpezaBase::pesquisarSeNaoAtualizada()
{
    RegistroTelas *registro = RegistroTelas::atual();
    if (!registro || registro->tela(objectName()) != this)
        CmdPesquisa_Click();
}

// --- the clean-up ----------------------------------------------------------------------------

FrmTitulos_Limpeza::FrmTitulos_Limpeza(QWidget *pai, ServicosLista servicos)
    : ListaLimpezaBase(Nome, QStringLiteral("TBTITULO"), pai, std::move(servicos))
{
    // Works on TBTITULO, the live titles.
    setWindowTitle(QStringLiteral("Limpeza de Títulos"));
    CmdLimpar->setText(QStringLiteral("Limpar"));
    // The hidden combo gets "<TODAS>" only when at least one occurrence exists. Each other item
    // carries its code as item data.
    cmbOcorrencia = new QComboBox(fraFiltros);
    cmbOcorrencia->setObjectName(QStringLiteral("cmbOcorrencia"));
    cmbOcorrencia->setVisible(false);
    const QList<ItemOcorrencia> ocorrencias = listarOcorrencias(gCnnBanco);
    if (!ocorrencias.isEmpty())
        cmbOcorrencia->addItem(QStringLiteral("<TODAS>"));
    for (const ItemOcorrencia &o : ocorrencias)
        cmbOcorrencia->addItem(o.descricao, o.codigo);
    definirPopup(QStringLiteral("mnuPopup_limpeza"), {{QStringLiteral("MnuLimparTitulos"), regraPopup::sempre}}, true);
}

// Runs in this order: collect the ticked titles, confirm, clean under the wait cursor, compact,
// report, then refresh. Compaction runs only when nothing was thrown and at least one title moved.
void FrmTitulos_Limpeza::CmdLimpar_Click()
{
    const QList<exclusao::TituloListado> titulos = titulosMarcados();
    if (titulos.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque ao menos um Título para efetuar a limpeza."));
        return;
    }
    if (plataforma::mensagem(QStringLiteral("Confirma limpeza dos Títulos selecionados ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;
    QString falha;
    limpeza::ResultadoLimpeza r;
    TextoDoMotor motor;
    {
        plataforma::CursorEspera ampulheta;
        try {
            r = limpeza::limparListados(gCnnBanco, titulos, gsUsuario,
                                        avisoNoStatus(QStringLiteral("Limpando Título de Nosso Número ")));
        } catch (const std::exception &e) {
            // Rolled back by now; the pointer comes back before the box.
            falha = causaDaFalha(e);
            motor = textoDoMotorDa(e);
        }
        // Errors from compaction are shown through protegido and do not touch the clean-up, which
        // is already committed.
        if (falha.isEmpty() && r.titulos > 0)
            protegido(QStringLiteral("Erro ao compactar a base de dados."), [] {
                limpeza::compactarBase(gCnnBanco, [](const QString &m, const QString &t) { plataforma::erro(m, t); });
            });
    }
    if (!falha.isEmpty()) {
        mostrarFalha(falha, QString(), motor);
        return;
    }
    // After the commit: the titles left where they were, all in one message.
    const bool um = r.titulos == 1;
    // The refused titles are listed one per line after exclusao::MensagemRecusa. Without refusals,
    // the message is singular or plural according to r.titulos.
    if (!r.recusados.isEmpty())
        plataforma::aviso(exclusao::MensagemRecusa + QStringLiteral("\n\n") + r.recusados.join(u'\n'));
    else
        plataforma::aviso(um ? QStringLiteral("Título excluído com sucesso") : QStringLiteral("Títulos excluídos com sucesso"));
    if (servicos().definirPainel1 && r.titulos > 0)
        servicos().definirPainel1(um ? QStringLiteral("Título excluído com sucesso")
                                     : QStringLiteral("Título excluídos com sucesso"));
    // The guarded pointer lets the refresh detect this window being destroyed while events are
    // processed.
    QPointer<FrmTitulos_Limpeza> eu(this);
    // Here r is the registry, which shadows the result r within this if.
    if (RegistroTelas *r = RegistroTelas::atual())
        r->trazerParaFrente(objectName());
    // Pending events run before the refresh, after the window is brought to the front.
    plataforma::processarEventos();
    protegido(QStringLiteral("Erro ao atualizar as listas de Títulos."), [&] {
        AtualizandoListas guarda;
        BprAtualizaListasDeTitulos();
        // The window searches again only if it still exists and the refresh did not reach it.
        if (eu)
            eu->pesquisarSeNaoAtualizada();
    });
}

// --- the undo -------------------------------------------------------------------------------

FrmTitulos_Limpeza_desfazer::FrmTitulos_Limpeza_desfazer(QWidget *pai, ServicosLista servicos)
    : ListaLimpezaBase(Nome, QStringLiteral("TBTITULO_EXCLUIDO"), pai, std::move(servicos))
{
    // Works on TBTITULO_EXCLUIDO, the cleaned-up titles. The wider button starts 7850 twips in,
    // and the offset of 3300 keeps it there on an 11145-twip window (11145 − 3300 = 7845).
    setWindowTitle(QStringLiteral("Desfazer Limpeza de Títulos"));
    CmdLimpar->setText(QStringLiteral("Desfazer Limpeza"));
    posicionar(CmdLimpar, QRect(7850, 6855, 1800, 390));
    m_limparDaDireita = 3300;
    definirPopup(QStringLiteral("MnuPopup_Desfaz_limpeza"),
                 {{QStringLiteral("MnuPopup_Desfaz_limpeza_action"), regraPopup::sempre}}, true);
}

// Follows the same steps as the clean-up. The restore takes no user, and success or the refusals
// appear in one message built from MensagemAlteracaoNaoPermitida.
void FrmTitulos_Limpeza_desfazer::CmdLimpar_Click()
{
    const QList<exclusao::TituloListado> titulos = titulosMarcados();
    if (titulos.isEmpty()) {
        plataforma::aviso(QStringLiteral("Marque ao menos um Título para ser restaurado."));
        return;
    }
    if (plataforma::mensagem(QStringLiteral("Deseja restaurar os Títulos selecionados ?"), plataforma::Botoes::SimNao,
                             plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;
    QString falha;
    limpeza::ResultadoLimpeza r;
    TextoDoMotor motor;
    {
        plataforma::CursorEspera ampulheta;
        try {
            r = limpeza::restaurarListados(gCnnBanco, titulos,
                                           avisoNoStatus(QStringLiteral("Restaurando Título de Nosso Número ")));
        } catch (const std::exception &e) {
            // Rolled back by now; the pointer comes back before the box.
            falha = causaDaFalha(e);
            motor = textoDoMotorDa(e);
        }
        if (falha.isEmpty() && r.titulos > 0)
            protegido(QStringLiteral("Erro ao compactar a base de dados."), [] {
                limpeza::compactarBase(gCnnBanco, [](const QString &m, const QString &t) { plataforma::erro(m, t); });
            });
    }
    if (!falha.isEmpty()) {
        mostrarFalha(falha, QString(), motor);
        return;
    }
    const QString texto = r.titulos == 1 ? QStringLiteral("Título restaurado com sucesso")
                                         : QStringLiteral("Títulos restaurados com sucesso");
    // After the commit: the titles left where they were, all in one message.
    plataforma::aviso(r.recusados.isEmpty() ? texto
                                            : MensagemAlteracaoNaoPermitida + QStringLiteral("\n\n") + r.recusados.join(u'\n'));
    if (servicos().definirPainel1 && r.titulos > 0)
        servicos().definirPainel1(texto);
    QPointer<FrmTitulos_Limpeza_desfazer> eu(this);
    if (RegistroTelas *r = RegistroTelas::atual())
        r->trazerParaFrente(objectName());
    plataforma::processarEventos();
    protegido(QStringLiteral("Erro ao atualizar as listas de Títulos."), [&] {
        AtualizandoListas guarda;
        // The lists affected by a restore are refreshed by window name, each only when it is open.
        for (const QString &nome : {QStringLiteral("FrmTitulos_Limpeza"), QStringLiteral("FrmTitulos_relaciona"),
                                    QStringLiteral("FrmAlteracaoTitulos_relaciona"), QStringLiteral("FrmImpressao_rel"),
                                    QStringLiteral("FrmRemessa_REL"), QStringLiteral("FrmRemessa_DESFAZER")})
            AtualizaSeAberta(nome);
        // This window always searches again here, whatever the refresh did.
        if (eu)
            eu->CmdPesquisa_Click();
    });
}

} // namespace fx::titles::lista
