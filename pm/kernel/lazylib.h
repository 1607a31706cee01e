// Libraries that few processes need (the sound device, the session bus),
// opened at their first use and not at every process's start: a tool that
// never beeps loads neither them nor the dozen libraries they pull in.
//
// A user lists the functions once, X(name) each, and keeps a table of them:
//   #define SOUND_FUNCTIONS(X) X(snd_pcm_open) X(snd_pcm_close)
//   struct Sound { SOUND_FUNCTIONS(PM_LAZY_MEMBER) };
//   const Sound* s = pm::LoadLazy<Sound>("libasound.so.2", [](Sound& t, void* lib) {
//       return true SOUND_FUNCTIONS(PM_LAZY_BIND);
//   });
//   s->snd_pcm_open(...);
#pragma once

#include <dlfcn.h>

// A member named after the function, of its type.
#define PM_LAZY_MEMBER(fn) decltype(&::fn) fn = nullptr;
// Inside the filler: binds t.fn from lib, and the filler fails if it is missing.
#define PM_LAZY_BIND(fn) &&(t.fn = reinterpret_cast<decltype(&::fn)>(dlsym(lib, #fn))) != nullptr

namespace pm {

// The table of the library of that soname, or null when the library or one
// of its functions is missing. The library stays loaded and the table
// lives as long as the process; call it once per table (a function-local
// static).
template <class Table>
const Table* LoadLazy(const char* soname, bool (*fill)(Table& t, void* lib)) {
    // Its names stay its own: none of them takes another library's place.
    void* lib = dlopen(soname, RTLD_NOW | RTLD_LOCAL);
    if (!lib)
        return nullptr;
    auto* t = new Table;
    if (fill(*t, lib))
        return t;
    delete t;
    dlclose(lib);
    return nullptr;
}

} // namespace pm
