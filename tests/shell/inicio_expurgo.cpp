// The purge at start-up of the titles cleaned up longer ago than the purge
// period.

#include "shell/expurgo.h"
#include "shell/principal.h"
#include "shell/usuarios.h"

#include "core/arquivos/log.h"
#include "tests/shell/inicio_apoio.h"

#include <QFile>

namespace {

class Expurgo : public inicioapoio::Teste {
protected:
    // One clean-up batch with one row in each of the five copies.
    static void lote(qint64 codigo, const QString &dataHora)
    {
        auto &c = fx::gCnnBanco;
        c.executar(QStringLiteral("INSERT INTO TBLIMPEZA VALUES (?, ?, 'GERENTE', 'LIMPEZA NORMAL')"), {codigo, dataHora});
        const qint64 titulo = 1000 + codigo;
        c.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, COD_LIMPEZA) "
                                  "VALUES (?, '0001234567801', ?, ?)"),
                   {titulo, QStringLiteral("%1").arg(titulo, 8, 10, QLatin1Char('0')), codigo});
        c.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO_EXCLUIDO (Cod_Titulo, cod_texto_instrucao, COD_LIMPEZA) "
                                  "VALUES (?, 1, ?)"),
                   {titulo, codigo});
        c.executar(QStringLiteral("INSERT INTO TBTITULO_MENSAGEM_EXCLUIDO (cod_titulo, Local_Impressao, Descr_mensagem, "
                                  "COD_LIMPEZA) VALUES (?, 'F', 'msg', ?)"),
                   {titulo, codigo});
        c.executar(QStringLiteral("INSERT INTO TBALTERACAO_TITULO_EXCLUIDO (cod_alteracao, cod_cedente, nosso_numero, "
                                  "situacao_titulo, COD_LIMPEZA) VALUES (?, '0001234567801', '00000001', 'A', ?)"),
                   {titulo, codigo});
        c.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS_EXCLUIDO (cod_Alteracao, cod_campo, COD_LIMPEZA) "
                                  "VALUES (?, 1, ?)"),
                   {titulo, codigo});
    }

    static void periodo(const QVariant &dias)
    {
        fx::gCnnBanco.executar(QStringLiteral("DELETE FROM TBEXPURGO"));
        fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBEXPURGO VALUES (?)"), {dias});
    }

    // The batches left in each copy, e.g. "1,3".
    static QStringList restantes()
    {
        QStringList porTabela;
        for (const QString &t : fx::tabelasExpurgo()) {
            QStringList lotes;
            fx::Registros rs = fx::gCnnBanco.consultar(QStringLiteral("SELECT COD_LIMPEZA FROM %1 ORDER BY COD_LIMPEZA").arg(t));
            for (; !rs.fim(); rs.proximo())
                lotes << QString::number(rs.inteiro(QStringLiteral("COD_LIMPEZA")));
            porTabela << lotes.join(QLatin1Char(','));
        }
        porTabela.removeDuplicates();
        return porTabela;
    }
};

TEST_F(Expurgo, ApagaSoOsLotesAteOLimiteENuncaTbLimpeza)
{
    // Today is 15/03/2024: 30 days back is 14/02/2024, which still counts.
    lote(1, QStringLiteral("13/02/2024 23:59:59"));
    lote(2, QStringLiteral("14/02/2024 00:00:00"));
    lote(3, QStringLiteral("14/02/2024 23:59:59"));
    lote(4, QStringLiteral("15/02/2024 00:00:00"));
    lote(5, QStringLiteral("15/03/2024 09:00:00"));
    lote(6, QStringLiteral("31/12/2023 10:00:00")); // compared as yyyymmdd, not as text
    periodo(30);

    const fx::ResultadoExpurgo r = fx::BprExpurgoAutomatico();
    EXPECT_TRUE(r.periodoDefinido);
    EXPECT_EQ(r.lotesExpurgados, (QList<qint64>{1, 2, 3, 6}));
    EXPECT_EQ(r.falhas, 0);
    EXPECT_EQ(restantes(), QStringList{QStringLiteral("4,5")});
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBLIMPEZA")).toInt(), 6);

    // The next start finds the old batches again, with nothing left to delete.
    EXPECT_EQ(fx::BprExpurgoAutomatico().lotesExpurgados, (QList<qint64>{1, 2, 3, 6}));
    EXPECT_EQ(restantes(), QStringList{QStringLiteral("4,5")});
}

