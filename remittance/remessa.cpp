#include "remittance/remessa.h"

#include "core/dados/comando.h"
#include "remittance/arquivoremessa.h"
#include "remittance/dados_remessa.h"
#include "remittance/fila.h"
#include "remittance/frases.h"
#include "remittance/frases_execucao.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/registros400.h"
#include "remittance/substituicao.h"
#include "remittance/telas_dados.h"

#include "core/arquivos/cp1252.h"
#include "core/arquivos/descritores.h"
#include "core/arquivos/errossistema.h"
#include "core/arquivos/identidadepasta.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/erro.h"
#include "core/procedimentos/arquivosguardados.h"
#include "core/procedimentos/numeracao.h"
#include "core/procedimentos/respostasbanco.h"
#include "core/procedimentos/utilitarios.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <cerrno>
#include <memory>
#include <optional>

#include <sys/stat.h>

namespace fx::remittance {

bool tipoCandidatoDeLetra(const QString &letra, TipoCandidato &tipo)
{
    const QString l = Cp1252::maiusculas(letra.trimmed());
    if (l == QLatin1String("R"))
        tipo = TipoCandidato::Titulo;
    else if (l == QLatin1String("A"))
        tipo = TipoCandidato::Alteracao;
    else if (l == QLatin1String("B"))
        tipo = TipoCandidato::Baixa;
    else
        return false;
    return true;
}

namespace {

// The titles whose marks are written by one statement of each kind.
constexpr int TitulosPorLote = 500;

// A text as a JSON string.
void acrescentarJson(QByteArray &json, QStringView texto)
{
    json += '"';
    for (qsizetype i = 0; i < texto.size(); ++i) {
        const char16_t u = texto[i].unicode();
        if (u == u'"' || u == u'\\') {
            json += '\\';
            json += char(u);
        } else if (u < 0x20) {
            json += "\\u00";
            json += QByteArray::number(int(u), 16).rightJustified(2, '0');
        } else if (u < 0x80) {
            json += char(u);
        } else {
            // A character beyond ASCII, with the other half of its pair.
            const qsizetype n = QChar::isHighSurrogate(u) && i + 1 < texto.size() && texto[i + 1].isLowSurrogate() ? 2 : 1;
            json += texto.sliced(i, n).toUtf8();
            i += n - 1;
        }
    }
    json += '"';
}

// The marks of one item sent: the log row "G" and the registration of a
// title, or the sending data of a request. Every statement must find its row.
// The titles' marks are written in batches (gravarTitulos): one statement per
// row would cost a large run more than the rows themselves.
class BprAtualizaRegistroRemessa {
public:
    BprAtualizaRegistroRemessa(Conexao &conexao, const QString &codCedente, const QString &dataRemessa, qint64 numero)
        : m_conexao(conexao)
        , m_codCedente(codCedente)
        , m_data(dataRemessa)
        , m_numero(numero)
        , m_carimboRemessa(dataRemessa + QStringLiteral(" 00:00:00"))
        , m_agora(carimboAgora())
        , m_codRemessa(numeracao::proximoCodRemessa(conexao))
        , m_proximaAlteracao(numeracao::proximoCodAlteracao(conexao))
        // The batch is a JSON array of [Cod_Titulo, nosso número, check
        // digits]; the log rows take the next codes in its order.
        , m_inserirLog(conexao, "INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                " num_remessa) SELECT ? + j.key, ?, json_extract(j.value, '$[1]'),"
                                " json_extract(j.value, '$[2]'), 'G', ?, ?, ?, ? FROM json_each(?) j")
        // "+Cod_cedente": each title is found by its key, never by going
        // over the beneficiary's titles.
        , m_registrarTitulo(conexao, "UPDATE TBTITULO SET data_registro = ?, numero_registro = ?,"
                                     " ULT_ATUALIZACAO = carimbo_seguinte(ULT_ATUALIZACAO, ?)"
                                     " WHERE Cod_Titulo IN (SELECT json_extract(value, '$[0]') FROM json_each(?))"
                                     " AND +Cod_cedente = ? AND coalesce(numero_registro, 0) = 0")
        // A request is stamped with the remittance's day at midnight, unless
        // its stamp is already that late: then with the second after it, so
        // that its stamp still moves forward. The bank's answer it took
        // while held as not sent stays with it: should this remittance be
        // undone, the bank may have it still.
        , m_registrarPedido(conexao, "UPDATE TBALTERACAO_TITULO SET data_situacao = ?, data_remessa = ?,"
                                     " ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?), num_remessa = ?"
                                     " WHERE cod_alteracao = ? AND cod_cedente = ? AND coalesce(num_remessa, 0) = 0")
        // What the remittance carried, kept when it is undone: the bank can
        // have received only these (TBREMESSA_ITEM), each with the records
        // written for it (a title's entry is answered once).
        , m_levarTitulos(conexao, "INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                  " data_remessa, num_remessa, Registros) SELECT ?, 'G', json_extract(j.value, '$[0]'), ?,"
                                  " CAST(json_extract(j.value, '$[1]') AS INTEGER), ?, ?, 1 FROM json_each(?) j")
        , m_levarPedido(conexao, "INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                 " data_remessa, num_remessa, Registros) SELECT ?, upper(situacao_titulo), cod_alteracao,"
                                 " cod_cedente, CAST(nosso_numero AS INTEGER), data_remessa, num_remessa, ?"
                                 " FROM TBALTERACAO_TITULO WHERE cod_alteracao = ? AND upper(situacao_titulo) IN ('A', 'B')")
    { }

    // A title the run has just read as listed, with its nosso número as
    // read, never one marked before in the run; its marks go with its batch.
    void titulo(qint64 codTitulo, const QString &nossoNumero, const QString &ncNossoNumero)
    {
        // The log row keeps the nosso número without its leading zeros.
        const QString nosso = nossoNumero.trimmed();
        bool numero = false;
        const qint64 valor = nosso.toLongLong(&numero);
        m_lote += m_lote.isEmpty() ? "[[" : ",[";
        m_lote += QByteArray::number(codTitulo);
        m_lote += ',';
        acrescentarJson(m_lote, numero ? QString::number(valor) : nosso);
        m_lote += ',';
        acrescentarJson(m_lote, ncNossoNumero.trimmed());
        m_lote += ']';
        m_primeiroDoLote = m_titulosNoLote == 0 ? codTitulo : m_primeiroDoLote;
        if (++m_titulosNoLote == TitulosPorLote)
            gravarTitulos();
    }

    // The marks of the titles of the batch, before anything else is marked.
    void gravarTitulos()
    {
        if (m_titulosNoLote == 0)
            return;
        m_lote += ']';
        const QString lote = QString::fromUtf8(m_lote);
        const QString primeiro = QString::number(m_primeiroDoLote);
        exigir(m_inserirLog.executar({m_proximaAlteracao, m_codCedente, m_data, m_carimboRemessa, m_data, m_numero, lote}),
               m_titulosNoLote, MarcaDaRemessa::EnvioDosTitulos, primeiro);
        m_proximaAlteracao += m_titulosNoLote;
        exigir(m_registrarTitulo.executar({m_data, m_numero, m_agora, lote, m_codCedente}), m_titulosNoLote,
               MarcaDaRemessa::Titulos, primeiro);
        exigir(m_levarTitulos.executar({m_codRemessa, m_codCedente, m_data, m_numero, lote}), m_titulosNoLote,
               MarcaDaRemessa::TitulosLevados, primeiro);
        m_lote.clear();
        m_titulosNoLote = 0;
    }

    // A request the run has just read, with the records written for it.
    void pedido(qint64 codAlteracao, qint64 registros)
    {
        gravarTitulos();
        exigir(m_registrarPedido.executar({m_data, m_data, m_carimboRemessa, m_numero, codAlteracao, m_codCedente}), 1,
               MarcaDaRemessa::EnvioDoPedido, QString::number(codAlteracao));
        exigir(m_levarPedido.executar({m_codRemessa, registros, codAlteracao}), 1, MarcaDaRemessa::PedidoLevado,
               QString::number(codAlteracao));
    }

    // The key of the remittance made (TBREMESSA), which its items carry.
    qint64 codRemessa() const { return m_codRemessa; }

    void cedente()
    {
        gravarTitulos();
        exigir(m_conexao.executar(QStringLiteral("UPDATE TBCEDENTE SET data_ult_remessa = ?, num_ult_remessa = ?,"
                                                 " ULT_ATUALIZACAO = carimbo_seguinte(ULT_ATUALIZACAO, ?)"
                                                 " WHERE Cod_cedente = ?"),
                                  {m_data, m_numero, m_agora, m_codCedente}),
               1, MarcaDaRemessa::Cedente, m_codCedente);
    }

