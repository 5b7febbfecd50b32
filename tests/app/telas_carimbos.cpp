// Every stamp-checked write behind the program's edition and deletion
// screens, with the program's clock standing still: two workstations load the
// same row, one saves, then the other saves or deletes what it loaded. The
// second is refused and the first one's values stay, however close in time
// the two writes were. The same after a write that restamps the row without
// a check of its own (the printed mark, the payer-group membership, the
// bank's return applied, the beneficiary's last nosso número moved).

#include "core/dados/conexao.h"
#include "core/procedimentos/localimpressao.h"
#include "core/procedimentos/titulos.h"
#include "messages/mensagens_dados.h"
#include "registers/cedente_dados.h"
#include "registers/grupo_dados.h"
#include "registers/sacado_dados.h"
#include "remittance/impresso.h"
#include "returnfile/retorno.h"
#include "tests/support/ambiente.h"
#include "tests/support/qtgtest.h"
#include "titles/alteration/pedidos.h"
#include "titles/base/titulolido.h"
#include "titles/consult/consulta.h"
#include "titles/edit/alteracao.h"
#include "titles/list/exclusao.h"
#include "titles/list/limpeza.h"

#include <functional>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

// The moment the clock stands at, and the stamp of every row written in it.
const QString Agora = QStringLiteral("15/03/2024 10:00:00");

// One row as a screen loaded it: its save with a new value and its deletion,
// each true when written.
struct Carga {
    std::function<bool(const QString &valor)> gravar;
    std::function<bool()> excluir;
};

// A kind of row the screens edit: how it is put in the database (stamped in
// the second the clock stands at), loaded, and what it holds now (nothing
// when it is gone).
struct TipoDeLinha {
    const char *nome;
    std::function<void()> inserir;
    std::function<Carga()> carregar;
    std::function<std::optional<QString>()> valor;
    // Only the deletion is this kind's own: its edit is another kind's.
    bool soExclusao = false;
};

std::optional<QString> valorOuNada(const QString &sql, const QVariantList &valores = {})
{
    Registros rs = gCnnBanco.consultar(sql, valores);
    if (rs.vazio())
        return std::nullopt;
    return rs.valor(0).toString();
}

const QString CodCedente = QStringLiteral("0001123456701");
const QString Inscricao = QStringLiteral("52998224725");

TipoDeLinha beneficiario()
{
    return {"beneficiário",
            [] {
                gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente, ult_atualizacao)"
                                                  " VALUES (?, 'INICIAL', ?)"),
                                   {CodCedente, Agora});
            },
            [] {
                const registers::cedentes::Cedente c = *registers::cedentes::carregar(gCnnBanco, CodCedente);
                return Carga{[c](const QString &v) {
                                 registers::cedentes::Cedente n = c;
                                 n.nome = v;
                                 return registers::cedentes::alterar(gCnnBanco, n) == registers::cedentes::Resultado::Gravado;
                             },
                             [c] {
                                 return registers::cedentes::excluir(gCnnBanco, c.codigo, c.ultAtualizacao)
                                        == registers::cedentes::Resultado::Gravado;
                             }};
            },
            [] { return valorOuNada(QStringLiteral("SELECT Nome_cedente FROM TBCEDENTE")); }};
}

void inserirPagador()
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Ult_atualizacao, cod_grupo_sacado) VALUES (?, 'F', 'INICIAL', ?, 0)"),
                       {Inscricao, Agora});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (7, 'GRUPO', '01/03/2024 09:00:00')"));
}

std::function<bool(const QString &)> gravarPagador(registers::sacados::Sacado s)
{
    return [s](const QString &v) mutable {
        s.nome = v;
        return registers::sacados::alterar(gCnnBanco, s, false) == registers::sacados::Resultado::Gravado;
    };
}

std::optional<QString> nomePagador() { return valorOuNada(QStringLiteral("SELECT Nome_sacado FROM TBSACADO")); }

