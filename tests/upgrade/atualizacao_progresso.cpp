// What the upgrade shows while it works: a progress window with each step
// (the backup copy, each table copied or derived, the compaction, the swap),
// the same steps on standard error for a run nobody watches, and a box only
// when something fails, with the progress window closed before it.

#include "tests/upgrade/atualizacao_apoio.h"

#include "maintenance/restore.h"

namespace {

using namespace atualizacaoapoio;
using fx::plataforma::EtapaMostrada;

class ProgressoDaAtualizacao : public Teste { };

QString tabela(const char *nome) { return QStringLiteral("Importando a Tabela %1...").arg(QLatin1String(nome)); }

TEST_F(ProgressoDaAtualizacao, CadaEtapaApareceNaJanelaENoErroPadrao)
{
    povoar();
    fx::gCnnBanco.fechar();
    comoAVersaoAnterior(banco());
    colocarBancoNovo();

    bool atualizado = false;
    QString erros;
    {
        CapturaErroPadrao captura;
        atualizado = fx::atualizacao::Main(dados());
        erros = captura.texto();
    }
    ASSERT_TRUE(atualizado) << caixas().toStdString();
    EXPECT_TRUE(amb.roteiro().mostradas().isEmpty()) << caixas().toStdString();

    // One window, closed at the end, with the steps in their order; the
    // two tables that version did not keep as this one does are derived.
    const QList<std::pair<QString, double>> etapas = {
        {fx::atualizacao::LegendaBackup, 0},
        {tabela("TBTITULO"), 5},
        {tabela("TBTITULO_INSTRUCAO"), 10},
        {tabela("TBTITULO_MENSAGEM"), 20},
        {tabela("TBALTERACAO_TITULO"), 30},
        {tabela("TBCAMPOS_ALTERADOS"), 40},
        {tabela("TBSACADO"), 50},
        {tabela("TBCEDENTE"), 99},
        {tabela("TBMENS_CEDENTE"), 70},
        {tabela("TBMENS_FRENTE"), 80},
        {tabela("TBMENS_VERSO"), 90},
        {tabela("TBLOGIN"), 90},
        {tabela("TBREMESSA_ITEM"), 95},
        {tabela("TBTITULO_RESPOSTA"), 95},
        {fx::restauracao::LegendaCompactacao, 100},
        {fx::atualizacao::LegendaTroca, 100},
    };
    const QList<fx::plataforma::ProgressoMostrado> &janelas = amb.roteiro().progressos();
    ASSERT_EQ(janelas.size(), 1);
    EXPECT_EQ(janelas.first().titulo, fx::atualizacao::TituloCaixas);
    EXPECT_FALSE(janelas.first().aberto);
    QList<std::pair<QString, double>> mostradas;
    for (const EtapaMostrada &e : janelas.first().etapas)
        mostradas.append({e.legenda, e.posicao});
    EXPECT_EQ(mostradas, etapas);

    // Standard error tells the same steps, one line each, in that order.
    QStringList linhas;
    for (const QString &l : erros.split(u'\n', Qt::SkipEmptyParts))
        if (l.startsWith(QStringLiteral("Faturix: ")))
            linhas << l;
    QStringList esperadas;
    for (const auto &[legenda, posicao] : etapas)
        esperadas << QStringLiteral("Faturix: fxupgrade - ") + legenda;
    EXPECT_EQ(linhas, esperadas) << erros.toStdString();
}

// A failure's box comes with the progress window closed.
TEST_F(ProgressoDaAtualizacao, ACaixaDeUmaFalhaVemComAJanelaFechada)
{
    alterar(banco(), {QStringLiteral("DROP TABLE TBLOGIN")});
    colocarBancoNovo();
    QList<bool> janelaAberta;
    amb.roteiro().aoMostrar([this, &janelaAberta](const fx::plataforma::Caixa &) {
        const auto &janelas = amb.roteiro().progressos();
        janelaAberta << (!janelas.isEmpty() && janelas.last().aberto);
    });
    amb.roteiro().responder(fx::plataforma::Resposta::Ok);
    EXPECT_FALSE(fx::atualizacao::Main(dados()));
    EXPECT_EQ(janelaAberta, QList<bool>{false});
    ASSERT_EQ(amb.roteiro().progressos().size(), 1);
    EXPECT_EQ(amb.roteiro().progressos().first().etapas.size(), 1);
    amb.roteiro().aoMostrar({});
}

// The restore's questions (a title the new database refuses) come with the
// window closed; it comes back for the rest of the copy, which goes on to
// the swap.
TEST_F(ProgressoDaAtualizacao, AsPerguntasDoRestoreVemComAJanelaFechadaQueVoltaDepois)
{
    povoar();
    fx::gCnnBanco.fechar();
    alterar(banco(), {QStringLiteral("DROP INDEX ux_tbtitulo_nosso_numero"),
                      QStringLiteral("CREATE TEMP TABLE copia_titulo AS SELECT * FROM TBTITULO WHERE Cod_Titulo = "
                                     "(SELECT min(Cod_Titulo) FROM TBTITULO)"),
                      QStringLiteral("UPDATE copia_titulo SET Cod_Titulo = 900000"),
                      QStringLiteral("INSERT INTO TBTITULO SELECT * FROM copia_titulo")});
    colocarBancoNovo();
    QList<bool> janelaAberta;
    amb.roteiro().aoMostrar([this, &janelaAberta](const fx::plataforma::Caixa &) {
        const auto &janelas = amb.roteiro().progressos();
        janelaAberta << (!janelas.isEmpty() && janelas.last().aberto);
    });
    amb.roteiro().responder(fx::plataforma::Resposta::Ok).responder(fx::plataforma::Resposta::Sim);
    EXPECT_TRUE(fx::atualizacao::Main(dados())) << caixas().toStdString();
    amb.roteiro().aoMostrar({});
    EXPECT_EQ(janelaAberta, (QList<bool>{false, false}));
    const QList<fx::plataforma::ProgressoMostrado> &janelas = amb.roteiro().progressos();
    ASSERT_EQ(janelas.size(), 2);
    EXPECT_FALSE(janelas.last().aberto);
    ASSERT_FALSE(janelas.last().etapas.isEmpty());
    EXPECT_EQ(janelas.last().etapas.first().legenda, tabela("TBTITULO"));
    EXPECT_EQ(janelas.last().etapas.last().legenda, fx::atualizacao::LegendaTroca);
}

} // namespace
