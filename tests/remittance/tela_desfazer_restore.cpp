// The undo after a restore: a remittance a restore took back may be at the
// bank, so the next run of the day gets a number of its own, "Banco já tem"
// records the taken-back rows under the remittance that carried them, and
// the undo of a later remittance lists and takes back only what that one
// carried, also in a database where a later run was given the same date and
// number as the remittance the restore took back.

#include "tests/remittance/tela_desfazer_apoio.h"

#include "core/arquivos/caminhos.h"
#include "maintenance/backup.h"
#include "maintenance/restore.h"
#include "maskfield/maskfield.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/frmremessa_rel.h"
#include "tests/support/janelas.h"

#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_DESFAZER;
using fx::remittance::FrmRemessa_REL;
using D = FrmRemessa_DESFAZER;
using R = FrmRemessa_REL;

const QString Hoje = QStringLiteral("15/03/2024");

// What the undo says of a date and number that hold only what "Banco já
// tem" recorded under a remittance a restore took back.
const QString RegistradosPeloBancoJaTem = QStringLiteral(
    "Nada a desfazer: %1 desta data e número foram registrados com \"Banco já tem\" como enviados pela remessa que o restore"
    " do banco de dados desfez, e ficam como estão");

// Titles 1 to 3 never sent; titles 4 and 5 registered earlier, with an
// alteration of title 4 (41) and a write-off of title 5 (51) not sent.
class DesfazerAposRestore : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        for (const qint64 cod : {1, 2, 3, 4, 5})
            inserirTitulo(
                {.cod = cod, .nosso = nosso(cod), .vencimento = QStringLiteral("25/04/2024"), .numeroRegistro = cod >= 4 ? 1 : 0});
        for (const qint64 cod : {4, 5})
            inserirAlteracao(900 + cod, QStringLiteral("G"), QString::number(cod * 10), 1);
        inserirAlteracao(41, QStringLiteral("A"), nosso(4), 0);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                          " ult_atualizacao) VALUES (41, 9, '', '02/03/2024 08:00:00')"));
        inserirAlteracao(51, QStringLiteral("B"), nosso(5), 0);
    }

    static QString nosso(qint64 titulo) { return QStringLiteral("%1").arg(titulo * 10, 8, 10, QLatin1Char('0')); }

    FrmRemessa_REL *lista()
    {
        auto *t = registro->obter<R>(R::Nome);
        EXPECT_TRUE(t);
        if (t)
            pesquisarTodos(*t);
        return t;
    }

    // Ticks the rows named by nosso número and kind ("00000010-37R"), and
    // only them.
    static void marcar(FrmRemessa_REL &t, const QStringList &linhas)
    {
        marcarLinhas(t, linhas);
        EXPECT_EQ(t.lvwRelaciona->quantidadeMarcada(), linhas.size());
    }

    // A remittance of these rows made on the remittance screen, its file
    // named `nome`: the name the save dialog proposed.
    QString gerar(const QStringList &linhas, const QString &nome)
    {
        FrmRemessa_REL *t = lista();
        if (!t)
            return {};
        marcar(*t, linhas);
        amb.roteiro().limpar();
        amb.roteiro().arquivo(QDir(Caminhos::pastaRemessas()).filePath(nome)).responder(Resposta::Ok);
        t->CmdImp->click();
        EXPECT_EQ(textos().size(), 1) << textos().join(u'|').toStdString();
        EXPECT_TRUE(textos().value(0).startsWith(QStringLiteral("Arquivo '"))) << textos().join(u'|').toStdString();
        const auto &dialogos = amb.roteiro().dialogosMostrados();
        return dialogos.isEmpty() ? QString() : QFileInfo(dialogos.last().dialogo.nomeArquivo).fileName();
    }

    // The undo screen listing remittance `numero` of today, as a user types it.
    FrmRemessa_DESFAZER *desfazer(const QString &numero)
    {
        auto *t = registro->obter<D>(D::Nome);
        EXPECT_TRUE(t);
        if (!t)
            return nullptr;
        EXPECT_TRUE(ativar(*t));
        EXPECT_TRUE(focar(t->MskDataRemessa));
        QTest::keyClicks(t->MskDataRemessa, QStringLiteral("15032024"));
        EXPECT_TRUE(focar(t->TxtNumRemessa));
        QTest::keyClicks(t->TxtNumRemessa, numero);
        EXPECT_TRUE(focar(t->CmdPesquisa)); // the number's check runs the search
        return t;
    }

    // "situação nosso número" of each row the undo lists.
    static QStringList listados(const FrmRemessa_DESFAZER &t)
    {
        QStringList r;
        for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
            r << t.lvwRelaciona->celula(i, D::Situacao) + u' ' + t.lvwRelaciona->celula(i, D::NossoNumero);
        return r;
    }

    // "data:número" each title is registered with, and each request is
    // held as sent in, by its key.
    static QString titulo(qint64 cod)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT coalesce(data_registro, '') || ':' || numero_registro FROM TBTITULO"
                                       " WHERE Cod_Titulo = ?"),
                        {cod})
            .toString();
    }
    static QString pedido(qint64 cod)
    {
        return gCnnBanco
            .valorUnico(QStringLiteral("SELECT coalesce(data_remessa, '') || ':' || num_remessa FROM TBALTERACAO_TITULO"
                                       " WHERE cod_alteracao = ?"),
                        {cod})
            .toString();
    }
    // The "G" rows of a title's nosso número, as "data:número".
    static QStringList envios(qint64 cod)
    {
        QStringList r;
        for (Registros rs = gCnnBanco.consultar(QStringLiteral("SELECT data_remessa || ':' || num_remessa AS m FROM"
                                                               " TBALTERACAO_TITULO WHERE situacao_titulo = 'G' AND"
                                                               " cod_cedente = ? AND CAST(nosso_numero AS INTEGER) = ?"
                                                               " ORDER BY cod_alteracao"),
                                                {Cedente, cod * 10});
             !rs.fim(); rs.proximo())
            r << rs.texto(QStringLiteral("m"));
        return r;
    }
};

