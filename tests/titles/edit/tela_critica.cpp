// The complete check as the edit screen's "Salvar" runs it: a title loaded
// from the list, changed as the user changes it, and saved or refused; what
// reaches the database and the boxes shown.

#include "tests/titles/edit/tela_apoio.h"

#include "core/dados/conexao.h"

#include <QApplication>

namespace fx::teste::edicao {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

const QString Sucesso = QStringLiteral("Título alterado com sucesso.");

class CriticaNaTela : public TelaEdicao {
protected:
    void SetUp() override
    {
        TelaEdicao::SetUp();
        registrarTudo();
        amb.roteiro().aceitarAvisos(true);
    }

    // Loads the title, types the seu número and saves; the boxes shown.
    QStringList salvarComSeuNumero(qint64 cod, const QString &seu)
    {
        amb.roteiro().limpar();
        if (!tela())
            alterar(cod);
        FrmTitulos_alteracao_normal *t = tela();
        EXPECT_NE(t, nullptr);
        if (!t)
            return {};
        redigitar(t->txtseuNumero, seu);
        clicar(t->cmdSalvar);
        return textos();
    }
};

// Changed to the seu número of another title, of another beneficiary:
// refused, nothing written, the focus on the seu número. One that only a
// cleaned-up title has: saved.
TEST_F(CriticaNaTela, SeuNumeroAlteradoProcuradoEmTodosOsBeneficiarios)
{
    inserirCedente(QStringLiteral("0002765432101"), QStringLiteral("BENEFICIARIO DOIS"));
    inserirTitulo({.completo = false});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .seu = QStringLiteral("OUTRO-2"), .completo = false});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET Cod_cedente = '0002765432101' WHERE Cod_Titulo = 2"));
    gCnnBanco.executar(QStringLiteral("INSERT INTO TBTITULO_EXCLUIDO (Cod_Titulo, Cod_cedente, Nosso_Numero, Seu_Numero)"
                                      " VALUES (9, ?, '00000009', 'LIMPO-9')"),
                       {Cedente});
    abrirPrincipal();

    const QMap<QString, QStringList> antes = retrato();
    EXPECT_EQ(salvarComSeuNumero(1, QStringLiteral("OUTRO-2")), QStringList{QStringLiteral("O seu número informado já existe.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(retrato(), antes);
    ASSERT_NE(tela(), nullptr);
    EXPECT_EQ(QApplication::focusWidget(), tela()->txtseuNumero);

    EXPECT_EQ(salvarComSeuNumero(1, QStringLiteral("LIMPO-9")), QStringList{Sucesso});
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'LIMPO-9'"));
}

// Title 2 already holds the edited title's seu número: unchanged, it is not
// looked up and the title is saved.
TEST_F(CriticaNaTela, SeuNumeroInalteradoNaoEProcurado)
{
    inserirTitulo({.completo = false});
    inserirTitulo({.cod = 2, .nosso = QStringLiteral("00000124"), .completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    redigitar(t->txtValorTitulo, QStringLiteral("250,00"));
    clicar(t->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("250.0"));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'NF-1'"));
}

// A parcel of a series keeps the last four characters of its seu número;
// the ones before them may change.
TEST_F(CriticaNaTela, ParcelaGuardaAsUltimasQuatroPosicoes)
{
    inserirTitulo({.forma = QStringLiteral("P"), .seu = QStringLiteral("ABC0203"), .completo = false});
    abrirPrincipal();
    const QMap<QString, QStringList> antes = retrato();
    EXPECT_EQ(salvarComSeuNumero(1, QStringLiteral("ABC0204")),
              QStringList{QStringLiteral(
                  "Não é permitido alterar as últimas 4 posições do seu número. (Seu número original era: ABC0203)")});
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(salvarComSeuNumero(1, QStringLiteral("XY0203")), QStringList{Sucesso});
    EXPECT_EQ(colunaTitulo(QStringLiteral("Seu_Numero")), QStringLiteral("'XY0203'"));
}

// Carteira species 8057 takes payers of CEP 90000000 to 99999999 only: the
// place not served is told, then the save refused, the focus on the CEP.
TEST_F(CriticaNaTela, Carteira8057RecusaCepForaDaFaixa)
{
    inserirTitulo({.carteira = 2, .completo = false});
    gCnnBanco.executar(QStringLiteral("UPDATE TBTITULO SET cep_sacado = '89999999'"));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    ASSERT_EQ(t->cmbCarteira->currentText().left(4), QStringLiteral("8057"));
    EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    const QMap<QString, QStringList> antes = retrato();
    clicar(t->cmdSalvar);
    ASSERT_EQ(textos().size(), 2) << textos().join(u'|').toStdString();
    EXPECT_EQ(textos().last(), QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada"));
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(tela(), t);
    EXPECT_EQ(QApplication::focusWidget(), t->pagador->cep);
}

// A payer's CEP that the CEP table serves (its look-up fills the city and
// moves the focus there) and the carteira's species refuses, typed by the
// user: the save is refused with the carteira's rule, the focus back in the
// payer's CEP, not in the city the look-up went through.
TEST_F(CriticaNaTela, CepQueACarteiraRecusaDeixaOFocoNoCepDoPagador)
{
    const struct {
        const char *caso;
        qint64 carteira;
        QString especie;
        QString regra;
    } casos[] = {
        {"8057 com CEP abaixo da faixa", 2, QStringLiteral("8057"),
         QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada")},
        {"8153 com CEP de outro banco", 3, QStringLiteral("8153"),
         QStringLiteral("O CEP informado deve ser atendido pela portadora 'Agências Quorvela' para a carteira informada.")},
    };
    qint64 cod = 0;
    for (const auto &c : casos) {
        ++cod;
        inserirTitulo({.cod = cod,
                       .nosso = QStringLiteral("0000012%1").arg(cod),
                       .carteira = c.carteira,
                       .seu = QStringLiteral("NF-%1").arg(cod),
                       .completo = false});
    }
    cod = 0;
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        ++cod;
        registro.destruirTodas();
        principal.reset();
        abrirPrincipal();
        amb.roteiro().limpar();
        alterar(cod);
        FrmTitulos_alteracao_normal *t = tela();
        ASSERT_NE(t, nullptr);
        ASSERT_EQ(t->cmbCarteira->currentText().left(4), c.especie);
        redigitar(t->pagador->cep, QStringLiteral("01310200"));
        const QMap<QString, QStringList> antes = retrato();
        amb.roteiro().limpar();
        clicar(t->cmdSalvar);
        ASSERT_FALSE(textos().isEmpty());
        EXPECT_EQ(textos().last(), c.regra) << textos().join(u'|').toStdString();
        EXPECT_EQ(retrato(), antes);
        EXPECT_EQ(tela(), t);
        EXPECT_EQ(t->pagador->cidade->text(), QStringLiteral("SAO PAULO"));
        EXPECT_EQ(QApplication::focusWidget(), t->pagador->cep)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string());
        EXPECT_FALSE(t->pagador->cidade->hasSelectedText());
    }
}

// A carteira with a registration term of 30 days and a due date 31 days
// after the issue: the question at each save; No keeps the title unsaved
// with the focus on the carteira, Yes saves it.
TEST_F(CriticaNaTela, PrazoDeRegistroPerguntaACadaGravacao)
{
    gCnnBanco.executar(QStringLiteral("UPDATE TBCARTEIRA SET Prazo_Registro = 30 WHERE cod_carteira = 1"));
    inserirTitulo({.vencimento = QStringLiteral("01/04/2024"), .completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    redigitar(t->txtValorTitulo, QStringLiteral("250,00"));
    const QString pergunta = QStringLiteral(
        "Para registrar títulos com o vencimento superior ao prazo da espécie da carteira, o beneficiário deverá "
        "contatar com a sua agência para a autorização. Caso não exista a autorização os títulos serão retidos em "
        "consistência.\rDeseja continuar a digitação ?");

    const QMap<QString, QStringList> antes = retrato();
    amb.roteiro().responder(Resposta::Nao);
    clicar(t->cmdSalvar);
    ASSERT_EQ(textos(), QStringList{pergunta});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Pergunta);
    EXPECT_EQ(amb.roteiro().ultima().botoes, plataforma::Botoes::SimNao);
    EXPECT_EQ(retrato(), antes);
    EXPECT_EQ(tela(), t);
    EXPECT_EQ(QApplication::focusWidget(), t->cmbCarteira);

    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Sim);
    clicar(t->cmdSalvar);
    EXPECT_EQ(textos(), (QStringList{pergunta, Sucesso}));
    EXPECT_EQ(colunaTitulo(QStringLiteral("Valor_Titulo")), QStringLiteral("250.0"));
}

// A title with every instruction ticked and each parameter at a value the
// rules take (the title worth 3.000,00, due 20/04/2024) passes the whole
// check and is saved with its 18 instructions: the check reads each box of
// the screen by its name.
TEST_F(CriticaNaTela, TodasAsInstrucoesValidasSaoGravadas)
{
    inserirTitulo({.valor = 3000.0, .completo = false});
    gCnnBanco.executar(
        QStringLiteral("INSERT INTO TBTITULO_INSTRUCAO (Cod_Titulo, cod_texto_instrucao, Data, prazo, percentual, valor) VALUES"
                       " (1, 1, '0', NULL, NULL, 2999.99), (1, 2, '20/04/2024', NULL, NULL, 2970),"
                       " (1, 3, '15/03/2024', NULL, 99, 2970), (1, 4, NULL, NULL, NULL, 2970), (1, 5, NULL, NULL, NULL, 1),"
                       " (1, 6, NULL, NULL, NULL, 1), (1, 7, NULL, NULL, 99, 2970), (1, 8, NULL, NULL, NULL, 17),"
                       " (1, 9, '20/04/2024', NULL, NULL, 17), (1, 10, NULL, NULL, 17, NULL), (1, 11, NULL, 5, NULL, NULL),"
                       " (1, 12, NULL, 5, 20, NULL), (1, 13, NULL, 5, 20, NULL), (1, 14, '20/04/2024', NULL, NULL, 600),"
                       " (1, 15, NULL, 60, NULL, NULL), (1, 16, NULL, 99, NULL, NULL), (1, 17, NULL, NULL, NULL, NULL),"
                       " (1, 18, NULL, NULL, 99, NULL)"));
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    for (int nn = 1; nn <= 18; ++nn)
        ASSERT_TRUE(t->instrucoes->chkInstrucao(nn)->isChecked()) << nn;
    ASSERT_EQ(t->txtValorTitulo->text(), QStringLiteral("3.000,00"));
    amb.roteiro().limpar();
    clicar(t->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{Sucesso});
    EXPECT_EQ(instrucoesTitulo().size(), 18) << instrucoesTitulo().join(u'|').toStdString();
}

// The check cannot finish (the database fails under it): told with its
// cause, nothing saved, the screen kept.
TEST_F(CriticaNaTela, FalhaDaVerificacaoEContadaComACausa)
{
    inserirTitulo({.completo = false});
    abrirPrincipal();
    alterar(1);
    FrmTitulos_alteracao_normal *t = tela();
    ASSERT_NE(t, nullptr);
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO RENAME TO TBTITULO_FORA"));
    amb.roteiro().responder(Resposta::Ok);
    clicar(t->cmdSalvar);
    gCnnBanco.executar(QStringLiteral("ALTER TABLE TBTITULO_FORA RENAME TO TBTITULO"));
    ASSERT_EQ(amb.roteiro().mostradas().size(), 1) << textos().join(u'|').toStdString();
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QStringLiteral("Erro ao verificar o título.")))
        << amb.roteiro().ultima().texto.toStdString();
    EXPECT_TRUE(amb.roteiro().ultima().texto.endsWith(QStringLiteral("O banco de dados recusou o comando.")))
        << amb.roteiro().ultima().texto.toStdString();
    // The engine's own text, naming the table, is in the log.
    EXPECT_TRUE(amb.textoDoLog().contains(QStringLiteral("TBTITULO"))) << amb.textoDoLog().toStdString();
    EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Critico);
    EXPECT_EQ(colunaTitulo(QStringLiteral("Ult_atualizacao")), QStringLiteral("'01/03/2024 09:00:00'"));
    EXPECT_EQ(tela(), t);
    EXPECT_FALSE(t->mbolTituloSalvo);
}

} // namespace
} // namespace fx::teste::edicao
