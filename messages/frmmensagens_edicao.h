#pragma once

// "Edição de Mensagens": one message model altered ("A"), deleted ("E") or
// only shown ("C"). The caller sets the operation, the caption and the
// button, then BprBuscaDados loads the model and shows the window modally.
// A write is refused when someone else changed the model since it was
// loaded, or deleted it and made another under its code; a model deleted
// meanwhile is simply gone.

#include "core/dados/concorrencia.h"
#include "messages/janelamensagem.h"
#include "messages/mensagens_dados.h"

namespace fx::messages {

class FrmMensagens_edicao : public JanelaMensagem {
    Q_OBJECT
public:
    explicit FrmMensagens_edicao(QWidget *pai = nullptr);

    QLineEdit *txt_operacao;     // hidden: "A", "E" or "C"
    QLineEdit *txt_cod_mensagem; // hidden: the loaded model's code
    QLineEdit *UA;               // hidden: the loaded model's stamp
    QPushButton *cmdOk;

    // Enables or disables the fields the operation lets the user change.
    void BprHabilita(bool habilitar);
    // Loads the model of that code from the table of the place letter and
    // shows the window modally; returns when it has closed. A model that is
    // not found is reported and the window closes without being shown.
    void BprBuscaDados(const QString &codigo, const QString &letra);

    void CmbLocal_Click();
    void cmdOk_Click();

private:
    ResultadoConcorrencia gravar(const LocalImpressao &local, bool excluir);
    void atualizarLista();

    // The model as stored when loaded (code, title, text and stamp), which
    // the write may go over.
    mensagens::Modelo m_carregado;
};

} // namespace fx::messages
