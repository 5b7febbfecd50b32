// The edit screen reached as the user reaches it: the title list inside the
// real main window, one row ticked, "Alterar" of the pop-up. The item waits
// for the loader to be registered; the loader fills a fresh screen from the
// database and leaves none when the title is gone.

#include "tests/titles/edit/tela_apoio.h"

#include "shell/telas.h"
#include "shell/twips.h"
#include "titles/edit/telas.h"
#include "titles/entry/telas.h"
#include "titles/list/telas.h"

#include <QFrame>
#include <QLabel>

namespace fx::teste::edicao {
namespace {

TEST_F(TelaEdicao, AlterarEsperaOProcedimentoEAbreOTituloMarcado)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    registrarTelasShell(registro);
    titles::registrarTelas(registro);
    titles::lista::registrarTelas(registro);
    abrirPrincipal();
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 2);

    marcar({1});
    cliqueDireito();
    EXPECT_FALSE(alterarHabilitado());
    principal->acao(QStringLiteral("MnuAltTit"))->trigger();
    EXPECT_EQ(tela(), nullptr);

    titles::edicao::registrarTelas(registro);
    cliqueDireito();
    ASSERT_TRUE(alterarHabilitado());
    principal->acao(QStringLiteral("MnuAltTit"))->trigger();
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_FALSE(gbAlteracaoTituloNormal);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    EXPECT_EQ(t->windowTitle(), QStringLiteral("Alteração de Títulos"));
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("1"));
    EXPECT_EQ(t->ult_atualizacao->text(), CarimboCarregado);
    EXPECT_EQ(t->txt_seu_numero_original->text(), QStringLiteral("NF-1"));
    // Shown only: the beneficiary, the nosso número and its digits.
    EXPECT_EQ(t->codigoCedente(), Cedente);
    EXPECT_FALSE(t->CmbCedente->isEnabled());
    EXPECT_EQ(t->txtNosso_numero->text(), QStringLiteral("00000123"));
    EXPECT_EQ(t->txtNC_nossonumero->text(), QStringLiteral("37"));
    EXPECT_FALSE(t->txtNosso_numero->isEnabled());
    EXPECT_TRUE(t->OptCobranca->isChecked());
    EXPECT_TRUE(t->optImprimeBanco->isChecked());
    EXPECT_FALSE(t->CmdSalvarImprimir->isVisibleTo(t));
    EXPECT_EQ(t->bloquetoEscolhido()->codBloqueto, 1);
    EXPECT_EQ(t->carteiraEscolhida()->codCarteira, 1);
    EXPECT_EQ(t->documentoEscolhido()->numeroDocumento, 51);
    EXPECT_EQ(t->mskdataEmissao->Text(), QStringLiteral("01/03/2024"));
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("100,00"));
    EXPECT_EQ(t->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_EQ(t->mskVencimento->Text(), QStringLiteral("20/04/2024"));
    EXPECT_TRUE(t->mskVencimento->isEnabled());
    EXPECT_EQ(t->cmbAceite->currentText(), QStringLiteral("N"));
    // The payer: a CPF, its name closed; the drawer open for document 51.
    EXPECT_TRUE(t->pagador->cpf->isChecked());
    EXPECT_EQ(t->pagador->inscricao->ClipText(), QStringLiteral("52998224725"));
    EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("PAGADOR UM"));
    EXPECT_FALSE(t->pagador->nome->isEnabled());
    EXPECT_EQ(t->pagador->cidade->text(), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(t->pagador->uf->currentText(), QStringLiteral("SP"));
    EXPECT_TRUE(t->sacador->inscricao->isEnabled());
    EXPECT_TRUE(t->sacador->cnpj->isChecked());
    EXPECT_EQ(t->sacador->inscricao->ClipText(), QStringLiteral("11222333000181"));
    EXPECT_EQ(t->sacador->nome->text(), QStringLiteral("SACADOR LTDA"));
    EXPECT_EQ(t->sacador->uf->currentText(), QStringLiteral("RS"));
    // The messages the title carries; none for the back.
    EXPECT_TRUE(t->ChkMsgfrente->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Frente), QStringLiteral("Linha 1\r\nLinha 2 "));
    EXPECT_FALSE(t->ChkMsgverso->isChecked());
    // The beneficiary's message is written after the document's rule, so
    // the title's own stays even with document 51.
    EXPECT_TRUE(t->chkMsgCedente->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Cedente), QStringLiteral("Não receber"));
    // The instructions: the frames stacked in the order read, each box
    // captioned with its type.
    EXPECT_TRUE(t->instrucoes->chkInstrucao(9)->isChecked());
    EXPECT_TRUE(t->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_TRUE(t->instrucoes->Fra_instrucao(9)->isVisibleTo(t));
    EXPECT_LT(t->instrucoes->Fra_instrucao(9)->y(), t->instrucoes->Fra_instrucao(1)->y());
    EXPECT_EQ(t->instrucoes->chkInstrucao(9)->text(), QStringLiteral("Juros"));
    EXPECT_EQ(t->instrucoes->chkInstrucao(1)->text(), QStringLiteral("Abatimento"));
    EXPECT_EQ(t->instrucoes->txtValor_instr01->text(), QStringLiteral("2,50"));
    EXPECT_EQ(t->instrucoes->mskData_instr09->Text(), QStringLiteral("20/04/2024"));
    EXPECT_FALSE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(17)->isVisibleTo(t));
}

