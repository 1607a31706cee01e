// Matching of file names against search patterns with * and ?.
#pragma once

#include <string_view>

namespace pm {

// True when `name` matches `pattern` without regard to letter case: `*`
// stands for any run of characters, `?` for one; a trailing ".*" also
// matches a name without extension ("*.*" matches every name).
bool MatchPattern(std::string_view pattern, std::string_view name);

} // namespace pm
