// The stamp check of an edited row's write.

#include "core/dados/concorrencia.h"

#include "core/valores/datas.h"

namespace fx {

QString carimboRegistro() { return carimboAgora(); }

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
