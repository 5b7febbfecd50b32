// What a restore runs once per row (the remittances it takes back, the
// record of the remittance files made to agree with the restored data, the
// question before it) finds its rows by an index, over an office with a
// history: the plans of those statements walk over no table that grows
// with it.

#include "tests/maintenance/copia_apoio.h"

#include "maintenance/restore.h"
#include "remittance/desfazer_dados.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/remessa.h"
#include "remittance/resumo.h"
#include "tests/support/gravadas.h"
#include "tests/support/planos.h"

#include <QDir>
#include <QFile>

namespace {

using fx::gCnnBanco;
using fx::restauracao::Desfecho;

constexpr int Itens = 20;
const QString Cedente = QStringLiteral("0001123456701");

qint64 contar(const QString &sql) { return gCnnBanco.valorUnico(sql).toLongLong(); }

QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Two beneficiaries with a history each, a little of every other table the
// restore copies, and titles of the first not yet sent.
class PlanosDoRestore : public copiaapoio::Teste {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(QDir().mkpath(pasta()));
        fx::teste::gerarBaseParaCopia(Cedente, QStringLiteral("0002765432109"), Itens);
        for (int i = 1; i <= 2 * Itens; ++i)
            fx::teste::inserirTituloNaoEnviado(i, Cedente, i);
    }

    QString pasta() const { return amb.raiz() + QStringLiteral("/remessas"); }

    // A run of title `titulo` killed right after its commit: its whole file
    // under its temporary name, its row recorded. Each in a folder of its
    // own: a run names the files kept in its folder.
    void remessaGuardada(qint64 titulo)
    {
        const QString pastaDaRemessa = pasta() + QStringLiteral("/%1").arg(titulo);
        ASSERT_TRUE(QDir().mkpath(pastaDaRemessa));
        const QString nome = QStringLiteral("R%1.txt").arg(titulo);
        fx::remittance::OpcoesRemessa o;
        o.caminho = pastaDaRemessa + u'/' + nome;
        o.codCedente = Cedente;
        o.itens << fx::remittance::CandidatoRemessa{fx::remittance::TipoCandidato::Titulo, titulo,
                                                    QStringLiteral("%1-00").arg(titulo, 8, 10, QLatin1Char('0'))};
        const fx::remittance::ResultadoRemessa r = fx::remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        ASSERT_TRUE(r.ok) << r.falha.toStdString();
        const QString temporario = fx::teste::temporarioDe(nome);
        ASSERT_TRUE(QFile::rename(o.caminho, pastaDaRemessa + u'/' + temporario));
        fx::teste::inserirGravadaDoBanco(
            {.pasta = pastaDaRemessa,
             .temporario = temporario,
             .nome = nome,
             .numero = r.numeroRemessa,
             .resumo = fx::remittance::resumoArquivoRemessa(conteudo(pastaDaRemessa + u'/' + temporario)),
             .data = r.dataRemessa});
        numeros.insert(titulo, r.numeroRemessa);
    }

    QHash<qint64, qint64> numeros; // the remittance of each title sent
};

// A backup of the day's first remittances, kept under their temporary names;
// those remittances undone and their files removed by a start; the day's
// other remittances, kept likewise; then the backup restored. Its question
// names the later ones, which the restore takes back (their files' records
// undone), and the restore records again the files of the earlier ones,
// which the backup's data hold as sent.
TEST_F(PlanosDoRestore, OBackupDeAntesDasRemessasDoDia)
{
    for (int i = 1; i <= Itens; ++i)
        remessaGuardada(i);
    const QString backup = copiaapoio::criarBackup(amb);
    for (int i = 1; i <= Itens; ++i) {
        const fx::remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), numeros.value(i)};
        const fx::remittance::ResultadoDesfazer d = fx::remittance::desfazerRemessa(
            gCnnBanco, chave, fx::remittance::itensDaRemessa(gCnnBanco, chave));
        ASSERT_EQ(d.titulosDesfeitos, 1);
    }
    for (int inicio = 0; inicio < Itens && contar(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")) > 0; ++inicio)
        fx::remittance::recuperarRemessas(gCnnBanco, fx::remittance::remessasGravadas(gCnnBanco));
    ASSERT_EQ(contar(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA")), 0);
    for (int i = Itens + 1; i <= 2 * Itens; ++i)
        remessaGuardada(i);

    fx::teste::GravadorDePlanos gravador;
    const QList<fx::restauracao::RemessaDesfeitaPeloRestore> desfeitas = fx::restauracao::remessasQueORestoreDesfaz(gCnnBanco,
                                                                                                                    backup);
    const QString aviso = fx::restauracao::avisoDeRemessasDesfeitas(desfeitas);
    fx::restauracao::Opcoes o;
    o.continuar = [](const fx::plataforma::Caixa &, const QString &) { return false; };
    const fx::restauracao::Resultado r = fx::restauracao::restaurar(gCnnBanco, backup, o);
    gravador.parar();
    ASSERT_EQ(r.desfecho, Desfecho::Restaurado) << r.mensagem.toStdString();
    EXPECT_EQ(desfeitas.size(), Itens) << aviso.toStdString();
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE Situacao = 'R' AND Do_backup = 1")), Itens);
    EXPECT_EQ(contar(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE Situacao = 'D'")), Itens);
    ASSERT_FALSE(gravador.porItem(Itens).isEmpty());
    EXPECT_TRUE(gravador.semVarreduras(Itens)) << gravador.relatorio(Itens).toStdString();
}

} // namespace
