// The walk of the window tree: pre-order with depths, resuming after a start
// window, stopping on the callback's 0, bad roots, the object window's tree,
// windows of other processes and windows that vanish while it runs.
#include "winsystest.h"

#include <algorithm>
#include <atomic>
#include <thread>
#include <xcb/xcb.h>

using namespace winsystest;

namespace {

// A small tree of this process: A over B on the desktop, A's children A1
// (topmost) and A2, and A1a below A1.
class Walk : public WinsysTest {
  protected:
    void SetUp() override {
        WinsysTest::SetUp();
        B = Make(HWND_DESKTOP, 10, 10, 100, 100, "B");
        A = Make(HWND_DESKTOP, 20, 20, 100, 100, "A");
        A2 = Make(A, 1, 1, 50, 50, "A2");
        A1 = Make(A, 2, 2, 50, 50, "A1");
        A1a = Make(A1, 3, 3, 20, 20, "A1a");
        ASSERT_TRUE(A && B && A1 && A2 && A1a);
        ours = {A, A1, A1a, A2, B};
    }
    std::vector<std::pair<HWND, SHORT>> Expected() const {
        return {{A, 0}, {A1, 1}, {A1a, 2}, {A2, 1}, {B, 0}};
    }
    HWND A = 0, B = 0, A1 = 0, A2 = 0, A1a = 0;
    std::vector<HWND> ours;
};

// Every reported window's depth is its number of ancestors below the root,
// and its parent is the nearest window reported before it one level up.
void ExpectPreOrder(const WalkLog& log, HWND root) {
    std::vector<HWND> path; // the ancestors of the next window, by depth
    for (const auto& [hwnd, depth] : log.seen) {
        ASSERT_GE(depth, 0);
        ASSERT_LE(size_t(depth), path.size()) << Hex(hwnd);
        path.resize(size_t(depth));
        HWND expectedParent = depth == 0 ? root : path.back();
        EXPECT_EQ(WinQueryWindow(hwnd, QW_PARENT, FALSE), expectedParent)
            << Hex(hwnd) << " at depth " << depth;
        path.push_back(hwnd);
    }
}

} // namespace

TEST_F(Walk, ReportsPreOrderWithDepthsTopmostFirst) {
    WalkLog log;
    EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log), 0u);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(log.seen.front(), std::make_pair(A, SHORT(0))); // the desktop's topmost child
    EXPECT_EQ(Among(log, ours), Expected());
    ExpectPreOrder(log, HWND_DESKTOP);
}

TEST_F(Walk, ResumesAfterTheStartWindowWhereverItLies) {
    // After a window with children: its first child; after a last leaf: the
    // next sibling of the nearest ancestor that has one.
    struct Case {
        HWND start;
        size_t firstIndex; // into Expected(); 5 = nothing of ours
    };
    const Case cases[] = {{A, 1}, {A1, 2}, {A1a, 3}, {A2, 4}, {B, 5}};
    auto all = Expected();
    for (const Case& c : cases) {
        HWND start = c.start;
        WalkLog log;
        EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, start, RecordWalk, &log), 0u);
        std::vector<std::pair<HWND, SHORT>> rest(all.begin() + long(c.firstIndex), all.end());
        EXPECT_EQ(Among(log, ours), rest) << "start " << Hex(start);
        if (!rest.empty()) {
            ASSERT_FALSE(log.seen.empty());
            EXPECT_EQ(log.seen.front(), rest.front()) << "start " << Hex(start);
        }
        for (const auto& s : log.seen)
            EXPECT_NE(s.first, start) << "the start window itself is reported";
    }
}

TEST_F(Walk, AStartWindowThatIsGoneReportsNothing) {
    HWND gone = Make(A1, 1, 1, 5, 5, "gone");
    ASSERT_TRUE(WinDestroyWindow(gone));
    WalkLog log;
    EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, gone, RecordWalk, &log), 0u);
    EXPECT_TRUE(log.seen.empty());
}

TEST_F(Walk, TheCallbacksZeroStopsTheWalkAndIsReturned) {
    struct Case {
        HWND stop;
        size_t reported;
    };
    const Case cases[] = {{A, 1}, {A1a, 3}, {B, 5}};
    auto all = Expected();
    for (const Case& c : cases) {
        WalkLog log;
        log.stopAt = c.stop;
        EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log), log.stopAt);
        // No callback after the one that said stop.
        ASSERT_FALSE(log.seen.empty());
        EXPECT_EQ(log.seen.back().first, log.stopAt);
        std::vector<std::pair<HWND, SHORT>> upTo(all.begin(), all.begin() + long(c.reported));
        EXPECT_EQ(Among(log, ours), upTo);
    }
    // Stopping also works after a start window.
    WalkLog log;
    log.stopAt = B;
    EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, A1a, RecordWalk, &log), B);
    EXPECT_EQ(Among(log, ours), (std::vector<std::pair<HWND, SHORT>>{{A2, 1}, {B, 0}}));
}

