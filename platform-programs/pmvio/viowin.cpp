// The window of a text session. The client keeps its record in its window
// words; the frame is subclassed for the system commands the window adds
// to the system menu, so that they work from the menu and as WM_SYSCOMMAND
// sent or posted by any process.
#include "viowin.h"

#include "keys.h"
#include "session.h"
#include "terminal.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>

namespace {

constexpr ULONG WM_VIO_OUTPUT = WM_USER + 1; // output is waiting in the session
constexpr ULONG WM_VIO_ENDED = WM_USER + 2;  // the program ended
constexpr USHORT kKillTimer = 1;
constexpr USHORT kKillDelayMs = 3000; // after a hang-up that did not end it
constexpr int kStartRows = 25, kStartCols = 80;
constexpr char kClientClass[] = "VioShield";
constexpr char kTerminalType[] = "xterm";
constexpr std::chrono::milliseconds kBellInterval{250};

struct FontSize {
    LONG height, width;
    const char* itemText; // what the font item offers while this font is shown
};
constexpr FontSize kSmall{12, 6, "Large ~Font"};
constexpr FontSize kLarge{18, 9, "Small ~Font"};
constexpr LONG kLcidNormal = 1, kLcidBold = 2;

struct Vio {
    HAB hab = 0;
    HWND frame = 0, client = 0, drop = 0;
    Session session;
    std::unique_ptr<Terminal> term;
    bool large = false;
    int cw = 6, ch = 12, baseline = 3; // the cell and the baseline above its bottom
    bool focused = false;
    bool closing = false;
    std::chrono::steady_clock::time_point lastBell{};
};

PFNWP frameProc = nullptr; // the frame class's own procedure

Vio* VioOf(HWND client) {
    return client ? static_cast<Vio*>(WinQueryWindowPtr(client, QWL_USER)) : nullptr;
}

const FontSize& FontOf(const Vio& v) {
    return v.large ? kLarge : kSmall;
}

void SelectFonts(HPS hps, const Vio& v) {
    for (LONG lcid : {kLcidNormal, kLcidBold}) {
        FATTRS fa{};
        fa.usRecordLength = sizeof fa;
        fa.fsSelection = lcid == kLcidBold ? FATTR_SEL_BOLD : 0;
        strcpy(fa.szFacename, "System VIO");
        fa.usCodePage = 850;
        fa.lMaxBaselineExt = FontOf(v).height;
        fa.lAveCharWidth = FontOf(v).width;
        GpiCreateLogFont(hps, nullptr, lcid, &fa);
    }
    GpiSetCharSet(hps, kLcidNormal);
}

// The cell is as high as asked and as wide as the characters advance, so
// a run of characters drawn as one string keeps to the cells.
void MeasureCell(Vio& v) {
    HPS hps = WinGetPS(v.client);
    if (!hps)
        return;
    SelectFonts(hps, v);
    FONTMETRICS fm{};
    if (GpiQueryFontMetrics(hps, sizeof fm, &fm) && fm.lAveCharWidth > 0) {
        v.cw = int(fm.lAveCharWidth);
        v.ch = std::max(int(fm.lMaxBaselineExt), int(FontOf(v).height));
        v.baseline = int(fm.lMaxDescender) + (v.ch - int(fm.lMaxBaselineExt)) / 2;
    }
    WinReleasePS(hps);
}

RECTL ClientRect(const Vio& v) {
    RECTL r{};
    WinQueryWindowRect(v.client, &r);
    return r;
}

// Cells to window coordinates: row 0 is the top line.
RECTL CellsRect(const Vio& v, int row0, int row1, int col0, int col1) {
    const LONG cy = ClientRect(v).yTop;
    return RECTL{col0 * v.cw, cy - row1 * v.ch, col1 * v.cw, cy - row0 * v.ch};
}

void InvalidateCells(const Vio& v, int row0, int row1, int col0, int col1) {
    RECTL r = CellsRect(v, row0, row1, col0, col1);
    WinInvalidateRect(v.client, &r, FALSE);
}

void Box(HPS hps, LONG x0, LONG y0, LONG x1, LONG y1, LONG rgb, LONG control = DRO_FILL) {
    if (x1 < x0 || y1 < y0)
        return;
    POINTL a{x0, y0}, b{x1, y1};
    GpiSetColor(hps, rgb);
    GpiMove(hps, &a);
    GpiBox(hps, control, &b, 0, 0);
}

std::string Utf8(char32_t c) {
    std::string s;
    if (c < 0x80) {
        s += char(c);
    } else if (c < 0x800) {
        s += char(0xC0 | (c >> 6));
        s += char(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        s += char(0xE0 | (c >> 12));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    } else {
        s += char(0xF0 | (c >> 18));
        s += char(0x80 | ((c >> 12) & 0x3F));
        s += char(0x80 | ((c >> 6) & 0x3F));
        s += char(0x80 | (c & 0x3F));
    }
    return s;
}

struct Run {
    int col = 0, cells = 0;
    Terminal::Cell look;
    std::string text;
};

void DrawRun(HPS hps, const Vio& v, const Run& run, LONG yBottom) {
    const LONG x0 = run.col * v.cw, x1 = (run.col + run.cells) * v.cw - 1;
    Box(hps, x0, yBottom, x1, yBottom + v.ch - 1, LONG(run.look.bg));
    const bool blank = run.text.find_first_not_of(' ') == std::string::npos;
    if (!blank) {
        GpiSetColor(hps, LONG(run.look.fg));
        GpiSetCharSet(hps, run.look.bold ? kLcidBold : kLcidNormal);
        POINTL at{x0, yBottom + v.baseline};
        GpiCharStringAt(hps, &at, LONG(run.text.size()), run.text.c_str());
    }
    if (run.look.underline) {
        const LONG y = yBottom + std::max(0, v.baseline - 2);
        Box(hps, x0, y, x1, y, LONG(run.look.fg));
    }
}

bool SameLook(const Terminal::Cell& a, const Terminal::Cell& b) {
    return a.fg == b.fg && a.bg == b.bg && a.bold == b.bold && a.underline == b.underline;
}

void DrawRow(HPS hps, const Vio& v, int row, int col0, int col1, LONG cy) {
    const Terminal& t = *v.term;
    const LONG yBottom = cy - (row + 1) * v.ch;
    const bool cursorRow = t.CursorVisible() && t.CursorRow() == row;
    // Start at the left half of a wide character cut by the paint area.
    if (col0 > 0 && t.CellAt(row, col0).width == 0)
        --col0;
    Run run;
    auto flush = [&] {
        if (run.cells)
            DrawRun(hps, v, run, yBottom);
        run = Run{};
    };
    for (int col = col0; col < col1; ++col) {
        Terminal::Cell c = t.CellAt(row, col);
        if (c.width == 0)
            continue; // drawn with its left half
        const bool cursor = cursorRow && t.CursorCol() == col;
        if (cursor && v.focused)
            std::swap(c.fg, c.bg);
        const bool plain = c.width == 1 && c.ch < 0x80 && !cursor;
        if (!plain || (run.cells && !SameLook(run.look, c)))
            flush();
        if (!run.cells) {
            run.col = col;
            run.look = c;
        }
        run.cells += std::max(1, c.width);
        run.text += c.ch ? Utf8(c.ch) : std::string(" ");
        if (!plain)
            flush(); // wide, non-ASCII and cursor cells stand alone
        if (cursor && !v.focused) {
            const LONG x = col * v.cw;
            Box(hps, x, yBottom, x + v.cw * std::max(1, c.width) - 1, yBottom + v.ch - 1,
                LONG(c.fg), DRO_OUTLINE);
        }
    }
    flush();
}

void Paint(Vio& v) {
    RECTL r{};
    HPS hps = WinBeginPaint(v.client, 0, &r);
    if (!hps)
        return;
    GpiCreateLogColorTable(hps, 0, LCOLF_RGB, 0, 0, nullptr);
    SelectFonts(hps, v);
    const RECTL all = ClientRect(v);
    const LONG cy = all.yTop;
    const Terminal& t = *v.term;
    const int row0 = std::max(0, int((cy - r.yTop) / v.ch));
    const int row1 = std::min(t.Rows(), int((cy - r.yBottom + v.ch - 1) / v.ch));
    const int col0 = std::max(0, int(r.xLeft / v.cw));
    const int col1 = std::min(t.Cols(), int((r.xRight + v.cw - 1) / v.cw));
    for (int row = row0; row < row1; ++row)
        DrawRow(hps, v, row, col0, col1, cy);
    // What is left of the window beside and below the cells.
    const LONG bg = LONG(t.DefaultBackground());
    Box(hps, t.Cols() * v.cw, 0, all.xRight - 1, cy - 1, bg);
    Box(hps, 0, 0, all.xRight - 1, cy - t.Rows() * v.ch - 1, bg);
    WinEndPaint(hps);
}

void InvalidateDamage(Vio& v) {
    Terminal::Span s;
    if (v.term->TakeDamage(s))
        InvalidateCells(v, s.row0, s.row1, s.col0, s.col1);
    // The alarm takes its time: a burst of bells sounds once.
    const auto now = std::chrono::steady_clock::now();
    if (v.term->TakeBell() && now - v.lastBell > kBellInterval) {
        v.lastBell = now;
        WinAlarm(HWND_DESKTOP, WA_NOTE);
    }
}

// The window's size gives the rows and columns; a window too small for a
// cell (minimized, hidden) keeps them.
void Sized(Vio& v, LONG cx, LONG cy) {
    if (cx < v.cw || cy < v.ch)
        return;
    const int rows = int(cy / v.ch), cols = int(cx / v.cw);
    if (rows != v.term->Rows() || cols != v.term->Cols()) {
        v.term->Resize(rows, cols);
        v.session.Resize(rows, cols);
    }
    WinInvalidateRect(v.client, nullptr, FALSE);
}

// Sizes the frame so that the client holds rows x cols cells exactly; the
// top left corner stays.
void FitFrame(Vio& v, int rows, int cols) {
    SWP f{}, c{};
    if (!WinQueryWindowPos(v.frame, &f) || !WinQueryWindowPos(v.client, &c))
        return;
    const LONG cx = f.cx - c.cx + cols * v.cw;
    const LONG cy = f.cy - c.cy + rows * v.ch;
    const LONG top = f.y + f.cy;
    const LONG screen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG y = top - cy;
    if (y < 0) // keep it on the screen as far as it fits
        y = std::max<LONG>(std::min<LONG>(0, screen - cy), y);
    WinSetWindowPos(v.frame, 0, f.x, SHORT(y), SHORT(cx), SHORT(cy), SWP_MOVE | SWP_SIZE);
}

void SetFont(Vio& v, bool large) {
    v.large = large;
    MeasureCell(v);
    if (v.drop)
        WinSendMsg(v.drop, MM_SETITEMTEXT, MPFROMSHORT(kCmdFont), MPFROMP(FontOf(v).itemText));
    const ULONG style = WinQueryWindowULong(v.frame, QWL_STYLE);
    if (!(style & (WS_MINIMIZED | WS_MAXIMIZED))) {
        FitFrame(v, v.term->Rows(), v.term->Cols());
    }
    // A minimized or maximized window, or one the screen cut, keeps its
    // size: the cells follow it.
    const RECTL r = ClientRect(v);
    Sized(v, r.xRight, r.yTop);
}

void Insert(HWND menu, SHORT pos, USHORT style, USHORT id, const char* text) {
    MENUITEM mi{pos, style, 0, id, 0, 0};
    WinSendMsg(menu, MM_INSERTITEM, &mi, MPFROMP(text));
}

// The system menu's drop-down gets a separator, the terminal reset and,
// at its fixed place, the font switch.
void AddMenuItems(Vio& v) {
    HWND sys = WinWindowFromID(v.frame, FID_SYSMENU);
    if (!sys)
        return;
    USHORT id = SHORT1FROMMR(WinSendMsg(sys, MM_ITEMIDFROMPOSITION, MPFROMSHORT(0), 0));
    MENUITEM mi{};
    if (!WinSendMsg(sys, MM_QUERYITEM, MPFROM2SHORT(id, FALSE), &mi) || !mi.hwndSubMenu)
        return;
    v.drop = mi.hwndSubMenu;
    Insert(v.drop, MIT_END, MIS_SEPARATOR, 0, nullptr);
    Insert(v.drop, MIT_END, MIS_TEXT | MIS_SYSCOMMAND, kCmdReset, "R~eset");
    while (SHORT1FROMMR(WinSendMsg(v.drop, MM_QUERYITEMCOUNT, 0, 0)) < kFontItemPosition)
        Insert(v.drop, MIT_END, MIS_SEPARATOR, 0, nullptr);
    Insert(v.drop, kFontItemPosition, MIS_TEXT | MIS_SYSCOMMAND, kCmdFont, FontOf(v).itemText);
}

MRESULT FrameProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_SYSCOMMAND) {
        Vio* v = VioOf(WinWindowFromID(hwnd, FID_CLIENT));
        const USHORT cmd = SHORT1FROMMP(mp1);
        if (v && cmd == kCmdFont) {
            SetFont(*v, !v->large);
            return nullptr;
        }
        if (v && cmd == kCmdReset) {
            v->term->Reset();
            InvalidateDamage(*v);
            return nullptr;
        }
    }
    return frameProc(hwnd, msg, mp1, mp2);
}

