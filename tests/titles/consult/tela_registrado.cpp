// The registered title behind a sent title's row: found by its nosso número
// (by value) and its beneficiary, shown with the payer of the payer
// register, its carteira without registration under its fixed text, and
// reprinted through the print dialog.

#include "tests/titles/consult/tela_apoio.h"

#include "printing/frmimpressao_imp.h"
#include "remittance/frmtitulos_relaciona_gerados.h"
#include "titles/consult/telas.h"

#include <QPointer>

namespace fx::teste::consulta {
namespace {

using impressao::FrmImpressao_IMP;
using plataforma::Resposta;
using remittance::FrmTitulos_relaciona_Gerados;

const QString TextoCedente = QStringLiteral("0001-1234567-01 - BENEFICIARIO UM");

void enviar(qint64 cod, qint64 numeroRegistro = 3)
{
    gCnnBanco.executar(
        QStringLiteral("UPDATE TBTITULO SET numero_registro = ?, data_registro = '10/03/2024' WHERE Cod_Titulo = ?"),
        {numeroRegistro, cod});
}

void cadastrarPagador()
{
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado,"
                       " Endereco_sacado, Cidade_sacado, CEP_sacado, UF_sacado, Ult_atualizacao, cod_grupo_sacado)"
                       " VALUES ('52998224725', 'F', 'PAGADOR DO CADASTRO', 'RUA DO CADASTRO, 5', 'RIO DE JANEIRO',"
                       " '20040020', 'RJ', '01/03/2024 09:00:00', 0)"));
}

TEST_F(TelaConsulta, DaListaDeEnviadosUmTituloDaCarteira12EImpresso)
{
    inserirTitulo({.respImpressao = QStringLiteral("C"),
                   .bloqueto = 5,
                   .carteira = 12,
                   .documento = 1,
                   .tipoSacador = QString(),
                   .codSacador = QString()});
    enviar(1);
    cadastrarPagador();
    abrirPrincipal();
    principal->acao(QStringLiteral("MnuRelacionaTitulosGerados"))->trigger();
    auto *enviados = qobject_cast<FrmTitulos_relaciona_Gerados *>(registro.tela(FrmTitulos_relaciona_Gerados::Nome));
    ASSERT_NE(enviados, nullptr);
    ASSERT_EQ(enviados->lvwRelaciona->quantidade(), 1);
    enviados->lvwRelaciona->definirMarcado(0, true);
    QAction *consultar = principal->acao(QStringLiteral("mnupopup_consultagerados"));
    ASSERT_TRUE(consultar->isEnabled());
    consultar->trigger();

    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(t->Txt_Cod_Titulo->text(), QStringLiteral("1"));
    EXPECT_EQ(t->cmbCarteira->currentText(), QStringLiteral("8059.98 - CCB - SEM REGISTRO"));
    // The payer of the register, named as a title without registration.
    EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("Sem Registro"));
    EXPECT_EQ(t->pagador->endereco->text(), QStringLiteral("RUA DO CADASTRO, 5"));
    EXPECT_EQ(t->pagador->cep->ClipText(), QStringLiteral("20040020"));
    EXPECT_EQ(t->pagador->cidade->text(), QStringLiteral("RIO DE JANEIRO"));
    EXPECT_EQ(t->pagador->uf->currentText(), QStringLiteral("RJ"));
    EXPECT_EQ(t->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));
    ASSERT_TRUE(t->CmdImprimir_Excluir->isVisibleTo(t));

    // "Imprimir": the print dialog prints the envelope and marks the title.
    QString tipo;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        auto *d = qobject_cast<FrmImpressao_IMP *>(janela);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_TRUE(ativar(*d));
        tipo = d->txt_CCB_CSB->text();
        QTest::mouseClick(d->btnImprimir, Qt::LeftButton);
        return 1;
    });
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(t->CmdImprimir_Excluir);
    EXPECT_EQ(tipo, QStringLiteral("CCB"));
    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Confirma impressão do Título?"), QStringLiteral("Título impresso com sucesso")}));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ind_Impressao")), QStringLiteral("'S'"));
    EXPECT_EQ(tela(), t);
}

