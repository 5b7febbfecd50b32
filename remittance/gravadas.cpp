#include "remittance/gravadas.h"

#include "core/arquivos/descritores.h"
#include "core/dados/conexao.h"
#include "core/erro.h"
#include "core/procedimentos/remessasenviadas.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>

namespace fx::remittance {

namespace {

const QString ColunasGravada = QStringLiteral("Nome_temporario, Pasta, Nome_arquivo, data_remessa, num_remessa, Resumo_arquivo,"
                                              " Situacao, Id_pasta, Texto_banco, Caminho_banco");

// The most rows one recovery takes in its transaction (each a few tens of
// microseconds): the rest waits for the next one, so that no table, however
// large, holds the thread of the program's connection for long.
constexpr int MaximoLinhasTomadas = 20000;

// The state a row holds: the text G, R or D, and nothing else.
EstadoGravado estadoDe(const QVariant &situacao)
{
    if (situacao.typeId() != QMetaType::QString)
        return EstadoGravado::Desconhecido;
    const QString letra = situacao.toString();
    if (letra == QLatin1String("G"))
        return EstadoGravado::Gravando;
    if (letra == QLatin1String("R"))
        return EstadoGravado::Registrada;
    if (letra == QLatin1String("D"))
        return EstadoGravado::Desfeita;
    return EstadoGravado::Desconhecido;
}

// Random letters and digits no user would type.
QString textoAleatorio(int n)
{
    static const char Letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString texto;
    for (int i = 0; i < n; ++i)
        texto += QLatin1Char(Letras[QRandomGenerator::system()->bounded(int(sizeof Letras - 1))]);
    return texto;
}

// The rows as they come, in the order of ColunasGravada, the ones told
// least lately first.
QList<RemessaGravada> lerGravadas(Conexao &conexao, const QString &onde, const QVariantList &valores)
{
    const BancoDasRemessas banco = bancoDasRemessas(conexao, false);
    QList<RemessaGravada> r;
    bool comRemessa = false;
    conexao.ler(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA%2 ORDER BY rowid").arg(ColunasGravada, onde), valores,
                [&](const Linha &linha) {
                    RemessaGravada g;
                    g.temporario = linha.texto(0);
                    g.pasta = linha.texto(1);
                    g.nome = linha.texto(2);
                    g.data = linha.texto(3);
                    g.numero = linha.inteiro(4);
                    g.resumo = linha.texto(5);
                    g.situacao = linha.valor(6);
                    g.estado = estadoDe(g.situacao);
                    g.idPasta = linha.texto(7);
                    g.textoBanco = linha.texto(8);
                    g.caminhoBanco = linha.texto(9);
                    g.desteBanco = !banco.texto.isEmpty() && g.textoBanco == banco.texto && g.caminhoBanco == banco.caminho;
                    comRemessa = comRemessa || g.estado == EstadoGravado::Registrada || g.estado == EstadoGravado::Desfeita;
                    r.append(std::move(g));
                });
    // Whether the database holds each row's remittance as sent, read once
    // for all of them.
    if (comRemessa) {
        const QSet<ChaveRemessaEnviada> enviadas = remessasEnviadas(conexao);
        for (RemessaGravada &g : r)
            g.enviada = enviadas.contains({g.data, g.numero});
    }
    return r;
}

// The row as it was read: the same file, of the same owner, in the same
// state. Another row that took its key meanwhile is never touched for it.
const QString ComoLida = QStringLiteral("Nome_temporario = ? AND Pasta = ? AND Situacao IS ? AND Id_pasta = ? AND Texto_banco = ?"
                                        " AND Caminho_banco = ?");
QVariantList chaveComoLida(const RemessaGravada &g)
{
    return {g.temporario, g.pasta, g.situacao, g.idPasta, g.textoBanco, g.caminhoBanco};
}

// The row's remittance is held as sent, by the marks of its date and number.
const QString Enviada = condicaoRemessaEnviada(QStringLiteral("TBREMESSA_GRAVADA.data_remessa"),
                                               QStringLiteral("TBREMESSA_GRAVADA.num_remessa"));

// The database's own random text, which tells it from another.
const QString LerTextoDoBanco = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");

// What one take did with one outcome.
enum class Tomada { Nada, Contada, Removivel };

class Tomador {
public:
    explicit Tomador(Conexao &conexao)
        : m_conexao(conexao)
    { }

    int linhas() const { return m_linhas; }

