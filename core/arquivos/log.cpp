#include "core/arquivos/log.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/caminhos.h"
#include "core/valores/datas.h"

namespace fx {

namespace {

// The text cut or padded to exactly that many characters. A character
// outside the basic plane counts once (it is written as one "?"), and is
// never split.
QString campoFixo(const QString &texto, int largura)
{
    QString r;
    int contados = 0;
    for (qsizetype i = 0; i < texto.size() && contados < largura; ++i, ++contados) {
        r += texto[i];
        if (texto[i].isHighSurrogate() && i + 1 < texto.size() && texto[i + 1].isLowSurrogate())
            r += texto[++i];
    }
    return r + QString(largura - contados, u' ');
}

} // namespace

QString arquivoLog() { return Caminhos::pastaDados() + QStringLiteral("/fxmain.log"); }

void BprGravaLog(const QString &caminho, const QString &texto)
{
    const QString linha = campoFixo(texto, LarguraTextoLog) + QStringLiteral(" - ") + carimboAgora();
    ArquivoTexto::acrescentarLinhas(caminho, {linha}, ArquivoTexto::Caracteres::Interrogacao);
}

} // namespace fx
