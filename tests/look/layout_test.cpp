// Geometry shared by drawing and hit testing: scroll bars and menus.
#include "gpi/look/menu.h"
#include "gpi/look/scrollbar.h"
#include "gpi/look/text.h"
#include "pixels.h"

#include <gtest/gtest.h>
#include <vector>

using namespace pm::look;
using looktest::Image;

namespace {

const Font& F() {
    return Font::System();
}

class LookLayout : public ::testing::Test {
  protected:
    Palette p = looktest::TestPalette();
    Metrics m = SystemMetrics(F());
};

// The start and length of a part along the bar.
int Start(const Rect& r, bool vertical) {
    return vertical ? r.y : r.x;
}
int Length(const Rect& r, bool vertical) {
    return vertical ? r.cy : r.cx;
}

void ExpectTiles(const Rect& bar, const ScrollBarGeometry& g) {
    bool v = g.vertical;
    const Rect parts[] = {g.lineUp, g.pageUp, g.slider, g.pageDown, g.lineDown};
    int at = Start(bar, v);
    for (const Rect& part : parts) {
        EXPECT_EQ(Start(part, v), at);
        EXPECT_GE(Length(part, v), 0);
        // Each part spans the bar across.
        EXPECT_EQ(v ? part.x : part.y, v ? bar.x : bar.y);
        EXPECT_EQ(v ? part.cx : part.cy, v ? bar.cx : bar.cy);
        at += Length(part, v);
    }
    EXPECT_EQ(at, Start(bar, v) + Length(bar, v));
}

TEST_F(LookLayout, ScrollBarSliderFollowsRangePositionAndVisiblePart) {
    struct Case {
        bool vertical;
        int length, min, max, visible;
    } cases[] = {{true, 200, 0, 100, 25}, {true, 200, 0, 10, 10},   {false, 300, 0, 50, 1},
                 {true, 120, -20, 20, 5}, {false, 150, 0, 1000, 3}, {true, 400, 0, 3, 100},
                 {true, 200, 0, 100, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.length << " " << c.min << ".." << c.max << " vis " << c.visible);
        Rect bar = c.vertical ? Rect{7, 3, 16, c.length} : Rect{7, 3, c.length, 16};
        int prevStart = -1;
        for (int pos = c.min; pos <= c.max; ++pos) {
            ScrollBarState s{c.vertical, pos, c.min, c.max, c.visible};
            ScrollBarGeometry g = LayoutScrollBar(bar, s, m);
            ASSERT_TRUE(g.enabled);
            ExpectTiles(bar, g);
            int expected = c.visible > 0 ? g.shaftLength * c.visible / (c.max - c.min + c.visible)
                                         : g.shaftStart; // a fixed slider, as long as an arrow
            expected = std::max(expected, m.minSlider);
            EXPECT_EQ(g.sliderLength, std::min(expected, g.shaftLength));
            // The slider moves from the top of the shaft to its bottom.
            if (pos == c.min) {
                EXPECT_EQ(g.sliderStart, g.shaftStart);
            }
            if (pos == c.max) {
                EXPECT_EQ(g.sliderStart + g.sliderLength, g.shaftStart + g.shaftLength);
            }
            EXPECT_GE(g.sliderStart, prevStart);
            prevStart = g.sliderStart;
            // Dragging the slider to where it is gives its position back.
            if (g.shaftLength - g.sliderLength >= c.max - c.min) {
                EXPECT_EQ(ScrollPosFromSlider(g, s,
                                              g.sliderStart - Start(bar, c.vertical) +
                                                  Start(bar, c.vertical)),
                          pos);
            }
        }
    }
}

TEST_F(LookLayout, ScrollBarHitTestingMatchesTheParts) {
    Rect bar{0, 0, 16, 180};
    ScrollBarState s{true, 40, 0, 100, 20};
    ScrollBarGeometry g = LayoutScrollBar(bar, s, m);
    for (int y = 0; y < bar.cy; ++y) {
        Point pt{8, y};
        ScrollPart part = ScrollBarHitTest(g, pt);
        const std::pair<ScrollPart, Rect> parts[] = {{ScrollPart::LineUp, g.lineUp},
                                                     {ScrollPart::PageUp, g.pageUp},
                                                     {ScrollPart::Slider, g.slider},
                                                     {ScrollPart::PageDown, g.pageDown},
                                                     {ScrollPart::LineDown, g.lineDown}};
        int containing = 0;
        for (const auto& [which, rect] : parts)
            if (rect.Contains(pt)) {
                ++containing;
                EXPECT_EQ(part, which) << y;
            }
        EXPECT_EQ(containing, 1) << y;
    }
    EXPECT_EQ(ScrollBarHitTest(g, Point{20, 50}), ScrollPart::None);
    // Dragging past the ends clamps to the range.
    EXPECT_EQ(ScrollPosFromSlider(g, s, -100), 0);
    EXPECT_EQ(ScrollPosFromSlider(g, s, 10000), 100);
}

TEST_F(LookLayout, ScrollBarWithoutRangeHasNoSlider) {
    Rect bar{0, 0, 200, 16};
    ScrollBarState s{false, 0, 0, 0, 5};
    ScrollBarGeometry g = LayoutScrollBar(bar, s, m);
    EXPECT_FALSE(g.enabled);
    EXPECT_TRUE(g.slider.Empty());
    ExpectTiles(bar, g);
    EXPECT_EQ(ScrollBarHitTest(g, Point{100, 8}), ScrollPart::None);
    EXPECT_EQ(ScrollBarHitTest(g, Point{2, 8}), ScrollPart::LineUp);
    // A bar shorter than two arrows splits itself between them.
    Rect tiny{0, 0, 16, 20};
    ScrollBarGeometry t = LayoutScrollBar(tiny, ScrollBarState{true, 0, 0, 10, 2}, m);
    EXPECT_EQ(t.lineUp.cy, 10);
    EXPECT_EQ(t.lineDown.cy, 10);
    ExpectTiles(tiny, t);
}

TEST_F(LookLayout, ScrollBarSliderIsDrawnWhereTheGeometrySays) {
    for (bool vertical : {true, false}) {
        Rect bar = vertical ? Rect{0, 0, 16, 200} : Rect{0, 0, 200, 16};
        ScrollBarState s{vertical, 60, 0, 100, 30};
        ScrollBarGeometry g = LayoutScrollBar(bar, s, m);
        Image img(bar.cx, bar.cy, p.window);
        DrawScrollBar(img.Cr(), bar, s, p, m);
        // Along the middle line: shaft colour in the page parts, the
        // slider's face inside it.
        auto at = [&](int along) { return vertical ? img.At(8, along) : img.At(along, 8); };
        for (int a = g.shaftStart; a < g.shaftStart + g.shaftLength; ++a) {
            bool inSlider = a >= g.sliderStart && a < g.sliderStart + g.sliderLength;
            if (inSlider && a > g.sliderStart + 2 && a < g.sliderStart + g.sliderLength - 3) {
                EXPECT_EQ(at(a), p.buttonMiddle) << a;
            }
            if (!inSlider) {
                EXPECT_EQ(at(a), p.scrollBar) << a;
            }
        }
        EXPECT_EQ(at(g.sliderStart), p.windowFrame);
        EXPECT_EQ(at(g.sliderStart + g.sliderLength - 1), p.windowFrame);
    }
}

std::vector<MenuItem> DropItems() {
    std::vector<MenuItem> items = {{"~Tile By Rows\tCtrl+Shift+X"},
                                   {"Tile ~By Columns\tCtrl+Shift+Y"},
                                   {"", true},
                                   {"~Just Top-Level Windows"},
                                   {"To Tile w/in parent"},
                                   {"~List \"Window Groups\"...\tCtrl+Shift+L"}};
    items[4].disabled = true;
    items[5].submenu = true;
    return items;
}

TEST_F(LookLayout, DropDownItemRectanglesAreWhereItemsAreDrawn) {
    std::vector<MenuItem> items = DropItems();
    MenuLayout lay = LayoutDropDown(items, F(), m);
    ASSERT_EQ(lay.items.size(), items.size());
    Point origin{7, 5};
    for (size_t i = 0; i < items.size(); ++i) {
        // Stacked in order inside the menu.
        EXPECT_GE(lay.items[i].x, 0);
        EXPECT_LE(lay.items[i].Right(), lay.size.cx);
        EXPECT_LE(lay.items[i].Bottom(), lay.size.cy);
        if (i > 0) {
            EXPECT_EQ(lay.items[i].y, lay.items[i - 1].Bottom());
        }
        if (items[i].separator)
            continue;
        std::vector<MenuItem> lit = items;
        lit[i].highlighted = true;
        Image img(lay.size.cx + 20, lay.size.cy + 20, p.window);
        DrawDropDown(img.Cr(), origin, lit, p, F(), m);
        EXPECT_EQ(img.Box(img.Bounds(), p.highlightBackground),
                  lay.items[i].Offset(origin.x, origin.y))
            << i;
        Point centre{lay.items[i].x + lay.items[i].cx / 2, lay.items[i].y + lay.items[i].cy / 2};
        EXPECT_EQ(MenuHitTest(lay, items, centre), int(i));
    }
    EXPECT_EQ(MenuHitTest(lay, items, Point{lay.items[2].x + 5, lay.items[2].y + 1}), -1);
    EXPECT_EQ(MenuHitTest(lay, items, Point{-1, 0}), -1);
    // The menu's frame is all that is drawn outside the items.
    Image img(lay.size.cx + 20, lay.size.cy + 20, p.window);
    DrawDropDown(img.Cr(), origin, items, p, F(), m);
    EXPECT_EQ(img.Box(img.Bounds(), [&](Rgb c) { return !(c == p.window); }),
              (Rect{origin.x, origin.y, lay.size.cx, lay.size.cy}));
}

TEST_F(LookLayout, DropDownCheckMarksDisabledItemsAndAccelerators) {
    std::vector<MenuItem> items = DropItems();
    MenuLayout lay = LayoutDropDown(items, F(), m);
    int checkColumn = F().Metrics().height;
    auto checkArea = [&](size_t i) {
        return Rect{lay.items[i].x, lay.items[i].y, checkColumn, lay.items[i].cy};
    };
    Image off(lay.size.cx, lay.size.cy, p.window);
    DrawDropDown(off.Cr(), Point{0, 0}, items, p, F(), m);
    items[3].checked = true;
    Image on(lay.size.cx, lay.size.cy, p.window);
    DrawDropDown(on.Cr(), Point{0, 0}, items, p, F(), m);
    EXPECT_EQ(off.Count(checkArea(3), p.menuText), 0);
    EXPECT_GT(on.Count(checkArea(3), p.menuText), 4);
    EXPECT_EQ(on.DiffBox(off).Intersect(checkArea(3)), on.DiffBox(off));
    // The disabled item is greyed and only it.
    EXPECT_GT(on.Count(lay.items[4], p.disabledText), 0);
    EXPECT_EQ(on.Count(lay.items[4], p.menuText), 0);
    EXPECT_EQ(on.Count(lay.items[3], p.disabledText), 0);
    // Accelerators end at one right edge, whatever their width.
    auto rightInk = [&](size_t i) {
        Rect half{lay.items[i].x + lay.items[i].cx / 2, lay.items[i].y,
                  lay.items[i].cx / 2 - 4 - checkColumn, lay.items[i].cy};
        return on.Box(half, [&](Rgb c) { return !(c == p.menu); }).Right();
    };
    EXPECT_NEAR(rightInk(0), rightInk(1), 2);
    EXPECT_NEAR(rightInk(0), rightInk(5), 2);
}

TEST_F(LookLayout, MenuBarItemRectanglesAreWhereItemsAreDrawn) {
    std::vector<MenuItem> items = {{"~Display"}, {"~SaveScreen"}, {"~Tiler"},
                                   {"~Goodies"}, {"~Options"},    {"Ctl+Sft+F1=Help"}};
    items[5].help = true;
    const int width = 600;
    MenuLayout lay = LayoutMenuBar(items, width, F(), m);
    EXPECT_EQ(lay.size.cx, width);
    EXPECT_EQ(lay.size.cy, m.menuBarHeight);
    EXPECT_EQ(lay.items[0].x, 0);
    EXPECT_EQ(lay.items[5].Right(), width);
    for (size_t i = 0; i < items.size(); ++i) {
        if (i > 0 && i < 5) {
            EXPECT_EQ(lay.items[i].x, lay.items[i - 1].Right());
        }
        EXPECT_GT(lay.items[i].cx, TextWidth(F(), items[i].text, kDtMnemonic));
        std::vector<MenuItem> lit = items;
        lit[i].highlighted = true;
        Image img(width, lay.size.cy, p.window);
        DrawMenuBar(img.Cr(), Rect{0, 0, width, lay.size.cy}, lit, p, F(), m);
        EXPECT_EQ(img.Box(img.Bounds(), p.highlightBackground), lay.items[i]) << i;
        EXPECT_EQ(MenuHitTest(lay, items, Point{lay.items[i].x + 2, 3}), int(i));
    }
    // In a narrow window the bar wraps into rows.
    int narrow = lay.items[2].Right() + 5;
    MenuLayout wrapped = LayoutMenuBar(items, narrow, F(), m);
    EXPECT_GT(wrapped.size.cy, lay.size.cy);
    EXPECT_EQ(wrapped.items[3].x, 0);
    EXPECT_EQ(wrapped.items[3].y, wrapped.items[0].Bottom());
    for (const Rect& r : wrapped.items)
        EXPECT_LE(r.Right(), std::max(narrow, r.cx));
}

} // namespace