private:
    static void exigir(qint64 linhas, qint64 esperadas, MarcaDaRemessa marca, const QString &chave)
    {
        if (linhas != esperadas)
            throw Erro(dados::ErroComando, textoMarcaNaoGravada(marca, chave));
    }

    Conexao &m_conexao;
    QString m_codCedente;
    QString m_data;
    qint64 m_numero;
    QString m_carimboRemessa;
    QString m_agora;
    qint64 m_codRemessa;
    qint64 m_proximaAlteracao;
    ComandoSql m_inserirLog;
    ComandoSql m_registrarTitulo;
    ComandoSql m_registrarPedido;
    ComandoSql m_levarTitulos;
    ComandoSql m_levarPedido;
    QByteArray m_lote;
    int m_titulosNoLote = 0;
    qint64 m_primeiroDoLote = 0;
};

std::function<void(MomentoRemessa)> &paradaDeTeste()
{
    static std::function<void(MomentoRemessa)> parada;
    return parada;
}

void parar(MomentoRemessa momento)
{
    if (paradaDeTeste())
        paradaDeTeste()(momento);
}

[[noreturn]] void recusarPeloLimite() { throw Erro(Erro::Estouro, textoLimiteDeRegistros(MaximoRegistros)); }

qint64 contarRegistros(Conexao &conexao, const TabelasRemessa &tabelas, const OpcoesRemessa &opcoes, qint64 limite)
{
    qint64 n = 2; // header and trailer
    QList<qint64> titulos;
    for (const CandidatoRemessa &item : opcoes.itens) {
        switch (item.tipo) {
        case TipoCandidato::Titulo:
            titulos.append(item.chave);
            break;
        case TipoCandidato::Alteracao:
            n += registrosDaAlteracao(conexao, item, opcoes.codCedente);
            break;
        case TipoCandidato::Baixa:
            n += 1;
            break;
        }
        if (n > limite)
            return n;
    }
    // The titles, which are most of a run, in one reading.
    return n + registrosDosTitulos(tabelas, titulos, opcoes.codCedente, limite - n);
}

} // namespace

