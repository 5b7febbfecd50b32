// The test-data generator the list tests and the benchmarks fill their
// databases with: valid identifiers, rows that keep the database's rules,
// and the same rows for the same seed.

#include "core/dados/conexao.h"
#include "core/procedimentos/validacoes.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace fx::teste {
namespace {

// Every row of the tables the generator writes, as text, in key order.
QString retrato()
{
    QString r;
    for (const char *sql :
         {"SELECT * FROM TBAgencia ORDER BY Cod_Agencia", "SELECT * FROM TBCEDENTE ORDER BY Cod_cedente",
          "SELECT * FROM TBSACADO ORDER BY Cod_inscricao_sacado", "SELECT * FROM TBTITULO ORDER BY Cod_Titulo",
          "SELECT * FROM TBTITULO_INSTRUCAO ORDER BY 1, 2", "SELECT * FROM TBTITULO_MENSAGEM ORDER BY 1, 2",
          "SELECT * FROM TBLIMPEZA ORDER BY 1", "SELECT * FROM TBTITULO_EXCLUIDO ORDER BY Cod_Titulo",
          "SELECT * FROM TBTITULO_INSTRUCAO_EXCLUIDO ORDER BY 1, 2", "SELECT * FROM TBTITULO_MENSAGEM_EXCLUIDO ORDER BY 1, 2"}) {
        Registros rs = gCnnBanco.consultar(QString::fromLatin1(sql));
        for (; !rs.fim(); rs.proximo()) {
            for (int c = 0; c < rs.colunas(); ++c)
                r += rs.valor(c).toString() + u'|';
            r += u'\n';
        }
    }
    return r;
}

ParametrosGerador pequeno()
{
    ParametrosGerador p;
    p.cedentes = 3;
    p.sacados = 40;
    p.titulos = 120;
    p.limpezas = 4;
    p.titulosPorLimpeza = 5;
    p.diasEntreLimpezas = 10;
    return p;
}

qint64 contar(const char *sql) { return gCnnBanco.valorUnico(QString::fromLatin1(sql)).toLongLong(); }

TEST(Gerador, DigitosVerificadoresConhecidos)
{
    // Published sample numbers, and one beneficiary code worked by hand
    // (modulus 10 gives 5; modulus 11 leaves 1, so 5 becomes 6 and the second
    // digit is 8).
    EXPECT_EQ(cpfCompleto(QStringLiteral("111444777")), QStringLiteral("11144477735"));
    EXPECT_EQ(cpfCompleto(QStringLiteral("529982247")), QStringLiteral("52998224725"));
    EXPECT_EQ(cnpjCompleto(QStringLiteral("112223330001")), QStringLiteral("11222333000181"));
    EXPECT_EQ(cnpjCompleto(QStringLiteral("191311000010")), QStringLiteral("19131100001076")); // 70 % 11 = 4; 93 % 11 = 5
    EXPECT_EQ(codigoCedenteCompleto(QStringLiteral("1234"), QStringLiteral("5678901")), QStringLiteral("1234567890168"));
}

TEST(Gerador, MesmaSementeMesmasLinhas)
{
    QString primeiro;
    QString outraSemente;
    {
        Ambiente amb;
        Gerador(42).gerar(pequeno());
        primeiro = retrato();
    }
    {
        Ambiente amb;
        Gerador(42).gerar(pequeno());
        EXPECT_EQ(retrato(), primeiro);
    }
    {
        Ambiente amb;
        Gerador(43).gerar(pequeno());
        outraSemente = retrato();
    }
    EXPECT_NE(outraSemente, primeiro);
    EXPECT_GT(primeiro.size(), 10000);
}

TEST(Gerador, LinhasGuardamAsRegrasDoBanco)
{
    Ambiente amb;
    const ResumoGerado r = Gerador(5).gerar(pequeno());
    EXPECT_EQ(contar("SELECT count(*) FROM TBCEDENTE"), 3);
    EXPECT_EQ(contar("SELECT count(*) FROM TBSACADO"), 40);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO"), 120);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO_INSTRUCAO"), r.instrucoes);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO_MENSAGEM"), r.mensagens);
    EXPECT_GT(r.instrucoes, 0);
    EXPECT_GT(r.mensagens, 0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBLIMPEZA"), 4);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO_EXCLUIDO"), 20);

    // Each beneficiary's agency is the bank's; its code carries its digits.
    for (const CedenteGerado &c : r.cedentes) {
        EXPECT_TRUE(agenciaCedenteCadastrada(gCnnBanco, c.agencia)) << c.agencia.toStdString();
        EXPECT_EQ(c.codigo, codigoCedenteCompleto(c.codigo.left(4), c.codigo.mid(4, 7)));
    }
    for (const SacadoGerado &s : r.sacados) {
        ASSERT_EQ(s.inscricao.size(), s.tipo == u"F" ? 11 : 14);
        EXPECT_EQ(s.inscricao, s.tipo == u"F" ? cpfCompleto(s.inscricao.left(9)) : cnpjCompleto(s.inscricao.left(12)));
    }

    // The flags say what rows a title has.
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO t WHERE (Ind_Instrucao = 'S') <> "
                     "EXISTS (SELECT 1 FROM TBTITULO_INSTRUCAO i WHERE i.Cod_Titulo = t.Cod_Titulo)"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO t WHERE (Ind_Msg_frente = 'S') <> "
                     "EXISTS (SELECT 1 FROM TBTITULO_MENSAGEM m WHERE m.cod_titulo = t.Cod_Titulo AND m.Local_Impressao = 'F')"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO t WHERE (Ind_Msg_Cedente = 'S') <> "
                     "EXISTS (SELECT 1 FROM TBTITULO_MENSAGEM m WHERE m.cod_titulo = t.Cod_Titulo AND m.Local_Impressao = 'C')"),
              0);
    // Keys and nosso números never repeat, live or cleaned up; the last
    // number of each beneficiary is the greatest issued.
    EXPECT_EQ(contar("SELECT count(*) FROM (SELECT Cod_Titulo FROM (SELECT Cod_Titulo FROM TBTITULO UNION ALL "
                     "SELECT Cod_Titulo FROM TBTITULO_EXCLUIDO) GROUP BY Cod_Titulo HAVING count(*) > 1)"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM (SELECT Cod_cedente FROM (SELECT Cod_cedente, Nosso_Numero FROM TBTITULO UNION ALL "
                     "SELECT Cod_cedente, Nosso_Numero FROM TBTITULO_EXCLUIDO) GROUP BY Cod_cedente, Nosso_Numero "
                     "HAVING count(*) > 1)"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBCEDENTE c WHERE Guarda_ultimo_nosso_numero <> (SELECT max(Nosso_Numero) FROM "
                     "(SELECT Cod_cedente, Nosso_Numero FROM TBTITULO UNION ALL SELECT Cod_cedente, Nosso_Numero FROM "
                     "TBTITULO_EXCLUIDO) x "
                     "WHERE x.Cod_cedente = c.Cod_cedente)"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO WHERE NC_Nosso_Numero = '' OR length(Nosso_Numero) <> 8 OR COD_LIMPEZA <> 0"),
              0);
    EXPECT_EQ(contar("SELECT count(*) FROM TBTITULO WHERE (numero_registro > 0) <> (data_registro <> '')"), 0);

    // Batches: one a step of days apart, the last that many days ago; their
    // titles carry the batch number in every copy table.
    Registros lotes = gCnnBanco.consultar(QStringLiteral("SELECT COD_LIMPEZA, Data_hora_limpeza FROM TBLIMPEZA ORDER BY 1"));
    QStringList datas;
    for (; !lotes.fim(); lotes.proximo())
        datas << lotes.texto(QStringLiteral("Data_hora_limpeza"));
    // Today is 15/03/2024 on the test clock; 2024 has a 29 February.
    EXPECT_EQ(datas, (QStringList{QStringLiteral("04/02/2024 18:00:00"), QStringLiteral("14/02/2024 18:00:00"),
                                  QStringLiteral("24/02/2024 18:00:00"), QStringLiteral("05/03/2024 18:00:00")}));
    for (const char *tabela : {"TBTITULO_EXCLUIDO", "TBTITULO_INSTRUCAO_EXCLUIDO", "TBTITULO_MENSAGEM_EXCLUIDO"}) {
        SCOPED_TRACE(tabela);
        EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM %1 WHERE COD_LIMPEZA NOT IN (SELECT COD_LIMPEZA FROM TBLIMPEZA)")
                             .arg(QLatin1String(tabela))
                             .toLatin1()
                             .constData()),
                  0);
    }
    EXPECT_EQ(contar("SELECT count(DISTINCT COD_LIMPEZA) FROM TBTITULO_EXCLUIDO"), 4);
}

} // namespace
} // namespace fx::teste
