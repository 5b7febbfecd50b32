#include "core/dados/copiapaginas.h"

#include "core/dados/camadaarquivos.h"
#include "core/dados/conexao.h"
#include "core/dados/erros.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <memory>
#include <optional>

namespace fx::dados {

void copiarPaginas(Conexao &origem, const QByteArray &arquivo, const std::function<void()> &aMeio,
                   const std::function<Erro(const FalhaCopia &)> &erroDaFalha)
{
    if (!origem.aberta())
        throw Erro(ConexaoFechada, QStringLiteral("A conexão com o banco de dados não está aberta."));
    sqlite3 *copia = nullptr;
    const QString pasta = QFileInfo(QFile::decodeName(arquivo)).absolutePath();
    const auto falhar = [&](int rc) {
        FalhaCopia f;
        f.codigo = rc;
        f.erroSistema = copia ? sqlite3_system_errno(copia) : 0;
        if ((rc & 0xff) == SQLITE_CANTOPEN) {
            // What the file layer met: a file of the copy refused for what
            // is in its place, or the cause of the failed opening for
            // writing, which the engine's read-only second try (no such
            // file) loses. Without it, the cause is the one making a file
            // in the folder meets now.
            if (const std::optional<FalhaDeAbertura> aberta = tomarFalhaDeAbertura(); aberta && aberta->modo != 0)
                f.recusa =
                    QStringLiteral("Não foi possível abrir o arquivo %1.\n\n%2").arg(aberta->arquivo, causaDaRecusa(*aberta));
            else if (aberta)
                f.erroSistema = aberta->erroSistema;
            else if (f.erroSistema == ENOENT || f.erroSistema == 0)
                f.erroSistema = erroAoCriarArquivoEm(pasta);
        }
        return erroDaFalha(f);
    };
    try {
        registrarCamadaDeArquivos();
        int rc = sqlite3_open_v2(arquivo.constData(), &copia, SQLITE_OPEN_READWRITE, nullptr);
        if (rc != SQLITE_OK)
            throw falhar(rc);
        sqlite3_extended_result_codes(copia, 1);
        // A file the engine could not open for writing it opens read-only
        // without a word, and the copy would then be refused as a database
        // nobody may change. The cause is the one the opening for writing
        // met (a disk that failed for a moment included), else the one
        // opening it for writing meets now.
        if (sqlite3_db_readonly(copia, "main") == 1) {
            const std::optional<FalhaDeAbertura> aberta = tomarFalhaDeAbertura();
            if (const int erro = aberta ? aberta->erroSistema : erroAoAbrirParaGravar(QFile::decodeName(arquivo)); erro != 0) {
                FalhaCopia f;
                f.codigo = SQLITE_CANTOPEN;
                f.erroSistema = erro;
                throw erroDaFalha(f);
            }
        }
        // Finished on every way out: a copy left unfinished (a step's
        // failure, or aMeio raising) holds both connections, which can then
        // never close.
        std::unique_ptr<sqlite3_backup, decltype(&sqlite3_backup_finish)> copiaDoMotor(
            sqlite3_backup_init(copia, "main", origem.handle(), "main"), &sqlite3_backup_finish);
        sqlite3_backup *b = copiaDoMotor.get();
        if (!b)
            throw falhar(sqlite3_extended_errcode(copia));
        // The whole database in one step; while another workstation writes,
        // the step is tried again for as long as the connection waits for a
        // lock.
        const auto passo = [&](int paginas) {
            QElapsedTimer espera;
            espera.start();
            int r = sqlite3_backup_step(b, paginas);
            while (((r & 0xff) == SQLITE_BUSY || (r & 0xff) == SQLITE_LOCKED) && espera.elapsed() < origem.tempoEspera()) {
                sqlite3_sleep(50);
                r = sqlite3_backup_step(b, paginas);
            }
            return r;
        };
        rc = SQLITE_OK;
        if (aMeio) {
            rc = passo(1);
            if (rc == SQLITE_OK && sqlite3_backup_pagecount(b) / 2 > 1)
                rc = passo(sqlite3_backup_pagecount(b) / 2 - 1);
            if (rc == SQLITE_OK)
                aMeio();
        }
        if (rc == SQLITE_OK)
            rc = passo(-1);
        const int fim = sqlite3_backup_finish(copiaDoMotor.release());
        if (rc != SQLITE_DONE)
            throw falhar(rc);
        if (fim != SQLITE_OK)
            throw falhar(fim);
        rc = sqlite3_close(copia);
        if (rc != SQLITE_OK)
            throw falhar(rc);
        copia = nullptr;
    } catch (...) {
        if (copia)
            sqlite3_close(copia);
        throw;
    }
}

} // namespace fx::dados
