// The menu control "#4": its items and the MM_ messages. A record or text
// that another process sends lies in a segment given to this process, so
// its address is valid here as it is.
#include "controls/menu.h"
#include "controls/control.h"
#include "controls/records.h"

#include "controls/builtin.h"
#include "kernel/apiscope.h"
#include "pm/pmctl.h"

#include <cstring>

namespace pm::controls::menu {

namespace {

WindowRecords<Menu>& Menus() {
    static WindowRecords<Menu>& menus = *new WindowRecords<Menu>;
    return menus;
}

bool Deep(MPARAM mp1) {
    return SHORT2FROMMP(mp1) != 0;
}

MRESULT Bool(bool b) {
    return MRFROMSHORT(b ? TRUE : FALSE);
}

// Takes the submenu into the tree of m: it shows as m's drop-down.
void Adopt(Menu* m, HWND sub) {
    if (Menu* s = sub ? Find(sub) : nullptr)
        s->parentMenu = m->hwnd;
}

MRESULT Insert(Menu* m, const MENUITEM* mi, PCSZ text) {
    if (!mi)
        return MRFROMSHORT(USHORT(MIT_ERROR));
    Item it;
    it.style = mi->afStyle;
    it.attr = mi->afAttribute;
    it.id = mi->id;
    it.sub = mi->hwndSubMenu;
    it.handle = mi->hItem;
    if (it.sub)
        it.style |= MIS_SUBMENU;
    if (text && !(it.style & (MIS_SEPARATOR | MIS_BITMAP)))
        it.text = text;
    size_t pos = mi->iPosition < 0 || size_t(mi->iPosition) > m->items.size()
                     ? m->items.size()
                     : size_t(mi->iPosition);
    try {
        m->items.insert(m->items.begin() + ptrdiff_t(pos), std::move(it));
    } catch (const std::bad_alloc&) {
        return MRFROMSHORT(USHORT(MIT_MEMERROR));
    }
    if (m->selected >= int(pos))
        ++m->selected;
    Adopt(m, mi->hwndSubMenu);
    return MRFROMSHORT(USHORT(pos));
}

// Takes an item out; its submenu is destroyed unless it is only removed.
MRESULT Delete(Menu* m, MPARAM mp1, bool destroy, HWND* toDestroy) {
    Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
    if (!w)
        return MRFROMSHORT(USHORT(m->items.size()));
    HWND sub = w.item().sub;
    if (destroy)
        *toDestroy = sub;
    else if (Menu* s = sub ? Find(sub) : nullptr)
        s->parentMenu = 0;
    if (w.menu->openSub && w.menu->openSub == sub)
        w.menu->openSub = 0;
    w.menu->items.erase(w.menu->items.begin() + w.index);
    if (w.menu->selected == w.index)
        w.menu->selected = -1;
    else if (w.menu->selected > w.index)
        --w.menu->selected;
    return MRFROMSHORT(USHORT(w.menu->items.size()));
}

void Fill(const Where& w, MENUITEM* mi) {
    const Item& it = w.item();
    mi->iPosition = SHORT(w.index);
    mi->afStyle = it.style;
    mi->afAttribute = it.attr;
    mi->id = it.id;
    mi->hwndSubMenu = it.sub;
    mi->hItem = it.handle;
}

bool Selectable(const Item& it) {
    return !(it.style & (MIS_SEPARATOR | MIS_STATIC)) && !(it.attr & MIA_DISABLED);
}

// What the messages that need no display answer; *repaint when the look
// of the menu changed.
MRESULT ItemMessage(Menu* m, ULONG msg, MPARAM mp1, MPARAM mp2, bool* repaint, HWND* toDestroy,
                    bool* handled) {
    *handled = true;
    switch (msg) {
    case MM_INSERTITEM:
        *repaint = true;
        return Insert(m, static_cast<const MENUITEM*>(mp1), static_cast<PCSZ>(mp2));
    case MM_DELETEITEM: *repaint = true; return Delete(m, mp1, true, toDestroy);
    case MM_REMOVEITEM: *repaint = true; return Delete(m, mp1, false, toDestroy);
    case MM_QUERYITEM: {
        auto* mi = static_cast<MENUITEM*>(mp2);
        Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
        if (!w || !mi)
            return Bool(false);
        Fill(w, mi);
        return Bool(true);
    }
    case MM_SETITEM: {
        auto* mi = static_cast<const MENUITEM*>(mp2);
        if (!mi)
            return Bool(false);
        Where w = FindItem(m, mi->id, Deep(mp1));
        if (!w)
            return Bool(false);
        Item& it = w.item();
        it.style = mi->afStyle;
        it.attr = mi->afAttribute;
        it.sub = mi->hwndSubMenu;
        it.handle = mi->hItem;
        if (it.sub)
            it.style |= MIS_SUBMENU;
        Adopt(w.menu, it.sub);
        *repaint = true;
        return Bool(true);
    }
    case MM_QUERYITEMCOUNT: return MRFROMSHORT(USHORT(m->items.size()));
    case MM_QUERYITEMTEXT: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), true);
        USHORT cchMax = SHORT2FROMMP(mp1);
        auto* buf = static_cast<char*>(mp2);
        if (!w || !buf || cchMax == 0)
            return MRFROMSHORT(0);
        size_t n = std::min<size_t>(w.item().text.size(), size_t(cchMax) - 1);
        memcpy(buf, w.item().text.data(), n);
        buf[n] = '\0';
        return MRFROMSHORT(USHORT(n));
    }
    case MM_QUERYITEMTEXTLENGTH: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), true);
        return MRFROMSHORT(w ? USHORT(w.item().text.size()) : 0);
    }
    case MM_SETITEMHANDLE: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), true);
        if (w) {
            w.item().handle = LONGFROMMP(mp2);
            *repaint = true;
        }
        return Bool(bool(w));
    }
    case MM_SETITEMTEXT: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), true);
        if (!w)
            return Bool(false);
        w.item().text = mp2 ? static_cast<PCSZ>(mp2) : "";
        *repaint = true;
        return Bool(true);
    }
    case MM_ITEMPOSITIONFROMID: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
        return MRFROMSHORT(USHORT(w ? w.index : MIT_NOTFOUND));
    }
    case MM_ITEMIDFROMPOSITION: {
        SHORT pos = SHORT(SHORT1FROMMP(mp1));
        if (pos < 0 || size_t(pos) >= m->items.size())
            return MRFROMSHORT(USHORT(MIT_ERROR));
        return MRFROMSHORT(m->items[size_t(pos)].id);
    }
    case MM_QUERYITEMATTR: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
        return MRFROMSHORT(w ? USHORT(w.item().attr & SHORT1FROMMP(mp2)) : 0);
    }
    case MM_SETITEMATTR: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
        if (!w)
            return Bool(false);
        USHORT mask = SHORT1FROMMP(mp2), value = SHORT2FROMMP(mp2);
        w.item().attr = USHORT((w.item().attr & ~mask) | (value & mask));
        *repaint = true;
        return Bool(true);
    }
    case MM_ISITEMVALID: {
        Where w = FindItem(m, SHORT1FROMMP(mp1), Deep(mp1));
        if (!w || !Selectable(w.item()))
            return Bool(false);
        // A deeper item is valid only while the items that lead to it are.
        for (Menu* up = w.menu; up != m && up->parentMenu;) {
            Menu* parent = Find(up->parentMenu);
            if (!parent)
                break;
            for (const Item& it : parent->items)
                if (it.sub == up->hwnd && (it.attr & MIA_DISABLED))
                    return Bool(false);
            up = parent;
        }
        return Bool(true);
    }
    case MM_QUERYSELITEMID: {
        Menu* at = m;
        for (int depth = 0; at && depth < 16; ++depth) {
            if (at->selected < 0)
                return MRFROMSHORT(USHORT(MIT_NONE));
            Menu* next = Deep(mp1) && at->openSub ? Find(at->openSub) : nullptr;
            if (!next || next->selected < 0)
                return MRFROMSHORT(at->items[size_t(at->selected)].id);
            at = next;
        }
        return MRFROMSHORT(USHORT(MIT_NONE));
    }
    default: *handled = false; return nullptr;
    }
}

