// The critical section: exclusion among the threads that enter it.
#include "threads_util.h"

#include "pm/pm.h"

#include <atomic>
#include <thread>
#include <vector>

using namespace pmtest;
using kttest::Sleeping;
using kttest::ThreadState;
using kttest::Tid;

namespace {

std::atomic<int> inside{0};
std::atomic<int> overlaps{0};
long shared = 0;
std::atomic<int> finished{0};
std::atomic<bool> entered{false};
std::atomic<pid_t> probeTid{0};

constexpr int kRounds = 20000;

void Contend() {
    for (int i = 0; i < kRounds; ++i) {
        DosEnterCritSec();
        if (inside.fetch_add(1) != 0)
            ++overlaps;
        long v = shared;
        if (i % 64 == 0)
            std::this_thread::yield();
        shared = v + 1;
        inside.fetch_sub(1);
        DosExitCritSec();
    }
    ++finished;
}

void Probe() {
    probeTid = Tid();
    DosEnterCritSec();
    entered = true;
    DosExitCritSec();
}

void EndInside() {
    DosEnterCritSec();
    DosEnterCritSec();
    ++finished;
}

class CritSecTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        inside = 0;
        overlaps = 0;
        shared = 0;
        finished = 0;
        entered = false;
        probeTid = 0;
    }
};

} // namespace

TEST_F(CritSecTest, ThreadsInsideExcludeEachOther) {
    constexpr int kThreads = 4;
    for (int i = 0; i < kThreads; ++i) {
        TID tid = 0;
        ASSERT_EQ(DosCreateThread(Contend, &tid, 0), NO_ERROR);
    }
    ASSERT_TRUE(WaitFor([] { return finished.load() == kThreads; }, 60s));
    EXPECT_EQ(overlaps.load(), 0);
    EXPECT_EQ(shared, long(kThreads) * kRounds);
}

TEST_F(CritSecTest, NestedEntriesHoldUntilTheLastExit) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(Probe, &tid, 0), NO_ERROR);
    ASSERT_TRUE(Sleeping(static_cast<pid_t>(tid)));
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_FALSE(WaitFor([] { return entered.load(); }, 150ms));
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
    EXPECT_TRUE(WaitFor([] { return entered.load(); }));
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
}

TEST_F(CritSecTest, ThreadsThatDoNotEnterKeepRunning) {
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    std::atomic<bool> ran{false};
    std::thread other([&] { ran = true; });
    EXPECT_TRUE(WaitFor([&] { return ran.load(); }));
    other.join();
    ASSERT_EQ(DosExitCritSec(), NO_ERROR);
}

TEST_F(CritSecTest, ExitWithoutEnterIsRefused) {
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
    // Another thread's section cannot be left from here.
    std::atomic<int> step{0};
    std::thread owner([&] {
        DosEnterCritSec();
        step = 1;
        while (step.load() != 2)
            std::this_thread::yield();
        DosExitCritSec();
    });
    ASSERT_TRUE(WaitFor([&] { return step.load() == 1; }));
    EXPECT_EQ(DosExitCritSec(), ERROR_CRITSEC_UNDERFLOW);
    step = 2;
    owner.join();
    EXPECT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
}

TEST_F(CritSecTest, ThreadThatEndsInsideLeavesIt) {
    TID tid = 0;
    ASSERT_EQ(DosCreateThread(EndInside, &tid, 0), NO_ERROR);
    ASSERT_TRUE(WaitFor([&] { return ThreadState(static_cast<pid_t>(tid)) == 0; }));
    EXPECT_EQ(finished.load(), 1);
    ASSERT_EQ(DosEnterCritSec(), NO_ERROR);
    EXPECT_EQ(DosExitCritSec(), NO_ERROR);
}
