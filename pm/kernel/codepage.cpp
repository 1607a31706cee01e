#include "kernel/codepage.h"

#include <cstdint>

namespace pm::codepage {

namespace {

// The length of the well-formed sequence at `at`, or 0.
size_t SequenceLength(std::string_view s, size_t at) {
    auto b = [&](size_t k) { return uint8_t(s[at + k]); };
    uint8_t c = b(0);
    if (c < 0x80)
        return 1;
    size_t n = c >= 0xC2 && c <= 0xDF   ? 2
               : c >= 0xE0 && c <= 0xEF ? 3
               : c >= 0xF0 && c <= 0xF4 ? 4
                                        : 0;
    if (n == 0 || at + n > s.size())
        return 0;
    for (size_t k = 1; k < n; ++k)
        if ((b(k) & 0xC0) != 0x80)
            return 0;
    // The second byte's range where the lead byte alone allows too much.
    if ((c == 0xE0 && b(1) < 0xA0) || (c == 0xED && b(1) > 0x9F) || (c == 0xF0 && b(1) < 0x90) ||
        (c == 0xF4 && b(1) > 0x8F))
        return 0;
    return n;
}

} // namespace

bool IsUtf8(std::string_view text) {
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        if (n == 0)
            return false;
        i += n;
    }
    return true;
}

std::string FromLatin1(std::string_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    for (char ch : text) {
        auto c = uint8_t(ch);
        if (c < 0x80) {
            out += ch;
        } else {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

std::string ToUtf8(std::string_view text) {
    return IsUtf8(text) ? std::string(text) : FromLatin1(text);
}

std::string ToLatin1(std::string_view text) {
    if (!IsUtf8(text))
        return std::string(text);
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        size_t n = SequenceLength(text, i);
        uint32_t cp = uint8_t(text[i]);
        if (n > 1) {
            cp &= 0x7Fu >> n;
            for (size_t k = 1; k < n; ++k)
                cp = (cp << 6) | (uint8_t(text[i + k]) & 0x3F);
        }
        out += cp <= 0xFF ? char(cp) : '?';
        i += n;
    }
    return out;
}

size_t CharLength(std::string_view text, size_t at, bool utf8) {
    if (at >= text.size())
        return 0;
    if (!utf8)
        return 1;
    size_t n = SequenceLength(text, at);
    return n ? n : 1;
}

} // namespace pm::codepage
