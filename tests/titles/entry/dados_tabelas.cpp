// The lists of the title screens over the shipped code tables, the bloqueto
// rules that restrict them, and the payer look-up.

#include "tests/titles/entry/dados_apoio.h"

#include "titles/base/tabelastitulo.h"

namespace fx::teste::titulos {
namespace {

using namespace fx::titles;

// The Ambiente member gives each test its own environment and database, and the list tests below
// read from that database.
class TabelasTest : public ::testing::Test {
protected:
    Ambiente amb;
};

// Works for any record type with a texto field and keeps the list's order, so the tests compare
// the displayed lines as they are.
template <class Registro>
QStringList textosDe(const QList<Registro> &l)
{
    QStringList r;
    for (const Registro &x : l)
        r << x.texto;
    return r;
}

// OutroCedente is inserted first but listed second, so the list is not in insertion order.
// codigoDoItemCedente reads a displayed line back into its beneficiary code.
TEST_F(TabelasTest, Beneficiarios)
{
    // A null last nosso número is enough, because only the list is read here.
    inserirCedente(OutroCedente, QVariant());
    inserirCedente(Cedente, QVariant());
    const QList<ItemCedente> l = listarCedentes(gCnnBanco);
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].texto, QStringLiteral("0001-1234567-01 - BENEFICIARIO 0001"));
    EXPECT_EQ(l[1].codigo, OutroCedente);
    EXPECT_EQ(codigoDoItemCedente(l[0].texto), Cedente);
}

// The shipped bloquetos by modality and printing party: those of the
// modality and those marked for both, in code order.
TEST_F(TabelasTest, BloquetosPorModalidadeEResponsavel)
{
    // The modality and the printing party are matched regardless of case. "T" gets the same list
    // as "D", and an unknown printing party gets an empty list.
    const struct {
        const char *cobranca, *impressao;
        QStringList textos;
    } casos[] = {
        {"C", "B", {"EMITIDO PELO BANCO (00)", "BOLETO SEM VALOR (00)"}},
        {"D", "B", {"EMITIDO PELO BANCO (00)"}},
        {"c", "c", {"ENVELOPE - CCB (01)", "CARNÊ - CSB (01)"}},
        {"D", "C", {"ENVELOPE - CCB (01)", "CARNÊ - CSB (01)"}},
        {"T", "B", {"EMITIDO PELO BANCO (00)"}},
        {"C", "X", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.cobranca) + c.impressao);
        EXPECT_EQ(textosDe(listarBloquetos(gCnnBanco, QString::fromLatin1(c.cobranca), QString::fromLatin1(c.impressao))),
                  c.textos);
    }
    // The second bloqueto has no carteira rule, and its document rule "S01" is the kind of text
    // that regraDocumento parses.
    const QList<RegistroBloqueto> l = listarBloquetos(gCnnBanco, QStringLiteral("C"), QStringLiteral("B"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[1].codBloqueto, 2);
    EXPECT_EQ(l[1].codCarteira, QString());
    EXPECT_EQ(l[1].codDocumento, QStringLiteral("S01"));
    EXPECT_EQ(l[1].indMsgFrente, QStringLiteral("N"));
    EXPECT_EQ(l[0].indMsgCedente, QStringLiteral("S"));
}

