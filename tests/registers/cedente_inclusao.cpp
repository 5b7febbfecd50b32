// Inclusion of a beneficiary: what a user types, what reaches TBCEDENTE and
// the messages of every refusal.

#include "tests/registers/cedente_apoio.h"

#include "core/widgets/validacep.h"
#include "shell/principal.h"

#include <QAction>
#include <QPointer>
#include <QRadioButton>

#include <functional>

namespace fx::registers::teste {
namespace {

using plataforma::Icone;

class InclusaoTeste : public CedenteTeste {
protected:
    FrmCedente_inclusao *abrir()
    {
        auto *f = registro.obter<FrmCedente_inclusao>(TelaCedenteInclusao);
        ativar(f);
        return f;
    }

    // Every field filled with accepted values, typed as a user would.
    void preencher(FrmCedente_inclusao *f, const QString &codigo)
    {
        digitar(f->mskCod_cedente, codigo);
        digitar(f->txtNome_cedente, QStringLiteral("empresa d'oeste"));
        digitar(f->mskcod_inscricao, CnpjValido);
        digitar(f->Txtendereco, QStringLiteral("rua a, 10-b"));
        digitar(f->mskCEP, QStringLiteral("01310100"));
    }
};

TEST_F(InclusaoTeste, GravaOPrimeiroBeneficiarioAbreAListaHabilitaTitulosEFechaTelasDeTitulos)
{
    // Registers a no-op "MnuIncTit" command so the main window builds an action for it; with the
    // title commands disabled just below, the test can see the save re-enable that action.
    registro.registrarComando(QStringLiteral("MnuIncTit"), [] {});
    FrmPrincipal principal(registro);
    principal.HabilitaComandosTitulo(false);
    ASSERT_FALSE(principal.acao(QStringLiteral("MnuIncTit"))->isEnabled());
    // Loads "FrmTitulos_relaciona" so that the check after the save can show the inclusion
    // unloaded it.
    registro.obter(QStringLiteral("FrmTitulos_relaciona"));
    // Eleven typed digits become a 13-digit code: the last two digits, used as check digits, are
    // derived from the first eleven.
    const QString codigo = codigoValido(QStringLiteral("00010000123"));

    // A QPointer because closing the inclusion may destroy it; the check after processEvents
    // accepts either a destroyed form or a hidden one.
    QPointer<FrmCedente_inclusao> f = abrir();
    preencher(f, codigo);
    // The CEP's 8th digit took the focus to "Salvar"; the look-up filled UF and city.
    EXPECT_EQ(f->cmbUF->currentText(), QStringLiteral("SP"));
    EXPECT_EQ(f->txtCidade->text(), QStringLiteral("SAO PAULO"));
    // The name was typed as "empresa d'oeste". The field upper-cases it and drops the apostrophe,
    // so "EMPRESA DOESTE" is what reaches the table.
    EXPECT_EQ(f->txtNome_cedente->text(), QStringLiteral("EMPRESA DOESTE"));
    QTest::mouseClick(f->CmdConf, Qt::LeftButton);

    Registros rs = gCnnBanco.consultar(QStringLiteral("select * from TBCEDENTE"));
    ASSERT_EQ(rs.quantidade(), 1);
    EXPECT_EQ(rs.texto(QStringLiteral("Cod_cedente")), codigo);
    EXPECT_EQ(rs.texto(QStringLiteral("Nome_cedente")), QStringLiteral("EMPRESA DOESTE"));
    // "J" comes from the CNPJ option, which preencher never changes.
    EXPECT_EQ(rs.texto(QStringLiteral("Tipo_inscricao_cedente")), QStringLiteral("J"));
    EXPECT_EQ(rs.texto(QStringLiteral("cod_inscricao")), CnpjValido);
    EXPECT_EQ(rs.texto(QStringLiteral("endereco")), QStringLiteral("RUA A, 10-B"));
    EXPECT_EQ(rs.texto(QStringLiteral("Cidade")), QStringLiteral("SAO PAULO"));
    EXPECT_EQ(rs.texto(QStringLiteral("Cep")), QStringLiteral("01310100"));
    EXPECT_EQ(rs.texto(QStringLiteral("UF")), QStringLiteral("SP"));
    // A new beneficiary is stored with "0" in this column, with nothing typed for it.
    EXPECT_EQ(rs.texto(QStringLiteral("Guarda_ultimo_nosso_numero")), QStringLiteral("0"));
    EXPECT_EQ(rs.texto(QStringLiteral("ult_atualizacao")), QStringLiteral("15/03/2024 10:00:00"));

    EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário cadastrado com sucesso.")});
    EXPECT_EQ(amb.roteiro().ultima().titulo, QStringLiteral("Aviso"));
    EXPECT_TRUE(principal.comandosTituloHabilitados());
    EXPECT_TRUE(principal.acao(QStringLiteral("MnuIncTit"))->isEnabled());
    EXPECT_FALSE(registro.carregada(QStringLiteral("FrmTitulos_relaciona")));
    QCoreApplication::processEvents();
    // The processEvents call above lets a pending close or deletion run before the form's state is
    // read.
    EXPECT_TRUE(f.isNull() || !f->isVisible());

    // The list was opened with the new row selected.
    auto *l = qobject_cast<FrmCedente_relaciona *>(registro.tela(TelaCedenteLista));
    ASSERT_NE(l, nullptr);
    ASSERT_EQ(l->lvwRelaciona->quantidade(), 1);
    EXPECT_EQ(l->lvwRelaciona->linhaSelecionada(), 0);
    // The flag is off once the save has finished and the list has opened.
    EXPECT_FALSE(gbCedenteIncluido);
}

struct CasoCodigo {
    const char *nome;
    std::function<QString()> codigo; // typed; 13 digits advance by themselves
    QString mensagem;
    QString titulo;
};

TEST_F(InclusaoTeste, CodigoRecusadoAoSairDoCampoMantemOFoco)
{
    const QString valido = codigoValido(QStringLiteral("00010000123"));
    const QString outraAgencia = codigoValido(QStringLiteral("00020000123"));
    // Codes are stored trimmed, as every write of the register stores them.
    inserirCedente(codigoValido(QStringLiteral("00010000999")), QStringLiteral("JA EXISTE"));
    const QString duplicado = codigoValido(QStringLiteral("00010000999"));
    // The code's last two digits are raised by one, wrapping at 100 and padded to two digits. For
    // example, "...45" becomes "...46" and "...99" becomes "...00", so the check digits no longer
    // match.
    QString digitosErrados = valido.left(11) + QString::number((valido.mid(11).toInt() + 1) % 100).rightJustified(2, u'0');

    const CasoCodigo casos[] = {
        {"dígitos errados", [&] { return digitosErrados; }, QStringLiteral("Código do Beneficiário inválido"),
         QStringLiteral("Aviso")},
        {"agência que o banco não tem", [&] { return outraAgencia; },
         QStringLiteral("Os primeiros 4 dígitos do código do Beneficiário devem ser uma agência válida."),
         QStringLiteral("Faturix")},
        {"já cadastrado", [&] { return duplicado; }, QStringLiteral("Código do Beneficiário já cadastrado."),
         QStringLiteral("Aviso")},
        {"incompleto", [&] { return valido.left(12); },
         QStringLiteral("O Número da inscrição do Beneficiário não foi informado corretamente"), QStringLiteral("Aviso")},
    };
    // Each case opens the inclusion, types a code and is refused on leaving the field. A click on
    // Salvar must then refuse the same code with the same message.
    for (const CasoCodigo &c : casos) {
        SCOPED_TRACE(c.nome);
        // The message log is cleared each time, so the assertion that follows sees only this
        // case's message boxes.
        amb.roteiro().limpar();
        FrmCedente_inclusao *f = abrir();
        digitar(f->mskCod_cedente, c.codigo());
        // Only the 12-digit "incompleto" code needs an explicit Tab, because a 13-digit code moves
        // the focus on by itself.
        if (f->mskCod_cedente->ClipText().size() < 13)
            QTest::keyClick(f->mskCod_cedente, Qt::Key_Tab);
        ASSERT_EQ(amb.roteiro().textos(), QStringList{c.mensagem});
        EXPECT_EQ(amb.roteiro().ultima().titulo, c.titulo);
        // A refusal keeps the focus in the code field, so the user cannot move past a rejected
        // code.
        EXPECT_TRUE(f->mskCod_cedente->hasFocus());
        if (c.codigo() == outraAgencia) {
            // For the wrong agency, the first four digits ("0002") are left selected, ready to be
            // typed over.
            EXPECT_EQ(f->mskCod_cedente->selectedText(), QStringLiteral("0002"));
        }
        // The save refuses the same code with the same message.
        amb.roteiro().limpar();
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        // value(0) returns an empty string when no box appeared, so a missing refusal fails the
        // comparison instead of indexing past the end.
        EXPECT_EQ(amb.roteiro().textos().value(0), c.mensagem);
        // The form is closed and events are processed, so the next case's abrir starts from a
        // fresh form.
        f->CMDSAIR_Click();
        QCoreApplication::processEvents();
    }
    // Only the row inserted before the loop remains, so none of the four refused codes was
    // written.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("1"));
}

TEST_F(InclusaoTeste, CodigoVazioSoMarcaOCampo)
{
    FrmCedente_inclusao *f = abrir();
    f->mskCod_cedente->setFocus();
    // Leaving an empty code field opens no message box; the only sign is the tooltip checked
    // below.
    QTest::keyClick(f->mskCod_cedente, Qt::Key_Tab);
    EXPECT_TRUE(amb.roteiro().textos().isEmpty());
    EXPECT_EQ(f->mskCod_cedente->toolTip(), QStringLiteral("Informe o Código do Beneficiário"));
}

struct CasoSalva {
    const char *nome;
    std::function<void(FrmCedente_inclusao *)> mudar;
    QStringList mensagens;
};

TEST_F(InclusaoTeste, SalvarRecusaCadaCampoComSuaMensagemENadaGrava)
{
    // Each case sets all fields to accepted values directly, with setText and setClipText, so no
    // per-field check or auto-advance runs. It then applies one change and clicks Salvar.
    const QString codigo = codigoValido(QStringLiteral("00010000123"));
    // The message the CEP look-up shows for a CEP it cannot find, "99999999" in these cases; the
    // two cases that use it expect it before their own field's message.
    const QString praca = QStringLiteral("Praça não atendida por agências Quorvela ou Bancos Correspondentes.\n\n"
                                         "Para atualizar a tabela de CEP consulte o Manual do Usuário, item Atualização CEP.");
    const CasoSalva casos[] = {
        {"nome vazio",
         [](FrmCedente_inclusao *f) { f->txtNome_cedente->clear(); },
         {QStringLiteral("Informe o nome do Beneficiário")}},
        {"CNPJ inválido",
         [](FrmCedente_inclusao *f) { f->mskcod_inscricao->setClipText(QStringLiteral("11222333000182")); },
         {QStringLiteral("CNPJ Inválido")}},
        {"CPF inválido",
         [](FrmCedente_inclusao *f) {
             f->OptCPF->setChecked(true);
             f->mskcod_inscricao->setClipText(QStringLiteral("52998224726"));
         },
         {QStringLiteral("CPF Inválido")}},
        {"CPF de dígitos iguais",
         [](FrmCedente_inclusao *f) {
             f->OptCPF->setChecked(true);
             // A CPF whose eleven digits are all equal is refused with the same message as one
             // with wrong check digits.
             f->mskcod_inscricao->setClipText(QStringLiteral("11111111111"));
         },
         {QStringLiteral("CPF Inválido")}},
        {"inscrição vazia",
         [](FrmCedente_inclusao *f) { f->mskcod_inscricao->setClipText(QString()); },
         {QStringLiteral("Informe o Número da inscrição do Beneficiário")}},
        {"endereço vazio",
         [](FrmCedente_inclusao *f) { f->Txtendereco->clear(); },
         {QStringLiteral("Informe o endereço do Beneficiário")}},
        {"CEP vazio",
         [](FrmCedente_inclusao *f) { f->mskCEP->setClipText(QString()); },
         {QStringLiteral("Informe o CEP do Beneficiário")}},
        {"CEP de 7 dígitos",
         [](FrmCedente_inclusao *f) { f->mskCEP->setClipText(QStringLiteral("0131010")); },
         {QStringLiteral("O CEP deve ter 8 dígitos")}},
        {"praça não atendida sem UF",
         [](FrmCedente_inclusao *f) {
             // An index of -1 leaves the UF box with no selection.
             f->cmbUF->setCurrentIndex(-1);
             f->mskCEP->setClipText(QStringLiteral("99999999"));
         },
         {praca, QStringLiteral("Informe a UF")}},
        {"cidade vazia",
         [](FrmCedente_inclusao *f) {
             f->mskCEP->setClipText(QStringLiteral("99999999"));
             f->txtCidade->clear();
         },
         {praca, QStringLiteral("Informe a cidade do Beneficiário")}},
    };
    for (const CasoSalva &c : casos) {
        SCOPED_TRACE(c.nome);
        FrmCedente_inclusao *f = abrir();
        f->mskCod_cedente->setClipText(codigo);
        f->txtNome_cedente->setText(QStringLiteral("EMPRESA"));
        f->mskcod_inscricao->setClipText(CnpjValido);
        f->Txtendereco->setText(QStringLiteral("RUA A"));
        f->mskCEP->setClipText(QStringLiteral("01310100"));
        f->cmbUF->setCurrentIndex(f->cmbUF->findText(QStringLiteral("SP")));
        f->txtCidade->setText(QStringLiteral("SAO PAULO"));
        c.mudar(f);
        // The focus is put on the name field, so the click on Salvar always takes it from there,
        // whichever field the case changed.
        f->txtNome_cedente->setFocus();
        amb.roteiro().limpar();
        QTest::mouseClick(f->CmdConf, Qt::LeftButton);
        // Only as many leading messages as the case lists are compared. The CEP cases thus check
        // the look-up's message first and the field's own message second.
        EXPECT_EQ(amb.roteiro().textos().mid(0, c.mensagens.size()), c.mensagens);
        // A refused save leaves the inclusion open.
        EXPECT_TRUE(f->isVisible());
        f->CMDSAIR_Click();
        QCoreApplication::processEvents();
    }
    // No case wrote a row.
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("0"));
}

TEST_F(InclusaoTeste, EnterNumaCaixaComFiltroDeTeclasSalva)
{
    // The filters drop every key they do not list; Enter must still reach
    // "Salvar", the dialog's default button.
    struct Caso {
        const char *nome;
        // Each case uses a different code, so the second save is not refused as a duplicate; the
        // final count of 2 depends on this.
        const char *agenciaConta;
        QLineEdit *FrmCedente_inclusao::*caixa;
    };
    const Caso casos[] = {
        {"nome", "00010000123", &FrmCedente_inclusao::txtNome_cedente},
        {"endereço", "00010000124", &FrmCedente_inclusao::Txtendereco},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        amb.roteiro().limpar();
        QPointer<FrmCedente_inclusao> f = abrir();
        preencher(f, codigoValido(QString::fromLatin1(c.agenciaConta)));
        // A pointer to member picks which line edit of the form this case presses Enter in.
        QLineEdit *caixa = f->*c.caixa;
        caixa->setFocus();
        ASSERT_TRUE(caixa->hasFocus());
        QTest::keyClick(caixa, Qt::Key_Return);
        EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Beneficiário cadastrado com sucesso.")});
        QCoreApplication::processEvents();
        EXPECT_TRUE(f.isNull() || !f->isVisible());
    }
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("2"));
}

