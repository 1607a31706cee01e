// The options record in a real profile file (read back with pmprf): the
// format check with its reset and conversion, loading, applying to a menu
// and saving, the password scrambling, and the group names.
#include "apptest.h"
#include "winlist_double.h"

#include "app/options.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <random>
#include <set>
#include <sstream>

using namespace apptest;

namespace {

using Bytes = std::vector<UCHAR>;

std::string Hex(const Bytes& bytes) {
    std::string out;
    char b[4];
    for (UCHAR c : bytes) {
        snprintf(b, sizeof b, "%02x", c);
        out += b;
    }
    return out;
}

template <typename T> Bytes BytesOf(const T& value, size_t size = sizeof(T)) {
    const UCHAR* p = reinterpret_cast<const UCHAR*>(&value);
    return Bytes(p, p + size);
}

// pmprf on the test's profile; its output without the last line feed.
int Prf(const std::vector<std::string>& args, std::string* out = nullptr) {
    std::vector<std::string> argv = {BinPath("pmprf")};
    argv.insert(argv.end(), args.begin(), args.end());
    std::string text;
    int rc = RunCommand(argv, &text);
    while (!text.empty() && text.back() == '\n')
        text.pop_back();
    if (out)
        *out = text;
    return rc;
}

bool Set(const std::string& key, const Bytes& value) {
    return Prf({"set", OPTIONS_APP, key, Hex(value)}) == 0;
}

// The bytes of a value as pmprf shows them; nullopt when there is none.
std::optional<Bytes> Get(const std::string& key) {
    std::string out;
    if (Prf({"get", OPTIONS_APP, key}, &out) != 0)
        return std::nullopt;
    Bytes bytes;
    std::istringstream in(out);
    for (std::string b; in >> b;)
        bytes.push_back(UCHAR(std::stoul(b, nullptr, 16)));
    return bytes;
}

// The keys under "DoradoVE" with their sizes, one "KEY SIZE" a line, sorted.
std::string Keys() {
    std::string out;
    Prf({"list", OPTIONS_APP}, &out);
    std::vector<std::string> lines;
    std::istringstream in(out);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    std::sort(lines.begin(), lines.end());
    std::string sorted;
    for (const std::string& line : lines)
        sorted += (sorted.empty() ? "" : "\n") + line;
    return sorted;
}

OPTIONS Defaults() {
    OPTIONS o;
    DefaultOptions(&o);
    return o;
}

// The stored record as the program reads it: both passwords unscrambled.
OPTIONS Decode(const Bytes& stored) {
    OPTIONS o;
    EXPECT_EQ(stored.size(), size_t(OPTIONS_SIZE));
    memset(&o, 0, sizeof o);
    memcpy(&o, stored.data(), std::min(stored.size(), sizeof o));
    UnscramblePassword(o.hideModePassword, PASSWORD_FIELD_SIZE);
    UnscramblePassword(o.deviceScanPassword, PASSWORD_FIELD_SIZE);
    return o;
}

// Two records are the same options: every word, and the passwords as texts.
::testing::AssertionResult SameOptions(const OPTIONS& a, const OPTIONS& b) {
    auto words = [](const OPTIONS& o) {
        return std::vector<int>{o.listMode,          o.soundFlags,      o.sortByHandle,
                                o.excludeIconTitles, o.hideModeMinutes, o.hideModeFlags,
                                o.repositionFlags,   o.beVerbose,       o.iconsStay};
    };
    if (words(a) != words(b))
        return ::testing::AssertionFailure() << "the words differ";
    if (strncmp(a.hideModePassword, b.hideModePassword, PASSWORD_FIELD_SIZE) != 0 ||
        strncmp(a.deviceScanPassword, b.deviceScanPassword, PASSWORD_FIELD_SIZE) != 0)
        return ::testing::AssertionFailure()
               << "passwords \"" << a.hideModePassword << "\" / \"" << b.hideModePassword << '"';
    return ::testing::AssertionSuccess();
}

std::string Title(int number) {
    return MESSAGE_TITLE_PREFIX + std::to_string(number);
}

std::string MessageText(USHORT number) {
    char text[300];
    WinLoadMessage(0, 0, number, sizeof text, text);
    return text;
}

// A password field as memory holds it: the text, a NUL, leftovers.
void PutText(PCH field, const std::string& text) {
    memset(field, 0x77, PASSWORD_FIELD_SIZE);
    memcpy(field, text.c_str(), text.size() + 1);
}

// The stored form of a record with both passwords scrambled.
Bytes Stored(OPTIONS o, size_t size = OPTIONS_SIZE) {
    ScramblePassword(o.hideModePassword, PASSWORD_FIELD_SIZE);
    ScramblePassword(o.deviceScanPassword, PASSWORD_FIELD_SIZE);
    return BytesOf(o, size);
}

const Bytes kGroupNames = [] {
    Bytes b(GROUP_NAMES_SIZE, 0);
    b[3 * GROUP_NAME_RECORD_SIZE] = 1;
    memcpy(&b[3 * GROUP_NAME_RECORD_SIZE + 2], "work", 4);
    return b;
}();
const Bytes kWindowGroup = {1, 2, 3, 4, 5, 6, 7, 8};

class Options_ : public AppTest {
  protected:
    void SetUp() override {
        AppTest::SetUp();
        ClearRefreshes();
        hwndMain = 0;
        hmodHook = 0;
        currentGroup = -1;
        memset(&Options, 0, sizeof Options);
        memset(&appliedOptions, 0, sizeof appliedOptions);
        unsetenv(SCRAMBLE_KEY_SETTING);
    }
    void FreshProfile() {
        std::error_code ec;
        std::filesystem::remove(ProfilePath(), ec);
    }
    // A profile whose every write fails: its directory is a file.
    void UnwritableProfile() {
        std::string path = WriteFile("not-a-directory", "x") + "/OS2.INI";
        setenv("PM_PROFILE", path.c_str(), 1);
    }
};

using ProfileFormat = Options_;
using LoadingOptions = Options_;
using Passwords = Options_;
using GroupNames = Options_;

} // namespace

