/*
 * A window that undoes one remittance. The user picks the beneficiary, the date and the number;
 * the list then shows each title and request sent under them, with its occurrence and whether the
 * undo takes it back, and "Desfazer" runs the undo and reports what it did. filtrosPreenchidos
 * turns the three filters into a ChaveRemessa, and preencher loads listaDaRemessa's items into
 * m_itens and keeps the key in m_listada. CmdDesfazer_Click undoes exactly those stored items for
 * that stored key, not the filters as they stand. "Desfazer" is turned on only from
 * algoParaDesfazer after a search, and m_chvPula holds back searches and date checks while the
 * constructor fills the controls.
 */
#include "remittance/frmremessa_desfazer.h"

#include "core/bibliotecas/bancarias.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"
#include "core/widgets/campos.h"
#include "core/widgets/falhas.h"
#include "maskfield/maskfield.h"
#include "platform/plataforma.h"
#include "remittance/telas_atualizacao.h"
#include "remittance/telas_filtros.h"
#include "shell/lista_filtros.h"
#include "shell/twips.h"
#include "titles/base/formatos.h"
#include "titles/base/tabelastitulo.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHash>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <algorithm>

namespace fx::remittance {

namespace {

// The remittance number as the field may hold it: one or two digits.
std::optional<qint64> numeroRemessa(const QString &texto)
{
    // Compiled once. After trimming, one or two digits are accepted, so " 07 " gives 7, while
    // "123", "7a" and "" give nullopt.
    static const QRegularExpression digitos(QStringLiteral("^[0-9]{1,2}$"));
    const QString t = texto.trimmed();
    if (!digitos.match(t).hasMatch())
        return std::nullopt;
    return t.toLongLong();
}

// A title sent, as against a request (A, B).
bool ehTitulo(const ItemRemessa &i) { return i.tipo == respostas::TipoItem::Entrada; }

// The suffix that follows the occurrence text of every item the undo leaves.
const QString NaoSeraDesfeito = QStringLiteral(" - Não será desfeito: ");

// The texts of the occurrences (with their motives) the list shows, each
// read once.
class Descricoes {
public:
    // Results are cached by code and motives joined with '|', so the same code with other motives
    // is read again. A text read with a failure is cached too, so that code is not retried during
    // this fill.
    QString de(qint64 codigo, const QString &motivos = QString())
    {
        const QString chave = QString::number(codigo) + u'|' + motivos;
        const auto it = m_textos.constFind(chave);
        if (it != m_textos.cend())
            return *it;
        QString falha;
        const QString texto = BprDescricaoOcorrencia(gCnnBanco, QString::number(codigo), motivos, &falha);
        // Only the first failure is kept, so one message box is shown however many reads fail.
        if (!falha.isEmpty() && m_falha.isEmpty())
            m_falha = falha;
        m_textos.insert(chave, texto);
        return texto;
    }
    // The first failure to read one, for a box once the list is filled.
    const QString &falha() const { return m_falha; }

private:
    // Keyed by "code|motives".
    QHash<QString, QString> m_textos;
    QString m_falha;
};

// "ENTRADA CONFIRMADA", "OCORRÊNCIA 99" for a code without a description.
QString ocorrenciaOuCodigo(const QString &descricao, qint64 codigo)
{
    // An empty description falls back to the code, as "OCORRÊNCIA 99".
    return descricao.isEmpty() ? QStringLiteral("OCORRÊNCIA %1").arg(codigo) : descricao;
}

// What the user is told to do with a request the bank may have answered.
const QString SeNaoChegou = QStringLiteral("se o arquivo desta remessa não chegou ao banco, inclua o pedido de novo");

// " (BAIXA CONFORME INSTRUÇÃO em 04/03/2024)": the answer that keeps an item,
// when its title shows another.
QString respostaNomeada(Descricoes &descricoes, const ItemRemessa &i)
{
    // When the answer is the very occurrence the cell already shows (same code and date), naming
    // it again would repeat it, so nothing is added.
    if (i.codResposta == i.codOcorrencia && i.dataResposta == i.dataOcorrencia)
        return QString();
    return QStringLiteral(" (") + ocorrenciaOuCodigo(descricoes.de(i.codResposta), i.codResposta)
           + (i.dataResposta.isEmpty() ? QString() : QStringLiteral(" em ") + i.dataResposta) + u')';
}

// The "Ocorrência" cell: the text of the title's occurrence and, for an
// item the undo leaves, why, naming the answer that keeps it when the title
// shows another. A title taken back that keeps an answer of the bank is told
// so: the answer came before the remittance. For a request also the date of
// an answer its title shows that answers requests, where its title is, and,
// when that answer is not this request's, that it goes back all the same.
QString textoOcorrencia(Descricoes &descricoes, const ItemRemessa &i)
{
    // Blank motives are passed as no motives, so they share the cache entry of the bare code.
    const QString descricao = descricoes.de(i.codOcorrencia, i.motivos.trimmed().isEmpty() ? QString() : i.motivos);
    if (ehTitulo(i)) {
        // A kept title says why it stays. A title whose answer came before the remittance still
        // goes back, and says so.
        if (i.mantido)
            return ocorrenciaOuCodigo(descricao, i.codOcorrencia) + NaoSeraDesfeito
                   + QStringLiteral("o banco já respondeu a este título") + respostaNomeada(descricoes, i);
        if (i.respostaAnterior)
            return ocorrenciaOuCodigo(descricao, i.codOcorrencia)
                   + QStringLiteral(" - Será desfeito: o banco respondeu antes desta remessa");
        return descricao;
    }
    // Whether the occurrence code is an answer to alteration or write-off requests. `aPedido` also
    // needs the title to exist.
    const respostas::TiposRespondidos tipos = respostas::tiposRespondidos(i.codOcorrencia);
    const bool aPedido = i.titulo != TituloDoItem::Ausente && (tipos.alteracao || tipos.baixa);
    // Kept by the answer its title shows: named there, with its date.
    const bool pelaPropria = i.mantido && i.codResposta == i.codOcorrencia && i.dataResposta == i.dataOcorrencia;
    QStringList partes;
    // The cell is built from: the title missing, or the occurrence with its date, or the bare
    // description; then the cleanup note; the parts are joined with " - ".
    if (i.titulo == TituloDoItem::Ausente)
        partes << QStringLiteral("Título não encontrado");
    else if (aPedido || pelaPropria)
        partes << ocorrenciaOuCodigo(descricao, i.codOcorrencia)
                      + (i.dataOcorrencia.isEmpty() ? QString() : QStringLiteral(" em ") + i.dataOcorrencia);
    else if (!descricao.isEmpty())
        partes << descricao;
    if (i.titulo == TituloDoItem::Limpo)
        partes << QStringLiteral("Título excluído pela limpeza");
    QString texto = partes.join(QStringLiteral(" - "));
    // An uncertain request is told it may have been answered, with the advice to include it again;
    // a certain one is told it was answered.
    if (i.mantido) {
        texto += NaoSeraDesfeito
                 + (i.incerto ? QStringLiteral("o pedido pode ter sido respondido pelo banco")
                              : QStringLiteral("o banco já respondeu a este pedido"))
                 + respostaNomeada(descricoes, i);
        if (i.incerto)
            texto += QStringLiteral("; ") + SeNaoChegou;
    } else if (aPedido) {
        texto += i.respostaAnterior ? QStringLiteral(" - Será desfeito: a resposta é a um pedido anterior a esta remessa")
                                    : QStringLiteral(" - Será desfeito: a resposta é a outro pedido");
    }
    return texto;
}

// The count under the list: the items the undo takes back, and the titles
// and requests it leaves; of these, the ones the bank may only have
// answered (`incertos`), with what to do.
QString textoContagem(qsizetype desfeitos, qsizetype titulosMantidos, qsizetype pedidosMantidos, qsizetype incertos)
{
    // With nothing to undo, the footer picks one of four texts: nothing found; all kept with some
    // uncertain; all kept and only titles; all kept with requests among them.
    if (desfeitos == 0) {
        if (titulosMantidos == 0 && pedidosMantidos == 0)
            return QStringLiteral("Nenhum Título foi encontrado para a data e número de remessa informados");
        if (incertos > 0)
            return QStringLiteral("Nenhum registro pode ser desfeito: o banco respondeu ou pode ter respondido a todos os"
                                  " registros listados; se o arquivo não chegou ao banco, inclua os pedidos de novo");
        return pedidosMantidos == 0 ? QStringLiteral("Nenhum registro pode ser desfeito: o banco já respondeu a todos os títulos"
                                                     " listados")
                                    : QStringLiteral("Nenhum registro pode ser desfeito: o banco já respondeu a todos os"
                                                     " registros listados");
    }
    QString texto = desfeitos == 1 ? QStringLiteral("Foi encontrado 1 registro para ser desfeito")
                                   : QStringLiteral("Foram encontrados %1 registros para serem desfeitos").arg(desfeitos);
    if (titulosMantidos == 1)
        texto += QStringLiteral("; 1 título listado fica registrado");
    else if (titulosMantidos > 1)
        texto += QStringLiteral("; %1 títulos listados ficam registrados").arg(titulosMantidos);
    if (pedidosMantidos == 1)
        texto += QStringLiteral("; 1 pedido listado fica enviado");
    else if (pedidosMantidos > 1)
        texto += QStringLiteral("; %1 pedidos listados ficam enviados").arg(pedidosMantidos);
    if (incertos > 0) {
        // When every kept request is uncertain, the clause attaches to the requests directly. For
        // example, 3 undone, 2 kept requests and 2 uncertain give "Foram encontrados 3 registros
        // para serem desfeitos; 2 pedidos listados ficam enviados e podem ter sido respondidos (se
        // o arquivo não chegou ao banco, inclua-os de novo)".
        if (incertos == pedidosMantidos)
            texto += incertos == 1 ? QStringLiteral(" e pode ter sido respondido")
                                   : QStringLiteral(" e podem ter sido respondidos");
        else
            texto += incertos == 1 ? QStringLiteral(", 1 dos quais pode ter sido respondido")
                                   : QStringLiteral(", %1 dos quais podem ter sido respondidos").arg(incertos);
        texto += incertos == 1 ? QStringLiteral(" (se o arquivo não chegou ao banco, inclua-o de novo)")
                               : QStringLiteral(" (se o arquivo não chegou ao banco, inclua-os de novo)");
    }
    return texto;
}

// "1 título", "2 pedidos".
QString quantos(qsizetype n, const char *singular, const char *plural)
{
    // The words arrive as UTF-8 byte literals with accents ("título"), hence fromUtf8.
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? singular : plural));
}

