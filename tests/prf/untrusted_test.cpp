// Profiles made to hurt the reader: records and values that share bytes (a
// small file that would read as a huge one), sizes that do not match the
// header, files that are no regular files, a profile that is a symbolic
// link, and a delete on a damaged file. The tools run as real processes,
// under a memory bound where a blow-up is what is looked for.
#include "prf/iniformat.h"
#include "prf/store.h"
#include "prf_bytes.h"

#include "pm/pm.h"
#include "pmtest.h"

#include <fcntl.h>
#include <filesystem>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

using namespace pmtest;
using namespace prftest;
namespace fs = std::filesystem;

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif
#else
constexpr bool kSanitized = false;
#endif

// One application whose `keys` keys all take their 65535-byte value from
// the same bytes: about 30 bytes of file per key, 64 KB of profile each.
Bytes ProfileBomb(size_t keys) {
    const size_t app = 20, appName = 40, value = 42;
    const size_t firstKey = value + 65535;
    const size_t keySize = 24 + 6; // record and "kNNNN\0"
    Image im(firstKey + keys * keySize);
    im.Header(uint32_t(app));
    im.AppRec(app, 0, uint32_t(firstKey), 2, uint32_t(appName)).Raw(appName, std::string("A\0", 2));
    for (size_t k = 0; k < keys; ++k) {
        size_t rec = firstKey + k * keySize;
        char name[8];
        snprintf(name, sizeof name, "k%04zu", k);
        uint32_t next = k + 1 < keys ? uint32_t(rec + keySize) : 0;
        im.KeyRec(rec, next, 6, uint32_t(rec + 24), 65535, uint32_t(value))
            .Raw(rec + 24, std::string(name, 6));
    }
    return im.b;
}

class ProfileInputTest : public PmTest {
  protected:
    // pmprf on the test's profile, its address space bounded (KB) when asked.
    int Pmprf(const std::vector<std::string>& args, std::string* out, long limitKb = 0) {
        std::string cmd;
        if (limitKb && kSanitized)
            // The sanitizer's shadow memory needs an unbounded address
            // space: its own bound on the resident size instead.
            cmd =
                "ASAN_OPTIONS=\"$ASAN_OPTIONS:hard_rss_limit_mb=" + std::to_string(limitKb / 1024) +
                "\" ";
        else if (limitKb)
            cmd = "ulimit -v " + std::to_string(limitKb) + "; ";
        cmd += "exec '" + BinPath("pmprf") + "'";
        for (const auto& a : args)
            cmd += " '" + a + "'";
        return RunCommand({"/bin/sh", "-c", cmd}, out, 20s);
    }
    std::vector<std::string> AsideFiles() const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(TempDir()))
            if (e.path().filename().string().find(".damaged-") != std::string::npos)
                found.push_back(e.path().string());
        return found;
    }
};

} // namespace

TEST(ProfileOverlap, RecordsNamesAndValuesMustNotShareBytes) {
    using namespace sample;
    struct Case {
        const char* what;
        std::function<void(Image&)> change;
    };
    const std::vector<Case> cases = {
        {"value over its own name", [](Image& im) { im.U32(kK1 + 20, kK1Name); }},
        {"two values on the same bytes",
         [](Image& im) { im.U16(kKey2 + 16, 2).U16(kKey2 + 18, 2).U32(kKey2 + 20, kK1Value); }},
        {"value over a key record", [](Image& im) { im.U32(kK1 + 20, kKey2 + 4); }},
        {"value over the header", [](Image& im) { im.U32(kK1 + 20, 0); }},
        {"name shared by two keys of two applications",
         [](Image& im) { im.U16(kX + 8, 3).U16(kX + 10, 3).U32(kX + 12, kK1Name); }},
        {"key record overlapping another", [](Image& im) { im.U32(kK1, kK1 + 2); }},
    };
    for (const auto& c : cases) {
        Image im(0);
        im.b = SampleFile();
        c.change(im);
        EXPECT_FALSE(pm::prf::Parse(im.b)) << c.what;
    }
    // Unused bytes between the parts are no harm: a value that shrank.
    Image im(0);
    im.b = SampleFile();
    im.U16(kKey2 + 16, 1).U16(kKey2 + 18, 1);
    auto p = pm::prf::Parse(im.b);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->apps[0].keys[1].value, Bytes{'h'});
}

