#include "kernel/settings.h"

#include <cerrno>
#include <cstdlib>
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
    return d.empty() ? RuntimeDir() + "/dev" : d;
}

std::string BeepLogPath() { return Env("PM_BEEP_LOG"); }

std::string RuntimeDir() {
    std::string base = Env("XDG_RUNTIME_DIR");
    std::string dir = base.empty() ? "/tmp/pm-" + std::to_string(getuid()) : base + "/pm";
    MakeDirs(dir);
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
    struct stat st{};
    if (stat(path.c_str(), &st) == 0)
        return S_ISDIR(st.st_mode);
    auto slash = path.rfind('/');
    if (slash != std::string::npos && slash > 0)
        MakeDirs(path.substr(0, slash));
    return mkdir(path.c_str(), 0700) == 0 || errno == EEXIST;
}

} // namespace pm::settings
