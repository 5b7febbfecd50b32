#include "shell/caminhorede.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/configuracao.h"
#include "core/erro.h"
#include "platform/plataforma.h"

#include <QFileInfo>

namespace fx {

bool pedeCaminhoRede(const QStringList &argumentos)
{
    // The old program looked for the switch anywhere in its command line.
    const QString linha = argumentos.join(QLatin1Char(' '));
    return linha.contains(QStringLiteral("-r"), Qt::CaseInsensitive);
}

bool BprDefineCaminhoRede()
{
    // A configuration that cannot be read still lets the user choose the
    // database: the dialog then starts in the data folder.
    QString atual;
    try {
        atual = Configuracao::caminhoBanco();
    } catch (const Erro &) { }
    plataforma::DialogoArquivo d;
    d.titulo = QStringLiteral("Caminho do Banco de Dados");
    d.pastaInicial = atual.isEmpty() ? Caminhos::pastaDados() : QFileInfo(atual).absolutePath();
    d.nomeArquivo = Caminhos::NomeBanco;
    d.extensaoPadrao = QStringLiteral("mdb");
    d.filtros = {QStringLiteral("Banco de Dados (*.mdb)"), QStringLiteral("Todos Arquivos (*)")};
    d.confirmaSobrescrever = false;
    const auto escolhido = plataforma::abrirArquivo(d);
    if (!escolhido || escolhido->isEmpty())
        return false;
    Configuracao::gravarCaminhoBanco(QFileInfo(*escolhido).absoluteFilePath());
    plataforma::aviso(QStringLiteral(
        "O caminho do banco de dados foi gravado em fxconfig.INI e será usado a partir do próximo início do sistema."));
    return true;
}

} // namespace fx
