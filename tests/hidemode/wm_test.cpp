// DeroDize on a bare display and under real window managers: the windows of
// foreign clients (xterm, xlogo) and the pm frames of another process leave
// the screen and come back exactly where they were, those hidden before
// stay hidden, the background is black meanwhile and its colour comes back,
// and the password's lock keeps keys from a client that had the focus.
// Windows are found and judged as the X server sees them: the client window
// by its name, on the screen when it is viewable (its manager's frame
// included), its place on the root.
#include "app/ids.h"
#include "hidemode_fixture.h"
#include "wm.h"
#include "xgrab.h"
#include "xview.h"
#include "xwin.h"

#include <cstring>
#include <map>

namespace hidemodetest {

namespace {

// The mapped client window named name, 0 when there is none.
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

class WmHideModeTest : public HideModeTest, public ::testing::WithParamInterface<std::string> {
  protected:
    WindowManager wm;
};

TEST_P(WmHideModeTest, EveryWindowComesBackAsItWasAndTheLockHolds) {
    ASSERT_TRUE(wm.Start(GetParam()));
    options.hideModeFlags = HM_BLACKOUT | HM_NO_BOUNCE;
    strcpy(options.hideModePassword, "AB");
    SetBackground(0x336699);
    ASSERT_TRUE(WriteProfile());
    ASSERT_TRUE(StartHost());

    Process term, logo, hidden, xev;
    ASSERT_TRUE(term.Start({"xterm", "-title", "Drz Term", "-geometry", "60x10+40+50"}));
    ASSERT_TRUE(logo.Start({"xlogo", "-title", "Drz Logo", "-geometry", "150x120+400+60"}));
    ASSERT_TRUE(hidden.Start({"xlogo", "-title", "Drz Hidden", "-geometry", "100x100+300+300"}));
    Process::Options xo;
    xo.captureOutput = true;
    ASSERT_TRUE(
        xev.Start({"stdbuf", "-oL", "xev", "-name", "Trap", "-geometry", "120x90+500+400"}, xo));
    HWND peerOne = 0, peerTwo = 0;
    ASSERT_TRUE(StartPeerFrames(peerOne, peerTwo));

    std::map<std::string, uint32_t> x;
    for (const char* name :
         {"Parlanizer", "Drz Term", "Drz Logo", "Drz Hidden", "Trap", "Peer One", "Peer Two"}) {
        uint32_t id = 0;
        ASSERT_TRUE(WaitFor([&] { return (id = ByName(name)) != 0; }, 20s, 50ms)) << name;
        x[name] = id;
    }
    // One window is hidden before DeroDize, through pm as the program would.
    HWND hiddenTop = 0;
    ASSERT_TRUE(WaitFor([&] { return (hiddenTop = FindTop("Drz Hidden")) != 0; }, 20s, 50ms));
    ASSERT_TRUE(WinShowWindow(hiddenTop, FALSE));
    ASSERT_TRUE(WaitFor([&] { return !XViewable(x["Drz Hidden"]); }));

    std::vector<uint32_t> shown;
    for (const auto& [name, id] : x)
        if (name != "Drz Hidden")
            shown.push_back(id);
    ASSERT_TRUE(WaitFor([&] { return AllViewable(shown, true); }));
    // The places as the manager has settled them.
    std::map<uint32_t, XGeom> before;
    ASSERT_TRUE(Stays(
        [&] {
            bool same = true;
            for (uint32_t id : shown) {
                XGeom g = XGeomOf(id);
                same = same && (before.count(id) == 0 || before[id] == g);
                before[id] = g;
            }
            return same;
        },
        500ms))
        << "the windows keep moving";

    Command(ID_HIDEMODE_NOW);
    EXPECT_TRUE(WaitFor([&] { return AllViewable(shown, false); })) << "hidden";
    EXPECT_TRUE(WaitFor([&] { return Background() == 0; }));

    // Keys typed while another client had the focus do not reach it.
    Xdo({"windowfocus", std::to_string(x["Trap"])});
    size_t seen = xev.Output().size();
    ASSERT_TRUE(Xdo({"key", "q", "Return"}));
    EXPECT_TRUE(Stays(
        [&] {
            std::string more = xev.Output().substr(seen);
            return more.find("KeyPress") == std::string::npos && AllViewable(shown, false);
        },
        1500ms))
        << "a key went through, or a window came back";

    // The keyboard is the program's: no other client gets it.
    KeyboardGrab other;
    EXPECT_FALSE(other.Take()) << "the keyboard is not locked";
    other.Release();

    ASSERT_TRUE(Xdo({"key", "a", "b", "Return"}));
    EXPECT_TRUE(WaitFor([&] { return AllViewable(shown, true); }, 20s, 50ms)) << [&] {
        std::string gone = "not back:";
        for (const auto& [name, id] : x)
            if (name != "Drz Hidden" && !XViewable(id))
                gone += " " + name;
        return gone;
    }();
    for (const auto& [name, window] : x) {
        if (name == "Drz Hidden")
            continue;
        // A named copy: lambdas cannot capture structured bindings in every compiler.
        const auto id = window;
        XGeom now;
        bool same = WaitFor([&] { return (now = XGeomOf(id)) == before[id]; }, 10s, 50ms);
        EXPECT_TRUE(same) << name << " was at " << before[id].x << "," << before[id].y << " "
                          << before[id].w << "x" << before[id].h << ", is at " << now.x << ","
                          << now.y << " " << now.w << "x" << now.h;
    }
    EXPECT_TRUE(WaitFor([&] { return Background() == 0x336699; }));
    EXPECT_TRUE(Stays([&] { return !XViewable(x["Drz Hidden"]); }, 500ms))
        << "a window hidden before came back";
}

INSTANTIATE_TEST_SUITE_P(Wm, WmHideModeTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

} // namespace

} // namespace hidemodetest