void definirParadaDeTeste(std::function<void(MomentoRemessa)> parada) { paradaDeTeste() = std::move(parada); }

qint64 registrosDaRemessa(Conexao &conexao, const OpcoesRemessa &opcoes, qint64 limite)
{
    if (opcoes.estacao == TipoEstacao::Agencia)
        return 0;
    return contarRegistros(conexao, TabelasRemessa::ler(conexao), opcoes, limite);
}

void criarPastaRemessas(const QString &pasta)
{
    if (QFileInfo(pasta).isDir())
        return;
    const QByteArray nome = QFile::encodeName(pasta);
    int e = 0;
    if (::mkdir(nome.constData(), 0770) != 0) {
        e = errno;
        // Made meanwhile by another run: it is there.
        if (e == EEXIST && QFileInfo(pasta).isDir())
            return;
    } else if (::chmod(nome.constData(), 0770) != 0) {
        // The umask took bits off; the folder gets the mode asked for.
        e = errno;
    }
    if (e != 0)
        throw Erro(arquivos::numeroDoErroSistema(e), textoPastaNaoCriada(pasta, arquivos::textoDoErroSistema(e)));
}

namespace {

// The options refused before the run looks at the folder or writes
// anything.
void conferirOpcoes(Conexao &conexao, const OpcoesRemessa &opcoes)
{
    if (opcoes.itens.isEmpty())
        throw Erro(dados::ErroComando, textoSemItens());
    // Every item writes at least one record.
    if (opcoes.estacao != TipoEstacao::Agencia && qint64(opcoes.itens.size()) + 2 > MaximoRegistros)
        recusarPeloLimite();
    // A file the program keeps is never replaced by a remittance, even one
    // the user agreed to replace, nor is a remittance written under a name
    // the program takes for one of its own.
    if (const std::optional<guardados::ArquivoGuardado> guardado = guardados::arquivoGuardado(conexao, opcoes.caminho))
        throw Erro(Erro::ErroCaminho, textoNomeRecusado(guardado->frase));
    // Nor a name that holds no regular file (a link, a FIFO), which the run
    // could only leave its file beside, nor the file the user agreed to
    // replace while it carries a remittance the database holds as sent,
    // whatever the screen asked: its titles and requests would be held as
    // sent and in no file. The program never writes a file in place, so what
    // that file carries now is what it carries when the run's file takes its
    // name.
    if (const std::optional<QString> recusa = recusaDeSubstituicao(conexao, opcoes.caminho, opcoes.substituivel))
        throw Erro(Erro::ErroCaminho, textoNomeRecusado(*recusa));
}

// What the run records of the folder it writes into: its id, made by the
// first run there, and its inode number.
QString idDaPasta(const QString &pasta)
{
    const QString id = arquivos::identidadeDaPasta(pasta);
    struct stat st { };
    if (::stat(QFile::encodeName(pasta).constData(), &st) != 0) {
        const int erro = errno;
        throw Erro(arquivos::numeroDoErroSistema(erro), textoPastaIlegivel(pasta, arquivos::textoDoErroSistema(erro)));
    }
    return pastaDaExecucao(id, st.st_ino);
}

// What runs killed in this folder left, before the transaction keeps other
// workstations waiting: the files of recorded remittances take their names,
// the others go. What was done goes into `feita`, to be told at the run's
// end whether the run goes on or not; the files told ready keep their rows
// until then (recuperacoes.h contarRecuperacao).
void recuperarPasta(Conexao &conexao, const OpcoesRemessa &opcoes, const QString &pasta, RecuperacaoPendente &feita)
{
    feita = recuperarAteContar(conexao, remessasGravadasDaPasta(conexao, pasta));
    // The chosen name was free when the user chose it: a recorded file
    // that has just taken it is one the user is told to transmit, and
    // the run's file must not replace it.
    for (const RemessaGravada &g : feita.nomeadas)
        if (g.nome == QFileInfo(opcoes.caminho).fileName())
            throw Erro(Erro::ErroCaminho, textoNomeDeOutraRemessa(opcoes.caminho, g.numero, g.data));
}

// Under the transaction, before anything is written: the beneficiary is
// registered, and the look-ups every record needs are read, with which the
// records are counted within the most a file can number.
TabelasRemessa lerTabelas(Conexao &conexao, const OpcoesRemessa &opcoes)
{
    const bool agencia = opcoes.estacao == TipoEstacao::Agencia;
    if (!conexao.existe(QStringLiteral("SELECT 1 FROM TBCEDENTE WHERE Cod_cedente = ?"), {opcoes.codCedente}))
        throw Erro(dados::ErroComando, textoCedenteNaoCadastrado(opcoes.codCedente));
    TabelasRemessa tabelas = agencia ? TabelasRemessa() : TabelasRemessa::ler(conexao);
    if (!agencia && contarRegistros(conexao, tabelas, opcoes, MaximoRegistros) > MaximoRegistros)
        recusarPeloLimite();
    return tabelas;
}

// Under the transaction, before anything is marked: a ticked row the list
// marks in "Atenção" (telas_dados.h MarcaAtencao: an answer of the bank while
// the database holds it as not sent, core/procedimentos/respostasbanco.h, or
// a remittance a restore took back that carried it) goes only on the user's
// word, given on the list that showed it so, while its mark is still the one
// the list showed. One the list did not show so (a return applied or a
// restore made since, on this workstation or another), or whose mark changed
// since, refuses the run, naming every such row (a title the bank collected
// without registration and was paid for by its payment, as the list names
// it: fx::sqlRespostaDoNaoEnviado). The rows agreed to that a
// remittance a restore took back carried, each with those remittances: the
// run's result names them.
QList<LevadoAntes> conferirRespostasSemEnvio(Conexao &conexao, const OpcoesRemessa &opcoes)
{
    // The keys of each kind ticked, as JSON arrays.
    QByteArray titulos;
    QByteArray pedidos;
    for (const CandidatoRemessa &item : opcoes.itens) {
        const bool titulo = item.tipo == TipoCandidato::Titulo;
        QByteArray &lista = titulo ? titulos : pedidos;
        lista += lista.isEmpty() ? '[' : ',';
        lista += QByteArray::number(item.chave);
    }
    QHash<std::pair<bool, qint64>, MarcaAtencao> marcados;
    const auto ler = [&](const QByteArray &chaves, bool titulo, const QString &sql) {
        if (chaves.isEmpty())
            return;
        conexao.ler(sql, {QString::fromLatin1(chaves + ']'), opcoes.codCedente}, [&](const Linha &l) {
            marcados.insert({titulo, l.inteiro(0)},
                            MarcaAtencao{l.texto(1), retomadasDoTexto(l.texto(2)), carteiraSemRegistro(l.inteiro(3))});
        });
    };
    // What remittances a restore took back carried is looked up row by row
    // only while the database holds such a remittance: most hold none, and
    // for a run of many titles that look-up is a large part of its reading.
    const bool retomadas = conexao.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_RETOMADA LIMIT 1"));
    const QString nenhuma = QStringLiteral("NULL");
    const QString resposta = sqlRespostaDoNaoEnviado(QStringLiteral("T"));
    const QString retomadasDoTitulo = retomadas ? sqlRetomadasDoTitulo(QStringLiteral("T")) : nenhuma;
    ler(titulos, true,
        QStringLiteral("SELECT T.Cod_Titulo, %1, %2, T.Cod_Carteira FROM TBTITULO T"
                       " WHERE T.Cod_Titulo IN (SELECT value FROM json_each(?))"
                       " AND +T.Cod_cedente = ? AND (%1 <> '' OR %2 IS NOT NULL)")
            .arg(resposta, retomadasDoTitulo));
    const QString retomadasDoPedido = retomadas ? sqlRetomadasDoPedido(QStringLiteral("A")) : nenhuma;
    ler(pedidos, false,
        QStringLiteral("SELECT A.cod_alteracao, A.Resposta_sem_envio, %1, 0 FROM TBALTERACAO_TITULO A"
                       " WHERE A.cod_alteracao IN (SELECT value FROM json_each(?)) AND A.cod_cedente = ?"
                       " AND coalesce(A.num_remessa, 0) = 0 AND (A.Resposta_sem_envio <> '' OR %1 IS NOT NULL)")
            .arg(retomadasDoPedido));
    QList<LevadoAntes> levados;
    if (marcados.isEmpty())
        return levados;
    QList<CandidatoRemessa> recusados;
    bool retomado = false;
    const QList<ItemOcorrencia> descricoes = listarOcorrencias(conexao);
    for (const CandidatoRemessa &item : opcoes.itens) {
        const auto marca = marcados.constFind({item.tipo == TipoCandidato::Titulo, item.chave});
        if (marca == marcados.cend())
            continue;
        // Agreed to as the list showed it: sent only while the mark is
        // still that one (the bank may have answered it since, or a
        // restore taken back a remittance that carried it).
        if (item.atencaoAceita && *marca == item.marca) {
            if (!marca->retomadas.isEmpty())
                levados << LevadoAntes{item, marca->retomadas};
            continue;
        }
        CandidatoRemessa c = item;
        c.atencao = textoAtencao(item.tipo, *marca, descricoes);
        retomado = retomado || !marca->retomadas.isEmpty();
        recusados << c;
    }
    if (recusados.isEmpty())
        return levados;
    throw Erro(dados::ErroComando, textoMarcadosDepoisDaPesquisa(recusados, retomado));
}

// Writes the records of `item` through `gravar`: a character the bank's
// code page cannot carry is told by the row it is of.
template <typename Gravar>
void gravarDoItem(const CandidatoRemessa &item, Gravar &&gravar)
{
    try {
        gravar();
    } catch (const RecusaDeCaractere &e) {
        recusarCaractere(item, e.caractere());
    }
}

// The header record (none on a branch workstation, which writes its test
// text instead of records).
void gravarHeader(Conexao &conexao, const OpcoesRemessa &opcoes, const Data &hoje, ArquivoRemessa400 &arquivo)
{
    if (opcoes.estacao == TipoEstacao::Agencia)
        return;
    const HeaderRemessa header = lerHeader(conexao, opcoes.codCedente, hoje, opcoes.modalidade == Modalidade::Desconto);
    try {
        BprGravaHeader(arquivo, header);
    } catch (const RecusaDeCaractere &e) {
        throw Erro(Cp1252::CaractereRecusado, textoCaractereDoCedente(opcoes.codCedente, e.caractere()));
    }
}

// Each row read as the row listed it, inside the transaction, so that what
// is written and marked is that one and no other until the commit; the
// titles' total. The records of the rows are formatted and written on the
// run's queue (fila.h) while the next rows are read and marked. The first
// failure in the list's order is the one told: a row's read, or the writing
// of an earlier row's records.
Dinheiro gravarItens(Conexao &conexao, const OpcoesRemessa &opcoes, const TabelasRemessa &tabelas, ArquivoRemessa400 &arquivo,
                     BprAtualizaRegistroRemessa &marcas, ResultadoRemessa &r)
{
    const bool agencia = opcoes.estacao == TipoEstacao::Agencia;
    Dinheiro total;
    const int n = int(opcoes.itens.size());
    QSet<qint64> titulosMarcados;
    titulosMarcados.reserve(n);
    // Until terminar has returned, only the queue's tasks write into the
    // file; each owns the values read for it.
    FilaDeTarefas fila;
    try {
        for (int k = 0; k < n; ++k) {
            const CandidatoRemessa &item = opcoes.itens.at(k);
            if (opcoes.progresso)
                opcoes.progresso(k + 1, n);
            switch (item.tipo) {
            case TipoCandidato::Titulo:
                // Its marks wait for its batch: a title ticked twice
                // is refused as a read after them would refuse it.
                if (titulosMarcados.contains(item.chave))
                    recusarNaoListado(item);
                titulosMarcados.insert(item.chave);
                if (!agencia) {
                    TituloRemessa titulo = lerTitulo(conexao, tabelas, item, opcoes.codCedente);
                    const QString nossoNumero = titulo.nossoNumero;
                    const QString ncNossoNumero = titulo.ncNossoNumero;
                    total += titulo.valor;
                    fila.entregar([&arquivo, item, t = std::move(titulo)] {
                        gravarDoItem(item, [&] { BprGravaDetalheTitulo(arquivo, t); });
                    });
                    marcas.titulo(item.chave, nossoNumero, ncNossoNumero);
                } else {
                    const NossoNumeroLido lido = lerListado(conexao, item, opcoes.codCedente);
                    marcas.titulo(item.chave, lido.nossoNumero, lido.ncNossoNumero);
                }
                ++r.titulos;
                break;
            case TipoCandidato::Alteracao:
                if (!agencia) {
                    AlteracaoRemessa alteracao = lerAlteracao(conexao, item, opcoes.codCedente);
                    const qint64 registros = registrosDaAlteracao(alteracao);
                    fila.entregar([&arquivo, item, a = std::move(alteracao)] {
                        gravarDoItem(item, [&] { BprGravaDetalheAlteracao(arquivo, a); });
                    });
                    marcas.pedido(item.chave, registros);
                } else {
                    // A branch writes no records: the request as its records
                    // would carry it.
                    lerListado(conexao, item, opcoes.codCedente);
                    marcas.pedido(item.chave, registrosDaAlteracao(conexao, item, opcoes.codCedente));
                }
                ++r.alteracoes;
                break;
            case TipoCandidato::Baixa:
                if (!agencia)
                    fila.entregar([&arquivo, item, b = lerBaixa(conexao, item, opcoes.codCedente)] {
                        gravarDoItem(item, [&] { BprGravaDetalheBaixa(arquivo, b); });
                    });
                else
                    lerListado(conexao, item, opcoes.codCedente);
                marcas.pedido(item.chave, 1);
                ++r.baixas;
                break;
            }
        }
        fila.terminar();
    } catch (...) {
        // The records of the rows before this failure may still be on
        // their way: a failure among them came first, and is the one told.
        fila.terminar();
        throw;
    }
    return total;
}

// The trailer with the titles' total (on a branch workstation, its test
// text instead of records) and the beneficiary's mark.
void gravarFim(const OpcoesRemessa &opcoes, Dinheiro total, ArquivoRemessa400 &arquivo, BprAtualizaRegistroRemessa &marcas,
               ResultadoRemessa &r)
{
    if (opcoes.estacao == TipoEstacao::Agencia) {
        const QString frase = fraseTesteAgencia();
        for (int i = 0; i < 101; ++i)
            arquivo.gravarLinhaLivre(frase);
        arquivo.gravarLinhaLivre(QString());
    } else {
        BprGravaTrailer(arquivo, total);
        r.registros = int(arquivo.sequencia() - 1);
    }
    marcas.cedente();
}

// The run's file, made and recorded as being written before anything goes
// into it and before the run's transaction: a run killed before its commit
// leaves a file its row proves a leftover, and only such a file is ever
// removed as one.
RemessaGravada anunciarArquivo(Conexao &conexao, const ArquivoRemessa400 &arquivo, const OpcoesRemessa &opcoes,
                               const BancoDasRemessas &banco, const QString &pasta)
{
    RemessaGravada gravada;
    gravada.pasta = pasta;
    gravada.temporario = QFileInfo(arquivo.temporario()).fileName();
    gravada.nome = QFileInfo(opcoes.caminho).fileName();
    gravada.estado = EstadoGravado::Gravando;
    gravada.situacao = QStringLiteral("G");
    gravada.idPasta = idDaPasta(pasta);
    gravada.textoBanco = banco.texto;
    gravada.caminhoBanco = banco.caminho;
    anunciarRemessaGravada(conexao, gravada);
    return gravada;
}

// The whole file is on the disk before the marks are: a process killed
// after the commit leaves it whole under its temporary name, which the
// commit records as this remittance's, so that it is named and never
// removed; a failure after the commit keeps it too. The commit comes only
// while the row is as the run wrote it and the file still under its
// temporary name: a recovery that took the row, or a hand that took the
// file, leaves no remittance without its file.
RemessaGravada confirmarRemessa(Conexao &conexao, Transacao &transacao, ArquivoRemessa400 &arquivo,
                                const RemessaGravada &anunciada, const QString &codCedente, qint64 numero,
                                const QString &dataRemessa, qint64 codRemessa)
{
    arquivo.gravarNoDisco();
    RemessaGravada gravada = anunciada;
    gravada.estado = EstadoGravado::Registrada;
    gravada.data = dataRemessa;
    gravada.numero = numero;
    gravada.resumo = arquivo.resumo();
    registrarRemessaGravada(conexao, gravada, codCedente, codRemessa);
    gravada.situacao = QStringLiteral("R");
    arquivo.conferirNoLugar();
    parar(MomentoRemessa::ArquivoNoDisco);
    transacao.confirmar();
    arquivo.manter();
    return gravada;
}

// What the run's folder's recovery left to tell, and its telling once made:
// the run takes its own row in the same transaction as the rows of the
// files that recovery told ready (recuperacoes.h contarProntas), so that no
// file whose row was taken waits while the others' are.
struct Contagem {
    RecuperacaoPendente feita;
    std::optional<QString> contada;