TEST_F(ProfileFormat, AFirstStartAsksWithMessage23AndOkWritesFormat6AndTheDefaults) {
    BoxAnswerer answerer({{Title(23), "Return"}});
    USHORT r = CheckProfileFormat(OPTIONS_APP);
    answerer.Finish();
    EXPECT_EQ(r, 0);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, MessageText(23));
    EXPECT_TRUE(answerer.Unexpected().empty());

    EXPECT_EQ(Keys(), "FormatID 2\nParlanOptions 58");
    EXPECT_EQ(Get(FORMAT_KEY), Bytes({6, 0}));
    Bytes defaults = {23, 0, 0x12, 0, 0, 0, 0, 0};
    defaults.resize(48, 0); // both password fields: 20 zero bytes each
    for (UCHAR b : {15, 0, 2, 0, 0, 0, 0, 0, 1, 0})
        defaults.push_back(b);
    EXPECT_EQ(Get(OPTIONS_KEY), defaults);
    EXPECT_TRUE(SameOptions(Options, Defaults()));
    EXPECT_TRUE(SameOptions(appliedOptions, Defaults()));
}

TEST_F(ProfileFormat, AnUnknownFormatIsResetOnOkAndTheWholeSectionGoes) {
    struct Case {
        const char* what;
        std::optional<Bytes> format;
    } cases[] = {
        {"format 7", Bytes{7, 0}},
        {"format 3", Bytes{3, 0}},
        {"a value of 3 bytes", Bytes{6, 0, 0}},
        {"a value of 1 byte", Bytes{6}},
        {"an empty value", Bytes{}},
        {"no format value", std::nullopt},
    };
    for (const Case& c : cases) {
        FreshProfile();
        if (c.format) {
            ASSERT_TRUE(Set(FORMAT_KEY, *c.format)) << c.what;
        }
        ASSERT_TRUE(Set(GROUP_NAMES_KEY, kGroupNames));
        ASSERT_TRUE(Set("WndGroup3", kWindowGroup));
        ASSERT_TRUE(Set(OPTIONS_KEY, Stored(Defaults())));
        BoxAnswerer answerer({{Title(23), "Return"}});
        USHORT r = CheckProfileFormat(OPTIONS_APP);
        answerer.Finish();
        EXPECT_EQ(r, 0) << c.what;
        EXPECT_EQ(answerer.Seen().size(), 1u) << c.what;
        EXPECT_TRUE(answerer.Unexpected().empty()) << c.what;
        EXPECT_EQ(Keys(), "FormatID 2\nParlanOptions 58") << c.what;
        EXPECT_EQ(Get(FORMAT_KEY), Bytes({6, 0})) << c.what;
    }
}

TEST_F(ProfileFormat, CancelOfTheResetEndsTheProgramAndLeavesTheProfileAsItWas) {
    ASSERT_TRUE(Set(FORMAT_KEY, {7, 0}));
    ASSERT_TRUE(Set("WndGroup3", kWindowGroup));
    std::string before = ReadFile(ProfilePath());
    BoxAnswerer answerer({{Title(23), "Escape"}});
    USHORT r = CheckProfileFormat(OPTIONS_APP);
    answerer.Finish();
    EXPECT_EQ(r, 1);
    EXPECT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(ReadFile(ProfilePath()), before);
}

TEST_F(ProfileFormat, Format6GoesOnWithoutAQuestionOrAWrite) {
    ASSERT_TRUE(Set(FORMAT_KEY, {6, 0}));
    std::string before = ReadFile(ProfilePath());
    BoxAnswerer answerer({});
    EXPECT_EQ(CheckProfileFormat(OPTIONS_APP), 0);
    answerer.Finish();
    EXPECT_TRUE(answerer.Unexpected().empty());
    EXPECT_EQ(ReadFile(ProfilePath()), before);
}

