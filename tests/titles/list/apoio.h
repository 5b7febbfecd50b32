#pragma once

// What the tests of the title list and the clean-up share: a test world with
// the real date library, the screens registered, titles put straight into
// the tables (with instructions and messages), every row of the title tables
// read back in a form that tells storage kinds apart, and a way to make one
// statement fail on purpose.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/bancosubstituto.h"
#include "titles/entry/telas.h"
#include "titles/list/telas.h"

#include <QMap>
#include <QStringList>
#include <QTest>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <memory>
#include <ostream>

namespace fx::teste::lista {

inline const QString Cedente = QStringLiteral("0001123456701");
inline const QString OutroCedente = QStringLiteral("0002765432109");

inline void inserirCedente(const QString &codigo, const QString &nome)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"), {codigo, nome});
}

struct TituloTeste {
    qint64 cod = 0;
    QString nosso;          // 8 digits
    QString vencimento;     // dd/mm/yyyy
    QVariant valor = 100.0; // REAL or NULL
    QString cedente = Cedente;
    QString tipoVencimento = QStringLiteral("D");
    QString seu = QStringLiteral("NF-1");
    QString sacado = QStringLiteral("PAGADOR UM");
    QString ua = QStringLiteral("01/03/2024 09:00:00");
    qint64 numeroRegistro = 0;
    bool instrucoes = true; // two instruction rows and two messages
};

inline void inserirTitulo(const TituloTeste &t)
{
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, tipo_vencimento, Tipo_cobranca, resp_impressao, Cod_cedente,"
                       " Nosso_Numero, NC_Nosso_Numero, Cod_Bloqueto, Cod_Carteira, Num_Documento, Data_Emissao,"
                       " Seu_Numero, Valor_Titulo, Data_Vencimento, Ind_Aceite, Chave_Cliente, Forma_Cobranca,"
                       " Tipo_Sacado, Cod_Sacado, Nome_Sacado, Endereco_Sacado, cep_sacado, Cidade_Sacado, UF_Sacado,"
                       " Tipo_Sacador, Cod_Sacador, Nome_Sacador, Ind_Msg_frente, Ind_Instrucao, Ult_atualizacao,"
                       " numero_registro, data_registro)"
                       " VALUES (?, ?, 'C', 'B', ?, ?, '37', 1, 1, 1, '01/03/2024', ?, ?, ?, 'N', 'PED 9', 'U',"
                       " 'F', '52998224725', ?, 'RUA A, 10', '01310100', 'SAO PAULO', 'SP', 'J', '11222333000181',"
                       " 'SACADOR LTDA', 'S', ?, ?, ?, ?)"),
        {t.cod, t.tipoVencimento, t.cedente, t.nosso, t.seu, t.valor, t.vencimento, t.sacado,
         t.instrucoes ? QStringLiteral("S") : QStringLiteral("N"), t.ua, t.numeroRegistro,
         t.numeroRegistro ? QStringLiteral("02/03/2024") : QString()});
    if (!t.instrucoes)
        return;
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (?, 1, '0', 5, NULL, 2.5), (?, 9, '20/04/2024', NULL,"
                                      " 1.25, NULL)"),
                       {t.cod, t.cod});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem,"
                                      " ult_atualizacao) VALUES (?, 'F', ?, ?), (?, 'C', 'Não receber', '')"),
                       {t.cod, QStringLiteral("Linha 1\r\nLinha 2 "), t.ua, t.cod});
}

// Every row of a table, each column as SQLite quotes it (kind and value: 1
// and '1' and 1.0 differ), ordered by the whole row.
inline QStringList despejo(const QString &tabela)
{
    QStringList colunas;
    for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
         !rs.fim(); rs.proximo())
        colunas << QStringLiteral("quote(%1)").arg(rs.texto(QStringLiteral("name")));
    QStringList r;
    for (Registros rs =
             gCnnBanco.consultar(QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral("||'|'||")), tabela));
         !rs.fim(); rs.proximo())
        r << rs.valor(0).toString();
    r.sort();
    return r;
}

