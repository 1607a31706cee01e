// Texts of windows of another process and of foreign clients, also while an
// enumeration is open: every answer is the window's as it stands when it is
// asked, whether its procedure gives it or the server's properties do.
#include "wintest.h"

#include <csignal>
#include <xcb/xcb.h>

using namespace wintest;

namespace {

std::string TextOf(HWND h) {
    char buf[200] = "?";
    WinQueryWindowText(h, sizeof buf, buf);
    return buf;
}

// Runs f with an enumeration of the desktop open, as a walk has.
template <class F> void InWalk(F f) {
    HENUM e = WinBeginEnumWindows(HWND_DESKTOP);
    ASSERT_NE(e, 0u);
    f();
    EXPECT_TRUE(WinEndEnumWindows(e));
}

class Texts : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        ASSERT_TRUE(peer.Start());
    }
    std::string Tell(const std::string& cmd, HWND h, const std::string& arg = "") {
        return peer.Ask(cmd + " " + Hex(h) + (arg.empty() ? "" : " " + arg));
    }
    Peer peer;
};

} // namespace

TEST_F(Texts, ChangesInAnotherProcessAreSeenAtOnce) {
    // Classes whose procedures answer text queries with the window text.
    for (const char* cls : {"Plain", "#5", "#3"}) {
        SCOPED_TRACE(cls);
        HWND h = peer.Create(0, cls, "alpha", 10, 10, 50, 20);
        ASSERT_NE(h, 0u);
        EXPECT_EQ(TextOf(h), "alpha");
        InWalk([&] {
            EXPECT_EQ(TextOf(h), "alpha");
            ASSERT_EQ(Tell("settext", h, "beta"), "ok");
            EXPECT_EQ(TextOf(h), "beta");
            EXPECT_EQ(WinQueryWindowTextLength(h), 4);
            ASSERT_EQ(Tell("settext", h, "-"), "ok");
            EXPECT_EQ(TextOf(h), "");
        });
        ASSERT_EQ(Tell("settext", h, "gamma"), "ok");
        EXPECT_EQ(TextOf(h), "gamma");
        char small[4];
        EXPECT_EQ(WinQueryWindowText(h, sizeof small, small), 3);
        EXPECT_STREQ(small, "gam");
    }
}

TEST_F(Texts, ASubclassedWindowIsAskedAlsoInAWalkBegunBefore) {
    HWND h = peer.Create(0, "Plain", "alpha", 10, 10, 50, 20);
    ASSERT_NE(h, 0u);
    InWalk([&] {
        EXPECT_EQ(TextOf(h), "alpha");
        ASSERT_EQ(Tell("subclass", h), "ok");
        EXPECT_EQ(TextOf(h), "sub:alpha");
        ASSERT_EQ(Tell("settext", h, "beta"), "ok");
        EXPECT_EQ(TextOf(h), "sub:beta");
    });
    EXPECT_EQ(TextOf(h), "sub:beta");
    std::string log = Tell("log", h);
    EXPECT_NE(log.find(" " + std::to_string(WM_QUERYWINDOWPARAMS)), std::string::npos) << log;
    // Back to the default procedure: its text again.
    InWalk([&] {
        ASSERT_EQ(Tell("unsubclass", h), "ok");
        EXPECT_EQ(TextOf(h), "beta");
    });
    EXPECT_EQ(TextOf(h), "beta");
}

TEST_F(Texts, AWindowThatIsGoneHasNoText) {
    HWND h = peer.Create(0, "Plain", "alpha", 10, 10, 50, 20);
    HWND other = peer.Create(0, "Plain", "other", 10, 10, 50, 20);
    ASSERT_TRUE(h && other);
    InWalk([&] {
        EXPECT_EQ(TextOf(h), "alpha");
        ASSERT_EQ(Tell("destroy", h), "ok");
        char buf[20] = "?";
        EXPECT_EQ(WinQueryWindowText(h, sizeof buf, buf), 0);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(WinQueryWindowTextLength(h), 0);
        EXPECT_EQ(TextOf(other), "other");
    });
    EXPECT_EQ(TextOf(h), "");
}

