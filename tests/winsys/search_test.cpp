// Searching the tree by class and text: class numbers and names, exact
// comparison, repeated searches over several processes, long texts.
#include "winsystest.h"

using namespace winsystest;

namespace {

class Search : public WinsysTest {
  protected:
    HWND Frame(const std::string& title) {
        return WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), WS_VISIBLE, 10, 10, 100, 80,
                               0, HWND_TOP, 1, nullptr, nullptr);
    }
};

// The windows of `among` in walk order.
std::vector<HWND> InWalkOrder(const std::vector<HWND>& among) {
    WalkLog log;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log);
    std::vector<HWND> out;
    for (const auto& s : Among(log, among))
        out.push_back(s.first);
    return out;
}

// Every window that repeated searches find, until the first 0.
std::vector<HWND> FindAll(PCSZ cls, PCSZ text) {
    std::vector<HWND> found;
    HWND at = HWND_DESKTOP;
    for (int i = 0; i < 200; ++i) {
        at = FindWindowByClassText(at, cls, text, FALSE);
        if (!at)
            return found;
        found.push_back(at);
    }
    ADD_FAILURE() << "the search never ended";
    return found;
}

} // namespace

TEST_F(Search, ClassAndTextCompareExactly) {
    HWND exact = Frame("Task List");
    HWND trailing = Frame("Task List ");
    HWND lower = Frame("task list");
    HWND shorter = Frame("Task Lis");
    // Not a frame, but the same title, and topmost of all.
    HWND other = Make(HWND_DESKTOP, 0, 0, 20, 20, "Task List");
    ASSERT_TRUE(exact && trailing && lower && shorter && other);
    struct Case {
        PCSZ cls;
        PCSZ text;
        HWND expected;
    };
    const Case cases[] = {
        {WC_FRAME, "Task List", exact}, // the class number form
        {"#1", "Task List", exact},     // the name the class reports
        {"Rec", "Task List", other},    // a registered class by name
        {nullptr, "Task List", other},  // any class: the topmost match
        {WC_FRAME, "Task List ", trailing},
        {WC_FRAME, "task list", lower},
        {WC_FRAME, "Task Lis", shorter},
        {WC_FRAME, "TASK LIST", 0},
        {WC_FRAME, "Task List  ", 0},
        {"#1 ", "Task List", 0},
        {"rec", "Task List", 0},
        {WC_BUTTON, "Task List", 0},
        {"#10", "Task List", 0},
        {WC_FRAME, "", 0},
    };
    for (const Case& c : cases) {
        std::string cls = uintptr_t(c.cls) >> 16 == 0xFFFF
                              ? "number " + std::to_string(uintptr_t(c.cls) & 0xFFFF)
                              : (c.cls ? c.cls : "(any)");
        EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, c.cls, c.text, FALSE), c.expected)
            << cls << " \"" << c.text << "\"";
    }
}

TEST_F(Search, WithNeitherClassNorTextTheNextWindowIsFound) {
    HWND low = Make(HWND_DESKTOP, 0, 0, 20, 20, "low");
    HWND top = Make(HWND_DESKTOP, 0, 0, 20, 20, "top");
    HWND kid = Make(top, 0, 0, 5, 5, "kid");
    WalkLog log;
    EnumWindowTree(HWND_DESKTOP, HWND_DESKTOP, RecordWalk, &log);
    ASSERT_FALSE(log.seen.empty());
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, nullptr, nullptr, FALSE), log.seen[0].first);
    EXPECT_EQ(FindWindowByClassText(top, nullptr, nullptr, FALSE), kid);
    EXPECT_EQ(FindWindowByClassText(kid, nullptr, nullptr, FALSE), low);
}

class SearchPeer : public WinsysPeerTest {
  protected:
    HWND Frame(const std::string& title) {
        return WinCreateWindow(HWND_DESKTOP, WC_FRAME, title.c_str(), WS_VISIBLE, 10, 10, 100, 80,
                               0, HWND_TOP, 1, nullptr, nullptr);
    }
};

TEST_F(SearchPeer, RepeatedSearchesVisitEveryMatchInWalkOrderThenEnd) {
    HWND mine1 = Frame("Dup");
    HWND theirs1 = peer.Frame("Dup");
    HWND mine2 = Frame("Dup");
    HWND theirs2 = peer.Frame("Dup");
    HWND notFrame = Make(HWND_DESKTOP, 0, 0, 20, 20, "Dup");
    HWND longer = peer.Frame("Dupe");
    ASSERT_TRUE(mine1 && theirs1 && mine2 && theirs2 && notFrame && longer);
    std::vector<HWND> frames{mine1, theirs1, mine2, theirs2};
    EXPECT_EQ(FindAll(WC_FRAME, "Dup"), InWalkOrder(frames));
    EXPECT_EQ(FindAll(WC_FRAME, "Dup").size(), 4u);
    // By class alone: every client of the peer, wherever it lies.
    HWND kid = peer.Window(WinWindowFromID(theirs1, FID_CLIENT), 5, "kid");
    ASSERT_NE(kid, 0u);
    std::vector<HWND> clients{WinWindowFromID(theirs1, FID_CLIENT),
                              WinWindowFromID(theirs2, FID_CLIENT),
                              WinWindowFromID(longer, FID_CLIENT), kid};
    EXPECT_EQ(FindAll("PeerClient", nullptr), InWalkOrder(clients));
    EXPECT_EQ(FindAll("PeerClient", nullptr).size(), 4u);
}

TEST_F(SearchPeer, TheFirstHundredCharactersOfALongerTextMatch) {
    std::string mineText(150, 'm');
    for (size_t i = 0; i < mineText.size(); ++i)
        mineText[i] = char('a' + i % 26);
    std::string theirText = "T" + mineText.substr(0, 119);
    HWND mine = Frame(mineText);
    HWND theirs = peer.Frame(theirText);
    ASSERT_TRUE(mine && theirs);
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, WC_FRAME, mineText.substr(0, 100).c_str(), 0),
              mine);
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, WC_FRAME, theirText.substr(0, 100).c_str(), 0),
              theirs);
    // Only the first 100 are read: one less does not match, nor does the whole.
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, WC_FRAME, mineText.substr(0, 99).c_str(), 0), 0u);
    EXPECT_EQ(FindWindowByClassText(HWND_DESKTOP, WC_FRAME, theirText.c_str(), 0), 0u);
}
