#include "core/arquivos/modelo.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/ini.h"

namespace fx {

QString arquivoModelo() { return Caminhos::pastaDados() + QStringLiteral("/modelo.fxt"); }

QString BprLeDadosPadrao(const QString &chave) { return Ini::lerOuRecusar(arquivoModelo(), SecaoDadosPadrao, chave); }

QString decodificarQuebrasModelo(const QString &valor)
{
    QString r = valor;
    return r.replace(MarcaQuebraLinhaModelo, QStringLiteral("\r\n"));
}

QString codificarQuebrasModelo(const QString &mensagem)
{
    QString r = mensagem;
    r.replace(QStringLiteral("\r\n"), MarcaQuebraLinhaModelo);
    r.replace(u'\n', MarcaQuebraLinhaModelo);
    r.replace(u'\r', MarcaQuebraLinhaModelo);
    return r;
}

QString BprLeMensagemPadrao(const QString &chave) { return decodificarQuebrasModelo(BprLeDadosPadrao(chave)); }

} // namespace fx