// The count when the remittance's date and number hold only titles and
// requests of a remittance a restore took back, which "Banco já tem"
// recorded as sent by it: the undo leaves them as they are.
QString textoDeRetomada(qsizetype titulos, qsizetype pedidos)
{
    QStringList partes;
    if (titulos > 0)
        partes << quantos(titulos, "título", "títulos");
    if (pedidos > 0)
        partes << quantos(pedidos, "pedido", "pedidos");
    // One title and no requests give "Nada a desfazer: 1 título desta data e número foi registrado
    // … como enviado … e fica como está".
    const bool um = titulos + pedidos == 1;
    return QStringLiteral("Nada a desfazer: %1 desta data e número %2 com \"Banco já tem\" como %3 pela remessa que o"
                          " restore do banco de dados desfez, e %4")
        .arg(partes.join(QStringLiteral(" e ")), um ? QStringLiteral("foi registrado") : QStringLiteral("foram registrados"),
             um ? QStringLiteral("enviado") : QStringLiteral("enviados"),
             um ? QStringLiteral("fica como está") : QStringLiteral("ficam como estão"));
}

// What the undo did, for its closing message: "Remessa desfeita com
// sucesso." when it took back everything listed; otherwise what it took
// back, then each group of items it left (titles, then requests), with why.
QString textoConclusao(const ResultadoDesfazer &r)
{
    // No kept item means everything listed went back, so the fixed success text is used.
    if (r.mantidos.isEmpty())
        return FrmRemessa_DESFAZER::Sucesso;
    QStringList linhas;
    const int titulos = r.titulosDesfeitos;
    const int pedidos = r.pedidosDesfeitos;
    // Everything listed was kept, so the message opens by saying nothing was undone before listing
    // why.
    if (titulos + pedidos == 0) {
        linhas << QStringLiteral("Nada da remessa foi desfeito.");
    } else {
        QStringList partes;
        if (titulos > 0)
            partes << quantos(titulos, "título", "títulos");
        if (pedidos > 0)
            partes << quantos(pedidos, "pedido", "pedidos");
        linhas << QStringLiteral("A remessa foi desfeita em parte: %1 %2.")
                      .arg(partes.join(QStringLiteral(" e ")),
                           titulos + pedidos == 1 ? QStringLiteral("foi desfeito") : QStringLiteral("foram desfeitos"));
    }
    // Sentences come out titles first, then by motive in the order Listado, RespondidoDepois,
    // ForaDaRemessa, and for each motive certain before uncertain; each group that has items
    // yields one sentence.
    for (const bool deTitulos : {true, false}) {
        for (const MotivoMantido motivo :
             {MotivoMantido::Listado, MotivoMantido::RespondidoDepois, MotivoMantido::ForaDaRemessa}) {
            // A request the bank may only have answered is told apart from
            // one it answered.
            for (const bool incerto : {false, true}) {
                QStringList nomes;
                for (const ItemMantido &m : r.mantidos) {
                    // Uncertainty separates items only for the first two motives. An uncertain
                    // ForaDaRemessa item falls into the certain pass, so the uncertain pass for
                    // that motive is always empty.
                    if (ehTitulo(m.item) != deTitulos || m.motivo != motivo
                        || (m.incerto && motivo != MotivoMantido::ForaDaRemessa) != incerto)
                        continue;
                    // Each item is named by its nosso número with its check digits after '-'.
                    // Requests add their kind, "(alteração)" or "(baixa)".
                    QString nome = titles::formatos::nossoNumeroComDigitos(m.item.nossoNumero, m.item.ncNossoNumero, u"-");
                    if (!deTitulos)
                        nome += m.item.tipo == respostas::TipoItem::Alteracao ? QStringLiteral(" (alteração)")
                                                                              : QStringLiteral(" (baixa)");
                    nomes << nome;
                }
                if (nomes.isEmpty())
                    continue;
                const bool um = nomes.size() == 1;
                const QString quem = deTitulos ? (um ? QStringLiteral("o título") : QStringLiteral("os títulos"))
                                               : (um ? QStringLiteral("o pedido") : QStringLiteral("os pedidos"));
                QString verbo;
                QString porque;
                switch (motivo) {
                case MotivoMantido::Listado:
                case MotivoMantido::RespondidoDepois:
                    verbo = deTitulos ? (um ? QStringLiteral("Ficou registrado") : QStringLiteral("Ficaram registrados"))
                                      : (um ? QStringLiteral("Ficou enviado") : QStringLiteral("Ficaram enviados"));
                    if (incerto)
                        porque = (um ? QStringLiteral("que pode ter sido respondido")
                                     : QStringLiteral("que podem ter sido respondidos"))
                                 + (motivo == MotivoMantido::Listado
                                        ? QStringLiteral(" pelo banco")
                                        : QStringLiteral(" por um retorno apropriado depois da pesquisa"))
                                 + (um ? QStringLiteral("; ") + SeNaoChegou
                                       : QStringLiteral("; se o arquivo desta remessa não chegou ao banco, inclua os"
                                                        " pedidos de novo"));
                    else
                        porque = motivo == MotivoMantido::Listado
                                     ? QStringLiteral("que o banco já respondeu")
                                     : QStringLiteral("que um retorno apropriado depois da pesquisa respondeu");
                    break;
                case MotivoMantido::ForaDaRemessa:
                    verbo = um ? QStringLiteral("Não foi desfeito") : QStringLiteral("Não foram desfeitos");
                    porque = um ? QStringLiteral("que já não era desta remessa")
                                : QStringLiteral("que já não eram desta remessa");
                    break;
                }
                linhas << QStringLiteral("%1 %2 %3, %4.").arg(verbo, quem, enumerarNomes(nomes), porque);
            }
        }
    }
    // Lines are joined with '\n'. The first line is what the status panel shows after the undo.
    return linhas.join(u'\n');
}

} // namespace