TEST(ProfileOverlap, ABombIsRefusedAndNothingBuiltOutgrowsTheFile) {
    Bytes bomb = ProfileBomb(1000); // 95 KB that would read as 65 MB
    EXPECT_FALSE(pm::prf::Parse(bomb));
    // The same keys, each with a value of its own, are a valid profile of
    // the same size as what it builds.
    pm::prf::Profile p;
    for (int k = 0; k < 20; ++k)
        p.Set("A", "k" + std::to_string(k), Bytes(3000, uint8_t(k)));
    Bytes file = *pm::prf::Serialize(p);
    auto back = pm::prf::Parse(file);
    ASSERT_TRUE(back);
    EXPECT_EQ(*back, p);
}

TEST_F(ProfileInputTest, ABombNeitherAbortsNorBlowsUpTheTool) {
    WriteBytes(ProfilePath(), ProfileBomb(6000)); // 560 KB, 390 MB if read
    std::string out;
    // 200 MB of address space: far more than the tool needs, far less than
    // the bomb would.
    EXPECT_EQ(Pmprf({"list", "A"}, &out, 200 * 1024), 2) << out;
    EXPECT_NE(out.find("damaged profile"), std::string::npos) << out;
    EXPECT_EQ(Pmprf({"set", "A", "new", "01"}, &out, 200 * 1024), 0) << out;
    // The damaged file was kept aside; the new one holds only the new key.
    EXPECT_EQ(AsideFiles().size(), 1u);
    EXPECT_LT(fs::file_size(ProfilePath()), 100u);
}

TEST_F(ProfileInputTest, TheHeaderLengthIsCheckedBeforeTheFileIsRead) {
    // 6 GB, sparse, with a valid small profile at its start: read whole it
    // would need 6 GB of memory.
    WriteBytes(ProfilePath(), SampleFile());
    ASSERT_EQ(truncate(ProfilePath().c_str(), off_t(6) << 30), 0);
    std::string out;
    EXPECT_EQ(Pmprf({"list"}, &out, 200 * 1024), 2) << out;
    EXPECT_NE(out.find("damaged profile"), std::string::npos) << out;
}

TEST_F(ProfileInputTest, NoRegularFileIsRefusedWithoutBlocking) {
    struct Case {
        const char* what;
        std::function<void(const std::string&)> make;
    };
    const std::vector<Case> cases = {
        {"FIFO", [](const std::string& p) { ASSERT_EQ(mkfifo(p.c_str(), 0600), 0); }},
        {"directory", [](const std::string& p) { ASSERT_TRUE(fs::create_directory(p)); }},
        {"device", [](const std::string& p) { ASSERT_EQ(symlink("/dev/zero", p.c_str()), 0); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(ProfilePath());
        c.make(ProfilePath());
        for (const char* cmd : {"list", "set"}) {
            std::string out;
            std::vector<std::string> args{cmd};
            if (std::string(cmd) == "set")
                args.insert(args.end(), {"A", "k", "01"});
            EXPECT_EQ(Pmprf(args, &out), 2) << cmd << ": " << out;
            EXPECT_NE(out.find("not a regular file"), std::string::npos) << cmd << ": " << out;
        }
        // The API in this process: a failed read, at once.
        std::shared_ptr<const pm::prf::Profile> p;
        EXPECT_EQ(pm::prf::Load(ProfilePath(), &p), pm::prf::Status::NotRegular);
        std::string app = "A", key = "k";
        char buf[8];
        USHORT cb = sizeof buf;
        EXPECT_FALSE(WinQueryProfileData(0, app.data(), key.data(), buf, &cb));
        EXPECT_FALSE(fs::is_regular_file(fs::symlink_status(ProfilePath())));
    }
}

TEST_F(ProfileInputTest, ASymlinkedProfileIsReplacedAtItsTarget) {
    fs::create_directories(TempDir() + "/real");
    std::string target = TempDir() + "/real/OS2.INI";
    WriteBytes(target, SampleFile());
    ASSERT_EQ(symlink("real/OS2.INI", ProfilePath().c_str()), 0);
    std::string out;
    ASSERT_EQ(Pmprf({"set", "App1", "k1", "07 00"}, &out), 0) << out;
    EXPECT_TRUE(fs::is_symlink(ProfilePath()));
    auto p = pm::prf::Parse(ReadBytes(target));
    ASSERT_TRUE(p);
    EXPECT_EQ(pm::prf::Profile::FindKey(*p->FindApp("App1"), "k1")->value, (Bytes{7, 0}));
    // Also when the link names a file that is not there yet.
    ASSERT_EQ(symlink("real/NEW.INI", (TempDir() + "/new.ini").c_str()), 0);
    ASSERT_EQ(Pmprf({"--file", TempDir() + "/new.ini", "set", "A", "k", "01"}, &out), 0) << out;
    EXPECT_TRUE(fs::is_symlink(TempDir() + "/new.ini"));
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(TempDir() + "/real/NEW.INI")));
}

