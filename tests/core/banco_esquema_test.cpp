// The shipped empty database: its tables, columns, keys and indexes.

#include "tests/core/banco_apoio.h"

#include <QFile>

#include <sqlite3.h>

using fx::gCnnBanco;
using fx::teste::BancoTest;
using fx::teste::colunasDe;
using fx::teste::contar;
using fx::teste::inserirTitulo;
using fx::teste::numeroDoErro;

namespace {

// One expected table: its name and the names of its columns, compared as an ordered list, so a
// column moved in the schema fails even when none is added or lost.
struct Tabela {
    QString nome;
    QStringList colunas;
};

// Every table with its columns in the order the statements rely on.
const QList<Tabela> &tabelasBase()
{
    // Built once on first call and handed out by reference. The column order here is the order the
    // schema must declare: the cleanup copies rows with SELECT * and some inserts give values by
    // position, so both depend on it.
    static const QList<Tabela> t = {
        {"TBTITULO",
         {"tipo_vencimento",
          "Cod_Titulo",
          "Tipo_cobranca",
          "resp_impressao",
          "Cod_cedente",
          "Nosso_Numero",
          "NC_Nosso_Numero",
          "Cod_Bloqueto",
          "Cod_Carteira",
          "Num_Documento",
          "Data_Emissao",
          "Seu_Numero",
          "Valor_Titulo",
          "Data_Vencimento",
          "Ind_Aceite",
          "Chave_Cliente",
          "Forma_Cobranca",
          "Tipo_Sacado",
          "Cod_Sacado",
          "Nome_Sacado",
          "Endereco_Sacado",
          "cep_sacado",
          "Cidade_Sacado",
          "UF_Sacado",
          "Tipo_Sacador",
          "Cod_Sacador",
          "Nome_Sacador",
          "Endereco_Sacador",
          "cep_sacador",
          "Cidade_Sacador",
          "UF_Sacador",
          "Ind_Msg_Cedente",
          "Ind_Msg_frente",
          "Ind_Msg_verso",
          "Ind_Impressao",
          "Ind_Instrucao",
          "Ult_atualizacao",
          "numero_registro",
          "data_registro",
          "cod_ocorrencia",
          "cod_ocorrencia_rejeitada",
          "COD_LIMPEZA",
          "data_ocorrencia"}},
        {"TBTITULO_INSTRUCAO", {"Cod_Titulo", "cod_texto_instrucao", "Data", "prazo", "percentual", "valor", "COD_LIMPEZA"}},
        {"TBTITULO_MENSAGEM", {"cod_titulo", "Local_Impressao", "Descr_mensagem", "ult_atualizacao", "COD_LIMPEZA"}},
        {"TBALTERACAO_TITULO",
         {"cod_alteracao", "cod_cedente", "nosso_numero", "nc_nosso_numero", "situacao_titulo", "data_situacao",
          "ult_atualizacao", "data_remessa", "num_remessa", "COD_LIMPEZA", "Resposta_sem_envio"}},
        {"TBCAMPOS_ALTERADOS", {"cod_Alteracao", "cod_campo", "conteudo_campo", "ult_atualizacao", "COD_LIMPEZA"}},
        {"TBCEDENTE",
         {"Cod_cedente", "Nome_cedente", "Tipo_inscricao_cedente", "cod_inscricao", "endereco", "Cidade", "Cep", "UF",
          "Guarda_ultimo_nosso_numero", "ult_atualizacao", "data_ult_remessa", "num_ult_remessa"}},
        {"TBSACADO",
         {"Cod_inscricao_sacado", "Tipo_inscricao_sacado", "Nome_sacado", "Endereco_sacado", "Cidade_sacado", "CEP_sacado",
          "UF_sacado", "Ult_atualizacao", "cod_grupo_sacado"}},
        {"TBGRUPO_SACADO", {"cod_grupo_sacado", "nome_grupo_sacado", "ult_atualizacao"}},
        {"TBMENS_FRENTE", {"Cod_mensagem", "Titulo_mensagem", "Descr_mensagem", "ult_atualizacao"}},
        {"TBMENS_VERSO", {"Cod_mensagem", "Titulo_mensagem", "Descr_mensagem", "ult_atualizacao"}},
        {"TBMENS_CEDENTE", {"Cod_mensagem", "Titulo_mensagem", "Descr_mensagem", "ult_atualizacao"}},
        {"TBLOGIN", {"Cod_Usuario", "Senha", "lembrete", "perfil"}},
        {"TBLIMPEZA", {"COD_LIMPEZA", "Data_hora_limpeza", "Usuario_limpeza", "Tipo_limpeza"}},
        {"TBEXPURGO", {"QTDE_DIAS"}},
        {"TBREMESSA_GRAVADA",
         {"Nome_temporario", "Pasta", "Nome_arquivo", "data_remessa", "num_remessa", "Resumo_arquivo", "Situacao", "Id_pasta",
          "Texto_banco", "Caminho_banco", "Outro_arquivo", "Avisos", "Marca_remocao", "Do_backup"}},
        {"TBREMESSA_MARCA", {"Chave", "Marca"}},
        {"TBREMESSA",
         {"Cod_remessa", "Cod_cedente", "data_remessa", "num_remessa", "Resumo_arquivo", "Pasta", "Nome_arquivo", "Id_pasta"}},
        {"TBREMESSA_ITEM",
         {"Cod_remessa", "Tipo", "Cod_item", "Cod_cedente", "Nosso_Numero", "data_remessa", "num_remessa", "Incerto",
          "Registros"}},
        {"TBREMESSA_RETOMADA",
         {"Cod_remessa", "Cod_cedente", "data_remessa", "num_remessa", "Resumo_arquivo", "Pasta", "Nome_arquivo", "Id_pasta",
          "Momento_restore"}},
        {"TBTITULO_RESPOSTA",
         {"Cod_resposta", "Cod_cedente", "Nosso_Numero", "cod_ocorrencia", "data_ocorrencia", "Ultima_remessa", "Incerta",
          "Arquivo", "Linha", "Remessa_par", "Tipo_par", "Item_par", "Registro", "Repeticao"}},
        {"TBCARTEIRA",
         {"cod_carteira", "cod_especie", "NC_especie", "Descricao_especie", "Prazo_Registro", "cod_remessa", "Tipo_cobranca"}},
        {"TBBLOQUETO",
         {"Cod_bloqueto", "descricao_bloqueto", "complemento", "Cod_carteira", "cod_documento", "ind_msg_frente", "ind_msg_verso",
          "ind_msg_cedente", "Tipo_cobranca", "responsavel_impressao"}},
        {"TBDOCUMENTO", {"Numero_Documento", "abreviatura_documento", "descricao_documento", "Ind_exige_sacador", "Cod_Remessa"}},
        {"TBTEXTOS_INSTRUCAO", {"cod_texto_instrucao", "cod_tipo_instrucao", "Descr_texto_instrucao", "cod_remessa"}},
        {"TBTIPOS_INSTRUCAO", {"cod_tipo_instrucao", "tipo_instrucao", "tipo_cobranca"}},
        {"TBLOCAL_IMPRESSAO", {"Local_Impressao", "Tamanho_Linha", "Maximo_Linhas"}},
        {"TBOCORRENCIA", {"cod_ocorrencia", "descricao_ocorrencia"}},
        {"TBOCORRENCIA_REJEITADA", {"cod_ocorrencia_rejeitada", "descricao_ocorrencia_REJEITADA"}},
        {"TBCEP_PORTADORA", {"Cod_Cep_Inicial", "Cod_Cep_Final", "Localidade", "Cod_Banco", "Cod_Agencia", "Tipo_Portadora"}},
        {"TBBanco", {"Cod_banco", "Nome_banco", "Situacao_reg"}},
        {"TBAgencia", {"Cod_Banco", "Cod_Agencia", "Nome_Agencia", "Municipio_Agencia", "Situacao_reg"}},
    };
    return t;
}

// Each table listed here must have a twin named with the suffix _EXCLUIDO. Rows move between the
// two with INSERT ... SELECT *, which matches columns by position only.
const QStringList kComCopia = {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO", "TBCAMPOS_ALTERADOS"};

// name, declared type, not null, default and key position of every column.
QStringList definicaoColunas(const QString &tabela)
{
    fx::Registros rs = gCnnBanco.consultar(
        "SELECT name, type, \"notnull\", coalesce(dflt_value, '<nenhum>') AS dflt, pk FROM pragma_table_info(?) ORDER BY cid",
        {tabela});
    QStringList r;
    for (; !rs.fim(); rs.proximo())
        r << QStringList{rs.texto("name"), rs.texto("type"), rs.texto("notnull"), rs.texto("dflt"), rs.texto("pk")}.join('|');
    return r;
}

// The CREATE TABLE text as sqlite_master keeps it. Collations, keys and constraints written in the
// statement are all in this text.
QString ddl(const QString &tabela)
{
    return gCnnBanco.valorUnico("SELECT sql FROM sqlite_master WHERE type = 'table' AND name = ?", {tabela}).toString();
}

using EsquemaTest = BancoTest;

// The two lists are sorted before comparing, so the order sqlite_master returns does not matter.
// Any extra table, missing table or missing _EXCLUIDO copy fails the final comparison. The LIKE
// filter leaves out the engine's own sqlite tables.
TEST_F(EsquemaTest, TemCadaTabelaComSuasColunasNaOrdemEAsCopias)
{
    QStringList esperadas;
    for (const Tabela &t : tabelasBase()) {
        EXPECT_EQ(colunasDe(t.nome), t.colunas) << t.nome.toStdString();
        esperadas << t.nome;
    }
    for (const QString &base : kComCopia)
        esperadas << base + "_EXCLUIDO";

    // Every user table in the file. Indexes and other objects are excluded by type = 'table'.
    QStringList existentes = fx::teste::textos(
        gCnnBanco.consultar("SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite%'"), "name");
    existentes.sort();
    esperadas.sort();
    EXPECT_EQ(existentes, esperadas);
}

TEST_F(EsquemaTest, CadaCopiaTemExatamenteAsColunasEChavesDaBase)
{
    for (const QString &base : kComCopia) {
        const QString copia = base + "_EXCLUIDO";
        SCOPED_TRACE(copia.toStdString());
        EXPECT_EQ(definicaoColunas(copia), definicaoColunas(base));
        // Collations and keys are in the statement itself: only the name differs.
        QString esperado = ddl(base);
        // The replacement only works if the base statement begins with exactly 'CREATE TABLE name
        // (' with single spaces. A base written any other way stays unchanged, and the comparison
        // then fails against the copy.
        esperado.replace(QStringLiteral("CREATE TABLE %1 (").arg(base), QStringLiteral("CREATE TABLE %1 (").arg(copia));
        EXPECT_EQ(ddl(copia), esperado);
    }
}

// Each of the five tables gets exactly one row. The first three rows hang off title 7, and the
// last two off alteration 1, which carries the same beneficiary and nosso número as title 7.
TEST_F(EsquemaTest, LimpezaCopiaLinhasInteirasParaACopiaEDeVolta)
{
    inserirTitulo(7, "0001123456789", "00000042");
    gCnnBanco.executar("UPDATE TBTITULO SET Valor_Titulo = 10.5, Nome_Sacado = 'Zé' WHERE Cod_Titulo = 7");
    gCnnBanco.executar("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, prazo) VALUES (7, 16, 5)");
    gCnnBanco.executar("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem) VALUES (7, 'F', 'x')");
    gCnnBanco.executar("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo) VALUES (1, "
                       "'0001123456789', '00000042', 'A')");
    gCnnBanco.executar("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo) VALUES (1, 6, '01/04/2024')");

    for (const QString &base : kComCopia) {
        SCOPED_TRACE(base.toStdString());
        const QString copia = base + "_EXCLUIDO";
        // The copy is written before the base row is deleted, so the row is never in neither
        // table. Each statement must report exactly 1 affected row.
        EXPECT_EQ(gCnnBanco.executar(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(copia, base)), 1);
        EXPECT_EQ(gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(base)), 1);
        EXPECT_EQ(gCnnBanco.executar(QStringLiteral("INSERT INTO %1 SELECT * FROM %2").arg(base, copia)), 1);
    }
    // The round trip must keep a real value (10.5), non-ASCII text ('Zé') and leading zeros
    // ('00000042') unchanged. A column-order mismatch between base and copy would put values in
    // the wrong columns.
    fx::Registros rs = gCnnBanco.consultar("SELECT Valor_Titulo, Nome_Sacado, Nosso_Numero FROM TBTITULO WHERE Cod_Titulo = 7");
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.real("Valor_Titulo"), 10.5);
    EXPECT_EQ(rs.texto("Nome_Sacado"), "Zé");
    EXPECT_EQ(rs.texto("Nosso_Numero"), "00000042");
}

