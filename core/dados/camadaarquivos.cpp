#include "core/dados/camadaarquivos.h"

#include "core/arquivos/arquivoexterno.h"
#include "core/arquivos/errossistema.h"

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <mutex>
#include <string>
#include <string_view>

#include <fcntl.h>
#include <sys/stat.h>

namespace fx::dados {

namespace {

// The layer the program's wraps: the engine's default when it is first
// registered.
sqlite3_vfs *g_seguinte = nullptr;
sqlite3_vfs g_camada;

// The engine's "open" system call as it was before the watch took its place.
using AberturaDoSistema = int (*)(const char *, int, int);
std::atomic<AberturaDoSistema> g_abrirSeguinte{nullptr};

// What this thread's openings met.
struct Registro {
    bool anotando = false; // an opening of the engine is under way
    bool ha = false;       // `falha` holds what the last one met
    FalhaDeAbertura falha;
    std::string nome;
};

Registro &registro()
{
    thread_local Registro r;
    return r;
}

bool terminaCom(std::string_view nome, std::string_view fim)
{
    return nome.size() >= fim.size() && nome.substr(nome.size() - fim.size()) == fim;
}

// The type of what is at `nome` when it is neither a regular file nor a
// symbolic link (which the engine refuses on its own); 0 otherwise, or when
// there is nothing there.
mode_t naoComum(const char *nome)
{
    struct stat estado { };
    if (::lstat(nome, &estado) != 0 || S_ISREG(estado.st_mode) || S_ISLNK(estado.st_mode))
        return 0;
    return estado.st_mode;
}

int recusar(const char *nome, bool diario, mode_t modo)
{
    Registro &r = registro();
    r.ha = true;
    r.falha = FalhaDeAbertura{QString::fromUtf8(nome), diario, 0, modo};
    return SQLITE_CANTOPEN;
}

// The watch on the "open" system call: the first opening for writing that
// fails while an opening of the engine is under way is kept.
int abrirAnotando(const char *nome, int bandeiras, int modo)
{
    const AberturaDoSistema seguinte = g_abrirSeguinte.load();
    const int fd = seguinte(nome, bandeiras, modo);
    if (fd < 0) {
        const int erro = errno;
        Registro &r = registro();
        if (r.anotando && r.falha.erroSistema == 0 && (bandeiras & O_ACCMODE) != O_RDONLY && erro != EINTR) {
            r.falha.erroSistema = erro;
            r.nome = nome ? nome : "";
        }
        errno = erro;
    }
    return fd;
}

// The files whose type is looked at: a database and its journals.
constexpr int kVigiados = SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_MAIN_JOURNAL | SQLITE_OPEN_WAL;

int abrir(sqlite3_vfs *, const char *nome, sqlite3_file *f, int flags, int *saida)
{
    Registro &r = registro();
    r.ha = false;
    r.falha = FalhaDeAbertura{};
    r.nome.clear();
    f->pMethods = nullptr;
    const bool diario = (flags & SQLITE_OPEN_MAIN_JOURNAL) != 0;
    if (nome && (flags & kVigiados)) {
        if (const mode_t modo = naoComum(nome))
            return recusar(nome, diario, modo);
    }
    int obtidas = 0;
    r.anotando = nome != nullptr;
    const int rc = g_seguinte->xOpen(g_seguinte, nome, f, flags, &obtidas);
    r.anotando = false;
    if (saida)
        *saida = obtidas;
    const bool soLeitura = rc == SQLITE_OK && (flags & SQLITE_OPEN_READWRITE) && (obtidas & SQLITE_OPEN_READONLY);
    if (((rc & 0xff) == SQLITE_CANTOPEN || soLeitura) && r.falha.erroSistema != 0) {
        r.ha = true;
        r.falha.arquivo = QString::fromUtf8(r.nome.c_str());
        r.falha.diario = diario;
    }
    return rc;
}

// Whether a journal exists: one that is no regular file is refused here,
// before the check for a hot journal opens it for reading.
int acesso(sqlite3_vfs *, const char *nome, int flags, int *resultado)
{
    const int rc = g_seguinte->xAccess(g_seguinte, nome, flags, resultado);
    if (rc != SQLITE_OK || flags != SQLITE_ACCESS_EXISTS || !*resultado || !nome)
        return rc;
    const std::string_view n(nome);
    const bool diario = terminaCom(n, "-journal");
    if (!diario && !terminaCom(n, "-wal"))
        return rc;
    if (const mode_t modo = naoComum(nome)) {
        *resultado = 0;
        return recusar(nome, diario, modo);
    }
    return rc;
}

int apagar(sqlite3_vfs *, const char *nome, int sincronia) { return g_seguinte->xDelete(g_seguinte, nome, sincronia); }
int caminhoCompleto(sqlite3_vfs *, const char *nome, int n, char *saida)
{
    return g_seguinte->xFullPathname(g_seguinte, nome, n, saida);
}
void *abrirBiblioteca(sqlite3_vfs *, const char *nome) { return g_seguinte->xDlOpen(g_seguinte, nome); }
void erroBiblioteca(sqlite3_vfs *, int n, char *saida) { g_seguinte->xDlError(g_seguinte, n, saida); }
void (*simbolo(sqlite3_vfs *, void *h, const char *nome))(void) { return g_seguinte->xDlSym(g_seguinte, h, nome); }
void fecharBiblioteca(sqlite3_vfs *, void *h) { g_seguinte->xDlClose(g_seguinte, h); }
int aleatorio(sqlite3_vfs *, int n, char *saida) { return g_seguinte->xRandomness(g_seguinte, n, saida); }
int dormir(sqlite3_vfs *, int microssegundos) { return g_seguinte->xSleep(g_seguinte, microssegundos); }
int agora(sqlite3_vfs *, double *t) { return g_seguinte->xCurrentTime(g_seguinte, t); }
int ultimoErro(sqlite3_vfs *, int n, char *saida) { return g_seguinte->xGetLastError(g_seguinte, n, saida); }
int agora64(sqlite3_vfs *, sqlite3_int64 *t) { return g_seguinte->xCurrentTimeInt64(g_seguinte, t); }

// The watch in the place of the engine's "open", above whatever is there.
void vigiarAbertura()
{
    sqlite3_vfs *unix = sqlite3_vfs_find("unix");
    if (!unix || unix->iVersion < 3 || !unix->xGetSystemCall || !unix->xSetSystemCall)
        return;
    const auto vigia = reinterpret_cast<sqlite3_syscall_ptr>(&abrirAnotando);
    const sqlite3_syscall_ptr atual = unix->xGetSystemCall(unix, "open");
    if (!atual || atual == vigia)
        return;
    g_abrirSeguinte = reinterpret_cast<AberturaDoSistema>(atual);
    unix->xSetSystemCall(unix, "open", vigia);
}

} // namespace

void registrarCamadaDeArquivos()
{
    static std::mutex trava;
    const std::lock_guard<std::mutex> guarda(trava);
    if (!g_seguinte) {
        sqlite3_vfs *padrao = sqlite3_vfs_find(nullptr);
        if (!padrao || padrao->iVersion < 2)
            return; // no layer to wrap: the engine's own serves
        std::memset(&g_camada, 0, sizeof g_camada);
        g_camada.iVersion = 2;
        g_camada.szOsFile = padrao->szOsFile;
        g_camada.mxPathname = padrao->mxPathname;
        g_camada.zName = "fx_arquivos";
        g_camada.xOpen = abrir;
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
        g_seguinte = padrao;
        if (sqlite3_vfs_register(&g_camada, 1) != SQLITE_OK) {
            g_seguinte = nullptr;
            return;
        }
    }
    vigiarAbertura();
}

std::optional<FalhaDeAbertura> tomarFalhaDeAbertura()
{
    Registro &r = registro();
    if (!r.ha)
        return std::nullopt;
    r.ha = false;
    return r.falha;
}

QString causaDaRecusa(const FalhaDeAbertura &falha)
{
    return falha.modo != 0 ? arquivos::causaNaoComum(falha.modo) : arquivos::textoDoErroSistema(falha.erroSistema);
}

} // namespace fx::dados
