// The bank's answers the titles hold come over to the new database: each
// with the date the bank gave it where the old database kept one, undated
// (taking any later return, as before) from a database of a version that
// kept no date.

#include "tests/upgrade/atualizacao_apoio.h"

namespace {

using namespace atualizacaoapoio;

class AtualizacaoRespostas : public Teste {
protected:
    // Answers of the bank on three titles: two dated, one answered before
    // the dates were kept.
    static void responder()
    {
        fx::Conexao &c = fx::gCnnBanco;
        const QList<qint64> titulos = [&c] {
            QList<qint64> t;
            fx::Registros rs = c.consultar(QStringLiteral("SELECT Cod_Titulo FROM TBTITULO ORDER BY Cod_Titulo LIMIT 3"));
            for (; !rs.fim(); rs.proximo())
                t << rs.valor(0).toLongLong();
            return t;
        }();
        ASSERT_EQ(titulos.size(), 3);
        const struct {
            qint64 ocorrencia;
            const char *motivos;
            const char *data;
        } respostas[] = {{6, "0", "12/03/2024"}, {3, "0102      ", "11/03/2024"}, {9, "0", ""}};
        for (int i = 0; i < 3; ++i)
            c.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = ?, data_ocorrencia = ?"
                                      " WHERE Cod_Titulo = ?"),
                       {respostas[i].ocorrencia, QString::fromLatin1(respostas[i].motivos),
                        QString::fromLatin1(respostas[i].data), titulos[i]});
    }

    // Every title's code|occurrence|motives|date, in code order.
    static QStringList respostas(fx::Conexao &c, bool comData = true)
    {
        QStringList r;
        fx::Registros rs = c.consultar(
            QStringLiteral("SELECT Cod_Titulo || '|' || cod_ocorrencia || '|' || cod_ocorrencia_rejeitada%1"
                           " FROM TBTITULO ORDER BY Cod_Titulo")
                .arg(comData ? QStringLiteral(" || '|' || data_ocorrencia") : QString()));
        for (; !rs.fim(); rs.proximo())
            r << rs.valor(0).toString();
        return r;
    }

    // Upgrades the data folder; the titles' answers in the new database.
    QStringList atualizar()
    {
        colocarBancoNovo();
        EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
        EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();
        fx::Conexao n(QStringLiteral("novo"));
        n.abrir(banco());
        const QStringList r = respostas(n);
        n.fechar();
        return r;
    }
};

TEST_F(AtualizacaoRespostas, ADataDeCadaRespostaPassaAoBancoNovo)
{
    povoar();
    responder();
    const QStringList antes = respostas(fx::gCnnBanco);
    ASSERT_EQ(antes.filter(QStringLiteral("/03/2024")).size(), 2);
    fx::gCnnBanco.fechar();
    EXPECT_EQ(atualizar(), antes);
}

// A database of a version without the answers' dates: every title keeps
// its answer and motives, undated.
TEST_F(AtualizacaoRespostas, UmBancoSemAsDatasPassaComAsRespostasSemData)
{
    povoar();
    responder();
    const QStringList semData = respostas(fx::gCnnBanco, false);
    ASSERT_GE(semData.filter(QStringLiteral("|6|0")).size(), 1);
    fx::gCnnBanco.fechar();
    for (const char *tabela : {"TBTITULO", "TBTITULO_EXCLUIDO"})
        semColuna(banco(), QLatin1String(tabela), QStringLiteral("data_ocorrencia"));
    {
        fx::Conexao velho(QStringLiteral("velho"));
        velho.abrir(banco());
        EXPECT_EQ(velho
                      .valorUnico(QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('TBTITULO')"
                                                 " WHERE name = 'data_ocorrencia'"))
                      .toLongLong(),
                  0);
        EXPECT_EQ(respostas(velho, false), semData);
        velho.fechar();
    }

    QStringList esperadas;
    for (const QString &r : semData)
        esperadas << r + u'|';
    EXPECT_EQ(atualizar(), esperadas);
}

} // namespace