TEST_F(Texts, WindowsOfAProcessThatEndedHaveNoText) {
    HWND h = peer.Create(0, "Plain", "alpha", 10, 10, 50, 20);
    ASSERT_NE(h, 0u);
    InWalk([&] {
        EXPECT_EQ(TextOf(h), "alpha");
        // Killed: it destroys nothing itself.
        peer.p.Kill(SIGKILL);
        EXPECT_EQ(peer.p.Wait(10s), 128 + SIGKILL);
        EXPECT_EQ(TextOf(h), "");
    });
    EXPECT_EQ(TextOf(h), "");
}

TEST_F(Texts, AWalkSeesTextsOfWindowsMadeAndChangedMeanwhile) {
    HWND a = peer.Create(0, "Plain", "one", 10, 10, 50, 20);
    ASSERT_NE(a, 0u);
    InWalk([&] {
        HWND b = peer.Create(0, "Plain", "two", 10, 10, 50, 20);
        ASSERT_NE(b, 0u);
        EXPECT_EQ(TextOf(b), "two");
        EXPECT_EQ(TextOf(a), "one");
        // A change of another window makes every text of the walk read afresh.
        ASSERT_EQ(Tell("settext", b, "three"), "ok");
        EXPECT_EQ(TextOf(b), "three");
        EXPECT_EQ(TextOf(a), "one");
        ASSERT_EQ(Tell("settext", a, "four"), "ok");
        EXPECT_EQ(TextOf(a), "four");
    });
}

// PmQueryWalkText answers only what a text query would get at that moment;
// any other window is for the query to ask.
TEST_F(Texts, AWalkTellsATextOnlyWhenItIsTheOneTheWindowGives) {
    HWND plain = peer.Create(0, "Plain", "alpha", 10, 10, 50, 20);
    HWND sub = peer.Create(0, "Plain", "beta", 10, 10, 50, 20);
    HWND mine = Make(HWND_DESKTOP, 10, 10, 50, 20, "mine");
    HWND gone = peer.Create(0, "Plain", "gone", 10, 10, 50, 20);
    ASSERT_TRUE(plain && sub && mine && gone);
    ASSERT_EQ(Tell("subclass", sub), "ok");
    auto walkText = [](HWND h, SHORT cch) {
        char buf[100] = "untouched";
        SHORT n = PmQueryWalkText(h, cch, buf);
        return n < 0 ? std::to_string(n) + " " + buf : buf;
    };
    EXPECT_EQ(walkText(plain, 100), "-1 untouched") << "no walk is open";
    InWalk([&] {
        struct Case {
            const char* what;
            HWND h;
            SHORT cch;
            std::string want;
        } cases[] = {
            {"another process's window", plain, 100, "alpha"},
            {"cut", plain, 3, "al"},
            {"room for the NUL alone", plain, 1, ""},
            {"no room at all", plain, 0, "-1 untouched"},
            {"its procedure answers", sub, 100, "-1 untouched"},
            {"this process's window", mine, 100, "-1 untouched"},
            {"not a window", HWND(0x7FFF0001), 100, "-1 untouched"},
        };
        for (const Case& c : cases)
            EXPECT_EQ(walkText(c.h, c.cch), c.want) << c.what;
        EXPECT_EQ(TextOf(sub), "sub:beta");
        ASSERT_EQ(Tell("destroy", gone), "ok");
        EXPECT_EQ(walkText(gone, 100), "-1 untouched") << "destroyed since the walk began";
        // Changed meanwhile: never the walk's old text.
        ASSERT_EQ(Tell("settext", plain, "gamma"), "ok");
        std::string now = walkText(plain, 100);
        EXPECT_TRUE(now == "gamma" || now == "-1 untouched") << now;
        EXPECT_EQ(TextOf(plain), "gamma");
        // Its process ended: it has no text to tell.
        peer.p.Kill(SIGKILL);
        EXPECT_EQ(peer.p.Wait(10s), 128 + SIGKILL);
        EXPECT_EQ(walkText(plain, 100), "-1 untouched");
    });
}

