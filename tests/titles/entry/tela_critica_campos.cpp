// The fields of the entry screen as the user types and leaves them: the key
// filter of each field (typed and pasted text), the lists (a code pasted into
// the beneficiary list chooses it), the payer and the drawer, the title value
// and the abatement.

#include "tests/titles/entry/tela_apoio.h"

#include "core/widgets/campos.h"
#include "tests/support/colar.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QToolTip>

#include <functional>

namespace fx::teste::titulos {
namespace {

using plataforma::Icone;
using plataforma::Resposta;

class CamposTela : public TelaTituloTeste {
protected:
    QColor alerta() const { return corDeColorref(gvCorAlerta); }
    // Leaves the field, every box answered OK; what was shown.
    QStringList sair()
    {
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        tab();
        return textos();
    }
};

TEST_F(CamposTela, FiltrosDeTeclaDeCadaCampo)
{
    ASSERT_TRUE(abrir());
    // A payer whose CEP no range serves: city and UF open for typing.
    digitar(tela->pagador->inscricao, PagadorPadrao);
    tab();
    amb.roteiro().aceitarAvisos(true);
    digitar(tela->pagador->nome, QStringLiteral("joão d'ávila 2º"));
    digitar(tela->pagador->endereco, QStringLiteral("r. a-b, 1/2 #3"));
    digitar(tela->pagador->cep, QStringLiteral("50000000"));
    tab();
    ASSERT_TRUE(tela->pagador->cidade->isEnabled());
    // The payer's city takes no digit (an empty city would not be left).
    digitar(tela->pagador->cidade, QStringLiteral("recife 2"));
    EXPECT_EQ(tela->pagador->cidade->text(), QStringLiteral("RECIFE "));
    digitar(tela->pagador->uf, QStringLiteral("p"));
    // A new drawer whose CEP no range serves: its city opens too.
    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    clicar(tela->sacador->cpf);
    digitar(tela->sacador->inscricao, QStringLiteral("52998224725"));
    tab();
    digitar(tela->sacador->nome, QStringLiteral("X"));
    digitar(tela->sacador->cep, QStringLiteral("50000000"));
    tab();
    ASSERT_TRUE(tela->sacador->cidade->isEnabled());
    amb.roteiro().aceitarAvisos(false);
    escolherInstrucoes({3, 12});

    const struct {
        QLineEdit *campo;
        const char *digitado;
        const char *fica;
    } casos[] = {
        {tela->txtValorTitulo, "1.2-3 a,4", "123,4"},       {tela->txtseuNumero, "ab-/ \xc3\xa7x'1", "AB-/ CX1"},
        {tela->txtIdentificacao, "pedido #7", "PEDIDO 7"},  {tela->instrucoes->txtPerc_Instr03, "1.5,a-", "15,"},
        {tela->instrucoes->txtPerc_instr12, "2,55", "2,5"}, {tela->pagador->nome, "", "JOAO DAVILA 2"},
        {tela->pagador->endereco, "", "R. A-B, 1/2 3"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.campo->objectName().toStdString());
        ASSERT_TRUE(c.campo->isEnabled());
        if (*c.digitado) {
            ASSERT_TRUE(focar(c.campo));
            c.campo->selectAll();
            teclar(c.campo, QString::fromUtf8(c.digitado));
        }
        EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.fica));
    }
    // The fine percentage: two digits before the comma leave room for one after it.
    ASSERT_TRUE(focar(tela->instrucoes->txtPerc_instr12));
    tela->instrucoes->txtPerc_instr12->selectAll();
    teclar(tela->instrucoes->txtPerc_instr12, QStringLiteral("12,5"));
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("12,5"));

    // Ctrl+V pastes nothing into a filtered field; the drawer's city takes
    // digits but no character the code page cannot carry.
    QGuiApplication::clipboard()->setText(QStringLiteral("999"));
    ASSERT_TRUE(focar(tela->txtIdentificacao));
    tela->txtIdentificacao->clear();
    QTest::keyClick(tela->txtIdentificacao, Qt::Key_V, Qt::ControlModifier);
    EXPECT_TRUE(tela->txtIdentificacao->text().isEmpty());
    ASSERT_TRUE(focar(tela->sacador->cidade));
    tela->sacador->cidade->clear();
    teclar(tela->sacador->cidade, QStringLiteral("a1\u2192b"));
    EXPECT_EQ(tela->sacador->cidade->text(), QStringLiteral("a1b"));
}

