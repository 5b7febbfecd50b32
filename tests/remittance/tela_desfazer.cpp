// The undo of a remittance: what it lists and takes back, the titles the
// bank has answered that stay registered (listed with why), the requests it
// has carried out that stay sent, the fields typed as a user types them, and
// a failure that leaves everything as it was.

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "maskfield/maskfield.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/gravadas.h"
#include "remittance/recuperacoes.h"
#include "remittance/resumo.h"
#include "remittance/telas_dados.h"
#include "tests/support/gravadas.h"
#include "tests/support/janelas.h"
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

#include <functional>
#include <iterator>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_DESFAZER;
using D = FrmRemessa_DESFAZER;

// Remittance 3 of 02/03/2024 of the first beneficiary carried six titles and
// two requests; the bank answered some of them. Remittance 4 of the same day
// and one of the other beneficiary are there to be left alone.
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
            {1, "00000010", 0, 3},  // no answer yet: reset
            {2, "00000011", 3, 3},  // rejected: reset
            {3, "00000012", 2, 3},  // registered by the bank (code 2): listed, stays with its "G" row
            {4, "00000013", 14, 3}, // its due date changed by the bank: listed, stays
            {5, "00000014", 6, 3},  // paid: listed, stays
            {6, "00000015", 0, 4},  // another remittance of the day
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
        inserirAlteracao(22, QStringLiteral("B"), QStringLiteral("00000013"), 3); // of title 4, carried out: stays sent
        // The other beneficiary's title of the same nosso número, same remittance number and day.
        inserirTitulo({.cod = 7,
                       .nosso = QStringLiteral("00000010"),
                       .vencimento = QStringLiteral("10/04/2024"),
                       .cedente = OutroCedente,
                       .numeroRegistro = 3});
        inserirAlteracao(17, QStringLiteral("G"), QStringLiteral("10"), 3, DataRemessa, OutroCedente);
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
    // the newest row; the write-off the bank carried out for title 4 is not
    // there.
    EXPECT_EQ(coluna(*t, D::NossoNumero),
              (QStringList{"00000014-37", "00000013-37", "00000012-37", "00000011-37", "00000010-37", "00000010-37"}));
    EXPECT_EQ(coluna(*t, D::Situacao), (QStringList{"Gerado", "Gerado", "Gerado", "Gerado", "Alterado", "Gerado"}));
    EXPECT_EQ(coluna(*t, D::Valor), (QStringList{"50,00", "40,00", "30,00", "20,00", "", "10,00"}));
    // The titles the bank answered say why they stay; a rejection shows its
    // motives as the bank sent them ("0": none described).
    const QString fica = QStringLiteral(" - Não será desfeito: o banco já respondeu a este título");
    EXPECT_EQ(coluna(*t, D::Ocorrencia),
              (QStringList{QStringLiteral("LIQUIDAÇÃO") + fica, QStringLiteral("VENCIMENTO ALTERADO") + fica,
                           QStringLiteral("ENTRADA CONFIRMADA") + fica, QStringLiteral("ENTRADA REJEITADA - Motivo:"), QString(),
                           QString()}));
    EXPECT_EQ(coluna(*t, D::OrdenaValor).first(), QStringLiteral("0000000000000000000000050"));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 registros para serem desfeitos; 3 títulos listados ficam"
                                                 " registrados"));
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

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, D::Sucesso}));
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
    preencher(t, QStringLiteral("02032024"), QStringLiteral("03"));
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 6);
    t->lvwRelaciona->definirMarcado(0, true); // ticks play no part

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja desfazer a remessa listada ?"),
                                     QStringLiteral("Remessa desfeita com sucesso.")}));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());

    // Reset, "G" row gone: codes 0 and 3.
    for (qint64 cod : {1, 2}) {
        EXPECT_EQ(numeroRegistro(cod), 0) << cod;
        EXPECT_FALSE(temG(10 + cod)) << cod;
    }
    EXPECT_EQ(
        gCnnBanco.valorUnico(QStringLiteral("SELECT data_registro || '|' || cod_ocorrencia FROM TBTITULO WHERE Cod_Titulo = 2"))
            .toString(),
        QStringLiteral("|0"));
    // Registered (2), its due date changed (14) or paid (6) by the bank:
    // registration and "G" row kept.
    for (qint64 cod : {3, 4, 5}) {
        EXPECT_EQ(numeroRegistro(cod), 3) << cod;
        EXPECT_TRUE(temG(10 + cod)) << cod;
    }
    // The alteration is pending again; the write-off of title 4, which the
    // bank carried out, stays sent.
    EXPECT_EQ(numRemessa(21), 0);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 21")),
              QVariant(QString()));
    EXPECT_EQ(numRemessa(22), 3);
    // Other remittance and other beneficiary untouched.
    EXPECT_EQ(numeroRegistro(6), 4);
    EXPECT_TRUE(temG(16));
    EXPECT_EQ(numeroRegistro(7), 3);
    EXPECT_TRUE(temG(17));

    // The fields and the list are empty; the remittance screen offers them again.
    EXPECT_TRUE(t->TxtNumRemessa->text().isEmpty());
    EXPECT_TRUE(t->MskDataRemessa->ClipText().isEmpty());
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 0);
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
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 6);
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
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 6);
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
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 6);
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
        ASSERT_EQ(t->lvwRelaciona->quantidade(), 6);
        caso.mudar();
        const auto antes = lista::retrato();
        amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
        t->CmdDesfazer->click();
        EXPECT_EQ(textos(), (QStringList{D::Pergunta, caso.mensagem}));
        EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
        EXPECT_EQ(lista::retrato(), antes);
        EXPECT_EQ(t->lvwRelaciona->quantidade(), 6);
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
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 6);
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
    // The refresh lists exactly what the search lists: neither the other
    // beneficiary's title nor the write-off the bank carried out.
    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    t->MskDataRemessa->setClipText(QStringLiteral("02032024"));
    t->TxtNumRemessa->setText(QStringLiteral("3"));
    t->BprRefreshDesfazRemessa();
    EXPECT_EQ(t->lvwRelaciona->quantidade(), 6);
    EXPECT_TRUE(textos().isEmpty());

    // The data layer directly: a return applied after the list was shown
    // answers title 1 with an abatement (12). The undo asks the database as
    // it is then: the title keeps its registration and "G" row, and its
    // alteration stays sent.
    const remittance::ChaveRemessa chave{Cedente, DataRemessa, 3};
    const QList<remittance::ItemRemessa> itens = remittance::itensDaRemessa(gCnnBanco, chave);
    definirOcorrencia(1, 12);
    const remittance::ResultadoDesfazer r = remittance::desfazerRemessa(gCnnBanco, chave, itens);
    EXPECT_EQ(r.titulosDesfeitos, 1);
    EXPECT_EQ(r.titulosMantidos, 4);
    EXPECT_EQ(r.pedidosDesfeitos, 0);
    EXPECT_EQ(r.pedidosMantidos, 1);
    EXPECT_TRUE(temG(11));
    EXPECT_EQ(numeroRegistro(1), 3);
    EXPECT_EQ(numRemessa(21), 3);
    EXPECT_EQ(numeroRegistro(2), 0);
}

