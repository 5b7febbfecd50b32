#pragma once

// The remittance run's queue: a worker thread of the run's own that runs the
// tasks handed to it one after the other, in the order they were handed
// over, while the run goes on reading the next rows of the database.
//
// It is only for work that formats and writes bytes (the record writers of
// registros400.h into the file of arquivoremessa.h): a task never touches a
// screen, a box or the database connection, which stay on the run's thread.
// A task owns what it captures (the values the run read for it) and may
// reach one thing the run hands over along with it: the file it writes
// into, which the run leaves alone until terminar has returned.
//
// The queue is bounded: the tasks are gathered into batches (a handover per
// row would cost the run more than it saves), and the run waits while two
// batches are waiting already. The first failure of a task is kept: no task
// after it runs, and it is raised on the run's thread by the next entregar
// or by terminar. The worker is joined by terminar and, on every other path
// (an exception of the run), by the destructor. Where no thread can be had,
// each batch runs on the caller's thread as it is handed over.
//
//   FilaDeTarefas fila;
//   try {
//       for (...)
//           fila.entregar([&arquivo, valores = ler(...)] { gravar(arquivo, valores); });
//       fila.terminar();
//   } catch (...) {
//       // A task of an earlier row may have failed first: that one is told.
//       fila.terminar();
//       throw;
//   }

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace fx::remittance {

class FilaDeTarefas {
public:
    using Tarefa = std::function<void()>;

    FilaDeTarefas() = default;
    // Drops the tasks not yet run, lets the running one end and joins the
    // worker.
    ~FilaDeTarefas();
    FilaDeTarefas(const FilaDeTarefas &) = delete;
    FilaDeTarefas &operator=(const FilaDeTarefas &) = delete;

    // Hands `tarefa` over, to run after every task handed over before it.
    // Raises the first failure of a task, once one is known.
    void entregar(Tarefa tarefa);
    // Runs every task handed over, joins the worker and raises the first
    // failure among the tasks (or, when there is none, what kept the tasks
    // from being handed over). The worker is joined whatever it raises.
    void terminar();

private:
    void entregarLote();
    void executar();
    void encerrar();

    // The tasks gathered, not handed over yet.
    std::vector<Tarefa> m_lote;
    std::mutex m_mutex; // guards what follows, up to m_linha
    std::condition_variable m_mudou;
    std::deque<std::vector<Tarefa>> m_lotes;
    // The batches run, handed back to be freed on the caller's thread, which
    // made what they hold: freed on the worker, the two threads would keep
    // waiting on each other in the allocator.
    std::vector<std::vector<Tarefa>> m_feitos;
    bool m_ocupada = false; // the worker is running a batch
    std::exception_ptr m_falha;
    // Read by the worker between tasks too.
    std::atomic<bool> m_encerrar = false;
    std::thread m_linha;
    // No thread could be had: the batches run on the caller's.
    bool m_semLinha = false;
};

} // namespace fx::remittance
