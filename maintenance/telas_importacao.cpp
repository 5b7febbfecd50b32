#include "maintenance/telas_importacao.h"

#include "core/dados/conexao.h"
#include "core/widgets/falhas.h"
#include "maintenance/cadban.h"
#include "maintenance/cep.h"
#include "maintenance/conversao.h"
#include "shell/atualizacao.h"
#include "shell/espera.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"

#include <QLabel>
#include <QPointer>

namespace fx::maintenance {
namespace {

// The progress of an import in the wait window and the main window's status
// bar. While a transaction is open the window is only painted: no pending
// event runs, so nothing else can touch the database meanwhile.
class EsperaPrincipal : public Progresso {
public:
    void mostrar(double maximo, const QString &descricao) override
    {
        FrmEspera *espera = tela();
        if (!espera)
            return;
        espera->ProgressBar1->definirValue(0);
        espera->ProgressBar1->definirMax(maximo);
        espera->Lbldescricao->setText(descricao);
        if (gCnnBanco.transacaoAberta()) {
            espera->show();
            espera->raise();
            espera->repaint();
        } else {
            espera->mostrar();
        }
    }

    void valor(double valor) override
    {
        if (m_espera)
            m_espera->ProgressBar1->definirValue(valor);
    }

    void painel(const QString &texto) override { definirTextoStatus(texto); }

    void atualizar() override
    {
        if (m_espera)
            m_espera->repaint();
    }

    void fechar() override
    {
        if (m_espera)
            m_espera->close();
    }

private:
    FrmEspera *tela()
    {
        if (!m_espera)
            if (RegistroTelas *registro = RegistroTelas::atual())
                m_espera = registro->obter<FrmEspera>(QStringLiteral("FrmEspera"));
        return m_espera;
    }

    QPointer<FrmEspera> m_espera;
};

} // namespace

void registrarTelasImportacao(RegistroTelas &registro)
{
    registro.registrarComando(QStringLiteral("MnuCargaCEP"), [] {
        EsperaPrincipal espera;
        MnuCargaCEP_Click(espera);
    });
    registro.registrarComando(QStringLiteral("MnuApropCADBAN"), [] {
        EsperaPrincipal espera;
        MnuApropCADBAN_Click(espera);
    });
    // Hidden in the menu, as in the previous version; it runs when called.
    registro.registrarComando(QStringLiteral("MnuApropSac"), [] {
        EsperaPrincipal espera;
        MnuApropSac_Click(espera, [] {
            protegido(QStringLiteral("Erro ao atualizar a lista de Pagadores/Sacadores."),
                      [] { AtualizaSeAberta(QStringLiteral("FrmSacado_relaciona")); });
        });
    });
}

} // namespace fx::maintenance
