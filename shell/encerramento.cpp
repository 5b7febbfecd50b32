/*
 * Checks the program folder for the stop file and keeps one process-wide count of live
 * OperacaoCritica objects. Each object raises the count when built and lowers it when destroyed,
 * so nested operations keep it above zero.
 */
#include "shell/encerramento.h"

#include <QDir>

namespace fx {
namespace {

int &operacoesCriticas()
{
    static int n = 0;
    return n;
}

} // namespace

bool existeArquivoSair(const QString &pastaPrograma)
{
    const QDir pasta(pastaPrograma);
    // Hidden and system entries are listed too, so a stop file with those attributes still counts.
    const QStringList nomes = pasta.entryList(QDir::Files | QDir::Hidden | QDir::System);
    for (const QString &nome : nomes)
        if (nome.compare(ArquivoSair, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

OperacaoCritica::OperacaoCritica() { ++operacoesCriticas(); }

OperacaoCritica::~OperacaoCritica() { --operacoesCriticas(); }

bool OperacaoCritica::ativa() { return operacoesCriticas() > 0; }

} // namespace fx
