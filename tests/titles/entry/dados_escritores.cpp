// The row writers of a title called alone, as the screens that rewrite or
// copy a stored title call them: the instructions written whole again with
// instruction 01's date as the caller asks, the messages, the payer register.

#include "tests/titles/entry/dados_apoio.h"

#include "core/dados/conexao.h"
#include "tests/support/bancosubstituto.h"
#include "titles/base/dadostitulo.h"

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

class EscritoresTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        inserirCedente(Cedente, QStringLiteral("00000041"));
        ASSERT_TRUE(gravarTitulo(gCnnBanco, tituloCompleto()));
    }

    QStringList instrucoesGravadas()
    {
        return coluna(QStringLiteral("SELECT cod_texto_instrucao || ':' || typeof(Data) || ':' || Data || ':' || prazo"
                                     " || ':' || printf('%.1f', percentual)"
                                     " || ':' || CASE WHEN valor IS NULL THEN 'NULL' ELSE printf('%.1f', valor) END"
                                     " FROM TBTITULO_INSTRUCAO WHERE Cod_Titulo = 1 ORDER BY cod_texto_instrucao"));
    }

    Ambiente amb; // 15/03/2024 10:00:00
};

TEST_F(EscritoresTest, InstrucoesReescritasComADataDaPrimeiraComoOChamadorPede)
{
    std::array<InstrucaoTitulo, QuantidadeInstrucoes> instrucoes;
    instrucoes[0] = {true, QStringLiteral("01/04/2024"), 3, lerPercentual(u"1,5"), lerValor(u"10,00")};
    instrucoes[2] = {true, QStringLiteral("10/04/2024"), std::nullopt, lerPercentual(u"2,5"), std::nullopt};
    const struct {
        DataInstrucao01 data01;
        QStringList esperado;
    } casos[] = {
        // A new title's '' ...
        {DataInstrucao01::Vazia, {"1:text::0:0.0:10.0", "3:text:10/04/2024:0:2.5:NULL"}},
        // ... or the bare 0 (a text column: "0") of a title rewritten or
        // copied; the other
        // instructions as the save writes them (an empty value carried as NULL).
        {DataInstrucao01::Zero, {"1:text:0:0:0.0:10.0", "3:text:10/04/2024:0:2.5:NULL"}},
    };
    for (const auto &c : casos) {
        Transacao t(gCnnBanco);
        ASSERT_TRUE(gravarInstrucoesTitulo(gCnnBanco, 1, instrucoes, c.data01));
        t.confirmar();
        // Written whole: the title's old rows are gone.
        EXPECT_EQ(instrucoesGravadas(), c.esperado);
    }
    // Nothing ticked: no row left.
    ASSERT_TRUE(gravarInstrucoesTitulo(gCnnBanco, 1, {}, DataInstrucao01::Zero));
    EXPECT_EQ(instrucoesGravadas(), QStringList());
}

TEST_F(EscritoresTest, MensagensEPessoaSozinhas)
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_MENSAGEM"));
    MensagensTitulo m;
    m.frente = {true, QStringLiteral("Frente")};
    m.verso = {false, QStringLiteral("Nao marcada")};
    m.cedente = {true, QStringLiteral("Recibo")};
    ASSERT_TRUE(gravarMensagensTitulo(gCnnBanco, 1, m, QStringLiteral("20/03/2024 08:00:00")));
    EXPECT_EQ(coluna(QStringLiteral("SELECT Local_Impressao || ':' || Descr_mensagem || ':' || ult_atualizacao"
                                    " FROM TBTITULO_MENSAGEM WHERE cod_titulo = 1 ORDER BY rowid")),
              (QStringList{"F:Frente:20/03/2024 08:00:00", "C:Recibo:20/03/2024 08:00:00"}));

    PessoaTitulo p;
    p.inscricao = QStringLiteral("11144477735");
    p.nome = QStringLiteral(" MARIA ");
    p.uf = QStringLiteral("sp");
    const qint64 antes = contar(QStringLiteral("TBSACADO"));
    ASSERT_TRUE(cadastrarPessoaTitulo(gCnnBanco, p, QStringLiteral("F"), QStringLiteral("20/03/2024 08:00:00")));
    ASSERT_TRUE(cadastrarPessoaTitulo(gCnnBanco, p, QStringLiteral("F"), QStringLiteral("21/03/2024 08:00:00")));
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), antes + 1);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Nome_sacado || ':' || UF_sacado || ':' || Ult_atualizacao FROM TBSACADO"
                                    " WHERE Cod_inscricao_sacado = '11144477735'")),
              QStringList{"MARIA:SP:20/03/2024 08:00:00"});
}

} // namespace
} // namespace fx::teste::titulos
