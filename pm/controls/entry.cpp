// The entry field "#6": one line of text, at most its text limit long, with
// a cursor, a selection, insert and overwrite typing, horizontal scrolling
// and the clipboard. Positions are byte offsets, one byte a character.
#include "gpi/look/entry.h"
#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/edittext.h"
#include "controls/records.h"
#include "kernel/codepage.h"
#include "win/internal.h"

#include <algorithm>
#include <memory>

namespace pm::controls {

namespace {

constexpr USHORT kCursorTimer = 0xFFFF; // the system's cursor timer id
constexpr int kDefaultLimit = 32;

struct Entry {
    std::string text;
    int limit = kDefaultLimit;
    int anchor = 0; // the selection runs from anchor to cursor
    int cursor = 0;
    int first = 0; // the first character shown
    bool insert = true;
    bool changed = false;
    bool focused = false;
    bool blinkOn = true;
    bool tracking = false; // the mouse selects

    int SelMin() const { return std::min(anchor, cursor); }
    int SelMax() const { return std::max(anchor, cursor); }
    int Len() const { return int(text.size()); }
};

WindowRecords<Entry>& Entries() {
    static WindowRecords<Entry>& entries = *new WindowRecords<Entry>;
    return entries;
}

Entry* Find(HWND hwnd) {
    return Entries().Find(hwnd);
}

ULONG Style(HWND hwnd) {
    return WinQueryWindowULong(hwnd, QWL_STYLE);
}

const look::Font& FieldFont() {
    return look::Font::System();
}

look::Rect TextArea(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return look::EntryTextRect(look::Rect{0, 0, int(r.xRight), int(r.yTop)},
                               (Style(hwnd) & ES_MARGIN) != 0);
}

look::EntryAlign AlignOf(ULONG style) {
    if (style & ES_RIGHT)
        return look::EntryAlign::Right;
    if (style & ES_CENTER)
        return look::EntryAlign::Center;
    return look::EntryAlign::Left;
}

look::EntryState LookState(HWND hwnd, const Entry& e) {
    ULONG style = Style(hwnd);
    look::EntryState s;
    s.text = e.text;
    s.firstVisible = e.first;
    s.selStart = e.SelMin();
    s.selEnd = e.SelMax();
    s.cursor = e.cursor;
    s.focused = e.focused;
    s.cursorOn = e.blinkOn;
    s.margin = (style & ES_MARGIN) != 0;
    s.readOnly = (style & ES_READONLY) != 0;
    s.unreadable = (style & ES_UNREADABLE) != 0;
    s.disabled = (style & WS_DISABLED) != 0;
    s.textOffset = look::EntryAlignOffset(s, TextArea(hwnd).cx, FieldFont(), AlignOf(style));
    return s;
}

void Invalidate(HWND hwnd) {
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

// Where other processes and X clients read the text; an unreadable field
// shows nothing there.
void Publish(HWND hwnd, const Entry& e) {
    std::string shown = (Style(hwnd) & ES_UNREADABLE) ? std::string() : e.text;
    WNDPARAMS wp{};
    wp.fsStatus = WPM_TEXT | WPM_CCHTEXT;
    wp.cchText = USHORT(shown.size());
    wp.pszText = shown.data();
    WinDefWindowProc(hwnd, WM_SETWINDOWPARAMS, &wp, nullptr);
}

void Notify(HWND hwnd, USHORT code) {
    NotifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

// After a change of the text, the cursor or the size: keeps the cursor in
// view (ES_AUTOSCROLL), repaints, publishes, and then tells the owner. The
// owner may do anything meanwhile, so the record is not used after it.
void Update(HWND hwnd, Entry& e, bool textChanged) {
    int oldFirst = e.first;
    e.anchor = std::clamp(e.anchor, 0, e.Len());
    e.cursor = std::clamp(e.cursor, 0, e.Len());
    e.first = std::clamp(e.first, 0, e.Len());
    if (Style(hwnd) & ES_AUTOSCROLL) {
        look::EntryState s = LookState(hwnd, e);
        s.textOffset = 0;
        e.first = look::EntryScrollToCursor(s, TextArea(hwnd).cx, FieldFont());
    }
    e.blinkOn = true;
    if (textChanged) {
        e.changed = true;
        Publish(hwnd, e);
    }
    bool scrolled = e.first != oldFirst;
    Invalidate(hwnd);
    if (textChanged)
        Notify(hwnd, EN_CHANGE);
    if (scrolled)
        Notify(hwnd, EN_SCROLL);
}

void Overflow(HWND hwnd) {
    WinAlarm(HWND_DESKTOP, WA_WARNING);
    Notify(hwnd, EN_OVERFLOW);
}

// Replaces [from, to) with ins. A typed character that does not fit is
// refused; other text is cut to what fits. False when nothing changed.
bool Replace(HWND hwnd, Entry& e, int from, int to, std::string ins, bool typed) {
    int room = e.limit - (e.Len() - (to - from));
    if (int(ins.size()) > room) {
        if (typed || room <= 0) {
            Overflow(hwnd);
            return false;
        }
        ins.resize(size_t(room));
        Overflow(hwnd);
        Entry* again = Find(hwnd); // the owner was told
        if (!again)
            return false;
    }
    try {
        e.text.replace(size_t(from), size_t(to - from), ins);
    } catch (const std::bad_alloc&) {
        Notify(hwnd, EN_MEMERROR);
        return false;
    }
    e.cursor = e.anchor = from + int(ins.size());
    bool full = e.Len() == e.limit;
    Update(hwnd, e, true);
    if (typed && full && (Style(hwnd) & ES_AUTOTAB)) {
        // A full field moves on as if Tab were pressed.
        if (HWND owner = WinQueryWindow(hwnd, QW_OWNER, FALSE))
            WinSendMsg(owner, WM_CHAR, MPFROMLONG(KC_VIRTUALKEY | (1u << 16)),
                       MPFROM2SHORT(0, VK_TAB));
    }
    return true;
}

bool ReadOnly(HWND hwnd) {
    return (Style(hwnd) & ES_READONLY) != 0;
}

void TypeChar(HWND hwnd, Entry& e, char ch) {
    if (ReadOnly(hwnd))
        return;
    int from = e.SelMin(), to = e.SelMax();
    if (from == to && !e.insert && e.cursor < e.Len())
        to = from + 1; // overwrite
    Replace(hwnd, e, from, to, std::string(1, ch), true);
}

bool Copy(HWND hwnd, const Entry& e) {
    if ((Style(hwnd) & ES_UNREADABLE) || e.SelMin() == e.SelMax())
        return false;
    return CopyToClipboard(e.text.substr(size_t(e.SelMin()), size_t(e.SelMax() - e.SelMin())));
}

bool Clear(HWND hwnd, Entry& e) {
    if (ReadOnly(hwnd) || e.SelMin() == e.SelMax())
        return false;
    return Replace(hwnd, e, e.SelMin(), e.SelMax(), std::string(), false);
}

bool Paste(HWND hwnd, Entry& e) {
    if (ReadOnly(hwnd))
        return false;
    std::string text;
    if (!PasteFromClipboard(text))
        return false;
    // One line: up to the first line break, control characters left out.
    text = codepage::ToLatin1(text.substr(0, text.find_first_of("\r\n")));
    std::erase_if(text, [](char c) { return uint8_t(c) < 0x20 || c == 0x7F; });
    if (text.empty())
        return false;
    return Replace(hwnd, e, e.SelMin(), e.SelMax(), text, false);
}

void MoveTo(HWND hwnd, Entry& e, int pos, bool extend) {
    e.cursor = std::clamp(pos, 0, e.Len());
    if (!extend)
        e.anchor = e.cursor;
    Update(hwnd, e, false);
}

// A virtual key; false for keys the field does not use.
bool VirtualKey(HWND hwnd, Entry& e, USHORT vk, USHORT fs, bool up) {
    bool shift = (fs & KC_SHIFT) != 0, ctrl = (fs & KC_CTRL) != 0;
    switch (vk) {
    case VK_LEFT:
    case VK_RIGHT:
    case VK_HOME:
    case VK_END:
    case VK_BACKSPACE:
    case VK_DELETE:
    case VK_INSERT: break;
    default: return false;
    }
    if (up)
        return true;
    switch (vk) {
    case VK_LEFT: MoveTo(hwnd, e, ctrl ? WordLeft(e.text, e.cursor) : e.cursor - 1, shift); break;
    case VK_RIGHT: MoveTo(hwnd, e, ctrl ? WordRight(e.text, e.cursor) : e.cursor + 1, shift); break;
    case VK_HOME: MoveTo(hwnd, e, 0, shift); break;
    case VK_END: MoveTo(hwnd, e, e.Len(), shift); break;
    case VK_BACKSPACE:
        if (ReadOnly(hwnd))
            break;
        if (e.SelMin() != e.SelMax())
            Clear(hwnd, e);
        else if (e.cursor > 0)
            Replace(hwnd, e, e.cursor - 1, e.cursor, std::string(), false);
        break;
    case VK_DELETE:
        if (shift) {
            if (!ReadOnly(hwnd) && Copy(hwnd, e))
                if (Entry* again = Find(hwnd))
                    Clear(hwnd, *again);
        } else if (ReadOnly(hwnd)) {
        } else if (e.SelMin() != e.SelMax()) {
            Clear(hwnd, e);
        } else if (e.cursor < e.Len()) {
            Replace(hwnd, e, e.cursor, e.cursor + 1, std::string(), false);
        }
        break;
    case VK_INSERT:
        if (shift) {
            Paste(hwnd, e);
        } else if (ctrl) {
            Copy(hwnd, e);
        } else {
            e.insert = !e.insert;
            Notify(hwnd, EN_INSERTMODETOGGLE);
        }
        break;
    }
    return true;
}

// Ctrl+X, Ctrl+C and Ctrl+V: cut, copy and paste beside the keys of the
// Delete and Insert block. False for any other key.
bool ClipboardKey(HWND hwnd, Entry& e, USHORT fs, USHORT chr) {
    if ((fs & (KC_CTRL | KC_ALT | KC_SHIFT)) != KC_CTRL || !(fs & KC_CHAR))
        return false;
    switch (ClipboardLetter(chr)) {
    case 'x':
        if (!(fs & KC_KEYUP) && !ReadOnly(hwnd) && Copy(hwnd, e))
            if (Entry* again = Find(hwnd))
                Clear(hwnd, *again);
        return true;
    case 'c':
        if (!(fs & KC_KEYUP))
            Copy(hwnd, e);
        return true;
    case 'v':
        if (!(fs & KC_KEYUP))
            Paste(hwnd, e);
        return true;
    default: return false;
    }
}

MRESULT Char(HWND hwnd, Entry& e, MPARAM mp1, MPARAM mp2) {
    USHORT fs = CHARMSG_FS(mp1), chr = CHARMSG_CHR(mp2), vk = CHARMSG_VKEY(mp2);
    bool up = (fs & KC_KEYUP) != 0;
    if (ClipboardKey(hwnd, e, fs, chr))
        return MRFROMSHORT(TRUE);
    if (IsTypedChar(USHORT(fs & ~KC_KEYUP), chr)) {
        if (!up)
            TypeChar(hwnd, e, char(uint8_t(chr)));
        return MRFROMSHORT(TRUE);
    }
    if ((fs & KC_VIRTUALKEY) && !(fs & KC_ALT) && VirtualKey(hwnd, e, vk, fs, up))
        return MRFROMSHORT(TRUE);
    return WinDefWindowProc(hwnd, WM_CHAR, mp1, mp2);
}

// The character gap under a mouse x (window pixels).
int HitAt(HWND hwnd, const Entry& e, int x) {
    look::Rect tr = TextArea(hwnd);
    look::EntryState s = LookState(hwnd, e);
    int rel = x - tr.x;
    if (rel < 0 && e.first > 0 && (Style(hwnd) & ES_AUTOSCROLL))
        return e.first - 1; // dragging past the left edge scrolls back
    return look::EntryHitTest(s, rel, FieldFont());
}

void SetText(HWND hwnd, Entry& e, std::string text) {
    if (int(text.size()) > e.limit)
        text.resize(size_t(e.limit));
    e.text = std::move(text);
    e.anchor = e.cursor = 0;
    e.first = 0;
    Update(hwnd, e, true);
}

MRESULT Create(HWND hwnd, MPARAM mp1, MPARAM mp2) {
    auto e = std::make_unique<Entry>();
    if (const auto* data = static_cast<const ENTRYFDATA*>(mp1);
        data && data->cb >= sizeof(ENTRYFDATA)) {
        e->limit = data->cchEditLimit;
        e->anchor = data->ichMinSel;
        e->cursor = data->ichMaxSel;
    }
    const auto* cs = static_cast<const CREATESTRUCT*>(mp2);
    if (cs && cs->pszText)
        e->text = cs->pszText;
    bool cut = int(e->text.size()) > e->limit;
    if (cut)
        e->text.resize(size_t(e->limit));
    e->anchor = std::clamp(e->anchor, 0, e->Len());
    e->cursor = std::clamp(e->cursor, 0, e->Len());
    Entry* rec = Entries().Add(hwnd, std::move(e));
    if (cut || (Style(hwnd) & ES_UNREADABLE))
        Publish(hwnd, *rec);
    return nullptr;
}

MRESULT EntryProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    if (msg == WM_CREATE)
        return Create(hwnd, mp1, mp2);
    Entry* e = Find(hwnd);
    if (!e)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY: {
        WinStopTimer(0, hwnd, kCursorTimer);
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        Entries().Remove(hwnd);
        return nullptr;
    }
    case WM_PAINT: {
        look::EntryState s = LookState(hwnd, *e);
        look::Palette p = SystemPalette();
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::DrawEntryField(cr, look::Rect{0, 0, cx, cy}, s, p, FieldFont());
        });
        return nullptr;
    }
    case WM_SIZE: Update(hwnd, *e, false); return nullptr;
    case WM_ENABLE: Invalidate(hwnd); return nullptr;
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_ENTRYFIELD);
    case WM_SETFOCUS: {
        bool gaining = SHORT1FROMMP(mp2) != 0;
        e->focused = gaining;
        e->blinkOn = true;
        if (gaining) {
            LONG rate = WinQuerySysValue(HWND_DESKTOP, SV_CURSORRATE);
            WinStartTimer(0, hwnd, kCursorTimer, USHORT(rate > 0 ? rate : 500));
        } else {
            WinStopTimer(0, hwnd, kCursorTimer);
            if (e->tracking && WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
            e->tracking = false;
        }
        Invalidate(hwnd);
        Notify(hwnd, gaining ? EN_SETFOCUS : EN_KILLFOCUS);
        return nullptr;
    }
    case WM_TIMER:
        if (SHORT1FROMMP(mp1) != kCursorTimer)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        e->blinkOn = !e->blinkOn;
        Invalidate(hwnd);
        return nullptr;
    case WM_CHAR: return Char(hwnd, *e, mp1, mp2);
    case WM_BUTTON1DOWN: {
        if (WinQueryFocus(HWND_DESKTOP, FALSE) != hwnd)
            WinSetFocus(HWND_DESKTOP, hwnd);
        if (!(e = Find(hwnd)))
            return MRFROMSHORT(TRUE);
        bool shift = (SHORT2FROMMP(mp2) & KC_SHIFT) != 0;
        MoveTo(hwnd, *e, HitAt(hwnd, *e, SHORT(SHORT1FROMMP(mp1))), shift);
        if ((e = Find(hwnd)) && WinSetCapture(HWND_DESKTOP, hwnd))
            e->tracking = true;
        return MRFROMSHORT(TRUE);
    }
    case WM_MOUSEMOVE:
        if (!e->tracking)
            return WinDefWindowProc(hwnd, msg, mp1, mp2);
        if (int at = HitAt(hwnd, *e, SHORT(SHORT1FROMMP(mp1))); at != e->cursor)
            MoveTo(hwnd, *e, at, true);
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1UP:
        if (e->tracking) {
            e->tracking = false;
            if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
                WinSetCapture(HWND_DESKTOP, 0);
        }
        return MRFROMSHORT(TRUE);
    case WM_BUTTON1DBLCLK: {
        // The word under the pointer.
        int at = HitAt(hwnd, *e, SHORT(SHORT1FROMMP(mp1)));
        std::pair<int, int> w = WordAt(e->text, at);
        e->anchor = w.first;
        e->cursor = w.second;
        Update(hwnd, *e, false);
        return MRFROMSHORT(TRUE);
    }
    case WM_SETWINDOWPARAMS: {
        std::string t;
        if (!win::TextOfParams(static_cast<WNDPARAMS*>(mp1), t))
            return MRFROMSHORT(FALSE);
        SetText(hwnd, *e, std::move(t));
        return MRFROMSHORT(TRUE);
    }
    case WM_QUERYWINDOWPARAMS:
        win::AnswerTextQuery(e->text, static_cast<WNDPARAMS*>(mp1));
        return MRFROMSHORT(TRUE);
    case EM_QUERYCHANGED: {
        bool was = e->changed;
        e->changed = false;
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    case EM_QUERYSEL: return MRFROM2SHORT(e->SelMin(), e->SelMax());
    case EM_SETSEL:
        e->anchor = std::clamp(int(SHORT1FROMMP(mp1)), 0, e->Len());
        e->cursor = std::clamp(int(SHORT2FROMMP(mp1)), 0, e->Len());
        Update(hwnd, *e, false);
        return MRFROMSHORT(TRUE);
    case EM_SETTEXTLIMIT: {
        e->limit = SHORT1FROMMP(mp1);
        if (e->Len() > e->limit) {
            e->text.resize(size_t(e->limit));
            Update(hwnd, *e, true);
        }
        return MRFROMSHORT(TRUE);
    }
    case EM_QUERYTEXTLIMIT: return MRFROMSHORT(e->limit);
    case EM_CUT:
        if (ReadOnly(hwnd) || !Copy(hwnd, *e))
            return MRFROMSHORT(FALSE);
        if ((e = Find(hwnd)))
            Clear(hwnd, *e);
        return MRFROMSHORT(TRUE);
    case EM_COPY: return MRFROMSHORT(Copy(hwnd, *e) ? TRUE : FALSE);
    case EM_CLEAR: return MRFROMSHORT(Clear(hwnd, *e) ? TRUE : FALSE);
    case EM_PASTE: return MRFROMSHORT(Paste(hwnd, *e) ? TRUE : FALSE);
    case EM_QUERYFIRSTCHAR: return MRFROMSHORT(e->first);
    case EM_SETFIRSTCHAR: {
        int first = std::clamp(int(SHORT1FROMMP(mp1)), 0, e->Len());
        bool moved = first != e->first;
        e->first = first;
        Invalidate(hwnd);
        if (moved)
            Notify(hwnd, EN_SCROLL);
        return MRFROMSHORT(TRUE);
    }
    case EM_QUERYREADONLY: return MRFROMSHORT(ReadOnly(hwnd) ? TRUE : FALSE);
    case EM_SETREADONLY: {
        bool was = ReadOnly(hwnd);
        ULONG style = Style(hwnd);
        style = SHORT1FROMMP(mp1) ? (style | ES_READONLY) : (style & ~ULONG(ES_READONLY));
        WinSetWindowULong(hwnd, QWL_STYLE, style);
        Invalidate(hwnd);
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    case EM_SETINSERTMODE: {
        bool was = e->insert;
        e->insert = SHORT1FROMMP(mp1) != 0;
        return MRFROMSHORT(was ? TRUE : FALSE);
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(6, EntryProc, 8, CS_SYNCPAINT);

} // namespace

} // namespace pm::controls
