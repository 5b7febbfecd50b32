// What the apply keeps of the bank's answers: every one a title of the
// beneficiary receives, by its file and line, paired one to one with the
// item a remittance carried that its code answers; and the requests and
// titles a remittance carried that the database holds as not sent, which
// the bank answered, marked and named. An answer to nothing a remittance
// carried marks and names nothing.

#include "tests/returnfile/retorno_apoio.h"

#include "core/procedimentos/respostasbanco.h"

#include <QMap>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

// The stamp of a row the test wrote, and of one the apply restamped.
const QString Antes = QStringLiteral("01/03/2024 09:00:00");
const QString Restampado = QStringLiteral("15/03/2024 10:00:00");

// The head of the box's list of requests, with their count as %1.
const QString AvisoPedidos = QStringLiteral(
    "Atenção: o banco respondeu neste arquivo a %1 pedido(s) que uma remessa levou, mas que o sistema tem como não"
    " enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um backup). Não os envie de novo em uma"
    " nova remessa, pois o banco os receberia duas vezes. Confira com o banco a situação de cada um:\n");

// The same of the requests the bank refused.
const QString AvisoRecusados = QStringLiteral(
    "Atenção: o banco recusou neste arquivo %1 pedido(s) que uma remessa levou, mas que o sistema tem como não enviados"
    " (essa remessa foi desfeita, ou foi retirada pela restauração de um backup). O que eles pediam não foi feito. Confira"
    " com o banco o motivo de cada recusa antes de pedir o mesmo de novo em uma nova remessa:\n");

// The same of the requests an answer may be to, or another request of the
// title.
const QString AvisoIncertos = QStringLiteral(
    "Atenção: o banco respondeu neste arquivo com uma resposta que pode ser a %1 pedido(s) que uma remessa levou, mas que o"
    " sistema tem como não enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um backup), ou a outro"
    " pedido do título: não se sabe qual deles o banco recebeu. A remessa perguntará antes de enviá-los. Confira com o"
    " banco a situação de cada um:\n");

class RespostasRetorno : public RetornoBase {
protected:
    // A file of the records; `lote` tells two files of the same titles,
    // codes and dates apart (it is written in each record's seu número).
    fx::retorno::LeituraRetorno ler(const QList<Reg> &registros, int lote = 1)
    {
        auto leitura = lerArquivoRetorno(
            gCnnBanco, gravarArquivo(amb, QStringLiteral("respostas.ret"), linhasDosRegistros(codigo, registros, lote)));
        EXPECT_EQ(leitura.fim, FimLeitura::Concluida);
        return leitura;
    }

    // Every row of TBTITULO_RESPOSTA as "nosso|código|data|última remessa|linha|par", the
    // pair as "remessa/tipo/item" (empty for none), in the order kept.
    static QStringList respostasGuardadas()
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral(
                 "SELECT Nosso_Numero || '|' || cod_ocorrencia || '|' || data_ocorrencia || '|' || Ultima_remessa || '|' || Linha"
                 " || '|' || CASE WHEN Tipo_par = '' THEN '' ELSE Remessa_par || '/' || Tipo_par || '/' || Item_par END"
                 " FROM TBTITULO_RESPOSTA ORDER BY Cod_resposta"));
             !rs.fim(); rs.proximo())
            r << rs.valor(0).toString();
        return r;
    }

    static void remessa(qint64 cod, const char *data, qint64 numero, bool retomada = false)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                          " VALUES (?, '', ?, ?)")
                               .arg(QLatin1String(retomada ? "TBREMESSA_RETOMADA" : "TBREMESSA")),
                           {cod, QString::fromLatin1(data), numero});
    }

    // An item remittance `cod` carried: its date and number are that remittance's.
    void levar(qint64 cod, const char *tipo, qint64 item, qint64 nosso)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                          " data_remessa, num_remessa) SELECT Cod_remessa, ?, ?, ?, ?, data_remessa, num_remessa"
                                          " FROM (SELECT Cod_remessa, data_remessa, num_remessa FROM TBREMESSA UNION ALL"
                                          " SELECT Cod_remessa, data_remessa, num_remessa FROM TBREMESSA_RETOMADA)"
                                          " WHERE Cod_remessa = ?"),
                           {QString::fromLatin1(tipo), item, codigo, nosso, cod});
    }

    // A request of the beneficiary (or of the other one), held as sent by
    // the remittance of that date and number, or as not sent (0).
    void pedido(qint64 cod, const char *nosso, const char *situacao, const char *dataRemessa = "", qint64 numRemessa = 0,
                bool doOutro = false)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                          " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                          " num_remessa) VALUES (?, ?, ?, '00', ?, '10/03/2024', ?, ?, ?)"),
                           {cod, doOutro ? outro : codigo, QString::fromLatin1(nosso), QString::fromLatin1(situacao), Antes,
                            QString::fromLatin1(dataRemessa), numRemessa});
    }

    // Resposta_sem_envio|ult_atualizacao of a request.
    static QString marca(qint64 cod)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT Resposta_sem_envio || '|' || ult_atualizacao FROM TBALTERACAO_TITULO"
                                       " WHERE cod_alteracao = ?"),
                        {cod})
            .toString();
    }

    static QStringList nomeados(const fx::retorno::ResultadoApropriacao &r)
    {
        QStringList n;
        for (const auto &p : r.pedidosNaoEnviados)
            n << p.nossoNumero + (p.situacao == QLatin1String("B") ? QStringLiteral(": baixa") : QStringLiteral(": alteração"))
                     + (p.incerto                    ? QStringLiteral(", incerto")
                        : p.marca.emParte(p.tipo())  ? QStringLiteral(", feito e recusado")
                        : p.marca.recusado(p.tipo()) ? QStringLiteral(", recusado")
                                                     : QString());
        return n;
    }
};

