// The remittance list's "Atenção" as the requests' and titles' marks hold
// what the bank said, whatever the files and days it came in: the list, the
// run's question and "Banco já tem" tell the same; and a run sends a row the
// clerk agreed to only while its mark is still the one the list showed.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "remittance/frmremessa_rel.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>

#include <memory>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;

// Title 1, not sent; title 4, sent earlier, with an alteration request (5)
// and a write-off request (1), neither sent. A remittance carries what a
// case says, held as not sent (its remittance undone).
class MarcasDaLista : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirTitulo({.cod = 1, .nosso = QStringLiteral("00000010"), .vencimento = QStringLiteral("25/04/2024")});
        inserirTitulo(
            {.cod = 4, .nosso = QStringLiteral("00000040"), .vencimento = QStringLiteral("25/04/2024"), .numeroRegistro = 1});
        inserirAlteracao(3, QStringLiteral("G"), QStringLiteral("40"), 1);
        inserirAlteracao(1, QStringLiteral("B"), QStringLiteral("00000040"), 0);
        inserirAlteracao(5, QStringLiteral("A"), QStringLiteral("00000040"), 0);
        outra = std::make_unique<Conexao>(QStringLiteral("estacao2"));
        outra->abrir(amb.caminhoBanco());
    }
    void TearDown() override
    {
        outra->fechar();
        AmbienteRemessa::TearDown();
    }

    // A remittance of `data` carrying the items ('G', 'A' or 'B', key,
    // nosso número's value; `registros` records each), or one a restore
    // took back (`retomada`, its file "F1.txt").
    static void levar(const QString &data, const QList<std::tuple<QString, qint64, qint64>> &itens, bool retomada = false,
                      qint64 registros = 1)
    {
        const qint64 cod = gCnnBanco
                               .valorUnico(QStringLiteral("SELECT 1 + max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
                                                          " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))"))
                               .toLongLong();
        if (retomada)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa,"
                                              " num_remessa, Nome_arquivo, Momento_restore)"
                                              " VALUES (?, ?, ?, 1, 'F1.txt', '14/03/2024 18:00:00')"),
                               {cod, Cedente, data});
        else
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                              " VALUES (?, ?, ?, 1)"),
                               {cod, Cedente, data});
        for (const auto &[tipo, item, nosso] : itens)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                              " Nosso_Numero, data_remessa, num_remessa, Registros) VALUES (?, ?, ?, ?, ?, ?,"
                                              " 1, ?)"),
                               {cod, tipo, item, Cedente, nosso, data, tipo == QLatin1String("A") ? registros : 1});
    }

    FrmRemessa_REL *abrir()
    {
        auto *t = registro->obter<FrmRemessa_REL>(FrmRemessa_REL::Nome);
        EXPECT_TRUE(t);
        if (t)
            pesquisarTodos(*t);
        return t;
    }

    // The answers of one file applied on the other workstation.
    retorno::ResultadoApropriacao aplicarNaOutra(const QList<RespostaBanco> &respostas)
    {
        return aplicarRetornoEm(*outra, respostas);
    }

    static qint64 valor(const QString &sql) { return gCnnBanco.valorUnico(sql).toLongLong(); }

    std::unique_ptr<Conexao> outra;
};

// What the bank said of a row, in the files of a case, and how every
// sentence tells it.
struct CasoDeMarca {
    const char *nome;
    // What a remittance carried (of 15/03/2024, or of 14/03/2024 taken
    // back by a restore).
    QList<std::tuple<QString, qint64, qint64>> levados;
    bool retomada;
    // The files, each a list of answers, applied in this order and then in
    // the other (files, and the answers of a single file).
    QList<QList<RespostaBanco>> arquivos;
    // The rows, "00000040-37B", with their "Atenção" as the list shows them.
    QList<std::pair<QString, QString>> linhas;
    // The run's question names them refused ("Sim" preselected) or as rows
    // the bank may have ("Não" preselected).
    bool recusados;
    // What "Banco já tem" says the bank did not do of them; empty: it says
    // nothing refused.
    QString recusaNoBancoJaTem;
};