// m_chvPula stays set while the controls are built and the beneficiary list is filled, so the
// change and validation signals fired meanwhile do not search.
FrmRemessa_DESFAZER::FrmRemessa_DESFAZER(QWidget *pai, ServicosLista servicos)
    : ListaPadrao(pai, std::move(servicos))
{
    setObjectName(Nome);
    setWindowTitle(QStringLiteral("Desfazer Remessa"));
    m_chvPula = true;

    GeometriaLista g;
    g.janela = QSize(11625, 7515);
    g.filtros = QRect(60, 15, 11085, 600);
    g.lista = QRect(75, 660, 11400, 5985);
    g.contagem = QRect(120, 6900, 6000, 405);
    g.voltar = QRect(10320, 6870, 1170, 390);
    g.pesquisa = QRect(9735, 165, 360, 360);
    g.margemLargura = 400;
    g.margemAltura = 1800;
    g.margemFiltros = 400;
    g.abaixoDaLista = 800;
    g.voltarDaDireita = 1500;
    definirGeometria(g);
    LblMsg->setVisible(false);
    lvwRelaciona->setToolTip(QString());
    definirPesquisaPadrao(false);

    PainelFiltroTitulos filtros(fraFiltros);
    CmbCedente = filtros.cedente({"Label1", "Beneficiário:", {75, 225, 900, 255}}, {990, 165, 3975, 315});
    filtros.rotulo({"Label2", "Data da Remessa:", {5025, 240, 1350, 255}});
    MskDataRemessa = new MaskField(fraFiltros);
    MskDataRemessa->setObjectName(QStringLiteral("MskDataRemessa"));
    MskDataRemessa->setMask(MascarasPadrao::Data);
    MskDataRemessa->setMaxLength(10);
    posicionar(MskDataRemessa, QRect(6405, 165, 1020, 330));
    filtros.rotulo({"Label3", "Número da Remessa:", {7710, 240, 1560, 255}});
    TxtNumRemessa = new QLineEdit(fraFiltros);
    TxtNumRemessa->setObjectName(QStringLiteral("TxtNumRemessa"));
    // Matches the one or two digits numeroRemessa accepts.
    TxtNumRemessa->setMaxLength(2);
    posicionar(TxtNumRemessa, QRect(9285, 165, 420, 330));

    CmdDesfazer = new QPushButton(QStringLiteral("Desfazer"), this);
    CmdDesfazer->setObjectName(QStringLiteral("CmdDesfazer"));
    QFont negrito = CmdDesfazer->font();
    negrito.setBold(true);
    CmdDesfazer->setFont(negrito);
    CmdCancel->setFont(negrito);
    posicionar(CmdDesfazer, QRect(9090, 6870, 1170, 390));
    // Turned on only after a search finds an item the undo can take back.
    CmdDesfazer->setEnabled(false);
    definirCausaValidacao(CmdCancel, false);

    lvwRelaciona->adicionarColuna(QStringLiteral("Situação do Título"), 1640);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nosso Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Seu Número"), 1440);
    lvwRelaciona->adicionarColuna(QStringLiteral("Nome do Pagador"), 3540);
    lvwRelaciona->adicionarColuna(QStringLiteral("Vencimento"), 1240);
    lvwRelaciona->adicionarColuna(QStringLiteral("Valor"), 2140);
    lvwRelaciona->adicionarColuna(QStringLiteral("Carteira"), 4440);
    // The two zero-width columns hold sort keys: the due date as year-month-day, and the value as
    // a zero-padded integer, so that sorting the text sorts by date and by amount. The sorts of
    // "Vencimento" and "Valor" are redirected to them.
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena data"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("ordena valor"), 0);
    lvwRelaciona->adicionarColuna(QStringLiteral("Ocorrência"), LarguraOcorrencia);
    redirecionarOrdenacao(Vencimento, OrdenaData);
    redirecionarOrdenacao(Valor, OrdenaValor);
    // "Ocorrência" is shown second, right after "Situação do Título", from
    // the start: the list never moves it.
    lvwRelaciona->header()->moveSection(lvwRelaciona->header()->visualIndex(Ocorrencia), 1);

    // The click runs through tratarEvento, so an exception from the undo is shown with this
    // message.
    connect(CmdDesfazer, &QPushButton::clicked, this,
            [this] { tratarEvento(QStringLiteral("Erro ao desfazer a remessa."), [this] { CmdDesfazer_Click(); }); });
    // Another date: the list no longer shows that remittance.
    connect(MskDataRemessa, &MaskField::Change, this, [this] { limparLista(); });
    connect(eventos(MskDataRemessa), &EventosCampo::Validate, this, [this](bool &Cancel) { MskDataRemessa_Validate(Cancel); });
    connect(eventos(MskDataRemessa), &EventosCampo::GotFocus, this, [this] { SelecionaTextoAoEntrar(MskDataRemessa); });
    // An error while the number's validation searches is shown with the search's message.
    connect(eventos(TxtNumRemessa), &EventosCampo::Validate, this,
            [this](bool &) { tratarEvento(MensagemErroPesquisa, [this] { TxtNumRemessa_Validate(); }); });

    // The first beneficiary is selected. Only then is m_chvPula cleared, so searches can run.
    for (const titles::ItemCedente &c : titles::listarCedentes(gCnnBanco))
        CmbCedente->addItem(c.texto);
    if (CmbCedente->count() > 0)
        CmbCedente->setCurrentIndex(0);
    m_chvPula = false;
}

