// Statics: every kind paints, text lands where its flags put it, icons and
// bitmaps from the program's resources, handles, the colour behind
// controls, and the focus they never take.
#include "ctltest.h"
#include "resources.h"
#include "testicon.h"

#include <algorithm>
#include <cstdlib>

using namespace ctltest;

namespace {

using pmtest::IconBytes;
using pmtest::MakeIcon;

void Put16(std::string& s, unsigned v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
void Put32(std::string& s, unsigned v) {
    Put16(s, v & 0xFFFF);
    Put16(s, v >> 16);
}

// A .BMP image with the 12-byte header; rows are given top first.
std::string Bmp(unsigned cx, unsigned cy, unsigned bpp, const std::string& colours,
                const std::vector<std::string>& rowsTopFirst) {
    std::string s = "BM";
    unsigned bits = 26 + unsigned(colours.size());
    unsigned stride = ((cx * bpp + 31) / 32) * 4;
    Put32(s, bits + stride * cy);
    Put16(s, 0);
    Put16(s, 0);
    Put32(s, bits);
    Put32(s, 12);
    Put16(s, cx);
    Put16(s, cy);
    Put16(s, 1);
    Put16(s, bpp);
    s += colours;
    for (size_t i = rowsTopFirst.size(); i-- > 0;) {
        std::string row = rowsTopFirst[i];
        row.resize(stride, '\0');
        s += row;
    }
    return s;
}

std::string Bgr(uint32_t rgb) {
    return std::string{char(rgb & 0xFF), char((rgb >> 8) & 0xFF), char(rgb >> 16)};
}

std::string Quadrants() {
    std::string top = Bgr(0xFF0000) + Bgr(0xFF0000) + Bgr(0x00FF00) + Bgr(0x00FF00);
    std::string low = Bgr(0x0000FF) + Bgr(0x0000FF) + Bgr(0xFFFFFF) + Bgr(0xFFFFFF);
    return Bmp(4, 4, 24, "", {top, top, low, low});
}

std::string TwoRows() {
    // Colour 0 magenta, colour 1 yellow.
    return Bmp(8, 2, 1, Bgr(0xFF00FF) + Bgr(0xFFFF00),
               {std::string(1, '\xFF'), std::string(1, '\0')});
}

const IconBytes kIcon = MakeIcon();
const std::string kQuadrants = Quadrants();
const std::string kTwoRows = TwoRows();
const PMRESOURCE kResources[] = {
    {RT_POINTER, kIconId, kIcon.b, CB_POINTERRESOURCE},
    {RT_BITMAP, kQuadrantsId, kQuadrants.data(), ULONG(kQuadrants.size())},
    {RT_BITMAP, kTwoRowsId, kTwoRows.data(), ULONG(kTwoRows.size())},
    {0, 0, nullptr, 0},
};

} // namespace

extern "C" __attribute__((visibility("default"))) const PMRESOURCE* PMRESOURCES(void) {
    return kResources;
}

class Static : public CtlTest {
  protected:
    HWND Make(ULONG style, const char* text, int cx = 60, int cy = 40, int x = 20, int y = 20,
              HWND parent = 0) {
        return Ctl(WC_STATIC, text, style, x, y, cx, cy, 1, parent);
    }
    uint32_t bg = SysColour(SYSCLR_WINDOW);
    uint32_t frame = SysColour(SYSCLR_WINDOWFRAME);
};

TEST_F(Static, TextLandsWhereItsFlagsPutIt) {
    constexpr int kCx = 300, kCy = 80;
    struct Case {
        const char* name;
        ULONG flags;
        int wantX; // -1 left, 0 centre, 1 right
        int wantY; // -1 top, 0 middle, 1 bottom
    } cases[] = {
        {"left top", DT_LEFT | DT_TOP, -1, -1},
        {"centre middle", DT_CENTER | DT_VCENTER, 0, 0},
        {"right bottom", DT_RIGHT | DT_BOTTOM, 1, 1},
        {"right top", DT_RIGHT | DT_TOP, 1, -1},
        {"left bottom", DT_LEFT | DT_BOTTOM, -1, 1},
    };
    const int line = pm::look::Font::System().Metrics().height;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND s = Make(SS_TEXT | c.flags, "Mark", kCx, kCy);
        ASSERT_NE(s, 0u);
        Box ink;
        ASSERT_TRUE(ShowsUntil(s, [&](const Shot& shot) {
            ink = shot.Other(bg);
            return !ink.Empty();
        }));
        int midX = ink.x + ink.cx / 2, midY = ink.y + ink.cy / 2;
        if (c.wantX < 0)
            EXPECT_LE(ink.x, 3);
        else if (c.wantX > 0)
            EXPECT_GE(ink.x + ink.cx, kCx - 4);
        else
            EXPECT_NEAR(midX, kCx / 2, 4);
        if (c.wantY < 0)
            EXPECT_LE(ink.y + ink.cy, line + 1);
        else if (c.wantY > 0)
            EXPECT_GE(ink.y, kCy - line - 1);
        else
            EXPECT_NEAR(midY, kCy / 2, line / 3 + 1);
        WinDestroyWindow(s);
    }
}

