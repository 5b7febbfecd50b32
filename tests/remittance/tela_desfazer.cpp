// The undo of a remittance: what it lists and takes back, the titles the
// bank has answered that stay registered and the requests it can have
// answered that stay sent (both listed with why), what the closing message
// and the footer tell, the fields typed as a user types them, and a failure
// that leaves everything as it was.

#include "tests/remittance/tela_desfazer_apoio.h"

#include "core/arquivos/caminhos.h"
#include "maskfield/maskfield.h"
#include "remittance/desfazer_dados.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "remittance/telas_dados.h"
#include "tests/support/gravadas.h"
#include "tests/support/janelas.h"
#include "tests/support/textoscortados.h"
#include "titles/base/titulolido.h"
#include "titles/consult/consulta.h"
#include "titles/edit/alteracao.h"
#include "titles/list/exclusao.h"
#include "titles/list/limpeza.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyleOptionViewItem>

#include <functional>
#include <iterator>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_DESFAZER;
using D = FrmRemessa_DESFAZER;

// Remittance 3 of 02/03/2024 of the first beneficiary carried six titles and
// two requests; the bank answered some of them (the alteration of title 4 by
// a return applied after the remittance). Remittance 4 of the same day and
// one of the other beneficiary are there to be left alone.
class DesfazerRemessa : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
        const struct {
            qint64 cod;
            const char *nosso;
            qint64 ocorrencia;
            qint64 remessa;
        } titulos[] = {
            {1, "00000010", 0, 3}, // no answer yet: reset
            {2, "00000011", 3, 3}, // rejected: reset
            {3, "00000012", 2, 3}, // registered by the bank (code 2): listed, stays with its "G" row
            {4, "00000013", 0, 3}, // its due date changed by the bank (14, below): listed, stays
            {5, "00000014", 6, 3}, // paid: listed, stays
            {6, "00000015", 0, 4}, // another remittance of the day
        };
        for (const auto &t : titulos) {
            inserirTitulo({.cod = t.cod,
                           .nosso = QString::fromLatin1(t.nosso),
                           .vencimento = QStringLiteral("10/04/2024"),
                           .valor = 10.0 * double(t.cod),
                           .numeroRegistro = t.remessa});
            definirOcorrencia(t.cod, t.ocorrencia);
            inserirAlteracao(10 + t.cod, QStringLiteral("G"), QString::number(QString::fromLatin1(t.nosso).toLongLong()),
                             t.remessa);
        }
        inserirAlteracao(21, QStringLiteral("A"), QStringLiteral("00000010"), 3); // of title 1
        inserirAlteracao(22, QStringLiteral("A"), QStringLiteral("00000013"), 3); // of title 4, answered (14): stays sent
        // The other beneficiary's title of the same nosso número, same remittance number and day.
        inserirTitulo({.cod = 7,
                       .nosso = QStringLiteral("00000010"),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .cedente = OutroCedente,
                       .numeroRegistro = 3});
        inserirAlteracao(17, QStringLiteral("G"), QStringLiteral("10"), 3, DataRemessa, OutroCedente);
        registrarComItens(3);
        registrarComItens(4);
        responderPeloBanco(QStringLiteral("00000013"), 14, QString());
    }

    // The bank's answer a title holds, with the date the bank gave it, of
    // which no record was kept (applied by an earlier version).
    static void responder(qint64 codTitulo, qint64 ocorrencia, const QString &data)
    {
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = ?, cod_ocorrencia_rejeitada = '',"
                                          " data_ocorrencia = ? WHERE Cod_Titulo = ?"),
                           {ocorrencia, data, codTitulo});
    }
    // An answer to an instruction as the upgrade carries it from an earlier
    // version, which did not record when it was applied: after the
    // remittance `ultimaRemessa` (a Cod_remessa) at the latest.
    static void guardarRespostaIncerta(const QString &nosso, qint64 ocorrencia, const QString &data, qint64 ultimaRemessa)
    {
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_RESPOSTA (Cod_cedente, Nosso_Numero, cod_ocorrencia,"
                                          " data_ocorrencia, Ultima_remessa, Incerta) VALUES (?, ?, ?, ?, ?, 1)"),
                           {Cedente, nosso.toLongLong(), ocorrencia, data, ultimaRemessa});
    }

    static qint64 numeroRegistro(qint64 cod)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = ?"), {cod})
            .toLongLong();
    }
    static bool temG(qint64 cod)
    {
        return contar(QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("cod_alteracao = ?"), {cod}) == 1;
    }
    static qint64 numRemessa(qint64 cod)
    {
        return gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {cod})
            .toLongLong();
    }

    FrmRemessa_DESFAZER *abrir()
    {
        auto *t = registro->obter<FrmRemessa_DESFAZER>(FrmRemessa_DESFAZER::Nome);
        EXPECT_TRUE(t);
        return t;
    }

    static QStringList coluna(const FrmRemessa_DESFAZER &t, int c)
    {
        QStringList r;
        for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
            r << t.lvwRelaciona->celula(i, c);
        return r;
    }

    // What the program's start tells of the remittance files left under
    // their temporary names.
    static QString recuperarAoIniciar()
    {
        return remittance::recuperarRemessas(gCnnBanco, remittance::remessasGravadas(gCnnBanco)).texto;
    }

    // Remittance 4's file, left under its temporary name by a run stopped
    // after its commit, holding `conteudo` (what the run wrote: `gravado`),
    // with its one title cleaned up since. The start tells the user the way
    // out; the user recovers the title, undoes the remittance on this screen
    // and starts again: the file goes only while it is what the run wrote,
    // and is otherwise kept and told of.
    void saidaDaRemessaLimpa(const QByteArray &conteudo, bool nomeOcupado)
    {
        const QByteArray gravado = QByteArrayLiteral("remessa 4 de 02/03/2024");
        const QString pasta = Caminhos::pastaRemessas();
        ASSERT_TRUE(QDir().mkpath(pasta));
        const QString nome = QDir(pasta).filePath(QStringLiteral("COBR400_4_02032024100000.txt"));
        const QString temporario = nome + QStringLiteral(".aB3dE9.gravando");
        const auto criar = [](const QString &caminho, const QByteArray &bytes) {
            QFile f(caminho);
            return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
        };
        ASSERT_TRUE(criar(temporario, conteudo));
        if (nomeOcupado) {
            ASSERT_TRUE(criar(nome, QByteArrayLiteral("outro")));
        }
        teste::inserirGravadaDoBanco({.pasta = pasta,
                                      .temporario = QFileInfo(temporario).fileName(),
                                      .nome = QFileInfo(nome).fileName(),
                                      .numero = 4,
                                      .resumo = remittance::resumoArquivoRemessa(gravado),
                                      .data = DataRemessa});
        titles::limpeza::limparTitulos(gCnnBanco, {6}, QStringLiteral("G"), QStringLiteral("TESTE"));
        ASSERT_EQ(remittance::situacaoDaRemessa(gCnnBanco, DataRemessa, 4), remittance::SituacaoDaRemessa::Limpa);
        const bool alterado = conteudo != gravado;
        if (alterado) {
            EXPECT_EQ(recuperarAoIniciar(),
                      QStringLiteral("O arquivo '%1', da remessa 4 de 02/03/2024, não é mais o que a remessa gravou: ele foi"
                                     " alterado ou trocado por outro, e por isso não recebeu o nome '%2'. Não o transmita. Os"
                                     " títulos dessa remessa foram excluídos pela limpeza, e por isso ela não aparece para ser"
                                     " desfeita: para gerá-la novamente, recupere-os em \"Ferramentas\" > \"Limpeza\" >"
                                     " \"Recuperar Títulos\" e desfaça a remessa; se não for gerá-la novamente, apague o"
                                     " arquivo '%1'.")
                          .arg(temporario, nome));
        } else {
            EXPECT_TRUE(recuperarAoIniciar().contains(QStringLiteral("já existe outro arquivo com o nome")));
        }

        // The way out: the title recovered, the remittance undone here.
        titles::limpeza::restaurarTitulos(gCnnBanco, {6});
        FrmRemessa_DESFAZER *t = abrir();
        ASSERT_TRUE(t);
        preencher(t, QStringLiteral("02032024"), QStringLiteral("4"));
        ASSERT_EQ(t->lvwRelaciona->quantidade(), 1);
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdDesfazer->click();
        EXPECT_EQ(textos(), (QStringList{D::Pergunta, QStringLiteral("Remessa desfeita com sucesso.")}));
        EXPECT_EQ(numeroRegistro(6), 0);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Situacao FROM TBREMESSA_GRAVADA")), QVariant(QStringLiteral("D")));

        const QString contado = alterado ? QStringLiteral("O arquivo '%1' ficou na pasta: a remessa 4 de 02/03/2024, que o"
                                                          " gravou, foi desfeita, e ele não é mais o que ela gravou (foi"
                                                          " alterado ou trocado por outro), por isso não foi apagado. Não o"
                                                          " transmita; apague-o se não precisar dele.")
                                               .arg(temporario)
                                         : QString();
        EXPECT_EQ(recuperarAoIniciar(), contado);
        EXPECT_EQ(QFileInfo::exists(temporario), alterado);
        EXPECT_EQ(contar(QStringLiteral("TBREMESSA_GRAVADA"), QStringLiteral("1 = 1")), alterado ? 1 : 0);
        if (nomeOcupado) {
            QFile f(nome);
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            EXPECT_EQ(f.readAll(), QByteArrayLiteral("outro"));
        }
    }

    // A remittance made on the remittance screen as a user makes it: the
    // rows named by nosso número and kind ("00000060-37A") ticked under
    // "Todos", "Gerar Remessa", its file named `nome` in the remittances'
    // folder; the boxes shown since.
    QStringList gerarPelaTela(const QStringList &marcar, const QString &nome)
    {
        using R = remittance::FrmRemessa_REL;
        auto *rel = registro->obter<R>(R::Nome);
        EXPECT_TRUE(rel);
        if (!rel)
            return {};
        rel->CmbSituacao->setCurrentIndex(3); // "Todos"
        rel->CmdPesquisa->click();
        for (int i = 0; i < rel->lvwRelaciona->quantidade(); ++i)
            if (marcar.contains(rel->lvwRelaciona->celula(i, R::NossoNumero) + rel->lvwRelaciona->celula(i, R::Tipo)))
                rel->lvwRelaciona->definirMarcado(i, true);
        EXPECT_EQ(rel->lvwRelaciona->quantidadeMarcada(), marcar.size());
        amb.roteiro().limpar();
        amb.roteiro().arquivo(QDir(Caminhos::pastaRemessas()).filePath(nome));
        amb.roteiro().responder(Resposta::Ok);
        rel->CmdImp->click();
        return textos();
    }

    // Types the filters as a user does and leaves the number field for the search button.
    void preencher(FrmRemessa_DESFAZER *t, const QString &data, const QString &numero)
    {
        ASSERT_TRUE(ativar(*t));
        ASSERT_TRUE(focar(t->MskDataRemessa));
        QTest::keyClicks(t->MskDataRemessa, data);
        ASSERT_TRUE(focar(t->TxtNumRemessa));
        QTest::keyClicks(t->TxtNumRemessa, numero);
        ASSERT_TRUE(focar(t->CmdPesquisa)); // the number's check runs the search
    }
};

