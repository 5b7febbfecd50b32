// Users: the forced creation of the first administrator and the rules of
// the user administration.

#include "shell/frmusuarios.h"
#include "shell/principal.h"
#include "shell/usuarios.h"

#include "core/procedimentos/usuariosinternos.h"
#include "tests/shell/inicio_apoio.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QHash>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

namespace {

using fx::FrmPrincipal;
using fx::FrmUsuarios;
using fx::plataforma::Resposta;

// The three TBLOGIN columns the tests check, as text; all three are empty when linhaDe finds no
// row.
struct Linha {
    QString senha;
    QString lembrete;
    QString perfil;
};

// Reads one user's row through a parameter bound to the code, so the code is never spliced into
// the SQL.
Linha linhaDe(const QString &codigo)
{
    const fx::Registros rs = fx::gCnnBanco.consultar(
        QStringLiteral("SELECT Senha, lembrete, perfil FROM TBLOGIN WHERE Cod_Usuario = ?"), {codigo});
    // A missing user gives an empty Linha rather than failing, so a test can check that a row is
    // gone by comparing fields with empty strings.
    if (rs.vazio())
        return {};
    return {rs.texto(QStringLiteral("Senha")), rs.texto(QStringLiteral("lembrete")), rs.texto(QStringLiteral("perfil"))};
}

// The fixture adds nothing of its own; the amb and registro used below come from
// inicioapoio::Teste.
class Usuarios : public inicioapoio::Teste { };

TEST_F(Usuarios, PrimeiroInicioObrigaACriarUmAdministradorComSenhaProtegida)
{
    // Starting as the built-in administrator is what makes FrmPrincipal::Form_Load demand a real
    // administrator before the session goes on.
    fx::Usuarios::iniciarComoAdministradorInterno();
    int exibicoes = 0;
    // While it lives, the displayer replaces each modal display with this lambda, which plays the
    // user and returns the dialog's result as a modal exec would.
    fx::ExibidorModalTemporario exibidor([&](QWidget *w) {
        ++exibicoes;
        auto *tela = qobject_cast<FrmUsuarios *>(w);
        EXPECT_NE(tela, nullptr);
        // If some other window came up, answering Rejected lets Form_Load return; the EXPECT_NE
        // above has already recorded the failure.
        if (!tela)
            return int(QDialog::Rejected);
        EXPECT_EQ(tela->modo(), FrmUsuarios::Modo::PrimeiroAdministrador);
        // The profile combo is disabled in this mode, so the new user can only be an
        // administrator, as the perfil "A" check below confirms.
        EXPECT_FALSE(tela->CmbPerfil->isEnabled());
        tela->txtUsuario->setText(QStringLiteral("Chefe"));
        tela->txtSenha->setText(QStringLiteral("Forte#2024"));
        tela->txtConfirmacao->setText(QStringLiteral("Forte#2023"));
        tela->txtLembrete->setText(QStringLiteral("o ano"));
        // The first click is refused and the dialog stays open with result Rejected; the second
        // click, with the confirmation fixed, accepts it within the same display.
        tela->cmdIncluir_Click(); // refused: the confirmation differs
        EXPECT_EQ(tela->result(), int(QDialog::Rejected));
        tela->txtConfirmacao->setText(QStringLiteral("Forte#2024"));
        tela->cmdIncluir_Click();
        return tela->result();
    });
    // Two Ok answers are queued, one for each box: first the mismatch message, then the success
    // message, in the order checked below.
    amb.roteiro().responder(Resposta::Ok).responder(Resposta::Ok);

    FrmPrincipal p(registro);
    ASSERT_TRUE(p.Form_Load());
    // One display only: the retry happened inside the same dialog and did not reopen it.
    EXPECT_EQ(exibicoes, 1);
    EXPECT_EQ(amb.roteiro().textos(), (QStringList{QStringLiteral("A confirmação não confere com a senha."),
                                                   QStringLiteral("Administrador incluído com sucesso.")}));

    // The user typed Chefe, but the row is looked up as CHEFE, while the session name below keeps
    // the typed case.
    const Linha l = linhaDe(QStringLiteral("CHEFE"));
    EXPECT_EQ(l.perfil, QStringLiteral("A"));
    // The stored password is an Argon2id hash in its standard encoded form, never the plain text;
    // confere accepts the real password and rejects the one-digit-off attempt.
    EXPECT_TRUE(l.senha.startsWith(QStringLiteral("$argon2id$"))) << l.senha.toStdString();
    EXPECT_FALSE(l.senha.contains(QStringLiteral("Forte")));
    EXPECT_TRUE(fx::Senhas::confere(QStringLiteral("Forte#2024"), l.senha));
    EXPECT_FALSE(fx::Senhas::confere(QStringLiteral("Forte#2023"), l.senha));
    EXPECT_EQ(l.lembrete, QStringLiteral("o ano"));
    // The session goes on as the new administrator.
    EXPECT_FALSE(fx::gbAdminObrigatorio);
    EXPECT_EQ(fx::gsUsuario, QStringLiteral("Chefe"));
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("A"));
    // A real user now exists, so the database no longer holds only the internal users.
    EXPECT_FALSE(fx::Usuarios::somenteInternos());
}

