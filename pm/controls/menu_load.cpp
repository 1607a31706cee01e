// Menus from menu templates in a module's resources, and popup menus.
#include "controls/menu.h"

#include "kernel/apiscope.h"
#include "pm/bsemod.h"
#include "win/resource.h"

#ifndef FID_MENU
#define FID_MENU 0x8005
#endif

namespace pm::controls::menu {

namespace {

struct Node {
    MENUTEMPLATEITEM rec{};
    std::vector<Node> children;
};

// The tree of a template; false when its levels do not nest.
bool Parse(const MENUTEMPLATEITEM* recs, size_t count, std::vector<Node>& out) {
    std::vector<std::vector<Node>*> stack{&out};
    for (size_t i = 0; i < count && recs[i].level >= 0; ++i) {
        size_t level = size_t(recs[i].level);
        if (level > stack.size() - 1) {
            if (level != stack.size() || stack.back()->empty())
                return false; // a level may only go one deeper, below an item
            stack.push_back(&stack.back()->back().children);
        }
        stack.resize(level + 1);
        stack.back()->push_back(Node{recs[i], {}});
    }
    return !out.empty();
}

bool Fill(HWND menu, const std::vector<Node>& nodes) {
    for (const Node& n : nodes) {
        MENUITEM mi{};
        mi.iPosition = MIT_END;
        mi.afStyle = n.rec.afStyle;
        mi.afAttribute = n.rec.afAttribute;
        mi.id = n.rec.id;
        // An item marked MIS_SUBMENU gets its drop-down even when the
        // template gives it no items (it is filled at run time).
        if (!n.children.empty() || (n.rec.afStyle & MIS_SUBMENU)) {
            HWND sub = WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, menu, HWND_TOP,
                                       n.rec.id, nullptr, nullptr);
            if (!sub || !Fill(sub, n.children))
                return false;
            mi.hwndSubMenu = sub;
            mi.afStyle |= MIS_SUBMENU;
        }
        MRESULT r = WinSendMsg(menu, MM_INSERTITEM, &mi, MPFROMP(n.rec.pszText));
        if (SHORT(SHORT1FROMMR(r)) == MIT_ERROR)
            return false;
    }
    return true;
}

} // namespace

} // namespace pm::controls::menu

HWND WinLoadMenu(HWND hwndFrame, HMODULE hmod, USHORT idMenu) try {
    pm::ApiScope scope;
    using namespace pm::controls::menu;
    const PMRESOURCE* res = pm::win::FindResource(hmod, RT_MENU, idMenu);
    if (!res || !res->data) {
        return 0;
    }
    std::vector<Node> nodes;
    try {
        if (!Parse(static_cast<const MENUTEMPLATEITEM*>(res->data),
                   res->cb / sizeof(MENUTEMPLATEITEM), nodes))
            return 0;
    } catch (const std::bad_alloc&) {
        return 0;
    }
    bool popup = hwndFrame == HWND_DESKTOP || hwndFrame == HWND_OBJECT || hwndFrame == 0;
    HWND menu = popup ? WinCreateWindow(HWND_DESKTOP, WC_MENU, "", 0, 0, 0, 0, 0, 0, HWND_TOP,
                                        idMenu, nullptr, nullptr)
                      : WinCreateWindow(hwndFrame, WC_MENU, "", WS_VISIBLE | MS_ACTIONBAR, 0, 0, 0,
                                        0, hwndFrame, HWND_TOP, FID_MENU, nullptr, nullptr);
    if (!menu)
        return 0;
    if (!Fill(menu, nodes)) {
        WinDestroyWindow(menu);
        return 0;
    }
    return menu;
}
PM_API_CATCH(0)

BOOL WinPopupMenu(HWND hwndParent, HWND hwndOwner, HWND hwndMenu, LONG x, LONG y, LONG idItem,
                  ULONG fs) try {
    pm::ApiScope scope;
    using namespace pm::controls::menu;
    POINTL pt{x, y};
    if (hwndParent && hwndParent != HWND_DESKTOP)
        WinMapWindowPoints(hwndParent, HWND_DESKTOP, &pt, 1);
    int index = -1;
    {
        std::lock_guard<std::recursive_mutex> g(Lock());
        Menu* m = Find(hwndMenu);
        if (!m)
            return FALSE;
        if (fs & (PU_POSITIONONITEM | PU_SELECTITEM))
            if (Where w = FindItem(m, USHORT(idItem), false))
                index = w.index;
    }
    return ShowPopup(hwndMenu, hwndOwner ? hwndOwner : hwndParent, int(pt.x), int(pt.y), index,
                     (fs & PU_SELECTITEM) != 0, (fs & PU_POSITIONONITEM) != 0)
               ? TRUE
               : FALSE;
}
PM_API_CATCH(FALSE)
