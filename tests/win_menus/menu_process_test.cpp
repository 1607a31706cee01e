// A menu of another process read and changed through records and texts in
// a segment given to that process, and through messages without pointers.
#include "menutest.h"

#include <cstring>

using namespace menutest;

namespace {

class MenuProcess : public MenuTest {
  protected:
    void SetUp() override {
        MenuTest::SetUp();
        Process::Options o;
        o.captureOutput = true;
        o.pipeInput = true;
        ASSERT_TRUE(peer.Start({TestBinPath("menu_peer")}, o));
        std::string line;
        ASSERT_TRUE(peer.ReadLine(line) && line == "ready") << line;
        std::string answer = Ask("make");
        unsigned long m = 0, s = 0;
        long pid = 0;
        ASSERT_EQ(sscanf(answer.c_str(), "menu %lx %lx %ld", &m, &s, &pid), 3) << answer;
        menu = HWND(m);
        sub = HWND(s);
        peerPid = PID(pid);
        // One giveable segment, given to the menu's process.
        ASSERT_EQ(DosAllocSeg(256, &sel, SEG_GIVEABLE), 0);
        SEL there = 0;
        ASSERT_EQ(DosGiveSeg(sel, peerPid, &there), 0);
        ASSERT_EQ(there, sel);
        shared = static_cast<char*>(MAKEP(sel, 0));
    }
    void TearDown() override {
        if (sel)
            DosFreeSeg(sel);
        MenuTest::TearDown();
    }
    std::string Ask(const std::string& cmd) {
        if (!peer.Write(cmd + "\n"))
            return {};
        std::string line;
        return peer.ReadLine(line) ? line : std::string();
    }
    Process peer;
    HWND menu = 0, sub = 0;
    PID peerPid = 0;
    SEL sel = 0;
    char* shared = nullptr;
};

} // namespace

TEST_F(MenuProcess, AnswersTextQueriesIntoAGivenSegment) {
    PID pid = 0;
    TID tid = 0;
    ASSERT_TRUE(WinQueryWindowProcess(menu, &pid, &tid));
    ASSERT_EQ(pid, peerPid) << "the menu is the other process's";
    struct Case {
        USHORT id, max;
        const char* text;
    } cases[] = {{11, 15, "Small ~Font"},
                 {10, 100, "~Open"},
                 {11, 6, "Small"},
                 {121, 50, "Deep ~One"},
                 {77, 50, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        memset(shared, 'x', 128);
        shared[0] = '\0';
        USHORT n = Short(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(c.id, c.max), shared));
        EXPECT_EQ(n, strlen(c.text));
        EXPECT_EQ(std::string(shared, n), c.text);
        EXPECT_EQ(shared[n], '\0');
    }
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMTEXTLENGTH, MPFROMSHORT(10), 0)), 5);
}

TEST_F(MenuProcess, AnswersItemQueriesIntoAGivenSegment) {
    auto* mi = reinterpret_cast<MENUITEM*>(shared);
    memset(mi, 0xCD, sizeof *mi);
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(12, FALSE), mi)));
    EXPECT_EQ(mi->iPosition, 3);
    EXPECT_EQ(mi->id, 12);
    EXPECT_EQ(mi->hwndSubMenu, sub);
    EXPECT_NE(mi->afStyle & MIS_SUBMENU, 0);
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(10, FALSE), mi)));
    EXPECT_EQ(mi->hwndSubMenu, 0u);
    EXPECT_EQ(mi->iPosition, 0);
    EXPECT_FALSE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(55, TRUE), mi)));
    // Messages without pointers go straight there.
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 4);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(1), 0)), 11);
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SETITEMATTR, MPFROM2SHORT(11, FALSE),
                                 MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED))));
    EXPECT_EQ(
        Short(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(11, FALSE), MPFROMSHORT(0xF020))),
        MIA_CHECKED);
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(121, TRUE), 0)));
}

TEST_F(MenuProcess, InsertsAndRenamesWithRecordAndTextInAGivenSegment) {
    auto* mi = reinterpret_cast<MENUITEM*>(shared);
    char* text = shared + 32;
    *mi = MENUITEM{1, MIS_TEXT, MIA_DISABLED, 13, 0, 0};
    strcpy(text, "~Inserted");
    EXPECT_EQ(Short(WinSendMsg(menu, MM_INSERTITEM, mi, text)), 1);
    EXPECT_EQ(Ask("text 13"), "text ~Inserted");
    strcpy(text, "Large ~Font");
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(11), text)));
    EXPECT_EQ(Ask("text 11"), "text Large ~Font");
    EXPECT_EQ(
        Short(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(13, FALSE), MPFROMSHORT(0xF020))),
        MIA_DISABLED);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_DELETEITEM, MPFROM2SHORT(13, FALSE), 0)), 4);
}

TEST_F(MenuProcess, RecordsAndTextsOutsideAGivenSegmentTravelWithTheMessage) {
    // Plain memory of this process: the records and texts are copied to the
    // menu's process and the answers back, so nothing there reads our memory.
    char text[64];
    memset(text, 'x', sizeof text);
    USHORT n = Short(WinSendMsg(menu, MM_QUERYITEMTEXT, MPFROM2SHORT(11, 40), text));
    EXPECT_EQ(std::string(text, n), "Small ~Font");
    EXPECT_EQ(text[n], '\0');
    MENUITEM mi;
    memset(&mi, 0xCD, sizeof mi);
    ASSERT_TRUE(Short(WinSendMsg(menu, MM_QUERYITEM, MPFROM2SHORT(12, FALSE), &mi)));
    EXPECT_EQ(mi.id, 12);
    EXPECT_EQ(mi.hwndSubMenu, sub);
    MENUITEM add{MIT_END, MIS_TEXT, 0, 14, 0, 0};
    char added[] = "~Added";
    EXPECT_EQ(Short(WinSendMsg(menu, MM_INSERTITEM, &add, added)), 4);
    EXPECT_EQ(Ask("text 14"), "text ~Added");
    char renamed[] = "Re~named";
    EXPECT_TRUE(Short(WinSendMsg(menu, MM_SETITEMTEXT, MPFROMSHORT(14), renamed)));
    EXPECT_EQ(Ask("text 14"), "text Re~named");
    MENUITEM separator{MIT_END, MIS_SEPARATOR, 0, 15, 0, 0};
    EXPECT_EQ(Short(WinSendMsg(menu, MM_INSERTITEM, &separator, nullptr)), 5);
    EXPECT_EQ(Short(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)), 6);
}
