// Buttons, check boxes, entry fields, list boxes, frame controls and icons,
// checked by their pixels.
#include "gpi/look/buttons.h"
#include "gpi/look/entry.h"
#include "gpi/look/frame.h"
#include "gpi/look/icons.h"
#include "gpi/look/listbox.h"
#include "gpi/look/statics.h"
#include "gpi/look/text.h"
#include "pixels.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

using namespace pm::look;
using looktest::Between;
using looktest::Image;

namespace {

const Font& F() {
    return Font::System();
}

class LookControls : public ::testing::Test {
  protected:
    Palette p = looktest::TestPalette();
    Metrics m = SystemMetrics(F());
};

// A pixel of text drawn in ink on ground: a blend of the two, clearly
// away from the ground.
bool Ink(Rgb c, Rgb ground, Rgb ink) {
    return Between(c, ground, ink) && looktest::Strength(c, ground, ink) > 0.15;
}

// How many pixels of colour c run inwards from the edge at (x, y) in
// direction (dx, dy).
int EdgeRun(const Image& img, int x, int y, int dx, int dy, Rgb c) {
    int n = 0;
    while (x >= 0 && y >= 0 && x < img.Width() && y < img.Height() && img.At(x, y) == c) {
        ++n;
        x += dx;
        y += dy;
    }
    return n;
}

TEST_F(LookControls, DefaultButtonHasAHeavierBorder) {
    Rect r{5, 5, 100, 26};
    Image normal(110, 36, p.dialogBackground), def(110, 36, p.dialogBackground);
    DrawPushButton(normal.Cr(), r, "~Go", ButtonState{}, p, F());
    ButtonState ds;
    ds.isDefault = true;
    DrawPushButton(def.Cr(), r, "~Go", ds, p, F());
    int midX = r.x + r.cx / 2 + 30, midY = r.y + r.cy / 2;
    struct Edge {
        int x, y, dx, dy;
    } edges[] = {{r.x, midY, 1, 0},
                 {r.Right() - 1, midY, -1, 0},
                 {midX, r.y, 0, 1},
                 {midX, r.Bottom() - 1, 0, -1}};
    for (const Edge& e : edges) {
        int thin = EdgeRun(normal, e.x, e.y, e.dx, e.dy, p.windowFrame);
        int heavy = EdgeRun(def, e.x, e.y, e.dx, e.dy, p.windowFrame);
        EXPECT_EQ(thin, PushButtonBorder(ButtonState{}));
        EXPECT_EQ(heavy, PushButtonBorder(ds));
        EXPECT_GT(heavy, thin);
    }
    // Nothing is drawn outside the button.
    EXPECT_EQ(def.Count(def.Bounds(), p.dialogBackground),
              def.Width() * def.Height() - r.cx * r.cy);
}

TEST_F(LookControls, PressedButtonIsSunken) {
    Rect r{0, 0, 80, 24};
    Image up(80, 24, p.window), down(80, 24, p.window);
    DrawPushButton(up.Cr(), r, "OK", ButtonState{}, p, F());
    ButtonState ps;
    ps.pressed = true;
    DrawPushButton(down.Cr(), r, "OK", ps, p, F());
    // Just inside the border: light at the top left when up, dark when down.
    EXPECT_EQ(up.At(3, 1), p.buttonLight);
    EXPECT_EQ(down.At(3, 1), p.buttonDark);
    EXPECT_EQ(up.At(78, 12), p.buttonDark);
    EXPECT_EQ(down.At(78, 12), p.buttonMiddle);
}

TEST_F(LookControls, FocusEmphasisIsADottedRectangle) {
    Rect r{0, 0, 100, 26};
    Image plain(100, 26, p.window), focus(100, 26, p.window);
    DrawPushButton(plain.Cr(), r, "Focus", ButtonState{}, p, F());
    ButtonState fs;
    fs.focused = true;
    DrawPushButton(focus.Cr(), r, "Focus", fs, p, F());
    Rect d = focus.DiffBox(plain);
    ASSERT_FALSE(d.Empty());
    // The emphasis surrounds the text and alternates along its top line.
    EXPECT_LE(d.cx, F().Width("Focus") + 8);
    EXPECT_GE(d.cx, F().Width("Focus"));
    for (int x = d.x; x + 1 < d.Right(); ++x) {
        bool a = focus.At(x, d.y) == p.windowText, b = focus.At(x + 1, d.y) == p.windowText;
        EXPECT_NE(a, b) << x;
    }
}

TEST_F(LookControls, DisabledTextUsesTheDisabledColour) {
    Rect r{0, 0, 100, 26};
    Rgb face = p.buttonMiddle;
    auto isText = [&](Rgb c) { return Ink(c, face, p.windowText); };
    auto isDisabled = [&](Rgb c) { return Ink(c, face, p.disabledText); };
    Rect inner = r.Inset(4);
    Image on(100, 26, p.window), off(100, 26, p.window);
    DrawPushButton(on.Cr(), r, "Kill", ButtonState{}, p, F());
    ButtonState ds;
    ds.disabled = true;
    DrawPushButton(off.Cr(), r, "Kill", ds, p, F());
    EXPECT_GT(on.Count(inner, isText), 10);
    EXPECT_EQ(on.Count(inner, isDisabled), 0);
    EXPECT_GT(off.Count(inner, isDisabled), 10);
    EXPECT_EQ(off.Count(inner, isText), 0);
    // The strokes reach (nearly) the colour itself, not a tint of it.
    EXPECT_GT(off.Count(inner,
                        [&](Rgb c) {
                            return isDisabled(c) &&
                                   looktest::Strength(c, face, p.disabledText) > 0.8;
                        }),
              0);

    // Check boxes and static texts too.
    Image cb(160, 20, p.dialogBackground);
    CheckState cs;
    cs.disabled = true;
    Rect cr{0, 0, 160, 20};
    DrawCheckButton(cb.Cr(), cr, CheckKind::CheckBox, "Disabled", cs, p.dialogBackground, p, F(),
                    m);
    Rect text = CheckTextRect(cr, "Disabled", F(), m);
    Rgb bg = p.dialogBackground;
    auto disabledOnBg = [&](Rgb c) { return Ink(c, bg, p.disabledText); };
    auto textOnBg = [&](Rgb c) { return Ink(c, bg, p.windowText); };
    EXPECT_GT(cb.Count(text, disabledOnBg), 10);
    EXPECT_EQ(cb.Count(text, textOnBg), 0);
    Image st(160, 20, p.dialogBackground);
    DrawStaticText(st.Cr(), Rect{0, 0, 160, 20}, "Static", kDtLeft, true, p.dialogBackground, p,
                   F());
    EXPECT_GT(st.Count(st.Bounds(), disabledOnBg), 10);
    EXPECT_EQ(st.Count(st.Bounds(), textOnBg), 0);
}

TEST_F(LookControls, CheckMarkOnlyWhenChecked) {
    Rect r{0, 0, 150, 20};
    Rect box = CheckBoxRect(r, m);
    Rect inside = box.Inset(1);
    for (CheckKind kind : {CheckKind::CheckBox, CheckKind::ThreeState, CheckKind::Radio}) {
        SCOPED_TRACE(int(kind));
        Image off(150, 20, p.dialogBackground), on(150, 20, p.dialogBackground);
        DrawCheckButton(off.Cr(), r, kind, "Box", CheckState{}, p.dialogBackground, p, F(), m);
        CheckState cs;
        cs.check = 1;
        DrawCheckButton(on.Cr(), r, kind, "Box", cs, p.dialogBackground, p, F(), m);
        Rgb mark = kind == CheckKind::Radio ? p.windowFrame : p.windowText;
        Rect centre = inside.Inset(inside.cx / 4);
        EXPECT_EQ(off.Count(centre, mark), 0);
        EXPECT_GT(on.Count(centre, mark), 2);
        // The change stays inside the box.
        Rect d = on.DiffBox(off);
        EXPECT_EQ(d.Intersect(inside), d);
    }
    // An indeterminate 3-state box shows a halftone, not a mark.
    Image half(150, 20, p.dialogBackground);
    CheckState cs;
    cs.check = 2;
    DrawCheckButton(half.Cr(), r, CheckKind::ThreeState, "Box", cs, p.dialogBackground, p, F(), m);
    EXPECT_EQ(half.Count(inside, p.windowText), 0);
    EXPECT_GT(half.Count(inside, p.buttonDark), 4);
    EXPECT_GT(half.Count(inside.Inset(1), p.window), 4);
}

TEST_F(LookControls, GroupBoxTextSitsInItsTopLine) {
    Rect r{5, 5, 200, 80};
    Image img(210, 90, p.dialogBackground);
    DrawGroupBox(img.Cr(), r, "Group", false, p.dialogBackground, p, F());
    int lineY = r.y + F().Metrics().height / 2;
    // The left and right ends of the top line are there, the middle of the
    // text interrupts it.
    EXPECT_EQ(img.At(r.x + 1, lineY), p.windowFrame);
    EXPECT_EQ(img.At(r.Right() - 2, lineY), p.windowFrame);
    int textX = r.x + std::max(4, F().Metrics().avgCharWidth) + 2;
    Rect gap{textX, lineY, F().Width("Group"), 1};
    EXPECT_EQ(img.Count(gap, p.windowFrame), 0);
    EXPECT_EQ(img.At(r.x, r.Bottom() - 1), p.windowFrame);
    EXPECT_GT(img.Count(Rect{r.x, r.y, r.cx, F().Metrics().height}, p.windowText), 0);
}

TEST_F(LookControls, EntryFieldSelectionCursorAndAsterisks) {
    Rect r{0, 0, 200, F().Metrics().height + 8};
    EntryState s;
    s.text = "Selected text";
    s.margin = true;
    s.focused = true;
    s.selStart = 2;
    s.selEnd = 8;
    s.cursor = 8;
    s.cursorOn = false;
    Image img(200, r.cy, p.dialogBackground);
    DrawEntryField(img.Cr(), r, s, p, F());
    Rect tr = EntryTextRect(r, true);
    Rect sel = img.Box(tr, p.highlightBackground);
    EXPECT_EQ(sel.x, tr.x + EntryCharX(s, 2, F()));
    EXPECT_EQ(sel.Right(), tr.x + EntryCharX(s, 8, F()));
    // Without the focus the selection does not show.
    EntryState unfocused = s;
    unfocused.focused = false;
    Image plain(200, r.cy, p.dialogBackground);
    DrawEntryField(plain.Cr(), r, unfocused, p, F());
    EXPECT_EQ(plain.Count(tr, p.highlightBackground), 0);

    // The cursor bar, a whole line high, before the cursor character; none
    // in a read-only field.
    EntryState c;
    c.text = "abcdef";
    c.focused = true;
    c.cursor = 3;
    Image withCursor(200, r.cy, p.window), noCursor(200, r.cy, p.window);
    DrawEntryField(withCursor.Cr(), r, c, p, F());
    c.cursorOn = false;
    DrawEntryField(noCursor.Cr(), r, c, p, F());
    Rect bar = withCursor.DiffBox(noCursor);
    EXPECT_EQ(bar.x, EntryTextRect(r, false).x + EntryCharX(c, 3, F()));
    EXPECT_EQ(bar.cy, F().Metrics().height);
    c.cursorOn = true;
    c.readOnly = true;
    Image readOnly(200, r.cy, p.window);
    DrawEntryField(readOnly.Cr(), r, c, p, F());
    EXPECT_EQ(readOnly.DiffCount(noCursor), 0);

    // An unreadable field shows one asterisk a character.
    EntryState secret;
    secret.text = "abc";
    secret.unreadable = true;
    EntryState stars;
    stars.text = "***";
    Image a(200, r.cy, p.window), b(200, r.cy, p.window);
    DrawEntryField(a.Cr(), r, secret, p, F());
    DrawEntryField(b.Cr(), r, stars, p, F());
    EXPECT_EQ(a.DiffCount(b), 0);
}

TEST_F(LookControls, EntryFieldPositionsAndScrolling) {
    EntryState s;
    s.text = "The quick brown fox";
    for (int first : {0, 4}) {
        s.firstVisible = first;
        EXPECT_EQ(EntryCharX(s, first, F()), 0);
        for (int i = first; i <= int(s.text.size()); ++i) {
            EXPECT_EQ(EntryHitTest(s, EntryCharX(s, i, F()), F()), i) << i;
            if (i > first) {
                EXPECT_GT(EntryCharX(s, i, F()), EntryCharX(s, i - 1, F()));
            }
        }
        EXPECT_EQ(EntryHitTest(s, -5, F()), first);
        EXPECT_EQ(EntryHitTest(s, 10000, F()), int(s.text.size()));
    }
    // Scrolling keeps the cursor inside the text area.
    s.firstVisible = 0;
    s.cursor = int(s.text.size());
    int width = F().Width("brown fox") + 2;
    int first = EntryScrollToCursor(s, width, F());
    s.firstVisible = first;
    EXPECT_LT(EntryCharX(s, s.cursor, F()), width);
    s.firstVisible = first - 1;
    EXPECT_GE(EntryCharX(s, s.cursor, F()), width);
    s.cursor = 1;
    EXPECT_EQ(EntryScrollToCursor(s, width, F()), 1);
}

TEST_F(LookControls, ListBoxDrawsFromTheTopIndexWithTheSelection) {
    std::vector<ListBoxItem> items;
    const char* names[] = {"zero", "one", "two", "three", "four", "five", "six", "seven"};
    for (const char* n : names)
        items.push_back(ListBoxItem{n, false});
    items[3].selected = true;
    ListBoxState s;
    s.items = items;
    s.top = 2;
    s.cursor = 4;
    s.focused = true;
    Rect r{0, 0, 180, 4 * F().Metrics().height + 2};
    Image img(180, r.cy, p.dialogBackground);
    DrawListBox(img.Cr(), r, s, p, F(), m);
    ListBoxLayout l = LayoutListBox(r, true, F(), m);
    EXPECT_EQ(l.itemHeight, F().Metrics().height);
    EXPECT_EQ(l.visibleItems, 4);
    EXPECT_EQ(l.itemArea.Right(), l.scrollBar.x);
    // The selected item is the second row.
    Rect selected = ListBoxItemRect(l, s.top, 3);
    EXPECT_EQ(selected.y, l.itemArea.y + l.itemHeight);
    EXPECT_EQ(img.Box(l.itemArea, p.highlightBackground), selected);
    EXPECT_GT(img.Count(selected, p.highlightText), 0);
    // The focus rectangle marks the cursor item.
    Rect cursor = ListBoxItemRect(l, s.top, 4);
    EXPECT_EQ(img.At(cursor.x, cursor.y), p.windowText);
    EXPECT_EQ(img.Count(Rect{cursor.x, cursor.y, cursor.cx, 1}, p.windowText), (cursor.cx + 1) / 2);
    // Hit testing follows the same rows.
    for (int i = s.top; i < s.top + l.visibleItems; ++i) {
        Rect ir = ListBoxItemRect(l, s.top, i);
        EXPECT_EQ(ListBoxHitTest(l, s.top, int(items.size()), Point{ir.x + 5, ir.y + ir.cy / 2}),
                  i);
    }
    EXPECT_EQ(ListBoxHitTest(l, s.top, int(items.size()), Point{l.scrollBar.x + 2, 5}), -1);
    EXPECT_EQ(ListBoxHitTest(l, 6, int(items.size()), Point{5, l.itemArea.y + 3 * l.itemHeight}),
              -1);
    ScrollBarState sb = ListBoxScrollState(l, s);
    EXPECT_EQ(sb.max, int(items.size()) - l.visibleItems);
    EXPECT_EQ(sb.pos, 2);
    EXPECT_EQ(sb.visible, 4);
}

TEST_F(LookControls, TitleBarColoursFollowThePalette) {
    Rect r{0, 0, 300, m.titleBarHeight};
    Image active(300, r.cy, p.window), inactive(300, r.cy, p.window);
    DrawTitleBar(active.Cr(), r, "Parlanizer", true, p, F());
    DrawTitleBar(inactive.Cr(), r, "Parlanizer", false, p, F());
    EXPECT_EQ(active.At(2, 2), p.activeTitle);
    EXPECT_EQ(inactive.At(2, 2), p.inactiveTitle);
    EXPECT_EQ(active.At(2, r.cy - 1), p.windowFrame);
    // The title is centred.
    Rect text = active.Box(r, p.titleText);
    ASSERT_FALSE(text.Empty());
    EXPECT_NEAR(text.x + text.cx / 2.0, r.cx / 2.0, 2.0);
    EXPECT_GT(inactive.Count(r, p.inactiveTitleText), 0);
    // A changed palette paints with the new colour.
    Palette changed = p;
    changed.activeTitle = Rgb{0, 128, 0};
    Image again(300, r.cy, p.window);
    DrawTitleBar(again.Cr(), r, "Parlanizer", true, changed, F());
    EXPECT_EQ(again.At(2, 2), changed.activeTitle);
    // Palette entries by system colour index.
    EXPECT_EQ(PaletteEntry(changed, -23), &changed.activeTitle);
    EXPECT_EQ(PaletteEntry(changed, -34), &changed.dialogBackground);
    EXPECT_EQ(PaletteEntry(changed, 5), nullptr);
    EXPECT_EQ(Rgb::FromLong(0x123456).ToLong(), 0x123456u);
}

TEST_F(LookControls, BordersAndCornerMarks) {
    Rect outer{0, 0, 300, 200};
    Image sizing(300, 200, p.window), dialog(300, 200, p.window), thin(300, 200, p.window);
    DrawBorder(sizing.Cr(), outer, BorderKind::Sizing, true, p, m);
    DrawBorder(dialog.Cr(), outer, BorderKind::Dialog, true, p, m);
    DrawBorder(thin.Cr(), outer, BorderKind::Thin, true, p, m);
    int d = CornerMarkDistance(m);
    // Outer and inner lines with the band between.
    EXPECT_EQ(sizing.At(0, 100), p.windowFrame);
    EXPECT_EQ(sizing.At(1, 100), p.activeBorder);
    EXPECT_EQ(sizing.At(m.sizeBorder - 1, 100), p.windowFrame);
    EXPECT_EQ(dialog.At(1, 100), p.activeTitle);
    EXPECT_EQ(dialog.At(m.dlgBorder - 1, 100), p.windowFrame);
    // The marks cross the sizing band only.
    EXPECT_EQ(sizing.At(d, 1), p.windowFrame);
    EXPECT_EQ(sizing.At(1, d), p.windowFrame);
    EXPECT_EQ(sizing.At(outer.Right() - d - 1, outer.Bottom() - 2), p.windowFrame);
    EXPECT_EQ(dialog.At(d, 1), p.activeTitle);
    // The inside is left alone.
    EXPECT_EQ(sizing.Count(InsideBorder(outer, BorderKind::Sizing, m), p.window),
              InsideBorder(outer, BorderKind::Sizing, m).cx *
                  InsideBorder(outer, BorderKind::Sizing, m).cy);
    EXPECT_EQ(thin.At(0, 50), p.windowFrame);
    EXPECT_EQ(thin.At(1, 50), p.window);
    // Inactive borders use the inactive colour.
    Image inactive(300, 200, p.window);
    DrawBorder(inactive.Cr(), outer, BorderKind::Sizing, false, p, m);
    EXPECT_EQ(inactive.At(1, 100), p.inactiveBorder);
}

TEST_F(LookControls, MinMaxButtonsShowTheirGlyphAndPress) {
    Rect r{0, 0, m.minMaxWidth, m.titleBarHeight};
    Image mn(r.cx, r.cy, p.window), mx(r.cx, r.cy, p.window), rs(r.cx, r.cy, p.window),
        pressed(r.cx, r.cy, p.window);
    DrawMinMaxButton(mn.Cr(), r, MinMaxGlyph::Minimize, false, p);
    DrawMinMaxButton(mx.Cr(), r, MinMaxGlyph::Maximize, false, p);
    DrawMinMaxButton(rs.Cr(), r, MinMaxGlyph::Restore, false, p);
    DrawMinMaxButton(pressed.Cr(), r, MinMaxGlyph::Minimize, true, p);
    Rect down = mn.Box(r, p.windowText), up = mx.Box(r, p.windowText);
    ASSERT_FALSE(down.Empty());
    // A down arrow is widest at its top row, an up arrow at its bottom row.
    EXPECT_EQ(mn.Count(Rect{0, down.y, r.cx, 1}, p.windowText), down.cx);
    EXPECT_EQ(mx.Count(Rect{0, up.Bottom() - 1, r.cx, 1}, p.windowText), up.cx);
    EXPECT_GT(rs.Box(r, p.windowText).cy, down.cy);
    Rect moved = pressed.Box(r, p.windowText);
    EXPECT_EQ(moved.x, down.x + 1);
    EXPECT_EQ(moved.y, down.y + 1);
}

TEST_F(LookControls, MessageIconsAreDistinctAndStayInTheirSquare) {
    const MessageIcon icons[] = {MessageIcon::Information, MessageIcon::Question,
                                 MessageIcon::Warning, MessageIcon::Error};
    std::vector<std::unique_ptr<Image>> images;
    Rect square{10, 10, kMessageIconSize, kMessageIconSize};
    for (MessageIcon icon : icons) {
        auto img = std::make_unique<Image>(52, 52, p.window);
        DrawMessageIcon(img->Cr(), Point{10, 10}, icon);
        Rect ink = img->Box(img->Bounds(), [&](Rgb c) { return !(c == p.window); });
        EXPECT_EQ(ink.Intersect(square), ink);
        EXPECT_GT(img->Count(square, [&](Rgb c) { return !(c == p.window); }), 200);
        images.push_back(std::move(img));
    }
    for (size_t i = 0; i < images.size(); ++i)
        for (size_t j = i + 1; j < images.size(); ++j)
            EXPECT_GT(images[i]->DiffCount(*images[j]), 100) << i << " " << j;
}

TEST_F(LookControls, IconTitleFitsItsText) {
    Size s = MeasureIconTitle(F(), "Parlanizer");
    EXPECT_GT(s.cx, F().Width("Parlanizer"));
    EXPECT_GE(s.cy, F().Metrics().height);
    Image img(s.cx + 10, s.cy + 10, p.background);
    Rect r{5, 5, s.cx, s.cy};
    DrawIconTitle(img.Cr(), r, "Parlanizer", false, p, F());
    Rect ink = img.Box(img.Bounds(), [&](Rgb c) { return !(c == p.background); });
    EXPECT_EQ(ink, r);
    EXPECT_GT(img.Count(r, p.iconText), 0);
}

} // namespace