TEST_F(CamposTela, ListasEAceite)
{
    ASSERT_TRUE(abrir());
    // A typed key never reaches a list.
    ASSERT_TRUE(focar(tela->CmbBloqueto));
    const QString antes = tela->CmbBloqueto->currentText();
    teclar(tela->CmbBloqueto, QStringLiteral("x"));
    EXPECT_EQ(tela->CmbBloqueto->currentText(), antes);

    // A text that is no row of the beneficiary list: refused, focus kept,
    // no alert colour.
    ASSERT_TRUE(focar(tela->CmbCedente));
    tela->CmbCedente->setEditText(QStringLiteral("9999"));
    EXPECT_EQ(sair(), QStringList{QStringLiteral("Informe uma opção válida")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(QApplication::focusWidget(), tela->CmbCedente);
    EXPECT_NE(corFundo(tela->CmbCedente), alerta());
    // Left empty: marked, and the focus moves on.
    tela->CmbCedente->setEditText(QString());
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_NE(QApplication::focusWidget(), tela->CmbCedente);
    EXPECT_EQ(corFundo(tela->CmbCedente), alerta());
    EXPECT_EQ(tela->CmbCedente->toolTip(), QStringLiteral("Informe o beneficiário"));

    // The aceite: a small s becomes S and the focus goes to the identification.
    ASSERT_TRUE(focar(tela->cmbAceite));
    teclar(tela->cmbAceite, QStringLiteral("x"));
    EXPECT_TRUE(tela->cmbAceite->currentText().isEmpty());
    teclar(tela->cmbAceite, QStringLiteral("s"));
    EXPECT_EQ(tela->cmbAceite->currentText(), QStringLiteral("S"));
    EXPECT_EQ(QApplication::focusWidget(), tela->txtIdentificacao);

    // A carteira of remittance code R shows the fine percentages with three
    // decimals and locks the interest instructions.
    escolherInstrucoes({10, 12});
    digitar(tela->instrucoes->txtPrazo_instr12, QStringLiteral("5"));
    digitar(tela->instrucoes->txtPerc_instr12, QStringLiteral("2"));
    tab();
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,0"));
    escolher(tela->cmbCarteira, QStringLiteral("8057.23 - COBRANÇA REGIONAL"));
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,000"));
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(10)->isChecked());
    EXPECT_FALSE(tela->instrucoes->chkInstrucao(8)->isEnabled());
    escolher(tela->cmbCarteira, QStringLiteral("8050.11 - COBRANÇA SIMPLES"));
    EXPECT_EQ(tela->instrucoes->txtPerc_instr12->text(), QStringLiteral("2,0"));
    EXPECT_TRUE(tela->instrucoes->chkInstrucao(8)->isEnabled());
}

TEST_F(CamposTela, CodigoColadoNaListaDeBeneficiariosEscolheOBeneficiario)
{
    inserirCedente(OutroCedente, QStringLiteral("00000007"));
    ASSERT_TRUE(abrir());
    ASSERT_EQ(tela->CmbCedente->count(), 2);
    // The context menu's paste; the menu took the window's activation, which
    // goes back to the screen, the focus to the list.
    const auto colarPeloMenu = [this](const QString &texto) {
        ASSERT_TRUE(fx::teste::colarPeloMenu(tela->CmbCedente, texto));
        tela->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(tela));
        ASSERT_EQ(QApplication::focusWidget(), tela->CmbCedente);
    };

    // The list selects its whole text on entry; the code pasted over it is
    // looked up as it is typed.
    ASSERT_TRUE(focar(tela->CmbCedente));
    colarPeloMenu(QStringLiteral("0002"));
    EXPECT_EQ(tela->CmbCedente->currentText(), QStringLiteral("0002-7654321-09 - BENEFICIARIO 0002"));
    EXPECT_TRUE(sair().isEmpty());

    // Shift+Insert, back to the first; a code no beneficiary has stays as
    // typed and is refused when the list is left.
    ASSERT_TRUE(focar(tela->CmbCedente));
    QGuiApplication::clipboard()->setText(QStringLiteral("0001"));
    QTest::keyClick(tela->CmbCedente, Qt::Key_Insert, Qt::ShiftModifier);
    EXPECT_EQ(tela->CmbCedente->currentText(), QStringLiteral("0001-1234567-01 - BENEFICIARIO 0001"));
    tela->CmbCedente->lineEdit()->selectAll();
    colarPeloMenu(QStringLiteral("0009"));
    EXPECT_EQ(tela->CmbCedente->currentText(), QStringLiteral("0009"));
    EXPECT_EQ(sair(), QStringList{QStringLiteral("Informe uma opção válida")});
    EXPECT_EQ(QApplication::focusWidget(), tela->CmbCedente);

    // The title saved belongs to the beneficiary whose code was pasted.
    tela->CmbCedente->lineEdit()->selectAll();
    colarPeloMenu(QStringLiteral("0002"));
    EXPECT_TRUE(sair().isEmpty());
    completarObrigatorios(QStringLiteral("COLADO"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    clicar(tela->cmdSalvar);
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Título cadastrado com sucesso.")});
    EXPECT_EQ(coluna(QStringLiteral("SELECT Cod_cedente || '|' || Nosso_Numero FROM TBTITULO")),
              QStringList{OutroCedente + QStringLiteral("|00000008")});
}

// A bloqueto that leaves the Carteira list empty in the modality chosen,
// whether the user chose it or it was a modality's only bloqueto: the list
// is disabled and empty, an "Aviso" says at once what it needs, and the
// focus moves on freely: a click on the payer's inscription takes it, and
// what is typed there stays.
TEST_F(CamposTela, BloquetoSemCarteiraAvisaEDeixaOFocoSeguir)
{
    const struct {
        const char *caso;
        const char *tabela; // what leaves the bloqueto without carteiras
        std::function<void(titles::FrmTitulos_inclusao *)> escolher;
        const char *bloqueto, *modalidade;
    } casos[] = {
        {"o bloqueto escolhido", "UPDATE TBBLOQUETO SET Cod_carteira = 'S5' WHERE Cod_bloqueto = 5",
         [this](titles::FrmTitulos_inclusao *t) {
             clicar(t->OptImprimeCliente);
             escolher(t->CmbBloqueto, QStringLiteral("ENVELOPE - CCB (01)"));
         },
         "ENVELOPE - CCB (01)", "Cobrança"},
        {"o único bloqueto da modalidade", "UPDATE TBCARTEIRA SET Tipo_cobranca = 'C' WHERE Tipo_cobranca = 'D'",
         [this](titles::FrmTitulos_inclusao *t) { clicar(t->optDesconto); }, "EMITIDO PELO BANCO (00)", "Desconto"},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        registro->destruirTodas();
        gCnnBanco.executar(QString::fromUtf8(c.tabela));
        ASSERT_TRUE(abrir());
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        c.escolher(tela);
        ASSERT_FALSE(HasFatalFailure());
        EXPECT_EQ(tela->CmbBloqueto->currentText(), QString::fromUtf8(c.bloqueto));
        EXPECT_FALSE(tela->cmbCarteira->isEnabled());
        EXPECT_EQ(tela->cmbCarteira->currentText(), QString());
        EXPECT_EQ(textos(), QStringList{QStringLiteral("Não existem carteiras para o bloqueto %1 na modalidade %2. Escolha outro"
                                                       " bloqueto ou outra modalidade para incluir o título.")
                                            .arg(QString::fromUtf8(c.bloqueto), QString::fromUtf8(c.modalidade))});
        EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
        EXPECT_EQ(amb.roteiro().ultima().icone, Icone::Informacao);

        amb.roteiro().limpar();
        QTest::mouseClick(tela->pagador->inscricao, Qt::LeftButton, {}, QPoint(2, tela->pagador->inscricao->height() / 2));
        EXPECT_EQ(QApplication::focusWidget(), tela->pagador->inscricao);
        teclar(tela->pagador->inscricao, PagadorPadrao);
        EXPECT_EQ(tela->pagador->inscricao->ClipText(), PagadorPadrao);
        tab();
        EXPECT_EQ(QApplication::focusWidget(), tela->pagador->nome);
        teclar(tela->pagador->nome, QStringLiteral("PAGADOR NOVO"));
        EXPECT_EQ(tela->pagador->nome->text(), QStringLiteral("PAGADOR NOVO"));
        EXPECT_TRUE(textos().isEmpty()) << textos().join(u'|').toStdString();
    }
}

TEST_F(CamposTela, PagadorESacador)
{
    ASSERT_TRUE(abrir());
    // 13 digits of a CNPJ: refused, the focus kept, its text selected, no colour.
    digitar(tela->pagador->inscricao, QStringLiteral("1122233300018"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(focar(tela->txtseuNumero));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ deve ter 14 dígitos")});
    EXPECT_EQ(QApplication::focusWidget(), tela->pagador->inscricao);
    EXPECT_EQ(tela->pagador->inscricao->selectedText(), tela->pagador->inscricao->text());
    EXPECT_NE(corFundo(tela->pagador->inscricao), alerta());
    // A wrong check digit.
    tela->pagador->inscricao->setClipText(QStringLiteral("11222333000182"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(focar(tela->txtseuNumero));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("CNPJ Inválido")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_EQ(QApplication::focusWidget(), tela->pagador->inscricao);

    // A valid new payer: name, address and CEP open; the CEP left empty is
    // marked and empties city and UF.
    tela->pagador->inscricao->setClipText(PagadorPadrao);
    EXPECT_TRUE(sair().isEmpty());
    ASSERT_TRUE(tela->pagador->cep->isEnabled());
    ASSERT_TRUE(focar(tela->pagador->cep));
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_EQ(corFundo(tela->pagador->cep), alerta());
    EXPECT_EQ(tela->pagador->cep->toolTip(), QStringLiteral("Informe o CEP do sacado"));
    // Name left empty: marked, never refused.
    ASSERT_TRUE(focar(tela->pagador->nome));
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_EQ(tela->pagador->nome->toolTip(), QStringLiteral("Informe o nome do sacado"));

    // Carteira 8057: a drawer CEP outside 90000000-99999999 is marked on the
    // drawer's field.
    escolher(tela->cmbCarteira, QStringLiteral("8057.23 - COBRANÇA REGIONAL"));
    escolher(tela->cmbDocumento, QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR"));
    digitar(tela->sacador->inscricao, QStringLiteral("11444777000161"));
    tab();
    ASSERT_TRUE(tela->sacador->cep->isEnabled());
    digitar(tela->sacador->cep, QStringLiteral("01310100"));
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_EQ(corFundo(tela->sacador->cep), alerta());
    EXPECT_EQ(tela->sacador->cep->toolTip(),
              QStringLiteral("CEP deve estar entre 90000000 a 99999999 para a carteira informada"));
}

TEST_F(CamposTela, ValorDoTituloAbatimentoEDatas)
{
    ASSERT_TRUE(abrir());
    // Formatted when left, the dots taken away on entry.
    digitar(tela->txtValorTitulo, QStringLiteral("1234,5"));
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("1.234,50"));
    ASSERT_TRUE(focar(tela->txtValorTitulo));
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("1234,50"));
    EXPECT_EQ(tela->txtValorTitulo->selectedText(), QStringLiteral("1234,50"));
    // 13 digits without a comma: 11, a comma and 2.
    teclar(tela->txtValorTitulo, QStringLiteral("1234567890123"));
    EXPECT_EQ(tela->txtValorTitulo->text(), QStringLiteral("12345678901,23"));
    ASSERT_TRUE(focar(tela->txtValorTitulo));
    tela->txtValorTitulo->selectAll();
    teclar(tela->txtValorTitulo, QStringLiteral("100"));

    // The issue date of tomorrow: its last digit moves the focus on, and
    // leaving it is refused.
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    digitar(tela->mskdataEmissao, QStringLiteral("16032024"));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data de emissão deve ser menor ou igual a data do dia")});
    EXPECT_EQ(QApplication::focusWidget(), tela->mskdataEmissao);

    // The abatement: 13 digits become 11, a comma and 2; then, not below the
    // title value, refused; one cent below, accepted without grouping dots.
    tela->mskdataEmissao->setClipText(QStringLiteral("15032024"));
    escolherInstrucoes({1, 11});
    amb.roteiro().limpar();
    amb.roteiro().aceitarAvisos(true);
    digitar(tela->instrucoes->txtValor_instr01, QStringLiteral("1234567890123"));
    EXPECT_EQ(tela->instrucoes->txtValor_instr01->text(), QStringLiteral("12345678901,23"));
    amb.roteiro().aceitarAvisos(false);
    tela->instrucoes->txtValor_instr01->selectAll();
    teclar(tela->instrucoes->txtValor_instr01, QStringLiteral("100"));
    EXPECT_EQ(sair(), QStringList{QStringLiteral("O valor do abatimento deve ser menor do que o valor do Título")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->txtValor_instr01);
    tela->instrucoes->txtValor_instr01->selectAll();
    teclar(tela->instrucoes->txtValor_instr01, QStringLiteral("99,99"));
    EXPECT_TRUE(sair().isEmpty());
    EXPECT_EQ(tela->instrucoes->txtValor_instr01->text(), QStringLiteral("99,99"));

    // A blank interest term: told, and the focus still moves on.
    ASSERT_TRUE(focar(tela->instrucoes->txtPrazo_instr11));
    EXPECT_EQ(sair(), QStringList{QStringLiteral("Informe o prazo do juro")});
    EXPECT_NE(QApplication::focusWidget(), tela->instrucoes->txtPrazo_instr11);
}

} // namespace
} // namespace fx::teste::titulos

namespace fx::teste::titulos {
namespace {

TEST_F(CamposTela, DatasDasInstrucoesAoSair)
{
    ASSERT_TRUE(abrir());
    digitar(tela->mskdataEmissao, QStringLiteral("15032024"));
    digitar(tela->mskVencimento, QStringLiteral("10042024"));
    escolherInstrucoes({3});
    // 03's date may not be left empty.
    ASSERT_TRUE(focar(tela->instrucoes->MSKDATA_INSTR_03));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(focar(tela->txtseuNumero));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe a data do desconto")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->MSKDATA_INSTR_03);

    // After the due date: refused, without naming it.
    tela->instrucoes->MSKDATA_INSTR_03->setClipText(QStringLiteral("11042024"));
    amb.roteiro().limpar();
    amb.roteiro().responder(Resposta::Ok);
    EXPECT_FALSE(focar(tela->txtseuNumero));
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento")});
    EXPECT_EQ(QApplication::focusWidget(), tela->instrucoes->MSKDATA_INSTR_03);

    // On the due date: accepted.
    tela->instrucoes->MSKDATA_INSTR_03->setClipText(QStringLiteral("10042024"));
    amb.roteiro().limpar();
    EXPECT_TRUE(focar(tela->txtseuNumero));
    EXPECT_TRUE(textos().isEmpty());
}

} // namespace
} // namespace fx::teste::titulos
