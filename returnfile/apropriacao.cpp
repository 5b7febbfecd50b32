// Applying the occurrences of a return file to the titles.

#include "returnfile/apropriacao.h"

#include "core/dados/comando.h"
#include "core/dados/conexao.h"
#include "core/dados/funcoessql.h"
#include "core/erro.h"
#include "core/procedimentos/ocorrencias.h"
#include "core/procedimentos/utilitarios.h"
#include "core/valores/datas.h"
#include "returnfile/campos.h"
#include "returnfile/textos.h"

#include <QHash>
#include <QMap>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <array>
#include <optional>

namespace fx::retorno {
namespace {

// What the apply compares a row's answer with: the item's date as yyyymmdd,
// read once for each run of items of one date. An item without a date is
// later than any date.
class ChaveDaData {
public:
    const QString &de(const ItemRetorno &item)
    {
        if (item.dataOcorrencia != m_data || m_chave.isEmpty()) {
            if (item.dataOcorrencia.isEmpty()) {
                m_chave = QStringLiteral("99999999");
            } else {
                const std::optional<Data> d = Data::lerDdMmAaaa(item.dataOcorrencia);
                if (!d)
                    throw Erro(dados::ErroComando,
                               QStringLiteral("O título %1 tem a data da ocorrência inválida.").arg(item.nossoNumero));
                m_chave = d->aaaaMmDd();
            }
            m_data = item.dataOcorrencia;
        }
        return m_chave;
    }

private:
    QString m_data;
    QString m_chave;
};

// "0, 2, 3" for an IN list: no answer, and the answers to a title's entry.
QString nenhumaOuDeEntrada()
{
    QStringList codigos{QStringLiteral("0")};
    for (int c = 1; c <= 99; ++c)
        if (ocorrenciaDeEntrada(c))
            codigos << QString::number(c);
    return codigos.join(QStringLiteral(", "));
}

// An answer a row of a title holds; of two, the later in the title's life:
// the later date, and on one date any answer after the entry's.
struct RespostaDoTitulo {
    qint64 codigo = 0;
    QString data; // dd/mm/yyyy, or empty

    std::pair<Data, bool> ordem() const { return {Data::lerDdMmAaaa(data).value_or(Data()), !ocorrenciaDeEntrada(codigo)}; }
};

// The beneficiary's requests the database holds as not sent (alterations
// and write-offs without a remittance number), read once inside the apply's
// transaction, by the value of their nosso número: the bank answers the
// requests that were sent, and these are few.
class PedidosSemEnvio {
public:
    PedidosSemEnvio(Conexao &conexao, const QVariant &cedente, const QVariant &agora)
        : m_cedente(cedente)
        , m_agora(agora)
        // A request of the title held as sent, by a remittance dated no
        // later than the answer, of which no other answer kept (applied
        // after that remittance was made, not dated before its day) can be
        // the answer.
        , m_enviado(conexao, QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO Q WHERE Q.cod_cedente = ?"
                                            " AND CAST(Q.nosso_numero AS INTEGER) = ? AND Q.num_remessa > 0"
                                            " AND upper(Q.situacao_titulo) IN ('A', 'B') AND %1 <= ?"
                                            " AND NOT EXISTS (SELECT 1 FROM TBTITULO_RESPOSTA P WHERE P.Cod_cedente = ?"
                                            "  AND P.Nosso_Numero = ? AND NOT (P.cod_ocorrencia = ? AND P.data_ocorrencia = ?)"
                                            "  AND (P.data_ocorrencia = '' OR %2 >= %1)"
                                            "  AND P.Ultima_remessa >= (SELECT coalesce(max(M.Cod_remessa), 0) FROM TBREMESSA M"
                                            "   WHERE M.data_remessa = Q.data_remessa AND M.num_remessa = Q.num_remessa))"
                                            " LIMIT 1")
                                 .arg(sql::anoMesDia(QStringLiteral("Q.data_remessa")),
                                      sql::anoMesDia(QStringLiteral("P.data_ocorrencia"))))
        , m_marca(conexao, "UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = ?,"
                           " ult_atualizacao = carimbo_seguinte(ult_atualizacao, ?)"
                           " WHERE cod_alteracao = ? AND num_remessa = 0 AND Resposta_sem_envio = ''")
    {
        conexao.ler(QStringLiteral("SELECT cod_alteracao, CAST(nosso_numero AS INTEGER), upper(situacao_titulo), %1"
                                   " FROM TBALTERACAO_TITULO WHERE cod_cedente = ? AND num_remessa = 0"
                                   " AND upper(situacao_titulo) IN ('A', 'B')")
                        .arg(sql::anoMesDia(QStringLiteral("data_situacao"))),
                    {cedente}, [this](const Linha &l) {
                        m_pedidos.insert(l.inteiro(1), {l.inteiro(0), l.texto(2), l.texto(3)});
                    });
    }

