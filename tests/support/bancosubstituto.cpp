/*
 * Puts companion shared libraries into a test's program folder, copied either from the build or
 * from tests-standin. A substitute library is driven through two text files beside it. The
 * <nome>.respostas file is written here, one answer per line. The <nome>.chamadas file is read
 * here, one call per line. Trouble is reported with ADD_FAILURE, never thrown, so the test runs on
 * and fails at its end.
 */
#include "tests/support/bancosubstituto.h"

#include "core/arquivos/cp1252.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace fx::teste {
namespace {

QString arquivoBiblioteca(const QString &pasta, const QString &nome)
{
    // For example, "nnumcalc" in /tmp/x/bin gives /tmp/x/bin/libnnumcalc.so.
    return QDir(pasta).absoluteFilePath(QStringLiteral("lib%1.so").arg(nome));
}

QString arquivoRespostas(const QString &pasta, const QString &nome)
{
    return QDir(pasta).absoluteFilePath(nome + QStringLiteral(".respostas"));
}

QString arquivoChamadas(const QString &pasta, const QString &nome)
{
    return QDir(pasta).absoluteFilePath(nome + QStringLiteral(".chamadas"));
}

bool copiarBiblioteca(const QString &de, const QString &para)
{
    // QFile::copy never overwrites, so an existing file is removed first; if that fails, no copy
    // is tried.
    if (QFile::exists(para) && !QFile::remove(para)) {
        ADD_FAILURE() << "cannot replace " << para.toStdString();
        return false;
    }
    if (!QFile::copy(de, para)) {
        ADD_FAILURE() << "cannot copy " << de.toStdString() << " to " << para.toStdString();
        return false;
    }
    return true;
}

} // namespace

QStringList bibliotecasBanco()
{
    return {QStringLiteral("nnumcalc"), QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck"), QStringLiteral("datecheck"),
            QStringLiteral("barcodegen")};
}

QString pastaBibliotecasReais() { return QDir::cleanPath(QStringLiteral(FX_PASTA_PROGRAMA_BUILD)); }

QString pastaSubstitutos()
{
    return QDir::cleanPath(QStringLiteral(FX_PASTA_PROGRAMA_BUILD) + QStringLiteral("/../tests-standin"));
}

bool instalarBibliotecasReais(const QString &pastaPrograma, const QStringList &nomes)
{
    QStringList escolhidas = nomes;
    // An empty list means the five bank libraries plus hostinfo.
    if (escolhidas.isEmpty())
        escolhidas = bibliotecasBanco() << QStringLiteral("hostinfo");
    bool tudo = true;
    // Goes on after a failed copy so that every failure is reported; one failure makes the result
    // false.
    for (const QString &nome : escolhidas) {
        if (!copiarBiblioteca(arquivoBiblioteca(pastaBibliotecasReais(), nome), arquivoBiblioteca(pastaPrograma, nome)))
            tudo = false;
    }
    return tudo;
}

bool instalarSubstituto(const QString &pastaPrograma, const QString &nome, const QList<RespostaSubstituta> &respostas)
{
    // The answers are written even when the copy then fails.
    definirRespostas(pastaPrograma, nome, respostas);
    return copiarBiblioteca(arquivoBiblioteca(pastaSubstitutos(), nome), arquivoBiblioteca(pastaPrograma, nome));
}

void definirRespostas(const QString &pastaPrograma, const QString &nome, const QList<RespostaSubstituta> &respostas)
{
    QByteArray conteudo;
    for (const RespostaSubstituta &resposta : respostas) {
        // A line break would split one answer into two lines of the file; it is reported but still
        // written.
        if (resposta.saida.contains('\n') || resposta.saida.contains('\r'))
            ADD_FAILURE() << "a stand-in's answer cannot hold a line break";
        // Each line is the result, then ":" and the bytes when there are any: {0, "78"} gives
        // "0:78\n", {-1, ""} gives "-1\n".
        conteudo += QByteArray::number(resposta.resultado);
        if (!resposta.saida.isEmpty())
            conteudo += ':' + resposta.saida;
        conteudo += '\n';
    }
    QFile arquivo(arquivoRespostas(pastaPrograma, nome));
    // A short write counts as a failure too.
    if (!arquivo.open(QIODevice::WriteOnly | QIODevice::Truncate) || arquivo.write(conteudo) != conteudo.size())
        ADD_FAILURE() << "cannot write " << arquivo.fileName().toStdString();
    QFile::remove(arquivoChamadas(pastaPrograma, nome));
}

QStringList chamadasSubstituto(const QString &pastaPrograma, const QString &nome)
{
    QFile arquivo(arquivoChamadas(pastaPrograma, nome));
    // No file means no calls recorded since the answers were last set.
    if (!arquivo.open(QIODevice::ReadOnly))
        return {};
    QStringList chamadas;
    const QList<QByteArray> linhas = arquivo.readAll().split('\n');
    // For example, "a|b\nc\n" splits into "a|b", "c" and "", and the loop keeps only the first
    // two.
    for (qsizetype i = 0; i + 1 < linhas.size(); ++i) // nothing follows the final line end
        chamadas << Cp1252::decodificar(linhas.at(i));
    return chamadas;
}

} // namespace fx::teste
