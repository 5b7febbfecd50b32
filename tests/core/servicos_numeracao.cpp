// The keys numbered as "the greatest + 1": what each counts from, what it
// refuses, and that two workstations saving at once never get one number.

#include "core/procedimentos/numeracao.h"

#include "core/procedimentos/titulos.h"
#include "core/valores/datas.h"

#include "tests/core/banco_apoio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <set>
#include <thread>
#include <vector>

namespace {

using fx::Conexao;
using fx::Data;
using fx::gCnnBanco;
using fx::Transacao;
using fx::teste::inserirTitulo;
using fx::teste::numeroDoErro;
namespace numeracao = fx::numeracao;

using fx::teste::CedenteA;
using fx::teste::CedenteB;

// The stored last number is a QVariant, so cases can store NULL, empty text or non-numeric text.
// The row goes in through gCnnBanco unless another connection is passed.
void inserirCedente(const QString &codigo, const QVariant &ultimo, Conexao &c = gCnnBanco)
{
    c.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Guarda_ultimo_nosso_numero) VALUES (?, ?)"), {codigo, ultimo});
}

// The stored value is read back to prove that asking for a number never writes it.
QVariant ultimoGuardado(const QString &codigo)
{
    return gCnnBanco.valorUnico(QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                {codigo});
}

// A key given on its own, inside a transaction of its own.
template <typename F>
auto dentroDeTransacao(F f)
{
    // The transaction is opened on the default connection before f runs and confirmed only after f
    // returns. SerieDeParcelasTomaNumerosSeguidos shows that leaving a Transacao without confirmar
    // undoes what was done inside it.
    Transacao t;
    auto r = f();
    t.confirmar();
    return r;
}

class NumeracaoTest : public ::testing::Test {
protected:
    fx::teste::Ambiente amb; // today is 15/03/2024
};

// --- Cod_Titulo -----------------------------------------------------------

TEST_F(NumeracaoTest, CodTituloContaTambemOsTitulosLimpos)
{
    // Each case empties both tables and keeps at most one title in each. The next key is the
    // greater of the two highest keys plus 1; for example, 57 live and 80 cleaned up gives 81.
    const struct {
        std::optional<qint64> vivo;     // highest Cod_Titulo in TBTITULO
        std::optional<qint64> excluido; // and in TBTITULO_EXCLUIDO
        qint64 proximo;
    } casos[] = {
        {std::nullopt, std::nullopt, 1},
        {std::nullopt, 57, 58},
        {80, 57, 81},
        {57, 80, 81}, // the twin holds the highest key
        {41, 41, 42},
        {9, std::nullopt, 10},
        {99999999, 100000000, 100000001},
        {4294967296, std::nullopt, 4294967297}, // keys are 64-bit
    };
    for (const auto &c : casos) {
        // -1 in the trace marks a table left empty.
        SCOPED_TRACE(testing::Message() << c.vivo.value_or(-1) << " / " << c.excluido.value_or(-1));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO_EXCLUIDO"));
        if (c.vivo)
            inserirTitulo(*c.vivo, CedenteA, QStringLiteral("00000002"));
        if (c.excluido)
            inserirTitulo(*c.excluido, CedenteA, QStringLiteral("00000003"), QStringLiteral("TBTITULO_EXCLUIDO"));
        // The key is asked for inside a transaction, which NumeroParaGravarSoDentroDeTransacao
        // shows is required.
        EXPECT_EQ(dentroDeTransacao([] { return numeracao::proximoCodTitulo(gCnnBanco); }), c.proximo);
    }
}

// --- nosso número -------------------------------------------------------------

// The exhausted count's refusal, as the screens with the nosso número
// field tell it: a number typed there still saves.
const QString Esgotado = QStringLiteral("Nosso número esgotado para este beneficiário. Informe o nosso número.");

