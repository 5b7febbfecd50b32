/*
 * Shared gtest fixture for the alteration request screens. SetUp runs AmbienteAlteracao's setup,
 * installs replies for nnumcalc, inserts the Cedente beneficiary, registers the folder's screens
 * in a new RegistroTelas and makes the script accept notices by itself. TearDown destroys every
 * registered screen before the registry is released. The helpers find the list screen, tick one
 * request and read the recorded message texts.
 */
#pragma once

// The request screens' fixture: the beneficiary, nnumcalc answering 78, the
// folder's screens registered, information boxes answered by themselves.

#include "tests/titles/alteration/dados_apoio.h"

#include "platform/roteiro.h"
#include "shell/registrotelas.h"
#include "titles/alteration/frmalteracaotitulos.h"
#include "titles/alteration/frmalteracaotitulos_relaciona.h"
#include "titles/alteration/telas.h"

#include <QTest>

#include <memory>

namespace fx::teste::alteracao {

class TelaPedidoBase : public AmbienteAlteracao {
protected:
    void SetUp() override
    {
        AmbienteAlteracao::SetUp();
        // Twelve copies of the reply {0, "78"}; a failed install aborts SetUp, so no test body
        // runs.
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), QList<RespostaSubstituta>(12, {0, "78"})));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Tipo_inscricao_cedente,"
                                          " cod_inscricao) VALUES (?, 'EMPRESA UM', 'J', '11222333000181')"),
                           {Cedente});
        registro = std::make_unique<RegistroTelas>();
        titles::alteracao::registrarTelas(*registro);
        amb.roteiro().aceitarAvisos(true);
    }
    void TearDown() override
    {
        registro->destruirTodas();
        registro.reset();
    }

    titles::alteracao::FrmAlteracaoTitulos_relaciona *lista()
    {
        return qobject_cast<titles::alteracao::FrmAlteracaoTitulos_relaciona *>(
            registro->tela(titles::alteracao::FrmAlteracaoTitulos_relaciona::Nome));
    }
    void marcar(qint64 cod)
    {
        auto *l = lista();
        // Ticks each row whose request code is cod and unticks all the others.
        for (int i = 0; i < l->lvwRelaciona->quantidade(); ++i)
            l->lvwRelaciona->definirMarcado(i, l->codAlteracaoDaLinha(i) == cod);
    }
    QStringList textos() { return amb.roteiro().textos(); }

    std::unique_ptr<RegistroTelas> registro;
};

} // namespace fx::teste::alteracao
