// Segments within one process: sizes, far pointers, errors, threads.
#include "kernel/segments.h"
#include "kernel/segments_object.h"
#include "kernel_mem_util.h"
#include "pm/pm.h"

#include <atomic>
#include <csignal>
#include <cstring>
#include <set>
#include <sys/wait.h>
#include <thread>
#include <vector>

using namespace pmtest;
using kmtest::ObjectExists;
using kmtest::Readable;

class SegmentTest : public PmTest {};

TEST_F(SegmentTest, AllocatesTheAskedSizeUsableToItsLastByte) {
    struct Case {
        USHORT asked;
        ULONG size;
    };
    for (Case c :
         {Case{1, 1}, Case{100, 100}, Case{4097, 4097}, Case{65535, 65535}, Case{0, 65536}}) {
        SCOPED_TRACE(c.asked);
        SEL sel = 0;
        ASSERT_EQ(DosAllocSeg(c.asked, &sel, SEG_NONSHARED), NO_ERROR);
        EXPECT_NE(sel, 0);
        ULONG size = 0;
        ASSERT_EQ(DosSizeSeg(sel, &size), NO_ERROR);
        EXPECT_EQ(size, c.size);
        auto* p = static_cast<unsigned char*>(MAKEP(sel, 0));
        EXPECT_TRUE(pm::IsSegmentAddress(p));
        EXPECT_EQ(p[0], 0); // new memory is zero
        p[c.size - 1] = 0xA5;
        EXPECT_EQ(p[c.size - 1], 0xA5);
        p[0] = 0x5A;
        EXPECT_EQ(p[0], 0x5A);
        EXPECT_TRUE(ObjectExists(sel));
        EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
        EXPECT_FALSE(ObjectExists(sel));
    }
}

TEST_F(SegmentTest, FarPointerMacrosTakeAddressesApart) {
    SEL sel = 0;
    ASSERT_EQ(DosAllocSeg(256, &sel, SEG_GIVEABLE), NO_ERROR);
    for (USHORT off : {0, 1, 255, 0x8000, 0xFFFF}) {
        PVOID p = MAKEP(sel, off);
        EXPECT_EQ(SELECTOROF(p), sel);
        EXPECT_EQ(OFFSETOF(p), off);
        EXPECT_EQ(reinterpret_cast<uintptr_t>(p), PM_SEGMENT_BASE + (uintptr_t(sel) << 16) + off);
    }
    // Selector and offset travel in one 32-bit message parameter.
    ULONG mp = MAKEULONG(0x10, sel);
    EXPECT_EQ(MAKEP(HIUSHORT(mp), LOUSHORT(mp)), MAKEP(sel, 0x10));
    EXPECT_FALSE(pm::IsSegmentAddress(&sel));
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
}

TEST_F(SegmentTest, FreedSegmentGoesBackToAnInaccessibleReservation) {
    SEL sel = 0;
    ASSERT_EQ(DosAllocSeg(64, &sel, SEG_NONSHARED), NO_ERROR);
    void* p = MAKEP(sel, 0);
    EXPECT_TRUE(Readable(p));
    ASSERT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_FALSE(Readable(p));
    // A segment never allocated is not accessible either.
    EXPECT_FALSE(Readable(MAKEP(0, 0)));
}

TEST_F(SegmentTest, UnknownOrFreedSelectorsAreRefused) {
    SEL freed = 0;
    ASSERT_EQ(DosAllocSeg(10, &freed, SEG_GIVEABLE), NO_ERROR);
    ASSERT_EQ(DosFreeSeg(freed), NO_ERROR);
    for (SEL sel : {SEL(0), freed, SEL(0xFFFF)}) {
        SCOPED_TRACE(sel);
        SEL out = 0;
        ULONG size = 0;
        EXPECT_EQ(DosFreeSeg(sel), ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosReallocSeg(100, sel), ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosGiveSeg(sel, static_cast<PID>(getppid()), &out), ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosSizeSeg(sel, &size), ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosGetSeg(sel), ERROR_ACCESS_DENIED);
    }
    EXPECT_EQ(DosAllocSeg(10, nullptr, 0), ERROR_INVALID_PARAMETER);
}

TEST_F(SegmentTest, ReallocKeepsAddressAndContent) {
    SEL sel = 0;
    ASSERT_EQ(DosAllocSeg(16, &sel, SEG_NONSHARED), NO_ERROR);
    auto* p = static_cast<char*>(MAKEP(sel, 0));
    std::strcpy(p, "kept");
    ASSERT_EQ(DosReallocSeg(50000, sel), NO_ERROR);
    ULONG size = 0;
    ASSERT_EQ(DosSizeSeg(sel, &size), NO_ERROR);
    EXPECT_EQ(size, 50000u);
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 0)), "kept");
    p[49999] = 'x';
    // A segment of this process alone may shrink.
    ASSERT_EQ(DosReallocSeg(8, sel), NO_ERROR);
    ASSERT_EQ(DosSizeSeg(sel, &size), NO_ERROR);
    EXPECT_EQ(size, 8u);
    ASSERT_EQ(DosReallocSeg(0, sel), NO_ERROR);
    ASSERT_EQ(DosSizeSeg(sel, &size), NO_ERROR);
    EXPECT_EQ(size, 65536u);
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
}

