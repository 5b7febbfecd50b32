// The stamp check of an edited row's write.

#include "core/dados/concorrencia.h"

#include "core/erro.h"
#include "core/valores/datas.h"

namespace fx {

QString carimboRegistro() { return carimboAgora(); }

QString carimboSeguinte(QStringView substituido) { return carimboSeguinte(substituido, carimboAgora()); }

QString carimboSeguinte(QStringView substituido, QStringView agora)
{
    const std::optional<DataHora> relogio = DataHora::lerCarimbo(agora);
    std::optional<DataHora> seguinte;
    if (const std::optional<DataHora> anterior = DataHora::lerCarimbo(substituido)) {
        try {
            seguinte = anterior->somarSegundos(1);
        } catch (const Erro &) {
            // The last second of year 9999: no later stamp, the clock's is
            // another one all the same.
        }
    }
    if (seguinte && (!relogio || *relogio < *seguinte))
        return seguinte->carimbo();
    return agora.toString();
}

EscritaConcorrente ConcorrenciaUltAtualizacao(Conexao &conexao, const QString &comando, const QVariantList &valores,
                                              const QString &consultaExiste, const QVariantList &chave)
{
    // Joins the caller's transaction: leaving it unconfirmed (the refusal
    // below, a failure) undoes the whole of it.
    Transacao t(conexao);
    EscritaConcorrente r;
    r.linhas = conexao.executar(comando, valores);
    if (r.linhas > 1) {
        throw Erro(Erro::FalhaProvedor, QStringLiteral("A chave do registro alcançou %1 registros em vez de um; "
                                                       "nada foi gravado.")
                                            .arg(r.linhas));
    }
    if (r.linhas == 1) {
        r.resultado = ResultadoConcorrencia::Gravado;
    } else {
        r.resultado = conexao.existe(consultaExiste, chave) ? ResultadoConcorrencia::AlteradoPorOutro
                                                            : ResultadoConcorrencia::Excluido;
    }
    t.confirmar();
    return r;
}

} // namespace fx
