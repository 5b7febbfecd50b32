// The layouts of the remittance file's records: each table covers the 400
// columns once, and the coverage check finds a table that does not; and the
// kind of each record a remittance file holds.

#include "bankfiles/layout_remessa.h"

#include <QByteArray>
#include <QList>

#include <gtest/gtest.h>

#include <optional>

namespace fx::teste::layouts {
namespace {

using bankfiles::Campo400;
using bankfiles::falhasDeCobertura;
using bankfiles::Layout400;
using bankfiles::TipoCampo;

TEST(LayoutsDaRemessa, CadaTabelaCobreAs400ColunasUmaVez)
{
    for (const Layout400 &layout : bankfiles::remessa::LayoutsRemessa) {
        SCOPED_TRACE(layout.nome);
        EXPECT_EQ(falhasDeCobertura(layout.campos), QStringList());
        EXPECT_EQ(layout.campos.front().coluna, 1);
        EXPECT_EQ(layout.campos.back().ultima(), 400);
        // In column order, each field right after the one before.
        for (size_t i = 1; i < layout.campos.size(); ++i)
            EXPECT_EQ(layout.campos[i].coluna, layout.campos[i - 1].ultima() + 1) << layout.campos[i].nome;
    }
}

TEST(LayoutsDaRemessa, ACoberturaApontaBuracosSobreposicoesEColunasDeFora)
{
    struct Caso {
        const char *nome;
        QList<Campo400> campos;
        QStringList falhas;
    };
    const QList<Caso> casos{
        {"inteira", {{"a", 1, 200, TipoCampo::Texto}, {"b", 201, 200, TipoCampo::Texto}}, {}},
        {"buraco", {{"a", 1, 100, TipoCampo::Texto}, {"b", 103, 298, TipoCampo::Texto}}, {"101-102"}},
        {"sobreposta", {{"a", 1, 101, TipoCampo::Texto}, {"b", 101, 300, TipoCampo::Texto}}, {"101"}},
        // The wrong width that once made a record of 404 columns.
        {"além da 400", {{"a", 1, 394, TipoCampo::Texto}, {"seq", 395, 10, TipoCampo::Numero}}, {"depois de 400"}},
        {"sem largura", {{"a", 1, 400, TipoCampo::Texto}, {"b", 50, 0, TipoCampo::Texto}}, {"50 (b)"}},
        {"faltando o fim", {{"a", 1, 398, TipoCampo::Texto}}, {"399-400"}},
    };
    for (const Caso &c : casos)
        EXPECT_EQ(falhasDeCobertura(c.campos), c.falhas) << c.nome;
}

// Each record a remittance file holds is part of a title's entry, of an
// alteration request or of a write-off request, by its first column and its
// occurrence; the header, the trailer and any other line are none.
TEST(LayoutsDaRemessa, OTipoDeCadaRegistro)
{
    namespace R = bankfiles::remessa;
    using R::TipoRegistroRemessa;
    // A record of 400 columns with `tipo` in column 1 and `ocorrencia` in
    // its occurrence's columns.
    const auto registro = [](QByteArrayView tipo, QByteArrayView ocorrencia) {
        QByteArray r(bankfiles::TamanhoRegistro, ' ');
        r.replace(0, tipo.size(), tipo.toByteArray());
        r.replace(R::detalhe::Ocorrencia.coluna - 1, ocorrencia.size(), ocorrencia.toByteArray());
        return r;
    };
    QByteArray header(bankfiles::TamanhoRegistro, ' ');
    header.replace(0, 9, "01REMESSA");
    const struct {
        const char *nome;
        QByteArray registro;
        std::optional<TipoRegistroRemessa> tipo;
    } casos[] = {
        {"detalhe do título", registro("1", "01"), TipoRegistroRemessa::Entrada},
        {"mensagem da frente", registro("1", "94"), TipoRegistroRemessa::Entrada},
        {"mensagem do verso", registro("1", "98"), TipoRegistroRemessa::Entrada},
        {"sacador do título", registro("1", "14"), TipoRegistroRemessa::Entrada},
        {"baixa", registro("1", "02"), TipoRegistroRemessa::Baixa},
        {"abatimento a conceder", registro("1", "04"), TipoRegistroRemessa::Alteracao},
        {"abatimento a cancelar", registro("1", "05"), TipoRegistroRemessa::Alteracao},
        {"vencimento", registro("1", "06"), TipoRegistroRemessa::Alteracao},
        {"seu número", registro("1", "08"), TipoRegistroRemessa::Alteracao},
        {"dias de protesto", registro("1", "16"), TipoRegistroRemessa::Alteracao},
        {"CEP do pagador", registro("1", "21"), TipoRegistroRemessa::Alteracao},
        {"troca do sacador", registro("1", "24"), TipoRegistroRemessa::Alteracao},
        {"outro campo abaixo de 90", registro("1", "89"), TipoRegistroRemessa::Alteracao},
        {"header", header, std::nullopt},
        {"trailer", registro("9", "  "), std::nullopt},
        {"trailer com dígitos nessas colunas", registro("9", "01"), std::nullopt},
        {"ocorrência em branco", registro("1", "  "), std::nullopt},
        {"ocorrência que não é de dígitos", registro("1", "0A"), std::nullopt},
        {"linha que acaba antes da ocorrência", QByteArray("1").append(107, ' '), std::nullopt},
        {"linha que acaba no meio da ocorrência", QByteArray("1").append(107, ' ').append('0'), std::nullopt},
        {"linha que acaba na ocorrência", QByteArray("1").append(107, ' ').append("02"), TipoRegistroRemessa::Baixa},
        {"linha vazia", QByteArray(), std::nullopt},
    };
    for (const auto &c : casos)
        EXPECT_EQ(R::tipoDoRegistro(c.registro), c.tipo) << c.nome;
}

} // namespace
} // namespace fx::teste::layouts