// Every answer a title of the beneficiary receives, of any code, live or
// cleaned up, taken or left (the title keeps a later one), is kept with
// its file's identity and its place among the file's title records, and with the last remittance made before
// it; those of a number that is no title of the beneficiary are not. The
// same file applied again is the same answers; another file's are new ones.
TEST_F(RespostasRetorno, TodaRespostaDeUmTituloEGuardadaComSeuArquivoESuaLinha)
{
    remessa(1, "14/03/2024", 1);
    remessa(2, "14/03/2024", 2);
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = '14/03/2024' WHERE Cod_Titulo = 2"));
    const QList<Reg> arquivo{
        {"0001234500", "14", "120324"}, // live
        {"0001234904", "10", "120324"}, // cleaned up
        {"0009999900", "14", "120324"}, // no title of that number
        {"0001234702", "14", "120324"}, // another beneficiary's number
        {"0001234601", "14", "120324"}, // left: the title keeps its 06 of 14/03
        {"0001234803", "06", "120324"}, // a payment
    };
    const auto leitura = ler(arquivo);
    const auto primeira = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_TRUE(primeira.apropriado);
    ASSERT_EQ(primeira.resultado.deixados.size(), 1);
    EXPECT_EQ(primeira.resultado.deixados[0].nossoNumero, QStringLiteral("00012346-01"));
    const QStringList esperadas{QStringLiteral("12345|14|12/03/2024|2|1|"), QStringLiteral("12349|10|12/03/2024|2|2|"),
                                QStringLiteral("12346|14|12/03/2024|2|5|"), QStringLiteral("12348|6|12/03/2024|2|6|")};
    EXPECT_EQ(respostasGuardadas(), esperadas);
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Arquivo = ? AND Cod_cedente = ?"),
                              {leitura.resumo, codigo})
                  .toLongLong(),
              4);

    // Another remittance made; the same file again, and a new one.
    remessa(3, "14/03/2024", 3);
    apropriarArquivo(gCnnBanco, ler(arquivo));
    const auto nova = ler({{"0001234500", "10", "130324"}});
    apropriarArquivo(gCnnBanco, nova);
    EXPECT_EQ(respostasGuardadas(), QStringList(esperadas) << QStringLiteral("12345|10|13/03/2024|3|1|"));
    EXPECT_EQ(gCnnBanco
                  .valorUnico(QStringLiteral("SELECT Arquivo FROM TBTITULO_RESPOSTA WHERE cod_ocorrencia = 10"
                                             " AND Nosso_Numero = 12345"))
                  .toString(),
              nova.resumo);
}

// Two alterations of title 1 sent in two remittances, a third typed and
// never sent; the bank answers the two (14, 21). Each answer pairs with a
// request sent, and the typed one is neither marked nor named. A request
// typed when the bank answers an instruction given at the branch (no
// remittance carried anything of the title) is not either.
TEST_F(RespostasRetorno, UmPedidoQueNenhumaRemessaLevouNuncaEMarcado)
{
    remessa(1, "11/03/2024", 1);
    remessa(2, "11/03/2024", 2);
    pedido(101, "00012345", "A", "11/03/2024", 1);
    pedido(102, "00012345", "A", "11/03/2024", 2);
    pedido(103, "00012345", "A");
    levar(1, "A", 101, 12345);
    levar(2, "A", 102, 12345);
    // Title 2: a write-off typed, never carried.
    pedido(201, "00012346", "B");

    const auto a = apropriarArquivo(gCnnBanco, ler({{"0001234500", "14", "120324"}, {"0001234500", "21", "120324"}}));
    EXPECT_TRUE(a.resultado.pedidosNaoEnviados.isEmpty());
    EXPECT_EQ(a.mensagem.texto, Sucesso);
    for (const qint64 cod : {101, 102, 103})
        EXPECT_EQ(marca(cod), QLatin1Char('|') + Antes) << cod;
    EXPECT_EQ(respostasGuardadas(), (QStringList{QStringLiteral("12345|14|12/03/2024|2|1|1/A/101"),
                                                 QStringLiteral("12345|21|12/03/2024|2|2|2/A/102")}));

    const auto b = apropriarArquivo(gCnnBanco, ler({{"0001234601", "10", "130324"}}));
    EXPECT_TRUE(b.resultado.pedidosNaoEnviados.isEmpty());
    EXPECT_EQ(b.mensagem.texto, Sucesso);
    EXPECT_EQ(marca(201), QLatin1Char('|') + Antes);
    EXPECT_EQ(respostasGuardadas().last(), QStringLiteral("12346|10|13/03/2024|2|1|"));
}

// A write-off carried by a remittance that was undone, held as not sent,
// and an alteration of the same title out in another remittance: the bank's
// 10 answers the write-off, never the alteration. The write-off is marked
// and named, and the box is a warning.
TEST_F(RespostasRetorno, ABaixaDeUmaRemessaDesfeitaEMarcadaMesmoComUmaAlteracaoEnviada)
{
    remessa(1, "11/03/2024", 1);
    remessa(2, "12/03/2024", 1);
    pedido(101, "00012345", "B");
    levar(1, "B", 101, 12345);
    pedido(102, "00012345", "A", "12/03/2024", 1);
    levar(2, "A", 102, 12345);

    const auto a = apropriarArquivo(gCnnBanco, ler({{"0001234500", "10", "130324"}}));
    EXPECT_TRUE(a.apropriado);
    EXPECT_EQ(nomeados(a.resultado), QStringList{QStringLiteral("00012345-00: baixa")});
    EXPECT_EQ(marca(101), QStringLiteral("10 13/03/2024|") + Restampado);
    EXPECT_EQ(marca(102), QLatin1Char('|') + Antes);
    EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
    EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso"))) << a.mensagem.texto.toStdString();
    EXPECT_TRUE(a.mensagem.texto.contains(AvisoPedidos.arg(1)
                                          + QStringLiteral("00012345-00: baixa (ocorrência 10 de 13/03/2024)\n\nVerifique")))
        << a.mensagem.texto.toStdString();
}

// Two alterations of title 1 on one day, in remittances 2 and 3, each
// answered 21 of the same day in a file of its own: two answers, each
// paired with its alteration. The same file applied again is one answer,
// and says so.
TEST_F(RespostasRetorno, DuasRespostasDoMesmoCodigoEDiaDeDoisArquivosSaoDuas)
{
    remessa(2, "12/03/2024", 2);
    remessa(3, "12/03/2024", 3);
    pedido(101, "00012345", "A", "12/03/2024", 2);
    pedido(102, "00012345", "A", "12/03/2024", 3);
    levar(2, "A", 101, 12345);
    levar(3, "A", 102, 12345);

    const auto primeiro = ler({{"0001234500", "21", "130324"}}, 1);
    const auto segundo = ler({{"0001234500", "21", "130324"}}, 2);
    ASSERT_NE(primeiro.resumo, segundo.resumo);
    for (const auto *leitura : {&primeiro, &segundo})
        EXPECT_EQ(apropriarArquivo(gCnnBanco, *leitura).mensagem.texto, Sucesso);
    EXPECT_EQ(apropriarArquivo(gCnnBanco, primeiro).mensagem.texto,
              QStringLiteral("Nada foi apropriado. ") + JaApropriados.arg(1)
                  + QStringLiteral("00012345-00: ocorrência 21 de 13/03/2024"));
    EXPECT_EQ(respostasGuardadas(), (QStringList{QStringLiteral("12345|21|13/03/2024|3|1|2/A/101"),
                                                 QStringLiteral("12345|21|13/03/2024|3|1|3/A/102")}));
    EXPECT_EQ(marca(101), QLatin1Char('|') + Antes);
    EXPECT_EQ(marca(102), QLatin1Char('|') + Antes);
}