MRESULT MenuWndProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    switch (msg) {
    case WM_CREATE: {
        auto m = std::make_unique<Menu>();
        m->hwnd = hwnd;
        ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
        m->style = style & 0xFFFF;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menus().Add(hwnd, std::move(m));
        }
        if (!(style & WS_VISIBLE))
            PutAway(hwnd);
        return nullptr;
    }
    case WM_ADJUSTWINDOWPOS:
        if (WinQueryWindow(hwnd, QW_PARENT, FALSE) == HWND_DESKTOP)
            KeepClosedPopupHidden(static_cast<PSWP>(mp1));
        return nullptr;
    case WM_QUERYDLGCODE: return MRFROMSHORT(DLGC_MENU);
    case WM_DESTROY: {
        std::vector<HWND> subs;
        // A menu that goes in menu mode gives the mouse back.
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == hwnd)
            WinSetCapture(HWND_DESKTOP, 0);
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            if (std::unique_ptr<Menu> m = Menus().Remove(hwnd))
                for (const Item& i : m->items)
                    if (i.sub)
                        subs.push_back(i.sub);
        }
        // Submenus go with their menu.
        for (HWND s : subs)
            WinDestroyWindow(s);
        return nullptr;
    }
    default: break;
    }
    if (msg >= MM_INSERTITEM && msg <= MM_ISITEMVALID && msg != MM_STARTMENUMODE &&
        msg != MM_ENDMENUMODE && msg != MM_SELECTITEM) {
        bool repaint = false, handled = false;
        HWND toDestroy = 0;
        MRESULT r;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menu* m = Find(hwnd);
            if (!m)
                return nullptr;
            try {
                r = ItemMessage(m, msg, mp1, mp2, &repaint, &toDestroy, &handled);
            } catch (const std::bad_alloc&) {
                return nullptr;
            }
        }
        if (toDestroy)
            WinDestroyWindow(toDestroy);
        if (repaint)
            Repaint(hwnd);
        if (handled)
            return r;
    }
    bool handled = false;
    MRESULT r = ViewMessage(hwnd, msg, mp1, mp2, &handled);
    if (handled)
        return r;
    return WinDefWindowProc(hwnd, msg, mp1, mp2);
}

} // namespace

std::recursive_mutex& Lock() {
    static std::recursive_mutex m;
    return m;
}

Menu* Find(HWND hwnd) {
    return Menus().Find(hwnd);
}

Where FindItem(Menu* m, USHORT id, bool deep, int depth) {
    for (size_t i = 0; i < m->items.size(); ++i)
        if (m->items[i].id == id)
            return Where{m, int(i)};
    if (!deep || depth > 16)
        return {};
    for (const Item& it : m->items) {
        Menu* s = it.sub ? Find(it.sub) : nullptr;
        if (s && s != m)
            if (Where w = FindItem(s, id, true, depth + 1))
                return w;
    }
    return {};
}

PM_BUILTIN_CLASS(4, MenuWndProc, 8, CS_SYNCPAINT | CS_SAVEBITS);

} // namespace pm::controls::menu
