// The complete check on the entry screen, driven as the user drives it: a
// title that breaks a rule of each section is not saved and shows that
// section's first message with the focus where it says; a title that keeps
// every rule is saved; the two checks that cannot be made on what the
// screen holds are told; a typed nosso número among the beneficiary's
// cleaned-up titles is refused by the save; a failing check-digit library
// refuses the typed number.

#include "tests/titles/entry/tela_apoio.h"

#include "titles/entry/critica.h"

namespace fx::teste::titulos {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

class CriticaTela : public TelaTituloTeste {
protected:
    // "Salvar", every box answered OK; what was shown.
    QStringList salvar()
    {
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        clicar(tela->cmdSalvar);
        return textos();
    }
};

TEST_F(CriticaTela, CadaSecaoRecusaComASuaPrimeiraMensagemENadaEhGravado)
{
    ASSERT_TRUE(abrir());
    // Title data: the seu número missing (everything else typed).
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->txtValorTitulo, QStringLiteral("100,00"));
    digitar(tela->mskVencimento, QStringLiteral("15042024"));
    escolher(tela->cmbAceite, QStringLiteral("N"));
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Informe o seu número")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Faturix"));
    EXPECT_EQ(QApplication::focusWidget(), tela->txtseuNumero);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // Payer and drawer: no payer yet.
    teclar(tela->txtseuNumero, QStringLiteral("SEC-1"));
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Informe a inscrição do pagador")});
    EXPECT_EQ(QApplication::focusWidget(), tela->pagador->inscricao);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // Discounts: the abatement ticked and left empty.
    completarObrigatorios(QStringLiteral("SEC-1"));
    escolherInstrucoes({1, 16});
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Informe o valor do Abatimento")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->txtValor_instr01);

    // Interest to protest: the protest term left empty.
    teclar(tela->instrucoes->txtValor_instr01, QStringLiteral("10"));
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Informe o prazo de protesto")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->txtPrazo_instr16);
    EXPECT_EQ(tela->instrucoes->txtValor_instr01->text(), QStringLiteral("10,00"));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // Every rule kept: saved at the first press, though the number shown is
    // by then a title's of the beneficiary (its last number stored behind
    // that title): the title takes the next free one, and the success says so.
    teclar(tela->instrucoes->txtPrazo_instr16, QStringLiteral("5"));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                      " VALUES (90, ?, '00000042', 'OUTRA')"),
                       {Cedente});
    EXPECT_EQ(salvar(),
              QStringList{QStringLiteral("Título cadastrado com sucesso.\n\nO nosso número 00000042-78, mostrado na tela,"
                                         " foi tomado por outro título antes da gravação; este título recebeu o nosso"
                                         " número 00000043-78.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Seu_Numero || '|' || Valor_Titulo || '|' || Cod_Sacado || '|' || Nosso_Numero"
                                    " FROM TBTITULO WHERE Cod_Titulo <> 90")),
              QStringList{QStringLiteral("SEC-1|100.0|") + PagadorPadrao + QStringLiteral("|00000043")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT cod_texto_instrucao || ':' || valor || ':' || prazo FROM TBTITULO_INSTRUCAO"
                                    " ORDER BY cod_texto_instrucao")),
              (QStringList{QStringLiteral("1:10.0:0"), QStringLiteral("16:0.0:5")}));
}

// A payer's CEP that the CEP table serves (its look-up fills the city and
// moves the focus there) and the carteira's species refuses: the save is
// refused with the carteira's rule, the focus back in the payer's CEP.
TEST_F(CriticaTela, CepQueACarteiraRecusaDeixaOFocoNoCepDoPagador)
{
    const struct {
        const char *caso;
        QString carteira;
        QString regra;
    } casos[] = {
        {"8057 com CEP abaixo da faixa", QStringLiteral("8057.23 - COBRANÇA REGIONAL"),
         QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada")},
        {"8153 com CEP de outro banco", QStringLiteral("8153.35 - COBRANÇA VINCULADA"),
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada.")},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro->destruirTodas();
        amb.roteiro().limpar();
        ASSERT_TRUE(abrir());
        escolher(tela->cmbCarteira, c.carteira);
        ASSERT_EQ(tela->cmbCarteira->currentText(), c.carteira);
        completarObrigatorios(QStringLiteral("CEP-1"), QStringLiteral("01310100"));
        const QStringList mostrados = salvar();
        ASSERT_FALSE(mostrados.isEmpty());
        EXPECT_EQ(mostrados.last(), c.regra) << mostrados.join(u'|').toStdString();
        EXPECT_EQ(tela->pagador->cidade->text(), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(QApplication::focusWidget(), tela->pagador->cep)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string());
        EXPECT_FALSE(tela->pagador->cidade->hasSelectedText());
        EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    }
}

TEST_F(CriticaTela, PrazoDeRegistroPerguntaENaoVoltaParaACarteira)
{
    ASSERT_TRUE(abrir());
    // 8050 registers in 365 days: a due date a year and a month away asks.
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("15042025"));
    completarObrigatorios(QStringLiteral("LONGE"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Nao);
    clicar(tela->cmdSalvar);
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().endsWith(QStringLiteral("\rDeseja continuar a digitação ?")));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Pergunta);
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(QApplication::focusWidget(), tela->cmbCarteira);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos().last(), QStringLiteral("Título cadastrado com sucesso."));
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
}

