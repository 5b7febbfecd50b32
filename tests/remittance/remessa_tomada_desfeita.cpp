// A take of the recorded files' rows that the database engine undid by
// itself (a full disk or an I/O error in the middle of it, a trigger that
// rolls back): nothing of it stays, no row is taken after it, and every file
// told ready waits, with its row, for the next recovery, which tells it.

#include "tests/remittance/remessa_apoio.h"

#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "tests/support/gravadas.h"

namespace fx::teste::remessa400 {
namespace {

using remittance::resumoArquivoRemessa;

QString nome(int numero) { return QStringLiteral("COBR400_%1_14032024170000.txt").arg(numero); }

QStringList linhas()
{
    QStringList r;
    gCnnBanco.ler(QStringLiteral("SELECT num_remessa FROM TBREMESSA_GRAVADA ORDER BY num_remessa"), {},
                  [&r](const Linha &l) { r << l.texto(0); });
    return r;
}

// Three files of remittances held as sent, kept under their temporary
// names: the recovery names them, and their rows are taken right before the
// user is told they are ready. The engine undoes that take at the row of
// each remittance in turn (a trigger's RAISE(ROLLBACK)): the take fails
// whole, with the cause, and no file is told ready; every row is there,
// and the next recovery tells the three files ready. Trusting its own count
// instead, the connection let each row after the undone one be taken in a
// transaction of its own, committed at once, and the take, failed, told
// none of them: their files were told to nobody, ever.
TEST(TomadaDesfeita, ArquivoProntoDeUmaTomadaDesfeitaFicaParaAProximaRecuperacao)
{
    const QStringList todas{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3")};
    for (int recusada = 1; recusada <= 3; ++recusada) {
        SCOPED_TRACE(recusada);
        Ambiente amb;
        const QString pasta = amb.raiz() + QStringLiteral("/remessas");
        for (int numero = 1; numero <= 3; ++numero) {
            const QByteArray conteudo = QByteArrayLiteral("remessa ") + QByteArray::number(numero);
            QFile f(pasta + QLatin1Char('/') + teste::temporarioDe(nome(numero)));
            ASSERT_TRUE(f.open(QIODevice::WriteOnly) && f.write(conteudo) == conteudo.size());
            teste::inserirGravadaDoBanco({.pasta = pasta,
                                          .temporario = teste::temporarioDe(nome(numero)),
                                          .nome = nome(numero),
                                          .numero = numero,
                                          .resumo = resumoArquivoRemessa(conteudo)});
        }
        gCnnBanco.executar(QStringLiteral("CREATE TRIGGER recusa BEFORE DELETE ON TBREMESSA_GRAVADA WHEN old.num_remessa = %1"
                                          " BEGIN SELECT RAISE(ROLLBACK, 'recusado'); END")
                               .arg(recusada));

        const remittance::RecuperacaoPendente pendente = remittance::recuperarAteContar(gCnnBanco,
                                                                                        remittance::remessasGravadas(gCnnBanco));
        ASSERT_EQ(pendente.contadas.size(), 3);
        for (const remittance::Recuperacao &r : pendente.contadas)
            EXPECT_TRUE(remittance::pronta(r));
        const remittance::ProntasTomadas p = remittance::tomarProntas(gCnnBanco, pendente.contadas);
        EXPECT_TRUE(p.falhou);
        EXPECT_FALSE(p.ocupado);
        EXPECT_TRUE(p.contadas.isEmpty());
        EXPECT_EQ(p.falhas, QStringList{QStringLiteral("Os registros dos arquivos de remessa não puderam ser tomados: O banco"
                                                       " de dados recusou a gravação porque ela viola uma de suas regras,"
                                                       " como um código repetido.")});
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
        EXPECT_EQ(linhas(), todas);

        gCnnBanco.executar(QStringLiteral("DROP TRIGGER recusa"));
        QStringList prontas;
        for (int numero = 1; numero <= 3; ++numero)
            prontas << QStringLiteral("A remessa %1 de 14/03/2024 foi registrada e seu arquivo está pronto com o nome '%2'."
                                      " Acesse o Lorvex para transmiti-lo.")
                           .arg(numero)
                           .arg(pasta + QLatin1Char('/') + nome(numero));
        EXPECT_EQ(recuperarAoIniciar(), prontas.join(QStringLiteral("\r\n\r\n")));
        EXPECT_EQ(linhas(), QStringList());
    }
}

} // namespace
} // namespace fx::teste::remessa400
