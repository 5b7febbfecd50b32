/*
 * Keeps one TravaUso in a function-local static for the whole run. marcar replaces it and takes it
 * shared, liberar destroys it, and travaDoPrograma lends the raw pointer while the static keeps
 * ownership. Each refusal in marcar resets the pointer before throwing, so a refused marcar leaves
 * no lock held.
 */
#include "shell/usobanco.h"

#include "core/dados/travauso.h"
#include "core/erro.h"

#include <QFileInfo>

#include <cerrno>

#include <memory>

namespace fx::UsoDoBanco {

namespace {
std::unique_ptr<TravaUso> &trava()
{
    static std::unique_ptr<TravaUso> t;
    return t;
}
} // namespace

QString arquivoAnterior(const QString &caminhoBanco) { return caminhoBanco + QStringLiteral(".anterior"); }

void marcar(const QString &caminhoBanco)
{
    auto &t = trava();
    // The assignment destroys any earlier lock once the new object is built, and before obter
    // runs.
    t = std::make_unique<TravaUso>(caminhoBanco);
    switch (t->obter(TravaUso::Modo::Compartilhado)) {
    case TravaUso::Resultado::Obtida:
        // With the lock held no upgrade is running: an old database still
        // aside is what an interrupted one left.
        if (const QString anterior = arquivoAnterior(caminhoBanco); QFileInfo::exists(anterior)) {
            t.reset();
            throw Erro(Erro::ErroCaminho, MensagemAtualizacaoInterrompida.arg(anterior));
        }
        return;
    case TravaUso::Resultado::EmUso:
        t.reset();
        throw Erro(Erro::PermissaoNegada, MensagemEmAtualizacao);
    case TravaUso::Resultado::Falhou: {
        // The cause and the system error are read before reset, because both come from the object
        // that reset destroys.
        const QString causa = QStringLiteral("Não foi possível criar o arquivo de uso da base de dados %1").arg(t->erro());
        const int erro = t->erroSistema();
        t.reset();
        // Permission, operation and read-only errors become PastaSemGravacao; any other system
        // error stays a plain Erro with the cause.
        if (erro == EACCES || erro == EPERM || erro == EROFS)
            throw PastaSemGravacao(Erro::PermissaoNegada, MensagemPastaSemGravacao + QStringLiteral("\n\n") + causa);
        throw Erro(Erro::ErroCaminho, causa);
    }
    }
}

void liberar() { trava().reset(); }

TravaUso *travaDoPrograma() { return trava().get(); }

} // namespace fx::UsoDoBanco
