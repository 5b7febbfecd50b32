// Every entry point of the beneficiary screens that reaches the database, run
// while another workstation holds the database: each tells the user in its
// box, leaves its screen where the user can go on, and works again once the
// database is free.

#include "tests/registers/cedente_apoio.h"

#include "tests/registers/falhas_apoio.h"

#include "registers/sacado_inclusao.h"

#include <QAbstractButton>
#include <QKeyEvent>
#include <QPointer>

#include <functional>
#include <memory>

namespace fx::registers::teste {
namespace {

using fx::teste::BancoBloqueado;
using plataforma::Icone;
using plataforma::Resposta;

class FalhasCedente : public fx::teste::ComFalhasNoBanco<CedenteTeste> {
protected:
    void SetUp() override
    {
        CedenteTeste::SetUp();
        codigo = codigoValido(QStringLiteral("00010000123"));
        novo = codigoValido(QStringLiteral("00010000456"));
        inserirCedente(codigo, QStringLiteral("EMPRESA"));
    }

    FrmCedente_inclusao *inclusao()
    {
        auto *f = registro.obter<FrmCedente_inclusao>(TelaCedenteInclusao);
        ativar(f);
        return f;
    }

    void preencher(FrmCedente_inclusao *f)
    {
        digitar(f->mskCod_cedente, novo);
        digitar(f->txtNome_cedente, QStringLiteral("nova"));
        digitar(f->mskcod_inscricao, CnpjValido);
        digitar(f->Txtendereco, QStringLiteral("rua b"));
        digitar(f->mskCEP, QStringLiteral("01310100"));
    }

    // Runs a pop-up command with the dialog driven by `acao`; how many times
    // the dialog was shown.
    int executar(const QString &comando, const std::function<void(FrmCedente_Edicao *)> &acao)
    {
        int mostrados = 0;
        ExibidorModalTemporario exibidor([&](QWidget *w) {
            ++mostrados;
            auto *f = qobject_cast<FrmCedente_Edicao *>(w);
            EXPECT_NE(f, nullptr);
            if (f) {
                ativar(f);
                acao(f);
                if (f->isVisible())
                    f->close();
            }
            return 0;
        });
        registro.executarComando(comando);
        QCoreApplication::processEvents();
        return mostrados;
    }