// A request a remittance carried that the database holds as not sent (its
// remittance undone, or taken back by a restore), answered by the bank with
// a code that answers its kind, not dated before the remittance's day: it
// takes the answer as its mark (the first one only), restamped, whatever it
// is now, and it is named while held as not sent. Anything else marks and
// names nothing.
TEST_F(RespostasRetorno, UmPedidoLevadoETidoComoNaoEnviadoQueOBancoRespondeuEMarcadoENomeado)
{
    struct Remessa {
        qint64 cod;
        const char *data;
        bool retomada = false;
    };
    struct Item {
        qint64 remessa;
        const char *tipo;
        qint64 pedido;
    };
    struct Pedido {
        qint64 cod;
        const char *nosso;
        const char *situacao;
        const char *dataRemessa = "";
        qint64 numRemessa = 0;
    };
    const struct {
        const char *nome;
        QList<Remessa> remessas;
        QList<Item> itens; // all of title 1
        QList<Pedido> pedidos;
        QList<Reg> registros;
        QStringList nomeados;
        QMap<qint64, QString> marcas; // the requests marked, by code
        const char *tituloAntes = ""; // title 1's answer before the file, "cc|dd/mm/yyyy"
    } casos[] = {
        {"baixa de uma remessa desfeita",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}}},
        {"alteração de uma remessa desfeita, respondida no dia da remessa",
         {{1, "12/03/2024"}},
         {{1, "A", 101}},
         {{101, "12345", "a"}},
         {{"0001234500", "14", "120324"}},
         {QStringLiteral("00012345-00: alteração")},
         {{101, QStringLiteral("14 12/03/2024")}}},
        {"alteração de uma remessa retirada por uma restauração",
         {{1, "11/03/2024", true}},
         {{1, "A", 101}},
         {{101, "00012345", "A"}},
         {{"0001234500", "21", "120324"}},
         {QStringLiteral("00012345-00: alteração")},
         {{101, QStringLiteral("21 12/03/2024")}}},
        {"a recusa 16 de uma baixa",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "16", "120324"}},
         {QStringLiteral("00012345-00: baixa, recusado")},
         {{101, QStringLiteral("16 12/03/2024")}}},
        {"dois pedidos desfeitos, duas respostas: cada um com a sua",
         {{1, "11/03/2024"}},
         {{1, "A", 101}, {1, "B", 102}},
         {{101, "00012345", "A"}, {102, "00012345", "B"}},
         {{"0001234500", "14", "120324"}, {"0001234500", "10", "130324"}},
         {QStringLiteral("00012345-00: alteração"), QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("14 12/03/2024")}, {102, QStringLiteral("10 13/03/2024")}}},
        {"dois pedidos desfeitos, uma resposta que pode ser de qualquer um: os dois, incertos",
         {{1, "11/03/2024"}},
         {{1, "A", 101}, {1, "A", 102}},
         {{101, "00012345", "A"}, {102, "00012345", "A"}},
         {{"0001234500", "14", "120324"}},
         {QStringLiteral("00012345-00: alteração, incerto"), QStringLiteral("00012345-00: alteração, incerto")},
         {{101, QStringLiteral("?14 12/03/2024")}, {102, QStringLiteral("?14 12/03/2024")}}},
        // The bank received the alteration whose remittance was undone by
        // mistake, or the one out: the answer claims neither, and marks and
        // names the one held as not sent.
        {"uma alteração desfeita por engano e outra enviada: a desfeita, incerta",
         {{1, "11/03/2024"}, {2, "11/03/2024"}},
         {{1, "A", 101}, {2, "A", 102}},
         {{101, "00012345", "A"}, {102, "00012345", "A", "11/03/2024", 1}},
         {{"0001234500", "14", "120324"}},
         {QStringLiteral("00012345-00: alteração, incerto")},
         {{101, QStringLiteral("?14 12/03/2024")}}},
        {"a resposta deixada por uma mais nova do título também",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}},
         "6|14/03/2024"},
        {"levado de novo por uma remessa enviada: a resposta é dela",
         {{1, "11/03/2024"}, {2, "12/03/2024"}},
         {{1, "A", 101}, {2, "A", 101}},
         {{101, "00012345", "A", "12/03/2024", 1}},
         {{"0001234500", "14", "130324"}},
         {},
         {}},
        {"levado de novo depois da resposta: marcado, não nomeado",
         {{1, "11/03/2024"}, {2, "13/03/2024"}},
         {{1, "A", 101}, {2, "A", 101}},
         {{101, "00012345", "A", "13/03/2024", 1}},
         {{"0001234500", "14", "120324"}},
         {},
         {{101, QStringLiteral("14 12/03/2024")}}},
        {"um 21 não responde a uma baixa",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "21", "120324"}},
         {},
         {}},
        {"a liquidação não responde a um pedido",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "06", "120324"}},
         {},
         {}},
        {"resposta de antes do dia da remessa",
         {{1, "13/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "B"}},
         {{"0001234500", "10", "120324"}},
         {},
         {}},
        {"o pedido da chave é de outro título",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012346", "B"}},
         {{"0001234500", "10", "120324"}},
         {},
         {}},
        {"o pedido da chave é de outro tipo",
         {{1, "11/03/2024"}},
         {{1, "B", 101}},
         {{101, "00012345", "A"}},
         {{"0001234500", "10", "120324"}},
         {},
         {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela :
             {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_RETOMADA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const QStringList antes = QString::fromLatin1(caso.tituloAntes).split(u'|');
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ?"),
                           {antes.value(0).toInt(), antes.value(1)});
        for (const Remessa &r : caso.remessas)
            remessa(r.cod, r.data, 1, r.retomada);
        for (const Item &i : caso.itens)
            levar(i.remessa, i.tipo, i.pedido, 12345);
        for (const Pedido &p : caso.pedidos)
            pedido(p.cod, p.nosso, p.situacao, p.dataRemessa, p.numRemessa);

        const auto a = apropriarArquivo(gCnnBanco, ler(caso.registros));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(nomeados(a.resultado), caso.nomeados);
        for (const Pedido &p : caso.pedidos) {
            SCOPED_TRACE(p.cod);
            const QString m = caso.marcas.value(p.cod);
            EXPECT_EQ(marca(p.cod), m + QLatin1Char('|') + (m.isEmpty() ? Antes : Restampado));
        }
        if (caso.nomeados.isEmpty()) {
            EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("pedido(s)"))) << a.mensagem.texto.toStdString();
            continue;
        }
        EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso"))) << a.mensagem.texto.toStdString();
        // "Não os envie de novo" only of the requests answered for certain
        // and done.
        const qsizetype incertos = caso.nomeados.filter(QStringLiteral(", incerto")).size();
        const qsizetype recusados = caso.nomeados.filter(QStringLiteral(", recusado")).size();
        const qsizetype certos = caso.nomeados.size() - incertos - recusados;
        EXPECT_EQ(a.mensagem.texto.contains(AvisoPedidos.arg(certos)), certos > 0) << a.mensagem.texto.toStdString();
        EXPECT_EQ(a.mensagem.texto.contains(AvisoRecusados.arg(recusados)), recusados > 0) << a.mensagem.texto.toStdString();
        EXPECT_EQ(a.mensagem.texto.contains(AvisoIncertos.arg(incertos)), incertos > 0) << a.mensagem.texto.toStdString();
        EXPECT_EQ(a.mensagem.texto.contains(QStringLiteral("Não os envie de novo")), certos > 0)
            << a.mensagem.texto.toStdString();
        for (const auto &p : a.resultado.pedidosNaoEnviados) {
            ASSERT_EQ(p.respostas.size(), 1);
            EXPECT_TRUE(a.mensagem.texto.contains(
                QStringLiteral("%1: %2 (ocorrência %3 de %4)")
                    .arg(p.nossoNumero, p.situacao == QLatin1String("B") ? QStringLiteral("baixa") : QStringLiteral("alteração"),
                         p.respostas.first().ocorrencia, p.respostas.first().dataOcorrencia)))
                << a.mensagem.texto.toStdString();
        }
    }
}

