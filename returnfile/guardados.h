#pragma once

// The lines a reading kept, in a temporary file: what the reading hands
// over (RegistrosGuardados) and the writer that fills it as the file
// streams in (GravadorDeRegistros, the reading's own).

#include <QByteArray>
#include <QString>

#include <iterator>
#include <memory>

namespace fx::retorno {

class ArquivoDeRegistros; // guardados.cpp

// The lines a reading kept, each as its record of 400 characters (blank
// filled), in file order. They wait in a temporary file, not in memory, and
// are read back one block at a time; copies of a reading share them, and the
// file goes with the last copy. Reading them back raises fx::Erro when the
// temporary file fails.
class RegistrosGuardados {
public:
    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype indice) const;
    QString first() const { return at(0); }
    QString last() const { return at(size() - 1); }

    // Front to back, a block of records read at a time.
    class const_iterator {
    public:
        using iterator_category = std::input_iterator_tag;
        using value_type = QString;
        using difference_type = qsizetype;
        using pointer = void;
        using reference = QString;

        const_iterator() = default;
        QString operator*() const;
        const_iterator &operator++()
        {
            ++m_indice;
            return *this;
        }
        bool operator==(const const_iterator &o) const { return m_indice == o.m_indice; }
        bool operator!=(const const_iterator &o) const { return m_indice != o.m_indice; }

    private:
        friend class RegistrosGuardados;
        const_iterator(const ArquivoDeRegistros *arquivo, qsizetype indice)
            : m_arquivo(arquivo)
            , m_indice(indice)
        { }

        const ArquivoDeRegistros *m_arquivo = nullptr;
        qsizetype m_indice = 0;
        mutable QByteArray m_bloco; // the records from m_inicioBloco on
        mutable qsizetype m_inicioBloco = 0;
    };
    const_iterator begin() const { return const_iterator(m_arquivo.get(), 0); }
    const_iterator end() const { return const_iterator(m_arquivo.get(), size()); }

private:
    friend class GravadorDeRegistros;
    std::shared_ptr<const ArquivoDeRegistros> m_arquivo;
};

// The records of a reading on their way to the temporary file that keeps
// them, a block at a time; the file is made with the first record.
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