TEST_F(ProfileFormat, AFailedWriteOfTheFormatShowsMessage25AndEndsTheProgram) {
    UnwritableProfile();
    BoxAnswerer answerer({{Title(23), "Return"}, {Title(25), "Return"}});
    USHORT r = CheckProfileFormat(OPTIONS_APP);
    answerer.Finish();
    EXPECT_EQ(r, 1);
    ASSERT_EQ(answerer.Seen().size(), 2u);
    EXPECT_EQ(answerer.Seen()[1].text, MessageText(25));
    EXPECT_TRUE(answerer.Unexpected().empty());
}

TEST_F(ProfileFormat, Formats4And5AreConvertedWithoutAQuestionAndKeepEverythingElse) {
    struct Case {
        USHORT format;
        USHORT oldListMode;
        USHORT listMode;
    } cases[] = {
        {5, 1, 22}, {5, 0, 21}, {5, 23, 23}, {4, 1, 22}, {4, 0, 21}, {4, 7, 23},
    };
    for (const Case& c : cases) {
        FreshProfile();
        OPTIONS old;
        memset(&old, 0, sizeof old);
        old.listMode = c.oldListMode;
        old.soundFlags = SND_REPOSITION | SND_BEEP;
        old.sortByHandle = 1;
        old.excludeIconTitles = 1;
        PutText(old.hideModePassword, "secret");
        PutText(old.deviceScanPassword, "\x1f\x12\x2e\x13\x12\x14");
        old.hideModeMinutes = 30;
        old.hideModeFlags = HM_BLACKOUT | HM_KILL_PROGRAM;
        old.repositionFlags = REPOS_BYPASS_ACTIVE | REPOS_KEEP_COLORS;
        old.beVerbose = 1;
        ASSERT_TRUE(Set(FORMAT_KEY, {UCHAR(c.format), 0}));
        ASSERT_TRUE(Set(OPTIONS_KEY, Stored(old, OLD_OPTIONS_SIZE)));
        ASSERT_TRUE(Set(GROUP_NAMES_KEY, kGroupNames));
        ASSERT_TRUE(Set("WndGroup3", kWindowGroup));
        ASSERT_TRUE(Set(BITMAP_PATH_KEY, {'C', ':', '\\', 'A', '.', 'B', 'M', 'P', 0}));

        BoxAnswerer answerer({});
        USHORT r = CheckProfileFormat(OPTIONS_APP);
        answerer.Finish();
        EXPECT_EQ(r, 0);
        EXPECT_TRUE(answerer.Unexpected().empty()) << "format " << c.format;

        OPTIONS expected = old;
        expected.listMode = c.listMode;
        expected.iconsStay = 1;
        EXPECT_EQ(Get(FORMAT_KEY), Bytes({6, 0}));
        std::optional<Bytes> stored = Get(OPTIONS_KEY);
        ASSERT_TRUE(stored);
        EXPECT_TRUE(SameOptions(Decode(*stored), expected))
            << "format " << c.format << " list mode " << c.oldListMode;
        EXPECT_TRUE(SameOptions(Options, expected));
        EXPECT_TRUE(SameOptions(appliedOptions, expected));
        EXPECT_EQ(Get(GROUP_NAMES_KEY), kGroupNames);
        EXPECT_EQ(Get("WndGroup3"), kWindowGroup);
        EXPECT_EQ(Keys(), "BitmapPath 9\nFormatID 2\nParlanGroupNames 110\nParlanOptions "
                          "58\nWndGroup3 8");
    }
}

TEST_F(ProfileFormat, AnOldFormatWithAShortRecordIsNotReadPastItsEnd) {
    // A 40-byte record under format 5 is no old record: it is offered for
    // the reset of message 10 like any unusable one.
    struct Case {
        const char* key;
        USHORT result;
        bool defaultsWritten;
    } cases[] = {{"Return", 0, true}, {"Escape", 1, false}};
    for (const Case& c : cases) {
        FreshProfile();
        OPTIONS old = Defaults();
        old.listMode = 1;
        Bytes shortRecord = BytesOf(old, 40);
        ASSERT_TRUE(Set(FORMAT_KEY, {5, 0}));
        ASSERT_TRUE(Set(OPTIONS_KEY, shortRecord));
        ASSERT_TRUE(Set(GROUP_NAMES_KEY, kGroupNames));
        BoxAnswerer answerer({{Title(10), c.key}});
        USHORT r = CheckProfileFormat(OPTIONS_APP);
        answerer.Finish();
        EXPECT_EQ(r, c.result) << c.key;
        ASSERT_EQ(answerer.Seen().size(), 1u) << c.key;
        EXPECT_EQ(answerer.Seen()[0].text, MessageText(10));
        EXPECT_TRUE(answerer.Unexpected().empty());
        EXPECT_EQ(Get(FORMAT_KEY), Bytes({6, 0}));
        if (c.defaultsWritten) {
            EXPECT_TRUE(SameOptions(Decode(*Get(OPTIONS_KEY)), Defaults()));
            EXPECT_TRUE(SameOptions(Options, Defaults()));
        } else {
            EXPECT_EQ(Get(OPTIONS_KEY), shortRecord);
        }
        EXPECT_EQ(Get(GROUP_NAMES_KEY), kGroupNames);
    }
}

