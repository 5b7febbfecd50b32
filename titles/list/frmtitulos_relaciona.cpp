/*
 * Lists the titles read by consultas::lerDigitados, filtered by beneficiary and due-date range.
 * CmdPesquisa_Click fills the rows and keeps a compact record per row: its code, its due date as a
 * day number and its beneficiary. It also adds up the total and finds the earliest dated due date.
 * When that date is 60 days or more in the past, oferecerLimpeza proposes to clean the overdue
 * titles, picked by those records, and then searches again. The popup items follow the tick count
 * and the "Situação" cell of the ticked rows. The date fields validate, move the focus and search
 * as they are typed. The first activation may open the title-entry window.
 */
#include "titles/list/frmtitulos_relaciona.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/cliquecombo.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "shell/lista_filtros.h"
#include "shell/registrotelas.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"
#include "titles/list/exclusao.h"
#include "titles/list/limpeza.h"
#include "titles/list/lista_dados.h"
#include "titles/list/listasabertas.h"
#include "titles/list/relatorio.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QSet>

#include <optional>
#include <tuple>

namespace fx::titles::lista {

// These items are enabled only when the last search found at least one title.
const QStringList FrmTitulos_relaciona::ItensComTitulo{QStringLiteral("MnuAltTit"),       QStringLiteral("MnuExcTit"),
                                                       QStringLiteral("MnuConsTit"),      QStringLiteral("MnuUsarComoModelo"),
                                                       QStringLiteral("MnuImpressaoTit"), QStringLiteral("MnuLimpezaTit")};

FrmTitulos_relaciona::FrmTitulos_relaciona(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Relaciona Títulos"));

    // Sizes and positions here are in twips, as in the rest of the list screens.
    GeometriaLista g;
    g.janela = QSize(13710, 7590);
    g.filtros = QRect(45, 30, 13305, 660);
    g.mensagem = QPoint(105, 720);
    g.lista = QRect(60, 960, 13530, 5670);
    g.contagem = QRect(195, 6915, 6000, 405);
    g.voltar = QRect(12330, 7080, 1170, 390);
    g.pesquisa = QRect(9060, 210, 360, 360);
    g.abaixoDaLista = 1020;
    g.voltarDaDireita = 1380;
    definirGeometria(g);

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {120, 270, 1000, 255}}, {1155, 225, 4500, 315});
    std::tie(mskdata1, mskdata2) = filtros.datas({"Label2", "Vencimento:", {5820, 270, 900, 255}},
                                                 {"mskdata1", {6750, 225, 1035, 315}}, {"Label3", "à", {7860, 270, 150, 255}},
                                                 {"mskdata2", {8010, 225, 1035, 315}});
    // Designed, never shown, never part of the filter.
    for (const auto &[nome, legenda] : {std::pair{"chkAvista", "À Vista"}, std::pair{"chkApresentacao", "Apresentação"}}) {
        // The boxes are children of fraFiltros, which owns them, and they are hidden from the
        // start.
        auto *c = new QCheckBox(QString::fromUtf8(legenda), fraFiltros);
        c->setObjectName(QString::fromLatin1(nome));
        c->setVisible(false);
    }

    // The order of these columns must match enum Coluna. "Cod_titulo" becomes the key column, and
    // "UA" carries each row's stamp as read.
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1940);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1840);
    lvwRelaciona->adicionarColuna(QStringLiteral("Pagador"), 3440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1100);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 1840);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 3540);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Cod_titulo"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("UA"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Situação"), 7000);
    redirecionarOrdenacao(Vencimento, OrdenaData);
    redirecionarOrdenacao(Valor, OrdenaValor);
    definirColunaChave(CodTitulo);

    // Changing a title needs exactly one ticked row, and that row must not be a paid title without
    // registration.
    definirPopup(QStringLiteral("Mnupopup_Titulos"),
                 {{QStringLiteral("MnuIncTit"), regraPopup::sempre},
                  {QStringLiteral("MnuImpressaoTit"), regraPopup::sempre},
                  {QStringLiteral("MnuConsTit"), regraPopup::exatamenteUma},
                  {QStringLiteral("MnuAltTit"), [this](int marcadas) { return marcadas == 1 && !marcadoCobradoSemRegistro(); }},
                  {QStringLiteral("MnuExcTit"), regraPopup::umaOuMais}});
    definirComandoConsulta(QStringLiteral("MnuConsTit"));

    // Eight digits fill a date, so the focus moves on by itself: from the first date to the
    // second, then to the search button.
    connect(mskdata1, &MaskField::Change, this, [this] { mskdata1_Change(); });
    connect(mskdata2, &MaskField::Change, this, [this] { mskdata2_Change(); });
    for (MaskField *campo : {mskdata1, mskdata2}) {
        connect(eventos(campo), &EventosCampo::Validate, this, [this, campo](bool &Cancel) { mskdata_Validate(campo, Cancel); });
        connect(eventos(campo), &EventosCampo::LostFocus, this, [this, campo] { mskdata_LostFocus(campo); });
    }

    // The load: the beneficiaries; choosing the first one searches.
    aoClicarCombo(CmbCedente, this, [this](int) { pesquisarDoEvento(); });
    // The combo handler is connected before the filling, so choosing the first beneficiary starts
    // the search. The index is set only when it is not already 0.
    const QList<ItemCedente> cedentes = listarCedentes(gCnnBanco);
    for (const ItemCedente &c : cedentes)
        CmbCedente->addItem(c.texto);
    if (!cedentes.isEmpty() && CmbCedente->currentIndex() != 0)
        CmbCedente->setCurrentIndex(0);
    // These items stay disabled until a search enables them.
    habilitarItens({QStringLiteral("MnuAltTit"), QStringLiteral("MnuExcTit"), QStringLiteral("MnuConsTit"),
                    QStringLiteral("MnuImpressaoTit")},
                   false);
    // Form_Activate acts only while this flag is set. It is cleared only when the entry window is
    // opened, so the check repeats on each activation until that happens.
    mbolPrimeiroActivate = true;
}

