// The desktop at scale: on a private Xvfb with WINDOWS windows (1000, 3000,
// 10000: 500 pm windows of two pm processes, the rest foreign windows of a
// plain X client, ten a top-level window), every figure measured in one
// run and given as a ratio to the floor (bench/floor.h) and to
// `xwininfo -root -tree`:
//   - the walk of pm in process (class, text, style, rectangle of each),
//   - the snapshot of the whole tree that a walk reads, alone,
//   - the running-instance search of the program's start (a frame titled
//     "Parlanizer", none on this desktop, so the whole tree is searched),
//   - a refresh of the window list of the whole tree (window texts) and of
//     the top-level windows ("Just Top-Level Windows", the default),
//   - `pmwin tree` and `xwininfo -root -tree` as processes, and the floor
//     walk as a process of its own (bench/floor_process.cpp), which is what
//     any process walking the desktop pays on top of the walk,
//   - the program from its start to its painted list (default options),
//   - the program's CPU while it idles after its start, and this process's
//     memory over 100 refreshes of the whole tree (and 100 more).
// Medians of ROUNDS runs (5). Usage: scale_bench [WINDOWS [ROUNDS]] [--phases];
// --phases prints the program's own marks of its start-up phases
// (PM_START_TRACE) for every start.
#include "app/globals.h"
#include "app/ids.h"
#include "app/mainbox.h"
#include "app/options.h"
#include "app/winlist.h"
#include "desktop.h"
#include "floor.h"
#include "winsys/winsys.h"

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <fcntl.h>
#include <fstream>
#include <poll.h>
#include <spawn.h>
#include <string>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <xcb/xcb.h>

extern char** environ;

namespace {

using namespace bench;

const DLGTITEM benchItems[] = {
    {WC_FRAME, "Bench List", WS_VISIBLE, 10, 10, 290, 108, DLG_MAIN,
     FCF_TITLEBAR | FCF_SYSMENU | FCF_BORDER, nullptr},
    {WC_LISTBOX, nullptr, WS_VISIBLE | WS_TABSTOP, 3, 3, 284, 90, ID_LISTBOX, 0, nullptr},
};
const DLGTEMPLATE benchTemplate = {2, benchItems};

int Walk(HWND parent) {
    int n = 0;
    HENUM e = WinBeginEnumWindows(parent);
    if (!e)
        return 0;
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        char cls[100];
        WinQueryClassName(h, sizeof cls, cls);
        char text[101];
        WNDPARAMS wp{};
        wp.fsStatus = WPM_TEXT;
        wp.cchText = 100;
        wp.pszText = text;
        text[0] = '\0';
        WinSendMsg(h, WM_QUERYWINDOWPARAMS, &wp, 0);
        WinQueryWindowULong(h, QWL_STYLE);
        SWP swp;
        WinQueryWindowPos(h, &swp);
        n += 1 + Walk(h);
    }
    WinEndEnumWindows(e);
    return n;
}

// The snapshot an enumeration of the whole tree reads, and no question
// asked of it: an enumeration of the desktop and one below its first child.
void ReadSnapshot() {
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    if (!e)
        return;
    if (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (HENUM below = WinBeginEnumWindows(h))
            WinEndEnumWindows(below);
    }
    WinEndEnumWindows(e);
}

std::vector<std::string> ListEntries(HWND list) {
    std::vector<std::string> v;
    SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(list, LM_QUERYITEMCOUNT, 0, 0)));
    char buf[256];
    for (SHORT i = 0; i < n; ++i) {
        WinSendMsg(list, LM_QUERYITEMTEXT, MPFROM2SHORT(i, sizeof buf), buf);
        v.push_back(buf);
    }
    return v;
}

double CpuMs() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1000 + double(t.tv_nsec) / 1e6;
}

long RssKb() {
    std::ifstream f("/proc/self/status");
    std::string line;
    while (std::getline(f, line))
        if (line.rfind("VmRSS:", 0) == 0)
            return atol(line.c_str() + 6);
    return 0;
}

