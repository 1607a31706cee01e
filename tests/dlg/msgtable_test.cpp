// Message and string tables of the program's resources.
#include "dlgtest.h"

using namespace dlgtest;

namespace {

using MessageTable = DlgTest;

} // namespace

TEST_F(MessageTable, TextsByNumberAcrossBundlesTruncatedToTheBuffer) {
    struct Case {
        USHORT id;
        SHORT cch;
        const char* text;
    } cases[] = {
        {1, 100, "First message"},
        {16, 100, "Sixteen"},
        {33, 100, "Thirty-three"},
        {4, 300,
         "Incorrect version of THE.DLL.\rCorrect version date is 07/16/90.\rApplication aborted!"},
        {4, 10, "Incorrect"}, // nine characters and the zero
        {1, 1, ""},
        {9, 100, ""},  // a number without text
        {12, 100, ""}, // a number the table does not have
        {5, 100, ""},  // a string, not a message
    };
    for (const Case& c : cases) {
        char buf[300];
        memset(buf, 'X', sizeof buf);
        SHORT n = WinLoadMessage(hab, 0, c.id, c.cch, buf);
        EXPECT_STREQ(buf, c.text) << "message " << c.id << " into " << c.cch;
        EXPECT_EQ(n, SHORT(strlen(c.text))) << "message " << c.id << " into " << c.cch;
    }
    char buf[32] = "untouched";
    EXPECT_EQ(WinLoadMessage(hab, 0, 1, 0, buf), 0);
    EXPECT_STREQ(buf, "untouched");
    // The string table is apart from the message table.
    EXPECT_EQ(WinLoadString(0, 0, 5, sizeof buf, buf), 8);
    EXPECT_STREQ(buf, "A string");
    EXPECT_EQ(WinLoadString(0, 0, 1, sizeof buf, buf), 13);
    EXPECT_STREQ(buf, "Not a message");
    EXPECT_EQ(WinLoadString(0, 0, 16, sizeof buf, buf), 0);
    EXPECT_STREQ(buf, "");
}
