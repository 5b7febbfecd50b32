#pragma once

// The database side of the CEP and agency checks. The boxes they show live
// with the controls, in core/widgets/validacep.h.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>

namespace fx {

class Conexao;

// The carrier types a CEP range may have to count as served: the letters at
// positions 1 to 3 of the accepted-types text (gsTiposPortadora, "BAT"),
// blanks skipped; a letter at position 3 also admits "C" and "R".
//   "BAT" -> B, A, T, C, R      "BA" -> B, A      "B T" -> B, T, C, R
QStringList tiposPortadoraAceitos(QStringView tipos);

// How many ranges of TBCEP_PORTADORA hold the CEP (compared as text) and
// have one of the accepted carrier types. Database failures raise fx::Erro.
qint64 contaFaixasCepAtendidas(Conexao &conexao, const QString &cep, QStringView tipos);
// The same with the accepted types of the run (gsTiposPortadora).
qint64 contaFaixasCepAtendidas(Conexao &conexao, const QString &cep);

// The UF and city of a CEP, as the first range that holds it gives them.
struct LocalidadeCep {
    QString uf;     // characters 19-20 of the locality, trimmed, upper case
    QString cidade; // characters 5-18 for the bank's own ranges ("907"), else 1-18; trimmed, upper case
    QString codBanco;
};

// The locality of the first range (in import order) that holds the CEP,
// whatever its carrier type; nothing when no range holds it. Database
// failures raise fx::Erro.
std::optional<LocalidadeCep> localidadeDoCep(Conexao &conexao, const QString &cep);

// Splits a locality as the CEP table stores it (city and UF in one
// 20-character field) for the bank that owns the range.
LocalidadeCep separarLocalidade(const QString &localidade, const QString &codBanco);

// The bank's own number, which owns the agencies and the ranges of its
// agencies in the imported tables.
inline const QString CodigoBancoProprio = QStringLiteral("907");

// True when the bank's agency table holds this agency (the first 4 digits of
// a beneficiary code). Database failures raise fx::Erro.
bool agenciaCedenteCadastrada(Conexao &conexao, const QString &agencia);

} // namespace fx
