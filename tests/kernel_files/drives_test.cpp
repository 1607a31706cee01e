// The drive view: letters map to directories, names are found without
// letter case, ".." stays inside the drive, the current drive and
// directories follow DosSelectDisk and DosChDir.
#include "kf.h"

#include "kernel/drives.h"

#include <climits>
#include <filesystem>

TEST_F(DriveTest, UpperCasePathsOpenTheRealFiles) {
    WriteFile("c/tmp/prog.cmd", "echo hi\n");
    WriteFile("c/Mixed/Case.Txt", "mixed");
    EXPECT_EQ(ReadVia("C:\\TMP\\PROG.CMD"), "echo hi\n");
    EXPECT_EQ(ReadVia("c:/tmp/Prog.Cmd"), "echo hi\n");
    EXPECT_EQ(ReadVia("C:\\MIXED\\CASE.TXT"), "mixed");
    EXPECT_EQ(ReadVia("\\tmp\\PROG.CMD"), "echo hi\n"); // current drive C
}

TEST_F(DriveTest, ExactNameWinsThenTheSmallestCaseMatch) {
    WriteFile("c/readme", "lower");
    WriteFile("c/Readme", "title");
    WriteFile("c/README", "upper");
    EXPECT_EQ(ReadVia("C:\\readme"), "lower");
    EXPECT_EQ(ReadVia("C:\\Readme"), "title");
    EXPECT_EQ(ReadVia("C:\\README"), "upper");
    EXPECT_EQ(ReadVia("C:\\rEADME"), "upper"); // bytewise smallest of the matches
}

TEST_F(DriveTest, DotDotStopsAtTheDriveRoot) {
    WriteFile("secret", "outside");
    WriteFile("c/secret", "inside");
    EXPECT_EQ(ReadVia("C:\\..\\..\\..\\SECRET"), "inside");
    EXPECT_EQ(ReadVia("C:/tmp/../../secret"), "inside");
    std::string host;
    ASSERT_EQ(pm::drives::ToHost("D:\\..\\..\\etc\\passwd", host), NO_ERROR);
    EXPECT_EQ(host, d_ + "/etc/passwd");
    EXPECT_EQ(ReadVia("D:\\..\\SECRET"), "rc=" + std::to_string(ERROR_OPEN_FAILED));
}

TEST_F(DriveTest, UnknownDriveFails) {
    EXPECT_EQ(ReadVia("Q:\\X"), "rc=" + std::to_string(ERROR_INVALID_DRIVE));
    EXPECT_EQ(ReadVia("1:\\X"), "rc=" + std::to_string(ERROR_INVALID_DRIVE));
    EXPECT_EQ(DosSelectDisk(17), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSelectDisk(0), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosSelectDisk(27), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosChDir("Q:\\", 0), ERROR_INVALID_DRIVE);
    BYTE buf[64];
    USHORT cb = sizeof buf;
    EXPECT_EQ(DosQCurDir(17, buf, &cb), ERROR_INVALID_DRIVE);
    EXPECT_EQ(DosQCurDir(200, buf, &cb), ERROR_INVALID_DRIVE);
}

TEST_F(DriveTest, DriveMapAndCurrentDrive) {
    USHORT drive = 0;
    ULONG map = 0;
    ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, 3); // the Linux cwd lies in no drive: C
    EXPECT_EQ(map, (1u << 2) | (1u << 3));
    EXPECT_EQ(DosQCurDisk(nullptr, &map), ERROR_INVALID_PARAMETER);
}