TEST_F(NumeracaoTest, ProximoNossoNumeroDoUltimoGuardado)
{
    using numeracao::TipoRecusa;
    // %1 takes the stored value as it was, so the refusal quotes it unchanged, for example "-5".
    const QString naoNumerico = QStringLiteral("O último nosso número guardado para este beneficiário (%1) não é numérico."
                                               " Informe o nosso número.");
    // The cases show NULL, empty text and "0" all start at 00000001. Spaces around the stored
    // value are ignored, and the answer is padded to 8 digits. Stored values of 99999999 and above
    // are refused as exhausted, and text that is not a number is refused as not numeric.
    const struct {
        QVariant guardado;
        QString texto;  // the number given, or empty
        QString recusa; // or the refusal
        TipoRecusa tipo;
    } casos[] = {
        {QVariant(), QStringLiteral("00000001"), {}, TipoRecusa::Nenhuma}, // before the first title
        {QStringLiteral(""), QStringLiteral("00000001"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral("0"), QStringLiteral("00000001"), {}, TipoRecusa::Nenhuma}, // right after the inclusion
        {QStringLiteral("00000041"), QStringLiteral("00000042"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral("41"), QStringLiteral("00000042"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral(" 00000041 "), QStringLiteral("00000042"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral("00000099"), QStringLiteral("00000100"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral("99999998"), QStringLiteral("99999999"), {}, TipoRecusa::Nenhuma},
        {QStringLiteral("99999999"), {}, Esgotado, TipoRecusa::Esgotado},
        {QStringLiteral("100000000"), {}, Esgotado, TipoRecusa::Esgotado},
        {QStringLiteral("123456789012345678901234567890"), {}, Esgotado, TipoRecusa::Esgotado},
        {QStringLiteral("abc"), {}, naoNumerico.arg(QStringLiteral("abc")), TipoRecusa::UltimoNaoNumerico},
        {QStringLiteral("0000004a"), {}, naoNumerico.arg(QStringLiteral("0000004a")), TipoRecusa::UltimoNaoNumerico},
        {QStringLiteral("-5"), {}, naoNumerico.arg(QStringLiteral("-5")), TipoRecusa::UltimoNaoNumerico},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE("guardado: " + (c.guardado.isNull() ? std::string("NULL") : c.guardado.toString().toStdString()));
        // Emptying TBCEDENTE keeps each case to the two rows it inserts.
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEDENTE"));
        inserirCedente(CedenteA, c.guardado);
        // If the neighbour's 00000500 were used, CedenteA would get 00000501, which no case
        // expects.
        inserirCedente(CedenteB, QStringLiteral("00000500")); // a neighbour never counts

        // The peek runs outside any transaction, unlike the take below it. Both must give the same
        // number or the same refusal.
        const numeracao::NumeroOuRecusa espiado = numeracao::espiarProximoNossoNumero(gCnnBanco, CedenteA);
        const numeracao::NumeroOuRecusa dado = dentroDeTransacao(
            [] { return numeracao::proximoNossoNumero(gCnnBanco, CedenteA); });
        for (const numeracao::NumeroOuRecusa &n : {espiado, dado}) {
            EXPECT_EQ(n.ok(), c.recusa.isEmpty());
            EXPECT_EQ(n.texto(), c.texto);
            EXPECT_EQ(n.motivo(), c.recusa);
            EXPECT_EQ(n.tipo(), c.tipo);
            // valor is 0 on a refusal, and otherwise the number of the text, as 42 for "00000042".
            EXPECT_EQ(n.valor(), n ? c.texto.toLongLong() : 0);
        }
        // Asking writes nothing: the save stores the number it used.
        EXPECT_EQ(ultimoGuardado(CedenteA), c.guardado);
    }
}

// A last number stored behind the beneficiary's titles: the number given,
// shown or taken, is the first after it that no title of the beneficiary
// holds, live or cleaned up, in either stored form; a neighbour's titles
// never count.
TEST_F(NumeracaoTest, NossoNumeroPulaOsQueOsTitulosDoBeneficiarioJaTem)
{
    // In the third case the stored value is 0, and titles hold 1, 2, "3" (stored without zeros)
    // and 5, live or cleaned up. The numbers 1, 2 and 3 are skipped, and 4 is the first free one.
    const struct {
        QString guardado;
        std::vector<std::pair<QString, const char *>> titulos; // nosso número, table
        QString texto;                                         // the number given, or empty
    } casos[] = {
        {QStringLiteral("00000041"), {{QStringLiteral("00000042"), "TBTITULO"}}, QStringLiteral("00000043")},
        {QStringLiteral("00000041"), {{QStringLiteral("00000042"), "TBTITULO_EXCLUIDO"}}, QStringLiteral("00000043")},
        {QStringLiteral("0"),
         {{QStringLiteral("00000001"), "TBTITULO_EXCLUIDO"},
          {QStringLiteral("00000002"), "TBTITULO"},
          {QStringLiteral("3"), "TBTITULO_EXCLUIDO"},
          {QStringLiteral("00000005"), "TBTITULO"}},
         QStringLiteral("00000004")},
        // Held numbers below the last one or past the first free one change nothing.
        {QStringLiteral("00000041"),
         {{QStringLiteral("00000040"), "TBTITULO"}, {QStringLiteral("00000043"), "TBTITULO"}},
         QStringLiteral("00000042")},
        {QStringLiteral("99999998"), {{QStringLiteral("99999999"), "TBTITULO_EXCLUIDO"}}, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.guardado.toStdString() + " " + std::to_string(c.titulos.size()));
        // All three tables are emptied, so titles from the previous case cannot be counted.
        for (const char *tabela : {"TBCEDENTE", "TBTITULO", "TBTITULO_EXCLUIDO"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM ") + QLatin1String(tabela));
        inserirCedente(CedenteA, c.guardado);
        inserirCedente(CedenteB, QStringLiteral("00000000"));
        // Each title gets its own Cod_Titulo, counting from 1 in each case.
        qint64 cod = 1;
        for (const auto &[numero, tabela] : c.titulos)
            inserirTitulo(cod++, CedenteA, numero, QString::fromLatin1(tabela));
        // The neighbour holds the numbers CedenteA is given.
        inserirTitulo(cod++, CedenteB, c.texto.isEmpty() ? QStringLiteral("00000001") : c.texto);

        const numeracao::NumeroOuRecusa espiado = numeracao::espiarProximoNossoNumero(gCnnBanco, CedenteA);
        const numeracao::NumeroOuRecusa dado = dentroDeTransacao(
            [] { return numeracao::proximoNossoNumero(gCnnBanco, CedenteA); });
        for (const numeracao::NumeroOuRecusa &n : {espiado, dado}) {
            EXPECT_EQ(n.texto(), c.texto);
            EXPECT_EQ(n.motivo(), c.texto.isEmpty() ? Esgotado : QString());
            EXPECT_EQ(n.tipo(), c.texto.isEmpty() ? numeracao::TipoRecusa::Esgotado : numeracao::TipoRecusa::Nenhuma);
        }
        // The stored value is not moved by the peek or by the take.
        EXPECT_EQ(ultimoGuardado(CedenteA), QVariant(c.guardado));
    }
}

TEST_F(NumeracaoTest, NossoNumeroDeBeneficiarioSemLinhaComecaEmUm)
{
    // Only CedenteB has a row, so CedenteA has no stored last number and starts at 00000001, not
    // at 501.
    inserirCedente(CedenteB, QStringLiteral("00000500"));
    const auto n = dentroDeTransacao([] { return numeracao::proximoNossoNumero(gCnnBanco, CedenteA); });
    ASSERT_TRUE(n);
    EXPECT_EQ(n.texto(), QStringLiteral("00000001"));
    // The key is compared exactly as stored.
    EXPECT_EQ(numeracao::espiarProximoNossoNumero(gCnnBanco, QStringLiteral(" ") + CedenteB).texto(), QStringLiteral("00000001"));
}

// Whether the beneficiary has a title of a number: any title, live or
// cleaned up (what a typed number is refused for), and a live title only
// (what the entry screen asks of the number it showed).
TEST_F(NumeracaoTest, NossoNumeroExisteEntreOsVivosEOsLimposDoBeneficiario)
{
    // Each beneficiary has one live title and one cleaned-up title. The numbers are compared as
    // numbers, so "123" matches 123 and "00000041" matches 41.
    inserirTitulo(1, CedenteA, QStringLiteral("00000041"));
    inserirTitulo(2, CedenteA, QStringLiteral("123")); // stored without leading zeros
    inserirTitulo(3, CedenteA, QStringLiteral("00000007"), QStringLiteral("TBTITULO_EXCLUIDO"));
    inserirTitulo(4, CedenteB, QStringLiteral("00000050"));
    inserirTitulo(5, CedenteB, QStringLiteral("00000060"), QStringLiteral("TBTITULO_EXCLUIDO"));
    // existe counts both tables, while vivo counts only TBTITULO.
    const struct {
        QString cedente;
        qint64 numero;
        bool existe;
        bool vivo;
    } casos[] = {
        {CedenteA, 41, true, true},
        {CedenteA, 123, true, true},
        {CedenteA, 7, true, false}, // cleaned up, still the beneficiary's
        {CedenteA, 42, false, false},
        {CedenteA, 50, false, false}, // another beneficiary's
        {CedenteA, 60, false, false},
        {CedenteB, 50, true, true},
        {CedenteB, 60, true, false},
        {CedenteB, 41, false, false},
        {QStringLiteral("x' OR '1'='1"), 41, false, false},
    };
    // The last case, a code holding quotes and an OR, still answers false, as any beneficiary with
    // no titles does.
    for (const auto &c : casos) {
        SCOPED_TRACE(testing::Message() << c.cedente.toStdString() << " " << c.numero);
        EXPECT_EQ(numeracao::nossoNumeroExiste(gCnnBanco, c.cedente, c.numero), c.existe);
        EXPECT_EQ(numeracao::nossoNumeroEmTituloVivo(gCnnBanco, c.cedente, c.numero), c.vivo);
    }
}

TEST_F(NumeracaoTest, SerieDeParcelasTomaNumerosSeguidos)
{
    // The stored last number is 41, so the series should start at 00000042.
    inserirCedente(CedenteA, QStringLiteral("00000041"));
    // The only title is CedenteB's cleaned-up title with Cod_Titulo 57. Cod_Titulo counts
    // cleaned-up titles too, so it starts at 58, and B's nosso número does not affect CedenteA.
    inserirTitulo(57, CedenteB, QStringLiteral("00000001"), QStringLiteral("TBTITULO_EXCLUIDO"));

    // The save's steps for each parcel: number, insert, store the last number.
    const auto salvarSerie = [](int parcelas, bool confirmar) {
        std::vector<std::pair<qint64, QString>> dados;
        // One transaction holds the whole series, so each parcel's key sees the titles and last
        // number written by the parcels before it.
        Transacao t;
        for (int i = 0; i < parcelas; ++i) {
            const qint64 cod = numeracao::proximoCodTitulo(gCnnBanco);
            const numeracao::NumeroOuRecusa nn = numeracao::proximoNossoNumero(gCnnBanco, CedenteA);
            // A refusal ends the series early, returning only the parcels already numbered.
            if (!nn)
                return dados;
            inserirTitulo(cod, CedenteA, nn.texto());
            // The last number is stored after each parcel, as the save does, so the next parcel
            // counts on from it.
            EXPECT_TRUE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, CedenteA, nn.texto()));
            dados.emplace_back(cod, nn.texto());
        }
        if (confirmar)
            t.confirmar();
        return dados;
    };

    // Three parcels from 57 and 41 give Cod_Titulo 58 to 60 and nosso número 42 to 44.
    const std::vector<std::pair<qint64, QString>> esperado = {
        {58, QStringLiteral("00000042")}, {59, QStringLiteral("00000043")}, {60, QStringLiteral("00000044")}};
    // A series that fails is undone whole, and the numbers are not used up.
    EXPECT_EQ(salvarSerie(3, false), esperado);
    // The first run did not confirm, so the stored last number and TBTITULO are back as they were.
    // The second run therefore gives the same numbers again.
    EXPECT_EQ(ultimoGuardado(CedenteA), QVariant(QStringLiteral("00000041")));
    EXPECT_EQ(fx::teste::contar(QStringLiteral("TBTITULO")), 0);

    EXPECT_EQ(salvarSerie(3, true), esperado);
    EXPECT_EQ(ultimoGuardado(CedenteA), QVariant(QStringLiteral("00000044")));
    // After confirming, 43 is held by a live title of CedenteA.
    EXPECT_TRUE(numeracao::nossoNumeroExiste(gCnnBanco, CedenteA, 43));
}

TEST_F(NumeracaoTest, SerieQueChegaAoFimDosNossosNumerosERecusada)
{
    // From 99999998, only one number is left before the count runs out.
    inserirCedente(CedenteA, QStringLiteral("99999998"));
    Transacao t;
    const auto primeiro = numeracao::proximoNossoNumero(gCnnBanco, CedenteA);
    ASSERT_TRUE(primeiro);
    EXPECT_EQ(primeiro.texto(), QStringLiteral("99999999"));
    // Once 99999999 is stored, the next take inside the same transaction sees it and is refused.
    ASSERT_TRUE(fx::BprAtualizaUltimoNossoNumero(gCnnBanco, CedenteA, primeiro.texto()));
    const auto segundo = numeracao::proximoNossoNumero(gCnnBanco, CedenteA);
    EXPECT_FALSE(segundo);
    EXPECT_EQ(segundo.tipo(), numeracao::TipoRecusa::Esgotado);
    EXPECT_EQ(segundo.motivo(), Esgotado);
    // A refusal carries no number text at all.
    EXPECT_EQ(segundo.texto(), QString());
}

// --- cod_alteracao, COD_LIMPEZA, groups, message models ----------------------------

TEST_F(NumeracaoTest, CodAlteracaoContaSoATabelaViva)
{
    // The same row goes into either table, so the cases can choose which table holds the highest
    // code.
    const auto pedido = [](const QString &tabela, qint64 cod) {
        gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (cod_alteracao, cod_cedente, nosso_numero, situacao_titulo)"
                                          " VALUES (?, ?, '00000001', 'A')")
                               .arg(tabela),
                           {cod, CedenteA});
    };
    // The cleaned-up table is never consulted, so a lone 90 there still gives 1. A code past the
    // 32-bit range, 2147483647 + 1, is given as is.
    const struct {
        std::optional<qint64> vivo, excluido;
        qint64 proximo;
    } casos[] = {
        {std::nullopt, std::nullopt, 1},
        {5, std::nullopt, 6},
        {5, 90, 6}, // the cleaned-up copy is not consulted
        {std::nullopt, 90, 1},
        {2147483647, std::nullopt, 2147483648},
    };
    for (const auto &c : casos) {
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO_EXCLUIDO"));
        if (c.vivo)
            pedido(QStringLiteral("TBALTERACAO_TITULO"), *c.vivo);
        if (c.excluido)
            pedido(QStringLiteral("TBALTERACAO_TITULO_EXCLUIDO"), *c.excluido);
        EXPECT_EQ(dentroDeTransacao([] { return numeracao::proximoCodAlteracao(gCnnBanco); }), c.proximo);
    }
}

TEST_F(NumeracaoTest, CodLimpezaPassaDoLimiteAntigo)
{
    const struct {
        std::vector<qint64> lotes;
        qint64 proximo;
    } casos[] = {
        {{}, 1},
        {{0}, 1}, // a batch 0 counts as none
        {{1, 2, 5}, 6},
        {{32767}, 32768}, // the old program stopped here
    };
    for (const auto &c : casos) {
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBLIMPEZA"));
        // TBLIMPEZA is filled by position: batch number, date and time, user letter, kind.
        for (const qint64 lote : c.lotes)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBLIMPEZA VALUES (?, '01/03/2024 10:00:00', 'U', 'LIMPEZA NORMAL')"),
                               {lote});
        EXPECT_EQ(dentroDeTransacao([] { return numeracao::proximoCodLimpeza(gCnnBanco); }), c.proximo);
    }
}

// The count takes the highest code plus 1 and never fills gaps, so 3 and 7 give 8, not 4.
TEST_F(NumeracaoTest, CodGrupoSacado)
{
    EXPECT_EQ(dentroDeTransacao([] { return numeracao::proximoCodGrupoSacado(gCnnBanco); }), 1);
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado, nome_grupo_sacado) VALUES (3, 'a'), (7, 'b')"));
    EXPECT_EQ(dentroDeTransacao([] { return numeracao::proximoCodGrupoSacado(gCnnBanco); }), 8);
}

TEST_F(NumeracaoTest, CodMensagemContaCadaLocalApart)
{
    // The front table holds 1 and 3, and the back table holds 10.
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_FRENTE (Cod_mensagem) VALUES (1), (3)"));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBMENS_VERSO (Cod_mensagem) VALUES (10)"));
    const struct {
        const char *letra;
        qint64 proximo;
    } casos[] = {{"F", 4}, {"f", 4}, {"V", 11}, {"B", 1}, {"C", 1}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.letra);
        const QString letra = QString::fromLatin1(c.letra);
        EXPECT_EQ(dentroDeTransacao([&] { return numeracao::proximoCodMensagem(gCnnBanco, letra); }), c.proximo);
    }
    // A transaction is open, so the errors below come from the letter alone and not from a missing
    // transaction.
    Transacao t;
    // Any other letter, an empty letter or a letter with a command appended is refused with
    // ErroComando.
    for (const char *letra : {"X", "", "FRENTE; DROP TABLE TBMENS_FRENTE"})
        EXPECT_EQ(numeroDoErro([&] { numeracao::proximoCodMensagem(gCnnBanco, QString::fromLatin1(letra)); }),
                  fx::dados::ErroComando)
            << letra;
}

