#include "remittance/gravadas.h"

#include "core/bibliotecas/estacao.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "remittance/frases.h"
#include "remittance/telas_dados.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QStringList>

#include <cerrno>
#include <optional>

#include <sys/stat.h>

namespace fx::remittance {

namespace {

const QString ColunasGravada = QStringLiteral("Nome_temporario, Pasta, Nome_arquivo, data_remessa, num_remessa, Resumo_arquivo,"
                                              " Situacao, Estacao, Texto_banco, Caminho_banco");

QString letraDoEstado(EstadoGravado estado)
{
    switch (estado) {
    case EstadoGravado::Gravando:
        return QStringLiteral("G");
    case EstadoGravado::Desfeita:
        return QStringLiteral("D");
    case EstadoGravado::Registrada:
        break;
    }
    return QStringLiteral("R");
}

EstadoGravado estadoDaLetra(const QString &letra)
{
    if (letra == QLatin1String("G"))
        return EstadoGravado::Gravando;
    if (letra == QLatin1String("D"))
        return EstadoGravado::Desfeita;
    return EstadoGravado::Registrada;
}

RemessaGravada lerGravada(const Registros &rs)
{
    RemessaGravada g;
    g.temporario = rs.texto(QStringLiteral("Nome_temporario"));
    g.pasta = rs.texto(QStringLiteral("Pasta"));
    g.nome = rs.texto(QStringLiteral("Nome_arquivo"));
    g.data = rs.texto(QStringLiteral("data_remessa"));
    g.numero = rs.inteiro(QStringLiteral("num_remessa"));
    g.resumo = rs.texto(QStringLiteral("Resumo_arquivo"));
    g.estado = estadoDaLetra(rs.texto(QStringLiteral("Situacao")));
    g.dono = {rs.texto(QStringLiteral("Estacao")), rs.texto(QStringLiteral("Texto_banco")),
              rs.texto(QStringLiteral("Caminho_banco"))};
    return g;
}

// The row as it was read: the same file, of the same owner, in the same
// state. Another row that took its key meanwhile is never touched for it.
const QString ComoLida = QStringLiteral("Nome_temporario = ? AND Pasta = ? AND Situacao = ? AND Estacao = ? AND Texto_banco = ?"
                                        " AND Caminho_banco = ?");
QVariantList chaveComoLida(const RemessaGravada &g)
{
    return {g.temporario, g.pasta, letraDoEstado(g.estado), g.dono.estacao, g.dono.textoBanco, g.dono.caminhoBanco};
}

// The row stays while its file may still need it: under its temporary name
// (a file changed there among them: the row keeps telling of it), held by a
// run, not looked at or not read, named without the disk's word, or not
// seen here. The rows of the files removed, of the files gone, and of the
// files told of once go.
bool resolvida(const Nomeacao &n)
{
    switch (n.destino) {
    case DestinoGravado::Nomeado:
        return n.erro == 0;
    case DestinoGravado::JaNomeado:
    case DestinoGravado::Perdido:
    case DestinoGravado::NomeDeOutro:
    case DestinoGravado::NomeadoComOutro:
    case DestinoGravado::Removido:
    case DestinoGravado::Ausente:
        return true;
    case DestinoGravado::NomeOcupado:
    case DestinoGravado::NomeVazio:
    case DestinoGravado::NaoConferido:
    case DestinoGravado::Alterado:
    case DestinoGravado::SemResumo:
    case DestinoGravado::Mantido:
    case DestinoGravado::EmUso:
    case DestinoGravado::NaoVisto:
    case DestinoGravado::Falha:
        return false;
    }
    return false;
}

// A file left by a run that never committed, and not provably its own, is
// told once: it is nobody's remittance.
bool resolvidaNoEstado(const Recuperacao &r)
{
    return resolvida(r.nomeacao)
           || (r.gravada.estado == EstadoGravado::Gravando && r.nomeacao.destino == DestinoGravado::Mantido);
}

// What the undo can still do for the remittance, where what the user is
// told of its file depends on it.
SituacaoDaRemessa situacaoPara(Conexao &conexao, const Recuperacao &r)
{
    if (r.gravada.estado != EstadoGravado::Registrada)
        return SituacaoDaRemessa::Desconhecida;
    switch (r.nomeacao.destino) {
    case DestinoGravado::Alterado:
    case DestinoGravado::SemResumo:
    case DestinoGravado::Perdido:
    case DestinoGravado::NomeDeOutro:
        return situacaoDaRemessa(conexao, r.gravada.data, r.gravada.numero);
    default:
        return SituacaoDaRemessa::Desconhecida;
    }
}

// The database's own random text, which tells it from a copy elsewhere.
const QString LerTextoDoBanco = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");

// The path of the database file as this workstation sees it.
QString caminhoDoBanco(Conexao &conexao)
{
    const QFileInfo banco(conexao.caminho());
    const QString canonico = banco.canonicalFilePath();
    return canonico.isEmpty() ? banco.absoluteFilePath() : canonico;
}

// Whether a database whose own text is `texto` is at `caminho` on this
// machine; nullopt when that cannot be told (a file there that cannot be
// read, or no database).
std::optional<bool> bancoComTexto(const QString &caminho, const QString &texto)
{
    struct stat st { };
    if (::lstat(QFile::encodeName(caminho).constData(), &st) != 0)
        return errno == ENOENT || errno == ENOTDIR ? std::optional<bool>(false) : std::nullopt;
    if (!S_ISREG(st.st_mode))
        return std::nullopt;
    try {
        Conexao outra(QStringLiteral("dono"));
        outra.abrirSomenteLeitura(caminho);
        const QString dela = outra.valorUnico(LerTextoDoBanco).toString();
        outra.fechar();
        return dela == texto;
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Whether this workstation of this database judges the row: its own, one of
// an earlier version, or one its database wrote at another path of this
// machine where no database with its text is any more (the database moved
// here). A row written where a database with its text still is belongs to
// that one: this is a copy, and leaves it alone.
class Juiz {
public:
    explicit Juiz(DonoDasRemessas dono)
        : m_dono(std::move(dono))
    { }
    bool julga(const RemessaGravada &g)
    {
        if (g.semDono())
            return true;
        if (g.dono.estacao != m_dono.estacao)
            return false;
        if (g.dono.caminhoBanco == m_dono.caminhoBanco)
            return true;
        const QString chave = g.dono.caminhoBanco + QChar(0) + g.dono.textoBanco;
        auto achado = m_mudou.constFind(chave);
        if (achado == m_mudou.constEnd())
            achado = m_mudou.insert(chave, bancoComTexto(g.dono.caminhoBanco, g.dono.textoBanco) == false);
        return *achado;
    }

private:
    DonoDasRemessas m_dono;
    QHash<QString, bool> m_mudou; // by the path and text of a row: the database moved
};

} // namespace

DonoDasRemessas donoDestaEstacao(Conexao &conexao, bool criar)
{
    QString texto = conexao.valorUnico(LerTextoDoBanco).toString();
    if (texto.isEmpty() && criar) {
        // Committed before any file is recorded with it. Letters and digits
        // no user would type; a workstation that made one meanwhile keeps
        // its own. A text emptied by hand is none: a new one takes its place.
        static const char Letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
        QString novo;
        for (int i = 0; i < 20; ++i)
            novo += QLatin1Char(Letras[QRandomGenerator::system()->bounded(int(sizeof Letras - 1))]);
        Transacao t(conexao);
        (void)conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, ?)"
                                              " ON CONFLICT (Chave) DO UPDATE SET Marca = excluded.Marca WHERE Marca = ''"),
                               {novo});
        texto = conexao.valorUnico(LerTextoDoBanco).toString();
        t.confirmar();
    }
    return {Estacao::identidade(), texto, caminhoDoBanco(conexao)};
}

void anunciarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    Transacao t(conexao);
    if (!conexao.executarUm(
            QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (%1) VALUES (?, ?, ?, '', 0, '', 'G', ?, ?, ?)").arg(ColunasGravada),
            {g.temporario, g.pasta, g.nome, g.dono.estacao, g.dono.textoBanco, g.dono.caminhoBanco}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao registrar o arquivo '%1'.").arg(g.temporario));
    t.confirmar();
}

void largarRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        (void)conexao.executar(
            QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ? AND Situacao = 'G'"),
            {g.temporario, g.pasta});
        t.confirmar();
    } catch (...) {
        // Dropped by the next recovery, which finds no file under its name.
    }
}

void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    if (!conexao.executarUm(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'R', data_remessa = ?, num_remessa = ?,"
                                           " Resumo_arquivo = ? WHERE Nome_temporario = ? AND Pasta = ? AND Situacao = 'G'"),
                            {g.data, g.numero, g.resumo, g.temporario, g.pasta}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao registrar o arquivo da remessa %1.").arg(g.numero));
}

void esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        // No row is no failure: a recovery may have dropped it already.
        (void)conexao.executar(
            QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ? AND Situacao = 'R'"),
            {g.temporario, g.pasta});
        t.confirmar();
    } catch (...) {
        // Left for the next recovery, which finds the file under its name.
    }
}

