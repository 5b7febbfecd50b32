#pragma once

// The codes both the function's and the class's tests check.

#include <string>

namespace chkdigitcodigos {

// The bank's 44-digit bar code with a placeholder in the 5th position.
inline const std::string Banco907 = "90790100000000123452101234567890000001234000";
// Another bank's published bar code, whose general digit 3 is in place; the
// modulus 10 of all its digits (9) differs from its general digit.
inline const std::string OutroBanco = "00193373700000001000500940144816060680935031";
inline const std::string Digitos100 = [] {
    std::string s;
    for (int i = 0; i < 10; ++i)
        s += "1234567890";
    return s;
}();

} // namespace chkdigitcodigos
