#pragma once

// A new title as the entry screens hand it over to be saved, and the save.
//
// The records are plain values, filled from the screen's controls: texts as
// the fields hold them (dates "dd/mm/yyyy", digits without the masks'
// literals), money and percentages already read into the core's fixed-point
// types, and the choices of the option groups. Nothing here reads a widget
// or a shared variable: the modality and the printing party come in the
// record, from the screen's own options.
//
// The save writes one title, or every parcel of a series, in one
// transaction on the connection it is given: the TBTITULO rows, their
// instruction and message rows, the beneficiary's last nosso número and the
// payer and drawer when the payer register does not have them yet. Every
// number (Cod_Titulo, the nosso número and its check digits) is taken inside
// that transaction. Nothing is shown: the outcome comes back to the screen,
// which tells the user after the commit (or after the rollback).
//
//   titles::DadosTitulo t;
//   t.tipoCobranca = QStringLiteral("C");
//   ... filled from the controls ...
//   const titles::ResultadoGravacao r = titles::gravarTitulo(conexao, t);
//   if (!r)
//       ... show r.mensagem (and r.causa when the database failed) ...
//   else
//       ... "Título cadastrado com sucesso.", r.ultimoCodigo() for the list ...

#include "core/valores/datas.h"
#include "core/valores/dinheiro.h"

#include <QList>
#include <QString>
#include <QStringView>

#include <array>
#include <optional>

namespace fx {

class Conexao;

namespace titles {

// --- instructions -------------------------------------------------------------

inline constexpr int QuantidadeInstrucoes = 18;

// Which values an instruction carries (its frame has the field). A value the
// instruction does not carry is written as '' (the date) or 0 (the numbers);
// one it carries but that was left empty is written as NULL.
struct CamposInstrucao {
    bool data = false;
    bool prazo = false;
    bool percentual = false;
    bool valor = false;
};
// The fields of instruction `codigo` (1 to 18); none for any other code.
CamposInstrucao camposInstrucao(int codigo);

// The instructions whose date moves with each parcel's due date: 02, 03, 09, 14.
bool instrucaoDatada(int codigo);

// One of the 18 instruction frames of a title screen.
struct InstrucaoTitulo {
    bool marcada = false;                 // its box is ticked: only ticked instructions are saved
    QString data;                         // "dd/mm/yyyy", or empty
    std::optional<qint64> prazo;          // days; nothing when the field is empty or not a number
    std::optional<Percentual> percentual; // nothing when empty or not a number
    std::optional<Dinheiro> valor;        // nothing when empty or not a number
};

// What a field's text gives for the records, read as the field checks read
// it (lerDias, lerDecimal): the Brazilian notation the screens show
// ("1.234,56"; every "." is a thousands mark, as the old save read it), an
// amount to the cent, a percentage to the decimals its field keeps, days as
// a whole number; nothing for an empty text or one the checks refuse. The
// screens read a percentage to casasPercentual() of its instruction.
std::optional<Dinheiro> lerValor(QStringView texto);
std::optional<Percentual> lerPercentual(QStringView texto, int casas = Percentual::casas);
std::optional<qint64> lerPrazo(QStringView texto);
// The decimals the percentage of instruction `codigo` keeps: one for the
// fines (12, 13), two for the others.
int casasPercentual(int codigo);

// --- messages ----------------------------------------------------------------

// One printed message of a title: the place's box and the text the message
// picker left in its hidden box.
struct MensagemTitulo {
    bool marcada = false;
    QString texto; // saved as it stands, line breaks and blanks included