TEST_F(DesfazerRemessa, ListaOQueARemessaLevouEPorqueOsTitulosRespondidosFicam)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    // Highest nosso número first (by value), then the newest update, then
    // the newest row; the alteration of title 4, which the bank answered, is
    // listed too.
    EXPECT_EQ(coluna(*t, D::NossoNumero), (QStringList{"00000014-37", "00000013-37", "00000013-37", "00000012-37", "00000011-37",
                                                       "00000010-37", "00000010-37"}));
    EXPECT_EQ(coluna(*t, D::Situacao), (QStringList{"Gerado", "Alterado", "Gerado", "Gerado", "Gerado", "Alterado", "Gerado"}));
    EXPECT_EQ(coluna(*t, D::Valor), (QStringList{"50,00", "", "40,00", "30,00", "20,00", "", "10,00"}));
    // The titles and the request the bank answered say why they stay; a
    // rejection shows its motives as the bank sent them ("0": none described).
    const QString fica = QStringLiteral(" - Não será desfeito: o banco já respondeu a este título");
    EXPECT_EQ(coluna(*t, D::Ocorrencia),
              (QStringList{QStringLiteral("LIQUIDAÇÃO") + fica,
                           QStringLiteral("VENCIMENTO ALTERADO - Não será desfeito: o banco já respondeu a este pedido"),
                           QStringLiteral("VENCIMENTO ALTERADO") + fica, QStringLiteral("ENTRADA CONFIRMADA") + fica,
                           QStringLiteral("ENTRADA REJEITADA - Motivo:"), QString(), QString()}));
    EXPECT_EQ(coluna(*t, D::OrdenaValor).first(), QStringLiteral("0000000000000000000000050"));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 3 títulos listados ficam"
                                                 " registrados; 1 pedido listado fica enviado"));
    EXPECT_TRUE(t->CmdDesfazer->isEnabled());

    // Another number of the same day: the one title of remittance 4.
    t->TxtNumRemessa->setText(QStringLiteral("4"));
    t->CmdPesquisa->click();
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 registro para ser desfeito"));
    t->TxtNumRemessa->setText(QStringLiteral("9"));
    t->CmdPesquisa->click();
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado para a data e número de remessa informados"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());

    // A remittance whose every title the bank answered is listed, and
    // nothing of it can be undone.
    definirOcorrencia(6, 2);
    t->TxtNumRemessa->setText(QStringLiteral("4"));
    t->CmdPesquisa->click();
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 1);
    EXPECT_EQ(t->LblRegs->text(),
              QStringLiteral("Nenhum registro pode ser desfeito: o banco já respondeu a todos os títulos listados"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    EXPECT_EQ(remittance::situacaoDaRemessa(gCnnBanco, DataRemessa, 4), remittance::SituacaoDaRemessa::SemItens);
    EXPECT_EQ(remittance::situacaoDaRemessa(gCnnBanco, DataRemessa, 3), remittance::SituacaoDaRemessa::Desfazivel);
}

// What the bank answered stays: a title it registered, paid, wrote off,
// protested... keeps its registration, its occurrence and its "G" row, and
// the list says why; only a title without an answer, or whose entry the bank
// refused, goes back among the candidates.
TEST_F(DesfazerRemessa, UmTituloQueOBancoRespondeuFicaRegistrado)
{
    const struct {
        qint64 ocorrencia;
        const char *descricao;
        bool desfeito;
    } casos[] = {
        {6, "LIQUIDAÇÃO", false},
        {7, "LIQUIDAÇÃO PARCIAL", false},
        {9, "BAIXA AUTOMÁTICA", false},
        {10, "BAIXA CONFORME INSTRUÇÃO", false},
        {15, "LIQUIDAÇÃO EM CARTÓRIO", false},
        {17, "LIQUIDAÇÃO APÓS BAIXA", false},
        {25, "PROTESTADO E BAIXADO", false},
        {2, "ENTRADA CONFIRMADA", false},
        {99, "OCORRÊNCIA 99", false}, // a code the table does not describe
        {3, "ENTRADA REJEITADA - Motivo:", true},
        {0, "", true},
    };
    // Remittance 7 carried them all, highest code first in the list.
    qint64 cod = 40;
    for (const auto &c : casos) {
        inserirTitulo({.cod = cod,
                       .nosso = QString::number(cod).rightJustified(8, u'0'),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .numeroRegistro = 7});
        definirOcorrencia(cod, c.ocorrencia);
        inserirAlteracao(100 + cod, QStringLiteral("G"), QString::number(cod), 7);
        ++cod;
    }
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("7"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), int(std::size(casos)));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 2 registros para serem desfeitos; 9 títulos listados ficam"
                                                 " registrados"));
    for (qsizetype i = 0; i < qsizetype(std::size(casos)); ++i) {
        const auto &c = casos[i];
        const int linha = int(std::size(casos) - 1 - i);
        EXPECT_EQ(t->lvwRelaciona->celula(linha, D::Ocorrencia),
                  QString::fromUtf8(c.descricao)
                      + (c.desfeito ? QString() : QStringLiteral(" - Não será desfeito: o banco já respondeu a este título")))
            << c.ocorrencia;
    }

    // The closing message names what stays, and why: not a bare success.
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, QStringLiteral("A remessa foi desfeita em parte: 2 títulos foram desfeitos.\n"
                                                                 "Ficaram registrados os títulos 00000048-37, 00000047-37,"
                                                                 " 00000046-37, 00000045-37, 00000044-37, 00000043-37,"
                                                                 " 00000042-37, 00000041-37 e 00000040-37, que o banco já"
                                                                 " respondeu.")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Informacao);
    cod = 40;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.ocorrencia);
        EXPECT_EQ(numeroRegistro(cod), c.desfeito ? 0 : 7);
        EXPECT_EQ(temG(100 + cod), !c.desfeito);
        EXPECT_EQ(
            gCnnBanco.valorUnico(QStringLiteral("SELECT cod_ocorrencia FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}).toLongLong(),
            c.desfeito ? 0 : c.ocorrencia);
        ++cod;
    }
    // What stays is still listed, and can no more be undone.
    preencher(t, QStringLiteral("02032024"), QStringLiteral("7"));
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 9);
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
}

