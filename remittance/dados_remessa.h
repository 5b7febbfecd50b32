#pragma once

// What the remittance run reads of the database for the record writers
// (registros400.h): the look-up tables read once per run, and each item's
// rows read into the plain values the writers format. Also the count of the
// records an item will take, read the same way.

#include "remittance/candidato.h"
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

// Each item is read as its row listed it (candidato.h, CandidatoRemessa):
// the title or request under the row's key, of the beneficiary given, of
// the row's nosso número and kind, and not sent yet. Any other (another row
// now under the key, none, or one another workstation sent meanwhile)
// raises fx::Erro naming the row as "alterado ou excluído por outro
// usuário".

// The refusal of a row whose title or request is no longer the one listed.
[[noreturn]] void recusarNaoListado(const CandidatoRemessa &item);
// The refusal of a row one of whose records holds a character the bank's
// code page cannot carry (RecusaDeCaractere of the record writers): the row
// named as above, and the character.
[[noreturn]] void recusarCaractere(const CandidatoRemessa &item, const QString &caractere);

// A title's values with its instructions and messages.
TituloRemessa lerTitulo(Conexao &conexao, const TabelasRemessa &tabelas, const CandidatoRemessa &item, const QString &codCedente);
// An alteration request's changed fields; fx::Erro also when it has none.
AlteracaoRemessa lerAlteracao(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente);
// A write-off request.
BaixaRemessa lerBaixa(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente);
// The nosso número and check digits of the title or request of any kind,
// as stored: what the bank branch's workstation, which writes no records,
// reads of an item.
struct NossoNumeroLido {
    QString nossoNumero;
    QString ncNossoNumero;
};
NossoNumeroLido lerListado(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente);

// How many records the writers write for one item, counted without
// writing: a title's detail, message and drawer records; an alteration
// request's drawer-change and field records. An item its writer would
// refuse counts what it finds.
qint64 registrosDoTitulo(const TabelasRemessa &tabelas, qint64 codTitulo, const QString &codCedente);
// The records of every title of a list, as the sum of registrosDoTitulo
// over it, read in one pass; it may stop as soon as the sum passes `limite`.
qint64 registrosDosTitulos(const TabelasRemessa &tabelas, const QList<qint64> &codTitulos, const QString &codCedente,
                           qint64 limite);
qint64 registrosDaAlteracao(Conexao &conexao, const CandidatoRemessa &item, const QString &codCedente);

} // namespace fx::remittance