    // What became of `r`, which the take may change: a removal's row as
    // marked; an outcome told ready whose remittance is no longer held as
    // sent, with its text emptied to be written again.
    Tomada tomar(Recuperacao &r)
    {
        if (r.destino == DestinoGravado::Removido)
            return marcarRemocao(r.gravada) ? Tomada::Removivel : Tomada::Nada;
        if (pronta(r))
            return tomarPronta(r);
        if (resolvida(r)) {
            const bool lida = largar(r.gravada);
            largarOutras(r);
            return lida && contada(r) ? Tomada::Contada : Tomada::Nada;
        }
        if (!contada(r))
            return Tomada::Nada;
        // Told at every recovery: after the others next time, so that the
        // ones a bounded box left out come first.
        ++m_linhas;
        return m_conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET rowid = (SELECT max(rowid) + 1 FROM"
                                                 " TBREMESSA_GRAVADA) WHERE %1")
                                      .arg(ComoLida),
                                  chaveComoLida(r.gravada))
                       > 0
                   ? Tomada::Contada
                   : Tomada::Nada;
    }

private:
    bool largar(const RemessaGravada &g)
    {
        ++m_linhas;
        return m_conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chaveComoLida(g)) > 0;
    }

    // The other rows of the file, as they were read, within the bound: the
    // rest go at a later recovery, with the file under its name.
    void largarOutras(const Recuperacao &r)
    {
        for (const RemessaGravada &outra : r.outras) {
            if (m_linhas >= MaximoLinhasTomadas)
                return;
            (void)largar(outra);
        }
    }

    // A file told ready: its row taken only while its remittance is held as
    // sent. One whose remittance is no longer held is told as no remittance
    // of this database, not to be transmitted.
    Tomada tomarPronta(Recuperacao &r)
    {
        ++m_linhas;
        if (m_conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1 AND %2").arg(ComoLida, Enviada),
                               chaveComoLida(r.gravada))
            == 0) {
            if (!largar(r.gravada))
                return Tomada::Nada;
            r.gravada.enviada = false;
            r.texto.clear();
        }
        largarOutras(r);
        return Tomada::Contada;
    }

    // The row of a file to be removed is marked as taken for its removal,
    // while no other row records a file of that temporary name, whatever
    // the folder or the case of its letters (a folder may ignore it), and,
    // for a row R, while its remittance is still held as no remittance
    // sent. A run whose row it is can no longer commit.
    bool marcarRemocao(RemessaGravada &g)
    {
        ++m_linhas;
        const QString marcada = idPastaTomadaParaRemover(g, textoAleatorio(12));
        QVariantList valores{marcada};
        valores << chaveComoLida(g) << g.temporario << g.temporario << g.pasta;
        const QString seEnviada = g.estado == EstadoGravado::Registrada ? QStringLiteral(" AND NOT ") + Enviada : QString();
        if (m_conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Id_pasta = ? WHERE %1 AND NOT EXISTS (SELECT 1 FROM"
                                              " TBREMESSA_GRAVADA o WHERE ucase(o.Nome_temporario) = ucase(?)"
                                              " AND NOT (o.Nome_temporario = ? AND o.Pasta = ?))%2")
                                   .arg(ComoLida, seEnviada),
                               valores)
            == 0)
            return false;
        g.idPasta = marcada;
        return true;
    }

    Conexao &m_conexao;
    int m_linhas = 0;
};

} // namespace

BancoDasRemessas bancoDasRemessas(Conexao &conexao, bool criar)
{
    QString texto = conexao.valorUnico(LerTextoDoBanco).toString();
    if (texto.isEmpty() && criar) {
        // Committed before any file is recorded with it. A workstation that
        // made one meanwhile keeps its own. A text emptied by hand is none:
        // a new one takes its place.
        Transacao t(conexao);
        (void)conexao.executar(QStringLiteral("INSERT INTO TBREMESSA_MARCA (Chave, Marca) VALUES (1, ?)"
                                              " ON CONFLICT (Chave) DO UPDATE SET Marca = excluded.Marca WHERE Marca = ''"),
                               {textoAleatorio(20)});
        texto = conexao.valorUnico(LerTextoDoBanco).toString();
        t.confirmar();
    }
    return {texto, arquivos::caminhoResolvido(conexao.caminho())};
}

void anunciarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    Transacao t(conexao);
    if (!conexao.executarUm(
            QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (%1) VALUES (?, ?, ?, '', 0, '', 'G', ?, ?, ?)").arg(ColunasGravada),
            {g.temporario, g.pasta, g.nome, g.idPasta, g.textoBanco, g.caminhoBanco}))
        throw Erro(dados::ErroComando, QStringLiteral("Erro ao registrar o arquivo '%1'.").arg(g.temporario));
    t.confirmar();
}

