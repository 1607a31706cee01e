// Text: mnemonics, word breaks, line breaks, encodings, colours and the
// font metrics dialog units are made from.
#include "gpi/look/font.h"
#include "gpi/look/text.h"
#include "pixels.h"

#include <gtest/gtest.h>
#include <string>

using namespace pm::look;
using looktest::Image;

namespace {

constexpr Rgb kWhite{255, 255, 255};
constexpr Rgb kBlack{0, 0, 0};
constexpr Rgb kRed{255, 0, 0};
const TextColors kInk{kBlack, kWhite, kRed};

const Font& F() {
    return Font::System();
}

TEST(LookText, MnemonicUnderlineSitsUnderTheMarkedCharacter) {
    const int w = 200, h = 40;
    struct Case {
        const char* marked;
        const char* plain;
        const char* before; // the text in front of the underlined character
        const char* under;  // the underlined character
    } cases[] = {{"A~BC", "ABC", "A", "B"},
                 {"~Flash", "Flash", "", "F"},
                 {"Save/~Remove Password", "Save/Remove Password", "Save/", "R"},
                 {"~~x~y", "~xy", "~x", "y"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.marked);
        Image withMark(w, h, kWhite), plain(w, h, kWhite);
        Rect r{10, 5, 180, 30};
        DrawText(withMark.Cr(), F(), c.marked, r, kDtMnemonic, kInk);
        DrawText(plain.Cr(), F(), c.plain, r, 0, kInk);
        // The only difference is the underline: one row, exactly under the
        // character.
        Rect diff = withMark.DiffBox(plain);
        int x0 = r.x + F().Width(c.before);
        EXPECT_EQ(diff.x, x0);
        EXPECT_EQ(diff.cx, F().Width(c.under));
        EXPECT_EQ(diff.cy, 1);
        EXPECT_GT(diff.y, r.y + F().Metrics().ascent - 1);
        EXPECT_LT(diff.y, r.y + F().Metrics().height);
        TextLine line = LayoutLine(F(), c.marked, 1000, kDtMnemonic);
        EXPECT_EQ(line.utf8, c.plain);
        EXPECT_EQ(line.mnemonicX, x0 - r.x);
    }
}

TEST(LookText, DoubleTildeDrawsOneTilde) {
    Image a(200, 30, kWhite), b(200, 30, kWhite);
    DrawText(a.Cr(), F(), "a~~b", Rect{5, 5, 190, 20}, kDtMnemonic, kInk);
    DrawText(b.Cr(), F(), "a~b", Rect{5, 5, 190, 20}, 0, kInk);
    EXPECT_EQ(a.DiffCount(b), 0);
    TextLine line = LayoutLine(F(), "a~~b", 1000, kDtMnemonic);
    EXPECT_EQ(line.utf8, "a~b");
    EXPECT_EQ(line.mnemonicX, -1);
    EXPECT_EQ(line.count, 4u);
    // Without the mnemonic flag a tilde is an ordinary character.
    EXPECT_EQ(LayoutLine(F(), "a~~b", 1000, 0).utf8, "a~~b");
    // A mark at the very end marks nothing.
    EXPECT_EQ(LayoutLine(F(), "ab~", 1000, kDtMnemonic).utf8, "ab");
}

TEST(LookText, MnemonicKeysAndStripping) {
    struct Case {
        const char* text;
        char key;
        const char* stripped;
    } cases[] = {{"~Flash", 'F', "Flash"},
                 {"S~tyle", 'T', "Style"},
                 {"C~ancel", 'A', "Cancel"},
                 {"~~no key", 0, "~no key"},
                 {"a~~~b", 'B', "a~b"},
                 {"none", 0, "none"},
                 {"Be ~Verbose", 'V', "Be Verbose"},
                 {"", 0, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(MnemonicKey(c.text), c.key);
        EXPECT_EQ(StripMnemonic(c.text), c.stripped);
    }
}

TEST(LookText, WordBreakTakesWholeWordsAndReportsWhatFitted) {
    const std::string text = "one two three";
    struct Case {
        int width;
        size_t count;
        const char* drawn;
    } cases[] = {
        {F().Width("one two three") + 5, 13, "one two three"},
        {F().Width("one two") + 1, 8, "one two"},
        {F().Width("one two"), 8, "one two"},
        {F().Width("one two") - 1, 4, "one"},
        {F().Width("one"), 4, "one"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.width);
        TextLine line = LayoutLine(F(), text, c.width, kDtWordBreak);
        EXPECT_EQ(line.count, c.count);
        EXPECT_EQ(line.utf8, c.drawn);
        EXPECT_LE(line.width, c.width);
        Image img(400, 30, kWhite);
        EXPECT_EQ(DrawText(img.Cr(), F(), text, Rect{0, 0, c.width, 30}, kDtWordBreak, kInk),
                  int(c.count));
    }
    // Several blanks between words go with the line that ends there.
    TextLine spaced = LayoutLine(F(), "one   two", F().Width("one") + 2, kDtWordBreak);
    EXPECT_EQ(spaced.count, 6u);
    EXPECT_EQ(spaced.utf8, "one");
    // A word longer than the line is broken, and at least one character
    // is always taken, so a caller's loop ends.
    TextLine broken = LayoutLine(F(), "abcdefgh", F().Width("abc"), kDtWordBreak);
    EXPECT_EQ(broken.count, 3u);
    EXPECT_EQ(LayoutLine(F(), "W", 1, kDtWordBreak).count, 1u);
    // Without the flag the whole line is taken however narrow the space.
    EXPECT_EQ(LayoutLine(F(), text, 10, 0).count, text.size());
}

TEST(LookText, WrappedParagraphBreaksBetweenWords) {
    const std::string text =
        "If you would like Parlan to show how child windows are tiled within a "
        "parent, select here, otherwise the demo will create top-level windows.";
    const int width = 150;
    size_t pos = 0;
    std::string rebuilt;
    int lines = 0;
    Image img(width, 400, kWhite);
    int y = 0;
    while (pos < text.size()) {
        int n = DrawText(img.Cr(), F(), std::string_view(text).substr(pos),
                         Rect{0, y, width, F().Metrics().height}, kDtWordBreak, kInk);
        ASSERT_GT(n, 0);
        TextLine line = LayoutLine(F(), std::string_view(text).substr(pos), width, kDtWordBreak);
        EXPECT_LE(line.width, width);
        // Every line ends at the end of a word.
        size_t end = pos + size_t(n);
        EXPECT_TRUE(end == text.size() || text[end - 1] == ' ') << "line " << lines;
        if (!rebuilt.empty())
            rebuilt += ' ';
        rebuilt += line.utf8;
        pos = end;
        y += F().Metrics().height;
        ++lines;
    }
    EXPECT_EQ(rebuilt, text);
    EXPECT_GT(lines, 3);
    TextBlock block = MeasureTextBlock(F(), text, width, kDtWordBreak);
    EXPECT_EQ(block.lines, lines);
    EXPECT_EQ(block.count, text.size());
    EXPECT_EQ(block.height, lines * F().Metrics().height);
}

TEST(LookText, LineBreaksEndLines) {
    struct Case {
        const char* text;
        size_t first;
        int lines;
        const char* firstLine;
    } cases[] = {{"ab\ncd", 3, 2, "ab"},
                 {"ab\r\ncd", 4, 2, "ab"},
                 {"ab\rcd\n", 3, 2, "ab"},
                 {"ab\n\ncd", 3, 3, "ab"},
                 {"plain", 5, 1, "plain"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(LayoutLine(F(), c.text, 1000, 0).count, c.first);
        EXPECT_EQ(LayoutLine(F(), c.text, 1000, 0).utf8, c.firstLine);
        EXPECT_EQ(MeasureTextBlock(F(), c.text, 1000, 0).lines, c.lines);
    }
}

TEST(LookText, TextIsClippedToItsRectangle) {
    Image img(300, 60, kWhite);
    Rect r{20, 20, 40, F().Metrics().height};
    DrawText(img.Cr(), F(), "A text much wider than its rectangle", r, 0, kInk);
    Rect ink = img.Box(img.Bounds(), [](Rgb c) { return !(c == kWhite); });
    EXPECT_FALSE(ink.Empty());
    EXPECT_EQ(ink.Intersect(r), ink);
}

TEST(LookText, AlignmentPlacesTheLine) {
    Rect r{10, 10, 200, 40};
    const char* text = "Mid";
    int w = F().Width(text);
    struct Case {
        unsigned flags;
        int x;
    } cases[] = {{kDtLeft, r.x}, {kDtCenter, r.x + (r.cx - w) / 2}, {kDtRight, r.Right() - w}};
    for (const Case& c : cases) {
        Image a(240, 60, kWhite), b(240, 60, kWhite);
        DrawText(a.Cr(), F(), text, r, c.flags | kDtVCenter, kInk);
        DrawText(b.Cr(), F(), text, Rect{c.x, r.y, w + 20, r.cy}, kDtLeft | kDtVCenter, kInk);
        EXPECT_EQ(a.DiffCount(b), 0) << c.flags;
    }
}

TEST(LookText, HalftoneTextUsesTheHalftoneColour) {
    Image normal(200, 30, kWhite), grey(200, 30, kWhite);
    DrawText(normal.Cr(), F(), "Disabled", Rect{4, 4, 190, 20}, 0, kInk);
    DrawText(grey.Cr(), F(), "Disabled", Rect{4, 4, 190, 20}, kDtHalftone, kInk);
    auto ink = [](Rgb c) { return !(c == kWhite); };
    ASSERT_GT(grey.Count(grey.Bounds(), ink), 20);
    // Every inked pixel is a shade between the background and the colour.
    EXPECT_EQ(grey.Count(grey.Bounds(),
                         [&](Rgb c) { return ink(c) && !looktest::Between(c, kWhite, kRed); }),
              0);
    // Its full strength, not a tint of it, where the strokes cover pixels.
    EXPECT_GT(grey.Count(grey.Bounds(), [](Rgb c) { return c.r == 255 && c.g < 64 && c.b < 64; }),
              0);
    EXPECT_EQ(normal.Count(normal.Bounds(),
                           [&](Rgb c) { return ink(c) && !looktest::Between(c, kWhite, kBlack); }),
              0);
}

TEST(LookText, BytesThatAreNotUtf8AreOneCharacterEach) {
    EXPECT_EQ(ToUtf8("caf\xe9"), "caf\xc3\xa9");
    EXPECT_EQ(ToUtf8("caf\xc3\xa9"), "caf\xc3\xa9");
    EXPECT_EQ(LayoutLine(F(), "caf\xe9 au lait", 1000, 0).count, 12u);
    // A word break counts bytes of the given text in both encodings.
    EXPECT_EQ(LayoutLine(F(), "caf\xe9 noir", F().Width("caf\xc3\xa9") + 1, kDtWordBreak).count,
              5u);
    EXPECT_EQ(LayoutLine(F(), "caf\xc3\xa9 noir", F().Width("caf\xc3\xa9") + 1, kDtWordBreak).count,
              6u);
    EXPECT_EQ(MnemonicKey("~\xe9t\xe9"), '\xe9');
}

TEST(LookFont, MetricsAndDialogUnitsAreStableForAFont) {
    FontRequest req{"DejaVu Sans", 12.0};
    Font a = Font::Open(req);
    Font b = Font::Open(req);
    EXPECT_EQ(a.Family(), b.Family());
    const FontMetrics& m = a.Metrics();
    EXPECT_EQ(m.height, b.Metrics().height);
    EXPECT_EQ(m.ascent, b.Metrics().ascent);
    EXPECT_EQ(m.avgCharWidth, b.Metrics().avgCharWidth);
    EXPECT_EQ(m.height, m.ascent + m.descent);
    EXPECT_GT(m.ascent, m.descent);
    // The average lies between the narrowest and the widest letters.
    EXPECT_GE(m.avgCharWidth, a.Width("i"));
    EXPECT_LE(m.avgCharWidth, a.Width("W"));
    DialogBase base = a.DlgBase();
    EXPECT_EQ(base.charWidth, m.avgCharWidth);
    EXPECT_EQ(base.charHeight, m.height);
    EXPECT_EQ(base.ToPixelsX(4), m.avgCharWidth);
    EXPECT_EQ(base.ToPixelsY(8), m.height);
    EXPECT_EQ(base.ToPixelsX(290), 290 * m.avgCharWidth / 4);
    // The system font answers the same every time, and a larger size of a
    // face gives larger units.
    EXPECT_EQ(Font::System().DlgBase().charWidth, Font::System().DlgBase().charWidth);
    Font big = Font::Open(FontRequest{"DejaVu Sans", 24.0});
    EXPECT_GT(big.DlgBase().charWidth, base.charWidth);
    EXPECT_GT(big.DlgBase().charHeight, base.charHeight);
}

TEST(LookFont, SystemFontIsProportionalAndFixedFontIsNot) {
    const Font& sys = Font::System();
    EXPECT_FALSE(sys.Family().empty());
    EXPECT_LT(sys.Width("iiii"), sys.Width("WWWW"));
    const Font& fixed = Font::Fixed();
    EXPECT_EQ(fixed.Width("iiii"), fixed.Width("WWWW"));
    EXPECT_EQ(fixed.Width("iiii"), 4 * fixed.Width("i"));
    // Widths of parts add up, so measuring a prefix tells where the rest
    // starts.
    EXPECT_EQ(sys.Width("Tile By Rows"), sys.Width("Tile ") + sys.Width("By Rows"));
    // Dialog lines of 8 units hold one line of text.
    EXPECT_GE(sys.DlgBase().ToPixelsY(8), sys.Metrics().height);
}

TEST(LookFont, AnUnknownFamilyStillGivesAFont) {
    Font f = Font::Open(FontRequest{"No Such Family Anywhere", 12.0});
    EXPECT_GT(f.Metrics().height, 0);
    EXPECT_GT(f.Width("abc"), 0);
}

} // namespace
