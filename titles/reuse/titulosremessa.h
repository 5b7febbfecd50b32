#pragma once

// Creating new titles from the title records of a remittance file read by
// lerRemessaReuso (titles/reuse/leiturareuso.h), with the values
// the user chose once on the screen "Inclusão de Títulos Utilizando Remessa
// Gerada" for all of them.
//
// Each title record (kind "1", occurrence "01") becomes one new title, in
// file order, saved through titles::gravarTitulo inside one transaction for
// the whole file: the beneficiary's next nosso número with its check
// digits, the next Cod_Titulo (counted over the live and the cleaned-up
// titles), the payer registered when new. From the record come the
// beneficiary, the payer, the seu número (with the chosen positions
// replaced), the acceptance and, while the screen's value is empty, the
// value; everything else comes from the choices. Message, drawer,
// alteration and write-off records and the trailer create nothing.
//
// Either every title of the file is created or none is: a failed record
// rolls the whole file back. Nothing is shown: the boxes come back in the
// result, to be shown after the commit or the rollback.
//
//   titles::reuso::EscolhasReuso e;
//   ... filled from the screen's controls ...
//   const titles::reuso::ResultadoReuso r =
//       titles::reuso::criarTitulosRemessa(conexao, leitura.registros, e, progresso);
//   for (const plataforma::Caixa &c : r.mensagens) ... show c ...
//   if (r.criados()) ... close the screen ...

#include "core/valores/dinheiro.h"
#include "platform/plataforma.h"
#include "titles/base/dadostitulo.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <functional>
#include <optional>

namespace fx {
class Conexao;
}

namespace fx::titles::reuso {

inline constexpr int PosicoesSeuNumero = 10;

// The values chosen on the screen, the same for every title of the file.
struct EscolhasReuso {
    // Modality and printing party, from the screen's options.
    QString tipoCobranca;  // "C" cobrança, "D" desconto
    QString respImpressao; // "B" the bank prints, "C" the beneficiary prints

    // Keys of the chosen bloqueto, carteira and document.
    qint64 codBloqueto = 0;
    qint64 codCarteira = 0;
    qint64 numDocumento = 0;

    QString dataEmissao;                          // "dd/mm/yyyy"
    QString tipoVencimento = QStringLiteral("D"); // the due-date list offers "Data" only
    QString dataVencimento;                       // "dd/mm/yyyy"

    // The value typed for every title; nothing when the field is empty, and
    // then each title takes its record's own value (refused when zero).
    std::optional<Dinheiro> valor;

    // The seu-número positions: [0] is position 1. A ticked position's box
    // text (one character) replaces that character of every seu número,
    // blanks included; an empty text (an unticked position, or a ticked one
    // left empty) replaces nothing.
    std::array<QString, PosicoesSeuNumero> posicoesSeuNumero;

    // The drawer, saved only while the chosen document takes one (the
    // drawer fields enabled): tipo "J" (CNPJ) or "F" (CPF), the inscription's
    // digits and the name. Never added to the payer register.
    bool comSacador = false;
    QString tipoSacador;
    QString inscricaoSacador;
    QString nomeSacador;

    // The instructions and their parameters ([0] is instruction 01) and the
    // three messages, as on the title screens. Instruction 01 stores the
    // number 0 as its date.
    std::array<InstrucaoTitulo, QuantidadeInstrucoes> instrucoes;
    MensagensTitulo mensagens;
};

// --- what a record gives ---------------------------------------------------------

// The record's value (columns 127-139: 11 integer digits and 2 decimals);
// nothing when those columns are not 13 digits.
std::optional<Dinheiro> valorRegistro(const QString &registro);

// True for a title record: kind "1" and occurrence "01".
bool registroTitulo(const QString &registro);

// The seu número (10 characters, blanks kept) with the chosen positions
// replaced.
QString substituirPosicoes(const QString &seuNumero, const std::array<QString, PosicoesSeuNumero> &posicoes);

// The title a title record gives with the choices, as it is handed to
// titles::gravarTitulo (automatic nosso número; the value the choices' or
// the record's, which may be zero: criarTitulosRemessa refuses it).
DadosTitulo dadosDoRegistro(const QString &registro, const EscolhasReuso &escolhas);

// The registration term of the carteira whose remittance letter is
// `codRemessa` (either case): nothing when the carteira has none (NULL), 0
// when no carteira has that letter. A due date further from the issue date
// than the term is asked about before the titles are created.
std::optional<qint64> prazoRegistroCarteira(Conexao &conexao, const QString &codRemessa);

// --- the creation ----------------------------------------------------------------

inline const QString MensagemArquivoNaoProcessado = QStringLiteral("Arquivo não pode ser processado.");
inline const QString MensagemValorZero = QStringLiteral("O valor dos títulos a serem importados devem ser maior do que zero.");
// The beneficiary's automatic count ran out. The entry screen asks for a
// typed number then; titles made from a file have no field to type one in.
inline const QString MensagemNossoNumeroEsgotadoArquivo = QStringLiteral(
    "Nosso número esgotado para este beneficiário. Os títulos incluídos a partir de um arquivo de remessa só"
    " recebem nosso número automático.");

struct ResultadoReuso {
    // The titles created, in file order; empty after a failure (nothing of
    // the file was kept).
    QList<TituloGravado> titulos;
    bool falhou = false;

    // After a failure: the failed record's boxes ("Execucao Invalida da
    // NNUMCALC, codigo = ...", "O valor dos títulos ...",
    // MensagemNossoNumeroEsgotadoArquivo, "Erro ao incluir
    // ..." with the database's text, or the field that
    // defeitoDoTituloReuso finds wrong, with its line), then
    // "Arquivo não pode ser processado.". After a success: "Foram importados N Títulos com
    // sucesso." (or "Foi importado 1 Título com sucesso."), nothing when the
    // file held no title record.
    QList<plataforma::Caixa> mensagens;

    // The index in the records of the record that failed; -1 when none.
    qint64 registroFalho = -1;

    bool criados() const { return !falhou; }
};

// Called after each title is saved with its nosso número (8 digits), inside
// the transaction: only progress widgets (the status bar's text) may be
// repainted there.
using ProgressoReuso = std::function<void(const QString &nossoNumero)>;

// The status bar's text while the title of `nossoNumero` is being created.
QString textoProgressoReuso(const QString &nossoNumero);

// Creates one title for every title record of `registros` (the records
// after the header, as the reading kept them), in one transaction on
// `conexao` (a transaction the caller holds is joined, and then the commit
// is the caller's). Never throws.
ResultadoReuso criarTitulosRemessa(Conexao &conexao, const QStringList &registros, const EscolhasReuso &escolhas,
                                   const ProgressoReuso &progresso = {});

} // namespace fx::titles::reuso
