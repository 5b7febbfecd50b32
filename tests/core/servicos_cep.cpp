// The CEP look-up (database side and the boxes it fills) and the agency
// check of the beneficiary code.

#include "core/arquivos/log.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/validacoes.h"
#include "core/widgets/validacep.h"

#include "core/arquivos/cp1252.h"
#include "tests/core/banco_apoio.h"
#include "tests/core/texto_apoio.h"
#include "tests/support/bloqueio.h"

#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

using fx::plataforma::Icone;
using fx::plataforma::Resposta;

const QString TextoNaoAtendida = QStringLiteral(
    "Praça não atendida por agências Quorvela ou Bancos Correspondentes.\n\n"
    "Para atualizar a tabela de CEP consulte o Manual do Usuário, item Atualização CEP.");

void inserirFaixa(const QString &inicial, const QString &final_, const QString &localidade, const QString &banco,
                  const QString &tipo)
{
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora) VALUES (?, ?, ?, ?, '0001', ?)"),
                           {inicial, final_, localidade, banco, tipo});
}

// Ranges as the bank's file gives them: the bank's own ranges carry a
// 4-character prefix before the city; city and UF fill 20 characters.
class CepTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        fx::gsTiposPortadora = QStringLiteral("BAT");
        inserirFaixa("01000000", "01999999", "0001SAO PAULO     SP", "907", "B"); // the bank's own agency
        inserirFaixa("13000000", "13999999", "campinas          sp", "237", "A"); // another collecting bank
        inserirFaixa("20000000", "20999999", "RIO DE JANEIRO    RJ", "356", "C"); // a correspondent bank
        inserirFaixa("40000000", "40999999", "SALVADOR          BA", "033", "X"); // a type never accepted
        // Two ranges hold 30500000; the first imported is not of an accepted
        // type and starts later than the second, so neither the type nor the
        // index may decide which is "the first".
        inserirFaixa("30000000", "30999999", "0002BELO HORIZONTEMG", "907", "X");
        inserirFaixa("29000000", "31000000", "OUTRA CIDADE      ES", "237", "T");
    }

    fx::teste::Ambiente amb;
};

TEST(TiposPortadora, TerceiraLetraAbreCorrespondentes)
{
    const struct {
        const char *tipos;
        QStringList aceitos;
    } casos[] = {
        {"BAT", {"B", "A", "T", "C", "R"}},
        {"BA", {"B", "A"}},
        {"BA ", {"B", "A"}},
        {"B T", {"B", "T", "C", "R"}},
        {" A", {"A"}},
        {"BATX", {"B", "A", "T", "C", "R"}}, // positions 1 to 3 only
        {"", {}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipos);
        EXPECT_EQ(fx::tiposPortadoraAceitos(QString::fromLatin1(c.tipos)), c.aceitos);
    }
}

TEST_F(CepTest, ContaFaixasDosTiposAceitos)
{
    const struct {
        const char *cep;
        const char *tipos;
        qint64 faixas;
    } casos[] = {
        {"01310100", "BAT", 1}, {"01000000", "BAT", 1},                         // both ends belong to the range
        {"01999999", "BAT", 1}, {"13500000", "BAT", 1}, {"69900000", "BAT", 0}, // no range at all
        {"40100000", "BAT", 0},                                                 // only a range of a type never accepted
        {"20000001", "BAT", 1},                                                 // a correspondent, admitted by the third letter
        {"20000001", "B T", 1}, {"20000001", "BA", 0},  {"20000001", "BA ", 0},
        {"13500000", "bat", 1}, // the types compare without regard to case
        {"30500000", "BAT", 1}, // the "X" range does not count, the "T" one does
        {"30500000", "BA", 0},  {"13500000", "", 0},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.cep) + " " + c.tipos);
        EXPECT_EQ(fx::contaFaixasCepAtendidas(fx::gCnnBanco, QString::fromLatin1(c.cep), QString::fromLatin1(c.tipos)), c.faixas);
    }
    // By default, the accepted types of the run.
    fx::gsTiposPortadora = QStringLiteral("BA");
    EXPECT_EQ(fx::contaFaixasCepAtendidas(fx::gCnnBanco, QStringLiteral("20000001")), 0);
}

TEST_F(CepTest, CepComApostrofoEhSoUmValor)
{
    EXPECT_EQ(fx::contaFaixasCepAtendidas(fx::gCnnBanco, QStringLiteral("0' OR '1"), u"BAT"), 0);
    EXPECT_FALSE(fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("' OR 1=1 --")));
}

