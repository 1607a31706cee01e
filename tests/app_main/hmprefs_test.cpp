// The DeroDize preferences on the real program: the minutes, the picture's
// path, the program along PATH, the password learnt from the keys typed,
// and what Save stores in the options and the profile strings.
#include "mainwin.h"

#include "app/ids.h"

#include <sstream>

namespace mainwintest {
namespace {

class HideModePrefsTest : public MainWinTest {
  protected:
    HWND Open() {
        Command(ID_HIDEMODE_PREFERENCES);
        HWND box = 0;
        WaitFor(
            [&] {
                box = FindTop("Parlan DeroDize Options");
                return box && WinIsWindowVisible(box);
            },
            10s, 5ms);
        return box;
    }
    bool Closed(HWND box) {
        return WaitFor([&] { return !WinIsWindow(hab, box) || !WinIsWindowVisible(box); }, 5s);
    }
    bool TypeInto(HWND box, USHORT id, const std::string& text) {
        HWND field = WinWindowFromID(box, id);
        if (!ClickOn(field) || !WaitFor([&] { return XInputFocus() == field; }, 5s, 5ms))
            return false;
        WinSendMsg(field, EM_SETSEL, MPFROM2SHORT(0, 1000), 0);
        if (!Xdo({"key", "Delete"}))
            return false;
        if (!text.empty() && !Xdo({"type", "--delay", "5", "--", text}))
            return false;
        // Typed once the field holds it: the keys come one by one.
        return WaitFor([&] { return TextOf(field) == text; }, 5s);
    }
    // The stored options, byte by byte; empty when there are none.
    std::vector<int> Stored() {
        std::string out;
        std::vector<int> bytes;
        if (RunCommand({BinPath("pmprf"), "get", "DoradoVE", "ParlanOptions"}, &out) != 0)
            return bytes;
        std::istringstream in(out);
        for (std::string b; in >> b;)
            bytes.push_back(std::stoi(b, nullptr, 16));
        return bytes;
    }
    int Word(size_t offset) {
        std::vector<int> b = Stored();
        return b.size() == 58 ? SHORT(b[offset] | b[offset + 1] << 8) : -99999;
    }
    std::string ProfileString(const std::string& key) {
        std::string out;
        if (RunCommand({BinPath("pmprf"), "get", "DoradoVE", key}, &out) != 0)
            return "<none>";
        std::string text;
        std::istringstream in(out);
        for (std::string b; in >> b;)
            if (int c = std::stoi(b, nullptr, 16))
                text += char(c);
        return text;
    }
    HWND MessageUp(const std::string& title) {
        HWND m = 0;
        WaitFor(
            [&] {
                m = FindTop(title);
                return m && WinIsWindowVisible(m);
            },
            10s, 5ms);
        return m;
    }
    static constexpr size_t kMinutes = 48;
};

TEST_F(HideModePrefsTest, MinutesAreCheckedAndAWrongValueKeepsTheBoxOpen) {
    ASSERT_TRUE(StartHost());
    struct Case {
        const char* typed;
        int stored; // -1: message 6, nothing stored
    } cases[] = {{"0", 0},   {"", 0},   {"32767", 32767}, {"32768", -1}, {"-1", -1},
                 {"ab", -1}, {"+5", 5}, {" 7", 7},        {"15", 15}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND box = Open();
        ASSERT_NE(box, 0u);
        const int before = Word(kMinutes);
        ASSERT_TRUE(TypeInto(box, 47, c.typed));
        ASSERT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 47)) == c.typed; }, 5s));
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
        if (c.stored < 0) {
            HWND m = MessageUp("Parlan - Error #6");
            ASSERT_NE(m, 0u);
            WinPostMsg(m, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
            EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, m); }, 5s));
            EXPECT_TRUE(WinIsWindowVisible(box));
            EXPECT_EQ(Word(kMinutes), before);
            WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
            EXPECT_TRUE(Closed(box));
        } else {
            EXPECT_TRUE(Closed(box));
            EXPECT_TRUE(WaitFor([&] { return Word(kMinutes) == c.stored; }, 5s)) << Word(kMinutes);
        }
    }
}

TEST_F(HideModePrefsTest, ThePictureAndTheProgramAreStoredAsProfileStrings) {
    ASSERT_TRUE(StartHost());
    // Only a check box changed: the options, and no profile string.
    HWND box = Open();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(ClickOn(WinWindowFromID(box, 40)));
    ASSERT_TRUE(WaitFor(
        [&] {
            return SHORT1FROMMR(WinSendMsg(WinWindowFromID(box, 40), BM_QUERYCHECK, 0, 0)) == 1;
        },
        5s));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
    EXPECT_TRUE(Closed(box));
    EXPECT_TRUE(WaitFor([&] { return (Word(50) & 0x01) != 0; }, 5s));
    EXPECT_EQ(ProfileString("BitmapPath"), "<none>");
    EXPECT_EQ(ProfileString("HideModeProgPath"), "<none>");

    struct Case {
        const char* bitmap;
        const char* program;
        const char* storedBitmap;
        const char* storedProgram;
    } cases[] = {
        {"c:\\pics\\sky", "xterm -e top", "C:\\PICS\\SKY.BMP", "XTERM -e top"},
        {"c:\\my.dir\\pic", "", "C:\\MY.DIR\\PIC.BMP", ""},
        {"d:pic.bmp", "", "D:PIC.BMP", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bitmap);
        box = Open();
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(TypeInto(box, 43, c.bitmap));
        ASSERT_TRUE(TypeInto(box, 44, c.program));
        ASSERT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 44)) == c.program; }, 5s));
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
        EXPECT_TRUE(Closed(box));
        EXPECT_TRUE(WaitFor([&] { return ProfileString("BitmapPath") == c.storedBitmap; }, 5s))
            << ProfileString("BitmapPath");
        if (*c.storedProgram) {
            EXPECT_EQ(ProfileString("HideModeProgPath"), c.storedProgram);
        }
    }
}

