#pragma once

// What the tests of the title records and their save share: a beneficiary,
// a title filled as the entry screen fills it, and reading rows back.

#include "core/dados/conexao.h"
#include "tests/support/ambiente.h"
#include "titles/base/dadostitulo.h"

#include <QStringList>
#include <QVariantMap>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <ostream>

namespace fx::teste::titulos {

inline const QString Cedente = QStringLiteral("0001123456701");
inline const QString OutroCedente = QStringLiteral("0002765432109");

inline void inserirCedente(const QString &codigo, const QVariant &ultimoNossoNumero, Conexao &c = gCnnBanco)
{
    c.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, Guarda_ultimo_nosso_numero)"
                              " VALUES (?, ?, ?)"),
               {codigo, QStringLiteral("BENEFICIARIO ") + codigo.left(4), ultimoNossoNumero});
}

// TBCARTEIRA rebuilt with its rows but a Prazo_Registro that may be NULL,
// as a database whose code tables were edited outside the program holds it.
inline void carteirasComPrazoNulo(Conexao &c = gCnnBanco)
{
    c.executar(QStringLiteral("CREATE TABLE TBCARTEIRA_NOVA (cod_carteira INTEGER PRIMARY KEY,"
                              " cod_especie INTEGER NOT NULL, NC_especie INTEGER NOT NULL,"
                              " Descricao_especie TEXT NOT NULL, Prazo_Registro INTEGER,"
                              " cod_remessa TEXT NOT NULL COLLATE NOCASE, Tipo_cobranca TEXT NOT NULL COLLATE NOCASE)"));
    c.executar(QStringLiteral("INSERT INTO TBCARTEIRA_NOVA (cod_carteira, cod_especie, NC_especie, Descricao_especie,"
                              " Prazo_Registro, cod_remessa, Tipo_cobranca) SELECT cod_carteira, cod_especie,"
                              " NC_especie, Descricao_especie, Prazo_Registro, cod_remessa, Tipo_cobranca"
                              " FROM TBCARTEIRA"));
    c.executar(QStringLiteral("DROP TABLE TBCARTEIRA"));
    c.executar(QStringLiteral("ALTER TABLE TBCARTEIRA_NOVA RENAME TO TBCARTEIRA"));
}

inline QVariant ultimoNossoNumero(const QString &codigo = Cedente)
{
    return gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                {codigo});
}

inline qint64 contar(const QString &tabela)
{
    return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM %1").arg(tabela)).toLongLong();
}

// The first column of every row, as text.
inline QStringList coluna(const QString &sql, const QVariantList &valores = {})
{
    QStringList r;
    for (Registros rs = gCnnBanco.consultar(sql, valores); !rs.fim(); rs.proximo())
        r << rs.valor(0).toString();
    return r;
}

// Every column of the rows a query returns, by column name, values as the
// database holds them.
inline QList<QVariantMap> linhas(const QString &sql, const QVariantList &valores = {})
{
    QList<QVariantMap> r;
    for (Registros rs = gCnnBanco.consultar(sql, valores); !rs.fim(); rs.proximo()) {
        QVariantMap m;
        for (int i = 0; i < rs.colunas(); ++i)
            m.insert(rs.nomeColuna(i), rs.valor(i));
        r << m;
    }
    return r;
}

// Compares a row column by column: each expected value must be there with
// the same value and the same storage kind (text, whole number, real, NULL).
inline void conferirLinha(const QVariantMap &linha, const QVariantMap &esperado, const char *onde)
{
    for (auto it = esperado.cbegin(); it != esperado.cend(); ++it) {
        SCOPED_TRACE(std::string(onde) + "." + it.key().toStdString());
        ASSERT_TRUE(linha.contains(it.key())) << "coluna ausente";
        const QVariant &v = linha.value(it.key());
        const QVariant &e = it.value();
        EXPECT_EQ(v.isNull(), e.isNull()) << "lido " << ::testing::PrintToString(v);
        if (v.isNull() || e.isNull())
            continue;
        EXPECT_EQ(v.typeId(), e.typeId()) << "lido " << ::testing::PrintToString(v) << ", esperado "
                                          << ::testing::PrintToString(e);
        EXPECT_EQ(v, e) << "lido " << ::testing::PrintToString(v) << ", esperado " << ::testing::PrintToString(e);
    }
}

// A title as the entry screen hands it over when every kind of field is
// filled: automatic number, a payer, a drawer, several instructions and the
// three messages (the back one ticked but blank).
inline fx::titles::DadosTitulo tituloCompleto()
{
    using namespace fx::titles;
    DadosTitulo t;
    t.tipoCobranca = QStringLiteral("C");
    t.respImpressao = QStringLiteral("B");
    t.codCedente = Cedente;
    t.codBloqueto = 1;
    t.codCarteira = 1;
    t.numDocumento = 51;
    t.dataEmissao = QStringLiteral("15/03/2024");
    t.seuNumero = QStringLiteral("NF-123");
    t.valor = lerValor(u"1.234,56");
    t.tipoVencimento = QStringLiteral("D");
    t.dataVencimento = QStringLiteral("15/04/2024");
    t.aceite = QStringLiteral("S");
    t.identificacao = QStringLiteral("PEDIDO 77");

    t.sacado.tipo = QStringLiteral("J");
    t.sacado.inscricao = QStringLiteral("12345678000195");
    t.sacado.nome = QStringLiteral("D'Ávila Comércio ");
    t.sacado.endereco = QStringLiteral(" Rua das Flores, 10");
    t.sacado.cep = QStringLiteral("90010000");
    t.sacado.cidade = QStringLiteral("PORTO ALEGRE");
    t.sacado.uf = QStringLiteral("rs");

    t.comSacador = true;
    t.sacador.tipo = QStringLiteral("F");
    t.sacador.inscricao = QStringLiteral("52998224725");
    t.sacador.nome = QStringLiteral("  Maria Souza ");
    t.sacador.endereco = QStringLiteral("Av. Brasil, 200");
    t.sacador.cep = QStringLiteral("01310000");
    t.sacador.cidade = QStringLiteral("SAO PAULO");
    t.sacador.uf = QStringLiteral("SP");

    t.mensagens.frente = {true, QStringLiteral("Linha 1\r\nLinha 2 ")};
    t.mensagens.verso = {true, QStringLiteral("   ")};
    t.mensagens.cedente = {true, QStringLiteral("Não receber após o vencimento")};
    return t;
}

} // namespace fx::teste::titulos
