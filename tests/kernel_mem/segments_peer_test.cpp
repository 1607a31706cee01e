// Segments between processes: the test process and kernel_mem_peer.
#include "kernel/segments.h"
#include "kernel/segments_object.h"
#include "kernel_mem_util.h"
#include "pm/pm.h"

#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

using namespace pmtest;
using kmtest::Hex;
using kmtest::ObjectExists;
using kmtest::Peer;

namespace {

std::string AddrText(void* p) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "addr %p", p);
    return buf;
}

// Parses "rc N X" into the code and the hex value after it.
bool ParseRc(const std::string& line, unsigned& rc, unsigned& value) {
    return std::sscanf(line.c_str(), "rc %u %x", &rc, &value) == 2;
}

} // namespace

class SegmentPeerTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        ASSERT_TRUE(peer.Start());
    }
    void TearDown() override {
        // An orderly end, so that the peer's exit handler lets go of its
        // segments.
        if (peer.Proc().Running() && peer.Proc().Write("exit\n"))
            peer.Proc().Wait();
        PmTest::TearDown();
    }
    Peer peer;
};

TEST_F(SegmentPeerTest, GivenSegmentIsSeenAndChangedThereAtTheSameAddress) {
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(200, &sel, SEG_GIVEABLE), NO_ERROR);
    std::strcpy(static_cast<char*>(MAKEP(sel, 0)), "question-from-parent");
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    EXPECT_EQ(theirs, sel);
    ASSERT_EQ(peer.Ask("sync"), "ok");
    EXPECT_EQ(peer.Ask("addr " + Hex(theirs)), AddrText(MAKEP(sel, 0)));
    EXPECT_EQ(peer.Ask("read " + Hex(theirs) + " 0"), "text question-from-parent");
    EXPECT_EQ(peer.Ask("size " + Hex(theirs)), "rc 0 200");
    ASSERT_EQ(peer.Ask("write " + Hex(theirs) + " 40 answer-from-child"), "ok"); // hex
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 64)), "answer-from-child");
    // Both hold it now: freeing one hold keeps the object.
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_TRUE(ObjectExists(sel));
    EXPECT_EQ(peer.Ask("free " + Hex(theirs)), "rc 0");
    EXPECT_FALSE(ObjectExists(sel));
    EXPECT_EQ(peer.Ask("free " + Hex(theirs)), "rc 5");
}

TEST_F(SegmentPeerTest, EverySegmentCallOfTheReceiverTakesInItsGrants) {
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(16, &sel, SEG_GIVEABLE), NO_ERROR);
    std::strcpy(static_cast<char*>(MAKEP(sel, 0)), "early");
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    // Every segment call of the receiver brings its grants in first.
    EXPECT_EQ(peer.Ask("size " + Hex(theirs)), "rc 0 16");
    EXPECT_EQ(peer.Ask("read " + Hex(theirs) + " 0"), "text early");
    // Giving again to a holder changes nothing.
    SEL again = 0;
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &again), NO_ERROR);
    EXPECT_EQ(again, sel);
    EXPECT_EQ(peer.Ask("free " + Hex(theirs)), "rc 0");
    EXPECT_EQ(peer.Ask("sync"), "ok");
    EXPECT_EQ(peer.Ask("size " + Hex(theirs)), "rc 5 0");
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_FALSE(ObjectExists(sel));
}

TEST_F(SegmentPeerTest, GrowthIsSeenByTheOtherHolder) {
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(16, &sel, SEG_GIVEABLE), NO_ERROR);
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    ASSERT_EQ(peer.Ask("size " + Hex(theirs)), "rc 0 16");
    ASSERT_EQ(DosReallocSeg(40000, sel), NO_ERROR);
    EXPECT_EQ(peer.Ask("size " + Hex(theirs)), "rc 0 40000");
    ASSERT_EQ(peer.Ask("write " + Hex(theirs) + " 9c30 grown-part"), "ok");
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 39984)), "grown-part");
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_EQ(peer.Ask("free " + Hex(theirs)), "rc 0");
}

