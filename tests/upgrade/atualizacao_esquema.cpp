// A database the login does not take as current, since it lacks what the
// schema the program works on holds: the last version's (its answers one per
// title, code, date, file and place, without a record's own identity), the
// one before it (without the mark of an item the upgrade guessed), and one
// with the indexes of an earlier version. The login names what it lacks and
// sends the office to fxupgrade; the built fxupgrade brings it over, making
// what it lacked; the login then opens it, with the remittances, what they
// carried and the bank's answers it held.

#include "tests/upgrade/atualizacao_apoio.h"

#include "core/dados/comando.h"
#include "core/dados/tabelas.h"
#include "maintenance/copia.h"
#include "shell/frmlogin.h"
#include "shell/usobanco.h"

#include <QMap>

#include <algorithm>
#include <functional>
#include <ostream>

namespace {

using namespace atualizacaoapoio;
using fx::frmLogin;

struct BancoAnterior {
    const char *caso;
    std::function<void(const QString &)> preparar; // on the database file, closed
    QStringList falta;                             // named by the login, in order
};

// gtest names a case by it.
void PrintTo(const BancoAnterior &b, std::ostream *os) { *os << b.caso; }

class AtualizacaoDoEsquema : public Teste, public ::testing::WithParamInterface<BancoAnterior> {
protected:
    void TearDown() override
    {
        fx::gCnnBanco.fechar();
        fx::UsoDoBanco::liberar();
    }

    // The rows of a table, each as the SQL literals of the given columns,
    // sorted.
    static QStringList linhas(fx::Conexao &c, const QString &tabela, const QStringList &colunas)
    {
        QStringList valores;
        for (const QString &coluna : colunas)
            valores << QStringLiteral("quote(\"%1\")").arg(coluna);
        QStringList r;
        c.ler(QStringLiteral("SELECT %1 FROM \"%2\"").arg(valores.join(QStringLiteral(" || '|' || ")), tabela), {},
              [&r](const fx::Linha &l) { r << l.texto(0); });
        std::sort(r.begin(), r.end());
        return r;
    }

