// The beneficiary register's statements: each finds the row by its stored
// code through an index, a code typed with blanks reaches the same row, and
// the writes keep to their stamp and to the titles that name the row.

#include "tests/registers/cedente_apoio.h"

#include "core/dados/concorrencia.h"
#include "registers/cedente_dados.h"

namespace fx::registers::teste {
namespace {

const QString Codigo = QStringLiteral("0001000012345");

// Each test gets a fresh fixture and so a fresh amb; all statements go through the shared
// gCnnBanco connection.
class DadosCedente : public ::testing::Test {
protected:
    // A beneficiary with every field filled under the given code, passed as is, blanks included,
    // so each test changes only what it checks.
    static cedentes::Cedente cedente(const QString &codigo)
    {
        cedentes::Cedente c;
        c.codigo = codigo;
        c.nome = QStringLiteral("EMPRESA A");
        c.tipo = cedentes::LetraCnpj;
        c.inscricao = CnpjValido;
        c.endereco = QStringLiteral("RUA A, 1");
        c.cidade = QStringLiteral("SAO PAULO");
        c.cep = QStringLiteral("01310100");
        c.uf = QStringLiteral("SP");
        return c;
    }

    // The table name is spliced into the SQL and the code is bound, so callers pass only fixed
    // table names.
    static void inserirTitulo(const QString &tabela)
    {
        gCnnBanco.executar(
            QStringLiteral("INSERT INTO %1 (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (1, ?, '00000001')").arg(tabela),
            {Codigo});
    }

    // The query plan of a statement, one line per step.
    static QStringList plano(const QString &sql, const QVariantList &valores)
    {
        // The statement's placeholders are bound here too; each row of the plan holds one step in
        // its detail column.
        Registros rs = gCnnBanco.consultar(QStringLiteral("EXPLAIN QUERY PLAN ") + sql, valores);
        QStringList passos;
        for (; !rs.fim(); rs.proximo())
            passos << rs.texto(QStringLiteral("detail"));
        return passos;
    }

    static QString nome() { return gCnnBanco.valorUnico(QStringLiteral("SELECT Nome_cedente FROM TBCEDENTE")).toString(); }

    fx::teste::Ambiente amb;
};

// Read, title check, update and delete must each compile to one indexed SEARCH on Cod_cedente,
// never a table scan.
TEST_F(DadosCedente, CadaBuscaPelaChaveUsaUmIndiceSemVarrerATabela)
{
    const QString carimbo = QStringLiteral("15/03/2024 10:00:00");
    // The writes' condition: the code, the columns loaded, the stamp.
    const QVariantList carregado{Codigo,
                                 QStringLiteral("N"),
                                 QStringLiteral("J"),
                                 CnpjValido,
                                 QStringLiteral("E"),
                                 QStringLiteral("C"),
                                 QStringLiteral("01310100"),
                                 QStringLiteral("SP"),
                                 carimbo};
    struct Caso {
        const char *nome;
        QString sql;
        QVariantList valores;
        QString indice;
    };
    // The update binds its eight new values and then the nine of the condition, 17 in all; the
    // delete binds the condition alone.
    const Caso casos[] = {
        {"leitura", cedentes::comandos::carregar(), {Codigo}, QStringLiteral("sqlite_autoindex_TBCEDENTE_1")},
        {"títulos da exclusão", cedentes::comandos::temTitulos(), {Codigo}, QStringLiteral("ux_tbtitulo_nosso_numero")},
        {"alteração", cedentes::comandos::alterar(),
         QVariantList{QStringLiteral("N"), QStringLiteral("J"), CnpjValido, QStringLiteral("E"), QStringLiteral("C"),
                      QStringLiteral("01310100"), QStringLiteral("SP"), carimbo}
             + carregado,
         QStringLiteral("sqlite_autoindex_TBCEDENTE_1")},
        {"exclusão", cedentes::comandos::excluir(), carregado, QStringLiteral("sqlite_autoindex_TBCEDENTE_1")},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        const QStringList passos = plano(c.sql, c.valores);
        // Exactly one step is allowed; on failure all steps are printed joined by bars.
        ASSERT_EQ(passos.size(), 1) << passos.join(QStringLiteral(" | ")).toStdString();
        const QString &passo = passos.first();
        EXPECT_TRUE(passo.startsWith(QStringLiteral("SEARCH"))) << passo.toStdString();
        EXPECT_TRUE(passo.contains(c.indice)) << passo.toStdString();
        // This text appears when the column itself is matched by equality, so a typed code's
        // blanks cannot be handled by wrapping Cod_cedente in a function.
        EXPECT_TRUE(passo.contains(QStringLiteral("(Cod_cedente=?)"))) << passo.toStdString();
    }
}

// Leading or trailing blanks around a typed code must neither create a second key nor miss the
// stored row.
TEST_F(DadosCedente, CodigoDigitadoComBrancosAchaEGravaAMesmaLinha)
{
    // The row is stored under the trimmed code, with Guarda_ultimo_nosso_numero starting at 0.
    cedentes::incluir(gCnnBanco, cedente(QStringLiteral(" ") + Codigo + QStringLiteral("  ")));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_cedente FROM TBCEDENTE")).toString(), Codigo);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE")).toString(),
              QStringLiteral("0"));
    EXPECT_TRUE(cedentes::existe(gCnnBanco, Codigo + QStringLiteral(" ")));
    EXPECT_FALSE(cedentes::existe(gCnnBanco, QStringLiteral("0001000012346")));
    // The same code again is refused by the table's key.
    EXPECT_THROW(cedentes::incluir(gCnnBanco, cedente(Codigo)), Erro);

    // The stamp read back is the one incluir wrote, the same moment that carimbo holds in the
    // first test.
    const std::optional<cedentes::Cedente> lido = cedentes::carregar(gCnnBanco, QStringLiteral("  ") + Codigo);
    ASSERT_TRUE(lido.has_value());
    EXPECT_EQ(lido->codigo, Codigo);
    EXPECT_EQ(lido->ultAtualizacao, QStringLiteral("15/03/2024 10:00:00"));

    // comBrancos carries the loaded values as the condition; only alterado gets the new name.
    cedentes::Cedente comBrancos = *lido;
    comBrancos.codigo = Codigo + QStringLiteral(" ");
    cedentes::Cedente alterado = comBrancos;
    alterado.nome = QStringLiteral("EMPRESA B");
    EXPECT_EQ(cedentes::alterar(gCnnBanco, comBrancos, alterado), cedentes::Resultado::Gravado);
    EXPECT_EQ(nome(), QStringLiteral("EMPRESA B"));

    // The load before the alteration no longer deletes, even within the
    // same second; a load after it does.
    comBrancos.codigo = QStringLiteral(" ") + Codigo;
    // comBrancos still carries the old name, so the condition on the loaded columns fails even if
    // the stamp has not moved.
    EXPECT_EQ(cedentes::excluir(gCnnBanco, comBrancos), cedentes::Resultado::AlteradoPorOutro);
    // Reloading picks up the new name and stamp, so this condition matches and the row is deleted.
    cedentes::Cedente depois = *cedentes::carregar(gCnnBanco, Codigo);
    depois.codigo = QStringLiteral(" ") + Codigo;
    EXPECT_EQ(cedentes::excluir(gCnnBanco, depois), cedentes::Resultado::Gravado);
    EXPECT_FALSE(cedentes::algumCadastrado(gCnnBanco));
}

