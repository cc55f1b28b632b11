// The texts of the Go To Line dialog and how its number becomes a line.
#pragma once

#include <cstdint>
#include <optional>

#include "platform/types.h"

namespace lumaret {

// "&Line Number (1-N):" for a document of `line_count` lines.
WideString goto_line_label(std::int32_t line_count);
// The caret's line, 1-based, as the box first shows it.
WideString goto_line_initial_text(std::int32_t caret_line);

// The 0-based line index that the typed 1-based number asks for, or nothing
// when the text holds anything but decimal digits (spaces around them
// aside). 0 asks for the first line; a number too large for a signed 32-bit
// index, however long, asks for the largest, which the move clamps to the
// last line.
std::optional<std::int32_t> goto_line_index(const WideString& text);

}  // namespace lumaret
