// The program search and the start of programs and command files, on a
// drive C: of the test's own with real files, and real started processes.
#include "launcher/launcher.h"
#include "pmtest.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using namespace pmtest;
namespace fs = std::filesystem;

class LauncherSearch : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        root_ = TempDir() + "/c";
        fs::create_directories(root_ + "/bin");
        fs::create_directories(root_ + "/work.d/sub");
        fs::create_directories(root_ + "/other");
        // PROG: a command file and a program of that name along PATH.
        Script("bin/prog.cmd", "echo cmd \"$@\" > \"$OUT\"");
        Script("bin/prog", "echo exe \"$@\" > \"$OUT\"");
        // TOOL: only a Linux program without extension.
        Script("bin/tool", "echo tool \"$@\" > \"$OUT\"");
        Script("other/local.cmd", "echo local > \"$OUT\"");
        File("work.d/sub/notes.txt");
        File("bin/readme");
        setenv("PM_DRIVES", ("C=" + root_).c_str(), 1);
        oldPath_ = getenv("PATH") ? getenv("PATH") : "";
        setenv("PATH", ("C:\\BIN;" + oldPath_).c_str(), 1);
        setenv("OUT", (TempDir() + "/out").c_str(), 1);
        ASSERT_EQ(DosSelectDisk(3), NO_ERROR);
        ASSERT_EQ(DosChDir("C:\\OTHER", 0), NO_ERROR);
    }
    void TearDown() override {
        setenv("PATH", oldPath_.c_str(), 1);
        chdir("/");
        unsetenv("PM_DRIVES");
        PmTest::TearDown();
    }
    void Script(const std::string& name, const std::string& body) {
        std::ofstream(root_ + "/" + name) << "#!/bin/sh\n" << body << "\n";
        chmod((root_ + "/" + name).c_str(), 0755);
    }
    void File(const std::string& name) { std::ofstream(root_ + "/" + name) << "x\n"; }
    std::string Out() {
        std::ifstream in(TempDir() + "/out");
        std::string s;
        std::getline(in, s);
        return s;
    }
    bool WaitForOut() {
        return WaitFor([&] { return fs::exists(TempDir() + "/out") && !Out().empty(); }, 10s);
    }
    std::string root_, oldPath_;
};

