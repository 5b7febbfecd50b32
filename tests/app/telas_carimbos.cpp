// Every stamp-checked write behind the program's edition and deletion
// screens, with the program's clock standing still: two workstations load the
// same row, one saves, then the other saves or deletes what it loaded. The
// second is refused and the first one's values stay, however close in time
// the two writes were. The same after a write that restamps the row without
// a check of its own (the printed mark, the payer-group membership, the
// bank's return applied, the beneficiary's last nosso número moved), and
// after the row loaded was deleted and its key (numbered as the greatest + 1,
// or typed again by a user) went to a new row stamped in the same second.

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
#include "tests/support/bancosubstituto.h"
#include "tests/support/qtgtest.h"
#include "titles/alteration/pedidos.h"
#include "titles/base/dadostitulo.h"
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
                return Carga{
                    [c](const QString &v) {
                        registers::cedentes::Cedente n = c;
                        n.nome = v;
                        return registers::cedentes::alterar(gCnnBanco, c, n) == registers::cedentes::Resultado::Gravado;
                    },
                    [c] { return registers::cedentes::excluir(gCnnBanco, c) == registers::cedentes::Resultado::Gravado; }};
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
    return [s](const QString &v) {
        registers::sacados::Sacado novo = s;
        novo.nome = v;
        return registers::sacados::alterar(gCnnBanco, s, novo, false) == registers::sacados::Resultado::Gravado;
    };
}

std::optional<QString> nomePagador() { return valorOuNada(QStringLiteral("SELECT Nome_sacado FROM TBSACADO")); }

TipoDeLinha pagador()
{
    return {"pagador", inserirPagador,
            [] {
                const registers::sacados::Sacado s = *registers::sacados::carregar(gCnnBanco, Inscricao, QStringLiteral("F"));
                return Carga{gravarPagador(s),
                             [s] { return registers::sacados::excluir(gCnnBanco, s) == registers::sacados::Resultado::Gravado; }};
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
                                     gCnnBanco, {{s.inscricao, s.tipo, s.ultAtualizacao, registers::sacados::celulasLista(s)}});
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
                                 return registers::grupos::alterar(gCnnBanco, g, v) == registers::grupos::Resultado::Gravado;
                             },
                             [g] { return registers::grupos::excluir(gCnnBanco, g) == registers::grupos::Resultado::Gravado; }};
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
                return Carga{
                    [local, m](const QString &v) {
                        return messages::mensagens::alterar(gCnnBanco, local, m, v, m.descricao)
                               == ResultadoConcorrencia::Gravado;
                    },
                    [local, m] { return messages::mensagens::excluir(gCnnBanco, local, m) == ResultadoConcorrencia::Gravado; }};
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
        a.titulo = t.carregado();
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
                                 return titles::consulta::excluirTitulo(gCnnBanco, t.carregado()).resultado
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
                                     gCnnBanco, {{t.carregado(), t.nossoNumero}});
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

// --- keys handed out again ----------------------------------------------------------------

// A row as a screen loaded it, for a row whose key is handed out again: its
// save with a new value and its deletion, each with its outcome as the
// screen tells them apart (written, refused as another's change, gone).
struct CargaReusada {
    std::function<ResultadoConcorrencia(const QString &valor)> gravar;
    std::function<ResultadoConcorrencia()> excluir;
};

// A kind of row whose key goes to a new row once the row is deleted: keyed
// by the greatest + 1 (the newest row's key goes to the next new one), or by
// what users type (a payer's inscription, a beneficiary's code), which the
// next user may type again. How a row is made through the program's own
// save (its key), how a screen loads it, and the columns that hold its key
// and the value the saves write.
struct ChaveReusada {
    const char *nome;
    std::function<QVariant(const QString &valor)> incluir;
    std::function<CargaReusada(const QVariant &chave)> carregar;
    QString tabela;
    QString colunaChave;
    QString colunaValor;
    // Only the deletion is this kind's own: its edit is another kind's.
    bool soExclusao = false;
};