TEST_F(DesfazerRemessa, DesfazTitulosEPedidosEMantemOsQueOBancoRegistrou)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    // The refusal of title 2's entry came with its date.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET data_ocorrencia = '03/03/2024' WHERE Cod_Titulo = 2"));
    preencher(t, QStringLiteral("02032024"), QStringLiteral("03"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
    t->lvwRelaciona->definirMarcado(0, true); // ticks play no part

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Deseja desfazer a remessa listada ?"),
                           QStringLiteral("A remessa foi desfeita em parte: 2 títulos e 1 pedido foram desfeitos.\n"
                                          "Ficaram registrados os títulos 00000014-37, 00000013-37 e 00000012-37, que o banco já"
                                          " respondeu.\n"
                                          "Ficou enviado o pedido 00000013-37 (alteração), que o banco já respondeu.")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());

    // Reset, "G" row gone: codes 0 and 3.
    for (qint64 cod : {1, 2}) {
        EXPECT_EQ(numeroRegistro(cod), 0) << cod;
        EXPECT_FALSE(temG(10 + cod)) << cod;
    }
    EXPECT_EQ(
        gCnnBanco
            .valorUnico(QStringLiteral("SELECT data_registro || '|' || cod_ocorrencia || '|' || data_ocorrencia FROM TBTITULO"
                                       " WHERE Cod_Titulo = 2"))
            .toString(),
        QStringLiteral("|0|"));
    // Registered (2), its due date changed (14) or paid (6) by the bank:
    // registration and "G" row kept.
    for (qint64 cod : {3, 4, 5}) {
        EXPECT_EQ(numeroRegistro(cod), 3) << cod;
        EXPECT_TRUE(temG(10 + cod)) << cod;
    }
    // The alteration of title 1 is pending again; title 4's, which the bank
    // carried out, stays sent.
    EXPECT_EQ(numRemessa(21), 0);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 21")),
              QVariant(QString()));
    EXPECT_EQ(numRemessa(22), 3);
    // Other remittance and other beneficiary untouched.
    EXPECT_EQ(numeroRegistro(6), 4);
    EXPECT_TRUE(temG(16));
    EXPECT_EQ(numeroRegistro(7), 3);
    EXPECT_TRUE(temG(17));

    // The fields and the list are empty, and so is what the footer and
    // "Desfazer" tell; the remittance screen offers them again.
    EXPECT_TRUE(t->TxtNumRemessa->text().isEmpty());
    EXPECT_TRUE(t->MskDataRemessa->ClipText().isEmpty());
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(t->LblRegs->text(), QString());
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    auto *rel = registro->obter<remittance::FrmRemessa_REL>(remittance::FrmRemessa_REL::Nome);
    ASSERT_TRUE(rel);
    rel->CmbSituacao->setCurrentIndex(3); // "Todos"
    QStringList oferecidos;
    for (int i = 0; i < rel->lvwRelaciona->quantidade(); ++i)
        oferecidos << rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::NossoNumero)
                          + rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::Tipo);
    EXPECT_EQ(oferecidos, (QStringList{"00000010-37R", "00000011-37R", "00000010-37A"}));
}

TEST_F(DesfazerRemessa, UmaFalhaNoMeioNaoDeixaNadaDesfeito)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
    const auto antes = lista::retrato();
    // The request fails after a title was undone.
    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER falha_pedido BEFORE UPDATE ON TBALTERACAO_TITULO"
                                      " WHEN OLD.cod_alteracao = 21 BEGIN SELECT RAISE(ABORT, 'falha proposital'); END"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    ASSERT_EQ(textos().size(), 2);
    EXPECT_TRUE(textos().last().endsWith(
        QStringLiteral("O banco de dados recusou a gravação porque ela viola uma de suas regras, como um código repetido.")))
        << textos().last().toStdString();
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral(": falha proposital"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
    EXPECT_EQ(lista::retrato(), antes);
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 7);
    EXPECT_EQ(t->TxtNumRemessa->text(), QStringLiteral("3"));
}

TEST_F(DesfazerRemessa, CamposFaltandoNumeroInvalidoEResposteNao)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    amb.roteiro().aceitarAvisos(true);
    t->CmdPesquisa->click();
    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->CmdPesquisa->click();
    t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    for (const char *n : {"ab", "1e", "-1", " "}) {
        t->TxtNumRemessa->setText(QString::fromLatin1(n));
        t->CmdPesquisa->click();
    }
    EXPECT_EQ(textos(), (QStringList{"Informe a Data da Remessa", "Informe a Data da Remessa", "Número da remessa inválido",
                                     "Número da remessa inválido", "Número da remessa inválido", "Informe o número da remessa"}));
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);

    // A date the library refuses holds the focus.
    amb.roteiro().limpar();
    t->MskDataRemessa->setClipText(QString());
    ASSERT_TRUE(ativar(*t));
    ASSERT_TRUE(focar(t->MskDataRemessa));
    QTest::keyClicks(t->MskDataRemessa, QStringLiteral("31022024"));
    t->TxtNumRemessa->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), QStringList{"Data inválida"});
    EXPECT_EQ(QApplication::focusWidget(), t->MskDataRemessa);

    // "Não" changes nothing.
    amb.roteiro().limpar();
    amb.roteiro().aceitarAvisos(false);
    t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->CmdPesquisa->click();
    const auto antes = lista::retrato();
    amb.roteiro().responder(Resposta::Nao);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja desfazer a remessa listada ?")});
    EXPECT_EQ(lista::retrato(), antes);

    // Another date empties the list but leaves the button; pressing it then only searches.
    amb.roteiro().limpar();
    t->MskDataRemessa->setClipText(QStringLiteral("03032024"));
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
    ASSERT_TRUE(t->CmdDesfazer->isEnabled());
    t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    t->CmdDesfazer->click();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 7);
    EXPECT_EQ(lista::retrato(), antes);
}

// Each title taken back must lose exactly its one log row of the
// remittance; any other count rolls the whole undo back and says so.
TEST_F(DesfazerRemessa, RegistrosDeEnvioQueNaoConferemNaoDeixamNadaDesfeito)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    const auto apagar = [](qint64 cod) {
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"), {cod});
    };
    const struct {
        const char *nome;
        std::function<void()> mudar; // after the list was shown
        std::function<void()> voltar;
        QString mensagem;
    } casos[] = {
        {"registro de envio apagado por outra estação", [&] { apagar(11); },
         [] { inserirAlteracao(11, QStringLiteral("G"), QStringLiteral("10"), 3); },
         QStringLiteral("O Título de nosso número 00000010-37 tem 0 registros de envio nesta remessa, e não 1: a remessa"
                        " não foi desfeita.")},
        {"registro de envio em dobro", [] { inserirAlteracao(30, QStringLiteral("G"), QStringLiteral("0011"), 3); },
         [&] { apagar(30); },
         QStringLiteral("O Título de nosso número 00000011-37 tem 2 registros de envio nesta remessa, e não 1: a remessa"
                        " não foi desfeita.")},
    };
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
        t->TxtNumRemessa->setText(QStringLiteral("3"));
        t->CmdPesquisa->click();
        ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
        caso.mudar();
        const auto antes = lista::retrato();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdDesfazer->click();
        EXPECT_EQ(textos(), (QStringList{D::Pergunta, caso.mensagem}));
        EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
        EXPECT_EQ(lista::retrato(), antes);
        EXPECT_EQ(t->lvwRelaciona->quantidade(), 7);
        caso.voltar();
    }
}

// "Ocorrência" stands second, after "Situação do Título", from the moment
// the screen opens, and neither a search nor anything else moves it.
TEST_F(DesfazerRemessa, ColunaOcorrenciaNaoMudaDeLugar)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    const auto ordem = [t] {
        QStringList r;
        const QHeaderView *h = t->lvwRelaciona->header();
        for (int v = 0; v < h->count(); ++v)
            r << t->lvwRelaciona->model()->headerData(h->logicalIndex(v), Qt::Horizontal).toString();
        return r;
    };
    const QStringList esperada{"Situação do Título", "Ocorrência", "Nosso Número", "Seu Número",  "Nome do Pagador",
                               "Vencimento",         "Valor",      "Carteira",     "ordena data", "ordena valor"};
    EXPECT_EQ(ordem(), esperada);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
    EXPECT_EQ(ordem(), esperada);
    t->TxtNumRemessa->setText(QStringLiteral("9"));
    t->CmdPesquisa->click();
    EXPECT_EQ(ordem(), esperada);
    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->BprRefreshDesfazRemessa();
    EXPECT_EQ(ordem(), esperada);
    t->MskDataRemessa->setClipText(QStringLiteral("03032024"));
    EXPECT_EQ(ordem(), esperada);
    t->lvwRelaciona_ColumnClick(D::Valor);
    EXPECT_EQ(ordem(), esperada);
}

