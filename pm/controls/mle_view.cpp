// The multi-line entry field on the screen: display lines (word wrap at
// blanks, or at any character when a word is wider than the field),
// measuring with the font's character widths and tab stops, hit testing,
// scrolling, the scroll bars and painting.
#include "controls/control.h"
#include "controls/mle.h"

#include "gpi/look/font.h"
#include "gpi/look/metrics.h"
#include "gpi/look/paint.h"
#include "gpi/look/text.h"

#include <array>
#include <mutex>

namespace pm::controls::mle {

namespace {

const look::Font& TheFont() {
    return look::Font::System();
}

const look::Metrics& Met() {
    static const look::Metrics m = look::SystemMetrics(TheFont());
    return m;
}

// Widths of the 256 characters in the system font: drawing places every
// character itself, so measuring and drawing always agree.
int CharWidth(unsigned char c) {
    static std::once_flag once;
    static std::array<int, 256> w{};
    std::call_once(once, [] {
        for (int i = 0; i < 256; ++i)
            w[size_t(i)] = TheFont().Width(look::ToUtf8(std::string(1, char(i))));
    });
    return w[c];
}

// The x after character c that starts at x.
int Advance(const Mle& m, char c, int x) {
    if (c == '\t') {
        int stop = m.tabStop > 0 ? m.tabStop : 64;
        return (x / stop + 1) * stop;
    }
    return x + CharWidth(static_cast<unsigned char>(c));
}

int Span(const Mle& m, int from, int to) {
    int x = 0;
    for (int i = from; i < to; ++i)
        x = Advance(m, m.text[size_t(i)], x);
    return x;
}

ULONG Style(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

look::Rect WindowRect(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return look::Rect{0, 0, int(r.xRight), int(r.yTop)};
}

// The window without its border and scroll bars.
look::Rect Inside(HWND hwnd) {
    ULONG style = Style(hwnd);
    look::Rect r = WindowRect(hwnd);
    if (style & MLS_BORDER)
        r = r.Inset(1);
    int w = Met().scrollBarWidth;
    if (style & MLS_VSCROLL)
        r.cx = std::max(r.cx - w, 0);
    if (style & MLS_HSCROLL)
        r.cy = std::max(r.cy - w, 0);
    return r;
}

// Breaks the text [from, to) into display lines of at most width pixels.
void WrapParagraph(const Mle& m, int from, int to, int width, std::vector<Line>& out) {
    int start = from;
    while (true) {
        int x = 0, i = start, lastBreak = -1;
        for (; i < to; ++i) {
            int next = Advance(m, m.text[size_t(i)], x);
            if (next > width && i > start)
                break;
            x = next;
            if (m.text[size_t(i)] == ' ' || m.text[size_t(i)] == '\t')
                lastBreak = i + 1; // the blank stays at the end of the line
        }
        if (i >= to) {
            out.push_back(Line{start, to, x});
            return;
        }
        int end = lastBreak > start ? lastBreak : i;
        out.push_back(Line{start, end, Span(m, start, end)});
        start = end;
    }
}

} // namespace

look::Rect TextArea(HWND hwnd) {
    return Inside(hwnd).Inset(2, 1);
}

int LineHeight() {
    return std::max(TheFont().Metrics().height, 1);
}

void Relayout(Mle& m) {
    m.linesValid = false;
}

const std::vector<Line>& Lines(HWND hwnd, Mle& m) {
    bool wrap = (Style(hwnd) & MLS_WORDWRAP) != 0;
    int width = wrap ? std::max(TextArea(hwnd).cx - 2, 1) : 0; // room for the cursor
    if (m.linesValid && m.laidWidth == width)
        return m.lines;
    m.lines.clear();
    m.widest = 0;
    int start = 0;
    while (true) {
        size_t nl = m.text.find('\n', size_t(start));
        int end = nl == std::string::npos ? m.Len() : int(nl);
        if (wrap)
            WrapParagraph(m, start, end, width, m.lines);
        else
            m.lines.push_back(Line{start, end, Span(m, start, end)});
        if (nl == std::string::npos)
            break;
        start = end + 1;
    }
    for (const Line& l : m.lines)
        m.widest = std::max(m.widest, l.width);
    m.linesValid = true;
    m.laidWidth = width;
    return m.lines;
}

int LineOf(HWND hwnd, Mle& m, int pos) {
    const std::vector<Line>& ls = Lines(hwnd, m);
    auto it = std::upper_bound(ls.begin(), ls.end(), pos,
                               [](int p, const Line& l) { return p < l.start; });
    return std::max(int(it - ls.begin()) - 1, 0);
}

int XOf(HWND hwnd, Mle& m, int pos) {
    const Line& l = Lines(hwnd, m)[size_t(LineOf(hwnd, m, pos))];
    return Span(m, l.start, std::clamp(pos, l.start, l.end));
}

int PosInLine(HWND hwnd, Mle& m, int i, int x) {
    const std::vector<Line>& ls = Lines(hwnd, m);
    i = std::clamp(i, 0, int(ls.size()) - 1);
    const Line& l = ls[size_t(i)];
    // A wrapped piece ends where the next begins: its last gap is that
    // line's first, so the cursor stops before the piece's last character.
    bool piece = size_t(i + 1) < ls.size() && ls[size_t(i + 1)].start == l.end;
    int last = piece && l.end > l.start ? l.end - 1 : l.end;
    int left = 0;
    for (int p = l.start; p < last; ++p) {
        int right = Advance(m, m.text[size_t(p)], left);
        if (x < (left + right + 1) / 2)
            return p;
        left = right;
    }
    return last;
}

int HitTest(HWND hwnd, Mle& m, look::Point p) {
    look::Rect a = TextArea(hwnd);
    int dy = p.y - a.y;
    int row = dy < 0 ? -1 - (-dy - 1) / LineHeight() : dy / LineHeight();
    return PosInLine(hwnd, m, m.top + row, p.x - a.x + m.xOffset);
}

int PageLines(HWND hwnd) {
    return std::max(TextArea(hwnd).cy / LineHeight(), 1);
}

void ScrollTo(HWND hwnd, Mle& m, int top, int xOffset) {
    int count = int(Lines(hwnd, m).size());
    int page = PageLines(hwnd);
    top = std::clamp(top, 0, std::max(count - page, 0));
    int room = TextArea(hwnd).cx;
    xOffset = std::clamp(xOffset, 0, std::max(m.widest + 2 - room, 0));
    bool v = top != m.top, h = xOffset != m.xOffset;
    m.top = top;
    m.xOffset = xOffset;
    if (v || h)
        WinInvalidateRect(hwnd, nullptr, TRUE);
    SyncBars(hwnd, m);
    if (v)
        NotifyOwner(hwnd, MLN_VSCROLL, MPFROMHWND(hwnd));
    if (h)
        NotifyOwner(hwnd, MLN_HSCROLL, MPFROMHWND(hwnd));
}

void ShowCursor(HWND hwnd, Mle& m) {
    int line = LineOf(hwnd, m, m.cursor);
    int page = PageLines(hwnd);
    int top = m.top;
    if (line < top)
        top = line;
    else if (line >= top + page)
        top = line - page + 1;
    int x = XOf(hwnd, m, m.cursor), room = TextArea(hwnd).cx;
    int off = m.xOffset;
    if (x < off)
        off = std::max(x - room / 4, 0);
    else if (x + 2 > off + room)
        off = x + 2 - room + room / 4;
    ScrollTo(hwnd, m, top, off);
}

void MakeBars(HWND hwnd, Mle& m) {
    ULONG style = Style(hwnd);
    if (style & MLS_VSCROLL)
        m.vbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 HWND_TOP, kVBarId, nullptr, nullptr);
    if (style & MLS_HSCROLL)
        m.hbar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_HORZ | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 HWND_TOP, kHBarId, nullptr, nullptr);
    PlaceBars(hwnd, m);
}

