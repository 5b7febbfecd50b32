#pragma once

// The companion libraries a test puts in its own program folder: copies of
// the real bank libraries and hostinfo from the build, or stand-ins whose
// answers the test chooses (built into <build>/tests-standin by
// tests/bank/CMakeLists.txt; a test program that uses them depends on the
// target bibliotecas_teste).
//
// Install a library before the first call that loads it from that folder:
// once loaded it stays loaded for the rest of the test program (see
// core/bibliotecas/carregador.h), so a test changes a stand-in's answers instead of
// replacing its file.
//
//   fx::teste::Ambiente amb;
//   fx::teste::instalarBibliotecasReais(amb, {QStringLiteral("datecheck")});
//   fx::teste::instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}});
//   ... the screen asks nnumcalc for 00123456 and gets "78" ...
//   EXPECT_EQ(fx::teste::chamadasSubstituto(amb, QStringLiteral("nnumcalc")),
//             QStringList{QStringLiteral("00123456|8|  ")});

#include "tests/support/ambiente.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

namespace fx::teste {

// "nnumcalc", "cnpjcheck", "cpfcheck", "datecheck", "barcodegen".
QStringList bibliotecasBanco();

// Where the build put the real libraries, and the stand-ins.
QString pastaBibliotecasReais();
QString pastaSubstitutos();

// Copies lib<nome>.so of each name (by default the five bank libraries and
// hostinfo) from the build's program folder. Fails the test (and returns
// false) when a copy fails.
bool instalarBibliotecasReais(const QString &pastaPrograma, const QStringList &nomes = {});
inline bool instalarBibliotecasReais(const Ambiente &ambiente, const QStringList &nomes = {})
{
    return instalarBibliotecasReais(ambiente.pastaPrograma(), nomes);
}

// One answer of a stand-in: the function's result and the bytes it writes
// into its output (at most the output's width; nothing when empty). nnumcalc
// and cpfcheck write two bytes, barcodegen one; cnpjcheck and datecheck
// write over their one input buffer. hostinfo: result 0 answers "00" with
// `saida` as the name (blank-padded); any other result answers it as the
// two-digit return code and the function returns 1.
struct RespostaSubstituta {
    int resultado = 0;
    QByteArray saida;
};

// Copies the stand-in of library `nome` ("nnumcalc", ..., "hostinfo") and
// sets its answers, one per call in order, the last repeating. Without
// answers every call returns -1 (hostinfo: fails with "99") and writes
// nothing.
bool instalarSubstituto(const QString &pastaPrograma, const QString &nome, const QList<RespostaSubstituta> &respostas = {});
inline bool instalarSubstituto(const Ambiente &ambiente, const QString &nome, const QList<RespostaSubstituta> &respostas = {})
{
    return instalarSubstituto(ambiente.pastaPrograma(), nome, respostas);
}

// New answers for an installed stand-in; the next call takes the first one,
// and the record of calls starts over.
void definirRespostas(const QString &pastaPrograma, const QString &nome, const QList<RespostaSubstituta> &respostas);
inline void definirRespostas(const Ambiente &ambiente, const QString &nome, const QList<RespostaSubstituta> &respostas)
{
    definirRespostas(ambiente.pastaPrograma(), nome, respostas);
}

// The calls the stand-in received, in order, one text each: the arguments
// joined by "|", output buffers as they were before the call:
//   nnumcalc    number|length|output     e.g. "00123456|8|  "
//   cpfcheck    cpf|output               barcodegen  number|output
//   cnpjcheck   cnpj                     datecheck   digits
//   hostinfo    function|sub-function    e.g. "4|15"
// Bytes are read as Windows-1252.
QStringList chamadasSubstituto(const QString &pastaPrograma, const QString &nome);
inline QStringList chamadasSubstituto(const Ambiente &ambiente, const QString &nome)
{
    return chamadasSubstituto(ambiente.pastaPrograma(), nome);
}

} // namespace fx::teste
