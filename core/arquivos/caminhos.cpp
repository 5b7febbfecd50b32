/*
 * Works out the program's folders and recognises the temporary names its text files are written
 * under. The program folder is the folder set by definirPastaPrograma, or the executable's folder
 * when none is set. The data, backup and remittance folders are siblings of the program folder.
 * temporarioGravando accepts a name written under formaGravando for a given file, and also the
 * older shape that puts ten lower-case hexadecimal digits after the file's name.
 */
#include "core/arquivos/caminhos.h"

#include "core/arquivos/temporarios.h"

#include <QCoreApplication>
#include <QDir>

#include <algorithm>
#include <optional>

namespace fx::Caminhos {
namespace {
// The folder is kept in a function-local static, so it exists before its first use whatever order
// the statics are built in; empty means no folder was set.
QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}

// cleanPath folds the "/../": with the program folder "/opt/fx/bin", "data" gives "/opt/fx/data".
QString irmao(const QString &nome) { return QDir::cleanPath(pastaPrograma() + QStringLiteral("/../") + nome); }

// The digits the version before put between the name and the mark.
constexpr qsizetype DigitosAnteriores = 10;

// Only lower-case digits count, so a name whose ten characters hold "A" to "F" is not of the older
// form.
bool hexadecimal(QChar c) { return (c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f'); }
} // namespace

QString pastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString pastaDados() { return irmao(QStringLiteral("data")); }
QString pastaBackup() { return irmao(QStringLiteral("backup")); }
QString pastaRemessas() { return irmao(QStringLiteral("remessas")); }
QString bancoDoSistema() { return pastaPrograma() + QLatin1Char('/') + NomeBancoNovo; }

void definirPastaPrograma(const QString &pasta) { pastaDefinida() = pasta.isEmpty() ? QString() : QDir::cleanPath(pasta); }

const arquivos::FormaTemporario &formaGravando()
{
    static const arquivos::FormaTemporario forma{QByteArrayLiteral("."), QByteArrayLiteral(".gravando")};
    return forma;
}

const arquivos::FormaTemporario &formaNova()
{
    static const arquivos::FormaTemporario forma{QByteArrayLiteral("."), QByteArrayLiteral(".novo")};
    return forma;
}

bool temporarioGravando(QStringView temporario, QStringView nome)
{
    const std::optional<QStringView> forma = arquivos::antesDoTemporario(temporario, formaGravando());
    if (!forma)
        return false;
    const QStringView antes = *forma;
    // With no name to match, any part of one character or more before the ending is accepted.
    if (nome.isEmpty())
        return !antes.isEmpty();
    if (antes == nome)
        return true;
    // The last ten characters, or fewer when the part is shorter, so the view never reaches before
    // its start.
    const QStringView digitos = antes.last(std::min(antes.size(), DigitosAnteriores));
    // Traced for nome "modelo.fxt", 10 characters: the part must be 21 characters long, as in
    // "modelo.fxt.00ab12cd34", the name, a dot and ten hex digits.
    return antes.size() == nome.size() + 1 + DigitosAnteriores && antes.startsWith(nome) && antes.at(nome.size()) == u'.'
           && std::all_of(digitos.begin(), digitos.end(), hexadecimal);
}

} // namespace fx::Caminhos