TEST_F(Static, WordBreakWrapsAndHalftoneGreys) {
    const int line = pm::look::Font::System().Metrics().height;
    HWND wrap = Make(SS_TEXT | DT_WORDBREAK, "several words that need more than one line", 90, 100);
    HWND one = Make(SS_TEXT, "several words that need more than one line", 90, 100, 200);
    ASSERT_TRUE(wrap && one);
    Box a, b;
    ASSERT_TRUE(ShowsUntil(wrap, [&](const Shot& s) { return !(a = s.Other(bg)).Empty(); }));
    ASSERT_TRUE(ShowsUntil(one, [&](const Shot& s) { return !(b = s.Other(bg)).Empty(); }));
    EXPECT_GT(a.cy, line + line / 2) << "broken into lines";
    EXPECT_LE(b.cy, line) << "without the flag one clipped line";

    const uint32_t text = SysColour(SYSCLR_WINDOWTEXT), grey = SysColour(-46);
    HWND half = Make(SS_TEXT | DT_HALFTONE, "HALFTONE", 120, 30, 20, 200);
    HWND off = Make(SS_TEXT | WS_DISABLED, "DISABLED", 120, 30, 200, 200);
    HWND plain = Make(SS_TEXT, "PLAIN", 120, 30, 20, 260);
    for (HWND greyed : {half, off})
        EXPECT_TRUE(ShowsUntil(
            greyed, [&](const Shot& s) { return s.Count(grey) > 10 && s.Count(text) == 0; }));
    EXPECT_TRUE(ShowsUntil(plain, [&](const Shot& s) { return s.Count(text) > 10; }));
}