// A write-off and an alteration a remittance carried, held as not sent (the
// remittance undone), answered for certain: a refusal (16 of either, 18 of
// the alteration) is told as the bank's refusal, with what was not done,
// never "Não os envie de novo"; an answer that does what was asked (10 of
// the write-off, 14 of the alteration) keeps those words. Both in one file:
// each in its own sentence.
TEST_F(RespostasRetorno, UmPedidoQueOBancoRecusouEDitoRecusado)
{
    const QString baixa16 = QStringLiteral("00012345-00: baixa (ocorrência 16 de 12/03/2024)");
    const QString baixa10 = QStringLiteral("00012345-00: baixa (ocorrência 10 de 12/03/2024)");
    const QString alteracao16 = QStringLiteral("00012345-00: alteração (ocorrência 16 de 13/03/2024)");
    const QString alteracao18 = QStringLiteral("00012345-00: alteração (ocorrência 18 de 13/03/2024)");
    const QString alteracao14 = QStringLiteral("00012345-00: alteração (ocorrência 14 de 13/03/2024)");
    const QString naoFeitaBaixa = QStringLiteral(", que o banco recebeu e recusou: a baixa não foi feita");
    const QString naoFeitaAlteracao = QStringLiteral(", que o banco recebeu e recusou: a alteração não foi feita");
    const struct {
        const char *nome;
        QList<const char *> tipos; // the requests held as not sent: 101 and on
        QList<Reg> registros;
        QString feitos;    // the paragraph of those done, empty for none
        QString recusados; // of those refused
    } casos[] = {
        {"baixa recusada (16)", {"B"}, {{"0001234500", "16", "120324"}}, {}, AvisoRecusados.arg(1) + baixa16 + naoFeitaBaixa},
        {"alteração recusada (16)",
         {"A"},
         {{"0001234500", "16", "130324"}},
         {},
         AvisoRecusados.arg(1) + alteracao16 + naoFeitaAlteracao},
        {"alteração recusada (18)",
         {"A"},
         {{"0001234500", "18", "130324"}},
         {},
         AvisoRecusados.arg(1) + alteracao18 + naoFeitaAlteracao},
        {"baixa feita (10)", {"B"}, {{"0001234500", "10", "120324"}}, AvisoPedidos.arg(1) + baixa10, {}},
        {"alteração feita (14)", {"A"}, {{"0001234500", "14", "130324"}}, AvisoPedidos.arg(1) + alteracao14, {}},
        {"baixa recusada e alteração feita",
         {"B", "A"},
         {{"0001234500", "16", "120324"}, {"0001234500", "14", "130324"}},
         AvisoPedidos.arg(1) + alteracao14,
         AvisoRecusados.arg(1) + baixa16 + naoFeitaBaixa},
        {"baixa feita e alteração recusada",
         {"B", "A"},
         {{"0001234500", "10", "120324"}, {"0001234500", "18", "130324"}},
         AvisoPedidos.arg(1) + baixa10,
         AvisoRecusados.arg(1) + alteracao18 + naoFeitaAlteracao},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela : {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = ''"));
        remessa(1, "11/03/2024", 1);
        qint64 cod = 101;
        for (const char *tipo : caso.tipos) {
            levar(1, tipo, cod, 12345);
            pedido(cod++, "00012345", tipo);
        }

        const auto a = apropriarArquivo(gCnnBanco, ler(caso.registros));
        const QString &texto = a.mensagem.texto;
        EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        const QStringList paragrafos = texto.split(QStringLiteral("\n\n"));
        EXPECT_EQ(paragrafos.contains(caso.feitos), !caso.feitos.isEmpty()) << texto.toStdString();
        EXPECT_EQ(paragrafos.contains(caso.recusados), !caso.recusados.isEmpty()) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("Não os envie de novo")), !caso.feitos.isEmpty()) << texto.toStdString();
        EXPECT_EQ(texto.contains(QStringLiteral("recusou")), !caso.recusados.isEmpty()) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("incerto")) || texto.contains(QStringLiteral("pode ser a")))
            << texto.toStdString();
    }
}

