#include "kernel/drives.h"

#include "kernel/settings.h"
#include "pm/bseerr.h"

#include <array>
#include <cerrno>
#include <climits>
#include <dirent.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace pm::drives {

namespace {

constexpr int kDrives = 26;
constexpr size_t kMaxComponent = 255;

bool IsSep(char c) {
    return c == '\\' || c == '/';
}

char Lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

std::vector<std::string> SplitHost(std::string_view p) {
    std::vector<std::string> parts;
    size_t i = 0;
    while (i < p.size()) {
        while (i < p.size() && p[i] == '/')
            ++i;
        size_t j = i;
        while (j < p.size() && p[j] != '/')
            ++j;
        if (j > i) {
            std::string c(p.substr(i, j - i));
            if (c == "..") {
                if (!parts.empty())
                    parts.pop_back();
            } else if (c != ".") {
                parts.push_back(std::move(c));
            }
        }
        i = j;
    }
    return parts;
}

std::string JoinHost(const std::string& root, const std::vector<std::string>& comps, size_t n) {
    std::string p = root;
    for (size_t i = 0; i < n && i < comps.size(); ++i) {
        if (p.empty() || p.back() != '/')
            p += '/';
        p += comps[i];
    }
    return p.empty() ? std::string("/") : p;
}

// Normalized absolute host directory ("/" or "/a/b"), empty when invalid.
std::string NormalizeRoot(std::string_view dir) {
    if (dir.empty() || dir[0] != '/')
        return {};
    auto parts = SplitHost(dir);
    return JoinHost("/", parts, parts.size());
}

// Finds the name of `want` in host directory `dir`: the exact name when it
// exists, else the smallest (bytewise) name equal without letter case, else
// `want` itself.
// An ".EXE" name of a program that Linux names without extension: the
// part before ".EXE", empty for any other name.
std::string_view ProgramBase(std::string_view name) {
    if (name.size() > 4 && EqualNoCase(name.substr(name.size() - 4), ".EXE"))
        return name.substr(0, name.size() - 4);
    return {};
}

bool IsProgramFile(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && access(path.c_str(), X_OK) == 0;
}

std::string LookUp(const std::string& dir, const std::string& want) {
    std::string exact = dir == "/" ? "/" + want : dir + "/" + want;
    struct stat st {};
    if (lstat(exact.c_str(), &st) == 0)
        return want;
    DIR* d = opendir(dir.c_str());
    if (!d)
        return want;
    const std::string_view base = ProgramBase(want);
    std::string best, program;
    while (dirent* e = readdir(d)) {
        std::string_view name(e->d_name);
        if (name == "." || name == "..")
            continue;
        if (EqualNoCase(name, want) && (best.empty() || name < best))
            best = name;
        else if (!base.empty() && EqualNoCase(name, base) && (program.empty() || name < program))
            program = name;
    }
    closedir(d);
    if (!best.empty())
        return best;
    // XTERM.EXE is the program xterm, when there is no file of that name.
    if (!program.empty() && IsProgramFile(dir == "/" ? "/" + program : dir + "/" + program))
        return program;
    return want;
}

struct State {
    std::mutex mutex;
    std::string drivesText; // the PM_DRIVES text the table was built from
    bool ready = false;
    std::array<std::string, kDrives> roots;
    std::array<std::vector<std::string>, kDrives> dirs;
    int current = 2;
};

State& TheState() {
    static State* s = new State; // lives until exit; other statics may use it
    return *s;
}

// Drive holding the host path: longest root that is a prefix at a component
// boundary; -1 when none.
int DriveOf(const State& s, const std::string& host, size_t& rootLen) {
    int best = -1;
    size_t bestLen = 0;
    for (int d = 0; d < kDrives; ++d) {
        const std::string& r = s.roots[d];
        if (r.empty())
            continue;
        bool inside = r == "/" || (host.compare(0, r.size(), r) == 0 &&
                                   (host.size() == r.size() || host[r.size()] == '/'));
        size_t len = r == "/" ? 0 : r.size();
        if (inside && (best < 0 || len > bestLen)) {
            best = d;
            bestLen = len;
        }
    }
    rootLen = bestLen;
    return best;
}

void BuildTable(State& s, const std::string& drivesText) {
    s.drivesText = drivesText;
    s.roots = {};
    s.dirs = {};
    size_t i = 0;
    while (i <= drivesText.size()) {
        size_t j = drivesText.find_first_of(",;", i);
        if (j == std::string::npos)
            j = drivesText.size();
        std::string_view entry(drivesText.data() + i, j - i);
        while (!entry.empty() && entry.front() == ' ')
            entry.remove_prefix(1);
        while (!entry.empty() && entry.back() == ' ')
            entry.remove_suffix(1);
        if (entry.size() >= 3 && entry[1] == '=') {
            char letter = entry[0];
            if (letter >= 'a' && letter <= 'z')
                letter = static_cast<char>(letter - 'a' + 'A');
            std::string root = NormalizeRoot(entry.substr(2));
            if (letter >= 'A' && letter <= 'Z' && !root.empty())
                s.roots[letter - 'A'] = root;
        }
        i = j + 1;
    }
    bool any = false;
    for (auto& r : s.roots)
        any = any || !r.empty();
    if (!any)
        s.roots[2] = "/";

    s.current = -1;
    char cwd[PATH_MAX];
    if (getcwd(cwd, sizeof cwd)) {
        std::string host = NormalizeRoot(cwd);
        size_t rootLen = 0;
        int d = DriveOf(s, host, rootLen);
        if (d >= 0) {
            s.current = d;
            s.dirs[d] = SplitHost(std::string_view(host).substr(rootLen));
        }
    }
    if (s.current < 0) {
        s.current = s.roots[2].empty() ? 0 : 2;
        while (s.roots[s.current].empty())
            ++s.current;
    }
    s.ready = true;
}

// Locks the state, (re)building the table when PM_DRIVES changed.
std::unique_lock<std::mutex> Lock(State& s) {
    std::unique_lock<std::mutex> lock(s.mutex);
    std::string drivesText = settings::DrivesSpec();
    if (!s.ready || drivesText != s.drivesText)
        BuildTable(s, drivesText);
    return lock;
}

std::string DirText(const std::vector<std::string>& comps) {
    std::string t;
    for (const auto& c : comps) {
        if (!t.empty())
            t += '\\';
        t += c;
    }
    return t;
}

USHORT ResolveLocked(State& s, std::string_view path, Resolved& out, bool keepLast) {
    int drive = s.current;
    if (path.size() >= 2 && path[1] == ':') {
        char c = path[0];
        if (c >= 'a' && c <= 'z')
            c = static_cast<char>(c - 'a' + 'A');
        if (c < 'A' || c > 'Z')
            return ERROR_INVALID_DRIVE;
        drive = c - 'A';
        path.remove_prefix(2);
    }
    if (drive < 0 || drive >= kDrives || s.roots[drive].empty())
        return ERROR_INVALID_DRIVE;
    out.drive = drive;
    out.root = s.roots[drive];
    out.components.clear();
    if (path.empty() || !IsSep(path[0]))
        out.components = s.dirs[drive];

    // Split first so that the last component is known.
    std::vector<std::string_view> parts;
    size_t i = 0;
    while (i < path.size()) {
        while (i < path.size() && IsSep(path[i]))
            ++i;
        size_t j = i;
        while (j < path.size() && !IsSep(path[j]))
            ++j;
        if (j > i)
            parts.push_back(path.substr(i, j - i));
        i = j;
    }
    for (size_t k = 0; k < parts.size(); ++k) {
        std::string_view p = parts[k];
        bool last = k + 1 == parts.size();
        if (last && keepLast) {
            if (p.size() > kMaxComponent)
                return ERROR_FILENAME_EXCED_RANGE;
            out.components.emplace_back(p);
            break;
        }
        if (p == ".")
            continue;
        if (p == "..") {
            if (!out.components.empty())
                out.components.pop_back();
            continue;
        }
        if (p.size() > kMaxComponent)
            return ERROR_FILENAME_EXCED_RANGE;
        std::string dir = JoinHost(out.root, out.components, out.components.size());
        out.components.push_back(LookUp(dir, std::string(p)));
    }
    if (out.HostPath().size() >= PATH_MAX)
        return ERROR_FILENAME_EXCED_RANGE;
    return NO_ERROR;
}

} // namespace

