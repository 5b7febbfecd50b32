#pragma once

// The platform layer: every modal thing the program does (message and input
// boxes, the open/save/colour/printer dialogs, the printer) and the wait
// cursor, the warning beep and event pumping go through here, so that tests script the answers
// and read back what was shown, and no test ever waits on a modal loop.
//
// The production backend shows real Qt dialogs; tests install a Roteiro
// (platform/roteiro.h) instead.

#include "core/erro.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class QPagedPaintDevice;

namespace fx::plataforma {

inline const QString TituloAplicacao = QStringLiteral("Faturix");

enum class Icone { Nenhum, Informacao, Critico, Exclamacao, Pergunta };
enum class Botoes { Ok, OkCancelar, SimNao, SimNaoCancelar };
enum class Resposta { Ok, Cancelar, Sim, Nao };

// One message box as it is shown: the text, the title, the icon, the buttons
// and the button that is preselected; and, never shown, the database
// engine's own texts of the failures the box tells, which go to the log with
// it (definirAoMostrar).
struct Caixa {
    QString texto;
    QString titulo = TituloAplicacao;
    Icone icone = Icone::Informacao;
    Botoes botoes = Botoes::Ok;
    std::optional<Resposta> padrao; // preselected button; none = the first one
    QList<TextoDoMotor> textosDoMotor;
};

// The settings of an open or save dialog, as the old common dialog had them.
struct DialogoArquivo {
    QString titulo;
    QString pastaInicial;
    QString nomeArquivo;    // proposed name (may be a full path)
    QString extensaoPadrao; // without the dot
    QStringList filtros;    // "Arquivos Texto (*.txt)", ...
    bool confirmaSobrescrever = true;
};

// The buttons of a box, in the order they are offered.
QList<Resposta> respostasDe(Botoes botoes);
// The answer of Escape or of closing the box: Cancelar, else Não, else OK.
// It is also the answer a script gives to a box it did not expect.
Resposta respostaDeEscape(Botoes botoes);
// "OK", "Cancelar", "Sim", "Não".
QString textoResposta(Resposta r);

// A print job already begun: paint on dispositivo() and call terminar().
// Where it went (printer name or PDF path) is told by destino().
class TrabalhoImpressao {
public:
    virtual ~TrabalhoImpressao() = default;
    virtual QPagedPaintDevice *dispositivo() = 0;
    virtual bool novaPagina() = 0;
    // Ends the job; true when it was sent or written whole. Tells the user the
    // PDF path when the job went to a file, so it is never called while a
    // write transaction is open. A painter still open on dispositivo() is
    // closed here (and by abortar()); a job destroyed unfinished is aborted.
    virtual bool terminar() = 0;
    // Drops the job: nothing is printed, a partial PDF is removed.
    virtual void abortar() = 0;
    virtual QString destino() const = 0;
    virtual bool paraPdf() const = 0;
};

struct OpcoesImpressao {
    QString nomeDocumento;
    bool paisagem = false;
    bool forcarPdf = false; // the user chose a file instead of the printer
};

// The backend every call below goes to.
class Backend {
public:
    virtual ~Backend() = default;
    virtual Resposta mensagem(const Caixa &caixa) = 0;
    // Returns nullopt when the user cancels.
    virtual std::optional<QString> entrada(const QString &pergunta, const QString &titulo, const QString &padrao) = 0;
    virtual std::optional<QString> abrirArquivo(const DialogoArquivo &d) = 0;
    virtual std::optional<QString> salvarArquivo(const DialogoArquivo &d) = 0;
    virtual std::optional<QString> escolherPasta(const QString &titulo, const QString &pastaInicial) = 0;
    virtual std::optional<QColor> escolherCor(const QColor &inicial) = 0;
    // The printer set-up dialog; false when cancelled.
    virtual bool configurarImpressora() = 0;
    // Begins a job on the default printer, or a PDF in the data folder when
    // there is no printer or the options ask for a file. nullptr when neither
    // could be opened.
    virtual std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o) = 0;
    virtual void cursorEspera(bool ligado) = 0;
    virtual void processarEventos() = 0;
    // The progress window (Progresso below): opened with its title, each
    // step with its caption and the bar's position (0 to 100; below 0 the
    // bar stays), then closed. None of them waits for the user. These do
    // nothing: a backend without such a window shows none.
    virtual void abrirProgresso(const QString &titulo);
    virtual void etapaProgresso(const QString &legenda, double posicao);
    virtual void fecharProgresso();
    // The warning beep: a key or a click the control it went to cannot take.
    // It waits for nobody. This one is silent.
    virtual void bipe();
    // Something that waits for the user (a box, a prompt, a dialog) was asked
    // for while the program's database held a write transaction open (as
    // the installed TransacaoAberta tells): the user would keep the
    // database locked, for every workstation, while reading it. `descricao`
    // names it with its text. This one writes it to standard error; the
    // thing asked for is shown all the same.
    virtual void pedidoEmTransacao(const QString &descricao);
};

