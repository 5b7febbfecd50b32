/*
 * Compacts a database file with VACUUM, on the global connection when it is open on that same
 * file, otherwise on a short connection of its own. Both paths go through executarComRepeticao,
 * which runs the step at most twice and retries only after a full disk.
 */
#include "core/dados/compactacao.h"

#include "core/arquivos/descritores.h"
#include "core/dados/conexao.h"

#include <QFileInfo>

namespace fx {

namespace compactacao {

bool executarComRepeticao(const std::function<void()> &passo, const AvisoCompactacao &aviso, QString *falha, TextoDoMotor *motor)
{
    if (falha)
        falha->clear();
    if (motor)
        *motor = {};
    // At most two runs: a full disk on the second one leaves the loop and returns false.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        try {
            passo();
            if (falha)
                falha->clear();
            if (motor)
                *motor = {};
            return true;
        } catch (const Erro &e) {
            const bool discoCheio = e.numero() == Erro::DiscoCheio || e.numero() == Erro::DiscoCheioCompactacao;
            // With no aviso, a full disk is recorded in falha and motor like any other failure,
            // and is still retried.
            if (discoCheio && aviso)
                aviso(MensagemDiscoCheioCompactacao, TituloCompactacao);
            else {
                if (falha)
                    *falha = e.descricao();
                if (motor)
                    *motor = e.textoDoMotor();
            }
            if (!discoCheio)
                return false;
        }
    }
    return false;
}

} // namespace compactacao

bool BprCompactaBancoDados(const QString &caminho, int tipoMotor, const QString &senha, const AvisoCompactacao &aviso)
{
    Q_UNUSED(tipoMotor);
    Q_UNUSED(senha);
    const QFileInfo info(caminho);
    if (caminho.isEmpty() || !info.exists() || !info.isFile())
        return false;

    if (gCnnBanco.aberta() && arquivos::mesmoArquivo(gCnnBanco.caminho(), caminho)) {
        // The outcome is ignored: a failure still answers true.
        compactacao::executarComRepeticao([] { gCnnBanco.executar(QStringLiteral("VACUUM")); }, aviso);
        return true;
    }

    // A connection of its own, open only for the compaction. Opening it can
    // fail too (the file is not a database, or is locked for writing): the
    // file is then left as it is.
    compactacao::executarComRepeticao(
        [&caminho] {
            Conexao propria(QStringLiteral("compactacao"));
            // Waits as long as gCnnBanco for a lock held elsewhere.
            propria.definirTempoEspera(gCnnBanco.tempoEspera());
            propria.abrir(caminho);
            propria.executar(QStringLiteral("VACUUM"));
        },
        aviso);
    return true;
}

} // namespace fx
