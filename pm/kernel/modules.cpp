// Modules are shared objects loaded with dlopen. Handles are 16-bit numbers
// of a per-process table; a module already loaded (same file) gets its
// handle again with one more reference.
#include "pm/bsemod.h"

#include "kernel/apiscope.h"
#include "kernel/settings.h"

#include <algorithm>
#include <cctype>
#include <climits>
#include <cstring>
#include <dirent.h>
#include <dlfcn.h>
#include <elf.h>
#include <fcntl.h>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace pm {
namespace {

struct Module {
    void* dl = nullptr;
    std::string path; // canonical
    std::string name; // the module name in capitals: file name without lib and extension
    unsigned refs = 0;
};

// Recursive: a module's constructors and destructors run inside dlopen and
// dlclose, under the lock, and may call the module functions themselves.
struct Table {
    std::recursive_mutex mutex;
    std::map<HMODULE, Module> modules;
    HMODULE next = 1;
};

Table& TheTable() {
    static Table t;
    return t;
}

std::string Upper(std::string s) {
    for (char& c : s)
        c = char(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

std::string Lower(std::string s) {
    for (char& c : s)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

bool EndsWithNoCase(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && Lower(s.substr(s.size() - tail.size())) == Lower(tail);
}

// "libdoradove.so" -> "DORADOVE"
std::string ModuleNameOf(const std::string& path) {
    std::string file = path.substr(path.rfind('/') + 1);
    for (const char* ext : {".so", ".dll"}) {
        if (EndsWithNoCase(file, ext)) {
            file.resize(file.size() - std::strlen(ext));
            break;
        }
    }
    if (file.size() > 3 && Lower(file.substr(0, 3)) == "lib")
        file = file.substr(3);
    return Upper(file);
}

// The file names a module name may have, in capitals, best first.
std::vector<std::string> Candidates(const std::string& name) {
    std::vector<std::string> c{name + ".so", "lib" + name + ".so", name + ".dll"};
    if (EndsWithNoCase(name, ".dll")) {
        std::string stem = name.substr(0, name.size() - 4);
        c.insert(c.end(), {name, stem + ".so", "lib" + stem + ".so"});
    }
    for (auto& s : c)
        s = Upper(s);
    return c;
}

bool IsFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

// The file of a module name along the library path; empty when none. In a
// directory the best-ranked candidate wins, and the exact spelling before
// other letter cases.
std::string FindAlongPath(const std::string& name) {
    const auto wanted = Candidates(name);
    for (const std::string& dir : settings::LibPath()) {
        DIR* d = opendir(dir.c_str());
        if (!d)
            continue;
        std::string best;
        size_t bestRank = SIZE_MAX;
        while (dirent* e = readdir(d)) {
            std::string entry = e->d_name;
            auto it = std::find(wanted.begin(), wanted.end(), Upper(entry));
            if (it == wanted.end() || !IsFile(dir + "/" + entry))
                continue;
            size_t rank = size_t(it - wanted.begin()) * 2;
            bool exact = entry == name + ".so" || entry == "lib" + name + ".so" ||
                         entry == name + ".dll" || entry == name;
            if (!exact)
                ++rank;
            if (rank < bestRank) {
                bestRank = rank;
                best = dir + "/" + entry;
            }
        }
        closedir(d);
        if (!best.empty())
            return best;
    }
    return {};
}

// True when the file starts as an ELF shared object.
bool LooksLoadable(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    unsigned char hdr[EI_NIDENT + 4] = {};
    ssize_t n = ::read(fd, hdr, sizeof hdr);
    ::close(fd);
    if (n < ssize_t(sizeof hdr) || std::memcmp(hdr, ELFMAG, SELFMAG) != 0)
        return false;
    // e_type follows e_ident; in the file's own byte order.
    unsigned type = hdr[EI_DATA] == ELFDATA2MSB ? (hdr[EI_NIDENT] << 8 | hdr[EI_NIDENT + 1])
                                                : (hdr[EI_NIDENT] | hdr[EI_NIDENT + 1] << 8);
    return type == ET_DYN;
}

void SetFailName(PSZ failName, USHORT cb, const std::string& name) {
    if (!failName || cb == 0)
        return;
    size_t n = std::min<size_t>(name.size(), cb - 1u);
    std::memcpy(failName, name.data(), n);
    failName[n] = '\0';
}

Module* Find(Table& t, HMODULE h) {
    auto it = t.modules.find(h);
    return it == t.modules.end() ? nullptr : &it->second;
}

// A free handle, handed out in turn so that a stale handle is not soon
// valid again; 0 when the table is full.
HMODULE NewHandle(Table& t) {
    for (unsigned tries = 0; tries < 0xFFFF; ++tries) {
        HMODULE h = t.next;
        t.next = HMODULE(t.next == 0xFFFF ? 1 : t.next + 1);
        if (!t.modules.count(h))
            return h;
    }
    return 0;
}

USHORT Load(PSZ failName, USHORT cbFailName, const std::string& given, PHMODULE phmod) {
    std::string file;
    if (given.find_first_of("/\\") != std::string::npos) {
        file = given;
        std::replace(file.begin(), file.end(), '\\', '/');
        if (!IsFile(file)) {
            SetFailName(failName, cbFailName, given);
            return ERROR_FILE_NOT_FOUND;
        }
    } else {
        file = FindAlongPath(given);
        if (file.empty()) {
            SetFailName(failName, cbFailName, given);
            return ERROR_MOD_NOT_FOUND;
        }
    }
    char real[PATH_MAX];
    std::string path = realpath(file.c_str(), real) ? std::string(real) : file;

    Table& t = TheTable();
    std::lock_guard lock(t.mutex);
    for (auto& [h, m] : t.modules) {
        if (m.path == path) {
            ++m.refs;
            *phmod = h;
            return NO_ERROR;
        }
    }
    if (!LooksLoadable(path)) {
        SetFailName(failName, cbFailName, given);
        return ERROR_INVALID_MODULETYPE;
    }
    void* dl = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!dl) {
        const char* err = dlerror();
        std::string msg = err ? err : "";
        auto missing = msg.find(": cannot open shared object file");
        if (missing != std::string::npos) {
            // A module it needs is missing: name that one.
            std::string dep = msg.substr(0, missing);
            SetFailName(failName, cbFailName, dep.substr(dep.rfind('/') + 1));
            return ERROR_MOD_NOT_FOUND;
        }
        SetFailName(failName, cbFailName, given);
        return msg.find("undefined symbol") != std::string::npos ? ERROR_PROC_NOT_FOUND
                                                                 : ERROR_INVALID_MODULETYPE;
    }
    HMODULE h = NewHandle(t);
    if (h == 0) {
        dlclose(dl);
        SetFailName(failName, cbFailName, given);
        return ERROR_TOO_MANY_OPEN_FILES;
    }
    t.modules[h] = Module{dl, path, ModuleNameOf(path), 1};
    *phmod = h;
    return NO_ERROR;
}

} // namespace
} // namespace pm

using pm::TheTable;

USHORT DosLoadModule(PSZ failName, USHORT cbFailName, PCSZ modName, PHMODULE phmod) try {
    pm::ApiScope scope;
    if (!modName || !*modName || !phmod) {
        pm::SetFailName(failName, cbFailName, modName ? modName : "");
        return ERROR_INVALID_PARAMETER;
    }
    return pm::Load(failName, cbFailName, modName, phmod);
}
PM_API_CATCH_CODE

USHORT DosGetProcAddr(HMODULE hmod, PCSZ procName, PPFN ppfn) try {
    pm::ApiScope scope;
    if (!ppfn)
        return ERROR_INVALID_PARAMETER;
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    pm::Module* m = pm::Find(t, hmod);
    if (!m)
        return ERROR_INVALID_HANDLE;
    if (!procName || !*procName || procName[0] == '#')
        return ERROR_PROC_NOT_FOUND;
    void* sym = dlsym(m->dl, procName);
    if (!sym)
        sym = dlsym(m->dl, pm::Upper(procName).c_str());
    if (!sym)
        return ERROR_PROC_NOT_FOUND;
    *ppfn = reinterpret_cast<PFN>(sym);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosFreeModule(HMODULE hmod) try {
    pm::ApiScope scope;
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    pm::Module* m = pm::Find(t, hmod);
    if (!m)
        return ERROR_INVALID_HANDLE;
    if (--m->refs == 0) {
        void* dl = m->dl;
        t.modules.erase(hmod);
        dlclose(dl);
    }
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosGetModName(HMODULE hmod, USHORT cb, PCH buf) try {
    pm::ApiScope scope;
    if (!buf)
        return ERROR_INVALID_PARAMETER;
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    pm::Module* m = pm::Find(t, hmod);
    if (!m)
        return ERROR_INVALID_HANDLE;
    if (m->path.size() + 1 > cb)
        return ERROR_BAD_LENGTH;
    std::memcpy(buf, m->path.c_str(), m->path.size() + 1);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosGetModHandle(PCSZ modName, PHMODULE phmod) try {
    pm::ApiScope scope;
    if (!modName || !*modName || !phmod)
        return ERROR_INVALID_PARAMETER;
    std::string given = modName;
    bool isPath = given.find_first_of("/\\") != std::string::npos;
    std::string path, name;
    if (isPath) {
        std::replace(given.begin(), given.end(), '\\', '/');
        char real[PATH_MAX];
        path = realpath(given.c_str(), real) ? std::string(real) : given;
    } else {
        if (pm::EndsWithNoCase(given, ".dll"))
            given.resize(given.size() - 4);
        name = pm::Upper(given);
    }
    auto& t = TheTable();
    std::lock_guard lock(t.mutex);
    for (const auto& [h, m] : t.modules) {
        if (isPath ? m.path == path : m.name == name) {
            *phmod = h;
            return NO_ERROR;
        }
    }
    return ERROR_MOD_NOT_FOUND;
}
PM_API_CATCH_CODE
