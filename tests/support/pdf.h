#pragma once

// Reading back what a test printed: the Roteiro writes every print job to a
// PDF, and pdftotext (poppler-utils) gives its text.

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

namespace fx::teste {

inline bool temPdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

// The PDF's text page by page, blanks laid out by position (pdftotext ends
// each page with a form feed); empty when the file cannot be read.
inline QStringList paginasDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return {};
    QStringList paginas = QString::fromUtf8(p.readAllStandardOutput()).split(u'\f');
    if (!paginas.isEmpty() && paginas.last().trimmed().isEmpty())
        paginas.removeLast();
    return paginas;
}

} // namespace fx::teste
