#pragma once

// "Inclusão de Mensagens": creates one message model in the table of the
// chosen print place, then refreshes the message list (opening it when it
// is closed) and selects the new model there.

#include "messages/janelamensagem.h"

namespace fx::messages {

class FrmMensagens_inclusao : public JanelaMensagem {
    Q_OBJECT
public:
    explicit FrmMensagens_inclusao(QWidget *pai = nullptr);

    QPushButton *CmdConf;

    void CmbLocal_Click();
    void CmdConf_Click();
};

} // namespace fx::messages