TEST_F(Walk, AnyOtherRootYieldsZeroAndNoCallback) {
    for (HWND root : {A, A1a, HWND(0), HWND_TOP, HWND_BOTTOM, HWND(0x7654321)}) {
        WalkLog log;
        EXPECT_EQ(EnumWindowTree(root, root, RecordWalk, &log), 0u) << Hex(root);
        EXPECT_EQ(EnumWindowTree(root, HWND_DESKTOP, RecordWalk, &log), 0u) << Hex(root);
        EXPECT_TRUE(log.seen.empty()) << Hex(root);
    }
}

TEST_F(Walk, TheObjectWindowsTreeIsWalkedApart) {
    HWND obj = WinCreateWindow(HWND_OBJECT, "Rec", "obj", 0, 0, 0, 10, 10, 0, HWND_TOP, 1, nullptr,
                               nullptr);
    ASSERT_NE(obj, 0u);
    HWND objKid = Make(obj, 0, 0, 5, 5, "objKid", 0);
    ASSERT_NE(objKid, 0u);
    WalkLog objects;
    EXPECT_EQ(EnumWindowTree(HWND_OBJECT, HWND_OBJECT, RecordWalk, &objects), 0u);
    EXPECT_EQ(Among(objects, {obj, objKid, A, B}),
              (std::vector<std::pair<HWND, SHORT>>{{obj, 0}, {objKid, 1}}));
    WalkLog desktop;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &desktop);
    EXPECT_TRUE(Among(desktop, {obj, objKid}).empty());
    // The desktop as start is never met below the object window.
    WalkLog none;
    EXPECT_EQ(EnumWindowTree(HWND_OBJECT, HWND_DESKTOP, RecordWalk, &none), 0u);
    EXPECT_TRUE(none.seen.empty());
}

class WalkPeer : public WinsysPeerTest {};

TEST_F(WalkPeer, WindowsOfAnotherProcessComeWithTheirDepths) {
    HWND f = peer.Frame("Peer frame");
    ASSERT_NE(f, 0u);
    HWND client = WinWindowFromID(f, FID_CLIENT);
    ASSERT_NE(client, 0u);
    HWND kid = peer.Window(client, 7, "kid");
    HWND grandkid = peer.Window(kid, 8, "grandkid");
    ASSERT_TRUE(kid && grandkid);
    HWND mine = Make(HWND_DESKTOP, 0, 0, 30, 30, "mine");
    WalkLog log;
    EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log), 0u);
    ExpectPreOrder(log, HWND_DESKTOP);
    auto seen = Among(log, {mine, f, client, kid, grandkid});
    ASSERT_EQ(seen.size(), 5u);
    EXPECT_EQ(seen[0], std::make_pair(mine, SHORT(0)));
    EXPECT_EQ(seen[1], std::make_pair(f, SHORT(0)));
    EXPECT_EQ(seen[2], std::make_pair(client, SHORT(1)));
    EXPECT_EQ(seen[3], std::make_pair(kid, SHORT(2)));
    EXPECT_EQ(seen[4], std::make_pair(grandkid, SHORT(3)));
}

TEST_F(WalkPeer, WindowsThatVanishDuringTheWalkAreSkipped) {
    // Below our own window lie the peer's frames: Doomed (with two children)
    // over Survivor. While the walk is at our window, the peer destroys
    // Doomed; the walk reads every window's text, as the window list does.
    HWND survivor = peer.Frame("Survivor");
    HWND doomed = peer.Frame("Doomed");
    ASSERT_TRUE(survivor && doomed);
    HWND client = WinWindowFromID(doomed, FID_CLIENT);
    HWND k1 = peer.Window(client, 1, "k1");
    HWND k2 = peer.Window(client, 2, "k2");
    ASSERT_TRUE(client && k1 && k2);
    HWND mine = Make(HWND_DESKTOP, 0, 0, 30, 30, "mine");
    std::vector<std::pair<HWND, std::string>> texts;
    WalkLog log;
    log.onSeen = [&](HWND h) {
        if (h == mine) {
            ASSERT_EQ(peer.Ask("destroy " + Hex(doomed)), "ok");
        }
        texts.push_back({h, TextAny(h)});
    };
    EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log), 0u);
    auto seen = Among(log, {mine, doomed, client, k1, k2, survivor});
    ASSERT_FALSE(seen.empty());
    EXPECT_EQ(seen.front().first, mine);
    EXPECT_EQ(seen.back(), std::make_pair(survivor, SHORT(0)));
    for (const auto& [h, text] : texts) {
        if (h == survivor) {
            EXPECT_EQ(text, "Survivor");
        }
        for (HWND dead : {doomed, client, k1, k2}) {
            if (h == dead) {
                EXPECT_EQ(text, "") << "a dead window answered " << Hex(h);
            }
        }
    }
    for (const auto& s : seen) {
        for (HWND dead : {client, k1, k2}) {
            EXPECT_NE(s.first, dead) << "descended into a window that is gone";
        }
    }
    // The walk after it sees none of them.
    WalkLog after;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &after);
    EXPECT_EQ(Among(after, {mine, doomed, client, k1, k2, survivor}),
              (std::vector<std::pair<HWND, SHORT>>{{mine, 0}, {survivor, 0}}));
}

