// The main window's WMU_BITMAPWINDOW: 1 shows the DeroDize picture of
// "BitmapPath" at the bottom of the desktop, anything else takes it away.
#include "mainwin.h"

#include "app/ids.h"

#include <gtest/gtest.h>

namespace {

using namespace mainwintest;

class BitmapWindowMessage : public MainWinTest {
  protected:
    // The desktop's children of the program's process with the static class.
    std::vector<HWND> Pictures() {
        std::vector<HWND> v;
        for (HWND h : TopWindows()) {
            PID pid = 0;
            TID tid = 0;
            if (WinQueryWindowProcess(h, &pid, &tid) && pid == PID(host.Pid()) &&
                ClassOf(h) == "#5")
                v.push_back(h);
        }
        return v;
    }
    size_t Alarms() const {
        size_t n = 0;
        for (const std::string& l : BeepLog())
            n += l.rfind("alarm", 0) == 0;
        return n;
    }
};

// A 2 by 2 picture of 24 bits per pel.
std::string SmallPicture() {
    std::string s(26 + 2 * 8, '\0');
    const unsigned char head[26] = {'B', 'M', 42, 0, 0, 0, 0, 0, 0, 0, 26, 0,  0,
                                    0,   12,  0,  0, 0, 2, 0, 2, 0, 1, 0,  24, 0};
    s.replace(0, 26, reinterpret_cast<const char*>(head), 26);
    for (size_t i = 26; i < s.size(); ++i)
        s[i] = char(i * 40);
    return s;
}

TEST_F(BitmapWindowMessage, OneShowsThePictureBehindEverythingAndZeroTakesItAway) {
    const std::string path = WriteFile("pic.bmp", SmallPicture());
    ASSERT_EQ(RunCommand({BinPath("pmprf"), "set", "DoradoVE", "BitmapPath", "--string",
                          " " + path + " "}),
              0);
    ASSERT_TRUE(StartHost());
    EXPECT_EQ(LONGFROMMR(WinSendMsg(main_, WMU_BITMAPWINDOW, MPFROMLONG(1), 0)), 1);
    std::vector<HWND> pictures;
    ASSERT_TRUE(WaitFor([&] { return (pictures = Pictures()).size() == 1; }, 10s));
    SWP swp{};
    ASSERT_TRUE(WinQueryWindowPos(pictures[0], &swp));
    EXPECT_EQ(swp.x, 0);
    EXPECT_EQ(swp.y, 0);
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN));
    EXPECT_EQ(swp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN));
    EXPECT_TRUE(WaitFor([&] { return TopWindows().back() == pictures[0]; }, 5s));
    // A second request replaces the picture rather than leaving two.
    EXPECT_EQ(LONGFROMMR(WinSendMsg(main_, WMU_BITMAPWINDOW, MPFROMLONG(1), 0)), 1);
    EXPECT_EQ(Pictures().size(), 1u);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(main_, WMU_BITMAPWINDOW, MPFROMLONG(0), 0)), 1);
    EXPECT_TRUE(WaitFor([&] { return Pictures().empty(); }, 5s));
    EXPECT_EQ(Alarms(), 0u);
}

TEST_F(BitmapWindowMessage, AMissingFileSoundsOneAlarmAndShowsNothing) {
    ASSERT_EQ(RunCommand({BinPath("pmprf"), "set", "DoradoVE", "BitmapPath", "--string",
                          TempDir() + "/none.bmp"}),
              0);
    ASSERT_TRUE(StartHost());
    const size_t before = Alarms();
    EXPECT_EQ(LONGFROMMR(WinSendMsg(main_, WMU_BITMAPWINDOW, MPFROMLONG(1), 0)), 1);
    EXPECT_TRUE(WaitFor([&] { return Alarms() == before + 1; }, 5s));
    EXPECT_TRUE(Pictures().empty());
}

} // namespace
