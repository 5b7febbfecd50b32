// The remittance screen's "Atenção" rows beyond the bank's answers: a title
// or request a remittance carried that a restore took back is marked naming
// that remittance and its file, and goes only on the user's word (on "Não"
// it stays out of the run); and "Banco já tem", with which the user records
// that the bank has a marked row, held then as sent by the remittance that
// carried it.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/erro.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/remessa.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>

#include <tuple>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;
using R = FrmRemessa_REL;

// One item a remittance carried: its kind ('G', 'A', 'B'), its key, the
// value of its nosso número and its beneficiary.
struct Levado {
    QString tipo;
    qint64 item = 0;
    qint64 nosso = 0;
    QString cedente = Cedente;
};

// A remittance a restore took back (TBREMESSA_RETOMADA), of `numero` of
// `data`, whose file was named `arquivo`, with the items it carried.
void retomada(qint64 numero, const QString &data, const QString &arquivo, const QList<Levado> &itens)
{
    const qint64 cod = gCnnBanco
                           .valorUnico(QStringLiteral("SELECT 1 + max(coalesce((SELECT max(Cod_remessa) FROM TBREMESSA), 0),"
                                                      " coalesce((SELECT max(Cod_remessa) FROM TBREMESSA_RETOMADA), 0))"))
                           .toLongLong();
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa, num_remessa,"
                                      " Nome_arquivo, Momento_restore) VALUES (?, ?, ?, ?, ?, '15/03/2024 09:00:00')"),
                       {cod, Cedente, data, numero, arquivo});
    for (const Levado &l : itens)
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                          " data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, ?, ?)"),
                           {cod, l.tipo, l.item, l.cedente, l.nosso, data, numero});
}

class TelaAtencao : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
        for (const qint64 cod : {1, 2, 3, 6})
            inserirTitulo({.cod = cod,
                           .nosso = QStringLiteral("%1").arg(cod * 10, 8, 10, QLatin1Char('0')),
                           .vencimento = QStringLiteral("25/04/2024")});
        // Title 4, sent earlier, and its write-off request, not sent.
        inserirTitulo(
            {.cod = 4, .nosso = QStringLiteral("00000040"), .vencimento = QStringLiteral("25/04/2024"), .numeroRegistro = 1});
        inserirAlteracao(3, QStringLiteral("G"), QStringLiteral("40"), 1);
        inserirAlteracao(1, QStringLiteral("B"), QStringLiteral("00000040"), 0);
    }

    FrmRemessa_REL *abrir()
    {
        auto *t = registro->obter<FrmRemessa_REL>(R::Nome);
        EXPECT_TRUE(t);
        if (t) {
            t->Form_Activate();
            t->CmbSituacao->setCurrentIndex(3); // "Todos"
        }
        return t;
    }

    static qint64 valor(const QString &sql, const QVariantList &valores = {})
    {
        return gCnnBanco.valorUnico(sql, valores).toLongLong();
    }
};