TipoDeLinha pagador()
{
    return {"pagador", inserirPagador,
            [] {
                const registers::sacados::Sacado s = *registers::sacados::carregar(gCnnBanco, Inscricao, QStringLiteral("F"));
                return Carga{gravarPagador(s), [s] {
                                 return registers::sacados::excluir(gCnnBanco, s.inscricao, s.tipo, s.ultAtualizacao)
                                        == registers::sacados::Resultado::Gravado;
                             }};
            },
            nomePagador};
}

// The payers ticked in their list and deleted together.
TipoDeLinha pagadoresDaLista()
{
    return {"pagadores marcados na lista", inserirPagador,
            [] {
                const registers::sacados::Sacado s = *registers::sacados::carregar(gCnnBanco, Inscricao, QStringLiteral("F"));
                return Carga{gravarPagador(s), [s] {
                                 const registers::sacados::ResultadoVarios r = registers::sacados::excluirVarios(
                                     gCnnBanco, {{s.inscricao, s.tipo, s.ultAtualizacao, s.nome}});
                                 return r.excluidos == 1 && r.recusado.isEmpty();
                             }};
            },
            nomePagador, true};
}

TipoDeLinha grupo()
{
    return {"grupo de pagadores",
            [] { gCnnBanco.executar(QStringLiteral("INSERT INTO TBGRUPO_SACADO VALUES (7, 'INICIAL', ?)"), {Agora}); },
            [] {
                const registers::grupos::Grupo g = *registers::grupos::carregar(gCnnBanco, 7);
                return Carga{[g](const QString &v) {
                                 return registers::grupos::alterar(gCnnBanco, g.codigo, v, g.ultAtualizacao)
                                        == registers::grupos::Resultado::Gravado;
                             },
                             [g] {
                                 return registers::grupos::excluir(gCnnBanco, g.codigo, g.ultAtualizacao)
                                        == registers::grupos::Resultado::Gravado;
                             }};
            },
            [] { return valorOuNada(QStringLiteral("SELECT nome_grupo_sacado FROM TBGRUPO_SACADO")); }};
}

TipoDeLinha modelo(const char *nome, const char16_t *letra)
{
    const LocalImpressao local = *localImpressao(letra);
    return {nome,
            [local] {
                gCnnBanco.executar(QStringLiteral("INSERT INTO %1 (Cod_mensagem, Titulo_mensagem, Descr_mensagem,"
                                                  " ult_atualizacao) VALUES (5, 'INICIAL', 'Texto', ?)")
                                       .arg(local.tabela),
                                   {Agora});
            },
            [local] {
                const messages::mensagens::Modelo m = *messages::mensagens::carregar(gCnnBanco, local, 5);
                return Carga{[local, m](const QString &v) {
                                 return messages::mensagens::alterar(gCnnBanco, local, m.codigo, v, m.descricao, m.ultAtualizacao)
                                        == ResultadoConcorrencia::Gravado;
                             },
                             [local, m] {
                                 return messages::mensagens::excluir(gCnnBanco, local, m.codigo, m.ultAtualizacao)
                                        == ResultadoConcorrencia::Gravado;
                             }};
            },
            [local] { return valorOuNada(QStringLiteral("SELECT Titulo_mensagem FROM %1").arg(local.tabela)); }};
}

void inserirTitulo()
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, NC_Nosso_Numero,"
                                      " Seu_Numero, Data_Vencimento, Ult_atualizacao, numero_registro)"
                                      " VALUES (1, ?, '00000123', '37', 'INICIAL', '20/04/2024', ?, 0)"),
                       {CodCedente, Agora});
}

