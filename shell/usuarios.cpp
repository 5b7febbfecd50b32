/*
 * Reads and changes TBLOGIN through the shared connection gCnnBanco, and keeps the session globals
 * gsUsuario, gsPerfil and gbAdminObrigatorio in step with it. Queries that skip the built-in users
 * pair clausulaNaoInternos with codigosInternos. The changing operations validate first and hash
 * outside the transaction, then check and write inside one, returning a message without writing
 * whenever a rule refuses.
 */
#include "shell/usuarios.h"

#include "core/arquivos/opcoes.h"
#include "core/dados/conexao.h"
#include "core/procedimentos/globais.h"
#include "core/procedimentos/usuariosinternos.h"
#include "shell/senhas.h"

#include <QVariantList>

namespace fx::Usuarios {
namespace {

// "NOT IN (?, ?, ?)" with the built-in codes; the column compares without
// regard to case.
QString clausulaNaoInternos()
{
    // One placeholder per built-in code; the count must match the values codigosInternos binds,
    // and both come from the same list in the same order.
    QStringList marcas;
    for (int i = 0; i < UsuariosInternos::todos().size(); ++i)
        marcas << QStringLiteral("?");
    return QStringLiteral("Cod_Usuario NOT IN (%1)").arg(marcas.join(QStringLiteral(", ")));
}

QVariantList codigosInternos()
{
    QVariantList v;
    for (const QString &c : UsuariosInternos::todos())
        v << c;
    return v;
}

Usuario lerUsuario(const Registros &rs)
{
    // The profile is trimmed and upper-cased on reading, so a stored "a " compares equal to
    // PerfilAdministrador.
    return Usuario{rs.texto(QStringLiteral("Cod_Usuario")), rs.texto(QStringLiteral("lembrete")),
                   rs.texto(QStringLiteral("perfil")).trimmed().toUpper()};
}

QString perfilNormalizado(const QString &perfil) { return perfil.trimmed().toUpper(); }

bool perfilValido(const QString &perfil) { return perfil == PerfilAdministrador || perfil == PerfilUsuario; }

// Checks common to inclusion and alteration; the password is required only
// when `exigeSenha`.
QString validarDados(const Dados &d, bool exigeSenha)
{
    // The checks run in this order and the first failure wins: an empty code reports
    // InformeUsuario even when the passwords also differ.
    if (d.codigo.trimmed().isEmpty())
        return Mensagens::InformeUsuario;
    if (exigeSenha && d.senha.isEmpty())
        return Mensagens::InformeSenha;
    if (d.senha != d.confirmacao)
        return Mensagens::ConfirmacaoDifere;
    if (!perfilValido(perfilNormalizado(d.perfil)))
        return Mensagens::InformePerfil;
    // The reminder and password are compared trimmed and without regard to case: password "Abc"
    // with reminder " abc " is refused; with an empty password nothing is compared.
    if (!d.senha.isEmpty() && !d.lembrete.trimmed().isEmpty()
        && d.lembrete.trimmed().compare(d.senha.trimmed(), Qt::CaseInsensitive) == 0)
        return Mensagens::LembreteIgualSenha;
    return {};
}

int contarAdministradores()
{
    // Counts only real administrators: the first bound value fills perfil = ?, and the built-in
    // codes fill the NOT IN placeholders after it.
    return int(gCnnBanco
                   .valorUnico(QStringLiteral("SELECT COUNT(*) FROM TBLOGIN WHERE perfil = ? AND ") + clausulaNaoInternos(),
                               QVariantList{PerfilAdministrador} + codigosInternos())
                   .toLongLong());
}

} // namespace

bool somenteInternos()
{
    return !gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBLOGIN WHERE ") + clausulaNaoInternos(), codigosInternos());
}

std::optional<Usuario> buscar(const QString &codigo)
{
    const Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT Cod_Usuario, lembrete, perfil FROM TBLOGIN WHERE Cod_Usuario = ?"), {codigo.trimmed()});
    if (rs.vazio())
        return std::nullopt;
    return lerUsuario(rs);
}

std::optional<Usuario> autenticar(const QString &codigo, const QString &senha)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty() || senha.isEmpty())
        return std::nullopt;
    const Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT Cod_Usuario, Senha, lembrete, perfil FROM TBLOGIN WHERE Cod_Usuario = ?"), {c});
    if (rs.vazio())
        return std::nullopt;
    const Usuario u = lerUsuario(rs);
    // INI keys compare without regard to case, like the codes.
    const QString hash = UsuariosInternos::ehInterno(u.codigo) ? Opcoes::senhaUsuarioInterno(u.codigo)
                                                               : rs.texto(QStringLiteral("Senha"));
    if (!Senhas::confere(senha, hash))
        return std::nullopt;
    return u;
}

QList<Usuario> listar()
{
    QList<Usuario> lista;
    Registros rs = gCnnBanco.consultar(
        QStringLiteral("SELECT Cod_Usuario, lembrete, perfil FROM TBLOGIN ORDER BY Cod_Usuario COLLATE NOCASE"));
    for (; !rs.fim(); rs.proximo())
        lista << lerUsuario(rs);
    return lista;
}

