/*
 * The queue gathers tasks in m_lote on the caller's thread and hands each full batch of 256 to a
 * worker started on the first handover. The caller blocks while two batches already wait. The
 * worker runs batches in order and passes each run batch back through m_feitos, so the caller
 * frees it at its next handover. A task's failure goes to m_falha, drops the waiting batches and
 * is rethrown on the caller's thread. terminar flushes and drains the queue; encerrar, also called
 * by the destructor, stops and joins the worker.
 */
#include "remittance/fila.h"

#include <system_error>
#include <utility>

namespace fx::remittance {

namespace {

// The tasks handed to the worker at once.
constexpr std::size_t TarefasPorLote = 256;
// The batches that may wait for the worker; the caller waits beyond them.
constexpr std::size_t LotesEmEspera = 2;

} // namespace

FilaDeTarefas::~FilaDeTarefas() { encerrar(); }

void FilaDeTarefas::entregar(Tarefa tarefa)
{
    m_lote.push_back(std::move(tarefa));
    if (m_lote.size() >= TarefasPorLote)
        entregarLote();
}

void FilaDeTarefas::entregarLote()
{
    if (m_lote.empty())
        return;
    // Once starting a thread has failed, no start is tried again, and every later batch runs
    // inline.
    if (!m_semLinha && !m_linha.joinable()) {
        try {
            m_encerrar = false;
            m_linha = std::thread([this] { executar(); });
        } catch (const std::system_error &) {
            m_semLinha = true;
        }
    }
    if (m_semLinha) {
        // An inline failure is kept as well, so a batch handed over after it is never run.
        if (m_falha)
            std::rethrow_exception(m_falha);
        std::vector<Tarefa> lote;
        lote.swap(m_lote);
        try {
            for (Tarefa &t : lote)
                t();
        } catch (...) {
            m_falha = std::current_exception();
            throw;
        }
        return;
    }
    std::unique_lock trava(m_mutex);
    m_mudou.wait(trava, [this] { return m_lotes.size() < LotesEmEspera || m_falha; });
    if (m_falha)
        std::rethrow_exception(m_falha);
    m_lotes.push_back(std::move(m_lote));
    m_lote = {};
    // Taken under the lock, the run batches are destroyed when `feitos` leaves scope, after the
    // unlock.
    std::vector<std::vector<Tarefa>> feitos;
    feitos.swap(m_feitos);
    m_mudou.notify_all();
    trava.unlock();
    // The batches run are freed here, outside the lock.
}

void FilaDeTarefas::executar()
{
    std::unique_lock trava(m_mutex);
    for (;;) {
        m_mudou.wait(trava, [this] { return m_encerrar || !m_lotes.empty(); });
        if (m_encerrar)
            return;
        std::vector<Tarefa> lote = std::move(m_lotes.front());
        m_lotes.pop_front();
        m_ocupada = true;
        trava.unlock();
        std::exception_ptr falha;
        try {
            for (Tarefa &t : lote) {
                // Checked between tasks, so encerrar ends a running batch early and its remaining
                // tasks never run.
                if (m_encerrar)
                    break;
                t();
            }
        } catch (...) {
            falha = std::current_exception();
        }
        trava.lock();
        m_feitos.push_back(std::move(lote));
        m_ocupada = false;
        if (falha) {
            // No task after it runs.
            m_falha = falha;
            for (std::vector<Tarefa> &l : m_lotes)
                m_feitos.push_back(std::move(l));
            m_lotes.clear();
        }
        m_mudou.notify_all();
    }
}

void FilaDeTarefas::terminar()
{
    std::exception_ptr antes;
    try {
        entregarLote();
        std::unique_lock trava(m_mutex);
        // m_ocupada is needed because a batch leaves m_lotes before it runs: an empty deque alone
        // does not mean the work is done.
        m_mudou.wait(trava, [this] { return (m_lotes.empty() && !m_ocupada) || m_falha; });
    } catch (...) {
        antes = std::current_exception();
    }
    encerrar();
    // A task's failure outranks the caller's, which is raised only when no task failed.
    if (m_falha)
        std::rethrow_exception(m_falha);
    if (antes)
        std::rethrow_exception(antes);
}

void FilaDeTarefas::encerrar()
{
    {
        const std::lock_guard trava(m_mutex);
        m_encerrar = true;
        for (std::vector<Tarefa> &l : m_lotes)
            m_feitos.push_back(std::move(l));
        m_lotes.clear();
        m_mudou.notify_all();
    }
    if (m_linha.joinable())
        m_linha.join();
    m_lote.clear();
    m_feitos.clear();
}

} // namespace fx::remittance
