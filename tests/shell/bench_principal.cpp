// Benchmark (label "bench", outside the test command): from the session's
// start to the main window made ready — load sequence and start-up purge
// included — on a database of 100 000 titles, 50 000 payers and 1 000
// cleaned-up batches, measured in the same run against the same logins over
// a database that holds only the same batches: the first login on a fresh
// connection, which purges the 500 batches due (put back after each round),
// and a login after it, which finds them purged. Each in alternating
// rounds, the ratio the median of the rounds' own ratios (see
// tests/support/bench_piso.h). Target: within 1.3 times of the floor, each.
// The login over the empty database is printed beside them.

#include "core/dados/conexao.h"
#include "core/dados/configuracao.h"
#include "core/procedimentos/globais.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "shell/senhas.h"
#include "shell/usuarios.h"
#include "tests/support/ambiente.h"
#include "tests/support/bench_piso.h"
#include "tests/support/gerador.h"

#include <QCoreApplication>
#include <QFile>

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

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
// window shown and its events processed, in ms; -1 when the window refused
// to load.
double loginAteJanelaPrincipal()
{
    // Made inside the time, taken down outside it (the window before the
    // registry it uses).
    std::unique_ptr<fx::RegistroTelas> registro;
    std::unique_ptr<fx::FrmPrincipal> janela;
    bool carregada = false;
    const double ms = fx::teste::bench::medirMs([&] {
        fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
        registro = std::make_unique<fx::RegistroTelas>();
        janela = std::make_unique<fx::FrmPrincipal>(*registro);
        carregada = janela->Form_Load();
        if (!carregada)
            return;
        janela->show();
        QCoreApplication::processEvents();
    });
    return carregada ? ms : -1;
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

// A copy of `origem` as `destino`, on the disk before any login: the purge's
// commit syncs the file, and would otherwise write the whole copy within
// its time.
void copiarParaODisco(const QString &origem, const QString &destino)
{
    QFile::remove(destino);
    ASSERT_TRUE(QFile::copy(origem, destino)) << origem.toStdString();
    QFile copia(destino);
    ASSERT_TRUE(copia.open(QIODevice::ReadWrite));
    ASSERT_EQ(::fsync(copia.handle()), 0);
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

// The batches due put back, in one transaction, into the session's database
// from `origem`, the database it was copied from: the next round purges
// them again. Far less to write than a fresh copy of the large database,
// whose writing the disk would still be busy with at the next login.
void devolverLotes(const QString &origem)
{
    fx::gCnnBanco.executar(QStringLiteral("ATTACH DATABASE ? AS origem"), {fx::Conexao::uriSomenteLeitura(origem)});
    {
        fx::Transacao t;
        for (const char *tabela : {"TBTITULO_EXCLUIDO", "TBTITULO_INSTRUCAO_EXCLUIDO", "TBTITULO_MENSAGEM_EXCLUIDO",
                                   "TBALTERACAO_TITULO_EXCLUIDO", "TBCAMPOS_ALTERADOS_EXCLUIDO"})
            fx::gCnnBanco.executar(
                QStringLiteral("INSERT INTO %1 SELECT * FROM origem.%1 WHERE COD_LIMPEZA <= 500").arg(QLatin1String(tabela)));
        t.confirmar();
    }
    fx::gCnnBanco.executar(QStringLiteral("DETACH DATABASE origem"));
}

// The rounds of each comparison: a login takes about 10 ms, 40 with the
// purge, whose commit waits on a disk that the machine's other work shares.
// On a machine loaded with other builds the rounds' own ratios ranged from
// 0.3 to 2.7 around 1.0; drawn from those rounds, a median of 11 passed 1.3
// about twice in a hundred draws, a median of 41 in none of 2 000.
constexpr int RodadasExpurgo = 41;
constexpr int RodadasSemExpurgo = 41;

// Two databases taking turns as the session's, swapped by renaming: the
// large one is too big to copy every round.
class Revezamento {
public:
    Revezamento(const fx::teste::Ambiente &amb, const QString &a, const QString &b)
        : m_amb(amb)
        , m_fora{a, b}
    { }

    // `qual` (0 or 1) opened as the session's database, as the program opens it.
    bool usar(int qual)
    {
        fx::gCnnBanco.fechar();
        if (m_atual != qual) {
            // The first turn takes the place of the database in use.
            if (m_atual >= 0 ? !QFile::rename(m_amb.caminhoBanco(), m_fora[m_atual]) : !QFile::remove(m_amb.caminhoBanco()))
                return false;
            if (!QFile::rename(m_fora[qual], m_amb.caminhoBanco()))
                return false;
            m_atual = qual;
        }
        fx::Configuracao::abrirBanco();
        return true;
    }

private:
    const fx::teste::Ambiente &m_amb;
    QString m_fora[2];
    int m_atual = -1;
};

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

    // The rounds work on copies of the two databases, which take turns as
    // the session's.
    const QString origens[] = {grande, soLimpezas};
    const QString copias[] = {amb.raiz() + QStringLiteral("/grande-rodadas.mdb"),
                              amb.raiz() + QStringLiteral("/limpezas-rodadas.mdb")};
    for (int i = 0; i < 2; ++i)
        ASSERT_NO_FATAL_FAILURE(copiarParaODisco(origens[i], copias[i]));
    Revezamento revezamento(amb, copias[0], copias[1]);

    // With the purge: the first login on a fresh connection, which purges
    // the batches due; they are put back afterwards, outside the time.
    const auto comExpurgo = [&](int qual) {
        if (!revezamento.usar(qual))
            return -1.0;
        const qint64 devidos = titulosDevidos();
        EXPECT_EQ(devidos, 1500) << copias[qual].toStdString();
        if (devidos != 1500)
            return -1.0;
        const double ms = loginAteJanelaPrincipal();
        EXPECT_EQ(titulosDevidos(), 0);
        devolverLotes(origens[qual]);
        return ms;
    };
    const fx::teste::bench::Pares expurgo = fx::teste::bench::alternar(
        RodadasExpurgo, [&] { return comExpurgo(0); }, [&] { return comExpurgo(1); });

    // Nothing to purge: the batches purged once, then in each round the
    // second login on a fresh connection, as after a purge.
    for (int i = 0; i < 2; ++i) {
        ASSERT_TRUE(revezamento.usar(i));
        ASSERT_GE(loginAteJanelaPrincipal(), 0);
        ASSERT_EQ(titulosDevidos(), 0);
    }
    const auto semExpurgo = [&revezamento](int qual) {
        if (!revezamento.usar(qual) || loginAteJanelaPrincipal() < 0)
            return -1.0;
        return loginAteJanelaPrincipal();
    };
    const fx::teste::bench::Pares semNada = fx::teste::bench::alternar(
        RodadasSemExpurgo, [&] { return semExpurgo(0); }, [&] { return semExpurgo(1); });

    // The empty database, printed beside.
    usarBanco(amb, vazio);
    std::vector<double> msVazio;
    for (int i = 0; i < 11; ++i) {
        msVazio.push_back(loginAteJanelaPrincipal());
        ASSERT_GE(msVazio.back(), 0);
    }

    std::printf("Login até a janela principal (piso: o mesmo login num banco só com os 1 000 lotes):\n");
    fx::teste::bench::relatarPares("banco grande, com o expurgo inicial de 500 lotes", expurgo, 1.3);
    fx::teste::bench::relatarPares("banco grande, sem nada a expurgar", semNada, 1.3);
    std::printf("  banco vazio: %.2f ms (mediana de %zu)\n"
                "  pico de memória do processo: %ld MB (alvo < 150 MB)\n",
                fx::teste::bench::mediana(msVazio), msVazio.size(), picoMemoriaKb() / 1024);
    EXPECT_LT(picoMemoriaKb() / 1024, 150);
}

} // namespace
