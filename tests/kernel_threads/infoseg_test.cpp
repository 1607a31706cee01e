// The information segments.
#include "threads_util.h"

#include "pm/pm.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <thread>

using namespace pmtest;
using kttest::Tid;

class InfoSegTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        unsetenv("XDG_VTNR");
    }
    void Get(GINFOSEG*& g, LINFOSEG*& l) {
        SEL gs = 0, ls = 0;
        ASSERT_EQ(DosGetInfoSeg(&gs, &ls), NO_ERROR);
        ASSERT_NE(gs, 0);
        ASSERT_NE(ls, 0);
        ASSERT_NE(gs, ls);
        g = static_cast<GINFOSEG*>(MAKEP(gs, 0));
        l = static_cast<LINFOSEG*>(MAKEP(ls, 0));
    }
};

TEST_F(InfoSegTest, GlobalSegmentTellsTimeDateAndVersion) {
    GINFOSEG* g = nullptr;
    LINFOSEG* l = nullptr;
    Get(g, l);
    time_t now = time(nullptr);
    EXPECT_LE(std::labs(static_cast<long>(g->time) - static_cast<long>(now)), 2);
    tm local{};
    time_t t = g->time;
    localtime_r(&t, &local);
    EXPECT_EQ(g->hour, local.tm_hour);
    EXPECT_EQ(g->minutes, local.tm_min);
    EXPECT_EQ(g->seconds, local.tm_sec);
    EXPECT_LT(g->hundredths, 100);
    EXPECT_EQ(g->day, local.tm_mday);
    EXPECT_EQ(g->month, local.tm_mon + 1);
    EXPECT_EQ(g->year, local.tm_year + 1900);
    EXPECT_EQ(g->weekday, local.tm_wday);
    EXPECT_EQ(static_cast<SHORT>(g->timezone), -local.tm_gmtoff / 60);
    EXPECT_EQ(g->uchMajorVersion, 10);
    EXPECT_EQ(g->uchMinorVersion, 30);
    EXPECT_EQ(g->sgCurrent, 1);
}

TEST_F(InfoSegTest, TimeFieldsAreRefreshedOnEveryCall) {
    GINFOSEG* g = nullptr;
    LINFOSEG* l = nullptr;
    Get(g, l);
    ULONG first = g->msecs;
    // Nothing changes the segment between calls...
    DosSleep(5);
    EXPECT_EQ(g->msecs, first);
    // ...and each call brings it up to date.
    EXPECT_TRUE(WaitFor([&] {
        Get(g, l);
        return g->msecs - first >= 5;
    }));
    EXPECT_LT(g->msecs - first, 5000u);
}

TEST_F(InfoSegTest, LocalSegmentTellsProcessAndCallingThread) {
    GINFOSEG* g = nullptr;
    LINFOSEG* l = nullptr;
    Get(g, l);
    EXPECT_EQ(l->pidCurrent, static_cast<PID>(getpid()));
    EXPECT_EQ(l->pidParent, static_cast<PID>(getppid()));
    EXPECT_EQ(l->tidCurrent, static_cast<TID>(Tid()));
    EXPECT_EQ(l->sgCurrent, 1);
    EXPECT_TRUE(l->fForeground);
    pid_t other = 0;
    std::thread t([&] {
        other = Tid();
        SEL gs, ls;
        DosGetInfoSeg(&gs, &ls);
    });
    t.join();
    EXPECT_EQ(l->tidCurrent, static_cast<TID>(other));
    EXPECT_EQ(DosGetInfoSeg(nullptr, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(InfoSegTest, SegmentsSurviveBeingFreed) {
    SEL gs = 0, ls = 0;
    ASSERT_EQ(DosGetInfoSeg(&gs, &ls), NO_ERROR);
    ASSERT_EQ(DosFreeSeg(gs), NO_ERROR);
    SEL gs2 = 0, ls2 = 0;
    ASSERT_EQ(DosGetInfoSeg(&gs2, &ls2), NO_ERROR);
    EXPECT_EQ(static_cast<GINFOSEG*>(MAKEP(gs2, 0))->uchMajorVersion, 10);
    EXPECT_EQ(static_cast<LINFOSEG*>(MAKEP(ls2, 0))->pidCurrent, static_cast<PID>(getpid()));
}

TEST_F(InfoSegTest, AnotherActiveTerminalIsAnotherScreenGroup) {
    FILE* f = std::fopen("/sys/class/tty/tty0/active", "r");
    int active = 0;
    bool known = f && std::fscanf(f, "tty%d", &active) == 1 && active > 0;
    if (f)
        std::fclose(f);
    if (!known)
        GTEST_SKIP() << "the active virtual terminal cannot be read here";
    GINFOSEG* g = nullptr;
    LINFOSEG* l = nullptr;
    setenv("XDG_VTNR", std::to_string(active).c_str(), 1);
    Get(g, l);
    EXPECT_EQ(g->sgCurrent, 1);
    setenv("XDG_VTNR", std::to_string(active + 1).c_str(), 1);
    Get(g, l);
    EXPECT_NE(g->sgCurrent, 1);
    EXPECT_FALSE(l->fForeground);
}
