#pragma once

// Applying the occurrences of a return file that was read (leitura.h) to the
// live and cleaned-up titles of its beneficiary, in one transaction.

#include "platform/plataforma.h"
#include "returnfile/leitura.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::retorno {

// A record the apply left: a row of its title holds an answer of the bank
// that comes after it in the title's life, and keeps it.
struct RegistroDeixado {
    QString nossoNumero;        // the item's text, "12345678-90"
    QString ocorrencia;         // the record's occurrence
    QString dataOcorrencia;     // the record's date, dd/mm/yyyy
    QString ocorrenciaDoTitulo; // the answer the title keeps, two digits
    QString dataDoTitulo;       // and its date
};

// A request (alteration or write-off) the database holds as not sent whose
// title took an answer of the bank to an instruction that can be its own:
// the bank may already have it.
struct PedidoRespondido {
    qint64 codAlteracao = 0;
    QString nossoNumero; // the item's text, "12345678-90"
    QString situacao;    // "A" alteration, "B" write-off
    QString ocorrencia;  // the answer, two digits
    QString dataOcorrencia;
};

// What one apply did.
struct ResultadoApropriacao {
    qint64 alterados = 0; // title rows changed (both tables)
    // The records left, in the order of the list.
    QList<RegistroDeixado> deixados;
    // The live titles the database holds as not sent (no remittance number)
    // that took an answer by which the bank holds them registered (any
    // occurrence but 03), and that a remittance would carry (not collected
    // without registration, carteira 12 or 13), by their item text, in nosso
    // número order.
    QStringList naoEnviados;
    // The requests held as not sent that the bank can have answered, each
    // once, in the order of the list.
    QList<PedidoRespondido> pedidosNaoEnviados;
};

// The bank's codes of the listed titles written into TBTITULO and
// TBTITULO_EXCLUIDO of the beneficiary `codigoCedente`, every item in one
// transaction, in the order of the list: the occurrence, its date, the
// motives ("0" when blank), and for the two species without registration
// carteira 12 or 13 with the payer name 'Sem Registro'.
//
// A title keeps the bank's latest answer: a row whose answer comes after
// the item in the title's life is not written, whatever file, workstation
// or order brought the two. An answer dated after the item's date comes
// after it; so does, on the item's own date, any answer but none or an
// entry answer when the item answers the title's entry (02 confirmed, 03
// refused): of the answers of one day, the entry comes first. Otherwise, on
// the same date, the later item (and so the later apply) stays. The
// judgement is the statement's own, against the row as it is inside the
// transaction. A row without a date (never answered, or answered before the
// date was kept) takes any item; so does every row for an item without a
// date (none comes from a file: the reader refuses a record without one),
// and the row is then left undated.
//
// Every answer to an instruction (ocorrenciaRetemPedido) a title of the
// beneficiary receives, live or cleaned up, taken or left, is kept in
// TBTITULO_RESPOSTA from its first apply, with the last remittance made
// before it. A request of that title held as not sent (A or B, no
// remittance number) dated no later than the answer takes the answer in
// Resposta_sem_envio ("cc dd/mm/yyyy", the first one only), unless a
// request of the title held as sent, by a remittance dated no later than
// the answer, explains it: one that no other answer kept (applied after its
// remittance was made, not dated before its day) can have answered.
//
// Each row written is restamped with the stamp that follows its own
// (concorrencia.h), so an edit or deletion loaded before the apply is
// refused. Raises fx::Erro (the transaction rolled back) on any failure, an
// item with a field of the wrong kind included. Shows nothing.
ResultadoApropriacao apropriarRegistros(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens);

// The same, telling only the number of title rows changed (both tables).
qint64 apropriarItens(Conexao &conexao, const QString &codigoCedente, const QList<ItemRetorno> &itens);

struct ApropriacaoRetorno {
    bool apropriado = false; // committed, and at least one title took the bank's answer
    ResultadoApropriacao resultado;
    // The box the screen shows afterwards: the success (after the commit) or
    // the failure's text (after the roll-back).
    plataforma::Caixa mensagem;
};

// The apply command once the user said Yes: applies the listed items, in the
// order of the file (of two records of one title dated alike, the later one
// stays, whatever order a list shows them in), and tells the outcome
// (textos.h). A reading that cannot be applied (leitura.apropriar false)
// writes nothing; an apply that changed no title is told as such, never as
// a success. The records left for a later answer of the bank are counted
// and their titles named, and so are the titles the bank holds registered
// and the requests it answered while the database holds them as not sent:
// then the box is a warning, never a bare success. Opens no box and never
// raises.
ApropriacaoRetorno apropriarArquivo(Conexao &conexao, const LeituraRetorno &leitura);

} // namespace fx::retorno
