// The menu on the screen: painting with the PM look, drop-downs as
// top-level windows, menu mode with the mouse and the keyboard, and the
// choice sent to the owner.
#include "controls/control.h"
#include "controls/menu.h"
#include "gpi/look/frame.h"

#include "gpi/look/menu.h"
#include "gpi/look/paint.h"
#include "gpi/ps.h"
#include "kernel/apiscope.h"

#include <cctype>

namespace pm::controls::menu {

namespace {

namespace look = pm::look;

struct Snapshot {
    std::vector<std::string> texts;
    std::vector<look::MenuItem> items;
    std::vector<USHORT> ids;
    bool bar = false;
    bool titleButton = false; // the system menu's icon, the min/max buttons
};

Menu* RootOf(Menu* m) {
    for (int depth = 0; m && m->parentMenu && depth < 16; ++depth) {
        Menu* up = Find(m->parentMenu);
        if (!up)
            break;
        m = up;
    }
    return m;
}

// The look's items of a menu; call under Lock().
Snapshot Take(Menu* m) {
    Snapshot s;
    s.bar = m->ActionBar();
    s.titleButton = m->TitleButton();
    Menu* root = RootOf(m);
    bool showSel = root && root->inMode;
    s.texts.reserve(m->items.size());
    for (size_t i = 0; i < m->items.size(); ++i) {
        const Item& it = m->items[i];
        s.texts.push_back(it.text);
        s.ids.push_back(it.id);
        look::MenuItem li;
        li.separator = (it.style & MIS_SEPARATOR) != 0;
        li.checked = (it.attr & MIA_CHECKED) != 0;
        li.disabled = (it.attr & MIA_DISABLED) != 0;
        li.framed = (it.attr & MIA_FRAMED) != 0;
        li.highlighted = (it.attr & MIA_HILITED) || (showSel && int(i) == m->selected);
        li.submenu = it.sub != 0 && !s.bar;
        li.help = (it.style & MIS_HELP) != 0;
        li.buttonSeparator = (it.style & MIS_BUTTONSEPARATOR) != 0;
        li.breakBefore = (it.style & MIS_BREAK) != 0;
        li.breakSeparator = (it.style & MIS_BREAKSEPARATOR) != 0;
        s.items.push_back(li);
    }
    for (size_t i = 0; i < s.items.size(); ++i)
        s.items[i].text = s.texts[i];
    return s;
}

const look::Font& TheFont() {
    return look::Font::System();
}

const look::Metrics& TheMetrics() {
    static const look::Metrics m = look::SystemMetrics(TheFont());
    return m;
}

// A title-button menu's items share its window in equal columns.
look::MenuLayout LayoutOf(const Snapshot& s, int width, int height) {
    if (s.titleButton) {
        look::MenuLayout l;
        int n = int(s.items.size());
        int w = n > 0 ? width / n : width;
        for (int i = 0; i < n; ++i)
            l.items.push_back(look::Rect{i * w, 0, i == n - 1 ? width - i * w : w, height});
        l.size = look::Size{width, height};
        return l;
    }
    return s.bar ? look::LayoutMenuBar(s.items, width, TheFont(), TheMetrics())
                 : look::LayoutDropDown(s.items, TheFont(), TheMetrics());
}

look::MinMaxGlyph GlyphOf(USHORT command) {
    return command == SC_MINIMIZE   ? look::MinMaxGlyph::Minimize
           : command == SC_MAXIMIZE ? look::MinMaxGlyph::Maximize
                                    : look::MinMaxGlyph::Restore;
}

look::Palette ThePalette() {
    look::Palette p = look::DefaultPalette();
    p.menu = look::Rgb::FromLong(ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENU, 0)));
    p.menuText = look::Rgb::FromLong(ULONG(WinQuerySysColor(HWND_DESKTOP, SYSCLR_MENUTEXT, 0)));
    return p;
}

