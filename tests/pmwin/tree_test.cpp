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
    std::string out;
    ASSERT_TRUE(WaitFor([&] { return (out = Tree()).find(" XLogo ") != std::string::npos; }, 20s))
        << out;
    EXPECT_EQ(out.back(), '\n');
    EXPECT_NE(out.find(" visible \"logo\"\n"), std::string::npos) << out;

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

} // namespace
