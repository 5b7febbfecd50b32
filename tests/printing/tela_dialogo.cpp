// The one-title print dialog: "Salvar e Imprimir" of the title entry screen
// reaches it and prints the saved title; the options allowed by the print
// kind and the layout they choose; "Não" prints nothing; a print that cannot
// start leaves the title unmarked and the dialog open.

#include "tests/printing/tela_apoio.h"

#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "printing/frmimpressao_imp.h"
#include "tests/titles/edit/dados_apoio.h"
#include "titles/entry/frmtitulos_inclusao.h"

#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace fx::teste::telas {
namespace {

using fx::impressao::FrmImpressao_IMP;
using fx::impressao::Layout;
using plataforma::Icone;
using plataforma::Resposta;

class DialogoImpressao : public TelaImpressaoTeste {
protected:
    // The entry screen opened with an envelope title typed, seu número
    // "CX-9", a payer new to the register.
    titles::FrmTitulos_inclusao *digitarTituloNaInclusao()
    {
        gCnnBanco.executar(QStringLiteral("UPDATE TBCEDENTE SET Guarda_ultimo_nosso_numero = '00000041'"));
        gsTiposPortadora = QStringLiteral("BAT");
        auto *tela = registro->obter<titles::FrmTitulos_inclusao>(titles::FrmTitulos_inclusao::Nome);
        EXPECT_NE(tela, nullptr);
        if (!tela || !ativar(*tela))
            return nullptr;
        clicar(tela->OptImprimeCliente);
        escolher(tela->CmbBloqueto, QStringLiteral("ENVELOPE - CCB (01)"));
        escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
        escolher(tela->cmbDocumento, QStringLiteral("DM - DUPLICATA MERCANTIL"));
        digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        digitar(tela->txtseuNumero, QStringLiteral("CX-9"));
        digitar(tela->txtValorTitulo, QStringLiteral("80,00"));
        digitar(tela->mskVencimento, QStringLiteral("15042024"));
        escolher(tela->cmbAceite, QStringLiteral("N"));
        // A payer new to the register, in a CEP range of the bank.
        EXPECT_TRUE(instalarBibliotecasReais(amb, {QStringLiteral("cnpjcheck")}));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora)"
                                          " VALUES ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
        digitar(tela->pagador->inscricao, QStringLiteral("11444777000161"));
        QTest::keyClick(tela->pagador->inscricao, Qt::Key_Tab);
        digitar(tela->pagador->nome, QStringLiteral("PAGADOR DE TESTE"));
        digitar(tela->pagador->endereco, QStringLiteral("RUA A, 1"));
        digitar(tela->pagador->cep, QStringLiteral("90010000"));
        QTest::keyClick(tela->pagador->cep, Qt::Key_Tab);
        return tela;
    }

    // The dialog as a title screen opens it, then shown (its activation).
    FrmImpressao_IMP *abrir(qint64 cod, const QString &tipo)
    {
        auto *d = registro->obterNova<FrmImpressao_IMP>(FrmImpressao_IMP::Nome);
        EXPECT_NE(d, nullptr);
        if (!d)
            return nullptr;
        d->findChild<QLineEdit *>(QStringLiteral("txt_CCB_CSB"))->setText(tipo);
        d->findChild<QLineEdit *>(QStringLiteral("txt_cod_titulo"))->setText(QString::number(cod));
        EXPECT_TRUE(ativar(*d));
        return d;
    }
};