void Paint(HWND hwnd) {
    Snapshot s;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Menu* m = Find(hwnd))
            s = Take(m);
    }
    RECTL rc{};
    WinQueryWindowRect(hwnd, &rc);
    HPS hps = WinBeginPaint(hwnd, 0, nullptr);
    cairo_t* cr = pm::gpi::ContextOf(hps);
    if (cr) {
        cairo_save(cr);
        cairo_identity_matrix(cr);
        look::Palette p = ThePalette();
        int cx = int(rc.xRight - rc.xLeft), cy = int(rc.yTop - rc.yBottom);
        if (s.titleButton) {
            // The system menu's icon, or one button for each system command.
            look::MenuLayout l = LayoutOf(s, cx, cy);
            look::FillRect(cr, look::Rect{0, 0, cx, cy}, p.buttonMiddle);
            for (size_t i = 0; i < s.items.size(); ++i) {
                if (s.items[i].submenu || s.ids[i] == SC_SYSMENU)
                    look::DrawSysMenuButton(cr, l.items[i], s.items[i].highlighted, p);
                else
                    look::DrawMinMaxButton(cr, l.items[i], GlyphOf(s.ids[i]),
                                           s.items[i].highlighted, p);
            }
        } else if (s.bar)
            look::DrawMenuBar(cr, look::Rect{0, 0, cx, cy}, s.items, p, TheFont(), TheMetrics());
        else
            look::DrawDropDown(cr, look::Point{0, 0}, s.items, p, TheFont(), TheMetrics());
        cairo_restore(cr);
    }
    WinEndPaint(hps);
}

HWND OwnerOf(HWND root) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(root);
        if (m && m->popupOwner)
            return m->popupOwner;
    }
    return WinQueryWindow(root, QW_OWNER, FALSE);
}

HWND RootHwnd(HWND hwnd) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Menu* r = RootOf(Find(hwnd));
    return r ? r->hwnd : 0;
}

void Notify(HWND menu, ULONG msg, USHORT id, bool flag) {
    HWND owner = OwnerOf(RootHwnd(menu));
    if (owner)
        WinSendMsg(owner, msg, MPFROM2SHORT(id, flag ? TRUE : FALSE), MPFROMHWND(menu));
}

bool Usable(const Item& it) {
    return !(it.style & (MIS_SEPARATOR | MIS_STATIC));
}

// Hides the drop-down shown by menu and the ones it shows in turn.
void CloseSub(HWND menu) {
    std::vector<HWND> chain;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        while (m && m->openSub && chain.size() < 16) {
            HWND s = m->openSub;
            m->openSub = 0;
            chain.push_back(s);
            m = Find(s);
            if (m)
                m->selected = -1;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        PutAway(*it);
        Notify(*it, WM_MENUEND, USHORT(WinQueryWindowUShort(*it, QWS_ID)), false);
    }
}

// The item rectangle of index in a menu window, in desktop coordinates.
bool ItemOnDesktop(HWND hwnd, int index, RECTL& out) {
    Snapshot s;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(hwnd);
        if (!m)
            return false;
        s = Take(m);
    }
    SWP swp{};
    if (!WinQueryWindowPos(hwnd, &swp))
        return false;
    look::MenuLayout l = LayoutOf(s, swp.cx, swp.cy);
    if (index < 0 || size_t(index) >= l.items.size())
        return false;
    const look::Rect& r = l.items[size_t(index)];
    POINTL pt[2] = {{r.x, swp.cy - r.Bottom()}, {r.Right(), swp.cy - r.y}};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, pt, 2);
    out = RECTL{pt[0].x, pt[0].y, pt[1].x, pt[1].y};
    return true;
}

// The size a drop-down takes for its items.
look::Size DropSize(HWND sub) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Menu* m = Find(sub);
    if (!m)
        return {};
    Snapshot s = Take(m);
    return LayoutOf(s, 0, 0).size;
}

