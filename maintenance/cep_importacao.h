#pragma once

// What the imports of the bank's tables (the CEP ranges and the
// banks/agencies) and the payer conversion share: the wait window seen from
// the import, the outcome an import hands to its command, the checks every
// table file passes before anything is written, and the command that wraps
// an import in its transaction.
//
// No box opens while the import's transaction is open: an import returns
// its outcome (the box to show and the status text) and its command shows
// it after the commit or the rollback. While the transaction is open the
// wait window is only repainted; no pending event runs.

#include "core/arquivos/arquivoexterno.h"
#include "platform/plataforma.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

#include <functional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::maintenance {

// The wait window and the first panel of the main window's status bar, as a
// long operation drives them. The main program passes one over FrmEspera;
// tests and the upgrade tool may pass ProgressoNulo.
class Progresso {
public:
    virtual ~Progresso() = default;
    // Shows the window, with the bar's maximum and the description, in
    // front. Outside a transaction pending events run once, so that it is
    // painted; inside one it is only painted.
    virtual void mostrar(double maximo, const QString &descricao) = 0;
    // Moves the bar; the import keeps the value between 0 and the maximum.
    virtual void valor(double valor) = 0;
    // The text of the status bar's first panel.
    virtual void painel(const QString &texto) = 0;
    // Paints the window now (the long loops call it every few hundred
    // lines, since no pending event runs during them).
    virtual void atualizar() = 0;
    // Asks the window to close; it refuses while gbImportacaoConcluida is
    // false. Closing it empties the status bar's first panel.
    virtual void fechar() = 0;
};

class ProgressoNulo : public Progresso {
public:
    void mostrar(double, const QString &) override { }
    void valor(double) override { }
    void painel(const QString &) override { }
    void atualizar() override { }
    void fechar() override { }
};

// How a table import ended.
struct Desfecho {
    bool falhou = true; // true: the command rolls back
    QString mensagem;   // the box shown after the commit or the rollback
    plataforma::Icone icone = plataforma::Icone::Critico;
    QString painel; // the status bar's text at the end (empty: left as it is)
    // The engine's own texts of the failure mensagem tells, for the log with
    // its box (Caixa::textosDoMotor).
    QList<TextoDoMotor> textosDoMotor;
};

// The number of the fx::Erro that refuses a file for what it holds (a
// binary or cut file, a malformed line or header), the same as for a path
// the opener of outside files refuses.
inline constexpr int ErroArquivoInvalido = arquivos::ErroArquivoRecusado;

// The largest table file taken. A CEP file has a line of about 50 bytes per
// range, some 32 000 ranges at the most (1.6 MB); a CADBAN file a line of
// about 140 bytes per agency of the country (a few MB). A file larger than
// this is not one of them.
inline constexpr qint64 TamanhoMaximoTabela = qint64(64) * 1024 * 1024;

// The whole file, checked before any of it is used: opened and read by
// arquivos::ArquivoExterno (a regular file of at most `maximo` bytes; a
// folder, a device such as /dev/zero or a FIFO is refused without waiting
// on it), and text (no NUL and no control character but tab, the line ends
// and the end-of-file mark 0x1A). An empty file passes; a last line without
// its line end passes too (each import judges whether that line's record
// is whole, see recusarUltimaLinhaCortada). Anything else raises fx::Erro
// whose text names the file and says, in Portuguese, what is wrong with it.
QByteArray lerArquivoTabela(const QString &caminho, qint64 maximo = TamanhoMaximoTabela);

// Runs `linha` on each line of the bytes, decoded from Windows-1252,
// without its CR LF (or lone LF) and without a trailing end-of-file mark,
// while it answers true. `terminada` is false only for a last line that no
// line end follows.
void paraCadaLinha(QByteArrayView bytes, const std::function<bool(const QString &linha, bool terminada)> &linha);

// Raises the fx::Erro that refuses a file whose last line, `numero`, has no
// line end and holds a record cut short: the copy stopped in the middle of
// it, and whatever followed is lost.
[[noreturn]] void recusarUltimaLinhaCortada(const QString &caminho, qint64 numero);

// A number as the workstation writes it in a text: the decimal separator of
// the current locale, no thousands separator, up to 15 significant digits.
QString numeroEstacao(double valor);

// The value of a progress bar held between 0 and its maximum.
double valorLimitado(double valor, double maximo);

// A table import started from the main window, once the file is chosen:
// the wait window shown with `descricaoEspera` and pending events let run
// once (so it is painted, and so is what the closed dialog covered, before
// the transaction stops the event loop), the transaction around the import,
// the commit and the compaction after a success or the rollback after a
// failure, then the end of the wait window. Opens no box: the outcome's box
// is the screen's to show, and the compaction's disk-full message goes to
// `avisoCompactacao` (after the commit). `falha` turns an unexpected failure
// (of the transaction itself, for example) into the import's own failure
// outcome.
struct ComandoImportacao {
    QString descricaoEspera;
    std::function<Desfecho(Conexao &conexao, const QString &caminho, Progresso &progresso)> importar;
    std::function<Desfecho(const QString &causa)> falha;
    std::function<void(const QString &mensagem, const QString &titulo)> avisoCompactacao;
    bool processarEventosNoFim = false; // let pending events run after the compaction
};
Desfecho executarImportacao(Conexao &conexao, const ComandoImportacao &comando, const QString &caminho, Progresso &progresso);

} // namespace fx::maintenance
