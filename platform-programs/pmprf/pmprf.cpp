// pmprf: lists, reads and changes the values of a profile.
//
//   pmprf [--file F] list [APP]      applications, or the keys of APP and
//                                    their lengths ("KEY LENGTH")
//   pmprf [--file F] get APP KEY     the value as hex bytes ("06 00")
//   pmprf [--file F] set APP KEY HEX...         hex bytes, blanks allowed
//   pmprf [--file F] set APP KEY --string TEXT  TEXT with its NUL
//   pmprf [--file F] del APP [KEY]   a key, or the whole application
//
// The profile is PM_PROFILE (or its default) unless --file names one.
// Exit codes: 0 done, 1 no such application or key, 2 bad usage, a damaged
// profile or a failed read or write.
#include "hexbytes.h"

#include "kernel/settings.h"
#include "prf/store.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

using pm::prf::Status;

constexpr int kOk = 0;
constexpr int kMissing = 1;
constexpr int kFailed = 2;

const char kUsage[] = "usage: pmprf [--file F] list [APP] | get APP KEY | set APP KEY HEX... |"
                      " set APP KEY --string TEXT | del APP [KEY]\n";

int Usage() {
    std::fputs(kUsage, stderr);
    return kFailed;
}

int Fail(const char* what, const std::string& detail) {
    std::fprintf(stderr, "pmprf: %s: %s\n", what, detail.c_str());
    return kFailed;
}

// The exit code for a failed read or write of the profile.
int Report(Status st, const std::string& path) {
    switch (st) {
    case Status::Ok: return kOk;
    case Status::NotFound: return kMissing; // the caller reported it
    case Status::Damaged: return Fail("damaged profile", path);
    case Status::Invalid: return Fail("value or name too long for the profile", path);
    case Status::IoError: return Fail("cannot read or write the profile", path);
    case Status::NotRegular: return Fail("not a regular file", path);
    case Status::NoMemory: return Fail("not enough memory for the profile", path);
    }
    return kFailed;
}

int Missing(const std::string& what) {
    std::fprintf(stderr, "pmprf: no %s\n", what.c_str());
    return kMissing;
}

bool CheckNames(const std::vector<std::string>& names) {
    for (const auto& n : names) {
        if (!pm::prf::ValidName(n)) {
            std::fprintf(stderr, "pmprf: bad name \"%s\"\n", n.c_str());
            return false;
        }
    }
    return true;
}

int List(const std::string& path, const std::vector<std::string>& args) {
    if (args.size() > 1)
        return Usage();
    std::shared_ptr<const pm::prf::Profile> p;
    if (Status st = pm::prf::Load(path, &p); st != Status::Ok)
        return Report(st, path);
    if (args.empty()) {
        for (const auto& app : p->apps)
            std::printf("%s\n", app.name.c_str());
        return kOk;
    }
    const auto* app = p->FindApp(args[0]);
    if (!app)
        return Missing("application \"" + args[0] + "\"");
    for (const auto& key : app->keys)
        std::printf("%s %zu\n", key.name.c_str(), key.value.size());
    return kOk;
}

int Get(const std::string& path, const std::vector<std::string>& args) {
    if (args.size() != 2)
        return Usage();
    std::shared_ptr<const pm::prf::Profile> p;
    if (Status st = pm::prf::Load(path, &p); st != Status::Ok)
        return Report(st, path);
    const auto* app = p->FindApp(args[0]);
    if (!app)
        return Missing("application \"" + args[0] + "\"");
    const auto* key = pm::prf::Profile::FindKey(*app, args[1]);
    if (!key)
        return Missing("key \"" + args[1] + "\" in \"" + args[0] + "\"");
    std::printf("%s\n", pmprf::ToHex(key->value).c_str());
    return kOk;
}

int Set(const std::string& path, const std::vector<std::string>& args) {
    if (args.size() < 3 || !CheckNames({args[0], args[1]}))
        return args.size() < 3 ? Usage() : kFailed;
    pm::prf::Bytes value;
    if (args[2] == "--string") {
        if (args.size() != 4)
            return Usage();
        value.assign(args[3].begin(), args[3].end());
        value.push_back(0);
    } else {
        std::string hex;
        for (size_t i = 2; i < args.size(); ++i)
            hex += (i > 2 ? " " : "") + args[i];
        auto bytes = pmprf::FromHex(hex);
        if (!bytes)
            return Fail("not hex bytes", hex);
        value = std::move(*bytes);
    }
    if (value.size() > pm::prf::kMaxValueSize)
        return Fail("value too long", std::to_string(value.size()) + " bytes");
    Status st = pm::prf::Modify(path, [&](pm::prf::Profile& p) {
        p.Set(args[0], args[1], value);
        return Status::Ok;
    });
    return Report(st, path);
}

int Del(const std::string& path, const std::vector<std::string>& args) {
    if (args.empty() || args.size() > 2)
        return Usage();
    if (!CheckNames(args))
        return kFailed;
    Status st = pm::prf::Modify(path, [&](pm::prf::Profile& p) {
        bool done = args.size() == 1 ? p.DeleteApp(args[0]) : p.DeleteKey(args[0], args[1]);
        return done ? Status::Ok : Status::NotFound;
    });
    if (st == Status::NotFound)
        return Missing(args.size() == 1 ? "application \"" + args[0] + "\""
                                        : "key \"" + args[1] + "\" in \"" + args[0] + "\"");
    return Report(st, path);
}

int Run(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    std::string path;
    size_t i = 0;
    while (i < args.size() && args[i].rfind("--", 0) == 0) {
        if (args[i] == "--help") {
            std::fputs(kUsage, stdout);
            return kOk;
        }
        if (args[i] != "--file" || i + 1 >= args.size() || args[i + 1].empty())
            return Usage();
        path = args[i + 1];
        i += 2;
    }
    if (i >= args.size())
        return Usage();
    if (path.empty())
        path = pm::settings::ProfilePath();
    std::string cmd = args[i];
    std::vector<std::string> rest(args.begin() + long(i) + 1, args.end());
    if (cmd == "list")
        return List(path, rest);
    if (cmd == "get")
        return Get(path, rest);
    if (cmd == "set")
        return Set(path, rest);
    if (cmd == "del")
        return Del(path, rest);
    return Usage();
}

} // namespace

int main(int argc, char** argv) {
    try {
        return Run(argc, argv);
    } catch (const std::bad_alloc&) {
        std::fputs("pmprf: not enough memory\n", stderr);
        return kFailed;
    }
}
