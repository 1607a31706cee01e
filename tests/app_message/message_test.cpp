// The program's message table, its message boxes on the screen, the guard
// against a second box, and the small text helpers.
#include "apptest.h"

#include "resources/resources.h"

#include <cstring>

using namespace apptest;

namespace {


using AppMessages = AppTest;

std::string Title(int number) {
    return MESSAGE_TITLE_PREFIX + std::to_string(number);
}

std::string MessageText(USHORT number) {
    char text[300];
    WinLoadMessage(0, 0, number, sizeof text, text);
    return text;
}

} // namespace

TEST(AppTextHelpers, ParseDecimalTakesBlanksOneSignAndDigitsUpTo32767) {
    struct Case {
        const char* text;
        SHORT value;
        USHORT error;
    } cases[] = {
        {" -12", -12, 0},
        {"12 ", 0, 1}, // a trailing blank is no digit
        {"32768", 0, 1},
        {"32767", 32767, 0},
        {"-32767", -32767, 0},
        {"-32768", 0, 1},
        {"+5", 5, 0},
        {"   007", 7, 0},
        {"0", 0, 0},
        {"-0", 0, 0},
        {"", 0, 1},
        {"   ", 0, 1},
        {"-", 0, 1},
        {"+", 0, 1},
        {"--5", 0, 1},
        {"+-5", 0, 1},
        {"- 5", 0, 1},
        {"\t5", 0, 1}, // only the blank is skipped
        {"1a2", 0, 1},
        {"4294967302", 0, 1},              // 2^32 + 6: would wrap to 6 in 32 bits
        {"99999999999999999999999", 0, 1}, // far beyond any width
    };
    for (const Case& c : cases) {
        USHORT error = 0xBEEF;
        EXPECT_EQ(ParseDecimal(c.text, &error), c.value) << '"' << c.text << '"';
        EXPECT_EQ(error, c.error) << '"' << c.text << '"';
    }
}

TEST(AppTextHelpers, ParseHexUppercasesInPlaceAndRefusesNoCharacter) {
    struct Case {
        const char* text;
        ULONG value;
        const char* after;
    } cases[] = {
        {"1f", 31, "1F"},
        {"0", 0, "0"},
        {"", 0, ""},
        {"abc", 0xABC, "ABC"},
        {"FFFFFFFF", 0xFFFFFFFF, "FFFFFFFF"},
        {"0000FFFF", 0xFFFF, "0000FFFF"},
        {"10", 16, "10"},
        {"g", 'G' - 55, "G"},                             // past F: its code minus 55
        {"0x1A", 10 + 1 * 16 + ('X' - 55) * 256, "0X1A"}, // the x is a digit too
    };
    for (const Case& c : cases) {
        char buffer[32];
        strcpy(buffer, c.text);
        EXPECT_EQ(ParseHex(buffer), c.value) << '"' << c.text << '"';
        EXPECT_STREQ(buffer, c.after);
    }
}

TEST(AppTextHelpers, InsertPrefixMovesTheTextAndCopiesAtMostCountCharacters) {
    struct Case {
        const char* dest;
        const char* src;
        USHORT count;
        const char* result;
    } cases[] = {
        {"abc", "xyz", 0, "abc"},
        {"abc", "xyz", 2, "xyabc"},
        {"abc", "xyz", 3, "xyzabc"},
        {"abc", "x", 3, "xbcabc"}, // a shorter src leaves the moved text's start behind it
        {"abc", "", 2, "ababc"},
        {"", "xy", 2, "xy"},
        {"/Q\".", "Invalid Parlan startup parameter: \"", 35,
         "Invalid Parlan startup parameter: \"/Q\"."},
    };
    for (const Case& c : cases) {
        char buffer[80];
        memset(buffer, '#', sizeof buffer);
        strcpy(buffer, c.dest);
        InsertPrefix(buffer, c.src, c.count);
        EXPECT_STREQ(buffer, c.result) << '"' << c.dest << "\" + \"" << c.src << "\", " << c.count;
        EXPECT_EQ(buffer[strlen(c.result) + 1], '#') << "written past the text";
    }
    char buffer[8] = "abc";
    InsertPrefix(nullptr, "x", 1);
    InsertPrefix(buffer, nullptr, 1);
    EXPECT_STREQ(buffer, "abc");
}

