// DosFindFirst / DosFindNext / DosFindClose: wildcards without letter case,
// attribute filtering, packed entries, handles.
#include "kf.h"

#include "kernel/find_match.h"

#include <cstddef>
#include <ctime>
#include <filesystem>
#include <sys/stat.h>
#include <vector>

namespace {

// Every name a search finds, one entry per call.
std::vector<std::string> FindAll(const std::string& mask, USHORT attr, USHORT* firstRc = nullptr) {
    std::vector<std::string> names;
    HDIR h = HDIR_CREATE;
    FILEFINDBUF buf{};
    USHORT count = 1;
    USHORT rc = DosFindFirst(mask.c_str(), &h, attr, &buf, sizeof buf, &count, 0);
    if (firstRc)
        *firstRc = rc;
    while (rc == NO_ERROR && count == 1) {
        names.emplace_back(buf.achName, buf.cchName);
        count = 1;
        rc = DosFindNext(h, &buf, sizeof buf, &count);
    }
    if (firstRc && *firstRc == NO_ERROR) {
        EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
        EXPECT_EQ(DosFindClose(h), NO_ERROR);
    }
    return names;
}

using Names = std::vector<std::string>;

} // namespace

class FindTest : public DriveTest {
  protected:
    void SetUp() override {
        DriveTest::SetUp();
        WriteFile("c/dir/Alpha.TXT", "12345");
        WriteFile("c/dir/beta.txt", "");
        WriteFile("c/dir/gamma.doc", "");
        WriteFile("c/dir/README", "");
        WriteFile("c/dir/.hidden.txt", "");
        std::filesystem::create_directories(c_ + "/dir/Sub.txt");
    }
};

TEST_F(FindTest, WildcardsIgnoreLetterCase) {
    struct Case {
        const char* mask;
        Names names;
    } cases[] = {
        {"C:\\DIR\\*.TXT", {"Alpha.TXT", "beta.txt"}},
        {"C:\\dir\\*.txt", {"Alpha.TXT", "beta.txt"}},
        {"C:\\DIR\\B?TA.*", {"beta.txt"}},
        {"C:\\DIR\\*.*", {"Alpha.TXT", "README", "beta.txt", "gamma.doc"}},
        {"C:\\DIR\\*", {"Alpha.TXT", "README", "beta.txt", "gamma.doc"}},
        {"C:\\DIR\\ALPHA.TXT", {"Alpha.TXT"}},
        {"C:\\DIR\\readme.*", {"README"}},
        {"C:/Dir/*A*", {"Alpha.TXT", "README", "beta.txt", "gamma.doc"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mask);
        USHORT rc = 0;
        EXPECT_EQ(FindAll(c.mask, FILE_NORMAL, &rc), c.names);
        EXPECT_EQ(rc, NO_ERROR);
    }
}

TEST_F(FindTest, AttributesAddHiddenAndDirectories) {
    EXPECT_EQ(FindAll("C:\\DIR\\*.TXT", FILE_HIDDEN),
              (Names{".hidden.txt", "Alpha.TXT", "beta.txt"}));
    EXPECT_EQ(FindAll("C:\\DIR\\*.TXT", FILE_DIRECTORY),
              (Names{"Alpha.TXT", "Sub.txt", "beta.txt"}));
    EXPECT_EQ(FindAll("C:\\DIR\\*.TXT", FILE_READONLY | FILE_ARCHIVED),
              (Names{"Alpha.TXT", "beta.txt"}));

    HDIR h = HDIR_SYSTEM;
    FILEFINDBUF buf{};
    USHORT count = 1;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\SUB.TXT", &h, FILE_DIRECTORY, &buf, sizeof buf, &count, 0),
              NO_ERROR);
    EXPECT_EQ(buf.attrFile & FILE_DIRECTORY, FILE_DIRECTORY);
    EXPECT_EQ(h, HDIR_SYSTEM);
    DosFindClose(h);
}

TEST_F(FindTest, EntryCarriesSizeDateAndAttribute) {
    chmod((c_ + "/dir/Alpha.TXT").c_str(), 0444);
    HDIR h = HDIR_SYSTEM;
    FILEFINDBUF buf{};
    USHORT count = 1;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\ALPHA.TXT", &h, 0, &buf, sizeof buf, &count, 0), NO_ERROR);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(buf.cbFile, 5u);
    EXPECT_EQ(buf.attrFile, FILE_READONLY);
    EXPECT_EQ(buf.cchName, 9);
    EXPECT_STREQ(buf.achName, "Alpha.TXT");
    time_t now = time(nullptr);
    struct tm lt {};
    localtime_r(&now, &lt);
    EXPECT_EQ(buf.fdateLastWrite.year + 1980, lt.tm_year + 1900);
    EXPECT_EQ(buf.fdateLastWrite.month, lt.tm_mon + 1);
    EXPECT_EQ(sizeof(FDATE), 2u);
    EXPECT_EQ(offsetof(FILEFINDBUF, cbFile), 12u);
    EXPECT_EQ(offsetof(FILEFINDBUF, achName), 23u);
    DosFindClose(h);
}

