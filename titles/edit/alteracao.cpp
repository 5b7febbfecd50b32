/*
 * Saves an edited title as one transaction. It deletes the title's instructions and messages,
 * rewrites its TBTITULO row through escreverTituloCarregado, writes the instructions and messages
 * again, and registers the payer and, when asked, the drawer. It then confirms. The local passo
 * always holds the message of the step that is running. Any Erro or std::exception thrown from a
 * step is reported under that step's message. A step that returns false throws a Passo carrying
 * its own message. A concurrency refusal returns early without ever reaching confirmar.
 */
#include "titles/edit/alteracao.h"

#include "core/dados/concorrencia.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"
#include "core/procedimentos/titulos.h"
#include "titles/base/tabelastitulo.h"

namespace fx::titles {
namespace {

// The 31 columns an edit writes, and its stamp; the condition, naming the
// title loaded, is escreverTituloCarregado's.
const QString UpdateTitulo = QStringLiteral(
    "UPDATE TBTITULO SET tipo_vencimento = ?, Tipo_Cobranca = ?, resp_impressao = ?, Cod_cedente = ?,"
    " Cod_Bloqueto = ?, Cod_Carteira = ?, Num_Documento = ?, Data_Emissao = ?, Seu_Numero = ?, Valor_Titulo = ?,"
    " Data_Vencimento = ?, Ind_Aceite = ?, Chave_Cliente = ?, Tipo_Sacado = ?, Cod_Sacado = ?, Nome_Sacado = ?,"
    " Endereco_Sacado = ?, cep_sacado = ?, Cidade_Sacado = ?, UF_Sacado = ?, Tipo_Sacador = ?, Cod_Sacador = ?,"
    " Nome_Sacador = ?, Endereco_Sacador = ?, cep_sacador = ?, Cidade_Sacador = ?, UF_Sacador = ?,"
    " Ind_Msg_Cedente = ?, Ind_Msg_Frente = ?, Ind_Msg_Verso = ?, ind_instrucao = ?, ULT_ATUALIZACAO = ?");

// Each message is put in passo just before its step runs, so a failure reports the step that was
// under way.
const QString ErroExcluirInstrucoes = QStringLiteral("Erro ao excluir as instruções do título.");
const QString ErroExcluirMensagens = QStringLiteral("Erro ao excluir as mensagens do título.");
const QString ErroInstrucoes = QStringLiteral("Erro ao incluir instruções.");
const QString ErroMensagens = QStringLiteral("Erro ao incluir mensagens.");
const QString ErroSacado = QStringLiteral("Erro ao incluir o Pagador/Sacador.");
const QString ErroConfirmar = QStringLiteral("Erro ao confirmar a alteração do título.");

// The four Ind_ columns take "S" or "N" for present or absent.
QString flag(bool sim) { return sim ? QStringLiteral("S") : QStringLiteral("N"); }

// An absent amount binds as an empty QVariant instead of a zero value.
QVariant real(const std::optional<Dinheiro> &v) { return v ? QVariant(v->paraReal()) : QVariant(); }

// A step that wrote nothing: everything is undone as it leaves the guard.
struct Passo {
    // The step text the catch copies into the result. A Passo carries no cause, so r.causa stays
    // empty for these failures.
    QString mensagem;
};

} // namespace

ResultadoAlteracao alterarTitulo(Conexao &conexao, const AlteracaoTitulo &a)
{
    // r starts as Gravado, and only the path that reaches confirmar leaves it that way with a
    // stamp.
    ResultadoAlteracao r;
    const DadosTitulo &d = a.dados;
    const qint64 codTitulo = a.titulo.codTitulo;
    // The two deletion procedures take the code as text; the writers below take the number itself.
    const QString chave = QString::number(codTitulo);
    QString passo;
    try {
        // The messages and a payer the save registers are new rows.
        const QString carimbo = carimboRegistro();
        const PessoaTitulo vazio;
        // Without a drawer, the seven drawer columns are written from an empty PessoaTitulo,
        // whatever d.sacador still holds.
        const PessoaTitulo &sr = d.comSacador ? d.sacador : vazio;
        // Every write from here to confirmar shares this transaction; an early return or a throw
        // leaves it unconfirmed.
        Transacao transacao(conexao);

        // The deletions come before the UPDATE and the rewrites after it, so the title ends with
        // exactly the instructions and messages in d.
        passo = ErroExcluirInstrucoes;
        BprExcluiInstrucoesTitulo(conexao, chave);
        passo = ErroExcluirMensagens;
        BprExcluiMensagensTitulo(conexao, chave);

        passo = MensagemErroAlterarTitulo;
        // Derived from the stamp read at loading, written as ULT_ATUALIZACAO (the last value
        // bound), and returned once committed.
        const QString novoCarimbo = carimboSeguinte(a.titulo.ultAtualizacao);
        // Another title made under the code since is refused as a change
        // by someone else: the title loaded was deleted, and what the
        // screen shows is not that title.
        const EscritaConcorrente e = escreverTituloCarregado(conexao, UpdateTitulo,
                                                             {d.tipoVencimento.toUpper(),
                                                              d.tipoCobranca,
                                                              d.respImpressao,
                                                              d.codCedente,
                                                              d.codBloqueto,
                                                              d.codCarteira,
                                                              d.numDocumento,
                                                              d.dataEmissao,
                                                              d.seuNumero,
                                                              real(d.valor),
                                                              d.dataVencimento,
                                                              d.aceite,
                                                              d.identificacao,
                                                              d.sacado.tipo,
                                                              d.sacado.inscricao,
                                                              d.sacado.nome,
                                                              d.sacado.endereco,
                                                              d.sacado.cep,
                                                              d.sacado.cidade,
                                                              d.sacado.uf,
                                                              sr.tipo,
                                                              sr.inscricao,
                                                              sr.nome,
                                                              sr.endereco,
                                                              sr.cep,
                                                              sr.cidade,
                                                              sr.uf,
                                                              flag(d.mensagens.cedente.presente()),
                                                              flag(d.mensagens.frente.presente()),
                                                              flag(d.mensagens.verso.presente()),
                                                              flag(d.algumaInstrucao()),
                                                              novoCarimbo},
                                                             a.titulo);
        // This refusal leaves mensagem empty; only Excluido carries a message.
        if (e.resultado == ResultadoConcorrencia::AlteradoPorOutro) {
            r.resultado = ResultadoAlteracaoTitulo::AlteradoPorOutro;
            return r;
        }
        if (e.resultado == ResultadoConcorrencia::Excluido) {
            r.resultado = ResultadoAlteracaoTitulo::Excluido;
            r.mensagem = MensagemErroAlterarTitulo;
            return r;
        }

        passo = ErroInstrucoes;
        // A writer that returns false becomes a Passo, so the catch reports this step with no
        // database text.
        if (!gravarInstrucoesTitulo(conexao, codTitulo, d.instrucoes, DataInstrucao01::Zero))
            throw Passo{passo};
        passo = ErroMensagens;
        if (!gravarMensagensTitulo(conexao, codTitulo, d.mensagens, carimbo))
            throw Passo{passo};

        passo = ErroSacado;
        // The payer is always registered, with its type trimmed and upper-cased. The drawer is
        // registered only when it is present and marked incluirSeNovo. Both failures share
        // ErroSacado.
        if (!cadastrarPessoaTitulo(conexao, d.sacado, d.sacado.tipo.trimmed().toUpper(), carimbo))
            throw Passo{passo};
        if (d.comSacador && d.sacador.incluirSeNovo
            && !cadastrarPessoaTitulo(conexao, d.sacador, tipoCadastroSacador(d.sacador.tipo), carimbo))
            throw Passo{passo};

        // A commit that throws is reported as a failed confirmation.
        passo = ErroConfirmar;
        transacao.confirmar();
        // Reached only after confirmar returned, so the caller never receives a stamp that was not
        // committed.
        r.ultAtualizacao = novoCarimbo;
    } catch (const Passo &p) {
        r.resultado = ResultadoAlteracaoTitulo::Falha;
        r.mensagem = p.mensagem;
    } catch (const Erro &e) {
        r.resultado = ResultadoAlteracaoTitulo::Falha;
        r.mensagem = passo;
        // The database error is worded by dados::textoParaCaixa, and the step comes from passo as
        // it stood when the throw happened.
        r.causa = dados::textoParaCaixa(e);
    } catch (const std::exception &e) {
        r.resultado = ResultadoAlteracaoTitulo::Falha;
        r.mensagem = passo;
        // Any other exception has its what() text decoded from the local 8-bit encoding.
        r.causa = QString::fromLocal8Bit(e.what());
    }
    return r;
}

} // namespace fx::titles