TEST_F(Usuarios, PrimeiroInicioSemAdministradorEncerra)
{
    // Leaving the form with Voltar creates no administrator, so Form_Load returns false after one
    // message, and the exit timer is not started.
    fx::Usuarios::iniciarComoAdministradorInterno();
    fx::ExibidorModalTemporario exibidor([](QWidget *w) {
        qobject_cast<FrmUsuarios *>(w)->cmdVoltar_Click();
        return qobject_cast<QDialog *>(w)->result();
    });
    // A single Ok answers the message telling the user that an administrator must be registered.
    amb.roteiro().responder(Resposta::Ok);
    FrmPrincipal p(registro);
    EXPECT_FALSE(p.Form_Load());
    EXPECT_TRUE(amb.roteiro().ultima().texto.startsWith(QStringLiteral("É necessário cadastrar um administrador")));
    EXPECT_TRUE(fx::Usuarios::somenteInternos());
    EXPECT_FALSE(p.tmrSair()->isActive());
}

TEST_F(Usuarios, RegrasDeInclusao)
{
    inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("x"), QStringLiteral("A"));
    // GERENTE, an administrator, is the session user, so the rules below are checked as an
    // administrator would meet them.
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
    // The Dados fields are code, password, confirmation, hint and profile; an empty recusa means
    // the inclusion is expected to succeed.
    const struct {
        fx::Usuarios::Dados d;
        QString recusa;
    } casos[] = {
        {{"", "a", "a", "", "U"}, QStringLiteral("Informe o usuário.")},
        {{"NOVO", "", "", "", "U"}, QStringLiteral("Informe a senha.")},
        {{"NOVO", "abc", "abd", "", "U"}, QStringLiteral("A confirmação não confere com a senha.")},
        {{"NOVO", "abc", "abc", "", "X"}, QStringLiteral("Informe o perfil do usuário.")},
        {{"NOVO", "Segredo", "Segredo", " segredo ", "U"},
         QStringLiteral("O lembrete é apenas uma dica e não pode ser a própria senha.")},
        {{"admin", "abc", "abc", "", "A"}, QStringLiteral("Este código é reservado a um usuário interno do sistema.")},
        {{"Treina", "abc", "abc", "", "U"}, QStringLiteral("Este código é reservado a um usuário interno do sistema.")},
        {{"gerente", "abc", "abc", "", "U"}, QStringLiteral("Usuário já cadastrado.")},
        {{"NOVO", "abc", "abc", "dica", "u"}, QString()},
    };
    // The cases run in order against one database. Case does not matter for reserved or existing
    // codes ("admin", "gerente"). A hint equal to the password, ignoring case and surrounding
    // spaces, is refused, and a lowercase "u" profile is accepted.
    for (const auto &c : casos) {
        SCOPED_TRACE(c.d.codigo.toStdString() + "/" + c.recusa.toStdString());
        // incluir returns the refusal text, or an empty string when it wrote the row.
        EXPECT_EQ(fx::Usuarios::incluir(c.d), c.recusa);
    }
    // The lowercase "u" given for NOVO was stored as "U".
    EXPECT_EQ(linhaDe(QStringLiteral("novo")).perfil, QStringLiteral("U"));
    // Only one NOVO and one GERENTE: the refused inclusions wrote nothing.
    EXPECT_EQ(fx::gCnnBanco.valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBLOGIN")).toInt(), 5);
    // The session is the same.
    EXPECT_EQ(fx::gsUsuario, QStringLiteral("GERENTE"));
}

