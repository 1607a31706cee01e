#include "mainwin.h"

#include "../app_startup/default_options.h"

#include <gtest/gtest.h>
#include <sstream>

namespace mainwintest {

void MainWinTest::SetUp() {
    PmXTest::SetUp();
    hab = WinInitialize(0);
    hmq = WinCreateMsgQueue(hab, 0);
    ASSERT_NE(hmq, 0u);
}

void MainWinTest::TearDown() {
    // The program ends with its Cancel command.
    if (host.Pid() > 0 && host.Running() && main_) {
        WinPostMsg(main_, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
        if (host.Wait(10s) < 0)
            host.Kill();
    }
    WinDestroyMsgQueue(hmq);
    WinTerminate(hab);
    PmXTest::TearDown();
}

bool MainWinTest::StartHost(bool defaultOptions) {
    if (defaultOptions && !WriteDefaultOptions())
        return false;
    Process::Options o;
    o.env = {std::string("LIBPATH=") + PM_LIB_DIR};
    if (!host.Start({BinPath("doradove")}, o))
        return false;
    if (!WaitFor(
            [&] {
                main_ = FindTop("Parlanizer");
                return main_ != 0 && WinIsWindowVisible(main_);
            },
            20s, 10ms))
        return false;
    list_ = WinWindowFromID(main_, 12);
    SEL sel = 0, there = 0;
    if (DosAllocSeg(512, &sel, SEG_GIVEABLE) != NO_ERROR ||
        DosGiveSeg(sel, PID(host.Pid()), &there) != NO_ERROR)
        return false;
    shared_ = static_cast<PCH>(MAKEP(there, 0));
    // The first fill happens at WM_INITDLG.
    return list_ != 0 && WaitFor([&] { return !Entries().empty(); }, 10s);
}

HWND MainWinTest::StartClient(Process& p, std::vector<std::string> argv, const std::string& title) {
    Process::Options o;
    if (!p.Start(argv, o))
        return 0;
    HWND h = 0;
    WaitFor(
        [&] {
            h = FindTop(title);
            return h != 0 && WinIsWindowVisible(h);
        },
        20s, 10ms);
    return h;
}

std::vector<Entry> MainWinTest::Entries() {
    std::vector<Entry> v;
    SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(list_, LM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT i = 0; i < n; ++i) {
        shared_[0] = '\0';
        WinSendMsg(list_, LM_QUERYITEMTEXT, MPFROM2SHORT(i, 500), shared_);
        v.push_back({shared_, ItemHandle(i)});
    }
    return v;
}

SHORT MainWinTest::Selection() {
    return SHORT(SHORT1FROMMR(WinSendMsg(list_, LM_QUERYSELECTION, MPFROMSHORT(LIT_FIRST), 0)));
}

SHORT MainWinTest::TopIndex() {
    return SHORT(SHORT1FROMMR(WinSendMsg(list_, LM_QUERYTOPINDEX, 0, 0)));
}

HWND MainWinTest::ItemHandle(SHORT i) {
    return HWND(LONGFROMMR(WinSendMsg(list_, LM_QUERYITEMHANDLE, MPFROMSHORT(i), 0)));
}

int MainWinTest::IndexOf(HWND hwnd) {
    std::vector<Entry> e = Entries();
    for (size_t i = 0; i < e.size(); ++i)
        if (e[i].hwnd == hwnd)
            return int(i);
    return -1;
}

void MainWinTest::Select(SHORT i) {
    WinSendMsg(list_, LM_SELECTITEM, MPFROMSHORT(i), MPFROMSHORT(TRUE));
}

void MainWinTest::Command(USHORT id) {
    WinPostMsg(main_, WM_COMMAND, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_OTHER, FALSE));
}

bool MainWinTest::Checked(USHORT item) {
    HWND bar = WinWindowFromID(main_, FID_MENU);
    MENUITEM mi{};
    if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(0, FALSE), &mi) || !mi.hwndSubMenu)
        return false;
    return (SHORT1FROMMR(WinSendMsg(mi.hwndSubMenu, MM_QUERYITEMATTR, MPFROM2SHORT(item, FALSE),
                                    MPFROMSHORT(MIA_CHECKED))) &
            MIA_CHECKED) != 0;
}

bool MainWinTest::WaitForEntry(HWND hwnd, bool present) {
    return WaitFor([&] { return (IndexOf(hwnd) >= 0) == present; }, 10s, 10ms);
}

bool MainWinTest::ClickOn(HWND hwnd, int dy) {
    SWP swp;
    if (!WinQueryWindowPos(hwnd, &swp))
        return false;
    POINTL pt{swp.cx / 2, swp.cy / 2 + dy};
    WinMapWindowPoints(WinQueryWindow(hwnd, QW_PARENT, FALSE), HWND_DESKTOP, &pt, 1);
    pt.x += swp.x;
    pt.y += swp.y;
    LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    return Xdo({"mousemove", std::to_string(pt.x), std::to_string(cy - 1 - pt.y), "click", "1"});
}

bool MainWinTest::FocusList(SHORT index) {
    // A click on the list's first row gives it the focus; then the entry.
    SWP swp;
    if (!WinQueryWindowPos(list_, &swp))
        return false;
    if (!ClickOn(list_, swp.cy / 2 - 8))
        return false;
    if (!WaitFor([&] { return WinQueryFocus(HWND_DESKTOP, FALSE) == list_; }, 5s, 5ms)) {
        ADD_FAILURE() << "focus " << std::hex << WinQueryFocus(HWND_DESKTOP, FALSE) << " list "
                      << list_;
        return false;
    }
    Select(index);
    if (Selection() != index) {
        ADD_FAILURE() << "selection " << Selection() << " not " << index;
        return false;
    }
    return true;
}

} // namespace mainwintest
