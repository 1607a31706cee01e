// `pmwin tree` as a program: a failed write and a missing display are said
// and end in an error, not in an empty success.
#include "pm/pm.h"
#include "pmtest.h"

#include <gtest/gtest.h>
#include <string>

using namespace pmtest;
using namespace std::chrono_literals;

namespace {

class PmWinTree : public PmXTest {};

// The output of one run; empty when it did not end well.
std::string Tree() {
    std::string out;
    return RunCommand({BinPath("pmwin"), "tree"}, &out) == 0 ? out : std::string();
}

TEST_F(PmWinTree, AWriteThatFailsIsSaidAndEndsInAnError) {
    Process logo;
    ASSERT_TRUE(logo.Start({"xlogo", "-title", "logo"}));
    // Once it is mapped and named: its line is whole, the tree ends with it.
    std::string out;
    ASSERT_TRUE(WaitFor(
        [&] { return (out = Tree()).find(" visible \"logo\"\n") != std::string::npos; }, 20s))
        << out;
    EXPECT_NE(out.find(" XLogo "), std::string::npos) << out;
    EXPECT_EQ(out.back(), '\n');

    std::string said;
    EXPECT_EQ(RunCommand({"sh", "-c", BinPath("pmwin") + " tree > /dev/full"}, &said), 1);
    EXPECT_NE(said.find("pmwin: cannot write the tree: No space left on device"), std::string::npos)
        << said;
    logo.Kill();
}

TEST_F(PmWinTree, WithoutADisplayItSaysSo) {
    std::string said;
    EXPECT_EQ(RunCommand({"env", "DISPLAY=:99999", BinPath("pmwin"), "tree"}, &said), 1);
    EXPECT_NE(said.find("pmwin: cannot open the display"), std::string::npos) << said;
    EXPECT_EQ(RunCommand({BinPath("pmwin"), "list"}, &said), 2);
    EXPECT_NE(said.find("usage: pmwin tree"), std::string::npos) << said;
}

// A process that only walks the windows starts and walks without the
// painting, sound and bus libraries; the first painted frame brings cairo
// and fontconfig.
TEST_F(PmWinTree, APaintedFrameBringsThePaintingLibrariesAndAWalkDoesNot) {
    Process logo;
    ASSERT_TRUE(logo.Start({"xlogo", "-title", "logo"}));
    ASSERT_TRUE(WaitFor([] { return Tree().find(" XLogo ") != std::string::npos; }, 20s));
    std::string out;
    ASSERT_EQ(RunCommand({TestBinPath("pmwin_libraries")}, &out), 0) << out;
    EXPECT_NE(out.find("start:\n"), std::string::npos) << out;
    EXPECT_NE(out.find(":\npainted:"), std::string::npos) << "loaded by the walk:\n" << out;
    EXPECT_EQ(out.find("walked 0:"), std::string::npos) << out;
    EXPECT_NE(out.find("painted: libcairo.so.2 libfontconfig.so.1\n"), std::string::npos) << out;
    logo.Kill();
}

} // namespace