TEST_F(Usuarios, UltimoAdministradorInternosEUsuarioEmUsoProtegidos)
{
    inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("x"), QStringLiteral("A"));
    inicioapoio::criarUsuario(QStringLiteral("OPERADOR"), QStringLiteral("y"), QStringLiteral("U"));
    // The session user is OPERADOR, a plain user, so deleting OPERADOR hits the "in use" rule
    // rather than a permission rule.
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("OPERADOR")));

    // The built-in administrators do not count: GERENTE is the last real one.
    EXPECT_EQ(fx::Usuarios::administradores(), 1);
    const QString ultimoAdministrador = QStringLiteral(
        "Deve existir ao menos um administrador: o último não pode ser excluído nem deixar de ser administrador.");
    const QString interno = QStringLiteral("Os usuários internos do sistema não podem ser alterados nem excluídos.");
    // The lowercase code still finds GERENTE. Deleting him and demoting him to "U" are both
    // refused, because the internal administrators are not counted.
    EXPECT_EQ(fx::Usuarios::excluir(QStringLiteral("gerente")), ultimoAdministrador);
    EXPECT_EQ(fx::Usuarios::alterar({"GERENTE", "", "", "", "U"}), ultimoAdministrador);
    // Internal users are refused for both deletion and alteration, whatever the letter case of
    // their code.
    EXPECT_EQ(fx::Usuarios::excluir(QStringLiteral("ADMIN")), interno);
    EXPECT_EQ(fx::Usuarios::alterar({"superv", "n", "n", "", "A"}), interno);
    EXPECT_EQ(fx::Usuarios::excluir(QStringLiteral("operador")), QStringLiteral("O usuário em uso não pode ser excluído."));
    EXPECT_EQ(fx::Usuarios::excluir(QStringLiteral("NINGUEM")), QStringLiteral("Usuário não cadastrado."));
    // The refusals left GERENTE's profile unchanged.
    EXPECT_EQ(linhaDe(QStringLiteral("GERENTE")).perfil, QStringLiteral("A"));

    // With a second administrator the first may go.
    EXPECT_EQ(fx::Usuarios::alterar({"OPERADOR", "nova", "nova", "", "A"}), QString());
    // Promoting the logged-in OPERADOR updates gsPerfil at once, and the new password "nova"
    // authenticates.
    EXPECT_EQ(fx::gsPerfil, QStringLiteral("A")); // the logged-in user's own profile follows
    EXPECT_TRUE(fx::Usuarios::autenticar(QStringLiteral("OPERADOR"), QStringLiteral("nova")).has_value());
    // With OPERADOR now an administrator there are two, so GERENTE may be deleted.
    EXPECT_EQ(fx::Usuarios::excluir(QStringLiteral("GERENTE")), QString());
    EXPECT_FALSE(fx::Usuarios::buscar(QStringLiteral("GERENTE")));

    // An alteration without a password keeps the stored one.
    const QString hash = linhaDe(QStringLiteral("OPERADOR")).senha;
    // Empty password and confirmation mean "keep the stored hash"; only the hint changes.
    EXPECT_EQ(fx::Usuarios::alterar({"OPERADOR", "", "", "outra dica", "A"}), QString());
    EXPECT_EQ(linhaDe(QStringLiteral("OPERADOR")).senha, hash);
    EXPECT_EQ(linhaDe(QStringLiteral("OPERADOR")).lembrete, QStringLiteral("outra dica"));
}