// An alteration of two fields (a rebate and a due date: two records) a
// remittance carried, held as not sent, answered in one file with the
// rebate granted (12) and the date change refused (18): the box names both
// answers, what the bank did and what it refused, in the same words
// whichever record comes first, and neither "Não os envie de novo" nor that
// it was not done at all. Its mark is the answer that did something: sent
// again as it is, the rebate would be granted twice. So too when the two
// answers come on two days, whichever comes first.
TEST_F(RespostasRetorno, UmPedidoFeitoERecusadoNoMesmoArquivoEDitoComAsDuasRespostas)
{
    const QString aviso = QStringLiteral(
        "Atenção: o banco fez em parte e recusou em parte 1 pedido(s) que uma remessa levou, mas que o sistema"
        " tem como não enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um backup). Confira com o banco"
        " o que foi feito e o motivo de cada recusa antes de pedir de novo, em uma nova remessa, só o que foi recusado:"
        " enviados como estão, o banco faria de novo o que já fez:\n");
    const struct {
        const char *nome;
        Reg feita;
        Reg recusada;
        QString linha;
        QString marca;
    } casos[] = {
        {"no mesmo dia",
         {"0001234500", "12", "130324"},
         {"0001234500", "18", "130324"},
         QStringLiteral("00012345-00: alteração (ocorrência 12 de 13/03/2024, que o banco fez; ocorrência 18 de 13/03/2024,"
                        " que o banco recusou)"),
         QStringLiteral("12 13/03/2024;18 13/03/2024")},
        {"recusada no dia seguinte",
         {"0001234500", "12", "130324"},
         {"0001234500", "18", "140324"},
         QStringLiteral("00012345-00: alteração (ocorrência 12 de 13/03/2024, que o banco fez; ocorrência 18 de 14/03/2024,"
                        " que o banco recusou)"),
         QStringLiteral("12 13/03/2024;18 14/03/2024")},
        {"feita no dia seguinte",
         {"0001234500", "12", "140324"},
         {"0001234500", "18", "130324"},
         QStringLiteral("00012345-00: alteração (ocorrência 12 de 14/03/2024, que o banco fez; ocorrência 18 de 13/03/2024,"
                        " que o banco recusou)"),
         QStringLiteral("12 14/03/2024;18 13/03/2024")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        QStringList textos;
        for (const bool recusaPrimeiro : {false, true}) {
            SCOPED_TRACE(recusaPrimeiro ? "18 primeiro" : "12 primeiro");
            for (const char *tabela : {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
                gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
            gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = ''"));
            remessa(1, "11/03/2024", 1);
            levar(1, "A", 101, 12345);
            gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_ITEM SET Registros = 2"));
            pedido(101, "00012345", "A");

            const auto a = apropriarArquivo(
                gCnnBanco, ler(recusaPrimeiro ? QList<Reg>{caso.recusada, caso.feita} : QList<Reg>{caso.feita, caso.recusada}));
            EXPECT_EQ(nomeados(a.resultado), QStringList{QStringLiteral("00012345-00: alteração, feito e recusado")});
            EXPECT_EQ(marca(101).section(u'|', 0, 0), caso.marca);
            const QString &texto = a.mensagem.texto;
            EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
            EXPECT_TRUE(texto.split(QStringLiteral("\n\n")).contains(aviso + caso.linha)) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("Não os envie de novo"))) << texto.toStdString();
            EXPECT_FALSE(texto.contains(QStringLiteral("não foi feit"))) << texto.toStdString();
            textos << texto;
        }
        // Of one day, the whole box; of two, the title keeps the later
        // answer and names the other as left.
        if (qstrcmp(caso.feita.data, caso.recusada.data) == 0)
            EXPECT_EQ(textos.first(), textos.last());
    }
}

// A request held as not sent keeps in its mark the latest of its answers
// that did what it asked and the latest that refused it, whichever order the
// files are applied in: the bank may have done part of it, and refused the
// rest.
TEST_F(RespostasRetorno, AMarcaDeUmPedidoESuaUltimaRespostaEmQualquerOrdemDosArquivos)
{
    const struct {
        const char *nome;
        const char *tipo;
        Reg antes; // the earlier answer, by the bank's date
        Reg depois;
        const char *marca;
    } casos[] = {
        {"baixa recusada num dia e feita no seguinte",
         "B",
         {"0001234500", "16", "120324"},
         {"0001234500", "10", "130324"},
         "10 13/03/2024;16 12/03/2024"},
        {"baixa recusada em dois dias", "B", {"0001234500", "16", "120324"}, {"0001234500", "16", "130324"}, "16 13/03/2024"},
        {"alteração recusada num dia e feita no seguinte",
         "A",
         {"0001234500", "18", "120324"},
         {"0001234500", "14", "130324"},
         "14 13/03/2024;18 12/03/2024"},
        {"alteração feita em dois dias", "A", {"0001234500", "14", "120324"}, {"0001234500", "21", "130324"}, "21 13/03/2024"},
        {"alteração feita num dia e recusada no seguinte",
         "A",
         {"0001234500", "12", "120324"},
         {"0001234500", "18", "130324"},
         "12 12/03/2024;18 13/03/2024"},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const bool naOrdem : {true, false}) {
            SCOPED_TRACE(naOrdem ? "na ordem" : "fora de ordem");
            for (const char *tabela : {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
                gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
            gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = ''"));
            remessa(1, "11/03/2024", 1);
            levar(1, caso.tipo, 101, 12345);
            gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_ITEM SET Registros = 2"));
            pedido(101, "00012345", caso.tipo);
            const auto primeiro = ler({naOrdem ? caso.antes : caso.depois}, 1);
            const auto segundo = ler({naOrdem ? caso.depois : caso.antes}, 2);
            apropriarArquivo(gCnnBanco, primeiro);
            apropriarArquivo(gCnnBanco, segundo);
            EXPECT_EQ(marca(101).section(u'|', 0, 0), QString::fromLatin1(caso.marca));
        }
    }
}

// A title a remittance carried that the database holds as not sent (its
// remittance undone, or taken back by a restore), whose entry the bank
// confirmed (02): named as registered when a remittance would carry it
// (not collected without registration: carteira 12 or 13 once the file is
// in, by its species or already), with what to do. A refusal (03), any other
// answer, and a title no remittance carried name nothing; nor does a title
// held as sent.
TEST_F(RespostasRetorno, UmTituloLevadoETidoComoNaoEnviadoCujaEntradaOBancoConfirmouENomeado)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 0, data_registro = '' WHERE Cod_Titulo = 1"));
    const struct {
        const char *nome;
        QList<Reg> doTitulo; // records of title 1 (not sent), in file order
        int carteira = 1;    // title 1's before the file
        int levado = 1;      // by how many remittances, all undone (11/03, then 12/03)
        bool retomada = false;
        bool nomeado = false;
    } casos[] = {
        {"entrada confirmada", {{"0001234500", "02", "120324"}}, 1, 1, false, true},
        {"entrada confirmada de uma remessa retirada por uma restauração", {{"0001234500", "02", "120324"}}, 1, 1, true, true},
        {"entrada rejeitada", {{"0001234500", "03", "120324"}}},
        {"liquidado", {{"0001234500", "06", "120324"}}},
        {"rejeitada, levada de novo e confirmada",
         {{"0001234500", "03", "120324"}, {"0001234500", "02", "120324"}},
         1,
         2,
         false,
         true},
        // The entry the remittance carried is one record: it took one of the
        // two answers, either may be the one, and of one day the
        // confirmation comes after the refusal, as the title shows it.
        {"rejeitada e depois confirmada sem levar de novo",
         {{"0001234500", "03", "120324"}, {"0001234500", "02", "120324"}},
         1,
         1,
         false,
         true},
        {"confirmada e depois rejeitada", {{"0001234500", "02", "120324"}, {"0001234500", "03", "120324"}}, 1, 1, false, true},
        {"confirmada sem registro (CCB)", {{"0001234500", "02", "120324", "805900"}}},
        {"confirmada sem registro (CSB)", {{"0001234500", "02", "120324", "805800"}}},
        {"confirmado e depois liquidado sem registro",
         {{"0001234500", "02", "120324"}, {"0001234500", "06", "120324", "805900"}}},
        {"da carteira 12", {{"0001234500", "02", "120324"}}, 12},
        {"da carteira 13", {{"0001234500", "02", "120324"}}, 13},
        {"nenhuma remessa o levou", {{"0001234500", "02", "120324"}}, 1, 0},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela : {"TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_RETOMADA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 3, data_ocorrencia = '11/03/2024',"
                                          " Cod_Carteira = ?, Nome_Sacado = 'PAGADOR' WHERE Cod_Titulo = 1"),
                           {caso.carteira});
        remessa(1, "11/03/2024", 1, caso.retomada);
        remessa(2, "12/03/2024", 1);
        for (int i = 1; i <= caso.levado; ++i)
            levar(i, "G", 1, 12345);
        // Title 4 is sent by remittance 3, and held so: its confirmation
        // is the ordinary answer.
        remessa(3, "11/03/2024", 2);
        gCnnBanco.executar(
            QStringLiteral("UPDATE TBTITULO SET numero_registro = 2, data_registro = '11/03/2024' WHERE Cod_Titulo = 4"));
        levar(3, "G", 4, 12348);
        QList<Reg> registros = caso.doTitulo;
        registros << Reg{"0001234803", "02", "120324"};
        const auto a = apropriarArquivo(gCnnBanco, ler(registros));
        EXPECT_TRUE(a.apropriado);
        EXPECT_EQ(a.resultado.naoEnviados, caso.nomeado ? QStringList{QStringLiteral("00012345-00")} : QStringList{});
        const QString aviso = QStringLiteral(
            "Atenção: 1 título(s) estão registrados no banco, que confirmou neste arquivo a entrada que uma remessa levou, mas"
            " o sistema os tem como não enviados (essa remessa foi desfeita, ou foi retirada pela restauração de um backup)."
            " Não os inclua em uma nova remessa, pois seriam registrados de novo no banco. Confira com o banco a situação de"
            " cada um:\n00012345-00\n\nVerifique");
        if (caso.nomeado) {
            EXPECT_TRUE(a.mensagem.texto.contains(aviso)) << a.mensagem.texto.toStdString();
            EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso"))) << a.mensagem.texto.toStdString();
            EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        } else {
            EXPECT_EQ(a.mensagem.texto, Sucesso);
        }
    }
}

