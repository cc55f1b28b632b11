// Moving the caret, the one way every command changes where it stands.
#pragma once

#include <cstdint>

#include "document/line.h"

namespace lumaret {

struct DocumentView;

struct CaretMove {
    bool reset_anchor;          // collapse the selection at the caret; else select from the anchor
    bool forget_search_origin;  // the next search starts afresh from the caret
    bool notify;                // refresh the status bar, restart the blink, scroll into view
};

// Moves the caret to a visual column of a line (the line clamped, the column
// kept as given, so Up and Down remember it).
void move_caret(DocumentView& editor, std::int32_t col, std::int32_t line, CaretMove how);
// The same with the position given as a byte offset into the line.
void move_caret_to_byte(DocumentView& editor, std::int32_t offset, std::int32_t line, CaretMove how);
// The same with the caret's byte, on a line, and the column to remember
// (no_caret_column for that of the byte) both known.
void move_caret_at(DocumentView& editor, BytePos at, std::int32_t column, CaretMove how);
// Stores a new caret position, repainting the old and new caret when either
// moved on screen; nothing else.
void place_caret(DocumentView& editor, std::int32_t col, std::int32_t line);
void place_caret_at(DocumentView& editor, BytePos at, std::int32_t column);
// Scrolls so the character under the caret is visible.
void ensure_caret_visible(DocumentView& editor);

}  // namespace lumaret