// --- the day's remittance number ---------------------------------------------------

// The day's number counts past the beneficiaries' last remittances of the
// day and past every remittance of that day a restore took back (its file
// may be at the bank, while the restored counter went back before it).
TEST_F(NumeracaoTest, NumeroRemessaDoDia)
{
    const Data hoje = Data::hoje();
    // The fixture fixes today, so the dates below are known, and a different date would make every
    // case meaningless.
    ASSERT_EQ(hoje.ddMmAaaa(), QStringLiteral("15/03/2024"));
    const QString ontem = hoje.somarDias(-1).ddMmAaaa();
    const QString dia = hoje.ddMmAaaa();
    // For example, "o restore voltou à 2 e desfez a 3 e a 4" has a last remittance of 2 and
    // taken-back remittances 4 and 3. The highest of these, 4, gives 5. A date that is not today,
    // like ontem, counts for nothing.
    const struct {
        const char *nome;
        std::vector<std::pair<QString, QVariant>> remessas;  // per beneficiary: date and number of its last
        std::vector<std::pair<QString, QVariant>> retomadas; // taken back by a restore: date and number
        qint64 proximo;
    } casos[] = {
        {"nenhuma remessa ainda", {{QString(), 0}}, {}, 1},
        {"só ontem", {{ontem, 4}}, {}, 1},
        {"hoje a 4", {{dia, 4}}, {}, 5},
        {"hoje, de vários beneficiários", {{dia, 2}, {dia, 4}, {ontem, 9}}, {}, 5},
        {"hoje, outro beneficiário à frente", {{dia, 4}, {dia, 7}}, {}, 8},
        {"número que não é número", {{dia, QStringLiteral("abc")}}, {}, 1},
        {"número guardado como texto", {{dia, QStringLiteral("6")}}, {}, 7},
        {"o restore desfez a primeira do dia", {{ontem, 4}}, {{dia, 1}}, 2},
        {"o restore voltou à 2 e desfez a 3 e a 4", {{dia, 2}}, {{dia, 4}, {dia, 3}}, 5},
        {"desfeita pelo restore num beneficiário sem remessa", {{QString(), 0}}, {{dia, 2}}, 3},
        {"o dia já passou da desfeita", {{dia, 5}}, {{dia, 3}}, 6},
        {"desfeita de outro dia", {{dia, 2}}, {{ontem, 7}}, 3},
        {"desfeita com número guardado como texto", {{dia, 1}}, {{dia, QStringLiteral("3")}}, 4},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEDENTE"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_RETOMADA"));
        int i = 0;
        // Each beneficiary row gets a distinct code built from a running counter.
        for (const auto &[data, numero] : c.remessas)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, data_ult_remessa, num_ult_remessa)"
                                              " VALUES (?, ?, ?)"),
                               {QStringLiteral("000100000000%1").arg(++i), data, numero});
        // The same counter numbers the taken-back rows, so their Cod_remessa never repeats within
        // a case.
        for (const auto &[data, numero] : c.retomadas)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa,"
                                              " num_remessa) VALUES (?, '0001000000001', ?, ?)"),
                               {++i, data, numero});
        // The peek needs no transaction, and it must match the number taken inside one.
        EXPECT_EQ(numeracao::espiarNumeroRemessa(gCnnBanco, hoje), c.proximo);
        EXPECT_EQ(dentroDeTransacao([&] { return numeracao::proximoNumeroRemessa(gCnnBanco, hoje); }), c.proximo);
    }
}