// A title the entry screen saves, with an instruction and a message, its
// seu número the value.
qint64 incluirTituloNumerado(const QString &seuNumero)
{
    gCnnBanco.executar(QStringLiteral("INSERT OR IGNORE INTO TBCEDENTE (Cod_cedente, Nome_cedente, ult_atualizacao)"
                                      " VALUES (?, 'BENEFICIARIO', ?)"),
                       {CodCedente, Agora});
    titles::DadosTitulo d;
    d.tipoCobranca = QStringLiteral("C");
    d.respImpressao = QStringLiteral("B");
    d.codCedente = CodCedente;
    d.codBloqueto = 1;
    d.codCarteira = 1;
    d.numDocumento = 51;
    d.dataEmissao = QStringLiteral("15/03/2024");
    d.seuNumero = seuNumero;
    d.valor = titles::lerValor(u"100,00");
    d.dataVencimento = QStringLiteral("20/04/2024");
    d.aceite = QStringLiteral("N");
    d.sacado = {QStringLiteral("F"),        QStringLiteral("52998224725"), QStringLiteral("PAGADOR"), QStringLiteral("RUA A, 10"),
                QStringLiteral("01310100"), QStringLiteral("SAO PAULO"),   QStringLiteral("SP")};
    d.instrucao(17).marcada = true;
    d.mensagens.frente = {true, QStringLiteral("Mensagem de ") + seuNumero};
    const titles::ResultadoGravacao r = titles::gravarTitulo(gCnnBanco, d);
    EXPECT_TRUE(r.gravado()) << r.mensagem.toStdString() << r.causa.toStdString();
    return r.ultimoCodigo();
}

ResultadoConcorrencia alterarTituloNumerado(const titles::TituloLido &t, const QString &seuNumero)
{
    titles::AlteracaoTitulo a;
    a.titulo = t.carregado();
    a.dados.codCedente = t.codCedente;
    a.dados.dataVencimento = t.dataVencimento;
    a.dados.seuNumero = seuNumero;
    const titles::ResultadoAlteracao r = titles::alterarTitulo(gCnnBanco, a);
    switch (r.resultado) {
    case titles::ResultadoAlteracaoTitulo::Gravado:
        return ResultadoConcorrencia::Gravado;
    case titles::ResultadoAlteracaoTitulo::AlteradoPorOutro:
        return ResultadoConcorrencia::AlteradoPorOutro;
    case titles::ResultadoAlteracaoTitulo::Excluido:
        return ResultadoConcorrencia::Excluido;
    case titles::ResultadoAlteracaoTitulo::Falha:
        break;
    }
    ADD_FAILURE() << r.mensagem.toStdString() << r.causa.toStdString();
    return ResultadoConcorrencia::Excluido;
}

ResultadoConcorrencia excluirTituloNumerado(const titles::TituloLido &t)
{
    const titles::consulta::ResultadoExclusao r = titles::consulta::excluirTitulo(gCnnBanco, t.carregado());
    switch (r.resultado) {
    case titles::consulta::ResultadoExclusaoTitulo::Excluido:
        return ResultadoConcorrencia::Gravado;
    case titles::consulta::ResultadoExclusaoTitulo::AlteradoPorOutro:
        return ResultadoConcorrencia::AlteradoPorOutro;
    case titles::consulta::ResultadoExclusaoTitulo::Ausente:
        return ResultadoConcorrencia::Excluido;
    case titles::consulta::ResultadoExclusaoTitulo::Falha:
        break;
    }
    ADD_FAILURE() << r.causa.toStdString();
    return ResultadoConcorrencia::Excluido;
}

// The title's edit screen and its deletion from the consultation screen.
ChaveReusada tituloNumerado()
{
    return {"título",
            incluirTituloNumerado,
            [](const QVariant &chave) {
                const titles::TituloLido t = *titles::lerTitulo(gCnnBanco, chave.toLongLong());
                return CargaReusada{[t](const QString &v) { return alterarTituloNumerado(t, v); },
                                    [t] { return excluirTituloNumerado(t); }};
            },
            QStringLiteral("TBTITULO"),
            QStringLiteral("Cod_Titulo"),
            QStringLiteral("Seu_Numero")};
}