TEST_F(LauncherSearch, FindsNamesTheWayTheDialogSays) {
    struct Case {
        const char* name;
        const char* pathVariable;
        const char* extension;
        USHORT code;
        const char* result;
        USHORT added;
    } cases[] = {
        // Along the current directory, then PATH; .CMD before .EXE.
        {"prog", "PATH", "CMD", 0, "C:\\BIN\\PROG.CMD", 1},
        {"prog", "PATH", "EXE", 0, "C:\\BIN\\PROG.EXE", 1},
        {"local", "PATH", "CMD", 0, "C:\\OTHER\\LOCAL.CMD", 1},
        // A Linux program is its .EXE.
        {"tool", "PATH", "EXE", 0, "C:\\BIN\\TOOL.EXE", 1},
        {"TOOL.EXE", "PATH", "CMD", 0, "C:\\BIN\\TOOL.EXE", 0},
        // No path variable: only the current directory. A path that was
        // built but names no file gives the code of the file search.
        {"prog", nullptr, "CMD", ERROR_NO_MORE_FILES, "C:\\OTHER\\PROG.CMD", 1},
        {"local", nullptr, "CMD", 0, "C:\\OTHER\\LOCAL.CMD", 1},
        // A backslash or a drive: never along PATH.
        {"\\bin\\prog", "PATH", "CMD", 0, "C:\\BIN\\PROG.CMD", 1},
        {"..\\bin\\tool", "PATH", "EXE", 0, "C:\\OTHER\\..\\BIN\\TOOL.EXE", 1},
        {"bin\\prog", "PATH", "CMD", ERROR_PATH_NOT_FOUND, "C:\\OTHER\\BIN\\PROG.CMD", 1},
        {"c:\\bin\\prog.cmd", "PATH", "EXE", 0, "C:\\BIN\\PROG.CMD", 0},
        // Drive-relative: the current directory of that drive.
        {"c:local", "PATH", "CMD", 0, "C:\\OTHER\\LOCAL.CMD", 1},
        {"c:prog", "PATH", "CMD", ERROR_NO_MORE_FILES, "C:\\OTHER\\PROG.CMD", 1},
        // Another extension stays; a "." in a directory does not count.
        {"\\work.d\\sub\\notes.txt", "PATH", "CMD", 0, "C:\\WORK.D\\SUB\\NOTES.TXT", 0},
        {"\\work.d\\sub\\notes", "PATH", "CMD", ERROR_NO_MORE_FILES, "C:\\WORK.D\\SUB\\NOTES.CMD",
         1},
        // A plain file without the program bit is no .EXE.
        {"readme", "PATH", "EXE", 2, "README.EXE", 1},
        {"nothing", "PATH", "CMD", 2, "NOTHING.CMD", 1},
        {"", "PATH", "CMD", 13, "", 0},
        {"q:\\prog", "PATH", "CMD", ERROR_INVALID_DRIVE, "Q:\\PROG.CMD", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CHAR result[270] = "garbage";
        USHORT added = 9;
        EXPECT_EQ(SearchProgram(result, c.name, c.pathVariable, sizeof result, c.extension, &added),
                  c.code);
        EXPECT_STREQ(result, c.result);
        EXPECT_EQ(added, c.added);
    }
}

TEST_F(LauncherSearch, LongNamesAndShortBuffersNeverOverflow) {
    Script("bin/a-program-with-a-long-name", "true");
    CHAR result[270];
    USHORT added = 0;
    EXPECT_EQ(
        SearchProgram(result, "a-program-with-a-long-name", "PATH", sizeof result, "EXE", &added),
        0);
    EXPECT_STREQ(result, "C:\\BIN\\A-PROGRAM-WITH-A-LONG-NAME.EXE");
    // A buffer too small for the path built: the name, cut to the buffer.
    CHAR small[12];
    memset(small, 'Z', sizeof small);
    EXPECT_NE(SearchProgram(small, "prog", "PATH", 8, "CMD", &added), 0);
    EXPECT_EQ(strlen(small), 7u);
    EXPECT_EQ(small[8], 'Z');
    std::string huge(300, 'x');
    EXPECT_NE(SearchProgram(result, huge.c_str(), "PATH", sizeof result, "CMD", &added), 0);
    EXPECT_LT(strlen(result), sizeof result);
}

TEST_F(LauncherSearch, ACommandFileRunsThroughTheCommandInterpreterWithItsParameters) {
    CHAR result[270];
    USHORT added = 0;
    PID pid = 0;
    ASSERT_EQ(StartProgram(result, "prog.cmd", "/x two", "", sizeof result, &added, &pid), 0);
    EXPECT_STREQ(result, "C:\\BIN\\PROG.CMD");
    EXPECT_EQ(added, 0);
    EXPECT_NE(pid, 0);
    ASSERT_TRUE(WaitForOut());
    EXPECT_EQ(Out(), "cmd /x two");
}

TEST_F(LauncherSearch, WithoutExtensionTheCommandFileComesFirstThenTheProgram) {
    CHAR result[270];
    USHORT added = 0;
    ASSERT_EQ(StartProgram(result, "prog", nullptr, nullptr, sizeof result, &added, nullptr), 0);
    EXPECT_EQ(added, 1);
    ASSERT_TRUE(WaitForOut());
    EXPECT_EQ(Out(), "cmd");
    fs::remove(TempDir() + "/out");
    ASSERT_EQ(StartProgram(result, "tool", "-v", nullptr, sizeof result, &added, nullptr), 0);
    EXPECT_STREQ(result, "C:\\BIN\\TOOL.EXE");
    ASSERT_TRUE(WaitForOut());
    EXPECT_EQ(Out(), "tool -v");
}

TEST_F(LauncherSearch, NamesAndParametersWithShellCharactersAreNeverRunAsCode) {
    const std::string marker = TempDir() + "/pwned";
    const std::string touch = "touch " + marker;
    const std::string names[] = {"; " + touch,      "$(" + touch + ")",
                                 "`" + touch + "`", "\"x\" '" + touch + "'",
                                 "prog;" + touch,   std::string(300, 'a') + ";" + touch};
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        CHAR result[270];
        USHORT added = 0;
        PID pid = 0;
        EXPECT_NE(StartProgram(result, name.c_str(), "", "", sizeof result, &added, &pid), 0);
        EXPECT_EQ(pid, 0);
    }
    // Parameters are arguments, not shell text.
    CHAR result[270];
    USHORT added = 0;
    ASSERT_EQ(StartProgram(result, "prog", ("$(" + touch + ") ;" + touch).c_str(), "",
                           sizeof result, &added, nullptr),
              0);
    ASSERT_TRUE(WaitForOut());
    EXPECT_EQ(Out(), "cmd $(touch " + marker + ") ;touch " + marker);
    EXPECT_FALSE(fs::exists(marker));
}

TEST_F(LauncherSearch, TrimCharAndTheCurrentDirectoryTexts) {
    struct Case {
        const char* in;
        char c;
        const char* out;
    } cases[] = {{"  a b  ", ' ', "a b"}, {"    ", ' ', ""}, {"", ' ', ""},
                 {"xxaxx", 'x', "a"},     {"a", ' ', "a"},   {"\\\\", '\\', ""}};
    for (const Case& c : cases) {
        CHAR text[32];
        strcpy(text, c.in);
        TrimChar(text, c.c);
        EXPECT_STREQ(text, c.out) << c.in;
    }
    EXPECT_EQ(CurrentDrive(), 3);
    CHAR text[64];
    EXPECT_EQ(CurrentDriveAndDir(text, sizeof text, 0), 0);
    EXPECT_STREQ(text, "C:\\other"); // the real letter case
    EXPECT_EQ(CurrentDriveAndDir(text, sizeof text, 1), 0);
    EXPECT_STREQ(text, "C:\\other\\");
    ASSERT_EQ(DosChDir("\\", 0), NO_ERROR);
    EXPECT_EQ(CurrentDirOfDrive(text, 0, sizeof text, 1), 0);
    EXPECT_STREQ(text, "\\");
    EXPECT_EQ(CurrentDirOfDrive(text, 0, sizeof text, 0), 0);
    EXPECT_STREQ(text, "\\");
}

} // namespace
