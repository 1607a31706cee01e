#include "hidemode_fixture.h"

#include <sstream>

namespace hidemodetest {

void HideModeTest::SetUp() {
    PmQueueTest::SetUp();
    DefaultOptions(&options);
    options.soundFlags = 0;
    options.hideModeMinutes = 0;
    options.hideModeFlags = 0;
}

void HideModeTest::TearDown() {
    if (host.Pid() > 0 && host.Running() && main_) {
        WinPostMsg(main_, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        if (host.Wait(10s) < 0)
            host.Kill();
    }
    if (peers.Pid() > 0 && peers.Running()) {
        peers.Kill();
        peers.Wait(5s);
    }
    PmQueueTest::TearDown();
}

bool HideModeTest::WriteProfile(const std::string& program) {
    static const UCHAR format[2] = {6, 0};
    if (!WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)FORMAT_KEY, (PVOID)format, 2))
        return false;
    OPTIONS stored = options;
    ScramblePassword(stored.hideModePassword, PASSWORD_FIELD_SIZE);
    ScramblePassword(stored.deviceScanPassword, PASSWORD_FIELD_SIZE);
    if (!WinWriteProfileData(0, (PSZ)OPTIONS_APP, (PSZ)OPTIONS_KEY, &stored, OPTIONS_SIZE))
        return false;
    if (!program.empty())
        return WinWriteProfileString(0, (PSZ)OPTIONS_APP, (PSZ)HIDE_PROGRAM_KEY,
                                     (PSZ)program.c_str());
    return true;
}

bool HideModeTest::StartHost(std::vector<std::string> env) {
    Process::Options o;
    o.env = {std::string("LIBPATH=") + PM_LIB_DIR};
    o.env.insert(o.env.end(), env.begin(), env.end());
    // No session bus unless the test gives one of its own.
    bool bus = false;
    for (const std::string& e : env)
        bus = bus || e.rfind("DBUS_SESSION_BUS_ADDRESS=", 0) == 0;
    if (!bus)
        o.env.push_back("DBUS_SESSION_BUS_ADDRESS=");
    if (!host.Start({BinPath("doradove")}, o))
        return false;
    return WaitFor(
        [&] {
            main_ = FindTop("Parlanizer");
            return main_ != 0 && WinIsWindowVisible(main_);
        },
        20s, 10ms);
}

void HideModeTest::KillHost() {
    host.Kill(9);
    host.Wait(10s);
    main_ = 0;
}

bool HideModeTest::StartPeerFrames(HWND& first, HWND& second) {
    Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    if (!peers.Start({TestBinPath("class_frames"), "PeerClass", "Peer One", "Peer Two"}, o))
        return false;
    std::string line;
    if (!peers.ReadLine(line, 20s))
        return false;
    std::istringstream in(line);
    std::string word;
    unsigned long a = 0, b = 0;
    in >> word >> std::hex >> a >> b;
    first = HWND(a);
    second = HWND(b);
    return word == "ready" && first && second;
}

bool HideModeTest::WaitVisible(HWND h, bool visible, std::chrono::milliseconds bound) {
    return WaitFor([&] { return bool(WinIsWindowVisible(h)) == visible; }, bound, 10ms);
}

std::vector<HWND> HideModeTest::VisibleTops() {
    std::vector<HWND> v;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        // The input-only window of the lock is no window one sees.
        if (WinIsWindowVisible(h) && ClassOf(h) != "PmInputLock")
            v.push_back(h);
    }
    WinEndEnumWindows(e);
    return v;
}

bool HideModeTest::WaitAllHidden(const std::vector<HWND>& windows,
                                 std::chrono::milliseconds bound) {
    return WaitFor(
        [&] {
            for (HWND h : windows)
                if (WinIsWindowVisible(h))
                    return false;
            return true;
        },
        bound, 10ms);
}

bool HideModeTest::WaitAllVisible(const std::vector<HWND>& windows,
                                  std::chrono::milliseconds bound) {
    return WaitFor(
        [&] {
            for (HWND h : windows)
                if (!WinIsWindowVisible(h))
                    return false;
            return true;
        },
        bound, 10ms);
}

bool HideModeTest::Stays(const std::function<bool()>& pred, std::chrono::milliseconds span) {
    // True when the condition never fails within the span: the negation
    // is waited for with the span as its bound.
    return !WaitFor([&] { return !pred(); }, span, 20ms);
}

void HideModeTest::SetBackground(LONG rgb) {
    LONG table[2] = {SYSCLR_BACKGROUND, rgb};
    WinSetSysColors(HWND_DESKTOP, 0, LCOLF_INDRGB, SYSCLR_BACKGROUND, 2, table);
}

POINTL HideModeTest::Pointer() {
    POINTL p{0, 0};
    WinQueryPointerPos(HWND_DESKTOP, &p);
    return p;
}

std::vector<std::string> HideModeTest::BeepsStartingWith(const std::string& prefix) {
    std::vector<std::string> out;
    for (const std::string& l : BeepLog())
        if (l.rfind(prefix, 0) == 0)
            out.push_back(l);
    return out;
}

} // namespace hidemodetest
