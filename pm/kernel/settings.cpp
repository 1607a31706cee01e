#include "kernel/settings.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::settings {

namespace {

std::string Env(const char* name) {
    const char* v = std::getenv(name);
    return v ? std::string(v) : std::string();
}

std::string HomeDir() {
    std::string home = Env("HOME");
    return home.empty() ? std::string("/tmp") : home;
}

std::string SplitFirst(std::string& rest, char sep) {
    auto pos = rest.find(sep);
    std::string head = rest.substr(0, pos);
    rest = pos == std::string::npos ? std::string() : rest.substr(pos + 1);
    return head;
}

} // namespace

std::string ProfilePath() {
    std::string p = Env("PM_PROFILE");
    if (!p.empty())
        return p;
    std::string config = Env("XDG_CONFIG_HOME");
    if (config.empty())
        config = HomeDir() + "/.config";
    return config + "/pm/OS2.INI";
}

std::string DrivesSpec() {
    std::string d = Env("PM_DRIVES");
    return d.empty() ? std::string("C=/") : d;
}

std::vector<std::string> LibPath() {
    std::vector<std::string> dirs;
    std::string spec = Env("LIBPATH");
    if (!spec.empty()) {
        while (!spec.empty()) {
            std::string d = SplitFirst(spec, ':');
            if (!d.empty())
                dirs.push_back(d);
        }
        return dirs;
    }
    std::string exe = ExecutableDir();
    dirs.push_back(exe + "/../lib");
    dirs.push_back(exe);
    return dirs;
}

std::string DevicesDir() {
    std::string d = Env("PM_DEVICES");
    if (!d.empty())
        return d;
    std::string run = RuntimeDir();
    return run.empty() ? std::string() : run + "/dev";
}

std::string BeepLogPath() {
    return Env("PM_BEEP_LOG");
}

namespace {

// Why a directory may not serve as the runtime directory; empty when it
// may: a directory (not a link to one), owned by this user, that no one
// else can write. checkLink: the last component must not be a link.
std::string Judge(const struct stat& st) {
    if (S_ISLNK(st.st_mode))
        return "a symbolic link";
    if (!S_ISDIR(st.st_mode))
        return "not a directory";
    if (st.st_uid != geteuid())
        return "owned by uid " + std::to_string(st.st_uid) + ", not by this user";
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return "writable by others";
    return {};
}

std::string Unsafe(const std::string& dir, bool checkLink, struct stat* seen = nullptr) {
    struct stat st {};
    if ((checkLink ? lstat(dir.c_str(), &st) : stat(dir.c_str(), &st)) != 0)
        return strerror(errno);
    if (std::string why = Judge(st); !why.empty())
        return why;
    // The same again on what is opened, so that nothing swapped in between.
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | (checkLink ? O_NOFOLLOW : 0));
    if (fd < 0)
        return strerror(errno);
    int rc = fstat(fd, &st);
    close(fd);
    if (rc != 0)
        return strerror(errno);
    if (seen)
        *seen = st;
    return Judge(st);
}

std::mutex runtimeMutex;
std::string runtimeVerified; // the directory last found safe
dev_t verifiedDev = 0;       // and what it was
ino_t verifiedIno = 0;
std::string sweptDir;       // the directory swept in this process
std::string runtimeRefused; // the one last refused (said once)

} // namespace

std::string RuntimeDir() {
    std::string base = Env("XDG_RUNTIME_DIR");
    std::string dir = base.empty() ? "/tmp/pm-" + std::to_string(geteuid()) : base + "/pm";
    std::lock_guard<std::mutex> g(runtimeMutex);
    // Found safe once, one lstat tells whether it still is the same safe
    // directory: one that went (a cleaner of /tmp) and came back may be
    // someone else's, and is checked again in full.
    struct stat now {};
    if (dir == runtimeVerified && lstat(dir.c_str(), &now) == 0 && Judge(now).empty() &&
        now.st_dev == verifiedDev && now.st_ino == verifiedIno)
        return dir;
    std::string why;
    if (!base.empty()) {
        MakeDirs(base);
        why = Unsafe(base, false);
        if (!why.empty())
            why = base + " is " + why;
    }
    if (why.empty()) {
        // Made private from the start; one that was there is checked as
        // it is, never changed: it may belong to someone else.
        if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST)
            why = dir + ": " + strerror(errno);
        else if (std::string u = Unsafe(dir, true, &now); !u.empty())
            why = dir + " is " + u;
    }
    if (!why.empty()) {
        if (runtimeRefused != dir)
            std::fprintf(stderr,
                         "pm: refusing the runtime directory %s: %s; it must be a directory of "
                         "this user's own that no one else can write (mode 0700)\n",
                         dir.c_str(), why.c_str());
        runtimeRefused = dir;
        return {};
    }
    runtimeVerified = dir;
    verifiedDev = now.st_dev;
    verifiedIno = now.st_ino;
    if (sweptDir != dir) {
        sweptDir = dir;
        SweepRuntimeDir(dir);
    }
    return dir;
}

std::string ExecutableDir() {
    char buf[4096];
    ssize_t n = readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0)
        return ".";
    std::string path(buf, static_cast<size_t>(n));
    auto slash = path.rfind('/');
    return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

bool MakeDirs(const std::string& path) {
    if (path.empty())
        return false;
    struct stat st {};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeDirs(path.substr(0, slash));
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace pm::settings