TEST(SeparaLocalidade, CidadeDoBancoProprioSemPrefixo)
{
    const struct {
        const char *localidade;
        const char *banco;
        const char *uf;
        const char *cidade;
    } casos[] = {
        {"ABCDRIO BRANCO    AC", "907", "AC", "RIO BRANCO"},     // characters 5-18
        {"ABCDRIO BRANCO    AC", "237", "AC", "ABCDRIO BRANCO"}, // characters 1-18
        {"0001são joão      sp", "907", "SP", "SÃO JOÃO"},       // trimmed, upper case
        {"CURTA", "237", "", "CURTA"},
        {"", "907", "", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.localidade) + " " + c.banco);
        const fx::LocalidadeCep l = fx::separarLocalidade(QString::fromUtf8(c.localidade), QString::fromLatin1(c.banco));
        EXPECT_EQ(l.uf, QString::fromUtf8(c.uf));
        EXPECT_EQ(l.cidade, QString::fromUtf8(c.cidade));
    }
}

TEST_F(CepTest, LocalidadeDaPrimeiraFaixaImportadaDeQualquerTipo)
{
    std::optional<fx::LocalidadeCep> l = fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("30500000"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->cidade, QStringLiteral("BELO HORIZONTE"));
    EXPECT_EQ(l->uf, QStringLiteral("MG"));

    l = fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("40100000"));
    ASSERT_TRUE(l);
    EXPECT_EQ(l->cidade, QStringLiteral("SALVADOR"));
    EXPECT_FALSE(fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("69900000")));
}

// --- the check with the screen's boxes ---------------------------------------

class ValidaCepTest : public CepTest {
protected:
    ValidaCepTest()
    {
        uf.addItems({QString(), QStringLiteral("AC"), QStringLiteral("RJ"), QStringLiteral("SP")});
        uf.setEnabled(false);
        cidade.setEnabled(false);
        cidade.setText(QStringLiteral("ANTES"));
    }

    QStringList textos() { return amb.roteiro().textos(); }

    QComboBox uf;
    QLineEdit cidade;
};

TEST_F(ValidaCepTest, CepSemOitoDigitosEhRecusadoComAviso)
{
    for (const char *cep : {"0131010", "013101000", ""}) {
        SCOPED_TRACE(cep);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_TRUE(fx::BprValidaCep(QString::fromLatin1(cep), &uf, &cidade, false));
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        const fx::plataforma::Caixa caixa = amb.roteiro().ultima();
        EXPECT_EQ(caixa.texto, QStringLiteral("O CEP deve ter 8 dígitos"));
        EXPECT_EQ(caixa.titulo, QStringLiteral("Faturix"));
        EXPECT_EQ(caixa.icone, Icone::Informacao);
        EXPECT_EQ(cidade.text(), QStringLiteral("ANTES"));
        EXPECT_FALSE(cidade.isEnabled());
    }
}

TEST_F(ValidaCepTest, CepAtendidoPreencheUfECidade)
{
    const struct {
        const char *cep;
        const char *uf;
        const char *cidade;
    } casos[] = {
        {"01310100", "SP", "SAO PAULO"},      // the bank's own range: city from character 5
        {"13500000", "SP", "CAMPINAS"},       // another bank: from character 1, upper-cased
        {"20000001", "RJ", "RIO DE JANEIRO"}, // a correspondent
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.cep);
        uf.setCurrentIndex(0);
        cidade.clear();
        EXPECT_FALSE(fx::BprValidaCep(QString::fromLatin1(c.cep), &uf, &cidade, true));
        EXPECT_EQ(uf.currentText(), QString::fromLatin1(c.uf));
        EXPECT_EQ(cidade.text(), QString::fromLatin1(c.cidade));
    }
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_FALSE(cidade.isEnabled()); // a served CEP leaves the boxes as the screen had them
}

TEST_F(ValidaCepTest, PracaNaoAtendidaAbreOsCamposERespeitaARecusa)
{
    for (const bool recusa : {false, true}) {
        SCOPED_TRACE(recusa);
        uf.setEnabled(false);
        cidade.setEnabled(false);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        EXPECT_EQ(fx::BprValidaCep(QStringLiteral("69900000"), &uf, &cidade, recusa), recusa);
        ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
        EXPECT_EQ(amb.roteiro().ultima().texto, TextoNaoAtendida);
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
        EXPECT_TRUE(uf.isEnabled());
        EXPECT_TRUE(cidade.isEnabled());
        EXPECT_EQ(cidade.text(), QStringLiteral("ANTES"));
    }
}

TEST_F(ValidaCepTest, TerceiraLetraDecideOCorrespondente)
{
    fx::gsTiposPortadora = QStringLiteral("BA");
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprValidaCep(QStringLiteral("20000001"), &uf, &cidade, true));
    EXPECT_EQ(textos(), QStringList{TextoNaoAtendida});
}