    // The title has this message: the box ticked and the text not blank.
    // Decides both the row in TBTITULO_MENSAGEM and the title's flag.
    bool presente() const { return marcada && !texto.trimmed().isEmpty(); }
};

// The three places: front ("F"), back ("V") and the beneficiary's receipt,
// stored as "C" in the title's rows.
struct MensagensTitulo {
    MensagemTitulo frente;
    MensagemTitulo verso;
    MensagemTitulo cedente;
};

// --- payer and drawer -------------------------------------------------------------

// The payer (sacado) or the drawer (sacador) as typed on the screen.
struct PessoaTitulo {
    QString tipo;      // payer: "J" CNPJ, "F" CPF, "O" other; drawer: "J", "F" or "" (no type chosen)
    QString inscricao; // digits, without the mask's literals
    QString nome;
    QString endereco;
    QString cep; // digits
    QString cidade;
    QString uf;
    // Add the person to the payer register (TBSACADO) when it has no one of
    // that inscription and type yet. Someone already registered is never
    // changed, even when the typed name or address differ.
    bool incluirSeNovo = true;
};

// --- series of parcels ---------------------------------------------------------------

enum class RegraVencimento {
    Dia,   // every parcel on a day of the month
    Prazo, // every parcel a number of days after the one before
};

struct SerieParcelas {
    int quantidade = 0; // 1 to 99
    RegraVencimento regra = RegraVencimento::Prazo;
    int dia = 0;   // with Dia: 1 to 31
    int prazo = 0; // with Prazo: days
};

// The due dates of a series, from the first one: with Dia, the chosen day of
// the next month (the chosen day of the same month when the due date falls
// on the 1st and the day is not 1), the month's last day when the month is
// shorter; with Prazo, the due date before plus the term. Empty when the
// series has no parcels.
QList<Data> vencimentosParcelas(Data primeiro, const SerieParcelas &serie);

// The seu número of parcel `parcela` of `quantidade`: the typed number with
// the two, each in two digits ("ABC", 2 of 5 → "ABC0205").
QString seuNumeroParcela(const QString &seuNumero, int parcela, int quantidade);

// --- the title -----------------------------------------------------------------------

// How the row of instruction 01, whose frame has no date, stores its Data:
// '' as a new title does, or the bare 0 as a title rewritten or copied does
// (and a title created from a remittance file).
enum class DataInstrucao01 { Vazia, Zero };

struct DadosTitulo {
    // Modality and printing party, from the screen's options.
    QString tipoCobranca;  // "C" cobrança, "D" desconto
    QString respImpressao; // "B" the bank prints, "C" the beneficiary prints

    QString codCedente; // 13 digits

    // The nosso número: the beneficiary's next free one (taken inside the
    // save's transaction, so not always the one a screen showed: another
    // workstation may have taken that one meanwhile), or the number the user
    // typed (digits, at most 8). The check digits are always computed again
    // by the save. A series always takes automatic numbers.
    bool nossoNumeroAutomatico = true;
    QString nossoNumero;

    // Keys of the chosen bloqueto, carteira and document.
    qint64 codBloqueto = 0;
    qint64 codCarteira = 0;
    qint64 numDocumento = 0;

    QString dataEmissao;           // "dd/mm/yyyy"
    QString seuNumero;             // at most 10 characters; at most 6 for a series
    std::optional<Dinheiro> valor; // nothing: stored as NULL
    // Due-date kind: "D" a date, "1" à vista, "9" apresentação ("" when the
    // screen shows none); a series is always "D".
    QString tipoVencimento = QStringLiteral("D");
    // The due date of that kind ("dd/mm/yyyy"): the typed one for "D", the
    // hidden one the kind's list set for "1" and "9". For a series, the first
    // parcel's.
    QString dataVencimento;
    QString aceite;        // "S" or "N"
    QString identificacao; // Chave_Cliente, at most 25 characters

    PessoaTitulo sacado;
    // The drawer is saved only while the chosen document takes one (the
    // screen's drawer frame is open); otherwise its seven columns are empty
    // and nobody is added to the register for it.
    bool comSacador = false;
    PessoaTitulo sacador;

    std::array<InstrucaoTitulo, QuantidadeInstrucoes> instrucoes; // [0] is instruction 01
    DataInstrucao01 dataInstrucao01 = DataInstrucao01::Vazia;
    MensagensTitulo mensagens;

    // A series of parcels instead of one title.
    std::optional<SerieParcelas> parcelas;

    // Instruction `codigo` (1 to 18).
    InstrucaoTitulo &instrucao(int codigo) { return instrucoes.at(size_t(codigo - 1)); }
    const InstrucaoTitulo &instrucao(int codigo) const { return instrucoes.at(size_t(codigo - 1)); }
    bool algumaInstrucao() const;
};

// --- the outcome ---------------------------------------------------------------------

// One title row written.
struct TituloGravado {
    qint64 codTitulo = 0;
    QString nossoNumero;   // 8 digits
    QString ncNossoNumero; // its two check digits
    QString seuNumero;
    QString dataVencimento;
    QString ultAtualizacao; // the stamp it was stored with
};

enum class FalhaGravacao {
    Nenhuma,
    NossoNumeroInvalido,  // the typed number is not 1 to 8 digits
    NossoNumeroExistente, // the beneficiary already has a title of that number, live or cleaned up
    NossoNumeroEsgotado,  // the automatic count ran out (past 99999999); a typed number still saves
    DigitoVerificador,    // nnumcalc failed or could not be loaded
    DadosInvalidos,       // the record cannot be saved as it is (a series without parcels, a bad due date ...)
    Banco,                // a step of the save failed: everything undone
};

struct ResultadoGravacao {
    FalhaGravacao falha = FalhaGravacao::Nenhuma;
    // Empty when saved. A refusal's text as the user reads it ("Nosso número
    // já existe"), or "Erro ao ..." naming the step that failed.
    QString mensagem;
    // The database's own text behind an "Erro ao ..." (shown below it).
    QString causa;

