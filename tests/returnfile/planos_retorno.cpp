// What the reading and the apply of a return file run once per record finds
// its rows by an index, over an office with a history: the plans of those
// statements walk over no table that grows with it.

#include "tests/returnfile/retorno_apoio.h"

#include "remittance/remessa.h"
#include "tests/support/planos.h"

#include <QDir>

namespace fx::teste::retorno400 {
namespace {

using fx::retorno::apropriarArquivo;
using fx::retorno::FimLeitura;
using fx::retorno::lerArquivoRetorno;

constexpr int Itens = 20;

// The nosso número of the history's title `i` (tests/support/planos.h), and
// of its cleaned-up title `i`.
qint64 doHistorico(int i) { return 70000001 + i; }
qint64 limpoDoHistorico(int i) { return 70000001 + Historico{}.titulos + i; }
QString oito(qint64 n) { return QStringLiteral("%1").arg(n, 8, 10, QLatin1Char('0')); }

// Two beneficiaries with a history each; a remittance of the first's titles
// 1 to Itens, an alteration and a write-off of as many older titles (the
// alterations held as not sent since, their marks taken back as an undo
// leaves them: the bank's answer marks each one), and alterations of those
// titles typed since, not sent.
class PlanosDoRetorno : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
        codigo = comDigitos(Base);
        inserirCedente(codigo, QStringLiteral("EMPRESA MODELO"));
        inserirCedente(comDigitos(BaseOutro), QStringLiteral("OUTRA EMPRESA"));
        gerarHistorico({.cedente = codigo});
        gerarHistorico({.cedente = comDigitos(BaseOutro), .primeiroCodigo = 200001});
        remittance::OpcoesRemessa o;
        for (int i = 1; i <= Itens; ++i) {
            inserirTituloNaoEnviado(i, codigo, i);
            pedido(1000 + i, QStringLiteral("A"), doHistorico(i));
            pedido(2000 + i, QStringLiteral("B"), doHistorico(100 + i));
            o.itens << remittance::CandidatoRemessa{remittance::TipoCandidato::Titulo, i, oito(i) + QStringLiteral("-00")}
                    << remittance::CandidatoRemessa{remittance::TipoCandidato::Alteracao, 1000 + i,
                                                    oito(doHistorico(i)) + QStringLiteral("-00")}
                    << remittance::CandidatoRemessa{remittance::TipoCandidato::Baixa, 2000 + i,
                                                    oito(doHistorico(100 + i)) + QStringLiteral("-00")};
        }
        ASSERT_TRUE(QDir().mkpath(amb.raiz() + QStringLiteral("/remessas")));
        o.caminho = amb.raiz() + QStringLiteral("/remessas/r.txt");
        o.codCedente = codigo;
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET data_remessa = '', num_remessa = 0"
                                          " WHERE cod_alteracao BETWEEN 1001 AND ?"),
                           {1000 + Itens});
        for (int i = 1; i <= Itens; ++i)
            pedido(3000 + i, QStringLiteral("A"), doHistorico(i));
    }

    void pedido(qint64 cod, const QString &situacao, qint64 nosso)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                          " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao, data_remessa,"
                                          " num_remessa) VALUES (?, ?, ?, '00', ?, '14/03/2024', '14/03/2024 08:00:00', '', 0)"),
                           {cod, codigo, oito(nosso), situacao});
        if (situacao == QLatin1String("A"))
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                              " ult_atualizacao) VALUES (?, 6, '30/04/2024', '14/03/2024 08:00:00')"),
                               {cod});
    }

    Ambiente amb;
    QString codigo;
};

// A title's record of the bank's day, 15/03/2024 (or `data`), of the
// species `especie`, the next line of `linhas`.
QString registroDoDia(qint64 nosso, const char *ocorrencia, const QStringList &linhas, const char *especie = "000000",
                      const char *data = "150324")
{
    Detalhe d;
    d.nosso = oito(nosso) + QStringLiteral("00");
    d.ocorrencia = QLatin1String(ocorrencia);
    d.data = QLatin1String(data);
    d.especie = QLatin1String(especie);
    return detalhe(d, int(linhas.size()) + 1);
}

