// The segment services: a table of the segments this process holds, the
// grants that tell a process which segments it was given, and the API.
#include "kernel/segments.h"

#include "kernel/apiscope.h"
#include "kernel/segments_object.h"
#include "kernel/settings.h"
#include "pm/bsememf.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <mutex>
#include <new>
#include <poll.h>
#include <string>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <unistd.h>
#include <unordered_map>

namespace pm {

namespace {

// The grants to one process: a file in the runtime directory to which
// givers append one line per segment ("SSSS NAME"), and which the process
// reads from where it stopped last time.
std::string GrantPath(const seg::ProcessId& p) {
    std::string run = settings::RuntimeDir();
    if (run.empty())
        return {};
    return run + "/segments/grants-" + std::to_string(p.pid) + "-" + std::to_string(p.start);
}

struct GrantReader {
    std::string runtimeEnv; // XDG_RUNTIME_DIR the path was made for
    pid_t pid = 0;
    std::string path;
    int fd = -1;
    off_t offset = 0;
    std::string partial;
};

// A process segments were given to lately, with a pidfd that turns
// readable when it ends: while it does not, the pid is still that process,
// and giving to it again needs no look into /proc.
struct Recipient {
    int pidfd = -1;
    seg::ProcessId id;
};
constexpr size_t kMaxRecipients = 64;

struct State {
    std::mutex mu;
    std::unordered_map<SEL, seg::Object> held;
    uint32_t next = 0;
    GrantReader grants;
    std::unordered_map<pid_t, Recipient> recipients;
};

State& S() {
    // Never destroyed: the exit handler below and late callers still use it.
    static State* s = new State;
    return *s;
}

seg::Object* Find(State& s, SEL sel) {
    auto it = s.held.find(sel);
    return it == s.held.end() ? nullptr : &it->second;
}

seg::ProcessId LookupRecipient(State& s, pid_t pid) {
    auto it = s.recipients.find(pid);
    if (it != s.recipients.end()) {
        pollfd p{it->second.pidfd, POLLIN, 0};
        if (poll(&p, 1, 0) == 0)
            return it->second.id;
        close(it->second.pidfd);
        s.recipients.erase(it);
    }
    // The pidfd first: should the process end before the look-up, the fd
    // is readable at once and the entry is dropped on the next give.
    int fd = static_cast<int>(syscall(SYS_pidfd_open, pid, 0));
    seg::ProcessId id = seg::Lookup(pid);
    if (fd >= 0) {
        if (id.pid != 0 && s.recipients.size() < kMaxRecipients)
            s.recipients[pid] = Recipient{fd, id};
        else
            close(fd);
    }
    return id;
}

bool AppendGrant(const seg::ProcessId& to, SEL sel, const std::string& name) {
    std::string run = settings::RuntimeDir();
    std::string dir = run + "/segments";
    if (run.empty() || !settings::MakeDirs(dir))
        return false;
    int fd =
        open(GrantPath(to).c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd < 0)
        return false;
    char line[128];
    int n = std::snprintf(line, sizeof line, "%04x %s\n", static_cast<unsigned>(sel), name.c_str());
    bool ok = n > 0 && write(fd, line, static_cast<size_t>(n)) == n;
    close(fd);
    return ok;
}

// Maps the segment a grant line names, when this process still holds it.
void MapGranted(State& s, const std::string& line) {
    unsigned sel = 0;
    char name[96];
    if (std::sscanf(line.c_str(), "%4x %95s", &sel, name) != 2 || sel == 0 || sel > 0xFFFF)
        return;
    if (Find(s, static_cast<SEL>(sel)))
        return;
    seg::Object obj;
    if (seg::Open(name, static_cast<SEL>(sel), obj) != 0)
        return;
    bool mine;
    {
        seg::HeaderLock lock(obj.header);
        mine = !obj.header->dead && seg::HasHolder(obj.header, seg::Self());
    }
    if (!mine) {
        seg::Unmap(static_cast<SEL>(sel), obj);
        return;
    }
    s.held.emplace(static_cast<SEL>(sel), std::move(obj));
}

void SyncLocked(State& s) {
    if (!seg::RangeReserved())
        return;
    GrantReader& g = s.grants;
    const char* env = std::getenv("XDG_RUNTIME_DIR");
    pid_t pid = seg::CurrentPid();
    if (g.path.empty() || g.pid != pid || g.runtimeEnv != (env ? env : "")) {
        if (g.fd >= 0)
            close(g.fd);
        g = GrantReader{};
        g.runtimeEnv = env ? env : "";
        g.pid = pid;
        g.path = GrantPath(seg::Self());
    }
    if (g.fd < 0) {
        g.fd = open(g.path.c_str(), O_RDONLY | O_CLOEXEC);
        if (g.fd < 0)
            return;
    }
    char buf[4096];
    for (;;) {
        ssize_t n = pread(g.fd, buf, sizeof buf, g.offset);
        if (n <= 0)
            break;
        g.offset += n;
        g.partial.append(buf, static_cast<size_t>(n));
        if (static_cast<size_t>(n) < sizeof buf)
            break;
    }
    size_t pos;
    while ((pos = g.partial.find('\n')) != std::string::npos) {
        std::string line = g.partial.substr(0, pos);
        g.partial.erase(0, pos + 1);
        MapGranted(s, line);
    }
}

// Gives up this process's hold of an object; the name goes with the last
// holder.
void Release(seg::Object& obj) {
    seg::HeaderLock lock(obj.header);
    seg::RemoveHolder(obj.header, seg::Self());
    if (seg::PruneHolders(obj.header) == 0)
        seg::RemoveName(obj);
}

__attribute__((constructor)) void ReserveAtLoad() {
    seg::ReserveRange();
}

// A process that ends without freeing its segments lets them go here.
__attribute__((destructor)) void ReleaseAtExit() {
    State& s = S();
    std::unique_lock<std::mutex> lock(s.mu, std::try_to_lock);
    if (!lock.owns_lock())
        return;
    for (auto& [sel, obj] : s.held)
        if (obj.header)
            Release(obj);
    s.held.clear();
    if (!s.grants.path.empty() && s.grants.pid == getpid())
        unlink(s.grants.path.c_str());
}

} // namespace

void SyncGivenSegments() {
    ApiScope scope;
    State& s = S();
    try {
        std::lock_guard<std::mutex> lock(s.mu);
        SyncLocked(s);
    } catch (const std::bad_alloc&) {
    }
}

bool IsSegmentAddress(const void* p) {
    auto a = reinterpret_cast<uintptr_t>(p);
    return a >= PM_SEGMENT_BASE && a < PM_SEGMENT_BASE + seg::kSegmentBytes * 65536;
}

} // namespace pm

