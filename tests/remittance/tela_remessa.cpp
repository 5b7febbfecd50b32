// The remittance screen: the candidates it lists under each situation and
// modality, its count texts, and the generation command up to the run (the
// proposed name and folder, the dialog, a cancel, a name of the program's own
// files or a file it keeps refused).

#include "tests/remittance/tela_apoio.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/identidadepasta.h"
#include "core/arquivos/ini.h"
#include "core/arquivos/nomeacao.h"
#include "core/arquivos/opcoes.h"
#include "core/erro.h"
#include "maskfield/maskfield.h"
#include "remittance/frmremessa_desfazer.h"
#include "remittance/frmremessa_rel.h"
#include "remittance/frmtitulos_relaciona_gerados.h"
#include "remittance/remessa.h"
#include "remittance/resumo.h"
#include "remittance/telas_filtros.h"
#include "tests/support/gravadas.h"
#include "tests/support/janelas.h"
#include "tests/support/modos.h"
#include "tests/support/textoscortados.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyleOptionViewItem>

#include <cstdio>

namespace fx::teste::remessa {
namespace {

using fx::plataforma::Resposta;
using fx::remittance::FrmRemessa_REL;
using R = FrmRemessa_REL;

class TelaRemessa : public AmbienteRemessa {
protected:
    void SetUp() override
    {
        AmbienteRemessa::SetUp();
        inserirCedente(Cedente, QStringLiteral("BENEFICIARIO UM"));
        inserirCedente(OutroCedente, QStringLiteral("BENEFICIARIO DOIS"));
        inserirTitulo({.cod = 1,
                       .nosso = QStringLiteral("00000020"),
                       .vencimento = QStringLiteral("05/04/2024"),
                       .valor = 1234.5,
                       .sacado = QStringLiteral("D'ÁVILA 100% LTDA")});
        inserirTitulo({.cod = 2,
                       .nosso = QStringLiteral("00000010"),
                       .vencimento = QStringLiteral("25/04/2024"),
                       .valor = 10.0,
                       .tipoVencimento = QStringLiteral("9")});
        inserirTitulo({.cod = 3, .nosso = QStringLiteral("00000030"), .vencimento = QStringLiteral("25/04/2024"), .valor = 7.0});
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Tipo_cobranca = 'd' WHERE Cod_Titulo = 3"));
        // Sent, or of the other beneficiary: never candidates.
        inserirTitulo(
            {.cod = 4, .nosso = QStringLiteral("00000040"), .vencimento = QStringLiteral("25/04/2024"), .numeroRegistro = 1});
        inserirTitulo(
            {.cod = 5, .nosso = QStringLiteral("00000050"), .vencimento = QStringLiteral("25/04/2024"), .cedente = OutroCedente});
        inserirAlteracao(1, QStringLiteral("b"), QStringLiteral("00000040"), 0);
        inserirAlteracao(2, QStringLiteral("A"), QStringLiteral("00000040"), 2); // already sent
        inserirAlteracao(3, QStringLiteral("G"), QStringLiteral("40"), 1);
    }

    FrmRemessa_REL *abrir()
    {
        auto *t = registro->obter<FrmRemessa_REL>(R::Nome);
        EXPECT_TRUE(t);
        if (t)
            t->Form_Activate();
        return t;
    }

    static QStringList linhas(const FrmRemessa_REL &t)
    {
        QStringList r;
        for (int i = 0; i < t.lvwRelaciona->quantidade(); ++i)
            r << t.lvwRelaciona->celula(i, R::Situacao) + u'|' + t.lvwRelaciona->celula(i, R::NossoNumero) + u'|'
                     + t.lvwRelaciona->celula(i, R::Vencimento) + u'|' + t.lvwRelaciona->celula(i, R::Valor) + u'|'
                     + t.lvwRelaciona->celula(i, R::Tipo) + u'|' + t.lvwRelaciona->tag(i).toString();
        return r;
    }
};

TEST_F(TelaRemessa, CandidatosPorSituacaoEModalidade)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    EXPECT_EQ(t->CmbSituacao->currentText(), QStringLiteral("Digitado"));
    EXPECT_EQ(linhas(*t), (QStringList{"Digitado|00000010-37|APREST|10,00|R|2", "Digitado|00000020-37|05/04/2024|1.234,50|R|1"}));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 2 Títulos no valor total de 1.244,50"));
    EXPECT_EQ(t->lvwRelaciona->celula(0, R::OrdenaData), QStringLiteral("99999999"));
    EXPECT_EQ(t->lvwRelaciona->celula(1, R::OrdenaValor), QStringLiteral("0000000000000000000001235"));

    t->CmbSituacao->setCurrentIndex(3); // "Todos"
    EXPECT_EQ(linhas(*t), (QStringList{"Digitado|00000010-37|APREST|10,00|R|2", "Digitado|00000020-37|05/04/2024|1.234,50|R|1",
                                       "Baixado|00000040-37|||B|1"}));
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foram encontrados 3 Títulos para remessa"));

    // "Desconto": the discount title only, and the requests still.
    t->optDesconto->setChecked(true);
    EXPECT_EQ(linhas(*t), (QStringList{"Digitado|00000030-37|25/04/2024|7,00|R|3", "Baixado|00000040-37|||B|1"}));
    t->CmbSituacao->setCurrentIndex(0);
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título para remessa no valor de 7,00"));
    t->CmbSituacao->setCurrentIndex(1); // "Alterado"
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado para geração da remessa"));
    t->CmbSituacao->setCurrentIndex(2); // "Baixado"
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Foi encontrado 1 Título para geração da remessa"));

