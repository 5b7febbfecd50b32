#include "remittance/gravadas.h"

#include "core/arquivos/descritores.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/remessasenviadas.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>
#include <QSet>

#include <algorithm>
#include <optional>

namespace fx::remittance {

namespace {

const QString ColunasGravada = QStringLiteral("Nome_temporario, Pasta, Nome_arquivo, data_remessa, num_remessa, Resumo_arquivo,"
                                              " Situacao, Id_pasta, Texto_banco, Caminho_banco, Outro_arquivo, Avisos,"
                                              " Marca_remocao, Do_backup");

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

// The most tellings a row counts: past it, it is told as often as the
// others that reached it.
constexpr qint64 MaximoAvisos = 1000000000;

// The count of tellings as the row holds it: a value that is no count is
// none, and the row is still found as it was read (avisosLidos).
qint64 avisosDe(const QVariant &avisos)
{
    bool numero = false;
    const qint64 n = avisos.toLongLong(&numero);
    return numero && n > 0 ? std::min(n, MaximoAvisos) : 0;
}

// What the remittance a row's file carries carried: the items its run
// recorded (TBREMESSA_ITEM, under the run of its date, number and digest),
// or, where no run recorded it (a remittance of an earlier version), what
// the marks of its date and number hold (sqlItensDasMarcas). Parts of a
// statement whose ?1 is the date, ?2 the number and ?6 the run's key.
const QString ItensDoArquivo = QStringLiteral(
    "SELECT Tipo, Cod_item, Cod_cedente, Nosso_Numero FROM TBREMESSA_ITEM WHERE Cod_remessa = ?6");

// The remittances a restore took back that carried titles or requests of
// the remittance `g`'s file carries (a title by its beneficiary and nosso
// número; a request by its key, beneficiary, nosso número and kind), each
// item of it looked up by the index of what the remittances carried; not
// this very remittance's file (its date, number, digest, folder and name).
void lerRetomadasComuns(Conexao &conexao, RemessaGravada &g)
{
    const QVariant codRemessa = g.resumo.isEmpty()
                                    ? QVariant()
                                    : conexao.valorUnico(QStringLiteral("SELECT max(Cod_remessa) FROM TBREMESSA WHERE"
                                                                        " data_remessa = ? AND num_remessa = ? AND"
                                                                        " Resumo_arquivo = ?"),
                                                         {g.data, g.numero, g.resumo});
    const QString sql =
        QStringLiteral("WITH f (Tipo, Cod_item, Cod_cedente, Nosso_Numero) AS (%1)"
                       " SELECT f.Tipo, f.Cod_item, f.Nosso_Numero, r.Cod_remessa, r.data_remessa, r.num_remessa, r.Pasta,"
                       " r.Nome_arquivo, f.Cod_cedente FROM f LEFT JOIN TBREMESSA_ITEM i ON i.Cod_cedente = f.Cod_cedente"
                       " AND i.Nosso_Numero = f.Nosso_Numero AND i.Tipo = f.Tipo AND (f.Tipo = 'G' OR i.Cod_item = f.Cod_item)"
                       " LEFT JOIN TBREMESSA_RETOMADA r ON r.Cod_remessa = i.Cod_remessa"
                       " AND NOT (r.data_remessa = ?1 AND r.num_remessa = ?2 AND r.Resumo_arquivo = ?3 AND r.Pasta = ?4"
                       " AND r.Nome_arquivo = ?5)")
            .arg(codRemessa.isNull() ? sqlItensDasMarcas() : ItensDoArquivo);
    QHash<qint64, int> porCodigo;
    QSet<std::pair<QString, qint64>> itens;
    QSet<std::pair<QString, qint64>> retomados;
    QVariantList valores{g.data, g.numero, g.resumo, g.pasta, g.nome};
    if (!codRemessa.isNull())
        valores << codRemessa;
    conexao.ler(sql, valores, [&](const Linha &l) {
        const std::pair<QString, qint64> item{l.texto(0), l.inteiro(1)};
        itens.insert(item);
        if (l.valor(3).isNull())
            return;
        retomados.insert(item);
        auto i = porCodigo.constFind(l.inteiro(3));
        if (i == porCodigo.constEnd()) {
            i = porCodigo.insert(l.inteiro(3), int(g.retomadas.size()));
            g.retomadas.append({l.texto(4), l.inteiro(5), l.texto(6), l.texto(7), {}});
        }
        if (const std::optional<respostas::TipoItem> tipo = respostas::tipoDeLetra(l.texto(0)))
            juntarItemComum(g.retomadas[*i].itens, {l.inteiro(3), *tipo, l.inteiro(1), l.texto(8), l.inteiro(2)});
    });
    g.todosRetomados = !itens.isEmpty() && retomados.size() == itens.size();
}

// The rows as they come, in the order of ColunasGravada, the ones told by
// fewer recoveries first, and otherwise in the order they were written.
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
                    // Id_pasta is the folder's id alone: one that still
                    // carries an earlier version's marks after it proves no
                    // folder.
                    g.idPasta = linha.texto(7);
                    g.textoBanco = linha.texto(8);
                    g.caminhoBanco = linha.texto(9);
                    // A restore gave this date and number to another file.
                    g.enviada = linha.inteiro(10) == 0;
                    g.avisosLidos = linha.valor(11);
                    g.avisos = avisosDe(g.avisosLidos);
                    g.remocao = linha.texto(12);
                    g.doBackup = linha.inteiro(13) != 0;
                    g.desteBanco = !banco.texto.isEmpty() && g.textoBanco == banco.texto && g.caminhoBanco == banco.caminho;
                    comRemessa = comRemessa || g.numero > 0;
                    r.append(std::move(g));
                });
    // Whether the database holds as sent the remittance each row's file
    // carries (its date, number and digest), whatever the row's state; and
    // otherwise whether it holds as sent another remittance of that date
    // and number: one look at each row's date and number, by the indexes of
    // the marks and of the remittances made. A row of an earlier version
    // that keeps no digest can only be judged by its date and number: its
    // file is never told ready nor removed, since nothing proves what it
    // holds, and it is told as its remittance's file to be checked while
    // that remittance is held. A row a restore marked as another file's
    // (Outro_arquivo) is never its remittance's.
    if (comRemessa) {
        const QString remessa = QStringLiteral("SELECT %1, %2")
                                    .arg(condicaoRemessaEnviada(QStringLiteral("?1"), QStringLiteral("?2")),
                                         resumoDaRemessa(QStringLiteral("?1"), QStringLiteral("?2")));
        const bool comRetomadas = conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_RETOMADA"));
        for (RemessaGravada &g : r) {
            bool numeroEnviado = false;
            QString ultimoResumo;
            if (g.numero > 0)
                conexao.ler(remessa, {g.data, g.numero}, [&](const Linha &l) {
                    numeroEnviado = l.inteiro(0) != 0;
                    ultimoResumo = l.texto(1);
                });
            g.enviada = g.enviada && numeroEnviado && (g.resumo.isEmpty() || g.resumo == ultimoResumo);
            g.numeroDeOutra = numeroEnviado && !g.enviada;
            if (g.enviada && comRetomadas)
                lerRetomadasComuns(conexao, g);
        }
    } else {
        for (RemessaGravada &g : r)
            g.enviada = false;
    }
    std::stable_sort(r.begin(), r.end(), [](const RemessaGravada &a, const RemessaGravada &b) { return a.avisos < b.avisos; });
    return r;
}

