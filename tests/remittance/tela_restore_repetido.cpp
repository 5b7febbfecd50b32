// The same backup restored more than once over a day: each remittance the
// restores take back is named once, in the question before each restore, in
// the record the restored database keeps of it and in the remittance list's
// "Atenção" column, also after "Banco já tem" held its rows as sent by it
// again and after a run carried some of them once more.

#include "tests/remittance/remessa_apoio.h"
#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "remittance/remessa.h"

#include <QComboBox>
#include <QDir>
#include <QPushButton>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;
using R = FrmRemessa_REL;

const QString Hoje = QStringLiteral("15/03/2024");

// Titles 4 and 5, never sent. The parameter: whether the open data know the
// file of the first remittance (a run of an earlier version recorded
// neither itself nor its file).
class RestoreRepetido : public AmbienteRemessa, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        for (const qint64 cod : {4, 5})
            inserirTitulo({.cod = cod, .nosso = nosso(cod), .vencimento = QStringLiteral("25/04/2024")});
    }

    static QString nosso(qint64 titulo) { return QStringLiteral("%1").arg(titulo * 10, 8, 10, QLatin1Char('0')); }

    static QString caminho(const QString &nome) { return QDir(Caminhos::pastaRemessas()).filePath(nome); }
    // The same, as the question shows it.
    static QString mostrado(const QString &nome) { return QDir::toNativeSeparators(caminho(nome)); }

    // A run of these titles into `nome`, the user having agreed to send
    // whatever the list marks; its number of the day.
    static qint64 gerar(const QString &nome, const QList<qint64> &titulos)
    {
        remittance::OpcoesRemessa o;
        o.caminho = caminho(nome);
        o.codCedente = Cedente;
        for (const qint64 cod : titulos)
            o.itens << remessa400::aceito(
                remittance::CandidatoRemessa{remittance::TipoCandidato::Titulo, cod, nosso(cod) + QStringLiteral("-37")});
        remittance::criarPastaRemessas(Caminhos::pastaRemessas());
        const remittance::ResultadoRemessa r = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
        EXPECT_TRUE(r.ok) << r.falha.toStdString();
        EXPECT_EQ(r.dataRemessa, Hoje);
        return r.numeroRemessa;
    }

    // The question's notice before a restore of `backup`, then the restore.
    static QString restaurar(const QString &backup)
    {
        const QString aviso = restauracao::avisoDeRemessasDesfeitas(restauracao::remessasQueORestoreDesfaz(gCnnBanco, backup));
        restauracao::Opcoes o;
        o.continuar = [](const plataforma::Caixa &, const QString &) { return true; };
        EXPECT_TRUE(restauracao::restaurar(gCnnBanco, backup, o).confirmado());
        return aviso;
    }

    // "nosso número|Atenção" of each row the remittance list shows now.
    FrmRemessa_REL *lista()
    {
        auto *t = registro->obter<R>(R::Nome);
        EXPECT_TRUE(t);
        if (t)
            pesquisarTodos(*t);
        return t;
    }
    QStringList atencoes()
    {
        QStringList r;
        if (FrmRemessa_REL *t = lista())
            for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
                r << t->lvwRelaciona->celula(i, R::NossoNumero) + u'|' + t->lvwRelaciona->celula(i, R::Atencao);
        return r;
    }

    // "Banco já tem" for title `cod`, ticked alone on the list.
    void bancoJaTem(qint64 cod)
    {
        FrmRemessa_REL *t = lista();
        ASSERT_TRUE(t);
        marcarLinhas(*t, {nosso(cod) + QStringLiteral("-37R")});
        ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 1);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdBancoTem->click();
        const QStringList textos = amb.roteiro().textos();
        ASSERT_EQ(textos.size(), 2);
        EXPECT_TRUE(textos.last().startsWith(QStringLiteral("Registrado que o banco já tem"))) << textos.last().toStdString();
    }

    // Each remittance the restores took back, as the database keeps it:
    // "número de data: arquivo: títulos".
    static QStringList retomadas()
    {
        QStringList r;
        gCnnBanco.ler(QStringLiteral("SELECT R.num_remessa || ' de ' || R.data_remessa || ': ' || R.Nome_arquivo || ': ' ||"
                                     " (SELECT group_concat(I.Nosso_Numero, ' ') FROM (SELECT Nosso_Numero FROM TBREMESSA_ITEM"
                                     " WHERE Cod_remessa = R.Cod_remessa ORDER BY Nosso_Numero) I) FROM TBREMESSA_RETOMADA R"
                                     " ORDER BY R.Cod_remessa"),
                      {}, [&r](const Linha &l) { r << l.texto(0); });
        return r;
    }

    // The notice of remittances a restore takes back, each remittance a
    // line of its own (every item coming back).
    static QString aviso(const QStringList &remessas)
    {
        const bool uma = remessas.size() == 1;
        return (uma ? QStringLiteral(
                    "O arquivo selecionado não tem a remessa abaixo, que os dados atuais registram como enviada:")
                    : QStringLiteral("O arquivo selecionado não tem as remessas abaixo, que os dados atuais registram como"
                                     " enviadas:"))
               + QStringLiteral("\n\n") + remessas.join(u'\n') + QStringLiteral("\n\n")
               + (uma ? QStringLiteral("Depois do restore, os títulos e pedidos dessa remessa voltarão a constar como não"
                                       " enviados: a próxima remessa os mostrará na coluna \"Atenção\", com o nome do arquivo,"
                                       " e perguntará antes de enviá-los. Eles não devem ser transmitidos ao banco duas vezes:"
                                       " se o arquivo dessa remessa já foi transmitido, deixe-os fora da próxima remessa; se"
                                       " não foi, não o transmita.")
                      : QStringLiteral("Depois do restore, os títulos e pedidos dessas remessas voltarão a constar como não"
                                       " enviados: a próxima remessa os mostrará na coluna \"Atenção\", com o nome do arquivo"
                                       " de cada um, e perguntará antes de enviá-los. Eles não devem ser transmitidos ao banco"
                                       " duas vezes: se o arquivo de uma dessas remessas já foi transmitido, deixe os títulos"
                                       " e pedidos dela fora da próxima remessa; se não foi, não o transmita."));
    }
};