TEST_F(TelaEdicao, UmTituloExcluidoDepoisDeListadoNaoDeixaTelaAlguma)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    registrarTudo();
    abrirPrincipal();
    // A first title open on the screen.
    alterar(2);
    ASSERT_NE(tela(), nullptr);

    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 1"));
    }
    alterar(1);
    EXPECT_EQ(tela(), nullptr);
    EXPECT_FALSE(registro.carregada(FrmTitulos_alteracao_normal::Nome));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_FALSE(gbAlteracaoTituloNormal);
}

TEST_F(TelaEdicao, DuasMarcadasOuNenhumaSaoRecusadas)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    registrarTudo();
    abrirPrincipal();
    amb.roteiro().aceitarAvisos(true);
    marcar({1, 2});
    EXPECT_FALSE(titles::edicao::BprExplodeTitulo_Alteracao_NORMAL());
    marcar({});
    EXPECT_FALSE(titles::edicao::BprExplodeTitulo_Alteracao_NORMAL());
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Marque apenas 1 Título na lista para efetuar a alteração"),
                                     QStringLiteral("Marque um Título na lista para efetuar a alteração")}));
    EXPECT_EQ(tela(), nullptr);
}

// Loading again into the open screen: the second title shows nothing of the
// first one (instructions, messages, drawer).
TEST_F(TelaEdicao, UmSegundoTituloNadaMostraDoPrimeiro)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2,
                   .nosso = QStringLiteral("00000124"),
                   .documento = 1,
                   .seu = QStringLiteral("NF-2"),
                   .tipoSacador = QString(),
                   .codSacador = QString(),
                   .completo = false});
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    ASSERT_NE(tela(), nullptr);
    ASSERT_TRUE(tela()->instrucoes->chkInstrucao(1)->isChecked());

    alterar(2);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("2"));
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("NF-2"));
    for (int nn = 1; nn <= titles::TelaTitulo::NumeroInstrucoes; ++nn) {
        EXPECT_FALSE(t->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
        EXPECT_FALSE(t->instrucoes->Fra_instrucao(nn)->isVisibleTo(t)) << nn;
    }
    EXPECT_TRUE(t->instrucoes->txtValor_instr01->text().isEmpty());
    EXPECT_TRUE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
    for (QCheckBox *c : {t->ChkMsgfrente, t->ChkMsgverso, t->chkMsgCedente})
        EXPECT_FALSE(c->isChecked()) << c->objectName().toStdString();
    for (QPlainTextEdit *c : {t->txtmensagem_Frente, t->txtmensagem_Verso, t->txtmensagem_Cedente})
        EXPECT_TRUE(c->toPlainText().isEmpty()) << c->objectName().toStdString();
    EXPECT_FALSE(t->sacador->inscricao->isEnabled());
    EXPECT_TRUE(t->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(t->sacador->nome->text().isEmpty());
}

// A title the screen cannot show (its bloqueto is not one of its modality
// and printing party): the failure told, and no screen left half filled.
TEST_F(TelaEdicao, UmaCargaQueFalhaFechaATela)
{
    inserirTitulo({.tipoCobranca = QStringLiteral("D"), .bloqueto = 2, .completo = false});
    registrarTudo();
    abrirPrincipal();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    alterar(1);
    EXPECT_EQ(tela(), nullptr);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QStringLiteral("Erro ao carregar o Título para alteração.")))
        << amb.roteiro().ultima().texto.toStdString();
    EXPECT_FALSE(gbAlteracaoTituloNormal);
}

