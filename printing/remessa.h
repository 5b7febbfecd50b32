#pragma once

// Printing from a remittance file written earlier: reading the file back
// (its header, the beneficiary codes it carries, one kept record per line,
// the title records that pass the screen's filters) and the print dictionary
// of one listed title built from the kept records. The file comes from
// outside: every field is checked before it is used, values reach SQL bound,
// a line is never kept longer than its 400 characters, and nothing is written
// to the database or to the file.

#include "bankfiles/layout_remessa.h"
#include "core/valores/dinheiro.h"
#include "platform/plataforma.h"
#include "printing/dicionario.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::impressao {

// The bounds of a remittance file read back (bankfiles/layout_remessa.h);
// more lines than LimiteRegistros are refused with mensagemArquivoGrande().
using bankfiles::remessa::LimiteBytes;
using bankfiles::remessa::LimiteCabecalho;
using bankfiles::remessa::LimiteRegistros;

inline const QString MensagemArquivoInvalido = QStringLiteral("Arquivo inválido. Impressão não permitida.");
// The refusal of a file with more lines than LimiteRegistros.
QString mensagemArquivoGrande();
inline const QString MensagemTipoDocumento = QStringLiteral(
    "O arquivo possui títulos com tipo de documento diferente de '08'. Impressão não permitida.");

// The screen's filters as typed: the dates as their typed digits (ddmmyyyy
// when complete, empty when blank), the nosso-número range without check
// digits, the payer's whole name.
struct FiltrosRemessa {
    QString dataInicial{};
    QString dataFinal{};
    QString nossoNumeroInicial{};
    QString nossoNumeroFinal{};
    QString nomePagador{};
};

// One listed title, as its row shows it.
struct TituloRemessa {
    QString nossoNumero; // the ten characters of nosso número and check digits, trimmed
    QString pagador;
    QString vencimento; // dd/mm/yyyy, "AVISTA" or "APREST"
    Dinheiro valor;
};

// How a reading ended.
enum class FimLeitura {
    FiltroRecusado,        // a filter was refused: nothing else changed
    ArquivoInvalido,       // no remittance header (or a title record that is not one)
    ArquivoGrande,         // more lines than LimiteRegistros after the header
    CedenteInvalido,       // the header's beneficiary code failed its check digits
    CedenteNaoCadastrado,  // the header's beneficiary is not registered
    TituloCedenteInvalido, // a title record's beneficiary code failed its check digits
    TipoDocumento,         // a title record's document kind is not "08"
    Concluida,             // the whole file was read
};

// The filter a refused filter puts the focus on.
enum class FocoFiltro { Nenhum, DataInicial, DataFinal };

struct LeituraRemessa {
    FimLeitura fim = FimLeitura::Concluida;
    FocoFiltro foco = FocoFiltro::Nenhum;

    // The print button's state as the reading left it (nothing: untouched).
    std::optional<bool> imprimir;

    // The header's boxes, filled once the header's code passed.
    bool cabecalhoLido = false;
    QString banco;
    QString cedente;
    QString dataArquivo;

    // The header record and every line after it, as kept (400 characters
    // each, corrected beneficiary codes included), followed by one blank
    // record.
    QString cabecalho;
    QStringList registros;

    // The rows to list (empty when the reading cleared the list), their
    // total and the count text (nothing: the label keeps its text).
    QList<TituloRemessa> titulos;
    Dinheiro total;
    std::optional<QString> textoTotal;

    // The boxes the screen shows once the reading is over (a refusal's
    // reason), in order; each has the single OK button.
    QList<plataforma::Caixa> mensagens;
};

// Reads the file with the filters. Opens no box: the refusals are told by
// `fim` and the messages. Its lines are read by the one line reader of the
// bank's files (bankfiles/linhas.h: a line ends at CR LF or at a lone CR, a
// lone LF is part of the line, so a file of LF-only ends is one line and no
// header), over the opener of outside files, with the bound LimiteBytes: a
// path that is no regular file (a folder, a
// device, a FIFO), a missing file or one over the bound raises its fx::Erro,
// and so do a library that cannot be loaded and a database failure.
LeituraRemessa BprMontaEstruturas(Conexao &conexao, const QString &caminho, const FiltrosRemessa &filtros);

// The print dictionary of the listed title `nossoNumero` (the ten characters
// of its row) from the kept records, with the beneficiary, carteira and
// document kind read from the database, and its message lines. Raises
// fx::Erro naming the title when a record, a row or a field it needs is
// missing or malformed, or when the agency's check digits cannot be had.
DicImpressao BprMontaDadosArquivo(Conexao &conexao, const QString &nossoNumero, const QStringList &registros);

} // namespace fx::impressao
