#include "core/arquivos/caminhos.h"

#include <QCoreApplication>
#include <QDir>

namespace fx::Caminhos {
namespace {
QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}

QString irmao(const QString &nome) { return QDir::cleanPath(pastaPrograma() + QStringLiteral("/../") + nome); }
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
QString bancoDoSistema() { return pastaPrograma() + QStringLiteral("/fxdata_NEW.mdb"); }

void definirPastaPrograma(const QString &pasta) { pastaDefinida() = pasta.isEmpty() ? QString() : QDir::cleanPath(pasta); }

} // namespace fx::Caminhos