// The same file applied twice is one answer: the second apply names again
// what the first named, and marks nothing twice.
TEST_F(RespostasRetorno, OMesmoArquivoDuasVezesNomeiaDeNovoEMarcaUmaVez)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 0, data_registro = '' WHERE Cod_Titulo = 1"));
    remessa(1, "11/03/2024", 1);
    levar(1, "G", 1, 12345);
    levar(1, "B", 101, 12345);
    pedido(101, "00012345", "B");
    const auto leitura = ler({{"0001234500", "02", "120324"}, {"0001234500", "10", "130324"}});
    const auto primeira = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_EQ(marca(101), QStringLiteral("10 13/03/2024|") + Restampado);
    gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET ult_atualizacao = ?"), {Antes});
    const auto segunda = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_EQ(marca(101), QStringLiteral("10 13/03/2024|") + Antes);
    for (const auto *a : {&primeira, &segunda}) {
        EXPECT_EQ(a->resultado.naoEnviados, QStringList{QStringLiteral("00012345-00")});
        EXPECT_EQ(nomeados(a->resultado), QStringList{QStringLiteral("00012345-00: baixa")});
        EXPECT_EQ(a->mensagem.icone, Icone::Exclamacao);
    }
    EXPECT_EQ(respostasGuardadas(),
              (QStringList{QStringLiteral("12345|2|12/03/2024|1|1|1/G/1"), QStringLiteral("12345|10|13/03/2024|1|2|1/B/101")}));
}

// The morning's refusal (03) of a title's entry; the remittance undone, the
// title corrected and sent again the same day, the bank not having answered
// it yet; then the morning's file applied again, here or by the other
// workstation whose screen held it read before the undo. The title stays as
// the second remittance left it (no answer, its registration, its stamp),
// nothing else is written, and the box says the record was applied before.
// The same of a cleaned-up title.
TEST_F(RespostasRetorno, ARecusaDaManhaAplicadaDeNovoNaoEscreveNoTituloEnviadoDeNovo)
{
    const struct {
        const char *caso;
        const char *tabela;
        qint64 cod;
        const char *nosso;
        bool outraEstacao;
    } casos[] = {
        {"título vivo, a mesma estação", "TBTITULO", 1, "0001234500", false},
        {"título vivo, a outra estação com a tela aberta", "TBTITULO", 1, "0001234500", true},
        {"título limpo, a mesma estação", "TBTITULO_EXCLUIDO", 5, "0001234904", false},
        {"título limpo, a outra estação com a tela aberta", "TBTITULO_EXCLUIDO", 5, "0001234904", true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *tabela : {"TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM", "TBALTERACAO_TITULO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const QString tabela = QLatin1String(c.tabela);
        const auto titulo = [&] {
            return gCnnBanco
                .valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia || '|' || numero_registro || '|'"
                                           " || data_registro || '|' || Ult_atualizacao FROM %1 WHERE Cod_Titulo = ?")
                                .arg(tabela),
                            {c.cod})
                .toString();
        };
        gCnnBanco.executar(QStringLiteral("UPDATE %1 SET cod_ocorrencia = 0, data_ocorrencia = '', numero_registro = 1,"
                                          " data_registro = '12/03/2024' WHERE Cod_Titulo = ?")
                               .arg(tabela),
                           {c.cod});
        remessa(1, "12/03/2024", 1);
        levar(1, "G", c.cod, QString::fromLatin1(c.nosso).left(8).toLongLong());
        const auto manha = ler({{c.nosso, "03", "120324"}});
        Conexao outra(QStringLiteral("outra estação"));
        outra.abrir(amb.caminhoBanco());
        EXPECT_EQ(apropriarArquivo(gCnnBanco, manha).mensagem.texto, Sucesso);
        EXPECT_TRUE(titulo().startsWith(QStringLiteral("3|12/03/2024|1|")));
        // Undone, corrected and sent again by remittance 2 of the day.
        gCnnBanco.executar(QStringLiteral("UPDATE %1 SET cod_ocorrencia = 0, data_ocorrencia = '', numero_registro = 2,"
                                          " data_registro = '12/03/2024', Ult_atualizacao = ? WHERE Cod_Titulo = ?")
                               .arg(tabela),
                           {Antes, c.cod});
        remessa(2, "12/03/2024", 2);
        levar(2, "G", c.cod, QString::fromLatin1(c.nosso).left(8).toLongLong());
        const QString enviado = titulo();
        const QStringList respostasAntes = respostasGuardadas();

        const auto denovo = apropriarArquivo(c.outraEstacao ? outra : gCnnBanco, manha);
        EXPECT_EQ(titulo(), enviado);
        EXPECT_EQ(respostasGuardadas(), respostasAntes);
        EXPECT_FALSE(denovo.apropriado);
        EXPECT_EQ(denovo.mensagem.icone, Icone::Exclamacao);
        EXPECT_EQ(denovo.mensagem.texto, QStringLiteral("Nada foi apropriado. ") + JaApropriados.arg(1)
                                             + QString::fromLatin1(c.nosso).left(8) + u'-' + QString::fromLatin1(c.nosso).right(2)
                                             + QStringLiteral(": ocorrência 03 de 12/03/2024"));
    }
}