bool FrmTitulos_relaciona::filtroEmBranco() const { return CmbCedente->currentText().trimmed().isEmpty(); }

qint64 FrmTitulos_relaciona::codTituloDaLinha(int linha) const { return lvwRelaciona->subItem(linha, CodTitulo).toLongLong(); }

// The stamp is taken from the hidden UA cell, as the search wrote it.
QString FrmTitulos_relaciona::ultAtualizacaoDaLinha(int linha) const { return lvwRelaciona->subItem(linha, UA); }

// Only rows of paid titles without registration receive a "Situação" cell, so a non-empty cell
// identifies them.
bool FrmTitulos_relaciona::cobradoSemRegistroNaLinha(int linha) const
{
    return !lvwRelaciona->subItem(linha, Situacao).isEmpty();
}

bool FrmTitulos_relaciona::marcadoCobradoSemRegistro() const
{
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->marcado(i) && cobradoSemRegistroNaLinha(i))
            return true;
    return false;
}

// The result follows the order of linhas. The nosso número and the stamp come from the row, and
// the beneficiary from m_listados. A row whose code has no record keeps codCedente empty.
QList<TituloCarregado> FrmTitulos_relaciona::titulosDasLinhas(const QList<int> &linhas) const
{
    QList<TituloCarregado> r;
    r.reserve(linhas.size());
    QHash<qint64, qsizetype> porCodigo;
    for (int linha : linhas) {
        // The row's text is the nosso número as stored, then a dash and its
        // check digits (formatos::nossoNumeroComDigitos); the write compares
        // the nosso número by its value.
        const QString texto = lvwRelaciona->texto(linha);
        const qsizetype traco = texto.lastIndexOf(u'-');
        r.append({codTituloDaLinha(linha), QString(), traco < 0 ? texto : texto.left(traco), ultAtualizacaoDaLinha(linha)});
        porCodigo.insert(r.last().codTitulo, r.size() - 1);
    }
    // The beneficiaries are kept beside the rows (a place in m_cedentes
    // each), not in the rows' text.
    for (const Listado &l : m_listados)
        if (const auto it = porCodigo.constFind(l.codTitulo); it != porCodigo.cend())
            r[*it].codCedente = m_cedentes.value(l.cedente);
    return r;
}

void FrmTitulos_relaciona::Form_Activate()
{
    if (!mbolPrimeiroActivate)
        return;
    const auto abrirEntrada = [this] {
        mbolPrimeiroActivate = false;
        if (RegistroTelas *r = RegistroTelas::atual())
            r->mostrar(QStringLiteral("FrmTitulos_inclusao"));
    };
    // With a blank or single beneficiary, the entry window opens only on an empty list. Otherwise,
    // it opens when no unsent title exists at all.
    if (CmbCedente->currentText().trimmed().isEmpty() || CmbCedente->count() == 1) {
        if (lvwRelaciona->quantidade() == 0)
            abrirEntrada();
    } else if (!consultas::existeTituloNaoEnviado(gCnnBanco)) {
        // A beneficiary without titles while others have some opens nothing.
        abrirEntrada();
    }
    // With no beneficiary, the combo never fired a search, so one is started here.
    if (CmbCedente->count() == 0)
        CmdPesquisa_Click();
}

