/*
 * Loads the program's companion shared libraries from the program folder and finds functions in
 * them. funcao holds one lock for the whole call. Inside it, carregar checks the name, builds the
 * absolute path with caminho, and either reuses the handle kept in the map or opens the file and
 * keeps the new handle. The symbol names are then tried in order. Any failure raises Erro with one
 * of the header's numbers, and only a successful load is kept, so a failed library is tried again
 * at its next use.
 */
#include "core/bibliotecas/carregador.h"

#include "core/arquivos/caminhos.h"
#include "core/erro.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <dlfcn.h>

#include <map>
#include <mutex>

namespace fx::Bibliotecas {
namespace {

// A function-local static, so the mutex exists before the first call that takes it; it guards the
// map of handles across threads.
std::mutex &trava()
{
    static std::mutex mutex;
    return mutex;
}

// Handles by absolute path. They are never closed: a library stays loaded
// for the rest of the run, as the callers keep its function addresses.
std::map<QString, void *> &carregadas()
{
    static std::map<QString, void *> mapa;
    return mapa;
}

bool nomeValido(const QString &nome)
{
    return !nome.isEmpty() && !nome.contains(QLatin1Char('/')) && nome != QLatin1String(".") && nome != QLatin1String("..");
}

[[noreturn]] void naoEncontrada(const QString &nome)
{
    throw Erro(BibliotecaNaoEncontrada, QStringLiteral("Biblioteca %1 não encontrada.").arg(nome));
}

// Called with the lock held.
void *carregar(const QString &nome)
{
    if (!nomeValido(nome))
        naoEncontrada(nome);

    const QString arquivo = caminho(nome);
    auto &mapa = carregadas();
    const auto achada = mapa.find(arquivo);
    if (achada != mapa.end())
        return achada->second;

    // Checked before dlopen so that a missing file gives the "não encontrada" text and number
    // instead of the loader's message.
    if (!QFileInfo(arquivo).isFile())
        naoEncontrada(nome);

    // An absolute path: the dynamic loader looks nowhere else.
    void *biblioteca = dlopen(QFile::encodeName(arquivo).constData(), RTLD_NOW | RTLD_LOCAL);
    if (biblioteca == nullptr) {
        // dlerror can give null, and the detail in parentheses is then empty.
        const char *detalhe = dlerror();
        throw Erro(BibliotecaInvalida, QStringLiteral("Biblioteca %1 não pôde ser carregada (%2).")
                                           .arg(nome, QString::fromLocal8Bit(detalhe ? detalhe : "")));
    }
    mapa.emplace(arquivo, biblioteca);
    return biblioteca;
}

} // namespace

QString caminho(const QString &nome)
{
    return QDir(Caminhos::pastaPrograma()).absoluteFilePath(QStringLiteral("lib%1.so").arg(nome));
}

void *funcao(const QString &nome, std::initializer_list<const char *> nomes)
{
    const std::lock_guard<std::mutex> guarda(trava());
    void *biblioteca = carregar(nome);
    for (const char *simbolo : nomes) {
        // Clears any message left from an earlier call before each lookup.
        dlerror();
        if (void *endereco = dlsym(biblioteca, simbolo))
            return endereco;
    }
    // The message names the first name asked for, for example "CHKDIGIT" for {"CHKDIGIT",
    // "chkdigit"}; an empty list gives an empty name.
    const QString pedida = nomes.size() > 0 ? QString::fromLatin1(*nomes.begin()) : QString();
    throw Erro(FuncaoNaoEncontrada, QStringLiteral("Função %1 não encontrada na biblioteca %2.").arg(pedida, nome));
}

} // namespace fx::Bibliotecas