MRESULT ClientProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    Vio* v = VioOf(hwnd);
    if (!v || !v->term)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_PAINT: Paint(*v); return nullptr;
    case WM_SIZE: Sized(*v, SHORT(SHORT1FROMMP(mp2)), SHORT(SHORT2FROMMP(mp2))); return nullptr;
    case WM_CHAR:
        if (KeyToTerminal(*v->term, mp1, mp2))
            return MRFROMSHORT(TRUE);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_SETFOCUS: {
        v->focused = SHORT1FROMMP(mp2) != 0;
        const Terminal& t = *v->term;
        InvalidateCells(*v, t.CursorRow(), t.CursorRow() + 1, t.CursorCol(), t.CursorCol() + 1);
        return nullptr;
    }
    case WM_BUTTON1DOWN:
        WinSetFocus(HWND_DESKTOP, hwnd);
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    case WM_VIO_OUTPUT:
        v->term->Feed(v->session.TakeOutput());
        InvalidateDamage(*v);
        return nullptr;
    case WM_VIO_ENDED: WinPostMsg(hwnd, WM_QUIT, nullptr, nullptr); return nullptr;
    case WM_CLOSE:
        // Closing hangs the program up; its end closes the window.
        if (!v->closing) {
            v->closing = true;
            v->session.HangUp(false);
            WinStartTimer(v->hab, hwnd, kKillTimer, kKillDelayMs);
        }
        return nullptr;
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) == kKillTimer) {
            WinStopTimer(v->hab, hwnd, kKillTimer);
            v->session.HangUp(true);
            return nullptr;
        }
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

