// The profile entry points: arguments are checked here, the file work is in
// store.cpp.
#include "pm/pmshl.h"

#include "kernel/apiscope.h"
#include "kernel/settings.h"
#include "prf/store.h"

#include <algorithm>
#include <cstring>
#include <new>

namespace pm::prf {
namespace {

// A name argument: null is allowed where it stands for "all", anything else
// must be a name the file can hold.
bool NameOk(PCSZ name) {
    return name && ValidName(std::string_view(name, strnlen(name, kMaxNameChars + 1)));
}

Bytes NameList(const std::vector<std::string>& names) {
    Bytes out;
    for (const auto& n : names) {
        out.insert(out.end(), n.begin(), n.end());
        out.push_back(0);
    }
    out.push_back(0);
    return out;
}

enum class Found { Value, List, None };

// What a query with these names answers: a value, a list of names, or
// nothing (missing, unreadable, bad names).
Found Lookup(PCSZ app, PCSZ key, Bytes& out) {
    std::shared_ptr<const Profile> p;
    if (Load(settings::ProfilePath(), &p) != Status::Ok)
        return Found::None;
    if (!app) {
        std::vector<std::string> names;
        for (const App& a : p->apps)
            names.push_back(a.name);
        out = NameList(names);
        return Found::List;
    }
    if (!NameOk(app))
        return Found::None;
    const App* a = p->FindApp(app);
    if (!a)
        return Found::None;
    if (!key) {
        std::vector<std::string> names;
        for (const Key& k : a->keys)
            names.push_back(k.name);
        out = NameList(names);
        return Found::List;
    }
    if (!NameOk(key))
        return Found::None;
    const Key* k = Profile::FindKey(*a, key);
    if (!k)
        return Found::None;
    out = k->value;
    return Found::Value;
}

// Copies text into buf (cchMax > 0): at most cchMax - 1 bytes and a NUL.
USHORT CopyText(const char* text, size_t len, PVOID buf, USHORT cchMax) {
    size_t n = std::min<size_t>(len, cchMax - 1u);
    auto* out = static_cast<char*>(buf);
    std::memcpy(out, text, n);
    out[n] = '\0';
    return USHORT(n + 1);
}

BOOL Write(PCSZ app, PCSZ key, const void* data, size_t cb, bool remove) {
    if (!NameOk(app) || (key && !NameOk(key)) || cb > kMaxValueSize)
        return FALSE;
    std::string a(app);
    Status st;
    if (!key) {
        st = Modify(settings::ProfilePath(),
                    [&](Profile& p) { return p.DeleteApp(a) ? Status::Ok : Status::NotFound; });
    } else if (remove) {
        std::string k(key);
        st = Modify(settings::ProfilePath(),
                    [&](Profile& p) { return p.DeleteKey(a, k) ? Status::Ok : Status::NotFound; });
    } else {
        std::string k(key);
        const auto* b = static_cast<const uint8_t*>(data);
        Bytes value(b, b + cb);
        st = Modify(settings::ProfilePath(), [&](Profile& p) {
            p.Set(a, k, value);
            return Status::Ok;
        });
    }
    return st == Status::Ok ? TRUE : FALSE;
}

} // namespace
} // namespace pm::prf

using namespace pm::prf;

BOOL WinQueryProfileData(HAB, PCSZ app, PCSZ key, PVOID data, PUSHORT pcb) try {
    pm::ApiScope scope;
    if (!data || !pcb)
        return FALSE;
    Bytes v;
    if (Lookup(app, key, v) == Found::None)
        return FALSE;
    size_t n = std::min<size_t>(v.size(), *pcb);
    if (n)
        std::memcpy(data, v.data(), n);
    *pcb = USHORT(n);
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinQueryProfileSize(HAB, PCSZ app, PCSZ key, PUSHORT pcb) try {
    pm::ApiScope scope;
    if (!pcb)
        return FALSE;
    Bytes v;
    if (Lookup(app, key, v) == Found::None)
        return FALSE;
    *pcb = USHORT(std::min<size_t>(v.size(), kMaxValueSize));
    return TRUE;
}
PM_API_CATCH(FALSE)

USHORT WinQueryProfileString(HAB, PCSZ app, PCSZ key, PCSZ def, PVOID buf, USHORT cchMax) try {
    pm::ApiScope scope;
    if (!buf || cchMax == 0)
        return 0;
    try {
        Bytes v;
        switch (Lookup(app, key, v)) {
        case Found::Value: {
            const char* text = reinterpret_cast<const char*>(v.data());
            return CopyText(text, v.empty() ? 0 : strnlen(text, v.size()), buf, cchMax);
        }
        case Found::List: {
            size_t n = std::min<size_t>(v.size(), cchMax);
            std::memcpy(buf, v.data(), n);
            static_cast<char*>(buf)[n - 1] = '\0';
            return USHORT(n);
        }
        case Found::None: break;
        }
    } catch (const std::bad_alloc&) {
    }
    if (!def) {
        static_cast<char*>(buf)[0] = '\0';
        return 0;
    }
    return CopyText(def, std::strlen(def), buf, cchMax);
}
PM_API_CATCH(0)

BOOL WinWriteProfileData(HAB, PCSZ app, PCSZ key, const VOID* data, USHORT cb) try {
    pm::ApiScope scope;
    return Write(app, key, data, cb, data == nullptr);
}
PM_API_CATCH(FALSE)

BOOL WinWriteProfileString(HAB, PCSZ app, PCSZ key, PCSZ text) try {
    pm::ApiScope scope;
    size_t len = text ? strnlen(text, kMaxValueSize) : 0;
    if (text && len >= kMaxValueSize)
        return FALSE; // with its NUL it would not fit
    return Write(app, key, text, text ? len + 1 : 0, text == nullptr);
}
PM_API_CATCH(FALSE)
