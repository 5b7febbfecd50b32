// Saving on the edit screen: a title loaded from the list, changed as the
// user changes it and saved; the refusals when another workstation changed
// or sent the title meanwhile; a step failing half-way; "Salvar e Imprimir"
// and the print kind of its bloqueto.

#include "tests/titles/edit/tela_apoio.h"

#include "shell/twips.h"

#include "core/dados/conexao.h"
#include "core/valores/datas.h"

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;

class GravacaoEdicao : public TelaEdicao {
protected:
    void SetUp() override
    {
        TelaEdicao::SetUp();
        registrarTudo();
    }
};

TEST_F(GravacaoEdicao, OTituloAlteradoVoltaAoBancoEALista)
{
    inserirTitulo({.forma = QStringLiteral("P")});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Ind_Impressao = 'S'"));
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // A parcel of a series: the seu número's parcel rule can hold.
    EXPECT_TRUE(t->OptCobParcelada->isChecked());

    // Instruction 17 only: 09, which the picker's tree never offers and its
    // "Ok" keeps, unticked in its own frame; 01 unticked and 17 ticked in the
    // picker.
    ASSERT_TRUE(t->instrucoes->chkInstrucao(9)->isChecked());
    clicar(t->instrucoes->chkInstrucao(9));
    trocarInstrucoes({1, 17});
    EXPECT_FALSE(t->instrucoes->chkInstrucao(9)->isChecked());
    ASSERT_TRUE(t->instrucoes->chkInstrucao(17)->isChecked());
    redigitar(t->txtValorTitulo, QStringLiteral("1234,56"));
    // The front message left blank, as the picker hands it over.
    messages::escreverTextoNaCaixa(t->txtmensagem_Frente, QStringLiteral("   "));

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);

    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso."));
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("1234.56"));
    EXPECT_EQ(instrucoesTitulo(), QStringList{QStringLiteral("17,'',0,0.0,0.0")});
    EXPECT_FALSE(locaisMensagens().contains(QStringLiteral("F")));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Msg_frente")), QStringLiteral("'N'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Nosso_Numero")), QStringLiteral("'00000123'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Forma_Cobranca")), QStringLiteral("'P'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("numero_registro")), QStringLiteral("0"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), QStringLiteral("'15/03/2024 10:00:00'"));
    // The screen closed; the list shows the title changed, selected.
    EXPECT_EQ(tela(), nullptr);
    FrmTitulos_relaciona *l = lista();
    ASSERT_NE(l, nullptr);
    const int linha = l->lvwRelaciona->linhaSelecionada();
    ASSERT_GE(linha, 0);
    EXPECT_EQ(l->codTituloDaLinha(linha), 1);
    EXPECT_EQ(l->ultAtualizacaoDaLinha(linha), QStringLiteral("15/03/2024 10:00:00"));
}

TEST_F(GravacaoEdicao, CliqueCtrlAENovoTextoTrocamOCampoInteiro)
{
    // A click in the field, Ctrl+A and the new text: the field holds only
    // what was typed, and the save writes it.
    inserirTitulo({.valor = 150.0, .completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->txtValorTitulo->text(), QStringLiteral("150,00"));
    const struct {
        QLineEdit *campo;
        const char *digitado;
        const char *fica;
    } casos[] = {
        {t->txtValorTitulo, "175,50", "175,50"},
        {t->txtIdentificacao, "pedido 7", "PEDIDO 7"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        QTest::mouseClick(c.campo, Qt::LeftButton);
        ASSERT_EQ(QApplication::focusWidget(), c.campo);
        QTest::keyClick(c.campo, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.campo, QString::fromLatin1(c.digitado));
        EXPECT_EQ(c.campo->text(), QString::fromLatin1(c.fica));
    }

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso."));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("175.5"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Chave_Cliente")), QStringLiteral("'PEDIDO 7'"));
}