// Title 2 repeats beneficiary and number of title 1 and is refused. Title 3 changes only the
// beneficiary and is accepted. In the copy, titles 10 and 11 share the same pair and both go in,
// so the copy has no such uniqueness. The live table ends with titles 1 and 3, hence the count of
// 2.
TEST_F(EsquemaTest, NossoNumeroRepetidoERecusadoSoEntreTitulosVivos)
{
    inserirTitulo(1, "0001123456789", "00000001");
    EXPECT_EQ(numeroDoErro([] { inserirTitulo(2, "0001123456789", "00000001"); }), fx::Erro::FalhaProvedor);
    // The same number for another beneficiary is another title.
    EXPECT_EQ(numeroDoErro([] { inserirTitulo(3, "0002123456789", "00000001"); }), 0);
    // Cleaned-up titles keep whatever numbers they had.
    inserirTitulo(10, "0001123456789", "00000001", "TBTITULO_EXCLUIDO");
    EXPECT_EQ(numeroDoErro([] { inserirTitulo(11, "0001123456789", "00000001", "TBTITULO_EXCLUIDO"); }), 0);
    EXPECT_EQ(contar("TBTITULO"), 2);
}

// Cleaned-up titles are looked up by beneficiary and nosso número (the undo
// list in nosso número order, the return file, the check that a number was
// never issued) through an index, neither reading the whole copy nor sorting
// it.
TEST_F(EsquemaTest, TitulosLimposAchadosPeloCedenteENossoNumeroPorIndice)
{
    // Each case is a query the program runs against the copy, with the values it binds.
    const struct {
        const char *nome;
        QString sql;
        QVariantList valores;
    } casos[] = {
        {"lista do desfazer",
         "SELECT Cod_Titulo, Nosso_Numero, Seu_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?"
         " AND numero_registro = 0 ORDER BY Nosso_Numero DESC",
         {"0001123456789"}},
        {"títulos limpos do cedente",
         "SELECT Cod_Titulo, Nosso_Numero FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ?",
         {"0001123456789"}},
        {"número já emitido",
         "SELECT 1 FROM TBTITULO_EXCLUIDO WHERE Cod_cedente = ? AND CAST(Nosso_Numero AS INTEGER) = ?",
         {"0001123456789", 42}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        QStringList passos;
        // EXPLAIN QUERY PLAN returns one row per step, and the text of each step is in column
        // detail.
        for (fx::Registros rs = gCnnBanco.consultar("EXPLAIN QUERY PLAN " + c.sql, c.valores); !rs.fim(); rs.proximo())
            passos << rs.texto("detail");
        // Exactly one step: a full scan, or a separate step for sorting the ORDER BY, would show
        // up as more steps or as SCAN instead of SEARCH.
        ASSERT_EQ(passos.size(), 1) << passos.join(" | ").toStdString();
        EXPECT_TRUE(passos.first().startsWith("SEARCH TBTITULO_EXCLUIDO USING")) << passos.first().toStdString();
        // The detail must name Cod_cedente as the only column the index lookup uses. In the third
        // case the CAST on Nosso_Numero keeps that column out of the lookup.
        EXPECT_TRUE(passos.first().contains("INDEX ix_tbtitulo_excluido_nosso_numero (Cod_cedente=?)"))
            << passos.first().toStdString();
    }
}

// Checks the values a title row holds right after the shared insert helper. Defaults like integer
// 0, empty text and 'N' are what the readers expect, and typeof shows the stored class, not just
// the converted value.
TEST_F(EsquemaTest, ColunasGuardamOsValoresComoOsEscritoresOsGravam)
{
    inserirTitulo(1, "0001123456789", "00000123");
    fx::Registros t = gCnnBanco.consultar(
        "SELECT Nosso_Numero, Cod_cedente, numero_registro, typeof(numero_registro) AS tn, cod_ocorrencia, "
        "cod_ocorrencia_rejeitada, Ind_Impressao, Ind_Msg_frente, Ind_Instrucao, Valor_Titulo, Nome_Sacado, "
        "data_registro, COD_LIMPEZA FROM TBTITULO");
    ASSERT_EQ(t.quantidade(), 1);
    EXPECT_EQ(t.texto("Nosso_Numero"), "00000123");
    EXPECT_EQ(t.texto("Cod_cedente"), "0001123456789");
    EXPECT_EQ(t.valor("numero_registro"), QVariant(qint64(0)));
    EXPECT_EQ(t.texto("tn"), "integer");
    EXPECT_EQ(t.valor("cod_ocorrencia"), QVariant(qint64(0)));
    EXPECT_EQ(t.valor("cod_ocorrencia_rejeitada"), QVariant(QString("")));
    EXPECT_EQ(t.texto("Ind_Impressao"), "N");
    EXPECT_EQ(t.texto("Ind_Msg_frente"), "N");
    EXPECT_EQ(t.texto("Ind_Instrucao"), "N");
    EXPECT_TRUE(t.nulo("Valor_Titulo"));
    EXPECT_FALSE(t.nulo("Nome_Sacado"));
    EXPECT_EQ(t.texto("data_registro"), "");
    EXPECT_EQ(t.valor("COD_LIMPEZA"), QVariant(qint64(0)));

    // Bare numbers written into text columns stay text, as the old engine stored them.
    gCnnBanco.executar("UPDATE TBTITULO SET cod_ocorrencia_rejeitada = 0, Valor_Titulo = 12.0");
    gCnnBanco.executar("INSERT INTO TBCEDENTE (Cod_cedente, Guarda_ultimo_nosso_numero) VALUES ('0001123456789', 0)");
    gCnnBanco.executar("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data) VALUES (1, 1, 0)");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT typeof(cod_ocorrencia_rejeitada) || typeof(Valor_Titulo) FROM TBTITULO").toString(),
              "textreal");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE"), QVariant(QString("0")));
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT Data FROM TBTITULO_INSTRUCAO"), QVariant(QString("0")));
    // A request is included without a remittance date.
    gCnnBanco.executar(
        "INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo) VALUES (1, 'x', '1', 'A')");
    EXPECT_TRUE(gCnnBanco.valorUnico("SELECT data_remessa FROM TBALTERACAO_TITULO").isNull());
}

