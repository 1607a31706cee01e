// WinLoadMessage and WinLoadString: texts of a module's message and
// string tables by number.
#include "kernel/apiscope.h"
#include "pm/pmdlg.h"
#include "win/resource.h"

#include <cstring>

namespace {

SHORT LoadText(HMODULE hmod, USHORT type, USHORT id, SHORT cchBufferMax, PSZ pchBuffer) {
    if (!pchBuffer || cchBufferMax <= 0)
        return 0;
    pchBuffer[0] = '\0';
    for (const PMRESOURCE* r : pm::win::ResourcesOfType(hmod, type)) {
        const auto* entries = static_cast<const PMTEXTENTRY*>(r->data);
        const size_t n = entries ? r->cb / sizeof(PMTEXTENTRY) : 0;
        for (size_t i = 0; i < n; ++i) {
            if (entries[i].id != id)
                continue;
            const char* text = entries[i].pszText ? entries[i].pszText : "";
            size_t len = std::min(strlen(text), size_t(cchBufferMax - 1));
            memcpy(pchBuffer, text, len);
            pchBuffer[len] = '\0';
            return SHORT(len);
        }
    }
    return 0;
}

} // namespace

SHORT WinLoadMessage(HAB, HMODULE hmod, USHORT idMessage, SHORT cchBufferMax, PSZ pchBuffer) try {
    pm::ApiScope scope;
    return LoadText(hmod, RT_MESSAGE, idMessage, cchBufferMax, pchBuffer);
}
PM_API_CATCH(0)

SHORT WinLoadString(HAB, HMODULE hmod, USHORT idString, SHORT cchBufferMax, PSZ pchBuffer) try {
    pm::ApiScope scope;
    return LoadText(hmod, RT_STRING, idString, cchBufferMax, pchBuffer);
}
PM_API_CATCH(0)