TEST_F(GravacaoEdicao, OSeletorMantemAInstrucaoGuardadaQueNaoOferece)
{
    // 09 is stored but never offered by the picker's tree: its "Ok" keeps it
    // ticked, its frame stacked by code with the chosen ones, and the save
    // writes it back.
    inserirTitulo({});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    trocarInstrucoes({17});
    for (int nn : {1, 9, 17})
        EXPECT_TRUE(t->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
    EXPECT_EQ(t->instrucoes->Fra_instrucao(1)->y(), twips::paraPixels(120));
    EXPECT_EQ(t->instrucoes->Fra_instrucao(9)->y(), twips::paraPixels(480));
    EXPECT_EQ(t->instrucoes->Fra_instrucao(17)->y(), twips::paraPixels(840));
    // A value whose interest limit takes 09's 1,25 a day.
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso."));
    const QStringList linhas = instrucoesTitulo();
    ASSERT_EQ(linhas.size(), 3) << linhas.join(u'|').toStdString();
    EXPECT_TRUE(linhas.at(0).startsWith(QStringLiteral("1,'0',")));
    EXPECT_EQ(linhas.at(1), QStringLiteral("9,'20/04/2024',0,0.0,1.25"));
    EXPECT_EQ(linhas.at(2), QStringLiteral("17,'',0,0.0,0.0"));
}

// The carteira changed to a species without interest: the picker's "Ok"
// takes the title's interest instruction away (unticked, its frame hidden)
// where it keeps the others it does not offer, and the title is saved
// without it.
TEST_F(GravacaoEdicao, CarteiraSemJurosTiraOJuroNoSeletorENaGravacao)
{
    inserirTitulo({.completo = false});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (1, 11, '', 5, 0, 0), (1, 17, '', 0, 0, 0)"));
    // A payer's CEP that the carteira 8057 takes.
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET cep_sacado = '90010000', Cidade_Sacado = 'PORTO ALEGRE', UF_Sacado = 'RS'"));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->instrucoes->chkInstrucao(11)->isChecked());
    t->cmbCarteira->setCurrentIndex(t->cmbCarteira->findText(QStringLiteral("8057"), Qt::MatchStartsWith));
    ASSERT_TRUE(t->cmbCarteira->currentText().startsWith(QStringLiteral("8057")));
    // The carteira's own rule locks 08 to 10 only.
    ASSERT_TRUE(t->instrucoes->chkInstrucao(11)->isChecked());

    bool ofereceu11 = true;
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorInstrucoes *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            ofereceu11 = s->noInstrucao(11) != nullptr;
            QTest::mouseClick(s->cmdOkSelSacado, Qt::LeftButton);
            return 1;
        });
        clicar(t->instrucoes->cmdInstrucoes);
    }
    EXPECT_FALSE(ofereceu11);
    EXPECT_FALSE(t->instrucoes->chkInstrucao(11)->isChecked());
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(11)->isVisibleTo(t));
    EXPECT_FALSE(t->instrucoes->txtPrazo_instr11->isEnabled());
    EXPECT_TRUE(t->instrucoes->chkInstrucao(17)->isChecked());
    EXPECT_EQ(t->instrucoes->Fra_instrucao(17)->y(), twips::paraPixels(120));

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso.")) << textos().join(u'|').toStdString();
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cod_Carteira")), QStringLiteral("2"));
    EXPECT_EQ(instrucoesTitulo(), QStringList{QStringLiteral("17,'',0,0.0,0.0")});
}

// Another workstation changed or sent the title after it was loaded, or a
// step of the save fails: the box comes after the rollback, no row changes
// and the screen keeps the user's edit.
struct CasoRecusa {
    const char *nome;
    const char *outraEstacao; // run on a second connection after the load
    bool falhaNoMeio;
    const char *texto;
    Icone icone;
};

class RecusaEdicao : public GravacaoEdicao, public ::testing::WithParamInterface<CasoRecusa> { };