void PlaceAndShow(HWND sub, LONG x, LONG yTop, LONG yAltBottom) {
    look::Size sz = DropSize(sub);
    LONG cxScreen = WinQuerySysValue(HWND_DESKTOP, SV_CXSCREEN);
    LONG cyScreen = WinQuerySysValue(HWND_DESKTOP, SV_CYSCREEN);
    LONG y = yTop - sz.cy;
    if (y < 0 && yAltBottom + sz.cy <= cyScreen)
        y = yAltBottom;
    x = std::max<LONG>(0, std::min<LONG>(x, cxScreen - sz.cx));
    y = std::max<LONG>(0, std::min<LONG>(y, cyScreen - sz.cy));
    PopupOpening opening;
    WinSetWindowPos(sub, HWND_TOP, SHORT(x), SHORT(y), SHORT(sz.cx), SHORT(sz.cy),
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    WinInvalidateRect(sub, nullptr, FALSE);
}

// Shows the drop-down of item index of menu.
void OpenSub(HWND menu, int index, bool selectFirst) {
    HWND sub = 0;
    bool bar = false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        if (!m || index < 0 || size_t(index) >= m->items.size())
            return;
        const Item& it = m->items[size_t(index)];
        if (!it.sub || (it.attr & MIA_DISABLED) || m->openSub == it.sub)
            return;
        sub = it.sub;
        bar = m->ActionBar();
    }
    CloseSub(menu);
    RECTL r;
    if (!ItemOnDesktop(menu, index, r))
        return;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        Menu* s = Find(sub);
        if (!m || !s)
            return;
        m->openSub = sub;
        s->parentMenu = menu;
        s->selected = -1;
        if (selectFirst)
            for (size_t i = 0; i < s->items.size(); ++i)
                if (Usable(s->items[i])) {
                    s->selected = int(i);
                    break;
                }
    }
    // An action bar and a title button (the system menu's icon) drop their
    // menus below the item; a drop-down opens its own to the right. Every
    // place is on the desktop, whatever window the menu is a child of.
    if (bar) {
        PlaceAndShow(sub, r.xLeft, r.yBottom, r.yTop);
    } else if (WinQueryWindowULong(menu, QWL_STYLE) & MS_TITLEBUTTON) {
        SWP swp{};
        WinQueryWindowPos(menu, &swp);
        POINTL icon[2] = {{0, 0}, {swp.cx, swp.cy}};
        WinMapWindowPoints(menu, HWND_DESKTOP, icon, 2);
        PlaceAndShow(sub, icon[0].x, icon[0].y, icon[1].y);
    } else {
        SWP swp{};
        WinQueryWindowPos(menu, &swp);
        POINTL right{swp.cx, 0};
        WinMapWindowPoints(menu, HWND_DESKTOP, &right, 1);
        PlaceAndShow(sub, right.x, r.yTop, r.yBottom);
    }
}

void Choose(HWND menu, int index, bool byMouse) {
    USHORT id, style, attr;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        if (!m || index < 0 || size_t(index) >= m->items.size())
            return;
        const Item& it = m->items[size_t(index)];
        if (!Usable(it) || (it.attr & MIA_DISABLED))
            return; // disabled items cannot be chosen
        id = it.id;
        style = it.style;
        attr = it.attr;
    }
    HWND root = RootHwnd(menu);
    HWND owner = OwnerOf(root);
    Notify(menu, WM_MENUSELECT, id, true);
    ULONG msg = (style & MIS_SYSCOMMAND) ? WM_SYSCOMMAND
                : (style & MIS_HELP)     ? WM_HELP
                                         : WM_COMMAND;
    // The command is queued before the menu ends, so that it comes before
    // whatever the owner posts itself when it learns of the end
    // (WM_MENUEND).
    if (owner)
        WinPostMsg(owner, msg, MPFROMSHORT(id), MPFROM2SHORT(CMDSRC_MENU, byMouse ? TRUE : FALSE));
    if (!(attr & MIA_NODISMISS))
        EndMode(root, false);
    else
        Repaint(menu);
}

// The deepest open menu of the chain that starts at root.
HWND Deepest(HWND root) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Menu* m = Find(root);
    for (int depth = 0; m && m->openSub && depth < 16; ++depth) {
        Menu* s = Find(m->openSub);
        if (!s)
            break;
        m = s;
    }
    return m ? m->hwnd : 0;
}