    // The payer filter takes an apostrophe and a percent sign as typed.
    t->OptCobranca->setChecked(true);
    t->CmbSituacao->setCurrentIndex(0);
    t->txtPagador->setText(QStringLiteral("d'ávila 100%"));
    t->CmdPesquisa->click();
    EXPECT_EQ(linhas(*t), QStringList{"Digitado|00000020-37|05/04/2024|1.234,50|R|1"});
    t->txtPagador->setText(QStringLiteral("D'AVILA"));
    t->CmdPesquisa->click();
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(TelaRemessa, OrdenaVencimentoEValorPelasChavesOcultas)
{
    inserirTitulo({.cod = 6,
                   .nosso = QStringLiteral("00000060"),
                   .vencimento = QStringLiteral("01/01/2025"),
                   .valor = 1234.99,
                   .tipoVencimento = QStringLiteral("1")});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const auto venc = [t] {
        QStringList r;
        for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
            r << t->lvwRelaciona->celula(i, R::Vencimento);
        return r;
    };
    t->lvwRelaciona_ColumnClick(R::Vencimento);
    if (venc().first() != QLatin1String("05/04/2024")) // the first click's direction is the list's own
        t->lvwRelaciona_ColumnClick(R::Vencimento);
    EXPECT_EQ(venc(), (QStringList{"05/04/2024", "AVISTA", "APREST"}));
    // Whole units: 1.234,50 and 1.234,99 share their key (1235) apart from 10,00.
    t->lvwRelaciona_ColumnClick(R::Valor);
    const QString primeiro = t->lvwRelaciona->celula(0, R::Valor);
    t->lvwRelaciona_ColumnClick(R::Valor);
    EXPECT_NE(t->lvwRelaciona->celula(0, R::Valor), primeiro);
    EXPECT_TRUE(primeiro == QLatin1String("10,00") || t->lvwRelaciona->celula(0, R::Valor) == QLatin1String("10,00"));
    // A new search shows the statement's order again.
    t->CmdPesquisa->click();
    EXPECT_EQ(venc(), (QStringList{"APREST", "05/04/2024", "AVISTA"}));
}

TEST_F(TelaRemessa, FiltrosDeVencimentoENossoNumeroAoSairDosCampos)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    ASSERT_TRUE(ativar(*t));
    ASSERT_TRUE(focar(t->txtNNumIni));
    QTest::keyClicks(t->txtNNumIni, QStringLiteral("200"));
    ASSERT_TRUE(focar(t->txtNNumFim));
    EXPECT_EQ(t->txtNNumIni->ClipText(), QStringLiteral("00000200"));
    QTest::keyClicks(t->txtNNumFim, QStringLiteral("100"));
    amb.roteiro().responder(Resposta::Ok);
    t->txtPagador->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O nosso número final deve ser maior ou igual ao nosso número inicial")});
    EXPECT_EQ(QApplication::focusWidget(), t->txtNNumFim);
    t->txtNNumFim->setClipText(QStringLiteral("0"));
    t->txtNNumIni->setClipText(QStringLiteral("15"));
    ASSERT_TRUE(focar(t->dtVencIni));

    // An inverted date range is told but not held; the search applies both limits.
    amb.roteiro().limpar();
    QTest::keyClicks(t->dtVencIni, QStringLiteral("10052024"));
    ASSERT_TRUE(focar(t->dtVencFim));
    QTest::keyClicks(t->dtVencFim, QStringLiteral("01052024"));
    amb.roteiro().responder(Resposta::Ok);
    t->txtPagador->setFocus();
    QCoreApplication::processEvents();
    EXPECT_EQ(textos(), QStringList{"A data final deve ser maior ou igual a data inicial"});
    t->CmdPesquisa->click();
    EXPECT_EQ(t->LblRegs->text(), QStringLiteral("Nenhum Título foi encontrado"));
    t->dtVencIni->setClipText(QString());
    t->dtVencFim->setClipText(QStringLiteral("30042024"));
    t->CmdPesquisa->click();
    EXPECT_EQ(linhas(*t), QStringList{"Digitado|00000020-37|05/04/2024|1.234,50|R|1"});
}

TEST_F(TelaRemessa, GerarSemMarcaCancelarEONomeProposto)
{
    // The day's number counts every beneficiary's remittances of today.
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET data_ult_remessa = '15/03/2024', num_ult_remessa = 4"
                                      " WHERE Cod_cedente = ?"),
                       {OutroCedente});
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    amb.roteiro().responder(Resposta::Ok);
    t->CmdImp->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque ao menos um Título na lista para gerar a remessa.")});
    EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());

    QDir(Caminhos::pastaRemessas()).removeRecursively();
    t->chkMarcar->click();
    EXPECT_EQ(t->chkMarcar->text(), QStringLiteral("Desmarcar Todos"));
    EXPECT_EQ(t->lvwRelaciona->quantidadeMarcada(), 2);
    amb.roteiro().arquivo(std::nullopt);
    t->CmdImp->click();
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    const plataforma::DialogoArquivo &d = amb.roteiro().dialogosMostrados().first().dialogo;
    EXPECT_EQ(amb.roteiro().dialogosMostrados().first().tipo, plataforma::TipoDialogo::Salvar);
    EXPECT_EQ(d.titulo, QStringLiteral("Informe o caminho onde o arquivo será Gerado"));
    EXPECT_EQ(QFileInfo(d.pastaInicial).canonicalFilePath(), QFileInfo(Caminhos::pastaRemessas()).canonicalFilePath());
    EXPECT_TRUE(QDir(Caminhos::pastaRemessas()).exists());
    EXPECT_EQ(QFileInfo(d.nomeArquivo).fileName(), QStringLiteral("COBR400_5_15032024100000.txt"));
    EXPECT_TRUE(d.confirmaSobrescrever);
    // Cancelled: nothing written, the ticks stay, the button is on.
    EXPECT_EQ(textos().size(), 1);
    EXPECT_EQ(t->lvwRelaciona->quantidadeMarcada(), 2);
    EXPECT_TRUE(t->CmdImp->isEnabled());
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro > 0")), 1);

    // "Desconto" proposes DESC400_.
    t->optDesconto->setChecked(true); // searches: no tick, the link reads "Marcar Todos" again
    EXPECT_EQ(t->chkMarcar->text(), QStringLiteral("Marcar Todos"));
    t->chkMarcar->click();
    amb.roteiro().arquivo(std::nullopt);
    t->CmdImp->click();
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 2);
    EXPECT_EQ(QFileInfo(amb.roteiro().dialogosMostrados().last().dialogo.nomeArquivo).fileName(),
              QStringLiteral("DESC400_5_15032024100000.txt"));
}

