#pragma once

// "Relaciona Mensagens": the message models of one print place or of all,
// filtered by the beginning of their title; the rows the main window's
// message pop-up works on; and the printed list "QMXRM61 - RELACIONA
// CADASTRO DE MENSAGENS", one model per page, its text wrapped to the line
// size of its print place.

#include "shell/lista.h"

class QComboBox;
class QLineEdit;
class QLabel;

namespace fx {
struct LocalImpressao;
}

namespace fx::messages {

class FrmMensagens_relaciona : public ListaPadrao {
    Q_OBJECT
public:
    enum Coluna { Titulo, Local, Descricao, Codigo };
    static const QString TituloRelatorio;

    explicit FrmMensagens_relaciona(QWidget *pai = nullptr, ServicosLista servicos = servicosLista());

    QLineEdit *TxtTitulo;
    QComboBox *CmbLocal;

    void CmdPesquisa_Click() override;
    // Prints every listed model, or the ticked one, one per page. True when
    // the report was printed.
    bool BprImprimeRelatorio();

    void CmbLocal_Click();

protected:
    bool marcacaoUnica() const override { return true; }

private:
    void BprMontaLista(const LocalImpressao &local);
};

} // namespace fx::messages
