// System values: the screen's from the root window, the user's settings in
// a root property (pairs of index and value), so that every process reads
// the same.
#include "kernel/apiscope.h"
#include "kernel/beep.h"
#include "win/input.h"

#include <chrono>
#include <cstring>
#include <map>

namespace pm::win {

namespace {

// Values a user may change: their defaults and the range they are held to.
// The root property can be written by any client, so every value read from
// it is clamped as well as every value set: a 0 ms cursor timer or a border
// of two billion pixels never reaches a control.
struct Setting {
    LONG def, min, max;
};
const std::map<int, Setting>& Settable() {
    static const std::map<int, Setting> v = {
        {SV_SWAPBUTTON, {0, 0, 1}},
        {SV_DBLCLKTIME, {500, 50, 5000}},
        {SV_CXDBLCLK, {4, 0, 64}},
        {SV_CYDBLCLK, {4, 0, 64}},
        {SV_CXSIZEBORDER, {4, 1, 32}},
        {SV_CYSIZEBORDER, {4, 1, 32}},
        {SV_ALARM, {1, 0, 1}},
        {SV_CURSORRATE, {500, 50, 5000}},
        {SV_FIRSTSCROLLRATE, {200, 10, 5000}},
        {SV_SCROLLRATE, {50, 10, 5000}},
        {SV_NUMBEREDLISTS, {0, 0, 1}},
        {SV_WARNINGFREQ, {1000, 37, 32767}},
        {SV_NOTEFREQ, {2000, 37, 32767}},
        {SV_ERRORFREQ, {440, 37, 32767}},
        {SV_WARNINGDURATION, {100, 0, 5000}},
        {SV_NOTEDURATION, {100, 0, 5000}},
        {SV_ERRORDURATION, {200, 0, 5000}},
    };
    return v;
}

LONG Clamp(const Setting& s, int64_t v) {
    return LONG(v < s.min ? s.min : v > s.max ? s.max : v);
}

// The one reader of _PM_SYSVALUES: 32-bit CARDINAL pairs of index and
// value; a property of another type or format is ignored whole, pairs of
// unknown indexes and a trailing part are dropped, values are clamped.
std::map<int, LONG> ReadOverrides(x11::Connection& c) {
    std::map<int, LONG> out;
    std::string v;
    if (!c.GetProperty(c.Root(), x11::Atom::PmSysValues, x11::Atom::Cardinal, 32, v))
        return out;
    for (size_t o = 0; o + 8 <= v.size() && out.size() < Settable().size(); o += 8) {
        int32_t pair[2];
        memcpy(pair, v.data() + o, 8);
        auto s = Settable().find(pair[0]);
        if (s != Settable().end())
            out[pair[0]] = Clamp(s->second, pair[1]);
    }
    return out;
}

// Fixed metrics of the window parts, in pixels.
LONG Fixed(int index) {
    switch (index) {
    case SV_CXVSCROLL:
    case SV_CYHSCROLL:
    case SV_CYVSCROLLARROW:
    case SV_CXHSCROLLARROW: return 16;
    case SV_CXBORDER:
    case SV_CYBORDER: return 1;
    case SV_CXDLGFRAME:
    case SV_CYDLGFRAME: return 4;
    case SV_CYTITLEBAR: return 20;
    case SV_CYVSLIDER:
    case SV_CXHSLIDER: return 16;
    case SV_CXMINMAXBUTTON:
    case SV_CYMINMAXBUTTON: return 20;
    case SV_CYMENU: return 20;
    case SV_CXICON:
    case SV_CYICON:
    case SV_CXPOINTER:
    case SV_CYPOINTER: return 32;
    case SV_DEBUG: return 0;
    case SV_CMOUSEBUTTONS: return 3;
    case SV_CURSORLEVEL:
    case SV_TRACKRECTLEVEL: return 0;
    case SV_CTIMERS: return 40;
    case SV_MOUSEPRESENT: return 1;
    case SV_CXBYTEALIGN:
    case SV_CYBYTEALIGN: return 8;
    default: return -1;
    }
}

bool Known(int index) {
    return Settable().count(index) || Fixed(index) >= 0 || index == SV_CXSCREEN ||
           index == SV_CYSCREEN || index == SV_CXFULLSCREEN || index == SV_CYFULLSCREEN ||
           index == SV_POINTERLEVEL;
}

} // namespace

LONG SysValue(int index) {
    if (index == SV_POINTERLEVEL)
        return PointerLevel();
    if (LONG f = Fixed(index); f >= 0)
        return f;
    x11::Lease c;
    if (!c)
        return 0;
    switch (index) {
    case SV_CXSCREEN:
    case SV_CXFULLSCREEN: return c->RootWidth();
    case SV_CYSCREEN: return c->RootHeight();
    // Full-screen windows leave the icon strip at the bottom free.
    case SV_CYFULLSCREEN: return c->RootHeight() - Fixed(SV_CYICON);
    default: break;
    }
    auto s = Settable().find(index);
    if (s == Settable().end())
        return 0;
    std::map<int, LONG> o = ReadOverrides(*c.get());
    auto it = o.find(index);
    return it != o.end() ? it->second : s->second.def;
}

} // namespace pm::win

using namespace pm::win;
namespace x11 = pm::x11;

LONG WinQuerySysValue(HWND, SHORT iSysValue) try {
    pm::ApiScope scope;
    if (!Known(iSysValue)) {
        SetError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    return SysValue(iSysValue);
}
PM_API_CATCH(0)

BOOL WinSetSysValue(HWND, SHORT iSysValue, LONG lValue) try {
    pm::ApiScope scope;
    auto s = Settable().find(iSysValue);
    if (s == Settable().end() || lValue < 0) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    lValue = Clamp(s->second, lValue);
    x11::Lease c;
    if (!c)
        return FALSE;
    // Read, change and write under a grab: no other process's change is lost.
    c->GrabServer();
    std::map<int, LONG> o = ReadOverrides(*c.get());
    o[iSysValue] = lValue;
    std::vector<int32_t> flat;
    for (auto& [i, v] : o) {
        flat.push_back(i);
        flat.push_back(v);
    }
    c->SetProperty(c->Root(), x11::Atom::PmSysValues, x11::Atom::Cardinal, 32, flat.data(),
                   uint32_t(flat.size()));
    c->UngrabServer();
    c->Sync();
    return TRUE;
}
PM_API_CATCH(FALSE)

BOOL WinAlarm(HWND, ULONG rgfType) try {
    pm::ApiScope scope;
    static const char* const kinds[] = {"WARNING", "NOTE", "ERROR"};
    if (rgfType > WA_ERROR) {
        SetError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    if (!SysValue(SV_ALARM))
        return TRUE; // alarms are switched off
    LONG hz = SysValue(SV_WARNINGFREQ + int(rgfType));
    LONG ms = SysValue(SV_WARNINGDURATION + int(rgfType));
    pm::LogBeepLine(std::string("alarm ") + kinds[rgfType]);
    pm::PlayTone(unsigned(hz), std::chrono::steady_clock::now() + std::chrono::milliseconds(ms));
    return TRUE;
}
PM_API_CATCH(FALSE)