void PlaceBars(HWND hwnd, Mle& m) {
    look::Rect r = WindowRect(hwnd), in = Inside(hwnd);
    int w = Met().scrollBarWidth;
    // Windows are placed bottom up; the look's rectangles are top down.
    auto place = [&](HWND bar, const look::Rect& b) {
        WinSetWindowPos(bar, 0, SHORT(b.x), SHORT(r.cy - b.Bottom()), SHORT(b.cx), SHORT(b.cy),
                        SWP_MOVE | SWP_SIZE);
    };
    if (m.vbar)
        place(m.vbar, look::Rect{in.Right(), in.y, std::min(w, r.cx), in.cy});
    if (m.hbar)
        place(m.hbar, look::Rect{in.x, in.Bottom(), in.cx, std::min(w, r.cy)});
    SyncBars(hwnd, m);
}

void SyncBars(HWND hwnd, Mle& m) {
    if (m.vbar) {
        int total = int(Lines(hwnd, m).size()), page = PageLines(hwnd);
        int last = std::max(total - page, 0);
        if (m.vPos != m.top || m.vLast != last) {
            m.vPos = m.top;
            m.vLast = last;
            WinSendMsg(m.vbar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(m.top)),
                       MPFROM2SHORT(0, USHORT(last)));
        }
        if (m.vPage != page || m.vTotal != total) {
            m.vPage = page;
            m.vTotal = total;
            WinSendMsg(m.vbar, SBM_SETTHUMBSIZE, MPFROM2SHORT(USHORT(page), USHORT(total)), 0);
        }
    }
    if (m.hbar) {
        Lines(hwnd, m);
        int room = TextArea(hwnd).cx, total = m.widest + 2;
        int last = std::max(total - room, 0);
        if (m.hPos != m.xOffset || m.hLast != last) {
            m.hPos = m.xOffset;
            m.hLast = last;
            WinSendMsg(m.hbar, SBM_SETSCROLLBAR, MPFROMSHORT(USHORT(m.xOffset)),
                       MPFROM2SHORT(0, USHORT(last)));
        }
        if (m.hPage != room || m.hTotal != total) {
            m.hPage = room;
            m.hTotal = total;
            WinSendMsg(m.hbar, SBM_SETTHUMBSIZE,
                       MPFROM2SHORT(USHORT(std::max(room, 1)), USHORT(std::max(total, 1))), 0);
        }
    }
}

