#include "shell/senhas.h"

#include "core/erro.h"

#include <sodium.h>

#include <QByteArray>

namespace fx::Senhas {
namespace {

void iniciarSodium()
{
    static const int estado = sodium_init(); // 0 the first time, 1 later; -1 failure
    if (estado < 0)
        throw Erro(Erro::FalhaProvedor, QStringLiteral("A biblioteca de criptografia não pôde ser iniciada."));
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
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        throw Erro(Erro::FalhaProvedor, QStringLiteral("Não foi possível proteger a senha (memória insuficiente)."));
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
    const QByteArray bytes = senha.toUtf8();
    return crypto_pwhash_str_verify(h.constData(), bytes.constData(), static_cast<unsigned long long>(bytes.size())) == 0;
}

bool ehHash(const QString &texto)
{
    return texto.trimmed().startsWith(QStringLiteral("$argon2id$")) || texto.trimmed().startsWith(QStringLiteral("$argon2i$"));
}

} // namespace fx::Senhas