TEST_F(CriticaTela, CarteiraSemPrazoDeRegistroGravaSemPergunta)
{
    // Carteira 1 (8050, the one the screen chooses) with its term changed;
    // issued 15/03/2024. The question is answered No: the title stays unsaved.
    carteirasComPrazoNulo();
    const struct {
        const char *prazo;
        const char *vencimento;
        bool pergunta;
    } casos[] = {
        {"NULL", "15032030", false}, {"0", "16032024", true},   {"0", "15032024", false},
        {"30", "15042024", true},    {"30", "14042024", false},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.prazo) + " / " + c.vencimento);
        registro->destruirTodas();
        gCnnBanco.executar(QStringLiteral("DELETE FROM TBTITULO"));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        gCnnBanco.executar(QStringLiteral("UPDATE TBCARTEIRA SET Prazo_Registro = %1 WHERE cod_carteira = 1").arg(c.prazo));
        ASSERT_TRUE(abrir());
        ASSERT_TRUE(tela->cmbCarteira->currentText().startsWith(QStringLiteral("8050.11")));
        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        digitar(tela->mskVencimento, QString::fromLatin1(c.vencimento));
        completarObrigatorios(QStringLiteral("PRAZO"));
        amb.roteiro().limpar();
        amb.roteiro().responder(c.pergunta ? Resposta::Nao : Resposta::Ok);
        clicar(tela->cmdSalvar);
        if (c.pergunta) {
            ASSERT_EQ(textos().size(), 1);
            EXPECT_TRUE(textos().first().endsWith(QStringLiteral("\rDeseja continuar a digitação ?")));
            EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
        } else {
            EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
            EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 1);
        }
    }
}

TEST_F(CriticaTela, CarteiraVaziaEDesabilitadaEhDitaComOCampo)
{
    // The bank's bloqueto admits only a carteira that does not exist: the
    // carteira list opens empty and disabled, and the opening says so.
    gCnnBanco.executar(QStringLiteral("UPDATE TBBLOQUETO SET Cod_carteira = 'S99' WHERE Cod_bloqueto = 1"));
    amb.roteiro().responder(Resposta::Ok);
    ASSERT_TRUE(abrir());
    ASSERT_FALSE(tela->cmbCarteira->isEnabled());
    ASSERT_EQ(tela->cmbCarteira->count(), 0);
    EXPECT_EQ(textos(),
              QStringList{QStringLiteral("Não existem carteiras para o bloqueto EMITIDO PELO BANCO (00) na modalidade"
                                         " Cobrança. Escolha outro bloqueto ou outra modalidade para incluir o título.")});
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    completarObrigatorios(QStringLiteral("SEMCART"));
    EXPECT_EQ(salvar(),
              QStringList{QStringLiteral("Erro ao verificar o título: nenhuma carteira está escolhida no campo Carteira, "
                                         "e sem ela o prazo de registro não pode ser conferido. Escolha outro bloqueto ou "
                                         "outra modalidade.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(QApplication::focusWidget(), tela->CmbBloqueto);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
}

TEST_F(CriticaTela, TipoEscolhidoAntesDaEmissaoEhDitoEAEmissaoResolve)
{
    ASSERT_TRUE(abrir());
    // "À Vista" chosen while no issue date exists, the issue date then put
    // there without its check (as the model data does). "Único" chosen again
    // offers the three kinds.
    clicar(tela->OptCobParcelada);
    clicar(tela->OptCobUnica);
    tela->CmbVCTO->setCurrentIndex(1);
    ASSERT_EQ(tela->CmbVCTO->currentText(), QStringLiteral("À Vista"));
    tela->mskdataEmissao->setText(QStringLiteral("15/03/2024"));
    completarObrigatorios(QStringLiteral("AVISTA"));
    ASSERT_TRUE(tela->mskVencimento_AVISTA->ClipText().isEmpty());
    EXPECT_EQ(salvar(),
              QStringList{QStringLiteral("Erro ao verificar o título: a data de vencimento do tipo 'À Vista' não foi "
                                         "calculada porque o tipo foi escolhido antes da data de emissão. Informe a data "
                                         "de emissão novamente.")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(QApplication::focusWidget(), tela->mskdataEmissao);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);

    // Leaving the issue date computes the due date: the title is saved.
    tab();
    EXPECT_EQ(tela->mskVencimento_AVISTA->Text(), QStringLiteral("30/03/2024"));
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT tipo_vencimento || ' ' || Data_Vencimento FROM TBTITULO")),
              QStringList{QStringLiteral("1 30/03/2024")});
}

TEST_F(CriticaTela, NossoNumeroDigitadoEntreOsExcluidosEhRecusadoNaGravacao)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                      " VALUES (7, ?, '00000555', 'VELHO')"),
                       {Cedente});
    ASSERT_TRUE(abrir());
    clicar(tela->OptManual);
    digitar(tela->txtNosso_numero, QStringLiteral("555"));
    tab();
    // The field pads it and shows its check digits; its own search covers
    // only the live titles.
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000555"));
    EXPECT_EQ(tela->txtNC_nossonumero->text(), QStringLiteral("78"));
    completarObrigatorios(QStringLiteral("NOVO"));
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Nosso número já existe")});
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000555"));
}

