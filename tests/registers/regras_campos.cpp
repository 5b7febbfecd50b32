// The field rules of the register screens: key filters, the inscription
// mask switch, and the stamp check of a write against another workstation.

#include "registers/regras.h"

#include "core/dados/conexao.h"
#include "core/widgets/campos.h"
#include "maskfield/maskfield.h"
#include "tests/support/ambiente.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace fx::registers {
namespace {

using Filtro = void (*)(int &);

// One row of the filter table. The filter gets the key code by reference and rewrites it in place,
// so `saida` is the code after the call, and 0 means the filter refused the key.
struct CasoFiltro {
    const char *nome;
    Filtro filtro;
    int entrada;
    int saida; // 0: dropped
};

// In these rows every filter upper-cases a lowercase letter and passes backspace (8). The text
// filter refuses punctuation, the accented letters named and the control codes named Ctrl+C/V/X.
// The address filter also lets `- , . /` through but not `;`. The UF filter drops the blank, and
// the digits filter keeps only digits and backspace.
TEST(RegrasFiltros, CadaFiltroMaiusculizaEDescartaOQueNaoAceita)
{
    const CasoFiltro casos[] = {
        {"texto a", FiltroTeclaTexto, 'a', 'A'},
        {"texto Z", FiltroTeclaTexto, 'Z', 'Z'},
        {"texto 5", FiltroTeclaTexto, '5', '5'},
        {"texto branco", FiltroTeclaTexto, ' ', ' '},
        {"texto backspace", FiltroTeclaTexto, 8, 8},
        {"texto é", FiltroTeclaTexto, 0xE9, 0},
        {"texto ç", FiltroTeclaTexto, 0xE7, 0},
        {"texto hífen", FiltroTeclaTexto, '-', 0},
        {"texto vírgula", FiltroTeclaTexto, ',', 0},
        {"texto apóstrofo", FiltroTeclaTexto, '\'', 0},
        {"texto ctrl+c", FiltroTeclaTexto, 3, 0},
        {"texto ctrl+v", FiltroTeclaTexto, 22, 0},
        {"texto ctrl+x", FiltroTeclaTexto, 24, 0},
        {"endereço hífen", FiltroTeclaEndereco, '-', '-'},
        {"endereço vírgula", FiltroTeclaEndereco, ',', ','},
        {"endereço ponto", FiltroTeclaEndereco, '.', '.'},
        {"endereço barra", FiltroTeclaEndereco, '/', '/'},
        {"endereço b", FiltroTeclaEndereco, 'b', 'B'},
        {"endereço branco", FiltroTeclaEndereco, ' ', ' '},
        {"endereço ponto e vírgula", FiltroTeclaEndereco, ';', 0},
        {"endereço ã", FiltroTeclaEndereco, 0xE3, 0},
        {"uf s", FiltroTeclaUF, 's', 'S'},
        {"uf branco", FiltroTeclaUF, ' ', 0},
        {"uf 1", FiltroTeclaUF, '1', '1'},
        {"uf backspace", FiltroTeclaUF, 8, 8},
        {"dígitos 7", FiltroTeclaDigitos, '7', '7'},
        {"dígitos a", FiltroTeclaDigitos, 'a', 0},
        {"dígitos branco", FiltroTeclaDigitos, ' ', 0},
        {"dígitos backspace", FiltroTeclaDigitos, 8, 8},
    };
    for (const CasoFiltro &c : casos) {
        // Names the row in any failure below, since the loop's expectations alone would not say
        // which case broke.
        SCOPED_TRACE(c.nome);
        // A copy, because the table is const and the filter overwrites its argument.
        int k = c.entrada;
        c.filtro(k);
        EXPECT_EQ(k, c.saida);
    }
}

// The same filters fitted to a real line edit by `instalarFiltroTecla`, where a refused key leaves
// no character. Here "ab-c,d" gives "ABCD", the é is dropped and " 1" is kept, so the result is
// "ABCD 1".
TEST(RegrasFiltros, NumaCaixaDigitadaSoFicaOQueOFiltroAceita)
{
    QLineEdit nome;
    instalarFiltroTecla(&nome, FiltroTeclaTexto);
    QTest::keyClicks(&nome, QStringLiteral("ab-c,d"));
    // The é goes as one press that carries its own key and text, so the filter sees the accented
    // character itself.
    QTest::sendKeyEvent(QTest::Press, &nome, Qt::Key_Eacute, QStringLiteral("é"), Qt::NoModifier);
    QTest::keyClicks(&nome, QStringLiteral(" 1"));
    EXPECT_EQ(nome.text(), QStringLiteral("ABCD 1"));

    QLineEdit endereco;
    instalarFiltroTecla(&endereco, FiltroTeclaEndereco);
    // Comma, hyphen and blank survive the address filter, so only the letters change: "rua a,
    // 10-b" becomes "RUA A, 10-B".
    QTest::keyClicks(&endereco, QStringLiteral("rua a, 10-b"));
    EXPECT_EQ(endereco.text(), QStringLiteral("RUA A, 10-B"));

    // The paste shortcut is one of the dropped control codes.
    QLineEdit colado;
    instalarFiltroTecla(&colado, FiltroTeclaTexto);
    // The clipboard now holds the address text, so an empty `colado` below can only mean the paste
    // key was refused, not that there was nothing to paste.
    endereco.selectAll();
    endereco.copy();
    QTest::keyClick(&colado, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(colado.text().isEmpty());
}

TEST(RegrasListaUF, VinteESeteUnidadesEmOrdem)
{
    // The list must hold 27 entries already in sorted order, from AC to TO.
    const QStringList &ufs = listaUF();
    ASSERT_EQ(ufs.size(), 27);
    QStringList ordenada = ufs;
    ordenada.sort();
    EXPECT_EQ(ufs, ordenada);
    EXPECT_EQ(ufs.first(), QStringLiteral("AC"));
    EXPECT_EQ(ufs.last(), QStringLiteral("TO"));
    // The "XX" item is there to show that filling replaces the box's items instead of appending:
    // 27 items, not 28, and no chosen text.
    QComboBox cmb;
    cmb.addItem(QStringLiteral("XX"));
    preencherListaUF(&cmb);
    EXPECT_EQ(cmb.count(), 27);
    EXPECT_TRUE(cmb.currentText().isEmpty());
}

// `trocarMascaraInscricao` returns the digit count of the new mask, 11 for CPF and 14 for CNPJ.
// Its bool says whether the digits already typed are carried over.
TEST(RegrasMascaras, TrocaDeCnpjParaCpfGuardaOuNaoOsDigitos)
{
    MaskField campo;
    campo.setMask(MascarasPadrao::Cnpj);
    // Fourteen digits fill the CNPJ mask.
    campo.setClipText(QStringLiteral("11222333000181"));

    // The inclusion keeps what the CPF mask takes.
    EXPECT_EQ(trocarMascaraInscricao(&campo, TipoInscricao::Cpf, true), 11);
    // Carried into the CPF mask, only the first 11 of the 14 digits remain, and the trailing
    // "0181" is cut off.
    EXPECT_EQ(campo.Mask(), MascarasPadrao::Cpf);
    EXPECT_EQ(campo.ClipText(), QStringLiteral("11222333000"));

    // The edition leaves the field empty.
    EXPECT_EQ(trocarMascaraInscricao(&campo, TipoInscricao::Cnpj, false), 14);
    // With `false` the field is cleared. `trimmed()` lets blanks the mask leaves behind still
    // count as empty.
    EXPECT_EQ(campo.Mask(), MascarasPadrao::Cnpj);
    EXPECT_TRUE(campo.ClipText().trimmed().isEmpty());
}

// Each test starts with one TBCEDENTE row and its stamp. `alterar` tries a stamp-guarded rename of
// that row to "B".
class ConcorrenciaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        // This stamp is the one the tests pass as loaded, so in the plain case the update's where
        // clause matches the row.
        gCnnBanco.executar(QStringLiteral("insert into TBCEDENTE (Cod_cedente, Nome_cedente, ult_atualizacao) "
                                          "values ('0001000012345', 'A', '01/02/2024 08:00:00')"));
    }

