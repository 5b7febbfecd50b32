// The whole-screen check of "Gravar Títulos": from a screen that passes, one
// field changed at a time, the click shows the first fault's message (and
// nothing else) and leaves the focus on its field.

#include "tests/titles/reuse/tela_apoio.h"

#include "core/valores/datas.h"

#include <QCheckBox>

#include <functional>

namespace fx::teste::reaproveita {
namespace {

// Fixture for the whole-screen check: SetUp generates one two-title file, and telaBoa reopens the
// screen over it before each case so that no change carries from one case to the next.
class CriticaTela : public TelaReaproveita {
protected:
    void SetUp() override
    {
        // The base SetUp runs first, since gerar and abrir depend on the environment it prepares.
        TelaReaproveita::SetUp();
        // Titles 9 and 10; the path is kept in arquivo so telaBoa can choose the same file again
        // on every fresh screen, and a test can replace it before calling telaBoa.
        arquivo = gerar({{9, QStringLiteral("00000009")}, {10, QStringLiteral("00000010")}});
    }

    // A screen whose choices pass the check (the file's titles are worth
    // 100,00 each; the value field is empty).
    void telaBoa(bool comArquivo = true)
    {
        // Every open screen is destroyed before a new one opens, so each case starts from a new
        // screen; while tela is still null there is nothing to tear down.
        if (tela)
            registro->destruirTodas();
        tela = nullptr;
        // ASSERT inside a void helper ends only this helper, so a test that goes on after a failed
        // open meets a null tela.
        ASSERT_NE(abrir(), nullptr);
        // With comArquivo false the screen stays as just opened, with no file and no choices,
        // which is the state SemArquivoSoPedeOArquivo needs.
        if (!comArquivo)
            return;
        escolherArquivo(arquivo);
        escolherComuns();
        // The messages raised while choosing the file and the common choices are dropped, so that
        // textos() afterwards holds only what the click produced.
        amb.roteiro().limpar();
    }

public:
    // Both dates go in as typed digits; an empty QString leaves a field blank, which the "sem
    // emissão" and "sem vencimento" cases rely on.
    void datas(const QString &emissao, const QString &vencimento)
    {
        tela->mskdataEmissao->setClipText(emissao);
        tela->mskVencimento->setClipText(vencimento);
    }
    void instrucao(int nn, const QList<QPair<QLineEdit *, QString>> &campos)
    {
        // The box is ticked first, and dispoeMarcadas is called before any of that instruction's
        // fields are filled.
        tela->instrucoes->chkInstrucao(nn)->setChecked(true);
        tela->instrucoes->dispoeMarcadas();
        for (const auto &[campo, texto] : campos) {
            // MaskField derives from QLineEdit here, so the cast picks out mask fields, which take
            // their text through setClipText as datas does; every other field takes plain setText.
            if (auto *m = qobject_cast<MaskField *>(campo))
                m->setClipText(texto);
            else
                campo->setText(texto);
        }
    }
    void documentoComSacador()
    {
        // The document is picked by its combo text; findText gives -1 when the text is absent,
        // which would leave no document chosen and make the next assertion fail.
        tela->cmbDocumento->setCurrentIndex(
            tela->cmbDocumento->findText(QStringLiteral("DMS - DUPLICATA MERCANTIL COM SACADOR")));
        // Choosing this document must enable the drawer's inscription field, because every drawer
        // case types into it.
        ASSERT_TRUE(tela->sacador->inscricao->isEnabled());
    }
    static void esvaziar(QComboBox *c)
    {
        // Index -1 drops the selection and the empty edit text clears what an editable combo
        // shows, so the combo reads as having nothing chosen.
        c->setCurrentIndex(-1);
        c->setEditText(QString());
    }

    // "Gravar Títulos" clicked from a button, so that no field's own check runs.
    void gravar()
    {
        // Focus is placed on the cancel button first, so no field loses focus on the click and
        // only the whole-screen check speaks.
        ASSERT_TRUE(focar(tela->CmdCancel));
        clicar(tela->CmdConfirma);
    }

