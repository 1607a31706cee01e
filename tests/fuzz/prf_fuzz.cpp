// libFuzzer target of the profile reader (README: "Fuzzing").
#include "prf_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* fault = prffuzz::CheckProfileBytes(data, size)) {
        std::fprintf(stderr, "prf_fuzz: %s\n", fault);
        std::abort();
    }
    return 0;
}
