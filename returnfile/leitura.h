#pragma once

// Reading the bank's return file for one beneficiary: the header's code
// checked and registered, every line after the header kept, every title
// record listed with the bank's occurrence.
//
// The file comes from outside: every field that is used is checked to its
// kind before anything is listed or applied (a two-digit occurrence, the
// occurrence's date ddmmyy, no later than a few days after the day the file
// is read, motives of digits or blanks, a ten-digit nosso número, a
// thirteen-digit beneficiary code), values reach SQL bound, a line is never
// kept longer than its 400 characters, a file with a line or a count of
// lines no return file has is refused before it fills the memory or the
// disk, and a file with one bad title record is refused whole, so that an
// apply never stops half-way on a bad line.
//
// The file is read as it streams in: what stays in memory is the list (one
// item per title record); the lines kept for the detailed report wait in a
// temporary file.

#include "core/valores/dinheiro.h"
#include "platform/plataforma.h"
#include "returnfile/guardados.h"
#include "returnfile/limites.h"

#include <QList>
#include <QString>

#include <array>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::retorno {

inline const QString LiteralCabecalho = QStringLiteral("02RETORNO01COBRANCA");

// One listed title record, as its row shows it.
struct ItemRetorno {
    QString nossoNumero; // "12345678-90"
    QString historico;
    QString vencimento;   // dd/mm/20yy, empty when not found
    QString valor;        // "#,##0.00", empty when not found or not a number
    QString dataCredito;  // dd/mm/20yy or empty
    QString ordenaData1;  // yyyymmdd of vencimento
    QString ordenaData2;  // yyyymmdd of dataCredito
    QString ordenaValor1; // 30 integer digits, ",", 2 decimals
    QString ocorrencia;   // columns 109-110
    // The day the bank gives the occurrence (columns 111-116) as dd/mm/20yy,
    // and as yyyymmdd for sorting: of every record, found or not.
    QString dataOcorrencia;
    QString ordenaDataOcorrencia;
    QString motivos; // columns 383-392, blanks kept
    QString cedente; // the header's code as "01001234567-89"
    QString especie; // "805998", "805807" or empty
    bool encontrado = false;
    int icone = 1; // 1: not found, motives, or without registration; 3: the rest
    // Its place among the file's title records (the first is 1); 0 for an
    // item that comes from no file.
    qint64 registro = 0;
    // What the record is, in whatever file it comes: the SHA-256 of its
    // columns 1-394 (all but its sequence number), and how many records
    // equal to it came before it in its file, plus one (0 for an item that
    // comes from no file). The same record fetched again in a grown,
    // reordered, cut short or copied file is the same answer of the bank; a
    // record that differs in any of those columns is another.
    std::array<char, 32> resumoRegistro{};
    qint32 repeticao = 0;
};

// The record's digest as the answers keep it (TBTITULO_RESPOSTA.Registro):
// lower-case hexadecimal; empty for an item that comes from no file.
QString textoDoResumo(const ItemRetorno &item);

enum class FimLeitura {
    Concluida,
    CabecalhoLongo,       // the header is longer than 500 characters
    CabecalhoInvalido,    // columns 1-19 are not the return literal
    CedenteInvalido,      // the header's code is not a code or fails its check digits
    FalhaNnumcalc,        // the check-digit library failed: the code cannot be checked
    CedenteNaoCadastrado, // the header's beneficiary is not registered
    RegistroInvalido,     // a title record is short or holds a field of the wrong kind
    LinhaLonga,           // a line after the header is longer than 500 characters
    LinhasDemais,         // more than LimiteRegistros lines after the header
    Erro,                 // the file could not be read, a query failed
};

struct LeituraRetorno {
    FimLeitura fim = FimLeitura::Concluida;
    QString codigoCedente; // the header's 13-character code as checked (empty before)
    QString nomeCedente;   // "0100-1234567-89 - NAME" once the beneficiary is found
    QList<ItemRetorno> itens;
    // Every line after the header, 400 characters each, in file order (the
    // trailer and lines of any kind included); what was kept before a read
    // ended early.
    RegistrosGuardados registros;
    Dinheiro total;
    QString textoTotal; // set by a complete read only
    // The file's identity, its records: "registros:", the count of title
    // records, ":" and the SHA-256 (lower-case hexadecimal) of the header's
    // columns the program reads and of every title record's 400 columns, in
    // file order; its line ends, blank lines, lines of other kinds (the
    // trailer, an end-of-file mark) and the header's other columns do not
    // count. Set by a complete read only. The apply keeps it with each
    // answer it first brings, as where the answer came from; each answer is
    // told apart by its own record (ItemRetorno::resumoRegistro).
    QString resumo;
    // Whether the apply may take this reading: only a complete read that
    // listed at least one title record. A refused or failed read lists
    // nothing and can never be applied.
    bool apropriar = false;
    // The boxes the screen shows once the reading is over, in this order (a
    // refusal's reason, the occurrence table's failures, ...); each has the
    // single OK button.
    QList<plataforma::Caixa> mensagens;
};

// Reads the file. Opens no box and never raises: a failure is told by `fim`
// and by the messages. `limiteLinhas` is the most lines taken after the
// header (the benchmark reads larger files than any bank sends). A title
// record dated more than DiasDepoisDeHoje days after today (the program's
// clock) is a bad date, and its file is refused. Its lines are read by the
// one line reader of the bank's files (bankfiles/linhas.h: a line ends at a
// CR, an LF right after it belongs to that end, an LF alone is part of the
// line), over the opener of outside files (core/arquivos/arquivoexterno.h):
// a path that is no regular file, or a file of more than
// limiteBytesRetorno(limiteLinhas) bytes, ends in FimLeitura::Erro with the
// opener's text.
LeituraRetorno lerArquivoRetorno(Conexao &conexao, const QString &caminho, qsizetype limiteLinhas = LimiteRegistros);

} // namespace fx::retorno