// The next usable item from index in direction dir, wrapping around.
int Step(HWND menu, int dir) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Menu* m = Find(menu);
    if (!m || m->items.empty())
        return -1;
    int n = int(m->items.size());
    int i = m->selected < 0 ? (dir > 0 ? -1 : n) : m->selected;
    for (int k = 0; k < n; ++k) {
        i = (i + dir + n) % n;
        // Menu buttons are chosen with the mouse or their mnemonic only.
        if (Usable(m->items[size_t(i)]) && !(m->items[size_t(i)].style & MIS_BUTTONSEPARATOR))
            return i;
    }
    return -1;
}

struct State {
    bool bar = false;
    int selected = -1;
    HWND openSub = 0;
    HWND parent = 0;
    HWND selectedSub = 0;
};

State StateOf(HWND menu) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    State s;
    if (Menu* m = Find(menu)) {
        s.bar = m->ActionBar();
        s.selected = m->selected;
        s.openSub = m->openSub;
        s.parent = m->parentMenu;
        if (m->selected >= 0 && size_t(m->selected) < m->items.size())
            s.selectedSub = m->items[size_t(m->selected)].sub;
    }
    return s;
}

int Mnemonic(HWND menu, unsigned char c) {
    std::lock_guard<std::recursive_mutex> g(Lock());
    Menu* m = Find(menu);
    if (!m)
        return -1;
    for (size_t i = 0; i < m->items.size(); ++i) {
        const std::string& t = m->items[i].text;
        size_t at = t.find('~');
        if (Usable(m->items[i]) && at != std::string::npos && at + 1 < t.size() &&
            std::tolower((unsigned char)t[at + 1]) == std::tolower(c))
            return int(i);
    }
    return -1;
}

// Chooses an item or, when it has a drop-down, opens it.
void Activate(HWND menu, int index, bool byMouse) {
    bool sub;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        if (!m || index < 0 || size_t(index) >= m->items.size())
            return;
        sub = m->items[size_t(index)].sub != 0;
    }
    Select(menu, index, false);
    if (sub)
        OpenSub(menu, index, !byMouse);
    else
        Choose(menu, index, byMouse);
}

