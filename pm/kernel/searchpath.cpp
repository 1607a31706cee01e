// DosSearchPath and the path-list search shared with session start.
#include "kernel/searchpath.h"

#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "pm/bsefile.h"

#include <cstdlib>
#include <cstring>
#include <new>
#include <sys/stat.h>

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

} // namespace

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