TEST_F(DesfazerRemessa, OQueSeListouDepoisDoRefreshEOQueSeDesfaz)
{
    // The refresh lists exactly what the search lists: not the other
    // beneficiary's title.
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->BprRefreshDesfazRemessa();
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 7);
    EXPECT_TRUE(textos().isEmpty());

    // The data layer directly: a return applied after the list was shown
    // answers title 1 with an abatement (12). The undo asks the database as
    // it is then: the title keeps its registration and "G" row, and its
    // alteration stays sent. Each item left is told with why.
    const remittance::ChaveRemessa chave{Cedente, DataRemessa, 3};
    const QList<remittance::ItemRemessa> itens = remittance::itensDaRemessa(gCnnBanco, chave);
    responderPeloBanco(QStringLiteral("00000010"), 12, QString());
    const remittance::ResultadoDesfazer r = remittance::desfazerRemessa(gCnnBanco, chave, itens);
    EXPECT_EQ(r.titulosDesfeitos, 1);
    EXPECT_EQ(r.titulosMantidos, 4);
    EXPECT_EQ(r.pedidosDesfeitos, 0);
    EXPECT_EQ(r.pedidosMantidos, 2);
    QStringList mantidos;
    for (const remittance::ItemMantido &m : r.mantidos)
        mantidos << QStringLiteral("%1 %2").arg(m.item.codAlteracao).arg(int(m.motivo));
    using M = remittance::MotivoMantido;
    EXPECT_EQ(mantidos, (QStringList{QStringLiteral("15 %1").arg(int(M::Listado)), QStringLiteral("22 %1").arg(int(M::Listado)),
                                     QStringLiteral("14 %1").arg(int(M::Listado)), QStringLiteral("13 %1").arg(int(M::Listado)),
                                     QStringLiteral("21 %1").arg(int(M::RespondidoDepois)),
                                     QStringLiteral("11 %1").arg(int(M::RespondidoDepois))}));
    EXPECT_TRUE(temG(11));
    EXPECT_EQ(numeroRegistro(1), 3);
    EXPECT_EQ(numRemessa(21), 3);
    EXPECT_EQ(numeroRegistro(2), 0);
}

