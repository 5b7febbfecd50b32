/*
 * Reads and writes the title model file. lerDadosPadrao turns one read of it (a ModeloLido) into a
 * DadosPadrao record: it normalizes the modality and printing party, blanks empty texts and turns
 * the messages' escapes back into line breaks. linhasModelo builds the file's lines in a fixed
 * order, and gravarModelo hands them to ArquivoTexto for writing. modeloExiste and apagarModelo
 * check for and remove the file at arquivoModelo(), turning failures into a reason text or an
 * Erro. The instruction codes tie both sides together: instrucoesDoModelo gives what the entry
 * screen restores per modality, InstrucoesGravadas gives what the file holds, and
 * legendaInstrucaoModelo gives each code its box caption.
 */
#include "titles/base/modelotitulo.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/modelo.h"
#include "core/erro.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <unistd.h>

namespace fx::titles {

// The number is not zero-padded: n = 12 with fim "prazo" gives "instrucao12_prazo", and n = 4 with
// "data" gives "instrucao4_data".
QString chave::instrucao(int n, const char *fim) { return QStringLiteral("instrucao%1_").arg(n) + QLatin1String(fim); }

bool modeloExiste(QString *recusa)
{
    // Cleared first, so a caller reusing the same string never keeps the reason from an earlier
    // call.
    if (recusa)
        recusa->clear();
    try {
        // A missing file gives an empty optional, so the result is false with no reason; only a
        // thrown Erro fills recusa.
        return ArquivoTexto::lerBytesSeExistir(arquivoModelo()).has_value();
    } catch (const Erro &e) {
        if (recusa)
            *recusa = e.descricao();
        return false;
    }
}

QString mensagemModeloIlegivel(const QString &recusa)
{
    return recusa + QStringLiteral("\n\nNão foi possível ler o modelo de títulos: a inclusão segue sem os dados do modelo.");
}

std::optional<int> LinhaModelo::numero() const
{
    // Surrounding blanks are dropped, so " 3 " still reads as row 3.
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    // A whole number with an optional sign, as a list position is written;
    // anything else ("1a", "2,5", a letter) is no row number.
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok)
        return std::nullopt;
    // Zero and negative values come back as they are; whether they name a real row is left to the
    // caller.
    return n;
}

bool InstrucaoPadrao::preenchida() const
{
    return !data.trimmed().isEmpty() || !prazo.trimmed().isEmpty() || !percentual.trimmed().isEmpty()
           || !valor.trimmed().isEmpty();
}

DadosPadrao lerDadosPadrao() { return lerDadosPadrao(lerModelo()); }

DadosPadrao lerDadosPadrao(const ModeloLido &modelo)
{
    DadosPadrao p;
    // Every key is taken from the one ModeloLido, so the file is not read again for each key.
    const auto ler = [&modelo](const QString &k) { return modelo.valor(k); };
    // A blank value is the empty text; any other is kept as stored.
    const auto lerTexto = [&ler](const QString &k) {
        const QString v = ler(k);
        return v.trimmed().isEmpty() ? QString() : v;
    };

    // Without a modality line, or with any other letter, the model loads as
    // Desconto.
    p.tipoCobranca = ler(chave::TipoCobranca).trimmed().toUpper() == u"C" ? QStringLiteral("C") : QStringLiteral("D");
    // A lowercase "b" becomes "B"; any value other than B or C, "X" for example, leaves
    // tipoImpressao empty.
    const QString impressao = ler(chave::TipoImpressao).trimmed().toUpper();
    p.tipoImpressao = (impressao == u"B" || impressao == u"C") ? impressao : QString();

    // The rows bypass lerTexto, keeping a blank value as stored, so that LinhaModelo itself tells
    // vazia from invalida.
    p.bloqueto.texto = ler(chave::Bloqueto);
    p.carteira.texto = ler(chave::Carteira);
    p.documento.texto = ler(chave::Documento);

    p.dataEmissao = lerTexto(chave::DataEmissao);
    p.valorTitulo = lerTexto(chave::ValorTitulo);
    p.tipoVencimento = lerTexto(chave::TipoVencimento);
    p.dataVencimento = lerTexto(chave::DataVencimento);
    p.aceite = lerTexto(chave::Aceite);

    // Every message may hold "¨¨¨" for its line breaks, the beneficiary's
    // too: the defaults editor writes them so for the three.
    const auto lerMensagem = [&lerTexto](const QString &k) { return decodificarQuebrasModelo(lerTexto(k)); };
    p.mensagemFrente = lerMensagem(chave::MensagemFrente);
    p.mensagemCedente = lerMensagem(chave::MensagemCedente);
    p.mensagemVerso = lerMensagem(chave::MensagemVerso);

    // All 18 instructions' four keys are read, including those the file never writes; those read
    // as empty.
    for (int n = 1; n <= int(p.instrucoes.size()); ++n) {
        // n starts at 1 so the key number matches the instruction code, while the array index is n
        // - 1.
        InstrucaoPadrao &i = p.instrucoes[size_t(n - 1)];
        const auto lerInstrucao = [n, &lerTexto](const char *fim) { return lerTexto(chave::instrucao(n, fim)); };
        i.data = lerInstrucao("data");
        i.prazo = lerInstrucao("prazo");
        i.percentual = lerInstrucao("percentual");
        i.valor = lerInstrucao("valor");
    }
    return p;
}

