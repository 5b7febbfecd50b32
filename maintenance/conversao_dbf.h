#pragma once

// A dBase III/IV table file, read through shapelib's DBF reader after our
// own checks of its header: the previous version kept its payers in one
// (fxpayers.dbf). The file comes from outside, so before shapelib sees it
// the header must describe a table the file really holds: a dBase version
// byte, field descriptors ending with their terminator inside the header,
// a record length equal to the fields' lengths plus the deletion flag, and
// exactly the announced number of records after the header (an end-of-file
// mark 0x1A may follow). A truncated file or a header that lies is refused
// before a record is read. Text fields are Windows-1252.

#include <QString>
#include <QStringList>

#include <memory>

namespace fx::maintenance {

class TabelaDbase {
public:
    // The largest table file taken.
    static constexpr qint64 TamanhoMaximo = qint64(1024) * 1024 * 1024;

    // The file `fxpayers.dbf` of the folder, whatever the case of its name;
    // an empty text when the folder holds none. FIFOs, devices and sockets
    // are not listed.
    static QString localizar(const QString &pasta, const QString &tabela);

    // Opens the file through arquivos::ArquivoExterno (a regular file of at
    // most TamanhoMaximo bytes) and checks it; shapelib reads the file so
    // opened, never the path again. A file that cannot be opened, or that
    // the opener refuses, raises its fx::Erro; one that is not a sound dBase
    // table, fx::Erro ErroArquivoInvalido with what is wrong, in Portuguese.
    explicit TabelaDbase(const QString &caminho);
    ~TabelaDbase();
    TabelaDbase(const TabelaDbase &) = delete;
    TabelaDbase &operator=(const TabelaDbase &) = delete;

    QString caminho() const { return m_caminho; }
    // The records the header announces, deleted ones included.
    qint64 registros() const { return m_registros; }
    QStringList campos() const { return m_nomes; }
    // The field's position (name compared without regard to case), or -1.
    int campo(const QString &nome) const;
    // 'C' character, 'N' or 'F' numeric, 'D' date, 'L' logical, ...
    char tipo(int campo) const;
    bool numerico(int campo) const { return tipo(campo) == 'N' || tipo(campo) == 'F'; }

    // Whether the record (0-based) is marked deleted.
    bool excluido(qint64 registro) const;
    // Whether the field of the record is empty (a blank character field, a
    // numeric field without a number).
    bool nulo(qint64 registro, int campo) const;
    // The field's text without the blanks at its ends; for a numeric field,
    // its number as the file writes it.
    QString texto(qint64 registro, int campo) const;

private:
    struct Leitor;
    QString m_caminho;
    qint64 m_registros = 0;
    QStringList m_nomes;
    QByteArray m_tipos;
    std::unique_ptr<Leitor> m_leitor;
};

} // namespace fx::maintenance
