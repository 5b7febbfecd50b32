// The consultation screen reached as the user reaches it: the title list
// inside the real main window, one row ticked, "Consultar", a double click
// or "Excluir" of the pop-up. The loader fills a fresh screen from the
// database, read only, and leaves none when the title is gone.

#include "tests/titles/consult/tela_apoio.h"

#include "core/bibliotecas/bancarias.h"
#include "shell/twips.h"

#include <QFrame>

namespace fx::teste::consulta {
namespace {

// What a control shows, whatever its kind: a text box's or a list's text, a
// masked field's shown text, an option's or a box's tick ("1"/"0").
QString mostrado(const QWidget *w)
{
    if (const auto *m = qobject_cast<const fx::MaskField *>(w))
        return m->Text();
    if (const auto *l = qobject_cast<const QLineEdit *>(w))
        return l->text();
    if (const auto *c = qobject_cast<const QComboBox *>(w))
        return c->currentText();
    if (const auto *b = qobject_cast<const QAbstractButton *>(w))
        return b->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto *t = qobject_cast<const QPlainTextEdit *>(w))
        return messages::textoDaCaixa(t);
    if (const auto *r = qobject_cast<const QLabel *>(w))
        return r->text();
    return QStringLiteral("?");
}

QWidget *controle(QWidget *tela, const char *nome)
{
    for (QWidget *w : tela->findChildren<QWidget *>(QString::fromLatin1(nome)))
        return w;
    return nullptr;
}

TEST_F(TelaConsulta, ConsultarDuploCliqueEExcluirAbremOTitulo)
{
    inserirTitulo({});
    inserirTitulo(
        {.cod = 2, .nosso = QStringLiteral("00000124"), .respImpressao = QStringLiteral("C"), .bloqueto = 5, .completo = false});
    abrirPrincipal();
    ASSERT_EQ(lista()->lvwRelaciona->quantidade(), 2);

    // "Consultar": the reprint, its button only for the beneficiary's boletos.
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de Títulos"));
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("1"));
    EXPECT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));
    EXPECT_FALSE(t->CmdImprimir_Excluir->isVisibleTo(t));
    EXPECT_FALSE(t->CmdIncluiSacado->isVisibleTo(t));
    EXPECT_FALSE(t->CmdIncluiSacado->isEnabled());
    EXPECT_TRUE(t->isVisible());

    // A double click on the list consults the ticked title.
    marcar({2});
    lista()->lvwRelaciona_DblClick();
    t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("2"));
    EXPECT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));
    EXPECT_TRUE(t->CmdImprimir_Excluir->isVisibleTo(t)) << "bloqueto 5";

    // "Excluir" with one row: the deletion, its button always shown.
    excluirPelaLista(1);
    t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("1"));
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Exclusão de Título"));
    EXPECT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Excluir"));
    EXPECT_TRUE(t->CmdImprimir_Excluir->isVisibleTo(t));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

TEST_F(TelaConsulta, ExcluirSemMarcaPedeAoMenosUm)
{
    inserirTitulo({.completo = false});
    abrirPrincipal();
    amb.roteiro().aceitarAvisos(true);
    marcar({});
    ASSERT_TRUE(registro.executarComando(QStringLiteral("MnuExcTit")));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Marque ao menos um Título na lista para efetuar a exclusão.")});
    EXPECT_EQ(tela(), nullptr);
}

