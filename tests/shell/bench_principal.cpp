// Benchmark (label "bench", outside the test command): from the session's
// start to the main window made ready — load sequence and start-up purge
// included — on a database of 100 000 titles, 50 000 payers and 1 000
// cleaned-up batches, measured in the same run against the same logins over
// a database that holds only the same batches: the first login, which
// purges the 500 batches due, and the logins after it, which find them
// purged. Five alternating rounds, each over fresh copies of the two
// databases; medians. Target: within 1.3 times of the floor, each. The
// login over the empty database is printed beside them.

#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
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

// The database of the session: a copy of `origem`, opened as the program
// opens it.
void usarBanco(const fx::teste::Ambiente &amb, const QString &origem)
{
    fx::gCnnBanco.fechar();
    QFile::remove(amb.caminhoBanco());
    ASSERT_TRUE(QFile::copy(origem, amb.caminhoBanco())) << origem.toStdString();
    fx::Configuracao::abrirBanco();
}

// The session's database kept aside as `destino`.
void guardarBanco(const fx::teste::Ambiente &amb, const QString &destino)
{
    fx::gCnnBanco.fechar();
    ASSERT_TRUE(QFile::copy(amb.caminhoBanco(), destino)) << destino.toStdString();
    fx::Configuracao::abrirBanco();
}

// The batches of the generated databases: 1 000, 3 titles each, one a day,
// the older half past the purge period.
void pedirLimpezas(fx::teste::ParametrosGerador &p)
{
    p.limpezas = 1000;
    p.titulosPorLimpeza = 3;
    p.diasEntreLimpezas = 1;
}

// The cleaned-up titles of the batches due.
qint64 titulosDevidos()
{
    return fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBTITULO_EXCLUIDO WHERE COD_LIMPEZA <= 500"))
        .toLongLong();
}

// A purge is one login per copy of a database: five rounds keep one slow
// disk write from deciding the median.
constexpr int Rodadas = 5;

TEST(BenchPrincipal, JanelaPrincipalProntaSobreBancoGrande)
{
    fx::teste::Ambiente amb;
    const QString vazio = amb.raiz() + QStringLiteral("/vazio.mdb");
    const QString soLimpezas = amb.raiz() + QStringLiteral("/limpezas.mdb");
    const QString grande = amb.raiz() + QStringLiteral("/grande.mdb");
    const QString construido = fx::teste::Ambiente::bancoConstruido();

    // The empty database, with one beneficiary so that the window opens with
    // the same commands enabled (a disabled toolbar draws otherwise).
    usarBanco(amb, construido);
    prepararLogin();
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (?, ?)"),
                           {QStringLiteral("0001123456701"), QStringLiteral("EMPRESA DO BENCH")});
    guardarBanco(amb, vazio);
    // The same batches over a database of one beneficiary and one payer.
    {
        usarBanco(amb, construido);
        fx::teste::ParametrosGerador p;
        p.cedentes = 1;
        p.sacados = 1;
        p.titulos = 0;
        pedirLimpezas(p);
        fx::teste::Gerador(42).gerar(p);
        prepararLogin();
        guardarBanco(amb, soLimpezas);
    }
    // The large database.
    {
        usarBanco(amb, construido);
        fx::teste::ParametrosGerador p;
        p.cedentes = 100;
        p.sacados = 50000;
        p.titulos = 100000;
        pedirLimpezas(p);
        fx::teste::Gerador(42).gerar(p);
        prepararLogin();
        guardarBanco(amb, grande);
    }

    // The first windows pay the toolkit's own start (fonts, style, caches).
    usarBanco(amb, vazio);
    for (int i = 0; i < 5; ++i)
        ASSERT_GE(loginAteJanelaPrincipal(), 0);

    std::vector<qint64> msVazio, msPisoExpurgo, msPisoSemExpurgo, msGrande, msGrandeSemExpurgo;
    std::vector<qint64> vezes;
    const auto medianaDeTres = [&vezes] {
        vezes.clear();
        for (int i = 0; i < 3; ++i)
            vezes.push_back(loginAteJanelaPrincipal());
        return mediana(vezes);
    };
    for (int rodada = 0; rodada < Rodadas; ++rodada) {
        usarBanco(amb, vazio);
        msVazio.push_back(medianaDeTres());

        // The first login purges; those after it find nothing left to purge.
        usarBanco(amb, soLimpezas);
        ASSERT_EQ(titulosDevidos(), 1500);
        msPisoExpurgo.push_back(loginAteJanelaPrincipal());
        EXPECT_EQ(titulosDevidos(), 0);
        msPisoSemExpurgo.push_back(medianaDeTres());

        usarBanco(amb, grande);
        ASSERT_EQ(titulosDevidos(), 1500);
        msGrande.push_back(loginAteJanelaPrincipal());
        EXPECT_EQ(titulosDevidos(), 0);
        msGrandeSemExpurgo.push_back(medianaDeTres());
        for (const auto *v : {&msVazio, &msPisoExpurgo, &msPisoSemExpurgo, &msGrande, &msGrandeSemExpurgo})
            ASSERT_GE(v->back(), 0);
        std::printf("  rodada %d: banco grande com o expurgo %lld ms, sem nada a expurgar %lld ms; banco só de limpezas"
                    " %lld ms e %lld ms; banco vazio %lld ms\n",
                    rodada + 1, static_cast<long long>(msGrande.back()), static_cast<long long>(msGrandeSemExpurgo.back()),
                    static_cast<long long>(msPisoExpurgo.back()), static_cast<long long>(msPisoSemExpurgo.back()),
                    static_cast<long long>(msVazio.back()));
    }

    const qint64 vazioMs = mediana(msVazio), pisoExpurgoMs = mediana(msPisoExpurgo), pisoSemMs = mediana(msPisoSemExpurgo),
                 grandeMs = mediana(msGrande), grandeSemMs = mediana(msGrandeSemExpurgo);
    const double razaoExpurgo = double(grandeMs) / double(std::max<qint64>(pisoExpurgoMs, 1));
    const double razaoSemExpurgo = double(grandeSemMs) / double(std::max<qint64>(pisoSemMs, 1));
    std::printf("Login até a janela principal (medianas de %d rodadas; piso: o mesmo login num banco só com os 1 000 lotes):\n"
                "  banco grande, com o expurgo inicial de 500 lotes: %lld ms; piso %lld ms; razão %.2f (alvo <= 1,3)\n"
                "  banco grande, sem nada a expurgar: %lld ms; piso %lld ms; razão %.2f (alvo <= 1,3)\n"
                "  banco vazio: %lld ms\n"
                "  pico de memória do processo: %ld MB (alvo < 150 MB)\n",
                Rodadas, static_cast<long long>(grandeMs), static_cast<long long>(pisoExpurgoMs), razaoExpurgo,
                static_cast<long long>(grandeSemMs), static_cast<long long>(pisoSemMs), razaoSemExpurgo,
                static_cast<long long>(vazioMs), picoMemoriaKb() / 1024);
    EXPECT_LE(razaoExpurgo, 1.3);
    EXPECT_LE(razaoSemExpurgo, 1.3);
    EXPECT_LT(picoMemoriaKb() / 1024, 150);
}

} // namespace