    // The title of nosso número `valor` took `item`, an answer to an
    // instruction of the date `chave` (yyyymmdd) and the code `codigo`,
    // kept already. Its requests held as not sent, of a date not after the
    // answer, may be what the bank answered, unless a request of the title
    // held as sent, by a remittance dated no later than the answer, can be,
    // one that no other answer kept can have answered: each is marked with
    // the first such answer (a run sends it only on the user's word) and
    // added, once, to `nomeados`.
    void responder(const ItemRetorno &item, qint64 valor, const QVariant &codigo, const QString &chave,
                   QList<PedidoRespondido> &nomeados)
    {
        QList<Pedido> respondidos;
        for (auto [it, fim] = m_pedidos.equal_range(valor); it != fim; ++it)
            if (it->diaSituacao <= chave)
                respondidos << *it;
        if (respondidos.isEmpty())
            return;
        m_enviado.vincular({m_cedente, valor, chave, m_cedente, valor, codigo, item.dataOcorrencia});
        const bool explicado = m_enviado.proxima();
        m_enviado.encerrar();
        if (explicado)
            return;
        std::sort(respondidos.begin(), respondidos.end(), [](const Pedido &a, const Pedido &b) { return a.cod < b.cod; });
        const QVariant resposta((item.ocorrencia + u' ' + item.dataOcorrencia).trimmed());
        for (const Pedido &p : std::as_const(respondidos)) {
            m_marca.executar({resposta, m_agora, p.cod});
            if (!m_nomeados.contains(p.cod)) {
                m_nomeados.insert(p.cod);
                nomeados << PedidoRespondido{p.cod, item.nossoNumero, p.situacao, item.ocorrencia, item.dataOcorrencia};
            }
        }
    }

private:
    struct Pedido {
        qint64 cod = 0;
        QString situacao;    // "A" or "B"
        QString diaSituacao; // yyyymmdd of the request's date, empty when none
    };

    const QVariant m_cedente;
    const QVariant m_agora;
    QMultiHash<qint64, Pedido> m_pedidos;
    ComandoSql m_enviado;
    ComandoSql m_marca;
    QSet<qint64> m_nomeados;
};

} // namespace