TEST_F(LoadingOptions, ARecordOfAnotherSizeIsOfferedForTheResetAndCancelChangesNothing) {
    OPTIONS saved = Defaults();
    saved.soundFlags = SND_BEEP;
    PutText(saved.hideModePassword, "pw");
    struct Case {
        const char* what;
        std::optional<Bytes> record;
    } cases[] = {
        {"no record", std::nullopt},
        {"57 bytes", Stored(saved, 57)},
        {"59 bytes",
         [&] {
             Bytes b = Stored(saved);
             b.push_back(0);
             return b;
         }()},
    };
    for (const Case& c : cases) {
        for (const char* key : {"Escape", "Return"}) {
            FreshProfile();
            ASSERT_TRUE(Set(FORMAT_KEY, {6, 0}));
            if (c.record) {
                ASSERT_TRUE(Set(OPTIONS_KEY, *c.record));
            }
            std::string before = ReadFile(ProfilePath());
            OPTIONS options;
            memset(&options, 0xAB, sizeof options);
            BoxAnswerer answerer({{Title(10), key}});
            USHORT r = LoadOptions(OPTIONS_APP, OPTIONS_KEY, &options, 1);
            answerer.Finish();
            EXPECT_EQ(answerer.Seen().size(), 1u) << c.what;
            if (std::string(key) == "Escape") {
                EXPECT_EQ(r, 0) << c.what;
                EXPECT_EQ(options.listMode, 0xABAB) << c.what << ": untouched";
                EXPECT_EQ(ReadFile(ProfilePath()), before) << c.what;
            } else {
                EXPECT_EQ(r, 1) << c.what;
                EXPECT_TRUE(SameOptions(options, Defaults())) << c.what;
                EXPECT_TRUE(SameOptions(appliedOptions, Defaults())) << c.what;
                EXPECT_TRUE(SameOptions(Decode(*Get(OPTIONS_KEY)), Defaults())) << c.what;
            }
        }
    }
}

TEST_F(LoadingOptions, AUsableRecordIsReadWithItsPasswordsInTheClear) {
    OPTIONS saved = Defaults();
    saved.listMode = 22;
    saved.hideModeMinutes = 32767;
    PutText(saved.hideModePassword, "open sez");
    PutText(saved.deviceScanPassword, "\x18\x19\x12\x31");
    ASSERT_TRUE(Set(OPTIONS_KEY, Stored(saved)));
    OPTIONS options;
    BoxAnswerer answerer({});
    EXPECT_EQ(LoadOptions(OPTIONS_APP, OPTIONS_KEY, &options, 1), 1);
    answerer.Finish();
    EXPECT_TRUE(answerer.Unexpected().empty());
    EXPECT_TRUE(SameOptions(options, saved));
    EXPECT_STREQ(options.hideModePassword, "open sez");
    EXPECT_TRUE(SameOptions(appliedOptions, saved));
    // Without a prompt an unusable record becomes the defaults at once.
    ASSERT_TRUE(Set(OPTIONS_KEY, {1, 2, 3}));
    BoxAnswerer silent({});
    EXPECT_EQ(LoadOptions(OPTIONS_APP, OPTIONS_KEY, &options, 0), 1);
    silent.Finish();
    EXPECT_TRUE(silent.Unexpected().empty());
    EXPECT_TRUE(SameOptions(options, Defaults()));
    EXPECT_TRUE(SameOptions(Decode(*Get(OPTIONS_KEY)), Defaults()));
}

TEST_F(Passwords, AnyTextOfUpTo9CharactersSurvivesWhateverRandomBytesWereDrawn) {
    std::mt19937 gen(20240716);
    std::uniform_int_distribution<int> length(0, PASSWORD_MAX_LENGTH), ch(1, 255);
    for (int round = 0; round < 5000; ++round) {
        std::string text;
        for (int n = length(gen); n > 0; --n)
            text += char(ch(gen));
        CHAR field[PASSWORD_FIELD_SIZE];
        PutText(field, text);
        ScramblePassword(field, PASSWORD_FIELD_SIZE);
        if (text.empty()) {
            EXPECT_EQ(Bytes(field, field + 20), Bytes(20, 0));
        }
        UnscramblePassword(field, PASSWORD_FIELD_SIZE);
        ASSERT_EQ(std::string(field), text) << "round " << round;
    }
    // Each scrambling draws new random bytes: the stored forms of one text
    // differ, and every one of them reads back.
    std::set<Bytes> forms;
    EXPECT_TRUE(WaitFor([&] {
        CHAR field[PASSWORD_FIELD_SIZE];
        PutText(field, "123456789");
        ScramblePassword(field, PASSWORD_FIELD_SIZE);
        forms.insert(Bytes(field, field + PASSWORD_FIELD_SIZE));
        UnscramblePassword(field, PASSWORD_FIELD_SIZE);
        EXPECT_STREQ(field, "123456789");
        return forms.size() >= 10;
    }));
}

