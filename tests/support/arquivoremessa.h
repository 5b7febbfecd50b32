#pragma once

// A remittance file written by a test without a run: given its name as a
// run gives it after its commit, or fx::Erro with what the user would read.

#include "core/arquivos/errossistema.h"
#include "core/erro.h"
#include "remittance/arquivoremessa.h"
#include "remittance/frases.h"

namespace fx::teste {

inline void concluirArquivoRemessa(remittance::ArquivoRemessa400 &arquivo)
{
    const QString temporario = arquivo.temporario();
    // "<caminho>.XXXXXX.gravando"
    const QString caminho = temporario.chopped(int(sizeof ".XXXXXX.gravando") - 1);
    const arquivos::ResultadoNome n = arquivo.nomear();
    if (n.destino != arquivos::DestinoNome::Nomeado)
        throw Erro(arquivos::numeroDoErroSistema(remittance::erroDoNome(n)),
                   remittance::textoDoNome(n, caminho, temporario, false));
    if (const int e = arquivo.confirmarNome(); e != 0)
        throw Erro(arquivos::numeroDoErroSistema(e), arquivos::textoDoErroSistema(e));
}

} // namespace fx::teste
