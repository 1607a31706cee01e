// The runtime directory when another user of the machine got there first:
// in /tmp anyone can make /tmp/pm-<uid> before its user does. The tests
// run the two users as forked children that change their user id (so they
// need root; otherwise they are skipped); the victim's user id is one no
// one else on the machine uses, so its /tmp/pm-<uid> is the test's own.
#include "kernel/settings.h"
#include "pmtest.h"

#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace pm::win {
bool ReadTextSerial(uint64_t& value);
}

using namespace pmtest;
namespace fs = std::filesystem;

namespace {

constexpr uid_t kAttacker = 65534; // nobody

struct Outcome {
    int status = -1;
    std::string out, err;
};

// Runs fn in a child process as user uid (its group the same number), with
// XDG_RUNTIME_DIR set to xdg (unset when empty); what fn returns and what
// the child wrote on stderr.
Outcome RunAs(uid_t uid, const std::string& xdg, const std::function<std::string()>& fn) {
    int outPipe[2], errPipe[2];
    Outcome o;
    if (pipe(outPipe) != 0 || pipe(errPipe) != 0)
        return o;
    pid_t pid = fork();
    if (pid == 0) {
        dup2(errPipe[1], 2);
        close(outPipe[0]);
        close(errPipe[0]);
        if (setgroups(0, nullptr) != 0 || setresgid(uid, uid, uid) != 0 ||
            setresuid(uid, uid, uid) != 0)
            _exit(99);
        if (xdg.empty())
            unsetenv("XDG_RUNTIME_DIR");
        else
            setenv("XDG_RUNTIME_DIR", xdg.c_str(), 1);
        std::string r = fn();
        ssize_t n = write(outPipe[1], r.data(), r.size());
        (void)n;
        _exit(0);
    }
    close(outPipe[1]);
    close(errPipe[1]);
    auto drain = [](int fd) {
        std::string s;
        char buf[512];
        ssize_t n;
        while ((n = read(fd, buf, sizeof buf)) > 0)
            s.append(buf, size_t(n));
        close(fd);
        return s;
    };
    o.out = drain(outPipe[0]);
    o.err = drain(errPipe[0]);
    waitpid(pid, &o.status, 0);
    return o;
}

class RuntimeDirTest : public PmTest {
  protected:
    void SetUp() override {
        PmTest::SetUp();
        if (geteuid() != 0)
            GTEST_SKIP() << "needs root to act as two users";
        victim = uid_t(60000 + getpid() % 4000);
        fallback = "/tmp/pm-" + std::to_string(victim);
        fs::remove_all(fallback);
        // The test's directory is the victim's home: its files, its own
        // private XDG_RUNTIME_DIR.
        ASSERT_EQ(chown(TempDir().c_str(), victim, victim), 0);
        chmod(TempDir().c_str(), 0755);
        ASSERT_EQ(chown((TempDir() + "/run").c_str(), victim, victim), 0);
        precious = TempDir() + "/precious";
        WriteFile("precious", "the victim's data");
        ASSERT_EQ(chown(precious.c_str(), victim, victim), 0);
    }
    void TearDown() override {
        if (!fallback.empty())
            fs::remove_all(fallback);
        PmTest::TearDown();
    }
    // The victim's view: the runtime directory pm takes, and whether the
    // text serial could be read (it is made there).
    Outcome Victim(const std::string& xdg = "") {
        return RunAs(victim, xdg, [] {
            uint64_t serial = 0;
            std::string dir = pm::settings::RuntimeDir();
            bool ok = pm::win::ReadTextSerial(serial);
            return dir + "|" + (ok ? "serial" : "none");
        });
    }
    uid_t victim = 0;
    std::string fallback, precious;
};

} // namespace

