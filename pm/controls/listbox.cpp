// The list box "#7": the LM_ messages on its items. Texts and records that
// another process sends lie in a segment given to this process, so their
// addresses are valid here as they are.
#include "controls/listbox.h"

#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/records.h"
#include "kernel/apiscope.h"

#include <algorithm>
#include <cstring>

namespace pm::controls::listbox {

namespace {

WindowRecords<List>& Lists() {
    static WindowRecords<List>& lists = *new WindowRecords<List>;
    return lists;
}

MRESULT Short(int v) {
    return MRFROMSHORT(USHORT(SHORT(v)));
}

MRESULT Bool(bool b) {
    return MRFROMSHORT(b ? TRUE : FALSE);
}

unsigned char Fold(char c) {
    unsigned char u = static_cast<unsigned char>(c);
    return u >= 'A' && u <= 'Z' ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

// Letter case aside, then with it, so that the order is total.
int Compare(std::string_view a, std::string_view b) {
    size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i)
        if (Fold(a[i]) != Fold(b[i]))
            return Fold(a[i]) < Fold(b[i]) ? -1 : 1;
    if (a.size() != b.size())
        return a.size() < b.size() ? -1 : 1;
    return a.compare(b) < 0 ? -1 : (a == b ? 0 : 1);
}

bool Equal(std::string_view a, std::string_view b, bool caseSensitive) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (caseSensitive ? a[i] != b[i] : Fold(a[i]) != Fold(b[i]))
            return false;
    return true;
}

bool Matches(std::string_view item, std::string_view text, USHORT flags) {
    bool cs = (flags & LSS_CASESENSITIVE) != 0;
    if (flags & LSS_SUBSTRING) {
        for (size_t at = 0; at + text.size() <= item.size(); ++at)
            if (Equal(item.substr(at, text.size()), text, cs))
                return true;
        return false;
    }
    if (flags & LSS_PREFIX)
        return item.size() >= text.size() && Equal(item.substr(0, text.size()), text, cs);
    return Equal(item, text, cs);
}

MRESULT Insert(HWND hwnd, List& l, SHORT where, PCSZ text) {
    if (!text)
        return Short(LIT_ERROR);
    std::string_view t(text);
    int at;
    if (where == LIT_END) {
        at = l.Count();
    } else if (where == LIT_SORTASCENDING) {
        // After the equal ones, so that equal texts keep their order.
        auto it = std::upper_bound(
            l.items.begin(), l.items.end(), t,
            [](std::string_view v, const Item& i) { return Compare(v, i.text) < 0; });
        at = int(it - l.items.begin());
    } else if (where == LIT_SORTDESCENDING) {
        auto it = std::upper_bound(
            l.items.begin(), l.items.end(), t,
            [](std::string_view v, const Item& i) { return Compare(v, i.text) > 0; });
        at = int(it - l.items.begin());
    } else if (where >= 0 && where <= l.Count()) {
        at = where;
    } else {
        return Short(LIT_ERROR);
    }
    if (l.Count() >= 0x7FFF)
        return Short(LIT_MEMERROR); // indexes are 16-bit
    try {
        Item item;
        item.text.assign(t);
        l.items.insert(l.items.begin() + at, std::move(item));
    } catch (const std::bad_alloc&) {
        return Short(LIT_MEMERROR);
    }
    if (l.sel >= at)
        ++l.sel;
    if (l.cursor >= at)
        ++l.cursor;
    // A refresh fills thousands of items with painting off: they cost
    // nothing on the screen until it is on again.
    if (PaintingOff(hwnd)) {
        l.barStale = true;
        return Short(at);
    }
    // Painting waits for the next paint; only the scroll bar hears now.
    if (at < l.top + PageItems(hwnd, l) + 1)
        Repaint(hwnd);
    SyncBar(hwnd, l);
    return Short(at);
}

// LM_PMINSERTITEMS: the record is read within its cb bytes; an entry that
// runs past them makes it bad as a whole.
MRESULT InsertMany(HWND hwnd, List& l, SHORT where, const void* record) {
    if (!record)
        return Short(LIT_ERROR);
    LBINSERT head;
    memcpy(&head, record, sizeof head);
    if (head.cb < sizeof head || (where != LIT_END && (where < 0 || where > l.Count())))
        return Short(LIT_ERROR);
    const char* bytes = static_cast<const char*>(record);
    std::vector<Item> items;
    int first = where == LIT_END ? l.Count() : where;
    try {
        size_t at = sizeof head;
        for (ULONG k = 0; k < head.cItems; ++k) {
            LBINSERTENTRY e;
            if (head.cb - at < sizeof e)
                return Short(LIT_ERROR);
            memcpy(&e, bytes + at, sizeof e);
            at += sizeof e;
            if (head.cb - at < e.cch)
                return Short(LIT_ERROR);
            // Those beyond what 16-bit indexes reach are read but not kept.
            if (size_t(l.Count()) + items.size() < 0x7FFF) {
                Item item;
                item.text.assign(bytes + at, e.cch);
                item.handle = e.ulHandle;
                items.push_back(std::move(item));
            }
            at += e.cch;
        }
        l.items.insert(l.items.begin() + first, std::make_move_iterator(items.begin()),
                       std::make_move_iterator(items.end()));
    } catch (const std::bad_alloc&) {
        return Short(LIT_MEMERROR);
    }
    int n = int(items.size());
    if (l.sel >= first)
        l.sel += n;
    if (l.cursor >= first)
        l.cursor += n;
    if (n) {
        if (PaintingOff(hwnd)) {
            l.barStale = true;
        } else {
            if (first < l.top + PageItems(hwnd, l) + 1)
                Repaint(hwnd);
            SyncBar(hwnd, l);
        }
    }
    if (ULONG(n) < head.cItems)
        return Short(LIT_MEMERROR);
    return Short(first);
}

MRESULT Delete(HWND hwnd, List& l, int i) {
    if (!l.Valid(i))
        return Short(LIT_ERROR);
    l.items.erase(l.items.begin() + i);
    if (l.sel == i)
        l.sel = -1;
    else if (l.sel > i)
        --l.sel;
    if (l.cursor > i || l.cursor >= l.Count())
        --l.cursor;
    Repaint(hwnd);
    SetTop(hwnd, l, l.top);
    SyncBar(hwnd, l);
    return Short(l.Count());
}

MRESULT QueryText(const List& l, int i, USHORT cchMax, char* buf) {
    if (!buf || cchMax == 0)
        return Short(0);
    if (!l.Valid(i)) {
        buf[0] = '\0';
        return Short(0);
    }
    const std::string& t = l.items[size_t(i)].text;
    size_t n = std::min<size_t>(t.size(), size_t(cchMax) - 1);
    memcpy(buf, t.data(), n);
    buf[n] = '\0';
    return Short(int(n));
}

MRESULT Search(const List& l, USHORT flags, SHORT start, PCSZ text) {
    if (!text || (start != LIT_FIRST && !l.Valid(start)))
        return Short(LIT_ERROR);
    int n = l.Count();
    // From the item after start round to start itself.
    int first = start == LIT_FIRST ? 0 : start + 1;
    for (int k = 0; k < n; ++k) {
        int i = (first + k) % n;
        if (Matches(l.items[size_t(i)].text, text, flags))
            return Short(i);
    }
    return Short(LIT_NONE);
}

MRESULT QuerySelection(const List& l, SHORT after) {
    if (after != LIT_FIRST && !l.Valid(after))
        return Short(LIT_NONE);
    if (!l.multiple)
        return Short(l.sel > after ? l.sel : LIT_NONE);
    for (int i = after + 1; i < l.Count(); ++i)
        if (l.items[size_t(i)].selected)
            return Short(i);
    return Short(LIT_NONE);
}

MRESULT ItemMessage(HWND hwnd, List& l, ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled) {
    *handled = true;
    SHORT index = SHORT(SHORT1FROMMP(mp1));
    switch (msg) {
    case LM_QUERYITEMCOUNT: return Short(l.Count());
    case LM_INSERTITEM: return Insert(hwnd, l, index, static_cast<PCSZ>(mp2));
    case LM_PMINSERTITEMS: return InsertMany(hwnd, l, index, mp2);
    case LM_DELETEITEM: return Delete(hwnd, l, index);
    case LM_DELETEALL:
        l.items.clear();
        l.sel = l.cursor = -1;
        l.top = 0;
        if (PaintingOff(hwnd)) {
            l.barStale = true;
            return Bool(true);
        }
        Repaint(hwnd);
        SyncBar(hwnd, l);
        return Bool(true);
    case LM_SETITEMTEXT: {
        if (!l.Valid(index) || !mp2)
            return Bool(false);
        l.items[size_t(index)].text = static_cast<PCSZ>(mp2);
        Repaint(hwnd);
        return Bool(true);
    }
    case LM_QUERYITEMTEXT: return QueryText(l, index, SHORT2FROMMP(mp1), static_cast<char*>(mp2));
    case LM_QUERYITEMTEXTLENGTH:
        return Short(l.Valid(index) ? int(l.items[size_t(index)].text.size()) : LIT_ERROR);
    case LM_SETITEMHANDLE:
        if (!l.Valid(index))
            return Bool(false);
        l.items[size_t(index)].handle = LONGFROMMP(mp2);
        return Bool(true);
    case LM_QUERYITEMHANDLE: return MRFROMLONG(l.Valid(index) ? l.items[size_t(index)].handle : 0);
    case LM_SELECTITEM: {
        bool on = SHORT1FROMMP(mp2) != 0;
        if (index == LIT_NONE) {
            SelectNone(hwnd, l);
            return Bool(true);
        }
        if (!l.Valid(index))
            return Bool(false);
        if (on) {
            l.cursor = index;
            ShowItem(hwnd, l, index);
        }
        Select(hwnd, l, index, on);
        return Bool(true);
    }
    case LM_QUERYSELECTION: return QuerySelection(l, index);
    case LM_SETTOPINDEX:
        if (!l.Valid(index))
            return Bool(false);
        SetTop(hwnd, l, index);
        return Bool(true);
    case LM_QUERYTOPINDEX: return Short(l.Count() ? l.top : LIT_NONE);
    case LM_SEARCHSTRING:
        return Search(l, SHORT1FROMMP(mp1), SHORT(SHORT2FROMMP(mp1)), static_cast<PCSZ>(mp2));
    case LM_SETITEMHEIGHT: {
        int h = SHORT(SHORT1FROMMP(mp1));
        if (h < 1)
            return Bool(false);
        l.itemHeight = h;
        Repaint(hwnd);
        SetTop(hwnd, l, l.top);
        SyncBar(hwnd, l);
        return Bool(true);
    }
    default: *handled = false; return nullptr;
    }
}

MRESULT ListProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    if (msg == WM_CREATE) {
        List* l = Lists().Add(hwnd);
        l->multiple = (WinQueryWindowULong(hwnd, QWL_STYLE) & LS_MULTIPLESEL) != 0;
        // Created last, so it stays the topmost child.
        l->bar = WinCreateWindow(hwnd, WC_SCROLLBAR, "", SBS_VERT | WS_VISIBLE, 0, 0, 0, 0, hwnd,
                                 HWND_TOP, kBarId, nullptr, nullptr);
        PlaceBar(hwnd, *l);
        SyncBar(hwnd, *l);
        return nullptr;
    }
    List* l = Find(hwnd);
    if (!l)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    // The first message after painting came on again (its repaint, or any
    // other) brings the bar up to date.
    if (l->barStale && !PaintingOff(hwnd)) {
        l->barStale = false;
        SyncBar(hwnd, *l);
    }
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_PMINSERTITEMS) {
        bool handled = false;
        MRESULT r = ItemMessage(hwnd, *l, msg, mp1, mp2, &handled);
        if (handled)
            return r;
    }
    MRESULT r = nullptr;
    if (InputMessage(hwnd, *l, msg, mp1, mp2, &r))
        return r;
    switch (msg) {
    case WM_DESTROY:
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        Lists().Remove(hwnd);
        return nullptr;
    case WM_SIZE:
        PlaceBar(hwnd, *l);
        SetTop(hwnd, *l, l->top);
        SyncBar(hwnd, *l);
        Repaint(hwnd);
        return nullptr;
    case WM_ENABLE: Repaint(hwnd); return nullptr;
    // A plain tab stop: the box takes the keys it uses itself and passes
    // the others on to its owner.
    case WM_QUERYDLGCODE: return nullptr;
    case WM_PAINT: Paint(hwnd, *l); return nullptr;
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(7, ListProc, 8, CS_SYNCPAINT);

} // namespace

List* Find(HWND hwnd) {
    return Lists().Find(hwnd);
}

} // namespace pm::controls::listbox