// The first letter picks the kind of rule: S means only the listed codes, N means every code
// except them, and X gives the document list two codes. An X rule leaves the carteira list free.
TEST_F(TabelasTest, RegrasDoBloqueto)
{
    const struct {
        const char *regra;
        RegraLista::Tipo carteira;
        QList<qint64> codigosCarteira;
        RegraLista::Tipo documento;
        QList<qint64> codigosDocumento;
    } casos[] = {
        {"", RegraLista::Tipo::Livre, {}, RegraLista::Tipo::Livre, {}},
        {"S12", RegraLista::Tipo::Somente, {12}, RegraLista::Tipo::Somente, {12}},
        {"s01", RegraLista::Tipo::Somente, {1}, RegraLista::Tipo::Somente, {1}},
        {"N13xx", RegraLista::Tipo::Exceto, {13}, RegraLista::Tipo::Exceto, {13}},
        {"X0151", RegraLista::Tipo::Livre, {}, RegraLista::Tipo::Dois, {1, 51}},
        {"S", RegraLista::Tipo::Livre, {}, RegraLista::Tipo::Livre, {}},
        {"S1X", RegraLista::Tipo::Somente, {}, RegraLista::Tipo::Somente, {}}, // names no row
        {"N1X", RegraLista::Tipo::Livre, {}, RegraLista::Tipo::Livre, {}},     // excludes nothing
        {"Q12", RegraLista::Tipo::Livre, {}, RegraLista::Tipo::Livre, {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.regra);
        const RegraLista rc = regraCarteira(QString::fromLatin1(c.regra));
        EXPECT_EQ(rc.tipo, c.carteira);
        EXPECT_EQ(rc.codigos, c.codigosCarteira);
        const RegraLista rd = regraDocumento(QString::fromLatin1(c.regra));
        EXPECT_EQ(rd.tipo, c.documento);
        EXPECT_EQ(rd.codigos, c.codigosDocumento);
    }
}

// Only the carteiras of exactly the modality, restricted by the rule; the
// code compared as a number ("05" is carteira 5).
TEST_F(TabelasTest, CarteirasPorRegraEModalidade)
{
    // Each case gives a rule and a modality, and expects the carteira codes listed, in order.
    const struct {
        const char *regra, *cobranca;
        QList<qint64> codigos;
    } casos[] = {
        {"", "C", {1, 2, 3, 4, 12, 13}},
        {"", "d", {5, 6}},
        {"N13", "C", {1, 2, 3, 4, 12}},
        {"S12", "C", {12}},
        {"S05", "D", {5}},
        {"S05", "C", {}},
        {"S1X", "C", {}},
        {"X0102", "C", {1, 2, 3, 4, 12, 13}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.regra) + "/" + c.cobranca);
        QList<qint64> codigos;
        for (const RegistroCarteira &r :
             listarCarteiras(gCnnBanco, QString::fromLatin1(c.regra), QString::fromLatin1(c.cobranca)))
            codigos << r.codCarteira;
        EXPECT_EQ(codigos, c.codigos);
    }
    // Carteira 13 is the last of modality C. Its prazoRegistro of 365 comes from the table, and
    // especie() yields the part of the text before the dot.
    const QList<RegistroCarteira> l = listarCarteiras(gCnnBanco, QStringLiteral("S13"), QStringLiteral("C"));
    ASSERT_EQ(l.size(), 1);
    EXPECT_EQ(l[0].texto, QStringLiteral("8058.07 - CSB - SEM REGISTRO"));
    EXPECT_EQ(l[0].especie(), QStringLiteral("8058"));
    EXPECT_EQ(l[0].prazoRegistro, 365);
    EXPECT_EQ(l[0].codRemessa, QStringLiteral("F"));
}

// A carteira without a registration term (NULL) reads as none, not as 0.
TEST_F(TabelasTest, PrazoDeRegistroNuloNaoEhZero)
{
    carteirasComPrazoNulo();
    // Carteira 1 gets NULL and carteira 2 gets a real 0, so the two cases can be read side by
    // side.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCARTEIRA SET Prazo_Registro = NULL WHERE cod_carteira = 1"));
    gCnnBanco.executar(QStringLiteral("UPDATE TBCARTEIRA SET Prazo_Registro = 0 WHERE cod_carteira = 2"));
    const QList<RegistroCarteira> l = listarCarteiras(gCnnBanco, QString(), QStringLiteral("C"));
    // At least three rows are required because l[2] is read below.
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(l[0].codCarteira, 1);
    EXPECT_FALSE(l[0].prazoRegistro.has_value());
    EXPECT_EQ(l[1].prazoRegistro, std::optional<qint64>(0));
    EXPECT_EQ(l[2].prazoRegistro, std::optional<qint64>(180));
}