TEST_F(Expurgo, PeriodoZeroApagaAteHojeESemPeriodoNada)
{
    lote(1, QStringLiteral("15/03/2024 09:59:59"));
    lote(2, QStringLiteral("16/03/2024 00:00:00")); // a clock set ahead on another workstation
    const fx::ResultadoExpurgo semLinha = fx::BprExpurgoAutomatico();
    EXPECT_FALSE(semLinha.periodoDefinido);
    EXPECT_TRUE(semLinha.lotesExpurgados.isEmpty());

    periodo(QVariant()); // a row without a number purges nothing either
    EXPECT_TRUE(fx::BprExpurgoAutomatico().lotesExpurgados.isEmpty());
    EXPECT_EQ(restantes(), QStringList{QStringLiteral("1,2")});

    periodo(0);
    EXPECT_EQ(fx::BprExpurgoAutomatico().lotesExpurgados, QList<qint64>{1});
    EXPECT_EQ(restantes(), QStringList{QStringLiteral("2")});
}

// The batches due go in one commit; when one of them cannot be deleted, the
// others still are, each on its own, and only that one is reported.
TEST_F(Expurgo, LoteQueFalhaNaoSeguraOsOutros)
{
    lote(1, QStringLiteral("01/01/2024 08:00:00"));
    lote(2, QStringLiteral("02/01/2024 08:00:00"));
    lote(3, QStringLiteral("03/01/2024 08:00:00"));
    periodo(10);
    fx::gCnnBanco.executar(
        QStringLiteral("CREATE TRIGGER trava_lote_2 BEFORE DELETE ON TBTITULO_MENSAGEM_EXCLUIDO WHEN old.COD_LIMPEZA = 2"
                       " BEGIN SELECT RAISE(ABORT, 'lote preso'); END"));
    ::testing::internal::CaptureStderr();
    const fx::ResultadoExpurgo r = fx::BprExpurgoAutomatico();
    const std::string erroPadrao = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.lotesExpurgados, (QList<qint64>{1, 3}));
    EXPECT_EQ(r.falhas, 1);
    EXPECT_NE(erroPadrao.find("lote 2"), std::string::npos) << erroPadrao;
    // Batch 2 whole in every copy: its deletes before the refused one were undone.
    EXPECT_EQ(restantes(), QStringList{QStringLiteral("2")});
}

TEST_F(Expurgo, DataInvalidaVaiParaOErroPadraoEOsOutrosLotesSeguem)
{
    lote(1, QStringLiteral("sem data"));
    lote(2, QStringLiteral("01/01/2024 08:00:00"));
    periodo(10);
    ::testing::internal::CaptureStderr();
    const fx::ResultadoExpurgo r = fx::BprExpurgoAutomatico();
    const std::string erroPadrao = ::testing::internal::GetCapturedStderr();
    EXPECT_EQ(r.lotesExpurgados, QList<qint64>{2});
    EXPECT_EQ(r.falhas, 1);
    EXPECT_NE(erroPadrao.find("lote 1"), std::string::npos) << erroPadrao;
    // fxmain.log keeps only the lines the program writes there on purpose.
    EXPECT_FALSE(QFile::exists(fx::arquivoLog()));
}

TEST_F(Expurgo, CargaDaJanelaPrincipalExpurgaEMostraOAndamento)
{
    inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("x"), QStringLiteral("A"));
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
    lote(1, QStringLiteral("01/01/2024 08:00:00"));
    periodo(10);
    fx::FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    EXPECT_EQ(restantes(), QStringList{QString()});
    EXPECT_EQ(p.StbPrincipal()->texto(1), QString());
    // The status text is shown while it works and emptied at the end.
    QStringList vistos;
    fx::BprExpurgoAutomatico([&vistos](const QString &t) { vistos << t; });
    EXPECT_EQ(vistos, (QStringList{QStringLiteral("Efetuando limpeza automatizada..."), QString()}));
}

} // namespace
