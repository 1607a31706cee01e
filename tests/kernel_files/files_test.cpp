// DosOpen with its flags and modes, reading, writing, moving the file
// pointer, deny modes between handles and between processes, bad input.
#include "kf.h"

#include "kernel/settings.h"

#include <filesystem>
#include <sys/stat.h>

namespace {

USHORT Open(const std::string& name, HFILE& h, USHORT flags, USHORT mode, USHORT* action = nullptr,
            ULONG size = 0, USHORT attr = 0) {
    USHORT a = 0;
    USHORT rc = DosOpen(name.c_str(), &h, &a, size, attr, flags, mode, 0);
    if (action)
        *action = a;
    return rc;
}

constexpr USHORT kRW = OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE;

} // namespace

struct FlagCase {
    const char* what;
    bool exists;
    USHORT flags;
    USHORT rc;
    USHORT action;
    const char* content; // afterwards; nullptr: no file
};

TEST_F(DriveTest, OpenFlagsDecideOnExistingAndNewFiles) {
    const FlagCase cases[] = {
        {"open existing", true, FILE_OPEN, NO_ERROR, FILE_EXISTED, "old"},
        {"replace existing", true, FILE_TRUNCATE, NO_ERROR, FILE_TRUNCATED, ""},
        {"fail on existing", true, FILE_CREATE, ERROR_OPEN_FAILED, 0, "old"},
        {"create new", false, FILE_CREATE, NO_ERROR, FILE_CREATED, ""},
        {"create or open, new", false, FILE_CREATE | FILE_OPEN, NO_ERROR, FILE_CREATED, ""},
        {"create or open, existing", true, FILE_CREATE | FILE_OPEN, NO_ERROR, FILE_EXISTED, "old"},
        {"create or replace", true, FILE_CREATE | FILE_TRUNCATE, NO_ERROR, FILE_TRUNCATED, ""},
        {"fail on new", false, FILE_OPEN, ERROR_OPEN_FAILED, 0, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::string host = c_ + "/flags.txt";
        std::filesystem::remove(host);
        if (c.exists)
            WriteFile("c/flags.txt", "old");
        HFILE h = 0;
        USHORT action = 0;
        EXPECT_EQ(Open("C:\\flags.txt", h, c.flags, kRW, &action), c.rc);
        if (c.rc == NO_ERROR) {
            EXPECT_EQ(action, c.action);
            EXPECT_EQ(DosClose(h), NO_ERROR);
        }
        if (c.content)
            EXPECT_EQ(ReadFile(host), c.content);
        else
            EXPECT_FALSE(std::filesystem::exists(host));
    }
}

TEST_F(DriveTest, CreatedFileGetsItsSizeAndReadOnlyAttribute) {
    HFILE h = 0;
    ASSERT_EQ(Open("C:\\Big.Bin", h, FILE_CREATE, kRW, nullptr, 1000, FILE_READONLY), NO_ERROR);
    DosClose(h);
    struct stat st {};
    ASSERT_EQ(stat((c_ + "/Big.Bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_size, 1000);
    EXPECT_EQ(st.st_mode & 0222, 0u);
}

TEST_F(DriveTest, ReadWriteAndMoveThePointer) {
    HFILE h = 0;
    ASSERT_EQ(Open("C:\\DATA.TXT", h, FILE_CREATE, kRW), NO_ERROR);
    char text[] = "hello world";
    USHORT n = 0;
    ASSERT_EQ(DosWrite(h, text, 11, &n), NO_ERROR);
    EXPECT_EQ(n, 11);
    ULONG pos = 99;
    ASSERT_EQ(DosChgFilePtr(h, 6, FILE_BEGIN, &pos), NO_ERROR);
    EXPECT_EQ(pos, 6u);
    char buf[32] = {};
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(std::string(buf, n), "world");
    ASSERT_EQ(DosRead(h, buf, sizeof buf, &n), NO_ERROR);
    EXPECT_EQ(n, 0); // the end
    ASSERT_EQ(DosChgFilePtr(h, -5, FILE_END, &pos), NO_ERROR);
    EXPECT_EQ(pos, 6u);
    ASSERT_EQ(DosChgFilePtr(h, -2, FILE_CURRENT, &pos), NO_ERROR);
    EXPECT_EQ(pos, 4u);
    EXPECT_EQ(DosChgFilePtr(h, -5, FILE_CURRENT, &pos), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(DosChgFilePtr(h, -1, FILE_BEGIN, &pos), ERROR_NEGATIVE_SEEK);
    EXPECT_EQ(DosChgFilePtr(h, 0, 3, &pos), ERROR_INVALID_FUNCTION);
    ASSERT_EQ(DosChgFilePtr(h, 0, FILE_CURRENT, &pos), NO_ERROR);
    EXPECT_EQ(pos, 4u); // failed moves left it alone
    EXPECT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(ReadFile(c_ + "/DATA.TXT"), "hello world");
}

TEST_F(DriveTest, AccessModeLimitsReadAndWrite) {
    WriteFile("c/f.txt", "abc");
    HFILE r = 0, w = 0;
    ASSERT_EQ(Open("C:\\F.TXT", r, FILE_OPEN, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE),
              NO_ERROR);
    ASSERT_EQ(Open("C:\\F.TXT", w, FILE_OPEN, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
              NO_ERROR);
    char buf[4] = "xyz";
    USHORT n = 7;
    EXPECT_EQ(DosWrite(r, buf, 3, &n), ERROR_ACCESS_DENIED);
    EXPECT_EQ(DosRead(w, buf, 3, &n), ERROR_ACCESS_DENIED);
    EXPECT_EQ(n, 0);
    DosClose(r);
    DosClose(w);
}

TEST_F(DriveTest, HandlesAreCheckedAndReused) {
    WriteFile("c/f.txt", "abc");
    HFILE h = 0;
    ASSERT_EQ(Open("C:\\F.TXT", h, FILE_OPEN, kRW), NO_ERROR);
    EXPECT_GE(h, 3); // 0, 1 and 2 are the standard streams
    ASSERT_EQ(DosClose(h), NO_ERROR);
    EXPECT_EQ(DosClose(h), ERROR_INVALID_HANDLE);
    char buf[4];
    USHORT n = 0;
    ULONG pos = 0;
    for (HFILE bad : {h, static_cast<HFILE>(999), static_cast<HFILE>(0xFFFF)}) {
        EXPECT_EQ(DosRead(bad, buf, 4, &n), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosWrite(bad, buf, 4, &n), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosChgFilePtr(bad, 0, FILE_BEGIN, &pos), ERROR_INVALID_HANDLE);
        EXPECT_EQ(DosClose(bad), ERROR_INVALID_HANDLE);
    }
    HFILE again = 0;
    ASSERT_EQ(Open("C:\\F.TXT", again, FILE_OPEN, kRW), NO_ERROR);
    EXPECT_EQ(again, h); // the lowest free number
    DosClose(again);
}

TEST_F(DriveTest, BadInputGivesErrorCodes) {
    std::filesystem::create_directories(c_ + "/dir");
    HFILE h = 0;
    USHORT action = 0;
    EXPECT_EQ(DosOpen(nullptr, &h, &action, 0, 0, FILE_OPEN, kRW, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosOpen("C:\\X", nullptr, &action, 0, 0, FILE_OPEN, kRW, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("", h, FILE_OPEN, kRW), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(Open("C:\\X", h, FILE_OPEN, 0x0043), ERROR_INVALID_ACCESS);
    EXPECT_EQ(Open("C:\\X", h, FILE_OPEN, 0x0002), ERROR_INVALID_PARAMETER); // no share mode
    EXPECT_EQ(Open("C:\\X", h, FILE_OPEN, 0x0052), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("C:\\X", h, 0, kRW), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("C:\\X", h, 0x0003, kRW), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("C:\\X", h, 0x0020, kRW), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("C:\\X", h, FILE_OPEN, kRW | OPEN_FLAGS_DASD), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(Open("C:\\NO\\SUCH\\FILE", h, FILE_CREATE, kRW), ERROR_PATH_NOT_FOUND);
    EXPECT_EQ(Open("C:\\DIR", h, FILE_OPEN, kRW), ERROR_ACCESS_DENIED);
    EXPECT_EQ(Open("C:\\" + std::string(300, 'a'), h, FILE_CREATE, kRW),
              ERROR_FILENAME_EXCED_RANGE);
    WriteFile("c/f.txt", "abc");
    ASSERT_EQ(Open("C:\\F.TXT", h, FILE_OPEN, kRW), NO_ERROR);
    char buf[4];
    EXPECT_EQ(DosRead(h, buf, 4, nullptr), ERROR_INVALID_PARAMETER);
    USHORT n = 0;
    EXPECT_EQ(DosRead(h, nullptr, 4, &n), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosWrite(h, nullptr, 4, &n), ERROR_INVALID_PARAMETER);
    DosClose(h);
}

struct ShareCase {
    USHORT first;
    USHORT second;
    bool allowed;
};

TEST_F(DriveTest, DenyModesBetweenHandles) {
    WriteFile("c/shared.txt", "x");
    const ShareCase cases[] = {
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE,
         false},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         true},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         true},
        {OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYREADWRITE,
         OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE, false},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         false},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREAD, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE,
         true},
        // The second denies what the first already does.
        {OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYWRITE,
         false},
        {OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE,
         OPEN_ACCESS_READONLY | OPEN_SHARE_DENYREADWRITE, false},
        {OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << c.first << " then " << c.second);
        HFILE a = 0, b = 0;
        ASSERT_EQ(Open("C:\\SHARED.TXT", a, FILE_OPEN, c.first), NO_ERROR);
        USHORT rc = Open("c:\\shared.txt", b, FILE_OPEN, c.second);
        EXPECT_EQ(rc, c.allowed ? NO_ERROR : ERROR_SHARING_VIOLATION);
        if (rc == NO_ERROR)
            DosClose(b);
        DosClose(a);
        // Closing the first ends its deny mode.
        ASSERT_EQ(Open("C:\\SHARED.TXT", b, FILE_OPEN, c.second), NO_ERROR);
        DosClose(b);
    }
    // No lock file is left behind.
    std::string dir = pm::settings::RuntimeDir() + "/share";
    EXPECT_TRUE(!std::filesystem::exists(dir) || std::filesystem::is_empty(dir));
}

TEST_F(DriveTest, DenyWriteHeldByAnotherProcess) {
    WriteFile("c/held.txt", "x");
    pmtest::Process holder;
    pmtest::Process::Options o;
    o.captureOutput = true;
    o.pipeInput = true;
    o.env = {"PM_DRIVES=C=" + c_};
    ASSERT_TRUE(holder.Start({pmtest::TestBinPath("kf_holder"), "C:\\HELD.TXT", "20"}, o));
    std::string line;
    ASSERT_TRUE(holder.ReadLine(line));
    ASSERT_EQ(line, "open 0");

    HFILE h = 0;
    EXPECT_EQ(Open("C:\\HELD.TXT", h, FILE_OPEN, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
              ERROR_SHARING_VIOLATION);
    EXPECT_EQ(Open("C:\\HELD.TXT", h, FILE_TRUNCATE, OPEN_ACCESS_READWRITE | OPEN_SHARE_DENYNONE),
              ERROR_SHARING_VIOLATION);
    EXPECT_EQ(ReadFile(c_ + "/held.txt"), "x"); // the refused replace truncated nothing
    ASSERT_EQ(Open("C:\\HELD.TXT", h, FILE_OPEN, OPEN_ACCESS_READONLY | OPEN_SHARE_DENYNONE),
              NO_ERROR);
    DosClose(h);

    // A process that dies frees its open.
    holder.Kill(9);
    holder.Wait();
    ASSERT_EQ(Open("C:\\HELD.TXT", h, FILE_OPEN, OPEN_ACCESS_WRITEONLY | OPEN_SHARE_DENYNONE),
              NO_ERROR);
    // Now the other way round: our write handle makes the holder's deny-write fail.
    pmtest::Process second;
    ASSERT_TRUE(second.Start({pmtest::TestBinPath("kf_holder"), "C:\\HELD.TXT", "20"}, o));
    ASSERT_TRUE(second.ReadLine(line));
    EXPECT_EQ(line, "open 32");
    second.CloseInput();
    EXPECT_EQ(second.Wait(), 0);
    DosClose(h);
}