// The requests a remittance carried go back to waiting unless the bank has
// carried them out: those of a title whose occurrence answers an instruction
// (an abatement, a due date, a "seu número" or the payer's data changed, a
// protest, the write-off by instruction...) are neither listed nor taken
// back, and the next remittance does not send them again. Those of a title
// registered (02), paid (06) or without an answer go back as they always
// did. A request whose title is gone or was cleaned up is no item of the
// remittance, like a title's log row without its title.
TEST_F(DesfazerRemessa, SoOsPedidosQueOBancoNaoCumpriuVoltamAEsperarOEnvio)
{
    enum Titulo { Vivo, Nenhum, Limpo };
    struct Caso {
        qint64 ocorrencia;
        Titulo titulo;
        bool volta;
    };
    QList<Caso> casos{{0, Vivo, true}, {2, Vivo, true}, {6, Vivo, true}, {0, Nenhum, false}, {0, Limpo, false}};
    for (const qint64 o : {10, 12, 13, 14, 16, 18, 19, 20, 21, 22, 23, 30, 31, 32, 33, 42, 68})
        casos << Caso{o, Vivo, false};
    // Title 50 + i, registered by remittance 1; remittance 5 carried an
    // alteration (200 + 2i) and a write-off (201 + 2i) of each.
    QList<qint64> limpos;
    QStringList listados;
    QStringList oferecidos;
    for (qsizetype i = 0; i < casos.size(); ++i) {
        const qint64 cod = 50 + i;
        const QString nosso = QString::number(cod).rightJustified(8, u'0');
        if (casos[i].titulo != Nenhum) {
            inserirTitulo({.cod = cod, .nosso = nosso, .vencimento = QStringLiteral("10/04/2024"), .numeroRegistro = 1});
            definirOcorrencia(cod, casos[i].ocorrencia);
        }
        if (casos[i].titulo == Limpo)
            limpos << cod;
        inserirAlteracao(200 + 2 * i, QStringLiteral("A"), nosso, 5);
        inserirAlteracao(201 + 2 * i, QStringLiteral("B"), nosso, 5);
        if (casos[i].volta) {
            listados.prepend(nosso + QStringLiteral("-37 Alterado"));
            listados.prepend(nosso + QStringLiteral("-37 Baixado"));
            oferecidos << nosso + QStringLiteral("-37A") << nosso + QStringLiteral("-37B");
        }
    }
    titles::limpeza::limparTitulos(gCnnBanco, limpos, QStringLiteral("G"), QStringLiteral("TESTE"));
    ASSERT_EQ(contar(QStringLiteral("TBTITULO_EXCLUIDO"), QStringLiteral("1 = 1")), 1);

    FrmRemessa_DESFAZER *t = abrir();
    ASSERT_TRUE(t);
    preencher(t, QStringLiteral("02032024"), QStringLiteral("5"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    QStringList linhas;
    for (int l = 0; l < t->lvwRelaciona->quantidade(); ++l)
        linhas << t->lvwRelaciona->celula(l, D::NossoNumero) + u' ' + t->lvwRelaciona->celula(l, D::Situacao);
    EXPECT_EQ(linhas, listados);
    // The occurrence is the title's.
    EXPECT_EQ(t->lvwRelaciona->celula(0, D::Ocorrencia), QStringLiteral("LIQUIDAÇÃO"));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 6 registros para serem desfeitos"));

    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{D::Pergunta, QStringLiteral("Remessa desfeita com sucesso.")}));
    for (qsizetype i = 0; i < casos.size(); ++i) {
        SCOPED_TRACE(QStringLiteral("ocorrência %1, título %2").arg(casos[i].ocorrencia).arg(casos[i].titulo).toStdString());
        for (const qint64 pedido : {200 + 2 * i, 201 + 2 * i}) {
            EXPECT_EQ(numRemessa(pedido), casos[i].volta ? 0 : 5) << pedido;
            EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT data_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = ?"),
                                           {pedido}),
                      QVariant(casos[i].volta ? QString() : DataRemessa))
                << pedido;
        }
        // The requests' titles keep the registration of the earlier remittance.
        if (casos[i].titulo == Vivo)
            EXPECT_EQ(numeroRegistro(50 + i), 1);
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
    ASSERT_EQ(t->lvwRelaciona->quantidade(), 6);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    t->CmdDesfazer->click();
    ASSERT_EQ(textos().last(), QStringLiteral("Remessa desfeita com sucesso."));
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