TEST_F(Static, EveryKindPaints) {
    const uint32_t dark = SysColour(SYSCLR_BUTTONDARK);
    const uint32_t inverse = ~bg & 0xFFFFFF;
    const int ix = (60 - 32) / 2, iy = (40 - 32) / 2; // an icon's corner
    struct Case {
        const char* name;
        ULONG style;
        const char* text;
        std::function<bool(const Shot&)> shows;
    } cases[] = {
        {"fgndrect", SS_FGNDRECT, "", [&](const Shot& s) { return s.Count(frame) == 60 * 40; }},
        {"bkgndrect", SS_BKGNDRECT, "", [&](const Shot& s) { return s.Count(bg) == 60 * 40; }},
        {"halftonerect", SS_HALFTONERECT, "",
         [&](const Shot& s) { return s.Count(bg) > 600 && s.Count(frame) > 600; }},
        {"fgndframe", SS_FGNDFRAME, "",
         [&](const Shot& s) {
             return s.At(0, 0) == frame && s.At(59, 39) == frame && s.At(30, 20) == bg;
         }},
        {"halftoneframe", SS_HALFTONEFRAME, "",
         [&](const Shot& s) { return s.At(0, 20) == dark && s.At(30, 20) == bg; }},
        {"bkgndframe", SS_BKGNDFRAME, "", [&](const Shot& s) { return s.Count(bg) == 60 * 40; }},
        {"groupbox", SS_GROUPBOX, "Grp",
         [&](const Shot& s) {
             return s.At(0, 30) == frame && s.At(59, 39) == frame && s.At(30, 30) == bg;
         }},
        {"icon", SS_ICON, "#21",
         [&](const Shot& s) {
             return s.At(ix + 20, iy + 8) == 0xFFFFFF && s.At(ix + 28, iy + 24) == 0 &&
                    s.At(ix + 4, iy + 16) == bg && s.At(ix + 12, iy + 16) == inverse;
         }},
        {"sysicon", SS_SYSICON, "#14",
         [&](const Shot& s) {
             Box b = s.Other(bg);
             return !b.Empty() && b.x >= ix && b.x + b.cx <= ix + 32 && b.cy > 16;
         }},
        {"bitmap24", SS_BITMAP, "#30",
         [&](const Shot& s) {
             return s.At(0, 0) == 0xFF0000 && s.At(3, 0) == 0x00FF00 && s.At(0, 3) == 0x0000FF &&
                    s.At(3, 3) == 0xFFFFFF && s.At(4, 4) == bg && s.At(30, 20) == bg;
         }},
        {"bitmap1", SS_BITMAP, "#31",
         [&](const Shot& s) {
             return s.At(7, 0) == 0xFFFF00 && s.At(0, 1) == 0xFF00FF && s.At(8, 0) == bg;
         }},
        {"no bitmap", SS_BITMAP, "#99", [&](const Shot& s) { return s.Count(bg) == 60 * 40; }},
        {"no icon", SS_ICON, "#98", [&](const Shot& s) { return s.Count(bg) == 60 * 40; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        HWND s = Make(c.style, c.text);
        ASSERT_NE(s, 0u);
        EXPECT_TRUE(ShowsUntil(s, c.shows));
        WinDestroyWindow(s);
    }
}

TEST_F(Static, IconHandlesAndTheSizeOfAnIcon) {
    HWND s = Make(SS_ICON, "#21", 0, 0);
    ASSERT_NE(s, 0u);
    SWP swp{};
    WinQueryWindowPos(s, &swp);
    EXPECT_EQ(swp.cx, WinQuerySysValue(HWND_DESKTOP, SV_CXICON));
    EXPECT_EQ(swp.cy, WinQuerySysValue(HWND_DESKTOP, SV_CYICON));
    HPOINTER loaded = LONGFROMMR(WinSendMsg(s, SM_QUERYHANDLE, nullptr, nullptr));
    EXPECT_NE(loaded, 0u);
    ASSERT_TRUE(ShowsUntil(s, [](const Shot& shot) { return shot.At(20, 8) == 0xFFFFFF; }));

    HPOINTER error = WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONERROR, FALSE);
    ASSERT_NE(error, 0u);
    WinSendMsg(s, SM_SETHANDLE, MPFROMLONG(error), nullptr);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(s, SM_QUERYHANDLE, nullptr, nullptr)), error);
    EXPECT_FALSE(WinDestroyPointer(loaded)) << "the static destroyed the icon it had loaded";
    EXPECT_TRUE(ShowsUntil(s, [&](const Shot& shot) {
        return shot.At(20, 8) != 0xFFFFFF && !shot.Other(bg).Empty();
    }));
    WinSendMsg(s, SM_SETHANDLE, MPFROMLONG(0), nullptr);
    EXPECT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return shot.Other(bg).Empty(); }));

    HWND sys = Make(SS_SYSICON, "#14", 40, 40, 200);
    EXPECT_EQ(LONGFROMMR(WinSendMsg(sys, SM_QUERYHANDLE, nullptr, nullptr)),
              WinQuerySysPointer(HWND_DESKTOP, SPTR_ICONWARNING, FALSE));
}

