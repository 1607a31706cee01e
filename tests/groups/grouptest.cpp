#include "grouptest.h"

#include "default_options.h"
#include "winsys/winsys.h"

#include <cstdio>
#include <cstring>
#include <sstream>

namespace grouptest {

namespace {

uint16_t U16(const Bytes& b, size_t at) {
    return uint16_t(b[at] | (b[at + 1] << 8));
}
uint32_t U32(const Bytes& b, size_t at) {
    return uint32_t(b[at]) | uint32_t(b[at + 1]) << 8 | uint32_t(b[at + 2]) << 16 |
           uint32_t(b[at + 3]) << 24;
}
void Put16(Bytes& b, int v) {
    b.push_back(uint8_t(v & 0xFF));
    b.push_back(uint8_t((v >> 8) & 0xFF));
}
void Put32(Bytes& b, uint32_t v) {
    for (int i = 0; i < 4; ++i)
        b.push_back(uint8_t(v >> (8 * i)));
}

} // namespace

std::optional<StoredGroup> ParseGroup(const Bytes& b) {
    if (b.size() < 140)
        return std::nullopt;
    StoredGroup g;
    g.windowCount = U16(b, 0);
    g.programGroup = int16_t(U16(b, 2));
    for (size_t i = 0; i < 17; ++i)
        g.colors.push_back({int32_t(U32(b, 4 + 8 * i)), U32(b, 8 + 8 * i)});
    size_t at = 140;
    while (at < b.size()) {
        if (b.size() - at < 29)
            return std::nullopt;
        StoredEntry e;
        e.offset = at;
        e.kind = char(b[at]);
        e.state = U16(b, at + 1);
        e.instance = U16(b, at + 3);
        for (int i = 0; i < 4; ++i)
            e.restore[i] = int16_t(U16(b, at + 5 + 2 * size_t(i)));
        e.minimize[0] = int16_t(U16(b, at + 13));
        e.minimize[1] = int16_t(U16(b, at + 15));
        for (int i = 0; i < 4; ++i)
            e.rect[i] = int16_t(U16(b, at + 17 + 2 * size_t(i)));
        e.claimed = U16(b, at + 25);
        size_t p = at + 27;
        while (p < b.size() && b[p])
            e.text += char(b[p++]);
        if (p >= b.size())
            return std::nullopt;
        ++p;
        while (p < b.size() && b[p])
            e.cls += char(b[p++]);
        if (p >= b.size())
            return std::nullopt;
        at = p + 1;
        if (at - e.offset != 29 + e.text.size() + e.cls.size())
            return std::nullopt;
        g.entries.push_back(e);
    }
    return g;
}

Bytes EntryBytes(char kind, uint16_t state, uint16_t instance, const int16_t restore[4],
                 const int16_t minimize[2], const int16_t rect[4], const std::string& text,
                 const std::string& cls) {
    Bytes b;
    b.push_back(uint8_t(kind));
    Put16(b, state);
    Put16(b, instance);
    for (int i = 0; i < 4; ++i)
        Put16(b, restore[i]);
    Put16(b, minimize[0]);
    Put16(b, minimize[1]);
    for (int i = 0; i < 4; ++i)
        Put16(b, rect[i]);
    Put16(b, 0);
    b.insert(b.end(), text.begin(), text.end());
    b.push_back(0);
    b.insert(b.end(), cls.begin(), cls.end());
    b.push_back(0);
    return b;
}

Bytes EntryOf(char kind, uint16_t state, uint16_t instance, const SWP& place,
              const std::string& text, const std::string& cls) {
    int16_t r[4] = {place.x, place.y, place.cx, place.cy};
    int16_t m[2] = {0, 0};
    return EntryBytes(kind, state, instance, r, m, r, text, cls);
}

Bytes HeaderBytes(uint16_t windowCount, int16_t programGroup,
                  const std::vector<std::pair<int32_t, uint32_t>>& colors) {
    Bytes b;
    Put16(b, windowCount);
    Put16(b, programGroup);
    for (int i = 0; i < 17; ++i) {
        int32_t index = -26 + i;
        uint32_t rgb = colors.size() == 17 ? colors[size_t(i)].second
                                           : uint32_t(WinQuerySysColor(HWND_DESKTOP, index, 0));
        Put32(b, uint32_t(index));
        Put32(b, rgb);
    }
    return b;
}

void GroupTest::SetUp() {
    MainWinTest::SetUp();
    ASSERT_TRUE(WriteDefaultOptions());
}

std::optional<Bytes> GroupTest::ProfileValue(const std::string& key) {
    std::string out;
    if (RunCommand({BinPath("pmprf"), "get", "DoradoVE", key}, &out) != 0)
        return std::nullopt;
    Bytes b;
    std::istringstream in(out);
    std::string hex;
    while (in >> hex)
        b.push_back(uint8_t(strtoul(hex.c_str(), nullptr, 16)));
    return b;
}

bool GroupTest::WriteValue(const std::string& key, const Bytes& b) {
    static uint8_t none = 0;
    return WinWriteProfileData(0, const_cast<PSZ>("DoradoVE"), const_cast<PSZ>(key.c_str()),
                               b.empty() ? &none : const_cast<uint8_t*>(b.data()),
                               USHORT(b.size()));
}

bool GroupTest::WriteNames(const std::map<int, std::string>& names) {
    Bytes b(110, 0);
    for (auto& [g, name] : names) {
        b[size_t(11 * g)] = 1;
        memcpy(&b[size_t(11 * g + 2)], name.data(), std::min<size_t>(name.size(), 8));
    }
    return WriteValue("ParlanGroupNames", b);
}

HWND GroupTest::PeerFrame(LinePeer& peer, const std::string& cls, int x, int y, int cx, int cy,
                          const std::string& title) {
    if (peer.p.Pid() <= 0 && !peer.Start())
        return 0;
    std::ostringstream cmd;
    cmd << "frame " << cls << " " << x << " " << y << " " << cx << " " << cy << " " << title;
    return HWND(strtoul(peer.Ask(cmd.str()).c_str(), nullptr, 0));
}

HWND GroupTest::PeerBare(LinePeer& peer, int x, int y, int cx, int cy, const std::string& title) {
    if (peer.p.Pid() <= 0 && !peer.Start())
        return 0;
    std::ostringstream cmd;
    cmd << "bare " << x << " " << y << " " << cx << " " << cy << " " << title;
    return HWND(strtoul(peer.Ask(cmd.str()).c_str(), nullptr, 0));
}

HWND GroupTest::SaveScreenMenu() {
    HWND bar = WinWindowFromID(main_, FID_MENU);
    MENUITEM mi{};
    if (!WinSendMsg(bar, MM_QUERYITEM, MPFROM2SHORT(1, FALSE), &mi))
        return 0;
    return mi.hwndSubMenu;
}

HWND GroupTest::GroupsMenu() {
    MENUITEM mi{};
    if (!WinSendMsg(SaveScreenMenu(), MM_QUERYITEM, MPFROM2SHORT(30, FALSE), &mi))
        return 0;
    return mi.hwndSubMenu;
}

std::string GroupTest::ItemText(HWND menu, USHORT id) {
    // Through a buffer given to the menu's process.
    char text[201] = "";
    QueryMenuItemText(menu, id, 200, text, ITEM_BY_ID);
    return text;
}

USHORT GroupTest::ItemAttr(HWND menu, USHORT id, USHORT mask) {
    return SHORT1FROMMR(
        WinSendMsg(menu, MM_QUERYITEMATTR, MPFROM2SHORT(id, FALSE), MPFROMSHORT(mask)));
}

std::vector<std::pair<USHORT, std::string>> GroupTest::MenuItems(HWND menu) {
    std::vector<std::pair<USHORT, std::string>> v;
    SHORT n = SHORT(SHORT1FROMMR(WinSendMsg(menu, MM_QUERYITEMCOUNT, 0, 0)));
    for (SHORT i = 0; i < n; ++i) {
        USHORT id = SHORT1FROMMR(WinSendMsg(menu, MM_ITEMIDFROMPOSITION, MPFROMSHORT(i), 0));
        v.push_back({id, ItemText(menu, id)});
    }
    return v;
}

HWND GroupTest::OpenSaveBox() {
    Command(27);
    HWND box = 0;
    WaitFor(
        [&] {
            for (HWND h : TopWindows())
                if (TextOf(h).rfind("Currently Selected", 0) == 0 && WinIsWindowVisible(h))
                    box = h;
            return box != 0 && WinQueryActiveWindow(HWND_DESKTOP, FALSE) == box;
        },
        10s, 5ms);
    return box;
}

bool GroupTest::SaveWithBox(HWND box, int g, const std::string& name, bool withMain) {
    USHORT check = USHORT(53 + g);
    HWND boxItem = WinWindowFromID(box, check);
    if (!SHORT1FROMMR(WinSendMsg(boxItem, BM_QUERYCHECK, 0, 0))) {
        WinPostMsg(boxItem, BM_CLICK, 0, 0);
        if (!WaitFor([&] { return SHORT1FROMMR(WinSendMsg(boxItem, BM_QUERYCHECK, 0, 0)) != 0; },
                     10s, 5ms)) {
            ADD_FAILURE() << "group " << g << " was not chosen";
            return false;
        }
    }
    // Typed keys reach the field: the X focus is on it, or (under a window
    // manager) on the box, which hands them to the field that pm focused.
    HWND field = WinWindowFromID(box, 63);
    if (!WaitFor(
            [&] {
                HWND x = HWND(XInputFocus());
                return x == field ||
                       (WinQueryFocus(HWND_DESKTOP, FALSE) == field && x && WinIsChild(field, x));
            },
            10s, 5ms)) {
        ADD_FAILURE() << "the name field has no keyboard focus";
        return false;
    }
    // What the field holds goes; the name is typed.
    if (!Key("ctrl+a") || !Key("BackSpace"))
        return false;
    if (!WaitFor([&] { return TextOf(field).empty(); }, 5s, 5ms))
        return false;
    if (!name.empty() && (!Xdo({"type", "--delay", "20", name}) ||
                          !WaitFor([&] { return TextOf(field) == name; }, 10s, 5ms)))
        return false;
    WinPostMsg(WinWindowFromID(box, withMain ? 64 : 1), BM_CLICK, 0, 0);
    // The box re-initialises after the save: its check mark goes to a free
    // group, and the menu holds the group's item.
    HWND menu = GroupsMenu();
    return WaitFor(
        [&] {
            std::optional<Bytes> now = ProfileValue("WndGroup" + std::to_string(g));
            return now && !SHORT1FROMMR(WinSendMsg(boxItem, BM_QUERYCHECK, 0, 0)) &&
                   WinSendMsg(menu, MM_ISITEMVALID, MPFROM2SHORT(check, FALSE), 0) &&
                   (name.empty() ||
                    ItemText(menu, check).find("(" + name + ")") != std::string::npos);
        },
        20s, 20ms);
}

bool GroupTest::CloseSaveBox(HWND box) {
    WinPostMsg(WinWindowFromID(box, 2), BM_CLICK, 0, 0);
    return WaitFor([&] { return !WinIsWindow(hab, box); }, 10s, 5ms) &&
           WaitFor([&] { return !(ItemAttr(SaveScreenMenu(), 27, MIA_DISABLED) & MIA_DISABLED); },
                   10s, 5ms);
}

std::string GroupTest::TakeMessage(int number, std::chrono::milliseconds bound, bool click) {
    std::string title = "Parlan - Error #" + std::to_string(number);
    HWND box = 0;
    if (!WaitFor([&] { return (box = FindTop(title)) != 0 && WinIsWindowVisible(box); }, bound,
                 5ms))
        return "";
    std::string text;
    HWND button = 0;
    HENUM e = WinBeginEnumWindows(box);
    while (HWND c = WinGetNextWindow(e)) {
        WinLockWindow(c, FALSE);
        std::string cls = ClassOf(c);
        if (cls == "#3")
            button = c;
        if (cls != "#9" && cls != "#3" && cls != "#4" && TextOf(c).size() > text.size())
            text = TextOf(c);
    }
    WinEndEnumWindows(e);
    if (click) {
        if (!button || !ClickOn(button))
            return "";
    } else {
        WinPostMsg(box, WM_COMMAND, MPFROMSHORT(MBID_OK), 0);
    }
    WaitFor([&] { return !WinIsWindow(hab, box); }, 10s, 5ms);
    return text;
}

void GroupTest::Sync() {
    bool before = Checked(24);
    Command(24);
    ASSERT_TRUE(WaitFor([&] { return Checked(24) != before; }, 20s, 5ms));
}

HWND GroupTest::TopWith(const std::string& title) {
    return FindTop(title);
}

std::vector<HWND> GroupTest::Stacking(const std::vector<HWND>& ws) {
    std::vector<HWND> z;
    for (HWND h : TopWindows())
        if (std::find(ws.begin(), ws.end(), h) != ws.end())
            z.push_back(h);
    return z;
}

} // namespace grouptest
