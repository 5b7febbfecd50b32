// Benchmark (label "bench", outside the test command): from the session's
// start to the main window made ready — load sequence and start-up purge
// included — on a database of 100 000 titles, 50 000 payers and 1 000
// cleaned-up batches, against the same over the empty database, measured in
// the same run. Target: within 1.3 times of the empty database.

#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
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

// The administrator who logs in, and a purge period that leaves half of the
// generated batches to purge at start-up.
void prepararLogin()
{
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (500)"));
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("GERENTE"), fx::Senhas::gerarHash(QStringLiteral("senha"))});
}

// The user's session started (the password already checked) up to the main
// window shown and its events processed; -1 when the window refused to load.
qint64 loginAteJanelaPrincipal()
{
    QElapsedTimer relogio;
    relogio.start();
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
    fx::RegistroTelas registro;
    fx::FrmPrincipal janela(registro);
    if (!janela.Form_Load())
        return -1;
    janela.show();
    QCoreApplication::processEvents();
    return relogio.elapsed();
}

qint64 mediana(std::vector<qint64> v)
{
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

TEST(BenchPrincipal, JanelaPrincipalProntaSobreBancoGrande)
{
    // Over the empty database, with one beneficiary so that the window opens
    // with the same commands enabled (a disabled toolbar draws otherwise):
    // the first windows pay the toolkit's own start (fonts, style, caches),
    // then the median of three.
    qint64 msVazio = 0;
    {
        fx::teste::Ambiente amb;
        prepararLogin();
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"),
                               {QStringLiteral("0001123456701"), QStringLiteral("EMPRESA DO BENCH")});
        for (int i = 0; i < 5; ++i)
            ASSERT_GE(loginAteJanelaPrincipal(), 0);
        std::vector<qint64> vezes;
        for (int i = 0; i < 3; ++i) {
            vezes.push_back(loginAteJanelaPrincipal());
            ASSERT_GE(vezes.back(), 0);
        }
        msVazio = mediana(vezes);
        std::printf("  banco vazio: %lld, %lld, %lld ms\n", static_cast<long long>(vezes[0]), static_cast<long long>(vezes[1]),
                    static_cast<long long>(vezes[2]));
    }

    fx::teste::Ambiente amb;
    fx::teste::ParametrosGerador p;
    p.cedentes = 100;
    p.sacados = 50000;
    p.titulos = 100000;
    p.limpezas = 1000;
    p.titulosPorLimpeza = 3;
    p.diasEntreLimpezas = 1;
    fx::teste::Gerador(42).gerar(p);
    prepararLogin();
    // The first login purges; those after it find nothing left to purge.
    const qint64 msGrande = loginAteJanelaPrincipal();
    ASSERT_GE(msGrande, 0);
    EXPECT_EQ(
        fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_EXCLUIDO WHERE COD_LIMPEZA <= 500")).toLongLong(),
        0);
    std::vector<qint64> vezes;
    for (int i = 0; i < 3; ++i)
        vezes.push_back(loginAteJanelaPrincipal());
    const qint64 msGrandeSemExpurgo = mediana(vezes);

    const double base = double(std::max<qint64>(msVazio, 1));
    std::printf("Login até a janela principal: banco vazio %lld ms (mediana de 3)\n"
                "  banco grande, com o expurgo inicial: %lld ms, razão %.2f (alvo <= 1,3)\n"
                "  banco grande, sem nada a expurgar: %lld ms (mediana de 3), razão %.2f (alvo <= 1,3)\n"
                "  pico de memória do processo: %ld MB (alvo < 150 MB)\n",
                static_cast<long long>(msVazio), static_cast<long long>(msGrande), double(msGrande) / base,
                static_cast<long long>(msGrandeSemExpurgo), double(msGrandeSemExpurgo) / base, picoMemoriaKb() / 1024);
    EXPECT_LE(double(msGrande) / base, 1.3);
    EXPECT_LE(double(msGrandeSemExpurgo) / base, 1.3);
}

} // namespace
