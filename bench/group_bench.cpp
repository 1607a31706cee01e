// The window-group benchmark: on a private Xvfb with 50 top-level windows
// of a plain X client, the desktop is saved as a group, every window is
// moved and sized elsewhere, and the time of RepositionWindowGroup putting
// them back is compared with a shell script that does the same with one
// xdotool call per window. One run of each on the same display; prints both
// times and the ratio.
#include "app/globals.h"
#include "app/options.h"
#include "desktop.h"
#include "groups/wndgroup.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using namespace bench;

struct Target {
    HWND hwnd;
    SWP at;
};

std::vector<HWND> Windows() {
    std::vector<HWND> v;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        v.push_back(h);
    }
    WinEndEnumWindows(e);
    return v;
}

// Every window somewhere else, at another size.
void Disarrange(const std::vector<Target>& targets) {
    std::vector<SWP> swps;
    for (size_t i = 0; i < targets.size(); ++i) {
        SWP s{};
        s.hwnd = targets[i].hwnd;
        s.fs = SWP_MOVE | SWP_SIZE | SWP_NOADJUST;
        s.x = SHORT(600 + (i % 10) * 30);
        s.y = SHORT(100 + (i / 10) * 40);
        s.cx = SHORT(100 + i);
        s.cy = SHORT(80 + i);
        swps.push_back(s);
    }
    WinSetMultWindowPos(hab, swps.data(), USHORT(swps.size()));
}

int Misplaced(const std::vector<Target>& targets) {
    int wrong = 0;
    for (const Target& t : targets) {
        SWP now{};
        WinQueryWindowPos(t.hwnd, &now);
        if (now.x != t.at.x || now.y != t.at.y || now.cx != t.at.cx || now.cy != t.at.cy)
            ++wrong;
    }
    return wrong;
}

} // namespace

int main() {
    Desktop desktop;
    if (!desktop.Start("group_bench", {{"bench_xclient", "50"}}))
        return 1;
    std::string profile = std::string(getenv("XDG_RUNTIME_DIR")) + "/OS2.INI";
    setenv("PM_PROFILE", profile.c_str(), 1);

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    DosSemSet((HSEM)&delaySemaphore);

    std::vector<Target> targets;
    for (HWND h : Windows()) {
        Target t{h, {}};
        WinQueryWindowPos(h, &t.at);
        targets.push_back(t);
    }
    if (targets.size() != 50) {
        fprintf(stderr, "group_bench: %zu windows, not 50\n", targets.size());
        return 1;
    }
    if (SaveWindowGroup(0, OPTIONS_APP, 1, 0) != 0) {
        fprintf(stderr, "group_bench: the save failed\n");
        return 1;
    }

    Disarrange(targets);
    auto start = Clock::now();
    HWND first = RepositionWindowGroup(OPTIONS_APP, 1, 0, 0, 0, 0);
    double repositionMs = MsSince(start);
    int wrongAfterGroup = Misplaced(targets);

    // The script: one xdotool call per window, in X coordinates.
    LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    std::string script = std::string(getenv("XDG_RUNTIME_DIR")) + "/move.sh";
    {
        std::ofstream out(script);
        for (const Target& t : targets)
            out << "xdotool windowsize " << t.hwnd << " " << t.at.cx << " " << t.at.cy
                << " windowmove " << t.hwnd << " " << t.at.x << " " << screen - (t.at.y + t.at.cy)
                << "\n";
    }
    Disarrange(targets);
    double scriptMs = TimeProcess({"sh", script});
    int wrongAfterScript = Misplaced(targets);

    printf("group_bench: 50 windows: RepositionWindowGroup %.1f ms (%d misplaced), "
           "xdotool script %.1f ms (%d misplaced), ratio %.1f\n",
           repositionMs, wrongAfterGroup, scriptMs, wrongAfterScript, scriptMs / repositionMs);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return first && wrongAfterGroup == 0 ? 0 : 1;
}
