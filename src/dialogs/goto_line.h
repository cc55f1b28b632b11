// The texts of the Go To Line dialog and how its number becomes a line.
#pragma once

#include <cstdint>

#include "platform/types.h"

namespace lumaret {

// "&Line Number (1-N):" for a document of `line_count` lines.
WideString goto_line_label(std::int32_t line_count);
// The caret's line, 1-based, as the box first shows it.
WideString goto_line_initial_text(std::int32_t caret_line);

// The 0-based line index that the typed 1-based number asks for. Text that
// cannot be read as an unsigned 32-bit decimal (anything but digits, spaces
// around them aside, or a value past 4294967295) reads as 0, the first line,
// so OK always closes the dialog. 2147483648 to 4294967295 do not fit the
// signed index and ask for the largest, which the move clamps to the last
// line.
std::int32_t goto_line_index(const WideString& text);

}  // namespace lumaret