TEST_F(Passwords, EmptyFieldsStayZeroAndDamagedOnesReadAsNoPassword) {
    CHAR field[PASSWORD_FIELD_SIZE] = {};
    UnscramblePassword(field, PASSWORD_FIELD_SIZE);
    EXPECT_EQ(Bytes(field, field + 20), Bytes(20, 0));

    // Random stored fields never make the reading leave the field, and
    // whatever they decode to is a text of at most 9 characters.
    std::mt19937 gen(7);
    std::uniform_int_distribution<int> byte(0, 255);
    for (int round = 0; round < 5000; ++round) {
        UCHAR guarded[PASSWORD_FIELD_SIZE + 64];
        memset(guarded, 0xEE, sizeof guarded);
        PCH f = reinterpret_cast<PCH>(guarded + 32);
        for (int i = 0; i < PASSWORD_FIELD_SIZE; ++i)
            f[i] = CHAR(byte(gen));
        UnscramblePassword(f, PASSWORD_FIELD_SIZE);
        ASSERT_LE(strnlen(f, PASSWORD_FIELD_SIZE), size_t(PASSWORD_MAX_LENGTH)) << round;
        for (int i = 0; i < 32; ++i) {
            ASSERT_EQ(guarded[i], 0xEE) << "written before the field, round " << round;
            ASSERT_EQ(guarded[32 + PASSWORD_FIELD_SIZE + i], 0xEE) << "written after it";
        }
    }

    // A text too long for the stored form keeps its first nine characters.
    for (const char* text : {"abcdefghijkl", "abcdefghijklmnopqrst"}) {
        CHAR longField[PASSWORD_FIELD_SIZE] = {};
        // The second fills the field and has no NUL in it.
        memcpy(longField, text, std::min(strlen(text), size_t(PASSWORD_FIELD_SIZE)));
        ScramblePassword(longField, PASSWORD_FIELD_SIZE);
        UnscramblePassword(longField, PASSWORD_FIELD_SIZE);
        EXPECT_STREQ(longField, "abcdefghi");
    }
}

TEST_F(Passwords, TheScrambleKeyComesFromItsSettingWithTheBuiltInValueAsDefault) {
    struct Case {
        const char* setting; // null: not set
        bool sameAsDefault;
    } cases[] = {
        {nullptr, true}, {"0x5A", true},  {"90", true}, {"", true},     {"256", true},
        {"abc", true},   {"0x21", false}, {"7", false}, {"255", false}, {"0", false},
    };
    for (const Case& c : cases) {
        CHAR field[PASSWORD_FIELD_SIZE];
        PutText(field, "key");
        if (c.setting)
            setenv(SCRAMBLE_KEY_SETTING, c.setting, 1);
        else
            unsetenv(SCRAMBLE_KEY_SETTING);
        ScramblePassword(field, PASSWORD_FIELD_SIZE);
        CHAR copy[PASSWORD_FIELD_SIZE];
        memcpy(copy, field, sizeof copy);
        UnscramblePassword(copy, PASSWORD_FIELD_SIZE);
        EXPECT_STREQ(copy, "key") << "under the same setting " << (c.setting ? c.setting : "-");
        unsetenv(SCRAMBLE_KEY_SETTING);
        UnscramblePassword(field, PASSWORD_FIELD_SIZE);
        EXPECT_EQ(std::string(field) == "key", c.sameAsDefault)
            << "setting " << (c.setting ? c.setting : "-");
    }
}

TEST_F(GroupNames, TheCurrentGroupIsTheFirstSavedOf1To9ElseGroup0) {
    struct Case {
        const char* what;
        std::vector<int> saved; // groups with a nonzero first word
        SHORT current;
        bool highByte = false; // the word's nonzero byte is its second one
    } cases[] = {
        {"none", {}, -1},
        {"only 0", {0}, 0},
        {"0 and 4", {0, 4}, 4},
        {"2 and 7", {7, 2}, 2},
        {"only 9", {9}, 9},
        {"0 and 9", {9, 0}, 9},
        {"only 5 by its second byte", {5}, 5, true},
    };
    for (const Case& c : cases) {
        Bytes record(GROUP_NAMES_SIZE, 0);
        for (int g : c.saved)
            record[size_t(g * GROUP_NAME_RECORD_SIZE + (c.highByte ? 1 : 0))] = 1;
        // Bytes beyond the first word do not mark a group.
        record[6 * GROUP_NAME_RECORD_SIZE + 2] = 'x';
        ASSERT_TRUE(Set(GROUP_NAMES_KEY, record));
        UCHAR names[GROUP_NAMES_SIZE + 1];
        names[GROUP_NAMES_SIZE] = 0xEE;
        currentGroup = 42;
        ReadGroupNames(OPTIONS_APP, GROUP_NAMES_KEY, names);
        EXPECT_EQ(currentGroup, c.current) << c.what;
        EXPECT_EQ(Bytes(names, names + GROUP_NAMES_SIZE), record) << c.what;
        EXPECT_EQ(names[GROUP_NAMES_SIZE], 0xEE) << c.what;
    }
}