TEST_F(Texts, ADefaultWindowAnswersWhileItsProcessIsBusy) {
    HWND plain = peer.Create(0, "Plain", "alpha", 10, 10, 50, 20);
    ASSERT_NE(plain, 0u);
    // Longer than a send waits: a text that comes at all came without one.
    ASSERT_EQ(peer.Ask("hang 4000"), "hanging");
    EXPECT_EQ(TextOf(plain), "alpha");
    std::string line;
    ASSERT_TRUE(peer.ReadLine(line, 10s));
    EXPECT_EQ(line, "woke");
}

namespace {

// A top-level window of a plain X client, with the properties given.
struct ForeignCase {
    const char* wmName;  // null: none
    const char* netName; // null: none
    const char* wmClass; // null: none
    bool fixedSize;
    const char* text; // what pm answers
    const char* cls;
};

class ForeignTexts : public WinTest {
  protected:
    void SetUp() override {
        WinTest::SetUp();
        c = xcb_connect(nullptr, nullptr);
        ASSERT_FALSE(xcb_connection_has_error(c));
        screen = xcb_setup_roots_iterator(xcb_get_setup(c)).data;
    }
    void TearDown() override {
        xcb_disconnect(c);
        WinTest::TearDown();
    }
    xcb_atom_t AtomOf(const char* name) {
        xcb_intern_atom_reply_t* r =
            xcb_intern_atom_reply(c, xcb_intern_atom(c, 0, uint16_t(strlen(name)), name), nullptr);
        xcb_atom_t a = r ? r->atom : 0;
        free(r);
        return a;
    }
    void Prop(xcb_window_t w, xcb_atom_t prop, xcb_atom_t type, int format, const void* data,
              uint32_t n) {
        xcb_change_property(c, XCB_PROP_MODE_REPLACE, w, prop, type, uint8_t(format), n, data);
    }
    xcb_window_t Make(xcb_window_t parent, const ForeignCase& fc) {
        xcb_window_t w = xcb_generate_id(c);
        xcb_create_window(c, XCB_COPY_FROM_PARENT, w, parent, 5, 5, 60, 40, 0,
                          XCB_WINDOW_CLASS_INPUT_OUTPUT, XCB_COPY_FROM_PARENT, 0, nullptr);
        if (fc.wmName)
            Prop(w, XCB_ATOM_WM_NAME, XCB_ATOM_STRING, 8, fc.wmName, uint32_t(strlen(fc.wmName)));
        if (fc.netName)
            Prop(w, AtomOf("_NET_WM_NAME"), AtomOf("UTF8_STRING"), 8, fc.netName,
                 uint32_t(strlen(fc.netName)));
        if (fc.wmClass) {
            std::string v = std::string("inst") + '\0' + fc.wmClass + '\0';
            Prop(w, XCB_ATOM_WM_CLASS, XCB_ATOM_STRING, 8, v.data(), uint32_t(v.size()));
        }
        if (fc.fixedSize) {
            uint32_t hints[18] = {16 | 32, 0, 0, 0, 0, 60, 40, 60, 40};
            Prop(w, XCB_ATOM_WM_NORMAL_HINTS, XCB_ATOM_WM_SIZE_HINTS, 32, hints, 18);
        }
        xcb_map_window(c, w);
        return w;
    }
    struct Seen {
        std::string text, cls;
        bool sizeable, visible;
        PID pid;
        bool operator==(const Seen&) const = default;
    };
    static Seen See(HWND h) {
        Seen s;
        s.text = TextOf(h);
        char cls[100] = "?";
        WinQueryClassName(h, sizeof cls, cls);
        s.cls = cls;
        ULONG style = WinQueryWindowULong(h, QWL_STYLE);
        s.sizeable = (style & FS_SIZEBORDER) != 0;
        s.visible = (style & WS_VISIBLE) != 0;
        TID tid = 0;
        s.pid = 0;
        WinQueryWindowProcess(h, &s.pid, &tid);
        return s;
    }
    xcb_connection_t* c = nullptr;
    xcb_screen_t* screen = nullptr;
};

} // namespace

