// A process that is about to paint (PmPreparePainting), without a window:
//   prepare_peer wait   says which painting libraries are loaded before the
//                       call, and again once both are (at most ten seconds);
//   prepare_peer exit   ends right after the call, while they may still be
//                       loading.
#include "pm/pm.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <dlfcn.h>
#include <string>
#include <thread>

namespace {

std::string Loaded() {
    std::string out;
    for (const char* soname : {"libcairo.so.2", "libfontconfig.so.1"}) {
        if (void* h = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD)) {
            dlclose(h);
            out += std::string(" ") + soname;
        }
    }
    return out;
}

} // namespace

int main(int argc, char** argv) {
    bool wait = argc > 1 && strcmp(argv[1], "wait") == 0;
    if (wait)
        printf("before:%s\n", Loaded().c_str());
    PmPreparePainting();
    if (!wait)
        return 0;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    std::string now;
    while ((now = Loaded()) != " libcairo.so.2 libfontconfig.so.1" &&
           std::chrono::steady_clock::now() < end)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    printf("prepared:%s\n", now.c_str());
    return 0;
}