TEST_F(SegmentTest, SharedSegmentsOnlyGrow) {
    for (USHORT flags : {USHORT(SEG_GIVEABLE), USHORT(SEG_GETTABLE)}) {
        SEL sel = 0;
        ASSERT_EQ(DosAllocSeg(1000, &sel, flags), NO_ERROR);
        EXPECT_EQ(DosReallocSeg(999, sel), ERROR_ACCESS_DENIED);
        EXPECT_EQ(DosReallocSeg(1000, sel), NO_ERROR);
        EXPECT_EQ(DosReallocSeg(2000, sel), NO_ERROR);
        ULONG size = 0;
        ASSERT_EQ(DosSizeSeg(sel, &size), NO_ERROR);
        EXPECT_EQ(size, 2000u);
        EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
    }
}

TEST_F(SegmentTest, GiveRefusesNonGiveableSegmentsAndMissingProcesses) {
    SEL plain = 0, giveable = 0, out = 0;
    ASSERT_EQ(DosAllocSeg(10, &plain, SEG_NONSHARED), NO_ERROR);
    ASSERT_EQ(DosAllocSeg(10, &giveable, SEG_GIVEABLE), NO_ERROR);
    EXPECT_EQ(DosGiveSeg(plain, static_cast<PID>(getppid()), &out), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosGiveSeg(giveable, 0, &out), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosGiveSeg(giveable, 0x7FFFFFF0, &out), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosGiveSeg(giveable, 0xFFFFFFFF, &out), ERROR_INVALID_PROCID);
    // A process that has ended and been reaped.
    Process gone;
    ASSERT_TRUE(gone.Start({"true"}));
    pid_t pid = gone.Pid();
    ASSERT_EQ(gone.Wait(), 0);
    EXPECT_EQ(DosGiveSeg(giveable, static_cast<PID>(pid), &out), ERROR_INVALID_PROCID);
    EXPECT_EQ(DosGiveSeg(giveable, static_cast<PID>(getppid()), nullptr), ERROR_INVALID_PARAMETER);
    // Giving to the own process is the segment it already has.
    EXPECT_EQ(DosGiveSeg(giveable, static_cast<PID>(getpid()), &out), NO_ERROR);
    EXPECT_EQ(out, giveable);
    EXPECT_EQ(DosFreeSeg(plain), NO_ERROR);
    EXPECT_EQ(DosFreeSeg(giveable), NO_ERROR);
    EXPECT_EQ(DosFreeSeg(giveable), ERROR_ACCESS_DENIED);
}

TEST_F(SegmentTest, GivingAgainNoticesThatTheProcessHasEnded) {
    // Giving remembers the recipient; once it ends, it is refused, whether
    // it is still a zombie or reaped.
    SEL giveable = 0, out = 0;
    ASSERT_EQ(DosAllocSeg(10, &giveable, SEG_GIVEABLE), NO_ERROR);
    for (bool reap : {false, true}) {
        Process p;
        ASSERT_TRUE(p.Start({"sleep", "30"}));
        const PID pid = static_cast<PID>(p.Pid());
        EXPECT_EQ(DosGiveSeg(giveable, pid, &out), NO_ERROR);
        EXPECT_EQ(DosGiveSeg(giveable, pid, &out), NO_ERROR);
        ASSERT_EQ(kill(p.Pid(), SIGKILL), 0);
        if (reap) {
            p.Wait();
        } else {
            ASSERT_TRUE(WaitFor([&] {
                siginfo_t info{};
                return waitid(P_PID, id_t(p.Pid()), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
                       info.si_pid == p.Pid();
            }));
        }
        EXPECT_EQ(DosGiveSeg(giveable, pid, &out), ERROR_INVALID_PROCID)
            << (reap ? "reaped" : "zombie");
    }
    EXPECT_EQ(DosFreeSeg(giveable), NO_ERROR);
}

TEST_F(SegmentTest, ThreadsAllocateAndFreeInParallel) {
    constexpr int kThreads = 8, kRounds = 100;
    std::atomic<int> failures{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            for (int i = 0; i < kRounds; ++i) {
                SEL sel = 0;
                if (DosAllocSeg(128, &sel, SEG_GIVEABLE) != NO_ERROR) {
                    ++failures;
                    continue;
                }
                // Every live segment is this thread's alone.
                auto* p = static_cast<int*>(MAKEP(sel, 0));
                p[0] = t * kRounds + i;
                std::this_thread::yield();
                if (p[0] != t * kRounds + i)
                    ++failures;
                if (DosFreeSeg(sel) != NO_ERROR)
                    ++failures;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_EQ(failures.load(), 0);
}

TEST_F(SegmentTest, ManyLiveSegmentsHaveDistinctSelectors) {
    std::vector<SEL> order;
    std::set<SEL> distinct;
    for (int i = 0; i < 300; ++i) {
        SEL sel = 0;
        ASSERT_EQ(DosAllocSeg(8, &sel, SEG_NONSHARED), NO_ERROR);
        EXPECT_TRUE(distinct.insert(sel).second);
        order.push_back(sel);
        *static_cast<int*>(MAKEP(sel, 0)) = i;
    }
    // No segment shares memory with another.
    for (int i = 0; i < 300; ++i)
        EXPECT_EQ(*static_cast<int*>(MAKEP(order[i], 0)), i);
    for (SEL sel : order)
        EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
}

// The reservation is in place at a fixed address (also under the sanitizers).
TEST_F(SegmentTest, RangeIsReservedAtTheFixedAddress) {
    EXPECT_TRUE(pm::seg::RangeReserved());
    EXPECT_TRUE(pm::IsSegmentAddress(reinterpret_cast<void*>(PM_SEGMENT_BASE)));
    EXPECT_TRUE(pm::IsSegmentAddress(MAKEP(0xFFFF, 0xFFFF)));
    EXPECT_FALSE(pm::IsSegmentAddress(reinterpret_cast<char*>(MAKEP(0xFFFF, 0xFFFF)) + 1));
}