TEST(AppTextHelpers, MakeLastRestoredTextMovesTheMnemonicAndEndsInP) {
    struct Case {
        const char* text;
        const char* result;
    } cases[] = {
        {"Postion To Window Group #~3 (work)\tCtrl+Shift+3",
         "~Postion To Window Group #3 (work)\tCtrl+Shift+P"},
        {"Postion To Window Group #~0 (unnamed)\tCtrl+Shift+0",
         "~Postion To Window Group #0 (unnamed)\tCtrl+Shift+P"},
        {"No mnemonic here\tCtrl+Shift+4", "No mnemonic here\tCtrl+Shift+4"},
        {"~A~B1", "~A~BP"}, // only the first tilde moves
        {"~", "~"},
        {"", ""},
    };
    for (const Case& c : cases) {
        char buffer[64];
        strcpy(buffer, c.text);
        MakeLastRestoredText(buffer);
        EXPECT_STREQ(buffer, c.result);
    }
    MakeLastRestoredText(nullptr);
}

TEST_F(AppMessages, TheTableHoldsNumbers0To47InThreeBundlesOfTheProgramsResources) {
    const PMRESOURCE* resources = PMRESOURCES();
    int bundles = 0;
    for (const PMRESOURCE* r = resources; r->type != 0; ++r)
        if (r->type == RT_MESSAGE) {
            ++bundles;
            EXPECT_EQ(r->cb, MESSAGE_BUNDLE * sizeof(PMTEXTENTRY));
        }
    EXPECT_EQ(bundles, 3);
    for (USHORT n = 0; n < MESSAGE_COUNT; ++n) {
        ASSERT_EQ(messageTable[n].id, n);
        // Every text loads whole into ShowMessage's buffer of 300 bytes.
        EXPECT_LT(strlen(messageTable[n].pszText), 300u) << n;
        EXPECT_EQ(MessageText(n), messageTable[n].pszText) << n;
    }
    EXPECT_EQ(MessageText(4),
              "Incorrect version of DORADOVE.DLL.\rCorrect version date is 07/16/90.\r"
              "Application aborted!");
    EXPECT_EQ(MessageText(16),
              "Could not find that ItemID in\r\"Start Program\"'s \"Group\" PullDown!");
    EXPECT_EQ(MessageText(33), "An error occurred while attempting to pass command line options to "
                               "first instance of DoradoVE!");
    for (USHORT n : {0, 9, 15, 20, 28, 29, 34, 47, 48})
        EXPECT_EQ(MessageText(n), "") << n;
}

