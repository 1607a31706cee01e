// RAM semaphores: time-outs, wake-up latency, requests, bad handles and the
// clear listeners of the message layer.
#include "kernel/semaphores.h"
#include "kernel_mem_util.h"
#include "pm/pm.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <sys/eventfd.h>
#include <sys/mman.h>
#include <sys/syscall.h>
#include <thread>
#include <unistd.h>
#include <vector>

using namespace pmtest;
using Clock = std::chrono::steady_clock;

class SemaphoreTest : public PmTest {};

namespace {

pid_t Tid() {
    return static_cast<pid_t>(syscall(SYS_gettid));
}

// Waits until thread `tid` sleeps in the kernel.
bool Sleeping(pid_t tid) {
    return WaitFor([&] { return kmtest::ThreadState(tid) == 'S'; }, 5s, 1ms);
}

// How long the calling thread has waited for a CPU while it could run, from
// the scheduler's statistics; 0 when the system does not keep them.
Clock::duration RunQueueWait() {
    std::string path = "/proc/self/task/" + std::to_string(Tid()) + "/schedstat";
    FILE* f = fopen(path.c_str(), "r");
    if (!f)
        return {};
    unsigned long long onCpu = 0, waited = 0;
    bool ok = fscanf(f, "%llu %llu", &onCpu, &waited) == 2;
    fclose(f);
    return ok ? std::chrono::nanoseconds(waited) : Clock::duration{};
}

} // namespace

TEST_F(SemaphoreTest, WaitTimesOutWhileSet) {
    ULONG sem = 0;
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    EXPECT_NE(sem, 0u);
    for (LONG ms : {1, 30, 120}) {
        auto start = Clock::now();
        EXPECT_EQ(DosSemWait(&sem, ms), ERROR_SEM_TIMEOUT);
        auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(ms));
        EXPECT_LT(took, std::chrono::milliseconds(ms + 200));
    }
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), ERROR_SEM_TIMEOUT);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_EQ(sem, 0u);
    EXPECT_EQ(DosSemWait(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosSemWait(&sem, SEM_INDEFINITE_WAIT), NO_ERROR);
}

TEST_F(SemaphoreTest, ClearWakesAWaiterWithinAMillisecond) {
    constexpr int kRounds = 25;
    std::vector<double> latenciesUs;
    for (int i = 0; i < kRounds; ++i) {
        ULONG sem = 0;
        ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
        std::atomic<pid_t> waiter{0};
        std::atomic<Clock::rep> wokeAt{0};
        std::atomic<Clock::rep> waiterQueued{0};
        std::atomic<int> rc{-1};
        std::thread t([&] {
            waiter = Tid();
            Clock::duration before = RunQueueWait();
            rc = DosSemWait(&sem, SEM_INDEFINITE_WAIT);
            waiterQueued = (RunQueueWait() - before).count();
            wokeAt = Clock::now().time_since_epoch().count();
        });
        ASSERT_TRUE(WaitFor([&] { return waiter.load() != 0; }));
        ASSERT_TRUE(Sleeping(waiter));
        auto clearedAt = Clock::now();
        ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
        t.join();
        EXPECT_EQ(rc.load(), NO_ERROR);
        // The semaphore's own part: without the time the woken thread then
        // waited for a CPU, which on a loaded machine is the scheduler's.
        auto latency = Clock::time_point(Clock::duration(wokeAt.load())) - clearedAt -
                       Clock::duration(waiterQueued.load());
        latenciesUs.push_back(std::chrono::duration<double, std::micro>(latency).count());
    }
    std::sort(latenciesUs.begin(), latenciesUs.end());
    double median = latenciesUs[kRounds / 2];
    RecordProperty("median_wake_us", std::to_string(median));
    RecordProperty("max_wake_us", std::to_string(latenciesUs.back()));
    EXPECT_LT(median, 1000.0) << "max " << latenciesUs.back() << " us";
}

TEST_F(SemaphoreTest, ClearWakesEveryWaiter) {
    ULONG sem = 0;
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    constexpr int kWaiters = 5;
    std::atomic<int> done{0};
    std::vector<std::atomic<pid_t>> tids(kWaiters);
    std::vector<std::thread> threads;
    for (int i = 0; i < kWaiters; ++i)
        threads.emplace_back([&, i] {
            tids[i] = Tid();
            if (DosSemWait(&sem, 10000) == NO_ERROR)
                ++done;
        });
    for (auto& tid : tids) {
        ASSERT_TRUE(WaitFor([&] { return tid.load() != 0; }));
        ASSERT_TRUE(Sleeping(tid));
    }
    EXPECT_EQ(done.load(), 0);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(done.load(), kWaiters);
}

