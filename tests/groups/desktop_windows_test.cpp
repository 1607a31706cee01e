// The desktop's own windows stay out of a saved group: a dock (as its
// program says with _NET_WM_WINDOW_TYPE) and a window manager's tool bar
// (fluxbox's). The user's windows beside them are stored as ever, byte for
// byte, and the header still counts every window the save enumerated.
#include "grouptest.h"

#include "wm.h"

#include <algorithm>
#include <cstring>

namespace grouptest {
namespace {

class DesktopWindowsSaveTest : public GroupTest, public ::testing::WithParamInterface<std::string> {
  protected:
    // A window of the given _NET_WM_WINDOW_TYPE; its handle once the
    // desktop lists it.
    HWND StartTyped(Process& p, const std::string& title, int x, int y, const char* kind) {
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        std::string line;
        if (!p.Start({TestBinPath("typed_window"), title, std::to_string(x), std::to_string(y),
                      "ATOM", "32", kind},
                     o) ||
            !p.ReadLine(line) || line.rfind("ready", 0) != 0)
            return 0;
        HWND h = 0;
        WaitFor([&] { return (h = FindTop(title)) != 0 && WinIsWindowVisible(h); }, 10s, 10ms);
        return h;
    }
    // The class an entry stores for h: its client's, or its own.
    static std::string StoredClass(HWND h) {
        HWND client = WinWindowFromID(h, FID_CLIENT);
        return ClassOf(client ? client : h);
    }
};

TEST_P(DesktopWindowsSaveTest, DocksAndTheManagersToolBarAreNotStored) {
    WindowManager wm;
    ASSERT_TRUE(wm.Start(GetParam()));
    Process dockProcess, normalProcess;
    HWND dock = StartTyped(dockProcess, "a dock", 300, 200, "_NET_WM_WINDOW_TYPE_DOCK");
    HWND normal = StartTyped(normalProcess, "a normal", 40, 40, "_NET_WM_WINDOW_TYPE_NORMAL");
    ASSERT_NE(dock, 0u);
    ASSERT_NE(normal, 0u);
    // The handle of the manager's frame, whose entry is compared below.
    normal = FramedTop("a normal", wm.Running());
    ASSERT_NE(normal, 0u);
    ASSERT_EQ(PmQueryWindowType(dock), PMWT_DOCK);
    // The manager's own windows on the desktop: fluxbox shows its tool bar.
    std::vector<HWND> own;
    for (HWND h : TopWindows())
        if (PmQueryWindowType(h) == PMWT_MANAGER && WinIsWindowVisible(h))
            own.push_back(h);
    if (GetParam() == "fluxbox") {
        ASSERT_FALSE(own.empty()) << "fluxbox's tool bar";
    }
    ASSERT_TRUE(StartHost());

    HWND box = OpenSaveBox();
    ASSERT_NE(box, 0u);
    size_t windowsBefore = TopWindows().size();
    ASSERT_TRUE(SaveWithBox(box, 2, "desk"));
    size_t windowsAfter = TopWindows().size();
    ASSERT_TRUE(CloseSaveBox(box));
    std::optional<Bytes> bytes = ProfileValue("WndGroup2");
    ASSERT_TRUE(bytes);
    std::optional<StoredGroup> g = ParseGroup(*bytes);
    ASSERT_TRUE(g) << "not a whole record of " << bytes->size() << " bytes";

    auto stored = [&](const std::string& text, const std::string& cls) {
        return std::count_if(g->entries.begin(), g->entries.end(),
                             [&](const StoredEntry& e) { return e.text == text && e.cls == cls; });
    };
    EXPECT_EQ(stored("a dock", StoredClass(dock)), 0) << "the dock is stored";
    for (HWND h : own)
        EXPECT_EQ(stored(TextOf(h), StoredClass(h)), 0)
            << "the manager's window " << std::hex << h << " is stored";
    // Counted all the same: windowCount is every window enumerated.
    EXPECT_TRUE(g->windowCount == windowsBefore || g->windowCount == windowsAfter)
        << g->windowCount << " " << windowsBefore;
    EXPECT_GE(g->windowCount, g->entries.size() + 1 + own.size());

    // The window beside them, byte for byte as it is.
    auto it = std::find_if(g->entries.begin(), g->entries.end(),
                           [](const StoredEntry& e) { return e.text == "a normal"; });
    ASSERT_NE(it, g->entries.end());
    char kind = WinWindowFromID(normal, FID_CLIENT) ? 'W' : 'N';
    Bytes want = EntryOf(kind, 0x04 | 0x08, 1, PosOf(normal), "a normal", StoredClass(normal));
    ASSERT_LE(it->offset + want.size(), bytes->size());
    EXPECT_EQ(
        Bytes(bytes->begin() + long(it->offset), bytes->begin() + long(it->offset + want.size())),
        want);
}

INSTANTIATE_TEST_SUITE_P(Managers, DesktopWindowsSaveTest, ::testing::ValuesIn(WindowManagers()),
                         WindowManagerName());

} // namespace
} // namespace grouptest
