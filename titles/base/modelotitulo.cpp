#include "titles/base/modelotitulo.h"

#include "core/arquivos/modelo.h"

#include <QFileInfo>

namespace fx::titles {

bool modeloExiste()
{
    return QFileInfo(arquivoModelo()).isFile();
}

std::optional<int> LinhaModelo::numero() const
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A whole number with an optional sign, as a list position is written;
    // anything else ("1a", "2,5", a letter) is no row number.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    return n;
}

bool InstrucaoPadrao::preenchida() const
{
    return !data.trimmed().isEmpty() || !prazo.trimmed().isEmpty() || !percentual.trimmed().isEmpty()
           || !valor.trimmed().isEmpty();
}

DadosPadrao lerDadosPadrao()
{
    DadosPadrao p;
    const auto ler = [](const char *chave) { return BprLeDadosPadrao(QString::fromLatin1(chave)); };
    // A blank value is the empty text; any other is kept as stored.
    const auto lerTexto = [&ler](const char *chave) {
        const QString v = ler(chave);
        return v.trimmed().isEmpty() ? QString() : v;
    };

    // Without a modality line, or with any other letter, the model loads as
    // Desconto.
    p.tipoCobranca = ler("Tipo_Cobranca").trimmed().toUpper() == u"C" ? QStringLiteral("C") : QStringLiteral("D");
    const QString impressao = ler("tipo_impressao").trimmed().toUpper();
    p.tipoImpressao = (impressao == u"B" || impressao == u"C") ? impressao : QString();

    p.bloqueto.texto = ler("Bloqueto");
    p.carteira.texto = ler("Carteira");
    p.documento.texto = ler("Documento");

    p.dataEmissao = lerTexto("dataemissao");
    p.valorTitulo = lerTexto("valortitulo");
    p.tipoVencimento = lerTexto("tipovencimento");
    p.dataVencimento = lerTexto("datavencimento");
    p.aceite = lerTexto("aceite");

    // Every message may hold "¨¨¨" for its line breaks, the beneficiary's
    // too: the defaults editor writes them so for the three.
    const auto lerMensagem = [&lerTexto](const char *chave) { return decodificarQuebrasModelo(lerTexto(chave)); };
    p.mensagemFrente = lerMensagem("msgFrente");
    p.mensagemCedente = lerMensagem("msgCedente");
    p.mensagemVerso = lerMensagem("msgVerso");

    for (int n = 1; n <= int(p.instrucoes.size()); ++n) {
        InstrucaoPadrao &i = p.instrucoes[size_t(n - 1)];
        const QString base = QStringLiteral("instrucao%1_").arg(n);
        const auto lerInstrucao = [&base](const char *fim) {
            const QString v = BprLeDadosPadrao(base + QLatin1String(fim));
            return v.trimmed().isEmpty() ? QString() : v;
        };
        i.data = lerInstrucao("data");
        i.prazo = lerInstrucao("prazo");
        i.percentual = lerInstrucao("percentual");
        i.valor = lerInstrucao("valor");
    }
    return p;
}

const QList<int> &instrucoesDoModelo(const QString &tipoCobranca)
{
    static const QList<int> cobranca{1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17};
    static const QList<int> desconto{1, 2, 4, 18};
    return tipoCobranca.trimmed().toUpper() == u"C" ? cobranca : desconto;
}

QString legendaInstrucaoModelo(int codigo)
{
    switch (codigo) {
    case 1:
        return QStringLiteral("Abatimento");
    case 2:
    case 3:
    case 4:
        return QStringLiteral("Desconto");
    case 8:
    case 9:
    case 10:
        return QStringLiteral("Juros");
    case 12:
    case 13:
    case 14:
        return QStringLiteral("Multa");
    case 15:
        return QStringLiteral("Baixa");
    case 16:
    case 17:
        return QStringLiteral("Protesto");
    case 18:
        return QStringLiteral("Taxa Desconto");
    default:
        return {};
    }
}

QString mensagemErroModelo(const QString &descricao)
{
    return descricao + u'\r' + MensagemVerifiqueModelo;
}

QString descricaoLinhaInvalida(const QString &chave, const LinhaModelo &linha)
{
    return QStringLiteral("O valor de %1 (\"%2\") não é um número de linha da lista.").arg(chave, linha.texto.trimmed());
}

} // namespace fx::titles
