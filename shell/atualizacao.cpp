#include "shell/atualizacao.h"

#include "core/procedimentos/globais.h"
#include "shell/lista.h"

namespace fx {
namespace {

RegistroListas &registroDaExecucao()
{
    static RegistroListas r;
    return r;
}

void atualizar(ListaPadrao &lista, const QString &chave)
{
    lista.CmdPesquisa_Click();
    if (!chave.isEmpty())
        lista.BprPosicionaLista(chave);
}

} // namespace

const RegistroListas &registroListas()
{
    return registroDaExecucao();
}

void definirRegistroListas(RegistroListas registro)
{
    registroDaExecucao() = std::move(registro);
}

bool AtualizaSeAberta(const RegistroListas &registro, const QString &nome, const QString &chave)
{
    if (!registro.carregada || !registro.obter || !registro.carregada(nome))
        return false;
    ListaPadrao *lista = registro.obter(nome);
    if (!lista)
        return false;
    atualizar(*lista, chave);
    return true;
}

bool AtualizaSeAberta(const QString &nome, const QString &chave)
{
    return AtualizaSeAberta(registroListas(), nome, chave);
}

bool Atualiza(const RegistroListas &registro, const QString &nome, const QString &chave)
{
    ListaPadrao *lista = registro.obter ? registro.obter(nome) : nullptr;
    if (!lista)
        return false;
    atualizar(*lista, chave);
    return true;
}

bool Atualiza(const QString &nome, const QString &chave)
{
    return Atualiza(registroListas(), nome, chave);
}

AtualizandoListas::AtualizandoListas()
    : m_anterior(gbAtualizandoListas)
{
    gbAtualizandoListas = true;
}

AtualizandoListas::~AtualizandoListas()
{
    gbAtualizandoListas = m_anterior;
}

} // namespace fx
