#include "shell/senhas.h"

#include "core/erro.h"
#include "platform/plataforma.h"

#include <sodium.h>

#include <QByteArray>
#include <QRegularExpression>

#include <optional>

namespace fx::Senhas {
namespace {

void iniciarSodium()
{
    static const int estado = sodium_init(); // 0 the first time, 1 later; -1 failure
    if (estado < 0)
        throw Erro(Erro::FalhaInterna, QStringLiteral("A biblioteca de criptografia não pôde ser iniciada."));
}

// The costs a stored hash asks for: memory in KiB and passes.
struct Custo {
    quint64 memoriaKiB = 0;
    quint64 passagens = 0;
};

// The costs written in a hash of libsodium's form; nothing when the
// parameters cannot be read.
std::optional<Custo> custoDoHash(const QString &hash, bool &argon2id)
{
    static const QRegularExpression forma(
        QStringLiteral("^\\$(argon2id|argon2i)\\$(?:v=[0-9]+\\$)?m=([0-9]{1,12}),t=([0-9]{1,12}),p=[0-9]{1,12}\\$"));
    const QRegularExpressionMatch m = forma.match(hash);
    if (!m.hasMatch())
        return std::nullopt;
    argon2id = m.captured(1) == QLatin1String("argon2id");
    return Custo{m.captured(2).toULongLong(), m.captured(3).toULongLong()};
}

} // namespace

QString gerarHash(const QString &senha)
{
    iniciarSodium();
    const QByteArray bytes = senha.toUtf8();
    char hash[crypto_pwhash_STRBYTES];
    // The interactive costs: about a tenth of a second at the login.
    if (crypto_pwhash_str_alg(hash, bytes.constData(), static_cast<unsigned long long>(bytes.size()),
                              crypto_pwhash_OPSLIMIT_INTERACTIVE, crypto_pwhash_MEMLIMIT_INTERACTIVE,
                              crypto_pwhash_ALG_ARGON2ID13)
        != 0)
        throw Erro(Erro::FalhaInterna, QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
    return QString::fromLatin1(hash);
}

bool confere(const QString &senha, const QString &hash)
{
    if (!ehHash(hash))
        return false;
    iniciarSodium();
    const QByteArray h = hash.trimmed().toLatin1();
    if (h.size() >= crypto_pwhash_STRBYTES)
        return false;
    // A hash carries its own costs, and a row of a restored backup or an
    // edited fxopcoes.ini may ask for any: one dearer than the program's own
    // hashes would hold the login for as long as it asks, so it is never
    // computed. Cheaper ones (older hashes) still verify; argon2i, which
    // needs more passes, is held to its own interactive costs.
    bool argon2id = true;
    const std::optional<Custo> custo = custoDoHash(hash.trimmed(), argon2id);
    if (!custo)
        return false;
    const quint64 maxMemoriaKiB = (argon2id ? crypto_pwhash_argon2id_MEMLIMIT_INTERACTIVE
                                            : crypto_pwhash_argon2i_MEMLIMIT_INTERACTIVE)
                                  / 1024;
    const quint64 maxPassagens = argon2id ? crypto_pwhash_argon2id_OPSLIMIT_INTERACTIVE
                                          : crypto_pwhash_argon2i_OPSLIMIT_INTERACTIVE;
    if (custo->memoriaKiB > maxMemoriaKiB || custo->passagens > maxPassagens) {
        plataforma::erroPadrao(
            QStringLiteral("Senha recusada sem ser conferida: o hash gravado pede %1 KiB de memória e %2 passagens,"
                           " acima do que o programa usa (%3 KiB e %4 passagens).")
                .arg(QString::number(custo->memoriaKiB), QString::number(custo->passagens), QString::number(maxMemoriaKiB),
                     QString::number(maxPassagens)));
        return false;
    }
    const QByteArray bytes = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

bool ehHash(const QString &texto)
{
    return texto.trimmed().startsWith(QStringLiteral("$argon2id$")) || texto.trimmed().startsWith(QStringLiteral("$argon2i$"));
}

} // namespace fx::Senhas
