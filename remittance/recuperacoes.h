#pragma once

// A recovery of the remittance files runs left, whole: the look at the
// files (recuperacao.h), the sentences (frases.h), with what the undo can
// still do for each remittance (desfazer_dados.h), the take of the rows
// (gravadas.h), the removal of the files taken and, after it, of their rows.
// A run makes it all at once in its folder (recuperarRemessas); the
// program's start makes it step by step, each step on the thread it belongs
// to (telas_recuperacao.h).

#include "remittance/gravadas.h"
#include "remittance/recuperacao.h"

#include <QList>
#include <QString>

namespace fx {
class Conexao;
}

namespace fx::remittance {

// The look: the files of every row (of `gravadas`) looked at, and the texts
// of the outcomes the user is told of written, of at most
// AvisosPorRecuperacao of them besides the damaged rows, with what the undo
// can still do for each remittance where the sentence depends on it (a
// database failure there tells the sentence without it). The outcomes left
// without a text wait for the next recovery. Only reads the database.
QList<Recuperacao> olharRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas);

// The take (gravadas.h concluirRecuperacao). Rows whose take failed are
// logged (standard error), and wait for the next recovery.
ConclusaoDaRecuperacao tomarRemessas(Conexao &conexao, const QList<Recuperacao> &recuperacoes);

// What is told of `contadas`, the rows of the files told ready among them
// taken right before the user is told (gravadas.h tomarProntas, with the
// run's own row when given), with the texts of the outcomes the take
// changed written again. None of them is told when the database could not
// take them (`ocupado` when another program held it past the wait): their
// rows wait for the next recovery, which tells them. Failures go to the
// log. Outside any transaction; never raises.
ProntasTomadas contarProntas(Conexao &conexao, const QList<Recuperacao> &contadas, const RemessaGravada *daExecucao = nullptr);

// What is told of `dadas` once their ready files' take came to `agora`
// (contarProntas): what it tells, and, when the take failed, the files told
// ready that wait for the next recovery, in one sentence
// (frases.h textoDaTomadaFalha).
QString textoComAsQueEsperam(const ProntasTomadas &agora, const QList<Recuperacao> &dadas, int mais);

// The files of the taken removals go (recuperacao.h removerArquivoTomado):
// what is to be told of those that could not go, with its text. Looks at
// files only.
QList<Recuperacao> removerArquivosTomados(QList<Recuperacao> tomadas);

// A recovery on one connection and thread, as a run makes it in its folder
// before its own work: the rows given looked at, their texts written,
// taken, the files taken removed and then their rows. The files told ready
// keep their rows until the run's end (contarRecuperacao), so that a run
// that ends before it tells them leaves them to the next recovery. Database
// failures raise fx::Erro, but for the take's: what it could not take
// waits, untold, for the next recovery.
struct RecuperacaoPendente {
    // To tell (texts written): the files told ready once their rows are
    // taken, the others' rows taken already.
    QList<Recuperacao> contadas;
    int mais = 0;
    // The recorded files that took their names.
    QList<RemessaGravada> nomeadas;
};
RecuperacaoPendente recuperarAteContar(Conexao &conexao, const QList<RemessaGravada> &gravadas);

// What is told of such a recovery, outside any transaction: the rows of the
// files told ready taken now, and every text in one (empty when nothing).
// A run that takes its own row takes them with it (contarProntas).
QString contarRecuperacao(Conexao &conexao, const RecuperacaoPendente &pendente);

// The whole of it at once: what the user is told (empty when nothing), and
// the recorded files that took their names.
struct RecuperacaoFeita {
    QString texto;
    QList<RemessaGravada> nomeadas;
};
RecuperacaoFeita recuperarRemessas(Conexao &conexao, const QList<RemessaGravada> &gravadas);

} // namespace fx::remittance
