// datecheck: the typed digits of a date field, ddmmyyyy.

#include "bank/bancos.h"
#include "tests/bank/carga.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Every case goes through the single exported datecheck: the answer must match the table, the
// caller's buffer must come back unchanged, and a null pointer gets its own answer.
TEST(Datecheck, DatasDoCalendario)
{
    const struct {
        const char *data;
        int32_t resultado;
    } casos[] = {
        {"15032024", BANCOS_DATA_VALIDA},
        {"29022024", BANCOS_DATA_VALIDA}, // leap year
        {"29022000", BANCOS_DATA_VALIDA}, // divisible by 400
        {"29022023", BANCOS_DATA_INEXISTENTE},
        {"29021900", BANCOS_DATA_INEXISTENTE}, // divisible by 100 only
        {"30022024", BANCOS_DATA_INEXISTENTE},
        {"28022023", BANCOS_DATA_VALIDA},
        {"30042024", BANCOS_DATA_VALIDA},
        {"31042024", BANCOS_DATA_INEXISTENTE},
        {"31062024", BANCOS_DATA_INEXISTENTE},
        {"31122024", BANCOS_DATA_VALIDA},
        {"32012024", BANCOS_DATA_INEXISTENTE},
        {"00052024", BANCOS_DATA_INEXISTENTE},
        {"15002024", BANCOS_DATA_INEXISTENTE},
        {"15132024", BANCOS_DATA_INEXISTENTE},
        {"01010000", BANCOS_DATA_INEXISTENTE},
        {"01010001", BANCOS_DATA_VALIDA},
        {"31129999", BANCOS_DATA_VALIDA},
        // An incomplete or foreign text is no date.
        {"1203", BANCOS_DATA_MAL_FORMADA},
        {"2902202", BANCOS_DATA_MAL_FORMADA},
        {"", BANCOS_DATA_MAL_FORMADA},
        {"290220241", BANCOS_DATA_MAL_FORMADA},
        {"29/02/24", BANCOS_DATA_MAL_FORMADA},
        {"2902202a", BANCOS_DATA_MAL_FORMADA},
        {"  022024", BANCOS_DATA_MAL_FORMADA},
    };
    // simbolo loads libdatecheck.so from the program folder and looks up the export; a failure is
    // recorded as a test failure and yields null, which ASSERT_TRUE stops at before any call.
    const auto datecheck = fx::teste::simbolo<datecheck_funcao>("datecheck", "datecheck");
    ASSERT_TRUE(datecheck);
    for (const auto &caso : casos) {
        SCOPED_TRACE(caso.data);
        // The function takes a writable char *, so each case gets its own copy, and the next check
        // proves nothing was written into it.
        std::string buffer = caso.data;
        EXPECT_EQ(datecheck(buffer.data()), caso.resultado);
        EXPECT_EQ(buffer, caso.data);
    }
    EXPECT_EQ(datecheck(nullptr), BANCOS_ARGUMENTO_NULO);
}

} // namespace
