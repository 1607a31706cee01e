// A queue made for few messages: what programs post is refused once it is
// full, the user's keys and clicks never are, however many come in at once.
#include "input.h"

#include <atomic>
#include <thread>

using namespace inputtest;

namespace {

constexpr SHORT kQueueSize = 4;

std::string TypedInto(HWND w) {
    std::string s;
    for (const Got& g : GotOf(w, WM_CHAR))
        if (!(USHORT(g.mp1) & KC_KEYUP) && (USHORT(g.mp1) & KC_CHAR))
            s += char(CHARMSG_CHR(MPFROMLONG(g.mp2)));
    return s;
}

} // namespace

TEST_F(InputTest, AFullQueueRefusesPostsButNoKeyOrClick) {
    // A thread with a small queue and a window with the focus. It takes
    // nothing off its queue until the keys are typed, so that all of them
    // come in at once, as they do to a program that is busy.
    std::atomic<HWND> window{0};
    std::atomic<HMQ> queue{0};
    std::atomic<bool> typed{false};
    std::thread t([&] {
        HAB h = WinInitialize(0);
        HMQ mq = WinCreateMsgQueue(h, kQueueSize);
        HWND w = mq ? MakeIn(100, 100, 200, 100) : 0;
        if (w)
            WinSetFocus(HWND_DESKTOP, w);
        QMSG m;
        WinPeekMsg(h, &m, 0, 0, 0, PM_NOREMOVE); // sends the focus to the server
        queue = mq;
        window = w;
        if (w && WaitFor([&] { return typed.load(); }, 30s))
            while (WinGetMsg(h, &m, 0, 0, 0))
                WinDispatchMsg(h, &m);
        if (w)
            WinDestroyWindow(w);
        if (mq)
            WinDestroyMsgQueue(mq);
        WinTerminate(h);
    });
    struct Joiner {
        std::thread& t;
        std::atomic<bool>& typed;
        std::atomic<HMQ>& queue;
        ~Joiner() {
            typed = true;
            if (queue)
                WinPostQueueMsg(queue, WM_QUIT, 0, 0);
            t.join();
        }
    } joiner{t, typed, queue};
    ASSERT_TRUE(WaitFor([&] { return window.load() != 0; }));
    const HWND w = window;
    ASSERT_TRUE(WaitFor([&] { return XInputFocus() == w; })) << "X focus " << XInputFocus();
    // The posts fill it.
    for (SHORT i = 0; i < kQueueSize; ++i)
        ASSERT_TRUE(WinPostMsg(w, WM_USER, MPFROMSHORT(i), 0)) << i;
    EXPECT_FALSE(WinPostMsg(w, WM_USER, MPFROMSHORT(kQueueSize), 0)) << "the queue is full";
    // Many more keys than the queue holds, and a click.
    const std::string text = "the quick brown fox jumps";
    ASSERT_TRUE(MoveTo(150, 150));
    ASSERT_TRUE(Xdo({"type", "--delay", "1", text}));
    ASSERT_TRUE(Xdo({"click", "1"}));
    typed = true;
    EXPECT_TRUE(WaitFor([&] { return GotOf(w, WM_BUTTON1UP).size() == 1; }))
        << "typed " << TypedInto(w);
    EXPECT_EQ(TypedInto(w), text);
    EXPECT_EQ(GotOf(w, WM_USER).size(), size_t(kQueueSize));
    EXPECT_EQ(GotOf(w, WM_BUTTON1DOWN).size(), 1u);
}