// Two remittances of the day before, taken back by a restore, carried title
// 2 (both), title 3 (the second; the bank has registered it since) and title
// 4's write-off request (the first). Items that match none of the rows (an
// alteration of that title, another beneficiary's title of the same nosso
// número as title 1) mark nothing. The list marks each row it carried,
// naming each remittance and its file, with the bank's answer where there is
// one; a run that would send them names them first with why, and on "Não"
// leaves them out, makes the remittance of the others and says what it left
// out. A row that took such a mark after the list was searched refuses the
// run, named with why.
TEST_F(TelaAtencao, UmItemLevadoPorUmaRemessaQueUmRestoreDesfezEMarcadoEFicaForaComONao)
{
    const QString arquivo1 = QStringLiteral("COBR400_1_14032024093000.txt");
    const QString arquivo2 = QStringLiteral("COBR400_2_14032024110000.txt");
    retomada(1, QStringLiteral("14/03/2024"), arquivo1, {{QStringLiteral("G"), 2, 20}, {QStringLiteral("B"), 1, 40}});
    retomada(2, QStringLiteral("14/03/2024"), arquivo2,
             {{QStringLiteral("G"), 2, 20},
              {QStringLiteral("G"), 3, 30},
              {QStringLiteral("A"), 1, 40},
              {QStringLiteral("G"), 1, 10, OutroCedente}});
    aplicarRetorno({{QStringLiteral("00000030"), 2, QStringLiteral("15/03/2024")}});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString de1 = QStringLiteral("1 de 14/03/2024 (arquivo %1)").arg(arquivo1);
    const QString de2 = QStringLiteral("2 de 14/03/2024 (arquivo %1)").arg(arquivo2);
    const QString de20 =
        QStringLiteral("Levado nas remessas %1 e %2, desfeitas por um restore: o banco pode já tê-lo").arg(de1, de2);
    const QString de30 = QStringLiteral(
                             "O banco já registrou este título: ENTRADA CONFIRMADA em 15/03/2024. Levado na remessa %1,"
                             " desfeita por um restore: o banco pode já tê-lo")
                             .arg(de2);
    const QString de40 = QStringLiteral("Levado na remessa %1, desfeita por um restore: o banco pode já tê-lo").arg(de1);
    EXPECT_EQ(atencoesDaLista(*t),
              (QStringList{"00000010-37|", "00000020-37|" + de20, "00000030-37|" + de30, "00000060-37|", "00000040-37|" + de40}));

    t->chkMarcar->click();
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 5);
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().responder(Resposta::Nao).arquivo(caminho).responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    const QString linhas =
        QStringLiteral("00000020-37 (título): %1\n00000030-37 (título): %2\n00000040-37 (baixa): %3").arg(de20, de30, de40);
    EXPECT_EQ(
        textos().first(),
        QStringLiteral("3 dos itens marcados podem já estar com o banco, embora o sistema os tenha como não enviados:\n%1\n\n"
                       "Enviados de novo, eles podem ser registrados ou cumpridos duas vezes pelo banco: confira com o"
                       " banco antes de enviá-los.\n\nDeseja incluí-los na remessa mesmo assim ? Com \"Não\", eles ficam"
                       " fora desta remessa.")
            .arg(linhas));
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, std::optional(Resposta::Nao));
    EXPECT_EQ(textos().last(), QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo."
                                              "\r\n\r\nFicaram fora desta remessa, como pedido:\r\n%2")
                                   .arg(caminho, QString(linhas).replace(u'\n', QStringLiteral("\r\n"))));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(Cod_Titulo, ',') FROM (SELECT Cod_Titulo FROM TBTITULO"
                                                  " WHERE numero_registro = 1 AND data_registro = '15/03/2024' ORDER BY 1)")),
              QVariant(QStringLiteral("1,6")));
    EXPECT_EQ(valor(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")), 0);
    EXPECT_EQ(atencoesDaLista(*t), (QStringList{"00000020-37|" + de20, "00000030-37|" + de30, "00000040-37|" + de40}));

    // Listed unmarked, ticked, and then carried by a remittance a restore
    // took back (a restore on another workstation): the run is refused,
    // naming it with why, and nothing is made.
    inserirTitulo({.cod = 7, .nosso = QStringLiteral("00000070"), .vencimento = QStringLiteral("25/04/2024")});
    t->CmdPesquisa->click();
    marcarLinhas(*t, {QStringLiteral("00000070-37R")});
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 1);
    retomada(3, QStringLiteral("14/03/2024"), QStringLiteral("COBR400_3.txt"), {{QStringLiteral("G"), 7, 70}});
    amb.roteiro().limpar();
    const QString segundo = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("segundo.txt"));
    amb.roteiro().arquivo(segundo).responder(Resposta::Ok);
    t->CmdImp->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Depois que a lista foi pesquisada, um item marcado que o sistema tem como não"
                                                   " enviado passou a ter aviso em \"Atenção\":\r\n00000070-37 (título): Levado"
                                                   " na remessa 3 de 14/03/2024 (arquivo COBR400_3.txt), desfeita por um"
                                                   " restore: o banco pode já tê-lo\r\nA remessa não foi gerada. Pesquise a"
                                                   " lista de novo e confira com o banco antes de enviar esse item.")});
    EXPECT_FALSE(QFileInfo::exists(segundo));
    EXPECT_EQ(valor(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = 7")), 0);
}

// A remittance of title 8 and of title 4's write-off request, made, its file
// left under its temporary name (the run stopped after its commit), then
// undone: the bank, which had it, registered title 8 and wrote off title 4
// since. Title 9, collected without registration and paid, no remittance
// carried; title 6, paid, of another carteira, neither. "Banco já tem" asks,
// naming the ticked rows "Atenção" marks (not the others), default "Não". It
// records the rows it can and names each one it cannot, with why: never all
// or nothing. A row changed since the list was searched, or one no
// remittance carried that the bank did not collect without registration, is
// named and left as it is; title 9 is recorded as the bank's answer shows it
// and is offered no more; the others are held as sent by that remittance
// (title 8 with its "G" row), restamped, and leave the list. With nothing it
// can record, nothing is written and the list stays as ticked. The undone
// remittance's file is still never told ready to transmit.
TEST_F(TelaAtencao, OQueOBancoJaTemFicaEnviadoPelaRemessaQueOLevou)
{
    inserirTitulo({.cod = 8, .nosso = QStringLiteral("00000080"), .vencimento = QStringLiteral("25/04/2024")});
    inserirTitulo({.cod = 9, .nosso = QStringLiteral("00000090"), .vencimento = QStringLiteral("25/04/2024")});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString pasta = Caminhos::pastaRemessas();
    const QString caminho = QDir(pasta).filePath(QStringLiteral("remessa.txt"));
    marcarLinhas(*t, {QStringLiteral("00000080-37R"), QStringLiteral("00000040-37B")});
    amb.roteiro().arquivo(caminho).responder(Resposta::Ok);
    remittance::definirParadaDeTeste([](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Confirmada)
            throw Erro(Erro::FalhaInterna, QStringLiteral("Memória insuficiente."));
    });
    t->CmdImp->click();
    remittance::definirParadaDeTeste({});
    const QStringList guardado = QDir(pasta).entryList({QStringLiteral("remessa.txt.*.gravando")}, QDir::Files);
    ASSERT_EQ(guardado.size(), 1);
    const remittance::ChaveRemessa chave{Cedente, QStringLiteral("15/03/2024"), 1};
    remittance::desfazerRemessa(gCnnBanco, chave, remittance::itensDaRemessa(gCnnBanco, chave));
    ASSERT_EQ(valor(QStringLiteral("SELECT count(*) FROM TBREMESSA_GRAVADA WHERE Situacao = 'D'")), 1);
    aplicarRetorno({{QStringLiteral("00000080"), 2, QStringLiteral("15/03/2024")},
                    {QStringLiteral("00000040"), 10, QStringLiteral("15/03/2024")},
                    {QStringLiteral("00000090"), 6, QStringLiteral("15/03/2024"), QStringLiteral("805998")},
                    {QStringLiteral("00000060"), 6, QStringLiteral("15/03/2024")}});
    t->CmdPesquisa->click();
    const QString de80 = QStringLiteral("O banco já registrou este título: ENTRADA CONFIRMADA em 15/03/2024");
    const QString de90 = QStringLiteral("O banco já cobrou este título: LIQUIDAÇÃO em 15/03/2024");
    const QString de60 = QStringLiteral("O banco já recebeu o pagamento deste título: LIQUIDAÇÃO em 15/03/2024");
    const QString de40 = QStringLiteral("O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 15/03/2024");
    ASSERT_EQ(atencoesDaLista(*t), (QStringList{"00000010-37|", "00000020-37|", "00000030-37|", "00000060-37|" + de60,
                                                "00000080-37|" + de80, "00000090-37|" + de90, "00000040-37|" + de40}));
    const QString listado80 =
        gCnnBanco.valorUnico(QStringLiteral("SELECT Ult_atualizacao FROM TBTITULO WHERE Cod_Titulo = 8")).toString();
    const QString listado40 =
        gCnnBanco.valorUnico(QStringLiteral("SELECT ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")).toString();

    // Nothing ticked with a mark: told so.
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000010-37R")});
    amb.roteiro().responder(Resposta::Ok);
    t->CmdBancoTem->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque na lista os itens com \"Atenção\" que o banco já tem, conferidos"
                                                   " com ele.")});

    // "Não" to the question: nothing changes.
    const auto antes = lista::retrato();
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000010-37R"), QStringLiteral("00000080-37R"), QStringLiteral("00000090-37R"),
                      QStringLiteral("00000040-37B")});
    amb.roteiro().responder(Resposta::Nao);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_EQ(textos().first(),
              QStringLiteral("Confirma que o banco já tem estes 3 itens ? Confira com o banco antes de confirmar.\n"
                             "00000080-37 (título): %1\n00000090-37 (título): %2\n00000040-37 (baixa): %3\n\n"
                             "Eles deixam a lista e ficam como enviados pela remessa que os levou; o título que o banco"
                             " cobrou sem registro fica como o banco o mostra: pago, sem remessa.")
                  .arg(de80, de90, de40));
    EXPECT_EQ(amb.roteiro().ultima().botoes, plataforma::Botoes::SimNao);
    EXPECT_EQ(amb.roteiro().ultima().padrao, std::optional(Resposta::Nao));
    EXPECT_EQ(lista::retrato(), antes);

    // Title 6, which no remittance carried and the bank did not collect
    // without registration, alone: nothing can be recorded, nothing is
    // written, and the list stays as ticked.
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000060-37R")});
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().first(),
              QStringLiteral("Confirma que o banco já tem este item ? Confira com o banco antes de confirmar.\n"
                             "00000060-37 (título): %1\n\nEle deixa a lista e fica como enviado pela remessa que o levou.")
                  .arg(de60));
    EXPECT_EQ(textos().last(), QStringLiteral("Nada foi registrado:\n00000060-37 (título): nenhuma remessa o levou, e por"
                                              " nenhuma o banco pode tê-lo recebido.\n\nPesquise a lista de novo."));
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(lista::retrato(), antes);
    EXPECT_EQ(t->lvwRelaciona->quantidadeMarcada(), 1);

    // The request changed on another workstation after the list was
    // searched; titles 6, 8 and 9 ticked with it. Titles 8 and 9 are
    // recorded; the request and title 6 are named with why, and left as
    // they are.
    gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET ult_atualizacao = '15/03/2024 11:00:00'"
                                      " WHERE cod_alteracao = 1"));
    const qint64 proximoLog = valor(QStringLiteral("SELECT max(cod_alteracao) + 1 FROM TBALTERACAO_TITULO"));
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000060-37R"), QStringLiteral("00000080-37R"), QStringLiteral("00000090-37R"),
                      QStringLiteral("00000040-37B")});
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().last(),
              QStringLiteral("Registrado que o banco já tem:\n00000080-37 (título), na remessa 1 de 15/03/2024;\n"
                             "00000090-37 (título), como o banco o mostra: LIQUIDAÇÃO em 15/03/2024, sem remessa.\n\n"
                             "Não foram registrados:\n00000060-37 (título): nenhuma remessa o levou, e por nenhuma o banco"
                             " pode tê-lo recebido;\n00000040-37 (baixa): não está mais como a lista o mostra (foi enviado,"
                             " alterado ou excluído, ou o aviso de \"Atenção\" mudou).\n\n"
                             "Confira esses itens na lista, que é pesquisada de novo."));
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro || ':' || cod_ocorrencia"
                                                  " FROM TBTITULO WHERE Cod_Titulo = 9")),
              QVariant(QStringLiteral("15/03/2024:0:6")));
    EXPECT_EQ(
        valor(QStringLiteral("SELECT count(*) FROM TBALTERACAO_TITULO WHERE situacao_titulo = 'G' AND nosso_numero = '90'")), 0);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro FROM TBTITULO"
                                                  " WHERE Cod_Titulo = 6")),
              QVariant(QStringLiteral(":0")));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")),
              QVariant(qint64(0)));
    EXPECT_EQ(atencoesDaLista(*t),
              (QStringList{"00000010-37|", "00000020-37|", "00000030-37|", "00000060-37|" + de60, "00000040-37|" + de40}));

    // Searched again: the request held as sent by remittance 1 of 15/03/2024.
    const QString listadoDeNovo40 =
        gCnnBanco.valorUnico(QStringLiteral("SELECT ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")).toString();
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000040-37B")});
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().last(),
              QStringLiteral("Registrado que o banco já tem:\n00000040-37 (baixa), na remessa 1 de 15/03/2024."));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro || ':' || cod_ocorrencia"
                                                  " FROM TBTITULO WHERE Cod_Titulo = 8")),
              QVariant(QStringLiteral("15/03/2024:1:2")));
    EXPECT_NE(gCnnBanco.valorUnico(QStringLiteral("SELECT Ult_atualizacao FROM TBTITULO WHERE Cod_Titulo = 8")).toString(),
              listado80);
    EXPECT_EQ(
        gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(cod_alteracao || ':' || nosso_numero || ':' || data_remessa"
                                            " || ':' || num_remessa) FROM TBALTERACAO_TITULO WHERE situacao_titulo = 'G'"
                                            " AND cod_cedente = ? AND nosso_numero = '80'"),
                             {Cedente}),
        QVariant(QStringLiteral("%1:80:15/03/2024:1").arg(proximoLog)));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa || ':' || num_remessa || ':' || Resposta_sem_envio"
                                                  " FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")),
              QVariant(QStringLiteral("15/03/2024:1:10 15/03/2024")));
    const QString carimbo40 =
        gCnnBanco.valorUnico(QStringLiteral("SELECT ult_atualizacao FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")).toString();
    EXPECT_NE(carimbo40, listadoDeNovo40);
    EXPECT_NE(carimbo40, listado40);
    EXPECT_EQ(atencoesDaLista(*t), (QStringList{"00000010-37|", "00000020-37|", "00000030-37|", "00000060-37|" + de60}));

    // The undone remittance's file, kept under its temporary name, is never
    // told ready, nor named: the database holds only these two of what it
    // carried as sent.
    const QString contado = remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadas(gCnnBanco)).texto;
    EXPECT_TRUE(contado.contains(QStringLiteral("Não o transmita"))) << contado.toStdString();
    EXPECT_FALSE(contado.contains(QStringLiteral("Lorvex"))) << contado.toStdString();
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(guardado.first())));
}