    QString codigo;
    QString novo;
};

TEST_F(FalhasCedente, CadaEntradaMostraAFalhaEATelaSegue)
{
    struct Caso {
        const char *nome;
        QString mensagem;
        std::function<void()> rodar; // locks, acts, checks the screen, frees, acts again
    };
    const QString pesquisa = QStringLiteral("Erro ao pesquisar.");
    const Caso casos[] = {
        {"pesquisa da lista", pesquisa,
         [&] {
             FrmCedente_relaciona *l = lista();
             ativar(l);
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             esperarFalha(pesquisa);
             EXPECT_TRUE(l->isVisible());
             b.reset();
             QTest::mouseClick(l->CmdPesquisa, Qt::LeftButton);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 1);
         }},
        {"Enter no filtro da lista", pesquisa,
         [&] {
             FrmCedente_relaciona *l = lista();
             ativar(l);
             digitar(l->TxtNomeCedente, QStringLiteral("emp"));
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             QTest::keyClick(l->TxtNomeCedente, Qt::Key_Return);
             esperarFalha(pesquisa);
             b.reset();
             QTest::keyClick(l->TxtNomeCedente, Qt::Key_Return);
             EXPECT_EQ(l->lvwRelaciona->quantidade(), 1);
         }},
        {"código ao sair do campo", QStringLiteral("Erro ao consultar o Código do Beneficiário."),
         [&] {
             FrmCedente_inclusao *f = inclusao();
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // The 13th digit takes the focus to the name: the code's check
             // runs, cannot look the code up, and refuses it.
             digitar(f->mskCod_cedente, novo);
             esperarFalha(QStringLiteral("Erro ao consultar o Código do Beneficiário."));
             EXPECT_TRUE(f->mskCod_cedente->hasFocus());
             b.reset();
             QTest::keyClick(f->mskCod_cedente, Qt::Key_Tab);
             EXPECT_TRUE(f->txtNome_cedente->hasFocus());
             EXPECT_TRUE(amb.roteiro().mostradas().isEmpty());
             f->CMDSAIR_Click();
         }},
        {"CEP ao sair do campo", QStringLiteral("Erro ao consultar o CEP 01310100."),
         [&] {
             FrmCedente_inclusao *f = inclusao();
             digitar(f->mskCod_cedente, novo);
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // A CEP that could not be looked up is accepted, as a place
             // not served is: the focus goes on to "Salvar".
             digitar(f->mskCEP, QStringLiteral("01310100"));
             esperarFalha(QStringLiteral("Erro ao consultar o CEP 01310100."));
             EXPECT_TRUE(f->CmdConf->hasFocus());
             b.reset();
             f->CMDSAIR_Click();
         }},
        {"Salvar da inclusão", QStringLiteral("Erro ao incluir o Beneficiário."),
         [&] {
             QPointer<FrmCedente_inclusao> f = inclusao();
             preencher(f);
             auto b = bloquear(Bloqueio::Escrita);
             responderFalhas();
             QTest::mouseClick(f->CmdConf, Qt::LeftButton);
             esperarFalha(QStringLiteral("Erro ao incluir o Beneficiário."));
             ASSERT_FALSE(f.isNull());
             EXPECT_TRUE(f->isVisible());
             EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("NOVA"));
             b.reset();
             QTest::mouseClick(f->CmdConf, Qt::LeftButton);
             EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário cadastrado com sucesso.")});
             EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("2"));
             gCnnBanco.executar(QStringLiteral("delete from TBCEDENTE where Cod_cedente = ?"), {novo});
         }},
        {"carga da edição", QStringLiteral("Erro ao ler o Beneficiário."),
         [&] {
             listaComMarcadas({0});
             auto b = bloquear(Bloqueio::Tudo);
             responderFalhas();
             // Consultation hides "Salvar"; its load fails.
             EXPECT_EQ(executar(QStringLiteral("MnuConsCed"), [](FrmCedente_Edicao *) {}), 0);
             esperarFalha(QStringLiteral("Erro ao ler o Beneficiário."));
             QCoreApplication::processEvents();
             EXPECT_FALSE(registro.carregada(TelaCedenteEdicao));
             b.reset();
             // The next command gets a fresh dialog: "Salvar" is there.
             EXPECT_EQ(executar(QStringLiteral("MnuAltCed"),
                                [](FrmCedente_Edicao *f) {
                                    EXPECT_TRUE(f->CmdConf->isVisible());
                                    EXPECT_EQ(f->CmdConf->text(), QStringLiteral("Salvar"));
                                    EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("EMPRESA"));
                                }),
                       1);
         }},
        {"Salvar da alteração", QStringLiteral("Erro ao alterar o Beneficiário."),
         [&] {
             listaComMarcadas({0});
             executar(QStringLiteral("MnuAltCed"), [&](FrmCedente_Edicao *f) {
                 f->txtNome_cedente->selectAll();
                 digitar(f->txtNome_cedente, QStringLiteral("outra"));
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(f->CmdConf, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao alterar o Beneficiário."));
                 EXPECT_TRUE(f->isVisible());
                 EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("OUTRA"));
                 b.reset();
                 QTest::mouseClick(f->CmdConf, Qt::LeftButton);
                 EXPECT_FALSE(f->isVisible());
             });
             EXPECT_EQ(valor(QStringLiteral("select Nome_cedente from TBCEDENTE")), QStringLiteral("OUTRA"));
             amb.roteiro().limpar();
         }},
        {"Excluir", QStringLiteral("Erro ao excluir o Beneficiário."),
         [&] {
             listaComMarcadas({0});
             executar(QStringLiteral("MnuExcCed"), [&](FrmCedente_Edicao *f) {
                 auto b = bloquear(Bloqueio::Escrita);
                 responderFalhas();
                 QTest::mouseClick(f->CmdConf, Qt::LeftButton);
                 esperarFalha(QStringLiteral("Erro ao excluir o Beneficiário."));
                 EXPECT_TRUE(f->isVisible());
                 EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("1"));
             });
             amb.roteiro().limpar();
         }},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        amb.roteiro().limpar();
        caso.rodar();
        amb.roteiro().descartarRespostas();
        registro.destruirTodas();
        EXPECT_FALSE(gCnnBanco.transacaoAberta());
    }
}

