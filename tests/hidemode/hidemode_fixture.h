// DeroDize's tests: the program doradove runs on the test's X server next
// to real X clients and the pm frames of another process; the tests drive
// it by its command, its hot key and its menu, type and click with XTEST
// and watch the windows, the background colour, the pointer and the beep
// log from outside.
#pragma once

#include "app/options.h"
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"
#include "wininfo.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace hidemodetest {

using namespace pmtest;

class HideModeTest : public PmQueueTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // The options the program starts with: the defaults, no sound, no
    // automatic DeroDize (minutes 0); tests change them before StartHost.
    OPTIONS options{};
    // Writes the options and the profile strings of the DeroDize program.
    bool WriteProfile(const std::string& program = "");
    // Starts the program; false when its main window did not come up.
    bool StartHost(std::vector<std::string> env = {});
    // Kills the program as a crash would.
    void KillHost();

    // Another pm process with two frames; their handles.
    bool StartPeerFrames(HWND& first, HWND& second);

    void Command(USHORT id) { WinPostMsg(main_, WM_COMMAND, MPFROMSHORT(id), 0); }
    bool WaitVisible(HWND h, bool visible, std::chrono::milliseconds bound = 20s);
    // The windows visible on the desktop now.
    std::vector<HWND> VisibleTops();
    // Waits until every one of them is hidden (DeroDize has blanked).
    bool WaitAllHidden(const std::vector<HWND>& windows, std::chrono::milliseconds bound = 20s);
    bool WaitAllVisible(const std::vector<HWND>& windows, std::chrono::milliseconds bound = 20s);
    // Holds for the whole time: the condition stays true (no DeroDize follows).
    bool Stays(const std::function<bool()>& pred, std::chrono::milliseconds span);

    LONG Background() { return WinQuerySysColor(HWND_DESKTOP, SYSCLR_BACKGROUND, 0); }
    void SetBackground(LONG rgb);
    POINTL Pointer();
    // Lines of the beep log that start with prefix.
    std::vector<std::string> BeepsStartingWith(const std::string& prefix);

    Process host;
    Process peers;
    HWND main_ = 0;
};

} // namespace hidemodetest
