// Small text helpers for the wide strings the program shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/types.h"

namespace lumaret {

// Fixed text buffers hold MAX_PATH characters, so shown texts stop at 259.
inline constexpr std::size_t max_text_length = 259;

// Widens ASCII text.
WideString widen(std::string_view ascii);
// Decimal text of a signed 32-bit value: "-" for negatives, "0" for zero.
WideString decimal_text(std::int32_t value);
// Everything after the last backslash.
WideString last_path_component(const WideString& path);
// Cuts text to max_text_length characters.
WideString limit_text(WideString text);

}  // namespace lumaret
