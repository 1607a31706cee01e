// DosSearchPath, the path-list search shared with session start, and the
// host PATH search for Linux programs (PmSearchHostProgram).
#include "kernel/searchpath.h"

#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "pm/bsefile.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>
#include <unistd.h>

namespace pm {

namespace {

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

bool IsFile(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The host path of `name` inside the directory named by a drive path.
bool TryIn(std::string dir, std::string_view name, std::string& host) {
    if (!dir.empty() && !IsSep(dir.back()) && !(dir.size() == 2 && dir[1] == ':'))
        dir += '\\';
    dir += name;
    std::string h;
    if (drives::ToHost(dir, h) != NO_ERROR || !IsFile(h))
        return false;
    host = h;
    return true;
}

bool IsExecutableFile(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

} // namespace

std::string SearchHostProgram(std::string_view name) {
    if (name.empty())
        return {};
    if (name.find('/') != std::string_view::npos) {
        std::string as(name);
        return IsExecutableFile(as) ? as : std::string();
    }
    const char* path = std::getenv("PATH");
    std::string_view list = path ? path : "/usr/local/bin:/usr/bin:/bin";
    size_t start = 0;
    while (start <= list.size()) {
        size_t end = list.find(':', start);
        if (end == std::string_view::npos)
            end = list.size();
        std::string_view dir = list.substr(start, end - start);
        // Relative and empty entries would let the current directory
        // supply the program.
        if (!dir.empty() && dir[0] == '/') {
            std::string cand(dir);
            if (cand.back() != '/')
                cand += '/';
            cand += name;
            if (IsExecutableFile(cand))
                return cand;
        }
        start = end + 1;
    }
    return {};
}

std::vector<std::string> SplitPathList(std::string_view list) {
    std::vector<std::string> out;
    size_t start = 0;
    while (start <= list.size()) {
        size_t i = start;
        // A drive letter and its colon open the entry.
        if (i + 1 < list.size() && list[i + 1] == ':' &&
            ((list[i] >= 'A' && list[i] <= 'Z') || (list[i] >= 'a' && list[i] <= 'z')))
            i += 2;
        while (i < list.size() && list[i] != ';' && list[i] != ':')
            ++i;
        if (i > start)
            out.emplace_back(list.substr(start, i - start));
        start = i + 1;
    }
    return out;
}

USHORT SearchPathList(std::string_view list, std::string_view name, bool withCurrent,
                      std::string& host) {
    if (name.empty())
        return ERROR_FILE_NOT_FOUND;
    bool hasDrive = name.size() >= 2 && name[1] == ':';
    if (hasDrive || IsSep(name[0])) {
        std::string h;
        if (drives::ToHost(name, h) == NO_ERROR && IsFile(h)) {
            host = h;
            return NO_ERROR;
        }
        return ERROR_FILE_NOT_FOUND;
    }
    if (withCurrent && TryIn(std::string(), name, host))
        return NO_ERROR;
    for (const std::string& entry : SplitPathList(list)) {
        std::string dir = entry;
        if (entry[0] == '/' && !drives::ToOs2(entry, dir))
            continue; // a host directory outside every drive
        if (TryIn(dir, name, host))
            return NO_ERROR;
    }
    return ERROR_FILE_NOT_FOUND;
}

} // namespace pm

USHORT DosSearchPath(USHORT fsSearch, PCSZ pszPathOrName, PCSZ pszFilename, PBYTE pBuf,
                     USHORT cbBuf) try {
    pm::ApiScope scope;
    if (!pszFilename || !pBuf || (fsSearch & ~(DSP_PATHREF | DSP_IMPLIEDCUR | DSP_IGNORENETERR)))
        return ERROR_INVALID_PARAMETER;
    if ((fsSearch & DSP_PATHREF) && !pszPathOrName)
        return ERROR_INVALID_PARAMETER;
    std::string list;
    if (fsSearch & DSP_PATHREF) {
        const char* v = std::getenv(pszPathOrName);
        list = v ? v : "";
    } else if (pszPathOrName) {
        list = pszPathOrName;
    }
    std::string host;
    USHORT rc = pm::SearchPathList(list, pszFilename, (fsSearch & DSP_IMPLIEDCUR) != 0, host);
    if (rc != NO_ERROR)
        return rc;
    std::string os2;
    if (!pm::drives::ToOs2(host, os2))
        return ERROR_FILE_NOT_FOUND;
    // A program found for "NAME.EXE" keeps the name it was asked by.
    std::string_view asked = pszFilename;
    if (asked.size() > 4 && pm::drives::EqualNoCase(asked.substr(asked.size() - 4), ".EXE") &&
        !pm::drives::EqualNoCase(std::string_view(os2).substr(os2.size() - 4), ".EXE"))
        os2 += asked.substr(asked.size() - 4);
    if (os2.size() + 1 > cbBuf)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pBuf, os2.c_str(), os2.size() + 1);
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT PmSearchHostProgram(PCSZ pszName, PSZ pszPath, ULONG cbPath) try {
    pm::ApiScope scope;
    if (!pszName || !*pszName || !pszPath)
        return ERROR_INVALID_PARAMETER;
    std::string host = pm::SearchHostProgram(pszName);
    if (host.empty())
        return ERROR_FILE_NOT_FOUND;
    if (host.size() + 1 > cbPath)
        return ERROR_BUFFER_OVERFLOW;
    std::memcpy(pszPath, host.c_str(), host.size() + 1);
    return NO_ERROR;
}
PM_API_CATCH_CODE
