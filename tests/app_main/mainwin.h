// The main window's tests: the program (doradove) runs on the test's X
// server, next to real X clients;
// the test reads its list box through a segment given to that process,
// presses its buttons and types and clicks with XTEST (xdotool).
#pragma once

#include "pm/pm.h"
#include "pmtest.h"
#include "wininfo.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace mainwintest {

using namespace pmtest;

struct Entry {
    std::string text;
    HWND hwnd;
    bool operator==(const Entry&) const = default;
};

inline std::string HandleText(HWND hwnd) {
    char buf[32];
    snprintf(buf, sizeof buf, " [0x%04X:%04X]", unsigned(HIUSHORT(hwnd)), unsigned(LOUSHORT(hwnd)));
    return buf;
}

// The desktop's child whose text is title, or 0.
inline HWND FindTop(const std::string& title) {
    HWND found = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        if (!found && TextOf(h) == title)
            found = h;
    }
    WinEndEnumWindows(e);
    return found;
}

// The children of a window, topmost first.
inline std::vector<HWND> ChildrenOf(HWND parent) {
    std::vector<HWND> v;
    HENUM e = WinBeginEnumWindows(parent);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        v.push_back(h);
    }
    WinEndEnumWindows(e);
    return v;
}

// The desktop's children, topmost first.
inline std::vector<HWND> TopWindows() {
    return ChildrenOf(HWND_DESKTOP);
}

inline bool Xdo(std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    return RunCommand(args) == 0;
}

class MainWinTest : public PmXTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Starts the program with a profile of default options (or with the
    // options the profile holds); false when its main window did not come up.
    bool StartHost(bool defaultOptions = true);
    // A real X client (xlogo, xterm ...) with its title; its top window.
    HWND StartClient(Process& p, std::vector<std::string> argv, const std::string& title);

    std::vector<Entry> Entries();
    SHORT Selection();
    SHORT TopIndex();
    HWND ItemHandle(SHORT i);
    // The index of the entry of hwnd, -1 when none.
    int IndexOf(HWND hwnd);
    void Select(SHORT i);
    void Command(USHORT id);
    HWND Item(USHORT id) { return WinWindowFromID(main_, id); }
    // The check mark of an item of the main window's Display drop-down.
    bool Checked(USHORT item);
    // Waits until the list holds an entry for hwnd (or none, when gone).
    bool WaitForEntry(HWND hwnd, bool present = true);

    // Real input: a click in the middle of a window, a key.
    bool ClickOn(HWND hwnd, int dy = 0);
    // Gives the list the focus with a click and selects entry index.
    bool FocusList(SHORT index);
    bool Key(const std::string& key) { return Xdo({"key", key}); }

    // A frame titled title on the desktop, or 0.
    HWND MessageBoxTitled(const std::string& title) { return FindTop(title); }

    HAB hab = 0;
    HMQ hmq = 0;
    Process host;
    HWND main_ = 0;
    HWND list_ = 0;
    PCH shared_ = nullptr; // the test's text area, given to the program
};

} // namespace mainwintest