// The row as it was read: the same file, of the same owner, in the same
// state, told as often and taken for the same removal. Another row that
// took its key meanwhile is never touched for it.
const QString ComoLida = QStringLiteral("Nome_temporario = ? AND Pasta = ? AND Situacao IS ? AND Id_pasta = ? AND Texto_banco = ?"
                                        " AND Caminho_banco = ? AND Avisos IS ? AND Marca_remocao = ?");
QVariantList chaveComoLida(const RemessaGravada &g)
{
    return {g.temporario, g.pasta, g.situacao, g.idPasta, g.textoBanco, g.caminhoBanco, g.avisosLidos, g.remocao};
}

// A remittance of the row's date and number is held as sent, whichever
// file carries it.
const QString NumeroEnviado = condicaoRemessaEnviada(QStringLiteral("TBREMESSA_GRAVADA.data_remessa"),
                                                     QStringLiteral("TBREMESSA_GRAVADA.num_remessa"));

// The remittance the row's file carries is held as sent: the marks of its
// date and number, and the run's record of that very file; for a row of an
// earlier version that keeps no digest, the marks alone; never for a row a
// restore marked as another file's (lerGravadas).
const QString Enviada = QStringLiteral("(TBREMESSA_GRAVADA.Outro_arquivo = 0 AND CASE WHEN TBREMESSA_GRAVADA.Resumo_arquivo = ''"
                                       " THEN %1 ELSE %2 END)")
                            .arg(NumeroEnviado,
                                 condicaoArquivoDeRemessaEnviada(QStringLiteral("TBREMESSA_GRAVADA.data_remessa"),
                                                                 QStringLiteral("TBREMESSA_GRAVADA.num_remessa"),
                                                                 QStringLiteral("TBREMESSA_GRAVADA.Resumo_arquivo")));