// utime + stime of a process, in clock ticks.
long CpuTicks(pid_t pid) {
    std::ifstream f("/proc/" + std::to_string(pid) + "/stat");
    std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    size_t p = s.rfind(')');
    if (p == std::string::npos)
        return -1;
    std::vector<std::string> fields;
    size_t at = p + 2;
    while (at < s.size()) {
        size_t sp = s.find(' ', at);
        fields.push_back(s.substr(at, sp - at));
        if (sp == std::string::npos)
            break;
        at = sp + 1;
    }
    // Field 3 (state) is fields[0]; utime and stime are fields 14 and 15.
    return fields.size() > 12 ? atol(fields[11].c_str()) + atol(fields[12].c_str()) : -1;
}

// Waits up to ms for the process to end; false when it did not.
bool WaitEnd(pid_t pid, int ms) {
    int fd = int(syscall(SYS_pidfd_open, pid, 0));
    if (fd >= 0) {
        pollfd p{fd, POLLIN, 0};
        poll(&p, 1, ms);
        close(fd);
    }
    return waitpid(pid, nullptr, WNOHANG) == pid;
}

std::string NameOf(xcb_connection_t* c, xcb_window_t w) {
    xcb_get_property_reply_t* r = xcb_get_property_reply(
        c, xcb_get_property(c, 0, w, XCB_ATOM_WM_NAME, XCB_ATOM_ANY, 0, 64), nullptr);
    std::string s = r ? std::string(static_cast<const char*>(xcb_get_property_value(r)),
                                    size_t(xcb_get_property_value_length(r)))
                      : std::string();
    free(r);
    return s;
}

// Whether the list box shows text: a dark pixel inside its border, left
// of its scroll bar. False while it is not on the screen at all.
bool ListPainted(xcb_connection_t* c, xcb_window_t list) {
    xcb_get_geometry_reply_t* g = xcb_get_geometry_reply(c, xcb_get_geometry(c, list), nullptr);
    if (!g)
        return false;
    int w = g->width, h = g->height;
    free(g);
    if (w < 40 || h < 12)
        return false;
    xcb_get_image_reply_t* img = xcb_get_image_reply(
        c, xcb_get_image(c, XCB_IMAGE_FORMAT_Z_PIXMAP, list, 0, 0, uint16_t(w), uint16_t(h), ~0u),
        nullptr);
    if (!img)
        return false;
    bool dark = false;
    const uint8_t* px = xcb_get_image_data(img);
    int len = xcb_get_image_data_length(img);
    if (len >= w * h * 4)
        for (int y = 4; y < h - 4 && !dark; ++y)
            for (int x = 4; x < w - 24 && !dark; ++x) {
                const uint8_t* p = px + (y * w + x) * 4;
                dark = p[0] < 0x60 && p[1] < 0x60 && p[2] < 0x60;
            }
    free(img);
    return dark;
}

struct StartRun {
    double ms = -1;
    double mappedMs = -1;
    std::string phases; // the program's marks, with phases
    double idleCpuPercent = -1;
};