// The list is never narrower than 13530 twips; a smaller window scrolls instead.
void FrmTitulos_relaciona::Form_Resize()
{
    ListaPadrao::Form_Resize();
    if (gbAtualizandoListas)
        return;
    const int minima = twips::paraPixels(13530);
    if (lvwRelaciona->width() < minima)
        lvwRelaciona->resize(minima, lvwRelaciona->height());
}

// The dates are not checked here: mskdata_Validate refuses bad ones before it searches.
void FrmTitulos_relaciona::CmdPesquisa_Click()
{
    iniciarPesquisa();
    m_listados.clear();
    m_cedentes.clear();
    m_maisAntigo.clear();

    consultas::FiltroDigitados filtro;
    if (!CmbCedente->currentText().trimmed().isEmpty())
        filtro.cedente = codigoDoItemCedente(CmbCedente->currentText());
    if (!mskdata1->ClipText().isEmpty())
        filtro.vencimentoInicio = paraAaaaMmDd(mskdata1->Text());
    if (!mskdata2->ClipText().isEmpty())
        filtro.vencimentoFim = paraAaaaMmDd(mskdata2->Text());

    using enum consultas::ColunaDigitados;
    // The occurrences' descriptions name a paid title's answer; read once a
    // search meets one.
    std::optional<QList<ItemOcorrencia>> descricoes;
    // The total adds every row's cents, with a null value counted as 0.
    Dinheiro total;
    QString maisAntiga; // yyyymmdd of the earliest dated due date
    qint64 n = 0;
    {
        ListView::Carga carga(*lvwRelaciona);
        n = consultas::lerDigitados(gCnnBanco, filtro, [&](const Linha &rs) {
            const bool comValor = !rs.nula(DigValor);
            const qint64 centavos = comValor ? Dinheiro::deReal(rs.real(DigValor)).unidades() : 0;
            total += Dinheiro::deUnidades(centavos);
            const QString tipo = rs.texto(DigTipo);
            const QString vencimento = rs.texto(DigVencimento);
            // 111 and 999 get a 10-character key, so they sort before any real date. The size
            // check of 8 keeps them out of the earliest date, as it does types 1 and 9.
            const QString chaveData = (vencimento == QLatin1String("111") || vencimento == QLatin1String("999"))
                                          ? QStringLiteral("0000000000")
                                          : paraAaaaMmDd(vencimento);
            // A stored date always reads as one; anything else is left out.
            if (tipo != QLatin1String("1") && tipo != QLatin1String("9") && chaveData.size() == 8 && chaveData != vencimento
                && (maisAntiga.isEmpty() || chaveData < maisAntiga))
                maisAntiga = chaveData;
            const QString cod = rs.texto(DigCodigo);
            // An unreadable due date gives SemData, which oferecerLimpeza never selects.
            const std::optional<Data> dataVencimento = Data::lerDdMmAaaa(vencimento);
            const QString cedente = rs.texto(DigCedente);
            qsizetype indiceCedente = m_cedentes.indexOf(cedente);
            if (indiceCedente < 0) {
                indiceCedente = m_cedentes.size();
                m_cedentes.append(cedente);
            }
            // The order of fields here is code, due day number, beneficiary index. The Listado of
            // this screen is its own struct, separate from the clean-up one.
            m_listados.push_back(
                {rs.inteiro(DigCodigo), dataVencimento ? qint32(dataVencimento->numeroDoDia()) : SemData, qint32(indiceCedente)});
            // Cells follow enum Coluna. Types 1 and 9 show AVISTA and APREST. The value key comes
            // from formatos::chaveValor with a width of 20, and the date key is chaveData.
            const int linha = lvwRelaciona->adicionarCelulas({
                formatos::nossoNumeroComDigitos(rs.texto(DigNosso), rs.texto(DigNc), u"-"),
                rs.texto(DigSeu),
                rs.texto(DigNome),
                tipo == QLatin1String("1")   ? QStringView(u"AVISTA")
                : tipo == QLatin1String("9") ? QStringView(u"APREST")
                                             : QStringView(vencimento),
                comValor ? formatos::valorLista(centavos) : QString(),
                rs.texto(DigCarteira),
                formatos::chaveValor(centavos, 20),
                chaveData,
                cod,
                rs.texto(DigUltAtualizacao),
            });
            // The few paid titles get their "Situação"; the other rows keep
            // no cell for it.
            if (!rs.nula(DigCobradoSemRegistro)) {
                // The occurrence list is read at most once per search, and only when a paid title
                // appears.
                if (!descricoes)
                    descricoes = listarOcorrencias(gCnnBanco);
                lvwRelaciona->definirCelula(
                    linha, Situacao,
                    textoCobradoSemRegistro(respostas::textoResposta(rs.texto(DigCobradoSemRegistro), *descricoes)));
            }
        });
    }
    m_listados.shrink_to_fit();
    // Inclusion stays available even when the search finds nothing.
    habilitarItens({QStringLiteral("MnuIncTit")}, true);
    habilitarItens(ItensComTitulo, n > 0);
    if (n == 0) {
        LblRegs->setText(QStringLiteral("Nenhum Título foi encontrado"));
        return;
    }
    LblRegs->setText(n == 1 ? QStringLiteral("Foi encontrado 1 Título no valor de ") + total.formatar(u"#,##0.00")
                            : QStringLiteral("Foram encontrados ") + QString::number(n)
                                  + QStringLiteral(" Títulos no valor total de ") + total.formatar(u"#,##0.00"));
    // m_maisAntigo stays empty when no dated title was found, and oferecerLimpeza then returns at
    // once.
    if (const auto d = Data::lerAaaaMmDd(maisAntiga))
        m_maisAntigo = d->ddMmAaaa();
    oferecerLimpeza();
}