// The backend in use; the production one until another is installed.
Backend &backend();
// The real dialogs, whatever is installed (tests of the dialogs themselves).
Backend &backendProducao();
// Installs a backend (tests: a Roteiro); nullptr returns to production.
void instalar(Backend *b);

// Whether the program's database holds a write transaction open. The layer
// knows nothing of the database: the program installs this at start-up
// (fx::Aplicacao, which fxmain and the test programs make, asks the
// program's connection); none installed, nothing is checked. Gives back the
// one it replaces.
using TransacaoAberta = std::function<bool()>;
TransacaoAberta definirTransacaoAberta(TransacaoAberta consulta);

// What the program does with every box just before it is shown: the
// database layer writes to the log the engine's texts the box carries
// (Caixa::textosDoMotor). fx::Aplicacao installs it; none installed,
// nothing. Gives back the one it replaces.
using AoMostrar = std::function<void(const Caixa &caixa)>;
AoMostrar definirAoMostrar(AoMostrar observador);

// --- the calls the program makes ------------------------------------------
// Every box, prompt and dialog below first makes sure no write transaction
// is open (TransacaoAberta; else Backend::pedidoEmTransacao). The wait
// window and the progress that long loops repaint wait for nobody and are
// not asked here.
Resposta mensagem(const Caixa &caixa);
Resposta mensagem(const QString &texto, Botoes botoes = Botoes::Ok, Icone icone = Icone::Informacao,
                  const QString &titulo = TituloAplicacao);

// The conventions of the system's messages:
void aviso(const QString &texto, const QString &titulo = TituloAplicacao); // information, OK
void erro(const QString &texto, const QString &titulo = TituloAplicacao);  // "Erro ao ...": critical
bool pergunta(const QString &texto, bool simPadrao = true,
              const QString &titulo = TituloAplicacao); // "Deseja/Confirma": Yes/No
void permissaoNegada(); // "Você não tem permissão para efetuar essa operação." / "Permissão negada"

std::optional<QString> entrada(const QString &pergunta, const QString &titulo = TituloAplicacao,
                               const QString &padrao = QString());
std::optional<QString> abrirArquivo(const DialogoArquivo &d);
std::optional<QString> salvarArquivo(const DialogoArquivo &d);
std::optional<QString> escolherPasta(const QString &titulo, const QString &pastaInicial);
std::optional<QColor> escolherCor(const QColor &inicial);
bool configurarImpressora();
std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o);

// Lets pending window events run inside long loops.
void processarEventos();

// The warning beep of a key a control refuses (a letter in a masked field, a
// digit past its last position), so that no key is dropped in silence.
void bipe();

// The check the calls above make, for other things that wait for the user
// (a screen shown modally): tells the backend when a write transaction is
// open.
void verificarSemTransacao(const QString &descricao);

// One line of diagnostics on standard error: failures the user was also told
// of, and breaches of the rule above. (The log fxmain.log keeps only the
// lines the program writes there on purpose.)
void erroPadrao(const QString &texto);

// The window that shows how far a long operation that asks nothing has come
// (the upgrade of the data folder): a caption and a bar, out of the way of
// any box the operation shows. Open from the constructor to the destructor;
// the operation calls etapa() between its steps, which repaints the window
// and lets no event run, so it may be called inside a transaction.
class Progresso {
public:
    explicit Progresso(const QString &titulo);
    ~Progresso();
    Progresso(const Progresso &) = delete;
    Progresso &operator=(const Progresso &) = delete;

    // The caption and the bar (0 to 100; below 0 the bar stays).
    void etapa(const QString &legenda, double posicao = -1);
};

// The hourglass while a command runs: on in the constructor, off in the
// destructor, so every exit path restores the pointer.
class CursorEspera {
public:
    CursorEspera();
    ~CursorEspera();
    CursorEspera(const CursorEspera &) = delete;
    CursorEspera &operator=(const CursorEspera &) = delete;
};

} // namespace fx::plataforma