    Esquecimento esquecer(Conexao &conexao, const RemessaGravada &gravada)
    {
        const ProntasTomadas p = contarProntas(conexao, feita.contadas, &gravada);
        contada = textoComAsQueEsperam(p, feita.contadas, feita.mais);
        return p.esquecimento;
    }
};

// After the commit, the file takes its name: the outcome to return when it
// could not, which tells where the file stayed; nothing when it took it.
// The file kept whole keeps its row: the next run in the folder, or the
// program's start, gives it its name once that is free. A file that has its
// name while another hand's file stayed under its temporary one is told to
// be checked before it is transmitted only by the run that took its row, as
// a named file is told ready; otherwise the next recovery tells it.
std::optional<ResultadoRemessa> nomearArquivo(Conexao &conexao, ArquivoRemessa400 &arquivo, const OpcoesRemessa &opcoes,
                                              const RemessaGravada &gravada, Contagem &contagem)
{
    const arquivos::ResultadoNome n = arquivo.nomear(opcoes.substituivel);
    if (n.destino == arquivos::DestinoNome::Nomeado)
        return std::nullopt;
    ResultadoRemessa falhou;
    falhou.numeroRemessa = gravada.numero;
    falhou.dataRemessa = gravada.data;
    // Its row gone: where the workstations' locks are not seen, another's
    // recovery named the file and told its own user (what this one sees of
    // the temporary name may lag behind what that one did there).
    bool tomada = false;
    try {
        tomada = !gravadaPresente(conexao, gravada);
    } catch (const std::exception &) { }
    Esquecimento esquecimento = Esquecimento::Falhou;
    if (n.destino == arquivos::DestinoNome::NaoDevolvido && !tomada) {
        const int erroPasta = arquivo.confirmarNome();
        esquecimento = erroPasta == 0 ? contagem.esquecer(conexao, gravada) : Esquecimento::Falhou;
        tomada = esquecimento == Esquecimento::TomadaPorOutra;
    }
    if (tomada) {
        falhou.ok = true;
        falhou.arquivo = opcoes.caminho;
        falhou.mensagemSucesso = textoDaRemessaDeOutraEstacao(opcoes.caminho);
        falhou.textoStatus = textoStatus(opcoes.caminho, EstadoDoArquivo::Gerado);
        return falhou;
    }
    falhou.arquivoMantido = arquivo.ondeEsta();
    falhou.falha = textoDaRemessaSemNome(gravada, n, opcoes.caminho, opcoes.substituivel.has_value(), arquivo.ondeEsta(),
                                         arquivo.apagado(), esquecimento);
    return falhou;
}

// The file has its name. The run tells its user that it is ready only once
// the disk confirmed the name and the run took its row (gravadas.h
// tomarProntas), holding the file's lock until then, so that the
// start of another workstation that sees the lock leaves the file to it.
// Until the disk confirms the name, a power cut could still bring back the
// temporary name, and the row keeps that file from being taken for a
// leftover. When the run may not tell the file ready, the texts say why,
// and what will. `levadosAntes`: it carried rows that a remittance a
// restore took back carried too (textoDaRemessaPronta).
void concluirComSucesso(Conexao &conexao, const ArquivoRemessa400 &arquivo, const OpcoesRemessa &opcoes,
                        const RemessaGravada &gravada, Dinheiro total, ResultadoRemessa &r, Contagem &contagem, bool levadosAntes)
{
    parar(MomentoRemessa::Nomeada);
    const int erroPasta = arquivo.confirmarNome();
    const Esquecimento esquecimento = erroPasta == 0 ? contagem.esquecer(conexao, gravada) : Esquecimento::Falhou;
    r.ok = true;
    r.arquivo = opcoes.caminho;
    r.numeroRemessa = gravada.numero;
    r.dataRemessa = gravada.data;
    r.total = total;
    if (esquecimento != Esquecimento::Esquecida) {
        r.mensagemSucesso = textoDaRemessaNaoPronta(gravada, opcoes.caminho, erroPasta, esquecimento);
        r.textoStatus = textoStatus(opcoes.caminho,
                                    erroPasta != 0 ? EstadoDoArquivo::SemConfirmacaoDoDisco : EstadoDoArquivo::Gerado);
        return;
    }
    r.pronto = true;
    r.mensagemSucesso = textoDaRemessaPronta(opcoes.caminho, opcoes.estacao == TipoEstacao::Agencia, levadosAntes);
    r.textoStatus = textoStatus(opcoes.caminho, EstadoDoArquivo::Pronto);
}

} // namespace

