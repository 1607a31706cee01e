// DosCreateThread, DosSuspendThread, DosResumeThread, DosSleep, DosGetPID.
#include "threads_util.h"

#include "pm/pm.h"

#include <atomic>
#include <chrono>
#include <cstring>
#include <pthread.h>

using namespace pmtest;
using kttest::Sleeping;
using kttest::ThreadState;
using kttest::Tid;
using Clock = std::chrono::steady_clock;

namespace {

// Shared with the thread functions (PFNTHREAD takes no argument).
std::atomic<long> counter{0};
std::atomic<bool> stop{false};
std::atomic<int> phase{0};
std::atomic<pid_t> seenTid{0};
std::atomic<size_t> seenStack{0};
ULONG sem = 0;

void CountForever() {
    seenTid = Tid();
    while (!stop.load(std::memory_order_relaxed))
        counter.fetch_add(1, std::memory_order_relaxed);
}

void WaitOnSemaphoreThenCount() {
    seenTid = Tid();
    phase = 1;
    DosSemWait(&sem, SEM_INDEFINITE_WAIT);
    phase = 2;
    CountForever();
}

void SleepThenCount() {
    seenTid = Tid();
    phase = 1;
    DosSleep(300);
    phase = 2;
    CountForever();
}

void UseMuchStack() {
    seenTid = Tid();
    pthread_attr_t attr;
    if (pthread_getattr_np(pthread_self(), &attr) == 0) {
        size_t size = 0;
        pthread_attr_getstacksize(&attr, &size);
        seenStack = size;
        pthread_attr_destroy(&attr);
    }
    volatile char big[200 * 1024];
    std::memset(const_cast<char*>(big), 1, sizeof big);
    phase = big[sizeof big - 1] == 1 ? 2 : 3;
}

void EndAtOnce() {
    seenTid = Tid();
}

class ThreadTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        counter = 0;
        stop = false;
        phase = 0;
        seenTid = 0;
        sem = 0;
    }
    void TearDown() override {
        stop = true;
        if (tid_)
            WaitFor([&] { return ThreadState(static_cast<pid_t>(tid_)) == 0; });
        PmTest::TearDown();
    }
    TID Start(PFNTHREAD fn, ULONG stack = 8192) {
        EXPECT_EQ(DosCreateThread(fn, &tid_, stack), NO_ERROR);
        return tid_;
    }
    // The counter does not move for a while.
    static bool Frozen() {
        long before = counter.load();
        return !WaitFor([&] { return counter.load() != before; }, 150ms);
    }
    static bool Moving() {
        long before = counter.load();
        return WaitFor([&] { return counter.load() != before; });
    }
    TID tid_ = 0;
};

} // namespace