// Starts the program on default options and times it until its list is
// painted; then its CPU over two idle seconds; then ends it.
StartRun TimeStart(bool measureIdle, bool phases) {
    StartRun out;
    xcb_connection_t* c = xcb_connect(nullptr, nullptr);
    xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    uint32_t mask = XCB_EVENT_MASK_SUBSTRUCTURE_NOTIFY;
    xcb_change_window_attributes(c, root, XCB_CW_EVENT_MASK, &mask);
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::string prog = Dir() + "/doradove";
    char* argv[] = {const_cast<char*>(prog.c_str()), nullptr};
    // With phases the program marks its start-up (PM_START_TRACE) on a
    // stderr of its own, in times from this spawn.
    std::vector<std::string> envStrings;
    std::vector<char*> env;
    std::string tracePath = std::string(getenv("XDG_RUNTIME_DIR")) + "/start-trace";
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    auto start = Clock::now();
    if (phases) {
        for (char** e = environ; *e; ++e)
            if (strncmp(*e, "PM_START_TRACE=", 15) != 0)
                env.push_back(*e);
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        envStrings.push_back("PM_START_TRACE=" +
                             std::to_string((long long)now.tv_sec * 1000000000LL + now.tv_nsec));
        env.push_back(const_cast<char*>(envStrings.back().c_str()));
        posix_spawn_file_actions_addopen(&actions, 2, tracePath.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0600);
    }
    env.push_back(nullptr);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv, phases ? env.data() : environ) != 0) {
        posix_spawn_file_actions_destroy(&actions);
        xcb_disconnect(c);
        return out;
    }
    posix_spawn_file_actions_destroy(&actions);
    xcb_window_t frame = 0, list = 0;
    auto deadline = Clock::now() + std::chrono::seconds(60);
    // The frame comes as a map of a root child titled "Parlanizer".
    while (!frame && Clock::now() < deadline) {
        pollfd p{xcb_get_file_descriptor(c), POLLIN, 100};
        poll(&p, 1, 100);
        while (xcb_generic_event_t* ev = xcb_poll_for_event(c)) {
            if ((ev->response_type & 0x7F) == XCB_MAP_NOTIFY) {
                auto* m = reinterpret_cast<xcb_map_notify_event_t*>(ev);
                if (!frame && NameOf(c, m->window) == "Parlanizer") {
                    frame = m->window;
                    out.mappedMs = MsSince(start);
                }
            }
            free(ev);
        }
    }
    if (frame) {
        while (!list && Clock::now() < deadline)
            list = xcb_window_t(WinWindowFromID(HWND(frame), ID_LISTBOX));
        // Then its list, looked at every millisecond.
        while (list && Clock::now() < deadline) {
            if (ListPainted(c, list)) {
                out.ms = MsSince(start);
                break;
            }
            usleep(1000);
        }
    }
    if (out.ms >= 0 && measureIdle) {
        long before = CpuTicks(pid);
        auto t0 = Clock::now();
        WaitEnd(pid, 2000);
        double secs = MsSince(t0) / 1000;
        long after = CpuTicks(pid);
        if (before >= 0 && after >= 0)
            out.idleCpuPercent =
                100.0 * double(after - before) / double(sysconf(_SC_CLK_TCK)) / secs;
    }
    if (frame)
        WinPostMsg(HWND(frame), WM_COMMAND, MPFROMSHORT(DID_CANCEL),
                   MPFROM2SHORT(CMDSRC_OTHER, FALSE));
    if (!WaitEnd(pid, 10000)) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
    }
    if (phases) {
        std::ifstream f(tracePath);
        std::string line;
        while (std::getline(f, line))
            if (line.rfind("pm start ", 0) == 0)
                out.phases += "  " + line.substr(9) + "\n";
        unlink(tracePath.c_str());
    }
    xcb_disconnect(c);
    return out;
}