TEST_F(SegmentPeerTest, GiverFreeingAtOnceLeavesTheReceiverItsSegment) {
    // The hand-off: give, fill, post, free, before the receiver looked.
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(6, &sel, SEG_GIVEABLE), NO_ERROR);
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    std::strcpy(static_cast<char*>(MAKEP(sel, 0)), "PVX12");
    ASSERT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_TRUE(ObjectExists(sel));
    ASSERT_EQ(peer.Ask("sync"), "ok");
    EXPECT_EQ(peer.Ask("read " + Hex(theirs) + " 0"), "text PVX12");
    EXPECT_EQ(peer.Ask("free " + Hex(theirs)), "rc 0");
    EXPECT_FALSE(ObjectExists(sel));
}

TEST_F(SegmentPeerTest, ReceiverThatDiesWithoutFreeingHoldsNothing) {
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(32, &sel, SEG_GIVEABLE), NO_ERROR);
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    ASSERT_EQ(peer.Ask("sync"), "ok");
    peer.Proc().Kill(SIGKILL);
    peer.Proc().Wait();
    ASSERT_EQ(DosFreeSeg(sel), NO_ERROR);
    EXPECT_FALSE(ObjectExists(sel));
}

TEST_F(SegmentPeerTest, SegmentOfADeadProcessIsReclaimed) {
    std::string line = peer.Ask("alloc 100 1");
    unsigned rc = 99, sel = 0;
    ASSERT_TRUE(ParseRc(line, rc, sel)) << line;
    ASSERT_EQ(rc, 0u);
    ASSERT_TRUE(ObjectExists(static_cast<SEL>(sel)));
    // While its holder lives the selector is taken.
    pm::seg::Object obj;
    EXPECT_EQ(pm::seg::Create(static_cast<SEL>(sel), 10, 0, obj), EEXIST);
    peer.Proc().Kill(SIGKILL);
    peer.Proc().Wait();
    EXPECT_TRUE(ObjectExists(static_cast<SEL>(sel))); // killed: no exit handler ran
    ASSERT_EQ(pm::seg::Create(static_cast<SEL>(sel), 10, 0, obj), 0);
    {
        pm::seg::HeaderLock lock(obj.header);
        EXPECT_EQ(obj.header->size, 10u);
        EXPECT_EQ(obj.header->holderCount, 1u);
        pm::seg::RemoveHolder(obj.header, pm::seg::Self());
        pm::seg::RemoveName(obj);
    }
    pm::seg::Unmap(static_cast<SEL>(sel), obj);
    EXPECT_FALSE(ObjectExists(static_cast<SEL>(sel)));
}

TEST_F(SegmentPeerTest, ProcessThatEndsLetsGoOfItsSegments) {
    // The peer allocates, gives the segment to us and ends normally.
    std::string line = peer.Ask("alloc 64 1");
    unsigned rc = 99, sel = 0, mine = 0;
    ASSERT_TRUE(ParseRc(line, rc, sel)) << line;
    ASSERT_EQ(peer.Ask("write " + Hex(sel) + " 0 from-peer"), "ok");
    line = peer.Ask("give " + Hex(sel) + " " + std::to_string(getpid()));
    ASSERT_TRUE(ParseRc(line, rc, mine)) << line;
    ASSERT_EQ(rc, 0u);
    EXPECT_EQ(mine, sel);
    ASSERT_TRUE(peer.Proc().Write("exit\n"));
    ASSERT_EQ(peer.Proc().Wait(), 0);
    EXPECT_TRUE(ObjectExists(static_cast<SEL>(sel)));
    pm::SyncGivenSegments();
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 0)), "from-peer");
    ULONG size = 0;
    EXPECT_EQ(DosSizeSeg(static_cast<SEL>(sel), &size), NO_ERROR);
    EXPECT_EQ(size, 64u);
    EXPECT_EQ(DosFreeSeg(static_cast<SEL>(sel)), NO_ERROR);
    EXPECT_FALSE(ObjectExists(static_cast<SEL>(sel)));
}

