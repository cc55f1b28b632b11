// FindText: a search for bytes inside a text range, by the document's own
// search.
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "automation/text_ranges.h"

namespace lumaret {

// The first match of `bytes` inside `range`, or the last when backward; A-Z
// and a-z match each other when ignore_case, as in the document's search.
// Matches lie within a line, its terminator included; one that takes in only
// part of a CR LF covers all of it, since a range cannot end inside one.
// Nothing for no bytes.
std::optional<TextRange> find_in_range(const LineTable& lines, TextRange range, std::span<const std::uint8_t> bytes,
                                       bool backward, bool ignore_case);

}  // namespace lumaret