void FrmRemessa_DESFAZER::Form_Resize()
{
    ListaPadrao::Form_Resize();
    // Nothing is moved while the lists are being refreshed.
    if (gbAtualizandoListas)
        return;
    const int largura = int(twips::dePixels(width()));
    const int alturaLista = int(twips::dePixels(lvwRelaciona->height()));
    // "Desfazer" sits 2800 twips from the right edge and 800 below the list's height. When the
    // window is too narrow for that, it is left where it was.
    if (const int x = largura - 2800; x >= 0)
        CmdDesfazer->move(twips::paraPixels(x), twips::paraPixels(alturaLista + 800));
    LblRegs->move(LblRegs->x(), twips::paraPixels(alturaLista + 850));
    // The count, with what the undo leaves, takes the room up to "Desfazer".
    if (const int sobra = CmdDesfazer->x() - LblRegs->x() - twips::paraPixels(120); sobra > 0)
        LblRegs->resize(sobra, LblRegs->height());
}

void FrmRemessa_DESFAZER::keyPressEvent(QKeyEvent *evento)
{
    // Enter presses "Desfazer" while it is enabled, searches from the number field otherwise, and
    // is left to the base class anywhere else.
    const bool enter = evento->key() == Qt::Key_Return || evento->key() == Qt::Key_Enter;
    if (enter && CmdDesfazer->isEnabled()) {
        // "Desfazer" is the window's default button while it can be pressed.
        evento->accept();
        CmdDesfazer->click();
        return;
    }
    if (enter && TxtNumRemessa->hasFocus()) {
        evento->accept();
        pesquisarDoEvento();
        return;
    }
    ListaPadrao::keyPressEvent(evento);
}

