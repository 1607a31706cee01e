// DosFindFirst, DosFindNext and DosFindClose.
#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "kernel/find_match.h"
#include "pm/bsefile.h"

#include <algorithm>
#include <cerrno>
#include <cstddef>
#include <cstring>
#include <ctime>
#include <dirent.h>
#include <map>
#include <mutex>
#include <new>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

namespace {

constexpr size_t kFixedPart = offsetof(FILEFINDBUF, achName);

struct Search {
    std::vector<FILEFINDBUF> found;
    size_t next = 0;
};

struct Searches {
    std::mutex mutex;
    std::map<HDIR, Search> open;
};

Searches& TheSearches() {
    static Searches* s = new Searches; // lives until exit
    return *s;
}

void ToDateTime(time_t t, FDATE& d, FTIME& ft) {
    struct tm lt {};
    localtime_r(&t, &lt);
    int year = lt.tm_year + 1900;
    if (year < 1980) {
        lt = std::tm{};
        lt.tm_mday = 1;
        year = 1980;
    } else if (year > 1980 + 127) {
        year = 1980 + 127;
        lt.tm_mon = 11;
        lt.tm_mday = 31;
        lt.tm_hour = 23;
        lt.tm_min = 59;
        lt.tm_sec = 58;
    }
    d.year = static_cast<USHORT>(year - 1980);
    d.month = static_cast<USHORT>(lt.tm_mon + 1);
    d.day = static_cast<USHORT>(lt.tm_mday);
    ft.hours = static_cast<USHORT>(lt.tm_hour);
    ft.minutes = static_cast<USHORT>(lt.tm_min);
    ft.twosecs = static_cast<USHORT>(lt.tm_sec / 2);
}

USHORT AttributeOf(const std::string& name, const struct stat& st) {
    USHORT a = 0;
    if (S_ISDIR(st.st_mode))
        a |= FILE_DIRECTORY;
    else if (!S_ISREG(st.st_mode))
        a |= FILE_SYSTEM;
    if (!name.empty() && name[0] == '.')
        a |= FILE_HIDDEN;
    if (!(st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)))
        a |= FILE_READONLY;
    return a;
}

FILEFINDBUF Entry(const std::string& name, const struct stat& st, USHORT attr) {
    FILEFINDBUF f{};
    ToDateTime(st.st_mtime, f.fdateCreation, f.ftimeCreation);
    ToDateTime(st.st_atime, f.fdateLastAccess, f.ftimeLastAccess);
    ToDateTime(st.st_mtime, f.fdateLastWrite, f.ftimeLastWrite);
    auto clamp = [](long long v) {
        return static_cast<ULONG>(std::min<long long>(std::max<long long>(v, 0), 0xFFFFFFFFll));
    };
    if (!S_ISDIR(st.st_mode)) {
        f.cbFile = clamp(st.st_size);
        f.cbFileAlloc = clamp(static_cast<long long>(st.st_blocks) * 512);
    }
    f.attrFile = attr;
    f.cchName = static_cast<UCHAR>(name.size());
    std::memcpy(f.achName, name.c_str(), name.size() + 1);
    return f;
}

// The name of a Linux program that an ".EXE" pattern without wildcards
// stands for; empty for any other pattern.
std::string ProgramBase(const std::string& pattern) {
    if (pattern.size() <= 4 || pattern.find_first_of("*?") != std::string::npos ||
        !pm::drives::EqualNoCase(std::string_view(pattern).substr(pattern.size() - 4), ".EXE"))
        return {};
    return pattern.substr(0, pattern.size() - 4);
}

// Reads the directory of the mask and keeps the entries that match.
USHORT Collect(const char* mask, USHORT attr, std::vector<FILEFINDBUF>& out) {
    pm::drives::Resolved r;
    USHORT rc = pm::drives::Resolve(mask, r, true);
    if (rc != NO_ERROR)
        return rc;
    if (r.components.empty())
        return ERROR_NO_MORE_FILES; // a bare drive root names no file
    const std::string pattern = r.components.back();
    const std::string dir = r.HostParent();
    DIR* d = opendir(dir.c_str());
    if (!d)
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    const USHORT wanted = attr & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY);
    // "XTERM.EXE" finds the program xterm when no file has that name.
    const std::string base = ProgramBase(pattern);
    std::vector<FILEFINDBUF> programs;
    while (dirent* e = readdir(d)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name.size() > 255)
            continue;
        if (!pm::MatchPattern(pattern, name)) {
            if (base.empty() || !pm::drives::EqualNoCase(name, base))
                continue;
            std::string path = dir == "/" ? "/" + name : dir + "/" + name;
            struct stat st {};
            if (stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) &&
                access(path.c_str(), X_OK) == 0)
                programs.push_back(Entry(name, st, AttributeOf(name, st)));
            continue;
        }
        std::string path = dir == "/" ? "/" + name : dir + "/" + name;
        struct stat st {};
        if (stat(path.c_str(), &st) != 0 && lstat(path.c_str(), &st) != 0)
            continue; // vanished meanwhile
        USHORT a = AttributeOf(name, st);
        if ((a & (FILE_HIDDEN | FILE_SYSTEM | FILE_DIRECTORY)) & ~wanted)
            continue;
        out.push_back(Entry(name, st, a));
    }
    closedir(d);
    if (out.empty())
        out = std::move(programs);
    std::sort(out.begin(), out.end(), [](const FILEFINDBUF& a, const FILEFINDBUF& b) {
        return std::strcmp(a.achName, b.achName) < 0;
    });
    return out.empty() ? ERROR_NO_MORE_FILES : NO_ERROR;
}