// The titles ticked in the title list and deleted together: a title left
// alone is named in the list's refusal.
ChaveReusada titulosDaListaNumerados()
{
    ChaveReusada l = tituloNumerado();
    l.nome = "títulos marcados na lista";
    l.carregar = [](const QVariant &chave) {
        const titles::TituloLido t = *titles::lerTitulo(gCnnBanco, chave.toLongLong());
        return CargaReusada{[t](const QString &v) { return alterarTituloNumerado(t, v); },
                            [t] {
                                const titles::exclusao::ResultadoExclusao r = titles::exclusao::excluirTitulos(
                                    gCnnBanco, {{t.carregado(), t.nossoNumero}});
                                EXPECT_EQ(r.excluidos + r.recusados.size(), 1);
                                return r.excluidos == 1 ? ResultadoConcorrencia::Gravado
                                                        : ResultadoConcorrencia::AlteradoPorOutro;
                            }};
    };
    l.soExclusao = true;
    return l;
}

ResultadoConcorrencia desfechoGrupo(registers::grupos::Resultado r)
{
    EXPECT_NE(r, registers::grupos::Resultado::TemSacados);
    switch (r) {
    case registers::grupos::Resultado::Gravado:
        return ResultadoConcorrencia::Gravado;
    case registers::grupos::Resultado::AlteradoPorOutro:
        return ResultadoConcorrencia::AlteradoPorOutro;
    default:
        return ResultadoConcorrencia::Excluido;
    }
}

ChaveReusada grupoNumerado()
{
    return {"grupo de pagadores",
            [](const QString &v) { return registers::grupos::incluir(gCnnBanco, v); },
            [](const QVariant &chave) {
                const registers::grupos::Grupo g = *registers::grupos::carregar(gCnnBanco, chave.toLongLong());
                return CargaReusada{[g](const QString &v) { return desfechoGrupo(registers::grupos::alterar(gCnnBanco, g, v)); },
                                    [g] { return desfechoGrupo(registers::grupos::excluir(gCnnBanco, g)); }};
            },
            QStringLiteral("TBGRUPO_SACADO"),
            QStringLiteral("cod_grupo_sacado"),
            QStringLiteral("nome_grupo_sacado")};
}

// A message model of a place, its title the value.
ChaveReusada modeloNumerado(const char *nome, const char16_t *letra)
{
    const LocalImpressao local = *localImpressao(letra);
    return {nome,
            [local](const QString &v) {
                return messages::mensagens::incluir(gCnnBanco, local, v, QStringLiteral("Texto")).value_or(0);
            },
            [local](const QVariant &chave) {
                const messages::mensagens::Modelo m = *messages::mensagens::carregar(gCnnBanco, local, chave.toLongLong());
                return CargaReusada{
                    [local, m](const QString &v) { return messages::mensagens::alterar(gCnnBanco, local, m, v, m.descricao); },
                    [local, m] { return messages::mensagens::excluir(gCnnBanco, local, m); }};
            },
            local.tabela,
            QStringLiteral("Cod_mensagem"),
            QStringLiteral("Titulo_mensagem")};
}

// A payer the inclusion screen saves, its name the value, with an address
// of its own.
QVariant incluirPagadorReusado(const QString &nome)
{
    registers::sacados::Sacado s;
    s.inscricao = Inscricao;
    s.tipo = QStringLiteral("F");
    s.nome = nome;
    s.endereco = QStringLiteral("RUA ") + nome + QStringLiteral(", 10");
    s.cidade = QStringLiteral("SAO PAULO");
    s.cep = QStringLiteral("01310100");
    s.uf = QStringLiteral("SP");
    EXPECT_EQ(registers::sacados::incluir(gCnnBanco, s, true), 1);
    return Inscricao;
}

ResultadoConcorrencia desfechoPagador(registers::sacados::Resultado r)
{
    switch (r) {
    case registers::sacados::Resultado::Gravado:
        return ResultadoConcorrencia::Gravado;
    case registers::sacados::Resultado::AlteradoPorOutro:
        return ResultadoConcorrencia::AlteradoPorOutro;
    case registers::sacados::Resultado::Excluido:
        break;
    }
    return ResultadoConcorrencia::Excluido;
}