using namespace pm;

USHORT DosAllocSeg(USHORT cbSize, PSEL psel, USHORT fsAlloc) try {
    ApiScope scope;
    if (!psel)
        return ERROR_INVALID_PARAMETER;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    if (!seg::RangeReserved())
        return ERROR_NOT_ENOUGH_MEMORY;
    uint32_t size = cbSize ? cbSize : 65536;
    if (s.next == 0) // start where other processes are unlikely to be
        s.next = static_cast<uint32_t>(getpid()) * 2654435761u % 65535 + 1;
    for (uint32_t tries = 0; tries < 65535; ++tries) {
        SEL sel = static_cast<SEL>((s.next + tries - 1) % 65535 + 1);
        if (Find(s, sel))
            continue;
        seg::Object obj;
        int rc = seg::Create(sel, size, fsAlloc, obj);
        if (rc == EEXIST)
            continue;
        if (rc != 0)
            return ERROR_NOT_ENOUGH_MEMORY;
        s.held.emplace(sel, std::move(obj));
        s.next = sel % 65535 + 1;
        *psel = sel;
        return NO_ERROR;
    }
    return ERROR_NOT_ENOUGH_MEMORY;
}
PM_API_CATCH_CODE

USHORT DosReallocSeg(USHORT cbNewSize, SEL sel) try {
    ApiScope scope;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    SyncLocked(s);
    seg::Object* obj = Find(s, sel);
    if (!obj)
        return ERROR_ACCESS_DENIED;
    uint32_t size = cbNewSize ? cbNewSize : 65536;
    seg::HeaderLock hl(obj->header);
    seg::Header* h = obj->header;
    if (size < h->size && (h->flags & (SEG_GIVEABLE | SEG_GETTABLE)))
        return ERROR_ACCESS_DENIED;
    if (size > h->size && !seg::Reserve(*obj, size))
        return ERROR_NOT_ENOUGH_MEMORY;
    h->size = size;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosGiveSeg(SEL sel, PID pid, PSEL pselRecipient) try {
    ApiScope scope;
    if (!pselRecipient)
        return ERROR_INVALID_PARAMETER;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    seg::Object* obj = Find(s, sel);
    if (!obj) { // perhaps given to us since the last call
        SyncLocked(s);
        obj = Find(s, sel);
    }
    if (!obj || !(obj->header->flags & SEG_GIVEABLE))
        return ERROR_ACCESS_DENIED;
    if (pid > 0x7FFFFFFF)
        return ERROR_INVALID_PROCID;
    seg::ProcessId to = LookupRecipient(s, static_cast<pid_t>(pid));
    if (to.pid == 0)
        return ERROR_INVALID_PROCID;
    if (to == seg::Self()) {
        *pselRecipient = sel;
        return NO_ERROR;
    }
    bool added = false;
    {
        seg::HeaderLock hl(obj->header);
        if (!seg::HasHolder(obj->header, to)) {
            if (!seg::AddHolder(obj->header, to))
                return ERROR_NOT_ENOUGH_MEMORY;
            added = true;
        }
    }
    if (added && !AppendGrant(to, sel, obj->name)) {
        seg::HeaderLock hl(obj->header);
        seg::RemoveHolder(obj->header, to);
        return ERROR_NOT_ENOUGH_MEMORY;
    }
    *pselRecipient = sel;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosGetSeg(SEL sel) try {
    ApiScope scope;
    if (sel == 0)
        return ERROR_ACCESS_DENIED;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    SyncLocked(s);
    if (Find(s, sel))
        return NO_ERROR;
    if (!seg::RangeReserved())
        return ERROR_NOT_ENOUGH_MEMORY;
    seg::Object obj;
    if (seg::Open(seg::ObjectName(sel), sel, obj) != 0)
        return ERROR_ACCESS_DENIED;
    USHORT rc = NO_ERROR;
    {
        seg::HeaderLock hl(obj.header);
        if (obj.header->dead || !(obj.header->flags & SEG_GETTABLE))
            rc = ERROR_ACCESS_DENIED;
        else if (!seg::AddHolder(obj.header, seg::Self()))
            rc = ERROR_NOT_ENOUGH_MEMORY;
    }
    if (rc != NO_ERROR) {
        seg::Unmap(sel, obj);
        return rc;
    }
    s.held.emplace(sel, std::move(obj));
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosSizeSeg(SEL sel, PULONG pcbSize) try {
    ApiScope scope;
    if (!pcbSize)
        return ERROR_INVALID_PARAMETER;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    SyncLocked(s);
    seg::Object* obj = Find(s, sel);
    if (!obj)
        return ERROR_ACCESS_DENIED;
    seg::HeaderLock hl(obj->header);
    *pcbSize = obj->header->size;
    return NO_ERROR;
}
PM_API_CATCH_CODE

USHORT DosFreeSeg(SEL sel) try {
    ApiScope scope;
    State& s = S();
    std::lock_guard<std::mutex> lock(s.mu);
    SyncLocked(s);
    auto it = s.held.find(sel);
    if (it == s.held.end())
        return ERROR_ACCESS_DENIED;
    Release(it->second);
    seg::Unmap(sel, it->second);
    s.held.erase(it);
    return NO_ERROR;
}
PM_API_CATCH_CODE