inline QStringList tabelasDoTitulo()
{
    return {QStringLiteral("TBTITULO"),
            QStringLiteral("TBTITULO_INSTRUCAO"),
            QStringLiteral("TBTITULO_MENSAGEM"),
            QStringLiteral("TBTITULO_EXCLUIDO"),
            QStringLiteral("TBTITULO_INSTRUCAO_EXCLUIDO"),
            QStringLiteral("TBTITULO_MENSAGEM_EXCLUIDO"),
            QStringLiteral("TBLIMPEZA"),
            QStringLiteral("TBALTERACAO_TITULO"),
            QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO")};
}

// Every title table and its copy, for before/after comparisons.
inline QMap<QString, QStringList> retrato()
{
    QMap<QString, QStringList> r;
    for (const QString &t : tabelasDoTitulo())
        r.insert(t, despejo(t));
    return r;
}

inline qint64 contar(const QString &tabela, const QString &onde = QString(), const QVariantList &valores = {})
{
    return gCnnBanco
        .valorUnico(
            QStringLiteral("SELECT count(*) FROM %1%2").arg(tabela, onde.isEmpty() ? QString() : QStringLiteral(" WHERE ") + onde),
            valores)
        .toLongLong();
}

// A statement that fails on purpose: inserting into the table a row of that
// title aborts with the text.
inline void falharAoInserir(const QString &tabela, qint64 codTitulo)
{
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_%1 BEFORE INSERT ON %1 WHEN NEW.Cod_Titulo = %2"
                                      " BEGIN SELECT RAISE(ABORT, 'falha proposital'); END")
                           .arg(tabela)
                           .arg(codTitulo));
}
inline void falharAoExcluir(const QString &tabela, qint64 codTitulo)
{
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_del_%1 BEFORE DELETE ON %1 WHEN OLD.Cod_Titulo = %2"
                                      " BEGIN SELECT RAISE(ABORT, 'falha proposital'); END")
                           .arg(tabela)
                           .arg(codTitulo));
}

// One answer of the bank in a return file: its occurrence, its date,
// dd/mm/yyyy, and its species (empty: none, as the bank's answers of a
// title's life that tell nothing of a collection).
struct RespostaDoArquivo {
    int ocorrencia = 0;
    QString data;
    QString especie = QStringLiteral("805900");
};

// The orders in which a title the bank collected without registration
// (species 8059) gets its answers: each file (one or more records of the
// title) applied in turn. `pagamento` is how the lists name its payment,
// empty where it holds none; `resposta` is the answer a title without one
// is marked with.
struct OrdemDasRespostas {
    const char *nome;
    QList<QList<RespostaDoArquivo>> arquivos;
    QString pagamento;
    QString resposta = QString();
};

// A payment, then the bank's tariff debit (28) or the other way round, in
// one file or in two days' files (the later day's applied first, too, with
// or without the species: the payment moves the title to its carteira
// whatever it keeps, the refusal of its entry, 03, too); another code of
// payment; and the tariff debit alone, which is no payment.
inline const QList<OrdemDasRespostas> &ordensDasRespostas()
{
    static const QString liquidacao = QStringLiteral("LIQUIDAÇÃO em 14/03/2024");
    static const QList<OrdemDasRespostas> ordens{
        {"06 e 28 no mesmo arquivo", {{{6, "14/03/2024"}, {28, "14/03/2024"}}}, liquidacao},
        {"06 num dia, 28 no seguinte", {{{6, "14/03/2024"}}, {{28, "15/03/2024"}}}, liquidacao},
        {"28 e 06 no mesmo arquivo", {{{28, "14/03/2024"}, {6, "14/03/2024"}}}, liquidacao},
        {"28 num dia, 06 no seguinte", {{{28, "13/03/2024"}}, {{6, "14/03/2024"}}}, liquidacao},
        {"28 do dia seguinte apropriado antes do 06", {{{28, "15/03/2024"}}, {{6, "14/03/2024"}}}, liquidacao},
        {"28 sem espécie do dia seguinte apropriado antes do 06",
         {{{28, "15/03/2024", QString()}}, {{6, "14/03/2024"}}},
         liquidacao},
        {"03 sem espécie do dia seguinte apropriado antes do 06",
         {{{3, "15/03/2024", QString()}}, {{6, "14/03/2024"}}},
         liquidacao},
        {"17, depois 28", {{{17, "13/03/2024"}}, {{28, "14/03/2024"}}}, QStringLiteral("LIQUIDAÇÃO APÓS BAIXA em 13/03/2024")},
        {"28 sem pagamento", {{{28, "14/03/2024"}}}, QString(), QStringLiteral("DÉBITO DE TARIFAS em 14/03/2024")},
    };
    return ordens;
}

// The base of the fixtures: the world, the real date library, the screens
// of the title entry and of the title list registered.
class AmbienteLista : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
        gsUsuario = QStringLiteral("O'BRIEN");
        registro = std::make_unique<RegistroTelas>();
        titles::registrarTelas(*registro);
        titles::lista::registrarTelas(*registro);
    }

    void TearDown() override
    {
        registro->destruirTodas();
        registro.reset();
    }

    QStringList textos() { return amb.roteiro().textos(); }

    Ambiente amb;
    std::unique_ptr<RegistroTelas> registro;
};

} // namespace fx::teste::lista