// Short code columns compare without regard to case. Each lookup below uses the other case from
// the stored value. The join matches 'J' with 'j', and the shipped rows for TBLOGIN and TBCARTEIRA
// must answer to 'admin' and 'd'.
TEST_F(EsquemaTest, CodigosCurtosComparamSemDiferencaDeCaixa)
{
    inserirTitulo(1, "0001123456789", "00000001");
    gCnnBanco.executar("UPDATE TBTITULO SET Tipo_Sacado = 'J', Cod_Sacado = '12345678000199'");
    gCnnBanco.executar(
        "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) VALUES ('12345678000199', 'j', 'A')");
    gCnnBanco.executar("INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem) VALUES (1, 'c', 'recibo')");
    gCnnBanco.executar(
        "INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo) VALUES (1, 'x', '1', 'g')");

    EXPECT_EQ(contar("TBTITULO INNER JOIN TBSACADO ON TBTITULO.Tipo_Sacado = TBSACADO.Tipo_inscricao_sacado"), 1);
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBTITULO_MENSAGEM WHERE LOCAL_IMPRESSAO = 'C'"));
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBALTERACAO_TITULO WHERE situacao_titulo = 'G'"));
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBLOGIN WHERE COD_USUARIO = 'admin'"));
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM TBCARTEIRA WHERE Tipo_cobranca = 'd'"));
    // A place is one row per title whatever its case.
    EXPECT_EQ(numeroDoErro([] {
                  gCnnBanco.executar(
                      "INSERT INTO TBTITULO_MENSAGEM (cod_titulo, Local_Impressao, Descr_mensagem) VALUES (1, 'C', 'outro')");
              }),
              fx::Erro::FalhaProvedor);
}

