#include "remittance/gravadas.h"

#include "core/arquivos/errossistema.h"
#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>
#include <QStringList>

#include <optional>

namespace fx::remittance {

namespace {

RemessaGravada lerGravada(const Registros &rs)
{
    return {rs.texto(QStringLiteral("Pasta")),         rs.texto(QStringLiteral("Nome_temporario")),
            rs.texto(QStringLiteral("Nome_arquivo")),  rs.texto(QStringLiteral("data_remessa")),
            rs.inteiro(QStringLiteral("num_remessa")), rs.texto(QStringLiteral("Resumo_arquivo")),
            rs.texto(QStringLiteral("Marca"))};
}

const QString ColunasGravada = QStringLiteral(
    "Nome_temporario, Pasta, Nome_arquivo, data_remessa, num_remessa, Resumo_arquivo, Marca");

// The rows this workstation of this database may judge: those its runs
// wrote, and those of earlier versions, which carry no mark. Another
// workstation's folders, or another copy's, are not the ones this one sees
// under the same path: their rows are left to the runs that wrote them.
const QString DestaEstacao = QStringLiteral("Marca IN ('', ?)");

// The row stays while the file may still need it: under its temporary name
// (a file changed there among them: the row keeps it from being swept as a
// leftover, and the user is told again until the remittance is undone), held
// by a run, not looked at or not read, or named without the disk's word.
bool resolvida(const Nomeacao &n)
{
    switch (n.destino) {
    case DestinoGravado::Nomeado:
        return n.erro == 0;
    case DestinoGravado::JaNomeado:
    case DestinoGravado::Perdido:
    case DestinoGravado::NomeDeOutro:
        return true;
    case DestinoGravado::NomeOcupado:
    case DestinoGravado::EmUso:
    case DestinoGravado::Falha:
    case DestinoGravado::Alterado:
    case DestinoGravado::NomeVazio:
    case DestinoGravado::NaoConferido:
        return false;
    }
    return false;
}

QString caminhoMostrado(const QString &pasta, const QString &nome)
{
    return QDir::toNativeSeparators(QDir(pasta).filePath(nome));
}

} // namespace

void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    if (!conexao.executarUm(QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (%1) VALUES (?, ?, ?, ?, ?, ?, ?)").arg(ColunasGravada),
                            {g.temporario, g.pasta, g.nome, g.data, g.numero, g.resumo, g.marca}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao registrar o arquivo da remessa %1.").arg(g.numero));
}

void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        // No row is no failure: a recovery may have dropped it already.
        (void)conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ?"),
                               {g.temporario, g.pasta});
        t.confirmar();
    } catch (...) {
        // Left for the next recovery, which finds the file under its name.
    }
}

void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero)
{
    // A remittance whose file took its name has no row left: none to drop.
    (void)conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE data_remessa = ? AND num_remessa = ?"),
                           {data, numero});
}

QByteArray marcaDasRemessas(Conexao &conexao, bool criar)
{
    const QString ler = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");
    QString texto = conexao.valorUnico(ler).toString();
    if (texto.isEmpty() && criar) {
        // Committed before any file carries it: a run killed before its own
        // commit leaves a file that the next run must know for its own.
        // Letters and digits no user would type into a name; a workstation
        // that made one meanwhile keeps its own. A text emptied by hand is
        // none: a new one takes its place.
        static const char Letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QString novo;
        for (int i = 0; i < 20; ++i)
            novo += QLatin1Char(Letras[QRandomGenerator::system()->bounded(int(sizeof Letras - 1))]);
        Transacao t(conexao);
        (void)conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, ?)"
                                              " ON CONFLICT (Chave) DO UPDATE SET Marca = excluded.Marca WHERE Marca = ''"),
                               {novo});
        texto = conexao.valorUnico(ler).toString();
        t.confirmar();
    }
    if (texto.isEmpty())
        return QByteArray();
    // A copy of the database elsewhere keeps the text, never the path; a
    // copy at the same path on another workstation, or another workstation
    // sharing the database, keeps both, never the computer's name. A
    // workstation whose name cannot be had is marked as one with an empty
    // name: the same mark at each of its runs, shared only with the other
    // workstations of this database at this path that have no name either.
    const QFileInfo banco(conexao.caminho());
    const QString caminho = banco.canonicalFilePath().isEmpty() ? banco.absoluteFilePath() : banco.canonicalFilePath();
    const QString estacao = Estacao::nomeComputador().value_or(QString());
    QCryptographicHash h(QCryptographicHash::Sha256);
    h.addData(texto.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(caminho.toUtf8());
    h.addData(QByteArrayView("\0", 1));
    h.addData(estacao.toUtf8());
    return h.result().toHex().left(10);
}

QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta)
{
    QList<RemessaGravada> r;
    const QString marca = QString::fromLatin1(marcaDasRemessas(conexao, false));
    Registros rs = pasta.isEmpty() ? conexao.consultar(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA WHERE %2"
                                                                      " ORDER BY data_remessa, num_remessa")
                                                           .arg(ColunasGravada, DestaEstacao),
                                                       {marca})
                                   : conexao.consultar(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA WHERE Pasta = ? AND %2"
                                                                      " ORDER BY data_remessa, num_remessa")
                                                           .arg(ColunasGravada, DestaEstacao),
                                                       {pasta, marca});
    for (; !rs.fim(); rs.proximo())
        r.append(lerGravada(rs));
    return r;
}

QList<Recuperacao> nomearRemessasGravadas(const QList<RemessaGravada> &gravadas)
{
    QList<Recuperacao> r;
    r.reserve(gravadas.size());
    for (const RemessaGravada &g : gravadas)
        r.append({g, nomearArquivoGravado(g.pasta, g.temporario, g.nome, g.resumo)});
    return r;
}

QString textoRecuperacao(const Recuperacao &r)
{
    const RemessaGravada &g = r.gravada;
    const QString remessa = QStringLiteral("%1 de %2").arg(g.numero).arg(g.data);
    const QString temporario = caminhoMostrado(g.pasta, g.temporario);
    const QString nome = caminhoMostrado(g.pasta, g.nome);
    switch (r.nomeacao.destino) {
    case DestinoGravado::Nomeado:
        if (r.nomeacao.erro != 0)
            return QStringLiteral("O arquivo da remessa %1 recebeu seu nome, '%2', mas o disco não confirmou que o gravou: %3"
                                  " Confira o arquivo antes de transmiti-lo.")
                .arg(remessa, nome, arquivos::textoDoErroSistema(r.nomeacao.erro));
        return QStringLiteral("O arquivo da remessa %1, que tinha ficado com o nome provisório '%2', recebeu seu nome: '%3'."
                              " Acesse o Lorvex para transmiti-lo.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::NomeOcupado:
        return QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe outro arquivo com o nome '%3'. Dê a ele"
                              " um nome livre para transmiti-lo, ou desfaça a remessa e gere-a novamente.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::NomeVazio:
        return QStringLiteral("O arquivo da remessa %1 ficou em '%2', porque já existe um arquivo vazio com o nome '%3',"
                              " provavelmente deixado por uma geração de remessa interrompida. Esse arquivo vazio pode ser"
                              " apagado; depois disso, o arquivo da remessa receberá seu nome no próximo início do programa ou"
                              " na próxima remessa gerada nesta pasta.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::Alterado:
        return QStringLiteral("O arquivo '%1', da remessa %2, não é mais o que a remessa gravou: ele foi alterado ou trocado"
                              " por outro, e por isso não recebeu o nome '%3'. Não o transmita: desfaça a remessa e gere-a"
                              " novamente.")
            .arg(temporario, remessa, nome);
    case DestinoGravado::Falha:
        return QStringLiteral("Não foi possível dar ao arquivo '%1', da remessa %2, o nome '%3': %4")
            .arg(temporario, remessa, nome, arquivos::textoDoErroSistema(r.nomeacao.erro));
    case DestinoGravado::NaoConferido:
        // The file is no longer under its temporary name: told where it is.
        return QStringLiteral("Não foi possível conferir se o arquivo '%1' é o da remessa %2: %3 Confira-o antes de"
                              " transmiti-lo.")
            .arg(nome, remessa, arquivos::textoDoErroSistema(r.nomeacao.erro));
    case DestinoGravado::JaNomeado:
        // Its run was stopped after the file took its name and before it
        // told its user: nobody has heard of this file yet. Told once, as
        // the row goes with it.
        return QStringLiteral("A remessa %1 foi registrada e seu arquivo está pronto com o nome '%2'. Acesse o Lorvex para"
                              " transmiti-lo.")
            .arg(remessa, nome);
    case DestinoGravado::Perdido:
        // Told once, as the row goes: the remittance stands as sent.
        return QStringLiteral("O arquivo da remessa %1 não está mais em '%2' nem em '%3'. Se você não o moveu nem o"
                              " transmitiu, desfaça a remessa e gere-a novamente.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::NomeDeOutro:
        return QStringLiteral("O arquivo da remessa %1 não está mais em '%2', e o arquivo '%3' não é o dela. Se você não o"
                              " moveu nem o transmitiu, desfaça a remessa e gere-a novamente.")
            .arg(remessa, temporario, nome);
    case DestinoGravado::EmUso:
        break;
    }
    return QString();
}

QString concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    QStringList todos;
    for (const Recuperacao &r : recuperacoes) {
        if (const QString t = textoRecuperacao(r); !t.isEmpty())
            todos << t;
    }
    try {
        // Only the files whose rows are still there are told of: a row gone
        // while the files were looked at is a remittance undone meanwhile
        // (its file is no longer one to transmit) or one another recovery
        // took care of, which tells its own user.
        QStringList textos;
        Transacao t(conexao);
        for (const Recuperacao &r : recuperacoes) {
            const RemessaGravada &g = r.gravada;
            // The row as it was read, this workstation's (remessasGravadas):
            // never another's that took its key meanwhile.
            const QVariantList chave{g.temporario, g.pasta, g.marca};
            if (conexao
                    .consultar(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ?"
                                              " AND Marca = ?"),
                               chave)
                    .fim())
                continue;
            if (resolvida(r.nomeacao))
                (void)conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ?"
                                                      " AND Marca = ?"),
                                       chave);
            if (const QString texto = textoRecuperacao(r); !texto.isEmpty())
                textos << texto;
        }
        t.confirmar();
        return textos.join(QStringLiteral("\r\n"));
    } catch (const std::exception &) {
        // Nothing is lost: the next recovery finds the same files named, or
        // gone, and drops the rows then. The user hears of every file.
        return todos.join(QStringLiteral("\r\n"));
    }
}

