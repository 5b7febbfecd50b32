#include "remittance/gravadas.h"

#include "core/dados/conexao.h"
#include "core/erro.h"

#include <QDir>
#include <QFileInfo>
#include <QRandomGenerator>

#include <algorithm>
#include <iterator>

namespace fx::remittance {

namespace {

const QString ColunasGravada = QStringLiteral("Nome_temporario, Pasta, Nome_arquivo, data_remessa, num_remessa, Resumo_arquivo,"
                                              " Situacao, Id_pasta, Texto_banco, Caminho_banco");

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

RemessaGravada lerGravada(const Registros &rs, const BancoDasRemessas &banco)
{
    RemessaGravada g;
    g.temporario = rs.texto(QStringLiteral("Nome_temporario"));
    g.pasta = rs.texto(QStringLiteral("Pasta"));
    g.nome = rs.texto(QStringLiteral("Nome_arquivo"));
    g.data = rs.texto(QStringLiteral("data_remessa"));
    g.numero = rs.inteiro(QStringLiteral("num_remessa"));
    g.resumo = rs.texto(QStringLiteral("Resumo_arquivo"));
    g.situacao = rs.valor(QStringLiteral("Situacao"));
    g.estado = estadoDe(g.situacao);
    g.idPasta = rs.texto(QStringLiteral("Id_pasta"));
    g.textoBanco = rs.texto(QStringLiteral("Texto_banco"));
    g.caminhoBanco = rs.texto(QStringLiteral("Caminho_banco"));
    g.desteBanco = !banco.texto.isEmpty() && g.textoBanco == banco.texto && g.caminhoBanco == banco.caminho;
    return g;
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

// The path of the database file as this workstation sees it.
QString caminhoDoBanco(Conexao &conexao)
{
    const QFileInfo banco(conexao.caminho());
    const QString canonico = banco.canonicalFilePath();
    return canonico.isEmpty() ? banco.absoluteFilePath() : canonico;
}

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
    return {texto, caminhoDoBanco(conexao)};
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
        // Dropped by the next recovery in its folder, which finds no file
        // under its name.
    }
}

void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &g)
{
    if (!conexao.executarUm(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'R', data_remessa = ?, num_remessa = ?,"
                                           " Resumo_arquivo = ? WHERE Nome_temporario = ? AND Pasta = ? AND Situacao = 'G'"),
                            {g.data, g.numero, g.resumo, g.temporario, g.pasta}))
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

QList<RemessaGravada> remessasGravadas(Conexao &conexao, const QString &pasta)
{
    const BancoDasRemessas banco = bancoDasRemessas(conexao, false);
    const QString naPasta = pasta.isEmpty() ? QString() : pastaNormalizada(pasta);
    QList<RemessaGravada> r;
    for (Registros rs = conexao.consultar(
             QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA ORDER BY data_remessa, num_remessa, Nome_temporario")
                 .arg(ColunasGravada));
         !rs.fim(); rs.proximo()) {
        RemessaGravada g = lerGravada(rs, banco);
        if (naPasta.isEmpty() || pastaNormalizada(g.pasta) == naPasta)
            r.append(g);
    }
    return r;
}

QList<Recuperacao> concluirRecuperacao(Conexao &conexao, const QList<Recuperacao> &recuperacoes)
{
    QList<Recuperacao> contadas;
    try {
        // Only the rows as they were read are dropped or told of: a row that
        // changed while the files were looked at is a remittance undone
        // meanwhile (its file is no longer one to transmit) or one another
        // recovery took care of, which tells its own user.
        Transacao t(conexao);
        for (const Recuperacao &r : recuperacoes) {
            const QVariantList chave = chaveComoLida(r.gravada);
            const bool comoLida =
                resolvida(r)
                    ? conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chave) > 0
                    : contada(r)
                          && conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chave);
            if (comoLida && contada(r))
                contadas.append(r);
        }
        t.confirmar();
        return contadas;
    } catch (const std::exception &) {
        // Nothing is lost: the next recovery finds the same files named, or
        // gone, and drops the rows then. The user hears of every file.
        contadas.clear();
        std::copy_if(recuperacoes.cbegin(), recuperacoes.cend(), std::back_inserter(contadas), contada);
        return contadas;
    }
}

RecuperacaoDaPasta recuperarRemessasDaPasta(Conexao &conexao, const QString &pasta)
{
    const QList<Recuperacao> recuperacoes = recuperarArquivosGravados(remessasGravadas(conexao, pasta));
    RecuperacaoDaPasta r;
    for (const Recuperacao &rec : recuperacoes)
        if (rec.destino == DestinoGravado::Nomeado)
            r.nomeadas.append(rec.gravada);
    r.contadas = concluirRecuperacao(conexao, recuperacoes);
    return r;
}

} // namespace fx::remittance
