// The record of the remittance files (TBREMESSA_GRAVADA) as the recovery
// reads and writes it: a file is its remittance's by what it carries (the
// digest its run recorded), never by the remittance's date and number
// alone, which a restore of an earlier backup gives again; and what the
// recoveries keep in a row (how often they told it, the mark of a removal
// taken) is in columns of its own, the folder's id alone in Id_pasta.

#include "tests/remittance/remessa_apoio.h"

#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "tests/support/gravadas.h"

namespace fx::teste::remessa400 {
namespace {

using remittance::resumoArquivoRemessa;

bool criarArquivo(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    return f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size();
}

class RegistrosDeRemessa : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(QDir().mkpath(pasta())); }

    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }
    QString em(const QString &nome) const { return pasta() + QLatin1Char('/') + nome; }
    static QString nomeDe(const char *letra, qint64 numero)
    {
        return QStringLiteral("COBR400_%1_14032024%2.txt").arg(numero).arg(QLatin1String(letra));
    }
    // A file kept under its temporary name, holding `conteudo`, when given,
    // and its row as a run of this database into the folder left it (its
    // run's record of the remittance made in TBREMESSA, in the order of the
    // calls), with an item the undo lists.
    void guardar(const QString &nome, qint64 numero, const QByteArray &conteudo, bool comArquivo = true,
                 const QString &situacao = QStringLiteral("R"))
    {
        if (comArquivo) {
            ASSERT_TRUE(criarArquivo(em(teste::temporarioDe(nome)), conteudo));
        }
        teste::inserirGravadaDoBanco({.pasta = pasta(),
                                      .temporario = teste::temporarioDe(nome),
                                      .nome = nome,
                                      .numero = numero,
                                      .resumo = resumoArquivoRemessa(conteudo),
                                      .situacao = situacao});
        if (!comItens.contains(numero))
            teste::pedidoEnviadoNaRemessa(numero);
        comItens.insert(numero);
    }
    static QVariant coluna(const QString &nome, const char *coluna)
    {
        return gCnnBanco.valorUnico(
            QStringLiteral("SELECT %1 FROM TBREMESSA_GRAVADA WHERE Nome_arquivo = ?").arg(QLatin1String(coluna)), {nome});
    }

    Ambiente amb;
    QSet<qint64> comItens;
};

QStringList ordenada(QStringList l)
{
    l.sort();
    return l;
}

// Remittance 2 of one day made twice: a run killed after its commit (X), a
// restore of a backup made before it that gives the day's number again, and
// another run that took number 2 for other titles (Y), recorded after it,
// whose marks the database holds. Only Y's file is that remittance's: it
// takes its name and is told ready, once. X's file is never told ready nor
// removed: it is told at every start for what it is, the earlier file of a
// number given again, not to be transmitted. A row a restore marked as
// another file's (Outro_arquivo) is never told ready either.
TEST_F(RegistrosDeRemessa, OArquivoEDaRemessaPeloQueCarregaNuncaPeloNumero)
{
    const QString x = nomeDe("100000", 2);
    const QString y = nomeDe("110000", 2);
    const QString outro = nomeDe("120000", 3);
    guardar(x, 2, QByteArrayLiteral("remessa 2, titulos 43 a 45"));
    guardar(y, 2, QByteArrayLiteral("remessa 2, titulos 43 a 46"));
    guardar(outro, 3, QByteArrayLiteral("remessa 3 de outro arquivo"), true, QStringLiteral("D"));
    ASSERT_EQ(
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Outro_arquivo = 1 WHERE Nome_arquivo = ?"), {outro}), 1);
    const auto deOutra = [this](const QString &nome, qint64 numero) {
        const QString remessa = QStringLiteral("%1 de 14/03/2024").arg(numero);
        return QStringLiteral("O arquivo '%1' ficou na pasta: a remessa %2, que o gravou, não consta como enviada neste banco de"
                              " dados: a remessa %2 que consta como enviada é outra, de outro arquivo (o banco de dados foi"
                              " restaurado de um backup feito antes desta, e o número dela foi dado de novo). Não o transmita;"
                              " apague-o.")
            .arg(em(teste::temporarioDe(nome)), remessa);
    };

    EXPECT_EQ(recuperarAoIniciar().split(QStringLiteral("\r\n\r\n")),
              (QStringList{deOutra(x, 2),
                           QStringLiteral("O arquivo da remessa 2 de 14/03/2024, que tinha ficado com o nome provisório '%1',"
                                          " recebeu seu nome: '%2'. Acesse o Lorvex para transmiti-lo.")
                               .arg(em(teste::temporarioDe(y)), em(y)),
                           deOutra(outro, 3)}));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())), ordenada({teste::temporarioDe(x), teste::temporarioDe(outro), y}));
    EXPECT_EQ(recuperarAoIniciar().split(QStringLiteral("\r\n\r\n")), (QStringList{deOutra(x, 2), deOutra(outro, 3)}));
    EXPECT_EQ(ordenada(arquivosDaPasta(pasta())), ordenada({teste::temporarioDe(x), teste::temporarioDe(outro), y}));
    EXPECT_EQ(lerArquivo(em(teste::temporarioDe(x))), QByteArrayLiteral("remessa 2, titulos 43 a 45"));
}

