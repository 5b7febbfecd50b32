// A request's mark as stored (TBALTERACAO_TITULO.Resposta_sem_envio): the
// one answer earlier versions kept reads as it did, the answers of every
// kind are kept apart, and a damaged text reads as the answers it holds.

#include "remittance/marca.h"

#include "tests/support/qtgtest.h"

#include <gtest/gtest.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::MarcaPedido;
using remittance::TipoCandidato;

TEST(MarcaPedido, OTextoGuardadoELidoComoAsRespostasQueGuarda)
{
    const struct {
        const char *nome;
        TipoCandidato tipo;
        const char *texto;
        const char *relido; // the text the mark is written back as
        bool feito;
        bool emParte;
        bool recusado;
        bool incerta;
    } casos[] = {
        {"recusa de uma versão anterior", TipoCandidato::Baixa, "16 15/03/2024", "16 15/03/2024", false, false, true, false},
        {"alteração feita de uma versão anterior", TipoCandidato::Alteracao, "12 15/03/2024", "12 15/03/2024", true, false, false,
         false},
        {"o 16 de uma alteração", TipoCandidato::Alteracao, "16 15/03/2024", "16 15/03/2024", false, false, true, false},
        {"feita em parte e recusada em parte", TipoCandidato::Alteracao, "18 14/03/2024;12 13/03/2024",
         "12 13/03/2024;18 14/03/2024", false, true, false, false},
        {"baixa feita e depois recusada", TipoCandidato::Baixa, "10 13/03/2024;16 14/03/2024", "10 13/03/2024;16 14/03/2024",
         true, false, false, false},
        {"uma resposta incerta", TipoCandidato::Baixa, "?16 15/03/2024", "?16 15/03/2024", false, false, false, true},
        {"duas do mesmo tipo: fica a mais nova", TipoCandidato::Baixa, "16 15/03/2024;16 14/03/2024", "16 15/03/2024", false,
         false, true, false},
        {"vazia", TipoCandidato::Alteracao, "", "", false, false, false, false},
        {"texto estragado: só as respostas que ele tem", TipoCandidato::Alteracao, "xx;;-3 01/01/2024;?; 14 ;+5;?12 99/99/9999",
         "14;?12 99/99/9999", true, false, false, true},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        const MarcaPedido m = MarcaPedido::doTexto(caso.tipo, QString::fromUtf8(caso.texto));
        EXPECT_EQ(m.texto(), QString::fromUtf8(caso.relido));
        EXPECT_EQ(MarcaPedido::doTexto(caso.tipo, m.texto()), m);
        EXPECT_EQ(m.feito(caso.tipo), caso.feito);
        EXPECT_EQ(m.emParte(caso.tipo), caso.emParte);
        EXPECT_EQ(m.recusado(caso.tipo), caso.recusado);
        EXPECT_EQ(m.incerta.has_value(), caso.incerta);
    }
}

// Each answer takes its kind's place when it is the latest of that kind,
// whatever the order the answers come in; the same answer again changes
// nothing.
TEST(MarcaPedido, CadaRespostaFicaNoLugarDoSeuTipoEmQualquerOrdem)
{
    const struct Resposta {
        const char *codigo;
        const char *data;
        bool incerta;
    } respostas[] = {{"12", "13/03/2024", false},
                     {"18", "14/03/2024", false},
                     {"16", "12/03/2024", true},
                     {"14", "11/03/2024", false},
                     {"18", "", false}};
    std::vector<int> ordem{0, 1, 2, 3, 4};
    const auto marcar = [&respostas](const std::vector<int> &o) {
        MarcaPedido m;
        for (const int i : o)
            m = m.com(TipoCandidato::Alteracao, QString::fromLatin1(respostas[i].codigo), QString::fromLatin1(respostas[i].data),
                      respostas[i].incerta);
        return m;
    };
    const MarcaPedido esperada = marcar(ordem);
    EXPECT_EQ(esperada.texto(), QStringLiteral("12 13/03/2024;18;?16 12/03/2024"));
    EXPECT_EQ(esperada.com(TipoCandidato::Alteracao, QStringLiteral("12"), QStringLiteral("13/03/2024"), false), esperada);
    while (std::next_permutation(ordem.begin(), ordem.end()))
        EXPECT_EQ(marcar(ordem), esperada);
}

} // namespace
} // namespace fx::teste::remessa400