    // Path of the generated file; a test may point it at another file before calling telaBoa.
    QString arquivo;
};

// One row of a table: a name for the trace, the one change applied to a passing screen, the single
// message expected, the objectName that must hold focus afterwards, and the box title, which
// defaults to the application's.
struct Caso {
    const char *nome;
    std::function<void(CriticaTela &, FrmReaproveitaRemessa &)> mudar;
    QString mensagem;
    QString foco;
    QString titulo = plataforma::TituloAplicacao;
};

// The date `dias` days from today, as typed ("ddmmyyyy").
QString digitosData(int dias) { return Data::hoje().somarDias(dias).ddMmAaaa().remove(u'/'); }

// Each case reopens a passing screen, applies its one change, queues a single Ok and clicks;
// exactly its message must appear and focus must land on its field.
TEST_F(CriticaTela, CadaRegraMostraSuaMensagemEFocaSeuCampo)
{
    // Worked limits in the table: 16/03/2024 is the day after the screen's 15/03/2024, 100,00 of
    // abatimento is not below a 100,00 value, 99 % of 1.000,00 is 990,00, and 11/04/2024 is one
    // day past the 10/04/2024 due date.
    const QList<Caso> casos{
        {"posição marcada vazia", [](CriticaTela &, FrmReaproveitaRemessa &t) { t.chkNN[3]->setChecked(true); },
         QStringLiteral("Informe a 3ª posição do Seu Número."), QStringLiteral("TxtNN3")},
        {"sem bloqueto", [](CriticaTela &, FrmReaproveitaRemessa &t) { esvaziar(t.CmbBloqueto); },
         QStringLiteral("Informe o tipo de bloqueto"), QStringLiteral("CmbBloqueto")},
        {"sem carteira", [](CriticaTela &, FrmReaproveitaRemessa &t) { esvaziar(t.cmbCarteira); },
         QStringLiteral("Informe a carteira"), QStringLiteral("cmbCarteira")},
        {"sem documento", [](CriticaTela &, FrmReaproveitaRemessa &t) { esvaziar(t.cmbDocumento); },
         QStringLiteral("Informe o documento"), QStringLiteral("cmbDocumento")},
        {"sem emissão", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QString(), QStringLiteral("10042024")); },
         QStringLiteral("Informe a data de emissão"), QStringLiteral("mskdataEmissao")},
        {"emissão inválida",
         [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("31022024"), QStringLiteral("10042024")); },
         QStringLiteral("Data de emissão inválida"), QStringLiteral("mskdataEmissao")},
        {"emissão amanhã",
         [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("16032024"), QStringLiteral("10042024")); },
         QStringLiteral("Data de emissão deve ser menor ou igual a data do dia"), QStringLiteral("mskdataEmissao")},
        {"sem vencimento", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("15032024"), QString()); },
         QStringLiteral("Informe a data de vencimento"), QStringLiteral("mskVencimento")},
        {"vencimento inválido",
         [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("15032024"), QStringLiteral("32042024")); },
         QStringLiteral("Data de vencimento inválida"), QStringLiteral("mskVencimento")},
        {"vencimento antes da emissão",
         [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("10032024"), QStringLiteral("09032024")); },
         QStringLiteral("Data de vencimento deve ser igual ou maior data de emissão"), QStringLiteral("mskVencimento")},
        {"vencido há 60 dias",
         [](CriticaTela &c, FrmReaproveitaRemessa &) { c.datas(QStringLiteral("01012024"), digitosData(-60)); },
         QStringLiteral("A data de vencimento não pode ser mais de 59 dias vencida."), QStringLiteral("mskVencimento")},
        {"sacador exigido sem inscrição", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.documentoComSacador(); },
         QStringLiteral("Informe a inscrição do sacador"), QStringLiteral("mskInscricao_sacador")},
        {"sacador exigido com CNPJ inválido",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             // Fourteen zeros in the CNPJ field, with the name also filled, so the failing rule is
             // the digit check rather than a missing name; that box carries the title "Aviso".
             t.sacador->inscricao->setClipText(QStringLiteral("00000000000000"));
             t.sacador->nome->setText(QStringLiteral("SACADOR"));
         },
         QStringLiteral("CNPJ Inválido"), QStringLiteral("mskInscricao_sacador"), QStringLiteral("Aviso")},
        {"sem tipo de vencimento", [](CriticaTela &, FrmReaproveitaRemessa &t) { esvaziar(t.CmbVCTO); },
         QStringLiteral("Informe tipo de vencimento"), QStringLiteral("CmbVCTO")},
        {"sacador exigido com CPF inválido",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             // CPF is chosen before typing, so the eleven digits are read as a CPF.
             t.sacador->cpf->setChecked(true);
             t.sacador->inscricao->setClipText(QStringLiteral("11111111111"));
             t.sacador->nome->setText(QStringLiteral("SACADOR"));
         },
         QStringLiteral("CPF Inválido"), QStringLiteral("mskInscricao_sacador"), QStringLiteral("Aviso")},
        {"sacador exigido sem nome",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             // A complete inscription and no name, so the check gets past the inscription and
             // stops at the name.
             t.sacador->inscricao->setClipText(QStringLiteral("11222333000181"));
         },
         QStringLiteral("Informe o nome do sacador"), QStringLiteral("txtsacador")},
        {"nome de 18 com CNPJ",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // Typed under "CPF" (20 characters), kept when "CNPJ" is chosen.
             c.documentoComSacador();
             // The name is typed while CPF is chosen; switching to CNPJ afterwards keeps all 18
             // characters, one more than the 17 the message allows for a company.
             t.sacador->cpf->setChecked(true);
             t.sacador->nome->setText(QStringLiteral("SACADOR DEZOITO 18"));
             t.sacador->cnpj->setChecked(true);
             t.sacador->inscricao->setClipText(QStringLiteral("11222333000181"));
         },
         QStringLiteral("O nome do sacador deve ter mo máximo 17 dígitos quando for pessoa jurídica."),
         QStringLiteral("txtsacador")},
        {"abatimento igual ao valor",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // The value on screen equals the 100,00 abatimento below, and the rule wants the
             // abatimento strictly smaller.
             t.txtValor->setText(QStringLiteral("100,00"));
             c.instrucao(1, {{t.instrucoes->txtValor_instr01, QStringLiteral("100,00")}});
         },
         QStringLiteral("O valor do abatimento deve ser menor que o valor do Título"), QStringLiteral("txtValor_instr01")},
        {"desconto acima de 99 % do valor",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // 99 % of 1.000,00 is 990,00, so 990,01 is one cent over; the date is filled with the
             // issue date so that only the value fails.
             t.txtValor->setText(QStringLiteral("1.000,00"));
             c.instrucao(2, {{t.instrucoes->mskData_instr02, QStringLiteral("15032024")},
                             {t.instrucoes->txtValor_instr02, QStringLiteral("990,01")}});
         },
         QStringLiteral("Valor do desconto não pode ser maior do que R$ 990,00"), QStringLiteral("txtValor_instr02")},
        {"desconto acima de 99 % do valor do registro, sem valor na tela",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // With the value field empty, the limit comes from the record's own 100,00: 99 % of
             // it is 99,00, and 99,01 is one cent over.
             c.instrucao(4, {{t.instrucoes->txtValor_instr04, QStringLiteral("99,01")}});
         },
         QStringLiteral("Valor do desconto não pode ser maior do que R$ 99,00"), QStringLiteral("txtValor_instr04")},
        {"abatimento sem valor", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.instrucao(1, {}); },
         QStringLiteral("Informe o valor do Abatimento"), QStringLiteral("txtValor_instr01")},
        {"desconto datado depois do vencimento",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // 11/04/2024 falls one day after the 10/04/2024 due date; the 1,00 value is filled so
             // that the date is the only failing part.
             c.instrucao(2, {{t.instrucoes->mskData_instr02, QStringLiteral("11042024")},
                             {t.instrucoes->txtValor_instr02, QStringLiteral("1,00")}});
         },
         QStringLiteral("Data do desconto deve ser menor ou igual a data do vencimento"), QStringLiteral("mskData_instr02")},
        {"quadro 03 sem percentual",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // Only the date is filled; the percent is left empty, and the expected focus is on
             // the percent field.
             c.instrucao(3, {{t.instrucoes->MSKDATA_INSTR_03, QStringLiteral("20032024")}});
         },
         QStringLiteral("Informe o percentual de desconto"), QStringLiteral("txtPerc_Instr03")},
        {"quadro 03 com valor em letras",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // Date and percent are both valid, so the letters in the value field are what fails.
             c.instrucao(3, {{t.instrucoes->MSKDATA_INSTR_03, QStringLiteral("20032024")},
                             {t.instrucoes->txtPerc_Instr03, QStringLiteral("2,5")},
                             {t.instrucoes->txtValor_instr03, QStringLiteral("abc")}});
         },
         QStringLiteral("O Valor do desconto deve ser numérico"), QStringLiteral("txtValor_instr03")},
        {"quadro 07 sem percentual", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.instrucao(7, {}); },
         QStringLiteral("Informe o percentual do desconto"), QStringLiteral("txtPerc_instr07")},
        {"prazo do juro em letras",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // A letter in the term field fails the numeric test before any range is checked.
             c.instrucao(11, {{t.instrucoes->txtPrazo_instr11, QStringLiteral("x")}});
         },
         QStringLiteral("O prazo do juro deve ser numérico"), QStringLiteral("txtPrazo_instr11")},
        {"multa sem prazo", [](CriticaTela &c, FrmReaproveitaRemessa &) { c.instrucao(12, {}); },
         QStringLiteral("Informe o prazo da Multa"), QStringLiteral("txtPrazo_instr12")},
        {"multa acima de 20 %",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // The term is filled so the check reaches the percent: 20,5 is over the 20 % cap.
             c.instrucao(12, {{t.instrucoes->txtPrazo_instr12, QStringLiteral("5")},
                              {t.instrucoes->txtPerc_instr12, QStringLiteral("20,5")}});
         },
         QStringLiteral("O percentual da multa deve ser de até 20%"), QStringLiteral("txtPerc_instr12")},
        {"juro acima de 17 %",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // 17,5 is half a point over the 17 % cap for interest.
             c.instrucao(10, {{t.instrucoes->txtperc_instr10, QStringLiteral("17,5")}});
         },
         QStringLiteral("O percentual do juro deve ser de até 17%"), QStringLiteral("txtperc_instr10")},
        {"baixa em 61 dias",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // 61 days is one day over the 60 allowed for baixa.
             c.instrucao(15, {{t.instrucoes->txtPrazo_instr15, QStringLiteral("61")}});
         },
         QStringLiteral("O prazo para baixa deve ser até 60 dias"), QStringLiteral("txtPrazo_instr15")},
        {"protesto em 2 dias",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             // 2 is one below the protest minimum of 3; the top of the range is 99.
             c.instrucao(16, {{t.instrucoes->txtPrazo_instr16, QStringLiteral("2")}});
         },
         QStringLiteral("O prazo de protesto deve ser no mínimo 3 e no máximo 99"), QStringLiteral("txtPrazo_instr16")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        // Every case starts from a fresh passing screen, so the single change is the only fault
        // present.
        telaBoa();
        caso.mudar(*this, *tela);
        // Ok is queued for the one message box the click is expected to raise.
        amb.roteiro().responder(plataforma::Resposta::Ok);
        gravar();
        // Exactly one text: a second box would mean the check went on after the first fault.
        EXPECT_EQ(textos(), QStringList{caso.mensagem});
        // The box title is the application title unless the case sets another, as the CPF and CNPJ
        // cases do with "Aviso".
        EXPECT_EQ(amb.roteiro().ultima().titulo, caso.titulo);
        QWidget *foco = QApplication::focusWidget();
        // A null focus widget is compared as an empty name, so the mismatch is reported rather
        // than dereferencing null.
        EXPECT_EQ(foco ? foco->objectName() : QString(), caso.foco);
        // The script is cleared so the next case's textos() starts empty.
        amb.roteiro().limpar();
    }
}