TEST_F(SegmentPeerTest, GettableSegmentsCanBeGot) {
    std::string line = peer.Ask("alloc 64 2");
    unsigned rc = 99, sel = 0;
    ASSERT_TRUE(ParseRc(line, rc, sel)) << line;
    ASSERT_EQ(peer.Ask("write " + Hex(sel) + " 0 gettable"), "ok");
    EXPECT_EQ(DosGetSeg(static_cast<SEL>(sel)), NO_ERROR);
    EXPECT_STREQ(static_cast<char*>(MAKEP(sel, 0)), "gettable");
    EXPECT_EQ(DosGetSeg(static_cast<SEL>(sel)), NO_ERROR); // already held
    EXPECT_EQ(DosFreeSeg(static_cast<SEL>(sel)), NO_ERROR);
    // A giveable segment is not gettable.
    line = peer.Ask("alloc 64 1");
    ASSERT_TRUE(ParseRc(line, rc, sel)) << line;
    EXPECT_EQ(DosGetSeg(static_cast<SEL>(sel)), ERROR_ACCESS_DENIED);
    EXPECT_FALSE(kmtest::Readable(MAKEP(sel, 0)));
}

TEST_F(SegmentPeerTest, SemaphoreInAGivenSegmentWorksAcrossProcesses) {
    SEL sel = 0, theirs = 0;
    ASSERT_EQ(DosAllocSeg(16, &sel, SEG_GIVEABLE), NO_ERROR);
    HSEM sem = MAKEP(sel, 8);
    ASSERT_EQ(DosSemSet(sem), NO_ERROR);
    ASSERT_EQ(DosGiveSeg(sel, static_cast<PID>(peer.Pid()), &theirs), NO_ERROR);
    ASSERT_EQ(peer.Ask("sync"), "ok");
    EXPECT_EQ(peer.Ask("semwait " + Hex(theirs) + " 8 20"), "rc 121");
    // The peer waits; our clear wakes it.
    ASSERT_TRUE(peer.Proc().Write("semwait " + Hex(theirs) + " 8 -1\n"));
    std::string line;
    EXPECT_FALSE(peer.Proc().ReadLine(line, std::chrono::milliseconds(100))) << line;
    ASSERT_EQ(DosSemClear(sem), NO_ERROR);
    ASSERT_TRUE(peer.Proc().ReadLine(line));
    EXPECT_EQ(line, "rc 0");
    // And the other way round.
    ASSERT_EQ(DosSemSet(sem), NO_ERROR);
    EXPECT_EQ(peer.Ask("semclear " + Hex(theirs) + " 8"), "rc 0");
    EXPECT_EQ(DosSemWait(sem, SEM_IMMEDIATE_RETURN), NO_ERROR);
    EXPECT_EQ(DosFreeSeg(sel), NO_ERROR);
}

TEST_F(SegmentPeerTest, SegmentsOfAnEndedDesktopAreSwept) {
    // A process of another desktop (its own runtime directory) dies holding
    // a segment, and that desktop's runtime directory goes away.
    std::string otherRun = TempDir() + "/other-run";
    ASSERT_EQ(mkdir(otherRun.c_str(), 0700), 0);
    Peer other;
    ASSERT_TRUE(other.Start({"XDG_RUNTIME_DIR=" + otherRun}));
    unsigned rc = 99, sel = 0;
    std::string line = other.Ask("alloc 10 0");
    ASSERT_TRUE(ParseRc(line, rc, sel)) << line;
    ASSERT_EQ(rc, 0u);
    std::string ownRun = getenv("XDG_RUNTIME_DIR");
    setenv("XDG_RUNTIME_DIR", otherRun.c_str(), 1);
    std::string otherName = pm::seg::ObjectName(static_cast<SEL>(sel));
    setenv("XDG_RUNTIME_DIR", ownRun.c_str(), 1);
    auto Exists = [&] { return access(("/dev/shm" + otherName).c_str(), F_OK) == 0; };
    other.Proc().Kill(SIGKILL);
    other.Proc().Wait();
    ASSERT_TRUE(Exists());
    ASSERT_EQ(RunCommand({"rm", "-rf", otherRun}), 0);
    SEL mine = 0;
    ASSERT_EQ(DosAllocSeg(10, &mine, SEG_NONSHARED), NO_ERROR);
    EXPECT_FALSE(Exists());
    EXPECT_TRUE(ObjectExists(mine));
    EXPECT_EQ(DosFreeSeg(mine), NO_ERROR);
}
