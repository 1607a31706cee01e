// The combo box "#2": it makes its field and list, passes the list box
// messages (LM_) to the list and the entry field messages (EM_) and its
// text to the field, and turns what they notify into CBN_ notices.
#include "controls/combo.h"

#include "controls/builtin.h"
#include "controls/control.h"
#include "controls/listbox.h"
#include "controls/records.h"
#include "kernel/apiscope.h"

#include "gpi/look/listbox.h"

#include <cstring>
#include <string>

namespace pm::controls::combo {

namespace {

WindowRecords<Combo>& Combos() {
    static WindowRecords<Combo>& combos = *new WindowRecords<Combo>;
    return combos;
}

const look::Metrics& Met() {
    static const look::Metrics m = look::SystemMetrics(look::Font::System());
    return m;
}

look::ComboKind KindOf(ULONG style) {
    if (style & CBS_SIMPLE)
        return look::ComboKind::Simple;
    if (style & CBS_DROPDOWNLIST)
        return look::ComboKind::DropDownList;
    return look::ComboKind::DropDown;
}

look::Rect WindowRect(HWND hwnd) {
    RECTL r{};
    WinQueryWindowRect(hwnd, &r);
    return look::Rect{0, 0, int(r.xRight), int(r.yTop)};
}

// A child at a rectangle of the look's pixels (top left origin).
void Place(HWND child, const look::Rect& r, int parentCy) {
    WinSetWindowPos(child, 0, SHORT(r.x), SHORT(parentCy - r.Bottom()), SHORT(r.cx), SHORT(r.cy),
                    SWP_MOVE | SWP_SIZE);
}

void PlaceParts(HWND hwnd, Combo& c) {
    look::Rect r = WindowRect(hwnd);
    look::ComboLayout l = look::LayoutComboBox(r, c.kind, look::Font::System(), Met());
    Place(c.field, l.field, r.cy);
    if (c.kind == look::ComboKind::Simple)
        Place(c.list, l.list, r.cy);
}

void Create(HWND hwnd, const CREATESTRUCT* cs) {
    Combo* c = Combos().Add(hwnd);
    ULONG style = WinQueryWindowULong(hwnd, QWL_STYLE);
    c->kind = KindOf(style);
    int row = look::ComboFieldHeight(look::Font::System());
    int cy = cs ? cs->cy : 0;
    if (c->kind != look::ComboKind::Simple) {
        // The window is the field's row; the height given is the list's
        // room below it.
        int line = look::ListBoxItemHeight(look::Font::System());
        c->dropHeight = cy - row >= 3 * line ? cy - row : 8 * line + 2;
        if (cs)
            WinSetWindowPos(hwnd, 0, cs->x, SHORT(cs->y + cy - row), cs->cx, SHORT(row),
                            SWP_MOVE | SWP_SIZE);
    }
    ULONG fieldStyle = WS_VISIBLE | ES_AUTOSCROLL | ES_MARGIN;
    if (c->kind == look::ComboKind::DropDownList)
        fieldStyle |= ES_READONLY;
    // The combo box's text is its field's.
    PCSZ text = cs && cs->pszText ? cs->pszText : "";
    c->field = WinCreateWindow(hwnd, WC_ENTRYFIELD, text, fieldStyle, 0, 0, 0, 0, hwnd, HWND_TOP,
                               CBID_EDIT, nullptr, nullptr);
    if (c->kind == look::ComboKind::Simple)
        c->list = WinCreateWindow(hwnd, WC_LISTBOX, "", WS_VISIBLE, 0, 0, 0, 0, hwnd, HWND_TOP,
                                  CBID_LIST, nullptr, nullptr);
    else
        c->list =
            WinCreateWindow(HWND_DESKTOP, WC_LISTBOX, "", 0, 0, 0, cs ? cs->cx : 0,
                            SHORT(c->dropHeight), hwnd, HWND_BOTTOM, CBID_LIST, nullptr, nullptr);
    // The field keeps the focus; it passes the list its keys.
    if (listbox::List* l = c->list ? listbox::Find(c->list) : nullptr)
        l->clickFocus = false;
    if (c->field)
        c->fieldProc = WinSubclassWindow(c->field, FieldProc);
    if (c->list)
        c->listProc = WinSubclassWindow(c->list, ListProc);
    PlaceParts(hwnd, *c);
}

void Tell(HWND hwnd, USHORT code) {
    NotifyOwner(hwnd, code, MPFROMHWND(hwnd));
}

MRESULT Control(HWND hwnd, Combo& c, MPARAM mp1) {
    USHORT id = SHORT1FROMMP(mp1), code = SHORT2FROMMP(mp1);
    if (id == CBID_LIST) {
        switch (code) {
        case LN_SELECT:
            TakeListText(hwnd, c);
            Tell(hwnd, CBN_LBSELECT);
            break;
        case LN_ENTER:
            TakeListText(hwnd, c);
            if (c.dropped)
                ShowList(hwnd, c, false);
            Tell(hwnd, CBN_ENTER);
            break;
        case LN_SCROLL: Tell(hwnd, CBN_LBSCROLL); break;
        default: break;
        }
    } else if (id == CBID_EDIT) {
        if (code == EN_CHANGE && !c.fromList)
            Tell(hwnd, CBN_EFCHANGE);
        else if (code == EN_SCROLL)
            Tell(hwnd, CBN_EFSCROLL);
    }
    return nullptr;
}

bool OnButton(HWND hwnd, const Combo& c, MPARAM mp1) {
    look::Rect r = WindowRect(hwnd);
    look::ComboLayout l = look::LayoutComboBox(r, c.kind, look::Font::System(), Met());
    look::Point p = MousePoint(hwnd, mp1);
    return l.button.Contains(p);
}

MRESULT ComboProc(HWND hwnd, ULONG msg, MPARAM mp1, MPARAM mp2) {
    pm::ApiScope scope;
    if (msg == WM_CREATE) {
        Create(hwnd, static_cast<const CREATESTRUCT*>(mp2));
        return nullptr;
    }
    Combo* c = Find(hwnd);
    if (!c)
        return WinDefWindowProc(hwnd, msg, mp1, mp2);
    if (msg >= LM_QUERYITEMCOUNT && msg <= LM_DELETEALL)
        return WinSendMsg(c->list, msg, mp1, mp2);
    if (msg >= EM_QUERYCHANGED && msg <= EM_QUERYTEXTLIMIT)
        return WinSendMsg(c->field, msg, mp1, mp2);
    switch (msg) {
    case WM_DESTROY: {
        HWND list = c->kind == look::ComboKind::Simple ? 0 : c->list;
        if (c->dropped)
            ShowList(hwnd, *c, false);
        // The parts go on with their own procedures to their own end.
        if (c->field && c->fieldProc)
            WinSubclassWindow(c->field, c->fieldProc);
        if (c->list && c->listProc)
            WinSubclassWindow(c->list, c->listProc);
        std::unique_ptr<Combo> gone = Combos().Remove(hwnd);
        if (list)
            WinDestroyWindow(list);
        return nullptr;
    }
    case CBM_SHOWLIST: ShowList(hwnd, *c, SHORT1FROMMP(mp1) != 0); return MRFROMSHORT(TRUE);
    case CBM_ISLISTSHOWING:
        return MRFROMSHORT(c->kind == look::ComboKind::Simple || c->dropped ? TRUE : FALSE);
    case CBM_HILITE: {
        bool was = c->hilite;
        c->hilite = SHORT1FROMMP(mp1) != 0;
        if (was != c->hilite)
            WinInvalidateRect(hwnd, nullptr, FALSE);
        return MRFROMSHORT(TRUE);
    }
    case WM_CONTROL: return Control(hwnd, *c, mp1);
    case WM_QUERYWINDOWPARAMS: return WinSendMsg(c->field, msg, mp1, mp2);
    case WM_SETWINDOWPARAMS:
        WinDefWindowProc(hwnd, msg, mp1, mp2);
        return WinSendMsg(c->field, msg, mp1, mp2);
    case WM_SETFOCUS:
        if (SHORT1FROMMP(mp2) && c->field)
            WinSetFocus(HWND_DESKTOP, c->field);
        return nullptr;
    case WM_BUTTON1DOWN:
    case WM_BUTTON1DBLCLK:
        if (c->kind != look::ComboKind::Simple && OnButton(hwnd, *c, mp1)) {
            if (WinQueryFocus(HWND_DESKTOP, FALSE) != c->field)
                WinSetFocus(HWND_DESKTOP, c->field);
            ShowList(hwnd, *c, !c->dropped);
        }
        return MRFROMSHORT(TRUE);
    case WM_SIZE: PlaceParts(hwnd, *c); return nullptr;
    case WM_QUERYDLGCODE: return nullptr;
    case WM_PAINT: {
        bool disabled = (WinQueryWindowULong(hwnd, QWL_STYLE) & WS_DISABLED) != 0;
        bool pressed = c->hilite;
        look::ComboKind kind = c->kind;
        look::Palette p = SystemPalette();
        PaintWindow(hwnd, [&](cairo_t* cr, int cx, int cy) {
            look::DrawComboBox(cr, look::Rect{0, 0, cx, cy}, kind, pressed, disabled, p,
                               look::Font::System(), Met());
        });
        return nullptr;
    }
    default: return WinDefWindowProc(hwnd, msg, mp1, mp2);
    }
}

PM_BUILTIN_CLASS(2, ComboProc, 8, CS_SYNCPAINT);

} // namespace

Combo* Find(HWND hwnd) {
    return Combos().Find(hwnd);
}

HWND ComboOf(HWND part) {
    HWND owner = WinQueryWindow(part, QW_OWNER, FALSE);
    return owner && Find(owner) ? owner : 0;
}

void ShowList(HWND hwnd, Combo& c, bool show) {
    if (c.kind == look::ComboKind::Simple || show == c.dropped || !c.list)
        return;
    if (!show) {
        c.dropped = false;
        c.listPressed = false;
        if (WinQueryCapture(HWND_DESKTOP, FALSE) == c.list)
            WinSetCapture(HWND_DESKTOP, 0);
        // Closed, the list lies below every window a user works with.
        WinSetWindowPos(c.list, HWND_BOTTOM, 0, 0, 0, 0, SWP_HIDE | SWP_ZORDER);
        return;
    }
    Tell(hwnd, CBN_SHOWLIST);
    SWP swp{};
    WinQueryWindowPos(hwnd, &swp);
    POINTL corner{0, 0};
    WinMapWindowPoints(hwnd, HWND_DESKTOP, &corner, 1);
    LONG y = corner.y - c.dropHeight;
    if (y < 0) // no room below: above the field
        y = corner.y + swp.cy;
    c.dropped = true;
    WinSetWindowPos(c.list, HWND_TOP, SHORT(corner.x), SHORT(y), swp.cx, SHORT(c.dropHeight),
                    SWP_MOVE | SWP_SIZE | SWP_ZORDER | SWP_SHOW);
    // Every click now comes to the list: on it, it chooses; elsewhere it
    // closes the list.
    WinSetCapture(HWND_DESKTOP, c.list);
}

void TakeListText(HWND hwnd, Combo& c) {
    (void)hwnd;
    SHORT sel = SHORT(
        SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYSELECTION, MPFROMSHORT(USHORT(LIT_FIRST)), 0)));
    if (sel < 0)
        return;
    SHORT len = SHORT(
        SHORT1FROMMR(WinSendMsg(c.list, LM_QUERYITEMTEXTLENGTH, MPFROMSHORT(USHORT(sel)), 0)));
    std::string text(size_t(std::max<SHORT>(len, 0)) + 1, '\0');
    WinSendMsg(c.list, LM_QUERYITEMTEXT, MPFROM2SHORT(USHORT(sel), USHORT(text.size())),
               text.data());
    text.resize(strlen(text.c_str()));
    c.fromList = true;
    WinSetWindowText(c.field, text.c_str());
    c.fromList = false;
}

} // namespace pm::controls::combo
