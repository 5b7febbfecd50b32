#include "core/procedimentos/arquivosguardados.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/nomesdoprograma.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/dados/funcoessql.h"
#include "core/dados/travauso.h"
#include "core/dados/vezescrita.h"
#include "core/procedimentos/remessasenviadas.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QList>

#include <algorithm>
#include <climits>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fx::guardados {

namespace {

// What the system says a folder or a file is: its device and inode.
struct Identidade {
    dev_t dispositivo = 0;
    ino_t inode = 0;
    friend bool operator==(const Identidade &, const Identidade &) = default;
};

Identidade identidadeDe(const struct stat &st) { return {st.st_dev, st.st_ino}; }

// A folder as the checks compare it: by its identity where the system gives
// one, by its path as this computer resolves it where it gives none (a
// folder that is not there, a share whose numbers change), and whether its
// names are one in any case of their letters.
struct InfoPasta {
    std::optional<Identidade> identidade;
    QString resolvida;
    bool ignoraMaiusculas = false;
};

InfoPasta infoDe(const arquivos::Pasta &pasta, const QString &caminho)
{
    InfoPasta i;
    if (!pasta.aberta()) {
        i.resolvida = arquivos::caminhoResolvido(caminho);
        return i;
    }
    i.identidade = identidadeDe(pasta.estado());
    // The folder opened, resolved as it is now, whatever its path leads to.
    i.resolvida = arquivos::caminhoResolvido(QFile::decodeName(pasta.caminhoFixo(QByteArray()).chopped(1)));
    i.ignoraMaiusculas = arquivos::pastaIgnoraMaiusculas(pasta);
    return i;
}

// Two resolved paths that differ only in the case of letters lead to one
// folder when each name that differs is in a folder that takes names so:
// on a share without inode numbers "DATA" and "data" are the same folder,
// though the system gives each its own numbers.
bool mesmoCaminhoEmOutrasLetras(const QString &a, const QString &b)
{
    if (a.size() != b.size() || a.compare(b, Qt::CaseInsensitive) != 0)
        return false;
    const QStringList nomesA = a.split(QLatin1Char('/'));
    const QStringList nomesB = b.split(QLatin1Char('/'));
    if (nomesA.size() != nomesB.size())
        return false;
    QString pasta;
    for (qsizetype i = 0; i < nomesA.size(); ++i) {
        if (nomesA.at(i) != nomesB.at(i)
            && !arquivos::pastaIgnoraMaiusculas(
                arquivos::Pasta(QFile::encodeName(pasta.isEmpty() ? QStringLiteral("/") : pasta))))
            return false;
        if (i > 0)
            pasta += QLatin1Char('/') + nomesA.at(i);
    }
    return true;
}

bool mesmaPasta(const InfoPasta &a, const InfoPasta &b)
{
    return (a.identidade && b.identidade && *a.identidade == *b.identidade) || a.resolvida == b.resolvida
           || mesmoCaminhoEmOutrasLetras(a.resolvida, b.resolvida);
}

// The folders one check looks at, each opened and judged once.
class Pastas {
public:
    const InfoPasta &de(const QString &caminho)
    {
        const QString absoluto = QFileInfo(caminho).absoluteFilePath();
        auto it = m_vistas.find(absoluto);
        if (it == m_vistas.end())
            it = m_vistas.insert(absoluto, infoDe(arquivos::Pasta(QFile::encodeName(absoluto)), absoluto));
        return *it;
    }

private:
    QHash<QString, InfoPasta> m_vistas;
};

// An entry of a folder: the name a file written there takes, which is not
// followed.
struct Entrada {
    InfoPasta pasta;
    QString nome;

