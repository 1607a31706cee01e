// A line of `pmwin tree` is what its printf format gives, byte for byte:
// widths that grow past their zeros, negative places, empty classes,
// quotes and backslashes in texts, bytes above 127.
#include "treeline.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// The line as the format says it.
std::string Printed(const TREELINE& l) {
    std::string quoted = "\"";
    for (const char* s = l.text; *s; ++s) {
        if (*s == '"' || *s == '\\')
            quoted += '\\';
        quoted += *s;
    }
    quoted += '"';
    char buf[4096];
    snprintf(buf, sizeof buf, "%*s0x%04X:%04X %s 0x%04X 0x%08lX %lu %d %d %d %d %s %s\n",
             l.depth * 2, "", unsigned(l.hwnd >> 16), unsigned(l.hwnd & 0xFFFF),
             l.cls[0] ? l.cls : "-", unsigned(l.id), (unsigned long)l.style, (unsigned long)l.pid,
             l.x, l.y, l.cx, l.cy, (l.style & WS_VISIBLE) ? "visible" : "hidden", quoted.c_str());
    return buf;
}

TEST(TreeLine, IsThePrintfLineByteForByte) {
    // The longest class and text the program asks for.
    const std::string longClass(255, 'c'), longText(1023, 't');
    std::vector<TREELINE> cases = {
        {0, 0x00400001, "XLogo", 0, 0x80000000, 4242, 10, 20, 300, 200, "logo"},
        {1, 0x0000000A, "#3", 0x1234, 0x80000000, 1, 2, 3, 20, 10, "kid"},
        {3, 0xFFFFFFFF, "", 0xFFFF, 0xFFFFFFFF, 4294967295u, -32768, -1, 0, 32767, ""},
        {0, 0, "-", 0, 0, 0, 0, 0, 0, 0, "hidden one"},
        {2, 0x01234567, "Rec", 1, 0x7FFFFFFF, 99999, -5, 768, 1, 1, "pm \"quoted\""},
        {5, 0x12340000, "a b", 0x00FF, 0x00000001, 7, 1, -2, 3, -4, "back\\slash\\"},
        {0, 0x00010010, "\xC3\xA9t\xC3\xA9", 0x000F, 0x80000010, 12, 0, 0, 0, 0,
         "caf\xC3\xA9 \xFF\x80 \"\\\""},
        {40, 0x0040ABCD, longClass.c_str(), 2, 0x80000000, 3, 1, 1, 1, 1, longText.c_str()},
    };
    std::string all, expected;
    for (const TREELINE& l : cases) {
        SCOPED_TRACE(Printed(l));
        std::string one;
        AppendTreeLine(one, l);
        EXPECT_EQ(one, Printed(l));
        AppendTreeLine(all, l);
        expected += Printed(l);
    }
    // Lines append, one after the other.
    EXPECT_EQ(all, expected);
}

} // namespace