// A payer stored without a type: leaving its inscription asks for one, and
// only once the screen is filled.
TEST_F(TelaEdicao, SemTipoDeInscricaoAPesquisaPedeOTipo)
{
    inserirTitulo({.tipoSacado = QString(), .completo = false});
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    amb.roteiro().aceitarAvisos(true);
    ASSERT_TRUE(focar(t->pagador->inscricao));
    QTest::keyClick(t->pagador->inscricao, Qt::Key_Tab);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe o tipo de inscrição do pagador (CNPJ, CPF ou Outros)")});
}

// The message buttons open the picker registered for this screen with the
// place's letter, and its confirmed text lands in the place's box; "Voltar"
// closes the screen and empties the status bar's text.
TEST_F(TelaEdicao, OBotaoDeMensagemAbreOSeletorDaTelaEVoltarFecha)
{
    inserirTitulo({.documento = 1, .completo = false});
    registrarTudo();
    // A stand-in under the picker's name, writing into the edit screen.
    registro.registrarTela(
        FrmTitulos_alteracao_normal::NomeSeletorMensagens,
        [this](QWidget *pai) -> QWidget * {
            return new messages::FrmMensagem_Selecao(registro.tela(FrmTitulos_alteracao_normal::Nome), pai);
        },
        ModoTela::Modal);
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->CmdMsgVerso->isEnabled());
    QStringList letras;
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorMensagens *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            letras << s->letra();
            s->txtMsg->setFocus();
            QTest::keyClicks(s->txtMsg, QStringLiteral("VERSO NOVO"));
            QTest::mouseClick(s->CmdConf, Qt::LeftButton);
            return 1;
        });
        clicar(t->CmdMsgVerso);
    }
    EXPECT_EQ(letras, QStringList{QStringLiteral("V")});
    EXPECT_TRUE(t->ChkMsgverso->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Verso), QStringLiteral("VERSO NOVO"));

    definirTextoStatus(QStringLiteral("algo"));
    clicar(t->CmdCancel);
    EXPECT_EQ(tela(), nullptr);
    EXPECT_EQ(principal->StbPrincipal()->texto(1), QString());
}

// Each message button opens the edit screen's own picker for its place: its
// caption, the place fixed, the screen's text handed over, the warning for
// the beneficiary's place alone; "Voltar" changes nothing.
TEST_F(TelaEdicao, CadaBotaoDeMensagemAbreOSeletorDaAlteracaoNoSeuLocal)
{
    inserirTitulo({.documento = 1});
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    const struct {
        QPushButton *botao;
        const char *legenda;
        const char *local;
        QString texto;
        bool aviso;
    } casos[] = {
        {t->cmdSelMensagemFrente, "Seleção de Mensagem - Frente", "F - FRENTE", QStringLiteral("Linha 1\r\nLinha 2 "), false},
        {t->CmdMsgVerso, "Seleção de Mensagem - Verso", "V - VERSO", QString(), false},
        {t->cmdmsgcedente, "Seleção de Mensagem - Beneficiário", "B - BENEFICIÁRIO", QStringLiteral("Não receber"), true},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.legenda);
        QStringList vistos;
        {
            ExibidorModalTemporario exibidor([&](QWidget *janela) {
                auto *s = qobject_cast<messages::FrmMensagem_Selecao_ALTERACAO *>(janela);
                EXPECT_NE(s, nullptr);
                if (!s)
                    return 0;
                EXPECT_EQ(s->windowTitle(), QString::fromUtf8(c.legenda));
                EXPECT_EQ(s->CmbLocal->currentText(), QString::fromUtf8(c.local));
                EXPECT_FALSE(s->CmbLocal->isEnabled());
                EXPECT_EQ(s->txtMsg->texto(), c.texto);
                EXPECT_EQ(s->LblInstrucaoCedente->isVisibleTo(s), c.aviso);
                vistos << s->windowTitle();
                s->txtMsg->definirTexto(QStringLiteral("OUTRO"));
                QTest::mouseClick(s->CmdCancel, Qt::LeftButton);
                return 0;
            });
            clicar(c.botao);
        }
        EXPECT_EQ(vistos, QStringList{QString::fromUtf8(c.legenda)});
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Frente), QStringLiteral("Linha 1\r\nLinha 2 "));
    EXPECT_TRUE(t->txtmensagem_Verso->toPlainText().isEmpty());
    EXPECT_FALSE(t->ChkMsgverso->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Cedente), QStringLiteral("Não receber"));
}

