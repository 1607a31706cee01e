// The profile entry points in one process, and across processes.
#include "prf_bytes.h"

#include "pm/pm.h"
#include "pmtest.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <thread>

using namespace pmtest;
using namespace prftest;

namespace {

class ProfileApiTest : public PmTest {
  protected:
    // Names as the API takes them (PSZ is not const).
    static PSZ S(std::string& s) { return s.data(); }
    std::string app = "DoradoVE", key = "FormatID";

    std::string QueryString(PSZ a, PSZ k, const char* def = "<default>") {
        char buf[256];
        std::string d = def;
        WinQueryProfileString(0, a, k, S(d), buf, sizeof buf);
        return buf;
    }
    Bytes QueryData(PSZ a, PSZ k, USHORT room = 1024) {
        Bytes buf(room);
        USHORT cb = room;
        if (!WinQueryProfileData(0, a, k, buf.data(), &cb))
            return {0xEE, 0xEE, 0xEE}; // a marker no test writes
        buf.resize(cb);
        return buf;
    }
};

} // namespace

TEST_F(ProfileApiTest, DataAndStringRoundTrip) {
    USHORT format = 6;
    ASSERT_TRUE(WinWriteProfileData(0, S(app), S(key), &format, sizeof format));
    USHORT back = 0, cb = sizeof back;
    ASSERT_TRUE(WinQueryProfileData(0, S(app), S(key), &back, &cb));
    EXPECT_EQ(back, 6);
    EXPECT_EQ(cb, 2);
    ASSERT_TRUE(WinQueryProfileSize(0, S(app), S(key), &cb));
    EXPECT_EQ(cb, 2);

    std::string bmpKey = "BitmapPath", path = "C:\\OS2\\BITMAP\\SKY.BMP";
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(bmpKey), S(path)));
    char buf[129];
    std::string empty;
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(bmpKey), S(empty), buf, sizeof buf),
              path.size() + 1);
    EXPECT_EQ(std::string(buf), path);
    // Stored with its NUL.
    EXPECT_EQ(QueryData(S(app), S(bmpKey)).size(), path.size() + 1);

    // Raw bytes stay raw, NULs included; an updated value replaces the old.
    Bytes raw = {0, 1, 0, 255, 0};
    ASSERT_TRUE(WinWriteProfileData(0, S(app), S(key), raw.data(), USHORT(raw.size())));
    EXPECT_EQ(QueryData(S(app), S(key)), raw);
}

TEST_F(ProfileApiTest, ValuesCrossProcesses) {
    std::string k1 = "FromHere", v1 = "written by the test";
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(k1), S(v1)));
    std::string out;
    ASSERT_EQ(RunCommand({TestBinPath("prf_client"), "read", app, k1}, &out), 0) << out;
    EXPECT_EQ(out, v1 + "\n");

    // Asked first while missing (so a parsed file is cached), then written
    // by another process: the next query sees the new file.
    std::string k2 = "FromThere";
    EXPECT_EQ(QueryString(S(app), S(k2)), "<default>");
    ASSERT_EQ(RunCommand({TestBinPath("prf_client"), "write", app, k2, "from the child"}), 0);
    EXPECT_EQ(QueryString(S(app), S(k2)), "from the child");
    EXPECT_EQ(QueryString(S(app), S(k1)), v1);
}

TEST_F(ProfileApiTest, ListsOfApplicationsAndKeys) {
    std::string a1 = "First", a2 = "Second", k1 = "one", k2 = "two", v = "v";
    // A missing profile lists no applications.
    EXPECT_EQ(QueryData(nullptr, nullptr), Bytes{0});
    ASSERT_TRUE(WinWriteProfileString(0, S(a1), S(k1), S(v)));
    ASSERT_TRUE(WinWriteProfileString(0, S(a1), S(k2), S(v)));
    ASSERT_TRUE(WinWriteProfileString(0, S(a2), S(k1), S(v)));

    auto bytes = [](const std::string& s) { return Bytes(s.begin(), s.end()); };
    EXPECT_EQ(QueryData(nullptr, nullptr), bytes(std::string("First\0Second\0\0", 14)));
    EXPECT_EQ(QueryData(nullptr, S(k1)), bytes(std::string("First\0Second\0\0", 14)));
    EXPECT_EQ(QueryData(S(a1), nullptr), bytes(std::string("one\0two\0\0", 9)));
    USHORT cb = 0;
    ASSERT_TRUE(WinQueryProfileSize(0, S(a1), nullptr, &cb));
    EXPECT_EQ(cb, 9);
    ASSERT_TRUE(WinQueryProfileSize(0, nullptr, nullptr, &cb));
    EXPECT_EQ(cb, 14);
    std::string missing = "Missing";
    EXPECT_FALSE(WinQueryProfileSize(0, S(missing), nullptr, &cb));

    // The string query copies the list as it is.
    char buf[32];
    EXPECT_EQ(WinQueryProfileString(0, S(a1), nullptr, nullptr, buf, sizeof buf), 9);
    EXPECT_EQ(std::memcmp(buf, "one\0two\0\0", 9), 0);
    // Cut short, it still ends with a NUL.
    EXPECT_EQ(WinQueryProfileString(0, S(a1), nullptr, nullptr, buf, 6), 6);
    EXPECT_EQ(std::memcmp(buf, "one\0t\0", 6), 0);
}