TEST_F(TelaRemessa, GeraListaComoEnviadoEDesfazDeVolta)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    auto *gerados = registro->obter<remittance::FrmTitulos_relaciona_Gerados>(remittance::FrmTitulos_relaciona_Gerados::Nome);
    ASSERT_TRUE(gerados);
    ASSERT_EQ(gerados->lvwRelaciona->quantidade(), 1); // title 4, sent earlier
    t->lvwRelaciona->definirMarcado(1, true);          // 00000020
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("Arquivo '"))) << textos().first().toStdString();
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(caminho));
    EXPECT_TRUE(t->CmdImp->isEnabled());
    EXPECT_EQ(amb.roteiro().nivelCursor(), 0);
    // No longer a candidate; listed as sent when the list is next searched.
    EXPECT_EQ(linhas(*t), QStringList{"Digitado|00000010-37|APREST|10,00|R|2"});
    EXPECT_EQ(gerados->lvwRelaciona->quantidade(), 1); // a remittance does not refresh it
    gerados->CmdPesquisa_Click();
    ASSERT_EQ(gerados->lvwRelaciona->quantidade(), 2);
    EXPECT_EQ(gerados->lvwRelaciona->celula(1, remittance::FrmTitulos_relaciona_Gerados::NumRemessa), QStringLiteral("1"));
    EXPECT_EQ(gerados->lvwRelaciona->celula(1, remittance::FrmTitulos_relaciona_Gerados::DataRemessa),
              QStringLiteral("15/03/2024"));

    // Its undo: the title is a candidate again and gone from the sent list.
    auto *desfazer = registro->obter<remittance::FrmRemessa_DESFAZER>(remittance::FrmRemessa_DESFAZER::Nome);
    ASSERT_TRUE(desfazer);
    amb.roteiro().limpar();
    desfazer->MskDataRemessa->setClipText(QStringLiteral("15032024"));
    desfazer->TxtNumRemessa->setText(QStringLiteral("1"));
    desfazer->CmdPesquisa->click();
    ASSERT_EQ(desfazer->lvwRelaciona->quantidade(), 1);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    desfazer->CmdDesfazer->click();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Deseja desfazer a remessa listada ?"),
                                     QStringLiteral("Remessa desfeita com sucesso.")}));
    EXPECT_EQ(linhas(*t), (QStringList{"Digitado|00000010-37|APREST|10,00|R|2", "Digitado|00000020-37|05/04/2024|1.234,50|R|1"}));
    EXPECT_EQ(gerados->lvwRelaciona->quantidade(), 1);
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO"),
                     QStringLiteral("situacao_titulo = 'G' AND num_remessa = 1 AND data_remessa = '15/03/2024'")),
              0);
    // The day's number goes on.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_ult_remessa FROM TBCEDENTE WHERE Cod_cedente = ?"), {Cedente}),
              QVariant(qint64(1)));
}

// A run stopped by a failure after its commit: the remittance stands and
// its file waits under its temporary name for the next recovery. The user
// is told so with the exclamation icon, since there is something to do,
// unlike a run that failed before its commit and changed nothing.
TEST_F(TelaRemessa, UmaRemessaRegistradaSemArquivoProntoContaComAlerta)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    t->lvwRelaciona->definirMarcado(0, true);
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("registrada.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    remittance::definirParadaDeTeste([](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Confirmada)
            throw Erro(Erro::FalhaInterna, QStringLiteral("Memória insuficiente."));
    });
    t->CmdImp->click();
    remittance::definirParadaDeTeste({});
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("A remessa 1 de ")));
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(
        QDir(Caminhos::pastaRemessas()).entryList(QStringList{QStringLiteral("registrada.txt.*.gravando")}, QDir::Files).size(),
        1);
}

TEST_F(TelaRemessa, UmaExecucaoQueFalhaContaSemIconeENaoDeixaMarcaNemArquivo)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    t->lvwRelaciona->definirMarcado(0, true);
    t->lvwRelaciona->definirMarcado(1, true);
    // The second title vanished after it was listed.
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 1"));
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("falha.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro > 0")), 1);
    EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("situacao_titulo = 'G'")), 1);
    EXPECT_TRUE(t->CmdImp->isEnabled());
    EXPECT_EQ(linhas(*t), QStringList{"Digitado|00000010-37|APREST|10,00|R|2"});
}

// The run sends only what the list showed. A title, the newest, or a
// write-off request, listed and ticked, then deleted on another workstation,
// and its code taken by the next title or request saved there: the run is
// refused, naming the row as the list showed it, and the new title or
// request, never listed nor ticked, is neither marked sent nor in a file.
TEST_F(TelaRemessa, UmTituloOuPedidoQueTomouOCodigoDeUmListadoNaoEEnviado)
{
    inserirTitulo({.cod = 6, .nosso = QStringLiteral("00000060"), .vencimento = QStringLiteral("25/04/2024")});
    inserirAlteracao(4, QStringLiteral("B"), QStringLiteral("00000020"), 0);
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const struct {
        const char *nome;
        int situacao; // the list's "Situação"
        QString linha;
        std::function<void()> substituir;
        QString mensagem;
        QString novoSemEnvio; // the new row, still waiting to be sent
    } casos[] = {
        {"título", 0, QStringLiteral("00000060-37"),
         [] {
             for (const char *tabela : {"TBTITULO_INSTRUCAO", "TBTITULO_MENSAGEM", "TBTITULO"})
                 gCnnBanco.executar(QStringLiteral("DELETE FROM %1 WHERE Cod_Titulo = 6").arg(QLatin1String(tabela)));
             inserirTitulo({.cod = 6,
                            .nosso = QStringLiteral("00000070"),
                            .vencimento = QStringLiteral("20/04/2024"),
                            .seu = QStringLiteral("NOVO")});
         },
         QStringLiteral("Título de código 6, Nosso Número 00000060-37, alterado ou excluído por outro usuário: a remessa não foi"
                        " gerada."),
         QStringLiteral("SELECT 1 FROM TBTITULO WHERE Cod_Titulo = 6 AND Nosso_Numero = '00000070' AND numero_registro = 0")},
        {"pedido de baixa", 2, QStringLiteral("00000020-37"),
         [] {
             gCnnBanco.executar(QStringLiteral("DELETE FROM TBALTERACAO_TITULO WHERE cod_alteracao = 4"));
             inserirAlteracao(4, QStringLiteral("B"), QStringLiteral("00000010"), 0);
         },
         QStringLiteral("Pedido de baixa 4, Nosso Número 00000020-37, alterado ou excluído por outro usuário: a remessa não foi"
                        " gerada."),
         QStringLiteral("SELECT 1 FROM TBALTERACAO_TITULO WHERE cod_alteracao = 4 AND nosso_numero = '00000010'"
                        " AND num_remessa = 0")},
    };
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        t->CmbSituacao->setCurrentIndex(caso.situacao);
        t->CmdPesquisa->click();
        const QStringList nossos = [&] {
            QStringList r;
            for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
                r << t->lvwRelaciona->celula(i, R::NossoNumero);
            return r;
        }();
        const int linha = int(nossos.indexOf(caso.linha));
        ASSERT_GE(linha, 0) << nossos.join(u' ').toStdString();
        t->lvwRelaciona->definirMarcado(linha, true);
        caso.substituir();
        amb.roteiro().arquivo(caminho);
        amb.roteiro().responder(Resposta::Ok);
        t->CmdImp->click();
        EXPECT_EQ(textos(), QStringList{caso.mensagem});
        EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
        EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
        EXPECT_FALSE(QFileInfo::exists(caminho));
        EXPECT_TRUE(gCnnBanco.existe(caso.novoSemEnvio));
        // Nothing of the run: title 4 and its "G" row were sent earlier.
        EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro > 0")), 1);
        EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("situacao_titulo = 'G'")), 1);
        EXPECT_EQ(contar(QStringLiteral("TBALTERACAO_TITULO"), QStringLiteral("num_remessa > 0")), 2);
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT coalesce(num_ult_remessa, 0) FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                       {Cedente}),
                  QVariant(qint64(0)));
    }
}

