// The multi-line entry field "#10": typing, Enter for a new line, cursor
// keys, the mouse, the clipboard, its messages (MLM_) and notifications
// (MLN_). Positions are byte offsets of the text, "\n" one of them.
#include "controls/mle.h"

#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/edittext.h"
#include "controls/records.h"
#include "kernel/codepage.h"
#include "win/internal.h"

#include <climits>
#include <cstring>

namespace pm::controls::mle {

namespace {

constexpr USHORT kCursorTimer = 0xFFFF; // the system's cursor timer id
constexpr long kDefaultLimit = 4096;    // bytes; a limit of -1 is none

WindowRecords<Mle>& Records() {
    static WindowRecords<Mle>& records = *new WindowRecords<Mle>;
    return records;
}

ULONG Style(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

bool ReadOnly(HWND hwnd) {
    return (Style(hwnd) & MLS_READONLY) != 0;
}

void SetStyleBit(HWND hwnd, ULONG bit, bool on) {
    ULONG s = Style(hwnd);
    WinSetWindowULong(hwnd, QWL_STYLE, on ? (s | bit) : (s & ~bit));
}

void Notify(HWND hwnd, USHORT code, MPARAM mp2 = nullptr) {
    NotifyOwner(hwnd, code, mp2 ? mp2 : MPFROMHWND(hwnd));
}

// The text with "\r\n" and lone "\r" as "\n".
std::string Normalized(std::string_view in) {
    std::string out;
    out.reserve(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        if (in[i] == '\r') {
            out += '\n';
            if (i + 1 < in.size() && in[i + 1] == '\n')
                ++i;
        } else {
            out += in[i];
        }
    }
    return out;
}

// Where other processes and X clients read the text.
void Publish(HWND hwnd, const Mle& m) {
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT | WPM_CCHTEXT;
    std::string shown = m.text.substr(0, 0xFFFF);
    wp.cchText = USHORT(shown.size());
    wp.pszText = shown.data();
    WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr);
}

// After a change of the text or the cursor: the layout, the view, the
// bars, and then the owner (who may do anything, so m is not used after).
void Update(HWND hwnd, Mle& m, bool textChanged) {
    m.anchor = std::clamp(m.anchor, 0, m.Len());
    m.cursor = std::clamp(m.cursor, 0, m.Len());
    m.blinkOn = true;
    if (textChanged) {
        m.changed = true;
        Relayout(m);
        Publish(hwnd, m);
    }
    WinInvalidateRect(hwnd, nullptr, TRUE);
    ShowCursor(hwnd, m);
    if (textChanged)
        Notify(hwnd, MLN_CHANGE);
}

long Room(const Mle& m, int replaced) {
    if (m.limit < 0)
        return LONG_MAX;
    return m.limit - (m.Len() - replaced);
}

// Replaces [from, to) with ins; what does not fit the limit is left out
// (a typed character is refused whole) and the owner hears of it. The
// number of characters put in, or -1 when nothing changed.
int Replace(HWND hwnd, Mle& m, int from, int to, std::string ins, bool typed) {
    long room = Room(m, to - from);
    if (long(ins.size()) > room) {
        long over = long(ins.size()) - std::max(room, 0L);
        WinAlarm(HWND_DESKTOP, WA_WARNING);
        Notify(hwnd, MLN_TEXTOVERFLOW, MPFROMLONG(over));
        Mle* again = Find(hwnd);
        if (!again || typed || room <= 0)
            return -1;
        ins.resize(size_t(room));
    }
    if (from == to && ins.empty())
        return -1;
    try {
        m.text.replace(size_t(from), size_t(to - from), ins);
    } catch (const std::bad_alloc&) {
        Notify(hwnd, MLN_OVERFLOW);
        return -1;
    }
    m.cursor = m.anchor = from + int(ins.size());
    m.wantX = -1;
    int n = int(ins.size());
    Update(hwnd, m, true);
    return n;
}

bool Copy(const Mle& m) {
    if (m.SelMin() == m.SelMax())
        return false;
    return CopyToClipboard(m.text.substr(size_t(m.SelMin()), size_t(m.SelMax() - m.SelMin())));
}

int Clear(HWND hwnd, Mle& m) {
    if (ReadOnly(hwnd) || m.SelMin() == m.SelMax())
        return 0;
    int n = m.SelMax() - m.SelMin();
    return Replace(hwnd, m, m.SelMin(), m.SelMax(), std::string(), false) < 0 ? 0 : n;
}

int Cut(HWND hwnd, Mle& m) {
    if (ReadOnly(hwnd) || !Copy(m))
        return 0;
    Mle* again = Find(hwnd);
    return again ? Clear(hwnd, *again) : 0;
}

int Paste(HWND hwnd, Mle& m) {
    if (ReadOnly(hwnd))
        return 0;
    std::string text;
    if (!PasteFromClipboard(text))
        return 0;
    text = Normalized(codepage::ToLatin1(text));
    std::erase_if(text, [](char c) { return uint8_t(c) < 0x20 && c != '\n' && c != '\t'; });
    if (text.empty())
        return 0;
    int n = Replace(hwnd, m, m.SelMin(), m.SelMax(), text, false);
    return std::max(n, 0);
}

void TypeChar(HWND hwnd, Mle& m, char ch) {
    if (ReadOnly(hwnd))
        return;
    int from = m.SelMin(), to = m.SelMax();
    if (from == to && !m.insert && ch != '\n' && m.cursor < m.Len() &&
        m.text[size_t(m.cursor)] != '\n')
        to = from + 1; // overwrite, but never a line end
    Replace(hwnd, m, from, to, std::string(1, ch), true);
}

void MoveTo(HWND hwnd, Mle& m, int pos, bool extend, bool keepColumn = false) {
    if (!keepColumn)
        m.wantX = -1;
    m.cursor = std::clamp(pos, 0, m.Len());
    if (!extend)
        m.anchor = m.cursor;
    Update(hwnd, m, false);
}

// Up and Down by `lines` display lines, keeping the column.
void MoveLines(HWND hwnd, Mle& m, int lines, bool extend) {
    int line = LineOf(hwnd, m, m.cursor);
    if (m.wantX < 0)
        m.wantX = XOf(hwnd, m, m.cursor);
    int target = std::clamp(line + lines, 0, int(Lines(hwnd, m).size()) - 1);
    int pos = target == line ? m.cursor : PosInLine(hwnd, m, target, m.wantX);
    if (std::abs(lines) > 1) // a page scrolls the view along
        ScrollTo(hwnd, m, m.top + (target - line), m.xOffset);
    MoveTo(hwnd, m, pos, extend, true);
}

bool ClipboardKey(HWND hwnd, Mle& m, USHORT fs, USHORT chr) {
    if ((fs & (KC_CTRL | KC_ALT | KC_SHIFT)) != KC_CTRL || !(fs & KC_CHAR))
        return false;
    char letter = ClipboardLetter(chr);
    if (letter != 'x' && letter != 'c' && letter != 'v')
        return false;
    if (fs & KC_KEYUP)
        return true;
    if (letter == 'x')
        Cut(hwnd, m);
    else if (letter == 'c')
        Copy(m);
    else
        Paste(hwnd, m);
    return true;
}

// A virtual key; false for keys the field does not use.
bool VirtualKey(HWND hwnd, Mle& m, USHORT vk, USHORT fs) {
    bool shift = (fs & KC_SHIFT) != 0, ctrl = (fs & KC_CTRL) != 0;
    bool up = (fs & KC_KEYUP) != 0;
    bool ro = ReadOnly(hwnd);
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_UP:
    case VK_DOWN:
    case VK_HOME:
    case VK_END:
    case VK_PAGEUP:
    case VK_PAGEDOWN:
    case VK_BACKSPACE:
    case VK_DELETE:
    case VK_INSERT: break;
    case VK_NEWLINE:
    case VK_ENTER:
        if (ro || ctrl)
            return false; // the owner's (a dialog's default button)
        break;
    case VK_TAB:
        if (ro || ctrl || shift || (Style(hwnd) & MLS_IGNORETAB))
            return false;
        break;
    default: return false;
    }
    if (up)
        return true;
    const std::vector<Line>& ls = Lines(hwnd, m);
    int line = LineOf(hwnd, m, m.cursor);
    switch (vk) {
    case VK_LEFT: MoveTo(hwnd, m, ctrl ? WordLeft(m.text, m.cursor) : m.cursor - 1, shift); break;
    case VK_RIGHT: MoveTo(hwnd, m, ctrl ? WordRight(m.text, m.cursor) : m.cursor + 1, shift); break;
    case VK_UP: MoveLines(hwnd, m, -1, shift); break;
    case VK_DOWN: MoveLines(hwnd, m, 1, shift); break;
    case VK_PAGEUP: MoveLines(hwnd, m, -PageLines(hwnd), shift); break;
    case VK_PAGEDOWN: MoveLines(hwnd, m, PageLines(hwnd), shift); break;
    case VK_HOME: MoveTo(hwnd, m, ctrl ? 0 : ls[size_t(line)].start, shift); break;
    case VK_END: {
        int end = ls[size_t(line)].end;
        // The end of a wrapped piece is the start of the next one.
        if (size_t(line + 1) < ls.size() && ls[size_t(line + 1)].start == end && end > 0)
            --end;
        MoveTo(hwnd, m, ctrl ? m.Len() : end, shift);
        break;
    }
    case VK_BACKSPACE:
        if (ro)
            break;
        if (m.SelMin() != m.SelMax())
            Clear(hwnd, m);
        else if (m.cursor > 0)
            Replace(hwnd, m, m.cursor - 1, m.cursor, std::string(), false);
        break;
    case VK_DELETE:
        if (shift)
            Cut(hwnd, m);
        else if (ro)
            break;
        else if (m.SelMin() != m.SelMax())
            Clear(hwnd, m);
        else if (m.cursor < m.Len())
            Replace(hwnd, m, m.cursor, m.cursor + 1, std::string(), false);
        break;
    case VK_INSERT:
        if (shift)
            Paste(hwnd, m);
        else if (ctrl)
            Copy(m);
        else
            m.insert = !m.insert;
        break;
    case VK_NEWLINE:
    case VK_ENTER: TypeChar(hwnd, m, '\n'); break;
    case VK_TAB: TypeChar(hwnd, m, '\t'); break;
    }
    return true;
}

MRESULT Char(HWND hwnd, Mle& m, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1), chr = CHARMSG_CHR(mp2), vk = CHARMSG_VKEY(mp2);
    if (ClipboardKey(hwnd, m, fs, chr))
        return MRFROMSHORT(TRUE);
    if ((fs & KC_VIRTUALKEY) && !(fs & KC_ALT) && VirtualKey(hwnd, m, vk, fs))
        return MRFROMSHORT(TRUE);
    if (IsTypedChar(USHORT(fs & ~KC_KEYUP), chr)) {
        if (!(fs & KC_KEYUP))
            TypeChar(hwnd, m, char(uint8_t(chr)));
        return MRFROMSHORT(TRUE);
    }
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

void SetText(HWND hwnd, Mle& m, std::string text) {
    // A text set whole is kept whole, also beyond the limit, which then
    // only stops it from growing.
    m.text = Normalized(text);
    m.anchor = m.cursor = 0;
    m.top = m.xOffset = 0;
    m.wantX = -1;
    Update(hwnd, m, true);
}

int ArgPos(Mle& m, MPARAM mp) {
    long v = LONGFROMMP(mp);
    return v < 0 ? m.cursor : int(std::min<long>(v, m.Len()));
}

MRESULT Create(HWND hwnd, MPARAM mp2) {
    Mle* m = Records().Add(hwnd);
    m->limit = kDefaultLimit;
    const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
    if (cs && cs->pszText)
        m->text = Normalized(cs->pszText);
    MakeBars(hwnd, *m);
    if (m->text.find('\n') != std::string::npos || (cs && cs->pszText && strchr(cs->pszText, '\r')))
        Publish(hwnd, *m);
    return nullptr;
}

MRESULT Message(HWND hwnd, Mle* m, ULONG msg, MPARAM mp1, MPARAM mp2) {
    switch (msg) {
    case WM_DESTROY: {
        WinStopTimer(0, hwnd, kCursorTimer);
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        std::unique_ptr<Mle> gone = Records().Remove(hwnd);
        return nullptr;
    }
    case WM_PAINT: Paint(hwnd, *m); return nullptr;
    case WM_SIZE:
        Relayout(*m);
        PlaceBars(hwnd, *m);
        ShowCursor(hwnd, *m);
        return nullptr;
    case WM_ENABLE: WinInvalidateRect(hwnd, nullptr, TRUE); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_MLE);
    case WM_SETFOCUS: {
        bool gaining = SHORT1FROMMP(mp2) != 0;
        m->focused = gaining;
        m->blinkOn = true;
        if (gaining) {
            LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
            WinStartTimer(0, hwnd, kCursorTimer, USHORT(rate > 0 ? rate : 500));
        } else {
            WinStopTimer(0, hwnd, kCursorTimer);
            if (m->tracking && WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
            m->tracking = false;
        }
        WinInvalidateRect(hwnd, nullptr, TRUE);
        Notify(hwnd, gaining ? MLN_SETFOCUS : MLN_KILLFOCUS);
        return nullptr;
    }
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) != kCursorTimer)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        m->blinkOn = !m->blinkOn;
        WinInvalidateRect(hwnd, nullptr, TRUE);
        return nullptr;
    case WM_CHAR: return Char(hwnd, *m, mp1, mp2);
    case WM_BUTTON1DOWN: {
        if (WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
            WinSetFocus(HWND_DESKTOP, hwnd);
        if (!(m = Find(hwnd)))
            return MRFROMSHORT(TRUE);
        bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
        MoveTo(hwnd, *m, HitTest(hwnd, *m, MousePoint(hwnd, mp1)), shift);
        if ((m = Find(hwnd)) && WinSetCapture(HWND_DESKTOP, hwnd))
            m->tracking = true;
        return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
        if (!m->tracking)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (int at = HitTest(hwnd, *m, MousePoint(hwnd, mp1)); at != m->cursor)
            MoveTo(hwnd, *m, at, true);
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
        if (m->tracking) {
            m->tracking = false;
            if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
        }
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: {
        std::pair<int, int> w = WordAt(m->text, HitTest(hwnd, *m, MousePoint(hwnd, mp1)));
        m->anchor = w.first;
        MoveTo(hwnd, *m, w.second, true);
        return MRFROMSHORT(TRUE);
    }
    case WM_VSCROLL:
    case WM_HSCROLL: BarScroll(hwnd, *m, msg == WM_VSCROLL, mp2); return nullptr;
    case WM_SETWINDOWPARAMS: {
        std::string t;
        if (!win::TextOfParams(static_cast<WNDPARAMS*>(mp1), t))
            return MRFROMSHORT(FALSE);
        SetText(hwnd, *m, std::move(t));
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYWINDOWPARAMS:
        win::AnswerTextQuery(m->text, static_cast<WNDPARAMS*>(mp1));
        return MRFROMSHORT(TRUE);
    case MLM_SETTEXTLIMIT: {
        long limit = LONGFROMMP(mp1);
        m->limit = limit < 0 ? -1 : limit;
        // The text is never cut: a limit below it only stops it growing.
        return MRFROMSHORT(m->limit < 0 || m->Len() <= m->limit ? TRUE : FALSE);
    }
    case MLM_QUERYTEXTLIMIT: return MRFROMLONG(ULONG(m->limit));
    case MLM_QUERYTEXTLENGTH: return MRFROMLONG(ULONG(m->Len()));
    case MLM_SETSEL:
        m->anchor = ArgPos(*m, mp1);
        m->cursor = ArgPos(*m, mp2);
        m->wantX = -1;
        Update(hwnd, *m, false);
        return MRFROMSHORT(TRUE);
    case MLM_QUERYSEL:
        switch (SHORT1FROMMP(mp1)) {
        case MLFQS_MINSEL: return MRFROMLONG(ULONG(m->SelMin()));
        case MLFQS_MAXSEL: return MRFROMLONG(ULONG(m->SelMax()));
        case MLFQS_ANCHORSEL: return MRFROMLONG(ULONG(m->anchor));
        case MLFQS_CURSORSEL: return MRFROMLONG(ULONG(m->cursor));
        default: return MRFROM2SHORT(USHORT(m->SelMin()), USHORT(m->SelMax()));
        }
    case MLM_INSERT: {
        // The text replaces the selection; the answer is how much went in.
        const char* s = static_cast<const char*>(mp1);
        if (!s || ReadOnly(hwnd))
            return MRFROMLONG(0);
        int n = Replace(hwnd, *m, m->SelMin(), m->SelMax(), Normalized(s), false);
        return MRFROMLONG(ULONG(std::max(n, 0)));
    }
    case MLM_DELETE: {
        int from = ArgPos(*m, mp1);
        long count = std::clamp<long>(LONGFROMMP(mp2), 0, m->Len() - from);
        if (ReadOnly(hwnd) || count == 0)
            return MRFROMLONG(0);
        Replace(hwnd, *m, from, from + int(count), std::string(), false);
        return MRFROMLONG(ULONG(count));
    }
    case MLM_CUT: return MRFROMLONG(ULONG(Cut(hwnd, *m)));
    case MLM_COPY: {
        int n = m->SelMax() - m->SelMin();
        return MRFROMLONG(ULONG(Copy(*m) ? n : 0));
    }
    case MLM_CLEAR: return MRFROMLONG(ULONG(Clear(hwnd, *m)));
    case MLM_PASTE: return MRFROMLONG(ULONG(Paste(hwnd, *m)));
    case MLM_QUERYCHANGED: return MRFROMSHORT(m->changed ? TRUE : FALSE);
    case MLM_SETCHANGED: {
        bool was = m->changed;
        m->changed = SHORT1FROMMP(mp1) != 0;
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    case MLM_QUERYREADONLY: return MRFROMSHORT(ReadOnly(hwnd) ? TRUE : FALSE);
    case MLM_SETREADONLY: {
        bool was = ReadOnly(hwnd);
        SetStyleBit(hwnd, MLS_READONLY, SHORT1FROMMP(mp1) != 0);
        WinInvalidateRect(hwnd, nullptr, TRUE);
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    case MLM_QUERYWRAP: return MRFROMSHORT((Style(hwnd) & MLS_WORDWRAP) ? TRUE : FALSE);
    case MLM_SETWRAP:
        SetStyleBit(hwnd, MLS_WORDWRAP, SHORT1FROMMP(mp1) != 0);
        Relayout(*m);
        m->xOffset = 0;
        Update(hwnd, *m, false);
        return MRFROMSHORT(TRUE);
    case MLM_QUERYTABSTOP: return MRFROMLONG(ULONG(m->tabStop));
    case MLM_SETTABSTOP:
        if (LONGFROMMP(mp1) > 0) {
            m->tabStop = int(std::min<long>(LONGFROMMP(mp1), SHRT_MAX));
            Relayout(*m);
            Update(hwnd, *m, false);
        }
        return MRFROMLONG(ULONG(m->tabStop));
    case MLM_QUERYLINECOUNT: return MRFROMLONG(ULONG(Lines(hwnd, *m).size()));
    case MLM_CHARFROMLINE: {
        const std::vector<Line>& ls = Lines(hwnd, *m);
        long line = LONGFROMMP(mp1);
        if (line < 0)
            line = LineOf(hwnd, *m, m->cursor);
        if (line >= long(ls.size()))
            return MRFROMLONG(ULONG(-1));
        return MRFROMLONG(ULONG(ls[size_t(line)].start));
    }
    case MLM_LINEFROMCHAR: {
        long pos = LONGFROMMP(mp1);
        if (pos > m->Len())
            return MRFROMLONG(ULONG(-1));
        return MRFROMLONG(ULONG(LineOf(hwnd, *m, pos < 0 ? m->cursor : int(pos))));
    }
    case MLM_QUERYLINELENGTH: {
        long pos = LONGFROMMP(mp1);
        if (pos > m->Len())
            return MRFROMLONG(0);
        const Line& l = Lines(hwnd, *m)[size_t(LineOf(hwnd, *m, pos < 0 ? m->cursor : int(pos)))];
        return MRFROMLONG(ULONG(l.end - l.start));
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

MRESULT MleProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return Create(hwnd, mp2);
    Mle* m = Find(hwnd);
    if (!m)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    return Message(hwnd, m, msg, mp1, mp2);
}

PM_BUILTIN_CLASS(10, MleProc, 8, CS_SYNCPAINT);

} // namespace

Mle* Find(HWND hwnd) {
    return Records().Find(hwnd);
}

} // namespace pm::controls::mle