bool Key(HWND root, MPARAM mp1, MPARAM mp2) {
    USHORT fs = SHORT1FROMMP(mp1);
    USHORT vk = (fs & KC_VIRTUALKEY) ? SHORT2FROMMP(mp2) : 0;
    if (fs & KC_KEYUP) {
        if (vk == VK_ALT && (fs & KC_LONEKEY))
            EndMode(root, true);
        return true;
    }
    HWND cur = Deepest(root);
    State s = StateOf(cur);
    State r = StateOf(root);
    switch (vk) {
    case VK_ESC:
        // A bar that is not shown (a popup's hidden frame) has nothing left
        // on the screen once its drop-down closes: the mode ends with it.
        if (cur != root && (s.parent != root || WinIsWindowVisible(root))) {
            CloseSub(s.parent);
            Repaint(s.parent);
        } else {
            EndMode(root, true);
        }
        return true;
    case VK_F10: EndMode(root, true); return true;
    case VK_LEFT:
    case VK_RIGHT: {
        int dir = vk == VK_RIGHT ? 1 : -1;
        if (s.bar) {
            bool wasOpen = s.openSub != 0;
            Select(cur, Step(cur, dir), false);
            if (wasOpen)
                OpenSub(cur, StateOf(cur).selected, true);
        } else if (dir > 0 && s.selectedSub) {
            OpenSub(cur, s.selected, true);
        } else if (dir < 0 && s.parent && s.parent != root) {
            CloseSub(s.parent);
            Repaint(s.parent);
        } else if (r.bar) {
            CloseSub(root);
            Select(root, Step(root, dir), false);
            OpenSub(root, StateOf(root).selected, true);
        }
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        if (s.bar)
            OpenSub(cur, s.selected, true);
        else
            Select(cur, Step(cur, vk == VK_DOWN ? 1 : -1), false);
        return true;
    case VK_NEWLINE:
    case VK_ENTER: Activate(cur, s.selected, false); return true;
    default: break;
    }
    if ((fs & KC_CHAR) && !(fs & (KC_CTRL))) {
        USHORT ch = SHORT1FROMMP(mp2);
        if (ch > ' ' && ch < 0x100) {
            int i = Mnemonic(cur, (unsigned char)ch);
            if (i >= 0)
                Activate(cur, i, false);
        }
    }
    return true;
}

// The open menu of root's chain under a desktop point, and the item there.
bool HitChain(HWND root, POINTL pt, HWND& menu, int& index) {
    std::vector<HWND> chain;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(root);
        while (m && chain.size() < 16) {
            chain.push_back(m->hwnd);
            m = m->openSub ? Find(m->openSub) : nullptr;
        }
    }
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        SWP swp{};
        if (!WinQueryWindowPos(*it, &swp) || !WinIsWindowVisible(*it))
            continue;
        if (pt.x < swp.x || pt.x >= swp.x + swp.cx || pt.y < swp.y || pt.y >= swp.y + swp.cy) {
            // A drop-down of the desktop has its own position; an action bar
            // is a child: compare in its own coordinates.
            POINTL local = pt;
            WinMapWindowPoints(HWND_DESKTOP, *it, &local, 1);
            if (local.x < 0 || local.x >= swp.cx || local.y < 0 || local.y >= swp.cy)
                continue;
        }
        POINTL local = pt;
        WinMapWindowPoints(HWND_DESKTOP, *it, &local, 1);
        Snapshot s;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menu* m = Find(*it);
            if (!m)
                continue;
            s = Take(m);
        }
        look::MenuLayout l = LayoutOf(s, swp.cx, swp.cy);
        menu = *it;
        index = look::MenuHitTest(l, s.items, look::Point{int(local.x), int(swp.cy - 1 - local.y)});
        return true;
    }
    return false;
}

void Mouse(HWND hwnd, ULONG msg, MPARAM mp1) {
    HWND root = RootHwnd(hwnd);
    POINTL pt{SHORT(SHORT1FROMMP(mp1)), SHORT(SHORT2FROMMP(mp1))};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &pt, 1);
    HWND menu = 0;
    int index = -1;
    bool hit = HitChain(root, pt, menu, index);
    bool inMode;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* r = Find(root);
        inMode = r && r->inMode;
    }
    if (msg == WM_BUTTON1DOWN) {
        if (!hit) {
            if (inMode)
                EndMode(root, true);
            return;
        }
        if (index < 0)
            return;
        State s = StateOf(menu);
        if (s.bar && inMode && s.selected == index && s.openSub) {
            EndMode(root, true); // a second click closes the drop-down
            return;
        }
        if (!inMode)
            StartMode(root, false, true);
        Select(menu, index, true);
        return;
    }
    if (msg == WM_BUTTON1UP && inMode && (!hit || index < 0) && !StateOf(root).openSub) {
        // Released away from where it was pressed, with no drop-down open:
        // nothing is chosen.
        EndMode(root, true);
        return;
    }
    if (!inMode || !hit || index < 0)
        return;
    State s = StateOf(menu);
    if (msg == WM_MOUSEMOVE) {
        if (s.selected != index)
            Select(menu, index, !s.bar || s.openSub != 0);
        return;
    }
    if (msg == WM_BUTTON1UP) {
        bool sub;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menu* m = Find(menu);
            sub = m && size_t(index) < m->items.size() && m->items[size_t(index)].sub;
        }
        // Only an item the pointer went to is chosen: the release of the
        // click that opened a drop-down over it chooses nothing.
        if (!sub && s.selected == index)
            Choose(menu, index, true);
    }
}

} // namespace