TEST_F(CriticaTela, NossoNumeroDigitadoNoCampo)
{
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                      " VALUES (1, ?, '00000777', 'OUTRO')"),
                       {OutroCedente});
    ASSERT_TRUE(abrir());
    clicar(tela->OptManual);
    // Another beneficiary's number: the field refuses it.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    digitar(tela->txtNosso_numero, QStringLiteral("7,7a7"));
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("777"));
    tab();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Nosso número já existe")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(QApplication::focusWidget(), tela->txtNosso_numero);

    // The check-digit library fails: the number is refused, its digits cleared.
    tela->txtNosso_numero->selectAll();
    teclar(tela->txtNosso_numero, QStringLiteral("123"));
    definirRespostas(amb, QStringLiteral("nnumcalc"), {{7, ""}});
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    tela->txtNC_nossonumero->setText(QStringLiteral("99"));
    tab();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Execucao Invalida da NNUMCALC, codigo = 7")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(tela->txtNC_nossonumero->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), tela->txtNosso_numero);

    // Working again: accepted, digits shown, the marking gone.
    definirRespostas(amb, QStringLiteral("nnumcalc"), {{0, "45"}});
    amb.roteiro().limpar();
    tab();
    EXPECT_TRUE(textos().isEmpty());
    EXPECT_EQ(tela->txtNosso_numero->text(), QStringLiteral("00000123"));
    EXPECT_EQ(tela->txtNC_nossonumero->text(), QStringLiteral("45"));
    EXPECT_NE(QApplication::focusWidget(), tela->txtNosso_numero);
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

TEST_F(CriticaTela, FalhaDoBancoDuranteACriticaEhDitaENadaEhGravado)
{
    ASSERT_TRUE(abrir());
    completarObrigatorios(QStringLiteral("FALHA"));
    // The cleaned-up titles cannot be read: the check cannot be made.
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO_EXCLUIDO RENAME TO TBTITULO_EXCLUIDO_FORA"));
    const QStringList mostrados = [this] {
        amb.roteiro().limpar();
        amb.roteiro().responder(plataforma::Resposta::Ok);
        clicar(tela->cmdSalvar);
        return textos();
    }();
    ASSERT_EQ(mostrados.size(), 1);
    EXPECT_TRUE(mostrados.first().startsWith(QStringLiteral("Erro ao verificar o título."))) << mostrados.first().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, plataforma::Icone::Critico);
    EXPECT_EQ(contar(QStringLiteral("TBTITULO")), 0);
    EXPECT_EQ(tela->txtseuNumero->text(), QStringLiteral("FALHA"));
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO_EXCLUIDO_FORA RENAME TO TBTITULO_EXCLUIDO"));
}

} // namespace
} // namespace fx::teste::titulos