void OnOutput(void* user) {
    WinPostMsg(static_cast<Vio*>(user)->client, WM_VIO_OUTPUT, nullptr, nullptr);
}

void OnEnded(void* user) {
    WinPostMsg(static_cast<Vio*>(user)->client, WM_VIO_ENDED, nullptr, nullptr);
}

} // namespace

int RunVioSession(HAB hab, const std::vector<std::string>& argv, const std::string& title) {
    if (!WinRegisterClass(hab, kClientClass, ClientProc, 0, sizeof(void*))) {
        fprintf(stderr, "pmvio: cannot register the window class\n");
        return -1;
    }
    Vio v;
    v.hab = hab;
    ULONG fcf =
        FCF_TITLEBAR | FCF_SYSMENU | FCF_SIZEBORDER | FCF_MINMAX | FCF_SHELLPOSITION | FCF_TASKLIST;
    v.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClientClass, title.c_str(), WS_VISIBLE, 0,
                                 0, &v.client);
    if (!v.frame) {
        fcf &= ~FCF_TASKLIST;
        v.frame = WinCreateStdWindow(HWND_DESKTOP, 0, &fcf, kClientClass, title.c_str(), WS_VISIBLE,
                                     0, 0, &v.client);
    }
    if (!v.frame || !v.client) {
        fprintf(stderr, "pmvio: cannot create the window\n");
        return -1;
    }
    frameProc = WinSubclassWindow(v.frame, FrameProc);
    AddMenuItems(v);
    MeasureCell(v);
    v.term = std::make_unique<Terminal>(kStartRows, kStartCols,
                                        [&v](const char* b, size_t n) { v.session.Write(b, n); });
    WinSetWindowPtr(v.client, QWL_USER, &v);
    if (!v.session.Start(argv, kStartRows, kStartCols, kTerminalType, OnOutput, OnEnded, &v)) {
        perror("pmvio: cannot start the program");
        WinSetWindowPtr(v.client, QWL_USER, nullptr);
        WinDestroyWindow(v.frame);
        return -1;
    }
    FitFrame(v, kStartRows, kStartCols);
    WinSetWindowPos(v.frame, HWND_TOP, 0, 0, 0, 0, SWP_SHOW | SWP_ACTIVATE | SWP_ZORDER);
    WinSetFocus(HWND_DESKTOP, v.client);

    QMSG q;
    while (WinGetMsg(hab, &q, 0, 0, 0))
        WinDispatchMsg(hab, &q);
    // The threads end first, so that nothing posts to the window after it.
    const int status = v.session.Stop();
    WinSetWindowPtr(v.client, QWL_USER, nullptr);
    WinDestroyWindow(v.frame);
    return status;
}