// The database's own random text, which tells it from another.
const QString LerTextoDoBanco = QStringLiteral("SELECT Marca FROM TBREMESSA_MARCA WHERE Chave = 1");

// What one take did with one outcome.
enum class Tomada { Nada, Contada, Removivel, Pronta };

// What a failure in the take of one row says, for the log.
QString falhaDaTomada(const RemessaGravada &g, const std::exception &e)
{
    return QStringLiteral("O registro do arquivo '%1' não pôde ser tomado e fica para a próxima recuperação: %2")
        .arg(QDir(g.pasta).filePath(g.temporario), causaDaFalha(e));
}

// What a failure of the take met, as the user is told of it: another
// program holding the database past the wait (worth trying again soon), a
// full disk, a database that may not be written, and why.
FalhaDaTomada falhaDe(const std::exception &e)
{
    const auto *erro = dynamic_cast<const Erro *>(&e);
    FalhaDaTomada falha;
    falha.falhou = true;
    falha.ocupado = erro && erro->numero() == dados::BancoOcupado;
    falha.discoCheio = erro && erro->numero() == Erro::DiscoCheio;
    falha.somenteLeitura = erro && erro->numero() == Erro::PermissaoNegada;
    falha.causa = causaDaFalha(e);
    return falha;
}

// The rows of one take, each in a part of its own: how many wrote what
// they had to, and what the ones whose take failed met (the first one's
// failure; `ocupado` when any met another program's hold). A database that
// may not be written (a read-only folder or share, into which no journal
// can be made) fails each row's write on its own and leaves the
// transaction open: a take that then wrote no row failed as a whole.
struct PartesDaTomada {
    int feitas = 0;
    int falhas = 0;
    FalhaDaTomada falha;

    void falhouUma(const std::exception &e)
    {
        const FalhaDaTomada esta = falhaDe(e);
        if (falhas++ == 0)
            falha = esta;
        falha.ocupado = falha.ocupado || esta.ocupado;
    }
    bool nenhumaFeita() const { return falhas > 0 && feitas == 0; }
};

class Tomador {
public:
    explicit Tomador(Conexao &conexao)
        : m_conexao(conexao)
    { }

    int linhas() const { return m_linhas; }
    // The statements run so far that did not fail.
    int comandos() const { return m_comandos; }

    // What became of `r`, which the take may change: a removal's row as
    // marked. A file told ready is left as it was read, for its telling
    // (pronta).
    Tomada tomar(Recuperacao &r)
    {
        if (r.destino == DestinoGravado::Removido)
            return marcarRemocao(r.gravada) ? Tomada::Removivel : Tomada::Nada;
        if (pronta(r)) {
            m_linhas += 1 + int(r.outras.size());
            return Tomada::Pronta;
        }
        if (resolvida(r)) {
            const bool lida = largar(r.gravada);
            largarOutras(r);
            return lida && contada(r) ? Tomada::Contada : Tomada::Nada;
        }
        if (!contada(r))
            return Tomada::Nada;
        // Told at every recovery: one telling more, so that the ones a
        // bounded box left out come first next time.
        ++m_linhas;
        QVariantList valores{std::min(r.gravada.avisos + 1, MaximoAvisos)};
        valores << chaveComoLida(r.gravada);
        if (executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Avisos = ? WHERE %1").arg(ComoLida), valores) == 0)
            return Tomada::Nada;
        return Tomada::Contada;
    }

    // A file told ready, as the user is about to be told: its row taken
    // only while its remittance is held as sent. One whose remittance is no
    // longer held is told as no remittance of this database, not to be
    // transmitted (mudouNaTomada). Nothing when the row is no longer as it
    // was read: another recovery took it, and tells its own user.
    Tomada tomarPronta(Recuperacao &r)
    {
        ++m_linhas;
        if (executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1 AND %2").arg(ComoLida, Enviada),
                     chaveComoLida(r.gravada))
            == 0) {
            if (!largar(r.gravada))
                return Tomada::Nada;
            r.gravada.enviada = false;
            r.mudouNaTomada = true;
        }
        largarOutras(r);
        return Tomada::Contada;
    }

private:
    qint64 executar(const QString &sql, const QVariantList &valores)
    {
        const qint64 n = m_conexao.executar(sql, valores);
        ++m_comandos;
        return n;
    }

