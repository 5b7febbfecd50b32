// The fields of the screen that makes titles from a remittance file as the
// user types and leaves them: the value shared by every title, the dates,
// the drawer, and the leave checks of the instruction parameters.

#include "tests/titles/reuse/tela_apoio.h"

#include "core/procedimentos/globais.h"
#include "core/widgets/campos.h"
#include "titles/reuse/camposreaproveita.h"

#include <QLabel>
#include <QPlainTextEdit>

namespace fx::teste::reaproveita {
namespace {

class CamposTela : public TelaReaproveita {
protected:
    void SetUp() override
    {
        TelaReaproveita::SetUp();
        ASSERT_NE(abrir(), nullptr);
        escolherArquivo(gerar({{9, QStringLiteral("00000009")}}));
    }
    static void tab()
    {
        QWidget *w = QApplication::focusWidget();
        ASSERT_NE(w, nullptr);
        QTest::keyClick(w, Qt::Key_Tab);
    }
};

TEST_F(CamposTela, DescontoEscolheOBancoEUmBloquetoSoEEscolhidoSozinho)
{
    clicar(tela->optDesconto);
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_FALSE(tela->OptImprimeCliente->isEnabled());
    // The bank's one bloqueto of desconto is chosen by itself, and the
    // carteiras are those of desconto.
    EXPECT_EQ(tela->CmbBloqueto->count(), 1);
    EXPECT_EQ(tela->CmbBloqueto->currentText(), QStringLiteral("EMITIDO PELO BANCO (00)"));
    QStringList carteiras;
    for (int i = 0; i < tela->cmbCarteira->count(); ++i)
        carteiras << tela->cmbCarteira->itemText(i).left(4);
    EXPECT_EQ(carteiras, (QStringList{QStringLiteral("8257"), QStringLiteral("8450")}));

    clicar(tela->OptCobranca);
    EXPECT_TRUE(tela->OptImprimeCliente->isEnabled());
    EXPECT_TRUE(tela->optImprimeBanco->isChecked());
    EXPECT_EQ(tela->CmbBloqueto->count(), 2);
}

TEST_F(CamposTela, OValorDigitadoGanhaVirgulaEPontosAoSair)
{
    // Thirteen digits: the comma before the last two, the focus on to the
    // emission date, the amount shown with its points.
    digitar(tela->txtValor, QStringLiteral("1234567890123"));
    EXPECT_EQ(QApplication::focusWidget(), tela->mskdataEmissao);
    EXPECT_EQ(tela->txtValor->text(), QStringLiteral("12.345.678.901,23"));
    // Up to ten digits are whole units.
    digitar(tela->txtValor, QStringLiteral("1234"));
    tab();
    EXPECT_EQ(tela->txtValor->text(), QStringLiteral("1.234,00"));
    // Entered again, the points go.
    ASSERT_TRUE(focar(tela->txtValor));
    EXPECT_EQ(tela->txtValor->text(), QStringLiteral("1234,00"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, UmBloquetoSemMensagensFechaSeusBotoesEODocumentoReabreODoBeneficiario)
{
    escolher(tela->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
    tela->ChkMsgverso->setEnabled(true);
    tela->ChkMsgverso->setChecked(true);
    tela->txtmensagem_Verso->setPlainText(QStringLiteral("VERSO"));

    // No message allowed: the boxes unticked and the buttons closed, the
    // texts kept. Its one document is chosen by itself, which opens the
    // beneficiary's button again whatever the bloqueto says.
    escolher(tela->CmbBloqueto, QStringLiteral("BOLETO SEM VALOR (00)"));
    EXPECT_FALSE(tela->ChkMsgverso->isChecked());
    EXPECT_FALSE(tela->CmdMsgVerso->isEnabled());
    EXPECT_FALSE(tela->cmdSelMensagemFrente->isEnabled());
    EXPECT_EQ(tela->txtmensagem_Verso->toPlainText(), QStringLiteral("VERSO"));
    EXPECT_EQ(tela->cmbDocumento->currentText(), QStringLiteral("DM - DUPLICATA MERCANTIL"));
    EXPECT_TRUE(tela->cmdmsgcedente->isEnabled());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, OnzeDigitosInteirosVoltamAoCampoSemPerderNada)
{
    // The longest value, shown with its points (17 characters), entered
    // again: only the points go, however long the shown text was.
    digitar(tela->txtValor, QStringLiteral("1234567890123"));
    ASSERT_EQ(tela->txtValor->text(), QStringLiteral("12.345.678.901,23"));
    ASSERT_TRUE(focar(tela->txtValor));
    EXPECT_EQ(tela->txtValor->text(), QStringLiteral("12345678901,23"));
    tab();
    EXPECT_EQ(tela->txtValor->text(), QStringLiteral("12.345.678.901,23"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, UmValorRecusadoSegueNoCampo)
{
    const struct {
        const char *digitado;
        QString mensagem;
    } casos[] = {{"0", QStringLiteral("O valor do título deve ser maior do que zero")},
                 {"12,345", QStringLiteral("O valor do título deve ter somente 2 casas decimais")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.digitado);
        amb.roteiro().limpar();
        tela->txtValor->clear();
        amb.roteiro().responder(plataforma::Resposta::Ok);
        digitar(tela->txtValor, QString::fromLatin1(c.digitado));
        tab();
        EXPECT_EQ(textos(), QStringList{c.mensagem});
        EXPECT_EQ(QApplication::focusWidget(), tela->txtValor);
    }
    // An empty value is accepted, marked: each title keeps its own.
    tela->txtValor->clear();
    amb.roteiro().limpar();
    tab();
    EXPECT_NE(QApplication::focusWidget(), tela->txtValor);
    EXPECT_EQ(tela->txtValor->toolTip(), QStringLiteral("Informe o valor"));
    EXPECT_TRUE(textos().isEmpty());
}

TEST_F(CamposTela, GravarComUmCampoRecusadoSoMostraACriticaDoCampo)
{
    // "Gravar Títulos" runs the check of the field it takes the focus from
    // first: refused, nothing else is checked or asked.
    escolher(tela->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
    escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
    escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("10042024"));
    amb.roteiro().limpar();
    digitar(tela->txtValor, QStringLiteral("0"));
    amb.roteiro().responder(plataforma::Resposta::Ok);
    QTest::mouseClick(tela->CmdConfirma, Qt::LeftButton);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O valor do título deve ser maior do que zero")});
    EXPECT_EQ(QApplication::focusWidget(), tela->txtValor);
}

TEST_F(CamposTela, DatasDigitadasAvancamERecusamOFuturo)
{
    amb.roteiro().responder(plataforma::Resposta::Ok);
    digitar(tela->mskdataEmissao, QStringLiteral("16032024"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data de emissão deve ser menor ou igual a data do dia")});
    EXPECT_EQ(QApplication::focusWidget(), tela->mskdataEmissao);

    amb.roteiro().limpar();
    tela->mskdataEmissao->setClipText(QString());
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    EXPECT_EQ(QApplication::focusWidget(), tela->CmbVCTO);
    // Without a drawer the due date sends the focus to "Gravar Títulos".
    digitar(tela->mskVencimento, QStringLiteral("15032024"));
    EXPECT_EQ(QApplication::focusWidget(), tela->CmdConfirma);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, UmVencimentoAceitoSemEmissaoPerdeAMarca)
{
    // Left empty, the due date is marked; typed while the emission date is
    // still empty, it is accepted and the mark goes.
    ASSERT_TRUE(focar(tela->mskVencimento));
    tab();
    ASSERT_EQ(tela->mskVencimento->toolTip(), QStringLiteral("Informe a data de vencimento"));
    ASSERT_EQ(corFundo(tela->mskVencimento), corDeColorref(gvCorAlerta));
    digitar(tela->mskVencimento, QStringLiteral("10042024"));
    EXPECT_EQ(QApplication::focusWidget(), tela->CmdConfirma);
    EXPECT_TRUE(tela->mskVencimento->toolTip().isEmpty());
    EXPECT_NE(corFundo(tela->mskVencimento), corDeColorref(gvCorAlerta));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, OSacadorAbreComODocumentoETrocarOTipoEsvaziaAInscricao)
{
    escolher(tela->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
    EXPECT_FALSE(tela->sacador->inscricao->isEnabled());
    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    EXPECT_TRUE(tela->sacador->inscricao->isEnabled());
    EXPECT_TRUE(tela->sacador->nome->isEnabled());
    EXPECT_FALSE(tela->cmdmsgcedente->isEnabled());

    amb.roteiro().responder(plataforma::Resposta::Ok);
    digitar(tela->sacador->inscricao, QStringLiteral("00000000000000"));
    tab();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(QApplication::focusWidget(), tela->sacador->inscricao);

    tela->sacador->nome->setText(QStringLiteral("SACADOR"));
    tela->sacador->cpf->setChecked(true);
    EXPECT_TRUE(tela->sacador->inscricao->ClipText().isEmpty());
    EXPECT_EQ(tela->sacador->nome->text(), QStringLiteral("SACADOR"));

    // A document without a drawer closes and empties the frame.
    escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
    EXPECT_FALSE(tela->sacador->inscricao->isEnabled());
    EXPECT_TRUE(tela->sacador->nome->text().isEmpty());
    EXPECT_TRUE(tela->cmdmsgcedente->isEnabled());
}

TEST_F(CamposTela, ACarteiraTravaOsJurosEDaAsCasasDaMulta)
{
    escolher(tela->CmbBloqueto, QStringLiteral("EMITIDO PELO BANCO (00)"));
    tela->instrucoes->chkInstrucao(10)->setChecked(true);
    tela->instrucoes->txtPerc_instr12->setText(QStringLiteral("5,2"));

    // Species 8057 (letter "R"): no interest, the fine with three decimals.
    escolher(tela->cmbCarteira, QStringLiteral("8057.23 - COBRANÇA REGIONAL"));
    for (int nn : {8, 9, 10}) {
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(nn)->isEnabled()) << nn;
        EXPECT_FALSE(tela->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
    }
    tab();
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("5,200"));

    // Another species gives the interest back, unticked, and one decimal.
    tela->instrucoes->chkInstrucao(10)->setChecked(true);
    escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
    for (int nn : {8, 9, 10})
        EXPECT_TRUE(tela->instrucoes->chkInstrucao(nn)->isEnabled()) << nn;
    tab();
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("5,2"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, OVencimentoSemTipoFechaADataEUmaPosicaoSemTextoEMarcada)
{
    // The due-date kind deleted: the list marked, the due date closed.
    ASSERT_TRUE(focar(tela->CmbVCTO));
    tela->CmbVCTO->setCurrentIndex(-1);
    tela->CmbVCTO->setEditText(QString());
    tab();
    EXPECT_EQ(tela->CmbVCTO->toolTip(), QStringLiteral("Informe o vencimento"));
    EXPECT_EQ(corFundo(tela->CmbVCTO), corDeColorref(gvCorAlerta));
    EXPECT_FALSE(tela->mskVencimento->isEnabled());

    // A ticked position left empty is marked with its own tool tip; the
    // focused position's number stands out.
    clicar(tela->chkNN[7]);
    ASSERT_EQ(QApplication::focusWidget(), tela->TxtNN[7]);
    tab();
    EXPECT_EQ(tela->TxtNN[7]->toolTip(), QStringLiteral("Informe a posição 7 do Nosso Número"));
    EXPECT_EQ(corFundo(tela->TxtNN[7]), corDeColorref(gvCorAlerta));
    ASSERT_TRUE(focar(tela->chkNN[3]));
    EXPECT_TRUE(tela->lblnn[3]->font().bold());
    EXPECT_FALSE(tela->lblnn[7]->font().bold());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(CamposTela, UmaInstrucaoDesmarcadaNaTelaFechaSeusCamposEMarcadaDeNovoOsConfere)
{
    // Unticked by the user, the frame closes its sentence and fields (only a
    // ticked instruction is saved, so a value typed there would be lost);
    // ticked again, they open, and a field left is checked.
    tela->instrucoes->chkInstrucao(1)->setChecked(true);
    tela->instrucoes->dispoeMarcadas();
    clicar(tela->instrucoes->chkInstrucao(1));
    ASSERT_FALSE(tela->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_FALSE(tela->instrucoes->txtValor_instr01->isEnabled());
    EXPECT_FALSE(tela->findChild<QLabel *>(QStringLiteral("lblMsg1"))->isEnabled());
    clicar(tela->instrucoes->chkInstrucao(1));
    ASSERT_TRUE(tela->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_TRUE(tela->instrucoes->txtValor_instr01->isEnabled());
    EXPECT_TRUE(tela->findChild<QLabel *>(QStringLiteral("lblMsg1"))->isEnabled());

    amb.roteiro().responder(plataforma::Resposta::Ok);
    digitar(tela->instrucoes->txtValor_instr01, QStringLiteral("0"));
    tab();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("O valor do abatimento deve ser maior do que zero")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->txtValor_instr01);
}

// The leave checks of the instruction parameters, field by field.
TEST(CamposInstrucoes, CadaCampoTemSuasMensagensELimites)
{
    using namespace titles::reaproveita;
    // The date library the checks call.
    Ambiente amb;
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("datecheck")}));
    const Data hoje = *Data::lerDdMmAaaa(u"15/03/2024");
    const struct {
        const char *nome;
        titles::ResultadoCampo r;
        QString mensagem;
        bool recusa;
    } casos[] = {
        {"desconto de 990,00 em 1.000,00", checarValorInstrucaoReaproveita(2, QStringLiteral("990"), QStringLiteral("1.000,00")),
         QString(), false},
        {"desconto de 990,01 em 1.000,00",
         checarValorInstrucaoReaproveita(2, QStringLiteral("990,01"), QStringLiteral("1.000,00")),
         QStringLiteral("Valor do desconto não pode ser maior do que R$ 990,00"), true},
        {"limite cortado, não arredondado", checarValorInstrucaoReaproveita(7, QStringLiteral("9,91"), QStringLiteral("10,01")),
         QStringLiteral("Valor do desconto não pode ser maior do que R$ 9,90"), true},
        {"abatimento igual ao valor", checarValorInstrucaoReaproveita(1, QStringLiteral("1.000,00"), QStringLiteral("1.000,00")),
         QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título"), true},
        {"abatimento um centavo menor", checarValorInstrucaoReaproveita(1, QStringLiteral("999,99"), QStringLiteral("1.000,00")),
         QString(), false},
        {"sem valor do título, sem limite", checarValorInstrucaoReaproveita(4, QStringLiteral("999999"), QString()), QString(),
         false},
        {"zero no quadro 04", checarValorInstrucaoReaproveita(4, QStringLiteral("0"), QString()),
         QStringLiteral("O Valor do desconto deve ser maior do que zero"), true},
        {"zero no quadro 05", checarValorInstrucaoReaproveita(5, QStringLiteral("0"), QString()), QString(), false},
        {"letras no quadro 03", checarValorInstrucaoReaproveita(3, QStringLiteral("abc"), QString()),
         QStringLiteral("O Valor do desconto deve ser numérico"), true},
        {"quadro 03 vazio", checarValorInstrucaoReaproveita(3, QString(), QString()),
         QStringLiteral("Informe o valor do desconto"), true},
        {"percentual 99,5", checarPercentualReaproveita(3, QStringLiteral("99,5")),
         QStringLiteral("O percentual do desconto deve ser de até 99%"), true},
        {"juro zero", checarPercentualReaproveita(10, QStringLiteral("0")),
         QStringLiteral("Percentual de Juros deve ser maior do que zero."), true},
        {"juro 1,2,3 passa aqui", checarPercentualReaproveita(10, QStringLiteral("1,2,3")), QString(), false},
        {"multa 20,5", checarPercentualReaproveita(12, QStringLiteral("20,5")),
         QStringLiteral("O percentual da multa deve ser de até 20%"), true},
        {"prazo do juro vazio avisa sem prender", checarPrazoReaproveita(11, QString()),
         QStringLiteral("Informe o prazo do juro"), false},
        {"baixa em 61", checarPrazoReaproveita(15, QStringLiteral("61")),
         QStringLiteral("O prazo para baixa deve ser até 60 dias"), true},
        {"protesto em 2", checarPrazoReaproveita(16, QStringLiteral("2")),
         QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), true},
        {"protesto 5, não é inteiro", checarPrazoReaproveita(16, QStringLiteral("5,")),
         QStringLiteral("O prazo de protesto deve ser um número inteiro de dias"), true},
        {"desconto datado sem vencimento",
         checarDataInstrucaoReaproveita(2, QStringLiteral("20032024"), QStringLiteral("20/03/2024"), QString(), hoje),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento () "), true},
        {"quadro 03 sem vencimento",
         checarDataInstrucaoReaproveita(3, QStringLiteral("20032024"), QStringLiteral("20/03/2024"), QString(), hoje),
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), true},
        {"desconto até ontem",
         checarDataInstrucaoReaproveita(2, QStringLiteral("14032024"), QStringLiteral("14/03/2024"), QStringLiteral("10/04/2024"),
                                        hoje),
         QStringLiteral("A data de desconto não pode ser menor que a data do dia"), true},
        {"quadro 03 em branco", checarDataInstrucaoReaproveita(3, QString(), QStringLiteral("__/__/____"), QString(), hoje),
         QStringLiteral("Informe a data do desconto"), true},
        {"quadro 02 em branco", checarDataInstrucaoReaproveita(2, QString(), QStringLiteral("__/__/____"), QString(), hoje),
         QString(), false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        EXPECT_EQ(c.r.mensagem, c.mensagem);
        EXPECT_EQ(c.r.recusa, c.recusa);
    }
}

} // namespace
} // namespace fx::teste::reaproveita