bool largarRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        const bool tomada = conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida),
                                             chaveComoLida(g))
                                == 0
                            && gravadaPresente(conexao, g);
        t.confirmar();
        return !tomada;
    } catch (...) {
        // A row left behind names no file once the file is gone, and is
        // passed over by every recovery.
        return true;
    }
}

void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    QVariantList valores{g.data, g.numero, g.resumo};
    valores << chaveComoLida(g);
    if (!conexao.executarUm(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'R', data_remessa = ?, num_remessa = ?,"
                                           " Resumo_arquivo = ? WHERE %1")
                                .arg(ComoLida),
                            valores))
        throw Erro(dados::ErroComando,
                   QStringLiteral("O registro do arquivo '%1' foi descartado enquanto a remessa era gerada, como o de uma"
                                  " geração interrompida: a remessa não foi gerada. Gere-a novamente.")
                       .arg(QDir::toNativeSeparators(QDir(g.pasta).filePath(g.temporario))));
}

Esquecimento esquecerRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        Esquecimento e = Esquecimento::Esquecida;
        if (conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1 AND %2").arg(ComoLida, Enviada),
                             chaveComoLida(g))
            == 0)
            e = gravadaPresente(conexao, g) ? Esquecimento::NaoEnviada : Esquecimento::TomadaPorOutra;
        t.confirmar();
        return e;
    } catch (...) {
        return Esquecimento::Falhou;
    }
}

bool gravadaPresente(Conexao &conexao, const RemessaGravada &g)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ?"),
                          {g.temporario, g.pasta});
}

void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero)
{
    // A remittance whose file took its name has no row left: none to mark.
    (void)conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D'"
                                          " WHERE data_remessa = ? AND num_remessa = ? AND Situacao = 'R'"),
                           {data, numero});
}

QList<RemessaGravada> remessasGravadas(Conexao &conexao) { return lerGravadas(conexao, QString(), {}); }

QList<RemessaGravada> remessasGravadasDaPasta(Conexao &conexao, const QString &pasta)
{
    const QString dada = pastaNormalizada(QFileInfo(pasta).absoluteFilePath());
    const QString resolvida = pastaNormalizada(arquivos::caminhoResolvido(pasta));
    const QString barra = QStringLiteral("/");
    return lerGravadas(conexao, QStringLiteral(" WHERE Pasta IN (?, ?, ?, ?)"),
                       {dada, dada + barra, resolvida, resolvida + barra});
}

ConclusaoDaRecuperacao concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    ConclusaoDaRecuperacao c;
    try {
        Transacao t(conexao);
        Tomador tomador(conexao);
        // The damaged rows first: a damaged row counts against no sound one.
        QList<Recuperacao> emOrdem;
        for (const Recuperacao &r : recuperacoes)
            if (r.destino == DestinoGravado::Danificado)
                emOrdem.append(r);
        for (const Recuperacao &r : recuperacoes)
            if (r.destino != DestinoGravado::Danificado)
                emOrdem.append(r);
        for (Recuperacao &r : emOrdem) {
            // An outcome to tell without its text, or past the bound, waits
            // whole for the next recovery.
            if (contada(r) && (r.texto.isEmpty() || tomador.linhas() >= MaximoLinhasTomadas)) {
                ++c.mais;
                continue;
            }
            if (tomador.linhas() >= MaximoLinhasTomadas)
                continue;
            switch (tomador.tomar(r)) {
            case Tomada::Contada:
                c.contadas.append(r);
                break;
            case Tomada::Removivel:
                c.tomadas.append(r);
                break;
            case Tomada::Nada:
                break;
            }
        }
        t.confirmar();
        return c;
    } catch (const std::exception &) {
        // Nothing was taken: the next recovery finds the same files named,
        // or still there, and takes the rows then. Nothing is told of what
        // was not done.
        ConclusaoDaRecuperacao falhou;
        falhou.falhou = true;
        return falhou;
    }
}

bool concluirRemocoes(Conexao &conexao, const QList<Recuperacao> &tomadas) noexcept
{
    if (tomadas.isEmpty())
        return true;
    try {
        Transacao t(conexao);
        for (const Recuperacao &r : tomadas)
            (void)conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida),
                                   chaveComoLida(r.gravada));
        t.confirmar();
        return true;
    } catch (...) {
        return false;
    }
}

} // namespace fx::remittance