// Every control of the title as the list's title shows it, disabled.
TEST_F(TelaConsulta, CadaCampoDoTituloAparece)
{
    inserirTitulo({});
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);

    const struct {
        const char *controle;
        const char *mostra;
    } casos[] = {
        {"txt_ult_atualizacao", "01/03/2024 09:00:00"},
        {"Txt_Cod_Titulo", "1"},
        {"lblSituacao", "Digitado"},
        {"OptCobranca", "1"},
        {"optDesconto", "0"},
        {"optImprimeBanco", "1"},
        {"OptImprimeCliente", "0"},
        {"CmbCedente", "0001-1234567-01 - BENEFICIARIO UM"},
        {"txtNosso_numero", "00000123"},
        {"txtNC_nossonumero", "37"},
        {"CmbBloqueto", "EMITIDO PELO BANCO (00)"},
        {"cmbCarteira", "8050.11 - COBRANÇA SIMPLES"},
        {"cmbDocumento", "DMS - DUPLICATA MERCANTIL COM SACADOR"},
        {"mskdataEmissao", "01/03/2024"},
        {"txtseuNumero", "NF-1"},
        {"txtValorTitulo", "100,00"},
        {"CmbVCTO", "Data"},
        {"mskVencimento", "20/04/2024"},
        {"txtIdentificacao", "PED 9"},
        {"cmbAceite", "N"},
        {"OptCPFSAC", "1"},
        {"mskInscricao_sac", "529982247-25"},
        {"txtnomesacado", "PAGADOR UM"},
        {"txtEnderecoSacado", "RUA A, 10"},
        {"MskCEPSacado", "01310-100"},
        {"txtCidade", "SAO PAULO"},
        {"cmbEstadoSacado", "SP"},
        {"optCnpjSacador", "1"},
        {"mskInscricao_sacador", "11222333/0001-81"},
        {"txtsacador", "SACADOR LTDA"},
        {"txtEnderecoSacador", "AV B, 2"},
        {"MskCEPSacador", "90010-000"},
        {"txtCidadeSacador", "PORTO ALEGRE"},
        {"cmbEstadoSacador", "RS"},
        {"ChkMsgfrente", "1"},
        {"txtmensagem_Frente", "Linha 1\r\nLinha 2 "},
        {"ChkMsgverso", "0"},
        {"chkMsgCedente", "1"},
        {"txtmensagem_Cedente", "Não receber"},
        {"chkInstrucao_09", "1"},
        {"mskData_instr09", "20/04/2024"},
        {"txtValor_instr09", "1,25"},
        {"chkInstrucao_01", "1"},
        {"txtValor_instr01", "2,50"},
        {"chkInstrucao_02", "0"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.controle);
        QWidget *w = controle(t, c.controle);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(mostrado(w), QString::fromUtf8(c.mostra));
        // Nothing can be changed: every data control is disabled.
        const bool oculto = !qstrncmp(c.controle, "Txt_", 4) || !qstrncmp(c.controle, "txt_", 4)
                            || !qstrncmp(c.controle, "txtmensagem", 11) || !qstrcmp(c.controle, "lblSituacao");
        if (!oculto) {
            EXPECT_FALSE(w->isEnabled());
        }
    }
    // The instructions stacked in the order read, captioned with their type;
    // the placeholder hidden.
    EXPECT_TRUE(t->instrucoes->Fra_instrucao(9)->isVisibleTo(t));
    EXPECT_TRUE(t->instrucoes->Fra_instrucao(1)->isVisibleTo(t));
    EXPECT_LT(t->instrucoes->Fra_instrucao(9)->y(), t->instrucoes->Fra_instrucao(1)->y());
    EXPECT_EQ(t->instrucoes->chkInstrucao(9)->text(), QStringLiteral("Juros"));
    EXPECT_EQ(t->instrucoes->chkInstrucao(1)->text(), QStringLiteral("Abatimento"));
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(2)->isVisibleTo(t));
    EXPECT_FALSE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
    // Only the message buttons of the title's messages are usable.
    EXPECT_TRUE(t->cmdSelMensagemFrente->isEnabled());
    EXPECT_FALSE(t->CmdMsgVerso->isEnabled());
    EXPECT_TRUE(t->cmdmsgcedente->isEnabled());
    EXPECT_TRUE(t->CmdCancel->isEnabled());
    EXPECT_FALSE(t->instrucoes->cmdInstrucoes->isEnabled());
    EXPECT_FALSE(t->Frame2->isVisibleTo(t));
    // The document requires a drawer: its frame and name label stay open,
    // every drawer field closed.
    EXPECT_TRUE(t->sacador->isEnabled());
    EXPECT_TRUE(controle(t, "Label1")->isEnabled());
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// The instructions as read: stacked from the top in the order the rows come,
// 350 twips apart, each box ticked, captioned with its type and disabled
// (the one of 18 wider), each field in its format: percentages of 12 and
// 13 with one decimal, terms and dates as stored, whatever their length.
TEST_F(TelaConsulta, AsInstrucoesEmpilhadasNaOrdemLidaComSeusFormatos)
{
    inserirTitulo({.tipoCobranca = QStringLiteral("D"), .carteira = 5, .documento = 1, .completo = false});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (1, 12, '', 5, 2.5, NULL),"
                                      " (1, 3, '10/04/2024', NULL, 1.5, 1234.5), (1, 15, '', 120, NULL, NULL),"
                                      " (1, 18, '', NULL, 3.25, NULL)"));
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    const struct {
        int nn;
        int topo; // twips
        int largura;
        const char *tipo;
    } quadros[] = {
        {12, 120, 1500, "Multa"}, {3, 470, 1500, "Desconto"}, {15, 820, 1500, "Baixa"}, {18, 1170, 2000, "Taxa Desconto"}};
    for (const auto &q : quadros) {
        SCOPED_TRACE(q.nn);
        EXPECT_TRUE(t->instrucoes->Fra_instrucao(q.nn)->isVisibleTo(t));
        EXPECT_EQ(t->instrucoes->Fra_instrucao(q.nn)->y(), twips::paraPixels(q.topo));
        QCheckBox *chk = t->instrucoes->chkInstrucao(q.nn);
        EXPECT_TRUE(chk->isChecked());
        EXPECT_TRUE(chk->testAttribute(Qt::WA_ForceDisabled));
        EXPECT_EQ(chk->width(), twips::paraPixels(q.largura));
        EXPECT_EQ(chk->text(), QString::fromUtf8(q.tipo));
    }
    const struct {
        const char *campo;
        const char *mostra;
    } campos[] = {
        {"txtPrazo_instr12", "5"},    {"txtPerc_instr12", "2,5"},       {"MSKDATA_INSTR_03", "10/04/2024"},
        {"txtPerc_Instr03", "1,50"},  {"txtValor_instr03", "1.234,50"}, {"txtPrazo_instr15", "120"},
        {"txtperc_instr_18", "3,25"},
    };
    for (const auto &c : campos) {
        SCOPED_TRACE(c.campo);
        QWidget *w = controle(t, c.campo);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(mostrado(w), QString::fromUtf8(c.mostra));
        EXPECT_TRUE(w->testAttribute(Qt::WA_ForceDisabled));
    }
    // The labels of a shown row are locked with it; the trailing "%" of 18 is not.
    EXPECT_TRUE(controle(t, "LblMsg121")->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(controle(t, "Label3")->testAttribute(Qt::WA_ForceDisabled));
    for (int nn : {1, 2, 9, 17})
        EXPECT_FALSE(t->instrucoes->Fra_instrucao(nn)->isVisibleTo(t)) << nn;
    EXPECT_FALSE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
}