const QString Baixa = QStringLiteral("00000040-37B");
const QString Alteracao = QStringLiteral("00000040-37A");
const QString Titulo = QStringLiteral("00000010-37R");

const CasoDeMarca casosDeMarca[] = {
    {"alteração de dois campos feita em parte e recusada em parte num arquivo",
     {{"A", 5, 40}},
     false,
     {{{"00000040", 12, "15/03/2024"}, {"00000040", 18, "15/03/2024"}}},
     {{Alteracao, "O banco fez em parte e recusou em parte este pedido: ABATIMENTO CONCEDIDO em 15/03/2024 (feito);"
                  " ALTERAÇÃO REJEITADA em 15/03/2024 (recusado)"}},
     false,
     "parte da alteração não foi feita"},
    {"alteração de dois campos feita num dia e recusada no seguinte",
     {{"A", 5, 40}},
     false,
     {{{"00000040", 12, "15/03/2024"}}, {{"00000040", 18, "16/03/2024"}}},
     {{Alteracao, "O banco fez em parte e recusou em parte este pedido: ABATIMENTO CONCEDIDO em 15/03/2024 (feito);"
                  " ALTERAÇÃO REJEITADA em 16/03/2024 (recusado)"}},
     false,
     "parte da alteração não foi feita"},
    {"uma recusa 16 que pode ser da alteração ou da baixa",
     {{"A", 5, 40}, {"B", 1, 40}},
     false,
     {{{"00000040", 16, "15/03/2024"}}},
     {{Baixa, "O banco respondeu com INSTRUÇÃO REJEITADA em 15/03/2024, que pode ser a este pedido ou a outro do título"},
      {Alteracao, "O banco respondeu com INSTRUÇÃO REJEITADA em 15/03/2024, que pode ser a este pedido ou a outro do título"}},
     false,
     ""},
    {"alteração feita e uma recusa 16 que pode ser dela ou da baixa",
     {{"A", 5, 40}, {"B", 1, 40}},
     false,
     {{{"00000040", 12, "15/03/2024"}, {"00000040", 16, "15/03/2024"}}},
     {{Baixa, "O banco respondeu com INSTRUÇÃO REJEITADA em 15/03/2024, que pode ser a este pedido ou a outro do título"},
      {Alteracao, "O banco pode já ter este pedido: ABATIMENTO CONCEDIDO em 15/03/2024. O banco respondeu com INSTRUÇÃO"
                  " REJEITADA em 15/03/2024, que pode ser a este pedido ou a outro do título"}},
     false,
     ""},
    {"baixa recusada e feita num arquivo",
     {{"B", 1, 40}},
     false,
     {{{"00000040", 16, "15/03/2024"}, {"00000040", 10, "15/03/2024"}}},
     {{Baixa, "O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 15/03/2024"}},
     false,
     ""},
    {"baixa feita num dia e recusada no seguinte",
     {{"B", 1, 40}},
     false,
     {{{"00000040", 10, "15/03/2024"}}, {{"00000040", 16, "16/03/2024"}}},
     {{Baixa, "O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 15/03/2024"}},
     false,
     ""},
    {"baixa levada por uma remessa que um restore desfez, depois recusada",
     {{"B", 1, 40}},
     true,
     {{{"00000040", 16, "15/03/2024"}}},
     {{Baixa, "O banco recusou este pedido: INSTRUÇÃO REJEITADA em 15/03/2024; a baixa não foi feita. Levado na remessa 1 de"
              " 14/03/2024 (arquivo F1.txt), desfeita por um restore: o banco pode já tê-lo"}},
     true,
     "a baixa não foi feita"},
    {"entrada confirmada e depois recusada",
     {{"G", 1, 10}},
     false,
     {{{"00000010", 2, "15/03/2024"}}, {{"00000010", 3, "16/03/2024"}}},
     {{Titulo, "O banco já registrou este título: ENTRADA CONFIRMADA em 15/03/2024"}},
     false,
     ""},
};

class MarcaDoPedido : public MarcasDaLista, public ::testing::WithParamInterface<std::pair<CasoDeMarca, bool>> { };