void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero)
{
    // A remittance whose file took its name has no row left: none to mark.
    (void)conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D'"
                                          " WHERE data_remessa = ? AND num_remessa = ? AND Situacao = 'R'"),
                           {data, numero});
}

QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta)
{
    const DonoDasRemessas dono = donoDestaEstacao(conexao, false);
    Juiz juiz(dono);
    QList<RemessaGravada> r;
    Registros rs = conexao.consultar(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA WHERE Estacao IN ('', ?)"
                                                    " ORDER BY data_remessa, num_remessa, Nome_temporario")
                                         .arg(ColunasGravada),
                                     {dono.estacao});
    for (; !rs.fim(); rs.proximo()) {
        RemessaGravada g = lerGravada(rs);
        if (!pasta.isEmpty() && QDir::cleanPath(g.pasta) != QDir::cleanPath(pasta))
            continue;
        if (juiz.julga(g))
            r.append(g);
    }
    return r;
}

QList<Recuperacao> nomearRemessasGravadas(const QList<RemessaGravada> &gravadas)
{
    QList<Recuperacao> r;
    r.reserve(gravadas.size());
    for (const RemessaGravada &g : gravadas)
        r.append({g, recuperarArquivoGravado({g.pasta, g.temporario, g.nome, g.resumo, g.estado, g.semDono()})});
    return r;
}

QString concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    QStringList todos;
    for (const Recuperacao &r : recuperacoes)
        if (const QString t = textoRecuperacao(r, SituacaoDaRemessa::Desconhecida); !t.isEmpty())
            todos << t;
    try {
        // Only the rows as they were read are told of: a row that changed
        // while the files were looked at is a remittance undone meanwhile
        // (its file is no longer one to transmit) or one another recovery
        // took care of, which tells its own user.
        QStringList textos;
        Transacao t(conexao);
        for (const Recuperacao &r : recuperacoes) {
            const QVariantList chave = chaveComoLida(r.gravada);
            if (conexao.consultar(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chave).fim())
                continue;
            if (resolvidaNoEstado(r))
                (void)conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chave);
            if (const QString texto = textoRecuperacao(r, situacaoPara(conexao, r)); !texto.isEmpty())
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
    const QList<Recuperacao> recuperacoes = nomearRemessasGravadas(remessasGravadas(conexao, pasta));
    RecuperacaoDaPasta r;
    for (const Recuperacao &rec : recuperacoes)
        if (rec.nomeacao.destino == DestinoGravado::Nomeado)
            r.nomeadas.append(rec.gravada);
    r.texto = concluirRecuperacao(conexao, recuperacoes);
    return r;
}

} // namespace fx::remittance