TEST_F(FindTest, SeveralEntriesArePackedByNameLength) {
    std::vector<BYTE> buf(3 * sizeof(FILEFINDBUF));
    HDIR h = HDIR_CREATE;
    USHORT count = 10;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\*", &h, 0, reinterpret_cast<PFILEFINDBUF>(buf.data()),
                           static_cast<USHORT>(buf.size()), &count, 0),
              NO_ERROR);
    ASSERT_EQ(count, 4);
    Names names;
    size_t off = 0;
    for (int i = 0; i < count; ++i) {
        auto* f = reinterpret_cast<FILEFINDBUF*>(buf.data() + off);
        names.emplace_back(f->achName, f->cchName);
        off += offsetof(FILEFINDBUF, achName) + f->cchName + 1;
    }
    EXPECT_EQ(names, (Names{"Alpha.TXT", "README", "beta.txt", "gamma.doc"}));
    count = 1;
    FILEFINDBUF one{};
    EXPECT_EQ(DosFindNext(h, &one, sizeof one, &count), ERROR_NO_MORE_FILES);
    EXPECT_EQ(count, 0);
    EXPECT_EQ(DosFindClose(h), NO_ERROR);
}

TEST_F(FindTest, SearchesWithTheirOwnHandles) {
    HDIR a = HDIR_CREATE, b = HDIR_CREATE;
    FILEFINDBUF fa{}, fb{};
    USHORT ca = 1, cb = 1;
    ASSERT_EQ(DosFindFirst("C:\\DIR\\*.TXT", &a, 0, &fa, sizeof fa, &ca, 0), NO_ERROR);
    ASSERT_EQ(DosFindFirst("C:\\DIR\\*.DOC", &b, 0, &fb, sizeof fb, &cb, 0), NO_ERROR);
    EXPECT_NE(a, b);
    EXPECT_NE(a, HDIR_CREATE);
    EXPECT_NE(a, HDIR_SYSTEM);
    EXPECT_STREQ(fb.achName, "gamma.doc");
    ca = 1;
    ASSERT_EQ(DosFindNext(a, &fa, sizeof fa, &ca), NO_ERROR);
    EXPECT_STREQ(fa.achName, "beta.txt");
    EXPECT_EQ(DosFindClose(a), NO_ERROR);
    EXPECT_EQ(DosFindClose(a), ERROR_INVALID_HANDLE);
    ca = 1;
    EXPECT_EQ(DosFindNext(a, &fa, sizeof fa, &ca), ERROR_INVALID_HANDLE);
    // A handle that was never given out cannot be reused.
    HDIR bogus = 777;
    ca = 1;
    EXPECT_EQ(DosFindFirst("C:\\DIR\\*", &bogus, 0, &fa, sizeof fa, &ca, 0), ERROR_INVALID_HANDLE);
    EXPECT_EQ(DosFindClose(b), NO_ERROR);
}

TEST_F(FindTest, NothingFoundAndErrors) {
    USHORT rc = 0;
    EXPECT_TRUE(FindAll("C:\\DIR\\NOPE*", 0, &rc).empty());
    EXPECT_EQ(rc, ERROR_NO_MORE_FILES);
    FindAll("C:\\MISSING\\*", 0, &rc);
    EXPECT_EQ(rc, ERROR_PATH_NOT_FOUND);
    FindAll("Q:\\*", 0, &rc);
    EXPECT_EQ(rc, ERROR_INVALID_DRIVE);
    FindAll("", 0, &rc);
    EXPECT_EQ(rc, ERROR_FILE_NOT_FOUND);

    HDIR h = HDIR_CREATE;
    FILEFINDBUF buf{};
    USHORT count = 1;
    EXPECT_EQ(DosFindFirst(nullptr, &h, 0, &buf, sizeof buf, &count, 0), ERROR_INVALID_PARAMETER);
    EXPECT_EQ(DosFindFirst("C:\\DIR\\*", nullptr, 0, &buf, sizeof buf, &count, 0),
              ERROR_INVALID_PARAMETER);
    count = 1;
    EXPECT_EQ(DosFindFirst("C:\\DIR\\*", &h, 0, &buf, 10, &count, 0), ERROR_BUFFER_OVERFLOW);
    count = 0;
    EXPECT_EQ(DosFindFirst("C:\\DIR\\*", &h, 0, &buf, sizeof buf, &count, 0),
              ERROR_INVALID_PARAMETER);
}

TEST(FindMatch, Patterns) {
    static const char kSixtyA[] = "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa";
    struct Case {
        const char* pattern;
        const char* name;
        bool match;
    } cases[] = {
        {"*", "anything", true},    {"*.*", "noext", true},
        {"*.*", "a.b.c", true},     {"A*.*", "abc", true},
        {"*.TXT", "x.txt", true},   {"*.TXT", "x.txt.bak", false},
        {"?", "ab", false},         {"??", "ab", true},
        {"a*b*c", "aXXbYYc", true}, {"a*b*c", "aXXbYY", false},
        {"*X", "x", true},          {"PROG.CMD", "prog.cmd", true},
        {"", "x", false},           {"*a*a*a*a*b", kSixtyA, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(pm::MatchPattern(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}