// An instruction's box switches its own row only, from code as by a click:
// no text is cleared, and no rule between the title's data and its
// instructions refuses a box (protest with a payer of type "Outros").
TEST_F(TelaConsulta, ACaixaDaInstrucaoSoLigaADesligaASuaLinha)
{
    inserirTitulo({.documento = 1, .tipoSacado = QStringLiteral("O"), .codSacado = QStringLiteral("AB 12"), .completo = false});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (1, 16, '', 5, NULL, NULL), (1, 12, '', 3, 2, NULL)"));
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->pagador->outros->isChecked());
    QCheckBox *chk = t->instrucoes->chkInstrucao(16);
    ASSERT_TRUE(chk->isChecked());

    chk->setChecked(false);
    EXPECT_TRUE(t->instrucoes->txtPrazo_instr16->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(t->instrucoes->txtPrazo_instr16->text(), QStringLiteral("5"));
    chk->setChecked(true);
    EXPECT_TRUE(chk->isChecked());
    EXPECT_FALSE(t->instrucoes->txtPrazo_instr16->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_FALSE(controle(t, "LblMsg161")->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(t->instrucoes->txtPrazo_instr16->text(), QStringLiteral("5"));
    // The other row is left as the lock left it.
    EXPECT_TRUE(t->instrucoes->txtPrazo_instr12->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(t->instrucoes->txtPrazo_instr12->text(), QStringLiteral("3"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// The fourth instruction is worded on this screen as the edit screen words
// it.
TEST_F(TelaConsulta, AQuartaInstrucaoTemOTextoDaConsulta)
{
    inserirTitulo({.completo = false});
    abrirPrincipal();
    consultar(1);
    ASSERT_NE(tela(), nullptr);
    auto *rotulo = qobject_cast<QLabel *>(controle(tela(), "lblMsg041"));
    ASSERT_NE(rotulo, nullptr);
    EXPECT_EQ(rotulo->text(), QStringLiteral("Pagamento antecipado, desconto ao dia de R$"));
}

// The fields' own rules, which only run where a field is opened (the
// screen keeps them all disabled): amounts, percentages, terms and the seu
// número take digits and commas only; amounts and percentages are shown in
// their pattern once left; the nosso número is padded and its check digits
// asked of the bank's library; the seu número is padded, to 6 digits for a
// parcel, which takes no more.
TEST_F(TelaConsulta, OsCamposAbertosFiltramEFormatamAoSair)
{
    inserirTitulo({.completo = false});
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    t->instrucoes->setEnabled(true);
    for (int nn : {1, 2, 4, 11})
        t->instrucoes->Fra_instrucao(nn)->setVisible(true);
    // Leaving a field for "Voltar", which stays enabled.
    const auto digitarESair = [&](QLineEdit *c, const QString &teclas) {
        c->setEnabled(true);
        c->clear();
        c->setFocus();
        QTest::keyClicks(c, teclas);
        const QString digitado = c->text();
        t->CmdCancel->setFocus();
        return digitado;
    };
    const struct {
        QLineEdit *campo;
        const char *teclas;
        const char *digitado;
        const char *aoSair;
    } casos[] = {
        {t->instrucoes->txtValor_instr04, "1.234,5", "1234,5", "1.234,50"},
        {t->instrucoes->txtValor_instr01, "-1234,5a", "1234,5", "1234,50"},
        {t->instrucoes->txtValor_instr02, "1,2,3", "1,2,3", "1,2,3"},
        {t->instrucoes->txtPrazo_instr11, "1,2 5", "1,25", "1,25"},
        {t->txtValorTitulo, "1234567,891", "1234567,891", "1.234.567,89"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.teclas);
        EXPECT_EQ(digitarESair(c.campo, QString::fromLatin1(c.teclas)), QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.aoSair));
    }
    t->instrucoes->txtValor_instr04->clear();
    EXPECT_EQ(digitarESair(t->instrucoes->txtValor_instr04, QString()), QString());
    EXPECT_EQ(t->instrucoes->txtValor_instr04->text(), QString());

    // The nosso número: padded, then its check digits; a text that is no
    // number is told by the library's code, the digits kept.
    const QString nc = t->txtNC_nossonumero->text();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    digitarESair(t->txtNosso_numero, QStringLiteral("12a"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo =  2")});
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    EXPECT_EQ(t->txtNC_nossonumero->text(), nc);
    amb.roteiro().limpar();
    digitarESair(t->txtNosso_numero, QStringLiteral("   "));
    EXPECT_TRUE(textos().isEmpty());
    digitarESair(t->txtNosso_numero, QStringLiteral("124"));
    EXPECT_EQ(t->txtNosso_numero->text(), QStringLiteral("00000124"));
    const Bancos::Digitos esperado = Bancos::nnumcalc(QStringLiteral("00000124"), 8);
    ASSERT_TRUE(esperado.calculados());
    EXPECT_EQ(t->txtNC_nossonumero->text(), esperado.digitos);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // The beneficiary list completes what is typed.
    t->CmbCedente->setEnabled(true);
    t->CmbCedente->setFocus();
    t->CmbCedente->setEditText(QString());
    QTest::keyClicks(t->CmbCedente, QStringLiteral("0001-1"));
    EXPECT_EQ(t->CmbCedente->currentText(), QStringLiteral("0001-1234567-01 - BENEFICIARIO UM"));
    t->CmdCancel->setFocus();

    // The seu número.
    EXPECT_EQ(digitarESair(t->txtseuNumero, QStringLiteral("12-a")), QStringLiteral("12"));
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("0000000012"));
    t->OptCobParcelada->setChecked(true);
    digitarESair(t->txtseuNumero, QStringLiteral("12"));
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("000012"));
    amb.roteiro().responder(plataforma::Resposta::Ok);
    digitarESair(t->txtseuNumero, QStringLiteral("1234567"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Seu número deve ter no máximo 6 dígitos quando cobrança for 'parcelada'")});
    EXPECT_EQ(t->txtseuNumero->text(), QStringLiteral("1234567"));
    EXPECT_EQ(QApplication::focusWidget(), t->txtseuNumero);
}

// The due-date kinds, the payer's types and a title without drawer,
// instructions or messages.
TEST_F(TelaConsulta, VencimentoEPagadorPeloTipo)
{
    const struct {
        const char *tipoVencimento;
        const char *tipoSacado;
        const char *codSacado;
        const char *item;       // CmbVCTO
        const char *vencimento; // mskVencimento's typed digits
        const char *avista;
        const char *apresentacao;
        const char *inscricao; // mskInscricao_sac's typed characters
        const char *opcao;
    } casos[] = {
        {"1", "F", "123", "À Vista", "", "20042024", "", "00000000123", "OptCPFSAC"},
        {"9", "O", "AB 12", "Apresentação", "", "", "20042024", "AB 12", "OptOutros"},
        {"d", "J", "191", "Data", "20042024", "", "", "00000000000191", "OptCNPJSAC"},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000020%1").arg(cod),
                       .documento = 1,
                       .tipoVencimento = QString::fromLatin1(c.tipoVencimento),
                       .tipoSacado = QString::fromLatin1(c.tipoSacado),
                       .codSacado = QString::fromLatin1(c.codSacado),
                       .tipoSacador = QString(),
                       .codSacador = QString(),
                       .completo = false});
    }
    abrirPrincipal();
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipoVencimento);
        consultar(++cod);
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->CmbVCTO->currentText(), QString::fromUtf8(c.item));
        EXPECT_FALSE(t->mskVencimento->isEnabled());
        EXPECT_EQ(t->mskVencimento->ClipText(), QString::fromLatin1(c.vencimento));
        EXPECT_EQ(t->mskVencimento_AVISTA->ClipText(), QString::fromLatin1(c.avista));
        EXPECT_EQ(t->mskVencimento_APRESENTACAO->ClipText(), QString::fromLatin1(c.apresentacao));
        EXPECT_EQ(t->pagador->inscricao->ClipText(), QString::fromLatin1(c.inscricao));
        EXPECT_EQ(mostrado(controle(t, c.opcao)), QStringLiteral("1"));
        EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("PAGADOR UM"));
        // No drawer, instruction or message.
        EXPECT_TRUE(t->sacador->inscricao->ClipText().isEmpty());
        EXPECT_TRUE(t->sacador->nome->text().isEmpty());
        EXPECT_FALSE(t->sacador->isEnabled());
        EXPECT_TRUE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
        for (QPushButton *b : {t->cmdSelMensagemFrente, t->CmdMsgVerso, t->cmdmsgcedente})
            EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// Loading again into the open screen: the second title shows nothing of the
// first one (instructions, messages, drawer, the deletion's captions).
TEST_F(TelaConsulta, UmSegundoTituloNadaMostraDoPrimeiro)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2,
                   .nosso = QStringLiteral("00000124"),
                   .documento = 1,
                   .seu = QStringLiteral("NF-2"),
                   .tipoSacador = QString(),
                   .codSacador = QString(),
                   .completo = false});
    abrirPrincipal();
    excluirPelaLista(1);
    ASSERT_NE(tela(), nullptr);
    ASSERT_TRUE(tela()->instrucoes->chkInstrucao(1)->isChecked());

    consultar(2);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_EQ(t->windowTitle(), QStringLiteral("Consulta de Títulos"));
    EXPECT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));
    EXPECT_FALSE(t->CmdImprimir_Excluir->isVisibleTo(t));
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
    EXPECT_TRUE(t->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(t->sacador->nome->text().isEmpty());
    EXPECT_EQ(t->CmbCedente->count(), 1) << "the beneficiaries are listed once";
}

TEST_F(TelaConsulta, UmTituloExcluidoDepoisDeListadoNaoDeixaTelaAlguma)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    abrirPrincipal();
    consultar(2);
    ASSERT_NE(tela(), nullptr);
    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("DELETE FROM TBTITULO WHERE Cod_Titulo = 1"));
    }
    for (const char *item : {"MnuConsTit", "MnuExcTit"}) {
        SCOPED_TRACE(item);
        doPopup(1, item);
        EXPECT_EQ(tela(), nullptr);
        EXPECT_FALSE(registro.carregada(FrmTitulos_CONSULTA_EXCLUI::Nome));
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// A title the screen cannot show (its bloqueto is not one of its modality
// and printing party): the failure told, and no screen left half filled.
TEST_F(TelaConsulta, UmaCargaQueFalhaFechaATela)
{
    inserirTitulo({.tipoCobranca = QStringLiteral("D"), .bloqueto = 2, .completo = false});
    abrirPrincipal();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    consultar(1);
    EXPECT_EQ(tela(), nullptr);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1);
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QStringLiteral("Erro ao carregar o Título para consulta.")))
        << amb.roteiro().ultima().texto.toStdString();
}

} // namespace
} // namespace fx::teste::consulta