TEST_P(RecusaEdicao, NadaMudaENaoSeDizSucesso)
{
    const CasoRecusa &c = GetParam();
    inserirTitulo({});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // A value the title's interest of 1,25 a day still fits (its limit 2,83).
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));
    if (c.outraEstacao) {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QString::fromLatin1(c.outraEstacao));
    }
    if (c.falhaNoMeio)
        falharAoInserir(QStringLiteral("TBTITULO_MENSAGEM"), 1);
    const QMap<QString, QStringList> antes = retrato();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(t->cmdSalvar);

    EXPECT_EQ(retrato(), antes);
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << textos().join(u'|').toStdString();
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QString::fromUtf8(c.texto)))
        << amb.roteiro().ultima().texto.toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, c.icone);
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
    ASSERT_EQ(tela(), t);
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("500,00"));
    EXPECT_FALSE(t->mbolTituloSalvo);
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecusaEdicao,
    ::testing::Values(CasoRecusa{"carimbo", "UPDATE TBTITULO SET Ult_atualizacao = '15/03/2024 09:59:00'", false,
                                 "Registro alterado ou excluído por outro usuário. Alteração não permitida", Icone::Informacao},
                      CasoRecusa{"enviado", "UPDATE TBTITULO SET numero_registro = 3", false,
                                 "Registro alterado ou excluído por outro usuário. Alteração não permitida", Icone::Informacao},
                      CasoRecusa{"excluido", "DELETE FROM TBTITULO", false, "Erro ao alterar Titulo.", Icone::Informacao},
                      CasoRecusa{"falha", nullptr, true, "Erro ao incluir mensagens.", Icone::Critico}),
    [](const ::testing::TestParamInfo<CasoRecusa> &i) { return std::string(i.param.nome); });

// The title loaded was deleted by another workstation, which at once saved a
// new title: the numbering gave it the freed code and the clock, standing
// still, the stamp the screen holds. "Salvar" refuses as for a change by
// someone else (the title shown is gone, and the one under its code is not
// it); the new title keeps its nosso número, values, payer, instruction and
// message.
TEST_F(GravacaoEdicao, UmNovoTituloSobOCodigoLiberadoNaoRecebeAEdicao)
{
    ASSERT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("nnumcalc")}));
    inserirTitulo({.ua = carimboAgora()}); // saved in this very second
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));

    ASSERT_EQ(outraEstacaoRecriaOTitulo(amb.caminhoBanco(), 1), 1);
    ASSERT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), u'\'' + t->ult_atualizacao->text() + u'\'');
    ASSERT_NE(colunaTitulo(QStringLiteral("Nosso_Numero")), QStringLiteral("'00000123'"));
    const QMap<QString, QStringList> antes = retrato();
    amb.roteiro().responder(plataforma::Resposta::Ok);
    clicar(t->cmdSalvar);

    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'NOVO'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("77.0"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Registro alterado ou excluído por outro usuário. Alteração não permitida")});
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(amb.roteiro().pedidosEmTransacao().isEmpty());
    ASSERT_EQ(tela(), t);
    EXPECT_EQ(t->txtValorTitulo->text(), QStringLiteral("500,00"));
    EXPECT_FALSE(t->mbolTituloSalvo);
}