    EscritaConcorrente alterar(const QString &carimboCarregado)
    {
        // `confirmar` is called only when the result is Gravado. Any other result leaves the
        // transaction unconfirmed.
        Transacao t;
        // The update sets a fresh stamp and matches on key plus loaded stamp. The second statement
        // looks up the key alone, and the tests below show it separates a changed row
        // (AlteradoPorOutro) from a deleted one (Excluido).
        EscritaConcorrente r = ConcorrenciaUltAtualizacao(
            gCnnBanco,
            QStringLiteral("update TBCEDENTE set Nome_cedente = 'B', ult_atualizacao = ? "
                           "where Cod_cedente = ? and ult_atualizacao = ?"),
            {carimboRegistro(), QStringLiteral("0001000012345"), carimboCarregado},
            QStringLiteral("select 1 from TBCEDENTE where Cod_cedente = ?"), {QStringLiteral("0001000012345")});
        if (r.resultado == ResultadoConcorrencia::Gravado)
            t.confirmar();
        return r;
    }

    QString nome() const
    {
        // No where clause is needed because the table holds only the row from SetUp.
        return gCnnBanco.valorUnico(QStringLiteral("select Nome_cedente from TBCEDENTE")).toString();
    }

    // `amb` supplies the database file path that the second connection opens.
    teste::Ambiente amb;
};

TEST_F(ConcorrenciaTeste, MesmoCarimboGravaComOCarimboDoRelogio)
{
    // The loaded stamp equals the stored one, so one row is written. The stored stamp becomes the
    // value from `carimboRegistro`, not the loaded one.
    const EscritaConcorrente r = alterar(QStringLiteral("01/02/2024 08:00:00"));
    EXPECT_EQ(r.resultado, ResultadoConcorrencia::Gravado);
    EXPECT_EQ(r.linhas, 1);
    EXPECT_EQ(nome(), QStringLiteral("B"));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("select ult_atualizacao from TBCEDENTE")).toString(),
              QStringLiteral("15/03/2024 10:00:00"));
}

TEST_F(ConcorrenciaTeste, OutraEstacaoMudouOCarimboNadaEGravado)
{
    {
        // A second named connection on the same file stands in for the other workstation. The
        // inner scope ends it before `alterar` runs.
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        // Asserting one changed row proves the other write actually landed.
        ASSERT_EQ(outra.executar(QStringLiteral("update TBCEDENTE set ult_atualizacao = '01/02/2024 09:30:00'")), 1);
    }
    // The loaded stamp is now stale, so the update matches nothing, the key lookup still finds the
    // row, and the name stays "A".
    const EscritaConcorrente r = alterar(QStringLiteral("01/02/2024 08:00:00"));
    EXPECT_EQ(r.resultado, ResultadoConcorrencia::AlteradoPorOutro);
    EXPECT_EQ(nome(), QStringLiteral("A"));
}

TEST_F(ConcorrenciaTeste, LinhaExcluidaPorOutraEstacao)
{
    {
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        // With the row gone, the key lookup finds nothing, which gives Excluido.
        ASSERT_EQ(outra.executar(QStringLiteral("delete from TBCEDENTE")), 1);
    }
    EXPECT_EQ(alterar(QStringLiteral("01/02/2024 08:00:00")).resultado, ResultadoConcorrencia::Excluido);
}

} // namespace
} // namespace fx::registers
