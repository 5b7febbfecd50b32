// Another drawer on the edit screen, or another CEP for the drawer: the city
// and UF the save writes into the title and into the payer register are the
// new drawer's own, from its register row or from its CEP as the entry
// screen finds them, never those the screen loaded with the old drawer.

#include "tests/titles/edit/tela_apoio.h"

#include "core/widgets/validacep.h"

#include <ostream>

namespace fx::teste::edicao {
namespace {

struct CasoSacador {
    const char *nome;
    const char *antes;      // run before the title is opened, or nullptr
    bool documentoSacador;  // the title had no drawer: a document with one is chosen first
    const char *inscricao;  // typed into the drawer's inscription (a CNPJ), nullptr: kept
    bool perguntado;        // the register's question comes (answered Sim)
    bool digitaNome;        // a person the register lacks: name and address typed
    const char *cep;        // typed into the drawer's CEP, nullptr: kept
    const char *cidadeTipo; // typed with the UF, for a CEP no range serves
    const char *ufTipo;
    // What the title and the drawer's register row hold after the save.
    const char *cidade;
    const char *uf;
    const char *cepGravado;
};

void PrintTo(const CasoSacador &c, std::ostream *os) { *os << c.nome; }

class SacadorEdicao : public TelaEdicao, public ::testing::WithParamInterface<CasoSacador> {
protected:
    void SetUp() override
    {
        TelaEdicao::SetUp();
        registrarTudo();
    }