    QString caminho() const { return pasta.resolvida + QLatin1Char('/') + nome; }
    // The name is `outro` there: the same, or, where the folder ignores the
    // case of letters, the same in any case.
    bool chamadoComo(const QString &outro) const
    {
        return nome == outro || (pasta.ignoraMaiusculas && nome.toCaseFolded() == outro.toCaseFolded());
    }
};

bool mesmaEntrada(const Entrada &a, const Entrada &b) { return mesmaPasta(a.pasta, b.pasta) && a.chamadoComo(b.nome); }

// The entry a path names: its folder and its own name. None when the path
// names no entry (it ends in a slash).
std::optional<Entrada> entradaDe(Pastas &pastas, const QString &caminho)
{
    const QFileInfo f(caminho);
    if (caminho.isEmpty() || f.fileName().isEmpty())
        return std::nullopt;
    return Entrada{pastas.de(f.absolutePath()), f.fileName()};
}

// Where a link that leads nowhere would have its file made: the path its
// last link names, a relative one taken from that link's folder. Empty when
// the path is no link.
QString fimDoAtalho(const QByteArray &caminho)
{
    QByteArray atual = caminho;
    bool atalho = false;
    // As many links as the system follows in one path.
    for (int i = 0; i < 40; ++i) {
        struct stat st { };
        if (::lstat(atual.constData(), &st) != 0 || !S_ISLNK(st.st_mode))
            break;
        char destino[PATH_MAX];
        const ssize_t n = ::readlink(atual.constData(), destino, sizeof destino);
        if (n <= 0 || size_t(n) >= sizeof destino)
            break;
        const QByteArray texto(destino, n);
        atual = texto.startsWith('/') ? texto : arquivos::pastaDe(atual) + '/' + texto;
        atalho = true;
    }
    return atalho ? QFile::decodeName(atual) : QString();
}

// The target as the checks compare it.
struct Alvo {
    QString escolhido; // as the caller named it
    // The entries it names: its own, that of its last link's end, and that
    // of the file it leads to.
    QList<Entrada> entradas;
    // The file it leads to now, links followed.
    std::optional<Identidade> arquivo;
};

// The target `nome` in the folder opened `pasta`, which the caller named
// `escolhido`.
Alvo alvoDe(Pastas &pastas, const arquivos::Pasta &pasta, const QString &nome, const QString &escolhido)
{
    Alvo a;
    a.escolhido = escolhido;
    const QString pastaEscolhida = QFileInfo(escolhido).absolutePath();
    a.entradas << Entrada{pasta.aberta() ? infoDe(pasta, pastaEscolhida) : pastas.de(pastaEscolhida), nome};
    if (!pasta.aberta())
        return a;
    const QByteArray naPasta = pasta.caminhoFixo(QFile::encodeName(nome));
    struct stat st { };
    if (::fstatat(pasta.fd(), QFile::encodeName(nome).constData(), &st, 0) == 0)
        a.arquivo = identidadeDe(st);
    for (const QString &caminho : {fimDoAtalho(naPasta), QFileInfo(QFile::decodeName(naPasta)).canonicalFilePath()}) {
        const std::optional<Entrada> e = entradaDe(pastas, caminho);
        if (e && std::none_of(a.entradas.cbegin(), a.entradas.cend(), [&](const Entrada &outra) {
                return mesmaPasta(outra.pasta, e->pasta) && outra.nome == e->nome;
            }))
            a.entradas << *e;
    }
    return a;
}

// A file the program keeps, as the checks compare it: the file there, and
// the entry a file would take under its name.
struct Comparado {
    std::optional<Identidade> arquivo;
    std::optional<Entrada> entrada;
};

Comparado comparadoDe(Pastas &pastas, const QString &caminho)
{
    Comparado c;
    if (caminho.isEmpty())
        return c;
    struct stat st { };
    if (::stat(QFile::encodeName(caminho).constData(), &st) == 0)
        c.arquivo = identidadeDe(st);
    c.entrada = entradaDe(pastas, caminho);
    return c;
}

// Whether the target is the file `caminho`, or would be written as it.
bool ehOArquivo(Pastas &pastas, const Alvo &alvo, const QString &caminho)
{
    const Comparado c = comparadoDe(pastas, caminho);
    if (alvo.arquivo && c.arquivo && *alvo.arquivo == *c.arquivo)
        return true;
    return c.entrada && std::any_of(alvo.entradas.cbegin(), alvo.entradas.cend(), [&](const Entrada &e) {
               return mesmaEntrada(e, *c.entrada);
           });
}

// The sentence of a target that is a kept file: the file as the user named
// it, what it is, and the kept file where it is spelled otherwise.
QString fraseDe(const Alvo &alvo, const QString &oQueE, const QString &arquivo)
{
    QString frase = QStringLiteral("O arquivo '%1' é %2").arg(alvo.escolhido, oQueE);
    if (QDir::cleanPath(QFileInfo(alvo.escolhido).absoluteFilePath()) != QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath()))
        frase += QStringLiteral(" (%1)").arg(arquivo);
    return frase;
}

