#include "remittance/gravadas.h"

#include "core/dados/conexao.h"
#include "core/erro.h"
#include "remittance/frases.h"
#include "remittance/telas_dados.h"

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

// The rows as they come, in the order of ColunasGravada.
QList<RemessaGravada> lerGravadas(Conexao &conexao, const QString &onde, const QVariantList &valores)
{
    const BancoDasRemessas banco = bancoDasRemessas(conexao, false);
    QList<RemessaGravada> r;
    conexao.ler(QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA%2 ORDER BY data_remessa, num_remessa, Nome_temporario")
                    .arg(ColunasGravada, onde),
                valores, [&](const Linha &linha) {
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
                    r.append(std::move(g));
                });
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

// The database's own random text, which tells it from another.
const QString LerTextoDoBanco = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");

// The path of a file or folder as this workstation sees it: through every
// link; as given when it cannot be resolved.
QString caminhoResolvido(const QString &caminho)
{
    const QFileInfo info(caminho);
    const QString canonico = info.canonicalFilePath();
    return canonico.isEmpty() ? info.absoluteFilePath() : canonico;
}

// What one take did with one outcome.
enum class Tomada { Nada, Contada, Removivel };

class Tomador {
public:
    explicit Tomador(Conexao &conexao)
        : m_conexao(conexao)
    { }

    int linhas() const { return m_linhas; }

    Tomada tomar(const Recuperacao &r)
    {
        if (r.destino == DestinoGravado::Removido)
            return removivel(r.gravada) ? Tomada::Removivel : Tomada::Nada;
        if (resolvida(r)) {
            const bool lida = largar(r.gravada);
            largarOutras(r);
            return lida && contada(r) ? Tomada::Contada : Tomada::Nada;
        }
        if (!contada(r))
            return Tomada::Nada;
        ++m_linhas;
        return m_conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida),
                                chaveComoLida(r.gravada))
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

    // A file another row records under the same temporary name, in a
    // folder spelled otherwise, is neither's to remove.
    bool removivel(const RemessaGravada &g)
    {
        ++m_linhas;
        QVariantList valores = chaveComoLida(g);
        valores << g.temporario << g.pasta;
        return m_conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1 AND NOT EXISTS (SELECT 1 FROM"
                                                 " TBREMESSA_GRAVADA o WHERE o.Nome_temporario = ? AND o.Pasta <> ?)")
                                      .arg(ComoLida),
                                  valores)
               > 0;
    }

    Conexao &m_conexao;
    int m_linhas = 0;
};

} // namespace

BancoDasRemessas bancoDasRemessas(Conexao &conexao, bool criar)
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
    return {texto, caminhoResolvido(conexao.caminho())};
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

void largarRemessaGravada(Conexao &conexao, const RemessaGravada &g) noexcept
{
    try {
        Transacao t(conexao);
        (void)conexao.executar(
            QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ? AND Situacao = 'G'"),
            {g.temporario, g.pasta});
        t.confirmar();
    } catch (...) {
        // A row whose file is gone names nothing any recovery acts on.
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

QList<RemessaGravada> remessasGravadas(Conexao &conexao) { return lerGravadas(conexao, QString(), {}); }

QList<RemessaGravada> remessasGravadasDaPasta(Conexao &conexao, const QString &pasta)
{
    const QString dada = pastaNormalizada(QFileInfo(pasta).absoluteFilePath());
    const QString resolvida = pastaNormalizada(caminhoResolvido(pasta));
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
        QList<const Recuperacao *> emOrdem;
        for (const Recuperacao &r : recuperacoes)
            if (r.destino == DestinoGravado::Danificado)
                emOrdem.append(&r);
        for (const Recuperacao &r : recuperacoes)
            if (r.destino != DestinoGravado::Danificado)
                emOrdem.append(&r);
        for (const Recuperacao *r : std::as_const(emOrdem)) {
            // An outcome to tell without its text, or past the bound, waits
            // whole for the next recovery.
            if (contada(*r) && (r->texto.isEmpty() || tomador.linhas() >= MaximoLinhasTomadas)) {
                ++c.mais;
                continue;
            }
            if (tomador.linhas() >= MaximoLinhasTomadas)
                continue;
            switch (tomador.tomar(*r)) {
            case Tomada::Contada:
                c.contadas.append(*r);
                break;
            case Tomada::Removivel:
                c.tomadas.append(*r);
                break;
            case Tomada::Nada:
                break;
            }
        }
        t.confirmar();
        return c;
    } catch (const std::exception &) {
        // Nothing is lost: the next recovery finds the same files named, or
        // still there, and takes the rows then. The user hears of every file.
        c = ConclusaoDaRecuperacao();
        for (const Recuperacao &r : recuperacoes)
            if (contada(r)) {
                if (r.texto.isEmpty())
                    ++c.mais;
                else
                    c.contadas.append(r);
            }
        return c;
    }
}

QList<Recuperacao> removerArquivosTomados(QList<Recuperacao> tomadas)
{
    QList<Recuperacao> contadas;
    for (Recuperacao &r : tomadas) {
        removerArquivoTomado(r);
        if (contada(r)) {
            r.texto = textoRecuperacao(r, SituacaoDaRemessa::Desconhecida);
            contadas.append(r);
        }
    }
    return contadas;
}

RecuperacaoFeita recuperarRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas)
{
    RecuperacaoFeita feita;
    if (gravadas.isEmpty())
        return feita;
    QList<Recuperacao> recuperacoes = recuperarArquivosGravados(gravadas);
    for (const Recuperacao &r : std::as_const(recuperacoes))
        if (r.destino == DestinoGravado::Nomeado)
            feita.nomeadas.append(r.gravada);
    redigirRecuperacoes(conexao, recuperacoes);
    const ConclusaoDaRecuperacao c = concluirRecuperacao(conexao, recuperacoes);
    feita.texto = textoDaConclusao(c.contadas + removerArquivosTomados(c.tomadas), c.mais);
    return feita;
}

} // namespace fx::remittance