// --- the transaction -------------------------------------------------------------

// Each key that is written, with a way to take it as the screens do.
struct Chave {
    const char *nome;
    // Each key takes the next number the way the screens do, on the connection it is given.
    std::function<qint64(Conexao &)> proximo;
    // Writes the number as its command would, for the given beneficiary.
    std::function<void(Conexao &, qint64, const QString &)> gravar;
};

std::vector<Chave> chaves()
{
    return {
        {"Cod_Titulo", [](Conexao &c) { return numeracao::proximoCodTitulo(c); },
         [](Conexao &c, qint64 n, const QString &ced) {
             c.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (?, ?, ?)"),
                        {n, ced, numeracao::textoNossoNumero(n)});
         }},
        {"nosso número",
         [](Conexao &c) {
             // A refusal becomes -1, so any check that expects a positive number fails on it.
             const auto n = numeracao::proximoNossoNumero(c, CedenteA);
             return n ? n.valor() : -1;
         },
         [](Conexao &c, qint64 n, const QString &) {
             // Only CedenteA's stored last number is written, whichever beneficiary is passed, so
             // both stations move the same counter.
             c.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ? WHERE Cod_cedente = ?"),
                        {numeracao::textoNossoNumero(n), CedenteA});
         }},
        {"cod_alteracao", [](Conexao &c) { return numeracao::proximoCodAlteracao(c); },
         [](Conexao &c, qint64 n, const QString &ced) {
             c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                       " situacao_titulo) VALUES (?, ?, '1', 'A')"),
                        {n, ced});
         }},
        {"COD_LIMPEZA", [](Conexao &c) { return numeracao::proximoCodLimpeza(c); },
         [](Conexao &c, qint64 n, const QString &) {
             c.executar(QStringLiteral("INSERT INTO TBLIMPEZA VALUES (?, '15/03/2024 10:00:00', 'U', 'LIMPEZA NORMAL')"), {n});
         }},
        {"remessa", [](Conexao &c) { return numeracao::proximoNumeroRemessa(c, Data::hoje()); },
         [](Conexao &c, qint64 n, const QString &ced) {
             // Today's date and number go into the beneficiary's row, which is what the day's
             // remittance count reads.
             c.executar(QStringLiteral("UPDATE TBCEDENTE SET data_ult_remessa = ?, num_ult_remessa = ? WHERE Cod_cedente = ?"),
                        {Data::hoje().ddMmAaaa(), n, ced});
         }},
        {"Cod_mensagem", [](Conexao &c) { return numeracao::proximoCodMensagem(c, u"V"); },
         [](Conexao &c, qint64 n, const QString &) {
             c.executar(QStringLiteral("INSERT INTO TBMENS_VERSO (Cod_mensagem) VALUES (?)"), {n});
         }},
        {"cod_grupo_sacado", [](Conexao &c) { return numeracao::proximoCodGrupoSacado(c); },
         [](Conexao &c, qint64 n, const QString &) {
             c.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO (cod_grupo_sacado) VALUES (?)"), {n});
         }},
    };
}

