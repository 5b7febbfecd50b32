/*
 * Shared helpers for the request tests write rows straight into TBCEDENTE, TBALTERACAO_TITULO,
 * TBCAMPOS_ALTERADOS and TBTITULO through the global connection gCnnBanco, with no checks or
 * numbering of their own. Other helpers read back a request's changed fields or count a table's
 * rows. AmbienteAlteracao is the fixture these tests derive from. Each test gets a fresh Ambiente,
 * and SetUp installs the date library and sets the global user name. The helpers use gCnnBanco, so
 * they belong inside a test, after SetUp has run.
 */
#pragma once

// What the request tests share: a world with the real date library and
// rows put straight into the tables.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/qtgtest.h"
#include "titles/alteration/pedidos.h"

#include <QStringList>
#include <gtest/gtest.h>

namespace fx::teste::alteracao {

// Beneficiary code that inserirPedido and inserirTitulo use by default; OutroCedente gives the
// listing tests a second beneficiary to filter out.
inline const QString Cedente = QStringLiteral("0001123456701");
inline const QString OutroCedente = QStringLiteral("0002765432109");

inline void inserirCedente(const QString &codigo, const QString &nome)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"), {codigo, nome});
}

// A request row as another writer (or the remittance) leaves it.
inline void inserirPedido(qint64 cod, const QString &situacao, const QString &nosso, const QString &cedente = Cedente,
                          qint64 numRemessa = 0, const QString &ua = QStringLiteral("01/03/2024 09:00:00"))
{
    // The check digits are always '05', and data_situacao is the first 10 characters of the stamp
    // ("01/03/2024" by default). data_remessa is left out of the columns, so it stays at whatever
    // the schema gives it.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                      " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                                      " num_remessa) VALUES (?, ?, ?, '05', ?, ?, ?, ?)"),
                       {cod, cedente, nosso, situacao, ua.left(10), ua, numRemessa});
}

// Its changed fields, put in the same way.
inline void inserirCampos(qint64 cod, const QList<titles::alteracao::CampoAlterado> &campos)
{
    // One INSERT per field, in the order given; an empty list writes nothing.
    for (const titles::alteracao::CampoAlterado &c : campos)
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo)"
                                          " VALUES (?, ?, ?)"),
                           {cod, c.codigo, c.conteudo});
}

inline void inserirTitulo(qint64 cod, const QString &nosso, const QString &cedente = Cedente,
                          const QString &seu = QStringLiteral("NF-1"), double valor = 1234.5)
{
    // Every column but the key, beneficiary, nosso número, seu número and value is fixed. The
    // listing tests read back due date '20/04/2024' and payer 'PAGADOR UM'.
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Nome_Sacado, Ult_atualizacao, numero_registro)"
                       " VALUES (?, 'D', 'C', 'B', ?, ?, '37', 1, 1, 1, '01/03/2024', ?, ?, '20/04/2024',"
                       " 'PAGADOR UM', '01/03/2024 09:00:00', 1)"),
        {cod, cedente, nosso, seu, valor});
}

// The changed fields of a request as "code=content", by code.
inline QStringList camposGravados(qint64 cod)
{
    QStringList r;
    // Sorted by cod_campo, so the result does not depend on insert order; a key with no fields, or
    // no request, gives an empty list.
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT cod_campo, conteudo_campo FROM TBCAMPOS_ALTERADOS"
                                                           " WHERE cod_Alteracao = ? ORDER BY cod_campo"),
                                            {cod});
         !rs.fim(); rs.proximo())
        r << rs.texto(QStringLiteral("cod_campo")) + u'=' + rs.texto(QStringLiteral("conteudo_campo"));
    return r;
}

inline qint64 contar(const QString &tabela)
{
    // A table name cannot be bound as a parameter, so it is appended to the SQL text.
    return gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM ") + tabela).toLongLong();
}

class AmbienteAlteracao : public ::testing::Test {
protected:
    void SetUp() override
    {
        // A fatal failure here ends SetUp early, and gtest then skips the test body.
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        gsUsuario = QStringLiteral("TESTE");
    }
    // Built before SetUp; tests use it for the database path, a scratch directory and the clock.
    Ambiente amb;
};

} // namespace fx::teste::alteracao
