// The property the profile reader's fuzzer checks on every input: the
// reader never reads outside its input (the sanitizers see to that), and
// what it accepts it can write back, the same and no larger than the file.
#pragma once

#include "prf/iniformat.h"

#include <cstddef>
#include <cstdint>

namespace prffuzz {

// Null when the input holds up, else what went wrong.
inline const char* CheckProfileBytes(const uint8_t* data, size_t size) {
    auto p = pm::prf::Parse(std::span<const uint8_t>(data, size));
    if (!p)
        return nullptr;
    auto out = pm::prf::Serialize(*p);
    if (!out)
        return "an accepted profile cannot be written";
    if (out->size() > size)
        return "an accepted profile is larger than its file";
    auto again = pm::prf::Parse(*out);
    if (!again)
        return "a written profile does not read back";
    if (!(*again == *p))
        return "a written profile reads back different";
    return nullptr;
}

} // namespace prffuzz
