// Keyboard translation: keysyms to virtual keys and characters, evdev
// keycodes to PC scan codes.
#include "x11/xkeys.h"

#include "pm/pmwininput.h"

#include <cctype>

namespace pm::x11 {

namespace {

// Keycodes are evdev codes + 8; evdev codes are PC set 1 codes for the main
// block. The extended keys carry an E0 prefix there, which pm leaves out.
uint8_t ScanOfKeycode(uint8_t keycode) {
    if (keycode < 8)
        return 0;
    int code = keycode - 8;
    switch (code) {
    case 96: return 0x1C;  // keypad Enter
    case 97: return 0x1D;  // right Ctrl
    case 98: return 0x35;  // keypad /
    case 99: return 0x37;  // SysRq / Print Screen
    case 100: return 0x38; // right Alt
    case 102: return 0x47; // Home
    case 103: return 0x48; // Up
    case 104: return 0x49; // Page Up
    case 105: return 0x4B; // Left
    case 106: return 0x4D; // Right
    case 107: return 0x4F; // End
    case 108: return 0x50; // Down
    case 109: return 0x51; // Page Down
    case 110: return 0x52; // Insert
    case 111: return 0x53; // Delete
    case 119: return 0x45; // Pause
    default: return code < 0x59 ? uint8_t(code) : 0;
    }
}

uint16_t VkOfKeysym(uint32_t ks) {
    if (ks >= 0xFFBE && ks <= 0xFFD5) // F1 ... F24
        return uint16_t(VK_F1 + (ks - 0xFFBE));
    switch (ks) {
    case 0xFF08: return VK_BACKSPACE;
    case 0xFF09: return VK_TAB;
    case 0xFE20: return VK_BACKTAB;
    case 0xFF0D: return VK_NEWLINE;
    case 0xFF8D: return VK_ENTER;
    case 0xFF13: return VK_PAUSE;
    case 0xFF6B: return VK_BREAK;
    case 0xFF14: return VK_SCRLLOCK;
    case 0xFF15: return VK_SYSRQ;
    case 0xFF1B: return VK_ESC;
    case 0xFF50:
    case 0xFF95: return VK_HOME;
    case 0xFF51:
    case 0xFF96: return VK_LEFT;
    case 0xFF52:
    case 0xFF97: return VK_UP;
    case 0xFF53:
    case 0xFF98: return VK_RIGHT;
    case 0xFF54:
    case 0xFF99: return VK_DOWN;
    case 0xFF55:
    case 0xFF9A: return VK_PAGEUP;
    case 0xFF56:
    case 0xFF9B: return VK_PAGEDOWN;
    case 0xFF57:
    case 0xFF9C: return VK_END;
    case 0xFF61: return VK_PRINTSCRN;
    case 0xFF63:
    case 0xFF9E: return VK_INSERT;
    case 0xFFFF:
    case 0xFF9F: return VK_DELETE;
    case 0xFF7F: return VK_NUMLOCK;
    case 0xFFE1:
    case 0xFFE2: return VK_SHIFT;
    case 0xFFE3:
    case 0xFFE4: return VK_CTRL;
    case 0xFFE5: return VK_CAPSLOCK;
    case 0xFFE9:
    case 0xFFE7: return VK_ALT;
    case 0xFFEA:
    case 0xFE03: return VK_ALTGRAF;
    case 0x0020: return VK_SPACE;
    default: return 0;
    }
}

uint16_t CharOfKeysym(uint32_t ks) {
    if ((ks >= 0x20 && ks <= 0x7E) || (ks >= 0xA0 && ks <= 0xFF))
        return uint16_t(ks);
    if (ks >= 0xFFAA && ks <= 0xFFB9) // keypad operators and digits
        return uint16_t(ks - 0xFF80);
    switch (ks) {
    case 0xFF08: return 0x08;
    case 0xFF09:
    case 0xFE20: return 0x09;
    case 0xFF0D:
    case 0xFF8D: return 0x0D;
    case 0xFF1B: return 0x1B;
    default: return 0;
    }
}

bool IsKeypad(uint32_t ks) {
    return ks >= 0xFF80 && ks <= 0xFFBD;
}

} // namespace

KeyMeaning DescribeKey(Connection& c, uint8_t keycode, uint16_t state) {
    KeyMeaning m;
    m.scan = ScanOfKeycode(keycode);
    uint32_t plain = c.KeysymOf(keycode, 0);
    uint32_t shifted = c.KeysymOf(keycode, 1);
    bool shift = (state & ModShift) != 0;
    uint32_t ks = plain;
    if (IsKeypad(shifted) && CharOfKeysym(shifted)) {
        // Keypad digits with Num Lock (Shift inverts it).
        bool num = (state & NumLockMask(c)) != 0;
        if (num != shift)
            ks = shifted;
    } else if (plain >= 'a' && plain <= 'z') {
        bool caps = (state & ModLock) != 0;
        if (shift != caps)
            ks = shifted ? shifted : uint32_t(toupper(int(plain)));
    } else if (shift && shifted) {
        ks = shifted;
    }
    m.vk = VkOfKeysym(ks);
    if (!m.vk && ks != plain)
        m.vk = VkOfKeysym(plain);
    m.chr = CharOfKeysym(ks);
    return m;
}

std::vector<uint8_t> KeycodesOfVk(Connection& c, uint16_t vk) {
    std::vector<uint8_t> out;
    for (int k = 8; k < 256; ++k) {
        uint32_t a = c.KeysymOf(uint8_t(k), 0), b = c.KeysymOf(uint8_t(k), 1);
        if ((a && VkOfKeysym(a) == vk) || (!a && b && VkOfKeysym(b) == vk))
            out.push_back(uint8_t(k));
    }
    return out;
}

std::vector<uint8_t> KeycodesOfChar(Connection& c, uint16_t chr) {
    std::vector<uint8_t> out;
    int want = chr < 0x80 ? tolower(chr) : chr;
    for (int k = 8; k < 256; ++k) {
        uint32_t a = c.KeysymOf(uint8_t(k), 0);
        if (a && !IsKeypad(a) && CharOfKeysym(a) == want)
            out.push_back(uint8_t(k));
    }
    return out;
}

uint8_t KeycodeOfScan(uint8_t scan) {
    for (int k = 8; k < 256; ++k)
        if (ScanOfKeycode(uint8_t(k)) == scan && scan)
            return uint8_t(k);
    return 0;
}

uint16_t NumLockMask(Connection& c) {
    static thread_local Connection* seen = nullptr;
    static thread_local uint16_t mask = 0;
    if (seen != &c) {
        mask = c.ModifierOfKeysym(0xFF7F);
        seen = &c;
    }
    return mask;
}

uint16_t ScrollLockMask(Connection& c) {
    static thread_local Connection* seen = nullptr;
    static thread_local uint16_t mask = 0;
    if (seen != &c) {
        mask = c.ModifierOfKeysym(0xFF14);
        seen = &c;
    }
    return mask;
}

} // namespace pm::x11