bool EqualNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (Lower(a[i]) != Lower(b[i]))
            return false;
    return true;
}

std::string Resolved::HostPath() const {
    return JoinHost(root, components, components.size());
}

std::string Resolved::HostParent() const {
    return JoinHost(root, components, components.empty() ? 0 : components.size() - 1);
}

USHORT Resolve(std::string_view path, Resolved& out, bool keepLast) {
    if (path.data() == nullptr)
        return ERROR_INVALID_PARAMETER;
    State& s = TheState();
    auto lock = Lock(s);
    return ResolveLocked(s, path, out, keepLast);
}

USHORT ToHost(std::string_view path, std::string& host) {
    Resolved r;
    USHORT rc = Resolve(path, r);
    if (rc == NO_ERROR)
        host = r.HostPath();
    return rc;
}

bool ToOs2(std::string_view host, std::string& os2) {
    std::string norm = NormalizeRoot(host);
    if (norm.empty())
        return false;
    State& s = TheState();
    auto lock = Lock(s);
    size_t rootLen = 0;
    int d = DriveOf(s, norm, rootLen);
    if (d < 0)
        return false;
    os2 = std::string(1, static_cast<char>('A' + d)) + ":\\" +
          DirText(SplitHost(std::string_view(norm).substr(rootLen)));
    return true;
}

