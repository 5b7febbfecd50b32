/*
 * Registers a factory under FrmArquivoRetorno::Nome that builds the return-file form inside
 * protegido, with a message for when opening it fails.
 */
#include "returnfile/telas.h"

#include "core/widgets/falhas.h"
#include "returnfile/frmarquivoretorno.h"
#include "shell/registrotelas.h"

namespace fx::retorno {

void registrarTelas(RegistroTelas &r)
{
    r.registrarTela(FrmArquivoRetorno::Nome, [](QWidget *) -> QWidget * {
        // Starts null, so the factory returns null if the guarded construction never assigns it.
        QWidget *tela = nullptr;
        protegido(QStringLiteral("Erro ao abrir a Apropriação de Arquivo Retorno."), [&] { tela = new FrmArquivoRetorno; });
        return tela;
    });
}

} // namespace fx::retorno
