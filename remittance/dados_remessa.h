#pragma once

// What the remittance run reads of the database for the record writers
// (registros400.h): the look-up tables read once per run, and each item's
// rows read into the plain values the writers format. Also the count of the
// records an item will take, read the same way.

#include "remittance/registros400.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The look-ups every record of a run needs, read once per run: carteira,
// document kind and instruction codes, the beneficiaries' inscriptions, and
// the front place's line width.
struct ConsultasRemessa;
struct TabelasRemessa {
    QHash<qint64, QString> carteira;  // cod_carteira -> Cod_Remessa
    QHash<qint64, QString> documento; // Numero_Documento -> Cod_Remessa
    QHash<qint64, QString> instrucao; // cod_texto_instrucao -> cod_remessa
    int larguraMensagem = 0;          // Tamanho_Linha of place "F"; 0 when missing
    bool temLarguraMensagem = false;
    // The statements read for every title, prepared once.
    std::shared_ptr<ConsultasRemessa> consultas;

    // The codes the file carries for a carteira (Cod_Carteira), a document kind
    // (Num_Documento) and an instruction (cod_texto_instrucao); empty when the
    // table has no such row.
    QString BprCodRemessaCarteira(qint64 codCarteira) const { return carteira.value(codCarteira); }
    QString BprCodRemessaDocumento(qint64 numDocumento) const { return documento.value(numDocumento); }
    QString BprCodRemessaInstrucao(qint64 codInstrucao) const { return instrucao.value(codInstrucao); }

    static TabelasRemessa ler(Conexao &conexao);
};

// The header's values; fx::Erro when the beneficiary is not registered.
HeaderRemessa lerHeader(Conexao &conexao, const QString &codCedente, const Data &dia, bool desconto);
// A title's values with its instructions and messages; fx::Erro when the
// title is not the beneficiary's or is gone.
TituloRemessa lerTitulo(Conexao &conexao, const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente);
// An alteration request's changed fields; fx::Erro when the request is not
// the beneficiary's, is not an alteration, or has no changed field.
AlteracaoRemessa lerAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente);
// A write-off request; fx::Erro when it is not the beneficiary's write-off
// request.
BaixaRemessa lerBaixa(Conexao &conexao, qint64 codAlteracao, const QString &codCedente);

// How many records the writers write for one item, counted without
// writing: a title's detail, message and drawer records; an alteration
// request's drawer-change and field records. An item its writer would
// refuse counts what it finds.
qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente);
// The records of every title of a list, as the sum of registrosDoTitulo
// over it, read in one pass; it may stop as soon as the sum passes `limite`.
qint64 registrosDosTitulos(const TabelasRemessa &tabelas, const QList<qint64> &codTitulos, const QString &codCedente,
                           qint64 limite);
qint64 registrosDaAlteracao(Conexao &conexao, qint64 codAlteracao, const QString &codCedente);

} // namespace fx::remittance
