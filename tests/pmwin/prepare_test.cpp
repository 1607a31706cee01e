// A process that says it is about to paint gets the painting libraries on a
// thread of its own before it has a window, and may end at any moment of it.
#include "pmtest.h"

#include <gtest/gtest.h>
#include <string>

using namespace pmtest;

namespace {

TEST(PreparePainting, LoadsThePaintingLibrariesBeforeAnyWindow) {
    std::string out;
    ASSERT_EQ(RunCommand({TestBinPath("prepare_peer"), "wait"}, &out), 0) << out;
    EXPECT_NE(out.find("before:\n"), std::string::npos) << out;
    EXPECT_NE(out.find("prepared: libcairo.so.2 libfontconfig.so.1\n"), std::string::npos) << out;
}

// The second instance of the program asks and ends at once: its end meets
// the font being read at every stage, and each end is a clean one.
TEST(PreparePainting, AProcessEndingWhileItPreparesEndsCleanly) {
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        std::string out;
        EXPECT_EQ(RunCommand({TestBinPath("prepare_peer"), "exit"}, &out), 0) << out;
        // Nothing said of it: no abort, no error of pm or of a sanitizer
        // (whose list of suppressions used may follow).
        for (const char* bad : {"terminate", "pm:", "ERROR", "runtime error"})
            EXPECT_EQ(out.find(bad), std::string::npos) << out;
    }
}

} // namespace