TEST_F(TabelasTest, DocumentosPorRegra)
{
    const struct {
        const char *regra;
        QList<qint64> numeros;
    } casos[] = {
        {"", {1, 2, 3, 4, 9, 51, 52}}, {"S01", {1}}, {"N51", {1, 2, 3, 4, 9, 52}}, {"X0251", {2, 51}}, {"X02", {2}}, {"X", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.regra);
        QList<qint64> numeros;
        for (const RegistroDocumento &r : listarDocumentos(gCnnBanco, QString::fromLatin1(c.regra)))
            numeros << r.numeroDocumento;
        EXPECT_EQ(numeros, c.numeros);
    }
    // Document 51 requires a drawer, and the flag "S" is what comSacador reads. Document 1 does
    // not require one.
    const QList<RegistroDocumento> l = listarDocumentos(gCnnBanco, QStringLiteral("X0151"));
    ASSERT_EQ(l.size(), 2);
    EXPECT_EQ(l[0].texto, QStringLiteral("DM - DUPLICATA MERCANTIL"));
    EXPECT_FALSE(l[0].comSacador());
    EXPECT_TRUE(l[1].comSacador());
    EXPECT_EQ(l[1].indExigeSacador, QStringLiteral("S"));
}

TEST_F(TabelasTest, PesquisaDoPagador)
{
    // The register is empty before the insert, so the check can only pass once rows exist.
    EXPECT_FALSE(existeSacadoCadastrado(gCnnBanco));
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado, Endereco_sacado,"
                       " CEP_sacado, Cidade_sacado, UF_sacado) VALUES"
                       " ('2345678000195', 'j', 'EMPRESA', 'RUA A, 1', '90010000', 'PORTO ALEGRE', 'RS'),"
                       " ('ABC-9', 'O', 'OUTRO', 'RUA B', '01310000', 'SAO PAULO', 'SP')"));
    EXPECT_TRUE(existeSacadoCadastrado(gCnnBanco));

    // Stored without a leading zero and with a lower-case type: found.
    const std::optional<SacadoCadastrado> s = pesquisarSacado(gCnnBanco, QStringLiteral("02345678000195"), QStringLiteral("J"));
    ASSERT_TRUE(s);
    EXPECT_EQ(s->nome, QStringLiteral("EMPRESA"));
    EXPECT_EQ(s->endereco, QStringLiteral("RUA A, 1"));
    EXPECT_EQ(s->cep, QStringLiteral("90010000"));
    EXPECT_EQ(s->cidade, QStringLiteral("PORTO ALEGRE"));
    EXPECT_EQ(s->uf, QStringLiteral("RS"));
    // The same number under another type is someone else.
    EXPECT_FALSE(pesquisarSacado(gCnnBanco, QStringLiteral("02345678000195"), QStringLiteral("F")));
    // A free-text inscription is compared as it is.
    EXPECT_TRUE(pesquisarSacado(gCnnBanco, QStringLiteral("ABC-9"), QStringLiteral("o")));
    // The same leading zero before a free-text inscription is not ignored, so no row matches.
    EXPECT_FALSE(pesquisarSacado(gCnnBanco, QStringLiteral("0ABC-9"), QStringLiteral("O")));
}

// J needs 14 characters and F needs 11, whatever the case of the type. O accepts any text that is
// not blank, and an empty type is never complete.
TEST(InscricaoCompleta, PorTipo)
{
    const struct {
        const char *inscricao, *tipo;
        bool completa;
    } casos[] = {
        {"12345678000195", "J", true}, {"1234567800019", "J", false}, {"", "J", false},   {"52998224725", "F", true},
        {"52998224725", "f", true},    {"5299822472", "F", false},    {"ABC", "O", true}, {"  ", "O", false},
        {"52998224725", "", false},
    };
    for (const auto &c : casos)
        EXPECT_EQ(inscricaoCompleta(QString::fromLatin1(c.inscricao), QString::fromLatin1(c.tipo)), c.completa)
            << c.inscricao << "/" << c.tipo;
    EXPECT_EQ(tipoCadastroSacador(QStringLiteral("J")), QStringLiteral("J"));
    EXPECT_EQ(tipoCadastroSacador(QStringLiteral("F")), QStringLiteral("F"));
    // An empty payer type registers the drawer as F.
    EXPECT_EQ(tipoCadastroSacador(QString()), QStringLiteral("F"));
}

} // namespace
} // namespace fx::teste::titulos
