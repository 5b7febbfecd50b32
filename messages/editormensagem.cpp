/*
 * Builds and runs the message frame the message screens share. montarControlesMensagem makes the
 * widgets: a disabled column of line numbers beside a FundoMensagem sheet that holds the
 * TextoMultilinha box and mirrors its enabled state. RegraLinhasMensagem watches that box:
 * aplicarLimites sizes it to the print place, each text change is counted in lines against the
 * maximum, and a key filter holds typed keys back when the last allowed line is full.
 * m_textoAceito is the text a refused change goes back to, and m_silencio keeps the rule's own
 * writes from being checked again.
 */
#include "messages/editormensagem.h"

#include "core/procedimentos/quebralinhas.h"
#include "core/widgets/campos.h"
#include "platform/plataforma.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QTextCursor>
#include <QTextEdit>
#include <QVBoxLayout>

#include <algorithm>

namespace fx::messages {
namespace {

QFont fonteMensagem()
{
    // A fixed-pitch font makes the box's width in characters match a printed line; the TypeWriter
    // hint picks another monospace font when Courier New is absent.
    QFont f(QStringLiteral("Courier New"));
    f.setStyleHint(QFont::TypeWriter);
    f.setPointSizeF(8.25);
    return f;
}

QLabel *rotulo(QWidget *pai, const QString &nome, const QString &texto, bool negrito = false)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    if (negrito) {
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
    }
    return l;
}

} // namespace

QString textoLinhasExcedidas(int maximo)
{
    return QStringLiteral("Quantidade de linhas excedida.\r\nMáximo permitido é ") + QString::number(maximo);
}

// --- the sheet ---------------------------------------------------------------

FundoMensagem::FundoMensagem(QWidget *pai)
    : QFrame(pai)
{
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, Qt::white);
    setPalette(p);
    setCursor(Qt::IBeamCursor);
}

void FundoMensagem::definirCaixa(QWidget *caixa)
{
    // The filter moves from the previous box to the new one, so only the current box's enabled
    // changes repaint the sheet; m_caixa is a QPointer, so a deleted box reads as null.
    if (m_caixa)
        m_caixa->removeEventFilter(this);
    m_caixa = caixa;
    if (m_caixa)
        m_caixa->installEventFilter(this);
    update();
}

bool FundoMensagem::eventFilter(QObject *objeto, QEvent *evento)
{
    // An enabled change repaints the sheet so it switches to or from the box's disabled colour.
    if (objeto == m_caixa && evento->type() == QEvent::EnabledChange)
        update();
    return QFrame::eventFilter(objeto, evento);
}

void FundoMensagem::paintEvent(QPaintEvent *e)
{
    // Over the sheet's own colour (white, or the alert colour of an empty
    // message): the back of the disabled box.
    if (m_caixa && !m_caixa->isEnabled()) {
        QPainter pintor(this);
        pintor.fillRect(rect(), m_caixa->palette().color(QPalette::Disabled, QPalette::Base));
    }
    QFrame::paintEvent(e);
}

void FundoMensagem::mousePressEvent(QMouseEvent *e)
{
    // The base handling runs first, then the screen is told of the click.
    QFrame::mousePressEvent(e);
    emit Click();
}

void FundoMensagem::mouseDoubleClickEvent(QMouseEvent *e)
{
    QFrame::mouseDoubleClickEvent(e);
    emit DblClick();
}

