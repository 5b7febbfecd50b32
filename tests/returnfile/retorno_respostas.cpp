// What the apply keeps of the bank's answers to instructions: every one a
// title of the beneficiary receives, from its first apply, with the last
// remittance made before it; and the requests the database holds as not
// sent that the bank can have answered, named in the box and marked.

#include "tests/returnfile/retorno_apoio.h"

#include <QMap>

#include <optional>

namespace fx::teste::retorno400 {
namespace {

using fx::plataforma::Icone;
using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

class RespostasRetorno : public RetornoBase {
protected:
    fx::retorno::LeituraRetorno ler(const QList<Reg> &registros)
    {
        QStringList linhas{cabecalho(codigo)};
        for (const Reg &r : registros) {
            Detalhe d;
            d.nosso = QString::fromLatin1(r.nosso);
            d.ocorrencia = QString::fromLatin1(r.ocorrencia);
            d.data = QString::fromLatin1(r.data);
            linhas << detalhe(d, int(linhas.size()) + 1);
        }
        linhas << trailer(int(linhas.size()) + 1);
        auto leitura = lerArquivoRetorno(gCnnBanco, gravarArquivo(amb, QStringLiteral("respostas.ret"), linhas));
        EXPECT_EQ(leitura.fim, FimLeitura::Concluida);
        return leitura;
    }

    // Every row of TBTITULO_RESPOSTA as "cedente|nosso|código|data|última remessa|incerta".
    static QStringList respostasGuardadas()
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(
                 QStringLiteral("SELECT Cod_cedente || '|' || Nosso_Numero || '|' || cod_ocorrencia || '|' || data_ocorrencia"
                                " || '|' || Ultima_remessa || '|' || Incerta FROM TBTITULO_RESPOSTA ORDER BY 1"));
             !rs.fim(); rs.proximo())
            r << rs.valor(0).toString();
        return r;
    }

    static void inserirRemessa(qint64 cod)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                          " Resumo_arquivo) VALUES (?, '', '14/03/2024', ?, '')"),
                           {cod, cod});
    }
};

// Instruction answers (10, 14) of a live title, of a cleaned-up one and of a
// title that keeps a later answer (the record left) are kept; those of a
// number that is no title of the beneficiary (unknown, or another
// beneficiary's) and answers that are no instruction's (06) are not. A file
// applied again keeps the first apply's last remittance; a new answer takes
// the remittances made since.
TEST_F(RespostasRetorno, AsRespostasAInstrucoesSaoGuardadasDesdeAPrimeiraApropriacao)
{
    inserirRemessa(1);
    inserirRemessa(2);
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 6, data_ocorrencia = '14/03/2024' WHERE Cod_Titulo = 2"));
    const QList<Reg> arquivo{
        {"0001234500", "14", "120324"}, // live
        {"0001234904", "10", "120324"}, // cleaned up
        {"0009999900", "14", "120324"}, // no title of that number
        {"0001234702", "14", "120324"}, // another beneficiary's number
        {"0001234601", "14", "120324"}, // left: the title keeps its 06 of 14/03
        {"0001234803", "06", "120324"}, // a payment answers no instruction
    };
    const auto primeira = apropriarArquivo(gCnnBanco, ler(arquivo));
    EXPECT_TRUE(primeira.apropriado);
    ASSERT_EQ(primeira.resultado.deixados.size(), 1);
    EXPECT_EQ(primeira.resultado.deixados[0].nossoNumero, QStringLiteral("00012346-01"));
    const QStringList esperadas{codigo + QStringLiteral("|12345|14|12/03/2024|2|0"),
                                codigo + QStringLiteral("|12346|14|12/03/2024|2|0"),
                                codigo + QStringLiteral("|12349|10|12/03/2024|2|0")};
    EXPECT_EQ(respostasGuardadas(), esperadas);

    // Another remittance made; the same file again, and a new answer.
    inserirRemessa(3);
    apropriarArquivo(gCnnBanco, ler(arquivo));
    apropriarArquivo(gCnnBanco, ler({{"0001234500", "10", "130324"}}));
    QStringList depois = QStringList(esperadas) << codigo + QStringLiteral("|12345|10|13/03/2024|3|0");
    depois.sort();
    EXPECT_EQ(respostasGuardadas(), depois);
}

