#pragma once

// The CEP-range table (TBCEP_PORTADORA) and its import from the bank's file
// (cepporta.txt). The CEP check of every entry screen reads this table: a
// CEP is served when some range of an accepted carrier type holds it, and
// the range's locality gives its city and UF.
//
// The file, Windows-1252 text with CR LF: only data lines count, those
// beginning "1001" (a "1" and "001"). Columns of a data line, from 1, L
// being the length of the line without its trailing blanks:
//   5-7         bank
//   8-11        agency
//   12 to L-17  locality (city and UF), at most 20 characters once trimmed
//   L-16 - L-9  first CEP of the range, 8 digits
//   L-8 - L-1   last CEP of the range, 8 digits
//   L           carrier type
// In the usual 48-character line the locality takes columns 12-31. Every
// other line is skipped. A last data line without its CR LF is taken when
// it is whole: it ends in its carrier type, a letter; one that ends in a
// digit, or is malformed, means the copy of the file was cut short.

#include "maintenance/cep_importacao.h"

#include <QString>
#include <QStringView>

#include <optional>

namespace fx::maintenance {

// One range as it is stored.
struct LinhaCep {
    QString cepInicial;
    QString cepFinal;
    QString localidade; // trimmed, apostrophes blanked, padded to 20
    QString banco;
    QString agencia;
    QString tipo;
    friend bool operator==(const LinhaCep &, const LinhaCep &) = default;
};

// True for a data line (it begins "1001").
bool linhaDadosCep(QStringView linha);

// The range of a data line. A line shorter than 28 characters (once its
// trailing blanks are gone), a locality longer than 20 characters or a CEP
// that is not 8 digits raises fx::Erro saying so.
LinhaCep lerLinhaCep(QStringView linha);

// Every occurrence of `busca` in the text has its first character replaced
// by `troca` (the import turns apostrophes into blanks with it; it is meant
// for single characters).
QString BprSubstituiTexto(QString texto, QStringView busca, QStringView troca);

// Texts of the import.
inline const QString DescricaoEsperaCep = QStringLiteral("Importando a Tabela de CEP, aguarde...");
inline const QString MensagemCepSemDados = QStringLiteral(
    "Nenhum registro da tabela de CEP foi importado. Verifique se o arquivo informado é o correto.");
inline const QString MensagemCepSucesso = QStringLiteral("Tabela de CEP atualizada com sucesso.");
inline const QString MensagemCepExclusao = QStringLiteral("Não foi possível excluir os registros anteriores da TBCep_Portadora.");
inline const QString MensagemCepInclusao = QStringLiteral("Não foi possível atualizar a TBCep_Portadora.");
// A failure of the import, followed by its cause on the lines below.
inline const QString MensagemCepFalha = QStringLiteral("Ocorreu um erro no Projeto fxmain\nMétodo BprCarrega_CepPortadora.");

// The failure outcome with its cause.
Desfecho falhaCargaCep(const QString &causa);

// Replaces the rows of TBCEP_PORTADORA by the ranges of the file, inside
// the caller's transaction (it neither commits nor rolls back). The file is
// read and checked whole before any row is deleted. The outcome fails (and
// the caller rolls back) when the file is refused, holds no data line or a
// malformed one, or a statement fails; it succeeds with at least one range
// written. The progress goes to `progresso`.
Desfecho BprCarrega_CepPortadora(Conexao &conexao, const QString &caminho, Progresso &progresso);

// The import of "Atualização CEP" (executarImportacao): the import in one
// transaction, the commit and the compaction after a success, the rollback
// after a failure.
ComandoImportacao comandoImportacaoCep();

} // namespace fx::maintenance
