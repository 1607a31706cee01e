// The clipboard is the display's CLIPBOARD selection: what a field copies
// another client (xclip) reads, and what that client offers a field pastes.
// While xclip reads, the test thread is blocked waiting for xclip to end,
// so the answer comes from the process's clipboard thread alone.
#include "ctltest.h"

using namespace ctltest;

namespace {

class Clipboard : public CtlTest {
  protected:
    HWND Field(const char* text = "", ULONG style = 0) {
        return Make(WC_ENTRYFIELD, style, 20, 100, 300, 24, text);
    }
    // The clipboard's text as this process reads it; "<none>" for none.
    std::string Query() {
        if (!WinOpenClipbrd(hab))
            return "<not open>";
        uintptr_t p = WinQueryClipbrdData(hab, CF_TEXT);
        std::string s = p ? reinterpret_cast<const char*>(p) : "<none>";
        WinCloseClipbrd(hab);
        return s;
    }
};

TEST_F(Clipboard, TextCopiedInAFieldReachesAnotherClient) {
    HWND f = Field("copy this text");
    ASSERT_TRUE(f);
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(5, 9), 0);
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_COPY, 0, 0)));
    std::string got;
    ASSERT_TRUE(XclipOut(got));
    EXPECT_EQ(got, "this");
    EXPECT_EQ(Query(), "this") << "the own text, while this process owns the selection";
    // Ctrl+Ins copies, Shift+Del cuts.
    ASSERT_TRUE(Focus(f));
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 4), 0);
    ASSERT_TRUE(Keys({"ctrl+Insert"}));
    EXPECT_TRUE(PumpUntil([&] { return XclipOut(got) && got == "copy"; }));
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(4, 9), 0);
    ASSERT_TRUE(Keys({"shift+Delete"}));
    ASSERT_TRUE(WaitText(f, "copy text"));
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, " this");
}

// A field in another pm process.
class FieldPeer : public LinePeer {
  public:
    FieldPeer() : LinePeer("ctl_entry_peer") {}
};

TEST_F(Clipboard, CopyInOneProcessPasteInAnother) {
    FieldPeer peer;
    ASSERT_TRUE(peer.Start());
    // From the peer to here.
    ASSERT_EQ(peer.Ask("set peer's words"), "ok");
    ASSERT_EQ(peer.Ask("copy 7 12"), "copied 1");
    HWND f = Field("<>");
    ASSERT_TRUE(f);
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(1, 1), 0);
    EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_PASTE, 0, 0)));
    EXPECT_EQ(Text(f), "<words>");
    // From here to the peer, while this thread waits for its answer.
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 3), 0);
    ASSERT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_COPY, 0, 0)));
    EXPECT_EQ(peer.Ask("paste"), "text <wo");
    // The peer's copy is gone once this process owns the clipboard.
    EXPECT_EQ(Query(), "<wo");
}

TEST_F(Clipboard, CtrlLettersCutCopyAndPaste) {
    HWND f = Field("alpha beta");
    ASSERT_TRUE(f);
    ASSERT_TRUE(Focus(f));
    std::string got;
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 5), 0);
    ASSERT_TRUE(Keys({"ctrl+c"}));
    EXPECT_TRUE(PumpUntil([&] { return XclipOut(got) && got == "alpha"; })) << got;
    EXPECT_EQ(Text(f), "alpha beta");
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(5, 10), 0);
    ASSERT_TRUE(Keys({"ctrl+x"}));
    ASSERT_TRUE(WaitText(f, "alpha"));
    EXPECT_TRUE(XclipOut(got));
    EXPECT_EQ(got, " beta");
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 0), 0);
    ASSERT_TRUE(Keys({"ctrl+v"}));
    EXPECT_TRUE(WaitText(f, " betaalpha"));
    EXPECT_EQ(Sel(f), std::make_pair(5, 5)) << "the cursor stands after the pasted text";
}

TEST_F(Clipboard, TextOfAnotherClientPastesIntoAField) {
    XclipIn xclip;
    ASSERT_TRUE(xclip.Start("from xclip"));
    HWND f = Field("[]");
    ASSERT_TRUE(f);
    ASSERT_TRUE(Focus(f));
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(1, 1), 0);
    ASSERT_TRUE(Keys({"shift+Insert"}));
    EXPECT_TRUE(WaitText(f, "[from xclip]"));
    EXPECT_EQ(Count(EN_CHANGE), 1);
    // EM_PASTE replaces the selection.
    WinSendMsg(f, EM_SETSEL, MPFROM2SHORT(0, 12), 0);
    EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_PASTE, 0, 0)));
    EXPECT_EQ(Text(f), "from xclip");
    EXPECT_EQ(Query(), "from xclip");
}