// The requests a remittance carried are all items of its undo, kept or not,
// each with why. An answer of the bank keeps only a request of a kind its
// code answers (10 a write-off; 12-14, 18-22, 30-33 and 42 an alteration;
// 16, a refusal, either; an event the bank sends of its own accord, 23 or
// 68, none), the one it was paired with when it was
// applied after the remittance was made, not dated before its day: the bank
// answered it. An answer applied before the remittance was made or dated
// before its day is one to an earlier request, and an answer of the other
// kind is the other request's: the request goes back; so does one whose
// title was registered (02), paid (06) or not answered. A 16, which could
// have refused either of the title's two requests, leaves both as ones the
// bank may have answered. A request whose title is gone or was cleaned up is
// judged by the answers its title kept. An answer an earlier version kept
// (the upgrade carried it, unpaired), and the answer a title shows of which
// no record was kept, keep a request of their kind they can be the answer
// to, told as one the bank may have answered. A tariff or a payment after
// the answer does not erase it, and the list names the answer.
TEST_F(DesfazerRemessa, CadaPedidoDaRemessaEListadoEVoltaSeOBancoNaoPodeTeLoRespondido)
{
    enum Titulo { Vivo, Nenhum, Limpo, Apagado };
    // How an answer was kept: applied by a return after the remittance was
    // made, or before it; carried by the upgrade, which applied it after the
    // remittance at the latest, or before it; or not kept (the title holds
    // it, no record does).
    enum Guarda { Depois, Antes, IncertaDepois, IncertaAntes, SemRegistro };
    enum Juizo { Volta, Fica, Talvez };
    struct RespostaDada {
        qint64 ocorrencia;
        QString data; // empty: undated
        Guarda guarda = Depois;
    };
    struct Caso {
        Titulo titulo;
        QList<RespostaDada> respostas; // in the order the bank gave them
        Juizo alteracao;               // the alteration's fate
        Juizo baixa;                   // the write-off's
        // The answer named for a kept request whose title shows another:
        // the alteration's, the write-off's.
        QString nomeadaAlteracao = QString();
        QString nomeadaBaixa = QString();
    };
    const QString antes = QStringLiteral("01/03/2024");
    const QString depois = QStringLiteral("04/03/2024");
    const QString maisTarde = QStringLiteral("05/03/2024");
    const QString baixaEm = QStringLiteral("BAIXA CONFORME INSTRUÇÃO em 04/03/2024");
    QList<Caso> casos{{Vivo, {}, Volta, Volta},
                      {Vivo, {{2, antes}}, Volta, Volta},
                      {Vivo, {{2, depois}}, Volta, Volta},
                      {Vivo, {{6, depois}}, Volta, Volta},
                      {Vivo, {{6, {}}}, Volta, Volta},
                      {Nenhum, {}, Volta, Volta},
                      {Limpo, {}, Volta, Volta},
                      {Limpo, {{14, antes}}, Volta, Volta},
                      {Limpo, {{21, depois}}, Fica, Volta},
                      {Limpo, {{21, {}}}, Fica, Volta}};
    for (const qint64 o : {23, 68})
        casos << Caso{Vivo, {{o, DataRemessa}}, Volta, Volta} << Caso{Vivo, {{o, depois}}, Volta, Volta};
    for (const qint64 o : {10, 12, 13, 14, 16, 18, 19, 20, 21, 22, 30, 31, 32, 33, 42}) {
        const Juizo a = o == 16 ? Talvez : o == 10 ? Volta : Fica;
        const Juizo b = o == 16 ? Talvez : o == 10 ? Fica : Volta;
        casos << Caso{Vivo, {{o, antes}}, Volta, Volta} << Caso{Vivo, {{o, DataRemessa}}, a, b} << Caso{Vivo, {{o, depois}}, a, b}
              << Caso{Vivo, {{o, {}}}, a, b};
    }
    casos << Caso{Vivo, {{10, depois}, {28, maisTarde}}, Volta, Fica, QString(), baixaEm}
          << Caso{Vivo, {{14, depois}, {6, maisTarde}}, Fica, Volta, QStringLiteral("VENCIMENTO ALTERADO em 04/03/2024")}
          << Caso{Limpo, {{22, depois}, {28, maisTarde}}, Fica, Volta, QStringLiteral("DADOS DO PAGADOR ALTERADOS em 04/03/2024")}
          << Caso{Apagado, {{10, depois}}, Volta, Fica, QString(), baixaEm} << Caso{Apagado, {{10, antes}}, Volta, Volta}
          << Caso{Vivo, {{10, depois}, {21, depois}}, Fica, Fica, QString(), baixaEm}
          << Caso{Vivo, {{21, DataRemessa, Antes}}, Volta, Volta}
          << Caso{Vivo, {{21, DataRemessa, Antes}, {14, depois}}, Fica, Volta}
          << Caso{Vivo, {{21, DataRemessa, IncertaAntes}}, Volta, Volta}
          << Caso{Vivo, {{21, DataRemessa, IncertaDepois}}, Talvez, Volta}
          << Caso{Vivo, {{21, antes, IncertaDepois}}, Volta, Volta}
          << Caso{Vivo, {{21, depois, IncertaDepois}, {14, maisTarde}}, Fica, Volta}
          << Caso{Vivo,
                  {{21, depois}, {12, maisTarde, IncertaDepois}},
                  Fica,
                  Volta,
                  QStringLiteral("SEU NÚMERO ALTERADO em 04/03/2024")}
          << Caso{Vivo, {{21, depois, SemRegistro}}, Talvez, Volta} << Caso{Vivo, {{10, depois, SemRegistro}}, Volta, Talvez}
          << Caso{Vivo, {{21, antes, SemRegistro}}, Volta, Volta} << Caso{Limpo, {{21, {}, SemRegistro}}, Talvez, Volta};
    const QString simNao = QStringLiteral(" - Não será desfeito: o banco já respondeu a este pedido");
    const QString talvez = QStringLiteral(" - Não será desfeito: o pedido pode ter sido respondido pelo banco");
    const QString seNaoChegou = QStringLiteral("; se o arquivo desta remessa não chegou ao banco, inclua o pedido de novo");
    const QString anterior = QStringLiteral(" - Será desfeito: a resposta é a um pedido anterior a esta remessa");
    const QString deOutro = QStringLiteral(" - Será desfeito: a resposta é a outro pedido");
    // A refusal applied from a file carries its motives ("0": none described).
    const auto descricao = [](qint64 o) {
        return o == 0 ? QString()
                      : gCnnBanco
                                .valorUnico(
                                    QStringLiteral("SELECT descricao_ocorrencia FROM TBOCORRENCIA WHERE cod_ocorrencia = ?"), {o})
                                .toString()
                            + (o == 16 || o == 18 ? QStringLiteral(" - Motivo:") : QString());
    };
    const auto nossoDe = [](qsizetype i) { return QString::number(50 + i).rightJustified(8, u'0'); };
    // Title 50 + i, registered by remittance 1; remittance 5 carried an
    // alteration (200 + 2i) and a write-off (201 + 2i) of each. The answers
    // the bank gave before remittance 5 was made are applied first.
    for (qsizetype i = 0; i < casos.size(); ++i) {
        if (casos[i].titulo != Nenhum)
            inserirTitulo({.cod = 50 + i, .nosso = nossoDe(i), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
        inserirAlteracao(200 + 2 * i, QStringLiteral("A"), nossoDe(i), 5);
        inserirAlteracao(201 + 2 * i, QStringLiteral("B"), nossoDe(i), 5);
    }
    const qint64 anteriores =
        gCnnBanco.valorUnico(QStringLiteral("SELECT max(Cod_remessa) FROM TBREMESSA")).toLongLong(); // remittances 3 and 4
    const auto guardar = [&](qsizetype i, const RespostaDada &r) {
        switch (r.guarda) {
        case Depois:
        case Antes:
            responderPeloBanco(nossoDe(i), r.ocorrencia, r.data);
            break;
        case IncertaDepois:
        case IncertaAntes:
            responder(50 + i, r.ocorrencia, r.data);
            guardarRespostaIncerta(nossoDe(i), r.ocorrencia, r.data, r.guarda == IncertaAntes ? anteriores : anteriores + 1);
            break;
        case SemRegistro:
            responder(50 + i, r.ocorrencia, r.data);
            break;
        }
    };
    for (qsizetype i = 0; i < casos.size(); ++i)
        for (const RespostaDada &r : casos[i].respostas)
            if (r.guarda == Antes)
                guardar(i, r);
    ASSERT_EQ(registrarComItens(5), anteriores + 1);
    QList<qint64> limpos;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        for (const RespostaDada &r : casos[i].respostas)
            if (r.guarda != Antes)
                guardar(i, r);
        if (casos[i].titulo == Limpo)
            limpos << 50 + i;
        if (casos[i].titulo == Apagado)
            gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = ?"), {50 + i});
    }
    titles::limpeza::limparTitulos(gCnnBanco, limpos, QStringLiteral("G"), QStringLiteral("TESTE"));
    ASSERT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("1 = 1")), limpos.size());

    // The list shows them highest nosso número first, the newest row (the
    // write-off) first.
    QStringList listados;
    QStringList oferecidos;
    QStringList ficam;
    QStringList talvezRespondidos;
    int voltam = 0;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        const std::optional<RespostaDada> ultima = c.respostas.isEmpty() ? std::nullopt : std::optional(c.respostas.last());
        const qint64 ocorrencia = ultima ? ultima->ocorrencia : 0;
        const bool semTitulo = c.titulo == Nenhum || c.titulo == Apagado;
        const bool aPedido = !semTitulo && (ocorrencia == 10 || ocorrencia >= 12) && ocorrencia != 23 && ocorrencia != 28
                             && ocorrencia != 68;
        // The answer the title shows came before the remittance: dated
        // before its day, or applied before it was made.
        const bool deAntes = ultima && (ultima->data == antes || ultima->guarda == Antes || ultima->guarda == IncertaAntes);
        QStringList partes;
        if (semTitulo)
            partes << QStringLiteral("Título não encontrado");
        else if (aPedido)
            partes << descricao(ocorrencia) + (ultima->data.isEmpty() ? QString() : QStringLiteral(" em ") + ultima->data);
        else if (ocorrencia != 0)
            partes << descricao(ocorrencia);
        if (c.titulo == Limpo)
            partes << QStringLiteral("Título excluído pela limpeza");
        const QString comum = partes.join(QStringLiteral(" - "));
        const struct {
            Juizo juizo;
            const char *situacao;
            const char *tipo;
            const char *nome;
            QString nomeada;
        } pedidos[] = {{c.alteracao, "Alterado", "A", " (alteração)", c.nomeadaAlteracao},
                       {c.baixa, "Baixado", "B", " (baixa)", c.nomeadaBaixa}};
        for (const auto &p : pedidos) {
            const QString nomeada = p.nomeada.isEmpty() ? QString() : QStringLiteral(" (") + p.nomeada + u')';
            QString ocorrenciaListada = comum;
            switch (p.juizo) {
            case Volta:
                ocorrenciaListada += aPedido ? (deAntes ? anterior : deOutro) : QString();
                oferecidos << nossoDe(i) + QStringLiteral("-37") + QLatin1String(p.tipo);
                ++voltam;
                break;
            case Fica:
                ocorrenciaListada += simNao + nomeada;
                ficam.prepend(nossoDe(i) + QStringLiteral("-37") + QString::fromUtf8(p.nome));
                break;
            case Talvez:
                ocorrenciaListada += talvez + nomeada + seNaoChegou;
                talvezRespondidos.prepend(nossoDe(i) + QStringLiteral("-37") + QString::fromUtf8(p.nome));
                break;
            }
            listados.prepend(nossoDe(i) + QStringLiteral("-37 ") + QLatin1String(p.situacao) + QStringLiteral(" | ")
                             + ocorrenciaListada);
        }
    }

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("5"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    QStringList linhas;
    for (int l = 0; l < t->lvwRelaciona->quantidade(); ++l)
        linhas << t->lvwRelaciona->celula(l, D::NossoNumero) + u' ' + t->lvwRelaciona->celula(l, D::Situacao)
                      + QStringLiteral(" | ") + t->lvwRelaciona->celula(l, D::Ocorrencia);
    EXPECT_EQ(linhas, listados);
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados %1 registros para serem desfeitos; %2 pedidos listados ficam"
                                                 " enviados, %3 dos quais podem ter sido respondidos (se o arquivo não chegou"
                                                 " ao banco, inclua-os de novo)")
                                      .arg(voltam)
                                      .arg(ficam.size() + talvezRespondidos.size())
                                      .arg(talvezRespondidos.size()));

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    ASSERT_EQ(textos().size(), 2);
    // What stays is named, the first ten of each group, with why.
    ASSERT_GT(ficam.size(), 10);
    ASSERT_LE(talvezRespondidos.size(), 10);
    EXPECT_EQ(textos().last(), QStringLiteral("A remessa foi desfeita em parte: %1 pedidos foram desfeitos.\n"
                                              "Ficaram enviados os pedidos %2 e outros %3, que o banco já respondeu.\n"
                                              "Ficaram enviados os pedidos %4 e %5, que podem ter sido respondidos pelo banco;"
                                              " se o arquivo desta remessa não chegou ao banco, inclua os pedidos de novo.")
                                   .arg(voltam)
                                   .arg(ficam.first(10).join(QStringLiteral(", ")))
                                   .arg(ficam.size() - 10)
                                   .arg(talvezRespondidos.first(talvezRespondidos.size() - 1).join(QStringLiteral(", ")),
                                        talvezRespondidos.last()));
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const Caso &c = casos[i];
        SCOPED_TRACE(QStringLiteral("caso %1, título %2").arg(i).arg(nossoDe(i)).toStdString());
        for (const auto &[pedido, juizo] : {std::pair{200 + 2 * i, c.alteracao}, std::pair{201 + 2 * i, c.baixa}}) {
            EXPECT_EQ(numRemessa(pedido), juizo == Volta ? 0 : 5) << pedido;
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                                           {pedido}),
                      QVariant(juizo == Volta ? QString() : DataRemessa))
                << pedido;
        }
        // The requests' titles keep the registration of the earlier
        // remittance and the bank's last answer.
        if (c.titulo == Vivo) {
            EXPECT_EQ(numeroRegistro(50 + i), 1);
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_ocorrencia FROM TBTITULO WHERE Cod_Titulo = ?"), {50 + i}),
                      QVariant(c.respostas.isEmpty() ? QString() : c.respostas.last().data));
        }
    }

    // The next remittance offers only the requests taken back.
    auto *rel = registro->obter<remittance::FrmRemessa_REL>(remittance::FrmRemessa_REL::Nome);
    ASSERT_TRUE(rel);
    rel->CmbSituacao->setCurrentIndex(3); // "Todos"
    QStringList naRemessa;
    for (int i = 0; i < rel->lvwRelaciona->quantidade(); ++i)
        naRemessa << rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::NossoNumero)
                         + rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::Tipo);
    naRemessa.removeIf([](const QString &l) { return l.endsWith(u'R'); });
    EXPECT_EQ(naRemessa, oferecidos);
}