// A title's instructions stacked in the order their rows arrive, 350 twips
// apart from 120, each box in bold under its type, 18's box the widest; the
// rates of 12 and 13 with one decimal, the others with two.
TEST_F(TelaEdicao, AsInstrucoesDoTituloEmpilhadasNaOrdemLida)
{
    inserirTitulo({.tipoCobranca = QStringLiteral("D"), .documento = 1, .completo = false});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (1, 18, '', 0, 1.5, 0), (1, 12, '', 5, 2.25, 0),"
                                      " (1, 3, '10/04/2024', 0, 2.5, 1234.5)"));
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    const struct {
        int nn;
        int topo;
        int largura;
        const char *tipo;
    } casos[] = {{18, 120, 2000, "Taxa Desconto"}, {12, 470, 1500, "Multa"}, {3, 820, 1500, "Desconto"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nn);
        EXPECT_TRUE(t->instrucoes->chkInstrucao(c.nn)->isChecked());
        EXPECT_TRUE(t->instrucoes->Fra_instrucao(c.nn)->isVisibleTo(t));
        EXPECT_EQ(t->instrucoes->Fra_instrucao(c.nn)->y(), twips::paraPixels(c.topo));
        EXPECT_EQ(t->instrucoes->chkInstrucao(c.nn)->width(), twips::paraPixels(c.largura));
        EXPECT_TRUE(t->instrucoes->chkInstrucao(c.nn)->font().bold());
        EXPECT_EQ(t->instrucoes->chkInstrucao(c.nn)->text(), QString::fromLatin1(c.tipo));
    }
    EXPECT_EQ(t->instrucoes->txtperc_instr_18->text(), QStringLiteral("1,50"));
    EXPECT_EQ(t->instrucoes->txtPrazo_instr12->text(), QStringLiteral("5"));
    EXPECT_EQ(t->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,3"));
    EXPECT_EQ(t->instrucoes->MSKDATA_INSTR_03->Text(), QStringLiteral("10/04/2024"));
    EXPECT_EQ(t->instrucoes->txtPerc_Instr03->text(), QStringLiteral("2,50"));
    EXPECT_EQ(t->instrucoes->txtValor_instr03->text(), QStringLiteral("1.234,50"));
    EXPECT_FALSE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
}

