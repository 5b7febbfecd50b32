#pragma once

// Applying the occurrences of a return file that was read (leitura.h) to the
// live and cleaned-up titles of its beneficiary, in one transaction.

#include "platform/plataforma.h"
#include "returnfile/leitura.h"
#include "returnfile/resultado.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::retorno {

// The bank's codes of the listed titles written into TBTITULO and
// TBTITULO_EXCLUIDO of the beneficiary `codigoCedente`, every item in one
// transaction, in the order of the list: the occurrence, its date, the
// motives ("0" when blank); and for the two species without registration
// carteira 12 or 13 with the payer name 'Sem Registro', on every row of the
// title not there yet, whatever its occurrence code and whatever answer the
// row keeps (the record's date governs only the occurrence).
//
// A title keeps the bank's latest answer: a row whose answer comes after
// the item in the title's life is not written, whatever file, workstation
// or order brought the two. An answer dated after the item's date comes
// after it; on the item's own date, the answers of a day come in this
// order: the refusal of the title's entry (03), its confirmation (02), any
// other answer, so that a refusal never replaces the confirmation of its
// day (refused, corrected, sent again and confirmed on one day). Otherwise,
// on the same date and of the same place in the day, the later item (and so
// the later apply) stays. The judgement is the statement's own, against the
// row as it is inside the transaction. A row without a date (never
// answered, answered before the date was kept, or holding a text that is no
// calendar date) takes any item; so does
// every row for an item without a date (none comes from a file: the reader
// refuses a record without one), and the row is then left undated.
//
// Every answer a title of the beneficiary receives, live or cleaned up,
// taken or left, of any code, is kept in TBTITULO_RESPOSTA, known by its own
// record (ItemRetorno::resumoRegistro and repeticao), with the file's
// identity `arquivo` (LeituraRetorno::resumo) and the item's place among its
// title records (ItemRetorno::registro) as where it came from; and the
// title's answers are judged (respostasbanco.h julgarRespostas: each answer
// paired with a record of an item a remittance carried, of a kind its code
// answers) once, after all of its records in the list. A record kept already
// (brought before by this file or another, here or on another workstation
// since the list was read, judged inside the transaction) writes nothing
// again: not the title, not a mark; it is named (jaApropriados). So does a
// record taken now as an answer an earlier version kept of the same title,
// code and date that no record took yet: named as applied before when that
// version kept it from this file and place, else as that version's answer
// (daVersaoAnterior), which may have been another record. A record's answer
// that the database does not write fails the apply. When an item the answer
// may be to (as its title's answers are judged) is one the database holds
// as not sent (its remittance undone, or taken back by a restore):
//   - a request (alteration or write-off) takes the answer in
//     Resposta_sem_envio ("cc dd/mm/yyyy"), whatever it is now, so that a
//     run sends it only on the user's word, when the answer is the latest
//     of the request: an answer that does (some of) what it asked comes
//     after every refusal of it, else the later date, and on one date the
//     later item, whatever file, workstation or order brought them; and it
//     is named (pedidosNaoEnviados) while it is held as not sent, with every
//     answer of the file to it, each done or refused, as answered for
//     certain or not as the title's answers judged at the end of its
//     records say;
//   - a title whose entry the bank confirmed (02) is named (naoEnviados)
//     while a live title of that number is held as not sent.
// An answer to no item a remittance carried (an instruction given at the
// branch, a payment) marks and names nothing.
//
// Each row written is restamped with the stamp that follows its own
// (concorrencia.h), so an edit or deletion loaded before the apply is
// refused. Raises fx::Erro (the transaction rolled back) on any failure, an
// item with a field of the wrong kind included. Shows nothing.
ResultadoApropriacao apropriarRegistros(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens,
                                        const QString &arquivo = QString());

// The same, telling only the number of title rows changed (both tables).
qint64 apropriarItens(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens,
                      const QString &arquivo = QString());

struct ApropriacaoRetorno {
    // Committed, and at least one title took the bank's answer or moved to
    // the carteira of a title collected without registration.
    bool apropriado = false;
    ResultadoApropriacao resultado;
    // The box the screen shows afterwards: the success (after the commit) or
    // the failure's text (after the roll-back).
    plataforma::Caixa mensagem;
};

// The apply command once the user said Yes: applies the listed items, in the
// order of the file (of two records of one title dated alike, the later one
// stays, whatever order a list shows them in), as those of the file of the
// reading's identity (LeituraRetorno::resumo), and tells the outcome
// (textos.h). A reading that cannot be applied (leitura.apropriar false)
// writes nothing; an apply that changed no title is told as such, never as
// a success. The records left for a later answer of the bank are counted
// and their titles named (apart, those that moved their title, collected
// without registration, to its carteira), and so are the titles the bank holds registered
// and the requests it answered, which a remittance carried, while the
// database holds them as not sent, and the records applied before: then the
// box is a warning, never a bare success. Opens no box and never raises.
ApropriacaoRetorno apropriarArquivo(Conexao &conexao, const LeituraRetorno &leitura);

} // namespace fx::retorno
