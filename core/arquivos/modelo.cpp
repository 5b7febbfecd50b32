#include "core/arquivos/modelo.h"

#include "core/arquivos/caminhos.h"

namespace fx {

QString arquivoModelo() { return Caminhos::pastaDados() + QStringLiteral("/modelo.fxt"); }

ModeloLido lerModelo()
{
    ModeloLido m;
    m.m_secao = Ini::lerSecaoOuRecusar(arquivoModelo(), SecaoDadosPadrao);
    return m;
}

QString ModeloLido::mensagem(const QString &chave) const { return decodificarQuebrasModelo(valor(chave)); }

QString BprLeDadosPadrao(const QString &chave) { return lerModelo().valor(chave); }

QString decodificarQuebrasModelo(const QString &valor)
{
    // In one pass, looking for the marker's first character alone: a message
    // near the bound of the file holds thousands of markers, and a search of
    // the whole marker cost more than reading the file.
    const QStringView texto(valor);
    const QChar inicioMarca = MarcaQuebraLinhaModelo.front();
    qsizetype em = texto.indexOf(inicioMarca);
    if (em < 0)
        return valor;
    QString r;
    r.reserve(valor.size());
    qsizetype de = 0;
    for (; em >= 0; em = texto.indexOf(inicioMarca, em)) {
        if (!texto.sliced(em).startsWith(MarcaQuebraLinhaModelo)) {
            ++em;
            continue;
        }
        r.append(texto.sliced(de, em - de)).append(u"\r\n");
        em += MarcaQuebraLinhaModelo.size();
        de = em;
    }
    return r.append(texto.sliced(de));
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