int CurrentDrive() {
    State& s = TheState();
    auto lock = Lock(s);
    return s.current;
}

ULONG DriveMap() {
    State& s = TheState();
    auto lock = Lock(s);
    ULONG map = 0;
    for (int d = 0; d < kDrives; ++d)
        if (!s.roots[d].empty())
            map |= 1u << d;
    return map;
}

std::string DriveRoot(int drive) {
    State& s = TheState();
    auto lock = Lock(s);
    return drive >= 0 && drive < kDrives ? s.roots[drive] : std::string();
}

USHORT CurrentDir(int drive, std::string& dir) {
    State& s = TheState();
    auto lock = Lock(s);
    if (drive < 0 || drive >= kDrives || s.roots[drive].empty())
        return ERROR_INVALID_DRIVE;
    dir = DirText(s.dirs[drive]);
    return NO_ERROR;
}

USHORT SelectDrive(int drive) {
    State& s = TheState();
    auto lock = Lock(s);
    if (drive < 0 || drive >= kDrives || s.roots[drive].empty())
        return ERROR_INVALID_DRIVE;
    std::string host = JoinHost(s.roots[drive], s.dirs[drive], s.dirs[drive].size());
    if (chdir(host.c_str()) != 0) {
        // The directory went away meanwhile: fall back to the drive root.
        if (chdir(s.roots[drive].c_str()) != 0)
            return ERROR_INVALID_DRIVE;
        s.dirs[drive].clear();
    }
    s.current = drive;
    return NO_ERROR;
}

USHORT ChangeDir(std::string_view path) {
    if (path.data() == nullptr)
        return ERROR_INVALID_PARAMETER;
    if (path.empty())
        return ERROR_PATH_NOT_FOUND;
    State& s = TheState();
    auto lock = Lock(s);
    Resolved r;
    USHORT rc = ResolveLocked(s, path, r, false);
    if (rc != NO_ERROR)
        return rc;
    std::string host = r.HostPath();
    struct stat st {};
    if (stat(host.c_str(), &st) != 0 || !S_ISDIR(st.st_mode))
        return ERROR_PATH_NOT_FOUND;
    if (r.drive == s.current && chdir(host.c_str()) != 0)
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_PATH_NOT_FOUND;
    if (r.drive != s.current && access(host.c_str(), X_OK) != 0)
        return ERROR_ACCESS_DENIED;
    s.dirs[r.drive] = r.components;
    return NO_ERROR;
}

} // namespace pm::drives