// A file is the same file whatever its line ends or the header's columns
// the apply does not read: a copy saved again by an editor, applied on the
// other workstation, writes nothing and pairs nothing, with two alterations
// of the title out. The answers the last version kept, knowing a file by
// its bytes, are the answers of the records of the same title, code, date
// and line; the one an earlier version kept without a file, of the same
// title, code and date. A record that differs is another answer.
TEST_F(RespostasRetorno, UmaCopiaDoArquivoOuUmaRespostaGuardadaAntesNaoContaDeNovo)
{
    remessa(1, "12/03/2024", 1);
    remessa(2, "12/03/2024", 2);
    pedido(101, "00012345", "A", "12/03/2024", 1);
    pedido(102, "00012345", "A", "12/03/2024", 2);
    levar(1, "A", 101, 12345);
    levar(2, "A", 102, 12345);
    const auto dia = ler({{"0001234500", "14", "130324"}});
    EXPECT_EQ(apropriarArquivo(gCnnBanco, dia).mensagem.texto, Sucesso);
    const QStringList depoisDoDia = respostasGuardadas();
    ASSERT_EQ(depoisDoDia.size(), 1);

    // The copy: one more line end at its end, the end-of-file mark, and
    // another header outside the columns read.
    QFile original(amb.pastaDados() + QStringLiteral("/respostas.ret"));
    ASSERT_TRUE(original.open(QIODevice::ReadOnly));
    QByteArray bytes = original.readAll();
    original.close();
    bytes.replace(100, 5, "99999");
    bytes += "\r\n\x1a";
    const QString caminhoCopia = amb.pastaDados() + QStringLiteral("/copia.ret");
    QFile copia(caminhoCopia);
    ASSERT_TRUE(copia.open(QIODevice::WriteOnly));
    copia.write(bytes);
    copia.close();
    Conexao outra(QStringLiteral("outra estação"));
    outra.abrir(amb.caminhoBanco());
    const auto lidaNaOutra = lerArquivoRetorno(outra, caminhoCopia);
    ASSERT_EQ(lidaNaOutra.fim, FimLeitura::Concluida);
    EXPECT_EQ(lidaNaOutra.resumo, dia.resumo);
    const QStringList antes = fotografiaTitulos();
    const auto daCopia = apropriarArquivo(outra, lidaNaOutra);
    EXPECT_FALSE(daCopia.apropriado);
    EXPECT_EQ(daCopia.resultado.jaApropriados.size(), 1);
    EXPECT_EQ(fotografiaTitulos(), antes);
    EXPECT_EQ(respostasGuardadas(), depoisDoDia);

    // Kept by the version before with the digest of the file's bytes and
    // the record's line (of whatever line: a copy may have had a blank one),
    // by the last one with the file's identity and place (of this file, or
    // of another), and by an earlier version without a file: the record is
    // that answer; applied before when it was kept from this file and place,
    // else the earlier version's answer, which may have been another record.
    const struct {
        QString anterior;
        bool esteRegistro;
    } anteriores[] = {
        {QStringLiteral("Arquivo = 'sha256:1234:abcd', Linha = 3"), false},
        {QStringLiteral("Arquivo = 'registros:1:abcd', Linha = 1"), false},
        {QStringLiteral("Arquivo = '%1', Linha = 1").arg(dia.resumo), true},
        {QStringLiteral("Arquivo = '', Linha = 0, Incerta = 1, Remessa_par = 0, Tipo_par = '', Item_par = 0"), false},
    };
    for (const auto &a : anteriores) {
        SCOPED_TRACE(a.anterior.toStdString());
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO_RESPOSTA SET Registro = '', Repeticao = 0, %1").arg(a.anterior));
        const auto denovo = apropriarArquivo(gCnnBanco, dia);
        EXPECT_EQ(denovo.resultado.jaApropriados.size(), a.esteRegistro ? 1 : 0);
        EXPECT_EQ(denovo.resultado.daVersaoAnterior.size(), a.esteRegistro ? 0 : 1);
        EXPECT_FALSE(denovo.apropriado);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(), 1);
    }
    // A record that differs is another answer.
    const auto outroArquivo = ler({{"0001234500", "14", "130324"}}, 2);
    EXPECT_NE(outroArquivo.resumo, dia.resumo);
    EXPECT_TRUE(apropriarArquivo(gCnnBanco, outroArquivo).resultado.jaApropriados.isEmpty());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toLongLong(), 2);
}

