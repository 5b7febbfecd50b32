#include "core/arquivos/nomesdoprograma.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"

#include <algorithm>

namespace fx::arquivos {

namespace {

// "<name>.XXXXXX<fim>", the name not empty.
bool temporario(QStringView nome, QLatin1String fim)
{
    constexpr qsizetype Letras = 6;
    if (!nome.endsWith(fim) || nome.size() < fim.size() + Letras + 2)
        return false;
    const QStringView letras = nome.sliced(nome.size() - fim.size() - Letras, Letras);
    const auto letraOuDigito = [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9');
    };
    return nome.at(nome.size() - fim.size() - Letras - 1) == u'.' && std::all_of(letras.begin(), letras.end(), letraOuDigito);
}

} // namespace

bool nomeDoPrograma(const QString &nome)
{
    return nome == QLatin1String(ArquivoDaIdentidade) || nome == QLatin1String(ArquivoDaVez) || Caminhos::temporarioGravando(nome)
           || temporario(nome, QLatin1String(".novo"));
}

} // namespace fx::arquivos
