// Benchmark (label "bench", outside the test command): the backup and the
// restore of its file on a database of 100 000 titles and 50 000 payers,
// each through the command the user runs, and the look at the remittances
// the restore would take back, asked before it (every remittance held as
// sent on both sides, of a version that did not record their files, judged
// by its titles and requests). Targets: backup under 5 s, the look under
// 3 s, restore under 30 s.

#include "tests/maintenance/copia_apoio.h"

#include "maintenance/restore.h"
#include "maintenance/telas_copias.h"
#include "shell/principal.h"

#include <QElapsedTimer>
#include <QFileInfo>

#include <cstdio>

namespace {

using fx::plataforma::Resposta;

class BenchCopia : public copiaapoio::Teste { };

TEST_F(BenchCopia, BackupERestoreDoSeuArquivoSobreBancoGrande)
{
    fx::teste::ParametrosGerador p;
    p.cedentes = 100;
    p.sacados = 50000;
    p.titulos = 100000;
    p.limpezas = 1000;
    p.titulosPorLimpeza = 3;
    fx::teste::Gerador(42).gerar(p);
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO (QTDE_DIAS) VALUES (30)"));
    inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("senha"), QStringLiteral("A"));
    entrar(QStringLiteral("GERENTE"));
    const auto antes = copiaapoio::despejoCompleto();

    // The backup: Yes, OK to the advice, the proposed file, OK to the success.
    const QString arquivo = amb.raiz() + QStringLiteral("/backup/fxdata.mdb.bench");
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok).arquivo(arquivo).responder(Resposta::Ok);
    QElapsedTimer relogio;
    relogio.start();
    const bool copiado = fx::BprBackup(QStringLiteral("GERENTE"));
    const qint64 msBackup = relogio.elapsed();
    ASSERT_TRUE(copiado);

    // A changed database, restored from that file through the main
    // program's procedure, wait window included.
    fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo % 2 = 0"));
    fx::gCnnBanco.executar(QStringLiteral("UPDATE TBSACADO SET Nome_sacado = 'MUDADO'"));
    amb.roteiro().limpar();
    relogio.restart();
    const QString aviso = registro.chamar(fx::FrmPrincipal::ProcAvisoRestore, {arquivo}).toString();
    const qint64 msAviso = relogio.elapsed();
    EXPECT_EQ(aviso, QString());
    relogio.restart();
    const bool restaurado = registro.chamar(fx::FrmPrincipal::ProcRestore, {arquivo}).toBool();
    const qint64 msRestore = relogio.elapsed();
    ASSERT_TRUE(restaurado) << amb.roteiro().textos().join(QStringLiteral(" | ")).toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());

    const auto depois = copiaapoio::despejoCompleto();
    for (const char *t : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBSACADO", "TBCEDENTE"})
        EXPECT_EQ(depois.value(QLatin1String(t)), antes.value(QLatin1String(t))) << t;

    std::printf("Backup de %lld bytes: %lld ms (alvo < 5000 ms); remessas que o restore desfaz: %lld ms (alvo < 3000 ms);"
                " restore do seu arquivo: %lld ms (alvo < 30000 ms)\n",
                static_cast<long long>(QFileInfo(arquivo).size()), static_cast<long long>(msBackup),
                static_cast<long long>(msAviso), static_cast<long long>(msRestore));
    EXPECT_LT(msBackup, 5000);
    EXPECT_LT(msAviso, 3000);
    EXPECT_LT(msRestore, 30000);
}

} // namespace