// The payer's edit screen and its deletion.
ChaveReusada pagadorReusado()
{
    return {"pagador",
            incluirPagadorReusado,
            [](const QVariant &chave) {
                const registers::sacados::Sacado s = *registers::sacados::carregar(gCnnBanco, chave.toString(),
                                                                                   QStringLiteral("F"));
                return CargaReusada{[s](const QString &v) {
                                        registers::sacados::Sacado novo = s;
                                        novo.nome = v;
                                        return desfechoPagador(registers::sacados::alterar(gCnnBanco, s, novo, false));
                                    },
                                    [s] { return desfechoPagador(registers::sacados::excluir(gCnnBanco, s)); }};
            },
            QStringLiteral("TBSACADO"),
            QStringLiteral("Cod_inscricao_sacado"),
            QStringLiteral("Nome_sacado")};
}

// The payers ticked in their list and deleted together, as the list showed
// them.
ChaveReusada pagadoresDaListaReusados()
{
    ChaveReusada l = pagadorReusado();
    l.nome = "pagadores marcados na lista";
    l.carregar = [](const QVariant &chave) {
        const registers::sacados::Sacado s = *registers::sacados::carregar(gCnnBanco, chave.toString(), QStringLiteral("F"));
        return CargaReusada{[s](const QString &v) {
                                registers::sacados::Sacado novo = s;
                                novo.nome = v;
                                return desfechoPagador(registers::sacados::alterar(gCnnBanco, s, novo, false));
                            },
                            [s] {
                                const registers::sacados::ResultadoVarios r = registers::sacados::excluirVarios(
                                    gCnnBanco, {{s.inscricao, s.tipo, s.ultAtualizacao, registers::sacados::celulasLista(s)}});
                                if (!r.recusado.isEmpty())
                                    return ResultadoConcorrencia::AlteradoPorOutro;
                                return r.excluidos == 1 ? ResultadoConcorrencia::Gravado : ResultadoConcorrencia::Excluido;
                            }};
    };
    l.soExclusao = true;
    return l;
}

ResultadoConcorrencia desfechoBeneficiario(registers::cedentes::Resultado r)
{
    EXPECT_NE(r, registers::cedentes::Resultado::TemTitulos);
    switch (r) {
    case registers::cedentes::Resultado::Gravado:
        return ResultadoConcorrencia::Gravado;
    case registers::cedentes::Resultado::AlteradoPorOutro:
        return ResultadoConcorrencia::AlteradoPorOutro;
    default:
        return ResultadoConcorrencia::Excluido;
    }
}

// The beneficiary's edit screen and its deletion; the inclusion screen
// saves it with its name the value and an address of its own.
ChaveReusada beneficiarioReusado()
{
    return {"beneficiário",
            [](const QString &nome) {
                registers::cedentes::Cedente c;
                c.codigo = CodCedente;
                c.nome = nome;
                c.tipo = QStringLiteral("F");
                c.inscricao = Inscricao;
                c.endereco = QStringLiteral("RUA ") + nome + QStringLiteral(", 10");
                c.cidade = QStringLiteral("SAO PAULO");
                c.cep = QStringLiteral("01310100");
                c.uf = QStringLiteral("SP");
                registers::cedentes::incluir(gCnnBanco, c);
                return QVariant(CodCedente);
            },
            [](const QVariant &chave) {
                const registers::cedentes::Cedente c = *registers::cedentes::carregar(gCnnBanco, chave.toString());
                return CargaReusada{[c](const QString &v) {
                                        registers::cedentes::Cedente novo = c;
                                        novo.nome = v;
                                        return desfechoBeneficiario(registers::cedentes::alterar(gCnnBanco, c, novo));
                                    },
                                    [c] { return desfechoBeneficiario(registers::cedentes::excluir(gCnnBanco, c)); }};
            },
            QStringLiteral("TBCEDENTE"),
            QStringLiteral("Cod_cedente"),
            QStringLiteral("Nome_cedente")};
}