// Picks the largest bucket reached: 200 days gives 180, 150 gives 120, 75 gives 60, and 59 gives
// 0, which means no offer.
int FrmTitulos_relaciona::faixaVencidos(qint64 dias)
{
    if (dias >= 180)
        return 180;
    if (dias >= 120)
        return 120;
    if (dias >= 60)
        return 60;
    return 0;
}

// Cleans only after the user answers Yes. A failure is shown with its cause and nothing else runs.
// On success, the base is compacted, the count and the refusals are reported, and the lists are
// refreshed.
void FrmTitulos_relaciona::oferecerLimpeza()
{
    const auto maisAntiga = Data::lerDdMmAaaa(m_maisAntigo);
    if (!maisAntiga)
        return;
    const Data hoje = Data::hoje();
    // For example, an earliest due date 75 days before today gives bucket 60, so titles due up to
    // today minus 60 days are selected.
    const int faixa = faixaVencidos(maisAntiga->diasAte(hoje));
    if (faixa == 0)
        return;
    if (plataforma::mensagem(QStringLiteral("Existem títulos vencidos há pelo menos %1 dias em relação a data de hoje"
                                            " (%2). Deseja excluir estes títulos?")
                                 .arg(faixa)
                                 .arg(hoje.ddMmAaaa()),
                             plataforma::Botoes::SimNao, plataforma::Icone::Pergunta)
        != plataforma::Resposta::Sim)
        return;

    // Every listed title due on or before today minus the bucket, those due
    // on sight or on presentation too (by the date they hold), each as
    // listed: a title changed or deleted since, or another one made since
    // under a freed code, stays and is named.
    const Data limite = hoje.somarDias(-faixa);
    // Day numbers are compared, so the cut-off includes the day exactly `faixa` days ago.
    QSet<qint64> vencidos;
    for (const Listado &l : m_listados)
        if (l.vencimento != SemData && l.vencimento <= limite.numeroDoDia())
            vencidos.insert(l.codTitulo);
    // The selected titles are found again as rows by their code, so any sort the user applied to
    // the list does not matter.
    QList<int> linhas;
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (vencidos.contains(codTituloDaLinha(i)))
            linhas << i;
    // titulosDasLinhas keeps the order of linhas, so the record at index i belongs to row
    // linhas[i].
    QList<exclusao::TituloListado> titulos;
    const QList<TituloCarregado> listados = titulosDasLinhas(linhas);
    for (qsizetype i = 0; i < linhas.size(); ++i)
        titulos.append({listados.at(i), lvwRelaciona->texto(linhas.at(i))});

    limpeza::ResultadoLimpeza r;
    try {
        // Unlike the clean-up screen, no status callback is passed here.
        r = limpeza::limparListados(gCnnBanco, titulos, gsUsuario);
    } catch (const std::exception &e) {
        // Rolled back by then: every title is where it was.
        mostrarCaixaDaFalha(causaDaFalha(e), plataforma::Icone::Critico, e);
        return;
    }
    // The guarded pointer is taken before the message boxes and the refresh, either of which may
    // destroy this window.
    QPointer<FrmTitulos_relaciona> eu(this);
    if (r.titulos > 0)
        protegido(QStringLiteral("Erro ao compactar a base de dados."),
                  [] { limpeza::compactarBase(gCnnBanco, [](const QString &m, const QString &t) { plataforma::erro(m, t); }); });
    QString texto = QStringLiteral("Foram limpos %1 títulos vencidos há pelo menos %2 dias.").arg(r.titulos).arg(faixa);
    if (!r.recusados.isEmpty())
        texto += QStringLiteral("\n\n") + exclusao::MensagemRecusa + QStringLiteral("\n\n") + r.recusados.join(u'\n');
    plataforma::mensagem(texto, plataforma::Botoes::Ok, plataforma::Icone::Exclamacao);
    // The refresh of every open list searches this one again too, which may
    // make a smaller offer for what is left. The clean-up is committed by
    // now: a failing refresh is told apart.
    protegido(QStringLiteral("Erro ao atualizar as listas de Títulos."), [&eu] {
        BprAtualizaListasDeTitulos();
        RegistroTelas *registro = RegistroTelas::atual();
        // This window searches itself only when the registry is missing or did not reach it
        // through the refresh.
        if (eu && (!registro || registro->tela(Nome) != eu))
            eu->CmdPesquisa_Click();
    });
}

