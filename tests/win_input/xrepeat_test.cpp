// pm's connection reads a held key as presses and one release, whether the
// server sends a repeat as a press alone or as a release and a press, and
// also when each read from the server ends at a key release, so that what
// follows a release has not been read when it is handled.
#include "splitreads.h"
#include "x11/xconn.h"

#include "pmtest.h"

#include <poll.h>

using namespace pmtest;
namespace x11 = pm::x11;

namespace {

class XKeyRepeat : public testing::TestWithParam<bool> {
  protected:
    void SetUp() override {
        TestDisplay();
        c = x11::Connection::Open();
        ASSERT_TRUE(c);
        ASSERT_EQ(RunCommand({"xset", "r", "on"}), 0);
        ASSERT_EQ(RunCommand({"xset", "r", "rate", "150", "60"}), 0);
    }
    void TearDown() override { SplitReadsAtKeyReleases(false); }

    // Reads the key events of the connection until pred holds or the bound
    // passes, waiting on its socket.
    bool ReadUntil(const std::function<bool()>& pred, std::chrono::milliseconds bound = 10s) {
        const auto end = std::chrono::steady_clock::now() + bound;
        while (!pred()) {
            x11::Event e;
            while (c->NextEvent(e))
                if (e.kind == x11::Event::KeyDown || e.kind == x11::Event::KeyUp)
                    keys.push_back(e);
            if (pred())
                return true;
            if (std::chrono::steady_clock::now() >= end)
                return false;
            pollfd p{c->Fd(), POLLIN, 0};
            poll(&p, 1, 100);
        }
        return true;
    }
    size_t Count(x11::Event::Kind kind) {
        size_t n = 0;
        for (const x11::Event& e : keys)
            n += e.kind == kind;
        return n;
    }

    std::unique_ptr<x11::Connection> c;
    std::vector<x11::Event> keys;
};

} // namespace

TEST_P(XKeyRepeat, AHeldKeyIsPressesAndOneRelease) {
    const bool detect = GetParam();
    if (detect)
        c->DetectKeyRepeats();
    x11::Xid w = c->CreateWindow(c->Root(), 0, 0, 100, 100, false, true);
    c->Map(w);
    c->SetInputFocus(w);
    ASSERT_TRUE(c->Sync());
    SplitReadsAtKeyReleases(true);
    const size_t repeats = 40;
    ASSERT_TRUE(Xdo({"keydown", "a"}));
    bool repeated = ReadUntil([&] { return Count(x11::Event::KeyDown) >= repeats; });
    ASSERT_TRUE(Xdo({"keyup", "a"}));
    ASSERT_TRUE(repeated) << Count(x11::Event::KeyDown) << " presses";
    ASSERT_TRUE(ReadUntil([&] { return Count(x11::Event::KeyUp) > 0; }));
    // A release read late would come after the last press: one more key
    // settles it.
    ASSERT_TRUE(Xdo({"key", "b"}));
    ASSERT_TRUE(
        ReadUntil([&] { return keys.size() >= 2 && keys.back().detail != keys[0].detail; }));
    size_t ups = 0, pressAfterUp = 0;
    for (size_t i = 0; i < keys.size() && keys[i].detail == keys[0].detail; ++i) {
        if (keys[i].kind == x11::Event::KeyUp)
            ++ups;
        else if (ups > 0 && !pressAfterUp)
            pressAfterUp = i;
    }
    EXPECT_EQ(ups, 1u);
    EXPECT_EQ(pressAfterUp, 0u) << "a press after a release, of " << keys.size();
    if (detect) {
        EXPECT_GE(ReadsEndedAtKeyReleases(), 1) << "the final release was not read apart";
    } else {
        // Every repeat's release was read apart from its press.
        EXPECT_GE(size_t(ReadsEndedAtKeyReleases()), repeats - 1);
    }
}

INSTANTIATE_TEST_SUITE_P(Server, XKeyRepeat, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& i) {
                             return std::string(i.param ? "RepeatsArePresses"
                                                        : "RepeatsAreReleaseAndPress");
                         });