// A remittance undone after the bank had it: the bank's answers, applied
// since, registered title 8 (02) and answered the write-off of title 4's
// request (10), which the database holds as not sent. Title 9, collected
// without registration (carteira 12) and paid (06), is no remittance's, but
// the bank answered for it. The list marks the three on every workstation,
// in "Atenção", shown second, each in words true of it; a run that would
// send them names them first, with why, and asks. On "Não" they are left
// out: the remittance of the others is made, and its box names what was
// left out and why; with nothing else ticked, nothing is made, and the user
// is told so. On "Sim" they go. Should that remittance be undone too, all
// three are taken back and marked again: the bank's answers came before it
// was made, so they are no answers to it, and the bank may have them from
// the first one.
TEST_F(TelaRemessa, OQueOBancoRespondeuSemEnvioEMarcadoESoVaiComAPalavraDoUsuario)
{
    inserirTitulo({.cod = 8, .nosso = QStringLiteral("00000080"), .vencimento = QStringLiteral("25/04/2024")});
    inserirTitulo({.cod = 9, .nosso = QStringLiteral("00000090"), .vencimento = QStringLiteral("25/04/2024")});
    aplicarRetorno({{QStringLiteral("00000080"), 2, QStringLiteral("14/03/2024")},
                    {QStringLiteral("00000090"), 6, QStringLiteral("14/03/2024"), QStringLiteral("805998")}});
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Cod_Carteira FROM TBTITULO WHERE Cod_Titulo = 9")),
              QVariant(qint64(12)));
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = '10 14/03/2024' WHERE cod_alteracao = 1"));
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    ASSERT_TRUE(ativar(*t));
    t->resize(1366, 700);
    t->CmbSituacao->setCurrentIndex(3); // "Todos"
    const auto atencao = [t] {
        QStringList r;
        for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
            r << t->lvwRelaciona->celula(i, R::NossoNumero) + u'|' + t->lvwRelaciona->celula(i, R::Atencao);
        return r;
    };
    const QString de8 = QStringLiteral("O banco já registrou este título: ENTRADA CONFIRMADA em 14/03/2024");
    const QString de9 = QStringLiteral("O banco já cobrou este título: LIQUIDAÇÃO em 14/03/2024");
    const QString de40 = QStringLiteral("O banco pode já ter este pedido: BAIXA CONFORME INSTRUÇÃO em 14/03/2024");
    EXPECT_EQ(atencao(),
              (QStringList{"00000010-37|", "00000020-37|", "00000080-37|" + de8, "00000090-37|" + de9, "00000040-37|" + de40}));
    // Read whole, right after "Situação do Título".
    const QHeaderView *h = t->lvwRelaciona->header();
    EXPECT_EQ(h->visualIndex(R::Atencao), 1);
    for (int l = 0; l < t->lvwRelaciona->quantidade(); ++l) {
        const QModelIndex celula = t->lvwRelaciona->model()->index(l, R::Atencao);
        QStyleOptionViewItem opcao;
        opcao.initFrom(t->lvwRelaciona);
        EXPECT_LE(t->lvwRelaciona->itemDelegateForIndex(celula)->sizeHint(opcao, celula).width(), h->sectionSize(R::Atencao))
            << t->lvwRelaciona->celula(l, R::Atencao).toStdString();
    }
    const QStringList cortes = textosCortados(*t);
    EXPECT_TRUE(cortes.isEmpty()) << cortes.join(u'\n').toStdString();

    const QString linhas =
        QStringLiteral("00000080-37 (título): %1\n00000090-37 (título): %2\n00000040-37 (baixa): %3").arg(de8, de9, de40);
    const QString pergunta = QStringLiteral(
                                 "3 dos itens marcados podem já estar com o banco, embora o sistema os tenha como não"
                                 " enviados:\n%1\n\nEnviados de novo, eles podem ser registrados ou cumpridos duas vezes pelo"
                                 " banco: confira com o banco antes de enviá-los.\n\nDeseja incluí-los na remessa mesmo assim ?"
                                 " Com \"Não\", eles ficam fora desta remessa.")
                                 .arg(linhas);
    // "Não": the others go; the three stay, unsent, as they were.
    QTest::mouseClick(t->chkMarcar, Qt::LeftButton);
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 5);
    const QString primeira = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("primeira.txt"));
    amb.roteiro().responder(Resposta::Nao).arquivo(primeira).responder(Resposta::Ok);
    QTest::mouseClick(t->CmdImp, Qt::LeftButton);
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_EQ(textos().first(), pergunta);
    EXPECT_EQ(amb.roteiro().mostradas().first().botoes, plataforma::Botoes::SimNao);
    EXPECT_EQ(amb.roteiro().mostradas().first().padrao, std::optional(Resposta::Nao));
    EXPECT_EQ(textos().last(), QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo."
                                              "\r\n\r\nFicaram fora desta remessa, como pedido:\r\n%2")
                                   .arg(primeira, QString(linhas).replace(u'\n', QStringLiteral("\r\n"))));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    QFile arquivo(primeira);
    ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
    const QByteArray bytes = arquivo.readAll();
    for (const char *nosso : {"00000010", "00000020"})
        EXPECT_TRUE(bytes.contains(nosso)) << nosso;
    for (const char *nosso : {"00000080", "00000090", "00000040"})
        EXPECT_FALSE(bytes.contains(nosso)) << nosso;
    for (const qint64 cod : {1, 2})
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}),
                  QVariant(qint64(1)))
            << cod;
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("Cod_Titulo IN (8, 9) AND numero_registro = 0")), 2);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")),
              QVariant(qint64(0)));
    EXPECT_EQ(atencao(), (QStringList{"00000080-37|" + de8, "00000090-37|" + de9, "00000040-37|" + de40}));

    // Only marked rows ticked, "Não": nothing is left to send, and nothing is
    // made; the user is told so.
    amb.roteiro().limpar();
    QTest::mouseClick(t->chkMarcar, Qt::LeftButton);
    const auto antes = lista::retrato();
    amb.roteiro().responder(Resposta::Nao).responder(Resposta::Ok);
    QTest::mouseClick(t->CmdImp, Qt::LeftButton);
    EXPECT_EQ(textos(), (QStringList{pergunta, QStringLiteral("Nenhuma remessa foi gerada: todos os itens marcados ficaram fora"
                                                              " dela, como pedido (veja a coluna \"Atenção\").")}));
    EXPECT_TRUE(amb.roteiro().dialogosMostrados().isEmpty());
    EXPECT_EQ(lista::retrato(), antes);
    EXPECT_EQ(t->lvwRelaciona->quantidadeMarcada(), 3);

    // "Sim": they go.
    amb.roteiro().limpar();
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().responder(Resposta::Sim).arquivo(caminho).responder(Resposta::Ok);
    QTest::mouseClick(t->CmdImp, Qt::LeftButton);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(textos().first(), pergunta);
    EXPECT_EQ(textos().last(),
              QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(caminho));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(caminho));
    for (const qint64 cod : {8, 9})
        EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT numero_registro FROM TBTITULO WHERE Cod_Titulo = ?"), {cod}),
                  QVariant(qint64(2)))
            << cod;
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")),
              QVariant(qint64(2)));

    auto *desfazer = registro->obter<remittance::FrmRemessa_DESFAZER>(remittance::FrmRemessa_DESFAZER::Nome);
    ASSERT_TRUE(desfazer);
    amb.roteiro().limpar();
    desfazer->MskDataRemessa->setClipText(QStringLiteral("15032024"));
    desfazer->TxtNumRemessa->setText(QStringLiteral("2"));
    desfazer->CmdPesquisa->click();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    desfazer->CmdDesfazer->click();
    ASSERT_EQ(textos().size(), 2);
    ASSERT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_remessa FROM TBALTERACAO_TITULO WHERE cod_alteracao = 1")),
              QVariant(qint64(0)));
    t->CmdPesquisa_Click();
    EXPECT_EQ(atencao(), (QStringList{"00000080-37|" + de8, "00000090-37|" + de9, "00000040-37|" + de40}));
}

