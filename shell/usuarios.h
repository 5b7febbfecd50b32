#pragma once

// The users of the program (TBLOGIN: Cod_Usuario, Senha, lembrete, perfil)
// and the rules of the login and of the user administration.
//
// Profiles: "A" administrator, "U" user. The three built-in users (codes in
// core/procedimentos/usuariosinternos.h) stay in the table with an empty Senha; their
// passwords come from fxopcoes.ini, and an empty one opens no login. While
// the table holds no other user the program starts without a login, as the
// built-in administrator, and the first thing it does is have a real
// administrator created. A real administrator must always remain: the last
// one can be neither deleted nor made a plain user. Passwords are kept as
// Argon2id hashes only; the reminder is a hint and may not be the password.
//
// The operations that change the table return the refusal message to show
// (empty when the change was made and committed) and raise fx::Erro when the
// database fails.

#include <QList>
#include <QString>

#include <optional>

namespace fx::Usuarios {

inline const QString PerfilAdministrador = QStringLiteral("A");
inline const QString PerfilUsuario = QStringLiteral("U");

struct Usuario {
    QString codigo; // as stored
    QString lembrete;
    QString perfil; // "A" or "U", upper-cased
};

// TBLOGIN holds no user other than the built-in ones (or none at all).
bool somenteInternos();

// The user that code and password log in, or nothing. The code is found
// without regard to case; a built-in user is checked against its hash in
// fxopcoes.ini, any other against TBLOGIN.Senha.
std::optional<Usuario> autenticar(const QString &codigo, const QString &senha);

std::optional<Usuario> buscar(const QString &codigo);
QList<Usuario> listar(); // by code
// Real (not built-in) users of profile "A".
int administradores();

// Makes the session the built-in administrator's, with a real administrator
// still to be created (first start).
void iniciarComoAdministradorInterno();
// Makes the session the user's.
void iniciarSessao(const Usuario &u);

// The data typed on the user screen.
struct Dados {
    QString codigo;
    QString senha;
    QString confirmacao;
    QString lembrete;
    QString perfil;
};

// Includes a user. When the session still runs as the built-in administrator
// and the new user is an administrator, the session becomes the new user's.
QString incluir(const Dados &d);
// Alters the reminder and profile, and the password when one is typed (an
// empty password keeps the stored one). Altering the logged-in user updates
// the session's profile.
QString alterar(const Dados &d);
// Deletes a user: not a built-in one, not the one logged in, not the last
// administrator.
QString excluir(const QString &codigo);

// The messages of the rules.
namespace Mensagens {
inline const QString InformeUsuario = QStringLiteral("Informe o usuário.");
inline const QString InformeSenha = QStringLiteral("Informe a senha.");
inline const QString ConfirmacaoDifere = QStringLiteral("A confirmação não confere com a senha.");
inline const QString InformePerfil = QStringLiteral("Informe o perfil do usuário.");
inline const QString CodigoReservado = QStringLiteral("Este código é reservado a um usuário interno do sistema.");
inline const QString UsuarioExiste = QStringLiteral("Usuário já cadastrado.");
inline const QString UsuarioNaoExiste = QStringLiteral("Usuário não cadastrado.");
inline const QString LembreteIgualSenha = QStringLiteral("O lembrete é apenas uma dica e não pode ser a própria senha.");
inline const QString InternoNaoAltera = QStringLiteral("Os usuários internos do sistema não podem ser alterados nem excluídos.");
inline const QString UltimoAdministrador = QStringLiteral(
    "Deve existir ao menos um administrador: o último não pode ser excluído nem deixar de ser administrador.");
inline const QString UsuarioEmUso = QStringLiteral("O usuário em uso não pode ser excluído.");
} // namespace Mensagens

} // namespace fx::Usuarios