// An emptied m_itens makes algoParaDesfazer false, so a later "Desfazer" searches again instead of
// undoing a list that no longer matches the date.
void FrmRemessa_DESFAZER::limparLista()
{
    iniciarPesquisa();
    m_itens.clear();
}

// Checks in order beneficiary, date, number, and stops at the first one missing; `avisar` false
// keeps the check silent for refreshes. `chave` is written only when every check passes.
bool FrmRemessa_DESFAZER::filtrosPreenchidos(bool avisar, ChaveRemessa &chave)
{
    if (CmbCedente->currentText().trimmed().isEmpty()) {
        if (avisar)
            AvisoValidacao(CmbCedente, QStringLiteral("Informe o Beneficiário"));
        return false;
    }
    if (MskDataRemessa->ClipText().trimmed().isEmpty()) {
        if (avisar)
            AvisoValidacao(MskDataRemessa, QStringLiteral("Informe a Data da Remessa"));
        return false;
    }
    if (TxtNumRemessa->text().trimmed().isEmpty()) {
        if (avisar)
            AvisoValidacao(TxtNumRemessa, QStringLiteral("Informe o número da remessa"));
        return false;
    }
    // The number goes to the database as a whole number, never as typed.
    const std::optional<qint64> numero = numeroRemessa(TxtNumRemessa->text());
    if (!numero) {
        if (avisar)
            AvisoValidacao(TxtNumRemessa, QStringLiteral("Número da remessa inválido"));
        return false;
    }
    // The beneficiary's code comes from the combo's text, and the date from the masked field's
    // text.
    chave.codCedente = titles::codigoDoItemCedente(CmbCedente->currentText());
    chave.data = MskDataRemessa->Text();
    chave.numero = *numero;
    return true;
}