// Inserts without a column list depend on the order checked above. With the wrong order, 'U' would
// not land in perfil, nor 30 in QTDE_DIAS.
TEST_F(EsquemaTest, InsercoesPorPosicaoSeguemAOrdemDasColunas)
{
    gCnnBanco.executar("INSERT INTO TBLOGIN VALUES ('MARIA', 'hash', 'dica', 'U')");
    gCnnBanco.executar("INSERT INTO TBLIMPEZA VALUES (1, '15/03/2024 10:00:00', 'MARIA', 'LIMPEZA NORMAL')");
    gCnnBanco.executar("INSERT INTO TBEXPURGO VALUES (30)");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT perfil FROM TBLOGIN WHERE Cod_Usuario = 'MARIA'").toString(), "U");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT Tipo_limpeza FROM TBLIMPEZA").toString(), "LIMPEZA NORMAL");
    EXPECT_EQ(gCnnBanco.valorUnico("SELECT QTDE_DIAS FROM TBEXPURGO").toLongLong(), 30);
}

// The payer key pads digit-only inscriptions with zeros and compares the type without case. 123/F
// conflicts with 000000000000123/F and with 00123/f, while 123/J is another payer. Free text
// compares exactly, so 'ABC 12' repeats but 'abc 12' does not. The 16- and 17-digit values are not
// padded, so they stay distinct. Six rows in all.
TEST_F(EsquemaTest, ChaveDoPagadorComparaInscricaoComZerosEPeloTipo)
{
    auto incluir = [](const QString &inscricao, const QString &tipo) {
        return numeroDoErro([&] {
            gCnnBanco.executar("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado) VALUES (?, ?)",
                               {inscricao, tipo});
        });
    };
    ASSERT_EQ(incluir("123", "F"), 0);
    EXPECT_EQ(incluir("000000000000123", "F"), fx::Erro::FalhaProvedor);
    EXPECT_EQ(incluir("00123", "f"), fx::Erro::FalhaProvedor);
    EXPECT_EQ(incluir("123", "J"), 0);    // another type, another payer
    ASSERT_EQ(incluir("ABC 12", "O"), 0); // free text compares as it is
    EXPECT_EQ(incluir("ABC 12", "O"), fx::Erro::FalhaProvedor);
    EXPECT_EQ(incluir("abc 12", "O"), 0);
    ASSERT_EQ(incluir("1234567890123456", "O"), 0); // 15 digits or more: not padded
    EXPECT_EQ(incluir("01234567890123456", "O"), 0);
    EXPECT_EQ(contar("TBSACADO"), 6);
}

