#pragma once

// The alteration and write-off requests of registered titles, without any
// widget: what a request screen holds turned into changed fields, the checks
// of a save, and the reads and writes of TBALTERACAO_TITULO and
// TBCAMPOS_ALTERADOS on the connection each is given.
//
// A request row ("A" data change, "B" write-off) waits with num_remessa 0
// until a remittance carries it; the remittance also writes "G" rows, one per
// title it sends, which the request screens never show but which share the
// key. Each changed field is one TBCAMPOS_ALTERADOS row under its code.

#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::titles::alteracao {

// Field codes, in the order the saves write them. Code 11 ("não cobrar
// juros de mora") has its place but the screens never tick its hidden box.
const QList<int> &ordemCampos();

struct CampoAlterado {
    int codigo = 0;
    QString conteudo;
    bool operator==(const CampoAlterado &) const = default;
};

// What a request screen holds for a data change, as the save reads it.
struct DadosPedido {
    QString seuNumero;
    QString escolhaVencimento; // the due-date kind's text ("Data" or empty)
    QString vencimento;        // the date field's shown text, "dd/mm/yyyy"
    QString vencimentoDigitos; // its typed digits: a date typed is the kind "Data"
    QString identificacao;
    QString nomePagador;
    QString enderecoPagador;
    QString cidadePagador;
    QString cepPagador; // typed digits
    QString valorConceder;
    QString valorCancelar;
    bool naoCobrarJuros = false;
    bool protestarImediato = false;
    bool alterarDias = false;
    bool sustarProtesto = false;
    QString numDias;
    QString tipoSacador;      // "F" (CPF), "J" (CNPJ) or empty
    QString inscricaoSacador; // typed digits
    QString nomeSacador;
    QString enderecoSacador;
    QString cidadeSacador;
    QString cepSacador; // typed digits
    QString ufSacador;
};

// The changed fields of a data change, in the order of ordemCampos().
// Contents are kept as typed; blanks only decide whether a field counts.
// A date typed is a new due date (code 6) whatever the kind's box shows:
// "Data" is the list's only item.
QList<CampoAlterado> camposAlterados(const DadosPedido &d);

// True when a data change would store no changed field.
bool nadaPreenchido(const DadosPedido &d);

// Where a refusal sends the focus.
enum class CampoRecusado {
    Nenhum,
    SeuNumero,
    Vencimento,
    CepPagador,
    ValorConceder,
    ValorCancelar,
    NumDias,
    InscricaoSacador,
    CepSacador,
};

struct Recusa {
    QString mensagem;
    QString titulo; // empty: the application's title
    CampoRecusado campo = CampoRecusado::Nenhum;
    bool selecionar = false; // the field's whole text selected
};

// The checks of a data change before anything is written, in the order of
// the save. `inclusao` picks the inclusion's own CEP length test ("CEP
// inválido"); the edit screen leaves the CEP to its look-up. An amount is
// refused by the rule its box applies when left (recusaValor), under the
// save's own words; the days by lerNumDias. The drawer's kind and its
// inscription go together: the bank's record carries the inscription only
// under its kind, and a kind without a number would ask the bank to change
// the drawer's kind to nothing. A drawer CEP is whole or refused: the
// record would fill a short one with zeros, another CEP.
std::optional<Recusa> criticarDados(const DadosPedido &d, bool inclusao);

// A rebate amount typed into "Conceder:" or "Cancelar:", as the box's check,
// the save's check and the remittance all read it: Brazilian notation
// ("1.234,56", "1234,5", "5,", ",5"), at most the two decimals the bank's
// record keeps, never rounded; nullopt for anything else.
std::optional<qint64> lerValor(const QString &texto);
// The amount in its shown form, "#,##0.00" ("1.234,56").
QString formatarValor(qint64 centavos);
// Why a rebate box refuses its text, with the box's own words (`conceder`:
// "Conceder:", else "Cancelar:"); nothing for a blank text or an amount the
// request can carry: above zero, 11 whole digits at most, the two decimals.
std::optional<Recusa> recusaValor(const QString &texto, bool conceder);

// The number of days of "Alterar número de dias:", as the save's check and
// what it stores read it: a whole number of days, its digits alone (blanks
// around ignored); nullopt for anything else ("5,", "1.5", "").
std::optional<int> lerNumDias(const QString &texto);

// --- the nosso número typed -------------------------------------------------------