int administradores() { return contarAdministradores(); }

void iniciarComoAdministradorInterno()
{
    gsUsuario = UsuariosInternos::Administrador;
    gsPerfil = PerfilAdministrador;
    // gbAdminObrigatorio marks the session as the built-in administrator's; incluir reads it to
    // hand the session to the first real administrator.
    gbAdminObrigatorio = true;
}

void iniciarSessao(const Usuario &u)
{
    gsUsuario = u.codigo;
    gsPerfil = u.perfil;
    gbAdminObrigatorio = false;
}

QString incluir(const Dados &d)
{
    if (QString m = validarDados(d, true); !m.isEmpty())
        return m;
    const QString codigo = d.codigo.trimmed();
    // Checked on the trimmed code, so spaces around a built-in code do not get it past this
    // refusal.
    if (UsuariosInternos::ehInterno(codigo))
        return Mensagens::CodigoReservado;
    const QString perfil = perfilNormalizado(d.perfil);
    const QString hash = Senhas::gerarHash(d.senha); // slow: before the transaction

    Transacao t;
    // The duplicate check runs inside the transaction, right before the insert, so the check and
    // the write fall in the same transaction.
    if (gCnnBanco.existe(QStringLiteral("SELECT 1 FROM TBLOGIN WHERE Cod_Usuario = ?"), {codigo}))
        return Mensagens::UsuarioExiste;
    if (!gCnnBanco.executarUm(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, ?, ?)"),
                              {codigo, hash, d.lembrete.trimmed(), perfil}))
        throw Erro(dados::NadaGravado, QStringLiteral("O usuário não foi gravado."));
    t.confirmar();

    // Only an administrator included while the session runs as the built-in one takes the session
    // over; including a plain user leaves it as it is.
    if (gbAdminObrigatorio && perfil == PerfilAdministrador)
        iniciarSessao(Usuario{codigo, d.lembrete.trimmed(), perfil});
    return {};
}

QString alterar(const Dados &d)
{
    if (QString m = validarDados(d, false); !m.isEmpty())
        return m;
    const QString codigo = d.codigo.trimmed();
    if (UsuariosInternos::ehInterno(codigo))
        return Mensagens::InternoNaoAltera;
    const QString perfil = perfilNormalizado(d.perfil);
    // An empty password leaves hash empty, which picks the UPDATE that leaves Senha untouched.
    const QString hash = d.senha.isEmpty() ? QString() : Senhas::gerarHash(d.senha);

    Transacao t;
    const auto atual = buscar(codigo);
    if (!atual)
        return Mensagens::UsuarioNaoExiste;
    // Demoting the last real administrator is refused: with two administrators the count is 2 and
    // the change goes on; with one it is 1 and UltimoAdministrador is returned. Saving an
    // administrator again as "A" is never refused here.
    if (atual->perfil == PerfilAdministrador && perfil != PerfilAdministrador && contarAdministradores() <= 1)
        return Mensagens::UltimoAdministrador;
    const bool ok =
        hash.isEmpty()
            ? gCnnBanco.executarUm(QStringLiteral("UPDATE TBLOGIN SET lembrete = ?, perfil = ? WHERE Cod_Usuario = ?"),
                                   {d.lembrete.trimmed(), perfil, codigo})
            : gCnnBanco.executarUm(QStringLiteral("UPDATE TBLOGIN SET Senha = ?, lembrete = ?, perfil = ? WHERE Cod_Usuario = ?"),
                                   {hash, d.lembrete.trimmed(), perfil, codigo});
    if (!ok)
        throw Erro(dados::NadaGravado, QStringLiteral("O usuário não foi gravado."));
    t.confirmar();

    // Compared with the stored code and without regard to case, so altering the logged-in user
    // changes gsPerfil at once.
    if (gsUsuario.compare(atual->codigo, Qt::CaseInsensitive) == 0)
        gsPerfil = perfil;
    return {};
}

QString excluir(const QString &codigo)
{
    const QString c = codigo.trimmed();
    if (c.isEmpty())
        return Mensagens::InformeUsuario;
    if (UsuariosInternos::ehInterno(c))
        return Mensagens::InternoNaoAltera;
    if (gsUsuario.compare(c, Qt::CaseInsensitive) == 0)
        return Mensagens::UsuarioEmUso;

    Transacao t;
    const auto atual = buscar(c);
    if (!atual)
        return Mensagens::UsuarioNaoExiste;
    // The same rule as in alterar: deleting an administrator needs at least two real ones.
    if (atual->perfil == PerfilAdministrador && contarAdministradores() <= 1)
        return Mensagens::UltimoAdministrador;
    if (!gCnnBanco.executarUm(QStringLiteral("DELETE FROM TBLOGIN WHERE Cod_Usuario = ?"), {c}))
        throw Erro(dados::NadaGravado, QStringLiteral("O usuário não foi excluído."));
    t.confirmar();
    return {};
}

} // namespace fx::Usuarios
