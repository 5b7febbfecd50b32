// Benchmark (label "bench", outside the test command): "Atualização CEP" of
// a CEP-range file of 100 000 lines, from the main window's command to its
// box (the transaction, every insert, the commit and the compaction), on a
// database of 100 000 titles and 50 000 payers that already holds a full
// CEP table to replace.

#include "app/todasastelas.h"
#include "core/arquivos/arquivotexto.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/validacoes.h"
#include "maintenance/cep.h"
#include "shell/principal.h"
#include "shell/registrotelas.h"
#include "tests/support/ambiente.h"
#include "tests/support/gerador.h"

#include <QElapsedTimer>
#include <QStringList>

#include <gtest/gtest.h>

#include <cstdio>

namespace {

constexpr int LinhasArquivo = 100000;

// The i-th data line of the usual 48 characters: a range of 1 000 CEPs, a
// locality of 20 characters (the bank's agency, the city, its UF).
QString linhaFaixa(int i)
{
    const QString agencia = QStringLiteral("%1").arg(1 + i % 9000, 4, 10, QLatin1Char('0'));
    const QString localidade = agencia + QStringLiteral("CIDADE %1").arg(i).leftJustified(14, u' ') + QStringLiteral("SP");
    const qint64 inicial = qint64(i) * 1000;
    return QStringLiteral("1001907") + agencia + localidade + QStringLiteral("%1").arg(inicial, 8, 10, QLatin1Char('0'))
           + QStringLiteral("%1").arg(inicial + 999, 8, 10, QLatin1Char('0')) + QStringLiteral("B");
}

TEST(BenchImportacao, ArquivoDeCepComCemMilLinhasSobreBancoSemeado)
{
    fx::teste::Ambiente amb;
    fx::teste::ParametrosGerador p;
    p.cedentes = 100;
    p.sacados = 50000;
    p.titulos = 100000;
    fx::teste::Gerador(42).gerar(p);

    QStringList conteudo;
    conteudo.reserve(LinhasArquivo);
    conteudo << QStringLiteral("CABECALHO DO ARQUIVO DE FAIXAS DE CEP");
    for (int i = 1; i < LinhasArquivo - 1; ++i)
        conteudo << linhaFaixa(i);
    conteudo << QStringLiteral("9999 FIM DO ARQUIVO");
    const QString caminho = amb.raiz() + QStringLiteral("/cepporta.txt");
    fx::ArquivoTexto::escreverLinhas(caminho, conteudo);
    const int faixas = LinhasArquivo - 2;

    fx::RegistroTelas registro;
    fx::registrarTodasAsTelas(registro);
    fx::FrmPrincipal principal(registro);

    // A first import fills the table, so that the measured one replaces it.
    amb.roteiro().arquivo(caminho).responder(fx::plataforma::Resposta::Ok);
    principal.executar(QStringLiteral("MnuCargaCEP"));
    ASSERT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela de CEP atualizada com sucesso."));
    amb.roteiro().limpar();

    amb.roteiro().arquivo(caminho).responder(fx::plataforma::Resposta::Ok);
    QElapsedTimer relogio;
    relogio.start();
    principal.executar(QStringLiteral("MnuCargaCEP"));
    const qint64 ms = relogio.elapsed();

    std::printf("Atualização CEP de %d linhas (%d faixas) sobre 100 000 títulos e 50 000 pagadores: %lld ms "
                "(alvo < 10000 ms)\n",
                LinhasArquivo, faixas, static_cast<long long>(ms));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Tabela de CEP atualizada com sucesso."));
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBCEP_PORTADORA")).toLongLong(), faixas);
    const auto local = fx::localidadeDoCep(fx::gCnnBanco, QStringLiteral("54321500"));
    ASSERT_TRUE(local.has_value());
    EXPECT_EQ(local->cidade, QStringLiteral("CIDADE 54321"));
    EXPECT_LT(ms, 10000);
}

} // namespace
