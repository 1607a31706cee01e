#include "groups.h"

#include "pm/pm.h"

#include <sstream>

namespace {

char kApp[] = "PMSHELL";

std::string Read(const std::string& key) {
    USHORT cb = 0;
    if (!WinQueryProfileSize(0, kApp, key.c_str(), &cb) || cb == 0)
        return {};
    std::string v(cb, '\0');
    if (!WinQueryProfileData(0, kApp, key.c_str(), v.data(), &cb))
        return {};
    v.resize(cb);
    if (!v.empty() && v.back() == '\0')
        v.pop_back();
    return v;
}

bool Write(const std::string& key, const std::string& value) {
    return WinWriteProfileString(0, kApp, key.c_str(), value.c_str());
}

Group Parse(const std::string& text) {
    Group g;
    std::istringstream in(text);
    std::getline(in, g.name);
    std::string line;
    while (std::getline(in, line)) {
        Program p;
        size_t a = line.find('\t');
        p.title = line.substr(0, a);
        if (a != std::string::npos) {
            size_t b = line.find('\t', a + 1);
            p.program = line.substr(a + 1, b == std::string::npos ? b : b - a - 1);
            if (b != std::string::npos)
                p.arguments = line.substr(b + 1);
        }
        if (!p.title.empty())
            g.programs.push_back(p);
    }
    return g;
}

std::string Format(const Group& g) {
    std::string s = g.name;
    for (const Program& p : g.programs)
        s += "\n" + p.title + "\t" + p.program + "\t" + p.arguments;
    return s;
}

Groups FirstStart() {
    Groups g;
    g.groups.push_back({"Main Group",
                        {{"Terminal", "", ""},
                         {"X Terminal", "xterm", ""},
                         {"Clock", "xclock", ""},
                         {"Logo", "xlogo", ""}}});
    g.groups.push_back({"Utilities", {{"Eyes", "xeyes", ""}, {"Calculator", "xcalc", ""}}});
    return g;
}

} // namespace

Groups LoadGroups() {
    Groups g;
    int n = atoi(Read("Groups").c_str());
    for (int i = 0; i < n; ++i) {
        std::string text = Read("Group" + std::to_string(i));
        if (!text.empty())
            g.groups.push_back(Parse(text));
    }
    if (g.groups.empty())
        return FirstStart();
    g.selected = atoi(Read("Selected").c_str());
    if (g.selected < 0 || g.selected >= int(g.groups.size()))
        g.selected = 0;
    return g;
}

bool SaveGroups(const Groups& g) {
    bool ok = true;
    for (size_t i = 0; i < g.groups.size(); ++i)
        ok = Write("Group" + std::to_string(i), Format(g.groups[i])) && ok;
    ok = Write("Groups", std::to_string(g.groups.size())) && ok;
    // Groups removed since the last save.
    for (size_t i = g.groups.size(); !Read("Group" + std::to_string(i)).empty(); ++i)
        WinWriteProfileData(0, kApp, ("Group" + std::to_string(i)).c_str(), nullptr, 0);
    return SaveSelection(g.selected) && ok;
}

bool SaveSelection(int selected) {
    return Write("Selected", std::to_string(selected));
}