// A request (A alteration, B write-off) held as not sent whose title takes
// an answer to an instruction not dated before the request, that no request
// of the title held as sent (by a remittance dated no later than the
// answer, and not answered already by another answer kept) explains: named
// in the box with its kind, never with a bare success, and marked with the
// first such answer, restamped.
TEST_F(RespostasRetorno, PedidosTidosComoNaoEnviadosQueOBancoRespondeuSaoNomeadosEMarcados)
{
    struct Pedido {
        qint64 cod;
        const char *nosso;
        const char *situacao;
        const char *data; // the request's
        qint64 numRemessa = 0;
        const char *dataRemessa = "";
        bool doOutroCedente = false;
    };
    const struct {
        const char *nome;
        QList<Pedido> pedidos;
        QList<Reg> registros;
        QStringList nomeados;         // "nosso: kind"
        QMap<qint64, QString> marcas; // the requests marked, by code
        const char *tituloAntes = ""; // title 1's answer before the file, "cc|dd/mm/yyyy"
        // A file applied before (its answers kept), and then the record of
        // the remittance of the requests sent, when `remessaDepois`.
        QList<Reg> respostasAntes = {};
        bool remessaDepois = false;
    } casos[] = {
        {"baixa desfeita e respondida",
         {{101, "00012345", "B", "11/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}}},
        {"alteração desfeita e respondida",
         {{101, "00012345", "A", "11/03/2024"}},
         {{"0001234500", "14", "120324"}},
         {QStringLiteral("00012345-00: alteração")},
         {{101, QStringLiteral("14 12/03/2024")}}},
        {"pedido do mesmo dia da resposta",
         {{101, "00012345", "A", "12/03/2024"}},
         {{"0001234500", "14", "120324"}},
         {QStringLiteral("00012345-00: alteração")},
         {{101, QStringLiteral("14 12/03/2024")}}},
        {"pedido feito depois da resposta", {{101, "00012345", "B", "13/03/2024"}}, {{"0001234500", "10", "120324"}}, {}, {}},
        {"resposta que não é a uma instrução", {{101, "00012345", "B", "11/03/2024"}}, {{"0001234500", "06", "120324"}}, {}, {}},
        {"explicada por um pedido enviado antes dela",
         {{101, "00012345", "A", "12/03/2024"}, {102, "00012345", "B", "10/03/2024", 1, "11/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {},
         {}},
        {"explicada por um pedido enviado no mesmo dia",
         {{101, "00012345", "A", "12/03/2024"}, {102, "00012345", "A", "12/03/2024", 2, "12/03/2024"}},
         {{"0001234500", "14", "120324"}},
         {},
         {}},
        {"um pedido enviado depois da resposta não a explica",
         {{101, "00012345", "B", "11/03/2024"}, {102, "00012345", "A", "13/03/2024", 1, "13/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}}},
        {"o registro deixado como mais antigo também",
         {{101, "00012345", "B", "11/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}},
         "6|14/03/2024"},
        {"dois pedidos do título, duas respostas: cada um nomeado uma vez, com a primeira",
         {{101, "00012345", "A", "11/03/2024"}, {102, "12345", "B", "11/03/2024"}},
         {{"0001234500", "14", "120324"}, {"0001234500", "10", "130324"}},
         {QStringLiteral("00012345-00: alteração"), QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("14 12/03/2024")}, {102, QStringLiteral("14 12/03/2024")}}},
        {"um pedido enviado antes que o banco já respondeu não a explica",
         {{101, "00012345", "B", "11/03/2024"}, {102, "00012345", "A", "04/03/2024", 1, "04/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {QStringLiteral("00012345-00: baixa")},
         {{101, QStringLiteral("10 12/03/2024")}},
         "",
         {{"0001234500", "14", "050324"}}},
        {"a resposta de antes do dia do pedido enviado não é dele",
         {{101, "00012345", "B", "11/03/2024"}, {102, "00012345", "A", "04/03/2024", 1, "04/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {},
         {},
         "",
         {{"0001234500", "14", "030324"}}},
        {"nem a apropriada antes de a remessa do pedido enviado ser feita",
         {{101, "00012345", "B", "11/03/2024"}, {102, "00012345", "A", "04/03/2024", 1, "04/03/2024"}},
         {{"0001234500", "10", "120324"}},
         {},
         {},
         "",
         {{"0001234500", "14", "040324"}},
         true},
        {"pedido de outro título", {{101, "00012346", "B", "11/03/2024"}}, {{"0001234500", "10", "120324"}}, {}, {}},
        {"pedido de outro cedente", {{101, "00012345", "B", "11/03/2024", 0, "", true}}, {{"0001234500", "10", "120324"}}, {}, {}},
        {"número que não é de um título", {{101, "00099999", "B", "11/03/2024"}}, {{"0009999900", "10", "120324"}}, {}, {}},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela : {"TBALTERACAO_TITULO", "TBTITULO_RESPOSTA", "TBREMESSA"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const QStringList antes = QString::fromLatin1(caso.tituloAntes).split(u'|');
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, data_ocorrencia = ?"),
                           {antes.value(0).toInt(), antes.value(1)});
        for (const Pedido &p : caso.pedidos)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                              " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                              " num_remessa) VALUES (?, ?, ?, '00', ?, ?, '01/03/2024 09:00:00', ?, ?)"),
                               {p.cod, p.doOutroCedente ? outro : codigo, QString::fromLatin1(p.nosso),
                                QString::fromLatin1(p.situacao), QString::fromLatin1(p.data), QString::fromLatin1(p.dataRemessa),
                                p.numRemessa});
        if (!caso.respostasAntes.isEmpty())
            EXPECT_TRUE(apropriarArquivo(gCnnBanco, ler(caso.respostasAntes)).resultado.pedidosNaoEnviados.isEmpty());
        if (caso.remessaDepois)
            for (const Pedido &p : caso.pedidos)
                if (p.numRemessa > 0)
                    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_cedente, data_remessa, num_remessa)"
                                                      " VALUES ('', ?, ?)"),
                                       {QString::fromLatin1(p.dataRemessa), p.numRemessa});
        const auto a = apropriarArquivo(gCnnBanco, ler(caso.registros));
        EXPECT_FALSE(gCnnBanco.transacaoAberta());

        QStringList nomeados;
        for (const auto &p : a.resultado.pedidosNaoEnviados)
            nomeados << p.nossoNumero
                            + (p.situacao == QLatin1String("B") ? QStringLiteral(": baixa") : QStringLiteral(": alteração"));
        EXPECT_EQ(nomeados, caso.nomeados);
        for (const Pedido &p : caso.pedidos) {
            SCOPED_TRACE(p.cod);
            Registros rs = gCnnBanco.consultar(
                QStringLiteral("SELECT Resposta_sem_envio, ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                {p.cod});
            const QString marca = caso.marcas.value(p.cod);
            EXPECT_EQ(rs.texto(QStringLiteral("Resposta_sem_envio")), marca);
            EXPECT_EQ(rs.texto(QStringLiteral("ult_atualizacao")),
                      marca.isEmpty() ? QStringLiteral("01/03/2024 09:00:00") : QStringLiteral("15/03/2024 10:00:00"));
        }
        if (caso.nomeados.isEmpty()) {
            EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("pedido(s)"))) << a.mensagem.texto.toStdString();
            continue;
        }
        EXPECT_EQ(a.mensagem.icone, Icone::Exclamacao);
        EXPECT_FALSE(a.mensagem.texto.contains(QStringLiteral("sucesso"))) << a.mensagem.texto.toStdString();
        EXPECT_TRUE(a.mensagem.texto.contains(
            QStringLiteral("Atenção: o banco respondeu neste arquivo a instruções de %1 pedido(s) que o sistema tem como não"
                           " enviados (a remessa que os levou foi desfeita, ou não consta deste banco de dados): o banco pode"
                           " já tê-los recebido. Não os envie de novo em uma nova remessa, pois o banco os receberia duas"
                           " vezes. Confira com o banco a situação de cada um:\n")
                .arg(caso.nomeados.size())))
            << a.mensagem.texto.toStdString();
        for (const auto &p : a.resultado.pedidosNaoEnviados)
            EXPECT_TRUE(a.mensagem.texto.contains(
                QStringLiteral("%1: %2 (ocorrência %3 de %4)")
                    .arg(p.nossoNumero, p.situacao == QLatin1String("B") ? QStringLiteral("baixa") : QStringLiteral("alteração"),
                         p.ocorrencia, p.dataOcorrencia)))
                << a.mensagem.texto.toStdString();
    }
}

// The mark is the apply's own: an apply that fails leaves no request marked.
TEST_F(RespostasRetorno, UmaApropriacaoQueFalhaNaoMarcaPedido)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, nc_nosso_numero,"
                                      " situacao_titulo, data_situacao, ult_atualizacao, data_remessa, num_remessa)"
                                      " VALUES (101, ?, '00012345', '00', 'B', '11/03/2024', '01/03/2024 09:00:00', '', 0)"),
                       {codigo});
    auto leitura = ler({{"0001234500", "10", "120324"}});
    fx::retorno::ItemRetorno ruim = leitura.itens.first();
    ruim.ocorrencia = QStringLiteral("1X");
    leitura.itens << ruim;
    const auto a = apropriarArquivo(gCnnBanco, leitura);
    EXPECT_FALSE(a.apropriado);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Resposta_sem_envio || '|' || ult_atualizacao FROM TBALTERACAO_TITULO"))
                  .toString(),
              QStringLiteral("|01/03/2024 09:00:00"));
    EXPECT_TRUE(respostasGuardadas().isEmpty());
}

} // namespace
} // namespace fx::teste::retorno400