// The list was searched before a return was applied (here or on another
// workstation) that registered title 1 and answered the write-off of title
// 4's request: ticked as unmarked rows, they refuse the run, named, and
// nothing is generated; searched again, the list marks them.
TEST_F(TelaRemessa, UmaRespostaDoBancoDepoisDaPesquisaRecusaARemessa)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    t->CmbSituacao->setCurrentIndex(3); // "Todos"
    t->chkMarcar->click();
    ASSERT_EQ(t->lvwRelaciona->quantidadeMarcada(), 3);
    aplicarRetorno({{QStringLiteral("00000020"), 2, QStringLiteral("14/03/2024")}});
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBALTERACAO_TITULO SET Resposta_sem_envio = '10 14/03/2024' WHERE cod_alteracao = 1"));
    const auto antes = lista::retrato();
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().arquivo(caminho).responder(Resposta::Ok);
    t->CmdImp->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral(
                            "O banco respondeu, depois que a lista foi pesquisada, por 2 itens marcados que o sistema tem como"
                            " não enviados: 00000020-37 (título) e 00000040-37 (baixa). A remessa não foi gerada. Pesquise a"
                            " lista de novo e confira com o banco antes de enviar esses itens.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Nenhum);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(lista::retrato(), antes);
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT coalesce(num_ult_remessa, 0) FROM TBCEDENTE WHERE Cod_cedente = ?"),
                                   {Cedente}),
              QVariant(qint64(0)));
    QStringList marcados;
    for (int i = 0; i < t->lvwRelaciona->quantidade(); ++i)
        if (!t->lvwRelaciona->celula(i, R::Atencao).isEmpty())
            marcados << t->lvwRelaciona->celula(i, R::NossoNumero);
    EXPECT_EQ(marcados, (QStringList{"00000020-37", "00000040-37"}));
}