// Two remittances of one day each carried an alteration ("seu número") of
// titles 60, 61 and 62; the second, with a write-off of title 63, was
// refused by the bank at upload. The bank answered the first remittance's
// alteration of each (21, dated that day). Title 60's answer was applied
// before the second remittance was made; title 61's by an earlier version,
// carried by an upgrade made before the second remittance too: neither can
// be to the second remittance's alteration. Title 62's was carried by an
// upgrade made after it: the database cannot tell which alteration it
// answered. The undo of the refused remittance puts back the requests the
// bank cannot have seen, keeps title 62's, told as one that may have been
// answered, and the next run sends the others, without a question.
TEST_F(DesfazerRemessa, ARemessaRecusadaNoEnvioDevolveOsPedidosQueOBancoNaoPodeTerVisto)
{
    const QString hoje = QStringLiteral("15/03/2024");
    const auto nosso = [](qint64 cod) { return QString::number(cod).rightJustified(8, u'0'); };
    for (const qint64 cod : {60, 61, 62, 63})
        inserirTitulo({.cod = cod, .nosso = nosso(cod), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
    const auto alterar = [&](qint64 pedido, qint64 titulo, const QString &seuNumero) {
        inserirAlteracao(pedido, QStringLiteral("A"), nosso(titulo), 0, hoje);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                          " ult_atualizacao) VALUES (?, 8, ?, ?)"),
                           {pedido, seuNumero, hoje + QStringLiteral(" 00:00:00")});
    };
    for (const qint64 titulo : {60, 61, 62})
        alterar(240 + titulo, titulo, QStringLiteral("NF-2"));
    ASSERT_TRUE(gerarPelaTela({"00000060-37A", "00000061-37A", "00000062-37A"}, QStringLiteral("primeira.txt"))
                    .last()
                    .startsWith(QStringLiteral("Arquivo '")));
    const qint64 primeira = gCnnBanco.valorUnico(QStringLiteral("SELECT max(Cod_remessa) FROM TBREMESSA")).toLongLong();
    responderPeloBanco(nosso(60), 21, hoje);
    responder(61, 21, hoje);
    guardarRespostaIncerta(nosso(61), 21, hoje, primeira);

    for (const qint64 titulo : {60, 61, 62})
        alterar(250 + titulo, titulo, QStringLiteral("NF-3"));
    inserirAlteracao(313, QStringLiteral("B"), nosso(63), 0, hoje);
    ASSERT_TRUE(gerarPelaTela({"00000060-37A", "00000061-37A", "00000062-37A", "00000063-37B"}, QStringLiteral("segunda.txt"))
                    .last()
                    .startsWith(QStringLiteral("Arquivo '")));
    ASSERT_EQ(numRemessa(310), 2);
    responder(62, 21, hoje);
    guardarRespostaIncerta(nosso(62), 21, hoje, primeira + 1);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    amb.roteiro().limpar();
    preencher(t, QStringLiteral("15032024"), QStringLiteral("2"));
    EXPECT_EQ(coluna(*t, D::NossoNumero), (QStringList{"00000063-37", "00000062-37", "00000061-37", "00000060-37"}));
    const QString anterior = QStringLiteral("SEU NÚMERO ALTERADO em 15/03/2024 - Será desfeito: a resposta é a um pedido anterior"
                                            " a esta remessa");
    EXPECT_EQ(coluna(*t, D::Ocorrencia),
              (QStringList{QString(),
                           QStringLiteral("SEU NÚMERO ALTERADO em 15/03/2024 - Não será desfeito: o pedido pode ter sido"
                                          " respondido pelo banco; se o arquivo desta remessa não chegou ao banco, inclua o"
                                          " pedido de novo"),
                           anterior, anterior}));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 1 pedido listado fica"
                                                 " enviado e pode ter sido respondido (se o arquivo não chegou ao banco,"
                                                 " inclua-o de novo)"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, QStringLiteral("A remessa foi desfeita em parte: 3 pedidos foram desfeitos.\n"
                                                                 "Ficou enviado o pedido 00000062-37 (alteração), que pode ter"
                                                                 " sido respondido pelo banco; se o arquivo desta remessa não"
                                                                 " chegou ao banco, inclua o pedido de novo.")}));
    for (const qint64 pedido : {310, 311, 313})
        EXPECT_EQ(numRemessa(pedido), 0) << pedido;
    EXPECT_EQ(numRemessa(312), 2);
    for (const qint64 pedido : {300, 301, 302})
        EXPECT_EQ(numRemessa(pedido), 1) << pedido;
    preencher(t, QStringLiteral("15032024"), QStringLiteral("2"));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum registro pode ser desfeito: o banco respondeu ou pode ter respondido a"
                                                 " todos os registros listados; se o arquivo não chegou ao banco, inclua os"
                                                 " pedidos de novo"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());

    // The next remittance offers them unmarked, and sends them.
    auto *rel = registro->obter<remittance::FrmRemessa_REL>(remittance::FrmRemessa_REL::Nome);
    ASSERT_TRUE(rel);
    rel->CmdPesquisa->click();
    QStringList oferecidos;
    for (int i = 0; i < rel->lvwRelaciona->quantidade(); ++i)
        if (rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::Tipo) != QLatin1String("R"))
            oferecidos << rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::NossoNumero)
                              + rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::Tipo) + u'|'
                              + rel->lvwRelaciona->celula(i, remittance::FrmRemessa_REL::Atencao);
    EXPECT_EQ(oferecidos, (QStringList{"00000060-37A|", "00000061-37A|", "00000063-37B|"}));
    const QStringList caixas = gerarPelaTela({"00000060-37A", "00000061-37A", "00000063-37B"}, QStringLiteral("terceira.txt"));
    ASSERT_EQ(caixas.size(), 1) << caixas.join(u'|').toStdString();
    EXPECT_TRUE(caixas.first().startsWith(QStringLiteral("Arquivo '"))) << caixas.first().toStdString();
    for (const qint64 pedido : {310, 311, 313})
        EXPECT_EQ(numRemessa(pedido), 3) << pedido;
    QFile terceira(QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("terceira.txt")));
    ASSERT_TRUE(terceira.open(QIODevice::ReadOnly));
    EXPECT_EQ(terceira.readAll().count("\r\n"), 5); // header, the three requests, trailer
}