std::function<bool(const QString &)> gravarTitulo(const titles::TituloLido &t)
{
    return [t](const QString &v) {
        titles::AlteracaoTitulo a;
        a.codTitulo = t.codTitulo;
        a.ultAtualizacao = t.ultAtualizacao;
        a.dados.codCedente = t.codCedente;
        a.dados.dataVencimento = t.dataVencimento;
        a.dados.seuNumero = v;
        return titles::alterarTitulo(gCnnBanco, a).resultado == titles::ResultadoAlteracaoTitulo::Gravado;
    };
}

std::optional<QString> seuNumero() { return valorOuNada(QStringLiteral("SELECT Seu_Numero FROM TBTITULO")); }

// The title's edit screen and its deletion from the consultation screen.
TipoDeLinha titulo()
{
    return {"título", inserirTitulo,
            [] {
                const titles::TituloLido t = *titles::lerTitulo(gCnnBanco, 1);
                return Carga{gravarTitulo(t), [t] {
                                 return titles::consulta::excluirTitulo(gCnnBanco, t.codTitulo, t.ultAtualizacao).resultado
                                        == titles::consulta::ResultadoExclusaoTitulo::Excluido;
                             }};
            },
            seuNumero};
}

// The titles ticked in the title list and deleted together.
TipoDeLinha titulosDaLista()
{
    return {"títulos marcados na lista", inserirTitulo,
            [] {
                const titles::TituloLido t = *titles::lerTitulo(gCnnBanco, 1);
                return Carga{gravarTitulo(t), [t] {
                                 const titles::exclusao::ResultadoExclusao r = titles::exclusao::excluirTitulos(
                                     gCnnBanco, {{t.codTitulo, t.ultAtualizacao, t.nossoNumero}});
                                 return r.excluidos == 1 && r.recusados.isEmpty();
                             }};
            },
            seuNumero, true};
}

// A request's edit screen and its deletion screen; the value is its seu número.
TipoDeLinha pedido()
{
    return {"pedido de alteração",
            [] {
                gCnnBanco.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO (cod_alteracao, cod_cedente, nosso_numero,"
                                                  " nc_nosso_numero, situacao_titulo, data_situacao, ult_atualizacao,"
                                                  " num_remessa) VALUES (1, ?, '00000123', '37', 'A', '15/03/2024', ?, 0)"),
                                   {CodCedente, Agora});
                gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo)"
                                                  " VALUES (1, 8, 'INICIAL')"));
            },
            [] {
                const titles::alteracao::PedidoGravado p = *titles::alteracao::lerPedido(gCnnBanco, 1);
                return Carga{[p](const QString &v) {
                                 return titles::alteracao::alterarPedido(gCnnBanco, p, QStringLiteral("A"), {{8, v}})
                                        == titles::alteracao::ResultadoEscrita::Gravado;
                             },
                             [p] {
                                 return titles::alteracao::excluirPedido(gCnnBanco, p)
                                        == titles::alteracao::ResultadoEscrita::Gravado;
                             }};
            },
            [] {
                if (!valorOuNada(QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO")))
                    return std::optional<QString>();
                return valorOuNada(QStringLiteral("SELECT conteudo_campo FROM TBCAMPOS_ALTERADOS WHERE cod_campo = 8"));
            }};
}

