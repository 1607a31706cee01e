// PmQueryProcessProgram: the program file of a process, from /proc, in the
// drive view of the file system.
#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "pm/bsetask.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstring>
#include <string>
#include <unistd.h>

USHORT PmQueryProcessProgram(PID pid, USHORT cb, PCH pch) try {
    pm::ApiScope scope;
    if (!pch || cb == 0)
        return ERROR_INVALID_PARAMETER;
    pch[0] = '\0';
    if (pid == 0)
        return ERROR_INVALID_PROCID;
    char link[64];
    std::snprintf(link, sizeof link, "/proc/%lu/exe", static_cast<unsigned long>(pid));
    char host[PATH_MAX];
    ssize_t n = readlink(link, host, sizeof host - 1);
    if (n <= 0)
        return ERROR_INVALID_PROCID;
    host[n] = '\0';
    std::string path(host);
    // A program file replaced or removed since it started.
    const std::string deleted = " (deleted)";
    if (path.size() > deleted.size() &&
        path.compare(path.size() - deleted.size(), deleted.size(), deleted) == 0)
        path.resize(path.size() - deleted.size());
    std::string os2;
    const std::string& out = pm::drives::ToOs2(path, os2) ? os2 : path;
    size_t copy = std::min(out.size(), size_t(cb - 1));
    std::memcpy(pch, out.data(), copy);
    pch[copy] = '\0';
    return copy == out.size() ? USHORT(NO_ERROR) : USHORT(ERROR_BUFFER_OVERFLOW);
}
PM_API_CATCH_CODE