namespace {

// The run, but for what it tells of its folder's recovery, which it made in
// `feita` before its own work.
ResultadoRemessa gerarRemessa(Conexao &conexao, const OpcoesRemessa &opcoes, Contagem &contagem, QList<LevadoAntes> &levados)
{
    RecuperacaoPendente &feita = contagem.feita;
    ResultadoRemessa r;
    // The run's file as recorded before it was written, until the commit
    // records what it carries; then as the commit recorded it.
    std::optional<RemessaGravada> anunciada;
    std::optional<RemessaGravada> registrada;
    // Outside the run's steps, to say where the file is whatever fails.
    std::unique_ptr<ArquivoRemessa400> arquivo;
    try {
        conferirOpcoes(conexao, opcoes);
        const Data hoje = Data::hoje();
        const QString dataRemessa = hoje.ddMmAaaa();
        // The database and the folder the run's file is recorded with (the
        // database's text made by its first run, the folder's id by the
        // first run there).
        const BancoDasRemessas banco = bancoDasRemessas(conexao, true);
        // The folder the run writes into, as the system resolves it.
        const QString pasta = arquivos::caminhoResolvido(QFileInfo(opcoes.caminho).absolutePath());
        recuperarPasta(conexao, opcoes, pasta, feita);
        arquivo = std::make_unique<ArquivoRemessa400>(opcoes.caminho);
        anunciada = anunciarArquivo(conexao, *arquivo, opcoes, banco, pasta);
        parar(MomentoRemessa::Anunciada);
        Transacao transacao(conexao);
        levados = conferirRespostasSemEnvio(conexao, opcoes);
        const qint64 numero = numeracao::proximoNumeroRemessa(conexao, hoje);
        const TabelasRemessa tabelas = lerTabelas(conexao, opcoes);
        BprAtualizaRegistroRemessa marcas(conexao, opcoes.codCedente, dataRemessa, numero);
        gravarHeader(conexao, opcoes, hoje, *arquivo);
        const Dinheiro total = gravarItens(conexao, opcoes, tabelas, *arquivo, marcas, r);
        gravarFim(opcoes, total, *arquivo, marcas, r);
        registrada = confirmarRemessa(conexao, transacao, *arquivo, *anunciada, opcoes.codCedente, numero, dataRemessa,
                                      marcas.codRemessa());
        parar(MomentoRemessa::Confirmada);
        if (std::optional<ResultadoRemessa> falhou = nomearArquivo(conexao, *arquivo, opcoes, *registrada, contagem))
            return *falhou;
        concluirComSucesso(conexao, *arquivo, opcoes, *registrada, total, r, contagem, !levados.isEmpty());
    } catch (const std::exception &e) {
        ResultadoRemessa vazio;
        if (registrada) {
            // Committed: the file stays whole where it is (under its
            // temporary name, recorded, for the next recovery to name; or
            // under its name already), and the user is told where.
            vazio.numeroRemessa = registrada->numero;
            vazio.dataRemessa = registrada->data;
            vazio.arquivoMantido = arquivo->ondeEsta();
            vazio.falha = textoDaRemessaInterrompida(*registrada, dados::textoParaCaixa(e), opcoes.caminho, vazio.arquivoMantido);
            return vazio;
        }
        // The transaction is gone; then the row, as the run wrote it, which
        // kept its file from being taken for anything but a leftover; then
        // the file, while its name still leads to it. A row a recovery took
        // meanwhile leaves the file to the recovery that removes it.
        if (arquivo && anunciada && !largarRemessaGravada(conexao, *anunciada))
            arquivo->manter();
        arquivo.reset();
        r = vazio;
        r.falha = dados::textoParaCaixa(e);
    }
    return r;
}

} // namespace