// TBAgencia has an index, but it does not enforce uniqueness, so the same agency line twice gives
// two rows.
TEST_F(EsquemaTest, AgenciaRepetidaNoArquivoDoBancoEAceita)
{
    for (int i = 0; i < 2; ++i)
        gCnnBanco.executar("INSERT INTO TBAgencia VALUES ('907', '0001', 'CENTRO', 'PORTO ALEGRE', 'A')");
    EXPECT_EQ(contar("TBAgencia"), 2);
    EXPECT_TRUE(gCnnBanco.existe("SELECT 1 FROM sqlite_master WHERE type = 'index' AND tbl_name = 'TBAgencia'"));
}

// No stored statement may name either of the program's SQL functions. A connection without them
// could not then evaluate the keys, collations or checks. Indexes have a NULL sql, hence the
// coalesce.
TEST_F(EsquemaTest, ArquivoNaoDependeDasFuncoesDoPrograma)
{
    const QStringList objetos = fx::teste::textos(gCnnBanco.consultar("SELECT coalesce(sql, '') AS sql FROM sqlite_master"),
                                                  "sql");
    for (const QString &s : objetos) {
        EXPECT_FALSE(s.contains("ucase", Qt::CaseInsensitive)) << s.toStdString();
        EXPECT_FALSE(s.contains("fmt15", Qt::CaseInsensitive)) << s.toStdString();
    }
    // A plain SQLite connection, without our functions, checks and writes every table.
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open_v2(amb.caminhoBanco().toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    // The program's connection is closed after the plain one opens, so only the plain connection
    // works on the file for the rest of the test.
    gCnnBanco.fechar();
    sqlite3_stmt *st = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &st, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
    // integrity_check returns a single row reading 'ok' when it finds no problem.
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(st, 0)), "ok");
    sqlite3_finalize(st);
    // This insert goes through the payer key and its comparison on the plain connection. It must
    // succeed without the program's own functions.
    EXPECT_EQ(sqlite3_exec(db, "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado) VALUES ('1', 'F')", nullptr,
                           nullptr, nullptr),
              SQLITE_OK);
    sqlite3_close(db);
}

// The layout version is kept in the file header's user_version field, and the shipped file must
// carry 1.
TEST_F(EsquemaTest, VersaoDoLayoutGravadaNoArquivo) { EXPECT_EQ(gCnnBanco.valorUnico("PRAGMA user_version").toLongLong(), 1); }

} // namespace
