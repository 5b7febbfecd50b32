#include "core/arquivos/ini.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cp1252.h"
#include "core/erro.h"

#include <optional>
#include <vector>

namespace fx::Ini {
namespace {

bool branco(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }
bool branco(char c) { return c == ' ' || c == '\t' || c == '\r'; }

// Blanks off both ends, of a text or of the file's bytes.
template <typename Texto>
Texto aparado(Texto texto)
{
    qsizetype inicio = 0;
    qsizetype fim = texto.size();
    while (inicio < fim && branco(texto[inicio]))
        ++inicio;
    while (fim > inicio && branco(texto[fim - 1]))
        --fim;
    return texto.sliced(inicio, fim - inicio);
}

// One line of the file as byte positions, so that a write can change a value
// and leave every other byte alone.
struct Linha {
    enum class Tipo { Secao, Chave, Outra };
    qsizetype inicio = 0;      // first byte
    qsizetype fimConteudo = 0; // where CR LF (or LF) starts
    qsizetype proxima = 0;     // first byte of the next line
    Tipo tipo = Tipo::Outra;
    QString nome;              // section or key name, trimmed
    qsizetype inicioValor = 0; // first byte of the value (after "=" and blanks)
    bool vazia = true;         // only blanks
};

std::vector<Linha> analisar(const QByteArray &bytes)
{
    std::vector<Linha> linhas;
    qsizetype inicio = 0;
    while (inicio < bytes.size()) {
        Linha linha;
        linha.inicio = inicio;
        qsizetype fim = bytes.indexOf('\n', inicio);
        linha.proxima = fim < 0 ? bytes.size() : fim + 1;
        if (fim < 0)
            fim = bytes.size();
        else if (fim > inicio && bytes[fim - 1] == '\r')
            --fim;
        linha.fimConteudo = fim;

        // The line is looked at in its bytes: the marks and blanks are ASCII,
        // which this code page keeps as they are and never makes of another
        // byte, so only the names need decoding. (The value is decoded by
        // its reader alone; a message is most of a file.)
        const QByteArrayView texto = QByteArrayView(bytes).sliced(inicio, fim - inicio);
        const auto nome = [&texto](qsizetype de, qsizetype ate) {
            return Cp1252::decodificar(aparado(texto.sliced(de, ate - de)));
        };
        qsizetype p = 0;
        while (p < texto.size() && branco(texto[p]))
            ++p;
        linha.vazia = p == texto.size();
        if (!linha.vazia && texto[p] == '[') {
            const qsizetype fecha = texto.lastIndexOf(']');
            if (fecha > p) {
                linha.tipo = Linha::Tipo::Secao;
                linha.nome = nome(p + 1, fecha);
            }
        } else if (!linha.vazia && texto[p] != ';') {
            const qsizetype igual = texto.indexOf('=', p);
            if (igual >= 0) {
                linha.tipo = Linha::Tipo::Chave;
                linha.nome = nome(p, igual);
                qsizetype v = igual + 1;
                while (v < texto.size() && branco(texto[v]))
                    ++v;
                linha.inicioValor = inicio + v;
            }
        }
        linhas.push_back(std::move(linha));
        inicio = linhas.back().proxima;
    }
    return linhas;
}

bool mesmoNome(const QString &a, QStringView b) { return QStringView(a).compare(aparado(b), Qt::CaseInsensitive) == 0; }

// A name folded one character at a time, as mesmoNome compares them: two
// names are the same name when their folded forms are equal.
QString nomeDobrado(QStringView nome)
{
    QString r = aparado(nome).toString();
    for (QChar &c : r)
        c = c.toCaseFolded();
    return r;
}

// Index of the first header of the section, if any.
std::optional<std::size_t> acharSecao(const std::vector<Linha> &linhas, QStringView secao)
{
    for (std::size_t i = 0; i < linhas.size(); ++i)
        if (linhas[i].tipo == Linha::Tipo::Secao && mesmoNome(linhas[i].nome, secao))
            return i;
    return std::nullopt;
}

// Index of the first key line of the section that starts at cabecalho, and
// the index of the section's last line that is not blank.
struct Busca {
    std::optional<std::size_t> chave;
    std::size_t ultimaNaoVazia;
};

Busca acharChave(const std::vector<Linha> &linhas, std::size_t cabecalho, QStringView chave)
{
    Busca busca{std::nullopt, cabecalho};
    for (std::size_t i = cabecalho + 1; i < linhas.size() && linhas[i].tipo != Linha::Tipo::Secao; ++i) {
        if (!linhas[i].vazia)
            busca.ultimaNaoVazia = i;
        if (!busca.chave && linhas[i].tipo == Linha::Tipo::Chave && mesmoNome(linhas[i].nome, chave))
            busca.chave = i;
    }
    return busca;
}

// The value's bytes decoded, once trimmed and out of their quotes.
QString valorLido(QByteArrayView bruto)
{
    QByteArrayView valor = aparado(bruto);
    if (valor.size() >= 2 && (valor.front() == '"' || valor.front() == '\'') && valor.back() == valor.front())
        valor = valor.sliced(1, valor.size() - 2);
    return Cp1252::decodificar(valor);
}

QString padraoLido(QStringView padrao)
{
    qsizetype fim = padrao.size();
    while (fim > 0 && branco(padrao[fim - 1]))
        --fim;
    return padrao.left(fim).toString();
}

[[noreturn]] void recusar(const QString &arquivo, const QString &motivo)
{
    throw Erro(Cp1252::CaractereRecusado, QStringLiteral("Não é possível gravar no arquivo %1: %2").arg(arquivo, motivo));
}

QByteArray bytesDoTexto(const QString &arquivo, QStringView texto)
{
    if (texto.contains(u'\r') || texto.contains(u'\n'))
        recusar(arquivo, QStringLiteral("o texto contém uma quebra de linha."));
    auto bytes = Cp1252::codificar(texto);
    if (!bytes)
        recusar(arquivo, QStringLiteral("o texto contém um caractere fora do padrão Windows-1252."));
    return *bytes;
}

} // namespace

QString Secao::valor(QStringView chave, QStringView padrao) const
{
    const auto achado = m_valores.constFind(nomeDobrado(chave));
    return achado == m_valores.cend() ? padraoLido(padrao) : *achado;
}

Secao lerSecaoOuRecusar(const QString &arquivo, QStringView secao)
{
    Secao lida;
    const std::optional<QByteArray> lidos = ArquivoTexto::lerBytesSeExistir(arquivo);
    if (!lidos)
        return lida;
    const QByteArray &bytes = *lidos;
    const auto linhas = analisar(bytes);
    const auto cabecalho = acharSecao(linhas, secao);
    if (!cabecalho)
        return lida;
    for (std::size_t i = *cabecalho + 1; i < linhas.size() && linhas[i].tipo != Linha::Tipo::Secao; ++i) {
        const Linha &linha = linhas[i];
        if (linha.tipo != Linha::Tipo::Chave)
            continue;
        // The first line of a key counts, as acharChave finds it.
        const QString nome = nomeDobrado(linha.nome);
        if (lida.m_valores.contains(nome))
            continue;
        lida.m_valores.insert(nome,
                              valorLido(QByteArrayView(bytes).sliced(linha.inicioValor, linha.fimConteudo - linha.inicioValor)));
    }
    return lida;
}

QString lerOuRecusar(const QString &arquivo, QStringView secao, QStringView chave, QStringView padrao)
{
    return lerSecaoOuRecusar(arquivo, secao).valor(chave, padrao);
}

QString ler(const QString &arquivo, QStringView secao, QStringView chave, QStringView padrao)
{
    try {
        return lerOuRecusar(arquivo, secao, chave, padrao);
    } catch (const Erro &) {
        return padraoLido(padrao);
    }
}

void escrever(const QString &arquivo, QStringView secao, QStringView chave, QStringView valor)
{
    const QStringView nomeSecao = aparado(secao);
    const QStringView nomeChave = aparado(chave);
    if (nomeChave.isEmpty())
        recusar(arquivo, QStringLiteral("o nome da chave está vazio."));
    if (nomeChave.contains(u'=') || nomeChave.startsWith(u'[') || nomeChave.startsWith(u';'))
        recusar(arquivo, QStringLiteral("o nome da chave \"%1\" não é aceito.").arg(nomeChave));
    if (nomeSecao.contains(u']'))
        recusar(arquivo, QStringLiteral("o nome da seção \"%1\" não é aceito.").arg(nomeSecao));
    const QByteArray bytesSecao = bytesDoTexto(arquivo, nomeSecao);
    const QByteArray bytesChave = bytesDoTexto(arquivo, nomeChave);
    const QByteArray bytesValor = bytesDoTexto(arquivo, valor);
    const QByteArray linhaNova = bytesChave + '=' + bytesValor + "\r\n";

    // The writer first: what is not a file of ours (a folder, a link, a
    // FIFO in its place) is refused before anything is read.
    ArquivoTexto::Gravador gravador(arquivo, ArquivoTexto::Modo::Substituir);
    QByteArray bytes = ArquivoTexto::lerBytesSeExistir(arquivo).value_or(QByteArray());
    const auto linhas = analisar(bytes);

    if (const auto cabecalho = acharSecao(linhas, nomeSecao)) {
        const auto busca = acharChave(linhas, *cabecalho, nomeChave);
        if (busca.chave) {
            const Linha &linha = linhas[*busca.chave];
            bytes.replace(linha.inicioValor, linha.fimConteudo - linha.inicioValor, bytesValor);
        } else {
            const Linha &ultima = linhas[busca.ultimaNaoVazia];
            QByteArray insercao = linhaNova;
            if (ultima.proxima == ultima.fimConteudo) // the last line of the file, without its end
                insercao.prepend("\r\n");
            bytes.insert(ultima.proxima, insercao);
        }
    } else {
        if (!bytes.isEmpty() && !bytes.endsWith('\n'))
            bytes.append("\r\n");
        bytes.append('[' + bytesSecao + "]\r\n" + linhaNova);
    }
    gravador.escreverBytes(bytes);
    gravador.concluir();
}

QString lerPrimeiraLinha(const QString &arquivo)
{
    const QByteArray bytes = ArquivoTexto::lerBytesSeExistir(arquivo).value_or(QByteArray());
    const qsizetype fim = bytes.indexOf('\n');
    return ArquivoTexto::separarLinhas(fim < 0 ? bytes : bytes.left(fim + 1)).value(0);
}

} // namespace fx::Ini