struct Guardado {
    QString caminho;
    QString oQueE;
};

// A database and the files the engine and the program keep beside it,
// under its path as given and as the engine resolves it (it names its
// journals after the file its path leads to).
void doBanco(QList<Guardado> &g, const QString &banco, const QString &oQueE)
{
    QStringList caminhos{banco};
    if (const QString resolvido = arquivos::caminhoResolvido(banco); resolvido != QFileInfo(banco).absoluteFilePath())
        caminhos << resolvido;
    for (const QString &caminho : std::as_const(caminhos)) {
        g.append({caminho, oQueE});
        g.append({TravaUso::arquivoDe(caminho), QStringLiteral("a trava de uso do banco de dados")});
        g.append({dados::VezEscrita::arquivoDe(caminho), QStringLiteral("a trava de gravação do banco de dados")});
        for (const char *diario : {"-journal", "-wal", "-shm"})
            g.append({caminho + QLatin1String(diario), QStringLiteral("um diário do banco de dados")});
    }
}

// The files of the database, the data folder and the program folder.
QList<Guardado> guardadosFixos(const QString &banco)
{
    QList<Guardado> g;
    if (!banco.isEmpty())
        doBanco(g, banco, QStringLiteral("o próprio banco de dados em uso"));
    // The data folder's own database, whether or not it is the one in use:
    // a workstation pointed at a shared database keeps its former data
    // there.
    doBanco(g, Caminhos::pastaDados() + QLatin1Char('/') + Caminhos::NomeBanco,
            QStringLiteral("o banco de dados da pasta de dados"));
    g.append({Configuracao::arquivo(), QStringLiteral("o arquivo de configuração")});
    g.append({Opcoes::arquivo(), QStringLiteral("o arquivo de opções do programa")});
    g.append({arquivoCor(), QStringLiteral("o arquivo da cor dos campos")});
    g.append({arquivoModelo(), QStringLiteral("o modelo dos títulos")});
    g.append({arquivoLog(), QStringLiteral("o log do programa")});
    g.append({Caminhos::bancoDoSistema(), QStringLiteral("o banco de dados do sistema")});
    const QString programa = Caminhos::pastaPrograma();
    for (const QString &executavel : {Caminhos::NomePrograma, Caminhos::NomeAtualizador})
        g.append({programa + QLatin1Char('/') + executavel, QStringLiteral("um arquivo do programa")});
    // The running program's own file, wherever it was started from.
    if (const QString executando = QFile::symLinkTarget(QStringLiteral("/proc/self/exe")); !executando.isEmpty())
        g.append({executando, QStringLiteral("um arquivo do programa")});
    return g;
}

// A library the program loads by name from its folder (lib<name>.so).
bool nomeDeBiblioteca(const QString &nome)
{
    return nome.size() > 6 && nome.startsWith(QLatin1String("lib")) && nome.endsWith(QLatin1String(".so"));
}

// A name of the program's own of that kind, as the folder of the entry
// takes names: in the program's case, or in any case where it ignores it.
bool nomeDoTipo(const Entrada &e, bool (*tipo)(const QString &))
{
    return tipo(e.nome) || (e.pasta.ignoraMaiusculas && tipo(e.nome.toLower()));
}

// The names the target leads to as a statement looks them up, in upper case
// (sql::ucase): the placeholders of an IN list, and their values.
struct NomesDoAlvo {
    QString lista;
    QVariantList valores;
};
NomesDoAlvo nomesDoAlvo(const Alvo &alvo)
{
    QStringList marcas;
    NomesDoAlvo r;
    for (const Entrada &entrada : alvo.entradas) {
        marcas << QStringLiteral("?");
        r.valores << sql::ucase(entrada.nome);
    }
    r.lista = marcas.join(QStringLiteral(", "));
    return r;
}

