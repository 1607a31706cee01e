// How much of the tree a walk reads at once: a walk in every scope answers
// every question the same way, and a search by class, which reads most
// windows no further than their class, still finds windows of the class at
// any depth, of another pm process or of another X client.
#include "winsystest.h"

#include <cstring>
#include <memory>
#include <xcb/xcb.h>

using namespace winsystest;

namespace {

// Windows of another X client (not pm), each with WM_NAME and, when given,
// WM_CLASS; they last as long as the object.
class ForeignWindows {
  public:
    ForeignWindows() : c_(xcb_connect(nullptr, nullptr)) {
        if (!xcb_connection_has_error(c_))
            root_ = xcb_setup_roots_iterator(xcb_get_setup(c_)).data->root;
    }
    ~ForeignWindows() { xcb_disconnect(c_); }
    bool Ok() const { return root_ != 0; }
    xcb_window_t Root() const { return root_; }
    xcb_window_t Make(xcb_window_t parent, const std::string& name, const std::string& cls) {
        xcb_window_t w = xcb_generate_id(c_);
        xcb_create_window(c_, XCB_COPY_FROM_PARENT, w, parent, 3, 4, 40, 30, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8,
                            uint32_t(name.size()), name.data());
        if (!cls.empty()) {
            std::string both = "inst" + std::string(1, '\0') + cls + std::string(1, '\0');
            xcb_change_property(c_, XCB_PROP_MODE_REPLACE, w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8,
                                uint32_t(both.size()), both.data());
        }
        xcb_map_window(c_, w);
        // At the server before the test looks.
        free(xcb_get_input_focus_reply(c_, xcb_get_input_focus(c_), nullptr));
        return w;
    }

  private:
    xcb_connection_t* c_;
    xcb_window_t root_ = 0;
};

// What the walk's callback asks of a window, as one line.
std::string Describe(HWND h) {
    char cls[64] = "";
    WinQueryClassName(h, sizeof cls, cls);
    SWP swp{};
    WinQueryWindowPos(h, &swp);
    PID pid = 0;
    TID tid = 0;
    WinQueryWindowProcess(h, &pid, &tid);
    char line[400];
    snprintf(line, sizeof line, "%s \"%s\" style %lx at %ld,%ld %ldx%ld parent %lx pid %lu tid %lu",
             cls, TextAny(h).c_str(), (unsigned long)WinQueryWindowULong(h, QWL_STYLE), (long)swp.x,
             (long)swp.y, (long)swp.cx, (long)swp.cy,
             (unsigned long)WinQueryWindow(h, QW_PARENT, FALSE), (unsigned long)pid,
             (unsigned long)tid);
    return line;
}

struct Described {
    std::vector<HWND> among;
    std::vector<std::pair<HWND, std::string>> seen;
};

USHORT DescribeWalk(HWND h, SHORT, PVOID context) {
    auto* d = static_cast<Described*>(context);
    if (std::find(d->among.begin(), d->among.end(), h) != d->among.end())
        d->seen.push_back({h, Describe(h)});
    return 1;
}

class Scope : public WinsysPeerTest {
  protected:
    void SetUp() override {
        WinsysPeerTest::SetUp();
        // The test's own display is there from now on.
        xs = std::make_unique<ForeignWindows>();
        ForeignWindows& x = *xs;
        ASSERT_TRUE(x.Ok());
        // Another process's windows down to depth 3: a frame, its client,
        // a child of the client and one below that.
        frame = peer.Frame("Outer");
        ASSERT_NE(frame, 0u);
        client = WinWindowFromID(frame, FID_CLIENT);
        kid = peer.Window(client, 5, "kid");
        grandkid = peer.Window(kid, 6, "grandkid");
        ASSERT_TRUE(client && kid && grandkid);
        // A foreign tree of the same depth, one of them of the frame class.
        ftop = x.Make(x.Root(), "foreign top", "Top");
        fmid = x.Make(ftop, "foreign mid", "");
        fdeep = x.Make(fmid, "Parlanizer", "#1");
        fdeeper = x.Make(fdeep, "Parlanizer", "Other");
        among = {frame, client, kid, grandkid, HWND(ftop), HWND(fmid), HWND(fdeep), HWND(fdeeper)};
    }
    std::unique_ptr<ForeignWindows> xs;
    HWND frame = 0, client = 0, kid = 0, grandkid = 0;
    xcb_window_t ftop = 0, fmid = 0, fdeep = 0, fdeeper = 0;
    std::vector<HWND> among;
};

} // namespace

TEST_F(Scope, EveryScopeAnswersTheWalksQuestionsAlike) {
    Described whole;
    whole.among = among;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, DescribeWalk, &whole);
    ASSERT_EQ(whole.seen.size(), among.size());
    // A lean walk: no window is of the class, so every answer beyond the
    // class is read when asked.
    struct Case {
        USHORT scope;
        PCSZ cls;
    };
    const Case cases[] = {{ENS_LEVEL, nullptr},
                          {ENS_TREE, nullptr},
                          {ENS_CLASS, "NoSuchClass"},
                          {ENS_CLASS, "PeerClient"},
                          {ENS_CLASS, "#1"}};
    for (const Case& c : cases) {
        Described d;
        d.among = among;
        EnumWindowTreeIn(c.scope, c.cls, HWND_DESKTOP, HWND_DESKTOP, DescribeWalk, &d);
        EXPECT_EQ(d.seen, whole.seen) << "scope " << c.scope << " " << (c.cls ? c.cls : "");
    }
}

TEST_F(Scope, ASearchByClassFindsWindowsOfTheClassAtAnyDepth) {
    struct Case {
        PCSZ cls;
        PCSZ text;
        HWND expected;
    };
    const Case cases[] = {
        {"PeerClient", "grandkid", grandkid}, // another pm process, depth 3
        {"PeerClient", "kid", kid},
        {"PeerClient", nullptr, client},
        {WC_FRAME, "Outer", frame},
        {WC_FRAME, "Parlanizer", HWND(fdeep)}, // another X client, depth 2
        {"#1", "Parlanizer", HWND(fdeep)},
        {"Other", "Parlanizer", HWND(fdeeper)},
        {"Top", "foreign top", HWND(ftop)},
        {"PeerClient", "Outer", 0}, // the text of another class
        {WC_FRAME, "foreign mid", 0},
        {"Other", "foreign mid", 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, c.cls, c.text, FALSE), c.expected)
            << c.cls << " \"" << (c.text ? c.text : "(any)") << "\"";
    // A text changed since is read as it is now.
    HWND renamed = peer.Window(client, 7, "before");
    ASSERT_NE(renamed, 0u);
    ASSERT_TRUE(WinSetWindowText(renamed, "after"));
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, "PeerClient", "after", FALSE), renamed);
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, "PeerClient", "before", FALSE), 0u);
}

TEST(ScopeArgs, AClassScopeNeedsAClassAndScopesAreThree) {
    EXPECT_FALSE(PmSetEnumScope(ENS_CLASS, nullptr));
    EXPECT_FALSE(PmSetEnumScope(3, "x"));
    EXPECT_TRUE(PmSetEnumScope(ENS_TREE, nullptr));
    EXPECT_TRUE(PmSetEnumScope(ENS_LEVEL, nullptr));
}
