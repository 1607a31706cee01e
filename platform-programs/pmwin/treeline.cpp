// The text of a `pmwin tree` line (treeline.h).
#include "treeline.h"

#include <cstring>

namespace {

// Upper-case hex of v with at least `width` digits, zeros in front.
void AppendHex(std::string& out, unsigned long v, int width) {
    char buf[2 * sizeof v];
    int n = 0;
    do {
        buf[n++] = "0123456789ABCDEF"[v & 0xF];
        v >>= 4;
    } while (v);
    for (int i = n; i < width; ++i)
        out += '0';
    while (n)
        out += buf[--n];
}

void AppendUnsigned(std::string& out, unsigned long v) {
    char buf[24];
    int n = 0;
    do {
        buf[n++] = char('0' + v % 10);
        v /= 10;
    } while (v);
    while (n)
        out += buf[--n];
}

void AppendInt(std::string& out, long v) {
    if (v < 0) {
        out += '-';
        AppendUnsigned(out, 0UL - (unsigned long)v);
    } else {
        AppendUnsigned(out, (unsigned long)v);
    }
}

void AppendQuoted(std::string& out, const char* s) {
    out += '"';
    for (; *s; ++s) {
        if (*s == '"' || *s == '\\')
            out += '\\';
        out += *s;
    }
    out += '"';
}

} // namespace

void AppendTreeLine(std::string& out, const TREELINE& l) {
    if (l.depth > 0)
        out.append(size_t(l.depth) * 2, ' ');
    out += "0x";
    AppendHex(out, l.hwnd >> 16, 4);
    out += ':';
    AppendHex(out, l.hwnd & 0xFFFF, 4);
    out += ' ';
    out += l.cls[0] ? l.cls : "-";
    out += " 0x";
    AppendHex(out, l.id, 4);
    out += " 0x";
    AppendHex(out, l.style, 8);
    out += ' ';
    AppendUnsigned(out, l.pid);
    for (int v : {l.x, l.y, l.cx, l.cy}) {
        out += ' ';
        AppendInt(out, v);
    }
    out += (l.style & WS_VISIBLE) ? " visible " : " hidden ";
    AppendQuoted(out, l.text);
    out += '\n';
}