// A backup; remittance 1 of the day (titles 1 and 2, alteration 41); the
// backup restored, which takes remittance 1 back; a run of other rows the
// same day (title 3, write-off 51) gets number 2, named so in the proposed
// file name; the user, having checked with the bank, records with "Banco já
// tem" that the bank has the rows remittance 1 carried. The undo of
// remittance 2 lists and takes back only title 3 and write-off 51; the rows
// recorded with "Banco já tem" stay as recorded, and the undo of remittance
// 1 has nothing to take back: it says that what its date and number hold is
// what "Banco já tem" recorded under the remittance the restore took back.
TEST_F(DesfazerAposRestore, ODesfazerDaRemessaSeguinteLevaSoOQueElaLevou)
{
    const QString backup = QDir(amb.raiz()).filePath(QStringLiteral("manha.mdb"));
    backup::copiarBanco(gCnnBanco, backup);
    EXPECT_TRUE(gerar({QStringLiteral("00000010-37R"), QStringLiteral("00000020-37R"), QStringLiteral("00000040-37A")},
                      QStringLiteral("F1.txt"))
                    .startsWith(QStringLiteral("COBR400_1_")));
    ASSERT_EQ(titulo(1), Hoje + QStringLiteral(":1"));

    restauracao::Opcoes o;
    o.continuar = [](const plataforma::Caixa &, const QString &) { return true; };
    ASSERT_TRUE(restauracao::restaurar(gCnnBanco, backup, o).confirmado());
    ASSERT_EQ(titulo(1), QStringLiteral(":0"));

    // The later run: title 3 and write-off 51, never carried by remittance
    // 1, are not marked.
    EXPECT_EQ(gerar({QStringLiteral("00000030-37R"), QStringLiteral("00000050-37B")}, QStringLiteral("F2.txt")).left(10),
              QStringLiteral("COBR400_2_"));
    EXPECT_EQ(titulo(3), Hoje + QStringLiteral(":2"));
    EXPECT_EQ(pedido(51), Hoje + QStringLiteral(":2"));

    // "Banco já tem" for what remittance 1 carried.
    FrmRemessa_REL *rel = lista();
    ASSERT_TRUE(rel);
    marcar(*rel, {QStringLiteral("00000010-37R"), QStringLiteral("00000020-37R"), QStringLiteral("00000040-37A")});
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    rel->CmdBancoTem->click();
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().last(), QStringLiteral("Registrado que o banco já tem:\n00000010-37 (título), na remessa 1 de %1;\n"
                                              "00000020-37 (título), na remessa 1 de %1;\n00000040-37 (alteração), na"
                                              " remessa 1 de %1.")
                                   .arg(Hoje));
    const auto recordado = [this] {
        return QStringList{titulo(1), titulo(2), pedido(41), envios(1).join(u','), envios(2).join(u',')};
    };
    const QString um = Hoje + QStringLiteral(":1");
    ASSERT_EQ(recordado(), (QStringList{um, um, um, um, um}));

    FrmRemessa_DESFAZER *t = desfazer(QStringLiteral("2"));
    ASSERT_TRUE(t);
    EXPECT_EQ(listados(*t), (QStringList{QStringLiteral("Baixado 00000050-37"), QStringLiteral("Gerado 00000030-37")}));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, D::Sucesso}));
    EXPECT_EQ(titulo(3), QStringLiteral(":0"));
    EXPECT_TRUE(envios(3).isEmpty());
    EXPECT_EQ(pedido(51), QStringLiteral(":0"));
    EXPECT_EQ(recordado(), (QStringList{um, um, um, um, um}));
    EXPECT_EQ(remittance::situacaoDaRemessa(gCnnBanco, Hoje, 1), remittance::SituacaoDaRemessa::SemItens);
    EXPECT_EQ(remittance::itensDaRemessa(gCnnBanco, {Cedente, Hoje, 1}).size(), 0);

    // The undo of remittance 1 finds under its date and number only what
    // "Banco já tem" recorded, and says so.
    t = desfazer(QStringLiteral("1"));
    ASSERT_TRUE(t);
    EXPECT_EQ(listados(*t), QStringList());
    EXPECT_EQ(t->LblRegs->text(), RegistradosPeloBancoJaTem.arg(QStringLiteral("2 títulos e 1 pedido")));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    EXPECT_EQ(recordado(), (QStringList{um, um, um, um, um}));
}