TEST_F(GroupNames, AMissingRecordOrOneOfAnotherSizeMeansNoGroup) {
    struct Case {
        const char* what;
        std::optional<Bytes> record;
    } cases[] = {
        {"missing", std::nullopt},
        {"109 bytes", Bytes(109, 1)},
        {"111 bytes", Bytes(111, 1)},
    };
    for (const Case& c : cases) {
        FreshProfile();
        if (c.record) {
            ASSERT_TRUE(Set(GROUP_NAMES_KEY, *c.record));
        }
        UCHAR names[GROUP_NAMES_SIZE];
        memset(names, 0xEE, sizeof names);
        currentGroup = 3;
        ReadGroupNames(OPTIONS_APP, GROUP_NAMES_KEY, names);
        EXPECT_EQ(currentGroup, -1) << c.what;
        EXPECT_EQ(Bytes(names, names + GROUP_NAMES_SIZE), Bytes(GROUP_NAMES_SIZE, 0xEE))
            << c.what << ": untouched";
    }
}

namespace {

// A window standing for the main dialog, with the action bar's drop-downs
// Display (0), SaveScreen (1) and Goodies (3), and the DORADOVE module of
// these tests.
class ApplyingOptions : public Options_ {
  protected:
    void SetUp() override {
        Options_::SetUp();
        setenv("LIBPATH", APP_OPTIONS_MODULE_DIR, 1);
        ASSERT_TRUE(WinRegisterClass(::hab, "AppMain", WinDefWindowProc, 0, 0));
        hwndMain = WinCreateWindow(HWND_DESKTOP, "AppMain", "Parlanizer", WS_VISIBLE, 10, 10, 400,
                                   200, 0, HWND_TOP, 6, nullptr, nullptr);
        ASSERT_TRUE(hwndMain);
        bar = WinCreateWindow(hwndMain, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 180, 400, 20,
                              hwndMain, HWND_TOP, FID_MENU, nullptr, nullptr);
        ASSERT_TRUE(bar);
        display = DropDown(0, "~Display", {23, 21, 22, 0, 24, 25});
        saveScreen = DropDown(1, "~SaveScreen", {27, 29, 0, 28});
        goodies = DropDown(3, "~Goodies", {38, 0, 45});
        ASSERT_TRUE(display && saveScreen && goodies);
    }
    void TearDown() override {
        if (hwndMain)
            WinDestroyWindow(hwndMain);
        hwndMain = 0;
        Options_::TearDown();
    }
    // Item 0 in the list is a separator.
    HWND DropDown(USHORT id, const char* text, std::vector<USHORT> items) {
        HWND menu = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, hwndMain, HWND_TOP,
                                    id, nullptr, nullptr);
        for (USHORT item : items) {
            MENUITEM mi{MIT_END, USHORT(item ? MIS_TEXT : MIS_SEPARATOR), 0, item, 0, 0};
            std::string label = "item " + std::to_string(item);
            WinSendMsg(menu, MM_INSERTITEM, &mi, item ? MPFROMP(label.data()) : nullptr);
        }
        MENUITEM mi{MIT_END, MIS_TEXT | MIS_SUBMENU, 0, id, menu, 0};
        WinSendMsg(bar, MM_INSERTITEM, &mi, MPFROMP(text));
        return menu;
    }
    // The checked items among those of the three drop-downs.
    std::vector<USHORT> Checked() {
        std::vector<USHORT> ids;
        for (auto [menu, items] :
             {std::pair<HWND, std::vector<USHORT>>{display, {21, 22, 23, 24, 25}},
              {saveScreen, {27, 28, 29}},
              {goodies, {38, 45}}})
            for (USHORT item : items)
                if (SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(item, FALSE),
                                            MPFROMSHORT(MIA_CHECKED))) &
                    MIA_CHECKED)
                    ids.push_back(item);
        return ids;
    }
    // The icon-keeping calls the DORADOVE module saw.
    std::string StayPutCalls() {
        PFN entry = nullptr;
        if (hmodHook == 0 || DosGetProcAddr(hmodHook, "STAYPUTCALLS", &entry))
            return "(no module)";
        return reinterpret_cast<const char* (*)()>(reinterpret_cast<void (*)()>(entry))();
    }
    // The defaults in effect and on the menu, as after start-up; a marker
    // in the profile shows whether the next call writes.
    void StartFromDefaults() {
        Options = Defaults();
        appliedOptions = Options;
        ASSERT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 1), 0);
        ClearRefreshes();
        calls0 = StayPutCalls();
        Mark();
    }
    void Mark() { ASSERT_TRUE(Set(OPTIONS_KEY, kMarker)); }
    bool Written() { return Get(OPTIONS_KEY) != kMarker; }
    std::string NewStayPutCalls() { return StayPutCalls().substr(calls0.size()); }

    const Bytes kMarker = {'M', 'A', 'R', 'K'};
    HWND bar = 0, display = 0, saveScreen = 0, goodies = 0;
    std::string calls0;
};

} // namespace