TEST_F(GravacaoEdicao, SalvarEImprimirAbreAImpressaoPeloBloqueto)
{
    const struct {
        qint64 bloqueto;
        QString tipo;
    } casos[] = {{5, QStringLiteral("CCB")}, {6, QStringLiteral("CSB")}};
    for (const auto &c : casos)
        inserirTitulo({.cod = c.bloqueto,
                       .nosso = QStringLiteral("0000010%1").arg(c.bloqueto),
                       .respImpressao = QStringLiteral("C"),
                       .bloqueto = c.bloqueto,
                       .documento = 1,
                       .tipoSacador = QString(),
                       .codSacador = QString(),
                       .completo = false});
    abrirPrincipal();
    amb.roteiro().aceitarAvisos(true);
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo.toStdString());
        alterar(c.bloqueto);
        FrmTitulos_alteracao_normal *t = tela();
        ASSERT_NE(t, nullptr);
        EXPECT_TRUE(t->OptImprimeCliente->isChecked());
        ASSERT_TRUE(t->CmdSalvarImprimir->isVisible());
        QStringList abertas;
        {
            ExibidorModalTemporario exibidor([&](QWidget *janela) {
                auto *d = dynamic_cast<ImpressaoSubstituta *>(janela);
                EXPECT_NE(d, nullptr);
                if (d)
                    abertas << QStringList{d->campo("txt_CCB_CSB"), d->campo("txt_cod_titulo"), d->campo("txt_cod_cedente"),
                                           d->campo("txt_nosso_numero"), u'\'' + d->campo("txt_ult_atualizacao") + u'\''}
                                   .join(u'/');
                return 1;
            });
            clicar(t->CmdSalvarImprimir);
        }
        // The title as saved: the dialog prints it, under the stamp the save
        // wrote, and no other title that takes its code.
        const QString esperada = QStringList{c.tipo, QString::number(c.bloqueto), Cedente,
                                             QStringLiteral("0000010%1").arg(c.bloqueto),
                                             colunaTitulo(QStringLiteral("Ult_atualizacao"), c.bloqueto)}
                                     .join(u'/');
        EXPECT_EQ(abertas, QStringList{esperada});
        EXPECT_NE(colunaTitulo(QStringLiteral("Ult_atualizacao"), c.bloqueto), u'\'' + CarimboCarregado + u'\'');
        EXPECT_EQ(amb.roteiro().textos().last(), QStringLiteral("Título alterado com sucesso."));
        // Closed once the dialog is.
        EXPECT_EQ(tela(), nullptr);
    }
}

// The print dialog fails after the save has committed: the title stays
// saved, the failure is told once with the critical icon, and the screen
// closes without trying again.
TEST_F(GravacaoEdicao, UmaFalhaDaImpressaoEDitaUmaVezEOTituloFicaSalvo)
{
    const struct {
        const char *nome;
        bool semCampos; // a print dialog without its hidden boxes
        const char *texto;
    } casos[] = {
        {"sem impressora", false, "Não foi possivel imprimir. Verifique se existe uma impressora instalada."},
        {"dialogo incompleto", true, "A tela "},
    };
    qint64 cod = 0;
    for ([[maybe_unused]] const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000040%1").arg(cod),
                       .respImpressao = QStringLiteral("C"),
                       .bloqueto = 5,
                       .documento = 1,
                       .tipoSacador = QString(),
                       .codSacador = QString(),
                       .completo = false});
    }
    abrirPrincipal();
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        ++cod;
        registro.registrarTela(
            titles::NomeImpressaoTitulo,
            [c](QWidget *) -> QWidget * { return c.semCampos ? new QWidget : new ImpressaoSubstituta; }, ModoTela::Modal);
        alterar(cod);
        FrmTitulos_alteracao_normal *t = tela();
        ASSERT_NE(t, nullptr);
        amb.roteiro().limpar();
        amb.roteiro().aceitarAvisos(true);
        amb.roteiro().responder(plataforma::Resposta::Ok);
        int aberturas = 0;
        {
            ExibidorModalTemporario exibidor([&](QWidget *janela) -> int {
                ++aberturas;
                janela->close();
                throw Erro(Erro::SemImpressora, QStringLiteral("sem impressora"));
            });
            clicar(t->CmdSalvarImprimir);
        }
        EXPECT_EQ(aberturas, c.semCampos ? 0 : 1);
        const QList<plataforma::Caixa> caixas = amb.roteiro().mostradas();
        ASSERT_EQ(caixas.size(), 2) << textos().join(u'|').toStdString();
        EXPECT_EQ(caixas.at(0).texto, QStringLiteral("Título alterado com sucesso."));
        EXPECT_TRUE(caixas.at(1).texto.startsWith(QString::fromUtf8(c.texto))) << caixas.at(1).texto.toStdString();
        EXPECT_EQ(caixas.at(1).icone, Icone::Critico);
        EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao"), cod), QStringLiteral("'15/03/2024 10:00:00'"));
        EXPECT_EQ(tela(), nullptr);
    }
}