// The screen as its set-up leaves it, before any title is written into it.
TEST_F(TelaEdicao, AMontagemDeixaATelaComoDesenhada)
{
    inserirCedente(QStringLiteral("000212345"), QStringLiteral("CURTO"));
    gsTipoCobranca = QStringLiteral("D");
    gsRespImpressao = QStringLiteral("C");
    FrmTitulos_alteracao_normal t;
    EXPECT_EQ(t.windowTitle(), QStringLiteral("Alteração de Títulos"));
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("C"));
    EXPECT_EQ(gsRespImpressao, QStringLiteral("B"));
    // The bloquetos of cobrança printed by the bank.
    QList<qint64> bloquetos;
    for (const titles::RegistroBloqueto &b : t.colCmbBloqueto)
        bloquetos << b.codBloqueto;
    EXPECT_EQ(bloquetos, (QList<qint64>{1, 2}));
    // Every beneficiary in code order, its code split 4-7-2.
    ASSERT_EQ(t.CmbCedente->count(), 2);
    EXPECT_EQ(t.CmbCedente->itemText(0), QStringLiteral("0001-1234567-01 - BENEFICIARIO UM"));
    EXPECT_EQ(t.CmbCedente->itemText(1), QStringLiteral("0002-12345- - CURTO"));
    EXPECT_FALSE(t.CmbCedente->isEnabled());

    EXPECT_TRUE(t.OptCobranca->isChecked());
    EXPECT_TRUE(t.OptImprimeCliente->isChecked());
    EXPECT_EQ(t.OptImprimeCliente->text(), QStringLiteral("Beneficiário"));
    EXPECT_EQ(t.optImprimeBanco->text(), QStringLiteral("Banco"));
    EXPECT_TRUE(t.OptCobUn->isChecked());
    EXPECT_FALSE(t.OptCobParcelada->isEnabled());
    EXPECT_FALSE(t.OptCobUn->isVisibleTo(&t));
    EXPECT_FALSE(t.OptCobParcelada->isVisibleTo(&t));
    EXPECT_FALSE(t.cmbCarteira->isEnabled());
    EXPECT_FALSE(t.cmbDocumento->isEnabled());
    EXPECT_FALSE(t.CmbVCTO->isVisibleTo(&t));
    QStringList tipos;
    for (int i = 0; i < t.CmbVCTO->count(); ++i)
        tipos << t.CmbVCTO->itemText(i);
    EXPECT_EQ(tipos, (QStringList{QStringLiteral("Data"), QStringLiteral("À Vista"), QStringLiteral("Apresentação")}));
    EXPECT_FALSE(t.mskVencimento->isEnabled());
    EXPECT_FALSE(t.txtNosso_numero->isEnabled());
    EXPECT_FALSE(t.txtNC_nossonumero->isEnabled());
    EXPECT_EQ(t.txtseuNumero->maxLength(), 10);
    EXPECT_EQ(t.txtIdentificacao->maxLength(), 25);
    EXPECT_EQ(t.txtValorTitulo->maxLength(), 17);

    // The payer: no type chosen, "Outros" offered, looked up and added by
    // hidden buttons only.
    for (QRadioButton *o : {t.pagador->cnpj, t.pagador->cpf, t.pagador->outros})
        EXPECT_FALSE(o->isChecked()) << o->objectName().toStdString();
    EXPECT_TRUE(t.pagador->outros->isVisibleTo(&t));
    EXPECT_FALSE(t.pagador->pesquisar->isVisibleTo(&t));
    EXPECT_EQ(t.pagador->pesquisar->toolTip(), QStringLiteral("Buscar Sacado já cadastrado"));
    EXPECT_FALSE(t.CmdIncluiSacado->isVisibleTo(&t));
    EXPECT_EQ(t.CmdIncluiSacado->toolTip(), QStringLiteral("Incluir Novo Sacado"));
    EXPECT_FALSE(t.pagador->uf->isEnabled());
    EXPECT_EQ(t.pagador->uf->count(), 27);
    EXPECT_TRUE(t.sacador->cnpj->isChecked());

    // The instructions: every frame hidden at left 1305, box 17 10 twips
    // higher than the others.
    for (int nn = 1; nn <= titles::TelaTitulo::NumeroInstrucoes; ++nn) {
        EXPECT_FALSE(t.instrucoes->Fra_instrucao(nn)->isVisibleTo(&t)) << nn;
        EXPECT_EQ(t.instrucoes->Fra_instrucao(nn)->x(), twips::paraPixels(1305)) << nn;
        EXPECT_EQ(t.instrucoes->chkInstrucao(nn)->y(), twips::paraPixels(nn == 17 ? 35 : 45)) << nn;
        EXPECT_EQ(t.instrucoes->chkInstrucao(nn)->x(), twips::paraPixels(75)) << nn;
    }
    EXPECT_TRUE(t.instrucoes->picespacoInstrucao->isVisibleTo(&t));

    EXPECT_EQ(t.cmdSalvar->text(), QStringLiteral("Salvar"));
    EXPECT_TRUE(t.cmdSalvar->isDefault());
    EXPECT_EQ(t.CmdSalvarImprimir->text(), QStringLiteral("Salvar e Imprimir"));
    EXPECT_EQ(t.CmdCancel->text(), QStringLiteral("Voltar"));
    for (QLineEdit *oculta : {t.Txt_Cod_Titulo, t.ult_atualizacao, t.txt_seu_numero_original})
        EXPECT_FALSE(oculta->isVisibleTo(&t)) << oculta->objectName().toStdString();
    EXPECT_EQ(t.txt_seu_numero_original->maxLength(), 10);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// A place the title carries gets its button and its ticked box even when
