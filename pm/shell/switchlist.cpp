// The switch list lives in one property of the root window, so that every
// process of the display sees the same entries. Changes are made under a
// server grab: read, change, write back.
#include "pm/pm.h"

#include "kernel/apiscope.h"
#include "x11/xconn.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace pm::shell {

namespace {

// The stored form: a 4-byte header with the next handle, then one 88-byte
// record an entry.
struct Record {
    uint32_t handle;
    uint32_t hwnd;
    uint32_t icon;
    uint32_t hprog;
    uint32_t pid;
    uint16_t session;
    uint8_t visibility;
    uint8_t jump;
    char title[MAXNAMEL + 1];
    uint8_t pad[3];
};
static_assert(sizeof(Record) == 88);

struct List {
    uint32_t next = 1;
    std::vector<Record> records;
};

// The one reader of _PM_SWITCHLIST (any client may write it): 8-bit
// CARDINAL, whole records only, every title ended inside its record.
List Read(x11::Connection& c) {
    List l;
    std::string v;
    if (!c.GetProperty(c.Root(), x11::Atom::PmSwitchList, x11::Atom::Cardinal, 8, v) ||
        v.size() < 4)
        return l;
    memcpy(&l.next, v.data(), 4);
    size_t n = (v.size() - 4) / sizeof(Record);
    l.records.resize(n);
    if (n)
        memcpy(l.records.data(), v.data() + 4, n * sizeof(Record));
    for (Record& r : l.records)
        r.title[MAXNAMEL] = '\0';
    return l;
}

void Write(x11::Connection& c, const List& l) {
    std::string v(4 + l.records.size() * sizeof(Record), '\0');
    memcpy(v.data(), &l.next, 4);
    if (!l.records.empty())
        memcpy(v.data() + 4, l.records.data(), l.records.size() * sizeof(Record));
    c.SetProperty(c.Root(), x11::Atom::PmSwitchList, x11::Atom::Cardinal, 8, v.data(),
                  uint32_t(v.size()));
}

Record FromControl(const SWCNTRL& s) {
    Record r{};
    r.hwnd = s.hwnd;
    r.icon = s.hwndIcon;
    r.hprog = s.hprog;
    r.pid = s.idProcess;
    r.session = s.idSession;
    r.visibility = s.uchVisibility;
    r.jump = s.fbJump;
    size_t len = strnlen(s.szSwtitle, MAXNAMEL);
    memcpy(r.title, s.szSwtitle, len);
    r.title[len] = '\0';
    return r;
}

void ToControl(const Record& r, SWCNTRL& s) {
    s = SWCNTRL{};
    s.hwnd = r.hwnd;
    s.hwndIcon = r.icon;
    s.hprog = r.hprog;
    s.idProcess = r.pid;
    s.idSession = r.session;
    s.uchVisibility = r.visibility;
    s.fbJump = r.jump;
    memcpy(s.szSwtitle, r.title, MAXNAMEL);
    s.szSwtitle[MAXNAMEL] = '\0';
}

// Runs fn on the list under a grab and writes it back when fn says so.
template <typename Fn> bool Change(Fn fn) {
    x11::Lease c;
    if (!c)
        return false;
    c->GrabServer();
    List l = Read(*c.get());
    bool write = fn(l);
    if (write)
        Write(*c.get(), l);
    c->UngrabServer();
    c->Flush();
    return true;
}

Record* FindHandle(List& l, HSWITCH h) {
    auto it = std::find_if(l.records.begin(), l.records.end(),
                           [&](const Record& r) { return r.handle == h; });
    return it == l.records.end() ? nullptr : &*it;
}

bool Lookup(HSWITCH h, Record& out) {
    x11::Lease c;
    if (!c)
        return false;
    List l = Read(*c.get());
    if (Record* r = FindHandle(l, h)) {
        out = *r;
        return true;
    }
    return false;
}

} // namespace

} // namespace pm::shell

using namespace pm::shell;

HSWITCH WinAddSwitchEntry(PSWCNTRL pswctl) try {
    if (!pswctl)
        return 0;
    HSWITCH h = 0;
    Change([&](List& l) {
        Record r = FromControl(*pswctl);
        r.handle = l.next++;
        if (l.next == 0)
            l.next = 1;
        h = r.handle;
        l.records.push_back(r);
        return true;
    });
    return h;
}
PM_API_CATCH(0)

