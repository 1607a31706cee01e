// DosBeep: durations, the log, bad frequencies; the log of parallel
// processes.
#include "kernel/beep.h"
#include "kernel_mem_util.h"
#include "pm/pm.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <map>

using namespace pmtest;
using Clock = std::chrono::steady_clock;

class BeepTest : public PmTest {};

TEST_F(BeepTest, LastsItsDurationAndIsLogged) {
    struct Case {
        USHORT freq, ms;
    };
    std::vector<Case> cases = {{440, 50}, {1000, 120}, {0x25, 10}, {0x7FFF, 30}, {2000, 0}};
    std::vector<std::string> expected;
    for (Case c : cases) {
        SCOPED_TRACE(c.freq);
        auto start = Clock::now();
        ASSERT_EQ(DosBeep(c.freq, c.ms), NO_ERROR);
        auto took = Clock::now() - start;
        EXPECT_GE(took, std::chrono::milliseconds(c.ms));
        EXPECT_LT(took, std::chrono::milliseconds(c.ms + 150));
        expected.push_back("beep " + std::to_string(c.freq) + " " + std::to_string(c.ms));
    }
    EXPECT_EQ(BeepLog(), expected);
}

// A process starts without the sound library and the session bus's (and
// what they pull in); the first tone loads the sound library.
TEST_F(BeepTest, TheSoundLibraryComesWithTheFirstTone) {
    auto loaded = [](const char* soname) {
        void* h = dlopen(soname, RTLD_LAZY | RTLD_NOLOAD);
        if (h)
            dlclose(h);
        return h != nullptr;
    };
    EXPECT_FALSE(loaded("libasound.so.2"));
    EXPECT_FALSE(loaded("libdbus-1.so.3"));
    ASSERT_EQ(DosBeep(440, 10), NO_ERROR);
    EXPECT_TRUE(loaded("libasound.so.2"));
    EXPECT_FALSE(loaded("libdbus-1.so.3"));
    ASSERT_EQ(DosBeep(880, 10), NO_ERROR);
    EXPECT_EQ(BeepLog(), (std::vector<std::string>{"beep 440 10", "beep 880 10"}));
}

TEST_F(BeepTest, FrequenciesOutsideTheRangeAreRefused) {
    for (USHORT freq : {USHORT(0), USHORT(0x24), USHORT(0x8000), USHORT(0xFFFF)}) {
        SCOPED_TRACE(freq);
        auto start = Clock::now();
        EXPECT_EQ(DosBeep(freq, 500), ERROR_INVALID_FREQUENCY);
        EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(100));
    }
    EXPECT_TRUE(BeepLog().empty());
}

TEST_F(BeepTest, NoLogWithoutTheSetting) {
    unsetenv("PM_BEEP_LOG");
    ASSERT_EQ(DosBeep(440, 1), NO_ERROR);
    pm::LogBeepLine("alarm 0");
    EXPECT_TRUE(BeepLog().empty());
    EXPECT_NE(access(BeepLogPath().c_str(), F_OK), 0);
}

TEST_F(BeepTest, OtherLinesGoToTheSameLog) {
    ASSERT_EQ(DosBeep(880, 1), NO_ERROR);
    pm::LogBeepLine("alarm 2");
    EXPECT_EQ(BeepLog(), (std::vector<std::string>{"beep 880 1", "alarm 2"}));
}

TEST_F(BeepTest, ParallelProcessesNeverMixTheirLines) {
    constexpr int kPeers = 4, kBeeps = 50;
    std::vector<kmtest::Peer> peers(kPeers);
    for (int i = 0; i < kPeers; ++i) {
        ASSERT_TRUE(peers[i].Start());
        ASSERT_TRUE(peers[i].Proc().Write("beep " + std::to_string(1000 + i) + " 0 " +
                                          std::to_string(kBeeps) + "\n"));
    }
    for (auto& p : peers) {
        std::string line;
        ASSERT_TRUE(p.Proc().ReadLine(line));
        EXPECT_EQ(line, "rc 0");
    }
    std::map<std::string, int> counts;
    for (const std::string& line : BeepLog()) {
        unsigned freq = 0, ms = 99;
        char rest = 0;
        bool whole = std::sscanf(line.c_str(), "beep %u %u%c", &freq, &ms, &rest) == 2;
        EXPECT_TRUE(whole && freq >= 1000 && freq < 1000 + kPeers && ms == 0) << line;
        ++counts[line];
    }
    ASSERT_EQ(counts.size(), size_t(kPeers));
    for (auto& [line, n] : counts)
        EXPECT_EQ(n, kBeeps) << line;
}