TEST_F(SemaphoreTest, SetWaitWaitsForTheNextClear) {
    ULONG sem = 0;
    std::atomic<pid_t> tid{0};
    std::atomic<int> rc{-1};
    std::thread t([&] {
        tid = Tid();
        rc = DosSemSetWait(&sem, 10000);
    });
    ASSERT_TRUE(WaitFor([&] { return tid.load() != 0; }));
    ASSERT_TRUE(Sleeping(tid));
    EXPECT_NE(sem, 0u);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    t.join();
    EXPECT_EQ(rc.load(), NO_ERROR);
}

TEST_F(SemaphoreTest, RequestExcludesOtherRequesters) {
    ULONG sem = 0;
    long counter = 0;
    constexpr int kThreads = 4, kRounds = 20000;
    std::vector<std::thread> threads;
    std::atomic<int> errors{0};
    for (int i = 0; i < kThreads; ++i)
        threads.emplace_back([&] {
            for (int n = 0; n < kRounds; ++n) {
                if (DosSemRequest(&sem, SEM_INDEFINITE_WAIT) != NO_ERROR) {
                    ++errors;
                    continue;
                }
                long v = counter;
                counter = v + 1;
                DosSemClear(&sem);
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(errors.load(), 0);
    EXPECT_EQ(counter, long(kThreads) * kRounds);
    // Held: another request times out.
    ASSERT_EQ(DosSemRequest(&sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosSemRequest(&sem, SEM_IMMEDIATE_RETURN), ERROR_SEM_TIMEOUT);
    EXPECT_EQ(DosSemRequest(&sem, 20), ERROR_SEM_TIMEOUT);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
}

TEST_F(SemaphoreTest, BadHandlesAreRefusedWithoutACrash) {
    long page = sysconf(_SC_PAGESIZE);
    void* readOnly = mmap(nullptr, page, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    void* noAccess = mmap(nullptr, page, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(readOnly, MAP_FAILED);
    ASSERT_NE(noAccess, MAP_FAILED);
    alignas(8) char buf[16] = {};
    SEL freed = 0;
    ASSERT_EQ(DosAllocSeg(16, &freed, SEG_NONSHARED), NO_ERROR);
    ASSERT_EQ(DosFreeSeg(freed), NO_ERROR);
    struct Case {
        const char* what;
        HSEM h;
    };
    for (Case c : {Case{"null", nullptr}, Case{"small number", reinterpret_cast<HSEM>(16)},
                   Case{"misaligned", buf + 1}, Case{"read-only", readOnly},
                   Case{"no access", noAccess}, Case{"freed segment", MAKEP(freed, 0)}}) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(DosSemSet(c.h), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSemClear(c.h), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSemWait(c.h, 0), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSemWait(c.h, SEM_INDEFINITE_WAIT), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSemSetWait(c.h, 10), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosSemRequest(c.h, 10), ERROR_INVALID_HANDLE);
        EXPECT_EQ(pm::sem::Check(c.h), ERROR_INVALID_HANDLE);
        EXPECT_FALSE(pm::sem::AddClearListener(c.h, 0));
    }
    EXPECT_EQ(*static_cast<volatile char*>(readOnly), 0);
    munmap(readOnly, page);
    munmap(noAccess, page);
}

TEST_F(SemaphoreTest, ClearListenersHearClearsOfTheirSemaphore) {
    ULONG sem = 0, other = 0;
    int efd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    ASSERT_GE(efd, 0);
    auto Read = [&] {
        uint64_t v = 0;
        return read(efd, &v, sizeof v) == sizeof v ? v : 0;
    };
    ASSERT_TRUE(pm::sem::AddClearListener(&sem, efd));
    ASSERT_EQ(DosSemSet(&sem), NO_ERROR);
    EXPECT_EQ(Read(), 0u); // setting says nothing
    ASSERT_EQ(DosSemClear(&other), NO_ERROR);
    EXPECT_EQ(Read(), 0u); // another semaphore says nothing
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_EQ(Read(), 2u);
    EXPECT_TRUE(pm::sem::IsSet(&sem) == false);
    pm::sem::RemoveClearListener(&sem, efd);
    ASSERT_EQ(DosSemClear(&sem), NO_ERROR);
    EXPECT_EQ(Read(), 0u);
    close(efd);
}