const char *const TabelasEditadas[] = {"TBCEDENTE",
                                       "TBSACADO",
                                       "TBGRUPO_SACADO",
                                       "TBMENS_FRENTE",
                                       "TBMENS_VERSO",
                                       "TBMENS_CEDENTE",
                                       "TBTITULO",
                                       "TBTITULO_INSTRUCAO",
                                       "TBTITULO_MENSAGEM",
                                       "TBALTERACAO_TITULO",
                                       "TBCAMPOS_ALTERADOS",
                                       "TBTITULO_EXCLUIDO",
                                       "TBTITULO_INSTRUCAO_EXCLUIDO",
                                       "TBTITULO_MENSAGEM_EXCLUIDO",
                                       "TBLIMPEZA"};

// Every row of the tables the screens edit, each column as SQLite quotes it.
QStringList retratoDasTabelas()
{
    QStringList r;
    for (const char *t : TabelasEditadas) {
        const QString tabela = QString::fromLatin1(t);
        QStringList colunas;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT name FROM pragma_table_info(?) ORDER BY cid"), {tabela});
             !rs.fim(); rs.proximo())
            colunas << QStringLiteral("quote(%1)").arg(rs.texto(QStringLiteral("name")));
        QStringList linhas;
        for (Registros rs =
                 gCnnBanco.consultar(QStringLiteral("SELECT %1 FROM %2").arg(colunas.join(QStringLiteral("||'|'||")), tabela));
             !rs.fim(); rs.proximo())
            linhas << tabela + u':' + rs.valor(0).toString();
        linhas.sort();
        r << linhas;
    }
    return r;
}

class Carimbos : public ::testing::Test {
protected:
    void limpar()
    {
        for (const char *tabela : TabelasEditadas)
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
             ASSERT_TRUE(registers::grupos::vincular(gCnnBanco, *registers::grupos::carregar(gCnnBanco, 7),
                                                     {{Inscricao, QStringLiteral("F"), true, QString()}})
                             .gravado);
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

// A workstation loads a row; another deletes it and at once saves a new one,
// which gets the freed key (from the numbering, or typed again by its user)
// and, the clock standing still, the stamp the first one had. The first
// workstation's save or deletion of what it loaded reaches nothing: it is
// refused as a change by someone else, and the new row stays as it was
// saved.
TEST_F(Carimbos, UmaCargaDeLinhaExcluidaNaoAlcancaANovaLinhaDaMesmaChave)
{
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    const ChaveReusada linhas[] = {tituloNumerado(),
                                   titulosDaListaNumerados(),
                                   grupoNumerado(),
                                   modeloNumerado("modelo de mensagem da frente", u"F"),
                                   modeloNumerado("modelo de mensagem do verso", u"V"),
                                   modeloNumerado("modelo de mensagem do beneficiário", u"B"),
                                   pagadorReusado(),
                                   pagadoresDaListaReusados(),
                                   beneficiarioReusado()};
    for (const ChaveReusada &l : linhas) {
        for (const bool exclusao : {false, true}) {
            if (l.soExclusao && !exclusao)
                continue;
            SCOPED_TRACE(std::string(l.nome) + (exclusao ? ": exclusão" : ": alteração"));
            limpar();
            const QVariant chave = l.incluir(QStringLiteral("INICIAL"));
            const CargaReusada a = l.carregar(chave);
            ASSERT_EQ(l.carregar(chave).excluir(), ResultadoConcorrencia::Gravado);
            ASSERT_EQ(l.incluir(QStringLiteral("NOVO")), chave);
            const QString daNova = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?");
            ASSERT_EQ(valorOuNada(daNova.arg(QStringLiteral("ult_atualizacao"), l.tabela, l.colunaChave), {chave}),
                      std::optional<QString>(Agora));

            const QStringList antes = retratoDasTabelas();
            EXPECT_EQ(exclusao ? a.excluir() : a.gravar(QStringLiteral("DE A")), ResultadoConcorrencia::AlteradoPorOutro);
            EXPECT_EQ(retratoDasTabelas(), antes);
            EXPECT_EQ(valorOuNada(daNova.arg(l.colunaValor, l.tabela, l.colunaChave), {chave}),
                      std::optional<QString>(QStringLiteral("NOVO")));
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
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
