#include "win/resource.h"

#include "pm/bsemod.h"

#include <dlfcn.h>

namespace pm::win {

namespace {

const PMRESOURCE* TableOf(HMODULE hmod) {
    PFNRESOURCES table = nullptr;
    if (hmod == 0) {
        void* self = dlopen(nullptr, RTLD_NOW);
        if (self)
            table = reinterpret_cast<PFNRESOURCES>(dlsym(self, "PMRESOURCES"));
    } else {
        PFN pfn = nullptr;
        char name[] = "PMRESOURCES";
        if (DosGetProcAddr(hmod, name, &pfn) == 0)
            table = reinterpret_cast<PFNRESOURCES>(reinterpret_cast<void (*)()>(pfn));
    }
    return table ? table() : nullptr;
}

} // namespace

const PMRESOURCE* FindResource(HMODULE hmod, USHORT type, USHORT id) {
    for (const PMRESOURCE* r = TableOf(hmod); r && r->type; ++r)
        if (r->type == type && r->id == id)
            return r;
    return nullptr;
}

std::vector<const PMRESOURCE*> ResourcesOfType(HMODULE hmod, USHORT type) {
    std::vector<const PMRESOURCE*> out;
    for (const PMRESOURCE* r = TableOf(hmod); r && r->type; ++r)
        if (r->type == type)
            out.push_back(r);
    return out;
}

} // namespace pm::win