// A code another workstation registered between the check and the INSERT:
// the screen's own duplicate message, the focus on the code, nothing lost.
TEST_F(FalhasCedente, CodigoDuplicadoNaCorridaTemAMensagemDaTela)
{
    QPointer<FrmCedente_inclusao> f = inclusao();
    digitar(f->mskCod_cedente, novo);
    digitar(f->txtNome_cedente, QStringLiteral("nova"));
    digitar(f->mskcod_inscricao, CnpjValido);
    digitar(f->Txtendereco, QStringLiteral("rua b"));
    digitar(f->mskCEP, QStringLiteral("69900000")); // not served: the save shows that box again
    f->cmbUF->setCurrentIndex(0);
    f->txtCidade->setText(QStringLiteral("RIO BRANCO"));

    plataforma::Roteiro roteiro;
    roteiro.aceitarAvisos(true);
    roteiro.aoNaoRoteirizado([](const QString &t) { ADD_FAILURE() << t.toStdString(); });
    // The save has checked the code; the other workstation saves it now.
    roteiro.aoMostrar([&](const plataforma::Caixa &c) {
        if (!c.texto.startsWith(QStringLiteral("Praça não atendida")))
            return;
        Conexao outra(QStringLiteral("outra_estacao"));
        outra.abrir(amb.caminhoBanco());
        outra.executar(QStringLiteral("insert into TBCEDENTE (Cod_cedente, Nome_cedente) values (?, 'OUTRA')"), {novo});
    });
    plataforma::instalar(&roteiro);
    QTest::mouseClick(f->CmdConf, Qt::LeftButton);
    plataforma::instalar(&amb.roteiro());

    ASSERT_EQ(roteiro.mostradas().size(), 2);
    EXPECT_EQ(roteiro.ultima().texto, QStringLiteral("Código do Beneficiário já cadastrado."));
    EXPECT_EQ(roteiro.ultima().titulo, QStringLiteral("Aviso"));
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_TRUE(f->mskCod_cedente->hasFocus());
    EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("NOVA"));
    EXPECT_EQ(valor(QStringLiteral("select Nome_cedente from TBCEDENTE where Cod_cedente = '") + novo + u'\''),
              QStringLiteral("OUTRA"));
    f->CMDSAIR_Click();
}

