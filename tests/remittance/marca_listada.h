#pragma once

// A row the clerk agreed to send whatever its "Atenção" mark says, with the
// mark the remittance list shows it with now (none when unmarked): the run
// sends it only while that mark stands. Shared by the tests that run a
// remittance without the screen, and by the remittance run in a process of
// its own.

#include "core/dados/conexao.h"
#include "remittance/candidato.h"
#include "remittance/telas_dados.h"

namespace fx::teste {

inline remittance::CandidatoRemessa aceitoComoListado(Conexao &conexao, remittance::CandidatoRemessa candidato)
{
    using namespace remittance;
    candidato.atencaoAceita = true;
    if (candidato.tipo == TipoCandidato::Titulo) {
        for (const bool desconto : {false, true}) {
            FiltroCandidatos filtro;
            filtro.desconto = desconto;
            lerTitulosCandidatos(conexao, filtro, [&candidato](const Linha &l) {
                if (l.inteiro(CanCodigo) == candidato.chave)
                    candidato.marca = {l.texto(CanResposta), retomadasDoTexto(l.texto(CanRetomadas)),
                                       carteiraSemRegistro(l.inteiro(CanCodCarteira))};
            });
        }
        return candidato;
    }
    for (Registros rs = pedidosCandidatos(conexao, {}, QString()); !rs.fim(); rs.proximo())
        if (rs.inteiro(QStringLiteral("cod_alteracao")) == candidato.chave)
            candidato.marca = {rs.texto(QStringLiteral("resposta")), retomadasDoTexto(rs.texto(QStringLiteral("retomadas")))};
    return candidato;
}

} // namespace fx::teste
