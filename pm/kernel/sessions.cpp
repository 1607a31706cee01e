// DosStartSession and DosStopSession.
#include "kernel/sessions.h"

#include "kernel/apiscope.h"
#include "kernel/drives.h"
#include "kernel/searchpath.h"
#include "kernel/settings.h"
#include "pm/bsesess.h"

#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <new>
#include <sys/stat.h>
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
    pid_t pid = 0;
    rc = pm::sessions::Spawn(l, pid);
    if (rc != NO_ERROR)
        return rc;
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
