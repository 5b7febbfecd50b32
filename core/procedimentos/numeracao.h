#pragma once

// Every key the system numbers itself as "the greatest + 1", in one place:
// the title's Cod_Titulo, a beneficiary's automatic nosso número (the first
// free one after its stored last), the request key cod_alteracao, the
// clean-up batch COD_LIMPEZA, the day's remittance number and the key of a
// remittance made, the message model code and the payer-group code.
//
// A number that is going to be written is read inside the transaction that
// writes it, on the same connection. The transaction guard begins with
// BEGIN IMMEDIATE, so no other workstation can write between the read and
// the insert: two saves at the same moment get consecutive numbers, never
// the same one. The functions that give such a number (proximo...) refuse to
// run outside a transaction: they raise fx::Erro (dados::ErroComando), since
// that is a fault of the calling code, never of the user's data.
//
//   Transacao t(conexao);
//   for (int parcela = 1; parcela <= parcelas; ++parcela) {
//       const qint64 codTitulo = numeracao::proximoCodTitulo(conexao);
//       const numeracao::NumeroOuRecusa nn = numeracao::proximoNossoNumero(conexao, codCedente);
//       if (!nn)
//           return recusar(nn.tipo(), nn.motivo()); // rolled back by t
//       ... insert the title with codTitulo and nn.texto() ...
//       if (!BprAtualizaUltimoNossoNumero(conexao, codCedente, nn.texto())) ...
//   }
//   t.confirmar();
//
// Cod_Titulo follows by itself once the row is inserted; the nosso número
// follows once the beneficiary's last number is stored, so a series of
// parcels gets consecutive numbers when each parcel stores its number before
// the next asks (as the save does).
//
// What is only shown (the next nosso número on the entry screen, the day's
// remittance number in the proposed file name) comes from the espiar...
// functions, which need no transaction; the number written is always asked
// again inside the write's transaction, since another workstation may have
// taken the one shown.
//
// Keys are 64-bit. Database failures raise fx::Erro as everywhere.

#include <QString>
#include <QStringView>

#include <array>

namespace fx {

class Conexao;
class Data;

namespace numeracao {

// The highest automatic nosso número; the one after it is refused.
inline constexpr qint64 MaiorNossoNumero = 99999999;

// Why no automatic nosso número could be given. Callers that tell it in
// their own words, or sort it among their own refusals, go by this, never by
// the text.
enum class TipoRecusa {
    Nenhuma,
    Esgotado,          // no free number after the stored last, up to 99999999
    UltimoNaoNumerico, // the stored last number is not made of digits
};

// The first words of the refusal of an exhausted count, which every screen
// that tells it begins with.
inline const QString MensagemNossoNumeroEsgotado = QStringLiteral("Nosso número esgotado para este beneficiário.");

// A number given out, or the reason none could be: its kind, and the text
// for the user as a screen with the nosso número field tells it.
class NumeroOuRecusa {
public:
    static NumeroOuRecusa numero(qint64 valor) { return NumeroOuRecusa(valor, TipoRecusa::Nenhuma, QString()); }
    static NumeroOuRecusa recusa(TipoRecusa tipo, const QString &motivo) { return NumeroOuRecusa(0, tipo, motivo); }