// "Desfazer" is turned off first, so a search that is refused or fails leaves it off.
void FrmRemessa_DESFAZER::CmdPesquisa_Click()
{
    CmdDesfazer->setEnabled(false);
    if (m_chvPula)
        return;
    ChaveRemessa chave;
    if (!filtrosPreenchidos(true, chave))
        return;
    preencher(chave);
    CmdDesfazer->setEnabled(algoParaDesfazer());
}

bool FrmRemessa_DESFAZER::algoParaDesfazer() const
{
    return std::any_of(m_itens.cbegin(), m_itens.cend(), [](const ItemRemessa &i) { return !i.mantido; });
}

// The silent counterpart of the search, for refreshes: with the filters incomplete it does nothing
// at all, and leaves the list and "Desfazer" as they were.
void FrmRemessa_DESFAZER::BprRefreshDesfazRemessa()
{
    ChaveRemessa chave;
    if (m_chvPula || !filtrosPreenchidos(false, chave))
        return;
    preencher(chave);
    CmdDesfazer->setEnabled(algoParaDesfazer());
}

// The key is stored with the items, so that the undo acts on what was listed even if the filters
// change afterwards.
void FrmRemessa_DESFAZER::preencher(const ChaveRemessa &chave)
{
    limparLista();
    m_listada = chave;
    ListaDaRemessa lista = listaDaRemessa(gCnnBanco, chave);
    m_itens = std::move(lista.itens);
    Descricoes descricoes;
    {
        ListView::Carga carga(*lvwRelaciona);
        for (const ItemRemessa &i : std::as_const(m_itens)) {
            const bool titulo = ehTitulo(i);
            // The due-date cell follows the type code: "D" shows the date, "1" and "9" show their
            // labels, any other code is blank, and requests are always blank.
            const QString tipo = i.tipoVencimento.toUpper();
            // A null or invalid value shows a single space and sorts as 0.
            const bool comValor = i.valor.isValid() && !i.valor.isNull();
            const qint64 centavos = comValor ? Dinheiro::deReal(i.valor.toDouble()).unidades() : 0;
            // The sort key rounds the cents to whole units, half away from zero: 12345 gives 123,
            // 12350 gives 124, and -12350 gives -124.
            const qint64 inteiro = (centavos >= 0 ? centavos + 50 : centavos - 50) / 100;
            const QString ocorrencia = textoOcorrencia(descricoes, i);
            const int linha = lvwRelaciona->adicionar(QStringList{
                titulo ? QStringLiteral("Gerado")
                       : (i.tipo == respostas::TipoItem::Alteracao ? QStringLiteral("Alterado") : QStringLiteral("Baixado")),
                titles::formatos::nossoNumeroComDigitos(i.nossoNumero, i.ncNossoNumero, u"-"),
                titulo ? i.seuNumero : QString(),
                titulo ? i.nomeSacado : QString(),
                !titulo                      ? QString()
                : tipo == QLatin1String("D") ? i.dataVencimento
                : tipo == QLatin1String("1") ? QStringLiteral("AVISTA")
                : tipo == QLatin1String("9") ? QStringLiteral("APREST")
                                             : QString(),
                !titulo    ? QString()
                : comValor ? titles::formatos::valorLista(centavos)
                           : QStringLiteral(" "),
                titulo ? i.carteira : QString(),
                paraAaaaMmDd(i.dataVencimento),
                QString::number(inteiro).rightJustified(25, u'0'),
                ocorrencia,
            });
            // Each row keeps the item's codAlteracao as its tag.
            lvwRelaciona->definirTag(linha, i.codAlteracao);
        }
    }
    // Kept items are counted apart for titles and requests, and the uncertain ones among all kept
    // items, for the footer.
    const qsizetype titulosMantidos = std::count_if(m_itens.cbegin(), m_itens.cend(),
                                                    [](const ItemRemessa &i) { return i.mantido && ehTitulo(i); });
    const qsizetype pedidosMantidos = std::count_if(m_itens.cbegin(), m_itens.cend(),
                                                    [](const ItemRemessa &i) { return i.mantido && !ehTitulo(i); });
    const qsizetype incertos = std::count_if(m_itens.cbegin(), m_itens.cend(),
                                             [](const ItemRemessa &i) { return i.mantido && i.incerto; });
    // The restore text is used only when nothing is listed but the key matched titles or requests
    // of a remittance a restore took back; otherwise the count text is used.
    LblRegs->setText(
        m_itens.isEmpty() && lista.titulosDeRetomada + lista.pedidosDeRetomada > 0
            ? textoDeRetomada(lista.titulosDeRetomada, lista.pedidosDeRetomada)
            : textoContagem(m_itens.size() - titulosMantidos - pedidosMantidos, titulosMantidos, pedidosMantidos, incertos));
    // Why an item stays is read whole.
    ajustarColunaAoTexto(*lvwRelaciona, Ocorrencia, LarguraOcorrencia);
    // A failure to read a description is told once, after the list is filled.
    if (!descricoes.falha().isEmpty())
        plataforma::mensagem(descricoes.falha(), plataforma::Botoes::Ok, plataforma::Icone::Nenhum);
}