TEST_F(DriveTest, ChDirAndSelectDiskMoveTheLinuxCwd) {
    std::filesystem::create_directories(c_ + "/Work/Deep");
    std::filesystem::create_directories(d_ + "/data");
    WriteFile("d/data/file.txt", "on d");
    ASSERT_EQ(DosChDir("\\WORK\\DEEP", 0), NO_ERROR);
    BYTE buf[64];
    USHORT cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(0, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Work\\Deep");
    char cwd[PATH_MAX];
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), c_ + "/Work/Deep");

    // Another drive's directory changes without moving the cwd.
    ASSERT_EQ(DosChDir("D:DATA", 0), NO_ERROR);
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), c_ + "/Work/Deep");
    ASSERT_EQ(DosSelectDisk(4), NO_ERROR);
    ASSERT_TRUE(getcwd(cwd, sizeof cwd));
    EXPECT_EQ(std::string(cwd), d_ + "/data");
    EXPECT_EQ(ReadVia("FILE.TXT"), "on d");
    EXPECT_EQ(ReadVia("C:..\\..\\WORK\\..\\work\\deep\\..\\..\\..\\.keep"), "");

    cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(3, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Work\\Deep");
    ASSERT_EQ(DosChDir("\\", 0), NO_ERROR);
    cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(0, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "");
}

TEST_F(DriveTest, QCurDirTooSmallBufferTellsTheSize) {
    std::filesystem::create_directories(c_ + "/abc");
    ASSERT_EQ(DosChDir("C:\\ABC", 0), NO_ERROR);
    BYTE buf[8] = {};
    USHORT cb = 3;
    EXPECT_EQ(DosQCurDir(3, buf, &cb), ERROR_BUFFER_OVERFLOW);
    EXPECT_EQ(cb, 4);
    cb = 4;
    EXPECT_EQ(DosQCurDir(3, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "abc");
    EXPECT_EQ(DosQCurDir(3, buf, nullptr), ERROR_INVALID_PARAMETER);
}

TEST_F(DriveTest, ChDirRefusesWhatIsNoDirectory) {
    WriteFile("c/file", "x");
    EXPECT_EQ(DosChDir("C:\\FILE", 0), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosChDir("C:\\MISSING", 0), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosChDir("", 0), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(DosChDir(nullptr, 0), ERROR_INVALID_PARAMETER);
    BYTE buf[16];
    USHORT cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(0, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "");
}

TEST_F(DriveTest, StartsInTheDriveOfTheLinuxCwd) {
    // Nested drives: the longest directory wins.
    std::filesystem::create_directories(TempDir() + "/d/Sub/Deeper");
    ASSERT_EQ(chdir((TempDir() + "/d/Sub/Deeper").c_str()), 0);
    setenv("PM_DRIVES", ("C=" + TempDir() + ";d=" + d_ + "/").c_str(), 1);
    USHORT drive = 0;
    ULONG map = 0;
    ASSERT_EQ(DosQCurDisk(&drive, &map), NO_ERROR);
    EXPECT_EQ(drive, 4);
    BYTE buf[64];
    USHORT cb = sizeof buf;
    ASSERT_EQ(DosQCurDir(0, buf, &cb), NO_ERROR);
    EXPECT_STREQ(reinterpret_cast<char*>(buf), "Sub\\Deeper");
}

TEST_F(DriveTest, HostPathsMapBackToDrivePaths) {
    std::string os2;
    ASSERT_TRUE(pm::drives::ToOs2(d_ + "/Sub/File.txt", os2));
    EXPECT_EQ(os2, "D:\\Sub\\File.txt");
    ASSERT_TRUE(pm::drives::ToOs2(c_, os2));
    EXPECT_EQ(os2, "C:\\");
    EXPECT_FALSE(pm::drives::ToOs2(TempDir() + "/elsewhere", os2));
    EXPECT_FALSE(pm::drives::ToOs2(c_ + "x/y", os2)); // a prefix, not a parent
    EXPECT_FALSE(pm::drives::ToOs2("relative/path", os2));
}

TEST_F(DriveTest, DefaultAndBrokenDriveSettings) {
    setenv("PM_DRIVES", "garbage,=,C=relative", 1);
    std::string host;
    ASSERT_EQ(pm::drives::ToHost("C:\\ETC", host), NO_ERROR); // falls back to C=/
    EXPECT_EQ(host, "/etc");
    unsetenv("PM_DRIVES");
    ASSERT_EQ(pm::drives::ToHost("C:\\ETC\\HOSTNAME", host), NO_ERROR);
    EXPECT_EQ(host, "/etc/hostname");
}