USHORT WinRemoveSwitchEntry(HSWITCH hsw) try {
    bool found = false;
    Change([&](List& l) {
        auto it = std::remove_if(l.records.begin(), l.records.end(),
                                 [&](const Record& r) { return r.handle == hsw; });
        found = it != l.records.end();
        l.records.erase(it, l.records.end());
        return found;
    });
    return found ? 0 : ERROR_INVALID_HANDLE;
}
PM_API_CATCH_CODE

USHORT WinChangeSwitchEntry(HSWITCH hsw, PSWCNTRL pswctl) try {
    if (!pswctl)
        return ERROR_INVALID_PARAMETER;
    bool found = false;
    Change([&](List& l) {
        Record* r = FindHandle(l, hsw);
        if (!r)
            return false;
        Record n = FromControl(*pswctl);
        n.handle = hsw;
        *r = n;
        found = true;
        return true;
    });
    return found ? 0 : ERROR_INVALID_HANDLE;
}
PM_API_CATCH_CODE

USHORT WinQuerySwitchEntry(HSWITCH hsw, PSWCNTRL pswctl) try {
    Record r{};
    if (!pswctl)
        return ERROR_INVALID_PARAMETER;
    if (!Lookup(hsw, r))
        return ERROR_INVALID_HANDLE;
    ToControl(r, *pswctl);
    return 0;
}
PM_API_CATCH_CODE

HSWITCH WinQuerySwitchHandle(HWND hwnd, PID pid) try {
    pm::x11::Lease c;
    if (!c)
        return 0;
    List l = Read(*c.get());
    for (const Record& r : l.records)
        if ((hwnd && r.hwnd == hwnd) || (!hwnd && pid && r.pid == pid))
            return r.handle;
    return 0;
}
PM_API_CATCH(0)

ULONG WinQuerySwitchList(HAB, PSWBLOCK pswblk, ULONG cb) try {
    pm::x11::Lease c;
    if (!c)
        return 0;
    List l = Read(*c.get());
    // Entries of windows that are gone (a program that died) are left out;
    // every window is asked in one batch.
    std::vector<pm::x11::WindowData> data(l.records.size());
    std::vector<pm::x11::WindowData*> ptrs;
    for (size_t i = 0; i < l.records.size(); ++i) {
        data[i].id = l.records[i].hwnd;
        ptrs.push_back(&data[i]);
    }
    c->Query(ptrs, pm::x11::WantAttrs);
    std::vector<Record> live;
    for (size_t i = 0; i < l.records.size(); ++i)
        if (data[i].exists || l.records[i].hwnd == 0)
            live.push_back(l.records[i]);
    if (pswblk && cb >= sizeof(ULONG)) {
        size_t fit = (cb - offsetof(SWBLOCK, aswentry)) / sizeof(SWENTRY);
        size_t n = std::min(fit, live.size());
        pswblk->cswentry = ULONG(n);
        for (size_t i = 0; i < n; ++i) {
            pswblk->aswentry[i].hswitch = live[i].handle;
            ToControl(live[i], pswblk->aswentry[i].swctl);
        }
    }
    return ULONG(live.size());
}
PM_API_CATCH(0)

USHORT WinSwitchToProgram(HSWITCH hsw) try {
    Record r{};
    if (!Lookup(hsw, r) || !r.hwnd || !WinIsWindow(0, r.hwnd))
        return ERROR_INVALID_HANDLE;
    USHORT fs = SWP_SHOW | SWP_ZORDER | SWP_ACTIVATE;
    if (WinQueryWindowULong(r.hwnd, QWL_STYLE) & WS_MINIMIZED)
        fs |= SWP_RESTORE;
    WinSetWindowPos(r.hwnd, HWND_TOP, 0, 0, 0, 0, fs);
    return 0;
}
PM_API_CATCH_CODE

BOOL PmSetTaskListWindow(HWND hwnd) try {
    pm::x11::Lease c;
    if (!c)
        return FALSE;
    uint32_t v = hwnd;
    c->SetProperty(c->Root(), pm::x11::Atom::PmTaskList, pm::x11::Atom::Cardinal, 32, &v, 1);
    c->Flush();
    return TRUE;
}
PM_API_CATCH(FALSE)

HWND PmQueryTaskListWindow(void) try {
    pm::x11::Lease c;
    std::string v;
    if (!c ||
        !c->GetProperty(c->Root(), pm::x11::Atom::PmTaskList, pm::x11::Atom::Cardinal, 32, v) ||
        v.size() < 4)
        return 0;
    uint32_t h = 0;
    memcpy(&h, v.data(), 4);
    return h && WinIsWindow(0, h) ? HWND(h) : 0;
}
PM_API_CATCH(0)