// A request's mark keeps what the bank did, what it refused and what may be
// another request's answer, from all of its answers in either order of the
// files (and of the records of one file); an entry the bank confirmed stays
// confirmed after a later refusal. The list, the run's question and "Banco
// já tem" say it from the mark: an unsure answer is never a refusal, a
// write-off done stays done, an alteration done in part is named with both
// answers, and a refusal of what a restore took back is asked about as a
// refusal. Nothing marked goes without "Sim".
TEST_P(MarcaDoPedido, AListaAPerguntaEOBancoJaTemDizemOQueAMarcaGuarda)
{
    const auto &[caso, invertido] = GetParam();
    levar(caso.retomada ? QStringLiteral("14/03/2024") : QStringLiteral("15/03/2024"), caso.levados, caso.retomada, 2);
    QList<QList<RespostaBanco>> arquivos = caso.arquivos;
    if (invertido) {
        std::reverse(arquivos.begin(), arquivos.end());
        for (QList<RespostaBanco> &a : arquivos)
            std::reverse(a.begin(), a.end());
    }
    retorno::ResultadoApropriacao ultimo;
    for (const QList<RespostaBanco> &a : std::as_const(arquivos))
        ultimo = aplicarNaOutra(a);
    // The last file's box says what the mark holds: "em parte" only of an
    // alteration the bank did in part and refused in part for certain; a
    // write-off done never told not done.
    const QString caixa = retorno::caixaApropriacao(ultimo).texto;
    EXPECT_EQ(caixa.contains(QStringLiteral("em parte")),
              caso.recusaNoBancoJaTem == QStringLiteral("parte da alteração não foi feita"))
        << caixa.toStdString();
    for (const auto &p : ultimo.pedidosNaoEnviados) {
        if (p.situacao != QLatin1String("B"))
            continue;
        EXPECT_EQ(caixa.contains(QStringLiteral("a baixa não foi feita")), !caso.recusaNoBancoJaTem.isEmpty())
            << caixa.toStdString();
    }
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    QStringList marcados;
    const QStringList lista = atencoesDaLista(*t);
    for (const auto &[linha, atencao] : caso.linhas) {
        marcados << linha;
        EXPECT_TRUE(lista.contains(linha.left(11) + u'|' + atencao)) << lista.join(u'\n').toStdString();
    }

    // The run's question: "Não" leaves them out, and nothing is sent.
    amb.roteiro().limpar();
    marcarLinhas(*t, marcados);
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("r.txt"));
    amb.roteiro().responder(Resposta::Nao).arquivo(caminho).responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_FALSE(textos().isEmpty());
    const QString pergunta = textos().first();
    EXPECT_EQ(pergunta.contains(QStringLiteral("recusado pelo banco")), caso.recusados) << pergunta.toStdString();
    EXPECT_EQ(pergunta.contains(QStringLiteral("duas vezes")), !caso.recusados) << pergunta.toStdString();
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, std::optional(caso.recusados ? Resposta::Sim : Resposta::Nao));
    for (const auto &[linha, atencao] : caso.linhas)
        EXPECT_TRUE(pergunta.contains(atencao)) << pergunta.toStdString();
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(valor(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO WHERE num_remessa > 0 AND cod_alteracao IN (1, 5)")),
              0);
    EXPECT_EQ(valor(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = 1")), 0);

    // "Banco já tem" names the same, and what the bank did not do.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 1);
    const QString bancoTem = textos().first();
    for (const auto &[linha, atencao] : caso.linhas)
        EXPECT_TRUE(bancoTem.contains(atencao)) << bancoTem.toStdString();
    if (caso.recusaNoBancoJaTem.isEmpty())
        EXPECT_FALSE(bancoTem.contains(QStringLiteral("recusou"))) << bancoTem.toStdString();
    else
        EXPECT_TRUE(bancoTem.contains(QStringLiteral("mas o banco o recusou: %1.").arg(caso.recusaNoBancoJaTem)))
            << bancoTem.toStdString();
}

std::vector<std::pair<CasoDeMarca, bool>> casosEmCadaOrdem()
{
    std::vector<std::pair<CasoDeMarca, bool>> r;
    for (const CasoDeMarca &c : casosDeMarca)
        for (const bool invertido : {false, true})
            r.emplace_back(c, invertido);
    return r;
}

INSTANTIATE_TEST_SUITE_P(Respostas, MarcaDoPedido, ::testing::ValuesIn(casosEmCadaOrdem()),
                         [](const ::testing::TestParamInfo<std::pair<CasoDeMarca, bool>> &i) {
                             std::string nome;
                             for (const char c : std::string(i.param.first.nome))
                                 if (std::isalnum(static_cast<unsigned char>(c)))
                                     nome += c;
                             return std::to_string(i.index) + "_" + nome.substr(0, 40) + (i.param.second ? "_invertido" : "");
                         });

// A row the clerk agreed to send goes only while its mark is still the one
// the list showed: the bank's doing applied meanwhile on the other
// workstation (a refused write-off then done, a refused alteration then
// granted, a title marked by a tariff then paid without registration)
// refuses the run, naming the row, with no file and nothing marked; without
// it, the row goes.
TEST_F(MarcasDaLista, ARemessaEnviaOQueOClienteAceitouSoComoElePodeVer)
{
    const struct {
        const char *nome;
        QList<std::tuple<QString, qint64, qint64>> levados;
        RespostaBanco antes;
        std::optional<RespostaBanco> depois;
        QString linha;
        QString nome_;
    } casos[] = {
        {"baixa recusada, depois feita",
         {{"B", 1, 40}},
         {"00000040", 16, "15/03/2024"},
         RespostaBanco{"00000040", 10, "16/03/2024"},
         Baixa,
         "00000040-37 (baixa)"},
        {"alteração recusada, depois o abatimento concedido",
         {{"A", 5, 40}},
         {"00000040", 18, "15/03/2024"},
         RespostaBanco{"00000040", 12, "16/03/2024"},
         Alteracao,
         "00000040-37 (alteração)"},
        {"título marcado por uma tarifa, depois pago sem registro",
         {{"G", 1, 10}},
         {"00000010", 28, "15/03/2024"},
         RespostaBanco{"00000010", 6, "16/03/2024", QStringLiteral("805807")},
         Titulo,
         "00000010-37 (título)"},
        {"baixa recusada, nada depois", {{"B", 1, 40}}, {"00000040", 16, "15/03/2024"}, std::nullopt, Baixa, ""},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        for (const char *tabela : {"TBTITULO_RESPOSTA", "TBREMESSA", "TBREMESSA_ITEM"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = '', num_remessa = 0,"
                                          " data_remessa = '' WHERE cod_alteracao IN (1, 5)"));
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 0, data_ocorrencia = '', Cod_Carteira = 1,"
                                          " numero_registro = 0, data_registro = '' WHERE Cod_Titulo = 1"));
        levar(QStringLiteral("15/03/2024"), caso.levados);
        aplicarNaOutra({caso.antes});
        FrmRemessa_REL *t = abrir();
        ASSERT_TRUE(t);
        marcarLinhas(*t, {caso.linha});
        ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 1);
        if (caso.depois)
            aplicarNaOutra({*caso.depois});
        amb.roteiro().limpar();
        const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("r.txt"));
        QFile::remove(caminho);
        amb.roteiro().responder(Resposta::Sim).arquivo(caminho).responder(Resposta::Ok);
        t->CmdImp->click();
        ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
        const qint64 enviados =
            valor(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO WHERE num_remessa > 0 AND cod_alteracao IN (1, 5)"))
            + valor(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Cod_Titulo = 1 AND numero_registro > 0"));
        if (!caso.depois) {
            EXPECT_TRUE(textos().last().contains(QStringLiteral("gerado com sucesso"))) << textos().last().toStdString();
            EXPECT_TRUE(QFileInfo::exists(caminho));
            EXPECT_EQ(enviados, 1);
            continue;
        }
        EXPECT_TRUE(textos().last().startsWith(QStringLiteral("O banco respondeu, depois que a lista foi pesquisada, por um item"
                                                              " marcado que o sistema tem como não enviado: %1. A remessa"
                                                              " não foi gerada.")
                                                   .arg(caso.nome_)))
            << textos().last().toStdString();
        EXPECT_FALSE(QFileInfo::exists(caminho));
        EXPECT_EQ(enviados, 0);
    }
}

} // namespace
} // namespace fx::teste::remessa
