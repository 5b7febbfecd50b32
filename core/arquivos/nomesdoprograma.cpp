#include "core/arquivos/nomesdoprograma.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"

#include <optional>

namespace fx::arquivos {

namespace {

// "<name>.XXXXXX.novo", the name not empty: the folder's id in the making,
// or a remittance file of the version before.
bool novo(QStringView nome)
{
    const std::optional<QStringView> antes = antesDoTemporario(nome, Caminhos::formaNova());
    return antes && !antes->isEmpty();
}

} // namespace

bool nomeDoPrograma(const QString &nome)
{
    return nome == QLatin1String(ArquivoDaIdentidade) || nome == QLatin1String(ArquivoDaVez) || Caminhos::temporarioGravando(nome)
           || novo(nome);
}

} // namespace fx::arquivos