ControlesMensagem montarControlesMensagem(QWidget *janela)
{
    ControlesMensagem c;
    c.Frame1 = new QGroupBox(QStringLiteral("Mensagem"), janela);
    c.Frame1->setObjectName(QStringLiteral("Frame1"));
    c.Lbldesc = rotulo(c.Frame1, QStringLiteral("Lbldesc"), QStringLiteral("Descrição:"));

    c.Text1 = new QTextEdit(c.Frame1);
    c.Text1->setObjectName(QStringLiteral("Text1"));
    c.Text1->setFont(fonteMensagem());
    c.Text1->setFrameShape(QFrame::NoFrame);
    c.Text1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.Text1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.Text1->setLineWrapMode(QTextEdit::NoWrap);
    QStringList numeros;
    // Right-justified to two characters (" 1" to " 9", then "10" to "29"), so the column lines up
    // in the same font as the message lines.
    for (int i = 1; i <= 29; ++i)
        numeros << QString::number(i).rightJustified(2, u' ');
    c.Text1->setPlainText(numeros.join(u'\n'));
    // Disabled so the numbers cannot be edited; the width holds three digits plus an 8-pixel
    // margin.
    c.Text1->setEnabled(false);
    c.Text1->setFixedWidth(QFontMetrics(c.Text1->font()).horizontalAdvance(QStringLiteral("999")) + 8);
    c.Text1->setAutoFillBackground(true);
    QPalette pt = c.Text1->palette();
    // Base takes the button colour so the number column reads as a panel, not as an input box.
    pt.setColor(QPalette::Base, pt.color(QPalette::Button));
    c.Text1->setPalette(pt);

    c.PicFundo = new FundoMensagem(c.Frame1);
    c.PicFundo->setObjectName(QStringLiteral("PicFundo"));
    c.txtMsg = new TextoMultilinha(c.PicFundo);
    c.txtMsg->setObjectName(QStringLiteral("txtMsg"));
    c.txtMsg->setFont(fonteMensagem());
    c.txtMsg->setFrameShape(QFrame::NoFrame);
    c.txtMsg->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.txtMsg->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    c.PicFundo->definirCaixa(c.txtMsg);
    auto *folha = new QHBoxLayout(c.PicFundo);
    folha->setContentsMargins(0, 0, 0, 0);
    folha->addWidget(c.txtMsg);
    // The stretch after the box lets it keep the character width aplicarLimites gives it while the
    // sheet fills the rest.
    folha->addStretch(1);

    auto *linha = new QHBoxLayout;
    linha->setSpacing(0);
    linha->addWidget(c.Text1);
    linha->addWidget(c.PicFundo, 1);
    auto *quadro = new QVBoxLayout(c.Frame1);
    quadro->addWidget(c.Lbldesc);
    quadro->addLayout(linha, 1);

    c.Lbl1 = rotulo(janela, QStringLiteral("Lbl1"), QStringLiteral("Quantidade de caracteres por linha:"));
    c.LbltamanhoLinha = rotulo(janela, QStringLiteral("LbltamanhoLinha"), QString(), true);
    c.Lbl2 = rotulo(janela, QStringLiteral("Lbl2"), QStringLiteral("Quantidade de Linhas:"));
    c.LblQtdeLinhas = rotulo(janela, QStringLiteral("LblQtdeLinhas"), QString(), true);
    // The captions stay hidden until mostrarLimites receives a place's limits.
    c.Lbl1->setVisible(false);
    c.Lbl2->setVisible(false);
    return c;
}

QHBoxLayout *linhaLimites(const ControlesMensagem &c)
{
    auto *limites = new QHBoxLayout;
    limites->addWidget(c.Lbl1);
    limites->addWidget(c.LbltamanhoLinha);
    limites->addSpacing(24);
    limites->addWidget(c.Lbl2);
    limites->addWidget(c.LblQtdeLinhas);
    limites->addStretch(1);
    return limites;
}

void mostrarLimites(const ControlesMensagem &c, const LimitesLocal *limites)
{
    c.Lbl1->setVisible(limites != nullptr);
    c.Lbl2->setVisible(limites != nullptr);
    c.LbltamanhoLinha->setText(limites ? QString::number(limites->tamanhoLinha) : QString());
    c.LblQtdeLinhas->setText(limites ? QString::number(limites->maximoLinhas) : QString());
}

// --- the line rule -------------------------------------------------------------

RegraLinhasMensagem::RegraLinhasMensagem(TextoMultilinha *caixa, QLabel *rotulo, Guarda guarda, Teclas teclas, QObject *pai)
    : QObject(pai)
    , m_caixa(caixa)
    , m_rotulo(rotulo)
    , m_guarda(guarda)
    , m_teclas(teclas)
{
    connect(m_caixa, &QTextEdit::textChanged, this, [this] { txtMsg_Change(); });
    // The key filter is installed only when some keys are to be held back; text changes are always
    // checked.
    if (m_teclas != Teclas::Nenhuma)
        instalarFiltroTecla(m_caixa, [this](int &k) { txtMsg_KeyPress(k); });
}