TEST_F(ApplyingOptions, ForceSetsEveryMarkFromTheOptionsAndWritesNothingUnchanged) {
    struct Case {
        const char* what;
        std::function<void(OPTIONS&)> change;
        std::vector<USHORT> checked;
        const char* calls;
    } cases[] = {
        {"defaults", [](OPTIONS&) {}, {23, 45}, "start;"},
        {"everything on",
         [](OPTIONS& o) {
             o.listMode = 22;
             o.sortByHandle = o.excludeIconTitles = o.beVerbose = 1;
             o.iconsStay = 0;
         },
         {22, 24, 25, 28},
         "stop0;"},
    };
    for (const Case& c : cases) {
        Options = Defaults();
        c.change(Options);
        appliedOptions = Options;
        // Marks that the options do not carry go, whatever set them.
        for (USHORT item : {21, 22, 23})
            WinSendMsg(display, MM_SETITEMATTR, MPFROM2SHORT(item, FALSE),
                       MPFROM2SHORT(MIA_CHECKED, MIA_CHECKED));
        ClearRefreshes();
        std::string before = StayPutCalls() == "(no module)" ? "" : StayPutCalls();
        Mark();
        EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 1), 0) << c.what;
        EXPECT_EQ(Checked(), c.checked) << c.what;
        std::vector<Refresh> refreshes = Refreshes();
        ASSERT_EQ(refreshes.size(), 1u) << c.what;
        EXPECT_EQ(refreshes[0].dialog, hwndMain);
        EXPECT_EQ(refreshes[0].select, 0u);
        EXPECT_EQ(refreshes[0].redraw, 1);
        EXPECT_EQ(StayPutCalls().substr(before.size()), c.calls) << c.what;
        EXPECT_FALSE(Written()) << c.what;
    }
}

TEST_F(ApplyingOptions, EachChangeMovesItsMarkRebuildsTheListWhereItShowsAndIsWritten) {
    struct Case {
        const char* what;
        std::function<void(OPTIONS&)> change;
        std::vector<USHORT> checked;
        bool rebuilt;
        bool written;
        const char* calls;
    } cases[] = {
        {"nothing", [](OPTIONS&) {}, {23, 45}, false, false, ""},
        {"window texts", [](OPTIONS& o) { o.listMode = 21; }, {21, 45}, true, true, ""},
        {"class names", [](OPTIONS& o) { o.listMode = 22; }, {22, 45}, true, true, ""},
        {"sorted", [](OPTIONS& o) { o.sortByHandle = 1; }, {23, 24, 45}, true, true, ""},
        {"no icon titles",
         [](OPTIONS& o) { o.excludeIconTitles = 1; },
         {23, 25, 45},
         true,
         true,
         ""},
        {"verbose", [](OPTIONS& o) { o.beVerbose = 1; }, {23, 28, 45}, false, true, ""},
        {"icons go", [](OPTIONS& o) { o.iconsStay = 0; }, {23}, false, true, "stop0;"},
        {"sound", [](OPTIONS& o) { o.soundFlags = SND_BEEP; }, {23, 45}, false, true, ""},
        {"minutes", [](OPTIONS& o) { o.hideModeMinutes = 0; }, {23, 45}, false, true, ""},
        {"DeroDize flags",
         [](OPTIONS& o) { o.hideModeFlags = HM_BLACKOUT; },
         {23, 45},
         false,
         true,
         ""},
        {"repositioning",
         [](OPTIONS& o) { o.repositionFlags = REPOS_KEEP_FOCUS; },
         {23, 45},
         false,
         true,
         ""},
        {"password",
         [](OPTIONS& o) {
             PutText(o.hideModePassword, "abc");
             PutText(o.deviceScanPassword, "\x1e\x30\x2e");
         },
         {23, 45},
         false,
         true,
         ""},
        // Saved on its own too: a change that is not written is lost.
        {"scan codes alone",
         [](OPTIONS& o) { PutText(o.deviceScanPassword, "\x1e"); },
         {23, 45},
         false,
         true,
         ""},
    };
    for (const Case& c : cases) {
        StartFromDefaults();
        c.change(Options);
        EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0) << c.what;
        EXPECT_EQ(Checked(), c.checked) << c.what;
        EXPECT_EQ(Refreshes().size(), c.rebuilt ? 1u : 0u) << c.what;
        EXPECT_EQ(Written(), c.written) << c.what;
        if (c.written) {
            Bytes stored = Get(OPTIONS_KEY).value_or(Bytes{});
            EXPECT_TRUE(SameOptions(Decode(stored), Options)) << c.what;
            // Memory keeps the passwords in the clear.
            EXPECT_STREQ(Options.hideModePassword, std::string(c.what) == "password" ? "abc" : "");
        }
        EXPECT_EQ(NewStayPutCalls(), c.calls) << c.what;
        EXPECT_TRUE(SameOptions(appliedOptions, Options)) << c.what;
    }
}