    bool ok() const noexcept { return m_tipo == TipoRecusa::Nenhuma; }
    explicit operator bool() const noexcept { return ok(); }
    // The number; 0 after a refusal.
    qint64 valor() const noexcept { return m_valor; }
    // The nosso número as it is stored and printed: eight digits.
    QString texto() const;
    // What kind of refusal; Nenhuma when there is a number.
    TipoRecusa tipo() const noexcept { return m_tipo; }
    // Why there is no number; empty when there is one.
    const QString &motivo() const noexcept { return m_motivo; }

private:
    NumeroOuRecusa(qint64 valor, TipoRecusa tipo, const QString &motivo)
        : m_valor(valor)
        , m_tipo(tipo)
        , m_motivo(motivo)
    { }
    qint64 m_valor;
    TipoRecusa m_tipo;
    QString m_motivo;
};

// A nosso número as eight digits with leading zeros ("00000042").
QString textoNossoNumero(qint64 numero);

// The texts a nosso número of value `numero` may be stored as: its digits
// with every count of leading zeros up to eight, the eight-digit form (the
// one the program writes) first; how many there are. A title is found by
// each of them in the index of its beneficiary and nosso número.
int formasNossoNumero(qint64 numero, std::array<QString, 8> &formas);

// --- titles ---------------------------------------------------------------

// 1 + the greater Cod_Titulo of TBTITULO and TBTITULO_EXCLUIDO, 1 when both
// are empty: a cleaned-up title keeps its code until its batch is purged,
// and no new title may take it meanwhile.
qint64 proximoCodTitulo(Conexao &conexao);

// The beneficiary's next automatic nosso número: the first number after its
// last one (TBCEDENTE.Guarda_ultimo_nosso_numero) that none of its titles,
// live (TBTITULO) or cleaned up (TBTITULO_EXCLUIDO), holds. That is the last
// + 1 unless the last fell behind its titles (the beneficiary deleted and
// entered again while its cleaned-up titles stayed, titles that came in by
// another way): the held numbers are then passed over, and the save, by
// storing the number it used, moves the last past them. No number yet
// (NULL, '' or '0', or no such beneficiary) starts from 1. Refused
// (Esgotado) with "Nosso número esgotado para este beneficiário. Informe o
// nosso número." when no free number is left up to 99999999: a stored last
// of 99999999, typed once, ends the count though lower numbers may be free,
// and a number typed by the user still saves. Refused (UltimoNaoNumerico)
// when the stored last number is not made of digits (it cannot be counted
// on from; a number typed by the user then replaces it).
NumeroOuRecusa proximoNossoNumero(Conexao &conexao, const QString &codCedente);
// The same, for showing only.
NumeroOuRecusa espiarProximoNossoNumero(Conexao &conexao, const QString &codCedente);

// True when the beneficiary already has a title of that nosso número, live
// (TBTITULO) or cleaned up (TBTITULO_EXCLUIDO); compared by value, so 123
// finds "00000123". Needs no transaction; inside the save's transaction the
// answer holds until the commit.
bool nossoNumeroExiste(Conexao &conexao, const QString &codCedente, qint64 nossoNumero);
// True when a live title of the beneficiary (TBTITULO) holds that nosso
// número, compared by value. After a save whose automatic number is not the
// one the screen showed, it tells whether another title took the number
// shown or the count passed over it (the stored last moved past it on
// another workstation), leaving it unused.
bool nossoNumeroEmTituloVivo(Conexao &conexao, const QString &codCedente, qint64 nossoNumero);

// --- requests, clean-up, remittance --------------------------------------------

// 1 + the greatest cod_alteracao of TBALTERACAO_TITULO (requests and the log
// rows of sent titles), 1 when empty. The cleaned-up copy is not counted:
// requests never come back from it.
qint64 proximoCodAlteracao(Conexao &conexao);

// The next clean-up batch: 1 + the greatest COD_LIMPEZA of TBLIMPEZA, 1 when
// there is none. Batch rows are never deleted, so a number is never reused.
qint64 proximoCodLimpeza(Conexao &conexao);

// The day's remittance number: one counter per day for the whole database.
// Each remittance stores its date and number on its beneficiary's row
// (data_ult_remessa, num_ult_remessa); the next one on the same day, for any
// beneficiary, is 1 + the greatest num_ult_remessa among the rows dated
// that day, and the first of a day is 1. A restore brings back the counter
// its backup held, so the number also counts past every remittance of that
// day a restore took back (TBREMESSA_RETOMADA): its file may be at the bank,
// and no other file is ever given its number of the day. Without such a
// remittance the number is the counter's alone. `dia` is the remittance's
// date.
qint64 proximoNumeroRemessa(Conexao &conexao, const Data &dia);
// The same, for the proposed file name only.
qint64 espiarNumeroRemessa(Conexao &conexao, const Data &dia);

// The key of the remittance a run records (TBREMESSA), and of one a restore
// took back (TBREMESSA_RETOMADA): 1 + the greatest Cod_remessa of both, 1
// when there is none. The keys follow the order in which the remittances
// were made, or taken back.
qint64 proximoCodRemessa(Conexao &conexao);

// --- registers --------------------------------------------------------------

// The next code of a message model: 1 + the greatest Cod_mensagem of the
// place's own table (TBMENS_FRENTE for "F", TBMENS_VERSO for "V",
// TBMENS_CEDENTE for "B" or "C"); the three tables count apart, so one code
// may exist in all three. Any other letter raises fx::Erro.
qint64 proximoCodMensagem(Conexao &conexao, QStringView letraLocal);

// 1 + the greatest cod_grupo_sacado of TBGRUPO_SACADO, 1 when empty.
qint64 proximoCodGrupoSacado(Conexao &conexao);

} // namespace numeracao
} // namespace fx
