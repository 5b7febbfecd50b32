// The option groups, the list cascade and the keyboard of the title entry
// screen, as the user meets them: Desconto and what it implies, the payer's
// and the drawer's inscription types, the document opening the drawer, the
// carteira locking the interest instructions, Enter and F9, "Voltar".

#include "tests/titles/entry/tela_apoio.h"

#include "registers/sacado_selecao.h"
#include "shell/listview.h"
#include "shell/principal.h"

namespace fx::teste::titulos {
namespace {

using plataforma::Resposta;

class OpcoesTela : public TelaTituloTeste { };

TEST_F(OpcoesTela, AberturaEscolheOPadraoEFocaOBeneficiario)
{
    ASSERT_TRUE(abrir());
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Inclusão de Títulos - COBRANÇA"));
    EXPECT_TRUE(tela->OptCobranca->isChecked());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_TRUE(tela->OptAutomatico->isChecked());
    EXPECT_TRUE(tela->OptManual->isEnabled());
    EXPECT_TRUE(tela->OptCobUnica->isChecked());
    EXPECT_TRUE(tela->OptCobParcelada->isEnabled());
    EXPECT_FALSE(tela->TxtQtdParc->isEnabled());
    EXPECT_TRUE(tela->pagador->cnpj->isChecked());
    EXPECT_EQ(tela->pagador->inscricao->Mask(), QStringLiteral("########/####-##"));
    EXPECT_TRUE(tela->pagador->outros->isHidden());
    EXPECT_TRUE(tela->CmbVCTO->isHidden());
    // Designed with "Data" alone, chosen at opening.
    EXPECT_EQ(tela->CmbVCTO->count(), 1);
    EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("C"));
    EXPECT_EQ(gsRespImpressao, QStringLiteral("B"));
    EXPECT_EQ(QApplication::focusWidget(), tela->CmbCedente);
}

TEST_F(OpcoesTela, SemBeneficiarioNadaEhEscolhidoNemNumerado)
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBCEDENTE"));
    inserirCedente(Cedente, QStringLiteral("00000041"));
    inserirCedente(OutroCedente, QVariant());
    ASSERT_TRUE(abrir());
    EXPECT_EQ(tela->CmbCedente->count(), 2);
    EXPECT_EQ(tela->CmbCedente->currentIndex(), -1);
    EXPECT_TRUE(tela->txtNosso_numero->text().isEmpty());
    // The beneficiary chosen: its next number, 1 for one that has none.
    escolher(tela->CmbCedente, QStringLiteral("0002-7654321-09 - BENEFICIARIO 0002"));
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000001"));
    EXPECT_EQ(tela->txtNC_nossonumero->text(), QStringLiteral("78"));
    escolher(tela->CmbCedente, QStringLiteral("0001-1234567-01 - BENEFICIARIO 0001"));
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000042"));
}

TEST_F(OpcoesTela, DescontoFazTituloUnicoAutomaticoImpressoPeloBanco)
{
    ASSERT_TRUE(abrir());
    clicar(tela->OptImprimeCliente);
    clicar(tela->OptCobParcelada);
    escolherInstrucoes({1});
    ASSERT_TRUE(tela->instrucoes->chkInstrucao(1)->isChecked());

    clicar(tela->optDesconto);
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("D"));
    EXPECT_TRUE(tela->OptCobUnica->isChecked());
    EXPECT_FALSE(tela->OptCobParcelada->isEnabled());
    EXPECT_FALSE(tela->TxtQtdParc->isEnabled());
    EXPECT_TRUE(tela->OptAutomatico->isChecked());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_FALSE(tela->OptImprimeCliente->isEnabled());
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_TRUE(tela->instrucoes->picespacoInstrucao->isVisibleTo(tela));
    // The bloquetos of Desconto for the bank; its carteiras only.
    EXPECT_EQ(tela->CmbBloqueto->count(), 1);
    EXPECT_EQ(tela->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
    EXPECT_EQ(tela->cmbCarteira->count(), 2);
    EXPECT_EQ(tela->windowTitle(), QStringLiteral("Inclusão de Títulos - COBRANÇA"));

    // Saved as Desconto from the screen's own options.
    escolher(tela->cmbCarteira, QStringLiteral("8257.59 - DESCONTO DE TÍTULOS"));
    escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("D1"), QStringLiteral("90010000"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Tipo_cobranca || resp_impressao || Cod_Carteira FROM TBTITULO")),
              QStringList{QStringLiteral("DB5")});

    // Back to Cobrança: Beneficiário and Parcelado offered again.
    clicar(tela->OptCobranca);
    EXPECT_TRUE(tela->OptImprimeCliente->isEnabled());
    EXPECT_TRUE(tela->OptCobParcelada->isEnabled());
    EXPECT_EQ(tela->CmbBloqueto->count(), 2);
}