TEST_F(ProfileApiTest, ShortBuffersGetWhatFits) {
    Bytes value = {1, 2, 3, 4, 5, 6};
    ASSERT_TRUE(WinWriteProfileData(0, S(app), S(key), value.data(), USHORT(value.size())));
    uint8_t buf[8] = {0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA, 0xAA};
    USHORT cb = 4;
    ASSERT_TRUE(WinQueryProfileData(0, S(app), S(key), buf, &cb));
    EXPECT_EQ(cb, 4);
    EXPECT_EQ(Bytes(buf, buf + 8), (Bytes{1, 2, 3, 4, 0xAA, 0xAA, 0xAA, 0xAA}));

    std::string text = "abcdef", tk = "Text", def = "default";
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(tk), S(text)));
    char s[8];
    std::memset(s, 'Z', sizeof s);
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(tk), S(def), s, 4), 4);
    EXPECT_STREQ(s, "abc");
    EXPECT_EQ(s[4], 'Z');
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(tk), S(def), s, 1), 1);
    EXPECT_EQ(s[0], '\0');
    s[0] = 'Z';
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(tk), S(def), s, 0), 0);
    EXPECT_EQ(s[0], 'Z');
    // A data value without NUL comes back terminated.
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(key), S(def), s, sizeof s), 7);
    EXPECT_EQ(std::memcmp(s, "\1\2\3\4\5\6\0", 7), 0);
}

TEST_F(ProfileApiTest, MissingKeysGiveTheDefault) {
    std::string missing = "NoSuchKey", def = "fallback", empty;
    char buf[16];
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(missing), S(def), buf, sizeof buf), 9);
    EXPECT_STREQ(buf, "fallback");
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(missing), S(def), buf, 5), 5);
    EXPECT_STREQ(buf, "fall");
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(missing), S(empty), buf, sizeof buf), 1);
    EXPECT_STREQ(buf, "");
    buf[0] = 'Z';
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(missing), nullptr, buf, sizeof buf), 0);
    EXPECT_STREQ(buf, "");
    USHORT cb = sizeof buf;
    EXPECT_FALSE(WinQueryProfileData(0, S(app), S(missing), buf, &cb));
    EXPECT_FALSE(WinQueryProfileSize(0, S(app), S(missing), &cb));
}

TEST_F(ProfileApiTest, DeletingKeysAndApplications) {
    std::string other = "Other", k1 = "k1", k2 = "k2", v = "v";
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(k1), S(v)));
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(k2), S(v)));
    ASSERT_TRUE(WinWriteProfileString(0, S(other), S(k1), S(v)));

    // Null data deletes a key; a second delete finds nothing.
    EXPECT_TRUE(WinWriteProfileData(0, S(app), S(k1), nullptr, 0));
    EXPECT_FALSE(WinWriteProfileData(0, S(app), S(k1), nullptr, 0));
    EXPECT_EQ(QueryData(S(app), nullptr), Bytes({'k', '2', 0, 0}));
    // A null text too; the last key takes its application along.
    EXPECT_TRUE(WinWriteProfileString(0, S(app), S(k2), nullptr));
    EXPECT_EQ(QueryData(nullptr, nullptr), Bytes({'O', 't', 'h', 'e', 'r', 0, 0}));

    // A null key deletes the whole application.
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(k1), S(v)));
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(k2), S(v)));
    EXPECT_TRUE(WinWriteProfileData(0, S(app), nullptr, nullptr, 0));
    EXPECT_EQ(QueryData(nullptr, nullptr), Bytes({'O', 't', 'h', 'e', 'r', 0, 0}));
    EXPECT_FALSE(WinWriteProfileData(0, S(app), nullptr, nullptr, 0));
    EXPECT_TRUE(WinWriteProfileString(0, S(other), nullptr, nullptr));
    EXPECT_EQ(QueryData(nullptr, nullptr), Bytes{0});
}