// A file a row of the record of remittance files names: the row's folder
// and temporary name, and its chosen name while the row is a committed
// remittance's file that waits for it. Only the rows under one of the
// target's names, in any case, are read. Rows of an earlier version,
// without a state, are committed remittances'.
std::optional<ArquivoGuardado> deUmaLinha(Conexao &conexao, Pastas &pastas, const Alvo &alvo)
{
    if (!conexao.existe(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {QStringLiteral("TBREMESSA_GRAVADA")}))
        return std::nullopt;
    const NomesDoAlvo nomes = nomesDoAlvo(alvo);
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT * FROM TBREMESSA_GRAVADA WHERE ucase(Nome_temporario) IN (%1) OR ucase(Nome_arquivo) IN (%1)")
                 .arg(nomes.lista),
             nomes.valores + nomes.valores);
         !rs.fim(); rs.proximo()) {
        const QString pasta = rs.texto(QStringLiteral("Pasta"));
        const QString temporario = rs.texto(QStringLiteral("Nome_temporario"));
        const QString escolhido = rs.texto(QStringLiteral("Nome_arquivo"));
        const QString situacao = rs.temColuna(QStringLiteral("Situacao")) ? rs.texto(QStringLiteral("Situacao"))
                                                                          : QStringLiteral("R");
        const QString remessa = QStringLiteral("da remessa %1 de %2")
                                    .arg(rs.texto(QStringLiteral("num_remessa")), rs.texto(QStringLiteral("data_remessa")));
        const QString deTemporario = pasta + QLatin1Char('/') + temporario;
        if (!temporario.isEmpty() && ehOArquivo(pastas, alvo, deTemporario)) {
            QString oQueE = QStringLiteral("o arquivo de uma remessa que está sendo gerada");
            if (situacao == QLatin1String("R"))
                oQueE = QStringLiteral("o arquivo %1, guardado com um nome provisório até receber o seu nome").arg(remessa);
            else if (situacao == QLatin1String("D"))
                oQueE = QStringLiteral("o arquivo %1, desfeita").arg(remessa);
            return ArquivoGuardado{deTemporario, fraseDe(alvo, oQueE, deTemporario)};
        }
        const QString deEscolhido = pasta + QLatin1Char('/') + escolhido;
        if (situacao == QLatin1String("R") && !escolhido.isEmpty() && ehOArquivo(pastas, alvo, deEscolhido))
            return ArquivoGuardado{deEscolhido, QStringLiteral("O nome '%1' é o que o arquivo %2, guardado em '%3', vai receber")
                                                    .arg(alvo.escolhido, remessa, deTemporario)};
    }
    return std::nullopt;
}

// What a remittance run records of the folder it writes into
// (TBREMESSA.Id_pasta, as remittance/recuperacao.h pastaDaExecucao gives it):
// the id the folder holds (core/arquivos/identidadepasta.h) and its inode
// number, as the system says them now; nothing where the folder holds no id
// or the system gives it no number.
std::optional<QString> idDaExecucao(const InfoPasta &pasta)
{
    if (!pasta.identidade)
        return std::nullopt;
    // The id read where the resolved path leads, while that is the folder
    // judged.
    struct stat st { };
    if (::stat(QFile::encodeName(pasta.resolvida).constData(), &st) != 0 || identidadeDe(st) != *pasta.identidade)
        return std::nullopt;
    const std::optional<QString> id = arquivos::lerIdentidadeDaPasta(pasta.resolvida);
    if (!id)
        return std::nullopt;
    return *id + QLatin1Char(':') + QString::number(qulonglong(pasta.identidade->inode));
}

