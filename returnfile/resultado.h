#pragma once

// What one apply of a return file did (apropriacao.h), as its box tells it
// (textos.h).

#include "remittance/marca.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <algorithm>

namespace fx::retorno {

// A record the apply left: a row of its title holds an answer of the bank
// that comes after it in the title's life, and keeps it. The record's
// answer is kept all the same, among the title's answers.
struct RegistroDeixado {
    QString nossoNumero;        // the item's text, "12345678-90"
    QString ocorrencia;         // the record's occurrence
    QString dataOcorrencia;     // the record's date, dd/mm/yyyy
    QString ocorrenciaDoTitulo; // the answer the title keeps, two digits
    QString dataDoTitulo;       // and its date
    // The carteira (12 or 13) the record, of a title collected without
    // registration, moved its title to; 0 when it moved none.
    int carteira = 0;
};

// A record the apply wrote nothing for: one it had applied before (the same
// record, from this file or another), or one it took as the answer an
// earlier version kept.
struct RegistroApropriado {
    QString nossoNumero; // the item's text, "12345678-90"
    QString ocorrencia;
    QString dataOcorrencia;
};

// One answer of the bank to a request, as the apply names it.
struct RespostaAoPedido {
    QString ocorrencia; // two digits
    QString dataOcorrencia;
    // A refusal of the request's kind (as "Banco já tem" tells a refusal):
    // the bank received it and did not do what it asked.
    bool recusa = false;
    // It may be the answer to another request of the title: it says nothing
    // for certain of this one, a refusal included.
    bool incerta = false;
    friend bool operator==(const RespostaAoPedido &, const RespostaAoPedido &) = default;
};

// A request (alteration or write-off) that a remittance carried and the
// database holds as not sent (that remittance was undone, or a restore took
// it back), which the bank answered: the bank has it.
struct PedidoRespondido {
    qint64 codAlteracao = 0;
    QString nossoNumero; // the item's text, "12345678-90"
    QString situacao;    // "A" alteration, "B" write-off
    // Every answer of the file to it, each once, in the order of the list:
    // an alteration of two fields may be done in one and refused in the
    // other.
    QList<RespostaAoPedido> respostas;
    // The bank may not have answered it: the answer could be to another
    // request of the title as well, and which one the bank has cannot be
    // told.
    bool incerto = false;
    // A remittance carried it only as the upgrade guessed: a remittance of
    // an earlier version may have carried it.
    bool adivinhado = false;
    // Its mark as the apply left it: what the bank did, refused and may have
    // done of it over all of its answers, of this file and of earlier ones.
    remittance::MarcaPedido marca = remittance::MarcaPedido();

    remittance::TipoCandidato tipo() const
    {
        return situacao == QLatin1String("B") ? remittance::TipoCandidato::Baixa : remittance::TipoCandidato::Alteracao;
    }
};

// What one apply did.
struct ResultadoApropriacao {
    // Title rows changed (both tables): those that took an answer, and those
    // only moved to the carteira of a title collected without registration.
    qint64 alterados = 0;
    // The records left, in the order of the list.
    QList<RegistroDeixado> deixados;
    // The records applied before, in the order of the list.
    QList<RegistroApropriado> jaApropriados;
    // The records taken as the answer an earlier version kept of their
    // title, code and date from another file or place, or from no file
    // (which may have been another record of that title, code and date), in
    // the order of the list: nothing was written for them.
    QList<RegistroApropriado> daVersaoAnterior;
    // The live titles the database holds as not sent (no remittance number)
    // whose entry the bank confirmed (02) in answer to a remittance that
    // carried them, and that a remittance would carry (not collected
    // without registration, carteira 12 or 13), by their item text, in
    // nosso número order: the bank has them registered.
    QStringList naoEnviados;
    // The requests a remittance carried that the bank answered while the
    // database holds them as not sent, each once, in the order of the list.
    QList<PedidoRespondido> pedidosNaoEnviados;
};

} // namespace fx::retorno