// The morning's refusal (03) of title 1's entry; its remittance undone, the
// title corrected and sent again; then the day's file in another shape: the
// bank's site gives it again grown by a record at its end or its start, a
// file cut short after the record (no trailer) is fetched whole later, an
// editor saved it with CR CR LF ends or a blank line after the header, the
// version before kept the morning's answer from a copy with a blank line.
// The refusal is the same record in each: applied before (or taken as the
// answer the version before kept), it writes nothing,
// and the title stays as sent again; a new record is applied. Of equal
// records in one file, each is an answer: a copy brings none of them again,
// and a file with one more than were kept brings that one.
TEST_F(RespostasRetorno, UmRegistroEEleMesmoEmQualquerFormaDoArquivo)
{
    const auto registro = [](const char *nosso, const char *ocorrencia, const char *data) {
        Detalhe d;
        d.nosso = QString::fromLatin1(nosso);
        d.ocorrencia = QString::fromLatin1(ocorrencia);
        d.data = QString::fromLatin1(data);
        return detalhe(d, 0);
    };
    const QString recusa = registro("0001234500", "03", "120324");
    const QString outro = registro("0001234803", "06", "130324");
    QString diferente = recusa;
    por(diferente, 153, QStringLiteral("0000000099999"));
    struct Forma {
        QStringList registros; // "" a blank line
        QByteArray fim = "\r\n";
        bool trailer = true;
    };
    const struct {
        const char *caso;
        Forma manha;
        Forma depois;
        bool anterior;     // the morning's answer as the version before kept it
        int jaApropriados; // or taken as the version before's answer
        int novas;
        bool comoEnviado; // the title stays as sent again
    } casos[] = {
        {"crescido de um registro no fim", {{recusa}}, {{recusa, outro}}, false, 1, 1, true},
        {"crescido de um registro no começo", {{recusa}}, {{outro, recusa}}, false, 1, 1, true},
        {"cortado depois do registro, e depois inteiro", {{recusa}, "\r\n", false}, {{recusa, outro}}, false, 1, 1, true},
        {"fins de linha CR CR LF", {{recusa}}, {{recusa}, "\r\r\n"}, false, 1, 0, true},
        {"uma linha em branco depois do header", {{recusa}}, {{QString(), recusa}}, false, 1, 0, true},
        {"guardado pela versão anterior de uma cópia com uma linha em branco", {{recusa}}, {{recusa}}, true, 1, 0, true},
        {"dois registros iguais, e uma cópia", {{recusa, recusa}}, {{recusa, recusa}}, false, 2, 0, true},
        {"um registro igual a mais que os guardados", {{recusa}}, {{recusa, recusa}}, false, 1, 1, false},
        {"um registro que difere numa coluna", {{recusa}}, {{diferente}}, false, 0, 1, false},
    };
    const auto gravar = [&](const Forma &f, const char *nome) {
        QStringList linhas{cabecalho(codigo)};
        for (const QString &r : f.registros) {
            linhas << r;
            if (!r.isEmpty())
                por(linhas.last(), 395, QStringLiteral("%1").arg(linhas.size(), 6, 10, QLatin1Char('0')));
        }
        if (f.trailer)
            linhas << trailer(int(linhas.size()) + 1);
        return gravarArquivo(amb, QString::fromLatin1(nome), linhas, f.fim);
    };
    const auto titulo = [] {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || numero_registro || '|' || Ult_atualizacao FROM TBTITULO"
                                       " WHERE Cod_Titulo = 1"))
            .toString();
    };
    const auto contar = [] { return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA")).toInt(); };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        for (const char *tabela : {"TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = '', numero_registro = 1"
                                          " WHERE Cod_Titulo IN (1, 4)"));
        remessa(1, "12/03/2024", 1);
        levar(1, "G", 1, 12345);
        const auto manha = lerArquivoRetorno(gCnnBanco, gravar(c.manha, "manha.ret"));
        ASSERT_EQ(manha.fim, FimLeitura::Concluida);
        EXPECT_TRUE(apropriarArquivo(gCnnBanco, manha).apropriado);
        if (c.anterior)
            gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO_RESPOSTA SET Registro = '', Repeticao = 0,"
                                              " Arquivo = 'sha256:1234:abcd', Linha = 3"));
        // Undone, corrected and sent again by remittance 2 of the day.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = '', numero_registro = 2,"
                                          " Ult_atualizacao = ? WHERE Cod_Titulo = 1"),
                           {Antes});
        remessa(2, "12/03/2024", 2);
        levar(2, "G", 1, 12345);
        const int antes = contar();

        const auto depois = lerArquivoRetorno(gCnnBanco, gravar(c.depois, "depois.ret"));
        ASSERT_EQ(depois.fim, FimLeitura::Concluida);
        const auto a = apropriarArquivo(gCnnBanco, depois);
        EXPECT_EQ((c.anterior ? a.resultado.daVersaoAnterior : a.resultado.jaApropriados).size(), c.jaApropriados);
        EXPECT_EQ(contar() - antes, c.novas);
        EXPECT_EQ(titulo() == QStringLiteral("0|2|") + Antes, c.comoEnviado) << titulo().toStdString();
        if (c.jaApropriados > 0 && !c.anterior)
            EXPECT_TRUE(a.mensagem.texto.contains(JaApropriados.arg(c.jaApropriados))) << a.mensagem.texto.toStdString();
        EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso")) && c.jaApropriados > 0);
    }
}

// A title whose stored answer date is no calendar date takes the bank's
// answer, as an undated one does.
TEST_F(RespostasRetorno, UmaDataGuardadaQueNaoEDataContaComoSemData)
{
    for (const char *guardada : {"", "99/99/9999", "31/02/2024", "ab/cd/efgh", "2024-03-20"}) {
        SCOPED_TRACE(guardada);
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_RESPOSTA"));
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = ? WHERE Cod_Titulo = 1"),
                           {QString::fromLatin1(guardada)});
        const auto a = apropriarArquivo(gCnnBanco, ler({{"0001234500", "09", "120324"}}));
        EXPECT_TRUE(a.apropriado);
        EXPECT_EQ(gCnnBanco
                      .valorUnico(QStringLiteral("SELECT cod_ocorrencia || '|' || data_ocorrencia FROM TBTITULO"
                                                 " WHERE Cod_Titulo = 1"))
                      .toString(),
                  QStringLiteral("9|12/03/2024"));
    }
}

// An alteration done (14), a write-off refused (16) and a second alteration
// of the title in a remittance refused at upload and undone, all of one day;
// the bank's answers in either order. The second alteration is never
// answered for certain: it is named with the uncertain words and marked
// (the run asks before sending it), never told "Não os envie de novo".
TEST_F(RespostasRetorno, DuasAlteracoesEUmaBaixaNaoDaoCertezaAoPedidoDesfeito)
{
    for (const bool recusaPrimeiro : {true, false}) {
        SCOPED_TRACE(recusaPrimeiro ? "16 e depois 14" : "14 e depois 16");
        for (const char *tabela : {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        remessa(1, "12/03/2024", 1);
        remessa(2, "12/03/2024", 2);
        remessa(3, "12/03/2024", 3);
        pedido(101, "00012345", "A", "12/03/2024", 1);
        pedido(102, "00012345", "B", "12/03/2024", 2);
        pedido(103, "00012345", "A"); // its remittance undone
        levar(1, "A", 101, 12345);
        levar(2, "B", 102, 12345);
        levar(3, "A", 103, 12345);
        QList<Reg> registros{{"0001234500", "16", "130324"}, {"0001234500", "14", "130324"}};
        if (!recusaPrimeiro)
            std::swap(registros[0], registros[1]);
        const auto a = apropriarArquivo(gCnnBanco, ler(registros));
        EXPECT_EQ(nomeados(a.resultado), QStringList{QStringLiteral("00012345-00: alteração, incerto")});
        EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("Não os envie de novo"))) << a.mensagem.texto.toStdString();
        EXPECT_TRUE(a.mensagem.texto.contains(AvisoIncertos.arg(1))) << a.mensagem.texto.toStdString();
        EXPECT_FALSE(marca(103).startsWith(u'|'));
        const QList<respostas::ItemLevado> itens =
            respostas::julgadosDosTitulos(gCnnBanco, codigo, QList<qint64>{12345}).value(12345).itens;
        ASSERT_EQ(itens.size(), 3);
        for (const respostas::ItemLevado &i : itens)
            EXPECT_FALSE(i.respondido) << i.chave.codItem;
    }
}

// The mark and the answers kept are the apply's own: an apply that fails
// leaves no request marked and no answer kept.
TEST_F(RespostasRetorno, UmaApropriacaoQueFalhaNaoMarcaPedidoNemGuardaResposta)
{
    remessa(1, "11/03/2024", 1);
    levar(1, "B", 101, 12345);
    pedido(101, "00012345", "B");
    auto leitura = ler({{"0001234500", "10", "120324"}});
    fx::retorno::ItemRetorno ruim = leitura.itens.first();
    ruim.ocorrencia = QStringLiteral("1X");
    leitura.itens << ruim;
    const auto a = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_FALSE(a.apropriado);
    EXPECT_EQ(marca(101), QLatin1Char('|') + Antes);
    EXPECT_TRUE(respostasGuardadas().isEmpty());
}

} // namespace
} // namespace fx::teste::retorno400
