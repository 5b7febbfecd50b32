/*
 * Asks libhostinfo for the computer's name and decides from its first three characters whether the
 * workstation is a bank branch. nomeComputador gives nothing when the library or its function
 * cannot be loaded or when the call answers nonzero. The two Bpr functions build on
 * nomeComputador.
 */
#include "core/bibliotecas/estacao.h"

#include "core/arquivos/cp1252.h"
#include "core/arquivos/opcoes.h"
#include "core/bibliotecas/carregador.h"
#include "core/erro.h"
#include "hostinfo/hostinfo.h"

#include <QByteArray>

#include <cstring>

namespace fx {

namespace Estacao {

std::optional<QString> nomeComputador()
{
    hostinfo_funcao consultar = nullptr;
    try {
        consultar = Bibliotecas::funcao<hostinfo_funcao>(QStringLiteral("hostinfo"), {"HOSTINFO", "hostinfo"});
    } catch (const Erro &) {
        // The load error is swallowed here, so neither Bpr function ever raises.
        return std::nullopt;
    }

    RegConsultaEstacao registro;
    // The whole record starts as blanks before the function and sub-function codes are written
    // into it.
    std::memset(&registro, ' ', sizeof registro);
    registro.Funcao[0] = HOSTINFO_FUNCAO_ESTACAO;
    std::memcpy(registro.SubFuncao, HOSTINFO_SUBFUNCAO_COMPUTADOR, sizeof registro.SubFuncao);
    if (consultar(&registro) != 0)
        return std::nullopt;

    // The answer is blank-padded; a zero byte ends it too.
    const auto fim = static_cast<const char *>(std::memchr(registro.Resposta, '\0', sizeof registro.Resposta));
    // A zero byte cuts the answer, for example "PC01" followed by a zero byte gives 4 characters;
    // with no zero byte the whole field is kept, and trimmed() drops the padding.
    const qsizetype tamanho = fim ? fim - registro.Resposta : qsizetype(sizeof registro.Resposta);
    return Cp1252::decodificar(QByteArrayView(registro.Resposta, tamanho)).trimmed();
}

bool ehAgencia(const QString &nome, const QStringList &prefixos)
{
    // A name shorter than three characters is never a branch; "ag1pc" is compared as "AG1".
    if (nome.size() < 3)
        return false;
    return prefixos.contains(nome.left(3).toUpper());
}

} // namespace Estacao

QString BprAmbienteEstacao() { return Estacao::nomeComputador().value_or(EstacaoErro); }

bool BprEstacaoAgencia()
{
    // A failed query is a customer's workstation whatever the prefixes,
    // even one configured as "ERR".
    const std::optional<QString> nome = Estacao::nomeComputador();
    return nome && Estacao::ehAgencia(*nome, Opcoes::prefixosAgencia());
}

} // namespace fx
