#pragma once

// SQL functions the program registers on its connections, and their C++
// twins for the side of a comparison that the program supplies.
//
//   ucase(x)  Unicode upper case ("joão" -> "JOÃO"); SQLite's own upper()
//             changes ASCII letters only. NULL stays NULL; a number is
//             returned unchanged.
//   fmt15(x)  a text of digits only, shorter than 15, left-padded with zeros
//             to 15 ("123" -> "000000000000123"); any other value unchanged
//             (a free-text inscription, 15 digits or more, '', NULL). This
//             is the same rule as the payers' unique key.
//   carimbo_seguinte(x, agora)
//             the stamp that replaces the stored stamp x, agora being the
//             clock's stamp (fx::carimboSeguinte), for a statement that
//             restamps rows it did not load:
//             "UPDATE TBTITULO SET ..., Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, ?) WHERE ..."
//
// They serve statements only: they are registered as non-deterministic, so
// SQLite refuses them in an index, a CHECK or a generated column, and the
// file stays readable by any SQLite tool.
//
// LIKE with text the user typed: upper-case both sides and escape the
// pattern, so that a typed % or _ matches itself:
//   "... WHERE ucase(Nome_sacado) LIKE ? ESCAPE '\\'", {fx::sql::likeContem(fx::sql::ucase(typed))}

#include <QString>

struct sqlite3;

namespace fx::sql {

// Registers ucase, fmt15, carimbo_seguinte and dia_da_data (yyyymmdd of a
// calendar date dd/mm/yyyy, '' for any other value) on a connection. Raises fx::Erro on failure.
void registrarFuncoes(sqlite3 *db);

QString ucase(const QString &texto);
QString fmt15(const QString &texto);

// Escapes \, % and _ with a backslash, for LIKE ... ESCAPE '\'.
QString escaparLike(const QString &texto);
// Patterns for LIKE ... ESCAPE '\': the text at the start, or anywhere.
QString likeComecaCom(const QString &texto);
QString likeContem(const QString &texto);

// The SQL expression giving yyyymmdd of a 'dd/mm/yyyy' column or expression,
// for comparing and ordering dates stored as text. Compare it with a value
// built by the program, bound as text.
QString anoMesDia(const QString &expressao);

// The payer's key column as the unique index ux_tbsacado_chave spells it,
// word for word (fmt15 of Cod_inscricao_sacado, in plain SQL), so that a
// statement comparing it finds a payer through the index instead of a scan
// of the payers; the index's other column is upper(Tipo_inscricao_sacado).
QString chavePagador();

} // namespace fx::sql
