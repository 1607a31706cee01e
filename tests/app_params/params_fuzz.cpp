// libFuzzer target of the startup-parameter check (cmake -DPM_FUZZ=ON with
// clang; see the README's fuzzing commands).
#include "params_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* fault = paramscheck::CheckValidation(data, size)) {
        fprintf(stderr, "parameter check: %s\n", fault);
        abort();
    }
    return 0;
}
