#pragma once

// The scripted backend. A test installs one (fx::plataforma::instalar), queues
// the answers the user would give, runs the command and reads back every box,
// prompt and dialog that was shown, and the beeps. Nothing here ever waits on a modal loop:
// a box with no answer queued is reported to the handler set with
// aoNaoRoteirizado() (the test fixture turns it into a failure carrying the
// box's text) and gets the safe answer. A box, prompt or dialog asked for
// while the program's database holds a transaction open
// (plataforma::TransacaoAberta) goes to the same handler, before it is
// answered as usual.

#include "platform/plataforma.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

namespace fx::plataforma {

struct EntradaMostrada {
    QString pergunta;
    QString titulo;
    QString padrao;
};

enum class TipoDialogo { Abrir, Salvar, Pasta };

// An open, save or folder dialog as it was set up. For a folder dialog only
// titulo and pastaInicial are filled.
struct DialogoMostrado {
    TipoDialogo tipo = TipoDialogo::Abrir;
    DialogoArquivo dialogo;
};

// One print job begun through the script. Its pages are written to `pdf`, in
// the data folder, whether it stands for the printer or for a file.
struct ImpressaoRoteiro {
    enum class Estado { Aberta, Terminada, Abortada };
    OpcoesImpressao opcoes;
    QString pdf;
    Estado estado = Estado::Aberta;
    int paginas = 1; // 1 + the novaPagina() calls that succeeded
};

// A progress window as it was shown: its title, its steps in order (the
// caption and the bar's position, below 0 when the bar stayed), and whether
// it is still open.
struct EtapaMostrada {
    QString legenda;
    double posicao = -1;
};
struct ProgressoMostrado {
    QString titulo;
    QList<EtapaMostrada> etapas;
    bool aberto = true;
};

class Roteiro : public Backend {
public:
    Roteiro();
    ~Roteiro() override; // uninstalls itself when it is still the backend in use
    Roteiro(const Roteiro &) = delete;
    Roteiro &operator=(const Roteiro &) = delete;

    // --- answers, each kind in its own queue, used in order ------------------
    Roteiro &responder(Resposta r);                   // message boxes
    Roteiro &entrada(std::optional<QString> texto);   // input boxes; nullopt = Cancelar
    Roteiro &arquivo(std::optional<QString> caminho); // open, save and folder dialogs
    Roteiro &cor(std::optional<QColor> cor);          // colour dialog
    Roteiro &configuracao(bool aceita);               // printer set-up

    // Answers an information box with OK only by itself, without taking an
    // answer from the queue. Off by default: every box must be expected.
    void aceitarAvisos(bool aceitar) { m_aceitarAvisos = aceitar; }

    // Called with a description (which includes the box's or prompt's text)
    // whenever something is shown that the script did not answer, or whose
    // queued answer does not fit (a "Sim" for an OK box), or that was asked
    // for inside a transaction.
    void aoNaoRoteirizado(std::function<void(const QString &)> tratador);

    // The queued answers nobody used, described one per line (empty when the
    // script was used up); and the drop of them.
    QStringList pendentes() const;
    void descartarRespostas();

    // --- what was shown ------------------------------------------------------
    const QList<Caixa> &mostradas() const { return m_caixas; }
    QStringList textos() const; // the texts of mostradas(), in order
    Caixa ultima() const;       // an empty Caixa when none was shown
    const QList<EntradaMostrada> &entradasMostradas() const { return m_entradas; }
    const QList<DialogoMostrado> &dialogosMostrados() const { return m_dialogos; }
    const QList<QColor> &coresIniciais() const { return m_cores; }
    int configuracoesMostradas() const { return m_configuracoes; }
    const QStringList &naoRoteirizados() const { return m_naoRoteirizados; }
    // What was asked for while a transaction was open, described.
    const QStringList &pedidosEmTransacao() const { return m_emTransacao; }
    // Forgets everything recorded (the queues stay as they are).
    void limpar();