// Refusals come before any write, and a missing row is told apart from a changed one.
TEST_F(DadosCedente, EscritasRespeitamOCarimboEOsTitulos)
{
    cedentes::incluir(gCnnBanco, cedente(Codigo));
    cedentes::Cedente c = *cedentes::carregar(gCnnBanco, Codigo);

    // Another workstation wrote since the load: nothing written, nothing deleted.
    cedentes::Cedente velho = c;
    // An older stamp than the stored one stands for another workstation's write after the load.
    velho.ultAtualizacao = QStringLiteral("14/03/2024 09:00:00");
    velho.nome = QStringLiteral("OUTRO");
    EXPECT_EQ(cedentes::alterar(gCnnBanco, velho, velho), cedentes::Resultado::AlteradoPorOutro);
    EXPECT_EQ(cedentes::excluir(gCnnBanco, velho), cedentes::Resultado::AlteradoPorOutro);
    EXPECT_EQ(nome(), QStringLiteral("EMPRESA A"));

    // A live title blocks the deletion, whatever the stamp; a cleaned-up one does not.
    inserirTitulo(QStringLiteral("TBTITULO_EXCLUIDO"));
    EXPECT_FALSE(cedentes::temTitulos(gCnnBanco, Codigo));
    inserirTitulo(QStringLiteral("TBTITULO"));
    EXPECT_TRUE(cedentes::temTitulos(gCnnBanco, Codigo));
    EXPECT_EQ(cedentes::excluir(gCnnBanco, c), cedentes::Resultado::TemTitulos);
    EXPECT_TRUE(cedentes::existe(gCnnBanco, Codigo));
    // The refusal for titles leaves no transaction open on the connection.
    EXPECT_FALSE(gCnnBanco.transacaoAberta());

    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
    // With the title gone, c still matches the stored row, so the delete is written.
    EXPECT_EQ(cedentes::excluir(gCnnBanco, c), cedentes::Resultado::Gravado);
    // Gone meanwhile.
    EXPECT_EQ(cedentes::alterar(gCnnBanco, c, c), cedentes::Resultado::Excluido);
    EXPECT_EQ(cedentes::excluir(gCnnBanco, c), cedentes::Resultado::Excluido);
}

// Listing filters by the start of the name, finds lower-case input, lists every row for a blank
// filter and takes LIKE wildcards as text.
TEST_F(DadosCedente, ListaPorComecoDoNomeComCuringasComoTexto)
{
    cedentes::Cedente a = cedente(QStringLiteral("0001000000001"));
    a.nome = QStringLiteral("ALFA_1");
    cedentes::Cedente b = cedente(QStringLiteral("0001000000002"));
    b.nome = QStringLiteral("ALFAX1");
    cedentes::Cedente c = cedente(QStringLiteral("0001000000003"));
    c.nome = QStringLiteral("BETA");
    for (const cedentes::Cedente &x : {a, b, c})
        cedentes::incluir(gCnnBanco, x);

    const auto codigos = [](Registros rs) {
        QStringList r;
        for (; !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("Cod_cedente"));
        return r;
    };
    EXPECT_EQ(codigos(cedentes::listar(gCnnBanco, QStringLiteral("  "))).size(), 3);
    // QStringList equality is ordered, so the code ending in 1 must come first.
    EXPECT_EQ(codigos(cedentes::listar(gCnnBanco, QStringLiteral("alfa"))),
              (QStringList{QStringLiteral("0001000000001"), QStringLiteral("0001000000002")}));
    // "_" is a letter typed, not any character.
    EXPECT_EQ(codigos(cedentes::listar(gCnnBanco, QStringLiteral("ALFA_"))), QStringList{QStringLiteral("0001000000001")});
    // BETA contains ETA but does not start with it, so nothing is listed.
    EXPECT_TRUE(codigos(cedentes::listar(gCnnBanco, QStringLiteral("ETA"))).isEmpty());
}

} // namespace
} // namespace fx::registers::teste
