// The inspection tools' tests on the real program: the targets' process
// (tool_targets), opening a tool on a listed window, pointing at a window
// with XTEST and reading the boxes' fields.
#pragma once

#include "mainwin.h"

#include "app/ids.h"

#include <algorithm>
#include <sstream>

namespace mainwintest {

class ToolsTest : public MainWinTest {
  protected:
    // The targets' process: frame, client, push button, check box, icon
    // static, entry field, scroll bar, MLE.
    bool StartTargets() {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        if (!targets_.Start({TestBinPath("tool_targets")}, o))
            return false;
        std::string line;
        if (!targets_.ReadLine(line, 20s) || line.rfind("ready", 0) != 0)
            return false;
        std::istringstream in(line.substr(5));
        for (HWND& h : t_)
            in >> std::hex >> h;
        return t_[7] != 0;
    }
    HWND WaitForTop(const std::string& prefix) {
        HWND found = 0;
        WaitFor(
            [&] {
                for (HWND h : TopWindows())
                    if (TextOf(h).rfind(prefix, 0) == 0 && WinIsWindowVisible(h))
                        found = h;
                return found != 0;
            },
            10s, 5ms);
        return found;
    }
    bool Gone(HWND box, std::chrono::milliseconds bound = 5s) {
        return WaitFor([&] { return !WinIsWindow(hab, box); }, bound, 5ms);
    }
    // Opens a tool (command 14 or 16) on a window listed in "Window Text".
    // The list may fill again between the selection and the command (it
    // refreshes itself when windows come and go): a box opened on another
    // window is closed and the selection made again.
    HWND OpenToolOn(USHORT command, HWND target, const std::string& prefix) {
        if (!Checked(ID_LIST_WINDOWTEXT)) {
            Command(ID_LIST_WINDOWTEXT);
            WaitFor([&] { return Checked(ID_LIST_WINDOWTEXT); }, 10s);
        }
        char handle[16];
        snprintf(handle, sizeof handle, "[0x%04X:%04X]", unsigned(HIUSHORT(target)),
                 unsigned(LOUSHORT(target)));
        for (int attempt = 0; attempt < 5; ++attempt) {
            if (!WaitFor(
                    [&] {
                        int i = IndexOf(target);
                        if (i < 0)
                            return false;
                        Select(SHORT(i));
                        return Selection() == i && ItemHandle(SHORT(i)) == target;
                    },
                    10s, 10ms))
                return 0;
            const std::vector<HWND> before = TopWindows();
            Command(command);
            HWND box = 0;
            WaitFor(
                [&] {
                    for (HWND h : TopWindows())
                        if (std::find(before.begin(), before.end(), h) == before.end() &&
                            WinIsWindowVisible(h) && TextOf(h).find("\"") != std::string::npos)
                            box = h;
                    return box != 0;
                },
                10s, 5ms);
            if (!box)
                return 0;
            lastTitle_ = TextOf(box);
            if (lastTitle_.rfind(prefix, 0) == 0 && lastTitle_.find(handle) != std::string::npos)
                return box;
            WinPostMsg(box, WM_COMMAND, MPFROMSHORT(2), 0);
            Gone(box);
        }
        return 0;
    }
    bool PointAt(HWND window, int dx = 0, int dy = 0) {
        SWP swp;
        if (!WinQueryWindowPos(window, &swp))
            return false;
        POINTL pt{swp.cx / 2 + dx, swp.cy / 2 + dy};
        WinMapWindowPoints(window, HWND_DESKTOP, &pt, 1);
        LONG cy = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        return Xdo({"mousemove", std::to_string(pt.x), std::to_string(cy - 1 - pt.y)});
    }
    std::string Field(HWND box, USHORT id) { return TextOf(WinWindowFromID(box, id)); }
    // A handle as the explore box shows it: "0xHHHH:LLLL".
    static std::string Handle(HWND h) {
        char text[16];
        snprintf(text, sizeof text, "0x%04X:%04X", unsigned(HIUSHORT(h)), unsigned(LOUSHORT(h)));
        return text;
    }
    // Puts the targets' frame at the left, above the strip at the bottom
    // that a manager's panel may take, and the box at the top right, where
    // neither covers the other nor the main window covers the controls the
    // tests point at; waits until those lie at their own centres.
    bool UncoverTargets(HWND box) {
        const LONG W = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
        const LONG H = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
        const SWP b = At(box);
        WinSetWindowPos(box, 0, W - b.cx, H - b.cy, 0, 0, SWP_MOVE);
        WinSetWindowPos(t_[kFrame], HWND_TOP, 0, 60, 0, 0, SWP_MOVE | SWP_ZORDER);
        if (WaitFor(
                [&] {
                    return WindowAtCentre(t_[kPush]) == t_[kPush] &&
                           WindowAtCentre(t_[kEntry]) == t_[kEntry];
                },
                10s, 10ms))
            return true;
        const SWP f = At(t_[kFrame]), cl = At(t_[kClient]), nb = At(box), m = At(main_);
        ADD_FAILURE() << "targets at " << f.x << "," << f.y << " " << f.cx << "x" << f.cy
                      << " (client at " << cl.x << "," << cl.y << " " << cl.cx << "x" << cl.cy
                      << ")"
                      << ", box at " << nb.x << "," << nb.y << " " << nb.cx << "x" << nb.cy
                      << ", main at " << m.x << "," << m.y << " " << m.cx << "x" << m.cy
                      << "; at the push button " << Handle(WindowAtCentre(t_[kPush]))
                      << ", at the entry " << Handle(WindowAtCentre(t_[kEntry]));
        return false;
    }
    // The window pm finds at a window's centre.
    HWND WindowAtCentre(HWND window) {
        SWP swp;
        if (!WinQueryWindowPos(window, &swp))
            return 0;
        POINTL pt{swp.cx / 2, swp.cy / 2};
        WinMapWindowPoints(window, HWND_DESKTOP, &pt, 1);
        return WinWindowFromPoint(HWND_DESKTOP, &pt, TRUE, FALSE);
    }
    // Opens the explore box from the main window (command 39).
    HWND OpenExplorer() {
        Command(ID_EXPLORE);
        return WaitForTop("Explore Windows With Mouse");
    }
    bool Scroll(HWND box, ULONG msg, USHORT bar, USHORT command, USHORT position = 0) {
        return WinPostMsg(box, msg, MPFROMSHORT(bar), MPFROM2SHORT(position, command));
    }
    SWP At(HWND h) { return PosOf(h); }
    ULONG StyleOf(HWND h) { return WinQueryWindowULong(h, QWL_STYLE); }
    bool Checked(HWND box, USHORT id) {
        return SHORT1FROMMR(WinSendMsg(WinWindowFromID(box, id), BM_QUERYCHECK, 0, 0)) == 1;
    }
    using MainWinTest::Checked;

    std::string lastTitle_; // of the last box OpenToolOn saw
    Process targets_;
    HWND t_[8] = {};
    enum { kFrame, kClient, kPush, kCheck, kIcon, kEntry, kScroll, kMle };
};

} // namespace mainwintest
