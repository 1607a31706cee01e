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

// PmSearchHostProgram: the host PATH in order, only absolute entries, only
// regular files the caller may run.
class HostProgramTest : public pmtest::PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        const char* p = getenv("PATH");
        hadPath_ = p != nullptr;
        path_ = p ? p : "";
    }
    void TearDown() override {
        if (hadPath_)
            setenv("PATH", path_.c_str(), 1);
        else
            unsetenv("PATH");
        PmTest::TearDown();
    }
    // The result of the search, or "rc=N".
    std::string Find(const char* name, ULONG cb = 4096) {
        std::vector<char> buf(cb + 1, 'x');
        USHORT rc = PmSearchHostProgram(name, buf.data(), cb);
        return rc == NO_ERROR ? std::string(buf.data()) : "rc=" + std::to_string(rc);
    }

  private:
    bool hadPath_ = false;
    std::string path_;
};

TEST_F(HostProgramTest, TakesTheFirstRunnableFileAlongThePath) {
    const std::string t = TempDir();
    WriteFile("plain/prog", "", 0644);   // not executable
    WriteFile("cwd/prog", "", 0755);     // only in the current directory
    WriteFile("cwd/rel/prog", "", 0755); // only behind a relative entry
    WriteFile("good/prog", "", 0755);    // the one to find
    WriteFile("later/prog", "", 0755);   // found too, but later
    WriteFile("other/tool", "", 0755);
    std::filesystem::create_directories(t + "/dirs/prog"); // a directory is no program
    ASSERT_EQ(chdir((t + "/cwd").c_str()), 0);
    setenv(
        "PATH",
        (t + "/plain::rel:" + t + "/dirs:" + t + "/good/:" + t + "/later:" + t + "/other").c_str(),
        1);
    struct Case {
        const char* name;
        std::string want;
    } cases[] = {
        {"prog", t + "/good/prog"},
        {"tool", t + "/other/tool"},
        {"nosuch", "rc=" + std::to_string(ERROR_FILE_NOT_FOUND)},
        // A name with a "/" stands as it is, and must be runnable itself.
        {"./prog", "./prog"},
        {"../plain/prog", "rc=" + std::to_string(ERROR_FILE_NOT_FOUND)},
        {"../dirs/prog", "rc=" + std::to_string(ERROR_FILE_NOT_FOUND)},
        {"", "rc=" + std::to_string(ERROR_INVALID_PARAMETER)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Find(c.name), c.want) << c.name;
    EXPECT_EQ(PmSearchHostProgram(nullptr, nullptr, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(PmSearchHostProgram("prog", nullptr, 10), ERROR_INVALID_PARAMETER);
    // The buffer holds the path and its NUL, or nothing is written.
    const std::string want = t + "/good/prog";
    EXPECT_EQ(Find("prog", ULONG(want.size())), "rc=" + std::to_string(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(Find("prog", ULONG(want.size() + 1)), want);
    ASSERT_EQ(chdir("/"), 0);
}

TEST_F(HostProgramTest, AnUnsetPathMeansTheSystemDirectories) {
    unsetenv("PATH");
    std::string sh = Find("sh");
    EXPECT_TRUE(sh == "/usr/local/bin/sh" || sh == "/usr/bin/sh" || sh == "/bin/sh") << sh;
}