TEST_F(Static, TextChangeRepaints) {
    HWND s = Make(SS_TEXT | DT_CENTER | DT_VCENTER, "", 120, 30);
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return shot.Count(bg) == 120 * 30; }));
    ASSERT_TRUE(WinSetWindowText(s, "Now"));
    EXPECT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return !shot.Other(bg).Empty(); }));
    ASSERT_TRUE(WinSetWindowText(s, ""));
    EXPECT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return shot.Other(bg).Empty(); }));
}

TEST_F(Static, KindChangedByAnotherProgramRepaintsAsTheNewKind) {
    HWND s = Make(SS_TEXT, "Text");
    ASSERT_NE(s, 0u);
    ASSERT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return shot.At(30, 35) == bg; }));
    ULONG style = (WinQueryWindowULong(s, QWL_STYLE) & ~0x7FUL) | SS_FGNDRECT;
    Process p;
    ASSERT_TRUE(p.Start({TestBinPath("ctl_buttons_styler"), Hex(s), Hex(style)}));
    ASSERT_EQ(p.Wait(20s), 0);
    EXPECT_TRUE(ShowsUntil(s, [&](const Shot& shot) { return shot.Count(frame) == 60 * 40; }));
}

TEST_F(Static, NeverTakesTheFocus) {
    HWND s = Make(SS_TEXT, "Click me", 120, 40);
    HWND b = Ctl(WC_BUTTON, "Has it", BS_PUSHBUTTON, 200, 20, 100, 30, 2);
    ASSERT_TRUE(s && b);
    Watch(s);
    ASSERT_TRUE(WinSetFocus(HWND_DESKTOP, b));
    ASSERT_TRUE(ClickOn(s));
    ASSERT_TRUE(PumpUntil([&] { return !GotOf(s, WM_BUTTON1UP).empty(); }));
    EXPECT_EQ(WinQueryFocus(HWND_DESKTOP, FALSE), b);
}

TEST_F(Static, ControlsInADialogShowTheDialogBackground) {
    HWND dlg = WinCreateWindow(HWND_DESKTOP, WC_FRAME, "Dialog", WS_VISIBLE | FS_DLGBORDER, 100,
                               100, 300, 200, 0, HWND_TOP, 1, nullptr, nullptr);
    ASSERT_NE(dlg, 0u);
    const uint32_t dialog = SysColour(SYSCLR_DIALOGBACKGROUND);
    ASSERT_NE(dialog, bg);
    // Far right: behind the text of a check button, beside a static's. A
    // group box is only its frame and label (what lies within shows through
    // it): behind its label, left of the text.
    const int labelX = std::max(4, pm::look::Font::System().Metrics().avgCharWidth) + 1;
    ULONG kind = 0;
    auto right = [&](const Shot& s) {
        return kind == SS_GROUPBOX ? s.At(labelX, 2) : s.At(s.Width() - 3, s.Height() / 2);
    };
    struct Case {
        PCSZ cls;
        ULONG style;
    } cases[] = {{WC_BUTTON, BS_AUTOCHECKBOX},
                 {WC_BUTTON, BS_AUTORADIOBUTTON},
                 {WC_STATIC, SS_TEXT},
                 {WC_STATIC, SS_GROUPBOX}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.style);
        kind = c.cls == WC_STATIC ? c.style : 0;
        HWND in = Ctl(c.cls, "In", c.style, 20, 20, 120, 30, 3, dlg);
        HWND out = Ctl(c.cls, "Out", c.style, 20, 20, 120, 30, 3);
        ASSERT_TRUE(in && out);
        EXPECT_TRUE(ShowsUntil(in, [&](const Shot& s) { return right(s) == dialog; }));
        EXPECT_TRUE(ShowsUntil(out, [&](const Shot& s) { return right(s) == bg; }));
        WinDestroyWindow(in);
        WinDestroyWindow(out);
    }
}
