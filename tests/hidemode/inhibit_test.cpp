// The session's screen saver: while a program holds an inhibit on the
// session bus (as a video player does), Auto DeroDize does not come; once
// the program has left the bus, it comes after the idle time.
#include "hidemode_fixture.h"

namespace hidemodetest {

#ifdef HIDEMODE_HAVE_INHIBITOR
TEST_F(HideModeTest, AnInhibitOnTheSessionBusKeepsAutoAway) {
    Process bus;
    Process::Options bo;
    bo.captureOutput = true;
    ASSERT_TRUE(bus.Start({"dbus-daemon", "--session", "--nofork", "--print-address=1"}, bo));
    std::string address;
    ASSERT_TRUE(bus.ReadLine(address, 10s));
    ASSERT_FALSE(address.empty());
    std::string busEnv = "DBUS_SESSION_BUS_ADDRESS=" + address;

    options.hideModeMinutes = 1;
    options.soundFlags = SND_BEEP;
    options.hideModeFlags = HM_NO_BOUNCE;
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost({busEnv}));

    // The program owns the screen saver's name once its thread is up.
    Process inhibitor;
    Process::Options io;
    io.captureOutput = true;
    io.pipeInput = true;
    io.env = {busEnv};
    std::string line;
    ASSERT_TRUE(WaitFor(
        [&] {
            if (!inhibitor.Start({TestBinPath("inhibitor")}, io))
                return false;
            if (inhibitor.ReadLine(line, 5s) && line.rfind("cookie ", 0) == 0)
                return true;
            inhibitor.Kill();
            inhibitor.Wait(5s);
            return false;
        },
        20s, 100ms))
        << line;

    EXPECT_TRUE(Stays([&] { return WinIsWindowVisible(main_) && BeepLog().empty(); }, 75s));
    inhibitor.Kill(); // it leaves the bus without a word
    inhibitor.Wait(5s);
    EXPECT_TRUE(WaitVisible(main_, false, 90s));
    EXPECT_FALSE(BeepsStartingWith("beep 400 300").empty());
    ASSERT_TRUE(Xdo({"key", "a"}));
    ASSERT_TRUE(WaitVisible(main_, true));
    bus.Kill();
    bus.Wait(5s);
}
#endif

} // namespace hidemodetest