// The drawer opened by a document that asks for one: its fields can be
// typed and the save writes them; its city only shows what was loaded.
TEST_F(GravacaoEdicao, OSacadorAbertoPeloDocumentoEASuaCidadeSoMostrada)
{
    inserirTitulo({});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .documento = 1, .completo = false});
    abrirPrincipal();
    alterar(2);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    // Document 1 asks for no drawer: its frame is closed.
    for (QWidget *w :
         std::initializer_list<QWidget *>{t->sacador->inscricao, t->sacador->nome, t->sacador->endereco, t->sacador->cep})
        EXPECT_FALSE(w->isEnabled()) << w->objectName().toStdString();
    clicar(t->CmdCancel);

    alterar(1);
    t = tela();
    ASSERT_NE(t, nullptr);
    for (QWidget *w : std::initializer_list<QWidget *>{t->sacador->cnpj, t->sacador->cpf, t->sacador->inscricao, t->sacador->nome,
                                                       t->sacador->endereco, t->sacador->cep})
        EXPECT_TRUE(w->isEnabled()) << w->objectName().toStdString();
    EXPECT_FALSE(t->sacador->cidade->isEnabled());
    EXPECT_FALSE(t->sacador->uf->isEnabled());
    EXPECT_EQ(t->sacador->cidade->text(), QStringLiteral("PORTO ALEGRE"));
    redigitar(t->sacador->endereco, QStringLiteral("AV C, 3"));
    // A value the title's interest of 1,25 a day still fits.
    redigitar(t->txtValorTitulo, QStringLiteral("500,00"));

    amb.roteiro().aceitarAvisos(true);
    clicar(t->cmdSalvar);
    ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
    EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso."));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Endereco_Sacador")), QStringLiteral("'AV C, 3'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cidade_Sacador")), QStringLiteral("'PORTO ALEGRE'"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Cod_Sacador")), QStringLiteral("'11222333000181'"));
}

// The due-date kind chosen on the screen goes back with the date its kind
// keeps: "À Vista" as "1", "Apresentação" as "9", both 15 days from today.
TEST_F(GravacaoEdicao, OTipoDeVencimentoEscolhidoVoltaComASuaData)
{
    const struct {
        int item;
        const char *tipo;
    } casos[] = {{1, "'1'"}, {2, "'9'"}};
    qint64 cod = 0;
    for ([[maybe_unused]] const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod, .nosso = QStringLiteral("0000030%1").arg(cod), .completo = false});
    }
    abrirPrincipal();
    amb.roteiro().aceitarAvisos(true);
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.tipo);
        alterar(++cod);
        FrmTitulos_alteracao_normal *t = tela();
        ASSERT_NE(t, nullptr);
        t->CmbVCTO->setCurrentIndex(c.item);
        clicar(t->cmdSalvar);
        ASSERT_FALSE(amb.roteiro().mostradas().isEmpty());
        EXPECT_EQ(amb.roteiro().ultima().texto, QStringLiteral("Título alterado com sucesso."));
        EXPECT_EQ(colunaTitulo(QStringLiteral("tipo_vencimento"), cod), QString::fromLatin1(c.tipo));
        EXPECT_EQ(colunaTitulo(QStringLiteral("Data_Vencimento"), cod), QStringLiteral("'30/03/2024'"));
    }
}