bool WriteDefaultProfile(const std::string& path) {
    setenv("PM_PROFILE", path.c_str(), 1);
    std::string zeros;
    for (int i = 0; i < 40; ++i)
        zeros += " 00";
    std::string prf = Dir() + "/pmprf";
    std::string opts = "17 00 12 00 00 00 00 00" + zeros + " 0F 00 02 00 00 00 00 00 01 00";
    std::vector<std::vector<std::string>> cmds = {{prf, "set", "DoradoVE", "FormatID", "06 00"},
                                                  {prf, "set", "DoradoVE", "ParlanOptions", opts}};
    for (auto& args : cmds) {
        std::vector<char*> argv;
        for (auto& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        pid_t pid;
        int status = -1;
        if (posix_spawn(&pid, argv[0], nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &status, 0) != pid || status != 0)
            return false;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    // Options after the numbers: --phases prints the program's start-up
    // marks of every start; --starts measures the starts alone.
    bool phases = false, startsOnly = false;
    while (argc > 1 && strncmp(argv[argc - 1], "--", 2) == 0) {
        if (strcmp(argv[argc - 1], "--phases") == 0)
            phases = true;
        else if (strcmp(argv[argc - 1], "--starts") == 0)
            startsOnly = true;
        else
            argc = 0;
        --argc;
    }
    int size = SizeArg(argc, argv, 1);
    int rounds = argc > 2 ? std::max(1, atoi(argv[2])) : 5;
    if (!size || argc < 1) {
        fprintf(stderr,
                "usage: scale_bench [WINDOWS (1000 or more) [ROUNDS]] [--phases] [--starts]\n");
        return 2;
    }
    Desktop desktop;
    if (!desktop.Start("scale_bench", size))
        return 1;
    std::string profile = std::string(getenv("XDG_RUNTIME_DIR")) + "/OS2.INI";
    if (!WriteDefaultProfile(profile)) {
        fprintf(stderr, "scale_bench: no profile\n");
        return 1;
    }
    setenv("LIBPATH", (Dir() + "/../lib").c_str(), 1);

    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 100);
    DosSemSet((HSEM)&delaySemaphore);
    DefaultOptions(&Options);
    appliedOptions = Options;
    // The list's dialog lives only while this process measures itself: a
    // process measured meanwhile would wait in vain for its answers.
    auto openList = [] {
        hwndMain = WinCreateDlg(HWND_DESKTOP, HWND_DESKTOP, WinDefDlgProc, &benchTemplate, nullptr);
        return WinWindowFromID(hwndMain, ID_LISTBOX);
    };
    FloorCount fc;
    double ms = 0;
    if (!FloorWalk(fc, ms))
        return 1;

    std::vector<double> floors, walks, searches, wholes, tops, xwins, pmwins, floorProcs, starts,
        floorCpu, walkCpu;
    // Each figure over the floor measured right before it: the load of a
    // shared machine moves both alike.
    std::vector<double> walkRatios, searchRatios, wholeRatios, snapshots, snapshotRatios;
    auto floorNow = [&] {
        FloorWalk(fc, ms);
        floors.push_back(ms);
        return ms;
    };
    int walked = 0;
    size_t wholeEntries = 0, topEntries = 0;
    for (int i = 0; i < rounds && !startsOnly; ++i) {
        HWND list = openList();
        if (!list) {
            fprintf(stderr, "scale_bench: no dialog\n");
            return 1;
        }
        Options.listMode = ID_LIST_WINDOWTEXT;
        RefreshList(hwndMain, 0, 1);
        double cpu = CpuMs();
        double fl = floorNow();
        floorCpu.push_back(CpuMs() - cpu);
        cpu = CpuMs();
        auto t = Clock::now();
        walked = Walk(HWND_DESKTOP);
        walks.push_back(MsSince(t));
        walkCpu.push_back(CpuMs() - cpu);
        walkRatios.push_back(walks.back() / fl);
        fl = floorNow();
        t = Clock::now();
        ReadSnapshot();
        snapshots.push_back(MsSince(t));
        snapshotRatios.push_back(snapshots.back() / fl);
        fl = floorNow();
        t = Clock::now();
        if (FindWindowByClassText(HWND_DESKTOP, WC_FRAME, "Parlanizer", FALSE)) {
            fprintf(stderr, "scale_bench: a frame titled Parlanizer is on the desktop\n");
            return 1;
        }
        searches.push_back(MsSince(t));
        searchRatios.push_back(searches.back() / fl);
        Options.listMode = ID_LIST_WINDOWTEXT;
        fl = floorNow();
        t = Clock::now();
        RefreshList(hwndMain, 0, 1);
        wholes.push_back(MsSince(t));
        wholeRatios.push_back(wholes.back() / fl);
        wholeEntries = ListEntries(list).size();
        Options.listMode = ID_LIST_TOPLEVEL;
        t = Clock::now();
        RefreshList(hwndMain, 0, 1);
        tops.push_back(MsSince(t));
        topEntries = ListEntries(list).size();
        WinDestroyWindow(hwndMain);
        hwndMain = 0;
        xwins.push_back(TimeProcess({"xwininfo", "-root", "-tree"}));
        pmwins.push_back(TimeProcess({Dir() + "/pmwin", "tree"}));
        floorProcs.push_back(TimeProcess({Dir() + "/floor_walk"}));
    }
    // Each start against a walk made right before it, under the same load
    // (and one walk first: a process's first is slower).
    Walk(HWND_DESKTOP);
    double idleCpu = -1;
    std::vector<double> startWalks, startMargins;
    for (int i = 0; i < rounds; ++i) {
        auto t = Clock::now();
        Walk(HWND_DESKTOP);
        startWalks.push_back(MsSince(t));
        StartRun r = TimeStart(i == 0, phases);
        if (r.ms < 0) {
            fprintf(stderr, "scale_bench: the program's list was not painted\n");
            return 1;
        }
        starts.push_back(r.ms);
        startMargins.push_back(r.ms - startWalks.back());
        printf("start %d: walk %.1f ms; frame mapped %.1f ms, list painted %.1f ms, less the walk "
               "%.1f ms\n",
               i + 1, startWalks.back(), r.mappedMs, r.ms, startMargins.back());
        if (phases)
            printf("%s", r.phases.c_str());
        if (i == 0)
            idleCpu = r.idleCpuPercent;
    }
    if (startsOnly) {
        printf("start -> list painted: median %.1f ms; less the walk just before: median %.1f ms, "
               "most %.1f ms\n",
               Median(starts), Median(startMargins),
               *std::max_element(startMargins.begin(), startMargins.end()));
        WinDestroyMsgQueue(hmq);
        WinTerminate(hab);
        return 0;
    }

    // Memory over 100 refreshes of the whole tree, after ten to settle.
    openList();
    Options.listMode = ID_LIST_WINDOWTEXT;
    for (int i = 0; i < 10; ++i)
        RefreshList(hwndMain, 0, 1);
    long rssBefore = RssKb();
    for (int i = 0; i < 100; ++i)
        RefreshList(hwndMain, 0, 1);
    long rssAfter = RssKb();
    // And 100 more: a heap that only reached its high-water mark stays there.
    for (int i = 0; i < 100; ++i)
        RefreshList(hwndMain, 0, 1);
    long rssAgain = RssKb();

    double f = Median(floors), w = Median(walks), wh = Median(wholes), tp = Median(tops),
           xw = Median(xwins), pw = Median(pmwins), st = Median(starts);
    printf("desktop: %d windows (floor %d, pm walk %d); list entries: whole tree %zu, top "
           "level %zu\n",
           size, fc.windows, walked, wholeEntries, topEntries);
    printf("medians of %d runs, ms; ratio to the floor; ratio to xwininfo\n", rounds);
    auto row = [&](const char* what, double v) {
        printf("%-44s %9.1f %7.2f %7.2f\n", what, v, v / f, v / xw);
    };
    row("floor (pipelined XCB walk)", f);
    row("walk (in process)", w);
    row("snapshot of the tree alone (in process)", Median(snapshots));
    row("running-instance search (in process)", Median(searches));
    row("refresh of the whole tree", wh);
    row("refresh, \"Just Top-Level Windows\"", tp);
    row("xwininfo -root -tree (process)", xw);
    row("pmwin tree (process)", pw);
    row("floor walk (process)", Median(floorProcs));
    row("start -> list painted", st);
    printf("CPU of this process: floor %.1f ms, walk %.1f ms\n", Median(floorCpu), Median(walkCpu));
    printf("medians of the ratios to the floor just before: walk %.2f, snapshot %.2f, search "
           "%.2f, whole-tree refresh %.2f\n",
           Median(walkRatios), Median(snapshotRatios), Median(searchRatios), Median(wholeRatios));
    printf("top-level refresh / whole-tree refresh: %.2f\n", tp / wh);
    printf("pmwin tree / the floor walk as a process: %.2f\n", pw / Median(floorProcs));
    printf("start -> list painted less one walk: %.1f ms, less the search: %.1f ms\n", st - w,
           st - Median(searches));
    printf("start -> list painted less the walk just before it: median %.1f ms, most %.1f ms\n",
           Median(startMargins), *std::max_element(startMargins.begin(), startMargins.end()));
    printf("idle CPU of the program after its start: %.2f %%\n", idleCpu);
    printf("memory over 100 refreshes: %ld kB -> %ld kB (%+ld kB); after 100 more %ld kB\n",
           rssBefore, rssAfter, rssAfter - rssBefore, rssAgain);

    WinDestroyWindow(hwndMain);
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    return 0;
}