TEST_F(OpcoesTela, TipoDoPagadorEDoSacador)
{
    ASSERT_TRUE(abrir());
    pagadorNovo(QStringLiteral("12345678000195"), QStringLiteral("LOJA"), QStringLiteral("RUA B"), QStringLiteral("01310100"));
    ASSERT_EQ(tela->pagador->nome->text(), QStringLiteral("LOJA"));
    // CPF: the inscription and with it the payer emptied, the focus back.
    clicar(tela->pagador->cpf);
    EXPECT_EQ(tela->pagador->inscricao->Mask(), QStringLiteral("#########-##"));
    EXPECT_TRUE(tela->pagador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(tela->pagador->nome->text().isEmpty());
    EXPECT_TRUE(tela->pagador->endereco->text().isEmpty());
    EXPECT_TRUE(tela->pagador->cidade->text().isEmpty());
    EXPECT_EQ(tela->pagador->uf->currentIndex(), -1);
    EXPECT_EQ(QApplication::focusWidget(), tela->pagador->inscricao);

    // The drawer: CPF keeps the inscription and lets the name take 20;
    // CNPJ again keeps a longer name but limits new typing to 17.
    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    digitar(tela->sacador->inscricao, QStringLiteral("11222333000181"));
    clicar(tela->sacador->cpf);
    EXPECT_EQ(tela->sacador->inscricao->Mask(), QStringLiteral("#########-##"));
    tela->sacador->nome->setEnabled(true);
    digitar(tela->sacador->nome, QStringLiteral("ABCDEFGHIJKLMNOPQRSTUV"));
    EXPECT_EQ(tela->sacador->nome->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    clicar(tela->sacador->cnpj);
    EXPECT_EQ(tela->sacador->nome->text(), QStringLiteral("ABCDEFGHIJKLMNOPQRST"));
    QTest::keyClick(tela->sacador->nome, Qt::Key_End);
    for (int i = 0; i < 4; ++i)
        QTest::keyClick(tela->sacador->nome, Qt::Key_Backspace);
    teclar(tela->sacador->nome, QStringLiteral("XYZ"));
    EXPECT_EQ(tela->sacador->nome->text(), QStringLiteral("ABCDEFGHIJKLMNOPX"));
}

TEST_F(OpcoesTela, DocumentoComSacadorAbreOSacadorETravaAMensagemDoBeneficiario)
{
    ASSERT_TRUE(abrir());
    escolherMensagem(tela->cmdmsgcedente, {QStringLiteral("Aviso ao pagador")});
    ASSERT_TRUE(tela->chkMsgCedente->isChecked());

    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    EXPECT_TRUE(tela->sacador->isEnabled());
    EXPECT_TRUE(tela->sacador->inscricao->isEnabled());
    EXPECT_FALSE(tela->sacador->nome->isEnabled());
    EXPECT_FALSE(tela->cmdmsgcedente->isEnabled());
    EXPECT_FALSE(tela->chkMsgCedente->isChecked());
    EXPECT_TRUE(messages::textoDaCaixa(tela->txtmensagem_Cedente).isEmpty());

    digitar(tela->sacador->inscricao, QStringLiteral("11222333000181"));
    tab();
    ASSERT_TRUE(tela->sacador->nome->isEnabled());
    teclar(tela->sacador->nome, QStringLiteral("FULANO"));
    escolher(tela->cmbDocumento, QStringLiteral("NP - NOTA PROMISSÓRIA"));
    EXPECT_FALSE(tela->sacador->inscricao->isEnabled());
    EXPECT_TRUE(tela->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(tela->sacador->nome->text().isEmpty());
    EXPECT_TRUE(tela->cmdmsgcedente->isEnabled());

    // Saved without a drawer: seven empty columns, nobody added for it.
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("S1"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(coluna(QStringLiteral("SELECT '[' || Tipo_Sacador || Cod_Sacador || Nome_Sacador || Endereco_Sacador ||"
                                    " cep_sacador || Cidade_Sacador || UF_Sacador || ']' FROM TBTITULO")),
              QStringList{QStringLiteral("[]")});
}

TEST_F(OpcoesTela, CarteiraSemJurosTravaAsInstrucoesDeJuros)
{
    ASSERT_TRUE(abrir());
    for (int nn : {8, 9, 10})
        EXPECT_TRUE(tela->instrucoes->chkInstrucao(nn)->isEnabled()) << nn;
    escolherInstrucoes({10});
    ASSERT_TRUE(tela->instrucoes->chkInstrucao(10)->isChecked());
    escolher(tela->cmbCarteira, QStringLiteral("8057.23 - COBRANÇA REGIONAL"));
    for (int nn : {8, 9, 10}) {
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(nn)->isEnabled()) << nn;
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
    }
    EXPECT_FALSE(tela->instrucoes->txtperc_instr10->isEnabled());
    escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
    for (int nn : {8, 9, 10})
        EXPECT_TRUE(tela->instrucoes->chkInstrucao(nn)->isEnabled()) << nn;
}

TEST_F(OpcoesTela, EnterSalvaEF9AbreOsPagadores)
{
    ASSERT_TRUE(abrir());
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("ENTER"));
    ASSERT_TRUE(focar(tela->txtseuNumero));
    amb.roteiro().responder(Resposta::Ok);
    QTest::keyClick(tela->txtseuNumero, Qt::Key_Return);
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero FROM TBTITULO")), QStringList{QStringLiteral("ENTER")});

    // F9 in the payer's inscription: an empty register is told, a filled
    // one opens the picker. (The payer of the title just saved is taken out
    // of the register first.)
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBSACADO"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(focar(tela->pagador->inscricao));
    QTest::keyClick(tela->pagador->inscricao, Qt::Key_F9);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não existe Pagador/Sacador cadastrado no sistema, informe os dados.")});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao)"
                                      " VALUES ('11222333000181', 'J', 'MERCADO', 'RUA C', 'SAO PAULO', '01310100',"
                                      " 'SP', '01/03/2024 09:00:00')"));
    QString aberto;
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            aberto = janela->objectName();
            janela->close();
            return 0;
        });
        QTest::keyClick(tela->pagador->inscricao, Qt::Key_F9);
    }
    EXPECT_EQ(aberto, QStringLiteral("FrmSacado_Selecao"));
}