// Every key refuses with ErroComando unless the connection asking has a transaction open.
TEST_F(NumeracaoTest, NumeroParaGravarSoDentroDeTransacao)
{
    inserirCedente(CedenteA, QStringLiteral("00000041"));
    for (const Chave &k : chaves()) {
        SCOPED_TRACE(k.nome);
        EXPECT_EQ(numeroDoErro([&] { k.proximo(gCnnBanco); }), fx::dados::ErroComando);
        // A transaction on another connection does not count for this one.
        Conexao outra(QStringLiteral("outra"));
        outra.abrir(amb.caminhoBanco());
        {
            Transacao t(outra);
            EXPECT_EQ(numeroDoErro([&] { k.proximo(gCnnBanco); }), fx::dados::ErroComando);
        }
        // Once gCnnBanco has its own transaction, every key gives a positive number.
        Transacao t;
        EXPECT_GT(k.proximo(gCnnBanco), 0);
    }
}

// Two workstations on one database file: while one holds its save open,
// the other cannot begin its own; once the first has committed, the second
// gets the next number. What the second only peeks at meanwhile is the
// number the first is about to use, which is why the peek is never written.
TEST_F(NumeracaoTest, DuasEstacoesNaoTomamOMesmoNumero)
{
    inserirCedente(CedenteA, QStringLiteral("00000041"));
    inserirCedente(CedenteB, QStringLiteral("0"));
    Conexao outra(QStringLiteral("outraEstacao"));
    // A short wait makes the second station's blocked begin fail quickly with BancoOcupado instead
    // of hanging.
    outra.definirTempoEspera(20);
    outra.abrir(amb.caminhoBanco());
    for (const Chave &k : chaves()) {
        SCOPED_TRACE(k.nome);
        qint64 primeiro = 0;
        {
            Transacao t(gCnnBanco);
            primeiro = k.proximo(gCnnBanco);
            k.gravar(gCnnBanco, primeiro, CedenteA);
            // The first station has written inside its open transaction, so the second cannot
            // begin one. The failed begin leaves no transaction open.
            EXPECT_EQ(numeroDoErro([&] { Transacao t2(outra); }), fx::dados::BancoOcupado);
            EXPECT_FALSE(outra.transacaoAberta());
            t.confirmar();
        }
        Transacao t2(outra);
        const qint64 segundo = k.proximo(outra);
        // The second station sees the first one's committed write, so it gets exactly the next
        // number.
        EXPECT_EQ(segundo, primeiro + 1);
        k.gravar(outra, segundo, CedenteB);
        t2.confirmar();
    }
    // For the nosso número key, the first station stored 42 and the second 43, both for CedenteA,
    // so the peek now gives 44.
    EXPECT_EQ(numeracao::espiarProximoNossoNumero(outra, CedenteA).texto(), QStringLiteral("00000044"));

    // The peek reads what is committed.
    Transacao t(gCnnBanco);
    // The take here writes nothing, so another station peeking still sees the committed 43 and
    // gets the same 44.
    const auto n = numeracao::proximoNossoNumero(gCnnBanco, CedenteA);
    ASSERT_TRUE(n);
    EXPECT_EQ(numeracao::espiarProximoNossoNumero(outra, CedenteA).valor(), n.valor());
}