    // The login's load on the data folder: whether it went on, and its box.
    QString entrar(bool &abriu)
    {
        amb.roteiro().limpar();
        amb.roteiro().responder(fx::plataforma::Resposta::Ok);
        {
            frmLogin login;
            abriu = login.Form_Load() != frmLogin::Inicio::Encerrar;
        }
        const QString texto = amb.roteiro().textos().join(QStringLiteral(" | "));
        amb.roteiro().limpar();
        amb.roteiro().descartarRespostas();
        return texto;
    }
};

TEST_P(AtualizacaoDoEsquema, OLoginMandaAoFxupgradeQueTrazOBancoEDepoisOAbre)
{
    povoar();
    fx::Conexao &c = fx::gCnnBanco;
    const QString ced = c.valorUnico(QStringLiteral("SELECT min(Cod_cedente) FROM TBCEDENTE")).toString();
    // What remittances 1 and 2 carried, and the bank's answer to the
    // alteration of the second, paired with it.
    c.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                              " data_remessa, num_remessa) VALUES (1, 'G', 7, ?, 2, '11/03/2024', 3),"
                              " (2, 'A', 1, ?, 1, '12/03/2024', 1), (2, 'B', 9, ?, 5, '12/03/2024', 1)"),
               {ced, ced, ced});
    c.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia, data_ocorrencia,"
                              " Ultima_remessa, Arquivo, Linha, Remessa_par, Tipo_par, Item_par) VALUES"
                              " (?, 1, 14, '13/03/2024', 2, 'registros:3:abc', 2, 2, 'A', 1)"),
               {ced});
    c.fechar();
    GetParam().preparar(banco());

    // What it holds, by the columns it has.
    const QStringList tabelas = {QStringLiteral("TBREMESSA"), QStringLiteral("TBREMESSA_ITEM"),
                                 QStringLiteral("TBTITULO_RESPOSTA"), QStringLiteral("TBTITULO")};
    QMap<QString, QStringList> colunas;
    QMap<QString, QStringList> antes;
    {
        fx::Conexao v(QStringLiteral("versao anterior"));
        v.abrir(banco());
        for (const QString &t : tabelas) {
            // The columns it has that the program keeps.
            v.ler(QStringLiteral("SELECT name FROM pragma_table_info(?)"), {t}, [&colunas, &t](const fx::Linha &l) {
                if (!fx::restauracao::EsquemaBackup::colunasRetiradas().contains(t + u'.' + l.texto(0)))
                    colunas[t] << l.texto(0);
            });
            antes.insert(t, linhas(v, t, colunas.value(t)));
        }
        v.fechar();
    }
    ASSERT_EQ(antes.value(QStringLiteral("TBREMESSA_ITEM")).size(), 3);
    ASSERT_EQ(antes.value(QStringLiteral("TBTITULO_RESPOSTA")).size(), 3);

    // The login refuses it, naming what it lacks, and sends the office to
    // fxupgrade.
    bool abriu = true;
    const QString recusa = entrar(abriu);
    EXPECT_FALSE(abriu);
    EXPECT_FALSE(c.aberta());
    EXPECT_TRUE(recusa.startsWith(QStringLiteral("Feche o programa em todas as estações, copie o fxupgrade e o"
                                                 " fxdata_NEW.mdb desta versão para a pasta da base de dados indicada em"
                                                 " fxconfig.INI e execute o fxupgrade lá: essa base de dados é de uma versão"
                                                 " anterior do programa")))
        << recusa.toStdString();
    EXPECT_TRUE(recusa.endsWith(QStringLiteral("\n\nO que as versões seguintes acrescentaram e ela não tem: %1.")
                                    .arg(GetParam().falta.join(QStringLiteral(", ")))))
        << recusa.toStdString();
    fx::UsoDoBanco::liberar();

    // The built fxupgrade, as the office runs it in the data folder.
    colocarBancoNovo();
    int codigo = -1;
    const QString erros = executarPrograma(&codigo);
    ASSERT_EQ(codigo, 0) << erros.toStdString();

    // The login opens it now, with all it held.
    const QString caixa = entrar(abriu);
    ASSERT_TRUE(abriu) << caixa.toStdString();
    EXPECT_EQ(caixa, QString());
    ASSERT_TRUE(c.aberta());
    EXPECT_TRUE(fx::ausencias(c).nenhuma()) << fx::ausencias(c).texto().toStdString();
    for (const QString &t : tabelas)
        EXPECT_EQ(linhas(c, t, colunas.value(t)), antes.value(t)) << t.toStdString();
    EXPECT_EQ(c.valorUnico(QStringLiteral("SELECT count(*) FROM TBREMESSA_ITEM WHERE Incerto = 0")), QVariant(qint64(3)));
}

INSTANTIATE_TEST_SUITE_P(
    Bancos, AtualizacaoDoEsquema,
    ::testing::Values(
        BancoAnterior{"DaUltimaVersao",
                      &comoAUltimaVersao,
                      {QStringLiteral("TBREMESSA_ITEM.Registros"), QStringLiteral("TBTITULO_RESPOSTA.Registro"),
                       QStringLiteral("TBTITULO_RESPOSTA.Repeticao"), QStringLiteral("o índice ix_tbtitulo_resposta_titulo"),
                       QStringLiteral("o índice ux_tbtitulo_resposta"), QStringLiteral("o índice ux_tbtitulo_resposta_registro")}},
        BancoAnterior{"DaPenultimaVersao",
                      &comoAPenultimaVersao,
                      {QStringLiteral("TBREMESSA_ITEM.Incerto"), QStringLiteral("TBREMESSA_ITEM.Registros"),
                       QStringLiteral("TBTITULO_RESPOSTA.Registro"), QStringLiteral("TBTITULO_RESPOSTA.Repeticao"),
                       QStringLiteral("o índice ix_tbtitulo_resposta_titulo"), QStringLiteral("o índice ux_tbtitulo_resposta"),
                       QStringLiteral("o índice ux_tbtitulo_resposta_registro")}},
        BancoAnterior{
            "ComOsIndicesDeUmaVersaoAnterior",
            [](const QString &arquivo) {
                Teste::alterar(arquivo, {QStringLiteral("DROP INDEX ix_tbremessa_item_titulo"),
                                         QStringLiteral("DROP INDEX ix_tbtitulo_numero_registro"),
                                         QStringLiteral("CREATE INDEX ix_tbtitulo_numero_registro ON TBTITULO"
                                                        " (numero_registro)")});
            },
            {QStringLiteral("o índice ix_tbtitulo_numero_registro"), QStringLiteral("o índice ix_tbremessa_item_titulo")}}),
    [](const ::testing::TestParamInfo<BancoAnterior> &i) { return i.param.caso; });

} // namespace
