// The pmprf tool, run as a process on the test's profile.
#include "prf_bytes.h"

#include "pm/pm.h"
#include "pmtest.h"

using namespace pmtest;
using namespace prftest;

namespace {

class PmprfTest : public PmTest {
  protected:
    int Pmprf(std::vector<std::string> args, std::string* out = nullptr) {
        args.insert(args.begin(), BinPath("pmprf"));
        std::string o;
        int rc = RunCommand(args, &o);
        if (out)
            *out = o;
        return rc;
    }
};

} // namespace

TEST_F(PmprfTest, SetGetAndList) {
    ASSERT_EQ(Pmprf({"set", "DoradoVE", "FormatID", "06 00"}), 0);
    std::string out;
    ASSERT_EQ(Pmprf({"get", "DoradoVE", "FormatID"}, &out), 0);
    EXPECT_EQ(out, "06 00\n");

    // Hex in any case and split over arguments; a text with its NUL.
    ASSERT_EQ(Pmprf({"set", "DoradoVE", "Raw", "0a", "fF 10"}), 0);
    ASSERT_EQ(Pmprf({"get", "DoradoVE", "Raw"}, &out), 0);
    EXPECT_EQ(out, "0A FF 10\n");
    ASSERT_EQ(Pmprf({"set", "DoradoVE", "BitmapPath", "--string", "C:\\SKY.BMP"}), 0);
    ASSERT_EQ(Pmprf({"get", "DoradoVE", "BitmapPath"}, &out), 0);
    EXPECT_EQ(out, "43 3A 5C 53 4B 59 2E 42 4D 50 00\n");
    ASSERT_EQ(Pmprf({"set", "Other App", "k", "01"}), 0);

    ASSERT_EQ(Pmprf({"list"}, &out), 0);
    EXPECT_EQ(out, "DoradoVE\nOther App\n");
    ASSERT_EQ(Pmprf({"list", "DoradoVE"}, &out), 0);
    EXPECT_EQ(out, "FormatID 2\nRaw 3\nBitmapPath 11\n");

    // The program's own calls read what the tool wrote.
    char buf[32];
    std::string app = "DoradoVE", key = "BitmapPath";
    WinQueryProfileString(0, app.data(), key.data(), nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, "C:\\SKY.BMP");

    ASSERT_EQ(Pmprf({"del", "DoradoVE", "Raw"}), 0);
    ASSERT_EQ(Pmprf({"list", "DoradoVE"}, &out), 0);
    EXPECT_EQ(out, "FormatID 2\nBitmapPath 11\n");
    ASSERT_EQ(Pmprf({"del", "DoradoVE"}), 0);
    ASSERT_EQ(Pmprf({"list"}, &out), 0);
    EXPECT_EQ(out, "Other App\n");
}

TEST_F(PmprfTest, WorksOnANamedFile) {
    std::string file = TempDir() + "/elsewhere/USER.INI";
    ASSERT_EQ(Pmprf({"--file", file, "set", "A", "k", "--string", "x"}), 0);
    std::string out;
    ASSERT_EQ(Pmprf({"--file", file, "get", "A", "k"}, &out), 0);
    EXPECT_EQ(out, "78 00\n");
    EXPECT_EQ(Pmprf({"get", "A", "k"}), 1); // not in PM_PROFILE
    WriteBytes(ProfilePath(), SampleFile());
    ASSERT_EQ(Pmprf({"--file", ProfilePath(), "list", "App1"}, &out), 0);
    EXPECT_EQ(out, "k1 2\nkey2 3\n");
}

TEST_F(PmprfTest, ExitCodes) {
    ASSERT_EQ(Pmprf({"set", "A", "k", "01 02"}), 0);
    struct Case {
        std::vector<std::string> args;
        int rc;
    };
    const std::vector<Case> cases = {
        {{"get", "A", "missing"}, 1},
        {{"get", "Missing", "k"}, 1},
        {{"list", "Missing"}, 1},
        {{"del", "A", "missing"}, 1},
        {{"del", "Missing"}, 1},
        {{}, 2},
        {{"frobnicate"}, 2},
        {{"get", "A"}, 2},
        {{"list", "A", "extra"}, 2},
        {{"set", "A", "k"}, 2},
        {{"set", "A", "k", "0"}, 2},
        {{"set", "A", "k", "0x01"}, 2},
        {{"set", "A", "k", "--string"}, 2},
        {{"set", "", "k", "01"}, 2},
        {{"set", "A", "", "01"}, 2},
        {{"--file"}, 2},
        {{"--bogus", "list"}, 2},
    };
    for (const auto& c : cases) {
        std::string out;
        EXPECT_EQ(Pmprf(c.args, &out), c.rc) << testing::PrintToString(c.args) << out;
        // Failures say why, in one line.
        if (c.rc != 0) {
            EXPECT_EQ(std::count(out.begin(), out.end(), '\n'), 1)
                << testing::PrintToString(c.args) << out;
        }
    }
    std::string out;
    ASSERT_EQ(Pmprf({"get", "A", "k"}, &out), 0);
    EXPECT_EQ(out, "01 02\n"); // none of the failures changed it

    // A value that cannot be stored.
    EXPECT_EQ(Pmprf({"set", "A", "k", "--string", std::string(65535, 's')}), 2);

    // A damaged profile: reads fail with 2 and leave it alone.
    Bytes damaged = SampleFile();
    damaged[0] = 0;
    WriteBytes(ProfilePath(), damaged);
    EXPECT_EQ(Pmprf({"list"}, &out), 2);
    EXPECT_NE(out.find("damaged"), std::string::npos) << out;
    EXPECT_EQ(Pmprf({"get", "App1", "k1"}), 2);
    EXPECT_EQ(ReadBytes(ProfilePath()), damaged);
}