// A backup; remittance 1 (titles 4 and 5, F1.txt); the backup restored; the
// user records with "Banco já tem" that the bank has title 4, which holds it
// as sent by remittance 1 again; the same backup restored again. The second
// question names remittance 1 once, with its file where it is known, and
// what the open data hold of it now (title 4); the restored database keeps
// remittance 1 once, with all it carried, and the list names it once for
// each title. Then title 4 is recorded again and title 5 goes in remittance
// 2 (F2.txt); the third restore names remittances 1 and 2 once each, and
// the list names both for title 5, which both carried. A fourth restore,
// with nothing sent since, names none and keeps the record as it was. The
// same where remittance 1 is an earlier version's, whose file the data do
// not know.
TEST_P(RestoreRepetido, CadaRemessaENomeadaUmaVez)
{
    const bool comArquivo = GetParam();
    const QString backup = QDir(amb.raiz()).filePath(QStringLiteral("manha.mdb"));
    backup::copiarBanco(gCnnBanco, backup);
    ASSERT_EQ(gerar(QStringLiteral("F1.txt"), {4, 5}), 1);
    if (!comArquivo) {
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA"));
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBREMESSA_GRAVADA"));
    }
    const auto remessa1 = [&](const QString &titulos) {
        return QStringLiteral("Remessa 1 de %1").arg(Hoje)
               + (comArquivo ? QStringLiteral(" - arquivo '%1'").arg(mostrado(QStringLiteral("F1.txt"))) : QString())
               + QStringLiteral(": ") + titulos;
    };
    const QString de1 = QStringLiteral("1 de %1").arg(Hoje) + (comArquivo ? QStringLiteral(" (arquivo F1.txt)") : QString());
    EXPECT_EQ(restaurar(backup), aviso({remessa1(QStringLiteral("títulos 00000040 e 00000050"))}));
    const QString levadoEm1 = QStringLiteral("Levado na remessa %1, desfeita por um restore: o banco pode já tê-lo").arg(de1);
    const QStringList depoisDaPrimeira{QStringLiteral("00000040-37|") + levadoEm1, QStringLiteral("00000050-37|") + levadoEm1};
    EXPECT_EQ(atencoes(), depoisDaPrimeira);
    const QStringList umaRetomada{
        QStringLiteral("1 de %1: %2: 40 50").arg(Hoje, comArquivo ? QStringLiteral("F1.txt") : QString())};
    EXPECT_EQ(retomadas(), umaRetomada);

    ASSERT_NO_FATAL_FAILURE(bancoJaTem(4));
    EXPECT_EQ(atencoes(), QStringList{QStringLiteral("00000050-37|") + levadoEm1});
    EXPECT_EQ(restaurar(backup), aviso({remessa1(QStringLiteral("título 00000040"))}));
    EXPECT_EQ(retomadas(), umaRetomada);
    EXPECT_EQ(atencoes(), depoisDaPrimeira);

    ASSERT_NO_FATAL_FAILURE(bancoJaTem(4));
    ASSERT_EQ(gerar(QStringLiteral("F2.txt"), {5}), 2);
    EXPECT_EQ(
        restaurar(backup),
        aviso({remessa1(QStringLiteral("título 00000040")),
               QStringLiteral("Remessa 2 de %1 - arquivo '%2': título 00000050").arg(Hoje, mostrado(QStringLiteral("F2.txt")))}));
    const QStringList duasRetomadas{umaRetomada.first(), QStringLiteral("2 de %1: F2.txt: 50").arg(Hoje)};
    EXPECT_EQ(retomadas(), duasRetomadas);
    const QStringList depoisDaTerceira{
        QStringLiteral("00000040-37|") + levadoEm1,
        QStringLiteral("00000050-37|Levado nas remessas %1 e 2 de %2 (arquivo F2.txt), desfeitas por um restore: o banco pode"
                       " já tê-lo")
            .arg(de1, Hoje)};
    EXPECT_EQ(atencoes(), depoisDaTerceira);

    EXPECT_EQ(restaurar(backup), QString());
    EXPECT_EQ(retomadas(), duasRetomadas);
    EXPECT_EQ(atencoes(), depoisDaTerceira);
}

INSTANTIATE_TEST_SUITE_P(Arquivo, RestoreRepetido, ::testing::Values(true, false),
                         [](const ::testing::TestParamInfo<bool> &i) { return i.param ? "Conhecido" : "Desconhecido"; });

} // namespace
} // namespace fx::teste::remessa