// A file of the bank's day: the entry of each title sent, the answer to
// each alteration and write-off sent, a payment of older titles collected
// without registration, the day before's payment of some of them after
// their answer of the day, an automatic write-off of cleaned-up ones
// collected without registration, and numbers the database does not hold;
// as many records of each as the items.
TEST_F(PlanosDoRetorno, OArquivoDoDiaLidoEApropriado)
{
    QStringList linhas{cabecalho(codigo)};
    const auto registro = [&linhas](qint64 nosso, const char *ocorrencia, const char *especie = "000000",
                                    const char *data = "150324") {
        linhas << registroDoDia(nosso, ocorrencia, linhas, especie, data);
    };
    for (int i = 1; i <= Itens; ++i) {
        registro(i, "02");
        registro(doHistorico(i), "14");
        registro(doHistorico(100 + i), "10");
        registro(doHistorico(200 + i), "06", "805900");
        registro(doHistorico(100 + i), "06", "805900", "140324");
        registro(limpoDoHistorico(i), "09", "805800");
        registro(60000000 + i, "02");
    }
    linhas << trailer(int(linhas.size()) + 1);
    const QString arquivo = gravarArquivo(amb, QStringLiteral("dia.ret"), linhas);

    GravadorDePlanos gravador;
    const fx::retorno::LeituraRetorno leitura = lerArquivoRetorno(gCnnBanco, arquivo);
    const fx::retorno::ApropriacaoRetorno a = apropriarArquivo(gCnnBanco, leitura);
    gravador.parar();
    ASSERT_EQ(leitura.fim, FimLeitura::Concluida) << textosDasCaixas(leitura.mensagens).join(u'\n').toStdString();
    ASSERT_EQ(leitura.itens.size(), 7 * Itens);
    EXPECT_TRUE(a.apropriado) << a.mensagem.texto.toStdString();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO WHERE Cod_Titulo <= ? AND cod_ocorrencia = 2"),
                                   {Itens}),
              QVariant(qint64(Itens)));
    EXPECT_EQ(a.resultado.pedidosNaoEnviados.size(), Itens);
    ASSERT_FALSE(gravador.porItem(Itens).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(Itens)) << gravador.relatorio(Itens).toStdString();
}

// A file of the day with several answers to each title: three to the
// alteration each of the history's titles had out (14, 12, 13) and the entry
// of each title sent (02). The apply keeps every record first and judges
// each title once, after all of its records: what a title's judgement reads
// (its items, its answers) runs once per title, not once per record.
TEST_F(PlanosDoRetorno, CadaTituloEJulgadoUmaVezDepoisDeTodosOsSeusRegistros)
{
    QStringList linhas{cabecalho(codigo)};
    const auto registro = [&linhas](qint64 nosso, const char *ocorrencia) { linhas << registroDoDia(nosso, ocorrencia, linhas); };
    for (const char *ocorrencia : {"14", "12", "13"})
        for (int i = 1; i <= Itens; ++i)
            registro(doHistorico(i), ocorrencia);
    for (int i = 1; i <= Itens; ++i)
        registro(i, "02");
    linhas << trailer(int(linhas.size()) + 1);
    const QString arquivo = gravarArquivo(amb, QStringLiteral("dia.ret"), linhas);

    const fx::retorno::LeituraRetorno leitura = lerArquivoRetorno(gCnnBanco, arquivo);
    ASSERT_EQ(leitura.itens.size(), 4 * Itens);
    GravadorDePlanos gravador;
    const fx::retorno::ApropriacaoRetorno a = apropriarArquivo(gCnnBanco, leitura);
    gravador.parar();
    EXPECT_TRUE(a.apropriado) << a.mensagem.texto.toStdString();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO_RESPOSTA WHERE Arquivo = ?"), {leitura.resumo})
                  .toLongLong(),
              4 * Itens);
    EXPECT_EQ(a.resultado.pedidosNaoEnviados.size(), Itens);
    const auto vezes = [&gravador](const QString &trecho) {
        qint64 n = 0;
        for (const ComandoGravado &c : gravador.comandos())
            if (c.sql.contains(trecho))
                n += c.vezes;
        return n;
    };
    EXPECT_EQ(vezes(QStringLiteral("FROM TBREMESSA_ITEM I WHERE I.Cod_cedente = ? AND I.Nosso_Numero = ?")), 2 * Itens);
    EXPECT_EQ(vezes(QStringLiteral("FROM TBTITULO_RESPOSTA WHERE Cod_cedente = ? AND Nosso_Numero = ? ORDER BY")), 2 * Itens);
    EXPECT_TRUE(gravador.semVarreduras(Itens)) << gravador.relatorio(Itens).toStdString();
}

} // namespace
} // namespace fx::teste::retorno400