TEST_F(CriticaTela, UmSacadorNaoExigidoSoPrecisaDasDuasPartes)
{
    // The drawer's document opens the frame without requiring a drawer:
    // inscription and name go together, and the inscription's digits are
    // not checked.
    gCnnBanco.executar(QStringLiteral("UPDATE TBDOCUMENTO SET Ind_exige_sacador = 'N' WHERE Numero_Documento = 51"));
    // With the requirement switched off in TBDOCUMENTO, only the two-parts rule and the
    // confirmation remain to be reached.
    const QList<Caso> casos{
        {"nome sem inscrição",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             // A name without an inscription still fails, because the two parts go together.
             t.sacador->nome->setText(QStringLiteral("SACADOR"));
         },
         QStringLiteral("Informe a inscrição do sacador"), QStringLiteral("mskInscricao_sacador")},
        {"inscrição sem nome",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             t.sacador->inscricao->setClipText(QStringLiteral("11222333000181"));
         },
         QStringLiteral("Informe o nome do sacador"), QStringLiteral("txtsacador")},
        {"CNPJ inválido passa",
         [](CriticaTela &c, FrmReaproveitaRemessa &t) {
             c.documentoComSacador();
             // Fourteen zeros pass here because the inscription's digits are not checked when the
             // drawer is not required, so the click reaches the confirmation.
             t.sacador->inscricao->setClipText(QStringLiteral("00000000000000"));
             t.sacador->nome->setText(QStringLiteral("SACADOR"));
         },
         QStringLiteral("Confirma a importação do arquivo remessa informado ?"), QStringLiteral("CmdConfirma")},
    };
    for (const Caso &caso : casos) {
        SCOPED_TRACE(caso.nome);
        telaBoa();
        caso.mudar(*this, *tela);
        // The confirmation is answered No so nothing is written; the error cases get Ok for their
        // box.
        amb.roteiro().responder(caso.mensagem.startsWith(QStringLiteral("Confirma")) ? plataforma::Resposta::Nao
                                                                                     : plataforma::Resposta::Ok);
        gravar();
        EXPECT_EQ(textos(), QStringList{caso.mensagem});
        QWidget *foco = QApplication::focusWidget();
        // After No, focus is expected on CmdConfirma, the button that was clicked.
        EXPECT_EQ(foco ? foco->objectName() : QString(), caso.foco);
        amb.roteiro().limpar();
    }
}