// Two remittances of one day each carried an alteration of title 70; the
// first, alterations of titles 71 and 72 too, and title 72 had one in a
// remittance of days before, which the bank answered then. The bank's answer
// of that day to title 70 (21) was applied only after the second remittance
// was made: it may be the answer to either, and the bank may never have had
// the other (the second was refused at upload), so each undo keeps title
// 70's alteration told as one the bank may have answered. Titles 71's and
// 72's answers can only be to the first remittance's alterations: the bank
// answered them.
TEST_F(DesfazerRemessa, UmaRespostaQuePodeSerAUmPedidoDeOutraRemessaNaoDizQueOBancoRespondeu)
{
    const QString hoje = QStringLiteral("15/03/2024");
    const auto nosso = [](qint64 cod) { return QString::number(cod).rightJustified(8, u'0'); };
    for (const qint64 cod : {70, 71, 72})
        inserirTitulo({.cod = cod, .nosso = nosso(cod), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
    inserirAlteracao(272, QStringLiteral("A"), nosso(72), 1, QStringLiteral("10/03/2024"));
    registrarComItens(1, QStringLiteral("10/03/2024"));
    responderPeloBanco(nosso(72), 21, QStringLiteral("11/03/2024"));
    const auto alterar = [&](qint64 pedido, qint64 titulo) {
        inserirAlteracao(pedido, QStringLiteral("A"), nosso(titulo), 0, hoje);
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCAMPOS_ALTERADOS (cod_Alteracao, cod_campo, conteudo_campo,"
                                          " ult_atualizacao) VALUES (?, 8, ?, ?)"),
                           {pedido, QStringLiteral("NF-%1").arg(pedido), hoje + QStringLiteral(" 00:00:00")});
    };
    for (const qint64 titulo : {70, 71, 72})
        alterar(300 + titulo, titulo);
    ASSERT_TRUE(gerarPelaTela({"00000070-37A", "00000071-37A", "00000072-37A"}, QStringLiteral("primeira.txt"))
                    .last()
                    .startsWith(QStringLiteral("Arquivo '")));
    alterar(310, 70);
    ASSERT_TRUE(gerarPelaTela({"00000070-37A"}, QStringLiteral("segunda.txt")).last().startsWith(QStringLiteral("Arquivo '")));
    ASSERT_EQ(numRemessa(310), 2);
    for (const qint64 titulo : {70, 71, 72})
        responderPeloBanco(nosso(titulo), 21, hoje);

    const QString talvez = QStringLiteral("SEU NÚMERO ALTERADO em 15/03/2024 - Não será desfeito: o pedido pode ter sido"
                                          " respondido pelo banco; se o arquivo desta remessa não chegou ao banco, inclua o"
                                          " pedido de novo");
    const QString respondido = QStringLiteral("SEU NÚMERO ALTERADO em 15/03/2024 - Não será desfeito: o banco já respondeu a"
                                              " este pedido");
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    amb.roteiro().limpar();
    preencher(t, QStringLiteral("15032024"), QStringLiteral("2"));
    EXPECT_EQ(coluna(*t, D::Ocorrencia), QStringList{talvez});
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum registro pode ser desfeito: o banco respondeu ou pode ter respondido a"
                                                 " todos os registros listados; se o arquivo não chegou ao banco, inclua os"
                                                 " pedidos de novo"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    t->TxtNumRemessa->setText(QStringLiteral("1"));
    t->CmdPesquisa->click();
    EXPECT_EQ(coluna(*t, D::NossoNumero), (QStringList{"00000072-37", "00000071-37", "00000070-37"}));
    EXPECT_EQ(coluna(*t, D::Ocorrencia), (QStringList{respondido, respondido, talvez}));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(numRemessa(310), 2);
    EXPECT_EQ(numRemessa(370), 1);
}

// A remittance an earlier version made has no record of its own (its place
// among the remittances made is 0): any answer kept can have come after it.
// Its requests are judged as those of a remittance this version made: by the
// answers their titles kept, and by the answer a title shows of which no
// record was kept (an earlier version applied it), which keeps a request of
// a kind it answers, not dated before the remittance's day, told as one the
// bank may have answered. A tariff (28), a payment (06), an automatic
// write-off (09) or an entry's answer answers no request. An answer an
// earlier version kept (carried by the upgrade, unpaired) that was applied
// before this version's remittance was made cannot be its request's; for
// the remittance an earlier version made, it can.
TEST_F(DesfazerRemessa, UmaRemessaDeUmaVersaoAnteriorEJulgadaPelasRespostasQueOBancoPodeTerDadoDepois)
{
    const QString dia = QStringLiteral("05/03/2024");
    enum Juizo { Volta, Talvez };
    const struct {
        qint64 ocorrencia;
        const char *data;
        const char *tipo; // of the request
        bool guardada;    // kept by an earlier version, before remittance 7 was made; else shown by the title only
        Juizo naAnterior; // in remittance 6, made by an earlier version
        Juizo naAtual;    // in remittance 7
    } casos[] = {
        {28, "06/03/2024", "B", false, Volta, Volta},
        {6, "07/03/2024", "A", false, Volta, Volta},
        {9, "", "B", false, Volta, Volta},
        {2, "06/03/2024", "A", false, Volta, Volta},
        {3, "06/03/2024", "B", false, Volta, Volta},
        {0, "", "A", false, Volta, Volta},
        {21, "04/03/2024", "A", false, Volta, Volta},
        {21, "06/03/2024", "B", false, Volta, Volta},
        {21, "06/03/2024", "A", false, Talvez, Talvez},
        {10, "", "B", false, Talvez, Talvez},
        {21, "06/03/2024", "A", true, Talvez, Volta},
    };
    // Remittance 6 of the day has no record (an earlier version's);
    // remittance 7 has.
    const qint64 setima = registrarComItens(7, dia);
    QStringList esperada6;
    QStringList esperada7;
    QStringList talvez6;
    int voltam6 = 0;
    for (qsizetype i = 0; i < std::ssize(casos); ++i) {
        const auto &c = casos[i];
        const QString data = QString::fromLatin1(c.data);
        for (const qint64 remessa : {6, 7}) {
            const qint64 cod = 100 + remessa * 20 + i;
            const QString nosso = QString::number(cod).rightJustified(8, u'0');
            inserirTitulo({.cod = cod, .nosso = nosso, .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
            responder(cod, c.ocorrencia, data);
            if (c.guardada)
                guardarRespostaIncerta(nosso, c.ocorrencia, data, setima - 1);
            inserirAlteracao(cod, QString::fromLatin1(c.tipo), nosso, remessa, dia);
        }
        const qint64 o = c.ocorrencia;
        const QString descricao =
            o == 0
                ? QString()
                : gCnnBanco
                      .valorUnico(QStringLiteral("SELECT descricao_ocorrencia FROM TBOCORRENCIA WHERE cod_ocorrencia = ?"), {o})
                      .toString();
        const bool aPedido = o == 10 || o == 21;
        const QString comData = descricao + (data.isEmpty() ? QString() : QStringLiteral(" em ") + data);
        for (const qint64 remessa : {6, 7}) {
            const Juizo juizo = remessa == 6 ? c.naAnterior : c.naAtual;
            QString celula;
            if (juizo == Talvez)
                celula = comData
                         + QStringLiteral(" - Não será desfeito: o pedido pode ter sido respondido pelo banco; se o"
                                          " arquivo desta remessa não chegou ao banco, inclua o pedido de novo");
            else if (aPedido)
                celula = comData
                         + (data == QLatin1String("04/03/2024") || (c.guardada && remessa == 7)
                                ? QStringLiteral(" - Será desfeito: a resposta é a um pedido anterior a esta remessa")
                                : QStringLiteral(" - Será desfeito: a resposta é a outro pedido"));
            else
                celula = descricao;
            (remessa == 6 ? esperada6 : esperada7).prepend(celula);
        }
        if (c.naAnterior == Talvez)
            talvez6.prepend(
                QString::number(100 + 6 * 20 + i).rightJustified(8, u'0') + QStringLiteral("-37")
                + (QLatin1String(c.tipo) == QLatin1String("A") ? QStringLiteral(" (alteração)") : QStringLiteral(" (baixa)")));
        else
            ++voltam6;
    }
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("05032024"), QStringLiteral("7"));
    EXPECT_EQ(coluna(*t, D::Ocorrencia), esperada7);
    t->TxtNumRemessa->setText(QStringLiteral("6"));
    t->CmdPesquisa->click();
    EXPECT_EQ(coluna(*t, D::Ocorrencia), esperada6);
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados %1 registros para serem desfeitos; %2 pedidos listados ficam"
                                                 " enviados e podem ter sido respondidos (se o arquivo não chegou ao banco,"
                                                 " inclua-os de novo)")
                                      .arg(voltam6)
                                      .arg(talvez6.size()));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos().last(), QStringLiteral("A remessa foi desfeita em parte: %1 pedidos foram desfeitos.\n"
                                              "Ficaram enviados os pedidos %2 e %3, que podem ter sido respondidos pelo banco;"
                                              " se o arquivo desta remessa não chegou ao banco, inclua os pedidos de novo.")
                                   .arg(voltam6)
                                   .arg(talvez6.first(talvez6.size() - 1).join(QStringLiteral(", ")), talvez6.last()));
    for (qsizetype i = 0; i < std::ssize(casos); ++i) {
        EXPECT_EQ(numRemessa(100 + 6 * 20 + i), casos[i].naAnterior == Talvez ? 6 : 0) << i;
        EXPECT_EQ(numRemessa(100 + 7 * 20 + i), 7) << i;
    }
}

// The closing message tells what the undo left that the list had not:
// titles and a request a return answered after the list was shown, and a
// title another workstation had taken back meanwhile.
TEST_F(DesfazerRemessa, AConclusaoContaOQueUmRetornoOuOutraEstacaoMudouDepoisDaLista)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
    // A return registers title 1 (02): it stays, while its alteration,
    // which 02 does not answer, goes back.
    responder(1, 2, QStringLiteral("15/03/2024"));
    // Another workstation took title 2 back.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET data_registro = '', numero_registro = 0 WHERE Cod_Titulo = 2"));
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = 12"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(
        textos(),
        (QStringList{D::Pergunta, QStringLiteral("A remessa foi desfeita em parte: 1 pedido foi desfeito.\n"
                                                 "Ficaram registrados os títulos 00000014-37, 00000013-37 e 00000012-37, que"
                                                 " o banco já respondeu.\n"
                                                 "Ficou registrado o título 00000010-37, que um retorno apropriado depois da"
                                                 " pesquisa respondeu.\n"
                                                 "Não foi desfeito o título 00000011-37, que já não era desta remessa.\n"
                                                 "Ficou enviado o pedido 00000013-37 (alteração), que o banco já respondeu.")}));
    EXPECT_EQ(numRemessa(21), 0);
    EXPECT_EQ(numeroRegistro(1), 3);
    EXPECT_TRUE(temG(11));
}