const QList<int> &instrucoesDoModelo(const QString &tipoCobranca)
{
    // Static, so the returned reference stays valid after the call.
    static const QList<int> cobranca{1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17};
    static const QList<int> desconto{1, 2, 4, 18};
    // "c" in any case, with blanks around, selects Cobrança; every other value, the empty text
    // included, selects Desconto.
    return tipoCobranca.trimmed().toUpper() == u"C" ? cobranca : desconto;
}

QString legendaInstrucaoModelo(int codigo)
{
    // Codes 5, 6, 7 and 11, and anything outside 1 to 18, reach default and get an empty caption.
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

namespace {

// The instructions kept in the file, in the order of their lines (17 has its
// date line alone, between 16 and 18).
const int InstrucoesGravadas[] = {1, 2, 4, 8, 9, 10, 12, 13, 14, 15, 16, 17, 18};

} // namespace

bool instrucaoGuardadaNoModelo(int codigo)
{
    // A linear search over the 13 stored codes.
    return std::ranges::find(InstrucoesGravadas, codigo) != std::end(InstrucoesGravadas);
}

QStringList linhasModelo(const ModeloParaGravar &m)
{
    QStringList l;
    const auto linha = [&l](const QString &chave, const QString &valor) { l << chave + u'=' + valor; };
    // The section header comes first, so every key after it lands in SecaoDadosPadrao.
    l << QLatin1Char('[') + SecaoDadosPadrao + QLatin1Char(']');
    linha(chave::DataEmissao, m.dataEmissao);
    linha(chave::ValorTitulo, m.valorTitulo);
    linha(chave::TipoVencimento, m.tipoVencimento);
    linha(chave::DataVencimento, m.dataVencimento);
    linha(chave::Aceite, m.aceite);
    // An empty modality writes no line, and lerDadosPadrao reads that back as "D".
    if (!m.tipoCobranca.isEmpty())
        linha(chave::TipoCobranca, m.tipoCobranca);
    if (!m.tipoImpressao.isEmpty())
        linha(chave::TipoImpressao, m.tipoImpressao);
    linha(chave::Instrucoes, m.instrucoes ? QStringLiteral("S") : QStringLiteral("N"));
    // The beneficiary's message is escaped like the other two, so that a
    // line break never ends its line.
    linha(chave::MensagemFrente, codificarQuebrasModelo(m.mensagemFrente));
    linha(chave::MensagemVerso, codificarQuebrasModelo(m.mensagemVerso));
    linha(chave::MensagemCedente, codificarQuebrasModelo(m.mensagemCedente));
    // Walking InstrucoesGravadas keeps the instructions' lines in the file's fixed order.
    for (int n : InstrucoesGravadas) {
        // m.instrucao is indexed from 0, so code 18 reads element 17.
        const std::optional<InstrucaoPadrao> &i = m.instrucao[size_t(n - 1)];
        if (n == 17) {
            // Instruction 17 is a mark only: "S" when ticked, an empty value otherwise, and no
            // prazo, percentual or valor lines.
            linha(chave::instrucao(n, "data"), i ? QStringLiteral("S") : QString());
            continue;
        }
        // An unticked instruction still writes its four lines, each with an empty value.
        const InstrucaoPadrao v = i.value_or(InstrucaoPadrao{});
        linha(chave::instrucao(n, "data"), v.data);
        linha(chave::instrucao(n, "prazo"), v.prazo);
        linha(chave::instrucao(n, "percentual"), v.percentual);
        linha(chave::instrucao(n, "valor"), v.valor);
    }
    // The comparison is exact, so only an explicit "D" writes empty row lines; "C" or "" writes
    // none for an unchosen row.
    const bool desconto = m.tipoCobranca == u"D";
    const auto linhaLista = [&](const QString &chave, const std::optional<int> &n) {
        if (n)
            linha(chave, QString::number(*n));
        else if (desconto)
            linha(chave, QString());
    };
    linhaLista(chave::Bloqueto, m.bloqueto);
    linhaLista(chave::Carteira, m.carteira);
    linhaLista(chave::Documento, m.documento);
    return l;
}

void gravarModelo(const ModeloParaGravar &m) { ArquivoTexto::escreverLinhas(arquivoModelo(), linhasModelo(m)); }

void apagarModelo()
{
    const QByteArray caminho = QFile::encodeName(arquivoModelo());
    // ENOENT means there was nothing to delete, which counts as success.
    if (::unlink(caminho.constData()) == 0 || errno == ENOENT)
        return;
    // The cause in Portuguese, never the system's own words.
    const int erro = errno;
    // The Erro carries the system's error number alongside the Portuguese text.
    throw Erro(arquivos::numeroDoErroSistema(erro),
               QStringLiteral("Não foi possível apagar o arquivo modelo.fxt.\n\n") + arquivos::textoDoErroSistema(erro));
}

// A bare '\r' separates the failure's text from MensagemVerifiqueModelo.
QString mensagemErroModelo(const QString &descricao) { return descricao + u'\r' + MensagemVerifiqueModelo; }

QString descricaoLinhaInvalida(const QString &chave, const LinhaModelo &linha)
{
    // The value is quoted trimmed, the same form numero() tried to read.
    return QStringLiteral("O valor de %1 (\"%2\") não é um número de linha da lista.").arg(chave, linha.texto.trimmed());
}

} // namespace fx::titles
