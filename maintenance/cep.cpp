/*
 * Parses the bank's CEP-range file and replaces the rows of TBCEP_PORTADORA with its ranges.
 * BprCarrega_CepPortadora reads and checks the whole file through lerArquivoTabela, empties the
 * table when it has rows, then walks the lines with paraCadaLinha. Each "1001" line becomes a
 * LinhaCep through lerLinhaCep and is inserted. Fields are cut from both ends of the line after
 * its trailing spaces are removed, so a wider line only widens the locality. Failures come back as
 * a Desfecho rather than an exception, and the caller's transaction undoes the writes.
 * comandoImportacaoCep pairs the import with falhaCargaCep for executarImportacao.
 */
#include "maintenance/cep.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/globais.h"

#include <exception>

namespace fx::maintenance {
namespace {

// The bytes of a data line at least: the marks, bank, agency, the two CEPs
// and the carrier type.
constexpr qsizetype TamanhoMinimoLinha = 28;
// Widest locality kept: a trimmed locality longer than this refuses the line, and a shorter one is
// padded to it.
constexpr qsizetype TamanhoLocalidade = 20;
// The progress estimate takes a line of the file as 50 bytes (48 and CR LF).
constexpr double BytesPorLinhaCep = 50.0;
// Lines between two repaints of the wait window.
constexpr qint64 LinhasEntreRepinturasCep = 200;

// Drops trailing spaces only; tabs and other blanks stay.
QStringView semBrancosDireita(QStringView texto)
{
    while (!texto.isEmpty() && texto.back() == u' ')
        texto.chop(1);
    return texto;
}

QStringView semBrancos(QStringView texto)
{
    texto = semBrancosDireita(texto);
    while (!texto.isEmpty() && texto.front() == u' ')
        texto = texto.sliced(1);
    return texto;
}

// True only for exactly eight characters, each '0' to '9'.
bool oitoDigitos(QStringView cep)
{
    if (cep.size() != 8)
        return false;
    for (QChar c : cep)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

// A data line ends in its carrier type, a letter: a last line that ends in
// a digit stopped inside its CEPs, although the digits before its end may
// read as two CEPs.
bool terminaNoTipo(const LinhaCep &faixa)
{
    // The type is always one character, the last of the line once its trailing spaces are gone, so
    // only a digit there marks the line as cut.
    return !(faixa.tipo.size() == 1 && faixa.tipo.front() >= u'0' && faixa.tipo.front() <= u'9');
}

[[noreturn]] void linhaInvalida(const QString &texto) { throw Erro(ErroArquivoInvalido, texto); }

} // namespace

bool linhaDadosCep(QStringView linha) { return linha.startsWith(u"1001"); }

// Works left to right and replaces only the first character of each match; with busca "'" and
// troca " ", "D'AGUA" becomes "D AGUA". An empty busca returns the text unchanged.
QString BprSubstituiTexto(QString texto, QStringView busca, QStringView troca)
{
    if (busca.isEmpty())
        return texto;
    qsizetype posicao = texto.indexOf(busca);
    while (posicao >= 0) {
        texto.replace(posicao, 1, troca.toString());
        // Searching on after the replacement: a replacement holding the
        // searched text is not replaced again.
        posicao = texto.indexOf(busca, posicao + troca.size());
    }
    return texto;
}

// For a 48-character line n is 48: the locality slice is indexes 11-30 (columns 12-31), the CEPs
// start at 31 and 39, and the type is at 47.
LinhaCep lerLinhaCep(QStringView linha)
{
    // Every field comes from the line without its trailing blanks, so that
    // blanks after the carrier type move nothing.
    const QStringView l = semBrancosDireita(linha);
    const qsizetype n = l.size();
    if (n < TamanhoMinimoLinha)
        linhaInvalida(QStringLiteral("a linha de dados tem %1 caracteres; uma linha de dados tem pelo menos %2.")
                          .arg(QString::number(n), QString::number(TamanhoMinimoLinha)));
    LinhaCep r;
    r.banco = l.sliced(4, 3).toString();
    r.agencia = l.sliced(7, 4).toString();
    // The slice ends at n - 17, where the first CEP starts, so a line of exactly 28 characters
    // gives an empty locality.
    const QStringView localidade = semBrancos(l.sliced(11, n - TamanhoMinimoLinha));
    if (localidade.size() > TamanhoLocalidade)
        linhaInvalida(QStringLiteral("a localidade \"%1\" tem mais de %2 caracteres.")
                          .arg(localidade.toString(), QString::number(TamanhoLocalidade)));
    // Apostrophes become blanks before the padding, so every stored locality is exactly 20
    // characters.
    r.localidade = BprSubstituiTexto(localidade.toString(), u"'", u" ").leftJustified(TamanhoLocalidade, u' ');
    r.cepInicial = l.sliced(n - 17, 8).toString();
    r.cepFinal = l.sliced(n - 9, 8).toString();
    r.tipo = l.sliced(n - 1, 1).toString();
    if (!oitoDigitos(r.cepInicial))
        linhaInvalida(QStringLiteral("o CEP inicial \"%1\" não tem 8 dígitos.").arg(r.cepInicial));
    if (!oitoDigitos(r.cepFinal))
        linhaInvalida(QStringLiteral("o CEP final \"%1\" não tem 8 dígitos.").arg(r.cepFinal));
    return r;
}

Desfecho falhaCargaCep(const QString &causa)
{
    Desfecho d;
    d.falhou = true;
    d.mensagem = causa.isEmpty() ? MensagemCepFalha : MensagemCepFalha + QStringLiteral("\n\n") + causa;
    d.icone = plataforma::Icone::Critico;
    return d;
}

Desfecho BprCarrega_CepPortadora(Conexao &conexao, const QString &caminho, Progresso &progresso)
{
    try {
        // Cleared at the start so the wait window refuses to close until executarImportacao sets
        // it back.
        gbImportacaoConcluida = false;
        // The whole file is read and checked before a row is touched.
        const QByteArray bytes = lerArquivoTabela(caminho);
        // The bar's maximum is an estimate: a 1 600 000-byte file gives 32000. It can be
        // fractional, so it is written with the workstation's decimal separator.
        const double maximo = double(bytes.size()) / BytesPorLinhaCep;
        const QString totalEstimado = numeroEstacao(maximo);
        progresso.mostrar(maximo, DescricaoEsperaCep);

        // A DELETE on a non-empty table that returns 0 gives a default outcome, which is a
        // failure, so the caller rolls back.
        if (conexao.existe(QStringLiteral("SELECT 1 FROM TBCEP_PORTADORA LIMIT 1"))
            && conexao.executar(QStringLiteral("DELETE FROM TBCEP_PORTADORA")) == 0) {
            Desfecho d;
            d.mensagem = MensagemCepExclusao;
            return d;
        }
        progresso.atualizar();

        // lidas numbers every line, data or not, so error texts name the file's own line; dados
        // counts only "1001" lines.
        qint64 lidas = 0;
        qint64 dados = 0;
        qint64 desdeAtualizacao = 0;
        bool recusada = false;
        paraCadaLinha(bytes, [&](const QString &linha, bool terminada) {
            // Clamped because lines shorter than 50 bytes can push the count past the byte-based
            // estimate.
            progresso.valor(valorLimitado(double(lidas), maximo));
            ++lidas;
            if (++desdeAtualizacao >= LinhasEntreRepinturasCep) {
                desdeAtualizacao = 0;
                progresso.painel(QStringLiteral("Importando CEP Portadora %1 de %2").arg(QString::number(lidas), totalEstimado));
                progresso.atualizar();
            }
            if (!linhaDadosCep(linha))
                return true;
            ++dados;
            LinhaCep faixa;
            try {
                faixa = lerLinhaCep(linha);
            } catch (const Erro &e) {
                // On the unterminated last line a parse error is reported as a cut file, since
                // recusarUltimaLinhaCortada throws. Any other line is refused with its line number
                // in front of the parser's text.
                if (!terminada)
                    recusarUltimaLinhaCortada(caminho, lidas);
                throw Erro(e.numero(), QStringLiteral("Linha %1 do arquivo: %2").arg(QString::number(lidas), e.descricao()));
            }
            if (!terminada && !terminaNoTipo(faixa))
                recusarUltimaLinhaCortada(caminho, lidas);
            if (!conexao.executarUm(
                    QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, "
                                   "Localidade, Cod_Banco, Cod_Agencia, Tipo_Portadora) "
                                   "VALUES (?, ?, ?, ?, ?, ?)"),
                    {faixa.cepInicial, faixa.cepFinal, faixa.localidade, faixa.banco, faixa.agencia, faixa.tipo})) {
                // Returning false stops paraCadaLinha at the first insert that adds no row.
                recusada = true;
                return false;
            }
            return true;
        });
        progresso.valor(valorLimitado(double(lidas), maximo));

        Desfecho d;
        // A failed insert takes precedence over an empty file. Both keep falhou at its default
        // true, so the caller rolls back.
        if (recusada) {
            d.mensagem = MensagemCepInclusao;
        } else if (dados == 0) {
            d.mensagem = MensagemCepSemDados;
            d.painel = MensagemCepSemDados;
        } else {
            d.falhou = false;
            d.mensagem = MensagemCepSucesso;
            d.icone = plataforma::Icone::Informacao;
            d.painel = MensagemCepSucesso;
        }
        return d;
    } catch (const Erro &e) {
        Desfecho d = falhaCargaCep(e.descricao());
        if (!e.textoDoMotor().vazio())
            d.textosDoMotor << e.textoDoMotor();
        return d;
    } catch (const std::exception &e) {
        return falhaCargaCep(QString::fromLocal8Bit(e.what()));
    }
}

// avisoCompactacao is left empty and processarEventosNoFim false.
ComandoImportacao comandoImportacaoCep()
{
    ComandoImportacao c;
    c.descricaoEspera = DescricaoEsperaCep;
    c.importar = &BprCarrega_CepPortadora;
    c.falha = &falhaCargaCep;
    return c;
}

} // namespace fx::maintenance