// A file the database records as the file of a remittance it holds as sent
// (TBREMESSA: the folder's id and inode the run saw and the name the user
// chose), whatever the file carries now: a file is there, and an entry of
// the target is that name in a folder that holds that id and has that inode
// now. Of the runs of one date and number, the last one's (the marks are
// its own); only the rows under one of the target's names, in any case,
// are read. Rows of earlier versions record no folder id: never judged.
std::optional<ArquivoGuardado> deUmaRemessa(Conexao &conexao, const Alvo &alvo)
{
    if (!alvo.arquivo
        || !conexao.existe(QStringLiteral("SELECT 1 FROM pragma_table_info('TBREMESSA') WHERE name = 'Id_pasta' COLLATE NOCASE")))
        return std::nullopt;
    const NomesDoAlvo nomes = nomesDoAlvo(alvo);
    struct Registrada {
        QString idPasta;
        QString nome;
        QString remessa;
    };
    QList<Registrada> registradas;
    conexao.ler(QStringLiteral("SELECT R.Id_pasta, R.Nome_arquivo, R.num_remessa, R.data_remessa FROM TBREMESSA R"
                               " WHERE ucase(R.Nome_arquivo) IN (%1) AND R.Id_pasta <> ''"
                               " AND R.Cod_remessa = (SELECT max(u.Cod_remessa) FROM TBREMESSA u"
                               "  WHERE u.data_remessa = R.data_remessa AND u.num_remessa = R.num_remessa) AND %2")
                    .arg(nomes.lista, condicaoRemessaEnviada(QStringLiteral("R.data_remessa"), QStringLiteral("R.num_remessa"))),
                nomes.valores, [&registradas](const Linha &l) {
                    registradas.append({l.texto(0), l.texto(1), QStringLiteral("%1 de %2").arg(l.texto(2), l.texto(3))});
                });
    for (const Registrada &r : std::as_const(registradas))
        for (const Entrada &entrada : alvo.entradas) {
            if (!entrada.chamadoComo(r.nome) || idDaExecucao(entrada.pasta) != r.idPasta)
                continue;
            // In the words of a file that carries such a remittance
            // (remittance/substituicao.h), the file where it is spelled
            // otherwise.
            const QString arquivo = entrada.caminho();
            const bool outraGrafia = QDir::cleanPath(QFileInfo(alvo.escolhido).absoluteFilePath())
                                     != QDir::cleanPath(QFileInfo(arquivo).absoluteFilePath());
            return ArquivoGuardado{
                arquivo, QStringLiteral("O arquivo '%1'%2 é o da remessa %3, que consta como enviada, e não"
                                        " pode ser substituído")
                             .arg(alvo.escolhido, outraGrafia ? QStringLiteral(" (%1)").arg(arquivo) : QString(), r.remessa)};
        }
    return std::nullopt;
}

std::optional<ArquivoGuardado> guardadoNoAlvo(Conexao &conexao, Pastas &pastas, const Alvo &a, const QString &alvo)
{
    // A name the program gives its own files in a folder, as the target
    // names it or as its link does.
    for (const Entrada &entrada : a.entradas) {
        if (!nomeDoTipo(entrada, arquivos::nomeDoPrograma))
            continue;
        if (&entrada == &a.entradas.first())
            return ArquivoGuardado{
                QString(), QStringLiteral("O nome '%1' é de um arquivo que o programa usa nesta pasta").arg(entrada.nome)};
        return ArquivoGuardado{entrada.caminho(),
                               QStringLiteral("O arquivo '%1' leva a '%2', cujo nome é de um arquivo que o programa usa "
                                              "nesta pasta")
                                   .arg(alvo, entrada.caminho())};
    }
    for (const Guardado &g : guardadosFixos(conexao.caminho()))
        if (ehOArquivo(pastas, a, g.caminho))
            return ArquivoGuardado{g.caminho, fraseDe(a, g.oQueE, g.caminho)};
    const InfoPasta &programa = pastas.de(Caminhos::pastaPrograma());
    for (const Entrada &entrada : a.entradas)
        if (mesmaPasta(entrada.pasta, programa) && nomeDoTipo(entrada, nomeDeBiblioteca))
            return ArquivoGuardado{entrada.caminho(),
                                   fraseDe(a, QStringLiteral("uma biblioteca do programa"), entrada.caminho())};
    // The records last: a failure to read them leaves nothing else
    // unjudged.
    if (!conexao.aberta())
        return std::nullopt;
    if (std::optional<ArquivoGuardado> g = deUmaLinha(conexao, pastas, a))
        return g;
    return deUmaRemessa(conexao, a);
}

} // namespace

std::optional<ArquivoGuardado> arquivoGuardado(Conexao &conexao, const QString &alvo)
{
    const QFileInfo f(alvo);
    if (alvo.isEmpty() || f.fileName().isEmpty())
        return std::nullopt;
    return arquivoGuardado(conexao, arquivos::Pasta(QFile::encodeName(f.absolutePath())), f.fileName(), alvo);
}

std::optional<ArquivoGuardado> arquivoGuardado(Conexao &conexao, const arquivos::Pasta &pasta, const QString &nome,
                                               const QString &alvo)
{
    if (nome.isEmpty())
        return std::nullopt;
    Pastas pastas;
    return guardadoNoAlvo(conexao, pastas, alvoDe(pastas, pasta, nome, alvo), alvo);
}

} // namespace fx::guardados
