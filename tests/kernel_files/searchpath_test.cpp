// DosSearchPath: drive and host entries, ":" and ";" separators, the
// current directory first, the result as a full drive path.
#include "kf.h"

#include "kernel/searchpath.h"

#include <filesystem>

namespace {

std::string Search(USHORT flags, const std::string& path, const std::string& name,
                   USHORT* rc = nullptr, USHORT cb = 260) {
    std::vector<BYTE> buf(cb + 1, 0);
    USHORT r = DosSearchPath(flags, path.c_str(), name.c_str(), buf.data(), cb);
    if (rc)
        *rc = r;
    return r == NO_ERROR ? std::string(reinterpret_cast<char*>(buf.data())) : std::string();
}

} // namespace

TEST_F(DriveTest, FindsAProgramAlongDriveAndHostEntries) {
    WriteFile("c/bin1/tool1", "", 0755);
    WriteFile("c/bin2/Tool2", "", 0755);
    WriteFile("d/bin3/tool3", "", 0755);
    std::filesystem::create_directories(c_ + "/bin1/tool2"); // a directory is no match
    setenv("PMTEST_PATH", ("C:\\BIN1;" + c_ + "/bin2:D:\\BIN3:/nonexistent;" + TempDir()).c_str(),
           1);
    EXPECT_EQ(Search(DSP_PATHREF, "PMTEST_PATH", "TOOL1"), "C:\\bin1\\tool1");
    EXPECT_EQ(Search(DSP_PATHREF, "PMTEST_PATH", "tool2"), "C:\\bin2\\Tool2");
    EXPECT_EQ(Search(DSP_PATHREF | DSP_IGNORENETERR, "PMTEST_PATH", "TOOL3"), "D:\\bin3\\tool3");
    // The list itself instead of a variable.
    EXPECT_EQ(Search(0, "D:\\BIN3", "TOOL3"), "D:\\bin3\\tool3");
    USHORT rc = 0;
    Search(DSP_PATHREF, "PMTEST_PATH", "NOSUCH", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    Search(DSP_PATHREF, "PMTEST_UNSET_VARIABLE", "TOOL1", &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);
    Search(DSP_PATHREF, "PMTEST_PATH", "TOOL1", &rc, 10);
    EXPECT_EQ(rc, ERROR_BUFFER_OVERFLOW);
    unsetenv("PMTEST_PATH");
}

TEST_F(DriveTest, CurrentDirectoryFirstWithImpliedCur) {
    WriteFile("c/work/prog.cmd", "here");
    WriteFile("c/bin/PROG.CMD", "path");
    ASSERT_EQ(DosChDir("C:\\WORK", 0), NO_ERROR);
    EXPECT_EQ(Search(DSP_IMPLIEDCUR | DSP_PATHREF, "PMTEST_PATH2", "PROG.CMD"),
              "C:\\work\\prog.cmd");
    setenv("PMTEST_PATH2", "C:\\BIN", 1);
    EXPECT_EQ(Search(DSP_IMPLIEDCUR | DSP_PATHREF, "PMTEST_PATH2", "PROG.CMD"),
              "C:\\work\\prog.cmd");
    EXPECT_EQ(Search(DSP_PATHREF, "PMTEST_PATH2", "PROG.CMD"), "C:\\bin\\PROG.CMD");
    unsetenv("PMTEST_PATH2");
}

TEST_F(DriveTest, SearchPathBadInput) {
    char buf[64];
    BYTE* b = reinterpret_cast<BYTE*>(buf);
    EXPECT_EQ(DosSearchPath(DSP_PATHREF, nullptr, "X", b, 64), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSearchPath(0, "C:\\", nullptr, b, 64), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSearchPath(0, "C:\\", "X", nullptr, 64), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSearchPath(0x80, "C:\\", "X", b, 64), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosSearchPath(0, "C:\\", "", b, 64), ERROR_FILE_NOT_FOUND);
    // Entries of unknown drives and host directories outside every drive are skipped.
    WriteFile("outside/tool", "", 0755);
    std::string list = "Q:\\BIN;" + TempDir() + "/outside";
    EXPECT_EQ(DosSearchPath(0, list.c_str(), "tool", b, 64), ERROR_FILE_NOT_FOUND);
}

TEST(PathList, SplitsAtBothSeparatorsButKeepsDrives) {
    using V = std::vector<std::string>;
    EXPECT_EQ(pm::SplitPathList("C:\\BIN;D:\\X:/usr/bin::/bin;"),
              (V{"C:\\BIN", "D:\\X", "/usr/bin", "/bin"}));
    EXPECT_EQ(pm::SplitPathList("c:;C:"), (V{"c:", "C:"}));
    EXPECT_EQ(pm::SplitPathList("ab:cd"), (V{"ab", "cd"}));
    EXPECT_EQ(pm::SplitPathList(""), V{});
}
