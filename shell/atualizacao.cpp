/*
 * Builds the refresh that list windows register and sends a refresh by screen name through the
 * current screen registry. When no registry is current, both calls return false and no screen is
 * touched. The guard saves gbAtualizandoListas when it is built and restores it when it is
 * destroyed.
 */
#include "shell/atualizacao.h"

#include "core/procedimentos/globais.h"
#include "shell/lista.h"

namespace fx {

AtualizacaoTela atualizacaoDeLista()
{
    return [](QWidget *tela, const QString &chave) {
        auto *lista = qobject_cast<ListaPadrao *>(tela);
        // A registered screen that is not a ListaPadrao is left as it is.
        if (!lista)
            return;
        lista->CmdPesquisa_Click();
        if (!chave.isEmpty())
            lista->BprPosicionaLista(chave);
    };
}

bool AtualizaSeAberta(const QString &nome, const QString &chave)
{
    RegistroTelas *registro = RegistroTelas::atual();
    return registro && registro->atualizarSeAberta(nome, chave);
}

bool Atualiza(const QString &nome, const QString &chave)
{
    RegistroTelas *registro = RegistroTelas::atual();
    return registro && registro->atualizar(nome, chave);
}

AtualizandoListas::AtualizandoListas()
    : m_anterior(gbAtualizandoListas)
{
    gbAtualizandoListas = true;
}

AtualizandoListas::~AtualizandoListas() { gbAtualizandoListas = m_anterior; }

} // namespace fx
