/*
 * Makes the database's disk fail on demand in two ways: a file layer stacked over the engine's
 * default one, and a replacement for the engine's "open" system call. registrarCamada installs
 * both once per process and leaves them in place. A FalhaDeDisco publishes its Estado in the
 * single global g_estado; while none is published, every wrapper passes straight to the real file
 * or system call. Each file decides when it is opened whether it is the target, so reads, writes
 * and syncs fail only on files opened while a failure is in force. The replaced "open" checks the
 * target on every call. All counts and flags live in the atomics of Estado, which vistas(),
 * falhou() and consertar() read or set.
 */
#include "tests/support/falhadisco.h"

#include "core/dados/camadaarquivos.h"
#include "core/dados/conexao.h"

#include <QFile>

#include <QFileInfo>

#include <sqlite3.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <fnmatch.h>
#include <mutex>
#include <stdexcept>
#include <string>

namespace fx::teste {

struct FalhaDeDisco::Estado {
    std::string arquivo; // full path, UTF-8, as the engine names it
    Operacao operacao;
    // The 1-based number of the operation to fail; zero or a negative value only counts.
    long long posicao;
    bool persistente;
    // Operations of the chosen kind on the target file, still counted after consertar() and when
    // nothing is to fail.
    std::atomic<long long> vistas{0};
    // Set by the first failure returned and never cleared.
    std::atomic<bool> falhou{false};
    // Once set, operations are still counted but none fails.
    std::atomic<bool> consertado{false};
};

namespace {

// The one failure in force; the layer stays registered between tests and
// passes everything through while there is none.
std::atomic<FalhaDeDisco::Estado *> g_estado{nullptr};

// The layer that was default when this one was registered; every call this layer does not fail is
// forwarded to it.
sqlite3_vfs *g_real = nullptr;
// This layer's own descriptor, filled once in registrarCamada and registered by address, so it
// must outlive every connection.
sqlite3_vfs g_camada;

// The engine allocates szOsFile bytes per file: this header followed by the wrapped layer's own
// file object. base must come first so that the engine's sqlite3_file pointer can be cast to
// Arquivo.
struct Arquivo {
    sqlite3_file base;
    sqlite3_file *real; // the real file, right after this header
    bool alvo;          // the file the failure is aimed at
};

// The wrapped file object, which abrirArquivo places just past the header.
sqlite3_file *real(sqlite3_file *f) { return reinterpret_cast<Arquivo *>(f)->real; }

// Whether the file named so is the one the failure is aimed at.
bool eOAlvo(const FalhaDeDisco::Estado &e, const char *nome)
{
    // Files the engine opens without a name are never the target.
    if (!nome)
        return false;
    return e.arquivo.find_first_of("*?") == std::string::npos ? e.arquivo == nome : ::fnmatch(e.arquivo.c_str(), nome, 0) == 0;
}

// Counts one operation of the chosen kind; whether it fails.
bool contarEFalhar(FalhaDeDisco::Estado &e)
{
    // The count is taken before any check, so vistas keeps growing after consertar() and with a
    // position of 0.
    const long long n = ++e.vistas;
    if (e.posicao <= 0 || e.consertado.load())
        return false;
    // With posicao 3, the first two operations pass and the third fails; later ones fail only when
    // persistente.
    if (n == e.posicao || (e.persistente && n > e.posicao)) {
        e.falhou = true;
        return true;
    }
    return false;
}

// Whether this operation on this file fails, counting it when it is of the
// chosen kind.
bool falhar(sqlite3_file *f, FalhaDeDisco::Operacao operacao)
{
    // alvo was fixed when the file was opened and is not checked again.
    if (!reinterpret_cast<Arquivo *>(f)->alvo)
        return false;
    FalhaDeDisco::Estado *e = g_estado.load();
    if (!e)
        return false;
    // A full disk counts and fails writes. The opening kinds never match here, so they are counted
    // only in abrirNoSistema.
    const bool mesmaEspecie = e->operacao == operacao
                              || (operacao == FalhaDeDisco::Operacao::Escrita
                                  && e->operacao == FalhaDeDisco::Operacao::DiscoCheio);
    return mesmaEspecie && contarEFalhar(*e);
}

// The engine's own "open" system call, and the one put in its place: an
// opening for writing of the file aimed at fails with the system's error.
using AberturaDoSistema = int (*)(const char *, int, int);
AberturaDoSistema g_abrirReal = nullptr;

// Stands in for the engine's "open" on every connection. The four opening kinds map to errno EIO,
// ENOSPC, EACCES or EROFS; any other kind, or no failure at all, maps to 0 and passes through.
int abrirNoSistema(const char *nome, int bandeiras, int modo)
{
    FalhaDeDisco::Estado *e = g_estado.load();
    const int erro = !e                                                              ? 0
                     : e->operacao == FalhaDeDisco::Operacao::Abertura               ? EIO
                     : e->operacao == FalhaDeDisco::Operacao::AberturaDiscoCheio     ? ENOSPC
                     : e->operacao == FalhaDeDisco::Operacao::AberturaSemPermissao   ? EACCES
                     : e->operacao == FalhaDeDisco::Operacao::AberturaSomenteLeitura ? EROFS
                                                                                     : 0;
    // Only openings that ask for write access are counted and failed, so the engine's read-only
    // retry reaches the real call. errno is set before -1 is returned, as the system call does.
    if (erro != 0 && (bandeiras & O_ACCMODE) != O_RDONLY && eOAlvo(*e, nome) && contarEFalhar(*e)) {
        errno = erro;
        return -1;
    }
    return g_abrirReal(nome, bandeiras, modo);
}

int fechar(sqlite3_file *f)
{
    sqlite3_file *r = real(f);
    // A wrapped object that never got methods has nothing to close.
    const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
    // Cleared so that the engine sees this file as closed.
    f->pMethods = nullptr;
    return rc;
}

int ler(sqlite3_file *f, void *dados, int n, sqlite3_int64 posicao)
{
    if (falhar(f, FalhaDeDisco::Operacao::Leitura))
        return SQLITE_IOERR_READ;
    return real(f)->pMethods->xRead(real(f), dados, n, posicao);
}

int escrever(sqlite3_file *f, const void *dados, int n, sqlite3_int64 posicao)
{
    if (falhar(f, FalhaDeDisco::Operacao::Escrita)) {
        const FalhaDeDisco::Estado *e = g_estado.load();
        // The state is loaded again; if it has been removed in the meantime, the write reports a
        // plain I/O error.
        return e && e->operacao == FalhaDeDisco::Operacao::DiscoCheio ? SQLITE_FULL : SQLITE_IOERR_WRITE;
    }
    return real(f)->pMethods->xWrite(real(f), dados, n, posicao);
}

// Truncation, size, locks, file controls and sector queries are never failed; they forward
// unchanged.
int truncar(sqlite3_file *f, sqlite3_int64 tamanho) { return real(f)->pMethods->xTruncate(real(f), tamanho); }

int sincronizar(sqlite3_file *f, int flags)
{
    if (falhar(f, FalhaDeDisco::Operacao::Sincronia))
        return SQLITE_IOERR_FSYNC;
    return real(f)->pMethods->xSync(real(f), flags);
}

int tamanho(sqlite3_file *f, sqlite3_int64 *t) { return real(f)->pMethods->xFileSize(real(f), t); }
int travar(sqlite3_file *f, int nivel) { return real(f)->pMethods->xLock(real(f), nivel); }
int destravar(sqlite3_file *f, int nivel) { return real(f)->pMethods->xUnlock(real(f), nivel); }
int reservada(sqlite3_file *f, int *r) { return real(f)->pMethods->xCheckReservedLock(real(f), r); }
int controle(sqlite3_file *f, int op, void *arg) { return real(f)->pMethods->xFileControl(real(f), op, arg); }
int setor(sqlite3_file *f) { return real(f)->pMethods->xSectorSize(real(f)); }
int caracteristicas(sqlite3_file *f) { return real(f)->pMethods->xDeviceCharacteristics(real(f)); }

int shmMapear(sqlite3_file *f, int regiao, int tam, int extender, void volatile **p)
{
    const sqlite3_io_methods *m = real(f)->pMethods;
    // The shared-memory calls forward only when the wrapped methods are version 2 or later and
    // provide them. Otherwise mapping and locking report an error and unmapping succeeds.
    return m->iVersion >= 2 && m->xShmMap ? m->xShmMap(real(f), regiao, tam, extender, p) : SQLITE_IOERR_SHMMAP;
}
int shmTravar(sqlite3_file *f, int deslocamento, int n, int flags)
{
    const sqlite3_io_methods *m = real(f)->pMethods;
    return m->iVersion >= 2 && m->xShmLock ? m->xShmLock(real(f), deslocamento, n, flags) : SQLITE_IOERR_SHMLOCK;
}
void shmBarreira(sqlite3_file *f)
{
    const sqlite3_io_methods *m = real(f)->pMethods;
    if (m->iVersion >= 2 && m->xShmBarrier)
        m->xShmBarrier(real(f));
}
int shmDesmapear(sqlite3_file *f, int apagar)
{
    const sqlite3_io_methods *m = real(f)->pMethods;
    return m->iVersion >= 2 && m->xShmUnmap ? m->xShmUnmap(real(f), apagar) : SQLITE_OK;
}
// No memory-mapped pages: every page goes through ler(), where it can fail.
int buscar(sqlite3_file *, sqlite3_int64, int, void **p)
{
    *p = nullptr;
    return SQLITE_OK;
}
// Nothing to give back, since buscar never hands out a page.
int devolver(sqlite3_file *, sqlite3_int64, void *) { return SQLITE_OK; }

// Version 3, with functions in the field order of sqlite3_io_methods; buscar and devolver fill the
// version-3 slots.
const sqlite3_io_methods g_metodos = {
    3,     fechar,          ler,       escrever,  truncar,     sincronizar,  tamanho, travar,   destravar, reservada, controle,
    setor, caracteristicas, shmMapear, shmTravar, shmBarreira, shmDesmapear, buscar,  devolver,
};

int abrirArquivo(sqlite3_vfs *, const char *nome, sqlite3_file *f, int flags, int *saida)
{
    // The header takes the start of the engine's block and the wrapped file the rest.
    auto *a = reinterpret_cast<Arquivo *>(f);
    a->real = reinterpret_cast<sqlite3_file *>(a + 1);
    a->alvo = false;
    // Left null until the wrapped opening succeeds, so a failed opening leaves the engine no
    // methods to call on this file.
    f->pMethods = nullptr;
    const int rc = g_real->xOpen(g_real, nome, a->real, flags, saida);
    // A wrapped opening that fails, or that succeeds without methods, returns its own code
    // unchanged.
    if (rc != SQLITE_OK || !a->real->pMethods)
        return rc;
    // A file opened before the FalhaDeDisco exists, or after it is destroyed, keeps alvo false for
    // its whole life.
    if (const FalhaDeDisco::Estado *e = g_estado.load())
        a->alvo = eOAlvo(*e, nome);
    f->pMethods = &g_metodos;
    return SQLITE_OK;
}

// This and each function below forward to g_real unchanged.
int apagar(sqlite3_vfs *, const char *nome, int sincronia) { return g_real->xDelete(g_real, nome, sincronia); }
int acesso(sqlite3_vfs *, const char *nome, int flags, int *r) { return g_real->xAccess(g_real, nome, flags, r); }
int caminhoCompleto(sqlite3_vfs *, const char *nome, int n, char *saida) { return g_real->xFullPathname(g_real, nome, n, saida); }
void *abrirBiblioteca(sqlite3_vfs *, const char *nome) { return g_real->xDlOpen(g_real, nome); }
void erroBiblioteca(sqlite3_vfs *, int n, char *saida) { g_real->xDlError(g_real, n, saida); }
void (*simbolo(sqlite3_vfs *, void *h, const char *nome))(void) { return g_real->xDlSym(g_real, h, nome); }
void fecharBiblioteca(sqlite3_vfs *, void *h) { g_real->xDlClose(g_real, h); }
int aleatorio(sqlite3_vfs *, int n, char *saida) { return g_real->xRandomness(g_real, n, saida); }
int dormir(sqlite3_vfs *, int microssegundos) { return g_real->xSleep(g_real, microssegundos); }
int agora(sqlite3_vfs *, double *t) { return g_real->xCurrentTime(g_real, t); }
int ultimoErro(sqlite3_vfs *, int n, char *saida) { return g_real->xGetLastError(g_real, n, saida); }
int agora64(sqlite3_vfs *, sqlite3_int64 *t) { return g_real->xCurrentTimeInt64(g_real, t); }

// Registers the layer once, as the default, over the program's own layer
// (core/dados/camadaarquivos.h), which stays between this one and the
// engine's.
void registrarCamada()
{
    static std::once_flag feito;
    std::call_once(feito, [] {
        fx::dados::registrarCamadaDeArquivos();
        // With nullptr this is whatever layer is default once the program's layer has been
        // registered.
        g_real = sqlite3_vfs_find(nullptr);
        // Version 2 is needed for xCurrentTimeInt64, which this layer forwards.
        if (!g_real || g_real->iVersion < 2)
            throw std::runtime_error("the engine has no default file layer to wrap");
        std::memset(&g_camada, 0, sizeof g_camada);
        // Version 2: this layer offers no system-call replacement of its own.
        g_camada.iVersion = 2;
        // Room for the header and, behind it, the wrapped layer's file object.
        g_camada.szOsFile = int(sizeof(Arquivo)) + g_real->szOsFile;
        g_camada.mxPathname = g_real->mxPathname;
        g_camada.zName = "fx_falha_de_disco";
        g_camada.xOpen = abrirArquivo;
        g_camada.xDelete = apagar;
        g_camada.xAccess = acesso;
        g_camada.xFullPathname = caminhoCompleto;
        g_camada.xDlOpen = abrirBiblioteca;
        g_camada.xDlError = erroBiblioteca;
        g_camada.xDlSym = simbolo;
        g_camada.xDlClose = fecharBiblioteca;
        g_camada.xRandomness = aleatorio;
        g_camada.xSleep = dormir;
        g_camada.xCurrentTime = agora;
        g_camada.xGetLastError = ultimoErro;
        g_camada.xCurrentTimeInt64 = agora64;
        // The 1 makes this layer the default, so connections opened afterwards use it without
        // naming it.
        if (sqlite3_vfs_register(&g_camada, 1) != SQLITE_OK)
            throw std::runtime_error("the failing file layer could not be registered");
        // The engine's file layer lets its system calls be replaced: its
        // "open" passes through ours, which fails an opening when asked.
        // Ours goes right above the system's own (the engine's default put
        // back first), and the program's watch on openings back above ours,
        // so that the program keeps the failures made here as it keeps a
        // real disk's.
        sqlite3_vfs *unix = sqlite3_vfs_find("unix");
        if (!unix || unix->iVersion < 3 || !unix->xGetSystemCall || !unix->xSetSystemCall)
            throw std::runtime_error("the engine's file layer lets no system call be replaced");
        if (unix->xSetSystemCall(unix, "open", nullptr) != SQLITE_OK)
            throw std::runtime_error("the engine's open system call could not be put back");
        // The function kept here is the engine's own "open", since the default was put back just
        // before.
        g_abrirReal = reinterpret_cast<AberturaDoSistema>(unix->xGetSystemCall(unix, "open"));
        if (!g_abrirReal
            || unix->xSetSystemCall(unix, "open", reinterpret_cast<sqlite3_syscall_ptr>(&abrirNoSistema)) != SQLITE_OK)
            throw std::runtime_error("the engine's open system call could not be replaced");
        fx::dados::registrarCamadaDeArquivos();
    });
}

} // namespace

FalhaDeDisco::FalhaDeDisco(const QString &arquivo, Operacao operacao, long long posicao, bool persistente)
    : m_estado(new Estado{QFileInfo(arquivo).absoluteFilePath().toStdString(), operacao, posicao, persistente})
{
    // The layer is registered before the state is published, so the first FalhaDeDisco installs
    // it.
    registrarCamada();
    FalhaDeDisco::Estado *esperado = nullptr;
    // Succeeds only while no other failure is published. On a conflict this object's state is
    // freed and the constructor throws, so no destructor runs.
    if (!g_estado.compare_exchange_strong(esperado, m_estado)) {
        delete m_estado;
        throw std::logic_error("only one disk failure at a time");
    }
}

FalhaDeDisco::~FalhaDeDisco()
{
    // Unpublished before it is deleted, so wrappers that load g_estado afterwards pass everything
    // through.
    g_estado = nullptr;
    delete m_estado;
}

long long FalhaDeDisco::vistas() const { return m_estado->vistas; }

bool FalhaDeDisco::falhou() const { return m_estado->falhou; }

void FalhaDeDisco::consertar() { m_estado->consertado = true; }

bool reporBanco(const QString &banco, const QString &copia)
{
    // gCnnBanco is closed before its files are removed.
    gCnnBanco.fechar();
    QFile::remove(banco + QStringLiteral("-journal"));
    QFile::remove(banco);
    // QFile::copy does not overwrite an existing file, so the removals before it are needed; it
    // returns false when the copy fails.
    return QFile::copy(copia, banco);
}

} // namespace fx::teste
