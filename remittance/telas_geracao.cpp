#include "remittance/telas_geracao.h"

#include "platform/plataforma.h"

namespace fx::remittance {

void executarRemessa(const QString &, const QString &, const QList<CandidatoMarcado> &, bool)
{
    plataforma::mensagem(QStringLiteral("A geração do arquivo remessa não está disponível nesta versão."),
                         plataforma::Botoes::Ok, plataforma::Icone::Critico);
}

} // namespace fx::remittance
