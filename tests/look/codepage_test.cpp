// The one conversion between pm's code pages: what counts as UTF-8, and
// what each direction makes of a text.
#include "kernel/codepage.h"

#include <gtest/gtest.h>

namespace {

using namespace pm::codepage;

TEST(CodePage, OnlyWellFormedUtf8IsTakenAsUtf8) {
    struct Case {
        const char* what;
        std::string text;
        bool utf8;
    } cases[] = {
        {"ascii", "plain", true},
        {"empty", "", true},
        {"latin-1", "caf\xe9", false},
        {"two bytes", "caf\xc3\xa9", true},
        {"three bytes", "\xe2\x82\xac", true},
        {"four bytes", "\xf0\x9f\x98\x80", true},
        {"cut short", "caf\xc3", false},
        {"overlong slash", "\xc0\xaf", false},
        {"overlong three", "\xe0\x80\xaf", false},
        {"surrogate", "\xed\xa0\x80", false},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", false},
        {"lead byte F5", "\xf5\x80\x80\x80", false},
        {"lone continuation", "\x80", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(IsUtf8(c.text), c.utf8) << c.what;
}

TEST(CodePage, EachDirectionConvertsOnlyWhatIsInTheOtherCodePage) {
    struct Case {
        std::string text, utf8, latin1;
    } cases[] = {
        {"plain", "plain", "plain"},
        {"caf\xe9", "caf\xc3\xa9", "caf\xe9"},
        {"caf\xc3\xa9", "caf\xc3\xa9", "caf\xe9"},
        {"\xe2\x82\xac 5", "\xe2\x82\xac 5", "? 5"},
        {"\xf0\x9f\x98\x80", "\xf0\x9f\x98\x80", "?"},
        {"\xc0\xaf", "\xc3\x80\xc2\xaf", "\xc0\xaf"}, // not UTF-8: two Latin-1 characters
        {"\xff", "\xc3\xbf", "\xff"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utf8);
        EXPECT_EQ(ToUtf8(c.text), c.utf8);
        EXPECT_EQ(ToLatin1(c.text), c.latin1);
        EXPECT_TRUE(IsUtf8(ToUtf8(c.text)));
    }
    EXPECT_EQ(FromLatin1("caf\xc3\xa9"), "caf\xc3\x83\xc2\xa9") << "STRING bytes are Latin-1";
}

} // namespace
