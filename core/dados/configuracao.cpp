/*
 * Finds fxconfig.INI in the data folder, reads and writes the database path on its first line, and
 * opens gCnnBanco on that path.
 */
#include "core/dados/configuracao.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/caminhos.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/erro.h"

namespace fx::Configuracao {

QString arquivo() { return Caminhos::pastaDados() + QStringLiteral("/fxconfig.INI"); }

QString caminhoBanco() { return Ini::lerPrimeiraLinha(arquivo()).trimmed(); }

void gravarCaminhoBanco(const QString &caminho) { ArquivoTexto::escreverLinhas(arquivo(), {caminho}); }

void abrirBanco()
{
    const QString caminho = caminhoBanco();
    // An empty path (a missing or blank file) is refused before the connection is touched.
    if (caminho.isEmpty())
        throw Erro(Erro::ErroCaminho, QStringLiteral("O arquivo %1 não informa o caminho do banco de dados.").arg(arquivo()));
    Opcoes::verificarArquivo();
    // The lock wait is set before abrir() so that the opening already uses it.
    gCnnBanco.definirTempoEspera(Opcoes::tempoEsperaBanco());
    gCnnBanco.abrir(caminho);
}

} // namespace fx::Configuracao
