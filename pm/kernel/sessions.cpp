// DosStartSession and DosStopSession.
#include "kernel/sessions.h"

#include "kernel/apiscope.h"
#include "kernel/codepage.h"
#include "kernel/drives.h"
#include "kernel/searchpath.h"
#include "kernel/settings.h"
#include "pm/bsesess.h"
#include "x11/xtitle.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>

extern char** environ;

namespace {

using pm::sessions::Launch;

std::string_view BaseName(std::string_view p) {
    size_t i = p.find_last_of("\\/");
    if (i != std::string_view::npos)
        p.remove_prefix(i + 1);
    if (p.size() >= 2 && p[1] == ':')
        p.remove_prefix(2);
    return p;
}

bool EndsWithNoCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() &&
           pm::drives::EqualNoCase(s.substr(s.size() - tail.size()), tail);
}

bool IsExecutable(const std::string& host) {
    struct stat st {};
    return stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(host.c_str(), X_OK) == 0;
}

// A program runs by itself: an ELF file, or an executable script with "#!".
bool IsProgram(const std::string& host) {
    int fd = open(host.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return false;
    char head[4] = {};
    ssize_t n = read(fd, head, sizeof head);
    close(fd);
    if (n == 4 && std::memcmp(head,
                              "\x7f"
                              "ELF",
                              4) == 0)
        return true;
    return n >= 2 && head[0] == '#' && head[1] == '!' && access(host.c_str(), X_OK) == 0;
}

const char* PathList() {
    const char* p = std::getenv("PATH");
    return p ? p : "";
}

// A file named by a drive path, or a bare name looked up (current directory
// first when asked, then PATH).
USHORT FindFile(const std::string& name, bool currentFirst, std::string& host) {
    bool hasDir =
        (name.size() >= 2 && name[1] == ':') || name.find_first_of("\\/") != std::string::npos;
    if (hasDir) {
        USHORT rc = pm::drives::ToHost(name, host);
        if (rc != NO_ERROR)
            return rc == ERROR_INVALID_DRIVE ? rc : ERROR_FILE_NOT_FOUND;
    } else if (pm::SearchPathList(PathList(), name, currentFirst, host) != NO_ERROR) {
        host = currentFirst ? std::string() : pm::SearchHostProgram(name);
        if (host.empty())
            return ERROR_FILE_NOT_FOUND;
    }
    struct stat st {};
    if (stat(host.c_str(), &st) != 0)
        return ERROR_FILE_NOT_FOUND;
    if (S_ISDIR(st.st_mode))
        return ERROR_ACCESS_DENIED;
    return NO_ERROR;
}

USHORT TerminalSession(const std::string& title, Launch& l) {
    std::string vio = pm::settings::ExecutableDir() + "/pmvio";
    if (IsExecutable(vio)) {
        l.path = vio;
        l.argv = {vio};
        return NO_ERROR;
    }
    l.path = pm::SearchHostProgram("xterm");
    if (l.path.empty())
        return ERROR_FILE_NOT_FOUND;
    l.argv = {l.path};
    if (!title.empty()) {
        l.argv.push_back("-T");
        l.argv.push_back(title);
    }
    return NO_ERROR;
}

// A command file runs with the shell, its parameters as arguments; a
// program named in its place runs directly.
USHORT CommandFile(const std::string& file, const std::vector<std::string>& params, Launch& l) {
    std::string host;
    USHORT rc = FindFile(file, true, host);
    if (rc != NO_ERROR)
        return rc;
    l.path = host;
    l.argv = {host};
    if (!IsProgram(host)) {
        l.path = "/bin/sh";
        l.argv = {"/bin/sh", host};
    }
    l.argv.insert(l.argv.end(), params.begin(), params.end());
    return NO_ERROR;
}

USHORT BuildLaunch(const STARTDATA& sd, const std::string& title, Launch& l) {
    std::string name = sd.PgmName ? sd.PgmName : "";
    std::string inputs = sd.PgmInputs ? reinterpret_cast<const char*>(sd.PgmInputs) : "";
    std::vector<std::string> args = pm::sessions::SplitInputs(inputs);

    std::string_view base = BaseName(name);
    bool shell = name.empty() || pm::drives::EqualNoCase(base, "CMD.EXE") ||
                 pm::drives::EqualNoCase(base, "CMD");
    if (shell) {
        size_t i = 0;
        if (!args.empty() &&
            (pm::drives::EqualNoCase(args[0], "/C") || pm::drives::EqualNoCase(args[0], "/K")))
            i = 1;
        if (i >= args.size())
            return TerminalSession(title, l);
        std::vector<std::string> params(args.begin() + static_cast<std::ptrdiff_t>(i) + 1,
                                        args.end());
        return CommandFile(args[i], params, l);
    }
    if (EndsWithNoCase(name, ".CMD"))
        return CommandFile(name, args, l);
    std::string host;
    USHORT rc = FindFile(name, false, host);
    if (rc != NO_ERROR)
        return rc;
    l.path = host;
    l.argv = {host};
    l.argv.insert(l.argv.end(), args.begin(), args.end());
    return NO_ERROR;
}

// How long a started program has to map its first window for the title.
constexpr int kTitleWaitMs = 60000;

// The parent of a process, from the kernel; 0 when it is gone.
pid_t ParentOf(pid_t pid) {
    char path[32];
    snprintf(path, sizeof path, "/proc/%d/stat", int(pid));
    int fd = open(path, O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return 0;
    char buf[512];
    ssize_t n = read(fd, buf, sizeof buf - 1);
    close(fd);
    if (n <= 0)
        return 0;
    buf[n] = '\0';
    // "pid (name) state ppid ...": the name may hold blanks and parentheses.
    const char* paren = strrchr(buf, ')');
    if (!paren || paren[1] != ' ' || !paren[2] || paren[3] != ' ')
        return 0;
    return pid_t(strtol(paren + 4, nullptr, 10));
}

// The started process itself, or one that it started (a command file's
// program).
bool SelfOrDescendant(pid_t started, pid_t pid) {
    for (int depth = 0; pid > 1 && depth < 64; ++depth, pid = ParentOf(pid))
        if (pid == started)
            return true;
    return false;
}

// An X program knows nothing of PM_SESSION_TITLE: its first window gets the
// title from outside, by a thread of its own that waits for that window.
void TitleInBackground(std::unique_ptr<pm::x11::SessionTitle> watch, pid_t pid,
                       const std::string& title) {
    int endFd = int(syscall(SYS_pidfd_open, pid, 0));
    std::thread([watch = std::move(watch), pid, endFd, latin1 = pm::codepage::ToLatin1(title),
                 utf8 = pm::codepage::ToUtf8(title)] {
        watch->Give([pid](uint32_t p) { return p != 0 && SelfOrDescendant(pid, pid_t(p)); }, latin1,
                    utf8, endFd, kTitleWaitMs);
        if (endFd >= 0)
            close(endFd);
    }).detach();
}

USHORT Start(const STARTDATA* psd, PUSHORT pidSession, PPID ppid) {
    STARTDATA sd{};
    const USHORT len = psd->Length;
    if (len == sizeof(STARTDATA) || len == STARTDATA_LENGTH_FULL)
        sd = *psd;
    else if (len == STARTDATA_LENGTH_INHERITOPT || len == STARTDATA_LENGTH_TERMQ) {
        // Older, shorter records: only the fields up to the length are set.
        sd.Length = len;
        sd.Related = psd->Related;
        sd.FgBg = psd->FgBg;
        sd.TraceOpt = psd->TraceOpt;
        sd.PgmTitle = psd->PgmTitle;
        sd.PgmName = psd->PgmName;
        sd.PgmInputs = psd->PgmInputs;
        sd.TermQ = psd->TermQ;
        if (len == STARTDATA_LENGTH_INHERITOPT) {
            sd.Environment = psd->Environment;
            sd.InheritOpt = psd->InheritOpt;
        }
    } else {
        return ERROR_SMG_INVALID_DATA_LENGTH;
    }
    if (sd.Related > SSF_RELATED_CHILD)
        return ERROR_SMG_INVALID_RELATED_OPT;
    if (sd.FgBg > SSF_FGBG_BACK)
        return ERROR_SMG_INVALID_START_MODE;
    if (sd.InheritOpt > SSF_INHERTOPT_PARENT)
        return ERROR_SMG_INVALID_INHERIT_OPT;
    if (sd.TraceOpt != SSF_TRACEOPT_NONE || sd.SessionType > SSF_TYPE_PM)
        return ERROR_INVALID_PARAMETER;
    if (sd.TermQ)
        return ERROR_NOT_SUPPORTED; // no termination queues here

    std::string title = sd.PgmTitle ? sd.PgmTitle : "";
    Launch l;
    USHORT rc = BuildLaunch(sd, title, l);
    if (rc != NO_ERROR)
        return rc;
    if (sd.Environment) {
        if (!pm::sessions::ReadEnvironment(sd.Environment, l.env))
            return ERROR_INVALID_PARAMETER;
    } else {
        for (char** e = environ; e && *e; ++e)
            l.env.emplace_back(*e);
    }
    pm::sessions::SetVariable(l.env, "PM_SESSION_TITLE", title);
    if (sd.InheritOpt == SSF_INHERTOPT_SHELL) {
        const char* home = std::getenv("HOME");
        struct stat st {};
        l.workingDir = home && *home && stat(home, &st) == 0 && S_ISDIR(st.st_mode) ? home : "/";
    }
    l.related = sd.Related == SSF_RELATED_CHILD;

    USHORT id = pm::sessions::NewSessionId();
    // Watching before the start: no window of the program is missed.
    std::unique_ptr<pm::x11::SessionTitle> watch;
    if (!title.empty())
        watch = pm::x11::SessionTitle::Watch();
    pid_t pid = 0;
    rc = pm::sessions::Spawn(l, pid);
    if (rc != NO_ERROR)
        return rc;
    if (watch)
        TitleInBackground(std::move(watch), pid, title);
    if (l.related)
        pm::sessions::AddRelated(id, pid);
    if (pidSession)
        *pidSession = id;
    if (ppid)
        *ppid = static_cast<PID>(pid);
    return NO_ERROR;
}

} // namespace

USHORT DosStartSession(PSTARTDATA psd, PUSHORT pidSession, PPID ppid) try {
    pm::ApiScope scope;
    if (!psd)
        return ERROR_INVALID_PARAMETER;
    return Start(psd, pidSession, ppid);
}
PM_API_CATCH_CODE

USHORT DosStopSession(USHORT fScope, USHORT idSession, ULONG /*ulReserved*/) try {
    pm::ApiScope scope;
    if (fScope == STOP_SESSION_ALL)
        return pm::sessions::StopRelated(0);
    if (fScope != STOP_SESSION_SPECIFIED)
        return ERROR_INVALID_PARAMETER;
    if (idSession == 0)
        return ERROR_SMG_INVALID_SESSION_ID;
    return pm::sessions::StopRelated(idSession);
}
PM_API_CATCH_CODE
