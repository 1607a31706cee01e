// The profile file on disk: damaged files are read failures and kept aside,
// killed writers never leave a broken file, concurrent writers lose nothing,
// and the cache notices changes made by others.
#include "prf/iniformat.h"
#include "prf_bytes.h"

#include "pm/pm.h"
#include "pmtest.h"

#include <cstring>
#include <filesystem>
#include <random>
#include <sys/stat.h>

using namespace pmtest;
using namespace prftest;
namespace fs = std::filesystem;

namespace {

class ProfileStoreTest : public PmTest {
  protected:
    static PSZ S(std::string& s) { return s.data(); }

    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(TempDir())) {
            std::string name = e.path().filename().string();
            if (name.rfind("OS2.INI.damaged-", 0) == 0)
                found.push_back(e.path().string());
        }
        std::sort(found.begin(), found.end());
        return found;
    }

    struct Stamp {
        ino_t ino = 0;
        timespec mtime{};
        off_t size = -1;
        bool operator==(const Stamp& o) const {
            return ino == o.ino && mtime.tv_sec == o.mtime.tv_sec &&
                   mtime.tv_nsec == o.mtime.tv_nsec && size == o.size;
        }
    };
    Stamp StampOf(const std::string& path) const {
        struct stat st {};
        if (stat(path.c_str(), &st) != 0)
            return {};
        return {st.st_ino, st.st_mtim, st.st_size};
    }
};

Bytes Damaged() {
    Bytes b = SampleFile();
    b[sample::kKey2 + 18] ^= 1; // the two value lengths no longer match
    return b;
}

} // namespace

TEST_F(ProfileStoreTest, DamagedFileIsAReadFailureAndStaysUntouched) {
    WriteBytes(ProfilePath(), Damaged());
    Stamp before = StampOf(ProfilePath());
    std::string app = "App1", k1 = "k1", def = "default";
    char buf[16];
    USHORT cb = sizeof buf;
    EXPECT_FALSE(WinQueryProfileData(0, S(app), S(k1), buf, &cb));
    EXPECT_FALSE(WinQueryProfileSize(0, S(app), S(k1), &cb));
    EXPECT_FALSE(WinQueryProfileData(0, nullptr, nullptr, buf, &cb));
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(k1), S(def), buf, sizeof buf), 8);
    EXPECT_STREQ(buf, "default");
    EXPECT_EQ(ReadBytes(ProfilePath()), Damaged());
    EXPECT_EQ(StampOf(ProfilePath()), before);
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(ProfileStoreTest, WriteToDamagedFileKeepsItAside) {
    std::string app = "New", key = "k", v1 = "first", v2 = "second";
    for (int round = 0; round < 2; ++round) {
        WriteBytes(ProfilePath(), Damaged());
        testing::internal::CaptureStderr();
        ASSERT_TRUE(WinWriteProfileString(0, S(app), S(key), round ? S(v2) : S(v1)));
        std::string err = testing::internal::GetCapturedStderr();

        auto aside = AsideFiles();
        ASSERT_EQ(aside.size(), size_t(round + 1)); // the earlier one is not overwritten
        for (const auto& a : aside)
            EXPECT_EQ(ReadBytes(a), Damaged()) << a;
        EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
        EXPECT_NE(err.find(aside.back()), std::string::npos) << err;

        // The fresh profile holds only the new value.
        auto p = pm::prf::Parse(ReadBytes(ProfilePath()));
        ASSERT_TRUE(p);
        pm::prf::Profile want;
        std::string v = round ? v2 : v1;
        want.Set("New", "k", Bytes(v.c_str(), v.c_str() + v.size() + 1));
        EXPECT_EQ(*p, want);
    }
}