// What the run tells beyond its own outcome reaches the user once the
// database is settled: the file of an earlier run that it named, in the one
// box that tells the run's own file ready after it (both rows are taken by
// then: a program ended while a first box waited would leave the second
// file told to nobody), and a file named that the disk did not confirm,
// with the exclamation icon.
TEST_F(TelaRemessa, OArquivoDeOutraExecucaoEADuvidaDoDiscoChegamAoUsuario)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString pasta = Caminhos::pastaRemessas();
    ASSERT_TRUE(QDir().mkpath(pasta));
    const QString temporario = QStringLiteral("anterior.txt.aB3dE9.gravando");
    {
        QFile f(QDir(pasta).filePath(temporario));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }
    teste::inserirGravadaDoBanco({.pasta = pasta,
                                  .temporario = temporario,
                                  .nome = QStringLiteral("anterior.txt"),
                                  .numero = 3,
                                  .resumo = remittance::resumoArquivoRemessa(QByteArray())});
    t->lvwRelaciona->definirMarcado(0, true);
    const QString caminho = QDir(pasta).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    // As each box is shown, the run's file is told ready in it or in one
    // before it, or its row is still there for the next start to tell.
    const QString pronto = QStringLiteral("Arquivo '%1' gerado com sucesso.").arg(caminho);
    bool contado = false;
    int caixa = 0;
    amb.roteiro().aoMostrar([&](const plataforma::Caixa &c) {
        contado = contado || c.texto.contains(pronto);
        EXPECT_TRUE(contado
                    || gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBREMESSA_GRAVADA WHERE Nome_arquivo = ?"),
                                        {QStringLiteral("remessa.txt")}))
            << "caixa " << caixa;
        ++caixa;
    });
    t->CmdImp->click();
    amb.roteiro().aoMostrar({});
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_EQ(amb.roteiro().mostradas().at(0).texto,
              QStringLiteral("O arquivo da remessa 3 de 14/03/2024, que tinha ficado com o nome provisório '%1', recebeu seu"
                             " nome: '%2'. Acesse o Lorvex para transmiti-lo.\r\n\r\nArquivo '%3' gerado com sucesso.\r\n"
                             "Acessar o Lorvex para transmitir o arquivo.")
                  .arg(QDir(pasta).filePath(temporario), QDir(pasta).filePath(QStringLiteral("anterior.txt")), caminho));
    EXPECT_EQ(amb.roteiro().mostradas().at(0).icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(QDir(pasta).filePath(QStringLiteral("anterior.txt"))));
    EXPECT_TRUE(QFileInfo::exists(caminho));

    // The folder moved away as the file takes its name: its sync fails.
    const QString longe = amb.raiz() + QStringLiteral("/longe");
    remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
        if (m == remittance::MomentoRemessa::Nomeada)
            QDir().rename(pasta, longe);
    });
    amb.roteiro().limpar();
    ASSERT_GT(t->lvwRelaciona->quantidade(), 0);
    t->lvwRelaciona->definirMarcado(0, true);
    const QString segundo = QDir(pasta).filePath(QStringLiteral("segundo.txt"));
    amb.roteiro().arquivo(segundo);
    amb.roteiro().responder(Resposta::Ok);
    t->CmdImp->click();
    remittance::definirParadaDeTeste({});
    ASSERT_TRUE(QDir().rename(longe, pasta));
    ASSERT_EQ(textos().size(), 1);
    EXPECT_EQ(textos().first(), QStringLiteral("Arquivo '%1' gerado, mas o disco não confirmou que o gravou: O arquivo ou a"
                                               " pasta não existe. Não o transmita ainda: o próximo início do programa, ou a"
                                               " próxima remessa gerada nesta pasta, vai conferi-lo e dizer se ele pode ser"
                                               " transmitido.")
                                    .arg(segundo));
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Exclamacao);
    EXPECT_TRUE(QFileInfo::exists(segundo));
    EXPECT_TRUE(t->CmdImp->isEnabled());
}

// The name confirmed in the save dialog holds a file the user agreed to
// replace: the run replaces that file. When another file has taken its place
// by the time the run names its own (put there at the test stop after the
// commit), that one stays, and the user is told where the run's file is.
TEST_F(TelaRemessa, SoOArquivoQueOUsuarioConcordouEmSubstituirESubstituido)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString pasta = Caminhos::pastaRemessas();
    ASSERT_TRUE(QDir().mkpath(pasta));
    QString caminho;
    const auto ler = [&caminho] {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    for (const bool outroNoLugar : {false, true}) {
        SCOPED_TRACE(outroNoLugar ? "outro no lugar do confirmado" : "o confirmado");
        // A name of its own for each case: the file of the first case's
        // remittance, held as sent, is never replaced.
        const QString nome = outroNoLugar ? QStringLiteral("outra.txt") : QStringLiteral("remessa.txt");
        caminho = QDir(pasta).filePath(nome);
        {
            QFile velho(caminho);
            ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
            velho.write("velho");
        }
        remittance::definirParadaDeTeste([&](remittance::MomentoRemessa m) {
            if (!outroNoLugar || m != remittance::MomentoRemessa::Confirmada)
                return;
            QFile outro(caminho + QStringLiteral(".outro"));
            if (outro.open(QIODevice::WriteOnly) && outro.write("outro") == 5) {
                outro.close();
                ::rename(QFile::encodeName(outro.fileName()).constData(), QFile::encodeName(caminho).constData());
            }
        });
        amb.roteiro().limpar();
        ASSERT_GT(t->lvwRelaciona->quantidade(), 0);
        t->lvwRelaciona->definirMarcado(0, true);
        amb.roteiro().arquivo(caminho);
        amb.roteiro().responder(Resposta::Ok);
        t->CmdImp->click();
        remittance::definirParadaDeTeste({});
        ASSERT_EQ(textos().size(), 1);
        if (!outroNoLugar) {
            EXPECT_EQ(
                textos().first(),
                QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(caminho));
            EXPECT_TRUE(ler().startsWith("01REMESSA"));
            continue;
        }
        EXPECT_EQ(ler(), QByteArrayLiteral("outro"));
        const QStringList mantidos = QDir(pasta).entryList({nome + QStringLiteral(".*.gravando")}, QDir::Files);
        ASSERT_EQ(mantidos.size(), 1);
        EXPECT_TRUE(textos().first().contains(
            QStringLiteral("O arquivo não pôde receber o nome '%1': o arquivo com esse nome não é mais o que foi confirmado para"
                           " ser substituído.\r\nO arquivo gravado ficou em '%2'.")
                .arg(caminho, QDir(pasta).filePath(mantidos.first()))))
            << textos().first().toStdString();
    }
}