// Selects the first row whose key cell equals the code, compared as text. When no row matches, the
// selection stays as it was.
void FrmTitulos_relaciona::BprPosicionaLista(const QString &codTitulo)
{
    for (int i = 0, n = lvwRelaciona->quantidade(); i < n; ++i)
        if (lvwRelaciona->subItem(i, CodTitulo) == codTitulo) {
            lvwRelaciona->selecionar(i);
            return;
        }
}

void FrmTitulos_relaciona::mskdata1_Change()
{
    if (mskdata1->ClipText().size() == 8)
        TentaFoco(mskdata2);
}

void FrmTitulos_relaciona::mskdata2_Change()
{
    if (mskdata2->ClipText().size() == 8)
        TentaFoco(CmdPesquisa);
}

// An empty field passes without a search. If the date library fails, the field is refused and
// keeps the focus. A bad date, or an end before the start, is warned about and selected. A valid
// date starts a search.
void FrmTitulos_relaciona::mskdata_Validate(MaskField *campo, bool &Cancel)
{
    const QString digitos = campo->ClipText().trimmed();
    if (digitos.isEmpty())
        return;
    // The date library failing to answer refuses the date too.
    bool valida = false;
    if (!protegido(QStringLiteral("Erro ao verificar a data."), [&] { valida = Bancos::dataValida(digitos); })) {
        Cancel = true;
        TentaFoco(campo);
        return;
    }
    if (!valida) {
        AvisoValidacao(campo, QStringLiteral("Data inválida"), Cancel);
        campo->selectAll();
        return;
    }
    if (campo == mskdata2 && !mskdata1->ClipText().trimmed().isEmpty()
        && paraAaaaMmDd(mskdata1->Text()) > paraAaaaMmDd(mskdata2->Text())) {
        AvisoValidacao(campo, QStringLiteral("Data final deve ser maior do que a data inicial."), Cancel);
        campo->selectAll();
        return;
    }
    pesquisarDoEvento();
}

// Leaving a non-empty date field also starts a search.
void FrmTitulos_relaciona::mskdata_LostFocus(MaskField *campo)
{
    if (!campo->ClipText().trimmed().isEmpty())
        pesquisarDoEvento();
}

// --- the report -------------------------------------------------------------------------

bool FrmTitulos_relaciona::BprImprimeRelatorio()
{
    // The rows to print come from linhasParaImprimir, which takes gbImprimeTodosTitulos. Each
    // row's title is then read again from the base by its code.
    return imprimirRelatorioTitulos(
        {QStringLiteral("Relaciona Títulos Digitados"), Titulo, FimPagina}, linhasParaImprimir(gbImprimeTodosTitulos),
        [this](int linha) { return consultas::tituloDoRelatorio(gCnnBanco, codTituloDaLinha(linha)); });
}

} // namespace fx::titles::lista
