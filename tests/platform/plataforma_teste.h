#pragma once

// A small fixture for the platform tests: a program folder of its own (so
// PDFs land in a private data folder), a fixed clock and a Roteiro whose
// unexpected boxes fail the test.

#include "core/arquivos/caminhos.h"
#include "core/dados/conexao.h"
#include "core/valores/relogio.h"
#include "platform/plataforma.h"
#include "platform/roteiro.h"

#include "tests/support/qtgtest.h"
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <ostream>

namespace fx::plataforma::teste {

inline const QDateTime Agora(QDate(2024, 3, 5), QTime(14, 7, 9));

class PlataformaTeste : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(m_pasta.isValid());
        ASSERT_TRUE(QDir().mkpath(m_pasta.filePath(QStringLiteral("bin"))));
        fx::Caminhos::definirPastaPrograma(m_pasta.filePath(QStringLiteral("bin")));
        fx::Relogio::definir([] { return Agora; });
        m_roteiro.aoNaoRoteirizado([](const QString &t) { ADD_FAILURE() << t.toStdString(); });
        instalar(&m_roteiro);
    }

    void TearDown() override
    {
        EXPECT_TRUE(m_roteiro.pendentes().isEmpty())
            << "respostas não usadas: " << m_roteiro.pendentes().join(QStringLiteral("; ")).toStdString();
        instalar(nullptr);
        fx::Relogio::definir({});
        fx::Caminhos::definirPastaPrograma(QString());
    }

    QTemporaryDir m_pasta;
    Roteiro m_roteiro;
};

// gCnnBanco open on an empty database file of its own, for the checks that
// look at its transaction; closed again at the end.
class BancoVazio {
public:
    BancoVazio()
    {
        QFile f(m_pasta.filePath(QStringLiteral("vazio.mdb")));
        if (m_pasta.isValid() && f.open(QIODevice::WriteOnly))
            f.close();
        fx::gCnnBanco.abrir(f.fileName());
    }
    ~BancoVazio() { fx::gCnnBanco.fechar(); }
    BancoVazio(const BancoVazio &) = delete;
    BancoVazio &operator=(const BancoVazio &) = delete;

private:
    QTemporaryDir m_pasta;
};

// The text of a PDF as pdftotext reads it; empty when it could not run.
inline QString textoDoPdf(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    if (!p.waitForFinished(30000) || p.exitCode() != 0)
        return QString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

inline bool temPdftotext() { return !QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty(); }

} // namespace fx::plataforma::teste