// A name of the program's own files, chosen in the save dialog (for a file
// there, agreed to be replaced), is refused with the name, and the dialog
// comes back with the proposed name in the remittance folder. The
// remittance is generated under the first other name, and nothing under
// the program's: the folder keeps its id.
TEST_F(TelaRemessa, UmNomeDoProgramaERecusadoEODialogoVolta)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString pasta = Caminhos::pastaRemessas();
    ASSERT_TRUE(QDir().mkpath(pasta));
    // The id an earlier run gave the folder.
    const QString id = arquivos::identidadeDaPasta(pasta);
    const QStringList nomes{
        QStringLiteral(".fxpasta.id"),
        QStringLiteral(".fxnomes.vez"),
        QStringLiteral("remessa.txt.aB3dE9.gravando"),
        QStringLiteral("remessa.txt.a1b2c3d4e5.aB3dE9.gravando"),
        QStringLiteral("remessa.txt.Zz09aB.novo"),
        QStringLiteral(".fxpasta.id.k3J9aQ.novo"),
    };
    const auto ler = [&pasta](const QString &nome) {
        QFile f(QDir(pasta).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    t->lvwRelaciona->definirMarcado(0, true);
    QStringList esperados;
    for (const QString &nome : nomes) {
        amb.roteiro().arquivo(QDir(pasta).filePath(nome));
        amb.roteiro().responder(Resposta::Ok);
        esperados << QStringLiteral("O nome '%1' é de um arquivo que o programa usa nesta pasta. Escolha outro nome.").arg(nome);
    }
    const QString caminho = QDir(pasta).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    esperados << QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(caminho);
    t->CmdImp->click();

    EXPECT_EQ(textos(), esperados);
    for (qsizetype i = 0; i < nomes.size() && i < amb.roteiro().mostradas().size(); ++i)
        EXPECT_EQ(amb.roteiro().mostradas().at(i).icone, plataforma::Icone::Exclamacao) << nomes.at(i).toStdString();
    const QList<plataforma::DialogoMostrado> &dialogos = amb.roteiro().dialogosMostrados();
    ASSERT_EQ(dialogos.size(), nomes.size() + 1);
    for (const plataforma::DialogoMostrado &d : dialogos) {
        EXPECT_EQ(d.tipo, plataforma::TipoDialogo::Salvar);
        EXPECT_EQ(d.dialogo.titulo, dialogos.first().dialogo.titulo);
        EXPECT_EQ(d.dialogo.nomeArquivo, dialogos.first().dialogo.nomeArquivo);
        EXPECT_TRUE(d.dialogo.confirmaSobrescrever);
        EXPECT_EQ(QFileInfo(d.dialogo.pastaInicial).canonicalFilePath(), QFileInfo(pasta).canonicalFilePath());
    }
    EXPECT_TRUE(ler(QStringLiteral("remessa.txt")).startsWith("01REMESSA"));
    EXPECT_EQ(ler(QStringLiteral(".fxpasta.id")), id.toLatin1() + "\r\n");
    for (const QString &nome : nomes.mid(1)) {
        // The lock file of the folder's turn may be there, empty.
        EXPECT_EQ(ler(nome), QByteArray()) << nome.toStdString();
        if (nome != QLatin1String(arquivos::ArquivoDaVez)) {
            EXPECT_FALSE(QFileInfo::exists(QDir(pasta).filePath(nome))) << nome.toStdString();
        }
    }
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_ult_remessa FROM TBCEDENTE WHERE Cod_cedente = ?"), {Cedente}),
              QVariant(qint64(1)));
    EXPECT_TRUE(t->CmdImp->isEnabled());
}

// The database itself, chosen in the save dialog through a link to the data
// folder (the dialog asked, and the user agreed to replace it): the user is
// told what it is, the dialog comes back in the remittance folder, not
// beside the database where a tired Enter would write the file, and the
// remittance goes under the next name. Nothing was written into the data
// folder, and the database is whole, with the remittance's marks.
TEST_F(TelaRemessa, UmArquivoGuardadoERecusadoEODialogoVolta)
{
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    const QString dados = QFileInfo(amb.caminhoBanco()).absolutePath();
    const QString atalho = amb.raiz() + QStringLiteral("/dados");
    ASSERT_TRUE(QFile::link(dados, atalho));
    const QString escolhido = atalho + QStringLiteral("/fxdata.mdb");
    const auto ler = [](const QString &caminho) {
        QFile f(caminho);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QStringList naPasta = QDir(dados).entryList(QDir::Files | QDir::Hidden);
    t->lvwRelaciona->definirMarcado(0, true);
    amb.roteiro().arquivo(escolhido).responder(Resposta::Ok);
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("remessa.txt"));
    amb.roteiro().arquivo(caminho).responder(Resposta::Ok);
    t->CmdImp->click();

    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_EQ(textos().at(0), QStringLiteral("O arquivo '%1' é o próprio banco de dados em uso (%2). Escolha outro nome.")
                                  .arg(escolhido, amb.caminhoBanco()));
    EXPECT_EQ(amb.roteiro().mostradas().at(0).icone, plataforma::Icone::Exclamacao);
    EXPECT_EQ(textos().at(1),
              QStringLiteral("Arquivo '%1' gerado com sucesso.\r\nAcessar o Lorvex para transmitir o arquivo.").arg(caminho));
    const QList<plataforma::DialogoMostrado> &dialogos = amb.roteiro().dialogosMostrados();
    ASSERT_EQ(dialogos.size(), 2);
    EXPECT_EQ(QFileInfo(dialogos.at(0).dialogo.pastaInicial).canonicalFilePath(),
              QFileInfo(Caminhos::pastaRemessas()).canonicalFilePath());
    EXPECT_EQ(dialogos.at(1).dialogo.pastaInicial, dialogos.at(0).dialogo.pastaInicial);
    EXPECT_EQ(QDir(dados).entryList(QDir::Files | QDir::Hidden), naPasta);
    EXPECT_TRUE(ler(caminho).startsWith("01REMESSA"));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("PRAGMA quick_check")).toString(), QStringLiteral("ok"));
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT num_ult_remessa FROM TBCEDENTE WHERE Cod_cedente = ?"), {Cedente}),
              QVariant(qint64(1)));
}

