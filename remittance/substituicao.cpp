#include "remittance/substituicao.h"

#include "bankfiles/layout400.h"
#include "bankfiles/layout_remessa.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/errossistema.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "remittance/resumo.h"

#include <QDir>
#include <QHash>

#include <algorithm>
#include <cerrno>

#include <sys/stat.h>

namespace fx::remittance {

namespace {

// A remittance the database holds as sent, as the user knows it.
struct RemessaEnviada {
    QString data;
    qint64 numero = 0;
};

// What the runs that recorded the file's digest say of it: whether one did
// (the file is then judged by them alone), and the remittance of one held
// as sent.
struct PeloResumo {
    bool gravado = false;
    std::optional<RemessaEnviada> enviada;
};

PeloResumo peloResumo(Conexao &conexao, arquivos::ArquivoExterno &arquivo)
{
    struct Gravacao {
        RemessaEnviada remessa;
        QString resumo;
        bool enviada = false;
    };
    const qint64 tamanho = arquivo.tamanho();
    // The digests of this version's form that record the file's size, and
    // every digest of an earlier version's form; held as sent only while the
    // marks of its date and number are there and its run is the last of
    // that date and number.
    QList<Gravacao> gravacoes;
    conexao.ler(
        QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo, %1 AND Resumo_arquivo = %2 FROM TBREMESSA"
                       " WHERE Resumo_arquivo LIKE ? OR (Resumo_arquivo <> '' AND Resumo_arquivo NOT LIKE 'sha256:%')")
            .arg(condicaoRemessaEnviada(QStringLiteral("TBREMESSA.data_remessa"), QStringLiteral("TBREMESSA.num_remessa")),
                 resumoDaRemessa(QStringLiteral("TBREMESSA.data_remessa"), QStringLiteral("TBREMESSA.num_remessa"))),
        {QStringLiteral("sha256:%1:%").arg(tamanho)}, [&gravacoes](const Linha &linha) {
            gravacoes.append({{linha.texto(0), linha.inteiro(1)}, linha.texto(2), linha.inteiro(3) != 0});
        });
    PeloResumo r;
    if (gravacoes.isEmpty())
        return r;
    const LeitorEm ler = [&arquivo](qint64 posicao, char *destino, qint64 n) { return arquivo.lerEm(posicao, destino, n); };
    // The whole file read once, for the digests of this version's form.
    std::optional<std::optional<QString>> dele;
    for (const Gravacao &g : std::as_const(gravacoes)) {
        bool mesmo = false;
        if (tamanhoDoResumo(g.resumo)) {
            if (!dele)
                dele = resumoDoConteudo(tamanho, ler);
            mesmo = *dele == g.resumo;
        } else {
            mesmo = conferirResumo(tamanho, g.resumo, ler);
        }
        if (!mesmo)
            continue;
        r.gravado = true;
        if (g.enviada && !r.enviada)
            r.enviada = g.remessa;
    }
    return r;
}

// The digits of a field, as a number; nullopt when it holds anything else.
std::optional<qint64> numeroDoCampo(QByteArrayView campo)
{
    if (campo.isEmpty() || !std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return campo.toLongLong();
}

// A file no run recorded: a remittance of the writer's form whose title and
// request records carry nosso números the database holds as sent by the
// header's beneficiary with the header's date; of the remittances that
// carried them, the one that carried most of them.
std::optional<RemessaEnviada> peloConteudo(Conexao &conexao, bankfiles::LinhasArquivo400 &linhas)
{
    namespace remessa = bankfiles::remessa;
    QByteArrayView linha;
    qsizetype tamanho = 0;
    if (!linhas.lerLinha(linha, bankfiles::TamanhoRegistro, tamanho)
        || bankfiles::campo(linha, remessa::header::Identificacao) != QByteArrayView("01REMESSA"))
        return std::nullopt;
    const QByteArrayView cedente = bankfiles::campo(linha, remessa::header::CodigoCedente);
    const QByteArrayView data = bankfiles::campo(linha, remessa::header::DataGeracao);
    if (!numeroDoCampo(cedente) || cedente.size() != remessa::header::CodigoCedente.largura || !numeroDoCampo(data)
        || data.size() != remessa::header::DataGeracao.largura)
        return std::nullopt;
    const QString dataRemessa = bankfiles::dataMostrada(QString::fromLatin1(data));
    const QHash<qint64, QSet<qint64>> enviados = nossosNumerosEnviados(conexao, QString::fromLatin1(cedente), dataRemessa);
    if (enviados.isEmpty())
        return std::nullopt;
    // The nosso número's eight digits, before its two check digits.
    constexpr qsizetype Digitos = 8;
    QHash<qint64, qint64> carregados;
    while (linhas.lerLinha(linha, bankfiles::TamanhoRegistro, tamanho)) {
        if (!linha.startsWith('1'))
            continue;
        const QByteArrayView campo = bankfiles::campo(linha, remessa::detalhe::NossoNumero);
        const std::optional<qint64> nosso = numeroDoCampo(campo.first(std::min(Digitos, campo.size())));
        if (!nosso)
            continue;
        if (const auto i = enviados.constFind(*nosso); i != enviados.constEnd())
            for (const qint64 numero : *i)
                ++carregados[numero];
    }
    std::optional<RemessaEnviada> r;
    qint64 mais = 0;
    for (auto i = carregados.cbegin(); i != carregados.cend(); ++i)
        if (i.value() > mais || (i.value() == mais && r && i.key() < r->numero)) {
            mais = i.value();
            r = RemessaEnviada{dataRemessa, i.key()};
        }
    return r;
}

} // namespace

std::optional<QString> recusaDeSubstituicao(Conexao &conexao, const QString &caminho,
                                            const std::optional<IdentidadeArquivo> &acordado)
{
    const QString mostrado = QDir::toNativeSeparators(caminho);
    std::optional<RemessaEnviada> enviada;
    try {
        // Opened once: judged by its digest and, failing that, by its lines.
        bankfiles::LinhasArquivo400 linhas(caminho, tamanhoMaximoRemessa());
        arquivos::ArquivoExterno &arquivo = linhas.arquivo();
        struct stat estado { };
        if (acordado
            && (::fstat(arquivo.descritor(), &estado) != 0 || quint64(estado.st_dev) != acordado->dispositivo
                || quint64(estado.st_ino) != acordado->inode))
            return std::nullopt;
        const PeloResumo resumo = peloResumo(conexao, arquivo);
        enviada = resumo.gravado ? resumo.enviada : peloConteudo(conexao, linhas);
    } catch (const arquivos::FalhaDoSistema &e) {
        if (e.erroSistema() == ENOENT)
            return std::nullopt;
        QString causa = arquivos::textoDoErroSistema(e.erroSistema());
        if (causa.endsWith(u'.'))
            causa.chop(1);
        return QStringLiteral("O arquivo '%1' não pode ser substituído, porque não foi possível conferir se ele é o de uma"
                              " remessa enviada: %2")
            .arg(mostrado, causa);
    } catch (const Erro &e) {
        // Larger than a remittance file can be, or no regular file: no
        // remittance.
        if (e.numero() == arquivos::ErroArquivoRecusado)
            return std::nullopt;
        throw;
    }
    if (!enviada)
        return std::nullopt;
    return QStringLiteral("O arquivo '%1' é o da remessa %2 de %3, que consta como enviada, e não pode ser substituído")
        .arg(mostrado)
        .arg(enviada->numero)
        .arg(enviada->data);
}

} // namespace fx::remittance