    // The rows written, in order (one, or one per parcel). Empty when
    // nothing was saved.
    QList<TituloGravado> titulos;

    // The day differences of the dated instructions (02, 03, 09, 14) from
    // the first due date to the instruction's date, computed for a series
    // when the instruction's date is filled; [0] is instruction 01.
    std::array<std::optional<qint64>, QuantidadeInstrucoes> diferencaDias;

    bool gravado() const { return falha == FalhaGravacao::Nenhuma && !titulos.isEmpty(); }
    explicit operator bool() const { return gravado(); }
    // The first title's code (the one to print), and the last's (the one
    // the title list selects, the last parcel of a series); 0 when nothing
    // was saved.
    qint64 primeiroCodigo() const { return titulos.isEmpty() ? 0 : titulos.first().codTitulo; }
    qint64 ultimoCodigo() const { return titulos.isEmpty() ? 0 : titulos.last().codTitulo; }
};

// The texts of the refusals.
inline const QString MensagemNossoNumeroExistente = QStringLiteral("Nosso número já existe");
inline const QString MensagemNossoNumeroInvalido = QStringLiteral("Nosso número inválido.");
// The automatic count ran out, for one title: the numbering's own text,
// "Nosso número esgotado para este beneficiário. Informe o nosso número.".
// For a series, which never takes a typed number:
inline const QString MensagemNossoNumeroEsgotadoParcelas = QStringLiteral(
    "Nosso número esgotado para este beneficiário. Um título parcelado só recebe nosso número automático:"
    " inclua cada parcela como título único, informando o nosso número.");
// nnumcalc answered an error code: this text followed by the code.
inline const QString MensagemFalhaNnumcalc = QStringLiteral("Execucao Invalida da NNUMCALC, codigo = ");
// A nosso número the beneficiary's titles already carry, as the entry tells
// it: the number in eight digits, "-" and its check digits.
QString mensagemTituloNossoNumeroExistente(qint64 nossoNumero, const QString &digitos);

// The two check digits of an 8-digit nosso número, or the refusal text
// (MensagemFalhaNnumcalc with the code, or the loader's text when the
// library cannot be loaded).
struct DigitosNossoNumero {
    QString digitos; // two digits; empty after a refusal
    QString recusa;  // empty when computed
    bool ok() const { return recusa.isEmpty(); }
};
DigitosNossoNumero calcularDigitosNossoNumero(const QString &nossoNumero8);

// --- the row writers ---------------------------------------------------------------------------
// Each writes on the caller's connection, inside the caller's transaction,
// and answers false when a row was not written; database failures raise
// fx::Erro. The save above uses them; the screens that rewrite or copy a
// stored title call them alone.

// The title's instruction rows written whole: its old rows removed, one row
// per ticked instruction (values it does not carry as '' and 0, values left
// empty as NULL).
bool gravarInstrucoesTitulo(Conexao &conexao, qint64 codTitulo,
                            const std::array<InstrucaoTitulo, QuantidadeInstrucoes> &instrucoes,
                            DataInstrucao01 dataInstrucao01 = DataInstrucao01::Vazia);
// One message row per place present (front "F", back "V", beneficiary "C"),
// stamped `carimbo`.
bool gravarMensagensTitulo(Conexao &conexao, qint64 codTitulo, const MensagensTitulo &mensagens, const QString &carimbo);
// The payer or drawer added to the payer register under `tipo` when it has an
// inscription and the register nobody of that inscription and type; someone
// registered is never changed.
bool cadastrarPessoaTitulo(Conexao &conexao, const PessoaTitulo &p, const QString &tipo, const QString &carimbo);

// Saves the title, or the whole series, in one transaction on `conexao`
// (begun and committed here; a transaction the caller already holds is
// joined, and then the commit is the caller's). Never throws: every failure
// of the database or the bank library comes back in the result, with
// nothing of the save left written.
ResultadoGravacao gravarTitulo(Conexao &conexao, const DadosTitulo &titulo);

} // namespace titles
} // namespace fx