TEST_F(InclusaoTeste, PracaNaoAtendidaAbreUFECidadeEGravaComCpfEMesmaInscricaoDeOutro)
{
    // An existing beneficiary already holds CpfValido; the new one saved with the same CPF shows
    // that the inscription number may repeat across beneficiaries.
    inserirCedente(codigoValido(QStringLiteral("00010000999")), QStringLiteral("OUTRO"), QStringLiteral("F"), CpfValido);
    FrmCedente_inclusao *f = abrir();
    digitar(f->mskCod_cedente, codigoValido(QStringLiteral("00010000123")));
    digitar(f->txtNome_cedente, QStringLiteral("pessoa"));
    QTest::mouseClick(f->OptCPF, Qt::LeftButton);
    digitar(f->mskcod_inscricao, CpfValido);
    digitar(f->Txtendereco, QStringLiteral("rua b"));
    digitar(f->mskCEP, QStringLiteral("99999999"));
    // Leaving the CEP runs the look-up twice: once to validate, once on focus lost.
    const QString praca = QStringLiteral("Praça não atendida por agências Quorvela ou Bancos Correspondentes.\n\n"
                                         "Para atualizar a tabela de CEP consulte o Manual do Usuário, item Atualização CEP.");
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{praca, praca}));
    // Once the look-up fails, UF and city are enabled so the user can fill them by hand.
    ASSERT_TRUE(f->cmbUF->isEnabled());
    ASSERT_TRUE(f->txtCidade->isEnabled());
    f->cmbUF->setCurrentIndex(f->cmbUF->findText(QStringLiteral("PA")));
    digitar(f->txtCidade, QStringLiteral("belem"));
    amb.roteiro().limpar();
    QTest::mouseClick(f->CmdConf, Qt::LeftButton);
    // Only the last message is checked after the click.
    EXPECT_EQ(amb.roteiro().textos().last(), QStringLiteral("Beneficiário cadastrado com sucesso."));
    // The three columns are joined into one string by SQL "||", so a single value check covers
    // city, UF and inscription type.
    EXPECT_EQ(valor(QStringLiteral("select Cidade || '/' || UF || '/' || Tipo_inscricao_cedente from TBCEDENTE "
                                   "where Nome_cedente = 'PESSOA'")),
              QStringLiteral("BELEM/PA/F"));
}