    bool largar(const RemessaGravada &g)
    {
        ++m_linhas;
        return executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE %1").arg(ComoLida), chaveComoLida(g)) > 0;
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

    // The row of a file to be removed is marked as taken for its removal,
    // while no other row records a file of that temporary name, whatever
    // the folder or the case of its letters (a folder may ignore it), and,
    // whatever the row's state, while the database does not hold as sent a
    // remittance of the row's date and number, whichever file carries it.
    // A run whose row it is can no longer commit.
    bool marcarRemocao(RemessaGravada &g)
    {
        ++m_linhas;
        const QString marca = textoAleatorio(12);
        QVariantList valores{marca};
        valores << chaveComoLida(g) << g.temporario << g.temporario << g.pasta;
        if (executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Marca_remocao = ? WHERE %1 AND NOT EXISTS (SELECT 1"
                                    " FROM TBREMESSA_GRAVADA o WHERE ucase(o.Nome_temporario) = ucase(?)"
                                    " AND NOT (o.Nome_temporario = ? AND o.Pasta = ?)) AND NOT %2")
                         .arg(ComoLida, NumeroEnviado),
                     valores)
            == 0)
            return false;
        g.remocao = marca;
        return true;
    }

    Conexao &m_conexao;
    int m_linhas = 0;
    int m_comandos = 0;
};

// Each outcome taken on its own, inside the take's transaction: a row whose
// take fails is left as it was for the next recovery, its failure kept for
// the log (nullopt) and counted in `partes`, and the others are taken. A
// failure that cost the whole transaction (the engine undid it: a full disk,
// an I/O error) is the take's: nothing was taken, and no other row is.
template <typename Tomar>
std::optional<Tomada> tomarCada(Conexao &conexao, const Tomador &tomador, const RemessaGravada &g, PartesDaTomada &partes,
                                QStringList &falhas, Tomar &&tomar)
{
    const int antes = tomador.comandos();
    try {
        PontoDeSalvamento ponto(conexao);
        const Tomada tomada = tomar();
        ponto.confirmar();
        if (tomador.comandos() > antes)
            ++partes.feitas;
        return tomada;
    } catch (const std::exception &e) {
        if (!conexao.transacaoAberta())
            throw;
        falhas << falhaDaTomada(g, e);
        partes.falhouUma(e);
        return std::nullopt;
    }
}

// A take's transaction that could not be made: whether another program
// held the database past the wait (worth trying again soon), and why.
void falhouATomada(const std::exception &e, FalhaDaTomada &falha, QStringList &falhas)
{
    falha = falhaDe(e);
    falhas << QStringLiteral("Os registros dos arquivos de remessa não puderam ser tomados: %1").arg(falha.causa);
}

// The run's take of its row, inside a transaction open: as the run left
// it, but for the tellings a recovery may have counted in it meanwhile (a
// file it could not name then): that recovery took nothing. fx::Erro on a
// database failure.
Esquecimento esquecerNaTransacao(Conexao &conexao, const RemessaGravada &g)
{
    if (!gravadaPresente(conexao, g))
        return Esquecimento::TomadaPorOutra;
    QVariantList valores{g.temporario, g.pasta, g.situacao, g.idPasta, g.textoBanco, g.caminhoBanco};
    if (conexao.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ? AND Situacao IS ?"
                                        " AND Id_pasta = ? AND Texto_banco = ? AND Caminho_banco = ? AND Marca_remocao = ''"
                                        " AND %1")
                             .arg(Enviada),
                         valores)
        > 0)
        return Esquecimento::Esquecida;
    return Esquecimento::NaoEnviada;
}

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
            QStringLiteral("INSERT INTO TBREMESSA_GRAVADA (%1) VALUES (?, ?, ?, '', 0, '', 'G', ?, ?, ?, 0, 0, '', 0)")
                .arg(ColunasGravada),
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

void registrarRemessaGravada(Conexao &conexao, const RemessaGravada &g, const QString &codCedente, qint64 codRemessa)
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
    // A number of the day is given again only when a restore brought back
    // an earlier counter and the run does not count past the remittance that
    // had it: one undone before the restore, or one a restore took back in a
    // database made before runs counted past those. Every other file
    // recorded under that date and number is another run's, even one of the
    // same bytes (the same titles sent again: a file names neither its
    // number nor its hour), and is never told ready as this remittance's
    // file, which this run tells.
    (void)conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D', Outro_arquivo = 1 WHERE data_remessa = ?"
                                          " AND num_remessa = ? AND Situacao IN ('R', 'D')"
                                          " AND NOT (Nome_temporario = ? AND Pasta = ?)"),
                           {g.data, g.numero, g.temporario, g.pasta});
    // The remittance made, with what its file carries: by this digest, and
    // never by its date and number alone, is a file told its remittance's.
    if (!conexao.executarUm(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                           " Resumo_arquivo, Pasta, Nome_arquivo, Id_pasta) VALUES (?, ?, ?, ?, ?, ?, ?, ?)"),
                            {codRemessa, codCedente, g.data, g.numero, g.resumo, g.pasta, g.nome, g.idPasta}))
        throw Erro(dados::ErroComando, QStringLiteral("A remessa %1 de %2 não pôde ser registrada.").arg(g.numero).arg(g.data));
}

