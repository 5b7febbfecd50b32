#pragma once

// The closing every dialog of the message screens shares (the model windows
// and the instruction and message pickers): the first close, by a button or
// the close box, empties the main window's status text and unloads the
// dialog at once, also for the screen registry.

#include <QDialog>
#include <QString>

namespace fx::messages {

// A print place's line limits could not be read from the database.
inline const QString MensagemErroLimites = QStringLiteral("Erro ao ler o tamanho das linhas do local de impressão.");

class DialogoMensagem : public QDialog {
    Q_OBJECT
public:
    // True once the dialog was closed (by a button or the close box).
    bool fechada() const { return m_fechada; }

    void done(int resultado) override;

protected:
    explicit DialogoMensagem(QWidget *pai);
    // A picker's target: the screen given, else the loaded screen of that
    // name in the screen registry (nullptr when there is none).
    static QWidget *alvoOuTela(QWidget *alvo, const QString &nomeTela);
    // "Voltar" is no cancel button: Escape does nothing (it would close the
    // dialog past the question that guards a typed text).
    void keyPressEvent(QKeyEvent *evento) override;

private:
    bool m_fechada = false;
};

} // namespace fx::messages
