#include "core/procedimentos/arquivosguardados.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cor.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/log.h"
#include "core/arquivos/modelo.h"
#include "core/arquivos/nomesdoprograma.h"
#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/dados/travauso.h"
#include "core/dados/vezescrita.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QList>

#include <climits>
#include <optional>

#include <sys/stat.h>
#include <unistd.h>

namespace fx::guardados {

namespace {

// The entry a path names: its folder resolved and its own name, which is not
// followed (the entry a file written under that name takes). Empty when the
// path names no entry (it ends in a slash).
QString entradaDe(const QString &caminho)
{
    const QFileInfo f(caminho);
    if (caminho.isEmpty() || f.fileName().isEmpty())
        return QString();
    return arquivos::caminhoResolvido(f.absolutePath()) + QLatin1Char('/') + f.fileName();
}

// Where a link that leads nowhere would have its file made: the path its
// last link names, a relative one taken from that link's folder. Empty when
// the path is no link.
QString fimDoAtalho(const QString &caminho)
{
    QByteArray atual = QFile::encodeName(caminho);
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
    QStringList entradas;
};

Alvo alvoDe(const QString &caminho)
{
    Alvo a;
    a.escolhido = caminho;
    const QString leva = QFileInfo(caminho).canonicalFilePath();
    for (const QString &entrada : {entradaDe(caminho), entradaDe(fimDoAtalho(caminho)), entradaDe(leva)})
        if (!entrada.isEmpty() && !a.entradas.contains(entrada))
            a.entradas << entrada;
    return a;
}

// Whether the target is the file `caminho`, or would be written as it.
bool ehOArquivo(const Alvo &alvo, const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    return arquivos::mesmoArquivo(alvo.escolhido, caminho) || alvo.entradas.contains(entradaDe(caminho));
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

// The files of the database, the data folder and the program folder.
QList<Guardado> guardadosFixos(const QString &banco)
{
    QList<Guardado> g;
    if (!banco.isEmpty()) {
        g.append({banco, QStringLiteral("o próprio banco de dados em uso")});
        g.append({TravaUso::arquivoDe(banco), QStringLiteral("a trava de uso do banco de dados")});
        g.append({dados::VezEscrita::arquivoDe(banco), QStringLiteral("a trava de gravação do banco de dados")});
        for (const char *diario : {"-journal", "-wal", "-shm"})
            g.append({banco + QLatin1String(diario), QStringLiteral("um diário do banco de dados")});
    }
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

// A file a row of the record of remittance files names: the row's folder
// and temporary name, and its chosen name while the row is a committed
// remittance's file that waits for it. Only the rows under one of the
// target's names are read. Rows of an earlier version, without a state,
// are committed remittances'.
std::optional<ArquivoGuardado> deUmaLinha(Conexao &conexao, const Alvo &alvo)
{
    if (!conexao.existe(QStringLiteral("SELECT 1 FROM sqlite_master WHERE type = 'table' AND name = ? COLLATE NOCASE"),
                        {QStringLiteral("TBREMESSA_GRAVADA")}))
        return std::nullopt;
    QStringList marcas;
    QVariantList nomes;
    for (const QString &entrada : alvo.entradas) {
        marcas << QStringLiteral("?");
        nomes << QFileInfo(entrada).fileName();
    }
    const QString lista = marcas.join(QStringLiteral(", "));
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT * FROM TBREMESSA_GRAVADA WHERE Nome_temporario IN (%1) OR Nome_arquivo IN (%1)").arg(lista),
             nomes + nomes);
         !rs.fim(); rs.proximo()) {
        const QString pasta = rs.texto(QStringLiteral("Pasta"));
        const QString temporario = rs.texto(QStringLiteral("Nome_temporario"));
        const QString escolhido = rs.texto(QStringLiteral("Nome_arquivo"));
        const QString situacao = rs.temColuna(QStringLiteral("Situacao")) ? rs.texto(QStringLiteral("Situacao"))
                                                                          : QStringLiteral("R");
        const QString remessa = QStringLiteral("da remessa %1 de %2")
                                    .arg(rs.texto(QStringLiteral("num_remessa")), rs.texto(QStringLiteral("data_remessa")));
        const QString deTemporario = pasta + QLatin1Char('/') + temporario;
        if (!temporario.isEmpty() && ehOArquivo(alvo, deTemporario)) {
            QString oQueE = QStringLiteral("o arquivo de uma remessa que está sendo gerada");
            if (situacao == QLatin1String("R"))
                oQueE = QStringLiteral("o arquivo %1, guardado com um nome provisório até receber o seu nome").arg(remessa);
            else if (situacao == QLatin1String("D"))
                oQueE = QStringLiteral("o arquivo %1, desfeita").arg(remessa);
            return ArquivoGuardado{deTemporario, fraseDe(alvo, oQueE, deTemporario)};
        }
        const QString deEscolhido = pasta + QLatin1Char('/') + escolhido;
        if (situacao == QLatin1String("R") && !escolhido.isEmpty() && ehOArquivo(alvo, deEscolhido))
            return ArquivoGuardado{deEscolhido, QStringLiteral("O nome '%1' é o que o arquivo %2, guardado em '%3', vai receber")
                                                    .arg(alvo.escolhido, remessa, deTemporario)};
    }
    return std::nullopt;
}

} // namespace

std::optional<ArquivoGuardado> arquivoGuardado(Conexao &conexao, const QString &alvo)
{
    const Alvo a = alvoDe(alvo);
    if (a.entradas.isEmpty())
        return std::nullopt;
    // A name the program gives its own files in a folder, as the target
    // names it or as its link does.
    for (const QString &entrada : a.entradas) {
        const QString nome = QFileInfo(entrada).fileName();
        if (!arquivos::nomeDoPrograma(nome))
            continue;
        if (entrada == a.entradas.first())
            return ArquivoGuardado{QString(),
                                   QStringLiteral("O nome '%1' é de um arquivo que o programa usa nesta pasta").arg(nome)};
        return ArquivoGuardado{entrada, QStringLiteral("O arquivo '%1' leva a '%2', cujo nome é de um arquivo que o programa usa "
                                                       "nesta pasta")
                                            .arg(alvo, entrada)};
    }
    for (const Guardado &g : guardadosFixos(conexao.caminho()))
        if (ehOArquivo(a, g.caminho))
            return ArquivoGuardado{g.caminho, fraseDe(a, g.oQueE, g.caminho)};
    const QString programa = arquivos::caminhoResolvido(Caminhos::pastaPrograma());
    for (const QString &entrada : a.entradas) {
        const QFileInfo f(entrada);
        if (f.path() == programa && nomeDeBiblioteca(f.fileName()))
            return ArquivoGuardado{entrada, fraseDe(a, QStringLiteral("uma biblioteca do programa"), entrada)};
    }
    // The record last: a failure to read it leaves nothing else unjudged.
    if (conexao.aberta())
        return deUmaLinha(conexao, a);
    return std::nullopt;
}

} // namespace fx::guardados
