#include "shell/usobanco.h"

#include "core/erro.h"
#include "core/dados/travauso.h"

#include <memory>

namespace fx::UsoDoBanco {

namespace {
std::unique_ptr<TravaUso> &trava()
{
    static std::unique_ptr<TravaUso> t;
    return t;
}
} // namespace

void marcar(const QString &caminhoBanco)
{
    auto &t = trava();
    t = std::make_unique<TravaUso>(caminhoBanco);
    switch (t->obter(TravaUso::Modo::Compartilhado)) {
    case TravaUso::Resultado::Obtida:
        return;
    case TravaUso::Resultado::EmUso:
        t.reset();
        throw Erro(Erro::PermissaoNegada, MensagemEmAtualizacao);
    case TravaUso::Resultado::Falhou: {
        const QString causa = t->erro();
        t.reset();
        throw Erro(Erro::ErroCaminho, QStringLiteral("Não foi possível criar o arquivo de uso da base de dados %1").arg(causa));
    }
    }
}

void liberar() { trava().reset(); }

} // namespace fx::UsoDoBanco