// The undo of remittance 2 marks undone the row of the file that carries it
// (the digest of the last run of that date and number) and a row of an
// earlier version, which keeps no digest; the row of the earlier file of
// that number given again stays as it was.
TEST_F(RegistrosDeRemessa, ODesfazerSoMarcaORegistroDoArquivoDaRemessaDesfeita)
{
    const QString x = nomeDe("100000", 2);
    const QString y = nomeDe("110000", 2);
    const QString anterior = nomeDe("120000", 2);
    guardar(x, 2, QByteArrayLiteral("remessa 2, titulos 43 a 45"));
    guardar(y, 2, QByteArrayLiteral("remessa 2, titulos 43 a 46"));
    guardar(anterior, 2, QByteArrayLiteral("versao anterior"));
    // An earlier version's run recorded no digest, and no remittance made.
    ASSERT_EQ(
        gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Resumo_arquivo = '' WHERE Nome_arquivo = ?"), {anterior}),
        1);
    ASSERT_EQ(gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA WHERE Resumo_arquivo = ?"),
                                 {resumoArquivoRemessa(QByteArrayLiteral("versao anterior"))}),
              1);

    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("14/03/2024"), 2};
    const remittance::ResultadoDesfazer r = remittance::desfazerRemessa(gCnnBanco, chave,
                                                                        remittance::itensDaRemessa(gCnnBanco, chave));
    EXPECT_EQ(r.pedidosDesfeitos, 1);
    EXPECT_EQ(coluna(x, "Situacao"), QVariant(QStringLiteral("R")));
    EXPECT_EQ(coluna(y, "Situacao"), QVariant(QStringLiteral("D")));
    EXPECT_EQ(coluna(anterior, "Situacao"), QVariant(QStringLiteral("D")));
}

// What a recovery keeps in a row goes into its own columns: the tellings of
// a file not in its folder (Avisos), the mark of the take of a leftover for
// its removal (Marca_remocao), the folder's id left as the run wrote it. A
// row whose Id_pasta still carries what an earlier version kept there after
// the id is a folder id that proves no folder: its file is judged not here
// only where it is proven, so it is told nothing, and counts nothing.
TEST_F(RegistrosDeRemessa, AsContagensEAMarcaDeRemocaoTemColunasProprias)
{
    const teste::DonoDaGravada dono = teste::donoDoBanco(pasta());
    const QString sumido = nomeDe("100000", 5);
    const QString antigo = nomeDe("110000", 6);
    const QString sobra = nomeDe("120000", 7);
    guardar(sumido, 5, QByteArrayLiteral("remessa 5"), false);
    guardar(antigo, 6, QByteArrayLiteral("remessa 6"), false);
    ASSERT_EQ(gCnnBanco.executar(QStringLiteral("UPDATE TBREMESSA_GRAVADA SET Id_pasta = Id_pasta || '|avisos:4'"
                                                " WHERE Nome_arquivo = ?"),
                                 {antigo}),
              1);
    ASSERT_TRUE(criarArquivo(em(teste::temporarioDe(sobra)), QByteArrayLiteral("01REMESSA")));
    teste::inserirGravadaDoBanco(
        {.pasta = pasta(), .temporario = teste::temporarioDe(sobra), .nome = sobra, .situacao = QStringLiteral("G")});

    for (const qint64 vez : {1, 2}) {
        SCOPED_TRACE(vez);
        const QList<remittance::Recuperacao> vistas = remittance::olharRemessas(gCnnBanco,
                                                                                remittance::remessasGravadas(gCnnBanco));
        const remittance::ConclusaoDaRecuperacao c = remittance::tomarRemessas(gCnnBanco, vistas);
        ASSERT_FALSE(c.falhou);
        QStringList contadas;
        for (const remittance::Recuperacao &r : c.contadas)
            contadas << r.gravada.nome;
        EXPECT_EQ(contadas, QStringList{sumido});
        EXPECT_EQ(coluna(sumido, "Avisos"), QVariant(vez));
        EXPECT_EQ(coluna(sumido, "Id_pasta"), QVariant(dono.idPasta));
        EXPECT_EQ(coluna(sumido, "Marca_remocao"), QVariant(QString()));
        EXPECT_EQ(coluna(antigo, "Avisos"), QVariant(qint64(0)));
        EXPECT_EQ(coluna(antigo, "Id_pasta"), QVariant(dono.idPasta + QStringLiteral("|avisos:4")));
        if (vez == 1) {
            // The leftover, taken for its removal: marked in its own column,
            // and its file still there until the removal.
            ASSERT_EQ(c.tomadas.size(), 1);
            EXPECT_EQ(c.tomadas.first().gravada.nome, sobra);
            EXPECT_EQ(coluna(sobra, "Id_pasta"), QVariant(dono.idPasta));
            EXPECT_EQ(coluna(sobra, "Avisos"), QVariant(qint64(0)));
            EXPECT_EQ(coluna(sobra, "Marca_remocao").toString().size(), 12);
            EXPECT_TRUE(QFileInfo::exists(em(teste::temporarioDe(sobra))));
        } else {
            EXPECT_TRUE(c.tomadas.isEmpty());
        }
        EXPECT_TRUE(remittance::removerArquivosTomados(c.tomadas).isEmpty());
        EXPECT_TRUE(remittance::concluirRemocoes(gCnnBanco, c.tomadas));
        EXPECT_FALSE(QFileInfo::exists(em(teste::temporarioDe(sobra))));
        EXPECT_FALSE(coluna(sobra, "Situacao").isValid());
    }
}

} // namespace
} // namespace fx::teste::remessa400