TEST_F(DialogoImpressao, SalvarEImprimirDaInclusaoImprimeOTituloGravado)
{
    titles::FrmTitulos_inclusao *tela = digitarTituloNaInclusao();
    ASSERT_NE(tela, nullptr);
    ASSERT_FALSE(HasFatalFailure());

    QStringList opcoes;
    bool fechado = false;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        auto *d = qobject_cast<FrmImpressao_IMP *>(janela);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_TRUE(ativar(*d));
        EXPECT_EQ(d->txt_CCB_CSB->text(), QStringLiteral("CCB"));
        EXPECT_EQ(d->txt_cod_titulo->text(), QStringLiteral("1"));
        for (QWidget *w : std::initializer_list<QWidget *>{d->optFrente, d->optFrenteVerso, d->chkSemMensagem, d->chkImagemVerso})
            opcoes << w->objectName() + (w->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
        QPointer<FrmImpressao_IMP> guarda(d);
        clicar(d->btnImprimir);
        fechado = !guarda || !guarda->isVisible();
        return 1;
    });
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(tela->CmdSalvarImprimir);

    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Título cadastrado com sucesso."), QStringLiteral("Confirma impressão do Título?"),
                           QStringLiteral("Título impresso com sucesso")}));
    EXPECT_EQ(opcoes, (QStringList{QStringLiteral("optFrente+"), QStringLiteral("optFrenteVerso+"),
                                   QStringLiteral("chkSemMensagem+"), QStringLiteral("chkImagemVerso-")}));
    EXPECT_TRUE(fechado);
    ASSERT_EQ(amb.roteiro().impressoes().size(), 1);
    EXPECT_EQ(amb.roteiro().impressoes().first()->estado, plataforma::ImpressaoRoteiro::Estado::Terminada);
    // Saved and printed within one second: the printed mark's stamp is the
    // one that follows the save's.
    EXPECT_EQ(impresso(1), QStringLiteral("S 15/03/2024 10:00:01"));
    if (temPdftotext()) {
        const QString texto = textoImpresso();
        EXPECT_TRUE(texto.contains(QStringLiteral("R$ 80,00"))) << texto.toStdString();
        EXPECT_TRUE(texto.contains(QStringLiteral("15/04/2024")));
        EXPECT_TRUE(texto.contains(QStringLiteral("CX-9")));
    }
    // The entry screen is ready for the next title.
    EXPECT_TRUE(tela->txtseuNumero->text().isEmpty());
}

// Between the save and the print, while the save's success is told,
// another workstation deletes the title just saved and at once saves
// another, which gets the freed code and, the clock standing still, the
// stamp of the same second. "Salvar e Imprimir" prints the title it saved
// or nothing: the dialog refuses as a deletion does, prints and marks
// nothing, and the entry screen goes on to the next title.
TEST_F(DialogoImpressao, SalvarEImprimirDaInclusaoNaoImprimeOutroTituloSobOCodigo)
{
    titles::FrmTitulos_inclusao *tela = digitarTituloNaInclusao();
    ASSERT_NE(tela, nullptr);
    ASSERT_FALSE(HasFatalFailure());

    amb.roteiro().aoMostrar([this](const plataforma::Caixa &c) {
        if (c.texto == QStringLiteral("Título cadastrado com sucesso."))
            EXPECT_EQ(edicao::outraEstacaoRecriaOTitulo(amb.caminhoBanco(), 1, cedente), 1);
    });
    int resultado = -1;
    ExibidorModalTemporario exibidor([&](QWidget *janela) {
        auto *d = qobject_cast<FrmImpressao_IMP *>(janela);
        EXPECT_NE(d, nullptr);
        if (!d)
            return 0;
        EXPECT_TRUE(ativar(*d));
        EXPECT_EQ(d->txt_cod_titulo->text(), QStringLiteral("1"));
        clicar(d->btnImprimir);
        resultado = d->result();
        return resultado;
    });
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);
    clicar(tela->CmdSalvarImprimir);
    amb.roteiro().aoMostrar({});

    EXPECT_EQ(textos(),
              (QStringList{QStringLiteral("Título cadastrado com sucesso."),
                           QStringLiteral("Registro alterado ou excluído por outro usuário. Impressão não permitida")}));
    EXPECT_EQ(resultado, QDialog::Rejected);
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT Seu_Numero || ' ' || Ind_Impressao FROM TBTITULO WHERE Cod_Titulo = 1"))
                  .toString(),
              QStringLiteral("NOVO N"));
    EXPECT_TRUE(tela->txtseuNumero->text().isEmpty());
    EXPECT_FALSE(gCnnBanco.transacaoAberta());
}

