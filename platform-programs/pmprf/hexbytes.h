// Values as hex text: "06 00" and back.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace pmprf {

// Two upper-case hex digits a byte, separated by one blank.
std::string ToHex(const std::vector<uint8_t>& bytes);

// Pairs of hex digits; blanks and tabs anywhere between pairs are ignored.
// nullopt for any other character or an odd digit.
std::optional<std::vector<uint8_t>> FromHex(const std::string& text);

} // namespace pmprf
