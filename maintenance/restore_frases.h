#pragma once

// What the restore tells its user: the questions and captions of its copy
// plan, the report of the rows a table refused, why a file is refused, and
// the notice that names the remittances a restore takes back. The code that
// decides (restore.cpp) hands over what it found; the sentences are written
// here alone.

#include "core/procedimentos/respostasbanco.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace fx::restauracao {

inline const QString MensagemEmUso = QStringLiteral(
    "Não foi possível efetuar o restore pois a base de dados está sendo usada por outro programa ou estação. Feche o "
    "programa nas outras estações e tente novamente. A base de dados não foi alterada.");
// %1: the cause.
inline const QString MensagemSemTrava = QStringLiteral(
    "Não foi possível verificar se a base de dados está sendo usada por outro programa. A base de dados não foi "
    "alterada.\n\n%1");

// The start of the message of a compaction that failed once the data was
// restored; its cause follows.
inline const QString MensagemSemCompactar = QStringLiteral(
    "Os dados foram restaurados, mas não foi possível compactar a base de dados.");

// The caption of the compaction, at the end.
inline const QString LegendaCompactacao = QStringLiteral("Importando a Tabela compactando base de dados...");

// The questions asked when a table could not be copied whole: of the
// titles, and of every other table.
inline const QString PerguntaTitulos = QStringLiteral(
    "Alguns Títulos não puderam ser copiados. Deseja continuar com o restore ?");
inline const QString PerguntaDados = QStringLiteral("Alguns Dados não puderam ser copiados. Deseja continuar com o restore ?");

// The caption of the copy of `tabela`.
QString legendaDaTabela(const QString &tabela);

// The report of the rows of `tabela` the copy refused: `mostradas` (each its
// key and why), and how many more it does not show.
struct LinhaDoRelatorio {
    QString chave;
    QString motivo;
};
QString textoDoRelatorio(const QString &tabela, const QList<LinhaDoRelatorio> &mostradas, qsizetype mais);

// Why the restore of `arquivo` does not begin; `causa`, where there is one,
// follows (the reader's or the check's words).
enum class Recusa {
    ProprioBanco,    // the file is the open database itself
    ConexaoFechada,  // the open database's connection is not open
    TransacaoAberta, // a transaction is open on it
    NaoLido,         // the file could not be read (a disk that fails)
    NaoEBanco,       // not a database of the system
    Danificado,      // the engine finds it damaged
    NaoEBackup,      // a database, but not of the system's shape
};
QString textoDaRecusa(Recusa recusa, const QString &arquivo, const QString &causa = QString());

// A table the first pass copied in part and the second could not copy at
// all: the restore stops with nothing changed.
QString textoDaTabelaQueDeixouDeSerCopiada(const QString &tabela);

// What becomes, after the restore, of some of the titles and requests that a
// remittance it takes back carried.
struct DestinoDosItens {
    enum class Tipo {
        Volta,   // back as not sent: the backup holds them so
        Enviado, // sent by the backup's remittance `numero` of `data`
        Limpo,   // among the backup's cleaned-up titles and requests
        Ausente, // not in the backup at all
    };
    Tipo tipo = Tipo::Volta;
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    QList<respostas::ChaveItem> itens;
};

// A remittance the notice names, as the restore found it.
struct RemessaDoAviso {
    QString data; // dd/mm/yyyy
    qint64 numero = 0;
    // Its files, each once: the one its run recorded, then those not yet
    // told ready.
    QStringList arquivos;
    // What it carried: its titles, then its requests.
    QList<respostas::ChaveItem> itens;
    // What becomes of them: those that come back first, then the others by
    // what the restored data hold of them, in the order first met; a group
    // with no item is not told.
    QList<DestinoDosItens> destinos;
};

// What the notice tells: the remittances a restore takes back, by date,
// then number; whether any item of theirs comes back as not sent, and
// whether any stays as the restored data hold it.
struct FatosDoAviso {
    QList<RemessaDoAviso> remessas;
    bool algumVolta = false;
    bool algumFica = false;
};

// The notice that goes ahead of the restore's confirmation: each remittance
// with its files and what it carried (so many listed, the rest counted),
// what becomes of it, and that nothing goes to the bank twice. Where some
// item stays, each remittance's items are told a line for each destiny:
// "voltarão a constar como não enviados", "ficam como enviados pela remessa
// 3 de 18/12/2026", cleaned up, or not there at all. Empty when there is no
// remittance.
QString textoDoAviso(const FatosDoAviso &fatos);

} // namespace fx::restauracao
