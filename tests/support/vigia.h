#pragma once

// A watch over a call that must come back promptly: a reading that waits on
// a FIFO without a writer, or reads a device that never ends, would hold the
// whole run. When the watch is not over within its time, the test program
// ends at once, failing, with the case named on standard error.
//
//   {
//       fx::teste::Vigia vigia("FIFO sem quem escreva");
//       ler(fifo);
//   }

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

namespace fx::teste {

class Vigia {
public:
    explicit Vigia(std::string caso, std::chrono::seconds prazo = std::chrono::seconds(30))
        : m_caso(std::move(caso))
        , m_prazo(prazo)
        , m_linha([this] { vigiar(); })
    { }
    ~Vigia()
    {
        {
            const std::lock_guard<std::mutex> trava(m_mutex);
            m_fim = true;
        }
        m_aviso.notify_all();
        m_linha.join();
    }
    Vigia(const Vigia &) = delete;
    Vigia &operator=(const Vigia &) = delete;

private:
    void vigiar()
    {
        std::unique_lock<std::mutex> trava(m_mutex);
        if (m_aviso.wait_for(trava, m_prazo, [this] { return m_fim; }))
            return;
        std::fprintf(stderr, "\n%s: não voltou em %lld s; o programa de testes termina aqui.\n", m_caso.c_str(),
                     static_cast<long long>(m_prazo.count()));
        std::fflush(stderr);
        std::_Exit(EXIT_FAILURE);
    }

    const std::string m_caso;
    const std::chrono::seconds m_prazo;
    std::mutex m_mutex;
    std::condition_variable m_aviso;
    bool m_fim = false;
    std::thread m_linha; // last: it starts once the rest is ready
};

} // namespace fx::teste