TEST_F(OpcoesTela, AVistaVenceQuinzeDiasDepoisDaEscolha)
{
    ASSERT_TRUE(abrir());
    // "Único" chosen again offers the three kinds; the list itself is never
    // shown, the screen's procedures choose its items (as the model does).
    clicar(tela->OptCobParcelada);
    clicar(tela->OptCobUnica);
    ASSERT_EQ(tela->CmbVCTO->count(), 3);
    // Without an issue date the hidden due date is not set.
    tela->CmbVCTO->setCurrentIndex(1);
    EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("À Vista"));
    EXPECT_FALSE(tela->mskVencimento->isEnabled());
    EXPECT_FALSE(tela->OptCobParcelada->isEnabled());
    EXPECT_TRUE(tela->mskVencimento_AVISTA->ClipText().isEmpty());
    digitar(tela->mskdataEmissao, QStringLiteral("01032024"));
    // Chosen again once the issue date is there: today plus 15 days.
    tela->CmbVCTO->setCurrentIndex(2);
    tela->CmbVCTO->setCurrentIndex(1);
    EXPECT_EQ(tela->mskVencimento_AVISTA->Text(), QStringLiteral("30/03/2024"));
    EXPECT_TRUE(tela->mskVencimento_APRESENTACAO->ClipText().isEmpty());
    completarObrigatorios(QStringLiteral("AV1"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(coluna(QStringLiteral("SELECT tipo_vencimento || ' ' || Data_Vencimento FROM TBTITULO")),
              QStringList{QStringLiteral("1 30/03/2024")});
    // Cleared for the next title: back to "Data".
    EXPECT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("Data"));
    EXPECT_TRUE(tela->mskVencimento->isEnabled());
}