TEST_F(Usuarios, TelaDeUsuariosIncluiEExcluiComConfirmacao)
{
    inicioapoio::criarUsuario(QStringLiteral("GERENTE"), QStringLiteral("x"), QStringLiteral("A"));
    fx::Usuarios::iniciarSessao(*fx::Usuarios::buscar(QStringLiteral("GERENTE")));
    FrmUsuarios tela;
    // With only GERENTE created, the list starts at four entries, and each inclusion through the
    // screen adds one.
    EXPECT_EQ(tela.lvwUsuarios->topLevelItemCount(), 4);
    EXPECT_EQ(tela.txtSenha->echoMode(), QLineEdit::Password);
    EXPECT_EQ(tela.txtConfirmacao->echoMode(), QLineEdit::Password);

    tela.txtUsuario->setText(QStringLiteral("CAIXA"));
    tela.txtSenha->setText(QStringLiteral("c41x4"));
    tela.txtConfirmacao->setText(QStringLiteral("c41x4"));
    tela.definirPerfil(QStringLiteral("U"));
    // One Ok for the success box that inclusion shows.
    amb.roteiro().responder(Resposta::Ok);
    tela.cmdIncluir_Click();
    EXPECT_EQ(tela.lvwUsuarios->topLevelItemCount(), 5);
    // The password field is cleared after a successful inclusion.
    EXPECT_TRUE(tela.txtSenha->text().isEmpty());
    EXPECT_EQ(linhaDe(QStringLiteral("CAIXA")).perfil, QStringLiteral("U"));

    // "No" to the question keeps the user.
    tela.txtUsuario->setText(QStringLiteral("CAIXA"));
    // The first confirmation is answered No and the user stays; the second gets Yes, then Ok for
    // the success box.
    amb.roteiro().responder(Resposta::Nao);
    tela.cmdExcluir_Click();
    EXPECT_TRUE(fx::Usuarios::buscar(QStringLiteral("CAIXA")));
    amb.roteiro().responder(Resposta::Sim).responder(Resposta::Ok);
    tela.cmdExcluir_Click();
    EXPECT_FALSE(fx::Usuarios::buscar(QStringLiteral("CAIXA")));
    EXPECT_EQ(
        amb.roteiro().textos(),
        (QStringList{QStringLiteral("Usuário incluído com sucesso."), QStringLiteral("Confirma exclusão do usuário CAIXA ?"),
                     QStringLiteral("Confirma exclusão do usuário CAIXA ?"), QStringLiteral("Usuário excluído com sucesso.")}));
    // Index 1 is the first confirmation question, whose default button is No, so pressing Enter
    // does not delete.
    EXPECT_EQ(amb.roteiro().mostradas().at(1).padrao, Resposta::Nao);
}

// Alt with a letter must reach one control only: two captions sharing a
// letter make Alt+S cycle between "Senha" and "Salvar" instead of saving.
TEST_F(Usuarios, CadaLetraSublinhadaLevaAUmSoControle)
{
    // Both modes are checked, since each shows a different set of controls.
    for (const FrmUsuarios::Modo modo : {FrmUsuarios::Modo::PrimeiroAdministrador, FrmUsuarios::Modo::Administracao}) {
        FrmUsuarios tela(modo);
        QStringList textos;
        // Only labels with a buddy count, because a label's Alt letter reaches a control only
        // through its buddy; hidden buttons are skipped.
        for (const QLabel *l : tela.findChildren<QLabel *>())
            if (l->buddy())
                textos << l->text();
        for (const QAbstractButton *b : tela.findChildren<QAbstractButton *>())
            if (!b->isHidden())
                textos << b->text();
        QHash<QChar, QString> donos;
        for (const QString &t : textos) {
            // The letter after the first '&' is the mnemonic; a caption without one, or ending in
            // '&', has no letter and is skipped.
            const qsizetype i = t.indexOf(u'&');
            if (i < 0 || i + 1 >= t.size())
                continue;
            // Lowercased because Alt+S and Alt+s are the same key, so "&Senha" and "&Salvar" both
            // give 's' and the second one fails.
            const QChar letra = t.at(i + 1).toLower();
            EXPECT_FALSE(donos.contains(letra))
                << "'" << letra.toLatin1() << "' em " << qPrintable(donos.value(letra)) << " e " << qPrintable(t);
            donos.insert(letra, t);
        }
    }
}

} // namespace