bool gravadaPresente(Conexao &conexao, const RemessaGravada &g)
{
    return conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE Nome_temporario = ? AND Pasta = ?"),
                          {g.temporario, g.pasta});
}

void descartarRemessaGravada(Conexao &conexao, const QString &data, qint64 numero)
{
    // A remittance whose file took its name has no row left: none to mark.
    // Only the rows of the file that carries the remittance undone: that
    // date and number given again after a restore is another run's, whose
    // file is another (an earlier version's row, which keeps no digest, by
    // its date and number).
    (void)conexao.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Situacao = 'D' WHERE data_remessa = ? AND num_remessa = ?"
                                          " AND Situacao = 'R' AND (Resumo_arquivo = '' OR Resumo_arquivo = %1)")
                               .arg(resumoDaRemessa(QStringLiteral("?"), QStringLiteral("?"))),
                           {data, numero, data, numero});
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
        PartesDaTomada partes;
        // The damaged rows first: a damaged row counts against no sound one.
        QList<Recuperacao> emOrdem;
        for (const Recuperacao &r : recuperacoes)
            if (r.destino == DestinoGravado::Danificado)
                emOrdem.append(r);
        for (const Recuperacao &r : recuperacoes)
            if (r.destino != DestinoGravado::Danificado)
                emOrdem.append(r);
        for (Recuperacao &r : emOrdem) {
            // An outcome the look left untold, or past the bound, waits
            // whole for the next recovery.
            if (contada(r) && (!r.aContar || tomador.linhas() >= MaximoLinhasTomadas)) {
                ++c.mais;
                continue;
            }
            if (tomador.linhas() >= MaximoLinhasTomadas)
                continue;
            switch (tomarCada(conexao, tomador, r.gravada, partes, c.falhas, [&] {
                        return tomador.tomar(r);
                    }).value_or(Tomada::Nada)) {
            case Tomada::Pronta:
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
        if (partes.nenhumaFeita()) {
            // Nothing was taken: told as a take that failed whole.
            ConclusaoDaRecuperacao falhou;
            static_cast<FalhaDaTomada &>(falhou) = partes.falha;
            falhou.falhas = c.falhas;
            return falhou;
        }
        return c;
    } catch (const std::exception &e) {
        // Nothing was taken: the next recovery finds the same files named,
        // or still there, and takes the rows then. Nothing is told of what
        // was not done.
        ConclusaoDaRecuperacao falhou;
        falhouATomada(e, falhou, falhou.falhas);
        return falhou;
    }
}

ProntasTomadas tomarProntas(Conexao &conexao, const QList<Recuperacao> &contadas, const RemessaGravada *daExecucao) noexcept
{
    ProntasTomadas p;
    try {
        const bool comProntas = std::any_of(contadas.begin(), contadas.end(), [](const Recuperacao &r) { return pronta(r); });
        if (!comProntas && !daExecucao) {
            p.contadas = contadas;
            return p;
        }
        try {
            Transacao t(conexao);
            if (daExecucao)
                p.esquecimento = esquecerNaTransacao(conexao, *daExecucao);
            Tomador tomador(conexao);
            PartesDaTomada partes;
            for (Recuperacao r : contadas)
                if (!pronta(r) || tomarCada(conexao, tomador, r.gravada, partes, p.falhas, [&] {
                                      return tomador.tomarPronta(r);
                                  }) == Tomada::Contada)
                    p.contadas.append(r);
            t.confirmar();
            // No file told ready was taken: they wait, told so.
            if (partes.nenhumaFeita())
                static_cast<FalhaDaTomada &>(p) = partes.falha;
        } catch (const std::exception &e) {
            p.contadas.clear();
            for (const Recuperacao &r : contadas)
                if (!pronta(r))
                    p.contadas.append(r);
            falhouATomada(e, p, p.falhas);
            p.esquecimento = Esquecimento::Falhou;
        }
    } catch (...) {
        p = ProntasTomadas();
        p.falhou = true;
    }
    return p;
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
