// Benchmark (label "bench", outside the test command): the main window made
// ready — load sequence and start-up purge included — on a database of
// 100 000 titles, 50 000 payers and 1 000 cleaned-up batches.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/usuarios.h"
#include "shell/senhas.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

long picoMemoriaKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &linha : f.readAll().split('\n'))
        if (linha.startsWith("VmHWM:"))
            return linha.mid(6).trimmed().split(' ').value(0).toLong();
    return -1;
}

TEST(BenchPrincipal, JanelaPrincipalProntaSobreBancoGrande)
{
    fx::teste::Ambiente amb;
    fx::teste::ParametrosGerador p;
    p.cedentes = 100;
    p.sacados = 50000;
    p.titulos = 100000;
    p.limpezas = 1000;
    p.titulosPorLimpeza = 3;
    p.diasEntreLimpezas = 1;
    fx::teste::Gerador(42).gerar(p);
    // A purge period that leaves half of the batches to purge at start-up.
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (500)"));
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), fx::Senhas::gerarHash(QStringLiteral("senha"))});
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));

    fx::RegistroTelas registro;
    QElapsedTimer relogio;
    relogio.start();
    fx::FrmPrincipal janela(registro);
    ASSERT_TRUE(janela.Form_Load());
    janela.show();
    QCoreApplication::processEvents();
    const qint64 ms = relogio.elapsed();

    std::printf("Janela principal pronta: %lld ms (alvo < 1500 ms); pico de memória do processo: %ld MB (alvo < 150 MB)\n",
                static_cast<long long>(ms), picoMemoriaKb() / 1024);
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_EXCLUIDO WHERE COD_LIMPEZA <= 500")).toLongLong(), 0);
}

} // namespace