TEST_F(HideModePrefsTest, AProgramNotFoundIsSavedOnlyWhenTheUserSaysSo) {
    ASSERT_TRUE(StartHost());
    struct Case {
        const char* typed;
        const char* title;
        bool saveAnyway;
    } cases[] = {{"nosuchprogram /x", "Parlan - Error #29", false},
                 {"c:\\no\\where\\prog", "Parlan - Error #28", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typed);
        HWND box = Open();
        ASSERT_NE(box, 0u);
        ASSERT_TRUE(TypeInto(box, 44, c.typed));
        ASSERT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 44)) == c.typed; }, 5s));
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
        HWND m = MessageUp(c.title);
        ASSERT_NE(m, 0u);
        WinPostMsg(m, WM_COMMAND, MPFROMSHORT(c.saveAnyway ? MBID_OK : MBID_CANCEL), 0);
        EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, m); }, 5s));
        if (c.saveAnyway) {
            EXPECT_TRUE(Closed(box));
            EXPECT_TRUE(WaitFor(
                [&] { return ProfileString("HideModeProgPath") == "C:\\NO\\WHERE\\PROG"; }, 5s));
        } else {
            // The field shows the name in upper case, the parameters as typed.
            EXPECT_EQ(TextOf(WinWindowFromID(box, 44)), "NOSUCHPROGRAM /x");
            EXPECT_TRUE(WinIsWindowVisible(box));
            EXPECT_EQ(ProfileString("HideModeProgPath"), "<none>");
            WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_CANCEL), 0);
            EXPECT_TRUE(Closed(box));
        }
    }
}

TEST_F(HideModePrefsTest, APasswordTypedIsLearntKeptAndRemoved) {
    ASSERT_TRUE(StartHost());
    auto passwordBytes = [&] {
        std::vector<int> b = Stored();
        return b.size() == 58 ? std::vector<int>(b.begin() + 8, b.begin() + 48)
                              : std::vector<int>();
    };
    const std::vector<int> none = passwordBytes();
    HWND box = Open();
    ASSERT_NE(box, 0u);
    // No password yet: Save/Remove is disabled.
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 48)));
    ASSERT_TRUE(TypeInto(box, 46, "Se cr"));
    ASSERT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 46)).size() == 5; }, 5s));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
    EXPECT_TRUE(Closed(box));
    ASSERT_TRUE(WaitFor([&] { return passwordBytes() != none; }, 5s));
    const std::vector<int> set = passwordBytes();

    // Saving with the field empty keeps it.
    box = Open();
    ASSERT_NE(box, 0u);
    EXPECT_TRUE(WinIsWindowEnabled(WinWindowFromID(box, 48)));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(DID_OK), 0);
    EXPECT_TRUE(Closed(box));
    EXPECT_EQ(passwordBytes(), set);

    // Remove with a password typed: the warning; Cancel keeps the box.
    box = Open();
    ASSERT_NE(box, 0u);
    ASSERT_TRUE(TypeInto(box, 46, "x"));
    ASSERT_TRUE(WaitFor([&] { return TextOf(WinWindowFromID(box, 46)).size() == 1; }, 5s));
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(48), 0);
    HWND m = MessageUp("DeroDize Preferences");
    ASSERT_NE(m, 0u);
    WinPostMsg(m, WM_COMMAND, MPFROMSHORT(MBID_CANCEL), 0);
    EXPECT_TRUE(WaitFor([&] { return !WinIsWindow(hab, m); }, 5s));
    EXPECT_TRUE(WinIsWindowVisible(box));
    EXPECT_EQ(passwordBytes(), set);
    // With Ok the typed text is ignored and the password goes.
    WinPostMsg(box, WM_COMMAND, MPFROMSHORT(48), 0);
    m = MessageUp("DeroDize Preferences");
    ASSERT_NE(m, 0u);
    WinPostMsg(m, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
    EXPECT_TRUE(Closed(box));
    EXPECT_TRUE(WaitFor([&] { return passwordBytes() == none; }, 5s));
    box = Open();
    ASSERT_NE(box, 0u);
    EXPECT_FALSE(WinIsWindowEnabled(WinWindowFromID(box, 48)));
    WinPostMsg(box, WM_CLOSE, 0, 0);
    EXPECT_TRUE(Closed(box));
}

} // namespace
} // namespace mainwintest