// A registered title consulted through the morning's returns: the bank's
// occurrence, applied on another workstation, restamps it and changes
// nothing its boleto prints, so "Imprimir" prints it; the return that names
// its payer "Sem Registro" changes what the boleto prints, so "Imprimir" is
// refused and the screen loads the registered title again, as a
// consultation of it opened now shows it (its payer from the register), and
// the next "Imprimir" prints the payer's new name.
TEST_F(TelaConsulta, ORegistradoConsultadoDuranteORetornoImprimeOQueMostra)
{
    inserirTitulo(tituloImpresso());
    enviar(1);
    cadastrarPagador();
    abrirPrincipal();
    ASSERT_TRUE(titles::consulta::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(QStringLiteral("00000123"), TextoCedente));
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(t->CmdImprimir_Excluir->isVisibleTo(t));
    const auto imprimir = [&](const QList<Resposta> &respostas) {
        amb.roteiro().limpar();
        DialogoImpressao dialogo;
        for (Resposta r : respostas)
            amb.roteiro().responder(r);
        clicar(t->CmdImprimir_Excluir);
        return dialogo.resultado;
    };

    // As the return writes a title's occurrence.
    outraEstacao(
        {QStringLiteral("UPDATE TBTITULO SET cod_ocorrencia = 2, cod_ocorrencia_rejeitada = '0', data_ocorrencia = '140324',"
                        " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, '15/03/2024 10:00:00') WHERE Cod_Titulo = 1")},
        amb.caminhoBanco());
    EXPECT_EQ(imprimir({Resposta::Sim, Resposta::Ok}), QDialog::Accepted);
    EXPECT_EQ(textos(), (QStringList{PerguntaImpressao, SucessoImpressao}));
    EXPECT_EQ(amb.roteiro().impressoes().size(), 1);

    // As the return writes a title of a carteira without registration.
    outraEstacao(
        {QStringLiteral("UPDATE TBTITULO SET Cod_Carteira = 12, Nome_sacado = 'Sem Registro',"
                        " Ult_atualizacao = carimbo_seguinte(Ult_atualizacao, '15/03/2024 10:00:00') WHERE Cod_Titulo = 1")},
        amb.caminhoBanco());
    EXPECT_EQ(imprimir({Resposta::Ok}), QDialog::Rejected);
    EXPECT_EQ(textos(), QStringList{RecusaImpressao});
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    ASSERT_EQ(tela(), t);
    EXPECT_EQ(t->txt_ult_atualizacao->text(), colunaTitulo(QStringLiteral("Ult_atualizacao")).mid(1).chopped(1));

    EXPECT_EQ(imprimir({Resposta::Sim, Resposta::Ok}), QDialog::Accepted);
    EXPECT_EQ(textos(), (QStringList{PerguntaImpressao, SucessoImpressao}));
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    if (temPdftotext()) {
        const QString texto = paginasDoPdf(amb.roteiro().ultimoPdf()).join(u'\f');
        EXPECT_TRUE(texto.contains(QStringLiteral("Sem Registro"))) << texto.toStdString();
        EXPECT_FALSE(texto.contains(QStringLiteral("PAGADOR UM"))) << texto.toStdString();
    }

    const QStringList recarregada = quadroDaTela(*t);
    registro.descarregar(FrmTitulos_CONSULTA_EXCLUI::Nome);
    ASSERT_TRUE(titles::consulta::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(QStringLiteral("00000123"), TextoCedente));
    ASSERT_NE(tela(), nullptr);
    EXPECT_EQ(quadroDaTela(*tela()), recarregada);
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

// The title is found by the value of its nosso número and the beneficiary's
// code: several of one number give the lowest key; an apostrophe in the
// beneficiary's text is only text; no title leaves no screen, without a word.
TEST_F(TelaConsulta, ONossoNumeroEOBeneficiarioAchamOTitulo)
{
    inserirTitulo({.cod = 5, .nosso = QStringLiteral("123"), .seu = QStringLiteral("CINCO"), .completo = false});
    inserirTitulo({.cod = 3, .nosso = QStringLiteral("00000123"), .seu = QStringLiteral("TRES"), .completo = false});
    inserirTitulo({.cod = 7, .nosso = QStringLiteral("00000124"), .seu = QStringLiteral("SETE"), .completo = false});
    for (qint64 c : {3, 5, 7})
        enviar(c, c);
    abrirPrincipal();
    const struct {
        const char *caso;
        const char *nosso;
        const char *cedente;
        const char *titulo; // "" for none
    } casos[] = {
        {"o menor código", "00000123", "0001-1234567-01 - BENEFICIARIO UM", "3"},
        {"sem zeros", "124", "0001-1234567-01 - BENEFICIARIO UM", "7"},
        {"apóstrofo no nome", "00000124", "0001-1234567-01 - D'AVILA", "7"},
        {"apóstrofo no código", "00000124", "0001-12'4567-01 - BENEFICIARIO UM", ""},
        {"outro beneficiário", "00000124", "0002-1234567-01 - OUTRO", ""},
        {"nenhum", "00000999", "0001-1234567-01 - BENEFICIARIO UM", ""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro.descarregar(FrmTitulos_CONSULTA_EXCLUI::Nome);
        const bool achou = titles::consulta::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(QString::fromLatin1(c.nosso),
                                                                                              QString::fromUtf8(c.cedente));
        EXPECT_EQ(achou, *c.titulo != 0);
        if (*c.titulo) {
            ASSERT_NE(tela(), nullptr);
            EXPECT_EQ(tela()->Txt_Cod_Titulo->text(), QString::fromLatin1(c.titulo));
            EXPECT_EQ(tela()->CmdImprimir_Excluir->text(), QStringLiteral("Imprimir"));
        } else {
            EXPECT_EQ(tela(), nullptr);
        }
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), 3);
}

// The button of a registered title follows who prints it; the payer comes
// from the register, or stays empty when the register has none, and an
// incomplete inscription is told.
TEST_F(TelaConsulta, ORegistradoMostraOBotaoPeloImpressorEOPagadorDoCadastro)
{
    const struct {
        const char *caso;
        const char *tipoCobranca;
        const char *resp;
        qint64 bloqueto;
        const char *tipoSacado;
        const char *codSacado;
        bool botao;
        const char *nome;
        const char *mensagem; // "" for none
    } casos[] = {
        {"banco imprime", "C", "B", 1, "F", "52998224725", false, "PAGADOR DO CADASTRO", ""},
        {"beneficiário imprime um desconto", "D", "C", 5, "F", "52998224725", true, "PAGADOR DO CADASTRO", ""},
        {"fora do cadastro", "C", "B", 1, "J", "191", false, "", ""},
        {"código vazio", "C", "B", 1, "O", "", false, "", "Informe o Código do pagador"},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000030%1").arg(cod),
                       .tipoCobranca = QString::fromLatin1(c.tipoCobranca),
                       .respImpressao = QString::fromLatin1(c.resp),
                       .bloqueto = c.bloqueto,
                       .carteira = QLatin1String(c.tipoCobranca) == QLatin1String("D") ? 5 : 1,
                       .documento = 1,
                       .tipoSacado = QString::fromLatin1(c.tipoSacado),
                       .codSacado = QString::fromLatin1(c.codSacado),
                       .completo = false});
        enviar(cod);
    }
    cadastrarPagador();
    abrirPrincipal();
    amb.roteiro().aceitarAvisos(true);
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        amb.roteiro().limpar();
        ++cod;
        ASSERT_TRUE(titles::consulta::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(QStringLiteral("0000030%1").arg(cod),
                                                                                       TextoCedente));
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->CmdImprimir_Excluir->isVisibleTo(t), c.botao);
        EXPECT_EQ(t->pagador->nome->text(), QString::fromUtf8(c.nome));
        EXPECT_EQ(textos(), *c.mensagem ? QStringList{QString::fromUtf8(c.mensagem)} : QStringList{});
        EXPECT_EQ(t->lblSituacao->text(), QStringLiteral("Gerado"));
    }
}

