/*
 * Exposes the check digit calculation to C callers through an opaque chkdigit_objeto, which
 * chkdigit_criar allocates and chkdigit_liberar frees. Each Calcular call fills a zeroed
 * RegDigitoBarras and passes it to ::chkdigit. The object keeps the return code of that call for
 * chkdigit_CodigoRetorno. Every exported function writes its answer into the caller's buffer as a
 * zero-terminated text. It returns 0 on success, or -1 when the object is null or the buffer is
 * too small.
 */
#include "chkdigit/chkdigit.h"

#include <cstdio>
#include <cstring>
#include <new>

namespace fx {

// The object that scripts create by name. It wraps the plain function with a
// RegDigitoBarras request and remembers the return code of its last
// calculation, which a script reads after a blank answer to learn why.
class chkdigit {
public:
    // A null type leaves the request's Tipo field all zero bytes.
    char CalcularModulo10(const char *pNumero) { return calcular(nullptr, pNumero); }
    char CalcularCodigoBarras(const char *pTipo, const char *pNumero) { return calcular(pTipo, pNumero); }
    const char *CodigoRetorno() const { return m_retorno; }

private:
    static constexpr size_t MaiorNumero = 100;
    static constexpr size_t MaiorTipo = 3;

    // A text taken up to its first zero byte or its maximum length; a null
    // text is empty.
    static size_t estreitar(const char *texto, size_t maximo, char *destino)
    {
        // destino must hold maximo + 1 bytes, and a longer text is cut, so a 150-character number
        // keeps only its first 100.
        size_t n = 0;
        if (texto != nullptr) {
            while (n < maximo && texto[n] != '\0') {
                destino[n] = texto[n];
                ++n;
            }
        }
        destino[n] = '\0';
        return n;
    }

    char calcular(const char *pTipo, const char *pNumero)
    {
        char numero[MaiorNumero + 1];
        char tipo[MaiorTipo + 1];
        const size_t comprimento = estreitar(pNumero, MaiorNumero, numero);
        const size_t comprimentoTipo = estreitar(pTipo, MaiorTipo, tipo);

        // An empty or null number never reaches ::chkdigit: the answer is a blank and the return
        // code is the invalid-size one.
        if (comprimento == 0) {
            std::memcpy(m_retorno, CHKDIGIT_TAMANHO_INVALIDO, 2);
            return ' ';
        }

        RegDigitoBarras registro;
        // Zeroing first leaves the unused tail of Numero and Tipo as zero bytes, since only the
        // measured lengths are copied in.
        std::memset(&registro, 0, sizeof registro);
        registro.Funcao[0] = CHKDIGIT_FUNCAO_BARRAS;
        std::memcpy(registro.Tipo, tipo, comprimentoTipo);
        std::memcpy(registro.Numero, numero, comprimento);
        char tamanho[4];
        // Three digits with leading zeros: a length of 7 gives "007", and the largest possible
        // length, 100, still fits.
        std::snprintf(tamanho, sizeof tamanho, "%03zu", comprimento);
        std::memcpy(registro.Tamanho, tamanho, sizeof registro.Tamanho);
        registro.Digito[0] = ' ';

        ::chkdigit(&registro);

        std::memcpy(m_retorno, registro.Retorno, 2);
        // Only the calculated code yields the digit; any other code answers a blank.
        return std::memcmp(registro.Retorno, CHKDIGIT_CALCULADO, 2) == 0 ? registro.Digito[0] : ' ';
    }

    char m_retorno[3] = {'0', '0', '\0'};
};

} // namespace fx

struct chkdigit_objeto {
    fx::chkdigit classe;
};

namespace {

int32_t escrever(char *destino, size_t capacidade, const char *texto, size_t comprimento)
{
    // The buffer needs room for the text and its zero byte, so a digit needs capacity 2 and the
    // return code 3. A buffer that is too small is left empty and -1 is returned.
    if (destino == nullptr || capacidade == 0)
        return -1;
    if (capacidade < comprimento + 1) {
        destino[0] = '\0';
        return -1;
    }
    std::memcpy(destino, texto, comprimento);
    destino[comprimento] = '\0';
    return 0;
}

int32_t semObjeto(char *destino, size_t capacidade)
{
    // Empties the buffer when there is one, and fails whatever escrever answered.
    escrever(destino, capacidade, "", 0);
    return -1;
}

} // namespace

// Null when allocation fails; the other entry points then answer -1 with an empty buffer.
extern "C" CHKDIGIT_API chkdigit_objeto *chkdigit_criar(void) { return new (std::nothrow) chkdigit_objeto; }

extern "C" CHKDIGIT_API void chkdigit_liberar(chkdigit_objeto *objeto) { delete objeto; }

extern "C" CHKDIGIT_API int32_t chkdigit_CalcularModulo10(chkdigit_objeto *objeto, const char *pNumero, char *pVal,
                                                          size_t capacidade)
{
    if (objeto == nullptr)
        return semObjeto(pVal, capacidade);
    const char digito = objeto->classe.CalcularModulo10(pNumero);
    return escrever(pVal, capacidade, &digito, 1);
}

extern "C" CHKDIGIT_API int32_t chkdigit_CalcularCodigoBarras(chkdigit_objeto *objeto, const char *pTipo, const char *pNumero,
                                                              char *pVal, size_t capacidade)
{
    if (objeto == nullptr)
        return semObjeto(pVal, capacidade);
    const char digito = objeto->classe.CalcularCodigoBarras(pTipo, pNumero);
    return escrever(pVal, capacidade, &digito, 1);
}

extern "C" CHKDIGIT_API int32_t chkdigit_CodigoRetorno(const chkdigit_objeto *objeto, char *pVal, size_t capacidade)
{
    if (objeto == nullptr)
        return semObjeto(pVal, capacidade);
    return escrever(pVal, capacidade, objeto->classe.CodigoRetorno(), 2);
}
