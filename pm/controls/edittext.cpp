#include "controls/edittext.h"

#include <algorithm>
#include <cctype>

namespace pm::controls {

bool CopyToClipboard(const std::string& text) {
    if (!WinOpenClipbrd(0))
        return false;
    bool ok = WinEmptyClipbrd(0) &&
              WinSetClipbrdData(0, reinterpret_cast<uintptr_t>(text.c_str()), CF_TEXT, CFI_POINTER);
    WinCloseClipbrd(0);
    return ok;
}

bool PasteFromClipboard(std::string& text) {
    if (!WinOpenClipbrd(0))
        return false;
    uintptr_t p = WinQueryClipbrdData(0, CF_TEXT);
    if (p)
        text = reinterpret_cast<const char*>(p);
    WinCloseClipbrd(0);
    return p != 0;
}

bool IsTypedChar(USHORT fs, USHORT chr) {
    return (fs & KC_CHAR) && !(fs & (KC_CTRL | KC_ALT | KC_KEYUP)) && chr >= 0x20 && chr != 0x7F &&
           chr <= 0xFF;
}

char ClipboardLetter(USHORT chr) {
    if (chr >= 1 && chr <= 26)
        return char('a' + chr - 1);
    if (chr < 0x80 && std::isalpha(chr))
        return char(std::tolower(chr));
    return 0;
}

namespace {
bool InWord(char c) {
    return c != ' ' && c != '\t' && c != '\n' && c != '\r';
}
} // namespace

std::pair<int, int> WordAt(const std::string& text, int at) {
    int n = int(text.size());
    at = std::clamp(at, 0, n);
    int from = at, to = at;
    // A gap right after a word belongs to it.
    if ((from >= n || !InWord(text[size_t(from)])) && from > 0 && InWord(text[size_t(from - 1)]))
        --from, --to;
    if (from >= n || !InWord(text[size_t(from)]))
        return {at, at};
    while (from > 0 && InWord(text[size_t(from - 1)]))
        --from;
    while (to < n && InWord(text[size_t(to)]))
        ++to;
    return {from, to};
}

int WordLeft(const std::string& text, int pos) {
    int i = std::clamp(pos, 0, int(text.size()));
    while (i > 0 && !InWord(text[size_t(i - 1)]))
        --i;
    while (i > 0 && InWord(text[size_t(i - 1)]))
        --i;
    return i;
}

int WordRight(const std::string& text, int pos) {
    int n = int(text.size()), i = std::clamp(pos, 0, n);
    while (i < n && InWord(text[size_t(i)]))
        ++i;
    while (i < n && !InWord(text[size_t(i)]))
        ++i;
    return i;
}

} // namespace pm::controls