// A database where a run was given the date and number of a remittance a
// restore took back (before the day's number counted past it): remittance 3
// of 02/03/2024, taken back, carried title 1, alteration 41 and title 6;
// the later remittance 3 carried title 2, write-off 51 and title 6 again.
// Titles 1 and 6 (the one the later one carried too) and alteration 41 hold
// that date and number through "Banco já tem". The undo of remittance 3
// lists and takes back only the later one's items, whether the later one has
// its run's record or was made by an earlier version without one (its items
// derived under key 0), and afterwards finds nothing of it left to take
// back, and says that what is left is what "Banco já tem" recorded.
TEST_F(DesfazerAposRestore, ODesfazerDeUmNumeroDadoDeNovoDeixaOQueORestoreDesfez)
{
    const struct {
        const char *nome;
        bool comRegistro;
    } casos[] = {{"a remessa com o registro da sua geração", true}, {"a remessa de uma versão anterior", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        for (const char *tabela : {"TBTITULO", "TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBALTERACAO_TITULO", "TBREMESSA",
                                   "TBREMESSA_ITEM", "TBREMESSA_RETOMADA"})
            gCnnBanco.executar(QStringLiteral("DELETE FROM %1").arg(QLatin1String(tabela)));
        const auto levado = [](qint64 codRemessa, const char *tipo, qint64 item, qint64 valor) {
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_ITEM (Cod_remessa, Tipo, Cod_item, Cod_cedente,"
                                              " Nosso_Numero, data_remessa, num_remessa) VALUES (?, ?, ?, ?, ?, ?, 3)"),
                               {codRemessa, QString::fromLatin1(tipo), item, Cedente, valor, DataRemessa});
        };
        // The remittance taken back, and what it carried.
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA_RETOMADA (Cod_remessa, Cod_cedente, data_remessa,"
                                          " num_remessa, Nome_arquivo) VALUES (1, ?, ?, 3, 'F1.txt')"),
                           {Cedente, DataRemessa});
        levado(1, "G", 1, 10);
        levado(1, "A", 41, 40);
        levado(1, "G", 6, 60);
        // The later remittance of the same date and number, made after the
        // restore.
        const qint64 depois = c.comRegistro ? 2 : 0;
        if (c.comRegistro)
            gCnnBanco.executar(QStringLiteral("INSERT INTO TBREMESSA (Cod_remessa, Cod_cedente, data_remessa, num_remessa)"
                                              " VALUES (2, ?, ?, 3)"),
                               {Cedente, DataRemessa});
        levado(depois, "G", 2, 20);
        levado(depois, "B", 51, 50);
        levado(depois, "G", 6, 60);
        for (const qint64 cod : {1, 2, 4, 5, 6})
            inserirTitulo({.cod = cod,
                           .nosso = nosso(cod),
                           .vencimento = QStringLiteral("25/04/2024"),
                           .numeroRegistro = cod == 4 || cod == 5 ? 1 : 3});
        for (const qint64 cod : {1, 2, 6})
            inserirAlteracao(900 + cod, QStringLiteral("G"), QString::number(cod * 10), 3);
        inserirAlteracao(41, QStringLiteral("A"), nosso(4), 3);
        inserirAlteracao(51, QStringLiteral("B"), nosso(5), 3);

        QStringList itens;
        for (const remittance::ItemRemessa &i : remittance::itensDaRemessa(gCnnBanco, {Cedente, DataRemessa, 3}))
            itens << respostas::letraDoTipo(i.tipo) + u' ' + QString::number(i.nossoNumero.toLongLong())
                         + (i.mantido ? QStringLiteral(" mantido") : QString());
        EXPECT_EQ(itens, (QStringList{QStringLiteral("G 60"), QStringLiteral("B 50"), QStringLiteral("G 20")}));

        FrmRemessa_DESFAZER *t = registro->obter<D>(D::Nome);
        ASSERT_TRUE(t);
        ASSERT_TRUE(ativar(*t));
        ASSERT_TRUE(focar(t->MskDataRemessa));
        QTest::keyClicks(t->MskDataRemessa, QStringLiteral("02032024"));
        ASSERT_TRUE(focar(t->TxtNumRemessa));
        QTest::keyClicks(t->TxtNumRemessa, QStringLiteral("3"));
        ASSERT_TRUE(focar(t->CmdPesquisa));
        EXPECT_EQ(listados(*t), (QStringList{QStringLiteral("Gerado 00000060-37"), QStringLiteral("Baixado 00000050-37"),
                                             QStringLiteral("Gerado 00000020-37")}));
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdDesfazer->click();
        EXPECT_EQ(textos(), (QStringList{D::Pergunta, D::Sucesso}));
        const QString tres = DataRemessa + QStringLiteral(":3");
        EXPECT_EQ((QStringList{titulo(1), titulo(2), titulo(6), pedido(41), pedido(51)}),
                  (QStringList{tres, QStringLiteral(":0"), QStringLiteral(":0"), tres, QStringLiteral(":0")}));
        EXPECT_EQ(envios(1), QStringList{tres});
        EXPECT_TRUE(envios(2).isEmpty());
        EXPECT_TRUE(envios(6).isEmpty());
        EXPECT_EQ(remittance::situacaoDaRemessa(gCnnBanco, DataRemessa, 3), remittance::SituacaoDaRemessa::SemItens);
        // Searched again, the date and number hold only what "Banco já
        // tem" recorded under the remittance taken back.
        ASSERT_TRUE(focar(t->MskDataRemessa));
        QTest::keyClicks(t->MskDataRemessa, QStringLiteral("02032024"));
        ASSERT_TRUE(focar(t->TxtNumRemessa));
        QTest::keyClicks(t->TxtNumRemessa, QStringLiteral("3"));
        ASSERT_TRUE(focar(t->CmdPesquisa));
        EXPECT_EQ(listados(*t), QStringList());
        EXPECT_EQ(t->LblRegs->text(), RegistradosPeloBancoJaTem.arg(QStringLiteral("1 título e 1 pedido")));
        EXPECT_FALSE(t->CmdDesfazer->isEnabled());
        registro->descarregar(D::Nome);
    }
}

} // namespace
} // namespace fx::teste::remessa