// What the screen's own controls do once the title is on it: the modality,
// the printing party, the due-date kind and the payer's type.
TEST_F(GravacaoEdicao, AsOpcoesEListasMudamATela)
{
    inserirTitulo({});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    amb.roteiro().aceitarAvisos(true);

    // Desconto: printed by the bank, no "Outros" payer, no instruction left.
    clicar(t->optDesconto);
    EXPECT_EQ(gsTipoCobranca, QStringLiteral("D"));
    EXPECT_TRUE(t->optImprimeBanco->isChecked());
    EXPECT_FALSE(t->OptImprimeCliente->isEnabled());
    EXPECT_FALSE(t->pagador->outros->isEnabled());
    // The one bloqueto of desconto printed by the bank chosen, the carteiras
    // of desconto under it.
    ASSERT_NE(t->bloquetoEscolhido(), nullptr);
    EXPECT_EQ(t->bloquetoEscolhido()->codBloqueto, 1);
    ASSERT_EQ(t->colCmbCarteira.size(), 2);
    EXPECT_EQ(t->colCmbCarteira.at(0).codCarteira, 5);
    EXPECT_FALSE(t->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(9)->isVisibleTo(t));
    EXPECT_TRUE(t->instrucoes->picespacoInstrucao->isVisibleTo(t));
    // The drawer closed: its inscription and name emptied, its address kept.
    EXPECT_FALSE(t->sacador->inscricao->isEnabled());
    EXPECT_TRUE(t->sacador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(t->sacador->nome->text().isEmpty());
    EXPECT_EQ(t->sacador->endereco->text(), QStringLiteral("AV B, 2"));

    // "À Vista": the typed due date closed and emptied, today + 15 kept.
    t->CmbVCTO->setCurrentIndex(1);
    EXPECT_FALSE(t->mskVencimento->isEnabled());
    EXPECT_TRUE(t->mskVencimento->ClipText().isEmpty());
    EXPECT_EQ(t->mskVencimento_AVISTA->Text(), QStringLiteral("30/03/2024"));

    // The payer's type: its mask, the inscription and name emptied, the
    // focus on the inscription.
    clicar(t->pagador->cnpj);
    EXPECT_EQ(t->pagador->inscricao->Mask(), QStringLiteral("########/####-##"));
    EXPECT_TRUE(t->pagador->inscricao->ClipText().isEmpty());
    EXPECT_TRUE(t->pagador->nome->text().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), t->pagador->inscricao);
}

// A document that asks for a drawer takes the beneficiary's message away
// and opens the drawer; another one gives the button back and closes it.
// Choosing "Outros" as the payer's type drops the protest instruction.
TEST_F(GravacaoEdicao, ODocumentoEOOutrosMudamATela)
{
    inserirTitulo({.documento = 1, .tipoSacador = QString(), .codSacador = QString()});
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo,"
                                      " percentual, valor) VALUES (1, 16, '', 10, 0, 0)"));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    amb.roteiro().aceitarAvisos(true);
    ASSERT_TRUE(t->chkMsgCedente->isChecked());
    ASSERT_TRUE(t->cmdmsgcedente->isEnabled());
    ASSERT_FALSE(t->sacador->inscricao->isEnabled());

    t->cmbDocumento->setCurrentIndex(t->cmbDocumento->findText(QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR")));
    EXPECT_FALSE(t->cmdmsgcedente->isEnabled());
    EXPECT_FALSE(t->chkMsgCedente->isChecked());
    EXPECT_TRUE(t->txtmensagem_Cedente->toPlainText().isEmpty());
    EXPECT_TRUE(t->sacador->inscricao->isEnabled());
    t->cmbDocumento->setCurrentIndex(t->cmbDocumento->findText(QStringLiteral("NP - NOTA PROMISSÓRIA")));
    EXPECT_TRUE(t->cmdmsgcedente->isEnabled());
    EXPECT_FALSE(t->sacador->inscricao->isEnabled());

    ASSERT_TRUE(t->instrucoes->chkInstrucao(16)->isChecked());
    ASSERT_EQ(t->instrucoes->txtPrazo_instr16->text(), QStringLiteral("10"));
    clicar(t->pagador->outros);
    EXPECT_FALSE(t->instrucoes->chkInstrucao(16)->isChecked());
    EXPECT_FALSE(t->instrucoes->Fra_instrucao(16)->isVisibleTo(t));
    EXPECT_TRUE(t->instrucoes->txtPrazo_instr16->text().isEmpty());
    EXPECT_TRUE(t->instrucoes->chkInstrucao(1)->isChecked());
    EXPECT_TRUE(t->instrucoes->Fra_instrucao(1)->isVisibleTo(t));
    EXPECT_EQ(t->pagador->inscricao->Mask(), QString());
    EXPECT_EQ(t->pagador->inscricao->maxLength(), 14);
    EXPECT_TRUE(t->pagador->inscricao->ClipText().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), t->pagador->inscricao);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

} // namespace
} // namespace fx::teste::edicao
