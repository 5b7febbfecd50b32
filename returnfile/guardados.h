#pragma once

// The records of a reading on their way to the temporary file that keeps
// them (RegistrosGuardados, leitura.h): the reading's own, no interface of
// the folder.

#include "returnfile/leitura.h"

#include <QByteArray>

#include <memory>

namespace fx::retorno {

// A block at a time; the file is made with the first record.
class GravadorDeRegistros {
public:
    // One record of bankfiles::TamanhoRegistro bytes.
    void acrescentar(const char *registro);

    qsizetype quantidade() const;

    // Writes what is pending and hands the records to `destino`. Raises
    // fx::Erro when the temporary file fails.
    void concluir(RegistrosGuardados &destino);

private:
    void descarregar();

    std::shared_ptr<ArquivoDeRegistros> m_arquivo;
    QByteArray m_buffer;
    qsizetype m_pendentes = 0;
};

} // namespace fx::retorno