// Title 4's write-off request, and two alteration requests of it, carried by
// remittance 1 of 15/03/2024 and held as not sent (the remittance undone
// after it was transmitted): the bank refused the write-off (16) and the
// first alteration (18), and did the second (14). Title 3, which a
// remittance a restore took back carried, the bank refused (03), which its
// mark does not tell. "Banco já tem" says of each refused row that the bank
// refused it and did not do it, both in its question and in what it
// recorded, never only that it leaves the list as sent: the clerk does not
// take a refused write-off as done. The row the bank did is told as before.
TEST_F(TelaAtencao, OQueOBancoRecusouEDitoRecusadoNoBancoJaTem)
{
    inserirAlteracao(5, QStringLiteral("A"), QStringLiteral("00000040"), 0);
    inserirAlteracao(6, QStringLiteral("A"), QStringLiteral("00000040"), 0);
    const qint64 cod = registrarRemessa(1, QStringLiteral("15/03/2024"));
    for (const auto &[tipo, item, resposta] :
         {std::tuple{"B", 1, "16 15/03/2024"}, std::tuple{"A", 5, "18 15/03/2024"}, std::tuple{"A", 6, "14 15/03/2024"}}) {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                          " data_remessa, num_remessa) VALUES (?, ?, ?, ?, 40, '15/03/2024', 1)"),
                           {cod, QString::fromLatin1(tipo), item, Cedente});
        gCnnBanco.executar(QStringLiteral("UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = ? WHERE cod_alteracao = ?"),
                           {QString::fromLatin1(resposta), item});
    }
    retomada(1, QStringLiteral("14/03/2024"), QStringLiteral("F1.txt"), {{QStringLiteral("G"), 3, 30}});
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 3, data_ocorrencia = '15/03/2024' WHERE Cod_Titulo = 3"));
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString baixa = QStringLiteral("00000040-37 (baixa): O banco recusou este pedido: INSTRUÇÃO REJEITADA em"
                                         " 15/03/2024; a baixa não foi feita");
    const QString recusada = QStringLiteral("00000040-37 (alteração): O banco recusou este pedido: ALTERAÇÃO REJEITADA em"
                                            " 15/03/2024; a alteração não foi feita");
    const QString feita = QStringLiteral("00000040-37 (alteração): O banco pode já ter este pedido: VENCIMENTO ALTERADO em"
                                         " 15/03/2024");

    // The refused write-off alone: the question says the bank refused it.
    const auto antes = lista::retrato();
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000040-37B")});
    amb.roteiro().responder(Resposta::Nao);
    t->CmdBancoTem->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma que o banco já tem este item ? Confira com o banco antes de"
                                                   " confirmar.\n%1\n\nEle deixa a lista e fica como enviado pela remessa"
                                                   " que o levou, mas o banco o recusou: a baixa não foi feita.")
                                        .arg(baixa)});
    EXPECT_EQ(lista::retrato(), antes);

    // The four: the three the bank refused are named, with what it did not
    // do; then recorded, each refused one told so.
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000030-37R"), QStringLiteral("00000040-37B"), QStringLiteral("00000040-37A")});
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 2);
    const QString titulo = QStringLiteral("00000030-37 (título): Levado na remessa 1 de 14/03/2024 (arquivo F1.txt), desfeita"
                                          " por um restore: o banco pode já tê-lo");
    EXPECT_EQ(textos().first(), QStringLiteral("Confirma que o banco já tem estes 4 itens ? Confira com o banco antes de"
                                               " confirmar.\n%1\n%2\n%3\n%4\n\nEles deixam a lista e ficam como enviados"
                                               " pela remessa que os levou.\n\nMas o banco recusou 3 deles:\n00000030-37"
                                               " (título): o título não foi registrado;\n00000040-37 (baixa): a baixa não foi"
                                               " feita;\n00000040-37 (alteração): a alteração não foi feita.")
                                    .arg(titulo, baixa, recusada, feita));
    EXPECT_EQ(textos().last(), QStringLiteral("Registrado que o banco já tem:\n00000030-37 (título), na remessa 1 de 14/03/2024,"
                                              " que o banco recusou: o título não foi registrado;\n00000040-37 (baixa), na"
                                              " remessa 1 de 15/03/2024, que o banco recusou: a baixa não foi feita;\n"
                                              "00000040-37 (alteração), na remessa 1 de 15/03/2024, que o banco recusou: a"
                                              " alteração não foi feita;\n00000040-37 (alteração), na remessa 1 de"
                                              " 15/03/2024."));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro || ':' || cod_ocorrencia"
                                                  " FROM TBTITULO WHERE Cod_Titulo = 3")),
              QVariant(QStringLiteral("14/03/2024:1:3")));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT group_concat(cod_alteracao || ':' || data_remessa || ':' || num_remessa"
                                                  " || ':' || Resposta_sem_envio, '|') FROM (SELECT * FROM TBALTERACAO_TITULO"
                                                  " WHERE cod_alteracao IN (1, 5, 6) ORDER BY cod_alteracao)")),
              QVariant(QStringLiteral("1:15/03/2024:1:16 15/03/2024|5:15/03/2024:1:18 15/03/2024|6:15/03/2024:1:14 15/03/2024")));
}

