#pragma once

// The page driver: a whole print command (one title or many) as one print
// job on the default printer or on a PDF, in one of the five boleto layouts.
// Every title's codes are composed and checked before anything is drawn; a
// job that fails is dropped whole, so the caller marks titles printed only
// from `impressos` of a job that ended well.

#include "printing/dicionario.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace fx {
class Conexao;
} // namespace fx

namespace fx::impressao {

struct TituloMostrado;

enum class Layout : qint16 {
    EnvelopeComMensagem = 0, // "CCB", front only, with the front message box, one a sheet
    EnvelopeSemMensagem = 1, // "CCB", front only, two a sheet with the delivery receipt
    EnvelopeFrenteVerso = 2, // "CCB", front and the mail back side on the next page
    Carne2 = 3,              // "CSB", two to a landscape page
    Carne3 = 4,              // "CSB", three to a portrait page, compact
};

struct OpcoesBloquetos {
    Layout layout = Layout::EnvelopeComMensagem;
    bool imagensVerso = false; // layout 2: the two pictures on the back side
    bool forcarPdf = false;    // a PDF file instead of the printer
    QString nomeDocumento = QStringLiteral("Bloquetos");
    // When a title is refused before drawing: false (the default) refuses
    // the whole command, nothing printed; true prints the others.
    bool imprimirAceitos = false;
    // Called before each boleto is drawn with its position in the list (a
    // long job lets window events run from here). An exception it raises
    // stops the job, which is then dropped.
    std::function<void(qsizetype)> antesDeCada;
};

// A title that could not be printed, with the message naming it.
struct RecusaBloqueto {
    qsizetype indice = -1; // its position in the list handed in
    qint64 codTitulo = 0;
    QString mensagem;
};

struct ResultadoImpressao {
    // The job was sent to the printer or written to its file whole.
    bool terminado = false;
    // Positions and codes of the boletos in the job, in order; empty unless
    // terminado.
    QList<qsizetype> indicesImpressos;
    QList<qint64> impressos;
    QList<RecusaBloqueto> recusas;
    // Why the job failed, when it did: fx::Erro's number and text
    // (fx::Erro::SemImpressora when no job could be started).
    int numeroErro = 0;
    QString erro;
    QString destino; // printer name or PDF path
    int paginas = 0;
    // imprimirTituloMostrado: the title under the code is not the one the
    // screen shows, or its boleto is not as the screen showed it. Nothing
    // was printed.
    bool outroTitulo = false;
};

// Prints the dictionaries in one job. Shows nothing itself besides the
// platform's note of where a PDF went (so it is never called while a write
// transaction is open); the caller shows the failures (textosDasFalhas below)
// and marks printed only the titles of `impressos`. An empty list starts no
// job (terminado false, no error).
ResultadoImpressao BprImprimeBloqueto(const QList<DicImpressao> &dicionarios, const OpcoesBloquetos &opcoes);

// Builds each title's dictionary from the database and prints them all in
// one job, as above. A title whose dictionary cannot be built is a refusal.
ResultadoImpressao imprimirTitulos(Conexao &conexao, const QList<qint64> &codigos, const OpcoesBloquetos &opcoes);

// The one title a screen shows, printed as imprimirTitulos prints it, only
// while the title under its code is still that one printing what it printed
// when the screen loaded it (impressoComoCarregado: the same beneficiary and
// nosso número, and the same boleto), asked in the read that builds its
// dictionary. Otherwise `outroTitulo` is set and nothing is printed: a code
// freed by a deletion goes to the next title saved, and a boleto that would
// print otherwise tells of a title changed since.
ResultadoImpressao imprimirTituloMostrado(Conexao &conexao, const TituloMostrado &titulo, const OpcoesBloquetos &opcoes);

// The texts of the critical boxes of a command that did not print
// everything, in order: the refusals (one box for all of them), then the
// job's error ("Não foi encontrada impressora para efetuar a impressão."
// when there was no printer). Empty when all printed. The screens show them
// (mostrarFalhas, printing/telas.h).
QStringList textosDasFalhas(const ResultadoImpressao &r);

inline const QString TextoSemImpressora = QStringLiteral("Não foi encontrada impressora para efetuar a impressão.");

} // namespace fx::impressao