    // --- printing --------------------------------------------------------------
    // Jobs are always written to a PDF in the data folder. By default a job
    // stands for the printer: no box about the file at the end, paraPdf()
    // false. With simularImpressora(false) it acts as on a machine without a
    // printer: paraPdf() true and the box with the path at the end. A job with
    // forcarPdf always acts as a file the user asked for.
    void simularImpressora(bool existe) { m_impressora = existe; }
    // Makes the next jobs fail to start (iniciarImpressao answers nullptr).
    void falharImpressao(bool falhar) { m_falharImpressao = falhar; }
    const QList<std::shared_ptr<ImpressaoRoteiro>> &impressoes() const { return m_impressoes; }
    QString ultimoPdf() const; // empty when nothing was printed

    // --- progress windows ---------------------------------------------------------
    const QList<ProgressoMostrado> &progressos() const { return m_progressos; }

    // --- the wait cursor and event pumping ---------------------------------------
    int cursorLigado() const { return m_cursorLigado; }
    int cursorDesligado() const { return m_cursorDesligado; }
    // How many are on now, as the production cursor counts them (an extra
    // "off" is ignored there too).
    int nivelCursor() const { return m_nivelCursor; }
    int eventosProcessados() const { return m_eventos; }
    // The warning beeps sounded, each one recorded and none of them an
    // unscripted thing: a test reads how many there were.
    int bipes() const { return m_bipes; }
    // Runs inside every processarEventos() call, e.g. to fire a timer the
    // real event loop would have fired in the middle of a long loop.
    void aoProcessarEventos(std::function<void()> acao) { m_aoProcessar = std::move(acao); }
    // Runs as each message box is shown, before it is answered, e.g. to let
    // another workstation act while the box is up.
    void aoMostrar(std::function<void(const Caixa &)> acao) { m_aoMostrar = std::move(acao); }

    // --- Backend ---------------------------------------------------------------
    Resposta mensagem(const Caixa &caixa) override;
    std::optional<QString> entrada(const QString &pergunta, const QString &titulo, const QString &padrao) override;
    std::optional<QString> abrirArquivo(const DialogoArquivo &d) override;
    std::optional<QString> salvarArquivo(const DialogoArquivo &d) override;
    std::optional<QString> escolherPasta(const QString &titulo, const QString &pastaInicial) override;
    std::optional<QColor> escolherCor(const QColor &inicial) override;
    bool configurarImpressora() override;
    std::unique_ptr<TrabalhoImpressao> iniciarImpressao(const OpcoesImpressao &o) override;
    void cursorEspera(bool ligado) override;
    void processarEventos() override;
    void bipe() override;
    void abrirProgresso(const QString &titulo) override;
    void etapaProgresso(const QString &legenda, double posicao) override;
    void fecharProgresso() override;
    void pedidoEmTransacao(const QString &descricao) override;

private:
    void naoRoteirizado(const QString &descricao);
    void avisarTratador(const QString &descricao);
    std::optional<QString> proximoArquivo(const DialogoMostrado &d);

    std::deque<Resposta> m_respostas;
    std::deque<std::optional<QString>> m_textos;
    std::deque<std::optional<QString>> m_arquivos;
    std::deque<std::optional<QColor>> m_coresRespostas;
    std::deque<bool> m_configuracoesRespostas;

    bool m_aceitarAvisos = false;
    std::function<void(const QString &)> m_tratador;

    QList<Caixa> m_caixas;
    QList<EntradaMostrada> m_entradas;
    QList<DialogoMostrado> m_dialogos;
    QList<QColor> m_cores;
    int m_configuracoes = 0;
    QStringList m_naoRoteirizados;
    QStringList m_emTransacao;

    bool m_impressora = true;
    bool m_falharImpressao = false;
    QList<std::shared_ptr<ImpressaoRoteiro>> m_impressoes;
    QList<ProgressoMostrado> m_progressos;

    int m_cursorLigado = 0;
    int m_cursorDesligado = 0;
    int m_nivelCursor = 0;
    int m_eventos = 0;
    int m_bipes = 0;
    std::function<void()> m_aoProcessar;
    std::function<void(const Caixa &)> m_aoMostrar;
};

} // namespace fx::plataforma