// Copies entries into the buffer, each cut behind the NUL of its name.
USHORT Fill(Search& s, PFILEFINDBUF buf, USHORT cbBuf, PUSHORT pcSearch) {
    USHORT wanted = *pcSearch;
    *pcSearch = 0;
    if (s.next >= s.found.size())
        return ERROR_NO_MORE_FILES;
    auto* out = reinterpret_cast<BYTE*>(buf);
    size_t used = 0;
    USHORT count = 0;
    while (count < wanted && s.next < s.found.size()) {
        const FILEFINDBUF& f = s.found[s.next];
        size_t size = kFixedPart + f.cchName + 1;
        if (used + size > cbBuf)
            break;
        std::memcpy(out + used, &f, size);
        used += size;
        ++count;
        ++s.next;
    }
    *pcSearch = count;
    return count ? NO_ERROR : ERROR_BUFFER_OVERFLOW;
}

} // namespace

USHORT DosFindFirst(PCSZ pszFileMask, PHDIR phdir, USHORT usAttribute, PFILEFINDBUF pfindbuf,
                    USHORT cbBuf, PUSHORT pcSearch, ULONG /*ulReserved*/) try {
    pm::ApiScope scope;
    if (!pszFileMask || !phdir || !pfindbuf || !pcSearch)
        return ERROR_INVALID_PARAMETER;
    if (*pcSearch == 0)
        return ERROR_INVALID_PARAMETER;
    if (*pszFileMask == '\0')
        return ERROR_FILE_NOT_FOUND;
    Searches& ss = TheSearches();
    HDIR h = *phdir;
    {
        std::lock_guard<std::mutex> lock(ss.mutex);
        if (h == HDIR_CREATE) {
            h = 2;
            while (ss.open.count(h))
                ++h;
            if (h == HDIR_CREATE)
                return ERROR_TOO_MANY_OPEN_FILES;
        } else if (h != HDIR_SYSTEM && !ss.open.count(h)) {
            return ERROR_INVALID_HANDLE;
        }
        ss.open.erase(h); // a reused handle starts a new search
    }
    Search s;
    USHORT rc = Collect(pszFileMask, usAttribute, s.found);
    if (rc != NO_ERROR) {
        *pcSearch = 0;
        return rc;
    }
    rc = Fill(s, pfindbuf, cbBuf, pcSearch);
    if (rc != NO_ERROR)
        return rc;
    std::lock_guard<std::mutex> lock(ss.mutex);
    if (*phdir == HDIR_CREATE && ss.open.count(h)) {
        // Another thread took the number meanwhile: pick the next free one.
        h = 2;
        while (ss.open.count(h))
            ++h;
    }
    ss.open[h] = std::move(s);
    *phdir = h;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosFindNext(HDIR hdir, PFILEFINDBUF pfindbuf, USHORT cbBuf, PUSHORT pcSearch) try {
    pm::ApiScope scope;
    if (!pfindbuf || !pcSearch)
        return ERROR_INVALID_PARAMETER;
    Searches& ss = TheSearches();
    std::lock_guard<std::mutex> lock(ss.mutex);
    auto it = ss.open.find(hdir);
    if (it == ss.open.end())
        return ERROR_INVALID_HANDLE;
    if (*pcSearch == 0)
        return ERROR_INVALID_PARAMETER;
    return Fill(it->second, pfindbuf, cbBuf, pcSearch);
}
PM_API_CATCH_CODE

USHORT DosFindClose(HDIR hdir) try {
    pm::ApiScope scope;
    Searches& ss = TheSearches();
    std::lock_guard<std::mutex> lock(ss.mutex);
    if (ss.open.erase(hdir) == 0)
        return hdir == HDIR_SYSTEM ? NO_ERROR : ERROR_INVALID_HANDLE;
    return NO_ERROR;
}
PM_API_CATCH_CODE
