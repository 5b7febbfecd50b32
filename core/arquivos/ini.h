#pragma once

#include <QHash>
#include <QString>
#include <QStringView>

namespace fx::Ini {

// INI files of the data folder (cor.ini, modelo.fxt, fxopcoes.ini), read the
// way the Windows profile functions read them, so that files written by the
// old version and by hand give the same values:
//  - section and key names match without regard to case;
//  - the first matching section, and in it the first matching key, count;
//  - names and value are trimmed of blanks; a value enclosed in a pair of
//    matching quotes (" or ') loses them;
//  - the value comes back whole, however long (a message of many lines is
//    one value);
//  - a missing file, section or key gives the default (itself trimmed of
//    trailing blanks).
// The files are read as the text files are (arquivotexto.h): the entry of
// that name, never a link, a regular file within the bound of the
// program's files, opened without waiting.

// Reading never fails: a file that is there and cannot be read (a link, a
// FIFO or a device in its place, one past the bound, one without
// permission) gives the default too, as a missing one.
QString ler(const QString &arquivo, QStringView secao, QStringView chave, QStringView padrao = {});

// The same, for a reader that tells the user why a file it needs was not
// read: only a missing file gives the default; one that is there and cannot
// be read raises the fx::Erro of the text files, which names it and says
// why in Portuguese.
QString lerOuRecusar(const QString &arquivo, QStringView secao, QStringView chave, QStringView padrao = {});

// The keys of one section read at once, for a reader that wants many of
// them: one read of the file, and every key's value exactly as
// lerOuRecusar gives it (which is built on it).
class Secao {
public:
    // The value of the key, found without regard to case; the default when
    // the section has no such key.
    QString valor(QStringView chave, QStringView padrao = {}) const;

private:
    friend Secao lerSecaoOuRecusar(const QString &arquivo, QStringView secao);
    // The first value of each key, by its name folded to one case.
    QHash<QString, QString> m_valores;
};

// The section read as lerOuRecusar reads it: a missing file or section
// gives one with no key; a file that is there and cannot be read raises the
// fx::Erro of the text files.
Secao lerSecaoOuRecusar(const QString &arquivo, QStringView secao);

// Sets one key. Every other byte of the file stays as it was (order,
// comments, blanks, other sections, line ends); a key that exists keeps its
// spelling and only its value changes. A missing key goes after the last
// line of its section, a missing section at the end of the file, a missing
// file is created; the lines added end in CR LF. The file is replaced whole
// (ArquivoTexto::Modo::Substituir): a failed write keeps the old one.
// Refuses (fx::Erro Cp1252::CaractereRecusado) names or values with a line
// break or a character outside Windows-1252, an empty key, a key holding "="
// or a section holding "]"; a file that cannot be read or written gives the
// fx::Erro of the text files.
void escrever(const QString &arquivo, QStringView secao, QStringView chave, QStringView valor);

// First line of a text file without its end (fxconfig.INI holds only the
// database path). Empty text when the file is missing or empty; one that is
// there and cannot be read raises fx::Erro, as lerOuRecusar does.
QString lerPrimeiraLinha(const QString &arquivo);

} // namespace fx::Ini
