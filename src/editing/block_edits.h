// Typing, Backspace and Delete on a rectangle of columns: the same edit on
// each of its lines, one undo step in all.
#pragma once

#include <cstdint>

#include "document/positions.h"

namespace lumaret {

struct DocumentView;

// Puts the bytes on every line of the rectangle: in place of its row when it
// is wider than 0, else at its column, over as many characters in overwrite
// mode. A line that ends left of the column is padded with spaces up to it
// first. The rectangle becomes a caret across its lines after the bytes.
void type_into_block(DocumentView& editor, const std::uint8_t* bytes, std::int32_t count);
// Removes the rectangle's row on every line; with a width of 0, the
// character before its column (Backspace) or at it (Delete) on every line
// that reaches so far.
void delete_in_block(DocumentView& editor, bool before);

// The rectangle's rows, each ended by CR LF, on the heap with a NUL after
// them; null data after the out-of-memory box.
ByteBlock copy_block_rows(DocumentView& editor);
// Puts rows ended by CR LF (or LF) as a block: row i at the caret's column
// (a rectangle's left edge, the rectangle deleted first) on the caret's line
// + i, short lines padded with spaces, lines added at the end as needed.
// One undo step.
void paste_block_rows(DocumentView& editor, const std::uint8_t* bytes, std::int64_t count);

}  // namespace lumaret
