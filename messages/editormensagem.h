#pragma once

// What the message screens share: the sheet with the fixed-pitch message box
// and its line numbers, the labels of the place's limits, and the line rule
// that keeps a message within the lines its print place can hold (the model
// inclusion and edition windows and the message pickers all apply it).

#include "core/procedimentos/localimpressao.h"
#include "core/widgets/textomultilinha.h"

#include <QFrame>
#include <QObject>
#include <QPointer>
#include <QString>

class QGroupBox;
class QHBoxLayout;
class QLabel;
class QTextEdit;
class QWidget;

namespace fx::messages {

// "Quantidade de linhas excedida." CR LF "Máximo permitido é N".
QString textoLinhasExcedidas(int maximo);

// The white sheet the message box lies on; a click and a double click on it
// reach the screen. While its box is disabled the sheet has the box's
// disabled look too, so that the whole of it reads as one box.
class FundoMensagem : public QFrame {
    Q_OBJECT
public:
    explicit FundoMensagem(QWidget *pai = nullptr);

    // The box that lies on the sheet, whose enabled state the sheet shows.
    void definirCaixa(QWidget *caixa);

signals:
    void Click();
    void DblClick();

protected:
    bool eventFilter(QObject *objeto, QEvent *evento) override;
    void paintEvent(QPaintEvent *e) override;
    void mousePressEvent(QMouseEvent *e) override;
    void mouseDoubleClickEvent(QMouseEvent *e) override;

private:
    QPointer<QWidget> m_caixa;
};

// The controls of the message frame, made as children of the window under
// their own names; the window lays Frame1 and the row of limits out.
struct ControlesMensagem {
    QGroupBox *Frame1 = nullptr;
    QLabel *Lbldesc = nullptr;  // "Descrição:"
    QTextEdit *Text1 = nullptr; // the line numbers 1 to 29
    FundoMensagem *PicFundo = nullptr;
    TextoMultilinha *txtMsg = nullptr;
    QLabel *Lbl1 = nullptr; // "Quantidade de caracteres por linha:"
    QLabel *LbltamanhoLinha = nullptr;
    QLabel *Lbl2 = nullptr; // "Quantidade de Linhas:"
    QLabel *LblQtdeLinhas = nullptr;
};
ControlesMensagem montarControlesMensagem(QWidget *janela);

// The row of the two limits ("Quantidade de caracteres por linha:" and
// "Quantidade de Linhas:" with their values), for the window's layout.
QHBoxLayout *linhaLimites(const ControlesMensagem &c);

// Shows a place's limits in the labels, or hides and empties them.
void mostrarLimites(const ControlesMensagem &c, const LimitesLocal *limites);

// The line rule of a message box. The limits and the last text that kept
// within them belong to one opening of the screen.
class RegraLinhasMensagem : public QObject {
    Q_OBJECT
public:
    // What a change that makes too many lines does.
    enum class Guarda {
        AvisaERestaura, // the line message, and the last accepted text back
        SomenteCor,     // only the label turns red
    };
    // Which keys are held back when the last allowed line is full.
    enum class Teclas {
        Nenhuma,
        Modelos,        // the model windows: "7" and Backspace always pass; a selection lets a key through
        Seletor,        // the pickers: Backspace always passes
        SeletorSelecao, // the same, but a selection lets any key through
    };

    RegraLinhasMensagem(TextoMultilinha *caixa, QLabel *rotulo, Guarda guarda, Teclas teclas, QObject *pai = nullptr);

    int tamanhoLinha() const { return m_tamanhoLinha; }
    int maximoLinhas() const { return m_maximoLinhas; }
    const QString &textoAceito() const { return m_textoAceito; }

    // A place's limits: the box is made as wide as one printed line and
    // takes at most tamanho x maximo typed characters.
    void aplicarLimites(const LimitesLocal &limites);

    int linhas() const;
    bool excede() const { return linhas() > m_maximoLinhas; }
    // "Descrição:" black and normal, or red and bold.
    void pintarRotulo(bool excedido);

    // Puts a stored text in as it is, without refusing it: a text that no
    // longer fits its place only turns the label red, and stays there to be
    // read, shortened or deleted.
    void carregar(const QString &texto);
    // Counts the lines again after the limits changed: the label shows
    // whether the text fits, and the text as it stands becomes the one a
    // refused change goes back to.
    void reavaliar();
    // The line message (information icon, the application's title).
    void avisarExcesso() const;

private:
    void txtMsg_Change();
    void txtMsg_KeyPress(int &KeyAscii);
    void restaurar();

    TextoMultilinha *m_caixa;
    QLabel *m_rotulo;
    Guarda m_guarda;
    Teclas m_teclas;
    int m_tamanhoLinha = 0;
    int m_maximoLinhas = 0;
    QString m_textoAceito;
    bool m_silencio = false; // a text put in by the rule itself
};

} // namespace fx::messages