void FrmRemessa_DESFAZER::MskDataRemessa_Validate(bool &Cancel)
{
    const QString digitos = MskDataRemessa->ClipText().trimmed();
    // An empty date is left for filtrosPreenchidos to ask for.
    if (m_chvPula || digitos.isEmpty())
        return;
    bool valida = false;
    // An exception from the date check cancels the exit and puts the focus back, as an invalid
    // date does.
    if (!protegido(QStringLiteral("Erro ao verificar a data."), [&] { valida = Bancos::dataValida(digitos); })) {
        Cancel = true;
        TentaFoco(MskDataRemessa);
        return;
    }
    if (!valida)
        AvisoValidacao(MskDataRemessa, QStringLiteral("Data inválida"), Cancel);
}

// A valid number searches at once. An invalid one is only told, without cancelling, so the field
// can still be left.
void FrmRemessa_DESFAZER::TxtNumRemessa_Validate()
{
    const QString texto = TxtNumRemessa->text().trimmed();
    if (texto.isEmpty())
        return;
    if (!numeroRemessa(texto)) {
        // Told, and the focus asked back, but the field may be left.
        AlertaValidacao(TxtNumRemessa, QStringLiteral("Número da remessa inválido"));
        return;
    }
    CmdPesquisa_Click();
}

