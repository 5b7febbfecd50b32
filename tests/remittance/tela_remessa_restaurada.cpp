// The remittance list after a restore, as an office works it: a title a
// remittance the restore took back carried, one the bank registered from that
// remittance's file while the database holds it as not sent, and one the bank
// collected without registration and was paid for, no remittance carrying it.
// "Marcar Todos", "Banco já tem" and the run each name what they do with them.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/remessa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QPushButton>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;
using R = FrmRemessa_REL;

class TelaRestaurada : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        for (const qint64 cod : {1, 2, 3, 5})
            inserirTitulo({.cod = cod,
                           .nosso = QStringLiteral("%1").arg(cod * 10, 8, 10, QLatin1Char('0')),
                           .vencimento = QStringLiteral("25/04/2024")});
    }

    static QByteArray conteudo(const QString &caminho)
    {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    static QString linha(const QString &sql) { return gCnnBanco.valorUnico(sql).toString(); }

    // The titles held as sent, by a remittance, by their codes.
    static QString enviados()
    {
        return linha(QStringLiteral("SELECT group_concat(Cod_Titulo) FROM (SELECT Cod_Titulo FROM TBTITULO"
                                    " WHERE numero_registro > 0 ORDER BY 1)"));
    }
};

// A backup; a run of titles 1 and 2 (F1.txt, transmitted); the backup
// restored; the bank's answers since: 02 for title 2 (from F1.txt) and a
// payment of title 5, collected without registration. "Marcar Todos" and the
// run name title 5 as paid in the question; "Não" leaves the three marked
// rows out. "Banco já tem" records title 2 by the remittance that carried it
// and title 5 as the bank's answer shows it, and title 5 is never offered
// again. Title 1, sent again on the user's word, is told in the run's
// result with F1.txt, and that only one of the two files goes to the bank.
TEST_F(TelaRestaurada, MarcarTodosBancoJaTemEARemessaDizemOQueFazemComCadaUm)
{
    const QString backup = QDir(amb.raiz()).filePath(QStringLiteral("manha.mdb"));
    backup::copiarBanco(gCnnBanco, backup);
    remittance::OpcoesRemessa o;
    o.caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("F1.txt"));
    o.codCedente = Cedente;
    o.itens = {{remittance::TipoCandidato::Titulo, 1, QStringLiteral("00000010-37")},
               {remittance::TipoCandidato::Titulo, 2, QStringLiteral("00000020-37")}};
    remittance::criarPastaRemessas(Caminhos::pastaRemessas());
    const remittance::ResultadoRemessa f1 = remittance::BprGeraRemessaCobranca(gCnnBanco, o);
    ASSERT_TRUE(f1.ok) << f1.falha.toStdString();
    restauracao::Opcoes opcoes;
    opcoes.continuar = [](const plataforma::Caixa &, const QString &) { return true; };
    ASSERT_TRUE(restauracao::restaurar(gCnnBanco, backup, opcoes).confirmado());
    aplicarRetorno({{QStringLiteral("00000020"), 2, QStringLiteral("15/03/2024")},
                    {QStringLiteral("00000050"), 6, QStringLiteral("15/03/2024"), QStringLiteral("805998")}});

    auto *t = registro->obter<FrmRemessa_REL>(R::Nome);
    ASSERT_TRUE(t);
    t->Form_Activate();
    const QString levado = QStringLiteral("Levado na remessa 1 de 15/03/2024 (arquivo F1.txt), desfeita por um restore: o banco"
                                          " pode já tê-lo");
    const QString de10 = levado;
    const QString de20 = QStringLiteral("O banco já registrou este título: ENTRADA CONFIRMADA em 15/03/2024. ") + levado;
    const QString de50 = QStringLiteral("O banco já cobrou este título: LIQUIDAÇÃO em 15/03/2024");
    ASSERT_EQ(atencoesDaLista(*t),
              (QStringList{"00000010-37|" + de10, "00000020-37|" + de20, "00000030-37|", "00000050-37|" + de50}));
    const QString marcados =
        QStringLiteral("00000010-37 (título): %1\n00000020-37 (título): %2\n00000050-37 (título): %3").arg(de10, de20, de50);

    // "Marcar Todos" and "Gerar Remessa": the paid title is named as paid
    // before anything is sent; "Não" leaves the marked rows out.
    t->chkMarcar->click();
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 4);
    const QString segundo = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("F2.txt"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao).arquivo(segundo).responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(amb.roteiro().textos().size(), 2) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_TRUE(amb.roteiro().textos().first().contains(marcados)) << amb.roteiro().textos().first().toStdString();
    EXPECT_TRUE(amb.roteiro().textos().last().endsWith(QString(marcados).replace(u'\n', QStringLiteral("\r\n"))))
        << amb.roteiro().textos().last().toStdString();
    EXPECT_FALSE(conteudo(segundo).isEmpty());
    EXPECT_EQ(enviados(), QStringLiteral("3"));

    // "Banco já tem" over every row: asked naming the three marked rows, and
    // what becomes of each; "Não" changes nothing.
    t->chkMarcar->click();
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 3);
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao);
    t->CmdBancoTem->click();
    EXPECT_EQ(amb.roteiro().textos(),
              QStringList{QStringLiteral("Confirma que o banco já tem estes 3 itens ? Confira com o banco antes de confirmar.\n"
                                         "%1\n\nEles deixam a lista e ficam como enviados pela remessa que os levou; o título"
                                         " que o banco cobrou sem registro fica como o banco o mostra: pago, sem remessa.")
                              .arg(marcados)});
    EXPECT_EQ(linha(QStringLiteral("SELECT group_concat(Cod_Titulo) FROM TBTITULO WHERE numero_registro = 0"
                                   " AND data_registro = ''")),
              QStringLiteral("1,2,5"));

    // Title 1 is to go again: "Banco já tem" for titles 2 and 5.
    for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
        t->lvwRelaciona->definirMarcado(i, t->lvwRelaciona->celula(i, R::NossoNumero) != QLatin1String("00000010-37"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(amb.roteiro().textos().size(), 2);
    EXPECT_EQ(amb.roteiro().textos().last(),
              QStringLiteral("Registrado que o banco já tem:\n00000020-37 (título), na remessa 1 de 15/03/2024;\n"
                             "00000050-37 (título), como o banco o mostra: LIQUIDAÇÃO em 15/03/2024, sem remessa."));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(linha(QStringLiteral("SELECT data_registro || ':' || numero_registro FROM TBTITULO WHERE Cod_Titulo = 2")),
              QStringLiteral("15/03/2024:1"));
    EXPECT_EQ(linha(QStringLiteral("SELECT data_registro || ':' || numero_registro || ':' || cod_ocorrencia || ':'"
                                   " || Cod_Carteira FROM TBTITULO WHERE Cod_Titulo = 5")),
              QStringLiteral("15/03/2024:0:6:12"));
    // Title 5 is offered no more, whatever the list shows.
    EXPECT_EQ(atencoesDaLista(*t), QStringList{"00000010-37|" + de10});
    t->CmbSituacao->setCurrentIndex(3); // "Todos"
    EXPECT_EQ(atencoesDaLista(*t), QStringList{"00000010-37|" + de10});

    // Title 1 on the user's word: the result begins with what to do with
    // this file and F1.txt, which carried all this one carries (not to
    // transmit it once F1.txt was, and to undo it, with nothing to generate
    // again), then names F1.txt; nothing after it sends the user to
    // transmit this file whatever became of F1.txt.
    const QString terceiro = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("F3.txt"));
    t->chkMarcar->click();
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).arquivo(terceiro).responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(amb.roteiro().textos().size(), 2) << amb.roteiro().textos().join(u'|').toStdString();
    EXPECT_EQ(amb.roteiro().textos().last(),
              QStringLiteral("Transmita ao banco só um dos dois arquivos, este ou o arquivo 'F1.txt', que também levou tudo"
                             " o que esta remessa leva: se o arquivo 'F1.txt' já foi transmitido, não transmita este e desfaça"
                             " esta remessa; se não foi, não o transmita mais.\r\n\r\n"
                             "Arquivo '%1' gerado com sucesso.\r\n\r\n"
                             "Foi nesta remessa, como pedido, um item que uma remessa desfeita por um restore também levou:"
                             "\r\n00000010-37 (título): levado também na remessa 1 de 15/03/2024 (arquivo 'F1.txt')")
                  .arg(terceiro));
    EXPECT_FALSE(conteudo(terceiro).isEmpty());
    EXPECT_EQ(enviados(), QStringLiteral("1,2,3"));
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(linha(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = 5")), QStringLiteral("0"));
}

} // namespace
} // namespace fx::teste::remessa
