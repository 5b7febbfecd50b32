/*
 * Builds a private temporary program tree for one test and points the program's global state at
 * it. It resets the globals, the program folder, the clock and the platform backend. It then
 * copies the built empty database in twice and opens it through the program's configuration. Both
 * a failing constructor and the destructor undo the global changes through desmontar. All paths
 * come from the QTemporaryDir.
 */
#include "tests/support/ambiente.h"

#include "core/dados/configuracao.h"
#include "core/procedimentos/globais.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/cp1252.h"
#include "core/dados/conexao.h"
#include "core/valores/relogio.h"
#include "platform/impressao.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

#include <stdexcept>

namespace fx::teste {
namespace {

// [[noreturn]] lets callers use it as the whole body of an if, and the prefix shows that the
// failure came from setting up the test rather than from the test itself.
[[noreturn]] void falhar(const QString &texto) { throw std::runtime_error(("Ambiente de teste: " + texto).toStdString()); }

void copiar(const QString &de, const QString &para)
{
    // QFile::copy fails when the destination already exists or the source cannot be read; either
    // case aborts construction.
    if (!QFile::copy(de, para))
        falhar(QStringLiteral("não foi possível copiar %1 para %2").arg(de, para));
    // The copy keeps the source's mode; the database must be writable.
    QFile::setPermissions(para, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup | QFile::WriteGroup);
}

} // namespace

QDateTime Ambiente::agoraPadrao() { return QDateTime(QDate(2024, 3, 15), QTime(10, 0, 0)); }

QString Ambiente::bancoConstruido() { return QStringLiteral(FX_PASTA_PROGRAMA_BUILD) + QStringLiteral("/fxdata_NEW.mdb"); }

Ambiente::Ambiente(const QDateTime &agora)
    : m_agora(agora)
{
    // Checked before any global is touched, so throwing here needs no cleanup.
    if (!m_dir.isValid())
        falhar(QStringLiteral("pasta temporária: %1").arg(m_dir.errorString()));
    QDir raizDir(m_dir.path());
    // mkpath also succeeds when the folder already exists.
    for (const char *pasta : {"bin", "data", "backup", "remessas"})
        if (!raizDir.mkpath(QString::fromLatin1(pasta)))
            falhar(QStringLiteral("não foi possível criar %1").arg(QString::fromLatin1(pasta)));

    // From here on globals change; a throwing constructor gets no destructor call, so the catch
    // must undo them itself.
    try {
        fx::reiniciarGlobais();
        fx::plataforma::definirImpressoraEscolhida(QString());
        fx::Caminhos::definirPastaPrograma(pastaPrograma());
        // The lambda reads m_agora on each call, so definirAgora takes effect at once; desmontar
        // unsets it before this object dies.
        fx::Relogio::definir([this] { return m_agora; });
        // An unscripted box is a non-fatal failure: the test records it and goes on.
        m_roteiro.aoNaoRoteirizado([](const QString &descricao) { ADD_FAILURE() << descricao.toStdString(); });
        fx::plataforma::instalar(&m_roteiro);

        // Checked first so the message names the missing build output rather than a bare copy
        // failure.
        if (!QFile::exists(bancoConstruido()))
            falhar(QStringLiteral("o banco construído não existe: %1").arg(bancoConstruido()));
        copiar(bancoConstruido(), pastaPrograma() + QStringLiteral("/fxdata_NEW.mdb"));
        copiar(bancoConstruido(), caminhoBanco());

        // The path goes into the configuration first, so the open takes the program's own route to
        // the database.
        fx::Configuracao::gravarCaminhoBanco(caminhoBanco());
        fx::Configuracao::abrirBanco();
    } catch (...) {
        desmontar();
        throw;
    }
}

Ambiente::~Ambiente() { desmontar(); }

void Ambiente::desmontar() noexcept
{
    // Closing may throw; it is swallowed so that desmontar can stay noexcept and still reset
    // everything after it.
    try {
        fx::gCnnBanco.fechar();
        fx::gCnnBackup.fechar();
    } catch (...) { }
    fx::reiniciarGlobais();
    fx::plataforma::definirImpressoraEscolhida(QString());
    fx::gCnnBanco.definirTempoEspera(fx::dados::TempoEsperaPadrao);
    // Uninstalled here because m_roteiro is destroyed only after the destructor body ends.
    fx::plataforma::instalar(nullptr);
    fx::Relogio::definir({});
    fx::Caminhos::definirPastaPrograma(QString());
}

QString Ambiente::raiz() const { return m_dir.path(); }
QString Ambiente::pastaPrograma() const { return m_dir.path() + QStringLiteral("/bin"); }
QString Ambiente::pastaDados() const { return m_dir.path() + QStringLiteral("/data"); }
QString Ambiente::caminhoBanco() const { return pastaDados() + QStringLiteral("/fxdata.mdb"); }
QString Ambiente::arquivoConfig() const { return pastaDados() + QStringLiteral("/fxconfig.INI"); }

QString Ambiente::textoDoLog() const
{
    QFile log(pastaDados() + QStringLiteral("/fxmain.log"));
    // A missing or unreadable log gives an empty string, not a failure.
    return log.open(QIODevice::ReadOnly) ? Cp1252::decodificar(log.readAll()) : QString();
}

} // namespace fx::teste
