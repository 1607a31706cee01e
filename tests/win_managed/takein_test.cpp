// A window manager takes a window in and lets it go in steps: a frame of
// its own first (unmapped, with its decoration windows), the window
// reparented into it, the frame mapped; and back: the frame unmapped, the
// window on the root again, the frame destroyed. A walk of the desktop read
// while it does so showed the window twice, or not at all, and a list
// filled from that walk kept the fault. Here a manager of the test's own
// goes through those steps over and over while pm walks the desktop.
#include "pm/pm.h"
#include "pmtest.h"
#include "queuetest.h"
#include "wininfo.h"
#include "wm.h"
#include "xatom.h"
#include "xwin.h"

#include <atomic>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <xcb/xcb.h>

namespace {

using namespace pmtest;

constexpr const char* kSentinel = "takein sentinel";

// The manager: announced on the root as managers announce themselves, with
// one program's window framed for good (the sentinel, for the test to see
// that pm knows of the manager) and one window taken in and let go again
// until it is stopped.
class StepManager {
  public:
    ~StepManager() { Stop(); }
    // window: the one to take in and let go; marked: whether the manager
    // marks it with WM_STATE (another program's window, which the manager
    // marks before it takes it in and unmarks after it let it go).
    bool Start(xcb_window_t window, bool marked) {
        c_ = xcb_connect(nullptr, nullptr);
        program_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_) || xcb_connection_has_error(program_))
            return false;
        root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        check_ = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, check_, root_, -10, -10, 1, 1, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_atom_t wmCheck = InternAtom(c_, "_NET_SUPPORTING_WM_CHECK");
        wmState_ = InternAtom(c_, "WM_STATE");
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, check_, wmCheck, XCB_ATOM_WINDOW, 32, 1,
                            &check_);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, root_, wmCheck, XCB_ATOM_WINDOW, 32, 1,
                            &check_);
        // The sentinel: a program's window (another client's) in a frame.
        xcb_window_t sentinel = xcb_generate_id(program_);
        xcb_create_window(program_, XCB_COPY_FROM_PARENT, sentinel, root_, 0, 0, 50, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(program_, XCB_PROP_MODE_REPLACE, sentinel, XCB_ATOM_WM_NAME,
                            XCB_ATOM_STRING, 8, uint32_t(strlen(kSentinel)), kSentinel);
        free(xcb_get_input_focus_reply(program_, xcb_get_input_focus(program_), nullptr));
        xcb_window_t frame = MakeFrame();
        xcb_reparent_window(c_, sentinel, frame, 0, 20);
        uint32_t state[2] = {1, 0}; // normal, no icon
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, sentinel, wmState_, wmState_, 32, 2, state);
        xcb_map_window(c_, sentinel);
        xcb_map_window(c_, frame);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        window_ = window;
        marked_ = marked;
        thread_ = std::thread([this] { Run(); });
        return true;
    }
    void Stop() {
        stop_ = true;
        if (thread_.joinable())
            thread_.join();
        if (c_)
            xcb_disconnect(c_);
        if (program_)
            xcb_disconnect(program_);
        c_ = program_ = nullptr;
    }
    int Rounds() const { return rounds_; }

  private:
    // A frame as a manager makes one: unmapped, with its decorations.
    xcb_window_t MakeFrame() {
        xcb_window_t frame = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, frame, root_, 40, 40, 220, 140, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        for (int i = 0; i < 3; ++i) {
            xcb_window_t deco = xcb_generate_id(c_);
            xcb_create_window(c_, XCB_COPY_FROM_PARENT, deco, frame, i * 20, 0, 18, 18, 0,
                              XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
            xcb_map_window(c_, deco);
        }
        return frame;
    }
    void Run() {
        while (!stop_) {
            xcb_window_t frame = MakeFrame();
            uint32_t state[2] = {1, 0};
            if (marked_)
                xcb_change_property(c_, XCB_PROP_MODE_REPLACE, window_, wmState_, wmState_, 32, 2,
                                    state);
            xcb_reparent_window(c_, window_, frame, 0, 20);
            xcb_map_window(c_, frame);
            free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
            xcb_unmap_window(c_, frame);
            xcb_reparent_window(c_, window_, root_, 40, 60);
            xcb_destroy_window(c_, frame);
            if (marked_)
                xcb_delete_property(c_, window_, wmState_);
            free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
            ++rounds_;
        }
    }
    xcb_connection_t* c_ = nullptr;
    xcb_connection_t* program_ = nullptr;
    xcb_window_t root_ = 0, check_ = 0, window_ = 0;
    xcb_atom_t wmState_ = 0;
    bool marked_ = false;
    std::thread thread_;
    std::atomic<bool> stop_{false};
    std::atomic<int> rounds_{0};
};

