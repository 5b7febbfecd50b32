// The run's queue (remittance/fila.h): its tasks run in the order handed
// over, on its worker or, where no thread can be had, on the caller's; the
// first failure is the one contada and no task after it runs; whatever path
// the caller takes, every task handed over is let go of by the end.

#include "core/erro.h"
#include "remittance/fila.h"
#include "tests/support/limitesarquivo.h"
#include "tests/support/qtgtest.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <thread>
#include <vector>

#include <sys/resource.h>

namespace fx::teste::remessa400 {
namespace {

using remittance::FilaDeTarefas;

// More tasks than a batch holds, so that several batches go over.
constexpr int Tarefas = 1000;

// What the queue did, as one text per scenario (the same whether it runs
// here or in a child process, which hands back only a text):
// - the tasks' order and the threads they ran on ("worker" or "chamador");
// - the failure contada when tasks `falhas` throw, and how many tasks ran;
// - the caller's own failure while no task failed, and how many ran;
// - whether every task handed over was let go of once the queue was gone
//   without terminar.
QStringList exercitar()
{
    QStringList r;
    const std::thread::id chamador = std::this_thread::get_id();
    {
        std::vector<int> ordem;
        std::set<std::thread::id> linhas;
        FilaDeTarefas fila;
        for (int i = 0; i < Tarefas; ++i)
            fila.entregar([&ordem, &linhas, i] {
                ordem.push_back(i);
                linhas.insert(std::this_thread::get_id());
            });
        fila.terminar();
        bool emOrdem = int(ordem.size()) == Tarefas;
        for (int i = 0; emOrdem && i < Tarefas; ++i)
            emOrdem = ordem[std::size_t(i)] == i;
        r << QStringLiteral("ordem %1").arg(emOrdem ? QStringLiteral("certa") : QStringLiteral("errada"))
          << (linhas.size() != 1            ? QStringLiteral("várias linhas")
              : *linhas.begin() == chamador ? QStringLiteral("chamador")
                                            : QStringLiteral("worker"));
    }
    for (const std::vector<int> &falhas : {std::vector<int>{0}, {255, 256}, {256}, {700, 300}, {Tarefas - 1}}) {
        int executadas = 0;
        QString contada;
        FilaDeTarefas fila;
        try {
            try {
                for (int i = 0; i < Tarefas; ++i)
                    fila.entregar([&executadas, &falhas, i] {
                        for (const int f : falhas)
                            if (f == i)
                                throw Erro(Erro::FalhaInterna, QStringLiteral("falha %1").arg(i));
                        ++executadas;
                    });
                fila.terminar();
            } catch (...) {
                // The run's pattern: the caller's failure, or a task's.
                fila.terminar();
                throw;
            }
        } catch (const Erro &e) {
            contada = e.descricao();
        }
        r << QStringLiteral("%1 depois de %2").arg(contada).arg(executadas);
    }
    {
        // The caller fails on its own: its failure goes on once the tasks
        // handed over have run.
        int executadas = 0;
        QString contada;
        FilaDeTarefas fila;
        try {
            try {
                for (int i = 0; i < 600; ++i)
                    fila.entregar([&executadas] { ++executadas; });
                throw Erro(Erro::ErroCaminho, QStringLiteral("do chamador"));
            } catch (...) {
                fila.terminar();
                throw;
            }
        } catch (const Erro &e) {
            contada = e.descricao();
        }
        r << QStringLiteral("%1 depois de %2").arg(contada).arg(executadas);
    }
    {
        // Gone without terminar, as on an exception's path: nothing it was
        // handed stays held.
        const auto valor = std::make_shared<int>(0);
        {
            FilaDeTarefas fila;
            for (int i = 0; i < 700; ++i)
                fila.entregar([valor] { ++*valor; });
        }
        r << QStringLiteral("%1 presas").arg(valor.use_count() - 1);
    }
    return r;
}

QStringList esperado(const QString &linha)
{
    return {QStringLiteral("ordem certa"),
            linha,
            QStringLiteral("falha 0 depois de 0"),
            QStringLiteral("falha 255 depois de 255"),
            QStringLiteral("falha 256 depois de 256"),
            QStringLiteral("falha 300 depois de 300"),
            QStringLiteral("falha 999 depois de 999"),
            QStringLiteral("do chamador depois de 600"),
            QStringLiteral("0 presas")};
}

TEST(FilaDaRemessa, TarefasEmOrdemNoWorkerEAPrimeiraFalhaEAContada)
{
    EXPECT_EQ(exercitar(), esperado(QStringLiteral("worker")));
}

// No thread can be had (a process that may start none): the same, each
// batch run on the caller's thread.
TEST(FilaDaRemessa, SemLinhaAsTarefasCorremNoChamador)
{
    const auto r = noFilho({.usuarioComum = true}, [] {
        const rlimit nenhuma{0, 0};
        if (::setrlimit(RLIMIT_NPROC, &nenhuma) != 0)
            throw Erro(Erro::FalhaInterna, QStringLiteral("setrlimit"));
        throw Erro(Erro::FalhaInterna, exercitar().join(QLatin1Char('|')));
    });
    ASSERT_TRUE(r.terminou) << r.falha.toStdString();
    EXPECT_EQ(r.texto.split(QLatin1Char('|')), esperado(QStringLiteral("chamador")));
}

} // namespace
} // namespace fx::teste::remessa400