// Title 4's write-off request, an alteration of title 8 and one of title 9,
// carried by remittance 1 of 15/03/2024 and held as not sent (the
// remittance undone after it was transmitted): the bank refused the first
// two (16, 18) and did the third (14). The list marks each refused one as
// refused, with what was not done; the run's question names them so, apart
// from the one the bank may have, without saying they may be done twice,
// and with "Sim" preselected while only they are named: the clerk does not
// withhold a write-off the bank never did. The write-off done the next day
// (10) is marked by that answer, and "Banco já tem" no longer tells it
// refused.
TEST_F(TelaAtencao, OPedidoQueOBancoRecusouEMarcadoRecusadoAteQueOBancoOFaca)
{
    for (const qint64 cod : {8, 9})
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("%1").arg(cod * 10, 8, 10, QLatin1Char('0')),
                       .vencimento = QStringLiteral("25/04/2024"),
                       .numeroRegistro = 1});
    inserirAlteracao(5, QStringLiteral("A"), QStringLiteral("00000080"), 0);
    inserirAlteracao(6, QStringLiteral("A"), QStringLiteral("00000090"), 0);
    const qint64 cod = registrarRemessa(1, QStringLiteral("15/03/2024"));
    for (const auto &[tipo, item, nosso] : {std::tuple{"B", 1, 40}, std::tuple{"A", 5, 80}, std::tuple{"A", 6, 90}})
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente, Nosso_Numero,"
                                          " data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, '15/03/2024', 1)"),
                           {cod, QString::fromLatin1(tipo), item, Cedente, nosso});
    aplicarRetorno({{QStringLiteral("00000040"), 16, QStringLiteral("15/03/2024")},
                    {QStringLiteral("00000080"), 18, QStringLiteral("15/03/2024")},
                    {QStringLiteral("00000090"), 14, QStringLiteral("15/03/2024")}});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString de40 = QStringLiteral("O banco recusou este pedido: INSTRUÇÃO REJEITADA em 15/03/2024; a baixa não foi feita");
    const QString de80 = QStringLiteral(
        "O banco recusou este pedido: ALTERAÇÃO REJEITADA em 15/03/2024; a alteração não foi feita");
    const QString de90 = QStringLiteral("O banco pode já ter este pedido: VENCIMENTO ALTERADO em 15/03/2024");
    EXPECT_EQ(atencoesDaLista(*t), (QStringList{"00000010-37|", "00000020-37|", "00000030-37|", "00000060-37|",
                                                "00000040-37|" + de40, "00000080-37|" + de80, "00000090-37|" + de90}));
    const QString nenhuma = QStringLiteral("Nenhuma remessa foi gerada: todos os itens marcados ficaram fora dela, como pedido"
                                           " (veja a coluna \"Atenção\").");

    // The two refused: named as such, "Sim" preselected; "Não" leaves them
    // out.
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000040-37B"), QStringLiteral("00000080-37A")});
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Ok);
    t->CmdImp->click();
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("2 dos itens marcados foram recusados pelo banco, embora o sistema os tenha como não"
                                          " enviados:\n00000040-37 (baixa): %1\n00000080-37 (alteração): %2\n\nO banco os"
                                          " recebeu e não fez o que eles pediam: confira com o banco o motivo de cada recusa"
                                          " antes de enviá-los de novo.\n\nDeseja incluí-los na remessa mesmo assim ? Com"
                                          " \"Não\", eles ficam fora desta remessa.")
                               .arg(de40, de80),
                           nenhuma}));
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, std::optional(Resposta::Sim));

    // With the one the bank may have: each named with its own words, "Não"
    // preselected.
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000040-37B"), QStringLiteral("00000090-37A")});
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Ok);
    t->CmdImp->click();
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Um dos itens marcados pode já estar com o banco, embora o sistema o tenha como não"
                                          " enviado:\n00000090-37 (alteração): %1\n\nEnviado de novo, ele pode ser registrado"
                                          " ou cumprido duas vezes pelo banco: confira com o banco antes de enviá-lo.\n\nUm dos"
                                          " itens marcados foi recusado pelo banco, embora o sistema o tenha como não"
                                          " enviado:\n00000040-37 (baixa): %2\n\nO banco o recebeu e não fez o que ele pedia:"
                                          " confira com o banco o motivo da recusa antes de enviá-lo de novo.\n\nDeseja"
                                          " incluí-los na remessa mesmo assim ? Com \"Não\", eles ficam fora desta remessa.")
                               .arg(de90, de40),
                           nenhuma}));
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, std::optional(Resposta::Nao));

    // The write-off done the next day: marked by that answer, and "Banco já
    // tem" tells nothing refused.
    aplicarRetorno({{QStringLiteral("00000040"), 10, QStringLiteral("16/03/2024")}});
    t->CmdPesquisa->click();
    const QString feita40 = QStringLiteral("O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 16/03/2024");
    EXPECT_EQ(atencoesDaLista(*t), (QStringList{"00000010-37|", "00000020-37|", "00000030-37|", "00000060-37|",
                                                "00000040-37|" + feita40, "00000080-37|" + de80, "00000090-37|" + de90}));
    amb.roteiro().limpar();
    marcarLinhas(*t, {QStringLiteral("00000040-37B")});
    amb.roteiro().responder(Resposta::Nao);
    t->CmdBancoTem->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma que o banco já tem este item ? Confira com o banco antes de"
                                                   " confirmar.\n00000040-37 (baixa): %1\n\nEle deixa a lista e fica como"
                                                   " enviado pela remessa que o levou.")
                                        .arg(feita40)});
}