TEST_F(CriticaTela, SemArquivoSoPedeOArquivo)
{
    // Opened with no file chosen and no common choices made.
    telaBoa(false);
    amb.roteiro().responder(plataforma::Resposta::Ok);
    gravar();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Informe o arquivo remessa.")});
    // With no file, focus goes to the search button rather than to the path text field.
    EXPECT_EQ(QApplication::focusWidget(), tela->CmdPesquisa);
}

TEST_F(CriticaTela, UmaTelaQuePassaChegaAPerguntaENaoNadaGrava)
{
    telaBoa();
    // A position holding a blank passes: it is not empty.
    tela->chkNN[4]->setChecked(true);
    // One blank counts as filled, so this ticked position passes the empty-position rule.
    tela->TxtNN[4]->setText(QStringLiteral(" "));
    // TBTITULO is counted before the click so that a row added despite the No would show.
    const qint64 antes = gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong();
    // No to the confirmation must stop the import before anything is written.
    amb.roteiro().responder(plataforma::Resposta::Nao);
    gravar();
    EXPECT_EQ(textos(), QStringList{QStringLiteral("Confirma a importação do arquivo remessa informado ?")});
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), antes);
    // The mask shows the issue date with slashes; declining leaves the screen's fields as they
    // were.
    EXPECT_EQ(tela->mskdataEmissao->Text(), QStringLiteral("15/03/2024"));
}