namespace {

// Another X client (not pm) that makes and destroys windows as fast as it
// can until it is stopped: each round a top-level window with a child and
// a grandchild, named, the round before destroyed.
class ForeignChurn {
  public:
    ForeignChurn() {
        thread_ = std::thread([this] {
            xcb_connection_t* c = xcb_connect(nullptr, nullptr);
            if (xcb_connection_has_error(c)) {
                xcb_disconnect(c);
                return;
            }
            xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
            xcb_window_t last = 0;
            while (!stop_) {
                xcb_window_t top = Make(c, root, "foreign churn");
                Make(c, Make(c, top, "foreign churn kid"), "foreign churn grandkid");
                if (last)
                    xcb_destroy_window(c, last);
                last = top;
                // Each round is at the server before the next is counted.
                free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));
                ++rounds_;
            }
            xcb_disconnect(c);
        });
    }
    ~ForeignChurn() {
        stop_ = true;
        thread_.join();
    }
    unsigned long Rounds() const { return rounds_; }

  private:
    static xcb_window_t Make(xcb_connection_t* c, xcb_window_t parent, const std::string& name) {
        xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 1, 1, 20, 20, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.data());
        xcb_map_window(c, w);
        return w;
    }
    std::atomic<bool> stop_{false};
    std::atomic<unsigned long> rounds_{0};
    std::thread thread_;
};

} // namespace

TEST_F(WalkPeer, WindowsComingAndGoingDuringAWalkLeaveTheOthersAsTheyAre) {
    // Steady windows of both processes, three levels deep, while the peer
    // and another X client make and destroy windows at every level as
    // fast as they can; each walk reads every window's text, as the
    // window list does.
    HWND frame = peer.Frame("Steady frame");
    ASSERT_NE(frame, 0u);
    HWND client = WinWindowFromID(frame, FID_CLIENT);
    HWND titleBar = WinWindowFromID(frame, FID_TITLEBAR); // it shows its frame's text
    HWND kid = peer.Window(client, 7, "steady kid");
    HWND mine = Make(HWND_DESKTOP, 0, 0, 30, 30, "steady mine");
    HWND mineKid = Make(mine, 1, 1, 10, 10, "steady mine kid");
    ASSERT_TRUE(client && kid && mine && mineKid);
    const std::vector<HWND> steady = {mine, mineKid, frame, client, kid};
    ASSERT_EQ(peer.Ask("churn " + Hex(client)), "ok");
    ForeignChurn foreign;
    // Walks until some of them ran while both churned (bounded).
    int during = 0;
    for (int walk = 0; walk < 40 && during < 3; ++walk) {
        unsigned long before = foreign.Rounds();
        std::vector<std::pair<HWND, std::string>> texts;
        WalkLog log;
        log.onSeen = [&](HWND h) { texts.push_back({h, TextAny(h)}); };
        EXPECT_EQ(EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log), 0u);
        if (foreign.Rounds() > before)
            ++during;
        // The steady windows once each, in walk order, at their depths.
        auto seen = Among(log, steady);
        EXPECT_EQ(seen, (std::vector<std::pair<HWND, SHORT>>{
                            {mine, 0}, {mineKid, 1}, {frame, 0}, {client, 1}, {kid, 2}}))
            << "walk " << walk;
        std::vector<HWND> all;
        for (const auto& s : log.seen)
            all.push_back(s.first);
        std::sort(all.begin(), all.end());
        EXPECT_EQ(std::adjacent_find(all.begin(), all.end()), all.end())
            << "a window reported twice in walk " << walk;
        // The steady windows answer their texts, and no other window any of them.
        for (const auto& [h, text] : texts) {
            if (h == mine)
                EXPECT_EQ(text, "steady mine");
            else if (h == mineKid)
                EXPECT_EQ(text, "steady mine kid");
            else if (h == kid)
                EXPECT_EQ(text, "steady kid");
            else if (h == frame || h == titleBar)
                EXPECT_EQ(text, "Steady frame");
            else
                EXPECT_TRUE(text.find("steady") == std::string::npos && text != "Steady frame")
                    << Hex(h) << " answered \"" << text << "\"";
        }
    }
    EXPECT_GE(during, 3) << "the other client made no windows during the walks";
    unsigned long rounds = 0;
    std::string calm = peer.Ask("calm");
    ASSERT_EQ(sscanf(calm.c_str(), "calm %lu", &rounds), 1) << calm;
    EXPECT_GT(rounds, 1u);
}
