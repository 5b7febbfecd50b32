#pragma once

// What a remittance file a run recorded carries, read back from the file
// itself: how many records it holds of each title's entry, alteration
// requests and write-off requests, by beneficiary and nosso número. The
// upgrade and the restore read it for a remittance an earlier version made,
// which kept no count of the records each item took, nor, of a remittance it
// undid, what it carried.
//
// The file is known by what the system says of it and by its digest
// (resumo.h), never by the row that names it: only the file of the digest
// the row recorded is read, through the opener of outside files
// (core/arquivos/arquivoexterno.h: a regular file, never through a link,
// within the largest size a remittance file has).

#include "bankfiles/layout_remessa.h"

#include <QHash>
#include <QString>

#include <optional>

namespace fx::remittance {

// A title's entry, its alteration records or its write-off, in a file.
struct ItemDoArquivo {
    QString codCedente;
    qint64 nossoNumero = 0; // the value of its eight digits
    bankfiles::remessa::TipoRegistroRemessa tipo = bankfiles::remessa::TipoRegistroRemessa::Entrada;
    friend bool operator==(const ItemDoArquivo &, const ItemDoArquivo &) = default;
};
size_t qHash(const ItemDoArquivo &item, size_t semente = 0) noexcept;

// The records of each item: a title's detail, message and drawer records
// for its entry, an alteration request's records, a write-off's record. A
// record names its beneficiary (the header's where it names none).
using ConteudoDaRemessa = QHash<ItemDoArquivo, qint64>;

// The file `caminho` read, when it is there and is the file of digest
// `resumo`; nothing when it is not there, is another file (or no regular
// file, or larger than a remittance file), cannot be read, or does not
// begin with a remittance header: a bank-branch workstation's run writes a
// test text instead of records, so its file tells nothing of what the run
// carried. Never raises.
std::optional<ConteudoDaRemessa> lerConteudoDaRemessa(const QString &caminho, const QString &resumo);

} // namespace fx::remittance