TEST_F(OpcoesTela, VoltarFechaSemPerguntarEEsvaziaOStatus)
{
    definirTextoStatus(QStringLiteral("Incluindo"));
    ASSERT_TRUE(abrir());
    digitar(tela->txtseuNumero, QStringLiteral("X"));
    clicar(tela->CmdCancel);
    EXPECT_FALSE(registro->carregada(titles::FrmTitulos_inclusao::Nome));
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_TRUE(textoStatus().isEmpty());
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    // The list was closed: closing the screen does not open it.
    EXPECT_FALSE(registro->carregada(titles::NomeListaTitulos));
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

// A stored last of 99999999 (typed once) ends the automatic count, though
// lower numbers are free: the screen and the save say so and ask for a
// typed number, which then saves; a series, which takes no typed number,
// is told to go parcel by parcel.
TEST_F(OpcoesTela, NumerosEsgotadosSaoRecusadosNaTelaENaGravacaoEUmNumeroDigitadoGrava)
{
    const QString esgotado = QStringLiteral("Nosso número esgotado para este beneficiário. Informe o nosso número.");
    gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '99999999'"));
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(abrir());
    EXPECT_EQ(textos(), QStringList{esgotado});
    EXPECT_TRUE(tela->txtNosso_numero->text().isEmpty());
    EXPECT_TRUE(tela->txtNC_nossonumero->text().isEmpty());

    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("E1"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{esgotado});
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(tela->mskdataEmissao->Text(), QStringLiteral("15/03/2024"));

    clicar(tela->OptCobParcelada);
    digitar(tela->TxtQtdParc, QStringLiteral("3"));
    digitar(tela->TxtPrazo, QStringLiteral("30"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Nosso número esgotado para este beneficiário. Um título parcelado só recebe"
                                                   " nosso número automático: inclua cada parcela como título único,"
                                                   " informando o nosso número.")});
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // Typed by the beneficiary, far below the stored last: saved.
    clicar(tela->OptManual);
    EXPECT_FALSE(tela->OptCobParcelada->isChecked());
    digitar(tela->txtNosso_numero, QStringLiteral("123"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || '|' || Nosso_Numero || '|' || NC_Nosso_Numero FROM TBTITULO")),
              QStringList{QStringLiteral("E1|00000123|78")});
    EXPECT_EQ(ultimoNossoNumero(), QVariant(QStringLiteral("99999999")));
}

TEST_F(OpcoesTela, SemBloquetosAbreComAsListasDesabilitadasEAvisa)
{
    gCnnBanco.executar(QStringLiteral("DELETE FROM TBBLOQUETO WHERE responsavel_impressao = 'B'"));
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(abrir());
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Não existem bloquetos para a Modalidade de Cobrança e Responsável "
                                                   "pela impressão informados ")});
    EXPECT_FALSE(tela->CmbBloqueto->isEnabled());
    EXPECT_FALSE(tela->cmbCarteira->isEnabled());
    EXPECT_FALSE(tela->cmbDocumento->isEnabled());
    // The beneficiary prints: its bloquetos are there.
    clicar(tela->OptImprimeCliente);
    EXPECT_TRUE(tela->CmbBloqueto->isEnabled());
    EXPECT_EQ(tela->CmbBloqueto->count(), 2);
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

TEST_F(OpcoesTela, SeletorDePagadoresPreencheOPagadorEOSacador)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                                      " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao)"
                                      " VALUES ('52998224725', 'F', 'JOANA', 'RUA D, 4', 'SAO PAULO', '01310100',"
                                      " 'sp', '01/03/2024 09:00:00')"));
    ASSERT_TRUE(abrir());
    const auto escolherPrimeiro = [](QWidget *janela) {
        auto *s = qobject_cast<registers::FrmSacado_Selecao *>(janela);
        EXPECT_NE(s, nullptr);
        if (!s)
            return 0;
        EXPECT_EQ(s->lvwRelaciona->quantidade(), 1);
        s->lvwRelaciona->selecionar(0);
        QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
        return 1;
    };
    {
        ExibidorModalTemporario exibidor(escolherPrimeiro);
        clicar(tela->pagador->selecionar);
    }
    EXPECT_TRUE(tela->pagador->cpf->isChecked());
    EXPECT_EQ(tela->pagador->inscricao->ClipText(), QStringLiteral("52998224725"));
    EXPECT_EQ(tela->pagador->nome->text(), QStringLiteral("JOANA"));
    EXPECT_EQ(tela->pagador->endereco->text(), QStringLiteral("RUA D, 4"));
    EXPECT_EQ(tela->pagador->cep->ClipText(), QStringLiteral("01310100"));
    EXPECT_EQ(tela->pagador->uf->currentText(), QStringLiteral("SP"));
    // The picker changes no lock: the name stays locked.
    EXPECT_FALSE(tela->pagador->nome->isEnabled());

    // Its type option put the focus on the inscription: leaving it looks the
    // payer up, and with an address on the screen asks before copying.
    amb.roteiro().responder(Resposta::Sim);
    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    {
        ExibidorModalTemporario exibidor(escolherPrimeiro);
        clicar(tela->sacador->selecionar);
    }
    EXPECT_TRUE(tela->sacador->cpf->isChecked());
    EXPECT_EQ(tela->sacador->inscricao->ClipText(), QStringLiteral("52998224725"));
    EXPECT_EQ(tela->sacador->nome->text(), QStringLiteral("JOANA"));
    EXPECT_EQ(tela->sacador->cidade->text(), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Deseja utilizar os dados do Pagador que constam no cadastro de Pagadores?")});

    // The same person as payer and drawer: the save refuses it, and nobody
    // is added to the register.
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    completarObrigatorios(QStringLiteral("SP1"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Pagador e Sacador não podem ser iguais.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(contar(QStringLiteral("TBSACADO")), 1);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
}

} // namespace
} // namespace fx::teste::titulos