TEST_F(ForeignTexts, AWalkSeesWhatEachWindowHas) {
    const ForeignCase cases[] = {
        {"plain", nullptr, nullptr, false, "plain", ""},
        {"old", "new", "Both", false, "new", "Both"},
        {nullptr, "only-net", nullptr, true, "only-net", ""},
        {nullptr, nullptr, "Fixed", true, "", "Fixed"},
        {nullptr, nullptr, nullptr, false, "", ""},
    };
    std::vector<HWND> tops;
    for (const ForeignCase& fc : cases)
        tops.push_back(HWND(Make(screen->root, fc)));
    // A child two levels down, named only.
    const ForeignCase kidCase{"kid", nullptr, nullptr, false, "kid", ""};
    HWND mid = HWND(Make(tops[0], {nullptr, nullptr, nullptr, false, "", ""}));
    HWND kid = HWND(Make(mid, kidCase));
    // Everything is at the server.
    free(xcb_get_input_focus_reply(c, xcb_get_input_focus(c), nullptr));

    std::vector<Seen> outside;
    for (HWND h : tops)
        outside.push_back(See(h));
    Seen kidOutside = See(kid);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(outside[i].text, cases[i].text);
        EXPECT_EQ(outside[i].cls, cases[i].cls);
        EXPECT_EQ(outside[i].sizeable, !cases[i].fixedSize);
        EXPECT_TRUE(outside[i].visible);
        EXPECT_EQ(outside[i].pid, PID(getpid()));
    }
    EXPECT_EQ(kidOutside.text, "kid");
    EXPECT_FALSE(kidOutside.sizeable); // not top-level

    InWalk([&] {
        for (size_t i = 0; i < tops.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(See(tops[i]), outside[i]);
        }
        EXPECT_EQ(See(kid), kidOutside);
    });
}

// pm's texts are Latin-1, or UTF-8 where their bytes are: other X clients
// read a pm window's title in both code pages, each converted.
TEST_F(ForeignTexts, ATitleReachesXInBothCodePages) {
    struct Case {
        const char* title;
        std::string wmName, netName;
    } cases[] = {
        {"caf\xe9", "caf\xe9", "caf\xc3\xa9"},
        {"caf\xc3\xa9", "caf\xe9", "caf\xc3\xa9"},
        {"\xe2\x82\xac 5", "? 5", "\xe2\x82\xac 5"}, // beyond Latin-1
    };
    auto read = [&](xcb_window_t w, xcb_atom_t prop) {
        xcb_get_property_reply_t* r = xcb_get_property_reply(
            c, xcb_get_property(c, 0, w, prop, XCB_GET_PROPERTY_TYPE_ANY, 0, 1024), nullptr);
        std::string v = r ? std::string(static_cast<const char*>(xcb_get_property_value(r)),
                                        size_t(xcb_get_property_value_length(r)))
                          : std::string();
        free(r);
        return v;
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.wmName);
        HWND h = WinTest::Make(HWND_DESKTOP, 10, 10, 50, 50, k.title);
        ASSERT_TRUE(h);
        EXPECT_EQ(read(xcb_window_t(h), XCB_ATOM_WM_NAME), k.wmName);
        EXPECT_EQ(read(xcb_window_t(h), AtomOf("_NET_WM_NAME")), k.netName);
        EXPECT_EQ(TextOf(h), k.title) << "pm keeps the text as it was given";
        WinDestroyWindow(h);
    }
}
