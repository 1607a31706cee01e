// libFuzzer target of the .BMP reader's checks (README: "Fuzzing").
#include "bmp_check.h"

#include <cstdio>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (const char* fault = bmpfuzz::CheckBitmapBytes(data, size)) {
        std::fprintf(stderr, "bmp_fuzz: %s\n", fault);
        std::abort();
    }
    return 0;
}