// The same with the two saves truly at the same time, each on its own
// thread and connection, many times over: no number is given twice and
// none is skipped.
TEST_F(NumeracaoTest, SalvamentosSimultaneosNuncaRepetemNumero)
{
    inserirCedente(CedenteA, QStringLiteral("00000041"));
    // Two stations of 40 saves each give 80 titles.
    constexpr int Vezes = 40;
    // Each station has its own connection and list of numbers, and records a failure as text
    // rather than failing the test on its own thread.
    struct Estacao {
        Conexao conexao;
        std::vector<std::pair<qint64, qint64>> numeros; // Cod_Titulo, nosso número
        QString falha;
        explicit Estacao(const QString &nome)
            : conexao(nome)
        { }
    };
    Estacao a(QStringLiteral("estacaoA")), b(QStringLiteral("estacaoB"));
    const QString caminho = amb.caminhoBanco();
    const auto trabalhar = [&caminho](Estacao &e) {
        try {
            // The long wait lets each station wait for the other's commit instead of failing with
            // a busy error.
            e.conexao.definirTempoEspera(30000);
            e.conexao.abrir(caminho);
            for (int i = 0; i < Vezes; ++i) {
                Transacao t(e.conexao);
                const qint64 cod = numeracao::proximoCodTitulo(e.conexao);
                const numeracao::NumeroOuRecusa nn = numeracao::proximoNossoNumero(e.conexao, CedenteA);
                // A refusal is turned into an Erro, so it is caught below and reported as the
                // station's failure.
                if (!nn)
                    throw fx::Erro(0, nn.motivo());
                e.conexao.executar(
                    QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero) VALUES (?, ?, ?)"),
                    {cod, CedenteA, nn.texto()});
                e.conexao.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = ? WHERE Cod_cedente = ?"),
                                   {nn.texto(), CedenteA});
                t.confirmar();
                e.numeros.emplace_back(cod, nn.valor());
            }
        } catch (const fx::Erro &erro) {
            e.falha = erro.descricao();
        }
        // The connection is closed whether the loop ended or threw.
        e.conexao.fechar();
    };
    // std::ref lets each thread fill its own station in place, so a and b can be read after the
    // joins.
    std::thread ta(trabalhar, std::ref(a)), tb(trabalhar, std::ref(b));
    ta.join();
    tb.join();
    ASSERT_EQ(a.falha, QString());
    ASSERT_EQ(b.falha, QString());

    std::set<qint64> codigos, nossos;
    for (const Estacao *e : {&a, &b})
        for (const auto &[cod, nn] : e->numeros) {
            // insert reports false for a value already in the set, which flags a repeat.
            EXPECT_TRUE(codigos.insert(cod).second) << "Cod_Titulo repetido: " << cod;
            EXPECT_TRUE(nossos.insert(nn).second) << "nosso número repetido: " << nn;
        }
    // With 80 distinct codes running from 1 to 80, and nosso números from 42 to 121, no number was
    // given twice and none was skipped.
    ASSERT_EQ(codigos.size(), size_t(2 * Vezes));
    EXPECT_EQ(*codigos.begin(), 1);
    EXPECT_EQ(*codigos.rbegin(), 2 * Vezes);
    EXPECT_EQ(*nossos.begin(), 42);
    EXPECT_EQ(*nossos.rbegin(), 41 + 2 * Vezes);
    EXPECT_EQ(fx::teste::contar(QStringLiteral("TBTITULO")), 2 * Vezes);
}

} // namespace