TEST_F(ApplyingOptions, NoCharacterOfANineCharacterPasswordStandsInTheProfileInTheClear) {
    // The stored field is random bytes every time it is written: a byte of
    // it left as it was in memory would hold the same value each time.
    const std::string password = "OPENSEZME";
    ASSERT_EQ(password.size(), size_t(PASSWORD_MAX_LENGTH));
    StartFromDefaults();
    std::vector<Bytes> forms;
    for (int round = 0; round < 8; ++round) {
        PutText(Options.hideModePassword, password);
        PutText(Options.deviceScanPassword, password);
        Options.beVerbose = USHORT(round % 2); // a change each round: written
        ASSERT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
        Bytes stored = Get(OPTIONS_KEY).value_or(Bytes{});
        ASSERT_EQ(stored.size(), size_t(OPTIONS_SIZE)) << "round " << round;
        EXPECT_TRUE(SameOptions(Decode(stored), Options)) << "round " << round;
        EXPECT_EQ(std::search(stored.begin(), stored.end(), password.begin(), password.end()),
                  stored.end())
            << "the text itself in round " << round;
        forms.push_back(stored);
        Mark();
    }
    const size_t fields[] = {offsetof(OPTIONS, hideModePassword),
                             offsetof(OPTIONS, deviceScanPassword)};
    for (size_t field : fields)
        for (size_t i = field; i < field + PASSWORD_FIELD_SIZE; ++i) {
            bool same = true;
            for (const Bytes& form : forms)
                same = same && form[i] == forms[0][i];
            EXPECT_FALSE(same) << "byte " << i << " is " << int(forms[0][i]) << " every time";
        }
    EXPECT_STREQ(Options.hideModePassword, password.c_str()) << "memory keeps it in the clear";
}

TEST_F(ApplyingOptions, TogglingSortByHandleTwiceWritesTwiceAndRebuildsTwice) {
    StartFromDefaults();
    Options.sortByHandle = 1;
    EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
    EXPECT_TRUE(Written());
    EXPECT_EQ(Decode(*Get(OPTIONS_KEY)).sortByHandle, 1);
    EXPECT_EQ(Checked(), std::vector<USHORT>({23, 24, 45}));
    Mark();
    Options.sortByHandle = 0;
    EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
    EXPECT_TRUE(Written());
    EXPECT_TRUE(SameOptions(Decode(*Get(OPTIONS_KEY)), Defaults()));
    EXPECT_EQ(Checked(), std::vector<USHORT>({23, 45}));
    EXPECT_EQ(Refreshes().size(), 2u);
}

TEST_F(ApplyingOptions, ChoosingTheCheckedListModeWritesNothingAndKeepsTheMarks) {
    StartFromDefaults();
    Options.listMode = 21;
    ASSERT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
    Mark();
    ClearRefreshes();
    std::string before = ReadFile(ProfilePath());
    Options.listMode = 21; // item 21 chosen again
    EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
    EXPECT_EQ(ReadFile(ProfilePath()), before);
    EXPECT_EQ(Checked(), std::vector<USHORT>({21, 45}));
    EXPECT_TRUE(Refreshes().empty());
}

TEST_F(ApplyingOptions, AFailedWriteShowsMessage7AndTheOptionsStayInEffect) {
    StartFromDefaults();
    UnwritableProfile();
    Options.beVerbose = 1;
    BoxAnswerer answerer({{Title(7), "Return"}});
    SHORT r = ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0);
    answerer.Finish();
    EXPECT_EQ(r, -1);
    ASSERT_EQ(answerer.Seen().size(), 1u);
    EXPECT_EQ(answerer.Seen()[0].text, MessageText(7));
    EXPECT_TRUE(answerer.Unexpected().empty());
    EXPECT_EQ(Checked(), std::vector<USHORT>({23, 28, 45}));
    EXPECT_EQ(appliedOptions.beVerbose, 1);
}

TEST_F(ApplyingOptions, BeforeTheMainWindowExistsOnlyTheRecordIsSaved) {
    StartFromDefaults();
    HWND main = hwndMain;
    hwndMain = 0;
    Options.listMode = 22;
    Options.sortByHandle = 1;
    EXPECT_EQ(ApplyOptions(OPTIONS_APP, OPTIONS_KEY, &Options, 0), 0);
    EXPECT_TRUE(Written());
    EXPECT_TRUE(Refreshes().empty());
    EXPECT_EQ(Checked(), std::vector<USHORT>({23, 45}));
    hwndMain = main;
}

TEST_F(ProfileFormat, AResetThatCouldNotBeAskedKeepsTheData) {
    // While another box of ShowMessage is open the question cannot be
    // shown: that is no OK, and the section stays as it was.
    ASSERT_TRUE(Set(FORMAT_KEY, {7, 0}));
    ASSERT_TRUE(Set("WndGroup3", kWindowGroup));
    std::string before = ReadFile(ProfilePath());
    messageBoxOpen = 1;
    BoxAnswerer answerer({});
    USHORT r = CheckProfileFormat(OPTIONS_APP);
    answerer.Finish();
    messageBoxOpen = 0;
    EXPECT_EQ(r, 1);
    EXPECT_TRUE(answerer.Unexpected().empty());
    EXPECT_EQ(ReadFile(ProfilePath()), before);
}