TEST_F(LookLayout, BreaksStartColumnsAndMenuButtonsSitAfterALine) {
    std::vector<MenuItem> items = {{"~One"}, {"~Two"}, {"T~hree"}, {"~Four"}, {"~Close"}};
    items[2].breakSeparator = true; // a second column, with a line before it
    items[4].buttonSeparator = true;
    MenuLayout lay = LayoutDropDown(items, F(), m);
    ASSERT_EQ(lay.items.size(), items.size());
    EXPECT_EQ(lay.items[2].y, lay.items[0].y);
    EXPECT_GT(lay.items[2].x, lay.items[1].Right());
    EXPECT_EQ(lay.items[3].y, lay.items[2].Bottom());
    // The menu button keeps a gap for its line above it.
    EXPECT_GT(lay.items[4].y, lay.items[3].Bottom());
    EXPECT_LE(lay.items[4].Bottom(), lay.size.cy);
    Image img(lay.size.cx, lay.size.cy, p.window);
    DrawDropDown(img.Cr(), Point{0, 0}, items, p, F(), m);
    // The column line and the button's line are drawn in the menu text colour.
    Rect between{lay.items[1].Right(), lay.items[0].y, lay.items[2].x - lay.items[1].Right(),
                 lay.items[1].Bottom() - lay.items[0].y};
    EXPECT_GT(img.Count(between, p.menuText), 0);
    Rect gap{lay.items[4].x, lay.items[3].Bottom(), lay.items[4].cx,
             lay.items[4].y - lay.items[3].Bottom()};
    EXPECT_GT(img.Count(gap, p.menuText), 0);
    // In a menu bar a break starts a new row and a menu button has a line
    // before it.
    std::vector<MenuItem> bar = {{"~File"}, {"~Edit"}, {"~Next"}, {"~Help"}};
    bar[2].breakBefore = true;
    bar[3].buttonSeparator = true;
    MenuLayout bl = LayoutMenuBar(bar, 600, F(), m);
    EXPECT_EQ(bl.items[2].x, 0);
    EXPECT_GT(bl.items[2].y, bl.items[0].y);
    EXPECT_GT(bl.items[3].x, bl.items[2].Right());
}