void RegraLinhasMensagem::aplicarLimites(const LimitesLocal &limites)
{
    m_tamanhoLinha = limites.tamanhoLinha;
    m_maximoLinhas = limites.maximoLinhas;
    m_caixa->definirLarguraCaracteres(limites.tamanhoLinha);
    // The box takes at most the product of the limits, e.g. 40 characters by 10 lines gives 400.
    m_caixa->definirMaxLength(limites.tamanhoLinha * limites.maximoLinhas);
    // Every line the place allows is on screen, beside its number (the
    // numbers go to 29).
    m_caixa->definirLinhasVisiveis(std::min(limites.maximoLinhas, 29));
}

int RegraLinhasMensagem::linhas() const { return BprContaLinhasTexto(m_caixa); }

void RegraLinhasMensagem::pintarRotulo(bool excedido)
{
    if (!m_rotulo)
        return;
    fx::pintarRotulo(m_rotulo, excedido ? QColor(255, 0, 0) : QColor(0, 0, 0), excedido);
}

void RegraLinhasMensagem::avisarExcesso() const
{
    plataforma::mensagem(textoLinhasExcedidas(m_maximoLinhas), plataforma::Botoes::Ok, plataforma::Icone::Informacao);
}

void RegraLinhasMensagem::carregar(const QString &texto)
{
    // m_silencio makes txtMsg_Change ignore this write, so a stored text that is too long is not
    // refused; the accepted text is then read back from the box.
    m_silencio = true;
    m_caixa->definirTexto(texto);
    m_silencio = false;
    m_textoAceito = m_caixa->texto();
    pintarRotulo(excede());
}

void RegraLinhasMensagem::reavaliar()
{
    pintarRotulo(excede());
    if (m_guarda == Guarda::AvisaERestaura)
        m_textoAceito = m_caixa->texto();
}

void RegraLinhasMensagem::restaurar()
{
    // The text put back is not checked again: it is the last one accepted.
    m_silencio = true;
    m_caixa->definirTexto(m_textoAceito);
    // The caret goes to the end of the restored text while m_silencio is still set.
    m_caixa->moveCursor(QTextCursor::End);
    m_silencio = false;
    pintarRotulo(excede());
}

void RegraLinhasMensagem::txtMsg_Change()
{
    if (m_silencio)
        return;
    const int n = linhas();
    // Within the limit the label goes black, and only AvisaERestaura keeps the text as the one to
    // go back to.
    if (n <= m_maximoLinhas) {
        pintarRotulo(false);
        if (m_guarda == Guarda::AvisaERestaura)
            m_textoAceito = m_caixa->texto();
        return;
    }
    if (m_guarda == Guarda::SomenteCor) {
        pintarRotulo(true);
        return;
    }
    // A text accepted although too long (a stored model, or a text kept
    // through a change of place) may still be shortened line by line.
    const int aceitas = int(QuebraLinhas(m_textoAceito, larguraEmCaracteres(m_caixa)).size());
    if (aceitas > m_maximoLinhas && n <= aceitas) {
        pintarRotulo(true);
        m_textoAceito = m_caixa->texto();
        return;
    }
    avisarExcesso();
    pintarRotulo(true);
    restaurar();
}

void RegraLinhasMensagem::txtMsg_KeyPress(int &KeyAscii)
{
    // Backspace is never held back, so a full last line can still be shortened.
    if (KeyAscii == teclas::Backspace)
        return;
    if (m_teclas == Teclas::Modelos && KeyAscii == 55)
        return;
    const bool selecao = m_caixa->textCursor().hasSelection();
    // The last allowed line, trimmed, is full when its length reaches the line width; zeroing
    // KeyAscii holds the key back.
    const QString ultima = BprObtemLinhaTexto(m_caixa, m_maximoLinhas).trimmed();
    if (ultima.size() >= m_tamanhoLinha) {
        // With a selection these modes let the key through, since typing replaces the selected
        // text.
        if (selecao && (m_teclas == Teclas::Modelos || m_teclas == Teclas::SeletorSelecao))
            return;
        KeyAscii = 0;
        return;
    }
    // With every allowed line in use, only Enter is held back, so no further line is started.
    if (linhas() == m_maximoLinhas && KeyAscii == teclas::Enter)
        KeyAscii = 0;
}

} // namespace fx::messages