TEST_F(ProfileApiTest, BadNamesAreRefused) {
    std::string good = "Good", empty, v = "v";
    std::string longest(65534, 'n'), tooLong(65535, 'n');
    struct Case {
        const char* what;
        PSZ app;
        PSZ key;
    };
    const std::vector<Case> writes = {
        {"null application", nullptr, S(good)},
        {"empty application", S(empty), S(good)},
        {"empty key", S(good), S(empty)},
        {"application name too long", S(tooLong), S(good)},
        {"key name too long", S(good), S(tooLong)},
    };
    for (const auto& c : writes) {
        EXPECT_FALSE(WinWriteProfileString(0, c.app, c.key, S(v))) << c.what;
        EXPECT_FALSE(WinWriteProfileData(0, c.app, c.key, v.data(), 1)) << c.what;
        USHORT cb = 1;
        char buf[4];
        if (c.app) { // a null application is the list query
            EXPECT_FALSE(WinQueryProfileData(0, c.app, c.key, buf, &cb)) << c.what;
        }
    }
    EXPECT_FALSE(std::filesystem::exists(ProfilePath()));
    EXPECT_FALSE(WinWriteProfileData(0, S(empty), nullptr, nullptr, 0));
    EXPECT_FALSE(WinWriteProfileData(0, nullptr, nullptr, nullptr, 0));

    // The longest names the layout holds work.
    ASSERT_TRUE(WinWriteProfileString(0, S(longest), S(longest), S(v)));
    EXPECT_EQ(QueryString(S(longest), S(longest)), "v");

    // Null out-parameters are bad input, not a crash.
    EXPECT_FALSE(WinQueryProfileData(0, S(longest), S(longest), nullptr, nullptr));
    EXPECT_FALSE(WinQueryProfileSize(0, S(longest), S(longest), nullptr));
    EXPECT_EQ(WinQueryProfileString(0, S(longest), S(longest), nullptr, nullptr, 10), 0);
}

TEST_F(ProfileApiTest, LargestValues) {
    Bytes big(65535);
    for (size_t i = 0; i < big.size(); ++i)
        big[i] = uint8_t(i * 31);
    ASSERT_TRUE(WinWriteProfileData(0, S(app), S(key), big.data(), 65535));
    USHORT cb = 0;
    ASSERT_TRUE(WinQueryProfileSize(0, S(app), S(key), &cb));
    EXPECT_EQ(cb, 65535);
    EXPECT_EQ(QueryData(S(app), S(key), 65535), big);

    // A text and its NUL must fit in 65535 bytes.
    std::string text(65534, 't'), tooLong(65535, 't'), tk = "Text";
    EXPECT_TRUE(WinWriteProfileString(0, S(app), S(tk), S(text)));
    ASSERT_TRUE(WinQueryProfileSize(0, S(app), S(tk), &cb));
    EXPECT_EQ(cb, 65535);
    EXPECT_FALSE(WinWriteProfileString(0, S(app), S(tk), S(tooLong)));
    ASSERT_TRUE(WinQueryProfileSize(0, S(app), S(tk), &cb));
    EXPECT_EQ(cb, 65535); // the refused write changed nothing

    // An empty value is a value.
    std::string ek = "Empty";
    ASSERT_TRUE(WinWriteProfileData(0, S(app), S(ek), big.data(), 0));
    ASSERT_TRUE(WinQueryProfileSize(0, S(app), S(ek), &cb));
    EXPECT_EQ(cb, 0);
}

TEST_F(ProfileApiTest, CreatesTheProfileDirectory) {
    std::string nested = TempDir() + "/config/pm/OS2.INI";
    setenv("PM_PROFILE", nested.c_str(), 1);
    std::string v = "v";
    ASSERT_TRUE(WinWriteProfileString(0, S(app), S(key), S(v)));
    EXPECT_TRUE(std::filesystem::is_regular_file(nested));
    EXPECT_EQ(QueryString(S(app), S(key)), "v");
}

TEST_F(ProfileApiTest, ThreadsWritingAndReadingAtOnce) {
    constexpr int kThreads = 6, kKeys = 40;
    std::atomic<bool> failed{false};
    std::vector<std::thread> threads;
    for (int t = 0; t < kThreads; ++t) {
        threads.emplace_back([&, t] {
            std::string a = "Threads";
            for (int i = 0; i < kKeys; ++i) {
                std::string k = "t" + std::to_string(t) + "-" + std::to_string(i);
                std::string v = std::to_string(t * 1000 + i);
                if (!WinWriteProfileString(0, S(a), S(k), S(v)))
                    failed = true;
                char buf[16];
                WinQueryProfileString(0, S(a), S(k), nullptr, buf, sizeof buf);
                if (v != buf)
                    failed = true;
            }
        });
    }
    for (auto& th : threads)
        th.join();
    EXPECT_FALSE(failed);
    std::string a = "Threads";
    for (int t = 0; t < kThreads; ++t)
        for (int i = 0; i < kKeys; ++i) {
            std::string k = "t" + std::to_string(t) + "-" + std::to_string(i);
            EXPECT_EQ(QueryString(S(a), S(k)), std::to_string(t * 1000 + i));
        }
}
