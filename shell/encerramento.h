#pragma once

// The remote stop: whoever looks after the workstations puts a file named
// "SAIR" (any case) in the program folder, and every running copy ends within
// one tick of its timer, without question and without backup. A copy waits
// while a write transaction is open or a critical file operation runs (a
// backup copy, a database file being replaced), and ends at the first tick
// after.

#include <QString>

namespace fx {

inline const QString ArquivoSair = QStringLiteral("SAIR");
inline constexpr int IntervaloVerificacaoSair = 30000; // milliseconds

// True when the folder holds a file named "SAIR", in any case.
bool existeArquivoSair(const QString &pastaPrograma);

// Marks a file operation that must not be cut short by the remote stop, for
// the life of the object. Operations may nest.
class OperacaoCritica {
public:
    OperacaoCritica();
    ~OperacaoCritica();
    OperacaoCritica(const OperacaoCritica &) = delete;
    OperacaoCritica &operator=(const OperacaoCritica &) = delete;

    // True while any critical operation runs.
    static bool ativa();
};

} // namespace fx
