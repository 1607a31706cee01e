// An entry point that runs out of memory returns its failure value and sets
// the thread's error; the exception never reaches the program, which would
// end it.
#include "pmtest.h"

#include "pm/pm.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace pmtest;

class Guard : public PmXTest {};

TEST_F(Guard, AnEntryPointOutOfMemoryReturnsItsFailure) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator ends the process on a failed allocation";
#endif
    const std::string noMemory = " err " + std::to_string(ERROR_NOT_ENOUGH_MEMORY);
    struct Case {
        const char* what;
        std::string answer;
    } cases[] = {
        {"settext", "rc 0" + noMemory},
        {"createwindow", "rc 0" + noMemory},
        {"searchpath", "rc " + std::to_string(ERROR_NOT_ENOUGH_MEMORY) + noMemory},
        {"charstring", "rc " + std::to_string(GPI_ERROR) + noMemory},
        {"msgbox", "rc " + std::to_string(MBID_ERROR) + noMemory},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Process p;
        Process::Options o;
        o.captureOutput = true;
        ASSERT_TRUE(p.Start({TestBinPath("guard_child"), c.what}, o));
        std::string line;
        EXPECT_TRUE(p.ReadLine(line, 30s));
        EXPECT_EQ(line, c.answer);
        EXPECT_EQ(p.Wait(30s), 0);
    }
}

} // namespace