// Two workstations enter the same new beneficiary, or the same new payer:
// the other one saves it after this save's duplicate test found the code
// free (here while the save tells that the CEP is not served). The table's
// key refuses the second row, and the user reads the screen's own sentence
// for a duplicate, with the focus on the code and what was typed kept; the
// same when the other row is gone again before the screen could look at it
// (a third workstation deleted it: here the other row is made by the
// refused statement itself and undone with it).
TEST_F(FalhasCedente, MesmoCadastroGravadoPorOutraEstacaoTemAFraseDaTela)
{
    struct Cadastro {
        const char *nome;
        std::function<QWidget *()> abrirEDigitar; // the dialog, a new record typed, its CEP not served
        std::function<QWidget *(QWidget *)> campoCodigo;
        std::function<QAbstractButton *(QWidget *)> salvar;
        QString outro;       // the other workstation's row; %1 its key
        QString chaveNova;   // the key as a trigger on the insert sees it
        QString nomesSalvos; // the names stored under the key
        QString apagar;      // the rows under the key
        QString chave;
        QString frase;
    };
    const Cadastro cadastros[] = {
        {"beneficiário",
         [this]() -> QWidget * {
             FrmCedente_inclusao *f = inclusao();
             digitar(f->mskCod_cedente, novo);
             digitar(f->txtNome_cedente, QStringLiteral("nova"));
             digitar(f->mskcod_inscricao, CnpjValido);
             digitar(f->Txtendereco, QStringLiteral("rua b"));
             digitar(f->mskCEP, QStringLiteral("69900000"));
             f->cmbUF->setCurrentIndex(0);
             f->txtCidade->setText(QStringLiteral("RIO BRANCO"));
             return f;
         },
         [](QWidget *f) -> QWidget * { return static_cast<FrmCedente_inclusao *>(f)->mskCod_cedente; },
         [](QWidget *f) -> QAbstractButton * { return static_cast<FrmCedente_inclusao *>(f)->CmdConf; },
         QStringLiteral("INSERT INTO TBCEDENTE (Cod_cedente, Nome_cedente) VALUES (%1, 'OUTRA')"),
         QStringLiteral("NEW.Cod_cedente"),
         QStringLiteral("SELECT group_concat(Nome_cedente) FROM TBCEDENTE WHERE Cod_cedente = ?"),
         QStringLiteral("DELETE FROM TBCEDENTE WHERE Cod_cedente = ?"), novo,
         QStringLiteral("Código do Beneficiário já cadastrado.")},
        {"pagador",
         [this]() -> QWidget * {
             auto *f = registro.obter<FrmSacado_inclusao>(QStringLiteral("FrmSacado_inclusao"));
             ativar(f);
             // The 14th digit takes the focus to the name: the inscription's
             // check runs and finds it free.
             digitar(f->mskInscricao, CnpjValido);
             digitar(f->txtNome, QStringLiteral("mercado"));
             digitar(f->txtEndereco, QStringLiteral("rua b"));
             digitar(f->mskCEP, QStringLiteral("69900000"));
             f->txtCidade->setText(QStringLiteral("RIO BRANCO"));
             return f;
         },
         [](QWidget *f) -> QWidget * { return static_cast<FrmSacado_inclusao *>(f)->mskInscricao; },
         [](QWidget *f) -> QAbstractButton * { return static_cast<FrmSacado_inclusao *>(f)->cmdSalvar; },
         QStringLiteral("INSERT INTO TBSACADO (Cod_inscricao_sacado, Tipo_inscricao_sacado, Nome_sacado) "
                        "VALUES (%1, 'J', 'OUTRA')"),
         QStringLiteral("NEW.Cod_inscricao_sacado"),
         QStringLiteral("SELECT group_concat(Nome_sacado) FROM TBSACADO WHERE Cod_inscricao_sacado = ?"),
         QStringLiteral("DELETE FROM TBSACADO WHERE Cod_inscricao_sacado = ?"), CnpjValido,
         QStringLiteral("Código do Pagador/Sacador já cadastrado.")},
    };
    for (const Cadastro &c : cadastros) {
        for (const bool excluidoDepois : {false, true}) {
            SCOPED_TRACE(std::string(c.nome) + (excluidoDepois ? ", a outra linha já excluída" : ", a outra linha gravada"));
            gCnnBanco.executar(c.apagar, {c.chave});
            QPointer<QWidget> f = c.abrirEDigitar();
            ASSERT_FALSE(f.isNull());
            amb.roteiro().limpar();
            bool feito = false;
            amb.roteiro().aoMostrar([&](const plataforma::Caixa &caixa) {
                if (feito || !caixa.texto.startsWith(QStringLiteral("Praça não atendida")))
                    return;
                feito = true;
                if (excluidoDepois) {
                    // Made before this save's row and undone with it.
                    const QString tabela = c.outro.section(u' ', 2, 2);
                    gCnnBanco.executar(QStringLiteral("CREATE TEMP TRIGGER outra_estacao BEFORE INSERT ON ") + tabela
                                       + QStringLiteral(" BEGIN ") + c.outro.arg(c.chaveNova) + QStringLiteral("; END"));
                    return;
                }
                Conexao outra(QStringLiteral("outra_estacao"));
                outra.abrir(amb.caminhoBanco());
                outra.executar(c.outro.arg(QStringLiteral("?")), {c.chave});
                outra.fechar();
            });
            QTest::mouseClick(c.salvar(f), Qt::LeftButton);
            amb.roteiro().aoMostrar({});
            gCnnBanco.executar(QStringLiteral("DROP TRIGGER IF EXISTS outra_estacao"));

            EXPECT_TRUE(feito);
            ASSERT_EQ(amb.roteiro().mostradas().size(), 2);
            EXPECT_EQ(amb.roteiro().ultima().texto, c.frase);
            EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
            EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);
            ASSERT_FALSE(f.isNull());
            EXPECT_TRUE(f->isVisible());
            EXPECT_TRUE(c.campoCodigo(f)->hasFocus());
            EXPECT_FALSE(gCnnBanco.transacaoAberta());
            EXPECT_EQ(gCnnBanco.valorUnico(c.nomesSalvos, {c.chave}).toString(),
                      excluidoDepois ? QString() : QStringLiteral("OUTRA"));
            registro.destruirTodas();
        }
    }
}

