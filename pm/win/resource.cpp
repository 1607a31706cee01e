#include "win/resource.h"

#include "pm/bsemod.h"

#include <dlfcn.h>

namespace pm::win {

const PMRESOURCE* FindResource(HMODULE hmod, USHORT type, USHORT id) {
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
    if (!table)
        return nullptr;
    for (const PMRESOURCE* r = table(); r && r->type; ++r)
        if (r->type == type && r->id == id)
            return r;
    return nullptr;
}

} // namespace pm::win