    // Keys typed into the field, its whole text selected first, then Tab.
    static void digitarESair(QLineEdit *campo, const QString &texto)
    {
        redigitar(campo, texto);
        tab();
        QCoreApplication::processEvents();
    }
};

// Registered people the drawer may become: one of another city than the
// CEP table gives for its CEP, one with no UF.
const char *const CadastroBlumenau =
    "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, Cidade_sacado,"
    " CEP_sacado, UF_sacado, Ult_atualizacao) VALUES ('11444777000161', 'J', 'OUTRO SACADOR', 'RUA C, 3', 'BLUMENAU',"
    " '01310200', 'SC', '')";
const char *const CadastroSemUF =
    "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, Cidade_sacado,"
    " CEP_sacado, UF_sacado, Ult_atualizacao) VALUES ('11444777000161', 'J', 'OUTRO SACADOR', 'RUA C, 3', 'BLUMENAU',"
    " '89010000', '', '')";
// The title as one without a drawer holds it.
const char *const SemSacador = "UPDATE TBTITULO SET Num_Documento = 1, Tipo_Sacador = '', Cod_Sacador = '', Nome_Sacador = '',"
                               " Endereco_Sacador = '', cep_sacador = '', Cidade_Sacador = '', UF_Sacador = ''";

TEST_P(SacadorEdicao, CidadeEUFSaoDoNovoSacador)
{
    const CasoSacador &c = GetParam();
    inserirTitulo({.completo = false});
    if (c.antes)
        gCnnBanco.executar(QString::fromLatin1(c.antes));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    amb.roteiro().aceitarAvisos(true);

    if (c.documentoSacador) {
        ASSERT_FALSE(t->sacador->inscricao->isEnabled());
        t->cmbDocumento->setCurrentIndex(t->cmbDocumento->findText(QStringLiteral("DSS - DUPLICATA DE SERVIÇO COM SACADOR")));
        ASSERT_TRUE(t->sacador->inscricao->isEnabled());
    }
    if (c.inscricao) {
        if (c.perguntado)
            amb.roteiro().responder(plataforma::Resposta::Sim);
        digitarESair(t->sacador->inscricao, QString::fromLatin1(c.inscricao));
        EXPECT_EQ(t->sacador->inscricao->ClipText(), QString::fromLatin1(c.inscricao));
    }
    if (c.digitaNome) {
        // Not registered: the name is opened and takes the focus.
        EXPECT_EQ(QApplication::focusWidget(), t->sacador->nome);
        redigitar(t->sacador->nome, QStringLiteral("NOVO SACADOR"));
        redigitar(t->sacador->endereco, QStringLiteral("RUA NOVA, 1"));
    }
    if (c.cep)
        digitarESair(t->sacador->cep, QString::fromLatin1(c.cep));
    if (c.cidadeTipo) {
        // Told that no range serves it: city and UF emptied and opened.
        EXPECT_TRUE(textos().contains(MensagemPracaNaoAtendida)) << textos().join(u'|').toStdString();
        ASSERT_TRUE(t->sacador->cidade->isEnabled());
        ASSERT_TRUE(t->sacador->uf->isEnabled());
        EXPECT_TRUE(t->sacador->cidade->text().isEmpty());
        EXPECT_EQ(t->sacador->uf->currentIndex(), -1);
        redigitar(t->sacador->cidade, QString::fromLatin1(c.cidadeTipo));
        t->sacador->uf->setCurrentIndex(t->sacador->uf->findText(QString::fromLatin1(c.ufTipo)));
    }

    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    ASSERT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso.")) << textos().join(u'|').toStdString();
    const auto aspas = [](const char *s) { return u'\'' + QString::fromLatin1(s) + u'\''; };
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cidade_Sacador")), aspas(c.cidade));
    EXPECT_EQ(colunaTitulo(QStringLiteral("UF_Sacador")), aspas(c.uf));
    EXPECT_EQ(colunaTitulo(QStringLiteral("cep_sacador")), aspas(c.cepGravado));
    // The drawer in the register: added by the save, or the row it came from.
    const QString inscricao = c.inscricao ? QString::fromLatin1(c.inscricao) : QStringLiteral("11222333000181");
    Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT Cidade_sacado, UF_sacado FROM TBSACADO WHERE Cod_inscricao_sacado = ?"), {inscricao});
    ASSERT_FALSE(rs.vazio());
    EXPECT_EQ(rs.texto(QStringLiteral("Cidade_sacado")), QString::fromLatin1(c.cidade));
    EXPECT_EQ(rs.texto(QStringLiteral("UF_sacado")), QString::fromLatin1(c.uf));
}

// The title's drawer: 11222333000181, AV B, 2, CEP 90010000, PORTO ALEGRE,
// RS. The CEP table serves 01000000-01999999 as SAO PAULO, SP.
INSTANTIATE_TEST_SUITE_P(Casos, SacadorEdicao,
                         ::testing::Values(CasoSacador{"mesmo_sacador_outro_cep", nullptr, false, nullptr, false, false,
                                                       "01310200", nullptr, nullptr, "SAO PAULO", "SP", "01310200"},
                                           // The register's city wins over the CEP table's for the same CEP.
                                           CasoSacador{"sacador_cadastrado", CadastroBlumenau, false, "11444777000161", true,
                                                       false, nullptr, nullptr, nullptr, "BLUMENAU", "SC", "01310200"},
                                           CasoSacador{"sacador_cadastrado_sem_uf", CadastroSemUF, false, "11444777000161", true,
                                                       false, nullptr, nullptr, nullptr, "BLUMENAU", "", "89010000"},
                                           CasoSacador{"sacador_novo_pelo_cep", nullptr, false, "60701190000104", false, true,
                                                       "01310200", nullptr, nullptr, "SAO PAULO", "SP", "01310200"},
                                           CasoSacador{"sacador_novo_cep_nao_atendido", nullptr, false, "60701190000104", false,
                                                       true, "55000000", "RECIFE", "PE", "RECIFE", "PE", "55000000"},
                                           CasoSacador{"sacador_posto_onde_nao_havia", SemSacador, true, "60701190000104", false,
                                                       true, "01310200", nullptr, nullptr, "SAO PAULO", "SP", "01310200"}),
                         [](const ::testing::TestParamInfo<CasoSacador> &i) { return std::string(i.param.nome); });

// A drawer's CEP changed and left for an option, which runs no check: the
// save still takes the city and UF of the new CEP.
TEST_F(SacadorEdicao, CepDeixadoSemConferenciaAindaDaACidadeNaGravacao)
{
    inserirTitulo({.completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    ASSERT_TRUE(focar(t->sacador->cep));
    t->sacador->cep->selectAll();
    for (QChar c : QStringLiteral("01310200"))
        QTest::keyClick(t->sacador->cep, c.toLatin1());
    clicar(t->optImprimeBanco);
    EXPECT_EQ(t->sacador->cidade->text(), QStringLiteral("PORTO ALEGRE"));

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    ASSERT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso.")) << textos().join(u'|').toStdString();
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cidade_Sacador")), QStringLiteral("'SAO PAULO'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("UF_Sacador")), QStringLiteral("'SP'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("cep_sacador")), QStringLiteral("'01310200'"));
}

// The drawer left as it was loaded asks the register nothing and keeps its
// city, even where the register holds it with another.
TEST_F(SacadorEdicao, SacadorInalteradoNaoPerguntaNemMuda)
{
    inserirTitulo({.completo = false});
    gCnnBanco.executar(QStringLiteral(
        "INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado, Cidade_sacado,"
        " CEP_sacado, UF_sacado, Ult_atualizacao) VALUES ('11222333000181', 'J', 'SACADOR LTDA', 'RUA D, 4', 'CANOAS',"
        " '92010000', 'RS', '')"));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    ASSERT_TRUE(focar(t->sacador->inscricao));
    QTest::keyClick(t->sacador->inscricao, Qt::Key_Tab);
    ASSERT_TRUE(focar(t->sacador->cep));
    QTest::keyClick(t->sacador->cep, Qt::Key_Tab);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->sacador->endereco->text(), QStringLiteral("AV B, 2"));
    EXPECT_EQ(t->sacador->cidade->text(), QStringLiteral("PORTO ALEGRE"));
    EXPECT_EQ(t->sacador->uf->currentText(), QStringLiteral("RS"));
}

} // namespace
} // namespace fx::teste::edicao