TEST_F(RuntimeDirTest, ADirectoryOfAnotherUserOrOpenToOthersIsRefused) {
    struct Case {
        const char* what;
        std::function<void(const std::string& dir)> plant;
        const char* why;
    };
    std::string target = TempDir() + "/victims-own";
    const std::vector<Case> cases = {
        {"the attacker's, open to all, with a link to the victim's file",
         [&](const std::string& dir) {
             RunAs(kAttacker, "", [&] {
                 mkdir(dir.c_str(), 0777);
                 chmod(dir.c_str(), 0777);
                 return std::string(
                     symlink(precious.c_str(), (dir + "/text-serial").c_str()) == 0 ? "ok" : "no");
             });
         },
         "owned by uid 65534"},
        {"the attacker's, private to the attacker",
         [&](const std::string& dir) {
             RunAs(kAttacker, "", [&] { return std::to_string(mkdir(dir.c_str(), 0700)); });
         },
         "owned by uid 65534"},
        {"the attacker's link to a directory of the victim",
         [&](const std::string& dir) {
             fs::create_directories(target);
             chown(target.c_str(), victim, victim);
             chmod(target.c_str(), 0700);
             RunAs(kAttacker, "",
                   [&] { return std::to_string(symlink(target.c_str(), dir.c_str())); });
         },
         "a symbolic link"},
        {"the victim's own, writable by others",
         [&](const std::string& dir) {
             mkdir(dir.c_str(), 0777);
             chmod(dir.c_str(), 0777);
             chown(dir.c_str(), victim, victim);
         },
         "writable by others"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(fallback);
        fs::remove_all(target);
        c.plant(fallback);
        ASSERT_TRUE(fs::exists(fs::symlink_status(fallback)));
        Outcome o = Victim();
        EXPECT_EQ(o.status, 0);
        EXPECT_EQ(o.out, "|none");
        EXPECT_NE(o.err.find("refusing the runtime directory " + fallback), std::string::npos)
            << o.err;
        EXPECT_NE(o.err.find(c.why), std::string::npos) << o.err;
        EXPECT_EQ(ReadFile(precious), "the victim's data");
        EXPECT_FALSE(fs::exists(target + "/text-serial"));
    }
}

TEST_F(RuntimeDirTest, AnXdgRuntimeDirOpenToOthersIsRefused) {
    std::string open = TempDir() + "/open";
    fs::create_directories(open);
    chmod(open.c_str(), 0777);
    chown(open.c_str(), victim, victim);
    Outcome o = Victim(open);
    EXPECT_EQ(o.out, "|none");
    EXPECT_NE(o.err.find("writable by others"), std::string::npos) << o.err;
    EXPECT_FALSE(fs::exists(open + "/pm"));
}

TEST_F(RuntimeDirTest, AFreshDirectoryIsMadePrivateAndItsFilesAreNoLinks) {
    Outcome o = Victim();
    EXPECT_EQ(o.out, fallback + "|serial") << o.err;
    EXPECT_TRUE(o.err.empty()) << o.err;
    struct stat st {};
    ASSERT_EQ(lstat(fallback.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_uid, victim);
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    // A link where a file of the directory goes (only its user could put
    // one there) is not followed either.
    fs::remove(fallback + "/text-serial");
    ASSERT_EQ(symlink(precious.c_str(), (fallback + "/text-serial").c_str()), 0);
    o = Victim();
    EXPECT_EQ(o.out, fallback + "|none") << o.err;
    EXPECT_EQ(ReadFile(precious), "the victim's data");
}

// A long-running process checks again when its directory went (a cleaner
// of /tmp) and another user made one of that name meanwhile.
TEST_F(RuntimeDirTest, ADirectoryThatCameBackAsSomeoneElsesIsRefused) {
    int toParent[2], toChild[2];
    ASSERT_EQ(pipe(toParent), 0);
    ASSERT_EQ(pipe(toChild), 0);
    std::thread swap([&] {
        char c = 0;
        if (read(toParent[0], &c, 1) == 1) {
            fs::remove_all(fallback);
            RunAs(kAttacker, "", [&] {
                mkdir(fallback.c_str(), 0777);
                chmod(fallback.c_str(), 0777);
                return std::string();
            });
        }
        ssize_t n = write(toChild[1], "g", 1);
        (void)n;
    });
    Outcome o = RunAs(victim, "", [&] {
        std::string first = pm::settings::RuntimeDir();
        char c = 0;
        if (write(toParent[1], "w", 1) != 1 || read(toChild[0], &c, 1) != 1)
            return std::string("no handshake");
        return first + "|" + pm::settings::RuntimeDir();
    });
    swap.join();
    for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]})
        close(fd);
    EXPECT_EQ(o.out, fallback + "|") << o.err;
    EXPECT_NE(o.err.find("owned by uid 65534"), std::string::npos) << o.err;
}

// Leftovers of killed processes: queue sockets and segment grants of
// processes and threads that are gone are removed at the next start; those
// of living ones, and what is not the user's own, stay.
TEST_F(RuntimeDirTest, LeftoversOfKilledProcessesAreRemovedAtTheNextStart) {
    std::string run = TempDir() + "/run";
    std::string dir = run + "/pm";
    fs::create_directories(dir + "/segments");
    // A process that is gone, and one that lives.
    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    waitpid(gone, nullptr, 0);
    pid_t alive = getpid();
    auto sock = [&](const std::string& name, uid_t owner) {
        int fd = socket(AF_UNIX, SOCK_STREAM, 0);
        sockaddr_un a{};
        a.sun_family = AF_UNIX;
        std::string path = dir + "/" + name;
        snprintf(a.sun_path, sizeof a.sun_path, "%s", path.c_str());
        bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
        close(fd);
        chown(path.c_str(), owner, owner);
    };
    auto file = [&](const std::string& name, uid_t owner) {
        std::string path = dir + "/segments/" + name;
        close(open(path.c_str(), O_WRONLY | O_CREAT, 0600));
        chown(path.c_str(), owner, owner);
    };
    std::string g = std::to_string(gone), a = std::to_string(alive);
    sock("q-" + g + "-" + g, victim);        // process gone
    sock("q-" + a + "-999999", victim);      // thread gone
    sock("q-" + a + "-" + a, victim);        // living
    sock("q-" + g + "-1", kAttacker);        // not the user's
    file("grants-" + g + "-12345", victim);  // process gone
    file("grants-" + a + "-1", victim);      // the id reused since
    file("grants-" + g + "-777", kAttacker); // not the user's
    chown(dir.c_str(), victim, victim);
    chown((dir + "/segments").c_str(), victim, victim);
    chmod(dir.c_str(), 0700);

    Outcome o = Victim(run);
    EXPECT_EQ(o.out, dir + "|serial") << o.err;
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/q-" + g + "-" + g)));
    EXPECT_FALSE(fs::exists(fs::symlink_status(dir + "/q-" + a + "-999999")));
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir + "/q-" + a + "-" + a)));
    EXPECT_TRUE(fs::exists(fs::symlink_status(dir + "/q-" + g + "-1")));
    EXPECT_FALSE(fs::exists(dir + "/segments/grants-" + g + "-12345"));
    EXPECT_FALSE(fs::exists(dir + "/segments/grants-" + a + "-1"));
    EXPECT_TRUE(fs::exists(dir + "/segments/grants-" + g + "-777"));
}
