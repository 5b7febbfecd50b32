// Stored password hashes carry their own costs: one dearer than the
// program's own is refused as a wrong password without being computed, and
// standard error says why; cheaper ones (older hashes) still verify.

#include "shell/frmlogin.h"
#include "shell/senhas.h"

#include "core/arquivos/caminhos.h"
#include "core/arquivos/log.h"
#include "core/procedimentos/usuariosinternos.h"
#include "tests/shell/inicio_apoio.h"

#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>

#include <sodium.h>

#include <functional>
#include <string>

namespace {

using fx::frmLogin;
using fx::plataforma::Resposta;

// A real hash of the password with the costs given (memory in bytes).
QString hashComCusto(const QString &senha, unsigned long long passagens, size_t memoria, int algoritmo)
{
    EXPECT_GE(sodium_init(), 0);
    const QByteArray b = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    EXPECT_EQ(
        crypto_pwhash_str_alg(hash, b.constData(), static_cast<unsigned long long>(b.size()), passagens, memoria, algoritmo), 0);
    return QString::fromLatin1(hash);
}

// A hash of the program with its costs written over: `parametros` in place
// of "m=...,t=...,p=...".
QString comParametros(const QString &hash, const QString &parametros)
{
    QStringList partes = hash.split(u'$');
    EXPECT_EQ(partes.size(), 6) << hash.toStdString();
    partes[3] = parametros;
    return partes.join(u'$');
}

const char *const Recusa =
    "Faturix: Senha recusada sem ser conferida: o hash gravado pede %1 KiB de memória e %2 passagens, acima do que o "
    "programa usa (%3 KiB e %4 passagens).\n";

TEST(SenhasCusto, HashMaisCaroQueODoProgramaERecusadoEODeCustoMenorConfere)
{
    const QString senha = QStringLiteral("s3nh@ boa");
    const QString doPrograma = fx::Senhas::gerarHash(senha);
    const struct {
        const char *caso;
        std::function<QString()> hash;
        bool confere;
        QString erroPadrao;
    } casos[] = {
        {"do programa", [&] { return doPrograma; }, true, QString()},
        {"mais barato", [&] { return hashComCusto(senha, 1, 8u << 20, crypto_pwhash_ALG_ARGON2ID13); }, true, QString()},
        {"argon2i interativo",
         [&] {
             return hashComCusto(senha, crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE, crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE,
                                 crypto_pwhash_ALG_ARGON2I13);
         },
         true, QString()},
        {"uma passagem a mais", [&] { return hashComCusto(senha, 3, 64u << 20, crypto_pwhash_ALG_ARGON2ID13); }, false,
         QString::fromUtf8(Recusa).arg(QStringLiteral("65536"), QStringLiteral("3"), QStringLiteral("65536"),
                                       QStringLiteral("2"))},
        {"o dobro da memoria", [&] { return hashComCusto(senha, 1, 128u << 20, crypto_pwhash_ALG_ARGON2ID13); }, false,
         QString::fromUtf8(Recusa).arg(QStringLiteral("131072"), QStringLiteral("1"), QStringLiteral("65536"),
                                       QStringLiteral("2"))},
        {"argon2i com uma passagem a mais",
         [&] { return hashComCusto(senha, 5, crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE, crypto_pwhash_ALG_ARGON2I13); }, false,
         QString::fromUtf8(Recusa).arg(QStringLiteral("32768"), QStringLiteral("5"), QStringLiteral("32768"),
                                       QStringLiteral("4"))},
        // Computed, this one would hold the login for days.
        {"4 GiB e quatro bilhoes de passagens",
         [&] { return comParametros(doPrograma, QStringLiteral("m=4194304,t=4294967295,p=1")); }, false,
         QString::fromUtf8(Recusa).arg(QStringLiteral("4194304"), QStringLiteral("4294967295"), QStringLiteral("65536"),
                                       QStringLiteral("2"))},
        {"parametros ilegiveis", [&] { return comParametros(doPrograma, QStringLiteral("m=lots,t=2,p=1")); }, false, QString()},
        {"sem parametros", [&] { return comParametros(doPrograma, QString()); }, false, QString()},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.caso);
        const QString hash = c.hash();
        ::testing::internal::CaptureStderr();
        const bool confere = fx::Senhas::confere(senha, hash);
        const QString erroPadrao = QString::fromStdString(::testing::internal::GetCapturedStderr());
        EXPECT_EQ(confere, c.confere) << hash.toStdString();
        EXPECT_EQ(erroPadrao, c.erroPadrao);
    }
}

class LoginCusto : public inicioapoio::Teste {
protected:
    void SetUp() override
    {
        fx::gsUsuario.clear();
        fx::gsPerfil.clear();
    }
};

// The right password against a dearer hash, of a row of TBLOGIN (a restored
// backup) or of a built-in user in fxopcoes.ini: the login says what it says
// of a wrong password, and only standard error tells why.
TEST_F(LoginCusto, HashMaisCaroEntraComoSenhaErrada)
{
    const QString caro = hashComCusto(QStringLiteral("certa"), 3, 64u << 20, crypto_pwhash_ALG_ARGON2ID13);
    inicioapoio::criarUsuario(QStringLiteral("MARIA"), QStringLiteral("outra"), QStringLiteral("A"));
    fx::gCnnBanco.executar(QStringLiteral("INSERT INTO TBLOGIN (Cod_Usuario, Senha, lembrete, perfil) VALUES (?, ?, '', 'A')"),
                           {QStringLiteral("JOAO"), caro});
    fx::Ini::escrever(fx::Opcoes::arquivo(), u"usuarios", fx::UsuariosInternos::Supervisao, caro);

    for (const QString &usuario : {QStringLiteral("JOAO"), fx::UsuariosInternos::Supervisao}) {
        SCOPED_TRACE(usuario.toStdString());
        frmLogin login;
        ASSERT_EQ(login.Form_Load(), frmLogin::Inicio::PedirSenha);
        QSignalSpy autenticado(&login, &frmLogin::autenticado);
        amb.roteiro().limpar();
        amb.roteiro().responder(Resposta::Ok);
        login.txtUsuario->setText(usuario);
        login.txtSenha->setText(QStringLiteral("certa"));
        ::testing::internal::CaptureStderr();
        login.cmdOk_Click();
        const std::string erroPadrao = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(autenticado.count(), 0);
        EXPECT_TRUE(fx::gsUsuario.isEmpty());
        EXPECT_EQ(amb.roteiro().textos(), QStringList{QStringLiteral("Usuário ou senha inválidos.")});
        EXPECT_EQ(login.tentativasRestantes(), frmLogin::MaximoTentativas - 1);
        EXPECT_EQ(QString::fromStdString(erroPadrao),
                  QString::fromUtf8(Recusa).arg(QStringLiteral("65536"), QStringLiteral("3"), QStringLiteral("65536"),
                                                QStringLiteral("2")));
    }
    // fxmain.log keeps only the lines the program writes there on purpose.
    EXPECT_FALSE(QFile::exists(fx::arquivoLog()));
}

} // namespace