// The remittance folder the screen makes, and the file in it, get the modes
// of the database's folder and file, whatever the umask.
TEST_F(TelaRemessa, PastaEArquivoComOsModosDoBanco)
{
    UmaskDoTeste umask(0);
    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    for (const mode_t mascara : {mode_t(0), mode_t(022), mode_t(077)}) {
        SCOPED_TRACE(mascara);
        ASSERT_GT(t->lvwRelaciona->quantidade(), 0);
        umask.definir(mascara);
        ASSERT_TRUE(QDir(Caminhos::pastaRemessas()).removeRecursively());
        amb.roteiro().limpar();
        t->lvwRelaciona->definirMarcado(0, true);
        const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("modo.txt"));
        amb.roteiro().arquivo(caminho);
        amb.roteiro().responder(Resposta::Ok);
        t->CmdImp->click();
        ASSERT_EQ(textos().size(), 1);
        EXPECT_TRUE(textos().first().startsWith(QStringLiteral("Arquivo '"))) << textos().first().toStdString();
        EXPECT_EQ(modoDe(Caminhos::pastaRemessas()), 0770u);
        EXPECT_EQ(modoDe(caminho), 0660u);
        // Sent: the next case sends the next title.
        gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 0 WHERE Cod_Titulo IN (1, 2)"));
        t->CmdPesquisa->click();
    }
}

TEST_F(TelaRemessa, OProgressoEOFimNoPrimeiroPainelDaBarraDeStatus)
{
    QStringList painel;
    ServicosLista servicos;
    servicos.definirPainel1 = [&painel](const QString &t) { painel << t; };
    FrmRemessa_REL tela(nullptr, servicos);
    tela.Form_Activate();
    ASSERT_EQ(tela.lvwRelaciona->quantidade(), 2);
    tela.lvwRelaciona->definirMarcado(0, true);
    tela.lvwRelaciona->definirMarcado(1, true);
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("painel.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    tela.CmdImp->click();
    EXPECT_EQ(painel, (QStringList{"Gravando na remessa registro 1 de 2", "Gravando na remessa registro 2 de 2",
                                   QStringLiteral("Arquivo '%1' gerado com sucesso").arg(caminho)}));
    // Closing the screen clears the panel.
    tela.close();
    EXPECT_EQ(painel.last(), QString());
}

// A ticked title sent meanwhile by another workstation: the run is refused
// naming the row as the list showed it, and the panel, cleared before the
// box, no longer says that a record is being written.
TEST_F(TelaRemessa, UmTituloEnviadoPorOutraEstacaoRecusaARemessaELimpaOPainel)
{
    QStringList painel;
    QList<qsizetype> caixasAntes; // the boxes shown when the panel changed
    ServicosLista servicos;
    servicos.definirPainel1 = [&](const QString &t) {
        painel << t;
        caixasAntes << textos().size();
    };
    FrmRemessa_REL tela(nullptr, servicos);
    tela.Form_Activate();
    ASSERT_EQ(tela.lvwRelaciona->quantidade(), 2);
    tela.lvwRelaciona->definirMarcado(0, true);
    tela.lvwRelaciona->definirMarcado(1, true);
    // Title 1, the list's second row, sent by another workstation.
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET numero_registro = 4, data_registro = '15/03/2024'"
                                      " WHERE Cod_Titulo = 1"));
    const QString caminho = QDir(Caminhos::pastaRemessas()).filePath(QStringLiteral("enviado.txt"));
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    tela.CmdImp->click();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título de código 1, Nosso Número 00000020-37, alterado ou excluído por outro"
                                                   " usuário: a remessa não foi gerada.")});
    ASSERT_FALSE(painel.isEmpty());
    EXPECT_EQ(painel.first(), QStringLiteral("Gravando na remessa registro 1 de 2"));
    EXPECT_EQ(painel.last(), QString());
    EXPECT_EQ(caixasAntes.last(), 0);
    EXPECT_FALSE(QFileInfo::exists(caminho));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("numero_registro > 0")), 2);
}

TEST_F(TelaRemessa, NaEstacaoDeAgenciaAAreaDeTrabalhoEOTextoDeTeste)
{
    // A branch workstation: its computer name begins with a configured prefix (any case).
    ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("hostinfo"), {{0, "AGQ001"}}));
    Ini::escrever(Opcoes::arquivo(), u"estacao", u"prefixo_agencia_1", QStringLiteral("agq"));
    // The user's desktop, inside the test's own folder.
    const QString config = amb.raiz() + QStringLiteral("/config");
    const QString desktop = amb.raiz() + QStringLiteral("/Desktop");
    ASSERT_TRUE(QDir().mkpath(config));
    QFile dirs(config + QStringLiteral("/user-dirs.dirs"));
    ASSERT_TRUE(dirs.open(QIODevice::WriteOnly));
    dirs.write(QStringLiteral("XDG_DESKTOP_DIR=\"%1\"\n").arg(desktop).toUtf8());
    dirs.close();
    const QByteArray antes = qgetenv("XDG_CONFIG_HOME");
    qputenv("XDG_CONFIG_HOME", config.toUtf8());
    struct Volta {
        QByteArray v;
        ~Volta() { v.isNull() ? qunsetenv("XDG_CONFIG_HOME") : qputenv("XDG_CONFIG_HOME", v); }
    } volta{antes};

    FrmRemessa_REL *t = abrir();
    ASSERT_TRUE(t);
    t->lvwRelaciona->definirMarcado(0, true);
    const QString caminho = desktop + QStringLiteral("/agencia.txt");
    amb.roteiro().arquivo(caminho);
    amb.roteiro().responder(Resposta::Ok);
    t->CmdImp->click();
    ASSERT_EQ(amb.roteiro().dialogosMostrados().size(), 1);
    EXPECT_EQ(amb.roteiro().dialogosMostrados().first().dialogo.pastaInicial, desktop);
    EXPECT_TRUE(QDir(desktop).exists());
    ASSERT_EQ(textos().size(), 1);
    EXPECT_EQ(textos().first(), QStringLiteral("Arquivo '%1' gerado com sucesso").arg(caminho));
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readLine().startsWith("ISSO \xC9 UM TESTE !"));
    // Recorded as sent all the same.
    EXPECT_EQ(contar(QStringLiteral("TBTITULO"), QStringLiteral("Cod_Titulo = 2 AND numero_registro = 1")), 1);
}

} // namespace
} // namespace fx::teste::remessa
