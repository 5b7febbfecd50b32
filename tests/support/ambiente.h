#pragma once

// Each test's own world, so that tests never share a file and `ctest -j` is
// safe:
//   <tmp>/bin                the program folder (fx::Caminhos), with a copy
//                            of the built fxdata_NEW.mdb
//   <tmp>/data/fxdata.mdb    a fresh copy of the built empty database, open
//                            on fx::gCnnBanco through the program's own open
//   <tmp>/data/fxconfig.INI  one line: the database path, CR LF
//   <tmp>/backup, <tmp>/remessas
// The shared variables and the printer chosen in the printer set-up start
// as at program start. The clock (fx::Relogio) reads a fixed moment the test
// can change, and the scripted platform backend is installed: a box the test
// did not script fails the test with the box's text.
//
// Use it as a member of a test fixture, or as a local object:
//   class MeuTeste : public ::testing::Test { protected: fx::teste::Ambiente amb; };
//
// Destruction closes gCnnBanco, uninstalls the backend and returns the clock
// and the program folder to the real ones.

#include "platform/roteiro.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

namespace fx::teste {

class Ambiente {
public:
    // 15/03/2024 10:00:00, local time.
    static QDateTime agoraPadrao();

    explicit Ambiente(const QDateTime &agora = agoraPadrao());
    ~Ambiente();
    Ambiente(const Ambiente &) = delete;
    Ambiente &operator=(const Ambiente &) = delete;

    QString raiz() const;          // <tmp>
    QString pastaPrograma() const; // <tmp>/bin
    QString pastaDados() const;    // <tmp>/data
    QString caminhoBanco() const;  // <tmp>/data/fxdata.mdb
    QString arquivoConfig() const; // <tmp>/data/fxconfig.INI

    // The text of <tmp>/data/fxmain.log (Windows-1252), empty when there is
    // none: where the database engine's own text of a failure a box told
    // goes.
    QString textoDoLog() const;

    // The built empty database this copy came from.
    static QString bancoConstruido();

    void definirAgora(const QDateTime &agora) { m_agora = agora; }
    QDateTime agora() const { return m_agora; }

    fx::plataforma::Roteiro &roteiro() { return m_roteiro; }

private:
    void desmontar() noexcept;

    QTemporaryDir m_dir;
    QDateTime m_agora;
    fx::plataforma::Roteiro m_roteiro;
};

} // namespace fx::teste