TEST_F(ValidaCepTest, SemCaixasComoNosPedidosDeAlteracao)
{
    // Served: accepted without a look-up.
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("01310100"), nullptr, nullptr, true));
    EXPECT_TRUE(textos().isEmpty());
    // Not served: the box, then the flag decides.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("69900000"), nullptr, nullptr, false));
    EXPECT_TRUE(fx::BprValidaCep(QStringLiteral("69900000"), nullptr, nullptr, true));
    EXPECT_EQ(textos(), (QStringList{TextoNaoAtendida, TextoNaoAtendida}));
    // A UF list without a city box.
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("13500000"), &uf, nullptr, false));
    EXPECT_EQ(uf.currentText(), QStringLiteral("SP"));
}

TEST_F(ValidaCepTest, UfForaDaListaDeixaAListaComoEstava)
{
    inserirFaixa("50000000", "50999999", "RECIFE            PE", "237", "B");
    uf.setCurrentIndex(1);
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("50500000"), &uf, &cidade, false));
    EXPECT_EQ(uf.currentText(), QStringLiteral("AC"));
    EXPECT_EQ(cidade.text(), QStringLiteral("RECIFE"));

    QComboBox editavel;
    editavel.setEditable(true);
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("50500000"), &editavel, &cidade, false));
    EXPECT_EQ(editavel.currentText(), QStringLiteral("PE"));
}

// The user is told that the CEP could not be looked up; the caller's flag
// then decides as for a place not served.
TEST_F(ValidaCepTest, FalhaDoBancoEhMostradaERecusaSoQuandoPedido)
{
    fx::teste::BancoBloqueado bloqueio(amb.caminhoBanco());
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    EXPECT_TRUE(fx::BprValidaCep(QStringLiteral("01310100"), &uf, &cidade, true));
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("01310100"), &uf, &cidade, false));
    const QString esperado = QStringLiteral("Erro ao consultar o CEP 01310100.\n\n") + fx::teste::BancoBloqueado::TextoBloqueio;
    EXPECT_EQ(textos(), (QStringList{esperado, esperado}));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(cidade.text(), QStringLiteral("ANTES"));
    // The engine's own text of each lock is in the log, not in its box.
    EXPECT_EQ(amb.textoDoLog().count(QStringLiteral(": database is locked")), 2) << amb.textoDoLog().toStdString();
}

TEST_F(ValidaCepTest, CidadeRecebeOFoco)
{
    QWidget janela;
    auto *layout = new QVBoxLayout(&janela);
    auto *lista = new QComboBox;
    auto *caixa = new QLineEdit;
    lista->addItems({QStringLiteral("RJ"), QStringLiteral("SP")});
    layout->addWidget(lista);
    layout->addWidget(caixa);
    janela.show();
    janela.activateWindow();
    if (!QTest::qWaitForWindowActive(&janela))
        GTEST_SKIP() << "the platform gives no active window";
    lista->setFocus();
    ASSERT_TRUE(lista->hasFocus());
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("01310100"), lista, caixa, false));
    EXPECT_TRUE(caixa->hasFocus());

    // A disabled box cannot take the focus: that is no failure.
    lista->setFocus();
    caixa->setEnabled(false);
    EXPECT_FALSE(fx::BprValidaCep(QStringLiteral("13500000"), lista, caixa, true));
    EXPECT_EQ(caixa->text(), QStringLiteral("CAMPINAS"));
    EXPECT_TRUE(lista->hasFocus());
}

// --- agency of the beneficiary code -------------------------------------------

TEST_F(CepTest, AgenciaDoBancoProprio)
{
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBAgencia (Cod_Banco, Cod_Agencia, Nome_Agencia) VALUES"
                                          " ('907', '1234', 'CENTRO'), ('237', '5678', 'OUTRO BANCO')"));
    const QString texto = QStringLiteral("Os primeiros 4 dígitos do código do Beneficiário devem ser uma agência válida.");
    const struct {
        const char *agencia;
        bool valida;
    } casos[] = {
        {"1234", true},  {"5678", false}, // an agency of another bank
        {"9999", false}, {"123", false},  {"12'4", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.agencia);
        amb.roteiro().limpar();
        if (!c.valida)
            amb.roteiro().responder(Resposta::Ok);
        EXPECT_EQ(fx::agenciaCedenteCadastrada(fx::gCnnBanco, QString::fromLatin1(c.agencia)), c.valida);
        EXPECT_EQ(fx::BprValidaAgenciaCedente(QString::fromLatin1(c.agencia)), c.valida);
        if (c.valida) {
            EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
        } else {
            ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
            EXPECT_EQ(amb.roteiro().ultima().texto, texto);
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
            EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
        }
    }
}

} // namespace
