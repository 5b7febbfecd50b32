#pragma once

// What the tests of the title entry screen share: a beneficiary whose last
// nosso número is 00000041, a served CEP range, the stand-in nnumcalc
// answering "78", the screens registered with a stand-in title list (its
// refreshes recorded) and, where a test asks for it, a stand-in one-title
// print dialog; typing and clicking as the user does.

#include "tests/titles/base/tela_apoio.h"
#include "tests/titles/entry/dados_apoio.h"

#include "core/procedimentos/globais.h"
#include "maskfield/maskfield.h"
#include "messages/seletorinstrucoes.h"
#include "messages/seletormensagens.h"
#include "shell/modal.h"
#include "shell/registrotelas.h"
#include "tests/support/bancosubstituto.h"
#include "tests/support/janelas.h"
#include "titles/entry/frmtitulos_inclusao.h"
#include "titles/entry/telas.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QTextEdit>
#include <QTreeWidgetItem>

#include <memory>

namespace fx::teste::titulos {

class TelaTituloTeste : public TesteTelaTitulo {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(instalarSubstituto(amb, QStringLiteral("nnumcalc"), {{0, "78"}}));
        ASSERT_TRUE(instalarBibliotecasReais(
            amb, {QStringLiteral("datecheck"), QStringLiteral("cnpjcheck"), QStringLiteral("cpfcheck")}));
        inserirCedente(Cedente, QStringLiteral("00000041"));
        gsTiposPortadora = QStringLiteral("BAT");
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora)"
                                          " VALUES ('01000000', '01999999', 'SAO PAULO         SP', '237', '0001', 'B')"));
        gCnnBanco.executar(QStringLiteral("INSERT INTO TBCEP_PORTADORA (Cod_Cep_Inicial, Cod_Cep_Final, Localidade,"
                                          " Cod_Banco, Cod_Agencia, Tipo_Portadora)"
                                          " VALUES ('90000000', '90999999', '0001PORTO ALEGRE  RS', '907', '0001', 'B')"));
        registro = std::make_unique<RegistroTelas>();
        titles::registrarTelas(*registro);
        // The title list of a later folder: loaded when a save refreshes it,
        // each refresh recorded with the key it was asked to select.
        registro->registrarTela(titles::NomeListaTitulos, [](QWidget *) {
            auto *w = new QWidget;
            w->setObjectName(titles::NomeListaTitulos);
            return w;
        });
        registro->registrarAtualizacao(titles::NomeListaTitulos,
                                       [this](QWidget *, const QString &chave) { refrescosLista << chave; });
    }

    void TearDown() override
    {
        definirExibidorModal({});
        registro->destruirTodas();
        registro.reset();
    }

    // The screen loaded through the registry and made the active window.
    titles::FrmTitulos_inclusao *abrir()
    {
        auto *t = registro->obter<titles::FrmTitulos_inclusao>(titles::FrmTitulos_inclusao::Nome);
        EXPECT_NE(t, nullptr);
        if (t) {
            EXPECT_TRUE(ativar(*t));
        }
        tela = t;
        return t;
    }

    // The stand-in print dialog, registered as the printing folder will
    // register its own.
    void registrarImpressao()
    {
        registro->registrarTela(
            titles::NomeImpressaoTitulo, [](QWidget *) { return new ImpressaoSubstituta; }, ModoTela::Modal);
    }

    // "Selecionar": the picker with the codes chosen, then "&Ok".
    void escolherInstrucoes(const QList<int> &codigos) { selecionarInstrucoes(tela->instrucoes->cmdInstrucoes, codigos); }

    // A message button: the picker with the lines typed, then confirmed.
    void escolherMensagem(QPushButton *botao, const QStringList &linhasMensagem)
    {
        ExibidorModalTemporario exibidor([&](QWidget *janela) {
            auto *s = qobject_cast<messages::SeletorMensagens *>(janela);
            EXPECT_NE(s, nullptr);
            if (!s)
                return 0;
            s->txtMsg->setFocus();
            for (qsizetype i = 0; i < linhasMensagem.size(); ++i) {
                if (i > 0)
                    QTest::keyClick(s->txtMsg, Qt::Key_Return);
                teclar(s->txtMsg, linhasMensagem.at(i));
            }
            QTest::mouseClick(s->CmdConf, Qt::LeftButton);
            return 1;
        });
        clicar(botao);
    }

    // The payer, new to the register: the inscription left complete, then
    // name, address and a served CEP (city and state come from the CEP).
    void pagadorNovo(const QString &cnpj, const QString &nome, const QString &endereco, const QString &cep)
    {
        digitar(tela->pagador->inscricao, cnpj);
        tab();
        ASSERT_TRUE(tela->pagador->nome->isEnabled());
        ASSERT_EQ(QApplication::focusWidget(), tela->pagador->nome);
        teclar(tela->pagador->nome, nome);
        digitar(tela->pagador->endereco, endereco);
        digitar(tela->pagador->cep, cep);
        tab();
    }

    // What a title needs to pass the complete check and that the test left
    // empty, typed as the user would: issue date 15/03/2024, the seu número
    // given, value 100,00, due date 15/04/2024, aceite "N", and a payer
    // (a CNPJ payer new to the register, or found there).
    void completarObrigatorios(const QString &seuNumero, const QString &cep = QStringLiteral("01310100"))
    {
        if (tela->mskdataEmissao->ClipText().isEmpty())
            digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
        if (tela->txtseuNumero->text().trimmed().isEmpty())
            digitar(tela->txtseuNumero, seuNumero);
        if (tela->txtValorTitulo->text().trimmed().isEmpty())
            digitar(tela->txtValorTitulo, QStringLiteral("100,00"));
        if (tela->mskVencimento->isEnabled() && tela->mskVencimento->ClipText().isEmpty())
            digitar(tela->mskVencimento, QStringLiteral("15042024"));
        if (tela->cmbAceite->currentText().trimmed().isEmpty())
            escolher(tela->cmbAceite, QStringLiteral("N"));
        if (tela->pagador->inscricao->ClipText().trimmed().isEmpty()) {
            if (!tela->pagador->cnpj->isChecked())
                clicar(tela->pagador->cnpj);
            digitar(tela->pagador->inscricao, PagadorPadrao);
            tab();
            if (tela->pagador->nome->text().trimmed().isEmpty()) {
                digitar(tela->pagador->nome, QStringLiteral("PAGADOR PADRAO"));
                digitar(tela->pagador->endereco, QStringLiteral("RUA A, 1"));
                digitar(tela->pagador->cep, cep);
                tab();
            }
        }
    }
    static inline const QString PagadorPadrao = QStringLiteral("11222333000181");

    // Another workstation saves a title of the beneficiary, `seuNumero`,
    // with the nosso número `digitado` typed there, through a connection of
    // its own while this screen is open.
    ::testing::AssertionResult gravarNaOutraEstacao(const QString &seuNumero, const QString &digitado)
    {
        Conexao outra(QStringLiteral("outra estacao"));
        outra.abrir(amb.caminhoBanco());
        titles::DadosTitulo d = tituloCompleto();
        d.seuNumero = seuNumero;
        d.nossoNumeroAutomatico = false;
        d.nossoNumero = digitado;
        const titles::ResultadoGravacao r = titles::gravarTitulo(outra, d);
        outra.fechar();
        if (!r)
            return ::testing::AssertionFailure() << r.mensagem.toStdString() << r.causa.toStdString();
        return ::testing::AssertionSuccess();
    }

    // The model file, written by hand in the program's encoding.
    void escreverModelo(const QStringList &linhasModelo)
    {
        QFile f(amb.pastaDados() + QStringLiteral("/modelo.fxt"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write((linhasModelo.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n")).toLatin1());
    }

    QStringList textos() { return amb.roteiro().textos(); }

    Ambiente amb; // 15/03/2024 10:00:00
    std::unique_ptr<RegistroTelas> registro;
    titles::FrmTitulos_inclusao *tela = nullptr;
    QStringList refrescosLista;
};

} // namespace fx::teste::titulos