TEST_F(DialogoImpressao, OpcoesPeloTipoEOLayoutQueEscolhem)
{
    titulo(1, QStringLiteral("00000123"));
    struct Caso {
        const char *caso;
        const char *tipo;
        bool frenteVerso, semMensagem, imagens;
        bool versoHabilitado, semMensagemHabilitado, imagensHabilitado;
        Layout layout;
    };
    const Caso casos[] = {
        {"envelope, frente com mensagem", "CCB", false, false, false, true, true, false, Layout::EnvelopeComMensagem},
        {"envelope, frente sem mensagem", "CCB", false, true, false, true, true, false, Layout::EnvelopeSemMensagem},
        {"envelope, frente e verso: sem mensagem não conta", "CCB", true, true, true, true, true, true,
         Layout::EnvelopeFrenteVerso},
        {"carnê: só a frente", "CSB", false, false, false, false, false, false, Layout::Carne2},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.caso);
        FrmImpressao_IMP *d = abrir(1, QString::fromLatin1(c.tipo));
        ASSERT_NE(d, nullptr);
        EXPECT_TRUE(d->optFrente->isChecked());
        EXPECT_TRUE(d->optFrente->isEnabled());
        EXPECT_EQ(d->optFrenteVerso->isEnabled(), c.versoHabilitado);
        EXPECT_FALSE(d->chkImagemVerso->isEnabled()); // only with front and back
        if (c.frenteVerso)
            clicar(d->optFrenteVerso);
        EXPECT_EQ(d->chkSemMensagem->isEnabled(), c.semMensagemHabilitado);
        EXPECT_EQ(d->chkImagemVerso->isEnabled(), c.imagensHabilitado);
        if (c.semMensagem)
            clicar(d->chkSemMensagem);
        if (c.imagens)
            clicar(d->chkImagemVerso);
        EXPECT_EQ(d->layoutEscolhido(), c.layout);
        d->close();
    }
}

TEST_F(DialogoImpressao, NaoNaConfirmacaoNadaImprimeEFicaAberto)
{
    titulo(1, QStringLiteral("00000123"));
    FrmImpressao_IMP *d = abrir(1, QStringLiteral("CCB"));
    ASSERT_NE(d, nullptr);
    amb.roteiro().responder(Resposta::Nao);
    clicar(d->btnImprimir);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma impressão do Título?")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Pergunta);
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty());
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(impresso(1), QStringLiteral("N 01/03/2024 09:00:00"));
}

TEST_F(DialogoImpressao, SemImpressoraOTituloFicaSemMarcaEODialogoAberto)
{
    titulo(1, QStringLiteral("00000123"), 6);
    FrmImpressao_IMP *d = abrir(1, QStringLiteral("CSB"));
    ASSERT_NE(d, nullptr);
    amb.roteiro().falharImpressao(true);
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(d->btnImprimir);
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma impressão do Título?"),
                                     QStringLiteral("Não foi encontrada impressora para efetuar a impressão.")}));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(d->isVisible());
    EXPECT_EQ(impresso(1), QStringLiteral("N 01/03/2024 09:00:00"));

    // A title whose boleto cannot be composed: refused by name, nothing
    // printed or marked.
    amb.roteiro().falharImpressao(false);
    amb.roteiro().limpar();
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Data_Vencimento = '01/01/1990'"));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    clicar(d->btnImprimir);
    ASSERT_EQ(textos().size(), 2);
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_TRUE(amb.roteiro().impressoes().isEmpty()
                || amb.roteiro().impressoes().last()->estado != plataforma::ImpressaoRoteiro::Estado::Terminada);
    EXPECT_EQ(impresso(1), QStringLiteral("N 01/03/2024 09:00:00"));
    EXPECT_TRUE(d->isVisible());
}

} // namespace
} // namespace fx::teste::telas