TEST_F(ProfileStoreTest, CacheSeesFilesReplacedByOthers) {
    // Two valid files of the same size, put in place by rename as another
    // writer would.
    Bytes first = SampleFile(), second = SampleFile();
    second[sample::kKey2Value + 1] = 'o'; // "hi" -> "ho"
    std::string app = "App1", key2 = "key2";
    char buf[8];
    WriteBytes(TempDir() + "/next", first);
    fs::rename(TempDir() + "/next", ProfilePath());
    WinQueryProfileString(0, S(app), S(key2), nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, "hi");
    WriteBytes(TempDir() + "/next", second);
    fs::rename(TempDir() + "/next", ProfilePath());
    WinQueryProfileString(0, S(app), S(key2), nullptr, buf, sizeof buf);
    EXPECT_STREQ(buf, "ho");
    // Gone: an empty profile.
    fs::remove(ProfilePath());
    EXPECT_EQ(WinQueryProfileString(0, S(app), S(key2), nullptr, buf, sizeof buf), 0);
}

TEST_F(ProfileStoreTest, KilledWriterNeverLeavesADamagedProfile) {
    std::mt19937 rng(99);
    uint32_t lastCounter = 0;
    for (int round = 0; round < 40; ++round) {
        Stamp start = StampOf(ProfilePath());
        Process writer;
        ASSERT_TRUE(writer.Start({TestBinPath("prf_client"), "churn"}));
        // Let it replace the file one to three times, then kill it: by then
        // it is in the middle of its next write.
        int changes = 1 + int(rng() % 3);
        for (int c = 0; c < changes; ++c) {
            ASSERT_TRUE(WaitFor([&] { return !(StampOf(ProfilePath()) == start); }, 20s))
                << "round " << round;
            start = StampOf(ProfilePath());
        }
        writer.Kill(SIGKILL);
        EXPECT_EQ(writer.Wait(), 128 + SIGKILL);

        auto p = pm::prf::Parse(ReadBytes(ProfilePath()));
        ASSERT_TRUE(p) << "round " << round;
        const auto* app = p->FindApp("Churn");
        ASSERT_TRUE(app);
        const auto* counter = pm::prf::Profile::FindKey(*app, "counter");
        ASSERT_TRUE(counter);
        ASSERT_EQ(counter->value.size(), 4u);
        uint32_t now;
        std::memcpy(&now, counter->value.data(), 4);
        EXPECT_GT(now, lastCounter) << "round " << round; // every round got writes through
        lastCounter = now;
        for (const auto& k : app->keys) {
            if (k.name != "counter") {
                EXPECT_GE(k.value.size(), 30000u) << k.name;
            }
        }
    }
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(ProfileStoreTest, ConcurrentWritersLoseNothing) {
    constexpr int kKeys = 150;
    Process a, b, c;
    ASSERT_TRUE(a.Start({TestBinPath("prf_client"), "keys", "Shared", "a", std::to_string(kKeys)}));
    ASSERT_TRUE(b.Start({TestBinPath("prf_client"), "keys", "Shared", "b", std::to_string(kKeys)}));
    ASSERT_TRUE(c.Start({TestBinPath("prf_client"), "keys", "Other", "c", std::to_string(kKeys)}));
    EXPECT_EQ(a.Wait(60s), 0);
    EXPECT_EQ(b.Wait(60s), 0);
    EXPECT_EQ(c.Wait(60s), 0);

    auto p = pm::prf::Parse(ReadBytes(ProfilePath()));
    ASSERT_TRUE(p);
    const auto* shared = p->FindApp("Shared");
    const auto* other = p->FindApp("Other");
    ASSERT_TRUE(shared && other);
    EXPECT_EQ(shared->keys.size(), size_t(2 * kKeys));
    EXPECT_EQ(other->keys.size(), size_t(kKeys));
    for (int i = 0; i < kKeys; ++i) {
        std::string v = std::to_string(i);
        Bytes want(v.c_str(), v.c_str() + v.size() + 1);
        for (const auto& [app, prefix] : {std::pair{shared, "a"}, {shared, "b"}, {other, "c"}}) {
            const auto* k = pm::prf::Profile::FindKey(*app, prefix + v);
            ASSERT_TRUE(k) << prefix << i;
            EXPECT_EQ(k->value, want);
        }
    }
}