void PutAway(HWND hwnd) {
    HWND parent = WinQueryWindow(hwnd, QW_PARENT, FALSE);
    if (parent == HWND_DESKTOP || parent == WinQueryDesktopWindow(0, 0))
        WinSetWindowPos(hwnd, HWND_BOTTOM, 0, 0, 0, 0, SWP_HIDE | SWP_ZORDER);
    else
        WinShowWindow(hwnd, FALSE);
}

void Repaint(HWND hwnd) {
    bool isSub = false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(hwnd);
        isSub = m && !m->ActionBar() && !m->TitleButton();
    }
    // An open drop-down takes the size of its items.
    if (isSub && WinIsWindowVisible(hwnd)) {
        look::Size sz = DropSize(hwnd);
        SWP swp{};
        WinQueryWindowPos(hwnd, &swp);
        if (swp.cx != sz.cx || swp.cy != sz.cy)
            WinSetWindowPos(hwnd, 0, swp.x, SHORT(swp.y + swp.cy - sz.cy), SHORT(sz.cx),
                            SHORT(sz.cy), SWP_MOVE | SWP_SIZE);
    }
    WinInvalidateRect(hwnd, nullptr, FALSE);
}

void Select(HWND hwnd, int index, bool openSub) {
    USHORT id = USHORT(MIT_NONE);
    bool changed = false, hasSub = false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(hwnd);
        if (!m)
            return;
        if (index >= int(m->items.size()))
            index = -1;
        changed = m->selected != index;
        m->selected = index;
        if (index >= 0) {
            id = m->items[size_t(index)].id;
            hasSub = m->items[size_t(index)].sub != 0;
        }
    }
    if (changed)
        CloseSub(hwnd);
    if (openSub && hasSub)
        OpenSub(hwnd, index, false);
    Repaint(hwnd);
    if (changed && index >= 0)
        Notify(hwnd, WM_MENUSELECT, id, false);
}

void StartMode(HWND hwnd, bool showSub, bool byMouse) {
    HWND root = RootHwnd(hwnd);
    int sel;
    bool keys = true;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* r = Find(root);
        if (!r || r->inMode)
            return;
        r->inMode = true;
        r->byMouse = byMouse;
        r->focusSave = WinQueryFocus(HWND_DESKTOP, FALSE);
        sel = r->selected;
        // Buttons of the title bar (min/max) are pressed, not gone into:
        // the focus stays where it is.
        if (r->TitleButton()) {
            keys = false;
            for (const Item& it : r->items)
                keys = keys || it.sub != 0;
        }
    }
    // The keys of a bar that is not shown reach it through its drop-down,
    // which the X focus can hold: that one opens first.
    // The mouse too: X captures only a shown window.
    bool hiddenBar = showSub && !WinIsWindowVisible(root);
    if (!hiddenBar) {
        if (keys)
            WinSetFocus(HWND_DESKTOP, root);
        WinSetCapture(HWND_DESKTOP, root);
    }
    if (!byMouse && sel < 0)
        Select(root, Step(root, 1), false);
    if (showSub)
        OpenSub(root, StateOf(root).selected, true);
    if (hiddenBar) {
        WinSetFocus(HWND_DESKTOP, root);
        HWND sub = StateOf(root).openSub;
        WinSetCapture(HWND_DESKTOP, sub ? sub : root);
    }
    Repaint(root);
}

void EndMode(HWND hwnd, bool notifyNone) {
    HWND root = RootHwnd(hwnd);
    HWND focus = 0;
    bool popup = false;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* r = Find(root);
        if (!r || !r->inMode)
            return;
        r->inMode = false;
        focus = r->focusSave;
        popup = r->popupOwner != 0;
    }
    HWND captured = WinQueryCapture(HWND_DESKTOP, FALSE);
    CloseSub(root);
    if (captured && (captured == root || RootHwnd(captured) == root))
        WinSetCapture(HWND_DESKTOP, 0);
    if (notifyNone)
        Notify(root, WM_MENUSELECT, USHORT(MIT_NONE), false);
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        if (Menu* r = Find(root))
            r->selected = -1;
    }
    if (popup)
        PutAway(root);
    if (focus && focus != root && WinIsWindow(0, focus))
        WinSetFocus(HWND_DESKTOP, focus);
    Repaint(root);
    Notify(root, WM_MENUEND, USHORT(WinQueryWindowUShort(root, QWS_ID)), false);
    std::lock_guard<std::recursive_mutex> g(Lock());
    if (Menu* r = Find(root))
        r->popupOwner = 0;
}