// The beneficiary's message opens the registered viewer on its place, read
// only; "Voltar" closes the screen.
TEST_F(TelaConsulta, AMensagemDoBeneficiarioAbreOVisor)
{
    inserirTitulo({});
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    QStringList vistos;
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorMensagens *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            vistos << s->letra() << s->windowTitle() << s->txtMsg->toPlainText();
            EXPECT_TRUE(s->txtMsg->isReadOnly());
            EXPECT_FALSE(s->CmdConf->isVisibleTo(s));
            EXPECT_FALSE(s->CmbLocal->isEnabled());
            EXPECT_FALSE(s->CmbModelo->isEnabled());
            return 0;
        });
        clicar(t->cmdmsgcedente);
    }
    EXPECT_EQ(vistos,
              (QStringList{QStringLiteral("B"), QStringLiteral("Seleção de Mensagem - Cedente"), QStringLiteral("Não receber")}));
    EXPECT_EQ(messages::textoDaCaixa(t->txtmensagem_Cedente), QStringLiteral("Não receber"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();

    // "Voltar" closes the screen and empties the status bar's text; the
    // title list is left as it was.
    const auto antes = retrato();
    definirTextoStatus(QStringLiteral("algo"));
    clicar(t->CmdCancel);
    EXPECT_EQ(tela(), nullptr);
    EXPECT_EQ(principal->StbPrincipal()->texto(1), QString());
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(lista()->lvwRelaciona->quantidade(), 1);
}

} // namespace
} // namespace fx::teste::consulta

