// Profile writes that fail for real: the Save Screen box reports them with
// the message of the write that failed, and nothing of what the profile
// held is lost (the names, the group's stored layout, the menu).
#include "grouptest.h"

#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace grouptest {
namespace {

constexpr const char* kMsg12 = "Error saving screen information to OS2.INI!";
constexpr const char* kMsg13 = "Error saving new Window Group name to OS2.INI!";
constexpr const char* kMsg14 = "Error adding/removing screen information to/from OS2.INI!";

class ProfileFailTest : public GroupTest {
  protected:
    // Group 2 named "two" with a stored layout of one entry.
    void SaveGroupTwo() {
        SWP at{};
        at.x = 10, at.y = 20, at.cx = 200, at.cy = 100;
        oldLayout_ = HeaderBytes(1, -1);
        Bytes e = EntryOf('W', 0x0C, 1, at, "old window", "GrpA");
        oldLayout_.insert(oldLayout_.end(), e.begin(), e.end());
        ASSERT_TRUE(WriteNames({{2, "two"}}));
        ASSERT_TRUE(WriteValue("WndGroup2", oldLayout_));
    }
    // The box with group 2 chosen and its name in the field.
    HWND BoxOnGroupTwo() {
        HWND box = OpenSaveBox();
        if (!box)
            return 0;
        WinPostMsg(WinWindowFromID(box, 55), BM_CLICK, 0, 0);
        HWND field = WinWindowFromID(box, 63);
        if (!WaitFor([&] { return TextOf(field) == "two"; }, 10s, 5ms))
            return 0;
        return box;
    }
    bool TypeName(HWND box, const std::string& name) {
        HWND field = WinWindowFromID(box, 63);
        return WaitFor([&] { return HWND(XInputFocus()) == field; }, 10s, 5ms) && Key("ctrl+a") &&
               Key("BackSpace") && WaitFor([&] { return TextOf(field).empty(); }, 5s, 5ms) &&
               Xdo({"type", "--delay", "20", name}) &&
               WaitFor([&] { return TextOf(field) == name; }, 10s, 5ms);
    }
    void Press(HWND box, USHORT id) { WinPostMsg(WinWindowFromID(box, id), BM_CLICK, 0, 0); }
    // Group 2's item and name as they were before anything was tried.
    void ExpectGroupTwoAsBefore() {
        EXPECT_EQ(ProfileValue("WndGroup2"), std::optional<Bytes>(oldLayout_));
        std::optional<Bytes> names = ProfileValue("ParlanGroupNames");
        ASSERT_TRUE(names);
        EXPECT_EQ((*names)[22], 1) << "group 2 stays saved";
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&(*names)[24])), "two");
        EXPECT_EQ(ItemText(GroupsMenu(), 55), "Postion To Window Group #~2 (two)\tCtrl+Shift+2");
    }
    Bytes oldLayout_;
};

// A directory where the profile's new copy is written makes every write
// fail, whoever runs the test.
struct BlockedWrites {
    explicit BlockedWrites(const std::string& profile) : path(profile + ".tmp") {
        ok = mkdir(path.c_str(), 0700) == 0;
    }
    ~BlockedWrites() { Unblock(); }
    void Unblock() {
        if (ok)
            rmdir(path.c_str());
        ok = false;
    }
    std::string path;
    bool ok = false;
};

struct FailCase {
    const char* what;
    USHORT button;     // 1 save w/o the main window, 65 rename, 66 remove
    const char* typed; // the name typed first, or null
    int message;
    const char* text;
};

void PrintTo(const FailCase& c, std::ostream* os) {
    *os << c.what;
}

class FailedWriteTest : public ProfileFailTest, public ::testing::WithParamInterface<FailCase> {};

// The write fails: the message, and the group as it was; once the profile
// can be written the same action works.
TEST_P(FailedWriteTest, IsReportedAndLosesNothing) {
    const FailCase c = GetParam();
    SaveGroupTwo();
    ASSERT_TRUE(StartHost());
    HWND box = BoxOnGroupTwo();
    ASSERT_NE(box, 0u);
    if (c.typed) {
        ASSERT_TRUE(TypeName(box, c.typed));
    }
    BlockedWrites blocked(ProfilePath());
    ASSERT_TRUE(blocked.ok) << strerror(errno);
    Press(box, c.button);
    EXPECT_EQ(TakeMessage(c.message, 30s), c.text);
    Sync();
    ExpectGroupTwoAsBefore();
    EXPECT_TRUE(WinIsWindowVisible(box));

    blocked.Unblock();
    // The box stayed on group 2, with what was typed.
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(WinWindowFromID(box, 55), BM_QUERYCHECK, 0, 0)));
    Press(box, c.button);
    HWND menu = GroupsMenu();
    if (c.button == 66) {
        EXPECT_TRUE(
            WaitFor([&] { return !WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(55, FALSE), 0); },
                    10s, 5ms));
        EXPECT_FALSE(ProfileValue("WndGroup2"));
    } else {
        std::string item =
            std::string("Postion To Window Group #~2 (") + c.typed + ")\tCtrl+Shift+2";
        EXPECT_TRUE(WaitFor([&] { return ItemText(menu, 55) == item; }, 20s, 10ms));
        std::optional<Bytes> layout = ProfileValue("WndGroup2");
        ASSERT_TRUE(layout);
        if (c.button == 1)
            EXPECT_NE(*layout, oldLayout_);
        else
            EXPECT_EQ(*layout, oldLayout_);
    }
}

