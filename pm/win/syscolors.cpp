// System colours: one set for the desktop in a root property (17 RGB values
// from SYSCLR_WINDOWSTATICTEXT up). A change reaches every pm window of
// every process through the root's property event: WM_SYSCOLORCHANGE and a
// repaint.
#include "kernel/apiscope.h"
#include "win/input.h"

#include <cstring>

namespace pm::win {

namespace {

constexpr LONG kFirst = SYSCLR_WINDOWSTATICTEXT;
constexpr int kCount = int(SYSCLR_CSYSCOLORS);

const LONG kDefaults[kCount] = {
    0x000080, // window static text
    0xC0C0C0, // scroll bar
    0xC0C0C0, // background
    0x000080, // active title
    0xC0C0C0, // inactive title
    0xFFFFFF, // menu
    0xFFFFFF, // window
    0x000000, // window frame
    0x000000, // menu text
    0x000000, // window text
    0xFFFFFF, // title text
    0xC0C0C0, // active border
    0xC0C0C0, // inactive border
    0xFFFFE0, // application workspace
    0xFFFFFF, // help background
    0x000080, // help text
    0x008080, // help highlight
};

void Read(x11::Connection& c, LONG out[kCount]) {
    memcpy(out, kDefaults, sizeof kDefaults);
    std::string v;
    if (c.GetProperty(c.Root(), x11::Atom::PmSysColors, x11::Atom::Cardinal, 32, v) &&
        v.size() == sizeof kDefaults)
        memcpy(out, v.data(), sizeof kDefaults);
}

bool Valid(LONG clr) {
    return clr >= kFirst && clr < kFirst + kCount;
}

} // namespace

void EnsureDesktopColours(x11::Connection& c) {
    std::string v;
    if (c.GetProperty(c.Root(), x11::Atom::PmSysColors, x11::Atom::Cardinal, 32, v) &&
        v.size() == sizeof kDefaults)
        return;
    // Checked again under the grab: two first queues of one desktop agree.
    c.GrabServer();
    if (!c.GetProperty(c.Root(), x11::Atom::PmSysColors, x11::Atom::Cardinal, 32, v) ||
        v.size() != sizeof kDefaults) {
        c.SetProperty(c.Root(), x11::Atom::PmSysColors, x11::Atom::Cardinal, 32, kDefaults, kCount);
        c.SetRootBackground(uint32_t(kDefaults[SYSCLR_BACKGROUND - kFirst]));
    }
    c.UngrabServer();
    c.Sync();
}

void QuerySysColors(LONG out[kCount]) {
    x11::Lease c;
    if (!c) {
        memcpy(out, kDefaults, sizeof kDefaults);
        return;
    }
    Read(*c.get(), out);
}

void HandleRootProperty(Queue* q, uint32_t atom) {
    if (atom == x11::AtomValue(x11::Atom::NetActiveWindow)) {
        FollowManagerActive(q);
        return;
    }
    ULONG msg = 0;
    if (atom == x11::AtomValue(x11::Atom::PmSysColors))
        msg = WM_SYSCOLORCHANGE;
    else if (atom == x11::AtomValue(x11::Atom::PmSysValues))
        msg = WM_SYSVALUECHANGED;
    if (!msg)
        return;
    for (auto& w : AllLocal()) {
        if (w->queue.get() != q || w->destroying)
            continue;
        QMSG m{};
        m.hwnd = w->hwnd;
        m.msg = msg;
        PostToQueue(w->queue, m, false);
        if (msg == WM_SYSCOLORCHANGE) {
            RECTL r;
            {
                pm::MutexLock g(RegistryMutex());
                r = RECTL{0, 0, w->cx, w->cy};
            }
            AddInvalid(w, r);
        }
    }
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

LONG WinQuerySysColor(HWND, LONG clr, LONG) try {
    pm::ApiScope scope;
    if (!Valid(clr)) {
        SetError(ERROR_INVALID_PARAMETER);
        return -1;
    }
    LONG all[kCount];
    QuerySysColors(all);
    return all[clr - kFirst];
}
PM_API_CATCH(0)

BOOL WinSetSysColors(HWND, ULONG flOptions, ULONG flFormat, LONG clrFirst, ULONG cclr,
                     PLONG pclr) try {
    pm::ApiScope scope;
    if ((cclr && !pclr) ||
        (flFormat != ULONG(LCOLF_INDRGB) && flFormat != ULONG(LCOLF_CONSECRGB)) ||
        (flFormat == ULONG(LCOLF_INDRGB) && (cclr % 2)) || cclr > 2 * kCount) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    // Every index is checked before anything changes.
    for (ULONG i = 0; i < cclr; ++i) {
        LONG idx =
            flFormat == ULONG(LCOLF_INDRGB) ? (i % 2 ? kFirst : pclr[i]) : LONG(clrFirst + LONG(i));
        if (!Valid(idx)) {
            SetError(ERROR_INVALID_PARAMETER);
            return FALSE;
        }
    }
    x11::Lease c;
    if (!c)
        return FALSE;
    c->GrabServer();
    LONG all[kCount];
    if (flOptions & LCOL_RESET)
        memcpy(all, kDefaults, sizeof all);
    else
        Read(*c.get(), all);
    if (flFormat == ULONG(LCOLF_INDRGB))
        for (ULONG i = 0; i + 1 < cclr; i += 2)
            all[pclr[i] - kFirst] = pclr[i + 1] & 0xFFFFFF;
    else
        for (ULONG i = 0; i < cclr; ++i)
            all[clrFirst + LONG(i) - kFirst] = pclr[i] & 0xFFFFFF;
    c->SetProperty(c->Root(), x11::Atom::PmSysColors, x11::Atom::Cardinal, 32, all, kCount);
    // The root shows the colour from now on, also where it was the server's
    // own pattern before.
    c->SetRootBackground(uint32_t(all[SYSCLR_BACKGROUND - kFirst]));
    c->UngrabServer();
    c->Sync();
    return TRUE;
}
PM_API_CATCH(FALSE)
