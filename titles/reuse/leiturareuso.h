#pragma once

// Reading a remittance file written earlier by this program, to create new
// titles from its title records (the screen "Inclusão de Títulos Utilizando
// Remessa Gerada").
//
// The file is read as Windows-1252, its lines by the one line reader of the
// bank's files (bankfiles/linhas.h: a line ends at CR LF or at a lone CR, a
// lone LF is part of the line); each line is kept as a record of exactly 400
// characters, cut when longer and padded with blanks when shorter, and a
// line holding a control character (a NUL, a tab, a lone LF ...) is no
// record of the writer's and refuses the file. The first line must be a
// remittance header ("01REMESSA"); its beneficiary code must pass its check
// digits and be registered; every record of kind "1" must carry the
// header's beneficiary, with sound check digits; every title record has
// digits where a new title and the next remittance need them
// (defeitoDoTituloReuso), and the refusal names the line and the field; and
// title records of cobrança and of desconto carteiras are never mixed. A
// check-digit library that fails or cannot be loaded refuses the file.
//
// Nothing is written and no box is shown: the reading returns the records
// and what the screen sets from them, or the refusal with the boxes the
// screen shows. File content only ever reaches SQL as bound values.
//
//   const LeituraReuso r = lerRemessaReuso(conexao, caminho);
//   for (const plataforma::Caixa &c : r.mensagens) ... show c ...
//   if (r.recusada()) return;
//   ... txtCedente = r.cedente, LblTotal = *r.textoTotal, options from
//       r.tipoCobranca / r.respImpressao, records kept for the creation ...

#include "bankfiles/layout_remessa.h"
#include "platform/plataforma.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace fx {
class Conexao;
}

namespace fx::titles::reuso {

// The refusal's texts.
inline const QString MensagemRemessaInvalida = QStringLiteral("Arquivo inválido. Importação não permitida.");
inline const QString MensagemCobrancaEDesconto = QStringLiteral(
    "O arquivo possui títulos de Cobrança e Desconto misturados. Inclusão não permitida.");

// The bounds of a remittance file read back (bankfiles/layout_remessa.h):
// the most lines after its header, refused with mensagemRemessaGrande(), and
// the most bytes.
inline constexpr qint64 LimiteRegistrosReuso = bankfiles::remessa::LimiteRegistros;
inline constexpr qint64 LimiteBytesReuso = bankfiles::remessa::LimiteBytes;

// The refusal of a file with more lines than LimiteRegistrosReuso.
QString mensagemRemessaGrande();

// What is wrong with a title record (kind "1", occurrence "01") in the
// fields a new title takes and the next remittance sends as digits: the
// value (13 digits), the payer kind ("01", "02" or "99"), the payer
// inscription (14 digits) and the payer CEP (8 digits). Empty when they are
// sound; otherwise the field named with what it holds ("o CEP do pagador
// \"0131A100\", que não tem 8 dígitos").
QString defeitoDoTituloReuso(const QString &registro);

// How a reading ended.
enum class FimLeituraReuso {
    Vazio,                // the file has no line: nothing happened, nothing to show
    Lida,                 // the whole file was read and accepted
    ArquivoInvalido,      // no remittance header, no text file, or a title record with a field of the wrong kind
    ArquivoGrande,        // more lines than LimiteRegistrosReuso after the header
    CodigoCedente,        // a beneficiary code failed its check digits
    FalhaBiblioteca,      // nnumcalc answered an error code or could not be loaded
    CedenteNaoCadastrado, // the header's beneficiary is not registered
    OutroCedente,         // a record of kind "1" names another beneficiary than the header
    CobrancaEDesconto,    // cobrança and desconto titles mixed
    Erro,                 // the file could not be read, or the database failed
};

struct LeituraReuso {
    FimLeituraReuso fim = FimLeituraReuso::Vazio;
    bool recusada() const { return fim != FimLeituraReuso::Vazio && fim != FimLeituraReuso::Lida; }

    // The header record (400 characters) and every line after it as a
    // record of 400 characters, in file order, trailer included; the
    // beneficiary codes as their check left them (a code one place to the
    // left is shifted right, "0" + its first 12 characters). Filled as far as
    // the reading got.
    QString cabecalho;
    QStringList registros;

    // The header's beneficiary code as its check left it (13 characters),
    // set once the header's code passed its check (the screen shows it
    // trimmed in "Código Beneficiário:"); empty before.
    QString cedente;

    // Title records (kind "1", occurrence "01").
    qint64 quantidadeTitulos = 0;
    // Column 108 (carteira code) of the last title record (kind "1",
    // occurrence "01"): a drawer, message, alteration or write-off record
    // after it holds a blank there.
    QString carteiraArquivo;
    // The file's modality, "C" or "D", once the whole file was read (empty
    // otherwise). "D" when a desconto title was seen; "C" for cobrança
    // titles only or no title at all.
    QString tipoCobranca;
    // The printing party read from the first record after the header ("08"
    // in columns 148-149: "C", the beneficiary prints; otherwise "B", the
    // bank); empty when the file has no record after the header or was
    // refused.
    QString respImpressao;

    // "Gravar Títulos" and "Visualizar Títulos do Arquivo": enabled (true),
    // disabled (false), or left as they were (nothing).
    std::optional<bool> comandos;
    // "Selecionar" (instructions): enabled once a file with at least one
    // record after its header was read.
    bool instrucoes = false;

    // The caption of the title count ("Foi encontrado 1 Título no arquivo
    // remessa informado.", "Foram encontrados N Títulos no arquivo remessa
    // informado."); nothing when the label keeps its text.
    std::optional<QString> textoTotal;

    // The boxes to show once the reading is over, in order (a refusal's
    // reason). Each has the single OK button.
    QList<plataforma::Caixa> mensagens;
};

// Reads and checks the file at `caminho`, looking the beneficiary and the
// desconto carteiras up on `conexao` (reads only). The file is opened by
// the opener of outside files with the bound LimiteBytesReuso. Never throws: a
// file that cannot be opened or read (a folder, a device, a FIFO, a missing
// file, one over the bound) or a database failure ends in
// FimLeituraReuso::Erro with its description in a box.
LeituraReuso lerRemessaReuso(Conexao &conexao, const QString &caminho);

} // namespace fx::titles::reuso
