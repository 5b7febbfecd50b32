#include "remittance/conteudo.h"

#include "bankfiles/layout400.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/arquivoexterno.h"
#include "remittance/resumo.h"

#include <QHashFunctions>

#include <algorithm>

namespace fx::remittance {

namespace {

namespace R = bankfiles::remessa;

// The first `n` bytes of a field when they are all digits; nothing
// otherwise.
std::optional<QString> digitos(QByteArrayView registro, const bankfiles::Campo400 &c, qsizetype n)
{
    const QByteArrayView campo = bankfiles::campo(registro, c);
    if (campo.size() < n || !std::all_of(campo.begin(), campo.begin() + n, [](char x) { return x >= '0' && x <= '9'; }))
        return std::nullopt;
    return QString::fromLatin1(campo.first(n));
}

} // namespace

size_t qHash(const ItemDoArquivo &item, size_t semente) noexcept
{
    return qHashMulti(semente, item.codCedente, item.nossoNumero, int(item.tipo));
}

std::optional<ConteudoDaRemessa> lerConteudoDaRemessa(const QString &caminho, const QString &resumo)
{
    if (caminho.isEmpty() || resumo.isEmpty())
        return std::nullopt;
    try {
        bankfiles::LinhasArquivo400 linhas(caminho, tamanhoMaximoRemessa(), bankfiles::FimDeLinha::Cr, arquivos::Atalho::Recusar);
        arquivos::ArquivoExterno &arquivo = linhas.arquivo();
        const LeitorEm ler = [&arquivo](qint64 posicao, char *destino, qint64 n) { return arquivo.lerEm(posicao, destino, n); };
        if (!conferirResumo(arquivo.tamanho(), resumo, ler))
            return std::nullopt;
        ConteudoDaRemessa r;
        bool comHeader = false;
        std::optional<QString> doHeader;
        QByteArrayView linha;
        qsizetype tamanho = 0;
        for (bool primeira = true; linhas.lerLinha(linha, bankfiles::TamanhoRegistro, tamanho); primeira = false) {
            if (primeira) {
                if (bankfiles::campo(linha, R::header::Identificacao) != QByteArrayView("01REMESSA"))
                    break;
                comHeader = true;
                doHeader = digitos(linha, R::header::CodigoCedente, R::header::CodigoCedente.largura);
                continue;
            }
            const std::optional<R::TipoRegistroRemessa> tipo = R::tipoDoRegistro(linha);
            // The nosso número's eight digits, before its check digits.
            const std::optional<QString> nosso = digitos(linha, R::detalhe::NossoNumero, 8);
            std::optional<QString> cedente = digitos(linha, R::detalhe::CodigoCedente, R::detalhe::CodigoCedente.largura);
            if (!cedente)
                cedente = doHeader;
            if (tipo && nosso && cedente)
                ++r[{*cedente, nosso->toLongLong(), *tipo}];
        }
        // No header (a bank-branch run's test text, or an empty file): no
        // line of it is a record, so it tells nothing of what was carried.
        if (!comHeader)
            return std::nullopt;
        return r;
    } catch (const std::exception &) {
        // Not there, another file, or one that cannot be read: what it
        // carries is not known.
        return std::nullopt;
    }
}

} // namespace fx::remittance