bool ShowPopup(HWND menu, HWND owner, int x, int y, int index, bool select, bool onItem) {
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(menu);
        if (!m || m->ActionBar() || m->inMode)
            return false;
        m->parentMenu = 0;
        m->popupOwner = owner;
        m->selected = -1;
    }
    look::Size sz = DropSize(menu);
    PlaceAndShow(menu, x, y + sz.cy, y);
    RECTL r;
    if (onItem && index >= 0 && ItemOnDesktop(menu, index, r)) {
        // The item's middle under the point.
        SWP swp{};
        WinQueryWindowPos(menu, &swp);
        LONG dx = x - (r.xLeft + r.xRight) / 2, dy = y - (r.yBottom + r.yTop) / 2;
        WinSetWindowPos(menu, 0, SHORT(swp.x + dx), SHORT(swp.y + dy), 0, 0, SWP_MOVE);
    }
    StartMode(menu, false, false);
    if (select && index >= 0)
        Select(menu, index, false);
    return true;
}

MRESULT ViewMessage(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2, bool* handled) {
    *handled = true;
    switch (msg) {
    case WM_PAINT: Paint(hwnd); return nullptr;
    case MM_STARTMENUMODE: StartMode(hwnd, mp1 != nullptr, false); return MRFROMSHORT(TRUE);
    case MM_ENDMENUMODE: EndMode(hwnd, false); return nullptr;
    case MM_SELECTITEM: {
        HWND target = hwnd;
        int index = -1;
        USHORT id = SHORT1FROMMP(mp1);
        if (id != USHORT(MIT_NONE)) {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menu* m = Find(hwnd);
            Where w = m ? FindItem(m, id, SHORT2FROMMP(mp1) != 0) : Where{};
            if (!w)
                return MRFROMSHORT(FALSE);
            target = w.menu->hwnd;
            index = w.index;
        }
        Select(target, index, true);
        return MRFROMSHORT(TRUE);
    }
    case WM_CHAR: {
        HWND root = RootHwnd(hwnd);
        bool inMode;
        {
            std::lock_guard<std::recursive_mutex> g(Lock());
            Menu* r = Find(root);
            inMode = r && r->inMode;
        }
        if (inMode)
            return MRFROMSHORT(Key(root, mp1, mp2) ? TRUE : FALSE);
        *handled = false;
        return nullptr;
    }
    case WM_BUTTON1DOWN:
    case WM_BUTTON1UP:
    case WM_MOUSEMOVE: Mouse(hwnd, msg, mp1); return MRFROMSHORT(TRUE);
    case WM_SIZE: Repaint(hwnd); return nullptr;
    default: *handled = false; return nullptr;
    }
}

} // namespace pm::controls::menu

BOOL PmMenuTranslateChar(HWND hwndMenu, MPARAM mp1, MPARAM mp2) try {
    pm::ApiScope scope;
    USHORT fs = SHORT1FROMMP(mp1);
    if (!(fs & KC_VIRTUALKEY) || !hwndMenu)
        return FALSE;
    USHORT vk = SHORT2FROMMP(mp2);
    bool f10 = vk == VK_F10 && !(fs & KC_KEYUP);
    bool alt = vk == VK_ALT && (fs & KC_KEYUP) && (fs & KC_LONEKEY);
    if (!f10 && !alt)
        return FALSE;
    WinSendMsg(hwndMenu, MM_STARTMENUMODE, MPFROMSHORT(FALSE), MPFROMSHORT(FALSE));
    return TRUE;
}
PM_API_CATCH(FALSE)