namespace fx::teste::consulta {
namespace {

// The payer's inscription, where it is opened, looks the payer up in the
// register once left; the new payer's button opens the payer inclusion.
TEST_F(TelaConsulta, AInscricaoAbertaPesquisaOPagadorAoSair)
{
    inserirTitulo({.documento = 1, .codSacado = QStringLiteral("11144477735"), .completo = false});
    cadastrarPagador();
    abrirPrincipal();
    consultar(1);
    FrmTitulos_CONSULTA_EXCLUI *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_TRUE(ativar(*principal));
    ASSERT_EQ(t->pagador->nome->text(), QStringLiteral("PAGADOR UM"));
    t->pagador->setEnabled(true);
    t->pagador->inscricao->setEnabled(true);
    t->pagador->inscricao->setFocus();
    t->pagador->inscricao->setClipText(QStringLiteral("52998224725"));
    t->CmdCancel->setFocus();
    EXPECT_EQ(t->pagador->nome->text(), QStringLiteral("PAGADOR DO CADASTRO"));
    EXPECT_EQ(t->pagador->cidade->text(), QStringLiteral("RIO DE JANEIRO"));

    QStringList abertas;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        abertas << janela->objectName();
        return 0;
    });
    t->CmdIncluiSacado->setVisible(true);
    t->CmdIncluiSacado->setEnabled(true);
    clicar(t->CmdIncluiSacado);
    EXPECT_EQ(abertas, QStringList{QStringLiteral("FrmSacado_inclusao")});
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

// Carteiras 12 and 13 hold the titles that the return moved out of
// registration: a registered title there shows the carteira's fixed text and
// "Sem Registro" as payer even when its bloqueto or modality does not offer
// that carteira; a title of the title list gets no such text.
TEST_F(TelaConsulta, ACarteiraSemRegistroTemTextoFixoMesmoForaDaLista)
{
    const struct {
        const char *caso;
        bool registrado;
        const char *tipoCobranca;
        const char *resp;
        qint64 bloqueto;
        qint64 carteira;
        const char *textoCarteira;
        const char *nome;
    } casos[] = {
        // Bloqueto 5 lists every carteira of "Cobrança" but 13.
        {"13 fora do envelope", true, "C", "C", 5, 13, "8058.07 - CSB - SEM REGISTRO", "Sem Registro"},
        // "Desconto" lists carteiras 5 and 6 only.
        {"12 num desconto", true, "D", "B", 1, 12, "8059.98 - CCB - SEM REGISTRO", "Sem Registro"},
        {"12 da lista de títulos", false, "D", "B", 1, 12, "", "PAGADOR UM"},
        // Bloqueto 2 serves "Cobrança" only: none is chosen, the title still shows.
        {"bloqueto fora da lista", true, "D", "B", 2, 12, "8059.98 - CCB - SEM REGISTRO", "Sem Registro"},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000040%1").arg(cod),
                       .tipoCobranca = QString::fromLatin1(c.tipoCobranca),
                       .respImpressao = QString::fromLatin1(c.resp),
                       .bloqueto = c.bloqueto,
                       .carteira = c.carteira,
                       .documento = 1,
                       .completo = false});
        if (c.registrado)
            enviar(cod);
    }
    cadastrarPagador();
    abrirPrincipal();
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++cod;
        registro.descarregar(FrmTitulos_CONSULTA_EXCLUI::Nome);
        if (c.registrado) {
            ASSERT_TRUE(titles::consulta::BprExplodeAlteracaoTitulo_ConsultaTituloOriginal(QStringLiteral("0000040%1").arg(cod),
                                                                                           TextoCedente));
        } else {
            consultar(cod);
        }
        FrmTitulos_CONSULTA_EXCLUI *t = tela();
        ASSERT_NE(t, nullptr);
        EXPECT_EQ(t->Txt_Cod_Titulo->text(), QString::number(cod));
        EXPECT_EQ(t->cmbCarteira->currentText(), QString::fromUtf8(c.textoCarteira));
        EXPECT_EQ(t->pagador->nome->text(), QString::fromUtf8(c.nome));
        EXPECT_FALSE(t->cmbCarteira->isEnabled());
        EXPECT_EQ(t->CmbBloqueto->currentText().isEmpty(), c.bloqueto == 2);
    }
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
}

} // namespace
} // namespace fx::teste::consulta