// the bloqueto offers no message there, and even without a stored text.
TEST_F(TelaEdicao, AsMensagensSeguemOTituloMesmoContraOBloqueto)
{
    inserirTitulo(
        {.respImpressao = QStringLiteral("C"), .bloqueto = 6, .documento = 1, .tipoSacador = QString(), .codSacador = QString()});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Msg_verso = 's'"));
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // Bloqueto 6 has no beneficiary's message; the title has one.
    EXPECT_TRUE(t->cmdmsgcedente->isEnabled());
    EXPECT_TRUE(t->chkMsgCedente->isChecked());
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Cedente), QStringLiteral("Não receber"));
    // The back: flagged, no row stored.
    EXPECT_TRUE(t->CmdMsgVerso->isEnabled());
    EXPECT_TRUE(t->ChkMsgverso->isChecked());
    EXPECT_TRUE(t->txtmensagem_Verso->toPlainText().isEmpty());
    EXPECT_TRUE(t->CmdSalvarImprimir->isVisibleTo(t));
}

// The due-date kinds, the payer's types and the value as they are stored.
TEST_F(TelaEdicao, VencimentoPagadorEValorComoGuardados)
{
    const struct {
        const char *tipoVencimento;
        const char *tipoSacado;
        const char *codSacado;
        double valor;
        const char *item;       // CmbVCTO
        bool vencimentoAberto;  // mskVencimento
        const char *vencimento; // mskVencimento's typed digits
        const char *avista;
        const char *apresentacao;
        const char *inscricao; // mskInscricao_sac's typed characters
        const char *valorMostrado;
    } casos[] = {
        {"1", "F", "123", 1234.56, "À Vista", false, "", "20042024", "", "00000000123", "1.234,56"},
        {"9", "O", "AB 12", 0.5, "Apresentação", false, "", "", "20042024", "AB 12", "0,50"},
        {"d", "J", "191", 100, "Data", true, "20042024", "", "", "00000000000191", "100,00"},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000020%1").arg(cod),
                       .valor = c.valor,
                       .tipoVencimento = QString::fromLatin1(c.tipoVencimento),
                       .tipoSacado = QString::fromLatin1(c.tipoSacado),
                       .codSacado = QString::fromLatin1(c.codSacado),
                       .completo = false});
    }
    registrarTudo();
    abrirPrincipal();
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipoVencimento);
        alterar(++cod);
        FrmTitulos_alteracao_normal *t = tela();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->CmbVCTO->currentText(), QString::fromUtf8(c.item));
        EXPECT_EQ(t->mskVencimento->isEnabled(), c.vencimentoAberto);
        EXPECT_EQ(t->mskVencimento->ClipText(), QString::fromLatin1(c.vencimento));
        EXPECT_EQ(t->mskVencimento_AVISTA->ClipText(), QString::fromLatin1(c.avista));
        EXPECT_EQ(t->mskVencimento_APRESENTACAO->ClipText(), QString::fromLatin1(c.apresentacao));
        EXPECT_EQ(t->pagador->inscricao->ClipText(), QString::fromLatin1(c.inscricao));
        EXPECT_EQ(t->txtValorTitulo->text(), QString::fromLatin1(c.valorMostrado));
        // The payer's name stays as stored: writing the inscription empties nothing.
        EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("PAGADOR UM"));
    }
}

