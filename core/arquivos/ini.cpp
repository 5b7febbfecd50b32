#include "core/arquivos/ini.h"

#include "core/arquivos/arquivotexto.h"
#include "core/arquivos/cp1252.h"
#include "core/erro.h"

#include <optional>
#include <vector>

namespace fx::Ini {
namespace {

bool branco(QChar c) { return c == u' ' || c == u'\t' || c == u'\r'; }

QStringView aparado(QStringView texto)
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

        // Bytes and characters are one to one in this code page, so
        // positions found in the text are positions in the file.
        const QString texto = Cp1252::decodificar(QByteArrayView(bytes).sliced(inicio, fim - inicio));
        qsizetype p = 0;
        while (p < texto.size() && branco(texto[p]))
            ++p;
        linha.vazia = p == texto.size();
        if (!linha.vazia && texto[p] == u'[') {
            const qsizetype fecha = texto.lastIndexOf(u']');
            if (fecha > p) {
                linha.tipo = Linha::Tipo::Secao;
                linha.nome = aparado(QStringView(texto).sliced(p + 1, fecha - p - 1)).toString();
            }
        } else if (!linha.vazia && texto[p] != u';') {
            const qsizetype igual = texto.indexOf(u'=', p);
            if (igual >= 0) {
                linha.tipo = Linha::Tipo::Chave;
                linha.nome = aparado(QStringView(texto).sliced(p, igual - p)).toString();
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

QString valorLido(QStringView bruto)
{
    QStringView valor = aparado(bruto);
    if (valor.size() >= 2 && (valor.front() == u'"' || valor.front() == u'\'') && valor.back() == valor.front())
        valor = valor.sliced(1, valor.size() - 2);
    return valor.toString();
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

QString lerOuRecusar(const QString &arquivo, QStringView secao, QStringView chave, QStringView padrao)
{
    const std::optional<QByteArray> lidos = ArquivoTexto::lerBytesSeExistir(arquivo);
    if (!lidos)
        return padraoLido(padrao);
    const QByteArray &bytes = *lidos;
    const auto linhas = analisar(bytes);
    const auto cabecalho = acharSecao(linhas, secao);
    if (!cabecalho)
        return padraoLido(padrao);
    const auto busca = acharChave(linhas, *cabecalho, chave);
    if (!busca.chave)
        return padraoLido(padrao);
    const Linha &linha = linhas[*busca.chave];
    return valorLido(Cp1252::decodificar(QByteArrayView(bytes).sliced(linha.inicioValor, linha.fimConteudo - linha.inicioValor)));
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
