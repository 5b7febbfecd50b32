// The key filters of the data-entry fields.

#include "core/widgets/filtros.h"

#include "core/widgets/campos_teclas.h"

#include <QLineEdit>
#include <QPointer>

namespace fx {
namespace {

bool maiuscula(int c) { return c >= 'A' && c <= 'Z'; }

bool digito(int c) { return c >= '0' && c <= '9'; }

// The base letter of the key, upper-cased, kept when `aceita` says so.
template <class Aceita>
void filtrarMaiuscula(int &KeyAscii, Aceita aceita)
{
    const int c = maiusculaAnsi(letraBaseAnsi(KeyAscii));
    KeyAscii = (c == teclas::Backspace || aceita(c)) ? c : 0;
}

} // namespace

int maiusculaAnsi(int c)
{
    if (c >= 'a' && c <= 'z')
        return c - 32;
    // à-þ become À-Þ; the division sign 247 has no case.
    if (c >= 224 && c <= 254 && c != 247)
        return c - 32;
    switch (c) {
    case 154:
        return 138; // š
    case 156:
        return 140; // œ
    case 158:
        return 142; // ž
    case 255:
        return 159; // ÿ
    default:
        return c;
    }
}

int letraBaseAnsi(int c)
{
    switch (c) {
    case 138:
        return 'S'; // Š
    case 142:
        return 'Z'; // Ž
    case 154:
        return 's'; // š
    case 158:
        return 'z'; // ž
    case 159:
        return 'Y'; // Ÿ
    default:
        break;
    }
    if (c < 192 || c > 255)
        return c;
    // 192-255, "À" to "ÿ"; a blank keeps the code: "Æ", "Ð", "×", "Þ", "ß",
    // "æ", "ð", "÷", "þ". "Ø" is an O with a stroke, "Ð" a letter of its own
    // (its small form "ð" is no d).
    static constexpr char bases[] = "AAAAAA CEEEEIIII NOOOOO OUUUUY  "
                                    "aaaaaa ceeeeiiii nooooo ouuuuy y";
    static_assert(sizeof bases == 64 + 1);
    const char base = bases[c - 192];
    return base == ' ' ? c : base;
}

void FiltroTeclaTexto(int &KeyAscii)
{
    filtrarMaiuscula(KeyAscii, [](int c) { return maiuscula(c) || digito(c) || c == ' '; });
}

void FiltroTeclaEndereco(int &KeyAscii)
{
    // "," "-" "." "/" are 44 to 47, just before the digits.
    filtrarMaiuscula(KeyAscii, [](int c) { return maiuscula(c) || (c >= ',' && c <= '9') || c == ' '; });
}

void FiltroTeclaUF(int &KeyAscii)
{
    filtrarMaiuscula(KeyAscii, [](int c) { return maiuscula(c) || digito(c); });
}

void FiltroTeclaMaiuscula(int &KeyAscii) { KeyAscii = maiusculaAnsi(KeyAscii); }

void FiltroTeclaDigitos(int &KeyAscii)
{
    if (!(digito(KeyAscii) || KeyAscii == teclas::Backspace))
        KeyAscii = 0;
}

void FiltroTeclaCidade(int &KeyAscii)
{
    filtrarMaiuscula(KeyAscii, [](int c) { return maiuscula(c) || c == ' '; });
}

void FiltroTeclaValor(int &KeyAscii)
{
    if (!(digito(KeyAscii) || KeyAscii == teclas::Backspace || KeyAscii == ','))
        KeyAscii = 0;
}

void FiltroTeclaValorComPonto(int &KeyAscii)
{
    if (KeyAscii != '.')
        FiltroTeclaValor(KeyAscii);
}

void FiltroTeclaPercentual(int &KeyAscii, QStringView texto, qsizetype selecionados)
{
    FiltroTeclaValor(KeyAscii);
    if (KeyAscii == 0 || KeyAscii == ',' || KeyAscii == teclas::Backspace)
        return;
    if (texto.size() >= 3 && texto.lastIndexOf(u',') == 1 && selecionados == 0)
        KeyAscii = 0;
}

FiltroTecla filtroPercentual(QLineEdit *caixa)
{
    return [caixa = QPointer<QLineEdit>(caixa)](int &KeyAscii) {
        if (!caixa) {
            FiltroTeclaValor(KeyAscii);
            return;
        }
        FiltroTeclaPercentual(KeyAscii, caixa->text(), caixa->selectedText().size());
    };
}

void FiltroTeclaSeuNumero(int &KeyAscii)
{
    filtrarMaiuscula(KeyAscii, [](int c) { return maiuscula(c) || digito(c) || c == ' ' || c == '-' || c == '/'; });
}

void FiltroTeclaSeuNumeroComBarraInvertida(int &KeyAscii)
{
    if (KeyAscii != '\\')
        FiltroTeclaSeuNumero(KeyAscii);
}

FiltroTecla filtroComEnter(FiltroTecla filtro)
{
    return [filtro = std::move(filtro)](int &KeyAscii) {
        if (KeyAscii != teclas::Enter)
            filtro(KeyAscii);
    };
}

} // namespace fx