TEST_F(ThreadTest, CreatedThreadRunsUnderItsLinuxThreadId) {
    TID tid = Start(CountForever);
    EXPECT_NE(ThreadState(static_cast<pid_t>(tid)), 0) << "a thread of this process";
    ASSERT_TRUE(WaitFor([] { return seenTid.load() != 0; }));
    EXPECT_EQ(static_cast<pid_t>(tid), seenTid.load());
    EXPECT_TRUE(Moving());
    EXPECT_EQ(DosCreateThread(nullptr, &tid_, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosCreateThread(CountForever, nullptr, 0), ERROR_INVALID_PARAMETER);
}

TEST_F(ThreadTest, SmallStacksAreRaisedToASafeSize) {
    Start(UseMuchStack, 1024);
    ASSERT_TRUE(WaitFor([] { return phase.load() != 0; }));
    EXPECT_EQ(phase.load(), 2);
    EXPECT_GE(seenStack.load(), size_t(512 * 1024));
}

TEST_F(ThreadTest, SuspendedThreadMakesNoProgressUntilResumed) {
    TID tid = Start(CountForever);
    ASSERT_TRUE(Moving());
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    EXPECT_TRUE(Sleeping(static_cast<pid_t>(tid)));
    EXPECT_TRUE(Frozen());
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(Moving());
    // Again, to see that a resumed thread can be stopped once more.
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    EXPECT_TRUE(Frozen());
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(Moving());
}

TEST_F(ThreadTest, SuspensionsNest) {
    TID tid = Start(CountForever);
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(Frozen());
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(Moving());
    EXPECT_EQ(DosResumeThread(tid), ERROR_NOT_FROZEN);
}

TEST_F(ThreadTest, ThreadSuspendedInsideASemaphoreWaitStopsWhenItLeaves) {
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    TID tid = Start(WaitOnSemaphoreThenCount);
    ASSERT_TRUE(WaitFor([] { return phase.load() == 1; }));
    ASSERT_TRUE(Sleeping(static_cast<pid_t>(tid)));
    // Inside pm: the call returns with the suspension pending.
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    // The wait ends, but the thread stops on its way out of pm.
    EXPECT_FALSE(WaitFor([] { return phase.load() != 1; }, 150ms));
    EXPECT_EQ(ThreadState(static_cast<pid_t>(tid)), 'S');
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(WaitFor([] { return phase.load() == 2; }));
    EXPECT_TRUE(Moving());
}

TEST_F(ThreadTest, ThreadSuspendedInsideASleepStopsAfterIt) {
    TID tid = Start(SleepThenCount);
    ASSERT_TRUE(WaitFor([] { return phase.load() == 1; }));
    ASSERT_TRUE(Sleeping(static_cast<pid_t>(tid)));
    auto start = Clock::now();
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    EXPECT_LT(Clock::now() - start, 200ms) << "does not wait for the sleep to end";
    // The sleep keeps its length; then the thread stays stopped.
    EXPECT_FALSE(WaitFor([] { return phase.load() != 1; }, 600ms));
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    EXPECT_TRUE(WaitFor([] { return phase.load() == 2; }));
    EXPECT_TRUE(Moving());
}

TEST_F(ThreadTest, PendingSuspensionUndoneBeforeItTookEffect) {
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    TID tid = Start(WaitOnSemaphoreThenCount);
    ASSERT_TRUE(WaitFor([] { return phase.load() == 1; }));
    ASSERT_TRUE(Sleeping(static_cast<pid_t>(tid)));
    ASSERT_EQ(DosSuspendThread(tid), NO_ERROR);
    ASSERT_EQ(DosResumeThread(tid), NO_ERROR);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_TRUE(WaitFor([] { return phase.load() == 2; }));
    EXPECT_TRUE(Moving());
}

TEST_F(ThreadTest, MainThreadCanBeSuspendedByAnotherThread) {
    static std::atomic<pid_t> mainTid;
    static std::atomic<int> verdict;
    static std::atomic<long> mainCounter;
    mainTid = Tid();
    verdict = 0;
    mainCounter = 0;
    auto Watch = [] {
        if (DosSuspendThread(static_cast<TID>(mainTid.load())) != NO_ERROR) {
            verdict = 3;
            return;
        }
        long before = mainCounter.load();
        bool moved = WaitFor([&] { return mainCounter.load() != before; }, 150ms);
        DosResumeThread(static_cast<TID>(mainTid.load()));
        verdict = moved ? 2 : 1;
    };
    TID watcher = 0;
    ASSERT_EQ(DosCreateThread(+Watch, &watcher, 0), NO_ERROR);
    while (verdict.load() == 0)
        mainCounter.fetch_add(1);
    EXPECT_EQ(verdict.load(), 1) << "2: the main thread ran while suspended, 3: refused";
    WaitFor([&] { return ThreadState(static_cast<pid_t>(watcher)) == 0; });
}

TEST_F(ThreadTest, UnknownOwnAndEndedThreadIdsAreRefused) {
    TID ended = Start(EndAtOnce);
    ASSERT_TRUE(WaitFor([&] { return ThreadState(static_cast<pid_t>(ended)) == 0; }));
    tid_ = 0;
    for (TID tid : {TID(0), TID(0x7FFFFFF0), ended, static_cast<TID>(getppid())}) {
        SCOPED_TRACE(tid);
        EXPECT_EQ(DosSuspendThread(tid), ERROR_INVALID_THREADID);
        EXPECT_EQ(DosResumeThread(tid), ERROR_INVALID_THREADID);
    }
    // The own thread: refused, and it goes on.
    EXPECT_EQ(DosSuspendThread(static_cast<TID>(Tid())), ERROR_INVALID_THREADID);
    // A thread of the process that pm did not start.
    std::atomic<pid_t> foreign{0};
    std::atomic<bool> done{false};
    pthread_t t;
    struct Arg {
        std::atomic<pid_t>* tid;
        std::atomic<bool>* done;
    } arg{&foreign, &done};
    ASSERT_EQ(pthread_create(
                  &t, nullptr,
                  [](void* a) -> void* {
                      auto* p = static_cast<Arg*>(a);
                      *p->tid = Tid();
                      while (!p->done->load())
                          DosSleep(1);
                      return nullptr;
                  },
                  &arg),
              0);
    ASSERT_TRUE(WaitFor([&] { return foreign.load() != 0; }));
    EXPECT_EQ(DosSuspendThread(static_cast<TID>(foreign.load())), ERROR_INVALID_THREADID);
    done = true;
    pthread_join(t, nullptr);
}

TEST_F(ThreadTest, SleepLastsAtLeastItsTime) {
    for (ULONG ms : {1u, 20u, 100u}) {
        SCOPED_TRACE(ms);
        auto start = Clock::now();
        ASSERT_EQ(DosSleep(ms), NO_ERROR);
        auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(ms));
        EXPECT_LT(took, std::chrono::milliseconds(ms + 100));
    }
    auto start = Clock::now();
    ASSERT_EQ(DosSleep(0), NO_ERROR);
    EXPECT_LT(Clock::now() - start, 50ms);
}

TEST_F(ThreadTest, GetPidTellsProcessThreadAndParent) {
    PIDINFO info{};
    ASSERT_EQ(DosGetPID(&info), NO_ERROR);
    EXPECT_EQ(info.pid, static_cast<PID>(getpid()));
    EXPECT_EQ(info.tid, static_cast<TID>(Tid()));
    EXPECT_EQ(info.pidParent, static_cast<PID>(getppid()));
    EXPECT_EQ(DosGetPID(nullptr), ERROR_INVALID_PARAMETER);
}
