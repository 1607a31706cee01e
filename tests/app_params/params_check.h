// What holds for the startup-parameter check on any text: it never writes
// past what it may, a valid result is made of the letters only and checks
// valid again unchanged, an invalid one names a parameter of the text.
#pragma once

#include "app/params.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace paramscheck {

// nullptr when every property holds, else what failed.
inline const char* CheckValidation(const uint8_t* data, size_t size) {
    // A NUL ends the text, as on a command line.
    std::string typed(reinterpret_cast<const char*>(data),
                      strnlen(reinterpret_cast<const char*>(data), size));
    // Exactly the room the caller must give: the text or "/null".
    std::vector<char> buffer(std::max<size_t>(typed.size() + 1, 6), '\x7f');
    memcpy(buffer.data(), typed.c_str(), typed.size() + 1);
    USHORT valid = ValidateParameters(buffer.data(), PARAMETER_LETTERS);
    size_t n = strnlen(buffer.data(), buffer.size());
    if (n == buffer.size())
        return "no NUL within the buffer";
    std::string result(buffer.data(), n);
    if (valid == 1) {
        if (result.size() > typed.size())
            return "valid text grew";
        for (char c : result)
            if (!strchr(PARAMETER_LETTERS, c) || c == '\0')
                return "valid text holds a character that is no letter";
        std::string slashed;
        for (char c : result)
            slashed += std::string("/") + c;
        std::vector<char> again(slashed.begin(), slashed.end());
        again.resize(std::max<size_t>(slashed.size() + 1, 6), '\0');
        if (ValidateParameters(again.data(), PARAMETER_LETTERS) != 1 || result != again.data())
            return "the compact form typed with slashes does not give itself";
        return nullptr;
    }
    if (valid != 0)
        return "result neither 0 nor 1";
    if (result == "/null")
        return nullptr;
    if (result.empty())
        return "an invalid text names nothing";
    if (result.size() > typed.size())
        return "offender longer than the text";
    return nullptr;
}

} // namespace paramscheck
