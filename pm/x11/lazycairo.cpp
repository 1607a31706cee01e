// Loading the table of pm/x11/lazycairo.h.
#define PM_LAZYCAIRO_TABLE
#include "x11/lazycairo.h"

#include "kernel/starttrace.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <type_traits>

namespace pm {

namespace {

// A missing library or function: nothing can be painted, and a call
// through an empty table would crash somewhere less clear.
[[noreturn]] void Missing(const char* what) {
    std::fprintf(stderr, "pm: cannot paint without %s: %s\n", what, dlerror());
    std::abort();
}

void* Open(const char* soname) {
    // Its names stay its own: none of them takes another library's place.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        Missing(soname);
    return lib;
}

CairoFunctions* Load() {
    StartMark("painting libraries loading");
    auto* t = new CairoFunctions; // used until the very end
    void* cairo = Open("libcairo.so.2");
    void* fc = Open("libfontconfig.so.1");
#define PM_LAZYCAIRO_BIND_FROM(lib)                                                                \
    [&](auto& member, const char* name) {                                                          \
        member = reinterpret_cast<std::remove_reference_t<decltype(member)>>(dlsym(lib, name));    \
        if (!member)                                                                               \
            Missing(name);                                                                         \
    }
    auto fromCairo = PM_LAZYCAIRO_BIND_FROM(cairo);
    auto fromFc = PM_LAZYCAIRO_BIND_FROM(fc);
#undef PM_LAZYCAIRO_BIND_FROM
#define PM_LAZYCAIRO_CAIRO(fn) fromCairo(t->fn, #fn);
#define PM_LAZYCAIRO_FC(fn) fromFc(t->fn, #fn);
    PM_CAIRO_FUNCTIONS(PM_LAZYCAIRO_CAIRO)
    PM_FONTCONFIG_FUNCTIONS(PM_LAZYCAIRO_FC)
#undef PM_LAZYCAIRO_CAIRO
#undef PM_LAZYCAIRO_FC
    StartMark("painting libraries loaded");
    return t;
}

} // namespace

const CairoFunctions& Cairo() {
    static const CairoFunctions* t = Load();
    return *t;
}

} // namespace pm