// How often the desktop's children, in one walk of the scope, list a
// window titled title (a frame presents its program's window by its title).
int TimesListed(const std::string& title, USHORT scope) {
    PmSetEnumScope(scope, nullptr);
    int n = 0;
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    while (HWND h = WinGetNextWindow(e)) {
        WinLockWindow(h, FALSE);
        n += TextOf(h) == title;
    }
    WinEndEnumWindows(e);
    return n;
}

// Another program's window, for the manager to take in.
class Program {
  public:
    ~Program() {
        if (c_)
            xcb_disconnect(c_);
    }
    xcb_window_t Start(const char* title) {
        c_ = xcb_connect(nullptr, nullptr);
        if (xcb_connection_has_error(c_))
            return 0;
        xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
        xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, root, 40, 60, 120, 80, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(strlen(title)), title);
        xcb_map_window(c_, w);
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return w;
    }

  private:
    xcb_connection_t* c_ = nullptr;
};

class TakeIn : public PmQueueTest {};

TEST_F(TakeIn, EveryWalkListsAWindowOnceWhileAManagerTakesItInAndLetsItGo) {
    struct Case {
        const char* name;
        bool pm; // a pm frame, or another program's window
    } cases[] = {{"a pm frame", true}, {"another program's window", false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const char* title = k.pm ? "taken in" : "taken in too";
        Program program;
        HWND window = k.pm ? WinCreateWindow(HWND_DESKTOP, WC_FRAME, title, WS_VISIBLE, 50, 50, 200,
                                             100, 0, HWND_TOP, 1, nullptr, nullptr)
                           : HWND(program.Start(title));
        ASSERT_NE(window, 0u);
        StepManager manager;
        ASSERT_TRUE(manager.Start(xcb_window_t(window), !k.pm));
        // pm looks for a manager again at most a second after its last look.
        ASSERT_TRUE(WaitFor([] { return FindTop(kSentinel) != 0; }, 10s))
            << "pm never saw the manager";
        struct Scope {
            const char* name;
            USHORT scope;
        } scopes[] = {{"the whole tree", ENS_TREE}, {"the desktop's children", ENS_LEVEL}};
        for (const Scope& s : scopes) {
            SCOPED_TRACE(s.name);
            int missing = 0, twice = 0;
            int from = manager.Rounds();
            for (int walk = 0; walk < 300; ++walk) {
                int n = TimesListed(title, s.scope);
                missing += n == 0;
                twice += n > 1;
            }
            EXPECT_EQ(missing, 0) << "walks without the window";
            EXPECT_EQ(twice, 0) << "walks that listed it twice";
            // The walks ran while the manager went through its steps.
            EXPECT_GT(manager.Rounds() - from, 10);
        }
        manager.Stop();
        if (k.pm)
            WinDestroyWindow(window);
    }
}

// The same under a real manager: pm hides and shows its frame (the manager
// lets it go and takes it in again, in its own time) and walks the desktop
// right after each, while the manager is still at it.
class TakeInUnderWm : public PmQueueTest, public ::testing::WithParamInterface<std::string> {
  protected:
    void SetUp() override {
        PmQueueTest::SetUp();
        ASSERT_TRUE(wm.Start(GetParam())) << GetParam();
    }
    void TearDown() override {
        PmQueueTest::TearDown();
        wm.Stop();
    }
    void Pump() {
        QMSG q;
        while (WinPeekMsg(hab, &q, 0, 0, 0, PM_REMOVE))
            WinDispatchMsg(hab, &q);
    }
    WindowManager wm;
};

TEST_P(TakeInUnderWm, EveryWalkListsAFrameOnceWhileItIsHiddenAndShown) {
    HWND frame = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "taken in", WS_VISIBLE, 50, 50, 200, 100,
                                 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(frame, 0u);
    ASSERT_TRUE(WaitFor(
        [&] {
            Pump();
            return XTopOf(frame) != frame;
        },
        10s))
        << "the manager never took the frame in";
    int missing = 0, twice = 0, walks = 0;
    for (int round = 0; round < 40; ++round) {
        bool show = round % 2 == 1;
        ASSERT_TRUE(WinShowWindow(frame, show));
        for (int walk = 0; walk < 8; ++walk, ++walks) {
            int n = TimesListed("taken in", walk % 2 ? ENS_LEVEL : ENS_TREE);
            missing += n == 0;
            twice += n > 1;
        }
        Pump();
    }
    EXPECT_EQ(missing, 0) << "of " << walks << " walks without the frame";
    EXPECT_EQ(twice, 0) << "of " << walks << " walks that listed it twice";
}

INSTANTIATE_TEST_SUITE_P(Managers, TakeInUnderWm, ::testing::ValuesIn(RealWindowManagers()),
                         WindowManagerName());

} // namespace
