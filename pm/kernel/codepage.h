// The code page of pm's texts (docs/design.md, "Code page"): bytes, one a
// character, in Latin-1 (ISO 8859-1); a text whose bytes are valid UTF-8 is
// taken as UTF-8, as the titles other programs set in _NET_WM_NAME are.
// Every conversion of pm between the two goes through these functions.
#pragma once

#include <string>
#include <string_view>

namespace pm::codepage {

// Well-formed UTF-8: no overlong forms, no surrogates, nothing past
// U+10FFFF. Plain ASCII is UTF-8 too.
bool IsUtf8(std::string_view text);

// A Latin-1 text (X's STRING) as UTF-8.
std::string FromLatin1(std::string_view latin1);

// The text as UTF-8: a UTF-8 text as it is, any other as Latin-1.
std::string ToUtf8(std::string_view text);

// The text one byte a character: a UTF-8 text becomes Latin-1 (a character
// beyond Latin-1 becomes '?'), any other stays as it is.
std::string ToLatin1(std::string_view text);

// The length in bytes of the character that starts at `at` of a text of the
// given kind (IsUtf8); at least 1 while at < size.
size_t CharLength(std::string_view text, size_t at, bool utf8);

} // namespace pm::codepage