TEST_F(CriticaTela, UmVencimentoAlemDoPrazoDaCarteiraDoArquivoPergunta)
{
    // Carteira "K" of the file registers titles due within 365 days.
    telaBoa();
    // 16/03/2025 is 366 days after 15/03/2024 (the leap day falls before 15/03/2024), one day past
    // the 365 days of carteira "K".
    datas(QStringLiteral("15032024"), QStringLiteral("16032025"));
    // No to the warning stops the click there, so the warning is the only box.
    amb.roteiro().responder(plataforma::Resposta::Nao);
    gravar();
    ASSERT_EQ(textos().size(), 1);
    EXPECT_TRUE(textos().first().startsWith(QStringLiteral("Para registrar títulos com o vencimento superior ao prazo")));
    // The warning's two parts are joined by a carriage return, and it ends in a question.
    EXPECT_TRUE(textos().first().endsWith(QStringLiteral("consistência.\rDeseja continuar a inclusão ?")));
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));

    amb.roteiro().limpar();
    // Sim to the warning lets the click go on, and No to the confirmation that follows, which is
    // therefore the second text.
    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Nao);
    gravar();
    // value(1) returns an empty string when there is no second text, so a missing confirmation
    // fails the comparison instead of going out of range.
    EXPECT_EQ(textos().value(1), QStringLiteral("Confirma a importação do arquivo remessa informado ?"));
}

// The program's own writer leaves the carteira column of a drawer record
// blank. A file whose last title has a drawer is judged by that title's
// carteira all the same: a due date well inside its term asks nothing but
// the confirmation, and the title is created.
TEST_F(CriticaTela, SacadorNoFimDoArquivoNaoPerguntaPeloPrazoDaCarteira)
{
    TituloArquivo comSacador{11, QStringLiteral("00000011")};
    comSacador.sacador = true;
    // A one-title file whose only, and so last, title carries a drawer, written to its own file
    // name.
    arquivo = gerar({comSacador}, QStringLiteral("sacador.txt"));
    telaBoa(); // issued 15/03/2024, due 10/04/2024: carteira "K" registers within 365 days
    const qint64 antes = gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong();
    // Sim to the confirmation, then Ok to the success box; a carteira warning here would take the
    // Sim and the test would fail.
    amb.roteiro().responder(plataforma::Resposta::Sim).responder(plataforma::Resposta::Ok);
    gravar();
    EXPECT_EQ(textos(), (QStringList{QStringLiteral("Confirma a importação do arquivo remessa informado ?"),
                                     QStringLiteral("Foi importado 1 Título com sucesso.")}));
    // Exactly one new title row shows the import went through.
    EXPECT_EQ(gCnnBanco.valorUnico(QStringLiteral("SELECT count(*) FROM TBTITULO")).toLongLong(), antes + 1);
}

} // namespace
} // namespace fx::teste::reaproveita
