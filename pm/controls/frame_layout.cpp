// The frame controls: which are made for the creation flags, and where they
// go inside the border (WM_QUERYFRAMECTLCOUNT, WM_FORMATFRAME).
#include "controls/frame.h"

#include <vector>

namespace pm::controls {

namespace {

// The controls in the order they are laid out.
constexpr USHORT kControls[] = {FID_SYSMENU,    FID_TITLEBAR,   FID_MINMAX, FID_MENU,
                                FID_VERTSCROLL, FID_HORZSCROLL, FID_CLIENT};

LONG Sv(SHORT i) {
    return WinQuerySysValue(HWND_DESKTOP, i);
}

constexpr ULONG kSbsHorz = 0, kSbsVert = 1; // scroll bar styles
constexpr ULONG kMsActionBar = 0x0001;      // a menu shown as a bar

} // namespace

int FrameControlCount(HWND frame) {
    int n = 0;
    for (USHORT id : kControls)
        if (WinWindowFromID(frame, id))
            ++n;
    return n;
}

int FormatFrame(HWND frame, PSWP pswp, PRECTL prclClient) {
    SWP fp;
    if (!WinQueryWindowPos(frame, &fp))
        return 0;
    ULONG style = WinQueryWindowULong(frame, QWL_STYLE);
    FrameData* d = DataOf(frame, true);
    bool minimized = (style & WS_MINIMIZED) != 0;
    int bcx = 0, bcy = 0;
    BorderSize(frame, bcx, bcy);
    // The free rectangle, PM coordinates: left, bottom, right, top.
    int l = bcx, b = bcy, r = fp.cx - bcx, t = fp.cy - bcy;
    int titleH = int(Sv(SV_CYTITLEBAR));
    HWND sys = WinWindowFromID(frame, FID_SYSMENU), bar = WinWindowFromID(frame, FID_TITLEBAR),
         mm = WinWindowFromID(frame, FID_MINMAX), menu = WinWindowFromID(frame, FID_MENU),
         vs = WinWindowFromID(frame, FID_VERTSCROLL), hs = WinWindowFromID(frame, FID_HORZSCROLL),
         client = WinWindowFromID(frame, FID_CLIENT);
    struct Place {
        HWND hwnd;
        int x, y, cx, cy;
    };
    std::vector<Place> places;
    if (sys || bar || mm) {
        int row = t - titleH;
        int left = l, right = r;
        if (sys) {
            places.push_back({sys, left, row, titleH, titleH});
            left += titleH;
        }
        if (mm) {
            int n = ((d->fcf & FCF_MINBUTTON) ? 1 : 0) + ((d->fcf & FCF_MAXBUTTON) ? 1 : 0);
            int w = std::max(n, 1) * int(Sv(SV_CXMINMAXBUTTON));
            right -= w;
            places.push_back({mm, right, row, w, titleH});
        }
        if (bar)
            places.push_back({bar, left, row, std::max(right - left, 0), titleH});
        t = row;
    }
    if (menu) {
        int h = int(Sv(SV_CYMENU));
        places.push_back({menu, l, t - h, std::max(r - l, 0), h});
        t -= h;
    }
    if (hs) {
        int h = int(Sv(SV_CYHSCROLL));
        int right = vs ? r - int(Sv(SV_CXVSCROLL)) : r;
        places.push_back({hs, l, b, std::max(right - l, 0), h});
        b += h;
    }
    if (vs) {
        int w = int(Sv(SV_CXVSCROLL));
        places.push_back({vs, r - w, b, w, std::max(t - b, 0)});
        r -= w;
    }
    if (client)
        places.push_back({client, l, b, std::max(r - l, 0), std::max(t - b, 0)});
    if (prclClient)
        *prclClient = RECTL{l, b, std::max(r, l), std::max(t, b)};
    if (!pswp)
        return int(places.size());
    int n = 0;
    for (const Place& p : places) {
        SWP& s = pswp[n++];
        s = SWP{};
        s.hwnd = p.hwnd;
        s.x = SHORT(p.x);
        s.y = SHORT(p.y);
        s.cx = SHORT(p.cx);
        s.cy = SHORT(p.cy);
        if (minimized)
            s.fs = SWP_HIDE;
        else
            s.fs = USHORT(SWP_MOVE | SWP_SIZE | (d->hidControls ? SWP_SHOW : 0));
        s.fs |= SWP_NOADJUST;
    }
    return n;
}

void FormatNow(HWND frame) {
    int count = SHORT1FROMMR(WinSendMsg(frame, WM_QUERYFRAMECTLCOUNT, nullptr, nullptr));
    if (count <= 0)
        return;
    std::vector<SWP> swps(size_t(count) + 4); // room for what a subclass adds
    RECTL client{};
    int n = SHORT1FROMMR(WinSendMsg(frame, WM_FORMATFRAME, swps.data(), &client));
    n = std::min<int>(n, int(swps.size()));
    if (n > 0)
        WinSetMultWindowPos(0, swps.data(), USHORT(n));
    if (FrameData* d = DataOf(frame))
        d->hidControls = (WinQueryWindowULong(frame, QWL_STYLE) & WS_MINIMIZED) != 0;
}

void CreateFrameControls(HWND frame, ULONG fcf, HMODULE hmod, USHORT idResources) {
    if (fcf & FCF_SYSMENU)
        CreateSysMenu(frame);
    if (fcf & FCF_TITLEBAR)
        CreateTitleBar(frame);
    if (fcf & FCF_MINMAX)
        CreateMinMax(frame, fcf);
    if ((fcf & FCF_MENU) && !(idResources && WinLoadMenu(frame, hmod, idResources)))
        WinCreateWindow(frame, WC_MENU, nullptr, kMsActionBar | WS_VISIBLE, 0, 0, 0, 0, frame,
                        HWND_TOP, FID_MENU, nullptr, nullptr);
    if (fcf & FCF_VERTSCROLL)
        WinCreateWindow(frame, WC_SCROLLBAR, nullptr, kSbsVert | WS_VISIBLE, 0, 0, 0, 0, frame,
                        HWND_TOP, FID_VERTSCROLL, nullptr, nullptr);
    if (fcf & FCF_HORZSCROLL)
        WinCreateWindow(frame, WC_SCROLLBAR, nullptr, kSbsHorz | WS_VISIBLE, 0, 0, 0, 0, frame,
                        HWND_TOP, FID_HORZSCROLL, nullptr, nullptr);
}

} // namespace pm::controls
