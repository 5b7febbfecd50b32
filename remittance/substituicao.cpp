#include "remittance/substituicao.h"

#include "bankfiles/layout400.h"
#include "bankfiles/layout_remessa.h"
#include "bankfiles/linhas.h"
#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/errossistema.h"
#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/remessasenviadas.h"
#include "core/valores/datas.h"
#include "remittance/resumo.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QSet>

#include <algorithm>
#include <cerrno>
#include <utility>

#include <sys/stat.h>

namespace fx::remittance {

namespace {

// A remittance the database holds as sent, as the user knows it.
struct RemessaEnviada {
    QString data;
    qint64 numero = 0;
};

// The remittance held as sent whose run recorded the file's digest; nothing
// when no run did, or only runs whose remittance is not held as sent (an
// undone one, one a restore took back): the file is then judged by its
// records, which may carry titles another remittance holds as sent. The
// file is read once at most, whatever the number of digests.
std::optional<RemessaEnviada> peloResumo(Conexao &conexao, arquivos::ArquivoExterno &arquivo)
{
    const qint64 tamanho = arquivo.tamanho();
    // The digests of this version's form that record the file's size, and
    // every digest of an earlier version's form, of the runs whose
    // remittance is held as sent: the marks of its date and number are
    // there, and its run is the last of that date and number.
    QList<RemessaEnviada> remessas;
    QStringList resumos;
    conexao.ler(
        QStringLiteral("SELECT data_remessa, num_remessa, Resumo_arquivo FROM TBREMESSA"
                       " WHERE (Resumo_arquivo LIKE ? OR (Resumo_arquivo <> '' AND Resumo_arquivo NOT LIKE 'sha256:%'))"
                       " AND %1 AND Resumo_arquivo = %2")
            .arg(condicaoRemessaEnviada(QStringLiteral("TBREMESSA.data_remessa"), QStringLiteral("TBREMESSA.num_remessa")),
                 resumoDaRemessa(QStringLiteral("TBREMESSA.data_remessa"), QStringLiteral("TBREMESSA.num_remessa"))),
        {QStringLiteral("sha256:%1:%").arg(tamanho)}, [&](const Linha &linha) {
            remessas.append({linha.texto(0), linha.inteiro(1)});
            resumos.append(linha.texto(2));
        });
    const LeitorEm ler = [&arquivo](qint64 posicao, char *destino, qint64 n) { return arquivo.lerEm(posicao, destino, n); };
    if (const std::optional<qsizetype> i = resumoQueOArquivoTem(tamanho, resumos, ler))
        return remessas.at(*i);
    return std::nullopt;
}

// The digits of a field, as a number; nullopt when it holds anything else.
std::optional<qint64> numeroDoCampo(QByteArrayView campo)
{
    if (campo.isEmpty() || !std::all_of(campo.begin(), campo.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return std::nullopt;
    return campo.toLongLong();
}

// The next record of a file as this check reads it: a line ends at a CR,
// an LF or a CR LF alike (an editor may have saved the file with LF ends),
// and a blank line (one left by an editor, or typed) is passed over. Of each
// line its first 400 bytes are kept.
bool proximoRegistro(bankfiles::LinhasArquivo400 &linhas, QByteArrayView &registro)
{
    qsizetype tamanho = 0;
    while (linhas.lerLinha(registro, bankfiles::TamanhoRegistro, tamanho))
        if (!registro.trimmed().isEmpty())
            return true;
    return false;
}

// A record of the file, as the database knows what a remittance carried: the
// beneficiary, the kind of item it is part of (TBREMESSA_ITEM's Tipo) and
// the value of the nosso número.
struct ItemLido {
    QString cedente;
    char tipo = 0;
    qint64 nosso = 0;
    friend bool operator==(const ItemLido &, const ItemLido &) = default;
    friend size_t qHash(const ItemLido &i, size_t semente = 0) { return qHashMulti(semente, i.cedente, i.tipo, i.nosso); }
};

// The kind of item, as TBREMESSA_ITEM writes it, a record is part of: a
// title's entry counts only against titles sent, a request's record only
// against requests of its kind.
char tipoDoItem(bankfiles::remessa::TipoRegistroRemessa tipo)
{
    using bankfiles::remessa::TipoRegistroRemessa;
    switch (tipo) {
    case TipoRegistroRemessa::Entrada:
        return 'G';
    case TipoRegistroRemessa::Alteracao:
        return 'A';
    case TipoRegistroRemessa::Baixa:
        return 'B';
    }
    return 0;
}

// The remittances that carried an item of the beneficiary (its kind and the
// value of its nosso número) while they hold it as sent, the item's marks
// its remittance's now (TBREMESSA_ITEM, by the index of the beneficiary and
// the nosso número, and each mark by its row's key): their dates and
// numbers.
class RemessasQueOLevam {
public:
    explicit RemessasQueOLevam(Conexao &conexao)
        : m_comando(conexao, sql())
    { }

    QList<RemessaEnviada> de(const ItemLido &item)
    {
        QList<RemessaEnviada> r;
        m_comando.vincular({item.cedente, item.nosso, QString(QLatin1Char(item.tipo))});
        while (m_comando.proxima())
            r.append({m_comando.linha().texto(0), m_comando.linha().inteiro(1)});
        m_comando.encerrar();
        return r;
    }

private:
    static QString sql()
    {
        return QStringLiteral("SELECT DISTINCT I.data_remessa, I.num_remessa FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ?"
                              " AND I.Nosso_Numero = ? AND I.Tipo = ? AND I.num_remessa > 0 AND %1")
            .arg(condicaoItemEnviado(QStringLiteral("I")));
    }

    ComandoSql m_comando;
};

// What a file no run recorded (or one changed since) carries.
struct PeloConteudo {
    std::optional<RemessaEnviada> remessa;
    // Found by its nosso números alone: its header is none the check reads,
    // or its date is none that sent them; or the remittance did not carry
    // every record of the file, or another one held as sent carried some:
    // the file carries titles or requests of it, and is not its file.
    bool soPelosNumeros = false;
};

// A field of digits of its whole width, as its text; nullopt otherwise.
std::optional<QString> digitosDoCampo(QByteArrayView registro, const bankfiles::Campo400 &c)
{
    const QByteArrayView campo = bankfiles::campo(registro, c);
    if (campo.size() != c.largura || !numeroDoCampo(campo))
        return std::nullopt;
    return QString::fromLatin1(campo);
}

// A file no run recorded: a remittance of the writer's form whose title and
// request records carry nosso números the database holds as sent by the
// header's beneficiary with the header's date, or, when that date sent none
// of them (its header's date changed by hand) or the header cannot be read
// (an editor changed the first line), by the remittances that carried each
// record's beneficiary and nosso número and hold them as sent; of those, the
// one that carried most of them. A record counts only against items of its
// own kind (a title's entry against titles sent, a write-off request's
// record against write-off requests, an alteration's against alterations):
// a file of requests is never taken for the remittance of the titles' entries.
// The lines are read as the file's text (LinhasArquivo400::reconhecerTexto,
// asked by the caller).
PeloConteudo peloConteudo(Conexao &conexao, bankfiles::LinhasArquivo400 &linhas)
{
    namespace remessa = bankfiles::remessa;
    PeloConteudo r;
    QByteArrayView linha;
    if (!proximoRegistro(linhas, linha))
        return r;
    // The header, when the first record is one the writer's form gives.
    std::optional<QString> codCedente;
    std::optional<QString> dataRemessa;
    const bool comHeader = bankfiles::campo(linha, remessa::header::Identificacao) == QByteArrayView("01REMESSA");
    if (comHeader) {
        codCedente = digitosDoCampo(linha, remessa::header::CodigoCedente);
        if (const std::optional<QString> data = digitosDoCampo(linha, remessa::header::DataGeracao))
            dataRemessa = bankfiles::dataMostrada(*data);
    }
    // The nosso número's eight digits, before its two check digits, each
    // under the beneficiary its record names (the header's where the record
    // names none).
    constexpr qsizetype Digitos = 8;
    QList<ItemLido> nossos;
    for (bool ler = !comHeader; ler || proximoRegistro(linhas, linha); ler = false) {
        const std::optional<remessa::TipoRegistroRemessa> tipo = remessa::tipoDoRegistro(linha);
        if (!tipo)
            continue;
        const QByteArrayView campo = bankfiles::campo(linha, remessa::detalhe::NossoNumero);
        const std::optional<qint64> nosso = numeroDoCampo(campo.first(std::min(Digitos, campo.size())));
        std::optional<QString> cedente = digitosDoCampo(linha, remessa::detalhe::CodigoCedente);
        if (!cedente)
            cedente = codCedente;
        if (nosso && cedente)
            nossos.append({*cedente, tipoDoItem(*tipo), *nosso});
    }
    QHash<std::pair<QString, qint64>, qint64> carregados;
    if (codCedente && dataRemessa) {
        const QHash<ItemEnviado, QSet<qint64>> enviados = nossosNumerosEnviados(conexao, *codCedente, *dataRemessa);
        for (const ItemLido &item : std::as_const(nossos))
            if (const auto i = enviados.constFind({item.tipo, item.nosso}); i != enviados.constEnd())
                for (const qint64 numero : *i)
                    ++carregados[{*dataRemessa, numero}];
    }
    if (carregados.isEmpty()) {
        r.soPelosNumeros = true;
        RemessasQueOLevam levam(conexao);
        QHash<ItemLido, QList<RemessaEnviada>> vistos;
        for (const ItemLido &item : std::as_const(nossos)) {
            auto i = vistos.find(item);
            if (i == vistos.end())
                i = vistos.insert(item, levam.de(item));
            for (const RemessaEnviada &e : std::as_const(*i))
                ++carregados[{e.data, e.numero}];
        }
    }
    qint64 mais = 0;
    // The file is that remittance's only when it carried every record of the
    // file and no other remittance held as sent carried any: otherwise the
    // file only carries titles or requests of it.
    const auto parcial = [&] { return carregados.size() > 1 || mais < qint64(nossos.size()); };
    for (auto i = carregados.cbegin(); i != carregados.cend(); ++i) {
        const auto chave = [](const RemessaEnviada &e) {
            const std::optional<Data> d = Data::lerDdMmAaaa(e.data);
            return std::make_pair(d ? d->aaaaMmDd() : e.data, e.numero);
        };
        const RemessaEnviada e{i.key().first, i.key().second};
        if (i.value() > mais || (i.value() == mais && r.remessa && chave(e) < chave(*r.remessa))) {
            mais = i.value();
            r.remessa = e;
        }
    }
    if (r.remessa && parcial())
        r.soPelosNumeros = true;
    return r;
}

// What lies under a name that is no regular file, as the user reads it.
QString oQueE(const QByteArray &nome, mode_t modo)
{
    if (S_ISLNK(modo)) {
        struct stat alvo { };
        return ::stat(nome.constData(), &alvo) == 0 ? QStringLiteral("um link simbólico")
                                                    : QStringLiteral("um link simbólico que não leva a nenhum arquivo");
    }
    if (S_ISFIFO(modo))
        return QStringLiteral("um pipe nomeado (FIFO)");
    if (S_ISCHR(modo) || S_ISBLK(modo))
        return QStringLiteral("um dispositivo");
    if (S_ISSOCK(modo))
        return QStringLiteral("um soquete");
    return QStringLiteral("um arquivo especial");
}

// The most a remittance file saved as UTF-16 holds: two bytes for each
// byte of the file the program writes, and the mark.
qint64 tamanhoMaximoEmUtf16() { return 2 * tamanhoMaximoRemessa() + 2; }

// Why the name `caminho` can never take a remittance's file: it holds no
// regular file. Nothing when it holds a regular file, nothing, or a folder
// (the making of the file refuses it, and says so).
std::optional<QString> recusaDeNaoComum(const QString &caminho)
{
    const QByteArray nome = QFile::encodeName(caminho);
    struct stat estado { };
    if (nome.isEmpty() || ::lstat(nome.constData(), &estado) != 0 || S_ISREG(estado.st_mode) || S_ISDIR(estado.st_mode))
        return std::nullopt;
    return QStringLiteral("O caminho '%1' não é um arquivo comum, mas %2, e não pode ser substituído")
        .arg(QDir::toNativeSeparators(caminho), oQueE(nome, estado.st_mode));
}

} // namespace

std::optional<QString> recusaDeSubstituicao(Conexao &conexao, const QString &caminho,
                                            const std::optional<IdentidadeArquivo> &acordado)
{
    if (std::optional<QString> recusa = recusaDeNaoComum(caminho))
        return recusa;
    if (!acordado)
        return std::nullopt;
    const QString mostrado = QDir::toNativeSeparators(caminho);
    std::optional<RemessaEnviada> enviada;
    bool soPelosNumeros = false;
    try {
        // Opened once, for both, never through a link; within the most a
        // remittance file saved as UTF-16 can hold, a larger file is refused
        // before a byte of it is read.
        bankfiles::LinhasArquivo400 linhas(caminho, tamanhoMaximoEmUtf16(), bankfiles::FimDeLinha::CrOuLf,
                                           arquivos::Atalho::Recusar);
        arquivos::ArquivoExterno &arquivo = linhas.arquivo();
        struct stat estado { };
        if (::fstat(arquivo.descritor(), &estado) != 0 || quint64(estado.st_dev) != acordado->dispositivo
            || quint64(estado.st_ino) != acordado->inode)
            return std::nullopt;
        // Its text, known by its first bytes: a file of one byte a character
        // larger than a remittance file can be is none, and no more of it is
        // read.
        const bankfiles::FormaDoTexto forma = linhas.reconhecerTexto();
        const bool utf16 = forma == bankfiles::FormaDoTexto::Utf16LE || forma == bankfiles::FormaDoTexto::Utf16BE;
        if (!utf16 && linhas.tamanhoArquivo() > tamanhoMaximoRemessa())
            return std::nullopt;
        // Judged by its digest, where its bytes can be a run's (no run
        // writes a byte-order mark, or UTF-16), and, failing that, by its
        // records.
        if (forma == bankfiles::FormaDoTexto::Bytes)
            enviada = peloResumo(conexao, arquivo);
        if (!enviada) {
            const PeloConteudo conteudo = peloConteudo(conexao, linhas);
            enviada = conteudo.remessa;
            soPelosNumeros = conteudo.soPelosNumeros;
        }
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
        // Larger than a remittance file can be: no remittance.
        if (e.numero() == arquivos::ErroArquivoRecusado)
            return std::nullopt;
        throw;
    }
    if (!enviada)
        return std::nullopt;
    if (soPelosNumeros)
        return QStringLiteral("O arquivo '%1' leva títulos ou pedidos da remessa %2 de %3, que consta como enviada, e não pode"
                              " ser substituído")
            .arg(mostrado)
            .arg(enviada->numero)
            .arg(enviada->data);
    return QStringLiteral("O arquivo '%1' é o da remessa %2 de %3, que consta como enviada, e não pode ser substituído")
        .arg(mostrado)
        .arg(enviada->numero)
        .arg(enviada->data);
}

} // namespace fx::remittance
