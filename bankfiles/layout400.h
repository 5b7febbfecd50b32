#pragma once

// The frame of the bank's 400-column files, the remittance file this system
// writes and the return file the bank sends: a record's field, a table of
// fields for each record kind, and the one reader of a record's columns. The
// tables are in layout_remessa.h and layout_retorno.h; the remittance
// writer, every reader of these files and the tests take every column from
// them and read it through `campo`.
//
// Each table lists its fields in column order and covers columns 1-400
// exactly once; the columns no field of the record uses are listed as blank
// (or unread) fields. Columns are counted from 1.

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <algorithm>
#include <span>

namespace fx::bankfiles {

// The columns of every record.
inline constexpr int TamanhoRegistro = 400;

// What a field holds.
enum class TipoCampo {
    Texto,   // left-aligned, cut or padded with blanks
    Numero,  // digits with leading zeros (a code, a count, a key)
    Valor,   // an amount or a percentage as digits with implied decimals
    Data,    // a date ddmmyy (some fields take a word instead)
    Brancos, // always blank
    NaoLido, // in a file from the bank: columns this system does not read
};

struct Campo400 {
    const char *nome;
    int coluna;  // first column
    int largura; // columns
    TipoCampo tipo;

    constexpr int ultima() const { return coluna + largura - 1; }
};

// One record kind: its name and its fields in column order.
struct Layout400 {
    const char *nome;
    std::span<const Campo400> campos;
};

// The columns a table leaves uncovered or covers twice, as "c" or "c-d"
// texts in column order; empty when it covers 1-`largura` exactly once and
// every field has a width of at least one.
QStringList falhasDeCobertura(std::span<const Campo400> campos, int largura = TamanhoRegistro);

// --- reading a record ---------------------------------------------------------

// A line kept as a record: its first 400 characters, blank-filled when shorter.
QString copiarLinha(QStringView linha);
// The same rule for a line read as bytes, into the record's 400 bytes.
void copiarLinha(QByteArrayView linha, std::span<char, TamanhoRegistro> registro);

// A field of a record, as it stands (shorter past the record's end).
inline QString campo(const QString &registro, const Campo400 &c) { return registro.mid(c.coluna - 1, c.largura); }
inline QByteArrayView campo(QByteArrayView registro, const Campo400 &c)
{
    const qsizetype inicio = std::min<qsizetype>(c.coluna - 1, registro.size());
    return registro.sliced(inicio, std::min<qsizetype>(c.largura, registro.size() - inicio));
}
// The fields `de` to `ate`, one after the other in the layout, as one.
inline QString campos(const QString &registro, const Campo400 &de, const Campo400 &ate)
{
    return registro.mid(de.coluna - 1, ate.ultima() - de.coluna + 1);
}

// --- values read from a record ------------------------------------------------

// A date field ddmmyy as shown, "dd/mm/20yy", and as sorted, "20yymmdd",
// whatever its six characters hold.
QString dataMostrada(QStringView ddmmaa);
QString dataOrdenada(QStringView ddmmaa);

// The number at the start of a field as the old runtime read it: blanks
// anywhere skipped, digits taken up to the first other character; 0 when
// there is none. At most 18 digits count, so it always fits.
qint64 numeroNoInicio(QStringView texto);

// The check of the beneficiary code a record holds in the 13-column field
// `campo`: padded to 13 digits when shorter, its check digits asked of
// nnumcalc, and tried once more shifted right by one place ("0" and its
// first 12 characters), which then stays in the record. When the library
// fails, `codigoFalha` (when given) receives its error code.
enum class CodigoCedente { Valido, Invalido, FalhaBiblioteca };
CodigoCedente verificarCodigoCedente(QString &registro, const Campo400 &campo, qint16 *codigoFalha = nullptr);

} // namespace fx::bankfiles