// A title the bank collected without registration, in every order of its
// answers (lista::ordensDasRespostas): its payment then the tariff debit,
// or the other way round, in one day or two (the later day's answer applied
// first, with no species, the refusal of its entry too: the payment moves
// the title all the same). The list marks it by its payment whatever answer
// came after it, and the run's question names that payment: on "Não" it
// stays out and the other title ticked goes alone; on
// "Sim" it goes. A second title of the same answers recorded by "Banco já
// tem" is held on its payment's date. The tariff debit alone is no payment:
// that title is marked by the debit and goes on "Sim" too.
TEST_F(TelaAtencao, OTituloCobradoENomeadoPeloPagamentoQualquerQueSejaARespostaDepoisDele)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    qint64 cod = 100;
    for (const lista::OrdemDasRespostas &ordem : lista::ordensDasRespostas()) {
        SCOPED_TRACE(ordem.nome);
        ++cod;
        // The title run, one of the same answers for "Banco já tem", and a
        // title the bank never answered for.
        const qint64 tem = cod + 100;
        const qint64 outro = cod + 200;
        const auto nossoDe = [](qint64 c) { return QStringLiteral("%1").arg(c, 8, 10, QLatin1Char('0')); };
        for (const qint64 c : {cod, tem, outro})
            inserirTitulo({.cod = c, .nosso = nossoDe(c), .vencimento = QStringLiteral("25/04/2024")});
        for (const QList<lista::RespostaDoArquivo> &arquivo : ordem.arquivos) {
            QList<RespostaBanco> respostas;
            for (const lista::RespostaDoArquivo &r : arquivo)
                for (const qint64 c : {cod, tem})
                    respostas << RespostaBanco{nossoDe(c), r.ocorrencia, r.data, r.especie};
            aplicarRetorno(respostas);
        }
        ASSERT_EQ(valor(QStringLiteral("SELECT Cod_Carteira FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}), 12);
        const bool pago = !ordem.pagamento.isEmpty();
        const QString marca = pago ? QStringLiteral("O banco já cobrou este título: ") + ordem.pagamento
                                   : QStringLiteral("O banco já respondeu por este título: ") + ordem.resposta;
        const QString nosso = nossoDe(cod) + QStringLiteral("-37");
        const QString linha = nosso + QStringLiteral(" (título): ") + marca;
        const QString pergunta = QStringLiteral("Um dos itens marcados pode já estar com o banco, embora o sistema o tenha como"
                                                " não enviado:\n%1\n\nEnviado de novo, ele pode ser registrado ou cumprido"
                                                " duas vezes pelo banco: confira com o banco antes de enviá-lo.\n\nDeseja"
                                                " incluí-lo na remessa mesmo assim ? Com \"Não\", ele fica fora desta"
                                                " remessa.")
                                     .arg(linha);
        t->CmdPesquisa->click();
        const QStringList marcas = atencoesDaLista(*t);
        for (const qint64 c : {cod, tem})
            EXPECT_TRUE(marcas.contains(nossoDe(c) + QStringLiteral("-37|") + marca)) << marcas.join(u'\n').toStdString();

        // "Não": the other title goes alone.
        const auto gerar = [&](const QStringList &linhas, Resposta resposta, const QString &nome) {
            amb.roteiro().limpar();
            marcarLinhas(*t, linhas);
            const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(nome);
            amb.roteiro().responder(resposta).arquivo(caminho).responder(Resposta::Ok);
            t->CmdImp->click();
            QFile arquivo(caminho);
            return std::pair{caminho, arquivo.open(QIODevice::ReadOnly) ? arquivo.readAll() : QByteArray()};
        };
        const QString pronto = QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.");
        const auto [semEle, deixado] = gerar({nosso + u'R', nossoDe(outro) + QStringLiteral("-37R")}, Resposta::Nao,
                                             QStringLiteral("n%1.txt").arg(cod));
        EXPECT_EQ(textos(), (QStringList{pergunta, pronto.arg(semEle)
                                                       + QStringLiteral("\r\n\r\nFicaram fora desta remessa, como"
                                                                        " pedido:\r\n")
                                                       + linha}));
        EXPECT_TRUE(deixado.contains(nossoDe(outro).toLatin1()));
        EXPECT_FALSE(deixado.contains(nossoDe(cod).toLatin1()));
        EXPECT_EQ(valor(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}), 0);

        // "Sim": it goes.
        const auto [comEle, levado] = gerar({nosso + u'R'}, Resposta::Sim, QStringLiteral("s%1.txt").arg(cod));
        EXPECT_EQ(textos(), (QStringList{pergunta, pronto.arg(comEle)}));
        EXPECT_TRUE(levado.contains(nossoDe(cod).toLatin1()));
        EXPECT_GT(valor(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}), 0);
        EXPECT_FALSE(atencoesDaLista(*t).join(u'\n').contains(nossoDe(cod)));
        if (!pago)
            continue;

        // "Banco já tem": held as the payment shows it.
        amb.roteiro().limpar();
        marcarLinhas(*t, {nossoDe(tem) + QStringLiteral("-37R")});
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdBancoTem->click();
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || ':' || numero_registro FROM TBTITULO"
                                                      " WHERE Cod_Titulo = ?"),
                                       {tem}),
                  QVariant(ordem.pagamento.right(10) + QStringLiteral(":0")))
            << textos().join(u'|').toStdString();
        EXPECT_FALSE(atencoesDaLista(*t).join(u'\n').contains(nossoDe(tem)));
    }
}

} // namespace
} // namespace fx::teste::remessa
