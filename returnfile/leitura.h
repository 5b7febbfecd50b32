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

#include "core/procedimentos/ocorrencias.h"
#include "core/valores/dinheiro.h"
#include "platform/plataforma.h"

#include <QList>
#include <QString>

#include <iterator>
#include <memory>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::retorno {

// A first line longer than this is no return header.
inline constexpr int LimiteCabecalho = 500;
// No line after the header is longer than this in a return file.
inline constexpr int LimiteLinha = 500;
// The most lines a return file may hold after its header.
inline constexpr int LimiteRegistros = 200000;
// The most days after the day the file is read that a record may be dated
// (core/procedimentos/ocorrencias.h).
using fx::DiasDepoisDeHoje;

// The most bytes a file read with `limiteLinhas` lines after its header may
// hold: its header and its lines, each at its longest, with CR LF. A larger
// file is refused when it is opened, before a line is read.
constexpr qint64 limiteBytesRetorno(qint64 limiteLinhas)
{
    return qint64(LimiteCabecalho + 2) + limiteLinhas * qint64(LimiteLinha + 2);
}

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
};

class ArquivoDeRegistros; // guardados.cpp

// The lines a reading kept, each as its record of 400 characters (blank
// filled), in file order. They wait in a temporary file, not in memory, and
// are read back one block at a time; copies of a reading share them, and the
// file goes with the last copy. Reading them back raises fx::Erro when the
// temporary file fails.
class RegistrosGuardados {
public:
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype indice) const;
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }

    // Front to back, a block of records read at a time.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        QString operator*() const;
        const_iterator &operator++()
        {
            ++m_indice;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_indice == o.m_indice; }
        bool operator!=(const const_iterator &o) const { return m_indice != o.m_indice; }

    private:
        friend class RegistrosGuardados;
        const_iterator(const ArquivoDeRegistros *arquivo, qsizetype indice)
            : m_arquivo(arquivo)
            , m_indice(indice)
        { }

        const ArquivoDeRegistros *m_arquivo = nullptr;
        qsizetype m_indice = 0;
        mutable QByteArray m_bloco; // the records from m_inicioBloco on
        mutable qsizetype m_inicioBloco = 0;
    };
    const_iterator begin() const { return const_iterator(m_arquivo.get(), 0); }
    const_iterator end() const { return const_iterator(m_arquivo.get(), size()); }

private:
    friend class GravadorDeRegistros; // guardados.h
    std::shared_ptr<const ArquivoDeRegistros> m_arquivo;
};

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