TEST_F(AppMessages, ShowMessageShowsTheTextUnderItsNumberAndAnswersTheKey) {
    ULONG fcf = FCF_TITLEBAR;
    HWND client = 0;
    ASSERT_TRUE(WinRegisterClass(::hab, "AppOwner", WinDefWindowProc, 0, 0));
    HWND owner =
        WinCreateStdWindow(HWND_DESKTOP, WS_VISIBLE, &fcf, "AppOwner", "Owner", 0, 0, 0, &client);
    ASSERT_TRUE(owner);
    const char* invalid = "Invalid Parlan startup parameter: \"/Q\".\nSelect \"Ok\" to view valid "
                          "Parlan startup parameters.";
    struct Case {
        HWND owner;
        const char* text; // null: the table's
        USHORT number;
        USHORT style;
        const char* key;
        USHORT result;
    } cases[] = {
        {0, nullptr, 4, 0x1020, "Return", MBID_OK},
        {0, invalid, 9, 0x4011, "Escape", MBID_CANCEL},
        {0, invalid, 9, 0x4011, "Return", MBID_OK},
        {0, nullptr, 23, 0x5021, "Escape", MBID_CANCEL},
        {owner, nullptr, 8, 0x4020, "Return", MBID_OK},
        {0, nullptr, 20, 0x4020, "Return", MBID_OK}, // a number without text
        {0, nullptr, 12345, 0, "Return", MBID_OK},   // the title takes any number
    };
    for (const Case& c : cases) {
        std::string expected = c.text ? c.text : MessageText(c.number);
        BoxAnswerer answerer({{Title(c.number), c.key}});
        USHORT r = ShowMessage(c.owner, c.text, c.number, c.style);
        answerer.Finish();
        ASSERT_EQ(answerer.Seen().size(), 1u) << "message " << c.number;
        const BoxSeen& b = answerer.Seen()[0];
        EXPECT_EQ(b.text, expected) << "message " << c.number;
        EXPECT_EQ(b.owner, c.owner) << "message " << c.number; // 0: the desktop
        EXPECT_EQ(r, c.result) << "message " << c.number;
        EXPECT_EQ(b.boxOpenFlag, 1) << "message " << c.number;
        EXPECT_EQ(messageBoxOpen, 0) << "message " << c.number;
        EXPECT_TRUE(answerer.Unexpected().empty());
    }
    WinDestroyWindow(owner);
}

namespace {

// A window that asks for a second box when it gets WM_USER from the queue
// that the first box's loop dispatches.
std::atomic<int> nestedResult{-1};
std::atomic<bool> nestedCalled{false};

MRESULT NestingProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_USER) {
        nestedResult = ShowMessage(0, nullptr, 8, 0x4020);
        nestedCalled = true;
        return 0;
    }
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

TEST_F(AppMessages, ASecondBoxWhileOneIsOpenOnlyBeepsAndAnswers0) {
    ASSERT_TRUE(WinRegisterClass(::hab, "Nesting", NestingProc, 0, 0));
    HWND nesting = WinCreateWindow(HWND_OBJECT, "Nesting", "", 0, 0, 0, 0, 0, 0, HWND_TOP, 1,
                                   nullptr, nullptr);
    ASSERT_TRUE(nesting);
    auto alarms = [this] {
        int n = 0;
        for (const std::string& line : BeepLog())
            n += line == "alarm WARNING";
        return n;
    };
    std::vector<BoxSeen> during;
    int alarmsBefore = -1, alarmsAfter = -1;
    std::thread helper([&] {
        BoxSeen first;
        if (!WaitForBox(Title(4), &first))
            return;
        alarmsBefore = alarms();
        WinPostMsg(nesting, WM_USER, 0, 0);
        if (!WaitFor([&] { return nestedCalled.load(); }))
            return;
        alarmsAfter = alarms();
        during = BoxesTitled(MESSAGE_TITLE_PREFIX);
        Key("Return");
    });
    USHORT r = ShowMessage(0, nullptr, 4, 0x4020);
    helper.join();
    ASSERT_TRUE(nestedCalled);
    EXPECT_EQ(nestedResult, 0);
    EXPECT_EQ(alarmsAfter, alarmsBefore + 1);
    ASSERT_EQ(during.size(), 1u) << "only the first box is on the screen";
    EXPECT_EQ(during[0].title, Title(4));
    EXPECT_EQ(r, MBID_OK);
    EXPECT_EQ(messageBoxOpen, 0);
    // Once the first box is gone, the next one is shown again.
    BoxAnswerer answerer({{Title(8), "Return"}});
    EXPECT_EQ(ShowMessage(0, nullptr, 8, 0x4020), MBID_OK);
    answerer.Finish();
    EXPECT_EQ(answerer.Seen().size(), 1u);
    WinDestroyWindow(nesting);
}
