// The scale the tiler plays, as the beep log has it.
#include "tilertest.h"

#include <gtest/gtest.h>

namespace tilertest {
namespace {

std::vector<std::string> Notes(std::initializer_list<int> hz) {
    std::vector<std::string> v;
    for (int f : hz)
        v.push_back("beep " + std::to_string(f) + " 100");
    return v;
}

TEST_F(TilerTest, TenWindowsByRowsPlayARisingScale) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(10, "s");
    ASSERT_EQ(w.size(), 10u);
    ASSERT_TRUE(StartTiler(true));
    Command(ID_TILE_BY_ROWS);
    EXPECT_EQ(WaitBeeps(10), Notes({336, 352, 392, 440, 496, 528, 592, 672, 704, 784}));
    EXPECT_TRUE(WaitPlaces(w, RowsTable(10, 0, ScreenCx(), ScreenCy(), ScreenCy() - IconStrip())));
    // Columns fall.
    Command(ID_TILE_BY_COLUMNS);
    std::vector<std::string> beeps = WaitBeeps(20);
    ASSERT_EQ(beeps.size(), 20u);
    EXPECT_EQ(std::vector<std::string>(beeps.begin() + 10, beeps.end()),
              Notes({1984, 1760, 1568, 1408, 1344, 1184, 1056, 992, 880, 784}));
}

TEST_F(TilerTest, ACascadesTurnRestartsTheScale) {
    ASSERT_TRUE(StartPeer());
    std::vector<HWND> w = Frames(40, "s");
    ASSERT_EQ(w.size(), 40u);
    ASSERT_TRUE(StartTiler(true));
    Command(ID_CASCADE_TO_RIGHT);
    std::vector<std::string> beeps = WaitBeeps(40, 30s);
    ASSERT_EQ(beeps.size(), 40u);
    // 29 windows fit in the height: a rising run from 49 x 4 Hz; the turn
    // starts a falling one for the 11 still to place, from 62 x 32 Hz.
    EXPECT_EQ(beeps[0], "beep 196 100");
    EXPECT_EQ(beeps[28], "beep 3136 100");
    EXPECT_EQ(std::vector<std::string>(beeps.begin() + 29, beeps.begin() + 32),
              Notes({1984, 1760, 1568}));
}

TEST_F(TilerTest, RotationBeepsOnceAndNothingPlaysWithoutWindows) {
    ASSERT_TRUE(StartPeer());
    ASSERT_TRUE(StartTiler(true));
    // No window qualifies: nothing plays. The main window's toggle after
    // the commands shows they were carried out.
    Command(ID_TILE_BY_ROWS);
    Command(ID_ROTATE);
    Command(ID_TOGGLE_MAIN);
    ASSERT_TRUE(WaitFor([&] { return !WinIsWindowVisible(main_); }, 10s));
    EXPECT_TRUE(BeepLog().empty());
    Command(ID_TOGGLE_MAIN);
    ASSERT_TRUE(WaitFor([&] { return WinIsWindowVisible(main_) != FALSE; }, 10s));
    std::vector<HWND> w = Frames(3, "s");
    ASSERT_EQ(w.size(), 3u);
    Command(ID_ROTATE);
    EXPECT_EQ(WaitBeeps(1), Notes({500}));
    // One more command proves the earlier ones are done: still one beep.
    Command(ID_ROTATE);
    EXPECT_EQ(WaitBeeps(2), Notes({500, 500}));
}

} // namespace
} // namespace tilertest