// Another workstation writes while the user saves: the box speaks
// Portuguese only, and the database engine's own text of the lock goes to
// fxmain.log with the moment and the text of the box it explains.
TEST_F(FalhasCedente, TextoDoBancoVaiParaOLogNaoParaACaixa)
{
    QPointer<FrmCedente_inclusao> f = inclusao();
    preencher(f);
    {
        auto b = bloquear(Bloqueio::Escrita);
        amb.roteiro().responder(Resposta::Ok);
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
    }
    const QString caixa = QStringLiteral("Erro ao incluir o Beneficiário.\n\n") + BancoBloqueado::TextoBloqueio;
    EXPECT_EQ(amb.roteiro().textos(), QStringList{caixa});
    EXPECT_FALSE(amb.roteiro().textos().join(u'|').contains(QStringLiteral("locked")));

    // Each line of the log: its text in a field of 120, then the moment.
    const auto linha = [](const QString &texto) {
        return texto + QString(120 - texto.size(), u' ') + QStringLiteral(" - 15/03/2024 10:00:00\r\n");
    };
    EXPECT_EQ(amb.textoDoLog(),
              linha(QStringLiteral("Erro do banco de dados (código 5): database is locked"))
                  + linha(QStringLiteral("Mensagem mostrada: Erro ao incluir o Beneficiário. O banco de dados está bloqueado "
                                         "por outro usuário ou programa. Tente"))
                  + linha(QStringLiteral("  novamente em instantes.")));
    f->CMDSAIR_Click();
}

// Neither dialog has a cancel button: Escape keeps what was typed.
TEST_F(FalhasCedente, EscapeNaoFechaOsDialogos)
{
    QPointer<FrmCedente_inclusao> f = inclusao();
    digitar(f->txtNome_cedente, QStringLiteral("digitado"));
    QTest::keyClick(f->txtNome_cedente, Qt::Key_Escape);
    QCoreApplication::processEvents();
    ASSERT_FALSE(f.isNull());
    EXPECT_TRUE(f->isVisible());
    EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("DIGITADO"));
    f->CMDSAIR_Click();

    listaComMarcadas({0});
    executar(QStringLiteral("MnuAltCed"), [&](FrmCedente_Edicao *e) {
        e->txtNome_cedente->setFocus();
        QTest::keyClick(e->txtNome_cedente, Qt::Key_Escape);
        QCoreApplication::processEvents();
        EXPECT_TRUE(e->isVisible());
    });
}

} // namespace
} // namespace fx::registers::teste