ResultadoApropriacao apropriarRegistros(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens)
{
    ResultadoApropriacao r;
    Transacao t(conexao);
    if (itens.isEmpty()) {
        t.confirmar();
        return r;
    }
    if (!soDigitos(codigoCedente) || codigoCedente.size() != 13)
        throw Erro(dados::ErroComando, QStringLiteral("Código do cedente inválido: ") + codigoCedente);
    const QVariant cedente(codigoCedente);
    // Every row written gets the stamp that follows its own, so that a
    // title screen loaded before the apply cannot save its old carteira and
    // payer over the bank's answer. A cleaned-up title is restamped too: it
    // comes back with its stamp when the clean-up is undone.
    const QVariant agora(carimboAgora());
    // A row takes the item unless the answer of the bank it holds comes
    // after the item in the title's life: an answer dated after the item,
    // or, on the item's own date, an answer other than none or the entry's
    // when the item answers the title's entry (of the answers of one day,
    // the entry comes first). Judged by each statement against the row as
    // it stands in this transaction, whatever another workstation applied
    // before. An empty date is before every date. Its values: the item's
    // date twice, then whether the item answers the title's entry.
    const QString naoPosterior = QStringLiteral("(%1 < ? OR (%1 = ? AND (? = 0 OR cod_ocorrencia IN (%2))))")
                                     .arg(sql::anoMesDia(QStringLiteral("data_ocorrencia")), nenhumaOuDeEntrada());
    // Live titles: by the index of the beneficiary and nosso número, once
    // for each form the number may be stored as; each row written tells
    // whether the database holds it as sent, and its key.
    ComandoSql ocorrencia(conexao, QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                                  " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                  " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1"
                                                  " RETURNING numero_registro, Cod_Titulo")
                                       .arg(naoPosterior));
    ComandoSql semRegistro(conexao, QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = ?, Nome_sacado = 'Sem Registro',"
                                                   " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                   " WHERE Cod_cedente = ? AND Nosso_Numero = ? AND %1")
                                        .arg(naoPosterior));
    // Cleaned-up titles: the beneficiary's are read once, inside the
    // transaction, from their index alone, and changed by their key.
    QMultiHash<QString, qint64> excluidos;
    conexao.ler(QStringLiteral("SELECT Cod_Titulo, Nosso_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?"), {cedente},
                [&excluidos](const Linha &l) { excluidos.insert(l.texto(1), l.inteiro(0)); });
    ComandoSql ocorrenciaExcluido(conexao,
                                  QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?,"
                                                 " data_ocorrencia = ?, Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                 " WHERE Cod_Titulo = ? AND %1")
                                      .arg(naoPosterior));
    ComandoSql semRegistroExcluido(conexao, QStringLiteral("UPDATE TBTITULO_EXCLUIDO SET Cod_Carteira = ?,"
                                                           " Nome_sacado = 'Sem Registro',"
                                                           " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?)"
                                                           " WHERE Cod_Titulo = ? AND %1")
                                                .arg(naoPosterior));
    // The answer a title keeps, read only for an item that no row took.
    ComandoSql respostaVivo(conexao,
                            "SELECT cod_ocorrencia, data_ocorrencia FROM TBTITULO WHERE Cod_cedente = ? AND Nosso_Numero = ?");
    ComandoSql respostaExcluido(conexao, "SELECT cod_ocorrencia, data_ocorrencia FROM TBTITULO_EXCLUIDO WHERE Cod_Titulo = ?");
    // Every answer to an instruction a title receives is kept, from its
    // first apply, with the remittances made before it: the undo of a
    // remittance judges by them which requests the bank can have answered.
    ComandoSql resposta(conexao, "INSERT OR IGNORE INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                 " data_ocorrencia, Ultima_remessa, Incerta) VALUES (?, ?, ?, ?, ?, 0)");
    const QVariant ultimaRemessa(
        conexao.valorUnico(QStringLiteral("SELECT coalesce(max(Cod_remessa), 0) FROM TBREMESSA")).toLongLong());
    PedidosSemEnvio pedidos(conexao, cedente, agora);
    const QString rejeitadaVazia = QStringLiteral("0");
    std::array<QString, 8> formas;
    QList<qint64> codigosExcluidos;
    ChaveDaData chaves;
    // The live titles held as not sent that took an item, by the nosso
    // número's eight digits: their item text and their keys.
    QMap<QString, std::pair<QString, QSet<qint64>>> semRemessa;
    for (const ItemRetorno &item : itens) {
        const QString nosso = item.nossoNumero.left(8);
        if (!soDigitos(nosso) || nosso.size() != 8 || !soDigitos(item.ocorrencia) || item.ocorrencia.size() != 2
            || !motivosValidos(item.motivos))
            throw Erro(dados::ErroComando,
                       QStringLiteral("O título %1 tem o código de ocorrência ou os motivos inválidos.").arg(item.nossoNumero));
        const QString &chaveTexto = chaves.de(item);
        const QVariant chave(chaveTexto);
        const QVariant data(item.dataOcorrencia);
        const QVariant rejeitada(item.motivos.trimmed().isEmpty() ? rejeitadaVazia : item.motivos);
        const qint64 numeroOcorrencia = qint64(item.ocorrencia.at(0).unicode() - u'0') * 10
                                        + (item.ocorrencia.at(1).unicode() - u'0');
        const QVariant codigo(numeroOcorrencia);
        const QVariant entrada(int(ocorrenciaDeEntrada(numeroOcorrencia)));
        const qint64 valor = nosso.toLongLong();
        const int n = formasNossoNumero(valor, formas);
        codigosExcluidos.clear();
        if (!excluidos.isEmpty())
            for (int i = 0; i < n; ++i)
                for (auto [it, fim] = excluidos.equal_range(formas[size_t(i)]); it != fim; ++it)
                    codigosExcluidos << *it;
        qint64 escritos = 0;
        for (int i = 0; i < n; ++i) {
            ocorrencia.vincular({codigo, rejeitada, data, agora, cedente, formas[size_t(i)], chave, chave, entrada});
            while (ocorrencia.proxima()) {
                ++escritos;
                if (ocorrencia.linha().inteiro(0) == 0) {
                    auto &titulo = semRemessa[nosso];
                    titulo.first = item.nossoNumero;
                    titulo.second.insert(ocorrencia.linha().inteiro(1));
                }
            }
            ocorrencia.encerrar();
        }
        for (const qint64 c : std::as_const(codigosExcluidos))
            escritos += ocorrenciaExcluido.executar({codigo, rejeitada, data, agora, c, chave, chave, entrada});
        r.alterados += escritos;
        const QString especie = item.especie.left(4);
        const int carteira = especie == QStringLiteral("8059")   ? CarteiraSemRegistroCcb
                             : especie == QStringLiteral("8058") ? CarteiraSemRegistroCsb
                                                                 : 0;
        if (carteira != 0 && escritos > 0) {
            for (int i = 0; i < n; ++i)
                semRegistro.executar({carteira, agora, cedente, formas[size_t(i)], chave, chave, entrada});
            for (const qint64 c : std::as_const(codigosExcluidos))
                semRegistroExcluido.executar({carteira, agora, c, chave, chave, entrada});
        }
        bool recebido = escritos > 0;
        if (escritos == 0) {
            // No row took the item: either its title is none of the
            // beneficiary's, or every row of it holds a later answer.
            std::optional<RespostaDoTitulo> posterior;
            const auto considerar = [&posterior](const Linha &l) {
                const RespostaDoTitulo resposta{l.inteiro(0), l.texto(1)};
                if (!posterior || resposta.ordem() > posterior->ordem())
                    posterior = resposta;
            };
            for (const qint64 c : std::as_const(codigosExcluidos)) {
                respostaExcluido.vincular({c});
                if (respostaExcluido.proxima())
                    considerar(respostaExcluido.linha());
                respostaExcluido.encerrar();
            }
            for (int i = 0; i < n; ++i) {
                respostaVivo.vincular({cedente, formas[size_t(i)]});
                while (respostaVivo.proxima())
                    considerar(respostaVivo.linha());
                respostaVivo.encerrar();
            }
            if (posterior)
                r.deixados << RegistroDeixado{item.nossoNumero, item.ocorrencia, item.dataOcorrencia,
                                              QStringLiteral("%1").arg(posterior->codigo, 2, 10, QLatin1Char('0')),
                                              posterior->data};
            recebido = posterior.has_value();
        }
        // A title received the answer even where it keeps a later one.
        if (recebido && ocorrenciaRetemPedido(numeroOcorrencia)) {
            resposta.executar({cedente, valor, codigo, data, ultimaRemessa});
            pedidos.responder(item, valor, codigo, chaveTexto, r.pedidosNaoEnviados);
        }
    }
    // Named as registered while held as not sent: the titles a remittance
    // would carry whose answer, once every item is in, holds them
    // registered.
    ComandoSql situacao(conexao, "SELECT cod_ocorrencia, coalesce(Cod_Carteira, 0) FROM TBTITULO"
                                 " WHERE Cod_Titulo = ? AND numero_registro = 0");
    for (const auto &[texto, codigos] : std::as_const(semRemessa)) {
        bool registrado = false;
        for (const qint64 c : codigos) {
            situacao.vincular({c});
            if (situacao.proxima()) {
                const qint64 carteira = situacao.linha().inteiro(1);
                registrado = registrado
                             || (ocorrenciaProtegida(situacao.linha().inteiro(0)) && carteira != CarteiraSemRegistroCcb
                                 && carteira != CarteiraSemRegistroCsb);
            }
            situacao.encerrar();
        }
        if (registrado)
            r.naoEnviados << texto;
    }
    t.confirmar();
    return r;
}

qint64 apropriarItens(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens)
{
    return apropriarRegistros(conexao, codigoCedente, itens).alterados;
}

ApropriacaoRetorno apropriarArquivo(Conexao &conexao, const LeituraRetorno &leitura)
{
    ApropriacaoRetorno a;
    if (!leitura.apropriar || leitura.itens.isEmpty()) {
        a.mensagem = caixaRetorno(NadaParaApropriar, plataforma::Icone::Exclamacao);
        return a;
    }
    try {
        a.resultado = apropriarRegistros(conexao, leitura.codigoCedente, leitura.itens);
    } catch (const std::exception &e) {
        a.mensagem = caixaFalha(e);
        return a;
    }
    a.apropriado = a.resultado.alterados > 0;
    a.mensagem = caixaApropriacao(a.resultado);
    return a;
}

} // namespace fx::retorno