class Carimbos : public ::testing::Test {
protected:
    void limpar()
    {
        for (const char *tabela :
             {"TBCEDENTE", "TBSACADO", "TBGRUPO_SACADO", "TBMENS_FRENTE", "TBMENS_VERSO", "TBMENS_CEDENTE", "TBTITULO",
              "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO", "TBCAMPOS_ALTERADOS", "TBTITULO_EXCLUIDO",
              "TBTITULO_INSTRUCAO_EXCLUIDO", "TBTITULO_MENSAGEM_EXCLUIDO", "TBLIMPEZA"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM ") + QString::fromLatin1(tabela));
    }

    Ambiente amb; // the clock stands at 15/03/2024 10:00:00
};

TEST_F(Carimbos, UmaCargaAnteriorAOutraGravacaoNoMesmoSegundoERecusada)
{
    ASSERT_EQ(carimboAgora(), Agora);
    const TipoDeLinha linhas[] = {beneficiario(),
                                  pagador(),
                                  pagadoresDaLista(),
                                  grupo(),
                                  modelo("modelo de mensagem da frente", u"F"),
                                  modelo("modelo de mensagem do verso", u"V"),
                                  modelo("modelo de mensagem do beneficiário", u"B"),
                                  titulo(),
                                  titulosDaLista(),
                                  pedido()};
    for (const TipoDeLinha &l : linhas) {
        for (const bool exclusao : {false, true}) {
            if (l.soExclusao && !exclusao)
                continue;
            SCOPED_TRACE(std::string(l.nome) + (exclusao ? ": exclusão" : ": alteração"));
            limpar();
            l.inserir();
            const Carga a = l.carregar();
            const Carga b = l.carregar();
            ASSERT_TRUE(b.gravar(QStringLiteral("DE B")));
            const bool escreveuA = exclusao ? a.excluir() : a.gravar(QStringLiteral("DE A"));
            EXPECT_FALSE(escreveuA);
            EXPECT_EQ(l.valor(), std::optional<QString>(QStringLiteral("DE B")));
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            if (escreveuA)
                continue;

            // The second save in the same second is refused too, and a
            // load after it writes.
            const Carga c = l.carregar();
            ASSERT_TRUE(l.carregar().gravar(QStringLiteral("DE D")));
            const bool escreveuC = exclusao ? c.excluir() : c.gravar(QStringLiteral("DE C"));
            EXPECT_FALSE(escreveuC);
            EXPECT_EQ(l.valor(), std::optional<QString>(QStringLiteral("DE D")));
            if (escreveuC)
                continue;
            EXPECT_TRUE(exclusao ? l.carregar().excluir() : l.carregar().gravar(QStringLiteral("DE E")));
            EXPECT_EQ(l.valor(), exclusao ? std::nullopt : std::optional<QString>(QStringLiteral("DE E")));
        }
    }
}

// Writes that restamp a row without loading it first: the stamp they leave
// is never one an edition screen may still hold, even when the row's stamp
// is ahead of the clock.
TEST_F(Carimbos, UmaRemarcacaoSemCargaNoMesmoSegundoRecusaQuemCarregouAntes)
{
    const struct {
        TipoDeLinha linha;
        const char *escrita;
        std::function<void()> remarcar;
    } casos[] = {
        {titulo(), "título marcado impresso",
         [] { ASSERT_TRUE(remittance::BprMarcaTituloImpresso(gCnnBanco, QStringLiteral("1"))); }},
        {titulosDaLista(), "título marcado impresso",
         [] { ASSERT_TRUE(remittance::BprMarcaTituloImpresso(gCnnBanco, QStringLiteral("1"))); }},
        {pagador(), "pagador posto no grupo",
         [] {
             ASSERT_TRUE(registers::grupos::vincular(gCnnBanco, 7, {{Inscricao, QStringLiteral("F"), true, QString()}}).gravado);
         }},
    };
    for (const auto &c : casos) {
        for (const bool exclusao : {false, true}) {
            if (c.linha.soExclusao && !exclusao)
                continue;
            SCOPED_TRACE(std::string(c.linha.nome) + ", " + c.escrita + (exclusao ? ": exclusão" : ": alteração"));
            limpar();
            c.linha.inserir();
            const Carga a = c.linha.carregar();
            // Another save in this second: the row's stamp runs a second
            // ahead of the clock, and the clock's own stamp is the one A
            // holds.
            ASSERT_TRUE(c.linha.carregar().gravar(QStringLiteral("DE B")));
            c.remarcar();
            EXPECT_FALSE(exclusao ? a.excluir() : a.gravar(QStringLiteral("DE A")));
            EXPECT_EQ(c.linha.valor(), std::optional<QString>(QStringLiteral("DE B")));
        }
    }
}

// The bank's answer to the title of nosso número 00000123 applied, of the
// species given ("805900": collected without registration).
void apropriarRetorno(const char *especie)
{
    retorno::ItemRetorno item;
    item.nossoNumero = QStringLiteral("00000123-37");
    item.ocorrencia = QStringLiteral("06");
    item.motivos = QString(10, u' ');
    item.especie = QString::fromLatin1(especie);
    ASSERT_EQ(retorno::apropriarItens(gCnnBanco, CodCedente, {item}), 1);
}

// The bank's columns of the title: occurrence, carteira and payer name.
const QString ColunasDoBanco = QStringLiteral("SELECT cod_ocorrencia || '|' || Cod_Carteira || '|' || Nome_Sacado FROM TBTITULO");

// Writes that change a row without loading it first, in the second the
// loaded stamp was written in: an edition or deletion loaded before is
// refused, and what the write put in the row stays.
TEST_F(Carimbos, UmaEscritaSemCargaRecusaQuemCarregouAntesEGuardaOQueEscreveu)
{
    const auto limparERecuperar = [](const char *especie) {
        titles::limpeza::limparTitulos(gCnnBanco, {1}, QStringLiteral("D"), QStringLiteral("OUTRO"));
        apropriarRetorno(especie);
        titles::limpeza::restaurarTitulos(gCnnBanco, {1});
    };
    const struct {
        TipoDeLinha linha;
        const char *escrita;
        std::function<void()> escrever;
        QString consulta; // what the write put in the row
        QString depois;
    } casos[] = {
        {titulo(), "ocorrência do retorno", [] { apropriarRetorno("000000"); }, ColunasDoBanco, QStringLiteral("6|0|")},
        {titulosDaLista(), "ocorrência do retorno", [] { apropriarRetorno("000000"); }, ColunasDoBanco, QStringLiteral("6|0|")},
        {titulo(), "título sem registro do retorno", [] { apropriarRetorno("805900"); }, ColunasDoBanco,
         QStringLiteral("6|12|Sem Registro")},
        {titulosDaLista(), "título sem registro do retorno", [] { apropriarRetorno("805900"); }, ColunasDoBanco,
         QStringLiteral("6|12|Sem Registro")},
        // The cleaned-up copy is the one the return reaches; it comes back
        // with its stamp when the clean-up is undone.
        {titulo(), "retorno de um título limpo, depois recuperado", [=] { limparERecuperar("805900"); }, ColunasDoBanco,
         QStringLiteral("6|12|Sem Registro")},
        {titulosDaLista(), "retorno de um título limpo, depois recuperado", [=] { limparERecuperar("000000"); }, ColunasDoBanco,
         QStringLiteral("6|0|")},
        // A title saved with a nosso número beyond the beneficiary's last.
        {beneficiario(), "último nosso número de um título novo",
         [] { ASSERT_TRUE(BprAtualizaUltimoNossoNumero(gCnnBanco, CodCedente, QStringLiteral("00000123"))); },
         QStringLiteral("SELECT Guarda_ultimo_nosso_numero FROM TBCEDENTE"), QStringLiteral("00000123")},
    };
    for (const auto &c : casos) {
        for (const bool exclusao : {false, true}) {
            if (c.linha.soExclusao && !exclusao)
                continue;
            SCOPED_TRACE(std::string(c.linha.nome) + ", " + c.escrita + (exclusao ? ": exclusão" : ": alteração"));
            limpar();
            c.linha.inserir();
            const Carga a = c.linha.carregar();
            c.escrever();
            EXPECT_FALSE(exclusao ? a.excluir() : a.gravar(QStringLiteral("DE A")));
            EXPECT_EQ(c.linha.valor(), std::optional<QString>(QStringLiteral("INICIAL")));
            EXPECT_EQ(valorOuNada(c.consulta), std::optional<QString>(c.depois));
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
        }
    }
}

} // namespace
} // namespace fx::teste
