// Keys as an xterm sends them: characters as UTF-8, Ctrl+letter as control
// codes, Alt as an Escape before, the cursor and editing keys and F1 ... F12
// through libvterm, which knows the application cursor mode.
#include "keys.h"

#include <vterm.h>

namespace {

int ModsOf(USHORT fs) {
    int m = VTERM_MOD_NONE;
    if (fs & KC_SHIFT)
        m |= VTERM_MOD_SHIFT;
    if (fs & KC_CTRL)
        m |= VTERM_MOD_CTRL;
    if (fs & KC_ALT)
        m |= VTERM_MOD_ALT;
    return m;
}

// A byte, after an Escape when Alt is down.
void SendByte(Terminal& t, char b, USHORT fs) {
    char s[2] = {'\x1b', b};
    if (fs & KC_ALT)
        t.Send(s, 2);
    else
        t.Send(s + 1, 1);
}

bool VirtualKey(Terminal& t, USHORT vk, USHORT fs) {
    using K = Terminal::Key;
    const int mods = ModsOf(fs);
    switch (vk) {
    case VK_NEWLINE:
    case VK_ENTER: SendByte(t, '\r', fs); return true;
    case VK_BACKSPACE: SendByte(t, (fs & KC_CTRL) ? '\x08' : '\x7f', fs); return true;
    case VK_TAB:
        if (fs & KC_SHIFT)
            t.Send("\x1b[Z", 3);
        else
            SendByte(t, '\t', fs);
        return true;
    case VK_BACKTAB: t.Send("\x1b[Z", 3); return true;
    case VK_ESC: SendByte(t, '\x1b', fs); return true;
    case VK_UP: t.KeyNamed(K::Up, mods); return true;
    case VK_DOWN: t.KeyNamed(K::Down, mods); return true;
    case VK_LEFT: t.KeyNamed(K::Left, mods); return true;
    case VK_RIGHT: t.KeyNamed(K::Right, mods); return true;
    case VK_HOME: t.KeyNamed(K::Home, mods); return true;
    case VK_END: t.KeyNamed(K::End, mods); return true;
    case VK_PAGEUP: t.KeyNamed(K::PageUp, mods); return true;
    case VK_PAGEDOWN: t.KeyNamed(K::PageDown, mods); return true;
    case VK_INSERT: t.KeyNamed(K::Insert, mods); return true;
    case VK_DELETE: t.KeyNamed(K::Delete, mods); return true;
    default: break;
    }
    if (vk >= VK_F1 && vk <= VK_F12) {
        // Alt with a function key is the frame's (Alt+F4 closes, ...).
        if (fs & KC_ALT)
            return false;
        t.KeyNamed(K::Function, mods, vk - VK_F1 + 1);
        return true;
    }
    return false;
}

bool Character(Terminal& t, USHORT ch, USHORT fs) {
    if (fs & KC_CTRL) {
        // Ctrl with a letter or one of @ [ \ ] ^ _ gives the control code,
        // Ctrl+Space and Ctrl+2 NUL, Ctrl+? DEL.
        if ((ch >= '@' && ch <= '_') || (ch >= 'a' && ch <= 'z')) {
            SendByte(t, char(ch & 0x1F), fs);
            return true;
        }
        if (ch == ' ' || ch == '2') {
            SendByte(t, '\0', fs);
            return true;
        }
        if (ch == '?') {
            SendByte(t, '\x7f', fs);
            return true;
        }
    }
    // Characters arrive in Latin-1; the terminal writes them as UTF-8.
    if (fs & KC_ALT)
        t.Send("\x1b", 1);
    t.KeyChar(char32_t(ch), VTERM_MOD_NONE);
    return true;
}

} // namespace

bool KeyToTerminal(Terminal& term, MPARAM mp1, MPARAM mp2) {
    const USHORT fs = CHARMSG_FS(mp1);
    if (fs & KC_KEYUP)
        return false;
    const USHORT vk = CHARMSG_VKEY(mp2), ch = CHARMSG_CHR(mp2);
    if ((fs & KC_VIRTUALKEY) && vk != VK_SPACE && VirtualKey(term, vk, fs))
        return true;
    if ((fs & KC_CHAR) && ch)
        return Character(term, ch, fs);
    return false;
}