RecuperacaoDaPasta recuperarRemessasDaPasta(Conexao &conexao, const QString &pasta)
{
    // A temporary file is matched by its name alone, which its six random
    // characters make its own: the folder may have been written under
    // another spelling of its path, and a file wrongly kept is harmless
    // where one wrongly removed is a remittance lost.
    QHash<QString, RemessaGravada> achadas;
    const QByteArray marcaDestaEstacao = marcaDasRemessas(conexao, false);
    const QList<SobraGravada> sobras = tratarSobras(
        pasta, marcaDestaEstacao, [&](const QString &temporario) -> std::optional<RegistroGravado> {
            Registros rs = conexao.consultar(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND %2"
                                                            " ORDER BY Pasta = ? DESC LIMIT 1")
                                                 .arg(ColunasGravada, DestaEstacao),
                                             {temporario, QString::fromLatin1(marcaDestaEstacao), pasta});
            if (rs.fim())
                return std::nullopt;
            const RemessaGravada g = lerGravada(rs);
            achadas.insert(temporario, g);
            return RegistroGravado{g.nome, g.resumo};
        });
    QList<Recuperacao> recuperacoes;
    QSet<QString> vistas;
    for (const SobraGravada &s : sobras) {
        recuperacoes.append({achadas.value(s.temporario), s.nomeacao});
        vistas.insert(s.temporario);
    }
    // The folder's rows whose file the clean-up did not meet: named already
    // (a run killed after its move), gone, or held by a run.
    for (const RemessaGravada &g : remessasGravadas(conexao, pasta))
        if (!vistas.contains(g.temporario))
            recuperacoes.append({g, nomearArquivoGravado(g.pasta, g.temporario, g.nome, g.resumo)});
    RecuperacaoDaPasta r;
    for (const Recuperacao &rec : recuperacoes)
        if (rec.nomeacao.destino == DestinoGravado::Nomeado)
            r.nomeadas.append(rec.gravada);
    r.texto = concluirRecuperacao(conexao, recuperacoes);
    return r;
}

} // namespace fx::remittance