TEST_F(InclusaoTeste, TrocarParaCpfGuardaOsDigitosJaDigitados)
{
    FrmCedente_inclusao *f = abrir();
    digitar(f->mskcod_inscricao, CnpjValido);
    QTest::mouseClick(f->OptCPF, Qt::LeftButton);
    EXPECT_EQ(f->mskcod_inscricao->Mask(), MascarasPadrao::Cpf);
    // The 14 CNPJ digits are cut to the first 11 when the CPF mask takes over.
    EXPECT_EQ(f->mskcod_inscricao->ClipText(), CnpjValido.left(11));
    EXPECT_EQ(f->digitosInscricao(), 11);
    amb.roteiro().limpar();
    f->CMDSAIR_Click();
}

TEST_F(InclusaoTeste, VoltarNaoGravaEDesligaOIndicador)
{
    // The flag is set beforehand, so the test can show that Voltar clears it even though nothing
    // is saved.
    gbCedenteIncluido = true;
    FrmCedente_inclusao *f = abrir();
    digitar(f->txtNome_cedente, QStringLiteral("x"));
    QTest::mouseClick(f->CMDSAIR, Qt::LeftButton);
    EXPECT_FALSE(gbCedenteIncluido);
    EXPECT_EQ(valor(QStringLiteral("select count(*) from TBCEDENTE")), QStringLiteral("0"));
}

} // namespace
} // namespace fx::registers::teste
