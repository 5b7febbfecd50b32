#include "core/arquivos/nomesdoprograma.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/temporarios.h"

#include <optional>

namespace fx::arquivos {

namespace {

// "<name>.XXXXXX.novo", the name not empty: the form of the version before.
bool novo(QStringView nome)
{
    static const FormaTemporario forma{QByteArrayLiteral("."), QByteArrayLiteral(".novo")};
    const std::optional<QStringView> antes = antesDoTemporario(nome, forma);
    return antes && !antes->isEmpty();
}

} // namespace

bool nomeDoPrograma(const QString &nome)
{
    return nome == QLatin1String(ArquivoDaIdentidade) || nome == QLatin1String(ArquivoDaVez) || Caminhos::temporarioGravando(nome)
           || novo(nome);
}

} // namespace fx::arquivos
