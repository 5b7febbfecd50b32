#pragma once

// The catalogue of a database as the program compares it with the schema it
// works on: what SQLite itself says of the database's tables, columns and
// indexes. fxmkdb reads the database it builds (schema.sql and the cleaned-up
// copies it derives) with these queries and writes the rows into the build;
// the check of a database the program opens (core/dados/tabelas.h) reads
// that database with the same queries, so both are described in the same
// words, and nothing of either is parsed by hand. Names compare without
// regard to case, as SQLite compares them.

namespace fx::esquema {

// One row per column of every table: the table, the column. Tables in the
// order they were made, each one's columns in their order. The engine's own
// tables (sqlite_...) are left out.
inline constexpr char kConsultaColunas[] =
    "SELECT m.name, c.name FROM sqlite_master AS m, pragma_table_info(m.name) AS c"
    " WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.rowid, c.cid";

// One row per index made by a CREATE INDEX (those the engine makes for a
// table's keys are part of the table): its name, its table, and its form,
// "UNIQUE " when it is unique, the table, and each key column in order with
// DESC when it descends and its collation, then " WHERE" for a partial one.
// A key that is an expression is "?": the engine describes an expression
// only by the statement's text, which may be written in other ways.
inline constexpr char kConsultaIndices[] =
    "SELECT m.name, m.tbl_name,"
    " CASE WHEN l.\"unique\" THEN 'UNIQUE ' ELSE '' END || m.tbl_name || ' ('"
    " || (SELECT group_concat(coalesce(x.name, '?') || CASE WHEN x.\"desc\" THEN ' DESC' ELSE '' END || ' ' || x.coll, ', ')"
    " FROM (SELECT * FROM pragma_index_xinfo(m.name) WHERE key ORDER BY seqno) AS x) || ')'"
    " || CASE WHEN l.partial THEN ' WHERE' ELSE '' END"
    " FROM sqlite_master AS m JOIN pragma_index_list(m.tbl_name) AS l ON l.name = m.name"
    " WHERE m.type = 'index' AND m.sql IS NOT NULL ORDER BY m.rowid";

} // namespace fx::esquema
