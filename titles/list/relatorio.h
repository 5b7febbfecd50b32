#pragma once

// The printed list of titles that the title list (the titles not yet sent,
// "QMXRM71 - RELACIONA TÍTULOS DIGITADOS") and the sent-titles list
// ("QMXRM72 - RELACIONA TÍTULOS GERADOS") share: six lines of five fields
// for every title, the last one ending in the remittance number and, for
// the titles sent, their last occurrence at the bank; then the count of the
// rows printed and the total of their values.

#include "core/dados/conexao.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace fx::titles::lista {

struct RelatorioTitulos {
    QString documento; // the print job's name
    QString titulo;    // the report's title
    QString fimPagina; // the id that closes a full page
    // The last line of each title carries its occurrence
    // (descricao_ocorrencia) after the remittance number.
    bool comOcorrencia = false;
};

// The report's heading lines.
QStringList cabecalhoRelatorioTitulos(bool comOcorrencia);

// Prints the report of those rows of a list (executarRelatorio: the user is
// told of its end either way). tituloDaLinha reads a row's title; a title no
// longer there (a record set at its end) is counted, not printed. True when
// it was printed.
bool imprimirRelatorioTitulos(const RelatorioTitulos &relatorio, const QList<int> &linhas,
                              const std::function<Registros(int linha)> &tituloDaLinha);

} // namespace fx::titles::lista
