#pragma once

#include <QString>
#include <stdexcept>

namespace fx {

// The database engine's own text of a failure, with its extended result
// code. It is English and never part of what the user reads: it goes to
// fxmain.log with the box that tells the failure (plataforma::Caixa), so
// that the log explains the box.
struct TextoDoMotor {
    int codigo = 0;
    QString texto;

    bool vazio() const { return texto.trimmed().isEmpty(); }
    bool operator==(const TextoDoMotor &) const = default;
};

// The one error type of the program: a number the callers test and a text
// the user is shown. Procedures without their own handler let it reach the
// caller that has one. An error of the database engine also keeps the
// engine's extended result code and its own text (the cause), apart from
// the text for the user, which is the sentence alone. The error carries the
// engine's text to the place that shows it: a box made there takes it along
// (core/widgets/falhas.h), and it goes to fxmain.log with that box and to
// standard error.
class Erro : public std::runtime_error {
public:
    // Numbers the screens test for.
    static constexpr int SemImpressora = 482;
    static constexpr int DiscoCheioCompactacao = 5;
    static constexpr int Estouro = 6;
    static constexpr int DiscoCheio = 61;
    static constexpr int PermissaoNegada = 70;
    static constexpr int ErroCaminho = 75;
    static constexpr int ErroProposital = 999;
    static constexpr int FalhaInterna = 51;         // a library or the database engine failed in a way the program cannot tell
    static constexpr int ControleInexistente = 438; // a screen lacks a control asked for by name
    static constexpr int Cancelado = 32755;
    static constexpr int FalhaProvedor = -2147467259; // rule violation, e.g. a duplicate key

    Erro(int numero, const QString &descricao)
        : std::runtime_error(descricao.toStdString())
        , m_numero(numero)
        , m_descricao(descricao)
    { }

    // An error of the database engine: the sentence for the user, the
    // engine's extended result code and its text (kept apart from the
    // sentence).
    Erro(int numero, const QString &mensagem, int codigoBanco, const QString &causa)
        : Erro(numero, mensagem)
    {
        m_codigoBanco = codigoBanco;
        m_causa = causa;
    }

    int numero() const noexcept { return m_numero; }
    const QString &descricao() const noexcept { return m_descricao; }
    // The engine's extended result code; 0 when the error is not the engine's.
    int codigoBanco() const noexcept { return m_codigoBanco; }
    // The engine's own text, for the log; empty when the error is not the
    // engine's.
    const QString &causa() const noexcept { return m_causa; }
    // The engine's code and text together, as a box takes them for the log.
    TextoDoMotor textoDoMotor() const { return {m_codigoBanco, m_causa}; }

private:
    int m_numero;
    QString m_descricao;
    int m_codigoBanco = 0;
    QString m_causa;
};

// The cause of a failure as the user reads it: the text of an fx::Erro, else
// the exception's own text.
inline QString causaDaFalha(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->descricao();
    return QString::fromLocal8Bit(e.what());
}

// The engine's text of a failure, when it is an error of the engine; else
// empty.
inline TextoDoMotor textoDoMotorDa(const std::exception &e)
{
    if (const auto *erro = dynamic_cast<const Erro *>(&e))
        return erro->textoDoMotor();
    return {};
}

} // namespace fx