// In order: the controls validate, the filters are complete, something can be undone (otherwise it
// searches again), the user confirms; only then does the undo run.
void FrmRemessa_DESFAZER::CmdDesfazer_Click()
{
    if (!validarControles(this))
        return;
    ChaveRemessa chave;
    if (!filtrosPreenchidos(true, chave))
        return;
    if (!algoParaDesfazer()) {
        CmdPesquisa_Click();
        return;
    }
    if (!plataforma::pergunta(Pergunta))
        return;

    // The items as listed, for the remittance the list shows (the filters
    // may have been changed since without a new search).
    const QList<ItemRemessa> itens = m_itens;
    const ChaveRemessa listada = m_listada;
    ResultadoDesfazer resultado;
    try {
        plataforma::CursorEspera espera;
        // Progress goes to the first status panel only where the host supplied that service.
        resultado = desfazerRemessa(gCnnBanco, listada, itens, [this](int posicao, int total) {
            if (servicos().definirPainel1)
                servicos().definirPainel1(QStringLiteral("Desfazendo registro %1 de %2").arg(posicao).arg(total));
        });
    } catch (const std::exception &e) {
        // Rolled back by then: nothing of the undo stays.
        mostrarCaixaDaFalha(causaDaFalha(e), plataforma::Icone::Nenhum, e);
        return;
    }
    const QString conclusao = textoConclusao(resultado);
    plataforma::aviso(conclusao);
    // The filters are cleared after success, so the next undo needs a new date, number and search.
    TxtNumRemessa->clear();
    MskDataRemessa->setClipText(QString());
    // The list is empty now, and so is what the footer and "Desfazer" tell.
    LblRegs->clear();
    CmdDesfazer->setEnabled(false);
    if (servicos().definirPainel1)
        servicos().definirPainel1(conclusao.section(u'\n', 0, 0));
    plataforma::processarEventos();
    // Committed by now: a list that fails to refresh is told apart.
    protegido(QStringLiteral("Erro ao atualizar as listas."), [] { atualizarListasAposRemessa(true); });
}

} // namespace fx::remittance