TEST_F(Clipboard, APasteIsCutToTheLimitAndToOneLine) {
    struct Case {
        const char* offered;
        int limit;
        const char* want;
        bool overflow;
    } cases[] = {
        {"first line\nsecond", 32, "first line", false},
        {"0123456789", 4, "0123", true},
        {"caf\xc3\xa9", 32, "caf\xe9", false}, // one byte a character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.want);
        XclipIn xclip;
        ASSERT_TRUE(xclip.Start(c.offered));
        HWND f = Field();
        ASSERT_TRUE(f);
        WinSendMsg(f, EM_SETTEXTLIMIT, MPFROMSHORT(c.limit), 0);
        ClearLog();
        EXPECT_TRUE(SHORT1FROMMR(WinSendMsg(f, EM_PASTE, 0, 0)));
        EXPECT_EQ(Text(f), c.want);
        EXPECT_EQ(Count(EN_OVERFLOW), c.overflow ? 1 : 0);
        WinDestroyWindow(f);
    }
}

TEST_F(Clipboard, TheTargetsOtherClientsAskFor) {
    // A Latin-1 text of the field ("café") in every form.
    ASSERT_TRUE(SetClipboard("caf\xe9"));
    struct Case {
        const char* target;
        std::string want;
    } cases[] = {{"UTF8_STRING", "caf\xc3\xa9"}, {"STRING", "caf\xe9"}, {"TEXT", "caf\xc3\xa9"}};
    for (const Case& c : cases) {
        std::string got;
        EXPECT_TRUE(XclipOut(got, c.target)) << c.target;
        EXPECT_EQ(got, c.want) << c.target;
    }
    std::string targets;
    ASSERT_TRUE(XclipOut(targets, "TARGETS"));
    for (const char* t : {"TARGETS", "UTF8_STRING", "STRING"})
        EXPECT_NE(targets.find(t), std::string::npos) << targets;
    std::string got;
    EXPECT_FALSE(XclipOut(got, "image/png")) << "a target it does not have is refused";
}

TEST_F(Clipboard, AnotherOwnerTakesOverAndEmptyingLeavesNothing) {
    ASSERT_TRUE(SetClipboard("ours"));
    EXPECT_EQ(Query(), "ours");
    {
        XclipIn xclip;
        ASSERT_TRUE(xclip.Start("theirs"));
        EXPECT_TRUE(WaitFor([&] { return Query() == "theirs"; })) << "the own text is gone";
    }
    ASSERT_TRUE(SetClipboard("ours again"));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    ASSERT_TRUE(WinEmptyClipbrd(hab));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    WinCloseClipbrd(hab);
    std::string got;
    EXPECT_FALSE(XclipOut(got)) << got;
}

TEST_F(Clipboard, TheDataStaysValidUntilEmptiedOrReopened) {
    XclipIn xclip;
    ASSERT_TRUE(xclip.Start("kept"));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    auto p = reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT));
    ASSERT_TRUE(p);
    EXPECT_STREQ(p, "kept");
    // Another read while open gives the same data, whatever the owner does.
    xclip.p.Kill();
    xclip.p.Wait();
    EXPECT_EQ(reinterpret_cast<const char*>(WinQueryClipbrdData(hab, CF_TEXT)), p);
    EXPECT_STREQ(p, "kept");
    WinCloseClipbrd(hab);
    // Reopened: the owner is gone, so there is nothing.
    EXPECT_EQ(Query(), "<none>");
}

TEST_F(Clipboard, CallsNeedTheClipboardOpen) {
    const char* text = "x";
    EXPECT_FALSE(WinSetClipbrdData(hab, uintptr_t(text), CF_TEXT, CFI_POINTER));
    EXPECT_EQ(WinQueryClipbrdData(hab, CF_TEXT), 0u);
    EXPECT_FALSE(WinEmptyClipbrd(hab));
    EXPECT_FALSE(WinCloseClipbrd(hab));
    ASSERT_TRUE(WinOpenClipbrd(hab));
    EXPECT_FALSE(WinSetClipbrdData(hab, uintptr_t(text), 99, CFI_POINTER)) << "unknown format";
    EXPECT_FALSE(WinSetClipbrdData(hab, 0, CF_TEXT, CFI_POINTER));
    EXPECT_TRUE(WinCloseClipbrd(hab));
}

TEST_F(Clipboard, AnotherThreadWaitsUntilTheClipboardIsClosed) {
    ASSERT_TRUE(WinOpenClipbrd(hab));
    std::atomic<bool> opened{false};
    std::thread other([&] {
        WinOpenClipbrd(0);
        opened = true;
        WinCloseClipbrd(0);
    });
    // The other thread is held as long as this one has it open; a round
    // trip through xclip shows that time passes meanwhile.
    std::string got;
    XclipOut(got);
    EXPECT_FALSE(opened);
    WinCloseClipbrd(hab);
    other.join();
    EXPECT_TRUE(opened);
}

} // namespace