ResultadoRemessa BprGeraRemessaCobranca(Conexao &conexao, const OpcoesRemessa &opcoes)
{
    Contagem contagem;
    QList<LevadoAntes> levados;
    ResultadoRemessa r = gerarRemessa(conexao, opcoes, contagem, levados);
    // What the recovery before the run did stands, and is told, whatever
    // came of the run: the files it told ready only now, as their rows are
    // taken, outside the run's transaction (with the run's own file, when
    // the run took its row). A run that ended before leaves them to the
    // next recovery.
    r.recuperacao = contagem.contada ? *contagem.contada : contarRecuperacao(conexao, contagem.feita);
    // The rows left out for their mark, and those sent on the user's word
    // that a remittance a restore took back carried: the file just made and
    // that one's must not both reach the bank. Told whether or not the file
    // is told ready.
    if (r.ok)
        r.mensagemSucesso = textoDoResultado(r.mensagemSucesso, opcoes.deixados, levados, opcoes.itens.size());
    return r;
}

QString nomeArquivoProposto(Modalidade modalidade, qint64 numeroDoDia, const DataHora &momento)
{
    return (modalidade == Modalidade::Desconto ? QStringLiteral("DESC400_") : QStringLiteral("COBR400_"))
           + QString::number(numeroDoDia) + QLatin1Char('_') + momento.formatar(u"ddmmyyyyhhnnss") + QStringLiteral(".txt");
}

QString fraseTesteAgencia()
{
    const QString frase = QStringLiteral("ISSO É UM TESTE !");
    QStringList partes;
    for (int i = 0; i < 10; ++i)
        partes << frase;
    QString texto = partes.join(QLatin1Char(' '));
    for (int i = 0; i < 4; ++i)
        texto += frase;
    return texto;
}

} // namespace fx::remittance
