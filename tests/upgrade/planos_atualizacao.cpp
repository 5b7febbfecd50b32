// What the upgrade runs once per row (what it derives for a database of an
// earlier version, the record of the remittance files it carries) finds its
// rows by an index, over an office with a history, in the new database and
// in the old one it reads: the plans of those statements walk over no table
// that grows with it.

#include "tests/upgrade/atualizacao_apoio.h"

#include "tests/support/gravadas.h"
#include "tests/support/planos.h"

namespace {

using namespace atualizacaoapoio;
using fx::gCnnBanco;

constexpr int Itens = 20;
const QString Cedente = QStringLiteral("0001123456701");
const QString OutroCedente = QStringLiteral("0002765432109");

class PlanosDaAtualizacao : public Teste {
protected:
    // Two beneficiaries with a history each, a little of every other table,
    // and the record of as many remittance files as the items, of the
    // history's remittances.
    void montar()
    {
        fx::teste::gerarBaseParaCopia(Cedente, OutroCedente, Itens);
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        ASSERT_TRUE(QDir().mkpath(pasta));
        const fx::teste::DonoDaGravada dono = fx::teste::donoDoBanco(pasta);
        QList<QPair<QString, qint64>> remessas;
        gCnnBanco.ler(QStringLiteral("SELECT data_remessa, num_remessa FROM TBREMESSA WHERE Cod_cedente = ? ORDER BY Cod_remessa"
                                     " LIMIT ?"),
                      {Cedente, Itens}, [&remessas](const fx::Linha &l) {
                          remessas.append({l.texto(0), l.inteiro(1)});
                      });
        ASSERT_EQ(remessas.size(), Itens);
        for (qsizetype i = 0; i < remessas.size(); ++i) {
            const QString nome = QStringLiteral("COBR400_%1_%2.txt").arg(remessas[i].second).arg(i);
            fx::teste::inserirGravada({.pasta = pasta,
                                       .temporario = fx::teste::temporarioDe(nome),
                                       .nome = nome,
                                       .numero = remessas[i].second,
                                       .resumo = QStringLiteral("sha256:100:%1").arg(i, 64, 10, QLatin1Char('0')),
                                       .data = remessas[i].first,
                                       .enviada = false},
                                      dono);
        }
        gCnnBanco.fechar();
    }

    // The database as the version before this one left it: the remittances
    // made without where their files went, the answers of the bank without
    // their files and pairs, neither what each remittance carried nor what
    // a restore took back, and the indexes of that version.
    void comoAVersaoAnterior()
    {
        for (const char *coluna : {"Pasta", "Nome_arquivo", "Id_pasta"})
            semColuna(banco(), QStringLiteral("TBREMESSA"), QLatin1String(coluna));
        alterar(banco(),
                {QStringLiteral("CREATE TABLE TBTITULO_RESPOSTA_VELHA (Cod_cedente TEXT NOT NULL, Nosso_Numero INTEGER NOT NULL,"
                                " cod_ocorrencia INTEGER NOT NULL, data_ocorrencia TEXT NOT NULL DEFAULT '',"
                                " Ultima_remessa INTEGER NOT NULL DEFAULT 0, Incerta INTEGER NOT NULL DEFAULT 0,"
                                " PRIMARY KEY (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia))"),
                 QStringLiteral("INSERT OR IGNORE INTO TBTITULO_RESPOSTA_VELHA SELECT Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                " data_ocorrencia, Ultima_remessa, Incerta FROM TBTITULO_RESPOSTA"),
                 QStringLiteral("DROP TABLE TBTITULO_RESPOSTA"),
                 QStringLiteral("ALTER TABLE TBTITULO_RESPOSTA_VELHA RENAME TO TBTITULO_RESPOSTA"),
                 QStringLiteral("DROP TABLE TBREMESSA_ITEM"), QStringLiteral("DROP TABLE TBREMESSA_RETOMADA"),
                 QStringLiteral("DROP INDEX ix_tbalteracao_titulo_remessa"),
                 QStringLiteral("DROP INDEX ix_tbtitulo_excluido_remessa"),
                 QStringLiteral("DROP INDEX ix_tbalteracao_titulo_excluido_remessa"),
                 QStringLiteral("DROP INDEX ix_tbtitulo_numero_registro"),
                 QStringLiteral("CREATE INDEX ix_tbtitulo_numero_registro ON TBTITULO (numero_registro)")});
    }

    // The version before it: neither the remittances made nor the bank's
    // answers kept, nor the answer a request not sent may have, and the
    // tellings and removal mark of a recorded file kept in Id_pasta (each
    // file told twice already).
    void comoAVersaoDeAntes()
    {
        comoAVersaoAnterior();
        alterar(banco(), {QStringLiteral("DROP TABLE TBREMESSA"), QStringLiteral("DROP TABLE TBTITULO_RESPOSTA"),
                          QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Id_pasta = Id_pasta || '|avisos:2'")});
        for (const char *tabela : {"TBALTERACAO_TITULO", "TBALTERACAO_TITULO_EXCLUIDO"})
            semColuna(banco(), QLatin1String(tabela), QStringLiteral("Resposta_sem_envio"));
        for (const char *coluna : {"Avisos", "Marca_remocao"})
            semColuna(banco(), QStringLiteral("TBREMESSA_GRAVADA"), QLatin1String(coluna));
    }

    // The upgrade, recorded; what the new database holds of the files'
    // record and of the remittances made.
    void atualizar()
    {
        colocarBancoNovo();
        fx::teste::GravadorDePlanos gravador;
        const bool atualizado = fx::atualizacao::Main(dados());
        gravador.parar();
        ASSERT_TRUE(atualizado) << caixas().toStdString();
        comandos = gravador.comandos();
        varreduras = gravador.semVarreduras(Itens);
        relatorio = gravador.relatorio(Itens);

        fx::Conexao n(QStringLiteral("nova"));
        n.abrir(banco());
        gravadas = n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE Avisos = ?"), {avisos}).toLongLong();
        feitas = n.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA WHERE Cod_cedente = ?"), {Cedente}).toLongLong();
        n.fechar();
    }

    qint64 avisos = 0;
    QList<fx::teste::ComandoGravado> comandos;
    ::testing::AssertionResult varreduras = ::testing::AssertionSuccess();
    QString relatorio;
    qint64 gravadas = 0;
    qint64 feitas = 0;
};

TEST_F(PlanosDaAtualizacao, DaVersaoAnterior)
{
    montar();
    comoAVersaoAnterior();
    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(gravadas, Itens);
    EXPECT_GE(feitas, Itens);
    ASSERT_FALSE(comandos.isEmpty());
    EXPECT_TRUE(varreduras) << relatorio.toStdString();
}

// Each recorded file's tellings taken out of Id_pasta one row at a time,
// the remittances derived from the record and the marks, the answers from
// the titles.
TEST_F(PlanosDaAtualizacao, DaVersaoDeAntesDela)
{
    montar();
    comoAVersaoDeAntes();
    avisos = 2;
    ASSERT_NO_FATAL_FAILURE(atualizar());
    EXPECT_EQ(gravadas, Itens);
    EXPECT_GE(feitas, Itens);
    ASSERT_TRUE(
        std::any_of(comandos.cbegin(), comandos.cend(), [](const fx::teste::ComandoGravado &c) { return c.vezes >= Itens; }));
    EXPECT_TRUE(varreduras) << relatorio.toStdString();
}

} // namespace