std::string FailCaseName(const ::testing::TestParamInfo<FailCase>& param) {
    return param.param.what;
}

INSTANTIATE_TEST_SUITE_P(Writes, FailedWriteTest,
                         ::testing::Values(FailCase{"Save", 1, "new", 12, kMsg12},
                                           FailCase{"Rename", 65, "renamed", 13, kMsg13},
                                           FailCase{"Remove", 66, nullptr, 14, kMsg14}),
                         FailCaseName);

// A file system of its own, mounted for the test (it needs the right to
// mount: root, or CAP_SYS_ADMIN); unmounted when it goes.
struct SmallFileSystem {
    explicit SmallFileSystem(const std::string& dir) : path(dir) {
        if (mkdir(path.c_str(), 0700) != 0)
            return;
        mounted = mount("tmpfs", path.c_str(), "tmpfs", MS_NOSUID | MS_NODEV, "size=256k") == 0;
    }
    ~SmallFileSystem() {
        if (mounted)
            umount2(path.c_str(), MNT_DETACH);
        rmdir(path.c_str());
    }
    // Fills it with a file of its own until exactly pages pages are free.
    bool LeaveFree(size_t pages) {
        struct statvfs fs {};
        if (statvfs(path.c_str(), &fs) != 0 || fs.f_bavail < pages)
            return false;
        size_t fill = size_t(fs.f_bavail - pages) * fs.f_frsize;
        int fd = open((path + "/filler").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        if (fd < 0)
            return false;
        std::vector<char> zeros(fill, 'z');
        bool ok = write(fd, zeros.data(), zeros.size()) == ssize_t(zeros.size());
        close(fd);
        return ok && statvfs(path.c_str(), &fs) == 0 && fs.f_bavail == pages;
    }
    std::string path;
    bool mounted = false;
};

off_t SizeOf(const std::string& file) {
    struct stat st {};
    return stat(file.c_str(), &st) == 0 ? st.st_size : -1;
}

// The layout is saved, but the names that follow find the file system
// full: message 14, and the group's previous layout is written back (a
// file system with room for the smaller old profile, not for a second
// copy of the larger new one).
TEST_F(ProfileFailTest, ANamesWriteFailingAfterASaveWritesThePreviousLayoutBack) {
    SmallFileSystem fs(TempDir() + "/small");
    if (!fs.mounted)
        GTEST_SKIP() << "no right to mount a file system of the test's own";
    const std::string profile = fs.path + "/OS2.INI";
    ASSERT_EQ(RunCommand({"cp", ProfilePath(), profile}), 0);
    setenv("PM_PROFILE", profile.c_str(), 1);
    SaveGroupTwo();
    // The profile ends 8 bytes short of a page: the new layout (some
    // hundred bytes longer than the old one) takes one page more.
    ASSERT_TRUE(WriteValue("Filler", Bytes(16, 0)));
    off_t size = SizeOf(profile);
    ASSERT_GT(size, 0);
    off_t target = (size / 4096 + 1) * 4096 - 8;
    ASSERT_TRUE(WriteValue("Filler", Bytes(size_t(16 + target - size), 0)));
    ASSERT_EQ(SizeOf(profile), target);
    size_t oldPages = size_t(target + 4095) / 4096;

    for (int i = 0; i < 3; ++i)
        ASSERT_NE(PeerFrame(peerA, "GrpA", 40 + 30 * i, 40 + 20 * i, 300, 200,
                            "a window whose title is rather long " + std::to_string(i)),
                  0u);
    ASSERT_TRUE(StartHost());
    HWND box = BoxOnGroupTwo();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(TypeName(box, "new"));
    ASSERT_TRUE(fs.LeaveFree(oldPages + 1));
    Press(box, 1);
    EXPECT_EQ(TakeMessage(14, 30s), kMsg14);
    Sync();
    ExpectGroupTwoAsBefore();
    EXPECT_EQ(SizeOf(profile), target);
}

} // namespace
} // namespace grouptest
