#include "kernel/starttrace.h"

#include "pm/pm.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <unistd.h>

namespace pm {

namespace {

long long NowNs() {
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return (long long)t.tv_sec * 1000000000LL + t.tv_nsec;
}

struct Trace {
    bool on = false;
    long long base = 0;
};

const Trace& TheTrace() {
    static const Trace t = [] {
        Trace r;
        const char* v = getenv("PM_START_TRACE");
        if (!v)
            return r;
        r.on = true;
        char* end = nullptr;
        errno = 0;
        long long ns = strtoll(v, &end, 10);
        r.base = (end != v && *end == '\0' && errno == 0 && ns > 0) ? ns : NowNs();
        return r;
    }();
    return t;
}

} // namespace

void StartMark(const char* phase) {
    const Trace& t = TheTrace();
    if (!t.on)
        return;
    double ms = double(NowNs() - t.base) / 1e6;
    char line[160];
    int n = snprintf(line, sizeof line, "pm start %9.3f %s\n", ms, phase ? phase : "");
    if (n > 0)
        (void)!write(2, line, size_t(n) < sizeof line ? size_t(n) : sizeof line - 1);
}

} // namespace pm

VOID PmStartMark(PCSZ pszPhase) {
    pm::StartMark(pszPhase);
}
