#pragma once

// Small helpers shared by the masked-field tests.

#include "core/erro.h"

#include <QString>
#include <gtest/gtest.h>

#include "tests/support/qtgtest.h"
#include <functional>
#include <ostream>

namespace maskfieldapoio {

// Runs `acao` and returns the fx::Erro it raised; fails the test when none.
inline fx::Erro erroDe(const std::function<void()> &acao)
{
    try {
        acao();
    } catch (const fx::Erro &e) {
        return e;
    }
    ADD_FAILURE() << "nenhum erro levantado";
    return fx::Erro(0, QString());
}

} // namespace maskfieldapoio