// The footer and "Desfazer" tell the list as it stands: a refresh that finds
// the remittance undone by another workstation leaves nothing to undo, and
// after an undo here the list, the footer and the button are empty.
TEST_F(DesfazerRemessa, ORodapeEODesfazerSeguemALista)
{
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("4"));
    ASSERT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 registro para ser desfeito"));
    ASSERT_TRUE(t->CmdDesfazer->isEnabled());
    const remittance::ChaveRemessa outra{Cedente, DataRemessa, 4};
    ASSERT_EQ(remittance::desfazerRemessa(gCnnBanco, outra, remittance::itensDaRemessa(gCnnBanco, outra)).titulosDesfeitos, 1);
    t->BprRefreshDesfazRemessa();
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado para a data e número de remessa informados"));
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());

    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->CmdPesquisa->click();
    ASSERT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 3 títulos listados ficam"
                                                 " registrados; 1 pedido listado fica enviado"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    QTest::mouseClick(t->CmdDesfazer, Qt::LeftButton);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
    EXPECT_EQ(t->LblRegs->text(), QString());
    EXPECT_FALSE(t->CmdDesfazer->isEnabled());
    // Enter in a field no longer presses "Desfazer".
    amb.roteiro().limpar();
    ASSERT_TRUE(focar(t->MskDataRemessa));
    QTest::keyClick(t->MskDataRemessa, Qt::Key_Return);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// Why an item stays is read whole on a screen 1366 pixels wide: the
// "Ocorrência" column, second on the screen, is as wide as its longest text
// and ends inside the list, without scrolling; the footer shows its whole
// count.
TEST_F(DesfazerRemessa, OPorqueDeCadaItemApareceInteiroNumaTelaDe1366)
{
    // The longest reason: a request of a cleaned-up title whose answer, kept
    // by the upgrade from an earlier version, the bank may have given to it,
    // and which a tariff debit followed.
    inserirTitulo(
        {.cod = 8, .nosso = QStringLiteral("00000020"), .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
    responder(8, 22, QStringLiteral("04/03/2024"));
    guardarRespostaIncerta(QStringLiteral("00000020"), 22, QStringLiteral("04/03/2024"), 2);
    responderPeloBanco(QStringLiteral("00000020"), 28, QStringLiteral("05/03/2024"));
    titles::limpeza::limparTitulos(gCnnBanco, {8}, QStringLiteral("G"), QStringLiteral("TESTE"));
    inserirAlteracao(23, QStringLiteral("A"), QStringLiteral("00000020"), 3);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    ASSERT_TRUE(ativar(*t));
    t->resize(1366, 700);
    QCoreApplication::processEvents();
    ASSERT_EQ(t->width(), 1366);
    const QHeaderView *h = t->lvwRelaciona->header();
    const int desenhada = h->sectionSize(D::Ocorrencia);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 8);
    ASSERT_EQ(t->lvwRelaciona->celula(0, D::Ocorrencia),
              QStringLiteral("DÉBITO DE TARIFAS - Título excluído pela limpeza - Não será desfeito: o pedido pode ter sido"
                             " respondido pelo banco (DADOS DO PAGADOR ALTERADOS em 04/03/2024); se o arquivo desta remessa"
                             " não chegou ao banco, inclua o pedido de novo"));
    QCoreApplication::processEvents();
    const int largura = h->sectionSize(D::Ocorrencia);
    for (int l = 0; l < t->lvwRelaciona->quantidade(); ++l) {
        // The room the cell's delegate asks to show the text without eliding it.
        const QModelIndex celula = t->lvwRelaciona->model()->index(l, D::Ocorrencia);
        QStyleOptionViewItem opcao;
        opcao.initFrom(t->lvwRelaciona);
        EXPECT_LE(t->lvwRelaciona->itemDelegateForIndex(celula)->sizeHint(opcao, celula).width(), largura)
            << t->lvwRelaciona->celula(l, D::Ocorrencia).toStdString();
    }
    EXPECT_LE(h->sectionViewportPosition(D::Ocorrencia) + largura, t->lvwRelaciona->viewport()->width());
    const QStringList cortes = textosCortados(*t);
    EXPECT_TRUE(cortes.isEmpty()) << cortes.join(u'\n').toStdString();

    // A list of short texts gives the column back its drawn width.
    t->TxtNumRemessa->setText(QStringLiteral("4"));
    t->CmdPesquisa->click();
    EXPECT_EQ(h->sectionSize(D::Ocorrencia), desenhada);
}

// A title the undo resets can be edited or deleted again: an edit, a
// consultation's deletion or a list's deletion that read it while the
// remittance carried it must not write over it. Every row the undo takes
// back gets the stamp that follows its own; the rows it leaves keep theirs.
TEST_F(DesfazerRemessa, OQueSeLeuAntesDoDesfazerNaoEGravadoPorCima)
{
    const auto carimbos = [] {
        QStringList r;
        for (const char *sql : {"SELECT 'T' || Cod_Titulo || ' ' || Ult_atualizacao FROM TBTITULO ORDER BY Cod_Titulo",
                                "SELECT 'A' || cod_alteracao || ' ' || ult_atualizacao FROM TBALTERACAO_TITULO"
                                " ORDER BY cod_alteracao"})
            for (Registros rs = gCnnBanco.consultar(QString::fromLatin1(sql)); !rs.fim(); rs.proximo())
                r << rs.valor(0).toString();
        return r;
    };
    const QStringList antes = carimbos();
    const std::optional<titles::TituloLido> editado = titles::lerTitulo(gCnnBanco, 1);
    const std::optional<titles::TituloLido> consultado = titles::lerTitulo(gCnnBanco, 2);
    const std::optional<titles::TituloLido> listado = titles::lerTitulo(gCnnBanco, 2);
    ASSERT_TRUE(editado && consultado && listado);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("3"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 7);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    ASSERT_TRUE(textos().last().startsWith(QStringLiteral("A remessa foi desfeita em parte"))) << textos().last().toStdString();
    for (qint64 cod : {1, 2})
        ASSERT_EQ(numeroRegistro(cod), 0) << cod;

    // Titles 1 and 2 and the alteration taken back, at the clock's stamp;
    // the log rows of the two titles gone; what the bank answered as it was.
    QStringList esperados;
    for (const QString &linha : antes) {
        const QString chave = linha.section(u' ', 0, 0);
        if (QStringList{"T1", "T2", "A21"}.contains(chave))
            esperados << chave + QStringLiteral(" 15/03/2024 10:00:00");
        else if (!QStringList{"A11", "A12"}.contains(chave))
            esperados << linha;
    }
    EXPECT_EQ(carimbos(), esperados);

    const auto retrato = lista::retrato();
    titles::AlteracaoTitulo a;
    a.titulo = editado->carregado();
    a.dados.codCedente = editado->codCedente;
    a.dados.dataVencimento = editado->dataVencimento;
    a.dados.seuNumero = QStringLiteral("DE ANTES");
    EXPECT_EQ(titles::alterarTitulo(gCnnBanco, a).resultado, titles::ResultadoAlteracaoTitulo::AlteradoPorOutro);
    EXPECT_EQ(titles::consulta::excluirTitulo(gCnnBanco, consultado->carregado()).resultado,
              titles::consulta::ResultadoExclusaoTitulo::AlteradoPorOutro);
    const titles::exclusao::ResultadoExclusao r = titles::exclusao::excluirTitulos(
        gCnnBanco, {{listado->carregado(), listado->nossoNumero}});
    EXPECT_EQ(r.excluidos, 0);
    EXPECT_EQ(r.recusados, QStringList{listado->nossoNumero});
    EXPECT_EQ(lista::retrato(), retrato);
}

TEST_F(DesfazerRemessa, ArquivoAlteradoDeRemessaLimpaFicaDepoisDeRecuperarEDesfazer)
{
    saidaDaRemessaLimpa(QByteArrayLiteral("remessa 4 de 02/03/2024, alterada"), false);
}

// The same file as its run wrote it, waiting for its name (another file
// has it): once the remittance is undone, it goes.
TEST_F(DesfazerRemessa, ArquivoDeRemessaLimpaQueEOQueElaGravouSaiDepoisDeRecuperarEDesfazer)
{
    saidaDaRemessaLimpa(QByteArrayLiteral("remessa 4 de 02/03/2024"), true);
}

} // namespace
} // namespace fx::teste::remessa