// The Tab key's way through the screen: the title's options, lists and
// data, the payer, the drawer up to its address, the instruction fields
// (25, in code order), the rest of the drawer, then the buttons and the
// message boxes.
TEST_F(TelaEdicao, ATabulacaoSegueAOrdemDaTela)
{
    inserirTitulo({});
    registrarTudo();
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // Loaded, the screen waits on the issue date, at the main window's top
    // left corner.
    EXPECT_EQ(QApplication::focusWidget(), t->mskdataEmissao);
    ASSERT_NE(t->parentWidget(), nullptr);
    EXPECT_EQ(t->parentWidget()->pos(), QPoint(0, 0));
    EXPECT_FALSE(t->parentWidget()->isMaximized());
    QList<QWidget *> esperada{
        t->OptCobranca,     t->optDesconto,       t->optImprimeBanco,    t->OptImprimeCliente, t->CmbCedente,
        t->CmbBloqueto,     t->cmbCarteira,       t->cmbDocumento,       t->mskdataEmissao,    t->txtseuNumero,
        t->txtValorTitulo,  t->CmbVCTO,           t->mskVencimento,      t->cmbAceite,         t->txtIdentificacao,
        t->txtNosso_numero, t->pagador->cnpj,     t->pagador->cpf,       t->pagador->outros,   t->pagador->inscricao,
        t->pagador->nome,   t->pagador->endereco, t->pagador->cep,       t->pagador->cidade,   t->pagador->uf,
        t->sacador->cnpj,   t->sacador->cpf,      t->sacador->inscricao, t->sacador->nome,     t->sacador->endereco};
    for (const char *nome :
         {"txtValor_instr01", "mskData_instr02",   "txtValor_instr02", "MSKDATA_INSTR_03", "txtPerc_Instr03",
          "txtValor_instr03", "txtValor_instr04",  "txtValor_instr05", "txtValor_instr06", "txtPerc_instr07",
          "txtValor_instr07", "txtValor_instr08",  "mskData_instr09",  "txtValor_instr09", "txtperc_instr10",
          "txtPrazo_instr11", "txtPrazo_instr12",  "txtPerc_instr12",  "txtPrazo_instr13", "txtPerc_instr13",
          "mskdata_instr14",  "txtValor_instr_14", "txtPrazo_instr15", "txtPrazo_instr16", "txtperc_instr_18"}) {
        QWidget *campo = t->instrucoes->controleInstrucao(QString::fromLatin1(nome));
        ASSERT_NE(campo, nullptr) << nome;
        esperada << campo;
    }
    esperada << t->sacador->cep << t->sacador->uf << t->sacador->cidade << t->instrucoes->cmdInstrucoes << t->cmdSelMensagemFrente
             << t->CmdMsgVerso << t->cmdmsgcedente << t->CmdSalvarImprimir << t->cmdSalvar << t->CmdCancel << t->ChkMsgfrente
             << t->ChkMsgverso << t->chkMsgCedente;

    // The controls in the order the focus chain meets them, from the first one.
    QList<QWidget *> vista;
    QWidget *w = t->OptCobranca;
    for (int passo = 0; passo < 5000 && vista.size() < esperada.size(); ++passo, w = w->nextInFocusChain())
        if (esperada.contains(w) && !vista.contains(w))
            vista << w;
    QStringList nomesEsperados;
    QStringList nomesVistos;
    for (QWidget *e : esperada)
        nomesEsperados << e->objectName();
    for (QWidget *v : vista)
        nomesVistos << v->objectName();
    EXPECT_EQ(nomesVistos, nomesEsperados);
    // The instruction boxes are reached by the mouse only.
    for (int nn = 1; nn <= titles::TelaTitulo::NumeroInstrucoes; ++nn)
        EXPECT_FALSE(t->instrucoes->chkInstrucao(nn)->focusPolicy() & Qt::TabFocus) << nn;
}

} // namespace
} // namespace fx::teste::edicao