TEST_F(ProfileInputTest, DeleteOnADamagedFileTellsTheTruth) {
    Bytes damaged = SampleFile();
    damaged[sample::kKey2 + 18] ^= 1;
    WriteBytes(ProfilePath(), damaged);
    std::string out;
    EXPECT_EQ(Pmprf({"del", "App1", "k1"}, &out), 2) << out;
    EXPECT_NE(out.find("damaged profile"), std::string::npos) << out;
    EXPECT_EQ(out.find("new one"), std::string::npos) << out;
    EXPECT_EQ(out.find("no key"), std::string::npos) << out;
    // Nothing was moved or written.
    EXPECT_EQ(ReadBytes(ProfilePath()), damaged);
    EXPECT_TRUE(AsideFiles().empty());
}

// Not enough memory for a valid profile is a status, never an abort: a
// child process with its address space bounded to a little more than it
// has reads a 64 MB profile.
TEST_F(ProfileInputTest, ALackOfMemoryIsAStatusNotAnAbort) {
    if (kSanitized)
        GTEST_SKIP() << "the sanitizer's shadow memory needs an unbounded address space";
    pm::prf::Profile p;
    for (int k = 0; k < 1024; ++k)
        p.Set("A", "k" + std::to_string(k), Bytes(65535, uint8_t(k)));
    {
        auto file = pm::prf::Serialize(p);
        ASSERT_TRUE(file);
        WriteBytes(ProfilePath(), *file);
    }
    p = {};
    pid_t child = fork();
    if (child == 0) {
        // What the child has mapped now, and 48 MB more: the file's bytes
        // do not fit beside the profile built from them.
        long kb = 0;
        if (FILE* f = fopen("/proc/self/status", "r")) {
            char line[256];
            while (fgets(line, sizeof line, f))
                if (sscanf(line, "VmSize: %ld kB", &kb) == 1)
                    break;
            fclose(f);
        }
        rlimit lim{rlim_t(kb + 48 * 1024) * 1024, rlim_t(kb + 48 * 1024) * 1024};
        if (kb == 0 || setrlimit(RLIMIT_AS, &lim) != 0)
            _exit(90);
        try {
            std::shared_ptr<const pm::prf::Profile> got;
            pm::prf::Status st = pm::prf::Load(ProfilePath(), &got);
            _exit(st == pm::prf::Status::NoMemory ? 0 : 10 + int(st));
        } catch (...) {
            _exit(20); // it escaped
        }
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    // And the tool says so.
    std::string out;
    // pmprf itself runs in less than 20 MB: 100 MB hold the file, not
    // the profile built from it as well.
    EXPECT_EQ(Pmprf({"list", "A"}, &out, 100 * 1024), 2) << out;
    EXPECT_NE(out.find("not enough memory"), std::string::npos) << out;
}