// The nosso número as the inclusion takes it: its 8 digits and its 2 check
// digits, together (0000000264) or as the lists show them (00000002-64);
// the zeros on the left of the number may be left out (264, 2-64).
struct NossoNumeroDigitado {
    QString numero;  // 8 digits
    QString digitos; // the 2 check digits typed
    QString texto;   // as the box then shows it: the 10 digits, or the 8, "-" and the 2
};
// Nothing for any other text; blanks around it are ignored.
std::optional<NossoNumeroDigitado> lerNossoNumeroDigitado(QStringView texto);

// The refusals of the inclusion's nosso número: a text of another form, and
// check digits that are not those of the number.
inline const QString MensagemFormaNossoNumero = QStringLiteral(
    "Informe o nosso número com os seus 2 dígitos de controle, como as listas o mostram (00000002-64) ou sem o hífen"
    " (0000000264).");
inline const QString MensagemDigitosNossoNumero = QStringLiteral(
    "Nosso número inválido: os 2 dígitos de controle não conferem com os 8 dígitos do número. Confira o número e os"
    " dígitos de controle como as listas os mostram (00000002-64).");

// --- records ---------------------------------------------------------------------

struct NovoPedido {
    QString cedente;     // 13 digits
    QString nossoNumero; // 8 digits
    QString nc;          // its two check digits
    QString situacao;    // "A" or "B"
};

// Writes a new request and its changed fields in one transaction, the key
// numbered inside it. Any row that is not written undoes the whole request
// and raises fx::Erro with the step's "Erro ao ..." text. Returns the key.
qint64 incluirPedido(Conexao &conexao, const NovoPedido &pedido, const QList<CampoAlterado> &campos);

enum class ResultadoEscrita {
    Gravado,
    AlteradoPorOutro, // not the request loaded any more: nothing written
    Excluido,         // the request is gone
    JaEnviado,        // a remittance carried it: it is only consulted
};

struct PedidoGravado;

// Rewrites a request as the edit screen leaves it: its kind, the day, the
// stamp that follows the loaded one, its changed fields replaced (none for
// a write-off). The stored request must still be, row and changed fields,
// the one `carregado` holds (AlteradoPorOutro otherwise, nothing written).
ResultadoEscrita alterarPedido(Conexao &conexao, const PedidoGravado &carregado, const QString &situacao,
                               const QList<CampoAlterado> &campos);

// Deletes a request with its changed fields, under the same condition, and
// unless a remittance carried it. A request already gone answers Excluido,
// its leftover fields deleted.
ResultadoEscrita excluirPedido(Conexao &conexao, const PedidoGravado &carregado);

struct PedidoGravado {
    qint64 cod = 0;
    QString cedente;
    QString nossoNumero;
    QString nc;
    QString situacao;
    QString dataSituacao;
    QString dataRemessa;
    qint64 numRemessa = 0;
    QString ultAtualizacao;
    QList<CampoAlterado> campos; // by code
    bool enviado() const { return numRemessa > 0; }
    bool operator==(const PedidoGravado &) const = default;
};

// The request of that key with its fields; nullopt when there is none.
std::optional<PedidoGravado> lerPedido(Conexao &conexao, qint64 cod);

// --- the list ----------------------------------------------------------------------

struct FiltroLista {
    QString cedente;  // 13 digits; empty: every beneficiary
    QString situacao; // "A", "B", "AB" (both); any other letter finds nothing
};

struct LinhaLista {
    QString situacao;
    QString dataSituacao;
    QString nossoNumero;
    QString nc;
    QString dataRemessa;
    qint64 numRemessa = 0;
    QString seuNumero;
    QString nomePagador;
    QString tipoVencimento;
    QString vencimento;
    QVariant valor; // REAL or null
    QString carteira;
    qint64 cod = 0;
};

// The waiting and sent requests of the filter, the latest day first, each
// with its title's data (joined by beneficiary and the nosso número's
// value; empty when the title is gone). Returns how many.
qint64 listarPedidos(Conexao &conexao, const FiltroLista &filtro, const std::function<void(const LinhaLista &)> &porLinha);

// The texts of the list's columns.
QString textoSituacao(const QString &situacao);                          // "Alterado", "Baixado" or ""
QString nossoNumeroComNc(const QString &nossoNumero, const QString &nc); // "00001234-05"

} // namespace fx::titles::alteracao