void BarScroll(HWND hwnd, Mle& m, bool vertical, MPARAM mp2) {
    SHORT pos = SHORT(SHORT1FROMMP(mp2));
    USHORT cmd = SHORT2FROMMP(mp2);
    if (vertical) {
        int page = PageLines(hwnd), top = m.top;
        switch (cmd) {
        case SB_LINEUP: --top; break;
        case SB_LINEDOWN: ++top; break;
        case SB_PAGEUP: top -= page; break;
        case SB_PAGEDOWN: top += page; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: top = pos; break;
        default: return;
        }
        ScrollTo(hwnd, m, top, m.xOffset);
        m.vPos = -1; // the bar shows where the text is, also when it did not move
    } else {
        int step = std::max(TheFont().Metrics().avgCharWidth, 1);
        int room = TextArea(hwnd).cx, off = m.xOffset;
        switch (cmd) {
        case SB_LINELEFT: off -= step; break;
        case SB_LINERIGHT: off += step; break;
        case SB_PAGELEFT: off -= room; break;
        case SB_PAGERIGHT: off += room; break;
        case SB_SLIDERTRACK:
        case SB_SLIDERPOSITION: off = pos; break;
        default: return;
        }
        ScrollTo(hwnd, m, m.top, off);
        m.hPos = -1;
    }
    SyncBars(hwnd, m);
}

void Paint(HWND hwnd, Mle& m) {
    ULONG style = Style(hwnd);
    const std::vector<Line>& ls = Lines(hwnd, m);
    look::Palette p = SystemPalette();
    look::Rect in = Inside(hwnd), area = TextArea(hwnd);
    bool disabled = (style & WS_DISABLED) != 0;
    bool cursorShown = m.focused && m.blinkOn && !disabled && !(style & MLS_READONLY);
    int lh = LineHeight();
    const look::Font& font = TheFont();
    PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
        look::Rect all{0, 0, cx, cy};
        FillRect(cr, all, p.window);
        if (style & MLS_BORDER)
            FrameRect(cr, all, p.windowFrame);
        if ((style & MLS_VSCROLL) && (style & MLS_HSCROLL)) // the corner between the bars
            FillRect(cr, look::Rect{in.Right(), in.Bottom(), cx - in.Right(), cy - in.Bottom()},
                     p.buttonMiddle);
        look::ClipScope clip(cr, area);
        font.Select(cr);
        int selMin = m.SelMin(), selMax = m.SelMax();
        for (int i = m.top; i < int(ls.size()); ++i) {
            int top = area.y + (i - m.top) * lh;
            if (top >= area.Bottom())
                break;
            const Line& l = ls[size_t(i)];
            int x = 0;
            for (int c = l.start; c < l.end; ++c) {
                char ch = m.text[size_t(c)];
                int next = Advance(m, ch, x);
                int left = area.x + x - m.xOffset;
                bool selected = m.focused && c >= selMin && c < selMax;
                if (selected)
                    FillRect(cr, look::Rect{left, top, next - x, lh}, p.highlightBackground);
                if (ch != '\t' && ch != ' ' && left < area.Right() && left + (next - x) > area.x) {
                    SetColor(cr, disabled   ? p.disabledText
                                 : selected ? p.highlightText
                                            : p.windowText);
                    font.Show(cr, left, top, look::ToUtf8(std::string(1, ch)));
                }
                x = next;
            }
            // A selected line end shows as a blank's width.
            if (m.focused && l.end < m.Len() && m.text[size_t(l.end)] == '\n' && l.end >= selMin &&
                l.end < selMax)
                FillRect(cr, look::Rect{area.x + x - m.xOffset, top, CharWidth(' '), lh},
                         p.highlightBackground);
        }
        if (cursorShown) {
            int line = LineOf(hwnd, m, m.cursor);
            int x = area.x + XOf(hwnd, m, m.cursor) - m.xOffset;
            int top = area.y + (line - m.top) * lh;
            if (line >= m.top && top < area.Bottom() && x >= area.x - 1 && x <= area.Right())
                FillRect(cr, look::Rect{std::min(x, area.Right() - 2), top, 2, lh}, p.windowText);
        }
    });
}

} // namespace pm::controls::mle
