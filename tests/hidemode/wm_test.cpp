// DeroDize under a real window manager (openbox): the windows of foreign
// clients and of the program leave the screen and come back, the
// background is black meanwhile, and the password's lock keeps keys from a
// focused client of the manager. Windows are found and judged as the X
// server sees them (the client window by its name, on the screen when it
// is viewable, its manager's frame included).
#include "hidemode_fixture.h"
#include "wm.h"
#include "xview.h"

#include <cstring>

namespace hidemodetest {

namespace {

// The client window named name, 0 when none is mapped.
uint32_t ByName(const std::string& name) {
    std::string out;
    if (RunCommand({"xdotool", "search", "--onlyvisible", "--name", "^" + name + "$"}, &out) != 0)
        return 0;
    return uint32_t(strtoul(out.c_str(), nullptr, 10));
}

bool AllViewable(const std::vector<uint32_t>& ws, bool viewable) {
    for (uint32_t w : ws)
        if (XViewable(w) != viewable)
            return false;
    return true;
}

} // namespace

TEST_F(HideModeTest, UnderOpenbox) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start("openbox"));
    options.hideModeFlags = HM_BLACKOUT | HM_NO_BOUNCE;
    strcpy(options.hideModePassword, "AB");
    SetBackground(0x336699);
    ASSERT_TRUE(WriteProfile());
    Process::Options o;
    o.env = {std::string("LIBPATH=") + PM_LIB_DIR, "DBUS_SESSION_BUS_ADDRESS="};
    ASSERT_TRUE(host.Start({BinPath("doradove")}, o));
    uint32_t mainX = 0;
    ASSERT_TRUE(WaitFor([&] { return (mainX = ByName("Parlanizer")) != 0; }, 20s, 50ms));
    main_ = HWND(mainX);
    Process logo, xev;
    ASSERT_TRUE(logo.Start({"xlogo", "-title", "Shown Logo"}));
    Process::Options xo;
    xo.captureOutput = true;
    ASSERT_TRUE(xev.Start({"stdbuf", "-oL", "xev", "-name", "Trap"}, xo));
    uint32_t logoX = 0, trapX = 0;
    ASSERT_TRUE(WaitFor([&] { return (logoX = ByName("Shown Logo")) != 0; }, 20s, 50ms));
    ASSERT_TRUE(WaitFor([&] { return (trapX = ByName("Trap")) != 0; }, 20s, 50ms));
    std::vector<uint32_t> all = {mainX, logoX, trapX};
    ASSERT_TRUE(WaitFor([&] { return AllViewable(all, true); }));

    Command(38);
    EXPECT_TRUE(WaitFor([&] { return AllViewable(all, false); })) << "hidden";
    EXPECT_TRUE(WaitFor([&] { return Background() == 0; }));
    // Keys typed while the other client has the focus do not reach it.
    Xdo({"windowactivate", std::to_string(trapX)});
    size_t seen = xev.Output().size();
    ASSERT_TRUE(Xdo({"key", "q", "Return"}));
    EXPECT_TRUE(Stays(
        [&] {
            std::string more = xev.Output().substr(seen);
            return more.find("KeyPress") == std::string::npos;
        },
        1500ms));
    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    EXPECT_TRUE(WaitFor([&] { return AllViewable(all, true); }))
        << "back: main " << XViewable(mainX) << " logo " << XViewable(logoX) << " other "
        << XViewable(trapX);
    EXPECT_TRUE(WaitFor([&] { return Background() == 0x336699; }));
}

} // namespace hidemodetest
